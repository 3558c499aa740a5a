// Opening workspaces in workspace windows against the real core library:
// the sample, a new workspace, a missing file in a reused and in a new
// window, the routing of a second request, and the caption's save mark.
#include "WorkspaceWindowFixture.h"

#include "ChartsParameterForm.h"

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "KorInterface.h"
#include "PasswordPrompt.h"
#include "ZelmoraThreadCenter.h"
#include "WorkspaceActions.h"
#include "WorkspaceObjectList.h"
#include "ZelmoraColorButton.h"
#include "ZelmoraRoutines_LibKor.h"
#include "libkor.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Adds a start screen window and the condition to wait for after an opening, which is still under
// way when the opening call returns.
class WorkspaceWindowTest : public WorkspaceWindowFixture {
protected:
    TChartsWorkspaceDesignForm *startScreenWindow() { return keep(OpenWorkspaceStartupScreen(nullptr)); }
    // Both halves are needed. After a failed opening the window is no longer preparing but is back
    // on its start screen, so the first half alone would take that for success.
    static bool prepared(TChartsWorkspaceDesignForm *window)
    {
        return !window->PreparingWorkspace() && !window->IsStartScreenShown();
    }
};

TEST_F(WorkspaceWindowTest, AStartScreenWindowOpensTheSampleAndANewWorkspace)
{
    struct Case {
        const char *name;
        bool sample;
    };
    // Each case gets a start screen window of its own. A window that already shows a workspace
    // would send the new one to another window, and the checks would look at the wrong one.
    for (const Case c : {Case{"sample", true}, Case{"new", false}}) {
        SCOPED_TRACE(c.name);
        TChartsWorkspaceDesignForm *window = startScreenWindow();
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelmora BI"));
        // The empty path names no file; the last argument then decides between the sample and a
        // new workspace.
        window->OpenWorkspaceFile(QString(), nullptr, c.sample);
        // The preparing state and its caption must be there as soon as the call returns, so they
        // are checked before the first wait; afterwards the caption has changed again.
        EXPECT_TRUE(window->PreparingWorkspace());
        EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Preparing - ")));
        ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
        EXPECT_NE(window->FormServiceHandle(), nullptr);
        EXPECT_NE(window->ChartsHandle(), nullptr);
        EXPECT_EQ(window->IsSampleWorkspace(), c.sample);
        EXPECT_TRUE(window->isEnabled());
        EXPECT_EQ(errorCount(), 0u);
        if (!c.sample) {
            EXPECT_EQ(window->windowTitle(), QStringLiteral("Untitled - Zelmora BI"));
        }
    }
}

// Help > Sample Workspace on the start screen opens the sample in that
// window, as a user chooses it from the menu.
TEST_F(WorkspaceWindowTest, TheSampleWorkspaceCommandOpensTheSampleInTheStartScreensWindow)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    QAction *sample = window->WorkspaceActions()->Action(QStringLiteral("acOpenSampleWorkspace"));
    // Checked first, so that a disabled command is reported here and not as a wait that times out.
    ASSERT_TRUE(sample->isEnabled());
    sample->trigger();
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    EXPECT_TRUE(window->IsSampleWorkspace());
    EXPECT_EQ(CurrentWorkspaceDesignForm(), window) << "no further window";
    EXPECT_NE(window->FormServiceHandle(), nullptr);
    EXPECT_EQ(errorCount(), 0u);
}

// The user deletes the sample's connection, closes the workspace and asks
// for the sample again from the Help menu: it opens once more, over its
// sample connection again, with no error shown.
TEST_F(WorkspaceWindowTest, TheSampleWorkspaceOpensAgainAfterItsConnectionWasDeleted)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    QAction *sample = window->WorkspaceActions()->Action(QStringLiteral("acOpenSampleWorkspace"));
    sample->trigger();
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    // Finds the first server of the first data source, or null when there is no service or no data
    // source. It asks the window for its service at each call, because the reopened workspace must
    // not be looked up through the handle of the closed one.
    const auto sampleServer = [&]() -> void * {
        void *service = window->FormServiceHandle();
        if (!service || facade.chartsWorkspaceFormObtainNumberOfDataSources(service, true) < 1)
            return nullptr;
        void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, true);
        return facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0);
    };
    void *server = sampleServer();
    ASSERT_NE(server, nullptr);
    ASSERT_TRUE(facade.deleteObject(server, false, libkorInterface::TCMForeignKeyChecksType(0)));

    QAction *close = window->WorkspaceActions()->Action(QStringLiteral("acCloseWorkspace"));
    ASSERT_TRUE(close->isEnabled());
    close->trigger();
    // Reaching the start screen is not enough to go on: the closing must be through and the sample
    // command enabled again before it is triggered a second time.
    ASSERT_TRUE(waitUntil([&] { return window->IsStartScreenShown() && !window->PreparingWorkspace(); }));
    ASSERT_TRUE(waitUntil([&] { return sample->isEnabled(); }));

    sample->trigger();
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    EXPECT_TRUE(window->IsSampleWorkspace());
    EXPECT_EQ(errorCount(), 0u);
    // Only the name is compared below. The address of the deleted server says nothing about
    // whether the new one is another object.
    void *again = sampleServer();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(ObtainObjectName(again, true), QStringLiteral("Zelmora Sample"));
}

