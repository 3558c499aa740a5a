/*
 * Carries out the edits of a data source's join tree: adding source objects, the diagram's context
 * menu, and the live/archive switch. Calls that change the tree run in ThreadCenter jobs on copied
 * handles, and results come back to the main thread through Queue, where the object and its form
 * are checked before use. Dialogs and editors are reached through callbacks that the owner sets,
 * and an unset one is skipped or counts as a refusal. SetHandles must come before Subscribe, which
 * registers for the data source's notifications; these lead to a redraw, a join popup or a node
 * editor.
 */
#include "JoinTree.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "CMObject.h"
#include "CONotificationCenter.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libtarn.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QPointer>
#include <QWidget>

using namespace libkorInterface;

namespace {

// A join-tree node's published properties.
constexpr qint32 NodeTypeProperty = 2;
constexpr qint32 NodeJoinProperty = 3;
// The getter has to match the property's type: ReadNode reads 2 and 8 as enums, 3 as an object
// handle and 11 as a string.
constexpr qint32 NodeServerConnTypeProperty = 8;
constexpr qint32 NodeDisplayNameProperty = 11;

// A plain copy of what the menu and the editors need, so that it can be used after the read
// bracket has closed. The defaults are also the answer for a null node: an unknown type, which
// JoinTreeNodeIsEditable refuses.
struct TNodeFacts {
    TCMChartsDataSourceJoinTreeNodeType NodeType = ChartsDataSourceJoinTreeNodeTypeUnknown;
    TCCConnType ConnType = ccUnknown;
    void *Join = nullptr;
    QString DisplayName;
};

// Reads a node inside a read bracket on a temporary wrapper.
TNodeFacts ReadNode(void *node)
{
    TNodeFacts facts;
    if (!node)
        return facts;
    TCMObject object;
    object.FCCHandle = node;
    {
        // One bracket covers all four reads, and the inner scope closes it before the wrapper is
        // destroyed.
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        facts.NodeType = TCMChartsDataSourceJoinTreeNodeType(object.GetEnumProp(NodeTypeProperty));
        facts.ConnType = TCCConnType(object.GetEnumProp(NodeServerConnTypeProperty));
        facts.Join = object.GetObjectProp(NodeJoinProperty);
        facts.DisplayName = object.GetStringProp(NodeDisplayNameProperty);
    }
    return facts;
}

// The handle a notification's user information points to.
void *HandleAt(void *ccUserInfo) { return ccUserInfo ? *static_cast<void **>(ccUserInfo) : nullptr; }

} // namespace

// Queries and pipelines can be edited on any connection. Tables and views can be edited only on a
// MongoDB connection, where EditNode opens the data structure editor for them. EditNode follows
// the same rule in its own switch, so the two must change together.
bool JoinTreeNodeIsEditable(TCMChartsDataSourceJoinTreeNodeType nodeType, TCCConnType connType)
{
    switch (nodeType) {
    case ChartsDataSourceJoinTreeNodeTypeQuery:
    case ChartsDataSourceJoinTreeNodeTypeAggregationPipeline:
        return true;
    case ChartsDataSourceJoinTreeNodeTypeTable:
    case ChartsDataSourceJoinTreeNodeTypeView:
        return connType == ccMONGODB;
    default:
        return false;
    }
}

// Decides what the menu shows from plain values, without touching widgets. On empty ground the
// count matters: 0 nodes gives no menu, 3 nodes gives a menu with just "remove all". On an object
// the count is ignored.
TJoinTreeMenuState JoinTreeMenuFor(bool hasObject, TCMObjectType objectType,
                                   TCMChartsDataSourceJoinTreeNodeType nodeType, TCCConnType connType,
                                   quint32 nodeCount)
{
    TJoinTreeMenuState state;
    if (!hasObject) {
        state.Popup = nodeCount > 0;
        state.RemoveAll = state.Popup;
        return state;
    }
    // A join offers its own removal and "remove all", with no separators, because the edit, rename
    // and reveal entries stay hidden.
    if (objectType == ChartsDataSourceJoin) {
        state.Popup = state.RemoveJoin = state.RemoveAll = true;
    } else if (objectType == ChartsDataSourceJoinTreeNode) {
        state.Popup = state.RemoveNode = state.RemoveAll = true;
        state.N2 = state.Rename = state.N3 = state.Reveal = true;
        // The first separator follows the edit entry, so that the menu does not start with a line
        // when the node cannot be edited. A table on a connection other than MongoDB therefore
        // begins with the remove entry.
        state.EditNode = state.N1 = JoinTreeNodeIsEditable(nodeType, connType);
    }
    // An object of another type leaves the state at its defaults.
    return state;
}

