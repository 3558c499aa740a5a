#include "QueryParser.h"

#include "QueryFormatter.h"

#include "SqlLexer.h"

#include "EngineGlobals.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <cstdlib>
#include <stdexcept>

namespace wyse {

namespace {

struct SyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nesting past the limit: not caught by the parser's attempts at another
// reading, so the whole text is refused at once.
struct DepthError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Words that end a select column, a source or a value at bracket depth 0.
bool isClauseWord(const Token &t)
{
    static const char *const words[] = {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "OFFSET", "FETCH",
                                        "UNION", "INTERSECT", "EXCEPT", "MINUS", "INTO", "WINDOW", "FOR"};
    if (t.type != TokenType::Word)
        return false;
    return std::any_of(std::begin(words), std::end(words), [&](const char *w) { return t.value == w; });
}

bool isJoinWord(const Token &t)
{
    static const char *const words[] = {"JOIN", "INNER", "LEFT", "RIGHT", "FULL", "CROSS", "NATURAL", "OUTER",
                                        "ON", "USING", "STRAIGHT_JOIN"};
    if (t.type != TokenType::Word)
        return false;
    return std::any_of(std::begin(words), std::end(words), [&](const char *w) { return t.value == w; });
}

// Words that continue an expression rather than give it an alias.
bool isOperatorWord(const Token &t)
{
    static const char *const words[] = {"AND", "OR", "NOT", "LIKE", "ILIKE", "IN", "IS", "NULL", "BETWEEN",
                                        "ESCAPE", "COLLATE", "DIV", "MOD", "REGEXP", "RLIKE", "SIMILAR",
                                        "ASC", "DESC", "OVER", "FILTER", "WITHIN", "NULLS"};
    if (t.type != TokenType::Word)
        return false;
    return std::any_of(std::begin(words), std::end(words), [&](const char *w) { return t.value == w; });
}

bool isCompareSymbol(const Token &t)
{
    static const char *const symbols[] = {"=", "<>", "!=", "<", "<=", ">", ">="};
    if (t.type != TokenType::Symbol)
        return false;
    return std::any_of(std::begin(symbols), std::end(symbols), [&](const char *s) { return t.text == s; });
}

std::int32_t compareOpOf(const std::string &symbol)
{
    if (symbol == "=")
        return CompareOpEqual;
    if (symbol == "<>" || symbol == "!=")
        return CompareOpNotEqual;
    if (symbol == "<")
        return CompareOpLess;
    if (symbol == "<=")
        return CompareOpLessOrEqual;
    if (symbol == ">")
        return CompareOpGreater;
    return CompareOpGreaterOrEqual;
}

// Follows the bracket and CASE nesting over one token.
void trackNesting(const Token &t, int &depth, int &caseDepth)
{
    if (t.isSymbol("("))
        ++depth;
    else if (t.isSymbol(")"))
        --depth;
    else if (t.isWord("CASE"))
        ++caseDepth;
    else if (t.isWord("END") && caseDepth > 0)
        --caseDepth;
}

// What a run of tokens does to the CASE depth: an END takes one off only
// while a CASE is open, so a run takes off at most `drop` and then adds
// `add`. Runs join into a run of the same shape.
struct CaseShift {
    int drop = 0;
    int add = 0;

    int apply(int caseDepth) const { return std::max(caseDepth - drop, 0) + add; }
    CaseShift then(const CaseShift &next) const
    {
        if (add >= next.drop)
            return {drop, add - next.drop + next.add};
        return {drop + next.drop - add, next.add};
    }
};

// Every bracket's close, found once: the readers that step over a bracket
// jump to its close instead of walking it again, and a bracket that never
// closes is known as such without reading to the end of the text. Without
// it, each of some hundreds of brackets left open had the rest of the text
// read again.
class BracketTable {
public:
    static constexpr std::size_t NoClose = static_cast<std::size_t>(-1);

    explicit BracketTable(const std::vector<Token> &tokens) : m_close(tokens.size(), NoClose), m_shift(tokens.size())
    {
        struct Open {
            std::size_t at;
            CaseShift shift;
        };
        std::vector<Open> open;
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            const Token &t = tokens[i];
            if (t.isSymbol("(")) {
                open.push_back({i, {}});
            } else if (t.isSymbol(")")) {
                if (open.empty())
                    continue;
                const Open inner = open.back();
                open.pop_back();
                m_close[inner.at] = i;
                m_shift[inner.at] = inner.shift;
                if (!open.empty())
                    open.back().shift = open.back().shift.then(inner.shift);
            } else if (!open.empty() && (t.isWord("CASE") || t.isWord("END"))) {
                const CaseShift step = t.isWord("CASE") ? CaseShift{0, 1} : CaseShift{1, 0};
                open.back().shift = open.back().shift.then(step);
            }
        }
    }

