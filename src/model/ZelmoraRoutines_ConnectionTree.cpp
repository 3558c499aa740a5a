/*
 * Keeps a tree of clouds, projects, folders and connections in step with the wrapper-side lists by
 * updating it in place. Each level compares the handles stored in the existing nodes with a locked
 * list, deletes nodes that no longer belong, refreshes those that stay and adds the missing ones,
 * so kept nodes keep their state. FillConnectionTree runs the levels from the top down, since each
 * level needs the nodes of the one above. A node stores its kind and core handle but no wrapper
 * pointer; wrappers are looked up by handle when needed. Sorting comes back through
 * TConnectionTreeNode::operator< to CompareConnectionTreeNodes.
 */
#include "ZelmoraRoutines_ConnectionTree.h"

#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "CMVirtualGroup.h"
#include "Localization.h"
#include "LvMainColumns.h"
#include "ShellFiles.h"
#include "ZelmoraRoutines_Strings.h"

#include <QHash>
#include <QSet>
#include <QTreeWidget>

using namespace libkorInterface;

namespace {

// A locked wrapper-side list, unlocked when the scope ends whatever happens.
class TListLock {
public:
    // FItems is bound to what LockList returns, so Items() may only be used while this object
    // lives. Copying is deleted because a copy would unlock the list a second time.
    explicit TListLock(TThreadList<void *> &list) : FList(list), FItems(list.LockList()) {}
    ~TListLock() { FList.UnlockList(); }
    TListLock(const TListLock &) = delete;
    TListLock &operator=(const TListLock &) = delete;
    const QList<void *> &Items() const { return FItems; }

private:
    TThreadList<void *> &FList;
    QList<void *> &FItems;
};

// The tree's update bracket: no painting while a fill runs.
class TTreeUpdate {
public:
    // Remembers the state found, so that a bracket opened inside another one leaves updates off
    // until the outer one ends.
    explicit TTreeUpdate(QTreeWidget *tree) : FTree(tree), FWasEnabled(tree->updatesEnabled())
    {
        FTree->setUpdatesEnabled(false);
    }
    ~TTreeUpdate() { FTree->setUpdatesEnabled(FWasEnabled); }
    TTreeUpdate(const TTreeUpdate &) = delete;
    TTreeUpdate &operator=(const TTreeUpdate &) = delete;

private:
    QTreeWidget *FTree;
    bool FWasEnabled;
};

// A nil object or one that is no project gives false, so callers can pass the result of a lookup
// directly.
bool IsLocalProject(const TCMBase *object)
{
    const auto *project = dynamic_cast<const TCMProject *>(object);
    return project && project->FProjectType_Cache == ProjectTypeLocal;
}

// The local project has a fixed, localised caption; other objects show their display name, or
// their name when that is empty. The object must not be nil.
QString NodeText(TCMBase *object)
{
    if (IsLocalProject(object))
        return Localization::rsMyConnections;
    return object->FDisplayName_Cache.isEmpty() ? object->FName_Cache : object->FDisplayName_Cache;
}

// A new node for object below parent (at position, or last).
QTreeWidgetItem *AddNode(QTreeWidgetItem *parent, TCMBase *object, TConnectionTreeNodeKind kind,
                         const TConnectionTreeNodeSetup &setup, int position = -1)
{
    // Has to be a TConnectionTreeNode: its operator< gives the tree its order, while a plain item
    // would be sorted by its text.
    auto *node = new TConnectionTreeNode();
    node->setData(0, ConnectionTreeKindRole, int(kind));
    // Stored as quintptr, the type ConnectionTreeNodeHandle reads back; the two must change
    // together.
    node->setData(0, ConnectionTreeHandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(object->FCCHandle)));
    node->setText(0, NodeText(object));
    // Nodes start out not editable; updateFolderNodes adds that flag for folders.
    node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (position < 0)
        parent->addChild(node);
    else
        parent->insertChild(position, node);
    // Runs when the node already has its parent, roles and text, so the callback can rely on them,
    // but before the caller sorts the siblings.
    if (setup)
        setup(node, object);
    return node;
}

// A kept node takes its object's name as it is now (a renamed folder, say).
void RefreshNodeText(QTreeWidgetItem *node)
{
    // A node whose handle has no registered wrapper keeps the text it has.
    if (TCMBase *object = ConnectionTreeNodeObject(node))
        node->setText(0, NodeText(object));
}

