// The workspace window's shell: the loading overlay over an open, the tool
// bar only with a workspace, the animation of objects that change in the
// background, the tab-switching keys, the placement written once after
// moving, the reload bar, the routing of connection events to data-source
// designers, and a window destroyed while its workspace opens.
#include "WorkspaceWindowFixture.h"

#include "AIAssistantFrame.h"
#include "ChartsDashboardPresent.h"
#include "NotificationBar.h"

#include "DesignerWorkspaceCommands.h"
#include "DialogServices.h"
#include "DockableBaseForm.h"
#include "PasswordPrompt.h"
#include "SettingsStore.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerTabs.h"
#include "WorkspaceNotifications.h"
#include "WorkspaceObjectList.h"
#include "WindowList.h"
#include "ZelmoraOptions.h"

#include <QAction>
#include <QDialog>
#include <QKeyEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cstring>

namespace {

// Makes an opaque handle out of a small number. The code here stores it, compares it and prints it
// back as a number but does not dereference it, so shellHandle(9) serves purely as an identity
// that shows up as 9 in the recorded text.
void *shellHandle(quintptr n) { return reinterpret_cast<void *>(n); }

// A designer tab that records the connection events it hears.
class RecordingDesigner : public QLabel, public IWorkspaceDesigner {
public:
    // The list is borrowed, not owned: several designers of one test write to the same list, which
    // keeps their events in one order. It has to outlive the last callback that records something.
    RecordingDesigner(TChartsObjectKind kind, void *h, QStringList *heard)
        : QLabel(QStringLiteral("designer")), FKind(kind), FHandle(h), FHeard(heard)
    {
    }
    // The designer is its own widget, so the object docked as a tab is also the one that gets the
    // events.
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return FKind; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return text(); }
    // The text starts with the number of this designer's handle, not the server's: begin on
    // designer 1 for server 9 is recorded as "1 begin 9". That is how a test sees which designer
    // an event reached.
    void ServerBeginConnecting(void *server) override { record("begin", server); }
    void ServerEndConnecting(void *server, bool connected) override
    {
        // Success and failure become different texts, so a test that expects "2 end connected 9"
        // also fails when the flag is passed on wrongly.
        record(connected ? "end connected" : "end failed", server);
    }
    void CloseConnection(void *server) override { record("close", server); }
    void UpdateNotificationBarError(const QString &message, const QString &url, const QString &urlCaption,
                                    const QList<QPair<QString, void *>> *actions) override
    {
        // A null list of actions is allowed and gives empty brackets. An action is written as
        // caption and handle number, for example Retry with handle 77 as "Retry=77".
        QStringList answers;
        for (const auto &[caption, action] : actions ? *actions : QList<QPair<QString, void *>>())
            answers << QStringLiteral("%1=%2").arg(caption).arg(quintptr(action));
        *FHeard << QStringLiteral("%1 bar %2 (%3, %4) [%5]")
                       .arg(quintptr(FHandle))
                       .arg(message, url, urlCaption, answers.join(QLatin1Char(',')));
    }
    void CloseNotificationBarError() override { *FHeard << QStringLiteral("%1 bar closed").arg(quintptr(FHandle)); }
    void ShowOverlayDialog(const QString &title, const QString &msg, int iconID, const QString &AButtonCaption,
                           std::function<void()>) override
    {
        // The flag is what IsShowingOverlayDialog answers, so the window can tell whether there is
        // an overlay to close. Of the arguments, the message, the icon number and the button
        // caption are recorded; the title and the callback are dropped.
        FOverlayShown = true;
        *FHeard << QStringLiteral("%1 overlay %2 %3 [%4]").arg(quintptr(FHandle)).arg(msg).arg(iconID).arg(AButtonCaption);
        Q_UNUSED(title);
    }
    void CloseOverlayDialog() override
    {
        // Cleared as well as recorded, so that a later question about the overlay gets the answer
        // no until another one is shown.
        FOverlayShown = false;
        *FHeard << QStringLiteral("%1 overlay closed").arg(quintptr(FHandle));
    }
    bool IsShowingOverlayDialog() const override { return FOverlayShown; }

private:
    bool FOverlayShown = false;
    // Common form of the server events: own handle, what happened, server handle. The calls to arg
    // run in that order because each one fills the lowest place marker still left.
    void record(const char *what, void *server)
    {
        *FHeard << QStringLiteral("%1 %2 %3").arg(quintptr(FHandle)).arg(QLatin1String(what)).arg(quintptr(server));
    }
    TChartsObjectKind FKind;
    void *FHandle;
    QStringList *FHeard;
};

class WorkspaceShellTest : public WorkspaceWindowFixture {
protected:
    // Passing the window through keep hands it to TearDown, which deletes it even when a failed
    // ASSERT ends the test early.
    TChartsWorkspaceDesignForm *startScreenWindow() { return keep(OpenWorkspaceStartupScreen(nullptr)); }
    // Both conditions are needed: a window on its start screen may not be preparing anything, yet
    // it has no workspace. Tests poll this while the event loop turns, since an open finishes
    // later than the call that begins it.
    static bool prepared(TChartsWorkspaceDesignForm *window)
    {
        return !window->PreparingWorkspace() && !window->IsStartScreenShown();
    }
    // Unlike openNewWorkspace of the fixture, this returns the window even if the wait ran out.
    // The failure is recorded by EXPECT and the test goes on with a window that is not ready.
    TChartsWorkspaceDesignForm *newWorkspace()
    {
        TChartsWorkspaceDesignForm *window = startScreenWindow();
        window->OpenWorkspaceFile(QString(), nullptr, false);
        EXPECT_TRUE(waitUntil([&] { return prepared(window); }));
        return window;
    }
};

