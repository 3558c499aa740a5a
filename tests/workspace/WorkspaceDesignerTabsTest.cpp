// The designer tabs of the workspace window: docking, close requests, the
// closing of a reported object's tab, the popup menu's rules and the record
// of opened tabs, the status bar of the active tab and designers torn off
// into tear-off windows.
#include "WorkspaceDesignerTabs.h"

#include "DockTabHost.h"
#include "SettingsStore.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStatusBar>
#include <QTabBar>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

void *handle(quintptr n) { return reinterpret_cast<void *>(n); }

// A left-button press, move or release at pos in the widget's coordinates.
void tabMouse(QWidget *widget, QEvent::Type type, const QPoint &pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags with the left button from one point to another and lets go there.
void drag(QWidget *widget, const QPoint &from, const QPoint &to)
{
    tabMouse(widget, QEvent::MouseButtonPress, from);
    tabMouse(widget, QEvent::MouseMove, to);
    tabMouse(widget, QEvent::MouseButtonRelease, to);
}

class TestDesigner : public QLabel, public IWorkspaceDesigner {
public:
    TestDesigner(TChartsObjectKind kind, void *h, const QString &caption, int *freed)
        : QLabel(caption), FKind(kind), FHandle(h), FFreed(freed)
    {
    }
    ~TestDesigner() override { ++*FFreed; }
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return FKind; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return text(); }

private:
    TChartsObjectKind FKind;
    void *FHandle;
    int *FFreed;
};

class DesignerTabsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        tabs.SetCloseRequest([this](const QList<void *> &handles) { requests << handles; });
    }
    void dock(int count)
    {
        for (int i = 1; i <= count; ++i)
            tabs.DockFormAsTab(new TestDesigner(i % 2 ? TChartsObjectKind::Chart : TChartsObjectKind::Dashboard,
                                                handle(quintptr(i)), QStringLiteral("Object %1").arg(i), &freed));
    }

    int freed = 0;
    QList<QList<void *>> requests;
    TWorkspaceDesignerTabs tabs{new QLabel(QStringLiteral("list"))};
};

TEST_F(DesignerTabsTest, ReportedObjectClosesItsTabButNeverTheObjectList)
{
    dock(3);
    EXPECT_EQ(tabs.TabCount(), 4);
    EXPECT_EQ(tabs.ActiveTab(), 3);
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(2)), 2);

    tabs.CloseObjectTab(handle(2));
    EXPECT_EQ(tabs.TabCount(), 3);
    EXPECT_EQ(freed, 1);
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(3)), 2);

    for (void *h : {static_cast<void *>(nullptr), handle(99)})
        tabs.CloseObjectTab(h);
    EXPECT_EQ(tabs.TabCount(), 3);
    EXPECT_EQ(tabs.TabCaption(0), QStringLiteral("Workspace"));
}

TEST_F(DesignerTabsTest, CloseCommandsOnlyAskTheCoreLibrary)
{
    dock(3);
    tabs.CloseForm(0);
    tabs.CloseForm(4);
    EXPECT_TRUE(requests.isEmpty());

    tabs.CloseForm(2);
    tabs.CloseRightTabs(0);
    tabs.CloseRightTabs(3);
    tabs.CloseOtherTabs(0);
    tabs.CloseOtherTabs(2);
    const QList<QList<void *>> expected = {
        {handle(2)},
        {handle(3), handle(2), handle(1)}, // the rightmost first
        {handle(1), handle(3)},
    };
    EXPECT_EQ(requests, expected);
    EXPECT_EQ(tabs.TabCount(), 4);
}

// The object list's pinned tab is wider than the strip's pinned default, so
// that "Workspace" can be read; the designers' tabs keep their own widths.
TEST_F(DesignerTabsTest, TheObjectListsPinnedTabIsAHundredAndTwentyWide)
{
    dock(1);
    TZelmoraRkSmartTabs *strip = tabs.TabBar();
    const int dpi = strip->logicalDpiX();
    EXPECT_EQ(strip->tabRect(0).width(), 120 * dpi / 96);
    EXPECT_GE(strip->tabRect(1).width(), 100 * dpi / 96);
    EXPECT_LE(strip->tabRect(1).width(), 250 * dpi / 96);
}

