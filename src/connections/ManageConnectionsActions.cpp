// The connection manager's commands: the context menu, the New menu, the
// keys, in-place renaming, and the commands that change connections and
// groups. Each change is one core-library call on a worker; its completion
// runs on the main thread only while the window lives, and finds its node
// again by handle.
#include "ManageConnections.h"

#include "CCZelmora.h"
#include "CMProject.h"
#include "CMCloud.h"
#include "CMServer.h"
#include "Connection.h"
#include "Localization.h"
#include "ManageConnectionsNodes.h"
#include "MessageDialogs.h"
#include "NewConnectionChooser.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraSyncManageProject.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QTreeWidget>

#include <utility>

using namespace libkorInterface;

namespace {

using namespace ManageConnectionsNodes;

// The project above a node: the node itself or its nearest project parent.
QTreeWidgetItem *ProjectNodeOf(QTreeWidgetItem *node)
{
    // The climb stops at the first project, so a connection inside a group passes its group first.
    // A null node, or one with no project above it, gives null.
    while (node && KindOf(node) != TManageConnectionsForm::nkProject)
        node = node->parent();
    return node;
}

// The hourglass for a command's whole run, given back on every path.
struct TWaitCursor {
    // Qt keeps override cursors on a stack, so each set needs one restore. The commands that open
    // a dialog restore before ShowModal and set again after it; that leaves one entry for this
    // destructor to pop, whichever return is taken.
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
};

// Runs work on a worker and done(result) on the main thread while the
// window lives.
template <class Work, class Done>
void RunInBackground(TManageConnectionsForm *form, Work work, Done done)
{
    // The closures are copied into the worker and outlive the calling command. Work and Done must
    // therefore capture handles and values, not references to locals or tree nodes, and Work must
    // return a value, because its result is stored and passed on.
    const quint32 formID = form->FormID();
    QPointer<TManageConnectionsForm> self(form);
    ThreadCenter->StartThread([formID, self, work, done] {
        const auto result = work();
        ThreadCenter->Synchronize([formID, self, result, done] {
            // The callers' done closures hold a bare this pointer, so this test has to come
            // directly before the call, on the main thread. If the window closed during the work,
            // the result is dropped, although the change itself has been made.
            if (IsFormAlive(formID) && self)
                done(result);
        });
    });
}

} // namespace

