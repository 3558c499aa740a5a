// The tabs of the workspace window: tab 0 holds the object list and is never
// closed; every further tab holds one designer of a workspace object.
//
// Closing a designer is a request to the core library (the close request
// below); the tab goes only when the core library reports the object closed
// or deleted (CloseObjectTab). The tab commands of the popup menu collect
// the objects to close and hand them to the same request.
//
// The status bar of the active tab sits below the tabs: the object list's
// own for tab 0, else the designer's. A designer's bar is lent to that area
// while its tab is active and given back to the designer before the tab goes.
//
// A designer tab dragged out of the strip and let go outside it moves its
// designer into a new tear-off window (only dockable designers can be). The
// tabs keep track of such designers: a request to show one brings its
// tear-off window to the front, a reported close frees it, and a tear-off
// window closed by the user asks the core library to close the object's
// design. A torn-off designer docks back as the last tab, as it is, by the
// "Dock Back" command of its tab in the tear-off window or by dropping that
// tab on this window.
//
// The opened tabs are kept per workspace under a settings key: the active
// tab's index and, per tab n from 1, its caption and designer kind. Only the
// designer that was active is opened again; the tab keys are ordered by
// their number, so that tab 10 follows tab 9 however the store lists them.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QAction;
class QMenu;
class QStackedWidget;
class TCMHolder;
class TZelmoraRkSmartTabs;

// A designer shown in a tab.
class IWorkspaceDesigner {
public:
    virtual ~IWorkspaceDesigner() = default;
    // The designer's window; the tabs own it once docked.
    virtual QWidget *DesignerWidget() = 0;
    virtual TChartsObjectKind DesignerKind() const = 0;
    // The core handle of the edited object.
    virtual void *ObjectHandle() const = 0;
    virtual QString Caption() const = 0;
    // The designer's own status bar, shown below the tabs while it is
    // active; nil for none.
    virtual QWidget *DesignerStatusBar() { return nullptr; }
    // Asked before the user's close of the designer's tab; false keeps the
    // tab. A designer holding an edit it has not saved asks the user first;
    // when the answer applies or discards the edit, the designer runs
    // closeLater itself once that is done.
    virtual bool MayCloseTab(const std::function<void()> &closeLater) { return true; }
    // Actions the designer adds to the window's tool bar.
    virtual QList<QAction *> ObtainToolBarActions() { return {}; }
    // The designer's view items, which the window's View menu shows while
    // its tab is active; submenus are actions with a menu.
    virtual QList<QAction *> ObtainViewActions() { return {}; }
    // Makes a page of the designer's object the shown one (a dashboard's
    // page diagram); others ignore it.
    virtual void SetActivePage(void *page) {}
    // The connection, database or schema of what the user picked in the
    // designer's object tree, for the window's chat side panel; nil for
    // none. The designer calls OnWorkingHolderChanged when it changes.
    virtual TCMHolder *WorkingHolder() const { return nullptr; }
    std::function<void()> OnWorkingHolderChanged;
    // What a data-source designer hears of its connections: one of them
    // starts or ends connecting, or was closed. Other designers ignore it.
    virtual void ServerBeginConnecting(void *serverHandle) {}
    virtual void ServerEndConnecting(void *serverHandle, bool connected) {}
    virtual void CloseConnection(void *serverHandle) {}
    // The error bar of a data-source, chart or dashboard designer: the
    // message with its link and one button per answer (caption, core
    // action); other designers have none.
    virtual void UpdateNotificationBarError(const QString &message, const QString &url, const QString &urlCaption,
                                            const QList<QPair<QString, void *>> *actions)
    {
    }
    virtual void CloseNotificationBarError() {}
    // The overlay dialog of a data-source or chart designer: a message over
    // the designer with one button; iconID 32513 (the error icon) gives the
    // error look. Other designers have none.
    virtual void ShowOverlayDialog(const QString &title, const QString &msg, int iconID,
                                   const QString &AButtonCaption, std::function<void()> AButtonOnClick)
    {
    }
    virtual void CloseOverlayDialog() {}
    virtual bool IsShowingOverlayDialog() const { return false; }
    // The control that had the focus when the user left the tab.
    QPointer<QWidget> FLastActiveControl;
};

