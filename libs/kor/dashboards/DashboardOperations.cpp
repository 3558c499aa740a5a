/*
 * Carries out what the program asks of a workspace's dashboards: making, copying and deleting
 * them, listing and refreshing the charts they show, presenting them and refreshing them at an
 * interval. Handles from outside are first resolved to live objects through the workspace, and the
 * dashboard look-up also points the object at its refresh setting and property panel. Charts are
 * matched to page items, and data sources to charts, by id text, so a refresh walks from pages to
 * charts to data sources. Document data is read and written under the store's lock, which the
 * helpers take themselves; open presentations sit in one map shared by the workspaces, under a
 * lock of its own.
 */
#include "DashboardOperations.h"
#include "DashboardPanel.h"

#include "RefreshTimers.h"
#include "callbacks/Callbacks.h"
#include "charts/ChartSpecOfChart.h"
#include "forms/FormMessages.h"
#include "workspace/WorkspaceKinds.h"
#include "variants/VariantStore.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

namespace korlib::workspace::dashboards {

using namespace libkorInterface;

namespace {


// The ids of the charts a dashboard shows on any of its pages (the caller
// holds the store's lock).
std::unordered_set<std::string> shownChartIds(const KorObject &dashboard)
{
    std::unordered_set<std::string> ids;
    if (const ObjectElements *pages = listValue(dashboard, DashboardProp::Pages)) {
        for (const auto &page : *pages) {
            if (const ObjectElements *items = listValue(*page, PageProp::Objects)) {
                for (const auto &item : *items) {
                    const std::string id = textValue(*item, PageObjectProp::ChartUUID);
                    // Items without a chart id are left out; an empty id in the set would make a
                    // chart with no id count as shown. A chart placed on two pages gives one id.
                    if (!id.empty())
                        ids.insert(id);
                }
            }
        }
    }
    return ids;
}

// The workspace's charts in list order, as plain pointers that do not keep the charts alive. It
// takes the reading lock itself, so a caller must not hold the store's lock.
std::vector<KorObject *> chartsOf(Service &ws)
{
    std::vector<KorObject *> charts;
    auto locker = reading();
    if (const ObjectElements *list = listValue(*ws.charts(), ChartsProp::ChartList)) {
        for (const auto &chart : *list)
            charts.push_back(chart.get());
    }
    return charts;
}

// The data sources that the charts read, once each, in the charts' order.
std::vector<KorObject *> dataSourcesOf(Service &ws, const std::vector<KorObject *> &charts)
{
    std::vector<std::string> ids;
    {
        auto locker = reading();
        for (KorObject *chart : charts) {
            const std::string id = textValue(*chart, ChartProp::DataSourceUUID);
            // A linear search keeps the order of first use, which a set would lose: charts reading
            // B, A, B give B, A. Charts without a data source are passed over.
            if (!id.empty() && std::find(ids.begin(), ids.end(), id) == ids.end())
                ids.push_back(id);
        }
    }
    std::vector<KorObject *> result;
    const std::vector<KorObject *> all = ws.dataSources(false);
    // An id that no data source of the workspace carries adds nothing, so the result can be
    // shorter than ids.
    for (const std::string &id : ids) {
        auto locker = reading();
        for (KorObject *dataSource : all) {
            if (textValue(*dataSource, DataSourceProp::Id) == id)
                result.push_back(dataSource);
        }
    }
    return result;
}

// The charts on the dashboard's pages, in the order of the workspace's chart list and not of the
// pages; an id whose chart is gone drops out. chartsOf runs before the lock is taken here, so that
// the thread does not take it twice.
std::vector<KorObject *> shownCharts(Service &ws, KorObject *dashboard)
{
    std::vector<KorObject *> shown;
    const std::vector<KorObject *> charts = chartsOf(ws);
    auto locker = reading();
    const std::unordered_set<std::string> ids = shownChartIds(*dashboard);
    for (KorObject *chart : charts) {
        if (ids.count(textValue(*chart, ChartProp::Id)))
            shown.push_back(chart);
    }
    return shown;
}

// Refreshes what an object shows: a dashboard's charts' data sources, or a
// chart's one.
bool refreshShown(Service &ws, KorObject *object)
{
    const std::vector<KorObject *> charts =
        object->type() == ChartsDashboard ? shownCharts(ws, object) : std::vector<KorObject *>{object};
    for (KorObject *dataSource : dataSourcesOf(ws, charts))
        ws.refresh(dataSource);
    // The result is true even when there was nothing to refresh; what became of the single
    // refreshes is not passed on.
    return true;
}

// Runs the queries of what a dashboard shows again, then its charts, and
// keeps the time for the refresh button's hint.
void refreshDashboardData(Service &ws, KorObject *target)
{
    refreshShown(ws, target);
    // The data worker runs the charts after the data sources' queries.
    for (KorObject *chart : shownCharts(ws, target))
        charts::fetchChartData(ws, chart);
    // The lock is taken only now, because the calls above take it themselves. The time is written
    // straight into the property, not through ws.edit.
    auto locker = writing();
    setIntValue(*target, DashboardProp::LastRefreshTime, nowSeconds());
}

// Orders names without regard to case, byte by byte. The bytes go in as unsigned char because
// std::tolower is undefined for negative values other than EOF, which a plain char above 127 can
// be. "Sales" and "sales" count as equal, so a stable sort leaves them in their earlier order.
bool lessByName(const std::string &a, const std::string &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) < std::tolower(y);
    });
}

