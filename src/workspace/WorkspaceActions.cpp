/*
 * Creates the workspace window's commands once, as named actions, and serves them to the menu bar,
 * the tab popup, the tool bar and the keyboard. These share the same actions, so a state set
 * through one of them shows in the others. BuildMenuBar lays out the fixed menus and keeps the
 * ones whose content varies; the Rebuild methods then refill those from a state the caller passes
 * in, so they have menus to fill only after BuildMenuBar. What a command does is left to whoever
 * connects to its action; here it is only named, enabled, shown and triggered.
 */
#include "WorkspaceActions.h"

#include "WorkspaceDesignerTabs.h"
#include "Localization.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

#include <algorithm>

namespace {

const QString Dots = QStringLiteral("...");

// A menu entry that runs the command with the given data.
QAction *addCommandEntry(QMenu *menu, const QString &caption, QAction *command, const QVariant &data)
{
    QAction *entry = menu->addAction(caption);
    entry->setData(data);
    // Callers pass a null command for an entry that should be seen but not chosen.
    if (command) {
        // Many entries share one command, so the data goes onto the command right before the
        // trigger; that is how its handler tells which entry was chosen. The data stays on the
        // command afterwards.
        QObject::connect(entry, &QAction::triggered, command, [command, data] {
            command->setData(data);
            command->trigger();
        });
        // A disabled command ignores the trigger: the entry is off with it.
        entry->setEnabled(command->isEnabled());
        // The entry is the context of the connection, so when a rebuild clears the menu and
        // deletes the entry, the connection goes too and the long-lived command does not call into
        // a dead entry.
        QObject::connect(command, &QAction::changed, entry, [entry, command] { entry->setEnabled(command->isEnabled()); });
    } else
        entry->setEnabled(false);
    return entry;
}

// Copies the visible items of a designer's view menu, submenus included.
void copyVisibleActions(QMenu *target, const QList<QAction *> &actions)
{
    // Plain items are not duplicated: the designer's own action is added, so its text, check and
    // enabled state stay live and its owner keeps it. Which items are hidden is decided at the
    // moment of copying.
    for (QAction *action : actions) {
        if (!action->isVisible())
            continue;
        if (action->isSeparator())
            target->addSeparator();
        else if (QMenu *sub = action->menu()) {
            // A submenu does need a menu of its own, since its hidden items have to be left out.
            // It becomes a child of the target, and RebuildViewMenu has to delete it there.
            QMenu *copy = target->addMenu(action->icon(), action->text());
            copyVisibleActions(copy, sub->actions());
        } else
            target->addAction(action);
    }
}

} // namespace

