#include "SortList.h"

#include "CCZelmora.h"
#include "CMSorts.h"
#include "Localization.h"
#include "SortRows.h"
#include "ZelmoraOptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>

#include <algorithm>

using namespace libkorInterface;

namespace {

constexpr quint16 VK_SPACE = 0x20;
constexpr quint16 VK_END = 0x23;
constexpr quint16 VK_HOME = 0x24;
constexpr quint16 VK_UP = 0x26;
constexpr quint16 VK_DOWN = 0x28;
constexpr quint16 VK_DELETE = 0x2E;
constexpr quint16 VK_A = 0x41;
constexpr quint16 VK_C = 0x43;
constexpr quint16 VK_V = 0x56;

TSortNestedListDataNode *asSortNode(TNestedListDataNode *node) { return static_cast<TSortNestedListDataNode *>(node); }

} // namespace

// ---- Clipboard text of temporary lists

QString FilterSortClipboardText(void *instance)
{
    return CoreFacade ? CoreFacade->copyAsClipboardStringFromExistingFilterSort(instance) : QString();
}

bool PasteFilterSortClipboardText(const QString &text, void *instance)
{
    return CoreFacade && CoreFacade->pasteClipboardStringToExistingFilterSort(text, instance);
}

QList<STSortItem> ReadSortItems(void *sortsHandle)
{
    QList<STSortItem> items;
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
    FSortType = AValue;
    FSortTypeString = AValue == cstAscending    ? QStringLiteral("ASC")
                      : AValue == cstDescending ? QStringLiteral("DESC")
                                                : QString();
}

void TSortNestedListDataNode::LoadFromSortItem(const STSortItem &SortItem)
{
    FieldName = SortItem.FieldName;
    SetSortType(SortItem.SortType);
    Enable = SortItem.Enable;
    SubInfo = SortItem.SubInfo;
}

STSortItem TSortNestedListDataNode::SaveAsSortItem() const { return {FieldName, FSortType, Enable, SubInfo}; }

// ---- TSortNestedList

TSortNestedList::TSortNestedList(QWidget *AOwner) : TNestedList(AOwner)
{
    FRightClickMenu = new QMenu(this);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QPoint content = ContentPanel()->mapFrom(this, at);
        RightClickMenuPopup(FRightClickMenu, &content);
        FRightClickMenu->popup(mapToGlobal(at));
    });
    RootNode();
}

TSortNestedList::~TSortNestedList() = default;

TNestedListDataNode *TSortNestedList::CreateRootNode()
{
    auto *root = new TSortNestedListDataNode;
    root->Enable = true;
    return root;
}

TSortNestedListRow *TSortNestedList::AddRow(TSortNestedListDataNode *Node, TSortRowType RowType, int RowTypeValue)
{
    auto *row = new TSortNestedListRow(this);
    row->SetNestedList(this);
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
    if (FDisplayRows.isEmpty())
        AddRow(SortRootNode(), srtRowAdd, 1);
}

TSortNestedListRow *TSortNestedList::SortRow(int Index) const
{
    return Index >= 0 && Index < FDisplayRows.size() ? static_cast<TSortNestedListRow *>(FDisplayRows[Index])
                                                     : nullptr;
}

void TSortNestedList::NotifyNestedListChanged()
{
    FChanged = true;
    TNestedList::NotifyNestedListChanged();
}

void TSortNestedList::ClearSelection() { SelectRows({}); }

void TSortNestedList::SelectNodeRow(const TNestedListDataNode *Node)
{
    for (TNestedListRow *row : FDisplayRows)
        if (row->DataNode() == Node) {
            SelectRow(row);
            return;
        }
}

// ---- Loading and saving

void TSortNestedList::LoadFromHandle(void *sortsHandle)
{
    ClearSelection();
    RootNode()->RemoveAllChildNodes(true);
    const QList<STSortItem> items = ReadSortItems(sortsHandle);
    for (const STSortItem &item : items) {
        auto *node = new TSortNestedListDataNode;
        node->LoadFromSortItem(item);
        RootNode()->AddChildNode(node);
    }
    DrawFromDataNode(nullptr);
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.first());
}

void TSortNestedList::LoadListData()
{
    LoadFromHandle(SortHandle);
    FChanged = false;
}

