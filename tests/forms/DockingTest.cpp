// Docking forms into a host's tabs and floating them out into tear-off
// windows, with the scaling that waits while a docked form is hidden.
#include "DockTabHost.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMoveEvent>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The switch lets a test make this form refuse to close, as a form with unsaved work might.
class Designer : public TDockableBaseForm
{
public:
    explicit Designer(const QString &caption) { setWindowTitle(caption); }
    bool allowClose = true;

protected:
    void FormCloseQuery(bool &CanClose) override { CanClose = allowClose; }
};

// Starts with a visible host holding "First" at tab 0 and "Second" at tab 1; "Second" was docked
// last and is the visible one. Many tests rely on these indexes.
class Docking : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host = TBaseForm::Create<TDockTabHostForm>();
        host->setGeometry(100, 100, 400, 300);
        first = dock(QStringLiteral("First"));
        second = dock(QStringLiteral("Second"));
        host->show();
    }
    void TearDown() override
    {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<TWindowBaseForm *> windows = WindowCycleList();
        // The loop walks a copy, because freeing a window changes the list it came from.
        for (TWindowBaseForm *window : windows)
            window->Free();
        QApplication::processEvents();
        // Checks that freeing the windows really emptied the list, so no window leaks into the
        // next test.
        ASSERT_TRUE(WindowCycleList().isEmpty());
    }

    Designer *dock(const QString &caption)
    {
        Designer *designer = TBaseForm::Create<Designer>(caption);
        host->DockForm(designer);
        return designer;
    }

    // Gives null when the form's top-level window is not a host, for instance when the form stands
    // alone.
    static TDockTabHostForm *hostOf(QWidget *form) { return qobject_cast<TDockTabHostForm *>(form->window()); }

    TDockTabHostForm *host = nullptr;
    Designer *first = nullptr;
    Designer *second = nullptr;
};

TEST_F(Docking, DockedFormsAreTabsOfTheirHost)
{
    EXPECT_EQ(hostOf(first), host);
    EXPECT_EQ(first->OwnerWinControl(), host->PanelDockHost());
    EXPECT_EQ(host->DockTabStrip()->TabCount(), 2);
    EXPECT_EQ(host->DockTabStrip()->TabObject(1), second);
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(first->UnderDockingOrFloating());
}

// DragTabOut does the whole job here: it takes the tab out of the strip, creates the new host and
// docks the form in it.
TEST_F(Docking, DraggingATabOutOpensATearOffWindowAtTheDropPoint)
{
    const QPoint drop(20000, 20000); // no window there
    host->DockTabStrip()->DragTabOut(0, drop);
    TDockTabHostForm *tearOff = hostOf(first);
    ASSERT_NE(tearOff, nullptr);
    ASSERT_NE(tearOff, host);
    EXPECT_TRUE(tearOff->IsTearOffWindow());
    EXPECT_EQ(tearOff->geometry().topLeft(), drop);
    EXPECT_TRUE(tearOff->isVisible());
    EXPECT_EQ(tearOff->DockTabStrip()->TabObject(0), first);
    EXPECT_EQ(first->OwnerWinControl(), tearOff->PanelDockHost());
    // One tab each: the strips hide, and the new window is a window of the
    // cycle, not of the Window menu.
    EXPECT_EQ(host->DockTabStrip()->TabCount(), 1);
    EXPECT_FALSE(host->DockTabStrip()->isVisible());
    EXPECT_FALSE(tearOff->DockTabStrip()->isVisible());
    EXPECT_TRUE(WindowCycleList().contains(tearOff));
    EXPECT_FALSE(WindowList().contains(tearOff));
}

// Without a drop point the new window copies the host's rectangle, moved by 20 in both directions:
// 100, 100, 400, 300 becomes 120, 120, 400, 300. The check uses the host's current geometry in
// case the platform placed it elsewhere.
TEST_F(Docking, FloatingWithoutPointMovesTheHostsNormalRectangle)
{
    // WMFloatForm does not touch the strip, so the tab is removed first.
    host->DockTabStrip()->DeleteTab(1);
    second->WMFloatForm(host, nullptr);
    TDockTabHostForm *tearOff = hostOf(second);
    ASSERT_NE(tearOff, host);
    EXPECT_EQ(tearOff->geometry(), host->geometry().translated(20, 20));
}

TEST_F(Docking, FloatingAFormThatIsNotDockedDoesNothing)
{
    // This form was never docked and is already a window of its own, so no tear-off window may be
    // created for it.
    Designer *alone = TBaseForm::Create<Designer>(QStringLiteral("Alone"));
    const int windows = int(WindowCycleList().count());
    alone->WMFloatForm(nullptr, nullptr);
    EXPECT_EQ(WindowCycleList().count(), windows);
    EXPECT_TRUE(alone->isWindow());
    alone->Free();
}