// The window is both the owner of this object and the one RebuildWindowMenu marks as its own.
TWorkspaceActions::TWorkspaceActions(QWidget *window) : QObject(window), FWindow(window)
{
    add("acNewWorkspace", Localization::rsWANewWorkspace, QString());
    add("acNewDataSource", Localization::rsNewDataSource, QString());
    add("acNewChart", Localization::rsNewChartCaption, QString());
    add("acNewDashboard", Localization::rsNewDashboardCaption, QString());
    add("acNewParameter", Localization::rsNewParameterCaption, QString());
    add("acSetDataSource", QString(), QString());
    add("acOpenWorkspace", Localization::rsOpen, QString());
    add("acOpenLocalWorkspace", Localization::rsWAWorkspace, QString());
    add("acOpenCloudWorkspace", Localization::rsWACloudWorkspace, QString());
    add("acOpenURI", Localization::rsWAOpenWithZelmoraURI, Localization::rsWAFiles);
    add("acOpenRecent", Localization::rsWAOpenRecent, QString());
    add("acClearAllRecents", Localization::rsWAClearHistory, QString());
    add("acOpenSampleWorkspace", Localization::rsWASampleWorkspace, Localization::rsWAHelp);
    add("acCloseWorkspace", Localization::rsWACloseWorkspace, QString());
    add("acSave", Localization::rsSave, Localization::rsWAFiles, QStringLiteral("Ctrl+S"));
    add("acSaveAs", Localization::rsWASaveAs, Localization::rsWAFiles, QStringLiteral("Ctrl+Shift+S"));
    add("acSaveToFile", Localization::rsWASaveAsExternalFile, Localization::rsWAFiles);
    add("acSaveToZelmora", Localization::rsWASaveToZelmora, Localization::rsWAFiles);
    add("acSaveToCloud", Localization::rsWASaveToCloud, Localization::rsWAFiles);
    add("acPrint", Localization::rsWAPrint, Localization::rsWAFiles, QStringLiteral("Ctrl+P"));
    add("acPrintAs", Localization::rsWAExportTo, Localization::rsWAFiles);
    add("acPrintPDF", Localization::rsWAPDF, Localization::rsWAFiles);
    add("acPrintJPG", Localization::rsWAJPG, Localization::rsWAFiles);
    add("acPrintPNG", Localization::rsWAPNG, Localization::rsWAFiles);
    add("acPrintSVG", Localization::rsWASVG, Localization::rsWAFiles);
    add("acSwitchTheme", Localization::rsSwitchTheme, QString());
    add("acOptions", Localization::rsWAOptions, Localization::rsWATools, QStringLiteral("Ctrl+,"));
    add("acManageCloudConnections", Localization::rsWAManageCloudConnections, Localization::rsWATools);
    // The platform may define no quit key; the text is then empty and add sets no shortcut.
    // FormKeyDown handles Ctrl+Q separately.
    add("acClose", Localization::rsWAExit, Localization::rsWAFiles, QKeySequence(QKeySequence::Quit).toString());
    add("acUndo", Localization::rsWAUndo, Localization::rsWAEdit, QStringLiteral("Ctrl+Z"));
    add("acRedo", Localization::rsWARedo, Localization::rsWAEdit, QStringLiteral("Ctrl+Y"));
    add("acCopy", Localization::rsCopy, Localization::rsWAEdit, QStringLiteral("Ctrl+C"));
    add("acPaste", Localization::rsPaste, Localization::rsWAEdit, QStringLiteral("Ctrl+V"));
    add("acListView", Localization::rsWADetail, Localization::rsView);
    add("acGridView", Localization::rsWAIcon, Localization::rsView);
    add("acShowViewTarget", Localization::rsWAShowNavigationPane, Localization::rsView);
    add("acShowInfoPane", Localization::rsWAShowInformationPane, Localization::rsView);
    add("acShowRightPanel", Localization::rsWAShowProperties, QString());
    add("acShowAIAssistant", Localization::rsWAAIAssistant, Localization::rsView);
    add("acViewSort", Localization::rsWASort, QString());
    add("acSortAscending", Localization::rsWAAscending, QString());
    add("acSortDescending", Localization::rsWADescending, QString());
    add("acCloseTab", Localization::rsWAHide, Localization::rsWATab, QStringLiteral("Ctrl+W"));
    add("acCloseOtherTabs", Localization::rsWAHideOtherTabs, Localization::rsWATab);
    add("acCloseRightTabs", Localization::rsWAHideTabsToTheRight, Localization::rsWATab);
    add("acCloseAllTabs", Localization::rsWAHideAll, Localization::rsWATab, QStringLiteral("Ctrl+Shift+W"));
    // Goes by the active tab, where acCloseTab goes by the tab whose popup is open. It has no
    // caption because no menu here lists it; FormKeyDown runs it.
    add("acCloseActiveTab", QString(), Localization::rsWATab);
    add("acDeleteTab", Localization::rsDelete, Localization::rsWATab);
    add("acDuplicateTab", Localization::rsWADuplicate, Localization::rsWATab);
    add("acRenameTab", Localization::rsRename, Localization::rsWATab);
    add("acNextWindow", Localization::rsWANextWindow, Localization::rsWAWindow);
    // Needs no caption either: each entry of the Window menu shows its window's caption and hands
    // that window over as data.
    add("acBringToFront", QString(), Localization::rsWAWindow);
    add("acStartupScreen", Localization::rsWAZelmoraBI, QString());
    add("acHelp", Localization::rsWAZelmoraBIHelp, QString());
    add("acShowShortcutsSheet", Localization::rsKeyboardShortcuts, QString(), QStringLiteral("Ctrl+Shift+/"));
    add("acCustomerCenter", Localization::rsWAZelmoraCustomerCenter, Localization::rsWAHelp);
    add("acFeedback", Localization::rsWAProvideZelmoraFeedback, Localization::rsWAHelp);
    add("acCheckUpdate", Localization::rsWACheckForUpdates, Localization::rsWAHelp);
    add("acWhatsNew", Localization::rsWAWhatSNewInZelmoraBI3, Localization::rsWAHelp);
    add("acAbout", Localization::rsWAAbout, Localization::rsWAHelp);
    // The shortcuts stand on the menu items; the keyboard preview runs the
    // commands, so the actions themselves do not grab the keys.
    for (QAction *action : std::as_const(FActions))
        action->setShortcutContext(Qt::WidgetShortcut);
    // Checkable from the start, as RebuildViewMenu sets their checks from the state.
    Action(QStringLiteral("acListView"))->setCheckable(true);
    Action(QStringLiteral("acGridView"))->setCheckable(true);
}

