// The add-data-source dialog's tree of existing connections that a data
// source may link: only the chosen connection type and service provider, in
// the workspace's own project, or, for a workspace that belongs to no
// project yet, in the cloud projects with the rule that all checked
// connections come from one project.
#include "AddDataSourceDialog.h"

#include "CCZelmora.h"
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

using namespace libkorInterface;

namespace {

constexpr int NodeKindRole = Qt::UserRole;
constexpr int HandleRole = Qt::UserRole + 3;
constexpr int SuffixRole = Qt::UserRole + 4;

enum TLinkNodeKind { lkCloud = 0, lkProject = 1, lkGroup = 2, lkServer = 3 };

constexpr std::uintptr_t ProjectObjectType = 718;
// The connection kinds whose lists the tree follows.
constexpr std::uintptr_t FollowedServerTypes[] = {796, 797, 798, 800, 801, 805, 806, 807};
constexpr qint32 FirstAnimationImage = 241;
constexpr qint32 MyConnectionsImage = 128;

void *HandleOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<void *>(item->data(0, HandleRole).value<quintptr>()) : nullptr;
}

TCMBase *WrapperOf(const QTreeWidgetItem *item) { return ObtainCMBaseByHandle(HandleOf(item), false); }

// A wrapper with its properties read.
TCMBase *FetchedWrapper(void *handle)
{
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
        const QString suffix = index.data(SuffixRole).toString();
        if (suffix.isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem plain = option;
        initStyleOption(&plain, index);
        const QString text = plain.text;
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
        area.setLeft(area.left() + plain.fontMetrics.horizontalAdvance(text + QLatin1Char(' ')));
        painter->setPen(plain.palette.color(QPalette::Disabled, QPalette::Text));
        painter->drawText(area, flags, suffix);
        painter->restore();
    }
};

bool ConnectionPasses(TCMServer *server, TCCConnType connType, qint32 serviceProvider)
{
    return (connType == ccUnknown || server->ConnType() == connType) &&
           (serviceProvider == -1 || server->FServiceProvider_Cache == serviceProvider);
}

} // namespace

// ---- Owner and filling ------------------------------------------------------------------

void *TChartsAddDataSourceConnectionForm::ObtainLinkServersOwner()
{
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

void TChartsAddDataSourceConnectionForm::FillProjectConnections(QTreeWidgetItem *AProjectNode, TCMBase *AProject)
{
    qDeleteAll(AProjectNode->takeChildren());
    QList<TCMServer *> servers;
    AProject->beginReadAccess();
    const qint32 count = ObtainObjectChildCount(AProject, gnServer);
    QList<void *> handles;
    for (qint32 index = 0; index < count; ++index)
        handles.append(ObtainObjectChildAtIndex(AProject, gnServer, index));
    AProject->endAccess();
    for (void *handle : handles)
        if (auto *server = dynamic_cast<TCMServer *>(FetchedWrapper(handle)))
            if (ConnectionPasses(server, FPreparedConnType, FPreparedServiceProvider))
                servers.append(server);
    std::stable_sort(servers.begin(), servers.end(), [](TCMServer *a, TCMServer *b) {
        const qint32 order = a->compareWith(b, loName);
        return order != 0 ? order < 0 : NaturalCompareStr(ShownName(a), ShownName(b)) < 0;
    });
    for (TCMServer *server : servers) {
        auto *node = new QTreeWidgetItem(AProjectNode);
        node->setText(0, ShownName(server));
        node->setData(0, HandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(server->FCCHandle)));
        node->setData(0, NodeKindRole, int(lkServer));
        if (!server->FDefaultProfileActive_Cache)
            node->setData(0, SuffixRole, QStringLiteral("- ") + server->FProfileName_Cache);
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, server->ImageIndexOpened(), false);
        node->setIcon(0, icon);
        node->setSizeHint(0, QSize(0, 20));
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        node->setCheckState(0, Qt::Unchecked);
    }
}

