/*
 * Turns a stored filter list into one SQL condition with its bound parameters. The
 * buildWhereClause overloads choose the dialect and how fields are named, then whereClauseOf
 * copies the list out of the store and hands the copy to a Builder. The Builder works by
 * recursion: siblings joins the conditions, single wraps one and descends into groups, condition
 * writes the comparison. Marks and parameters grow in step, so values must be bound in the order
 * in which their marks stand in the text. The first error is kept and leaves the clause without
 * SQL.
 */
#include "FilterSql.h"

#include "FilterKinds.h"
#include "KorInterface.h"
#include "drivers/Driver.h"
#include "sqldialect/SqlDialect.h"
#include "store/ObjectStore.h"
#include "text/Trimming.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>

namespace korlib::filters {

namespace {

using namespace libkorInterface;

// A property that is absent or stored as another type gives the fallback; nothing is converted. T
// must therefore be the exact type held in StoredValue.
template <class T> T valueOf(PropertySet &set, std::int32_t number, T fallback)
{
    if (const StoredValue *value = set.find(number); value && std::holds_alternative<T>(*value))
        return std::get<T>(*value);
    return fallback;
}

std::string textOf(PropertySet &set, std::int32_t number)
{
    if (const StoredValue *value = set.find(number); value && std::holds_alternative<StoredText>(*value))
        return std::get<StoredText>(*value).bytes;
    return {};
}

ObjectElements childrenOf(PropertySet &set, std::int32_t number)
{
    if (const StoredValue *value = set.find(number); value && std::holds_alternative<ObjectElements>(*value))
        return std::get<ObjectElements>(*value);
    return {};
}

} // namespace

// Copies the object and its whole subtree, so the result can be used after the lock is dropped.
// The fallbacks equal the defaults of FilterCondition: a Filter object without properties reads as
// an enabled "equal" condition on a text field.
FilterCondition readFilterCondition(KorObject &object)
{
    PropertySet &set = object.properties();
    FilterCondition c;
    c.value1 = textOf(set, FilterPropertyValue1);
    c.value2 = textOf(set, FilterPropertyValue2);
    c.criteria = valueOf<std::int32_t>(set, FilterPropertyCriteria, FilterCriteriaEqual);
    c.fieldName = textOf(set, FilterPropertyFieldName);
    c.fieldType = valueOf<std::int32_t>(set, FilterPropertyFieldType, DatasetFieldTypeString);
    c.filterOperator = valueOf<std::int32_t>(set, FilterPropertyOperator, foAnd);
    c.enable = valueOf<bool>(set, FilterPropertyEnable, true);
    c.negate = valueOf<bool>(set, FilterPropertyNegate, false);
    c.valueType = valueOf<std::int32_t>(set, FilterPropertyValueType, fvtString);
    c.dynamicDateTime = std::uint32_t(valueOf<std::int32_t>(set, FilterPropertyDynamicDateTime, 0));
    c.dynamicDateTimeUnit = std::uint32_t(valueOf<std::int32_t>(set, FilterPropertyDynamicDateTimeUnit, 0));
    for (const std::shared_ptr<KorObject> &child : childrenOf(set, FilterPropertyChildFilters))
        if (child && child->type() == Filter)
            c.children.push_back(readFilterCondition(*child));
    return c;
}

std::vector<FilterCondition> readFilterList(KorObject &list)
{
    std::vector<FilterCondition> read;
    for (const std::shared_ptr<KorObject> &item : childrenOf(list.properties(), FiltersPropertyFilters))
        if (item && item->type() == Filter)
            read.push_back(readFilterCondition(*item));
    return read;
}

namespace {

using Condition = FilterCondition;

// The text without the white space around it, as a string of its own.
std::string trimmedCopy(std::string_view text) { return std::string(korlib::trimmed(text)); }

bool isIntegerField(std::int32_t type)
{
    return type == DatasetFieldTypeInt || type == DatasetFieldTypeUInt || type == DatasetFieldTypeInt64 ||
           type == DatasetFieldTypeUInt64;
}

// Decides whether bind parses a value. The field type settles it except for a default field: there
// fvtNumber makes 5 a number, while on a text field it stays text.
bool isNumberCondition(const Condition &c)
{
    return isIntegerField(c.fieldType) || c.fieldType == DatasetFieldTypeDouble ||
           c.fieldType == DatasetFieldTypeFloat || (c.fieldType == DatasetFieldTypeDefault && c.valueType == fvtNumber);
}

// Gathers parameters and the first error while writing, so one Builder serves one list: call
// siblings, then error, then takeParameters, which moves the parameters out. The dialect and the
// column map are not copied and must outlive it.
class Builder {
public:
    Builder(const sql::SqlDialect &dialect, const CivilTime &now, std::string_view qualifier = {},
            const std::map<std::string, std::string> *columns = nullptr)
        : m_dialect(dialect), m_now(now), m_qualifier(qualifier), m_columns(columns)
    {
    }

