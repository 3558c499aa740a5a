// The field wells (metrics) of every chart type, in one table.
//
// A chart of type t has exactly the wells of wellsOf(t), in that order; the
// well index that the program passes is the index into that list. Each well
// says what it does with its fields:
//
//   role      Group: the chart groups its rows by the well's values (axes,
//             categories, series, rows, columns); Measure: the chart shows
//             an aggregate of the well's values (values, sizes, targets).
//   limit     how many fields the well takes at most.
//   ranges    whether a field of the well may be grouped into ranges (fixed
//             bins or custom stop values); only numeric and date and time
//             fields can be.
//   valueOperations  whether a field's values may be shown as differences
//             or running totals (TCMChartsValueOperation).
//   actAsGroup       whether a measure field may be kept unaggregated and
//             act as a group (its aggregate is then ChartsAggregateTypeNone2).
//
// The aggregations a field may take depend on its well's role and on the
// field's type (aggregatesFor); a new field gets defaultAggregate. When a
// chart changes type, place decides which new well each field goes to.
//
// The chart data engine reads the same table: a group well's fields become
// GROUP BY terms (through their aggregate when it is a date part), a measure
// well's fields aggregate expressions.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace korlib::charts {

// The chart-type codes.
enum ChartType : std::int32_t {
    ChartVerticalBar = 0,
    ChartVerticalStackedBar = 1,
    ChartHorizontalBar = 2,
    ChartHorizontalStackedBar = 3,
    ChartLine = 4,
    ChartArea = 5,
    ChartStackedArea = 6,
    ChartBarAndLine = 7,
    ChartStackedBarAndLine = 8,
    ChartWaterfall = 9,
    ChartTornado = 10,
    ChartPie = 11,
    ChartDonut = 12,
    ChartScatter = 13,
    ChartHeatmap = 14,
    ChartTreemap = 15,
    ChartSingleValue = 16,
    ChartTrend = 17,
    ChartKpi = 18,
    ChartGauge = 19,
    ChartTable = 20,
    ChartPivotTable = 21,
    ChartControl = 22,
};
inline constexpr std::int32_t ChartTypeCount = 23;

inline bool isChartType(std::int32_t code) { return code >= 0 && code < ChartTypeCount; }

enum class WellRole { Group, Measure };

// What a well's fields stand for in the picture, whatever the chart type
// calls the well: what runs along the chart (an axis, the categories, the
// rows, a scatter's horizontal position), what splits it (series, colours,
// a breakdown, columns), the main value, or a second value beside it (the
// line of a bar and line chart, a point's size, a target).
enum class WellKind { Along, Split, Main, Second };

struct WellSpec {
    const char *name; // the well's caption
    const char *hint; // the well's tooltip
    std::int32_t limit;
    WellRole role;
    bool ranges;
    bool valueOperations;
    bool actAsGroup;
    WellKind kind;
};

// The wells of a chart type; empty for a code outside 0 to 22.
std::span<const WellSpec> wellsOf(std::int32_t chartType);
// The well at index of a chart type; nullptr when there is none.
const WellSpec *wellAt(std::int32_t chartType, std::int32_t index);

// What a TCMChartsFieldType is, as far as wells care.
enum class FieldClass { Number, Text, Date, DateTime, Time, Other };
FieldClass classOf(std::uint32_t fieldType);

// The TCMChartsAggregateType values a field of fieldType may take in well,
// in the order a menu offers them.
std::vector<std::uint32_t> aggregatesFor(const WellSpec &well, std::uint32_t fieldType);
// Those of them that are a choice: none when the field can only be taken as
// it is (a text or a number that groups the chart).
std::vector<std::uint32_t> aggregateChoicesFor(const WellSpec &well, std::uint32_t fieldType);
std::uint32_t defaultAggregate(const WellSpec &well, std::uint32_t fieldType);
// The TCMChartsValueOperation values; empty when the well has none.
std::vector<std::uint32_t> valueOperationsFor(const WellSpec &well, std::uint32_t fieldType);
// The TCMChartsSortCategory values a field of well may be sorted by.
std::vector<std::uint32_t> sortCategoriesFor(std::int32_t chartType, const WellSpec &well);
bool supportsRange(const WellSpec &well, std::uint32_t fieldType);

// Where the fields of a chart go when it changes type: the fields of each
// group, those of the old type's wells first, then those the chart has set
// aside. A group says the well its fields stand in, or stood in before they
// were set aside (nullptr when that well is not known: its fields find no
// place), and how many there are. The answer gives, for each group, the new
// well of each of its fields in order (-1: the new type has no room for the
// field). A field goes to the first new well with room that stands for the
// same thing and has the same role; else, for a measure, to such a well of
// the other role (a scatter's horizontal value becomes a line's axis: a
// value can be grouped by, but a group has no sum); else to the first new
// well of the same role with room. Fields keep their order and the earlier
// groups take the room first.
struct FieldGroup {
    const WellSpec *well = nullptr;
    std::int32_t count = 0;
};
std::vector<std::vector<std::int32_t>> place(std::span<const FieldGroup> groups, std::int32_t toType);

} // namespace korlib::charts