void TSortNestedList::LoadListDataWithHandle(void *sortsHandle)
{
    LoadFromHandle(sortsHandle);
    FChanged = true;
}

QList<STSortItem> TSortNestedList::AllItems() const
{
    QList<STSortItem> items;
    TNestedListDataNode *root = const_cast<TSortNestedList *>(this)->RootNode();
    for (int i = 0; i < root->ChildNodesCount(); ++i)
        items.append(asSortNode(root->GetChildNodeAtIndex(i))->SaveAsSortItem());
    return items;
}

void TSortNestedList::SaveListData()
{
    if (!FChanged || !SortHandle)
        return;
    const QList<STSortItem> items = AllItems();
    {
        TCMSorts sorts;
        sorts.FCCHandle = SortHandle;
        TCMAccessBracket bracket(sorts, TCMAccessBracket::ReadWrite);
        sorts.removeAllSort();
    }
    AppendSortItems(SortHandle, items);
    FChanged = false;
}

// ---- Sorted-field bookkeeping

void TSortNestedList::CollectSortedFields()
{
    FSortedFields.clear();
    FSortedFieldTypes.clear();
    FSortedFieldSubInfos.clear();
    for (const STSortItem &item : AllItems()) {
        if (!item.Enable || FSortedFields.contains(item.FieldName, Qt::CaseInsensitive))
            continue;
        FSortedFields.append(item.FieldName);
        FSortedFieldTypes.append(item.SortType);
        FSortedFieldSubInfos.append(item.SubInfo);
    }
}

bool TSortNestedList::IsFieldSorted(const QString &FieldName) const
{
    return FSortedFields.contains(FieldName, Qt::CaseInsensitive);
}

TCMTableColumnSortType TSortNestedList::ObtainFieldSortType(const QString &FieldName) const
{
    for (int i = 0; i < FSortedFields.size(); ++i)
        if (FSortedFields[i].compare(FieldName, Qt::CaseInsensitive) == 0)
            return FSortedFieldTypes[i];
    return cstDefault;
}

// ---- Editing

void TSortNestedList::AddNewSortNode(int Index)
{
    auto *node = new TSortNestedListDataNode;
    if (FFieldList.Count() > 0) {
        node->FieldName = FFieldList.Names[0];
        if (!FFieldSubInfoList.isEmpty())
            node->SubInfo = FFieldSubInfoList[0];
        CollectSortedFields();
        for (int i = 0; i < FFieldList.Count(); ++i)
            if (!FSortedFields.contains(FFieldList.Names[i], Qt::CaseInsensitive)) {
                node->FieldName = FFieldList.Names[i];
                if (i < FFieldSubInfoList.size())
                    node->SubInfo = FFieldSubInfoList[i];
                break;
            }
    }
    if (Index == -1)
        RootNode()->AddChildNode(node);
    else
        RootNode()->InsertChildNodeAtIndex(node, Index);
    ClearSelection();
    DrawFromDataNode(node->NodeIndex() > 0 ? RootNode()->GetChildNodeAtIndex(node->NodeIndex() - 1) : nullptr);
    SelectNodeRow(node);
    NotifyNestedListChanged();
}

void TSortNestedList::AddSortItem(const STSortItem &SorItem, bool ClearExistingSortItems)
{
    if (ClearExistingSortItems) {
        ClearSelection();
        RootNode()->RemoveAllChildNodes(true);
    }
    auto *node = new TSortNestedListDataNode;
    node->LoadFromSortItem(SorItem);
    RootNode()->AddChildNode(node);
    ClearSelection();
    const int count = RootNode()->ChildNodesCount();
    DrawFromDataNode(count >= 2 ? RootNode()->GetChildNodeAtIndex(count - 2) : nullptr);
    SelectNodeRow(node);
    NotifyNestedListChanged();
}

void TSortNestedList::ClearAllSorts()
{
    if (RootNode()->ChildNodesCount() == 0)
        return;
    ClearSelection();
    RootNode()->RemoveAllChildNodes(true);
    DrawFromDataNode(nullptr);
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.first());
    NotifyNestedListChanged();
}

void TSortNestedList::EnableAll()
{
    for (TNestedListRow *row : FDisplayRows) {
        asSortNode(row->DataNode())->Enable = true;
        row->UpdateUIControls();
    }
    NotifyNestedListChanged();
}

