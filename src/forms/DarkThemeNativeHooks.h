// The dark theme of the progress bar, the month calendar and the date-time
// picker, whose looks come from the platform style rather than from the
// colours the dispatcher writes. Each control gets one hook object (a child
// named after its kind) that keeps what the control looked like before the
// first dark step, so that the light step gives exactly that back.
//
// - Progress bar: 0x303030 track, 0x25B006 bar.
// - Calendar: 0x282828 days, 0x404040 navigation bar and buttons, 0xF0F0F0
//   text, day names and weekend days in the text colour.
// - Date-time picker: 0x282828 field, 0xF0F0F0 text, its calendar dark as
//   above. A picker that shows a date opens its calendar on a click and
//   keeps the platform's Up/Down for the date. A picker that shows only a
//   time steps its fields itself: Up and Down change the selected field
//   alone (59 + Up gives 00 and the hour stays), the AM/PM field moves the
//   time by 12 hours, Left and Right select the neighbouring field.
// Main thread only.
#pragma once

#include <QString>
#include <QStringList>
#include <QTime>

class QCalendarWidget;
class QDateTimeEdit;
class QProgressBar;
class QWidget;

namespace TimeFieldRules {
// Whether a time format shows a 12-hour clock: it holds an AM/PM marker
// ("tt", "t", "ampm", "am/pm", "a/p", or Qt's "ap" and "a").
bool Uses12HourClock(const QString &AFormat);
// The fields a time picker shows: hour, minute and second as two digits,
// or on a 12-hour clock the hour as a plain number (12 for 0 and 12),
// minute and second as two digits and the AM or PM text ("AM"/"PM" when
// the given texts are empty).
QStringList BuildTimeFields(const QTime &ATime, bool ATwelveHour, const QString &AAM, const QString &APM);
// The time after one step (ADelta +1 or -1) of field AField: 0 hour,
// 1 minute, 2 second, 3 AM/PM (12 hours either way). No carry between
// fields; milliseconds are kept.
QTime StepField(const QTime &ATime, int AField, int ADelta);
} // namespace TimeFieldRules

void ApplyThemeToProgressBar(QProgressBar *ABar, bool ADark);
void ApplyThemeToCalendar(QCalendarWidget *ACalendar, bool ADark);
void ApplyThemeToDateTimePicker(QDateTimeEdit *APicker, bool ADark);
