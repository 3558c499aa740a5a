// The script form of a filter: the conditions of a filter list written as
// one line of text that a user can read and type, such as
//
//   "city" = 'Oslo' AND ("age" >= 18 OR "vip" IS TRUE) AND NOT "name" CONTAINS 'test'
//
// The grammar (words in any case):
//   list      := term { (AND | OR) term }          AND binds before OR
//   term      := { NOT } ( "(" list ")" | condition )
//   condition := field ( = | <> | != | < | <= | > | >= ) value
//              | field IS [NOT] ( NULL | EMPTY | TRUE | FALSE )
//              | field [NOT] BETWEEN value AND value
//              | field [NOT] IN "(" value { "," value } ")"
//              | field [NOT] ( CONTAINS | BEGINS WITH | ENDS WITH ) text
//   field     := name | "name" | `name` | [name]    (quotes doubled inside)
//   value     := text | number;  text := 'text'    ('' for a quote)
//
// A script is never SQL: reading one gives conditions of the filter list,
// whose field names are checked against the columns there are and later
// quoted, and whose values are bound (filters/FilterSql.h). Anything else
// in the text (a semicolon, a comment, a function, an unknown word) is an
// error that names where it stands.
#pragma once

#include "FilterSql.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::filters {

struct ScriptColumn {
    std::string name;
    std::int32_t fieldType = libkorInterface::DatasetFieldTypeString; // TCMDatasetFieldType
};

struct ParsedScript {
    bool ok = false;
    std::vector<FilterCondition> conditions;
    // Why the text was refused, fit to show.
    std::string error;
};

// The conditions of script. A field must name one of columns (exactly, or
// else the one column whose name differs only in letter case, which is then
// used as it is spelled there); a condition takes its field type from it.
ParsedScript parseFilterScript(std::string_view script, const std::vector<ScriptColumn> &columns);

// The script of conditions (disabled ones take no part, as when the filter
// is applied); nullopt with error set for a condition a script cannot say:
// a relative date, a type test or a custom SQL expression.
std::optional<std::string> filterScriptOf(const std::vector<FilterCondition> &conditions, std::string &error);

// The script of a Filter object (one condition or group) or of a Filters
// list; nullopt with error set for anything else.
std::optional<std::string> filterScriptOfObject(const void *filterOrList, std::string &error);

// A new Filter object for conditions: the condition itself when there is
// one, else a group of them. It is held until releaseInstance.
void *makeFilterInstance(const std::vector<FilterCondition> &conditions);

// Replaces the conditions of the Filters list behind list; false when list
// is no filter list.
bool replaceFilterList(void *list, const std::vector<FilterCondition> &conditions);

// The script form of a sort order: fields in order of precedence, each
// with ASC (the default) or DESC, separated by commas:
//
//   "city" ASC, "age" DESC
//
// Fields are named and matched as in a filter script; a field may stand
// once. An empty script is no order at all.
struct SortScriptTerm {
    std::string field;
    bool ascending = true;
};

struct ParsedSortScript {
    bool ok = false;
    std::vector<SortScriptTerm> terms;
    std::string error; // why the text was refused, fit to show
};

ParsedSortScript parseSortScript(std::string_view script, const std::vector<ScriptColumn> &columns);
std::string sortScriptOf(const std::vector<SortScriptTerm> &terms);

} // namespace korlib::filters