// Moves node below parent (last), keeping it selected, current and open as
// it was.
void MoveNode(QTreeWidgetItem *node, QTreeWidgetItem *parent)
{
    // The state is read before the node is taken out, because selection, current item and
    // expansion belong to the view and are lost on removal.
    QTreeWidget *tree = node->treeWidget();
    const bool selected = node->isSelected();
    const bool current = tree && tree->currentItem() == node;
    const bool expanded = node->isExpanded();
    QTreeWidgetItem *oldParent = node->parent() ? node->parent() : (tree ? tree->invisibleRootItem() : nullptr);
    // Qt ignores addChild for an item that still has a parent, so the node must leave the old one
    // first. A top-level node reports no parent and is taken from the invisible root instead.
    if (oldParent)
        oldParent->removeChild(node);
    parent->addChild(node);
    node->setExpanded(expanded);
    // NoUpdate makes the node current without touching the selection, which is then restored
    // separately.
    if (current && tree)
        tree->setCurrentItem(node, 0, QItemSelectionModel::NoUpdate);
    node->setSelected(selected);
}

// Appends the children in their order. They are copied to a list first, since each move shortens
// the child list being walked.
void MoveChildren(QTreeWidgetItem *from, QTreeWidgetItem *to)
{
    const QList<QTreeWidgetItem *> children = [from] {
        QList<QTreeWidgetItem *> list;
        for (int i = 0; i < from->childCount(); ++i)
            list.append(from->child(i));
        return list;
    }();
    for (QTreeWidgetItem *child : children)
        MoveNode(child, to);
}

// A snapshot of the direct children, which lets callers delete or move nodes while they loop over
// it.
QList<QTreeWidgetItem *> ChildrenOf(const QTreeWidgetItem *node)
{
    QList<QTreeWidgetItem *> children;
    for (int i = 0; i < node->childCount(); ++i)
        children.append(node->child(i));
    return children;
}

// Accepts nil, so the result of a failed cast can be passed in and counts as not signed in.
bool SignedIn(TCMCloud *cloud) { return cloud && CloudAccountIsSignedIn(cloud->FCloudInstanceUUID_Cache); }

// A nil server counts as rejected; after a false result the caller may use the pointer.
bool Rejected(TCMServer *server, TCCConnType connTypeFilter, qint32 providerFilter)
{
    return !server || !ConnectionPassesTreeFilter(server, connTypeFilter, providerFilter);
}

// Sorts the direct children only, so each level that changed needs its own call.
void SortChildren(QTreeWidgetItem *node) { node->sortChildren(0, Qt::AscendingOrder); }

} // namespace

// Gives nil without a parent or an object. The new node goes last and nothing is sorted here.
QTreeWidgetItem *AddConnectionTreeNode(QTreeWidgetItem *parent, TCMBase *object, TConnectionTreeNodeKind kind,
                                       const TConnectionTreeNodeSetup &setup)
{
    return parent && object ? AddNode(parent, object, kind, setup) : nullptr;
}

// A node without the handle role yields nil as well, because the empty variant converts to 0.
void *ConnectionTreeNodeHandle(const QTreeWidgetItem *node)
{
    return node ? reinterpret_cast<void *>(node->data(0, ConnectionTreeHandleRole).value<quintptr>()) : nullptr;
}

// Only looks the wrapper up and never creates one, so a node can have a handle and still give nil
// here.
TCMBase *ConnectionTreeNodeObject(const QTreeWidgetItem *node)
{
    void *handle = ConnectionTreeNodeHandle(node);
    return handle ? ObtainCMBaseByHandle(handle, false) : nullptr;
}

// Gives -1 for a nil node or one without a kind. The validity test is needed because toInt would
// turn a missing role into 0.
int ConnectionTreeNodeKind(const QTreeWidgetItem *node)
{
    return node && node->data(0, ConnectionTreeKindRole).isValid() ? node->data(0, ConnectionTreeKindRole).toInt()
                                                                   : -1;
}

// A wrapper already registered is returned as it is, without being read again; only one created
// here has its properties fetched, inside a read bracket, so that its cached fields can be used at
// once.
TCMBase *ObtainFilledCMBaseByHandle(void *handle)
{
    if (!handle)
        return nullptr;
    if (TCMBase *registered = ObtainCMBaseByHandle(handle, false))
        return registered;
    TCMBase *wrapper = ObtainCMBaseByHandle(handle, true);
    if (wrapper) {
        TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
        wrapper->fetchProperties();
    }
    return wrapper;
}

