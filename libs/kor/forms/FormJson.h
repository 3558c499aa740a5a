// A small JSON reader and writer for the files that form services keep
// (profiles). Texts are UTF-8 bytes; numbers keep their literal spelling, so
// 64-bit integers come back exactly.
#pragma once

#include <atomic>
#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::forms::json {

struct Value {
    // Raw: a value kept as its text, checked but not read (a member a
    // reading was told to pass over; see Limits).
    enum class Type { Null, Bool, Number, String, Array, Object, Raw };

    Type type = Type::Null;
    bool boolean = false;
    // The content of a string, the literal of a number, or the text of a
    // raw value.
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
    // A value as its text; the text must be one valid JSON value.
    static Value raw(std::string text);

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

// Why parse gave nothing, and the byte offset where it stopped. TooLarge:
// past the values or bytes of its budget, or the values one reading may
// build; TooManyObjects: past its objects.
struct ParseFailure {
    enum class Kind { None, Syntax, TooDeep, TooLarge, TooManyObjects };
    Kind kind = Kind::None;
    std::size_t offset = 0;
};
std::optional<Value> parse(std::string_view text, ParseFailure &failure);

// What the readings of one document may build together: values (each
// number, text, list and object counts one), the bytes of their texts and
// names, and objects. A hostile file of small values would otherwise take
// many times its size in memory. The readings of one document may share a
// budget from several threads.
class Budget {
public:
    // valuesAtOnce: the values one reading may build (one value of the
    // document, read on its own), which are held at once until it ends.
    Budget(std::size_t values, std::size_t bytes, std::size_t objects, std::size_t valuesAtOnce)
        : m_values(values), m_bytes(bytes), m_objects(objects), m_valuesAtOnce(valuesAtOnce)
    {
    }
    std::size_t valuesAtOnce() const { return m_valuesAtOnce; }
    // Takes what a reading built since it last took; the kind of failure
    // once the budget is spent (None while it lasts).
    ParseFailure::Kind take(std::size_t values, std::size_t bytes, std::size_t objects);
    // Gives back what a reading took that is made again from its start.
    void giveBack(std::size_t values, std::size_t bytes, std::size_t objects);

private:
    const std::size_t m_values;
    const std::size_t m_bytes;
    const std::size_t m_objects;
    const std::size_t m_valuesAtOnce;
    std::atomic<std::size_t> m_valuesTaken = 0;
    std::atomic<std::size_t> m_bytesTaken = 0;
    std::atomic<std::size_t> m_objectsTaken = 0;
};

// How a reading is bounded beyond the depth: a budget (none: unbounded),
// and which object members it reads. A member whose name known gives false
// for is checked but not read: it becomes a Raw value holding its text as
// writeCompact would write it, at no cost but its bytes (none: every member
// is read).
struct Limits {
    Budget *budget = nullptr;
    bool (*known)(std::string_view name) = nullptr;
};
std::optional<Value> parse(std::string_view text, const Limits &limits, ParseFailure &failure);

// The objects of text (each "{" outside a string), counted without reading
// it: to tell how many a document refused for its objects holds.
std::size_t countObjects(std::string_view text);

// The value as text, laid out with two blanks per level (a Raw value as its
// text stands).
std::string write(const Value &value);

// For a writer that lays a document out itself the way write does: value
// as it stands at depth levels in (its closing bracket indented so), and a
// text as a JSON string with its quotes.
void writeTo(std::string &out, const Value &value, int depth);
void writeQuoted(std::string &out, std::string_view text);

// The value as a whole number of type Integer: nullopt unless it is a number
// written as a whole one (no fraction or exponent) that fits.
// The same for a number's literal.
template <class Integer> std::optional<Integer> integerOfLiteral(std::string_view literal)
{
    Integer number = 0;
    const char *begin = literal.data();
    const char *end = begin + literal.size();
    const auto [at, error] = std::from_chars(begin, end, number);
    if (error != std::errc() || at != end)
        return std::nullopt;
    return number;
}
template <class Integer> std::optional<Integer> integerOf(const Value &value)
{
    if (value.type != Value::Type::Number)
        return std::nullopt;
    return integerOfLiteral<Integer>(value.text);
}

// The member's text, number or flag; the fallback when it is missing or of
// another type.
std::string textMember(const Value &object, std::string_view key);
long long numberMember(const Value &object, std::string_view key, long long fallback = 0);
bool boolMember(const Value &object, std::string_view key);

// The value as one line of JSON; members keep their order and numbers
// their spelling (a Raw value is written as its text stands).
std::string writeCompact(const Value &value);
void writeCompactTo(std::string &out, const Value &value);

} // namespace korlib::forms::json
