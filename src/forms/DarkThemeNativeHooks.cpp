/*
 * Puts dark colours on progress bars, calendars and date-time pickers, takes them off again, and
 * works out the field steps of time pickers. The dark step first obtains a TThemeHook, which
 * captures the palette when it is constructed and so has to exist before a colour is written; the
 * light step restores from it and deletes it. Dark palettes are built from that saved original, so
 * repeated dark calls do not pile up. A picker passes the theme on to its pop-up calendar, and
 * TTimeFieldKeys turns Up and Down into TimeFieldRules::StepField calls.
 */
#include "DarkThemeNativeHooks.h"

#include "DarkPalette.h"
#include "DarkTheme.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLocale>
#include <QMap>
#include <QProgressBar>
#include <QTextCharFormat>
#include <QToolButton>

namespace {

constexpr TColor ProgressTrackColor = DarkPanelColor;
constexpr TColor ProgressBarColor = 0x25B006;

QColor hookColor(TColor color) { return ColorToQColor(color); }

// What a control looked like before its first dark step: its own palette
// (when it had one set) and, for a calendar, its text formats.
class TThemeHook : public QObject
{
public:
    TThemeHook(QWidget *AControl, const char *AName) : QObject(AControl)
    {
        setObjectName(QString::fromLatin1(AName));
        // Tells a palette set on the control from an inherited one; RestorePalette treats the two
        // differently.
        FHadPalette = AControl->testAttribute(Qt::WA_SetPalette);
        FPalette = AControl->palette();
    }

    static TThemeHook *Obtain(QWidget *AControl, const char *AName)
    {
        // The class declares no meta-object of its own, so the name is what tells its hooks from
        // other children. A new kind of hook needs a name of its own.
        if (auto *hook = AControl->findChild<TThemeHook *>(QString::fromLatin1(AName), Qt::FindDirectChildrenOnly))
            return hook;
        return new TThemeHook(AControl, AName);
    }
    static TThemeHook *Find(QWidget *AControl, const char *AName)
    {
        return AControl->findChild<TThemeHook *>(QString::fromLatin1(AName), Qt::FindDirectChildrenOnly);
    }

    void RestorePalette(QWidget *AControl) const
    {
        if (FHadPalette) {
            AControl->setPalette(FPalette);
        } else {
            // An inherited palette must not be put back as an explicit one, or the control would
            // stop following its parent and the application.
            AControl->setPalette(QPalette());
            AControl->setAttribute(Qt::WA_SetPalette, false);
        }
    }
    QPalette Original() const { return FPalette; }

    QTextCharFormat HeaderFormat;
    QMap<Qt::DayOfWeek, QTextCharFormat> DayFormats;
    // Set once the text formats are saved, so that a second dark call does not save the dark
    // formats over them.
    bool DarkDone = false;

private:
    bool FHadPalette = false;
    QPalette FPalette;
};

const char ProgressHookName[] = "ProgressBarThemeHook";
const char CalendarHookName[] = "MonthCalendarThemeHook";
const char PickerHookName[] = "DateTimePickerThemeHook";

QList<QWidget *> calendarParts(QCalendarWidget *calendar)
{
    QList<QWidget *> parts;
    // findChildren searches all levels; descendants that are windows themselves, such as drop-down
    // menus, are left out.
    for (QWidget *child : calendar->findChildren<QWidget *>())
        if (!child->isWindow())
            parts << child;
    return parts;
}

bool showsOnlyTime(const QDateTimeEdit *picker)
{
    // One date section is enough for false: hh:mm counts as time only, dd hh:mm does not.
    return !(picker->displayedSections() & QDateTimeEdit::DateSections_Mask);
}

int fieldOf(QDateTimeEdit::Section section)
{
    switch (section) {
    case QDateTimeEdit::HourSection: return 0;
    case QDateTimeEdit::MinuteSection: return 1;
    case QDateTimeEdit::SecondSection: return 2;
    case QDateTimeEdit::AmPmSection: return 3;
    default: return -1;
    }
}

// The keys of a dark time picker: Up and Down step the selected field
// alone; the date's pickers keep the platform's keys.
class TTimeFieldKeys : public QObject
{
public:
    explicit TTimeFieldKeys(QDateTimeEdit *APicker) : QObject(APicker), FPicker(APicker)
    {
        setObjectName(QStringLiteral("TimeFieldKeys"));
    }

protected:
    bool eventFilter(QObject *, QEvent *AEvent) override
    {
        if (AEvent->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        // Keys from the numeric keypad carry KeypadModifier and are accepted; with another
        // modifier, as in Ctrl+Up, the key goes on to the picker.
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const int delta = key->key() == Qt::Key_Up ? 1 : key->key() == Qt::Key_Down ? -1 : 0;
        const int field = fieldOf(FPicker->currentSection());
        // The format is checked at each key, since it may have changed after the filter was
        // installed.
        if (delta == 0 || field < 0 || !showsOnlyTime(FPicker))
            return false;
        // Read before setTime and selected again afterwards, so that the next key steps the same
        // field.
        const QDateTimeEdit::Section section = FPicker->currentSection();
        FPicker->setTime(TimeFieldRules::StepField(FPicker->time(), field, delta));
        FPicker->setCurrentSection(section);
        // Consuming the key keeps the picker from stepping the value a second time.
        return true;
    }

private:
    QDateTimeEdit *FPicker;
};

} // namespace

namespace TimeFieldRules {

bool Uses12HourClock(const QString &AFormat)
{
    const QString lower = AFormat.toLower();
    for (const char *marker : {"tt", "t", "ampm", "am/pm", "a/p", "ap"})
        if (lower.contains(QLatin1String(marker)))
            return true;
    // Qt's single "a" marker, outside quoted text.
    bool quoted = false;
    // An apostrophe switches the quoted state, so the letter in h:mm 'bar' is skipped and the one
    // in h:mm a counts. A doubled apostrophe switches twice and changes nothing.
    for (QChar c : lower) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('a'))
            return true;
    }
    return false;
}

