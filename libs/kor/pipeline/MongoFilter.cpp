/*
 * Translates between a MongoDB filter document and the editor's flat list of filter conditions, in
 * both directions. For reading, the JSON is parsed to BSON and FilterReader walks it recursively,
 * turning each field and operator into conditions; one element it cannot express sets its failed
 * flag and the whole document is refused. For writing, FilterWriter turns each condition into a
 * small BSON document, joins these by AND and OR, and keeps the first problem in its error text.
 * In the list, a condition's filterOperator says how it is joined to the condition after it, and
 * AND binds before OR. Both directions take type names from the one table in mongoTypeNames.
 */
#include "MongoFilter.h"

#include "drivers/BsonText.h"

#include <charconv>
#include <cstring>
#include <ctime>
#include <map>
#include <set>

namespace korlib::pipeline {

namespace {

using namespace libkorInterface;
using filters::FilterCondition;
using Conditions = std::vector<FilterCondition>;
using drivers::Bson;

// Shared by literalOf, which removes the backslash before these characters, and escaped, which
// adds it. Both need the same set, or a search text would come back changed after being written
// and read.
const std::string RegexSpecials = "\\^$.|?*+()[]{}";

// The type of a type test as the script names it, from the editor's name
// of the type or the script's own; empty when there is none. The statement
// reader takes a number after "$type" for a legacy binary value, so a type
// test is always written by name.
std::string typeAlias(const std::string &text)
{
    // The comparison is exact and minds case: "Date" and "date" both give "date", while "DATE"
    // gives the empty text, which single() reports as an error.
    for (const MongoTypeName &type : mongoTypeNames())
        if (text == type.name || text == type.alias)
            return type.alias;
    return {};
}

// The editor's name of a type the script names.
const char *typeNameOfAlias(const std::string &alias)
{
    // Only the script's own names count here, so "String" in a script finds nothing although
    // typeAlias would accept it.
    for (const MongoTypeName &type : mongoTypeNames())
        if (alias == type.alias)
            return type.name;
    // A null result makes typeTest refuse the condition, so the caller has to check it before
    // storing the name as text.
    return nullptr;
}

// ---- Reading

// A value of a condition: its text and how the editor types it.
struct Scalar {
    // Kept in the form appendValue parses again when the condition is written: digits for a
    // number, ISO text for a date, 24 hex digits for an ObjectId.
    std::string text;
    std::int32_t valueType = fvtString;
};

// Formats milliseconds since 1970 as ISO 8601 text in UTC, with a fraction only when the
// milliseconds are not zero.
std::string millisecondsText(std::int64_t ms)
{
    std::int64_t seconds = ms / 1000;
    std::int64_t rest = ms % 1000;
    // Division rounds towards zero, so a time before 1970 leaves a negative rest. Borrowing one
    // second fixes that: -1500 gives seconds -1 and rest -500, which become -2 and 500, the time
    // 1969-12-31T23:59:58.500Z.
    if (rest < 0) {
        rest += 1000;
        --seconds;
    }
    const std::time_t t = std::time_t(seconds);
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    std::string made = text;
    if (rest) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03d", int(rest));
        made += fraction;
    }
    return made + "Z";
}

// Uses the shortest text that parses back to the same double, so 0.1 stays "0.1". A whole double
// such as 5.0 becomes "5", which appendValue then writes as an integer.
std::string numberText(double value)
{
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::to_string(value);
}

// Gives the text and editor type of a plain value, or nullopt for BSON types that have no such
// form here, among them null, booleans, arrays and documents. equality() deals with null and
// booleans before it gets this far.
std::optional<Scalar> scalarOf(const bson_iter_t &it)
{
    switch (bson_iter_type(&it)) {
    case BSON_TYPE_UTF8: {
        uint32_t length = 0;
        const char *text = bson_iter_utf8(&it, &length);
        // The length is passed on because BSON text may contain zero bytes, at which a plain C
        // string would end.
        return Scalar{std::string(text, length), fvtString};
    }
    case BSON_TYPE_INT32: return Scalar{std::to_string(bson_iter_int32(&it)), fvtNumber};
    case BSON_TYPE_INT64: return Scalar{std::to_string(bson_iter_int64(&it)), fvtNumber};
    case BSON_TYPE_DOUBLE: return Scalar{numberText(bson_iter_double(&it)), fvtNumber};
    case BSON_TYPE_DATE_TIME: return Scalar{millisecondsText(bson_iter_date_time(&it)), fvtDate};
    case BSON_TYPE_OID: {
        // Room for 24 hex digits and the closing zero that bson_oid_to_string writes.
        char hex[25];
        bson_oid_to_string(bson_iter_oid(&it), hex);
        return Scalar{hex, fvtOID};
    }
    default: return std::nullopt;
    }
}

// The literal text of a regular expression without special characters
// other than escaped ones; nullopt when it is a real pattern.
std::optional<std::string> literalOf(std::string_view pattern)
{
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c == '\\') {
            // A backslash counts only before a special character: "a\.b" gives "a.b", while "\d"
            // is a character class and a backslash at the end escapes nothing, so both are
            // refused.
            if (i + 1 >= pattern.size() || RegexSpecials.find(pattern[i + 1]) == std::string::npos)
                return std::nullopt;
            text += pattern[++i];
        } else if (RegexSpecials.find(c) != std::string::npos) {
            return std::nullopt;
        } else {
            text += c;
        }
    }
    return text;
}

