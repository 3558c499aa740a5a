// Import sources whose tables carry their own field names: dBase tables
// (shapelib), Paradox tables (pxlib), Access databases (mdbtools), Parquet
// files (our own reader), and JSON and XML documents, whose records are the
// elements that a chosen tag marks. Values come as texts: dates and times in
// ISO form, numbers as written, NULL as nullopt.
//
// Failures come back as nullptr or nullopt with a reason fit to show. Any
// thread; one reader is used by one thread.
#pragma once

#include "SourceTables.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korlib::importer {

struct RecordReadSettings {
    // The code page of a dBase table's or a JSON document's texts.
    std::uint32_t codePage = 65001;
    // The tag of a JSON or XML source (below); empty for the first candidate.
    std::string tag;
    // Whether an XML record's attributes become fields too.
    bool includeAttributes = false;
};

// Whether sources of the import type are read here.
bool recordFileType(std::int32_t importType);

// The tables of the file: an Access database's own tables, in name order;
// the one table of any other kind, named after the file.
std::optional<std::vector<std::string>> recordFileTables(const std::string &path, std::int32_t importType,
                                                         std::string &error);

std::unique_ptr<RowSource> openRecordTable(const std::string &path, std::int32_t importType,
                                           const std::string &table, const RecordReadSettings &settings,
                                           std::string &error);

// ---- JSON and XML tags --------------------------------------------------------------------

// A place in a JSON document that holds an array of objects: path is "$" for
// the document itself, "$.orders" for a member, "$.orders[].lines" for the
// arrays inside each element of another; parent is the path it is in, and
// level the number of steps from the document.
struct JsonTag {
    std::string path;
    std::string parent;
    std::uint32_t level = 0;
};
// The document's arrays of objects, in document order, each path once.
std::optional<std::vector<JsonTag>> jsonTagCandidates(const std::string &path, std::uint32_t codePage,
                                                      std::string &error);
// The element names of an XML document that repeat under one parent, in
// document order.
std::optional<std::vector<std::string>> xmlTagCandidates(const std::string &path, std::string &error);

// The rows of a JSON or XML document read by itself (for tests and
// previews); text is the whole document.
std::unique_ptr<RowSource> jsonRows(const std::string &text, const std::string &tag, std::string &error);
std::unique_ptr<RowSource> xmlRows(const std::string &text, const std::string &tag, bool includeAttributes,
                                   std::string &error);

} // namespace korlib::importer
