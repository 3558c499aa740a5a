// The source tree of the data-source designer: the connection sections, the
// levels below each connection loaded on demand, and the reveal walk.
#include "ChartsDataSourceDesignForm.h"

#include "Localization.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMBase.h"
#include "CMChartsFileServer.h"
#include "CMHolder.h"
#include "CMObject.h"
#include "CMServer.h"
#include "ChartsDataSourcePreviewDataForm.h"
#include "ChartsObjectInfoFrame.h"
#include "CONotificationCenter.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "SourceTreeOpenedLevels.h"
#include "StringListTarget.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraRoutines_Strings.h"
#include "VirtualStringTree.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSet>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <utility>

using namespace libkorInterface;

namespace {

// Main thread only.
QSet<const TSourceTreeNode *> &liveNodes()
{
    // Holds the address of each TSourceTreeNode between its constructor and its destructor.
    // Timers, queued calls and drag data carry bare node addresses, and a lookup here tells
    // whether one still stands for a node before it is read.
    static QSet<const TSourceTreeNode *> nodes;
    return nodes;
}

// ShowImage keeps the number of the picture on show under this role, beside the icon made from it.
// During a loading animation it differs from Data.ImageIndex.
constexpr int ImageIndexRole = Qt::UserRole + 1;

// Returns a copy of the child list, so a caller may delete children while it loops over the
// result. The cast relies on the tree holding nothing but TSourceTreeNode items.
QList<TSourceTreeNode *> childNodes(QTreeWidgetItem *parent)
{
    QList<TSourceTreeNode *> nodes;
    for (int i = 0; i < parent->childCount(); ++i)
        nodes.append(static_cast<TSourceTreeNode *>(parent->child(i)));
    return nodes;
}

// Decides the picture of a loaded schema level in SetOpenedImage: these connections get the one a
// loaded catalog has, the others get the schema picture.
bool usesDatabaseImageForSchema(TCCConnType connType)
{
    return connType == ccMYSQL || connType == ccSQLITE || connType == ccMARIADB || connType == ccMONGODB;
}

// The kinds of level the tree keeps open from one designer to the next.
bool isOpenableLevel(TItemType type) { return type == itServer || type == itCatalog || type == itSchema; }

// Where every connection keeps its name and its display name.
constexpr qint32 ServerNameProperty = 0, ServerDisplayNameProperty = 2;

// The listing on the worker and the building of child nodes both ask this. They have to agree: the
// listing returns tables for such a connection, and the building would otherwise add them as
// schemas.
bool isFileServer(void *handle)
{
    return ObtainObjectTypeOfHandle(handle) == ChartsFileServer;
}

} // namespace

// ---- Nodes ----------------------------------------------------------------------------------------------

TSourceTreeNode::TSourceTreeNode()
{
    liveNodes().insert(this);
}

TSourceTreeNode::~TSourceTreeNode()
{
    // Qt's base destructor runs after this one and deletes the children that are left, so each of
    // them takes itself out of the set as well.
    liveNodes().remove(this);
}

bool TSourceTreeNode::IsLive(const TSourceTreeNode *node)
{
    // Looks the address up without reading through it, so a pointer whose node has been deleted
    // may be passed. Null gives false.
    return node && liveNodes().contains(node);
}

void TSourceTreeNode::ShowImage(qint32 index)
{
    // Data.ImageIndex is left as it is. The loading animation can therefore draw its frames
    // through this method, and StopNodeLoadingAnimation finds the node's own picture again in
    // Data.
    setData(0, ImageIndexRole, index);
    setIcon(0, CollectionIcon(ImageCollection16x16(), index));
}

namespace {

// A query item has no object of its own: its parents say where it runs.
bool CarriesDrag(const TVTItemNodeObjectEx &item)
{
    // The type alone is not enough: a table, view or materialized view without a handle cannot be
    // dragged. ShowData uses the answer for the drag flag, and mimeData asks again when it
    // collects a selection.
    return IsDraggableSourceItem(item.ItemType) && (item.CCObject || item.ItemType == itQuery);
}

} // namespace

// Copies Data into what the tree item shows. Text, icon, flags and expand mark are stored in the
// item, so a change of Data becomes visible once this has been called again.
void TSourceTreeNode::ShowData()
{
    setText(0, Data.Name);
    setData(0, SecondaryTextRole, Data.Description);
    ShowImage(Data.ImageIndex);
    // With a description the tooltip is name and description, so "sales" with "- dev" gives "sales
    // - dev". Without one the hint text is used, which may be empty.
    setToolTip(0, Data.Description.isEmpty() ? Data.Hints : Data.Name + QLatin1Char(' ') + Data.Description);
    // setFlags replaces the whole set. Starting from these two flags also takes away what Qt gives
    // a new item by default, such as accepting drops, and leaves dragging to the test below.
    Qt::ItemFlags itemFlags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (CarriesDrag(Data))
        itemFlags |= Qt::ItemIsDragEnabled;
    setFlags(itemFlags);
    ShowExpandMark();
}

// Works out the tooltip of lost connections and of draggable objects at the moment it is asked
// for; the other roles come from what ShowData stored.
QVariant TSourceTreeNode::data(int column, int role) const
{
    // A connection the project lost tells what it was instead of its name.
    if (role == Qt::ToolTipRole && column == 0 && Data.ItemType == itServer && !Data.Hints.isEmpty())
        if (const auto *section = static_cast<const TSourceTreeNode *>(parent());
            section && section->Data.ItemType == itDanglingSection)
            return Data.Hints;
    // A query item has no handle and so skips this branch. When the object yields no lines, the
    // tooltip stored by ShowData is used instead.
    if (role == Qt::ToolTipRole && column == 0 && IsDraggableSourceItem(Data.ItemType) && Data.CCObject) {
        const QString lines = ObjectInfoHintText(ObtainCMBaseByHandle(Data.CCObject, true));
        if (!lines.isEmpty())
            return lines;
    }
    return QTreeWidgetItem::data(column, role);
}

