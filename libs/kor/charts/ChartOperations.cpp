/*
 * Carries out the edits and queries on charts, their wells and the fields in those wells, for
 * callers that hold only plain handles and indexes. A chart handle is first resolved with chartOf,
 * or with preparedChart where the stored wells are needed, and a handle that is not one of the
 * workspace's ends the call without a change. Edits of wells and colours run as a callback of
 * ws.edit, which takes the store's write lock itself and returns whether it changed anything;
 * edited or lookChanged then spreads the news once that lock is released. A field that enters a
 * well passes through fitToWell, so its aggregation, value operation and range suit that well.
 * Helpers that create objects or read the data source are called before a lock is taken.
 */
#include "ChartOperations.h"

#include "ChartPanel.h"
#include "ChartSpecOfChart.h"

#include "KorInterface.h"
#include "forms/FormMessages.h"
#include "forms/ObjectCopy.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <shared_mutex>

namespace korlib::charts::ops {

using namespace libkorInterface;
using namespace workspace;

namespace {


bool contains(const std::vector<std::uint32_t> &values, std::uint32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// changed, after fetching the chart's data anew when it did change.
bool edited(Service &ws, void *chart, bool changed)
{
    // Callers pass the result of ws.edit as changed, so the callback has ended and its write lock
    // is released before anything is posted or fetched. A refused edit stays silent: no message
    // and no new data.
    if (changed) {
        // --- GA: field wells ---
        // The designer of the chart reloads its wells.
        ws.post("ChartsChartMetricChanged", chart);
        // --- end GA: field wells ---
        chartEdited(ws, chart);
    }
    return changed;
}

// The chart, made ready for its wells; nullptr when it is not one of ws's.
KorObject *preparedChart(Service &ws, void *chart)
{
    // Must be called without the store's lock, as chartOf and prepareChart both require. Preparing
    // matters after a file was read, when wells may be missing and the fields' numbered properties
    // are not filled yet.
    KorObject *object = chartOf(ws, chart);
    prepareChart(ws, object);
    return object;
}

// Keeps what a field has valid for the well it is now in (store locked).
void fitToWell(KorObject &field, const WellSpec &well)
{
    // A setting the well allows is kept, and only one it does not allow is replaced. A field moved
    // between two wells that both allow its aggregation therefore keeps it, while one whose
    // aggregation is missing from aggregatesFor gets the default for its type.
    const auto fieldType = std::uint32_t(intValue(field, ChartFieldProp::FieldType));
    if (!contains(aggregatesFor(well, fieldType), std::uint32_t(intValue(field, ChartFieldProp::AggregateType))))
        setIntValue(field, ChartFieldProp::AggregateType, defaultAggregate(well, fieldType));
    if (!contains(valueOperationsFor(well, fieldType), std::uint32_t(intValue(field, ChartFieldProp::ValueOperation))))
        setIntValue(field, ChartFieldProp::ValueOperation, ChartsValueOperationNone);
    // A range has no default to fall back on, so it is removed where the well takes none. Moving
    // the field back later does not bring it back.
    if (!supportsRange(well, fieldType) && rangeOf(field))
        setRange(field, std::nullopt);
    // --- GA: field wells ---
    // Every field of a well is used by the chart's type.
    setBoolValue(field, ChartFieldProp::IsFieldUsing, true);
    // --- end GA: field wells ---
    persistField(field);
}

// A snapshot of a field's settings, copied under the read lock so that lists of choices can be
// worked out after the lock is released. It does not follow later edits of the field.
struct FieldRead {
    const WellSpec *well = nullptr;
    std::uint32_t fieldType = 0;
    std::uint32_t aggregate = 0;
    std::uint32_t valueOperation = 0;
};

// Takes the store's read lock itself, so callers must not hold it. A result always has a well:
// when the field or the spec is missing, nothing is returned at all, which lets callers use well
// without a test.
std::optional<FieldRead> readField(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object)
        return std::nullopt;
    auto locker = reading();
    KorObject *field = charts::fieldAt(*object, metricIndex, fieldIndex);
    const WellSpec *spec = wellAt(chartTypeOf(*object), metricIndex);
    if (!field || !spec)
        return std::nullopt;
    return FieldRead{spec, std::uint32_t(intValue(*field, ChartFieldProp::FieldType)),
                     std::uint32_t(intValue(*field, ChartFieldProp::AggregateType)),
                     std::uint32_t(intValue(*field, ChartFieldProp::ValueOperation))};
}

void setColors(KorObject &chart, const std::vector<std::int32_t> &colors)
{
    // The caller holds the store's lock exclusively. The list is replaced only where the chart
    // already stores a list of numbers under this property; a value of another kind is left as it
    // is.
    if (StoredValue *stored = chart.properties().change(ChartProp::ColorValues)) {
        if (auto *list = std::get_if<std::vector<std::int32_t>>(stored))
            *list = colors;
    }
}

} // namespace

// ---- Charts ------------------------------------------------------------------------------------------------------

bool openChartDesign(Service &ws, void *chart)
{
    if (!preparedChart(ws, chart))
        return false;
    {
        // The list of open designs has a lock of its own, held only for this entry. The inner
        // block gives it back before data is fetched and observers are told.
        std::lock_guard locker(ws.designLock());
        ws.openDesigns()[chart] = true;
    }
    fetchChartData(ws, chart, true);
    // The designer of the chart shows whether this program
    // reads all of the chart.
    ws.postValue("ChartsChartCompatibleStateChanged", chart, std::intptr_t(ws.compatibility(chart)));
    return true;
}

// A null dataSource is allowed and makes a chart without a source. A handle that is not one of the
// workspace's data sources ends in nullptr without a message, whereas an empty or taken name is
// also shown to the user.
void *addChart(Service &ws, const std::string &name, void *dataSource)
{
    if (name.empty() || ws.isNameTaken(ObjectKindCode::Chart, name, nullptr)) {
        forms::showError(name.empty() ? "A chart needs a name." : "A chart named \"" + name + "\" exists already.");
        return nullptr;
    }
    KorObject *source = dataSource ? ws.dataSource(dataSource) : nullptr;
    if (dataSource && !source)
        return nullptr;
    std::shared_ptr<KorObject> chart = ObjectStore::create(ChartsChart, ws.charts());
    // The wells are made before the write lock is taken, because makeMetrics expects the store's
    // lock to be free. They are moved into the chart further down, and their type must match the
    // ChartType written there.
    ObjectElements metrics = makeMetrics(chart.get(), ChartVerticalBar);
    {
        auto locker = writing();
        const std::int64_t now = nowSeconds();
        setTextValue(*chart, ChartProp::Name, name);
        setTextValue(*chart, ChartProp::Id, newIdentifier());
        setIntValue(*chart, ChartProp::CreateTime, now);
        setIntValue(*chart, ChartProp::ModifyTime, now);
        setIntValue(*chart, ChartProp::ChartType, ChartVerticalBar);
        setIntValue(*chart, ChartProp::ObjectVersion, FormatVersion);
        setHandleValue(*chart, ChartProp::DataSource, source);
        setTextValue(*chart, ChartProp::DataSourceUUID, source ? textValue(*source, DataSourceProp::Id) : "");
        setIntValue(*chart, ChartProp::ColorTemplate, ChartsColorSeriesTemplatePalette1);
        // The template's number and its colours are stored separately, so both are set together
        // here. Otherwise the chart would name a palette whose colours it does not have.
        setColors(*chart, templateColors(ChartsColorSeriesTemplatePalette1));
        if (ObjectElements *list = metricsOf(*chart))
            *list = std::move(metrics);
    }
    // The chart joins the workspace only when its properties and wells are filled, so nobody finds
    // a half-made chart in the list. The handle returned holds no share in the object; from here
    // on it relies on the workspace keeping the chart.
    ws.add(chart);
    ws.showContent(chart.get());
    return chart.get();
}

bool duplicateChart(Service &ws, void *chart, bool openAfterDuplicated)
{
    if (!preparedChart(ws, chart))
        return false;
    // Success is judged by the list growing, and the last chart is taken as the copy. With 3
    // charts before and 4 after, the copy is the one at index 3; with 3 still there, nothing was
    // duplicated and the result is false.
    const std::size_t before = chartsOf(ws).size();
    workspace::ops::duplicateObjects(ws, {chart});
    const std::vector<KorObject *> after = chartsOf(ws);
    if (after.size() <= before)
        return false;
    KorObject *copy = after.back();
    // The handles of the copy are put right before its design is opened, since opening fetches
    // data through them.
    ws.fixHandles(copy);
    if (openAfterDuplicated) {
        openChartDesign(ws, copy);
        ws.showContent(copy);
    }
    return true;
}

std::string newChartName(Service &ws) { return ws.freeName(ObjectKindCode::Chart, "Chart"); }

// False covers both a handle that is not a chart of the workspace and a name that rename refuses.
bool setChartName(Service &ws, void *chart, const std::string &name)
{
    KorObject *object = chartOf(ws, chart);
    return object && ws.rename(object, name);
}

// Takes the read lock itself, so it must be called without the store's lock. nullptr means either
// that the chart has no data source or that the handle is not a chart of the workspace.
void *chartDataSource(Service &ws, void *chart)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return nullptr;
    auto locker = reading();
    return handleValue(*object, ChartProp::DataSource);
}