// Follows one window through its states in order: start screen, opening, open, overlay shown by
// hand, error, closed. Each step relies on the state the one before it left.
TEST_F(WorkspaceShellTest, TheOverlayCoversAnOpenAndTheToolBarComesWithTheWorkspace)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    EXPECT_FALSE(window->ActionToolBar()->isVisible());
    EXPECT_FALSE(window->LoadingOverlay()->isVisible());

    window->OpenWorkspaceFile(QString(), nullptr, false);
    // Checked straight after the call, before the event loop turns again: the overlay has to be up
    // by the time OpenWorkspaceFile returns, not at some later event.
    EXPECT_TRUE(window->LoadingOverlay()->isVisible());
    EXPECT_EQ(window->LoadingText(), QStringLiteral("Preparing"));
    EXPECT_FALSE(window->menuBar()->isVisible());

    ASSERT_TRUE(waitUntil([&] { return prepared(window); }));
    EXPECT_FALSE(window->LoadingOverlay()->isVisible());
    EXPECT_TRUE(window->menuBar()->isVisible());
    EXPECT_TRUE(window->ActionToolBar()->isVisible());

    // The dots run while the overlay shows; an error keeps the overlay,
    // without animation, and gives the menu back.
    window->ShowLoadingOverlay();
    // The text grows from "Preparing" to "Preparing." on its own, which needs a turning event
    // loop; that is why this waits instead of comparing at once.
    ASSERT_TRUE(waitUntil([&] { return window->LoadingText() == QStringLiteral("Preparing."); }));
    // True reports an error: the overlay stays up and its text changes to "Error". The call with
    // false further down is what takes it away.
    window->HideLoadingOverlay(true);
    EXPECT_TRUE(window->LoadingOverlay()->isVisible());
    EXPECT_EQ(window->LoadingText(), QStringLiteral("Error"));
    EXPECT_TRUE(window->menuBar()->isVisible());
    window->HideLoadingOverlay(false);
    EXPECT_FALSE(window->LoadingOverlay()->isVisible());

    // Closing goes through the command, as from the menu, and the start screen is then waited for,
    // because the close need not be finished when trigger returns.
    window->WorkspaceActions()->Action(QStringLiteral("acCloseWorkspace"))->trigger();
    ASSERT_TRUE(waitUntil([&] { return window->IsStartScreenShown(); }));
    EXPECT_FALSE(window->ActionToolBar()->isVisible());
}

// The captions option as read at start-up decides what the tool bar's
// buttons show; its pictures are there either way.
TEST_F(WorkspaceShellTest, TheToolBarShowsCaptionsOnlyWithTheCaptionsOption)
{
    // The option is a global that outlives this test, so its value is kept to be put back after
    // the loop.
    const bool saved = ZelmoraOptions.ShowToolbarCaption;
    for (const bool captions : {false, true}) {
        // Set before the window is made, since a window built earlier would not show the effect.
        // That is also why each value gets a window of its own.
        ZelmoraOptions.ShowToolbarCaption = captions;
        TChartsWorkspaceDesignForm *window = newWorkspace();
        QToolBar *bar = window->ActionToolBar();
        int buttons = 0;
        for (QAction *action : bar->actions()) {
            if (action->isSeparator())
                continue;
            // A plain action in a QToolBar is shown by a QToolButton. An action with some other
            // widget would give null here, and the ASSERT stops before it is used.
            auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action));
            ASSERT_TRUE(button) << action->objectName().toStdString();
            ++buttons;
            EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
            // Compares two yes-or-no values, so it checks both directions: without captions the
            // style must be icon only, and with captions it may be any style except icon only.
            EXPECT_EQ(button->toolButtonStyle() == Qt::ToolButtonIconOnly, !captions)
                << action->objectName().toStdString();
            EXPECT_FALSE(button->toolTip().isEmpty()) << "the caption stays as the hint";
        }
        // Guards against a loop that passes because it had nothing to check: an empty tool bar
        // would satisfy all the checks above, but would count 0 and not 6.
        EXPECT_EQ(buttons, 6);
    }
    ZelmoraOptions.ShowToolbarCaption = saved;
}

// The animation is driven by a list of handles, not by a counter: it starts with the first handle
// listed and stops when the last one is taken off.
TEST_F(WorkspaceShellTest, TheObjectAnimationRunsExactlyWhileAnObjectIsListed)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    // A null handle is not listed, so it must not start an animation that nothing would ever stop.
    window->StartObjectLoadingAnimation(nullptr);
    EXPECT_FALSE(window->ObjectLoadingAnimationRunning());

    window->StartObjectLoadingAnimation(shellHandle(1));
    // Listing the same handle twice keeps one entry. Therefore the single stop for handle 1 below
    // removes it completely, and the stop for handle 2 leaves the list empty.
    window->StartObjectLoadingAnimation(shellHandle(1));
    window->StartObjectLoadingAnimation(shellHandle(2));
    EXPECT_EQ(window->ObjectLoadingHandles(), (QList<void *>{shellHandle(1), shellHandle(2)}));
    EXPECT_TRUE(window->ObjectLoadingAnimationRunning());
    // The first index is remembered so that the wait can look for a change, without depending on
    // how fast the pictures advance or which one comes next.
    const int first = window->ObjectLoadingImageIndex();
    EXPECT_EQ(first, 241);
    ASSERT_TRUE(waitUntil([&] { return window->ObjectLoadingImageIndex() != first; }));
    // The wait may end on any picture after the first, so only the bounds are checked: 241 to 260
    // inclusive, 20 indexes in all.
    EXPECT_GE(window->ObjectLoadingImageIndex(), 241);
    EXPECT_LE(window->ObjectLoadingImageIndex(), 260);

    window->StopObjectLoadingAnimation(shellHandle(1));
    // Handle 2 is still listed at this point, so one finished object must not end the animation of
    // the others.
    EXPECT_TRUE(window->ObjectLoadingAnimationRunning());
    window->StopObjectLoadingAnimation(shellHandle(2));
    EXPECT_FALSE(window->ObjectLoadingAnimationRunning());
}

// A designer that lives as a tab of a dock host, as the program's designers do.
class DockableShellDesigner : public TDockableBaseForm, public IWorkspaceDesigner {
public:
    // The caption is kept as the window title and Caption reads it back from there, so the tab and
    // a window torn off from it have one source for their name.
    DockableShellDesigner(void *h, const QString &caption) : FHandle(h) { setWindowTitle(caption); }
    QWidget *DesignerWidget() override { return this; }
    TChartsObjectKind DesignerKind() const override { return TChartsObjectKind::Chart; }
    void *ObjectHandle() const override { return FHandle; }
    QString Caption() const override { return windowTitle(); }

private:
    void *FHandle;
};

