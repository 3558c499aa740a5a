/*
 * Keeps a tree of filter conditions and brackets and shows it as a flat list of rows, one or more
 * per node. Loading turns a filters handle into nodes and saving rebuilds the handle from them.
 * Edits change the nodes first, then redraw from an affected node and notify listeners. Rows are
 * rebuilt by a redraw while nodes survive it, so selections are saved by node, cleared, and
 * restored afterwards. Display texts are cached on the nodes and must be refreshed whenever a code
 * or a lookup list changes.
 */
#include "FilterNestedList.h"

#include "CCZelmora.h"
#include "CMFilters.h"
#include "FilterNestedListRow.h"
#include "FilterValuePopupEditForm.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraOptions.h"

#include <QMenu>
#include <QScrollBar>
#include <QTreeWidget>

#include <algorithm>

using namespace libkorInterface;
using namespace nestedlists;

namespace {

// The cast is unchecked. It holds because CreateRootNode and each place here that creates a node
// use TFilterNestedListDataNode; a plain base node in the tree would break it.
TFilterNestedListDataNode *asFilterNode(TNestedListDataNode *node)
{
    return static_cast<TFilterNestedListDataNode *>(node);
}

bool isGroup(const TNestedListDataNode *node)
{
    return static_cast<const TFilterNestedListDataNode *>(node)->FilterCriteria == FilterCriteria::Group;
}

} // namespace

// TFilterStringList

int TFilterStringList::IndexOf(const QString &Name) const
{
    // Names match without regard to case, and the first match wins when two entries differ only in
    // case.
    for (int i = 0; i < Names.size(); ++i)
        if (Names[i].compare(Name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Reverse lookup from code to name. With duplicate codes the first entry wins, and an unknown code
// gives a null string, which callers then show as an empty text.
QString TFilterStringList::FindNameByObject(qint64 Object) const
{
    const int index = int(Objects.indexOf(Object));
    return index < 0 ? QString() : Names[index];
}

void TFilterStringList::Sort()
{
    // Positions are sorted instead of names, because Names and Objects are parallel lists and must
    // be permuted together. Names {b, A} with objects {5, 9} give the order {1, 0}, and so {A, b}
    // with {9, 5}.
    QList<int> order;
    for (int i = 0; i < Names.size(); ++i)
        order.append(i);
    // The stable sort keeps names that differ only in case in their former order, so repeated
    // sorting doesn't shuffle them.
    std::stable_sort(order.begin(), order.end(),
                     [this](int a, int b) { return Names[a].compare(Names[b], Qt::CaseInsensitive) < 0; });
    TFilterStringList sorted;
    for (int i : order)
        sorted.AddObject(Names[i], Objects[i]);
    *this = sorted;
}

// TFilterNestedList

TFilterNestedList::TFilterNestedList(QWidget *AOwner) : TNestedList(AOwner)
{
    FRightClickMenu = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The signal reports a position relative to this widget, while the menu hook gets it
        // relative to the content panel, which moves when the list is scrolled.
        const QPoint content = ContentPanel()->mapFrom(this, at);
        // Runs before popup() so that any change the hook makes to the menu is in place when it
        // opens.
        RightClickMenuPopup(FRightClickMenu, &content);
        FRightClickMenu->popup(mapToGlobal(at));
    });
    // Asked for here because virtual calls made while the base constructor runs would not reach
    // this class's CreateRootNode.
    RootNode();
}

TFilterNestedList::~TFilterNestedList() = default;

TNestedListDataNode *TFilterNestedList::CreateRootNode()
{
    auto *root = new TFilterNestedListDataNode;
    // New nodes take their enabled state from their parent, so the root has to start enabled for
    // top-level filters to be enabled.
    root->SetEnable(true);
    root->FilterCriteria = FilterCriteria::Group;
    return root;
}

// Builds one row for a node and appends it to the displayed rows. A node can own several rows, so
// the row type, not the node, tells which part of a bracket a row stands for.
TFilterNestedListRow *TFilterNestedList::AddRow(TFilterNestedListDataNode *Node, TFilterRowType RowType)
{
    auto *row = new TFilterNestedListRow(this);
    row->SetNestedList(this);
    row->SetDataNode(Node);
    row->SetBackgroundColor(BackgroundColor());
    row->SetUpFont();
    row->SetRowType(RowType);
    row->SetRowTypeValue(int(RowType));
    // Taken before the append, so the index equals the position the row is about to get in
    // FDisplayRows. The value popup later finds its row through this index.
    row->SetRowIndex(int(FDisplayRows.size()));
    row->OnRequestPopupValueEdit = [this](TFilterNestedListRow *r, int type, const QPoint &pos) {
        PopupValueEdit(r, type, pos);
    };
    // Both requests share one handler; the type argument tells it which value is being edited.
    row->OnRequestPopupDynamicDateTimeEdit = row->OnRequestPopupValueEdit;
    FDisplayRows.append(row);
    return row;
}

// Emits rows depth first. A condition gives one row; a bracket gives an opening row, the rows of
// its children and a closing row. A bracket holding conditions a and b therefore becomes four
// rows: open, a, b, close.
void TFilterNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    auto *node = asFilterNode(DataNode);
    if (node->FilterCriteria != FilterCriteria::Group) {
        AddRow(node, frtExpression);
        return;
    }
    AddRow(node, frtOpenBracket);
    if (node->ChildNodesCount() == 0) {
        // An empty bracket gets a row for adding its first condition only in these two modes. In
        // other modes it shows just its opening and closing rows.
        if (FilterMode == fmNormalFilter || FilterMode == fmChartsDataFilter)
            AddRow(node, frtBracketAdd);
    } else {
        for (int i = 0; i < node->ChildNodesCount(); ++i)
            DrawDataNode(node->ChildAt(i));
    }
    AddRow(node, frtCloseBracket);
}