// Builds both menus once. What they offer is decided anew by PopupRightClickPopup and
// PopupNewPopup each time they are about to show. It needs vtConns and btNew to exist already,
// since it connects to both.
void TManageConnectionsForm::CreateMenus()
{
    PopupRightClick = new QMenu(this);
    const auto add = [this](QMenu *menu, const QString &caption, std::function<void()> run) {
        QAction *action = menu->addAction(caption);
        // The form is the context object of the connection, so Qt drops the handler together with
        // the form.
        if (run)
            connect(action, &QAction::triggered, this, [run] { run(); });
        return action;
    };
    miNewConnection = add(PopupRightClick, Localization::rsMCNewConnection, [this] { NewConnection(); });
    miEditConnection = add(PopupRightClick, Localization::rsMCEditConnection + QStringLiteral("..."),
                           [this] { EditConnection(); });
    miDelConnection = add(PopupRightClick, Localization::rsMCDeleteConnection, [this] { DeleteConnection(); });
    miDuplicateConnection = add(PopupRightClick, Localization::rsMCDuplicateConnection + QStringLiteral("..."),
                                [this] { DuplicateConnection(); });
    N1 = PopupRightClick->addSeparator();
    miNewVirtualGroup = add(PopupRightClick, Localization::rsMCNewGroup, [this] { NewVirtualGroup(); });
    miDeleteVirtualGroup = add(PopupRightClick, Localization::rsMCDeleteGroup, [this] { DeleteVirtualGroup(); });
    miRenameVirtualGroup = add(PopupRightClick, Localization::rsMCRename, [this] { RenameVirtualGroup(); });
    miManageGroup = new QMenu(Localization::rsMCManageGroup, PopupRightClick);
    // The action returned by addMenu is kept beside the menu, because the popup handler shows,
    // hides or greys the entry through that action.
    miManageGroupAction = PopupRightClick->addMenu(miManageGroup);
    miSubNewVirtualGroup = add(miManageGroup, Localization::rsMCNewGroup, [this] { NewVirtualGroup(); });
    miMoveTo = new QMenu(Localization::rsMCMoveTo, miManageGroup);
    miMoveToAction = miManageGroup->addMenu(miMoveTo);
    // The handle is read when the entry is triggered, not while the menu is built, so the command
    // works on the connection selected at that moment.
    miExcludeFromVirtualGroup = add(miManageGroup, Localization::rsMCExcludeFromGroup,
                                    [this] { ExcludeFromVirtualGroup(ObtainSelectedHandle(true)); });
    N2 = PopupRightClick->addSeparator();
    miNewProject = add(PopupRightClick, Localization::rsMCNewProject + QStringLiteral("..."), [this] { NewProject(); });
    miDeleteProject = add(PopupRightClick, Localization::rsMCDeleteProject, [this] { DeleteProject(false); });
    miRenameProject = add(PopupRightClick, Localization::rsMCRename, [this] { RenameProject(); });
    miQuitProject = add(PopupRightClick, Localization::rsMCQuitProject, [this] { DeleteProject(true); });
    N3 = PopupRightClick->addSeparator();
    miRefreshConnections = add(PopupRightClick, Localization::rsMCRefresh, [this] { SyncCloudConnections(); });
    connect(PopupRightClick, &QMenu::aboutToShow, this, [this] { PopupRightClickPopup(); });
    // An edit closed without a change (Escape) renames nothing later.
    connect(vtConns->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
        // A committed edit sends its text to the tree before the delegate emits closeEditor, so a
        // real rename still finds the handle set and only then is it cleared.
        FProjectHandleInEdit = nullptr;
    });
    connect(vtConns, &QWidget::customContextMenuRequested, this, [this](const QPoint &point) {
        // The commands act on the selection, so the node under the pointer is selected before the
        // menu opens. A click on empty space keeps the present selection, and the menu then
        // describes that one.
        if (QTreeWidgetItem *node = vtConns->itemAt(point))
            SelectAndFocusNode(node);
        // The requested point is in viewport coordinates, as for every Qt scroll area, so the
        // viewport does the mapping and not the tree itself.
        PopupRightClick->popup(vtConns->viewport()->mapToGlobal(point));
    });

    PopupNew = new QMenu(this);
    miPopupNewNewConnection = add(PopupNew, Localization::rsMCNewConnection, [this] { NewConnection(); });
    PopupNew->addSeparator();
    miPopupNewNewVirtualGroup = add(PopupNew, Localization::rsMCNewGroup, [this] { NewVirtualGroup(); });
    PopupNew->addSeparator();
    miPopupNewNewProject = add(PopupNew, Localization::rsMCNewProject, [this] { NewProject(); });
    connect(PopupNew, &QMenu::aboutToShow, this, [this] { PopupNewPopup(); });
    btNew->setMenu(PopupNew);
    connect(btNew, &QToolButton::clicked, this, [this] { btNew->showMenu(); });
}