void TChartsAddDataSourceConnectionForm::FillLinkServersTree(TCCConnType AConnType, qint32 AServiceProvider)
{
    FPreparedConnType = AConnType;
    FPreparedServiceProvider = AServiceProvider;
    if (!vtLinkServers->itemDelegate() || !dynamic_cast<TLinkServersDelegate *>(vtLinkServers->itemDelegate()))
        vtLinkServers->setItemDelegate(new TLinkServersDelegate(vtLinkServers));
    const QSignalBlocker blocker(vtLinkServers);
    vtLinkServers->clear();
    vtLinkServers->setProperty("hasPopup", false);
    FMyConnectionsNode = nullptr;
    FShowFullCloudConnectionsTree = false;
    const auto addNode = [this](QTreeWidgetItem *parent, TCMBase *object, TLinkNodeKind kind) {
        auto *node = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtLinkServers);
        node->setText(0, ShownName(object));
        node->setData(0, HandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(object->FCCHandle)));
        node->setData(0, NodeKindRole, int(kind));
        node->setSizeHint(0, QSize(0, kind == lkCloud ? 30 : 20));
        node->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, object->ImageIndex(), false);
        node->setIcon(0, icon);
        if (auto *project = dynamic_cast<TCMProject *>(object)) {
            project->beginReadAccess();
            const QString owner = project->CloudOwnerFullName();
            if (project->CloudProjectIsSharedByOthers() && !owner.isEmpty())
                node->setData(0, SuffixRole, QStringLiteral("(") + owner + QStringLiteral(")"));
            node->setText(0, project->Name());
            project->endAccess();
        }
        return node;
    };
    void *owner = ObtainLinkServersOwner();
    if (!owner) {
        // Every signed-in cloud with its projects; the local project is not offered.
        FShowFullCloudConnectionsTree = true;
        if (auto *context = dynamic_cast<TCMContext *>(FetchedWrapper(CoreFacade->getContext()))) {
            context->beginReadAccess();
            QList<void *> clouds;
            for (qint32 index = 0; index < context->CloudsCount(); ++index)
                clouds.append(context->GetCloud(index));
            context->endAccess();
            for (void *cloudHandle : clouds) {
                auto *cloud = dynamic_cast<TCMCloud *>(FetchedWrapper(cloudHandle));
                if (!cloud || cloud->Status() != ssOpened)
                    continue;
                QTreeWidgetItem *cloudNode = addNode(nullptr, cloud, lkCloud);
                cloud->beginReadAccess();
                QList<void *> projects;
                for (qint32 index = 0; index < ObtainObjectChildCount(cloud, gnProject); ++index)
                    projects.append(ObtainObjectChildAtIndex(cloud, gnProject, index));
                cloud->endAccess();
                for (void *projectHandle : projects)
                    if (TCMBase *project = FetchedWrapper(projectHandle)) {
                        QTreeWidgetItem *projectNode = addNode(cloudNode, project, lkProject);
                        FillProjectConnections(projectNode, project);
                        if (projectNode->childCount() == 0)
                            delete projectNode;
                        else
                            projectNode->setExpanded(true);
                    }
                cloudNode->setExpanded(true);
            }
        }
        vtLinkServers->setProperty("hasPopup", true);
        FIsLinkServerListEmpty = vtLinkServers->topLevelItemCount() == 0;
    } else if (TCMBase *project = FetchedWrapper(owner)) {
        auto *typed = dynamic_cast<TCMProject *>(project);
        bool cloudProject = false;
        if (typed) {
            typed->beginReadAccess();
            cloudProject = typed->ProjectType() == ProjectTypeCloud;
            typed->endAccess();
        }
        QTreeWidgetItem *projectNode = nullptr;
        if (cloudProject) {
            TCMBase *cloud = FetchedWrapper(project->CCCloud());
            QTreeWidgetItem *cloudNode = cloud ? addNode(nullptr, cloud, lkCloud) : nullptr;
            projectNode = addNode(cloudNode, project, lkProject);
            if (cloudNode)
                cloudNode->setExpanded(true);
            vtLinkServers->setProperty("hasPopup", true);
        } else {
            projectNode = addNode(nullptr, project, lkProject);
            projectNode->setText(0, Localization::rsMyConnections);
            projectNode->setData(0, SuffixRole, QVariant());
            projectNode->setSizeHint(0, QSize(0, 30));
            QIcon icon;
            LoadImageFromImageList(il16x16, this, &icon, MyConnectionsImage, false);
            projectNode->setIcon(0, icon);
            FMyConnectionsNode = projectNode;
        }
        FillProjectConnections(projectNode, project);
        projectNode->setExpanded(true);
        FIsLinkServerListEmpty = projectNode->childCount() == 0;
    }
    // The connections the data source has already are shown checked and
    // cannot be unchecked.
    for (QTreeWidgetItemIterator it(vtLinkServers); *it; ++it)
        if ((*it)->data(0, NodeKindRole).toInt() == lkServer && FOldCheckedServersList.contains(HandleOf(*it))) {
            (*it)->setCheckState(0, Qt::Checked);
            (*it)->setFlags((*it)->flags() & ~Qt::ItemIsEnabled);
        }
    ApplyLinkServersFilter();
    plNotificationBar->hide();
    FShouldShowProjectBaseWarning =
        FShowFullCloudConnectionsTree && !FProjectBaseWarningDismissed && CheckedLinkServerNodes().isEmpty();
    UpdateObjectInformation();
}

