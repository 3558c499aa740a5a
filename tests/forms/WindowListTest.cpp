// The window lists: Ctrl+Tab through the tabs of dock hosts and their
// focus-mode windows, bringing windows to the front and the Window menu.
#include "DockTabHost.h"
#include "WindowList.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

namespace {

// A host window of the Workspace kind whose tab 0 is its own object list rather than a docked
// form. The first designer docked into it therefore gets tab 1 and the second tab 2, which the tab
// numbers in the tests rely on.
class Workspace : public TDockTabHostForm
{
public:
    Workspace() : TDockTabHostForm(nullptr, TWindowKind::Workspace)
    {
        // Tab 0 of a workspace window is its object list.
        DockTabStrip()->AddTab(QStringLiteral("Objects"), &objectList, clNone);
    }
    // Answers from a plain flag, so a test can switch the startup state on without building a
    // panel. The Window menu test sets it and then expects that window to be absent from the menu.
    bool StartupPanelVisible() const override { return startup; }
    QObject objectList;
    bool startup = false;
};

class ListedDesigner : public TDockableBaseForm
{
public:
    explicit ListedDesigner(const QString &caption) { setWindowTitle(caption); }
    // Writes the focus-mode record directly instead of going through a real switch. The designer
    // stays docked where it is; originalTop names the host it counts as belonging to.
    void EnterFocusMode(TBaseForm *originalTop)
    {
        FFocusModeInfo.enteredFocusMode = true;
        FFocusModeInfo.originalTopForm = originalTop;
    }
};

class WindowCycling : public ::testing::Test
{
protected:
    // Frees the recorded forms in reverse order of creation. A form that is already destroyed has
    // left a null QPointer in the list and is skipped.
    void TearDown() override
    {
        // Hosts first: their docked designers go with them.
        for (int i = forms.count() - 1; i >= 0; --i)
            if (forms[i])
                forms[i]->Free();
        QApplication::processEvents();
        // Both lists are shared by the whole test program, so a window left behind would shift the
        // indexes and the expected contents in the next test.
        ASSERT_TRUE(WindowCycleList().isEmpty());
        ASSERT_TRUE(WindowList().isEmpty());
    }

    // Creates a top-level form and records it, so that TearDown frees it. Forms made here must not
    // be freed a second time through a raw pointer.
    template <class T, class... Args>
    T *make(Args &&...args)
    {
        T *form = TBaseForm::Create<T>(std::forward<Args>(args)...);
        forms.append(form);
        return form;
    }

    // Docks a new designer and leaves it out of forms, because the host takes it down in TearDown.
    ListedDesigner *dock(TDockTabHostForm *host, const QString &caption)
    {
        ListedDesigner *designer = TBaseForm::Create<ListedDesigner>(caption);
        host->DockForm(designer);
        return designer;
    }

    // Makes the given window and tab the starting point of a step. The cycle index is set by hand,
    // so the result doesn't depend on when the window system reports an activation. The window
    // must have a tab strip: ObtainDockTabStrip gives null for a plain window.
    static void activate(TWindowBaseForm *window, int tab)
    {
        window->show();
        ObtainDockTabStrip(window)->SetActiveTab(tab);
        WindowCycleIndex() = int(WindowCycleList().indexOf(window));
    }

