/*
 * Times imports through the service and watches their progress from a second thread. A workspace
 * is opened first; both timed functions then make a session from it, take the session's import
 * service and prepare the pages for the file. The full import goes on to hand that session back to
 * the workspace to insert the rows, while the preview stops there and cancels it.
 */
#include "ImportRuns.h"

#include "BenchSupport.h"
#include "KorImportProperties.h"
#include "libkor.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr qint32 SessionFormService = 1;

quint64 readCount(TCCZelmora &facade, void *object, qint32 property)
{
    void *accessor = facade.beginReadAccess(object);
    const quint64 value = kor::objectReadUInt64(accessor, property, -1);
    facade.endAccess(accessor);
    return value;
}


// The import service of a new import session of the workspace; nil when
// none can be made.
void *newImport(TCCZelmora &facade, void *workspace, void *&session)
{
    // Cleared first and set even when the import service turns out nil, so the caller can tell
    // whether there is a session to cancel.
    session = nullptr;
    if (!facade.chartsWorkspaceFormPrepareImportFile(workspace, nullptr, session) || !session)
        return nullptr;
    void *accessor = facade.beginReadAccess(session);
    void *import = kor::objectReadInterface(accessor, SessionFormService, -1);
    facade.endAccess(accessor);
    return import;
}

// The source added and the wizard's pages prepared up to the field mappings.
bool preparePages(TCCZelmora &facade, void *import, const QString &file)
{
    void *source = nullptr;
    // Each step runs only if the one before succeeded, and a nil import fails here before any call
    // is made with it.
    return import && facade.importFormInsertSourceWithTableMapping(import, nullptr, file, source) &&
           facade.importFormPreparePossibleRecordDelimiter(import) && facade.importFormPrepareTableMappings(import) &&
           facade.importFormPrepareFieldMappings(import);
}

} // namespace

ImportBenchWorkspace::ImportBenchWorkspace(TCCZelmora &facade, const QString &documents)
    : m_facade(facade), m_imported(QDir(documents).filePath(QStringLiteral("Zelmora Plotforge/Imported Files")))
{
    // On failure the workspace stays nil, which the destructor takes to mean there is nothing to
    // close.
    if (!startBenchContext(facade, documents))
        return;
    m_workspace = facade.createFormService(libkorInterface::FormTypeChartsWorkspace);
    facade.setFormServiceUsingHolder(m_workspace, benchLocalProject(facade));
    facade.openFormService(m_workspace);
}

ImportBenchWorkspace::~ImportBenchWorkspace()
{
    if (!m_workspace)
        return;
    // Undone in reverse: the workspace is closed and deleted while its context still exists.
    m_facade.closeFormService(m_workspace);
    m_facade.deleteFormService(m_workspace);
    kor::contextDestroy(m_facade.FCCHandle);
}

void ImportBenchWorkspace::removeImportedDatabases() const
{
    const QDir imported(m_imported);
    for (const QString &file : imported.entryList({QStringLiteral("*.db")}, QDir::Files))
        QFile::remove(imported.filePath(file));
}

ImportRun importThroughService(TCCZelmora &facade, void *workspace, const QString &file, const QString &name)
{
    ImportRun run;
    // Read before the peak is reset, so that the growth below is the peak since this point less
    // this baseline.
    const long before = currentRssKb();
    resetPeakRss();
    QElapsedTimer timer;
    timer.start();
    void *session = nullptr;
    void *import = newImport(facade, workspace, session);
    if (!preparePages(facade, import, file))
        return run;
    void *progress = readBenchObject(facade, facade.obtainFormServiceCMFormRef(import), korimport::FormProp::ProgressInfo);

    // The progress as a window polling it would see it, while the rows go in.
    std::atomic<bool> running{true};
    std::thread watch([&] {
        QElapsedTimer since;
        since.start();
        quint64 seen = 0;
        while (running) {
            const quint64 done = readCount(facade, progress, korimport::ProgressProp::WorkDone);
            const quint64 total = readCount(facade, progress, korimport::ProgressProp::TotalWork);
            // The clock restarts at each change of the count: changes seen at 0.4 s and 1.1 s make
            // a still time of about 0.7 s. The wait for the first change counts too.
            if (done != seen) {
                seen = done;
                since.restart();
            }
            // Only while the rows go in: once they are all in, the run's
            // last commit and the data source's making show no count.
            if (total == 0 || done < total)
                run.longestStill = std::max(run.longestStill, since.nsecsElapsed() / 1e9);
            // A change is noticed up to about 5 ms late, which bounds how finely still times are
            // told apart.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    void *dataSource = nullptr;
    void *diagram = nullptr;
    run.ok = facade.chartsWorkspaceFormAddDataSourceWithImportFile(workspace, name, session, dataSource, diagram);
    // Cleared on failure as well, or the join would never return. The thread writes to run, so run
    // may be returned only after the join.
    running = false;
    watch.join();
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.grownKb = peakRssKb() - before;
    return run;
}


double previewThroughService(TCCZelmora &facade, void *workspace, const QString &file)
{
    QElapsedTimer timer;
    timer.start();
    void *session = nullptr;
    void *import = newImport(facade, workspace, session);
    const bool ok = preparePages(facade, import, file);
    // Taken before the cancel, so dropping the session is not part of the time.
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (session)
        facade.chartsWorkspaceFormCancelImportFile(workspace, session);
    return ok ? seconds : -1;
}
