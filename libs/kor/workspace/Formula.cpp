#include "Formula.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>

namespace korlib::workspace {

namespace {

enum class Token { Number, Text, Field, Word, Operator, Open, Close, Comma, End };

struct Lexeme {
    Token token = Token::End;
    std::string text;
};

struct FunctionRule {
    int minimum;
    int maximum; // -1: any number
    std::function<SqlFragment(const std::vector<SqlFragment> &)> build;
};

SqlFragment call(const char *name, const std::vector<SqlFragment> &arguments)
{
    SqlFragment out;
    out.text(name).text("(");
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i)
            out.text(", ");
        out.append(arguments[i]);
    }
    return out.text(")");
}

SqlFragment wrap(const char *before, const SqlFragment &inner, const char *after)
{
    SqlFragment out;
    return out.text(before).append(inner).text(after);
}

SqlFragment asText(const SqlFragment &inner) { return wrap("CAST(", inner, " AS TEXT)"); }

SqlFragment datePart(const char *format, const SqlFragment &date)
{
    SqlFragment out;
    return out.text("CAST(strftime('").text(format).text("', ").append(date).text(") AS INTEGER)");
}

const std::map<std::string, FunctionRule> &functionRules()
{
    using Args = std::vector<SqlFragment>;
    static const std::map<std::string, FunctionRule> rules = {
        {"IF", {3, 3, [](const Args &a) {
                    SqlFragment out;
                    return out.text("CASE WHEN ").append(a[0]).text(" THEN ").append(a[1]).text(" ELSE ").append(a[2]).text(" END");
                }}},
        {"IFNULL", {2, 2, [](const Args &a) { return call("ifnull", a); }}},
        {"ISNULL", {1, 1, [](const Args &a) { return wrap("(", a[0], " IS NULL)"); }}},
        {"COALESCE", {2, -1, [](const Args &a) { return call("coalesce", a); }}},
        {"ABS", {1, 1, [](const Args &a) { return call("abs", a); }}},
        {"ROUND", {1, 2, [](const Args &a) { return call("round", a); }}},
        {"MIN", {2, -1, [](const Args &a) { return call("min", a); }}},
        {"MAX", {2, -1, [](const Args &a) { return call("max", a); }}},
        {"DIVIDE", {2, 2, [](const Args &a) {
                        SqlFragment out;
                        return out.text("(CAST(").append(a[0]).text(" AS REAL) / ").append(a[1]).text(")");
                    }}},
        {"UPPER", {1, 1, [](const Args &a) { return call("upper", a); }}},
        {"LOWER", {1, 1, [](const Args &a) { return call("lower", a); }}},
        {"TRIM", {1, 1, [](const Args &a) { return call("trim", a); }}},
        {"LEN", {1, 1, [](const Args &a) { return call("length", a); }}},
        {"LENGTH", {1, 1, [](const Args &a) { return call("length", a); }}},
        {"SUBSTR", {2, 3, [](const Args &a) { return call("substr", a); }}},
        {"LEFT", {2, 2, [](const Args &a) {
                      SqlFragment out;
                      return out.text("substr(").append(a[0]).text(", 1, ").append(a[1]).text(")");
                  }}},
        {"RIGHT", {2, 2, [](const Args &a) {
                       SqlFragment out;
                       return out.text("CASE WHEN ").append(a[1]).text(" > 0 THEN substr(").append(a[0]).text(", -(")
                           .append(a[1]).text(")) ELSE '' END");
                   }}},
        {"REPLACE", {3, 3, [](const Args &a) { return call("replace", a); }}},
        {"CONCAT", {1, -1, [](const Args &a) {
                        SqlFragment out;
                        out.text("(");
                        for (std::size_t i = 0; i < a.size(); ++i) {
                            if (i)
                                out.text(" || ");
                            out.text("coalesce(").append(asText(a[i])).text(", '')");
                        }
                        return out.text(")");
                    }}},
        {"YEAR", {1, 1, [](const Args &a) { return datePart("%Y", a[0]); }}},
        {"MONTH", {1, 1, [](const Args &a) { return datePart("%m", a[0]); }}},
        {"DAY", {1, 1, [](const Args &a) { return datePart("%d", a[0]); }}},
        {"HOUR", {1, 1, [](const Args &a) { return datePart("%H", a[0]); }}},
        {"DATE", {1, 1, [](const Args &a) { return call("date", a); }}},
        {"DATEADD", {3, 3, [](const Args &a) {
                         // DATEADD(date, amount, 'days' | 'months' | 'years')
                         SqlFragment out;
                         return out.text("date(").append(a[0]).text(", (").append(asText(a[1])).text(" || ' ' || ")
                             .append(a[2]).text("))");
                     }}},
        {"TODAY", {0, 0, [](const Args &) { SqlFragment out; return out.text("date('now')"); }}},
        {"NOW", {0, 0, [](const Args &) { SqlFragment out; return out.text("datetime('now')"); }}},
        {"TEXT", {1, 1, [](const Args &a) { return asText(a[0]); }}},
        {"NUMBER", {1, 1, [](const Args &a) { return wrap("CAST(", a[0], " AS REAL)"); }}},
        {"INTEGER", {1, 1, [](const Args &a) { return wrap("CAST(", a[0], " AS INTEGER)"); }}},
    };
    return rules;
}