QStringList BuildTimeFields(const QTime &ATime, bool ATwelveHour, const QString &AAM, const QString &APM)
{
    const auto two = [](int value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (!ATwelveHour)
        return {two(ATime.hour()), two(ATime.minute()), two(ATime.second())};
    // Hours 0 and 12 leave remainder 0 and show as 12; 13 gives 1 and 23 gives 11.
    const int hour = ATime.hour() % 12 == 0 ? 12 : ATime.hour() % 12;
    const QString am = AAM.isEmpty() ? QStringLiteral("AM") : AAM;
    const QString pm = APM.isEmpty() ? QStringLiteral("PM") : APM;
    return {QString::number(hour), two(ATime.minute()), two(ATime.second()), ATime.hour() > 11 ? pm : am};
}

QTime StepField(const QTime &ATime, int AField, int ADelta)
{
    // Adding the modulus before taking the remainder keeps a step of -1 from going negative: hour
    // 0 down gives (0 - 1 + 24) % 24 = 23, and minute 59 up gives (59 + 1 + 60) % 60 = 0 with the
    // hour untouched.
    int h = ATime.hour(), m = ATime.minute(), s = ATime.second();
    switch (AField) {
    case 0: h = (h + ADelta + 24) % 24; break;
    case 1: m = (m + ADelta + 60) % 60; break;
    case 2: s = (s + ADelta + 60) % 60; break;
    // The direction does not matter here, since 12 hours either way reach the same time: 9 gives
    // 21 and 21 gives 9.
    case 3: h = (h + 12) % 24; break;
    default: break;
    }
    return QTime(h, m, s, ATime.msec());
}

} // namespace TimeFieldRules

void ApplyThemeToProgressBar(QProgressBar *ABar, bool ADark)
{
    if (!ABar)
        return;
    if (!ADark) {
        // Without a hook the bar is not dark, so a palette set elsewhere stays untouched.
        if (TThemeHook *hook = TThemeHook::Find(ABar, ProgressHookName)) {
            hook->RestorePalette(ABar);
            delete hook;
        }
        return;
    }
    TThemeHook *hook = TThemeHook::Obtain(ABar, ProgressHookName);
    QPalette palette = hook->Original();
    SetPaletteRoles(palette, {QPalette::Base, QPalette::Window, QPalette::Button, QPalette::AlternateBase},
             ProgressTrackColor);
    SetPaletteRoles(palette, {QPalette::Highlight}, ProgressBarColor);
    SetPaletteRoles(palette, {QPalette::Text, QPalette::WindowText, QPalette::HighlightedText}, DarkTextColor);
    ABar->setPalette(palette);
}

