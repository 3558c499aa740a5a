#include "DashboardPages.h"

#include "forms/FormJson.h"
#include "workspace/WorkspaceKinds.h"

#include <algorithm>
#include <cmath>
#include <shared_mutex>
#include <unordered_map>

namespace korlib::workspace::dashboards {

namespace json = forms::json;

namespace {

// What the drawing library and the charts library call a placed chart, and
// the paper of a page made from its chart list alone.
constexpr std::int32_t PlacedChartKind = 23;
constexpr const char *DefaultPageWidth = "1920";
constexpr const char *DefaultPageHeight = "1080";
constexpr const char *DrawingKey = "drawing";
// The kind of the entries of a page's objects that stand for placed charts.
constexpr const char *ChartEntryKind = "chart";


json::Value integer(std::int64_t value) { return json::Value::number(std::to_string(value)); }

std::optional<double> numberOf(const json::Value *value)
{
    if (!value || value->type != json::Value::Type::Number)
        return std::nullopt;
    try {
        const double number = std::stod(value->text);
        return std::isfinite(number) ? std::optional<double>(number) : std::nullopt;
    } catch (...) {
        return std::nullopt;
    }
}

std::string stringOf(const json::Value *value)
{
    return value && value->type == json::Value::Type::String ? value->text : std::string();
}

// The chart a placed chart's payload names.
std::string chartIdOfPayload(const std::string &payload)
{
    const std::optional<json::Value> parsed = json::parse(payload);
    return parsed ? stringOf(parsed->member("chartId")) : std::string();
}

struct PlacedChart {
    std::string chartId;
    double x = 0, y = 0, width = 0, height = 0;
};

// The placed charts of a drawing's object list, at any depth, bottom first.
void collectCharts(const json::Value &objects, std::vector<PlacedChart> &out)
{
    if (objects.type != json::Value::Type::Array)
        return;
    for (const json::Value &object : objects.items) {
        if (object.type != json::Value::Type::Object)
            continue;
        const json::Value *bounds = object.member("bounds");
        if (numberOf(object.member("kind")) == double(PlacedChartKind) && bounds &&
            bounds->type == json::Value::Type::Array && bounds->items.size() == 4) {
            PlacedChart chart;
            chart.chartId = chartIdOfPayload(stringOf(object.member("payload")));
            chart.x = numberOf(&bounds->items[0]).value_or(0);
            chart.y = numberOf(&bounds->items[1]).value_or(0);
            chart.width = numberOf(&bounds->items[2]).value_or(0);
            chart.height = numberOf(&bounds->items[3]).value_or(0);
            if (!chart.chartId.empty())
                out.push_back(chart);
        }
        if (const json::Value *children = object.member("children"))
            collectCharts(*children, out);
    }
}

// A page drawing of the paper a page made from its chart list gets.
json::Value drawingWith(json::Value objects)
{
    json::Value drawing = json::Value::object();
    drawing.add("format", json::Value::string("zdrawing-page"));
    drawing.add("version", integer(1));
    drawing.add("width", json::Value::number(DefaultPageWidth));
    drawing.add("height", json::Value::number(DefaultPageHeight));
    drawing.add("objects", std::move(objects));
    return drawing;
}

json::Value emptyDrawing() { return drawingWith(json::Value::array()); }

// The drawing's entry of a chart placed on a page.
json::Value placedChart(std::int64_t number, const std::string &chartId, std::int64_t left, std::int64_t top,
                        std::int64_t width, std::int64_t height)
{
    json::Value payload = json::Value::object();
    payload.add("chartId", json::Value::string(chartId));
    json::Value bounds = json::Value::array();
    bounds.push(integer(left));
    bounds.push(integer(top));
    bounds.push(integer(std::max<std::int64_t>(width, 0)));
    bounds.push(integer(std::max<std::int64_t>(height, 0)));
    json::Value object = json::Value::object();
    object.add("kind", integer(PlacedChartKind));
    object.add("name", json::Value::string("Chart " + std::to_string(number)));
    object.add("bounds", std::move(bounds));
    object.add("payload", json::Value::string(json::write(payload)));
    return object;
}

// A page drawing of the charts a page lists (the caller holds the lock).
json::Value drawingOfObjects(const KorObject &page)
{
    struct Listed {
        std::int64_t z;
        std::string chartId;
        std::int64_t left, top, width, height;
    };
    std::vector<Listed> listed;
    if (const ObjectElements *items = listValue(page, PageProp::Objects)) {
        for (const auto &item : *items) {
            const std::string id = textValue(*item, PageObjectProp::ChartUUID);
            if (id.empty())
                continue;
            listed.push_back({intValue(*item, PageObjectProp::ZOrder), id, intValue(*item, PageObjectProp::Left),
                              intValue(*item, PageObjectProp::Top), intValue(*item, PageObjectProp::Width),
                              intValue(*item, PageObjectProp::Height)});
        }
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed &a, const Listed &b) { return a.z < b.z; });
    json::Value objects = json::Value::array();
    std::int64_t number = 0;
    for (const Listed &chart : listed)
        objects.push(placedChart(++number, chart.chartId, chart.left, chart.top, chart.width, chart.height));
    return drawingWith(std::move(objects));
}

// The drawing a page's extra text keeps, or nullptr.
const json::Value *storedDrawing(const std::optional<json::Value> &extra)
{
    const json::Value *drawing = extra ? extra->member(DrawingKey) : nullptr;
    return drawing && drawing->type == json::Value::Type::Object ? drawing : nullptr;
}

// Each page of a text of pagesText, written out the same way.
std::vector<std::string> pageTexts(const std::string &text)
{
    std::vector<std::string> pages;
    const std::optional<json::Value> root = json::parse(text);
    const json::Value *list = root ? root->member("pages") : nullptr;
    if (list && list->type == json::Value::Type::Array)
        for (const json::Value &page : list->items)
            pages.push_back(json::write(page));
    return pages;
}

using ChartIds = std::unordered_map<std::string, KorObject *>;

// A page of the document as it was before the library's text came.
struct KeptPage {
    std::shared_ptr<KorObject> object;
    std::optional<json::Value> extra;
    std::string drawing; // its stored drawing written out; empty without one
    // Its chart entries with the charts they name, to be taken again.
    std::vector<std::pair<std::string, std::shared_ptr<KorObject>>> charts;
    bool taken = false;
};

// A page of the library's text on its way into the document.
struct ComingPage {
    std::shared_ptr<KorObject> object;
    std::vector<PlacedChart> placed;
    std::vector<std::shared_ptr<KorObject>> entries; // one per placed chart
    std::vector<bool> fresh;                         // entries made for this text
    std::string extra;
};

// The dashboard's pages as they are: each one's extra members, its drawing
// and its chart entries by chart. False when the dashboard holds no list.
bool readKeptPages(KorObject &dashboard, std::vector<KeptPage> &kept)
{
    auto locker = reading();
    const ObjectElements *list = listValue(dashboard, DashboardProp::Pages);
    if (!list)
        return false;
    for (const auto &page : *list) {
        KeptPage old;
        old.object = page;
        old.extra = json::parse(textValue(*page, PageProp::Extra));
        if (const json::Value *drawing = storedDrawing(old.extra))
            old.drawing = json::write(*drawing);
        if (const ObjectElements *items = listValue(*page, PageProp::Objects))
            for (const auto &item : *items)
                if (textValue(*item, PageObjectProp::Kind) == ChartEntryKind)
                    old.charts.emplace_back(textValue(*item, PageObjectProp::ChartUUID), item);
        kept.push_back(std::move(old));
    }
    return true;
}

// The page that goes on as each drawing's: the one holding the same
// drawing, else the one at its place; none for a new page.
std::vector<KeptPage *> continuedPages(std::vector<KeptPage> &kept, const std::vector<std::string> &written)
{
    const std::size_t count = written.size();
    std::vector<KeptPage *> continued(count, nullptr);
    for (std::size_t i = 0; i < count; ++i) {
        for (KeptPage &old : kept) {
            if (!old.taken && !old.drawing.empty() && old.drawing == written[i]) {
                old.taken = true;
                continued[i] = &old;
                break;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!continued[i] && i < kept.size() && !kept[i].taken) {
            kept[i].taken = true;
            continued[i] = &kept[i];
        }
    }
    return continued;
}

// A drawing's page before the lock is taken: its object (the one that goes
// on, else a new one), an entry for each placed chart (the one of a chart
// that stays on it, else a new one) and its extra text.
ComingPage planPage(KorObject &dashboard, const json::Value &drawing, KeptPage *old)
{
    ComingPage page;
    if (const json::Value *objects = drawing.member("objects"))
        collectCharts(*objects, page.placed);
    page.object = old ? old->object : ObjectStore::create(DashboardPageType, &dashboard);
    for (const PlacedChart &chart : page.placed) {
        std::shared_ptr<KorObject> entry;
        if (old) {
            const auto found = std::find_if(old->charts.begin(), old->charts.end(),
                                            [&](const auto &known) { return known.first == chart.chartId; });
            if (found != old->charts.end()) {
                entry = found->second;
                old->charts.erase(found);
            }
        }
        page.fresh.push_back(!entry);
        page.entries.push_back(entry ? entry : ObjectStore::create(DashboardObjectType, page.object.get()));
    }
    json::Value extra = json::Value::object();
    if (old && old->extra && old->extra->type == json::Value::Type::Object)
        for (std::size_t k = 0; k < old->extra->keys.size(); ++k)
            if (old->extra->keys[k] != DrawingKey)
                extra.add(old->extra->keys[k], old->extra->items[k]);
    extra.add(DrawingKey, drawing);
    page.extra = json::write(extra);
    return page;
}

// Under the lock: the page's name, identifier and extra text, and its
// chart entries in drawing order before its other objects; what its list
// held goes to dropped.
void fillPage(ComingPage &page, std::size_t index, const ChartIds &chartsById, ObjectElements &dropped)
{
    KorObject &object = *page.object;
    setTextValue(object, PageProp::Name, "Page " + std::to_string(index + 1));
    if (textValue(object, PageProp::Id).empty())
        setTextValue(object, PageProp::Id, newIdentifier());
    setTextValue(object, PageProp::Extra, page.extra);
    ObjectElements *list = listValue(object, PageProp::Objects);
    if (!list)
        return;
    ObjectElements others;
    for (const auto &item : *list)
        if (textValue(*item, PageObjectProp::Kind) != ChartEntryKind)
            others.push_back(item);
    dropped.insert(dropped.end(), list->begin(), list->end());
    list->clear();
    for (std::size_t z = 0; z < page.placed.size(); ++z) {
        KorObject &entry = *page.entries[z];
        const PlacedChart &chart = page.placed[z];
        if (page.fresh[z]) {
            setTextValue(entry, PageObjectProp::Kind, ChartEntryKind);
            setTextValue(entry, PageObjectProp::Id, newIdentifier());
        }
        setTextValue(entry, PageObjectProp::ChartUUID, chart.chartId);
        setIntValue(entry, PageObjectProp::Left, std::llround(chart.x));
        setIntValue(entry, PageObjectProp::Top, std::llround(chart.y));
        setIntValue(entry, PageObjectProp::Width, std::llround(chart.width));
        setIntValue(entry, PageObjectProp::Height, std::llround(chart.height));
        setIntValue(entry, PageObjectProp::ZOrder, std::int64_t(z));
        const auto found = chartsById.find(chart.chartId);
        setHandleValue(entry, PageObjectProp::SourceChart, found == chartsById.end() ? nullptr : found->second);
        list->push_back(page.entries[z]);
    }
    list->insert(list->end(), others.begin(), others.end());
}

// Rewrites the dashboard's pages from the library's drawings. A page that
// goes on (the one holding the same drawing, else the one at its place) is
// the same object with its identifier, the members of its entry this
// library does not know and the entries of its objects that are not charts;
// a chart entry of a chart that stays on it keeps its identifier. False when
// every page is still where it was, as it was.
bool rewritePages(KorObject &dashboard, const std::vector<json::Value> &drawings, const ChartIds &chartsById)
{
    std::vector<KeptPage> kept;
    if (!readKeptPages(dashboard, kept))
        return false;
    const std::size_t count = drawings.size();
    std::vector<std::string> written(count);
    for (std::size_t i = 0; i < count; ++i)
        written[i] = json::write(drawings[i]);
    const std::vector<KeptPage *> continued = continuedPages(kept, written);
    bool same = count == kept.size();
    for (std::size_t i = 0; same && i < count; ++i)
        same = continued[i] == &kept[i] && kept[i].drawing == written[i];
    if (same)
        return false;

    // The objects are made before the lock is taken; what the lists held
    // goes after it is released.
    std::vector<ComingPage> coming;
    for (std::size_t i = 0; i < count; ++i)
        coming.push_back(planPage(dashboard, drawings[i], continued[i]));
    ObjectElements dropped;
    auto locker = writing();
    for (std::size_t i = 0; i < count; ++i)
        fillPage(coming[i], i, chartsById, dropped);
    ObjectElements *pages = listValue(dashboard, DashboardProp::Pages);
    if (pages) {
        dropped.insert(dropped.end(), pages->begin(), pages->end());
        pages->clear();
        for (const ComingPage &page : coming)
            pages->push_back(page.object);
    }
    return true;
}

} // namespace

std::string pagesText(Service &, KorObject &dashboard, bool objectsOnly)
{
    json::Value pages = json::Value::array();
    {
        auto locker = reading();
        const ObjectElements *list = listValue(dashboard, DashboardProp::Pages);
        if (!list || list->empty())
            return {};
        for (const auto &page : *list) {
            const json::Value *drawing = nullptr;
            std::optional<json::Value> extra;
            if (!objectsOnly) {
                extra = json::parse(textValue(*page, PageProp::Extra));
                drawing = storedDrawing(extra);
            }
            pages.push(drawing ? *drawing : drawingOfObjects(*page));
        }
    }
    json::Value root = json::Value::object();
    root.add("pages", std::move(pages));
    return json::write(root);
}

std::string oneChartPagesText(const std::string &chartId)
{
    json::Value objects = json::Value::array();
    objects.push(placedChart(1, chartId, 0, 0, std::stoll(DefaultPageWidth), std::stoll(DefaultPageHeight)));
    json::Value pages = json::Value::array();
    pages.push(drawingWith(std::move(objects)));
    json::Value root = json::Value::object();
    root.add("current", integer(0));
    root.add("pages", std::move(pages));
    return json::write(root);
}

std::string pagesShowing(const std::string &pages, std::int32_t current)
{
    std::optional<json::Value> parsed = json::parse(pages);
    const json::Value *list = parsed ? parsed->member("pages") : nullptr;
    json::Value root = json::Value::object();
    root.add("current", integer(std::max<std::int32_t>(current, 0)));
    if (list && list->type == json::Value::Type::Array && !list->items.empty()) {
        root.add("pages", *list);
    } else {
        json::Value empty = json::Value::array();
        empty.push(emptyDrawing());
        root.add("pages", std::move(empty));
    }
    return json::write(root);
}

std::int32_t firstChangedPage(const std::string &before, const std::string &after)
{
    const std::vector<std::string> a = pageTexts(before);
    const std::vector<std::string> b = pageTexts(after);
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i] != b[i])
            return std::int32_t(i);
    return a.size() == b.size() ? -1 : std::int32_t(common);
}

bool keepPages(Service &ws, KorObject &dashboard, const std::string &text)
{
    const std::optional<json::Value> root = json::parse(text);
    const json::Value *drawings = root ? root->member("pages") : nullptr;
    if (!drawings || drawings->type != json::Value::Type::Array || drawings->items.empty())
        return false;
    for (const json::Value &drawing : drawings->items)
        if (drawing.type != json::Value::Type::Object)
            return false;
    // The charts by identifier, for the entries' handles.
    std::unordered_map<std::string, KorObject *> chartsById;
    {
        auto locker = reading();
        if (const ObjectElements *charts = listValue(*ws.charts(), ChartsProp::ChartList))
            for (const auto &chart : *charts)
                chartsById[textValue(*chart, ChartProp::Id)] = chart.get();
    }
    return ws.edit(
        &dashboard,
        [&](KorObject &target) { return rewritePages(target, drawings->items, chartsById); },
        // The library's own events tell the designer; the window hears of the
        // edit through the workspace's change and undo notifications.
        nullptr);
}

} // namespace korlib::workspace::dashboards
