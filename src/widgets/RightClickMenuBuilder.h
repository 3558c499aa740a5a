// A right-click menu from a flat list of entries with indent levels, as the
// charts library and the core library hand them: an entry indented deeper
// than the one before nests under it; an entry indented less climbs back
// to the level it names.
#pragma once

#include <QList>
#include <QString>

#include <functional>

class QAction;
class QMenu;

// One entry of a right-click menu of the charts or the core library.
struct TRightClickMenuItem {
    void *ItemPtr = nullptr;
    QString Description;
    qint32 Indent = 0;
    bool Checked = false;
    bool Enabled = true;
};

// Clears Menu and fills it with Entries, nested by indent. Each item keeps
// its entry's ItemPtr as data (quintptr) and calls Handler when chosen; a
// caption "-" is a separator. The items come back in entry order.
QList<QAction *> BuildNestedRightClickMenu(QMenu *Menu, const QList<TRightClickMenuItem> &Entries,
                                           const std::function<void(QAction *)> &Handler);
// The entry pointer an item of such a menu keeps; nil for another.
void *RightClickMenuItemPointer(const QAction *Item);
