// The connection tree that several windows show: the signed-in clouds with
// their projects, the local project, and in each project its folders and
// connections, read from the wrapper-side child lists. A later fill brings
// the tree in step instead of rebuilding it: nodes that still stand for a
// listed object stay (a connection moved into a folder is moved, not made
// anew), so expansion and selection survive; only stale nodes go.
//
// Main thread only. One wrapper-side list is locked at a time, the one a
// level is compared with; the child-list synchronisation lock is never
// taken. Nothing raises: a list that cannot be read leaves its level as it
// was.
#pragma once

#include "KorInterface.h"

#include <QList>
#include <QStringList>
#include <QTreeWidgetItem>

#include <functional>

class QTreeWidget;
class TCMBase;
class TCMCloud;
class TCMContext;
class TCMProject;
class TCMServer;

// What a node stands for, and where the node keeps it.
enum TConnectionTreeNodeKind : int { ctnCloud = 0, ctnProject = 1, ctnVirtualGroup = 2, ctnServer = 3 };
constexpr int ConnectionTreeKindRole = Qt::UserRole;
constexpr int ConnectionTreeHandleRole = Qt::UserRole + 3;

void *ConnectionTreeNodeHandle(const QTreeWidgetItem *node);
// The registered wrapper of the node's object; nil when it has none.
TCMBase *ConnectionTreeNodeObject(const QTreeWidgetItem *node);
int ConnectionTreeNodeKind(const QTreeWidgetItem *node);

// Called once for each node the routines make, after its kind, handle and
// text are set: the window gives it its picture, check box and the like.
using TConnectionTreeNodeSetup = std::function<void(QTreeWidgetItem *node, TCMBase *object)>;

// A new node of the kind for object below parent (last), set up by setup;
// for windows that show a part of the tree (one project, say).
QTreeWidgetItem *AddConnectionTreeNode(QTreeWidgetItem *parent, TCMBase *object, TConnectionTreeNodeKind kind,
                                       const TConnectionTreeNodeSetup &setup = {});

// The registered wrapper of a handle, or a new one registered and filled
// when there is none; nil for nil or a handle of no wrapper class.
TCMBase *ObtainFilledCMBaseByHandle(void *handle);

// Whether a connection passes the filters: connType 0 lets every type pass,
// serviceProvider -1 every provider.
bool ConnectionPassesTreeFilter(TCMServer *server, libkorInterface::TCCConnType connType, qint32 serviceProvider);

// Fills or refreshes the whole tree; nothing for a nil tree or context.
void FillConnectionTree(QTreeWidget *tree, TCMContext *context, bool showLocalProject, bool showFolders,
                        libkorInterface::TCCConnType connTypeFilter, qint32 providerFilter,
                        const TConnectionTreeNodeSetup &setup = {});
// The cloud nodes below parent (the root) in line with the context's cloud
// list: signed-out and unlisted clouds lose their node, new signed-in ones
// get one (appended to newNodes when given).
void UpdateContextCloudNodes(QTreeWidget *tree, QTreeWidgetItem *parent, TCMContext *context,
                             QList<QTreeWidgetItem *> *newNodes, const TConnectionTreeNodeSetup &setup = {});
// The cloud's project nodes in line with its project list.
void UpdateCloudProjectNodes(QTreeWidget *tree, QTreeWidgetItem *cloudNode, TCMCloud *cloud,
                             QList<QTreeWidgetItem *> *newNodes, const TConnectionTreeNodeSetup &setup = {});
// The project's folder and connection nodes in line with its lists and the
// filters.
void UpdateProjectConnectionNodes(QTreeWidget *tree, QTreeWidgetItem *projectNode, TCMProject *project,
                                  bool showFolders, libkorInterface::TCCConnType connTypeFilter,
                                  qint32 providerFilter, QList<QTreeWidgetItem *> *newFolderNodes,
                                  QList<QTreeWidgetItem *> *newConnectionNodes,
                                  const TConnectionTreeNodeSetup &setup = {});
// Delete the cloud nodes without children; the project nodes without
// children (below clouds and at the top level).
void RemoveEmptyCloudNodes(QTreeWidget *tree);
void RemoveEmptyProjectNodes(QTreeWidget *tree);

// The order of two nodes: connections by their own comparison; a cloud's
// own projects before those shared by others (those by owner); public
// clouds before private ones; folders before anything else and the local
// project before the clouds; then by name. 0 for a nil tree or node.
int CompareConnectionTreeNodes(const QTreeWidget *tree, const QTreeWidgetItem *node1,
                               const QTreeWidgetItem *node2, int column);

// Whether one of the context's clouds is signed in; false for nil.
bool HasSignedInCloud(TCMContext *context);

// Whether the first of the dropped files is a workspace file (".zbi" or
// ".zcharts", in any case); false for no file.
bool IsChartsWorkspaceFileItem(const QStringList &fileNames);

// A node of the connection tree: children sort by CompareConnectionTreeNodes.
class TConnectionTreeNode : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem &other) const override;
};