QAction *TWorkspaceActions::add(const char *name, const QString &caption, const QString &category,
                                const QString &shortcut)
{
    // The object name is the key to everything here: menus, state updates and the keyboard find
    // the action by it, so renaming a command means changing each place that spells the name.
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(QKeySequence(shortcut));
    FActions.insert(action->objectName(), action);
    FCategories.insert(action->objectName(), category);
    FOrder << action->objectName();
    return action;
}

// Gives null for an unknown name. The methods below use the result without testing it, so each
// name they spell must have its add call in the constructor.
QAction *TWorkspaceActions::Action(const QString &name) const { return FActions.value(name); }

void TWorkspaceActions::BuildMenuBar(QMenuBar *menuBar)
{
    auto a = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    FFileMenu = menuBar->addMenu(Localization::rsFileMenu);
    // The commands that open a dialog read "..." in the File menu only, so
    // the menu entry stands in for the action and follows its state.
    const auto addWithDots = [this](QAction *action) {
        // The action's own text has to stay without dots because the tool bar shows the same
        // action. The entry gets a name of its own, acNewChartItem for acNewChart.
        QAction *entry = FFileMenu->addAction(action->text() + Dots);
        entry->setObjectName(action->objectName() + QStringLiteral("Item"));
        const auto follow = [entry, action] {
            entry->setText(action->text() + Dots);
            entry->setEnabled(action->isEnabled());
            entry->setVisible(action->isVisible());
        };
        // The changed signal reports later changes only, so the present state is taken once by
        // hand.
        follow();
        connect(action, &QAction::changed, entry, follow);
        connect(entry, &QAction::triggered, action, &QAction::trigger);
    };
    for (const char *name : {"acNewWorkspace", "acNewDataSource", "acNewChart", "acNewDashboard", "acNewParameter"})
        addWithDots(a(name));
    // The submenu borrows the action's text as it is now; it does not follow the action's later
    // text or state.
    QMenu *open = FFileMenu->addMenu(a("acOpenWorkspace")->text());
    open->addAction(a("acOpenLocalWorkspace"));
    open->addAction(a("acOpenCloudWorkspace"));
    FFileMenu->addAction(a("acOpenURI"));
    FRecentMenu = FFileMenu->addMenu(a("acOpenRecent")->text());
    FFileMenu->addAction(a("acCloseWorkspace"));
    FFileMenu->addSeparator();
    for (const char *name : {"acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora", "acSaveToCloud"})
        FFileMenu->addAction(a(name));
    FPrintSeparator = FFileMenu->addSeparator();
    // A line of text rather than a command, hence always disabled. It starts hidden, and
    // RebuildViewMenu shows it when the print commands are missing from the menu.
    FPrintWhere = FFileMenu->addAction(Localization::rsPrintAndExportWhere);
    FPrintWhere->setObjectName(QStringLiteral("miPrintWhere"));
    FPrintWhere->setEnabled(false);
    FPrintWhere->setVisible(false);
    FFileMenu->addAction(a("acPrint"));
    // Only the text comes from acPrintAs. Hiding that action does not hide this menu, so
    // RebuildViewMenu also hides the menu's own action.
    FExportMenu = FFileMenu->addMenu(a("acPrintAs")->text());
    for (const char *name : {"acPrintPDF", "acPrintJPG", "acPrintPNG", "acPrintSVG"})
        FExportMenu->addAction(a(name));
    FFileMenu->addSeparator();
    addWithDots(a("acSwitchTheme"));
    FFileMenu->addSeparator();
    FFileMenu->addAction(a("acClose"));

    QMenu *edit = menuBar->addMenu(Localization::rsWAEdit2);
    edit->addAction(a("acUndo"));
    edit->addAction(a("acRedo"));
    edit->addSeparator();
    edit->addAction(a("acCopy"));
    edit->addAction(a("acPaste"));
    // Stays empty here; RebuildViewMenu fills it for the screen in front. The Window menu below
    // likewise waits for RebuildWindowMenu.
    FViewMenu = menuBar->addMenu(Localization::rsWAView2);
    QMenu *tools = menuBar->addMenu(Localization::rsWATools2);
    tools->addAction(a("acManageCloudConnections"));
    tools->addAction(a("acOptions"));
    FWindowMenu = menuBar->addMenu(Localization::rsWAWindow2);
    QMenu *help = menuBar->addMenu(Localization::rsWAHelp2);
    for (const char *name : {"acHelp", "acShowShortcutsSheet", "acCustomerCenter", "acFeedback"})
        help->addAction(a(name));
    help->addSeparator();
    help->addAction(a("acCheckUpdate"));
    help->addSeparator();
    for (const char *name : {"acWhatsNew", "acOpenSampleWorkspace", "acAbout"})
        help->addAction(a(name));
}

