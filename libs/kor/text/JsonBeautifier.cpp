/*
 * Checks a JSON text and lays it out anew in a single pass. The parser goes down by recursion from
 * value to container and back, reading m_in at m_pos and appending to m_out as it goes. Each step
 * moves m_pos past what it accepted and returns false at the first error, which passes up to run,
 * where the partial output is given up.
 */
#include "JsonBeautifier.h"

namespace korlib {

namespace {

// Deeper nesting than this is refused rather than risking the stack.
constexpr int maxDepth = 512;
constexpr std::string_view indentUnit = "    ";

// Good for one run: the position is not reset and the output is moved out. The text is held as a
// view, so it must outlive the object.
class Beautifier {
public:
    explicit Beautifier(std::string_view json) : m_in(json) {}

    std::optional<std::string> run()
    {
        if (m_in.substr(0, 3) == "\xEF\xBB\xBF")
            m_pos = 3;
        skipSpace();
        if (!value(0))
            return std::nullopt;
        skipSpace();
        // Anything left after the value is an error, so "1 2" is refused at the 2.
        if (m_pos != m_in.size())
            return std::nullopt;
        return std::move(m_out);
    }

private:
    bool atEnd() const { return m_pos >= m_in.size(); }
    // The zero at the end matches none of the characters callers compare with, which spares them a
    // bounds check of their own.
    char peek() const { return atEnd() ? '\0' : m_in[m_pos]; }

    void skipSpace()
    {
        while (!atEnd()) {
            const char c = m_in[m_pos];
            if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                break;
            ++m_pos;
        }
    }

    void newLine(int depth)
    {
        m_out += '\n';
        for (int i = 0; i < depth; ++i)
            m_out += indentUnit;
    }

    bool value(int depth)
    {
        // The outermost value has depth 0 and each container adds one. The check comes before any
        // recursion, so hostile nesting ends here.
        if (depth > maxDepth || atEnd())
            return false;
        switch (peek()) {
        case '{':
            return container(depth, '}', true);
        case '[':
            return container(depth, ']', false);
        case '"':
            return string();
        case 't':
            return word("true");
        case 'f':
            return word("false");
        case 'n':
            return word("null");
        default:
            // Any other character ends up here and is refused unless it is '-' or a digit.
            return number();
        }
    }

    // An object (members "key": value) or an array, opened at m_pos.
    bool container(int depth, char close, bool isObject)
    {
        m_out += m_in[m_pos++];
        skipSpace();
        // An empty container stays on one line as {} or [], even if there was white space inside.
        if (peek() == close) {
            m_out += m_in[m_pos++];
            return true;
        }
        for (;;) {
            newLine(depth + 1);
            if (isObject) {
                if (peek() != '"' || !string())
                    return false;
                skipSpace();
                if (peek() != ':')
                    return false;
                ++m_pos;
                m_out += ": ";
                skipSpace();
            }
            if (!value(depth + 1))
                return false;
            skipSpace();
            // After a comma the loop requires another member or item, so [1,] fails: value meets
            // the ']' and number refuses it.
            if (peek() == ',') {
                ++m_pos;
                m_out += ',';
                skipSpace();
                continue;
            }
            if (peek() != close)
                return false;
            ++m_pos;
            // The closing bracket goes back to the indentation of the line that opened the
            // container.
            newLine(depth);
            m_out += close;
            return true;
        }
    }

    static bool isHex(char c)
    {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }

    // A string copied as written: its escapes checked, control characters
    // refused.
    bool string()
    {
        // start keeps the opening quote, so the piece copied at the end has both quotes.
        const std::size_t start = m_pos++;
        while (!atEnd()) {
            const auto c = static_cast<unsigned char>(m_in[m_pos]);
            if (c < 0x20)
                return false;
            if (c == '"') {
                ++m_pos;
                m_out.append(m_in.substr(start, m_pos - start));
                return true;
            }
            if (c == '\\') {
                ++m_pos;
                const char e = peek();
                if (e == 'u') {
                    // m_pos is on the 'u'; the four characters after it must exist and be
                    // hexadecimal, and then all five are passed.
                    for (int i = 1; i <= 4; ++i)
                        if (m_pos + i >= m_in.size() || !isHex(m_in[m_pos + i]))
                            return false;
                    m_pos += 5;
                    continue;
                }
                if (atEnd() || std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos)
                    return false;
            }
            // Passes an ordinary character or the letter of a checked escape, so the quote in \"
            // does not end the string.
            ++m_pos;
        }
        return false;
    }

    bool word(std::string_view literal)
    {
        // Near the end substr gives a shorter piece, which then differs from the literal.
        if (m_in.substr(m_pos, literal.size()) != literal)
            return false;
        m_out.append(literal);
        m_pos += literal.size();
        return true;
    }

    // False when there is no digit at all, which is how "1." and "1e" are refused.
    bool digits()
    {
        const std::size_t start = m_pos;
        while (!atEnd() && m_in[m_pos] >= '0' && m_in[m_pos] <= '9')
            ++m_pos;
        return m_pos > start;
    }

    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?, copied as written.
    bool number()
    {
        const std::size_t start = m_pos;
        if (peek() == '-')
            ++m_pos;
        // Nothing may follow a leading zero but a fraction or an exponent: for 012 the number ends
        // after the 0 and the caller then fails on the 1.
        if (peek() == '0')
            ++m_pos;
        else if (!digits())
            return false;
        if (peek() == '.') {
            ++m_pos;
            if (!digits())
                return false;
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_pos;
            if (peek() == '+' || peek() == '-')
                ++m_pos;
            if (!digits())
                return false;
        }
        m_out.append(m_in.substr(start, m_pos - start));
        return true;
    }

    std::string_view m_in;
    std::size_t m_pos = 0;
    std::string m_out;
};

} // namespace

std::optional<std::string> beautifyJson(std::string_view json) { return Beautifier(json).run(); }

} // namespace korlib
