// Renaming a tab's object: a refused name is asked for again from what the
// user typed, a cancel ends it, and a window gone stops the retry.
#include "WorkspaceTabRename.h"

#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMutex>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Drives the rename with a scripted prompt and a scripted setter, and compares the names each was
// given. The prompt logs the prefilled text and the setter logs the name it is asked to set, under
// a lock because it may run on a thread of the thread center. A test starts a rename, calls settle
// to let threads and queued events finish, and then reads both logs.
class TabRenameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
    }
    void TearDown() override
    {
        // Threads end and their queued events run while the global pointer is still valid; only
        // then is it cleared and the center destroyed.
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
        ThreadCenter = nullptr;
        threads.reset();
    }
    // Turns the event loop until the setter has been asked count times and
    // what it queued has run.
    void settle(int count)
    {
        // The limit of 20 seconds turns a setter that is never called into a failed expectation
        // instead of a hang.
        QElapsedTimer timer;
        timer.start();
        while (asked() < count && timer.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        // The setter logs its name before it returns, so reaching the count does not mean its
        // thread is done or its result handled.
        threads->WaitThreadsTerminate();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    int asked()
    {
        QMutexLocker locker(&lock);
        return setNames.size();
    }
    // Answers in turn: a name to enter, or empty for Cancel.
    TTabRename rename(QStringList answers, QSet<QString> accepted)
    {
        TTabRename r;
        r.Kind = TChartsObjectKind::Chart;
        r.Handle = this;
        // Mutable because each call takes an answer off the closure's own list; an exhausted list
        // counts as Cancel, so an unexpected extra prompt cannot loop.
        r.Prompt = [this, answers](QString &name) mutable {
            prefilled << name;
            if (answers.isEmpty() || answers.first().isEmpty())
                return false;
            name = answers.takeFirst();
            return true;
        };
        r.SetName = [this, accepted](TChartsObjectKind kind, void *handle, const QString &name) {
            QMutexLocker locker(&lock);
            setNames << name;
            return kind == TChartsObjectKind::Chart && handle == this && accepted.contains(name);
        };
        return r;
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    QMutex lock;
    QStringList setNames;
    QStringList prefilled;
};

TEST_F(TabRenameTest, RefusedNameIsAskedAgainFromWhatWasTyped)
{
    QWidget window;
    RenameChartsObjectForTab(&window, rename({"Taken", "Sales"}, {"Sales"}), QStringLiteral("Old"));
    settle(2);
    EXPECT_EQ(setNames, (QStringList{"Taken", "Sales"}));
    EXPECT_EQ(prefilled, (QStringList{"Old", "Taken"}));
}

TEST_F(TabRenameTest, CancelEndsWithoutAskingTheCoreLibraryAgain)
{
    QWidget window;
    RenameChartsObjectForTab(&window, rename({QString()}, {}), QStringLiteral("Old"));
    // A count of zero skips the polling loop but still waits for threads, so a wrongly started
    // setter would be logged.
    settle(0);
    EXPECT_TRUE(setNames.isEmpty());

    RenameChartsObjectForTab(&window, rename({"Taken", QString()}, {}), QStringLiteral("Old"));
    settle(1);
    EXPECT_EQ(setNames, QStringList{"Taken"});
    // The log spans both renames: "Old" from the cancelled first one, then "Old" and "Taken" from
    // the second.
    EXPECT_EQ(prefilled, (QStringList{"Old", "Old", "Taken"}));
}

TEST_F(TabRenameTest, NoRetryOnceTheWindowIsGone)
{
    auto *window = new QWidget;
    // "Sales" is left as a second answer, so a retry would show up in both logs.
    RenameChartsObjectForTab(window, rename({"Taken", "Sales"}, {}), QStringLiteral("Old"));
    delete window;
    settle(1);
    EXPECT_EQ(setNames, QStringList{"Taken"});
    EXPECT_EQ(prefilled, QStringList{"Old"});
}

} // namespace