TEST_F(WorkspaceWindowTest, ASecondSampleRequestActivatesTheWindowThatShowsIt)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    window->OpenWorkspaceFile(QString(), nullptr, true);
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    // Kept for comparison: the same service after the second request shows that the workspace was
    // left open and not loaded again.
    void *service = window->FormServiceHandle();

    window->OpenWorkspaceFile(QString(), nullptr, true);
    EXPECT_EQ(CurrentWorkspaceDesignForm(), window); // no new window was made
    EXPECT_EQ(window->FormServiceHandle(), service);

    // A new workspace from a window that shows one goes to a new window.
    window->OpenWorkspaceFile(QString(), nullptr, false);
    // The current form is read straight after the call, while the new window is the one that was
    // opened last; its workspace is still being prepared then.
    TChartsWorkspaceDesignForm *other = keep(CurrentWorkspaceDesignForm());
    ASSERT_NE(other, window);
    ASSERT_TRUE(waitUntil([&] { return prepared(other); }));
    EXPECT_EQ(other->windowTitle(), QStringLiteral("Untitled - Zelmora BI"));
}

TEST_F(WorkspaceWindowTest, TheGettingStartedPanelOfANewWorkspaceOpensTheSample)
{
    TChartsWorkspaceDesignForm *window = openNewWorkspace();
    ASSERT_NE(window, nullptr);
    // A child widget counts as visible only when its window is shown too, so the waits and checks
    // on the panel depend on this call.
    window->show();
    TWorkspaceObjectListFrame *list = window->ObjectListFrame();
    ASSERT_TRUE(waitUntil([&] { return list->Guideline()->isVisible(); }));
    QStringList texts;
    // The search goes through all levels below the panel. Each phrase must equal the whole text of
    // one label, so a phrase split over two labels would fail.
    for (const QLabel *label : list->Guideline()->findChildren<QLabel *>())
        if (!label->text().isEmpty())
            texts << label->text();
    for (const char *text : {"Follow these steps to get started", "Create data source", "Design chart",
                             "Present your dashboard", "Or view our sample workspace", "Open"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;

    auto *open = qobject_cast<TZelmoraColorButton *>(list->GuidelineOpenSampleButton());
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isVisible());
    // The click goes to the label inside the button, where a user's click on the caption lands, so
    // this also covers the way from the label to the button's action.
    QTest::mouseClick(open->Label(), Qt::LeftButton);
    // This window shows a workspace, so the sample comes in a window of its own.
    TChartsWorkspaceDesignForm *sample = CurrentWorkspaceDesignForm();
    ASSERT_NE(sample, window);
    keep(sample);
    ASSERT_TRUE(waitUntil([&] { return prepared(sample); }));
    EXPECT_TRUE(sample->IsSampleWorkspace());
}

TEST_F(WorkspaceWindowTest, WithoutACloudAccountTheFileMenuOffersNoCloudSave)
{
    TChartsWorkspaceDesignForm *window = openNewWorkspace();
    ASSERT_NE(window, nullptr);
    window->show();
    QMenuBar *bar = window->menuBar();
    // value(0) gives null on an empty menu bar, where at(0) would stop the program; the next line
    // can then report it.
    QAction *file = bar->actions().value(0);
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->menu(), nullptr);
    // The menu is opened by a mouse click in the middle of its title, so whatever runs when it
    // opens has had its chance before the entries' visibility is read.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
    const auto entry = [&](const char *name) {
        return window->WorkspaceActions()->Action(QString::fromLatin1(name));
    };
    EXPECT_FALSE(entry("acSaveToCloud")->isVisible());
    EXPECT_TRUE(entry("acSaveAs")->isVisible());
    // An open popup menu takes the mouse and keyboard input, so it is closed before the test ends.
    file->menu()->close();
}

