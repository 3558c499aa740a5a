/*
 * Reads JSON text into Value trees and writes such trees indented or compact. A Reader moves one
 * position over the text: parse has it take a whole document, while a Cursor lets the caller take
 * pieces in the order they stand. What gets built is counted and charged to a Budget that several
 * readers can share. Refusals come back as nullopt or false, and failure() then tells the kind and
 * place. Members that Limits doesn't know are checked and kept as compact text in Raw values,
 * which the writers put out unchanged.
 */
#include "FormJson.h"
#include "JsonCursor.h"

#include "text/Utf8.h"

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <deque>
#include <iterator>

namespace korlib::forms::json {

namespace {
// Declared ahead because Reader spells strings with it while passing over values; the definition
// follows the class.
void writeString(std::string &out, std::string_view text);
}

namespace detail {

// A recursive descent reader with one position, m_at. Reading functions leave it after what they
// took, or near the point of refusal. Copying is barred since each reader charges its own counts
// to the budget, and a copy would charge them again.
class Reader {
public:
    explicit Reader(std::string_view text, const Limits &limits = {}) : m_text(text), m_limits(limits) {}
    // Charges what was built since the last settling, so that a reading dropped halfway still
    // counts in the shared budget.
    ~Reader() { settle(); }
    Reader(const Reader &) = delete;
    Reader &operator=(const Reader &) = delete;

    char next()
    {
        skipBlanks();
        return peek();
    }
    void step() { ++m_at; }
    bool atEnd() const { return m_at >= m_text.size(); }
    // Settles before handing the value out, so the caller gets none that the budget refused. What
    // follows the value is left for the caller to check.
    std::optional<Value> value(int depth)
    {
        skipBlanks();
        std::optional<Value> read = readValue(depth);
        if (read && !settle())
            return std::nullopt;
        return read;
    }

    // Finds where a value ends without checking its grammar, its depth or the budget, and returns
    // the text as it stands. For checked text use compact or passedOver.
    std::string_view skip()
    {
        skipBlanks();
        const std::size_t start = m_at;
        const auto skipString = [this] {
            ++m_at; // "
            while (!atEnd()) {
                const char c = m_text[m_at++];
                // A backslash takes the next byte with it, so an escaped quote doesn't end the
                // string.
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
                // Strings are jumped over whole, since a bracket inside one must not change the
                // depth.
                if (c == '"') {
                    skipString();
                    continue;
                }
                ++m_at;
                // Both kinds of bracket share one count: {"a":[1]} goes 1, 2, 1, 0 and stops after
                // the last brace.
                if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    break;
            }
        } else if (first == '"') {
            skipString();
        } else {
            // Anything else runs up to a comma, a closing bracket or a blank. The result is empty
            // when one of these stands here already.
            while (!atEnd() && peek() != ',' && peek() != ']' && peek() != '}' && peek() != ' ' &&
                   peek() != '\t' && peek() != '\n' && peek() != '\r')
                ++m_at;
        }
        return m_text.substr(start, m_at - start);
    }

    // Checks the value fully and returns it without blanks, but charges nothing to the budget.
    std::optional<std::string> compact(int depth)
    {
        skipBlanks();
        std::string out;
        if (!passOver(depth, &out))
            return std::nullopt;
        return out;
    }

    // Like compact, but charged as one value with the bytes of its text, however many values lie
    // inside it.
    std::optional<std::string> passedOver(int depth)
    {
        std::optional<std::string> kept = compact(depth);
        if (!kept || !built(1, kept->size()))
            return std::nullopt;
        return kept;
    }

    // Enters a list or object and leaves its content to the caller. With another character here
    // the position stays before it, so the caller can try something else.
    bool open(char bracket, int depth)
    {
        skipBlanks();
        if (tooDeep(depth) || peek() != bracket)
            return false;
        ++m_at;
        return bracket == '{' ? built(1, 0, 1) : built(1, 0);
    }

