#include "ChartDiagrams.h"
#include "ChartMenu.h"

#include "ChartModel.h"
#include "ChartSpecOfChart.h"
#include "ChartWells.h"
#include "KorEntryDecls.h"
#include "dashboards/DashboardOperations.h"
#include "dashboards/DashboardPages.h"
#include "dashboards/MainThreadWork.h"
#include "parameters/ParameterOperations.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceService.h"
#include "workers/SerialWorker.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <map>
#include <mutex>
#include <set>
#include <shared_mutex>

namespace korlib::charts {

using workspace::WorkspaceService;

namespace {

struct TarnLink {
    void *(*workspaceCreate)(const TDVKorServices *) = nullptr;
    void (*workspaceFree)(void *) = nullptr;
    void *(*chartObtainDiagram)(void *, void *) = nullptr;
    ZBool (*chartSetResult)(void *, void *, const TDVChartResult *) = nullptr;
    void *(*dashboardObtain)(void *, void *) = nullptr;
    void *(*dashboardObtainDiagram)(void *, void *) = nullptr;
    ZBool (*dashboardPagesJson)(void *, void *, char **) = nullptr;
    ZBool (*dashboardLoadPages)(void *, void *, const char *) = nullptr;
    void (*freeString)(char *) = nullptr;
    void *(*dataSourceObtainDiagram)(void *, void *) = nullptr; // FJ: optional
    ZBool (*chartWriteSnapshot)(void *, void *, const char *, std::int32_t, std::int32_t) = nullptr; // optional
    ZBool (*canPrintObject)(void *, void *) = nullptr;                                   // optional
    ZBool (*printObject)(void *, void *, std::int32_t, const char *) = nullptr;          // optional
    void (*chartRenamed)(void *, void *, const char *) = nullptr;                        // optional
};

bool tarnLink(TarnLink &link)
{
    void *module = dlopen("libtarn.so", RTLD_NOW | RTLD_NOLOAD);
    if (!module)
        return false;
    link.workspaceCreate = reinterpret_cast<decltype(link.workspaceCreate)>(dlsym(module, "dv_korWorkspaceCreate"));
    link.workspaceFree = reinterpret_cast<decltype(link.workspaceFree)>(dlsym(module, "dv_korWorkspaceFree"));
    link.chartObtainDiagram =
        reinterpret_cast<decltype(link.chartObtainDiagram)>(dlsym(module, "dv_korChartObtainDiagram"));
    link.chartSetResult = reinterpret_cast<decltype(link.chartSetResult)>(dlsym(module, "dv_korChartSetResult"));
    link.dashboardObtain = reinterpret_cast<decltype(link.dashboardObtain)>(dlsym(module, "dv_korDashboardObtain"));
    link.dashboardObtainDiagram =
        reinterpret_cast<decltype(link.dashboardObtainDiagram)>(dlsym(module, "dv_korDashboardObtainDiagram"));
    link.dashboardPagesJson =
        reinterpret_cast<decltype(link.dashboardPagesJson)>(dlsym(module, "dv_korDashboardPagesJson"));
    link.dashboardLoadPages =
        reinterpret_cast<decltype(link.dashboardLoadPages)>(dlsym(module, "dv_korDashboardLoadPages"));
    link.freeString = reinterpret_cast<decltype(link.freeString)>(dlsym(module, "dv_freeString"));
    link.dataSourceObtainDiagram = // FJ
        reinterpret_cast<decltype(link.dataSourceObtainDiagram)>(dlsym(module, "dv_korDataSourceObtainDiagram"));
    link.chartWriteSnapshot =
        reinterpret_cast<decltype(link.chartWriteSnapshot)>(dlsym(module, "dv_korChartWriteSnapshot"));
    link.canPrintObject = reinterpret_cast<decltype(link.canPrintObject)>(dlsym(module, "dv_korCanPrintObject"));
    link.printObject = reinterpret_cast<decltype(link.printObject)>(dlsym(module, "dv_korPrintObject"));
    link.chartRenamed = reinterpret_cast<decltype(link.chartRenamed)>(dlsym(module, "dv_korChartRenamed"));
    // The program's load keeps the module; this reference goes.
    dlclose(module);
    return link.workspaceCreate && link.workspaceFree && link.chartObtainDiagram && link.chartSetResult &&
           link.dashboardObtain && link.dashboardObtainDiagram && link.dashboardPagesJson &&
           link.dashboardLoadPages && link.freeString;
}

struct LibraryWorkspace {
    void *handle = nullptr;
    TarnLink link;
    std::weak_ptr<WorkspaceService> service;
    std::set<const void *> diagrams;   // the charts whose diagram was asked for
    // The chart type each chart's diagram last drew.
    std::map<const void *, std::int32_t> drawnTypes;
    // The dashboards whose pages the library was given, each with the
    // document's text of its pages when the two were last in step.
    std::map<const void *, std::string> dashboards;
    // Each presented chart's own dashboard, one page holding only the chart;
    // kept while the workspace is, as the library keys its dashboard by it.
    std::map<const void *, std::shared_ptr<KorObject>> oneChartDashboards;
};

// The texts of the latest copies, which the program reads from the copy's
// notification after it was posted.
struct CopiedObjects {
    std::string json;
    std::string text;
};
constexpr std::size_t KeptCopies = 16;

// Never destroyed: workspace services still alive when libkor is unloaded go
// after this file's other statics would have.
struct Kept {
    std::mutex lock;
    std::map<const WorkspaceService *, LibraryWorkspace> workspaces;
    // The question behind each chart's last result, for a diagram made after it.
    std::map<std::pair<const WorkspaceService *, const void *>, ChartQuerySpec> lastSpecs;
    std::deque<std::unique_ptr<CopiedObjects>> copies;
};
Kept &kept()
{
    static Kept *const state = new Kept;
    return *state;
}

std::filesystem::path snapshotFolder();

// A chart renamed: the objects of the charts library's dashboards that were
// called by its old name follow. Only a workspace the library already has.
void chartRenamed(WorkspaceService &ws, void *chart, const std::string &oldName)
{
    void *handle = nullptr;
    TarnLink link;
    {
        const std::lock_guard guard(kept().lock);
        const auto found = kept().workspaces.find(&ws);
        if (found == kept().workspaces.end())
            return;
        handle = found->second.handle;
        link = found->second.link;
    }
    if (!link.chartRenamed)
        return;
    // The library's pages live on the main thread.
    workspace::dashboards::runOnMainThreadAndWait([&] { link.chartRenamed(handle, chart, oldName.c_str()); });
}

void serviceGone(const WorkspaceService *ws)
{
    LibraryWorkspace gone;
    {
        const std::lock_guard guard(kept().lock);
        std::erase_if(kept().lastSpecs, [ws](const auto &entry) { return entry.first.first == ws; });
        const auto found = kept().workspaces.find(ws);
        if (found == kept().workspaces.end())
            return;
        gone = std::move(found->second);
        kept().workspaces.erase(found);
    }
    std::vector<std::string> pictures;
    for (const void *chart : gone.diagrams)
        pictures.push_back(chartSnapshotPath(*ws, chart));
    auto takeApart = [gone = std::move(gone), pictures = std::move(pictures)] {
        // The program may have unloaded the charts library already (a
        // service that outlives the context); its workspace went with it then.
        if (void *module = dlopen("libtarn.so", RTLD_NOW | RTLD_NOLOAD)) {
            gone.link.workspaceFree(gone.handle);
            dlclose(module);
        }
        std::error_code ignored;
        for (const std::string &picture : pictures)
            std::filesystem::remove(picture, ignored);
        // The folder goes with the last picture in it.
        std::filesystem::remove(snapshotFolder(), ignored);
    };
    // The last holder of a workspace may be a fetch on the data thread; the
    // library's workspace, whose diagrams the windows draw, is taken apart
    // on the main thread all the same.
    if (SerialWorker::onWorkerThread())
        workspace::dashboards::runOnMainThread(std::move(takeApart));
    else
        takeApart();
}

// The size of the pictures written for the lists' tiles: the shape of a
// chart diagram, large enough for a tile on a high-resolution screen.
constexpr std::int32_t SnapshotWidth = 400;
constexpr std::int32_t SnapshotHeight = 250;

// The folder of this process's chart pictures, made on first use.
std::filesystem::path snapshotFolder()
{
    std::error_code failed;
    std::filesystem::path folder = std::filesystem::temp_directory_path(failed);
    if (failed)
        folder = "/tmp";
    return folder / ("zelmora-snapshots-" + std::to_string(long(::getpid())));
}

// Makes the folder, readable by this user alone; false when the name is
// taken by anything else (a link, another user's folder, a file), so no
// picture is written where someone else could swap or read it.
bool snapshotFolderReady()
{
    const std::string folder = snapshotFolder().string();
    ::mkdir(folder.c_str(), 0700);
    struct stat info {};
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid() &&
           (info.st_mode & 0077) == 0;
}

std::int32_t pointerListCount(void *list) { return kor_handleVectorCount(list); }
void *pointerListItem(void *list, std::int32_t index) { return kor_handleVectorItem(list, index); }


// The service a libtarn workspace was made for (its user data), while alive.
std::shared_ptr<WorkspaceService> serviceOf(void *userData, TarnLink *link = nullptr, void **handle = nullptr)
{
    const std::lock_guard guard(kept().lock);
    const auto found = kept().workspaces.find(static_cast<const WorkspaceService *>(userData));
    if (found == kept().workspaces.end())
        return nullptr;
    if (link)
        *link = found->second.link;
    if (handle)
        *handle = found->second.handle;
    return found->second.service.lock();
}

// A text of a chart written into the caller's buffer (cut to size) and its
// full length answered; -1 for a handle that is no chart of the workspace,
// or an empty text.
std::int32_t writeChartText(void *userData, void *chart, char *buffer, std::int32_t size, std::int32_t property)
{
    const auto ws = serviceOf(userData);
    KorObject *object = ws ? chartOf(*ws, chart) : nullptr;
    if (!object)
        return -1;
    std::string text;
    {
        auto locker = reading();
        text = workspace::textValue(*object, property);
    }
    if (text.empty())
        return -1;
    if (buffer && size > 0) {
        const std::size_t taken = std::min(text.size(), std::size_t(size - 1));
        std::copy_n(text.data(), taken, buffer);
        buffer[taken] = '\0';
    }
    return std::int32_t(text.size());
}

std::int32_t chartIdentifier(void *userData, void *chart, char *buffer, std::int32_t size)
{
    return writeChartText(userData, chart, buffer, size, workspace::ChartProp::Id);
}

std::int32_t chartName(void *userData, void *chart, char *buffer, std::int32_t size)
{
    return writeChartText(userData, chart, buffer, size, workspace::ChartProp::Name);
}

std::int32_t chartTheme(void *userData)
{
    const auto ws = serviceOf(userData);
    const std::string theme = ws ? ws->chartTheme() : std::string();
    return theme == "dark" ? DVChartThemeStyleDark : theme == "light" ? DVChartThemeStyleLight : DVChartThemeStyleDefault;
}

void setChartTheme(void *userData, std::int32_t style)
{
    if (const auto ws = serviceOf(userData))
        ws->setChartTheme(style == DVChartThemeStyleDark    ? "dark"
                          : style == DVChartThemeStyleLight ? "light"
                                                            : "");
}

void *chartWithIdentifier(void *userData, const char *identifier)
{
    const auto ws = serviceOf(userData);
    if (!ws || !identifier || !*identifier)
        return nullptr;
    const std::vector<KorObject *> charts = chartsOf(*ws);
    auto locker = reading();
    for (KorObject *chart : charts)
        if (workspace::textValue(*chart, workspace::ChartProp::Id) == identifier)
            return chart;
    return nullptr;
}

void setInterface(void *dashboard, std::int32_t property, void *pointer)
{
    ObjectStore &store = ObjectStore::instance();
    const std::unique_lock locker(store.lock());
    KorObject *object = store.findLocked(dashboard);
    StoredValue *value = object ? object->properties().change(property) : nullptr;
    if (auto *slot = value ? std::get_if<InterfaceRef>(value) : nullptr)
        slot->pointer = pointer;
}

// The library's pages of a dashboard into the document.
void keepLibraryPages(WorkspaceService &ws, const TarnLink &link, void *handle, void *dashboard)
{
    KorObject *object = ws.topLevel(dashboard);
    char *text = nullptr;
    if (!object || !link.dashboardPagesJson(handle, dashboard, &text) || !text)
        return;
    const std::string pages(text);
    link.freeString(text);
    workspace::dashboards::keepPages(ws, *object, pages);
    const std::string inStep = workspace::dashboards::pagesText(ws, *object, false);
    const std::lock_guard guard(kept().lock);
    const auto found = kept().workspaces.find(&ws);
    if (found != kept().workspaces.end())
        found->second.dashboards[dashboard] = inStep;
}

// The document's pages given back to the library for every dashboard whose
// pages an undo or redo changed, each showing its first changed page; the
// designer hears of it as of any change of the page list.
void reloadChangedPages(const std::shared_ptr<WorkspaceService> &ws)
{
    TarnLink link;
    void *handle = nullptr;
    std::map<const void *, std::string> known;
    {
        const std::lock_guard guard(kept().lock);
        const auto found = kept().workspaces.find(ws.get());
        if (found == kept().workspaces.end())
            return;
        link = found->second.link;
        handle = found->second.handle;
        known = found->second.dashboards;
    }
    for (const auto &[constDashboard, before] : known) {
        void *dashboard = const_cast<void *>(constDashboard);
        KorObject *object = ws->topLevel(dashboard);
        if (!object)
            continue;
        const std::string now = workspace::dashboards::pagesText(*ws, *object, false);
        const std::int32_t changed = workspace::dashboards::firstChangedPage(before, now);
        if (changed < 0)
            continue;
        {
            const std::lock_guard guard(kept().lock);
            const auto found = kept().workspaces.find(ws.get());
            if (found != kept().workspaces.end())
                found->second.dashboards[dashboard] = now;
        }
        bool loaded = link.dashboardLoadPages(handle, dashboard,
                                              workspace::dashboards::pagesShowing(now, changed).c_str());
        if (!loaded) {
            const std::string listed = workspace::dashboards::pagesText(*ws, *object, true);
            loaded = link.dashboardLoadPages(handle, dashboard,
                                             workspace::dashboards::pagesShowing(listed, changed).c_str());
        }
        if (!loaded)
            continue;
        void *libraryDashboard = link.dashboardObtain(handle, dashboard);
        void *page = link.dashboardObtainDiagram(handle, dashboard);
        setInterface(dashboard, workspace::DashboardProp::CurrentDiagram, page);
        std::vector<unsigned char> record(16, 0);
        std::memcpy(record.data(), &libraryDashboard, sizeof(void *));
        std::memcpy(record.data() + 8, &page, sizeof(void *));
        ws->post("ChartsDashboardPageDiagramListChanged", dashboard, std::move(record));
    }
}

bool isOneChartDashboard(const WorkspaceService &ws, const void *dashboard)
{
    const std::lock_guard guard(kept().lock);
    const auto found = kept().workspaces.find(&ws);
    if (found == kept().workspaces.end())
        return false;
    for (const auto &[chart, board] : found->second.oneChartDashboards)
        if (board.get() == dashboard)
            return true;
    return false;
}

void dashboardEvent(void *userData, const TDVKorDashboardEvent *event)
{
    if (!event || event->size < sizeof(TDVKorDashboardEvent))
        return;
    TarnLink link;
    void *handle = nullptr;
    const auto ws = serviceOf(userData, &link, &handle);
    void *dashboard = event->coreDashboard;
    if (!ws)
        return;
    if (!ws->topLevel(dashboard) || ws->kindOf(dashboard) != workspace::ObjectKindCode::Dashboard) {
        // A chart's own dashboard is not the document's: its page is only
        // shown and left, never edited.
        if (!isOneChartDashboard(*ws, dashboard) ||
            (event->kind != dvKorEventPageShown && event->kind != dvKorEventSwitchPageRequested))
            return;
    }
    switch (event->kind) {
    case dvKorEventPagesChanged: {
        keepLibraryPages(*ws, link, handle, dashboard);
        // A chart placed by a pasted or duplicated page is drawn with its data.
        drawDashboardCharts(ws, dashboard, false);
        setInterface(dashboard, workspace::DashboardProp::CurrentDiagram, event->page);
        // The library's dashboard at 0, the page to show at 8.
        std::vector<unsigned char> record(16, 0);
        std::memcpy(record.data(), &event->dashboard, sizeof(void *));
        std::memcpy(record.data() + 8, &event->page, sizeof(void *));
        ws->post("ChartsDashboardPageDiagramListChanged", dashboard, std::move(record));
        break;
    }
    case dvKorEventPageShown:
        setInterface(dashboard, workspace::DashboardProp::CurrentDiagram, event->page);
        break;
    case dvKorEventObjectsChanged:
        keepLibraryPages(*ws, link, handle, dashboard);
        // A chart just placed on the page may never have been drawn in this
        // workspace (no designer of it opened yet): its diagram is made and
        // its data fetched, which the page then draws.
        drawDashboardCharts(ws, dashboard, false);
        ws->post("ChartsDashboardObjectListChanged", dashboard);
        break;
    case dvKorEventObjectsEdited:
        keepLibraryPages(*ws, link, handle, dashboard);
        ws->post("ChartsDashboardObjectListPropertyChanged", dashboard);
        break;
    case dvKorEventSelectionChanged:
        ws->post("ChartsObjectPropertyChanged", dashboard);
        break;
    case dvKorEventObjectsCopied: {
        if (!event->json)
            break;
        auto copy = std::make_unique<CopiedObjects>();
        copy->json = event->json;
        copy->text = event->text ? event->text : "";
        // The JSON's byte size at 0, the JSON at 8, the plain text at 16.
        std::vector<unsigned char> record(24, 0);
        const std::int64_t size = std::int64_t(copy->json.size());
        const char *json = copy->json.c_str();
        const char *text = copy->text.c_str();
        std::memcpy(record.data(), &size, sizeof size);
        std::memcpy(record.data() + 8, &json, sizeof json);
        std::memcpy(record.data() + 16, &text, sizeof text);
        {
            const std::lock_guard guard(kept().lock);
            kept().copies.push_back(std::move(copy));
            if (kept().copies.size() > KeptCopies)
                kept().copies.pop_front();
        }
        ws->post("ChartsObjectCopied", dashboard, std::move(record));
        break;
    }
    case dvKorEventPasteRequested:
        ws->postValue("ChartsObjectPasted", dashboard, event->flag ? 1 : 0);
        break;
    case dvKorEventSwitchPageRequested: {
        // The action at 0, the use case at 4, the page to go to at 8.
        std::vector<unsigned char> record(12, 0);
        std::memcpy(record.data(), &event->action, 4);
        std::memcpy(record.data() + 4, &event->useCase, 4);
        std::memcpy(record.data() + 8, &event->pageIndex, 4);
        ws->post("ChartsDashboardSwitchPageRequired", dashboard, std::move(record));
        break;
    }
    default:
        break;
    }
}

// The chart's look as libtarn takes it; false when chart is not one of ws's.
bool chartLook(WorkspaceService &ws, void *chart, ChartLook &look)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return false;
    std::string title;
    {
        auto locker = reading();
        title = workspace::textValue(*object, workspace::ChartProp::Title);
    }
    // A parameter's placeholder in the title shows the parameter's value.
    title = workspace::parameters::withCurrentValues(ws, title);
    auto locker = reading();
    look.chartType = chartTypeOf(*object);
    look.colorTemplate = std::int32_t(workspace::intValue(*object, workspace::ChartProp::ColorTemplate));
    look.title = std::move(title);
    look.valueLabels = workspace::boolValue(*object, workspace::ChartProp::ValueLabels);
    look.hideLegend = workspace::boolValue(*object, workspace::ChartProp::HideLegend);
    look.hideGridLines = workspace::boolValue(*object, workspace::ChartProp::HideGridLines);
    if (workspace::boolValue(*object, workspace::ChartProp::ShowXAxisTitle))
        look.xAxisTitle = workspace::textValue(*object, workspace::ChartProp::XAxisTitle);
    if (workspace::boolValue(*object, workspace::ChartProp::ShowYAxisTitle))
        look.yAxisTitle = workspace::textValue(*object, workspace::ChartProp::YAxisTitle);
    // The chart's own series colours
    if (const StoredValue *stored = object->properties().find(workspace::ChartProp::ColorValues))
        if (const auto *list = std::get_if<std::vector<std::int32_t>>(stored))
            look.seriesColors = *list;
    return isChartType(look.chartType);
}

// A data source's join tree for its diagram, read under the store's lock
// and handed over after it.
ZBool dataSourceJoinTree(void *userData, void *dataSource, void *receiver,
                         void (*receive)(void *receiver, const TDVJoinTree *tree))
{
    const auto ws = serviceOf(userData);
    KorObject *target = ws ? ws->dataSource(dataSource) : nullptr;
    if (!target || !receive)
        return 0;
    struct Row {
        void *node = nullptr;
        void *join = nullptr;
        std::string name, id, parent, conditions;
        std::int32_t nodeType = 0, joinType = 0, conditionCount = 0;
    };
    std::vector<Row> rows;
    {
        auto locker = reading();
        if (const ObjectElements *nodes = workspace::listValue(*target, workspace::DataSourceProp::Nodes)) {
            for (const auto &item : *nodes) {
                Row row;
                row.node = item.get();
                row.name = workspace::textValue(*item, workspace::NodeProp::DisplayName);
                row.id = workspace::textValue(*item, workspace::NodeProp::DatasetUUID);
                row.parent = workspace::textValue(*item, workspace::NodeProp::ParentUUID);
                row.nodeType = std::int32_t(workspace::intValue(*item, workspace::NodeProp::NodeType));
                auto *join = static_cast<KorObject *>(workspace::handleValue(*item, workspace::NodeProp::Join));
                if (join && !row.parent.empty()) {
                    row.join = join;
                    row.joinType = std::int32_t(workspace::intValue(*join, workspace::JoinProp::JoinType));
                    if (const ObjectElements *conditions = workspace::listValue(*join, workspace::JoinProp::Conditions)) {
                        for (const auto &condition : *conditions) {
                            namespace C = workspace::JoinConditionProp;
                            const auto side = [&](std::int32_t table, std::int32_t field, std::int32_t custom) {
                                const std::string text = workspace::textValue(*condition, custom);
                                return text.empty() ? workspace::textValue(*condition, table) + "." +
                                                          workspace::textValue(*condition, field)
                                                    : text;
                            };
                            if (!row.conditions.empty())
                                row.conditions += "\n";
                            row.conditions += side(C::LeftTableName, C::LeftFieldName, C::LeftCustomCondition) + " " +
                                              workspace::textValue(*condition, C::CompareOperator) + " " +
                                              side(C::RightTableName, C::RightFieldName, C::RightCustomCondition);
                            ++row.conditionCount;
                        }
                    }
                }
                rows.push_back(std::move(row));
            }
        }
    }
    // Tree order: every node after its parent; a node whose parent is gone
    // hangs from nothing.
    std::vector<TDVJoinTreeNode> records;
    std::vector<std::size_t> placed;
    std::vector<bool> taken(rows.size(), false);
    const auto indexOf = [&](const std::string &id) -> std::int32_t {
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (rows[placed[i]].id == id)
                return std::int32_t(i);
        return -1;
    };
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (taken[i])
                continue;
            const bool isRoot = rows[i].parent.empty() ||
                                std::none_of(rows.begin(), rows.end(), [&](const Row &r) { return r.id == rows[i].parent; });
            const std::int32_t parent = isRoot ? -1 : indexOf(rows[i].parent);
            if (!isRoot && parent < 0)
                continue;
            taken[i] = true;
            placed.push_back(i);
            const Row &row = rows[i];
            records.push_back({row.node, isRoot ? nullptr : row.join, row.name.c_str(), row.nodeType, parent,
                               isRoot ? 0 : row.joinType, isRoot ? 0 : row.conditionCount,
                               isRoot ? "" : row.conditions.c_str()});
            more = true;
        }
    }
    const TDVJoinTree tree{sizeof(TDVJoinTree), std::int32_t(records.size()), records.data()};
    receive(receiver, &tree);
    return 1;
}

