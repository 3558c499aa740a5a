// The rows of the projection list. A data row shows an enable check box,
// the field name as a link (a click opens a popup of the available fields),
// a warning picture when the host flagged the field, the add picture on the
// last item and, while the mouse is over it, a delete picture. The footer
// row is the single row of an empty list: the add picture and a hint.
#pragma once

#include "NestedList.h"
#include "ProjectionList.h"

#include <QPoint>

class TVTItemNodeObject;

class TProjectionNestedListDataRow : public TNestedListWarningStatusRow
{
public:
    explicit TProjectionNestedListDataRow(QWidget *AOwner);
    ~TProjectionNestedListDataRow() override;

    TProjectionNestedList *ProjectionList() const { return static_cast<TProjectionNestedList *>(NestedList()); }
    TProjectionNestedListDataNode *ProjectionNode() const
    {
        return static_cast<TProjectionNestedListDataNode *>(DataNode());
    }

    bool GetCanDeleteRow() const override { return true; }
    void UpdateUIControls() override;
    void UpdateUIBackground() override { UpdateLabelColors(); }
    void SetUpFont();

    TNestedListCheckBox *EnableCheckBox() const { return FEnableCheckBox; }
    TNestedListHighDPILabel *FieldNameLabel() const { return FFieldNameLabel; }
    QLabel *AddImage() const { return FAddImage; }
    QLabel *DeleteImage() const { return FDeleteImage; }

    void EnableCheckBoxMouseDown(TShiftState Shift);
    void AddImageClick();
    void DeleteImageClick();
    void FieldNameLabelClick();
    void FieldNamePopupClose(QObject *Sender);
    void PopupFieldNameSelectObject(QObject *Sender, TVTItemNodeObject *Field);
    void CustomFieldNameEdited(QObject *Sender, const QString &Value);
    void RowMouseEnter(QObject *Sender);
    void RowMouseLeave(QObject *Sender);

    static constexpr int CustomFieldValue = 99999999; // FieldListCustomValue of the popup list

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void UpdateLabelColors();
    QPoint FieldNameAnchor() const;
    void OpenCustomFieldNameEditor(quint32 FormID, const QPoint &At);
    int S(int Value) const;

    TNestedListCheckBox *FEnableCheckBox = nullptr;
    TNestedListHighDPILabel *FFieldNameLabel = nullptr;
    QLabel *FAddImage = nullptr;
    QLabel *FDeleteImage = nullptr;
    bool FPressedOnChild = false;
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
