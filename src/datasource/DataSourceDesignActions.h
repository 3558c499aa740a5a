// The commands of the data-source designer: the actions of its two action
// sets (the design commands with the main menu, and the source-tree
// commands), the menu items that carry texts of their own, and the main menu
// bar, shown only in focus mode.
//
// Each action is named as its command ("acSave"); whoever implements a
// command connects its handler to the action's triggered signal. A menu item
// ("miConcatField") runs the action it stands for and follows its enabled
// and visible state, but keeps its own caption.
//
// Main thread only.
#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class TDataSourceDesignActions : public QObject {
    Q_OBJECT
public:
    // Makes every action, menu item and the main menu bar (hidden) as
    // children of window; the texts are set by SetLocalization.
    explicit TDataSourceDesignActions(QWidget *window);

    // The action or menu item of that name; nil for an unknown name.
    QAction *Action(const QString &name) const;
    QAction *Action(const char *name) const { return Action(QString::fromLatin1(name)); }
    // The names of each set, in declaration order.
    // Keeps follower's enabled, visible and check state those of leader,
    // now and whenever leader's change.
    static void FollowState(QAction *follower, QAction *leader);
    static QStringList DesignActionNames();
    static QStringList SourceTreeActionNames();
    static QStringList MenuItemNames();

    QMenuBar *MainMenuBar() const { return FMainMenuBar; }
    QMenu *FileMenu() const { return FFileMenu; }
    QMenu *EditMenu() const { return FEditMenu; }
    QMenu *ViewMenu() const { return FViewMenu; }
    QMenu *WindowMenu() const { return FWindowMenu; }
    QMenu *HelpMenu() const { return FHelpMenu; }
    // The separator in the View menu before acFocusMode.
    QAction *FocusModeSeparator() const { return FFocusModeSeparator; }
    // The "Item Order" submenu with the three column-sort actions.
    QMenu *ItemOrderMenu() const { return FItemOrderMenu; }

    // Sets every caption, hint and menu title.
    void SetLocalization();

private:
    QAction *add(const QString &name);
    QAction *addMenuItem(const QString &name, const QString &actionName);
    void buildMainMenu(QWidget *window);

    QHash<QString, QAction *> FActions;
    QMenuBar *FMainMenuBar = nullptr;
    QMenu *FFileMenu = nullptr;
    QMenu *FEditMenu = nullptr;
    QMenu *FViewMenu = nullptr;
    QMenu *FWindowMenu = nullptr;
    QMenu *FHelpMenu = nullptr;
    QMenu *FItemOrderMenu = nullptr;
    QAction *FFocusModeSeparator = nullptr;
};