    // Takes a member's name and its colon. The view points into m_name, so the next call of name()
    // overwrites it. A name is charged by its bytes only; the value after it is counted when it is
    // read.
    std::optional<std::string_view> name()
    {
        skipBlanks();
        if (peek() != '"' || !readString(&m_name) || !built(0, m_name.size()))
            return std::nullopt;
        skipBlanks();
        if (peek() != ':')
            return std::nullopt;
        ++m_at;
        return std::string_view(m_name);
    }

    // On false, out may already hold the part of the string read before the refusal.
    bool text(std::string &out, int depth)
    {
        skipBlanks();
        return !tooDeep(depth) && peek() == '"' && readString(&out) && built(1, out.size());
    }

    // Returns the literal as a view into the text, unconverted, so no digit is lost.
    std::optional<std::string_view> number(int depth)
    {
        skipBlanks();
        const std::size_t start = m_at;
        if (tooDeep(depth) || !readNumber() || !built(1, m_at - start))
            return std::nullopt;
        return m_text.substr(start, m_at - start);
    }

    // nullopt means that no true or false could be taken here, which is different from a flag that
    // reads false.
    std::optional<bool> flag(int depth)
    {
        skipBlanks();
        if (tooDeep(depth))
            return std::nullopt;
        if (peek() == 't' && consume("true") && built(1, 0))
            return true;
        if (peek() == 'f' && consume("false") && built(1, 0))
            return false;
        return std::nullopt;
    }

    bool settleNow() { return settle(); }

    // Tells a reading stopped by the budget from one stopped by its syntax or depth.
    bool spent() const
    {
        return m_failure == ParseFailure::Kind::TooLarge || m_failure == ParseFailure::Kind::TooManyObjects;
    }

    // Works once. Counts not yet settled are dropped, as they never reached the budget, and
    // m_gaveBack keeps later settling, the destructor's included, from charging more.
    void giveBack()
    {
        if (m_limits.budget && !m_gaveBack)
            m_limits.budget->giveBack(m_tookValues, m_tookBytes, m_tookObjects);
        m_gaveBack = true;
        m_values = m_bytes = m_objects = 0;
    }

    std::size_t offset() const { return m_at; }

    // Only blanks may follow the value, so "1 2" is refused. The last settle matters for short
    // texts, which end before built() has reached either settling step.
    std::optional<Value> document()
    {
        skipBlanks();
        std::optional<Value> value = readValue(0);
        skipBlanks();
        if (!value || m_at != m_text.size() || !settle())
            return std::nullopt;
        return value;
    }

    // Errors of grammar set no kind, so None is reported as Syntax here; call it only after a
    // refusal. The offset is held to the text's size because step() moves on without looking for
    // the end.
    ParseFailure failure() const
    {
        return {m_failure == ParseFailure::Kind::None ? ParseFailure::Kind::Syntax : m_failure,
                std::min(m_at, m_text.size())};
    }

private:
    // The end reads as a zero character, which matches nothing the grammar looks for, so callers
    // need no separate test for the end.
    char peek() const { return atEnd() ? '\0' : m_text[m_at]; }

    void skipBlanks()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_at;
    }

    // substr stops at the end of the text, so a word cut short there simply doesn't match. The
    // position moves only on a match.
    bool consume(std::string_view word)
    {
        if (m_text.substr(m_at, word.size()) != word)
            return false;
        m_at += word.size();
        return true;
    }

    // ---- The budget: what was built is counted here and taken from the
    // shared budget now and then, so that readings on several threads seldom
    // meet on it; past it by a few thousand values at most.
    static constexpr std::size_t SettleValues = 4096;
    // Long strings settle by bytes, 65536 at a time, even when few values were built.
    static constexpr std::size_t SettleBytes = std::size_t(1) << 16;