// A null dataSource detaches the chart from its source, while an unknown handle is ignored. Fields
// already in the wells stay where they are; only the source and its identity are replaced.
void setChartDataSource(Service &ws, void *chart, void *dataSource)
{
    KorObject *object = chartOf(ws, chart);
    KorObject *source = dataSource ? ws.dataSource(dataSource) : nullptr;
    if (!object || (dataSource && !source))
        return;
    const bool changed = ws.edit(
        object,
        [&](KorObject &target) {
            auto locker = writing();
            // Choosing the source the chart already has is no edit, so it causes no messages and
            // no new fetch.
            if (handleValue(target, ChartProp::DataSource) == source)
                return false;
            // The handle and the identity describe the same source and are written under one lock,
            // so a reader never sees the handle of one source with the identity of another.
            setHandleValue(target, ChartProp::DataSource, source);
            setTextValue(target, ChartProp::DataSourceUUID, source ? textValue(*source, DataSourceProp::Id) : "");
            return true;
        },
        "ChartsChartDataSourceChanged");
    // The chart's designer hears of it with the chart as
    // subject and the new data source first in the record.
    if (changed) {
        // The handle is copied as raw bytes into a record of 8 bytes, exactly the size of a
        // pointer on a 64-bit platform. The record is shared, so it can outlive this call for
        // observers that read it later.
        auto record = std::make_shared<std::array<unsigned char, 8>>();
        void *newSource = dataSource;
        std::memcpy(record->data(), &newSource, sizeof newSource);
        ws.postToObjectObservers("ChartsChartDataSourceChanged", chart, record);
    }
    edited(ws, chart, changed);
}

