// Texts of sizes, durations, relative times and yes/no states, in the
// English locale.
#include "DataSetFields.h"
#include "ZelmoraRoutines_Texts.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

class TextRoutines : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before setDefault, otherwise the English locale itself would be saved and
        // later "restored".
        FSaved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(FSaved); }

private:
    QLocale FSaved;
};

constexpr qint64 KB = 1024;

// Builds a moment from a day value and a time of day by adding them: whole days are the integer
// part and the time is the fraction, so noon adds 0.5.
TDateTime At(int year, int month, int day, int hour, int minute, int second = 0, int ms = 0)
{
    TDateTime date = 0;
    TDateTime time = 0;
    TryEncodeDate(year, month, day, date);
    TryEncodeTime(hour, minute, second, ms, time);
    return date + time;
}

TDateTime Span(int hours, int minutes, int seconds, int ms)
{
    return (((hours * 60.0 + minutes) * 60.0 + seconds) * 1000.0 + ms) / 86400000.0;
}

TEST_F(TextRoutines, ByteSizes)
{
    // The unit is chosen before rounding: one byte less than a megabyte is 1023.999 KB, which
    // prints as "1024.00 KB" and not as "1.00 MB". TB is the largest unit, so the number simply
    // grows past 1023 there. A negative size stays in bytes whatever its magnitude.
    const struct {
        qint64 size;
        const char *text;
    } cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {1024, "1.00 KB"},
        {1536, "1.50 KB"},
        {KB * KB - 1, "1024.00 KB"},
        {KB * KB, "1.00 MB"},
        {5 * KB * KB * KB / 2, "2.50 GB"},
        {KB * KB * KB * KB, "1.00 TB"},
        {KB * KB * KB * KB * KB, "1024.00 TB"},
        {-2048, "-2048 bytes"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatByteSize(c.size), QString::fromLatin1(c.text)) << c.size;
    EXPECT_EQ(FormatByteSizeWithBytes(1536), QStringLiteral("1.50 KB (1,536)"));
    EXPECT_EQ(FormatByteSizeWithBytes(12), QStringLiteral("12 bytes (12)"));
}

TEST_F(TextRoutines, ByteSizesUseTheLocalesDecimalSeparator)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FormatByteSize(1536), QStringLiteral("1,50 KB"));
    // 1536000 / 1048576 is 1.4648, shown as 1,46. The exact count in brackets follows the locale
    // too, with '.' between its groups.
    EXPECT_EQ(FormatByteSizeWithBytes(1536000), QStringLiteral("1,46 MB (1.536.000)"));
}

TEST_F(TextRoutines, SizesInKilobytesRoundUp)
{
    // A started kilobyte counts in full, so 1 byte gives 1 KB and 1025 bytes give 2 KB. The unit
    // never changes: ten megabytes stay "10240 KB".
    const struct {
        qint64 size;
        const char *text;
    } cases[] = {{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}, {10 * KB * KB, "10240 KB"}};
    for (const auto &c : cases)
        EXPECT_EQ(FormatSizeInKB(c.size), QString::fromLatin1(c.text)) << c.size;
}

