/*
 * Shows the columns a query can refer to as a filtered tree and turns the chosen node into a field
 * column of the engine. RebuildTree reads the SELECT and FROM expressions and makes the nodes;
 * columns not yet known are requested and added later by the two completion handlers. Each item
 * stores an index into FNodeData, where its record lies. SelectComponent finds the node for a
 * column, and ObtainComponent goes the other way and writes the selection into a column.
 * FRebuilding marks changes made by code, so that the signal handlers do not take them for the
 * user's.
 */
#include "QBFieldSelectionTreeFrame.h"

#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "QBFunctionObjects.h"
#include "QBTreeFilterTyping.h"
#include "QueryBuilderCallbacks.h"
#include "libwyseDLL.h"
#include "libwyseRoutines.h"

#include <QHeaderView>
#include <QIcon>
#include <optional>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

QString utf8(const char *text) { return QString::fromUtf8(text ? text : ""); }

QString takeName(char *text)
{
    const QString result = utf8(text);
    if (text)
        wyse::qb_freeString(text);
    return result;
}

// Subqueries and schemas are left out on purpose by the callers: they treat them in branches of
// their own.
bool isObjectType(qint32 type)
{
    return type == IdentifierTypeTABLE || type == IdentifierTypeVIEW || type == IdentifierTypeMATERIALIZED_VIEW;
}

// The answer may come after the frame is gone, so uiHandle is used only once the instance ID is
// reported alive.
void treeSubqueryFieldsFetched(std::int32_t instanceID, void *uiHandle, void *subquery, void *names)
{
    // The names are the engine's until this returns, so they are read here.
    QBCallIfInstanceAlive(instanceID, [uiHandle, subquery, names](bool alive) {
        if (alive)
            static_cast<TQBFieldSelectionTreeFrame *>(uiHandle)->HandleFetchSubqueryFieldComplete(subquery, names);
    });
}

} // namespace

TQBFieldSelectionTreeFrame::TQBFieldSelectionTreeFrame(QWidget *AOwner, void *QBEngineHandle)
    : QFrame(AOwner), FQBEngineHandle(QBEngineHandle)
{
    // Identifies this frame in the subquery fetches, whose callback cannot rely on the bare
    // pointer alone.
    FInstanceID = wyse::qb_createInstanceID();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    FFilterEdit = new QLineEdit(this);
    FFilterEdit->setObjectName(QStringLiteral("beTextFilter"));
    FFilterEdit->setClearButtonEnabled(true);
    layout->addWidget(FFilterEdit);
    FFieldTree = new QTreeWidget(this);
    FFieldTree->setObjectName(QStringLiteral("VTree"));
    FFieldTree->setHeaderHidden(true);
    FFieldTree->setColumnCount(1);
    layout->addWidget(FFieldTree, 1);
    connect(FFilterEdit, &QLineEdit::textChanged, this, [this] { ApplyFilter(); });
    // Lets the user type a filter while the tree has the focus, which HandleShow gives it.
    ForwardTypingToFilter(FFieldTree, FFilterEdit);
    connect(FFieldTree, &QTreeWidget::itemSelectionChanged, this, [this] { TreeSelectionChanged(); });
    connect(FFieldTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) { TreeItemClicked(item); });
    // Only the user's expanding and collapsing swallows the click that did it.
    connect(FFieldTree, &QTreeWidget::itemExpanded, this, [this] { FDismissNextClick = !FRebuilding; });
    connect(FFieldTree, &QTreeWidget::itemCollapsed, this, [this] { FDismissNextClick = !FRebuilding; });
    resize(320, 457);
}

TQBFieldSelectionTreeFrame::~TQBFieldSelectionTreeFrame()
{
    // Gives back the ID by which treeSubqueryFieldsFetched decides whether this frame may still be
    // touched.
    if (LibwyseUsable())
        wyse::qb_releaseInstanceID(FInstanceID);
}