// With no filters at all, a single row bound to the root offers to add one. Code that walks the
// rows can therefore meet the root node and must allow for it.
void TFilterNestedList::DrawExtraRows()
{
    if (RootNode()->ChildNodesCount() == 0)
        AddRow(FilterRootNode(), frtRootAdd);
}

int TFilterNestedList::GetTopPadding() const { return NoTopPadding ? 0 : TNestedList::GetTopPadding(); }

int TFilterNestedList::ObtainContentWidth() const
{
    // The widget's own width is the lower bound, so short rows still fill the view and only a
    // wider row raises the result.
    int width = this->width();
    for (TNestedListRow *row : FDisplayRows)
        width = std::max(width, static_cast<TFilterNestedListRow *>(row)->ActualWidth());
    return width;
}

void TFilterNestedList::UpdateContentWidth()
{
    if (ObtainContentWidth() != ContentPanel()->width())
        LayoutDisplayRows();
}

void TFilterNestedList::DrawFromDataNode(TNestedListDataNode *DataNode)
{
    TNestedList::DrawFromDataNode(DataNode);
    // Set after the base call so that this policy is the one left in force.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UpdateContentWidth();
}

void TFilterNestedList::NestedListResize(QObject *Sender)
{
    // Read before the base handler runs, since that call may resize the panel and the old width is
    // needed for the comparison below.
    const int oldWidth = ContentPanel()->width();
    TNestedList::NestedListResize(Sender);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Rows place their right-hand parts themselves, so a new width always
    // means a new layout.
    if (ObtainContentWidth() != ContentPanel()->width() || oldWidth != ContentPanel()->width())
        LayoutDisplayRows();
}

void TFilterNestedList::LayoutDisplayRows()
{
    for (TNestedListRow *row : FDisplayRows) {
        row->resize(ContentPanel()->width(), row->height());
        auto *filterRow = static_cast<TFilterNestedListRow *>(row);
        // The root's add row is only resized; its controls are not laid out here.
        if (filterRow->RowType() != frtRootAdd)
            filterRow->LayoutControls();
    }
}

// Marks the tree as unsaved before listeners hear of the change, so a listener that calls
// SaveListData at once does get its data written.
void TFilterNestedList::NotifyNestedListChanged()
{
    FChanged = true;
    TNestedList::NotifyNestedListChanged();
}

void TFilterNestedList::ClearSelection() { SelectRows({}); }

// Returns the text of the topmost custom expression in display order, including ones nested in
// brackets. The result is null when there is none, and the enabled state is not considered.
QString TFilterNestedList::FirstCustomFilterExpression() const
{
    for (TNestedListRow *row : FDisplayRows) {
        auto *filterRow = static_cast<TFilterNestedListRow *>(row);
        auto *node = asFilterNode(row->DataNode());
        if (filterRow->RowType() == frtExpression && node->FilterCriteria == FilterCriteria::CustomExpression)
            return node->Value1;
    }
    return {};
}

// Derives the cached display texts from the numeric codes. A code absent from its list yields an
// empty text, so nodes loaded before the lists arrive get theirs when the lists are set. Operators
// other than foOr and foOrNot read as "and".
void TFilterNestedList::UpdateDataNodeTexts(TFilterNestedListDataNode *Node)
{
    Node->FilterCriteriaString = FFilterCriteriaList.FindNameByObject(Node->FilterCriteria);
    Node->FilterOperatorString = Node->FilterOperator == foOr || Node->FilterOperator == foOrNot
                                     ? Localization::rsFilterOr
                                     : Localization::rsFilterAnd;
    Node->FilterValueTypeString = FFilterValueTypeList.FindNameByObject(qint64(Node->FilterValueType));
}

void TFilterNestedList::UpdateFilterCriteriaList(const TFilterStringList &AStrings)
{
    FFilterCriteriaList = AStrings;
    // The cached texts came from the previous list, so the nodes are refreshed before the redraw
    // reads them.
    FilterRootNode()->Traverse([this](TFilterNestedListDataNode *node) { UpdateDataNodeTexts(node); });
    DrawFromDataNode(nullptr);
}

void TFilterNestedList::UpdateFilterValueTypeList(const TFilterStringList &AStrings)
{
    FFilterValueTypeList = AStrings;
    FilterRootNode()->Traverse([this](TFilterNestedListDataNode *node) { UpdateDataNodeTexts(node); });
    DrawFromDataNode(nullptr);
}

// ---- Loading and saving

void TFilterNestedList::ResetTree()
{
    // The root stays; its content is replaced as a whole.
    FilterRootNode()->RemoveAllChildNodes(true);
    // The root may have been disabled: DisableAll goes through the rows, and an empty list has one
    // row bound to the root. Without this, filters added later would inherit the disabled state.
    FilterRootNode()->SetEnable(true);
}