// ChartsDataSourceDatasetTypeNone also serves as the answer "not a table or view";
// AddObjectToDiagram relies on it to turn other items away.
TCMChartsDataSourceDatasetType DatasetTypeOfItem(TItemType itemType)
{
    switch (itemType) {
    case itTable: return ChartsDataSourceDatasetTypeTable;
    case itView: return ChartsDataSourceDatasetTypeView;
    case itMView: return ChartsDataSourceDatasetTypeMView;
    default: return ChartsDataSourceDatasetTypeNone;
    }
}

// Returns an empty string when the name may be used, otherwise the message to show. With the
// current name "orders", typing "orders" passes without asking, a name of spaces gives the
// empty-name message, and a name already taken gives the used-name message.
QString JoinTreeNodeNameRefusal(const QString &name, const QString &currentName,
                                const std::function<bool(const QString &)> &isNameAvailable)
{
    // Trimming serves this test alone; the name itself keeps its outer spaces.
    if (name.trimmed().isEmpty())
        return Localization::rsDSDNodeNameEmpty;
    // The current name is accepted before the lookup, because the node itself already holds it.
    // With no lookup function, any other name is refused.
    if (name == currentName || (isNameAvailable && isNameAvailable(name)))
        return QString();
    return QString(Localization::rsDSDNodeNameUsed).replace(QLatin1String("%s"), name);
}

TDataSourceJoinTree::TDataSourceJoinTree(TBaseForm *designer) : QObject(designer), FDesigner(designer)
{
    BuildActions();
}

TDataSourceJoinTree::~TDataSourceJoinTree()
{
    // The notification center holds this object as an observer, so the registration must go before
    // the object does. The center is tested because it may already be gone.
    if (FSubscribed && NotificationCenter)
        NotificationCenter->removeAllObserverWithMethodInstance(this);
}

// Just stores the handles. Each job copies them when it starts, so a later call does not change a
// job that is already running.
void TDataSourceJoinTree::SetHandles(void *workspaceDesignFormHandle, void *dataSourceHandle, void *diagramHandle)
{
    FWorkspaceDesignFormHandle = workspaceDesignFormHandle;
    FDataSourceHandle = dataSourceHandle;
    FDiagramHandle = diagramHandle;
}

void TDataSourceJoinTree::Subscribe()
{
    // Without a data source handle nothing is registered and FSubscribed stays false, so a later
    // call can still succeed. Once it is set, further calls do nothing and no notification is
    // delivered twice.
    if (!NotificationCenter || FSubscribed || !FDataSourceHandle)
        return;
    FSubscribed = true;
    for (const char *name : {"ChartsDataSourceJoinTreeChanged", "ChartsDataSourceEditRelationPopWindow",
                             "ChartsDataSourceEditPopWindow"}) {
        const QString notification = QString::fromLatin1(name);
        // The method name is the notification name with "On" in front, for example
        // OnChartsDataSourceEditPopWindow. Renaming one of these handlers therefore means changing
        // the name used here as well. The data source handle limits the registration to that
        // source.
        NotificationCenter->addObserver(this, this, QStringLiteral("On") + notification, notification,
                                        FDataSourceHandle, nullptr);
    }
}

bool TDataSourceJoinTree::Alive(quint32 formID) const { return IsFormAlive(formID); }