TEST_F(DesignerTabsTest, TabCaptionFollowsTheDesignersTitle)
{
    dock(3);
    auto *third = static_cast<TestDesigner *>(tabs.TabDesigner(3));
    third->setWindowTitle(QStringLiteral("Preparing - Object 3"));
    EXPECT_EQ(tabs.TabCaption(3), QStringLiteral("Preparing - Object 3"));

    // An earlier tab closing moves the designer to another index.
    tabs.CloseObjectTab(handle(1));
    third->setWindowTitle(QStringLiteral("Object 3"));
    EXPECT_EQ(tabs.TabCaption(2), QStringLiteral("Object 3"));
    EXPECT_EQ(tabs.TabCaption(1), QStringLiteral("Object 2"));
    EXPECT_EQ(tabs.TabCaption(0), QStringLiteral("Workspace"));
}

TEST(TabMenuStateTest, RightClickedTabDecidesTheCommands)
{
    struct Case {
        int t;
        int count;
        bool closeTab, others, right, all, objectItems;
    };
    const Case cases[] = {
        {0, 3, false, true, true, false, false},  // the object list tab
        {0, 1, false, true, false, false, false}, // nothing to its right
        {2, 3, true, true, false, true, true},    // the last tab
        {1, 3, true, true, true, true, true},
        {-1, 3, false, false, false, false, false},
    };
    for (const Case &c : cases) {
        const TTabMenuState s = TabMenuStateFor(c.t, c.count);
        EXPECT_EQ(s.CloseTab, c.closeTab) << c.t;
        EXPECT_EQ(s.CloseOtherTabs, c.others) << c.t;
        EXPECT_EQ(s.CloseRightTabs, c.right) << c.t;
        EXPECT_EQ(s.CloseAllTabs, c.all) << c.t;
        EXPECT_EQ(s.ObjectItems, c.objectItems) << c.t;
    }
}

TEST_F(DesignerTabsTest, OpenedTabsRecordRoundTripsWithTwelveTabs)
{
    const QString key = WorkspaceRegistryKey(QStringLiteral("hash-12"));
    dock(12);
    tabs.SetActiveTab(10);
    tabs.SaveOpenedTabs(key);

    TOpenedTabsRecord record;
    ASSERT_TRUE(ReadOpenedTabsRecord(key, record));
    EXPECT_EQ(record.ActiveTabIndex, 10);
    ASSERT_EQ(record.Tabs.size(), 12);
    for (int n = 1; n <= 12; ++n) {
        EXPECT_EQ(record.Tabs.at(n - 1).first, QStringLiteral("Object %1").arg(n));
        EXPECT_EQ(record.Tabs.at(n - 1).second, n % 2 ? QStringLiteral("chart") : QStringLiteral("dashboard"));
    }
    // The tab to restore is the active one, found by number.
    EXPECT_EQ(record.Tabs.at(record.ActiveTabIndex - 1).first, QStringLiteral("Object 10"));

    // Only the object list open: the earlier record goes and none is written.
    tabs.CloseAllDesignerTabs();
    EXPECT_EQ(freed, 12);
    tabs.SaveOpenedTabs(key);
    EXPECT_FALSE(ReadOpenedTabsRecord(key, record));
}

// A designer with a body above its own status bar, the way the designers
// lay theirs out; dockable ones keep the bar as their form's status bar.
template <class TBase>
class BarDesigner : public TBase, public IWorkspaceDesigner {
public:
    BarDesigner(void *h, const QString &caption, bool ownBar = true) : FHandle(h)
    {
        TBase::setWindowTitle(caption);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(caption, this), 1);
        if (ownBar) {
            Bar = new QStatusBar(this);
            layout->addWidget(Bar);
        }
    }
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return TChartsObjectKind::Chart; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return TBase::windowTitle(); }
    QWidget *DesignerStatusBar() override { return Bar; }

    QPointer<QStatusBar> Bar;

private:
    void *FHandle;
};
using PlainDesigner = BarDesigner<QWidget>;