// ccUnknown and -1 mean no restriction, and both tests must pass. With ccUnknown and provider 2, a
// connection of any type passes if its provider is 2; with ccUnknown and -1 every non-nil server
// passes.
bool ConnectionPassesTreeFilter(TCMServer *server, TCCConnType connType, qint32 serviceProvider)
{
    return server && (connType == ccUnknown || server->ConnType() == connType) &&
           (serviceProvider == -1 || server->FServiceProvider_Cache == serviceProvider);
}

void UpdateContextCloudNodes(QTreeWidget *tree, QTreeWidgetItem *parent, TCMContext *context,
                             QList<QTreeWidgetItem *> *newNodes, const TConnectionTreeNodeSetup &setup)
{
    if (!tree || !parent || !context)
        return;
    TListLock lock(context->CloudList());
    const QList<void *> &listed = lock.Items();
    // Starts as the whole list and loses each handle that already has a node; what remains gets
    // new nodes. With A, B, C listed and nodes for B and D, D goes, B stays, and A and C are added
    // if signed in.
    QList<void *> unplaced = listed;
    QList<QTreeWidgetItem *> stale;
    for (QTreeWidgetItem *node : ChildrenOf(parent)) {
        // Project nodes beside the clouds are left alone: the local project sits at this level and
        // FillConnectionTree looks after it.
        if (ConnectionTreeNodeKind(node) == ctnProject)
            continue;
        void *handle = ConnectionTreeNodeHandle(node);
        if (!listed.contains(handle)) {
            stale.append(node);
            continue;
        }
        // Struck off before the sign-in test, so a signed-out cloud loses its node and is not
        // tried again below.
        unplaced.removeOne(handle);
        if (!SignedIn(dynamic_cast<TCMCloud *>(ObtainFilledCMBaseByHandle(handle))))
            stale.append(node);
        else
            RefreshNodeText(node);
    }
    // Deleting an item also deletes its children and takes it out of its parent, so a cloud's
    // whole branch goes with it.
    qDeleteAll(stale);
    if (newNodes)
        newNodes->clear();
    for (void *handle : unplaced) {
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainFilledCMBaseByHandle(handle));
        if (!SignedIn(cloud))
            continue;
        QTreeWidgetItem *node = AddNode(parent, cloud, ctnCloud, setup);
        if (newNodes)
            newNodes->append(node);
    }
    SortChildren(parent);
}

void UpdateCloudProjectNodes(QTreeWidget *tree, QTreeWidgetItem *cloudNode, TCMCloud *cloud,
                             QList<QTreeWidgetItem *> *newNodes, const TConnectionTreeNodeSetup &setup)
{
    if (!tree || !cloudNode || !cloud)
        return;
    TListLock lock(cloud->ChildList());
    const QList<void *> &listed = lock.Items();
    QList<void *> unplaced = listed;
    QList<QTreeWidgetItem *> stale;
    for (QTreeWidgetItem *node : ChildrenOf(cloudNode)) {
        void *handle = ConnectionTreeNodeHandle(node);
        // Only project nodes belong below a cloud; a node of another kind is removed even if its
        // handle is listed.
        if (ConnectionTreeNodeKind(node) != ctnProject || !listed.contains(handle)) {
            stale.append(node);
            continue;
        }
        unplaced.removeOne(handle);
        RefreshNodeText(node);
    }
    qDeleteAll(stale);
    if (newNodes)
        newNodes->clear();
    // A listed handle whose wrapper is not a project gets no node.
    for (void *handle : unplaced)
        if (auto *project = dynamic_cast<TCMProject *>(ObtainFilledCMBaseByHandle(handle))) {
            QTreeWidgetItem *node = AddNode(cloudNode, project, ctnProject, setup);
            if (newNodes)
                newNodes->append(node);
        }
    SortChildren(cloudNode);
}

