/*
 * Turns sizes, time spans, moments and flags into display texts, and takes date and time texts
 * apart. Moments are TDateTime values, whole days with the time of day as the fraction, so the
 * routines split them with floor or trunc or convert them to milliseconds. The two span formatters
 * share SplitSpan, and the size texts share FixedText. Nothing is kept between calls; results
 * depend on the arguments, the current locale, the clock and the system's time zone.
 */
#include "ZelmoraRoutines_Texts.h"

#include "DataSetFields.h"
#include "Localization.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTimeZone>

#include <cmath>

namespace {

constexpr qint64 MsPerDay = 86400000;

// A fixed-point number with the locale's decimal separator and no grouping.
QString FixedText(double AValue, int ADecimals)
{
    QLocale locale;
    // Adds to the locale's number options instead of replacing them, so its other settings still
    // apply.
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(AValue, 'f', ADecimals);
}

// Whole days and the milliseconds of the day, as the time fields read them.
void SplitSpan(TDateTime AValue, qint64 &ADays, int &AHour, int &AMinute, int &ASecond, int &AMilliseconds)
{
    ADays = qint64(std::floor(AValue));
    DecodeTime(AValue, AHour, AMinute, ASecond, AMilliseconds);
}

QDateTime ToQDateTime(TDateTime AValue, const QTimeZone &AZone)
{
    // Rounding absorbs the small binary error of a day fraction; cutting could lose a millisecond.
    const qint64 ms = qint64(std::llround(AValue * MsPerDay));
    // Day 0 is midnight of 30 December 1899, so 1.5 becomes noon of the 31st.
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0), AZone);
    return base.addMSecs(ms);
}

} // namespace

TDateTime NowDateTime() { return DateTimeFromQDateTime(QDateTime::currentDateTime()); }

QString FormatByteSize(qint64 ASize)
{
    static const char *const units[] = {" bytes", " KB", " MB", " GB", " TB"};
    qint64 divisor = 1;
    int step = 0;
    // The unit is chosen by whole division before rounding: 1536 gives "1.50 KB", 1023 stays in
    // bytes, and 1048575 still counts as KB and shows 1024.00. Sizes beyond the last unit stay in
    // TB, and negative sizes stay in bytes.
    while (ASize / divisor >= 1024 && step < 4) {
        divisor *= 1024;
        ++step;
    }
    const double value = double(ASize) / double(divisor);
    return FixedText(value, step == 0 ? 0 : 2) + QLatin1String(units[step]);
}

QString FormatByteSizeWithBytes(qint64 ASize)
{
    return FormatByteSize(ASize) + QStringLiteral(" (") + QLocale().toString(ASize) + QLatin1Char(')');
}

// A started kilobyte counts in full: 1 and 1024 give 1 KB, 1025 gives 2 KB, and -1500 gives -1 KB.
QString FormatSizeInKB(qint64 ASize)
{
    // Rounded towards plus infinity, also for negative sizes.
    const qint64 kb = ASize >= 0 ? (ASize + 1023) / 1024 : -((-ASize) / 1024);
    return QString::number(kb) + QStringLiteral(" KB");
}

QString FormatSecondsElapsed(TDateTime AElapsed)
{
    qint64 days;
    int hour, minute, second, ms;
    SplitSpan(AElapsed, days, hour, minute, second, ms);
    // Days are folded into the seconds, so long spans do not start again at midnight. The
    // milliseconds are padded to three digits, since 5 ms must read ".005" and not ".5".
    const qint64 seconds = days * 86400 + hour * 3600 + minute * 60 + second;
    return QString::number(seconds) + QLatin1Char('.') + QString::number(ms).rightJustified(3, QLatin1Char('0'));
}

QString FormatDuration(TDateTime AElapsed)
{
    qint64 days;
    int hour, minute, second, ms;
    SplitSpan(AElapsed, days, hour, minute, second, ms);
    // Hours run on past a day: a span of 2.5 days shows 60 hours.
    const qint64 hours = days * 24 + hour;
    const QString mmss = QStringLiteral("%1:%2").arg(minute, 2, 10, QLatin1Char('0')).arg(second, 2, 10, QLatin1Char('0'));
    // The first two digits of the milliseconds: hundredths cut, not rounded.
    const QString hundredths = QString::number(ms).rightJustified(3, QLatin1Char('0')).left(2);
    if (hours >= 100)
        return QStringLiteral("%1:%2.%3").arg(hours).arg(mmss, hundredths);
    if (hours >= 1)
        return QStringLiteral("%1:%2.%3").arg(hours, 2, 10, QLatin1Char('0')).arg(mmss, hundredths);
    // Under an hour the hour part is left out: 3 minutes, 7 seconds and 89 ms give "03:07.08".
    return mmss + QLatin1Char('.') + hundredths;
}