// The setting that a dashboard without one of its own shows: every value at
// its default, never written. It is not part of the document, so looking at
// a dashboard never changes the file or leaves a step to undo.
KorObject *defaultSettingFor(const KorObject *dashboard)
{
    static std::mutex lock;
    static std::unordered_map<const void *, std::shared_ptr<KorObject>> made;
    std::lock_guard locker(lock);
    // The map owns the setting and nothing is erased from it, so the returned pointer stays valid.
    // The key is the dashboard's address.
    std::shared_ptr<KorObject> &setting = made[dashboard];
    if (!setting)
        setting = ObjectStore::create(ChartsIntervalRefreshConfig, nullptr);
    return setting.get();
}

// The dashboard's refresh setting: its own one (kept in the file, made by
// the first change of the interval) or the default one. The handle property
// is pointed at it, since a setting read from a file is a new object.
KorObject *settingOf(KorObject *dashboard)
{
    KorObject *setting = nullptr;
    {
        auto locker = reading();
        const ObjectElements *held = listValue(*dashboard, DashboardProp::HeldIntervalRefreshConfig);
        // A dashboard that lacks the list property altogether has no setting, not even the default
        // one; callers must expect nullptr.
        if (!held)
            return nullptr;
        if (!held->empty())
            setting = held->front().get();
        // When the handle already points at the dashboard's own setting, the reading lock is
        // enough. In the other cases the lock is let go first, since a reading lock cannot be
        // turned into a writing one.
        if (setting && handleValue(*dashboard, DashboardProp::IntervalRefreshConfig) == setting)
            return setting;
    }
    if (!setting)
        setting = defaultSettingFor(dashboard);
    auto locker = writing();
    setHandleValue(*dashboard, DashboardProp::IntervalRefreshConfig, setting);
    return setting;
}

// The dashboard's own setting, made now when it has none (inside an edit).
KorObject *ownSettingOf(KorObject &dashboard)
{
    {
        auto locker = reading();
        const ObjectElements *held = listValue(dashboard, DashboardProp::HeldIntervalRefreshConfig);
        if (held && !held->empty())
            return held->front().get();
    }
    // The new setting is created with the dashboard as its second argument, unlike the default
    // one, and becomes the dashboard's own by entering the held list. From then on settingOf finds
    // it at the front and no longer falls back on the default.
    std::shared_ptr<KorObject> made = ObjectStore::create(ChartsIntervalRefreshConfig, &dashboard);
    {
        auto locker = writing();
        if (ObjectElements *held = listValue(dashboard, DashboardProp::HeldIntervalRefreshConfig))
            held->push_back(made);
    }
    // Going through settingOf moves the handle property from the default setting to the new one.
    // The writing lock must be released by then, because settingOf locks again.
    return settingOf(&dashboard);
}