    // The SQL of a list of siblings; empty when none takes part.
    std::string siblings(const std::vector<Condition> &list)
    {
        std::string sql;
        const Condition *previous = nullptr;
        for (const Condition &c : list) {
            if (!m_error.empty())
                return {};
            // A group is not tested here, because awaitsValue is true for it as soon as one
            // enabled child waits, and skipping it would lose its other conditions. Its children
            // are tested when single calls siblings again.
            if (!c.enable || (c.criteria != FilterCriteriaGroup && awaitsValue(c)))
                continue;
            std::string part = single(c);
            if (part.empty())
                continue;
            // The operator is that of the last condition written, not of the neighbour in the
            // list. With A (foOr), B disabled (foAnd) and C, previous is still A at C, which gives
            // (A) OR (C).
            if (previous) {
                switch (previous->filterOperator) {
                case foOr: sql += " OR "; break;
                case foAndNot: sql += " AND NOT "; break;
                case foOrNot: sql += " OR NOT "; break;
                default: sql += " AND "; break;
                }
            }
            sql += part;
            previous = &c;
        }
        return sql;
    }

    std::vector<SqlParameter> takeParameters() { return std::move(m_parameters); }
    const std::string &error() const { return m_error; }

private:
    // One condition or group in parentheses, NOT before it when negated;
    // empty when it filters nothing.
    std::string single(const Condition &c)
    {
        std::string body;
        if (c.criteria == FilterCriteriaGroup) {
            body = siblings(c.children);
        } else if (c.criteria == FilterCriteriaCustomExpression) {
            if (m_columns)
                return fail("A custom expression names the fields of the rows, not of their tables.");
            body = trimmedCopy(c.value1);
        } else {
            body = condition(c);
        }
        // Leaving before the wrapping avoids SQL such as NOT () for a group that filters nothing,
        // and siblings then writes no operator for it.
        if (body.empty())
            return {};
        // The parentheses hold a body with its own OR together, such as f IS NULL OR f = '',
        // against a neighbour's AND and against the NOT.
        return (c.negate ? "NOT (" : "(") + body + ")";
    }

    // Keeps the first message. The empty result lets callers report and return in one statement;
    // text already joined around it is dropped when whereClauseOf sees the error.
    std::string fail(std::string message)
    {
        if (m_error.empty())
            m_error = std::move(message);
        return {};
    }

    // "?" for one value of the condition, bound as the condition's type.
    std::string bind(const Condition &c, const std::string &raw)
    {
        if (!isNumberCondition(c)) {
            m_parameters.emplace_back(raw);
            return "?";
        }
        const std::string text = trimmedCopy(raw);
        if (text.empty())
            return fail("The condition on \"" + c.fieldName + "\" needs a number.");
        const char *begin = text.data();
        const char *end = begin + text.size();
        // std::from_chars takes a minus sign but no plus sign, so a leading plus is stepped over.
        if (*begin == '+')
            ++begin;
        std::int64_t whole = 0;
        // Whole numbers are tried first so that large ones stay exact. The test at == end refuses
        // partial reads: 12.5 stops at the point and goes on to the double parse, while 12abc
        // fails both. A whole number outside the signed 64-bit range is bound as a double.
        if (const auto [at, error] = std::from_chars(begin, end, whole); error == std::errc() && at == end) {
            m_parameters.emplace_back(whole);
            return m_dialect.numberMark();
        }
        // from_chars also reads inf and nan, which isfinite turns away.
        double real = 0;
        if (const auto [at, error] = std::from_chars(begin, end, real); error == std::errc() && at == end &&
                                                                        std::isfinite(real)) {
            m_parameters.emplace_back(real);
            return m_dialect.numberMark();
        }
        return fail("\"" + raw + "\" is not a number (field \"" + c.fieldName + "\").");
    }

