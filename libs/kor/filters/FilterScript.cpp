/*
 * Turns typed filter and sort text into conditions or sort terms, and turns those back into text.
 * Reading runs in two stages: the lexer cuts the script into tokens closed by an end token, then a
 * recursive parser (or a plain loop for sorting) checks names against the given columns and builds
 * the result. Writing walks the condition tree and produces text meant for the same grammar,
 * refusing conditions that have no wording in it. The remaining functions move condition trees in
 * and out of stored objects, building new objects before taking the store's lock because the
 * building step takes that lock itself.
 */
#include "FilterScript.h"

#include "FilterKinds.h"
#include "store/ObjectStore.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <mutex>

namespace korlib::filters {

using namespace libkorInterface;

namespace {

// Deeper brackets than anyone types are refused rather than followed down
// the stack.
constexpr int MaxDepth = 32;

enum class TokenKind { End, Name, QuotedName, Text, Number, Symbol };

// The kind tells a bare word from a quoted one, which matters later: only a bare Name can act as a
// keyword.
struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;    // a name, text or number without its quotes; the symbol
    std::size_t at = 0;  // 0-based byte offset in the script
};

// Bytes from 0x80 up count as letters, so UTF-8 names with accents or other scripts need no
// quotes. A dollar sign or digit may follow but not begin a name.
bool nameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
bool namePart(unsigned char c) { return std::isalnum(c) || c == '_' || c == '$' || c >= 0x80; }

// Works byte by byte, so in the plain C locale only ASCII letters are folded; two spellings that
// differ in the case of an accented UTF-8 letter stay different.
std::string upper(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return out;
}

// Turns the 0-based offset into a 1-based position for people. It counts bytes, so a multi-byte
// character earlier in the script moves the number further than one.
std::string where(std::size_t at) { return " (at character " + std::to_string(at + 1) + ")"; }

// Good for one pass over one script: the position is not reset. The script is only viewed, so its
// characters must outlive the lexer.
class Lexer {
public:
    explicit Lexer(std::string_view script) : m_script(script) {}

    // On success the last token is an End token, even for an empty script. The parsers rely on
    // this to look at the next token without testing for an empty list. On failure the tokens
    // gathered so far remain in the vector.
    bool run(std::vector<Token> &tokens, std::string &error)
    {
        for (;;) {
            while (m_pos < m_script.size() && std::isspace(static_cast<unsigned char>(m_script[m_pos])))
                ++m_pos;
            Token token;
            token.at = m_pos;
            // The token still has its default kind, End, and its offset is the script's length.
            if (m_pos == m_script.size()) {
                tokens.push_back(token);
                return true;
            }
            const unsigned char c = static_cast<unsigned char>(m_script[m_pos]);
            if (c == '\'') {
                token.kind = TokenKind::Text;
                if (!quoted('\'', token.text))
                    return fail(error, "A text is not closed with '", token.at);
            } else if (c == '"' || c == '`' || c == '[') {
                token.kind = TokenKind::QuotedName;
                const char close = c == '[' ? ']' : char(c);
                if (!quoted(close, token.text))
                    return fail(error, std::string("A field name is not closed with ") + close, token.at);
                if (token.text.empty())
                    return fail(error, "A field name is empty", token.at);
            } else if (nameStart(c)) {
                token.kind = TokenKind::Name;
                while (m_pos < m_script.size() && namePart(static_cast<unsigned char>(m_script[m_pos])))
                    token.text += m_script[m_pos++];
            } else if (std::isdigit(c) || ((c == '-' || c == '+' || c == '.') && m_pos + 1 < m_script.size() &&
                                           (std::isdigit(static_cast<unsigned char>(m_script[m_pos + 1])) ||
                                            m_script[m_pos + 1] == '.'))) {
                // A sign belongs to the number when a digit or point follows it directly, as there
                // is no arithmetic here. So "a>-5" gives a name, a symbol and the number -5, while
                // a lone "-" falls through to the unknown symbols.
                token.kind = TokenKind::Number;
                if (!number(token.text))
                    return fail(error, "\"" + token.text + "\" is not a number", token.at);
            } else {
                token.kind = TokenKind::Symbol;
                // Two-character symbols are tried first; otherwise "<=" would come out as "<"
                // followed by "=". At the last character substr yields just one, which matches
                // none of them.
                const std::string_view two = m_script.substr(m_pos, 2);
                if (two == "<=" || two == ">=" || two == "<>" || two == "!=") {
                    token.text = std::string(two);
                    m_pos += 2;
                } else if (c == '=' || c == '<' || c == '>' || c == '(' || c == ')' || c == ',') {
                    token.text = std::string(1, char(c));
                    ++m_pos;
                } else {
                    return fail(error, "\"" + std::string(1, char(c)) + "\" has no meaning in a filter", token.at);
                }
            }
            tokens.push_back(std::move(token));
        }
    }

private:
    static bool fail(std::string &error, const std::string &message, std::size_t at)
    {
        error = message + where(at) + ".";
        return false;
    }