// A right click on a chart's diagram: the chart's menu.
void *chartRightClickMenuOf(void *userData, void *chart)
{
    return chartRightClickMenu(serviceOf(userData), chart);
}

// The diagram asks for an editor: the data source's designer is told which
// node to open, with the node's handle as the information. A join is
// edited through the node it joins to its parent.
ZBool dataSourceEditObject(void *userData, void *dataSource, void *object)
{
    const auto ws = serviceOf(userData);
    KorObject *target = ws ? ws->dataSource(dataSource) : nullptr;
    if (!target || !object)
        return 0;
    void *node = nullptr;
    const char *notification = nullptr;
    {
        auto locker = reading();
        if (const ObjectElements *nodes = workspace::listValue(*target, workspace::DataSourceProp::Nodes)) {
            for (const auto &item : *nodes) {
                const bool joined = !workspace::textValue(*item, workspace::NodeProp::ParentUUID).empty();
                if (item.get() == object) {
                    node = object;
                    notification = "ChartsDataSourceEditPopWindow";
                } else if (joined && workspace::handleValue(*item, workspace::NodeProp::Join) == object) {
                    node = item.get();
                    notification = "ChartsDataSourceEditRelationPopWindow";
                }
            }
        }
    }
    if (!node)
        return 0;
    std::vector<unsigned char> record(sizeof node);
    std::memcpy(record.data(), &node, sizeof node);
    ws->post(notification, dataSource, std::move(record));
    return 1;
}

