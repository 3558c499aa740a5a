/*
 * Answers T-SQL queries by running them in SQLite over tables held as TdsResult.
 * TdsTables::evaluate has the text cut into tokens and rewritten in SQLite's dialect, builds an
 * in-memory database for the one call, fills it, binds the parameters and steps the statement. The
 * index of a source column travels inside its declared SQLite type, which leads from a column of
 * the answer back to its TDS type. A refusal is an answer with an error number, while nullopt
 * means the text is not a query for these tables. tdsResultFromJson stands apart and reads a
 * result set from JSON.
 */
#include "TdsQueryEvaluator.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zelmora_test {

namespace {

// The outermost level counts too, so 99 parentheses may be open at once.
constexpr std::size_t MaxDepth = 100;     // parentheses within one statement
// One row more refuses the whole answer; it is not cut short.
constexpr std::size_t MaxRows = 100000;   // rows of one answer
constexpr int SecondsPerStatement = 5;

std::string upper(std::string text)
{
    for (char &c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One piece of a statement's text.
struct Token {
    // Word is a bare word and may be a keyword; Name was quoted or bracketed and has no
    // upper-cased form, so a column called [order] is not taken for ORDER.
    enum Kind { Word, Number, Text, Name, Symbol };
    Kind kind;
    std::string text; // as SQLite is to read it
    std::string word; // a word upper-cased, for the keywords
    bool spaced = false; // whitespace or a comment before it
};

// The @ and # let variables and temporary tables come through as one word; a $ may only follow.
bool isWordStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#'; }
bool isWordPart(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '#' || c == '$'; }

// The statement in tokens, comments and whitespace left out; false with the
// reason for an unclosed literal, name or comment, or a character T-SQL
// does not know.
bool tokenize(const std::string &text, std::vector<Token> &tokens, std::string &error)
{
    // The position is shared: closed() moves it past the closing quote when it finds one and
    // leaves it alone otherwise.
    std::size_t i = 0;
    const std::size_t n = text.size();
    const auto closed = [&](char quote, std::size_t from, std::string &inside) {
        // from: just past the opening quote; a doubled closing one stands for itself.
        for (std::size_t j = from; j < n; ++j) {
            if (text[j] != quote) {
                inside += text[j];
                continue;
            }
            // Looked at before the quote is taken as the closing one, so 'it''s' yields it's and
            // does not end after it.
            if (j + 1 < n && text[j + 1] == quote) {
                inside += quote;
                ++j;
                continue;
            }
            i = j + 1;
            return true;
        }
        return false;
    };
    // Kept until the next token takes it. Comments set it as well, so the words on either side of
    // one do not run together in the output.
    bool spaced = false;
    const auto push = [&](Token::Kind kind, std::string out, std::string word) {
        tokens.push_back({kind, std::move(out), std::move(word), spaced});
        spaced = false;
    };
    while (i < n) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            spaced = true;
        } else if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            // The line break itself is left to the whitespace branch.
            while (i < n && text[i] != '\n')
                ++i;
            spaced = true;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            const std::size_t end = text.find("*/", i + 2);
            if (end == std::string::npos) {
                error = "Missing end comment mark '*/'.";
                return false;
            }
            i = end + 2;
            spaced = true;
        } else if (c == '\'' || ((c == 'N' || c == 'n') && i + 1 < n && text[i + 1] == '\'')) {
            // SQLite has no N'…' literals, so the N is dropped: N'it''s' becomes 'it''s'. This
            // branch has to stand before the one for words, which would take the N for a name.
            std::string inside;
            if (!closed('\'', i + (c == '\'' ? 1 : 2), inside)) {
                error = "Unclosed quotation mark after the character string.";
                return false;
            }
            std::string quoted = "'";
            for (const char k : inside)
                quoted += k == '\'' ? std::string("''") : std::string(1, k);
            push(Token::Text, quoted + "'", {});
        } else if (c == '[' || c == '"') {
            std::string inside;
            if (!closed(c == '[' ? ']' : '"', i + 1, inside)) {
                error = "Unclosed quotation mark before the identifier.";
                return false;
            }
            // Both kinds of quoted name become SQLite's double-quoted one, with a quote inside
            // doubled again: [a"b] turns into "a""b".
            std::string quoted = "\"";
            for (const char k : inside)
                quoted += k == '"' ? std::string("\"\"") : std::string(1, k);
            push(Token::Name, quoted + "\"", {});
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && i + 1 < n && std::isdigit(static_cast<unsigned char>(text[i + 1])))) {
            // A sign belongs to the number only straight after an e, so 1e-5 is one token and 1-5
            // is three. The first character is never a sign, so text[j - 1] stays within the
            // number.
            std::size_t j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(text[j])) || text[j] == '.' ||
                             ((text[j] == '+' || text[j] == '-') && (text[j - 1] == 'e' || text[j - 1] == 'E'))))
                ++j;
            push(Token::Number, text.substr(i, j - i), {});
            i = j;
        } else if (isWordStart(c)) {
            std::size_t j = i;
            while (j < n && isWordPart(text[j]))
                ++j;
            const std::string word = text.substr(i, j - i);
            push(Token::Word, word, upper(word));
            i = j;
        } else if (std::string_view("(),.;*+-/%=<>!&|^~").find(c) != std::string_view::npos) {
            // One character at a time: <= makes two tokens, which come out joined again because
            // the second has no space before it.
            push(Token::Symbol, std::string(1, c), {});
            ++i;
        } else {
            error = std::string("Incorrect syntax near '") + c + "'.";
            return false;
        }
    }
    return true;
}