    // Reads from an opening quote to its close; a doubled close stands for
    // itself.
    bool quoted(char close, std::string &out)
    {
        // Steps over the opening quote, then copies until a single closing mark. 'it''s' gives
        // it's, and [a]]b] gives a]b. Only the closing mark is doubled, so an opening bracket
        // inside a bracketed name is an ordinary character. Reaching the end of the script first
        // gives false.
        ++m_pos;
        while (m_pos < m_script.size()) {
            const char c = m_script[m_pos++];
            if (c == close) {
                if (m_pos < m_script.size() && m_script[m_pos] == close) {
                    out += close;
                    ++m_pos;
                    continue;
                }
                return true;
            }
            out += c;
        }
        return false;
    }

    // A sign, digits with at most one point, an exponent; no letters after.
    bool number(std::string &out)
    {
        // Consumes the characters first and judges them at the end, so that out holds the
        // offending text for the error message even when the answer is false.
        const std::size_t begin = m_pos;
        if (m_script[m_pos] == '-' || m_script[m_pos] == '+')
            ++m_pos;
        bool digits = false;
        bool point = false;
        while (m_pos < m_script.size()) {
            const char c = m_script[m_pos];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits = true;
            } else if (c == '.' && !point) {
                point = true;
            } else {
                break;
            }
            ++m_pos;
        }
        // The exponent is taken only when a digit follows the e and its optional sign: "1e5" and
        // "1e-5" pass here, while for "1e" the position stays on the e and the next loop picks it
        // up.
        if (digits && m_pos < m_script.size() && (m_script[m_pos] == 'e' || m_script[m_pos] == 'E')) {
            std::size_t at = m_pos + 1;
            if (at < m_script.size() && (m_script[at] == '-' || m_script[at] == '+'))
                ++at;
            if (at < m_script.size() && std::isdigit(static_cast<unsigned char>(m_script[at]))) {
                m_pos = at;
                while (m_pos < m_script.size() && std::isdigit(static_cast<unsigned char>(m_script[m_pos])))
                    ++m_pos;
            }
        }
        // Pulls in letters glued to the number, so "12abc" is reported as one bad number and not
        // read as 12 followed by a name.
        while (m_pos < m_script.size() && namePart(static_cast<unsigned char>(m_script[m_pos])))
            ++m_pos;
        out = std::string(m_script.substr(begin, m_pos - begin));
        const std::size_t last = out.find_last_of("0123456789");
        // The text must end in a digit, which refuses "1." and "1e", though ".5" is fine. The
        // character test refuses "12a3", which ends in a digit but has a letter inside.
        return digits && last == out.size() - 1 &&
               std::all_of(out.begin(), out.end(), [](char c) { return std::strchr("0123456789.+-eE", c); });
    }

    std::string_view m_script;
    std::size_t m_pos = 0;
};

// The column name stands for: the one spelled so, else the one column whose
// name differs only in letter case; nil with why set otherwise.
const ScriptColumn *columnNamed(const std::vector<ScriptColumn> &columns, const std::string &name, std::string &why)
{
    // The exact spelling is searched through all columns before letter case is ignored. With
    // columns Name and NAME, "Name" finds the first at once, while "name" matches both and is
    // refused as ambiguous.
    const ScriptColumn *found = nullptr;
    for (const ScriptColumn &column : columns)
        if (column.name == name)
            return &column;
    for (const ScriptColumn &column : columns) {
        if (upper(column.name) != upper(name))
            continue;
        if (found) {
            why = "\"" + name + "\" could mean more than one field; write it as the field is spelled";
            return nullptr;
        }
        found = &column;
    }
    if (!found)
        why = "There is no field \"" + name + "\"";
    return found;
}