// The text search a pattern stands for: "^x" begins, "x$" ends, "x"
// contains; false for any other pattern.
bool textSearchOf(std::string pattern, bool negated, FilterCondition &c)
{
    const bool begins = !pattern.empty() && pattern.front() == '^';
    // The "$" is an anchor only if no backslash stands before it: "ab$" ends with "ab", but "ab\$"
    // is a search for the literal text "ab$" anywhere. The size test leaves a lone "$" to
    // literalOf, which refuses it.
    const bool ends = pattern.size() > 1 && pattern.back() == '$' && pattern[pattern.size() - 2] != '\\';
    // An anchor at both ends asks for the whole text, which is neither a begins, an ends nor a
    // contains search.
    if (begins && ends)
        return false;
    if (begins)
        pattern.erase(0, 1);
    if (ends)
        pattern.pop_back();
    // The anchors have to be gone by now, since literalOf refuses any unescaped special character.
    // A pattern of "^" alone leaves an empty text and is refused too.
    const std::optional<std::string> literal = literalOf(pattern);
    if (!literal || literal->empty())
        return false;
    c.value1 = *literal;
    c.valueType = fvtString;
    c.criteria = begins ? (negated ? FilterCriteriaDoesNotBeginWith : FilterCriteriaBeginsWith)
                 : ends ? (negated ? FilterCriteriaDoesNotEndWith : FilterCriteriaEndsWith)
                        : (negated ? FilterCriteriaDoesNotContain : FilterCriteriaContains);
    return true;
}

// The value must already be known to hold UTF-8 text; the callers test this with
// BSON_ITER_HOLDS_UTF8 first.
std::string stringOf(const bson_iter_t &it)
{
    uint32_t length = 0;
    const char *text = bson_iter_utf8(&it, &length);
    return std::string(text, length);
}

// The keys of an operator document with their values; empty when the value
// is no document or one of its keys is no operator.
std::map<std::string, bson_iter_t> operatorsOf(const bson_iter_t &value)
{
    std::map<std::string, bson_iter_t> operators;
    bson_iter_t it;
    if (!BSON_ITER_HOLDS_DOCUMENT(&value) || !bson_iter_recurse(&value, &it))
        return operators;
    while (bson_iter_next(&it)) {
        const std::string key = bson_iter_key(&it);
        // One plain key or a repeated operator voids the whole result, so {"$gt": 1, "x": 2}
        // counts as no operator document. An empty document gives the same empty map, and field()
        // refuses both.
        if (key.empty() || key.front() != '$' || !operators.emplace(key, it).second)
            return {};
    }
    return operators;
}

// Turns a filter document into conditions by recursive descent: document() handles the keys of one
// level, array() the members of $and, $or and $nor, and field() a single field's test. Iterators
// point into the parsed BSON, so that has to outlive the reading. Once failed is set, the returned
// conditions mean nothing and the caller has to drop them.
class FilterReader {
public:
    bool failed = false;

    // Collects one list of conditions per key and joins the lists by AND, as MongoDB does with the
    // keys of a document. An empty document gives an empty list without failing.
    Conditions document(const bson_iter_t &documentValue)
    {
        bson_iter_t it;
        if (!BSON_ITER_HOLDS_DOCUMENT(&documentValue) || !bson_iter_recurse(&documentValue, &it))
            return fail();
        std::vector<Conditions> parts;
        while (bson_iter_next(&it)) {
            const std::string key = bson_iter_key(&it);
            if (key == "$and" || key == "$or" || key == "$nor") {
                std::vector<Conditions> members = array(it);
                // Covers an operand that is no array as well as an empty array; neither has
                // conditions to join, and negated() needs at least one.
                if (members.empty())
                    return fail();
                // $nor is read as the negation of the matching $or, so {"$nor": [{"a": 1}, {"b":
                // 2}]} becomes NOT (a = 1 OR b = 2).
                parts.push_back(key == "$and"   ? andOf(std::move(members))
                                : key == "$or" ? orOf(std::move(members))
                                                : negated(orOf(std::move(members))));
            } else if (!key.empty() && key.front() == '$') {
                // Other operators at this level, such as $expr or $where, name no field and have
                // no condition to stand for them.
                return fail();
            } else {
                parts.push_back(field(key, it));
            }
            if (failed)
                return {};
        }
        return andOf(std::move(parts));
    }

private:
    // Sets the flag and returns an empty list, so that a caller can fail and return in one
    // statement. The flag tells this from a document that is simply empty.
    Conditions fail()
    {
        failed = true;
        return {};
    }

