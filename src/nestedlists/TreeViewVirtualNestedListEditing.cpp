// The document tree's keyboard and in-place editing. Every keystroke in the
// editor is written into the data node (and so the dataset) at once; ending
// the edit only records that the cell changed. Tab walks from cell to cell
// through the whole document and adds a value when it runs past the last.
#include "TreeViewVirtualNestedList.h"

#include "ThemeColors.h"
#include "TreeViewEditor.h"
#include "TreeViewVirtualNestedListRow.h"

#include <QKeyEvent>
#include <QMenu>

using namespace libkorInterface;

// Folds Backtab and Return into Tab and Enter first, so one code per key reaches HandleKeyDown.
// Listed keys are accepted even when HandleKeyDown does nothing with them, so they do not travel
// on to the parent widget.
void TTreeViewVirtualNestedList::keyPressEvent(QKeyEvent *event)
{
    // Hosts that do not route keys themselves still get the key map.
    // The Applications key is left out: the window system turns it into a
    // request for the context menu (contextMenuEvent), which opens the menu
    // once.
    static const QList<int> mapped = {Qt::Key_Tab, Qt::Key_Enter, Qt::Key_F2,   Qt::Key_Space, Qt::Key_Home,
                                      Qt::Key_End, Qt::Key_Up,    Qt::Key_Down, Qt::Key_Left,  Qt::Key_Right,
                                      Qt::Key_Delete};
    int key = event->key() == Qt::Key_Backtab ? int(Qt::Key_Tab) : event->key();
    if (key == Qt::Key_Return)
        key = Qt::Key_Enter;
    if (!mapped.contains(key)) {
        TVirtualNestedList::keyPressEvent(event);
        return;
    }
    // Qt reports Shift+Tab as Key_Backtab. Shift is added by hand because HandleKeyDown picks
    // TabBackward by the Shift bit alone.
    HandleKeyDown(this, key, event->modifiers() | (event->key() == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier));
    event->accept();
}

// Takes null quietly, so callers can pass the result of a row lookup untested.
void TTreeViewVirtualNestedList::goToRow(TVirtualNestedListRowInfo *rowInfo)
{
    if (!rowInfo)
        return;
    ScrollToRowInfo(rowInfo);
    SetCurrentRowInfo(rowInfo);
}

// Acts on the row at FMouseDownRowIndex. While a cell is being edited only Tab still works here;
// the other cases return without doing anything, because those keys then belong to the editor.
void TTreeViewVirtualNestedList::HandleKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift)
{
    const bool editing = FEditingRowInfo != nullptr;
    auto *current = RowAt(FMouseDownRowIndex);
    switch (key) {
    case Qt::Key_Tab:
        if (shift & Qt::ShiftModifier)
            TabBackward();
        else
            TabForward();
        return;
    case Qt::Key_Enter:
    case Qt::Key_Return:
    case Qt::Key_F2:
        if (ReadOnly() || editing || !current)
            return;
        // Enter and F2 open the first editable cell of a data row. On a row that is not a data row
        // only Enter acts, by adding a child to that row's node.
        if (current->IsDataRow()) {
            const TTreeViewRowPosition first = current->ObtainFirstEditPosition();
            if (first == tpKey || first == tpValue)
                BeginEdit(current, first);
        } else if (key != Qt::Key_F2) {
            InsertChildDataNode(current->DataNode, -1, false);
        }
        return;
    case Qt::Key_Space:
        if (!ReadOnly() && !editing && current && current->IsDataRow())
            ShowTypeMenu(current);
        return;
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!editing)
            TVirtualNestedList::HandleKeyDown(sender, key, shift);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        if (editing || !current || !current->DataNode)
            return;
        auto *node = current->Node();
        const bool right = key == Qt::Key_Right;
        // A node can also have a row that is not its data row. Left goes from there to the data
        // row of the same node, and Right does nothing.
        if (!current->IsDataRow()) {
            if (!right)
                goToRow(DataRowOf(node));
        } else if (node->IsContainer()) {
            // Each press does one step: Right on a collapsed container expands it, and a second
            // Right moves to the row below, so from row 4 to row 5. Left collapses first and goes
            // to the parent on the next press. Directly below FRootNode there is no further parent
            // to go to.
            if (right && !node->Expanded())
                ExpandDataNode(node, false);
            else if (right)
                goToRow(RowAt(current->RowIndex + 1));
            else if (node->Expanded())
                CollapseDataNode(node, false);
            else if (node->Parent() && node->Parent() != FRootNode)
                goToRow(DataRowOf(node->Parent()));
        } else if (!right && node->Parent() && node->Parent() != FRootNode) {
            goToRow(DataRowOf(node->Parent()));
        }
        return;
    }
    case Qt::Key_Delete:
        if (!ReadOnly() && !editing)
            DeleteSelectedDataNodes();
        return;
    // keyPressEvent never sends this key, so the case serves hosts that call HandleKeyDown
    // themselves.
    case Qt::Key_Menu:
        if (!editing)
            PopupMenuOfCurrentRow();
        return;
    default: return;
    }
}