// ---- Presentations ---------------------------------------------------------

struct Presentation {
    std::shared_ptr<KorObject> handle;
    const KorObject *workspace = nullptr; // the charts container
    KorObject *object = nullptr;           // the dashboard or chart presented
    void *sheet = nullptr;                 // its shortcut sheet, freed with it
};

// The keys of a presentation, as the charts library walks its pages, for
// the presentation window's shortcut sheet: a map with "Title" and
// "Sections", each section a "Title" and "Shortcuts" of "Action" and "Key".
void *presentationShortcutSheet()
{
    struct Row {
        const char *action;
        const char *key;
    };
    struct Section {
        const char *title;
        std::vector<Row> rows;
    };
    const Section sections[] = {
        {"Pages",
         {{"Next Page", "Right, Down, Page Down or Space"},
          {"Previous Page", "Left, Up or Page Up"},
          {"First Page", "Home"},
          {"Last Page", "End"}}},
        {"Presentation", {{"End Presentation", "Esc"}, {"Keyboard Shortcuts", "Ctrl+Shift+/"}}},
    };
    // The sheet is built from the inside out: each list or map is filled before it is wrapped in a
    // variant and put into its parent. "Pages" thus becomes a map whose "Shortcuts" list has four
    // pairs, and the top map gets a list of two such sections. The caller receives the outermost
    // variant and has to free it.
    void *list = variants::listCreate();
    for (const Section &section : sections) {
        void *shortcuts = variants::listCreate();
        for (const Row &row : section.rows) {
            void *pair = variants::mapCreate();
            variants::mapSet(pair, "Action", variants::createString(uiText(row.action)));
            variants::mapSet(pair, "Key", variants::createString(uiText(row.key)));
            variants::listAdd(shortcuts, variants::createWithMap(pair), -1);
        }
        void *map = variants::mapCreate();
        variants::mapSet(map, "Title", variants::createString(uiText(section.title)));
        variants::mapSet(map, "Shortcuts", variants::createWithList(shortcuts));
        variants::listAdd(list, variants::createWithMap(map), -1);
    }
    void *sheet = variants::mapCreate();
    variants::mapSet(sheet, "Title", variants::createString(uiText("Presentation Keyboard Shortcuts")));
    variants::mapSet(sheet, "Sections", variants::createWithList(list));
    return variants::createWithMap(sheet);
}

std::mutex &presentationLock()
{
    static std::mutex lock;
    return lock;
}
// Open presentations of all workspaces by handle; presentationLock must be held for every access.
std::unordered_map<const void *, Presentation> &presentations()
{
    static std::unordered_map<const void *, Presentation> open;
    return open;
}

std::optional<Presentation> presentationOf(Service &ws, const void *handle)
{
    std::lock_guard locker(presentationLock());
    const auto found = presentations().find(handle);
    // A handle begun in another workspace is treated as unknown, since the map is shared. The copy
    // returned holds the handle object, so the caller can go on without the lock.
    if (found == presentations().end() || found->second.workspace != ws.charts())
        return std::nullopt;
    return found->second;
}

// ---- Timers ----------------------------------------------------------------