    // Reads each member as a document of its own and keeps the members apart, because the caller
    // decides whether AND or OR joins them.
    std::vector<Conditions> array(const bson_iter_t &value)
    {
        std::vector<Conditions> members;
        bson_iter_t it;
        if (!BSON_ITER_HOLDS_ARRAY(&value) || !bson_iter_recurse(&value, &it)) {
            fail();
            return members;
        }
        while (bson_iter_next(&it) && !failed) {
            Conditions member = document(it);
            // An empty member matches every document, and no condition in the list can say that.
            // Leaving it out would change the meaning: {"$or": [{}, {"a": 1}]} would shrink to a =
            // 1.
            if (member.empty())
                fail();
            members.push_back(std::move(member));
        }
        return members;
    }

    // Leaves out the last condition, because its operator has nothing after it in this list to
    // join.
    static bool hasOr(const Conditions &list)
    {
        for (std::size_t i = 0; i + 1 < list.size(); ++i)
            if (list[i].filterOperator == foOr || list[i].filterOperator == foOrNot)
                return true;
        return false;
    }

    // Puts brackets around a list by making it the children of one condition. The list must not be
    // empty, as its last member is touched; that member's operator is reset because nothing
    // follows it inside the brackets.
    static FilterCondition group(Conditions members)
    {
        FilterCondition made;
        made.criteria = FilterCriteriaGroup;
        made.fieldName.clear();
        made.children = std::move(members);
        made.children.back().filterOperator = foAnd;
        return made;
    }

    // Members joined by AND; a member that holds an OR keeps its own
    // brackets, since AND binds first.
    static Conditions andOf(std::vector<Conditions> members)
    {
        std::erase_if(members, [](const Conditions &member) { return member.empty(); });
        Conditions joined;
        for (Conditions &member : members) {
            // For {"$or": [{"a": 1}, {"b": 2}], "c": 3} the first member becomes a group, giving
            // (a OR b) AND c; without it the list would read as a OR (b AND c). A lone member
            // needs no brackets.
            if (members.size() > 1 && member.size() > 1 && hasOr(member))
                member = {group(std::move(member))};
            // The link to the next member is stored on the last condition already joined, so it
            // has to be set before the new ones are added.
            if (!joined.empty())
                joined.back().filterOperator = foAnd;
            for (FilterCondition &c : member)
                joined.push_back(std::move(c));
        }
        return joined;
    }

    // Needs no brackets, since AND binds first: {"$or": [{"a": 1, "b": 2}, {"c": 3}]} gives a AND
    // b OR c, which already groups as meant.
    static Conditions orOf(std::vector<Conditions> members)
    {
        Conditions joined;
        for (Conditions &member : members) {
            if (!joined.empty())
                joined.back().filterOperator = foOr;
            for (FilterCondition &c : member)
                joined.push_back(std::move(c));
        }
        return joined;
    }

    // A single condition carries the negation itself; several are bracketed first so that it
    // covers them all. The flag is flipped rather than set, so a second negation cancels the
    // first.
    static Conditions negated(Conditions list)
    {
        if (list.size() != 1)
            list = {group(std::move(list))};
        list.front().negate = !list.front().negate;
        return list;
    }

    FilterCondition condition(const std::string &name, std::int32_t criteria)
    {
        FilterCondition c;
        c.fieldName = name;
        c.criteria = criteria;
        return c;
    }

    // Stores a value in the given slot, value1 or value2. A condition has one valueType for both,
    // so value1 has to be taken first and value2 must match it: 1 and "b" make no range.
    bool takeValue(FilterCondition &c, const bson_iter_t &value, std::string FilterCondition::*slot)
    {
        const std::optional<Scalar> scalar = scalarOf(value);
        if (!scalar || (slot == &FilterCondition::value2 && scalar->valueType != c.valueType))
            return false;
        c.*slot = scalar->text;
        c.valueType = scalar->valueType;
        return true;
    }

    // The range two bounds make; 0 when they make none.
    static std::int32_t rangeOf(const std::map<std::string, bson_iter_t> &operators, bool negated)
    {
        // Exactly two operators, so {"$gte": 1, "$lte": 9, "$ne": 5} is no range and field()
        // splits it into three conditions.
        if (operators.size() != 2)
            return 0;
        const bool fromIncluding = operators.count("$gte"), fromExcluding = operators.count("$gt");
        const bool toIncluding = operators.count("$lte"), toExcluding = operators.count("$lt");
        if (fromIncluding && toIncluding)
            return negated ? FilterCriteriaNotBetween : FilterCriteriaBetween;
        // Of the ranges only the one including both bounds has a negated criterion, so $not over
        // any other pair is refused.
        if (negated)
            return 0;
        if (fromExcluding && toExcluding)
            return FilterCriteriaBetweenExclusive;
        if (fromIncluding && toExcluding)
            return FilterCriteriaFromIncludingTo;
        if (fromExcluding && toIncluding)
            return FilterCriteriaFromExcludingTo;
        return 0;
    }