void TDataSourceJoinTree::BuildActions()
{
    QWidget *parentWidget = FDesigner;
    FPopupMenuDiagram = new QMenu(parentWidget);
    FPopupMenuDiagram->setObjectName(QStringLiteral("PopupMenuDiagram"));
    // Adds the action to the menu as it creates it, so the order of the calls below is the order
    // of the entries.
    const auto action = [&](const char *name, const QString &caption) {
        auto *made = new QAction(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        FPopupMenuDiagram->addAction(made);
        return made;
    };
    const auto separator = [&](const char *name) {
        QAction *made = FPopupMenuDiagram->addSeparator();
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    acEditNode = action("acEditNode", Localization::rsJTEdit);
    DiagramN1 = separator("DiagramN1");
    acRemoveNode = action("acRemoveNode", Localization::rsJTRemove);
    // Has the same caption as acRemoveNode. JoinTreeMenuFor shows at most one of the two,
    // depending on whether a node or a join was clicked.
    acRemoveJoin = action("acRemoveJoin", Localization::rsJTRemove);
    acRemoveAll = action("acRemoveAll", Localization::rsJTRemoveAll);
    DiagramN2 = separator("DiagramN2");
    acRename = action("acRename", Localization::rsRename);
    DiagramN3 = separator("DiagramN3");
    acRevealInNavigationPane = action("acRevealInNavigationPane", Localization::rsJTRevealInNavigationPane);

    // A null node makes EditNode use the object that was right-clicked last.
    connect(acEditNode, &QAction::triggered, this, [this] { EditNode(nullptr); });
    connect(acRemoveNode, &QAction::triggered, this, [this] { RemoveNode(); });
    connect(acRemoveJoin, &QAction::triggered, this, [this] { RemoveJoin(); });
    connect(acRemoveAll, &QAction::triggered, this, [this] { RemoveAll(); });
    connect(acRename, &QAction::triggered, this, [this] { RenameNode(); });
    connect(acRevealInNavigationPane, &QAction::triggered, this, [this] { RevealNode(); });
}

// ---- Adding ----------------------------------------------------------------------------------------------

void TDataSourceJoinTree::AddTreeItemToDiagram(const TVTItemNodeObjectEx *item)
{
    // Without an item the selection in the source tree is used, if the owner supplied a way to ask
    // for it.
    if (!item && SelectedSourceItem)
        item = SelectedSourceItem();
    if (!item)
        return;
    switch (item->ItemType) {
    case itTable:
    case itView:
    case itMView:
        AddObjectToDiagram(item);
        break;
    case itQuery:
        if (AddQueryInDiagram)
            AddQueryInDiagram(*item);
        break;
    case itAggregationPipeline:
        // The pipeline callback serves two purposes: an item with a null node adds a pipeline,
        // while a null item with a node, as EditNode passes it, edits one.
        if (AddOrEditAggregationPipelineInDiagram)
            AddOrEditAggregationPipelineInDiagram(item, nullptr);
        break;
    default:
        break;
    }
}

void TDataSourceJoinTree::AddObjectToDiagram(const TVTItemNodeObjectEx *item)
{
    if (IsEmbeddedEditorOpen && IsEmbeddedEditorOpen())
        return;
    if (!item && SelectedSourceItem)
        item = SelectedSourceItem();
    if (!item || DatasetTypeOfItem(item->ItemType) == ChartsDataSourceDatasetTypeNone)
        return;
    AddObjectsToDiagram({item->CCObject});
}

void TDataSourceJoinTree::AddObjectsToDiagram(const QList<void *> &objects)
{
    // While an embedded editor is open nothing is added. An unset callback counts as no open
    // editor.
    if (IsEmbeddedEditorOpen && IsEmbeddedEditorOpen())
        return;
    struct TAdded {
        void *Object;
        TCMChartsDataSourceDatasetType DatasetType;
    };
    QList<TAdded> added;
    for (void *object : objects) {
        TItemType itemType = itNone;
        // The object's kind is told from its image index: 3 is a table, 5 a view and 29 a
        // materialized view. Objects with other indexes are left out without a message.
        switch (ObtainObjectImageIndex(object)) {
        case 3: itemType = itTable; break;
        case 5: itemType = itView; break;
        case 29: itemType = itMView; break;
        default: break;
        }
        if (itemType != itNone)
            added.append({object, DatasetTypeOfItem(itemType)});
    }
    if (added.isEmpty() || !FDesigner)
        return;
    const quint32 formID = FDesigner->FormID();
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    // The jobs may outlast this object. The guarded pointer and the form ID are carried along and
    // checked on the main thread before anything here is used.
    QPointer<TDataSourceJoinTree> self = this;
    // One job for all of them, in order: the first becomes the base node
    // and each later one joins what is there before it.
    ThreadCenter->StartThread([self, formID, service, dataSource, added] {
        bool addedAny = false;
        for (const TAdded &entry : added) {
            void *setting = nullptr;
            // A failed preparation skips this object, and the loop goes on with the next one.
            if (!CoreFacade->chartsWorkspaceFormPrepareDataStructureSettingWithObject(service, dataSource,
                                                                                      entry.Object, setting))
                continue;
            // A setting means the user must first confirm the data structure. The editor belongs
            // on the main thread, so the object is handed over and this job moves on without
            // waiting. That path raises OnControlChange itself, which is why addedAny is not set
            // here.
            if (setting) {
                ThreadCenter->Queue([self, formID, object = entry.Object, setting, type = entry.DatasetType] {
                    if (self && IsFormAlive(formID))
                        self->AddJoinTreeNodeWithDataStructureSetting(object, setting, type);
                });
                continue;
            }
            // No setting was needed, so the node is added directly with a null one.
            CoreFacade->chartsWorkspaceFormAddJoinTreeNode(service, dataSource, entry.Object, nullptr);
            addedAny = true;
        }
        // One change event covers the whole batch. Three plain tables raise OnControlChange once,
        // after the third has been added.
        if (addedAny) {
            ThreadCenter->Queue([self, formID] {
                if (self && IsFormAlive(formID) && self->OnControlChange)
                    self->OnControlChange();
            });
        }
    });
}

void TDataSourceJoinTree::AddJoinTreeNodeWithDataStructureSetting(void *objectHandle, void *setting,
                                                                   TCMChartsDataSourceDatasetType datasetType)
{
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    // A missing editor counts as a refusal, so the node is not added with a setting nobody has
    // confirmed.
    const bool accepted = ShowDataStructureEditor && ShowDataStructureEditor(setting, datasetType);
    if (!accepted) {
        // The prepared setting has to be dismissed on both paths: here when refused, and in the
        // job below when accepted.
        CoreFacade->chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);
        return;
    }
    const quint32 formID = FDesigner->FormID();
    QPointer<TDataSourceJoinTree> self = this;
    ThreadCenter->StartThread([self, formID, service, dataSource, objectHandle, setting] {
        CoreFacade->chartsWorkspaceFormAddJoinTreeNode(service, dataSource, objectHandle, setting);
        // Comes after the node is added, because that call still uses the setting.
        CoreFacade->chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);
        ThreadCenter->Queue([self, formID] {
            if (self && IsFormAlive(formID) && self->OnControlChange)
                self->OnControlChange();
        });
    });
}

