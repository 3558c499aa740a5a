#include "FormJson.h"
#include "JsonCursor.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <iterator>

namespace korlib::forms::json {

namespace detail {

class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    char next()
    {
        skipBlanks();
        return peek();
    }
    void step() { ++m_at; }
    bool atEnd() const { return m_at >= m_text.size(); }
    std::optional<Value> value(int depth)
    {
        skipBlanks();
        return readValue(depth);
    }

    std::string_view skip()
    {
        skipBlanks();
        const std::size_t start = m_at;
        const auto skipString = [this] {
            ++m_at; // "
            while (!atEnd()) {
                const char c = m_text[m_at++];
                if (c == '\\' && !atEnd())
                    ++m_at;
                else if (c == '"')
                    return;
            }
        };
        const char first = peek();
        if (first == '{' || first == '[') {
            std::size_t depth = 0;
            while (!atEnd()) {
                const char c = m_text[m_at];
                if (c == '"') {
                    skipString();
                    continue;
                }
                ++m_at;
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    break;
            }
        } else if (first == '"') {
            skipString();
        } else {
            while (!atEnd() && peek() != ',' && peek() != ']' && peek() != '}' && peek() != ' ' &&
                   peek() != '\t' && peek() != '\n' && peek() != '\r')
                ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }
    std::size_t offset() const { return m_at; }

    std::optional<Value> document()
    {
        skipBlanks();
        std::optional<Value> value = readValue(0);
        skipBlanks();
        if (!value || m_at != m_text.size())
            return std::nullopt;
        return value;
    }

    ParseFailure failure() const
    {
        return {m_tooDeep ? ParseFailure::Kind::TooDeep : ParseFailure::Kind::Syntax, std::min(m_at, m_text.size())};
    }

private:
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    bool consume(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    std::optional<Value> readValue(int depth)
    {
        if (depth > MaximumDepth) {
            m_tooDeep = true;
            return std::nullopt;
        }
        switch (peek()) {
        case '{':
            return readObject(depth);
        case '[':
            return readArray(depth);
        case '"': {
            std::optional<std::string> text = readString();
            return text ? std::optional(Value::string(std::move(*text))) : std::nullopt;
        }
        case 't':
            return consume("true") ? std::optional(Value::of(true)) : std::nullopt;
        case 'f':
            return consume("false") ? std::optional(Value::of(false)) : std::nullopt;
        case 'n':
            return consume("null") ? std::optional(Value::null()) : std::nullopt;
        default:
            return readNumber();
        }
    }

    // The members and items of the values being read wait on one stack each
    // and move into their value at its exact size once it closes: a large
    // document's many small lists would otherwise grow step by step, moving
    // their values at every step.
    template <class T> static std::vector<T> takeFrom(std::vector<T> &stack, std::size_t from)
    {
        std::vector<T> taken;
        taken.reserve(stack.size() - from);
        std::move(stack.begin() + std::ptrdiff_t(from), stack.end(), std::back_inserter(taken));
        stack.resize(from);
        return taken;
    }

    std::optional<Value> readObject(int depth)
    {
        ++m_at; // {
        Value object = Value::object();
        skipBlanks();
        if (peek() == '}') {
            ++m_at;
            return object;
        }
        const std::size_t firstKey = m_keys.size();
        const std::size_t firstItem = m_items.size();
        for (;;) {
            skipBlanks();
            if (peek() != '"')
                return std::nullopt;
            std::optional<std::string> key = readString();
            skipBlanks();
            if (!key || peek() != ':')
                return std::nullopt;
            ++m_at;
            skipBlanks();
            std::optional<Value> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            m_keys.push_back(std::move(*key));
            m_items.push_back(std::move(*value));
            skipBlanks();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() != '}')
                return std::nullopt;
            ++m_at;
            object.keys = takeFrom(m_keys, firstKey);
            object.items = takeFrom(m_items, firstItem);
            return object;
        }
    }

    std::optional<Value> readArray(int depth)
    {
        ++m_at; // [
        Value array = Value::array();
        skipBlanks();
        if (peek() == ']') {
            ++m_at;
            return array;
        }
        const std::size_t firstItem = m_items.size();
        for (;;) {
            skipBlanks();
            std::optional<Value> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            m_items.push_back(std::move(*value));
            skipBlanks();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() != ']')
                return std::nullopt;
            ++m_at;
            array.items = takeFrom(m_items, firstItem);
            return array;
        }
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    std::optional<Value> readNumber()
    {
        const std::size_t start = m_at;
        if (peek() == '-')
            ++m_at;
        if (peek() == '0') {
            ++m_at;
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_at;
        } else {
            return std::nullopt;
        }
        if (peek() == '.') {
            ++m_at;
            if (!isDigit(peek()))
                return std::nullopt;
            while (isDigit(peek()))
                ++m_at;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!isDigit(peek()))
                return std::nullopt;
            while (isDigit(peek()))
                ++m_at;
        }
        return Value::number(std::string(m_text.substr(start, m_at - start)));
    }

    std::optional<std::uint32_t> readHex4()
    {
        if (m_at + 4 > m_text.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= std::uint32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= std::uint32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= std::uint32_t(c - 'A' + 10);
            else
                return std::nullopt;
        }
        return value;
    }

    static void appendUtf8(std::string &out, std::uint32_t code) { text::appendUtf8(out, code); }

