/*
 * Turns a relative date (kind, amount text, unit) into the words users read, into a span of
 * wall-clock time, or into a sample value for a field. dynamicDateTimeDisplay doubles as the
 * validity check: dynamicDateTimeSpan asks it first, and dynamicDateTimeSample builds on the
 * span's start. Spans are put together from startOf, which rounds down to a unit, and add, which
 * steps by units. The caller passes in the moment now, so for these three the same input gives the
 * same span; only the zone offset of a sample depends on the system's time zone.
 */
#include "DynamicDates.h"

#include "KorInterface.h"
#include "text/CivilDates.h"

#include <charconv>
#include <cstdio>
#include <ctime>

namespace korlib::filters {

namespace {

using namespace libkorInterface;

// Indexed directly by the unit's number, so the order must be that of the unit enumeration.
// dynamicDateTimeDisplay checks the range before unitText looks here.
constexpr const char *unitNames[] = {"Year", "Quarter", "Month", "Week", "Day", "Hour", "Minute", "Second"};

// Seconds since 1970-01-01 00:00 on a calendar without time zones, where every day has 86400
// seconds. Adding a day therefore keeps the clock time even where the local zone changes to or
// from summer time.
std::int64_t secondsOf(const CivilTime &t)
{
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime fromSeconds(std::int64_t seconds)
{
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // Division rounds towards zero, so a moment before 1970 leaves a negative rest. For -1 second,
    // days is 0 and rest is -1; the correction gives day -1 and rest 86399, which is 1969-12-31
    // 23:59:59.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    CivilTime t;
    const CivilDate date = civilFromDays(days);
    t.year = int(date.year);
    t.month = date.month;
    t.day = date.day;
    t.hour = int(rest / 3600);
    t.minute = int(rest % 3600 / 60);
    t.second = int(rest % 60);
    return t;
}

// Takes a month from 1 to 12. The year 2000 is a leap year through the rule of 400, 1900 is not.
int daysInMonth(int year, int month)
{
    static constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : lengths[month - 1];
}

CivilTime addMonths(CivilTime t, std::int64_t months)
{
    // Months are counted in one running number, with January as 0 within its year. January 2024
    // less one month is 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and a remainder of 11, so
    // December. The (index - 11) form rounds down for negative numbers, which keeps the month
    // within 1 to 12.
    std::int64_t index = std::int64_t(t.year) * 12 + (t.month - 1) + months;
    t.year = int(index >= 0 ? index / 12 : (index - 11) / 12);
    t.month = int(index - std::int64_t(t.year) * 12) + 1;
    // A day the target month lacks becomes its last day: 2024-03-31 less one month is 2024-02-29.
    // Without this the result would be no real date.
    if (t.day > daysInMonth(t.year, t.month))
        t.day = daysInMonth(t.year, t.month);
    return t;
}

CivilTime add(const CivilTime &t, std::uint32_t unit, std::int64_t n)
{
    // Years, quarters and months vary in length and go through addMonths; the other units have a
    // fixed number of seconds here.
    switch (unit) {
    case DynamicDateTimeUnitYear: return addMonths(t, 12 * n);
    case DynamicDateTimeUnitQuarter: return addMonths(t, 3 * n);
    case DynamicDateTimeUnitMonth: return addMonths(t, n);
    case DynamicDateTimeUnitWeek: return fromSeconds(secondsOf(t) + n * 7 * 86400);
    case DynamicDateTimeUnitDay: return fromSeconds(secondsOf(t) + n * 86400);
    case DynamicDateTimeUnitHour: return fromSeconds(secondsOf(t) + n * 3600);
    case DynamicDateTimeUnitMinute: return fromSeconds(secondsOf(t) + n * 60);
    default: return fromSeconds(secondsOf(t) + n);
    }
}

// The first moment of the unit that holds t; weeks start on Monday.
CivilTime startOf(CivilTime t, std::uint32_t unit)
{
    switch (unit) {
    case DynamicDateTimeUnitYear: return CivilTime{t.year, 1, 1, 0, 0, 0};
    // Integer division finds the quarter: August gives (8 - 1) / 3 * 3 + 1 = 7, so July.
    case DynamicDateTimeUnitQuarter: return CivilTime{t.year, (t.month - 1) / 3 * 3 + 1, 1, 0, 0, 0};
    case DynamicDateTimeUnitMonth: return CivilTime{t.year, t.month, 1, 0, 0, 0};
    case DynamicDateTimeUnitWeek: {
        const std::int64_t days = daysFromCivil(t.year, t.month, t.day);
        // 1970-01-01 was a Thursday: Monday-based weekday 3.
        const std::int64_t weekday = ((days + 3) % 7 + 7) % 7;
        // Day 0 has weekday 3, so its week starts on day -3, Monday 1969-12-29. The second % 7
        // above keeps the weekday within 0 to 6 for days before 1970 as well.
        return fromSeconds((days - weekday) * 86400);
    }
    case DynamicDateTimeUnitDay: return CivilTime{t.year, t.month, t.day, 0, 0, 0};
    case DynamicDateTimeUnitHour: return CivilTime{t.year, t.month, t.day, t.hour, 0, 0};
    case DynamicDateTimeUnitMinute: return CivilTime{t.year, t.month, t.day, t.hour, t.minute, 0};
    default: return t;
    }
}

// The amount: a whole number of at least 1; an empty text counts as 1.
std::optional<std::int64_t> amountOf(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    if (text.empty())
        return 1;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end must be the end of the text, so "5x" and "1.5" are refused, not read as 5 and 1. The
    // upper limit of 100000 also keeps the later sums of years and seconds within their types.
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 100000)
        return std::nullopt;
    return value;
}

bool needsAmount(std::uint32_t kind)
{
    return kind == DynamicDateTimePast || kind == DynamicDateTimeLast || kind == DynamicDateTimeNext ||
           kind == DynamicDateTimeComing;
}

std::string unitText(std::uint32_t unit, std::int64_t n)
{
    std::string text = unitNames[unit];
    if (n != 1)
        text += 's';
    return text;
}

} // namespace

std::string CivilTime::text() const
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buffer;
}