// ---- The diagram menu ------------------------------------------------------------------------------------

void TDataSourceJoinTree::OnRightClickMenu(QWidget *diagramControl, void *clientContext, const QPoint &popupPoint)
{
    // Cleared first, so that a click on a join or on empty ground does not keep the name of the
    // node clicked before.
    FJoinTreeCurrentNodeDisplayName.clear();
    // Kept for the menu actions, which run after this method has returned and take their target
    // from here.
    FJoinTreeRightClickedDiagramObject = clientContext;
    TCMObjectType objectType = TCMObjectType(0);
    TNodeFacts facts;
    quint32 nodeCount = 0;
    if (clientContext) {
        objectType = ObtainObjectTypeOfHandle(clientContext);
        if (objectType == ChartsDataSourceJoinTreeNode) {
            facts = ReadNode(clientContext);
            FJoinTreeCurrentNodeDisplayName = facts.DisplayName;
        }
    } else if (CoreFacade) {
        // The count is asked for only when nothing was hit, since JoinTreeMenuFor uses it in that
        // case alone.
        nodeCount = CoreFacade->chartsWorkspaceFormObtainJoinTreeNodeCount(FWorkspaceDesignFormHandle,
                                                                          FDataSourceHandle);
    }
    FMenuState = JoinTreeMenuFor(clientContext != nullptr, objectType, facts.NodeType, facts.ConnType, nodeCount);
    acEditNode->setVisible(FMenuState.EditNode);
    DiagramN1->setVisible(FMenuState.N1);
    acRemoveNode->setVisible(FMenuState.RemoveNode);
    acRemoveJoin->setVisible(FMenuState.RemoveJoin);
    acRemoveAll->setVisible(FMenuState.RemoveAll);
    DiagramN2->setVisible(FMenuState.N2);
    acRename->setVisible(FMenuState.Rename);
    DiagramN3->setVisible(FMenuState.N3);
    acRevealInNavigationPane->setVisible(FMenuState.Reveal);
    // popup returns at once and does not wait for a choice. The point is relative to the diagram
    // control and is mapped to the screen; without a control the menu opens at the pointer. The
    // entries above are updated even when the menu is not shown.
    if (FMenuState.Popup && FPopupEnabled)
        FPopupMenuDiagram->popup(diagramControl ? diagramControl->mapToGlobal(popupPoint) : QCursor::pos());
}

