/*
 * Keeps an editable list of field items, each with a field name and an enabled flag, in step with
 * a list held by the core library. Loading turns the core list into child nodes of the root, and
 * drawing turns the nodes into display rows. Edits change the nodes first, then redraw or refresh
 * the rows, then report the change, which sets FChanged. SaveListData rewrites the core list from
 * the nodes only when that flag is set. Copy and paste go through a temporary core instance, so
 * the real core list is not touched before a save.
 */
#include "FieldNestedList.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "ZelmoraOptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMenu>

#include <algorithm>
#include <functional>

using namespace libkorInterface;

namespace {

// An unchecked cast: it holds only while every item node comes from ReadNodes or NewFieldNode,
// which deal in this node type.
TFieldNestedListDataNode *asFieldNode(TNestedListDataNode *node)
{
    return static_cast<TFieldNestedListDataNode *>(node);
}

} // namespace

// ---- Clipboard text of temporary lists

QString FilterSortClipboardText(void *instance)
{
    // Without a core facade there is no text, and the paste below reports failure in the same way.
    return CoreFacade ? CoreFacade->copyAsClipboardStringFromExistingFilterSort(instance) : QString();
}

bool PasteFilterSortClipboardText(const QString &text, void *instance)
{
    return CoreFacade && CoreFacade->pasteClipboardStringToExistingFilterSort(text, instance);
}

// ---- TFieldNestedList

TFieldNestedList::TFieldNestedList(QWidget *AOwner, TCMObjectType CoreListType)
    : TNestedList(AOwner), FCoreListType(CoreListType)
{
    // One menu object serves every right click; its entries are rebuilt for each request just
    // before it is shown.
    FRightClickMenu = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The request arrives in this widget's coordinates, while the row search works in those of
        // the content panel. The popup itself needs the global position, taken from the original
        // point.
        const QPoint content = ContentPanel()->mapFrom(this, at);
        RightClickMenuPopup(FRightClickMenu, &content);
        FRightClickMenu->popup(mapToGlobal(at));
    });
}

TFieldNestedList::~TFieldNestedList() = default;

void TFieldNestedList::NotifyNestedListChanged()
{
    // Set before the base call, so whatever that call sets off already finds the list marked as
    // changed.
    FChanged = true;
    TNestedList::NotifyNestedListChanged();
}

void TFieldNestedList::ClearSelection() { SelectRows({}); }

void TFieldNestedList::SelectNodeRow(const TNestedListDataNode *Node)
{
    // Rows are found by the identity of their node, because a redraw can change which row stands
    // for it. A node without a row leaves the selection as it is.
    for (TNestedListRow *row : FDisplayRows)
        if (row->DataNode() == Node) {
            SelectRow(row);
            return;
        }
}

QList<TFieldNestedListDataNode *> TFieldNestedList::FieldNodes() const
{
    QList<TFieldNestedListDataNode *> nodes;
    // The cast is needed only because RootNode is not const; nothing is changed here. The result
    // is a separate list in item order, but the nodes in it are still those of the tree.
    TNestedListDataNode *root = const_cast<TFieldNestedList *>(this)->RootNode();
    for (int i = 0; i < root->ChildNodesCount(); ++i)
        nodes.append(asFieldNode(root->GetChildNodeAtIndex(i)));
    return nodes;
}

void TFieldNestedList::TakeField(TFieldNestedListDataNode *Node, int FieldIndex)
{
    // FieldIndex must lie within FFieldList; nothing is checked here, so callers make sure the
    // list is not empty first.
    Node->FieldName = FFieldList.Names[FieldIndex];
}

// ---- Loading and saving

void TFieldNestedList::LoadFromHandle(void *Handle)
{
    // The selection goes before the nodes it refers to are removed.
    ClearSelection();
    RootNode()->RemoveAllChildNodes(true);
    for (TFieldNestedListDataNode *node : ReadNodes(Handle))
        RootNode()->AddChildNode(node);
    // A null node means drawing from the start of the list, which is needed because all nodes are
    // new.
    DrawFromDataNode(nullptr);
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.first());
}

void TFieldNestedList::LoadListData()
{
    LoadFromHandle(ListHandle());
    // Nodes and core list now agree, so a save right after loading does nothing.
    FChanged = false;
}

void TFieldNestedList::LoadListDataWithHandle(void *Handle)
{
    LoadFromHandle(Handle);
    // The nodes came from another handle than the list's own, so they count as unsaved and the
    // next SaveListData writes them.
    FChanged = true;
}

