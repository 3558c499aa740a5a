// The rows of the projection list. A data row is a field-list row
// (TFieldNestedListRow) with nothing of its own. The footer row is the
// single row of an empty list: the add picture and a hint.
#pragma once

#include "FieldNestedListRow.h"
#include "NestedList.h"
#include "ProjectionList.h"

class TProjectionNestedListDataRow : public TFieldNestedListRow
{
public:
    explicit TProjectionNestedListDataRow(QWidget *AOwner) : TFieldNestedListRow(AOwner) {}

    TProjectionNestedList *ProjectionList() const { return static_cast<TProjectionNestedList *>(NestedList()); }
    TProjectionNestedListDataNode *ProjectionNode() const
    {
        return static_cast<TProjectionNestedListDataNode *>(DataNode());
    }

    void SetUpFont();
};

class TProjectionNestedListFooterRow : public TNestedListRow
{
public:
    explicit TProjectionNestedListFooterRow(QWidget *AOwner);
    ~TProjectionNestedListFooterRow() override;

    TProjectionNestedList *ProjectionList() const { return static_cast<TProjectionNestedList *>(NestedList()); }
    bool GetCanDeleteRow() const override { return false; }
    void UpdateUIControls() override;
    void UpdateUIBackground() override { UpdateLabelColors(); }
    void SetUpFont();

    TNestedListHighDPILabel *EmptyHintsLabel() const { return FEmptyHintsLabel; }
    QLabel *AddImage() const { return FAddImage; }
    void AddImageClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateLabelColors();
    int S(int Value) const;

    TNestedListHighDPILabel *FEmptyHintsLabel = nullptr;
    QLabel *FAddImage = nullptr;
    bool FButtonImageLoaded = false;
    bool FPressedOnChild = false;
};