void TDataSourceJoinTree::RemoveNode()
{
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    // Copied before the job starts, because another right click can replace the stored object
    // while the job waits.
    void *node = FJoinTreeRightClickedDiagramObject;
    ThreadCenter->StartThread(
        [service, dataSource, node] { CoreFacade->chartsWorkspaceFormRemoveJoinTreeNode(service, dataSource, node); });
}

// The menu offers this for a join alone, so the stored object is a join handle here. Like
// RemoveNode it queues nothing back; the diagram is refreshed when the join tree notification
// arrives.
void TDataSourceJoinTree::RemoveJoin()
{
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    void *join = FJoinTreeRightClickedDiagramObject;
    ThreadCenter->StartThread([service, dataSource, join] {
        CoreFacade->chartsWorkspaceFormRemoveJoinTreeNodeJoin(service, dataSource, join);
    });
}

// Does not use the clicked object, so it works from empty ground as well as from a node or a join.
void TDataSourceJoinTree::RemoveAll()
{
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    ThreadCenter->StartThread(
        [service, dataSource] { CoreFacade->chartsWorkspaceFormClearJoinTree(service, dataSource); });
}

void TDataSourceJoinTree::RenameNode()
{
    void *node = FJoinTreeRightClickedDiagramObject;
    // The type is checked again because the stored object may also be a join, which has no name to
    // change here.
    if (!node || !CoreFacade || !ThreadCenter || ObtainObjectTypeOfHandle(node) != ChartsDataSourceJoinTreeNode)
        return;
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    const QString currentName = FJoinTreeCurrentNodeDisplayName;
    const auto isNameAvailable = [service, dataSource](const QString &name) {
        return CoreFacade->chartsWorkspaceFormIsJoinTreeNodeNameAvailable(service, dataSource, name);
    };
    QString name = currentName;
    // Asks until the name is accepted or the user cancels. The variable keeps the refused text, so
    // the next prompt starts from what was typed.
    for (;;) {
        if (InputText(Localization::rsDSDRename, QString(), name) != mrOk)
            return;
        const QString refusal = JoinTreeNodeNameRefusal(name, currentName, isNameAvailable);
        if (refusal.isEmpty())
            break;
        ShowWarningMessage(refusal);
    }
    // An unchanged name passes the check above but needs no write to the data source.
    if (name == currentName)
        return;
    ThreadCenter->StartThread([service, dataSource, node, name] {
        CoreFacade->chartsWorkspaceFormUpdateJoinTreeNodeDisplayName(service, dataSource, node, name);
    });
}

void TDataSourceJoinTree::RevealNode()
{
    if (FJoinTreeRightClickedDiagramObject && OnRevealInNavigationPane)
        OnRevealInNavigationPane(FJoinTreeRightClickedDiagramObject);
}