// Looks up an item's record by the index AddNode stored in it, and gives null for a null item or
// an index out of range. Items have to be made by AddNode: one without an index reads as 0 and
// would get the first record.
TQBFieldNodeData *TQBFieldSelectionTreeFrame::DataOf(const QTreeWidgetItem *Item) const
{
    if (!Item)
        return nullptr;
    const qsizetype index = Item->data(0, Qt::UserRole).toLongLong();
    return index >= 0 && index < qsizetype(FNodeData.size()) ? FNodeData[size_t(index)].get() : nullptr;
}

QTreeWidgetItem *TQBFieldSelectionTreeFrame::AddNode(QTreeWidgetItem *Parent, TQBFieldNodeData Data)
{
    // The records are held by pointer, so they keep their addresses while the vector grows.
    // AddObjectNodes and AddObjectFieldNodes rely on this when they hold a record across further
    // AddNode calls.
    FNodeData.push_back(std::make_unique<TQBFieldNodeData>(std::move(Data)));
    auto *item = Parent ? new QTreeWidgetItem(Parent) : new QTreeWidgetItem(FFieldTree);
    // The index has to be set before the text and the image are asked for, since both find the
    // record through the item.
    item->setData(0, Qt::UserRole, qlonglong(FNodeData.size() - 1));
    item->setText(0, NodeText(item));
    if (const int image = NodeImageIndex(item); image >= 0) {
        QIcon icon;
        TImageLoadFunctions::LoadImageFromImageList(il16x16, this, &icon, image, false);
        item->setIcon(0, icon);
    }
    return item;
}

// Picks the image by node type, with -1 for no icon. A table or view with an alias shares the
// image of the alias group; a subquery is settled before that test, so its alias makes no
// difference.
int TQBFieldSelectionTreeFrame::NodeImageIndex(const QTreeWidgetItem *Item) const
{
    const TQBFieldNodeData *data = DataOf(Item);
    if (!data)
        return -1;
    switch (data->Type) {
    case dntWildcard:
        return 15;
    case dntAliasField:
        return 7;
    case dntObjectField:
    case dntAliasFieldItem:
        return 173;
    case dntObject:
        if (data->IdentifierType == IdentifierTypeSUBQUERY)
            return 402;
        if (!data->Alias.isEmpty() && isObjectType(data->IdentifierType))
            return 7;
        return ObtainObjectImageIndex(data->IdentifierType);
    }
    return -1;
}

// Builds the label from the record. An alias replaces the object's name: emp with alias e shows as
// "e", or as "e (*)" with ShowWildcard. Without an alias the schema is put in front only when the
// FROM expression uses several schemas, as in "hr.emp". A subquery without an alias gets a
// placeholder in angle brackets.
QString TQBFieldSelectionTreeFrame::NodeText(const QTreeWidgetItem *Item) const
{
    const TQBFieldNodeData *data = DataOf(Item);
    if (!data)
        return {};
    const QString wildcard = ShowWildcard ? QStringLiteral(" (*)") : QString();
    switch (data->Type) {
    case dntWildcard:
        return Localization::rsAllFields + QStringLiteral(" (*)");
    case dntAliasField:
        return Localization::rsAlias + QStringLiteral(" (") + Localization::rsDSDColumns + QLatin1Char(')');
    case dntObjectField:
        return data->Name;
    case dntAliasFieldItem:
        return data->Field.FieldAlias;
    case dntObject:
        if (data->IdentifierType == IdentifierTypeSUBQUERY)
            return (!data->Alias.isEmpty() ? data->Alias
                                           : QLatin1Char('<') + Localization::rsMissingAlias + QStringLiteral(" - ") +
                                                 Localization::rsSubquery + QLatin1Char('>')) +
                   wildcard;
        if (isObjectType(data->IdentifierType)) {
            QString text = data->Alias;
            if (text.isEmpty()) {
                text = data->Name;
                if (!data->SchemaName.isEmpty() &&
                    wyse::qb_hasMultipleSchemas(wyse::qb_getFromExpression(FQBEngineHandle)))
                    text = data->SchemaName + QLatin1Char('.') + text;
            }
            return text + wildcard;
        }
        return {};
    }
    return {};
}

// The alias group is a mere heading. An object can be chosen only with ShowWildcard, where it
// stands for all its columns.
bool TQBFieldSelectionTreeFrame::Selectable(const TQBFieldNodeData *Data) const
{
    if (!Data || Data->Type == dntAliasField)
        return false;
    return Data->Type != dntObject || ShowWildcard;
}