// The Window menu of a designer torn off into a window of its own lists the
// workspace window (not one that shows its start screen) and leaves out the
// designers docked in it, which its tabs reach; its workspace entry brings
// the workspace window back, and a docked designer brought to the front
// shows its tab.
TEST_F(WorkspaceShellTest, ADesignersWindowMenuListsTheWorkspaceWindowButNotTheFormsDockedInIt)
{
    TChartsWorkspaceDesignForm *window = newWorkspace();
    ASSERT_NE(window, nullptr);
    // A second workspace window that stays on its start screen. It exists so that the menu has
    // something to leave out.
    TChartsWorkspaceDesignForm *starting = startScreenWindow();
    window->show();
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    auto *docked = TBaseForm::Create<DockableShellDesigner>(shellHandle(11), QStringLiteral("Sales Overview"));
    auto *torn = TBaseForm::Create<DockableShellDesigner>(shellHandle(12), QStringLiteral("Chart 1"));
    tabs->DockFormAsTab(docked);
    tabs->DockFormAsTab(torn);
    // Tears off the tab found by its object's handle, not by a fixed index, so the test does not
    // depend on how many tabs come before it.
    ASSERT_TRUE(tabs->TearOffTab(tabs->IndexOfObjectTab(shellHandle(12)), QPoint(20000, 20000)));
    // Without this check the rest could pass for the wrong reason, because a designer still docked
    // shares its top-level window with the workspace.
    ASSERT_NE(torn->window(), window);

    QMenu menu;
    QAction bringToFront(QStringLiteral("Bring to Front")), next(QStringLiteral("Next Window"));
    // The designers hand their Window-menu entries to the workspace window's
    // command, also from a window of their own.
    QObject::connect(&bringToFront, &QAction::triggered, [&] {
        // The torn-off designer is passed as the origin of the command although its own window is
        // not the workspace window. The call must still find the workspace that handles it and
        // return true.
        EXPECT_TRUE(RunWorkspaceWindowCommand(torn, QStringLiteral("acBringToFront"), bringToFront.data()));
    });
    torn->DrawWindowMenu(&menu, &bringToFront, &next);
    QList<QWidget *> listed;
    QAction *workspaceItem = nullptr;
    for (QAction *item : menu.actions()) {
        // Entries are identified by the window stored in their data and not by their text, since
        // two windows could carry the same title.
        QWidget *listedWindow = WindowOfMenuData(item->data());
        listed << listedWindow;
        if (listedWindow == window)
            workspaceItem = item;
    }
    EXPECT_TRUE(listed.contains(torn));
    EXPECT_FALSE(listed.contains(docked)) << "its tab reaches it";
    EXPECT_FALSE(listed.contains(starting)) << "it shows its start screen";
    ASSERT_NE(workspaceItem, nullptr);
    EXPECT_EQ(workspaceItem->text(), window->windowTitle());
    // Hidden first, so that being visible afterwards can only come from the menu entry.
    window->hide();
    workspaceItem->trigger();
    EXPECT_TRUE(window->isVisible());

    // Moves away from the docked designer's tab first. Otherwise that tab might already be the
    // active one and bringing it to the front would prove nothing.
    tabs->SetActiveTab(0);
    TWindowBaseForm::BringWindowToFront(docked, false);
    EXPECT_EQ(tabs->ActiveTab(), tabs->IndexOfObjectTab(shellHandle(11)));

    // The window that holds the torn-off designer may go away when its designer is closed. The
    // QPointer turns null in that case, and the cast below then yields null and skips Free.
    QPointer<QWidget> tearOff = torn->window();
    tabs->CloseAllDesignerTabs();
    // Deferred deletions normally wait for the event loop to come round. Sending them here settles
    // whether the host still exists before it is looked at.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (auto *host = qobject_cast<TBaseForm *>(tearOff.data()))
        host->Free();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Ctrl+Tab counts a designer shown in focus mode as part of its workspace
// window: past the last tab the key leads into the focus-mode window, and
// from there back to the workspace's first tab, or backwards to its last.
TEST_F(WorkspaceShellTest, CtrlTabLeadsIntoAFocusModeDesignerAndBackIntoItsWorkspace)
{
    TChartsWorkspaceDesignForm *window = newWorkspace();
    ASSERT_NE(window, nullptr);
    window->show();
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    auto *sales = TBaseForm::Create<DockableShellDesigner>(shellHandle(21), QStringLiteral("Sales"));
    auto *chart = TBaseForm::Create<DockableShellDesigner>(shellHandle(22), QStringLiteral("Chart 1"));
    tabs->DockFormAsTab(sales);
    tabs->DockFormAsTab(chart);
    // Types a key as a user would: activates the window, lets that take effect, then sends the key
    // to the focused control. If the focus is not inside that window, the key goes to the
    // fallback, so it cannot land in another window.
    const auto typeIn = [](QWidget *top, QWidget *fallback, int key, Qt::KeyboardModifiers modifiers) {
        top->activateWindow();
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == top ? focused : fallback, Qt::Key(key), modifiers);
        QApplication::processEvents();
    };
    tabs->SetActiveTab(tabs->IndexOfObjectTab(shellHandle(22)));
    // F11 switches focus mode on, and the same key switches it off again near the end of the test.
    // The change is waited for both times.
    QTest::keyClick(chart, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([chart] { return chart->IsFocusMode(); }));
    QWidget *focusWindow = chart->window();
    ASSERT_NE(focusWindow, window);
    // With Chart 1 out in its own window two tabs remain, so the last index is 1. While it was
    // docked there were three.
    const int last = tabs->TabCount() - 1;
    ASSERT_EQ(last, 1) << "the object list and Sales stay in the workspace";

    // Chart 1 now takes the place after the last tab in the cycle, so going forward from it leads
    // to tab 0 of the workspace.
    typeIn(focusWindow, chart, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->ActiveTab(), 0) << "forward from the focus-mode window";
    EXPECT_TRUE(waitUntil([window] { return QApplication::activeWindow() == window; }));

    // Starts at the last tab, index 1, so that the next step forward would have to go past the
    // end.
    tabs->SetActiveTab(last);
    typeIn(window, window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([focusWindow] { return QApplication::activeWindow() == focusWindow; }))
        << "forward past the workspace's last tab";
    // The step changed the active window and not the tab: the workspace keeps index 1 active while
    // the focus-mode window is in front.
    EXPECT_EQ(tabs->ActiveTab(), last);

    // Qt reports Tab with Shift held as Key_Backtab, so the backward step is sent as that key and
    // not as Key_Tab with Shift.
    typeIn(focusWindow, chart, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->ActiveTab(), last) << "backwards from the focus-mode window";
    EXPECT_TRUE(waitUntil([window] { return QApplication::activeWindow() == window; }));

    // Without a designer in focus mode the tabs wrap round.
    QTest::keyClick(chart, Qt::Key_F11);
    ASSERT_TRUE(waitUntil([chart] { return !chart->IsFocusMode(); }));
    // Chart 1 is docked again, so the last index is counted anew. With no window to step into,
    // going forward from it wraps to 0.
    tabs->SetActiveTab(tabs->TabCount() - 1);
    typeIn(window, window, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->ActiveTab(), 0);
}

// Ctrl+Tab acts on the window it is typed in, also when another workspace
// window (one on the start screen, say) was opened after it.
TEST_F(WorkspaceShellTest, CtrlTabMovesTheTabsOfTheWindowItIsTypedIn)
{
    TChartsWorkspaceDesignForm *older = newWorkspace();
    ASSERT_NE(older, nullptr);
    QStringList heard;
    // Two designers beside the workspace's own tab give the older window three tabs, so a step
    // forward from tab 0 visibly lands on tab 1.
    for (quintptr n = 1; n <= 2; ++n)
        older->DesignerTabs()->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::Chart, shellHandle(n), &heard));
    older->DesignerTabs()->SetActiveTab(0);
    // Made after the other one, so code that picks the most recently opened window would move this
    // one's tabs instead. It gets a designer too, as otherwise a wrong step could not be seen.
    TChartsWorkspaceDesignForm *newer = startScreenWindow();
    newer->DesignerTabs()->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::Chart, shellHandle(3), &heard));
    newer->DesignerTabs()->SetActiveTab(0);
    older->show();
    older->activateWindow();
    QApplication::processEvents();
    QWidget *focused = QApplication::focusWidget();
    QTest::keyClick(focused && focused->window() == older ? focused : static_cast<QWidget *>(older), Qt::Key_Tab,
                    Qt::ControlModifier);
    // The older window goes from 0 to 1 and the newer one stays at 0. Both are checked, because a
    // key handled by both windows would satisfy the first line alone.
    EXPECT_EQ(older->DesignerTabs()->ActiveTab(), 1);
    EXPECT_EQ(newer->DesignerTabs()->ActiveTab(), 0);
}

