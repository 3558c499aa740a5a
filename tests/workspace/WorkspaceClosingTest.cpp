// The close protocol and undo of the workspace window against a scripted
// core library, with the real thread centre.
#include "WorkspaceClosing.h"

#include "PasswordPrompt.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSemaphore>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace {

// Keeps the event loop turning for a while.
void pause(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    // Turning the event loop instead of sleeping lets queued work run, so a check that nothing
    // happened afterwards means something.
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Polls the condition while events are processed, for at most ten seconds. The condition runs many
// times and must not change anything.
bool waitUntilDone(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so the result tells a condition that was met from one that timed out.
    return done();
}

// Gives each test a thread centre of its own through the global ThreadCenter pointer, which has to
// be set before a protocol starts any work.
class ClosingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
    }
    void TearDown() override
    {
        // The threads are waited for first, while the global pointer is still valid for them; it
        // is cleared before the object behind it is destroyed.
        threads->WaitThreadsTerminate();
        ThreadCenter = nullptr;
        threads.reset();
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    QWidget window;
    // Just its address is used: a non-null form service stands for an open workspace, and null for
    // the start screen.
    int formService = 0;
};

TEST_F(ClosingTest, CoreAnswerDecidesBetweenSavingClosingAndStaying)
{
    struct Case {
        bool needSave, canClose, closeAll;
        int saves, closes;
        bool closeAfterSave;
    };
    // Needing a save wins over closing: true, true saves with the order to close afterwards, true,
    // false saves and stays open. Without a save, canClose alone decides, and closeAll is passed
    // on unchanged.
    const Case cases[] = {
        {false, true, true, 0, 1, false},
        {false, true, false, 0, 1, false},
        {true, true, false, 1, 0, true},
        {true, false, false, 1, 0, false},
        {false, false, false, 0, 0, false},
    };
    for (const Case &c : cases) {
        // Atomic because the core library may be called on a worker thread while the test polls
        // the count.
        std::atomic<int> asked{0};
        TWorkspaceCloseCore core;
        core.PrepareClose = [&](void *, bool &needSave, bool &canClose) {
            ++asked;
            needSave = c.needSave;
            canClose = c.canClose;
        };
        TWorkspaceCloseProtocol protocol(&window, core);
        protocol.FormService = [this] { return static_cast<void *>(&formService); };
        int saves = 0;
        bool closeAfterSave = false;
        QList<bool> closes;
        protocol.SaveBeforeClose = [&](bool closeOnceSaved) {
            ++saves;
            closeAfterSave = closeOnceSaved;
        };
        protocol.CloseWorkspace = [&](bool closeAll) { closes << closeAll; };

        // The query refuses even where closing is allowed, because the answer comes later and then
        // closes through CloseWorkspace.
        EXPECT_FALSE(protocol.FormCloseQuery(c.closeAll));
        if (c.saves + c.closes > 0) {
            ASSERT_TRUE(waitUntilDone([&] { return saves + closes.size() > 0; }));
        } else {
            // No callback is expected here, so there is none to wait for. Once the core was asked
            // and the protocol is idle, the threads are drained and events processed, so a late
            // callback would still be counted.
            ASSERT_TRUE(waitUntilDone([&] { return asked == 1 && !protocol.IsBusy(); }));
            threads->WaitThreadsTerminate();
            QApplication::processEvents();
        }
        EXPECT_EQ(saves, c.saves);
        ASSERT_EQ(closes.size(), c.closes);
        if (c.closes)
            EXPECT_EQ(closes.first(), c.closeAll);
        EXPECT_EQ(closeAfterSave, c.closeAfterSave);

        // Once agreed, the next query passes without asking again.
        if (c.closes) {
            // The agreement is remembered: this query returns true at once and the core's count
            // stays at 1.
            EXPECT_TRUE(protocol.FormCloseQuery(true));
            EXPECT_EQ(asked, 1);
        }
    }
}

