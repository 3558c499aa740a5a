/*
 * Builds the rows of the SELECT list and edits its columns and their aliases. Adding, inserting
 * and replacing open a column popup and finish in a Commit step, which notes the row index to keep
 * before it changes the engine and refreshes the invalid marks afterwards. An alias is handled
 * apart from the column: EditAlias opens a text popup and UpdateRowAlias writes into the existing
 * component, while replacing a column copies the row's alias onto the new one.
 */
#include "QBSQLSelectNestedList.h"

#include "QBColumnSelectionFrame.h"
#include "QBFunctionObjects.h"
#include "QBPopupForm.h"
#include "QBTextEditFrame.h"
#include "libwyseDLL.h"

TQBSQLSelectNestedList::TQBSQLSelectNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBColumnSelectionNestedList(AOwner, QBEngineHandle)
{
}

void TQBSQLSelectNestedList::BindLayout()
{
    // The SELECT list has a layout call of its own, which takes the select column expression where
    // the GROUP BY and ORDER BY lists pass their items.
    wyse::qb_setLayoutSelectColumns(FQBComponentsListLayoutHandle, wyse::qb_getSelectColumnExpression(FQBEngineHandle));
}

TQBNestedListDummyRow *TQBSQLSelectNestedList::CreateDummyRow()
{
    // Adding is the placeholder's only action; it has no column or alias handler.
    auto *row = new TQBNestedListDummyRow(this);
    row->ShowAddButton = true;
    row->SetOnAddButtonClick([this](QObject *sender) { AddColumn(qobject_cast<QWidget *>(sender)); });
    return row;
}