void TSortNestedList::DisableAll()
{
    for (TNestedListRow *row : FDisplayRows) {
        asSortNode(row->DataNode())->Enable = false;
        row->UpdateUIControls();
    }
    NotifyNestedListChanged();
}

void TSortNestedList::ToggleEnableSelected()
{
    if (SelectedRowIndexes().isEmpty())
        return;
    QList<TSortNestedListDataNode *> nodes;
    for (int index : SelectedRowIndexes()) {
        TSortNestedListRow *row = SortRow(index);
        if (row && row->RowType() == srtExpression && !nodes.contains(asSortNode(row->DataNode())))
            nodes.append(asSortNode(row->DataNode()));
    }
    if (nodes.isEmpty())
        return;
    TSortNestedListDataNode *top = nodes.first();
    for (TSortNestedListDataNode *node : nodes) {
        node->Enable = !node->Enable;
        if (node->NodeIndex() < top->NodeIndex())
            top = node;
    }
    STNestedListSelection saved = ObtainSelection();
    DrawFromDataNode(top);
    RestoreSelection(saved);
    NotifyNestedListChanged();
}

// ---- Clipboard

void TSortNestedList::CopyItems(const QList<STSortItem> &Items)
{
    if (!CoreFacade)
        return;
    void *instance = CoreFacade->createInstanceForLoadingExistingFilterSort(Sorts);
    if (!instance)
        return;
    AppendSortItems(instance, Items);
    QGuiApplication::clipboard()->setText(FilterSortClipboardText(instance));
    CoreFacade->freeFilterSortInstance(instance);
}

void TSortNestedList::CopyAllSorts() { CopyItems(AllItems()); }

void TSortNestedList::CopySelectedSorts()
{
    QList<int> indexes = SelectedRowIndexes();
    std::sort(indexes.begin(), indexes.end());
    QList<STSortItem> items;
    for (int index : indexes) {
        TSortNestedListRow *row = SortRow(index);
        if (row && row->RowType() == srtExpression)
            items.append(asSortNode(row->DataNode())->SaveAsSortItem());
    }
    CopyItems(items);
}

void TSortNestedList::PasteSorts()
{
    if (!CoreFacade)
        return;
    void *instance = CoreFacade->createInstanceForLoadingExistingFilterSort(Sorts);
    if (!instance)
        return;
    AppendSortItems(instance, AllItems());
    if (PasteFilterSortClipboardText(QGuiApplication::clipboard()->text(), instance)) {
        LoadListDataWithHandle(instance);
        if (!FDisplayRows.isEmpty())
            SelectRow(FDisplayRows.last());
        NotifyNestedListChanged();
    }
    CoreFacade->freeFilterSortInstance(instance);
}

// ---- Host updates

void TSortNestedList::UpdateFieldNames(const QList<QPair<QString, QString>> &ADict)
{
    if (ADict.isEmpty())
        return;
    auto lookup = [&ADict](const QString &name, QString &to) {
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
        fields.AddObject(lookup(FFieldList.Names[i], to) ? to : FFieldList.Names[i], FFieldList.Objects[i]);
    }
    if (ConnType == ccMONGODB)
        fields.Sort();
    FFieldList = fields;
    QList<TNestedListRow *> changed;
    for (TNestedListRow *row : FDisplayRows) {
        auto *sortRow = static_cast<TSortNestedListRow *>(row);
        QString to;
        if (sortRow->RowType() == srtExpression && lookup(asSortNode(row->DataNode())->FieldName, to)) {
            asSortNode(row->DataNode())->FieldName = to;
            changed.append(row);
        }
    }
    if (changed.isEmpty())
        return;
    setUpdatesEnabled(false);
    for (TNestedListRow *row : changed)
        row->UpdateUIControls();
    setUpdatesEnabled(true);
    update();
    NotifyNestedListChanged();
}