    // The close of the bracket opened at the token, or NoClose.
    std::size_t closeOf(std::size_t open) const { return m_close[open]; }
    // What the tokens between the bracket's open and close do to the CASE
    // depth.
    const CaseShift &shiftOf(std::size_t open) const { return m_shift[open]; }

private:
    std::vector<std::size_t> m_close;
    std::vector<CaseShift> m_shift;
};

class Parser {
public:
    Parser(const std::string &text, std::int32_t databaseType, std::vector<Token> tokens)
        : m_text(text), m_type(databaseType), m_tokens(std::move(tokens)), m_brackets(m_tokens)
    {
    }

    std::size_t position() const { return m_pos; }
    const Token &peek(std::size_t ahead = 0) const
    {
        return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)];
    }
    bool atEnd() const { return peek().type == TokenType::End; }
    // The token before the current one (the current one at the start).
    const Token &peekBack() const { return m_tokens[m_pos == 0 ? 0 : m_pos - 1]; }

    void parseStatement(Statement &statement)
    {
        const NestingGuard guard(*this);
        expectWord("SELECT");
        if (acceptWord("DISTINCT"))
            statement.selectList.option = "DISTINCT";
        else
            acceptWord("ALL");
        const bool top = acceptWord("TOP");
        if (top)
            parseTop(statement.limit);
        parseSelectList(statement);
        if (acceptWord("FROM"))
            parseFromList(*statement.from.items, false);
        if (acceptWord("WHERE"))
            statement.where.first = parseChain();
        if (acceptWord("GROUP")) {
            expectWord("BY");
            parseColumnList(*statement.groupBy, false);
        }
        if (acceptWord("HAVING"))
            statement.having.first = parseChain();
        if (acceptWord("ORDER")) {
            expectWord("BY");
            if (!acceptRowOrderStandIn())
                parseColumnList(*statement.orderBy, true);
        }
        if (top && (peek().isWord("OFFSET") || peek().isWord("FETCH") || peek().isWord("LIMIT")))
            fail("TOP cannot be used together with OFFSET or FETCH");
        parseLimit(statement.limit);
        resolveColumns(statement);
        linkSelectAliases(statement);
    }

    [[noreturn]] void fail(const std::string &what) const
    {
        throw SyntaxError(what + " near offset " + std::to_string(peek().start));
    }