void TSourceTreeNode::ShowExpandMark()
{
    // A level that is loaded only when opened shows its mark beforehand.
    const bool loadsOnOpen = Data.ItemType == itServer || Data.ItemType == itCatalog || Data.ItemType == itSchema;
    // The answer depends on FetchedChild, so the mark has to be set again when that flag changes,
    // as ExpandTreeNode does. Once a level is loaded and turns out empty, its mark disappears.
    setChildIndicatorPolicy(loadsOnOpen && !Data.FetchedChild ? QTreeWidgetItem::ShowIndicator
                                                              : QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

// ---- Dragging -------------------------------------------------------------------------------------------

bool IsDraggableSourceItem(TItemType itemType)
{
    // An aggregation pipeline item is not in this list: it goes to the diagram by double click,
    // not by dragging.
    return itemType == itQuery || itemType == itTable || itemType == itView || itemType == itMView;
}

// Reads back the node address that TSourceTreeWidget::mimeData wrote as a decimal number. The
// number has a meaning only inside the running process, and null is returned for anything that
// does not lead to a query item.
const TSourceTreeNode *SourceQueryItemFromMimeData(const QMimeData *data)
{
    if (!data || !data->hasFormat(QString::fromLatin1(SourceQueryItemMimeType)))
        return nullptr;
    bool ok = false;
    const quintptr value = data->data(QString::fromLatin1(SourceQueryItemMimeType)).trimmed().toULongLong(&ok);
    const auto *node = reinterpret_cast<const TSourceTreeNode *>(value);
    // The order of the tests matters: the text must have been a number and the address must be in
    // the live set before Data is read through it.
    return ok && TSourceTreeNode::IsLive(node) && node->Data.ItemType == itQuery ? node : nullptr;
}

// Writes the handles as decimal numbers, one per line, so 4096 and 8192 become "4096", a line
// break and "8192". An empty list gives null rather than an empty object, which mimeData relies
// on. The caller owns the result.
QMimeData *NewSourceObjectsMimeData(const QList<void *> &handles)
{
    if (handles.isEmpty())
        return nullptr;
    QStringList lines;
    for (void *handle : handles)
        lines << QString::number(quintptr(handle));
    auto *data = new QMimeData();
    data->setData(QString::fromLatin1(SourceObjectsMimeType), lines.join(QLatin1Char('\n')).toLatin1());
    return data;
}

// The reverse of NewSourceObjectsMimeData, keeping the order of the lines. A line that is not a
// number, or is zero, is left out, and data without this format gives an empty list.
QList<void *> SourceObjectsFromMimeData(const QMimeData *data)
{
    QList<void *> handles;
    if (!data || !data->hasFormat(QString::fromLatin1(SourceObjectsMimeType)))
        return handles;
    const QList<QByteArray> lines = data->data(QString::fromLatin1(SourceObjectsMimeType)).split('\n');
    for (const QByteArray &line : lines) {
        bool ok = false;
        const quintptr value = line.trimmed().toULongLong(&ok);
        if (ok && value != 0)
            handles.append(reinterpret_cast<void *>(value));
    }
    return handles;
}

TSourceTreeWidget::TSourceTreeWidget(QWidget *parent) : TVirtualStringTree(parent)
{
    // The tree gives items away but takes no drops. Copy is the action proposed by default, since
    // a dragged source object is meant to stay in the tree.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

// The preview button at the right end of a table, view or materialized view
// under the mouse. It opens the preview once the press has been handled, so
// that the modal window does not start inside the tree's mouse event.
void TChartsDataSourceDesignForm::SetupSourcePreviewButton()
{
    // The same three kinds PreviewSourceNode opens. Connections, levels and query items show no
    // button.
    vtSource->OnCustomButtonShow = [](QTreeWidgetItem *item) {
        const TItemType type = static_cast<TSourceTreeNode *>(item)->Data.ItemType;
        return type == itTable || type == itView || type == itMView;
    };
    vtSource->OnCustomButtonObtainIcon = [this](QTreeWidgetItem *, bool hot, bool) {
        QImage picture;
        LoadImageFromResourceName(this, &picture,
                                  hot ? QStringLiteral("INFO_PREVIEW_SELECTED") : QStringLiteral("INFO_PREVIEW"), false,
                                  false);
        return picture;
    };
    vtSource->OnCustomButtonClick = [this](TVirtualStringTree *, QTreeWidgetItem *item) {
        auto *node = static_cast<TSourceTreeNode *>(item);
        // The form is the context object of the timer, so Qt drops the call if the form is
        // destroyed first. The node has no such tie: a refresh may delete it before the timer
        // fires, hence the live test inside.
        QTimer::singleShot(0, this, [this, node] {
            if (TSourceTreeNode::IsLive(node))
                TChartsDataSourcePreviewDataForm::PreviewSourceNode(this, node);
        });
    };
}

// Ctrl+F (without Alt) in the tree goes to its search box.
bool TChartsDataSourceDesignForm::SourceTreeKeyDown(QKeyEvent *event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    // Shift is not looked at, so Ctrl+Shift+F counts as well. False tells the caller that the key
    // was not used here.
    if (event->key() != Qt::Key_F || !modifiers.testFlag(Qt::ControlModifier) || modifiers.testFlag(Qt::AltModifier))
        return false;
    // The box may be hidden, so it is shown before it takes the focus. Selecting its text lets the
    // next typing replace the previous search.
    edSourceFilter->show();
    edSourceFilter->setFocus(Qt::ShortcutFocusReason);
    edSourceFilter->selectAll();
    return true;
}

// Walks the loaded nodes from the leaves up and hides those without a match. With "ord" and a
// schema "sales" holding "orders" and "items", "items" is hidden, while "sales" stays, is opened
// and is marked as having hidden children. Levels not loaded yet can match by their own name
// alone; the search fetches nothing.
void TChartsDataSourceDesignForm::ApplySourceTreeFilter(const QString &text)
{
    vtSource->SetHighlightedText(text);
    vtSource->Filtering = !text.isEmpty();
    // A node stays when it matches or leads to a match.
    const std::function<bool(QTreeWidgetItem *)> filter = [&](QTreeWidgetItem *node) {
        bool anyVisible = false;
        bool anyHidden = false;
        for (int i = 0; i < node->childCount(); ++i) {
            // The child is filtered before the two flags are combined, so no child is skipped. The
            // call also sets the child's hidden state, which a short-circuited expression would
            // leave stale.
            const bool visible = filter(node->child(i));
            anyVisible = anyVisible || visible;
            anyHidden = anyHidden || !visible;
        }
        TVirtualStringTree::SetHasInvisibleChildren(node, anyHidden);
        // An empty text matches all nodes, so clearing the search box brings back whatever was
        // hidden.
        const bool matches = text.isEmpty() || node->text(0).contains(text, Qt::CaseInsensitive);
        // The sections that frame the tree stay; the not-found section
        // goes with its last match.
        const TItemType type = static_cast<TSourceTreeNode *>(node)->Data.ItemType;
        // A project section counts as part of the frame when it stands at the root. Below a cloud
        // section it needs a match of its own or among its connections, and the cloud section
        // above it stays either way.
        const bool frames = type == itNone || type == itCloudSection || type == itWorkspaceSection ||
                            (type == itProjectSection && !node->parent());
        const bool visible = matches || anyVisible || frames;
        node->setHidden(!visible);
        // Levels are opened to bring a match into view. They are not folded again when the text
        // changes or is cleared.
        if (!text.isEmpty() && anyVisible)
            node->setExpanded(true);
        return visible;
    };
    for (int i = 0; i < vtSource->topLevelItemCount(); ++i)
        filter(vtSource->topLevelItem(i));
    vtSource->viewport()->update();
}

QStringList TSourceTreeWidget::mimeTypes() const { return {QString::fromLatin1(SourceObjectsMimeType)}; }

// Packs a selection into one drag: the handles of all draggable objects, plus at most one query
// item under its own format. Nodes that cannot be dragged are skipped. When nothing is left the
// result is null, and Qt then starts no drag.
QMimeData *TSourceTreeWidget::mimeData(const QList<QTreeWidgetItem *> &items) const
{
    QList<void *> handles;
    const TSourceTreeNode *query = nullptr;
    for (QTreeWidgetItem *item : items) {
        const auto *node = static_cast<const TSourceTreeNode *>(item);
        if (!TSourceTreeNode::IsLive(node) || !CarriesDrag(node->Data))
            continue;
        // The query format holds a single node address, so the first query item of the selection
        // wins and later ones are ignored.
        if (node->Data.ItemType == itQuery)
            query = query ? query : node;
        else
            handles.append(node->Data.CCObject);
    }
    // Null when the selection holds query items alone, which is why the data object may have to be
    // made below.
    QMimeData *data = NewSourceObjectsMimeData(handles);
    if (query) {
        if (!data)
            data = new QMimeData();
        data->setData(QString::fromLatin1(SourceQueryItemMimeType), QByteArray::number(quintptr(query)));
    }
    return data;
}

Qt::DropActions TSourceTreeWidget::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
}

// sortItems and sortChildren order the tree through this operator, whichever column is given. The
// cast needs the other item to be a TSourceTreeNode too.
bool TSourceTreeNode::operator<(const QTreeWidgetItem &other) const
{
    return CompareSourceNodes(Data, static_cast<const TSourceTreeNode &>(other).Data) < 0;
}

// Connections are ordered by system and then name, all other pairs by item type and then name. The
// order of sections, and of tables, views and query items inside a schema, thus follows the
// numeric values of TItemType; rearranging that enumeration rearranges the tree.
int CompareSourceNodes(const TVTItemNodeObjectEx &a, const TVTItemNodeObjectEx &b)
{
    int result = 0;
    if (a.ItemType == itServer && b.ItemType == itServer)
        result = int(a.ConnType) - int(b.ConnType);
    else
        result = int(a.ItemType) - int(b.ItemType);
    if (result == 0)
        result = NaturalCompareStr(a.Name, b.Name);
    return result;
}

// ---- Connection sections --------------------------------------------------------------------------------

struct TChartsDataSourceDesignForm::TSourceServers {
    // What the worker of RefreshServerNodesInTree gathers and ApplyServerSections shows. It holds
    // handles and strings and no wrappers, because the wrappers used to read the names are freed
    // on the worker.
    QList<void *> CurrentProjectServerList;
    QList<void *> DanglingServerList;
    QList<void *> WorkspaceServerList;
    void *Project = nullptr;
    void *Cloud = nullptr;
    QString ProjectName;
    // Stays empty unless the project is shared by others; the section then shows no owner in
    // brackets.
    QString OwnerName;
    QString CloudName;
};

// Gathers the connections and the names of project and cloud on a worker, then hands them to
// ApplyServerSections on the main thread. The tree itself is not touched until that second step.
void TChartsDataSourceDesignForm::RefreshServerNodesInTree()
{
    // ApplyServerSections adds this observer at its end. Taking it away here keeps repeated
    // refreshes from registering it again and again.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this, QStringLiteral("ProjectObjectListCached"));
    // The form may be closed while the worker runs. The service handles are therefore copied now,
    // and the form pointer is used only after IsFormAlive has confirmed the number.
    const quint32 formID = FormID();
    TChartsDataSourceDesignForm *form = this;
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    ThreadCenter->StartThread([form, formID, service, dataSource] {
        // Shared, because the queued call below runs after the worker's function may have
        // returned, and the lists must last until then.
        auto servers = std::make_shared<TSourceServers>();
        const quint32 count = CoreFacade->chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource);
        for (quint32 i = 0; i < count; ++i) {
            void *server = CoreFacade->chartsWorkspaceFormObtainSourceServer(service, dataSource, qint32(i));
            switch (CoreFacade->chartsWorkspaceFormObtainSourceServerOwnership(service, dataSource, server)) {
            case ChartsDataSourceServerOwnershipCurrentProject:
                servers->CurrentProjectServerList.append(server);
                break;
            case ChartsDataSourceServerOwnershipDangling:
                servers->DanglingServerList.append(server);
                break;
            case ChartsDataSourceServerOwnershipWorkspace:
                servers->WorkspaceServerList.append(server);
                break;
            default:
                break; // not shown
            }
        }
        // The wrapper serves to read two handles and is freed at the end of the block. Without an
        // owner both handles stay null and the names stay empty.
        if (void *owner = CoreFacade->chartsWorkspaceFormObtainWorkspaceOwner(service)) {
            std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(owner));
            if (wrapper) {
                servers->Project = wrapper->CCProject();
                servers->Cloud = wrapper->CCCloud();
            }
        }
        if (servers->Project) {
            std::unique_ptr<TCMBase> project(CreateCMObjectForHandle(servers->Project));
            if (project) {
                // Declared after the wrapper it guards, so it is destroyed first and the read
                // access ends while the wrapper still exists.
                TCMAccessBracket bracket(*project, TCMAccessBracket::Read);
                project->fetchProperties();
                servers->ProjectName = project->DisplayName();
                if (project->GetBoolProp(7)) // shared by others
                    servers->OwnerName = project->GetStringProp(22);
            }
        }
        if (servers->Cloud) {
            std::unique_ptr<TCMBase> cloud(CreateCMObjectForHandle(servers->Cloud));
            if (cloud) {
                TCMAccessBracket bracket(*cloud, TCMAccessBracket::Read);
                cloud->fetchProperties();
                servers->CloudName = cloud->DisplayName();
            }
        }
        ThreadCenter->Queue([form, formID, servers] {
            if (IsFormAlive(formID))
                form->ApplyServerSections(*servers);
        });
    });
}

