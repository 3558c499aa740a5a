/*
 * Turns the layout items of a column clause into data nodes and has the concrete list supply a row
 * for each node type. Invalid reasons travel from the engine's map into the nodes in
 * BuildDataNodes, and RefreshState derives the list's state from the nodes. The map therefore has
 * to be renewed before the rows are reloaded, and the state computed after that. The remaining
 * helpers serve the rows' popups and the right-click menu.
 */
#include "QBColumnSelectionNestedList.h"

#include "Localization.h"
#include "QBColumnSelectionFrame.h"
#include "libwyseDLL.h"

#include <QMenu>

TQBColumnSelectionNestedList::TQBColumnSelectionNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBNestedList(AOwner, QBEngineHandle)
{
    FAllowMoveRow = true;
    FAllowDrop = true;
}

// A null source fails the cast and is refused, as is a row of another list.
bool TQBColumnSelectionNestedList::AcceptsDragSource(QObject *Source) const
{
    auto *row = dynamic_cast<TQBNestedListColumnRow *>(Source);
    return row && row->NestedList() == this;
}

// Builds the nodes anew from the layout. An item that is neither a placeholder nor a field or
// expression column gets no node, so a node's index can differ from its layout index.
void TQBColumnSelectionNestedList::BuildDataNodes()
{
    RootNode()->RemoveAllChildNodes(true);
    const qint32 count = wyse::qb_getLayoutItemCount(FQBComponentsListLayoutHandle);
    for (qint32 i = 0; i < count; ++i) {
        void *item = wyse::qb_getLayoutItem(FQBComponentsListLayoutHandle, i);
        TQBLayoutItemInfo info{};
        wyse::qb_getLayoutItemInfo(item, &info);
        TQBNestedListDataNode *node = nullptr;
        if (info.isPlaceholder) {
            auto *dummy = new TQBNestedListDummyDataNode;
            dummy->SetLayoutItemHandle(item);
            dummy->FetchProperties();
            // A lone placeholder means the clause is empty, and then it carries the hint to click.
            if (count == 1)
                dummy->SetRemark(Localization::rsClickToAddField);
            node = dummy;
        } else if (info.component) {
            const qint32 kind = wyse::qb_getComponentType(info.component);
            if (kind == QBKindFieldColumn) {
                node = new TQBNestedListFieldDataNode;
                node->SetLayoutItemHandle(item);
                node->FetchProperties();
                if (FComponentInvalidReasonMap) {
                    qint32 reason = -1;
                    // A field column without an entry of its own takes the reason of the field
                    // column it refers to, so a reference to an invalid column is marked too.
                    if (!wyse::qb_lookupInvalidReason(FComponentInvalidReasonMap, info.component, &reason)) {
                        TQBSQLFieldColumnComponent column{};
                        wyse::qb_getFieldColumnInfo(info.component, &column);
                        if (column.referencedColumn &&
                            wyse::qb_getComponentType(column.referencedColumn) == QBKindFieldColumn)
                            wyse::qb_lookupInvalidReason(FComponentInvalidReasonMap, column.referencedColumn, &reason);
                    }
                    node->SetInvalidReason(reason);
                }
            } else if (kind == QBKindAnyExpressionColumn) {
                node = new TQBNestedListAnyExpressionDataNode;
                node->SetLayoutItemHandle(item);
                node->FetchProperties();
            }
        }
        if (node)
            RootNode()->AddChildNode(node);
    }
}

// A reason of -1 means valid. Reasons -1, 2, -1 give nlsError, and the loop stops at the second
// node; an empty list is normal.
void TQBColumnSelectionNestedList::RefreshState()
{
    bool invalid = false;
    for (int i = 0; i < RootNode()->ChildNodesCount() && !invalid; ++i)
        invalid = static_cast<TQBNestedListDataNode *>(RootNode()->GetChildNodeAtIndex(i))->InvalidReason() != -1;
    SetState(invalid ? nlsError : nlsNormal);
}

// A new node type needs a branch here, or its nodes stay without a row.
void TQBColumnSelectionNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    if (!DataNode || DataNode->IsRootNode())
        return;
    TQBNestedListRow *row = nullptr;
    if (dynamic_cast<TQBNestedListDummyDataNode *>(DataNode))
        row = CreateDummyRow();
    else if (dynamic_cast<TQBNestedListFieldDataNode *>(DataNode))
        row = CreateFieldRow();
    else if (dynamic_cast<TQBNestedListAnyExpressionDataNode *>(DataNode))
        row = CreateAnyExpressionRow();
    if (row)
        AppendRow(row, DataNode);
}