TQBNestedListFieldRow *TQBSQLSelectNestedList::CreateFieldRow()
{
    auto *row = new TQBNestedListFieldRow(this);
    row->ShowAliasLabel = true;
    // The column and alias handlers keep the row pointer and look up its component and index
    // later, so they do not depend on the state at creation. Add and delete need no row: one
    // appends at the end, the other uses the selection.
    row->SetOnFieldValueClick([this, row](QObject *sender) { ReplaceColumn(row, qobject_cast<QWidget *>(sender)); });
    row->SetOnAliasValueClick([this, row](QObject *sender) { EditAlias(row, qobject_cast<QWidget *>(sender)); });
    row->SetOnAddButtonClick([this](QObject *sender) { AddColumn(qobject_cast<QWidget *>(sender)); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

TQBNestedListAnyExpressionRow *TQBSQLSelectNestedList::CreateAnyExpressionRow()
{
    auto *row = new TQBNestedListAnyExpressionRow(this);
    row->ShowAliasLabel = true;
    row->ShowAddButton = true;
    row->SetOnExpressionValueClick(
        [this, row](QObject *sender) { ReplaceColumn(row, qobject_cast<QWidget *>(sender)); });
    row->SetOnAliasValueClick([this, row](QObject *sender) { EditAlias(row, qobject_cast<QWidget *>(sender)); });
    row->SetOnAddButtonClick([this](QObject *sender) { AddColumn(qobject_cast<QWidget *>(sender)); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

namespace {

// One null result covers a wrong sender and a wrong frame type; the OK handlers then change
// nothing.
TQBColumnSelectionFrame *selectColumnFrameOf(QObject *popup)
{
    auto *form = qobject_cast<TQBPopupForm *>(popup);
    return form ? qobject_cast<TQBColumnSelectionFrame *>(form->PopupFrame()) : nullptr;
}

} // namespace

void TQBSQLSelectNestedList::AddColumn(QWidget *ClickedControl)
{
    TQBColumnSelectionFrame *frame = NewColumnPopupFrame(nullptr, nullptr);
    // A SELECT item may be a wildcard or an aggregate such as COUNT(*), so all three column popups
    // of this list turn both options on.
    frame->SetShowWildcard(true);
    frame->SetShowAggregate(true);
    ShowPopup(
        frame,
        [this](QObject *popup) {
            if (TQBColumnSelectionFrame *f = selectColumnFrameOf(popup))
                CommitAddColumn(f->ObtainComponent());
        },
        PopupPointBelow(ClickedControl));
}

// A null component means there is nothing to add. In a list with only the placeholder the count is
// 1 and both calls get index 0; the new column then stands at 0 and the placeholder at 1.
void TQBSQLSelectNestedList::CommitAddColumn(void *Component)
{
    if (!Component)
        return;
    // Appended after the last row whichever row's "+" was pressed; the new
    // column, just above the placeholder, is selected then.
    const int count = int(DisplayRows().size());
    MaintainRowIndex(count - 1);
    // The insert call returns a vector that is not needed here but has to be freed.
    FreeVector(InsertComponentAfter(Component, count - 1));
    RefreshInvalidReasonMap();
}

void TQBSQLSelectNestedList::InsertColumn()
{
    // With several rows selected the first one decides the position; with none, the action ends
    // without a popup.
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty() || selection.first() >= DisplayRows().size())
        return;
    TNestedListRow *owner = DisplayRows()[selection.first()];
    // Taken now and captured by value, so the OK handler needs no access to the row.
    const int index = owner->RowIndex();
    TQBColumnSelectionFrame *frame = NewColumnPopupFrame(owner, nullptr);
    frame->SetShowWildcard(true);
    frame->SetShowAggregate(true);
    ShowPopup(
        frame,
        [this, index](QObject *popup) {
            if (TQBColumnSelectionFrame *f = selectColumnFrameOf(popup))
                CommitInsertColumn(f->ObtainComponent(), index);
        },
        PopupPointBelow(owner));
}

// The new column takes Index and pushes the old one down: inserting at 0 leaves the old first
// column at 1, and the kept index selects the new one.
void TQBSQLSelectNestedList::CommitInsertColumn(void *Component, int Index)
{
    if (!Component)
        return;
    MaintainRowIndex(Index);
    FreeVector(InsertComponentBefore(Component, Index));
    RefreshInvalidReasonMap();
}

void TQBSQLSelectNestedList::ReplaceColumn(TNestedListRow *Row, QWidget *ClickedControl)
{
    // The present component goes to the popup as its starting point. The row pointer is captured
    // for the OK handler, so the row must exist until the popup is done.
    auto *node = static_cast<TQBNestedListDataNode *>(Row->DataNode());
    TQBColumnSelectionFrame *frame = NewColumnPopupFrame(Row, node->ComponentHandle());
    frame->SetShowWildcard(true);
    frame->SetShowAggregate(true);
    ShowPopup(
        frame,
        [this, Row](QObject *popup) {
            if (TQBColumnSelectionFrame *f = selectColumnFrameOf(popup))
                CommitReplaceColumn(Row, f->ObtainComponent());
        },
        PopupPointBelow(ClickedControl));
}

void TQBSQLSelectNestedList::CommitReplaceColumn(TNestedListRow *Row, void *Component)
{
    if (!Component)
        return;
    MaintainRowIndex(Row->RowIndex());
    // The alias belongs to the row, not to the column that fills it.
    const QByteArray alias = RowAlias(Row).toUtf8();
    // The record is read whole so that only its alias changes; an alias the new component brought
    // along is overwritten, even by an empty one. If a row with alias total changes from price to
    // amount, amount gets the alias total. This happens before the modification below, so the
    // column enters the list with its alias.
    TQBSQLAbstractColumnComponent column{};
    wyse::qb_getColumnInfo(Component, &column);
    column.definedAlias = alias.constData();
    wyse::qb_setColumnInfo(Component, &column);
    ModifyRowComponent(static_cast<TQBNestedListDataNode *>(Row->DataNode())->LayoutItemHandle(), Component, 1);
    RefreshInvalidReasonMap();
}

void TQBSQLSelectNestedList::EditAlias(TNestedListRow *Row, QWidget *ClickedControl)
{
    auto *frame = new TQBTextEditFrame(Row);
    // The editor starts with the present alias. Its text is passed on as it is, so confirming an
    // empty editor stores an empty alias.
    frame->SetDefaultText(RowAlias(Row));
    ShowPopup(
        frame,
        [this, Row](QObject *popup) {
            auto *form = qobject_cast<TQBPopupForm *>(popup);
            auto *f = form ? qobject_cast<TQBTextEditFrame *>(form->PopupFrame()) : nullptr;
            if (!f)
                return;
            // The index is noted before the edit, as in the column commits, so that the same row
            // stays current.
            MaintainRowIndex(Row->RowIndex());
            UpdateRowAlias(Row, f->ObtainText());
        },
        PopupPointBelow(ClickedControl));
}

// Changes the component already in the list, inside a modifier, and not by replacing it. A row
// without a component is ignored.
void TQBSQLSelectNestedList::UpdateRowAlias(TNestedListRow *Row, const QString &NewAlias)
{
    void *component = static_cast<TQBNestedListDataNode *>(Row->DataNode())->ComponentHandle();
    if (!component)
        return;
    const QByteArray alias = NewAlias.toUtf8();
    // The bytes are captured by value because definedAlias points into them while the modifier
    // runs. The record is read first to keep the column's other fields.
    QBRunModifier(
        [component, alias](void *) {
            TQBSQLAbstractColumnComponent column{};
            wyse::qb_getColumnInfo(component, &column);
            column.definedAlias = alias.constData();
            wyse::qb_setColumnInfo(component, &column);
            return true;
        },
        [this](void *modifier) { wyse::qb_modifyColumnComponent(FQBEngineHandle, ObtainClauseKind(), this, modifier); });
}

void TQBSQLSelectNestedList::RightClickMenuPopup()
{
    // The menu gets this list's own insert step, which works on the selection at the time it is
    // chosen.
    RebuildRightClickMenu([this] { InsertColumn(); });
}

TQBSQLSelectNestedListFrame::TQBSQLSelectNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBColumnSelectionNestedListFrame(AOwner, QBEngineHandle)
{
    // The list is created with the frame as its owner and then handed to the base frame.
    SetList(new TQBSQLSelectNestedList(this, QBEngineHandle));
}