// The libtarn workspace of ws with its entries; nil when there is none or
// dashboard is not a dashboard of ws.
void *dashboardWorkspace(const std::shared_ptr<WorkspaceService> &ws, void *dashboard, TarnLink &link)
{
    void *handle = chartsLibraryWorkspace(ws);
    if (!handle || !ws->topLevel(dashboard) || ws->kindOf(dashboard) != workspace::ObjectKindCode::Dashboard)
        return nullptr;
    const std::lock_guard guard(kept().lock);
    link = kept().workspaces[ws.get()].link;
    return handle;
}

bool isNumber(const ChartValue &value)
{
    return std::holds_alternative<std::int64_t>(value) || std::holds_alternative<double>(value);
}

} // namespace

void *chartsLibraryWorkspace(const std::shared_ptr<WorkspaceService> &ws)
{
    if (!ws)
        return nullptr;
    const std::lock_guard guard(kept().lock);
    const auto found = kept().workspaces.find(ws.get());
    if (found != kept().workspaces.end())
        return found->second.handle;
    LibraryWorkspace made;
    if (!tarnLink(made.link))
        return nullptr;
    TDVKorServices services{};
    services.size = sizeof(TDVKorServices);
    services.pointerListCount = &pointerListCount;
    services.pointerListItem = &pointerListItem;
    services.userData = const_cast<WorkspaceService *>(ws.get());
    services.dashboardEvent = &dashboardEvent;
    services.chartIdentifier = &chartIdentifier;
    services.chartWithIdentifier = &chartWithIdentifier;
    services.dataSourceJoinTree = &dataSourceJoinTree; // FJ
    services.chartTheme = &chartTheme;
    services.setChartTheme = &setChartTheme;
    services.dataSourceEditObject = &dataSourceEditObject;
    services.chartRightClickMenu = &chartRightClickMenuOf; // s80
    services.chartName = &chartName;
    made.handle = made.link.workspaceCreate(&services);
    if (!made.handle)
        return nullptr;
    made.service = ws;
    workspace::detail::setServiceGoneHook(&serviceGone);
    workspace::detail::setChartRenamedHook(&chartRenamed);
    kept().workspaces[ws.get()] = made;
    return made.handle;
}

