/*
 * Translates a chart's stored properties into a query specification with its source, runs it and
 * keeps the last result of each chart. chartQueryOf gathers wells, sorts, filters, parameters and
 * connection; fetchChartDataNow runs them and stores the outcome, failures included, which
 * chartData later hands out. fetchChartData queues that work, and chartEdited and
 * refetchOpenCharts call it for charts with an open design. The results sit in one process-wide
 * store with its own mutex, while object properties are read under short read locks.
 */
#include "ChartSpecOfChart.h"

#include "forms/FormMessages.h"
#include "tree/PasswordRequests.h"

#include "ChartModel.h"
#include "ChartValues.h"
#include "KorInterface.h"
#include "parameters/ParameterOperations.h"
#include "workspace/DataSourceSql.h"
#include "workspace/SourceDatabase.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace korlib::charts {

using namespace libkorInterface;
using namespace workspace;

namespace {


// Indexed by the aggregate's number, so the order must follow the ChartsAggregateType constants. A
// list shorter than the count would still compile and leave null pointers at the end, which
// aggregateLabel cannot turn into a string.
constexpr std::array<const char *, TCMChartsAggregateTypeCount> AggregateLabels{
    "None",         "None",          "Sum",           "Average",       "First",      "Last",
    "Count",        "Count Distinct", "Min",          "Max",           "Median",     "Year",
    "Quarter",      "Month",         "Week",          "Day",           "Hour",       "Minute",
    "Second",       "Year of",       "Quarter of",    "Month of",      "Week of",    "Day of Week of",
    "Day of",       "Hour of",       "Minute of",     "Second of"};

// Decides between measure and dimension: a Year aggregate in a group well is not a measure, and
// neither is a field in a measure well whose aggregate is one of the two none values.
bool aggregates(const WellSpec &well, std::uint32_t aggregate)
{
    return well.role == WellRole::Measure && aggregate != ChartsAggregateTypeNone &&
           aggregate != ChartsAggregateTypeNone2;
}

// A custom range carries only stops and any other only a bin width, which is 0 when the stored
// size is no number. The caller must hold the read lock.
std::optional<ChartRange> rangeFor(const KorObject &field, bool dateField)
{
    const std::optional<RangeState> state = rangeOf(field);
    if (!state)
        return std::nullopt;
    ChartRange range;
    range.custom = state->custom;
    if (!range.custom) {
        range.binWidth = numberOf(state->binSize).value_or(0);
        return range;
    }
    // Stops that cannot be read are left out, so the result may hold fewer than the field stores.
    for (const std::string &stop : state->stops) {
        // Date stops are turned into numbers too, so both kinds share one list of doubles.
        const std::optional<double> value = dateField ? rangeStopFromIsoText(stop) : numberOf(stop);
        if (value)
            range.stops.push_back(*value);
    }
    return range;
}

// Uses findLocked, so the caller must hold the read lock, as chartQueryOf does. A null or vanished
// list gives no sorts; disabled entries and those without a field name are skipped, and the rest
// keep their order.
std::vector<ChartSort> sortsOf(const void *list)
{
    std::vector<ChartSort> sorts;
    const KorObject *object = list ? ObjectStore::instance().findLocked(list) : nullptr;
    const ObjectElements *items = object ? listValue(*object, SortsPropertySorts) : nullptr;
    if (!items)
        return sorts;
    for (const auto &item : *items) {
        const std::string name = textValue(*item, SortPropertyFieldName);
        if (!boolValue(*item, SortPropertyEnable) || name.empty())
            continue;
        ChartSort sort;
        sort.category = sortCategoryOfSubInfo(textValue(*item, SortPropertySubInfo));
        // A total is the first value's, whatever group field asked for it.
        sort.name = sort.category == ChartSortCategory::RowGrandTotal ||
                            sort.category == ChartSortCategory::ColumnGrandTotal
                        ? std::string()
                        : name;
        // Every sort type other than descending counts as ascending.
        sort.ascending = intValue(*item, SortPropertySortType) != cstDescending;
        sorts.push_back(std::move(sort));
    }
    return sorts;
}

// The last result of each chart, beside the chart it was fetched for: a
// handle is an address, which a chart made after that one went (in another
// workspace, or after a delete) may be given again, and must not find the
// gone chart's data as its own.
struct KeptResult {
    std::weak_ptr<KorObject> chart;
    ChartResult result;
};
struct ChartData {
    // Guards both the map and sweepAt.
    std::mutex lock;
    std::unordered_map<const void *, KeptResult> results;
    // The results of gone charts are dropped once the store has doubled
    // since the last sweep, so that a long run neither grows without end
    // nor sweeps at every fetch.
    std::size_t sweepAt = 64;