// Appends the handle's filters below the root without clearing what is there. The loading methods
// call ResetTree first, while AddFilterItems relies on the appending. A null handle adds nothing.
void TFilterNestedList::LoadListDataFromHandle(void *filtersHandle)
{
    QList<TFilterItem *> items;
    if (filtersHandle) {
        TCMFilters filters;
        filters.FCCHandle = filtersHandle;
        // The bracket lives only as long as this block. The filters are copied into items under
        // read access, and nodes are built after it has ended.
        TCMAccessBracket bracket(filters, TCMAccessBracket::Read);
        const quint32 count = filters.FiltersCount();
        for (quint32 i = 0; i < count; ++i) {
            auto *item = new TFilterItem;
            item->LoadFromHandle(filters.GetFilter(qint32(i)));
            items.append(item);
        }
    }
    // Starts over with each load, and ignores case when collecting, so Name and NAME count as one
    // field.
    FAppliedFilteredFields.clear();
    for (TFilterItem *item : items) {
        auto *node = new TFilterNestedListDataNode;
        item->LoadToDataNode(node);
        if (!item->FieldName.isEmpty() && !FAppliedFilteredFields.contains(item->FieldName, Qt::CaseInsensitive))
            FAppliedFilteredFields.append(item->FieldName);
        // A loaded item may be a bracket with children, so texts are filled in for the whole
        // subtree and not just for its top node.
        node->Traverse([this](TFilterNestedListDataNode *n) { UpdateDataNodeTexts(n); });
        RootNode()->AddChildNode(node);
        delete item;
    }
}

void TFilterNestedList::LoadListData()
{
    // The rows still show the old nodes: their selection goes first.
    ClearSelection();
    ResetTree();
    LoadListDataFromHandle(CMFiltersHandle);
    DrawFromDataNode(nullptr);
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.first());
    // The tree now equals what CMFiltersHandle holds, so a following SaveListData has nothing to
    // write. It comes last to override any change flagged during loading.
    FChanged = false;
}

void TFilterNestedList::LoadListDataWithHandle(void *filtersHandle)
{
    ClearSelection();
    ResetTree();
    LoadListDataFromHandle(filtersHandle);
    DrawFromDataNode(nullptr);
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.first());
    // The tree came from a handle passed in, not from the list's own, so it counts as changed and
    // SaveListData will write it to CMFiltersHandle.
    FChanged = true;
}

// Replaces the handle's content as a whole: all its filters are removed, then one is written per
// top-level node in tree order. The write access lasts for the entire method, so removal and
// refill happen under the same bracket.
void TFilterNestedList::SaveListDataToHandle(void *filtersHandle)
{
    TCMFilters filters;
    filters.FCCHandle = filtersHandle;
    TCMAccessBracket bracket(filters, TCMAccessBracket::ReadWrite);
    filters.removeAllFilters();
    QList<TFilterItem *> items;
    for (int i = 0; i < RootNode()->ChildNodesCount(); ++i) {
        auto *item = new TFilterItem;
        item->LoadFromDataNode(FilterRootNode()->ChildAt(i));
        items.append(item);
    }
    // Saving is also the point where fields count as applied, so the list is rebuilt from what is
    // being written.
    FAppliedFilteredFields.clear();
    for (TFilterItem *item : items) {
        void *filter = filters.addNewFilter();
        if (!item->FieldName.isEmpty() && !FAppliedFilteredFields.contains(item->FieldName, Qt::CaseInsensitive))
            FAppliedFilteredFields.append(item->FieldName);
        item->SaveToHandle(filter);
        delete item;
    }
}

void TFilterNestedList::SaveListData()
{
    if (!FChanged)
        return;
    if (CMFiltersHandle)
        SaveListDataToHandle(CMFiltersHandle);
    // Cleared even when there is no handle to write to; the next save then waits for another
    // change.
    FChanged = false;
}

// ---- Field bookkeeping

void TFilterNestedList::CollectFilteredFields()
{
    FFilteredFields.clear();
    FilterRootNode()->Traverse([this](TFilterNestedListDataNode *node) {
        if (node->FilterCriteria == FilterCriteria::Group || node->FilterCriteria == FilterCriteria::CustomExpression ||
            !node->Enable() || node->FieldName.isEmpty())
            return;
        if (!FFilteredFields.contains(node->FieldName, Qt::CaseInsensitive))
            FFilteredFields.append(node->FieldName);
    });
}

// Answers from the cache, so edits show up only after CollectFilteredFields has run again.
bool TFilterNestedList::IsFieldFiltered(const QString &FieldName) const
{
    return FFilteredFields.contains(FieldName, Qt::CaseInsensitive);
}

// Tells whether the field was in use at the last load or save, regardless of edits made to the
// tree since then.
bool TFilterNestedList::IsFieldFilteredAndApplied(const QString &FieldName) const
{
    return FAppliedFilteredFields.contains(FieldName, Qt::CaseInsensitive);
}