void armTimer(Service &ws, KorObject *dashboard, std::int64_t seconds)
{
    // The timer holds the workspace weakly, so a running timer does not keep a closed workspace
    // alive. When the workspace, its form service or the dashboard is gone, the callback gives 0
    // instead of an interval.
    std::weak_ptr<Service> weak = ws.weak_from_this();
    RefreshTimers::instance().arm(dashboard, seconds, [weak, dashboard]() -> std::int64_t {
        const std::shared_ptr<Service> workspace = weak.lock();
        if (!workspace || !workspace->formService())
            return 0;
        // The captured pointer serves only as a handle until the workspace confirms it. The
        // namespace is spelled out because the captured variable hides the function of the same
        // name.
        KorObject *live = dashboards::dashboard(*workspace, dashboard);
        if (!live)
            return 0;
        refreshDashboardData(*workspace, live);
        // The interval is read anew after each refresh, so the callback answers with the setting
        // as it is now and not as it was when the timer was armed.
        return intervalSeconds(refreshInterval(*workspace, live));
    });
}

} // namespace

// ---- Dashboards ----------------------------------------------------------------

std::vector<KorObject *> dashboards(Service &ws)
{
    std::vector<KorObject *> result;
    auto locker = reading();
    if (const ObjectElements *list = listValue(*ws.charts(), ChartsProp::Dashboards)) {
        for (const auto &item : *list)
            result.push_back(item.get());
    }
    return result;
}

KorObject *dashboardAt(Service &ws, std::size_t index)
{
    auto locker = reading();
    const ObjectElements *list = listValue(*ws.charts(), ChartsProp::Dashboards);
    return list && index < list->size() ? (*list)[index].get() : nullptr;
}

// The entry check of the operations here: nullptr for a handle that is no top-level object of this
// workspace or not a dashboard. It also writes to the object, by pointing it at its setting and
// panel, so it must not be called with the store's lock held.
KorObject *dashboard(Service &ws, const void *handle)
{
    KorObject *object = ws.topLevel(handle);
    if (!object || object->type() != ChartsDashboard)
        return nullptr;
    settingOf(object);
    propertyPanel(ws, object);
    return object;
}

bool openDesign(Service &ws, void *handle)
{
    KorObject *target = dashboard(ws, handle);
    if (!target)
        return false;
    {
        // The design lock covers just this entry and is released before the timer is armed, which
        // reads the setting under the store's lock.
        std::lock_guard locker(ws.designLock());
        ws.openDesigns()[target] = true;
    }
    armTimer(ws, target, intervalSeconds(refreshInterval(ws, target)));
    return true;
}

bool add(Service &ws, const std::string &name, void **made)
{
    if (name.empty() || ws.isNameTaken(ObjectKindCode::Dashboard, name, nullptr)) {
        if (name.empty())
            forms::showError("A dashboard needs a name.");
        else
            forms::showError("A dashboard named \"%s\" exists already.", {name});
        return false;
    }
    std::shared_ptr<KorObject> object = ObjectStore::create(ChartsDashboard, ws.charts());
    {
        // Name, id and times are filled in before ws.add, so the dashboard is complete when the
        // workspace first sees it. One reading of the clock serves both times, which makes them
        // equal for a new dashboard.
        auto locker = writing();
        const std::int64_t now = nowSeconds();
        setTextValue(*object, DashboardProp::Name, name);
        setTextValue(*object, DashboardProp::Id, newIdentifier());
        setIntValue(*object, DashboardProp::CreateTime, now);
        setIntValue(*object, DashboardProp::ModifyTime, now);
        setIntValue(*object, DashboardProp::ObjectVersion, FormatVersion);
    }
    ws.add(object);
    settingOf(object.get());
    ws.showContent(object.get());
    if (made)
        *made = object.get();
    return true;
}

bool duplicate(Service &ws, void *handle, bool openAfterDuplicated)
{
    if (!dashboard(ws, handle))
        return false;
    const std::size_t before = dashboards(ws).size();
    ops::duplicateObjects(ws, {handle});
    const std::vector<KorObject *> after = dashboards(ws);
    // The number of dashboards tells whether a copy was made, as the result of duplicateObjects is
    // not used. The copy is then taken from the end of the list.
    if (after.size() == before)
        return false;
    KorObject *copy = dashboard(ws, after.back());
    if (openAfterDuplicated && copy) {
        openDesign(ws, copy);
        ws.showContent(copy);
    }
    return true;
}

