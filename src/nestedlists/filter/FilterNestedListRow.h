// One row of the filter list. A condition row reads like a sentence: enable
// check box, "NOT", field, criterion, values, value type, relative date and
// the operator that joins the next condition; a group shows an opening row
// ("( ") and a closing row (" ) "), an empty group an add row and an empty
// filter one row with a hint. The row lays its parts out at any DPI,
// shrinks long labels when it is too narrow, shows hover pictures and sends
// every change to its list; it never changes the tree on its own.
#pragma once

#include "FilterItem.h"
#include "NestedList.h"

#include <QList>

#include <functional>

class QAction;
class QMenu;
class TFilterNestedList;
class TVTItemNodeObject;

enum TFilterNestedListRowEditValueType { EditValueTypeValue1, EditValueTypeValue2 };

class TFilterNestedListRow : public TNestedListWarningStatusRow
{
public:
    explicit TFilterNestedListRow(QWidget *AOwner);
    ~TFilterNestedListRow() override;

    TFilterRowType RowType() const { return FRowType; }
    void SetRowType(TFilterRowType AValue) { FRowType = AValue; }
    int ActualWidth() const { return FActualWidth; }
    // (row, EditValueType, screen point)
    std::function<void(TFilterNestedListRow *Row, int EditValueType, const QPoint &Pos)> OnRequestPopupValueEdit;
    std::function<void(TFilterNestedListRow *Row, int EditValueType, const QPoint &Pos)>
        OnRequestPopupDynamicDateTimeEdit;

    TFilterNestedList *FilterList() const;
    TFilterNestedListDataNode *FilterNode() const
    {
        return static_cast<TFilterNestedListDataNode *>(DataNode());
    }

    bool GetCanDeleteRow() const override;
    void UpdateUIControls() override;
    void UpdateUIBackground() override;
    void SetUpFont();
    void LayoutControls();

    // The parts, for the list and for tests.
    TNestedListCheckBox *EnableCheckBox() const { return FEnableCheckBox; }
    TNestedListHighDPILabel *NegateLabel() const { return FNegateLabel; }
    TNestedListHighDPILabel *TagGroupLabel() const { return FTagGroupLabel; }
    TNestedListHighDPILabel *OpenBracketLabel() const { return FOpenBracketLabel; }
    TNestedListHighDPILabel *CloseBracketLabel() const { return FCloseBracketlabel; }
    TNestedListHighDPILabel *FieldNameLabel() const { return FFieldNameLabel; }
    TNestedListHighDPILabel *FilterCriteriaLabel() const { return FFilterCriteriaLabel; }
    TNestedListHighDPILabel *Value1Label() const { return FValue1Label; }
    TNestedListHighDPILabel *ValueSeparatorLabel() const { return FValueSeparatorLabel; }
    TNestedListHighDPILabel *Value2Label() const { return FValue2Label; }
    TNestedListHighDPILabel *DynamicDateTimeLabel() const { return FDynamicDateTimeLabel; }
    TNestedListHighDPILabel *FilterValueTypeLabel() const { return FFilterValueTypeLabel; }
    TNestedListHighDPILabel *FilterOperatorLabel() const { return FFilterOperatorLabel; }
    TNestedListHighDPILabel *EmptyHintsLabel() const { return FEmptyHintsLabel; }
    QLabel *AddImage() const { return FAddImage; }
    bool AddImageShown() const { return FShowAdd; }
    bool AddBracketImageShown() const { return FShowAddBracket; }
    QLabel *AddBracketImage() const { return FAddBracketImage; }
    QLabel *DeleteImage() const { return FDeleteImage; }
    QWidget *RowRightPanel() const { return FRowRightPanel; }

    // Click and hover handlers (the child controls' events end here).
    void EnableCheckBoxMouseDown(TShiftState Shift);
    void NegateLabelClick();
    void FilterOperatorLabelClick();
    void AddImageClick();
    void AddBracketImageClick();
    void DeleteImageClick();
    void Value1LabelClick();
    void Value2LabelClick();
    void FieldNameLabelClick();
    void FilterCriteriaLabelClick();
    void DynamicDateTimeLabelClick();
    void RowMouseEnter(QObject *Sender);