class Compiler {
public:
    Compiler(std::string_view text, const FieldResolver &resolve) : m_text(text), m_resolve(resolve) {}

    std::optional<SqlFragment> run(std::string &error)
    {
        advance();
        std::optional<SqlFragment> result = orExpression();
        if (result && m_current.token != Token::End)
            fail("Unexpected \"" + m_current.text + "\" in the formula.");
        if (!m_error.empty()) {
            error = m_error;
            return std::nullopt;
        }
        return result;
    }

private:
    void fail(const std::string &message)
    {
        if (m_error.empty())
            m_error = message;
    }

    void advance()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        m_current = Lexeme{};
        if (m_at >= m_text.size()) {
            m_current.token = Token::End;
            return;
        }
        const char c = m_text[m_at];
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && m_at + 1 < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at + 1])))) {
            const std::size_t start = m_at;
            while (m_at < m_text.size() &&
                   (std::isdigit(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '.'))
                ++m_at;
            if (m_at < m_text.size() && (m_text[m_at] == 'e' || m_text[m_at] == 'E')) {
                ++m_at;
                if (m_at < m_text.size() && (m_text[m_at] == '+' || m_text[m_at] == '-'))
                    ++m_at;
                while (m_at < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at])))
                    ++m_at;
            }
            m_current = {Token::Number, std::string(m_text.substr(start, m_at - start))};
            return;
        }
        if (c == '\'' || c == '"') {
            std::string value;
            ++m_at;
            for (;;) {
                if (m_at >= m_text.size()) {
                    fail("A text in the formula is not closed.");
                    m_current.token = Token::End;
                    return;
                }
                if (m_text[m_at] == c) {
                    if (m_at + 1 < m_text.size() && m_text[m_at + 1] == c) {
                        value += c;
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                value += m_text[m_at++];
            }
            m_current = {Token::Text, value};
            return;
        }
        if (c == '[') {
            std::string name;
            ++m_at;
            for (;;) {
                if (m_at >= m_text.size()) {
                    fail("A field name in the formula is not closed with \"]\".");
                    m_current.token = Token::End;
                    return;
                }
                if (m_text[m_at] == ']') {
                    if (m_at + 1 < m_text.size() && m_text[m_at + 1] == ']') {
                        name += ']';
                        m_at += 2;
                        continue;
                    }
                    ++m_at;
                    break;
                }
                name += m_text[m_at++];
            }
            m_current = {Token::Field, name};
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = m_at;
            while (m_at < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
                ++m_at;
            std::string word(m_text.substr(start, m_at - start));
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
            m_current = {Token::Word, word};
            return;
        }
        if (c == '(' || c == ')' || c == ',') {
            ++m_at;
            m_current = {c == '(' ? Token::Open : c == ')' ? Token::Close : Token::Comma, std::string(1, c)};
            return;
        }
        for (std::string_view op : {"<=", ">=", "<>", "!=", "==", "=", "<", ">", "+", "-", "*", "/", "%", "&"}) {
            if (m_text.substr(m_at, op.size()) == op) {
                m_at += op.size();
                m_current = {Token::Operator, std::string(op)};
                return;
            }
        }
        fail(std::string("The character \"") + c + "\" cannot stand in a formula.");
        m_current.token = Token::End;
    }

    bool isOperator(std::string_view op) const { return m_current.token == Token::Operator && m_current.text == op; }
    bool isWord(std::string_view word) const { return m_current.token == Token::Word && m_current.text == word; }

    std::optional<SqlFragment> binary(std::optional<SqlFragment> left, const char *sqlOperator,
                                      std::optional<SqlFragment> (Compiler::*next)())
    {
        advance();
        std::optional<SqlFragment> right = (this->*next)();
        if (!left || !right)
            return std::nullopt;
        SqlFragment out;
        out.text("(").append(*left).text(" ").text(sqlOperator).text(" ").append(*right).text(")");
        return out;
    }

    std::optional<SqlFragment> orExpression()
    {
        std::optional<SqlFragment> left = andExpression();
        while (left && isWord("OR"))
            left = binary(left, "OR", &Compiler::andExpression);
        return left;
    }
    std::optional<SqlFragment> andExpression()
    {
        std::optional<SqlFragment> left = notExpression();
        while (left && isWord("AND"))
            left = binary(left, "AND", &Compiler::notExpression);
        return left;
    }
    std::optional<SqlFragment> notExpression()
    {
        if (isWord("NOT")) {
            advance();
            std::optional<SqlFragment> inner = notExpression();
            if (!inner)
                return std::nullopt;
            return wrap("(NOT ", *inner, ")");
        }
        return compare();
    }
    std::optional<SqlFragment> compare()
    {
        std::optional<SqlFragment> left = concat();
        if (!left || m_current.token != Token::Operator)
            return left;
        static const std::map<std::string, const char *> operators = {
            {"=", "="}, {"==", "="}, {"<>", "<>"}, {"!=", "<>"}, {"<", "<"}, {"<=", "<="}, {">", ">"}, {">=", ">="}};
        const auto found = operators.find(m_current.text);
        if (found == operators.end())
            return left;
        return binary(left, found->second, &Compiler::concat);
    }
    std::optional<SqlFragment> concat()
    {
        std::optional<SqlFragment> left = sum();
        while (left && isOperator("&")) {
            advance();
            std::optional<SqlFragment> right = sum();
            if (!right)
                return std::nullopt;
            SqlFragment out;
            out.text("(").append(asText(*left)).text(" || ").append(asText(*right)).text(")");
            left = out;
        }
        return left;
    }
    std::optional<SqlFragment> sum()
    {
        std::optional<SqlFragment> left = product();
        while (left && (isOperator("+") || isOperator("-")))
            left = binary(left, isOperator("+") ? "+" : "-", &Compiler::product);
        return left;
    }
    std::optional<SqlFragment> product()
    {
        std::optional<SqlFragment> left = unary();
        while (left && (isOperator("*") || isOperator("/") || isOperator("%"))) {
            if (isOperator("/")) {
                advance();
                std::optional<SqlFragment> right = unary();
                if (!right)
                    return std::nullopt;
                // Floating-point division; SQLite answers NULL for a zero divisor.
                SqlFragment out;
                out.text("(CAST(").append(*left).text(" AS REAL) / ").append(*right).text(")");
                left = out;
            } else {
                left = binary(left, isOperator("*") ? "*" : "%", &Compiler::unary);
            }
        }
        return left;
    }
    std::optional<SqlFragment> unary()
    {
        if (isOperator("-")) {
            advance();
            std::optional<SqlFragment> inner = unary();
            if (!inner)
                return std::nullopt;
            return wrap("(-", *inner, ")");
        }
        return primary();
    }
    std::optional<SqlFragment> primary()
    {
        SqlFragment out;
        switch (m_current.token) {
        case Token::Number: {
            const std::string literal = m_current.text;
            advance();
            std::int64_t integer = 0;
            const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), integer);
            if (error == std::errc() && end == literal.data() + literal.size())
                return out.value(integer);
            char *stop = nullptr;
            const double real = std::strtod(literal.c_str(), &stop);
            if (!stop || *stop) {
                fail("\"" + literal + "\" is not a number.");
                return std::nullopt;
            }
            return out.value(real);
        }
        case Token::Text: {
            std::string text = m_current.text;
            advance();
            return out.value(std::move(text));
        }
        case Token::Field: {
            const std::string name = m_current.text;
            advance();
            std::string error;
            std::optional<SqlFragment> field = m_resolve(name, error);
            if (!field) {
                fail(error.empty() ? "The formula names the field \"" + name + "\", which does not exist." : error);
                return std::nullopt;
            }
            return wrap("(", *field, ")");
        }
        case Token::Open: {
            advance();
            std::optional<SqlFragment> inner = orExpression();
            if (!inner)
                return std::nullopt;
            if (m_current.token != Token::Close) {
                fail("A \")\" is missing in the formula.");
                return std::nullopt;
            }
            advance();
            return wrap("(", *inner, ")");
        }
        case Token::Word: {
            const std::string word = m_current.text;
            advance();
            if (word == "NULL")
                return out.text("NULL");
            if (word == "TRUE")
                return out.text("1");
            if (word == "FALSE")
                return out.text("0");
            const auto rule = functionRules().find(word);
            if (rule == functionRules().end()) {
                fail("The formula uses \"" + word + "\", which is no function.");
                return std::nullopt;
            }
            if (m_current.token != Token::Open) {
                fail("The function " + word + " needs its arguments in brackets.");
                return std::nullopt;
            }
            advance();
            std::vector<SqlFragment> arguments;
            if (m_current.token != Token::Close) {
                for (;;) {
                    std::optional<SqlFragment> argument = orExpression();
                    if (!argument)
                        return std::nullopt;
                    arguments.push_back(std::move(*argument));
                    if (m_current.token == Token::Comma) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            if (m_current.token != Token::Close) {
                fail("A \")\" is missing after the arguments of " + word + ".");
                return std::nullopt;
            }
            advance();
            const int count = int(arguments.size());
            if (count < rule->second.minimum || (rule->second.maximum >= 0 && count > rule->second.maximum)) {
                fail("The function " + word + " does not take " + std::to_string(count) + " argument" +
                     (count == 1 ? "" : "s") + ".");
                return std::nullopt;
            }
            return rule->second.build(arguments);
        }
        case Token::End:
            fail("The formula ends too early.");
            return std::nullopt;
        default:
            fail("Unexpected \"" + m_current.text + "\" in the formula.");
            return std::nullopt;
        }
    }

    std::string_view m_text;
    const FieldResolver &m_resolve;
    std::size_t m_at = 0;
    Lexeme m_current;
    std::string m_error;
};

} // namespace