private:
    // One level of subquery or bracket nesting; past MaximumNesting the text
    // is refused, so that the stack stays bounded whatever the text.
    class NestingGuard {
    public:
        explicit NestingGuard(Parser &parser) : m_parser(parser)
        {
            if (++m_parser.m_nesting > MaximumNesting)
                throw DepthError(NestingMessage());
        }
        ~NestingGuard() { --m_parser.m_nesting; }
        NestingGuard(const NestingGuard &) = delete;
        NestingGuard &operator=(const NestingGuard &) = delete;

    private:
        Parser &m_parser;
    };

    bool acceptWord(const char *word)
    {
        if (!peek().isWord(word))
            return false;
        ++m_pos;
        return true;
    }
    bool acceptSymbol(const char *symbol)
    {
        if (!peek().isSymbol(symbol))
            return false;
        ++m_pos;
        return true;
    }
    void expectWord(const char *word)
    {
        if (!acceptWord(word))
            fail(std::string("Expected ") + word);
    }
    void expectSymbol(const char *symbol)
    {
        if (!acceptSymbol(symbol))
            fail(std::string("Expected ") + symbol);
    }

    // Digits alone, few enough for a 32-bit count.
    static bool isWholeNumber(const Token &t)
    {
        return t.type == TokenType::Number && t.text.find_first_not_of("0123456789") == std::string::npos &&
               t.text.size() <= 9;
    }

    std::int32_t number()
    {
        const Token &t = peek();
        if (!isWholeNumber(t))
            fail("Expected a whole number");
        ++m_pos;
        return static_cast<std::int32_t>(std::strtol(t.text.c_str(), nullptr, 10));
    }

    bool isName(const Token &t) const
    {
        return t.type == TokenType::QuotedName || (t.type == TokenType::Word && !isClauseWord(t) &&
                                                    !isJoinWord(t) && !isOperatorWord(t));
    }
    std::string nameOf(const Token &t) const
    {
        return t.type == TokenType::QuotedName ? t.value : FoldName(t.text, m_type);
    }

    std::string slice(std::size_t from, std::size_t to) const
    {
        if (to <= from)
            return {};
        const std::int32_t start = m_tokens[from].start;
        const std::int32_t end = m_tokens[to - 1].end;
        return m_text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    }

    // Steps over the bracket opened at the current token when it closes, and
    // answers whether it did. Nothing inside a bracket ends an expression or
    // a condition, so all a reader needs from it is the CASE depth it leaves.
    bool stepOverBracket(int &caseDepth)
    {
        if (!peek().isSymbol("("))
            return false;
        const std::size_t close = m_brackets.closeOf(m_pos);
        if (close == BracketTable::NoClose)
            return false;
        caseDepth = m_brackets.shiftOf(m_pos).apply(caseDepth);
        m_pos = close + 1;
        return true;
    }

    // Consumes one expression and answers the token range it spans. It ends
    // at depth 0 before a comma, a closing bracket, a clause word, a join
    // word, AS, an alias, or any stop the caller names.
    std::pair<std::size_t, std::size_t> skipExpression(bool stopAtConditionWords, bool stopAtAnd)
    {
        const std::size_t from = m_pos;
        int depth = 0;
        int caseDepth = 0;
        bool afterOperand = false;
        while (!atEnd()) {
            const Token &t = peek();
            if (depth == 0 && caseDepth == 0) {
                if (t.isSymbol(",") || t.isSymbol(")") || t.isSymbol(";") || isClauseWord(t) ||
                    t.isWord("AS") || isJoinWord(t))
                    break;
                if (t.isWord("ASC") || t.isWord("DESC") || t.isWord("THEN"))
                    break;
                if (stopAtConditionWords &&
                    (isCompareSymbol(t) || t.isWord("AND") || t.isWord("OR") || t.isWord("NOT") ||
                     t.isWord("LIKE") || t.isWord("IN") || t.isWord("IS") || t.isWord("BETWEEN")))
                    break;
                if (stopAtAnd && t.isWord("AND"))
                    break;
                if (afterOperand && (t.type == TokenType::QuotedName ||
                                     (t.type == TokenType::Word && !isOperatorWord(t) && !t.isWord("CASE"))))
                    break; // an alias without AS
            }
            if (stepOverBracket(caseDepth)) {
                afterOperand = true; // what stands last is the bracket's close
                continue;
            }
            trackNesting(t, depth, caseDepth);
            // "*" names all columns only where no operand stands before it
            // ("*", "t.*", "count(*)"); anywhere else it multiplies, and a
            // name after it is the next operand, not an alias.
            const bool wildcard =
                t.isSymbol("*") && (m_pos == from || peekBack().isSymbol(".") || peekBack().isSymbol("("));
            afterOperand = t.type == TokenType::Word || t.type == TokenType::QuotedName ||
                           t.type == TokenType::Number || t.type == TokenType::String ||
                           t.type == TokenType::Parameter || t.isSymbol(")") || wildcard;
            if (t.type == TokenType::Word && (isOperatorWord(t) || t.isWord("CASE") || t.isWord("WHEN") ||
                                              t.isWord("ELSE") || t.isWord("THEN")))
                afterOperand = t.isWord("NULL");
            ++m_pos;
        }
        if (m_pos == from)
            fail("Expected an expression");
        return {from, m_pos};
    }

    // A column reference in the token range: up to three names, the last one
    // may be "*".
    FieldColumn *asFieldColumn(std::size_t from, std::size_t to) const
    {
        std::vector<std::string> parts;
        bool wildcard = false;
        for (std::size_t i = from; i < to; ++i) {
            const Token &t = m_tokens[i];
            const bool namePos = (i - from) % 2 == 0;
            if (namePos) {
                if (t.isSymbol("*") && i + 1 == to)
                    wildcard = true;
                else if (t.type == TokenType::QuotedName ||
                         (t.type == TokenType::Word && !isOperatorWord(t) && !t.isWord("CASE")))
                    parts.push_back(nameOf(t));
                else
                    return nullptr;
            } else if (!t.isSymbol(".")) {
                return nullptr;
            }
        }
        if ((to - from) % 2 == 0 || parts.size() + (wildcard ? 1 : 0) > 3)
            return nullptr;
        if (!wildcard && parts.size() == 1 && m_tokens[from].type == TokenType::Word) {
            // Bare words such as TRUE or CURRENT_DATE are values, not columns.
            static const char *const values[] = {"TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME",
                                                 "CURRENT_TIMESTAMP", "CURRENT_USER", "DEFAULT"};
            if (std::any_of(std::begin(values), std::end(values),
                            [&](const char *v) { return m_tokens[from].value == v; }))
                return nullptr;
        }
        auto *column = new FieldColumn;
        column->isWildcard = wildcard;
        if (!wildcard) {
            column->fieldName = parts.back();
            parts.pop_back();
        }
        *column->qualifiers = parts; // schema, object
        return column;
    }

    // A column of a SELECT, GROUP BY or ORDER BY list.
    ColumnBase *columnOf(std::size_t from, std::size_t to)
    {
        if (FieldColumn *column = asFieldColumn(from, to))
            return column;
        // An aggregate over one column or "*".
        static const char *const aggregates[] = {"COUNT", "SUM", "AVG", "MIN", "MAX"};
        const Token &first = m_tokens[from];
        if (to - from >= 4 && first.type == TokenType::Word && m_tokens[from + 1].isSymbol("(") &&
            m_tokens[to - 1].isSymbol(")") &&
            std::any_of(std::begin(aggregates), std::end(aggregates),
                        [&](const char *a) { return first.value == a; })) {
            if (FieldColumn *column = asFieldColumn(from + 2, to - 1)) {
                if (!column->isWildcard || first.value == "COUNT") {
                    column->aggregateFunc = first.value;
                    return column;
                }
                delete column;
            }
        }
        auto *column = new AnyExpressionColumn;
        column->expression = slice(from, to);
        return column;
    }

    std::string parseAlias()
    {
        if (acceptWord("AS")) {
            if (!isName(peek()) && peek().type != TokenType::String)
                fail("Expected an alias");
            const Token &t = peek();
            ++m_pos;
            return t.type == TokenType::String ? t.value : nameOf(t);
        }
        if (isName(peek())) {
            const Token &t = peek();
            ++m_pos;
            return nameOf(t);
        }
        return {};
    }

    void parseSelectList(Statement &statement)
    {
        do {
            const auto [from, to] = skipExpression(false, false);
            ColumnBase *column = columnOf(from, to);
            statement.selectList.columns->push_back(column);
            column->alias = parseAlias();
        } while (acceptSymbol(","));
    }

    void parseColumnList(ComponentVector &list, bool withOrder)
    {
        do {
            const auto [from, to] = skipExpression(false, false);
            ColumnBase *column = columnOf(from, to);
            list.push_back(column);
            if (withOrder) {
                column->extra = new ExtraData;
                if (acceptWord("ASC"))
                    column->extra->order = OrderDirectionASC;
                else if (acceptWord("DESC"))
                    column->extra->order = OrderDirectionDESC;
                if (peek().isWord("NULLS"))
                    fail("NULLS FIRST and NULLS LAST are not taken over");
            }
        } while (acceptSymbol(","));
    }

    // "ORDER BY (SELECT NULL)" right before OFFSET or FETCH orders nothing:
    // it is what a row limit is written with where OFFSET ... FETCH needs an
    // ORDER BY, and reads back as no order at all.
    bool acceptRowOrderStandIn()
    {
        if (!peek().isSymbol("(") || !peek(1).isWord("SELECT") || !peek(2).isWord("NULL") || !peek(3).isSymbol(")") ||
            !(peek(4).isWord("OFFSET") || peek(4).isWord("FETCH")))
            return false;
        m_pos += 4;
        return true;
    }

    // The counts that stand for "all rows" where LIMIT cannot be left out
    // before OFFSET: SQLite's -1 and MySQL's largest unsigned number.
    bool acceptAllRowsCount()
    {
        if (m_type == QBDatabaseSQLite && peek().isSymbol("-") &&
            peek(1).type == TokenType::Number && peek(1).text == "1") {
            m_pos += 2;
            return true;
        }
        if ((m_type == QBDatabaseMySQL || m_type == QBDatabaseMariaDB) && peek().type == TokenType::Number &&
            peek().text == "18446744073709551615") {
            ++m_pos;
            return true;
        }
        return false;
    }

    // TOP n, TOP (expression), each with PERCENT and WITH TIES. A bracket
    // that holds a whole number alone is that row count.
    void parseTop(Limit &limit)
    {
        if (peek().isSymbol("(")) {
            const std::size_t close = m_brackets.closeOf(m_pos);
            if (close == BracketTable::NoClose)
                fail("Expected )");
            if (close == m_pos + 2 && isWholeNumber(peek(1))) {
                ++m_pos;
                limit.count = number();
            } else if (close == m_pos + 1) {
                fail("Expected an expression");
            } else {
                limit.countExpression = slice(m_pos + 1, close);
                m_pos = close;
            }
            expectSymbol(")");
        } else if (peek().type == TokenType::Number && !isWholeNumber(peek()) && peek(1).isWord("PERCENT")) {
            // A share of the rows may have decimals: TOP 12.5 PERCENT.
            limit.countExpression = peek().text;
            ++m_pos;
        } else {
            limit.count = number();
        }
        limit.percent = acceptWord("PERCENT");
        if (peek().isWord("WITH") && peek(1).isWord("TIES")) {
            m_pos += 2;
            limit.withTies = true;
        }
    }

    void parseLimit(Limit &limit)
    {
        if (acceptWord("LIMIT")) {
            if (acceptWord("ALL") || acceptAllRowsCount()) {
            } else {
                const std::int32_t first = number();
                if (acceptSymbol(",")) {
                    limit.offset = first;
                    limit.count = number();
                } else {
                    limit.count = first;
                }
            }
            if (acceptWord("OFFSET"))
                limit.offset = number();
            return;
        }
        if (acceptWord("OFFSET")) {
            limit.offset = number();
            if (!acceptWord("ROWS"))
                acceptWord("ROW");
        }
        if (acceptWord("FETCH")) {
            if (!acceptWord("FIRST"))
                expectWord("NEXT");
            limit.count = number();
            if (!acceptWord("ROWS"))
                expectWord("ROW");
            expectWord("ONLY");
        }
    }

    // ---------------------------------------------------------------- FROM

    // What is made while a parse goes deeper is held by its owner from the
    // start, so that a refusal deep down unwinds the stack once.
    Source *parseSource()
    {
        std::unique_ptr<Source> source;
        if (peek().isSymbol("(")) {
            ++m_pos;
            if (peek().isWord("SELECT")) {
                auto subquery = std::make_unique<SubquerySource>();
                subquery->statement = new Statement;
                parseStatement(*subquery->statement);
                expectSymbol(")");
                source = std::move(subquery);
            } else {
                const NestingGuard guard(*this);
                auto bracket = std::make_unique<SourceBracket>();
                parseFromList(bracket->items, true);
                expectSymbol(")");
                source = std::move(bracket);
            }
        } else {
            const std::size_t from = m_pos;
            std::vector<std::string> parts;
            while (true) {
                if (!isName(peek()))
                    fail("Expected a table name");
                parts.push_back(nameOf(peek()));
                ++m_pos;
                if (!acceptSymbol("."))
                    break;
            }
            if (peek().isSymbol("(")) {
                // A table function: kept as written.
                m_pos = from;
                const auto [first, last] = skipExpression(false, false);
                auto expression = std::make_unique<AnyExpressionSource>();
                expression->expression = slice(first, last);
                source = std::move(expression);
            } else {
                if (parts.size() > 3)
                    fail("Too many name parts");
                auto object = std::make_unique<ObjectSource>();
                object->objectName = parts.back();
                parts.pop_back();
                // The qualifiers run from the object outwards: the last one is
                // the schema.
                if (!parts.empty())
                    object->qualifiers->push_back(parts.back());
                source = std::move(object);
            }
        }
        source->alias = parseAlias();
        if (source->kind == QBKindSubquerySource && !source->alias.empty() && peek().isSymbol("("))
            parseColumnNames(*static_cast<SubquerySource *>(source.get()));
        return source.release();
    }

    // A derived table's column list. A dialect without one gets the names
    // written as aliases of the subquery's own columns, which needs a named
    // column (no "*") for each of them.
    void parseColumnNames(SubquerySource &source)
    {
        expectSymbol("(");
        do {
            if (!isName(peek()))
                fail("Expected a column name");
            source.columnNames.push_back(nameOf(peek()));
            ++m_pos;
        } while (acceptSymbol(","));
        expectSymbol(")");
        if (QueryFormatter::dialectHasDerivedColumnList(m_type))
            return;
        const ComponentVector &columns = *source.statement->selectList.columns;
        if (source.columnNames.size() > columns.size())
            fail("The column list names more columns than the subquery has");
        if (!QueryFormatter::namesFitInside(source.columnNames, source.statement))
            fail("The column list cannot rename the columns of \"*\" in this dialect");
    }

    // The join keyword at the current token, or false when none.
    bool parseJoinKeyword(Join &join)
    {
        const std::size_t from = m_pos;
        if (acceptWord("JOIN")) {
            join.joinType = JoinTypeINNER_JOIN;
            return true;
        }
        if (acceptWord("INNER")) {
            expectWord("JOIN");
            join.joinType = JoinTypeINNER_JOIN;
            return true;
        }
        struct Kind {
            const char *word;
            std::uint8_t type;
        };
        for (const Kind &kind : {Kind{"LEFT", JoinTypeLEFT_JOIN}, Kind{"RIGHT", JoinTypeRIGHT_JOIN},
                                 Kind{"FULL", JoinTypeFULL_OUTER_JOIN}}) {
            if (acceptWord(kind.word)) {
                acceptWord("OUTER");
                expectWord("JOIN");
                join.joinType = kind.type;
                return true;
            }
        }
        if (acceptWord("CROSS")) {
            expectWord("JOIN");
            join.joinType = JoinTypeCROSS_JOIN;
            return true;
        }
        if (peek().isWord("STRAIGHT_JOIN") || peek().isWord("NATURAL")) {
            // Kept as a custom join: its text is written back as it was.
            // No known keyword has more than three words before its JOIN:
            // looking further could only find an unknown one, and would read
            // the rest of the text for each NATURAL in it.
            for (int words = 0;
                 words < 3 && !atEnd() && !peek().isWord("JOIN") && !peek().isWord("STRAIGHT_JOIN"); ++words)
                ++m_pos;
            if (!peek().isWord("JOIN") && !peek().isWord("STRAIGHT_JOIN"))
                fail("unknown join keyword");
            ++m_pos;
            join.joinType = JoinTypeUNDEF;
            join.joinTypeText = slice(from, m_pos);
            if (!QueryFormatter::isKnownJoinKeyword(join.joinTypeText))
                fail("unknown join keyword");
            return true;
        }
        return false;
    }

    void parseFromList(ComponentVector &items, bool inBracket)
    {
        items.push_back(parseSource());
        while (true) {
            auto join = std::make_unique<Join>();
            if (acceptSymbol(",")) {
                join->joinType = JoinTypeCOMMA_SEPERATED;
            } else if (!parseJoinKeyword(*join)) {
                break;
            }
            Source *source = parseSource();
            items.push_back(source);
            join->right = source;
            source->join = join.release();
            Join &j = *source->join;
            if (acceptWord("ON")) {
                j.condition = parseChain();
            } else if (acceptWord("USING")) {
                j.isUsingMode = true;
                expectSymbol("(");
                auto *names = new Expression;
                j.condition = names;
                do {
                    if (!isName(peek()))
                        fail("Expected a column name");
                    auto *column = new FieldColumn;
                    column->fieldName = nameOf(peek());
                    names->elements->push_back(column);
                    ++m_pos;
                } while (acceptSymbol(","));
                expectSymbol(")");
            }
        }
        (void)inBracket;
    }

    // ---------------------------------------------------------------- conditions

    // One value: a column, a subquery or any expression, held by an
    // expression component as its element.
    Expression *parseValue(bool stopAtAnd)
    {
        auto value = std::make_unique<Expression>();
        value->elements->push_back(parseElement(stopAtAnd));
        return value.release();
    }

    Component *parseElement(bool stopAtAnd)
    {
        if (peek().isSymbol("(") && peek(1).isWord("SELECT")) {
            const std::size_t save = m_pos;
            ++m_pos;
            auto subquery = std::make_unique<SubquerySource>();
            subquery->statement = new Statement;
            parseStatement(*subquery->statement);
            expectSymbol(")");
            if (isExpressionEnd(stopAtAnd))
                return subquery.release();
            m_pos = save; // the subquery is part of a larger expression
        }
        const auto [from, to] = skipExpression(true, stopAtAnd);
        if (FieldColumn *column = asFieldColumn(from, to)) {
            if (!column->isWildcard)
                return column;
            delete column;
        }
        auto *any = new AnyExpressionColumn;
        any->expression = slice(from, to);
        return any;
    }

    bool isExpressionEnd(bool stopAtAnd) const
    {
        const Token &t = peek();
        return atEnd() || t.isSymbol(",") || t.isSymbol(")") || t.isSymbol(";") || isClauseWord(t) ||
               isJoinWord(t) || isCompareSymbol(t) || t.isWord("AND") || t.isWord("OR") || t.isWord("NOT") ||
               t.isWord("LIKE") || t.isWord("IN") || t.isWord("IS") || t.isWord("BETWEEN") ||
               (stopAtAnd && t.isWord("AND"));
    }

    Condition *parseChain()
    {
        std::unique_ptr<Condition> first;
        Condition *last = nullptr;
        std::int32_t relation = LogicRelationNone;
        while (true) {
            Condition *node = parseConditionItem();
            node->logicRelation = relation;
            if (last)
                last->next = node;
            else
                first.reset(node);
            last = node;
            if (acceptWord("AND"))
                relation = LogicRelationAND;
            else if (acceptWord("OR"))
                relation = LogicRelationOR;
            else
                break;
        }
        return first.release();
    }

    Condition *parseConditionItem()
    {
        bool negated = false;
        while (acceptWord("NOT"))
            negated = !negated;
        // A bracket that never closes cannot hold conditions: reading it as
        // one would only fail at the end of the text.
        if (peek().isSymbol("(") && !peek(1).isWord("SELECT") &&
            m_brackets.closeOf(m_pos) != BracketTable::NoClose) {
            // A bracket of conditions, unless the bracket is part of a value.
            const NestingGuard guard(*this);
            const std::size_t save = m_pos;
            ++m_pos;
            Condition *inner = nullptr;
            try {
                inner = parseChain();
                expectSymbol(")");
            } catch (const SyntaxError &) {
                delete inner;
                inner = nullptr;
            }
            if (inner && (isConditionEnd())) {
                auto *bracket = new ConditionBracket;
                bracket->first = inner;
                bracket->isNegated = negated;
                return bracket;
            }
            delete inner;
            m_pos = save;
        }
        Condition *item = parseCompare();
        item->isNegated = negated;
        return item;
    }

    bool isConditionEnd() const
    {
        const Token &t = peek();
        return atEnd() || t.isWord("AND") || t.isWord("OR") || t.isSymbol(")") || t.isSymbol(";") ||
               t.isSymbol(",") || isClauseWord(t) || isJoinWord(t);
    }

    Condition *parseCompare()
    {
        const std::size_t from = m_pos;
        auto compare = std::make_unique<CompareCondition>();
        compare->left = parseValue(false);
        const bool notWord = acceptWord("NOT");
        const Token &op = peek();
        if (!notWord && isCompareSymbol(op)) {
            ++m_pos;
            compare->op = compareOpOf(op.text);
            compare->right = parseValue(false);
        } else if (op.isWord("LIKE")) {
            ++m_pos;
            compare->op = notWord ? CompareOpNotLike : CompareOpLike;
            compare->right = parseValue(false);
            if (peek().isWord("ESCAPE"))
                return custom(from);
        } else if (op.isWord("IN")) {
            ++m_pos;
            compare->op = notWord ? CompareOpNotInList : CompareOpInList;
            expectSymbol("(");
            auto list = std::make_unique<Expression>();
            if (peek().isWord("SELECT")) {
                auto subquery = std::make_unique<SubquerySource>();
                subquery->statement = new Statement;
                parseStatement(*subquery->statement);
                list->elements->push_back(subquery.release());
            } else {
                do
                    list->elements->push_back(parseElement(false));
                while (acceptSymbol(","));
            }
            expectSymbol(")");
            compare->right = list.release();
        } else if (op.isWord("BETWEEN")) {
            ++m_pos;
            compare->op = notWord ? CompareOpNotBetween : CompareOpBetween;
            auto range = std::make_unique<Expression>();
            range->elements->push_back(parseElement(true));
            expectWord("AND");
            range->elements->push_back(parseElement(false));
            compare->right = range.release();
        } else if (!notWord && op.isWord("IS")) {
            ++m_pos;
            const bool isNot = acceptWord("NOT");
            expectWord("NULL");
            compare->op = isNot ? CompareOpIsNotNull : CompareOpIsNull;
        } else {
            return custom(from);
        }
        if (!isConditionEnd())
            return custom(from);
        return compare.release();
    }

    // A condition the model has no shape for: its text as written.
    Condition *custom(std::size_t from)
    {
        m_pos = from;
        int depth = 0;
        int caseDepth = 0;
        bool inBetween = false;
        while (!atEnd()) {
            const Token &t = peek();
            if (depth == 0 && caseDepth == 0) {
                if (t.isSymbol(")") || t.isSymbol(";") || t.isSymbol(",") || isClauseWord(t) || t.isWord("OR") ||
                    (isJoinWord(t) && !t.isWord("ON")))
                    break;
                if (t.isWord("AND")) {
                    if (!inBetween)
                        break;
                    inBetween = false;
                }
                if (t.isWord("BETWEEN"))
                    inBetween = true;
            }
            if (stepOverBracket(caseDepth))
                continue;
            trackNesting(t, depth, caseDepth);
            ++m_pos;
        }
        if (m_pos == from)
            fail("Expected a condition");
        auto *expression = new Expression;
        auto *text = new AnyExpressionColumn;
        text->expression = slice(from, m_pos);
        expression->elements->push_back(text);
        return expression;
    }

    // ---------------------------------------------------------------- names

    // Ties each qualified column to the source of this statement it names.
    void resolveColumns(Statement &statement)
    {
        ComponentVector sources;
        CollectSources(*statement.from.items, sources);
        auto resolve = [&](Component *component) {
            if (!component || component->kind != QBKindFieldColumn)
                return;
            auto *column = static_cast<FieldColumn *>(component);
            const StringVector &q = *column->qualifiers;
            if (q.empty())
                return;
            for (Component *s : sources) {
                auto *source = static_cast<Source *>(s);
                bool match = false;
                if (!source->alias.empty())
                    match = q.size() == 1 && NamesEqual(source->alias, q[0]);
                else if (source->kind == QBKindObjectSource) {
                    auto *object = static_cast<ObjectSource *>(source);
                    match = NamesEqual(object->objectName, q.back()) &&
                            (q.size() == 1 || NamesEqual(object->schema(), q[q.size() - 2]));
                }
                if (match) {
                    column->parentRef = source;
                    column->qualifiers->clear();
                    return;
                }
            }
        };
        ForEachFieldColumn(statement, [&](FieldColumn &column, ColumnPlace place) {
            if (place != ColumnPlace::UsingName)
                resolve(&column);
        });
    }

    // A GROUP BY or ORDER BY name that is the alias of a SELECT column
    // stands for that column, so that it follows the column's edits and is
    // reported when the column goes. A column that keeps its own field name
    // as alias is not linked: its name still names the field without it.
    static void linkSelectAliases(Statement &statement)
    {
        for (ComponentVector *items : {statement.groupBy, statement.orderBy})
            for (Component *c : *items) {
                if (c->kind != QBKindFieldColumn)
                    continue;
                auto *item = static_cast<FieldColumn *>(c);
                if (item->isWildcard || !item->aggregateFunc.empty() || item->parentRef ||
                    !item->qualifiers->empty())
                    continue;
                for (Component *s : *statement.selectList.columns)
                    if (NamesEqual(static_cast<const ColumnBase *>(s)->alias, item->fieldName)) {
                        if (AliasRenames(s))
                            item->referencedColumn = s;
                        break;
                    }
            }
    }

    const std::string &m_text;
    std::int32_t m_type;
    std::vector<Token> m_tokens;
    BracketTable m_brackets;
    std::size_t m_pos = 0;
    int m_nesting = 0;
};

} // namespace

