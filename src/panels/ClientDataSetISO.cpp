/*
 * Gives the date, time and date-time fields one ISO text form in both directions. GetText formats
 * the stored value with a fixed pattern, and SetAsStringValue hands its text to ParseIso, which
 * returns a complete value or raises, so a field is set only after a successful parse.
 * GetFieldClass brings these classes into use by returning their factories to the dataset.
 */
#include "ClientDataSetISO.h"

#include "Localization.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {

enum class Part { DateTime, Date, Time };

[[noreturn]] void refuse(const QString &text, Part part)
{
    const QString &message = part == Part::Date   ? Localization::rsNotAValidDate
                             : part == Part::Time ? Localization::rsNotAValidTime
                                                  : Localization::rsNotAValidDateTime;
    throw EConvertError(message.arg(text));
}

// The day number the ISO text of part denotes.
TDateTime ParseIso(const QString &text, Part part)
{
    // Groups 1 to 3 are the date and 4 to 6 the time; a time alone has its groups at 1 to 3, hence
    // the variable first below.
    static const QRegularExpression dateTime(
        QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})(?: (\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?)?$"));
    static const QRegularExpression date(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    static const QRegularExpression time(QStringLiteral("^(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?$"));
    const QString trimmed = text.trimmed();
    const QRegularExpressionMatch m =
        (part == Part::DateTime ? dateTime : part == Part::Date ? date : time).match(trimmed);
    if (!m.hasMatch())
        refuse(text, part);
    // Day zero of TDateTime, so a time alone becomes a pure fraction: "12:00" gives 0.5.
    QDate day(1899, 12, 30);
    int first = 1;
    if (part != Part::Time) {
        day = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        first = 4;
    }
    QTime clock(0, 0);
    // No time group means a date alone, and the clock stays at midnight.
    if (!m.captured(first).isEmpty())
        clock = QTime(m.captured(first).toInt(), m.captured(first + 1).toInt(),
                      m.captured(first + 2).isEmpty() ? 0 : m.captured(first + 2).toInt());
    // The patterns count digits only: "2023-02-30" and "25:00" match them and are refused here.
    if (!day.isValid() || !clock.isValid())
        refuse(text, part);
    return DateTimeFromQDateTime(QDateTime(day, clock));
}

// In these patterns nn is minutes, because mm is the month. A null field gives an empty text,
// which the setters turn back into null.
template <class Field> QString IsoText(Field *field, const char *pattern)
{
    return field->IsNull() ? QString() : FormatDateTime(QLatin1String(pattern), field->AsDateTime());
}

} // namespace

QString TDateTimeField_ISO::GetText(bool) { return IsoText(this, "yyyy-mm-dd hh:nn:ss"); }

void TDateTimeField_ISO::SetAsStringValue(const QString &value)
{
    // Only a text of length zero clears the field; blanks go to ParseIso and raise.
    if (value.isEmpty())
        Clear();
    else
        SetAsDateTimeValue(ParseIso(value, Part::DateTime));
}

QString TDateField_ISO::GetText(bool) { return IsoText(this, "yyyy-mm-dd"); }

void TDateField_ISO::SetAsStringValue(const QString &value)
{
    if (value.isEmpty())
        Clear();
    else
        SetAsDateTimeValue(ParseIso(value, Part::Date));
}

QString TTimeField_ISO::GetText(bool) { return IsoText(this, "hh:nn:ss"); }

void TTimeField_ISO::SetAsStringValue(const QString &value)
{
    if (value.isEmpty())
        Clear();
    else
        SetAsDateTimeValue(ParseIso(value, Part::Time));
}

TFieldClass TClientDataSet_ISO::GetFieldClass(TFieldType fieldType)
{
    switch (fieldType) {
    case ftDate:
        return []() -> TField * { return new TDateField_ISO; };
    case ftTime:
        return []() -> TField * { return new TTimeField_ISO; };
    case ftDateTime:
        return []() -> TField * { return new TDateTimeField_ISO; };
    default:
        return TClientDataSet::GetFieldClass(fieldType);
    }
}