    // Counts what was just built and returns false when the reading must stop. Without a budget
    // nothing is counted.
    bool built(std::size_t values, std::size_t bytes, std::size_t objects = 0)
    {
        if (!m_limits.budget)
            return true;
        m_values += values;
        m_bytes += bytes;
        m_objects += objects;
        m_built += values;
        // This limit is for a single reading and uses its own total, so it is checked on each call
        // without touching the shared counters.
        if (m_built > m_limits.budget->valuesAtOnce()) {
            m_failure = ParseFailure::Kind::TooLarge;
            return false;
        }
        // Either count reaching its step is enough: the 4096th value settles, however few bytes
        // came with it.
        if (m_values < SettleValues && m_bytes < SettleBytes)
            return true;
        return settle();
    }
    // A failure sticks: once a kind is set, each later call returns false and charges nothing.
    // Objects needn't be tested for zero, since each one is counted together with a value.
    bool settle()
    {
        if (m_failure != ParseFailure::Kind::None)
            return false;
        if (!m_limits.budget || m_gaveBack || (m_values == 0 && m_bytes == 0))
            return true;
        const ParseFailure::Kind spent = m_limits.budget->take(m_values, m_bytes, m_objects);
        m_tookValues += m_values;
        m_tookBytes += m_bytes;
        m_tookObjects += m_objects;
        m_values = m_bytes = m_objects = 0;
        if (spent == ParseFailure::Kind::None)
            return true;
        m_failure = spent;
        return false;
    }

    // The outermost value has depth 0, and a value at MaximumDepth itself is still read. The bound
    // also limits how deep readValue, readObject and readArray call each other.
    bool tooDeep(int depth)
    {
        if (depth <= MaximumDepth)
            return false;
        m_failure = ParseFailure::Kind::TooDeep;
        return true;
    }

    // Blanks must be skipped before the call, since the first character chooses the branch.
    // Characters right after a literal are left to the caller: in "truex" true is read, and
    // document() then refuses the x.
    std::optional<Value> readValue(int depth)
    {
        if (tooDeep(depth))
            return std::nullopt;
        switch (peek()) {
        case '{':
            return readObject(depth);
        case '[':
            return readArray(depth);
        case '"': {
            std::string text;
            if (!readString(&text) || !built(1, text.size()))
                return std::nullopt;
            return Value::string(std::move(text));
        }
        case 't':
            return consume("true") && built(1, 0) ? std::optional(Value::of(true)) : std::nullopt;
        case 'f':
            return consume("false") && built(1, 0) ? std::optional(Value::of(false)) : std::nullopt;
        case 'n':
            return consume("null") && built(1, 0) ? std::optional(Value::null()) : std::nullopt;
        default: {
            const std::size_t start = m_at;
            if (!readNumber() || !built(1, m_at - start))
                return std::nullopt;
            // The number keeps its literal, so 0.10 is written back as 0.10 and long numbers lose
            // no digits.
            return Value::number(std::string(m_text.substr(start, m_at - start)));
        }
        }
    }

    // The members and items of the values being read wait on one stack each
    // and move into their value at its exact size once it closes: a large
    // document's many small lists would otherwise grow step by step, moving
    // their values at every step. The stacks grow a block at a time without
    // moving what they hold, so that each value moves once however long its
    // list (a list of a million values would otherwise move them all each
    // time the stack doubled).
    template <class T> static std::vector<T> takeFrom(std::deque<T> &stack, std::size_t from)
    {
        // from is the stack's size when the list was opened. With three outer items waiting and
        // two of this list above them, from is 3: the two move out and the stack shrinks back to
        // three.
        std::vector<T> taken;
        taken.reserve(stack.size() - from);
        std::move(stack.begin() + std::ptrdiff_t(from), stack.end(), std::back_inserter(taken));
        stack.resize(from);
        return taken;
    }