namespace {

// What the steps of updating a project's connection nodes share: the project's
// node, the filters, and the folder nodes by their virtual groups.
struct TProjectNodes {
    QTreeWidgetItem *ProjectNode = nullptr;
    bool ShowFolders = false;
    TCCConnType ConnTypeFilter = ccUnknown;
    // Here 0 is a real filter value, not the "no restriction" value -1;
    // UpdateProjectConnectionNodes sets the filters before either step reads them.
    qint32 ProviderFilter = 0;
    // Filled by updateFolderNodes and read when connections are placed. It stays empty when
    // folders are hidden, so connections then go to the project.
    QHash<void *, QTreeWidgetItem *> FolderNodes;
    // Folders that were open before, are new, or received a moved connection; they are opened once
    // all connections are in place.
    QSet<QTreeWidgetItem *> FoldersToExpand;
};

// Without folders their connections move up to the project; with them the
// folder nodes follow the project's virtual groups, the new ones editable and
// expanded.
void updateFolderNodes(TProjectNodes &nodes, TCMProject *project, QList<QTreeWidgetItem *> *newFolderNodes,
                       const TConnectionTreeNodeSetup &setup)
{
    if (!nodes.ShowFolders) {
        for (QTreeWidgetItem *node : ChildrenOf(nodes.ProjectNode))
            if (ConnectionTreeNodeKind(node) == ctnVirtualGroup) {
                // The connections must move out first, as deleting the folder node would delete
                // them with it.
                MoveChildren(node, nodes.ProjectNode);
                delete node;
            }
    } else {
        TListLock lock(project->ChildVirtualGroupList());
        const QList<void *> &listed = lock.Items();
        for (QTreeWidgetItem *node : ChildrenOf(nodes.ProjectNode)) {
            if (ConnectionTreeNodeKind(node) != ctnVirtualGroup)
                continue;
            void *handle = ConnectionTreeNodeHandle(node);
            if (!listed.contains(handle)) {
                // The folder is gone but its connections may still exist. Moved up, they are
                // checked by updateConnectionNodes like other direct children of the project and
                // keep their selection.
                MoveChildren(node, nodes.ProjectNode);
                delete node;
                continue;
            }
            nodes.FolderNodes.insert(handle, node);
            RefreshNodeText(node);
            if (node->isExpanded())
                nodes.FoldersToExpand.insert(node);
        }
        for (void *handle : listed) {
            // Skips folders that kept their node, and also a handle listed twice, since each new
            // node is entered in the map.
            if (nodes.FolderNodes.contains(handle))
                continue;
            auto *folder = dynamic_cast<TCMVirtualGroup *>(ObtainFilledCMBaseByHandle(handle));
            if (!folder)
                continue;
            QTreeWidgetItem *node = AddNode(nodes.ProjectNode, folder, ctnVirtualGroup, setup, 0);
            // Added to the flags already there, so whatever flags the setup callback gave the node
            // survive.
            node->setFlags(node->flags() | Qt::ItemIsEditable);
            nodes.FolderNodes.insert(handle, node);
            nodes.FoldersToExpand.insert(node);
            if (newFolderNodes)
                newFolderNodes->append(node);
        }
    }
}

// The connections that moved between the project and its folders go to their place.
void moveConnectionNodes(TProjectNodes &nodes, const QList<QTreeWidgetItem *> &toProject,
                         const QList<QPair<QTreeWidgetItem *, void *>> &toFolder)
{
    for (QTreeWidgetItem *node : toProject)
        MoveNode(node, nodes.ProjectNode);
    for (const auto &[node, folderHandle] : toFolder) {
        // Gives nil when the connection names a folder that has no node; such a connection is
        // placed at the project so that it stays visible.
        QTreeWidgetItem *folderNode = nodes.FolderNodes.value(folderHandle);
        // A connection already below its folder is not moved, and the folder is then not forced
        // open on its account.
        if (folderNode && node->parent() != folderNode) {
            MoveNode(node, folderNode);
            nodes.FoldersToExpand.insert(folderNode);
        } else if (!folderNode && node->parent() != nodes.ProjectNode) {
            MoveNode(node, nodes.ProjectNode);
        }
    }
}

// The connection nodes that stay are refreshed and moved where their folder
// now is, the others go, the unplaced connections get nodes; then the folders
// open and everything is sorted.
void updateConnectionNodes(TProjectNodes &nodes, TCMProject *project, QList<QTreeWidgetItem *> *newConnectionNodes,
                           const TConnectionTreeNodeSetup &setup)
{
    TListLock lock(project->ChildList());
    const QList<void *> &listed = lock.Items();
    QList<void *> unplaced = listed;
    QList<QTreeWidgetItem *> stale;
    QList<QTreeWidgetItem *> toProject;
    QList<QPair<QTreeWidgetItem *, void *>> toFolder;
    // A listed connection that passes the filters leaves the unplaced list;
    // the others lose their node.
    const auto keep = [&](QTreeWidgetItem *node) -> TCMServer * {
        void *handle = ConnectionTreeNodeHandle(node);
        auto *server = dynamic_cast<TCMServer *>(ConnectionTreeNodeObject(node));
        // A rejected handle stays in unplaced and is tried again below. That matters when the
        // wrapper was merely not registered: the later step creates and reads it, and the
        // connection gets a new node if it passes the filters.
        if (!listed.contains(handle) || Rejected(server, nodes.ConnTypeFilter, nodes.ProviderFilter)) {
            stale.append(node);
            return nullptr;
        }
        unplaced.removeOne(handle);
        RefreshNodeText(node);
        return server;
    };
    for (QTreeWidgetItem *node : ChildrenOf(nodes.ProjectNode)) {
        const int kind = ConnectionTreeNodeKind(node);
        if (kind == ctnVirtualGroup && nodes.ShowFolders) {
            void *folderHandle = ConnectionTreeNodeHandle(node);
            for (QTreeWidgetItem *child : ChildrenOf(node)) {
                // A node below a folder that is no connection is never passed to keep; it goes
                // straight to the stale nodes.
                TCMServer *server = ConnectionTreeNodeKind(child) == ctnServer ? keep(child) : nullptr;
                if (ConnectionTreeNodeKind(child) != ctnServer)
                    stale.append(child);
                else if (server && server->VirtualGroupHandle_Cache() != folderHandle) {
                    if (server->VirtualGroupHandle_Cache())
                        toFolder.append({child, server->VirtualGroupHandle_Cache()});
                    else
                        toProject.append(child);
                }
            }
        } else if (kind == ctnServer) {
            // With folders hidden, updateFolderNodes has already moved every folder's children up,
            // so this branch sees all connections and none is sent to a folder.
            TCMServer *server = keep(node);
            if (server && nodes.ShowFolders && server->VirtualGroupHandle_Cache())
                toFolder.append({node, server->VirtualGroupHandle_Cache()});
        } else {
            stale.append(node);
        }
    }
    // Stale nodes are never in toProject or toFolder, because keep returned nil for them, so the
    // moves that follow touch no deleted node. Moves wait until here so that the loop above sees
    // each node once.
    qDeleteAll(stale);
    if (nodes.ShowFolders)
        moveConnectionNodes(nodes, toProject, toFolder);
    for (void *handle : unplaced) {
        auto *server = dynamic_cast<TCMServer *>(ObtainFilledCMBaseByHandle(handle));
        if (Rejected(server, nodes.ConnTypeFilter, nodes.ProviderFilter))
            continue;
        // A connection without a folder, or whose folder has no node, finds nothing in the map and
        // goes below the project.
        QTreeWidgetItem *parent =
            nodes.ShowFolders ? nodes.FolderNodes.value(server->VirtualGroupHandle_Cache()) : nullptr;
        QTreeWidgetItem *node = AddNode(parent ? parent : nodes.ProjectNode, server, ctnServer, setup);
        if (newConnectionNodes)
            newConnectionNodes->append(node);
    }
    if (nodes.ShowFolders)
        for (QTreeWidgetItem *folderNode : nodes.FoldersToExpand)
            folderNode->setExpanded(true);
    // The project's children and each folder's children are sorted separately, as one call does
    // not reach deeper levels.
    SortChildren(nodes.ProjectNode);
    for (QTreeWidgetItem *folderNode : nodes.FolderNodes)
        SortChildren(folderNode);
}

} // namespace

