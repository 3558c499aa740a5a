// Live-window identifiers: handed out once, gone from the start of a
// window's destruction, and what asynchronous work sees of them.
#include "BaseForm.h"
#include "WindowList.h"
#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Checks the numbering of live windows and the code that relies on it. A registry counts upwards
// and does not hand out a number again after it was removed or renewed, so a number kept by a
// delayed callback cannot come to mean another window. Windows register when created and drop out
// as their destruction begins; callbacks ask IsFormAlive before touching a window. The last tests
// start and shut down the whole unit, and skip themselves while windows of other tests are
// registered.
TEST(FormIDRegistry, FirstIsOneAndNoneIsHandedOutTwice)
{
    TFormIDRegistry registry;
    EXPECT_EQ(registry.Register(), 1u);
    EXPECT_EQ(registry.Register(), 2u);
    EXPECT_EQ(registry.Renew(1), 3u);
    registry.Remove(2);
    EXPECT_EQ(registry.Register(), 4u);
    EXPECT_EQ(registry.List(), (QList<quint32>{3, 4}));
    EXPECT_FALSE(registry.Contains(1));
    EXPECT_FALSE(registry.Contains(2));
}

TEST(FormID, WindowsTakeTheNextIdentifierAndRenewalNeverReusesOne)
{
    auto *first = TBaseForm::Create<TBaseForm>();
    auto *second = TBaseForm::Create<TBaseForm>();
    // The registry is shared by the whole process, so the first number here need not be 1. Only
    // the step between two windows created in a row is fixed.
    EXPECT_EQ(second->FormID(), first->FormID() + 1);
    // The counter holds the number handed out last, not the next one.
    EXPECT_EQ(FormIDRegistry().Counter(), second->FormID());

    // Collects each number given so far, so that a renewal going back to an earlier one is
    // noticed.
    QSet<quint32> seen{first->FormID(), second->FormID()};
    const quint32 old = first->FormID();
    for (int i = 0; i < 3; ++i) {
        const quint32 renewed = first->DoRenewFormID();
        EXPECT_FALSE(seen.contains(renewed));
        seen.insert(renewed);
        EXPECT_TRUE(IsFormAlive(renewed));
    }
    EXPECT_FALSE(IsFormAlive(old));
    EXPECT_TRUE(IsFormAlive(second->FormID()));

    auto *third = TBaseForm::Create<TBaseForm>();
    EXPECT_FALSE(seen.contains(third->FormID()));
    first->Free();
    second->Free();
    third->Free();
}

// Records whether its own identifier was alive while it was being destroyed.
class TDestroyProbeForm : public TBaseForm
{
public:
    using TBaseForm::TBaseForm;
    // Must be set before the window is destroyed, because FormDestroy writes through it without a
    // null check.
    bool *AliveInFormDestroy = nullptr;

protected:
    // FormID() still answers the number at this point; what has changed is that the registry no
    // longer lists it.
    void FormDestroy() override { *AliveInFormDestroy = IsFormAlive(FormID()); }
};

TEST(FormID, DeadFromTheStartOfDestructionWhicheverWayTheWindowGoes)
{
    enum Way { ByFree, ByDeleteLater, ByOwner };
    for (Way way : {ByFree, ByDeleteLater, ByOwner}) {
        SCOPED_TRACE(int(way));
        // Starts as true, so the test also fails if FormDestroy is not called at all.
        bool aliveInFormDestroy = true;
        // Only the last way needs an owner; in the other two the form is created with a null one.
        auto *owner = way == ByOwner ? TBaseForm::Create<TBaseForm>() : nullptr;
        auto *form = TBaseForm::Create<TDestroyProbeForm>(owner);
        form->AliveInFormDestroy = &aliveInFormDestroy;
        const quint32 id = form->FormID();
        ASSERT_TRUE(IsFormAlive(id));
        switch (way) {
        case ByFree:
            form->Free();
            break;
        case ByDeleteLater:
            form->deleteLater();
            // deleteLater merely posts an event, so without this the form would still be alive at
            // the checks below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        case ByOwner:
            // The form itself is not freed here: it goes because its owner does.
            owner->Free();
            break;
        }
        EXPECT_FALSE(aliveInFormDestroy);
        EXPECT_FALSE(IsFormAlive(id));
    }
}

TEST(FormID, PlainDeleteStillRemovesTheIdentifier)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    const quint32 id = form->FormID();
    // Free is bypassed, so the identifier has to be dropped by the destruction itself.
    delete form;
    EXPECT_FALSE(IsFormAlive(id));
}

// Work that comes back to the main thread carries the identifier of the
// window that started it and does nothing once that window is gone.
class StaleCallback : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A thread center that already exists is used as it is. One made here is noted, so that
        // TearDown deletes that one and leaves a foreign one alone.
        if (!ThreadCenter) {
            ThreadCenter = new TZelmoraThreadCenter;
            FOwnCenter = true;
        }
    }
    void TearDown() override
    {
        if (FOwnCenter) {
            delete ThreadCenter;
            // Back to null, so the next SetUp sees that it has to create a new one.
            ThreadCenter = nullptr;
        }
    }

