// The item row of a flat field list (TFieldNestedList), shared by the sort
// and projection rows. It shows an enable check box, the field name as a
// link (a click opens a popup of the available fields, with a free-text
// entry when the list allows one), a warning picture when the host flagged
// the field, the add picture on the last item and, while the mouse is over
// it, a delete picture. A descendant adds its own labels after the field
// name or after the add picture. Rows never change the list's tree: they
// hand every request to the list.
#pragma once

#include "FieldNestedList.h"
#include "NestedList.h"

#include <QPoint>

#include <initializer_list>

class QMouseEvent;
class TVTItemNodeObject;

class TFieldNestedListRow : public TNestedListWarningStatusRow
{
public:
    explicit TFieldNestedListRow(QWidget *AOwner);
    ~TFieldNestedListRow() override;

    TFieldNestedList *FieldNestedList() const { return static_cast<TFieldNestedList *>(NestedList()); }
    TFieldNestedListDataNode *FieldNode() const { return static_cast<TFieldNestedListDataNode *>(DataNode()); }

    void UpdateUIControls() override;
    void UpdateUIBackground() override { UpdateLabelColors(); }

    TNestedListCheckBox *EnableCheckBox() const { return FEnableCheckBox; }
    TNestedListHighDPILabel *FieldNameLabel() const { return FFieldNameLabel; }
    QLabel *AddImage() const { return FAddImage; }
    QLabel *DeleteImage() const { return FDeleteImage; }

    void EnableCheckBoxMouseDown(TShiftState Shift);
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

    // Whether the row stands for an item (the check box, the field name,
    // the warning and the hover belong to items only).
    bool IsItemRow() const { return CanDeleteRow(); }
    // Lays out the descendant's controls after the field name, from X;
    // returns where the warning picture goes.
    virtual int LayOutAfterFieldName(int X, int /*Height*/) { return X; }
    // Lays out the descendant's controls after the add picture, from X.
    virtual void LayOutAfterAddImage(int /*X*/, int /*Height*/) {}
    virtual void UpdateLabelColors();
    // Whether hovering the field-name label underlines it now.
    virtual bool UnderlinesFieldName() const { return true; }
    // A release of the left button on another label of the descendant.
    virtual void OtherLabelClick(QObject * /*Label*/) {}
    // The user picked the field at Index of the list's field list.
    virtual void FieldPicked(int /*Index*/) {}

    TNestedListHighDPILabel *CreateRowLabel(bool Clickable);
    int S(int Value) const;
    static bool IsDark();

private:
    QPoint FieldNameAnchor() const;
    void OpenCustomFieldNameEditor(quint32 FormID, const QPoint &At);

    TNestedListCheckBox *FEnableCheckBox = nullptr;
    TNestedListHighDPILabel *FFieldNameLabel = nullptr;
    QLabel *FAddImage = nullptr;
    QLabel *FDeleteImage = nullptr;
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
// Gives a row and its labels the scaled interface font.
void SetUpRowFont(QWidget *Row, std::initializer_list<QLabel *> Labels);
} // namespace nestedrows