// Three parts share one window: a table of keys, the Options command while disabled, and a modal
// dialog. The tabs are 0 for the window's own and 1 and 2 for the designers, so wrapping runs
// between 2 and 0.
TEST_F(WorkspaceShellTest, CtrlTabMovesBetweenTabsUnlessADialogIsModal)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    QStringList heard;
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    for (quintptr n = 1; n <= 2; ++n)
        tabs->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::Chart, shellHandle(n), &heard));
    int options = 0;
    QAction *optionsCommand = window->WorkspaceActions()->Action(QStringLiteral("acOptions"));
    EXPECT_TRUE(optionsCommand->isEnabled());
    // The command is counted here in place of opening the modal window.
    QObject::disconnect(optionsCommand, &QAction::triggered, window, nullptr);
    QObject::connect(optionsCommand, &QAction::triggered,
                     [&options] { ++options; });
    // Sends the key event directly, so it needs no active window. Without a focused control the
    // window itself is the target; the probe further down has to be installed on that same target.
    const auto press = [&](int key, Qt::KeyboardModifiers modifiers) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QWidget *target = QApplication::focusWidget();
        QApplication::sendEvent(target ? target : window, &event);
    };

    struct Case {
        const char *what;
        int key;
        Qt::KeyboardModifiers modifiers;
        int fromTab, toTab, options;
    };
    const Case cases[] = {
        {"next", Qt::Key_Tab, Qt::ControlModifier, 0, 1, 0},
        {"next wraps", Qt::Key_Tab, Qt::ControlModifier, 2, 0, 0},
        {"previous wraps", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 0, 2, 0},
        {"previous", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 2, 1, 0},
        {"with Alt ignored", Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier, 1, 1, 0},
        // Ctrl+, runs the Options command.
        {"options", Qt::Key_Comma, Qt::ControlModifier, 1, 1, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each row sets its own starting tab and clears the counter, so the rows do not depend on
        // one another. The row "with Alt ignored" starts and ends on 1, which shows that the key
        // was left alone.
        tabs->SetActiveTab(c.fromTab);
        options = 0;
        press(c.key, c.modifiers);
        EXPECT_EQ(tabs->ActiveTab(), c.toTab);
        EXPECT_EQ(options, c.options);
    }

    // With the Options command disabled nothing opens, and the key goes on
    // to the control that has the focus.
    struct KeysSeen : QObject {
        int seen = 0;
        // Returns false so that the event is watched but not swallowed, and the control still
        // handles it as usual.
        bool eventFilter(QObject *, QEvent *event) override
        {
            // The comparison counts as 1 or 0, so seen grows by one per key press and by nothing
            // for other events.
            seen += event->type() == QEvent::KeyPress;
            return false;
        }
    } probe;
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    target->installEventFilter(&probe);
    optionsCommand->setEnabled(false);
    options = 0;
    press(Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(options, 0);
    // Exactly one: zero would mean the window swallowed the key although its command is disabled,
    // two would mean it was delivered twice.
    EXPECT_EQ(probe.seen, 1);
    target->removeEventFilter(&probe);
    optionsCommand->setEnabled(true);

    QDialog modal;
    modal.setWindowModality(Qt::ApplicationModal);
    modal.show();
    // The dialog is shown without exec, so the test keeps control. It waits until the application
    // reports a modal widget, because that is the state the key handling has to respect.
    ASSERT_TRUE(waitUntil([] { return QApplication::activeModalWidget() != nullptr; }));
    tabs->SetActiveTab(0);
    press(Qt::Key_Tab, Qt::ControlModifier);
    // The same key moved tab 0 to 1 in the first row of the table, so staying on 0 shows the
    // effect of the dialog.
    EXPECT_EQ(tabs->ActiveTab(), 0);
}

// The window's command keys, typed into whatever has the focus: each runs
// its command once, and only while the command is enabled; on the start
// screen only the quit key acts.
TEST_F(WorkspaceShellTest, CommandKeysRunTheirCommandOnlyWhileItIsEnabled)
{
    // One key press and what it must run. The same key may appear for both windows: Ctrl+S runs
    // nothing on the start screen but acSave with a workspace open.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool startScreen;
        const char *command; // nil: nothing runs
    };
    const Case cases[] = {
        {Qt::Key_W, Qt::ControlModifier, true, nullptr},
        {Qt::Key_S, Qt::ControlModifier, true, nullptr},
        {Qt::Key_W, Qt::ControlModifier, false, "acCloseActiveTab"},
        {Qt::Key_F4, Qt::ControlModifier, false, "acCloseActiveTab"},
        {Qt::Key_W, Qt::ControlModifier | Qt::AltModifier, false, nullptr},
        {Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier, false, "acCloseAllTabs"},
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, false, "acSaveAs"},
        {Qt::Key_S, Qt::ControlModifier, false, "acSave"},
        {Qt::Key_Z, Qt::ControlModifier, false, "acUndo"},
        {Qt::Key_Y, Qt::ControlModifier, false, "acRedo"},
        {Qt::Key_P, Qt::ControlModifier, false, "acPrint"},
        {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, false, nullptr},
        {Qt::Key_S, Qt::NoModifier, false, nullptr},
        // The quit key ends the program also from the start screen.
        {Qt::Key_Q, Qt::ControlModifier, true, "acClose"},
        {Qt::Key_Q, Qt::ControlModifier, false, "acClose"},
        {Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier, false, nullptr},
    };
    TChartsWorkspaceDesignForm *start = startScreenWindow();
    TChartsWorkspaceDesignForm *open = newWorkspace();
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(start->IsStartScreenShown());
    // Each command is counted here in place of what it does.
    QStringList ran;
    for (TChartsWorkspaceDesignForm *window : {start, open})
        for (const QString &name : window->WorkspaceActions()->ActionNames()) {
            QAction *command = window->WorkspaceActions()->Action(name);
            // A null receiver and slot cut all connections of the signal, so no save dialog,
            // printing or quitting can happen during the test. What is left to check is which
            // command was triggered.
            QObject::disconnect(command, &QAction::triggered, nullptr, nullptr);
            // The name is captured by value because the loop variable is gone by the time a key
            // triggers the command; ran is captured by reference and lives as long as the test
            // body.
            QObject::connect(command, &QAction::triggered, [&ran, name] { ran << name; });
        }
    // Here two windows exist, so the target must be activated before typing, and a focused control
    // is used only if it belongs to that window.
    const auto type = [](TChartsWorkspaceDesignForm *window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        window->activateWindow();
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == window ? focused : static_cast<QWidget *>(window), key,
                        modifiers);
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QKeySequence(int(c.modifiers) | c.key).toString().toStdString() +
                     (c.startScreen ? " on the start screen" : ""));
        TChartsWorkspaceDesignForm *window = c.startScreen ? start : open;
        // The command is offered, as where the active tab has something to
        // print or to close.
        if (QAction *command = c.command ? window->WorkspaceActions()->Action(QString::fromLatin1(c.command)) : nullptr) {
            // Rows that expect no command skip this and leave the commands as they are. The key
            // itself must then lead to nothing, as with Ctrl+Alt+W.
            command->setVisible(true);
            command->setEnabled(true);
        }
        // Cleared after the command was prepared, so anything triggered by changing its state is
        // not counted as the key's doing.
        ran.clear();
        type(window, c.key, c.modifiers);
        // The whole list is compared, so a command that ran twice or a second command beside the
        // right one fails. For Ctrl+Shift+W the list must be just acCloseAllTabs, without
        // acCloseActiveTab for the plain Ctrl+W within it.
        EXPECT_EQ(ran, c.command ? QStringList{QString::fromLatin1(c.command)} : QStringList());
    }

    // A disabled command does not run by its key.
    for (const char *name : {"acUndo", "acSave"}) {
        SCOPED_TRACE(name);
        // The table above had enabled both commands, so disabling one here is the sole difference
        // from a row that passed.
        open->WorkspaceActions()->Action(QString::fromLatin1(name))->setEnabled(false);
        ran.clear();
        type(open, QString::fromLatin1(name) == QStringLiteral("acUndo") ? Qt::Key_Z : Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString();
    }

    // A tab menu that offered no hiding leaves the hide commands disabled
    // while it shows; once it is gone they follow the window's tabs, and
    // with the Workspace tab alone there is nothing to hide: the key runs
    // nothing.
    QMenu menu;
    // Filling the menu sets the state of the hide commands as a side effect. The ASSERT after it
    // makes sure they really are disabled before their recovery is tested.
    open->WorkspaceActions()->FillTabPopupMenu(&menu, -1, 3);
    ASSERT_FALSE(open->WorkspaceActions()->Action(QStringLiteral("acCloseAllTabs"))->isEnabled());
    // The menu is never shown, so its closing signal is sent by hand. The event loop then gets a
    // turn, in case the commands are updated later than the signal.
    emit menu.aboutToHide();
    QApplication::processEvents();
    // A precondition for the last check: with further tabs open, hiding them all would be possible
    // and the key would rightly run its command.
    ASSERT_EQ(open->DesignerTabs()->TabCount(), 1);
    ran.clear();
    // In the table this key ran acCloseAllTabs because the command had been enabled by hand. Now
    // its state comes from the window's tabs, and nothing may run.
    type(open, Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(ran.isEmpty()) << ran.join(QLatin1Char(' ')).toStdString();
}

// A command key whose command asks in a dialog, closed with Escape: the
// key press goes on up to the window once the dialog has gone, while the
// window has no focused control yet, and the dialog must not come again.
TEST_F(WorkspaceShellTest, ACommandKeyWhoseDialogIsClosedWithEscapeAsksOnce)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *command;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "acSaveAs"},
        {Qt::Key_S, Qt::ControlModifier, "acSave"},
        {Qt::Key_P, Qt::ControlModifier, "acPrint"},
    };
    TChartsWorkspaceDesignForm *open = newWorkspace();
    ASSERT_NE(open, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.command);
        QAction *command = open->WorkspaceActions()->Action(QString::fromLatin1(c.command));
        // The real action of the command is cut off, so the small dialog below is the only one
        // that can come up.
        QObject::disconnect(command, &QAction::triggered, nullptr, nullptr);
        command->setVisible(true);
        command->setEnabled(true);
        int asked = 0;
        // The connection is kept because the counter belongs to this round of the loop. It is
        // removed at the end of the round, so no later trigger can write to a counter that no
        // longer exists.
        QMetaObject::Connection asking = QObject::connect(command, &QAction::triggered, [&asked, open] {
            ++asked;
            QDialog dialog(open);
            // Queued before exec, because exec does not return until the dialog closes. The timer
            // fires inside the dialog's own event loop and types Escape there; the dialog as
            // context drops the timer if the dialog is gone.
            QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
            dialog.exec();
        });
        open->activateWindow();
        QApplication::processEvents();
        QWidget *focused = QApplication::focusWidget();
        QTest::keyClick(focused && focused->window() == open ? focused : static_cast<QWidget *>(open), c.key,
                        c.modifiers);
        // Gives a key press that is still travelling time to arrive. A repeated question would
        // come up here and raise the counter to 2.
        QApplication::processEvents();
        EXPECT_EQ(asked, 1);
        QObject::disconnect(asking);
    }
}