// One SELECT's level of parentheses while the statement is rewritten.
struct Level {
    // A level is pushed for each opening parenthesis, so an ORDER BY within OVER (…) marks its own
    // level and not the query around it.
    bool query = false;   // a SELECT or WITH of its own, not a list or an OVER
    bool ordered = false; // it has an ORDER BY
    bool compound = false;
    // Text for close() to write; an empty one means the clause is absent. A bound value such as
    // @P1 stays as its name and is bound later.
    std::string limit, offset;
    bool top = false;
};

// Walks the tokens once, with m_at on the next one to handle, and copies them to m_out. Row caps
// cannot be written where T-SQL has them, so they wait in the level until it closes. The first
// error stops the walk, and an object serves for one run().
class Rewriter {
public:
    explicit Rewriter(std::vector<Token> tokens) : m_t(std::move(tokens)) {}

    TsqlRewrite run()
    {
        TsqlRewrite result;
        m_levels.push_back({});
        m_levels.back().query = isWord(0, "SELECT") || isWord(0, "WITH");
        // Each step() either moves m_at forward or sets the error, which is what ends this loop.
        while (m_at < m_t.size() && m_error.empty())
            step();
        if (m_error.empty() && m_levels.size() != 1)
            m_error = "Incorrect syntax: a parenthesis is not closed.";
        // No parenthesis closes the outermost level, so its LIMIT is written here.
        if (m_error.empty())
            close();
        if (!m_error.empty())
            result.error = m_error;
        else
            result.sql = m_out;
        // Only the outermost ORDER BY counts, as one in a subquery does not order the answer.
        result.ordered = m_levels.front().ordered;
        return result;
    }

private:
    bool isWord(std::size_t at, const char *word) const
    {
        // A position past the end is simply no match, so callers may look ahead freely. The
        // keyword has to be given in upper case.
        return at < m_t.size() && m_t[at].kind == Token::Word && m_t[at].word == word;
    }
    bool isSymbol(std::size_t at, char symbol) const
    {
        return at < m_t.size() && m_t[at].kind == Token::Symbol && m_t[at].text[0] == symbol;
    }
    // The token at m_at as it stood, spaced from the one before as it was.
    void put(const std::string &text)
    {
        // Reads the spacing of the token at m_at, so a caller writes a token before it moves on.
        if (!m_out.empty() && m_at < m_t.size() && m_t[m_at].spaced)
            m_out += ' ';
        m_out += text;
    }
    // A clause of the stand-in's own.
    void putClause(const std::string &text) { m_out += " " + text; }
    void fail(std::string message)
    {
        // The first message is kept, as later ones may only follow from it.
        if (m_error.empty())
            m_error = std::move(message);
    }

