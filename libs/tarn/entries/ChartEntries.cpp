// The chart entries: a chart's diagram, its result table from libkor, its
// refresh, and its pictures and PDF.
#include "TarnExports.h"

#include "ChartDiagram.h"
#include "Workspace.h"

#include <QString>

using namespace tarnimpl;

namespace {

// Finds the workspace's diagram for a chart and, with make set, creates it on first use. The
// workspace owns the result.
ChartDiagram *chartOf(Workspace *workspace, void *chart, bool make)
{
    if (!workspace || !chart)
        return nullptr;
    auto found = workspace->charts.find(chart);
    if (found != workspace->charts.end())
        return found->second.get();
    if (!make)
        return nullptr;
    auto diagram = std::make_unique<ChartDiagram>(*workspace, chart);
    // A diagram without a handle is dropped before it enters the map, so a later call tries again
    // instead of finding a dead entry.
    if (!diagram->diagram())
        return nullptr;
    ChartDiagram *made = diagram.get();
    workspace->charts[chart] = std::move(diagram);
    return made;
}

} // namespace

extern "C" void *dv_korChartObtainDiagram(void *workspace, void *chart)
{
    ChartDiagram *diagram = chartOf(liveWorkspace(workspace), chart, true);
    return diagram ? diagram->diagram() : nullptr;
}

extern "C" ZBool dv_korChartSetResult(void *workspace, void *chart, const TDVChartResult *result)
{
    Workspace *w = liveWorkspace(workspace);
    // A null workspace gives a null diagram here, so w is valid once the check below has passed.
    ChartDiagram *diagram = chartOf(w, chart, true);
    if (!diagram || !diagram->setResult(result))
        return 0;
    // Dashboard pages that place the chart draw it too.
    w->invalidatePages();
    return 1;
}

extern "C" ZBool dv_korChartWriteSnapshot(void *workspace, void *chart, const char *path, std::int32_t width,
                                          std::int32_t height)
{
    // Asks without making: a chart that has no diagram yet answers 0, and taking a snapshot adds
    // nothing to the workspace.
    const ChartDiagram *diagram = chartOf(liveWorkspace(workspace), chart, false);
    if (!diagram || !path)
        return 0;
    return diagram->writePicture(QString::fromUtf8(path), QSize(width, height), QString(), ChartDiagram::Keep::Scratch)
               ? 1
               : 0;
}

// Takes the diagram's handle, as dv_korChartObtainDiagram answers it, not the core chart handle;
// an unknown one is ignored.
extern "C" void dv_chartDiagramRefresh(void *diagram)
{
    if (const ChartDiagram *chart = liveChartDiagram(diagram))
        chart->refresh();
}
