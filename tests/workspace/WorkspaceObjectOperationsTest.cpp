// Operations on the workspace's objects: opening designers (and failing to),
// delete, copy and paste, and the keys of the views, against a recording
// core library and the real thread centre.
#include "WorkspaceObjectOperations.h"

#include "DockTabHost.h"
#include "MessageDialog.h"
#include "WorkspaceClosing.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceObjectList.h"
#include "WorkspaceObjectSource.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QItemSelectionModel>
#include <QMutex>
#include <QSemaphore>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

// The numbers are identities and nothing more. Source uses them as object names too, so handle 2
// is listed as "2".
void *objectHandle(quintptr n) { return reinterpret_cast<void *>(n); }

// Data source 1, charts 2 and 3, unknown object 9.
class Source : public TWorkspaceObjectSource {
public:
    QList<void *> DataSources() override { return {objectHandle(1)}; }
    QList<void *> Charts() override { return {objectHandle(2), objectHandle(3)}; }
    QList<void *> Dashboards() override { return {}; }
    QList<void *> Parameters() override { return {}; }
    QList<void *> UnknownObjects() override { return {objectHandle(9)}; }
    // Every object gets the incompatibility text, not just the unknown one. The test for opening
    // an unknown object therefore also checks that the message is taken from the fetched object.
    void Fetch(TChartsListObject &o) override
    {
        o.Name = QString::number(reinterpret_cast<quintptr>(o.Handle));
        o.IncompatibleError = QStringLiteral("too new");
    }
    QString DataRefreshTime(const TChartsListObject &) override { return {}; }
    bool IsValid(void *) override { return true; }
    QString SnapshotPath(void *) override { return {}; }
};

// A plain widget that can sit in a tab. The kind and handle it reports are how an open designer is
// matched to its object, which decides between activating it and making a new one.
class OperationsDesigner : public QLabel, public IWorkspaceDesigner {
public:
    OperationsDesigner(TChartsObjectKind kind, void *h) : FKind(kind), FHandle(h) {}
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return FKind; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return QStringLiteral("designer"); }

private:
    TChartsObjectKind FKind;
    void *FHandle;
};

// Same behaviour on a dockable form. The test that tears a tab off switches to this class through
// the dockable flag.
class DockableOperationsDesigner : public TDockableBaseForm, public IWorkspaceDesigner {
public:
    DockableOperationsDesigner(TChartsObjectKind kind, void *h) : FKind(kind), FHandle(h) {}
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return FKind; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return QStringLiteral("dockable designer"); }

private:
    TChartsObjectKind FKind;
    void *FHandle;
};

class OperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        threads = std::make_unique<TZelmoraThreadCenter>();
        // The operations reach the thread centre through this global pointer, so it must be set
        // before any of them starts work.
        ThreadCenter = threads.get();
        // Takes the place of real message boxes, which would block the test waiting for a click.
        // Each text is kept for the checks, and the answer is OK every time.
        oldHook = zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            messages << text;
            return int(zplatform::mrOk);
        });
        list->SetSource(&source);
        list->RefreshObjectList();
        TWorkspaceOperationsCore core;
        core.DeleteObjects = [this](void *, const QList<void *> &objects, const QList<void *> &open) {
            record(QStringLiteral("delete %1 open %2").arg(objects.size()).arg(open.size()));
        };
        core.DuplicateObjects = [this](void *, const QList<void *> &objects) {
            record(QStringLiteral("paste %1").arg(objects.size()));
        };
        // Chart 3 is the one fully incompatible object, marked by state 2; all others report 0.
        core.CompatibleState = [](void *, void *h) { return h == objectHandle(3) ? 2 : 0; };
        core.IncompatibleMessage = [](void *, void *) { return QStringLiteral("fully incompatible"); };
        ops = std::make_unique<TWorkspaceObjectOperations>(list, &tabs, &window, core);
        ops->FormService = [] { return objectHandle(0x500); };
        ops->PrepareDesigner = [this](TChartsObjectKind kind, void *h) -> IWorkspaceDesigner * {
            // Counted before the possible throw, so a failed attempt raises the number as well.
            ++prepared;
            if (failPreparation)
                throw std::runtime_error("diagram missing");
            if (dockable)
                return TBaseForm::Create<DockableOperationsDesigner>(kind, h);
            return new OperationsDesigner(kind, h);
        };
    }
    // The order matters. Workers are waited for first, then the events they posted are delivered
    // while the objects they concern still exist, and only then does the thread centre go. The old
    // message hook is put back last, so a late message is still caught.
    void TearDown() override
    {
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
        ThreadCenter = nullptr;
        threads.reset();
        zplatform::SetMessageDialogHook(oldHook);
    }
    void record(const QString &call)
    {
        QMutexLocker locker(&lock);
        calls << call;
    }
    // Waits for the workers before taking the lock. The other way round, a worker inside record()
    // would wait for the mutex while this waited for the worker, and neither would go on.
    QStringList recorded()
    {
        threads->WaitThreadsTerminate();
        QMutexLocker locker(&lock);
        return calls;
    }
    // Starts from an empty selection and adds one row per handle, without a clearing flag, so the
    // rows accumulate. A handle that is not listed selects nothing.
    void select(std::initializer_list<quintptr> handles)
    {
        list->SelectObjectByHandle(nullptr);
        for (quintptr h : handles)
            for (size_t row = 0; row < list->Objects().size(); ++row)
                if (list->Objects()[row]->Handle == objectHandle(h))
                    list->ListView()->selectionModel()->select(
                        list->ListView()->model()->index(int(row), 0),
                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::unique_ptr<TZelmoraThreadCenter> threads;
    zplatform::MessageDialogHook oldHook;
    QStringList messages;
    QMutex lock;
    QStringList calls;
    Source source;
    TWorkspaceObjectListFrame *list = new TWorkspaceObjectListFrame;
    // The object list takes the first tab, so a tab count of 1 means that no designer is docked.
    TWorkspaceDesignerTabs tabs{list};
    QWidget window;
    std::unique_ptr<TWorkspaceObjectOperations> ops;
    int prepared = 0;
    bool failPreparation = false;
    bool dockable = false;
};

TEST_F(OperationsTest, OpeningMakesOneDesignerPerObjectAndNoneOnFailure)
{
    select({2});
    ops->ViewKeyDown(Qt::Key_D, Qt::ControlModifier, false); // as Enter does
    EXPECT_EQ(tabs.TabCount(), 2);
    ops->ViewKeyDown(Qt::Key_Return, Qt::NoModifier, false);
    EXPECT_EQ(tabs.TabCount(), 2) << "an open designer is activated, not made again";
    EXPECT_EQ(prepared, 1);

    // A designer whose preparation raises shows why and leaves no tab.
    failPreparation = true;
    // The exception must be caught inside Design(), with its text shown to the user. The tab count
    // stays at 2 and the earlier designer is untouched.
    ops->Design(TChartsObjectKind::DataSource, objectHandle(1));
    EXPECT_EQ(tabs.TabCount(), 2);
    EXPECT_EQ(messages, QStringList{QStringLiteral("diagram missing")});

    // A fully incompatible object is refused before any designer is made.
    ops->Design(TChartsObjectKind::Chart, objectHandle(3));
    // Still 2: one designer made and one attempt that threw. The refusal comes before
    // PrepareDesigner is called.
    EXPECT_EQ(prepared, 2);
    EXPECT_EQ(messages.last(), QStringLiteral("fully incompatible"));

    // An unknown object shows its incompatibility message.
    select({9});
    ops->OpenSelectedObject();
    EXPECT_EQ(messages.last(), QStringLiteral("too new"));
    EXPECT_EQ(tabs.TabCount(), 2);
}

TEST_F(OperationsTest, DeleteCopyAndPasteLeaveUnknownObjectsOut)
{
    // An open designer for chart 2 lets the deletion below report one open object among the two it
    // deletes.
    tabs.DockFormAsTab(new OperationsDesigner(TChartsObjectKind::Chart, objectHandle(2)));
    select({9});
    ops->DeleteObjects();
    ops->CopyObjects();
    EXPECT_TRUE(ops->CopiedObjects().isEmpty());
    ops->PasteObjects();
    EXPECT_TRUE(recorded().isEmpty());

    // The recorded deletion changes nothing in Source, whose lists are fixed, so the same objects
    // can be selected again later. Of the three chosen here the unknown one is dropped, leaving
    // "delete 2".
    select({1, 2, 9});
    ops->ViewKeyDown(Qt::Key_Delete, Qt::NoModifier, false);
    EXPECT_EQ(recorded(), QStringList{QStringLiteral("delete 2 open 1")});
    ops->ViewKeyDown(Qt::Key_C, Qt::ControlModifier, false);
    EXPECT_EQ(ops->CopiedObjects(), (QList<void *>{objectHandle(1), objectHandle(2)}));

    // A copy of only unknown objects keeps the earlier copy.
    select({9});
    ops->CopyObjects();
    ops->ViewKeyDown(Qt::Key_V, Qt::ControlModifier, false);
    // Ctrl+Alt+V must not count as paste. Of the three attempts, just the plain Ctrl+V and the
    // direct call show up in the record.
    ops->ViewKeyDown(Qt::Key_V, Qt::ControlModifier | Qt::AltModifier, false);
    ops->PasteObjects();
    EXPECT_EQ(recorded(), (QStringList{QStringLiteral("delete 2 open 1"), QStringLiteral("paste 2"),
                                       QStringLiteral("paste 2")}));
}

// A paste or a deletion runs in the core library on a thread of its own;
// an undo the user chooses meanwhile waits for it to end and then undoes
// it, instead of running beside it.
TEST_F(OperationsTest, AnUndoChosenWhileAPasteOrADeletionRunsWaitsForIt)
{
    // Starts with no permits, so the worker stops inside the operation until the test releases
    // one. This holds the paste or deletion open while the undo is requested.
    QSemaphore held;
    TWorkspaceOperationsCore core;
    core.DuplicateObjects = [&](void *, const QList<void *> &) {
        held.acquire();
        record(QStringLiteral("paste"));
    };
    core.DeleteObjects = [&](void *, const QList<void *> &, const QList<void *> &) {
        held.acquire();
        record(QStringLiteral("delete"));
    };
    // The previous operations object goes first, so two of them do not serve the same list and
    // tabs at once. The new callbacks refer to local variables of this test, so no worker may
    // still be running when it ends.
    ops.reset();
    ops = std::make_unique<TWorkspaceObjectOperations>(list, &tabs, &window, core);
    ops->FormService = [] { return objectHandle(0x500); };
    TWorkspaceCloseCore closing;
    closing.Undo = [this](void *, bool) { record(QStringLiteral("undo")); };
    TWorkspaceCloseProtocol protocol(&window, closing);
    protocol.FormService = [] { return objectHandle(0x500); };
    // Reads the calls without waiting for the threads. recorded() would hang here, because the
    // worker is held at the semaphore until the test releases it.
    const auto calledSoFar = [this] {
        QMutexLocker locker(&lock);
        return calls;
    };
    // Runs the event loop in short slices until the condition holds or the time is up, and returns
    // the final state of the condition. The loop has to run because the end of one operation and
    // the start of the next pass through events.
    const auto serveFor = [](int milliseconds, const std::function<bool()> &done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < milliseconds)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    };

    // The copy made here feeds the paste case, and the selection stays in place for the delete
    // case.
    select({1, 2});
    ops->ViewKeyDown(Qt::Key_C, Qt::ControlModifier, false);
    const struct {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {{"paste", Qt::Key_V, Qt::ControlModifier}, {"delete", Qt::Key_Delete, Qt::NoModifier}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        {
            QMutexLocker locker(&lock);
            calls.clear();
        }
        ops->ViewKeyDown(c.key, c.modifiers, false);
        protocol.UndoWhenFree(false);
        // The condition is never true, so this serves events for the full 300 milliseconds. That
        // gives an undo that wrongly runs beside the held operation time to appear in the record.
        serveFor(300, [] { return false; });
        EXPECT_TRUE(calledSoFar().isEmpty()) << calledSoFar().join(u' ').toStdString();
        // One permit lets exactly one operation finish. The 20 seconds that follow are an upper
        // limit; the wait ends as soon as both calls are recorded.
        held.release();
        EXPECT_TRUE(serveFor(20000, [&] { return calledSoFar().size() == 2; }))
            << calledSoFar().join(u' ').toStdString();
        // The order is part of the check: "paste undo" means the undo ran after the work it has to
        // take back.
        EXPECT_EQ(calledSoFar().join(u' '), QString::fromLatin1(c.what) + QStringLiteral(" undo"));
        // The undo's own end and closing step come before the next case (and
        // before the protocol goes): the window's hold is one mark, which an
        // end still on its way would take from the next work.
        ThreadCenter->WaitThreadsTerminate();
        QApplication::processEvents();
    }
}

TEST_F(OperationsTest, KeysWaitWhileACaptionIsEdited)
{
    select({1});
    // The last argument says that a caption is being edited. Delete and Enter then belong to the
    // text editor, so neither a deletion nor a new tab may result.
    ops->ViewKeyDown(Qt::Key_Delete, Qt::NoModifier, true);
    ops->ViewKeyDown(Qt::Key_Return, Qt::NoModifier, true);
    EXPECT_TRUE(recorded().isEmpty());
    EXPECT_EQ(tabs.TabCount(), 1);
}

TEST_F(OperationsTest, ObjectWhoseDesignerIsTornOffIsNotOpenedTwice)
{
    dockable = true;
    ops->Design(TChartsObjectKind::Chart, objectHandle(2));
    // Tab 0 is the object list, so the designer just opened is tab 1. The form leaves the tab bar
    // but must still be found by its object's handle.
    ASSERT_TRUE(tabs.TearOffTab(1, QPoint(20000, 20000)));
    IWorkspaceDesigner *tornOff = tabs.TornOffDesigner(objectHandle(2));
    ASSERT_NE(tornOff, nullptr);

    ops->Design(TChartsObjectKind::Chart, objectHandle(2));
    // No second designer was prepared, no tab was added and the torn-off form is the same one as
    // before, so the second call had to find it outside the tabs.
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(tabs.TabCount(), 1);
    EXPECT_EQ(tabs.TornOffDesigner(objectHandle(2)), tornOff);

    // Another object still opens as a tab.
    ops->Design(TChartsObjectKind::DataSource, objectHandle(1));
    EXPECT_EQ(prepared, 2);
    EXPECT_EQ(tabs.TabCount(), 2);

    tabs.CloseAllDesignerTabs();
    EXPECT_EQ(tabs.TornOffCount(), 0);
    // Delivers postponed deletions now, so that closed forms do not linger beyond this test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(OperationsTest, DeleteFromATabNamesThatObjectAlone)
{
    ops->DeleteObject(nullptr);
    // Nothing is selected and no designer is docked, yet the record says "open 1": this call
    // counts the named object as open itself. The null handle before it must start no deletion,
    // which is why one entry is expected.
    ops->DeleteObject(objectHandle(2));
    EXPECT_EQ(recorded(), QStringList{QStringLiteral("delete 1 open 1")});
}

} // namespace
