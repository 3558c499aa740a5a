// A MongoDB filter document and the conditions of a filter list, both ways.
//
// Reading takes a filter (relaxed JSON) apart into conditions the filter
// editor can show: a field compared with a value ($eq, $ne, $lt, $lte, $gt,
// $gte, or the value itself), a range ($gte/$gt with $lte/$lt, "Is Between"
// and its kin), a list ($in, $nin), a literal text searched for ($regex
// without options: "Contains", "Begins With", "Ends With"), null, true,
// false, the empty text, a range or text search negated with $not; $and,
// $or and $nor nest them as groups. A filter with anything else in it
// ($exists, $elemMatch, $expr, a document compared as a whole ...) cannot be
// shown and is answered with nullopt, so that the caller keeps the text.
//
// Writing gives the filter of a list: disabled conditions take no part, AND
// binds before OR as in the editor, negated conditions and groups go into
// $nor. Values are written by their value type (number, date, ObjectId,
// else text). Nothing is ever evaluated; pure functions, any thread.
#pragma once

#include "filters/FilterSql.h"

#include <optional>
#include <string>
#include <vector>

namespace korlib::pipeline {

// The conditions of a filter document; an empty text or {} gives none.
std::optional<std::vector<filters::FilterCondition>> filterConditionsOfDocument(const std::string &json);

// The filter document of conditions, empty when none takes part; nullopt
// with error set for a condition a filter document cannot say (a relative
// date, a type test, a custom expression that is no JSON document, a value
// the value type cannot read).
std::optional<std::string> filterDocumentOf(const std::vector<filters::FilterCondition> &conditions,
                                            std::string &error);

// The BSON types a "Type Is" condition offers: shown name, BSON type number
// and the alias MongoDB names it by.
struct MongoTypeName {
    const char *name;
    int number;
    const char *alias;
};
const std::vector<MongoTypeName> &mongoTypeNames();

} // namespace korlib::pipeline