void TFilterNestedList::DeleteNodesWithFieldName(const QString &FieldName)
{
    // Taken while the nodes still exist; entries of deleted nodes are dropped from it below,
    // before it is restored.
    STNestedListSelection saved = ObtainSelection();
    ClearSelection();
    std::function<void(TFilterNestedListDataNode *)> sweep = [&](TFilterNestedListDataNode *group) {
        // Matches are gathered first and removed after the loop, because removing a child while
        // counting through the indexes would skip the one that follows it.
        QList<TFilterNestedListDataNode *> gathered;
        for (int i = 0; i < group->ChildNodesCount(); ++i) {
            TFilterNestedListDataNode *child = group->ChildAt(i);
            if (child->FieldName == FieldName)
                gathered.append(child);
            if (child->FilterCriteria == FilterCriteria::Group)
                sweep(child);
        }
        for (TFilterNestedListDataNode *child : gathered) {
            group->RemoveChildNode(child);
            // The saved selection is keyed by node pointer. Leaving a deleted node in it, or in
            // the anchor and mouse-down entries, would make RestoreSelection work with dangling
            // pointers.
            TNestedList::RemovePairsWithKey(saved.Rows, child);
            if (saved.Anchor.DataNode == child)
                saved.Anchor = {};
            if (saved.MouseDown.DataNode == child)
                saved.MouseDown = {};
            delete child;
        }
    };
    sweep(FilterRootNode());
    DrawFromDataNode(nullptr);
    RestoreSelection(saved);
    // When the selected rows were all deleted, the last row is selected so that the list keeps a
    // current row.
    if (SelectedRowIndexes().isEmpty() && !FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.last());
    NotifyNestedListChanged();
}

void TFilterNestedList::RefreshRowsOf(const QList<TFilterNestedListRow *> &Rows)
{
    if (Rows.isEmpty())
        return;
    // Painting is held back while the rows change, so the batch appears in one repaint instead of
    // row by row.
    setUpdatesEnabled(false);
    for (TFilterNestedListRow *row : Rows)
        row->UpdateUIControls();
    UpdateContentWidth();
    setUpdatesEnabled(true);
    update();
}

void TFilterNestedList::UpdateFieldNames(const QList<QPair<QString, QString>> &ADict)
{
    if (ADict.isEmpty())
        return;
    // Replaces a name at most once, using the first exact match. With the pairs A to B and B to C,
    // the name A becomes B and is not carried on to C.
    auto renamed = [&ADict](const QString &name, bool &found) {
        for (const auto &[from, to] : ADict)
            if (from == name) {
                found = true;
                return to;
            }
        found = false;
        return name;
    };
    TFilterStringList fields;
    for (int i = 0; i < FFieldNameList.Count(); ++i) {
        bool found = false;
        fields.AddObject(renamed(FFieldNameList.Names[i], found), FFieldNameList.Objects[i]);
    }
    // For this connection type the field list is kept in alphabetical order, which new names can
    // upset.
    if (ConnType == ccMONGODB)
        fields.Sort();
    FFieldNameList = fields;
    QList<TFilterNestedListRow *> changed;
    for (TNestedListRow *row : FDisplayRows) {
        auto *filterRow = static_cast<TFilterNestedListRow *>(row);
        auto *node = asFilterNode(row->DataNode());
        bool found = false;
        const QString name = renamed(node->FieldName, found);
        // Restricting this to expression rows means a node is renamed through one row only.
        // Bracket rows share their node, and a second visit could push a name through a chained
        // rename.
        if (filterRow->RowType() == frtExpression && found) {
            node->FieldName = name;
            changed.append(filterRow);
        }
    }
    RefreshRowsOf(changed);
    if (!changed.isEmpty())
        NotifyNestedListChanged();
}

void TFilterNestedList::UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                                            const QList<bool> &AWarningList)
{
    const TFieldWarnings warnings(AFieldList, AMessageList, AWarningList);
    if (warnings.IsEmpty())
        return;
    QList<TFilterNestedListRow *> changed;
    for (TNestedListRow *row : FDisplayRows) {
        auto *node = asFilterNode(row->DataNode());
        // A true result from ApplyTo selects the row for refreshing. Warnings are not filter
        // content, so no change notification follows.
        if (warnings.ApplyTo(node, node->FieldName))
            changed.append(static_cast<TFilterNestedListRow *>(row));
    }
    RefreshRowsOf(changed);
}

// ---- Adding

TFilterNestedListDataNode *TFilterNestedList::CreateFilterDataNode(TFilterNestedListDataNode *Parent, bool AsBracket)
{
    auto *node = new TFilterNestedListDataNode;
    if (AsBracket) {
        node->FieldType = DatasetFieldTypeDefault;
        node->FilterCriteria = FilterCriteria::Group;
    } else if (FFieldNameList.Count() == 0) {
        node->FieldType = DatasetFieldTypeDefault;
        node->FilterCriteria = FilterCriteria::Equal;
    } else {
        int chosen = 0;
        // Picks the first field without an active condition. With fields id, name, age and an
        // enabled filter on id, the new condition starts on name. If each field is already in use,
        // the choice stays at the first one.
        CollectFilteredFields();
        for (int i = 0; i < FFieldNameList.Count(); ++i)
            if (!FFilteredFields.contains(FFieldNameList.Names[i], Qt::CaseInsensitive)) {
                chosen = i;
                break;
            }
        node->FieldName = FFieldNameList.Names[chosen];
        // The field list stores the dataset field type as the object beside each name.
        node->FieldType = TCMDatasetFieldType(FFieldNameList.Objects[chosen]);
        node->FilterCriteria =
            node->FieldType == DatasetFieldTypeString ? FilterCriteria::Is : FilterCriteria::Equal;
    }
    node->FilterOperator = foAnd;
    node->SetEnable(Parent ? Parent->Enable() : true);
    node->Negate = false;
    node->FilterValueType = fvtString;
    node->DynamicDateTime = DynamicDateTimeMonthToDate;
    node->DynamicDateTimeUnit = DynamicDateTimeUnitYear;
    UpdateDataNodeTexts(node);
    return node;
}

