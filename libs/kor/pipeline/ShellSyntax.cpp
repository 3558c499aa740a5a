/*
 * Rewrites MongoDB shell notation as extended JSON in one pass from left to right. Reader copies
 * the text to its output and changes what JSON does not know: single quotes, comments, trailing
 * commas, bare keys and value constructors such as ObjectId(...). The position i is shared by the
 * methods, each of which leaves it behind what it has consumed. It is no validator: brackets,
 * numbers and unknown words pass through for the JSON reader to judge, and only a bad constructor
 * argument makes it fail.
 */
#include "ShellSyntax.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>

namespace korlib::pipeline {

namespace {

// The cast matters because the ctype functions are undefined for negative values, which a plain
// char may hold for bytes above 0x7F. The dollar sign counts as a letter, so a bare $match is read
// as one name.
bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

// Good for one run, as position and output are not reset. It refers to the text without copying
// it, so the text must outlive the reader.
class Reader {
public:
    explicit Reader(const std::string &text) : s(text) {}

    std::optional<std::string> run(std::string &error)
    {
        while (i < s.size()) {
            const char c = s[i];
            if (c == '"' || c == '\'') {
                // Strings are unescaped and escaped anew, so 'it\'s' comes out as "it's" in double
                // quotes.
                out += quoted(readString());
            } else if (c == '/' && i + 1 < s.size() && (s[i + 1] == '/' || s[i + 1] == '*')) {
                skipComment();
            } else if (c == ',') {
                ++i;
                // A comma before the closing bracket is dropped.
                const std::size_t save = i;
                // Looks past blanks and comments for a closing bracket: "[1, 2, ]" becomes "[1,
                // 2]". If something else follows, i goes back so that the blanks after the comma
                // are copied as usual.
                skipBlank();
                if (i < s.size() && (s[i] == '}' || s[i] == ']'))
                    continue;
                i = save;
                out += ',';
            } else if (identStart(c)) {
                if (!identifier(error))
                    return std::nullopt;
            } else {
                out += c;
                ++i;
            }
        }
        return out;
    }

private:
    void skipComment()
    {
        // Callers have checked that two characters are there. A line comment leaves its newline in
        // place, and an unclosed block comment runs to the end of the text.
        if (s[i + 1] == '/') {
            while (i < s.size() && s[i] != '\n')
                ++i;
            return;
        }
        const std::size_t end = s.find("*/", i + 2);
        i = end == std::string::npos ? s.size() : end + 2;
    }

    void skipBlank()
    {
        for (;;) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
                ++i;
            if (i + 1 < s.size() && s[i] == '/' && (s[i + 1] == '/' || s[i + 1] == '*'))
                skipComment();
            else
                return;
        }
    }

    // The value of a string literal at i, unescaped; i moves past it.
    std::string readString()
    {
        // Only the quote that opened the literal ends it, so the other kind may stand inside. A
        // literal that is never closed takes the rest of the text.
        const char quote = s[i++];
        std::string value;
        while (i < s.size() && s[i] != quote) {
            if (s[i] == '\\' && i + 1 < s.size()) {
                const char next = s[i + 1];
                switch (next) {
                case 'n': value += '\n'; break;
                case 't': value += '\t'; break;
                case 'r': value += '\r'; break;
                case 'b': value += '\b'; break;
                case 'f': value += '\f'; break;
                case 'u':
                    // The escape has already moved i, so this continues the while loop and skips
                    // the step of two below. If it is malformed, the backslash is dropped and the
                    // u kept.
                    if (unicodeEscape(value))
                        continue;
                    value += next;
                    break;
                default: value += next; break;
                }
                i += 2;
                continue;
            }
            value += s[i++];
        }
        if (i < s.size())
            ++i;
        return value;
    }

