#include "ChartDiagrams.h"

#include "ChartModel.h"
#include "ChartSpecOfChart.h"
#include "ChartWells.h"
#include "KorEntryDecls.h"
#include "workspace/WorkspaceKinds.h"
#include "workspace/WorkspaceService.h"

#include <dlfcn.h>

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
    // The program's load keeps the module; this reference goes.
    dlclose(module);
    return link.workspaceCreate && link.workspaceFree && link.chartObtainDiagram && link.chartSetResult &&
           link.dashboardObtain && link.dashboardObtainDiagram;
}

struct LibraryWorkspace {
    void *handle = nullptr;
    TarnLink link;
    std::set<const void *> diagrams; // the charts whose diagram was asked for
};

// Never destroyed: workspace services still alive when libkor is unloaded go
// after this file's other statics would have.
struct Kept {
    std::mutex lock;
    std::map<const WorkspaceService *, LibraryWorkspace> workspaces;
    // The question behind each chart's last result, for a diagram made after it.
    std::map<std::pair<const WorkspaceService *, const void *>, ChartQuerySpec> lastSpecs;
};
Kept &kept()
{
    static Kept *const state = new Kept;
    return *state;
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
        gone = found->second;
        kept().workspaces.erase(found);
    }
    gone.link.workspaceFree(gone.handle);
}

std::int32_t pointerListCount(void *list) { return kor_handleVectorCount(list); }
void *pointerListItem(void *list, std::int32_t index) { return kor_handleVectorItem(list, index); }

std::shared_lock<std::shared_mutex> reading() { return std::shared_lock(ObjectStore::instance().lock()); }

// The chart's look as libtarn takes it; false when chart is not one of ws's.
bool chartLook(WorkspaceService &ws, void *chart, std::int32_t &chartType, std::int32_t &colorTemplate)
{
    KorObject *object = chartOf(ws, chart);
    if (!object)
        return false;
    auto locker = reading();
    chartType = chartTypeOf(*object);
    colorTemplate = std::int32_t(workspace::intValue(*object, workspace::ChartProp::ColorTemplate));
    return isChartType(chartType);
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
    made.handle = made.link.workspaceCreate(&services);
    if (!made.handle)
        return nullptr;
    workspace::detail::setServiceGoneHook(&serviceGone);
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
    if (first) {
        const std::optional<ChartResult> last = chartData(chart);
        std::optional<ChartQuerySpec> spec;
        {
            const std::lock_guard guard(kept().lock);
            const auto found = kept().lastSpecs.find({ws.get(), chart});
            if (found != kept().lastSpecs.end())
                spec = found->second;
        }
        if (last && last->ok && spec)
            handResultToDiagram(*ws, chart, *spec, *last);
    }
    return diagram;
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
    if (made) {
        ObjectStore &store = ObjectStore::instance();
        const std::unique_lock locker(store.lock());
        KorObject *object = store.findLocked(dashboard);
        StoredValue *value = object ? object->properties().find(workspace::DashboardProp::DVDashboard) : nullptr;
        if (auto *slot = value ? std::get_if<InterfaceRef>(value) : nullptr)
            slot->pointer = made;
    }
    return made;
}

void *dashboardDiagram(const std::shared_ptr<WorkspaceService> &ws, void *dashboard)
{
    TarnLink link;
    void *handle = dashboardWorkspace(ws, dashboard, link);
    if (!handle || !libraryDashboard(ws, dashboard))
        return nullptr;
    return link.dashboardObtainDiagram(handle, dashboard);
}

bool handResultToDiagram(WorkspaceService &ws, void *chart, const ChartQuerySpec &spec, const ChartResult &result)
{
    void *handle = nullptr;
    TarnLink link;
    {
        const std::lock_guard guard(kept().lock);
        const auto found = kept().workspaces.find(&ws);
        if (found == kept().workspaces.end())
            return false;
        if (result.ok)
            kept().lastSpecs[{&ws, chart}] = spec;
        if (!found->second.diagrams.count(chart))
            return false;
        handle = found->second.handle;
        link = found->second.link;
    }
    std::int32_t chartType = 0;
    std::int32_t colorTemplate = 0;
    if (!result.ok || !chartLook(ws, chart, chartType, colorTemplate))
        return false;
    const DiagramResult record(spec, result, chartType, colorTemplate);
    return link.chartSetResult(handle, chart, &record.record()) != 0;
}

DiagramResult::DiagramResult(const ChartQuerySpec &spec, const ChartResult &result, std::int32_t chartType,
                             std::int32_t colorTemplate)
{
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
    m_record.colorTemplate = colorTemplate;
    m_record.stacked = chartType == ChartVerticalStackedBar || chartType == ChartHorizontalStackedBar ||
                       chartType == ChartStackedArea || chartType == ChartStackedBarAndLine;
    m_record.horizontal = chartType == ChartHorizontalBar || chartType == ChartHorizontalStackedBar;
    m_record.valueLabels = 0;
    m_record.legend = !spec.series.empty() || spec.measures.size() > 1 || chartType == ChartPie ||
                      chartType == ChartDonut;
    m_record.title = nullptr;
    m_record.columnCount = std::int32_t(width);
    m_record.rowCount = width ? std::int32_t(result.rows.size()) : 0;
    m_record.columns = m_columns.data();
    m_record.cells = m_cells.data();
}

} // namespace korlib::charts