    // Fills in a range from a lower and an upper bound. A false result may leave the condition
    // half filled; field() then goes on with a fresh condition for each operator.
    bool range(FilterCondition &c, const std::map<std::string, bson_iter_t> &operators, bool negated)
    {
        c.criteria = rangeOf(operators, negated);
        if (!c.criteria)
            return false;
        // A nonzero rangeOf result guarantees one lower and one upper bound, so at() finds its
        // key.
        const auto from = operators.count("$gte") ? operators.at("$gte") : operators.at("$gt");
        const auto to = operators.count("$lte") ? operators.at("$lte") : operators.at("$lt");
        return takeValue(c, from, &FilterCondition::value1) && takeValue(c, to, &FilterCondition::value2);
    }

    // Takes a pattern given as text or as a regular expression value. Options or flags such as "i"
    // are refused, because the text criteria have no place to keep them.
    bool regex(FilterCondition &c, const bson_iter_t &value, const bson_iter_t *options, bool negated)
    {
        if (options && (!BSON_ITER_HOLDS_UTF8(options) || !stringOf(*options).empty()))
            return false;
        if (BSON_ITER_HOLDS_UTF8(&value))
            return textSearchOf(stringOf(value), negated, c);
        if (BSON_ITER_HOLDS_REGEX(&value)) {
            const char *flags = nullptr;
            const char *pattern = bson_iter_regex(&value, &flags);
            return (!flags || !*flags) && textSearchOf(pattern, negated, c);
        }
        return false;
    }

    // Joins the members of $in or $nin into the one text that value1 holds: [1, 2.5] becomes "1,
    // 2.5" with the number type. Members of different types, such as [1, "a"], are refused because
    // the condition has a single valueType.
    bool list(FilterCondition &c, const bson_iter_t &value, bool notIn)
    {
        bson_iter_t it;
        if (!BSON_ITER_HOLDS_ARRAY(&value) || !bson_iter_recurse(&value, &it))
            return false;
        c.criteria = notIn ? FilterCriteriaNotInList : FilterCriteriaInList;
        std::string joined;
        std::optional<std::int32_t> type;
        while (bson_iter_next(&it)) {
            const std::optional<Scalar> scalar = scalarOf(it);
            // A double quote is what marks a member that holds a comma, so a member that contains
            // one itself is refused.
            if (!scalar || (type && *type != scalar->valueType) || scalar->text.find('"') != std::string::npos)
                return false;
            type = scalar->valueType;
            if (!joined.empty())
                joined += ", ";
            // A comma inside a member would look like a separator, so ["a,b", "c"] is joined as
            // "a,b" in double quotes followed by a plain c.
            const bool quote = scalar->text.find(',') != std::string::npos || scalar->text.find('\'') == 0;
            joined += quote ? "\"" + scalar->text + "\"" : scalar->text;
        }
        // No type was recorded, so the array was empty.
        if (!type)
            return false;
        c.value1 = joined;
        c.valueType = *type;
        return true;
    }

    // A value compared as it stands: null, true, false, the empty text or
    // a plain value.
    bool equality(FilterCondition &c, const bson_iter_t &value, bool notEqual)
    {
        if (BSON_ITER_HOLDS_NULL(&value)) {
            c.criteria = notEqual ? FilterCriteriaIsNotNull : FilterCriteriaIsNull;
            return true;
        }
        // $ne with a boolean goes past this to takeValue, which refuses it. {"$ne": true} also
        // matches documents without the field, so it is not the same as "is false".
        if (BSON_ITER_HOLDS_BOOL(&value) && !notEqual) {
            c.criteria = bson_iter_bool(&value) ? FilterCriteriaIsTrue : FilterCriteriaIsFalse;
            return true;
        }
        if (BSON_ITER_HOLDS_UTF8(&value) && stringOf(value).empty()) {
            c.criteria = notEqual ? FilterCriteriaIsNotEmpty : FilterCriteriaIsEmpty;
            return true;
        }
        // What remains needs a value of its own. Arrays, documents and other types without a plain
        // text make takeValue, and with it the reading, fail.
        c.criteria = notEqual ? FilterCriteriaNotEqual : FilterCriteriaEqual;
        return takeValue(c, value, &FilterCondition::value1);
    }

