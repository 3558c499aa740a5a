/*
 * Turns a list number into the fixed items a filter editor shows, without asking any connection.
 * Four of the lists are constant arrays; the BSON field types and the ready-made relative dates
 * are built from other modules' data the first time they are requested. filterOptionList picks the
 * list and hands out a span, which is a view and not a copy. Each list therefore has static
 * storage and stays unchanged once built, so a span remains valid after the call.
 */
#include "FilterOptionLists.h"

#include "KorInterface.h"
#include "filters/DynamicDates.h"
#include "pipeline/MongoFilter.h"

#include <iterator>
#include <string>
#include <vector>

namespace korlib {

namespace {

using namespace libkorInterface;

// TCMMiscInfo ordinals of the lists.
constexpr std::uint32_t MiscFilterCriteria_General = 14;
constexpr std::uint32_t MiscFilterDynamicDateTime_General = 18;
constexpr std::uint32_t MiscFilterDynamicDateTimeUnit_General = 19;
constexpr std::uint32_t MiscFilterFeaturedDynamicDateTime_General = 20;
// These numbers are matched against the caller's miscEnum in filterOptionList, so changing one
// detaches its list from the kind that callers ask for.
constexpr std::uint32_t MiscFilterFieldType_MONGODB = 179;
constexpr std::uint32_t MiscFilterValueType_MONGODB = 180;

// How a value of a document filter is written: as text, number, date or
// ObjectId.
constexpr OptionItem filterValueTypes_MONGODB[] = {
    {"String", fvtString},
    {"Number", fvtNumber},
    {"Date", fvtDate},
    {"ObjectId", fvtOID},
};

// The types a "Type Is" condition tests for, by BSON type number.
const std::vector<OptionItem> &filterFieldTypes_MONGODB()
{
    // A function-local static is initialised once, on the first call, even when several threads
    // arrive together. The vector must not change afterwards, because spans over its elements have
    // already been given out.
    static const std::vector<OptionItem> items = [] {
        std::vector<OptionItem> made;
        // OptionItem keeps only a pointer to the text, so the names in mongoTypeNames must live as
        // long as this list.
        for (const pipeline::MongoTypeName &type : pipeline::mongoTypeNames())
            made.push_back({type.name, std::intptr_t(type.number)});
        return made;
    }();
    return items;
}

// The conditions a filter row can state, each with the criterion the filter
// SQL gives meaning to; the editor shows a condition by the text of its
// criterion, so every criterion a stored filter may hold has one.
constexpr OptionItem filterCriteria[] = {
    {"Is Within", FilterCriteriaDynamicDateTime},
    {"Equals", FilterCriteriaEqual},
    {"Does Not Equal", FilterCriteriaNotEqual},
    {"Less Than", FilterCriteriaLessThan},
    {"Less Than or Equal To", FilterCriteriaLessThanOrEqual},
    {"Greater Than", FilterCriteriaGreaterThan},
    {"Greater Than or Equal To", FilterCriteriaGreaterThanOrEqual},
    {"Is", FilterCriteriaIs},
    {"Contains", FilterCriteriaContains},
    {"Is Not", FilterCriteriaIsNot},
    {"Does Not Contain", FilterCriteriaDoesNotContain},
    {"Begins With", FilterCriteriaBeginsWith},
    {"Does Not Begin With", FilterCriteriaDoesNotBeginWith},
    {"Ends With", FilterCriteriaEndsWith},
    {"Does Not End With", FilterCriteriaDoesNotEndWith},
    {"Is Null", FilterCriteriaIsNull},
    {"Is Not Null", FilterCriteriaIsNotNull},
    {"Is Empty", FilterCriteriaIsEmpty},
    {"Is Not Empty", FilterCriteriaIsNotEmpty},
    {"Is Between", FilterCriteriaBetween},
    {"Is Not Between", FilterCriteriaNotBetween},
    {"Is Between (Exclusive)", FilterCriteriaBetweenExclusive},
    {"Is From (Including) To", FilterCriteriaFromIncludingTo},
    {"Is From (Excluding) To", FilterCriteriaFromExcludingTo},
    {"Is In List", FilterCriteriaInList},
    {"Is Not In List", FilterCriteriaNotInList},
    {"Is True", FilterCriteriaIsTrue},
    {"Is False", FilterCriteriaIsFalse},
    {"Type Is", FilterCriteriaTypeIs},
    {"Type Is Not", FilterCriteriaTypeIsNot},
};

constexpr OptionItem dynamicDateTimes[] = {
    {"Month to Date", DynamicDateTimeMonthToDate},
    {"Quarter to Date", DynamicDateTimeQuarterToDate},
    {"Year to Date", DynamicDateTimeYearToDate},
    {"Today", DynamicDateTimeToday},
    {"Yesterday", DynamicDateTimeYesterday},
    {"This", DynamicDateTimeThis},
    {"Past", DynamicDateTimePast},
    {"Last", DynamicDateTimeLast},
    {"Next", DynamicDateTimeNext},
    {"Coming", DynamicDateTimeComing},
};
// The assertion compares counts only: a new enumerator without an item stops the build, but a
// duplicated or misplaced item would pass.
static_assert(std::size(dynamicDateTimes) == TCMFilterDynamicDateTimeCount);

constexpr OptionItem dynamicDateTimeUnits[] = {
    {"Year", DynamicDateTimeUnitYear},     {"Quarter", DynamicDateTimeUnitQuarter},
    {"Month", DynamicDateTimeUnitMonth},   {"Week", DynamicDateTimeUnitWeek},
    {"Day", DynamicDateTimeUnitDay},       {"Hour", DynamicDateTimeUnitHour},
    {"Minute", DynamicDateTimeUnitMinute}, {"Second", DynamicDateTimeUnitSecond},
};
static_assert(std::size(dynamicDateTimeUnits) == TCMFilterDynamicDateTimeUnitCount);

// The ready-made relative dates read as the relative dates they stand for,
// so that a condition set from the menu shows the text of its menu item.
const std::vector<OptionItem> &featuredDynamicDateTimes()
{
    // The display texts are composed at run time and OptionItem does not own its text, so this
    // vector keeps the strings alive for the items below.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> made;
        // Position in the vector equals the ordinal, because the loop starts at 0 and adds exactly
        // one text per round.
        for (std::uint32_t featured = 0; featured < FeaturedDynamicDateTimeCustomize; ++featured) {
            std::uint32_t kind = 0, unit = 0;
            std::string amount;
            filters::convertFeatured(featured, kind, amount, unit);
            made.push_back(filters::dynamicDateTimeDisplay(kind, amount, unit));
        }
        // Customize has no relative date to convert, so its text is added by hand. It lands at
        // index FeaturedDynamicDateTimeCustomize, since the loop added that many texts before it.
        made.emplace_back("Customize...");
        return made;
    }();
    // The pointers are taken only now that texts is complete. Taking them while it was still
    // growing could leave them dangling, as a reallocation moves the strings and short ones keep
    // their characters inside the string object.
    static const std::vector<OptionItem> items = [] {
        std::vector<OptionItem> made;
        for (std::size_t i = 0; i < texts.size(); ++i)
            made.push_back({texts[i].c_str(), std::intptr_t(i)});
        return made;
    }();
    return items;
}

} // namespace

std::optional<std::span<const OptionItem>> filterOptionList(std::uint32_t miscEnum)
{
    switch (miscEnum) {
    case MiscFilterCriteria_General:
        return std::span<const OptionItem>(filterCriteria);
    case MiscFilterDynamicDateTime_General:
        return std::span<const OptionItem>(dynamicDateTimes);
    case MiscFilterDynamicDateTimeUnit_General:
        return std::span<const OptionItem>(dynamicDateTimeUnits);
    case MiscFilterFeaturedDynamicDateTime_General:
        return std::span<const OptionItem>(featuredDynamicDateTimes());
    case MiscFilterFieldType_MONGODB:
        return std::span<const OptionItem>(filterFieldTypes_MONGODB());
    case MiscFilterValueType_MONGODB:
        return std::span<const OptionItem>(filterValueTypes_MONGODB);
    // An unknown kind gives nullopt and not an empty span, so a caller can tell "not a filter
    // list" from a list without items.
    default:
        return std::nullopt;
    }
}

} // namespace korlib