// A recursive descent over the tokens: list reads terms joined by AND or OR, term handles NOT and
// brackets, condition reads one test. AND and OR get no precedence; they are stored side by side
// in the order typed, and only brackets make a level of their own. The token list must not be
// empty, and the columns are held by reference and must outlive the parser.
class Parser {
public:
    Parser(std::vector<Token> tokens, const std::vector<ScriptColumn> &columns)
        : m_tokens(std::move(tokens)), m_columns(columns)
    {
    }

    bool run(std::vector<FilterCondition> &out)
    {
        // An empty filter is an error, unlike an empty sort script, which means no order.
        if (peek().kind == TokenKind::End)
            return fail("The filter is empty");
        if (!list(out, 0))
            return false;
        // The list ends at the first token that does not continue it. Anything still left, such as
        // the bracket in "a = 1)", makes the whole script fail.
        if (peek().kind != TokenKind::End)
            return fail("\"" + peek().text + "\" was not expected here");
        return true;
    }

    const std::string &error() const { return m_error; }

private:
    const Token &peek(std::size_t ahead = 0) const
    {
        // Looking past the end gives the last token, which is End, so callers need no bounds test.
        return m_tokens[std::min(m_next + ahead, m_tokens.size() - 1)];
    }
    const Token &take() { return m_tokens[std::min(m_next++, m_tokens.size() - 1)]; }

    bool isWord(const Token &token, std::string_view word) const
    {
        // The word must be passed in capitals, since only the token is converted. Quoted names do
        // not match, which is how a field can share its name with a keyword.
        return token.kind == TokenKind::Name && upper(token.text) == word;
    }
    bool takeWord(std::string_view word)
    {
        if (!isWord(peek(), word))
            return false;
        ++m_next;
        return true;
    }
    bool isSymbol(const Token &token, std::string_view symbol) const
    {
        return token.kind == TokenKind::Symbol && token.text == symbol;
    }

    bool fail(const std::string &message)
    {
        // The first message wins, so the innermost failure is the one reported while the callers
        // unwind. Its position is the token not yet taken; a check should therefore fail before it
        // consumes the token it objects to.
        if (m_error.empty()) {
            const Token &at = peek();
            m_error = message + (at.kind == TokenKind::End ? std::string(" (at the end)") : where(at.at)) + ".";
        }
        return false;
    }

    // The joining word is stored on the condition before it, not after: in "a = 1 OR b = 2" the
    // first condition gets foOr, and the second keeps its default operator because nothing follows
    // it. An AND or OR with nothing behind it fails in the next term.
    bool list(std::vector<FilterCondition> &out, int depth)
    {
        for (;;) {
            FilterCondition condition;
            if (!term(condition, depth))
                return false;
            out.push_back(std::move(condition));
            if (takeWord("AND")) {
                out.back().filterOperator = foAnd;
            } else if (takeWord("OR")) {
                out.back().filterOperator = foOr;
            } else {
                return true;
            }
        }
    }

    bool term(FilterCondition &out, int depth)
    {
        bool negate = false;
        // Each NOT flips the flag, so NOT NOT cancels out.
        while (takeWord("NOT"))
            negate = !negate;
        if (isSymbol(peek(), "(")) {
            // The outermost level is 0. The 32nd nested bracket still passes (31 + 1 is not above
            // 32) and the 33rd is refused.
            if (depth + 1 > MaxDepth)
                return fail("The brackets are nested too deeply");
            take();
            out.criteria = FilterCriteriaGroup;
            out.fieldName.clear();
            out.valueType = fvtUndefined;
            if (!list(out.children, depth + 1))
                return false;
            if (!isSymbol(peek(), ")"))
                return fail("A \")\" is missing");
            take();
        } else if (!condition(out)) {
            return false;
        }
        // This flag is separate from a NOT after the field name. "NOT a IN (1)" sets negate with
        // the in-list criteria, whereas "a NOT IN (1)" leaves negate off and picks the not-in-list
        // criteria.
        out.negate = negate;
        return true;
    }

    bool field(FilterCondition &out)
    {
        const Token &token = peek();
        if (token.kind != TokenKind::Name && token.kind != TokenKind::QuotedName)
            return fail("A field name was expected");
        if (token.kind == TokenKind::Name) {
            // Only these words are barred as bare field names. CONTAINS, BEGINS, ENDS, WITH and
            // EMPTY are not in the list, so columns of those names can be written without quotes.
            static const char *const reserved[] = {"AND", "OR", "NOT", "IS", "NULL", "IN", "BETWEEN", "TRUE", "FALSE"};
            for (const char *word : reserved)
                if (upper(token.text) == word)
                    return fail("A field name was expected, not " + upper(token.text) +
                                " (write a field of that name in double quotes)");
        }
        std::string why;
        // The name is resolved before its token is taken, so an error points at the name itself.
        // What goes into the condition is the column's own spelling, not the one typed.
        const ScriptColumn *found = columnNamed(m_columns, token.text, why);
        if (!found)
            return fail(why);
        take();
        out.fieldName = found->name;
        out.fieldType = found->fieldType;
        return true;
    }