// Brings the sections in line with the gathered lists, reusing the nodes that are there so that
// loaded levels survive a refresh. The cloud section comes first because the project section hangs
// below it; sorting and selecting wait until all sections are filled.
void TChartsDataSourceDesignForm::ApplyServerSections(TSourceServers &servers)
{
    vtSource->setUpdatesEnabled(false);
    TSourceTreeNode *firstCreated = nullptr;

    if (servers.Cloud) {
        if (!FCloudSectionNode) {
            FCloudSectionNode = new TSourceTreeNode();
            vtSource->addTopLevelItem(FCloudSectionNode);
        }
        FCloudSectionNode->Data.ItemType = itCloudSection;
        FCloudSectionNode->Data.Name = servers.CloudName;
        FCloudSectionNode->Data.ImageIndex = 352;
        FCloudSectionNode->Data.IsCloudObject = true;
        FCloudSectionNode->ShowData();
    } else if (FCloudSectionNode) {
        // DeleteNode clears both section fields through ForgetSection, so the project section is
        // built anew at the root in the next step.
        DeleteNode(FCloudSectionNode); // takes the project section with it
    }

    const QString owner = servers.OwnerName.isEmpty() ? QString() : QLatin1Char('(') + servers.OwnerName + QLatin1Char(')');
    const bool inCloud = servers.Cloud != nullptr;
    if (!FProjectSectionNode) {
        FProjectSectionNode = new TSourceTreeNode();
        FProjectSectionNode->Data.IsCloudObject = inCloud;
        if (FCloudSectionNode)
            FCloudSectionNode->addChild(FProjectSectionNode);
        else
            vtSource->addTopLevelItem(FProjectSectionNode);
    } else if (FProjectSectionNode->parent() != FCloudSectionNode) {
        // Moving keeps the node; only a change of parent needs one.
        if (QTreeWidgetItem *parent = FProjectSectionNode->parent())
            parent->removeChild(FProjectSectionNode);
        else
            vtSource->takeTopLevelItem(vtSource->indexOfTopLevelItem(FProjectSectionNode));
        // The node was detached first because Qt ignores an attempt to add an item that still has
        // a parent or belongs to a view.
        if (FCloudSectionNode)
            FCloudSectionNode->addChild(FProjectSectionNode);
        else
            vtSource->addTopLevelItem(FProjectSectionNode);
    }
    FProjectSectionNode->Data.ItemType = itProjectSection;
    FProjectSectionNode->Data.Name = servers.ProjectName;
    FProjectSectionNode->Data.Description = owner;
    FProjectSectionNode->Data.ImageIndex = inCloud ? 396 : 128;
    FProjectSectionNode->ShowData();

    if (FCloudSectionNode)
        FCloudSectionNode->setExpanded(true);
    SyncSection(FProjectSectionNode, servers.CurrentProjectServerList, firstCreated);
    // A section without connections is not kept. Below a cloud, deleting the cloud section removes
    // the empty project section too; without one, the project section goes alone. Either way the
    // fields are null afterwards and the next refresh starts from there.
    if (FProjectSectionNode->childCount() > 0)
        FProjectSectionNode->setExpanded(true);
    else if (FCloudSectionNode)
        DeleteNode(FCloudSectionNode);
    else
        DeleteNode(FProjectSectionNode);

    // The section is passed as a reference to the form's field, so a new node is stored there and
    // DeleteNode sets the same field back to null when the section ends up empty. Name and picture
    // are set when the node is created and not on later refreshes.
    const auto syncRootSection = [&](TSourceTreeNode *&section, TItemType type, const QString &name, qint32 image,
                                     const QList<void *> &handles) {
        if (!section) {
            section = new TSourceTreeNode();
            section->Data.ItemType = type;
            section->Data.Name = name;
            section->Data.ImageIndex = image;
            section->Data.IsCloudObject = inCloud;
            section->ShowData();
            vtSource->addTopLevelItem(section);
        }
        SyncSection(section, handles, firstCreated);
        if (section->childCount() > 0)
            section->setExpanded(true);
        else
            DeleteNode(section);
    };
    syncRootSection(FDanglingSectionNode, itDanglingSection,
                    inCloud ? Localization::rsNotFoundInProject : Localization::rsNotFoundInZelmoraBI, 229,
                    servers.DanglingServerList);
    syncRootSection(FWorkspaceSectionNode, itWorkspaceSection, Localization::rsWorkspace, 42,
                    servers.WorkspaceServerList);

    vtSource->sortItems(0, Qt::AscendingOrder);
    // The first new connection in the order project, not found, workspace. It is selected after
    // sorting, so the scroll goes to its final place. A refresh that adds nothing leaves the
    // selection alone.
    if (firstCreated) {
        vtSource->setCurrentItem(firstCreated);
        vtSource->scrollToItem(firstCreated);
    }
    vtSource->setUpdatesEnabled(true);
    // Connections that opened before their node existed have been waiting for this moment; their
    // nodes may now be in the tree.
    ExpandServerNodesInTree();
    // The project's connection list is watched again until the next refresh.
    if (servers.Project && NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnProjectObjectListCached"),
                                        QStringLiteral("ProjectObjectListCached"), servers.Project, nullptr);
}