    std::optional<Value> readObject(int depth)
    {
        ++m_at; // {
        if (!built(1, 0, 1))
            return std::nullopt;
        Value object = Value::object();
        skipBlanks();
        if (peek() == '}') {
            ++m_at;
            return object;
        }
        // Keys and items need separate marks because arrays push items without keys. In
        // [1,2,{"a":3}] the object opens with no key but two items waiting.
        const std::size_t firstKey = m_keys.size();
        const std::size_t firstItem = m_items.size();
        for (;;) {
            skipBlanks();
            // Also refuses a comma before the closing brace, because after a comma the loop comes
            // back here and demands a name.
            if (peek() != '"')
                return std::nullopt;
            std::string key;
            if (!readString(&key))
                return std::nullopt;
            skipBlanks();
            if (peek() != ':')
                return std::nullopt;
            ++m_at;
            skipBlanks();
            std::optional<Value> value;
            // The test goes by the name alone, and it is applied to objects inside known values
            // too, as they are read through here.
            if (m_limits.known && !m_limits.known(key)) {
                // Passed over: checked, and kept as its text.
                std::optional<std::string> kept = passedOver(depth + 1);
                if (!kept)
                    return std::nullopt;
                value = Value::raw(std::move(*kept));
            } else {
                value = readValue(depth + 1);
            }
            // Only the name's bytes are added; the value charged itself while it was read or
            // passed over.
            if (!value || !built(0, key.size()))
                return std::nullopt;
            m_keys.push_back(std::move(key));
            m_items.push_back(std::move(*value));
            skipBlanks();
            if (peek() == ',') {
                ++m_at;
                continue;
            }
            if (peek() != '}')
                return std::nullopt;
            ++m_at;
            // Both lists are taken at the same moment, which keeps keys[i] the name of items[i].
            object.keys = takeFrom(m_keys, firstKey);
            object.items = takeFrom(m_items, firstItem);
            return object;
        }
    }

