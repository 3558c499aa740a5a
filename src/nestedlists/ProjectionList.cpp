#include "ProjectionList.h"

#include "CCZelmora.h"
#include "CMProjections.h"
#include "Localization.h"
#include "ProjectionRows.h"
#include "SortList.h"
#include "ZelmoraOptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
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

TProjectionNestedListDataNode *asNode(TNestedListDataNode *node)
{
    return static_cast<TProjectionNestedListDataNode *>(node);
}

} // namespace

void TProjectionNestedListDataNode::LoadFromProjectionItem(const STProjectionItem &ProjectionItem)
{
    Enable = ProjectionItem.Enable;
    FieldName = ProjectionItem.FieldName;
    IsCustom = ProjectionItem.IsCustom;
}

STProjectionItem TProjectionNestedListDataNode::SaveAsProjectionItem() const { return {Enable, FieldName, IsCustom}; }

TProjectionNestedList::TProjectionNestedList(QWidget *AOwner) : TNestedList(AOwner)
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

TProjectionNestedList::~TProjectionNestedList() = default;

TNestedListDataNode *TProjectionNestedList::CreateRootNode()
{
    auto *root = new TProjectionNestedListDataNode;
    root->Enable = true;
    return root;
}

void TProjectionNestedList::DrawDataNode(TNestedListDataNode *DataNode)
{
    auto *row = new TProjectionNestedListDataRow(this);
    row->SetNestedList(this);
    row->SetDataNode(DataNode);
    row->SetBackgroundColor(BackgroundColor());
    row->SetUpFont();
    FDisplayRows.append(row);
}

void TProjectionNestedList::DrawExtraRows()
{
    if (!FDisplayRows.isEmpty())
        return;
    auto *row = new TProjectionNestedListFooterRow(this);
    row->SetNestedList(this);
    row->SetDataNode(RootNode());
    row->SetBackgroundColor(BackgroundColor());
    row->SetUpFont();
    FDisplayRows.append(row);
}

TProjectionNestedListDataRow *TProjectionNestedList::DataRow(int Index) const
{
    if (Index < 0 || Index >= FDisplayRows.size())
        return nullptr;
    return dynamic_cast<TProjectionNestedListDataRow *>(FDisplayRows[Index]);
}

void TProjectionNestedList::NotifyNestedListChanged()
{
    FChanged = true;
    TNestedList::NotifyNestedListChanged();
}

void TProjectionNestedList::ClearSelection() { SelectRows({}); }

void TProjectionNestedList::SelectNodeRow(const TNestedListDataNode *Node)
{
    for (TNestedListRow *row : FDisplayRows)
        if (row->DataNode() == Node) {
            SelectRow(row);
            return;
        }
}

QList<TNestedListDataNode *> TProjectionNestedList::SelectedDataNodes() const
{
    QList<TNestedListDataNode *> nodes;
    for (int index : SelectedRowIndexes())
        if (TProjectionNestedListDataRow *row = DataRow(index); row && !nodes.contains(row->DataNode()))
            nodes.append(row->DataNode());
    return nodes;
}

// ---- Loading and saving

void TProjectionNestedList::LoadFromHandle(void *projectionsHandle)
{
    ClearSelection();
    RootNode()->RemoveAllChildNodes(true);
    QList<STProjectionItem> items;
    if (projectionsHandle) {
        TCMProjections projections;
        projections.FCCHandle = projectionsHandle;
        TCMAccessBracket bracket(projections, TCMAccessBracket::Read);
        const quint32 count = projections.ProjectionsCount();
        for (quint32 i = 0; i < count; ++i) {
            TCMProjection projection;
            projection.FCCHandle = projections.GetProjection(qint32(i));
            TCMAccessBracket itemBracket(projection, TCMAccessBracket::Read);
            items.append({projection.Enable(), projection.FieldName(), projection.IsCustom()});
        }
    }
    for (const STProjectionItem &item : items) {
        auto *node = new TProjectionNestedListDataNode;
        node->LoadFromProjectionItem(item);
        RootNode()->AddChildNode(node);
    }
    DrawFromDataNode(nullptr);
    if (!FDisplayRows.isEmpty())
        SelectRow(FDisplayRows.first());
}

void TProjectionNestedList::LoadListData()
{
    LoadFromHandle(ProjectionHandle);
    FChanged = false;
}

void TProjectionNestedList::LoadListDataWithHandle(void *projectionsHandle)
{
    LoadFromHandle(projectionsHandle);
    FChanged = true;
}