// Matches connections by handle: children missing from the list are deleted, the others are filled
// again in place, and new handles get new nodes. firstCreated is shared by all sections and is set
// while it is still null.
TSourceTreeNode *TChartsDataSourceDesignForm::SyncSection(TSourceTreeNode *section, const QList<void *> &handles,
                                                          TSourceTreeNode *&firstCreated)
{
    QList<void *> shown;
    for (TSourceTreeNode *child : childNodes(section)) {
        if (!handles.contains(child->Data.CCObject)) {
            // A connection that has left the tree must not keep waiting for an expansion.
            FNeedExpandServerList.removeAll(child->Data.CCObject);
            DeleteNode(child);
        } else {
            shown.append(child->Data.CCObject);
            FillServerNodeData(child, child->Data.CCObject);
        }
    }
    for (void *handle : handles) {
        if (shown.contains(handle))
            continue;
        auto *node = new TSourceTreeNode();
        // The node is added before it is filled, because FillServerNodeData looks at the parent to
        // see whether the connection is a lost one.
        section->addChild(node);
        FillServerNodeData(node, handle);
        // The handle is in this list when ServerBeginConnecting found no node for it. The
        // animation is started now, and it also makes the test below skip a second opening of the
        // same connection.
        if (FLoadingAnimationObjectListMissingInConnTree.removeAll(handle) > 0)
            StartNodeLoadingAnimation(node);
        // Open in another designer of the workspace: open here as well.
        if (SourceTreeOpenedLevels::IsOpened(FWorkspaceDesignFormHandle, handle) && !IsNodeAnimating(node))
            OpenServerAsync(handle);
        if (!firstCreated)
            firstCreated = node;
    }
    return section;
}

namespace {

// The settings of a connection the project lost, as the workspace kept
// them, one line each.
QString LostServerSettingsHint(TCMServer &server)
{
    QStringList lines;
    const auto line = [&lines](const QString &label, const QString &value) {
        lines << label + QStringLiteral(": ") + value;
    };
    // SQLite is described by its file instead of a host, and by a user name if there is one. For
    // other connections the user line appears even when the name is empty.
    if (server.GetConnType() == ccSQLITE) {
        line(Localization::rsConnEdDatabaseFile, server.FDatabaseFile_Cache);
        if (!server.FUsername_Cache.isEmpty())
            line(Localization::rsConnEdUserName, server.FUsername_Cache);
    } else {
        line(Localization::rsConnEdHost, server.FHostname_Cache);
        line(Localization::rsConnEdUserName, server.FUsername_Cache);
    }
    // The tunnel and SSH lines depend on the switches, so an address kept from a setting that is
    // turned off is not shown.
    if (server.FUseHTTP_Cache)
        line(Localization::rsAddDSHTTPTunnelURL, server.FHTTPURL_Cache);
    if (server.FUseSSH_Cache)
        line(Localization::rsAddDSSSHHost, server.FSSHHost_Cache);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Fills a connection's node from its wrapper or, when the handle gives no TCMServer, from the bare
// handle. The node must already be a child of its section, since being lost is read from the
// parent.
void TChartsDataSourceDesignForm::FillServerNodeData(TSourceTreeNode *node, void *serverHandle)
{
    TVTItemNodeObjectEx &data = node->Data;
    const auto *section = static_cast<const TSourceTreeNode *>(node->parent());
    const bool lost = section && section->Data.ItemType == itDanglingSection;
    if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(serverHandle, true))) {
        TCMAccessBracket bracket(*server, TCMAccessBracket::Read);
        server->fetchProperties();
        // A status other than closed or opened leaves the earlier picture in place.
        if (server->Status() == ssClosed)
            data.ImageIndex = server->ImageIndexClosed();
        else if (server->Status() == ssOpened)
            data.ImageIndex = server->ImageIndexOpened();
        // The connection editor saves the name it is given and leaves the
        // display name as it was, empty for a connection made in the
        // workspace: the name is what such a connection is known by.
        const QString display = server->DisplayName();
        data.Name = display.isEmpty() ? server->Name() : display;
        data.ConnType = server->GetConnType();
        // A profile other than the default one is named after the name.
        data.Description = server->FDefaultProfileActive_Cache ? QString()
                                                               : QStringLiteral("- ") + server->FProfileName_Cache;
        // A connection that reads an imported file shows the file's kind
        // and, as its hint, the file.
        if (auto *fileServer = dynamic_cast<TCMChartsFileServer *>(server)) {
            // Runs after the status picture was chosen and replaces it, so an imported file looks
            // the same whether its connection is open or closed. SetOpenedImage leaves these
            // connections out for the same result.
            data.ImageIndex = ObtainImportTypeImageIndex(fileServer->FileType_Cache);
            data.Hints = fileServer->SourceFile_Cache;
        } else if (lost) {
            data.Hints = LostServerSettingsHint(*server);
        }
    } else {
        // A connection the project lost, of a workspace saved before its
        // settings were kept, is a bare stand-in that knows its name alone;
        // it shows that name and a closed connection.
        TCMObject object;
        // A temporary object is pointed at the handle to read its two name properties. The inner
        // block ends the read access before the handle is looked up again below.
        object.FCCHandle = serverHandle;
        {
            TCMAccessBracket bracket(object, TCMAccessBracket::Read);
            const QString display = object.GetStringProp(ServerDisplayNameProperty);
            data.Name = display.isEmpty() ? object.GetStringProp(ServerNameProperty) : display;
        }
        // If nothing is known for the handle, ConnType keeps the value it had, and the picture is
        // chosen with that.
        if (TCMBase *known = ObtainCMBaseByHandle(serverHandle, false))
            data.ConnType = known->GetConnType();
        // Of a system it no longer tells: the plain connection picture.
        if (data.ImageIndex < 0)
            data.ImageIndex = ObtainServerImageIndex(data.ConnType, 0, false);
        if (data.ImageIndex < 0)
            data.ImageIndex = 128; // OV_Connect
        if (lost)
            data.Hints = data.Name;
    }
    data.ItemType = itServer;
    // A connection is its own server. Child nodes copy CCServer from their parent, so this line is
    // where the whole branch gets it from.
    data.CCServer = data.CCObject = serverHandle;
    data.CCCatalog = data.CCSchema = nullptr;
    node->ShowData();
}

// Deletes from the leaves up, so that each descendant is taken out of the animation list and the
// section fields before it goes. A plain delete would let Qt remove the children without that and
// leave dangling pointers in both. Null is accepted.
void TChartsDataSourceDesignForm::DeleteNode(TSourceTreeNode *node)
{
    if (!node)
        return;
    for (TSourceTreeNode *child : childNodes(node))
        DeleteNode(child);
    // Done while the node is still live, because stopping the animation draws the node's own
    // picture again.
    StopNodeLoadingAnimation(node);
    ForgetSection(node);
    delete node;
}

void TChartsDataSourceDesignForm::ForgetSection(TSourceTreeNode *node)
{
    // Goes through the fields by address so that the matching one can be cleared. A node that is
    // no section matches none of them, and nothing changes.
    for (TSourceTreeNode **field :
         {&FCloudSectionNode, &FProjectSectionNode, &FDanglingSectionNode, &FWorkspaceSectionNode}) {
        if (*field == node)
            *field = nullptr;
    }
}

// Searches the direct children of the three sections that hold connections; the cloud section has
// none of its own. Null means that the connection has no node, which happens when it opens before
// a refresh has shown it.
TSourceTreeNode *TChartsDataSourceDesignForm::ObtainServerNodeInTree(void *serverHandle) const
{
    if (!serverHandle)
        return nullptr;
    for (TSourceTreeNode *section : {FProjectSectionNode, FDanglingSectionNode, FWorkspaceSectionNode}) {
        if (!section)
            continue;
        for (TSourceTreeNode *child : childNodes(section)) {
            if (child->Data.CCObject == serverHandle)
                return child;
        }
    }
    return nullptr;
}

bool TChartsDataSourceDesignForm::FedByDocumentsOnly() const
{
    int connections = 0;
    for (TSourceTreeNode *section : {FProjectSectionNode, FDanglingSectionNode, FWorkspaceSectionNode}) {
        if (!section)
            continue;
        for (TSourceTreeNode *child : childNodes(section)) {
            if (child->Data.ConnType != ccMONGODB)
                return false;
            ++connections;
        }
    }
    // A tree without connections does not count as fed by documents, although the loops found
    // nothing against it.
    return connections > 0;
}

void TChartsDataSourceDesignForm::ExpandServerNodesInTree()
{
    // A copy, because the loop removes handles from the member list. A handle whose node is still
    // missing stays in the list for the next refresh.
    const QList<void *> waiting = FNeedExpandServerList;
    for (void *handle : waiting) {
        TSourceTreeNode *node = ObtainServerNodeInTree(handle);
        if (node && !node->Data.FetchedChild) {
            FNeedExpandServerList.removeAll(handle);
            ExpandTreeNode(node);
        }
    }
}

// ---- Opening connections --------------------------------------------------------------------------------