void TChartsAddDataSourceConnectionForm::ApplyLinkServersFilter()
{
    const QString key = edLinkServersFilter->text().toUpper();
    std::function<bool(QTreeWidgetItem *, bool)> apply = [&](QTreeWidgetItem *item, bool root) {
        bool childShown = false;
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
    for (QTreeWidgetItemIterator it(vtLinkServers); *it; ++it)
        if ((*it)->data(0, NodeKindRole).toInt() == lkServer && (*it)->checkState(0) == Qt::Checked)
            checked.append(*it);
    return checked;
}

// ---- Checking and the one-project rule ----------------------------------------------------

void TChartsAddDataSourceConnectionForm::vtLinkServersChecked(QTreeWidgetItem *ANode)
{
    vtLinkServers->setCurrentItem(ANode);
    if (!FShowFullCloudConnectionsTree)
        return;
    const QList<QTreeWidgetItem *> checked = CheckedLinkServerNodes();
    if (checked.isEmpty())
        UpdateLinkServersEnabledState(nullptr);
    else if (checked.size() == 1)
        if (TCMBase *object = WrapperOf(checked.first()))
            UpdateLinkServersEnabledState(object->CCProject());
    if (FShouldShowProjectBaseWarning && plNotificationBar->isHidden() && !checked.isEmpty()) {
        FNotificationBar->SetMessage(Localization::rsAddDSProjectBaseWarning);
        plNotificationBar->show();
        FShouldShowProjectBaseWarning = false;
    }
}

void TChartsAddDataSourceConnectionForm::UpdateLinkServersEnabledState(void *AProjectHandle)
{
    if (!FShowFullCloudConnectionsTree)
        return;
    void *cloud = nullptr;
    void *project = nullptr;
    if (AProjectHandle)
        if (TCMBase *wrapper = FetchedWrapper(AProjectHandle)) {
            cloud = wrapper->CCCloud();
            project = wrapper->CCProject() ? wrapper->CCProject() : AProjectHandle;
        }
    QList<TLinkServersRuleNode> rules;
    QList<QTreeWidgetItem *> nodes;
    for (int root = 0; root < vtLinkServers->topLevelItemCount(); ++root) {
        QTreeWidgetItem *cloudNode = vtLinkServers->topLevelItem(root);
        const qint32 cloudIndex = qint32(nodes.size());
        rules.append({HandleOf(cloudNode), 0, -1});
        nodes.append(cloudNode);
        for (int second = 0; second < cloudNode->childCount(); ++second) {
            QTreeWidgetItem *projectNode = cloudNode->child(second);
            const qint32 projectIndex = qint32(nodes.size());
            rules.append({HandleOf(projectNode), 1, cloudIndex});
            nodes.append(projectNode);
            for (int third = 0; third < projectNode->childCount(); ++third) {
                rules.append({HandleOf(projectNode->child(third)), 2, projectIndex});
                nodes.append(projectNode->child(third));
            }
        }
    }
    const QSet<void *> linked(FOldCheckedServersList.begin(), FOldCheckedServersList.end());
    const QList<bool> disabled = LinkServersDisabledStates(rules, cloud, project, linked);
    const QSignalBlocker blocker(vtLinkServers);
    for (qsizetype index = 0; index < nodes.size(); ++index) {
        const Qt::ItemFlags flags = nodes[index]->flags();
        nodes[index]->setFlags(disabled[index] ? flags & ~Qt::ItemIsEnabled : flags | Qt::ItemIsEnabled);
    }
}

void TChartsAddDataSourceConnectionForm::vtLinkServersDblClick(QTreeWidgetItem *ANode)
{
    if (!ANode || ANode != vtLinkServers->currentItem() || ANode->data(0, NodeKindRole).toInt() != lkServer ||
        !(ANode->flags() & Qt::ItemIsEnabled))
        return;
    FShouldShowProjectBaseWarning = false;
    ANode->setCheckState(0, Qt::Checked);
    btOKClick();
}

// ---- Information panel ----------------------------------------------------------------

void TChartsAddDataSourceConnectionForm::ClearObjectInformation()
{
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
                                  server);
    } else if (auto *project = dynamic_cast<TCMProject *>(object)) {
        plConnectionInformation->hide();
        plProjectInformation->show();
        plCloudInformation->hide();
        project->beginReadAccess();
        const bool cloudProject = project->ProjectType() == ProjectTypeCloud;
        laProjectNameValue->setText(ValueOrDash(project->Name()));
        laProjectOwnerValue->setText(cloudProject ? ValueOrDash(project->CloudOwnerUserID()) : QStringLiteral("--"));
        laProjectCloudObjectUUIDValue->setText(cloudProject ? ValueOrDash(project->CloudProjectUUID())
                                                            : QStringLiteral("--"));
        project->endAccess();
        for (QWidget *row : {static_cast<QWidget *>(laProjectOwner), static_cast<QWidget *>(laProjectOwnerValue),
                             static_cast<QWidget *>(laProjectCloudObjectUUID),
                             static_cast<QWidget *>(laProjectCloudObjectUUIDValue)})
            row->setVisible(cloudProject);
    } else if (auto *cloud = dynamic_cast<TCMCloud *>(object)) {
        plConnectionInformation->hide();
        plProjectInformation->hide();
        plCloudInformation->show();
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
    if (!FLinkServersLoadingAnimationNodes.contains(ANode))
        FLinkServersLoadingAnimationNodes.append(ANode);
    if (!FLinkServersLoadingAnimationNodes.isEmpty() && !tiLinkServersLoadingAnimation->isActive()) {
        FAnimationTag = 0;
        tiLinkServersLoadingAnimation->start();
        tiLinkServersLoadingAnimationTimer();
    }
}

