// The filter list's right-click menu, rebuilt on every opening for the
// clicked row, the selection, the filter mode and the database kind, and
// its three clipboard commands (also Ctrl+C and Ctrl+V). The clipboard text
// is the core library's filter text of a temporary filter list, so filters
// copied here paste into any filter editor. Main thread only.
#include "FilterNestedList.h"

#include "CCZelmora.h"
#include "CMFilters.h"
#include "FilterNestedListRow.h"
#include "Localization.h"
#include "MessageDialogs.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>
#include <set>

using namespace libkorInterface;

namespace {

// The cast is unchecked: it relies on this list holding no other kind of node than
// TFilterNestedListDataNode. A plain TNestedListDataNode here would be undefined behaviour.
TFilterNestedListDataNode *filterNode(TNestedListDataNode *node)
{
    return static_cast<TFilterNestedListDataNode *>(node);
}

TFilterRowType rowTypeOf(TNestedListRow *row) { return static_cast<TFilterNestedListRow *>(row)->RowType(); }

bool isGroupNode(TNestedListDataNode *node) { return filterNode(node)->FilterCriteria == FilterCriteria::Group; }

} // namespace

// ---- Menu

// What the selected rows allow, and the last of their nodes.
struct TFilterNestedList::TSelectionFacts {
    // The two "only" facts start as true once there is a clicked row and a selection, and a single
    // row of another type clears them. A selection of two conditions and one bracket row therefore
    // gives false for both.
    bool ConditionsOnly = false;
    bool BracketsOnly = false;
    bool CanGroup = false;
    bool CanNegate = false;
    // Last in selection order, not in display order. The move entries are offered by this node's
    // ability to move.
    TNestedListDataNode *LastNode = nullptr;
};

// FPopupRow has to be set before the facts are gathered, because ObtainSelectionFacts reads it. A
// null ContentPoint, or a point beside the rows, leaves it null; the clicked type then counts as
// frtRootAdd, so the entries that need a condition or bracket are left out.
void TFilterNestedList::RightClickMenuPopup(QObject *, const QPoint *ContentPoint)
{
    FPopupRow = ContentPoint ? FindRowAtPoint(*ContentPoint) : nullptr;
    const bool groupingMode = FilterMode == fmNormalFilter || FilterMode == fmChartsDataFilter;
    const TSelectionFacts facts = ObtainSelectionFacts(groupingMode);

    FRightClickMenu->clear();
    const TFilterRowType clickedType = FPopupRow ? rowTypeOf(FPopupRow) : frtRootAdd;
    const bool clickedItem = FPopupRow && (clickedType == frtExpression || clickedType == frtOpenBracket);
    AddEditMenuItems(facts, groupingMode, clickedItem);
    AddListMenuItems(clickedType);
    AddProfileMenus();
}

// The list is the context object of the connection, so the action can no longer call into the list
// once the list is destroyed.
QAction *TFilterNestedList::AddMenuItem(const QString &caption, std::function<void()> action)
{
    return FRightClickMenu->addAction(caption, this, std::move(action));
}

// Facts over the selected rows, in selection order; all false without
// a clicked row.
TFilterNestedList::TSelectionFacts TFilterNestedList::ObtainSelectionFacts(bool groupingMode)
{
    TSelectionFacts facts;
    if (FPopupRow && !SelectedRowIndexes().isEmpty()) {
        facts.ConditionsOnly = facts.BracketsOnly = true;
        facts.CanGroup = groupingMode;
        facts.CanNegate = ConnType != ccMONGODB;
        TNestedListDataNode *parent = nullptr;
        bool first = true;
        for (int index : SelectedRowIndexes()) {
            if (index < 0 || index >= FDisplayRows.size())
                continue;
            TNestedListRow *row = FDisplayRows[index];
            const TFilterRowType type = rowTypeOf(row);
            facts.LastNode = row->DataNode();
            facts.ConditionsOnly = facts.ConditionsOnly && type == frtExpression;
            facts.BracketsOnly = facts.BracketsOnly && (type == frtOpenBracket || type == frtCloseBracket);
            const bool adder = type == frtBracketAdd || type == frtRootAdd;
            // An add row stands for no condition or bracket of its own, so one such row in the
            // selection rules out grouping and negation for the whole selection.
            if (adder)
                facts.CanGroup = facts.CanNegate = false;
            // Grouping puts the selected nodes into one new bracket, so they must share a parent.
            // The first usable row sets that parent; a root condition selected together with one
            // from inside a bracket turns CanGroup off.
            if (first)
                parent = row->DataNode()->ParentNode();
            else if (row->DataNode()->ParentNode() != parent)
                facts.CanGroup = false;
            first = false;
            // In this mode only conditions directly under the root can be negated, so one bracket
            // row or one deeper condition is enough to withdraw the entry.
            if (FilterMode == fmChartsDisplayFilter &&
                (type != frtExpression || row->DataNode()->ParentNode() != RootNode()))
                facts.CanNegate = false;
        }
    }
    return facts;
}

