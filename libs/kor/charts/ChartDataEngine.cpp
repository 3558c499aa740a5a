#include "ChartDataEngine.h"

#include "ChartDiagrams.h"
#include "ChartValues.h"

#include "KorInterface.h"
#include "drivers/DriverRegistry.h"
#include "filters/DynamicDates.h"
#include "filters/FilterKinds.h"
#include "filters/FilterSql.h"
#include "forms/ObjectCopy.h"
#include "sqldialect/SqlDialect.h"
#include "text/CivilDates.h"
#include "workspace/SourceDatabase.h"
#include "workspace/SqliteQuery.h"
#include "workspace/WorkspaceService.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>
#include <optional>
#include <set>

namespace korlib::charts {

namespace {

using namespace libkorInterface;
using sql::DatePart;
using sql::DatePeriod;
using sql::SqlDialect;
using workspace::SqlFragment;

bool isBucket(ChartAggregate a) { return a >= ChartAggregate::Year && a <= ChartAggregate::Second; }
bool isExtract(ChartAggregate a) { return a >= ChartAggregate::ExtractYear && a <= ChartAggregate::ExtractSecond; }
bool isGrouping(ChartAggregate a)
{
    return a == ChartAggregate::None || a == ChartAggregate::None2 || isBucket(a) || isExtract(a);
}
bool isMeasureAggregate(ChartAggregate a) { return a >= ChartAggregate::Sum && a <= ChartAggregate::Median; }
bool needsWindow(ChartAggregate a)
{
    return a == ChartAggregate::First || a == ChartAggregate::Last || a == ChartAggregate::Median;
}
// Whether the aggregate gives a number whatever the field holds.
bool isNumericAggregate(ChartAggregate a)
{
    return a == ChartAggregate::Sum || a == ChartAggregate::Average || a == ChartAggregate::Count ||
           a == ChartAggregate::CountDistinct || a == ChartAggregate::Median;
}

// The period a dimension's aggregate groups dates by, if it is one.
std::optional<DatePeriod> bucketPeriod(ChartAggregate aggregate)
{
    switch (aggregate) {
    case ChartAggregate::Year: return DatePeriod::Year;
    case ChartAggregate::Quarter: return DatePeriod::Quarter;
    case ChartAggregate::Month: return DatePeriod::Month;
    case ChartAggregate::Week: return DatePeriod::Week; // the Monday that starts it
    case ChartAggregate::Day: return DatePeriod::Day;
    case ChartAggregate::Hour: return DatePeriod::Hour;
    case ChartAggregate::Minute: return DatePeriod::Minute;
    case ChartAggregate::Second: return DatePeriod::Second;
    default: return std::nullopt;
    }
}

// How the statement names a field of the data source's rows: "v"."name"
// over the rows' own statement, or the field's column when the statement
// reads the data source's tables itself (columns, by full name).
struct FieldNames {
    const SqlDialect &sql;
    const std::map<std::string, std::string> *columns = nullptr;