void TChartsDataSourceDesignForm::OpenServerAsync(void *serverHandle)
{
    // Opens a connection in three steps: the main thread marks it as connecting, a worker opens
    // it, and the main thread gets the outcome. The first step is queued before the worker starts,
    // so that the animation is asked for ahead of the result.
    const quint32 formID = FormID();
    TChartsDataSourceDesignForm *form = this;
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    ThreadCenter->Queue([form, formID, serverHandle] {
        if (IsFormAlive(formID))
            form->ServerBeginConnecting(serverHandle);
    });
    ThreadCenter->StartThread([form, formID, service, dataSource, serverHandle] {
        const bool opened = CoreFacade->chartsWorkspaceFormOpenServer(service, dataSource, serverHandle, true);
        ThreadCenter->Queue([form, formID, serverHandle, opened] {
            if (IsFormAlive(formID))
                form->ServerEndConnecting(serverHandle, opened);
        });
    });
}

void TChartsDataSourceDesignForm::ServerBeginConnecting(void *serverHandle)
{
    // Without a node there is nothing to animate yet, so the handle is noted once and SyncSection
    // starts the animation when it creates the node.
    TSourceTreeNode *node = ObtainServerNodeInTree(serverHandle);
    if (!node) {
        if (!FLoadingAnimationObjectListMissingInConnTree.contains(serverHandle))
            FLoadingAnimationObjectListMissingInConnTree.append(serverHandle);
    } else if (!node->Data.FetchedChild && !IsNodeAnimating(node)) {
        StartNodeLoadingAnimation(node);
    }
}

void TChartsDataSourceDesignForm::ServerEndConnecting(void *serverHandle, bool success)
{
    // The picture a refresh gives the connection follows its status.
    if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(serverHandle, true)))
        server->setStatus(success ? ssOpened : ssClosed);
    // On success the levels still have to be listed. The handle goes into the waiting list first,
    // so one path serves both cases: a node in the tree is expanded at once, and one not yet there
    // is expanded by the next refresh.
    if (success) {
        // A node that shows its levels already has nothing to expand.
        if (TSourceTreeNode *node = ObtainServerNodeInTree(serverHandle); node && node->Data.FetchedChild) {
            StopNodeLoadingAnimation(node);
            return;
        }
        if (!FNeedExpandServerList.contains(serverHandle))
            FNeedExpandServerList.append(serverHandle);
        // The animation is not stopped on this path. It runs on through the listing, and
        // ExpandTreeNode ends it.
        ExpandServerNodesInTree();
        return;
    }
    // After a failure neither the expansion nor the animation may start later from a refresh, so
    // both waiting lists forget the handle.
    FNeedExpandServerList.removeAll(serverHandle);
    FLoadingAnimationObjectListMissingInConnTree.removeAll(serverHandle);
    TSourceTreeNode *node = ObtainServerNodeInTree(serverHandle);
    StopNodeLoadingAnimation(node);
    // A connection that did not open folds again: an open node without
    // children shows no expand mark, and the mark is how it is tried again.
    if (node && !node->Data.FetchedChild && node->isExpanded())
        node->setExpanded(false);
}

void TChartsDataSourceDesignForm::SourceTreeNodeExpanded(TSourceTreeNode *node)
{
    // Expansions made by the code itself end here: ExpandTreeNode sets FetchedChild before it
    // unfolds the node, so that does not start another fetch. The animation test does the same for
    // a connection being opened.
    if (!TSourceTreeNode::IsLive(node) || node->Data.FetchedChild || IsNodeAnimating(node))
        return;
    // A connection has to be opened before it can be listed, and its listing follows from
    // ServerEndConnecting. Catalogs and schemas stand below an open connection and are listed
    // directly.
    if (node->Data.ItemType == itServer)
        OpenServerAsync(node->Data.CCObject);
    else if (node->Data.ItemType == itCatalog || node->Data.ItemType == itSchema)
        ExpandTreeNode(node);
}

void TChartsDataSourceDesignForm::SourceTreeDoubleClicked(TSourceTreeNode *node)
{
    // A double click drops a reveal that is still on its way. Its queued steps test NeedReveal and
    // stop, so the selection does not jump away from the user afterwards.
    FRevealNodeInfo.Reset();
    if (!node)
        return;
    switch (node->Data.ItemType) {
    case itServer:
        if (!IsNodeAnimating(node) && !node->Data.FetchedChild)
            OpenServerAsync(node->Data.CCObject);
        break;
    case itCatalog:
    case itSchema:
        // Does nothing for a level already loaded, since ExpandTreeNode returns at once then.
        ExpandTreeNode(node);
        break;
    case itQuery:
    case itAggregationPipeline:
    case itTable:
    case itView:
    case itMView:
        AddTreeItemToDiagram(&node->Data);
        break;
    default:
        break;
    }
}

// ---- Loading animation ----------------------------------------------------------------------------------

void TChartsDataSourceDesignForm::StartNodeLoadingAnimation(TSourceTreeNode *node)
{
    // A node is entered once even if connecting and listing both ask for the animation, so a
    // single stop ends it.
    if (!node || FLoadingAnimationNodes.contains(node))
        return;
    FLoadingAnimationNodes.append(node);
    if (!tiLoadingAnimation->isActive()) {
        // The timer is shared by all animated nodes. Only when it starts is the count reset and a
        // first frame drawn at once; a node that joins later gets its first frame with the next
        // tick.
        FLoadingAnimationTick = 0;
        tiLoadingAnimation->start();
        LoadingAnimationTick();
    }
}

void TChartsDataSourceDesignForm::StopNodeLoadingAnimation(TSourceTreeNode *node)
{
    // The entry is removed by address, and the node is drawn only if it is still live, so this may
    // be called for a node deleted meanwhile. Null is accepted too and still stops the timer when
    // nothing is left to animate.
    if (node && FLoadingAnimationNodes.removeAll(node) > 0 && TSourceTreeNode::IsLive(node))
        node->ShowImage(node->Data.ImageIndex);
    if (FLoadingAnimationNodes.isEmpty())
        tiLoadingAnimation->stop();
}

qint32 TChartsDataSourceDesignForm::LoadingAnimationImageIndex() const
{
    // Twenty frames, numbered 241 to 260. Tick 1 gives 242, tick 19 gives 260, and tick 20 starts
    // over at 241.
    return 241 + FLoadingAnimationTick % 20;
}

void TChartsDataSourceDesignForm::LoadingAnimationTick()
{
    ++FLoadingAnimationTick;
    for (TSourceTreeNode *node : FLoadingAnimationNodes) {
        if (TSourceTreeNode::IsLive(node))
            node->ShowImage(LoadingAnimationImageIndex());
    }
}

// ---- Levels below a connection --------------------------------------------------------------------------