void TFieldNestedList::SaveListData()
{
    void *handle = ListHandle();
    // With no handle the flag is left set, so the edits can still be saved once there is one.
    if (!FChanged || !handle)
        return;
    // AppendNodes adds to what the core list holds, so without clearing first each save would
    // repeat the old items.
    ClearCoreList(handle);
    AppendNodes(handle, FieldNodes());
    FChanged = false;
}

// ---- Used fields

QList<TFieldNestedListDataNode *> TFieldNestedList::CollectUsedFieldNodes()
{
    // Rebuilds FUsedFields together with the returned nodes, so that entry i of one belongs to
    // entry i of the other. Disabled items are passed over and of equal names only the first
    // counts: with Name, a disabled City and NAME, the result is Name alone.
    FUsedFields.clear();
    QList<TFieldNestedListDataNode *> sources;
    for (TFieldNestedListDataNode *node : FieldNodes()) {
        if (!node->Enable || FUsedFields.contains(node->FieldName, Qt::CaseInsensitive))
            continue;
        FUsedFields.append(node->FieldName);
        sources.append(node);
    }
    return sources;
}

void TFieldNestedList::CollectUsedFields() { CollectUsedFieldNodes(); }

// ---- Editing

void TFieldNestedList::AddNewFieldNode(int Index)
{
    // Proposes the first field that no enabled item uses: with fields id, name and city and an
    // enabled item on id, the new item gets name. A field used only by disabled items counts as
    // free.
    TFieldNestedListDataNode *node = NewFieldNode();
    if (FFieldList.Count() > 0) {
        // The fallback when every field is in use: the first one is proposed again. With an empty
        // field list the node keeps the name it was made with.
        TakeField(node, 0);
        // Run before the new node joins the tree, so its provisional field does not count as used.
        CollectUsedFields();
        for (int i = 0; i < FFieldList.Count(); ++i)
            if (!FUsedFields.contains(FFieldList.Names[i], Qt::CaseInsensitive)) {
                TakeField(node, i);
                break;
            }
    }
    if (Index == -1)
        RootNode()->AddChildNode(node);
    else
        RootNode()->InsertChildNodeAtIndex(node, Index);
    ClearSelection();
    // Redraws from the item before the new one, so a node inserted at index 3 redraws from index
    // 2; for the first item the whole list is drawn.
    DrawFromDataNode(node->NodeIndex() > 0 ? RootNode()->GetChildNodeAtIndex(node->NodeIndex() - 1) : nullptr);
    // Possible only after the redraw, which creates the row of the new node.
    SelectNodeRow(node);
    NotifyNestedListChanged();
}

void TFieldNestedList::ClearAllFields() { RemoveAllNodes(); }

void TFieldNestedList::EnableAll()
{
    for (TNestedListRow *row : FDisplayRows) {
        asFieldNode(row->DataNode())->Enable = true;
        // The set of rows stays the same, so refreshing their controls is enough and no redraw
        // from the nodes is needed.
        row->UpdateUIControls();
    }
    NotifyNestedListChanged();
}

void TFieldNestedList::DisableAll()
{
    for (TNestedListRow *row : FDisplayRows) {
        asFieldNode(row->DataNode())->Enable = false;
        row->UpdateUIControls();
    }
    NotifyNestedListChanged();
}

void TFieldNestedList::ToggleEnableSelected()
{
    // Item rows only: the single row of an empty list stands for no item.
    QList<TFieldNestedListDataNode *> nodes;
    for (int index : SelectedRowIndexes()) {
        if (index < 0 || index >= FDisplayRows.size() || !FDisplayRows[index]->CanDeleteRow())
            continue;
        TFieldNestedListDataNode *node = asFieldNode(FDisplayRows[index]->DataNode());
        // Each node is taken once, since a node reached through two selected rows would otherwise
        // be flipped twice and end up unchanged.
        if (!nodes.contains(node))
            nodes.append(node);
    }
    if (nodes.isEmpty())
        return;
    TFieldNestedListDataNode *top = nodes.first();
    for (TFieldNestedListDataNode *node : nodes) {
        // Every item flips on its own, so a mixed selection stays mixed. The loop also finds the
        // topmost item, as the selected indexes need not be in order, and the redraw has to start
        // there to cover them all.
        node->Enable = !node->Enable;
        if (node->NodeIndex() < top->NodeIndex())
            top = node;
    }
    // Saved before the redraw and restored after it, so the user can press the space bar again on
    // the same rows.
    STNestedListSelection saved = ObtainSelection();
    DrawFromDataNode(top);
    RestoreSelection(saved);
    NotifyNestedListChanged();
}

// ---- Clipboard

