// The add-data-source dialog's tree of existing connections that a data
// source may link: only the chosen connection type and service provider, in
// the workspace's own project (with its folders), or, for a workspace that
// belongs to no project yet, in the cloud projects with the rule that all
// checked connections come from one project. The shared connection-tree
// routines fill it and bring it in step on every refresh, so the user's
// expansion, selection and checks survive.
#include "AddDataSourceDialog.h"

#include "CCZelmora.h"
#include "CMChartsFileServer.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "ConnectionInformation.h"
#include "GroupNames.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "LvMainColumns.h"
#include "NotificationBar.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>

using namespace libkorInterface;

namespace {

constexpr int NodeKindRole = ConnectionTreeKindRole;
// Holds the grey text of a node: SetupLinkServerNode writes it and TLinkServersDelegate draws it.
constexpr int SuffixRole = Qt::UserRole + 4;

// The first four take the shared tree's own kind values, because both are read from the same item
// role. lkWorkspace is set by UpdateWorkspaceConnectionNodes on the root node it creates.
enum TLinkNodeKind {
    lkCloud = ctnCloud,
    lkProject = ctnProject,
    lkGroup = ctnVirtualGroup,
    lkServer = ctnServer,
    lkWorkspace = 100, // the connections the workspace's data sources keep as their own
};

// The kind that OnCloudObjectListFetched lets through; it ignores notifications with another
// value.
constexpr std::uintptr_t ProjectObjectType = 718;
// The connection kinds whose lists the tree follows.
constexpr std::uintptr_t FollowedServerTypes[] = {796, 797, 798, 800, 801, 805, 806, 807};
constexpr qint32 FirstAnimationImage = 241;
constexpr qint32 MyConnectionsImage = 128;

void *LinkNodeHandleOf(const QTreeWidgetItem *item) { return ConnectionTreeNodeHandle(item); }

TCMBase *WrapperOf(const QTreeWidgetItem *item) { return ConnectionTreeNodeObject(item); }

// A wrapper with its properties read.
TCMBase *FetchedWrapper(void *handle)
{
    // A missing wrapper is passed on as null, so callers test the result or put it through
    // dynamic_cast, which keeps null as null. Callers that go on to read cached fields such as
    // FProjectType_Cache come through here first.
    TCMBase *wrapper = ObtainCMBaseByHandle(handle, true);
    if (wrapper) {
        wrapper->beginReadAccess();
        wrapper->fetchProperties();
        wrapper->endAccess();
    }
    return wrapper;
}

// Draws a node's text with its grey suffix (a project's owner, a
// connection's profile).
class TLinkServersDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // Without a suffix the standard drawing is enough. With one, the text has to be drawn by
        // hand, since the standard item has one colour for its whole text.
        const QString suffix = index.data(SuffixRole).toString();
        if (suffix.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
        // The style draws the background, check box and icon with the text emptied; otherwise the
        // node's text would be painted twice.
        plain.text.clear();
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);
        QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &plain, widget);
        painter->save();
        painter->setPen(plain.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText
                                                                                   : QPalette::Text));
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        painter->drawText(area, flags, text);
        // The suffix starts where the text and one space end: with the area at 40 and a width of
        // 60 it begins at 100. It keeps the disabled colour even on a selected row.
        area.setLeft(area.left() + plain.fontMetrics.horizontalAdvance(text + QLatin1Char(' ')));
        painter->setPen(plain.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(area, flags, suffix);
        painter->restore();
    }
};

} // namespace

// ---- Owner and filling ------------------------------------------------------------------

void *TChartsAddDataSourceConnectionForm::ObtainLinkServersOwner()
{
    // Returns the handle of the project whose connections may be linked, or null when the choice
    // is still open. FillLinkServersTree turns null into the full tree of cloud projects.
    void *owner = CoreFacade->chartsWorkspaceFormObtainWorkspaceOwner(FWorkspaceDesignFormHandle);
    if (!owner)
        return nullptr;
    if (CoreFacade->designFormIsNew(FWorkspaceDesignFormHandle)) {
        // A new workspace of the local project may still go to any project.
        auto *project = dynamic_cast<TCMProject *>(FetchedWrapper(owner));
        if (project) {
            project->beginReadAccess();
            const bool local = project->ProjectType() == ProjectTypeLocal;
            project->endAccess();
            if (local)
                return nullptr;
        }
    }
    return owner;
}

