/*
 * Holds the fixed table that says which wells each chart type offers, and answers from it what a
 * field may do in a well. Callers get a well through wellsOf or wellAt and pass it to the rule
 * functions, which combine its flags and role with the class that classOf gives the field's type.
 * A change of chart type goes through place, which matches old wells to new ones by kind and role.
 * All data is constant and lives as long as the program, so the spans and pointers handed out stay
 * valid.
 */
#include "ChartWells.h"

#include "KorInterface.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace korlib::charts {

using namespace libkorInterface;

namespace {

// Short names that keep the rows of the table below readable.
constexpr WellRole G = WellRole::Group;
constexpr WellRole M = WellRole::Measure;
constexpr WellKind Along = WellKind::Along;
constexpr WellKind Split = WellKind::Split;
constexpr WellKind Main = WellKind::Main;
constexpr WellKind Second = WellKind::Second;

// name, hint, limit, role, ranges, value operations, act as group, kind
constexpr WellSpec Axis{"Axis", "The values along the axis: one bar or point per value.", 2, G, true, false, false,
                        Along};
constexpr WellSpec Value{"Value", "What the chart measures, aggregated per axis value.", 10, M, false, true, false,
                         Main};
// With a limit of 1, a chart is split by one field at most; on a change of type, further group
// fields must fit the axis or find no place.
constexpr WellSpec Series{"Series", "Splits each value into one series per value of this field.", 1, G, true, false,
                          false, Split};
constexpr WellSpec BarValue{"Bar Value", "What the bars measure.", 5, M, false, true, false, Main};
constexpr WellSpec LineValue{"Line Value", "What the lines measure.", 5, M, false, true, false, Second};
constexpr WellSpec SingleAxis{"Axis", "The values along the axis.", 1, G, true, false, false, Along};
constexpr WellSpec SingleValue{"Value", "What the chart measures.", 1, M, false, true, false, Main};
constexpr WellSpec Breakdown{"Breakdown", "Splits each step into its parts.", 1, G, true, false, false, Split};
// Takes exactly the two sides of the picture as its limit; unlike the value wells of the bar
// charts, it offers no differences or running totals.
constexpr WellSpec TornadoValue{"Value", "The two measures shown left and right of the axis.", 2, M, false, false,
                                false, Main};
constexpr WellSpec Category{"Category", "One slice per value of this field.", 1, G, true, false, false, Along};
constexpr WellSpec SliceValue{"Value", "The size of each slice.", 1, M, false, false, false, Main};
// The one well that runs along the chart yet is a measure. The MeasureToSameKind step in place
// exists for such a field, which would otherwise not reach an axis that groups.
constexpr WellSpec X{"X", "The horizontal position of each point.", 1, M, false, false, false, Along};
constexpr WellSpec Y{"Y", "The vertical position of each point.", 1, M, false, false, false, Main};
constexpr WellSpec Colour{"Colour", "Colours the points by the values of this field.", 1, G, true, false, false,
                          Split};
constexpr WellSpec Size{"Size", "The size of each point.", 1, M, false, false, false, Second};
constexpr WellSpec XAxis{"X-Axis", "The columns of the grid.", 1, G, true, false, false, Along};
constexpr WellSpec YAxis{"Y-Axis", "The rows of the grid.", 1, G, true, false, false, Split};
constexpr WellSpec CellValue{"Value", "The colour of each cell.", 1, M, false, false, false, Main};
constexpr WellSpec Tiles{"Category", "Nested tiles, one level per field.", 3, G, true, false, false, Along};
constexpr WellSpec TileValue{"Value", "The size of each tile.", 1, M, false, false, false, Main};
constexpr WellSpec TrendDate{"Date", "The time over which the value is followed.", 1, G, true, false, false, Along};
constexpr WellSpec Target{"Target", "The value to reach.", 1, M, false, false, false, Second};
constexpr WellSpec Rows{"Rows", "One row per value of these fields.", 20, G, true, false, false, Along};
constexpr WellSpec Columns{"Columns", "One column per value of these fields.", 20, G, true, false, false, Split};
// The one well with actAsGroup set, so aggregatesFor offers ChartsAggregateTypeNone2 for its
// fields alone.
constexpr WellSpec Values{"Values", "The values shown in the cells.", 20, M, false, true, true, Main};
// The one group well without ranges: supportsRange is false here even for numbers and dates.
constexpr WellSpec ControlField{"Field", "The field whose values the control offers.", 1, G, false, false, false,
                                Along};

// The position in each of these arrays is the well index that wellAt takes, so reordering one
// changes what an index means. The arrays hold copies of the specs above, so a well has to be
// compared by its content, not by its address.
constexpr std::array BarWells{Axis, Value, Series};
constexpr std::array BarLineWells{Axis, BarValue, LineValue, Series};
constexpr std::array WaterfallWells{SingleAxis, SingleValue, Breakdown};
constexpr std::array TornadoWells{SingleAxis, TornadoValue, Series};
constexpr std::array PieWells{Category, SliceValue};
constexpr std::array ScatterWells{X, Y, Colour, Size};
constexpr std::array HeatmapWells{XAxis, YAxis, CellValue};
constexpr std::array TreemapWells{Tiles, TileValue};
constexpr std::array ValueWells{SingleValue};
constexpr std::array TrendWells{SingleValue, TrendDate};
constexpr std::array TargetWells{SingleValue, Target};
constexpr std::array TableWells{Rows, Columns, Values};
constexpr std::array ControlWells{ControlField};

// Indexed by the ChartType code, so the rows must stay in the order of that enum. A missing row
// would still compile and leave the last type with an empty span, that is without wells.
constexpr std::array<std::span<const WellSpec>, ChartTypeCount> Table{
    BarWells,       // vertical bar
    BarWells,       // vertical stacked bar
    BarWells,       // horizontal bar
    BarWells,       // horizontal stacked bar
    BarWells,       // line
    BarWells,       // area
    BarWells,       // stacked area
    BarLineWells,   // bar and line
    BarLineWells,   // stacked bar and line
    WaterfallWells, // waterfall
    TornadoWells,   // tornado
    PieWells,       // pie
    PieWells,       // donut
    ScatterWells,   // scatter
    HeatmapWells,   // heatmap
    TreemapWells,   // treemap
    ValueWells,     // value
    TrendWells,     // trend
    TargetWells,    // KPI
    TargetWells,    // gauge
    TableWells,     // table
    TableWells,     // pivot table
    ControlWells,   // control
};

} // namespace

