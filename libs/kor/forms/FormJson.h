// A small JSON reader and writer for the files that form services keep
// (profiles). Texts are UTF-8 bytes; numbers keep their literal spelling, so
// 64-bit integers come back exactly.
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::forms::json {

struct Value {
    enum class Type { Null, Bool, Number, String, Array, Object };

    Type type = Type::Null;
    bool boolean = false;
    // The content of a string, or the literal of a number.
    std::string text;
    // The items of an array, or the member values of an object.
    std::vector<Value> items;
    // The member names of an object, parallel to items, in file order.
    std::vector<std::string> keys;

    static Value null() { return {}; }
    static Value of(bool value);
    static Value string(std::string value);
    // A number from its literal; the literal must be valid JSON.
    static Value number(std::string literal);
    static Value array();
    static Value object();

    // Appends a member (objects) or an item (arrays).
    Value &add(std::string key, Value value);
    Value &push(Value value);

    // The value of the first member named key, or nullptr.
    const Value *member(std::string_view key) const;
};

// The one value in text (white space around it allowed); nullopt when text
// is not valid JSON or nests deeper than a file of ours ever does.
std::optional<Value> parse(std::string_view text);

// Deeper than any file we write; keeps a hostile file from exhausting the
// stack.
inline constexpr int MaximumDepth = 256;

// Why parse gave nothing, and the byte offset where it stopped.
struct ParseFailure {
    enum class Kind { None, Syntax, TooDeep };
    Kind kind = Kind::None;
    std::size_t offset = 0;
};
std::optional<Value> parse(std::string_view text, ParseFailure &failure);

// The value as text, laid out with two blanks per level.
std::string write(const Value &value);

// For a writer that lays a document out itself the way write does: value
// as it stands at depth levels in (its closing bracket indented so), and a
// text as a JSON string with its quotes.
void writeTo(std::string &out, const Value &value, int depth);
void writeQuoted(std::string &out, std::string_view text);

// The value as a whole number of type Integer: nullopt unless it is a number
// written as a whole one (no fraction or exponent) that fits.
template <class Integer> std::optional<Integer> integerOf(const Value &value)
{
    if (value.type != Value::Type::Number)
        return std::nullopt;
    Integer number = 0;
    const char *begin = value.text.data();
    const char *end = begin + value.text.size();
    const auto [at, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return number;
}

// The member's text, number or flag; the fallback when it is missing or of
// another type.
std::string textMember(const Value &object, std::string_view key);
long long numberMember(const Value &object, std::string_view key, long long fallback = 0);
bool boolMember(const Value &object, std::string_view key);

// The value as one line of JSON; members keep their order and numbers
// their spelling.
std::string writeCompact(const Value &value);

} // namespace korlib::forms::json