// Runs as the setup callback of the shared tree routines and for the connections under the
// workspace root, so nodes look and behave alike wherever they come from. It expects the kind to
// be stored on the node already.
void TChartsAddDataSourceConnectionForm::SetupLinkServerNode(QTreeWidgetItem *ANode, TCMBase *AObject)
{
    const int kind = ANode->data(0, NodeKindRole).toInt();
    auto *project = dynamic_cast<TCMProject *>(AObject);
    const bool localProject = project && project->FProjectType_Cache == ProjectTypeLocal;
    ANode->setSizeHint(0, QSize(0, kind == lkCloud || localProject ? 30 : 20));
    // This replaces the item's flags, so a check box has to be allowed again for connections
    // below; clouds, projects and folders stay without one.
    ANode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    qint32 image = AObject->ImageIndex();
    if (localProject)
        image = MyConnectionsImage;
    else if (const QString owner = TCMProject::SharedOwnerText(project); !owner.isEmpty())
        ANode->setData(0, SuffixRole, owner);
    if (auto *server = dynamic_cast<TCMServer *>(AObject)) {
        image = server->ImageIndexOpened();
        if (!server->FDefaultProfileActive_Cache)
            ANode->setData(0, SuffixRole, QStringLiteral("- ") + server->FProfileName_Cache);
        ANode->setFlags(ANode->flags() | Qt::ItemIsUserCheckable);
        // The connections the data source has already are shown checked and
        // cannot be unchecked.
        const bool linked = FOldCheckedServersList.contains(server->FCCHandle);
        ANode->setCheckState(0, linked ? Qt::Checked : Qt::Unchecked);
        // A disabled node cannot be toggled by the user, and vtLinkServersDblClick and the
        // restoring of checks in UpdateWorkspaceConnectionNodes skip it too. It still counts as
        // checked in CheckedLinkServerNodes.
        if (linked)
            ANode->setFlags(ANode->flags() & ~Qt::ItemIsEnabled);
    }
    QIcon icon;
    LoadImageFromImageList(il16x16, this, &icon, image, false);
    ANode->setIcon(0, icon);
}

// Starts the tree anew for one type and provider. Both are stored because later refreshes call
// RefillLinkServersTree without arguments. The owner and the mode are settled here, before the
// refill that depends on them.
void TChartsAddDataSourceConnectionForm::FillLinkServersTree(TCCConnType AConnType, qint32 AServiceProvider)
{
    FPreparedConnType = AConnType;
    FPreparedServiceProvider = AServiceProvider;
    // The delegate is installed on the first call only; later calls find it in place.
    if (!vtLinkServers->itemDelegate() || !dynamic_cast<TLinkServersDelegate *>(vtLinkServers->itemDelegate()))
        vtLinkServers->setItemDelegate(new TLinkServersDelegate(vtLinkServers));
    {
        // Another kind of connection: a tree of its own.
        const QSignalBlocker blocker(vtLinkServers);
        vtLinkServers->clear();
    }
    // The clear above has deleted the node this pointed to; the refill sets it again when the
    // project is the local one.
    FMyConnectionsNode = nullptr;
    FLinkServersOwner = ObtainLinkServersOwner();
    FShowFullCloudConnectionsTree = FLinkServersOwner == nullptr;
    vtLinkServers->setProperty("hasPopup", FShowFullCloudConnectionsTree);
    // The lists the tree reads, as the core library has them now; later
    // changes come with its list notifications.
    if (FShowFullCloudConnectionsTree) {
        if (TCMBase *context = FetchedWrapper(CoreFacade->getZelmoraContext()))
            SyncObjectChildList(context, gnCloud);
    } else if (TCMBase *project = FetchedWrapper(FLinkServersOwner)) {
        SyncObjectChildList(project, gnServer);
    }
    RefillLinkServersTree();
    plNotificationBar->hide();
    // Worked out after the refill, because connections that are already linked get their checks
    // there. The warning is armed only in the full tree, if it was not dismissed before and
    // nothing is checked yet; vtLinkServersChecked shows it at the first check.
    FShouldShowProjectBaseWarning =
        FShowFullCloudConnectionsTree && !FProjectBaseWarningDismissed && CheckedLinkServerNodes().isEmpty();
}

