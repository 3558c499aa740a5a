/*
 * Turns the texts of chart fields and range stops into numbers and calendar values, and writes
 * them back in one fixed spelling. Number and date texts pass through two readers, numberOf and
 * parseIso, which answer nullopt for what they cannot read; invariantNumber and displayValue hand
 * that on, while defaultStops proposes no stop for such a text. The writers numberText and isoText
 * then produce the uniform form. No function keeps state between calls, so their order is free.
 */
#include "ChartValues.h"

#include "ChartDataEngine.h"
#include "ChartWells.h"
#include "text/CivilDates.h"
#include "text/Trimming.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <cstdio>

namespace korlib::charts {

using namespace libkorInterface;

namespace {

// Reads digits digits from text at pos into value.
bool digitsAt(std::string_view text, std::size_t pos, std::size_t digits, std::int32_t &value)
{
    if (pos + digits > text.size())
        return false;
    const auto [at, error] = std::from_chars(text.data() + pos, text.data() + pos + digits, value);
    // The whole span must be consumed: from_chars reads "1x" as 1 and stops early, which is
    // refused here.
    return error == std::errc() && at == text.data() + pos + digits;
}

bool isLeap(std::int32_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// month indexes the table, so it must be 1 to 12; parseIso tests it and fromTimeStructure clamps
// it before calling.
std::int32_t daysIn(std::int32_t year, std::int32_t month)
{
    static constexpr std::int32_t days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// Adds a time to value, whose date is kept. The seconds may be missing, and a fraction may follow
// only after seconds.
std::optional<DateTime> parseTime(std::string_view text, DateTime value)
{
    if (!digitsAt(text, 0, 2, value.hour) || text.size() < 5 || text[2] != ':' || !digitsAt(text, 3, 2, value.minute))
        return std::nullopt;
    if (text.size() > 5) {
        if (text[5] != ':' || !digitsAt(text, 6, 2, value.second))
            return std::nullopt;
        if (text.size() > 8) {
            if (text[8] != '.' || text.size() == 9)
                return std::nullopt;
            // At most three fraction digits are read, so ".123456" gives 123 milliseconds without
            // rounding.
            const std::string_view fraction = text.substr(9, 3);
            std::int32_t millis = 0;
            if (!digitsAt(fraction, 0, fraction.size(), millis))
                return std::nullopt;
            // A short fraction is scaled up to thousandths: ".5" is read as 5 and becomes 500.
            for (std::size_t i = fraction.size(); i < 3; ++i)
                millis *= 10;
            value.millisecond = millis;
        }
    }
    if (value.hour > 23 || value.minute > 59 || value.second > 59)
        return std::nullopt;
    return value;
}

std::string twoDigits(std::int32_t value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", int(value));
    return buffer;
}

std::string dateText(const DateTime &value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", int(value.year), int(value.month), int(value.day));
    return buffer;
}

std::string timeText(const DateTime &value)
{
    return twoDigits(value.hour) + ":" + twoDigits(value.minute) + ":" + twoDigits(value.second);
}

// 52 or 53: the ISO weeks of year.
std::int32_t weeksInYear(std::int32_t year)
{
    // p(y) is the weekday of 31 December, 0 being Sunday. A year has 53 weeks when it ends on a
    // Thursday (4) or the year before ended on a Wednesday (3), so that it starts on a Thursday.
    // For 2020: 2020 + 505 - 20 + 5 = 2510, and 2510 % 7 = 4, hence 53.
    auto p = [](std::int32_t y) { return (y + y / 4 - y / 100 + y / 400) % 7; };
    return p(year) == 4 || p(year - 1) == 3 ? 53 : 52;
}

bool isYearQuarterMonth(std::uint32_t aggregate)
{
    return aggregate == ChartsAggregateTypeYear || aggregate == ChartsAggregateTypeQuarter ||
           aggregate == ChartsAggregateTypeMonth;
}

} // namespace

std::optional<double> numberOf(std::string_view text)
{
    text = trimmed(text);
    if (text.empty())
        return std::nullopt;
    std::string spelled(text);
    // A single comma without a point is a decimal comma, so "1,234" is 1.234. Any other comma
    // stays in the text and makes the parse below stop early, so "1,234.5" is no number.
    if (spelled.find('.') == std::string::npos && std::count(spelled.begin(), spelled.end(), ',') == 1)
        std::replace(spelled.begin(), spelled.end(), ',', '.');
    // from_chars does not accept a leading plus sign.
    if (spelled.front() == '+')
        spelled.erase(0, 1);
    double value = 0;
    const auto [at, error] = std::from_chars(spelled.data(), spelled.data() + spelled.size(), value);
    // from_chars also reads "inf" and "nan", which the finiteness test turns away.
    if (error != std::errc() || at != spelled.data() + spelled.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string numberText(double value)
{
    // Rounded to 12 significant digits (what sums of steps leave in the last
    // digits goes), then written as the range labels write a stop.
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 12);
    double rounded = value;
    if (error == std::errc())
        std::from_chars(buffer, end, rounded);
    const std::string text = rangeStopText(rounded, false);
    // An empty text from rangeStopText becomes "0", so the result is never empty.
    return text.empty() ? std::string("0") : text;
}

std::optional<std::string> invariantNumber(std::string_view text)
{
    const std::optional<double> value = numberOf(text);
    if (!value)
        return std::nullopt;
    // Keep the digits as typed when they are already invariant.
    const std::string_view kept = trimmed(text);
    // "1.50" or a number of more than 12 digits comes back untouched, whereas "1,5" and "+5" fail
    // this second parse and are rewritten by numberText.
    double check = 0;
    const auto [at, error] = std::from_chars(kept.data(), kept.data() + kept.size(), check);
    if (error == std::errc() && at == kept.data() + kept.size())
        return std::string(kept);
    return numberText(*value);
}

std::optional<DateTime> parseIso(std::string_view text)
{
    text = trimmed(text);
    DateTime value;
    // A colon at index 2 marks a time alone, as a date has a year digit there. The date keeps its
    // defaults, year 0 and 1 January.
    if (text.size() >= 5 && text[2] == ':')
        return parseTime(text, value);
    if (!digitsAt(text, 0, 4, value.year))
        return std::nullopt;
    if (text.size() > 4) {
        if (text[4] != '-' || !digitsAt(text, 5, 2, value.month))
            return std::nullopt;
        if (text.size() > 7) {
            if (text[7] != '-' || !digitsAt(text, 8, 2, value.day))
                return std::nullopt;
        }
    }
    // Missing parts count as 1, so "2024-05" is 1 May. The month is tested before daysIn uses it
    // as an index; "2023-02-29" is refused.
    if (value.month < 1 || value.month > 12 || value.day < 1 || value.day > daysIn(value.year, value.month))
        return std::nullopt;
    if (text.size() > 10) {
        if (text[10] != ' ' && text[10] != 'T')
            return std::nullopt;
        return parseTime(text.substr(11), value);
    }
    return value;
}

std::string isoText(const DateTime &value, std::uint32_t fieldType)
{
    switch (classOf(fieldType)) {
    case FieldClass::Time: return timeText(value);
    case FieldClass::DateTime: return dateText(value) + " " + timeText(value);
    default: return dateText(value);
    }
}

void fillTimeStructure(const DateTime &value, STChartsTimeStructure &structure)
{
    structure = STChartsTimeStructure{};
    structure.second = value.second;
    structure.minute = value.minute;
    structure.hour = value.hour;
    structure.day = value.day;
    structure.millisecond = value.millisecond;
    structure.month = std::uint32_t(value.month);
    structure.year = value.year;
    structure.quarter = std::uint32_t((value.month - 1) / 3 + 1);
    // A time alone has year 0 and no weekday, day of the year or week; those members keep their
    // initial values.
    if (value.year > 0) {
        // Days since 1970-01-01 (proleptic Gregorian), for the weekday.
        const std::int64_t days = daysFromCivil(value.year, value.month, value.day);
        // Monday is 1 and Sunday 7. The double modulo keeps days before 1970 from going negative:
        // day -1 gives 6, then (6 + 3) % 7 + 1 = 3, a Wednesday.
        structure.dayOfWeek = std::int32_t(((days % 7 + 7) % 7 + 3) % 7 + 1); // 1970-01-01 was a Thursday
        std::int32_t dayOfYear = value.day;
        for (std::int32_t month = 1; month < value.month; ++month)
            dayOfYear += daysIn(value.year, month);
        structure.dayOfYear = dayOfYear;
        // ISO week number; the first and last days of a year may belong to a neighbouring year's
        // week. 1 January 2021, a Friday, gives (1 - 5 + 10) / 7 = 0 and so takes the last week of
        // 2020, 53. 31 December 2024 gives 53, but 2024 has 52 weeks, so it is week 1. The year
        // member stays the calendar year.
        const std::int32_t week = (dayOfYear - structure.dayOfWeek + 10) / 7;
        if (week < 1)
            structure.week = weeksInYear(value.year - 1);
        else
            structure.week = week > weeksInYear(value.year) ? 1 : week;
    }
}

DateTime fromTimeStructure(const STChartsTimeStructure &structure, std::uint32_t aggregateType)
{
    DateTime value;
    value.year = structure.year;
    switch (aggregateType) {
    case ChartsAggregateTypeYear:
        return value;
    case ChartsAggregateTypeQuarter:
        // Quarter 2 starts in month (2 - 1) * 3 + 1 = 4; a quarter outside 1 to 4 is pulled to the
        // nearest end first.
        value.month = std::int32_t(std::clamp<std::uint32_t>(structure.quarter, 1, 4) - 1) * 3 + 1;
        return value;
    case ChartsAggregateTypeMonth:
        value.month = std::int32_t(std::clamp<std::uint32_t>(structure.month, 1, 12));
        return value;
    default:
        value.month = std::int32_t(std::clamp<std::uint32_t>(structure.month, 1, 12));
        // Clamped after the month, whose length it depends on: day 31 in February 2023 becomes 28.
        value.day = std::clamp(structure.day, 1, daysIn(value.year, value.month));
        value.hour = structure.hour;
        value.minute = structure.minute;
        value.second = structure.second;
        return value;
    }
}

std::optional<std::string> displayValue(std::uint32_t fieldType, std::uint32_t aggregateType, std::string_view text)
{
    // These aggregations decide the form whatever the field's type. A label such as "2024 Q2"
    // cannot be read back by parseIso.
    if (isYearQuarterMonth(aggregateType)) {
        const std::optional<DateTime> value = parseIso(text);
        if (!value)
            return std::nullopt;
        char buffer[32];
        if (aggregateType == ChartsAggregateTypeYear)
            std::snprintf(buffer, sizeof buffer, "%04d", int(value->year));
        else if (aggregateType == ChartsAggregateTypeQuarter)
            std::snprintf(buffer, sizeof buffer, "%04d Q%d", int(value->year), int((value->month - 1) / 3 + 1));
        else
            std::snprintf(buffer, sizeof buffer, "%04d-%02d", int(value->year), int(value->month));
        return std::string(buffer);
    }
    switch (classOf(fieldType)) {
    case FieldClass::Number:
        return invariantNumber(text);
    case FieldClass::Date:
    case FieldClass::DateTime:
    case FieldClass::Time:
        if (const std::optional<DateTime> value = parseIso(text))
            return isoText(*value, fieldType);
        return std::nullopt;
    default:
        return std::string(text);
    }
}

double roundStep(double value)
{
    // Written as a negated test so that NaN is caught too.
    if (!(value > 0) || !std::isfinite(value))
        return 1;
    // Splits value into a power of ten and a fraction, then rounds the fraction up: 37 is 3.7
    // times 10 and becomes 50. The result is thus not below value, apart from floating-point
    // error.
    const double power = std::pow(10.0, std::floor(std::log10(value)));
    const double fraction = value / power;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * power;
}

std::vector<std::string> defaultStops(std::uint32_t fieldType, std::uint32_t aggregateType, std::string_view minValue,
                                      std::string_view maxValue)
{
    constexpr std::size_t MostStops = 120;
    std::vector<std::string> stops;
    if (isYearQuarterMonth(aggregateType)) {
        const std::optional<DateTime> low = parseIso(minValue);
        const std::optional<DateTime> high = parseIso(maxValue);
        if (!low || !high)
            return stops;
        const std::int32_t grain = aggregateType == ChartsAggregateTypeYear ? 12
                                   : aggregateType == ChartsAggregateTypeQuarter ? 3
                                                                                  : 1;
        // Counts in months from year 0 and rounds down to the start of the period. For quarters,
        // 2024-05-17 gives 24288 + 4 / 3 * 3 = 24291, which is 2024-04-01.
        std::int32_t month = low->year * 12 + (low->month - 1) / grain * grain;
        const std::int32_t last = high->year * 12 + high->month - 1;
        const std::uint32_t form = classOf(fieldType) == FieldClass::DateTime ? fieldType : ChartsFieldTypeDate;
        // A long span is cut off at MostStops: monthly stops end after ten years, even if maxValue
        // lies later.
        for (; month <= last && stops.size() < MostStops; month += grain) {
            DateTime stop;
            stop.year = month / 12;
            stop.month = month % 12 + 1;
            stops.push_back(isoText(stop, form));
        }
        return stops;
    }
    if (classOf(fieldType) == FieldClass::Number) {
        const std::optional<double> low = numberOf(minValue);
        const std::optional<double> high = numberOf(maxValue);
        if (!low || !high)
            return stops;
        if (*high <= *low)
            return {numberText(*low)};
        // For 3 to 47 the step is roundStep(8.8) = 10 and the stops are 0, 10, 20, 30, 40 and 50:
        // the first is at or below the minimum, the last at or above the maximum.
        const double step = roundStep((*high - *low) / 5);
        for (double k = std::floor(*low / step); stops.size() < MostStops; ++k) {
            // Multiplied afresh each time, so that rounding errors of repeated addition do not
            // build up.
            const double stop = k * step;
            stops.push_back(numberText(stop));
            if (stop >= *high)
                break;
        }
        return stops;
    }
    // Ends that are unreadable or empty are left out, and equal ends give a single stop.
    for (std::string_view end : {minValue, maxValue}) {
        const std::optional<std::string> shown = displayValue(fieldType, aggregateType, end);
        if (shown && !shown->empty() && std::find(stops.begin(), stops.end(), *shown) == stops.end())
            stops.push_back(*shown);
    }
    return stops;
}

} // namespace korlib::charts
