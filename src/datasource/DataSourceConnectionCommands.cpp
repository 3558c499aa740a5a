// The connection commands of the designer's source tree: its context menu,
// the "+" button, and the commands that add, edit, remove, duplicate,
// convert, recreate and replace the data source's connections, change a
// connection's password or a file connection's file, and show that file's
// folder. The commands change nothing in the tree themselves: the core
// library's source-server notification brings the tree up to date.
#include "ChartsDataSourceDesignForm.h"

#include "AddDataSourceDialog.h"
#include "CCZelmora.h"
#include "ChartsDataSourceChangeLinkedFilePath.h"
#include "ChartsListConnections.h"
#include "ChartsSelectConnectionDialog.h"
#include "ChartsWorkspaceDesignForm.h"
#include "CMBase.h"
#include "CMChartsFileServer.h"
#include "Connection.h"
#include "DataSourceDesignActions.h"
#include "Localization.h"
#include "ManageConnections.h"
#include "MessageDialogs.h"
#include "NodeEditorHost.h"
#include "ShellFiles.h"
#include "SourceTreeMenu.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

using namespace libkorInterface;
using namespace Localization;

namespace {

bool isFileConnection(void *handle)
{
    return handle && ObtainObjectTypeOfHandle(handle) == ChartsFileServer;
}

// The hourglass while a dialog is made, whatever happens meanwhile.
class TWaitCursor {
public:
    TWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { Restore(); }
    void Restore()
    {
        if (FActive)
            QGuiApplication::restoreOverrideCursor();
        FActive = false;
    }

private:
    bool FActive = true;
};

// Makes a dialog owned by the designer, prepares it, shows it modally and
// frees it; the modal result.
template <typename TDialog, typename TPrepare>
int showOwnedDialog(QWidget *owner, TPrepare prepare)
{
    TWaitCursor cursor;
    TDialog *dialog = TBaseForm::Create<TDialog>(owner);
    prepare(dialog);
    cursor.Restore();
    const int result = dialog->ShowModal();
    dialog->Free();
    return result;
}

} // namespace

void TChartsDataSourceDesignForm::ConnectConnectionCommands()
{
    const struct {
        const char *action;
        std::function<void()> run;
    } commands[] = {
        {"acAddConnection", [this] { AddConnection(); }},
        {"acEditConnection", [this] { EditConnection(); }},
        {"acRemoveConnection", [this] { RemoveConnection(); }},
        {"acDuplicateConnection", [this] { CreateConnection(true); }},
        {"acRecreateConnectionInProject", [this] { CreateConnection(false); }},
        {"acConvertToWorkspaceConnection", [this] { ConvertToWorkspaceConnection(); }},
        {"acRecreateConnectionInWorkspace", [this] { ConvertToWorkspaceConnection(); }},
        {"acSelectAnotherConnection", [this] { SelectAnotherConnection(); }},
        {"acChangeConnectionPassword", [this] { ChangeConnectionPassword(); }},
        {"acChangeLinkedFilePath", [this] { ChangeLinkedFilePath(); }},
        {"acOpenContainingFolder", [this] { OpenContainingFolder(); }},
        {"acRefreshTree", [this] { RefreshDatabaseItemsInTree(); }},
        // A new query or pipeline under the chosen database or schema, as
        // the query and pipeline items below it open one.
        {"acNewQuery",
         [this] {
             if (FNodeEditorHost)
                 FNodeEditorHost->AddQueryInDiagram(nullptr);
         }},
        {"acNewAggregationPipeline",
         [this] {
             if (FNodeEditorHost)
                 FNodeEditorHost->AddOrEditAggregationPipelineInDiagram(nullptr, nullptr);
         }},
    };
    for (const auto &command : commands)
        connect(FActions->Action(command.action), &QAction::triggered, this, command.run);
    connect(btAddConnection, &QToolButton::clicked, this, [this] { AddConnection(); });

    FPopupMenuVTree = new QMenu(this);
    FPopupMenuVTree->setObjectName(QStringLiteral("PopupMenuVTree"));
    for (const QString &name : SourceTreeMenuEntries()) {
        QAction *entry = FActions->Action(name);
        if (!entry) {
            entry = new QAction(FPopupMenuVTree);
            entry->setObjectName(name);
            entry->setSeparator(true);
        }
        FPopupMenuVTree->addAction(entry);
    }
    vtSource->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtSource, &QWidget::customContextMenuRequested, this, &TChartsDataSourceDesignForm::ShowSourceTreeMenu);
    // Until the menu first opens its entries stand as over empty space, so
    // that no command of a node is offered before a node is chosen.
    PopupMenuVTreePopup(nullptr);
}