// Brings the existing tree in step instead of rebuilding it, in one of two modes: all clouds, or
// the owner's project alone. The workspace's own connections, the one-project rule, the filter and
// the information panel follow in that order, since each works on the nodes the earlier steps
// left.
void TChartsAddDataSourceConnectionForm::RefillLinkServersTree()
{
    const TConnectionTreeNodeSetup setup = [this](QTreeWidgetItem *node, TCMBase *object) {
        SetupLinkServerNode(node, object);
    };
    {
        const QSignalBlocker blocker(vtLinkServers);
        if (FShowFullCloudConnectionsTree) {
            // Every signed-in cloud with its projects; the local project is not offered.
            auto *context = dynamic_cast<TCMContext *>(ObtainFilledCMBaseByHandle(CoreFacade->getZelmoraContext()));
            FillConnectionTree(vtLinkServers, context, false, true, FPreparedConnType, FPreparedServiceProvider,
                               setup);
            // Projects go first: a cloud whose projects were all removed becomes empty only then,
            // and the second call can remove it.
            RemoveEmptyProjectNodes(vtLinkServers);
            RemoveEmptyCloudNodes(vtLinkServers);
            FIsLinkServerListEmpty = vtLinkServers->topLevelItemCount() == 0;
        } else if (auto *project = dynamic_cast<TCMProject *>(FetchedWrapper(FLinkServersOwner))) {
            QTreeWidgetItem *projectNode = nullptr;
            // The node is looked up by kind and handle, so a refresh reuses it and keeps its
            // expansion and its children.
            for (QTreeWidgetItemIterator it(vtLinkServers); *it && !projectNode; ++it)
                if ((*it)->data(0, NodeKindRole).toInt() == lkProject && LinkNodeHandleOf(*it) == FLinkServersOwner)
                    projectNode = *it;
            const bool added = !projectNode;
            if (added) {
                // A cloud project stands below its cloud.
                QTreeWidgetItem *parent = vtLinkServers->invisibleRootItem();
                if (project->FProjectType_Cache == ProjectTypeCloud)
                    if (TCMBase *cloud = FetchedWrapper(project->CCCloud()))
                        if (QTreeWidgetItem *cloudNode = AddConnectionTreeNode(parent, cloud, ctnCloud, setup)) {
                            cloudNode->setExpanded(true);
                            parent = cloudNode;
                        }
                projectNode = AddConnectionTreeNode(parent, project, ctnProject, setup);
            }
            UpdateProjectConnectionNodes(vtLinkServers, projectNode, project, true, FPreparedConnType,
                                         FPreparedServiceProvider, nullptr, nullptr, setup);
            // Expanded only when it is new; a project the user has collapsed stays collapsed on a
            // refresh.
            if (added)
                projectNode->setExpanded(true);
            if (project->FProjectType_Cache == ProjectTypeLocal)
                FMyConnectionsNode = projectNode;
            // The project node stands in the tree even without connections, so counting top-level
            // nodes would not do here; the list is empty when no connection node exists.
            FIsLinkServerListEmpty = true;
            for (QTreeWidgetItemIterator it(vtLinkServers); *it; ++it)
                if ((*it)->data(0, NodeKindRole).toInt() == lkServer)
                    FIsLinkServerListEmpty = false;
        }
    }
    // Has to come after the emptiness flag is set above, because it clears that flag when the
    // workspace has connections to show.
    UpdateWorkspaceConnectionNodes();
    if (FShowFullCloudConnectionsTree) {
        const QList<QTreeWidgetItem *> nodes = CheckedLinkServerNodes();
        // All checked connections share one project under the rule, so the first one names it.
        // With none checked, null is passed.
        TCMBase *first = nodes.isEmpty() ? nullptr : WrapperOf(nodes.first());
        UpdateLinkServersEnabledState(first ? first->CCProject() : nullptr);
    }
    ApplyLinkServersFilter();
    UpdateObjectInformation();
}