void UpdateProjectConnectionNodes(QTreeWidget *tree, QTreeWidgetItem *projectNode, TCMProject *project,
                                  bool showFolders, TCCConnType connTypeFilter, qint32 providerFilter,
                                  QList<QTreeWidgetItem *> *newFolderNodes,
                                  QList<QTreeWidgetItem *> *newConnectionNodes, const TConnectionTreeNodeSetup &setup)
{
    if (!tree || !projectNode || !project)
        return;
    // Both lists are optional. They are emptied here because the two steps only append to them.
    if (newFolderNodes)
        newFolderNodes->clear();
    if (newConnectionNodes)
        newConnectionNodes->clear();
    TProjectNodes nodes;
    nodes.ProjectNode = projectNode;
    nodes.ShowFolders = showFolders;
    nodes.ConnTypeFilter = connTypeFilter;
    nodes.ProviderFilter = providerFilter;
    // Folders come first: the connection step needs the finished folder map to decide where each
    // node goes.
    updateFolderNodes(nodes, project, newFolderNodes, setup);
    updateConnectionNodes(nodes, project, newConnectionNodes, setup);
}

void FillConnectionTree(QTreeWidget *tree, TCMContext *context, bool showLocalProject, bool showFolders,
                        TCCConnType connTypeFilter, qint32 providerFilter, const TConnectionTreeNodeSetup &setup)
{
    if (!tree || !context)
        return;
    TTreeUpdate update(tree);
    QList<QTreeWidgetItem *> newClouds, newProjects, newFolders;
    QTreeWidgetItem *root = tree->invisibleRootItem();
    UpdateContextCloudNodes(tree, root, context, &newClouds, setup);
    // Kept clouds are walked as well as new ones, since their projects and connections may have
    // changed.
    for (QTreeWidgetItem *cloudNode : ChildrenOf(root)) {
        if (ConnectionTreeNodeKind(cloudNode) != ctnCloud)
            continue;
        UpdateCloudProjectNodes(tree, cloudNode, dynamic_cast<TCMCloud *>(ConnectionTreeNodeObject(cloudNode)),
                                &newProjects, setup);
        // Only new nodes are opened, here and for projects; a kept node stays open or closed as
        // the user left it.
        if (newClouds.contains(cloudNode))
            cloudNode->setExpanded(true);
        for (QTreeWidgetItem *projectNode : ChildrenOf(cloudNode)) {
            UpdateProjectConnectionNodes(tree, projectNode,
                                         dynamic_cast<TCMProject *>(ConnectionTreeNodeObject(projectNode)),
                                         showFolders, connTypeFilter, providerFilter, &newFolders, nullptr, setup);
            // The list is refilled for each project, so it has to be used before the next call.
            for (QTreeWidgetItem *folderNode : newFolders)
                folderNode->setExpanded(true);
            if (newProjects.contains(projectNode))
                projectNode->setExpanded(true);
        }
    }
    QTreeWidgetItem *localNode = nullptr;
    // The local project is recognised by its wrapper's project type, not by its place among the
    // root's children.
    for (QTreeWidgetItem *node : ChildrenOf(root))
        if (ConnectionTreeNodeKind(node) == ctnProject && IsLocalProject(ConnectionTreeNodeObject(node))) {
            localNode = node;
            break;
        }
    if (!showLocalProject) {
        // Takes the connections below it along; when there was no such node, deleting nil does
        // nothing.
        delete localNode;
        return;
    }
    auto *local = dynamic_cast<TCMProject *>(ObtainFilledCMBaseByHandle(context->FLocalProjectHandle_Cache));
    if (!local)
        return;
    const bool added = !localNode;
    if (added)
        localNode = AddNode(root, local, ctnProject, setup);
    UpdateProjectConnectionNodes(tree, localNode, local, showFolders, connTypeFilter, providerFilter, &newFolders,
                                 nullptr, setup);
    for (QTreeWidgetItem *folderNode : newFolders)
        folderNode->setExpanded(true);
    // The root was last sorted before this node existed, so it is sorted again only when the node
    // is new; a kept one already has its place.
    if (added) {
        localNode->setExpanded(true);
        SortChildren(root);
    }
}