TEST_F(ClosingTest, ChangesAskTheUserToSaveDropOrStay)
{
    struct Case {
        int answer;
        bool canClose;
        int saves, closes;
    };
    // Answer 6 starts a save but closes nothing yet, so CanCloseNow stays false. Answer 7 closes
    // only while canClose is true; with false it ends like Cancel.
    const Case cases[] = {
        {6, true, 1, 0},  // Save: saves, and closes once the save ends
        {7, true, 0, 1},  // Don't Save: closes without saving
        {2, true, 0, 0},  // Cancel: everything stays open
        {7, false, 0, 0}, // Don't Save where the core library refuses to close
    };
    for (const Case &c : cases) {
        TWorkspaceCloseCore core;
        core.PrepareClose = [&](void *, bool &needSave, bool &canClose) {
            needSave = true;
            canClose = c.canClose;
        };
        TWorkspaceCloseProtocol protocol(&window, core);
        protocol.FormService = [this] { return static_cast<void *>(&formService); };
        int asked = 0, saves = 0, closes = 0;
        // With this callback set, a needed save leads to a question. The test before leaves it
        // unset, and there the save starts without asking.
        protocol.AskSaveChanges = [&] {
            ++asked;
            return c.answer;
        };
        protocol.SaveBeforeClose = [&](bool) { ++saves; };
        protocol.CloseWorkspace = [&](bool) { ++closes; };

        EXPECT_FALSE(protocol.FormCloseQuery(true));
        ASSERT_TRUE(waitUntilDone([&] { return asked == 1; })) << c.answer;
        QApplication::processEvents();
        EXPECT_EQ(saves, c.saves) << c.answer;
        EXPECT_EQ(closes, c.closes) << c.answer;
        // Only a close that went through lets the next request pass unasked.
        EXPECT_EQ(protocol.CanCloseNow(), c.closes == 1) << c.answer;
    }
}

TEST_F(ClosingTest, StartScreenClosesAtOnce)
{
    TWorkspaceCloseCore core;
    bool asked = false;
    core.PrepareClose = [&](void *, bool &, bool &) { asked = true; };
    TWorkspaceCloseProtocol protocol(&window, core);
    // A null form service means that there is no workspace to ask about, so the query agrees at
    // once and the core is not called.
    protocol.FormService = [] { return static_cast<void *>(nullptr); };
    EXPECT_TRUE(protocol.FormCloseQuery(true));
    EXPECT_FALSE(asked);
}

TEST_F(ClosingTest, SecondUndoWhileTheFirstRunsDoesNothing)
{
    // Starts without permits, so the undo blocks inside the core and the window is certain to be
    // busy while the next requests arrive.
    QSemaphore release;
    std::atomic<int> undos{0};
    QList<QString> steps;
    TWorkspaceCloseCore core;
    core.BeginUndoSession = [&](void *) { steps << QStringLiteral("begin"); };
    core.EndUndoSession = [&](void *) { steps << QStringLiteral("end"); };
    core.Undo = [&](void *, bool isRedo) {
        ++undos;
        release.acquire();
    };
    core.PrepareClose = [](void *, bool &, bool &) { ADD_FAILURE() << "close asked while undoing"; };
    TWorkspaceCloseProtocol protocol(&window, core);
    protocol.FormService = [this] { return static_cast<void *>(&formService); };
    void *reselected = nullptr;
    int chart = 0;
    protocol.SelectedObjectHandle = [&] { return static_cast<void *>(&chart); };
    protocol.SelectObjectByHandle = [&](void *h) { reselected = h; };

    protocol.Undo(false);
    ASSERT_TRUE(waitUntilDone([&] { return undos == 1; }));
    // Undo drops a request made while another runs, unlike UndoWhenFree. The close query is
    // refused too, without asking the core.
    protocol.Undo(false);
    protocol.Undo(true);
    EXPECT_FALSE(protocol.FormCloseQuery(true));
    // One permit is enough for the one undo that may run.
    release.release();
    ASSERT_TRUE(waitUntilDone([&] { return steps.size() == 2; }));
    EXPECT_EQ(undos, 1);
    EXPECT_EQ(steps, (QList<QString>{QStringLiteral("begin"), QStringLiteral("end")}));
    // The object selected before the undo is selected again by its handle afterwards.
    EXPECT_EQ(reselected, &chart);
}