class DockableDesigner : public BarDesigner<TDockableBaseForm> {
public:
    using BarDesigner::BarDesigner;
    // The form's status bar stands for the designer's.
    QWidget *DesignerStatusBar() override { return nullptr; }
};

TEST_F(DesignerTabsTest, ActiveTabsStatusBarShowsBelowTheTabsAndGoesBackToItsDesigner)
{
    QWidget list;
    auto *listBar = new QStatusBar;
    (new QVBoxLayout(&list))->addWidget(listBar);
    tabs.SetObjectListStatusBar(listBar);
    EXPECT_EQ(tabs.ShownStatusBar(), listBar);
    auto *first = new PlainDesigner(handle(1), QStringLiteral("One"));
    auto *second = new PlainDesigner(handle(2), QStringLiteral("Two"));
    auto *bare = new PlainDesigner(handle(3), QStringLiteral("Three"), false);
    QPointer<QStatusBar> firstBar = first->Bar;
    tabs.DockFormAsTab(first);
    tabs.DockFormAsTab(second);
    tabs.DockFormAsTab(bare);

    struct Case {
        int tab;
        QWidget *shown;
    };
    const Case cases[] = {{0, listBar}, {1, first->Bar}, {2, second->Bar}, {3, nullptr}, {1, first->Bar}, {0, listBar}};
    for (const Case &c : cases) {
        tabs.SetActiveTab(c.tab);
        EXPECT_EQ(tabs.ShownStatusBar(), c.shown) << c.tab;
        if (c.shown)
            EXPECT_EQ(c.shown->parentWidget(), tabs.StatusBarHost()) << c.tab;
        // The others sit in their own designers, at the bottom.
        for (PlainDesigner *designer : {first, second})
            if (designer->Bar != c.shown) {
                EXPECT_EQ(designer->Bar->parentWidget(), designer) << c.tab;
                EXPECT_EQ(designer->layout()->indexOf(designer->Bar), 1) << c.tab;
            }
    }

    // A designer closing while its bar shows takes the bar along.
    tabs.SetActiveTab(1);
    tabs.CloseObjectTab(handle(1));
    EXPECT_TRUE(firstBar.isNull());
    EXPECT_NE(tabs.ShownStatusBar(), nullptr);
    tabs.SetActiveTab(0);
    EXPECT_EQ(tabs.ShownStatusBar(), listBar);
}

TEST_F(DesignerTabsTest, RightClickSetsThePopupTabAndListsTheTabs)
{
    dock(2);
    QList<int> seen;
    tabs.SetCustomPopupMenuItems([&](QMenu *menu, bool &includeTabItems) {
        seen << tabs.PopUpTab();
        menu->addAction(QStringLiteral("own item"));
        includeTabItems = true;
    });
    tabs.SetActiveTab(2);
    QMenu menu;
    tabs.BuildTabPopupMenu(&menu, tabs.TabBar()->tabRect(1).center());
    EXPECT_EQ(seen, QList<int>{1});
    QStringList captions;
    for (QAction *item : menu.actions())
        captions << (item->isSeparator() ? QStringLiteral("-")
                                         : item->text() + (item->isChecked() ? QStringLiteral("*") : QString()));
    EXPECT_EQ(captions, (QStringList{"own item", "-", "Workspace", "Object 1", "Object 2*"}));

    // A tab entry activates its tab, also after tabs before it went.
    QAction *second = menu.actions().at(4);
    tabs.CloseObjectTab(handle(1));
    tabs.SetActiveTab(0);
    second->trigger();
    EXPECT_EQ(tabs.ActiveTab(), 1);
    EXPECT_EQ(tabs.TabCaption(1), QStringLiteral("Object 2"));

    QMenu outside;
    tabs.BuildTabPopupMenu(&outside, QPoint(-5, -5));
    EXPECT_EQ(tabs.PopUpTab(), -1);
}