// Empty nodes are collected first and deleted after the walk. A cloud counts as empty when it has
// no child node at all, so a cloud with an empty project stays.
void RemoveEmptyCloudNodes(QTreeWidget *tree)
{
    if (!tree)
        return;
    QList<QTreeWidgetItem *> empty;
    for (QTreeWidgetItem *node : ChildrenOf(tree->invisibleRootItem()))
        if (ConnectionTreeNodeKind(node) == ctnCloud && node->childCount() == 0)
            empty.append(node);
    qDeleteAll(empty);
}

// Covers projects at the top level and below clouds. A project that holds just an empty folder is
// not empty. Because this can leave a cloud without children, it must run before
// RemoveEmptyCloudNodes if both are to go.
void RemoveEmptyProjectNodes(QTreeWidget *tree)
{
    if (!tree)
        return;
    QList<QTreeWidgetItem *> empty;
    for (QTreeWidgetItem *node : ChildrenOf(tree->invisibleRootItem())) {
        const int kind = ConnectionTreeNodeKind(node);
        if (kind == ctnProject && node->childCount() == 0)
            empty.append(node);
        else if (kind == ctnCloud)
            for (QTreeWidgetItem *child : ChildrenOf(node))
                if (ConnectionTreeNodeKind(child) == ctnProject && child->childCount() == 0)
                    empty.append(child);
    }
    qDeleteAll(empty);
}