    std::string bindText(std::string text)
    {
        m_parameters.emplace_back(std::move(text));
        return "?";
    }

    // Makes typed text match literally in a LIKE pattern; callers add their own wildcards
    // afterwards. The escape character is escaped too, or a typed one would act on what follows
    // it. With a backslash as escape, 50% becomes 50\%.
    std::string likeEscaped(std::string_view text) const
    {
        const char escape = m_dialect.likeEscape();
        std::string escaped;
        for (char ch : text) {
            if (ch == escape || ch == '%' || ch == '_')
                escaped += escape;
            escaped += ch;
        }
        return escaped;
    }

    std::string like(const std::string &field, const std::string &pattern, bool negated)
    {
        return m_dialect.likeCondition(field, bindText(pattern), negated);
    }

    std::string condition(const Condition &c)
    {
        if (c.fieldName.empty())
            return fail("A condition of the filter has no field.");
        std::string f;
        // A mapped column goes in as it is, being SQL already, and is looked up by the exact name.
        // Without a map the field name is quoted, after the qualifier if there is one.
        if (m_columns) {
            const auto column = m_columns->find(c.fieldName);
            if (column == m_columns->end())
                return fail("\"" + c.fieldName + "\" is not a field of the data source.");
            f = column->second;
        } else {
            f = (m_qualifier.empty() ? std::string() : m_dialect.quoteIdentifier(m_qualifier) + ".") +
                m_dialect.quoteIdentifier(c.fieldName);
        }
        switch (c.criteria) {
        case FilterCriteriaDynamicDateTime: {
            const std::optional<DateSpan> span =
                dynamicDateTimeSpan(c.dynamicDateTime, c.value1, c.dynamicDateTimeUnit, m_now);
            if (!span)
                return fail("The relative date of the condition on \"" + c.fieldName + "\" is not valid.");
            const std::string column = m_dialect.dateTimeValue(f);
            // Bound in separate statements because C++ leaves open the order in which the operands
            // of + are evaluated; calling bindText inside the return could swap start and end.
            const std::string from = bindText(span->start.text());
            const std::string to = bindText(span->end.text());
            return column + " >= " + from + " AND " + column + (span->endIncluded ? " <= " : " < ") + to;
        }
        case FilterCriteriaEqual:
        case FilterCriteriaIs: return f + " = " + bind(c, c.value1);
        case FilterCriteriaNotEqual:
        case FilterCriteriaIsNot: return f + " <> " + bind(c, c.value1);
        case FilterCriteriaLessThan: return f + " < " + bind(c, c.value1);
        case FilterCriteriaLessThanOrEqual: return f + " <= " + bind(c, c.value1);
        case FilterCriteriaGreaterThan: return f + " > " + bind(c, c.value1);
        case FilterCriteriaGreaterThanOrEqual: return f + " >= " + bind(c, c.value1);
        case FilterCriteriaContains: return like(f, "%" + likeEscaped(c.value1) + "%", false);
        case FilterCriteriaDoesNotContain: return like(f, "%" + likeEscaped(c.value1) + "%", true);
        case FilterCriteriaBeginsWith: return like(f, likeEscaped(c.value1) + "%", false);
        case FilterCriteriaDoesNotBeginWith: return like(f, likeEscaped(c.value1) + "%", true);
        case FilterCriteriaEndsWith: return like(f, "%" + likeEscaped(c.value1), false);
        case FilterCriteriaDoesNotEndWith: return like(f, "%" + likeEscaped(c.value1), true);
        case FilterCriteriaIsNull: return f + " IS NULL";
        case FilterCriteriaIsNotNull: return f + " IS NOT NULL";
        case FilterCriteriaIsEmpty: return f + " IS NULL OR " + f + " = ''";
        case FilterCriteriaIsNotEmpty: return f + " IS NOT NULL AND " + f + " <> ''";
        case FilterCriteriaBetween:
        case FilterCriteriaNotBetween:
        case FilterCriteriaBetweenExclusive:
        case FilterCriteriaFromIncludingTo:
        case FilterCriteriaFromExcludingTo: {
            // Bound one after the other: the marks must follow the order of
            // the parameters.
            const std::string low = bind(c, c.value1);
            const std::string high = bind(c, c.value2);
            // Five criteria reach this switch, so default is FilterCriteriaFromExcludingTo. For 1
            // to 5, BETWEEN takes in both ends, the exclusive form neither, FromIncludingTo just
            // the 1 and FromExcludingTo just the 5.
            switch (c.criteria) {
            case FilterCriteriaBetween: return f + " BETWEEN " + low + " AND " + high;
            case FilterCriteriaNotBetween: return f + " NOT BETWEEN " + low + " AND " + high;
            case FilterCriteriaBetweenExclusive: return f + " > " + low + " AND " + f + " < " + high;
            case FilterCriteriaFromIncludingTo: return f + " >= " + low + " AND " + f + " < " + high;
            default: return f + " > " + low + " AND " + f + " <= " + high;
            }
        }
        case FilterCriteriaInList:
        case FilterCriteriaNotInList: {
            const std::vector<std::string> values = splitListValues(c.value1);
            if (values.empty())
                return fail("The list of values of the condition on \"" + c.fieldName + "\" is empty.");
            // IN takes its list's values without their affinity: where a
            // number's mark carries one, the list is its equalities.
            const bool equalities = isNumberCondition(c) && m_dialect.numberMark() != "?";
            // Two values give f IN (?, ?), or in the equality form (f = m OR f = m) with m as the
            // number mark. An empty item is bound as empty text, but in a number condition it
            // makes bind fail.
            std::string marks;
            for (const std::string &value : values) {
                if (!marks.empty())
                    marks += equalities ? " OR " : ", ";
                marks += (equalities ? f + " = " : "") + bind(c, value);
            }
            if (equalities)
                return (c.criteria == FilterCriteriaInList ? "(" : "NOT (") + marks + ")";
            return f + (c.criteria == FilterCriteriaInList ? " IN (" : " NOT IN (") + marks + ")";
        }
        // Comparing with the false literal lets any other value that is not NULL count as true. A
        // NULL field meets neither this test nor the next.
        case FilterCriteriaIsTrue: return f + " <> " + m_dialect.booleanLiteral(false);
        case FilterCriteriaIsFalse: return f + " = " + m_dialect.booleanLiteral(false);
        case FilterCriteriaTypeIs:
        case FilterCriteriaTypeIsNot:
            return fail("Type conditions apply to document fields only (field \"" + c.fieldName + "\").");
        default: return fail("The condition on \"" + c.fieldName + "\" has an unknown criterion.");
        }
    }

