// A filter list as the WHERE condition of a statement in one SQL dialect.
//
// Field names are always quoted as identifiers and every value the user
// typed travels as a bound parameter, in the order of the "?" marks; the
// only text taken over as it stands is a custom expression, which is SQL by
// definition and is run only when the user applies the filter.
//
// How a list reads: disabled conditions and groups take no part, nor do
// conditions still waiting for their value (awaitsValue), and a group
// without a condition that takes part neither; each condition's operator
// joins it to the next one that takes part (AND binds before OR, as in SQL);
// "negate" puts NOT before a condition or group. Numbers are bound as
// numbers for number fields (and for default fields whose value type is
// number), everything else as text; relative dates become a span of
// datetime() texts computed at the moment of building.
#pragma once

#include "DynamicDates.h"
#include "KorInterface.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace korlib::sql {
class SqlDialect;
}
namespace korlib {
class KorObject;
}

namespace korlib::filters {

// One condition (or bracket group) of a filter list as the store holds it:
// the Filter object's properties, its group's conditions in children.
struct FilterCondition {
    std::string value1;
    std::string value2;
    std::int32_t criteria = libkorInterface::FilterCriteriaEqual;
    std::string fieldName;
    std::int32_t fieldType = libkorInterface::DatasetFieldTypeString;
    std::int32_t filterOperator = libkorInterface::foAnd; // to the next condition
    bool enable = true;
    bool negate = false;
    std::int32_t valueType = libkorInterface::fvtString;
    std::uint32_t dynamicDateTime = 0;
    std::uint32_t dynamicDateTimeUnit = 0;
    std::vector<FilterCondition> children;
};

// A Filter object, and the conditions of a Filters list. The caller holds
// the store's lock.
FilterCondition readFilterCondition(KorObject &object);
std::vector<FilterCondition> readFilterList(KorObject &list);

using SqlParameter = std::variant<std::monostate, std::int64_t, double, std::string>;

struct WhereClause {
    bool ok = true;
    // The condition without the word WHERE; empty when nothing filters.
    std::string sql;
    std::vector<SqlParameter> parameters;
    // Why the list cannot be turned into SQL, fit to show.
    std::string error;
};

// The list behind filtersHandle (a Filters object) in the dialect of
// connType, with "?" for every value; a system without a dialect answers
// with an error. now is the moment relative dates are measured from.
WhereClause buildWhereClause(const void *filtersHandle, std::uint32_t connType, const CivilTime &now);
// The same in dialect's SQL (the "?" marks stay; the dialect numbers them
// when the whole statement is done). A qualifier names the table of every
// field ("v"."name"): SQLite reads a double-quoted name that is no column as
// a text, so an unqualified filter on a missing field would quietly compare
// a constant.
WhereClause buildWhereClause(const void *filtersHandle, const sql::SqlDialect &dialect, const CivilTime &now,
                             std::string_view qualifier = {});
// The same for a statement that reads the data source's tables directly:
// every field is named by its column in columns (full name to the column's
// SQL). A field that is not there gives an error, and so does a custom
// expression, whose text names the fields as the data source's rows do.
WhereClause buildWhereClause(const void *filtersHandle, const sql::SqlDialect &dialect, const CivilTime &now,
                             const std::map<std::string, std::string> &columns);

// The values of a list criterion: separated by ',', each trimmed, a value in
// double or single quotes taken without them (it may then hold ',').
std::vector<std::string> splitListValues(std::string_view text);

// Whether a criterion compares the field with one value of its type (=,
// <>, <, <=, > and >=, and the text forms of = and <>), as against a
// pattern, a range, a list or no value.
bool comparesWithOneValue(std::int32_t criteria);

// Whether a condition still waits for what it compares: its field, or a
// value its criterion needs (both of a range, at least one of a list, the
// text of a custom expression). Such a condition is not run: it takes no
// part in the SQL, as a disabled one, until it is whole. A group waits when
// one of its enabled conditions does.
bool awaitsValue(const FilterCondition &condition);
bool awaitsValue(const std::vector<FilterCondition> &list);

} // namespace korlib::filters