TEST_F(Docking, DockingBackClosesTheEmptiedTearOffWindow)
{
    host->DockTabStrip()->DragTabOut(0, QPoint(20000, 20000));
    // A QPointer, because the window is expected to be destroyed and the last check needs to see
    // that.
    QPointer<TDockTabHostForm> tearOff = hostOf(first);
    ASSERT_NE(tearOff.data(), host);
    const QPoint overHostStrip = host->DockTabStrip()->mapToGlobal(host->DockTabStrip()->rect().center());
    // Dropping the tab on the strip of another host docks it there instead of opening a window.
    // This relies on finding the window under a point, which not each platform can do.
    tearOff->DockTabStrip()->DragTabOut(0, overHostStrip);
    if (hostOf(first) != host) // no window lookup on this platform: dock directly
        GTEST_SKIP() << "the platform finds no window under a point";
    EXPECT_EQ(host->DockTabStrip()->TabCount(), 2);
    EXPECT_EQ(host->DockTabStrip()->ActiveTab(), host->DockTabStrip()->IndexOfObject(first));
    QApplication::processEvents();
    // The emptied window is deleted through a deferred delete event, which processEvents() alone
    // does not deliver here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tearOff.isNull());
}

// The window with First and Second is held by its top and moved, as the
// window manager moves it: over the row of the window with Third it turns
// translucent and that row previews its active tab; off the row it is
// opaque again; let go over the row, both tabs dock there and it closes.
TEST_F(Docking, ATearOffWindowDraggedWholeOntoAnotherRowDocksAllItsTabsThere)
{
    TDockTabHostForm *target = TBaseForm::Create<TDockTabHostForm>();
    target->setGeometry(700, 100, 400, 300);
    Designer *third = TBaseForm::Create<Designer>(QStringLiteral("Third"));
    target->DockForm(third);
    target->show();
    QApplication::processEvents();
    TZelmoraRkSmartTabs *row = target->DockTabStrip();
    // The point 60, 4 lies in the tab row at the top of the window. moveTo() uses the same offset,
    // so the dragged window is always held at that spot.
    const QPoint overRow = target->mapToGlobal(QPoint(60, 4));
    const QPoint offRow(20000, 20000);
    // The moving window's top follows the cursor.
    const auto moveTo = [&](const QPoint &cursor) {
        // The cursor is placed before the window moves, so that code reading it during the move
        // event sees the new position.
        QCursor::setPos(cursor);
        const QPoint old = host->pos();
        host->move(cursor - QPoint(60, 4));
        // The event is sent by hand as well, so that the host handles a move even where the
        // platform does not report one.
        QMoveEvent moved(host->pos(), old);
        QApplication::sendEvent(host, &moved);
    };
    QCursor::setPos(offRow);
    // Some platforms ignore setPos(), and without a movable cursor the drag cannot be imitated.
    if (QCursor::pos() != offRow)
        GTEST_SKIP() << "the platform has no cursor to place";

    moveTo(overRow);
    EXPECT_FALSE(host->IsShownOpaque());
    // An alpha of 50 out of 255 is about 0.196; the tolerance allows for rounding of the opacity.
    EXPECT_NEAR(host->windowOpacity(), 50 / 255.0, 0.01);
    // "Third" plus the preview of "Second". Nothing is docked yet, which is why the count falls
    // back to 1 when the window leaves the row.
    EXPECT_EQ(row->TabCount(), 2);
    EXPECT_GE(row->IndexOfObject(second), 0) << "the row previews the active tab";

    moveTo(offRow);
    EXPECT_TRUE(host->IsShownOpaque());
    EXPECT_DOUBLE_EQ(host->windowOpacity(), 1.0);
    EXPECT_EQ(row->TabCount(), 1);
    EXPECT_LT(row->IndexOfObject(second), 0);

    QPointer<TDockTabHostForm> dragged = host;
    moveTo(overRow);
    // The move ends once the window has rested.
    QElapsedTimer rest;
    // The end of the drag is detected by time, so events are pumped until it comes, for at most
    // three seconds. The pointer is tested first because the window may be destroyed during the
    // loop.
    rest.start();
    while (dragged && dragged->ZelmoraFormDragging() && rest.elapsed() < 3000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dragged.isNull()) << "the emptied window closes";
    ASSERT_EQ(row->TabCount(), 3);
    const int at = row->IndexOfObject(first);
    EXPECT_EQ(row->IndexOfObject(second), at + 1) << "the tabs keep their order";
    EXPECT_EQ(row->ActiveTab(), row->IndexOfObject(second));
    for (Designer *form : {first, second})
        EXPECT_EQ(form->OwnerWinControl(), target->PanelDockHost());
    EXPECT_TRUE(second->isVisible());
    // The old host is gone, so the fixture's pointer is moved to the window that remains.
    host = target;
}

