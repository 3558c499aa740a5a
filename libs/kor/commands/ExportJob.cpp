/*
 * Carries out an export job in one blocking call. The workspace file is loaded into a form service
 * of its own, the chart or dashboard is found by name, the data of each chart it shows is fetched,
 * and the result is printed to the output path. The charts workspace and the diagrams are made on
 * the main thread while the caller waits. The first step that fails ends the job with its reason
 * in error.
 */
#include "ExportJob.h"

#include "KorEntryDecls.h"
#include "KorInterface.h"
#include "charts/ChartDiagrams.h"
#include "charts/ChartSpecOfChart.h"
#include "dashboards/DashboardOperations.h"
#include "dashboards/MainThreadWork.h"
#include "store/KorText.h"
#include "tree/LocalProject.h"
#include "workspace/WorkspaceService.h"

#include <memory>
#include <vector>

namespace korlib::commands {

namespace {

using workspace::WorkspaceService;
namespace dashboards = workspace::dashboards;

// The job's own form service, closed and freed on every way out.
class JobService {
public:
    explicit JobService(void *context)
        : m_context(context), m_service(kor_createFormService(context, libkorInterface::FormTypeChartsWorkspace))
    {
    }
    // The service is closed before it is deleted. A service that could not be created is null and
    // is left alone; the context is only borrowed.
    ~JobService()
    {
        if (m_service) {
            kor_closeFormService(m_context, m_service);
            kor_deleteFormService(m_context, m_service);
        }
    }
    // A copy would close and delete the same service a second time.
    JobService(const JobService &) = delete;
    JobService &operator=(const JobService &) = delete;
    void *handle() const { return m_service; }

private:
    void *m_context;
    void *m_service;
};

// Takes over a text handed out by the kor_ functions: it is copied first and then freed, so the
// caller must not use the pointer again. Null gives an empty text.
std::string takeText(char *text)
{
    std::string value = text ? text : "";
    kor_stringFree(text);
    return value;
}

// The name of a chart or dashboard of the service.
std::string nameOf(void *context, void *service, void *object, bool dashboard)
{
    char *name = nullptr;
    if (dashboard)
        kor_chartsWorkspaceFormObtainDashboardName(context, service, object, &name);
    else
        kor_chartsWorkspaceFormObtainChartName(context, service, object, &name);
    return takeText(name);
}

// The chart or dashboard of the service with the job's name; nil when the
// workspace has none.
void *namedObject(void *context, void *service, const Job &job)
{
    const std::int32_t count = job.dashboard ? kor_chartsWorkspaceFormObtainNumberOfDashboards(context, service)
                                             : kor_chartsWorkspaceFormObtainNumberOfCharts(context, service);
    // Names must match exactly, and the first match wins when several objects share one.
    for (std::int32_t i = 0; i < count; ++i) {
        void *object = job.dashboard ? kor_chartsWorkspaceFormObtainDashboard(context, service, i)
                                     : kor_chartsWorkspaceFormObtainChart(context, service, i);
        if (nameOf(context, service, object, job.dashboard) == job.objectName)
            return object;
    }
    return nullptr;
}

// A single chart stands for itself, while a dashboard is broken down into the charts it shows,
// since data is fetched chart by chart.
std::vector<void *> chartsToDraw(WorkspaceService &ws, void *object, bool dashboard)
{
    return dashboard ? dashboards::shownChartHandles(ws, object) : std::vector<void *>{object};
}

} // namespace

bool runExportJob(void *context, const Job &job, std::string &error)
{
    const std::string what = std::string(job.dashboard ? "dashboard" : "chart") + " \"" + job.objectName + "\"";
    // The message names the first file, so the job must have one; parseJob sees to that for every
    // export it accepts.
    const auto fail = [&](const std::string &reason) {
        error = "The " + what + " of \"" + job.files.front() + "\" could not be exported: " + reason;
        return false;
    };
    KorObject *project = dbtree::localProjectOf(context);
    // Declared ahead of the early returns, so each of them closes the service. ws is declared
    // later and is therefore released before the service goes.
    JobService service(context);
    if (!project || !service.handle())
        return fail("the workspace could not be opened.");
    kor_setFormServiceUsingHolder(context, service.handle(), project);
    kor_openFormService(context, service.handle());
    // The service is told its file before the fetch, which is the step that reports whether it
    // could be read.
    kor_designFormPrepareExternalFileSource(context, service.handle(), job.files.front().c_str(), project);
    if (!kor_designFormFetch(context, service.handle()))
        return fail("the workspace file could not be read.");
    const std::shared_ptr<WorkspaceService> ws = WorkspaceService::of(context, service.handle());
    if (!ws)
        return fail("the workspace file could not be read.");
    void *object = namedObject(context, service.handle(), job);
    if (!object)
        return fail("the workspace has no " + std::string(job.dashboard ? "dashboard" : "chart") + " of that name.");

    // The charts library's workspace first, so that each result reaches a
    // diagram of the chart as it is fetched.
    bool drawn = false;
    // The lambda may write to drawn by reference because this call returns only after it has run.
    dashboards::runOnMainThreadAndWait([&] { drawn = charts::chartsLibraryWorkspace(ws) != nullptr; });
    if (!drawn)
        return fail("the charts library is not loaded.");
    for (void *chart : chartsToDraw(*ws, object, job.dashboard)) {
        dashboards::runOnMainThreadAndWait([&] { charts::chartDiagram(ws, chart); });
        // One chart without data fails the whole job, so a dashboard is never written with some of
        // its charts missing their data.
        const charts::ChartResult result = charts::fetchChartDataNow(*ws, chart);
        if (!result.ok)
            return fail("the data of the chart \"" + nameOf(context, service.handle(), chart, false) +
                        "\" could not be fetched: " + result.error);
    }
    if (!charts::canPrintObject(ws, object))
        return fail("it has nothing to draw.");
    std::string reason;
    // printKind is 1 to 4 here, as exportJob refuses a job without a known format.
    if (!charts::printObject(ws, object, job.printKind, job.outputPath, reason))
        return fail(reason);
    return true;
}

} // namespace korlib::commands