void TChartsAddDataSourceConnectionForm::UpdateWorkspaceConnectionNodes()
{
    // The connections that the workspace's data sources keep as their own
    // (not those of imported files): of the chosen type, one of each name.
    QList<TCMServer *> servers;
    QStringList names;
    for (void *handle : WorkspaceSourceServers(true)) {
        auto *server = dynamic_cast<TCMServer *>(FetchedWrapper(handle));
        if (server && !dynamic_cast<TCMChartsFileServer *>(server) &&
            ConnectionPassesTreeFilter(server, FPreparedConnType, FPreparedServiceProvider))
            servers.append(server);
    }
    // A data source keeps its own copy of a connection it links: the copies
    // show once, as the one the data source has when it has one.
    std::stable_partition(servers.begin(), servers.end(),
                          [this](TCMServer *server) { return FOldCheckedServersList.contains(server->FCCHandle); });
    // Keeps the first server of each name. Since the linked ones were moved to the front, a linked
    // copy wins: [A, B, linked A] becomes [linked A, A, B] and ends as [linked A, B]. The
    // predicate remembers names by reference, so copies of it made by the algorithm share one
    // list.
    servers.erase(std::remove_if(servers.begin(), servers.end(),
                                 [&names](TCMServer *server) {
                                     const QString name = server->Name();
                                     if (names.contains(name))
                                         return true;
                                     names.append(name);
                                     return false;
                                 }),
                  servers.end());
    QTreeWidgetItem *root = nullptr;
    for (int index = 0; index < vtLinkServers->topLevelItemCount() && !root; ++index)
        if (vtLinkServers->topLevelItem(index)->data(0, NodeKindRole).toInt() == lkWorkspace)
            root = vtLinkServers->topLevelItem(index);
    const QSignalBlocker blocker(vtLinkServers);
    if (servers.isEmpty()) {
        // Deleting the item also takes it out of the tree, and null is allowed when there was no
        // root. FIsLinkServerListEmpty stays as the refill has set it.
        delete root;
        return;
    }
    // Checks made before a refresh stay.
    QSet<void *> checked;
    // The children are made anew each time, so their checks are remembered by connection handle,
    // not by item. The root itself is reused.
    if (root) {
        for (int child = 0; child < root->childCount(); ++child)
            if (root->child(child)->checkState(0) == Qt::Checked)
                checked.insert(LinkNodeHandleOf(root->child(child)));
        qDeleteAll(root->takeChildren());
    } else {
        root = new QTreeWidgetItem(vtLinkServers);
        root->setText(0, Localization::rsAddDSWorkspaceConnections);
        root->setData(0, NodeKindRole, lkWorkspace);
        root->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        root->setSizeHint(0, QSize(0, 30));
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, MyConnectionsImage, false);
        root->setIcon(0, icon);
        root->setExpanded(true);
    }
    for (TCMServer *server : servers) {
        QTreeWidgetItem *node = AddConnectionTreeNode(root, server, ctnServer, [this](QTreeWidgetItem *item, TCMBase *object) {
            SetupLinkServerNode(item, object);
        });
        // Only enabled nodes get their check back. A disabled one belongs to a linked connection,
        // which SetupLinkServerNode has checked already.
        if (node && checked.contains(server->FCCHandle) && (node->flags() & Qt::ItemIsEnabled))
            node->setCheckState(0, Qt::Checked);
    }
    root->setExpanded(true);
    FIsLinkServerListEmpty = false;
}

void TChartsAddDataSourceConnectionForm::ApplyLinkServersFilter()
{
    const QString key = edLinkServersFilter->text().toUpper();
    // Works from the leaves up: a node is shown when its own text or something below it matches,
    // and top-level nodes always are. A matching folder does not bring its children with it: for
    // "ORD", the folder "Orders" shows but a child "Sales" is hidden. The grey suffix is not
    // searched.
    std::function<bool(QTreeWidgetItem *, bool)> apply = [&](QTreeWidgetItem *item, bool root) {
        bool childShown = false;
        // The recursive call has to stand before childShown; the other way round, the first match
        // would end the evaluation and leave the later children with their old visibility.
        for (int index = 0; index < item->childCount(); ++index)
            childShown = apply(item->child(index), false) || childShown;
        const bool shown = root || key.isEmpty() || childShown || item->text(0).toUpper().contains(key);
        item->setHidden(!shown);
        return shown;
    };
    for (int index = 0; index < vtLinkServers->topLevelItemCount(); ++index)
        apply(vtLinkServers->topLevelItem(index), true);
}