void TSortNestedList::UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                                          const QList<bool> &AWarningList)
{
    if (AFieldList.isEmpty() || AFieldList.size() != AMessageList.size() || AFieldList.size() != AWarningList.size())
        return;
    QHash<QString, bool> flags;
    QHash<QString, QString> messages;
    for (int i = 0; i < AFieldList.size(); ++i) {
        if (flags.contains(AFieldList[i]))
            continue;
        flags.insert(AFieldList[i], AWarningList[i]);
        if (AWarningList[i] && !AMessageList[i].isEmpty())
            messages.insert(AFieldList[i], AMessageList[i]);
    }
    QList<TNestedListRow *> changed;
    for (TNestedListRow *row : FDisplayRows) {
        auto *node = asSortNode(row->DataNode());
        const bool flag = flags.value(node->FieldName, false);
        const QString message = messages.value(node->FieldName);
        if (node->HasWarning() != flag || node->WarningMessage() != message) {
            node->SetHasWarning(flag);
            node->SetWarningMessage(message);
            changed.append(row);
        }
    }
    if (changed.isEmpty())
        return;
    setUpdatesEnabled(false);
    for (TNestedListRow *row : changed)
        row->UpdateUIControls();
    setUpdatesEnabled(true);
    update();
}

void TSortNestedList::HandleRowContentChange(TSortNestedListRow *) { NotifyNestedListChanged(); }

// ---- Menu, keys and theme

void TSortNestedList::RightClickMenuPopup(QObject *Sender, const QPoint *ContentPoint)
{
    FRightClickMenu->clear();
    FPopupRow = nullptr;
    if (Sender == FRightClickMenu && ContentPoint)
        FPopupRow = FindRowAtPoint(*ContentPoint);
    auto add = [this](const QString &caption, std::function<void()> action) {
        FRightClickMenu->addAction(caption, this, std::move(action));
    };
    auto *popupRow = static_cast<TSortNestedListRow *>(FPopupRow);
    const bool hasItems = !FDisplayRows.isEmpty() && FDisplayRows.first()->RowTypeValue() == 0;
    if (!popupRow) {
        add(Localization::rsListAdd, [this] { AddNewSortNode(-1); });
        add(Localization::rsListClearAll, [this] { ClearAllSorts(); });
    } else if (SelectedRowIndexes().size() > 1) {
        add(Localization::rsListDeleteSelected, [this] { DeleteSelectedNodes(true); });
    } else if (popupRow->RowType() == srtRowAdd) {
        add(Localization::rsListAdd, [this] { AddNewSortNode(-1); });
        add(Localization::rsListClearAll, [this] { ClearAllSorts(); });
    } else {
        const int index = popupRow->DataNode()->NodeIndex();
        add(Localization::rsListAdd, [this] { AddNewSortNode(-1); });
        add(Localization::rsListInsert, [this, index] { AddNewSortNode(index); });
        add(Localization::rsListDelete, [this] { DeleteSelectedNodes(true); });
        add(Localization::rsListClearAll, [this] { ClearAllSorts(); });
        FRightClickMenu->addSeparator();
        add(Localization::rsListMoveUp + QStringLiteral("\tCtrl+Up"), [this] { MoveUpNodes(); });
        add(Localization::rsListMoveDown + QStringLiteral("\tCtrl+Down"), [this] { MoveDownNodes(); });
    }
    if (hasItems) {
        FRightClickMenu->addSeparator();
        add(Localization::rsListEnableAll, [this] { EnableAll(); });
        add(Localization::rsListDisableAll, [this] { DisableAll(); });
    }
    FRightClickMenu->addSeparator();
    if (popupRow && !SelectedRowIndexes().isEmpty() && popupRow->RowType() == srtExpression)
        add(Localization::rsListCopy, [this] { CopySelectedSorts(); });
    if (hasItems)
        add(Localization::rsListCopyAllSorts, [this] { CopyAllSorts(); });
    add(Localization::rsListPaste, [this] { PasteSorts(); });
}

void TSortNestedList::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    const bool ctrl = (Shift & ssCtrl) && !(Shift & ssAlt);
    switch (Key) {
    case VK_SPACE: ToggleEnableSelected(); break;
    case VK_DELETE: DeleteSelectedNodes(true); break;
    case VK_HOME:
    case VK_END: TNestedList::HandleKeyDown(Sender, Key, Shift); break;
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
            CopySelectedSorts();
        break;
    case VK_V:
        if (ctrl)
            PasteSorts();
        break;
    default: break;
    }
}

void TSortNestedList::ApplyTheme()
{
    TNestedList::ApplyTheme();
    if (ZelmoraOptions.ZelmoraTheme == themeDark) {
        FKeywordFontColor = 0xF0C479; // RGB(121, 196, 240)
        FHintsFontColor = 0x808080;
    }
}