void TWorkspaceActions::RebuildMenus(const TMenuState &state)
{
    auto a = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    // Saving to a file leaves a stored workspace; saving to a cloud needs an
    // account, and a workspace without a save location or kept in a file.
    // Without an open workspace both stay as they were.
    if (state.WorkspaceOpen) {
        // A workspace kept in a file has a save location and an external document: saving to a
        // file is hidden, and saving to a cloud shows once signed in. A stored one, with a
        // document that is not external, is the reverse. With a save location but no document,
        // both are hidden.
        a("acSaveToFile")->setVisible(state.HasSaveLocation && state.HasDocument && !state.ExternalDocument);
        a("acSaveToCloud")->setVisible(
            (!state.HasSaveLocation || (state.HasDocument && state.ExternalDocument)) && state.SignedInCloud);
    }
    a("acSaveToZelmora")->setVisible(false);
    a("acManageCloudConnections")->setEnabled(state.SignedInCloud);
    a("acPaste")->setEnabled(state.HasCopiedObjects);
    // Enabled and visible are separate: a command hidden above is still enabled here, and the
    // keyboard path looks at enabled alone.
    for (const char *name : {"acNewDataSource", "acNewChart", "acNewDashboard", "acNewParameter", "acCloseWorkspace",
                             "acSave", "acSaveAs", "acSaveToFile", "acSaveToZelmora", "acSaveToCloud",
                             "acSwitchTheme"})
        a(name)->setEnabled(state.WorkspaceOpen);
    // The entries of a submenu on screen are left alone: the menu bar
    // reports hovering again while it shows, and clearing it then would take
    // away the entry under the pointer.
    if (FRecentMenu && !FRecentMenu->isVisible()) {
        // Deletes the numbered entries of the last build, which the menu owns. The clear-history
        // command belongs to this object, so it survives and is added again at the end.
        FRecentMenu->clear();
        for (int i = 0; i < state.Recents.size(); ++i) {
            QAction *entry = FRecentMenu->addAction(QString::number(i + 1) + QStringLiteral(". ") + state.Recents.at(i));
            // Captions and handles are parallel lists. If the handles run short, the entry still
            // shows but carries null, and choosing it does nothing.
            void *handle = i < state.RecentHandles.size() ? state.RecentHandles.at(i) : nullptr;
            entry->setData(QVariant::fromValue(handle));
            // The handle is captured by value, so the entry does not depend on the state after
            // this call. OpenRecent is looked up at the click, so it may be set after the menu was
            // built.
            connect(entry, &QAction::triggered, this, [this, handle] {
                if (OpenRecent && handle)
                    OpenRecent(handle);
            });
        }
        // A note, not a command: there is nothing to open.
        if (state.Recents.isEmpty())
            FRecentMenu->addAction(Localization::rsNoRecentWorkspaces)->setEnabled(false);
        FRecentMenu->addSeparator();
        FRecentMenu->addAction(a("acClearAllRecents"));
    }
    a("acClearAllRecents")->setEnabled(!state.Recents.isEmpty());
    // Copy takes the selected objects; undo and redo follow the workspace's
    // undo information, and there is none without a workspace.
    a("acCopy")->setEnabled(state.WorkspaceOpen && state.HasSelectedObjects);
    a("acSetDataSource")->setEnabled(state.WorkspaceOpen && state.CanSetDataSource);
    // With a workspace open, undo and redo keep the state they have; this method does not know the
    // undo information and must not switch them on.
    if (!state.WorkspaceOpen)
        for (const char *name : {"acUndo", "acRedo"})
            a(name)->setEnabled(false);
    a("acShowRightPanel")->setEnabled(state.WorkspaceOpen);
    // The navigation and information panes are the start screen's.
    for (const char *name : {"acShowViewTarget", "acShowInfoPane"})
        a(name)->setEnabled(!state.WorkspaceOpen);
    // The start screen is already there, and the next window steps through
    // this window's tabs.
    a("acStartupScreen")->setEnabled(state.WorkspaceOpen);
    a("acNextWindow")->setEnabled(state.WorkspaceOpen && state.TabCount > 1);
    updateTabCommands(state);
}