// Saving is delayed and the delay starts again with each move, so that dragging a window does not
// write settings all the time. The key's existence serves as the sign that something was saved.
TEST_F(WorkspaceShellTest, MovingWritesThePlacementOnceASecondAfterTheLastMove)
{
    const QString path = QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Pos");
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    // Lets events left over from showing the window run before the key is deleted, so they are
    // less likely to be mistaken for the result of a move.
    QApplication::processEvents();
    zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, path);
    // The key was deleted above, so opening it succeeds only once the window has written it again.
    const auto written = [&path] {
        zplatform::SettingsKey key;
        return key.openReadOnly(zplatform::SettingsRoot::CurrentUser, path);
    };

    // Four moves with 300 ms after each make 1200 ms in total. A delay counted from the first move
    // would run out during the fourth pause and fail the check; counted from the latest move, it
    // never gets beyond about 300 ms.
    for (int step = 1; step <= 4; ++step) {
        window->move(40 + 10 * step, 30 + 10 * step);
        QElapsedTimer pause;
        pause.start();
        // The pause keeps handling events instead of sleeping, because a timer cannot fire while
        // the event loop stands still, and the check after it would then pass without meaning.
        while (pause.elapsed() < 300)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_FALSE(written()) << step;
    }
    ASSERT_TRUE(waitUntil(written));
    zplatform::SettingsKey key;
    ASSERT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser, path));
    for (const char *name : {"Left", "Top", "Width", "Height"}) {
        // Every edge is stored twice, in pixels and in milli-points under the same name with an
        // ending. A Left of 80, for example, must come with a LeftMilliPt of 80000.
        const std::optional<quint32> pixels = key.readDWord(QString::fromLatin1(name));
        const std::optional<quint32> milli = key.readDWord(QString::fromLatin1(name) + QStringLiteral("MilliPt"));
        ASSERT_TRUE(pixels && milli) << name;
        // At 96 DPI a pixel is a thousand milli-points.
        EXPECT_EQ(*milli, *pixels * 1000) << name;
    }
}