void TChartsDataSourceDesignForm::ShowSourceTreeMenu(const QPoint &pos)
{
    // A right click selects the node under the mouse, so that the menu and
    // its command see the same node.
    auto *node = static_cast<TSourceTreeNode *>(vtSource->itemAt(pos));
    if (node)
        vtSource->setCurrentItem(node);
    else
        vtSource->setCurrentItem(nullptr);
    PopupMenuVTreePopup(node);
    FPopupMenuVTree->popup(vtSource->viewport()->mapToGlobal(pos));
}

void TChartsDataSourceDesignForm::PopupMenuVTreePopup(TSourceTreeNode *node)
{
    TSourceTreeMenuNode facts;
    if (node) {
        const TVTItemNodeObjectEx &data = node->Data;
        facts.ItemType = data.ItemType;
        facts.IsMongoDB = data.ConnType == ccMONGODB;
        facts.QueryEditorOpen = isQueryEditorOpen();
        if (data.ItemType == itServer) {
            if (!data.CCObject) {
                facts.ItemType = itNone;
            } else {
                if (auto *section = static_cast<TSourceTreeNode *>(node->parent())) {
                    facts.SectionType = section->Data.ItemType;
                    facts.SectionInCloud = section->Data.IsCloudObject;
                }
                facts.IsFileServer = isFileConnection(data.CCObject);
                facts.PasswordChangeable = CoreFacade->chartsWorkspaceFormCheckIsSourceServerPasswordChangeable(
                    FWorkspaceDesignFormHandle, FDataSourceHandle, data.CCObject);
            }
        }
    }
    const TSourceTreeMenuState state = SourceTreeMenuFor(facts);
    for (QAction *entry : FPopupMenuVTree->actions())
        entry->setVisible(state.Shown.contains(entry->objectName()));
    FActions->Action("acAddToDataSourceDiagram")->setEnabled(state.AddToDataSourceEnabled);
    FActions->Action("acEditConnection")->setText(state.EditCaption);
    FActions->Action("acRemoveConnection")->setText(state.RemoveCaption);
    FActions->Action("acPreviewData")->setEnabled(true);
    // Refresh is offered everywhere, and acts only where the selection has
    // a level to fetch again.
    FActions->Action("acRefreshTree")->setEnabled(NodeToRefresh(node) != nullptr);
}

// ---- Helpers ------------------------------------------------------------------------------------------

TSourceTreeNode *TChartsDataSourceDesignForm::SelectedServerNode() const
{
    auto *node = static_cast<TSourceTreeNode *>(vtSource->currentItem());
    return node && node->Data.ItemType == itServer && node->Data.CCServer ? node : nullptr;
}

void TChartsDataSourceDesignForm::CloseServer(void *serverHandle)
{
    CoreFacade->chartsWorkspaceFormCloseServer(FWorkspaceDesignFormHandle, serverHandle);
    if (TChartsWorkspaceDesignForm *owner = OwnerWorkspaceWindow())
        owner->CloseConnectionInAllDataSourceForms(serverHandle);
    else
        CloseConnection(serverHandle);
}

bool TChartsDataSourceDesignForm::CloseServerInUse(void *serverHandle, const QString &question,
                                                   const QString &okCaption)
{
    if (!CoreFacade->chartsWorkspaceFormCheckIsSourceServerInUse(FWorkspaceDesignFormHandle, FDataSourceHandle,
                                                                 serverHandle))
        return true;
    if (ShowConfirmDialog(question, nullptr, QString(), okCaption, false, IconQuestion, false) != mrOk)
        return false;
    CloseServer(serverHandle);
    return true;
}

QString TChartsDataSourceDesignForm::ContainingFolderOfSourceFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo file(path);
    if (!file.exists() || !file.isFile())
        return {};
    return file.absolutePath();
}

// ---- Commands -----------------------------------------------------------------------------------------

namespace {

// The embedded editor's Load Settings copies from a connection of the
// user's list, for a new connection and for an edited one alike.
void OfferSettingsFromConnectionList(TChartsAddDataSourceConnectionForm *dialog)
{
    dialog->OnPickConnection = [dialog](TCCConnType type, qint32 provider) {
        return PickConnectionToImportFrom(dialog, type, provider);
    };
}

} // namespace

void TChartsDataSourceDesignForm::AddConnection()
{
    QList<void *> listed;
    for (TSourceTreeNode *section : {FProjectSectionNode, FDanglingSectionNode, FWorkspaceSectionNode}) {
        if (!section)
            continue;
        for (int i = 0; i < section->childCount(); ++i)
            if (void *handle = static_cast<TSourceTreeNode *>(section->child(i))->Data.CCObject)
                listed.append(handle);
    }
    showOwnedDialog<TChartsAddDataSourceConnectionForm>(this, [this, &listed](auto *dialog) {
        OfferSettingsFromConnectionList(dialog);
        dialog->PrepareShow(FWorkspaceDesignFormHandle, FWorkspaceHandle, FDataSourceHandle, nullptr, &listed);
    });
}