QList<STProjectionItem> TProjectionNestedList::AllItems() const
{
    QList<STProjectionItem> items;
    TNestedListDataNode *root = const_cast<TProjectionNestedList *>(this)->RootNode();
    for (int i = 0; i < root->ChildNodesCount(); ++i)
        items.append(asNode(root->GetChildNodeAtIndex(i))->SaveAsProjectionItem());
    return items;
}

void TProjectionNestedList::WriteItems(void *projectionsHandle, const QList<STProjectionItem> &Items)
{
    TCMProjections projections;
    projections.FCCHandle = projectionsHandle;
    TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
    const qint32 first = qint32(projections.ProjectionsCount());
    for (int i = 0; i < Items.size(); ++i) {
        projections.insertProjection(-1);
        TCMProjection projection;
        projection.FCCHandle = projections.GetProjection(first + i);
        TCMAccessBracket itemBracket(projection, TCMAccessBracket::ReadWrite);
        projection.setEnable(Items[i].Enable);
        projection.setFieldName(Items[i].FieldName);
        projection.setIsCustom(Items[i].IsCustom);
    }
}

void TProjectionNestedList::SaveListData()
{
    if (!FChanged || !ProjectionHandle)
        return;
    const QList<STProjectionItem> items = AllItems();
    {
        TCMProjections projections;
        projections.FCCHandle = ProjectionHandle;
        TCMAccessBracket bracket(projections, TCMAccessBracket::ReadWrite);
        projections.removeAllProjection();
    }
    WriteItems(ProjectionHandle, items);
    FChanged = false;
}

void TProjectionNestedList::CollectProjectedFields()
{
    FProjectedFields.clear();
    for (const STProjectionItem &item : AllItems())
        if (item.Enable && !FProjectedFields.contains(item.FieldName, Qt::CaseInsensitive))
            FProjectedFields.append(item.FieldName);
}

// ---- Editing