void *chartDiagram(const std::shared_ptr<WorkspaceService> &ws, void *chart)
{
    void *handle = chartsLibraryWorkspace(ws);
    if (!handle || !chartOf(*ws, chart))
        return nullptr;
    TarnLink link;
    bool first = false;
    {
        const std::lock_guard guard(kept().lock);
        LibraryWorkspace &known = kept().workspaces[ws.get()];
        link = known.link;
        first = known.diagrams.insert(chart).second;
    }
    void *diagram = link.chartObtainDiagram(handle, chart);
    if (!diagram) {
        const std::lock_guard guard(kept().lock);
        kept().workspaces[ws.get()].diagrams.erase(chart);
        return nullptr;
    }
    // The data fetched before the window asked for the diagram.
    if (first)
        redrawChart(*ws, chart);
    return diagram;
}

bool redrawChart(WorkspaceService &ws, void *chart)
{
    const std::optional<ChartResult> last = chartData(chart);
    std::optional<ChartQuerySpec> spec;
    {
        const std::lock_guard guard(kept().lock);
        const auto found = kept().lastSpecs.find({&ws, chart});
        if (found != kept().lastSpecs.end())
            spec = found->second;
    }
    return last && last->ok && spec && handResultToDiagram(ws, chart, *spec, *last);
}