void TWorkspaceActions::updateTabCommands(const TMenuState &state)
{
    auto a = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    // The popup tab counts only if it is a real index, from 0 to TabCount - 1. Otherwise -1 goes
    // to TabMenuStateFor, and the commands that need a popup tab are switched off whatever it
    // answers.
    const bool popUpTab = state.WorkspaceOpen && state.PopUpTab >= 0 && state.PopUpTab < state.TabCount;
    const TTabMenuState tabs = TabMenuStateFor(popUpTab ? state.PopUpTab : -1, state.TabCount);
    a("acCloseTab")->setEnabled(popUpTab && tabs.CloseTab);
    a("acCloseOtherTabs")->setEnabled(popUpTab && tabs.CloseOtherTabs && state.TabCount > 1);
    a("acCloseRightTabs")->setEnabled(popUpTab && tabs.CloseRightTabs);
    for (const char *name : {"acDeleteTab", "acDuplicateTab", "acRenameTab"})
        a(name)->setEnabled(popUpTab && tabs.ObjectItems);
    // Needs no popup tab, since it concerns all tabs; it is off when there is just one.
    a("acCloseAllTabs")->setEnabled(state.WorkspaceOpen && state.TabCount > 1);
    // Tab 0 cannot be closed this way: with three tabs the command is on for tab 1 or 2 in front
    // and off for 0.
    a("acCloseActiveTab")->setEnabled(state.WorkspaceOpen && state.ActiveTab > 0 && state.ActiveTab < state.TabCount);
}