class TearOffTest : public DesignerTabsTest {
protected:
    void TearDown() override
    {
        tabs.CloseAllDesignerTabs();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QList<TWindowBaseForm *> windows = WindowCycleList();
        for (TWindowBaseForm *window : windows)
            window->Free();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DockableDesigner *dockable(quintptr n)
    {
        auto *designer = TBaseForm::Create<DockableDesigner>(handle(n), QStringLiteral("Dockable %1").arg(n));
        designer->SetStatusBar(designer->Bar);
        tabs.DockFormAsTab(designer);
        return designer;
    }
    static TDockTabHostForm *tearOffOf(QWidget *form)
    {
        auto *host = qobject_cast<TDockTabHostForm *>(form->window());
        return host && host->IsTearOffWindow() ? host : nullptr;
    }
};

TEST_F(TearOffTest, DraggingADesignerTabOutOfTheStripMovesItIntoATearOffWindow)
{
    dock(1);
    DockableDesigner *designer = dockable(7);
    tabs.resize(600, 400);
    tabs.show();
    EXPECT_EQ(tabs.ShownStatusBar(), designer->Bar);

    QTabBar *strip = tabs.TabBar();
    const QPoint start = strip->tabRect(2).center();
    const QPoint drop = start + QPoint(0, 200); // below the strip
    // The window's tab stays under the mouse where it was grabbed.
    const QPoint grip = start - strip->tabRect(2).topLeft() + QPoint(0, 5);
    drag(strip, start, drop);

    TDockTabHostForm *tearOff = tearOffOf(designer);
    ASSERT_NE(tearOff, nullptr);
    EXPECT_EQ(tearOff->geometry().topLeft(), strip->mapToGlobal(drop) - grip);
    EXPECT_EQ(tearOff->DockTabStrip()->TabObject(0), designer);
    EXPECT_TRUE(WindowCycleList().contains(tearOff));
    EXPECT_EQ(tabs.TabCount(), 2);
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(7)), -1);
    EXPECT_EQ(tabs.TornOffDesigner(handle(7)), designer);
    // Its status bar went with it.
    EXPECT_EQ(designer->Bar->parentWidget(), designer);
    EXPECT_NE(tabs.ShownStatusBar(), designer->Bar);

    // The object list and other designers' tabs stay; a click is no drag.
    const QPoint list = strip->tabRect(0).center();
    drag(strip, list, list + QPoint(0, 200));
    drag(strip, strip->tabRect(1).center(), strip->tabRect(1).center() + QPoint(0, 200)); // no dockable designer
    EXPECT_FALSE(tabs.TearOffTab(1, QPoint(0, 0))); // no dockable designer
    EXPECT_FALSE(tabs.TearOffTab(5, QPoint(0, 0)));
    EXPECT_EQ(tabs.TabCount(), 2);
    EXPECT_EQ(tabs.TornOffCount(), 1);
}

TEST_F(TearOffTest, TornOffDesignerIsBroughtToFrontAndClosedThroughTheTabs)
{
    DockableDesigner *designer = dockable(7);
    DockableDesigner *other = dockable(8);
    ASSERT_TRUE(tabs.TearOffTab(1, QPoint(20000, 20000)));
    ASSERT_TRUE(tabs.TearOffTab(1, QPoint(20000, 20000)));
    EXPECT_EQ(tabs.TabCount(), 1);
    EXPECT_EQ(tabs.TornOffCount(), 2);

    EXPECT_FALSE(tabs.BringTornOffDesignerToFront(handle(9)));
    EXPECT_FALSE(tabs.BringTornOffDesignerToFront(nullptr));
    EXPECT_TRUE(tabs.BringTornOffDesignerToFront(handle(7)));

    // The core library reports the object closed: the designer goes and,
    // with it, its emptied tear-off window; no close is asked for.
    QPointer<TDockTabHostForm> tearOff = tearOffOf(designer);
    QPointer<DockableDesigner> closed = designer;
    tabs.CloseObjectTab(handle(7));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    EXPECT_TRUE(tearOff.isNull());
    EXPECT_EQ(tabs.TornOffDesigner(handle(7)), nullptr);
    EXPECT_TRUE(requests.isEmpty());

    // The user closes a tear-off window: its designer goes and the core
    // library is asked to close the object's design.
    delete tearOffOf(other);
    EXPECT_EQ(tabs.TornOffCount(), 0);
    EXPECT_EQ(requests, QList<QList<void *>>{{handle(8)}});
}

