// Which source of a layer a column name belongs to, as far as the engine
// knows the sources' fields, and the qualifying of unqualified columns
// before another source joins the layer.
#pragma once

#include "QueryModel.h"

#include <cstdint>
#include <string>

namespace wyse {

// Whether the source is known to have no column of that name: an object
// whose field candidates are loaded, or a subquery whose SELECT list names
// every column.
bool SourceLacksColumn(const Component *source, const std::string &field);
// Whether the source is known to have a column of that name.
bool SourceHasColumn(const Component *source, const std::string &field);

// Before a source joins the layer: each unqualified column of the layer's
// own clauses is tied to the source it comes from (the only source there
// is, unless that one is known to lack the name; else the only one known to
// have it), so that a name the new source shares does not turn ambiguous
// and each column keeps marking its own box. The names inside expressions
// held as text are qualified the same way, in the text, as the dialect
// writes qualifiers. GROUP BY, ORDER BY and HAVING names that are SELECT
// aliases, and USING names, stay as they are; so does a name no source can
// be found for. Answers whether any column was qualified.
bool QualifyBeforeNewSource(Statement &statement, std::int32_t databaseType, std::int32_t databaseVersion);

} // namespace wyse