void TFilterNestedList::AddNewFilterNode(TFilterNestedListDataNode *Parent, bool AsBracket, int Index)
{
    if (!Parent)
        return;
    TFilterNestedListDataNode *node = CreateFilterDataNode(Parent, AsBracket);
    if (AsBracket)
        node->AddChildNode(CreateFilterDataNode(node, false));
    if (Index == -1)
        Parent->AddChildNode(node);
    else
        Parent->InsertChildNodeAtIndex(node, Index);
    // Redrawing starts just above the change. A node placed third under the root redraws from the
    // second; inside a bracket the redraw starts at that bracket. As first child of the root it
    // redraws from nullptr, which stands in for the root.
    TNestedListDataNode *from = Parent;
    if (Parent->IsRootNode() && node->NodeIndex() > 0)
        from = Parent->GetChildNodeAtIndex(node->NodeIndex() - 1);
    ClearSelection();
    DrawFromDataNode(from->IsRootNode() ? nullptr : from);
    // Stops at the first row of the node, which for a bracket is its opening row.
    for (TNestedListRow *row : FDisplayRows)
        if (row->DataNode() == node) {
            SelectRow(row);
            break;
        }
    NotifyNestedListChanged();
}

// Appends a top-level filter built from the item. The item stays with the caller, which may pass
// one from the stack, as AddOrSetFirstCustomFilterExpression does.
void TFilterNestedList::AddFilterItem(TFilterItem *FilterItem)
{
    auto *node = new TFilterNestedListDataNode;
    FilterItem->LoadToDataNode(node);
    node->Traverse([this](TFilterNestedListDataNode *n) {
        UpdateDataNodeTexts(n);
        if (n->FilterCriteria == FilterCriteria::TypeIs || n->FilterCriteria == FilterCriteria::TypeIsNot) {
            // Type conditions may carry a numeric type code, which is turned into the name shown
            // to the user. Text that isn't a whole number is taken to be a name already and is
            // kept.
            bool whole = false;
            const qint64 code = n->Value1.toLongLong(&whole);
            if (whole)
                n->Value1 = FMongoFieldTypeList.FindNameByObject(code);
        }
    });
    RootNode()->AddChildNode(node);
    ClearSelection();
    DrawFromDataNode(node->NodeIndex() > 0 ? RootNode()->GetChildNodeAtIndex(node->NodeIndex() - 1) : nullptr);
    for (TNestedListRow *row : FDisplayRows)
        if (row->DataNode() == node) {
            SelectRow(row);
            break;
        }
    NotifyNestedListChanged();
}

void TFilterNestedList::AddFilterItems(void *filtersHandle)
{
    // The last top-level node before the append. Nodes ahead of it are untouched, so the redraw
    // can start there.
    TNestedListDataNode *remembered =
        RootNode()->ChildNodesCount() > 0 ? RootNode()->GetChildNodeAtIndex(RootNode()->ChildNodesCount() - 1)
                                          : RootNode();
    // The last old row. If the list was empty this is the root's add row at index 0, which the
    // first new row replaces after the redraw.
    const int rowIndex = FDisplayRows.isEmpty() ? 0 : int(FDisplayRows.size()) - 1;
    LoadListDataFromHandle(filtersHandle);
    DrawFromDataNode(remembered->IsRootNode() ? nullptr : remembered);
    if (rowIndex < FDisplayRows.size()) {
        TNestedListRow *row = FDisplayRows[rowIndex];
        const int clientHeight = viewport()->height();
        if (ContentHeight() > clientHeight) {
            // The target is capped at the largest useful scroll position. A row at 900 in content
            // 1000 high with a 300 high view gives 700. The list only scrolls down here, never
            // back up.
            const int target = std::min(row->y(), ContentHeight() - clientHeight);
            if (verticalScrollBar()->value() < target)
                verticalScrollBar()->setValue(target);
        }
        SelectRow(row);
    }
    NotifyNestedListChanged();
}

void TFilterNestedList::AddOrSetFirstCustomFilterExpression(const QString &Value)
{
    for (TNestedListRow *row : FDisplayRows) {
        auto *filterRow = static_cast<TFilterNestedListRow *>(row);
        auto *node = asFilterNode(row->DataNode());
        if (filterRow->RowType() == frtExpression && node->FilterCriteria == FilterCriteria::CustomExpression) {
            node->Value1 = Value;
            // An existing expression is edited in place, so only its row is refreshed and the tree
            // needs no redraw.
            filterRow->UpdateUIControls();
            HandleRowUIUpdate(filterRow);
            HandleRowContentChange(filterRow);
            return;
        }
    }
    TFilterItem item(FilterCriteria::CustomExpression, Value);
    AddFilterItem(&item);
}

// ---- Editing the selection

QList<TFilterNestedListDataNode *> TFilterNestedList::SelectedNodes() const
{
    QList<TFilterNestedListDataNode *> nodes;
    for (int index : SelectedRowIndexes()) {
        if (index < 0 || index >= FDisplayRows.size())
            continue;
        auto *node = asFilterNode(FDisplayRows[index]->DataNode());
        if (node && !node->IsRootNode() && !nodes.contains(node))
            nodes.append(node);
    }
    return nodes;
}