void TChartsDataSourceDesignForm::EditConnection()
{
    TSourceTreeNode *node = SelectedServerNode();
    auto *section = node ? static_cast<TSourceTreeNode *>(node->parent()) : nullptr;
    if (!section)
        return;
    void *server = node->Data.CCServer;
    if (section->Data.ItemType == itProjectSection) {
        // The project's connection is edited in place, for every user of it.
        if (ShowConfirmDialog(rsDSDCloseToEditQuestion, nullptr, QString(), rsCloseAndEdit, false, IconQuestion,
                              false) != mrOk)
            return;
        const bool wasOpen = node->Data.FetchedChild;
        CloseServer(server);
        showOwnedDialog<TManageConnectionsForm>(this,
                                                [server](auto *dialog) { dialog->PrepareShow(server, false, true); });
        // Closed only for the edit: open again as it was, with what the
        // manager kept of the edit, and shown with its name and profile.
        if (wasOpen)
            ReopenServer(server);
        RefreshServerNodesInTree();
    } else if (section->Data.ItemType == itWorkspaceSection) {
        const bool inUse = CoreFacade->chartsWorkspaceFormCheckIsSourceServerInUse(FWorkspaceDesignFormHandle,
                                                                                   FDataSourceHandle, server);
        if (!CloseServerInUse(server, rsDSDCloseToEditQuestion, rsCloseAndEdit))
            return;
        const int result = showOwnedDialog<TChartsAddDataSourceConnectionForm>(this, [this, server](auto *dialog) {
            OfferSettingsFromConnectionList(dialog);
            dialog->PrepareShow(FWorkspaceDesignFormHandle, FWorkspaceHandle, FDataSourceHandle, server, nullptr);
        });
        // A cancelled edit changed nothing: the connection closed for it
        // opens again, as it was. A saved one may have renamed it, which
        // the connection list does not announce.
        if (inUse && result != mrOk)
            ReopenServer(server);
        if (result == mrOk)
            RefreshServerNodesInTree();
    }
}

void TChartsDataSourceDesignForm::RemoveConnection()
{
    TSourceTreeNode *node = SelectedServerNode();
    if (!node)
        return;
    void *server = node->Data.CCServer;
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    TChartsDataSourceDesignForm *self = this;
    const quint32 formID = FormID();
    ThreadCenter->StartThread([self, formID, service, dataSource, server] {
        const bool inUse = CoreFacade->chartsWorkspaceFormDeleteDataSourceServerCheckInUse(service, dataSource, server);
        ThreadCenter->Queue([self, formID, service, dataSource, server, inUse] {
            if (!IsFormAlive(formID))
                return;
            TChartsDataSourceDesignForm *form = self;
            TSourceTreeNode *serverNode = form->ObtainServerNodeInTree(server);
            if (!serverNode)
                return;
            if (inUse || form->IsNodeAnimating(serverNode)) {
                ShowWarningMessage(rsDSDConnectionInUse);
                return;
            }
            // The name the tree shows: a workspace connection has no
            // display name of its own.
            const QString question = QString(rsDSDRemoveQuestion).replace(QLatin1String("%s"),
                                                                          serverNode->Data.Name);
            if (ConfirmWarning(rsDSDConfirmRemove, rsDSDRemove, question, true) != mrOk)
                return;
            ThreadCenter->StartThread([service, dataSource, server] {
                CoreFacade->chartsWorkspaceFormRemoveSourceServer(service, dataSource, server);
            });
        });
    });
}

void TChartsDataSourceDesignForm::CreateConnection(bool duplicate)
{
    TSourceTreeNode *node = SelectedServerNode();
    if (!node)
        return;
    void *server = node->Data.CCServer;
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    if (!duplicate) {
        if (!CloseServerInUse(server, rsDSDCloseServerQuestion, rsOK))
            return;
        ThreadCenter->StartThread([service, dataSource, server] {
            CoreFacade->chartsWorkspaceFormCreateServerInZelmora(service, dataSource, server);
        });
        return;
    }
    TCMBase *wrapper = ObtainCMBaseByHandle(server, true);
    if (!wrapper)
        return;
    const TCCConnType connType = wrapper->ConnType();
    const qint32 provider = wrapper->ServiceProvider();
    TChartsDataSourceDesignForm *self = this;
    const quint32 formID = FormID();
    ThreadCenter->StartThread([self, formID, service, server, connType, provider] {
        void *copy = nullptr;
        CoreFacade->chartsWorkspaceFormPrepareDuplicateServerToZelmora(service, server, copy);
        if (!copy)
            return;
        ThreadCenter->Queue([self, formID, service, copy, connType, provider] {
            // The copy is let go of also when the designer has gone.
            if (IsFormAlive(formID))
                showOwnedDialog<TConnectionForm>(self, [&](auto *editor) {
                    editor->PrepareShowLibKor(connType, provider, copy, nullptr, true, false);
                });
            CoreFacade->chartsWorkspaceFormFinishDuplicateServerToZelmora(service, copy);
        });
    });
}