// Starts with everything but Refresh hidden and then turns on the entries that fit the kind of the
// selected node. Separators are actions too and follow the same rule, so a new entry or separator
// stays invisible until it is added to one of the lists below.
void TManageConnectionsForm::PopupRightClickPopup()
{
    for (QAction *action : PopupRightClick->actions())
        action->setVisible(action == miRefreshConnections);
    QTreeWidgetItem *node = SelectedNode();
    const int kind = KindOf(node);
    const auto show = [](std::initializer_list<QAction *> actions) {
        for (QAction *action : actions)
            action->setVisible(true);
    };
    if (kind == nkCloud) {
        show({miNewProject, N3});
    } else if (kind == nkProject) {
        auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(HandleOf(node), false));
        // Having a cloud is what separates the two sorts of project: the project commands appear
        // for a cloud's project, while the local one gets only new connection and new group.
        if (project && project->CCCloud()) {
            show({miNewConnection, N1, miNewVirtualGroup, N2, miNewProject, miDeleteProject, miRenameProject, N3});
            miQuitProject->setVisible(project->FCloudProjectIsSharedByOthers_Cache);
        } else {
            show({miNewConnection, N1, miNewVirtualGroup, N2});
        }
    } else if (kind == nkGroup) {
        show({miNewConnection, N1, miNewVirtualGroup, miDeleteVirtualGroup, miRenameVirtualGroup, N2});
    } else if (kind == nkServer) {
        show({miNewConnection, miEditConnection, miDelConnection, miDuplicateConnection, N1, miManageGroupAction, N2});
        void *server = HandleOf(node);
        void *currentGroup = GroupOfServer(server);
        // The submenu is refilled on each opening, since groups may have come, gone or been
        // renamed. Clearing also deletes the old entries together with their connections.
        miMoveTo->clear();
        // The groups of the connection's project, as the tree lists them.
        if (QTreeWidgetItem *project = ProjectNodeOf(node)) {
            for (int i = 0; i < project->childCount(); ++i) {
                QTreeWidgetItem *group = project->child(i);
                // A project's direct children can be connections outside any group as well as
                // groups; only the groups are targets.
                if (KindOf(group) != nkGroup)
                    continue;
                void *groupHandle = HandleOf(group);
                QAction *entry = miMoveTo->addAction(group->text(0));
                // The group that already holds the connection is listed but greyed. With groups A
                // and B and a connection in A, A is disabled and B can be chosen; for a connection
                // in no group both can be chosen.
                entry->setEnabled(groupHandle != currentGroup);
                // The entry keeps the group's handle and not its node, because the tree may be
                // rebuilt while the menu is open.
                connect(entry, &QAction::triggered, this, [this, groupHandle] {
                    if (void *selected = ObtainSelectedHandle(true))
                        AddToVirtualGroup(selected, groupHandle);
                });
            }
        }
        // A project without groups leaves the submenu empty, and its entry is then greyed instead
        // of opening nothing.
        miMoveToAction->setEnabled(!miMoveTo->actions().isEmpty());
        miExcludeFromVirtualGroup->setEnabled(currentGroup != nullptr);
    }
    // Refresh synchronises a cloud; the local project has none.
    TCMBase *object = ObtainCMBaseByHandle(HandleOf(node), false);
    miRefreshConnections->setEnabled(object && object->CCCloud());
}

// Unlike the context menu, this one keeps its entries in view and greys those that don't apply.
// All start disabled, so each case has only to enable its own.
void TManageConnectionsForm::PopupNewPopup()
{
    for (QAction *action : {miPopupNewNewConnection, miPopupNewNewVirtualGroup, miPopupNewNewProject})
        action->setEnabled(false);
    QTreeWidgetItem *node = SelectedNode();
    switch (KindOf(node)) {
    case nkCloud: miPopupNewNewProject->setEnabled(true); break;
    case nkProject: {
        miPopupNewNewConnection->setEnabled(true);
        miPopupNewNewVirtualGroup->setEnabled(true);
        TCMBase *project = ObtainCMBaseByHandle(HandleOf(node), false);
        miPopupNewNewProject->setEnabled(project && project->CCCloud());
        break;
    }
    default:
        // Nothing selected or a group or connection: a new connection goes
        // to the local project when nothing says otherwise.
        miPopupNewNewConnection->setEnabled(true);
        // Matches the fallback in NewVirtualGroup, which takes the first top-level node when
        // nothing is selected; with an empty tree there is no project to put a group in.
        miPopupNewNewVirtualGroup->setEnabled(node != nullptr || vtConns->topLevelItemCount() > 0);
        break;
    }
}

// Enter acts on connections alone, Delete on connections and groups. Projects and clouds ignore
// both keys, so deleting a project takes the menu command.
void TManageConnectionsForm::vtConnsVTreeKeyDown(int AKey)
{
    const int kind = KindOf(SelectedNode());
    if ((AKey == Qt::Key_Return || AKey == Qt::Key_Enter) && kind == nkServer)
        EditConnection();
    else if (AKey == Qt::Key_Delete && kind == nkServer)
        DeleteConnection();
    else if (AKey == Qt::Key_Delete && kind == nkGroup)
        DeleteVirtualGroup();
}

