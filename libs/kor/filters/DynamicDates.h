// Relative dates of filter conditions: "Today", "Past 5 Days", "Last
// Month" and the like. A relative date is a kind (TCMFilterDynamicDateTime),
// an amount written as text (used by Past, Last, Next and Coming) and a
// unit (TCMFilterDynamicDateTimeUnit).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::filters {

// A wall-clock date and time (no time zone).
struct CivilTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const CivilTime &) const = default;
    // "yyyy-mm-dd hh:nn:ss"
    std::string text() const;
};

// The local time now.
CivilTime localNow();

// The text users read for a relative date; empty for a kind or unit
// outside its enumeration and for an amount that is not a whole number of
// at least 1.
std::string dynamicDateTimeDisplay(std::uint32_t kind, std::string_view amount, std::uint32_t unit);

// A preset of the editors' menus as kind, amount and unit. False (outputs
// untouched) for the "customize" entry and for values outside the presets.
bool convertFeatured(std::uint32_t featured, std::uint32_t &kind, std::string &amount, std::uint32_t &unit);

// The span a relative date covers at the moment now: from start (included)
// to end, which is included only for the spans that run up to now.
struct DateSpan {
    CivilTime start;
    CivilTime end;
    bool endIncluded = false;
};
// nullopt where dynamicDateTimeDisplay gives no text.
std::optional<DateSpan> dynamicDateTimeSpan(std::uint32_t kind, std::string_view amount, std::uint32_t unit,
                                            const CivilTime &now);

// A value of a date, time or date-time field (TCMDatasetFieldType) that the
// relative date takes at its start at the moment now: "yyyy-mm-dd",
// "hh:nn:ss" or "yyyy-mm-dd hh:nn:ss"; the time-zone forms end in the
// offset from UTC that the local time zone has at that moment
// (utcOffsetMinutes, "+hh:mm"). nullopt for any other field type and where
// dynamicDateTimeSpan gives no span.
std::optional<std::string> dynamicDateTimeSample(std::uint32_t fieldType, std::uint32_t kind, std::string_view amount,
                                                 std::uint32_t unit, const CivilTime &now);

// The local time zone's offset from UTC, in minutes, at the local time t.
int utcOffsetMinutes(const CivilTime &t);

} // namespace korlib::filters