// Finds the highest top-level branch that contains one of the nodes, which serves as the starting
// point of a redraw covering them all. The result is null when the list is empty.
TNestedListDataNode *TFilterNestedList::TopmostAncestor(const QList<TFilterNestedListDataNode *> &Nodes) const
{
    TNestedListDataNode *top = nullptr;
    for (TFilterNestedListDataNode *node : Nodes) {
        TNestedListDataNode *ancestor = node->ObtainParentNodeUnderRoot();
        if (ancestor && (!top || ancestor->NodeIndex() < top->NodeIndex()))
            top = ancestor;
    }
    return top;
}

void TFilterNestedList::ClearAllFilters() { RemoveAllNodes(); }

void TFilterNestedList::GroupSelectedWithBracket()
{
    QList<TFilterNestedListDataNode *> nodes = SelectedNodes();
    if (nodes.isEmpty())
        return;
    STNestedListSelection saved = ObtainSelection();
    // Selection order depends on the rows, so the nodes are put in index order to keep their
    // sequence inside the new bracket.
    std::stable_sort(nodes.begin(), nodes.end(), [](auto *a, auto *b) { return a->NodeIndex() < b->NodeIndex(); });
    auto *parent = nodes.first()->ParentFilterNode();
    auto *group = new TFilterNestedListDataNode;
    group->FieldType = DatasetFieldTypeDefault;
    group->FilterCriteria = FilterCriteria::Group;
    group->DynamicDateTime = DynamicDateTimeMonthToDate;
    group->DynamicDateTimeUnit = DynamicDateTimeUnitYear;
    group->SetEnable(parent->Enable());
    UpdateDataNodeTexts(group);
    // The bracket goes in before the nodes move, while the first node's index is still valid. With
    // siblings a, b, c, d and b, d selected, it lands at index 1, and the result is a, (b, d), c.
    parent->InsertChildNodeAtIndex(group, nodes.first()->NodeIndex());
    for (TFilterNestedListDataNode *node : nodes) {
        // Each node leaves its old parent before joining the bracket, so it is never a child of
        // two parents.
        node->ParentNode()->RemoveChildNode(node);
        group->AddChildNode(node);
    }
    ClearSelection();
    DrawFromDataNode(parent->IsRootNode() ? nullptr : parent);
    RestoreSelection(saved);
    NotifyNestedListChanged();
}

void TFilterNestedList::ToggleNegateSelected()
{
    const QList<TFilterNestedListDataNode *> nodes = SelectedNodes();
    if (nodes.isEmpty())
        return;
    for (TFilterNestedListDataNode *node : nodes)
        node->Negate = !node->Negate;
    STNestedListSelection saved = ObtainSelection();
    DrawFromDataNode(TopmostAncestor(nodes));
    RestoreSelection(saved);
    NotifyNestedListChanged();
}

void TFilterNestedList::ToggleEnableSelected()
{
    QList<TFilterNestedListDataNode *> nodes;
    for (int index : SelectedRowIndexes()) {
        if (index < 0 || index >= FDisplayRows.size())
            continue;
        auto *row = static_cast<TFilterNestedListRow *>(FDisplayRows[index]);
        // Here only condition and opening rows count, so a selected closing or add row alone
        // toggles nothing.
        if (row->RowType() != frtExpression && row->RowType() != frtOpenBracket)
            continue;
        auto *node = asFilterNode(row->DataNode());
        if (!nodes.contains(node))
            nodes.append(node);
    }
    if (nodes.isEmpty())
        return;
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](auto *a, auto *b) { return a->CurrentLevel() < b->CurrentLevel(); });
    // Walks from the deepest level up, so each node is judged by its ancestors' state before they
    // are toggled. If a bracket went first and became disabled, a selected condition inside it
    // would fail the ancestor check and be skipped.
    for (int i = int(nodes.size()) - 1; i >= 0; --i)
        if (nodes[i]->IsAncestorNodeEnable())
            nodes[i]->SetEnable(!nodes[i]->Enable());
    STNestedListSelection saved = ObtainSelection();
    DrawFromDataNode(TopmostAncestor(nodes));
    RestoreSelection(saved);
    NotifyNestedListChanged();
}

void TFilterNestedList::EnableAll()
{
    for (TNestedListRow *row : FDisplayRows)
        asFilterNode(row->DataNode())->SetEnable(true);
    // A second pass, because a row's look may depend on the nodes around it; the controls are
    // updated once all nodes have their new state.
    for (TNestedListRow *row : FDisplayRows) {
        auto *filterRow = static_cast<TFilterNestedListRow *>(row);
        filterRow->UpdateUIControls();
        HandleRowUIUpdate(filterRow);
        HandleRowContentChange(filterRow);
    }
}

void TFilterNestedList::DisableAll()
{
    for (TNestedListRow *row : FDisplayRows)
        asFilterNode(row->DataNode())->SetEnable(false);
    for (TNestedListRow *row : FDisplayRows) {
        auto *filterRow = static_cast<TFilterNestedListRow *>(row);
        filterRow->UpdateUIControls();
        HandleRowUIUpdate(filterRow);
        HandleRowContentChange(filterRow);
    }
}

void TFilterNestedList::HandleRowEnableDisable(TFilterNestedListRow *Row, bool IsEnable)
{
    auto *node = asFilterNode(Row->DataNode());
    node->SetEnable(IsEnable);
    // Disabling a bracket affects how its content is shown, so the rows below the node are
    // refreshed along with its own rows.
    for (TNestedListRow *row : FDisplayRows)
        if (row->DataNode() == node || row->DataNode()->IsUnderNode(node))
            row->UpdateUIControls();
}