    // Reads the test on one field: a regular expression, a plain value, or a document of
    // operators. A range becomes a single condition; otherwise each operator gives its own
    // condition, joined by AND.
    Conditions field(const std::string &name, const bson_iter_t &value)
    {
        if (BSON_ITER_HOLDS_REGEX(&value)) {
            FilterCondition c = condition(name, 0);
            return regex(c, value, nullptr, false) ? Conditions{c} : fail();
        }
        if (!BSON_ITER_HOLDS_DOCUMENT(&value)) {
            FilterCondition c = condition(name, 0);
            return equality(c, value, false) ? Conditions{c} : fail();
        }
        const std::map<std::string, bson_iter_t> operators = operatorsOf(value);
        // A plain document as the value, as in {"a": {"b": 1}}, asks for an equal subdocument,
        // which no condition here expresses.
        if (operators.empty())
            return fail();
        FilterCondition c = condition(name, 0);
        // Has to come before the loop, which would split {"$gte": 1, "$lte": 5} into two
        // conditions instead of one "between".
        if (range(c, operators, false))
            return {c};
        if (operators.count("$regex")) {
            const auto options = operators.find("$options");
            // $regex may be joined only by $options. Any further operator is refused rather than
            // dropped, since dropping it would widen the filter.
            if (operators.size() > (options == operators.end() ? 1u : 2u))
                return fail();
            return regex(c, operators.at("$regex"), options == operators.end() ? nullptr : &options->second, false)
                       ? Conditions{c}
                       : fail();
        }
        std::vector<Conditions> parts;
        // The map is sorted by key, so the conditions come in the order of the operator names and
        // not in that of the script.
        for (const auto &[op, operand] : operators) {
            FilterCondition part = condition(name, 0);
            // Stays false for an operator none of the branches knows, so an unknown operator fails
            // the reading instead of being passed over.
            bool ok = false;
            if (op == "$eq" || op == "$ne")
                ok = equality(part, operand, op == "$ne");
            else if (op == "$lt" || op == "$lte" || op == "$gt" || op == "$gte") {
                part.criteria = op == "$lt"    ? FilterCriteriaLessThan
                                : op == "$lte" ? FilterCriteriaLessThanOrEqual
                                : op == "$gt"  ? FilterCriteriaGreaterThan
                                               : FilterCriteriaGreaterThanOrEqual;
                ok = takeValue(part, operand, &FilterCondition::value1);
            } else if (op == "$in" || op == "$nin")
                ok = list(part, operand, op == "$nin");
            else if (op == "$not")
                ok = negation(part, operand);
            else if (op == "$type")
                ok = typeTest(part, operand, false);
            if (!ok)
                return fail();
            parts.push_back({part});
        }
        return andOf(std::move(parts));
    }

    // What $not can hold here: a text search, a range or a type test.
    bool negation(FilterCondition &c, const bson_iter_t &operand)
    {
        if (BSON_ITER_HOLDS_REGEX(&operand))
            return regex(c, operand, nullptr, true);
        const std::map<std::string, bson_iter_t> operators = operatorsOf(operand);
        if (operators.size() == 1 && operators.count("$regex"))
            return regex(c, operators.at("$regex"), nullptr, true);
        if (operators.size() == 1 && operators.count("$type"))
            return typeTest(c, operators.at("$type"), true);
        // Also takes an operand that is no operator document: the map is then empty, rangeOf
        // returns 0 and the result is false.
        return range(c, operators, true);
    }

    // A type test by one type's name; a list of types or a number stays text.
    static bool typeTest(FilterCondition &c, const bson_iter_t &operand, bool negated)
    {
        if (!BSON_ITER_HOLDS_UTF8(&operand))
            return false;
        const char *name = typeNameOfAlias(stringOf(operand));
        if (!name)
            return false;
        c.criteria = negated ? FilterCriteriaTypeIsNot : FilterCriteriaTypeIs;
        // Stores the editor's name, so "int" in the script shows as "32-bit Integer"; typeAlias
        // turns it back when writing.
        c.value1 = name;
        c.valueType = fvtString;
        return true;
    }
};

// ---- Writing

class FilterWriter {
public:
    // Empty while all goes well. Many calls below do not look at a return value, so this text is
    // what decides whether a result may be used.
    std::string error;

    // The document of a list, an empty document when nothing takes part;
    // nullptr after an error.
    Bson list(const Conditions &conditions)
    {
        // Each inner list is a run of terms joined by AND, and an OR starts the next run. a OR b
        // AND c gives the runs {a} and {b, c}, which become {"$or": [{"a": ...}, {"b": ..., "c":
        // ...}]}.
        std::vector<std::vector<Bson>> runs(1);
        bool negateNext = false;
        for (const FilterCondition &c : conditions) {
            if (!c.enable)
                continue;
            Bson term = single(c);
            // Must come before the term is looked at, because a failed group returns nullptr.
            if (!error.empty())
                return nullptr;
            // An empty term, for instance from a group whose conditions are all disabled, would
            // match every document, so it takes no part.
            if (bson_empty(term.get()))
                continue;
            // Negation comes from the condition's own flag or from an AND NOT or OR NOT before it;
            // with both, the two cancel out. $nor with a single member serves as NOT for a whole
            // document, since $not works only below a field.
            if (c.negate != negateNext)
                term = wrapped("$nor", {term.get()});
            runs.back().push_back(std::move(term));
            negateNext = c.filterOperator == foAndNot || c.filterOperator == foOrNot;
            if (c.filterOperator == foOr || c.filterOperator == foOrNot)
                runs.emplace_back();
        }
        // An OR after the last term that takes part leaves a run with nothing in it, which must
        // not become an empty member of $or.
        std::erase_if(runs, [](const std::vector<Bson> &run) { return run.empty(); });
        std::vector<Bson> documents;
        for (std::vector<Bson> &run : runs)
            documents.push_back(joined(std::move(run)));
        if (documents.empty())
            return Bson(bson_new());
        if (documents.size() == 1)
            return std::move(documents.front());
        std::vector<const bson_t *> members;
        for (const Bson &document : documents)
            members.push_back(document.get());
        return wrapped("$or", members);
    }

private:
    // Builds {op: [members]}. The members are copied in, so their owners may release them
    // afterwards, as list() does when it replaces a term with its negated form.
    static Bson wrapped(const char *op, const std::vector<const bson_t *> &members)
    {
        Bson made(bson_new());
        bson_t array;
        bson_append_array_begin(made.get(), op, -1, &array);
        // A BSON array is a document whose keys are "0", "1", "2" and so on, in order.
        for (std::size_t i = 0; i < members.size(); ++i)
            bson_append_document(&array, std::to_string(i).c_str(), -1, members[i]);
        bson_append_array_end(made.get(), &array);
        return made;
    }