bool TChartsDataSourceDesignForm::ObtainTreeItemForThread(const TVTItemNodeObjectEx &data, StringObjectList &list)
{
    // Lists the core library has no object list for come as option lists;
    // each call fills a list of its own, whose items are then kept or added.
    const auto fetchOptions = [&list](void *holder, TCMMiscInfoGroup group, void *params, bool mute, bool append) {
        StringObjectList items;
        const bool ok = CoreFacade->obtainMiscListForEnumGroup(holder, group, params, true, mute, &items);
        // Without append the earlier content goes even when the call has failed. The callers of
        // ObtainTreeItemForThread use the list only after a true result.
        if (!append)
            list.Clear();
        for (qsizetype i = 0; i < items.Count(); ++i)
            list.AddObject(items.Strings(i), items.Objects(i));
        return ok;
    };
    // The others are loaded by the object fetcher to their end and read from
    // the holder's child list of the group.
    const auto fetchObjects = [&list](void *holder, bool fetched, TGroupName group) {
        if (!fetched)
            return false;
        TCMBase *wrapper = ObtainCMBaseByHandle(holder, true);
        if (!wrapper)
            return false;
        QList<void *> handles;
        // An exception while the child list is brought up to date counts as a failed listing and
        // does not leave the worker's function.
        try {
            SyncObjectChildList(wrapper, group);
        } catch (...) {
            return false;
        }
        if (TThreadList<void *> *children = ObtainObjectChildList(wrapper, group)) {
            // The handles are copied under the lock and their names are looked up after it is
            // released, so the list is not held during those calls.
            handles = children->LockList();
            children->UnlockList();
        }
        for (void *handle : handles)
            list.AddObject(ObtainObjectName(handle, false), handle);
        return true;
    };
    // Each level is listed in the way its kind needs. False leaves the node as not loaded, so it
    // keeps its expand mark and can be opened again.
    switch (data.ItemType) {
    case itServer:
        if (isFileServer(data.CCObject)) {
            // An imported file's tables stand in the one database of its
            // connection; they are listed right below the connection.
            const bool fetched = CoreObjectFetcher->fetchTablesComplete(data.CCObject, FetchScopeAtContainer);
            // Stays null if the fetch failed or no database is listed; fetchObjects is then told
            // that nothing was fetched and returns false. The first handle is read before the list
            // is unlocked, because it is taken through a reference.
            void *database = nullptr;
            if (TCMBase *wrapper = fetched ? ObtainCMBaseByHandle(data.CCObject, true) : nullptr) {
                SyncObjectChildList(wrapper, gnSchema);
                if (TThreadList<void *> *schemas = ObtainObjectChildList(wrapper, gnSchema)) {
                    const QList<void *> &handles = schemas->LockList();
                    database = handles.isEmpty() ? nullptr : handles.first();
                    schemas->UnlockList();
                }
            }
            return fetchObjects(database, database != nullptr, gnTable);
        }
        // For these systems the first level is catalogs, which come as an option list. The other
        // systems have no catalog level and go on to the next case.
        if (ConnTypeHasSchemas(data.ConnType)) {
            STMiscCatalogParams params;
            params.Init();
            params.shouldInsertDefaultItem = 0;
            params.showSystemItem = ZelmoraOptions.ShowSystemItem ? 1 : 0;
            return fetchOptions(data.CCObject, MiscCatalog, &params, false, false);
        }
        // CCObject is the connection here, so its schemas are listed with the same call that lists
        // those of a catalog.
        [[fallthrough]];
    case itCatalog:
        return fetchObjects(data.CCObject, CoreObjectFetcher->fetchSchemasComplete(data.CCObject, FetchScopeAtContainer),
                            gnSchema);
    case itSchema: {
        // One fetch of the schema reads its whole catalogue from the server,
        // its views with its tables: the views are read from it, not asked
        // for again.
        const bool fetched = CoreObjectFetcher->fetchTablesComplete(data.CCObject, FetchScopeAtContainer);
        if (!fetchObjects(data.CCObject, fetched, gnTable))
            return false;
        // Adds to the tables already in the list, as fetchObjects does not clear it. A failure
        // here fails the whole level.
        bool result = fetchObjects(data.CCObject, fetched, gnView);
        if (!result)
            return false;
        // The parameters below hold bare pointers into these two arrays, so the arrays must live
        // until the calls are over.
        const QByteArray catalog = data.CCCatalog ? ObtainObjectName(data.CCCatalog, false).toUtf8() : QByteArray();
        const QByteArray schema = data.CCSchema ? ObtainObjectName(data.CCSchema, false).toUtf8() : QByteArray();
        STMiscMaterializedViewParams mviewParams{};
        mviewParams.catalogName = catalog.constData();
        mviewParams.schemaName = schema.constData();
        // For these three systems a failed list of materialized views makes the whole schema fail.
        // For Snowflake the request is muted and its result ignored, so tables and views are still
        // shown. Other systems are not asked.
        if (data.ConnType == ccPGSQL || data.ConnType == ccORA || data.ConnType == ccDAMENG)
            result = fetchOptions(data.CCObject, MiscMaterializedView, &mviewParams, false, true);
        else if (data.ConnType == ccSNOWFLAKE)
            fetchOptions(data.CCObject, MiscMaterializedView, &mviewParams, true, true); // its result does not count
        return result;
    }
    default:
        return false;
    }
}

namespace {

// Wrappers of every listed object, fetched; on the worker thread.
void FetchPropertiesOfListedObjects(const StringObjectList &list)
{
    // Runs before the list goes to the main thread, so the properties are already fetched when
    // SyncTreeItemChildNodes reads names and picture numbers. A handle without a suitable wrapper
    // is skipped.
    for (qsizetype i = 0; i < list.Count(); ++i) {
        auto *object = dynamic_cast<TCMObject *>(ObtainCMBaseByHandle(list.Objects(i), true));
        if (!object)
            continue;
        TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
        object->fetchProperties();
    }
}

} // namespace

// Updates the children of a level by handle. A child that is still listed keeps its node and so
// its loaded levels, a missing one is deleted, and what is left of the list becomes new nodes.
// Used for the first loading and for a refresh.
void TChartsDataSourceDesignForm::SyncTreeItemChildNodes(TSourceTreeNode *parent, StringObjectList &list)
{
    // The earlier state is restored at the end instead of simply turning updates on, because
    // ExpandTreeNode calls this with updates already off.
    const bool wasEnabled = vtSource->updatesEnabled();
    vtSource->setUpdatesEnabled(false);
    QList<QPair<QString, void *>> items;
    for (qsizetype i = 0; i < list.Count(); ++i)
        items.append({list.Strings(i), list.Objects(i)});

    QList<TSourceTreeNode *> stale;
    QList<TSourceTreeNode *> reopen; // levels open in another designer
    for (TSourceTreeNode *child : childNodes(parent)) {
        qsizetype found = -1;
        // A child without a handle, such as a query item, never matches and ends up among the
        // stale ones. It is added again further down, so a refresh does not double it.
        for (qsizetype i = 0; child->Data.CCObject && i < items.size() && found < 0; ++i) {
            if (items.at(i).second == child->Data.CCObject)
                found = i;
        }
        if (found < 0) {
            stale.append(child);
            continue;
        }
        // Taking the match out leaves only new objects in the list for the loop below, and keeps
        // one entry from matching two children.
        items.removeAt(found);
        child->Data.Name = ObtainObjectName(child->Data.CCObject, false);
        child->ShowData();
    }

    const TVTItemNodeObjectEx &p = parent->Data;
    const auto addChild = [&](const QString &name, void *object, TItemType type, qint32 image) {
        // The child takes connection, catalog and schema over from its parent. A new catalog or
        // schema level then puts its own handle in the fitting field, so that everything below
        // inherits it.
        auto *node = new TSourceTreeNode();
        TVTItemNodeObjectEx &d = node->Data;
        d.Name = name;
        d.ImageIndex = image;
        d.ItemType = type;
        d.ConnType = p.ConnType;
        d.CCServer = p.CCServer;
        d.CCCatalog = p.CCCatalog;
        d.CCSchema = p.CCSchema;
        d.CCObject = object;
        node->ShowData();
        parent->addChild(node);
        return node;
    };
    // As addChild, but for a level that can be opened. One that is open in another designer of the
    // workspace is noted, and expanded once this level is complete.
    const auto addLevel = [&](const QString &name, void *object, TItemType type, qint32 image) {
        TSourceTreeNode *node = addChild(name, object, type, image);
        if (SourceTreeOpenedLevels::IsOpened(FWorkspaceDesignFormHandle, object))
            reopen.append(node);
        return node;
    };
    const bool fileServer = p.ItemType == itServer && isFileServer(p.CCObject);
    for (const auto &[name, object] : items) {
        if (p.ItemType == itServer) {
            if (fileServer)
                addChild(name, object, itTable, 455);
            else if (ConnTypeHasSchemas(p.ConnType))
                addLevel(name, object, itCatalog, 137)->Data.CCCatalog = object;
            else
                addLevel(name, object, itSchema, (p.ConnType == ccORA || p.ConnType == ccDAMENG) ? 421 : 137)
                    ->Data.CCSchema = object;
        } else if (p.ItemType == itCatalog) {
            addLevel(name, object, itSchema, 421)->Data.CCSchema = object;
        } else if (p.ItemType == itSchema) {
            // Tables, views and materialized views arrive in one list, so the kind is told by the
            // object's picture number. An object with any other number is shown with no picture;
            // it cannot be dragged or previewed, and a double click does nothing.
            switch (ObtainObjectImageIndex(object)) {
            case 3:
                addChild(name, object, itTable, 455);
                break;
            case 5:
                addChild(name, object, itView, 503);
                break;
            case 29:
                addChild(name, object, itMView, 268);
                break;
            default:
                addChild(name, object, itNone, -1);
                break;
            }
        }
    }
    if (p.ItemType == itSchema) {
        // These items have no handle. They inherit the schema from the parent, which is how it is
        // known where the query will run.
        addChild(Localization::rsDSDNewDataSourceQuery, nullptr, itQuery, 407);
        if (p.ConnType == ccMONGODB)
            addChild(Localization::rsDSDNewDataSourceAggregationPipeline, nullptr, itAggregationPipeline, 4);
    }

    for (TSourceTreeNode *node : stale) {
        if (vtSource->currentItem() == node) {
            // Moves the selection before its node is deleted: from index 2 to the child at index
            // 1, from index 0 to the parent. Stale nodes are handled in child order, so earlier
            // stale siblings are gone already and the new selection is a node that stays.
            const int index = parent->indexOfChild(node);
            QTreeWidgetItem *next = index > 0 ? parent->child(index - 1) : parent;
            vtSource->setCurrentItem(next);
        }
        DeleteNode(node);
    }
    parent->sortChildren(0, Qt::AscendingOrder);
    vtSource->setUpdatesEnabled(wasEnabled);
    // Left to the end, when children are sorted and updates are back as they were, because each
    // call starts a fetch of its own. Levels that were here before are not in this list.
    for (TSourceTreeNode *node : std::as_const(reopen))
        ExpandTreeNode(node);
}