// ---- Connections --------------------------------------------------------------------------

void TManageConnectionsForm::NewConnection()
{
    TWaitCursor wait;
    QTreeWidgetItem *node = SelectedNode();
    // With nothing selected the local project (the first node) takes it.
    QTreeWidgetItem *projectNode = ProjectNodeOf(node ? node : vtConns->topLevelItem(0));
    auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(HandleOf(projectNode), true));
    if (!project)
        return;
    // The new connection lands beside the selection: in the selected group, or in the group of the
    // selected connection. With a project or nothing selected the group stays null and the
    // connection belongs to the project directly.
    void *group = nullptr;
    if (KindOf(node) == nkGroup)
        group = HandleOf(node);
    else if (KindOf(node) == nkServer)
        group = GroupOfServer(HandleOf(node));
    auto *chooser = TBaseForm::Create<TConnectionDialogForm>(this);
    chooser->SetCMProject(project);
    chooser->SetCMVirtualGroup(group);
    chooser->PrepareShow();
    QGuiApplication::restoreOverrideCursor();
    const int result = chooser->ShowModal();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The result has to be read before Free, and a cancelled dialog counts as nothing made.
    void *made = result == mrOk ? chooser->NewServerHandle() : nullptr;
    chooser->Free();
    if (!made)
        return;
    // The node appears only once the project's list has been rebuilt, which may be before or after
    // this point. If it isn't there yet, the handle is left in FServerHandleToFocus so that the
    // selection can follow later.
    if (QTreeWidgetItem *madeNode = FindNodeByHandle(made))
        SelectAndFocusNode(madeNode);
    else
        FServerHandleToFocus = made;
}

void TManageConnectionsForm::EditConnection()
{
    auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(ObtainSelectedHandle(true), false));
    if (!server)
        return;
    TWaitCursor wait;
    // Only the handle is carried across the dialog. The object and the node are both looked up
    // again from it afterwards.
    void *handle = server->FCCHandle;
    auto *editor = TBaseForm::Create<TConnectionForm>(this);
    // A saved connection keeps its settings profiles: the editor offers them.
    editor->SetSupportProfile(true);
    editor->PrepareShowLibKor(server->GetConnType(), server->FServiceProvider_Cache, handle, nullptr, false, false);
    QGuiApplication::restoreOverrideCursor();
    const int result = editor->ShowModal();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    editor->Free();
    if (result != mrOk)
        return;
    // The dialog ran the message loop: the node may have been rebuilt.
    if (auto *again = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, false))) {
        // The fetch needs the read access around it; keep the begin and end paired, with no return
        // between them.
        again->beginReadAccess();
        again->fetchProperties();
        again->endAccess();
    }
    if (QTreeWidgetItem *node = FindNodeByHandle(handle)) {
        // The display name wins over the plain name when there is one: an object named "db1" with
        // the display name "Sales" reads "Sales", and with an empty display name it reads "db1".
        if (TCMBase *object = ObtainCMBaseByHandle(handle, false))
            node->setText(0, object->FDisplayName_Cache.isEmpty() ? object->FName_Cache : object->FDisplayName_Cache);
        // The new name may belong elsewhere in the order, so the siblings are sorted again before
        // the node is focused. A top-level node has no parent and is left where it is.
        if (node->parent())
            node->parent()->sortChildren(0, Qt::AscendingOrder);
        SelectAndFocusNode(node);
    }
    UpdateObjectInformation();
}