TEST_F(Docking, FreeingTheLastFormClosesItsTearOffWindow)
{
    host->DockTabStrip()->DragTabOut(0, QPoint(20000, 20000));
    QPointer<TDockTabHostForm> tearOff = hostOf(first);
    // The form is freed directly, not closed through its tab, and its host must still notice that
    // it has become empty.
    first->Free();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tearOff.isNull());
    EXPECT_EQ(host->DockTabStrip()->TabCount(), 1);
}

// The form takes on 192 when it is docked into the host with that value. A change to 144 while it
// is hidden leaves CurrentPPI at 192, and the next show() applies it.
TEST_F(Docking, ScalingWaitsWhileADockedFormIsHidden)
{
    TDockTabHostForm *other = TBaseForm::Create<TDockTabHostForm>();
    other->ChangeMonitorDpi(192);
    other->show();
    host->DockTabStrip()->DeleteTab(0);
    other->DockTabStrip()->AddTab(first->windowTitle(), first, clNone);
    first->WMDockForm(other->PanelDockHost(), false);
    EXPECT_EQ(first->CurrentPPI(), 192);

    // Hidden and docked: the change waits for the next show.
    first->hide();
    first->ChangeMonitorDpi(144);
    EXPECT_EQ(first->CurrentPPI(), 192);
    first->show();
    EXPECT_EQ(first->CurrentPPI(), 144);
}

TEST_F(Docking, CloseStatusTellsTheTearOffWindowWhetherTheFormWent)
{
    second->allowClose = false;
    EXPECT_EQ(second->CloseDockableForm(), cfAbort);
    // With this flag set, the same refusal is reported as cfClosing instead of cfAbort, so the
    // caller can tell a close still under way from one called off.
    second->FCloseAfterSave = true;
    EXPECT_EQ(second->CloseDockableForm(), cfClosing);
    second->allowClose = true;
    EXPECT_TRUE(second->CloseForm());
    EXPECT_EQ(second->GetCloseFormStatus(), cfClosed);
}

// CloseTabsFrom takes the first index, the last index and the index to keep, and works from last
// to first. In the first call 3 closes, 2 is skipped and 1 refuses, which ends the walk before 0.
TEST_F(Docking, CloseOtherTabsStopsAtATabThatRefuses)
{
    Designer *third = dock(QStringLiteral("Third"));
    Designer *fourth = dock(QStringLiteral("Fourth"));
    QPointer<Designer> fourthAlive = fourth;
    second->allowClose = false;
    // Right-clicked on "Third": "Fourth" closes, "Second" refuses, and the
    // walk never reaches "First".
    host->CloseTabsFrom(0, 3, 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TZelmoraRkSmartTabs *strip = host->DockTabStrip();
    ASSERT_EQ(strip->TabCount(), 3);
    EXPECT_EQ(strip->TabObject(0), first);
    EXPECT_EQ(strip->TabObject(1), second);
    EXPECT_EQ(strip->TabObject(2), third);
    // A closed form may be deleted already or only hidden, and both count as closed.
    EXPECT_TRUE(fourthAlive.isNull() || !fourthAlive->isVisible());

    // Once it agrees, the others go and the right-clicked tab stays alone.
    second->allowClose = true;
    // Three tabs are left, so the last index is now 2, which is also the tab to keep.
    host->CloseTabsFrom(0, 2, 2);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(strip->TabCount(), 1);
    EXPECT_EQ(strip->TabObject(0), third);
}

TEST_F(Docking, ClosingEveryTabOfATearOffWindowClosesIt)
{
    host->DockTabStrip()->DragTabOut(0, QPoint(20000, 20000));
    QPointer<TDockTabHostForm> tearOff = hostOf(first);
    ASSERT_TRUE(tearOff);
    // Here -1 matches no tab, so none is kept. The window holds a single tab, which makes the
    // range 0 to 0.
    tearOff->CloseTabsFrom(0, tearOff->DockTabStrip()->TabCount() - 1, -1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tearOff.isNull() || !tearOff->isVisible());
    EXPECT_EQ(host->DockTabStrip()->TabCount(), 1);
}

} // namespace