    std::optional<Value> readArray(int depth)
    {
        ++m_at; // [
        if (!built(1, 0))
            return std::nullopt;
        Value array = Value::array();
        skipBlanks();
        if (peek() == ']') {
            ++m_at;
            return array;
        }
        const std::size_t firstItem = m_items.size();
        for (;;) {
            skipBlanks();
            // In "[1,]" the turn after the comma meets the closing bracket, where no value starts,
            // and the list is refused.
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

    // Steps over one value as readValue would read it at depth, building
    // nothing, and gives its text to out (when there is one) as
    // writeCompact would write it: without blanks, each string spelled as
    // writeString spells it. The brackets still open wait on a stack of
    // their own, so that neither the call stack nor the time grows with
    // more than the text.
    bool passOver(int depth, std::string *out = nullptr)
    {
        std::string open; // the closing bracket of each list and object entered
        std::string text;
        const auto put = [out](std::string_view piece) {
            if (out)
                out->append(piece);
        };
        for (;;) {
            // A value starts here.
            skipBlanks();
            // The brackets still open count as levels: called at depth 2 with two open, the next
            // value is checked at depth 4, just as readValue would find it.
            if (tooDeep(depth + int(open.size())))
                return false;
            const char c = peek();
            const std::size_t start = m_at;
            if (c == '{' || c == '[') {
                ++m_at;
                put(std::string_view(&c, 1));
                skipBlanks();
                const char close = c == '{' ? '}' : ']';
                if (peek() == close) {
                    ++m_at;
                    put(std::string_view(&close, 1));
                } else {
                    // In [1,{"a":2}] the stack is "]" at the 1 and "]}" at the 2. The brace and
                    // the bracket then each remove one, and the empty stack ends the value.
                    open += close;
                    if (close == '}' && !passKey(out))
                        return false;
                    continue;
                }
            } else if (c == '"') {
                // Without out the string is only checked. Otherwise it is decoded and spelled
                // anew, so different escapes for the same character come out alike.
                if (!readString(out ? &text : nullptr))
                    return false;
                if (out)
                    writeString(*out, text);
            } else if (c == 't' || c == 'f' || c == 'n') {
                if (!consume(c == 't' ? "true" : c == 'f' ? "false" : "null"))
                    return false;
                put(m_text.substr(start, m_at - start));
            } else if (readNumber()) {
                put(m_text.substr(start, m_at - start));
            } else {
                return false;
            }
            // A value ended: close what it ends, then go on to the next one.
            for (;;) {
                if (open.empty())
                    return true;
                skipBlanks();
                const char after = peek();
                if (after == ',') {
                    ++m_at;
                    put(",");
                    // After a comma an object needs its next name before a value, while a list
                    // goes straight to the value.
                    if (open.back() == '}' && !passKey(out))
                        return false;
                    break;
                }
                // The closing bracket must be the one that the innermost opening expects, so "[1}"
                // is refused.
                if (after != open.back())
                    return false;
                ++m_at;
                put(std::string_view(&after, 1));
                open.pop_back();
            }
        }
    }

    // A member's name and its colon.
    bool passKey(std::string *out)
    {
        skipBlanks();
        std::string key;
        if (peek() != '"' || !readString(out ? &key : nullptr))
            return false;
        skipBlanks();
        if (peek() != ':')
            return false;
        ++m_at;
        if (out) {
            writeString(*out, key);
            *out += ':';
        }
        return true;
    }

    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Steps over a number; false when none stands here.
    bool readNumber()
    {
        // The sign may stand only in front, and a digit must follow it: "-" alone is refused.
        if (peek() == '-')
            ++m_at;
        // A leading zero stands alone. In "01" the number ends after 0, and the 1 is left over for
        // the caller to refuse.
        if (peek() == '0') {
            ++m_at;
        } else if (isDigit(peek())) {
            while (isDigit(peek()))
                ++m_at;
        } else {
            return false;
        }
        if (peek() == '.') {
            ++m_at;
            // A point needs a digit after it, as does an exponent below, so "1." and "1e" are
            // refused.
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_at;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_at;
            if (peek() == '+' || peek() == '-')
                ++m_at;
            if (!isDigit(peek()))
                return false;
            while (isDigit(peek()))
                ++m_at;
        }
        return true;
    }

    std::optional<std::uint32_t> readHex4()
    {
        if (m_at + 4 > m_text.size())
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            // Each digit moves the earlier ones up four bits: "00e9" goes 0, 0, 0xE, 0xE9.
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

    // Reads a string into out, or only checks it when out is nullptr.
    bool readString(std::string *out)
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
        // assign replaces what out held, which lets passOver and name() use one string again and
        // again.
        if (out)
            out->assign(m_text.substr(m_at, plain - m_at));
        m_at = plain;
        const auto put = [out](char c) {
            if (out)
                *out += c;
        };
        // Goes on from the first byte that isn't plain. A closing quote ends the string at once,
        // an escape is decoded, and a raw control character is refused. From here on bytes are
        // added one by one.
        while (!atEnd()) {
            const char c = m_text[m_at++];
            if (c == '"')
                return true;
            if (static_cast<unsigned char>(c) < 0x20)
                return false;
            if (c != '\\') {
                put(c);
                continue;
            }
            if (atEnd())
                return false;
            const char escape = m_text[m_at++];
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                put(escape);
                break;
            case 'b':
                put('\b');
                break;
            case 'f':
                put('\f');
                break;
            case 'n':
                put('\n');
                break;
            case 'r':
                put('\r');
                break;
            case 't':
                put('\t');
                break;
            case 'u': {
                std::optional<std::uint32_t> code = readHex4();
                if (!code)
                    return false;
                if (*code >= 0xD800 && *code < 0xDC00) {
                    // A high surrogate must be followed by its low half.
                    if (!consume("\\u"))
                        return false;
                    std::optional<std::uint32_t> low = readHex4();
                    if (!low || *low < 0xDC00 || *low >= 0xE000)
                        return false;
                    *code = 0x10000 + ((*code - 0xD800) << 10) + (*low - 0xDC00);
                } else if (*code >= 0xDC00 && *code < 0xE000) {
                    // A low half with no high half before it is no character.
                    return false;
                }
                if (out)
                    appendUtf8(*out, *code);
                break;
            }
            default:
                return false;
            }
        }
        // The text ended before the closing quote.
        return false;
    }

    // Only a view: the caller's text must outlive the reader as well as the views that skip() and
    // number() return.
    std::string_view m_text;
    std::size_t m_at = 0;
    // Held by value, since the constructor's default argument is gone once the constructor
    // returns. The budget inside is used through a pointer and must outlive the reader, whose
    // destructor may still charge it.
    const Limits m_limits;
    ParseFailure::Kind m_failure = ParseFailure::Kind::None;
    // Built and not yet taken from the budget.
    std::size_t m_values = 0;
    std::size_t m_bytes = 0;
    std::size_t m_objects = 0;
    // Built by this reading in all.
    std::size_t m_built = 0;
    // Taken from the budget by this reading, and whether it was given back.
    std::size_t m_tookValues = 0;
    std::size_t m_tookBytes = 0;
    std::size_t m_tookObjects = 0;
    bool m_gaveBack = false;
    // The member name name() read last, its room kept for the next.
    std::string m_name;
    // The stacks that readObject and readArray share. Lists still open lie above one another, the
    // innermost on top.
    std::deque<std::string> m_keys;
    std::deque<Value> m_items;
};

} // namespace detail

namespace {

using detail::Reader;

// Writes text as a JSON string, quotes included. Bytes from 0x80 up pass unchanged, so UTF-8 text
// stays as it is.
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
        // plain marks the start of the run not yet written. For a"b the quote at index 1 first
        // sends out a, then its escape, and the run starts again at 2; the append after the loop
        // sends b.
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
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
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

// depth is the level the value stands on. Its first line isn't indented, because the caller has
// already placed it; the items go one level deeper.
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
    // Put out as stored, so a passed-over member stays on one line even in indented output.
    case Value::Type::Raw:
        out += value.text;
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
        // An empty list or object stays on one line, as [] or {}.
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

// The literal isn't checked, and the writers copy it as it stands, so it must already be a valid
// JSON number.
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

// The text must be one complete JSON value, since the writers insert it without looking inside.
Value Value::raw(std::string text)
{
    Value made;
    made.type = Type::Raw;
    made.text = std::move(text);
    return made;
}

// Pushes to both lists so that they stay in step. A name that is already there isn't replaced:
// both members are written, and member() finds the first.
Value &Value::add(std::string key, Value value)
{
    keys.push_back(std::move(key));
    items.push_back(std::move(value));
    return *this;
}

// For arrays only. On an object it would leave items longer than keys, and the writers read
// keys[i] for each item.
Value &Value::push(Value value)
{
    items.push_back(std::move(value));
    return *this;
}

// Searches in order and returns a pointer into items, which a later add or push may leave
// dangling. Anything but an object gives nullptr.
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
    // Reset on success too, so a failure left from an earlier call doesn't remain.
    failure = value ? ParseFailure() : reader.failure();
    return value;
}

std::optional<Value> parse(std::string_view text, const Limits &limits, ParseFailure &failure)
{
    Reader reader(text, limits);
    std::optional<Value> value = reader.document();
    failure = value ? ParseFailure() : reader.failure();
    return value;
}

void Budget::giveBack(std::size_t values, std::size_t bytes, std::size_t objects)
{
    // Relaxed order is enough, as the counters only add up amounts and no other data is published
    // through them.
    m_valuesTaken.fetch_sub(values, std::memory_order_relaxed);
    m_bytesTaken.fetch_sub(bytes, std::memory_order_relaxed);
    m_objectsTaken.fetch_sub(objects, std::memory_order_relaxed);
}

ParseFailure::Kind Budget::take(std::size_t values, std::size_t bytes, std::size_t objects)
{
    // Adds first and compares the sum that this very addition made, so two threads can't both pass
    // on the same old total. Reaching the limit exactly is allowed: with a limit of 10 and 8
    // taken, 2 more pass and 3 don't.
    const auto past = [](std::atomic<std::size_t> &taken, std::size_t count, std::size_t limit) {
        return taken.fetch_add(count, std::memory_order_relaxed) + count > limit;
    };
    // Objects first: a file of many empty objects is refused for those.
    if (past(m_objectsTaken, objects, m_objects))
        return ParseFailure::Kind::TooManyObjects;
    if (past(m_valuesTaken, values, m_values) || past(m_bytesTaken, bytes, m_bytes))
        return ParseFailure::Kind::TooLarge;
    return ParseFailure::Kind::None;
}

// Counts opening braces outside strings without checking the text, so it can run ahead of a parse:
// {"a":"{"} gives 1.
std::size_t countObjects(std::string_view text)
{
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '{') {
            ++count;
        } else if (c == '"') {
            // Stops on the closing quote, which the outer loop then steps over. The byte after a
            // backslash is skipped, so an escaped quote doesn't end the string.
            for (++at; at < text.size() && text[at] != '"'; ++at)
                if (text[at] == '\\')
                    ++at;
        }
    }
    return count;
}

