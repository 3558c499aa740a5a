/*
 * Builds the rows of a column list and turns clicks on them into engine edits. Adding, inserting
 * and replacing share one path: open a column popup, take the component from its frame on OK, then
 * run a Commit step that notes the row index to keep, prepares the component and passes it to the
 * inherited insert or modify call. The virtual Prepare steps and OrderValueClick do nothing at
 * this level, and ShowsOrder answers false; a derived list overrides them to add a sort direction
 * to the same path.
 */
#include "QBSQLGroupByNestedList.h"

#include "QBColumnSelectionFrame.h"
#include "QBPopupForm.h"
#include "libwyseDLL.h"

namespace {

// Gives null both for a sender that is not a popup form and for a form with another kind of frame,
// so the OK handlers need a single test.
TQBColumnSelectionFrame *columnFrameOf(QObject *popup)
{
    auto *form = qobject_cast<TQBPopupForm *>(popup);
    return form ? qobject_cast<TQBColumnSelectionFrame *>(form->PopupFrame()) : nullptr;
}

} // namespace

TQBSQLGroupByNestedList::TQBSQLGroupByNestedList(QWidget *AOwner, void *QBEngineHandle)
    : TQBColumnSelectionNestedList(AOwner, QBEngineHandle)
{
}

void TQBSQLGroupByNestedList::BindLayout()
{
    wyse::qb_setLayoutColumns(FQBComponentsListLayoutHandle, wyse::qb_getGroupByItems(FQBEngineHandle));
}

TQBNestedListDummyRow *TQBSQLGroupByNestedList::CreateDummyRow()
{
    // The placeholder offers adding only; no replace, order or delete handler is connected to it.
    auto *row = new TQBNestedListDummyRow(this);
    row->ShowAddButton = true;
    row->SetOnAddButtonClick([this](QObject *sender) { AddItem(qobject_cast<QWidget *>(sender)); });
    return row;
}