// Negative puts node1 first, positive puts node2 first, 0 leaves them equal. Rules for the kinds
// come first, then the names decide; nodes whose wrapper is not found compare as equal.
int CompareConnectionTreeNodes(const QTreeWidget *tree, const QTreeWidgetItem *node1, const QTreeWidgetItem *node2,
                               int)
{
    if (!tree || !node1 || !node2)
        return 0;
    TCMBase *first = ConnectionTreeNodeObject(node1);
    TCMBase *second = ConnectionTreeNodeObject(node2);
    if (!first || !second)
        return 0;
    const int kind1 = ConnectionTreeNodeKind(node1);
    const int kind2 = ConnectionTreeNodeKind(node2);
    // Connections leave their order entirely to the wrapper's own comparison by name.
    if (kind1 == ctnServer && kind2 == ctnServer)
        return first->compareWith(second, loName);
    if (kind1 == kind2 && kind1 == ctnProject) {
        const auto *project1 = dynamic_cast<const TCMProject *>(first);
        const auto *project2 = dynamic_cast<const TCMProject *>(second);
        if (project1 && project2) {
            const bool shared1 = project1->FCloudProjectIsSharedByOthers_Cache;
            const bool shared2 = project2->FCloudProjectIsSharedByOthers_Cache;
            // Projects shared by others come after the rest: if only the first is shared the
            // result is 1, and the names are not looked at.
            if (shared1 != shared2)
                return shared1 ? 1 : -1;
            // Two shared projects are grouped by owner; with the same owner they fall through to
            // the comparison by project name.
            if (shared1)
                if (const int byOwner = NaturalCompareStr(project1->FCloudOwnerFullName_Cache,
                                                          project2->FCloudOwnerFullName_Cache))
                    return byOwner;
        }
    } else if (kind1 == kind2 && kind1 == ctnCloud) {
        const bool public1 = dynamic_cast<TCMPublicCloud *>(first) != nullptr;
        const bool public2 = dynamic_cast<TCMPublicCloud *>(second) != nullptr;
        // A public cloud comes before one of another class, whatever their names.
        if (public1 != public2)
            return public1 ? -1 : 1;
    } else if (kind1 != kind2) {
        // Folders come before the connections beside them.
        if (kind1 == ctnVirtualGroup)
            return -1;
        if (kind2 == ctnVirtualGroup)
            return 1;
        // The local project comes before the clouds at the top level.
        if (IsLocalProject(first))
            return -1;
        if (IsLocalProject(second))
            return 1;
        return 0;
    }
    // Compares the name, not the display name a node may show, so the order can differ from the
    // visible captions.
    return NaturalCompareStr(first->FName_Cache, second->FName_Cache);
}

// Stops at the first signed-in cloud; the list is unlocked on that early return too. Clouds not
// registered yet get a wrapper and are read on the way.
bool HasSignedInCloud(TCMContext *context)
{
    if (!context)
        return false;
    TListLock lock(context->CloudList());
    for (void *handle : lock.Items())
        if (SignedIn(dynamic_cast<TCMCloud *>(ObtainFilledCMBaseByHandle(handle))))
            return true;
    return false;
}

// Only the first file name counts. The extension is compared with its dot and in lower case, so
// "Sales.ZCharts" gives ".zcharts" and is accepted; an empty list gives false.
bool IsChartsWorkspaceFileItem(const QStringList &fileNames)
{
    if (fileNames.isEmpty())
        return false;
    QString name, extension;
    SplitFileNameExtension(fileNames.first(), name, extension);
    extension = extension.toLower();
    return extension == QLatin1String(".zbi") || extension == QLatin1String(".zcharts");
}

// Called by Qt while sorting. Equal nodes must give false both ways, which the strict test against
// 0 ensures.
bool TConnectionTreeNode::operator<(const QTreeWidgetItem &other) const
{
    return CompareConnectionTreeNodes(treeWidget(), this, &other, 0) < 0;
}