    QList<QPointer<TBaseForm>> forms;
};

TEST_F(WindowCycling, HostsJoinTheCycleAndTheirDockedFormsDoNot)
{
    Workspace *workspace = make<Workspace>();
    TDockTabHostForm *tearOff = make<TDockTabHostForm>();
    TWindowBaseForm *plain = make<TWindowBaseForm>();
    ListedDesigner *designer = dock(tearOff, QStringLiteral("Chart"));
    // Hosts and plain windows stand in the order of their creation, without the docked designer.
    EXPECT_EQ(WindowCycleList(), (QList<TWindowBaseForm *>{workspace, tearOff, plain}));
    // Here the tear-off host gives way to the designer docked in it, while the workspace is listed
    // itself.
    EXPECT_EQ(WindowList(), (QList<TWindowBaseForm *>{workspace, plain, designer}));
    EXPECT_EQ(ObtainDockTabStrip(plain), nullptr);
    EXPECT_EQ(ObtainDockTabStrip(designer), nullptr);
    EXPECT_EQ(ObtainDockTabStrip(tearOff), tearOff->DockTabStrip());
}

TEST_F(WindowCycling, OneWindowWithOneTabDoesNothing)
{
    TDockTabHostForm *tearOff = make<TDockTabHostForm>();
    dock(tearOff, QStringLiteral("Chart"));
    activate(tearOff, 0);
    // A window outside the cycle takes the activation first. Had a step activated the tear-off
    // window again, the active window would change and show it.
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &other);

    tearOff->NextWindow();
    tearOff->PreviousWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &other);
    EXPECT_EQ(tearOff->DockTabStrip()->ActiveTab(), 0);
}

TEST_F(WindowCycling, TabsStepWithinTheHostAndWrapAround)
{
    Workspace *workspace = make<Workspace>();
    dock(workspace, QStringLiteral("Chart"));
    dock(workspace, QStringLiteral("Dashboard"));
    TZelmoraRkSmartTabs *strip = workspace->DockTabStrip();
    // The workspace has three tabs: Objects 0, Chart 1 and Dashboard 2. With no other window in
    // the cycle, a step forward from 2 wraps to 0 and a step back from 0 wraps to 2.
    struct Case {
        int from;
        int direction;
        int to;
    } cases[] = {{0, +1, 1}, {1, +1, 2}, {2, +1, 0}, {0, -1, 2}, {2, -1, 1}};
    for (const Case &c : cases) {
        activate(workspace, c.from);
        if (c.direction > 0)
            workspace->NextWindow();
        else
            workspace->PreviousWindow();
        EXPECT_EQ(strip->ActiveTab(), c.to) << "from " << c.from << " direction " << c.direction;
    }
}

TEST_F(WindowCycling, FocusModeWindowCountsAsPartOfItsHost)
{
    Workspace *workspace = make<Workspace>();
    dock(workspace, QStringLiteral("Chart"));
    TDockTabHostForm *focusWindow = make<TDockTabHostForm>();
    ListedDesigner *focused = dock(focusWindow, QStringLiteral("Dashboard"));
    // This record is what ties focusWindow to the workspace; the third host below gets none and so
    // must be passed over.
    focused->EnterFocusMode(workspace);
    TDockTabHostForm *unrelated = make<TDockTabHostForm>();
    dock(unrelated, QStringLiteral("Other"));
    focusWindow->show();
    unrelated->show();

    // Past the last tab of the host: into its focus-mode window.
    activate(workspace, 1);
    workspace->NextWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), focusWindow);

    // Past the focus-mode window's single tab: back into the host at tab 0,
    // skipping the unrelated tear-off window.
    WindowCycleIndex() = int(WindowCycleList().indexOf(focusWindow));
    focusWindow->NextWindow();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), workspace);
    EXPECT_EQ(workspace->DockTabStrip()->ActiveTab(), 0);

    // Backwards from the focus-mode window: the host's last tab.
    WindowCycleIndex() = int(WindowCycleList().indexOf(focusWindow));
    // The workspace has tabs 0 and 1, so entering it backwards has to land on 1, not on the tab 0
    // that the forward step left active.
    focusWindow->PreviousWindow();
    EXPECT_EQ(workspace->DockTabStrip()->ActiveTab(), 1);
}

TEST_F(WindowCycling, StaleCycleIndexDoesNothing)
{
    Workspace *workspace = make<Workspace>();
    dock(workspace, QStringLiteral("Chart"));
    activate(workspace, 0);
    // One window is in the cycle, so 0 is the one valid index: -1 is what indexOf gives for a
    // window not found, and 5 lies past the end. A step that went ahead would move from tab 0 to
    // tab 1.
    for (int stale : {-1, 5}) {
        WindowCycleIndex() = stale;
        workspace->NextWindow();
        EXPECT_EQ(workspace->DockTabStrip()->ActiveTab(), 0);
    }
}