void TFilterNestedList::HandleRowUIUpdate(TFilterNestedListRow *) { UpdateContentWidth(); }

void TFilterNestedList::HandleRowContentChange(TFilterNestedListRow *) { NotifyNestedListChanged(); }

void TFilterNestedList::SelectLastRow()
{
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.last());
}

// ---- Moving

bool TFilterNestedList::CanMoveNode(TNestedListDataNode *Node) const
{
    if (FilterMode == fmNormalFilter || FilterMode == fmChartsDataFilter)
        return true;
    return Node->ParentNode() && Node->ParentNode()->IsRootNode();
}

// Places the node ahead of its sibling, or, where nesting is allowed and the sibling is a bracket,
// at the end inside it. Moving up past a bracket thus enters it from below.
void TFilterNestedList::MoveNodeBefore(TNestedListDataNode *Node, TNestedListDataNode *Sibling)
{
    if ((FilterMode == fmNormalFilter || FilterMode == fmChartsDataFilter) && isGroup(Sibling))
        Sibling->AddChildNode(Node);
    else
        Sibling->ParentNode()->InsertChildNodeAtIndex(Node, Sibling->NodeIndex());
    auto *parent = asFilterNode(Node->ParentNode());
    // A disabled parent disables the node that joins it. An enabled parent leaves the node's own
    // state alone, so moving never enables a filter.
    if (!parent->Enable())
        asFilterNode(Node)->SetEnable(false);
}

// Mirror of MoveNodeBefore: moving down into a bracket makes the node its first child, otherwise
// it goes to the index just behind the sibling.
void TFilterNestedList::MoveNodeAfter(TNestedListDataNode *Node, TNestedListDataNode *Sibling)
{
    if ((FilterMode == fmNormalFilter || FilterMode == fmChartsDataFilter) && isGroup(Sibling))
        Sibling->InsertChildNodeAtIndex(Node, 0);
    else
        Sibling->ParentNode()->InsertChildNodeAtIndex(Node, Sibling->NodeIndex() + 1);
    auto *parent = asFilterNode(Node->ParentNode());
    if (!parent->Enable())
        asFilterNode(Node)->SetEnable(false);
}

void TFilterNestedList::MoveUpNodes()
{
    MoveSelectedNodes(true);
    LayoutDisplayRows();
}

void TFilterNestedList::MoveDownNodes()
{
    MoveSelectedNodes(false);
    LayoutDisplayRows();
}

// ---- Keys and theme

void TFilterNestedList::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    const bool ctrl = Shift & ssCtrl;
    const bool alt = Shift & ssAlt;
    const bool shift = Shift & ssShift;
    switch (Key) {
    case VK_SPACE: ToggleEnableSelected(); break;
    case VK_END:
    case VK_HOME: TNestedList::HandleKeyDown(Sender, Key, Shift); break;
    case VK_UP:
        // Ctrl alone moves the nodes; with Shift or Alt added the key falls back to the base
        // handling.
        if (ctrl && !alt && !shift)
            MoveUpNodes();
        else
            TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VK_DOWN:
        if (ctrl && !alt && !shift)
            MoveDownNodes();
        else
            TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VK_DELETE: DeleteSelectedNodes(true); break;
    case VK_A:
        if (ctrl && !alt)
            TNestedList::HandleKeyDown(Sender, Key, Shift);
        break;
    case VK_C:
        if (ctrl && !alt)
            CopySelectedFilters();
        break;
    case VK_V:
        if (ctrl && !alt)
            PasteFilters();
        break;
    default: break;
    }
}

void TFilterNestedList::ApplyTheme()
{
    TNestedList::ApplyTheme();
    // The dark colours are assigned after the base theme so that they override it; for other
    // themes the base values stay.
    if (ZelmoraOptions.ZelmoraTheme == themeDark) {
        FKeywordFontColor = 0xF0C479;
        FHintsFontColor = 0xC0C0C0;
    }
}

// ---- The value popup

