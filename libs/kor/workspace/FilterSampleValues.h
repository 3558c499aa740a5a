// The sample values a filter offers for one field of a data source: the
// distinct values the field takes in the data source's rows.
#pragma once

#include "WorkspaceService.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::workspace {

// At most this many values are offered; a longer list is no help to pick
// from.
inline constexpr std::size_t FilterSampleValueLimit = 1000;

// The distinct non-null values of the field fieldName (a column name of
// the data source's rows) in ascending order, as display texts. object is
// a data source of the workspace or a custom-field working copy; for a copy
// the rows include the copy as edited. Texts are whole, never shortened. The data source's filters, sorts
// and projections are left out: the values are those the field can take.
// Empty when the object is unknown, the field does not exist or the rows
// cannot be read.
std::vector<std::string> filterSampleValues(WorkspaceService &ws, void *object, std::string_view fieldName);

} // namespace korlib::workspace