void *TChartsDataSourceDesignForm::SelectedServerClosedForChange(const QString &question, const QString &okCaption,
                                                                  bool fileOnly)
{
    TSourceTreeNode *node = SelectedServerNode();
    if (!node || (fileOnly && !isFileConnection(node->Data.CCServer)))
        return nullptr;
    void *server = node->Data.CCServer;
    // Only a connection the object model knows can be open at all.
    if (ObtainCMBaseByHandle(server, false) && !CloseServerInUse(server, question, okCaption))
        return nullptr;
    return server;
}

void TChartsDataSourceDesignForm::ConvertToWorkspaceConnection()
{
    void *server = SelectedServerClosedForChange(rsDSDCloseServerQuestion, rsOK, false);
    if (!server)
        return;
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    ThreadCenter->StartThread([service, dataSource, server] {
        CoreFacade->chartsWorkspaceFormConvertLinkedServerToImportServer(service, dataSource, server);
    });
}

void TChartsDataSourceDesignForm::SelectAnotherConnection()
{
    TSourceTreeNode *node = SelectedServerNode();
    auto *section = node ? static_cast<TSourceTreeNode *>(node->parent()) : nullptr;
    if (!section || (section->Data.ItemType != itProjectSection && section->Data.ItemType != itDanglingSection))
        return;
    void *server = node->Data.CCServer;
    if (CoreFacade->chartsWorkspaceFormCheckIsSourceServerInUse(FWorkspaceDesignFormHandle, FDataSourceHandle,
                                                                server) &&
        ShowConfirmDialog(rsDSDCloseServerQuestion, nullptr, QString(), rsOK, false, IconQuestion, false) != mrOk)
        return;
    CloseServer(server);
    showOwnedDialog<TChartsSelectConnectionDialog>(this, [this, server](auto *dialog) {
        dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, server);
    });
}

void TChartsDataSourceDesignForm::ChangeConnectionPassword()
{
    void *server = SelectedServerClosedForChange(rsDSDCloseToEditQuestion, rsCloseAndEdit, false);
    if (!server)
        return;
    void *service = FWorkspaceDesignFormHandle;
    ThreadCenter->StartThread(
        [service, server] { CoreFacade->chartsWorkspaceFormChangeConnectionPassword(service, server); });
}

void TChartsDataSourceDesignForm::ChangeLinkedFilePath()
{
    void *server = SelectedServerClosedForChange(rsDSDCloseToEditQuestion, rsCloseAndEdit, true);
    if (!server)
        return;
    const int result = showOwnedDialog<TChartsDataSourceChangeLinkedFilePathForm>(this, [this, server](auto *dialog) {
        dialog->PrepareShow(FWorkspaceDesignFormHandle, FDataSourceHandle, server);
    });
    if (result != mrOk)
        return;
    // What was open read the old file: it closes everywhere, the node
    // shows the new file and the connection opens again on it.
    CloseServer(server);
    if (TSourceTreeNode *node = ObtainServerNodeInTree(server))
        FillServerNodeData(node, server);
    ReopenServer(server);
}

void TChartsDataSourceDesignForm::ReopenServer(void *server)
{
    if (TSourceTreeNode *reopened = ObtainServerNodeInTree(server))
        StartNodeLoadingAnimation(reopened);
    OpenServerAsync(server);
}

void TChartsDataSourceDesignForm::OpenContainingFolder()
{
    TSourceTreeNode *node = SelectedServerNode();
    if (!node || !isFileConnection(node->Data.CCServer))
        return;
    std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(node->Data.CCServer));
    auto *server = dynamic_cast<TCMChartsFileServer *>(wrapper.get());
    if (!server)
        return;
    server->beginReadAccess();
    const QString sourceFile = server->SourceFile();
    server->endAccess();
    // The folder goes to the desktop as one argument; a path that names no
    // existing file does nothing.
    const QString folder = ContainingFolderOfSourceFile(sourceFile);
    if (!folder.isEmpty())
        ShellExecuteFile(this, folder, QString(), QString(), 1);
}
