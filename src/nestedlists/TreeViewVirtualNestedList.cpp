// The document tree's structure: loading a row's tree, saving through the
// owner, expansion, the row sequence and the selection queries.
#include "TreeViewVirtualNestedList.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ScaledFont.h"
#include "ThemeColors.h"
#include "TreeViewEditor.h"
#include "TreeViewVirtualNestedListRow.h"
#include "ZelmoraOptions.h"
#include "ImageLoadFunctions.h"
#include "MessageDialog.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QScrollBar>

using namespace libkorInterface;

namespace {
// Holds the wait cursor for as long as the object lives, so every return path gives the cursor
// back. Qt keeps override cursors on a stack, so nested instances unwind in the right order.
struct HourGlass {
    HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourGlass() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TTreeViewVirtualNestedList::TTreeViewVirtualNestedList(QWidget *parent)
    : TVirtualNestedList(parent), FEditColor(ZelmoraOptions.GridEditColor)
{
    // The editor is a child of the viewport, as the row widgets are, so it shares their
    // coordinates and Qt deletes it along with the viewport.
    FEditor = new TTreeViewEditor(viewport());
    FEditor->hide();
    QFont font = UIFont();
    if (!ZelmoraOptions.GridFontName.isEmpty())
        font.setFamily(ZelmoraOptions.GridFontName);
    // A size of zero or less keeps the point size of the UI font, just as an empty family name
    // keeps its family.
    if (ZelmoraOptions.GridFontSize > 0)
        font.setPointSize(ZelmoraOptions.GridFontSize);
    setFont(font);
    FTypeMenu = new QMenu(this);
    fillTypeMenu(FTypeMenu, false, true, DatasetValueTypeDefault, [this](int tag) { TypeMenuItemClick(tag); });
    // The default confirmation returns true for Yes alone; any other way of closing the dialog
    // counts as a refusal.
    OnConfirm = [](const QString &caption, const QString &message) {
        return ShowDialogWithButtons(caption, message, Localization::rsYes, Localization::rsNo, false, true,
                                     IDI_ASTERISK) == zplatform::mrYes;
    };
}

TTreeViewVirtualNestedList::~TTreeViewVirtualNestedList()
{
    // The members that point at rows and nodes are emptied before the rows themselves are cleared,
    // so none of them outlives its target.
    resetTreeState();
    ClearRowInfos();
}

TVirtualNestedListRow *TTreeViewVirtualNestedList::CreateRow() { return new TTreeViewVirtualNestedListRow(viewport()); }

// The cast holds because appendRows and RebuildRowInfos create the rows with factories that make
// TTreeViewVirtualNestedListRowInfo objects. Callers must be ready for null, as a node need not
// have a data row.
TTreeViewVirtualNestedListRowInfo *TTreeViewVirtualNestedList::DataRowOf(TVirtualNestedListDataNode *node) const
{
    return static_cast<TTreeViewVirtualNestedListRowInfo *>(ObtainRowInfo(node, TTreeViewVirtualNestedListRowInfo::DataRow));
}

// ---- Loading --------------------------------------------------------------------------

void TTreeViewVirtualNestedList::LoadListData()
{
    // The edit has to end while the old tree is still in place, since the edited row belongs to
    // it.
    EndEdit();
    FEditor->Modified = false;
    FTabCreatedDataNode = nullptr;
    // The selection is carried over by index, because the row objects do not survive the reload.
    // It is copied here since resetTreeState empties the member list.
    const QList<int> keptSelection = FSelectedRowIndexes;
    const int keptMouseDown = FMouseDownRowIndex;
    // The old root stays alive beyond the switch to the new one because copyDocumentTemplate may
    // still need to read it.
    TVirtualNestedListDataNode *oldRoot = FRootNode;
    FRootNode = nullptr;
    ClearRowInfos();

    auto *root = new TTreeViewVirtualNestedListDataNode;
    root->NodeHandle = DatasetTree;
    root->IsNewNode = false;
    root->LoadDataFromNodeHandle();
    root->SetExpanded(true);
    FRootNode = root;
    if (DatasetTree)
        loadChildDataNodes(root, DatasetTree);
    bool changed = false;
    // A row being inserted that has no fields yet takes its structure from the tree shown before
    // it. The list then counts as changed, but only if at least one node was really copied.
    if (root->ChildNodesCount() == 0 && DatasetRowStatus == drsInsert && oldRoot) {
        copyDocumentTemplate(static_cast<TTreeViewVirtualNestedListDataNode *>(oldRoot), root);
        changed = root->ChildNodesCount() > 0;
    }
    delete oldRoot;
    // This must come before ReloadRows: the edit, find and replace members still refer to the
    // deleted tree, and the dictionary is keyed by its nodes.
    resetTreeState();
    // The flag is set directly instead of through DoTreeViewChange, so loading does not fire
    // TreeViewOnChange.
    FNestedListChanged = changed;
    ReloadRows();

    QList<TVirtualNestedListRowInfo *> selection;
    const int count = FRowInfos.size();
    // Indexes past the new end are dropped: with 6 rows, a kept selection of 2, 5 and 9 becomes 2
    // and 5.
    for (int index : keptSelection)
        if (index < count)
            selection.append(FRowInfos[index]);
    if (selection.isEmpty() && count > 0) {
        // With no earlier selection the first row is taken. If there was one but all of it lay
        // past the end, the last row is taken: a kept 9 with 6 rows selects row 5.
        auto *row = keptSelection.isEmpty() ? FRowInfos.first() : FRowInfos.last();
        selection.append(row);
        FMouseDownRowIndex = FAnchorRowIndex = row->RowIndex;
    } else if (!selection.isEmpty() && keptMouseDown != -1) {
        // The pressed row is clamped to the last row instead of being dropped, and it joins the
        // selection if it is not in it yet, so the anchor is a selected row.
        auto *row = keptMouseDown < count ? FRowInfos[keptMouseDown] : FRowInfos.last();
        FMouseDownRowIndex = FAnchorRowIndex = row->RowIndex;
        if (!selection.contains(row))
            selection.append(row);
    }
    SelectRowInfos(selection);
    if (FMouseDownRowIndex != -1) {
        // QList::value gives null for an index out of range, so a stale index cannot read past the
        // rows.
        FLastEditRowInfo = FFindStartRowInfo = FRowInfos.value(FMouseDownRowIndex);
        FLastEditRowPosition = FFindStartRowPosition = tpStart;
    }
}

// Mirrors the core library's tree depth first, one display node for each core node. A null handle
// ends the branch.
void TTreeViewVirtualNestedList::loadChildDataNodes(TTreeViewVirtualNestedListDataNode *node, void *parentHandle)
{
    if (!parentHandle)
        return;
    const int count = CoreFacade->obtainChildNodesCountFromDatasetNode(parentHandle);
    for (int i = 0; i < count; ++i) {
        auto *child = new TTreeViewVirtualNestedListDataNode;
        // The child is linked to its parent and loaded before NodePath() is called below, since
        // the path is made of the keys on the way down to the node.
        node->AddChildNode(child);
        child->NodeHandle = CoreFacade->obtainChildNodeFromDatasetNode(parentHandle, i);
        child->IsNewNode = false;
        child->LoadDataFromNodeHandle();
        // Expansion is remembered by path, not by node, so it carries over to the new node objects
        // and to another document with the same field names.
        child->SetExpanded(FExpandedNodePaths.contains(child->NodePath()));
        loadChildDataNodes(child, child->NodeHandle);
    }
}

// Copies keys, value types and nesting but no values, creating a core node for each copied one.
// Given _id, name "Ann" and address with city "Rome", the target gets name, address and
// address.city without "Ann" or "Rome".
void TTreeViewVirtualNestedList::copyDocumentTemplate(TTreeViewVirtualNestedListDataNode *source,
                                                      TTreeViewVirtualNestedListDataNode *target)
{
    if (!source || !target || !target->NodeHandle)
        return;
    for (int i = 0; i < source->ChildNodesCount(); ++i) {
        auto *from = source->Child(i);
        // Only the identifier at the top level is skipped, where the target has no parent; an _id
        // inside an embedded document is copied like any other field.
        if (!target->ParentNode() && from->Key() == QLatin1String("_id"))
            continue;
        auto *node = new TTreeViewVirtualNestedListDataNode;
        // The core node comes first because the copies of the children are added under its handle.
        // If the handle is null, the recursive call returns at once.
        node->NodeHandle = CoreFacade->addChildNodeToDatasetNode(target->NodeHandle);
        target->AddChildNode(node);
        node->SetKey(from->Key());
        node->SetValueType(from->ValueType());
        node->KeyModified = node->ValueModified = true;
        node->SetExpanded(FExpandedNodePaths.contains(node->NodePath()));
        copyDocumentTemplate(from, node);
        // The node is read back only after its key, its type and its children are in place in the
        // core tree.
        node->LoadDataFromNodeHandle();
    }
}

// Drops everything that refers to rows or nodes of the current tree. FExpandedNodePaths is left
// alone on purpose: it holds text paths, which stay valid across loads.
void TTreeViewVirtualNestedList::resetTreeState()
{
    FPopupRowInfo = FTriggerTypeMenuRowInfo = nullptr;
    FEditingRowInfo = nullptr;
    FEditingRowPosition = tpNone;
    FLastEditRowInfo = nullptr;
    FLastEditRowPosition = tpNone;
    FTabCreatedDataNode = nullptr;
    FFindStartRowInfo = nullptr;
    FFindStartRowPosition = tpNone;
    FCurrentFoundRowInfo = nullptr;
    FCurrentFoundRowPosition = tpNone;
    FReplacedDataInfoDict.clear();
    FSelectedRowIndexes.clear();
    FAnchorRowIndex = FMouseDownRowIndex = -1;
}

// ---- Saving ----------------------------------------------------------------------------

bool TTreeViewVirtualNestedList::SaveListData()
{
    // Ending the edit comes before the test of FNestedListChanged, so a change made by ending it
    // is still saved.
    EndEdit();
    FTabCreatedDataNode = nullptr;
    if (!FNestedListChanged)
        return true;
    // Without a save handler nothing is written anywhere: the changes stay
    // pending instead of being reported as saved.
    void *errorNode = nullptr;
    const bool saved = TreeViewOnSave ? TreeViewOnSave(this, DatasetRowIndex, errorNode) : false;
    if (saved) {
        FNestedListChanged = false;
    } else {
        // After a failed save the changed flag stays set and the listener is told again, so the
        // pending changes can be saved later. With no error node, only the notice remains.
        revealErrorNode(errorNode);
        DoTreeViewChange();
    }
    return saved;
}

// Brings the refused node into view and opens its value for editing. It does nothing when the
// handle is null or is not found in the tree.
void TTreeViewVirtualNestedList::revealErrorNode(void *errorNodeHandle)
{
    if (!errorNodeHandle)
        return;
    TTreeViewVirtualNestedListDataNode *node = FindDataNodeByHandle(errorNodeHandle);
    if (!node)
        return;
    // The core library may have put back what it refused (a field's name):
    // the node shows what is stored.
    node->LoadDataFromNodeHandle();
    auto *row = DataRowOf(node);
    // A missing or undisplayed row means a collapsed ancestor hides the node. The ancestors are
    // opened and the rows rebuilt, after which the row has to be looked up again.
    if (!row || !row->Displaying) {
        expandAncestors(node);
        RebuildRowInfos();
        row = DataRowOf(node);
        if (row && !ScrollToRowInfo(row))
            UpdateDisplayRows();
    } else {
        UpdateDisplayRows();
    }
    if (row)
        BeginEdit(row, tpValue);
}

// Searches the whole tree one node after another, collapsed branches included, so the cost grows
// with the document. Returns null when nothing matches.
TTreeViewVirtualNestedListDataNode *TTreeViewVirtualNestedList::FindDataNodeByHandle(void *nodeHandle) const
{
    if (!FRootNode || !nodeHandle)
        return nullptr;
    QList<TVirtualNestedListDataNode *> nodes;
    FRootNode->ObtainAllChildNodes(nodes);
    for (auto *n : nodes)
        if (static_cast<TTreeViewVirtualNestedListDataNode *>(n)->NodeHandle == nodeHandle)
            return static_cast<TTreeViewVirtualNestedListDataNode *>(n);
    return nullptr;
}

// ---- Expansion ---------------------------------------------------------------------------

void TTreeViewVirtualNestedList::rememberExpanded(TVirtualNestedListDataNode *node)
{
    const QString path = static_cast<TTreeViewVirtualNestedListDataNode *>(node)->NodePath();
    // The list is used as a set: a path is stored once, however often its node is opened.
    if (!FExpandedNodePaths.contains(path))
        FExpandedNodePaths.append(path);
}

void TTreeViewVirtualNestedList::forgetExpanded(TVirtualNestedListDataNode *node)
{
    FExpandedNodePaths.removeAll(static_cast<TTreeViewVirtualNestedListDataNode *>(node)->NodePath());
}

// Opens the parents of the node, not the node itself, and stops below the root. For a.b.c it opens
// b and then a. The caller still has to rebuild the rows.
void TTreeViewVirtualNestedList::expandAncestors(TVirtualNestedListDataNode *node)
{
    for (auto *p = node->ParentNode(); p && p->ParentNode(); p = p->ParentNode()) {
        p->SetExpanded(true);
        rememberExpanded(p);
    }
}

// A null node stands for the root. Expanding a closed node also scrolls so that its branch comes
// into view; expanding the root by null, or a node already open, keeps the scroll position.
void TTreeViewVirtualNestedList::ExpandDataNode(TVirtualNestedListDataNode *dataNode, bool expandAll)
{
    EndEdit();
    FTabCreatedDataNode = nullptr;
    HourGlass hourGlass;
    TVirtualNestedListDataNode *node = dataNode ? dataNode : FRootNode;
    if (!node)
        return;
    // This must be read before SetExpanded(true), which would make the test false for every node.
    const bool keepInView = dataNode && !dataNode->Expanded();
    node->SetExpanded(true);
    // The root is left out of the remembered paths because LoadListData expands it in any case.
    if (node != FRootNode)
        rememberExpanded(node);
    if (expandAll)
        setContainersExpanded(node, true);
    RebuildRowInfos();
    int position = verticalScrollBar()->value();
    auto *row = DataRowOf(node);
    if (keepInView && row) {
        auto *closing = ObtainRowInfo(node, TTreeViewVirtualNestedListRowInfo::ClosingRow);
        const int bottom = closing && closing->Displaying ? closing->Bottom() : row->Bottom();
        // The height runs from the node's own row to its closing row. With a viewport of 400 at
        // position 100, a branch from 450 to 600 moves the position to 200, which puts its end at
        // the bottom edge. A branch 500 high cannot fit, so its first row goes to the top. One
        // that already ends above the bottom edge causes no scrolling.
        const int height = bottom - row->Top();
        const int client = viewport()->height();
        if (client < height)
            position = row->Top();
        else if (row->Top() + height > position + client)
            position = row->Top() + height - client;
    }
    UpdateDisplayRows(true, position);
}

// Without collapseAll only the node's own path is forgotten. Paths of nodes below it stay
// remembered, so they open again when the tree is next loaded.
void TTreeViewVirtualNestedList::CollapseDataNode(TVirtualNestedListDataNode *dataNode, bool collapseAll)
{
    EndEdit();
    FTabCreatedDataNode = nullptr;
    TVirtualNestedListDataNode *node = dataNode ? dataNode : FRootNode;
    if (!node)
        return;
    // The root itself always shows its children; collapsing it collapses
    // what lies below.
    if (node != FRootNode)
        node->SetExpanded(false);
    if (node == FRootNode)
        FExpandedNodePaths.clear();
    else
        forgetExpanded(node);
    if (collapseAll)
        setContainersExpanded(node, false);
    RebuildRowInfos();
    UpdateDisplayRows();
}

// Changes the containers below the node and keeps the remembered paths in step; the node itself is
// the caller's job. Plain values are skipped, so their paths never enter the list here.
void TTreeViewVirtualNestedList::setContainersExpanded(TVirtualNestedListDataNode *node, bool expanded)
{
    QList<TVirtualNestedListDataNode *> nodes;
    node->ObtainAllChildNodes(nodes);
    for (auto *n : nodes)
        if (static_cast<TTreeViewVirtualNestedListDataNode *>(n)->IsContainer()) {
            n->SetExpanded(expanded);
            if (expanded)
                rememberExpanded(n);
            else
                forgetExpanded(n);
        }
}

void TTreeViewVirtualNestedList::ToggleRowExpanded(TVirtualNestedListRowInfo *rowInfo)
{
    if (!rowInfo || !rowInfo->DataNode)
        return;
    if (rowInfo->DataNode->Expanded())
        CollapseDataNode(rowInfo->DataNode, false);
    else
        ExpandDataNode(rowInfo->DataNode, false);
}

// ---- Rows ---------------------------------------------------------------------------------

void TTreeViewVirtualNestedList::appendRows(TTreeViewVirtualNestedListDataNode *node)
{
    // Emits each child's row, then its descendants, then its closing row. For a: 1 and b holding
    // c: 2, the order is a, b, c, closing row of b; with b collapsed it is just a and b.
    for (int i = 0; i < node->ChildNodesCount(); ++i) {
        auto *child = node->Child(i);
        FRowInfos.append(TakeRowInfo(child, TTreeViewVirtualNestedListRowInfo::DataRow,
                                     [] { return new TTreeViewVirtualNestedListRowInfo; }));
        // Both tests are needed: a plain value can carry the expanded flag if its path was
        // remembered from a document where that field was a container. An open container without
        // children still gets its closing row.
        if (child->Expanded() && child->IsContainer()) {
            appendRows(child);
            FRowInfos.append(TakeRowInfo(child, TTreeViewVirtualNestedListRowInfo::ClosingRow,
                                         [] { return new TTreeViewVirtualNestedListRowInfo; }));
        }
    }
}

void TTreeViewVirtualNestedList::RebuildRowInfos()
{
    if (!FRootNode)
        return;
    // The rows may only be refilled between BeginRebuild and EndRebuild, with the selection handed
    // from one to the other.
    const STVirtualNestedListSelection selection = BeginRebuild();
    appendRows(Root());
    // The root has no data row of its own. Its closing row ends the list, and only when the tree
    // can be edited.
    if (!ReadOnly())
        FRowInfos.append(TakeRowInfo(FRootNode, TTreeViewVirtualNestedListRowInfo::ClosingRow,
                                     [] { return new TTreeViewVirtualNestedListRowInfo; }));
    EndRebuild(selection);
}

void TTreeViewVirtualNestedList::ReloadRows()
{
    if (FNeedCalcTextLimitation) {
        // The row text limits are measured once per font and kept until UpdateAndCalDisplayRows
        // raises the flag again. The minimum is the height of one line.
        const QFontMetrics metrics(font());
        const int flags = Qt::AlignLeft | Qt::AlignTop;
        FMinRowTextHeight = metrics.boundingRect(QRect(0, 0, 10000, 10000), flags, QStringLiteral("Wp")).height();
        QString ten = QStringLiteral("Wp");
        // Nine lines added to the first make ten, which sets the greatest text height of a row.
        for (int i = 0; i < 9; ++i)
            ten += QStringLiteral("\r\nWp");
        FMaxRowTextHeight = metrics.boundingRect(QRect(0, 0, 10000, 10000), flags, ten).height();
        FNeedCalcTextLimitation = false;
    }
    TVirtualNestedList::ReloadRows();
}

// To be called when the font or anything else that affects text size changes: both the shared
// limits and each row's key and value rectangles are marked stale before the reload measures them
// anew.
void TTreeViewVirtualNestedList::UpdateAndCalDisplayRows()
{
    FNeedCalcTextLimitation = true;
    for (auto *info : std::as_const(FRowInfos)) {
        auto *ri = static_cast<TTreeViewVirtualNestedListRowInfo *>(info);
        ri->NeedCalcKeyRect = ri->NeedCalcValueRect = true;
    }
    ReloadRows();
}

// Rows may have moved or been created since the editor was placed, so it is put back over its cell
// and raised above its sibling widgets.
void TTreeViewVirtualNestedList::DisplayRowsUpdated()
{
    if (FEditor->isVisible()) {
        placeEditor();
        FEditor->raise();
    }
}

void TTreeViewVirtualNestedList::ApplyTheme()
{
    // The base goes first so that the dark colours below override what it sets; the other themes
    // leave at the return.
    TVirtualNestedList::ApplyTheme();
    if (ZelmoraOptions.ZelmoraTheme != themeDark)
        return;
    FEditColor = ZelmoraOptions.GridEditColorDark;
    FFindHighlightColor = 0x34B9E2;
    FBooleanValueColor = 0xF0C479;
    FStringValueColor = 0x886AFF;
    FNumberValueColor = 0x6AFFAA;
}

// ---- Selection --------------------------------------------------------------------------

bool TTreeViewVirtualNestedList::CanUpdateSelectedNodes() const
{
    // This test must come first: it rejects null rows, so RowAt(index) can be used below without
    // another check. A single selected container passes.
    if (!CanDeleteSelectedNodes())
        return false;
    // Several values at once never include a container.
    if (FSelectedRowIndexes.size() >= 2)
        for (int index : FSelectedRowIndexes)
            if (RowAt(index)->Node()->IsContainer())
                return false;
    return true;
}

// The answer is all or nothing: one row that cannot be deleted rejects the whole selection. An
// empty selection gives true.
bool TTreeViewVirtualNestedList::CanDeleteSelectedNodes() const
{
    // Only data rows, and never the document's existing identifier.
    for (int index : FSelectedRowIndexes) {
        auto *row = RowAt(index);
        if (!row || !row->CanDeleteRow())
            return false;
    }
    return true;
}

// DatasetValueTypeDefault has two meanings in the result: no data row is selected, or the types
// differ. Two strings give the string type, a string and a number give the default. Closing rows
// are passed over.
TCMDatasetValueType TTreeViewVirtualNestedList::SelectedNodesValueType() const
{
    TCMDatasetValueType type = DatasetValueTypeDefault;
    for (int index : FSelectedRowIndexes) {
        auto *row = RowAt(index);
        if (!row || !row->IsDataRow() || !row->Node())
            continue;
        if (type == DatasetValueTypeDefault)
            type = row->Node()->ValueType();
        else if (row->Node()->ValueType() != type)
            return DatasetValueTypeDefault;
    }
    return type;
}

QString TTreeViewVirtualNestedList::HighlightedText() const
{
    return FEditor->isVisible() ? FEditor->HighlightedText() : QString();
}

bool TTreeViewVirtualNestedList::IsEditorModified() const { return FEditor && FEditor->Modified; }

void TTreeViewVirtualNestedList::DoTreeViewChange()
{
    // The flag is set before the listener runs, so a listener that asks for the state already sees
    // the change.
    FNestedListChanged = true;
    if (TreeViewOnChange)
        TreeViewOnChange(this);
}

void TTreeViewVirtualNestedList::DoTreeViewValueEditing()
{
    if (TreeViewOnValueEditing)
        TreeViewOnValueEditing(this);
}

// Makes the row the single starting point for all that follows: range selection, keyboard editing
// and find each continue from it.
void TTreeViewVirtualNestedList::SetCurrentRowInfo(TVirtualNestedListRowInfo *rowInfo)
{
    if (!rowInfo)
        return;
    SelectRowInfo(rowInfo);
    FMouseDownRowIndex = FAnchorRowIndex = rowInfo->RowIndex;
    FLastEditRowInfo = FFindStartRowInfo = rowInfo;
    FLastEditRowPosition = FFindStartRowPosition = tpStart;
}

void TTreeViewVirtualNestedList::scrollIntoViewAndSelect(TVirtualNestedListRowInfo *row)
{
    if (!row)
        return;
    if (!ScrollToRowInfo(row))
        UpdateDisplayRows();
    SetCurrentRowInfo(row);
}

// Splits at dots, with a backslash making the next character literal: a\.b.c gives "a.b" and "c".
// There is always at least one key, so an empty path gives one empty key and "a." gives "a" and an
// empty key.
QStringList TTreeViewVirtualNestedList::SplitNodePath(const QString &nodePath)
{
    QStringList keys;
    QString key;
    for (int i = 0; i < nodePath.size(); ++i) {
        const QChar c = nodePath[i];
        // A backslash at the very end has nothing to escape and is kept as an ordinary character.
        if (c == QLatin1Char('\\') && i + 1 < nodePath.size()) {
            key += nodePath[++i];
        } else if (c == QLatin1Char('.')) {
            keys.append(key);
            key.clear();
        } else {
            key += c;
        }
    }
    keys.append(key);
    return keys;
}

// Follows the path as far as the tree matches and selects the deepest node reached: for a.b.x,
// where b has no x, that is b. If not even the first key matches, the selection stays as it is.
// Among children with equal keys the first wins.
void TTreeViewVirtualNestedList::SelectDataRowByNodePath(const QString &nodePath)
{
    if (!FRootNode || nodePath.isEmpty())
        return;
    EndEdit();
    TTreeViewVirtualNestedListDataNode *node = Root();
    const QStringList keys = SplitNodePath(nodePath);
    for (const QString &key : keys) {
        TTreeViewVirtualNestedListDataNode *next = nullptr;
        for (int i = 0; i < node->ChildNodesCount() && !next; ++i)
            if (node->Child(i)->Key() == key)
                next = node->Child(i);
        if (!next)
            break;
        // A node is opened only once its next child is found, so the node finally selected keeps
        // its own expansion state.
        if (node != FRootNode) {
            node->SetExpanded(true);
            rememberExpanded(node);
        }
        node = next;
    }
    if (node == FRootNode)
        return;
    auto *row = DataRowOf(node);
    if (!row || !row->Displaying) {
        RebuildRowInfos();
        row = DataRowOf(node);
    }
    scrollIntoViewAndSelect(row);
}

void TTreeViewVirtualNestedList::SetBackTreeViewValueData(const char *data, qint64 size)
{
    auto *node = static_cast<TTreeViewVirtualNestedListDataNode *>(SelectedDataNode());
    if (!node)
        return;
    EndEdit();
    FTabCreatedDataNode = nullptr;
    // Binary values take the bytes as they are, zero bytes included. UUIDs and all other types
    // arrive as UTF-8 text, which ends at the first zero byte or at the given size: with size 8
    // and a zero byte at offset 5, five bytes are decoded. A negative size counts as zero.
    if (node->IsBinaryType() && node->ValueType() != DatasetValueTypeUUID)
        node->SetRawValue(data, size);
    else
        // Decoded within the given size: the bytes after it are not the value's.
        node->SetValue(data ? QString::fromUtf8(data, qstrnlen(data, size_t(std::max<qint64>(size, 0))))
                            : QString());
    if (auto *row = DataRowOf(node)) {
        node->ValueModified = true;
        // The new value can change the height of the row, so it is marked for measuring before the
        // row positions are updated.
        row->NeedCalcValueRect = true;
        UpdateRowInfoPositions(row);
        if (!ScrollToRowInfo(row))
            UpdateDisplayRowPositions(row);
    }
    DoTreeViewChange();
}

// ---- Overrides of the base ------------------------------------------------------------------

void TTreeViewVirtualNestedList::RowMouseDown(TVirtualNestedListRowInfo *rowInfo, Qt::MouseButton button,
                                              Qt::KeyboardModifiers shift, bool isDouble)
{
    // The base call may move FMouseDownRowIndex, so the old value is kept to tell a press on
    // another row from a repeated press. Only a move resets where editing and find start.
    const int before = FMouseDownRowIndex;
    TVirtualNestedList::RowMouseDown(rowInfo, button, shift, isDouble);
    EndEdit();
    FTabCreatedDataNode = nullptr;
    if (FMouseDownRowIndex != before) {
        FLastEditRowInfo = FFindStartRowInfo = rowInfo;
        FLastEditRowPosition = FFindStartRowPosition = tpStart;
    }
    if (!FTextToFind.isEmpty() && rowInfo != FCurrentFoundRowInfo && FCurrentFoundRowInfo) {
        // The row's widget is looked up while the pointer is still set, and the pointer is cleared
        // before the repaint, so the row is no longer drawn as the current match.
        auto *panel = ObtainDisplayRow(FCurrentFoundRowInfo);
        FCurrentFoundRowInfo = nullptr;
        FCurrentFoundRowPosition = tpNone;
        if (panel)
            panel->UpdateRowBackground();
    }
}

void TTreeViewVirtualNestedList::NestedListExit()
{
    TVirtualNestedList::NestedListExit();
    EndEdit();
    FTabCreatedDataNode = nullptr;
}

// The dictionary is keyed by node pointers, so entries must go when their nodes do; a later node
// could otherwise get the same address and match an old entry. withNode is false when only the
// children are removed.
void TTreeViewVirtualNestedList::removeReplacedEntries(TVirtualNestedListDataNode *node, bool withNode)
{
    if (FReplacedDataInfoDict.isEmpty())
        return;
    if (withNode)
        FReplacedDataInfoDict.remove(node);
    QList<TVirtualNestedListDataNode *> nodes;
    node->ObtainAllChildNodes(nodes);
    for (auto *n : nodes)
        FReplacedDataInfoDict.remove(n);
}

void TTreeViewVirtualNestedList::RemoveDataNodeRowInfos(TVirtualNestedListDataNode *node)
{
    if (!node)
        return;
    TVirtualNestedList::RemoveDataNodeRowInfos(node);
    auto *n = static_cast<TTreeViewVirtualNestedListDataNode *>(node);
    // The core node is deleted through its parent, so both handles are needed; a node without them
    // exists in the display tree only.
    if (n->NodeHandle && n->Parent() && n->Parent()->NodeHandle)
        CoreFacade->deleteChildNodeAtDatasetNode(n->Parent()->NodeHandle, n->NodeHandle);
    removeReplacedEntries(node, true);
    // The node created by Tab may be the removed one or lie anywhere below it; either way the
    // pointer would be left dangling.
    if (FTabCreatedDataNode == node || (FTabCreatedDataNode && FTabCreatedDataNode->IsUnderNode(node)))
        FTabCreatedDataNode = nullptr;
}

void TTreeViewVirtualNestedList::RemoveChildDataNodesRowInfos(TVirtualNestedListDataNode *node)
{
    if (!node)
        return;
    TVirtualNestedList::RemoveChildDataNodesRowInfos(node);
    removeReplacedEntries(node, false);
    if (FTabCreatedDataNode && FTabCreatedDataNode->IsUnderNode(node))
        FTabCreatedDataNode = nullptr;
}

void TTreeViewVirtualNestedList::ChildDataNodeRemoved(TVirtualNestedListDataNode *parentNode)
{
    reloadNodeAndChildren(static_cast<TTreeViewVirtualNestedListDataNode *>(parentNode));
}

// Reads the node and its direct children again from the core library and marks their rows for
// measuring. Deeper levels are not touched.
void TTreeViewVirtualNestedList::reloadNodeAndChildren(TTreeViewVirtualNestedListDataNode *node)
{
    if (!node)
        return;
    auto reload = [this](TTreeViewVirtualNestedListDataNode *n) {
        n->LoadDataFromNodeHandle();
        if (auto *row = DataRowOf(n))
            row->NeedCalcKeyRect = row->NeedCalcValueRect = true;
    };
    reload(node);
    for (int i = 0; i < node->ChildNodesCount(); ++i)
        reload(node->Child(i));
}

// A null row is passed on to the base; only a given row is checked here. Listeners hear of a
// change only if something was deleted.
bool TTreeViewVirtualNestedList::DeleteRowInfoDataNode(TVirtualNestedListRowInfo *rowInfo)
{
    if (rowInfo && !rowInfo->CanDeleteRow())
        return false;
    const bool deleted = TVirtualNestedList::DeleteRowInfoDataNode(rowInfo);
    if (deleted)
        DoTreeViewChange();
    return deleted;
}

bool TTreeViewVirtualNestedList::DeleteSelectedDataNodes()
{
    const bool deleted = TVirtualNestedList::DeleteSelectedDataNodes();
    // However many nodes were deleted, the change is reported once.
    if (deleted)
        DoTreeViewChange();
    return deleted;
}

// Lets go of each remembered row that is marked deleted, while the row object can still be read.
// If the row being edited is among them, its editor is hidden as well.
STVirtualNestedListSelection TTreeViewVirtualNestedList::SaveSelection()
{
    STVirtualNestedListSelection s = TVirtualNestedList::SaveSelection();
    if (FLastEditRowInfo && FLastEditRowInfo->MarkDeleted) {
        FLastEditRowInfo = nullptr;
        FLastEditRowPosition = tpNone;
    }
    if (FFindStartRowInfo && FFindStartRowInfo->MarkDeleted) {
        FFindStartRowInfo = nullptr;
        FFindStartRowPosition = tpNone;
    }
    if (FCurrentFoundRowInfo && FCurrentFoundRowInfo->MarkDeleted) {
        FCurrentFoundRowInfo = nullptr;
        FCurrentFoundRowPosition = tpNone;
    }
    if (FEditingRowInfo && FEditingRowInfo->MarkDeleted) {
        hideEditor();
        FEditingRowInfo = nullptr;
        FEditingRowPosition = tpNone;
    }
    if (FPopupRowInfo && FPopupRowInfo->MarkDeleted)
        FPopupRowInfo = nullptr;
    if (FTriggerTypeMenuRowInfo && FTriggerTypeMenuRowInfo->MarkDeleted)
        FTriggerTypeMenuRowInfo = nullptr;
    return s;
}

// The counterpart of SaveSelection: that one drops deleted rows, this one drops rows that still
// exist but are no longer displayed, such as those inside a branch just collapsed.
void TTreeViewVirtualNestedList::RestoreSelection(const STVirtualNestedListSelection &selection)
{
    TVirtualNestedList::RestoreSelection(selection);
    if (FLastEditRowInfo && !FLastEditRowInfo->Displaying) {
        FLastEditRowInfo = nullptr;
        FLastEditRowPosition = tpNone;
    }
    if (FFindStartRowInfo && !FFindStartRowInfo->Displaying) {
        FFindStartRowInfo = nullptr;
        FFindStartRowPosition = tpNone;
    }
    if (FCurrentFoundRowInfo && !FCurrentFoundRowInfo->Displaying) {
        FCurrentFoundRowInfo = nullptr;
        FCurrentFoundRowPosition = tpNone;
    }
    // Editing and find fall back to the current row if they lost theirs. With an index of -1 or
    // past the end, value() gives null and both stay empty.
    if (auto *current = FRowInfos.value(FMouseDownRowIndex)) {
        if (!FLastEditRowInfo) {
            FLastEditRowInfo = current;
            FLastEditRowPosition = tpStart;
        }
        if (!FFindStartRowInfo) {
            FFindStartRowInfo = current;
            FFindStartRowPosition = tpStart;
        }
    }
}

void TTreeViewVirtualNestedList::contextMenuEvent(QContextMenuEvent *event)
{
    // Asked for from the keyboard, the menu is that of the current row,
    // dropped down beside its key, wherever the window system put the point.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        event->accept();
        // While a cell is being edited, the keyboard request is accepted but opens no menu.
        if (!FEditingRowInfo)
            PopupMenuOfCurrentRow();
        return;
    }
    // A handler that returns true has dealt with the request itself, and the built-in menu is not
    // shown.
    if (OnContextPopup && OnContextPopup(event->globalPos())) {
        event->accept();
        return;
    }
    QMenu *menu = BuildRightClickMenu(viewport()->mapFrom(this, event->pos()));
    // exec() returns only after the menu has closed. deleteLater then frees it from the event
    // loop, so a menu action still being delivered does not lose its menu.
    menu->exec(event->globalPos());
    menu->deleteLater();
}