TEST_F(WorkspaceWindowTest, AMissingFileReportsAndClosesOnlyAWindowMadeForIt)
{
    const QString missing = documents.filePath(QStringLiteral("missing.zbi"));

    // A reused start-screen window stays, on its start screen, enabled.
    QPointer<TChartsWorkspaceDesignForm> window = startScreenWindow();
    // No window is handed over: the call itself has to find the start screen window that is
    // already open.
    ActivateOrOpenWorkspaceFile(missing);
    // prepared() would never come true here, because the failed opening ends on the start screen.
    // The end of the preparing is all there is to wait for.
    ASSERT_TRUE(waitUntil([&] { return !window->PreparingWorkspace(); }));
    EXPECT_EQ(errorCount(), 1u);
    EXPECT_TRUE(window->IsStartScreenShown());
    EXPECT_EQ(window->FormServiceHandle(), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelmora BI"));

    // A window made for the file closes.
    QPointer<TChartsWorkspaceDesignForm> made = OpenNewWorkspaceFormForFile(missing, nullptr, nullptr, false);
    // QPointer turns null when the window object is destroyed, so this waits for the real deletion
    // and not just for a hidden window. A plain pointer would dangle.
    ASSERT_TRUE(waitUntil([&] { return made.isNull(); }));
    // The count runs on through the test: one error from the reused window and one from this
    // window.
    EXPECT_EQ(errorCount(), 2u);
    EXPECT_FALSE(window.isNull());
}

TEST_F(WorkspaceWindowTest, TheSaveMarkFollowsUndoInformationPostedForTheWorkspace)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    window->OpenWorkspaceFile(QString(), nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));

    struct Case {
        qint32 undo;
        bool modified;
        const char *caption;
    };
    // The modified case comes first because a new workspace starts without the mark. In the other
    // order the unmodified case would find its caption already there and prove nothing.
    const Case cases[] = {
        {1, true, "* Untitled - Zelmora BI"},
        {0, false, "Untitled - Zelmora BI"},
    };
    for (const Case &c : cases) {
        // The undo number fills bytes 0 to 3 and the modified flag is byte 8; the others stay
        // zero. The record stays in scope until the wait for its caption has ended.
        unsigned char record[12] = {};
        std::memcpy(record, &c.undo, 4);
        record[8] = c.modified ? 1 : 0;
        center->postNotification(QStringLiteral("UndoInfoChanged"), window->ChartsHandle(), record);
        ASSERT_TRUE(waitUntil([&] { return window->windowTitle() == QString::fromLatin1(c.caption); }))
            << window->windowTitle().toStdString();
        // CanClose() is the opposite of the modified flag: the first case, with unsaved changes,
        // must refuse and the second must allow it.
        EXPECT_EQ(window->CanClose(), !c.modified);
    }
}

// The undo record of a workspace that has unsaved changes.
struct ModifiedRecord {
    // The same layout as the {1, true} case above: on a little-endian machine the leading 1 is the
    // low byte of the undo number, and the 1 at index 8 is the modified flag.
    unsigned char bytes[12] = {1, 0, 0, 0, 0, 0, 0, 0, 1};
};

TEST_F(WorkspaceWindowTest, ClosingTheWindowReleasesTheFormService)
{
    QPointer<TChartsWorkspaceDesignForm> window = startScreenWindow();
    window->OpenWorkspaceFile(QString(), nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    // The handle outlives the window here, but after the close it serves only as the key of a
    // lookup.
    void *service = window->FormServiceHandle();
    // The lookup must find the form while the workspace is open; otherwise the null expected at
    // the end would say nothing about a release.
    ASSERT_NE(facade.obtainFormServiceCMFormRef(service), nullptr);

    // The core library is asked first; an unchanged workspace lets it close.
    window->close();
    ASSERT_TRUE(waitUntil([&] { return window.isNull(); }));
    // Work on the closed workspace may still run in a thread when the window object is gone, so
    // the threads are waited for before the lookup.
    threads->WaitThreadsTerminate();
    EXPECT_EQ(facade.obtainFormServiceCMFormRef(service), nullptr);
}

// Ctrl+Z and Ctrl+Y pressed straight after one another: the Redo, offered
// while the Undo still runs, is done once the Undo is through.
TEST_F(WorkspaceWindowTest, ARedoPressedWhileAnUndoRunsIsDoneAfterIt)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    window->show();
    window->OpenWorkspaceFile(QString(), nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    void *service = window->FormServiceHandle();
    // Each dashboard added makes one undo step, so the workspace starts with 2 dashboards and two
    // steps to take back.
    for (const QString &name : {QStringLiteral("First"), QStringLiteral("Second")}) {
        void *dashboard = nullptr, *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDashboard(service, name, dashboard, diagram));
    }
    QAction *undo = window->WorkspaceActions()->Action(QStringLiteral("acUndo"));
    QAction *redo = window->WorkspaceActions()->Action(QStringLiteral("acRedo"));
    const auto dashboards = [&] { return facade.chartsWorkspaceFormObtainNumberOfDashboards(service); };
    // The count alone can be right while a command is still finishing. The thread, the menu bar
    // and both commands must have settled too, or the next key press would meet a half-updated
    // window.
    const auto settled = [&](qint32 count, bool undoOn, bool redoOn) {
        return !IsCriticalThreadOpen(window) && window->menuBar()->isEnabled() && dashboards() == count &&
               undo->isEnabled() == undoOn && redo->isEnabled() == redoOn;
    };
    ASSERT_TRUE(waitUntil([&] { return settled(2, true, false); }));
    // One step undone first, so that Redo is on when the pair comes.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return settled(1, true, true); })) << dashboards();

    // From 1 dashboard the Undo goes to 0 and the Redo back to 1. Were the Redo lost because the
    // Undo still runs, the count would stay at 0 and the wait would time out.
    QTest::keyClick(window, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return settled(1, true, true); }, 5000))
        << dashboards() << " dashboards, Undo " << undo->isEnabled() << ", Redo " << redo->isEnabled();
    // Nothing more comes after.
    waitUntil([] { return false; }, 300);
    // The pair of keys ends in the state it began in, so the state is read once more after the
    // extra 300 ms: a command still on its way would have changed the count by then.
    EXPECT_TRUE(settled(1, true, true)) << dashboards();
}