// Needs a display row to place the menu on and opens nothing without one. A host whose
// OnContextPopup returns true has dealt with the request, and the built-in menu is then not built.
void TTreeViewVirtualNestedList::PopupMenuOfCurrentRow()
{
    auto *current = RowAt(FMouseDownRowIndex);
    auto *panel = current ? ObtainDisplayRow(current) : nullptr;
    if (!panel)
        return;
    const QPoint at = panel->mapTo(viewport(), QPoint(Scale(100), Scale(5)));
    if (OnContextPopup && OnContextPopup(viewport()->mapToGlobal(at)))
        return;
    QMenu *menu = BuildRightClickMenu(at);
    // exec returns only when the menu has closed, so the deletion can be requested straight after
    // it.
    menu->exec(viewport()->mapToGlobal(at));
    menu->deleteLater();
}

// Does nothing when no cell is open, so it can be called before any step that moves, adds or
// deletes rows.
void TTreeViewVirtualNestedList::EndEdit()
{
    if (FEditingRowInfo)
        CommitEdit(FEditingRowInfo, FEditingRowPosition);
}

// Opens one cell, and only if no other is open: callers run EndEdit first, or the call returns
// without effect. The row itself decides through CanEditKey and CanEditValue whether the cell may
// be edited.
void TTreeViewVirtualNestedList::BeginEdit(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition)
{
    if (FEditingRowInfo || !rowInfo || (editPosition != tpKey && editPosition != tpValue))
        return;
    auto *row = static_cast<TTreeViewVirtualNestedListRowInfo *>(rowInfo);
    if ((editPosition == tpKey && !row->CanEditKey()) || (editPosition == tpValue && !row->CanEditValue()))
        return;
    FEditingRowInfo = rowInfo;
    FEditingRowPosition = editPosition;
    // The value's bytes and type are copied before the first keystroke, because editorChange
    // overwrites the node while the user types. The copy is what Escape puts back.
    const char *raw = nullptr;
    qint64 size = 0;
    row->Node()->ObtainRawValue(raw, size);
    FEditRawSnapshot = raw ? QByteArray(raw, qsizetype(size)) : QByteArray();
    FEditTypeSnapshot = row->Node()->ValueType();
    row->SetEditPosition(editPosition);
    UpdateRowInfoPositions(row);
    // When the scroll returns false the display rows are refreshed here, since showEditor needs a
    // display row for the edited cell.
    if (!ScrollToRowInfo(row))
        UpdateDisplayRows();
    // The marker is restored after the selection call, so a value just added by Tab still counts
    // as untouched once its cell is open.
    const auto keep = FTabCreatedDataNode;
    SetCurrentRowInfo(row);
    FTabCreatedDataNode = keep;
    showEditor();
}

void TTreeViewVirtualNestedList::showEditor()
{
    if (!FEditingRowInfo || !ObtainDisplayRow(FEditingRowInfo))
        return;
    auto *row = static_cast<TTreeViewVirtualNestedListRowInfo *>(FEditingRowInfo);
    placeEditor();
    const QString text = FEditingRowPosition == tpKey ? row->Node()->Key() : row->Node()->Value();
    QFont font = this->font();
    // The last argument uses the same test by which placeEditor makes the editor wider.
    FEditor->PrepareShow(text, font, FEditingRowPosition == tpValue && row->SupportExternalEdit());
    if (DarkTheme()) {
        QPalette p = FEditor->Memo()->palette();
        p.setColor(QPalette::Text, ColorToQColor(FontColor()));
        p.setColor(QPalette::Base, ColorToQColor(0x523B17));
        FEditor->Memo()->setPalette(p);
    }
    // Attached only after PrepareShow has received the text, so that loading it cannot reach
    // editorChange as if it had been typed.
    FEditor->OnEditorChange = [this](QObject *) { editorChange(); };
    FEditor->OnEditorKeyDown = [this](QObject *, int &key, Qt::KeyboardModifiers shift) { editorKeyDown(key, shift); };
    FEditor->raise();
    FEditor->show();
    FEditor->Memo()->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, typing replaces it, and Up or Down leave the cell at once
    // because editorKeyDown checks for this state.
    FEditor->Memo()->selectAll();
}