// "datasource", "chart" or "dashboard"; empty for any other kind.
QString DesignerKindName(TChartsObjectKind kind);
TChartsObjectKind DesignerKindFromName(const QString &name);

// The record of the opened tabs that a workspace's restore acts on.
struct TOpenedTabsRecord {
    int ActiveTabIndex = 0;
    // The tabs from 1, in tab order.
    QList<QPair<QString, QString>> Tabs; // caption, kind name
};

void WriteOpenedTabsRecord(const QString &workspaceKey, const TOpenedTabsRecord &record);
// False when nothing was kept. The tabs come ordered by their number.
bool ReadOpenedTabsRecord(const QString &workspaceKey, TOpenedTabsRecord &record);
// The key of a workspace's own settings, from the hashed path that the core
// library computes.
QString WorkspaceRegistryKey(const QString &hashedPath);

// Which tab popup commands apply to the right-clicked tab t (-1 for none).
struct TTabMenuState {
    bool CloseTab = false;
    bool CloseOtherTabs = false;
    bool CloseRightTabs = false;
    bool CloseAllTabs = false;
    bool ObjectItems = false; // delete, duplicate, rename and their separator
};
TTabMenuState TabMenuStateFor(int t, int tabCount);

class TWorkspaceDesignerTabs : public QWidget {
    Q_OBJECT
public:
    // objectList becomes tab 0.
    explicit TWorkspaceDesignerTabs(QWidget *objectList, QWidget *parent = nullptr);
    ~TWorkspaceDesignerTabs() override;

    // Asks the core library to close the design of an object.
    using TCloseRequest = std::function<void(const QList<void *> &handles)>;
    void SetCloseRequest(TCloseRequest request) { FCloseRequest = std::move(request); }

    int TabCount() const;
    int ActiveTab() const;
    void SetActiveTab(int index);
    QString TabCaption(int index) const;
    void SetTabCaption(int index, const QString &caption);
    // nil for tab 0 and indexes out of range.
    IWorkspaceDesigner *TabDesigner(int index) const;
    void *TabObjectHandle(int index) const;
    TZelmoraRkSmartTabs *TabBar() const { return FTabBar; }

    // Shows the designer as the last tab and activates it; nothing for nil.
    void DockFormAsTab(IWorkspaceDesigner *designer);
    // The first designer tab of that object, -1 for none or nil.
    int IndexOfObjectTab(void *handle) const;
    // The core library closed or deleted the object: its tab goes, tab 0
    // never does.
    void CloseObjectTab(void *handle);
    // Removes every designer tab, the last first.
    void CloseAllDesignerTabs();

    // Close requests.
    void CloseForm(int index);
    void CloseOtherTabs(int popupTab);
    void CloseRightTabs(int popupTab);
    void CloseAllTabs();
    // Before the whole workspace closes: true when no designer, docked or
    // torn off, holds an edit it has not saved. Otherwise the first such
    // designer asks the user; false then, and closeLater runs once an Apply
    // or Discard answer has closed that edit.
    bool MayAllDesignersClose(const std::function<void()> &closeLater);

    // The tab the tab popup menu was opened on; -1 for none.
    int PopUpTab() const { return FPopUpTab; }
    void SetPopUpTab(int index) { FPopUpTab = index; }
    // The window's items of the tab popup menu; setting includeTabItems
    // appends the list of tabs. Without items the menu lists the tabs only.
    using TCustomPopupMenuItems = std::function<void(QMenu *menu, bool &includeTabItems)>;
    void SetCustomPopupMenuItems(TCustomPopupMenuItems items) { FCustomPopupMenuItems = std::move(items); }
    // What a right-click at pos (strip coordinates) shows: PopUpTab becomes
    // the tab there (-1 for none), then the window's items and, when asked
    // for, a separator and one entry per tab that activates it (the active
    // one checked).
    void BuildTabPopupMenu(QMenu *menu, const QPoint &pos);