void TWorkspaceActions::RebuildViewMenu(const TViewMenuState &state)
{
    auto a = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    const bool printable = state.DesignerTab && (state.DesignerKind == TChartsObjectKind::Chart ||
                                                 state.DesignerKind == TChartsObjectKind::Dashboard);
    // Off the start screen the hidden commands leave word of where they are.
    if (FPrintSeparator)
        FPrintSeparator->setVisible(printable || !state.StartScreenShown);
    // On the start screen neither the hint nor the print commands show; over a workspace with no
    // chart or dashboard in front, the hint does; over a chart or dashboard, the commands take its
    // place.
    if (FPrintWhere)
        FPrintWhere->setVisible(!printable && !state.StartScreenShown);
    a("acPrint")->setVisible(printable);
    a("acPrintAs")->setVisible(printable);
    // Printing and exporting need a chart or dashboard to print, from the
    // menu and from the keyboard alike.
    for (const char *name : {"acPrint", "acPrintAs", "acPrintPDF", "acPrintJPG", "acPrintPNG", "acPrintSVG"})
        a(name)->setEnabled(printable);
    // The sort commands act on the list the View menu sorts: none while a
    // designer is in front.
    a("acViewSort")->setEnabled(state.DesignerTab  ? false
                                : state.StartScreenShown ? state.StartScreenSorts
                                                         : state.Columns != nullptr);
    // Off by default. Only addSortOrderEntries turns them on again, so each early return below
    // leaves them off.
    for (const char *name : {"acSortAscending", "acSortDescending"})
        a(name)->setEnabled(false);
    // The visibility of a submenu hangs on its menu action, which is separate from acPrintAs.
    if (FExportMenu)
        FExportMenu->menuAction()->setVisible(printable);
    // A chart gives "PNG..."; a dashboard puts the current-page note in brackets before the dots.
    // When nothing is printable the old captions stay, as the export menu is hidden then.
    if (printable) {
        // A dashboard prints the page it shows.
        const QString suffix = state.DesignerKind == TChartsObjectKind::Dashboard
                                   ? QStringLiteral(" (") + Localization::rsWACurrentPage + QStringLiteral(")") + Dots
                                   : Dots;
        a("acPrintJPG")->setText(QStringLiteral("JPG") + suffix);
        a("acPrintPNG")->setText(QStringLiteral("PNG") + suffix);
        a("acPrintSVG")->setText(QStringLiteral("SVG") + suffix);
    }
    if (!FViewMenu)
        return;
    // Clear deletes only the entries the menu owns. The commands and the designer's actions have
    // other owners and are merely taken out, ready to be added again.
    FViewMenu->clear();
    // The submenus of the last build go with their entries; a menu's clear
    // leaves them behind.
    qDeleteAll(FViewMenu->findChildren<QMenu *>(Qt::FindDirectChildrenOnly));
    // With a designer in front the menu is the designer's alone; none of the window's own view
    // commands are added.
    if (state.DesignerTab) {
        copyVisibleActions(FViewMenu, state.DesignerViewActions);
        return;
    }
    if (state.StartScreenShown) {
        FViewMenu->addAction(a("acShowViewTarget"));
        FViewMenu->addAction(a("acShowInfoPane"));
        FViewMenu->addAction(a("acShowAIAssistant"));
    } else {
        // The checks are refreshed only for the workspace's list; on the start screen the two
        // actions keep the checks they had.
        a("acListView")->setChecked(state.ListViewShown);
        a("acGridView")->setChecked(state.GridViewShown);
        FViewMenu->addAction(a("acShowRightPanel"));
        FViewMenu->addAction(a("acShowAIAssistant"));
    }
    FViewMenu->addSeparator();
    FViewMenu->addAction(a("acListView"));
    FViewMenu->addAction(a("acGridView"));
    FViewMenu->addSeparator();
    QMenu *sort = FViewMenu->addMenu(a("acViewSort")->text());
    if (state.StartScreenShown) {
        // The start screen sorts its current list by a column's tag.
        for (const auto &[caption, tag] : state.StartScreenColumns) {
            // When the current list cannot be sorted, the null command leaves the columns readable
            // but disabled.
            QAction *entry = addCommandEntry(sort, caption, state.StartScreenSorts ? a("acViewSort") : nullptr, tag);
            entry->setCheckable(true);
            entry->setChecked(tag == state.StartScreenSortTag);
        }
        // A negative tag means no column is sorted, so there is no order to choose either.
        addSortOrderEntries(sort, state.StartScreenSortTag >= 0, state.StartScreenSortOrder);
        return;
    }
    // Without columns the submenu's title stays in the menu, greyed, so the menu keeps its shape.
    sort->setEnabled(state.Columns != nullptr);
    if (!state.Columns)
        return;
    // Walks the column numbers in the order of the enumeration, which is also the order of the
    // entries; a new column has to lie between these two ends to be offered.
    for (int c = lcName; c <= lcRemarks; ++c) {
        const auto column = TChartsListViewColumn(c);
        const TChartsLvMainColumnItem *item = state.Columns->Find(column);
        // The column types and the filter are bit sets, and one common bit is enough: types 6 with
        // filter 2 share a bit and the column is listed, types 6 with filter 1 share none and it
        // is left out.
        if (!item || !(item->LvMainColumnTypes & state.FilterTypes))
            continue;
        // The column number travels as an int. The start screen sends its tags through this same
        // command, so what the data means depends on the list in front.
        QAction *entry = addCommandEntry(sort, item->Caption, a("acViewSort"), int(column));
        entry->setCheckable(true);
        entry->setChecked(column == state.SortColumn);
    }
    // The order is offered only while the sorted column is itself shown; with no sort column, or a
    // hidden one, both order entries are disabled.
    const TChartsLvMainColumnItem *sorted = state.Columns->Find(state.SortColumn);
    addSortOrderEntries(sort, state.SortColumn != lcNone && sorted && sorted->Show, state.SortOrder);
}

