/*
 * Guesses the value type of typed filter text from its form alone. guessValueType trims the text,
 * splits it at commas and asks itemType about each item; the list has a type other than text when
 * its items agree on it. Text is the answer for mixed or unrecognised items, and blank input gives
 * fvtUndefined.
 */
#include "ValueTypeGuess.h"

#include "KorInterface.h"
#include "text/Trimming.h"

#include <cctype>
#include <regex>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace korlib::filters {

namespace {

// The items of a list split at the commas outside single quotes; an item in
// quotes loses them and is always text.
struct Item {
    std::string text;
    bool quoted = false;
};

std::vector<Item> splitItems(std::string_view value)
{
    std::vector<Item> items;
    std::string current;
    bool inQuotes = false;
    bool quoted = false;
    for (const char c : value) {
        // Each quote flips the state, so a doubled quote inside an item flips it twice and the
        // item goes on: 'a,b' is one item.
        if (c == '\'') {
            inQuotes = !inQuotes;
            quoted = true;
            current += c;
        } else if (c == ',' && !inQuotes) {
            items.push_back({std::string(trimmed(current)), quoted});
            current.clear();
            quoted = false;
        } else {
            current += c;
        }
    }
    // The last item is added even when empty, so "1," ends in an empty item and reads as text.
    items.push_back({std::string(trimmed(current)), quoted});
    return items;
}

bool isNumber(const std::string &text)
{
    static const std::regex number(R"([+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?)");
    return std::regex_match(text, number);
}

bool isDate(const std::string &text)
{
    // yyyy-mm-dd, optionally with a time (hh:nn[:ss[.fff]]) after a blank or
    // "T", and a zone ("Z" or +hh[:mm]).
    static const std::regex date(
        R"((\d{4})-(\d{1,2})-(\d{1,2})([ T](\d{1,2}):(\d{2})(:(\d{2})(\.\d+)?)?)?(Z|[+-]\d{2}(:?\d{2})?)?)");
    std::smatch parts;
    if (!std::regex_match(text, parts, date))
        return false;
    // The pattern allows two digits at most here, so std::stoi cannot overflow.
    const int month = std::stoi(parts[2].str());
    const int day = std::stoi(parts[3].str());
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    if (parts[4].matched) {
        const int hour = std::stoi(parts[5].str());
        const int minute = std::stoi(parts[6].str());
        const int second = parts[8].matched ? std::stoi(parts[8].str()) : 0;
        if (hour > 23 || minute > 59 || second > 59)
            return false;
    }
    return true;
}

bool isObjectId(const std::string &text)
{
    if (text.size() != 24)
        return false;
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return true;
}

std::int32_t itemType(const Item &item, std::uint32_t connType)
{
    if (item.quoted)
        return fvtString;
    // The order matters: 24 decimal digits also have the form of an object ID but count as a
    // number.
    if (isNumber(item.text))
        return fvtNumber;
    if (isDate(item.text))
        return fvtDate;
    if (connType == ccMONGODB && isObjectId(item.text))
        return fvtOID;
    return fvtString;
}

} // namespace

std::int32_t guessValueType(std::string_view value, std::uint32_t connType)
{
    value = trimmed(value);
    if (value.empty())
        return fvtUndefined;
    const std::vector<Item> items = splitItems(value);
    // fvtUndefined means no item seen yet; itemType does not return it. "1, 2" stays fvtNumber,
    // while "1, x" differs at the second item and gives fvtString.
    std::int32_t shared = fvtUndefined;
    for (const Item &item : items) {
        if (item.text.empty())
            return fvtString; // "1,,2" is no list of numbers
        const std::int32_t type = itemType(item, connType);
        if (shared != fvtUndefined && type != shared)
            return fvtString;
        shared = type;
    }
    return shared;
}

} // namespace korlib::filters