// A Cursor owns one Reader and passes each call on to it, so position, counts and failure carry
// over from call to call.
Cursor::Cursor(std::string_view text, const Limits &limits) : m_reader(std::make_unique<Reader>(text, limits)) {}
// Defaulted here, where Reader is a complete type, as unique_ptr needs that to delete it.
Cursor::~Cursor() = default;
char Cursor::next() { return m_reader->next(); }
void Cursor::step() { m_reader->step(); }
bool Cursor::atEnd() const { return m_reader->atEnd(); }
std::optional<Value> Cursor::value(int depth) { return m_reader->value(depth); }
std::string_view Cursor::skip() { return m_reader->skip(); }
std::optional<std::string> Cursor::compact(int depth) { return m_reader->compact(depth); }
std::optional<std::string> Cursor::passedOver(int depth) { return m_reader->passedOver(depth); }
bool Cursor::open(char bracket, int depth) { return m_reader->open(bracket, depth); }
std::optional<std::string_view> Cursor::name() { return m_reader->name(); }
bool Cursor::text(std::string &out, int depth) { return m_reader->text(out, depth); }
std::optional<std::string_view> Cursor::number(int depth) { return m_reader->number(depth); }
std::optional<bool> Cursor::flag(int depth) { return m_reader->flag(depth); }
bool Cursor::settle() { return m_reader->settleNow(); }
bool Cursor::spent() const { return m_reader->spent(); }
void Cursor::giveBack() { m_reader->giveBack(); }
std::size_t Cursor::offset() const { return m_reader->offset(); }
ParseFailure Cursor::failure() const { return m_reader->failure(); }

