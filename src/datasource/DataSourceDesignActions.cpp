/*
 * Creates the designer's actions from name tables, keeps them in a map under those names, and
 * builds the menus, shortcuts and captions on top of them. The constructor's order matters: the
 * plain actions come first, then the menu items that mirror some of them, then check states and
 * shortcuts, then the menus, and last the captions, which need the menus. Other code reaches an
 * action by its name, so a name is a contract between these tables and their users, and a misspelt
 * one shows up only at run time as a null pointer. FollowState ties one action's state to
 * another's in one direction.
 */
#include "DataSourceDesignActions.h"

#include "ImageCollections.h"
#include "Localization.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

using namespace Localization;

namespace {

// Names must be unique across all tables here, because a second insert under the same name
// replaces the first action in the map. A name ending in "2" is a separate action with its own
// handlers and state, not an alias. The constructor uses several of these without a null check, so
// dropping acSave, for example, would crash it.
const char *const DesignActions[] = {
    "acRename", "acRemoveNode", "acRemoveJoin", "acRemoveAll", "acEditNode", "acRevealInNavigationPane",
    "acBringToFront", "acToggleFilter", "acToggleSort", "acToggleProjection", "acRefreshData",
    "acAddCustomConcatField2", "acAddCustomConcatField", "acEditCustomConcatField", "acRemoveCustomConcatField",
    "acAddCustomMappedField", "acEditCustomMappedField", "acRemoveCustomMappedField", "acAddCustomChangeTypeField",
    "acEditCustomChangeTypeField", "acRemoveCustomChangeTypeField", "acAddCustomSortedField",
    "acEditCustomSortedField", "acRemoveCustomSortedField", "acEditCustomConcatField2",
    "acRemoveCustomConcatField2", "acAddCustomMappedField2", "acEditCustomMappedField2",
    "acRemoveCustomMappedField2", "acAddCustomChangeTypeField2", "acEditCustomChangeTypeField2",
    "acRemoveCustomChangeTypeField2", "acAddCustomSortedField2", "acEditCustomSortedField2",
    "acRemoveCustomSortedField2", "acAddCustomCalculatedField2", "acEditCustomCalculatedField2",
    "acRemoveCustomCalculatedField2", "acAddCustomCalculatedField", "acEditCustomCalculatedField",
    "acRemoveCustomCalculatedField", "acChangeConnectionPassword", "acHide", "acToggleColumns", "acSelectAll2",
    "acUnselectAll2", "acColumnsSortByDefault2", "acColumnsSortByAsc2", "acColumnsSortByDesc2", "acSelectItems",
    "acUnselectItems", "acHideColumn", "acSave", "acSaveAs", "acNextWindow", "acHelp", "acUndo", "acRedo",
    "acSaveToZelmora", "acFocusMode", "acSaveToFile", "acShowRightPanel", "acDataProfilingSpotlightThis",
    "acDataProfilingSpotlightAdd", "acDataProfilingSpotlightInvert", "acDataProfilingSpotlightRemove",
    "acDataProfilingSpotlightRemoveAll", "acDataProfilingSpotlightGoNext", "acDataProfilingSpotlightGoPrevious",
};

// Created just like the actions above; the separate table lets SourceTreeActionNames list them on
// their own. Some of the menu items below run actions from this table.
const char *const SourceTreeActions[] = {
    "acAddConnection", "acEditConnection", "acRemoveConnection", "acNewQuery", "acAddToDataSourceDiagram",
    "acPreviewData", "acRefreshTree", "acChangeLinkedFilePath", "acConvertToWorkspaceConnection",
    "acDuplicateConnection", "acRecreateConnectionInProject", "acRecreateConnectionInWorkspace",
    "acOpenContainingFolder", "acNewAggregationPipeline", "acSelectAnotherConnection",
};

// Menu items with their own caption, and the action each one runs.
const struct {
    // Object name and map key of the mirroring action, which SetLocalization also uses to find it.
    const char *item;
    // Must be a name from the two tables above: addMenuItem reads the state of this action without
    // checking for null.
    const char *action;
} MenuItems[] = {
    {"miDuplicateConnection", "acDuplicateConnection"},
    {"miConvertToWorkspaceConnection", "acConvertToWorkspaceConnection"},
    {"miRecreateConnectionInProject", "acRecreateConnectionInProject"},
    {"miRecreateConnectionInWorkspace", "acRecreateConnectionInWorkspace"},
    {"miCalculatedField", "acAddCustomCalculatedField"},
    {"miChangeTypeField", "acAddCustomChangeTypeField"},
    {"miConcatField", "acAddCustomConcatField"},
    {"miMappedField", "acAddCustomMappedField"},
    {"miSortedField", "acAddCustomSortedField"},
    {"miToggleColumns", "acToggleColumns"},
};

// The shortcuts that act while the focus is anywhere in the designer.
const struct {
    // Must name an existing action, as the constructor dereferences the result of the lookup.
    const char *action;
    const char *keys;
} WindowShortcuts[] = {
    {"acSave", "Ctrl+S"}, {"acSaveAs", "Ctrl+Shift+S"}, {"acUndo", "Ctrl+Z"},
    {"acRedo", "Ctrl+Y"}, {"acFocusMode", "F11"},
};

} // namespace