// The callbacks go before the editor is hidden, so nothing raised while closing is written into
// the node.
void TTreeViewVirtualNestedList::hideEditor()
{
    FEditor->OnEditorChange = nullptr;
    FEditor->OnEditorKeyDown = nullptr;
    FEditor->hide();
}

// The cell rectangle is relative to its row panel, so the panel's position is added: a panel at y
// 60 and a cell top of 2 put the editor at y 62. Value cells with external editing get extra
// width.
void TTreeViewVirtualNestedList::placeEditor()
{
    TVirtualNestedListRow *panel = ObtainDisplayRow(FEditingRowInfo);
    if (!FEditingRowInfo || !panel)
        return;
    auto *row = static_cast<TTreeViewVirtualNestedListRowInfo *>(FEditingRowInfo);
    const QRect cell = FEditingRowPosition == tpKey ? row->KeyDisplayRect() : row->ValueDisplayRect();
    int width = cell.width();
    if (FEditingRowPosition == tpValue && row->SupportExternalEdit())
        width += Scale(25);
    FEditor->setGeometry(panel->x() + cell.left(), panel->y() + cell.top(), width, cell.height());
}

// Runs on each text change. After the write the cell is marked for measuring, then the row
// positions, the display rows and the editor are updated in that order, as placeEditor reads the
// new rectangles.
void TTreeViewVirtualNestedList::editorChange()
{
    if (!FEditingRowInfo || !ObtainDisplayRow(FEditingRowInfo))
        return;
    auto *row = static_cast<TTreeViewVirtualNestedListRowInfo *>(FEditingRowInfo);
    const QString text = FEditor->Memo()->toPlainText();
    if (FEditingRowPosition == tpKey) {
        row->Node()->SetKey(text);
        row->NeedCalcKeyRect = true;
    } else if (!FEditor->Modified && row->Node()->NodeHandle) {
        // Escape: the stored value and type as they were.
        auto *node = row->Node();
        // Typing may have changed the type, so the old type is set before the bytes that were
        // taken under it.
        if (node->ValueType() != FEditTypeSnapshot)
            node->SetValueType(FEditTypeSnapshot);
        node->SetRawValue(FEditRawSnapshot.constData(), FEditRawSnapshot.size());
        row->NeedCalcValueRect = true;
    } else {
        row->Node()->SetValue(text);
        row->NeedCalcValueRect = true;
    }
    UpdateRowInfoPositions(row);
    UpdateDisplayRowPositions(row);
    placeEditor();
    // Once something was typed, the value Tab added is there to stay, and TabForward and
    // TabBackward no longer delete it.
    if (FTabCreatedDataNode == row->DataNode)
        FTabCreatedDataNode = nullptr;
    if (FEditingRowPosition == tpValue)
        DoTreeViewValueEditing();
}

// Sets key to 0 for each key it has dealt with. A key that keeps its code, such as Enter with
// Shift or Ctrl, is left to the memo.
void TTreeViewVirtualNestedList::editorKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (!FEditingRowInfo)
        return;
    TTreeViewMemo *memo = FEditor->Memo();
    const bool whole = memo->WholeTextSelected();
    switch (key) {
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!(shift & (Qt::ShiftModifier | Qt::ControlModifier))) {
            CommitEdit(FEditingRowInfo, FEditingRowPosition);
            key = 0;
        }
        break;
    case Qt::Key_Escape:
        // Closes the same way as Enter. The rollback sits in editorChange, in the branch for an
        // editor that is not Modified; in that state CommitEdit neither marks the cell nor raises
        // the change event.
        CommitEdit(FEditingRowInfo, FEditingRowPosition);
        key = 0;
        break;
    case Qt::Key_Tab:
        if (shift & Qt::ShiftModifier)
            TabBackward();
        else
            TabForward();
        key = 0;
        break;
    case Qt::Key_Up:
        // In a text of several lines Up must first move the caret, so the cell is left only from
        // the first line or with everything selected. Shift+Up stays with the memo for extending
        // the selection.
        if (!(shift & Qt::ShiftModifier) && (whole || memo->CaretOnFirstLine())) {
            EditPreviousRow(FEditingRowInfo, FEditingRowPosition);
            key = 0;
        }
        break;
    case Qt::Key_Down:
        if (!(shift & Qt::ShiftModifier) && (whole || memo->CaretOnLastLine())) {
            EditNextRow(FEditingRowInfo, FEditingRowPosition);
            key = 0;
        }
        break;
    case Qt::Key_A:
        // AltGr can arrive as Ctrl+Alt, so Alt is ruled out to keep AltGr+A available for typing.
        if ((shift & Qt::ControlModifier) && !(shift & Qt::AltModifier)) {
            memo->selectAll();
            key = 0;
        }
        break;
    default: break;
    }
}

