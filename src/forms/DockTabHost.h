// The tab strip of a dock host and the tear-off window.
//
// The tab row of a dock host is TZelmoraRkSmartTabs. A tear-off window's row
// offers the tab commands, "Add to Favorites" and "Dock Back" (for a form
// that a dock target below takes back) in its context menu, then the list of
// tabs. A tear-off window's title follows its active tab.
//
// TDockTabHostForm: a dock host made of a tab strip over the panel that forms
// dock into; the active tab's form fills the panel. As a tear-off window it
// is itself a dockable form that the window list reaches directly, and it
// closes when its last tab goes.
//
// Main thread only.
#pragma once

#include "DockableBaseForm.h"

#include "ZelmoraRkSmartTabs.h"

#include <QIcon>
#include <QPointer>

#include <functional>

class QMoveEvent;
class QStackedLayout;
class QTimer;

// A window that is no dock host of its own but takes torn-off forms back
// (the workspace window takes its designers back as tabs).
struct TFormDockTarget {
    // Whether the window takes that form.
    std::function<bool(TDockableBaseForm *AForm)> CanTake;
    // Docks the form, which has already left its strip.
    std::function<void(TDockableBaseForm *AForm)> Take;
};
// Registered until the window is destroyed or unregistered.
void RegisterFormDockTarget(QWidget *AWindow, TFormDockTarget ATarget);
void UnregisterFormDockTarget(QWidget *AWindow);
// The target of the window at AGlobalPos that takes the form, or with no
// position the first target that does; nil for none.
const TFormDockTarget *FormDockTargetFor(TDockableBaseForm *AForm, const QPoint *AGlobalPos);

// The object a dockable form designs, for forms that are no design window of
// their own (the workspace window's designers); nil for a form it does not
// know. A form it names is entered into the reopen list as a design window.
using TDesignedObjectSource = std::function<void *(TDockableBaseForm *AForm)>;
void SetDesignedObjectSource(TDesignedObjectSource ASource);

class TDockTabHostForm : public TDockableBaseForm
{
    Q_OBJECT

public:
    // A tear-off window by default; AKind Workspace makes a workspace-like
    // host whose tab 0 holds the object list.
    explicit TDockTabHostForm(QWidget *AOwner = nullptr, TWindowKind AKind = TWindowKind::TearOff);

    TZelmoraRkSmartTabs *DockTabStrip() const override { return FStrip; }
    QWidget *PanelDockHost() const override { return FPanelDockHost; }
    bool DeleteTabAndCheckClose(QWidget *AForm, bool ANotClosing) override;
    void SetSmartTabsVisible(bool AVisible) override;

    // Puts a form into the panel as the active tab.
    void DockForm(TDockableBaseForm *AForm);
    // Shows the active tab's form and names a tear-off window after it, for
    // a form that docked itself into the panel.
    void ShowActiveTab() { ShowTab(FStrip->ActiveTab()); }

    // Closes the tabs ALast down to AFirst but AKeep, stopping at a form
    // that refuses; an emptied window closes.
    void CloseTabsFrom(int AFirst, int ALast, int AKeep);

    // Whether closing this window now ends the application with it as the
    // last window: the user continues where they left off at the next
    // start, this window has its own task-bar button, the main window has
    // been closed already, and only the two of them still have buttons.
    bool IsLastWindowOfShutDown() const;

    // ---- Dragging the tear-off window whole onto another window's row
    // A move of the window while the cursor holds it by its top (its caption
    // or its row) and no button is pressed inside the program (a tab being
    // dragged out moves its window itself): over the row of another tear-off
    // window the window turns translucent and that row shows where its tabs
    // will land; elsewhere it is opaque again. The move ends once the window
    // has rested for a moment, or through EndWindowMove.
    void TrackDragOverTabStrips(const QPoint &ACursor);
    // The end of a move: over a row, every tab of this window docks there in
    // order at the place shown, the window's active tab becomes the row's
    // active one, and the emptied window closes; elsewhere it stays where it
    // was let go, opaque.
    void EndWindowMove(const QPoint &ACursor);
    // False while the window is shown translucent over a row.
    bool IsShownOpaque() const { return FZelmoraFormShow; }
    // The window's top band that holds it while it is dragged: its caption
    // and its row (or where the hidden row would be), in global coordinates.
    QRect DragHandleArea() const;

protected:
    void moveEvent(QMoveEvent *AEvent) override;
    // A tear-off window closes its tabs from the last to the first and stays
    // open with those after one that refuses. Closed as the last window of
    // the shut-down, it hands its designers and data windows to the list of
    // windows to reopen at the next start, and keeps that list only when
    // every tab closed.
    void FormClose(TCloseAction &Action) override;

private:
    // Enters the object of every design and data window into the reopen
    // list; false when the window has no tab.
    bool AddTabsToReopenList();

    void ShowTab(int AIndex);

    // The core object a tab's window shows and that window's form type, as
    // the lists of favourites and of windows to reopen keep them; no object
    // for a design never saved or a window that shows none.
    struct TTabEntry {
        void *Object = nullptr;
        qint32 FormType = 0;
    };
    TTabEntry TabEntry(int AIndex) const;
    // "Add to Favorites": the tab's object joins the end of the favourites.
    void AddTabToFavorites(int AIndex);

    void SetWindowAlpha(int AAlpha);
    void LeaveHoverStrip();

    TZelmoraRkSmartTabs *FStrip = nullptr;
    QWidget *FPanelDockHost = nullptr;
    QStackedLayout *FStack = nullptr;
    // While a move of the window hovers a row: that row.
    QPointer<TZelmoraRkSmartTabs> FHoverStrip;
    QTimer *FMoveEndTimer = nullptr;
    bool FZelmoraFormShow = true;
};
