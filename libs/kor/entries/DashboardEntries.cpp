// Charts workspace form service: dashboards, their chart pane,
// presentations and refresh intervals.
#include "KorEntryDecls.h"
#include "KorInterface.h"
#include "charts/ChartDiagrams.h"
#include "dashboards/DashboardOperations.h"
#include "dashboards/DashboardPanel.h" // --- P5 ---
#include "workspace/EntrySupport.h"

using namespace korlib::workspace;
using namespace korlib::workspace::entry;
namespace d = korlib::workspace::dashboards;

extern "C" ZBool kor_chartsWorkspaceFormOpenDashboardDesign(void *context, void *formService, void *dashboard)
{
    const auto ws = workspace(context, formService);
    if (!ws || !d::openDesign(*ws, dashboard))
        return 0;
    // The designer reads the charts library's dashboard as it opens, and its
    // charts are drawn with their data.
    korlib::charts::libraryDashboard(ws, dashboard);
    korlib::charts::drawDashboardCharts(ws, dashboard);
    return 1;
}

extern "C" std::int32_t kor_chartsWorkspaceFormObtainNumberOfDashboards(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    return ws ? std::int32_t(d::dashboards(*ws).size()) : 0;
}

extern "C" ZBool kor_chartsWorkspaceFormAddDashboard(void *context, void *formService, const char *name,
                                                     void **dashboard, void **diagram)
{
    const auto ws = workspace(context, formService);
    void *made = nullptr;
    const bool done = ws && d::add(*ws, text(name), &made);
    if (dashboard)
        *dashboard = made;
    // The charts library's dashboard, as a new chart gets its diagram; nil
    // without the charts library.
    if (diagram)
        *diagram = done && made ? korlib::charts::libraryDashboard(ws, made) : nullptr;
    return flag(done);
}

extern "C" ZBool kor_chartsWorkspaceFormDuplicateDashboard(void *context, void *formService, void *dashboard,
                                                           ZBool openAfterDuplicated)
{
    const auto ws = workspace(context, formService);
    return flag(ws && d::duplicate(*ws, dashboard, openAfterDuplicated != 0));
}

extern "C" void *kor_chartsWorkspaceFormObtainDashboard(void *context, void *formService, std::int32_t index)
{
    const auto ws = workspace(context, formService);
    if (!ws || index < 0)
        return nullptr;
    korlib::KorObject *at = d::dashboardAt(*ws, std::size_t(index));
    return at ? d::dashboard(*ws, at) : nullptr;
}

extern "C" void kor_chartsWorkspaceFormObtainDashboardName(void *context, void *formService, void *dashboard,
                                                           char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws && d::dashboard(*ws, dashboard) ? std::optional<std::string>(ws->nameOf(dashboard))
                                                      : std::nullopt);
}

extern "C" void kor_chartsWorkspaceFormObtainNewDashboardName(void *context, void *formService, char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws ? std::optional<std::string>(d::newName(*ws)) : std::nullopt);
}

extern "C" ZBool kor_chartsWorkspaceFormSetDashboardName(void *context, void *formService, void *dashboard,
                                                         const char *name)
{
    const auto ws = workspace(context, formService);
    return flag(ws && d::rename(*ws, dashboard, text(name)));
}

extern "C" ZBool kor_chartsWorkspaceFormDeleteDashboards(void *context, void *formService, void *objects)
{
    const auto ws = workspace(context, formService);
    return flag(ws && d::remove(*ws, handles(objects)));
}

// --- P5 ---
extern "C" void kor_chartsWorkspaceFormRefreshDashboardPropertyControl(void *context, void *formService,
                                                                      void *dashboard)
{
    if (const auto ws = workspace(context, formService))
        d::refreshPropertyPanel(*ws, dashboard);
}

extern "C" void kor_chartsWorkspaceFormBeginPresentation(void *context, void *formService, void *object,
                                                         void **presentation)
{
    const auto ws = workspace(context, formService);
    void *made = ws ? d::beginPresentation(*ws, object) : nullptr;
    if (presentation)
        *presentation = made;
}

extern "C" void kor_chartsWorkspaceFormEndPresentation(void *context, void *formService, void *presentation)
{
    if (const auto ws = workspace(context, formService))
        d::endPresentation(*ws, presentation);
}

extern "C" ZBool kor_chartsWorkspaceFormRunPresentationDataPipeline(void *context, void *formService,
                                                                    void *presentation)
{
    const auto ws = workspace(context, formService);
    return flag(ws && d::runPresentationDataPipeline(*ws, presentation));
}

extern "C" void kor_chartsWorkspaceFormObtainDashboardChartList(void *context, void *formService, void *dashboard,
                                                                const void *filterInfo, void *charts,
                                                                void *usedFlags)
{
    const auto ws = workspace(context, formService);
    if (!ws || !filterInfo || !charts || !usedFlags)
        return;
    const auto &info = *static_cast<const libkorInterface::STChartsDashboardChartListFilterInfo *>(filterInfo);
    d::ChartFilter filter;
    filter.kind = info.chartKind;
    filter.allDataSources = info.isAllDataSource != 0;
    filter.dataSourceName = text(info.dataSourceName);
    filter.chartType = info.chartType;
    filter.sortType = info.sortType;
    for (const d::ChartListItem &item : d::chartList(*ws, dashboard, filter)) {
        kor_handleVectorAdd(charts, item.chart);
        kor_integerVectorAdd(usedFlags, item.used ? 1 : 0);
    }
}

extern "C" void kor_chartsWorkspaceFormObtainUsedChartType(void *context, void *formService, void *dashboard,
                                                           void *chartTypes)
{
    const auto ws = workspace(context, formService);
    if (!ws || !chartTypes)
        return;
    for (std::int32_t type : d::usedChartTypes(*ws, dashboard))
        kor_integerVectorAdd(chartTypes, type);
}

extern "C" ZBool kor_chartsWorkspaceFormUpdateIntervalRefreshTimer(void *context, void *formService, void *object,
                                                                   std::uint32_t intervalType,
                                                                   std::int64_t customIntervalValue,
                                                                   std::uint32_t customIntervalUnitType)
{
    const auto ws = workspace(context, formService);
    if (!ws || intervalType >= libkorInterface::TCMChartsIntervalRefreshTypeCount)
        return 0;
    d::RefreshInterval interval;
    interval.type = libkorInterface::TCMChartsIntervalRefreshType(intervalType);
    interval.customValue = customIntervalValue;
    interval.customUnit = libkorInterface::TCMChartsIntervalRefreshTimeUnit(customIntervalUnitType);
    return flag(d::updateRefreshInterval(*ws, object, interval));
}