TEST_F(WindowCycling, BringToFrontRestoresAMinimizedWindowAndShowsADockedFormsTab)
{
    TWindowBaseForm *plain = make<TWindowBaseForm>();
    plain->showMinimized();
    TWindowBaseForm::BringWindowToFront(plain, false);
    EXPECT_FALSE(plain->isMinimized());

    TDockTabHostForm *tearOff = make<TDockTabHostForm>();
    ListedDesigner *first = dock(tearOff, QStringLiteral("First"));
    dock(tearOff, QStringLiteral("Second"));
    tearOff->show();
    // Docking made the newest tab active. Without this the later check for tab 0 would prove
    // nothing.
    ASSERT_EQ(tearOff->DockTabStrip()->ActiveTab(), 1);
    TWindowBaseForm::BringWindowToFront(first, false);
    QApplication::processEvents();
    EXPECT_EQ(tearOff->DockTabStrip()->ActiveTab(), 0);
    EXPECT_EQ(QApplication::activeWindow(), tearOff);
}

TEST_F(WindowCycling, WindowMenuListsWindowsByCaption)
{
    Workspace *workspace = make<Workspace>();
    workspace->setWindowTitle(QStringLiteral("Sales.zbi"));
    ListedDesigner *inWorkspace = dock(workspace, QStringLiteral("Hidden in workspace"));
    Workspace *starting = make<Workspace>();
    starting->setWindowTitle(QStringLiteral("Start"));
    starting->startup = true;
    TDockTabHostForm *tearOff = make<TDockTabHostForm>();
    ListedDesigner *torn = dock(tearOff, QStringLiteral("Chart"));
    torn->SetIconIndex(42);
    // Shares its caption with the torn-off designer, so two menu items read the same and have to
    // be told apart by their data.
    TWindowBaseForm *sameA = make<TWindowBaseForm>();
    sameA->setWindowTitle(QStringLiteral("Chart"));
    TWindowBaseForm *editor = make<TWindowBaseForm>();
    editor->setWindowTitle(QStringLiteral("connection"));

    QMenu menu;
    QAction bringToFront(QStringLiteral("Bring"));
    QAction next(QStringLiteral("Next Window"));
    int nextRuns = 0;
    QObject::connect(&next, &QAction::triggered, [&] { ++nextRuns; });
    QWidget *brought = nullptr;
    // The item's window travels in the data of the shared action, so it must be read while that
    // action is being triggered.
    QObject::connect(&bringToFront, &QAction::triggered, [&] { brought = WindowOfMenuData(bringToFront.data()); });
    editor->DrawWindowMenu(&menu, &bringToFront, &next);

    const QList<QAction *> items = menu.actions();
    QStringList captions;
    for (QAction *item : items)
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    // The captions are sorted without regard to case: by character code "Sales.zbi" would come
    // before "connection". The window in its startup state and the designer docked in the
    // workspace are missing.
    EXPECT_EQ(captions, (QStringList{"Chart", "Chart", "connection", "Sales.zbi", "-", "Next Window"}));
    EXPECT_FALSE(captions.contains(inWorkspace->windowTitle()));
    EXPECT_TRUE(items[2]->isChecked());
    EXPECT_EQ(items[2]->property("ImageIndex").toInt(), -1);
    EXPECT_FALSE(items[3]->isChecked());
    EXPECT_EQ(items.last()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Tab")));

    // The order of the two items called Chart is left open, so the right one is found by the
    // window it stands for.
    QAction *tornItem = WindowOfMenuData(items[0]->data()) == torn ? items[0] : items[1];
    EXPECT_EQ(tornItem->property("ImageIndex").toInt(), 42);
    tornItem->trigger();
    EXPECT_EQ(brought, torn);
    items.last()->trigger();
    EXPECT_EQ(nextRuns, 1);
}

} // namespace
