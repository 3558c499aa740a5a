/*
 * Keeps the stored form of a chart consistent: its wells (the metrics), the fields in them, and
 * the JSON text in each field's Extra that mirrors some of the field's properties. Loading fills
 * empty properties from Extra, persisting writes properties back to it, and a field's range lives
 * in Extra alone, with the flag and range info object derived from it. The object and field
 * helpers take no lock and rely on the caller's, while the functions that list, prepare or resolve
 * things for a workspace take the store's lock themselves. The last part resolves data source
 * fields to the names and types a chart needs, matching by identity where a name may have changed.
 */
#include "ChartModel.h"

#include "ChartPalettes.h"
#include "KorInterface.h"
#include "forms/FormJson.h"
#include "workspace/DataSourceSql.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <shared_mutex>

namespace korlib::charts {

using namespace libkorInterface;
using namespace workspace;
namespace json = forms::json;

namespace {

// The members of a field's Extra that stand for its numbered properties.
// The file keeps the display name, field identity, aggregation and value
// operation under keys of their own; files written before that kept them
// here, and they are still read from here (written: false).
struct Mirrored {
    const char *key;
    std::int32_t property;
    // Whether the member is a JSON string; otherwise it is a whole number.
    bool text;
    bool written;
};
// Entries with written false are still recognised as this code's own, so any rewrite of Extra
// drops them. Their values must therefore have been revived into the properties before the field
// is persisted.
constexpr std::array MirroredProperties{
    Mirrored{"displayName", ChartFieldProp::DisplayName, true, false},
    Mirrored{"table", ChartFieldProp::TableName, true, true},
    Mirrored{"fieldId", ChartFieldProp::FieldUUID, true, false},
    Mirrored{"aggregate", ChartFieldProp::AggregateType, false, false},
    Mirrored{"datasetType", ChartFieldProp::DatasetType, false, true},
    Mirrored{"valueOperation", ChartFieldProp::ValueOperation, false, false},
};
// The committed range: {"custom": bool, "binSize": text, "stops": [texts]},
// numbers among them in the invariant form. Older files named it "range".
constexpr const char *RangeKey = "rangeInfo";
constexpr const char *OldRangeKey = "range";

// Empty, unparsable or non-object text reads as an empty object, so callers need no error path and
// the next write replaces such text.
json::Value extraOf(const KorObject &field)
{
    std::optional<json::Value> extra = json::parse(textValue(field, ExtraProperty));
    return extra && extra->type == json::Value::Type::Object ? *extra : json::Value::object();
}

// extra without the members this file writes.
json::Value othersOf(const json::Value &extra)
{
    // Members under unknown keys are carried over in their order, so what others keep in Extra
    // survives a rewrite.
    json::Value kept = json::Value::object();
    for (std::size_t i = 0; i < extra.keys.size(); ++i) {
        bool ours = extra.keys[i] == RangeKey || extra.keys[i] == OldRangeKey;
        for (const Mirrored &mirrored : MirroredProperties)
            ours = ours || extra.keys[i] == mirrored.key;
        if (!ours)
            kept.add(extra.keys[i], extra.items[i]);
    }
    return kept;
}

// Accepts only text that is an integer from start to end. "12" gives 12, while "1.5" stops at the
// point, "1e3" stops at the letter, and a number too large for 64 bits fails; all three give
// nullopt.
std::optional<std::int64_t> integerOf(const json::Value &value)
{
    if (value.type != json::Value::Type::Number)
        return std::nullopt;
    std::int64_t number = 0;
    const char *end = value.text.data() + value.text.size();
    const auto [at, error] = std::from_chars(value.text.data(), end, number);
    return error == std::errc() && at == end ? std::optional(number) : std::nullopt;
}

// Writes all three members even when they are empty or false; the presence of the object is itself
// what says that the field has a range.
json::Value rangeValue(const RangeState &range)
{
    json::Value out = json::Value::object();
    out.add("custom", json::Value::of(range.custom));
    out.add("binSize", json::Value::string(range.binSize));
    json::Value stops = json::Value::array();
    for (const std::string &stop : range.stops)
        stops.push(json::Value::string(stop));
    out.add("stops", std::move(stops));
    return out;
}

// others must come from othersOf: the members are added here without looking for existing ones
// under the same keys. Without a range its key is left out, which is how a range is removed. The
// caller holds the store's lock exclusively.
void writeExtra(KorObject &field, const json::Value &others, const std::optional<RangeState> &range)
{
    json::Value extra = others;
    for (const Mirrored &mirrored : MirroredProperties) {
        if (!mirrored.written)
            continue;
        if (mirrored.text)
            extra.add(mirrored.key, json::Value::string(textValue(field, mirrored.property)));
        else
            extra.add(mirrored.key, json::Value::number(std::to_string(intValue(field, mirrored.property))));
    }
    if (range)
        extra.add(RangeKey, rangeValue(*range));
    setTextValue(field, ExtraProperty, json::write(extra));
}

} // namespace

static_assert(ColorTemplateCount == std::uint32_t(zabi::ChartPaletteCount), "one palette per colour template");

std::vector<std::int32_t> templateColors(std::uint32_t templateEnum)
{
    // Tested before the subtraction below, which is unsigned and would wrap for a smaller value.
    // Palette1 itself maps to entry 0 of the table.
    if (templateEnum < ChartsColorSeriesTemplatePalette1 || templateEnum > ChartsColorSeriesTemplatePalette8)
        return {};
    const auto &colors = zabi::ChartPalettes[templateEnum - ChartsColorSeriesTemplatePalette1].colors;
    return {std::begin(colors), std::end(colors)};
}

// ---- Objects ---------------------------------------------------------------------------------------------------

std::int32_t chartTypeOf(const KorObject &chart) { return std::int32_t(intValue(chart, ChartProp::ChartType)); }

// This and the next accessors return the live lists, not copies, so the store's lock must be held
// for as long as the result is used.
ObjectElements *metricsOf(KorObject &chart) { return listValue(chart, ChartProp::Metrics); }

ObjectElements *fieldsOf(KorObject &metric) { return listValue(metric, MetricProp::Fields); }

ObjectElements *setAsideOf(KorObject &chart) { return listValue(chart, ChartProp::SetAside); }

const ObjectElements *setAsideOf(const KorObject &chart) { return listValue(chart, ChartProp::SetAside); }

std::int32_t fieldCountOf(const KorObject &metric)
{
    const ObjectElements *fields = listValue(metric, MetricProp::Fields);
    return fields ? std::int32_t(fields->size()) : 0;
}

// Negative or too large indexes give nil. The indexes address the chart's wells only; fields set
// aside cannot be reached this way.
KorObject *fieldAt(KorObject &chart, std::int32_t metricIndex, std::int32_t fieldIndex)
{
    ObjectElements *metrics = metricsOf(chart);
    if (!metrics || metricIndex < 0 || std::size_t(metricIndex) >= metrics->size() || fieldIndex < 0)
        return nullptr;
    ObjectElements *fields = fieldsOf(*(*metrics)[std::size_t(metricIndex)]);
    return fields && std::size_t(fieldIndex) < fields->size() ? (*fields)[std::size_t(fieldIndex)].get() : nullptr;
}

// The inverse of fieldAt: finds the field by address and sets both indexes only when it returns
// true. A field that was set aside has no position and gives false.
bool positionOf(KorObject &chart, const void *field, std::int32_t &metricIndex, std::int32_t &fieldIndex)
{
    ObjectElements *metrics = metricsOf(chart);
    if (!metrics || !field)
        return false;
    for (std::size_t m = 0; m < metrics->size(); ++m) {
        if (ObjectElements *fields = fieldsOf(*(*metrics)[m])) {
            for (std::size_t f = 0; f < fields->size(); ++f) {
                if ((*fields)[f].get() == field) {
                    metricIndex = std::int32_t(m);
                    fieldIndex = std::int32_t(f);
                    return true;
                }
            }
        }
    }
    return false;
}

// The field's own kind does not prove that a chart holds it, since data sources list objects of
// the same kind. Hence both parents are checked, the fields info and then the chart.
KorObject *chartOfField(KorObject &field)
{
    if (field.type() != ChartsChartField)
        return nullptr;
    KorObject *metric = field.parent();
    KorObject *chart = metric && metric->type() == ChartsChartFieldsInfo ? metric->parent() : nullptr;
    return chart && chart->type() == ChartsChart ? chart : nullptr;
}

namespace {

// The field's range flag and range info follow its range; the range info
// then holds the range as the field keeps it. The caller holds the store's
// lock exclusively.
void showRange(KorObject &field, const std::optional<RangeState> &range)
{
    setBoolValue(field, ChartFieldProp::IsFieldRangeEnabled, range.has_value());
    KorObject *info = nullptr;
    // The list owns the info object, which exists whether or not the field has a range; the handle
    // set at the end is what shows it or hides it.
    if (const ObjectElements *held = listValue(field, FieldProp::HeldRangeInfo); held && !held->empty())
        info = held->front().get();
    // Without a range the info keeps its old values and is only unlinked, so read it through the
    // handle and not through the list.
    if (info && range) {
        setBoolValue(*info, RangeInfoProp::IsCustom, range->custom);
        setTextValue(*info, RangeInfoProp::BinSize, range->binSize);
        setTextListValue(*info, RangeInfoProp::StopValues, range->stops);
    }
    if (auto *handle = field.properties().changeAs<HandleRef>(FieldProp::RangeInfo))
        handle->handle = range ? info : nullptr;
}

} // namespace

// Call after changing a mirrored property, with the store's lock held exclusively. The range is
// read back from the old text before that is overwritten, so it passes through unchanged.
void persistField(KorObject &field)
{
    const json::Value extra = extraOf(field);
    writeExtra(field, othersOf(extra), rangeOf(field));
}

void reviveField(KorObject &field)
{
    // What the properties already hold (set by the designer or read under
    // the file's own keys) stands; Extra only fills what is still empty.
    const json::Value extra = extraOf(field);
    // For numbers zero counts as empty: with "aggregate" 2 in Extra, a property of 0 becomes 2,
    // while a property of 3 stays 3. Members of the wrong JSON type are ignored.
    for (const Mirrored &mirrored : MirroredProperties) {
        const json::Value *value = extra.member(mirrored.key);
        if (!value)
            continue;
        if (mirrored.text) {
            if (value->type == json::Value::Type::String && textValue(field, mirrored.property).empty())
                setTextValue(field, mirrored.property, value->text);
        } else if (const auto number = integerOf(*value); number && intValue(field, mirrored.property) == 0) {
            setIntValue(field, mirrored.property, *number);
        }
    }
    const std::optional<RangeState> range = rangeOf(field);
    // A range read under its older name goes under its own from now on.
    if (extra.member(OldRangeKey))
        writeExtra(field, othersOf(extra), range);
    // The range flag and handle are set even when Extra holds no range, so stale values from
    // loading are cleared.
    showRange(field, range);
    // --- GA: field wells ---
    setBoolValue(field, ChartFieldProp::IsFieldUsing, true);
    // --- end GA: field wells ---
}

// The newer key wins when both are present. Nullopt means no range, but an empty object under the
// key is a range with default values.
std::optional<RangeState> rangeOf(const KorObject &field)
{
    const json::Value extra = extraOf(field);
    const json::Value *range = extra.member(RangeKey);
    if (!range)
        range = extra.member(OldRangeKey);
    if (!range || range->type != json::Value::Type::Object)
        return std::nullopt;
    RangeState state;
    if (const json::Value *custom = range->member("custom"))
        state.custom = custom->type == json::Value::Type::Bool && custom->boolean;
    if (const json::Value *binSize = range->member("binSize"); binSize && binSize->type == json::Value::Type::String)
        state.binSize = binSize->text;
    if (const json::Value *stops = range->member("stops"); stops && stops->type == json::Value::Type::Array) {
        // Stops that are not strings are skipped one by one and do not reject the whole range.
        for (const json::Value &stop : stops->items) {
            if (stop.type == json::Value::Type::String)
                state.stops.push_back(stop.text);
        }
    }
    return state;
}

// Extra is written first because it is what rangeOf reads; the flag and info object only follow
// it. Passing nullopt removes the range. The mirrored properties are written anew along the way.
void setRange(KorObject &field, const std::optional<RangeState> &range)
{
    writeExtra(field, othersOf(extraOf(field)), range);
    showRange(field, range);
}

// ---- Charts of a workspace -----------------------------------------------------------------------------------

KorObject *chartOf(WorkspaceService &ws, const void *handle)
{
    KorObject *top = ws.topLevel(handle);
    return top && top->type() == ChartsChart ? top : nullptr;
}

// The list is a copy, so it can be walked after the lock is gone, but its pointers own nothing: a
// chart removed meanwhile leaves its pointer dangling.
std::vector<KorObject *> chartsOf(WorkspaceService &ws)
{
    std::vector<KorObject *> result;
    auto locker = reading();
    if (const ObjectElements *charts = listValue(*ws.charts(), ChartsProp::ChartList)) {
        for (const auto &chart : *charts)
            result.push_back(chart.get());
    }
    return result;
}

KorObject *chartAt(WorkspaceService &ws, std::size_t index)
{
    auto locker = reading();
    const ObjectElements *charts = listValue(*ws.charts(), ChartsProp::ChartList);
    return charts && index < charts->size() ? (*charts)[index].get() : nullptr;
}

// Makes one empty metric per well of the type, in the order of wellsOf. They get the chart as
// parent but are not yet in its list; inserting them is the caller's part. Each object is created
// before the lock is taken for naming it.
ObjectElements makeMetrics(KorObject *chart, std::int32_t chartType)
{
    ObjectElements metrics;
    for (const WellSpec &well : wellsOf(chartType)) {
        std::shared_ptr<KorObject> metric = ObjectStore::create(ChartsChartFieldsInfo, chart);
        auto locker = writing();
        setTextValue(*metric, MetricProp::Name, well.name);
        metrics.push_back(std::move(metric));
    }
    return metrics;
}

void prepareChart(WorkspaceService &ws, KorObject *chart)
{
    if (!chart)
        return;
    // Held throughout, because the store's lock is released between counting the metrics and
    // appending to them, and another edit in that gap would make the count stale.
    std::lock_guard edits(ws.editLock());
    std::int32_t type = 0;
    std::size_t have = 0;
    {
        auto locker = reading();
        type = chartTypeOf(*chart);
        const ObjectElements *metrics = metricsOf(*chart);
        have = metrics ? metrics->size() : 0;
    }
    // A chart from a file of another version may lack wells of its type.
    ObjectElements missing;
    if (have < wellsOf(type).size()) {
        // Wells are matched by position. With four wells in the type and two metrics present, four
        // are made, the first two discarded and the last two appended. A chart with more metrics
        // than wells keeps them all.
        missing = makeMetrics(chart, type);
        missing.erase(missing.begin(), missing.begin() + std::ptrdiff_t(have));
    }
    auto locker = writing();
    if (ObjectElements *metrics = metricsOf(*chart))
        metrics->insert(metrics->end(), missing.begin(), missing.end());
    // Fields set aside are revived too, so that they are complete if they return to a well.
    for (ObjectElements *groups : {metricsOf(*chart), setAsideOf(*chart)}) {
        for (std::size_t g = 0; groups && g < groups->size(); ++g) {
            if (ObjectElements *fields = fieldsOf(*(*groups)[g])) {
                for (const auto &field : *fields)
                    reviveField(*field);
            }
        }
    }
}

std::vector<void *> dataSourceFields(WorkspaceService &ws, void *dataSource, std::uint32_t sortType)
{
    std::vector<void *> fields;
    ops::allFields(ws, dataSource, nullptr, sortType, fields);
    return fields;
}

std::vector<void *> chartableDataSourceFields(WorkspaceService &ws, void *dataSource, std::uint32_t sortType)
{
    std::vector<void *> fields = dataSourceFields(ws, dataSource, sortType);
    KorObject *target = ws.dataSource(dataSource);
    // For a handle that is no data source of ws the list is returned unfiltered.
    if (!target)
        return fields;
    DataSourceModel model;
    {
        auto locker = reading();
        model = modelOf(*target);
    }
    // The list takes the store's lock of its own.
    const std::vector<std::string> kept = projectedFields(model);
    // An empty projection means no restriction, not that no field may be charted.
    if (kept.empty())
        return fields;
    std::erase_if(fields, [&](void *field) {
        return std::find(kept.begin(), kept.end(), ops::fieldFullName(ws, dataSource, field)) == kept.end();
    });
    return fields;
}

std::optional<SourceField> sourceFieldOf(WorkspaceService &ws, void *dataSource, void *field)
{
    const std::vector<void *> fields = dataSourceFields(ws, dataSource, ChartsFieldSortTypeDefault);
    // Proves that the field belongs to this data source by comparing addresses, before anything is
    // read through the pointer.
    if (!field || std::find(fields.begin(), fields.end(), field) == fields.end())
        return std::nullopt;
    SourceField source;
    source.displayName = ops::fieldFullName(ws, dataSource, field);
    auto locker = reading();
    // Looked up again under the lock, since the field may have been removed after the list above
    // was made.
    KorObject *object = ObjectStore::instance().findLocked(field);
    if (!object)
        return std::nullopt;
    if (object->type() == ChartsChartField) {
        source.name = textValue(*object, FieldProp::Name);
        source.table = textValue(*object, FieldProp::TableName);
        source.uuid = textValue(*object, FieldProp::FieldUUID);
        source.fieldType = std::uint32_t(intValue(*object, FieldProp::FieldType));
        source.datasetType = std::uint32_t(intValue(*object, FieldProp::DatasetType));
        return source;
    }
    // The kinds of custom field keep their identity under different property numbers, which the
    // layout supplies. Their table and dataset type stay at the defaults.
    const CustomFieldLayout layout = customFieldLayout(object->type());
    source.name = source.displayName;
    source.uuid = textValue(*object, layout.uuid);
    // A change-type field states its type, a calculated field counts as double, and the remaining
    // custom kinds count as strings.
    if (object->type() == ChartsDataSourceCustomChangeTypeField)
        source.fieldType = std::uint32_t(intValue(*object, ChangeTypeProp::FieldType));
    else if (object->type() == ChartsDataSourceCustomCalculatedField)
        source.fieldType = ChartsFieldTypeDouble;
    else
        source.fieldType = ChartsFieldTypeString;
    return source;
}

std::string queryColumnOf(WorkspaceService &ws, KorObject *chart, KorObject *field)
{
    void *dataSource = nullptr;
    std::string uuid;
    std::string own;
    {
        // Copies what is needed and releases the lock, because sourceFieldOf in the loop below
        // takes it again for each candidate.
        auto locker = reading();
        dataSource = handleValue(*chart, ChartProp::DataSource);
        uuid = textValue(*field, ChartFieldProp::FieldUUID);
        own = textValue(*field, ChartFieldProp::DisplayName);
    }
    // By identity, so that a renamed node or custom field is still found.
    for (void *candidate : dataSourceFields(ws, dataSource, ChartsFieldSortTypeDefault)) {
        const std::optional<SourceField> source = sourceFieldOf(ws, dataSource, candidate);
        // An empty identity must not match, or a field without one would take the name of the
        // first candidate that lacks one as well.
        if (source && !uuid.empty() && source->uuid == uuid)
            return source->displayName;
    }
    // With no match, for example after the source field was deleted, the name stored in the
    // chart's field is used.
    return own;
}

} // namespace korlib::charts