// A torn-off designer comes back as the last, active tab, the same designer
// with what it showed; its emptied tear-off window goes and no close of the
// object is asked for. Both roads: the tab's "Dock Back" command and a drop
// of the tab on the workspace window.
TEST_F(TearOffTest, ATornOffDesignerDocksBackAsItWas)
{
    dock(1);
    DockableDesigner *designer = dockable(7);
    designer->setToolTip(QStringLiteral("edited state"));
    tabs.resize(600, 400);
    tabs.move(0, 0);
    tabs.show();
    ASSERT_TRUE(tabs.TearOffTab(2, QPoint(20000, 20000)));
    QPointer<TDockTabHostForm> tearOff = tearOffOf(designer);
    ASSERT_FALSE(tearOff.isNull());

    ASSERT_TRUE(tearOff->DockTabStrip()->DockTabBack(0));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tearOff.isNull());
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(7)), 2);
    EXPECT_EQ(tabs.ActiveTab(), 2);
    EXPECT_EQ(tabs.TabCaption(2), QStringLiteral("Dockable 7"));
    EXPECT_EQ(tabs.TabDesigner(2), designer);
    EXPECT_EQ(designer->toolTip(), QStringLiteral("edited state"));
    EXPECT_EQ(tabs.TornOffCount(), 0);
    EXPECT_EQ(tabs.ShownStatusBar(), designer->Bar);
    EXPECT_TRUE(requests.isEmpty());
    // A designer that is not torn off is not taken.
    EXPECT_FALSE(tabs.DockBack(designer));

    // Torn off again, its tab dropped on the workspace window.
    ASSERT_TRUE(tabs.TearOffTab(2, QPoint(20000, 20000)));
    tearOff = tearOffOf(designer);
    ASSERT_FALSE(tearOff.isNull());
    tearOff->DockTabStrip()->DragTabOut(0, tabs.mapToGlobal(tabs.rect().center()));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tearOff.isNull());
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(7)), 2);
    EXPECT_EQ(tabs.TornOffCount(), 0);
    EXPECT_TRUE(requests.isEmpty());
    // Closed later as any tab: the core library is asked once.
    tabs.CloseForm(2);
    EXPECT_EQ(requests, QList<QList<void *>>{{handle(7)}});
}

// Alone in its tear-off window a designer has no tab row to reach "Dock
// Back" from; its own Window menu offers it, and only there.
TEST_F(TearOffTest, ADesignerAloneInItsTearOffWindowDocksBackFromItsWindowMenu)
{
    dock(1);
    DockableDesigner *designer = dockable(7);
    designer->setToolTip(QStringLiteral("edited state"));
    QAction bringToFront(QStringLiteral("Bring to Front")), nextWindow(QStringLiteral("Next Window"));
    const auto dockBackItem = [&](QMenu &menu) {
        designer->DrawWindowMenu(&menu, &bringToFront, &nextWindow);
        return menu.findChild<QAction *>(QStringLiteral("acDockBack"));
    };
    QMenu docked;
    EXPECT_EQ(dockBackItem(docked), nullptr) << "a docked designer has nowhere to go back to";

    ASSERT_TRUE(tabs.TearOffTab(2, QPoint(20000, 20000)));
    QPointer<TDockTabHostForm> tearOff = tearOffOf(designer);
    ASSERT_FALSE(tearOff.isNull());
    QMenu alone;
    QAction *dockBack = dockBackItem(alone);
    ASSERT_NE(dockBack, nullptr);
    EXPECT_EQ(dockBack->text(), QStringLiteral("Dock Back"));
    // The tear-off window's own menu does not offer it.
    QMenu host;
    tearOff->DrawWindowMenu(&host, &bringToFront, &nextWindow);
    EXPECT_EQ(host.findChild<QAction *>(QStringLiteral("acDockBack")), nullptr);

    dockBack->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tearOff.isNull());
    EXPECT_EQ(tabs.IndexOfObjectTab(handle(7)), 2);
    EXPECT_EQ(tabs.TabDesigner(2), designer);
    EXPECT_EQ(designer->toolTip(), QStringLiteral("edited state"));
    EXPECT_EQ(tabs.TornOffCount(), 0);
    EXPECT_TRUE(requests.isEmpty());
}

} // namespace