// Works in three steps: the groups of fields are counted under the read lock, place decides where
// each field goes, and the fields are moved under the write lock. The field objects themselves are
// kept, so their names and the settings the new wells allow survive the change.
bool updateChartType(Service &ws, void *chart, std::int32_t chartType)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object || !isChartType(chartType))
        return false;
    return edited(ws, chart, ws.edit(
        object,
        [&](KorObject &target) {
            // The fields of the wells, then those set aside by earlier
            // changes, each group with the well it stands or stood in.
            std::int32_t fromType = 0;
            // One entry for each stored well, then one for each group set aside. A group set aside
            // is described by the type and well it once stood in, not by the chart's present type,
            // so place can judge it by its origin.
            std::vector<FieldGroup> groups;
            std::size_t wellCount = 0;
            {
                auto locker = reading();
                fromType = chartTypeOf(target);
                const ObjectElements *wells = metricsOf(target);
                const ObjectElements *aside = setAsideOf(target);
                if (fromType == chartType || !wells || !aside)
                    return false;
                wellCount = wells->size();
                for (std::size_t m = 0; m < wells->size(); ++m)
                    groups.push_back({wellAt(fromType, std::int32_t(m)), fieldCountOf(*(*wells)[m])});
                for (const auto &group : *aside)
                    groups.push_back({wellAt(std::int32_t(intValue(*group, MetricProp::FromType)),
                                             std::int32_t(intValue(*group, MetricProp::FromWell))),
                                      fieldCountOf(*group)});
            }
            // placed[g][f] is the well of the new type for field f of group g, or negative when
            // there is no room. With placed[0] = {0, -1}, the first field of group 0 goes to well
            // 0 and the second stays behind in its group.
            const auto placed = place(groups, chartType);
            // Made here, between the two locks, because makeMetrics must be called without the
            // store's lock held.
            ObjectElements metrics = makeMetrics(&target, chartType);
            ObjectElements dropped; // outlives the lock
            auto locker = writing();
            ObjectElements *wells = metricsOf(target);
            ObjectElements *aside = setAsideOf(target);
            // The order must be that of groups above, wells first and groups set aside after them,
            // because placed is read with the same index. The copied references also keep the old
            // groups alive while both lists are overwritten below.
            ObjectElements sources = *wells;
            sources.insert(sources.end(), aside->begin(), aside->end());
            // A field the new type has no room for is not lost: it waits,
            // with the well it came from, for a type that has room again.
            ObjectElements stillAside;
            for (std::size_t g = 0; g < sources.size() && g < placed.size(); ++g) {
                KorObject &group = *sources[g];
                ObjectElements *fields = fieldsOf(group);
                ObjectElements left;
                for (std::size_t f = 0; fields && f < fields->size(); ++f) {
                    const std::int32_t to = placed[g][f];
                    if (to < 0) {
                        left.push_back((*fields)[f]);
                        continue;
                    }
                    // The field is fitted to its new well at once, so an aggregation or range the
                    // new type does not allow is gone even if the chart later returns to its old
                    // type.
                    fitToWell(*(*fields)[f], *wellAt(chartType, to));
                    fieldsOf(*metrics[std::size_t(to)])->push_back((*fields)[f]);
                }
                // A group with no field left behind is finished, whether it was a well or a group
                // set aside. It goes to dropped, so its last reference is given up only after the
                // write lock is released.
                if (left.empty()) {
                    dropped.push_back(sources[g]);
                    continue;
                }
                // Only a group that was a well until now gets its origin written, and since the
                // wells come first, g is its well index. A group already set aside keeps its first
                // origin: a field left over from well 2 two changes ago is still recorded as from
                // well 2 of that type.
                if (g < wellCount) {
                    setIntValue(group, MetricProp::FromType, fromType);
                    setIntValue(group, MetricProp::FromWell, std::int64_t(g));
                }
                *fields = std::move(left);
                stillAside.push_back(sources[g]);
            }
            *wells = std::move(metrics);
            *aside = std::move(stillAside);
            // The type is written under the same lock as the new wells. Readers pair stored wells
            // with the specs of this type by index, so the two must change together.
            setIntValue(target, ChartProp::ChartType, chartType);
            return true;
        },
        "ChartsChartTypeChanged"));
}