// The object is a child of the window and goes with it, while the actions are children of this
// object. The window must not be null, since shortcuts are added to it directly.
TDataSourceDesignActions::TDataSourceDesignActions(QWidget *window) : QObject(window)
{
    for (const char *name : DesignActions)
        add(QString::fromLatin1(name));
    for (const char *name : SourceTreeActions)
        add(QString::fromLatin1(name));
    // Has to follow both loops above, because each item looks up the action it runs as it is
    // created.
    for (const auto &item : MenuItems)
        addMenuItem(QString::fromLatin1(item.item), QString::fromLatin1(item.action));

    // miToggleColumns is already linked at this point, so making acToggleColumns checkable and
    // checking it reaches the item through the changed signal.
    for (const char *name : {"acToggleFilter", "acToggleSort", "acToggleProjection", "acToggleColumns",
                             "acShowRightPanel", "acFocusMode"})
        Action(name)->setCheckable(true);
    // These two start switched on. No handler from outside can be connected yet, so nobody is
    // told; the panes themselves have to start out visible to agree with the check marks.
    Action("acToggleColumns")->setChecked(true);
    Action("acShowRightPanel")->setChecked(true);
    // File > Save shows the picture of the workspace window's Save.
    Action("acSave")->setIcon(CollectionIcon(ImageCollection16x16(), 704)); // TB_Save
    // An action group is exclusive by default, so checking one order unchecks the other two. None
    // is checked here; the initial choice is left to the code that uses them.
    auto *sortGroup = new QActionGroup(this);
    for (const char *name : {"acColumnsSortByDefault2", "acColumnsSortByAsc2", "acColumnsSortByDesc2"}) {
        Action(name)->setCheckable(true);
        sortGroup->addAction(Action(name));
    }

    for (const auto &shortcut : WindowShortcuts) {
        QAction *action = Action(shortcut.action);
        action->setShortcut(QKeySequence(QString::fromLatin1(shortcut.keys)));
        // This context limits the keys to times when the focus is on the window or one of its
        // children. It is judged from the widgets an action was added to, which is why the action
        // is also added to the window.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window->addAction(action);
    }
    // Shown in the menu only: the designer's key handling runs it, and only
    // while the header strip offers a refresh or an apply.
    Action("acRefreshData")->setShortcut(QKeySequence(QStringLiteral("Ctrl+R")));
    // With this context the key acts only while a widget holding the action has the focus. The
    // action is put in the View menu but, unlike those above, not added to the window, so Qt does
    // not take Ctrl+R away from the designer's key handling.
    Action("acRefreshData")->setShortcutContext(Qt::WidgetShortcut);

    // The submenu's own action is entered in the map by hand, so that Action("miSort2") works as
    // for the other menu items. It belongs to the menu, not to this object.
    FItemOrderMenu = new QMenu(window);
    FItemOrderMenu->menuAction()->setObjectName(QStringLiteral("miSort2"));
    FActions.insert(QStringLiteral("miSort2"), FItemOrderMenu->menuAction());
    for (const char *name : {"acColumnsSortByDefault2", "acColumnsSortByAsc2", "acColumnsSortByDesc2"})
        FItemOrderMenu->addAction(Action(name));

    // The menus must exist before SetLocalization, which sets their titles without null checks.
    buildMainMenu(window);
    SetLocalization();
}