QList<QTreeWidgetItem *> TChartsAddDataSourceConnectionForm::CheckedLinkServerNodes() const
{
    QList<QTreeWidgetItem *> checked;
    // The iterator also visits hidden and disabled items, so checks survive a filter and the
    // already linked connections are included.
    for (QTreeWidgetItemIterator it(vtLinkServers); *it; ++it)
        if ((*it)->data(0, NodeKindRole).toInt() == lkServer && (*it)->checkState(0) == Qt::Checked)
            checked.append(*it);
    return checked;
}

// ---- Checking and the one-project rule ----------------------------------------------------

void TChartsAddDataSourceConnectionForm::vtLinkServersChecked(QTreeWidgetItem *ANode)
{
    // The checked node becomes the current one, which is the node the information panel and the
    // refresh action read.
    vtLinkServers->setCurrentItem(ANode);
    if (!FShowFullCloudConnectionsTree)
        return;
    // With no check left the restriction is dropped; with exactly one, that connection's project
    // becomes the permitted one. With two or more nothing needs to change, because the first check
    // has already set the project.
    const QList<QTreeWidgetItem *> checked = CheckedLinkServerNodes();
    if (checked.isEmpty())
        UpdateLinkServersEnabledState(nullptr);
    else if (checked.size() == 1)
        if (TCMBase *object = WrapperOf(checked.first()))
            UpdateLinkServersEnabledState(object->CCProject());
    // Shown once per arming: the flag is cleared with the display, so further checks do not bring
    // the notice back.
    if (FShouldShowProjectBaseWarning && plNotificationBar->isHidden() && !checked.isEmpty()) {
        FNotificationBar->SetMessage(Localization::rsAddDSProjectBaseWarning);
        plNotificationBar->show();
        FShouldShowProjectBaseWarning = false;
    }
}

// Flattens the tree into plain rule records, lets LinkServersDisabledStates decide, and writes the
// answer back to the nodes. It does nothing when only the owner's project is shown, as there is no
// other project to exclude.
void TChartsAddDataSourceConnectionForm::UpdateLinkServersEnabledState(void *AProjectHandle)
{
    if (!FShowFullCloudConnectionsTree)
        return;
    void *cloud = nullptr;
    void *project = nullptr;
    if (AProjectHandle)
        if (TCMBase *wrapper = FetchedWrapper(AProjectHandle)) {
            cloud = wrapper->CCCloud();
            // A wrapper that names no project of its own is taken to be the project, so the handle
            // passed in is used.
            project = wrapper->CCProject() ? wrapper->CCProject() : AProjectHandle;
        }
    QList<TLinkServersRuleNode> rules;
    QList<QTreeWidgetItem *> nodes;
    // Clouds, their projects, and everything below a project (folders and
    // connections), each after its parent.
    std::function<void(QTreeWidgetItem *, qint32)> walk = [&](QTreeWidgetItem *node, qint32 parent) {
        const int kind = node->data(0, NodeKindRole).toInt();
        const qint32 level = kind == lkCloud ? 0 : kind == lkProject ? 1 : 2;
        const qint32 index = qint32(nodes.size());
        rules.append({LinkNodeHandleOf(node), level, parent});
        nodes.append(node);
        for (int child = 0; child < node->childCount(); ++child)
            walk(node->child(child), index);
    };
    for (int root = 0; root < vtLinkServers->topLevelItemCount(); ++root)
        walk(vtLinkServers->topLevelItem(root), -1);
    const QSet<void *> linked(FOldCheckedServersList.begin(), FOldCheckedServersList.end());
    const QList<bool> disabled = LinkServersDisabledStates(rules, cloud, project, linked);
    // Changing flags raises the tree's item-changed signal, which must not be taken for a check
    // made by the user.
    const QSignalBlocker blocker(vtLinkServers);
    for (qsizetype index = 0; index < nodes.size(); ++index) {
        const Qt::ItemFlags flags = nodes[index]->flags();
        // Sets the flag both ways, so nodes disabled by an earlier choice become available again
        // when the answer changes.
        nodes[index]->setFlags(disabled[index] ? flags & ~Qt::ItemIsEnabled : flags | Qt::ItemIsEnabled);
    }
}