    // The row's one choice menu, rebuilt on every opening; an item's data
    // holds its index in the list it was built from.
    QMenu *SelectionPopupMenu() const { return FSelectionPopupMenu; }
    void PopupFilterCriteriaMenu();
    void PopupFeaturedDynamicDateTimeMenu();
    void FilterCriteriaMenuItemClick(QAction *Item);
    void FeaturedDynamicDateTimeMenuItemClick(QAction *Item);
    void MongoFieldTypeMenuItemClick(QAction *Item);

    // The field popup: the list's fields, after a free-text entry when the
    // list allows custom names.
    void PopupFieldNameList();
    void FieldNamePopupClose(QObject *Sender);
    void PopupFieldNameSelectObject(QObject *Sender, TVTItemNodeObject *Field);
    // Takes entry index of the list's field names as the condition's field.
    void ApplyFieldNameChoice(int index);
    void CustomFieldNameEdited(QObject *Sender, const QString &Value);

    // The identifier of the free-text entry of the field popup.
    static constexpr int CustomFieldValue = 99999999; // FieldListCustomValue of the popup list
    void RowMouseLeave(QObject *Sender);
    void showDeletePicture();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct LayoutState;
    void LayoutCheckBoxAndIndent(LayoutState &s);
    void PlaceTexts(LayoutState &s);
    void PlacePictures(LayoutState &s);
    void MeasureContentWidth(LayoutState &s);
    void PlaceRightPanel(LayoutState &s);
    void ShrinkLongLabels(LayoutState &s);
    TNestedListHighDPILabel *CreateRowLabel(const std::function<void()> &OnClick);
    void UpdateControlsVisibility();
    void UpdateFieldNameClickHandler();
    void UpdateLabelColors();
    void UpdateValueLabelHint(QLabel *Label);
    void PlaceLabel(TNestedListHighDPILabel *Label, int &X);
    int MeasureLabel(const QLabel *Label) const;
    void RequestPopupValueEdit(QLabel *Label);
    void RequestPopupDynamicDateTimeEdit();
    // The bottom-left corner of a label on the screen.
    QPoint LabelAnchor(const QLabel *Label) const;
    void ClearSelectionPopupMenu();
    void PopupSelectionMenu(QLabel *Label, const QStringList &Strings, const QString &Current,
                            void (TFilterNestedListRow::*Handler)(QAction *));
    void AddFeaturedDynamicDateTimeItems(QMenu *Parent);
    void OpenCustomFieldNameEditor(quint32 FormID, const QPoint &At);
    // The row's controls, then the list's layout and dirty flag.
    void Refresh();
    // The condition as script text, through a temporary core filter list.
    QString ObtainScriptOfNode();
    // Field, values and types from a script; false when it is not parsed.
    bool LoadNodeFromScript(const QString &Script);
    TFilterNestedListDataNode *AddParent() const;
    bool IsDark() const;
    int S(int Value) const;

    TNestedListCheckBox *FEnableCheckBox = nullptr;
    TNestedListHighDPILabel *FNegateLabel = nullptr;
    TNestedListHighDPILabel *FTagGroupLabel = nullptr;
    TNestedListHighDPILabel *FOpenBracketLabel = nullptr;
    TNestedListHighDPILabel *FCloseBracketlabel = nullptr;
    TNestedListHighDPILabel *FFieldNameLabel = nullptr;
    TNestedListHighDPILabel *FFilterCriteriaLabel = nullptr;
    TNestedListHighDPILabel *FValue1Label = nullptr;
    TNestedListHighDPILabel *FValueSeparatorLabel = nullptr;
    TNestedListHighDPILabel *FValue2Label = nullptr;
    TNestedListHighDPILabel *FDynamicDateTimeLabel = nullptr;
    TNestedListHighDPILabel *FFilterValueTypeLabel = nullptr;
    TNestedListHighDPILabel *FFilterOperatorLabel = nullptr;
    TNestedListHighDPILabel *FEmptyHintsLabel = nullptr;
    QLabel *FAddImage = nullptr;
    QLabel *FAddBracketImage = nullptr;
    QLabel *FDeleteImage = nullptr;
    QWidget *FRowRightPanel = nullptr;
    QMenu *FSelectionPopupMenu = nullptr;
    TFilterRowType FRowType = frtExpression;
    int FActualWidth = 0;
    // Click handlers of the labels that have one.
    QHash<QObject *, std::function<void()>> FClickHandlers;
    QList<TNestedListHighDPILabel *> FPlacedLabels;
    bool FPressedOnChild = false;
    bool FShowAdd = false;
    bool FShowAddBracket = false;
};