void TProjectionNestedList::AddNewProjectionNode(int Index)
{
    auto *node = new TProjectionNestedListDataNode;
    if (FFieldList.Count() > 0) {
        node->FieldName = FFieldList.Names[0];
        CollectProjectedFields();
        for (int i = 0; i < FFieldList.Count(); ++i)
            if (!FProjectedFields.contains(FFieldList.Names[i], Qt::CaseInsensitive)) {
                node->FieldName = FFieldList.Names[i];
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

void TProjectionNestedList::ClearAllProjections()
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

void TProjectionNestedList::EnableAll()
{
    for (TNestedListRow *row : FDisplayRows) {
        asNode(row->DataNode())->Enable = true;
        row->UpdateUIControls();
    }
    NotifyNestedListChanged();
}

void TProjectionNestedList::DisableAll()
{
    for (TNestedListRow *row : FDisplayRows) {
        asNode(row->DataNode())->Enable = false;
        row->UpdateUIControls();
    }
    NotifyNestedListChanged();
}

void TProjectionNestedList::ToggleEnableSelected()
{
    const QList<TNestedListDataNode *> nodes = SelectedDataNodes();
    if (nodes.isEmpty())
        return;
    TNestedListDataNode *top = nodes.first();
    for (TNestedListDataNode *node : nodes) {
        asNode(node)->Enable = !asNode(node)->Enable;
        if (node->NodeIndex() < top->NodeIndex())
            top = node;
    }
    STNestedListSelection saved = ObtainSelection();
    DrawFromDataNode(top);
    RestoreSelection(saved);
    NotifyNestedListChanged();
}

// ---- Clipboard

void TProjectionNestedList::CopyItems(const QList<STProjectionItem> &Items)
{
    if (!CoreFacade)
        return;
    void *instance = CoreFacade->createInstanceForLoadingExistingFilterSort(Projections);
    if (!instance)
        return;
    WriteItems(instance, Items);
    QGuiApplication::clipboard()->setText(FilterSortClipboardText(instance));
    CoreFacade->freeFilterSortInstance(instance);
}

void TProjectionNestedList::CopyAllProjections() { CopyItems(AllItems()); }

void TProjectionNestedList::CopySelectedProjections()
{
    QList<int> indexes = SelectedRowIndexes();
    std::sort(indexes.begin(), indexes.end());
    QList<STProjectionItem> items;
    for (int index : indexes)
        if (TProjectionNestedListDataRow *row = DataRow(index))
            items.append(asNode(row->DataNode())->SaveAsProjectionItem());
    CopyItems(items);
}

void TProjectionNestedList::PasteProjections()
{
    if (!CoreFacade)
        return;
    void *instance = CoreFacade->createInstanceForLoadingExistingFilterSort(Projections);
    if (!instance)
        return;
    WriteItems(instance, AllItems());
    if (PasteFilterSortClipboardText(QGuiApplication::clipboard()->text(), instance)) {
        LoadListDataWithHandle(instance);
        if (!FDisplayRows.isEmpty())
            SelectRow(FDisplayRows.last());
        NotifyNestedListChanged();
    }
    CoreFacade->freeFilterSortInstance(instance);
}

// ---- Host updates

void TProjectionNestedList::UpdateFieldNames(const QList<QPair<QString, QString>> &ADict)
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
    for (int i = 0; i < FDisplayRows.size(); ++i) {
        QString to;
        if (DataRow(i) && lookup(asNode(FDisplayRows[i]->DataNode())->FieldName, to)) {
            asNode(FDisplayRows[i]->DataNode())->FieldName = to;
            changed.append(FDisplayRows[i]);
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

void TProjectionNestedList::UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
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
    for (int i = 0; i < FDisplayRows.size(); ++i) {
        if (!DataRow(i))
            continue;
        auto *node = asNode(FDisplayRows[i]->DataNode());
        const bool flag = flags.value(node->FieldName, false);
        const QString message = messages.value(node->FieldName);
        if (node->HasWarning() != flag || node->WarningMessage() != message) {
            node->SetHasWarning(flag);
            node->SetWarningMessage(message);
            changed.append(FDisplayRows[i]);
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

void TProjectionNestedList::HandleRowContentChange(TNestedListRow *) { NotifyNestedListChanged(); }

// ---- Menu, keys and theme

void TProjectionNestedList::RightClickMenuPopup(QObject *Sender, const QPoint *ContentPoint)
{
    FRightClickMenu->clear();
    FPopupRow = nullptr;
    if (Sender == FRightClickMenu && ContentPoint)
        FPopupRow = FindRowAtPoint(*ContentPoint);
    auto add = [this](const QString &caption, std::function<void()> action) {
        FRightClickMenu->addAction(caption, this, std::move(action));
    };
    const bool hasItems = !FDisplayRows.isEmpty() && FDisplayRows.first()->CanDeleteRow();
    const bool dataRow = FPopupRow && FPopupRow->CanDeleteRow();
    if (!FPopupRow) {
        add(Localization::rsListAdd, [this] { AddNewProjectionNode(-1); });
        add(Localization::rsListClearAll, [this] { ClearAllProjections(); });
    } else if (SelectedRowIndexes().size() > 1) {
        add(Localization::rsListDeleteSelected, [this] { DeleteSelectedNodes(true); });
    } else if (dataRow) {
        const int index = FPopupRow->DataNode()->NodeIndex();
        add(Localization::rsListAdd, [this] { AddNewProjectionNode(-1); });
        add(Localization::rsListInsert, [this, index] { AddNewProjectionNode(index); });
        add(Localization::rsListDelete, [this] { DeleteSelectedNodes(true); });
        add(Localization::rsListClearAll, [this] { ClearAllProjections(); });
        FRightClickMenu->addSeparator();
        add(Localization::rsListMoveUp + QStringLiteral("\tCtrl+Up"), [this] { MoveUpNodes(); });
        add(Localization::rsListMoveDown + QStringLiteral("\tCtrl+Down"), [this] { MoveDownNodes(); });
    } else {
        add(Localization::rsListAdd, [this] { AddNewProjectionNode(-1); });
        add(Localization::rsListClearAll, [this] { ClearAllProjections(); });
    }
    if (hasItems) {
        FRightClickMenu->addSeparator();
        add(Localization::rsListEnableAll, [this] { EnableAll(); });
        add(Localization::rsListDisableAll, [this] { DisableAll(); });
    }
    FRightClickMenu->addSeparator();
    if (dataRow && !SelectedRowIndexes().isEmpty())
        add(Localization::rsListCopy, [this] { CopySelectedProjections(); });
    if (hasItems)
        add(Localization::rsListCopyAllProjections, [this] { CopyAllProjections(); });
    add(Localization::rsListPaste, [this] { PasteProjections(); });
}

void TProjectionNestedList::HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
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
            CopySelectedProjections();
        break;
    case VK_V:
        if (ctrl)
            PasteProjections();
        break;
    default: break;
    }
}

void TProjectionNestedList::ApplyTheme()
{
    TNestedList::ApplyTheme();
    if (ZelmoraOptions.ZelmoraTheme == themeDark) {
        FKeywordFontColor = 0xF0C479; // RGB(121, 196, 240)
        FHintsFontColor = 0x808080;
    }
}