void TTreeViewVirtualNestedList::EditPreviousRow(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition)
{
    editNearestRow(rowInfo, editPosition, -1);
}

void TTreeViewVirtualNestedList::EditNextRow(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition)
{
    editNearestRow(rowInfo, editPosition, 1);
}

// Looks in one direction for the next row whose cell at the same position can be edited. From row
// 5 going up, if row 4 refuses and row 3 agrees, row 3 opens. If no row agrees, the current edit
// stays open.
void TTreeViewVirtualNestedList::editNearestRow(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition,
                                                int direction)
{
    if (!rowInfo || (editPosition != tpKey && editPosition != tpValue))
        return;
    for (int i = rowInfo->RowIndex + direction; i >= 0 && i < FRowInfos.size(); i += direction) {
        auto *row = RowAt(i);
        if (editPosition == tpKey ? row->CanEditKey() : row->CanEditValue()) {
            EndEdit();
            // Leaving by arrow key keeps a value that Tab added, even an empty one.
            FTabCreatedDataNode = nullptr;
            BeginEdit(row, editPosition);
            return;
        }
    }
}

// The text is already in the node by now. What remains is to close the editor, mark the cell,
// remember it as the last edited one and report the change.
void TTreeViewVirtualNestedList::CommitEdit(TVirtualNestedListRowInfo *rowInfo, TTreeViewRowPosition editPosition)
{
    if (!FEditingRowInfo || (editPosition != tpKey && editPosition != tpValue))
        return;
    // Focus returns to the list before the editor hides, because Qt would otherwise pass the focus
    // of a hidden widget on to another one.
    if (Active())
        FocusNestedList();
    hideEditor();
    auto *row = static_cast<TTreeViewVirtualNestedListRowInfo *>(FEditingRowInfo);
    row->SetEditPosition(tpNone);
    const bool modified = FEditor->Modified;
    if (modified && row->Node()) {
        auto *node = row->Node();
        (editPosition == tpKey ? node->KeyModified : node->ValueModified) = true;
        clearCurrentMatchIfGone(node, editPosition, false);
        // The user's own text now replaces what replace-all put there, so a later cancel in
        // ReplaceDone must not overwrite it.
        ClearReplacedPosition(node, editPosition);
    }
    FEditingRowInfo = nullptr;
    FEditingRowPosition = tpNone;
    UpdateRowInfoPositions(row);
    UpdateDisplayRowPositions(row);
    // Lets Tab continue from this cell when no editor is open.
    FLastEditRowInfo = rowInfo;
    FLastEditRowPosition = editPosition;
    FEditor->Modified = false;
    // Comes last, when the editing fields are already reset, so a handler finds no cell open.
    if (modified)
        DoTreeViewChange();
}