// Tells whether a source stays out of the tree. Without SourceComponentsVector every source but
// null is let in; with it only the listed handles are, so an empty vector keeps all of them out.
bool TQBFieldSelectionTreeFrame::Excluded(void *Source) const
{
    if (!Source)
        return true;
    if (!SourceComponentsVector)
        return false;
    const qint32 count = wyse::qb_getComponentVectorCount(SourceComponentsVector);
    for (qint32 i = 0; i < count; ++i)
        if (wyse::qb_getComponentVectorItem(SourceComponentsVector, i) == Source)
            return false;
    return true;
}

// Takes the component whose column is to be shown as selected, then rebuilds. The handle is stored
// before the rebuild because later answers from the engine use it too.
void TQBFieldSelectionTreeFrame::PrepareShow(void *ComponentHandle)
{
    FDefaultComponentHandle = ComponentHandle;
    FNeedMaintainDefaultSelection = ComponentHandle != nullptr;
    RebuildKeepingSelection();
    MaintainDefaultSelection();
}

// Called again whenever nodes arrive, because the default's column may not be loaded at first. Any
// selection change outside a rebuild clears the flag in TreeSelectionChanged, so once the default
// is found or the user has chosen, later arrivals leave the selection alone.
void TQBFieldSelectionTreeFrame::MaintainDefaultSelection()
{
    if (FNeedMaintainDefaultSelection)
        SelectComponent(FDefaultComponentHandle);
}

void TQBFieldSelectionTreeFrame::HandleShow()
{
    FFieldTree->setFocus();
    // An expansion before showing must not swallow the first real click.
    FDismissNextClick = false;
}

// Makes the whole tree anew: the wildcard, the alias group, the objects and then the subqueries.
// Items and records are cleared together, as old indexes mean nothing in a new list, so no item or
// record pointer may be kept across this call.
void TQBFieldSelectionTreeFrame::RebuildTree()
{
    FRebuilding = true;
    FFieldTree->clear();
    FNodeData.clear();
    if (ShowWildcard)
        AddNode(nullptr, {dntWildcard});
    QTreeWidgetItem *aliasGroup = AddNode(nullptr, {dntAliasField});
    aliasGroup->setFlags(aliasGroup->flags() & ~Qt::ItemIsSelectable);
    if (ShowAliasField) {
        TQBSQLSelectColumnExpressionInfo select{};
        wyse::qb_getSelectColumnExpressionInfo(wyse::qb_getSelectColumnExpression(FQBEngineHandle), &select);
        const qint32 count = wyse::qb_getComponentVectorCount(select.columns);
        for (qint32 i = 0; i < count; ++i) {
            void *column = wyse::qb_getComponentVectorItem(select.columns, i);
            // Only field columns with an alias are listed; expressions of other kinds and columns
            // without an alias are passed over.
            if (wyse::qb_getComponentType(column) != QBKindFieldColumn)
                continue;
            const TQBFieldInfo info = ObtainFieldInfo(column);
            if (info.FieldAlias.isEmpty())
                continue;
            TQBFieldNodeData data{dntAliasFieldItem};
            data.Field = info;
            AddNode(aliasGroup, data);
        }
    }
    // Deleting the item also takes it out of the tree. Its record stays in FNodeData, so the
    // indexes given out afterwards are still right.
    if (aliasGroup->childCount() == 0)
        delete aliasGroup;
    TQBFromExpressionInfo from{};
    wyse::qb_getFromExpressionInfo(wyse::qb_getFromExpression(FQBEngineHandle), &from);
    // The collected vector is freed here after use. The nodes keep the source handles from it, not
    // the vector.
    if (void *objects = wyse::qb_collectObjectSources(from.root)) {
        if (wyse::qb_getComponentVectorCount(objects) > 0)
            AddObjectNodes(objects);
        wyse::qb_freeComponentVector(objects);
    }
    if (void *subqueries = wyse::qb_collectSubquerySources(from.root)) {
        if (wyse::qb_getComponentVectorCount(subqueries) > 0)
            AddSubqueryNodes(subqueries);
        wyse::qb_freeComponentVector(subqueries);
    }
    // Expanded while FRebuilding is still set, otherwise the next click of the user would be
    // dismissed.
    FFieldTree->expandAll();
    ApplyFilter();
    FRebuilding = false;
}