    std::string operator()(const std::string &field) const
    {
        if (columns) {
            const auto column = columns->find(field);
            if (column != columns->end())
                return column->second;
        }
        return sql.quoteIdentifier("v") + "." + sql.quoteIdentifier(field);
    }
};

std::string sourceValue(const ChartDimension &d, const FieldNames &names)
{
    return d.numberTexts ? names.sql.numberValue(names(d.field)) : names(d.field);
}

// A dimension's value before any range: the field, a period start or a part.
std::string groupValue(const ChartDimension &d, const FieldNames &names)
{
    const SqlDialect &sql = names.sql;
    const std::string v = sourceValue(d, names);
    if (const std::optional<DatePeriod> period = bucketPeriod(d.aggregate))
        return sql.dateBucket(*period, v);
    switch (d.aggregate) {
    case ChartAggregate::ExtractYear: return sql.datePart(DatePart::Year, v);
    case ChartAggregate::ExtractQuarter: return sql.datePart(DatePart::Quarter, v);
    case ChartAggregate::ExtractMonth: return sql.datePart(DatePart::Month, v);
    case ChartAggregate::ExtractWeek: return sql.datePart(DatePart::Week, v);
    case ChartAggregate::ExtractDaysOfTheWeek: return sql.datePart(DatePart::DayOfWeek, v); // 0 is Sunday
    case ChartAggregate::ExtractDay: return sql.datePart(DatePart::Day, v);
    case ChartAggregate::ExtractHour: return sql.datePart(DatePart::Hour, v);
    case ChartAggregate::ExtractMinute: return sql.datePart(DatePart::Minute, v);
    case ChartAggregate::ExtractSecond: return sql.datePart(DatePart::Second, v);
    default: return v;
    }
}

// The key a dimension groups by: its value, or the number of its range.
bool groupKey(const ChartDimension &d, const FieldNames &names, SqlFragment &out, std::string &error)
{
    const SqlDialect &sql = names.sql;
    const std::string value = groupValue(d, names);
    if (!d.range) {
        out.text(value);
        return true;
    }
    const ChartRange &range = *d.range;
    const std::string x = d.dateField && !isExtract(d.aggregate) ? sql.dateNumber(value) : sql.realValue(value);
    if (!range.custom) {
        if (!(range.binWidth > 0) || !std::isfinite(range.binWidth)) {
            error = "Bin size should be larger than 0";
            return false;
        }
        // floor(x / w); the width is bound wherever the dialect's floor
        // repeats its argument.
        SqlFragment quotient;
        quotient.text(x + " / ").value(range.binWidth);
        out.append(SqlFragment::composed(sql.floorOf(std::string(SqlFragment::Slot)), {quotient}));
        return true;
    }
    std::vector<double> stops = range.stops;
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    if (stops.size() < 2 || stops.size() != range.stops.size()) {
        error = "Custom range should have at least 2 unique values";
        return false;
    }
    out.text("(CASE WHEN " + x + " IS NULL THEN NULL");
    for (std::size_t i = 0; i < stops.size(); ++i)
        out.text(" WHEN " + x + " < ").value(stops[i]).text(" THEN " + std::to_string(i));
    out.text(" ELSE " + std::to_string(stops.size()) + " END)");
    return true;
}

std::string list(const SqlDialect &sql, const std::vector<std::string> &names)
{
    std::string out;
    for (const std::string &name : names)
        out += (out.empty() ? "" : ", ") + sql.quoteIdentifier(name);
    return out;
}

// The names ascending, NULL first.
std::string orderList(const SqlDialect &sql, const std::vector<std::string> &names)
{
    std::string out;
    for (const std::string &name : names)
        out += (out.empty() ? "" : ", ") + sql.orderTerm(sql.quoteIdentifier(name), true);
    return out;
}

std::string over(const SqlDialect &sql, const std::vector<std::string> &partition, const std::string &order)
{
    std::string out = "OVER (";
    if (!partition.empty())
        out += "PARTITION BY " + list(sql, partition);
    if (!order.empty())
        out += std::string(partition.empty() ? "" : " ") + "ORDER BY " + order;
    return out + ")";
}

// ---- Filter lists with names and parameters resolved

struct ResultColumnFacts {
    std::string alias;
    bool numeric = false;
    // What a display filter compares, where that is not the column itself:
    // a range's key is its number, so the filter reads the smallest value
    // of the range instead.
    std::string filterAlias = {};
    bool filterNumeric = false;
};

struct Rewrite {
    const std::vector<ChartParameter> *parameters = nullptr;
    // Display filters: the result's columns by name.
    const std::map<std::string, ResultColumnFacts> *columns = nullptr;
    std::string error;
};

const std::string *parameterValue(const Rewrite &rw, std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    for (const ChartParameter &p : *rw.parameters) {
        if (!p.identifier.empty() && p.identifier == text)
            return &p.value;
    }
    return nullptr;
}

void rewriteCondition(forms::ObjectCopy &copy, Rewrite &rw)
{
    for (forms::ObjectCopy::Property &property : copy.properties) {
        for (forms::ObjectCopy &child : property.objects)
            rewriteCondition(child, rw);
    }
    if (copy.type != Filter)
        return;
    std::int32_t criteria = FilterCriteriaEqual;
    for (const forms::ObjectCopy::Property &property : copy.properties) {
        if (property.number == FilterPropertyCriteria && std::holds_alternative<std::int32_t>(property.value))
            criteria = std::get<std::int32_t>(property.value);
    }
    const bool listValue = criteria == FilterCriteriaInList || criteria == FilterCriteriaNotInList;
    bool numeric = false;
    for (forms::ObjectCopy::Property &property : copy.properties) {
        auto *text = std::get_if<StoredText>(&property.value);
        if (!text)
            continue;
        if ((property.number == FilterPropertyValue1 || property.number == FilterPropertyValue2) &&
            !rw.parameters->empty()) {
            if (const std::string *value = parameterValue(rw, text->bytes)) {
                text->bytes = *value;
            } else if (listValue && property.number == FilterPropertyValue1) {
                std::vector<std::string> items = filters::splitListValues(text->bytes);
                bool replaced = false;
                for (std::string &item : items) {
                    if (const std::string *value = parameterValue(rw, item)) {
                        item = *value;
                        replaced = true;
                    }
                }
                if (replaced) {
                    std::string joined;
                    for (const std::string &item : items)
                        joined += (joined.empty() ? "\"" : ",\"") + item + "\"";
                    text->bytes = joined;
                }
            }
        } else if (property.number == FilterPropertyFieldName && rw.columns && criteria != FilterCriteriaGroup &&
                   criteria != FilterCriteriaCustomExpression) {
            const auto found = rw.columns->find(text->bytes);
            if (found == rw.columns->end()) {
                if (rw.error.empty())
                    rw.error = "The display filter names \"" + text->bytes + "\", which is not a field of the chart.";
                continue;
            }
            const ResultColumnFacts &column = found->second;
            text->bytes = column.filterAlias.empty() ? column.alias : column.filterAlias;
            numeric = column.filterAlias.empty() ? column.numeric : column.filterNumeric;
        }
    }
    if (numeric) {
        // Aggregates are numbers: the values typed against them are too.
        for (forms::ObjectCopy::Property &property : copy.properties) {
            if (property.number == FilterPropertyFieldType)
                property.value = std::int32_t(DatasetFieldTypeDouble);
        }
    }
}

// The condition of a filter list, its fields qualified by qualifier or,
// when tableColumns are given, named by their tables' columns
// (filters::buildWhereClause).
filters::WhereClause conditionOf(const void *filterList, Rewrite &rw, const SqlDialect &sql,
                                 const filters::CivilTime &now, std::string_view qualifier = {},
                                 const std::map<std::string, std::string> *tableColumns = nullptr)
{
    const auto build = [&](const void *list) {
        return tableColumns ? filters::buildWhereClause(list, sql, now, *tableColumns)
                            : filters::buildWhereClause(list, sql, now, qualifier);
    };
    if (!filterList)
        return {};
    if (rw.parameters->empty() && !rw.columns)
        return build(filterList);
    filters::WhereClause clause;
    std::optional<forms::ObjectCopy> copy = forms::copyOf(filterList);
    if (!copy || copy->type != Filters) {
        clause.ok = false;
        clause.error = "The object is no filter list.";
        return clause;
    }
    rewriteCondition(*copy, rw);
    if (!rw.error.empty()) {
        clause.ok = false;
        clause.error = rw.error;
        return clause;
    }
    filters::ensureKinds();
    const std::shared_ptr<KorObject> resolved = forms::make(*copy, nullptr);
    return build(resolved.get());
}

bool appendWhere(SqlFragment &out, const filters::WhereClause &where, std::string &error)
{
    if (!where.ok) {
        error = where.error;
        return false;
    }
    if (!where.sql.empty()) {
        out.text(" WHERE ").text(where.sql);
        out.parameters.insert(out.parameters.end(), where.parameters.begin(), where.parameters.end());
    }
    return true;
}

// ---- Julian days

constexpr double UnixEpochJulianDay = 2440587.5;

double julianDay(std::int64_t y, unsigned m, unsigned d, double seconds)
{
    return double(daysFromCivil(y, int(m), int(d))) + UnixEpochJulianDay + seconds / 86400.0;
}

// The shortest invariant text that reads back as value.
std::string shortestNumberText(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    char buffer[64];
    const auto [end, failed] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return failed == std::errc() ? std::string(buffer, end) : std::string();
}

// A number column's text cell (an exact decimal, as PostgreSQL's numeric
// and MariaDB's decimal arrive) is a number all the same, as SQLite's real
// is; a text that does not read as one stays text.
ChartValue valueOf(const resultset::CellView &cell, bool numberColumn)
{
    switch (cell.kind) {
    case resultset::CellKind::Integer: return cell.integer;
    case resultset::CellKind::Float: return cell.real;
    case resultset::CellKind::Text:
        if (numberColumn) {
            const std::string_view text = cell.bytes;
            double number = 0;
            const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (failed == std::errc() && end == text.data() + text.size() && !text.empty() && std::isfinite(number))
                return number;
        }
        return std::string(cell.bytes);
    case resultset::CellKind::Blob: return std::string(cell.bytes);
    default: return std::monostate{};
    }
}

} // namespace

// ---- Range stops ---------------------------------------------------------------------------------

std::optional<double> rangeStopFromIsoText(std::string_view text)
{
    // A whole date is needed: a time alone, a year or a month is no stop.
    const std::optional<DateTime> value = parseIso(text);
    const std::size_t begin = text.find_first_not_of(" \t");
    if (!value || begin == std::string_view::npos || text.size() - begin < 10 || text[begin + 4] != '-')
        return std::nullopt;
    const double seconds =
        value->hour * 3600.0 + value->minute * 60.0 + value->second + value->millisecond / 1000.0;
    return julianDay(value->year, unsigned(value->month), unsigned(value->day), seconds);
}

std::optional<double> rangeStopFromTimeRecord(ChartAggregate aggregate, int year, int part)
{
    switch (aggregate) {
    case ChartAggregate::Year: return julianDay(year, 1, 1, 0);
    case ChartAggregate::Quarter:
        if (part < 1 || part > 4)
            return std::nullopt;
        return julianDay(year, unsigned((part - 1) * 3 + 1), 1, 0);
    case ChartAggregate::Month:
        if (part < 1 || part > 12)
            return std::nullopt;
        return julianDay(year, unsigned(part), 1, 0);
    default: return std::nullopt;
    }
}

std::string rangeStopText(double stop, bool dateField)
{
    if (!dateField)
        return shortestNumberText(stop);
    const double sinceEpoch = stop - UnixEpochJulianDay;
    std::int64_t days = std::int64_t(std::floor(sinceEpoch));
    std::int64_t seconds = std::llround((sinceEpoch - double(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const CivilDate date = civilFromDays(days);
    char buffer[48];
    if (seconds == 0)
        std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d", static_cast<long long>(date.year), date.month,
                      date.day);
    else
        std::snprintf(buffer, sizeof buffer, "%04lld-%02d-%02d %02d:%02d:%02d", static_cast<long long>(date.year),
                      date.month, date.day, int(seconds / 3600), int(seconds / 60 % 60), int(seconds % 60));
    return buffer;
}

std::string rangeLabel(const ChartRange &range, bool dateField, std::int64_t bin)
{
    if (!range.custom) {
        return "[" + rangeStopText(double(bin) * range.binWidth, dateField) + ", " +
               rangeStopText(double(bin + 1) * range.binWidth, dateField) + ")";
    }
    std::vector<double> stops = range.stops;
    std::sort(stops.begin(), stops.end());
    if (stops.empty())
        return {};
    if (bin <= 0)
        return "<" + rangeStopText(stops.front(), dateField);
    if (std::size_t(bin) >= stops.size())
        return ">=" + rangeStopText(stops.back(), dateField);
    return "[" + rangeStopText(stops[std::size_t(bin) - 1], dateField) + ", " +
           rangeStopText(stops[std::size_t(bin)], dateField) + ")";
}

// ---- The statement -----------------------------------------------------------------------------------

namespace {

// The grouping keys of the chart as a select list, each under its alias.
bool appendGroupKeys(SqlFragment &out, const std::vector<const ChartDimension *> &keys,
                     const std::vector<std::string> &aliases, const FieldNames &names, std::string &error)
{
    for (std::size_t i = 0; i < keys.size(); ++i) {
        out.text(i ? ", " : "");
        if (!groupKey(*keys[i], names, out, error))
            return false;
        out.text(" AS ").text(names.sql.quoteIdentifier(aliases[i]));
    }
    return true;
}

// The result column a sort by the chart's own values names; nil, with the
// message, when the chart has no such field.
const ResultColumnFacts *sortedColumn(const ChartSort &sort, const std::map<std::string, ResultColumnFacts> &columns,
                                      std::string &error)
{
    const auto found = columns.find(sort.name);
    if (found == columns.end()) {
        error = "The chart is sorted by \"" + sort.name + "\", which is not a field of the chart.";
        return nullptr;
    }
    return &found->second;
}

// The order term of a column as the result shows it: a key by its alias, a
// measure by the column of its shown value.
std::string shownOrderTerm(const ResultColumnFacts &column, bool ascending, const SqlDialect &sql)
{
    const std::string &alias = column.alias;
    return sql.orderTerm(sql.quoteIdentifier(alias.front() == 'm' ? "p" + alias.substr(1) : alias), ascending);
}

// ORDER BY the terms, then every key ascending; a key whose dimension has
// a custom sort order goes by the place of its value in that order first
// (the values bound, never part of the text), and, over the source rows
// (sourceNames given), one with a reference field by that field's smallest
// value.
void appendOrderBy(SqlFragment &out, std::vector<std::string> order, const std::vector<std::string> &keys,
                   const std::vector<const ChartDimension *> &dimensions, const SqlDialect &sql,
                   const FieldNames *sourceNames = nullptr)
{
    for (std::size_t i = 0; i < order.size(); ++i)
        out.text(i ? ", " : " ORDER BY ").text(order[i]);
    bool first = order.empty();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string key = sql.quoteIdentifier(keys[k]);
        out.text(first ? " ORDER BY " : ", ");
        first = false;
        if (k < dimensions.size() && !dimensions[k]->valueOrder.empty()) {
            const std::vector<std::string> &values = dimensions[k]->valueOrder;
            out.text("CASE " + key);
            for (std::size_t v = 0; v < values.size(); ++v)
                out.text(" WHEN ").value(values[v]).text(" THEN " + std::to_string(v));
            out.text(" ELSE " + std::to_string(values.size()) + " END, ");
        } else if (sourceNames && k < dimensions.size() && !dimensions[k]->orderByField.empty()) {
            out.text(sql.orderTerm("MIN(" + (*sourceNames)(dimensions[k]->orderByField) + ")", true) + ", ");
        }
        out.text(sql.orderTerm(key, true));
    }
}

// What a measure aggregates of its field's value x: a number field's values
// as numbers, for a system that may keep a number as its text (SQLite keeps
// decimals wider than a double so), whose least and greatest would else be
// a text's.
std::string measureInput(const ChartMeasure &m, const SqlDialect &sql, const std::string &x)
{
    const bool numeric = m.aggregate == ChartAggregate::Sum || m.aggregate == ChartAggregate::Average ||
                         m.aggregate == ChartAggregate::Min || m.aggregate == ChartAggregate::Max ||
                         m.aggregate == ChartAggregate::Median;
    return m.numberField && numeric ? sql.numberValue(x) : x;
}

// The aggregate of the values x that needs no other row of its group; empty
// for Median, First and Last.
std::string plainAggregate(ChartAggregate aggregate, const std::string &x)
{
    switch (aggregate) {
    case ChartAggregate::Sum: return "SUM(" + x + ")";
    case ChartAggregate::Average: return "AVG(" + x + ")";
    case ChartAggregate::Count: return "COUNT(" + x + ")";
    case ChartAggregate::CountDistinct: return "COUNT(DISTINCT " + x + ")";
    case ChartAggregate::Min: return "MIN(" + x + ")";
    case ChartAggregate::Max: return "MAX(" + x + ")";
    default: return {};
    }
}

// Whether one SELECT over the source gives the chart: no measure looks at
// the other rows of its group, no value is a difference or a running total,
// nothing filters the groups and no sort needs a total over groups.
bool canBeFlat(const ChartQuerySpec &spec, bool windows, const filters::WhereClause &displayWhere)
{
    if (windows || !displayWhere.sql.empty())
        return false;
    for (const ChartMeasure &m : spec.measures) {
        if (m.valueOperation != ChartValueOperation::None)
            return false;
    }
    if (spec.chartType == ChartTypeTreemap)
        return true;
    return std::all_of(spec.sorts.begin(), spec.sorts.end(), [](const ChartSort &sort) {
        return sort.category == ChartSortCategory::Unknown || sort.category == ChartSortCategory::Default;
    });
}

// What the one SELECT reads: what follows its FROM, how it names the
// fields there, and the condition on the rows (empty when none).
struct FlatSource {
    SqlFragment from;
    FieldNames names;
    SqlFragment where;
};

// The rows' own statement as "v", under the chart's data filter.
FlatSource wrappedRows(const workspace::BuiltQuery &rows, const filters::WhereClause &dataWhere,
                       const SqlDialect &sql)
{
    FlatSource source{{}, FieldNames{sql}, {}};
    source.from.text("(").append(rows.statement).text(") AS ").text(sql.quoteIdentifier("v"));
    source.where.text(dataWhere.sql);
    source.where.parameters.assign(dataWhere.parameters.begin(), dataWhere.parameters.end());
    return source;
}

// The data source's tables read directly, under its own filter and the
// chart's data filter, when the data source allows it and every field the
// chart names is a column of them; nullopt otherwise.
std::optional<FlatSource> tablesRead(const ChartQuerySpec &spec, const std::vector<const ChartDimension *> &keys,
                                     const workspace::DirectRows &tables, const void *dataFilters, Rewrite rewrite,
                                     const SqlDialect &sql, const filters::CivilTime &now)
{
    const auto known = [&tables](const std::string &field) { return tables.columns.count(field) > 0; };
    for (const ChartDimension *d : keys) {
        if (!known(d->field) || (!d->orderByField.empty() && !known(d->orderByField)))
            return std::nullopt;
    }
    for (const ChartMeasure &m : spec.measures) {
        if (!known(m.field))
            return std::nullopt;
    }
    // A column named as one of the result's own columns could be taken for
    // it where an ORDER BY term is an expression; over "v" no column is.
    std::set<std::string> aliases;
    for (std::size_t i = 0; i < keys.size(); ++i)
        aliases.insert("." + sql.quoteIdentifier("k" + std::to_string(i)));
    for (std::size_t j = 0; j < spec.measures.size(); ++j)
        aliases.insert("." + sql.quoteIdentifier("p" + std::to_string(j)));
    for (const auto &[name, column] : tables.columns) {
        const std::size_t dot = column.rfind('.');
        if (dot != std::string::npos && aliases.count(column.substr(dot)))
            return std::nullopt;
    }
    const filters::WhereClause dataWhere = conditionOf(dataFilters, rewrite, sql, now, {}, &tables.columns);
    if (!dataWhere.ok)
        return std::nullopt;
    FlatSource source{tables.from, FieldNames{sql, &tables.columns}, {}};
    const bool both = !tables.where.sql.empty() && !dataWhere.sql.empty();
    source.where.text(both ? "(" : "").append(tables.where).text(both ? ") AND (" : "").text(dataWhere.sql);
    source.where.parameters.insert(source.where.parameters.end(), dataWhere.parameters.begin(),
                                   dataWhere.parameters.end());
    source.where.text(both ? ")" : "");
    return source;
}

// The chart as one SELECT over the source: the groups' keys and aggregates,
// the conditions on the rows as its WHERE. Grouped by position, since a
// key's alias may also be the name of a source column, which GROUP BY would
// take instead.
void buildFlatStatement(const ChartQuerySpec &spec, const std::vector<const ChartDimension *> &keys,
                        const std::vector<std::string> &allKeys,
                        const std::map<std::string, ResultColumnFacts> &columns, const FlatSource &source,
                        ChartStatement &result)
{
    const SqlDialect &sql = source.names.sql;
    const auto quoteName = [&sql](std::string_view name) { return sql.quoteIdentifier(name); };
    std::string &error = result.error;
    SqlFragment &out = result.statement;
    out.text("SELECT ");
    if (!appendGroupKeys(out, keys, allKeys, source.names, error))
        return;
    bool first = keys.empty();
    for (std::size_t j = 0; j < spec.measures.size(); ++j) {
        const std::string x = measureInput(spec.measures[j], sql, source.names(spec.measures[j].field));
        std::string aggregate = plainAggregate(spec.measures[j].aggregate, x);
        if (aggregate.empty())
            aggregate = sql.medianAggregate(x); // only a dialect's own median comes here
        out.text(first ? "" : ", ").text(aggregate).text(" AS ").text(quoteName("p" + std::to_string(j)));
        first = false;
    }
    if (first)
        out.text("1");
    out.text(" FROM ").append(source.from);
    if (!source.where.sql.empty())
        out.text(" WHERE ").append(source.where);
    if (!allKeys.empty()) {
        for (std::size_t i = 0; i < allKeys.size(); ++i) {
            // A period start groups by the dialect's cheaper form where it
            // has one; the rest by position.
            std::string term;
            if (i < keys.size() && !keys[i]->range)
                if (const std::optional<DatePeriod> period = bucketPeriod(keys[i]->aggregate))
                    term = sql.dateBucketGroup(*period, sourceValue(*keys[i], source.names));
            out.text(i ? ", " : " GROUP BY ");
            if (!term.empty() || sql.groupsByPosition() || i >= keys.size()) {
                out.text(term.empty() ? std::to_string(i + 1) : term);
                continue;
            }
            // A system that takes a number there as a constant is given
            // the key's expression again, with its own bound values.
            SqlFragment key;
            if (!groupKey(*keys[i], source.names, key, error))
                return;
            out.append(std::move(key));
        }
    } else {
        out.text(" HAVING COUNT(*) > 0"); // an empty source gives no row, as with groups
    }

    std::vector<std::string> order;
    if (spec.chartType != ChartTypeTreemap) {
        for (const ChartSort &sort : spec.sorts) {
            if (sort.category != ChartSortCategory::Default)
                continue;
            const ResultColumnFacts *column = sortedColumn(sort, columns, error);
            if (!column)
                return;
            order.push_back(shownOrderTerm(*column, sort.ascending, sql));
        }
    }
    appendOrderBy(out, std::move(order), allKeys, keys, sql, &source.names);
    result.ok = true;
}

// What the levels of a chart's statement share: the chart, the columns of
// the result by name, and the aliases of its keys.
struct ChartLevels {
    ChartLevels(const ChartQuerySpec &spec, const SqlDialect &sql) : spec(spec), sql(sql) {}

    std::string quote(std::string_view name) const { return sql.quoteIdentifier(name); }
    std::string over(const std::vector<std::string> &partition, const std::string &order) const
    {
        return charts::over(sql, partition, order);
    }

    const ChartQuerySpec &spec;
    const SqlDialect &sql;
    // The dimensions, then the series.
    std::vector<const ChartDimension *> keys;
    std::map<std::string, ResultColumnFacts> columns;
    std::vector<std::string> dimensionKeys, seriesKeys, allKeys;
    // Whether a measure needs the other rows of its group (Median, First,
    // Last), and whether one needs the rows' order (First, Last).
    bool windows = false;
    bool ordered = false;
};

// The column that carries the smallest value of a ranged key's range, from
// the source rows up to the display filter.
std::string rangeLeastAlias(std::size_t key) { return "b" + std::to_string(key); }

// Every column of the result, by its name.
bool collectChartColumns(ChartLevels &levels, std::string &error)
{
    const ChartQuerySpec &spec = levels.spec;
    for (const ChartDimension &d : spec.dimensions)
        levels.keys.push_back(&d);
    for (const ChartDimension &d : spec.series)
        levels.keys.push_back(&d);
    const auto addColumn = [&](const std::string &name, const std::string &alias, bool numeric) {
        if (name.empty()) {
            error = "A field of the chart has no name.";
            return false;
        }
        if (!levels.columns.emplace(name, ResultColumnFacts{alias, numeric}).second) {
            error = "Two fields of the chart are named \"" + name + "\".";
            return false;
        }
        return true;
    };
    for (std::size_t i = 0; i < levels.keys.size(); ++i) {
        const ChartDimension &d = *levels.keys[i];
        if (d.field.empty()) {
            error = "\"" + d.name + "\" names no field.";
            return false;
        }
        if (!isGrouping(d.aggregate)) {
            error = "\"" + d.name + "\" groups the chart and cannot be aggregated.";
            return false;
        }
        const std::string alias = "k" + std::to_string(i);
        if (!addColumn(d.name, alias, isExtract(d.aggregate) && !d.range))
            return false;
        if (d.range) {
            ResultColumnFacts &column = levels.columns[d.name];
            column.filterAlias = rangeLeastAlias(i);
            column.filterNumeric = isExtract(d.aggregate);
        }
        (i < spec.dimensions.size() ? levels.dimensionKeys : levels.seriesKeys).push_back(alias);
        levels.allKeys.push_back(alias);
    }
    for (std::size_t j = 0; j < spec.measures.size(); ++j) {
        const ChartMeasure &m = spec.measures[j];
        if (m.field.empty()) {
            error = "\"" + m.name + "\" names no field.";
            return false;
        }
        if (!isMeasureAggregate(m.aggregate)) {
            error = "\"" + m.name + "\" needs an aggregate.";
            return false;
        }
        if (!addColumn(m.name, "m" + std::to_string(j), isNumericAggregate(m.aggregate)))
            return false;
        levels.windows = levels.windows || (needsWindow(m.aggregate) && !(m.aggregate == ChartAggregate::Median &&
                                                                           levels.sql.hasMedianAggregate()));
        levels.ordered =
            levels.ordered || m.aggregate == ChartAggregate::First || m.aggregate == ChartAggregate::Last;
    }
    return true;
}

// Level 0: one row per source row, with its keys and measure inputs.
bool chartSourceRows(const ChartLevels &levels, const workspace::BuiltQuery &rows,
                     const filters::WhereClause &dataWhere, SqlFragment &level0, std::string &error)
{
    const ChartQuerySpec &spec = levels.spec;
    level0.text("SELECT ");
    if (!appendGroupKeys(level0, levels.keys, levels.allKeys, FieldNames{levels.sql}, error))
        return false;
    for (std::size_t i = 0; i < levels.keys.size(); ++i) {
        if (levels.keys[i]->range)
            level0.text(", " + groupValue(*levels.keys[i], FieldNames{levels.sql}) + " AS " +
                        levels.quote(rangeLeastAlias(i)));
    }
    bool first = levels.keys.empty();
    for (std::size_t j = 0; j < spec.measures.size(); ++j) {
        level0.text(first ? "" : ", ")
            .text(measureInput(spec.measures[j], levels.sql,
                               levels.quote("v") + "." + levels.quote(spec.measures[j].field)))
            .text(" AS ")
            .text(levels.quote("x" + std::to_string(j)));
        first = false;
    }
    if (levels.ordered)
        level0.text(", ROW_NUMBER() OVER () AS ").text(levels.quote("o"));
    if (first)
        level0.text("1");
    level0.text(" FROM (").append(rows.statement).text(") AS ").text(levels.quote("v"));
    return appendWhere(level0, dataWhere, error);
}

// Level 1: what Median, First and Last need of the other rows of a group.
SqlFragment chartGroupWindows(const ChartLevels &levels, SqlFragment level0)
{
    if (!levels.windows)
        return level0;
    const ChartQuerySpec &spec = levels.spec;
    const SqlDialect &sql = levels.sql;
    const std::vector<std::string> &allKeys = levels.allKeys;
    SqlFragment grouped;
    grouped.text("SELECT " + levels.quote("r") + ".*");
    for (std::size_t j = 0; j < spec.measures.size(); ++j) {
        const std::string x = levels.quote("x" + std::to_string(j));
        const std::string n = std::to_string(j);
        switch (spec.measures[j].aggregate) {
        case ChartAggregate::Median:
            if (sql.hasMedianAggregate())
                break;
            grouped.text(", ROW_NUMBER() " + levels.over(allKeys, sql.orderNullsLast(x)) + " AS " +
                         levels.quote("r" + n));
            grouped.text(", COUNT(" + x + ") " + levels.over(allKeys, "") + " AS " + levels.quote("n" + n));
            break;
        case ChartAggregate::First:
        case ChartAggregate::Last: {
            const bool last = spec.measures[j].aggregate == ChartAggregate::Last;
            std::string window = levels.over(allKeys, x + " IS NULL, " + levels.quote("o") + (last ? " DESC" : ""));
            window.insert(window.size() - 1, " ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING");
            grouped.text(", FIRST_VALUE(" + x + ") " + window + " AS " + levels.quote("f" + n));
            break;
        }
        default: break;
        }
    }
    grouped.text(" FROM (").append(level0).text(") AS ").text(levels.quote("r"));
    return grouped;
}

// Level 2: one row per group.
SqlFragment chartGroups(const ChartLevels &levels, const SqlFragment &grouped)
{
    const ChartQuerySpec &spec = levels.spec;
    const SqlDialect &sql = levels.sql;
    SqlFragment level2;
    level2.text("SELECT ");
    bool first = true;
    for (const std::string &key : levels.allKeys) {
        level2.text(first ? "" : ", ").text(levels.quote(key));
        first = false;
    }
    for (std::size_t i = 0; i < levels.keys.size(); ++i) {
        if (levels.keys[i]->range) {
            const std::string least = levels.quote(rangeLeastAlias(i));
            level2.text(", MIN(" + least + ") AS " + least);
        }
    }
    for (std::size_t j = 0; j < spec.measures.size(); ++j) {
        const std::string n = std::to_string(j);
        const std::string x = levels.quote("x" + n);
        std::string aggregate = plainAggregate(spec.measures[j].aggregate, x);
        if (!aggregate.empty()) {
        } else if (spec.measures[j].aggregate != ChartAggregate::Median) {
            aggregate = "MIN(" + levels.quote("f" + n) + ")"; // First, Last: one value per group
        } else if (sql.hasMedianAggregate()) {
            aggregate = sql.medianAggregate(x);
        } else {
            // The middle row, or the mean of the two middle rows.
            const std::string r = levels.quote("r" + n), c = levels.quote("n" + n);
            aggregate = "AVG(CASE WHEN " + x + " IS NOT NULL AND " + r + " IN (" +
                        sql.integerDivision("(" + c + " + 1)", "2") + ", " +
                        sql.integerDivision("(" + c + " + 2)", "2") + ") THEN " + x + " END)";
        }
        level2.text(first ? "" : ", ").text(aggregate).text(" AS ").text(levels.quote("m" + n));
        first = false;
    }
    if (first)
        level2.text("COUNT(*) AS ").text(levels.quote("c"));
    level2.text(" FROM (").append(grouped).text(") AS ").text(levels.quote("g"));
    if (!levels.allKeys.empty())
        level2.text(" GROUP BY ").text(charts::list(sql, levels.allKeys));
    else
        level2.text(" HAVING COUNT(*) > 0"); // an empty source gives no row, as with groups
    return level2;
}

// Level 3: the display filter on the groups, and the differences.
bool chartShownGroups(const ChartLevels &levels, const SqlFragment &level2, const std::string &axisOrder,
                      const filters::WhereClause &displayWhere, SqlFragment &level3, std::string &error)
{
    const ChartQuerySpec &spec = levels.spec;
    level3.text("SELECT " + levels.quote("h") + ".*");
    for (std::size_t j = 0; j < spec.measures.size(); ++j) {
        const ChartValueOperation op = spec.measures[j].valueOperation;
        const std::string m = levels.quote("m" + std::to_string(j));
        if (op == ChartValueOperation::Subtract || op == ChartValueOperation::SubtractAndCumulative)
            level3.text(", " + m + " - LAG(" + m + ") " + levels.over(levels.seriesKeys, axisOrder) + " AS " +
                        levels.quote("d" + std::to_string(j)));
    }
    level3.text(" FROM (").append(level2).text(") AS ").text(levels.quote("h"));
    return appendWhere(level3, displayWhere, error);
}

// The sorts of the chart as terms of the last level's order, with the
// totals they sort by as its columns; false after telling why.
bool appendChartSorts(const ChartLevels &levels, SqlFragment &out, std::vector<std::string> &order,
                      std::string &error)
{
    const ChartQuerySpec &spec = levels.spec;
    const SqlDialect &sql = levels.sql;
    const std::vector<std::string> &dimensionKeys = levels.dimensionKeys, &seriesKeys = levels.seriesKeys;
    for (std::size_t s = 0; s < spec.sorts.size(); ++s) {
        const ChartSort &sort = spec.sorts[s];
        if (sort.category == ChartSortCategory::Unknown)
            continue;
        const auto found = levels.columns.find(sort.name);
        if (sort.category == ChartSortCategory::Default || sort.category == ChartSortCategory::GroupValue) {
            const ResultColumnFacts *column = sortedColumn(sort, levels.columns, error);
            if (!column)
                return false;
            if (sort.category == ChartSortCategory::Default) {
                order.push_back(shownOrderTerm(*column, sort.ascending, sql));
                continue;
            }
            const std::string &alias = column->alias;
            // A group's total: the first measure over the group's rows,
            // at the level of the named dimension.
            const std::vector<std::string> &level =
                std::count(dimensionKeys.begin(), dimensionKeys.end(), alias) ? dimensionKeys : seriesKeys;
            const auto at = std::find(level.begin(), level.end(), alias);
            if (at == level.end() || spec.measures.empty()) {
                error = "\"" + sort.name + "\" cannot be sorted by its group value.";
                return false;
            }
            const std::vector<std::string> partition(level.begin(), at + 1);
            const std::string key = levels.quote("s" + std::to_string(s));
            out.text(", SUM(" + levels.quote("m0") + ") " + levels.over(partition, "") + " AS " + key);
            order.push_back(sql.orderTerm(key, sort.ascending));
            continue;
        }
        // Grand totals of a measure: over the series for a row, over the
        // rows for a series.
        std::string measure = "m0";
        if (!sort.name.empty()) {
            if (found == levels.columns.end() || found->second.alias.front() != 'm') {
                error = "The chart is sorted by the total of \"" + sort.name + "\", which is not a value of the chart.";
                return false;
            }
            measure = found->second.alias;
        } else if (spec.measures.empty()) {
            error = "The chart has no value to total.";
            return false;
        }
        const std::string key = levels.quote("s" + std::to_string(s));
        out.text(", SUM(" + levels.quote(measure) + ") " +
                 levels.over(sort.category == ChartSortCategory::RowGrandTotal ? dimensionKeys : seriesKeys, "") +
                 " AS " + key);
        order.push_back(sql.orderTerm(key, sort.ascending));
    }
    return true;
}

// Level 4: the values shown, the running totals, and the order.
bool chartShownValues(const ChartLevels &levels, const SqlFragment &level3, const std::string &axisOrder,
                      SqlFragment &out, std::string &error)
{
    const ChartQuerySpec &spec = levels.spec;
    out.text("SELECT ");
    bool first = true;
    for (const std::string &key : levels.allKeys) {
        out.text(first ? "" : ", ").text(levels.quote(key));
        first = false;
    }
    std::string running = levels.over(levels.seriesKeys, axisOrder);
    running.insert(running.size() - 1, running.size() > 7 ? " ROWS UNBOUNDED PRECEDING" : "ROWS UNBOUNDED PRECEDING");
    for (std::size_t j = 0; j < spec.measures.size(); ++j) {
        const std::string n = std::to_string(j);
        const std::string m = levels.quote("m" + n), d = levels.quote("d" + n);
        out.text(first ? "" : ", ");
        first = false;
        switch (spec.measures[j].valueOperation) {
        case ChartValueOperation::Subtract: out.text(d); break;
        case ChartValueOperation::Cumulative: out.text("SUM(" + m + ") " + running); break;
        case ChartValueOperation::SubtractAndCumulative: out.text("SUM(" + d + ") " + running); break;
        default: out.text(m); break;
        }
        out.text(" AS ").text(levels.quote("p" + n));
    }
    if (first)
        out.text("1");

    std::vector<std::string> order;
    if (spec.chartType != ChartTypeTreemap && !appendChartSorts(levels, out, order, error))
        return false;
    out.text(" FROM (").append(level3).text(") AS ").text(levels.quote("w"));
    appendOrderBy(out, std::move(order), levels.allKeys, levels.keys, levels.sql);
    return true;
}

} // namespace

ChartStatement buildChartStatement(const ChartQuerySpec &spec, const workspace::DataSourceModel &model,
                                   const sql::SqlDialect &sql)
{
    ChartStatement result;
    std::string &error = result.error;
    ChartLevels levels(spec, sql);
    if (!collectChartColumns(levels, error))
        return result;

    // The data source's rows; their order matters only to First and Last.
    workspace::DataSourceModel rowsModel = model;
    if (!levels.ordered)
        rowsModel.sorts = nullptr;
    const workspace::BuiltQuery rows = workspace::buildQuery(rowsModel, std::nullopt, sql);
    if (!rows.ok) {
        error = rows.error;
        return result;
    }
    const filters::CivilTime now = filters::localNow();
    Rewrite dataRewrite{&spec.parameters, nullptr, {}};
    // Qualified: a field that is not in the rows fails instead of reading
    // as a text, which SQLite makes of a quoted name that is no column.
    const filters::WhereClause dataWhere = conditionOf(spec.dataFilters, dataRewrite, sql, now, "v");
    Rewrite displayRewrite{&spec.parameters, &levels.columns, {}};
    const filters::WhereClause displayWhere = conditionOf(spec.displayFilters, displayRewrite, sql, now);
    if (!displayWhere.ok) {
        error = displayWhere.error;
        return result;
    }
    if (canBeFlat(spec, levels.windows, displayWhere)) {
        if (!dataWhere.ok) {
            error = dataWhere.error;
            return result;
        }
        // Straight over the tables where nothing stands between them and
        // the chart; over the rows' statement otherwise.
        const std::optional<workspace::DirectRows> tables = workspace::directRows(model, sql);
        const std::optional<FlatSource> direct =
            tables ? tablesRead(spec, levels.keys, *tables, spec.dataFilters, dataRewrite, sql, now) : std::nullopt;
        buildFlatStatement(spec, levels.keys, levels.allKeys, levels.columns,
                           direct ? *direct : wrappedRows(rows, dataWhere, sql), result);
        return result;
    }

    SqlFragment level0;
    if (!chartSourceRows(levels, rows, dataWhere, level0, error))
        return result;
    const SqlFragment level2 = chartGroups(levels, chartGroupWindows(levels, std::move(level0)));
    const std::string axisOrder = orderList(sql, levels.dimensionKeys);
    SqlFragment level3;
    if (!chartShownGroups(levels, level2, axisOrder, displayWhere, level3, error))
        return result;
    if (!chartShownValues(levels, level3, axisOrder, result.statement, error))
        return result;
    result.ok = true;
    return result;
}

// ---- Running it -----------------------------------------------------------------------------------

ChartResult runChartQuery(const ChartQuerySpec &spec, const ChartSource &source)
{
    ChartResult result;
    // Empty wells ask for nothing: the chart has no data, which it shows as
    // such, and no statement is run.
    if (spec.dimensions.empty() && spec.series.empty() && spec.measures.empty()) {
        result.ok = true;
        return result;
    }
    const std::uint32_t system = source.server.connType;
    // A collection's documents have no SQL of their own: they are read into
    // memory, flattened as the data source reads them, and charted there.
    const bool documents = system == ccMONGODB;
    const bool onServer = system != ccUnknown && system != ccSQLITE && !documents;
    const SqlDialect *dialect = onServer ? sql::dialectFor(system) : &sql::sqliteDialect();
    if (!dialect) {
        result.error = "Charts cannot read the data of " + drivers::systemName(source.server.connType) + " connections.";
        return result;
    }
    ChartStatement statement = buildChartStatement(spec, source.model, *dialect);
    if (!statement.ok) {
        result.error = statement.error;
        return result;
    }
    std::string error;
    std::unique_ptr<resultset::ResultStore> rows;
    if (onServer && source.settingsObject) {
        // Opened as the workspace's other reads open it: a refused secret is
        // asked again, and the open's outcome is noted for the connection.
        result.sql = dialect->numberedPlaceholders(statement.statement.sql);
        workspace::SourceLocation location;
        location.server = source.server;
        location.dialect = dialect;
        location.settingsObject = source.settingsObject;
        location.serverObject = source.serverObject;
        location.ask = source.ask;
        workspace::SourceDatabase database;
        if (!database.open(location, error)) {
            result.error = error;
            return result;
        }
        rows = database.run(statement.statement, error);
    } else if (onServer) {
        result.sql = dialect->numberedPlaceholders(statement.statement.sql);
        rows = workspace::runOnServer(source.server, statement.statement, error);
    } else if (documents) {
        result.sql = statement.statement.sql;
        workspace::SourceLocation location;
        location.server = source.server;
        location.dialect = dialect;
        workspace::SourceDatabase database;
        if (!database.open(location, error, &source.model)) {
            result.error = error;
            return result;
        }
        rows = database.run(statement.statement, error);
    } else {
        result.sql = statement.statement.sql;
        workspace::SqliteQuery database;
        if (!database.open(source.databasePath, error)) {
            result.error = error;
            return result;
        }
        rows = database.run(statement.statement, error);
    }
    if (!rows) {
        result.error = error.empty() ? std::string("The data could not be read.") : error;
        return result;
    }
    std::vector<const ChartDimension *> keys;
    for (const ChartDimension &d : spec.dimensions) {
        keys.push_back(&d);
        result.columns.push_back({d.name, ChartColumnRole::Dimension});
    }
    for (const ChartDimension &d : spec.series) {
        keys.push_back(&d);
        result.columns.push_back({d.name, ChartColumnRole::Series});
    }
    for (const ChartMeasure &m : spec.measures)
        result.columns.push_back({m.name, ChartColumnRole::Measure});
    const int width = int(result.columns.size());
    result.rows.reserve(std::size_t(rows->rowCount()));
    for (std::int32_t row = 0; row < rows->rowCount(); ++row) {
        std::vector<ChartValue> values;
        values.reserve(std::size_t(width));
        for (int column = 0; column < width; ++column) {
            const resultset::CellView cell = rows->cell(row, column);
            if (std::size_t(column) < keys.size() && keys[std::size_t(column)]->range &&
                cell.kind == resultset::CellKind::Integer) {
                const ChartDimension &d = *keys[std::size_t(column)];
                values.emplace_back(rangeLabel(*d.range, d.dateField && !isExtract(d.aggregate), cell.integer));
            } else {
                values.push_back(valueOf(cell, column < rows->columnCount() &&
                                                   resultset::categoryOf(rows->column(column).fieldType) ==
                                                       FieldTypeCategoryNumber));
            }
        }
        result.rows.push_back(std::move(values));
    }
    result.ok = true;
    return result;
}

ChartResult runChartOfWorkspace(workspace::WorkspaceService &ws, void *chart, const ChartQuerySpec &spec,
                                const ChartSource &source, const std::function<void(const ChartResult &)> &keep)
{
    ChartResult result = runChartQuery(spec, source);
    if (keep)
        keep(result);
    // The program may have deleted the workspace while the query ran: its
    // diagrams and windows are going, and nothing is posted for them.
    if (result.ok && ws.formService()) {
        handResultToDiagram(ws, chart, spec, result);
        // The row count travels as the user info itself, not behind a pointer.
        ws.postValue("ChartsChartDataFetched", chart, static_cast<std::int32_t>(result.rows.size()));
    }
    return result;
}

} // namespace korlib::charts
