/*
 * Turns the text of a formula into a SQL expression for one dialect, with its numbers, texts and
 * parameter values bound instead of written into the SQL. A recursive-descent parser looks one
 * lexeme ahead and builds the SQL while it parses, without a syntax tree: each grammar level takes
 * finished fragments from the tighter level below and wraps them. Function calls go through a
 * table of argument counts and builders, where many of the differences between the database
 * systems are settled. A refusal travels up as nullopt while the first message is kept aside for
 * the caller. A second, separate table describes the functions to the user.
 */
#include "Formula.h"

#include "KorInterface.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace korlib::workspace {

using namespace libkorInterface;

namespace {

// Word covers function names as well as AND, OR, NOT, NULL, TRUE and FALSE; the parser tells them
// apart. End also stands in after a lexing failure, so that parsing stops there.
enum class Token { Number, Text, Field, Parameter, Word, Operator, Open, Close, Comma, End };

// For Text and Field, text is the content without its quotes or brackets and with doubled marks
// undone. For Word it is in capitals, and for Parameter it is the whole placeholder, braces
// included.
struct Lexeme {
    Token token = Token::End;
    std::string text;
};

// build indexes its arguments without checking them, so it may only be called once their number is
// known to lie between minimum and maximum. Compiler::primary does that check.
struct FunctionRule {
    int minimum;
    int maximum; // -1: any number
    std::function<SqlFragment(const std::vector<SqlFragment> &, const sql::SqlDialect &)> build;
};

// The arguments get no brackets of their own, since the commas already keep them apart.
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

// before and after go in as plain SQL, so they must be literals of this code and never something
// taken from the formula.
SqlFragment wrap(const char *before, const SqlFragment &inner, const char *after)
{
    SqlFragment out;
    out.text(before).append(inner).text(after);
    return out;
}

// SQLite's own forms are kept as they are; the other systems get theirs
// from the dialect or below, with the same answers for the same values.
bool onSqlite(const sql::SqlDialect &d) { return d.connType() == ccSQLITE; }

// Marks the place of a value in SQL text. A dialect is asked for its form around this mark alone,
// and the real fragment with its bound values is put there afterwards, so the dialect never
// handles the values.
const std::string Slot(SqlFragment::Slot);

// The dialect's form of one value, its slot filled with inner.
SqlFragment shaped(const std::string &shape, std::vector<SqlFragment> parts)
{
    return SqlFragment::composed(shape, std::move(parts));
}

// The fragments as the parts of a shape, moved there (a braced list would
// copy them).
std::vector<SqlFragment> partsOf(SqlFragment first, std::optional<SqlFragment> second = std::nullopt)
{
    std::vector<SqlFragment> parts;
    parts.push_back(std::move(first));
    if (second)
        parts.push_back(std::move(*second));
    return parts;
}

// Joins and text functions take values of any type in a formula, but PostgreSQL refuses a number
// where it expects a text. The cast makes 12 the text '12' first.
SqlFragment asText(SqlFragment inner, const sql::SqlDialect &d)
{
    return shaped(d.cast(Slot, sql::SqlType::Text), partsOf(std::move(inner)));
}

SqlFragment datePart(sql::DatePart part, const SqlFragment &date, const sql::SqlDialect &d)
{
    return shaped(d.datePart(part, Slot), {date});
}

// A whole number as the count or position a text function takes (a plain
// integer, which a 64-bit one does not pass for there).
SqlFragment position(const SqlFragment &inner, const sql::SqlDialect &d)
{
    const SqlFragment whole = shaped(d.cast(Slot, sql::SqlType::Integer), {inner});
    return d.connType() == ccPGSQL ? wrap("CAST(", whole, " AS INTEGER)") : whole;
}

// A left-associative chain of operators (a / b / c ..., a & b & c ...)
// built in one pass. Each step wraps everything before it in a prefix and a
// suffix; the prefixes, plain text, are kept apart and written once at the
// end, so a chain costs time in proportion to its text instead of copying
// the growing left side at every step.
class OperatorChain {
public:
    // m_bytes is measured on m_first, not on first, which has been moved from by then. This relies
    // on m_first being declared before m_bytes.
    explicit OperatorChain(SqlFragment first) : m_first(std::move(first)), m_bytes(m_first.sql.size()) {}
    void wrap(std::string prefix, SqlFragment suffix)
    {
        // Counted before the moves below, which leave both strings without a usable length.
        m_bytes += prefix.size() + suffix.sql.size();
        m_prefixes.push_back(std::move(prefix));
        // A later suffix lies further to the right, so it can be appended at once. A later prefix
        // lies further to the left, which is why prefixes are only collected here.
        m_suffix.append(std::move(suffix));
    }
    std::size_t bytes() const { return m_bytes; }
    // Moves the parts out, so the chain must be given a new value before it is used again.
    SqlFragment done()
    {
        SqlFragment out;
        out.sql.reserve(m_bytes);
        // The last step is the outermost one, so its prefix comes first. On SQLite a * b / c
        // collects "(" and then "(CAST(", and the result reads (CAST((a * b) AS REAL) / c).
        // Prefixes go straight into the SQL text, so they must not contain a slot.
        for (auto prefix = m_prefixes.rbegin(); prefix != m_prefixes.rend(); ++prefix)
            out.sql += *prefix;
        out.append(std::move(m_first));
        out.append(std::move(m_suffix));
        m_prefixes.clear();
        return out;
    }

private:
    SqlFragment m_first;
    std::vector<std::string> m_prefixes;
    SqlFragment m_suffix;
    std::size_t m_bytes = 0;
};

// shape split at its one slot; false when it has none or several.
bool splitAtSlot(const std::string &shape, std::string &before, std::string &after)
{
    // With _ for the slot, "CAST(_ AS TEXT)" gives "CAST(" and " AS TEXT)". A second slot is
    // refused because a prefix and a suffix can surround only one value.
    const std::size_t at = shape.find(Slot);
    if (at == std::string::npos || shape.find(Slot, at + Slot.size()) != std::string::npos)
        return false;
    before = shape.substr(0, at);
    after = shape.substr(at + Slot.size());
    return true;
}

// A division or a join of texts as a prefix and a suffix around its left
// side, right moved into the suffix; false, right untouched, when the
// dialect's shapes do not split that way (the chain is then built step by
// step). Division is in floating point, NULL for a zero divisor.
bool divisionStep(SqlFragment &right, const sql::SqlDialect &d, std::string &prefix, SqlFragment &suffix)
{
    // The cast keeps 7 / 2 at 3.5, where two integers would give 3. SQLite itself answers NULL for
    // a zero divisor, so no NULLIF is needed here.
    if (onSqlite(d)) {
        prefix = "(CAST(";
        suffix.text(" AS REAL) / ").append(std::move(right)).text(")");
        return true;
    }
    std::string before, after;
    // Leaves before right is moved, because the caller still needs it for the whole form.
    if (!splitAtSlot(d.cast(Slot, sql::SqlType::Real), before, after))
        return false;
    prefix = "(" + before;
    // NULLIF turns a zero divisor into NULL, and dividing by NULL gives NULL where PostgreSQL
    // would otherwise raise an error.
    suffix.text(after).text(" / NULLIF(").append(std::move(right)).text(", 0))");
    return true;
}

// The texts one after the other, NULL when either is NULL.
bool textJoinStep(SqlFragment &right, const sql::SqlDialect &d, std::string &prefix, SqlFragment &suffix)
{
    std::string castBefore, castAfter;
    if (!splitAtSlot(d.cast(Slot, sql::SqlType::Text), castBefore, castAfter))
        return false;
    if (onSqlite(d)) {
        prefix = "(" + castBefore;
        suffix.text(castAfter).text(" || ").append(asText(std::move(right), d)).text(")");
        return true;
    }
    // The join is asked for with two slots and cut into three pieces: before the first slot,
    // between the two, and after the second. A shape like "CONCAT(_, _)" gives "CONCAT(", ", " and
    // ")"; the left side's cast is then folded into the prefix and suffix around it.
    const std::string shape = d.concat({Slot, Slot});
    const std::size_t first = shape.find(Slot);
    if (first == std::string::npos)
        return false;
    std::string between, after;
    // Exactly one slot must remain after the first. With more or fewer, the pieces would not match
    // the two operands.
    if (!splitAtSlot(shape.substr(first + Slot.size()), between, after))
        return false;
    prefix = shape.substr(0, first) + castBefore;
    suffix.text(castAfter).text(between).append(asText(std::move(right), d)).text(after);
    return true;
}

// left and right through a step, or through the whole shapes where the
// dialect's do not split.
using StepForm = bool (*)(SqlFragment &right, const sql::SqlDialect &d, std::string &prefix, SqlFragment &suffix);
// step may move right only when it answers true. On false, whole receives both operands intact and
// builds the expression from the complete shapes.
template <typename WholeForm>
SqlFragment throughStep(StepForm step, SqlFragment left, SqlFragment right, const sql::SqlDialect &d,
                        const WholeForm &whole)
{
    std::string prefix;
    SqlFragment out, suffix;
    if (!step(right, d, prefix, suffix))
        return whole(std::move(left), std::move(right));
    out.text(prefix).append(std::move(left)).append(std::move(suffix));
    return out;
}

// Serves DIVIDE and is also the fallback of the / operator. Both try divisionStep first, so
// DIVIDE(a, b) and a / b compile to the same division.
SqlFragment divided(SqlFragment left, SqlFragment right, const sql::SqlDialect &d)
{
    return throughStep(divisionStep, std::move(left), std::move(right), d, [&d](SqlFragment l, SqlFragment r) {
        SqlFragment out;
        out.text("(").append(shaped(d.cast(Slot, sql::SqlType::Real), partsOf(std::move(l))))
            .text(" / NULLIF(").append(std::move(r)).text(", 0))");
        return out;
    });
}

// Both sides are cast to text, so 1 & 2 gives '12'. The lambda runs only for a dialect whose cast
// or join cannot be split around the left side.
SqlFragment joinedTexts(SqlFragment left, SqlFragment right, const sql::SqlDialect &d)
{
    return throughStep(textJoinStep, std::move(left), std::move(right), d, [&d](SqlFragment l, SqlFragment r) {
        return shaped(d.concat({Slot, Slot}), partsOf(asText(std::move(l), d), asText(std::move(r), d)));
    });
}

// The least or greatest of the values, NULL when any of them is NULL.
SqlFragment extreme(const char *sqliteName, const char *name, const std::vector<SqlFragment> &a,
                    const sql::SqlDialect &d)
{
    // SQLite's min and max with several arguments already answer NULL when one of them is NULL.
    if (onSqlite(d))
        return call(sqliteName, a);
    // PostgreSQL's LEAST and GREATEST skip NULL values, so the test is written out: for x and y it
    // reads CASE WHEN x IS NULL OR y IS NULL THEN NULL ELSE LEAST(x, y) END. Each argument appears
    // twice, which makes nested calls grow quickly.
    SqlFragment out;
    out.text("CASE WHEN ");
    for (std::size_t i = 0; i < a.size(); ++i)
        out.text(i ? " OR " : "").append(a[i]).text(" IS NULL");
    return out.text(" THEN NULL ELSE ").append(call(name, a)).text(" END");
}

// A date-time of the server's clock in UTC as invariant text.
SqlFragment nowText(bool dateOnly, const sql::SqlDialect &d)
{
    // SQLite's 'now' is in UTC already; the other two forms convert explicitly. All of them give a
    // text such as 2024-03-09, with the time after it when dateOnly is false.
    SqlFragment out;
    if (onSqlite(d))
        return out.text(dateOnly ? "date('now')" : "datetime('now')");
    if (d.connType() == ccPGSQL)
        return out.text("to_char(now() AT TIME ZONE 'UTC', ")
            .text(dateOnly ? "'YYYY-MM-DD')" : "'YYYY-MM-DD HH24:MI:SS')");
    return out.text("DATE_FORMAT(UTC_TIMESTAMP(), ").text(dateOnly ? "'%Y-%m-%d')" : "'%Y-%m-%d %H:%i:%s')");
}

// DATEADD(date, amount, 'days' | 'months' | 'years') as a "yyyy-mm-dd" text.
SqlFragment dateAdded(const std::vector<SqlFragment> &a, const sql::SqlDialect &d)
{
    // SQLite takes the move as a modifier text: an amount of 30 and the unit 'days' are joined to
    // '30 days' while the query runs, so both may be fields or expressions.
    SqlFragment out;
    if (onSqlite(d))
        return out.text("date(").append(a[0]).text(", (").append(asText(a[1], d)).text(" || ' ' || ").append(a[2])
            .text("))");
    // Cuts a date-time down to its day first, so that a time of day plays no part in the sum.
    const SqlFragment day = shaped(d.dateBucket(sql::DatePeriod::Day, Slot), {a[0]});
    if (d.connType() == ccPGSQL) {
        // The same joined text, '30 days', is read as an interval here. A date plus an interval is
        // a timestamp in PostgreSQL, hence the to_char back to a plain date.
        out.text("to_char(CAST(").append(day).text(" AS DATE) + CAST(").append(asText(a[1], d)).text(" || ' ' || ")
            .append(asText(a[2], d)).text(" AS INTERVAL), 'YYYY-MM-DD')");
        return out;
    }
    // The unit is a keyword there, so each one is its own branch.
    out.text("DATE_FORMAT(CASE");
    // The unit is compared in small letters, singular or plural, so 'Day' and 'days' take the same
    // branch. The CASE has no ELSE, so an unknown unit gives NULL.
    for (const auto &[names, unit] : {std::pair{"'day', 'days'", "DAY"}, std::pair{"'month', 'months'", "MONTH"},
                                      std::pair{"'year', 'years'", "YEAR"}}) {
        out.text(" WHEN LOWER(").append(a[2]).text(") IN (").text(names).text(") THEN DATE_ADD(").append(day)
            .text(", INTERVAL ")
            .append(position(a[1], d)).text(" ").text(unit).text(")");
    }
    return out.text(" END, '%Y-%m-%d')");
}

// Keys are in capitals because the lexer capitalises words before the lookup. The map is built
// once, on the first call, and shared by all compilations, so the builders must keep no state of
// their own.
const std::map<std::string, FunctionRule> &functionRules()
{
    using Args = std::vector<SqlFragment>;
    using D = sql::SqlDialect;
    static const std::map<std::string, FunctionRule> rules = {
        {"IF", {3, 3, [](const Args &a, const D &) {
                    // A NULL condition counts as not met, so IF(NULL, 1, 2) gives 2.
                    SqlFragment out;
                    return out.text("CASE WHEN ").append(a[0]).text(" THEN ").append(a[1]).text(" ELSE ").append(a[2]).text(" END");
                }}},
        {"IFNULL", {2, 2, [](const Args &a, const D &d) { return call(onSqlite(d) ? "ifnull" : "COALESCE", a); }}},
        {"ISNULL", {1, 1, [](const Args &a, const D &) { return wrap("(", a[0], " IS NULL)"); }}},
        {"COALESCE", {2, -1, [](const Args &a, const D &) { return call("coalesce", a); }}},
        {"ABS", {1, 1, [](const Args &a, const D &) { return call("abs", a); }}},
        {"ROUND", {1, 2, [](const Args &a, const D &d) {
                       if (d.connType() != ccPGSQL)
                           return call("round", a);
                       // Its round takes digits only on exact numbers.
                       Args exact{shaped("CAST(" + Slot + " AS NUMERIC)", {a[0]})};
                       // The digits are optional; without them round gets a single argument and
                       // rounds to a whole number.
                       if (a.size() > 1)
                           exact.push_back(position(a[1], d));
                       // Goes back from the exact type to the dialect's real type, so that the
                       // result mixes with other real numbers in the rest of the formula.
                       return shaped(d.cast(Slot, sql::SqlType::Real), {call("round", exact)});
                   }}},
        {"MIN", {2, -1, [](const Args &a, const D &d) { return extreme("min", "LEAST", a, d); }}},
        {"MAX", {2, -1, [](const Args &a, const D &d) { return extreme("max", "GREATEST", a, d); }}},
        {"DIVIDE", {2, 2, [](const Args &a, const D &d) { return divided(a[0], a[1], d); }}},
        {"UPPER", {1, 1, [](const Args &a, const D &) { return call("upper", a); }}},
        {"LOWER", {1, 1, [](const Args &a, const D &) { return call("lower", a); }}},
        {"TRIM", {1, 1, [](const Args &a, const D &) { return call("trim", a); }}},
        {"LEN", {1, 1, [](const Args &a, const D &d) {
                     // CHAR_LENGTH counts characters, whereas MySQL's LENGTH counts bytes and
                     // would give 2 for a single "é" in UTF-8.
                     return onSqlite(d) ? call("length", a) : call("CHAR_LENGTH", {asText(a[0], d)});
                 }}},
        {"LENGTH", {1, 1, [](const Args &a, const D &d) {
                        return onSqlite(d) ? call("length", a) : call("CHAR_LENGTH", {asText(a[0], d)});
                    }}},
        {"SUBSTR", {2, 3, [](const Args &a, const D &d) {
                        // SQLite converts the arguments itself. Elsewhere the text is cast to
                        // text, and the start and the optional length to integers.
                        if (onSqlite(d))
                            return call("substr", a);
                        Args text{asText(a[0], d)};
                        for (std::size_t i = 1; i < a.size(); ++i)
                            text.push_back(position(a[i], d));
                        return call("substr", text);
                    }}},
        {"LEFT", {2, 2, [](const Args &a, const D &d) {
                      SqlFragment out;
                      // A count of zero or less gives an empty text. Without the guard PostgreSQL
                      // would stop the query with an error for a negative length.
                      if (!onSqlite(d))
                          return out.text("CASE WHEN ").append(a[1]).text(" > 0 THEN substr(").append(asText(a[0], d))
                              .text(", 1, ").append(position(a[1], d))
                              .text(") ELSE '' END");
                      return out.text("substr(").append(a[0]).text(", 1, ").append(a[1]).text(")");
                  }}},
        {"RIGHT", {2, 2, [](const Args &a, const D &d) {
                       SqlFragment out;
                       if (!onSqlite(d))
                           return out.text("CASE WHEN ").append(a[1]).text(" > 0 THEN RIGHT(").append(asText(a[0], d))
                               .text(", ").append(position(a[1], d))
                               .text(") ELSE '' END");
                       // A negative start counts from the end in SQLite: substr('abcd', -(2))
                       // gives 'cd'. The guard is needed because a start of 0 would return the
                       // whole text instead of none of it.
                       return out.text("CASE WHEN ").append(a[1]).text(" > 0 THEN substr(").append(a[0]).text(", -(")
                           .append(a[1]).text(")) ELSE '' END");
                   }}},
        {"REPLACE", {3, 3, [](const Args &a, const D &d) {
                         return onSqlite(d) ? call("replace", a)
                                            : call("replace", {asText(a[0], d), asText(a[1], d), asText(a[2], d)});
                     }}},
        {"CONCAT", {1, -1, [](const Args &a, const D &d) {
                        if (!onSqlite(d)) {
                            // One slot per argument, in the same order as parts, so that each
                            // value lands in its own place in the dialect's join.
                            std::vector<std::string> slots;
                            Args parts;
                            for (const SqlFragment &argument : a) {
                                slots.push_back(Slot);
                                // COALESCE makes a NULL count as empty. This is where CONCAT
                                // differs from the & operator: CONCAT('a', NULL) gives 'a', while
                                // 'a' & NULL gives NULL.
                                parts.push_back(call("COALESCE", {asText(argument, d), SqlFragment().text("''")}));
                            }
                            // A single argument has nothing to be joined to, so its text is
                            // returned without asking the dialect for a join.
                            return a.size() == 1 ? parts.front() : shaped(d.concat(slots), parts);
                        }
                        SqlFragment out;
                        out.text("(");
                        for (std::size_t i = 0; i < a.size(); ++i) {
                            if (i)
                                out.text(" || ");
                            out.text("coalesce(").append(asText(a[i], d)).text(", '')");
                        }
                        return out.text(")");
                    }}},
        {"YEAR", {1, 1, [](const Args &a, const D &d) { return datePart(sql::DatePart::Year, a[0], d); }}},
        {"MONTH", {1, 1, [](const Args &a, const D &d) { return datePart(sql::DatePart::Month, a[0], d); }}},
        {"DAY", {1, 1, [](const Args &a, const D &d) { return datePart(sql::DatePart::Day, a[0], d); }}},
        {"HOUR", {1, 1, [](const Args &a, const D &d) { return datePart(sql::DatePart::Hour, a[0], d); }}},
        {"DATE", {1, 1, [](const Args &a, const D &d) {
                      return onSqlite(d) ? call("date", a) : shaped(d.dateBucket(sql::DatePeriod::Day, Slot), {a[0]});
                  }}},
        {"DATEADD", {3, 3, [](const Args &a, const D &d) { return dateAdded(a, d); }}},
        {"TODAY", {0, 0, [](const Args &, const D &d) { return nowText(true, d); }}},
        {"NOW", {0, 0, [](const Args &, const D &d) { return nowText(false, d); }}},
        {"TEXT", {1, 1, [](const Args &a, const D &d) { return asText(a[0], d); }}},
        {"NUMBER", {1, 1, [](const Args &a, const D &d) { return shaped(d.cast(Slot, sql::SqlType::Real), {a[0]}); }}},
        {"INTEGER", {1, 1, [](const Args &a, const D &d) {
                         return shaped(d.cast(Slot, sql::SqlType::Integer), {a[0]});
                     }}},
    };
    return rules;
}

// Parser for a single formula. The grammar runs from loosest to tightest: OR, AND, NOT,
// comparison, &, + and -, then *, / and %, then the sign, then single values. On entry to each
// level m_current is the first lexeme not yet used, and on success it is the one after the
// expression. The arguments are held by reference, so they must outlive the object, and position
// and error are not reset for a second run.
class Compiler {
public:
    Compiler(std::string_view text, const FieldResolver &resolve, const sql::SqlDialect &dialect,
             const ParameterResolver &parameters)
        : m_text(text), m_resolve(resolve), m_parameters(parameters), m_dialect(dialect)
    {
    }