std::span<const WellSpec> wellsOf(std::int32_t chartType)
{
    // The code is tested before the cast, which would turn a negative one into a huge index.
    return isChartType(chartType) ? Table[std::size_t(chartType)] : std::span<const WellSpec>();
}

const WellSpec *wellAt(std::int32_t chartType, std::int32_t index)
{
    const std::span<const WellSpec> wells = wellsOf(chartType);
    // The pointer leads into the constant table: the caller must not free it and may keep it.
    return index >= 0 && std::size_t(index) < wells.size() ? &wells[std::size_t(index)] : nullptr;
}

FieldClass classOf(std::uint32_t fieldType)
{
    switch (fieldType) {
    case ChartsFieldTypeInt:
    case ChartsFieldTypeUInt:
    case ChartsFieldTypeInt64:
    case ChartsFieldTypeUInt64:
    case ChartsFieldTypeDouble:
    case ChartsFieldTypeFloat:
    // Bits count as numbers, so a bit field in a measure well is summed by default.
    case ChartsFieldTypeBit:
        return FieldClass::Number;
    case ChartsFieldTypeDefault:
    case ChartsFieldTypeString:
    case ChartsFieldTypeStringBlob:
    case ChartsFieldTypeEnum:
    case ChartsFieldTypeSet:
    case ChartsFieldTypeGUID:
        return FieldClass::Text;
    case ChartsFieldTypeDate:
        return FieldClass::Date;
    case ChartsFieldTypeDateTime:
    case ChartsFieldTypeDateTimeWithTimeZone:
        return FieldClass::DateTime;
    case ChartsFieldTypeTime:
    case ChartsFieldTypeTimeWithTimeZone:
        return FieldClass::Time;
    // Codes not listed above still get the counts, first and last in a measure well, but no ranges
    // and no value operations.
    default:
        return FieldClass::Other;
    }
}