std::optional<SqlFragment> compileFormula(std::string_view formula, const FieldResolver &resolve, std::string &error)
{
    Compiler compiler(formula, resolve);
    return compiler.run(error);
}

const std::vector<FormulaFunction> &formulaFunctions()
{
    static const std::vector<FormulaFunction> functions = {
        {"IF", "(condition, then, else)", "Logical", "The second value when the condition holds, else the third.",
         "IF([Quantity] > 10, 'Bulk', 'Single')"},
        {"IFNULL", "(value, fallback)", "Logical", "The value, or the fallback when the value is NULL.",
         "IFNULL([Discount], 0)"},
        {"ISNULL", "(value)", "Logical", "Whether the value is NULL.", "ISNULL([Ship Date])"},
        {"COALESCE", "(value, value, ...)", "Logical", "The first value that is not NULL.",
         "COALESCE([Mobile], [Phone], '-')"},
        {"ABS", "(number)", "Number", "The number without its sign.", "ABS([Balance])"},
        {"ROUND", "(number, digits)", "Number", "The number rounded to the digits after the point.",
         "ROUND([Price] * 1.2, 2)"},
        {"MIN", "(value, value, ...)", "Number", "The smallest of the values.", "MIN([Budget], 1000)"},
        {"MAX", "(value, value, ...)", "Number", "The largest of the values.", "MAX([Stock], 0)"},
        {"DIVIDE", "(number, divisor)", "Number", "The quotient; NULL when the divisor is zero.",
         "DIVIDE([Profit], [Revenue])"},
        {"NUMBER", "(value)", "Number", "The value as a number.", "NUMBER([Code])"},
        {"INTEGER", "(value)", "Number", "The value as a whole number.", "INTEGER([Amount])"},
        {"UPPER", "(text)", "Text", "The text in capitals.", "UPPER([Country])"},
        {"LOWER", "(text)", "Text", "The text in small letters.", "LOWER([Email])"},
        {"TRIM", "(text)", "Text", "The text without blanks at either end.", "TRIM([Name])"},
        {"LEN", "(text)", "Text", "The number of characters.", "LEN([Code])"},
        {"SUBSTR", "(text, start, length)", "Text", "A part of the text; the first character is 1.",
         "SUBSTR([Phone], 1, 3)"},
        {"LEFT", "(text, count)", "Text", "The first characters of the text.", "LEFT([Postcode], 2)"},
        {"RIGHT", "(text, count)", "Text", "The last characters of the text.", "RIGHT([Account], 4)"},
        {"REPLACE", "(text, find, replacement)", "Text", "The text with every find replaced.",
         "REPLACE([Phone], '-', '')"},
        {"CONCAT", "(value, value, ...)", "Text", "The values joined; a NULL value counts as empty.",
         "CONCAT([First], ' ', [Last])"},
        {"TEXT", "(value)", "Text", "The value as text.", "TEXT([Order Id])"},
        {"YEAR", "(date)", "Date", "The year of a date.", "YEAR([Order Date])"},
        {"MONTH", "(date)", "Date", "The month of a date, 1 to 12.", "MONTH([Order Date])"},
        {"DAY", "(date)", "Date", "The day of the month.", "DAY([Order Date])"},
        {"HOUR", "(date time)", "Date", "The hour, 0 to 23.", "HOUR([Created])"},
        {"DATE", "(date time)", "Date", "The date of a date and time.", "DATE([Created])"},
        {"DATEADD", "(date, amount, unit)", "Date", "The date moved by an amount of 'days', 'months' or 'years'.",
         "DATEADD([Order Date], 30, 'days')"},
        {"TODAY", "()", "Date", "Today's date.", "TODAY()"},
        {"NOW", "()", "Date", "The date and time now (UTC).", "NOW()"},
    };
    return functions;
}

} // namespace korlib::workspace