// The chart only has to exist: the list holds the numbers from 0 to ChartTypeCount - 1 whatever
// its type or data source. A missing chart gives no list at all rather than an empty one.
std::optional<std::vector<std::int32_t>> supportedChartTypes(Service &ws, void *chart)
{
    if (!chartOf(ws, chart))
        return std::nullopt;
    std::vector<std::int32_t> types;
    for (std::int32_t type = 0; type < ChartTypeCount; ++type)
        types.push_back(type);
    return types;
}

// With rowsOnly set, only the fields kept by the projection as last applied are listed; otherwise
// the whole source is. An unknown data source gives an empty list, and a field that cannot be
// resolved is skipped.
std::vector<NamedField> dataSourceFieldList(Service &ws, void *dataSource, bool rowsOnly)
{
    std::vector<NamedField> result;
    if (!ws.dataSource(dataSource))
        return result;
    for (void *field : rowsOnly ? chartableDataSourceFields(ws, dataSource, ChartsFieldSortTypeDefault)
                                : dataSourceFields(ws, dataSource, ChartsFieldSortTypeDefault)) {
        if (const std::optional<SourceField> source = sourceFieldOf(ws, dataSource, field))
            result.push_back({source->displayName, source->fieldType, {}});
    }
    return result;
}

namespace {

// The identities of the data source's fields that its applied projection
// leaves out of the rows.
std::vector<std::string> leftOutFieldUuids(Service &ws, void *dataSource)
{
    const std::vector<void *> all = dataSourceFields(ws, dataSource, ChartsFieldSortTypeDefault);
    const std::vector<void *> kept = chartableDataSourceFields(ws, dataSource, ChartsFieldSortTypeDefault);
    std::vector<std::string> uuids;
    for (void *field : all) {
        if (std::find(kept.begin(), kept.end(), field) != kept.end())
            continue;
        // A field without an identity is left out of the result on purpose. An empty entry here
        // would match each well field that has no identity either, and forEachWellField would hide
        // them all.
        if (const std::optional<SourceField> source = sourceFieldOf(ws, dataSource, field); source && !source->uuid.empty())
            uuids.push_back(source->uuid);
    }
    return uuids;
}

// Each field of the chart's wells with the well it is in, under the store's
// read lock, but those whose column the data source's rows no longer hold;
// nothing for an object that is no chart.
void forEachWellField(Service &ws, void *chart, const std::function<void(const WellSpec &, const KorObject &)> &visit)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object)
        return;
    // Worked out before the read lock is taken, since chartDataSource takes that lock itself and
    // the field lists are read without it.
    const std::vector<std::string> leftOut = leftOutFieldUuids(ws, chartDataSource(ws, chart));
    auto locker = reading();
    const std::int32_t type = chartTypeOf(*object);
    ObjectElements *metrics = metricsOf(*object);
    // visit runs with the read lock held, so it must not change the store or call anything here
    // that takes the lock. A well without a spec in the present type is passed over.
    for (std::size_t m = 0; metrics && m < metrics->size(); ++m) {
        const WellSpec *spec = wellAt(type, std::int32_t(m));
        const ObjectElements *fields = fieldsOf(*(*metrics)[m]);
        if (!spec || !fields)
            continue;
        for (const auto &field : *fields) {
            const std::string uuid = textValue(*field, ChartFieldProp::FieldUUID);
            if (std::find(leftOut.begin(), leftOut.end(), uuid) == leftOut.end())
                visit(*spec, *field);
        }
    }
}

} // namespace

// Lists the measures that are really aggregated. A measure field whose aggregate is
// ChartsAggregateTypeNone2 acts as a group and appears in chartKeyFieldList instead.
std::vector<NamedField> aggregatedFieldList(Service &ws, void *chart)
{
    std::vector<NamedField> result;
    forEachWellField(ws, chart, [&result](const WellSpec &spec, const KorObject &field) {
        const auto aggregate = std::uint32_t(intValue(field, ChartFieldProp::AggregateType));
        if (spec.role != WellRole::Measure || aggregate == ChartsAggregateTypeNone2)
            return;
        const auto fieldType = std::uint32_t(intValue(field, ChartFieldProp::FieldType));
        // A count is a whole number whatever it counts, so counting a text column is reported as
        // Int64. The other aggregates keep the type of the field.
        const bool counted = aggregate == ChartsAggregateTypeCount || aggregate == ChartsAggregateTypeCountDistinct;
        result.push_back({columnNameOf(field, spec), counted ? std::uint32_t(ChartsFieldTypeInt64) : fieldType,
                          aggregateLabel(aggregate)});
    });
    return result;
}

