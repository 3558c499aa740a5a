// The charts library's side of a workspace: libtarn draws the charts, libkor
// computes their data and pushes it.
//
// libtarn keeps one workspace per workspace form service, made on first ask
// through the rows of TarnEntries.inc that are libkor's, found in the copy of
// libtarn the program has loaded (without it there is none, and nothing
// here does anything). A chart gets its diagram when a window first asks
// for it; from then on every result of the chart's query is handed to that
// diagram. A dashboard gets the library's dashboard likewise, on first ask.
// The libtarn workspace goes with its form service's workspace.
#pragma once

#include "ChartDataSpec.h"
#include "TarnAbi.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace korlib::workspace {
class WorkspaceService;
}

namespace korlib::charts {

// The libtarn workspace of ws, made on first ask; nil without libtarn.
void *chartsLibraryWorkspace(const std::shared_ptr<workspace::WorkspaceService> &ws);
// The diagram of a chart of ws (made on first ask, the same one after); nil
// without libtarn. A diagram made after the chart's data was fetched gets
// that data at once.
void *chartDiagram(const std::shared_ptr<workspace::WorkspaceService> &ws, void *chart);
// The charts library's dashboard of a dashboard of ws (made on first ask,
// the same one after), also kept as the dashboard's DVDashboard property,
// which is where the dashboard designer reads it; nil without libtarn.
void *libraryDashboard(const std::shared_ptr<workspace::WorkspaceService> &ws, void *dashboard);
// The dashboard a chart of ws is presented in alone (made on first ask, the
// same one after): not one of the document's, one page of the paper a new
// page gets, the chart filling it, with its library dashboard and page kept
// as its DVDashboard and CurrentDiagram properties. The chart keeps it as
// its DashboardForPresent property. Nil without libtarn.
void *oneChartDashboard(const std::shared_ptr<workspace::WorkspaceService> &ws, void *chart);
// After an undo or redo: the library's pages of every dashboard whose pages
// the step changed are made again from the document, on the main thread.
void pagesFollowDocument(workspace::WorkspaceService &ws);
// The diagram of a data source of ws, which
// draws its join tree (made on first ask on the main thread, the same one
// after); nil without libtarn.
void *dataSourceDiagram(const std::shared_ptr<workspace::WorkspaceService> &ws, void *dataSource);
// Gives every chart the dashboard shows its diagram (on the main thread)
// and fetches its data, so that an opened dashboard draws its charts;
// without refetch only the charts whose data was never fetched are run.
void drawDashboardCharts(const std::shared_ptr<workspace::WorkspaceService> &ws, void *dashboard,
                         bool refetch = true);
// The page a dashboard of ws shows, its diagram; nil without libtarn.
void *dashboardDiagram(const std::shared_ptr<workspace::WorkspaceService> &ws, void *dashboard);
// The file of a chart's picture as its diagram last drew it (it need not
// exist yet): a PNG in a folder of this process's own, named after ws and
// the chart's handle. Written each time a result reaches the chart's diagram,
// then "ChartsObjectSnapshotted" is posted; the files of ws go with it.
std::string chartSnapshotPath(const workspace::WorkspaceService &ws, const void *chart);
// Hands result to the diagram of chart when libtarn is loaded and the chart
// has one; false otherwise. The caller keeps ws alive during the call.
bool handResultToDiagram(workspace::WorkspaceService &ws, void *chart, const ChartQuerySpec &spec,
                         const ChartResult &result);
// Hands the chart's last result to its diagram again, so that the diagram
// draws it with the chart's look as it now is (after a change of its title,
// labels, legend or colours); false when there is no diagram or no result
// yet, whose first drawing then takes the look anyway.
bool redrawChart(workspace::WorkspaceService &ws, void *chart);

// Whether a chart (with a result drawn) or a dashboard (with an object on a
// page) of ws has anything to print; false without libtarn.
bool canPrintObject(const std::shared_ptr<workspace::WorkspaceService> &ws, void *object);
// Prints the chart or dashboard on the default printer (kind 0) or writes it
// to path as PDF, PNG, JPG or SVG (kinds 1 to 4, TCMChartsPrintType); a file
// is written whole or not at all. false with the reason in error.
bool printObject(const std::shared_ptr<workspace::WorkspaceService> &ws, void *object, std::int32_t kind,
                 const std::string &path, std::string &error);

// How the chart is drawn, as the chart keeps it.
struct ChartLook {
    std::int32_t chartType = 0;
    std::int32_t colorTemplate = 0;
    std::string title;
    bool valueLabels = false;
    bool hideLegend = false;
    bool hideGridLines = false;
    // The axis titles drawn (empty when left out).
    std::string xAxisTitle;
    std::string yAxisTitle;
    std::vector<std::int32_t> seriesColors; // 0xTTRRGGBB (zabi::packSeriesColor), one per series
};

// A chart's result as libtarn's record; record() points into this object,
// so it lives as long as the record is used.
class DiagramResult {
public:
    DiagramResult(const ChartQuerySpec &spec, const ChartResult &result, const ChartLook &look);
    const TDVChartResult &record() const { return m_record; }

private:
    std::deque<std::string> m_texts; // every text the record points to (deque: they never move)
    std::vector<TDVChartColumn> m_columns;
    std::vector<TDVChartCell> m_cells;
    std::vector<std::int32_t> m_seriesColors;
    TDVChartResult m_record{};
};

} // namespace korlib::charts