// Starts at the open or last edited cell, else at the first row, and walks down until a cell can
// be opened or a value has to be added. When the rows run out it simply stops.
void TTreeViewVirtualNestedList::TabForward()
{
    if (ReadOnly() || !FRootNode)
        return;
    if (FRootNode->ChildNodesCount() == 0) {
        InsertChildDataNode(FRootNode, -1, true);
        return;
    }
    TVirtualNestedListRowInfo *row = FEditingRowInfo ? FEditingRowInfo : FLastEditRowInfo;
    TTreeViewRowPosition position = FEditingRowInfo ? FEditingRowPosition : FLastEditRowPosition;
    if (!row) {
        row = FRowInfos.value(0);
        position = tpStart;
    }
    while (row) {
        auto *info = static_cast<TTreeViewVirtualNestedListRowInfo *>(row);
        // tpEnd means this row has no further editable cell after position.
        const TTreeViewRowPosition next = info->ObtainNextEditPosition(position, false);
        if (next != tpEnd) {
            EndEdit();
            // Going from the key to the value of a new node must not lose the marker, as nothing
            // has been typed yet.
            const auto keep = FTabCreatedDataNode;
            BeginEdit(info, next);
            FTabCreatedDataNode = keep;
            return;
        }
        auto *node = info->Node();
        if (node && node == FTabCreatedDataNode && info->IsDataRow()) {
            // A value Tab added and nobody typed into: take it away again.
            EndEdit();
            FTabCreatedDataNode = nullptr;
            // The row below and the parents are looked up before the deletion, because the node
            // and its row must not be used after it.
            TVirtualNestedListRowInfo *after = FRowInfos.value(info->RowIndex + 1);
            auto *parent = node->Parent();
            const bool parentIsLast = parent && parent->Parent() && !parent->NextSiblingNode();
            auto *grandParent = parent ? parent->Parent() : nullptr;
            DeleteRowInfoDataNode(info);
            // Tab on an untouched value climbs out of its container. With [[1, _]], where _ is the
            // empty value, the inner array is the last child, so _ is removed and a new value is
            // added to the outer array, giving [[1], _].
            if (parentIsLast && grandParent) {
                InsertChildDataNode(grandParent, -1, true);
                return;
            }
            // Stops at a row of FRootNode. Walking on could reach the root branch below, which
            // would add a value right after one was taken away.
            if (!after || !after->DataNode || after->DataNode == FRootNode || after->MarkDeleted)
                return;
            row = after;
            position = tpStart;
            continue;
        }
        if (info->IsDataRow() && node) {
            TTreeViewVirtualNestedListDataNode *target = nullptr;
            auto *parent = node->Parent();
            // An expanded container without children receives its first child. An expanded one
            // with children is walked into instead, even when it is the last sibling.
            if (node->IsContainer() && node->Expanded() && node->ChildNodesCount() == 0) {
                target = node;
            } else if (parent && !node->NextSiblingNode() && !(node->IsContainer() && node->Expanded())) {
                // A last child extends its parent only if it is filled in. In an array this means
                // a value, so Tab after the 2 in [1, 2] adds a third element; elsewhere a key or a
                // value is enough.
                if (parent->ValueType() == DatasetValueTypeArray && !node->Value().isEmpty())
                    target = parent;
                else if (parent->ValueType() != DatasetValueTypeArray &&
                         (!node->Key().isEmpty() || !node->Value().isEmpty()))
                    target = parent;
            }
            if (target) {
                EndEdit();
                InsertChildDataNode(target, -1, true);
                return;
            }
        }
        // Reaching the root's own row that is not a data row means the walk has passed the whole
        // document, so the new value goes into the root.
        if (!info->IsDataRow() && info->DataNode == FRootNode) {
            EndEdit();
            InsertChildDataNode(FRootNode, -1, true);
            return;
        }
        row = FRowInfos.value(row->RowIndex + 1);
        position = tpStart;
    }
}

// Mirrors TabForward but never adds a value. With neither an open nor a remembered cell it does
// nothing, and at the top of the document an open editor stays as it is.
void TTreeViewVirtualNestedList::TabBackward()
{
    if (ReadOnly())
        return;
    TVirtualNestedListRowInfo *row = FEditingRowInfo ? FEditingRowInfo : FLastEditRowInfo;
    TTreeViewRowPosition position = FEditingRowInfo ? FEditingRowPosition : FLastEditRowPosition;
    while (row) {
        auto *info = static_cast<TTreeViewVirtualNestedListRowInfo *>(row);
        const TTreeViewRowPosition prev = info->ObtainNextEditPosition(position, true);
        if (prev != tpStart) {
            EndEdit();
            BeginEdit(info, prev);
            return;
        }
        // Fetched before the row may be deleted. For row 0 the index is -1, value returns null and
        // the loop ends.
        TVirtualNestedListRowInfo *above = FRowInfos.value(row->RowIndex - 1);
        if (info->DataNode && info->DataNode == FTabCreatedDataNode) {
            EndEdit();
            FTabCreatedDataNode = nullptr;
            DeleteRowInfoDataNode(info);
            // The deletion can mark the row above as deleted too, and the walk then ends instead
            // of using it.
            if (above && above->MarkDeleted)
                above = nullptr;
        }
        row = above;
        position = tpEnd;
    }
}

// The scroll follows the event, so it works with whatever layout the handler leaves behind.
void TTreeViewVirtualNestedList::ShowAssistantEditor(TVirtualNestedListRowInfo *rowInfo)
{
    if (TreeViewOnShowAssistantEditor)
        TreeViewOnShowAssistantEditor(this);
    ScrollToRowInfo(rowInfo);
}