// The exact complement of aggregatedFieldList: group fields with any aggregate, and measures with
// ChartsAggregateTypeNone2. The two conditions must be changed together, or a field would show up
// in both lists or in neither.
std::vector<NamedField> chartKeyFieldList(Service &ws, void *chart)
{
    std::vector<NamedField> result;
    forEachWellField(ws, chart, [&result](const WellSpec &spec, const KorObject &field) {
        // What the measure list names is not offered twice.
        const auto aggregate = std::uint32_t(intValue(field, ChartFieldProp::AggregateType));
        if (spec.role == WellRole::Measure && aggregate != ChartsAggregateTypeNone2)
            return;
        result.push_back({columnNameOf(field, spec), std::uint32_t(intValue(field, ChartFieldProp::FieldType)), {}});
    });
    return result;
}

// ---- Colours -----------------------------------------------------------------------------------------------------

std::uint32_t chartColorTemplate(Service &ws, void *chart, std::uint32_t index)
{
    // Valid indexes run from 0 to 7 and are added to the first palette, so index 2 gives Palette3.
    // This relies on the palettes being numbered without gaps.
    if (!chartOf(ws, chart) || index >= ColorTemplateCount)
        return ChartsColorSeriesTemplateUnknown;
    return ChartsColorSeriesTemplatePalette1 + index;
}

// An unknown template has no colours and is ignored. Applying the template the chart already has
// still counts as an edit, because its colours may differ from the palette's by now. The wells
// stay the same, so this goes through lookChanged and not edited.
void applyColorTemplate(Service &ws, void *chart, std::uint32_t templateEnum)
{
    KorObject *object = chartOf(ws, chart);
    const std::vector<std::int32_t> colors = templateColors(templateEnum);
    if (!object || colors.empty())
        return;
    const bool changed = ws.edit(object, [&](KorObject &target) {
        auto locker = writing();
        setIntValue(target, ChartProp::ColorTemplate, templateEnum);
        setColors(target, colors);
        return true;
    });
    // The chart is drawn in the new colours at once, and its panel names
    // the palette.
    if (changed)
        lookChanged(ws, chart);
}

void resetColors(Service &ws, void *chart)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return;
    const bool changed = ws.edit(object, [&](KorObject &target) {
        auto locker = writing();
        // The template is read under the same lock that writes the colours, so both belong
        // together. A chart whose template is unknown has no colours to return to and stays as it
        // is.
        const std::vector<std::int32_t> colors =
            templateColors(std::uint32_t(intValue(target, ChartProp::ColorTemplate)));
        if (colors.empty())
            return false;
        setColors(target, colors);
        return true;
    });
    // Drawn in the palette's colours at once, as a palette chosen is.
    if (changed)
        lookChanged(ws, chart);
}

// ---- Wells and their fields --------------------------------------------------------------------------------------

std::int32_t metricCount(Service &ws, void *chart)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object)
        return 0;
    auto locker = reading();
    // Counts the wells the type defines, not those stored in the chart.
    return std::int32_t(wellsOf(chartTypeOf(*object)).size());
}

// The answer depends on the chart's type alone, so the chart need not be prepared first. nullptr
// stands for an unknown chart as well as for an index without a well.
const WellSpec *well(Service &ws, void *chart, std::int32_t metricIndex)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return nullptr;
    auto locker = reading();
    return wellAt(chartTypeOf(*object), metricIndex);
}

// 0 means an empty well, but also an unknown chart or an index out of range. A caller that must
// tell them apart checks the well first, as clearFields does.
std::int32_t fieldCount(Service &ws, void *chart, std::int32_t metricIndex)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object || metricIndex < 0)
        return 0;
    auto locker = reading();
    ObjectElements *metrics = metricsOf(*object);
    if (!metrics || std::size_t(metricIndex) >= metrics->size())
        return 0;
    return fieldCountOf(*(*metrics)[std::size_t(metricIndex)]);
}

// The handle returned holds no share in the field and stays good only while the field exists. A
// later edit can remove the field, so the handle should be looked up again rather than kept.
void *fieldAt(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object)
        return nullptr;
    auto locker = reading();
    return charts::fieldAt(*object, metricIndex, fieldIndex);
}

std::string fieldDisplayName(Service &ws, void *chart, void *field)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object)
        return {};
    auto locker = reading();
    std::int32_t m = 0, f = 0;
    // The given handle is only compared with the fields of the wells, and the name is read from
    // the object found at that position. A handle whose field has since been deleted therefore
    // gives an empty name.
    return positionOf(*object, field, m, f) ? textValue(*charts::fieldAt(*object, m, f), ChartFieldProp::DisplayName)
                                            : std::string();
}

