/*
 * Fills the hooks of the GROUP BY list so that items carry a sort direction, kept in the engine
 * column's extra data. New and replacing components get theirs before they enter the list. For an
 * item already in the list, a click works out the next direction and UpdateRowOrder writes it
 * inside an engine modifier.
 */
#include "QBSQLOrderByNestedList.h"

#include "QBFunctionObjects.h"
#include "libwyseDLL.h"

TQBSQLOrderByNestedList::TQBSQLOrderByNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBSQLGroupByNestedList(AOwner, QBEngineHandle)
{
}

void TQBSQLOrderByNestedList::BindLayout()
{
    wyse::qb_setLayoutColumns(FQBComponentsListLayoutHandle, wyse::qb_getOrderByItems(FQBEngineHandle));
}

void TQBSQLOrderByNestedList::SetComponentOrder(void *Component, quint8 Direction)
{
    if (!Component)
        return;
    TQBSQLAbstractColumnComponent column{};
    wyse::qb_getColumnInfo(Component, &column);
    if (!column.extraDataHandle) {
        // The alias text is read before the record is written back.
        const QByteArray alias(column.definedAlias ? column.definedAlias : "");
        // The pointer refers to the local copy, which has to live until qb_setColumnInfo has
        // returned.
        column.definedAlias = alias.constData();
        column.extraDataHandle = wyse::qb_createColumnExtraData();
        wyse::qb_setColumnInfo(Component, &column);
    }
    // The kind is tested before the read below, because only kind 0 is handled as an order record
    // here.
    if (wyse::qb_getColumnExtraDataKind(column.extraDataHandle) != 0)
        return;
    // Reading the record first keeps its other fields when the direction is written back.
    TQBSQLOrderExtraInfo order{};
    wyse::qb_getOrderExtraInfo(column.extraDataHandle, &order);
    order.order = Direction;
    wyse::qb_setOrderExtraInfo(column.extraDataHandle, &order);
}

// Descending and unknown values both fall into the last branch, so the cycle returns to default
// from any state.
quint8 TQBSQLOrderByNestedList::NextOrder(quint8 Current)
{
    switch (Current) {
    case OrderDirectionDEFAULT:
        return OrderDirectionASC;
    case OrderDirectionASC:
        return OrderDirectionDESC;
    default:
        return OrderDirectionDEFAULT;
    }
}

void TQBSQLOrderByNestedList::UpdateRowOrder(TNestedListRow *Row, quint8 NewOrder)
{
    void *component = static_cast<TQBNestedListDataNode *>(Row->DataNode())->ComponentHandle();
    QBRunModifier(
        [component, NewOrder](void *) {
            SetComponentOrder(component, NewOrder);
            return true;
        },
        [this](void *modifier) { wyse::qb_modifyColumnList(FQBEngineHandle, ObtainClauseKind(), this, modifier); });
}

void TQBSQLOrderByNestedList::PrepareNewItem(void *Component) { SetComponentOrder(Component, OrderDirectionDEFAULT); }

void TQBSQLOrderByNestedList::PrepareReplacingItem(TNestedListRow *Row, void *Component)
{
    // The direction comes from the row being replaced: a new column put in place of a descending
    // one is descending too.
    SetComponentOrder(Component, RowOrder(Row));
}

void TQBSQLOrderByNestedList::OrderValueClick(TNestedListRow *Row)
{
    const quint8 next = NextOrder(RowOrder(Row));
    MaintainRowIndex(Row->RowIndex());
    UpdateRowOrder(Row, next);
}

TQBSQLOrderByNestedListFrame::TQBSQLOrderByNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBColumnSelectionNestedListFrame(AOwner, QBEngineHandle)
{
    // The frame derives from the common column frame, not from the GROUP BY frame, whose
    // constructor would create a GROUP BY list first.
    SetList(new TQBSQLOrderByNestedList(this, QBEngineHandle));
}