std::vector<std::uint32_t> aggregatesFor(const WellSpec &well, std::uint32_t fieldType)
{
    const FieldClass kind = classOf(fieldType);
    // Groupings follow what the type contains: a date has no hours, a time no calendar parts, and
    // a date-time has both. Numbers, texts and other types can only group by their plain values.
    if (well.role == WellRole::Group) {
        switch (kind) {
        case FieldClass::Date:
            return {ChartsAggregateTypeNone,         ChartsAggregateTypeYear,         ChartsAggregateTypeQuarter,
                    ChartsAggregateTypeMonth,        ChartsAggregateTypeWeek,         ChartsAggregateTypeDay,
                    ChartsAggregateTypeExtractYear,  ChartsAggregateTypeExtractQuarter,
                    ChartsAggregateTypeExtractMonth, ChartsAggregateTypeExtractWeek,
                    ChartsAggregateTypeExtractDaysOfTheWeek, ChartsAggregateTypeExtractDay};
        case FieldClass::DateTime:
            return {ChartsAggregateTypeNone,         ChartsAggregateTypeYear,         ChartsAggregateTypeQuarter,
                    ChartsAggregateTypeMonth,        ChartsAggregateTypeWeek,         ChartsAggregateTypeDay,
                    ChartsAggregateTypeHour,         ChartsAggregateTypeMinute,       ChartsAggregateTypeSecond,
                    ChartsAggregateTypeExtractYear,  ChartsAggregateTypeExtractQuarter,
                    ChartsAggregateTypeExtractMonth, ChartsAggregateTypeExtractWeek,
                    ChartsAggregateTypeExtractDaysOfTheWeek, ChartsAggregateTypeExtractDay,
                    ChartsAggregateTypeExtractHour,  ChartsAggregateTypeExtractMinute,
                    ChartsAggregateTypeExtractSecond};
        case FieldClass::Time:
            return {ChartsAggregateTypeNone,         ChartsAggregateTypeHour,          ChartsAggregateTypeMinute,
                    ChartsAggregateTypeSecond,       ChartsAggregateTypeExtractHour,   ChartsAggregateTypeExtractMinute,
                    ChartsAggregateTypeExtractSecond};
        default:
            return {ChartsAggregateTypeNone};
        }
    }
    std::vector<std::uint32_t> measures;
    if (kind == FieldClass::Number)
        measures = {ChartsAggregateTypeSum, ChartsAggregateTypeAverage, ChartsAggregateTypeMedian,
                    ChartsAggregateTypeMin, ChartsAggregateTypeMax};
    else if (kind == FieldClass::Date || kind == FieldClass::DateTime || kind == FieldClass::Time)
        measures = {ChartsAggregateTypeMin, ChartsAggregateTypeMax};
    // These work on any type, so they are added for every measure: a text field gets just these
    // four, a date gets Min and Max before them. The order is that of the menu.
    for (std::uint32_t common : {ChartsAggregateTypeCount, ChartsAggregateTypeCountDistinct,
                                 ChartsAggregateTypeFirst, ChartsAggregateTypeLast})
        measures.push_back(common);
    if (well.actAsGroup)
        measures.push_back(ChartsAggregateTypeNone2);
    return measures;
}

std::vector<std::uint32_t> aggregateChoicesFor(const WellSpec &well, std::uint32_t fieldType)
{
    std::vector<std::uint32_t> choices = aggregatesFor(well, fieldType);
    // Only group wells can give this single entry, since a measure list has at least four. An
    // empty answer means that there is nothing to choose, not that the field is refused.
    if (choices.size() == 1 && choices.front() == ChartsAggregateTypeNone)
        choices.clear();
    return choices;
}

std::uint32_t defaultAggregate(const WellSpec &well, std::uint32_t fieldType)
{
    if (well.role == WellRole::Group)
        return ChartsAggregateTypeNone;
    // Whatever is returned here must also be in the list of aggregatesFor. Sum is offered for
    // numbers only, while Count is there for every class, so a date in a measure well starts as a
    // count.
    return classOf(fieldType) == FieldClass::Number ? ChartsAggregateTypeSum : ChartsAggregateTypeCount;
}