void TQBColumnSelectionNestedList::RefreshInvalidReasonMap()
{
    wyse::qb_freeInvalidReasonMap(FComponentInvalidReasonMap);
    FComponentInvalidReasonMap = wyse::qb_createColumnInvalidReasonMap(ObtainClauseKind(), FQBEngineHandle, this);
}

// The invalidating elements count only once a reloading element has changed, so an element that is
// to refresh the marks must be in both lists.
void TQBColumnSelectionNestedList::HandleTopLevelQueryComponentElementModified(void *Sender, void *ElementEnumSet)
{
    TQBNestedList::HandleTopLevelQueryComponentElementModified(Sender, ElementEnumSet);
    const auto contains = [ElementEnumSet](qint32 element) {
        return wyse::qb_elementSetContains(ElementEnumSet, element) != 0;
    };
    const QList<qint32> reloading = ReloadingElements();
    if (std::none_of(reloading.begin(), reloading.end(), contains))
        return;
    const QList<qint32> invalidating = InvalidatingElements();
    ReloadForModification(Sender, std::any_of(invalidating.begin(), invalidating.end(), contains));
}

void TQBColumnSelectionNestedList::ReloadAfterPopup()
{
    // The popup may have changed a column, so the marks are renewed before the base class reloads.
    RefreshInvalidReasonMap();
    TQBColumnSelectionNestedList::TQBNestedList::ReloadAfterPopup();
}

// BuildDataNodes reads both the reason map and the layout, so these two steps come before
// ReloadRows; RefreshState reads the finished nodes and comes last.
void TQBColumnSelectionNestedList::HandleTopLevelQueryComponentLayerChanged(void *)
{
    RefreshInvalidReasonMap();
    BindLayout();
    ReloadRows();
    RefreshState();
}

QString TQBColumnSelectionNestedList::RowAlias(const TNestedListRow *Row)
{
    if (auto *field = dynamic_cast<TQBNestedListFieldDataNode *>(Row->DataNode()))
        return field->FieldAlias();
    if (auto *expression = dynamic_cast<TQBNestedListAnyExpressionDataNode *>(Row->DataNode()))
        return expression->Alias();
    return {};
}

quint8 TQBColumnSelectionNestedList::RowOrder(const TNestedListRow *Row)
{
    if (auto *field = dynamic_cast<TQBNestedListFieldDataNode *>(Row->DataNode()))
        return field->Order();
    if (auto *expression = dynamic_cast<TQBNestedListAnyExpressionDataNode *>(Row->DataNode()))
        return expression->Order();
    return OrderDirectionDEFAULT;
}

// The caller still has to set the other options and call PrepareShow. With a null DefaultComponent
// the popup opens on its default page.
TQBColumnSelectionFrame *TQBColumnSelectionNestedList::NewColumnPopupFrame(QWidget *Owner, void *DefaultComponent)
{
    auto *frame = new TQBColumnSelectionFrame(Owner ? Owner : this, FQBEngineHandle);
    frame->SetDefaultComponentHandle(DefaultComponent);
    // A typed column is checked as a typed condition is: one expression.
    frame->SetChecksTypedExpression(true);
    return frame;
}

void TQBColumnSelectionNestedList::RebuildRightClickMenu(const std::function<void()> &InsertAction)
{
    if (!FRightClickMenu)
        FRightClickMenu = new QMenu(this);
    const QList<int> selection = SortedSelection();
    // Clearing deletes the menu's old actions together with their connections, so repeated
    // rebuilds do not run an insert twice.
    FRightClickMenu->clear();
    QAction *insert = FRightClickMenu->addAction(Localization::rsTriggerInsert);
    insert->setEnabled(!selection.isEmpty());
    // The connection keeps its own copy of InsertAction, but whatever that captured must still
    // exist when the item is clicked.
    QObject::connect(insert, &QAction::triggered, this, InsertAction);
    QAction *remove = FRightClickMenu->addAction(Localization::rsConnEdRemove);
    // The index is checked against the current rows before it is used, and a selection that starts
    // with the placeholder cannot be removed.
    const bool firstIsPlaceholder = !selection.isEmpty() && selection.first() < DisplayRows().size() &&
                                    dynamic_cast<TQBNestedListDummyRow *>(DisplayRows()[selection.first()]);
    remove->setEnabled(!selection.isEmpty() && !firstIsPlaceholder);
    QObject::connect(remove, &QAction::triggered, this, [this] { DeleteSelectedRows(); });
    UpdateRowsUI();
}

void TQBColumnSelectionNestedList::FreeVector(void *Vector)
{
    if (Vector)
        wyse::qb_freeComponentVector(Vector);
}