// The object name and the map key are the same string, so an action can be identified from either
// side.
QAction *TDataSourceDesignActions::add(const QString &name)
{
    auto *action = new QAction(this);
    action->setObjectName(name);
    FActions.insert(name, action);
    return action;
}

// Creates an action that looks and behaves like another but has its own caption. Clicking
// miConcatField, for instance, triggers acAddCustomConcatField, and whatever is connected there
// runs; the item needs no handler of its own.
QAction *TDataSourceDesignActions::addMenuItem(const QString &name, const QString &actionName)
{
    QAction *target = Action(actionName);
    QAction *item = add(name);
    FollowState(item, target);
    // A checkable item flips itself before this runs, and then the target flips too. With both
    // checked, a click unchecks the item, the trigger unchecks the target, and FollowState copies
    // the same value back, so the two stay in step.
    connect(item, &QAction::triggered, target, [target] { target->trigger(); });
    return item;
}

// Makes the follower copy the leader's enabled, visible, checkable and checked state, now and
// after each change. Text and icon are left alone. Nothing flows back: a state set directly on the
// follower lasts only until the leader next changes. Both pointers must be valid; the follower is
// the context object, so the link ends when either action is destroyed.
void TDataSourceDesignActions::FollowState(QAction *follower, QAction *leader)
{
    const auto follow = [follower, leader] {
        follower->setEnabled(leader->isEnabled());
        follower->setVisible(leader->isVisible());
        // Checkable is copied before checked because Qt gives a check state only to checkable
        // actions.
        follower->setCheckable(leader->isCheckable());
        // setChecked emits toggled but not triggered, so copying a state never runs a command or
        // starts a loop through addMenuItem's connection.
        follower->setChecked(leader->isChecked());
    };
    // The signal reports later changes only, so the present state is copied once by hand.
    follow();
    connect(leader, &QAction::changed, follower, follow);
}

