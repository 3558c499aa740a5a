// What the dashboard entries do, over the workspace of a form service
// (workspace/WorkspaceService.h): the dashboards themselves, the chart pane
// of the dashboard designer, presentations and the refresh interval. A nil
// or foreign handle changes nothing and answers false, nil, zero or nothing.
#pragma once

#include "KorInterface.h"
#include "workspace/WorkspaceService.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::workspace::dashboards {

using Service = WorkspaceService;

// The chart-type filter value that lets every chart type through.
inline constexpr std::int32_t AnyChartType = -2;

// ---- Dashboards
std::vector<KorObject *> dashboards(Service &ws);
// The dashboard at index of the workspace's list, nullptr past its end;
// without a copy of the list, so that a walk over every index stays linear.
KorObject *dashboardAt(Service &ws, std::size_t index);
// The dashboard behind handle when it belongs to the workspace; its refresh
// setting is made (or found again) and its handle property pointed at it.
KorObject *dashboard(Service &ws, const void *handle);
bool openDesign(Service &ws, void *dashboard);
// False (with a message) for an empty name or one another dashboard has.
bool add(Service &ws, const std::string &name, void **made);
bool duplicate(Service &ws, void *dashboard, bool openAfterDuplicated);
std::string newName(Service &ws);
bool rename(Service &ws, void *dashboard, const std::string &name);
bool remove(Service &ws, const std::vector<void *> &objects);

// ---- The chart pane
struct ChartFilter {
    libkorInterface::TCMChartsDashboardChartKind kind = libkorInterface::ChartsDashboardChartKindAll;
    bool allDataSources = true;
    std::string dataSourceName; // read when allDataSources is false
    std::int32_t chartType = AnyChartType;
    libkorInterface::TCMChartsDashboardSortType sortType = libkorInterface::ChartsDashboardSortTypeByModifiedDate;
};
struct ChartListItem {
    void *chart = nullptr;
    bool used = false;
};
// The workspace's charts that pass the filter, sorted: by modification time
// (newest first), by name, or by chart type (then by name); equal keys keep
// the workspace's order. used: the dashboard shows the chart on a page.
std::vector<ChartListItem> chartList(Service &ws, void *dashboard, const ChartFilter &filter);
// The chart types of the charts the dashboard shows, once each, ascending.
std::vector<std::int32_t> usedChartTypes(Service &ws, void *dashboard);
// The charts the dashboard shows on any of its pages, in the workspace's
// order; empty for anything but a dashboard of the workspace.
std::vector<void *> shownChartHandles(Service &ws, void *dashboard);
// Runs the queries of the data sources the dashboard's charts read, then
// the charts' own; false for anything but a dashboard of the workspace.
bool refreshDashboard(Service &ws, void *dashboard);

// ---- Presentations
// A new presentation of a dashboard or a chart of the workspace; nil for
// anything else.
void *beginPresentation(Service &ws, void *object);
// False (with a message) when presentation is not an open presentation of
// this workspace.
bool endPresentation(Service &ws, void *presentation);
bool runPresentationDataPipeline(Service &ws, void *presentation);
// The open presentations of the workspace whose dashboard or chart reads
// the data source, so that its errors reach the presentation window too.
std::vector<void *> presentationsReading(Service &ws, const void *dataSource);

// ---- Refresh interval
struct RefreshInterval {
    libkorInterface::TCMChartsIntervalRefreshType type = libkorInterface::ChartsIntervalRefreshTypeNone;
    std::int64_t customValue = 0;
    libkorInterface::TCMChartsIntervalRefreshTimeUnit customUnit = libkorInterface::ChartsIntervalRefreshTimeUnitHour;
};
// The length of an interval in seconds; 0 for none or a custom interval
// that is not positive.
std::int64_t intervalSeconds(const RefreshInterval &interval);
RefreshInterval refreshInterval(Service &ws, void *dashboard);
// Takes the setting (one undo step when it changes) and restarts the
// dashboard's timer. False for an unknown type or unit, a custom interval
// that is not positive, or an object that is no dashboard of the workspace.
bool updateRefreshInterval(Service &ws, void *dashboard, const RefreshInterval &interval);

} // namespace korlib::workspace::dashboards