// The source is either a field already in this chart, which is copied with its settings, or a
// field of the chart's data source, from which a new one is built. The new object is made first
// and put into the well by an edit afterwards; if the edit refuses, it is simply released.
bool copyField(Service &ws, void *chart, void *source, std::int32_t metricIndex, std::int32_t fieldIndex, bool replace)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object || !source)
        return false;
    // --- GA: field wells ---
    // Without a well the field goes to the first of its kind with room (a
    // number to a measure well, anything else to a group well), failing
    // that to the first with room.
    if (metricIndex < 0 && !replace) {
        // The type is looked up in the chart's data source first and, failing that, in the object
        // itself, which covers a field already in a well. If neither is found the type stays 0.
        std::uint32_t fieldType = 0;
        if (const std::optional<SourceField> from = sourceFieldOf(ws, chartDataSource(ws, chart), source)) {
            fieldType = from->fieldType;
        } else {
            auto locker = reading();
            if (KorObject *own = ObjectStore::instance().findLocked(source))
                fieldType = std::uint32_t(intValue(*own, ChartFieldProp::FieldType));
        }
        const WellRole wanted = classOf(fieldType) == FieldClass::Number ? WellRole::Measure : WellRole::Group;
        auto locker = reading();
        const std::int32_t type = chartTypeOf(*object);
        ObjectElements *metrics = metricsOf(*object);
        // The first pass takes only wells of the wanted role, the second any well; the test of
        // metricIndex ends both as soon as one fits. If a text field finds its single group well
        // full, the second pass gives it the first measure well with room.
        for (const bool sameRole : {true, false}) {
            for (std::int32_t m = 0; metricIndex < 0 && metrics && m < std::int32_t(metrics->size()); ++m) {
                const WellSpec *spec = wellAt(type, m);
                const ObjectElements *fields = fieldsOf(*(*metrics)[std::size_t(m)]);
                if (spec && fields && std::int32_t(fields->size()) < spec->limit &&
                    (!sameRole || spec->role == wanted))
                    metricIndex = m;
            }
        }
        if (metricIndex < 0)
            return false;
    }
    // --- end GA: field wells ---
    std::shared_ptr<KorObject> made;
    {
        KorObject *metric = nullptr;
        std::int32_t m = 0, f = 0;
        bool ownField = false;
        {
            auto locker = reading();
            ObjectElements *metrics = metricsOf(*object);
            if (!metrics || metricIndex < 0 || std::size_t(metricIndex) >= metrics->size())
                return false;
            metric = (*metrics)[std::size_t(metricIndex)].get();
            // Decides how the new field is made below. The copy is made after this lock is
            // released, and the original field stays in its well.
            ownField = positionOf(*object, source, m, f);
        }
        if (ownField) {
            std::optional<forms::ObjectCopy> copy = forms::copyOf(source);
            if (!copy)
                return false;
            made = forms::make(*copy, metric);
        } else {
            const std::optional<SourceField> from = sourceFieldOf(ws, chartDataSource(ws, chart), source);
            if (!from)
                return false;
            // The object is created before the write lock is taken and filled under it. It is not
            // in a well yet, so no reader of the wells meets it half filled.
            made = ObjectStore::create(ChartsChartField, metric);
            auto locker = writing();
            setTextValue(*made, ChartFieldProp::Name, from->name);
            setTextValue(*made, ChartFieldProp::DisplayName, from->displayName);
            setTextValue(*made, ChartFieldProp::TableName, from->table);
            setTextValue(*made, ChartFieldProp::FieldUUID, from->uuid);
            setIntValue(*made, ChartFieldProp::FieldType, from->fieldType);
            setIntValue(*made, ChartFieldProp::DatasetType, from->datasetType);
            setIntValue(*made, ChartFieldProp::AggregateType, ~0u); // made valid below
        }
    }
    return edited(ws, chart, ws.edit(object, [&](KorObject &target) {
        ObjectElements dropped;
        auto locker = writing();
        ObjectElements *metrics = metricsOf(target);
        const WellSpec *spec = wellAt(chartTypeOf(target), metricIndex);
        // Checked again because the lock was released in between, and the chart may have another
        // type or other wells by now.
        if (!metrics || !spec || std::size_t(metricIndex) >= metrics->size())
            return false;
        ObjectElements *fields = fieldsOf(*(*metrics)[std::size_t(metricIndex)]);
        if (!fields)
            return false;
        const auto count = std::int32_t(fields->size());
        if (replace) {
            if (fieldIndex < 0 || fieldIndex >= count)
                return false;
            // The replaced field is kept in dropped, which is declared before the lock and so
            // destroyed after it. The field is never freed while the store is locked.
            dropped.push_back((*fields)[std::size_t(fieldIndex)]);
            (*fields)[std::size_t(fieldIndex)] = made;
        } else {
            // Only an insertion needs room; a replacement leaves the count as it was and works in
            // a full well.
            if (count >= spec->limit)
                return false;
            // A negative index or one past the end appends. With 3 fields, -1 and 5 both give 3,
            // while 1 inserts before the second field.
            const std::int32_t at = fieldIndex < 0 || fieldIndex > count ? count : fieldIndex;
            fields->insert(fields->begin() + at, made);
        }
        fitToWell(*made, *spec);
        return true;
    }));
}

