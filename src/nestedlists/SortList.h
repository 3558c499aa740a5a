// The sort list: the editing surface of the sort editor. A flat list of
// sort items (field, ascending or descending, enabled or not) that the user
// adds, inserts, deletes, reorders, enables and disables with the mouse, the
// keyboard and a context menu; it loads its items from a core sort list and
// writes them back. Its rows are TSortNestedListRow.
#pragma once

#include "FilterNestedList.h"
#include "KorInterface.h"
#include "NestedList.h"

#include <QHash>
#include <QSize>
#include <QStringList>

class QMenu;
class TSortNestedListRow;

// One sort item as it travels between nodes, the core library and callers.
struct STSortItem {
    QString FieldName;
    libkorInterface::TCMTableColumnSortType SortType = libkorInterface::cstDefault;
    bool Enable = false;
    QString SubInfo;
};

enum TSortRowType { srtExpression, srtRowAdd };

class TSortNestedListDataNode : public TNestedListWarningStatusDataNode
{
public:
    TSortNestedListDataNode() = default;

    QString FieldName;
    libkorInterface::TCMTableColumnSortType SortType() const { return FSortType; }
    // Sets the sort type and the text the row shows for it.
    void SetSortType(libkorInterface::TCMTableColumnSortType AValue);
    QString SortTypeString() const { return FSortTypeString; }
    bool Enable = true;
    QString SubInfo;

    void LoadFromSortItem(const STSortItem &SortItem);
    STSortItem SaveAsSortItem() const;

private:
    libkorInterface::TCMTableColumnSortType FSortType = libkorInterface::cstAscending;
    QString FSortTypeString = QStringLiteral("ASC");
};

class TSortNestedList : public TNestedList
{
public:
    explicit TSortNestedList(QWidget *AOwner = nullptr);
    ~TSortNestedList() override;

    void *SortHandle = nullptr;
    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    bool AllowCustomFieldName = false;
    QSize FieldNameFormSize = QSize(0, 0);

    TColor KeywordFontColor() const { return FKeywordFontColor; }
    TColor HintsFontColor() const { return FHintsFontColor; }
    // The names the user can choose (each may carry the caller's number)
    // and their sub-infos, position for position.
    TFilterStringList &FieldList() { return FFieldList; }
    QStringList &FieldSubInfoList() { return FFieldSubInfoList; }
    QMenu *RightClickMenu() const { return FRightClickMenu; }
    TNestedListRow *PopupRow() const { return FPopupRow; }
    TSortNestedListDataNode *SortRootNode() { return static_cast<TSortNestedListDataNode *>(RootNode()); }
    TSortNestedListRow *SortRow(int Index) const;

    // The list's dirty flag: every edit sets it and fires
    // OnNestedListChanged; loading and saving clear it.
    bool NestedListChanged() const { return FChanged; }
    void NotifyNestedListChanged() override;

    void LoadListData();
    void LoadListDataWithHandle(void *sortsHandle);
    void SaveListData();

    void CollectSortedFields();
    bool IsSorted() const { return !FSortedFields.isEmpty(); }
    bool IsFieldSorted(const QString &FieldName) const;
    libkorInterface::TCMTableColumnSortType ObtainFieldSortType(const QString &FieldName) const;

    void AddNewSortNode(int Index);
    void AddSortItem(const STSortItem &SorItem, bool ClearExistingSortItems);
    void RemoveAllSortItems() { ClearAllSorts(); }
    void ClearAllSorts();
    void EnableAll();
    void DisableAll();
    void ToggleEnableSelected();
    void MoveUpNodes() { MoveSelectedNodes(true); }
    void MoveDownNodes() { MoveSelectedNodes(false); }
    void CopySelectedSorts();
    void CopyAllSorts();
    void PasteSorts();
    void UpdateFieldNames(const QList<QPair<QString, QString>> &ADict);
    void UpdateFieldWarnings(const QStringList &AFieldList, const QStringList &AMessageList,
                             const QList<bool> &AWarningList);

    void HandleRowContentChange(TSortNestedListRow *Row);
    // Rebuilds the context menu for a point of the content panel (nil
    // point: no row under the mouse).
    void RightClickMenuPopup(QObject *Sender, const QPoint *ContentPoint);

    TNestedListDataNode *CreateRootNode() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void DrawExtraRows() override;
    void HandleKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift) override;
    void ApplyTheme() override;

private:
    TSortNestedListRow *AddRow(TSortNestedListDataNode *Node, TSortRowType RowType, int RowTypeValue);
    void LoadFromHandle(void *sortsHandle);
    QList<STSortItem> AllItems() const;
    void ClearSelection();
    void SelectNodeRow(const TNestedListDataNode *Node);
    void CopyItems(const QList<STSortItem> &Items);

    QMenu *FRightClickMenu = nullptr;
    TNestedListRow *FPopupRow = nullptr;
    TColor FKeywordFontColor = 0xFF0000;
    TColor FHintsFontColor = clBtnShadow;
    TFilterStringList FFieldList;
    QStringList FFieldSubInfoList;
    QStringList FSortedFields;
    QList<libkorInterface::TCMTableColumnSortType> FSortedFieldTypes;
    QStringList FSortedFieldSubInfos;
    bool FChanged = false;
};

// The core library's clipboard text of a temporary filter, sort or
// projection list, and the merge of such a text into one; shared by the
// sort and projection lists.
QString FilterSortClipboardText(void *instance);
// The items of a core sort list, in order.
QList<STSortItem> ReadSortItems(void *sortsHandle);
// Appends items to a core sort list.
void AppendSortItems(void *sortsHandle, const QList<STSortItem> &Items);
bool PasteFilterSortClipboardText(const QString &text, void *instance);