void *libraryDashboard(const std::shared_ptr<WorkspaceService> &ws, void *dashboard)
{
    TarnLink link;
    void *handle = dashboardWorkspace(ws, dashboard, link);
    if (!handle)
        return nullptr;
    // Asked outside the store's lock: the library may read lists through
    // the services it was lent.
    void *made = link.dashboardObtain(handle, dashboard);
    if (!made)
        return nullptr;
    // The pages the document keeps, given on first ask; a drawing the
    // library cannot read leaves the charts the pages list.
    bool first = false;
    {
        const std::lock_guard guard(kept().lock);
        first = !kept().workspaces[ws.get()].dashboards.count(dashboard);
    }
    if (first) {
        KorObject *object = ws->topLevel(dashboard);
        const std::string pages = object ? workspace::dashboards::pagesText(*ws, *object, false) : std::string();
        {
            const std::lock_guard guard(kept().lock);
            kept().workspaces[ws.get()].dashboards.try_emplace(dashboard, pages);
        }
        if (!pages.empty() && !link.dashboardLoadPages(handle, dashboard, pages.c_str())) {
            const std::string listed = workspace::dashboards::pagesText(*ws, *object, true);
            link.dashboardLoadPages(handle, dashboard, listed.c_str());
        }
    }
    setInterface(dashboard, workspace::DashboardProp::DVDashboard, made);
    setInterface(dashboard, workspace::DashboardProp::CurrentDiagram, link.dashboardObtainDiagram(handle, dashboard));
    return made;
}