// Opens the same editor as EditConnection on the selected connection, but with the fifth argument
// true, and afterwards reads the handle of a new object instead of refreshing the old one.
void TManageConnectionsForm::DuplicateConnection()
{
    auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(ObtainSelectedHandle(true), false));
    if (!server)
        return;
    TWaitCursor wait;
    auto *editor = TBaseForm::Create<TConnectionForm>(this);
    editor->SetSupportProfile(true);
    editor->PrepareShowLibKor(server->GetConnType(), server->FServiceProvider_Cache, server->FCCHandle, nullptr, true,
                              false);
    // The copy starts in the same group as its original; an original outside any group leaves the
    // editor's group unset.
    if (void *group = GroupOfServer(server->FCCHandle))
        editor->SetVirtualGroup(group);
    QGuiApplication::restoreOverrideCursor();
    const int result = editor->ShowModal();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    void *made = result == mrOk ? editor->GetContextObjectHandle() : nullptr;
    editor->Free();
    if (!made)
        return;
    if (QTreeWidgetItem *node = FindNodeByHandle(made))
        SelectAndFocusNode(node);
    else
        FServerHandleToFocus = made;
}

// Shared by the connection and group commands, which ask their question first; nothing is asked
// here. The node stays, animated, until the core library has answered.
void TManageConnectionsForm::DeleteObjectInBackground(void *AHandle)
{
    StartLoadingAnimation(AHandle);
    RunInBackground(
        this, [AHandle] { return CoreFacade->deleteObject(AHandle, false, TCMForeignKeyChecksType(0)); },
        [this, AHandle](bool deleted) {
            StopLoadingAnimation(AHandle);
            if (!deleted)
                return;
            // Deleting a tree item also takes it out of its parent. If a rebuild has removed the
            // node already, the lookup gives null and the delete does nothing.
            delete FindNodeByHandle(AHandle);
            // The details pane may still be showing the object that has just gone.
            UpdateObjectInformation();
        });
}

void TManageConnectionsForm::DeleteConnection()
{
    auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(ObtainSelectedHandle(true), false));
    if (!server)
        return;
    // A connection made in a cloud project just now carries no cloud mark
    // yet; being in a cloud project, it is the cloud's all the same.
    const bool inCloud = server->FIsCloudObject_Cache || server->CCCloud();
    if (ConfirmDelete(DeleteConnectionMessage(server->FName_Cache, inCloud)) != mrOk)
        return;
    DeleteObjectInBackground(server->FCCHandle);
}

// ---- Groups -------------------------------------------------------------------------------

void TManageConnectionsForm::NewVirtualGroup()
{
    QTreeWidgetItem *node = SelectedNode();
    void *project = HandleOf(ProjectNodeOf(node ? node : vtConns->topLevelItem(0)));
    if (!project)
        return;
    // No name is passed to the core library, so the new group's node is opened for editing as soon
    // as it exists and the user names it there. If the node isn't in the tree yet,
    // FVGroupHandleToRename keeps the handle for that step.
    RunInBackground(
        this, [project] { return CoreFacade->addVirtualGroup(project, VirtualGroupServer); },
        [this](void *group) {
            if (!group)
                return;
            if (QTreeWidgetItem *made = FindNodeByHandle(group)) {
                SelectAndFocusNode(made);
                vtConns->editItem(made, 0);
            } else {
                FVGroupHandleToRename = group;
            }
        });
}

void TManageConnectionsForm::DeleteVirtualGroup()
{
    QTreeWidgetItem *node = SelectedNode();
    if (KindOf(node) != nkGroup)
        return;
    if (ConfirmDelete(QString(Localization::rsMCDeleteQuestion).replace(QLatin1String("%s"), node->text(0))) !=
        mrOk)
        return;
    DeleteObjectInBackground(HandleOf(node));
}

// Only opens the editor; the finished text arrives in vtConnsVTreeEdited, which passes it to
// RenameObject.
void TManageConnectionsForm::RenameVirtualGroup()
{
    QTreeWidgetItem *node = SelectedNode();
    if (KindOf(node) == nkGroup)
        vtConns->editItem(node, 0);
}

