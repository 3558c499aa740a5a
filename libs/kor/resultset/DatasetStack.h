// Stacks of datasets over document results: opening a cell that holds an
// array or an embedded document makes a dataset of its own (the array's
// elements as rows, or the document's fields as one row) that is stacked on
// the dataset holding the cell. The first dataset of a stack is its root, a
// result made by a query or a table; every dataset above it was opened from
// a cell of the one below.
//
// A dataset that was never opened from a cell, and none was opened from,
// is the root and only member of its own stack. The stacked datasets are
// datasets like any other (their handles answer the cell entries); they
// are read-only and live until their level is closed, the stack goes back
// to its root, or the root itself is released.
//
// Nested values inside an opened level are shown as they are: an array or
// document in an element reads as its compact JSON text and can be opened
// in turn. Every member locks the stacks; safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::resultset::stacks {

// Opens the array or document in the cell as a new dataset on top of the
// stack of dataset; the levels that stood above dataset are closed first.
// nullptr (and why in *error) when dataset is unknown, the cell lies
// outside it or holds no JSON array or document.
void *openCell(const void *dataset, std::int32_t column, std::int32_t row, std::string *error = nullptr);

// The stack that dataset belongs to, root first; empty for an unknown
// handle.
std::vector<void *> members(const void *dataset);
bool isRoot(const void *dataset);
// The text that names a stacked level (the opened field's name); empty for
// a root and an unknown handle.
std::string description(const void *dataset);
// The document path of a cell ("orders.2.items"): field names and element
// indexes from the root document down; empty for a cell outside dataset.
std::string cellPath(const void *dataset, std::int32_t column, std::int32_t row);

// Closes every level above target when target is in the stack of dataset;
// nothing otherwise.
void closeAbove(const void *dataset, const void *target);
// Closes every level above the root of the stack and answers the root;
// nullptr for an unknown handle.
void *restoreRoot(const void *dataset);

// The column and row of at from which the chain of levels leading up to
// dataset was opened; -1 unless at lies below dataset in the same stack.
std::int32_t columnAt(const void *dataset, const void *at);
std::int32_t rowAt(const void *dataset, const void *at);
// The root's column and row from which the chain up to dataset was opened;
// for the root itself the given index; -1 for an unknown handle.
std::int32_t rootColumn(const void *dataset, std::int32_t currentColumn);
std::int32_t rootRow(const void *dataset, std::int32_t currentRow);

} // namespace korlib::resultset::stacks
