// What the connection manager's three files read from a tree node: the
// kind of object it shows and the object's handle, and the group that a
// connection is in.
#pragma once

#include "ZelmoraRoutines_ConnectionTree.h"

#include <QTreeWidgetItem>

namespace ManageConnectionsNodes {

// The roles of the shared connection tree, which fills the manager's.
constexpr int KindRole = ConnectionTreeKindRole;
constexpr int HandleRole = ConnectionTreeHandleRole;

inline void *HandleOf(const QTreeWidgetItem *node)
{
    return node ? reinterpret_cast<void *>(node->data(0, HandleRole).value<quintptr>()) : nullptr;
}

inline int KindOf(const QTreeWidgetItem *node) { return node ? node->data(0, KindRole).toInt() : -1; }

// The group a connection is in, read from the core library; nil for none.
void *GroupOfServer(void *server);

} // namespace ManageConnectionsNodes