    std::optional<std::string> readString()
    {
        ++m_at; // "
        // Most texts hold no escape: their plain run is taken in one piece,
        // and the text gets its exact size.
        std::size_t plain = m_at;
        while (plain < m_text.size()) {
            const auto c = static_cast<unsigned char>(m_text[plain]);
            if (c == '"' || c == '\\' || c < 0x20)
                break;
            ++plain;
        }
        std::string out(m_text.substr(m_at, plain - m_at));
        m_at = plain;
        while (!atEnd()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return out;
            if (static_cast<unsigned char>(c) < 0x20)
                return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return std::nullopt;
            const char escape = m_text[m_at++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                std::optional<std::uint32_t> code = readHex4();
                if (!code)
                    return std::nullopt;
                if (*code >= 0xD800 && *code < 0xDC00) {
                    // A high surrogate must be followed by its low half.
                    if (!consume("\\u"))
                        return std::nullopt;
                    std::optional<std::uint32_t> low = readHex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000)
                        return std::nullopt;
                    *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xDC00 && *code < 0xE000) {
                    return std::nullopt;
                }
                appendUtf8(out, *code);
                break;
            }
            default:
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_tooDeep = false;
    std::vector<std::string> m_keys;
    std::vector<Value> m_items;
};

} // namespace detail

namespace {

using detail::Reader;

void writeString(std::string &out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    // Runs of bytes that need no escape go out whole.
    std::size_t plain = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte != '"' && byte != '\\')
            continue;
        out.append(text.data() + plain, at - plain);
        plain = at + 1;
        switch (byte) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xF];
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

void newLine(std::string &out, int depth)
{
    out += '\n';
    out.append(std::size_t(depth) * 2, ' ');
}

void writeValue(std::string &out, const Value &value, int depth)
{
    switch (value.type) {
    case Value::Type::Null:
        out += "null";
        return;
    case Value::Type::Bool:
        out += value.boolean ? "true" : "false";
        return;
    case Value::Type::Number:
        out += value.text;
        return;
    case Value::Type::String:
        writeString(out, value.text);
        return;
    case Value::Type::Array:
    case Value::Type::Object: {
        const bool isObject = value.type == Value::Type::Object;
        out += isObject ? '{' : '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i > 0)
                out += ',';
            newLine(out, depth + 1);
            if (isObject) {
                writeString(out, value.keys[i]);
                out += ": ";
            }
            writeValue(out, value.items[i], depth + 1);
        }
        if (!value.items.empty())
            newLine(out, depth);
        out += isObject ? '}' : ']';
        return;
    }
    }
}

} // namespace

Value Value::of(bool value)
{
    Value made;
    made.type = Type::Bool;
    made.boolean = value;
    return made;
}

Value Value::string(std::string value)
{
    Value made;
    made.type = Type::String;
    made.text = std::move(value);
    return made;
}

Value Value::number(std::string literal)
{
    Value made;
    made.type = Type::Number;
    made.text = std::move(literal);
    return made;
}

Value Value::array()
{
    Value made;
    made.type = Type::Array;
    return made;
}

Value Value::object()
{
    Value made;
    made.type = Type::Object;
    return made;
}

Value &Value::add(std::string key, Value value)
{
    keys.push_back(std::move(key));
    items.push_back(std::move(value));
    return *this;
}

Value &Value::push(Value value)
{
    items.push_back(std::move(value));
    return *this;
}

const Value *Value::member(std::string_view key) const
{
    if (type != Type::Object)
        return nullptr;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key)
            return &items[i];
    return nullptr;
}

std::optional<Value> parse(std::string_view text) { return Reader(text).document(); }

std::optional<Value> parse(std::string_view text, ParseFailure &failure)
{
    Reader reader(text);
    std::optional<Value> value = reader.document();
    failure = value ? ParseFailure() : reader.failure();
    return value;
}

Cursor::Cursor(std::string_view text) : m_reader(std::make_unique<Reader>(text)) {}
Cursor::~Cursor() = default;
char Cursor::next() { return m_reader->next(); }
void Cursor::step() { m_reader->step(); }
bool Cursor::atEnd() const { return m_reader->atEnd(); }
std::optional<Value> Cursor::value(int depth) { return m_reader->value(depth); }
std::string_view Cursor::skip() { return m_reader->skip(); }
std::size_t Cursor::offset() const { return m_reader->offset(); }
ParseFailure Cursor::failure() const { return m_reader->failure(); }

void writeTo(std::string &out, const Value &value, int depth) { writeValue(out, value, depth); }

void writeQuoted(std::string &out, std::string_view text) { writeString(out, text); }

std::string write(const Value &value)
{
    std::string out;
    writeValue(out, value, 0);
    out += '\n';
    return out;
}

namespace {

void writeCompactTo(const Value &value, std::string &out)
{
    switch (value.type) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool: out += value.boolean ? "true" : "false"; break;
    case Value::Type::Number: out += value.text; break;
    case Value::Type::String: writeString(out, value.text); break;
    case Value::Type::Array:
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                out += ',';
            writeCompactTo(value.items[i], out);
        }
        out += ']';
        break;
    case Value::Type::Object:
        out += '{';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                out += ',';
            writeString(out, value.keys[i]);
            out += ':';
            writeCompactTo(value.items[i], out);
        }
        out += '}';
        break;
    }
}

} // namespace

std::string writeCompact(const Value &value)
{
    std::string out;
    writeCompactTo(value, out);
    return out;
}

std::string textMember(const Value &object, std::string_view key)
{
    const Value *member = object.member(key);
    return member && member->type == Value::Type::String ? member->text : std::string();
}

long long numberMember(const Value &object, std::string_view key, long long fallback)
{
    const Value *member = object.member(key);
    if (!member || member->type != Value::Type::Number)
        return fallback;
    return std::strtoll(member->text.c_str(), nullptr, 10);
}

bool boolMember(const Value &object, std::string_view key)
{
    const Value *member = object.member(key);
    return member && member->type == Value::Type::Bool && member->boolean;
}

} // namespace korlib::forms::json