std::string newName(Service &ws) { return ws.freeName(ObjectKindCode::Dashboard, "Dashboard"); }

bool rename(Service &ws, void *handle, const std::string &name)
{
    KorObject *target = dashboard(ws, handle);
    return target && ws.rename(target, name);
}

bool remove(Service &ws, const std::vector<void *> &objects)
{
    // Handles that are not dashboards of this workspace are dropped silently; the call fails only
    // when none is left or the deletion does not go through.
    std::vector<void *> targets;
    for (void *object : objects) {
        if (dashboard(ws, object))
            targets.push_back(object);
    }
    if (targets.empty() || !ops::deleteObjects(ws, targets, {}))
        return false;
    // Timers stop only after the deletion succeeded, so dashboards that stay keep refreshing.
    for (void *target : targets)
        RefreshTimers::instance().stop(target);
    return true;
}

// ---- The chart pane ----------------------------------------------------------------

std::vector<ChartListItem> chartList(Service &ws, void *handle, const ChartFilter &filter)
{
    std::vector<ChartListItem> result;
    KorObject *target = dashboard(ws, handle);
    if (!target)
        return result;
    std::string wantedDataSource;
    if (!filter.allDataSources) {
        for (KorObject *dataSource : ws.dataSources(true)) {
            auto locker = reading();
            if (textValue(*dataSource, DataSourceProp::Name) == filter.dataSourceName)
                wantedDataSource = textValue(*dataSource, DataSourceProp::Id);
        }
        // Without this return an unknown data source name would leave the wanted id empty, and the
        // filter below would let through the charts that have no data source.
        if (wantedDataSource.empty())
            return result;
    }
    // A chart with its sort keys, copied while the lock is held, so that sorting needs neither the
    // lock nor the charts.
    struct Row {
        ChartListItem item;
        std::string name;
        std::int64_t modified = 0;
        std::int32_t type = 0;
    };
    std::vector<Row> rows;
    const std::vector<KorObject *> charts = chartsOf(ws);
    {
        auto locker = reading();
        const std::unordered_set<std::string> shown = shownChartIds(*target);
        for (KorObject *chart : charts) {
            Row row;
            row.item.chart = chart;
            row.item.used = shown.count(textValue(*chart, ChartProp::Id)) > 0;
            row.name = textValue(*chart, ChartProp::Name);
            row.modified = intValue(*chart, ChartProp::ModifyTime);
            row.type = std::int32_t(intValue(*chart, ChartProp::ChartType));
            if (filter.kind == ChartsDashboardChartKindUsed && !row.item.used)
                continue;
            if (filter.kind == ChartsDashboardChartKindUnused && row.item.used)
                continue;
            if (filter.chartType != AnyChartType && row.type != filter.chartType)
                continue;
            if (!filter.allDataSources && textValue(*chart, ChartProp::DataSourceUUID) != wantedDataSource)
                continue;
            rows.push_back(std::move(row));
        }
    }
    switch (filter.sortType) {
    case ChartsDashboardSortTypeByName:
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return lessByName(a.name, b.name); });
        break;
    case ChartsDashboardSortTypeByChartType:
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
            return a.type != b.type ? a.type < b.type : lessByName(a.name, b.name);
        });
        break;
    // Any other sort type puts the chart modified last first. The sorts are stable, so charts with
    // equal keys stay in the order of the workspace's list.
    default:
        std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.modified > b.modified; });
        break;
    }
    for (const Row &row : rows)
        result.push_back(row.item);
    return result;
}