    // A text or a number; its value type goes to the condition.
    bool value(FilterCondition &out, std::string &into)
    {
        const Token &token = peek();
        if (token.kind == TokenKind::Text) {
            out.valueType = fvtString;
        } else if (token.kind == TokenKind::Number) {
            // Text wins over number across several values: IN (1, 'a') and IN ('a', 1) both end up
            // as fvtString. The caller must reset the type before the first value, or an earlier
            // text would stick.
            if (out.valueType != fvtString)
                out.valueType = fvtNumber;
        } else {
            return fail("A value ('text' or a number) was expected");
        }
        into = take().text;
        return true;
    }

    bool text(FilterCondition &out)
    {
        // Numbers are refused here: CONTAINS 5 is an error, CONTAINS '5' is not.
        if (peek().kind != TokenKind::Text)
            return fail("A text in single quotes was expected");
        out.value1 = take().text;
        out.valueType = fvtString;
        return true;
    }

    // The values of a list in the form splitListValues reads back: as they
    // are when they hold no comma or quote, else in a kind of quote that
    // cannot end them early.
    bool listText(const std::vector<std::string> &values, std::string &out)
    {
        for (const std::string &v : values) {
            // An empty value, or one with blanks at either end, is quoted as well, since its
            // limits would be lost in plain form. The values abc, an empty one and "x, y" become
            // abc, "", "x, y". As an empty value yields two quote marks, out is empty only before
            // the first item, and the separator test below holds.
            const bool plain = !v.empty() && v.find_first_of(",\"'") == std::string::npos &&
                               !std::isspace(static_cast<unsigned char>(v.front())) &&
                               !std::isspace(static_cast<unsigned char>(v.back()));
            std::string item;
            if (plain)
                item = v;
            else if (v.find("\",") == std::string::npos)
                item = "\"" + v + "\"";
            else if (v.find("',") == std::string::npos)
                item = "'" + v + "'";
            else
                return fail("A value of the list holds both kinds of quote before a comma");
            out += (out.empty() ? "" : ", ") + item;
        }
        return true;
    }