    // A row count: a whole number or a bound value, in parentheses or not.
    std::optional<std::string> count()
    {
        // m_at moves only when a count is found: past one token for 10, past three for (10).
        const bool parenthesized = isSymbol(m_at, '(');
        const std::size_t at = m_at + (parenthesized ? 1 : 0);
        if (at >= m_t.size())
            return std::nullopt;
        const Token &t = m_t[at];
        // Digits only, so 1.5 and 1e3 are refused.
        const bool number = t.kind == Token::Number &&
                            std::all_of(t.text.begin(), t.text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        // Two @ signs mark one of the server's own values, such as @@ROWCOUNT, which nobody binds.
        const bool bound = t.kind == Token::Word && t.text.size() > 1 && t.text[0] == '@' && t.text[1] != '@';
        if (!number && !bound)
            return std::nullopt;
        // Refuses an expression such as (5 + 1).
        if (parenthesized && !isSymbol(at + 1, ')'))
            return std::nullopt;
        m_at = at + (parenthesized ? 2 : 1);
        return t.text;
    }

    void top()
    {
        // SQLite has no TOP: SELECT TOP 5 a FROM t has to become SELECT a FROM t LIMIT 5, so the
        // count is only noted here and nothing is written.
        Level &level = m_levels.back();
        ++m_at; // TOP
        const std::optional<std::string> n = count();
        if (!n)
            return fail("Incorrect syntax near 'TOP': the stand-in takes a number or a bound value.");
        if (isWord(m_at, "PERCENT") || (isWord(m_at, "WITH") && isWord(m_at + 1, "TIES")))
            return fail("The stand-in does not run TOP … PERCENT or WITH TIES.");
        // A LIMIT at the end would cap the whole union and not the one SELECT. This catches a TOP
        // after the UNION; close() catches one before it.
        if (level.compound)
            return fail("The stand-in does not run TOP within a UNION, EXCEPT or INTERSECT.");
        level.top = true;
        level.limit = *n;
    }

    void offset()
    {
        Level &level = m_levels.back();
        // Relies on step() having passed the ORDER BY of this level already.
        if (!level.ordered)
            return fail("Invalid usage of the option OFFSET: it needs an ORDER BY.");
        if (level.top)
            return fail("A TOP can not be used in the same query or sub-query as a OFFSET.");
        ++m_at; // OFFSET
        const std::optional<std::string> skip = count();
        if (!skip || !(isWord(m_at, "ROW") || isWord(m_at, "ROWS")))
            return fail("Incorrect syntax near 'OFFSET'.");
        ++m_at;
        level.offset = *skip;
        // SQLite takes OFFSET only after a LIMIT, and a negative LIMIT means no cap. With a FETCH
        // the real count replaces it: OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY becomes LIMIT 10
        // OFFSET 20.
        level.limit = "-1";
        if (!isWord(m_at, "FETCH"))
            return;
        ++m_at;
        if (!isWord(m_at, "NEXT") && !isWord(m_at, "FIRST"))
            return fail("Incorrect syntax near 'FETCH'.");
        ++m_at;
        const std::optional<std::string> take = count();
        if (!take || !(isWord(m_at, "ROW") || isWord(m_at, "ROWS")) || !isWord(m_at + 1, "ONLY"))
            return fail("Incorrect syntax near 'FETCH'.");
        m_at += 2;
        level.limit = *take;
    }

    // SQL Server reads a number in GROUP BY as a constant and refuses it.
    void groupBy()
    {
        // Looks ahead over the terms without moving m_at. A term that is a single number fails, as
        // in GROUP BY a, 2, while a + 2 passes. SQLite would read the 2 as the second column of
        // the answer.
        std::size_t at = m_at + 2, termStart = at;
        int depth = 0;
        const auto checkTerm = [&](std::size_t end) {
            if (end == termStart + 1 && m_t[termStart].kind == Token::Number)
                fail("Each GROUP BY expression must contain at least one column that is not an outer reference.");
        };
        for (; at < m_t.size(); ++at) {
            const Token &t = m_t[at];
            // Commas inside a call do not part terms, hence the depth. It drops below zero at the
            // parenthesis that closes the subquery around this clause, where the scan ends.
            if (isSymbol(at, '('))
                ++depth;
            else if (isSymbol(at, ')') && --depth < 0)
                break;
            else if (depth == 0 && isSymbol(at, ',')) {
                checkTerm(at);
                termStart = at + 1;
            } else if (depth == 0 && (isSymbol(at, ';') ||
                                      (t.kind == Token::Word &&
                                       (t.word == "HAVING" || t.word == "ORDER" || t.word == "UNION" ||
                                        t.word == "EXCEPT" || t.word == "INTERSECT" || t.word == "OFFSET"))))
                break;
        }
        // The last term has no comma behind it, so it is checked here.
        checkTerm(at);
        // Only the two keywords are written; the terms then go through step() like other tokens,
        // so calls and subqueries in them are rewritten too.
        put("GROUP");
        ++m_at;
        put("BY");
        ++m_at;
    }

    // The level's row caps as SQLite writes them, and the checks SQL
    // Server makes of a subquery.
    void close()
    {
        // Runs before the closing parenthesis is written, so that the clause lands inside it.
        const Level &level = m_levels.back();
        // The outermost query may order without a cap, and so may a level that is no query, such
        // as OVER (ORDER BY …).
        if (level.query && m_levels.size() > 1 && level.ordered && level.limit.empty())
            return fail("The ORDER BY clause is invalid in views, inline functions, derived tables, subqueries, and "
                        "common table expressions, unless TOP, OFFSET or FOR XML is also specified.");
        // A TOP in the first SELECT is read before the UNION shows up, so it can be refused only
        // now.
        if (level.compound && level.top)
            return fail("The stand-in does not run TOP within a UNION, EXCEPT or INTERSECT.");
        if (!level.limit.empty())
            putClause("LIMIT " + level.limit + (level.offset.empty() ? "" : " OFFSET " + level.offset));
    }

    void step()
    {
        const Token &t = m_t[m_at];
        if (t.kind == Token::Symbol && t.text == "(") {
            if (m_levels.size() >= MaxDepth)
                return fail("The statement nests too deep for the stand-in.");
            put("(");
            ++m_at;
            m_levels.push_back({});
            // m_at already stands on the token after the parenthesis, which tells a subquery from
            // a list of values or arguments.
            m_levels.back().query = isWord(m_at, "SELECT") || isWord(m_at, "WITH");
            return;
        }
        if (t.kind == Token::Symbol && t.text == ")") {
            if (m_levels.size() == 1)
                return fail("Incorrect syntax near ')'.");
            // The order matters: close() reads the level that pop_back() removes, and its LIMIT
            // goes before the parenthesis.
            close();
            m_levels.pop_back();
            put(")");
            ++m_at;
            return;
        }
        if (t.kind == Token::Symbol && t.text == ";") {
            // A semicolon may only be the last token, and it is dropped.
            if (m_at + 1 != m_t.size())
                return fail("The stand-in runs one statement at a time.");
            ++m_at;
            return;
        }
        if (t.kind != Token::Word) {
            put(t.text);
            ++m_at;
            return;
        }
        Level &level = m_levels.back();
        // SQLite would accept LIMIT, but SQL Server does not know it; without this a client's
        // mistake would go unnoticed.
        if (t.word == "LIMIT")
            return fail("Incorrect syntax near 'LIMIT'.");
        // Where these words are allowed, offset() takes them or top() refuses them, so one that
        // arrives here is out of place.
        if (t.word == "FETCH" || t.word == "PERCENT" || t.word == "TIES")
            return fail("Incorrect syntax near '" + t.text + "'.");
        // A TOP in its proper place is taken right after its SELECT below.
        if (t.word == "TOP")
            return fail("Incorrect syntax near 'TOP'.");
        if (t.word == "GROUP" && isWord(m_at + 1, "BY"))
            return groupBy();
        if (t.word == "OFFSET")
            return offset();
        // Falls through, so ORDER BY itself is copied as it stands.
        if (t.word == "ORDER" && isWord(m_at + 1, "BY"))
            level.ordered = true;
        if (t.word == "AVG" && isSymbol(m_at + 1, '(')) {
            put("server_avg"); // the built-in one cannot be replaced
            ++m_at;
            return;
        }
        if (t.word == "UNION" || t.word == "EXCEPT" || t.word == "INTERSECT") {
            level.compound = true;
            // An ORDER BY before the UNION does not order the combined rows; only one after the
            // last SELECT does.
            level.ordered = false;
        }
        put(t.text);
        ++m_at;
        // T-SQL puts DISTINCT or ALL before TOP, so they are copied first.
        if (t.word == "SELECT") {
            if (isWord(m_at, "DISTINCT") || isWord(m_at, "ALL")) {
                put(m_t[m_at].text);
                ++m_at;
            }
            if (isWord(m_at, "TOP"))
                top();
        }
    }

    std::vector<Token> m_t;
    std::size_t m_at = 0;
    std::vector<Level> m_levels;
    std::string m_out, m_error;
};

// --- Running the rewritten statement ---------------------------------------------

// The SQLite affinity a column of the type is kept with: whole numbers as
// integers, the others numbers as reals (a decimal's 300.00 stays a real,
// for AVG), everything else as text as the fixture writes it.
const char *affinityOf(const std::string &type)
{
    // These names still work with the suffix that evaluate adds, since SQLite looks for INT, TEXT
    // or REAL within a declared type: INT_3 is an integer column.
    if (type == "bit" || type == "tinyint" || type == "smallint" || type == "int" || type == "bigint")
        return "INT";
    if (type == "decimal" || type == "money" || type == "float" || type == "real")
        return "REAL";
    return "TEXT";
}

// SQL Server's default collation: case and trailing spaces make no
// difference.
int compareAsServer(void *, int leftSize, const void *left, int rightSize, const void *right)
{
    // SQLite passes lengths and no closing zero, so the texts are read by size only. "ABC  "
    // equals "abc".
    const auto *l = static_cast<const unsigned char *>(left);
    const auto *r = static_cast<const unsigned char *>(right);
    while (leftSize > 0 && l[leftSize - 1] == ' ')
        --leftSize;
    while (rightSize > 0 && r[rightSize - 1] == ' ')
        --rightSize;
    for (int i = 0; i < leftSize && i < rightSize; ++i) {
        const int a = std::tolower(l[i]), b = std::tolower(r[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // With one text the start of the other, the shorter comes first.
    return leftSize == rightSize ? 0 : leftSize < rightSize ? -1 : 1;
}

// AVG as SQL Server's: over whole numbers a whole number, cut towards zero.
// SQLite hands the state over zeroed.
struct Average {
    // Both sums are kept because a fraction may turn up only after many whole numbers; whole stays
    // exact where the answer is an integer.
    long double sum;
    std::int64_t whole;
    std::int64_t count;
    bool fraction; // a value that is no whole number came
};

void averageStep(sqlite3_context *context, int, sqlite3_value **values)
{
    // The first call for a group allocates the state and later ones get the same; null means
    // memory ran out.
    auto *a = static_cast<Average *>(sqlite3_aggregate_context(context, sizeof(Average)));
    // NULLs count neither in the sum nor in the number of values.
    if (!a || sqlite3_value_type(values[0]) == SQLITE_NULL)
        return;
    // The storage type decides: 1 and 2 average to 1, but 1.0 and 2.0 from a decimal column, which
    // is kept as REAL, give 1.5.
    if (sqlite3_value_type(values[0]) == SQLITE_INTEGER)
        a->whole += sqlite3_value_int64(values[0]);
    else
        a->fraction = true;
    a->sum += sqlite3_value_double(values[0]);
    ++a->count;
}

void averageFinal(sqlite3_context *context)
{
    // Size 0 asks for the state without making one, so a group without rows gives null here and
    // AVG yields NULL, as it does when all values were NULL.
    auto *a = static_cast<Average *>(sqlite3_aggregate_context(context, 0));
    if (!a || a->count == 0)
        sqlite3_result_null(context);
    else if (!a->fraction)
        sqlite3_result_int64(context, a->whole / a->count);
    else
        sqlite3_result_double(context, double(a->sum / a->count));
}

std::string unbracketed(std::string part)
{
    // Takes off one pair of brackets: [Order] becomes Order, and a bare name stays as it is.
    if (part.size() >= 2 && part.front() == '[' && part.back() == ']')
        part = part.substr(1, part.size() - 2);
    return part;
}

std::string quoted(const std::string &name)
{
    // A quote in the name is doubled, so it cannot end the name early.
    std::string out = "\"";
    for (const char c : name)
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// In evaluate this is declared before the statements, so it is destroyed after them; sqlite3_close
// refuses to close while a statement is still open.
struct Database {
    sqlite3 *db = nullptr;
    ~Database() { sqlite3_close(db); }
};

// Finalizing a null statement does nothing, so a failed prepare needs no case of its own.
struct Statement {
    sqlite3_stmt *statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

bool exec(sqlite3 *db, const std::string &sql, std::string &error)
{
    char *message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    // SQLite allocated the message, so it is copied before being handed back to sqlite3_free.
    error = message ? message : "SQLite failed";
    sqlite3_free(message);
    return false;
}

// A value of the answer as the stand-in's encoder reads it for the column.
std::optional<std::string> valueText(sqlite3_stmt *statement, int i, const TdsColumn &column)
{
    switch (sqlite3_column_type(statement, i)) {
    case SQLITE_NULL: return std::nullopt;
    case SQLITE_INTEGER: return std::to_string(sqlite3_column_int64(statement, i));
    case SQLITE_FLOAT: {
        const double v = sqlite3_column_double(statement, i);
        char buffer[64];
        // Reals are printed to fit the column: 300 in a decimal of scale 2 becomes 300.00, and
        // money has four places. Seventeen digits bring a double back exactly. For other types,
        // such as an int column, the fraction is cut off.
        if (column.type == "decimal" || column.type == "money")
            std::snprintf(buffer, sizeof buffer, "%.*f", column.type == "money" ? 4 : column.scale, v);
        else if (column.type == "float" || column.type == "real")
            std::snprintf(buffer, sizeof buffer, "%.17g", v);
        else
            std::snprintf(buffer, sizeof buffer, "%.0f", std::trunc(v));
        return std::string(buffer);
    }
    default: {
        // The text has to be fetched before its size, as the first call may convert the value and
        // so change the number of bytes.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(statement, i));
        return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(statement, i)));
    }
    }
}

// The type of a column the statement works out (no table's column): by the
// values it holds.
TdsColumn typeByValues(const std::string &name, const std::vector<std::vector<int>> &kinds, std::size_t i,
                       std::size_t longest) // the longest of the column's texts
{
    // The widest kind found wins: text, then real, then bigint. A column without rows, or with
    // NULLs only, becomes an int.
    bool text = false, real = false, wide = false;
    for (const auto &row : kinds) {
        text |= row[i] == SQLITE_TEXT || row[i] == SQLITE_BLOB;
        real |= row[i] == SQLITE_FLOAT;
        wide |= row[i] == -SQLITE_INTEGER; // a whole number past int's range
    }
    // nvarchar ends at 4000 units and max, here -1, takes over. longest counts UTF-8 bytes, which
    // are never fewer than the UTF-16 units sent.
    if (text)
        return {name, "nvarchar", longest > 4000 ? -1 : 4000};
    if (real)
        return {name, "float"};
    return {name, wide ? "bigint" : "int"};
}

} // namespace

TsqlRewrite sqliteFromTsql(const std::string &text)
{
    std::vector<Token> tokens;
    TsqlRewrite result;
    if (!tokenize(text, tokens, result.error))
        return result;
    // Also the case of a text with nothing but comments.
    if (tokens.empty()) {
        result.error = "The statement is empty.";
        return result;
    }
    return Rewriter(std::move(tokens)).run();
}

// The name may be a bare table, which goes to dbo, or schema.table, with or without brackets;
// evaluate takes it apart.
void TdsTables::add(const std::string &name, TdsResult table) { m_tables.emplace_back(name, std::move(table)); }

std::optional<TdsAnswer> TdsTables::evaluate(const std::string &text,
                                             const std::vector<std::pair<std::string, std::string>> &parameters) const
{
    // Steps over blanks and opening parentheses to find the first keyword. A comment is not
    // stepped over, so a query that starts with one is left to the caller.
    std::size_t start = 0;
    while (start < text.size() && (std::isspace(static_cast<unsigned char>(text[start])) || text[start] == '('))
        ++start;
    // Six characters cover SELECT; for WITH only the first four are compared.
    const std::string first = upper(text.substr(start, 6));
    if (m_tables.empty() || (first != "SELECT" && first.rfind("WITH", 0) != 0))
        return std::nullopt;
    TdsAnswer answer;
    // Fills in the one answer and returns a copy, so that each failure below is a single return.
    const auto refuse = [&answer](int number, const std::string &message) {
        answer.errorNumber = number;
        answer.errorMessage = message;
        return answer;
    };
    const TsqlRewrite rewritten = sqliteFromTsql(text);
    if (!rewritten.error.empty())
        return refuse(102, rewritten.error);

    // A fresh database for each call, so nothing carries over from one statement to the next.
    Database base;
    if (sqlite3_open(":memory:", &base.db) != SQLITE_OK)
        return refuse(50000, "The stand-in's database does not open.");
    sqlite3 *db = base.db;
    // With this setting on, SQLite takes an unknown "name" for a string; off, a misspelt column is
    // an error, as on the server.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // The text columns below name this collation, and the rewriter writes server_avg for AVG, so
    // these names must match.
    sqlite3_create_collation(db, "server", SQLITE_UTF8, nullptr, compareAsServer);
    sqlite3_create_function(db, "server_avg", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, nullptr, averageStep,
                            averageFinal);

    // The tables, each column declared by the index of its type so that a
    // column of the answer that is a table's column gets the table's type.
    std::vector<TdsColumn> declared;
    // SQLite has these two from the start, so they are not attached.
    std::vector<std::string> schemas{"main", "temp"};
    std::string error;
    for (const auto &[name, table] : m_tables) {
        // Split at the last dot: sales.[Order] is table Order in schema sales, and a database
        // attached under that name plays the schema.
        const std::size_t dot = name.rfind('.');
        const std::string schema = dot == std::string::npos ? "dbo" : unbracketed(name.substr(0, dot));
        const std::string bare = unbracketed(dot == std::string::npos ? name : name.substr(dot + 1));
        if (std::find(schemas.begin(), schemas.end(), schema) == schemas.end()) {
            if (!exec(db, "ATTACH ':memory:' AS " + quoted(schema), error))
                return refuse(50000, "The stand-in's tables: " + error);
            schemas.push_back(schema);
        }
        std::string create = "CREATE TABLE " + quoted(schema) + "." + quoted(bare) + " (";
        std::string insert = "INSERT INTO " + quoted(schema) + "." + quoted(bare) + " VALUES (";
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            const char *affinity = affinityOf(table.columns[i].type);
            // The number is the column's place in declared, counted over the tables together: if
            // the first table has three columns, an int that opens the second is declared INT_3.
            create += (i ? ", " : "") + quoted(table.columns[i].name) + " " + affinity + "_" +
                      std::to_string(declared.size()) + (std::string(affinity) == "TEXT" ? " COLLATE server" : "");
            insert += i ? ", ?" : "?";
            declared.push_back(table.columns[i]);
        }
        if (!exec(db, create + ")", error))
            return refuse(50000, "The stand-in's tables: " + error);
        Statement add;
        if (sqlite3_prepare_v2(db, (insert + ")").c_str(), -1, &add.statement, nullptr) != SQLITE_OK)
            return refuse(50000, std::string("The stand-in's tables: ") + sqlite3_errmsg(db));
        for (const auto &row : table.rows) {
            // A statement has to be reset before it can be bound again. The old values would stay,
            // but each column is bound anew.
            sqlite3_reset(add.statement);
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                const int at = int(i + 1);
                // A row shorter than the columns is filled up with NULLs.
                const std::optional<std::string> &value = i < row.size() ? row[i] : std::nullopt;
                const std::string affinity = affinityOf(table.columns[i].type);
                if (!value)
                    sqlite3_bind_null(add.statement, at);
                else if (affinity == "INT")
                    sqlite3_bind_int64(add.statement, at, std::strtoll(value->c_str(), nullptr, 10));
                else if (affinity == "REAL")
                    sqlite3_bind_double(add.statement, at, std::strtod(value->c_str(), nullptr));
                else
                    sqlite3_bind_text(add.statement, at, value->c_str(), int(value->size()), SQLITE_TRANSIENT);
            }
            if (sqlite3_step(add.statement) != SQLITE_DONE)
                return refuse(50000, std::string("The stand-in's tables: ") + sqlite3_errmsg(db));
        }
    }

    // Set after the tables are filled, so the time goes to the query alone.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(SecondsPerStatement);
    // SQLite calls this every 1000 or so of its instructions; a result other than 0 interrupts the
    // statement, which then ends in the refusal after the row loop.
    sqlite3_progress_handler(
        db, 1000, [](void *until) {
            return int(std::chrono::steady_clock::now() > *static_cast<const std::chrono::steady_clock::time_point *>(until));
        },
        const_cast<std::chrono::steady_clock::time_point *>(&deadline));
    Statement query;
    if (sqlite3_prepare_v2(db, rewritten.sql.c_str(), -1, &query.statement, nullptr) != SQLITE_OK)
        return refuse(50000, std::string("The stand-in cannot run the statement: ") + sqlite3_errmsg(db) +
                                 "\nas SQLite reads it: " + rewritten.sql);
    // SQLite numbers parameters from 1 and gives a name used twice a single number, so each is
    // bound once.
    for (int i = 1; i <= sqlite3_bind_parameter_count(query.statement); ++i) {
        const char *name = sqlite3_bind_parameter_name(query.statement, i);
        auto bound = std::find_if(parameters.begin(), parameters.end(),
                                  [&](const auto &p) { return name && upper(p.first) == upper(name); });
        // A client that sends its values without their names sends them in
        // the order of @P1, @P2, ….
        const std::size_t position = name && upper(name).rfind("@P", 0) == 0 ? std::strtoul(name + 2, nullptr, 10) : 0;
        // @P2 gives position 2 and @Price gives 0, which matches nothing. The place counts only if
        // the value there has no name, so a value sent under another name is not taken by mistake.
        if (bound == parameters.end() && position >= 1 && position <= parameters.size() &&
            parameters[position - 1].first.empty())
            bound = parameters.begin() + std::ptrdiff_t(position - 1);
        if (!name || bound == parameters.end())
            return refuse(137, std::string("Must declare the scalar variable \"") + (name ? name : "?") + "\".");
        const std::string &value = bound->second;
        // The call's values come as texts: a number is bound as one.
        char *end = nullptr, *realEnd = nullptr;
        // The parse that reaches the end of the text wins, the integer first: 12 is bound as an
        // integer, 1.5 as a real, 12a and an empty text as text.
        const long long whole = std::strtoll(value.c_str(), &end, 10);
        const double real = std::strtod(value.c_str(), &realEnd);
        if (value == "NULL")
            sqlite3_bind_null(query.statement, i);
        else if (!value.empty() && end && *end == '\0')
            sqlite3_bind_int64(query.statement, i, whole);
        else if (!value.empty() && realEnd && *realEnd == '\0')
            sqlite3_bind_double(query.statement, i, real);
        else
            sqlite3_bind_text(query.statement, i, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
    }

    TdsResult result;
    const int columns = sqlite3_column_count(query.statement);
    // For each column of the answer its place in declared, or nothing for one the statement works
    // out.
    std::vector<std::optional<std::size_t>> tableColumn(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        // SQLite gives the declared type only for a plain column, also through a subquery, and
        // null for an expression. INT_3 leads back to declared[3].
        const char *type = sqlite3_column_decltype(query.statement, i);
        const char *under = type ? std::strchr(type, '_') : nullptr;
        if (under && std::size_t(std::atoi(under + 1)) < declared.size())
            tableColumn[std::size_t(i)] = std::size_t(std::atoi(under + 1));
    }
    // Runs parallel to result.rows, because the texts there no longer tell a number from a string.
    std::vector<std::vector<int>> kinds;
    std::vector<std::size_t> longest(static_cast<std::size_t>(columns), 0);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(query.statement)) == SQLITE_ROW) {
        if (result.rows.size() >= MaxRows)
            return refuse(50000, "The stand-in returns " + std::to_string(MaxRows) + " rows at the most.");
        std::vector<std::optional<std::string>> row;
        std::vector<int> kind;
        for (int i = 0; i < columns; ++i) {
            const std::size_t c = std::size_t(i);
            kind.push_back(sqlite3_column_type(query.statement, i));
            // The minus sign marks a number too large for int, for typeByValues to see.
            // -2147483648 is marked too, which costs nothing but a wider type.
            if (kind.back() == SQLITE_INTEGER &&
                std::llabs(sqlite3_column_int64(query.statement, i)) > 2147483647LL)
                kind.back() = -SQLITE_INTEGER;
            // For a worked-out column float stands in until its type is known, so reals keep their
            // 17 digits.
            row.push_back(valueText(query.statement, i, tableColumn[c] ? declared[*tableColumn[c]] : TdsColumn{"", "float"}));
            if (row.back())
                longest[c] = std::max(longest[c], row.back()->size());
        }
        result.rows.push_back(std::move(row));
        kinds.push_back(std::move(kind));
    }
    // Errors while running and the time limit both end here.
    if (step != SQLITE_DONE)
        return refuse(50000, std::string("The stand-in's statement failed: ") + sqlite3_errmsg(db));
    // No server promises an order without an ORDER BY; SQLite's groups
    // come sorted. Turned round, they catch a client that leans on it.
    if (!rewritten.ordered) {
        std::reverse(result.rows.begin(), result.rows.end());
        std::reverse(kinds.begin(), kinds.end());
    }
    for (int i = 0; i < columns; ++i) {
        const char *name = sqlite3_column_name(query.statement, i);
        const std::size_t c = std::size_t(i);
        // Types can be settled only now, since a worked-out column needs its values from the whole
        // answer.
        TdsColumn column = tableColumn[c] ? declared[*tableColumn[c]] : typeByValues({}, kinds, c, longest[c]);
        // Replaces the table's name for the column, so an alias in the SELECT reaches the client.
        column.name = name ? name : "";
        result.columns.push_back(std::move(column));
    }
    answer.results.push_back(std::move(result));
    return answer;
}

