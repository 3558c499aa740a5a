/*
 * Shows the engine's identifier candidates as a tree of schemas and their objects under a text
 * filter, and adds a double-clicked table or view to the query. Children are loaded on request: a
 * click or a schema change asks the engine, and the update handlers then mark the node as
 * fetching, fill it and mark it as fetched. Each tree item owns a data object kept as a raw
 * pointer in its user role, so items must be removed through DeleteChildren or ClearTree, which
 * free both. A source whose fields are not loaded yet waits in FFetchingIdentifiers, and its
 * automatic join is made when that fetch ends.
 */
#include "QBObjectTreeFrame.h"

#include "ImageLoadFunctions.h"
#include "QBTreeFilterTyping.h"
#include "Localization.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The types that can be added to the query and whose fetch status is tracked; a double click on
// any other object does nothing.
bool isObjectType(qint32 type)
{
    return type == IdentifierTypeTABLE || type == IdentifierTypeVIEW || type == IdentifierTypeMATERIALIZED_VIEW;
}

// A null candidate gives a zeroed record, so callers can test its name, parent and children
// without checking the handle first.
TQBIdentifierCandidateInfo candidateInfo(void *candidate)
{
    TQBIdentifierCandidateInfo info{};
    if (candidate)
        wyse::qb_getIdentifierCandidateInfo(candidate, &info);
    return info;
}

// Zero covers both a candidate with no child list and one whose list is empty; AddToQuery takes it
// as a sign that the fields have yet to be fetched.
qint32 childCount(void *candidate)
{
    const TQBIdentifierCandidateInfo info = candidateInfo(candidate);
    return info.children ? wyse::qb_getComponentVectorCount(info.children) : 0;
}

// Systems whose schemas are namespaces inside one database show the schema
// picture; the others show a database picture.
bool schemaIsNamespace(qint32 databaseType)
{
    return databaseType == 2 || databaseType == 3 || databaseType == 5 || databaseType == 12 || databaseType == 13;
}

// The tree's nodes hold their data as raw pointers, which the item view's
// default drag would try to serialize (and warn about): a drag carries the
// dragged objects' names as text, and the diagram takes the object itself
// from the tree's current node.
class TQBObjectTree : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;

protected:
    // Naming plain text alone keeps the base class from offering its own serialized item format.
    QStringList mimeTypes() const override { return {QStringLiteral("text/plain")}; }
    QMimeData *mimeData(const QList<QTreeWidgetItem *> &items) const override
    {
        // Dragging the items orders and staff gives a text of two lines, one name on each.
        QStringList names;
        for (const QTreeWidgetItem *item : items)
            names.append(item->text(0));
        auto *data = new QMimeData;
        data->setText(names.join(QLatin1Char('\n')));
        return data;
    }
};

} // namespace

// Name and type are copied when the node is made, so drawing, filtering and searching need not ask
// the engine again. The handle is kept for later requests.
TQBObjectTreeNodeData::TQBObjectTreeNodeData(void *IdentifierHandle) : FIdentifierHandle(IdentifierHandle)
{
    const TQBIdentifierCandidateInfo info = candidateInfo(IdentifierHandle);
    FName = QString::fromUtf8(info.name ? info.name : "");
    FIdentifierType = info.identifierType;
}

