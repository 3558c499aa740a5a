// The designer base against the real libkor: preparing a new object follows
// the form service's working copy into the window's dirty-object wrapper,
// with its bracket open, also when the copy is replaced by a second
// preparation; and the wait for a holder that is still opening.
#include "DesignFormPreparationFixture.h"

#include <atomic>
#include <thread>

namespace designformpreparationtest {

using namespace designformtest;
// Named one by one: a neighbour in a batch of files may have its own.
using designformtest::DesignedType;
using designformtest::DesignFormPreparation;
using designformtest::fixtures;
using designformtest::HolderType;
using designformtest::PChildren;
using designformtest::PName;

TEST_F(DesignFormPreparation, TheDirtyObjectFollowsTheServicesWorkingCopy)
{
    int ready = 0;
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, [&](TDesignDockableBaseForm *) { ++ready; });
    form->show();
    ASSERT_TRUE(WaitForCondition([&] { return ready == 1; }));
    void *copy = facade.designFormGetDirtyObjectRef(form->CSFormHandle());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(form->GetDirtyObjectHandle(), copy);
    EXPECT_NE(form->DirtyObject()->CSAccessorHandle(), nullptr) << "the wrapper's bracket is open on the copy";
    EXPECT_TRUE(form->windowTitle().indexOf(QStringLiteral("Preparing")) < 0) << form->windowTitle().toStdString();

    // The object is written through the wrapper, as the window's controls do.
    form->DirtyObject()->writeString(PName, QStringLiteral("Orders"), -1);
    EXPECT_EQ(form->DirtyObject()->Name(), QStringLiteral("Orders"));

    // A second preparation makes a new service with a new copy; the new
    // wrapper follows it.
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, {});
    void *second = facade.designFormGetDirtyObjectRef(form->CSFormHandle());
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(WaitForCondition([&] { return form->GetDirtyObjectHandle() == second; }));
    EXPECT_NE(form->DirtyObject()->CSAccessorHandle(), nullptr);
}

TEST_F(DesignFormPreparation, AWindowFreedWhileItsJobWaitsForTheFirstShowEndsCleanly)
{
    int ready = 0;
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, [&](TDesignDockableBaseForm *) { ++ready; });
    ASSERT_TRUE(form->ThreadOpened());
    form->Free();
    form = nullptr;
    ThreadCenter->WaitThreadsTerminate(); // returns: the job was let go
    QCoreApplication::processEvents();
    EXPECT_EQ(ready, 0);
}

TEST_F(DesignFormPreparation, AFailedPreparationNeitherBlocksClosingNorTheNextPreparation)
{
    void *gone = fixtures().createObject(DesignedType, nullptr, -1);
    form->PrepareShowLibkor(ccUnknown, gone, nullptr, false, nullptr, {});
    fixtures().destroyRoot(gone); // the fetch finds nothing to read
    form->show();
    ASSERT_TRUE(WaitForCondition([&] { return !form->ThreadOpened(); }));
    EXPECT_TRUE(form->windowTitle().startsWith(QStringLiteral("Error - "))) << form->windowTitle().toStdString();
    EXPECT_TRUE(form->CanClose());

    int ready = 0;
    form->PrepareShowLibkor(ccUnknown, nullptr, project, false, nullptr, [&](TDesignDockableBaseForm *) { ++ready; });
    EXPECT_TRUE(form->ThreadOpened()) << "a new job starts";
    form->PrepareShowEvent()->Set();
    ASSERT_TRUE(WaitForCondition([&] { return ready == 1; }));
    EXPECT_FALSE(form->windowTitle().contains(QStringLiteral("Preparing")));
}

TEST_F(DesignFormPreparation, WaitingForAHolderEndsWithItsStatus)
{
    void *object = fixtures().createObject(DesignedType, project, PChildren);
    EXPECT_FALSE(WaitForObjectReady(object)) << "not a holder: false at once";

    void *opening = fixtures().createObject(HolderType, project, PChildren);
    auto *holder = dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(opening, true));
    ASSERT_NE(holder, nullptr);
    for (const TCCHolderStatus outcome : {ssOpened, ssClosed}) {
        SCOPED_TRACE(int(outcome));
        holder->setStatus(ssOpening); // as the opener does
        holder->StatusEvent().ResetEvent();
        std::atomic<int> answer{-1};
        std::thread waiting([&] { answer = WaitForObjectReady(opening) ? 1 : 0; });
        QThread::msleep(30);
        EXPECT_EQ(answer, -1) << "still waiting while the holder opens";
        holder->setStatus(outcome);
        holder->StatusEvent().SetEvent();
        waiting.join();
        EXPECT_EQ(answer, outcome == ssOpened ? 1 : 0);
    }
    holder->setStatus(ssOpened);
    EXPECT_TRUE(WaitForObjectReady(opening)) << "an open holder answers at once";
}

} // namespace designformpreparationtest
