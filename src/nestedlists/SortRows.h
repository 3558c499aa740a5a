// One row of the sort list. An item row is a field-list row
// (TFieldNestedListRow) that also shows the order "ASC" or "DESC" as a link
// after the field name (a click flips it). The empty list shows one row with
// the add picture and a hint.
#pragma once

#include "FieldNestedListRow.h"
#include "NestedList.h"
#include "SortList.h"

class TSortNestedListRow : public TFieldNestedListRow
{
public:
    explicit TSortNestedListRow(QWidget *AOwner);
    ~TSortNestedListRow() override;

    TSortRowType RowType() const { return FRowType; }
    void SetRowType(TSortRowType AValue) { FRowType = AValue; }
    TSortNestedList *SortList() const { return static_cast<TSortNestedList *>(NestedList()); }
    TSortNestedListDataNode *SortNode() const { return static_cast<TSortNestedListDataNode *>(DataNode()); }

    bool GetCanDeleteRow() const override { return FRowType == srtExpression; }
    void SetUpFont();

    TNestedListHighDPILabel *SortTypeLabel() const { return FSortTypeLabel; }
    TNestedListHighDPILabel *EmptyHintsLabel() const { return FEmptyHintsLabel; }

    void SortTypeLabelClick();

protected:
    int LayOutAfterFieldName(int X, int Height) override;
    void LayOutAfterAddImage(int X, int Height) override;
    void UpdateLabelColors() override;
    // A disabled list does not underline its field names.
    bool UnderlinesFieldName() const override { return FieldNameLabel()->isEnabled(); }
    void OtherLabelClick(QObject *Label) override;
    // Also takes the field's sub-info (none when the field has none).
    void FieldPicked(int Index) override;

private:
    TNestedListHighDPILabel *FSortTypeLabel = nullptr;
    TNestedListHighDPILabel *FEmptyHintsLabel = nullptr;
    TSortRowType FRowType = srtExpression;
};