void TWorkspaceActions::addSortOrderEntries(QMenu *sort, bool sorting, TSortOrder order)
{
    sort->addSeparator();
    const struct {
        const char *name;
        TSortOrder order;
    } orders[] = {{"acSortAscending", sortOrderAscending}, {"acSortDescending", sortOrderDescending}};
    for (const auto &o : orders) {
        QAction *command = Action(QString::fromLatin1(o.name));
        // Set before the entry is made, because addCommandEntry copies the enabled state when it
        // creates the entry.
        command->setEnabled(sorting);
        QAction *entry = addCommandEntry(sort, command->text(), sorting ? command : nullptr, QVariant());
        entry->setCheckable(true);
        // While nothing is sorted neither entry is checked, whatever order the state carries.
        entry->setChecked(sorting && order == o.order);
    }
}

void TWorkspaceActions::RebuildWindowMenu(QList<TWindowMenuEntry> windows, bool startScreenShown)
{
    if (!FWindowMenu)
        return;
    auto a = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    // The entries are made anew on each call, so windows that have closed or changed their caption
    // leave nothing behind.
    FWindowMenu->clear();
    if (!startScreenShown) {
        FWindowMenu->addAction(a("acStartupScreen"));
        FWindowMenu->addSeparator();
    }
    // The list came in by value, so sorting does not disturb the caller's. Captions that differ
    // only in case count as equal and keep the order given: "Sales", "apps", "sales" becomes
    // "apps", "Sales", "sales".
    std::stable_sort(windows.begin(), windows.end(), [](const TWindowMenuEntry &x, const TWindowMenuEntry &y) {
        return x.Caption.compare(y.Caption, Qt::CaseInsensitive) < 0;
    });
    for (const TWindowMenuEntry &window : windows) {
        // The window travels as a plain number holding its address, so the handler of
        // acBringToFront has to read a quintptr back and find the window by it.
        QAction *entry = addCommandEntry(FWindowMenu, window.Caption, a("acBringToFront"),
                                         QVariant::fromValue(quintptr(window.Window)));
        // Only this window's entry can carry a check mark; the others are not even checkable.
        const bool own = window.Window == FWindow;
        entry->setCheckable(own);
        entry->setChecked(own);
    }
    if (!windows.isEmpty())
        FWindowMenu->addSeparator();
    FWindowMenu->addAction(a("acNextWindow"));
}

// Prepares the shared commands for the tab at t and fills the popup with them. Because the menu
// bar uses the same actions, the state set here shows there too, until the popup hides and the
// state is put back.
void TWorkspaceActions::FillTabPopupMenu(QMenu *menu, int t, int tabCount)
{
    auto a = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    const TTabMenuState state = TabMenuStateFor(t, tabCount);
    a("acCloseTab")->setEnabled(state.CloseTab);
    a("acCloseOtherTabs")->setEnabled(state.CloseOtherTabs);
    a("acCloseRightTabs")->setEnabled(state.CloseRightTabs);
    a("acCloseAllTabs")->setEnabled(state.CloseAllTabs);
    for (const char *name : {"acDeleteTab", "acDuplicateTab", "acRenameTab"}) {
        // Hiding a command hides it everywhere, which is why these three are made visible again
        // once the popup has gone.
        a(name)->setVisible(state.ObjectItems);
        a(name)->setEnabled(state.ObjectItems);
    }
    menu->clear();
    for (const char *name : {"acCloseTab", "acCloseOtherTabs", "acCloseRightTabs", "acCloseAllTabs"})
        menu->addAction(a(name));
    if (state.ObjectItems) {
        menu->addSeparator()->setObjectName(QStringLiteral("miN1"));
        for (const char *name : {"acDeleteTab", "acDuplicateTab", "acRenameTab"})
            menu->addAction(a(name));
    }
    connect(menu, &QMenu::aboutToHide, this, [this] {
        // Queued: the chosen entry runs after the menu hides, with the
        // state it was shown with.
        QMetaObject::invokeMethod(
            this,
            [this] {
                for (const char *name : {"acDeleteTab", "acDuplicateTab", "acRenameTab"})
                    Action(QString::fromLatin1(name))->setVisible(true);
                // MenuState supplies the current state, so the commands return to what the open
                // tabs allow. If it is not set, the four close commands are simply switched on, so
                // that none stays disabled from the last popup.
                if (MenuState)
                    updateTabCommands(MenuState());
                else
                    for (const char *name : {"acCloseTab", "acCloseOtherTabs", "acCloseRightTabs", "acCloseAllTabs"})
                        Action(QString::fromLatin1(name))->setEnabled(true);
            },
            Qt::QueuedConnection);
    });
}