// Appends to out without a line end. depth indents the inner lines to fit the place where the
// value goes.
void writeTo(std::string &out, const Value &value, int depth) { writeValue(out, value, depth); }

void writeQuoted(std::string &out, std::string_view text) { writeString(out, text); }

std::string write(const Value &value)
{
    std::string out;
    writeValue(out, value, 0);
    out += '\n';
    return out;
}

// The same form that passOver writes, so Raw texts kept by a reading blend in: an object comes out
// as {"a":[1,2]}.
void writeCompactTo(std::string &out, const Value &value)
{
    switch (value.type) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Bool: out += value.boolean ? "true" : "false"; break;
    case Value::Type::Number: out += value.text; break;
    case Value::Type::String: writeString(out, value.text); break;
    case Value::Type::Raw: out += value.text; break;
    case Value::Type::Array:
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) {
            if (i)
                out += ',';
            writeCompactTo(out, value.items[i]);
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
            writeCompactTo(out, value.items[i]);
        }
        out += '}';
        break;
    }
}

std::string writeCompact(const Value &value)
{
    std::string out;
    writeCompactTo(out, value);
    return out;
}

// A missing member, one of another type and an empty string all give an empty text; use member()
// where the difference matters.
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
    // Reads the whole part only: 12.7 gives 12. A literal beyond the range of long long gives its
    // nearest end.
    return std::strtoll(member->text.c_str(), nullptr, 10);
}

// False also when the member is missing or isn't a boolean, so the number 1 doesn't count as true.
bool boolMember(const Value &object, std::string_view key)
{
    const Value *member = object.member(key);
    return member && member->type == Value::Type::Bool && member->boolean;
}

} // namespace korlib::forms::json