std::vector<std::int32_t> usedChartTypes(Service &ws, void *handle)
{
    std::vector<std::int32_t> types;
    KorObject *target = dashboard(ws, handle);
    if (!target)
        return types;
    for (KorObject *chart : shownCharts(ws, target)) {
        auto locker = reading();
        types.push_back(std::int32_t(intValue(*chart, ChartProp::ChartType)));
    }
    std::sort(types.begin(), types.end());
    // std::unique removes only equal neighbours, hence the sort before it: 3, 1, 3 becomes 1, 3, 3
    // and then 1, 3.
    types.erase(std::unique(types.begin(), types.end()), types.end());
    return types;
}

std::vector<void *> shownChartHandles(Service &ws, void *handle)
{
    KorObject *target = dashboard(ws, handle);
    std::vector<void *> handles;
    if (target)
        for (KorObject *chart : shownCharts(ws, target))
            handles.push_back(chart);
    return handles;
}

bool refreshDashboard(Service &ws, void *handle)
{
    KorObject *target = dashboard(ws, handle);
    if (!target)
        return false;
    refreshDashboardData(ws, target);
    return true;
}

// ---- Presentations ---------------------------------------------------------------

void *beginPresentation(Service &ws, void *object)
{
    KorObject *target = ws.topLevel(object);
    if (!target || (target->type() != ChartsDashboard && target->type() != ChartsChart))
        return nullptr;
    Presentation presentation{ObjectStore::create(ChartsPresentationDashboard, nullptr), ws.charts(), target,
                              presentationShortcutSheet()};
    // The handle is read before the presentation is moved into the map, because the move empties
    // the shared pointer.
    void *handle = presentation.handle.get();
    {
        auto locker = writing();
        // The property refers to the same sheet that the map entry keeps; endPresentation frees it
        // once, through the entry.
        if (StoredValue *slot = presentation.handle->properties().change(DashboardProp::ShortCutVariant))
            *slot = VariantRefValue{presentation.sheet};
    }
    std::lock_guard locker(presentationLock());
    presentations().emplace(handle, std::move(presentation));
    return handle;
}

bool endPresentation(Service &ws, void *presentation)
{
    std::shared_ptr<KorObject> going; // let go after the lock
    {
        std::lock_guard locker(presentationLock());
        const auto found = presentations().find(presentation);
        // A presentation of another workspace is not ended here but reported like one that is not
        // open. The entry's sheet is freed before the entry is erased, since the sheet is a plain
        // pointer that the entry does not free itself.
        if (found != presentations().end() && found->second.workspace == ws.charts()) {
            going = std::move(found->second.handle);
            variants::deleteVariant(found->second.sheet);
            presentations().erase(found);
            return true;
        }
    }
    forms::showError("A presentation was ended that is not open: it was never begun, or it has been ended already.");
    return false;
}

bool runPresentationDataPipeline(Service &ws, void *presentation)
{
    const std::optional<Presentation> open = presentationOf(ws, presentation);
    KorObject *object = open ? ws.topLevel(open->object) : nullptr;
    // True means that the presentation is open and its object still exists, not that any query
    // succeeded.
    return object && refreshShown(ws, object);
}

// The handles of this workspace's open presentations whose charts read dataSource. The pairs are
// copied out first, so the presentations' lock is not held while the charts and data sources are
// looked up under the store's lock.
std::vector<void *> presentationsReading(Service &ws, const void *dataSource)
{
    std::vector<std::pair<void *, KorObject *>> open;
    {
        std::lock_guard locker(presentationLock());
        for (const auto &[handle, presentation] : presentations())
            if (presentation.workspace == ws.charts())
                open.emplace_back(presentation.handle.get(), presentation.object);
    }
    std::vector<void *> reading;
    for (const auto &[handle, object] : open) {
        KorObject *live = ws.topLevel(object);
        if (!live)
            continue;
        const std::vector<KorObject *> charts =
            live->type() == ChartsDashboard ? shownCharts(ws, live) : std::vector<KorObject *>{live};
        const std::vector<KorObject *> sources = dataSourcesOf(ws, charts);
        if (std::find(sources.begin(), sources.end(), dataSource) != sources.end())
            reading.push_back(handle);
    }
    return reading;
}