CivilTime localNow()
{
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections below.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CivilTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec};
}

std::string dynamicDateTimeDisplay(std::uint32_t kind, std::string_view amount, std::uint32_t unit)
{
    // The unit must be in range even for kinds that do not use it, such as Today.
    if (kind >= TCMFilterDynamicDateTimeCount || unit >= TCMFilterDynamicDateTimeUnitCount)
        return {};
    switch (kind) {
    case DynamicDateTimeMonthToDate: return "Month to Date";
    case DynamicDateTimeQuarterToDate: return "Quarter to Date";
    case DynamicDateTimeYearToDate: return "Year to Date";
    case DynamicDateTimeToday: return "Today";
    case DynamicDateTimeYesterday: return "Yesterday";
    case DynamicDateTimeThis: return "This " + unitText(unit, 1);
    default: break;
    }
    // The amount is looked at only from here on, so "This Month" has its text whatever the amount
    // holds.
    const std::optional<std::int64_t> n = amountOf(amount);
    if (!n)
        return {};
    const std::string count = std::to_string(*n);
    switch (kind) {
    case DynamicDateTimePast: return "Past " + count + " " + unitText(unit, *n);
    case DynamicDateTimeComing: return "Coming " + count + " " + unitText(unit, *n);
    case DynamicDateTimeLast:
        // One unit is named without its number: "Last Month", but "Last 2 Months". Past and Coming
        // keep it, as in "Past 1 Month".
        return *n == 1 ? "Last " + unitText(unit, 1) : "Last " + count + " " + unitText(unit, *n);
    default: // Next
        return *n == 1 ? "Next " + unitText(unit, 1) : "Next " + count + " " + unitText(unit, *n);
    }
}

bool convertFeatured(std::uint32_t featured, std::uint32_t &kind, std::string &amount, std::uint32_t &unit)
{
    struct Preset {
        std::uint32_t kind;
        const char *amount;
        std::uint32_t unit;
    };
    // The row number is the featured value, so the rows must stay in the order of that
    // enumeration.
    static constexpr Preset presets[] = {
        {DynamicDateTimeMonthToDate, "", DynamicDateTimeUnitMonth},
        {DynamicDateTimeQuarterToDate, "", DynamicDateTimeUnitQuarter},
        {DynamicDateTimeYearToDate, "", DynamicDateTimeUnitYear},
        {DynamicDateTimeToday, "", DynamicDateTimeUnitDay},
        {DynamicDateTimeThis, "", DynamicDateTimeUnitWeek},
        {DynamicDateTimeThis, "", DynamicDateTimeUnitMonth},
        {DynamicDateTimeThis, "", DynamicDateTimeUnitQuarter},
        {DynamicDateTimeThis, "", DynamicDateTimeUnitYear},
        {DynamicDateTimeYesterday, "", DynamicDateTimeUnitDay},
        {DynamicDateTimeLast, "1", DynamicDateTimeUnitWeek},
        {DynamicDateTimeLast, "1", DynamicDateTimeUnitMonth},
        {DynamicDateTimeLast, "1", DynamicDateTimeUnitQuarter},
        {DynamicDateTimeLast, "1", DynamicDateTimeUnitYear},
        {DynamicDateTimePast, "24", DynamicDateTimeUnitHour},
        {DynamicDateTimePast, "5", DynamicDateTimeUnitDay},
        {DynamicDateTimePast, "1", DynamicDateTimeUnitWeek},
        {DynamicDateTimePast, "1", DynamicDateTimeUnitMonth},
        {DynamicDateTimePast, "1", DynamicDateTimeUnitYear},
        {DynamicDateTimePast, "3", DynamicDateTimeUnitYear},
    };
    // The "customize" entry comes right after the last preset, so its value is the number of rows.
    // This catches a row added or lost, but not two rows swapped.
    static_assert(std::size(presets) == FeaturedDynamicDateTimeCustomize);
    if (featured >= std::size(presets))
        return false;
    kind = presets[featured].kind;
    amount = presets[featured].amount;
    unit = presets[featured].unit;
    return true;
}