void TChartsAddDataSourceConnectionForm::StopLinkServersLoadingAnimation(QTreeWidgetItem *ANode)
{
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
    LoadImageFromImageList(il16x16, this, &frame, FirstAnimationImage + FAnimationTag % 20, false);
    for (QTreeWidgetItem *node : FLinkServersLoadingAnimationNodes)
        node->setIcon(0, frame);
}

void TChartsAddDataSourceConnectionForm::acLinkServersRefreshExecute() { SyncCloudInLinkServersTree(); }

void TChartsAddDataSourceConnectionForm::SyncCloudInLinkServersTree()
{
    QTreeWidgetItem *node = vtLinkServers->currentItem();
    TCMBase *object = WrapperOf(node);
    if (plLinkServers->isHidden() || !object)
        return;
    void *cloud = nullptr;
    QTreeWidgetItem *animated = nullptr;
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

void TChartsAddDataSourceConnectionForm::RefreshProjectNode(void *AProjectHandle)
{
    if (plLinkServers->isHidden())
        return;
    QTreeWidgetItem *projectNode = nullptr;
    for (QTreeWidgetItemIterator it(vtLinkServers); *it; ++it)
        if ((*it)->data(0, NodeKindRole).toInt() == lkProject && HandleOf(*it) == AProjectHandle) {
            projectNode = *it;
            break;
        }
    TCMBase *project = FetchedWrapper(AProjectHandle);
    if (!project)
        return;
    bool added = false;
    if (!projectNode && FShowFullCloudConnectionsTree) {
        for (int index = 0; index < vtLinkServers->topLevelItemCount(); ++index)
            if (HandleOf(vtLinkServers->topLevelItem(index)) == project->CCCloud()) {
                projectNode = new QTreeWidgetItem(vtLinkServers->topLevelItem(index));
                projectNode->setText(0, ShownName(project));
                projectNode->setData(0, HandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(AProjectHandle)));
                projectNode->setData(0, NodeKindRole, int(lkProject));
                added = true;
                break;
            }
    }
    if (!projectNode)
        return;
    // The checks survive the refill.
    QSet<void *> checked;
    for (int index = 0; index < projectNode->childCount(); ++index)
        if (projectNode->child(index)->checkState(0) == Qt::Checked)
            checked.insert(HandleOf(projectNode->child(index)));
    {
        const QSignalBlocker blocker(vtLinkServers);
        FillProjectConnections(projectNode, project);
        for (int index = 0; index < projectNode->childCount(); ++index) {
            QTreeWidgetItem *child = projectNode->child(index);
            if (checked.contains(HandleOf(child)) || FOldCheckedServersList.contains(HandleOf(child)))
                child->setCheckState(0, Qt::Checked);
            if (FOldCheckedServersList.contains(HandleOf(child)))
                child->setFlags(child->flags() & ~Qt::ItemIsEnabled);
        }
        if (added)
            projectNode->setExpanded(true);
        if (FShowFullCloudConnectionsTree && projectNode->childCount() == 0)
            delete projectNode;
    }
    if (FShowFullCloudConnectionsTree) {
        const QList<QTreeWidgetItem *> nodes = CheckedLinkServerNodes();
        TCMBase *first = nodes.isEmpty() ? nullptr : WrapperOf(nodes.first());
        UpdateLinkServersEnabledState(first ? first->CCProject() : nullptr);
    }
    if (FMyConnectionsNode == projectNode)
        FIsLinkServerListEmpty = projectNode->childCount() == 0;
    ApplyLinkServersFilter();
    UpdateObjectInformation();
}