// A new window takes the place stored by the last one, fitted into the
// work area of its monitor: no larger than the area less 16 pixels and 8
// pixels from each of its edges.
TEST_F(WorkspaceShellTest, ANewWindowTakesItsStoredPlaceFittedIntoTheWorkArea)
{
    const QString path = QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Pos");
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    // Take a work area of 1920 by 1080 at 0,0. The first row stores left 1619 and width 600, which
    // is too far right; 1920 - 608 gives left 1312, so the window ends at 1912, 8 pixels from the
    // edge. The second row asks for 1970 by 1130 and gets 1904 by 1064 at 8,8. The third already
    // fits and stays unchanged.
    const struct {
        const char *what;
        QRect stored, expected;
    } cases[] = {
        {"past the right and bottom edges", QRect(work.right() - 300, work.bottom() - 200, 600, 400),
         QRect(work.left() + work.width() - 608, work.top() + work.height() - 408, 600, 400)},
        {"larger than the work area", QRect(work.left() + 100, work.top() + 100, work.width() + 50, work.height() + 50),
         QRect(work.left() + 8, work.top() + 8, work.width() - 16, work.height() - 16)},
        {"inside", QRect(work.left() + 40, work.top() + 50, 500, 300),
         QRect(work.left() + 40, work.top() + 50, 500, 300)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Removes what an earlier window or row stored, including the milli-point values, so that
        // the four pixel values written next are all there is to read.
        zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, path);
        {
            // The key lives in a block of its own and is closed before the window that reads the
            // same values is made.
            zplatform::SettingsKey key;
            ASSERT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser, path, true));
            for (const auto &[name, value] : {std::pair{"Left", c.stored.left()}, {"Top", c.stored.top()},
                                              {"Width", c.stored.width()}, {"Height", c.stored.height()}})
                ASSERT_TRUE(key.writeDWord(QString::fromLatin1(name), quint32(value)));
        }
        TChartsWorkspaceDesignForm *window = startScreenWindow();
        // The position is that of the outer frame but the size is that of the inside, so the two
        // are combined by hand; frameGeometry alone would add the borders to the size.
        EXPECT_EQ(QRect(window->frameGeometry().topLeft(), window->size()), c.expected);
        // The next window must not be placed beside this one.
        delete window;
    }
}