    // A \uXXXX escape at i (with its low half when it is a high
    // surrogate) as UTF-8; false, moving nothing, when it is not one.
    bool unicodeEscape(std::string &value)
    {
        // Reads the six characters of one escape without moving i, so the low half can be tried
        // and left alone if it does not fit.
        const auto hex = [this](std::size_t at, std::uint32_t &code) {
            if (at + 6 > s.size() || s[at] != '\\' || s[at + 1] != 'u')
                return false;
            code = 0;
            for (std::size_t k = at + 2; k < at + 6; ++k) {
                if (!std::isxdigit(static_cast<unsigned char>(s[k])))
                    return false;
                const char c = char(std::tolower(static_cast<unsigned char>(s[k])));
                code = code * 16 + std::uint32_t(c <= '9' ? c - '0' : c - 'a' + 10);
            }
            return true;
        };
        std::uint32_t code = 0;
        if (!hex(i, code))
            return false;
        i += 6;
        std::uint32_t low = 0;
        if (code >= 0xD800 && code < 0xDC00 && hex(i, low) && low >= 0xDC00 && low < 0xE000) {
            // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            i += 6;
        }
        // UTF-8 takes one to four bytes by the size of the code; 0xE9 falls in the second range
        // and gives C3 A9.
        if (code < 0x80) {
            value += char(code);
        } else if (code < 0x800) {
            value += char(0xC0 | (code >> 6));
            value += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            value += char(0xE0 | (code >> 12));
            value += char(0x80 | ((code >> 6) & 0x3F));
            value += char(0x80 | (code & 0x3F));
        } else {
            value += char(0xF0 | (code >> 18));
            value += char(0x80 | ((code >> 12) & 0x3F));
            value += char(0x80 | ((code >> 6) & 0x3F));
            value += char(0x80 | (code & 0x3F));
        }
        return true;
    }

    static std::string quoted(const std::string &value) { return jsonQuoted(value); }

    // The one argument of a value constructor: a string or a number.
    std::optional<std::string> argument(const std::string &name, std::string &error)
    {
        skipBlank();
        std::string value;
        if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
            value = readString();
        } else {
            const std::size_t start = i;
            while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '-' || s[i] == '+' ||
                                    s[i] == '.' || s[i] == 'e' || s[i] == 'E'))
                ++i;
            value = s.substr(start, i - start);
        }
        skipBlank();
        if (value.empty() || i >= s.size() || s[i] != ')') {
            error = name + "(...) needs one string or number.";
            return std::nullopt;
        }
        ++i;
        return value;
    }

    // Decides by what follows the name: a bracket makes it a constructor, a colon a key, anything
    // else is copied. Returns false only when a known constructor has a bad argument.
    bool identifier(std::string &error)
    {
        const std::size_t start = i;
        while (i < s.size() && identChar(s[i]))
            ++i;
        std::string name = s.substr(start, i - start);
        const std::size_t afterName = i;
        skipBlank();
        if (name == "new" && i < s.size() && identStart(s[i])) {
            // "new Date(...)": the constructor that follows.
            const std::size_t next = i;
            while (i < s.size() && identChar(s[i]))
                ++i;
            name = s.substr(next, i - next);
            skipBlank();
        }
        static const std::map<std::string, std::string> constructors{
            {"ObjectId", "$oid"},           {"ISODate", "$date"},     {"Date", "$date"},
            {"NumberLong", "$numberLong"},  {"NumberInt", "$numberInt"}, {"NumberDecimal", "$numberDecimal"},
        };
        if (i < s.size() && s[i] == '(') {
            const auto found = constructors.find(name);
            if (found == constructors.end()) {
                // Any other call stays as written; the JSON reader refuses it.
                out += s.substr(start, afterName - start);
                i = afterName;
                return true;
            }
            ++i;
            const std::optional<std::string> value = argument(name, error);
            if (!value)
                return false;
            // The value is written as a string even if it was a number: NumberLong(42) becomes
            // {"$numberLong": "42"}.
            out += "{" + quoted(found->second) + ": " + quoted(*value) + "}";
            return true;
        }
        if (i < s.size() && s[i] == ':') {
            out += quoted(name);
            return true;
        }
        // true, false and null end here, and so does the e5 of 1e5, whose digit run has already
        // copied. Going back to afterName lets run copy the blanks and drop the comments that were
        // skipped to look ahead.
        out += s.substr(start, afterName - start);
        i = afterName;
        return true;
    }

    const std::string &s;
    std::size_t i = 0;
    std::string out;
};

} // namespace

std::string jsonQuoted(const std::string &text)
{
    std::string quoted = "\"";
    for (const unsigned char c : text) {
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            quoted += escaped;
        } else {
            quoted += char(c);
        }
    }
    return quoted + "\"";
}

std::optional<std::string> shellToExtendedJson(const std::string &text, std::string &error)
{
    return Reader(text).run(error);
}

} // namespace korlib::pipeline