    // The sweep starts at 64 entries. If 50 of the 64 are still alive the next one comes at 100;
    // if only 10 are, it comes at 64 again.
    void keep(const std::shared_ptr<KorObject> &chart, const ChartResult &result)
    {
        const std::lock_guard locker(lock);
        results[chart.get()] = {chart, result};
        if (results.size() < sweepAt)
            return;
        std::erase_if(results, [](const auto &entry) { return entry.second.chart.expired(); });
        sweepAt = std::max<std::size_t>(64, results.size() * 2);
    }
    // Returns a copy, which stays valid after the lock is released and a newer result replaces the
    // entry.
    std::optional<ChartResult> find(const void *chart)
    {
        const std::lock_guard locker(lock);
        const auto found = results.find(chart);
        if (found == results.end())
            return std::nullopt;
        // The entry of a gone chart serves no chart made later at its address.
        if (found->second.chart.expired()) {
            results.erase(found);
            return std::nullopt;
        }
        return found->second.result;
    }
};
ChartData &chartDataStore()
{
    static ChartData made;
    return made;
}

} // namespace

// A number beyond the table gives an empty label.
std::string aggregateLabel(std::uint32_t aggregate)
{
    return aggregate < AggregateLabels.size() ? AggregateLabels[aggregate] : "";
}

// Any text that is not one of the three known ones falls back to the default category.
ChartSortCategory sortCategoryOfSubInfo(const std::string &subInfo)
{
    if (subInfo == SortSubInfoGroupValue)
        return ChartSortCategory::GroupValue;
    if (subInfo == SortSubInfoRowTotal)
        return ChartSortCategory::RowGrandTotal;
    if (subInfo == SortSubInfoColumnTotal)
        return ChartSortCategory::ColumnGrandTotal;
    return ChartSortCategory::Default;
}

// A summed Price in a measure well becomes "Sum(Price)"; in a group well even a Year aggregate
// keeps the plain name, because it is not a measure there.
std::string columnNameOf(const KorObject &field, const WellSpec &well)
{
    const std::string name = textValue(field, ChartFieldProp::DisplayName);
    const auto aggregate = std::uint32_t(intValue(field, ChartFieldProp::AggregateType));
    return aggregates(well, aggregate) ? aggregateLabel(aggregate) + "(" + name + ")" : name;
}

