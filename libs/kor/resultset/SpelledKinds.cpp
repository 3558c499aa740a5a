/*
 * Turns the cell texts of code, regular expressions, timestamps and decimals into extended JSON,
 * and builds such texts for two of them. extendedJson is the centre: it switches on the kind,
 * checks the text with the small parsers above it and wraps the result in an object with one
 * member. regexText and timestampText write the forms that extendedJson takes apart, so both sides
 * have to change together. Nothing is kept between calls, and a text that fails its check gives
 * nullopt.
 */
#include "SpelledKinds.h"

#include <charconv>

namespace korlib::resultset::spelled {

using namespace libkorInterface;
namespace json = forms::json;

namespace {

// Shared by timestampText and extendedJson, so the opening that is written is also the one looked
// for.
constexpr std::string_view TimestampOpen = "Timestamp(";

// The option letters the server takes after a pattern.
bool regexOptions(std::string_view options)
{
    // An empty list passes, as "/a/" needs; upper-case letters do not.
    return options.find_first_not_of("ilmsux") == std::string_view::npos;
}

std::optional<std::uint32_t> unsignedOf(std::string_view text)
{
    std::uint32_t number = 0;
    const auto [end, failed] = std::from_chars(text.data(), text.data() + text.size(), number);
    // The whole text has to be the number: "12a" stops early, "4294967296" is out of range, and a
    // sign is refused.
    if (text.empty() || failed != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return number;
}

std::string_view trimmed(std::string_view text)
{
    // Spaces alone are cut, not tabs. In " 12 " the first kept character is at 1 and the last at
    // 2, so two characters are taken from 1.
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A decimal number as the server's decimals are written: a sign, digits
// with at most one point, an exponent; or NaN and the infinities.
bool decimalText(std::string_view text)
{
    if (!text.empty() && (text.front() == '-' || text.front() == '+'))
        text.remove_prefix(1);
    if (text == "NaN" || text == "Inf" || text == "Infinity")
        return true;
    std::size_t at = 0, digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !point)
            point = true;
        else
            break;
    }
    // ".5" and "5." have a digit and go on; a lone "." or an empty text ends here.
    if (digits == 0)
        return false;
    if (at == text.size())
        return true;
    if (text[at] != 'e' && text[at] != 'E')
        return false;
    std::string_view exponent = text.substr(at + 1);
    if (!exponent.empty() && (exponent.front() == '-' || exponent.front() == '+'))
        exponent.remove_prefix(1);
    // One to six digits have to follow the sign: "1.5E-3" leaves "3" here and passes, "1e" leaves
    // nothing and fails.
    return !exponent.empty() && exponent.size() <= 6 &&
           exponent.find_first_not_of("0123456789") == std::string_view::npos;
}

json::Value wrapped(const char *key, json::Value body)
{
    json::Value out = json::Value::object();
    out.add(key, std::move(body));
    return out;
}

} // namespace

bool isSpelledKind(TCMDatasetValueType type)
{
    return type == DatasetValueTypeCode || type == DatasetValueTypeRegex || type == DatasetValueTypeTimestamp ||
           type == DatasetValueTypeDecimal128;
}

std::string regexText(std::string_view pattern, std::string_view options)
{
    // The last slash ends the pattern: options hold none, so a slash of the
    // pattern needs no escape.
    return "/" + std::string(pattern) + "/" + std::string(options);
}

std::string timestampText(std::uint32_t seconds, std::uint32_t increment)
{
    return std::string(TimestampOpen) + std::to_string(seconds) + ", " + std::to_string(increment) + ")";
}

std::optional<json::Value> extendedJson(TCMDatasetValueType type, std::string_view text)
{
    switch (type) {
    case DatasetValueTypeCode: return wrapped("$code", json::Value::string(std::string(text)));
    case DatasetValueTypeDecimal128:
        if (!decimalText(text))
            return std::nullopt;
        return wrapped("$numberDecimal", json::Value::string(std::string(text)));
    case DatasetValueTypeRegex: {
        const std::size_t last = text.rfind('/');
        // The last slash has to be another one than the first. "/a/b/x" has it at 4, which gives
        // the pattern "a/b" and the options "x"; "/abc" has it at 0 and is refused.
        if (text.size() < 2 || text.front() != '/' || last == 0 || !regexOptions(text.substr(last + 1)))
            return std::nullopt;
        json::Value body = json::Value::object();
        body.add("pattern", json::Value::string(std::string(text.substr(1, last - 1))));
        body.add("options", json::Value::string(std::string(text.substr(last + 1))));
        return wrapped("$regularExpression", std::move(body));
    }
    case DatasetValueTypeTimestamp: {
        const std::string_view inner = trimmed(text);
        // The opening is compared first, so back() is not reached with an empty text.
        if (inner.substr(0, TimestampOpen.size()) != TimestampOpen || inner.back() != ')')
            return std::nullopt;
        // "Timestamp(5, 1)" has 15 characters: without the 10 of the opening and the closing
        // bracket, the 4 of "5, 1" are left.
        const std::string_view numbers = inner.substr(TimestampOpen.size(), inner.size() - TimestampOpen.size() - 1);
        const std::size_t comma = numbers.find(',');
        if (comma == std::string_view::npos)
            return std::nullopt;
        const std::optional<std::uint32_t> seconds = unsignedOf(trimmed(numbers.substr(0, comma)));
        // A second comma would end up in this part and make unsignedOf refuse it.
        const std::optional<std::uint32_t> increment = unsignedOf(trimmed(numbers.substr(comma + 1)));
        if (!seconds || !increment)
            return std::nullopt;
        json::Value body = json::Value::object();
        // Written from the parsed number, so "007" goes out as 7.
        body.add("t", json::Value::number(std::to_string(*seconds)));
        body.add("i", json::Value::number(std::to_string(*increment)));
        return wrapped("$timestamp", std::move(body));
    }
    default: return std::nullopt;
    }
}

std::string described(TCMDatasetValueType type)
{
    switch (type) {
    case DatasetValueTypeCode: return "code";
    case DatasetValueTypeRegex: return "a regular expression (/pattern/options, options among i, l, m, s, u and x)";
    case DatasetValueTypeTimestamp: return "a timestamp (Timestamp(seconds, increment))";
    case DatasetValueTypeDecimal128: return "a decimal number";
    default: return "a value of its kind";
    }
}

} // namespace korlib::resultset::spelled
