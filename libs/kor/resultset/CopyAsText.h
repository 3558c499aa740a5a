// Texts made from the rows of a result for the clipboard: INSERT and UPDATE
// statements for the table the rows come from, and the cells as tab- or
// comma-separated text or as JSON.
//
// Statements are written in the SQL of the result's system: names quoted by
// its rule, texts as its string literals (quotes doubled, and backslashes
// too where the system reads them as escapes), binary values as its hex
// form, NULL as NULL. Nothing of a cell is ever taken into the statement
// unquoted. A row is found again by the table's key (the row id for SQLite
// tables opened whole), or by all its values when there is none.
//
// Separated texts quote a value that holds the separator, a double quote
// or a line break, doubling the quotes inside; JSON gives numbers as
// numbers, NULL as null and binary values as upper-case hex texts.
#pragma once

#include "ResultStore.h"
#include "forms/FormJson.h"

#include <optional>
#include <string>
#include <vector>

namespace korlib::resultset {

// nullopt when the rows of the result cannot be told to belong to one
// table, or the system has no SQL here.
std::optional<std::string> insertStatement(const ResultStore &store, std::int32_t row);
std::optional<std::string> updateStatement(const ResultStore &store, std::int32_t row);
// The rows in order, batchSize rows to one INSERT (all in one when 0 or
// less); rows outside the result are left out.
std::optional<std::string> insertStatements(const ResultStore &store, const std::vector<std::int32_t> &rows,
                                            std::int64_t batchSize);

enum class CopyFormat { Tabs, Commas, Json };
// The columns of the records in the order given; a header line (JSON: the
// keys) with includeFieldName, the values with includeData.
std::string copyAsData(const ResultStore &store, CopyFormat format, const std::vector<int> &columns,
                       const std::vector<std::int32_t> &records, bool includeFieldName, bool includeData);

// The document shell's spelling of one value of the server's own kinds
// given as its extended JSON ({"$code": ...} is Code("..."), a regular
// expression its /literal/, {"$timestamp": ...} Timestamp(t, i), ...);
// nullopt for any other JSON.
std::optional<std::string> extendedShellSpelling(const forms::json::Value &extended);

} // namespace korlib::resultset
