// The print and export commands of the workspace window: which object they
// take, the save dialog's proposal, and what reaches the core library. The
// core library's two print entries are stand-ins that record the calls.
#include "WorkspaceWindowFixture.h"

#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspacePrinting.h"
#include "libkor.h"

#include <QAction>
#include <QLabel>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>

using namespace libkorInterface;

namespace {

// Print commands are triggered through the window's actions while the core library's two print
// function pointers lead to recorders. The recorders are plain functions and cannot capture the
// fixture, so what they see goes into one shared record, guarded by a mutex because the commands
// use threads. The fixture resets that record, swaps the pointers and the file chooser, and puts
// them back afterwards. Tests dock a tab, run a command to its end, and then read the record and
// the list of dialogs.
struct Recorded {
    std::mutex lock;
    bool canPrint = true;
    int asked = 0;
    std::vector<std::pair<std::uint32_t, std::string>> printed;
};
Recorded &recorded()
{
    // One instance outlives every test in the process, which is why SetUp must reset each of its
    // members.
    static Recorded made;
    return made;
}

ZBool recordCanPrint(void *, void *, void *)
{
    std::lock_guard locker(recorded().lock);
    ++recorded().asked;
    return recorded().canPrint ? 1 : 0;
}

void recordPrint(void *, void *, void *, std::uint32_t kind, const char *path)
{
    std::lock_guard locker(recorded().lock);
    // A std::string must not be built from a null pointer; the marker also keeps a null path apart
    // from the empty path expected for the printer.
    recorded().printed.emplace_back(kind, path ? path : "<nil>");
}

// A label posing as a designer tab. The kind is passed in separately from the handle, so the same
// dashboard handle can stand as a dashboard, a chart or a data source.
class Board : public QLabel, public IWorkspaceDesigner {
public:
    explicit Board(void *handle, TChartsObjectKind kind) : FHandle(handle), FKind(kind) {}
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return FKind; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return QStringLiteral("Sales Board"); }

private:
    void *FHandle;
    TChartsObjectKind FKind;
};

class WorkspacePrintingTest : public WorkspaceWindowFixture {
protected:
    void SetUp() override
    {
        WorkspaceWindowFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function only, so it has to be
        // checked here before going on.
        if (HasFatalFailure())
            return;
        // Taken before the pointers are overwritten, as TearDown restores the core library's
        // entries from these.
        savedCan = kor::chartsWorkspaceFormCanPrintObject;
        savedPrint = kor::chartsWorkspaceFormPrintObject;
        kor::chartsWorkspaceFormCanPrintObject = &recordCanPrint;
        kor::chartsWorkspaceFormPrintObject = &recordPrint;
        {
            std::lock_guard locker(recorded().lock);
            recorded().canPrint = true;
            recorded().asked = 0;
            recorded().printed.clear();
        }
        SetPrintFileChooser([this](QWidget *, const QString &filter, const QString &extension, const QString &name) {
            // Joining the three arguments lets one string comparison check them all, as in "PDF
            // files (*.pdf)|pdf|Sales Board.pdf".
            dialogs.append(filter + QLatin1Char('|') + extension + QLatin1Char('|') + name);
            return chosen;
        });
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        board = facade.chartsWorkspaceFormObtainDashboard(service, 0);
        ASSERT_NE(board, nullptr);
    }
    void TearDown() override
    {
        SetPrintFileChooser(nullptr);
        kor::chartsWorkspaceFormCanPrintObject = savedCan;
        kor::chartsWorkspaceFormPrintObject = savedPrint;
        WorkspaceWindowFixture::TearDown();
    }

    void dock(TChartsObjectKind kind) { workspace->DesignerTabs()->DockFormAsTab(new Board(board, kind)); }
    // Runs the command and waits until its threads are done.
    void run(const char *command)
    {
        workspace->WorkspaceActions()->Action(QString::fromLatin1(command))->trigger();
        threads->WaitThreadsTerminate();
        // Runs what the finished threads queued to this thread; that may start further threads,
        // hence the second wait.
        QCoreApplication::processEvents();
        threads->WaitThreadsTerminate();
    }
    int asked()
    {
        std::lock_guard locker(recorded().lock);
        return recorded().asked;
    }
    std::vector<std::pair<std::uint32_t, std::string>> printed()
    {
        std::lock_guard locker(recorded().lock);
        return recorded().printed;
    }

    kor::chartsWorkspaceFormCanPrintObject_t savedCan = nullptr;
    kor::chartsWorkspaceFormPrintObject_t savedPrint = nullptr;
    void *board = nullptr;
    QStringList dialogs;
    QString chosen;
};

TEST_F(WorkspacePrintingTest, ExportingADashboardProposesItsCaptionAndWritesTheChosenFile)
{
    dock(TChartsObjectKind::Dashboard);
    chosen = QStringLiteral("/tmp/out/Sales Board.pdf");
    run("acPrintPDF");
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("PDF files (*.pdf)|pdf|Sales Board.pdf")});
    EXPECT_EQ(printed(), (std::vector<std::pair<std::uint32_t, std::string>>{
                             {ChartsPrintTypePDF, "/tmp/out/Sales Board.pdf"}}));

    // The printer gets the job with an empty path and no dialog.
    dialogs.clear();
    run("acPrint");
    EXPECT_TRUE(dialogs.isEmpty());
    // The record still holds the PDF job from before, so the printer's job is the last entry.
    EXPECT_EQ(printed().back(), (std::pair<std::uint32_t, std::string>{ChartsPrintTypePrinter, ""}));
}

TEST_F(WorkspacePrintingTest, NothingIsPrintedWithoutAnObjectAfterACancelOrWhenTheCoreLibrarySaysNo)
{
    // The objects tab.
    run("acPrintPNG");
    // The count stays at zero because the command ends before the core library is even asked
    // whether it can print.
    EXPECT_EQ(asked(), 0);
    // A data-source designer.
    dock(TChartsObjectKind::DataSource);
    run("acPrintPNG");
    EXPECT_EQ(asked(), 0);

    dock(TChartsObjectKind::Chart);
    // An empty choice stands for a cancelled dialog: it is shown once, and nothing is printed.
    chosen.clear();
    run("acPrintSVG");
    EXPECT_EQ(dialogs.size(), 1);
    EXPECT_TRUE(printed().empty());

    {
        std::lock_guard locker(recorded().lock);
        recorded().canPrint = false;
    }
    dialogs.clear();
    // A usable path is ready, so an empty dialog list shows that the refusal came before the file
    // question, not from a cancel.
    chosen = QStringLiteral("/tmp/never.jpg");
    run("acPrintJPG");
    EXPECT_TRUE(dialogs.isEmpty());
    EXPECT_TRUE(printed().empty());
}

} // namespace