std::optional<DateSpan> dynamicDateTimeSpan(std::uint32_t kind, std::string_view amount, std::uint32_t unit,
                                            const CivilTime &now)
{
    // An empty text stands for a bad kind, unit or amount. Past this point amountOf is known to
    // give a value for the kinds that need one, so it can be dereferenced.
    if (dynamicDateTimeDisplay(kind, amount, unit).empty())
        return std::nullopt;
    const std::int64_t n = needsAmount(kind) ? *amountOf(amount) : 1;
    switch (kind) {
    case DynamicDateTimeMonthToDate: return DateSpan{startOf(now, DynamicDateTimeUnitMonth), now, true};
    case DynamicDateTimeQuarterToDate: return DateSpan{startOf(now, DynamicDateTimeUnitQuarter), now, true};
    case DynamicDateTimeYearToDate: return DateSpan{startOf(now, DynamicDateTimeUnitYear), now, true};
    case DynamicDateTimeToday: {
        const CivilTime today = startOf(now, DynamicDateTimeUnitDay);
        // The end is the first moment after the span and is left out, so no second of the day is
        // lost and neighbouring spans do not overlap.
        return DateSpan{today, add(today, DynamicDateTimeUnitDay, 1), false};
    }
    case DynamicDateTimeYesterday: {
        const CivilTime today = startOf(now, DynamicDateTimeUnitDay);
        return DateSpan{add(today, DynamicDateTimeUnitDay, -1), today, false};
    }
    case DynamicDateTimeThis: {
        const CivilTime start = startOf(now, unit);
        return DateSpan{start, add(start, unit, 1), false};
    }
    // Past and Coming count from the moment itself, not from the start of a unit: at 2024-05-15
    // 10:30:00, "Past 1 Month" starts at 2024-04-15 10:30:00.
    case DynamicDateTimePast: return DateSpan{add(now, unit, -n), now, true};
    case DynamicDateTimeComing: return DateSpan{now, add(now, unit, n), true};
    case DynamicDateTimeLast: {
        const CivilTime current = startOf(now, unit);
        // Whole units before the current one: at any moment of May 2024, "Last 2 Months" runs from
        // 2024-03-01 up to, but without, 2024-05-01.
        return DateSpan{add(current, unit, -n), current, false};
    }
    default: { // Next
        // Starts where the current unit ends: in May 2024, "Next 2 Months" runs from 2024-06-01 up
        // to, but without, 2024-08-01.
        const CivilTime next = add(startOf(now, unit), unit, 1);
        return DateSpan{next, add(next, unit, n), false};
    }
    }
}

int utcOffsetMinutes(const CivilTime &t)
{
    std::tm local{};
    local.tm_year = t.year - 1900;
    local.tm_mon = t.month - 1;
    local.tm_mday = t.day;
    local.tm_hour = t.hour;
    local.tm_min = t.minute;
    local.tm_sec = t.second;
    // A negative value has mktime work out for itself whether summer time applies at t.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    // mktime reports failure as -1; the offset is then taken as 0.
    if (when == std::time_t(-1))
        return 0;
    std::tm back{};
    localtime_r(&when, &back);
    // tm_gmtoff is in seconds, positive east of UTC.
    return int(back.tm_gmtoff / 60);
}

std::optional<std::string> dynamicDateTimeSample(std::uint32_t fieldType, std::uint32_t kind, std::string_view amount,
                                                 std::uint32_t unit, const CivilTime &now)
{
    const bool date = fieldType == DatasetFieldTypeDate || fieldType == DatasetFieldTypeDateTime ||
                      fieldType == DatasetFieldTypeDateTimeWithTimeZone;
    const bool time = fieldType == DatasetFieldTypeTime || fieldType == DatasetFieldTypeTimeWithTimeZone ||
                      fieldType == DatasetFieldTypeDateTime || fieldType == DatasetFieldTypeDateTimeWithTimeZone;
    const bool zone = fieldType == DatasetFieldTypeTimeWithTimeZone ||
                      fieldType == DatasetFieldTypeDateTimeWithTimeZone;
    if (!date && !time)
        return std::nullopt;
    const std::optional<DateSpan> span = dynamicDateTimeSpan(kind, amount, unit, now);
    if (!span)
        return std::nullopt;
    const std::string full = span->start.text();
    // With a four-digit year the date is the first 10 characters of "yyyy-mm-dd hh:nn:ss", and the
    // time starts at index 11, after the space.
    std::string sample = date && time ? full : date ? full.substr(0, 10) : full.substr(11);
    if (zone) {
        const int offset = utcOffsetMinutes(span->start);
        // The sign is taken off before the split into hours and minutes: -210 becomes "-03:30". An
        // offset of -30 has 0 hours, so its sign would otherwise be lost from the hours.
        const int size = offset < 0 ? -offset : offset;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", offset < 0 ? '-' : '+', size / 60, size % 60);
        sample += buffer;
    }
    return sample;
}

} // namespace korlib::filters
