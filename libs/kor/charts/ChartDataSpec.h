// What the chart data engine is asked and what it answers: a chart reduced
// to the fields it groups by, the values it aggregates and the conditions
// and orders it applies, independent of how a chart is stored; and the one
// table that comes back for the charts library.
//
// The enumerations carry the ordinals of the interface's
// TCMChartsAggregateType, TCMChartsValueOperation and TCMChartsSortCategory,
// so a stored chart field converts by a plain cast.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace korlib::charts {

enum class ChartAggregate : std::uint32_t {
    None = 0,
    None2 = 1,
    Sum = 2,
    Average = 3,
    First = 4,
    Last = 5,
    Count = 6,
    CountDistinct = 7,
    Min = 8,
    Max = 9,
    Median = 10,
    // Buckets: the date-time value cut down to the start of its period.
    Year = 11,
    Quarter = 12,
    Month = 13,
    Week = 14,
    Day = 15,
    Hour = 16,
    Minute = 17,
    Second = 18,
    // Extracts: one part of the date-time value, as a number.
    ExtractYear = 19,
    ExtractQuarter = 20,
    ExtractMonth = 21,
    ExtractWeek = 22,
    ExtractDaysOfTheWeek = 23,
    ExtractDay = 24,
    ExtractHour = 25,
    ExtractMinute = 26,
    ExtractSecond = 27,
};

enum class ChartValueOperation : std::uint32_t {
    None = 0,
    Subtract = 1,              // the difference from the previous value
    Cumulative = 2,            // the running total
    SubtractAndCumulative = 3, // the running total of the differences
};

enum class ChartSortCategory : std::uint32_t {
    Unknown = 0,
    Default = 1,
    RowGrandTotal = 2,
    ColumnGrandTotal = 3,
    GroupValue = 4,
};

// The chart type whose data is never sorted (TCMChartsChartType).
inline constexpr std::int32_t ChartTypeTreemap = 15;

// Groups of a dimension's values. Stops and widths are numbers; for date and
// date-time fields they are Julian day numbers (rangeStopFromIsoText and
// rangeStopFromTimeRecord make them from invariant texts and time records).
struct ChartRange {
    bool custom = false;
    // Fixed bins: [k*w, (k+1)*w) for every whole k; w above 0.
    double binWidth = 0;
    // Custom ranges: "<s0", [s0, s1), ..., ">=sn"; ascending.
    std::vector<double> stops;
};

// A field the chart groups by (an axis, a series, a pivot row or column).
struct ChartDimension {
    std::string field; // the data source's full field name, "<node>.<column>"
    std::string name;  // the column's name in the result, which display filters and sorts use
    ChartAggregate aggregate = ChartAggregate::None; // None, or a bucket or extract
    bool dateField = false; // ranges of the value compare Julian day numbers
    std::optional<ChartRange> range;
    // A custom sort order: the groups of these values come first, in this
    // order, the others after them in their own order.
    std::vector<std::string> valueOrder;
    // Or a reference field of the data source: the groups in the order of
    // its smallest value in each group (for a chart made in one SELECT).
    std::string orderByField;
    // The field keeps numbers as their texts: its groups are its numbers,
    // which sort, range and compare as numbers.
    bool numberTexts = false;
};

// A value the chart aggregates.
struct ChartMeasure {
    std::string field;
    std::string name;
    ChartAggregate aggregate = ChartAggregate::Sum; // Sum to Median
    ChartValueOperation valueOperation = ChartValueOperation::None;
    bool numberField = false; // the field holds numbers, which compare as numbers
};

struct ChartSort {
    ChartSortCategory category = ChartSortCategory::Default;
    // Default: the dimension or measure column ordered by its own values.
    // GroupValue: a dimension, whose groups are ordered by their total.
    // RowGrandTotal and ColumnGrandTotal: the measure whose totals order the
    // rows (over all series) or the series (over all rows); empty for the
    // first measure.
    std::string name;
    bool ascending = true;
};

// A workspace parameter as filter values name it: a condition value that is
// the identifier stands for the parameter's value, which is bound like any
// other value.
struct ChartParameter {
    std::string identifier;
    std::string value;
};

struct ChartQuerySpec {
    std::int32_t chartType = 0;
    std::vector<ChartDimension> dimensions;
    std::vector<ChartDimension> series;
    std::vector<ChartMeasure> measures;
    // Filters lists of the store (or nil): conditions on the data source's
    // rows, by field name, and on the result's columns, by column name.
    const void *dataFilters = nullptr;
    const void *displayFilters = nullptr;
    std::vector<ChartSort> sorts;
    std::vector<ChartParameter> parameters;
};

using ChartValue = std::variant<std::monostate, std::int64_t, double, std::string>;

enum class ChartColumnRole : std::uint8_t { Dimension, Series, Measure };

struct ChartColumn {
    std::string name;
    ChartColumnRole role = ChartColumnRole::Dimension;
};

// The chart's data: the dimensions, then the series, then the measures, one
// row per group. A range dimension holds the text of its range.
struct ChartResult {
    bool ok = false;
    std::string error;
    std::vector<ChartColumn> columns;
    std::vector<std::vector<ChartValue>> rows;
    // The statement that made it, for the log and the tests.
    std::string sql;
};

} // namespace korlib::charts