    // Terms joined by AND: one document when their keys differ, else $and.
    static Bson joined(std::vector<Bson> terms)
    {
        if (terms.size() == 1)
            return std::move(terms.front());
        std::set<std::string> keys;
        bool distinct = true;
        for (const Bson &term : terms) {
            bson_iter_t it;
            bson_iter_init(&it, term.get());
            // The insertion stands before "&& distinct" so that it runs for each key, even after a
            // repeat was found.
            while (bson_iter_next(&it))
                distinct = keys.insert(bson_iter_key(&it)).second && distinct;
        }
        // Two tests of one field, such as a > 1 and a < 5 as separate conditions, share the key
        // "a". Put side by side they would repeat a key in one document, so each stays a member of
        // $and.
        if (!distinct) {
            std::vector<const bson_t *> members;
            for (const Bson &term : terms)
                members.push_back(term.get());
            return wrapped("$and", members);
        }
        Bson made(bson_new());
        for (const Bson &term : terms)
            bson_concat(made.get(), term.get());
        return made;
    }

    // Keeps the first message and returns an empty document, so single() can fail in one
    // statement; the caller tells this from an empty term by the error text.
    Bson fail(const std::string &message)
    {
        if (error.empty())
            error = message;
        return Bson(bson_new());
    }

    // Appends text as a value of type valueType under key.
    bool appendValue(bson_t *to, const char *key, const std::string &text, std::int32_t valueType,
                     const std::string &field)
    {
        if (valueType == fvtNumber) {
            std::int64_t whole = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
            // The whole text must be used up, so "12abc" is no integer. "42" becomes a 32-bit
            // value, "3000000000" a 64-bit one, and an integer too large for 64 bits goes on to be
            // read as a double.
            if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
                if (whole >= INT32_MIN && whole <= INT32_MAX)
                    return BSON_APPEND_INT32(to, key, std::int32_t(whole));
                return BSON_APPEND_INT64(to, key, whole);
            }
            double real = 0;
            const auto [realEnd, realEc] = std::from_chars(text.data(), text.data() + text.size(), real);
            if (realEc == std::errc() && realEnd == text.data() + text.size() && !text.empty())
                return BSON_APPEND_DOUBLE(to, key, real);
            error = "The value \"" + text + "\" of the condition on \"" + field + "\" is not a number.";
            return false;
        }
        if (valueType == fvtDate) {
            std::string iso = text;
            // Ten characters are taken for a date without a time: "2024-05-01" becomes midnight
            // UTC of that day.
            if (iso.size() == 10)
                iso += "T00:00:00Z";
            std::string parseError;
            std::string quoted;
            // The text is placed inside a JSON string, where a quote or backslash could end it
            // early or change it. They are left out here, and the comparison below then rejects
            // any text that had one.
            for (const char c : iso)
                if (c != '"' && c != '\\')
                    quoted += c;
            const Bson holder = drivers::wrappedJsonValue("{\"$date\": \"" + quoted + "\"}", parseError);
            bson_iter_t it;
            if (quoted != iso || !holder || !bson_iter_init_find(&it, holder.get(), "v") ||
                !BSON_ITER_HOLDS_DATE_TIME(&it)) {
                error = "The value \"" + text + "\" of the condition on \"" + field + "\" is not a date.";
                return false;
            }
            return BSON_APPEND_DATE_TIME(to, key, bson_iter_date_time(&it));
        }
        if (valueType == fvtOID) {
            // Checked up front because bson_oid_init_from_string expects 24 hex digits and reports
            // no error.
            if (text.size() != 24 || !bson_oid_is_valid(text.c_str(), text.size())) {
                error = "The value \"" + text + "\" of the condition on \"" + field + "\" is not an ObjectId.";
                return false;
            }
            bson_oid_t oid;
            bson_oid_init_from_string(&oid, text.c_str());
            return BSON_APPEND_OID(to, key, &oid);
        }
        // Text, and any value type without a branch above, is written as a string with its full
        // length.
        return bson_append_utf8(to, key, -1, text.c_str(), int(text.size()));
    }

    // The reverse of literalOf: "a.b" becomes "a\.b", so the search finds the dot itself and the
    // pattern can be read back as a plain text search.
    static std::string escaped(const std::string &text)
    {
        std::string made;
        for (const char c : text) {
            if (RegexSpecials.find(c) != std::string::npos)
                made += '\\';
            made += c;
        }
        return made;
    }

    // Writes one condition, without its negation or its link to the next, which list() handles.
    // Returns an empty document for an empty group and after an error of its own; a failed group
    // passes on the nullptr from list().
    Bson single(const FilterCondition &c)
    {
        if (c.criteria == FilterCriteriaGroup)
            return c.children.empty() ? Bson(bson_new()) : list(c.children);
        // Stands before the field name check because a custom condition is a whole document that
        // names its own fields.
        if (c.criteria == FilterCriteriaCustomExpression) {
            std::string parseError;
            const Bson holder = drivers::wrappedJsonValue(c.value1, parseError);
            bson_iter_t it;
            if (!holder || !bson_iter_init_find(&it, holder.get(), "v") || !BSON_ITER_HOLDS_DOCUMENT(&it))
                return fail("A custom condition of a MongoDB filter is a JSON document.");
            uint32_t length = 0;
            const uint8_t *data = nullptr;
            bson_iter_document(&it, &length, &data);
            // Copies the bytes, since data points into holder, which is released on return.
            return Bson(bson_new_from_data(data, length));
        }
        if (c.fieldName.empty())
            return fail("A condition of the filter names no field.");
        Bson made(bson_new());
        bson_t *to = made.get();
        const char *field = c.fieldName.c_str();
        // {field: {op: value1}}, {field: {op1: value1, op2: value2}} or the
        // same under $not.
        const auto operators = [&](std::initializer_list<const char *> ops, bool negated) {
            bson_t outer, inner;
            bson_t *target = &outer;
            // The outer document has to be closed before anything else is added to the one it was
            // begun in, and inner before outer.
            bson_append_document_begin(to, field, -1, &outer);
            if (negated) {
                bson_append_document_begin(&outer, "$not", -1, &inner);
                target = &inner;
            }
            const std::string *values[] = {&c.value1, &c.value2};
            std::size_t i = 0;
            // At most two operators fit, one for each value. A value that cannot be written sets
            // error and the loop goes on, so that the opened documents are still closed properly.
            for (const char *op : ops)
                appendValue(target, op, *values[i++], c.valueType, c.fieldName);
            if (negated)
                bson_append_document_end(&outer, &inner);
            bson_append_document_end(to, &outer);
        };
        const auto search = [&](const std::string &pattern, bool negated) {
            bson_t outer, inner;
            bson_append_document_begin(to, field, -1, &outer);
            bson_t *target = &outer;
            if (negated) {
                bson_append_document_begin(&outer, "$not", -1, &inner);
                target = &inner;
            }
            bson_append_utf8(target, "$regex", -1, pattern.c_str(), int(pattern.size()));
            if (negated)
                bson_append_document_end(&outer, &inner);
            bson_append_document_end(to, &outer);
        };
        switch (c.criteria) {
        case FilterCriteriaEqual:
        case FilterCriteriaIs: appendValue(to, field, c.value1, c.valueType, c.fieldName); break;
        case FilterCriteriaNotEqual:
        case FilterCriteriaIsNot: operators({"$ne"}, false); break;
        case FilterCriteriaLessThan: operators({"$lt"}, false); break;
        case FilterCriteriaLessThanOrEqual: operators({"$lte"}, false); break;
        case FilterCriteriaGreaterThan: operators({"$gt"}, false); break;
        case FilterCriteriaGreaterThanOrEqual: operators({"$gte"}, false); break;
        case FilterCriteriaContains: search(escaped(c.value1), false); break;
        case FilterCriteriaDoesNotContain: search(escaped(c.value1), true); break;
        case FilterCriteriaBeginsWith: search("^" + escaped(c.value1), false); break;
        case FilterCriteriaDoesNotBeginWith: search("^" + escaped(c.value1), true); break;
        case FilterCriteriaEndsWith: search(escaped(c.value1) + "$", false); break;
        case FilterCriteriaDoesNotEndWith: search(escaped(c.value1) + "$", true); break;
        case FilterCriteriaIsNull: BSON_APPEND_NULL(to, field); break;
        case FilterCriteriaIsNotNull: {
            bson_t outer;
            bson_append_document_begin(to, field, -1, &outer);
            BSON_APPEND_NULL(&outer, "$ne");
            bson_append_document_end(to, &outer);
            break;
        }
        case FilterCriteriaIsEmpty: BSON_APPEND_UTF8(to, field, ""); break;
        case FilterCriteriaIsNotEmpty: {
            bson_t outer;
            bson_append_document_begin(to, field, -1, &outer);
            BSON_APPEND_UTF8(&outer, "$ne", "");
            bson_append_document_end(to, &outer);
            break;
        }
        case FilterCriteriaBetween: operators({"$gte", "$lte"}, false); break;
        // Written as $not over both bounds, which is the form negation() reads back as "not
        // between". Like other $not tests, it also matches documents without the field.
        case FilterCriteriaNotBetween: operators({"$gte", "$lte"}, true); break;
        case FilterCriteriaBetweenExclusive: operators({"$gt", "$lt"}, false); break;
        case FilterCriteriaFromIncludingTo: operators({"$gte", "$lt"}, false); break;
        case FilterCriteriaFromExcludingTo: operators({"$gt", "$lte"}, false); break;
        case FilterCriteriaInList:
        case FilterCriteriaNotInList: {
            const std::vector<std::string> values = filters::splitListValues(c.value1);
            // Returns before any subdocument is begun, so nothing is left open.
            if (values.empty())
                return fail("The list of values of the condition on \"" + c.fieldName + "\" is empty.");
            bson_t outer, array;
            bson_append_document_begin(to, field, -1, &outer);
            bson_append_array_begin(&outer, c.criteria == FilterCriteriaInList ? "$in" : "$nin", -1, &array);
            // All members are written with the condition's one valueType, so a single member that
            // does not parse, such as "x" among numbers, fails the whole condition.
            for (std::size_t i = 0; i < values.size(); ++i)
                appendValue(&array, std::to_string(i).c_str(), values[i], c.valueType, c.fieldName);
            bson_append_array_end(&outer, &array);
            bson_append_document_end(to, &outer);
            break;
        }
        case FilterCriteriaIsTrue: BSON_APPEND_BOOL(to, field, true); break;
        case FilterCriteriaIsFalse: BSON_APPEND_BOOL(to, field, false); break;
        case FilterCriteriaTypeIs:
        case FilterCriteriaTypeIsNot: {
            const std::string name = typeAlias(c.value1);
            if (name.empty())
                return fail("\"" + c.value1 + "\" of the condition on \"" + c.fieldName +
                            "\" is not a type of a document field.");
            bson_t outer, inner;
            bson_append_document_begin(to, field, -1, &outer);
            if (c.criteria == FilterCriteriaTypeIsNot) {
                bson_append_document_begin(&outer, "$not", -1, &inner);
                BSON_APPEND_UTF8(&inner, "$type", name.c_str());
                bson_append_document_end(&outer, &inner);
            } else
                BSON_APPEND_UTF8(&outer, "$type", name.c_str());
            bson_append_document_end(to, &outer);
            break;
        }
        case FilterCriteriaDynamicDateTime:
            return fail("A relative date (the condition on \"" + c.fieldName +
                        "\") cannot be written into a MongoDB filter.");
        default: return fail("The condition on \"" + c.fieldName + "\" has an unknown criterion.");
        }
        // The one place where failed appendValue calls of the switch take effect: whatever was
        // partly built is dropped for an empty document.
        return error.empty() ? std::move(made) : Bson(bson_new());
    }
};

} // namespace