std::vector<std::uint32_t> valueOperationsFor(const WellSpec &well, std::uint32_t fieldType)
{
    // Text and date fields pass this test as well; their default aggregate is a count, which can
    // be subtracted and accumulated like any number.
    if (!well.valueOperations || well.role != WellRole::Measure || classOf(fieldType) == FieldClass::Other)
        return {};
    return {ChartsValueOperationNone, ChartsValueOperationSubtract, ChartsValueOperationCumulative,
            ChartsValueOperationSubtractAndCumulative};
}

std::vector<std::uint32_t> sortCategoriesFor(std::int32_t chartType, const WellSpec &well)
{
    // The plain table uses the same wells as the pivot table, so the type has to be asked before
    // the name; only the pivot table can sort by grand totals.
    if (chartType == ChartPivotTable) {
        // Compared by name because the caller's well is normally the copy inside TableWells and
        // not the Rows constant itself. A renamed caption is followed here, as both texts come
        // from the same constant.
        if (std::strcmp(well.name, Rows.name) == 0)
            return {ChartsSortCategoryDefault, ChartsSortCategoryGroupValue, ChartsSortCategoryRowGrandTotal};
        if (std::strcmp(well.name, Columns.name) == 0)
            return {ChartsSortCategoryDefault, ChartsSortCategoryGroupValue, ChartsSortCategoryColumnGrandTotal};
    }
    if (well.role == WellRole::Group)
        return {ChartsSortCategoryDefault, ChartsSortCategoryGroupValue};
    // Reached by every measure well, the pivot table's values included.
    return {ChartsSortCategoryDefault};
}

bool supportsRange(const WellSpec &well, std::uint32_t fieldType)
{
    if (!well.ranges)
        return false;
    const FieldClass kind = classOf(fieldType);
    return kind == FieldClass::Number || kind == FieldClass::Date || kind == FieldClass::DateTime ||
           kind == FieldClass::Time;
}

std::vector<std::vector<std::int32_t>> place(std::span<const FieldGroup> groups, std::int32_t toType)
{
    const std::span<const WellSpec> to = wellsOf(toType);
    // Fields already placed in each new well, counted across all groups and all three rounds, so
    // that no well goes over its limit.
    std::vector<std::int32_t> used(to.size(), 0);
    std::vector<std::vector<std::int32_t>> placed(groups.size());
    // Every field starts without a place, and a negative count is taken as no fields. For an
    // unknown toType there are no wells and all answers stay -1.
    for (std::size_t group = 0; group < groups.size(); ++group)
        placed[group].assign(std::size_t(std::max(groups[group].count, 0)), -1);
    // The closest kind of well first, so that no looser fit takes its room.
    enum class Fit { SameKindAndRole, MeasureToSameKind, SameRole };
    const auto fits = [](Fit fit, const WellSpec &old, const WellSpec &candidate) {
        switch (fit) {
        case Fit::SameKindAndRole: return candidate.kind == old.kind && candidate.role == old.role;
        // Only the kind has to agree here, and only for a measure: a group field cannot be turned
        // into a sum.
        case Fit::MeasureToSameKind: return candidate.kind == old.kind && old.role == WellRole::Measure;
        case Fit::SameRole: return candidate.role == old.role;
        }
        return false;
    };
    // The fit is the outer loop, so all groups get their closest match before a looser one is
    // tried. From scatter to line, Y goes to Value and Colour to Series first, then X to Axis, and
    // last Size joins Y in Value. Were the role tried before the kind, X would end up in Value.
    for (const Fit fit : {Fit::SameKindAndRole, Fit::MeasureToSameKind, Fit::SameRole}) {
        for (std::size_t group = 0; group < placed.size(); ++group) {
            const WellSpec *from = groups[group].well;
            if (!from)
                continue;
            for (std::int32_t &target : placed[group]) {
                // target < 0 both skips fields placed in an earlier round and ends the search at
                // the first well found. From a bar chart with two axis fields, a value and a
                // series to a pie, the first axis field takes Category; the second and the series
                // find it full and keep -1.
                for (std::size_t candidate = 0; candidate < to.size() && target < 0; ++candidate) {
                    if (fits(fit, *from, to[candidate]) && used[candidate] < to[candidate].limit) {
                        target = std::int32_t(candidate);
                        ++used[candidate];
                    }
                }
            }
        }
    }
    return placed;
}

} // namespace korlib::charts