void *oneChartDashboard(const std::shared_ptr<WorkspaceService> &ws, void *chart)
{
    void *handle = chartsLibraryWorkspace(ws);
    KorObject *object = handle ? chartOf(*ws, chart) : nullptr;
    if (!object)
        return nullptr;
    std::string identifier;
    {
        auto locker = reading();
        identifier = workspace::textValue(*object, workspace::ChartProp::Id);
    }
    TarnLink link;
    std::shared_ptr<KorObject> board;
    bool first = false;
    {
        const std::lock_guard guard(kept().lock);
        LibraryWorkspace &known = kept().workspaces[ws.get()];
        link = known.link;
        std::shared_ptr<KorObject> &slot = known.oneChartDashboards[chart];
        if (!slot) {
            slot = ObjectStore::create(libkorInterface::ChartsDashboard, nullptr);
            first = true;
        }
        board = slot;
    }
    // Asked outside the store's lock, as for the document's dashboards.
    void *made = link.dashboardObtain(handle, board.get());
    if (!made)
        return nullptr;
    if (first)
        link.dashboardLoadPages(handle, board.get(), workspace::dashboards::oneChartPagesText(identifier).c_str());
    setInterface(board.get(), workspace::DashboardProp::DVDashboard, made);
    setInterface(board.get(), workspace::DashboardProp::CurrentDiagram, link.dashboardObtainDiagram(handle, board.get()));
    {
        auto locker = writing();
        workspace::setHandleValue(*object, workspace::ChartProp::DashboardForPresent, board.get());
    }
    return board.get();
}

