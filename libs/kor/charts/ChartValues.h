// Values of chart fields as texts: numbers in the invariant form ("." as
// the decimal separator, no grouping, whatever the process locale), dates
// and times in ISO forms, and the time structure of the range dialog.
//
// ISO forms: a date "YYYY-MM-DD", a date-time "YYYY-MM-DD HH:MM:SS" (a "T"
// in place of the blank is read too), a time "HH:MM:SS".
#pragma once

#include "KorInterface.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::charts {

// text as an invariant number text; a decimal comma is read as a point.
// nullopt when text is no number.
std::optional<std::string> invariantNumber(std::string_view text);
std::optional<double> numberOf(std::string_view text);
// value with at most 12 significant digits, invariant.
std::string numberText(double value);

struct DateTime {
    std::int32_t year = 0;
    std::int32_t month = 1;
    std::int32_t day = 1;
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
};
// A date, date-time or time text; nullopt when it is none of them. A time
// alone has year 0.
std::optional<DateTime> parseIso(std::string_view text);
// The ISO text of value for a field of fieldType (TCMChartsFieldType):
// the time form for time fields, the date form for date fields and for
// anything not a date-time, the date-time form for date-time fields.
std::string isoText(const DateTime &value, std::uint32_t fieldType);

// Fills every member of structure from value.
void fillTimeStructure(const DateTime &value, libkorInterface::STChartsTimeStructure &structure);
// The date a time structure stands for at the grain of aggregateType: year
// (January 1st), quarter (its first month) or month; otherwise its own
// year, month, day and time.
DateTime fromTimeStructure(const libkorInterface::STChartsTimeStructure &structure, std::uint32_t aggregateType);

// How a stop value is shown: "2024" for a year, "2024 Q2" for a quarter,
// "2024-05" for a month, the ISO form of dates and times, the invariant form
// of numbers; nullopt when the text cannot be read for that type.
std::optional<std::string> displayValue(std::uint32_t fieldType, std::uint32_t aggregateType, std::string_view text);

// Stop values from minValue to maxValue: one per year, quarter or month for
// those aggregations; round steps for numbers; the two ends otherwise.
std::vector<std::string> defaultStops(std::uint32_t fieldType, std::uint32_t aggregateType, std::string_view minValue,
                                      std::string_view maxValue);
// A round number near value: 1, 2 or 5 times a power of ten.
double roundStep(double value);

} // namespace korlib::charts
