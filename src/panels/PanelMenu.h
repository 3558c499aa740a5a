// The popup menus of property-panel controls, built from the core
// library's menu-entry descriptions: one entry per description with its
// caption, enabled and checked state, sub-entries as sub-menus; choosing an
// entry reports it with controlMenuItemExecute. Main thread only.
#pragma once

#include <QMenu>

#include <functional>

// A new menu owned by owner with one entry per description that entryOf
// gives for 0 to count - 1, in order; nil when count is 0.
QMenu *BuildControlPopupMenu(QWidget *owner, void *controlService, qint32 count,
                             const std::function<void *(qint32 index)> &entryOf);
