/*
 * Keeps range edits of chart fields apart from the fields until they are accepted, and measures a
 * field's minimum, maximum and distinct count with one query. Two process-wide tables, each behind
 * its own mutex, carry state between calls: the open range copies and the fetched distinct counts.
 * editRange adds a copy, updateRange checks it and writes it to the field, and a successful
 * updateRange or a cancelRange takes it out again. fetchDistinctCount and updateMinMax queue
 * statistics as data work and post a message at the end, while binSize runs it at once and reuses
 * a fetched count. The last functions turn typed text into stored text and find a field's type by
 * name.
 */
#include "ChartRanges.h"

#include "ChartOperations.h"
#include "ChartValues.h"
#include "KorInterface.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "workspace/DataSourceSql.h"
#include "workspace/SourceDatabase.h"
#include "workspace/WorkspaceOperations.h"
#include "workspace/WorkspaceKinds.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <unordered_map>

namespace korlib::charts::ranges {

using namespace libkorInterface;
using namespace workspace;

namespace {


constexpr const char *MiscInfoUpdated = "ChartsChartFieldMiscInfoUpdated";
// Sent as the value of the posted message, so that the receiver can tell which of the two jobs has
// ended.
constexpr std::intptr_t DistinctCountReady = 1;
constexpr std::intptr_t MinMaxReady = 2;

// ---- Open range edits

struct OpenRange {
    // Weak, so that an edit left open does not keep a closed workspace alive; editRange sweeps out
    // the records whose workspace has gone.
    std::weak_ptr<Service> ws;
    // Compared as an address only and not read through this pointer.
    const KorObject *field = nullptr;
    // Holds the object behind the raw pointer that editRange returns, until the record is taken
    // out or swept.
    std::shared_ptr<KorObject> copy;
};

// Guards openRanges. Both are function-local statics, built at first use and so independent of the
// start-up order of other statics.
std::mutex &openLock()
{
    static std::mutex lock;
    return lock;
}
std::vector<OpenRange> &openRanges()
{
    static std::vector<OpenRange> ranges;
    return ranges;
}

// An expired workspace locks to null, which cannot equal &ws, so a stale record does not match a
// new workspace that was given the same address.
bool isOf(const OpenRange &open, const Service &ws, const KorObject *field)
{
    return open.field == field && open.ws.lock().get() == &ws;
}

std::mutex &countLock()
{
    static std::mutex lock;
    return lock;
}
// Written only by a fetchDistinctCount job that succeeded; a failed one leaves the earlier count
// in place. Access needs countLock.
std::unordered_map<const void *, std::int64_t> &distinctCounts()
{
    static std::unordered_map<const void *, std::int64_t> counts;
    return counts;
}

KorObject *fieldObject(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    return static_cast<KorObject *>(ops::fieldAt(ws, chart, metricIndex, fieldIndex));
}

// Takes the open edit of field out of the list; its copy goes with the
// returned record, after every lock.
std::optional<OpenRange> takeOpen(Service &ws, const KorObject *field)
{
    std::lock_guard locker(openLock());
    auto &ranges = openRanges();
    const auto found = std::find_if(ranges.begin(), ranges.end(),
                                    [&](const OpenRange &open) { return isOf(open, ws, field); });
    if (found == ranges.end())
        return std::nullopt;
    // Moved out before the erase, which then destroys an emptied record and not the copy itself.
    OpenRange open = std::move(*found);
    ranges.erase(found);
    return open;
}

// Returns shared ownership, so the caller can go on using the copy after the lock is released,
// even if the edit is taken out meanwhile. Null means that no edit is open.
std::shared_ptr<KorObject> openCopyOf(Service &ws, const KorObject *field)
{
    std::lock_guard locker(openLock());
    for (const OpenRange &open : openRanges()) {
        if (isOf(open, ws, field))
            return open.copy;
    }
    return nullptr;
}

// ---- The data source's query


} // namespace

// ---- Range edits -------------------------------------------------------------------------------------------------

bool supportsRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    KorObject *field = fieldObject(ws, chart, metricIndex, fieldIndex);
    const WellSpec *well = ops::well(ws, chart, metricIndex);
    if (!field || !well)
        return false;
    auto locker = reading();
    return charts::supportsRange(*well, std::uint32_t(intValue(*field, ChartFieldProp::FieldType)));
}