TEST_F(TextRoutines, Durations)
{
    // The hours appear once the span reaches one hour and do not roll over into days, so 5.0 days
    // are 120 hours. Both 456 ms and 459 ms show as .45, which rules out rounding.
    const struct {
        TDateTime span;
        const char *text;
    } cases[] = {
        {Span(1, 2, 3, 456), "01:02:03.45"},
        {Span(0, 0, 3, 456), "00:03.45"},
        {Span(0, 0, 3, 459), "00:03.45"}, // hundredths are cut
        {5.0, "120:00:00.00"},
        {Span(99, 59, 59, 990), "99:59:59.99"},
        {0, "00:00.00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDuration(c.span), QString::fromLatin1(c.text)) << c.text;
}

TEST_F(TextRoutines, SecondsElapsed)
{
    EXPECT_EQ(FormatSecondsElapsed(Span(1, 2, 5, 456)), QStringLiteral("3725.456"));
    // A whole day counts as 86400 seconds, and the milliseconds are padded to three digits: 5 ms
    // is .005.
    EXPECT_EQ(FormatSecondsElapsed(1.0 + Span(0, 0, 1, 5)), QStringLiteral("86401.005"));
    EXPECT_EQ(FormatSecondsElapsed(0), QStringLiteral("0.000"));
}

TEST_F(TextRoutines, RelativeTimes)
{
    // A fixed "now" is passed in, so the results do not depend on when the test runs.
    const TDateTime now = At(2024, 3, 10, 15, 30);
    // Minutes are cut, not rounded: 59 min 59 s is still "59 minutes ago". From one hour on the
    // calendar day decides. The last row is just 90 minutes old but lies before midnight, so it
    // gets the full date instead of "Today".
    const struct {
        TDateTime moment;
        TDateTime now;
        const char *text;
    } cases[] = {
        {At(2024, 3, 10, 16, 0), now, "Just now"}, // in the future
        {now - Span(0, 0, 59, 0), now, "Just now"},
        {now - Span(0, 1, 0, 0), now, "1 minute ago"},
        {now - Span(0, 59, 59, 0), now, "59 minutes ago"},
        {At(2024, 3, 10, 9, 5), now, "Today 9:05"},
        {At(2024, 3, 9, 23, 0), At(2024, 3, 10, 0, 30), "2024-03-09 23:00"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatRelativeTime(c.moment, c.now), QString::fromLatin1(c.text)) << c.text;
    EXPECT_EQ(FormatRelativeTime(NowDateTime()), QStringLiteral("Just now"));
}

TEST_F(TextRoutines, SplitDateTimeTextFillsTheFraction)
{
    // A fraction shorter than three digits is filled with zeros on the right, so .5 means 500 ms.
    // A longer one keeps its digits, and a bare point gives an empty fraction.
    const struct {
        const char *text;
        const char *fraction;
    } cases[] = {
        {"2024-03-10 15:30:45", ""},
        {"2024-03-10 15:30:45.5", "500"},
        {"2024-03-10 15:30:45.25", "250"},
        {"2024-03-10 15:30:45.123456", "123456"},
        {"2024-03-10 15:30:45.", ""},
    };
    for (const auto &c : cases) {
        // Start values that no row expects, so an output left unwritten fails the checks below.
        TDateTime date = -1, time = -1;
        QString fraction = QStringLiteral("x");
        SplitDateTimeText(QString::fromLatin1(c.text), date, time, fraction);
        EXPECT_EQ(fraction, QString::fromLatin1(c.fraction)) << c.text;
        EXPECT_EQ(date, At(2024, 3, 10, 0, 0)) << c.text;
        EXPECT_EQ(FormatDateTime(QStringLiteral("hh:nn:ss"), time), QStringLiteral("15:30:45")) << c.text;
    }
}

TEST_F(TextRoutines, SplitDateTimeTextFallsBackToNow)
{
    TDateTime date = -1, time = -1;
    QString fraction = QStringLiteral("x");
    SplitDateTimeText(QStringLiteral("not a date.5"), date, time, fraction);
    // The floor strips the time of day from the current moment, leaving the whole-day value that
    // date must hold.
    EXPECT_EQ(date, std::floor(NowDateTime()));
    EXPECT_GE(time, 0);
    EXPECT_LT(time, 1);
    EXPECT_TRUE(fraction.isEmpty());
}

TEST_F(TextRoutines, DateTimeWithMilliseconds)
{
    const TDateTime date = At(2024, 3, 10, 0, 0);
    const TDateTime time = Span(15, 30, 45, 0);
    const QString format = QStringLiteral("yyyy-mm-dd hh:nn:ss");
    // The first flag allows milliseconds at all and the second shows them even when they are zero.
    // So 0 appears as .000 with both flags set, 7 appears as .007 with the first alone, and
    // without the first nothing is added, whatever the second says.
    EXPECT_EQ(FormatDateTimeWithMilliseconds(date, time, true, false, 0, format), QStringLiteral("2024-03-10 15:30:45"));
    EXPECT_EQ(FormatDateTimeWithMilliseconds(date, time, true, true, 0, format),
              QStringLiteral("2024-03-10 15:30:45.000"));
    EXPECT_EQ(FormatDateTimeWithMilliseconds(date, time, true, false, 7, format),
              QStringLiteral("2024-03-10 15:30:45.007"));
    EXPECT_EQ(FormatDateTimeWithMilliseconds(date, time, false, true, 7, format), QStringLiteral("2024-03-10 15:30:45"));
}

TEST_F(TextRoutines, YesNoAndEnabledTexts)
{
    EXPECT_EQ(BoolToYesNoText(true), QStringLiteral("Yes"));
    EXPECT_EQ(BoolToYesNoText(false), QStringLiteral("No"));
    EXPECT_EQ(BoolToEnabledDisabledText(true), QStringLiteral("Enabled"));
    EXPECT_EQ(BoolToEnabledDisabledText(false), QStringLiteral("Disabled"));
    // The text depends on the system the test runs on, so nothing more than its presence is
    // checked.
    EXPECT_FALSE(ObtainWindowsVersionText().isEmpty());
}

TEST_F(TextRoutines, UTCToLocalTimeFollowsTheZone)
{
    // qgetenv gives a null array for an unset variable and an empty one for a variable set to
    // nothing. The restore below needs that difference.
    const QByteArray saved = qgetenv("TZ");
    qputenv("TZ", "Asia/Kolkata"); // UTC + 5:30, no daylight saving
    // Makes the C library read TZ again. Changing the variable alone need not affect zone data it
    // already holds.
    tzset();
    const TDateTime local = UTCToLocalTime(At(2024, 3, 10, 12, 0));
    EXPECT_EQ(FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), local), QStringLiteral("2024-03-10 17:30"));
    if (saved.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", saved);
    // Needed after the restore as well, or later tests in this process could keep converting with
    // the changed zone.
    tzset();
}

} // namespace