// On a disk busy with others every file flush may take long; the window
// saves its place as it moves and keeps answering meanwhile, the place is
// read back at once and reaches the file soon after.
TEST_F(WorkspaceShellTest, AWindowMovedOnASlowDiskKeepsAnsweringAndItsPlacementReachesTheFile)
{
    const QString path = QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Pos");
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    QApplication::processEvents();
    zplatform::SettingsStore::deleteKey(zplatform::SettingsRoot::CurrentUser, path);
    // Slows down file writes for as long as it lives. The destructor resets the delay to 0 even
    // when an ASSERT leaves the test early, so later tests do not run slowly.
    const struct SlowDisk {
        SlowDisk() { zplatform::SettingsStore::setFileWriteDelay(300); }
        ~SlowDisk() { zplatform::SettingsStore::setFileWriteDelay(0); }
    } slowDisk;

    QElapsedTimer clock;
    clock.start();
    // The longest gap between two ticks measures how long the event loop stood still. Ticks are
    // due every 10 ms, so a write of 300 ms on this thread would show as a gap of about 300 and
    // break the limit of 200.
    qint64 lastTick = clock.elapsed(), longest = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longest = std::max(longest, clock.elapsed() - lastTick);
        lastTick = clock.elapsed();
    });
    ticker.start(10);
    // One move is enough. The loop after it runs for 2000 ms in total, which leaves room for the
    // delay of a second and the slowed write of 300 ms.
    window->move(70, 50);
    // The save comes a second after the move.
    while (clock.elapsed() < 2000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    ticker.stop();
    // The time since the last tick counts as well: if the loop was held up right at the end, no
    // further tick came to record it.
    longest = std::max(longest, clock.elapsed() - lastTick);
    EXPECT_LT(longest, 200) << "the window stood still for " << longest << " ms";

    zplatform::SettingsKey key;
    // Read before waiting for the file, so this shows that the store answers with the new values
    // without depending on the disk.
    ASSERT_TRUE(key.openReadOnly(zplatform::SettingsRoot::CurrentUser, path));
    const std::optional<quint32> left = key.readDWord(QStringLiteral("Left"));
    const std::optional<quint32> milli = key.readDWord(QStringLiteral("LeftMilliPt"));
    ASSERT_TRUE(left && milli);
    EXPECT_EQ(*milli, *left * 1000);

    // Must come before the file is opened, since the write may still be under way and the file
    // could be absent or hold older values.
    zplatform::SettingsStore::waitForWritesBehind();
    // Goes round the store and reads the file itself. The parts of the key path between
    // backslashes become nested folders below the root folder of the current user.
    QFile file(zplatform::SettingsStore::rootFolder(zplatform::SettingsRoot::CurrentUser) + QLatin1Char('/') +
               path.split(QLatin1Char('\\')).join(QLatin1Char('/')) + QStringLiteral("/%values.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds an array of entries with a name and a value. They are collected in a map so
    // that the order in which they were written does not matter.
    QMap<QString, qint64> stored;
    for (const QJsonValue value : QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("values")).toArray())
        stored.insert(value[QLatin1String("name")].toString(), qint64(value[QLatin1String("data")].toDouble()));
    // The default of -1 cannot equal an unsigned value, so an entry missing from the file fails
    // here even if the expected number is 0.
    EXPECT_EQ(stored.value(QStringLiteral("Left"), -1), qint64(*left));
    EXPECT_EQ(stored.value(QStringLiteral("LeftMilliPt"), -1), qint64(*milli));
}

// Three rounds on one window: the bar appears, reload is clicked, a question may be asked and
// answered. What stays the same across them is the service handle, which shows that the workspace
// was not replaced.
TEST_F(WorkspaceShellTest, ReloadAsksOnlyWithUnsavedChangesAndARefusedReloadKeepsTheWorkspace)
{
    TChartsWorkspaceDesignForm *window = newWorkspace();
    void *service = window->FormServiceHandle();
    // The notice about an updated file is sent for this object, whereas the undo notice is sent
    // for the window's charts handle. Both have to match for the window to take them as its own.
    void *formObject = facade.obtainFormServiceCMFormRef(service);
    ASSERT_NE(formObject, nullptr);

    // The first row carries the answer that cancels although no question is expected. If one were
    // asked after all, the bar would stay and a second check would fail too.
    struct Case {
        const char *what;
        bool modified;
        int answer;
        bool asked, reloads;
    };
    const Case cases[] = {
        {"unchanged: no question", false, 2, false, true},
        {"changed, cancelled", true, 2, true, false},
        {"changed, confirmed", true, 1, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Builds the record by its byte positions: the undo number in the first four bytes and the
        // changed flag in byte 8. It stays in scope until the wait below has seen its effect.
        unsigned char record[12] = {};
        const qint32 undo = c.modified ? 1 : 0;
        std::memcpy(record, &undo, 4);
        record[8] = c.modified ? 1 : 0;
        center->postNotification(QStringLiteral("UndoInfoChanged"), window->ChartsHandle(), record);
        // The window counts as closable without a question while nothing has changed, so CanClose
        // tells when the notice has arrived. Clicking reload earlier could still see the state of
        // the previous row.
        ASSERT_TRUE(waitUntil([&] { return window->CanClose() == !c.modified; }));
        center->postNotification(QStringLiteral("ZelmoraCloudFileUpdated"), formObject, nullptr);
        ASSERT_TRUE(waitUntil([&] { return window->ReloadNotificationPanel()->isVisible(); }));

        int asked = 0;
        // Takes the place of running a modal dialog, which would block the test: it counts the
        // question and returns the row's answer. The former hook is put back right after the
        // click.
        const ModalDialogHook old = SetModalDialogHook([&](QDialog &) {
            ++asked;
            return c.answer;
        });
        window->NotificationBarReloadClick();
        SetModalDialogHook(old);
        EXPECT_EQ(asked, c.asked ? 1 : 0);
        // A cancelled question leaves the bar in place so that the user can still reload later. In
        // the other two rows the click takes it away.
        EXPECT_EQ(window->ReloadNotificationPanel()->isVisible(), !c.reloads);
        // This build has no cloud: the core library refuses the reload and
        // the workspace stays as it was, usable again.
        ASSERT_TRUE(waitUntil([&] {
            return !IsCriticalThreadOpen(window) && !window->windowTitle().contains(QStringLiteral("Preparing"));
        }));
        // The same handle as at the start, also after the two rows that did try to reload.
        EXPECT_EQ(window->FormServiceHandle(), service);
        EXPECT_TRUE(window->ObjectListFrame()->isEnabled());
        // Closes the bar left by a cancelled row. Otherwise the wait for a visible bar in the next
        // row would succeed at once, before its own notice was handled.
        window->NotificationBarReloadClose();
    }
}

// An event must match by handle and by kind. Handle 2 is used by a chart and by a data source on
// purpose, with the chart docked first, so a search by handle alone would stop at the wrong
// designer.
TEST_F(WorkspaceShellTest, ConnectionEventsReachOnlyTheDataSourceDesignerConcerned)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    QStringList heard;
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    tabs->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::DataSource, shellHandle(1), &heard));
    tabs->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::Chart, shellHandle(2), &heard));
    tabs->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::DataSource, shellHandle(2), &heard));

    // The event is stored as a function and runs in the loop below, after the list was cleared,
    // and not while the table is built.
    struct Case {
        const char *what;
        std::function<void()> event;
        QStringList expected;
    };
    const Case cases[] = {
        {"begin", [&] { window->ServerBeginConnecting(shellHandle(1), shellHandle(9)); }, {"1 begin 9"}},
        {"end, past the chart of the same handle",
         [&] { window->ServerEndConnecting(shellHandle(2), shellHandle(9), true); },
         {"2 end connected 9"}},
        {"closed", [&] { window->CloseConnectionInDataSourceForm(shellHandle(1), shellHandle(8)); }, {"1 close 8"}},
        {"no designer open", [&] { window->ServerBeginConnecting(shellHandle(5), shellHandle(9)); }, {}},
        {"closed everywhere", [&] { window->CloseConnectionInAllDataSourceForms(shellHandle(7)); },
         {"1 close 7", "2 close 7"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        c.event();
        // Compares the full list, so an event that also reached another designer fails. For
        // "closed everywhere" the order counts as well: designer 1 before designer 2, which is the
        // order of their tabs.
        EXPECT_EQ(heard, c.expected);
    }
}

// The core library's error bar and error overlay about an object (a data
// source it cannot reach, with Retry) show in that object's designer only,
// and a completion, which arrives through the window's notifications, takes
// away what its flags name.
TEST_F(WorkspaceShellTest, AnObjectsErrorBarReachesItsDesignerAndGoesWhenCompleted)
{
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    QStringList heard;
    TWorkspaceDesignerTabs *tabs = window->DesignerTabs();
    tabs->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::DataSource, shellHandle(1), &heard));
    tabs->DockFormAsTab(new RecordingDesigner(TChartsObjectKind::Chart, shellHandle(2), &heard));

    // Builds a response of the given type about the given object. The link's caption is not set
    // here, so the "Learn More" in the expected texts is added by the window.
    const auto response = [](qint32 type, quintptr object) {
        TUIResponseInfo info;
        info.Type = type;
        info.ChartObject = shellHandle(object);
        info.Message = QStringLiteral("gone");
        info.URL = QStringLiteral("https://example.org/help");
        info.Actions = {{QStringLiteral("Retry"), shellHandle(77)}};
        return info;
    };
    // Builds the completion record by byte position: the object's handle at the start and the
    // flags at byte 12. In the rows below flag 1 takes away the overlay, 2 the bar and 3 both.
    const auto completed = [window](quintptr object, qint32 flags) {
        unsigned char record[16] = {};
        void *subject = shellHandle(object);
        std::memcpy(record, &subject, sizeof subject);
        std::memcpy(record + 12, &flags, sizeof flags);
        // Calls the handler directly, without the notification centre, so no posting or waiting is
        // involved in getting the record to the window.
        window->NotificationHandlers()->OnChartsUIResponseCompleted(nullptr, QString(), nullptr, record, nullptr);
        // Several turns, so that an action which is queued and then queues another one is finished
        // before the list is compared.
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    // The rows build on each other and must keep their order: "no overlay to complete" runs before
    // an overlay was shown, and "the overlay completed" needs the one from the row before it. With
    // every flag set for object 2, only the bar is closed, as it has no overlay yet.
    struct Case {
        const char *what;
        std::function<void()> event;
        QStringList expected;
    };
    const Case cases[] = {
        {"a bar about the data source", [&] { window->ShowDesignerResponse(response(9, 1)); },
         {"1 bar gone (https://example.org/help, Learn More) [Retry=77]"}},
        {"a bar about the chart", [&] { window->ShowDesignerResponse(response(9, 2)); },
         {"2 bar gone (https://example.org/help, Learn More) [Retry=77]"}},
        {"a bar about an object without designer", [&] { window->ShowDesignerResponse(response(9, 5)); }, {}},
        {"a warning is no bar", [&] { window->ShowDesignerResponse(response(6, 1)); }, {}},
        {"no overlay to complete", [&] { completed(1, 1); }, {}},
        {"the bar completed", [&] { completed(1, 2); }, {"1 bar closed"}},
        {"every flag", [&] { completed(2, 16777215); }, {"2 bar closed"}},
        {"an error overlay off the active tab", [&] { window->ShowDesignerResponse(response(7, 1)); }, {}},
        {"an information overlay on any tab", [&] { window->ShowDesignerResponse(response(1, 1)); },
         {"1 overlay gone 32516 [Retry]"}},
        {"the overlay completed", [&] { completed(1, 1); }, {"1 overlay closed"}},
        {"an error overlay on the active tab",
         [&] {
             // Tab 2 is the chart, after the workspace's own tab and the data source. An error
             // overlay shows only on the active tab, which is why the same type 7 was ignored for
             // object 1 earlier.
             tabs->SetActiveTab(2);
             window->ShowDesignerResponse(response(7, 2));
         },
         {"2 overlay gone 32513 [Retry]"}},
        {"overlay and bar completed", [&] { completed(2, 3); }, {"2 overlay closed", "2 bar closed"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        c.event();
        // An empty list is a real expectation too: it shows that neither the designer concerned
        // nor the other one was told anything.
        EXPECT_EQ(heard, c.expected);
    }
}

// While a presentation is open its designers are out of sight: a bar about
// the presentation shows in the presentation window, and goes when the core
// library completes it; a bar about anything else leaves the window alone.
TEST_F(WorkspaceShellTest, ABarAboutThePresentationShowsInItsWindowUntilCompleted)
{
    // This window has no designers docked. It acts as the receiver of the responses and passes
    // them on to the presentation.
    TChartsWorkspaceDesignForm *window = startScreenWindow();
    // Held by a QPointer because the presentation is a window of its own that can close itself;
    // the ASSERT below also covers a null result.
    QPointer<TChartsDashboardPresentForm> shown = TChartsDashboardPresentForm::Present(nullptr, {}, nullptr);
    ASSERT_TRUE(shown);
    ASSERT_TRUE(waitUntil([&] { return shown->PresentationReady(); }));
    // Gives the presentation the handle 6. From here on a response about object 6 belongs to it,
    // while one about object 5 does not.
    shown->PresentationPrepared(shellHandle(6));
    QWidget *panel = shown->NotificationBarErrorPanel();

    const auto bar = [](quintptr object) {
        TUIResponseInfo info;
        info.Type = 9;
        info.ChartObject = shellHandle(object);
        info.Message = QStringLiteral("The data could not be read.");
        info.Actions = {{QStringLiteral("Retry"), shellHandle(77)}};
        return info;
    };
    // Same layout as the record in the test above, with flag 2 fixed, since a presentation's bar
    // is all that is completed here.
    const auto completed = [window](quintptr object) {
        unsigned char record[16] = {};
        void *subject = shellHandle(object);
        const qint32 flags = 2;
        std::memcpy(record, &subject, sizeof subject);
        std::memcpy(record + 12, &flags, sizeof flags);
        window->NotificationHandlers()->OnChartsUIResponseCompleted(nullptr, QString(), nullptr, record, nullptr);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    };
    // The foreign object comes first, while the panel is still hidden. After the bar of object 6
    // this check could no longer tell anything.
    window->ShowDesignerResponse(bar(5));
    EXPECT_FALSE(panel->isVisible()) << "another object's bar";
    window->ShowDesignerResponse(bar(6));
    ASSERT_TRUE(panel->isVisible());
    auto *shownBar = panel->findChild<TNotificationBar *>();
    ASSERT_NE(shownBar, nullptr);
    EXPECT_EQ(shownBar->Message(), QStringLiteral("The data could not be read."));
    // The button is searched for by its text, because the bar may hold further buttons and their
    // order is of no interest.
    const QList<QPushButton *> buttons = panel->findChildren<QPushButton *>();
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                            [](QPushButton *b) { return b->text() == QStringLiteral("Retry"); }));
    // A completion for another object must not clear this bar; the one for object 6 that follows
    // must.
    completed(5);
    EXPECT_TRUE(panel->isVisible());
    completed(6);
    EXPECT_FALSE(panel->isVisible());
    // The presentation was not passed to keep, so TearDown does not know it and the test has to
    // release it.
    shown->Free();
}