void TQBFieldSelectionTreeFrame::AddObjectNodes(void *Sources)
{
    std::vector<const TQBFieldNodeData *> added;
    const qint32 count = wyse::qb_getComponentVectorCount(Sources);
    for (qint32 i = 0; i < count; ++i) {
        void *source = wyse::qb_getComponentVectorItem(Sources, i);
        if (Excluded(source))
            continue;
        // A source for which the engine has no candidate gets no node, as neither its type nor its
        // columns are known.
        void *candidate = wyse::qb_getComponentIdentifierCandidate(source, FQBEngineHandle, 0);
        if (!candidate)
            continue;
        const TQBIdentifierInfo identifier = ObtainIdentifierInfo(source);
        TQBIdentifierCandidateInfo candidateInfo{};
        wyse::qb_getIdentifierCandidateInfo(candidate, &candidateInfo);
        TQBFieldNodeData data{dntObject, identifier.IdentifierName, identifier.IdentifierAlias, identifier.SchemaName,
                              candidateInfo.identifierType, source};
        // With ShowAliasObject off, objects that carry an alias are left out.
        if (!ShowAliasObject && !data.Alias.isEmpty())
            continue;
        // The same object named twice without alias shows once.
        if (std::any_of(added.begin(), added.end(), [&](const TQBFieldNodeData *other) {
                // All four values have to match: hr.emp and sales.emp both show, and so do emp and
                // emp with alias e.
                return other->Name == data.Name && other->Alias == data.Alias &&
                       other->IdentifierType == data.IdentifierType && other->SchemaName == data.SchemaName;
            }))
            continue;
        QTreeWidgetItem *node = AddNode(nullptr, data);
        added.push_back(DataOf(node));
        // Columns already loaded are added at once. Otherwise they are requested, and
        // HandleIdentifierCandidateChildrenUpdateEnded fills the node, which stays without
        // children until then.
        if (wyse::qb_getComponentVectorCount(candidateInfo.children) > 0)
            AddObjectFieldNodes(node, candidateInfo.children);
        else
            RequestIdentifierCandidateChildren(FQBEngineHandle, candidate, false);
    }
}

// Adds one node per column of an object. Runs both inside RebuildTree and later, when the columns
// arrive.
void TQBFieldSelectionTreeFrame::AddObjectFieldNodes(QTreeWidgetItem *ObjectNode, void *Children)
{
    const TQBFieldNodeData *object = DataOf(ObjectNode);
    const qint32 count = wyse::qb_getComponentVectorCount(Children);
    for (qint32 i = 0; i < count; ++i) {
        TQBIdentifierCandidateInfo child{};
        wyse::qb_getIdentifierCandidateInfo(wyse::qb_getComponentVectorItem(Children, i), &child);
        const QString name = utf8(child.name);
        // Keeps only columns for which the engine finds a match in the SELECT list, searched by
        // schema, object name, alias and column name. The string vector is made and freed for each
        // column, before the loop can move on.
        if (ShowSelectColumnOnly) {
            void *schemas = wyse::qb_createStringVector();
            wyse::qb_appendStringVector(schemas, object->SchemaName.toUtf8().constData());
            void *column = wyse::qb_findSelectColumn(
                wyse::qb_getSelectColumnExpression(FQBEngineHandle), wyse::qb_getFromExpression(FQBEngineHandle),
                schemas, object->Name.toUtf8().constData(), object->Alias.toUtf8().constData(),
                name.toUtf8().constData(), nullptr, nullptr, 1);
            wyse::qb_freeStringVector(schemas);
            if (!column)
                continue;
        }
        AddNode(ObjectNode, {dntObjectField, name});
    }
    // The former value is restored rather than set to false: within RebuildTree a false here would
    // let signals through for the rest of the rebuild.
    const bool rebuilding = FRebuilding;
    FRebuilding = true;
    if (ObjectNode->childCount() > 0)
        ObjectNode->setExpanded(true);
    FRebuilding = rebuilding;
    // New nodes start out visible, so a filter already typed has to be applied to them.
    ApplyFilter();
}