void drawDashboardCharts(const std::shared_ptr<WorkspaceService> &ws, void *dashboard, bool refetch)
{
    if (!ws)
        return;
    for (void *chart : workspace::dashboards::shownChartHandles(*ws, dashboard)) {
        // A result that arrives before its diagram is drawn when the diagram is made.
        workspace::dashboards::runOnMainThread([service = std::weak_ptr<WorkspaceService>(ws), chart] {
            if (const std::shared_ptr<WorkspaceService> alive = service.lock())
                chartDiagram(alive, chart);
        });
        if (refetch || !chartData(chart))
            fetchChartData(*ws, chart);
    }
}

void pagesFollowDocument(WorkspaceService &ws)
{
    // The library's pages belong to the windows that show them: they are
    // changed on the main thread, after the step that changed the document.
    workspace::dashboards::runOnMainThread([service = ws.weak_from_this()] {
        if (const std::shared_ptr<WorkspaceService> alive = service.lock())
            reloadChangedPages(alive);
    });
}

void *dataSourceDiagram(const std::shared_ptr<WorkspaceService> &ws, void *dataSource)
{
    void *handle = chartsLibraryWorkspace(ws);
    if (!handle || !ws->dataSource(dataSource))
        return nullptr;
    TarnLink link;
    {
        const std::lock_guard guard(kept().lock);
        link = kept().workspaces[ws.get()].link;
    }
    return link.dataSourceObtainDiagram ? link.dataSourceObtainDiagram(handle, dataSource) : nullptr;
}

void *dashboardDiagram(const std::shared_ptr<WorkspaceService> &ws, void *dashboard)
{
    TarnLink link;
    void *handle = dashboardWorkspace(ws, dashboard, link);
    if (!handle || !libraryDashboard(ws, dashboard))
        return nullptr;
    return link.dashboardObtainDiagram(handle, dashboard);
}

namespace {

// The libtarn workspace of ws with the chart's diagram or the dashboard's
// pages made, so that the library has what it prints; nil without libtarn
// or for any other object.
void *printableWorkspace(const std::shared_ptr<WorkspaceService> &ws, void *object, TarnLink &link)
{
    void *handle = chartsLibraryWorkspace(ws);
    if (!handle)
        return nullptr;
    {
        const std::lock_guard guard(kept().lock);
        link = kept().workspaces[ws.get()].link;
    }
    if (chartOf(*ws, object))
        return chartDiagram(ws, object) ? handle : nullptr;
    return libraryDashboard(ws, object) ? handle : nullptr;
}

} // namespace

bool canPrintObject(const std::shared_ptr<WorkspaceService> &ws, void *object)
{
    bool can = false;
    // The library's diagrams and pages live on the main thread.
    workspace::dashboards::runOnMainThreadAndWait([&] {
        TarnLink link;
        void *handle = printableWorkspace(ws, object, link);
        can = handle && link.canPrintObject && link.canPrintObject(handle, object);
    });
    return can;
}

bool printObject(const std::shared_ptr<WorkspaceService> &ws, void *object, std::int32_t kind, const std::string &path,
                 std::string &error)
{
    bool printed = false;
    bool linked = false;
    workspace::dashboards::runOnMainThreadAndWait([&] {
        TarnLink link;
        void *handle = printableWorkspace(ws, object, link);
        linked = handle && link.printObject;
        printed = linked && link.printObject(handle, object, kind, path.c_str());
    });
    if (!linked)
        error = "The charts library is not loaded, so nothing can be printed.";
    else if (!printed)
        error = kind == 0 ? "The object could not be printed: no printer is available or it has nothing to draw."
                          : "The file \"" + path + "\" could not be written.";
    return printed;
}

namespace {

// Gives the chart's diagram of ws the record and writes its picture; false
// when the workspace or the diagram is no longer there. On the main thread.
bool showResult(WorkspaceService &ws, void *chart, const DiagramResult &record)
{
    void *handle = nullptr;
    TarnLink link;
    {
        const std::lock_guard guard(kept().lock);
        const auto found = kept().workspaces.find(&ws);
        if (found == kept().workspaces.end() || !found->second.diagrams.count(chart))
            return false;
        handle = found->second.handle;
        link = found->second.link;
    }
    if (link.chartSetResult(handle, chart, &record.record()) == 0)
        return false;
    // A chart on a dashboard page is listed with the picture of the type it
    // draws as: the pages' object lists read it again when the first result
    // or a result of another type came.
    bool typeChanged = false;
    {
        const std::lock_guard guard(kept().lock);
        const auto found = kept().workspaces.find(&ws);
        if (found != kept().workspaces.end()) {
            const auto [drawn, first] = found->second.drawnTypes.try_emplace(chart, record.record().chartType);
            typeChanged = first || drawn->second != record.record().chartType;
            drawn->second = record.record().chartType;
        }
    }
    if (typeChanged)
        ws.post("ChartsDashboardObjectListPropertyChanged", chart);
    // The picture the object lists show for the chart, and the word that it
    // changed (the chart at 0, its object type at 8).
    if (link.chartWriteSnapshot && snapshotFolderReady()) {
        const std::string path = chartSnapshotPath(ws, chart);
        if (link.chartWriteSnapshot(handle, chart, path.c_str(), SnapshotWidth, SnapshotHeight)) {
            std::vector<unsigned char> info(16, 0);
            const std::int32_t chartObjectType = 1;
            std::memcpy(info.data(), &chart, sizeof(void *));
            std::memcpy(info.data() + 8, &chartObjectType, sizeof chartObjectType);
            ws.post("ChartsObjectSnapshotted", chart, std::move(info));
        }
    }
    return true;
}

} // namespace

