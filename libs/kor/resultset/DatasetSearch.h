// Search and replace over a result store, as the grid's search bar asks for
// it through an STSearchDatasetInfo record.
//
// Data search walks the cells row by row and, within a row, column by
// column (hidden columns left out), starting just after the current
// selection; it wraps around once, so a search that matches nowhere visits
// every cell once and stops. A cell is searched in its full text; NULL,
// absent and binary cells never match. Matching compares bytes, ignoring
// the case of ASCII letters unless the search is case-sensitive. Column
// search matches the columns' display names in the same way.
//
// The found place goes back into the record: the column's name (pointing
// at the store's own column name, valid while the store lives), the row
// and the match in bytes. Nothing found leaves selectStartInByte at -1.
// Replacing writes through the store's cached updates, so a replaced cell
// is pending like any other edit and cells that cannot be edited are left
// as they are.
#pragma once

#include "ResultStore.h"

#include <string>
#include <vector>

namespace libkorInterface {
struct STSearchDatasetInfo;
}

namespace korlib::resultset {

struct SearchRequest {
    std::string text;
    std::string replacement;
    bool forward = true;
    bool columnsOnly = false;
    bool caseSensitive = true;
    bool countMatches = false;
    std::string currentColumn;
    std::int32_t currentRow = -1;
    std::int64_t selectionStart = -1;
    std::int64_t selectionLength = 0;
    std::vector<std::string> hiddenColumns;
};

struct SearchAnswer {
    bool found = false;
    int column = -1;
    std::int32_t row = -1;
    std::int64_t start = -1;
    std::int64_t length = 0;
    std::int64_t matched = 0;
    std::int64_t replaced = 0;
};

SearchAnswer searchStore(ResultStore &store, const SearchRequest &request);
// Replaces the current selection when it holds the text, then finds the
// next match; replaceAll replaces every match in every editable cell.
SearchAnswer replaceInStore(ResultStore &store, const SearchRequest &request, bool replaceAll);

// The record's request, and the answer written back into it.
SearchRequest requestFrom(const libkorInterface::STSearchDatasetInfo &info);
void writeAnswer(const ResultStore &store, const SearchAnswer &answer, libkorInterface::STSearchDatasetInfo &info);

} // namespace korlib::resultset