    // The first advance loads the lexeme that all the levels expect to find in m_current.
    std::optional<SqlFragment> run(std::string &error)
    {
        advance();
        std::optional<SqlFragment> result = orExpression();
        // A complete expression may still leave text behind: in 1 2 the parser stops after 1, and
        // the 2 is reported here.
        if (result && m_current.token != Token::End)
            fail("Unexpected \"" + m_current.text + "\" in the formula.");
        // The message decides, not the result. In 1 'abc the number compiles, but reading the next
        // lexeme fails and ends the text early, so a result exists although the formula is broken.
        if (!m_error.empty()) {
            error = m_error;
            return std::nullopt;
        }
        return result;
    }

private:
    // How deep brackets, function calls, NOT and signs may nest: past it the
    // formula is refused, so that the stack stays bounded whatever the text.
    static constexpr int MaximumNesting = 256;
    // Measured on the SQL text alone, without the bound values; exactly 1048576 bytes still pass.
    static constexpr std::size_t MaximumSqlBytes = 1024 * 1024;

    // One level of nesting while it lives; false (with the message) past the
    // limit.
    class Nesting {
    public:
        // The level is counted even when it is refused, because the destructor takes it back in
        // either case. The outermost expression uses one level itself, so 255 brackets inside each
        // other pass and 256 do not.
        explicit Nesting(Compiler &compiler) : m_compiler(compiler)
        {
            if (++m_compiler.m_nesting > MaximumNesting)
                m_compiler.fail("The formula nests deeper than " + std::to_string(MaximumNesting) + " levels.");
        }
        ~Nesting() { --m_compiler.m_nesting; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;
        // Must be asked right after construction. The constructor only records the message, and it
        // is the caller that has to stop descending.
        bool deeperThanAllowed() const { return m_compiler.m_nesting > MaximumNesting; }

    private:
        Compiler &m_compiler;
    };