    bool condition(FilterCondition &out)
    {
        if (!field(out))
            return false;
        // Must come before the values are read, because value() looks at the type already set. The
        // IS tests read no value and leave it undefined.
        out.valueType = fvtUndefined;
        const Token &op = peek();
        if (op.kind == TokenKind::Symbol) {
            static const std::pair<const char *, std::int32_t> comparisons[] = {
                {"=", FilterCriteriaEqual},       {"<>", FilterCriteriaNotEqual},
                {"!=", FilterCriteriaNotEqual},   {"<", FilterCriteriaLessThan},
                {"<=", FilterCriteriaLessThanOrEqual}, {">", FilterCriteriaGreaterThan},
                {">=", FilterCriteriaGreaterThanOrEqual}};
            // Brackets and commas are symbols too; they match no row and end in the message below.
            for (const auto &[symbol, criteria] : comparisons) {
                if (op.text == symbol) {
                    take();
                    out.criteria = criteria;
                    return value(out, out.value1);
                }
            }
            return fail("\"" + op.text + "\" is no comparison");
        }
        if (takeWord("IS")) {
            // The NOT is remembered because only NULL and EMPTY have a negated criteria. IS NOT
            // TRUE is refused rather than turned into IS FALSE, which would say something else
            // about null.
            const bool negated = takeWord("NOT");
            if (takeWord("NULL"))
                out.criteria = negated ? FilterCriteriaIsNotNull : FilterCriteriaIsNull;
            else if (takeWord("EMPTY"))
                out.criteria = negated ? FilterCriteriaIsNotEmpty : FilterCriteriaIsEmpty;
            else if (!negated && takeWord("TRUE"))
                out.criteria = FilterCriteriaIsTrue;
            else if (!negated && takeWord("FALSE"))
                out.criteria = FilterCriteriaIsFalse;
            else if (negated)
                return fail("NULL or EMPTY was expected after IS NOT");
            else
                return fail("NULL, EMPTY, TRUE or FALSE was expected after IS");
            return true;
        }
        // Taken before the keyword is known. If none of the words below follows, the last line of
        // the function uses the flag to choose its message.
        const bool negated = takeWord("NOT");
        if (takeWord("BETWEEN")) {
            out.criteria = negated ? FilterCriteriaNotBetween : FilterCriteriaBetween;
            if (!value(out, out.value1))
                return false;
            // This AND is consumed here, before list() can take it for a joining word. In "a
            // BETWEEN 1 AND 5 AND b = 2" the first AND separates the limits and the second joins
            // the conditions.
            if (!takeWord("AND"))
                return fail("AND was expected between the two values of BETWEEN");
            return value(out, out.value2);
        }
        if (takeWord("IN")) {
            out.criteria = negated ? FilterCriteriaNotInList : FilterCriteriaInList;
            if (!isSymbol(peek(), "("))
                return fail("A \"(\" was expected after IN");
            take();
            std::vector<std::string> values;
            // At least one value is required, so "IN ()" fails in value(), and so does a comma
            // right before the closing bracket. The comma is taken as part of the loop test.
            do {
                values.emplace_back();
                if (!value(out, values.back()))
                    return false;
            } while (isSymbol(peek(), ",") && (take(), true));
            if (!isSymbol(peek(), ")"))
                return fail("A \")\" or \",\" was expected in the list");
            take();
            return listText(values, out.value1);
        }
        if (takeWord("CONTAINS")) {
            out.criteria = negated ? FilterCriteriaDoesNotContain : FilterCriteriaContains;
            return text(out);
        }
        if (isWord(peek(), "BEGINS") || isWord(peek(), "ENDS")) {
            // The token is taken inside the test, so the choice must be kept in a variable before
            // WITH is read.
            const bool begins = isWord(take(), "BEGINS");
            if (!takeWord("WITH"))
                return fail("WITH was expected");
            out.criteria = begins ? (negated ? FilterCriteriaDoesNotBeginWith : FilterCriteriaBeginsWith)
                                  : (negated ? FilterCriteriaDoesNotEndWith : FilterCriteriaEndsWith);
            return text(out);
        }
        return fail(negated ? "BETWEEN, IN, CONTAINS, BEGINS WITH or ENDS WITH was expected after NOT"
                            : "A comparison was expected");
    }

    std::vector<Token> m_tokens;
    // Index of the next token to take. It may run past the end; peek and take limit it when they
    // use it.
    std::size_t m_next = 0;
    const std::vector<ScriptColumn> &m_columns;
    std::string m_error;
};

// ---- Writing --------------------------------------------------------------------------------------

// text between two quote marks, the mark doubled inside.
std::string enclosed(std::string_view text, char quote)
{
    // Doubling the mark keeps the text from ending early when the lexer reads it: a"b becomes
    // "a""b" as a name, and it's becomes 'it''s' as a text.
    std::string out(1, quote);
    for (char c : text) {
        if (c == quote)
            out += quote;
        out += c;
    }
    return out + quote;
}

std::string quotedName(std::string_view name) { return enclosed(name, '"'); }
std::string quotedText(std::string_view text) { return enclosed(text, '\''); }

// A number as it stands when the condition compares numbers and the value
// reads as one, else a text.
std::string literal(const FilterCondition &c, const std::string &value)
{
    if (c.valueType == fvtNumber) {
        std::vector<Token> tokens;
        std::string ignored;
        // The value is run through the lexer itself, so what counts as a number is the same in
        // both directions. It must be one number plus the end token and match character for
        // character: 12 stays bare, while " 12" with a leading blank, or "1 OR 2", is written as a
        // quoted text.
        if (Lexer(value).run(tokens, ignored) && tokens.size() == 2 && tokens[0].kind == TokenKind::Number &&
            tokens[0].text == value)
            return value;
    }
    return quotedText(value);
}

