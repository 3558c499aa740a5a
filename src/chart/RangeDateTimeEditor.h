// A popup that picks a date, a time or a date and time for a stop of the
// field range dialog: a month calendar, a time picker or both, and OK. OK
// hands the picked value back as the stop grid writes it ("yyyy-MM-dd",
// "hh:mm:ss" or both) and closes the popup; a click elsewhere or Escape
// closes it without a value.
#pragma once

#include <QDateTime>
#include <QFrame>

#include <functional>

class QCalendarWidget;
class QPushButton;
class QTimeEdit;

class TRangeDateTimeEditor : public QFrame {
public:
    enum TKind { Date, Time, DateTime };

    TRangeDateTimeEditor(TKind kind, QWidget *owner);

    TKind Kind() const { return FKind; }
    void SetValue(const QDateTime &value);
    QDateTime Value() const;
    // The picked value as text.
    QString Text() const;
    // Shows the popup with its top left corner at a screen point, kept on
    // the screen.
    void Popup(const QPoint &globalTopLeft);
    // OK: OnApply with the text, then the popup closes.
    void Apply();

    std::function<void(const QString &text)> OnApply;

    QCalendarWidget *Calendar() const { return FCalendar; }
    QTimeEdit *TimePicker() const { return FTimePicker; }
    QPushButton *OKButton() const { return FOKButton; }

private:
    TKind FKind;
    QCalendarWidget *FCalendar = nullptr;
    QTimeEdit *FTimePicker = nullptr;
    QPushButton *FOKButton = nullptr;
};