// Adds one node per alias and asks the engine for its fields. Of several subqueries with the same
// alias, or with none, only the first gets a node.
void TQBFieldSelectionTreeFrame::AddSubqueryNodes(void *Sources)
{
    QStringList aliases;
    const qint32 count = wyse::qb_getComponentVectorCount(Sources);
    for (qint32 i = 0; i < count; ++i) {
        void *source = wyse::qb_getComponentVectorItem(Sources, i);
        if (Excluded(source))
            continue;
        TQBSQLSubquerySourceComponent info{};
        wyse::qb_getSubquerySourceInfo(source, &info);
        const QString alias = utf8(info.alias);
        if (aliases.contains(alias))
            continue;
        aliases << alias;
        AddNode(nullptr, {dntObject, {}, alias, {}, IdentifierTypeSUBQUERY, source});
        // Started after the node exists, because the answer finds its node by alias and handle.
        wyse::qb_fetchSubqueryFields(FQBEngineHandle, source, FInstanceID, this, treeSubqueryFieldsFetched);
    }
}

void TQBFieldSelectionTreeFrame::HandleFetchSubqueryFieldComplete(void *SubqueryComponentHandle,
                                                                  void *SubqueryFieldVector)
{
    TQBSQLSubquerySourceComponent info{};
    wyse::qb_getSubquerySourceInfo(SubqueryComponentHandle, &info);
    // Searched again instead of remembered, since the tree may have been rebuilt between request
    // and answer; if the node is gone the fields are dropped.
    QTreeWidgetItem *node = FindSubqueryNode(utf8(info.alias), SubqueryComponentHandle);
    // A rebuild can leave two requests for the same subquery under way. The second answer finds
    // the children in place and adds nothing.
    if (node && node->childCount() == 0) {
        const qint32 count = wyse::qb_getStringVectorCount(SubqueryFieldVector);
        for (qint32 i = 0; i < count; ++i)
            AddNode(node, {dntObjectField, utf8(wyse::qb_getStringVectorItem(SubqueryFieldVector, i))});
        // Keeps this expansion from being taken for the user's, which would dismiss the next
        // click.
        FRebuilding = true;
        node->setExpanded(true);
        FRebuilding = false;
        ApplyFilter();
    }
    MaintainDefaultSelection();
}

void TQBFieldSelectionTreeFrame::HandleIdentifierCandidateChildrenUpdateEnded(void *IdentifierHandle)
{
    if (!IdentifierHandle)
        return;
    TQBIdentifierCandidateInfo info{};
    wyse::qb_getIdentifierCandidateInfo(IdentifierHandle, &info);
    // The root's and a schema's children decide which objects there are.
    if (info.identifierType == IdentifierTypeSCHEMA || !info.parent) {
        // The set of objects itself may have changed, so filling in single nodes is not enough.
        RebuildKeepingSelection();
        MaintainDefaultSelection();
        return;
    }
    if (!isObjectType(info.identifierType))
        return;
    const QString name = utf8(info.name);
    QString schema;
    if (info.parent) {
        TQBIdentifierCandidateInfo parent{};
        wyse::qb_getIdentifierCandidateInfo(info.parent, &parent);
        // The schema stays empty when the parent is of another type, and is then compared as empty
        // with the node's.
        if (parent.identifierType == IdentifierTypeSCHEMA)
            schema = utf8(parent.name);
    }
    for (int i = 0; i < FFieldTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = FFieldTree->topLevelItem(i);
        const TQBFieldNodeData *data = DataOf(node);
        // Only nodes still waiting for columns are filled, so a repeated event does not add them
        // twice.
        if (!data || data->Type != dntObject || node->childCount() > 0)
            continue;
        // A source written without its schema is known by its candidate.
        const bool same = data->IdentifierType == info.identifierType && data->Name == name &&
                          data->SchemaName == schema;
        if (!same && wyse::qb_getComponentIdentifierCandidate(data->Component, FQBEngineHandle, 0) != IdentifierHandle)
            continue;
        // The loop goes on after a match: one table can have several nodes under different
        // aliases, and each needs the columns.
        AddObjectFieldNodes(node, info.children);
        MaintainDefaultSelection();
    }
}