// Results have three states: a text, an empty text for something to leave out (such as a group
// with no enabled conditions), and no value for a condition that cannot be written. The last one
// travels up and stops the whole script, with the reason in error.
class Writer {
public:
    std::optional<std::string> siblings(const std::vector<FilterCondition> &list)
    {
        std::string out;
        const FilterCondition *previous = nullptr;
        for (const FilterCondition &c : list) {
            if (!c.enable)
                continue;
            const std::optional<std::string> part = single(c);
            if (!part)
                return std::nullopt;
            if (part->empty())
                continue;
            // The operator comes from the last condition actually written, not from the neighbour
            // in the list. With A OR, B AND (disabled) and C, the result is "A OR C": the operator
            // of B disappears along with it.
            if (previous) {
                switch (previous->filterOperator) {
                case foOr: out += " OR "; break;
                // The grammar has no joined operator like this; read back, it becomes foAnd on the
                // first condition and a negate flag on the second. If the second is negated
                // already, the text has NOT twice and the parser cancels them.
                case foAndNot: out += " AND NOT "; break;
                case foOrNot: out += " OR NOT "; break;
                default: out += " AND "; break;
                }
            }
            out += *part;
            previous = &c;
        }
        return out;
    }

    std::string error;

private:
    std::optional<std::string> single(const FilterCondition &c)
    {
        std::optional<std::string> body;
        if (c.criteria == FilterCriteriaGroup) {
            // A group is written by the same function as the top level, so its disabled members
            // and empty subgroups drop out in the same way. Brackets are added only around
            // something, as "()" cannot be read.
            body = siblings(c.children);
            if (body && !body->empty())
                body = "(" + *body + ")";
        } else {
            body = condition(c);
        }
        if (!body || body->empty())
            return body;
        return (c.negate ? "NOT " : "") + *body;
    }

    std::optional<std::string> refuse(const std::string &message)
    {
        error = message;
        return std::nullopt;
    }

    std::optional<std::string> condition(const FilterCondition &c)
    {
        const std::string f = quotedName(c.fieldName);
        const auto v1 = [&] { return literal(c, c.value1); };
        const auto v2 = [&] { return literal(c, c.value2); };
        switch (c.criteria) {
        case FilterCriteriaEqual:
        case FilterCriteriaIs: return f + " = " + v1();
        case FilterCriteriaNotEqual:
        case FilterCriteriaIsNot: return f + " <> " + v1();
        case FilterCriteriaLessThan: return f + " < " + v1();
        case FilterCriteriaLessThanOrEqual: return f + " <= " + v1();
        case FilterCriteriaGreaterThan: return f + " > " + v1();
        case FilterCriteriaGreaterThanOrEqual: return f + " >= " + v1();
        // The text operators always quote their value, whatever the value type, since the parser
        // takes nothing but a text after them.
        case FilterCriteriaContains: return f + " CONTAINS " + quotedText(c.value1);
        case FilterCriteriaDoesNotContain: return f + " NOT CONTAINS " + quotedText(c.value1);
        case FilterCriteriaBeginsWith: return f + " BEGINS WITH " + quotedText(c.value1);
        case FilterCriteriaDoesNotBeginWith: return f + " NOT BEGINS WITH " + quotedText(c.value1);
        case FilterCriteriaEndsWith: return f + " ENDS WITH " + quotedText(c.value1);
        case FilterCriteriaDoesNotEndWith: return f + " NOT ENDS WITH " + quotedText(c.value1);
        case FilterCriteriaIsNull: return f + " IS NULL";
        case FilterCriteriaIsNotNull: return f + " IS NOT NULL";
        case FilterCriteriaIsEmpty: return f + " IS EMPTY";
        case FilterCriteriaIsNotEmpty: return f + " IS NOT EMPTY";
        case FilterCriteriaIsTrue: return f + " IS TRUE";
        case FilterCriteriaIsFalse: return f + " IS FALSE";
        case FilterCriteriaBetween: return f + " BETWEEN " + v1() + " AND " + v2();
        case FilterCriteriaNotBetween: return f + " NOT BETWEEN " + v1() + " AND " + v2();
        // The half-open ranges have no word of their own: a bracket of two
        // comparisons says the same.
        case FilterCriteriaBetweenExclusive: return "(" + f + " > " + v1() + " AND " + f + " < " + v2() + ")";
        // The brackets keep a leading NOT and the neighbouring AND or OR applied to both
        // comparisons together. From 1 to 5 gives ("f" >= 1 AND "f" < 5), which is read back as a
        // group of two conditions, not as this criteria.
        case FilterCriteriaFromIncludingTo: return "(" + f + " >= " + v1() + " AND " + f + " < " + v2() + ")";
        case FilterCriteriaFromExcludingTo: return "(" + f + " > " + v1() + " AND " + f + " <= " + v2() + ")";
        case FilterCriteriaInList:
        case FilterCriteriaNotInList: {
            std::string values;
            for (const std::string &value : splitListValues(c.value1))
                values += (values.empty() ? "" : ", ") + literal(c, value);
            // The parser wants at least one value inside the brackets, so an empty list is refused
            // instead of written as "IN ()".
            if (values.empty())
                return refuse("The list of values of the condition on \"" + c.fieldName + "\" is empty.");
            return f + (c.criteria == FilterCriteriaInList ? " IN (" : " NOT IN (") + values + ")";
        }
        case FilterCriteriaDynamicDateTime:
            return refuse("The relative date of the condition on \"" + c.fieldName + "\" has no script form.");
        case FilterCriteriaCustomExpression: return refuse("A custom SQL condition has no script form.");
        default: return refuse("The condition on \"" + c.fieldName + "\" has no script form.");
        }
    }
};

