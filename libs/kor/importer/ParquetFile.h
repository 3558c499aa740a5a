// Parquet files as import sources, read by a small reader of our own: flat
// schemas (every column a leaf of the root), one or more row groups, data
// pages of either version with PLAIN or dictionary encoding, uncompressed or
// compressed with Snappy, gzip or zstd. Any other feature is refused with an
// error that names it. Values come as texts: dates, times and timestamps in
// ISO form (UTC), decimals with their scale.
#pragma once

#include "SourceTables.h"

#include <memory>
#include <string>

namespace korlib::importer {

std::unique_ptr<RowSource> openParquetFile(const std::string &path, std::string &error);

} // namespace korlib::importer