TEST_F(WorkspaceWindowTest, ClosingTheWorkspaceReturnsToTheStartScreenAndStopsListening)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    window->OpenWorkspaceFile(QString(), nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    void *service = window->FormServiceHandle();
    // Both handles are taken before the close, since the window gives up its service. The charts
    // handle is needed later to address a notification to the closed workspace.
    void *charts = window->ChartsHandle();

    window->WorkspaceActions()->Action(QStringLiteral("acCloseWorkspace"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return window->IsStartScreenShown(); }));
    EXPECT_FALSE(window->isHidden());
    EXPECT_EQ(window->FormServiceHandle(), nullptr);
    // The start screen can be up before the release is through, so the threads come first here as
    // well.
    threads->WaitThreadsTerminate();
    EXPECT_EQ(facade.obtainFormServiceCMFormRef(service), nullptr);

    // A late notification of the closed workspace reaches no handler.
    ModifiedRecord modified;
    center->postNotification(QStringLiteral("UndoInfoChanged"), charts, modified.bytes);
    // Gives a queued notification the chance to arrive. Without it the checks below could pass
    // just because nothing had been delivered yet.
    QApplication::processEvents();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelmora BI"));
    EXPECT_TRUE(window->CanClose());

    // The next workspace in the same window is heard again.
    window->OpenWorkspaceFile(QString(), nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    // The charts handle is asked for again, because notifications are matched to the workspace now
    // open and the old handle is no longer heard.
    center->postNotification(QStringLiteral("UndoInfoChanged"), window->ChartsHandle(), modified.bytes);
    ASSERT_TRUE(waitUntil([&] { return !window->CanClose(); }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("* Untitled - Zelmora BI"));
    // Nothing was edited in this workspace; Undo is on because the posted record says that there
    // is a step to undo.
    EXPECT_TRUE(window->WorkspaceActions()->Action(QStringLiteral("acUndo"))->isEnabled());
}

TEST_F(WorkspaceWindowTest, NewParameterShowsTheParameterDialogOverAnOpenWorkspaceOnly)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    QList<QWidget *> parents;
    // Cancels each parameter dialog once it is up, noting whose it is.
    QTimer watcher;
    // A timer is needed because trigger() does not return while the dialog is up. The ticks go on
    // inside the dialog's own event loop and cancel it from there.
    watcher.setInterval(10);
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto *dialog = qobject_cast<TChartsParameterForm *>(QApplication::activeModalWidget())) {
            parents << dialog->parentWidget();
            dialog->SetModalResult(mrCancel);
        }
    });
    watcher.start();
    QAction *newParameter = window->WorkspaceActions()->Action(QStringLiteral("acNewParameter"));

    // On the start screen there is no workspace to hold a parameter. The events are processed so
    // that a dialog opened late would still be noticed by the timer.
    newParameter->trigger();
    QApplication::processEvents();
    EXPECT_TRUE(parents.isEmpty());

    window->OpenWorkspaceFile(QString(), nullptr, false);
    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    newParameter->trigger();
    // Exactly one dialog came up, with this window as its parent. No wait is needed, since the
    // dialog has already been answered when trigger() returns.
    EXPECT_EQ(parents, QList<QWidget *>{window});
    // The dialog is freed once it closes.
    EXPECT_TRUE(window->findChildren<TChartsParameterForm *>().isEmpty());
    // An override cursor set around the dialog must have been taken back, or it would stay over
    // the whole application.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