void TFieldNestedList::CopyNodes(const QList<TFieldNestedListDataNode *> &Nodes)
{
    if (!CoreFacade)
        return;
    void *instance = CoreFacade->createInstanceForLoadingExistingFilterSort(FCoreListType);
    if (!instance)
        return;
    // From here to the freeing call there must be no early return, or the temporary instance would
    // leak.
    AppendNodes(instance, Nodes);
    QGuiApplication::clipboard()->setText(FilterSortClipboardText(instance));
    CoreFacade->freeFilterSortInstance(instance);
}

void TFieldNestedList::CopyAllFields() { CopyNodes(FieldNodes()); }

void TFieldNestedList::CopySelectedFields()
{
    QList<int> indexes = SelectedRowIndexes();
    // Puts the copied items in list order, whatever order the rows were selected in.
    std::sort(indexes.begin(), indexes.end());
    QList<TFieldNestedListDataNode *> nodes;
    for (int index : indexes)
        if (index >= 0 && index < FDisplayRows.size() && FDisplayRows[index]->CanDeleteRow())
            nodes.append(asFieldNode(FDisplayRows[index]->DataNode()));
    CopyNodes(nodes);
}

void TFieldNestedList::PasteFields()
{
    if (!CoreFacade)
        return;
    void *instance = CoreFacade->createInstanceForLoadingExistingFilterSort(FCoreListType);
    if (!instance)
        return;
    // The instance starts with the current items, unsaved edits included, so these are part of
    // what is loaded back. A failed paste leaves the nodes and rows as they were.
    AppendNodes(instance, FieldNodes());
    if (PasteFilterSortClipboardText(QGuiApplication::clipboard()->text(), instance)) {
        LoadListDataWithHandle(instance);
        // Loading has just selected the first row; the selection moves on to the end of the list.
        if (!FDisplayRows.isEmpty())
            SelectRow(FDisplayRows.last());
        NotifyNestedListChanged();
    }
    // Freed after both outcomes, and only once loading has finished reading from it.
    CoreFacade->freeFilterSortInstance(instance);
}

// ---- Host updates

void TFieldNestedList::RefreshRows(const QList<TNestedListRow *> &Rows)
{
    // Painting is held back while the rows change, so the list is repainted once rather than row
    // by row.
    setUpdatesEnabled(false);
    for (TNestedListRow *row : Rows)
        row->UpdateUIControls();
    setUpdatesEnabled(true);
    update();
}

void TFieldNestedList::UpdateFieldNames(const QList<QPair<QString, QString>> &ADict)
{
    if (ADict.isEmpty())
        return;
    auto lookup = [&ADict](const QString &name, QString &to) {
        // Names must match exactly, including case, and the first pair for a name wins. Each name
        // is looked up once, so with the pairs a to b and b to c, an item on a becomes b and not
        // c.
        for (const auto &[from, target] : ADict)
            if (from == name) {
                to = target;
                return true;
            }
        return false;
    };
    TFilterStringList fields;
    for (int i = 0; i < FFieldList.Count(); ++i) {
        QString to;
        // The object travels with its name, renamed or not, so the two lists stay aligned.
        fields.AddObject(lookup(FFieldList.Names[i], to) ? to : FFieldList.Names[i], FFieldList.Objects[i]);
    }
    // Renaming can break the alphabetical order, so for MongoDB the list is sorted again.
    if (ConnType == ccMONGODB)
        fields.Sort();
    FFieldList = fields;
    QList<TNestedListRow *> changed;
    for (TNestedListRow *row : FDisplayRows) {
        QString to;
        // CanDeleteRow is false for the single row of an empty list, which has no field to rename.
        if (row->CanDeleteRow() && lookup(asFieldNode(row->DataNode())->FieldName, to)) {
            asFieldNode(row->DataNode())->FieldName = to;
            changed.append(row);
        }
    }
    // The field list has been replaced by now even if no item used a renamed field; only a renamed
    // item counts as a change to save.
    if (changed.isEmpty())
        return;
    RefreshRows(changed);
    NotifyNestedListChanged();
}

void TFieldNestedList::UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                                           const QList<bool> &AWarningList)
{
    const TFieldWarnings warnings(AFieldList, AMessageList, AWarningList);
    if (warnings.IsEmpty())
        return;
    QList<TNestedListRow *> changed;
    for (TNestedListRow *row : FDisplayRows) {
        if (!row->CanDeleteRow())
            continue;
        TFieldNestedListDataNode *node = asFieldNode(row->DataNode());
        if (warnings.ApplyTo(node, node->FieldName))
            changed.append(row);
    }
    // Warnings affect only how rows look, so no change is reported and FChanged stays as it was.
    if (!changed.isEmpty())
        RefreshRows(changed);
}

void TFieldNestedList::HandleRowContentChange(TNestedListRow *) { NotifyNestedListChanged(); }

// ---- Menu, keys and theme