// Empty text means no filter and gives an empty list; nullopt means the text is no JSON document
// or holds something the conditions cannot express. A caller has to keep the two apart, or a
// filter it cannot show would look like none.
std::optional<Conditions> filterConditionsOfDocument(const std::string &json)
{
    if (json.empty())
        return Conditions{};
    std::string error;
    // Holds the parsed value under the key "v". It has to live until the reader is done, because
    // the iterators point into its memory.
    const Bson holder = drivers::wrappedJsonValue(json, error);
    bson_iter_t it;
    if (!holder || !bson_iter_init_find(&it, holder.get(), "v") || !BSON_ITER_HOLDS_DOCUMENT(&it))
        return std::nullopt;
    FilterReader reader;
    Conditions conditions = reader.document(it);
    if (reader.failed)
        return std::nullopt;
    return conditions;
}

// Returns the filter as relaxed JSON, or empty text when no condition takes part, which
// filterConditionsOfDocument reads back as an empty list. On failure it returns nullopt and fills
// in error, which is otherwise left untouched.
std::optional<std::string> filterDocumentOf(const Conditions &conditions, std::string &error)
{
    FilterWriter writer;
    const Bson document = writer.list(conditions);
    if (!writer.error.empty()) {
        error = writer.error;
        return std::nullopt;
    }
    return bson_empty(document.get()) ? std::string() : drivers::relaxedJson(document.get());
}

// The table behind typeAlias and typeNameOfAlias: a type missing here can be neither read nor
// written as a type test. It is built once on first use and lives until the program ends, so the
// reference and the names handed out stay valid.
const std::vector<MongoTypeName> &mongoTypeNames()
{
    static const std::vector<MongoTypeName> names = {
        {"Double", 1, "double"},          {"String", 2, "string"},          {"Object", 3, "object"},
        {"Array", 4, "array"},            {"Binary Data", 5, "binData"},    {"ObjectId", 7, "objectId"},
        {"Boolean", 8, "bool"},           {"Date", 9, "date"},              {"Null", 10, "null"},
        {"Regular Expression", 11, "regex"}, {"JavaScript", 13, "javascript"}, {"32-bit Integer", 16, "int"},
        {"Timestamp", 17, "timestamp"},   {"64-bit Integer", 18, "long"},   {"Decimal128", 19, "decimal"},
    };
    return names;
}

} // namespace korlib::pipeline