void TChartsAddDataSourceConnectionForm::vtLinkServersDblClick(QTreeWidgetItem *ANode)
{
    // Accepts only the current node, and only an enabled connection; a double click on a folder or
    // a linked connection does nothing.
    if (!ANode || ANode != vtLinkServers->currentItem() || ANode->data(0, NodeKindRole).toInt() != lkServer ||
        !(ANode->flags() & Qt::ItemIsEnabled))
        return;
    // Disarmed before the check is set, so that no warning appears while the dialog is being
    // confirmed.
    FShouldShowProjectBaseWarning = false;
    ANode->setCheckState(0, Qt::Checked);
    btOKClick();
}

// ---- Information panel ----------------------------------------------------------------

void TChartsAddDataSourceConnectionForm::ClearObjectInformation()
{
    // The connection panel stays visible with dashes, so the area is not blank when nothing is
    // selected; the other two panels are hidden.
    plConnectionInformation->show();
    for (QLabel *value : {laConnectionTypeValue, laConnectionNameValue, laServerVersionValue, laHostNameIpAddressValue,
                          laPortValue, laUserNameValue, laEncodingValue, laSSHHostNameIpAddressValue,
                          laHTTPTunnelURLValue, laConnectionCloudObjectUUIDValue, laProjectNameValue,
                          laProjectOwnerValue, laProjectCloudObjectUUIDValue, laCloudNameValue, laCloudHostValue,
                          laCloudPortValue})
        value->setText(QStringLiteral("--"));
    laConnectionCloudObjectUUID->hide();
    laConnectionCloudObjectUUIDValue->hide();
    plProjectInformation->hide();
    plCloudInformation->hide();
}

void TChartsAddDataSourceConnectionForm::UpdateObjectInformation()
{
    // The wrapper's class decides which of the three panels is shown. A node without a wrapper, or
    // no current node, falls back to the dashes.
    QTreeWidgetItem *node = vtLinkServers->currentItem();
    TCMBase *object = WrapperOf(node);
    if (!object) {
        ClearObjectInformation();
        return;
    }
    const QString colon = QStringLiteral(":");
    if (auto *server = dynamic_cast<TCMServer *>(object)) {
        plConnectionInformation->show();
        plProjectInformation->hide();
        plCloudInformation->hide();
        ShowConnectionInformation({laConnectionTypeValue, laConnectionNameValue, laServerVersionValue,
                                   laHostNameIpAddress, laHostNameIpAddressValue, laPortValue, laUserNameValue,
                                   laEncodingValue, laSSHHostNameIpAddressValue, laHTTPTunnelURLValue,
                                   laConnectionCloudObjectUUID, laConnectionCloudObjectUUIDValue},
                                  server,
                                  CoreFacade ? CoreFacade->databaseBrandNameFromEnum(server->ConnType(),
                                                                                      server->FServiceProvider_Cache)
                                             : QString());
    } else if (auto *project = dynamic_cast<TCMProject *>(object)) {
        plConnectionInformation->hide();
        plProjectInformation->show();
        plCloudInformation->hide();
        // The project's values are read between beginReadAccess and endAccess, so a new value
        // belongs inside this pair.
        project->beginReadAccess();
        const bool cloudProject = project->ProjectType() == ProjectTypeCloud;
        laProjectNameValue->setText(ValueOrDash(project->Name()));
        laProjectOwnerValue->setText(cloudProject ? ValueOrDash(project->CloudOwnerUserID()) : QStringLiteral("--"));
        laProjectCloudObjectUUIDValue->setText(cloudProject ? ValueOrDash(project->CloudProjectUUID())
                                                            : QStringLiteral("--"));
        project->endAccess();
        // Owner and UUID are filled for cloud projects only, so their captions and values are
        // hidden together for any other project.
        for (QWidget *row : {static_cast<QWidget *>(laProjectOwner), static_cast<QWidget *>(laProjectOwnerValue),
                             static_cast<QWidget *>(laProjectCloudObjectUUID),
                             static_cast<QWidget *>(laProjectCloudObjectUUIDValue)})
            row->setVisible(cloudProject);
    } else if (auto *cloud = dynamic_cast<TCMCloud *>(object)) {
        plConnectionInformation->hide();
        plProjectInformation->hide();
        plCloudInformation->show();
        // A public cloud shows dashes in place of host and port; any other cloud shows its own
        // values and gets the on-premises caption.
        const bool publicCloud = dynamic_cast<TCMPublicCloud *>(cloud) != nullptr;
        laCloudName->setText((publicCloud ? Localization::rsAddDSCloudName : Localization::rsAddDSOnPremServerName) +
                             colon);
        laCloudNameValue->setText(ValueOrDash(ShownName(cloud)));
        cloud->beginReadAccess();
        laCloudHostValue->setText(publicCloud ? QStringLiteral("--") : ValueOrDash(cloud->Host()));
        laCloudPortValue->setText(publicCloud ? QStringLiteral("--") : QString::number(cloud->Port()));
        cloud->endAccess();
    } else {
        ClearObjectInformation();
    }
}

