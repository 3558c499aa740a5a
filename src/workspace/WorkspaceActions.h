// The commands of the workspace window: one action each, with its caption,
// category and shortcut, the menus rebuilt each time the menu bar is
// entered, the tool bar rebuilt for each tab, and the keyboard preview.
//
// The actions carry no behaviour of their own here: the window connects
// their triggered signals to its handlers.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>
#include <QString>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QToolBar;
class QWidget;

class TWorkspaceActions : public QObject {
    Q_OBJECT
public:
    explicit TWorkspaceActions(QWidget *window);

    // The action of that name ("acSave"), nil for an unknown name.
    QAction *Action(const QString &name) const;
    QStringList ActionNames() const { return FOrder; }
    QString Category(const QString &name) const { return FCategories.value(name); }

    // The menu bar's menus as loaded; the View and Window menus are filled
    // by the window.
    void BuildMenuBar(QMenuBar *menuBar);
    QMenu *FileMenu() const { return FFileMenu; }
    QMenu *RecentMenu() const { return FRecentMenu; }
    QMenu *ViewMenu() const { return FViewMenu; }
    QMenu *WindowMenu() const { return FWindowMenu; }

    // The state of the window the menu rebuild reads.
    struct TMenuState {
        bool WorkspaceOpen = false;
        bool SignedInCloud = false;
        bool HasCopiedObjects = false;
        // The open workspace's default save location exists; the document
        // exists and is a local file.
        bool HasSaveLocation = false;
        bool HasDocument = false;
        bool ExternalDocument = false;
        bool HasSelectedObjects = false;
        // A chart selected and data sources to give it.
        bool CanSetDataSource = false;
        // The tabs: their count, the active one and the one right-clicked
        // last (-1 for none).
        int TabCount = 1;
        int ActiveTab = 0;
        int PopUpTab = -1;
        // Captions of the recent workspaces, in list order, and their core
        // handles (the entries' tags).
        QStringList Recents;
        QList<void *> RecentHandles;
    };
    // What an entry of the recent submenu runs, with the entry's handle.
    std::function<void(void *handle)> OpenRecent;
    // What entering the menu bar does: visibility, enabling, the recent
    // submenu. A command is enabled only where it has something to act on:
    // on the start screen nothing is open to undo, copy, cycle or hide.
    void RebuildMenus(const TMenuState &state);
    // What the window's menu state is now; the tab commands return to it
    // when the tab popup menu has closed.
    std::function<TMenuState()> MenuState;

    // What the View menu is rebuilt from.
    struct TViewMenuState {
        bool StartScreenShown = false;
        // The object-list tab with a workspace open.
        bool ListViewShown = false;
        bool GridViewShown = false;
        const TChartsLvMainColumnItems *Columns = nullptr;
        TChartsListViewColumnTypeSet FilterTypes = 0;
        TChartsListViewColumn SortColumn = lcNone;
        TSortOrder SortOrder = sortOrderNone;
        // The start screen's current list: its columns (caption, tag),
        // whether it sorts, the sorted column's tag (-1 for none) and order.
        QList<QPair<QString, int>> StartScreenColumns;
        bool StartScreenSorts = false;
        int StartScreenSortTag = -1;
        TSortOrder StartScreenSortOrder = sortOrderNone;
        // A designer tab active: its kind and its own view items.
        bool DesignerTab = false;
        TChartsObjectKind DesignerKind = TChartsObjectKind::Unknown;
        QList<QAction *> DesignerViewActions;
    };
    // Clears and refills the View menu; print and export show only for a
    // chart or dashboard designer. A Sort entry runs acViewSort with its
    // column in the action's data.
    void RebuildViewMenu(const TViewMenuState &state);

    // One window of the Window menu.
    struct TWindowMenuEntry {
        QString Caption;
        QWidget *Window = nullptr;
    };
    // Clears and refills the Window menu: the start-screen entry and a
    // separator unless the start screen shows, one entry per window by
    // caption (this window's checked), a separator and the next-window
    // entry. An entry runs acBringToFront with its window in the data.
    void RebuildWindowMenu(QList<TWindowMenuEntry> windows, bool startScreenShown);

    // The tool bar for the active tab: the window's commands, then a
    // separator and the designer's own actions when it has any.
    void UpdateActionToolBar(QToolBar *toolBar, const QList<QAction *> &designerActions);

    // The window's items of the tab popup menu for right-clicked tab t (-1
    // for none) of tabCount tabs: the four hide commands enabled by their
    // rules, a separator, then delete, duplicate and rename, shown only for
    // a designer tab. The states hold while the menu shows only: the hide
    // commands also run from the keyboard, whatever tab was right-clicked
    // last.
    void FillTabPopupMenu(QMenu *menu, int t, int tabCount);

    // The keyboard preview: true when a command ran. Nothing while the start
    // screen shows. Each command runs only while its action is enabled.
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers, bool startScreenShown);

private:
    QAction *add(const char *name, const QString &caption, const QString &category,
                 const QString &shortcut = QString());
    // A separator, then Ascending and Descending, which act only while a
    // column is sorted; order is checked.
    void addSortOrderEntries(QMenu *sort, bool sorting, TSortOrder order);
    // The tab commands by the tabs of the state: the hide commands of the
    // popup act on the tab right-clicked last, the keys' ones on the active
    // tab or all tabs.
    void updateTabCommands(const TMenuState &state);

    QWidget *FWindow;
    QHash<QString, QAction *> FActions;
    QHash<QString, QString> FCategories;
    QStringList FOrder;
    QMenu *FFileMenu = nullptr;
    QMenu *FRecentMenu = nullptr;
    QMenu *FViewMenu = nullptr;
    QMenu *FWindowMenu = nullptr;
    QMenu *FExportMenu = nullptr;
    QAction *FPrintSeparator = nullptr;
    // Disabled, in their place while Print and Export To are hidden: it says
    // where they are.
    QAction *FPrintWhere = nullptr;
};