// Either swaps two fields or takes one out and inserts it elsewhere. Afterwards each field
// concerned is fitted to the well it stands in. The checks come before the first change, so a
// refused move leaves both wells untouched.
bool moveField(Service &ws, void *chart, std::int32_t fromMetric, std::int32_t fromField, std::int32_t toMetric,
               std::int32_t toField, bool swap)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object)
        return false;
    return edited(ws, chart, ws.edit(object, [&](KorObject &target) {
        auto locker = writing();
        const std::int32_t type = chartTypeOf(target);
        ObjectElements *metrics = metricsOf(target);
        const WellSpec *fromSpec = wellAt(type, fromMetric);
        const WellSpec *toSpec = wellAt(type, toMetric);
        if (!metrics || !fromSpec || !toSpec || std::size_t(std::max(fromMetric, toMetric)) >= metrics->size())
            return false;
        ObjectElements *from = fieldsOf(*(*metrics)[std::size_t(fromMetric)]);
        ObjectElements *to = fieldsOf(*(*metrics)[std::size_t(toMetric)]);
        // Only a negative toField is refused here. One past the end is valid for a plain move,
        // where it is cut down to the end of the well, but not for a swap.
        if (!from || !to || fromField < 0 || std::size_t(fromField) >= from->size() || toField < 0)
            return false;
        if (swap) {
            // A swap needs a field at both ends, and two different ones. Limits play no part,
            // since neither well's count changes.
            if (std::size_t(toField) >= to->size() || (from == to && fromField == toField))
                return false;
            std::swap((*from)[std::size_t(fromField)], (*to)[std::size_t(toField)]);
            // After the exchange, the place in the source well holds the field that came from the
            // other one, so it is fitted to the source well's spec and the other to the target's.
            fitToWell(*(*from)[std::size_t(fromField)], *fromSpec);
            fitToWell(*(*to)[std::size_t(toField)], *toSpec);
            return true;
        }
        // A full well refuses a newcomer, but its own fields can still be reordered, since that
        // does not add one.
        if (from != to && std::int32_t(to->size()) >= toSpec->limit)
            return false;
        // A reference of its own keeps the field alive between erase and insert, when it may stand
        // in no well.
        std::shared_ptr<KorObject> moving = (*from)[std::size_t(fromField)];
        from->erase(from->begin() + fromField);
        // --- GA: field wells ---
        // A drop index counts the moving field where it stood: dropped
        // further along its own well, it lands one place earlier.
        const std::int32_t wanted = from == to && fromField < toField ? toField - 1 : toField;
        // Measured after the field was taken out. Moving A in A B C D from 0 to 3 gives wanted 2,
        // and inserting into B C D at 2 gives B C A D.
        const std::int32_t at = std::min<std::int32_t>(wanted, std::int32_t(to->size()));
        // --- end GA: field wells ---
        to->insert(to->begin() + at, moving);
        fitToWell(*moving, *toSpec);
        // A field that lands where it stood is no edit. Dropping field 1 of its own well at 1 or
        // at 2 both give place 1, so the result is false and nothing is fetched.
        return !(from == to && at == fromField);
    }));
}

// The handles may come from several wells and are only compared, so unknown ones are passed over.
// The result is true as soon as one field was taken out. Groups set aside by a change of type are
// not searched.
bool deleteFields(Service &ws, void *chart, const std::vector<void *> &fields)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object || fields.empty())
        return false;
    return edited(ws, chart, ws.edit(object, [&](KorObject &target) {
        // Declared before the lock so that the fields taken out are released only after the lock
        // is.
        ObjectElements dropped;
        auto locker = writing();
        ObjectElements *metrics = metricsOf(target);
        if (!metrics)
            return false;
        for (const auto &metric : *metrics) {
            if (ObjectElements *list = fieldsOf(*metric)) {
                takeOut(
                    *list,
                    [&](const std::shared_ptr<KorObject> &field) {
                        return std::find(fields.begin(), fields.end(), field.get()) != fields.end();
                    },
                    dropped);
            }
        }
        return !dropped.empty();
    }));
}

bool clearFields(Service &ws, void *chart, std::int32_t metricIndex)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object || !well(ws, chart, metricIndex))
        return false;
    // Clearing an empty well succeeds without an edit or a new fetch. The check of the well above
    // comes first because fieldCount also gives 0 for a wrong index.
    if (fieldCount(ws, chart, metricIndex) == 0)
        return true;
    return edited(ws, chart, ws.edit(object, [&](KorObject &target) {
        ObjectElements dropped;
        auto locker = writing();
        ObjectElements *metrics = metricsOf(target);
        if (!metrics || std::size_t(metricIndex) >= metrics->size())
            return false;
        ObjectElements *list = fieldsOf(*(*metrics)[std::size_t(metricIndex)]);
        if (!list || list->empty())
            return false;
        // The swap empties the well and hands its fields to dropped in one step; they are released
        // after the lock.
        dropped.swap(*list);
        return true;
    }));
}

// The common path for changing one field in place. change runs at most once, with the write lock
// held, so it must not take the store's lock itself. It returns false when it refuses or nothing
// differs, and must then have left the field untouched, since nothing is persisted or announced in
// that case.
bool editField(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex,
               const std::function<bool(KorObject &field, const WellSpec &well)> &change)
{
    KorObject *object = preparedChart(ws, chart);
    if (!object)
        return false;
    return edited(ws, chart, ws.edit(object, [&](KorObject &target) {
        auto locker = writing();
        KorObject *field = charts::fieldAt(target, metricIndex, fieldIndex);
        const WellSpec *spec = wellAt(chartTypeOf(target), metricIndex);
        if (!field || !spec || !change(*field, *spec))
            return false;
        persistField(*field);
        return true;
    }));
}