// ---- Loading animation and refresh ----------------------------------------------------------

void TChartsAddDataSourceConnectionForm::StartLinkServersLoadingAnimation(QTreeWidgetItem *ANode)
{
    // A node is listed once however often it is started, so a single stop is enough to end its
    // animation.
    if (!FLinkServersLoadingAnimationNodes.contains(ANode))
        FLinkServersLoadingAnimationNodes.append(ANode);
    if (!FLinkServersLoadingAnimationNodes.isEmpty() && !tiLinkServersLoadingAnimation->isActive()) {
        FAnimationTag = 0;
        tiLinkServersLoadingAnimation->start();
        // Called once by hand so that the first frame shows at once, not after the first interval.
        // A node added while the timer already runs gets its frame at the next tick.
        tiLinkServersLoadingAnimationTimer();
    }
}

void TChartsAddDataSourceConnectionForm::StopLinkServersLoadingAnimation(QTreeWidgetItem *ANode)
{
    // The normal picture is put back only if the node was really being animated. The timer stops
    // with the last node, so other nodes still loading keep moving.
    if (FLinkServersLoadingAnimationNodes.removeAll(ANode) > 0) {
        if (TCMBase *object = WrapperOf(ANode)) {
            QIcon icon;
            LoadImageFromImageList(il16x16, this, &icon, object->ImageIndex(), false);
            ANode->setIcon(0, icon);
        }
    }
    if (FLinkServersLoadingAnimationNodes.isEmpty())
        tiLinkServersLoadingAnimation->stop();
}

void TChartsAddDataSourceConnectionForm::tiLinkServersLoadingAnimationTimer()
{
    ++FAnimationTag;
    QIcon frame;
    // The remainder cycles through 20 pictures, 241 to 260: tag 1 gives 242, tag 19 gives 260 and
    // tag 20 returns to 241. All loading nodes share one frame.
    LoadImageFromImageList(il16x16, this, &frame, FirstAnimationImage + FAnimationTag % 20, false);
    for (QTreeWidgetItem *node : FLinkServersLoadingAnimationNodes)
        node->setIcon(0, frame);
}

void TChartsAddDataSourceConnectionForm::acLinkServersRefreshExecute()
{
    if (FShowFullCloudConnectionsTree || !FLinkServersOwner) {
        SyncCloudInLinkServersTree();
        return;
    }
    // The workspace's own project: its lists read again, then the tree
    // brought in step.
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    void *owner = FLinkServersOwner;
    // The list is read on a thread and the tree is touched only in the queued part. The form's ID
    // and the guarded pointer are both tested there, because the dialog may have been closed in
    // the meantime.
    ThreadCenter->StartThread([formID, self, owner] {
        if (TCMBase *project = ObtainCMBaseByHandle(owner, true))
            SyncObjectChildList(project, gnServer);
        ThreadCenter->Queue([formID, self] {
            if (IsFormAlive(formID) && self)
                self->RefreshProjectNode(nullptr);
        });
    });
}