void TChartsDataSourceDesignForm::SourceTreeNodeOpenedOrClosed(TSourceTreeNode *node, bool opened)
{
    // Sections and objects are not remembered. The record is kept per workspace form and handle,
    // which lets SyncSection and SyncTreeItemChildNodes open the same level elsewhere.
    if (!node || !isOpenableLevel(node->Data.ItemType))
        return;
    if (opened)
        SourceTreeOpenedLevels::Opened(FWorkspaceDesignFormHandle, node->Data.CCObject);
    else
        SourceTreeOpenedLevels::Closed(FWorkspaceDesignFormHandle, node->Data.CCObject);
}

void TChartsDataSourceDesignForm::SetOpenedImage(TSourceTreeNode *node)
{
    // Called once a level is loaded. A connection without a wrapper, or one that reads an imported
    // file, keeps the picture it has.
    TVTItemNodeObjectEx &data = node->Data;
    switch (data.ItemType) {
    case itServer:
        if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(data.CCObject, true));
            server && !dynamic_cast<TCMChartsFileServer *>(server))
            data.ImageIndex = server->ImageIndexOpened();
        break;
    case itCatalog:
        data.ImageIndex = 139;
        break;
    case itSchema:
        // A loaded MySQL schema gets 139, the same as a loaded catalog; an Oracle one gets 422.
        data.ImageIndex = usesDatabaseImageForSchema(data.ConnType) ? 139 : 422;
        break;
    default:
        break;
    }
    node->ShowData();
}

// Lists a node's children on a worker and hands them back on the main
// thread to done, unless the form has gone meanwhile; the node shows its
// loading animation until done stops it.
void TChartsDataSourceDesignForm::FetchNodeChildren(TSourceTreeNode *node,
                                                    std::function<void(bool ok, StringObjectList &list)> done)
{
    StartNodeLoadingAnimation(node);
    const quint32 formID = FormID();
    TChartsDataSourceDesignForm *form = this;
    // The worker works on a copy, because the main thread may change or delete the node while the
    // listing runs.
    const TVTItemNodeObjectEx data = node->Data;
    ThreadCenter->StartThread([form, formID, data, done = std::move(done)] {
        StringObjectList list;
        const bool ok = form->ObtainTreeItemForThread(data, list);
        if (ok)
            FetchPropertiesOfListedObjects(list);
        // The list and the callback are passed by reference to the worker's own variables, so this
        // has to be a call that waits for the main thread. A queued one would find them gone.
        ThreadCenter->Synchronize([formID, ok, &list, &done] {
            if (IsFormAlive(formID))
                done(ok, list);
        });
    });
}

void TChartsDataSourceDesignForm::ExpandTreeNode(TSourceTreeNode *node)
{
    // A loaded level is not listed again here; RefreshDatabaseItemsInTree does that.
    if (!node || node->Data.FetchedChild)
        return;
    TChartsDataSourceDesignForm *form = this;
    // Runs on the main thread and only while the form exists. The node may have been deleted since
    // the fetch began, so it is tested before its Data is touched.
    FetchNodeChildren(node, [form, node](bool ok, StringObjectList &list) {
        form->StopNodeLoadingAnimation(node);
        // After a failure FetchedChild stays false, so the mark remains and the level can be tried
        // again.
        if (!ok || !TSourceTreeNode::IsLive(node))
            return;
        TSourceTreeNode *select = nullptr;
        const bool wasEnabled = form->vtSource->updatesEnabled();
        form->vtSource->setUpdatesEnabled(false);
        form->SyncTreeItemChildNodes(node, list);
        // Has to be set before the mark is renewed and before the node unfolds. Otherwise the mark
        // would still promise unloaded children, and the expansion would reach
        // SourceTreeNodeExpanded as a request for another fetch.
        node->Data.FetchedChild = true;
        node->ShowExpandMark();
        form->SetOpenedImage(node);
        // Comes after the children were built, since it searches among them. It returns the node
        // to select instead of selecting it, so that the scroll happens once updates are on again.
        form->ContinueReveal(node, select);
        node->setExpanded(true);
        form->vtSource->setUpdatesEnabled(wasEnabled);
        if (select)
            form->SelectNode(select);
    });
}

// Chooses the level to list again for a selected node: a loaded level refreshes itself, while an
// unloaded catalog or schema, or an object, refreshes the level it stands in. A connection that
// has not been loaded gives null, so refreshing does not open it.
TSourceTreeNode *TChartsDataSourceDesignForm::NodeToRefresh(TSourceTreeNode *selected)
{
    if (!selected)
        return nullptr;
    auto *parent = static_cast<TSourceTreeNode *>(selected->parent());
    switch (selected->Data.ItemType) {
    case itServer:
        return selected->Data.FetchedChild ? selected : nullptr;
    case itCatalog:
    case itSchema:
        return selected->Data.FetchedChild ? selected : parent;
    case itQuery:
    case itTable:
    case itView:
    case itMView:
        return parent;
    default:
        return nullptr;
    }
}

void TChartsDataSourceDesignForm::RefreshDatabaseItemsInTree()
{
    TSourceTreeNode *node = NodeToRefresh(static_cast<TSourceTreeNode *>(vtSource->currentItem()));
    if (!node)
        return;
    TChartsDataSourceDesignForm *form = this;
    FetchNodeChildren(node, [form, node](bool ok, StringObjectList &list) {
        // A failed refresh leaves the old children in place. The animation is stopped on either
        // outcome.
        if (ok && TSourceTreeNode::IsLive(node))
            form->SyncTreeItemChildNodes(node, list);
        form->StopNodeLoadingAnimation(node);
    });
}

TSourceTreeNode *TChartsDataSourceDesignForm::FindChildNodeByNameAndType(TSourceTreeNode *parent,
                                                                         const QString &name, TItemType itemType)
{
    if (!parent)
        return nullptr;
    for (TSourceTreeNode *child : childNodes(parent)) {
        // The name must match exactly, including case. The type is compared as well, because a
        // query item or an object of another kind may carry the same name.
        if (child->Data.Name == name && child->Data.ItemType == itemType)
            return child;
    }
    return nullptr;
}

void TChartsDataSourceDesignForm::SelectNode(TSourceTreeNode *node)
{
    vtSource->setCurrentItem(node);
    vtSource->scrollToItem(node);
}

// ---- Reveal ---------------------------------------------------------------------------------------------

namespace {

// The source-tree level a diagram node's object stands at.
TItemType RevealItemTypeOf(TCMChartsDataSourceJoinTreeNodeType nodeType)
{
    // A file counts as a table because the tables of an imported file are added to the tree as
    // table nodes.
    switch (nodeType) {
    case ChartsDataSourceJoinTreeNodeTypeTable:
    case ChartsDataSourceJoinTreeNodeTypeFile: return itTable;
    case ChartsDataSourceJoinTreeNodeTypeView: return itView;
    case ChartsDataSourceJoinTreeNodeTypeMView: return itMView;
    default: return itNone;
    }
}

// A join-tree node's published properties that locate its source object.
namespace revealprop {
constexpr qint32 NodeType = 2, ConnType = 8, CatalogName = 9, SchemaName = 10, ObjectName = 12;
}

} // namespace

