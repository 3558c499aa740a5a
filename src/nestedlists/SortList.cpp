/*
 * Keeps an editable list of sort items in step with a core sort list. Items come in through
 * ReadSortItems and become data nodes; drawing turns each node into a row, and saving turns the
 * nodes back into items for AppendSortItems. Questions about which fields are sorted are answered
 * from lists that CollectUsedFields gathers, so that method has to run after a change before the
 * answers reflect it.
 */
#include "SortList.h"

#include "CMSorts.h"
#include "Localization.h"
#include "SortRows.h"

using namespace libkorInterface;

namespace {

TSortNestedListDataNode *asSortNode(TNestedListDataNode *node) { return static_cast<TSortNestedListDataNode *>(node); }

} // namespace

// ---- Core sort lists

QList<STSortItem> ReadSortItems(void *sortsHandle)
{
    QList<STSortItem> items;
    // A null handle reads as an empty list.
    if (!sortsHandle)
        return items;
    TCMSorts sorts;
    sorts.FCCHandle = sortsHandle;
    TCMAccessBracket bracket(sorts, TCMAccessBracket::Read);
    const quint32 count = sorts.SortsCount();
    for (quint32 i = 0; i < count; ++i) {
        TCMSort sort;
        sort.FCCHandle = sorts.GetSort(qint32(i));
        TCMAccessBracket itemBracket(sort, TCMAccessBracket::Read);
        // The values are copied out while both brackets are open, so the result can be used after
        // access to the core list has ended.
        STSortItem item;
        item.Enable = sort.Enable();
        item.FieldName = sort.FieldName();
        item.SortType = sort.GetSortType();
        item.SubInfo = sort.SubInfo();
        items.append(item);
    }
    return items;
}

void AppendSortItems(void *sortsHandle, const QList<STSortItem> &Items)
{
    TCMSorts sorts;
    sorts.FCCHandle = sortsHandle;
    TCMAccessBracket bracket(sorts, TCMAccessBracket::ReadWrite);
    // The count is taken before anything is inserted, because it gives the position of the first
    // new sort. With 2 sorts present and 3 items to add, the new ones are reached at 2, 3 and 4.
    const qint32 first = qint32(sorts.SortsCount());
    for (int i = 0; i < Items.size(); ++i) {
        sorts.insertSort(-1);
        TCMSort sort;
        sort.FCCHandle = sorts.GetSort(first + i);
        TCMAccessBracket itemBracket(sort, TCMAccessBracket::ReadWrite);
        sort.setEnable(Items[i].Enable);
        sort.setFieldName(Items[i].FieldName);
        sort.SetSortType(Items[i].SortType);
        sort.setSubInfo(Items[i].SubInfo);
    }
}

// ---- TSortNestedListDataNode

void TSortNestedListDataNode::SetSortType(TCMTableColumnSortType AValue)
{
    // Type and text change together here. A type that is neither ascending nor descending leaves
    // the text empty, which the row shows as "<?>".
    FSortType = AValue;
    FSortTypeString = AValue == cstAscending    ? QStringLiteral("ASC")
                      : AValue == cstDescending ? QStringLiteral("DESC")
                                                : QString();
}

void TSortNestedListDataNode::LoadFromSortItem(const STSortItem &SortItem)
{
    FieldName = SortItem.FieldName;
    // Goes through the setter so that the text shown matches the loaded type.
    SetSortType(SortItem.SortType);
    Enable = SortItem.Enable;
    SubInfo = SortItem.SubInfo;
}

STSortItem TSortNestedListDataNode::SaveAsSortItem() const { return {FieldName, FSortType, Enable, SubInfo}; }

// ---- TSortNestedList

TSortNestedList::TSortNestedList(QWidget *AOwner) : TFieldNestedList(AOwner, Sorts) { RootNode(); }

TSortNestedList::~TSortNestedList() = default;

// SortRootNode casts the root statically to this type, so the root has to be created as one.
TNestedListDataNode *TSortNestedList::CreateRootNode() { return new TSortNestedListDataNode; }

TSortNestedListRow *TSortNestedList::AddRow(TSortNestedListDataNode *Node, TSortRowType RowType, int RowTypeValue)
{
    auto *row = new TSortNestedListRow(this);
    row->SetNestedList(this);
    // List and node are set before SetUpFont, since that call also colours the labels and skips
    // the sort labels while either is missing.
    row->SetDataNode(Node);
    row->SetBackgroundColor(BackgroundColor());
    row->SetUpFont();
    row->SetRowType(RowType);
    row->SetRowTypeValue(RowTypeValue);
    FDisplayRows.append(row);
    return row;
}

void TSortNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    if (DataNode)
        AddRow(asSortNode(DataNode), srtExpression, 0);
}

void TSortNestedList::DrawExtraRows()
{
    // The add row appears only when no item row was drawn. It is bound to the root node, whose
    // child count decides whether the row shows its hint.
    if (FDisplayRows.isEmpty())
        AddRow(SortRootNode(), srtRowAdd, 1);
}

TSortNestedListRow *TSortNestedList::SortRow(int Index) const
{
    return Index >= 0 && Index < FDisplayRows.size() ? static_cast<TSortNestedListRow *>(FDisplayRows[Index])
                                                     : nullptr;
}

QString TSortNestedList::CopyAllCaption() const { return Localization::rsListCopyAllSorts; }

// ---- The core sort list

QList<TFieldNestedListDataNode *> TSortNestedList::ReadNodes(void *Handle) const
{
    // The nodes are newly allocated and not kept by this method; the caller receives them.
    QList<TFieldNestedListDataNode *> nodes;
    for (const STSortItem &item : ReadSortItems(Handle)) {
        auto *node = new TSortNestedListDataNode;
        node->LoadFromSortItem(item);
        nodes.append(node);
    }
    return nodes;
}

void TSortNestedList::AppendNodes(void *Handle, const QList<TFieldNestedListDataNode *> &Nodes) const
{
    QList<STSortItem> items;
    for (TFieldNestedListDataNode *node : Nodes)
        items.append(asSortNode(node)->SaveAsSortItem());
    AppendSortItems(Handle, items);
}

void TSortNestedList::ClearCoreList(void *Handle) const
{
    TCMSorts sorts;
    sorts.FCCHandle = Handle;
    TCMAccessBracket bracket(sorts, TCMAccessBracket::ReadWrite);
    sorts.removeAllSort();
}

// ---- Sorted fields

void TSortNestedList::CollectUsedFields()
{
    // Rebuilt in the order of the used field nodes, because ObtainFieldSortType uses one index for
    // both the field names and these types.
    FSortedFieldTypes.clear();
    for (TFieldNestedListDataNode *node : CollectUsedFieldNodes())
        FSortedFieldTypes.append(asSortNode(node)->SortType());
}

bool TSortNestedList::IsFieldSorted(const QString &FieldName) const
{
    return UsedFields().contains(FieldName, Qt::CaseInsensitive);
}

TCMTableColumnSortType TSortNestedList::ObtainFieldSortType(const QString &FieldName) const
{
    // Case is ignored and the first match wins, so a field listed twice reports the order of its
    // earlier entry. An unsorted field gives cstDefault.
    for (int i = 0; i < UsedFields().size(); ++i)
        if (UsedFields()[i].compare(FieldName, Qt::CaseInsensitive) == 0)
            return FSortedFieldTypes[i];
    return cstDefault;
}

// ---- Editing

void TSortNestedList::TakeField(TFieldNestedListDataNode *Node, int FieldIndex)
{
    TFieldNestedList::TakeField(Node, FieldIndex);
    // The sub-info list may be shorter than the name list; the node then keeps the sub-info it
    // had. FieldIndex must not be negative, as only the upper end is checked.
    if (FieldIndex < FFieldSubInfoList.size())
        asSortNode(Node)->SubInfo = FFieldSubInfoList[FieldIndex];
}

void TSortNestedList::AddSortItem(const STSortItem &SorItem, bool ClearExistingSortItems)
{
    if (ClearExistingSortItems) {
        // The selection is dropped before the nodes it may refer to are removed.
        ClearSelection();
        RootNode()->RemoveAllChildNodes(true);
    }
    auto *node = new TSortNestedListDataNode;
    node->LoadFromSortItem(SorItem);
    RootNode()->AddChildNode(node);
    ClearSelection();
    const int count = RootNode()->ChildNodesCount();
    // Drawing restarts at the node before the new one: with 3 children that is index 1. A lone
    // child has no predecessor, so null is passed. The new node needs its row before SelectNodeRow
    // can select it, and listeners are told last.
    DrawFromDataNode(count >= 2 ? RootNode()->GetChildNodeAtIndex(count - 2) : nullptr);
    SelectNodeRow(node);
    NotifyNestedListChanged();
}