void TChartsAddDataSourceConnectionForm::SyncCloudInLinkServersTree()
{
    QTreeWidgetItem *node = vtLinkServers->currentItem();
    TCMBase *object = WrapperOf(node);
    if (plLinkServers->isHidden() || !object)
        return;
    void *cloud = nullptr;
    QTreeWidgetItem *animated = nullptr;
    // Finds the cloud to read again and the node to animate from the current node: a cloud stands
    // for itself, a project for its parent. Folders and the workspace root leave both null, so
    // nothing is started for them.
    switch (node->data(0, NodeKindRole).toInt()) {
    case lkServer:
        cloud = object->CCCloud();
        animated = node->parent() ? node->parent()->parent() : nullptr;
        break;
    case lkProject:
        cloud = object->CCCloud();
        animated = node->parent();
        break;
    case lkCloud:
        cloud = object->FCCHandle;
        animated = node;
        break;
    default: break;
    }
    if (!cloud || !animated)
        return;
    StartLinkServersLoadingAnimation(animated);
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    ThreadCenter->StartThread([formID, self, cloud, animated] {
        // Bring the cloud's projects in line; the list notifications that
        // follow update the tree.
        if (TCMBase *wrapper = ObtainCMBaseByHandle(cloud, true))
            SyncObjectChildList(wrapper, gnProject);
        ThreadCenter->Synchronize([formID, self, animated] {
            if (IsFormAlive(formID) && self)
                self->StopLinkServersLoadingAnimation(animated);
        });
    });
}

// ---- List notifications ---------------------------------------------------------------

void TChartsAddDataSourceConnectionForm::RefreshProjectNode(void *)
{
    // Without the page on display there is nothing to bring in step. The argument is unnamed
    // because the whole tree is refilled, whichever project has changed.
    if (plLinkServers->isHidden())
        return;
    RefillLinkServersTree();
}

void TChartsAddDataSourceConnectionForm::OnProjectObjectListFetched(QObject *, const QString &, void *subject,
                                                                    void *ccUserInfo, void *)
{
    // The notification carries a plain number in its pointer argument; it is compared as a number
    // and never dereferenced.
    const auto kind = reinterpret_cast<std::uintptr_t>(ccUserInfo);
    if (std::find(std::begin(FollowedServerTypes), std::end(FollowedServerTypes), kind) ==
        std::end(FollowedServerTypes))
        return;
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    const bool full = FShowFullCloudConnectionsTree;
    void *owner = ObtainLinkServersOwner();
    // While one project is shown, lists of other projects do not concern the tree; the full tree
    // follows all of them.
    if (!full && subject != owner)
        return;
    ThreadCenter->StartThread([formID, self, subject] {
        if (TCMBase *project = ObtainCMBaseByHandle(subject, true))
            SyncObjectChildList(project, gnServer);
        ThreadCenter->Queue([formID, self, subject] {
            if (IsFormAlive(formID) && self)
                self->RefreshProjectNode(subject);
        });
    });
}

void TChartsAddDataSourceConnectionForm::OnCloudObjectListFetched(QObject *, const QString &, void *subject,
                                                                  void *ccUserInfo, void *)
{
    if (!FShowFullCloudConnectionsTree || reinterpret_cast<std::uintptr_t>(ccUserInfo) != ProjectObjectType)
        return;
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    ThreadCenter->StartThread([formID, self, subject] {
        // The cloud's projects and their connections, then the tree.
        if (auto *cloud = dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(subject, true))) {
            // The projects are brought in line first, so that the loop below also reaches the
            // connections of projects that have just appeared.
            SyncObjectChildList(cloud, gnProject);
            // The list is copied under its lock and the lock released before the loop, so it is
            // not held while each project's connections are read.
            QList<void *> projects = cloud->ChildList().LockList();
            cloud->ChildList().UnlockList();
            for (void *project : projects)
                if (TCMBase *wrapper = ObtainCMBaseByHandle(project, true))
                    SyncObjectChildList(wrapper, gnServer);
        }
        ThreadCenter->Queue([formID, self] {
            if (IsFormAlive(formID) && self && !self->plLinkServers->isHidden())
                self->RefillLinkServersTree();
        });
    });
}