// The core library names a table's connection as its holder; a schema is
// then known by its connection and name.
bool TChartsDataSourceDesignForm::IsRevealedSchema(const TVTItemNodeObjectEx &data,
                                                   const TRevealJoinTreeNodeInfo &info)
{
    // When a holder other than the connection is given, its handle alone decides and the name is
    // not compared.
    if (info.HolderHandle && info.HolderHandle != info.ServerHandle)
        return data.CCObject == info.HolderHandle;
    return data.CCServer == info.ServerHandle && data.Name == info.SchemaName;
}

// Starts showing a diagram node's object in the source tree. Names and type are read here, the
// worker finds the holder and its connection, and RevealInSourceTree goes on with the completed
// record on the main thread.
void TChartsDataSourceDesignForm::RevealJoinTreeNode(void *node)
{
    if (!node || !CoreFacade || !ThreadCenter)
        return;
    TRevealJoinTreeNodeInfo info;
    {
        TCMObject object;
        object.FCCHandle = node;
        TCMAccessBracket bracket(object, TCMAccessBracket::Read);
        info.ConnType = TCCConnType(object.GetEnumProp(revealprop::ConnType));
        info.CatalogName = object.GetStringProp(revealprop::CatalogName);
        info.SchemaName = object.GetStringProp(revealprop::SchemaName);
        info.Name = object.GetStringProp(revealprop::ObjectName);
        info.ItemType =
            RevealItemTypeOf(TCMChartsDataSourceJoinTreeNodeType(object.GetEnumProp(revealprop::NodeType)));
    }
    info.NeedReveal = true;
    // Stored before the worker starts, so that NeedReveal can act as the request's cancel mark
    // while the worker is busy.
    FRevealNodeInfo = info;
    TChartsDataSourceDesignForm *form = this;
    const quint32 formID = FormID();
    void *service = FWorkspaceDesignFormHandle;
    void *dataSource = FDataSourceHandle;
    ThreadCenter->StartThread([form, formID, service, dataSource, node, info]() mutable {
        void *holder = nullptr;
        QString displayName;
        QString sql;
        if (!CoreFacade->chartsWorkspaceFormObtainJoinTreeNodeInfo(service, dataSource, node, holder, displayName,
                                                                   sql) ||
            !holder)
            return;
        void *server = kor::objectGetServer(holder);
        ThreadCenter->Queue([form, formID, info, holder, server]() mutable {
            // A click in the tree meanwhile dropped the request.
            if (!IsFormAlive(formID) || !form->FRevealNodeInfo.NeedReveal)
                return;
            // The connection's handle is what the walk starts from. Its type tells whether tables
            // stand right below it, and the holder identifies the schema.
            info.ServerHandle = server;
            info.ServerObjectType = ObtainObjectTypeOfHandle(server);
            info.HolderHandle = holder;
            form->RevealInSourceTree(info);
        });
    });
}

// Starts the walk at the connection, or leaves the request in FRevealNodeInfo for a fetch to take
// up. A connection without a node in the tree ends the request.
void TChartsDataSourceDesignForm::RevealInSourceTree(const TRevealJoinTreeNodeInfo &info)
{
    FRevealNodeInfo = info;
    FRevealNodeInfo.NeedReveal = true;
    TSourceTreeNode *serverNode = ObtainServerNodeInTree(info.ServerHandle);
    if (!serverNode) {
        FRevealNodeInfo.Reset();
        return;
    }
    if (IsNodeAnimating(serverNode))
        return; // the running fetch continues the reveal
    if (!serverNode->Data.FetchedChild) {
        OpenServerAsync(info.ServerHandle); // the expansion that follows continues it
        return;
    }
    WalkReveal(serverNode);
}

// Goes down through loaded levels, for instance connection, catalog "db", schema "public", table
// "orders". At the first unloaded level it starts the fetch and returns with the request still
// set, and ContinueReveal takes over when the fetch completes. If a name is not found, the deepest
// level reached is selected.
void TChartsDataSourceDesignForm::WalkReveal(TSourceTreeNode *serverNode)
{
    const TRevealJoinTreeNodeInfo info = FRevealNodeInfo;
    TSourceTreeNode *node = serverNode;
    while (node) {
        if (!node->Data.FetchedChild) {
            ExpandTreeNode(node);
            return;
        }
        TSourceTreeNode *next = nullptr;
        if (node->Data.ItemType == itServer) {
            if (info.ServerObjectType == ChartsFileServer) {
                if (TSourceTreeNode *target = FindChildNodeByNameAndType(node, info.Name, info.ItemType))
                    node = target;
                // Tables of an imported file are direct children of the connection, so there is no
                // further level to walk, found or not.
                break;
            }
            next = ConnTypeHasSchemas(node->Data.ConnType)
                       ? FindChildNodeByNameAndType(node, info.CatalogName, itCatalog)
                       : FindChildNodeByNameAndType(node, info.SchemaName, itSchema);
        } else if (node->Data.ItemType == itCatalog) {
            next = FindChildNodeByNameAndType(node, info.SchemaName, itSchema);
        } else if (node->Data.ItemType == itSchema) {
            if (TSourceTreeNode *target = FindChildNodeByNameAndType(node, info.Name, info.ItemType))
                node = target;
            // A schema is the last level. The loop ends with the object if it was found and with
            // the schema itself if not.
            break;
        }
        if (!next)
            break;
        node = next;
    }
    FRevealNodeInfo.Reset();
    SelectNode(node);
}

// Takes a reveal one level further when a fetch has loaded a level. selectNode is set when the
// walk ends here and is left alone when it goes on or when the node has nothing to do with the
// request.
void TChartsDataSourceDesignForm::ContinueReveal(TSourceTreeNode *node, TSourceTreeNode *&selectNode)
{
    if (!FRevealNodeInfo.NeedReveal)
        return;
    // A reference to the member, so Reset clears what it shows. In each branch the names are used
    // before Reset is called.
    const TRevealJoinTreeNodeInfo &info = FRevealNodeInfo;
    const TVTItemNodeObjectEx &data = node->Data;
    TSourceTreeNode *next = nullptr;
    if (data.ItemType == itServer && data.CCObject == info.ServerHandle) {
        if (info.ServerObjectType == ChartsFileServer) {
            TSourceTreeNode *target = FindChildNodeByNameAndType(node, info.Name, info.ItemType);
            selectNode = target ? target : node;
            FRevealNodeInfo.Reset();
            return;
        }
        next = ConnTypeHasSchemas(data.ConnType) ? FindChildNodeByNameAndType(node, info.CatalogName, itCatalog)
                                                 : FindChildNodeByNameAndType(node, info.SchemaName, itSchema);
    } else if (data.ItemType == itCatalog && data.CCServer == info.ServerHandle && data.Name == info.CatalogName) {
        next = FindChildNodeByNameAndType(node, info.SchemaName, itSchema);
    } else if (data.ItemType == itSchema && IsRevealedSchema(data, info)) {
        TSourceTreeNode *target = FindChildNodeByNameAndType(node, info.Name, info.ItemType);
        selectNode = target ? target : node;
        FRevealNodeInfo.Reset();
        return;
    } else {
        // Another level happened to finish loading. The request stays as it is and waits for its
        // own.
        return;
    }
    if (next) {
        // Queued: this runs inside the completion of node's own fetch.
        const quint32 formID = FormID();
        TChartsDataSourceDesignForm *form = this;
        ThreadCenter->Queue([form, formID, next] {
            // Between queuing and running, the form may have closed, a refresh may have deleted
            // the node, or a double click may have dropped the request.
            if (IsFormAlive(formID) && TSourceTreeNode::IsLive(next) && form->FRevealNodeInfo.NeedReveal)
                form->WalkReveal(next);
        });
        node->setExpanded(true);
        return;
    }
    // The next level is not among the loaded children, so the walk ends at this one and the
    // request is dropped.
    selectNode = node;
    FRevealNodeInfo.Reset();
}

// Climbs from the current item to the nearest schema, catalog or connection that has a handle; for
// a table that is its schema. Null when there is no current item, when it is a section, or when
// the object found is not a TCMHolder.
TCMHolder *TChartsDataSourceDesignForm::WorkingHolder() const
{
    for (QTreeWidgetItem *item = vtSource ? vtSource->currentItem() : nullptr; item; item = item->parent()) {
        const TVTItemNodeObjectEx &data = static_cast<const TSourceTreeNode *>(item)->Data;
        if ((data.ItemType == itServer || data.ItemType == itCatalog || data.ItemType == itSchema) && data.CCObject)
            return dynamic_cast<TCMHolder *>(ObtainCMBaseByHandle(data.CCObject, true));
    }
    return nullptr;
}