// Finds the node of a table or view. With an alias, the alias and the source handle have to match.
// Without one, name and schema decide and the handle is ignored, because equal sources share one
// node that carries the handle of the first.
QTreeWidgetItem *TQBFieldSelectionTreeFrame::FindObjectNode(const QString &Name, const QString &Alias,
                                                            void *Component, const QString &Schema) const
{
    for (int i = 0; i < FFieldTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = FFieldTree->topLevelItem(i);
        const TQBFieldNodeData *data = DataOf(node);
        if (!data || data->Type != dntObject || !isObjectType(data->IdentifierType))
            continue;
        if (!Alias.isEmpty() ? data->Alias == Alias && data->Component == Component
                             : data->Name == Name && data->SchemaName == Schema)
            return node;
    }
    return nullptr;
}

// The handle is compared as well as the alias, since an empty alias does not tell subqueries
// apart.
QTreeWidgetItem *TQBFieldSelectionTreeFrame::FindSubqueryNode(const QString &Alias, void *Component) const
{
    for (int i = 0; i < FFieldTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = FFieldTree->topLevelItem(i);
        const TQBFieldNodeData *data = DataOf(node);
        if (data && data->Type == dntObject && data->IdentifierType == IdentifierTypeSUBQUERY &&
            data->Alias == Alias && data->Component == Component)
            return node;
    }
    return nullptr;
}

// Accepts a null object and returns null for it, so the Find methods can be passed in directly.
// The first child with the name wins.
QTreeWidgetItem *TQBFieldSelectionTreeFrame::FieldChild(QTreeWidgetItem *Object, const QString &Name) const
{
    if (!Object)
        return nullptr;
    for (int i = 0; i < Object->childCount(); ++i)
        if (const TQBFieldNodeData *data = DataOf(Object->child(i)); data && data->Name == Name)
            return Object->child(i);
    return nullptr;
}

// Finds the node for a column and selects it, going from the most exact match to the loosest. A
// bare * goes to the wildcard node, e.* to the node of e, and a plain column to the alias group,
// then its object, then its subquery. If nothing fits, the selection is left as it is.
void TQBFieldSelectionTreeFrame::SelectFieldByInfo(const TQBFieldInfo &Info)
{
    QTreeWidgetItem *found = nullptr;
    if (Info.IsWildcard && Info.ObjectName.isEmpty() && Info.ObjectAlias.isEmpty() && !Info.ObjectComponentRef) {
        for (int i = 0; i < FFieldTree->topLevelItemCount() && !found; ++i)
            if (const TQBFieldNodeData *data = DataOf(FFieldTree->topLevelItem(i)); data && data->Type == dntWildcard)
                found = FFieldTree->topLevelItem(i);
    } else if (Info.IsWildcard) {
        found = FindObjectNode(Info.ObjectName, Info.ObjectAlias, Info.ObjectComponentRef, Info.SchemaName);
        if (!found)
            found = FindSubqueryNode(Info.ObjectAlias, Info.ObjectComponentRef);
    } else {
        for (int i = 0; i < FFieldTree->topLevelItemCount() && !found; ++i) {
            QTreeWidgetItem *group = FFieldTree->topLevelItem(i);
            const TQBFieldNodeData *data = DataOf(group);
            if (!data || data->Type != dntAliasField)
                continue;
            for (int j = 0; j < group->childCount() && !found; ++j) {
                // The alias is part of the comparison and listed items have one, so a column
                // without an alias does not match here and goes on to the objects.
                const TQBFieldInfo &f = DataOf(group->child(j))->Field;
                if (f.FieldName == Info.FieldName && f.FieldAlias == Info.FieldAlias &&
                    f.ObjectName == Info.ObjectName && f.ObjectAlias == Info.ObjectAlias &&
                    f.SchemaName == Info.SchemaName)
                    found = group->child(j);
            }
        }
        if (!found)
            found = FieldChild(FindObjectNode(Info.ObjectName, Info.ObjectAlias, Info.ObjectComponentRef,
                                              Info.SchemaName),
                               Info.FieldName);
        if (!found)
            found = FieldChild(FindSubqueryNode(Info.ObjectAlias, Info.ObjectComponentRef), Info.FieldName);
        // A column written without its source: the first source that has it.
        for (int i = 0; !found && Info.ObjectName.isEmpty() && Info.ObjectAlias.isEmpty() && !Info.ObjectComponentRef &&
                        i < FFieldTree->topLevelItemCount();
             ++i)
            if (const TQBFieldNodeData *data = DataOf(FFieldTree->topLevelItem(i)); data && data->Type == dntObject)
                found = FieldChild(FFieldTree->topLevelItem(i), Info.FieldName);
    }
    if (found) {
        // Outside a rebuild this fires TreeSelectionChanged, which deselects a node that may not
        // be chosen and ends the wait for the default selection.
        FFieldTree->setCurrentItem(found);
        found->setSelected(true);
    }
}