void TChartsAddDataSourceConnectionForm::OnProjectObjectListFetched(QObject *, const QString &, void *subject,
                                                                    void *ccUserInfo, void *)
{
    const auto kind = reinterpret_cast<std::uintptr_t>(ccUserInfo);
    if (std::find(std::begin(FollowedServerTypes), std::end(FollowedServerTypes), kind) ==
        std::end(FollowedServerTypes))
        return;
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    const bool full = FShowFullCloudConnectionsTree;
    void *owner = ObtainLinkServersOwner();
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
        TCMBase *cloud = ObtainCMBaseByHandle(subject, true);
        QList<void *> projects;
        if (cloud) {
            SyncObjectChildList(cloud, gnProject);
            cloud->beginReadAccess();
            for (qint32 index = 0; index < ObtainObjectChildCount(cloud, gnProject); ++index)
                projects.append(ObtainObjectChildAtIndex(cloud, gnProject, index));
            cloud->endAccess();
        }
        ThreadCenter->Queue([formID, self, subject, projects] {
            if (!IsFormAlive(formID) || !self || self->plLinkServers->isHidden())
                return;
            bool known = false;
            for (int index = 0; index < self->vtLinkServers->topLevelItemCount(); ++index)
                known = known || HandleOf(self->vtLinkServers->topLevelItem(index)) == subject;
            if (!known) {
                TCMBase *cloud = FetchedWrapper(subject);
                if (!cloud)
                    return;
                auto *node = new QTreeWidgetItem(self->vtLinkServers);
                node->setText(0, ShownName(cloud));
                node->setData(0, HandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(subject)));
                node->setData(0, NodeKindRole, int(lkCloud));
                node->setExpanded(true);
                self->vtLinkServers->sortItems(0, Qt::AscendingOrder);
            }
            for (void *project : projects)
                self->RefreshProjectNode(project);
        });
    });
}
