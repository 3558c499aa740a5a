// The context menu of the workspace window's object list and grid view,
// rebuilt each time it opens from the kind and number of the selected
// objects: new objects and paste on an empty selection; open, new, delete,
// duplicate, copy and rename (and set data source for a chart) on one
// object; delete, copy and, when all are charts, set data source on
// several. An object of a kind this version does not know gets no items.
#pragma once

#include "WorkspaceObjectColumns.h"

#include <QList>
#include <QString>

#include <functional>

class QMenu;

enum class TObjectPopupCommand {
    None,
    NewDataSource,
    NewChart,
    NewDashboard,
    NewParameter,
    Paste,
    Open,
    Delete,
    Duplicate,
    Copy,
    Rename,
    SetDataSource,
};

// One item; the caption "-" is a separator.
struct TObjectPopupItem {
    QString Caption;
    TObjectPopupCommand Command = TObjectPopupCommand::None;
    bool Enabled = true;
    bool IsSeparator() const { return Caption == QLatin1String("-"); }
};

// The items for the selected kinds, in selection order. Paste is enabled
// only with copied objects, Set Data Source only when canSetDataSource.
QList<TObjectPopupItem> ObjectPopupItems(const QList<TChartsObjectKind> &selection, bool hasCopiedObjects,
                                         bool canSetDataSource);

// Clears the menu and adds the items; a click runs the item's command.
void FillObjectPopupMenu(QMenu *menu, const QList<TObjectPopupItem> &items,
                         const std::function<void(TObjectPopupCommand)> &run);