TdsResult tdsResultFromJson(const QJsonObject &set)
{
    TdsResult result;
    // A missing key reads as an empty array, and a column without length, precision or scale gets
    // 0, 18 and 0.
    for (const QJsonValue &column : set.value("columns").toArray()) {
        const QJsonObject c = column.toObject();
        result.columns.push_back({c.value("name").toString().toStdString(), c.value("type").toString().toStdString(),
                                  c.value("length").toInt(0), c.value("precision").toInt(18),
                                  c.value("scale").toInt(0)});
    }
    for (const QJsonValue &row : set.value("rows").toArray()) {
        std::vector<std::optional<std::string>> values;
        for (const QJsonValue &v : row.toArray()) {
            // Values are kept as the texts that value() in the encoder parses. A Boolean becomes 1
            // or 0, since std::stoll, which reads a bit there, throws on "true"; a number keeps 17
            // digits, enough to give the same double again.
            if (v.isNull())
                values.emplace_back(std::nullopt);
            else if (v.isDouble())
                values.emplace_back(QString::number(v.toDouble(), 'g', 17).toStdString());
            else if (v.isBool())
                values.emplace_back(v.toBool() ? "1" : "0");
            else
                values.emplace_back(v.toString().toStdString());
        }
        result.rows.push_back(std::move(values));
    }
    return result;
}

} // namespace zelmora_test