// A second call for a field whose edit is open returns the same copy, with the changes made so
// far, and does not start over from the stored range. Null means the field or its well is missing,
// or takes no range.
void *editRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    if (!supportsRange(ws, chart, metricIndex, fieldIndex))
        return nullptr;
    KorObject *field = fieldObject(ws, chart, metricIndex, fieldIndex);
    if (std::shared_ptr<KorObject> open = openCopyOf(ws, field))
        return open.get();
    std::shared_ptr<KorObject> copy = ObjectStore::create(ChartsChartFieldRangeInfo, nullptr);
    {
        auto locker = writing();
        // A field without a range starts from the defaults of RangeState.
        const RangeState range = rangeOf(*field).value_or(RangeState{});
        setBoolValue(*copy, RangeInfoProp::IsCustom, range.custom);
        setTextValue(*copy, RangeInfoProp::BinSize, range.binSize);
        setTextListValue(*copy, RangeInfoProp::StopValues, range.stops);
    }
    std::vector<OpenRange> gone; // edits of closed workspaces, dropped after the lock
    // Taken after gone is declared: locals are destroyed in reverse order, so the mutex is
    // released before the swept copies are freed. Swapping the two would free them under the lock.
    std::lock_guard locker(openLock());
    auto &ranges = openRanges();
    // erase returns the next record, so the iterator is advanced only when nothing was removed.
    for (auto it = ranges.begin(); it != ranges.end();) {
        if (it->ws.expired()) {
            gone.push_back(std::move(*it));
            it = ranges.erase(it);
        } else {
            ++it;
        }
    }
    ranges.push_back({ws.weak_from_this(), field, copy});
    return copy.get();
}

// Leaves the field as it is and returns false when no edit was open. The list's hold on the copy
// ends here, so the pointer from editRange must not be used afterwards.
bool cancelRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    return takeOpen(ws, fieldObject(ws, chart, metricIndex, fieldIndex)).has_value();
}

// Normalises the values in a local RangeState and not in the working copy, so after a refusal the
// copy still holds what was typed. The field is written only if the result differs from its
// present range.
bool updateRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    KorObject *field = fieldObject(ws, chart, metricIndex, fieldIndex);
    // editRange opens copies only for existing fields, so a null field finds none and the reads of
    // *field below are covered by this check.
    const std::shared_ptr<KorObject> copy = openCopyOf(ws, field);
    if (!copy)
        return false;
    RangeState range;
    std::optional<RangeState> current;
    {
        auto locker = reading();
        range.custom = boolValue(*copy, RangeInfoProp::IsCustom);
        range.binSize = textValue(*copy, RangeInfoProp::BinSize);
        range.stops = textListValue(*copy, RangeInfoProp::StopValues);
        current = rangeOf(*field);
        const auto fieldType = std::uint32_t(intValue(*field, ChartFieldProp::FieldType));
        // Under a year, quarter or month aggregate the stops stay as typed, even when the field's
        // type is a number.
        const auto aggregate = std::uint32_t(intValue(*field, ChartFieldProp::AggregateType));
        // Numbers are kept in the invariant form, so that a file read under
        // another locale means the same stops.
        if (classOf(fieldType) == FieldClass::Number && aggregate != ChartsAggregateTypeYear &&
            aggregate != ChartsAggregateTypeQuarter && aggregate != ChartsAggregateTypeMonth) {
            // One stop that is not a number refuses the whole update; nothing has been written
            // yet.
            for (std::string &stop : range.stops) {
                const std::optional<std::string> number = invariantNumber(stop);
                if (!number)
                    return false;
                stop = *number;
            }
            // An empty bin size is let through; only a typed one has to be a number.
            if (!range.binSize.empty()) {
                const std::optional<std::string> number = invariantNumber(range.binSize);
                if (!number)
                    return false;
                range.binSize = *number;
            }
        }
    }
    // current is empty for a field without a range, and an empty optional differs from every
    // RangeState, so accepting untouched defaults still stores a range.
    if (current != range &&
        !ops::editField(ws, chart, metricIndex, fieldIndex, [&](KorObject &target, const WellSpec &) {
            setRange(target, range);
            return true;
        }))
        return false;
    // Reached only when the field holds the new range, so a refused edit can be corrected and sent
    // again.
    takeOpen(ws, field);
    return true;
}