TEST_F(WorkspaceShellTest, AWindowDestroyedWhileItsWorkspaceOpensIgnoresTheRestOfTheOpen)
{
    for (const bool sample : {false, true}) {
        SCOPED_TRACE(sample ? "sample" : "new");
        // Not passed to keep, because the test deletes it on purpose. The QPointer lets the rest
        // of the round refer to it without a dangling pointer.
        QPointer<TChartsWorkspaceDesignForm> window = OpenWorkspaceStartupScreen(nullptr);
        window->OpenWorkspaceFile(QString(), nullptr, sample);
        // Makes sure the open is still under way. If it had already finished, deleting the window
        // would test nothing.
        ASSERT_TRUE(window->PreparingWorkspace());
        delete window.data();
        // The order matters: first the background threads finish, then the event loop delivers
        // what they left for a window that is gone. Handling events first could miss results that
        // come later.
        threads->WaitThreadsTerminate();
        QApplication::processEvents();
        // The count starts at zero in SetUp and is not reset between rounds, so an error shown in
        // the first round would fail the second one as well.
        EXPECT_EQ(errorCount(), 0u);
    }
    // The program goes on: a next window opens normally.
    TChartsWorkspaceDesignForm *next = newWorkspace();
    // The full title shows that the open ran to its end, since it names the new workspace and no
    // longer says that it is being prepared.
    EXPECT_EQ(next->windowTitle(), QStringLiteral("Untitled - Zelmora BI"));
}

} // namespace

namespace {

// The chat side panel opened from its command shows the pictures of its
// bar, not the letters that stand in for missing ones: the panel finds its
// pictures through the form around it, inside the main window.
TEST_F(WorkspaceShellTest, TheAIAssistantPanelShowsThePicturesOfItsBar)
{
    TChartsWorkspaceDesignForm *window = openNewWorkspace();
    ASSERT_NE(window, nullptr);
    window->show();
    // Started through the command, so the panel is created inside the main window as in the
    // program and not built on its own, where it would have no form around it.
    window->WorkspaceActions()->Action(QStringLiteral("acShowAIAssistant"))->trigger();
    QCoreApplication::processEvents();
    auto *frame = window->findChild<TAIAssistantFrame *>();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(frame->isVisible());
    // A panel in a window of its own would have that one as its top-level window, so the
    // comparison shows that it is docked.
    EXPECT_EQ(frame->window(), window) << "the panel stays docked in the window";
    for (QToolButton *button : {frame->ExpandCollapseButton(), frame->NewChatButton(), frame->ManageChatsButton()}) {
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        // A letter standing in for a missing picture would be the button's text. The text must
        // therefore be empty in addition to the icon being present.
        EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
    }
}

} // namespace