// A name must be unique among the fields in all wells of the chart, compared exactly. An empty,
// taken or unchanged name gives false. Only the field's own name changes; the display name still
// tells which data-source field it comes from.
bool renameField(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, const std::string &name)
{
    if (name.empty())
        return false;
    KorObject *object = chartOf(ws, chart);
    return object && editField(ws, chart, metricIndex, fieldIndex, [&](KorObject &field, const WellSpec &) {
               if (textValue(field, ChartFieldProp::Name) == name)
                   return false;
               for (const auto &metric : *metricsOf(*object)) {
                   const ObjectElements *fields = fieldsOf(*metric);
                   for (std::size_t i = 0; fields && i < fields->size(); ++i) {
                       if ((*fields)[i].get() != &field && textValue(*(*fields)[i], ChartFieldProp::Name) == name)
                           return false;
                   }
               }
               setTextValue(field, ChartFieldProp::Name, name);
               return true;
           });
}

// The choices come from aggregateChoicesFor, while updateAggregateType tests against
// aggregatesFor. A choice added to the first but not the second would be offered and then refused.
std::vector<std::uint32_t> aggregateTypes(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    const std::optional<FieldRead> read = readField(ws, chart, metricIndex, fieldIndex);
    return read ? aggregateChoicesFor(*read->well, read->fieldType) : std::vector<std::uint32_t>();
}

bool updateAggregateType(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex,
                         std::uint32_t aggregateType)
{
    return editField(ws, chart, metricIndex, fieldIndex, [&](KorObject &field, const WellSpec &spec) {
        const auto fieldType = std::uint32_t(intValue(field, ChartFieldProp::FieldType));
        // False stands both for an aggregation the well does not allow and for the one already
        // set, so choosing the present one again fetches nothing.
        if (!contains(aggregatesFor(spec, fieldType), aggregateType) ||
            std::uint32_t(intValue(field, ChartFieldProp::AggregateType)) == aggregateType)
            return false;
        setIntValue(field, ChartFieldProp::AggregateType, aggregateType);
        return true;
    });
}

bool supportsActAsGroup(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, bool &acting)
{
    const std::optional<FieldRead> read = readField(ws, chart, metricIndex, fieldIndex);
    // Set on each call, even where the well offers no such switch, and false when the field cannot
    // be read. The return value tells whether the well offers the switch at all.
    acting = read && read->aggregate == ChartsAggregateTypeNone2;
    return read && read->well->actAsGroup;
}

bool toggleActAsGroup(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    return editField(ws, chart, metricIndex, fieldIndex, [&](KorObject &field, const WellSpec &spec) {
        if (!spec.actAsGroup)
            return false;
        const auto fieldType = std::uint32_t(intValue(field, ChartFieldProp::FieldType));
        // There is no separate flag: ChartsAggregateTypeNone2 itself marks a field that acts as a
        // group. Switching on overwrites the aggregation and switching off sets the default, so a
        // count that is not the default is lost after two toggles.
        const bool acting = intValue(field, ChartFieldProp::AggregateType) == ChartsAggregateTypeNone2;
        setIntValue(field, ChartFieldProp::AggregateType,
                    acting ? defaultAggregate(spec, fieldType) : std::uint32_t(ChartsAggregateTypeNone2));
        return true;
    });
}

std::vector<std::uint32_t> sortCategories(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    const std::optional<FieldRead> read = readField(ws, chart, metricIndex, fieldIndex);
    if (!read)
        return {};
    // readField has already shown that chart, well and field exist, but it does not hand out the
    // chart, so it is resolved again here to read its type.
    KorObject *object = chartOf(ws, chart);
    auto locker = reading();
    return sortCategoriesFor(chartTypeOf(*object), *read->well);
}

// Empty when the field cannot be read. updateValueOperation tests against the same list, so what
// is offered here is accepted while the field and its well stay the same.
std::vector<std::uint32_t> valueOperations(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    const std::optional<FieldRead> read = readField(ws, chart, metricIndex, fieldIndex);
    return read ? valueOperationsFor(*read->well, read->fieldType) : std::vector<std::uint32_t>();
}

// Follows the rules of updateAggregateType: an operation the well does not allow and one already
// set both give false and leave the field alone.
bool updateValueOperation(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex,
                          std::uint32_t valueOperation)
{
    return editField(ws, chart, metricIndex, fieldIndex, [&](KorObject &field, const WellSpec &spec) {
        const auto fieldType = std::uint32_t(intValue(field, ChartFieldProp::FieldType));
        if (!contains(valueOperationsFor(spec, fieldType), valueOperation) ||
            std::uint32_t(intValue(field, ChartFieldProp::ValueOperation)) == valueOperation)
            return false;
        setIntValue(field, ChartFieldProp::ValueOperation, valueOperation);
        return true;
    });
}

} // namespace korlib::charts::ops