    const sql::SqlDialect &m_dialect;
    CivilTime m_now;
    // The table name put before every field, so that a name that is no
    // column fails instead of being read as something else.
    std::string m_qualifier;
    // Instead of the qualifier: each field's column by the field's name.
    const std::map<std::string, std::string> *m_columns = nullptr;
    std::vector<SqlParameter> m_parameters;
    std::string m_error;
};

} // namespace

// Each round takes one value off the front of rest. An empty place between commas counts and a
// trailing comma does not: "1,,2" gives three values, "1," gives one.
std::vector<std::string> splitListValues(std::string_view text)
{
    std::vector<std::string> values;
    std::string rest = trimmedCopy(text);
    while (!rest.empty()) {
        const char first = rest.front();
        if (first == '"' || first == '\'') {
            const std::string closing = std::string(1, first) + ",";
            // A quote ends the value where a comma follows it directly, so a quote inside needs no
            // doubling: 'it's',5 gives it's and 5. The search starts at 1 to pass the opening
            // quote, and at + 2 skips the closing quote and comma.
            const std::size_t at = rest.find(closing, 1);
            if (at != std::string::npos) {
                values.push_back(rest.substr(1, at - 1));
                rest = trimmedCopy(std::string_view(rest).substr(at + 2));
                continue;
            }
            // The last value, quoted: its commas are its own.
            if (rest.size() >= 2 && rest.back() == first) {
                values.push_back(rest.substr(1, rest.size() - 2));
                break;
            }
        }
        const std::size_t comma = rest.find(',');
        if (comma == std::string::npos) {
            std::string last = rest;
            if (last.size() >= 2 && (last.front() == '"' || last.front() == '\'') && last.back() == last.front())
                last = last.substr(1, last.size() - 2);
            values.push_back(last);
            break;
        }
        values.push_back(trimmedCopy(std::string_view(rest).substr(0, comma)));
        rest = trimmedCopy(std::string_view(rest).substr(comma + 1));
    }
    return values;
}

bool comparesWithOneValue(std::int32_t criteria)
{
    switch (criteria) {
    case FilterCriteriaEqual:
    case FilterCriteriaIs:
    case FilterCriteriaNotEqual:
    case FilterCriteriaIsNot:
    case FilterCriteriaLessThan:
    case FilterCriteriaLessThanOrEqual:
    case FilterCriteriaGreaterThan:
    case FilterCriteriaGreaterThanOrEqual: return true;
    default: return false;
    }
}

bool awaitsValue(const FilterCondition &c)
{
    const auto blank = [](const std::string &text) { return korlib::trimmed(text).empty(); };
    // Groups and custom expressions are settled first, since the field name test below would take
    // them for unfinished.
    switch (c.criteria) {
    case FilterCriteriaGroup: return awaitsValue(c.children);
    case FilterCriteriaCustomExpression: return blank(c.value1);
    default: break;
    }
    if (c.fieldName.empty())
        return true;
    // A value of blanks does not count as waiting: a text field compares with it as typed, while
    // for a number bind trims it and reports an error.
    if (comparesWithOneValue(c.criteria))
        return c.value1.empty();
    switch (c.criteria) {
    case FilterCriteriaContains:
    case FilterCriteriaDoesNotContain:
    case FilterCriteriaBeginsWith:
    case FilterCriteriaDoesNotBeginWith:
    case FilterCriteriaEndsWith:
    case FilterCriteriaDoesNotEndWith: return c.value1.empty();
    case FilterCriteriaBetween:
    case FilterCriteriaNotBetween:
    case FilterCriteriaBetweenExclusive:
    case FilterCriteriaFromIncludingTo:
    case FilterCriteriaFromExcludingTo: return c.value1.empty() || c.value2.empty();
    case FilterCriteriaInList:
    case FilterCriteriaNotInList: {
        const std::vector<std::string> values = splitListValues(c.value1);
        // One value that is not empty is enough. all_of is true for no values, so an empty list
        // waits too.
        return std::all_of(values.begin(), values.end(), [](const std::string &value) { return value.empty(); });
    }
    // Tests without a value end here, as do relative dates and unknown criteria, which condition
    // checks and may refuse.
    default: return false;
    }
}

bool awaitsValue(const std::vector<FilterCondition> &list)
{
    return std::any_of(list.begin(), list.end(),
                       [](const FilterCondition &c) { return c.enable && awaitsValue(c); });
}

WhereClause buildWhereClause(const void *filtersHandle, std::uint32_t connType, const CivilTime &now)
{
    const sql::SqlDialect *dialect = sql::dialectFor(connType);
    if (!dialect) {
        WhereClause clause;
        clause.ok = false;
        clause.error = "Filters cannot be turned into SQL for " +
                       drivers::systemName(libkorInterface::TCCConnType(connType)) + " connections.";
        return clause;
    }
    return buildWhereClause(filtersHandle, *dialect, now);
}

namespace {

WhereClause whereClauseOf(const void *filtersHandle, Builder &builder)
{
    WhereClause clause;
    std::vector<Condition> list;
    {
        // The shared lock covers just finding and copying the list; the SQL is built from the copy
        // after this block has released it.
        ObjectStore &store = ObjectStore::instance();
        std::shared_lock locker(store.lock());
        KorObject *filters = store.findLocked(filtersHandle);
        if (!filters || filters->type() != Filters) {
            clause.ok = false;
            clause.error = "The object is no filter list.";
            return clause;
        }
        list = readFilterList(*filters);
    }
    std::string sql = builder.siblings(list);
    // Checked before the SQL is used, since siblings can return half-built text after a failed
    // value. Empty SQL without an error is a success.
    if (!builder.error().empty()) {
        clause.ok = false;
        clause.error = builder.error();
        return clause;
    }
    clause.sql = std::move(sql);
    clause.parameters = builder.takeParameters();
    return clause;
}

} // namespace

WhereClause buildWhereClause(const void *filtersHandle, const sql::SqlDialect &dialect, const CivilTime &now,
                             std::string_view qualifier)
{
    Builder builder(dialect, now, qualifier);
    return whereClauseOf(filtersHandle, builder);
}

WhereClause buildWhereClause(const void *filtersHandle, const sql::SqlDialect &dialect, const CivilTime &now,
                             const std::map<std::string, std::string> &columns)
{
    // The map takes the place of the qualifier, which stays empty. The Builder keeps the map's
    // address, and it ends with this call.
    Builder builder(dialect, now, {}, &columns);
    return whereClauseOf(filtersHandle, builder);
}

} // namespace korlib::filters
