// The popup in which the user types or picks the value of one filter
// condition: a text box, a value-type chooser for MongoDB and a list of
// suggested values loaded in the background from the opener, with check
// boxes for picking one value or several. On confirmation it hands the
// text, the value type and the kind of content to the opener, which decides
// whether the popup may close.
#pragma once

#include "VirtualStringTree.h"

#include "FilterNestedList.h"
#include "PopupEditForms.h"

#include <QSize>
#include <QStringList>

#include <functional>

class QComboBox;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace nestedlists {

enum TFilterPopupEditType { fetText, fetNumber, fetDate, fetTime, fetDateTime };
enum TFilterPopupEditValueContent { fvcEmpty, fvcSingle, fvcList, fvcCustomized };

// True lets the popup close.
using TFilterPopupEditEvent = std::function<bool(QWidget *EditingControl, const QString &Value, int ValueType,
                                                 TFilterPopupEditValueContent Content)>;
using TFilterPopupConvertToRawValueEvent = std::function<QString(const QString &Value)>;

class TFilterValuePopupEditForm : public TPopupEditCanResizeForm
{
public:
    explicit TFilterValuePopupEditForm(QWidget *AOwner);

    QComboBox *cbValueType = nullptr;
    TLabel *laValuePicker = nullptr;
    // The search box over the suggested values.
    TEdit *edValuePickerFilter = nullptr;
    TVirtualStringTree *vtValuePicker = nullptr;
    QMenu *PopupValuePicker = nullptr;
    TCheckBox *ckCustomValueFilter = nullptr;
    TButton *btDateTimePickerSwitchButton = nullptr;

    libkorInterface::TCCConnType ConnType = libkorInterface::ccUnknown;
    TFilterPopupEditType EditType = fetText;
    bool AutoGuessValueType = false;
    bool AllowMultipleSelection = false;
    TFilterPopupEditEvent ValueEditEvent;
    TFilterPopupConvertToRawValueEvent ConvertToRawValueEvent;
    // Called on a background thread; must not touch the user interface.
    TFilterObtainSampleValueListEvent ObtainSampleValueListEvent;
    TFilterObtainHintEvent ObtainHintEvent() const { return FObtainHintEvent; }
    void SetObtainHintEvent(TFilterObtainHintEvent AEvent);

    void PrepareShow(const QString &FieldName, const QString &Value, bool IsListValue,
                     const TFilterStringList *ValueTypeList, libkorInterface::TCMFilterValueType ValueType,
                     const QSize &CustomFormSize = {0, 0}, const QSize &CustomFormSizeWithValuePicker = {0, 0});

    // The value type the popup would hand back now: the selected chooser
    // item's number while the chooser shows, otherwise 1 (a string).
    int SelectedValueType() const;
    // The checked suggestions as one text, a name holding "," in quotes.
    QString CheckedValuesText() const;
    bool ShouldShowValuePicker() const { return FShouldShowValuePicker; }
    // Confirms the popup (OK, Enter, double-click on a suggestion).
    void ApplyValue();
    // Fills the suggestion list with the samples the opener gave; the popup
    // owns Samples from now on (nil: no samples).
    void FillValuePicker(QStringList *Samples);
    // Replaces the text box by the date and time picker, set from the text.
    void btDateTimePickerSwitchButtonClick();
    bool DateTimePickerMode() const { return FSwithToDateTimePickerMode; }

    // Turns the suggestion list's extra filter on: the check box Name,
    // checked when DefaultChecked, keeps the values Event lets through;
    // ClickedEvent hears every click of the box.
    void setupCustomValueFilter(const QString &Name, bool DefaultChecked, TFilterValuePickerCustomFilterQueryVisible Event,
                                TFilterValuePickerCustomFilterClickedEvent ClickedEvent);
    // Shows the suggestions that both the search text and the extra filter
    // let through.
    void ApplyValuePickerFilter();
    // The suggestion list's commands: check or uncheck the selected values,
    // or all values the filters leave visible.
    void SelectValuePickerNodes(bool Checked);
    void SelectAllValuePickerNodes(bool Checked);
    // Sets the menu's first two captions for the current selection.
    void UpdateValuePickerMenuCaptions();
    // Selects the value type the core library reads Text as, while the
    // chooser shows and the guess is on.
    void GuessValueType(const QString &Text);

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    void ApplyInitialSize(const QSize &TextEditSize, const QSize &ValuePickerSize);
    void UpdateLayout();
    void VTreeChecked(QTreeWidgetItem *Node);
    void meValueChange();
    void SetValuePickerEnabled(bool AEnabled);
    QList<QTreeWidgetItem *> CheckedNodes() const;
    QList<QTreeWidgetItem *> SelectedValueNodes() const;
    void SetCheckStates(const QList<QTreeWidgetItem *> &Nodes, bool Checked);
    void ValuePickerSpacePressed();
    bool IsDateLike() const;

    QString FFieldName;
    bool FIsListValue = false;
    libkorInterface::TCMFilterValueType FValueType = libkorInterface::fvtString;
    QSize FCustomFormSize;
    QSize FCustomFormSizeWithValuePicker;
    bool FShouldShowValuePicker = false;
    bool FValueGeneratedByValuePicker = false;
    bool FUpdating = false;
    bool FSwithToDateTimePickerMode = false;
    int FFractionalSeconds = 0;
    QList<QTreeWidgetItem *> FInitialCheckedNodes;
    TFilterObtainHintEvent FObtainHintEvent;
    TFilterValuePickerCustomFilterQueryVisible FCustomValueFilterEvent;
    TFilterValuePickerCustomFilterClickedEvent FCustomValueFilterClickedEvent;
};

} // namespace nestedlists
