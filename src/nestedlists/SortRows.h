// One row of the sort list. An item row shows an enable check box, the
// field name as a link (a click opens a popup of the available fields),
// the order "ASC" or "DESC" as a link (a click flips it), a warning picture
// when the host flagged the field, the add picture on the last item and,
// while the mouse is over it, a delete picture. The empty list shows one
// row with the add picture and a hint. Rows never change the list's tree:
// they hand every request to the list.
#pragma once

#include "NestedList.h"
#include "SortList.h"

#include <QPoint>

class TPopupEditVTItemNodeObject;
class TVTItemNodeObject;

class TSortNestedListRow : public TNestedListWarningStatusRow
{
public:
    explicit TSortNestedListRow(QWidget *AOwner);
    ~TSortNestedListRow() override;

    TSortRowType RowType() const { return FRowType; }
    void SetRowType(TSortRowType AValue) { FRowType = AValue; }
    TSortNestedList *SortList() const { return static_cast<TSortNestedList *>(NestedList()); }
    TSortNestedListDataNode *SortNode() const { return static_cast<TSortNestedListDataNode *>(DataNode()); }

    bool GetCanDeleteRow() const override { return FRowType == srtExpression; }
    void UpdateUIControls() override;
    void UpdateUIBackground() override { UpdateLabelColors(); }
    void SetUpFont();

    TNestedListCheckBox *EnableCheckBox() const { return FEnableCheckBox; }
    TNestedListHighDPILabel *FieldNameLabel() const { return FFieldNameLabel; }
    TNestedListHighDPILabel *SortTypeLabel() const { return FSortTypeLabel; }
    TNestedListHighDPILabel *EmptyHintsLabel() const { return FEmptyHintsLabel; }
    QLabel *AddImage() const { return FAddImage; }
    QLabel *DeleteImage() const { return FDeleteImage; }

    void EnableCheckBoxMouseDown(TShiftState Shift);
    void SortTypeLabelClick();
    void AddImageClick();
    void DeleteImageClick();
    // Opens the popup of available fields under the field name.
    void FieldNameLabelClick();
    void FieldNamePopupClose(QObject *Sender);
    void PopupFieldNameSelectObject(QObject *Sender, TVTItemNodeObject *Field);
    void CustomFieldNameEdited(QObject *Sender, const QString &Value);
    void RowMouseEnter(QObject *Sender);
    void RowMouseLeave(QObject *Sender);

    // The identifier of the free-text entry of the field popup.
    static constexpr int CustomFieldValue = 99999999; // FieldListCustomValue of the popup list

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TNestedListHighDPILabel *CreateRowLabel(bool Clickable);
    void UpdateLabelColors();
    QPoint FieldNameAnchor() const;
    void OpenCustomFieldNameEditor(quint32 FormID, const QPoint &At);
    int S(int Value) const;
    bool IsDark() const;

    TNestedListCheckBox *FEnableCheckBox = nullptr;
    TNestedListHighDPILabel *FFieldNameLabel = nullptr;
    TNestedListHighDPILabel *FSortTypeLabel = nullptr;
    TNestedListHighDPILabel *FEmptyHintsLabel = nullptr;
    QLabel *FAddImage = nullptr;
    QLabel *FDeleteImage = nullptr;
    TSortRowType FRowType = srtExpression;
    bool FPressedOnChild = false;
};

// Helpers the sort and projection rows share.
namespace nestedrows {
// The FormID that the list's host frame keeps as ParentFormID; 0 when none.
quint32 HostFormID(const TNestedList *List);
// Shows the named picture in an image label (reloaded only on a change).
void ShowPicture(QWidget *Source, QLabel *Image, const QString &Name);
QSize PictureSize(const QLabel *Image, int Fallback);
TShiftState ShiftOf(const QMouseEvent *Event);
// The selection fill of a row: the dark or light colour for a focused or an
// unfocused list.
TColor SelectedRowColor(bool Dark, bool Active);
// The text width of a label's caption.
int CaptionWidth(const TNestedList *List, const QLabel *Label);
} // namespace nestedrows