std::string NestingMessage()
{
    return "Subqueries and brackets nest deeper than " + std::to_string(MaximumNesting) + " levels.";
}

std::string ParseFailureText(const ParseResult &result)
{
    switch (result.failure) {
    case ParseFailure::None:
        return {};
    case ParseFailure::MultiStatement:
        return LocalizedText("MsgQBUnsupportMultiStatement");
    case ParseFailure::StatementType:
    case ParseFailure::NoStatement:
        return LocalizedText("MsgQBUnsupportStatementType");
    case ParseFailure::TooDeep:
        return LocalizedText("MsgQBUnsupportSyntax") + ": " + result.message;
    case ParseFailure::Unwritable:
        return result.message;
    default:
        return LocalizedText("MsgQBUnsupportSyntax");
    }
}

ParseResult ParseSelect(const std::string &text, std::int32_t databaseType, Statement &statement)
{
    ResetStatement(statement);
    ParseResult result;
    std::vector<Token> tokens;
    if (!Tokenize(text, databaseType, tokens, result.message)) {
        result.failure = ParseFailure::Syntax;
        return result;
    }
    if (tokens.front().type == TokenType::End) {
        result.failure = ParseFailure::NoStatement;
        result.message = "The text holds no statement.";
        return result;
    }
    // Statements are split at semicolons outside brackets.
    int depth = 0;
    std::size_t statementEnd = tokens.size() - 1;
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].isSymbol("("))
            ++depth;
        else if (tokens[i].isSymbol(")"))
            --depth;
        else if (depth == 0 && tokens[i].isSymbol(";")) {
            statementEnd = i;
            for (std::size_t j = i + 1; j + 1 < tokens.size(); ++j)
                if (!tokens[j].isSymbol(";")) {
                    result.failure = ParseFailure::MultiStatement;
                    result.message = "The text holds more than one statement.";
                    return result;
                }
            break;
        }
    }
    if (statementEnd == 0) {
        // Nothing but semicolons: the statement before the first is empty.
        result.failure = ParseFailure::StatementType;
        result.message = "The text holds no statement.";
        return result;
    }
    result.offset = tokens.front().start;
    result.length = tokens[statementEnd - 1].end - result.offset;
    if (!tokens.front().isWord("SELECT")) {
        result.failure = tokens.front().isWord("WITH") || tokens.front().isSymbol("(")
                             ? ParseFailure::Syntax
                             : ParseFailure::StatementType;
        result.message = "Only SELECT statements are taken over.";
        return result;
    }
    // The statement's own tokens, ended where the first statement ends.
    Token end;
    end.start = end.end = tokens[statementEnd].start;
    tokens.resize(statementEnd);
    tokens.push_back(end);
    Parser parser(text, databaseType, std::move(tokens));
    try {
        parser.parseStatement(statement);
        if (!parser.atEnd())
            parser.fail("Unexpected text");
    } catch (const SyntaxError &error) {
        ResetStatement(statement);
        result.failure = ParseFailure::Syntax;
        result.message = error.what();
    } catch (const DepthError &error) {
        ResetStatement(statement);
        result.failure = ParseFailure::TooDeep;
        result.message = error.what();
    }
    return result;
}

} // namespace wyse