void ApplyThemeToCalendar(QCalendarWidget *ACalendar, bool ADark)
{
    if (!ACalendar)
        return;
    if (!ADark) {
        TThemeHook *hook = TThemeHook::Find(ACalendar, CalendarHookName);
        if (!hook)
            return;
        hook->RestorePalette(ACalendar);
        // The dark step wrote a palette to these parts, and an explicit palette would hide the one
        // just restored on the calendar. Clearing the attribute lets them inherit again.
        for (QWidget *part : calendarParts(ACalendar)) {
            part->setPalette(QPalette());
            part->setAttribute(Qt::WA_SetPalette, false);
        }
        ACalendar->setHeaderTextFormat(hook->HeaderFormat);
        for (auto it = hook->DayFormats.cbegin(); it != hook->DayFormats.cend(); ++it)
            ACalendar->setWeekdayTextFormat(it.key(), it.value());
        // The saved formats live in the hook, so it goes last. Its absence also makes the next
        // dark step save afresh.
        delete hook;
        return;
    }
    TThemeHook *hook = TThemeHook::Obtain(ACalendar, CalendarHookName);
    if (!hook->DarkDone) {
        hook->HeaderFormat = ACalendar->headerTextFormat();
        for (int day = Qt::Monday; day <= Qt::Sunday; ++day)
            hook->DayFormats.insert(Qt::DayOfWeek(day), ACalendar->weekdayTextFormat(Qt::DayOfWeek(day)));
        hook->DarkDone = true;
    }
    QPalette palette = hook->Original();
    SetPaletteRoles(palette, {QPalette::Base, QPalette::AlternateBase}, DarkEditColor);
    SetPaletteRoles(palette, {QPalette::Window, QPalette::Button, QPalette::Highlight}, DarkWindowColor);
    SetPaletteRoles(palette, {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText},
             DarkTextColor);
    // Qt draws the days of the neighbouring months in the disabled text colour.
    palette.setColor(QPalette::Disabled, QPalette::Text, hookColor(DarkDisabledLabelColor));
    ACalendar->setPalette(palette);
    for (QWidget *part : calendarParts(ACalendar))
        part->setPalette(palette);
    // The selected day stands out on the hot colour.
    if (QWidget *view = ACalendar->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview"))) {
        // Has to follow the loop above, which also gives this view the general palette, where
        // Highlight equals the window colour.
        QPalette days = palette;
        SetPaletteRoles(days, {QPalette::Highlight}, DarkHotColor);
        view->setPalette(days);
    }
    QTextCharFormat header;
    header.setForeground(hookColor(DarkTextColor));
    header.setBackground(hookColor(DarkEditColor));
    ACalendar->setHeaderTextFormat(header);
    // Qt's own weekday formats show Saturday and Sunday in red regardless of the palette, so all
    // seven days get an explicit text colour.
    QTextCharFormat day;
    day.setForeground(hookColor(DarkTextColor));
    for (int d = Qt::Monday; d <= Qt::Sunday; ++d)
        ACalendar->setWeekdayTextFormat(Qt::DayOfWeek(d), day);
}

void ApplyThemeToDateTimePicker(QDateTimeEdit *APicker, bool ADark)
{
    if (!APicker)
        return;
    auto *keys = APicker->findChild<TTimeFieldKeys *>(QStringLiteral("TimeFieldKeys"), Qt::FindDirectChildrenOnly);
    if (!ADark) {
        if (TThemeHook *hook = TThemeHook::Find(APicker, PickerHookName)) {
            hook->RestorePalette(APicker);
            delete hook;
        }
        // Without the filter Up and Down belong to the picker again. The pointer is null for a
        // picker that never got one.
        delete keys;
        if (APicker->calendarPopup())
            ApplyThemeToCalendar(APicker->calendarWidget(), false);
        return;
    }
    TThemeHook *hook = TThemeHook::Obtain(APicker, PickerHookName);
    QPalette palette = hook->Original();
    SetPaletteRoles(palette, {QPalette::Base, QPalette::Window}, DarkEditColor);
    SetPaletteRoles(palette, {QPalette::Button}, DarkWindowColor);
    SetPaletteRoles(palette, {QPalette::Highlight}, DarkHotColor);
    SetPaletteRoles(palette, {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText},
             DarkTextColor);
    APicker->setPalette(palette);
    // At most one filter is installed. A picker whose format is changed to time only gets it at
    // the next dark call.
    if (!keys && showsOnlyTime(APicker))
        APicker->installEventFilter(new TTimeFieldKeys(APicker));
    // For a picker without date sections calendarWidget() gives null, which ApplyThemeToCalendar
    // accepts.
    if (APicker->calendarPopup())
        ApplyThemeToCalendar(APicker->calendarWidget(), true);
}