TQBNestedListFieldRow *TQBSQLGroupByNestedList::CreateFieldRow()
{
    auto *row = new TQBNestedListFieldRow(this);
    row->ShowOrderLabel = ShowsOrder();
    // The handler holds the row, not its index or component, so both are looked up when needed and
    // not when the row is made. A field row asks for new invalid marks after a replacement; an
    // expression row passes false.
    row->SetOnFieldValueClick(
        [this, row](QObject *sender) { ReplaceItem(row, qobject_cast<QWidget *>(sender), true); });
    if (ShowsOrder())
        row->SetOnOrderValueClick([this, row](QObject *) { OrderValueClick(row); });
    row->SetOnAddButtonClick([this](QObject *sender) { AddItem(qobject_cast<QWidget *>(sender)); });
    // Deleting works on the selection, which may hold more than this row.
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

TQBNestedListAnyExpressionRow *TQBSQLGroupByNestedList::CreateAnyExpressionRow()
{
    auto *row = new TQBNestedListAnyExpressionRow(this);
    row->ShowOrderLabel = ShowsOrder();
    row->ShowAddButton = true;
    row->SetOnExpressionValueClick(
        [this, row](QObject *sender) { ReplaceItem(row, qobject_cast<QWidget *>(sender), false); });
    if (ShowsOrder())
        row->SetOnOrderValueClick([this, row](QObject *) { OrderValueClick(row); });
    row->SetOnAddButtonClick([this](QObject *sender) { AddItem(qobject_cast<QWidget *>(sender)); });
    row->SetOnDeleteButtonClick([this](QObject *) { DeleteSelectedRows(); });
    return row;
}

// Must run between making the frame and showing it; all three popup openers do so.
void TQBSQLGroupByNestedList::ConfigurePopup(TQBColumnSelectionFrame *Frame)
{
    // An ORDER BY item may name a column alias of the SELECT list.
    if (ShowsOrder())
        Frame->SetShowAliasField(true);
}

void TQBSQLGroupByNestedList::AddItem(QWidget *ClickedControl)
{
    // No owner row and no present component: the popup starts without a column to show.
    TQBColumnSelectionFrame *frame = NewColumnPopupFrame(nullptr, nullptr);
    ConfigurePopup(frame);
    ShowPopup(
        frame,
        [this](QObject *popup) {
            if (TQBColumnSelectionFrame *f = columnFrameOf(popup))
                CommitAddItem(f->ObtainComponent());
        },
        PopupPointBelow(ClickedControl));
}

// A null component leaves the list untouched. With two columns and the placeholder the count is 3,
// so both calls get index 2: the placeholder's old place, where the new column stands afterwards.
void TQBSQLGroupByNestedList::CommitAddItem(void *Component)
{
    if (!Component)
        return;
    // Appended after the last row whichever row's "+" was pressed; the new
    // column, just above the placeholder, is selected then.
    const int count = int(DisplayRows().size());
    MaintainRowIndex(count - 1);
    // Comes before the insertion, so that the component enters the list with its direction already
    // set.
    PrepareNewItem(Component);
    FreeVector(InsertComponentAfter(Component, count - 1));
    RefreshInvalidReasonMap();
}

void TQBSQLGroupByNestedList::InsertItem()
{
    // The first selected row is the insertion point; with no selection, or an index past the rows,
    // no popup opens.
    const QList<int> selection = SortedSelection();
    if (selection.isEmpty() || selection.first() >= DisplayRows().size())
        return;
    TNestedListRow *owner = DisplayRows()[selection.first()];
    // The number is kept for the OK handler, so the insertion uses the position the row had when
    // the popup opened.
    const int index = owner->RowIndex();
    TQBColumnSelectionFrame *frame = NewColumnPopupFrame(owner, nullptr);
    ConfigurePopup(frame);
    ShowPopup(
        frame,
        [this, index](QObject *popup) {
            if (TQBColumnSelectionFrame *f = columnFrameOf(popup))
                CommitInsertItem(f->ObtainComponent(), index);
        },
        PopupPointBelow(owner));
}

// Inserting before row 1 puts the new item at 1 and moves the old one to 2, so keeping Index
// selects the new item.
void TQBSQLGroupByNestedList::CommitInsertItem(void *Component, int Index)
{
    if (!Component)
        return;
    MaintainRowIndex(Index);
    PrepareNewItem(Component);
    FreeVector(InsertComponentBefore(Component, Index));
    RefreshInvalidReasonMap();
}

// The popup gets the row's present component to start from. Row is used again on OK, so it must
// stay alive while the popup is open.
void TQBSQLGroupByNestedList::ReplaceItem(TNestedListRow *Row, QWidget *ClickedControl, bool RefreshMarks)
{
    auto *node = static_cast<TQBNestedListDataNode *>(Row->DataNode());
    TQBColumnSelectionFrame *frame = NewColumnPopupFrame(Row, node->ComponentHandle());
    ConfigurePopup(frame);
    ShowPopup(
        frame,
        [this, Row, RefreshMarks](QObject *popup) {
            if (TQBColumnSelectionFrame *f = columnFrameOf(popup))
                CommitReplaceItem(Row, f->ObtainComponent(), RefreshMarks);
        },
        PopupPointBelow(ClickedControl));
}

void TQBSQLGroupByNestedList::CommitReplaceItem(TNestedListRow *Row, void *Component, bool RefreshMarks)
{
    if (!Component)
        return;
    MaintainRowIndex(Row->RowIndex());
    // Must precede the modification: an override may read the old item's state from the row, which
    // the next call replaces.
    PrepareReplacingItem(Row, Component);
    ModifyRowComponent(static_cast<TQBNestedListDataNode *>(Row->DataNode())->LayoutItemHandle(), Component, 1);
    if (RefreshMarks)
        RefreshInvalidReasonMap();
}

void TQBSQLGroupByNestedList::RightClickMenuPopup()
{
    RebuildRightClickMenu([this] { InsertItem(); });
}

TQBSQLGroupByNestedListFrame::TQBSQLGroupByNestedListFrame(QWidget *AOwner, void *QBEngineHandle)
    : TQBColumnSelectionNestedListFrame(AOwner, QBEngineHandle)
{
    SetList(new TQBSQLGroupByNestedList(this, QBEngineHandle));
}