void TManageConnectionsForm::vtConnsVTreeEdited(QTreeWidgetItem *ANode)
{
    // Groups and cloud projects are edited in place.
    if (KindOf(ANode) == nkProject) {
        // A project node also changes when its picture or label is set. Only the node whose handle
        // RenameProject recorded counts as a rename.
        if (!ANode || HandleOf(ANode) != FProjectHandleInEdit)
            return;
        // Cleared before the flags change, because setting flags makes the tree report another
        // change of the same item, which must not be taken for a second rename.
        FProjectHandleInEdit = nullptr;
        // Editable for this one edit only.
        const bool filling = std::exchange(FFilling, true);
        ANode->setFlags(ANode->flags() & ~Qt::ItemIsEditable);
        // The earlier value is put back rather than false, so an edit handled inside a larger fill
        // doesn't end that fill's protection.
        FFilling = filling;
        if (CloudProjectOf(ANode))
            RenameObject(HandleOf(ANode), ANode->text(0));
        return;
    }
    if (KindOf(ANode) != nkGroup)
        return;
    RenameObject(HandleOf(ANode), ANode->text(0));
}

// ---- Cloud projects -----------------------------------------------------------------------

TCMProject *TManageConnectionsForm::CloudProjectOf(QTreeWidgetItem *ANode) const
{
    if (KindOf(ANode) != nkProject)
        return nullptr;
    auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(HandleOf(ANode), false));
    return project && project->CCCloud() ? project : nullptr;
}

// Gives null for the local project and everything in it, which is how NewProject and
// SyncCloudConnections come to do nothing there.
void *TManageConnectionsForm::SelectedCloudHandle() const
{
    if (KindOf(SelectedNode()) == nkCloud)
        return HandleOf(SelectedNode());
    TCMBase *selected = ObtainCMBaseByHandle(HandleOf(SelectedNode()), false);
    return selected ? selected->CCCloud() : nullptr;
}

// The order matters: the child list is synchronised first, the tree is filled from it, and only
// then is the node looked up. Node pointers taken before this call must not be used after it; pass
// handles instead.
void TManageConnectionsForm::ShowCloudProjects(void *ACloudHandle, void *AProjectHandle)
{
    // The cloud's projects as the core library now lists them.
    if (auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(ACloudHandle, false)))
        SyncObjectChildList(cloud, gnProject);
    FillConnectionsTree();
    UpdateObjectInformation();
    if (QTreeWidgetItem *node = AProjectHandle ? FindNodeByHandle(AProjectHandle) : nullptr)
        SelectAndFocusNode(node);
}

void TManageConnectionsForm::NewProject()
{
    void *cloudHandle = SelectedCloudHandle();
    auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(cloudHandle, true));
    if (!cloud)
        return;
    TWaitCursor wait;
    auto *dialog = TBaseForm::Create<TZelmoraSyncManageProjectForm>(this);
    dialog->SetCMCloud(cloud);
    dialog->SetNewProject(true);
    dialog->PrepareShow();
    QGuiApplication::restoreOverrideCursor();
    const int result = dialog->ShowModal();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    void *made = result == mrOk ? dialog->NewProjectCCHandle() : nullptr;
    dialog->Free();
    if (made)
        ShowCloudProjects(cloudHandle, made);
}

void TManageConnectionsForm::DeleteProject(bool AIsQuit)
{
    TCMProject *project = CloudProjectOf(SelectedNode());
    if (!project)
        return;
    // The name is filled into the delete question only; the replace belongs to the second branch,
    // and the quit question is shown as it stands.
    const QString question = AIsQuit ? QString(Localization::rsMCQuitQuestion)
                                     : QString(Localization::rsMCDeleteQuestion)
                                           .replace(QLatin1String("%s"), project->FName_Cache);
    if (ConfirmDelete(question) != mrOk)
        return;
    void *handle = project->FCCHandle;
    // The cloud is read now because the project can't be asked for it once it has been deleted,
    // and the completion needs it to rebuild the list.
    void *cloudHandle = project->CCCloud();
    StartLoadingAnimation(handle);
    RunInBackground(
        this,
        [handle, AIsQuit] {
            return AIsQuit ? CoreFacade->zelmoraSyncProjectQuit(handle, nullptr)
                           : CoreFacade->deleteObject(handle, false, TCMForeignKeyChecksType(0));
        },
        [this, handle, cloudHandle](bool done) {
            StopLoadingAnimation(handle);
            // A refusal was shown by the core library; the tree stays.
            if (done)
                ShowCloudProjects(cloudHandle, nullptr);
        });
}