// The callback returns false for a field without a range and leaves it untouched.
bool removeRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    return ops::editField(ws, chart, metricIndex, fieldIndex, [](KorObject &field, const WellSpec &) {
        if (!rangeOf(field))
            return false;
        setRange(field, std::nullopt);
        return true;
    });
}

// Gives one line more than there are stops: 10, 20 and 30 become "Below 10", "10 to below 20", "20
// to below 30" and "30 and above". A single stop gives just the first and last lines.
std::string preview(std::uint32_t fieldType, std::uint32_t aggregateType, void *rangeInfo)
{
    std::vector<std::string> stops;
    {
        auto locker = reading();
        // The handle is looked up before it is used, and an object of another type gives an empty
        // preview. The stops are copied out, so the text is built without the lock.
        KorObject *info = ObjectStore::instance().findLocked(rangeInfo);
        if (!info || info->type() != ChartsChartFieldRangeInfo)
            return {};
        stops = textListValue(*info, RangeInfoProp::StopValues);
    }
    // A stop that cannot be formatted is shown as it is stored.
    for (std::string &stop : stops)
        stop = displayValue(fieldType, aggregateType, stop).value_or(stop);
    if (stops.empty())
        return {};
    std::string text = "Below " + stops.front();
    for (std::size_t i = 0; i + 1 < stops.size(); ++i)
        text += "\n" + stops[i] + " to below " + stops[i + 1];
    text += "\n" + stops.back() + " and above";
    return text;
}

// ---- Statistics over the data ------------------------------------------------------------------------------------

FieldStatistics statistics(Service &ws, KorObject *chart, KorObject *field, bool withDistinct)
{
    FieldStatistics result;
    if (!chartOf(ws, chart))
        return result;
    DataSourceModel model;
    void *handle = nullptr;
    {
        auto locker = reading();
        // The field is checked under the same lock that reads the chart's data source handle; one
        // that has gone gives a result with ok false and no error text.
        if (!ObjectStore::instance().findLocked(field))
            return result;
        handle = handleValue(*chart, ChartProp::DataSource);
    }
    KorObject *dataSource = ws.dataSource(handle);
    if (!dataSource) {
        result.error = "The chart has no data source.";
        return result;
    }
    {
        auto locker = reading();
        model = modelOf(*dataSource);
    }
    const std::string column = queryColumnOf(ws, chart, field);
    workspace::SourceLocation location;
    if (!workspace::sourceLocationOf(ws.serverNamed(dataSource, workspace::sourceServerOf(model)), location,
                                     result.error, ws.askPassword())) {
        // A data source that cannot be built says why before its connection.
        const BuiltQuery query = buildQuery(model, std::nullopt);
        if (!query.ok)
            result.error = query.error;
        return result;
    }
    const sql::SqlDialect &dialect = *location.dialect;
    // Built again in the dialect of the located source. The build in the branch above serves only
    // for its error text.
    const BuiltQuery query = buildQuery(model, std::nullopt, dialect);
    if (!query.ok) {
        result.error = query.error;
        return result;
    }
    workspace::SourceDatabase database;
    if (!database.open(location, result.error, &model))
        return result;
    // The data source's query is wrapped as a derived table q. For a column Price the statement
    // has the shape MIN(q.Price), MAX(q.Price), COUNT(DISTINCT q.Price) FROM (query) AS q, with
    // the names quoted by the dialect.
    const std::string quoted = dialect.quoteIdentifier("q") + "." + dialect.quoteIdentifier(column);
    SqlFragment sql;
    // Casting both to text lets the cells be read in one way, whatever the column's type.
    sql.text("SELECT " + dialect.cast("MIN(" + quoted + ")", sql::SqlType::Text) + ", " +
             dialect.cast("MAX(" + quoted + ")", sql::SqlType::Text));
    if (withDistinct)
        sql.text(", COUNT(DISTINCT " + quoted + ")");
    sql.text(" FROM (").append(query.statement).text(") AS ").text(dialect.quoteIdentifier("q"));
    const std::unique_ptr<resultset::ResultStore> rows = database.run(sql, result.error);
    if (!rows || rows->rowCount() < 1)
        return result;
    // MIN and MAX over no rows are NULL, which becomes an empty text here. The column numbers
    // follow the select list, so column 2 exists only when withDistinct is set.
    auto cell = [&](int column) {
        return rows->isNull(0, column) ? std::string() : rows->text(0, column, resultset::TextForm::Full);
    };
    result.minimum = cell(0);
    result.maximum = cell(1);
    if (withDistinct)
        result.distinct = numberOf(cell(2)).value_or(0);
    result.ok = true;
    // The steps above were handed result.error to fill, so it is emptied to keep a successful
    // result free of leftover text.
    result.error.clear();
    return result;
}