    // The area below the tabs that shows the active tab's status bar.
    QWidget *StatusBarHost() const { return FStatusHost; }
    // The object list's status bar, shown for tab 0.
    void SetObjectListStatusBar(QWidget *statusBar);
    // Puts the active tab's status bar in place; called on every tab change.
    void UpdateStatusBar();
    // The status bar shown now; nil for none.
    QWidget *ShownStatusBar() const { return FShownBar.Bar; }

    // Moves the designer of tab index (from 1) into a new tear-off window
    // whose top-left corner is globalPos; false, and nothing moved, for the
    // object list, an index out of range or a designer that cannot float.
    bool TearOffTab(int index, const QPoint &globalPos);
    // The designer of that object living in a tear-off window; nil for none.
    IWorkspaceDesigner *TornOffDesigner(void *handle) const;
    int TornOffCount() const;
    // The designer living in that tear-off window; nil when it holds none.
    IWorkspaceDesigner *TornOffDesignerOfWindow(const QWidget *window) const;
    // Brings the tear-off window holding the object's designer to the front
    // with that designer's tab active; false when no tear-off holds one.
    bool BringTornOffDesignerToFront(void *handle);
    // Closes the tear-off windows that hold designers of these tabs, each as
    // the user would; false when one of them stayed open.
    bool CloseTornOffWindows();
    // Takes the torn-off designer whose window is form back as the last,
    // active tab; false for a form that is no torn-off designer of these tabs.
    bool DockBack(QWidget *form);

    TOpenedTabsRecord OpenedTabs() const;
    // Writes the record under the workspace's key; tabs beyond the object
    // list only.
    void SaveOpenedTabs(const QString &workspaceKey) const;

signals:
    // The active tab changed (after the focus bookkeeping).
    void ActiveTabChanged(int index);
    void TabsChanged();

private:
    // A designer of the tabs that has no tab for the moment (shown on its
    // own in focus mode); nil for none.
    IWorkspaceDesigner *designerWithoutTab(void *handle) const;
    void tabChanged(int index);
    QWidget *statusBarOfTab(int index) const;
    void returnStatusBar();
    // Gives the designer's status bar back when it is lent out.
    void reclaimStatusBar(IWorkspaceDesigner *designer);
    // Frees a designer held by a tear-off window.
    void freeTornOff(int at);
    // The entry of a torn-off designer's window; -1 for none.
    int tornOffIndexOf(const QWidget *form) const;

    // A status bar lent to the area below the tabs, and where it came from.
    struct TLentBar {
        QPointer<QWidget> Bar;
        QPointer<QWidget> Owner;
        int LayoutIndex = -1;
    };
    struct TTornOff {
        IWorkspaceDesigner *Designer = nullptr;
        QPointer<QWidget> Widget;
        void *Handle = nullptr;
    };
    QWidget *FStatusHost = nullptr;
    QPointer<QWidget> FObjectListStatusBar;
    TLentBar FShownBar;
    QList<TTornOff> FTornOff;
    TCustomPopupMenuItems FCustomPopupMenuItems;

    TZelmoraRkSmartTabs *FTabBar = nullptr;
    QStackedWidget *FDockHost = nullptr;
    QWidget *FObjectList = nullptr;
    // The designers of the tabs, each found by its widget as tab object.
    QList<IWorkspaceDesigner *> FDesigners;
    IWorkspaceDesigner *FPreviousDesigner = nullptr;
    int FPopUpTab = -1;
    TCloseRequest FCloseRequest;
    // The handles of these tabs whose designers agree to close now.
    QList<void *> HandlesThatMayClose(const QList<int> &indexes);
};
