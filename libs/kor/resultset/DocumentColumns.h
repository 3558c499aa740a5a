// Document columns opened into columns of their members: expanding the
// column "address" of a document result adds one column per member met in
// any of its documents ("address.city", "address.zip"), appended after the
// existing columns, each holding that member's value; collapsing takes
// them away again, with the columns of members that were expanded in turn.
// The dataset keeps its handle: its store is rebuilt with the new columns.
//
// Only a store without pending changes is rebuilt; otherwise, and for a
// column that holds no document, the call answers false with the reason.
// Every member locks; safe from any thread, one caller at a time per
// dataset (the grid's thread).
#pragma once

#include <cstdint>
#include <string>

namespace korlib::resultset::documents {

bool expand(const void *dataset, std::int32_t column, std::string &error);
// Removes the columns that expanding column added (and theirs); nothing
// for a column that is not expanded.
bool collapse(const void *dataset, std::int32_t column, std::string &error);
bool collapseAll(const void *dataset, std::string &error);
bool isExpanded(const void *dataset, std::int32_t column);

} // namespace korlib::resultset::documents