void TWorkspaceActions::UpdateActionToolBar(QToolBar *toolBar, const QList<QAction *> &designerActions)
{
    // Painting is held until the bar is complete, so the emptied bar does not flash on screen.
    toolBar->setUpdatesEnabled(false);
    // A tool bar's clear removes actions without deleting them, so the shared commands and the
    // designer's actions can go straight back on.
    toolBar->clear();
    auto a = [this](const char *name) { return Action(QString::fromLatin1(name)); };
    toolBar->addAction(a("acSave"));
    toolBar->addSeparator();
    for (const char *name : {"acNewDataSource", "acNewChart", "acNewDashboard", "acNewParameter"})
        toolBar->addAction(a(name));
    toolBar->addSeparator();
    toolBar->addAction(a("acSwitchTheme"));
    // The separator comes only with designer actions, so the bar does not end in a stray line.
    if (!designerActions.isEmpty()) {
        toolBar->addSeparator();
        for (QAction *action : designerActions)
            toolBar->addAction(action);
    }
    toolBar->setUpdatesEnabled(true);
    toolBar->update();
}

// Returns true only when a command was triggered. False leaves the key to the caller, and so do
// the shortcuts not listed here, such as Ctrl+C and Ctrl+V.
bool TWorkspaceActions::FormKeyDown(int key, Qt::KeyboardModifiers modifiers, bool startScreenShown)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    // Other modifier bits, such as the keypad's, are dropped so that they do not spoil the exact
    // comparisons with Ctrl below.
    const Qt::KeyboardModifiers exact = modifiers & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const char *command = nullptr;
    // The desktop's quit key ends the program from every screen.
    if (exact == Qt::ControlModifier && key == Qt::Key_Q)
        command = "acClose";
    else if (startScreenShown)
        return false;
    else if (ctrl && shift && !alt) {
        if (key == Qt::Key_S)
            command = "acSaveAs";
        else if (key == Qt::Key_W)
            command = "acCloseAllTabs";
    } else if (ctrl && !shift && !alt && (key == Qt::Key_W || key == Qt::Key_F4)) {
        // The menu text shows Ctrl+W on acCloseTab, but that command is tied to the popup's tab
        // and is off without one, so the key runs the command for the active tab.
        command = "acCloseActiveTab";
    }
    // Reached for plain Ctrl only; Ctrl+W, Ctrl+F4 and Ctrl+Q have their command by now and skip
    // the switch.
    if (!command && exact == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_P:
            command = "acPrint";
            break;
        case Qt::Key_S:
            command = "acSave";
            break;
        case Qt::Key_Y:
            command = "acRedo";
            break;
        case Qt::Key_Z:
            command = "acUndo";
            break;
        default:
            break;
        }
    }
    if (!command)
        return false;
    QAction *action = Action(QString::fromLatin1(command));
    // A disabled command does not use up the key: Ctrl+P with no chart or dashboard in front finds
    // acPrint switched off by RebuildViewMenu and returns false.
    if (!action->isEnabled())
        return false;
    action->trigger();
    return true;
}