// Add and Insert, the deletes and clears, grouping and negation, and the moves.
void TFilterNestedList::AddEditMenuItems(const TSelectionFacts &facts, bool groupingMode, bool clickedItem)
{
    if (!FPopupRow || groupingMode) {
        // The node is captured instead of the row, and the parent is worked out when the entry is
        // chosen. No clicked row means the root, a group takes the new condition inside itself,
        // and a condition gets a sibling through its parent.
        TNestedListDataNode *clicked = FPopupRow ? FPopupRow->DataNode() : nullptr;
        AddMenuItem(Localization::rsListAdd, [this, clicked] {
            TNestedListDataNode *parent = !clicked          ? RootNode()
                                          : isGroupNode(clicked) ? clicked
                                                             : clicked->ParentNode();
            AddNewFilterNode(filterNode(parent ? parent : RootNode()), false, -1);
        });
        if (clickedItem) {
            TNestedListDataNode *node = FPopupRow->DataNode();
            // Add passes -1 as the position; this passes the clicked node's own index, read at the
            // moment of the click, so that the new condition takes that place.
            AddMenuItem(Localization::rsListInsert, [this, node] {
                AddNewFilterNode(filterNode(node->ParentNode()), false, node->NodeIndex());
            });
        }
    }
    if (facts.ConditionsOnly)
        AddMenuItem(Localization::rsListDelete, [this] { DeleteSelectedNodes(true); });
    // The flag tells the two bracket deletes apart: false removes the brackets and keeps their
    // conditions, true removes both. Keeping the conditions is offered only in the modes that can
    // group.
    if (facts.BracketsOnly && groupingMode)
        AddMenuItem(Localization::rsFilterDeleteBracket, [this] { DeleteSelectedNodes(false); });
    if (facts.BracketsOnly)
        AddMenuItem(Localization::rsFilterDeleteBracketAndConditions, [this] { DeleteSelectedNodes(true); });
    // A host that can also clear sorts sets OnClearFilterSort and gets two entries; otherwise
    // there is a single clear entry. The second action clears the filters first and then tests the
    // handler again before calling it.
    if (OnClearFilterSort) {
        AddMenuItem(Localization::rsFilterClearAllFilters, [this] { ClearAllFilters(); });
        AddMenuItem(Localization::rsFilterClearAllFiltersAndSorts, [this] {
            ClearAllFilters();
            if (OnClearFilterSort)
                OnClearFilterSort(this);
        });
    } else {
        AddMenuItem(Localization::rsFilterClear, [this] { ClearAllFilters(); });
    }
    if (facts.CanGroup || facts.CanNegate)
        FRightClickMenu->addSeparator();
    if (facts.CanGroup)
        AddMenuItem(Localization::rsGroupWithBracket, [this] { GroupSelectedWithBracket(); });
    if (facts.CanNegate)
        AddMenuItem(Localization::rsToggleNegator, [this] { ToggleNegateSelected(); });
    if (clickedItem && facts.LastNode && CanMoveNode(facts.LastNode) && FDisplayRows.size() > 1) {
        FRightClickMenu->addSeparator();
        // Qt draws the text after the tab in the shortcut column. It is display only and registers
        // no key, so the keys themselves must be handled elsewhere.
        AddMenuItem(Localization::rsListMoveUp + QStringLiteral("\tCtrl+Up"), [this] { MoveUpNodes(); })->setData(1);
        AddMenuItem(Localization::rsListMoveDown + QStringLiteral("\tCtrl+Down"), [this] { MoveDownNodes(); });
    }
}

// Enable and disable all, and the clipboard commands.
void TFilterNestedList::AddListMenuItems(TFilterRowType clickedType)
{
    // A list without filters shows the root's add row first, so the type of the first row tells
    // whether there is anything to enable, disable or copy. Paste below does not depend on it and
    // is offered on an empty list too.
    const bool hasFilters = !FDisplayRows.isEmpty() && rowTypeOf(FDisplayRows.first()) != frtRootAdd;
    if (hasFilters) {
        FRightClickMenu->addSeparator();
        AddMenuItem(Localization::rsListEnableAll, [this] { EnableAll(); });
        AddMenuItem(Localization::rsListDisableAll, [this] { DisableAll(); });
    }
    FRightClickMenu->addSeparator();
    if (hasFilters && FPopupRow &&
        (clickedType == frtExpression || clickedType == frtOpenBracket || clickedType == frtCloseBracket))
        AddMenuItem(Localization::rsListCopy, [this] { CopySelectedFilters(); });
    if (hasFilters)
        AddMenuItem(Localization::rsFilterCopyAllFilters, [this] { CopyAllFilters(); });
    AddMenuItem(Localization::rsListPaste, [this] { PasteFilters(); });
}