// ---- Refresh interval -------------------------------------------------------------

std::int64_t intervalSeconds(const RefreshInterval &interval)
{
    switch (interval.type) {
    case ChartsIntervalRefreshTypeMin1: return 60;
    case ChartsIntervalRefreshTypeMins5: return 5 * 60;
    case ChartsIntervalRefreshTypeMins15: return 15 * 60;
    case ChartsIntervalRefreshTypeMins30: return 30 * 60;
    case ChartsIntervalRefreshTypeHour1: return 60 * 60;
    case ChartsIntervalRefreshTypeCustom:
        if (interval.customValue <= 0)
            return 0;
        switch (interval.customUnit) {
        case ChartsIntervalRefreshTimeUnitHour: return interval.customValue * 3600;
        case ChartsIntervalRefreshTimeUnitMinute: return interval.customValue * 60;
        case ChartsIntervalRefreshTimeUnitSecond: return interval.customValue;
        }
        return 0;
    default: return 0;
    }
}

RefreshInterval refreshInterval(Service &ws, void *handle)
{
    RefreshInterval interval;
    KorObject *target = dashboard(ws, handle);
    KorObject *setting = target ? settingOf(target) : nullptr;
    // An unknown dashboard, or one without a setting, reads as a default-constructed interval.
    if (!setting)
        return interval;
    auto locker = reading();
    interval.type = TCMChartsIntervalRefreshType(intValue(*setting, IntervalRefreshProp::IntervalType));
    interval.customValue = intValue(*setting, IntervalRefreshProp::CustomValue);
    interval.customUnit = TCMChartsIntervalRefreshTimeUnit(intValue(*setting, IntervalRefreshProp::CustomUnit));
    return interval;
}

bool updateRefreshInterval(Service &ws, void *handle, const RefreshInterval &interval)
{
    KorObject *target = dashboard(ws, handle);
    if (!target || interval.type >= TCMChartsIntervalRefreshTypeCount)
        return false;
    const bool custom = interval.type == ChartsIntervalRefreshTypeCustom;
    // Value and unit are checked only for a custom interval; for a fixed one the passed values are
    // replaced below and do not matter.
    if (custom && (interval.customValue <= 0 || interval.customUnit >= TCMChartsIntervalRefreshTimeUnitCount))
        return false;
    const RefreshInterval current = refreshInterval(ws, target);
    // The custom value and unit stay as they were while a fixed interval is
    // chosen, so that the custom choice comes back with them.
    RefreshInterval wanted = interval;
    // With a custom 10 minutes stored, choosing five minutes stores the new type beside the
    // untouched 10 and minute, and the timer is armed with 300 seconds.
    if (!custom) {
        wanted.customValue = current.customValue;
        wanted.customUnit = current.customUnit;
    }
    // Choosing the interval already in force makes no edit, and so gives the dashboard no setting
    // of its own. The timer is still armed anew below.
    if (wanted.type != current.type || wanted.customValue != current.customValue ||
        wanted.customUnit != current.customUnit) {
        const bool changed = ws.edit(target, [&](KorObject &object) {
            // The setting is fetched before the writing lock is taken, since ownSettingOf locks by
            // itself. Because it is made inside the edit, a first setting belongs to the same edit
            // as its values.
            KorObject *setting = ownSettingOf(object);
            auto locker = writing();
            setIntValue(*setting, IntervalRefreshProp::IntervalType, wanted.type);
            setIntValue(*setting, IntervalRefreshProp::CustomValue, wanted.customValue);
            setIntValue(*setting, IntervalRefreshProp::CustomUnit, wanted.customUnit);
            return true;
        });
        // A refused edit leaves the timer as it was, so the timer keeps to the stored interval.
        if (!changed)
            return false;
        settingOf(target);
    }
    armTimer(ws, target, intervalSeconds(wanted));
    return true;
}

} // namespace korlib::workspace::dashboards