// True means that the work was queued, not that a count was found. The message is posted after a
// failed query too, so a receiver has to ask knownDistinctCount for the outcome.
bool fetchDistinctCount(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    KorObject *field = fieldObject(ws, chart, metricIndex, fieldIndex);
    if (!field || !ops::chartDataSource(ws, chart))
        return false;
    std::weak_ptr<Service> weak = ws.weak_from_this();
    auto *target = static_cast<KorObject *>(chart);
    detail::postDataWork([weak, target, field] {
        const std::shared_ptr<Service> live = weak.lock();
        // Both holds last to the end of the job, so the objects are not freed while the query
        // runs. If the workspace or chart has already gone, the job ends without a message.
        const std::shared_ptr<KorObject> objects = live ? live->keepObjects() : nullptr;
        const std::shared_ptr<KorObject> kept = ObjectStore::instance().keep(target);
        if (!objects || !kept)
            return;
        const FieldStatistics found = statistics(*live, target, field, true);
        if (found.ok) {
            std::lock_guard locker(countLock());
            distinctCounts()[field] = found.distinct;
        }
        live->postValue(MiscInfoUpdated, target, DistinctCountReady);
    });
    return true;
}

// Finds the chart from the field and refuses unless dataSource is the one that chart uses. The
// results are stored on the chart, not on the field, so each run replaces those of the field
// measured before.
bool updateMinMax(Service &ws, void *dataSource, void *field)
{
    KorObject *chart = nullptr;
    {
        auto locker = reading();
        if (KorObject *object = ObjectStore::instance().findLocked(field))
            chart = chartOfField(*object);
    }
    if (!chart || !chartOf(ws, chart) || !dataSource || ops::chartDataSource(ws, chart) != dataSource)
        return false;
    std::weak_ptr<Service> weak = ws.weak_from_this();
    auto *target = static_cast<KorObject *>(field);
    detail::postDataWork([weak, chart, target] {
        const std::shared_ptr<Service> live = weak.lock();
        const std::shared_ptr<KorObject> objects = live ? live->keepObjects() : nullptr;
        const std::shared_ptr<KorObject> kept = ObjectStore::instance().keep(chart);
        if (!objects || !kept)
            return;
        // Run before the write lock is taken, because it takes read locks itself and waits for a
        // query.
        FieldStatistics found = statistics(*live, chart, target, false);
        {
            auto locker = writing();
            // Either object may have been deleted during the query, so both are looked up again
            // under the lock. A failed run comes through here too, with empty minimum and maximum.
            if (ObjectStore::instance().findLocked(chart) && ObjectStore::instance().findLocked(target)) {
                if (classOf(std::uint32_t(intValue(*target, ChartFieldProp::FieldType))) == FieldClass::Number) {
                    found.minimum = invariantNumber(found.minimum).value_or(found.minimum);
                    found.maximum = invariantNumber(found.maximum).value_or(found.maximum);
                }
                setTextValue(*chart, ChartProp::FieldMinValue, found.minimum);
                setTextValue(*chart, ChartProp::FieldMaxValue, found.maximum);
            }
        }
        live->postValue(MiscInfoUpdated, chart, MinMaxReady);
    });
    return true;
}

// nullopt means that no count was fetched, which differs from a stored zero.
std::optional<std::int64_t> knownDistinctCount(const void *field)
{
    std::lock_guard locker(countLock());
    const auto found = distinctCounts().find(field);
    return found == distinctCounts().end() ? std::nullopt : std::optional(found->second);
}