void TFilterNestedList::PopupValueEdit(TFilterNestedListRow *Row, int EditValueType, const QPoint &Pos)
{
    auto *node = asFilterNode(Row->DataNode());
    const int rowIndex = Row->RowIndex();
    const QString value = EditValueType == EditValueTypeValue2 ? node->Value2 : node->Value1;
    const qint32 criteria = node->FilterCriteria;
    const bool isList = criteria == FilterCriteria::InList || criteria == FilterCriteria::NotInList;

    auto *form = new TFilterValuePopupEditForm(parentWidget() ? parentWidget() : this);
    form->ConnType = ConnType;
    form->EditType = fetText;
    if (ConnType != ccMONGODB) {
        const quint32 fieldType = node->FieldType;
        // Relies on the numeric field types lying next to each other between Int and Float in the
        // enumeration. Field types not covered by these branches are edited as text.
        if (fieldType >= DatasetFieldTypeInt && fieldType <= DatasetFieldTypeFloat)
            form->EditType = fetNumber;
        else if (fieldType == DatasetFieldTypeDate)
            form->EditType = fetDate;
        else if (fieldType == DatasetFieldTypeTime || fieldType == DatasetFieldTypeTimeWithTimeZone)
            form->EditType = fetTime;
        else if (fieldType == DatasetFieldTypeDateTime || fieldType == DatasetFieldTypeDateTimeWithTimeZone)
            form->EditType = fetDateTime;
    }
    // Guessing is limited to an empty value, so the type stored with an existing value isn't
    // overridden.
    form->AutoGuessValueType = ConnType == ccMONGODB && value.isEmpty();
    // Several values may be picked only where ApplyPopupValue can hold a list: criteria that are
    // lists already, and the four codes it converts into one.
    form->AllowMultipleSelection = criteria == 1 || criteria == 2 || criteria == 7 || criteria == 9 ||
                                   criteria == FilterCriteria::InList || criteria == FilterCriteria::NotInList;
    // The callbacks keep the row index instead of the row pointer, because a redraw can replace
    // the rows. The receiving methods check the index against the current rows.
    form->ValueEditEvent = [this, rowIndex, EditValueType](QWidget *, const QString &AValue, int AValueType,
                                                           TFilterPopupEditValueContent AContent) {
        return ApplyPopupValue(rowIndex, EditValueType, AValue, AValueType, int(AContent));
    };
    form->ConvertToRawValueEvent = [this, rowIndex](const QString &AValue) {
        return ConvertRowValueToRawValue(rowIndex, AValue);
    };
    form->SetFormCloseEvent([this](QObject *Sender) { ValueFormClose(Sender); });
    // Sample values are looked up by field, so they are offered only when there is a field name
    // and the condition isn't free text.
    if (!node->FieldName.isEmpty() && criteria != FilterCriteria::CustomExpression)
        form->ObtainSampleValueListEvent = ObtainSampleValueListEvent;
    form->SetObtainHintEvent(ObtainHintEvent);
    form->PrepareShow(node->FieldName, value, isList, &FFilterValueTypeList, node->FilterValueType, ValueFormSize,
                      ValueFormWithValuePickerSize);
    if (ValuePickerCustomValueFilterEvent)
        form->setupCustomValueFilter(ValuePickerCustomValueFilterName, ValuePickerCustomValueFilterDefaultChecked,
                                     ValuePickerCustomValueFilterEvent, ValuePickerCustomValueFilterClickedEvent);
    if (ValuePickerCustomValueFilterCustomSetupEvent)
        ValuePickerCustomValueFilterCustomSetupEvent(form, form->ckCustomValueFilter);
    form->PopupModal(Pos.x(), Pos.y());
}

// Stores the popup's result in the row's node. False means the value was rejected and an error was
// shown; true is also returned when the row is gone or nothing could be stored.
bool TFilterNestedList::ApplyPopupValue(int RowIndex, int EditValueType, const QString &Value, int ValueType,
                                        int Content)
{
    if (RowIndex < 0 || RowIndex >= FDisplayRows.size())
        return true;
    auto *row = dynamic_cast<TFilterNestedListRow *>(FDisplayRows[RowIndex]);
    if (!row)
        return true;
    auto *node = asFilterNode(row->DataNode());
    // Known before the criterion is changed below, so the validator treats a list picked for a
    // single-value criterion as a list.
    const bool isList = Content == fvcList || node->FilterCriteria == FilterCriteria::InList ||
                        node->FilterCriteria == FilterCriteria::NotInList;
    // Without a validator nothing is known about the value: it is not stored.
    if (!ValidateValueEvent)
        return true;
    if (!ValidateValueEvent(node->FieldName, Value, isList)) {
        ShowErrorMessage(Localization::rsValueFormatIsInvalid);
        return false;
    }
    if (EditValueType == EditValueTypeValue2)
        node->Value2 = Value;
    else
        node->Value1 = Value;
    node->FilterValueType = TCMFilterValueType(ValueType);
    // A reference, so the assignments below change the node itself. List content turns 1 and 7
    // into InList, and 2 and 9 into NotInList. Single content turns these back into 1 and 2, so a
    // 7 that became a list returns as 1.
    qint32 &criteria = node->FilterCriteria;
    if (Content == fvcList) {
        if (criteria == 1 || criteria == 7)
            criteria = FilterCriteria::InList;
        else if (criteria == 2 || criteria == 9)
            criteria = FilterCriteria::NotInList;
    } else if (Content == fvcSingle) {
        if (criteria == FilterCriteria::InList)
            criteria = 1;
        else if (criteria == FilterCriteria::NotInList)
            criteria = 2;
    }
    // The criterion may have changed, so its text is refreshed before the row reads it.
    UpdateDataNodeTexts(node);
    row->UpdateUIControls();
    HandleRowUIUpdate(row);
    HandleRowContentChange(row);
    return true;
}

QString TFilterNestedList::ConvertRowValueToRawValue(int RowIndex, const QString &Value) const
{
    // Without a converter or a valid row the value passes through unchanged.
    if (RowIndex < 0 || RowIndex >= FDisplayRows.size() || !ConvertToRawValueEvent)
        return Value;
    auto *row = dynamic_cast<TFilterNestedListRow *>(FDisplayRows[RowIndex]);
    if (!row)
        return Value;
    return ConvertToRawValueEvent(asFilterNode(row->DataNode())->FieldName, Value);
}

// Remembers the form's size for the next popup, separately for the form with the value picker and
// the one with the plain editor.
void TFilterNestedList::ValueFormClose(QObject *Sender)
{
    auto *form = dynamic_cast<TFilterValuePopupEditForm *>(Sender);
    if (!form)
        return;
    // isHidden() reports the widget's own state even when the form around it is no longer visible,
    // whereas isVisible() would then be false for both widgets.
    if (!form->vtValuePicker->isHidden())
        ValueFormWithValuePickerSize = form->size();
    else if (!form->meValue->isHidden())
        ValueFormSize = form->size();
}