// The legacy profiles, to load or delete.
void TFilterNestedList::AddProfileMenus()
{
    if (SupportProfileAction && FProfileNameList.Count() > 0) {
        FRightClickMenu->addSeparator();
        QMenu *load = FRightClickMenu->addMenu(Localization::rsFilterLoadLegacyProfiles);
        QMenu *remove = FRightClickMenu->addMenu(Localization::rsFilterDeleteLegacyProfiles);
        for (int i = 0; i < FProfileNameList.Count(); ++i) {
            // The name is copied into both actions, so they keep working with the right profile
            // even if the name list is replaced before the click.
            const QString name = FProfileNameList.Names[i];
            load->addAction(name, this, [this, name] {
                if (!OnProfileAction)
                    return;
                OnProfileAction(atLoad, name);
                FCurrentProfileName = name;
                NotifyNestedListChanged();
            })->setData(i);
            remove->addAction(name, this, [this, name] {
                if (ConfirmDelete(QString(Localization::rsFilterDeleteProfileConfirm).replace("%s", name)) != 1)
                    return;
                if (OnProfileAction)
                    OnProfileAction(atDelete, name);
            })->setData(i);
        }
    }
}

// ---- Clipboard

void TFilterNestedList::copyItems(const QList<TFilterItem *> &items)
{
    // Takes over the items: they are deleted on this early return as well as in the loop, so
    // callers must not touch them afterwards. Without an instance the clipboard keeps its old
    // content.
    void *instance = CoreFacade ? CoreFacade->createInstanceForLoadingExistingFilterSort(Filters) : nullptr;
    if (!instance) {
        qDeleteAll(items);
        return;
    }
    {
        TCMFilters filters;
        filters.FCCHandle = instance;
        TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
        for (TFilterItem *item : items) {
            item->SaveToHandle(filters.addNewFilter());
            delete item;
        }
    }
    QGuiApplication::clipboard()->setText(CoreFacade->copyAsClipboardStringFromExistingFilterSort(instance));
    CoreFacade->freeFilterSortInstance(instance);
}

// Sorting puts the rows into display order, whatever order they were clicked in, and so places an
// opening bracket before its contents. With rows 2 to 5 selected, being "(", two conditions and
// ")", row 2 yields one item with the whole group and rows 3, 4 and 5 become covered, so nothing
// is copied twice. A condition selected without its bracket is copied alone.
void TFilterNestedList::CopySelectedFilters()
{
    QList<int> indexes = SelectedRowIndexes();
    std::sort(indexes.begin(), indexes.end());
    std::set<int> covered;
    QList<TFilterItem *> items;
    for (int index : indexes) {
        if (covered.count(index) || index < 0 || index >= FDisplayRows.size())
            continue;
        TNestedListRow *row = FDisplayRows[index];
        const TFilterRowType type = rowTypeOf(row);
        if (type == frtBracketAdd || type == frtRootAdd)
            continue;
        TNestedListDataNode *node = row->DataNode();
        auto *item = new TFilterItem;
        item->LoadFromDataNode(filterNode(node));
        items.append(item);
        // The node's subtree is in the item: its own selected rows go with it.
        for (int other : indexes) {
            if (other < 0 || other >= FDisplayRows.size())
                continue;
            TNestedListDataNode *otherNode = FDisplayRows[other]->DataNode();
            if (otherNode == node || otherNode->IsUnderNode(node))
                covered.insert(other);
        }
    }
    copyItems(items);
}

void TFilterNestedList::CopyAllFilters()
{
    QList<TFilterItem *> items;
    // The root's direct children are enough, because each item carries its node's subtree.
    for (int i = 0; i < RootNode()->ChildNodesCount(); ++i) {
        auto *item = new TFilterItem;
        item->LoadFromDataNode(FilterRootNode()->ChildAt(i));
        items.append(item);
    }
    copyItems(items);
}

// The current content, pending edits included, is written to a temporary core list, the clipboard
// text is added there, and the result is loaded back as a whole. If the text cannot be pasted,
// nothing is loaded and the editor stays as it was; the temporary list is freed either way.
void TFilterNestedList::PasteFilters()
{
    void *instance = CoreFacade ? CoreFacade->createInstanceForLoadingExistingFilterSort(Filters) : nullptr;
    if (!instance)
        return;
    const QStringList saved = FAppliedFilteredFields;
    SaveListDataToHandle(instance);
    // Writing the temporary list is no save of the list itself.
    FAppliedFilteredFields = saved;
    if (CoreFacade->pasteClipboardStringToExistingFilterSort(QGuiApplication::clipboard()->text(), instance)) {
        LoadListDataWithHandle(instance);
        SelectLastRow();
        NotifyNestedListChanged();
    }
    CoreFacade->freeFilterSortInstance(instance);
}