// The fields are first collected under one read lock, then each is translated into a measure or a
// dimension. ok turns true only at the very end, so every early return leaves a failed query.
ChartQuery chartQueryOf(WorkspaceService &ws, void *chart)
{
    ChartQuery query;
    KorObject *object = chartOf(ws, chart);
    if (!object) {
        query.error = "The object is not a chart of the workspace.";
        return query;
    }
    prepareChart(ws, object);
    KorObject *dataSource = nullptr;
    // The fields of the wells, with what the data source calls their columns.
    struct Placed {
        KorObject *field;
        const WellSpec *well;
        // Separates the first group well, whose fields become dimensions, from later ones, whose
        // fields become series.
        bool firstGroupWell;
    };
    std::vector<Placed> placed;
    {
        auto locker = reading();
        dataSource = static_cast<KorObject *>(handleValue(*object, ChartProp::DataSource));
        query.spec.chartType = chartTypeOf(*object);
        query.spec.dataFilters = handleValue(*object, ChartProp::Filters);
        query.spec.displayFilters = handleValue(*object, ChartProp::HavingFilters);
        query.spec.sorts = sortsOf(handleValue(*object, ChartProp::Sorts));
        ObjectElements *metrics = metricsOf(*object);
        bool groupSeen = false;
        for (std::size_t m = 0; metrics && m < metrics->size(); ++m) {
            // Wells are matched to the metrics by position for this chart type; a metric without a
            // matching well is passed over.
            const WellSpec *well = wellAt(query.spec.chartType, std::int32_t(m));
            const ObjectElements *fields = fieldsOf(*(*metrics)[m]);
            if (!well || !fields)
                continue;
            // Worked out before groupSeen is updated. A first group well whose field list is empty
            // still counts as the first, so the fields of the second become series.
            const bool first = well->role == WellRole::Group && !groupSeen;
            groupSeen = groupSeen || well->role == WellRole::Group;
            for (const auto &field : *fields)
                placed.push_back({field.get(), well, first});
        }
    }
    // The stored handle is resolved through the workspace before anything is read from it.
    dataSource = ws.dataSource(dataSource);
    if (!dataSource) {
        query.error = "The chart has no data source.";
        return query;
    }
    {
        auto locker = reading();
        query.source.model = modelOf(*dataSource);
    }
    for (const Placed &at : placed) {
        const std::string column = queryColumnOf(ws, object, at.field);
        auto locker = reading();
        const auto aggregate = std::uint32_t(intValue(*at.field, ChartFieldProp::AggregateType));
        const std::string name = columnNameOf(*at.field, *at.well);
        if (aggregates(*at.well, aggregate)) {
            ChartMeasure measure;
            measure.field = column;
            measure.name = name;
            // The stored number is cast directly, so the values of ChartAggregate must agree with
            // the ChartsAggregateType constants.
            measure.aggregate = ChartAggregate(aggregate);
            measure.numberField =
                classOf(std::uint32_t(intValue(*at.field, ChartFieldProp::FieldType))) == FieldClass::Number;
            measure.valueOperation = ChartValueOperation(intValue(*at.field, ChartFieldProp::ValueOperation));
            query.spec.measures.push_back(std::move(measure));
            continue;
        }
        // Whatever is not aggregated ends up here. Fields of a measure well and of the first group
        // well go to the dimensions, all others to the series.
        ChartDimension dimension;
        dimension.field = column;
        dimension.name = name;
        // The two none values are folded into one.
        dimension.aggregate = aggregate == ChartsAggregateTypeNone2 ? ChartAggregate::None : ChartAggregate(aggregate);
        const FieldClass kind = classOf(std::uint32_t(intValue(*at.field, ChartFieldProp::FieldType)));
        dimension.dateField = kind == FieldClass::Date || kind == FieldClass::DateTime;
        dimension.numberTexts = keepsNumberTexts(query.source.model, column);
        // Needs dateField from above, which decides whether the stops are read as dates or as
        // numbers.
        dimension.range = rangeFor(*at.field, dimension.dateField);
        // A custom sorted field with this column's name sets the order of the values, either by
        // another field or by a fixed list.
        for (const CustomFieldModel &custom : query.source.model.customFields)
            if (custom.type == ChartsDataSourceCustomSortedField && custom.name == column) {
                if (custom.isSortByField)
                    dimension.orderByField = custom.sortByField;
                else
                    dimension.valueOrder = custom.sortedValues;
            }
        (at.well->role == WellRole::Measure || at.firstGroupWell ? query.spec.dimensions : query.spec.series)
            .push_back(std::move(dimension));
    }
    // All parameters of the workspace are passed along, whether or not the chart's filters use
    // them.
    for (KorObject *parameter : parameters::parametersOf(ws)) {
        auto locker = reading();
        query.spec.parameters.push_back({parameters::identifierOf(textValue(*parameter, ParameterProp::Name)),
                                         textValue(*parameter, ParameterProp::CurrentValue)});
    }
    // Built for its error and its server name only. Doing it before the location is sought reports
    // a broken data source first, before a password may be asked for.
    const BuiltQuery rows = buildQuery(query.source.model, std::nullopt);
    if (!rows.ok) {
        query.error = rows.error;
        return query;
    }
    SourceLocation location;
    if (!sourceLocationOf(ws.serverNamed(dataSource, rows.server), location, query.error, ws.askPassword()))
        return query;
    // A file's rows are read from the file; a server's through its driver.
    query.source.databasePath = location.path;
    // Moves the server out of location, so location.server must not be read after this line.
    query.source.server = std::move(location.server);
    query.source.serverObject = location.serverObject;
    query.source.settingsObject = location.settingsObject;
    query.source.ask = location.ask;
    query.ok = true;
    return query;
}