// Reached from the menu and from the edit notification. Reads the node afresh and chooses the
// editor by its type, without relying on the state left by the last menu.
void TDataSourceJoinTree::EditNode(void *node)
{
    if (!node)
        node = FJoinTreeRightClickedDiagramObject;
    if (!node || !FDesigner)
        return;
    const TNodeFacts facts = ReadNode(node);
    FJoinTreeCurrentNodeDisplayName = facts.DisplayName;
    switch (facts.NodeType) {
    case ChartsDataSourceJoinTreeNodeTypeQuery:
        if (EditQueryNode)
            EditQueryNode(node);
        break;
    case ChartsDataSourceJoinTreeNodeTypeTable:
    case ChartsDataSourceJoinTreeNodeTypeView: {
        // Checked again here, because a call from the notification has not passed through the
        // menu, which hides the entry for such nodes.
        if (facts.ConnType != ccMONGODB)
            break;
        const TCMChartsDataSourceDatasetType datasetType = facts.NodeType == ChartsDataSourceJoinTreeNodeTypeTable
                                                               ? ChartsDataSourceDatasetTypeTable
                                                               : ChartsDataSourceDatasetTypeView;
        // The edit takes three steps: a job prepares the setting, the main thread shows the
        // editor, and a second job writes the result. The setting must be dismissed whether the
        // user accepts or refuses.
        const quint32 formID = FDesigner->FormID();
        void *service = FWorkspaceDesignFormHandle;
        void *dataSource = FDataSourceHandle;
        QPointer<TDataSourceJoinTree> self = this;
        ThreadCenter->StartThread([self, formID, service, dataSource, node, datasetType] {
            void *setting = nullptr;
            // When preparation fails or yields no setting there is nothing to edit, so the job
            // ends without opening the editor.
            if (!CoreFacade->chartsWorkspaceFormPrepareDataStructureSettingWithJoinTreeNode(service, dataSource, node,
                                                                                           setting) ||
                !setting)
                return;
            ThreadCenter->Queue([self, formID, service, dataSource, node, setting, datasetType] {
                if (!self || !IsFormAlive(formID))
                    return;
                const bool accepted = self->ShowDataStructureEditor && self->ShowDataStructureEditor(setting, datasetType);
                if (!accepted) {
                    CoreFacade->chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);
                    return;
                }
                // The write goes into a new job, so that the main thread does not wait for it
                // after the editor closes.
                ThreadCenter->StartThread([self, formID, service, dataSource, node, setting] {
                    CoreFacade->chartsWorkspaceFormUpdateJoinTreeNodeWithDataStructureSetting(service, dataSource,
                                                                                             node, setting);
                    // The update above still needs the setting, so it is dismissed afterwards.
                    CoreFacade->chartsWorkspaceFormDismissDataStructureSetting(service, dataSource, setting);
                    ThreadCenter->Queue([self, formID] {
                        if (self && IsFormAlive(formID) && self->OnControlChange)
                            self->OnControlChange();
                    });
                });
            });
        });
        break;
    }
    case ChartsDataSourceJoinTreeNodeTypeAggregationPipeline:
        if (AddOrEditAggregationPipelineInDiagram)
            AddOrEditAggregationPipelineInDiagram(nullptr, node);
        break;
    default:
        break;
    }
}

// ---- Live and archive ------------------------------------------------------------------------------------

void TDataSourceJoinTree::SetLive() { SetDataSourceMode(false); }

void TDataSourceJoinTree::SetArchive() { SetDataSourceMode(true); }

// Writes the mode and then has UpdateLiveStatusDisplay read it back, so the display follows what
// the data source holds and not what was asked for.
void TDataSourceJoinTree::SetDataSourceMode(bool archive)
{
    if (!FDesigner)
        return;
    const quint32 formID = FDesigner->FormID();
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    QPointer<TDataSourceJoinTree> self = this;
    ThreadCenter->StartThread([self, formID, service, dataSource, archive] {
        CoreFacade->chartsWorkspaceFormUpdateDataSourceMode(service, dataSource, archive);
        // Queued after the write has returned, so the read that follows does not run ahead of it.
        ThreadCenter->Queue([self, formID] {
            if (self && IsFormAlive(formID))
                self->UpdateLiveStatusDisplay(true);
        });
    });
}

// Reads the mode in a job and reports it through OnLiveStatusDisplay on the main thread.
// NeedSetFocus is passed through unchanged.
void TDataSourceJoinTree::UpdateLiveStatusDisplay(bool NeedSetFocus)
{
    if (!FDesigner)
        return;
    const quint32 formID = FDesigner->FormID();
    void *dataSource = FDataSourceHandle;
    QPointer<TDataSourceJoinTree> self = this;
    ThreadCenter->StartThread([self, formID, dataSource, NeedSetFocus] {
        // Without a data source the display is told "live".
        bool isArchive = false;
        if (dataSource) {
            TCMChartsDataSource wrapper;
            wrapper.FCCHandle = dataSource;
            // Declared after the wrapper, so the bracket is destroyed first, while the wrapper
            // still exists.
            TCMAccessBracket bracket(wrapper, TCMAccessBracket::Read);
            isArchive = wrapper.IsArchiveMode();
        }
        ThreadCenter->Queue([self, formID, isArchive, NeedSetFocus] {
            if (self && IsFormAlive(formID) && self->OnLiveStatusDisplay)
                self->OnLiveStatusDisplay(isArchive, NeedSetFocus);
        });
    });
}