void TManageConnectionsForm::RenameProject()
{
    QTreeWidgetItem *node = SelectedNode();
    TCMProject *project = CloudProjectOf(node);
    if (!project)
        return;
    // The edit starts from the project's own name, without its owner.
    const bool filling = std::exchange(FFilling, true);
    node->setText(0, project->FName_Cache);
    // Project nodes aren't editable otherwise, and editItem opens no editor without this flag.
    // vtConnsVTreeEdited takes the flag away again after a commit.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    FFilling = filling;
    // Must be set before the editor opens, or vtConnsVTreeEdited would ignore the new text.
    FProjectHandleInEdit = project->FCCHandle;
    vtConns->editItem(node, 0);
}

void TManageConnectionsForm::SyncCloudConnections()
{
    void *cloudHandle = SelectedCloudHandle();
    if (!cloudHandle)
        return;
    StartLoadingAnimation(cloudHandle);
    RunInBackground(
        this, [cloudHandle] { return CoreFacade->zelmoraSyncBigSync(cloudHandle, true, false, false, nullptr); },
        [this, cloudHandle](bool) {
            StopLoadingAnimation(cloudHandle);
            // The selection is read on completion, before the rebuild destroys the nodes, so
            // whatever the user selected during the synchronisation is selected again. The tree is
            // refreshed whatever the result was, since part of the work may have been done.
            ShowCloudProjects(cloudHandle, HandleOf(SelectedNode()));
        });
}

// Both kinds of object end by showing the stored name and not the typed one: a cloud project
// through a rebuild of its cloud's list, a group through a refresh of the project that holds it.
void TManageConnectionsForm::RenameObject(void *AHandle, const QString &ANewName)
{
    StartLoadingAnimation(AHandle);
    RunInBackground(
        this, [AHandle, ANewName] { return CoreFacade->renameObject(AHandle, ANewName); },
        [this, AHandle](bool) {
            StopLoadingAnimation(AHandle);
            // A cloud project's node shows the stored name again, also after
            // a refusal.
            if (auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(AHandle, false));
                project && project->CCCloud()) {
                // The properties are fetched again before the tree is filled, otherwise the node
                // would be rebuilt with the name cached before the rename.
                RefetchObjectProperties(project);
                ShowCloudProjects(project->CCCloud(), AHandle);
                return;
            }
            // The stored name comes back also when the core library refused
            // the new one.
            if (QTreeWidgetItem *node = FindNodeByHandle(AHandle))
                if (QTreeWidgetItem *project = ProjectNodeOf(node))
                    RefreshProjectNode(HandleOf(project));
        });
}

// AMove runs on the worker, so it may call the core library but must not touch the tree or the
// form. A refused move only ends the animation and leaves selection and tree as they were.
void TManageConnectionsForm::MoveServerInBackground(void *AServerHandle, std::function<bool()> AMove)
{
    StartLoadingAnimation(AServerHandle);
    RunInBackground(this, AMove, [this, AServerHandle](bool moved) {
        StopLoadingAnimation(AServerHandle);
        if (!moved)
            return;
        if (QTreeWidgetItem *node = FindNodeByHandle(AServerHandle))
            SelectAndFocusNode(node);
        else
            FServerHandleToFocus = AServerHandle;
    });
}

void TManageConnectionsForm::AddToVirtualGroup(void *AServerHandle, void *AGroupHandle)
{
    if (!AServerHandle || !AGroupHandle)
        return;
    MoveServerInBackground(AServerHandle, [AServerHandle, AGroupHandle] {
        return CoreFacade->addObjectToVirtualGroup(AServerHandle, AGroupHandle);
    });
}

void TManageConnectionsForm::ExcludeFromVirtualGroup(void *AServerHandle)
{
    // A connection that is in no group has nothing to leave, so no worker is started; the cast
    // turns away handles of other objects as well.
    if (!dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(AServerHandle, false)) || !GroupOfServer(AServerHandle))
        return;
    MoveServerInBackground(AServerHandle,
                           [AServerHandle] { return CoreFacade->removeObjectFromVirtualGroup(AServerHandle); });
}