// Builds the object for a condition and, by recursion, those of its children, each created with
// its own parent. Nothing is attached to the parent's list here; the caller does that with the
// returned pointer.
std::shared_ptr<KorObject> makeCondition(const FilterCondition &c, KorObject *parent)
{
    std::shared_ptr<KorObject> object = ObjectStore::create(Filter, parent);
    ObjectElements children;
    for (const FilterCondition &child : c.children)
        children.push_back(makeCondition(child, object.get()));
    // Taken only after the children are made, as each of them takes this same lock; recursing
    // while holding it would block the thread on itself.
    std::unique_lock locker(ObjectStore::instance().lock());
    PropertySet &set = object->properties();
    const auto put = [&set](std::int32_t number, StoredValue value) {
        // A property number for which change() gives nothing is passed over without an error.
        if (StoredValue *stored = set.change(number))
            *stored = std::move(value);
    };
    put(FilterPropertyValue1, StoredText{c.value1, false});
    put(FilterPropertyValue2, StoredText{c.value2, false});
    put(FilterPropertyCriteria, c.criteria);
    put(FilterPropertyFieldName, StoredText{c.fieldName, false});
    put(FilterPropertyFieldType, c.fieldType);
    put(FilterPropertyOperator, c.filterOperator);
    put(FilterPropertyEnable, c.enable);
    put(FilterPropertyNegate, c.negate);
    put(FilterPropertyValueType, c.valueType);
    // The children go in by move, in the order of the condition list, and replace whatever the new
    // object's child list held.
    if (StoredValue *stored = set.change(FilterPropertyChildFilters))
        if (auto *elements = std::get_if<ObjectElements>(stored))
            *elements = std::move(children);
    return object;
}

} // namespace

ParsedScript parseFilterScript(std::string_view script, const std::vector<ScriptColumn> &columns)
{
    ParsedScript parsed;
    std::vector<Token> tokens;
    if (!Lexer(script).run(tokens, parsed.error))
        return parsed;
    Parser parser(std::move(tokens), columns);
    parsed.ok = parser.run(parsed.conditions);
    if (!parsed.ok) {
        // The parser appends conditions as it reads, so a failure halfway leaves the first ones
        // behind. They are dropped so that a failed parse yields no partial filter.
        parsed.conditions.clear();
        parsed.error = parser.error();
    }
    return parsed;
}

std::optional<std::string> filterScriptOf(const std::vector<FilterCondition> &conditions, std::string &error)
{
    Writer writer;
    // An empty script is a valid answer, given when there are no conditions or all are disabled.
    // Only a missing value means failure, and error is written in that case alone.
    std::optional<std::string> script = writer.siblings(conditions);
    if (!script)
        error = writer.error;
    return script;
}

std::optional<std::string> filterScriptOfObject(const void *filterOrList, std::string &error)
{
    ensureKinds();
    std::vector<FilterCondition> conditions;
    {
        ObjectStore &store = ObjectStore::instance();
        // The shared lock covers the lookup and the reading into plain conditions. The text is
        // made from those after the block, without holding up the store.
        std::shared_lock locker(store.lock());
        KorObject *object = store.findLocked(filterOrList);
        if (object && object->type() == Filter) {
            conditions.push_back(readFilterCondition(*object));
        } else if (object && object->type() == Filters) {
            conditions = readFilterList(*object);
        } else {
            error = "The object is neither a filter nor a filter list.";
            return std::nullopt;
        }
    }
    return filterScriptOf(conditions, error);
}

