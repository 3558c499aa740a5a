// The right-click menus that windows embed through their controls (the
// data viewer's panes, its column list and document tree, the find bar, the
// snippet list) act on what they were opened over: a cell, a field, a
// selection, a snippet. A window's walk has none of that, so each such menu
// is judged entry by entry by a test of its own, which opens it over what
// it acts on; a window's walk names that test for the menu's entries.
#pragma once

#include "DataEditFrame.h"
#include "DataEditImageView.h"
#include "SearchBar2Frame.h"
#include "SnippetManagerFrame.h"
#include "TreeViewVirtualNestedList.h"

#include <QAction>
#include <QMenu>
#include <QString>

namespace embeddedmenus {

// The controls' menus, each with the test that judges it: the owner that
// made the menu and whether the menu is the one of its kind there.
inline QString testOfMenu(const QMenu *menu)
{
    for (const QObject *owner = menu ? menu->parent() : nullptr; owner; owner = owner->parent()) {
        if (auto *frame = qobject_cast<const TDataEditFrame *>(owner)) {
            if (menu == frame->PopupRightClick || menu->parent() == frame->PopupRightClick)
                return QStringLiteral("EditorPanelTest.EveryEntryOfAPanesRightClickMenuActsOnThePane");
            if (menu == frame->PopupColumns)
                return QStringLiteral("DataEditColumnListTest.EveryEntryOfTheListsRightClickMenuChangesWhichColumnsShow");
            return {};
        }
        if (auto *view = qobject_cast<const TDataEditImageView *>(owner))
            return menu == view->PopupImageView
                       ? QStringLiteral("EditorPanelTest.EveryEntryOfAPanesRightClickMenuActsOnThePane")
                       : QString();
        if (auto *list = qobject_cast<const TTreeViewVirtualNestedList *>(owner))
            return menu == list->TypeMenu() || menu->parent() == list->TypeMenu()
                       ? QStringLiteral("DocumentTreeTest.EveryEntryOfTheTypeMenuOpenedWithSpaceRetypesTheField")
                       : QString();
        if (auto *bar = qobject_cast<const TSearchBar2Frame *>(owner))
            return menu == bar->PopupOptions
                       ? QStringLiteral("DataEditSearchTest.EveryEntryOfTheOptionsMenuChangesTheSearchOrWhatItShows")
                       : QString();
        if (auto *snippets = qobject_cast<const TSnippetManagerFrame *>(owner))
            return menu == snippets->PopupMenu() ? QStringLiteral("SnippetPanelTest.EveryEntryOfASnippetsRightClickMenuActs")
                                                 : QString();
    }
    return {};
}

// The test that judges the menu an entry is offered in, or empty.
inline QString testOfEntry(const QAction *action)
{
    for (const QObject *place : action->associatedObjects())
        if (const QString test = testOfMenu(qobject_cast<const QMenu *>(place)); !test.isEmpty())
            return test;
    return {};
}

} // namespace embeddedmenus