void TFieldNestedList::RightClickMenuPopup(QObject *Sender, const QPoint *ContentPoint)
{
    // Clearing deletes the actions of the previous popup, which the menu owns.
    FRightClickMenu->clear();
    FPopupRow = nullptr;
    if (Sender == FRightClickMenu && ContentPoint)
        FPopupRow = FindRowAtPoint(*ContentPoint);
    auto add = [this](const QString &caption, std::function<void()> action) {
        FRightClickMenu->addAction(caption, this, std::move(action));
    };
    // Looking at the first row is enough, because an empty list shows just one row and that row
    // cannot be deleted.
    const bool hasItems = !FDisplayRows.isEmpty() && FDisplayRows.first()->CanDeleteRow();
    const bool itemRow = FPopupRow && FPopupRow->CanDeleteRow();
    if (!FPopupRow) {
        add(Localization::rsListAdd, [this] { AddNewFieldNode(-1); });
        add(Localization::rsListClearAll, [this] { ClearAllFields(); });
    } else if (SelectedRowIndexes().size() > 1) {
        // Checked ahead of the single item case, so with several rows selected the entries that
        // concern one row, such as insert and move, are not offered.
        add(Localization::rsListDeleteSelected, [this] { DeleteSelectedNodes(true); });
    } else if (itemRow) {
        // Captured by value, so the insert goes before the item that was clicked even if FPopupRow
        // changes before the action runs.
        const int index = FPopupRow->DataNode()->NodeIndex();
        add(Localization::rsListAdd, [this] { AddNewFieldNode(-1); });
        add(Localization::rsListInsert, [this, index] { AddNewFieldNode(index); });
        add(Localization::rsListDelete, [this] { DeleteSelectedNodes(true); });
        add(Localization::rsListClearAll, [this] { ClearAllFields(); });
        FRightClickMenu->addSeparator();
        // The key after the tab is only shown as text; HandleKeyDown is what acts on it.
        add(Localization::rsListMoveUp + QStringLiteral("\tCtrl+Up"), [this] { MoveUpNodes(); });
        add(Localization::rsListMoveDown + QStringLiteral("\tCtrl+Down"), [this] { MoveDownNodes(); });
    } else {
        // The click hit the single row of an empty list, so there is nothing to insert before,
        // delete or move.
        add(Localization::rsListAdd, [this] { AddNewFieldNode(-1); });
        add(Localization::rsListClearAll, [this] { ClearAllFields(); });
    }
    if (hasItems) {
        FRightClickMenu->addSeparator();
        add(Localization::rsListEnableAll, [this] { EnableAll(); });
        add(Localization::rsListDisableAll, [this] { DisableAll(); });
    }
    FRightClickMenu->addSeparator();
    if (itemRow && !SelectedRowIndexes().isEmpty())
        add(Localization::rsListCopy, [this] { CopySelectedFields(); });
    if (hasItems)
        add(CopyAllCaption(), [this] { CopyAllFields(); });
    add(Localization::rsListPaste, [this] { PasteFields(); });
}

void TFieldNestedList::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    // Ctrl together with Alt does not count, as some keyboard layouts send that pair for AltGr
    // when typing characters.
    const bool ctrl = (Shift & ssCtrl) && !(Shift & ssAlt);
    switch (Key) {
    case VK_SPACE: ToggleEnableSelected(); break;
    case VK_DELETE: DeleteSelectedNodes(true); break;
    case VK_HOME:
    case VK_END: TNestedList::HandleKeyDown(Sender, Key, Shift); break;
    // Plain arrows move the selection through the base class; with Ctrl they move the selected
    // items instead.
    case VK_UP:
        if (ctrl)
            MoveUpNodes();
        else
            TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VK_DOWN:
        if (ctrl)
            MoveDownNodes();
        else
            TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VK_A:
        if (ctrl)
            TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VK_C:
        if (ctrl)
            CopySelectedFields();
        break;
    case VK_V:
        if (ctrl)
            PasteFields();
        break;
    // Keys not named above are dropped here and do not reach the base class, so a new base
    // shortcut needs its own case.
    default: break;
    }
}

void TFieldNestedList::ApplyTheme()
{
    // Runs first, so the base class cannot overwrite the two dark colours. In other themes the
    // colours keep the values they had.
    TNestedList::ApplyTheme();
    if (ZelmoraOptions.ZelmoraTheme == themeDark) {
        // Colours are stored with red in the lowest byte: 0x79 is 121 red, 0xC4 is 196 green and
        // 0xF0 is 240 blue.
        FKeywordFontColor = 0xF0C479; // RGB(121, 196, 240)
        FHintsFontColor = 0x808080;
    }
}
