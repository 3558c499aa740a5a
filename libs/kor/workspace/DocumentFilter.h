// The filter of a data-structure setting applied to flattened documents:
// the rows of a collection kept by the conditions the user set on its
// fields, both in the editor's preview and in the data source's rows.
#pragma once

#include "DocumentStructure.h"
#include "filters/FilterSql.h"

#include <string>

namespace korlib::workspace {

// Drops the rows of table that the filter list behind filters does not
// keep. The conditions are run as SQL on a scratch SQLite copy of the rows,
// so field names travel quoted and values bound; a field that is no column
// is an error. Nil or an empty list keeps every row. False (table
// untouched) with a message fit to show. The caller holds no store lock.
bool keepFilteredRows(FlatTable &table, const void *filters, std::string &error);

// A cell of a flattened row as the value bound into an SQLite table:
// numbers as numbers, Booleans as the text true or false, everything else
// as its cell text.
filters::SqlParameter documentCellParameter(const drivers::DocumentValue &value);

} // namespace korlib::workspace