// Runs on the calling thread. If the chart has already gone, held is null and no result is stored.
ChartResult fetchChartDataNow(WorkspaceService &ws, void *chart)
{
    const std::shared_ptr<KorObject> held = ObjectStore::instance().keep(chart);
    // Handed to runChartOfWorkspace to store its result; the failure path below calls it directly.
    const auto keep = [&held](const ChartResult &result) {
        if (held)
            chartDataStore().keep(held, result);
    };
    const ChartQuery query = chartQueryOf(ws, chart);
    if (query.ok)
        return runChartOfWorkspace(ws, chart, query.spec, query.source, keep);
    ChartResult failed;
    failed.error = query.error;
    // Replaces the earlier result, so chartData returns the error and not data from before the
    // failure.
    keep(failed);
    return failed;
}

// Does nothing for a handle that is not a chart of this workspace, which refetchOpenCharts relies
// on. The outcome is read later through chartData; tellFailure only adds a message box.
void fetchChartData(WorkspaceService &ws, void *chart, bool tellFailure)
{
    if (!chartOf(ws, chart))
        return;
    const std::weak_ptr<WorkspaceService> weak = ws.weak_from_this();
    detail::postDataWork([weak, chart, tellFailure] {
        const std::shared_ptr<WorkspaceService> live = weak.lock();
        // A workspace the program deleted after this was queued has no
        // window left to draw or tell.
        if (!live || !live->formService())
            return;
        // The workspace closed or the chart deleted while this runs is freed
        // after it, not under its reads.
        const std::shared_ptr<KorObject> objects = live->keepObjects();
        const std::shared_ptr<KorObject> kept = ObjectStore::instance().keep(chart);
        // Checked again, since the chart may have left the workspace while the job was waiting.
        if (!objects || !kept || !chartOf(*live, chart))
            return;
        const ChartResult result = fetchChartDataNow(*live, chart);
        // A password that was not given is not reported as an error, though the result is still
        // stored. The form service is asked for again because it may have gone during the query.
        if (tellFailure && !result.ok && !result.error.empty() &&
            result.error != dbtree::PasswordNotGivenMessage && live->formService())
            forms::showError(result.error);
    });
}

// A chart without an open design is not refetched. The answer is copied to a flag, so designLock
// is released before the fetch is queued.
void chartEdited(WorkspaceService &ws, void *chart)
{
    bool open = false;
    {
        std::lock_guard locker(ws.designLock());
        open = ws.openDesigns().count(chart) > 0;
    }
    if (open)
        fetchChartData(ws, chart);
}

// A null dataSource selects every open design, any other only the charts that use it. The handles
// are copied first, so designLock is not held while the read lock is taken or the work is queued.
void refetchOpenCharts(WorkspaceService &ws, const void *dataSource)
{
    std::vector<const void *> open;
    {
        std::lock_guard locker(ws.designLock());
        for (const auto &design : ws.openDesigns())
            open.push_back(design.first);
    }
    if (dataSource) {
        auto locker = reading();
        std::erase_if(open, [&](const void *design) {
            // An open design's object may have gone since the copy was made, so it is looked up
            // before its type is read.
            const KorObject *object = ObjectStore::instance().findLocked(design);
            return !object || object->type() != ChartsChart || handleValue(*object, ChartProp::DataSource) != dataSource;
        });
    }
    // Anything else open (data sources, dashboards) is no chart and is passed over.
    for (const void *design : open)
        fetchChartData(ws, const_cast<void *>(design));
}

// nullopt when nothing was stored for the chart or the chart has gone; a failed fetch is returned
// as a result with its error.
std::optional<ChartResult> chartData(const void *chart) { return chartDataStore().find(chart); }

} // namespace korlib::charts
