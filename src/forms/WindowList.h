// TWindowBaseForm: the base of the application's top-level windows (the
// workspace window, the tear-off window, every dockable designer and the
// other windows of the program). It keeps the program's two window lists and
// offers on top of them the Window menu, Ctrl+Tab cycling through the tabs of
// the active dock host (NextWindow, PreviousWindow) and bringing a window to
// the front, also one that is docked as a tab.
//
// A window's kind decides its place in the lists and is fixed at
// construction: a plain window joins WindowCycleList itself; a workspace
// window and a tear-off window join it as well (they are the dock hosts
// Ctrl+Tab moves between); a dockable form does not, since it is reached
// through the tabs of its host. A tear-off window leaves WindowList at once,
// so that the Window menu lists the forms docked in it, not the window.
//
// Windows are named by their widget where the window messages of other
// systems carry a handle; BringWindowToFront accepts only widgets that still
// exist.
//
// Main thread only.
#pragma once

#include "LibkorBaseForm.h"

#include <QList>
#include <QPointer>

#include <functional>

class QAction;
class QMenu;
class TZelmoraRkSmartTabs;
class TWindowBaseForm;

enum class TWindowKind {
    Window,    // a plain top-level window
    Dockable,  // a form that lives as a tab of a dock host
    Workspace, // the workspace window, a dock host whose tab 0 is the object list
    TearOff,   // the tear-off window, a dockable dock host
};

// Every live TWindowBaseForm in creation order (the tear-off windows left it).
QList<TWindowBaseForm *> &WindowList();
// The top-level windows Ctrl+Tab moves among.
QList<TWindowBaseForm *> &WindowCycleList();
// Index in WindowCycleList of the window activated last; 0 at start. Not
// adjusted when windows leave the list; cycling guards against a stale one.
int &WindowCycleIndex();

// The tab strip of a dock host (a tear-off or workspace window); nil for any
// other window.
TZelmoraRkSmartTabs *ObtainDockTabStrip(QWidget *AWindow);

class TWindowBaseForm : public TLibkorBaseForm
{
    Q_OBJECT
    Q_PROPERTY(int IconIndex READ IconIndex WRITE SetIconIndex)

public:
    explicit TWindowBaseForm(QWidget *AOwner = nullptr, TWindowKind AKind = TWindowKind::Window);
    ~TWindowBaseForm() override;

    TWindowKind WindowKind() const { return FWindowKind; }
    bool IsWorkspaceWindow() const { return FWindowKind == TWindowKind::Workspace; }
    bool IsTearOffWindow() const { return FWindowKind == TWindowKind::TearOff; }
    // A dockable form; the tear-off window is one too.
    bool IsDockableForm() const
    {
        return FWindowKind == TWindowKind::Dockable || FWindowKind == TWindowKind::TearOff;
    }

    // The window's picture in the Window menu.
    int IconIndex() const { return FIconIndex; }
    void SetIconIndex(int AValue) { FIconIndex = AValue; }
    QWidget *ToolBar() const { return FToolBar; }
    void SetToolBarWidget(QWidget *AValue) { FToolBar = AValue; }
    QWidget *MainMenuBar() const { return FMainMenuBar; }
    void SetMainMenuBar(QWidget *AValue) { FMainMenuBar = AValue; }

    // What a dock host offers the window list and the docking: its tab
    // strip, the panel forms dock into, whether its start-up panel shows
    // (a workspace window that shows it stays out of the Window menu), and
    // the tear-off window's tab removal. Nothing for other windows.
    virtual TZelmoraRkSmartTabs *DockTabStrip() const { return nullptr; }
    virtual QWidget *PanelDockHost() const { return nullptr; }
    virtual bool StartupPanelVisible() const { return false; }
    // Removes the form's tab and closes the window when no tab is left;
    // answers whether it closed.
    virtual bool DeleteTabAndCheckClose(QWidget *AForm, bool ANotClosing);
    // Shows or hides the host's tab strip.
    virtual void SetSmartTabsVisible(bool AVisible);

    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab of the active
    // dock host, wrapping within that host and its focus-mode windows.
    void NextWindow(QObject *Sender = nullptr);
    void PreviousWindow(QObject *Sender = nullptr);
    // Activates the window, restoring it when minimized; a docked form's tab
    // is made active first and its host comes to the front.
    static void BringWindowToFront(QWidget *WndHandle, bool Reverse, bool SwitchToObjectTab = false);
    // Rebuilds the Window item: one entry per window in caption order, a
    // separator and the next-window entry. Choosing an entry runs
    // acBringToFront with the entry's window in the action's data.
    void DrawWindowMenu(QMenu *ActionClients, QAction *acBringToFront, QAction *acNextWindow);
    // Appends "Dock Back" to a menu of a form that is alone in a tear-off
    // window which a dock target takes back; nothing for any other form.
    void AddDockBackItem(QMenu *AMenu);

protected:
    bool event(QEvent *AEvent) override;

private:
    void ActivateAdjacentWindow(int ADirection);

    int FIconIndex = 0;
    QPointer<QWidget> FToolBar;
    QPointer<QWidget> FMainMenuBar;
    TWindowKind FWindowKind;
};

// The window carried by a Window-menu entry or by acBringToFront's data.
QWidget *WindowOfMenuData(const QVariant &AData);

// A workspace window that is a main window of its own rather than a window
// base form registers here, so that it counts as a workspace window: it is
// listed in the Window menus of the other windows (unless AStartupShown
// answers that it shows its start screen), the forms docked in it are not,
// and bringing one of them to the front shows its tab. The entry goes with
// the window.
void RegisterWorkspaceHost(QWidget *AWindow, std::function<bool()> AStartupShown);
// A window that shows one form of AHost, a workspace window outside the
// cycle, in focus mode: the first in cycle order for ADirection +1, the last
// for -1; nil when there is none. Such a host counts as the cycle's last
// entry, so Ctrl+Tab past its last tab leads to the first of them.
QWidget *FocusModeWindowOf(QWidget *AHost, int ADirection);