// What the user chooses while the window is busy is not lost: each undo
// and redo runs once the window is free, in the order chosen, one at a
// time; a new workspace in the window forgets what was chosen for the old.
TEST_F(ClosingTest, UndoAndRedoChosenWhileTheWindowIsBusyRunOnceItIsFree)
{
    QSemaphore release;
    std::atomic<int> running{0}, most{0};
    QList<QString> steps;
    TWorkspaceCloseCore core;
    core.BeginUndoSession = [&](void *) { steps << QStringLiteral("begin"); };
    core.EndUndoSession = [&](void *) { steps << QStringLiteral("end"); };
    core.Undo = [&](void *, bool isRedo) {
        // Records the highest number of undos inside the core at one time; a final value of 1
        // shows that they did not overlap.
        most = std::max(most.load(), ++running);
        release.acquire();
        --running;
        // The step is added through the thread centre's queue rather than directly, and the
        // expected list needs it to arrive before the session's end.
        ThreadCenter->Queue([&steps, isRedo] { steps << (isRedo ? QStringLiteral("redo") : QStringLiteral("undo")); });
    };
    TWorkspaceCloseProtocol protocol(&window, core);
    protocol.FormService = [this] { return static_cast<void *>(&formService); };

    // Behind an undo of its own.
    protocol.UndoWhenFree(false);
    ASSERT_TRUE(waitUntilDone([&] { return running == 1; }));
    // Both are chosen while the first is held in the core, so they have to wait their turn.
    protocol.UndoWhenFree(true);
    protocol.UndoWhenFree(false);
    // All three permits are given at once, so the semaphore no longer holds the runs apart; the
    // order has to come from the protocol.
    release.release(3);
    const QList<QString> three{QStringLiteral("begin"), QStringLiteral("undo"), QStringLiteral("end"),
                               QStringLiteral("begin"), QStringLiteral("redo"), QStringLiteral("end"),
                               QStringLiteral("begin"), QStringLiteral("undo"), QStringLiteral("end")};
    ASSERT_TRUE(waitUntilDone([&] { return steps.size() >= three.size(); })) << steps.join(u' ').toStdString();
    EXPECT_EQ(steps, three);
    EXPECT_EQ(most, 1);

    // Behind work of another kind.
    steps.clear();
    // Makes the window busy without an undo, so waiting has to depend on the window's state and
    // not just on the protocol's own work.
    BeginCriticalThreadOpen(&window);
    // The permit is given in advance, so an undo that started too early would not block and would
    // show up in the steps.
    release.release();
    protocol.UndoWhenFree(true);
    pause(300);
    EXPECT_TRUE(steps.isEmpty()) << steps.join(u' ').toStdString();
    EndCriticalThreadOpen(&window);
    ASSERT_TRUE(waitUntilDone([&] { return steps.size() == 3; })) << steps.join(u' ').toStdString();
    EXPECT_EQ(steps.at(1), QStringLiteral("redo"));

    // Chosen for a workspace that is gone.
    steps.clear();
    BeginCriticalThreadOpen(&window);
    protocol.UndoWhenFree(false);
    // Reset comes while the window is still busy, so the waiting undo has to be dropped before the
    // end of that work could start it.
    protocol.Reset();
    EndCriticalThreadOpen(&window);
    pause(300);
    EXPECT_TRUE(steps.isEmpty()) << steps.join(u' ').toStdString();
}

TEST(SaveCommandTest, CommandsForwardTheirTargets)
{
    struct Case {
        TSaveCommand command;
        bool asNew, toFile, toCloud;
    };
    // The document by itself would go to the cloud.
    const Case cases[] = {
        {TSaveCommand::Save, false, false, true},     {TSaveCommand::SaveAs, true, false, true},
        {TSaveCommand::SaveToFile, true, true, false}, {TSaveCommand::SaveToCloud, true, false, true},
        {TSaveCommand::SaveToZelmora, true, false, false},
    };
    for (const Case &c : cases) {
        // False and true are the document's own file and cloud targets. Save and SaveAs keep them,
        // SaveToFile swaps them, and SaveToZelmora clears both.
        const TSaveArguments a = SaveCommandArguments(c.command, false, true);
        EXPECT_EQ(a.SaveAsNew, c.asNew);
        EXPECT_EQ(a.ToFile, c.toFile);
        EXPECT_EQ(a.ToCloud, c.toCloud);
    }
}

} // namespace