private:
    bool FOwnCenter = false;
};

TEST_F(StaleCallback, QueuedFromAWorkerAfterTheWindowWentDoesNothing)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    const quint32 formID = form->FormID();
    QPointer<TBaseForm> guard(form);
    std::atomic<int> ran{0};
    int touched = 0;
    std::atomic<bool> queued{false};

    // The identifier and the pointer are copied, while the counters are captured by reference.
    // Those references hold because the test waits for the thread and delivers the callback before
    // it returns.
    ThreadCenter->StartThread([&, formID, form] {
        // Back on the main thread: touch the window only while it lives.
        ThreadCenter->Queue([&, formID, form] {
            ++ran;
            if (!IsFormAlive(formID))
                return;
            form->setWindowTitle(QStringLiteral("done"));
            ++touched;
        });
        // Set after Queue has returned, so the main thread frees the window only once the callback
        // is waiting.
        queued = true;
    });
    while (!queued)
        QThread::msleep(1);
    // The waiting loop above runs no events, so the callback cannot have reached the main thread
    // before this point.
    form->Free();
    ThreadCenter->WaitThreadsTerminate();
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();

    // Shows that the callback did run and turned back at its check; a callback lost on the way
    // would also leave touched at 0.
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(touched, 0);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(StaleCallback, RenewedIdentifierTurnsAwayCallbacksForTheOldOne)
{
    auto *form = TBaseForm::Create<TBaseForm>();
    const quint32 oldID = form->FormID();
    int touched = 0;
    ThreadCenter->Queue([&touched, oldID] {
        if (IsFormAlive(oldID))
            ++touched;
    });
    // The number changes while the first callback is still queued, so that callback finds its own
    // number dead although the window lives.
    const quint32 newID = form->RenewFormID();
    ThreadCenter->Queue([&touched, newID] {
        if (IsFormAlive(newID))
            touched += 10;
    });
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // The callbacks add 1 and 10, so the sum tells which got through: 11 would mean that the old
    // number was still accepted.
    EXPECT_EQ(touched, 10);
    form->Free();
}

} // namespace

namespace {

TEST(BaseFormsUnit, ShutDownWaitsForTheLastWindowAndNeverResetsTheIdentifiers)
{
    if (!FormIDRegistry().List().isEmpty())
        GTEST_SKIP() << "windows of other tests are still alive";
    StartUpBaseFormsUnit();
    EXPECT_TRUE(CloseMainFormWithLastTaskBarForm());
    QPointer<TBaseForm> form = TBaseForm::Create<TBaseForm>();
    const quint32 id = form->FormID();
    SetApplicationMainForm(form);
    // With a window alive the shutdown leaves the unit's state in place, so the main form is still
    // set; the same call after the window is gone clears it.
    ShutDownBaseFormsUnit();
    EXPECT_EQ(ApplicationMainForm(), form.data()) << "a window is still there";

    form->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(form.isNull());
    ShutDownBaseFormsUnit();
    EXPECT_EQ(ApplicationMainForm(), nullptr);
    EXPECT_TRUE(TaskBarButtonForms().isEmpty());

    StartUpBaseFormsUnit();
    QPointer<TBaseForm> next = TBaseForm::Create<TBaseForm>();
    // The restart goes on counting from where it was, so a number kept from before cannot match a
    // new window.
    EXPECT_GT(next->FormID(), id);
    next->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(BaseFormsUnit, StartUpGivesTheFirstValuesAndShutDownLeavesNoWindowListed)
{
    if (!FormIDRegistry().List().isEmpty())
        GTEST_SKIP() << "windows of other tests are still alive";
    // Both values are moved off their defaults first, or the checks after the start would pass
    // without any reset.
    SetCloseMainFormWithLastTaskBarForm(false);
    WindowCycleIndex() = 3;
    StartUpBaseFormsUnit();
    EXPECT_TRUE(CloseMainFormWithLastTaskBarForm());
    EXPECT_EQ(WindowCycleIndex(), 0);
    EXPECT_NE(BringToFrontMessage(), 0) << "its event type is registered before the first window";

    QPointer<TWindowBaseForm> window = TBaseForm::Create<TWindowBaseForm>();
    // A plain widget is entered in the task bar list alone, which is why the window lists below
    // hold just one window.
    QWidget mainWindow;
    AddTaskBarButtonWindow(&mainWindow);
    EXPECT_EQ(WindowList(), (QList<TWindowBaseForm *>{window.data()}));
    EXPECT_EQ(WindowCycleList(), (QList<TWindowBaseForm *>{window.data()}));
    window->Free();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(window.isNull());
    ShutDownBaseFormsUnit();
    EXPECT_TRUE(WindowList().isEmpty());
    EXPECT_TRUE(WindowCycleList().isEmpty());
    EXPECT_TRUE(TaskBarButtonForms().isEmpty()) << "the main window left listed is dropped with the list";
    EXPECT_TRUE(FormIDRegistry().List().isEmpty());
    // Leaves the unit started for the tests that run afterwards.
    StartUpBaseFormsUnit();
}

} // namespace