QString TDataSourceJoinTree::ApplyButtonCaption(bool isArchiveMode)
{
    return isArchiveMode ? Localization::rsJTApplyAndRefreshArchivedData : Localization::rsApplyAndRefreshData;
}

QString TDataSourceJoinTree::RefreshCaption(bool isArchiveMode)
{
    return isArchiveMode ? Localization::rsJTRefreshArchivedData : Localization::rsJTRefreshData;
}

// ---- Notifications ---------------------------------------------------------------------------------------

void TDataSourceJoinTree::OnChartsDataSourceJoinTreeChanged(QObject *, const QString &, void *, void *, void *)
{
    if (!FDesigner || !CoreFacade)
        return;
    // The diagram is asked for on the main thread: the charts library makes
    // and keeps its diagrams there.
    const quint32 formID = FDesigner->FormID();
    QPointer<TDataSourceJoinTree> self = this;
    ThreadCenter->Queue([self, formID] {
        if (!self || !IsFormAlive(formID))
            return;
        // The handles are read when this runs, not when the notification came, so a SetHandles
        // call in between is taken into account.
        self->JoinTreeChanged(
            CoreFacade ? CoreFacade->chartsWorkspaceFormObtainDiagram(self->FWorkspaceDesignFormHandle,
                                                                      self->FDataSourceHandle)
                       : nullptr);
    });
}

void TDataSourceJoinTree::JoinTreeChanged(void *diagramHandle)
{
    // Falls back to the diagram given to SetHandles when the core library returned none.
    if (!diagramHandle)
        diagramHandle = FDiagramHandle;
    // The library rebuilds its diagram before the view is repainted; in the other order the view
    // could draw the old tree. The function pointer is tested because it may be unset.
    if (diagramHandle && tarn::dv_dataSourceDiagramRefresh)
        tarn::dv_dataSourceDiagramRefresh(diagramHandle);
    if (InvalidateDiagram)
        InvalidateDiagram();
    const quint32 count =
        CoreFacade ? CoreFacade->chartsWorkspaceFormObtainJoinTreeNodeCount(FWorkspaceDesignFormHandle, FDataSourceHandle)
                   : 0;
    // The listener learns whether the tree still has nodes: after everything is removed the count
    // is 0 and it receives false.
    if (OnJoinTreeChanged)
        OnJoinTreeChanged(count > 0);
}

void TDataSourceJoinTree::OnChartsDataSourceEditRelationPopWindow(QObject *, const QString &, void *, void *ccUserInfo,
                                                                  void *)
{
    if (!FDesigner)
        return;
    const quint32 formID = FDesigner->FormID();
    // The handle is taken out of the user information here, so the job carries the handle itself
    // and not a pointer into the notification's data.
    void *node = HandleAt(ccUserInfo);
    QPointer<TDataSourceJoinTree> self = this;
    ThreadCenter->StartThread([self, formID, node] {
        // Only the join handle is needed from the node. It is null when the node is null, and
        // ShowJoinPopup is then called with null.
        const void *join = ReadNode(node).Join;
        ThreadCenter->Queue([self, formID, join] {
            if (self && IsFormAlive(formID) && self->ShowJoinPopup)
                self->ShowJoinPopup(const_cast<void *>(join));
        });
    });
}

void TDataSourceJoinTree::OnChartsDataSourceEditPopWindow(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!FDesigner)
        return;
    const quint32 formID = FDesigner->FormID();
    void *node = HandleAt(ccUserInfo);
    QPointer<TDataSourceJoinTree> self = this;
    ThreadCenter->StartThread([self, formID, node] {
        // The job reads nothing itself; it queues the call so that EditNode, which can open
        // editors, runs on the main thread.
        ThreadCenter->Queue([self, formID, node] {
            if (self && IsFormAlive(formID))
                self->EditNode(node);
        });
    });
}