    // Only the first message is kept. After an unclosed text the parser also meets an early end,
    // and that later message would hide the real cause.
    void fail(const std::string &message)
    {
        if (m_error.empty())
            m_error = message;
    }

    // Reads the next lexeme into m_current and leaves m_at just behind it. On a failure it records
    // the message and sets End, so the levels above stop by themselves.
    void advance()
    {
        // The casts to unsigned char here and below matter: the character tests are undefined for
        // the negative values that bytes beyond ASCII can have.
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        m_current = Lexeme{};
        if (m_at >= m_text.size()) {
            m_current.token = Token::End;
            return;
        }
        const char c = m_text[m_at];
        // A point starts a number only when a digit follows, as in .5; a point alone falls through
        // to the refusal at the end.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && m_at + 1 < m_text.size() && std::isdigit(static_cast<unsigned char>(m_text[m_at + 1])))) {
            const std::size_t start = m_at;
            // Takes digits and points greedily without checking their form. 1.2.3 becomes one
            // lexeme here and is refused later, when primary converts it.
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
        // Both quote marks make a text, so "abc" is a value and not a name. Only the mark that
        // opened the text closes it.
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
                    // A doubled mark stands for one: 'it''s' gives it's.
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
                    // Likewise ]] stands for one ] inside a name, so [a]]b] names the field a]b.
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
        if (m_text.substr(m_at, 2) == "{{") {
            // The first }} closes the placeholder, so a name cannot contain it. The search starts
            // behind the opening braces.
            const std::size_t close = m_text.find("}}", m_at + 2);
            if (close == std::string_view::npos) {
                fail("A parameter in the formula is not closed with \"}}\".");
                m_current.token = Token::End;
                return;
            }
            // The braces stay in the text, because the parameter resolver is given the placeholder
            // as written.
            m_current = {Token::Parameter, std::string(m_text.substr(m_at, close + 2 - m_at))};
            m_at = close + 2;
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            const std::size_t start = m_at;
            while (m_at < m_text.size() &&
                   (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_'))
                ++m_at;
            std::string word(m_text.substr(start, m_at - start));
            // Makes functions and keywords independent of case: if, If and IF are the same word.
            // Field names are not affected, since they are read from brackets.
            std::transform(word.begin(), word.end(), word.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
            m_current = {Token::Word, word};
            return;
        }
        if (c == '(' || c == ')' || c == ',') {
            ++m_at;
            m_current = {c == '(' ? Token::Open : c == ')' ? Token::Close : Token::Comma, std::string(1, c)};
            return;
        }
        // Longer operators come before their own beginnings. With "<" ahead of "<=", the text a <=
        // b would be read as < followed by a stray =.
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

    // The left operand is taken over, not copied: a long chain of operators
    // would otherwise copy its growing left side, values and all, at every
    // step.
    std::optional<SqlFragment> binary(std::optional<SqlFragment> left, const char *sqlOperator,
                                      std::optional<SqlFragment> (Compiler::*next)())
    {
        // Steps over the operator, after which next reads the right operand at the level that
        // binds more tightly.
        advance();
        std::optional<SqlFragment> right = (this->*next)();
        if (!left || !right)
            return std::nullopt;
        // The brackets fix the grouping in the SQL itself, so it does not depend on how the server
        // ranks its operators.
        left->sql.insert(0, 1, '(');
        left->text(" ").text(sqlOperator).text(" ").append(std::move(*right)).text(")");
        return bounded(std::move(left));
    }

    // A compiled expression past MaximumSqlBytes is refused: functions that
    // use an argument more than once would otherwise double the SQL with
    // every level of nesting.
    std::optional<SqlFragment> bounded(std::optional<SqlFragment> sql)
    {
        if (sql && sql->sql.size() > MaximumSqlBytes) {
            fail("The formula makes an expression too large to run.");
            return std::nullopt;
        }
        return sql;
    }

    // Entered for the whole formula, for each bracket and for each function argument, which is why
    // those nestings are counted here. a OR b OR c groups from the left as ((a OR b) OR c).
    std::optional<SqlFragment> orExpression()
    {
        const Nesting level(*this);
        if (level.deeperThanAllowed())
            return std::nullopt;
        std::optional<SqlFragment> left = andExpression();
        while (left && isWord("OR"))
            left = binary(std::move(left), "OR", &Compiler::andExpression);
        return left;
    }
    // Takes its operands from notExpression, so AND binds more tightly than OR: a OR b AND c
    // becomes (a OR (b AND c)).
    std::optional<SqlFragment> andExpression()
    {
        std::optional<SqlFragment> left = notExpression();
        while (left && isWord("AND"))
            left = binary(std::move(left), "AND", &Compiler::notExpression);
        return left;
    }
    std::optional<SqlFragment> notExpression()
    {
        // NOT lies above comparison, so NOT a = b negates the whole comparison. It calls itself
        // for NOT NOT a, and each NOT takes up a level of nesting.
        if (isWord("NOT")) {
            const Nesting level(*this);
            if (level.deeperThanAllowed())
                return std::nullopt;
            advance();
            std::optional<SqlFragment> inner = notExpression();
            if (!inner)
                return std::nullopt;
            return wrap("(NOT ", *inner, ")");
        }
        return compare();
    }
    // Takes at most one comparison. In a = b = c the second = is left in m_current and ends up
    // reported as unexpected.
    std::optional<SqlFragment> compare()
    {
        std::optional<SqlFragment> left = concat();
        if (!left || m_current.token != Token::Operator)
            return left;
        // Two spellings are accepted for equal and for not equal; the SQL gets the standard one, =
        // or <>.
        static const std::map<std::string, const char *> operators = {
            {"=", "="}, {"==", "="}, {"<>", "<>"}, {"!=", "<>"}, {"<", "<"}, {"<=", "<="}, {">", ">"}, {">=", ">="}};
        const auto found = operators.find(m_current.text);
        if (found == operators.end())
            return left;
        return binary(std::move(left), found->second, &Compiler::concat);
    }
    // One operand after an operator of a chain, and the step it makes, as
    // a prefix and a suffix around the chain so far; nullopt on a refusal.
    // A step moves the operand into its suffix only when it answers true.
    using Step = std::function<bool(SqlFragment &right, std::string &prefix, SqlFragment &suffix)>;
    // The shared loop of the three left-associative levels. operand reads the tighter level,
    // nextOperator answers an empty Step when m_current is no operator of this level, and
    // stepByStep is called only when a step answers false.
    std::optional<SqlFragment> chained(std::optional<SqlFragment> (Compiler::*operand)(),
                                       const std::function<Step()> &nextOperator,
                                       const std::function<SqlFragment(SqlFragment, SqlFragment)> &stepByStep)
    {
        std::optional<SqlFragment> first = (this->*operand)();
        if (!first)
            return first;
        OperatorChain chain(std::move(*first));
        // The step is made before advance, because nextOperator looks at the operator in m_current
        // that advance then replaces.
        for (Step step = nextOperator(); step; step = nextOperator()) {
            advance();
            std::optional<SqlFragment> right = (this->*operand)();
            if (!right)
                return std::nullopt;
            std::string prefix;
            SqlFragment suffix;
            if (step(*right, prefix, suffix)) {
                chain.wrap(std::move(prefix), std::move(suffix));
            } else {
                // The chain so far is closed into one fragment, joined with the operand as a
                // whole, and becomes the first operand of a new chain, so later steps can still be
                // wrapped cheaply.
                SqlFragment whole = stepByStep(chain.done(), std::move(*right));
                chain = OperatorChain(std::move(whole));
            }
            // Checked after every operator, so a long chain is refused as soon as it passes the
            // limit and not only once it is complete.
            if (chain.bytes() > MaximumSqlBytes) {
                fail("The formula makes an expression too large to run.");
                return std::nullopt;
            }
        }
        return chain.done();
    }
    // The operator is captured by pointer and used later, so it must be a string literal. The step
    // answers true in every case.
    static Step plainStep(const char *sqlOperator)
    {
        return [sqlOperator](SqlFragment &right, std::string &prefix, SqlFragment &suffix) {
            prefix = "(";
            suffix.text(" ").text(sqlOperator).text(" ").append(std::move(right)).text(")");
            return true;
        };
    }
    // Binds more loosely than + and -, so 'a' & 1 + 2 adds first and gives 'a3'.
    std::optional<SqlFragment> concat()
    {
        const sql::SqlDialect &d = m_dialect;
        return chained(
            &Compiler::sum,
            [this, &d]() -> Step {
                if (!isOperator("&"))
                    return {};
                return [&d](SqlFragment &right, std::string &prefix, SqlFragment &suffix) {
                    return textJoinStep(right, d, prefix, suffix);
                };
            },
            [&d](SqlFragment left, SqlFragment right) { return joinedTexts(std::move(left), std::move(right), d); });
    }
    // The fallback at the end is left empty because plainStep never answers false; calling an
    // empty std::function would throw. A new operator here whose step can fail would need a real
    // one.
    std::optional<SqlFragment> sum()
    {
        return chained(
            &Compiler::product,
            [this]() -> Step {
                if (isOperator("+"))
                    return plainStep("+");
                if (isOperator("-"))
                    return plainStep("-");
                return {};
            },
            {});
    }
    // The three operators share one level and group from the left, so 12 / 3 * 2 is 8. Only the
    // division can need the step-by-step form.
    std::optional<SqlFragment> product()
    {
        const sql::SqlDialect &d = m_dialect;
        return chained(
            &Compiler::unary,
            [this, &d]() -> Step {
                if (isOperator("*"))
                    return plainStep("*");
                if (isOperator("%"))
                    return plainStep("%");
                if (!isOperator("/"))
                    return {};
                return [&d](SqlFragment &right, std::string &prefix, SqlFragment &suffix) {
                    return divisionStep(right, d, prefix, suffix);
                };
            },
            [&d](SqlFragment left, SqlFragment right) { return divided(std::move(left), std::move(right), d); });
    }
    // There is a minus sign but no plus: +5 reaches primary and is refused as unexpected.
    std::optional<SqlFragment> unary()
    {
        if (isOperator("-")) {
            const Nesting level(*this);
            if (level.deeperThanAllowed())
                return std::nullopt;
            advance();
            std::optional<SqlFragment> inner = unary();
            if (!inner)
                return std::nullopt;
            // The brackets also keep two signs apart. --5 becomes (-(-5)), whereas -- written
            // together would start a comment in SQL.
            return wrap("(-", *inner, ")");
        }
        return primary();
    }
    // A bound value with its type said, where the server would otherwise
    // have to guess it from the marks around it.
    SqlFragment typed(SqlFragment value, sql::SqlType type) const
    {
        // SQLite gives each bound value its own type, so no cast is needed there.
        if (onSqlite(m_dialect))
            return value;
        return shaped(m_dialect.cast(Slot, type), partsOf(std::move(value)));
    }

    std::optional<SqlFragment> primary()
    {
        SqlFragment out;
        switch (m_current.token) {
        case Token::Number: {
            // Copied before advance, which overwrites m_current; the cases below do the same.
            const std::string literal = m_current.text;
            advance();
            std::int64_t integer = 0;
            const auto [end, error] = std::from_chars(literal.data(), literal.data() + literal.size(), integer);
            // The whole lexeme must be used up. 10 becomes an integer, while in 1.5 the conversion
            // stops at the point, and a number too large for 64 bits reports an error; both are
            // then read as real numbers.
            if (error == std::errc() && end == literal.data() + literal.size())
                return typed(out.value(integer), sql::SqlType::Integer);
            char *stop = nullptr;
            const double real = std::strtod(literal.c_str(), &stop);
            // Anything left over means the lexeme was no number: in 1.2.3 the conversion stops at
            // the second point, and in 1e at the letter.
            if (!stop || *stop) {
                fail("\"" + literal + "\" is not a number.");
                return std::nullopt;
            }
            return typed(out.value(real), sql::SqlType::Real);
        }
        case Token::Text: {
            std::string text = m_current.text;
            advance();
            return typed(out.value(std::move(text)), sql::SqlType::Text);
        }
        case Token::Field: {
            const std::string name = m_current.text;
            advance();
            std::string error;
            std::optional<SqlFragment> field = m_resolve(name, error);
            if (!field) {
                // A message from the resolver takes precedence, since it can tell more than that
                // the name is missing.
                fail(error.empty() ? "The formula names the field \"" + name + "\", which does not exist." : error);
                return std::nullopt;
            }
            // The resolver may answer with an expression. The brackets keep it together, so a
            // field standing for a + b gives ((a + b) * 2) in [F] * 2.
            return wrap("(", *field, ")");
        }
        case Token::Parameter: {
            const std::string placeholder = m_current.text;
            advance();
            // Without a parameter resolver, every placeholder is refused as unknown instead of
            // calling an empty function.
            const std::optional<SqlParameter> value =
                m_parameters ? m_parameters(placeholder) : std::optional<SqlParameter>();
            if (!value) {
                fail("The formula names the parameter \"" + placeholder + "\", which does not exist.");
                return std::nullopt;
            }
            // A parameter that exists but has no value is written as NULL, which needs neither a
            // bound value nor a cast.
            if (std::holds_alternative<std::monostate>(*value))
                return out.text("NULL");
            const sql::SqlType type = std::holds_alternative<std::int64_t>(*value) ? sql::SqlType::Integer
                                      : std::holds_alternative<double>(*value)     ? sql::SqlType::Real
                                                                                   : sql::SqlType::Text;
            return typed(out.value(*value), type);
        }
        case Token::Open: {
            advance();
            std::optional<SqlFragment> inner = orExpression();
            if (!inner)
                return std::nullopt;
            // orExpression stops at the first lexeme it cannot use, which must be the closing
            // bracket. In (1 2) it is the 2, and the formula is refused.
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
            // The constants are tested before the function table and take no brackets. AND, OR and
            // NOT only arrive here when they stand where a value belongs, and are then refused as
            // no function.
            if (word == "NULL")
                return out.text("NULL");
            if (word == "TRUE")
                return out.text(onSqlite(m_dialect) ? "1" : m_dialect.booleanLiteral(true));
            if (word == "FALSE")
                return out.text(onSqlite(m_dialect) ? "0" : m_dialect.booleanLiteral(false));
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
            // An immediate closing bracket means no arguments, as in TODAY().
            if (m_current.token != Token::Close) {
                for (;;) {
                    std::optional<SqlFragment> argument = orExpression();
                    if (!argument)
                        return std::nullopt;
                    arguments.push_back(std::move(*argument));
                    // A comma demands another argument, so IF(a, b,) is refused at the closing
                    // bracket and not read as a shorter call.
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
            // The count is checked before build runs, because the builders index their arguments
            // directly. A maximum of -1 sets no upper limit.
            if (count < rule->second.minimum || (rule->second.maximum >= 0 && count > rule->second.maximum)) {
                fail("The function " + word + " does not take " + std::to_string(count) + " argument" +
                     (count == 1 ? "" : "s") + ".");
                return std::nullopt;
            }
            // Some builders write an argument more than once, so the size is checked after each
            // call, before the result can be used inside another one.
            return bounded(rule->second.build(arguments, m_dialect));
        }
        // Also reached for an empty formula and after a lexing failure; in the latter case fail
        // keeps the earlier, more precise message.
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
    const ParameterResolver &m_parameters;
    const sql::SqlDialect &m_dialect;
    std::size_t m_at = 0;
    Lexeme m_current;
    std::string m_error;
    // Raised and lowered by Nesting alone, so it returns to its former value on each early return.
    int m_nesting = 0;
};

} // namespace

// error is written only when the result is nullopt; on success it keeps what it held before. Each
// call uses a fresh Compiler, so nothing carries over between formulas.
std::optional<SqlFragment> compileFormula(std::string_view formula, const FieldResolver &resolve, std::string &error,
                                          const sql::SqlDialect &dialect, const ParameterResolver &parameters)
{
    Compiler compiler(formula, resolve, dialect, parameters);
    return compiler.run(error);
}

// Built once, on the first call, and handed out by reference, so callers may keep pointers into
// the list.
const std::vector<FormulaFunction> &formulaFunctions()
{
    // Nothing ties this list to functionRules: a new function needs an entry there to compile and
    // one here to be shown. LENGTH compiles like LEN but is not listed. The signatures show the
    // longest form, although ROUND also takes one argument and SUBSTR two.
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
