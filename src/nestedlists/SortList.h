// The sort list: the editing surface of the sort editor. A flat field list
// (TFieldNestedList) whose items also carry ascending or descending and a
// sub-info; it loads its items from a core sort list and writes them back.
// Its rows are TSortNestedListRow.
#pragma once

#include "FieldNestedList.h"
#include "KorInterface.h"
#include "NestedList.h"

#include <QStringList>

class TSortNestedListRow;

// One sort item as it travels between nodes, the core library and callers.
struct STSortItem {
    QString FieldName;
    libkorInterface::TCMTableColumnSortType SortType = libkorInterface::cstDefault;
    bool Enable = false;
    QString SubInfo;
};

enum TSortRowType { srtExpression, srtRowAdd };

class TSortNestedListDataNode : public TFieldNestedListDataNode
{
public:
    TSortNestedListDataNode() = default;

    libkorInterface::TCMTableColumnSortType SortType() const { return FSortType; }
    // Sets the sort type and the text the row shows for it.
    void SetSortType(libkorInterface::TCMTableColumnSortType AValue);
    QString SortTypeString() const { return FSortTypeString; }
    QString SubInfo;

    void LoadFromSortItem(const STSortItem &SortItem);
    STSortItem SaveAsSortItem() const;

private:
    libkorInterface::TCMTableColumnSortType FSortType = libkorInterface::cstAscending;
    QString FSortTypeString = QStringLiteral("ASC");
};

class TSortNestedList : public TFieldNestedList
{
public:
    explicit TSortNestedList(QWidget *AOwner = nullptr);
    ~TSortNestedList() override;

    void *SortHandle = nullptr;

    // The sub-infos of the field list's names, position for position.
    QStringList &FieldSubInfoList() { return FFieldSubInfoList; }
    TSortNestedListDataNode *SortRootNode() { return static_cast<TSortNestedListDataNode *>(RootNode()); }
    TSortNestedListRow *SortRow(int Index) const;

    // Also records each used field's order.
    void CollectUsedFields() override;
    void CollectSortedFields() { CollectUsedFields(); }
    bool IsSorted() const { return !UsedFields().isEmpty(); }
    bool IsFieldSorted(const QString &FieldName) const;
    libkorInterface::TCMTableColumnSortType ObtainFieldSortType(const QString &FieldName) const;

    void AddNewSortNode(int Index) { AddNewFieldNode(Index); }
    void AddSortItem(const STSortItem &SorItem, bool ClearExistingSortItems);
    void RemoveAllSortItems() { ClearAllFields(); }
    void ClearAllSorts() { ClearAllFields(); }
    void CopySelectedSorts() { CopySelectedFields(); }
    void CopyAllSorts() { CopyAllFields(); }
    void PasteSorts() { PasteFields(); }

    TNestedListDataNode *CreateRootNode() override;
    void DrawDataNode(TNestedListDataNode *DataNode) override;
    void DrawExtraRows() override;

protected:
    void *ListHandle() const override { return SortHandle; }
    QList<TFieldNestedListDataNode *> ReadNodes(void *Handle) const override;
    void AppendNodes(void *Handle, const QList<TFieldNestedListDataNode *> &Nodes) const override;
    void ClearCoreList(void *Handle) const override;
    TFieldNestedListDataNode *NewFieldNode() const override { return new TSortNestedListDataNode; }
    QString CopyAllCaption() const override;
    // Also takes the field's sub-info, when the field has one.
    void TakeField(TFieldNestedListDataNode *Node, int FieldIndex) override;

private:
    TSortNestedListRow *AddRow(TSortNestedListDataNode *Node, TSortRowType RowType, int RowTypeValue);

    QStringList FFieldSubInfoList;
    QList<libkorInterface::TCMTableColumnSortType> FSortedFieldTypes;
};

// The items of a core sort list, in order.
QList<STSortItem> ReadSortItems(void *sortsHandle);
// Appends items to a core sort list.
void AppendSortItems(void *sortsHandle, const QList<STSortItem> &Items);
