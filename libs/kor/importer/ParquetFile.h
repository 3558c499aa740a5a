// Parquet files as import sources, read by a small reader of our own: flat
// schemas (every column a leaf of the root), any number of row groups, data
// pages of either version in the plain, dictionary, RLE, delta and byte
// stream split encodings, uncompressed or compressed with Snappy, gzip,
// Brotli, zstd or LZ4 (raw). Nested and repeated columns, encrypted footers
// and the other codecs are refused with an error that names them.
//
// Opening reads and checks the footer alone: every row group's chunks must
// lie inside the file, hold one value a row and use a codec read here, before
// any page is read. Rows are then read row group by row group, one page of
// each column at a time, so a preview reads only the pages it shows and an
// import holds no more than a page per column, whatever the file's size. A
// page that cannot be read ends the rows with failure() naming why.
//
// Values come as texts: integers with their sign (unsigned ones as such),
// floats as the shortest text that reads back as the same float, dates,
// times and timestamps in ISO form (those adjusted to UTC given in UTC,
// without a zone), decimals of any width with their scale, intervals in
// ISO 8601 durations, UUIDs in their usual hyphenated form.
#pragma once

#include "SourceTables.h"

#include <memory>
#include <string>

namespace korlib::importer {

std::unique_ptr<RowSource> openParquetFile(const std::string &path, std::string &error);

} // namespace korlib::importer