void TQBFieldSelectionTreeFrame::SelectComponent(void *Component)
{
    if (Component)
        SelectFieldByInfo(ObtainFieldInfo(Component));
}

// The items die in RebuildTree, so the first selected one is described as field info beforehand
// and looked up again in the new tree.
void TQBFieldSelectionTreeFrame::RebuildKeepingSelection()
{
    const QList<QTreeWidgetItem *> selected = FFieldTree->selectedItems();
    std::optional<TQBFieldInfo> kept;
    if (!selected.isEmpty()) {
        const TQBFieldNodeData *data = DataOf(selected.first());
        const TQBFieldNodeData *parent = DataOf(selected.first()->parent());
        TQBFieldInfo info;
        if (data && data->Type == dntWildcard) {
            info.IsWildcard = true;
        } else if (data && data->Type == dntObject) {
            // Without ShowWildcard an object does not stand for all its columns, so it is not
            // described as a wildcard.
            info.IsWildcard = ShowWildcard;
            info.ObjectName = data->Name;
            info.ObjectAlias = data->Alias;
            info.SchemaName = data->SchemaName;
        } else if (data && data->Type == dntObjectField && parent) {
            info.FieldName = data->Name;
            info.ObjectName = parent->Name;
            info.ObjectAlias = parent->Alias;
            info.SchemaName = parent->SchemaName;
        } else if (data && data->Type == dntAliasFieldItem) {
            info = data->Field;
        }
        kept = info;
    }
    RebuildTree();
    if (kept)
        SelectFieldByInfo(*kept);
}