// Fills the menus with the same action objects used elsewhere, so a check mark or a disabled state
// shows in them without further code.
void TDataSourceDesignActions::buildMainMenu(QWidget *window)
{
    FMainMenuBar = new QMenuBar(window);
    FMainMenuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    // Keeps the menus inside the window on platforms that would otherwise move them to a
    // system-wide menu bar.
    FMainMenuBar->setNativeMenuBar(false);
    FMainMenuBar->hide();

    // The menus are created without titles; SetLocalization supplies them and can change them
    // later without rebuilding anything.
    FFileMenu = FMainMenuBar->addMenu(QString());
    for (const char *name : {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora"})
        FFileMenu->addAction(Action(name));
    FFileMenu->addSeparator();
    FFileMenu->addAction(Action("acHide"));

    FEditMenu = FMainMenuBar->addMenu(QString());
    FEditMenu->addAction(Action("acUndo"));
    FEditMenu->addAction(Action("acRedo"));

    FViewMenu = FMainMenuBar->addMenu(QString());
    FViewMenu->addAction(Action("acShowRightPanel"));
    FViewMenu->addSeparator();
    for (const char *name : {"acToggleFilter", "acToggleSort", "acToggleProjection"})
        FViewMenu->addAction(Action(name));
    FViewMenu->addSeparator();
    FViewMenu->addAction(Action("acRefreshData"));
    // This separator is kept in a member, unlike the others, so that it can still be reached after
    // the menu is built.
    FFocusModeSeparator = FViewMenu->addSeparator();
    FViewMenu->addAction(Action("acFocusMode"));

    FWindowMenu = FMainMenuBar->addMenu(QString());
    FWindowMenu->addAction(Action("acNextWindow"));
    FWindowMenu->addAction(Action("acBringToFront"));

    FHelpMenu = FMainMenuBar->addMenu(QString());
    FHelpMenu->addAction(Action("acHelp"));
}

// Returns null for an unknown name. Callers that put names together at run time should check for
// it, as ConnectCustomFieldCommands does; the constructor relies on the tables instead. The action
// stays owned by its parent.
QAction *TDataSourceDesignActions::Action(const QString &name) const { return FActions.value(name); }

// Lists the first table only, in table order; source-tree actions and menu items have their own
// lists.
QStringList TDataSourceDesignActions::DesignActionNames()
{
    QStringList names;
    for (const char *name : DesignActions)
        names << QString::fromLatin1(name);
    return names;
}

QStringList TDataSourceDesignActions::SourceTreeActionNames()
{
    QStringList names;
    for (const char *name : SourceTreeActions)
        names << QString::fromLatin1(name);
    return names;
}

// miSort2 is appended by hand because it comes from the submenu and has no row in the table.
QStringList TDataSourceDesignActions::MenuItemNames()
{
    QStringList names;
    for (const auto &item : MenuItems)
        names << QString::fromLatin1(item.item);
    names << QStringLiteral("miSort2");
    return names;
}

// Sets the captions from the texts current at the time of the call, so it can be run again after
// the language changes. It touches captions and titles only; states, shortcuts and connections
// stay as they are.
void TDataSourceDesignActions::SetLocalization()
{
    // The ellipsis is a text of its own, added here where a caption needs it, so "Save as" is
    // rsDSDSaveAs followed by dots.
    const QString dots = rsDSDEllipsis;
    // The array is rebuilt on each call. Making it static would freeze the captions at the texts
    // of the first call.
    const struct {
        // Menu items need rows of their own because FollowState does not copy text: miConcatField
        // and acAddCustomConcatField run the same command under different captions.
        const char *name;
        QString text;
    } captions[] = {
        {"acSave", rsDSDSave},
        {"acSaveAs", rsDSDSaveAs + dots},
        {"acSaveToFile", rsDSDSaveToFile + dots},
        {"acSaveToZelmora", rsDSDSaveToZelmora + dots},
        {"acHide", rsDSDHide},
        {"acUndo", rsDSDUndo},
        {"acRedo", rsDSDRedo},
        {"acShowRightPanel", rsDSDShowProperties},
        {"acToggleFilter", rsDSDFilter},
        {"acToggleSort", rsDSDSort},
        {"acToggleProjection", rsDSDProjection},
        {"acRefreshData", rsDSDRefreshData},
        {"acNextWindow", rsDSDNextWindow},
        {"acHelp", rsDSDProductName + QLatin1Char(' ') + rsDSDHelp},
        {"acRename", rsDSDRename},
        {"acEditNode", rsDSDEdit},
        {"acRemoveNode", rsDSDRemove},
        {"acRemoveJoin", rsDSDRemove},
        {"acRemoveAll", rsDSDRemoveAll},
        {"acRevealInNavigationPane", rsDSDRevealInNavigationPane},
        {"acAddCustomCalculatedField", rsDSDNewCalculatedField + dots},
        {"acAddCustomCalculatedField2", rsDSDNewCalculatedField + dots},
        {"acEditCustomCalculatedField", rsDSDEditCalculatedField + dots},
        {"acEditCustomCalculatedField2", rsDSDEditCalculatedField + dots},
        {"acAddCustomChangeTypeField", rsDSDNewTypeChangedField + dots},
        {"acAddCustomChangeTypeField2", rsDSDNewTypeChangedField + dots},
        {"acEditCustomChangeTypeField", rsDSDEditTypeChangedField + dots},
        {"acEditCustomChangeTypeField2", rsDSDEditTypeChangedField + dots},
        {"acAddCustomConcatField", rsDSDNewConcatenatedField + dots},
        {"acAddCustomConcatField2", rsDSDNewConcatenatedField + dots},
        {"acEditCustomConcatField", rsDSDEditConcatenatedField + dots},
        {"acEditCustomConcatField2", rsDSDEditConcatenatedField + dots},
        {"acAddCustomMappedField", rsDSDNewMappedField + dots},
        {"acAddCustomMappedField2", rsDSDNewMappedField + dots},
        {"acEditCustomMappedField", rsDSDEditMappedField + dots},
        {"acEditCustomMappedField2", rsDSDEditMappedField + dots},
        {"acAddCustomSortedField", rsDSDNewCustomSortedField + dots},
        {"acAddCustomSortedField2", rsDSDNewCustomSortedField + dots},
        {"acEditCustomSortedField", rsDSDEditCustomSortedField + dots},
        {"acEditCustomSortedField2", rsDSDEditCustomSortedField + dots},
        {"acRemoveCustomSortedField", rsDSDRemoveCustomSortedField},
        {"acRemoveCustomSortedField2", rsDSDRemoveCustomSortedField},
        {"acRemoveCustomCalculatedField", rsDSDRemoveCalculatedField},
        {"acRemoveCustomCalculatedField2", rsDSDRemoveCalculatedField},
        {"acRemoveCustomChangeTypeField", rsDSDRemoveTypeChangedField},
        {"acRemoveCustomChangeTypeField2", rsDSDRemoveTypeChangedField},
        {"acRemoveCustomConcatField", rsDSDRemoveConcatenatedField},
        {"acRemoveCustomConcatField2", rsDSDRemoveConcatenatedField},
        {"acRemoveCustomMappedField", rsDSDRemoveMappedField},
        {"acRemoveCustomMappedField2", rsDSDRemoveMappedField},
        {"acSelectItems", rsDSDSelectItem},
        {"acUnselectItems", rsDSDUnselectItem},
        {"acSelectAll2", rsDSDSelectAll},
        {"acUnselectAll2", rsDSDUnselectAll},
        {"miSort2", rsDSDItemOrder},
        {"acColumnsSortByDefault2", rsDSDDefault},
        {"acColumnsSortByAsc2", rsDSDAscending},
        {"acColumnsSortByDesc2", rsDSDDescending},
        {"miRecreateConnectionInProject", rsDSDRecreateConnectionInProject},
        {"miRecreateConnectionInWorkspace", rsDSDRecreateConnectionInWorkspace},
        {"acAddConnection", rsDSDAddConnection + dots},
        {"acEditConnection", rsDSDEditConnection + dots},
        {"acRemoveConnection", rsDSDRemoveConnection},
        {"miDuplicateConnection", rsDSDDuplicateConnectionToProject + dots},
        {"miConvertToWorkspaceConnection", rsDSDConvertToWorkspaceConnection},
        {"acSelectAnotherConnection", rsDSDSelectAnotherConnection + dots},
        {"acChangeConnectionPassword", rsDSDChangeConnectionPassword + dots},
        {"acChangeLinkedFilePath", rsDSDChangeFilePath + dots},
        {"acNewQuery", rsDSDNewDataSourceQuery + dots},
        {"acNewAggregationPipeline", rsDSDNewDataSourceAggregationPipeline + dots},
        {"acAddToDataSourceDiagram", rsDSDAddToDataSource},
        {"acPreviewData", rsDSDPreviewData},
        {"acFocusMode", rsDSDFocusMode},
        {"acOpenContainingFolder", rsDSDOpenContainingFolder + dots},
        {"acRefreshTree", rsDSDRefresh},
        {"miCalculatedField", rsDSDCalculatedField + dots},
        {"miChangeTypeField", rsDSDTypeChangedField + dots},
        {"miConcatField", rsDSDConcatenatedField + dots},
        {"miMappedField", rsDSDMappedField + dots},
        {"miSortedField", rsDSDCustomSortedField + dots},
        {"miToggleColumns", rsDSDColumns},
        {"acToggleColumns", rsDSDColumns},
        {"acHideColumn", rsDSDHideColumn},
        {"acDataProfilingSpotlightThis", rsDSDSpotlightThisValue},
        {"acDataProfilingSpotlightAdd", rsDSDAddSpotlight},
        {"acDataProfilingSpotlightRemove", rsDSDRemoveSpotlight},
        {"acDataProfilingSpotlightInvert", rsDSDInvertSpotlights},
        {"acDataProfilingSpotlightRemoveAll", rsDSDRemoveAllSpotlights},
        {"acDataProfilingSpotlightGoNext", rsDSDNextSpotlightedValue},
        {"acDataProfilingSpotlightGoPrevious", rsDSDPreviousSpotlightedValue},
    };
    // A row whose name has no action is skipped silently. Setting a text also emits changed, which
    // makes followers copy the state again, with no effect on their captions.
    for (const auto &caption : captions) {
        if (QAction *action = Action(caption.name))
            action->setText(caption.text);
    }
    // Menus are titled through their members, since apart from the item-order submenu they have no
    // entry in the action map.
    FItemOrderMenu->setTitle(rsDSDItemOrder);
    FFileMenu->setTitle(rsDSDMenuFile);
    FEditMenu->setTitle(rsDSDMenuEdit);
    FViewMenu->setTitle(rsDSDMenuView);
    FWindowMenu->setTitle(rsDSDMenuWindow);
    FHelpMenu->setTitle(rsDSDMenuHelp);
}
