// The rows of sources that run no SQL of their own (an Access database read
// by mdbtools), filtered by the user's WHERE condition or read by the user's
// query. The rows are copied into a private temporary SQLite database,
// deleted when the rows are done with, and the condition or the query runs
// there: it reads the copy, never the source, and nothing else.
//
// In the copy every column has numeric affinity, so that a condition
// compares numbers as numbers ("amount > 10") whatever text the source
// wrote them in; rows that pass a condition come back as the source wrote
// them. A query's own columns come from the copy, numbers in SQLite's form.
#pragma once

#include "SourceTables.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace korlib::importer {

// The rows of rows (the table named table) that meet condition (with or
// without its leading WHERE); nullptr, with the reason, when the condition
// does not read or the rows cannot be copied.
std::unique_ptr<RowSource> filterRows(std::unique_ptr<RowSource> rows, const std::string &table,
                                      const std::string &condition, std::string &error);

// The rows of query, which reads the tables (each opened by open when the
// query names it); nullptr with the reason on failure.
using OpenTable = std::function<std::unique_ptr<RowSource>(const std::string &table, std::string &error)>;
std::unique_ptr<RowSource> queryTables(const std::vector<std::string> &tables, const OpenTable &open,
                                       const std::string &query, std::string &error);

} // namespace korlib::importer
