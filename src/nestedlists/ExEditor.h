// TExEditorForm: the popup editor for values a text cell edits poorly: a
// set of choices, a date, a time, a date and time, a timestamp (with or
// without time zone) and an Oracle BFILE reference. It opens next to a cell
// (flipping above it near the bottom of the work area), and on OK writes its
// result as text into the dataset field it was given, or hands a BFILE's
// directory and file name to its opener. Every other way of closing (Cancel,
// Escape, loss of activation) writes nothing.
//
// The text it writes and where it opens are decided by the two free
// functions below, so that both can be checked without a window. Main
// thread only; a field that refuses the value keeps the editor open and
// shows the field's own error.
#pragma once

#include "PopupForm.h"

#include <QDate>
#include <QRect>
#include <QStringList>
#include <QTime>

#include <functional>

class QCalendarWidget;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;
class TField;
class TZelmoraComboBox;

enum TExEditorType { eeSet, eeDateTime, eeDate, eeTime, eeBFile, eeTimestamp, eeTimestampTZ };

// What the editor's controls hold when OK is pressed.
struct TExEditorValue {
    QDate Date;
    QTime Time;
    QStringList CheckedItems; // in list order
    QString FractionalSeconds;
    int FSPrecision = 0;
    QString TimeZone;
};

// The text written into the field for a type; empty for eeBFile, whose
// result goes to the opener instead.
QString ExEditorResultText(TExEditorType type, const TExEditorValue &value);
// The date and time as "yyyy-MM-dd hh:mm:ss", or only the date at midnight.
QString ExEditorGeneralDateTimeText(const QDate &date, const QTime &time);
// Where an editor of outerSize opens for a cell whose bottom-left corner is
// at (posLeft, posTop) in screen coordinates: below the cell, above it when
// it would pass the bottom of the work area, its right edge on the cell's
// when it would pass the right edge, never left of or above the work area.
QPoint ExEditorPlacement(int posLeft, int posTop, const QSize &outerSize, const QRect &cellRect,
                         const QRect &workArea);

class TExEditorForm : public TPopupForm
{
    Q_OBJECT
public:
    using TUpdateProcedure = std::function<void(TExEditorForm *sender)>;
    using TOnExEditorCloseProcedure = std::function<void(TExEditorForm *sender)>;
    using TOnExEditorApplyForBFile = std::function<void(TField *editingField, const QString &dir,
                                                        const QString &filePath)>;

    explicit TExEditorForm(QWidget *AOwner);

    TExEditorType ExEditorType() const { return FExEditorType; }
    void SetExEditorType(TExEditorType value);

    TField *EditField = nullptr;
    TUpdateProcedure UpdateProcedure;
    TOnExEditorCloseProcedure OnExEditorCloseProcedure;
    TOnExEditorApplyForBFile OnExEditorApplyForBFile;
    QLineEdit *EditBox = nullptr;
    QLineEdit *EditBoxIsoTimeFormat = nullptr;
    QString FractionalSeconds;
    QString TimeZone;
    int FSPrecision = 0;

    void Popup(int PosLeft, int PosTop) override;
    void Popup(int PosLeft, int PosTop, const QRect &ACellRect);

    // The set's members, checked where the current value names them
    // (compared without regard to letter case).
    void SetSetItems(const QStringList &items, const QString &currentValue);
    // Calendar and time picker from a value; today and now when it is empty
    // or unreadable.
    void SetDateTimeValue(const QDateTime &value);
    // The value the controls hold now.
    TExEditorValue CurrentValue() const;

    QCalendarWidget *FMonthCalendar = nullptr;
    QTimeEdit *FDateTimePicker = nullptr;
    QListWidget *FCheckListBox = nullptr;
    QWidget *FPanelBFile = nullptr;
    TZelmoraComboBox *cbDirectory = nullptr;
    QLineEdit *edFilePath = nullptr;
    QWidget *PanelButton = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();
    void btCancelClick();

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    void FormClose(TCloseAction &Action) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enter and Escape end the editor wherever its focus is: the calendar
    // and the time box would keep them for themselves.
    bool EndKey(int key);

    TExEditorType FExEditorType = eeDateTime;
    QLabel *laDirectory = nullptr;
    QLabel *laFilePath = nullptr;
};

// The resizable variant, used for sets and BFILE references.
class TExEditorCanResizeForm : public TExEditorForm
{
    Q_OBJECT
public:
    explicit TExEditorCanResizeForm(QWidget *AOwner);
};