void *makeFilterInstance(const std::vector<FilterCondition> &conditions)
{
    ensureKinds();
    // One condition becomes a filter by itself. Several, or none, are wrapped in an unnamed group,
    // so there is one handle in every case; it stays held until releaseInstance.
    if (conditions.size() == 1)
        return holdInstance(makeCondition(conditions.front(), nullptr));
    FilterCondition group;
    group.criteria = FilterCriteriaGroup;
    group.valueType = fvtUndefined;
    group.children = conditions;
    return holdInstance(makeCondition(group, nullptr));
}

bool replaceFilterList(void *list, const std::vector<FilterCondition> &conditions)
{
    ensureKinds();
    ObjectStore &store = ObjectStore::instance();
    KorObject *owner = store.find(list);
    if (!owner || owner->type() != Filters)
        return false;
    // The new objects are built before the exclusive lock is taken, since makeCondition locks the
    // store too. The vector lives outside the locked block because the swap leaves the old
    // conditions in it, to be destroyed once the lock is free.
    ObjectElements made;
    for (const FilterCondition &c : conditions)
        made.push_back(makeCondition(c, owner));
    {
        std::unique_lock locker(store.lock());
        // No lock was held while the conditions were built, so the list may have gone in the
        // meantime. The pointer is used again only if the store still gives the same object for
        // the handle.
        if (store.findLocked(list) != owner)
            return false;
        StoredValue *items = owner->properties().change(FiltersPropertyFilters);
        auto *elements = items ? std::get_if<ObjectElements>(items) : nullptr;
        if (!elements)
            return false;
        elements->swap(made);
    }
    // The old conditions go here, outside the lock.
    return true;
}

// ---- Sort scripts ---------------------------------------------------------------------------------

ParsedSortScript parseSortScript(std::string_view script, const std::vector<ScriptColumn> &columns)
{
    ParsedSortScript parsed;
    std::vector<Token> tokens;
    if (!Lexer(script).run(tokens, parsed.error))
        return parsed;
    // Unlike the parser's fail, this is told which token to blame, because the name has already
    // been passed when a repeated field is found. It drops the terms read so far.
    const auto fail = [&](const std::string &message, const Token &at) {
        parsed.error = message + (at.kind == TokenKind::End ? std::string(" (at the end)") : where(at.at)) + ".";
        parsed.terms.clear();
        return parsed;
    };
    std::size_t next = 0;
    if (tokens[next].kind == TokenKind::End) {
        parsed.ok = true; // no order at all
        return parsed;
    }
    // Each round reads a field, an optional direction and then a comma or the end. The index stays
    // inside the list because it moves on only from tokens that are not End. A trailing comma
    // fails at the top of the next round.
    for (;;) {
        const Token &name = tokens[next];
        if (name.kind != TokenKind::Name && name.kind != TokenKind::QuotedName)
            return fail("A field name was expected", name);
        std::string why;
        const ScriptColumn *column = columnNamed(columns, name.text, why);
        if (!column)
            return fail(why, name);
        ++next;
        // Ascending holds when no direction is written.
        SortScriptTerm term{column->name, true};
        const Token &direction = tokens[next];
        // Only a bare word counts as a direction. A field called asc can still be sorted by, since
        // the first word of a term is taken as a name without looking at keywords.
        if (direction.kind == TokenKind::Name && (upper(direction.text) == "ASC" || upper(direction.text) == "DESC")) {
            term.ascending = upper(direction.text) == "ASC";
            ++next;
        }
        // Compares the columns' own spellings, so "name, NAME DESC" is caught when both resolve to
        // the same column.
        for (const SortScriptTerm &earlier : parsed.terms)
            if (earlier.field == term.field)
                return fail("\"" + term.field + "\" is sorted twice", name);
        parsed.terms.push_back(std::move(term));
        const Token &after = tokens[next];
        if (after.kind == TokenKind::End)
            break;
        if (after.kind != TokenKind::Symbol || after.text != ",")
            return fail("A \",\" or ASC or DESC was expected", after);
        ++next;
    }
    parsed.ok = true;
    return parsed;
}

// Names are always quoted and the direction always written, as in "City" ASC, "Age" DESC. No terms
// give an empty text, which parseSortScript accepts as no order.
std::string sortScriptOf(const std::vector<SortScriptTerm> &terms)
{
    std::string out;
    for (const SortScriptTerm &term : terms)
        out += (out.empty() ? "" : ", ") + quotedName(term.field) + (term.ascending ? " ASC" : " DESC");
    return out;
}

} // namespace korlib::filters
