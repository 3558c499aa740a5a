// TZelmoraRkSmartTabs: the tab row of the program's dock hosts (the
// workspace window and every tear-off window). Each tab carries the form it
// stands for.
//
// A tab dragged out of the row floats its form into a new tear-off window
// at the cursor, and that window follows the mouse for the rest of the
// press; let go over the row of another tear-off window, the form docks
// there. While the window moves over such a row, that row shows a preview
// tab for the form; leaving the row removes it again and gives the row back
// its former active tab. The moving window is found under the cursor by a
// plain rectangle test over the registered rows, and moved by setting its
// position: both work on an X11 display with or without a window manager.
//
// A middle click closes the tab under the cursor through OnCloseTab unless
// it is pinned; the context menu holds the host's items and, when the host
// asks for it, the list of tabs.
//
// Docking stays direct calls on the form (WMFloatForm, WMDockForm).
//
// Main thread only.
#pragma once

#include "RkSmartTabs.h"

#include <QPointer>

#include <functional>

class QMenu;
class QWidget;
class TWindowBaseForm;

class TZelmoraRkSmartTabs : public TrkSmartTabs
{
    Q_OBJECT

public:
    explicit TZelmoraRkSmartTabs(QWidget *AParent = nullptr);
    ~TZelmoraRkSmartTabs() override;

    // The control a form dropped on this row docks into; set by the host.
    QWidget *DockSiteControl() const { return FDockSiteControl; }
    void SetDockSiteControl(QWidget *AValue) { FDockSiteControl = AValue; }
    // Optional panel under the row that takes the active tab's colour.
    QWidget *TabsColorBottomPanel() const { return FTabsColorBottomPanel; }
    void SetTabsColorBottomPanel(QWidget *AValue);
    // The form being dragged over this row; nil for none.
    QWidget *DraggingZelmoraForm() const { return FDraggingZelmoraForm; }
    bool DraggingForm() const { return FDraggingForm; }
    // Read and cleared by the hosts' close-tab command: true acts on the
    // active tab, false on the tab the context menu was opened on.
    bool CloseTabByShortcut() const { return FCloseTabByShortcut; }
    void SetCloseTabByShortcut(bool AValue) { FCloseTabByShortcut = AValue; }
    // When the active tab is deleted while set, tab 0 becomes active first.
    bool SwitchBackToObjectsTab() const { return FSwitchBackToObjectsTab; }
    void SetSwitchBackToObjectsTab(bool AValue) { FSwitchBackToObjectsTab = AValue; }
    bool AllowTabUndock() const { return FCanUndock; }
    void SetAllowTabUndock(bool AValue) { FCanUndock = AValue; }
    bool CanMouseMiddleClick() const { return FCanMouseMiddleClick; }
    void SetCanMouseMiddleClick(bool AValue) { FCanMouseMiddleClick = AValue; }

    // Fills the host's items; setting AIncludeTabsItems appends the tabs.
    using TOnCustomPopupMenuItems = std::function<void(QMenu *ACustomPopupMenu, bool &AIncludeTabsItems)>;
    void SetOnCustomPopupMenuItems(TOnCustomPopupMenuItems AHandler) { FOnCustomPopupMenuItems = std::move(AHandler); }
    // Asked before a middle click closes a tab; AClose true deletes the tab.
    using TOnCloseTab = std::function<void(TZelmoraRkSmartTabs *ASender, int AIndex, bool &AClose)>;
    void SetOnCloseTab(TOnCloseTab AHandler) { FOnCloseTab = std::move(AHandler); }
    // Takes over a tab dragged out of the row (the workspace keeps its own
    // books of torn-off designers); true when it did.
    using TOnTabDraggedOut = std::function<bool(int AIndex, const QPoint &AGlobalPos)>;
    void SetOnTabDraggedOut(TOnTabDraggedOut AHandler) { FOnTabDraggedOut = std::move(AHandler); }

    // The tab the last context menu was opened on; -1 for none.
    int PopupTab() const { return FPopupTab; }
    // The context menu's content for a right-click at APos.
    void BuildPopupMenu(QMenu *AMenu, const QPoint &APos);

    // Deletes the tab; with SwitchBackToObjectsTab set and the active tab
    // going, tab 0 becomes active first.
    void DeleteTab(int AIndex) override;
    // Gives the colour panel the active tab's colour.
    void ShowActiveTab();

    // The dock host whose row this is.
    QWidget *Host() const;

    // Moves the form of tab AIndex out of this row: into the row of the
    // tear-off window under AGlobalPos when there is one, otherwise into a
    // new tear-off window whose corner is AGlobalPos. A row with one tab
    // keeps it.
    void DragTabOut(int AIndex, const QPoint &AGlobalPos);
    // Gives the form of tab AIndex to the window that takes it back; false,
    // and nothing moved, when none does.
    bool DockTabBack(int AIndex);

    // A tear-off window carrying AForm moves over this row: a preview tab
    // is inserted at the cursor, or moved there.
    void DragFormOver(QWidget *AForm, TColor AColor, const QPoint &AGlobalPos);
    // The window left the row (or the move was cancelled): the preview tab
    // goes and the former active tab comes back.
    void DragFormLeave();
    // The window was let go over the row: the form docks into it.
    void DragFormDrop();

    // The registered rows of tear-off windows that take dropped forms.
    static QList<TZelmoraRkSmartTabs *> DropTargetStrips();
    static void RegisterDropTarget(TZelmoraRkSmartTabs *AStrip);
    // The registered row under the cursor, leaving out the one in AMoving.
    static TZelmoraRkSmartTabs *DropTargetAt(const QPoint &AGlobalPos, const QWidget *AMoving);

protected:
    void mousePressEvent(QMouseEvent *AEvent) override;
    void mouseMoveEvent(QMouseEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;
    void contextMenuEvent(QContextMenuEvent *AEvent) override;

private:
    // Hands the form of tab AIndex to target; an emptied tear-off window
    // closes.
    void handOver(int AIndex, const struct TFormDockTarget &ATarget);
    // Moves the window that follows the mouse after a drag-out.
    void followDrag(const QPoint &AGlobalPos);
    void endFollow(const QPoint &AGlobalPos);

    QPointer<QWidget> FDockSiteControl;
    QPointer<QWidget> FTabsColorBottomPanel;
    QPointer<QWidget> FDraggingZelmoraForm;
    int FOriginalActiveTab = 0;
    QPoint FOffsetBetweenMouseTab;
    QPoint FPressPos;
    bool FDragFromOwnTabs = false;
    bool FDraggingForm = false;
    bool FCloseTabByShortcut = false;
    bool FSwitchBackToObjectsTab = false;
    bool FCanUndock = true;
    bool FCanMouseMiddleClick = true;
    int FPopupTab = -1;
    TOnCustomPopupMenuItems FOnCustomPopupMenuItems;
    TOnCloseTab FOnCloseTab;
    TOnTabDraggedOut FOnTabDraggedOut;
    // After a drag-out: the form's new window and the row it hovers over.
    QPointer<QWidget> FFollowForm;
    QPoint FFollowOffset;
    QPointer<TZelmoraRkSmartTabs> FHoverStrip;
};