TQBObjectTreeFrame::TQBObjectTreeFrame(QWidget *AOwner, void *QBEngineHandle) : TQBBaseFrame(AOwner, QBEngineHandle)
{
    setObjectName(QStringLiteral("QBObjectTreeFrame"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    FFilterEdit = new QLineEdit(this);
    FFilterEdit->setObjectName(QStringLiteral("beTextFilter"));
    FFilterEdit->setClearButtonEnabled(true);
    layout->addWidget(FFilterEdit);
    FObjectTree = new TQBObjectTree(this);
    FObjectTree->setObjectName(QStringLiteral("ObjectTree"));
    FObjectTree->setHeaderHidden(true);
    FObjectTree->setColumnCount(1);
    // A double click on a schema therefore does two things: the tree opens or closes the node, and
    // ObjectTreeColumnDblClick starts the fetch if it is still needed.
    FObjectTree->setExpandsOnDoubleClick(true);
    FObjectTree->setDragEnabled(true);
    FObjectTree->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FObjectTree, 1);
    PopupMenuTree = new QMenu(this);
    QAction *refresh = PopupMenuTree->addAction(Localization::rsDERefresh);
    refresh->setObjectName(QStringLiteral("acRefresh"));
    connect(refresh, &QAction::triggered, this, [this] { acRefreshClick(); });
    // The position arrives in viewport coordinates, so it is the viewport and not the tree that
    // maps it to the screen.
    connect(FObjectTree, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopupMenuTree->popup(FObjectTree->viewport()->mapToGlobal(pos)); });
    connect(FObjectTree, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { ObjectTreeColumnDblClick(item); });
    connect(FFilterEdit, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    ForwardTypingToFilter(FObjectTree, FFilterEdit);
}

// Qt would delete the items along with the tree, but not the data behind their raw pointers, so
// they are cleared while the tree still exists.
TQBObjectTreeFrame::~TQBObjectTreeFrame() { ClearTree(); }

TQBObjectTreeNodeData *TQBObjectTreeFrame::NodeData(const QTreeWidgetItem *Node) const
{
    // A null node or an item without data gives null, so the result of a search can be passed in
    // unchecked.
    return Node ? static_cast<TQBObjectTreeNodeData *>(Node->data(0, Qt::UserRole).value<void *>()) : nullptr;
}

QString TQBObjectTreeFrame::NodeText(const QTreeWidgetItem *Node) const
{
    const TQBObjectTreeNodeData *data = NodeData(Node);
    if (!data)
        return {};
    // The suffix is part of the displayed text only. The filter sees it, while FindSchemaNode and
    // FindObjectNode compare the plain name.
    if (data->FFetchStatus == fsFetching)
        return data->FName + QStringLiteral(" (") + Localization::rsPreparing + QLatin1Char(')');
    return data->FName;
}

QTreeWidgetItem *TQBObjectTreeFrame::AddNode(QTreeWidgetItem *Parent, void *IdentifierHandle)
{
    auto *node = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(FObjectTree);
    // The data must be attached before UpdateNode runs, which does nothing for an item without it.
    node->setData(0, Qt::UserRole, QVariant::fromValue<void *>(new TQBObjectTreeNodeData(IdentifierHandle)));
    UpdateNode(node);
    return node;
}

void TQBObjectTreeFrame::UpdateNode(QTreeWidgetItem *Node)
{
    const TQBObjectTreeNodeData *data = NodeData(Node);
    if (!data)
        return;
    Node->setText(0, NodeText(Node));
    int image = -1;
    switch (data->FIdentifierType) {
    case IdentifierTypeSCHEMA: {
        const bool fetched = data->FFetchStatus == fsFetched;
        // The database type picks the pair of pictures and the fetch status the one within it:
        // where schemas are namespaces, a fetched schema gets 422, and one not fetched or still
        // fetching gets 421.
        image = schemaIsNamespace(wyse::qb_getDatabaseType(FQBEngineHandle)) ? (fetched ? 422 : 421)
                                                                              : (fetched ? 139 : 137);
        break;
    }
    default:
        image = ObtainObjectImageIndex(data->FIdentifierType);
        break;
    }
    QIcon icon;
    // A negative index loads nothing, and the empty icon then replaces any earlier picture.
    if (image >= 0)
        TImageLoadFunctions::LoadImageFromImageList(il16x16, this, &icon, image, false);
    Node->setIcon(0, icon);
    // A schema can always be opened: its children come when asked for.
    Node->setChildIndicatorPolicy(data->FIdentifierType == IdentifierTypeSCHEMA
                                      ? QTreeWidgetItem::ShowIndicator
                                      : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // The text may have changed, or the node may be new, so an active filter is applied again to
    // decide what is visible.
    if (!FFilterEdit->text().isEmpty())
        ApplyFilter();
}

void TQBObjectTreeFrame::DeleteChildren(QTreeWidgetItem *Node)
{
    // The children are detached first and then freed from the deepest level up. The data goes
    // before its item, because the item holds the only way to reach it.
    const QList<QTreeWidgetItem *> children = Node->takeChildren();
    for (QTreeWidgetItem *child : children) {
        DeleteChildren(child);
        delete NodeData(child);
        delete child;
    }
}

void TQBObjectTreeFrame::ClearTree()
{
    // Items are taken out one at a time, since the widget's own clear() would delete them and lose
    // the pointers to their data.
    while (FObjectTree->topLevelItemCount() > 0) {
        QTreeWidgetItem *node = FObjectTree->takeTopLevelItem(0);
        DeleteChildren(node);
        delete NodeData(node);
        delete node;
    }
}

QTreeWidgetItem *TQBObjectTreeFrame::FindSchemaNode(const QString &Name) const
{
    // Schemas are the top-level items and are matched by exact name, case included.
    for (int i = 0; i < FObjectTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = FObjectTree->topLevelItem(i);
        if (const TQBObjectTreeNodeData *data = NodeData(node); data && data->FName == Name)
            return node;
    }
    return nullptr;
}

// The search goes by names, not by handle: first the parent's schema node, then a child with the
// same name and type. A candidate without a parent, or one whose schema has not been filled, gives
// null.
QTreeWidgetItem *TQBObjectTreeFrame::FindObjectNode(void *IdentifierHandle) const
{
    const TQBIdentifierCandidateInfo info = candidateInfo(IdentifierHandle);
    const TQBIdentifierCandidateInfo parent = candidateInfo(info.parent);
    QTreeWidgetItem *schema = info.parent ? FindSchemaNode(QString::fromUtf8(parent.name ? parent.name : "")) : nullptr;
    if (!schema)
        return nullptr;
    const QString name = QString::fromUtf8(info.name ? info.name : "");
    for (int i = 0; i < schema->childCount(); ++i) {
        const TQBObjectTreeNodeData *data = NodeData(schema->child(i));
        if (data && data->FName == name && data->FIdentifierType == info.identifierType)
            return schema->child(i);
    }
    return nullptr;
}

// A null node is allowed and leaves the tree with no selection and no current item.
void TQBObjectTreeFrame::SelectAndScroll(QTreeWidgetItem *Node)
{
    FObjectTree->clearSelection();
    FObjectTree->setCurrentItem(Node);
    if (Node) {
        Node->setSelected(true);
        FObjectTree->scrollToItem(Node);
    }
}

// The whole candidate tree is being fetched: the engine names its root, or
// nothing.
bool TQBObjectTreeFrame::IsRootCandidate(void *IdentifierHandle) const
{
    return !IdentifierHandle || IdentifierHandle == wyse::qb_getRootIdentifierCandidate(FQBEngineHandle, nullptr);
}

QString TQBObjectTreeFrame::CurrentSchema() const
{
    char *schema = FQBEngineHandle ? wyse::qb_getCurrentSchema(FQBEngineHandle) : nullptr;
    const QString result = QString::fromUtf8(schema ? schema : "");
    // The engine's string has to be released by the caller, which is possible here because the
    // QString above already holds a copy.
    if (schema)
        wyse::qb_freeString(schema);
    return result;
}

void TQBObjectTreeFrame::PrepareShow()
{
    FObjectTree->clearSelection();
    if (QTreeWidgetItem *node = FindSchemaNode(CurrentSchema()))
        SelectAndScroll(node);
    // Clearing a filter that had text fires textChanged, so ApplyFilter runs and brings the hidden
    // nodes back.
    FFilterEdit->clear();
}

void TQBObjectTreeFrame::ApplyFilter()
{
    // Filter and node texts are both put in upper case, so the match ignores case.
    const QString filter = FFilterEdit->text().toUpper();
    // A schema stays visible while one of its children matches.
    for (int i = 0; i < FObjectTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *schema = FObjectTree->topLevelItem(i);
        bool anyChild = false;
        // With the filter ord, a schema sales holding ORDERS and STAFF stays visible with ORDERS
        // alone. With sal the schema matches by its own name, but both children are hidden, as
        // each child is tested by itself.
        for (int j = 0; j < schema->childCount(); ++j) {
            QTreeWidgetItem *child = schema->child(j);
            const bool visible = filter.isEmpty() || NodeText(child).toUpper().contains(filter);
            child->setHidden(!visible);
            anyChild = anyChild || visible;
        }
        schema->setHidden(!(filter.isEmpty() || anyChild || NodeText(schema).toUpper().contains(filter)));
    }
}

void TQBObjectTreeFrame::ObjectTreeColumnDblClick(QTreeWidgetItem *Node)
{
    TQBObjectTreeNodeData *data = NodeData(Node);
    if (!data)
        return;
    if (data->FIdentifierType == IdentifierTypeSCHEMA) {
        // A schema that is already being fetched is not requested a second time, and a fetched one
        // is only opened or closed by the tree.
        if (data->FFetchStatus == fsNotFetched)
            RequestIdentifierCandidateChildren(FQBEngineHandle, data->FIdentifierHandle, false);
        return;
    }
    if (isObjectType(data->FIdentifierType))
        AddToQuery(Node);
}

void TQBObjectTreeFrame::AddToQuery(QTreeWidgetItem *Node)
{
    // The node must carry data; the double-click handler has checked that before it calls.
    void *candidate = NodeData(Node)->FIdentifierHandle;
    void *component = wyse::qb_addSourceForIdentifier(FQBEngineHandle, this, candidate);
    if (!component)
        return;
    // Known children mean the fields are at hand, so the join can be made at once.
    if (childCount(candidate) > 0) {
        wyse::qb_makeAutoJoin(FQBEngineHandle, this, component);
        return;
    }
    // The join waits for the table's fields; the end of their update
    // completes it.
    FFetchingIdentifiers[candidate].append(component);
    // The component is put on the waiting list before the request, so it would be found even if
    // the update ended within this call. A table added twice while its fields are loading has two
    // components in its list, and each gets its join.
    RequestIdentifierCandidateChildren(FQBEngineHandle, candidate, false);
}

void TQBObjectTreeFrame::acRefreshClick()
{
    const QList<QTreeWidgetItem *> selected = FObjectTree->selectedItems();
    if (selected.isEmpty())
        return;
    // The last argument is true here, unlike in the other requests, which ask only for what is not
    // fetched yet. Only the first selected node is refreshed.
    if (const TQBObjectTreeNodeData *data = NodeData(selected.first()))
        RequestIdentifierCandidateChildren(FQBEngineHandle, data->FIdentifierHandle, true);
}

void TQBObjectTreeFrame::HandleCurrentSchemaChanged(const QString &CurrentSchema)
{
    // With an empty tree there is nothing to select; the end of the root update looks up the
    // current schema itself.
    if (FObjectTree->topLevelItemCount() == 0)
        return;
    QTreeWidgetItem *node = FindSchemaNode(CurrentSchema);
    // A schema still being fetched needs neither branch, because the end of its update expands it.
    // An unknown schema gives no data, and the null node then clears the selection.
    if (const TQBObjectTreeNodeData *data = NodeData(node)) {
        if (data->FFetchStatus == fsNotFetched)
            RequestIdentifierCandidateChildren(FQBEngineHandle, data->FIdentifierHandle, false);
        else if (data->FFetchStatus == fsFetched)
            node->setExpanded(true);
    }
    SelectAndScroll(node);
}

void TQBObjectTreeFrame::HandleIdentifierCandidateChildrenUpdateBegun(void *IdentifierHandle)
{
    if (IsRootCandidate(IdentifierHandle)) {
        // The whole tree is emptied and stays disabled until the matching end handler has rebuilt
        // it.
        ClearTree();
        FObjectTree->setEnabled(false);
        return;
    }
    const TQBIdentifierCandidateInfo info = candidateInfo(IdentifierHandle);
    if (info.identifierType == IdentifierTypeSCHEMA) {
        // Passing no children empties the schema and leaves it with the preparing text until the
        // update ends.
        if (QTreeWidgetItem *node = FindSchemaNode(QString::fromUtf8(info.name ? info.name : "")))
            ReplaceSchemaChildren(node, nullptr, fsFetching);
    } else if (isObjectType(info.identifierType)) {
        SetObjectStatus(IdentifierHandle, fsFetching);
    }
}

void TQBObjectTreeFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    if (IsRootCandidate(IdentifierHandle)) {
        // Repainting is held back while the nodes are replaced, and must be switched on again
        // before the handler leaves.
        FObjectTree->setUpdatesEnabled(false);
        ClearTree();
        void *root = wyse::qb_getRootIdentifierCandidate(FQBEngineHandle, nullptr);
        const TQBIdentifierCandidateInfo info = candidateInfo(root);
        const qint32 count = info.children ? wyse::qb_getComponentVectorCount(info.children) : 0;
        for (qint32 i = 0; i < count; ++i)
            AddNode(nullptr, wyse::qb_getComponentVectorItem(info.children, i));
        FObjectTree->setUpdatesEnabled(true);
        // Of the new schemas only the current one is fetched straight away; the others wait until
        // they are opened or become current.
        QTreeWidgetItem *current = FindSchemaNode(CurrentSchema());
        if (const TQBObjectTreeNodeData *data = NodeData(current)) {
            RequestIdentifierCandidateChildren(FQBEngineHandle, data->FIdentifierHandle, false);
            SelectAndScroll(current);
        }
        FObjectTree->setEnabled(true);
        return;
    }
    const TQBIdentifierCandidateInfo info = candidateInfo(IdentifierHandle);
    if (info.identifierType == IdentifierTypeSCHEMA) {
        // A schema that came back empty is not expanded.
        if (QTreeWidgetItem *node = FindSchemaNode(QString::fromUtf8(info.name ? info.name : "")))
            if (ReplaceSchemaChildren(node, info.children, fsFetched) > 0)
                node->setExpanded(true);
    } else if (isObjectType(info.identifierType)) {
        SetObjectStatus(IdentifierHandle, fsFetched);
        // The entry is taken out of the map before the joins are made, so a later refresh of the
        // same table does not join these components again.
        const QList<void *> waiting = FFetchingIdentifiers.take(IdentifierHandle);
        for (void *component : waiting)
            wyse::qb_makeAutoJoin(FQBEngineHandle, this, component);
    }
}

int TQBObjectTreeFrame::ReplaceSchemaChildren(QTreeWidgetItem *Node, void *Children, TFetchStatus Status)
{
    FObjectTree->setUpdatesEnabled(false);
    DeleteChildren(Node);
    const qint32 count = Children ? wyse::qb_getComponentVectorCount(Children) : 0;
    for (qint32 i = 0; i < count; ++i)
        AddNode(Node, wyse::qb_getComponentVectorItem(Children, i));
    // The status is set before UpdateNode, which derives both the text and the picture from it.
    // The returned count tells the end handler whether there is anything to expand.
    NodeData(Node)->FFetchStatus = Status;
    UpdateNode(Node);
    FObjectTree->setUpdatesEnabled(true);
    return count;
}

void TQBObjectTreeFrame::SetObjectStatus(void *IdentifierHandle, TFetchStatus Status)
{
    // An object with no node in the tree is passed over; the joins waiting for it are made by the
    // end handler all the same.
    if (QTreeWidgetItem *node = FindObjectNode(IdentifierHandle)) {
        NodeData(node)->FFetchStatus = Status;
        UpdateNode(node);
    }
}

void TQBObjectTreeFrame::HandleTopLevelQueryComponentLayerChanged(void *)
{
    // The waiting components were added before the layer changed. Dropping them keeps a fetch that
    // ends later from making joins for them.
    FFetchingIdentifiers.clear();
}