// With 100 distinct values log2 is about 6.64, rounded up to 7, plus 1 makes 8 bins; a span from 0
// to 80 then gives 80 / 8 = 10, which roundStep rounds.
std::string binSize(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    KorObject *field = fieldObject(ws, chart, metricIndex, fieldIndex);
    if (!field)
        return {};
    {
        auto locker = reading();
        if (classOf(std::uint32_t(intValue(*field, ChartFieldProp::FieldType))) != FieldClass::Number)
            return {};
    }
    // A count fetched earlier spares the query its COUNT(DISTINCT), though minimum and maximum are
    // still read anew.
    const std::optional<std::int64_t> known = knownDistinctCount(field);
    const FieldStatistics found = statistics(ws, static_cast<KorObject *>(chart), field, !known);
    const std::optional<double> low = numberOf(found.minimum);
    const std::optional<double> high = numberOf(found.maximum);
    if (!found.ok || !low || !high)
        return {};
    // At least 1, since log2(0) is minus infinity. One distinct value gives one bin, and the clamp
    // stops at 50.
    const std::int64_t distinct = std::max<std::int64_t>(known.value_or(found.distinct), 1);
    const double bins = std::clamp(std::ceil(std::log2(double(distinct))) + 1, 1.0, 50.0);
    // Equal minimum and maximum would give a step of zero, so the size is then 1.
    return numberText(*high > *low ? roundStep((*high - *low) / bins) : 1.0);
}

// ---- Typed and stored values -------------------------------------------------------------------------------------

std::optional<std::uint32_t> fieldTypeNamed(Service &ws, void *chart, const std::string &fullDisplayName)
{
    // The first match wins, in the order of the chart's placed fields, the data source's fields
    // and the aggregated names.
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return std::nullopt;
    {
        auto locker = reading();
        if (ObjectElements *metrics = metricsOf(*object)) {
            for (const auto &metric : *metrics) {
                const ObjectElements *fields = fieldsOf(*metric);
                for (std::size_t i = 0; fields && i < fields->size(); ++i) {
                    const auto &field = (*fields)[i];
                    if (textValue(*field, ChartFieldProp::DisplayName) == fullDisplayName)
                        return std::uint32_t(intValue(*field, ChartFieldProp::FieldType));
                }
            }
        }
    }
    for (const ops::NamedField &field : ops::dataSourceFieldList(ws, ops::chartDataSource(ws, chart))) {
        if (field.name == fullDisplayName)
            return field.fieldType;
    }
    // The display filter names a measure by its aggregate, "Sum(...)": its
    // values are of the aggregate's result type.
    for (const ops::NamedField &field : ops::aggregatedFieldList(ws, chart)) {
        if (field.name == fullDisplayName)
            return field.fieldType;
    }
    return std::nullopt;
}

// nullopt means that the text is no value of that type. Types other than numbers, dates and times
// accept every text, an empty one included.
std::optional<std::string> toRaw(std::uint32_t fieldType, const std::string &display)
{
    switch (classOf(fieldType)) {
    case FieldClass::Number:
        return invariantNumber(display);
    case FieldClass::Date:
    case FieldClass::DateTime:
    case FieldClass::Time:
        // Parsed and written again, so what is stored has the form isoText gives this field type
        // and not the typed spelling.
        if (const std::optional<DateTime> value = parseIso(display))
            return isoText(*value, fieldType);
        return std::nullopt;
    default:
        return display;
    }
}

std::string toDisplay(std::uint32_t, const std::string &raw) { return raw; }

// A list skips empty lines but needs at least one value: for a number field "1", an empty line and
// "2" pass, while a list of empty lines alone fails.
bool isValidDisplay(std::uint32_t fieldType, const std::string &display, bool isList)
{
    if (!isList)
        return toRaw(fieldType, display).has_value();
    std::istringstream lines(display);
    std::string line;
    bool any = false;
    while (std::getline(lines, line)) {
        if (line.empty())
            continue;
        any = true;
        if (!toRaw(fieldType, line))
            return false;
    }
    return any;
}

} // namespace korlib::charts::ranges