QString FormatRelativeTime(TDateTime AMoment, TDateTime ANow)
{
    // 0 for ANow means the present time; callers can pass a fixed moment instead.
    const TDateTime now = ANow == 0 ? NowDateTime() : ANow;
    // A moment in the future is treated as now and so reads as just now.
    const TDateTime moment = now < AMoment ? now : AMoment;
    // Rounded to milliseconds first, so a span of exactly two minutes does not fall to one through
    // binary error. The division then cuts: 119.999 seconds is still one minute.
    const qint64 minutes = qint64(std::llround((now - moment) * MsPerDay)) / 60000;
    if (minutes == 0)
        return Localization::rsJustNow;
    if (minutes == 1)
        return Localization::rsOneMinuteAgo;
    if (minutes < 60)
        return QString(Localization::rsMinutesAgo).replace(QStringLiteral("{minutes}"), QString::number(minutes));
    // Compares calendar days, not 24 hours: at 00:30 a moment at 23:10 the evening before already
    // gets the full date.
    if (std::floor(moment) == std::floor(now))
        return QString(Localization::rsTodayTime).replace(QStringLiteral("{time}"), FormatDateTime(QStringLiteral("h:nn"), moment));
    return FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), moment);
}

void SplitDateTimeText(const QString &AText, TDateTime &ADate, TDateTime &ATime, QString &AFraction)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})(?:\s+(\d{1,2}):(\d{1,2})(?::(\d{1,2})(?:\.(\d*))?)?)?\s*$)"));
    AFraction.clear();
    const QRegularExpressionMatch match = pattern.match(AText);
    TDateTime date = 0;
    TDateTime time = 0;
    // The steps stop at the first failure. Groups absent from the text are empty and read as 0, so
    // a date alone gives midnight; the fraction is cut or padded to milliseconds, "5" to 500 and
    // "123456" to 123.
    const bool parsed =
        match.hasMatch() &&
        TryEncodeDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt(), date) &&
        TryEncodeTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                      match.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt(), time);
    // Unreadable text, or a date or time that cannot be encoded, gives the present moment with an
    // empty fraction.
    if (!parsed) {
        const TDateTime now = NowDateTime();
        ADate = std::floor(now);
        ATime = now - std::floor(now);
        return;
    }
    ADate = date;
    ATime = time;
    // Takes the fraction from the text itself, because ATime holds milliseconds at most. Short
    // fractions are padded to three digits, and longer ones keep their further digits.
    const qsizetype point = AText.indexOf(QLatin1Char('.'));
    if (point >= 0 && point < AText.size() - 1) {
        AFraction = AText.mid(point + 1);
        if (AFraction.size() == 1)
            AFraction += QStringLiteral("00");
        else if (AFraction.size() == 2)
            AFraction += QLatin1Char('0');
    }
}

QString FormatDateTimeWithMilliseconds(TDateTime ADate, TDateTime ATime, bool AShowMilliseconds,
                                       bool AAlwaysShowMilliseconds, int AMilliseconds, const QString &AFormat)
{
    const double day = std::trunc(ADate);
    // Only the time of day of ATime counts; its day part and sign are dropped, so a full moment
    // may be passed.
    const double fraction = std::fabs(ATime - std::trunc(ATime));
    // Days before the epoch count their time backwards.
    const TDateTime value = day > 0 ? day + fraction : day - fraction;
    QString text = FormatDateTime(AFormat, value);
    // The digits come from AMilliseconds, not from ATime, so the caller must pass a matching
    // value. A zero is shown only with AAlwaysShowMilliseconds.
    if (AShowMilliseconds && (AAlwaysShowMilliseconds || AMilliseconds != 0))
        text += QLatin1Char('.') + QString::number(AMilliseconds).rightJustified(3, QLatin1Char('0'));
    return text;
}

TDateTime UTCToLocalTime(TDateTime AMoment)
{
    const QDateTime utc = ToQDateTime(AMoment, QTimeZone::utc());
    // Uses the offset valid at that moment, so a summer date and a winter date may shift by
    // different amounts.
    const QDateTime local = utc.toLocalTime();
    return DateTimeFromQDateTime(QDateTime(local.date(), local.time()));
}

QString BoolToYesNoText(bool AValue) { return AValue ? Localization::rsYes : Localization::rsNo; }

QString BoolToEnabledDisabledText(bool AValue) { return AValue ? Localization::rsEnabled : Localization::rsDisabled; }

QString ObtainWindowsVersionText()
{
    // This build runs on other systems than the one the names were made
    // for; the system's own name and version stand in.
    const QString name = QSysInfo::prettyProductName();
    return name.isEmpty() ? QStringLiteral("Windows") : name;
}