bool handResultToDiagram(WorkspaceService &ws, void *chart, const ChartQuerySpec &spec, const ChartResult &result)
{
    {
        const std::lock_guard guard(kept().lock);
        const auto found = kept().workspaces.find(&ws);
        if (found == kept().workspaces.end())
            return false;
        if (result.ok)
            kept().lastSpecs[{&ws, chart}] = spec;
        if (!found->second.diagrams.count(chart))
            return false;
    }
    ChartLook look;
    if (!result.ok || !chartLook(ws, chart, look))
        return false;
    auto record = std::make_shared<const DiagramResult>(spec, result, look);
    if (!SerialWorker::onWorkerThread())
        return showResult(ws, chart, *record);
    // A result fetched on the data thread: the library's diagrams and pages
    // live on the main thread, where the windows draw and free them, so it
    // is handed over there, to a workspace that is still open.
    workspace::dashboards::runOnMainThread([service = ws.weak_from_this(), chart, record] {
        if (const std::shared_ptr<WorkspaceService> alive = service.lock(); alive && alive->formService())
            showResult(*alive, chart, *record);
    });
    return true;
}

std::string chartSnapshotPath(const WorkspaceService &ws, const void *chart)
{
    char name[64];
    std::snprintf(name, sizeof name, "%llx-%llx.png", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(&ws)),
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(chart)));
    return (snapshotFolder() / name).string();
}

DiagramResult::DiagramResult(const ChartQuerySpec &spec, const ChartResult &result, const ChartLook &look)
{
    const std::int32_t chartType = look.chartType;
    const std::size_t width = result.columns.size();
    const std::size_t keys = spec.dimensions.size() + spec.series.size();
    m_columns.reserve(width);
    for (std::size_t c = 0; c < width; ++c) {
        const ChartColumn &column = result.columns[c];
        TDVChartColumn out{};
        out.name = m_texts.emplace_back(column.name).c_str();
        out.role = column.role == ChartColumnRole::Dimension ? dvColumnDimension
                   : column.role == ChartColumnRole::Series  ? dvColumnSeries
                                                             : dvColumnMeasure;
        // A plain date or date-time group holds ISO texts; a date part,
        // bucket or range is a number or a label like any other value.
        const ChartDimension *key = nullptr;
        if (c < spec.dimensions.size())
            key = &spec.dimensions[c];
        else if (c < keys)
            key = &spec.series[c - spec.dimensions.size()];
        bool numbers = true;
        for (const std::vector<ChartValue> &row : result.rows) {
            if (c < row.size() && !std::holds_alternative<std::monostate>(row[c]) && !isNumber(row[c]))
                numbers = false;
        }
        if (key && key->dateField && key->aggregate == ChartAggregate::None && !key->range && !numbers)
            out.type = dvCellDateTime;
        else
            out.type = numbers ? dvCellNumber : dvCellText;
        m_columns.push_back(out);
    }
    m_cells.reserve(result.rows.size() * width);
    for (const std::vector<ChartValue> &row : result.rows) {
        for (std::size_t c = 0; c < width; ++c) {
            TDVChartCell cell{};
            cell.kind = dvCellNull;
            const ChartValue value = c < row.size() ? row[c] : ChartValue();
            if (const auto *whole = std::get_if<std::int64_t>(&value)) {
                cell.kind = dvCellNumber;
                cell.number = double(*whole);
            } else if (const auto *real = std::get_if<double>(&value)) {
                cell.kind = dvCellNumber;
                cell.number = *real;
            } else if (const auto *text = std::get_if<std::string>(&value)) {
                cell.kind = m_columns[c].type == dvCellDateTime ? dvCellDateTime : dvCellText;
                cell.text = m_texts.emplace_back(*text).c_str();
            }
            m_cells.push_back(cell);
        }
    }
    m_record.size = sizeof(TDVChartResult);
    m_record.chartType = chartType;
    m_record.colorTemplate = look.colorTemplate;
    m_record.stacked = chartType == ChartVerticalStackedBar || chartType == ChartHorizontalStackedBar ||
                       chartType == ChartStackedArea || chartType == ChartStackedBarAndLine;
    m_record.horizontal = chartType == ChartHorizontalBar || chartType == ChartHorizontalStackedBar;
    m_record.valueLabels = look.valueLabels ? 1 : 0;
    // A legend is drawn only where there is more than one thing to tell
    // apart, and never when the chart's owner left it out.
    m_record.legend = !look.hideLegend && (!spec.series.empty() || spec.measures.size() > 1 ||
                                           chartType == ChartPie || chartType == ChartDonut);
    m_record.title = look.title.empty() ? nullptr : m_texts.emplace_back(look.title).c_str();
    m_record.columnCount = std::int32_t(width);
    m_record.rowCount = width ? std::int32_t(result.rows.size()) : 0;
    m_record.columns = m_columns.data();
    m_record.cells = m_cells.data();
    m_seriesColors = look.seriesColors; // s80
    m_record.seriesColorCount = std::int32_t(m_seriesColors.size());
    m_record.seriesColors = m_seriesColors.empty() ? nullptr : m_seriesColors.data();
    m_record.hideGridLines = look.hideGridLines ? 1 : 0;
    m_record.xAxisTitle = look.xAxisTitle.empty() ? nullptr : m_texts.emplace_back(look.xAxisTitle).c_str();
    m_record.yAxisTitle = look.yAxisTitle.empty() ? nullptr : m_texts.emplace_back(look.yAxisTitle).c_str();
}

} // namespace korlib::charts