// Writes the selected node into a field column and returns it, or null without a usable selection.
// A default component that is itself a field column is changed in place and keeps its alias and
// aggregate; otherwise a new column is created.
void *TQBFieldSelectionTreeFrame::ObtainComponent()
{
    const QList<QTreeWidgetItem *> selected = FFieldTree->selectedItems();
    if (selected.isEmpty())
        return nullptr;
    const TQBFieldNodeData *data = DataOf(selected.first());
    if (!data || data->Type == dntAliasField)
        return nullptr;
    void *column = FDefaultComponentHandle && wyse::qb_getComponentType(FDefaultComponentHandle) == QBKindFieldColumn
                       ? FDefaultComponentHandle
                       : wyse::qb_createFieldColumn();
    TQBSQLFieldColumnComponent record{};
    wyse::qb_getFieldColumnInfo(column, &record);
    // The texts the record points at are copied before it is written back.
    const QByteArray alias(record.definedAlias ? record.definedAlias : "");
    const QByteArray aggregate(record.aggregateFunc ? record.aggregateFunc : "");
    // The record holds bare pointers into these byte arrays, so they have to live until
    // qb_setFieldColumnInfo has been called.
    record.definedAlias = alias.constData();
    record.aggregateFunc = aggregate.constData();
    // Clears what an earlier choice left behind: a column changed from e.* to e.id would otherwise
    // stay a wildcard and collect a second qualifier.
    record.isWildcard = 0;
    record.referencedColumn = nullptr;
    record.parentRef = nullptr;
    wyse::qb_clearStringVector(record.qualifiers);
    // Declared outside the switch because record.fieldName points into it when the record is
    // written back.
    QByteArray fieldName;
    const auto applyObject = [&record](void *component, const QString &name, const QString &objectAlias,
                                       const QString &schema) {
        // Links the column to its source and writes the qualifiers. Alias e gives just "e";
        // without an alias, schema hr and name emp give "hr" and "emp" in that order. A subquery
        // without an alias adds no qualifier and is known by the link alone.
        record.parentRef = component;
        if (!objectAlias.isEmpty()) {
            wyse::qb_appendStringVector(record.qualifiers, objectAlias.toUtf8().constData());
            return;
        }
        if (!schema.isEmpty())
            wyse::qb_appendStringVector(record.qualifiers, schema.toUtf8().constData());
        if (!name.isEmpty())
            wyse::qb_appendStringVector(record.qualifiers, name.toUtf8().constData());
    };
    switch (data->Type) {
    case dntWildcard:
        record.isWildcard = 1;
        break;
    case dntObject:
        record.isWildcard = ShowWildcard ? 1 : 0;
        applyObject(data->Component, data->Name, data->Alias, data->SchemaName);
        break;
    case dntObjectField: {
        fieldName = data->Name.toUtf8();
        // The qualifiers come from the parent node, as a field's own record holds only its name.
        const TQBFieldNodeData *object = DataOf(selected.first()->parent());
        if (object)
            applyObject(object->Component, object->Name, object->Alias, object->SchemaName);
        break;
    }
    case dntAliasFieldItem:
        // The column is named by its alias alone: the item shows the alias
        // and the statement writes it, following a rename of the alias.
        fieldName = data->Field.FieldAlias.toUtf8();
        record.referencedColumn = data->Field.FieldComponentRef;
        break;
    // Already turned away above; the case only completes the switch.
    case dntAliasField:
        break;
    }
    record.fieldName = fieldName.constData();
    wyse::qb_setFieldColumnInfo(column, &record);
    return column;
}

QString TQBFieldSelectionTreeFrame::ObtainCurrentText() const
{
    const QList<QTreeWidgetItem *> selected = FFieldTree->selectedItems();
    return selected.isEmpty() ? QString() : NodeText(selected.first());
}

// Hides what does not contain the typed text, ignoring case. A top node is judged by its children,
// not its own label: "id" keeps emp if it has a column dept_id, while "emp" hides it if no column
// matches. The wildcard node has no children, so any filter hides it.
void TQBFieldSelectionTreeFrame::ApplyFilter()
{
    const QString filter = FFilterEdit->text().toUpper();
    for (int i = 0; i < FFieldTree->topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = FFieldTree->topLevelItem(i);
        bool anyChild = false;
        for (int j = 0; j < top->childCount(); ++j) {
            const bool match = filter.isEmpty() || top->child(j)->text(0).toUpper().contains(filter);
            top->child(j)->setHidden(!match);
            anyChild = anyChild || match;
        }
        top->setHidden(!filter.isEmpty() && !anyChild);
    }
}

void TQBFieldSelectionTreeFrame::TreeSelectionChanged()
{
    if (FRebuilding)
        return;
    // The list is a copy, so deselecting inside the loop does not disturb it. Each deselection
    // fires this handler again.
    for (QTreeWidgetItem *item : FFieldTree->selectedItems())
        if (!Selectable(DataOf(item)))
            item->setSelected(false);
    if (OnFieldSelectionChange)
        OnFieldSelectionChange(this);
    // A selection has now been made, so columns that arrive later no longer move it to the
    // default.
    FNeedMaintainDefaultSelection = false;
}

void TQBFieldSelectionTreeFrame::TreeItemClicked(QTreeWidgetItem *Item)
{
    if (FDismissNextClick) {
        FDismissNextClick = false;
        return;
    }
    // The selection is tested too, because OnFieldClick receives only the frame and a listener has
    // to read the choice from there.
    if (Selectable(DataOf(Item)) && !FFieldTree->selectedItems().isEmpty() && OnFieldClick)
        OnFieldClick(this);
}
