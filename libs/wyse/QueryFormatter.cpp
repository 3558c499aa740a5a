/*
 * Turns the query model into SQL text for one database type and version, and records where the
 * written components stand in that text. format() resets the output and dispatches on the
 * component's kind; statement() first settles how the row limit is written, then statementBody()
 * writes the clauses in SQL order, recursing through sources, conditions, columns and subqueries.
 * These methods append to one shared string and keep their ranges in m_ranges, so a start position
 * has to be taken before the text it measures. A derived table's column names travel through
 * m_columnNames, which the next SELECT list consumes.
 */
#include "QueryFormatter.h"

#include "SqlServerVersions.h"
#include "WyseJoinKeywords.h"

#include "EngineGlobals.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace wyse {

// Looks up the pair of component and element. When nothing was recorded it returns false and
// leaves start and length as they were, so a caller must test the result before using them.
bool ComponentRanges::find(const Component *component, std::int32_t element, std::int32_t &start,
                           std::int32_t &length) const
{
    const auto it = ranges.find({component, element});
    if (it == ranges.end())
        return false;
    start = it->second.first;
    length = it->second.second;
    return true;
}

QueryFormatter::QueryFormatter(std::int32_t databaseType, std::int32_t databaseVersion)
    : m_type(databaseType), m_version(databaseVersion)
{
}

// Tells whether the count and offset can be written after the ORDER BY. SQL Server and Oracle
// depend on the version. An unknown SQL Server version yields major 0, which limitForm and
// unwritableLimit test for separately.
bool QueryFormatter::dialectHasLimit(std::int32_t databaseType, std::int32_t databaseVersion)
{
    switch (databaseType) {
    case QBDatabaseSQLServer:
        return zabi::sqlServerMajorVersion(databaseVersion) >= zabi::SqlServerOffsetFetchMajor;
    case QBDatabaseOracle:
        return databaseVersion >= 120100;
    case QBDatabaseMongoDB:
        return false;
    default:
        return true;
    }
}

// An unlisted type gives an empty string. sources() doesn't ask for JoinTypeUNDEF: it writes the
// join's own joinTypeText there.
const char *QueryFormatter::joinKeyword(std::int32_t joinType)
{
    switch (joinType) {
    case JoinTypeCOMMA_SEPERATED:
        return ",";
    case JoinTypeINNER_JOIN:
        return "INNER JOIN";
    case JoinTypeLEFT_JOIN:
        return "LEFT JOIN";
    case JoinTypeRIGHT_JOIN:
        return "RIGHT JOIN";
    case JoinTypeCROSS_JOIN:
        return "CROSS JOIN";
    case JoinTypeFULL_OUTER_JOIN:
        return "FULL OUTER JOIN";
    default:
        return "";
    }
}

// Decides where a derived table's column names go. Where this is true, source() writes them after
// the alias, as in "AS t (a, b)"; elsewhere it passes them into the inner SELECT list as aliases,
// provided namesFitInside agrees.
bool QueryFormatter::dialectHasDerivedColumnList(std::int32_t databaseType)
{
    switch (databaseType) {
    case QBDatabaseOther:
    case QBDatabasePostgreSQL:
    case QBDatabaseSQLServer:
    case QBDatabaseSnowflake:
        return true;
    default:
        return false;
    }
}

bool QueryFormatter::isKnownJoinKeyword(const std::string &text) { return zabi::isKnownJoinKeyword(text); }

std::string QueryFormatter::quoteIdentifier(const std::string &name, std::int32_t databaseType,
                                            std::int32_t databaseVersion)
{
    // The fallback below appends to this string, so the program's rule has to leave it empty when
    // it returns false.
    std::string formatted;
    if (FormatIdentifierThroughProgram(name, databaseType, databaseVersion, formatted))
        return formatted;
    // Without the program's rule every name is quoted, the quote doubled.
    char open = '"', close = '"';
    if (databaseType == QBDatabaseMySQL || databaseType == QBDatabaseMariaDB)
        open = close = '`';
    else if (databaseType == QBDatabaseSQLServer) {
        open = '[';
        close = ']';
    }
    // Only the closing character is doubled, since it is the one that would end the name early:
    // for SQL Server a]b becomes [a]]b], while a[b becomes [a[b].
    formatted += open;
    for (char c : name) {
        formatted += c;
        if (c == close)
            formatted += c;
    }
    formatted += close;
    return formatted;
}

std::string QueryFormatter::name(const std::string &identifier) const
{
    return quoteIdentifier(identifier, m_type, m_version);
}

// Records the text from start up to the current end. A second mark for the same component and
// element replaces the first, which callers use to widen a range: condition() marks an expression
// again after value() did, so that a leading NOT is included.
void QueryFormatter::mark(const Component *c, std::int32_t element, std::int32_t start)
{
    m_ranges.ranges[{c, element}] = {start, pos() - start};
}

void QueryFormatter::newLine()
{
    // Deeper levels share the deepest indentation, so that a line never
    // carries more than a fixed number of tabs however deep the nesting.
    constexpr int deepestIndent = 16;
    // The level itself isn't capped, only the tabs written: at level 20 a line gets 16 tabs, and
    // the matching decrements still return to the right level.
    m_out += '\n';
    m_out.append(static_cast<std::size_t>(std::min(m_indent, deepestIndent)), '\t');
}

// Each call starts afresh and drops the ranges of the call before, so they must be read before
// formatting again. A null component or a kind not listed gives an empty text. The casts rely on
// kind naming the real type.
std::string QueryFormatter::format(const Component *component)
{
    m_out.clear();
    m_ranges.ranges.clear();
    m_indent = 0;
    if (!component)
        return {};
    switch (component->kind) {
    case KindStatement:
        statement(*static_cast<const Statement *>(component));
        break;
    case QBKindFieldColumn:
    case QBKindAnyExpressionColumn:
        column(component, true, true);
        break;
    case QBKindObjectSource:
    case QBKindSubquerySource:
    case QBKindSourceBracket:
    case QBKindAnyExpressionSource:
        source(static_cast<const Source *>(component));
        break;
    // A join on its own is shown as the source it brings in, without keyword or condition; those
    // are written by sources(), which knows the join's place in the list.
    case QBKindJoin: {
        const auto *join = static_cast<const Join *>(component);
        if (join->right)
            source(join->right);
        break;
    }
    case QBKindExpression:
    case QBKindCompareCondition:
    case QBKindConditionBracket:
        condition(static_cast<const Condition *>(component));
        break;
    default:
        break;
    }
    return m_out;
}

namespace {

// The column of the ROW_NUMBER() form that numbers the rows, and the derived
// table that holds them.
constexpr const char *RowNumberName = "zelmora_row_number";
constexpr const char *PagedRowsName = "zelmora_paged_rows";

// True for a column that is just a field name, without wildcard or aggregate. Null is accepted and
// gives false. An alias doesn't matter here.
bool isPlainField(const Component *c)
{
    if (!c || c->kind != QBKindFieldColumn)
        return false;
    const auto *field = static_cast<const FieldColumn *>(c);
    return !field->isWildcard && field->aggregateFunc.empty();
}

} // namespace

// Chooses between no limit, TOP after SELECT, a clause at the end and the ROW_NUMBER() form. The
// order of the tests matters: a limit that needs TOP is settled before the dialect is considered,
// and the SQL Server cases come last.
QueryFormatter::LimitForm QueryFormatter::limitForm(const Statement &s, std::int32_t databaseType,
                                                    std::int32_t databaseVersion, const StringVector *renamed)
{
    const Limit &limit = s.limit;
    // A negative count or offset means that it isn't set. Zero is a real value, so a count of 0
    // still writes a limit.
    if (limit.count < 0 && limit.offset < 0 && !limit.needsTop())
        return LimitForm::None;
    const bool hasLimit = dialectHasLimit(databaseType, databaseVersion);
    if (limit.needsTop())
        return LimitForm::Top;
    if (databaseType != QBDatabaseSQLServer)
        return hasLimit ? LimitForm::End : LimitForm::None;
    // With a count alone an older SQL Server, or one of unknown version, can use TOP, so no rows
    // have to be numbered.
    if (limit.offset < 0)
        return hasLimit ? LimitForm::End : LimitForm::Top;
    // An OFFSET. With the server's version unknown it is written as the
    // user wrote it, which every server since 2012 runs; an older server
    // numbers the rows instead, where the statement allows it.
    const std::int32_t major = zabi::sqlServerMajorVersion(databaseVersion);
    if (hasLimit || major == 0)
        return LimitForm::End;
    StringVector names;
    // The outer SELECT of the numbered form picks its columns by name, so it is possible only when
    // pageColumnNames finds a distinct name for each column.
    if (major >= zabi::SqlServerRowNumberMajor && pageColumnNames(s, renamed, names))
        return LimitForm::RowNumber;
    // Nothing this server runs: the OFFSET stays, for the server to refuse
    // rather than the rows to change unseen. The builder refuses such a
    // statement when it is taken over (unwritableLimit).
    return LimitForm::End;
}

// Collects the names under which the outer SELECT of the ROW_NUMBER() form can reach the columns,
// in SELECT order. A name from the derived table's list wins over the alias, and the alias over
// the field name. On false the vector may be partly filled and must not be used.
bool QueryFormatter::pageColumnNames(const Statement &s, const StringVector *renamed, StringVector &names)
{
    names.clear();
    // DISTINCT would take out duplicates after the rows are numbered, when
    // no two rows are duplicates any more.
    if (!s.selectList.option.empty() || s.selectList.columns->empty())
        return false;
    const ComponentVector &columns = *s.selectList.columns;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto *column = static_cast<const ColumnBase *>(columns[i]);
        std::string name;
        if (renamed && i < renamed->size())
            name = (*renamed)[i];
        else if (!column->alias.empty())
            name = column->alias;
        else if (isPlainField(column))
            name = static_cast<const FieldColumn *>(column)->fieldName;
        // A wildcard or an expression without alias has no name to pick it by. The row number's
        // own name is refused because the numbered SELECT would then have two columns called that.
        if (name.empty() || NamesEqual(name, RowNumberName))
            return false;
        // Two columns of one name would be ambiguous in the outer SELECT: a.id and b.id without
        // aliases are both "id", so the second one makes this fail.
        for (const std::string &before : names)
            if (NamesEqual(before, name))
                return false;
        names.push_back(name);
    }
    // ROW_NUMBER() cannot order by a column's position.
    for (const Component *c : *s.orderBy)
        if (c->kind == QBKindAnyExpressionColumn) {
            // Text made up of digits, blanks and tabs is taken as a position: "2" is refused,
            // "price * 2" is not.
            const std::string &text = static_cast<const AnyExpressionColumn *>(c)->expression;
            if (!text.empty() && text.find_first_not_of("0123456789 \t") == std::string::npos)
                return false;
        }
    return true;
}

// Returns a message when the statement, or a subquery inside it, has an OFFSET that its SQL Server
// version can't run, and an empty string otherwise. The outer statement is checked first and the
// first problem found is returned.
std::string QueryFormatter::unwritableLimit(const Statement &s, std::int32_t databaseType,
                                            std::int32_t databaseVersion)
{
    // The End form alone doesn't show a problem, as limitForm also returns it for servers that
    // support it and for an unknown version. The other tests leave just a known SQL Server version
    // without OFFSET support.
    if (limitForm(s, databaseType, databaseVersion, nullptr) == LimitForm::End &&
        !dialectHasLimit(databaseType, databaseVersion) && databaseType == QBDatabaseSQLServer &&
        zabi::sqlServerMajorVersion(databaseVersion) > 0)
        return LocalizedText("MsgQBOffsetNeedsNewerServer");
    std::vector<Statement *> inner;
    // The cast is needed because CollectSubqueries takes a non-const statement; the collected ones
    // are only read here.
    CollectSubqueries(const_cast<Statement *>(&s), inner);
    for (const Statement *subquery : inner)
        if (std::string problem = unwritableLimit(*subquery, databaseType, databaseVersion); !problem.empty())
            return problem;
    return {};
}

// Writes a statement at any depth. The depth counter lets pagedStatement tell the outermost
// statement from a nested one, so the increment and decrement have to stay paired.
void QueryFormatter::statement(const Statement &s)
{
    ++m_statementDepth;
    // Must come before anything is written: the form depends on m_columnNames, and selectList
    // clears that when it consumes it.
    const LimitForm form = limitForm(s, m_type, m_version, m_columnNames);
    if (form == LimitForm::RowNumber)
        pagedStatement(s);
    else
        statementBody(s, form);
    --m_statementDepth;
}

void QueryFormatter::pagedStatement(const Statement &s)
{
    // SELECT the columns FROM (the statement with its rows numbered by its
    // order) WHERE the number is past the offset and within the count.
    const std::int32_t start = pos();
    StringVector names;
    // Repeats the check of limitForm to get the names. It has to run before statementBody, whose
    // SELECT list uses up m_columnNames; both then give the columns the same names.
    pageColumnNames(s, m_columnNames, names);
    m_out += "SELECT";
    ++m_indent;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            m_out += ',';
        newLine();
        m_out += name(names[i]);
    }
    --m_indent;
    // Laid out as the derived table and the conditions of a statement read
    // back from it are, so that writing it again changes nothing.
    newLine();
    m_out += "FROM";
    ++m_indent;
    newLine();
    m_out += '(';
    ++m_indent;
    newLine();
    // The inner statement still writes its own columns, sources and conditions, with the row
    // number added as the last column. The outer list names just the real columns, so the number
    // doesn't show up in the result.
    statementBody(s, LimitForm::RowNumber);
    --m_indent;
    newLine();
    m_out += ") AS " + name(PagedRowsName);
    --m_indent;
    newLine();
    m_out += "WHERE";
    ++m_indent;
    newLine();
    const std::int32_t limitStart = pos();
    const std::string number = name(RowNumberName);
    // Row numbers start at 1, so an offset of 20 with a count of 10 becomes "> 20 AND <= 30",
    // which keeps rows 21 to 30.
    m_out += number + " > " + std::to_string(s.limit.offset);
    if (s.limit.count >= 0) {
        m_out += " AND";
        newLine();
        // The sum is made in 64 bits because offset and count together can exceed the 32-bit
        // range.
        m_out += number + " <= " + std::to_string(std::int64_t(s.limit.offset) + s.limit.count);
    }
    // The limit has no clause of its own in this form, so its range covers the conditions on the
    // row number.
    mark(&s.limit, QBElementWhole, limitStart);
    --m_indent;
    // A derived table or subquery of SQL Server may not be ordered.
    if (m_statementDepth == 1) {
        // The rows' order inside the derived table isn't guaranteed outside it, so the outermost
        // statement sorts by the number again.
        newLine();
        m_out += "ORDER BY";
        ++m_indent;
        newLine();
        m_out += number;
        --m_indent;
    }
    // statementBody has already marked the same statement with the inner text; this second mark
    // replaces that with the whole paged form.
    mark(&s, QBElementWhole, start);
}

void QueryFormatter::rowNumberColumn(const Statement &s)
{
    // The order is written where no component's place in the text is
    // recorded: each keeps the place it has in its own clause.
    const ComponentRanges kept = m_ranges;
    m_out += "ROW_NUMBER() OVER (ORDER BY ";
    bool first = true;
    for (const Component *c : *s.orderBy) {
        // An item whose SELECT column is gone is skipped, as in the ordinary ORDER BY clause.
        if (c->kind == QBKindFieldColumn && static_cast<const FieldColumn *>(c)->lostColumn)
            continue;
        if (!first)
            m_out += ", ";
        first = false;
        // A SELECT column named by its alias is not known inside OVER: its
        // expression is written instead.
        const auto *field = c->kind == QBKindFieldColumn ? static_cast<const FieldColumn *>(c) : nullptr;
        const auto *referenced = field ? static_cast<const ColumnBase *>(field->referencedColumn) : nullptr;
        if (referenced && !isPlainField(referenced) && field->aggregateFunc.empty()) {
            // The expression comes from the SELECT column but the direction from the ORDER BY
            // item: if total is the alias of SUM(x), then "ORDER BY total DESC" becomes SUM(x)
            // DESC inside OVER.
            column(referenced, false, false);
            writeAliasAndOrder(field, false, true);
        } else {
            column(c, false, true);
        }
    }
    // OVER needs an ORDER BY for ROW_NUMBER(), so one that imposes no order is written when there
    // was no item or all of them were skipped.
    if (first)
        m_out += "(SELECT NULL)";
    m_out += ") AS " + name(RowNumberName);
    // Writing the order marked components that also stand elsewhere, such as a SELECT column.
    // Putting the saved ranges back drops those marks while the text stays.
    m_ranges = kept;
}

// Writes the clauses in the order SQL demands. The form decides what happens to the limit: TOP
// goes before the columns, End after the ORDER BY, and RowNumber leaves both the ORDER BY clause
// and the limit out, since rowNumberColumn and pagedStatement express them.
void QueryFormatter::statementBody(const Statement &s, LimitForm form)
{
    const std::int32_t start = pos();
    m_out += "SELECT";
    if (!s.selectList.option.empty()) {
        m_out += ' ';
        m_out += s.selectList.option;
    }
    // TOP has to follow DISTINCT and precede the first column, so it is written between the option
    // and the list.
    if (form == LimitForm::Top)
        limitClause(s, true);
    selectList(s);
    if (form == LimitForm::RowNumber) {
        ++m_indent;
        m_out += ',';
        newLine();
        rowNumberColumn(s);
        --m_indent;
    }
    if (!s.from.items->empty()) {
        newLine();
        m_out += "FROM";
        ++m_indent;
        newLine();
        // Taken after the keyword and the line break, so the clause's range covers its sources
        // without the word FROM.
        const std::int32_t fromStart = pos();
        sources(*s.from.items);
        mark(&s.from, QBElementWhole, fromStart);
        --m_indent;
    }
    conditionClause("WHERE", s.where);
    // Shared by GROUP BY and ORDER BY; withOrder is false for GROUP BY because ASC and DESC belong
    // to sorting.
    auto columns = [&](const char *keyword, const ComponentVector &items, bool withOrder) {
        // An item whose SELECT column is gone names nothing: it is left out
        // (the builder reports it invalid) rather than written to fail.
        ComponentVector written;
        for (Component *c : items)
            if (c->kind != QBKindFieldColumn || !static_cast<const FieldColumn *>(c)->lostColumn)
                written.push_back(c);
        if (written.empty())
            return;
        newLine();
        m_out += keyword;
        ++m_indent;
        for (std::size_t i = 0; i < written.size(); ++i) {
            if (i > 0)
                m_out += ',';
            newLine();
            column(written[i], false, withOrder);
        }
        --m_indent;
    };
    columns("GROUP BY", *s.groupBy, false);
    conditionClause("HAVING", s.having);
    if (form != LimitForm::RowNumber) {
        // Only SQL Server's clause at the end has this demand; TOP works without an ORDER BY.
        const bool fetchNeedsOrder = m_type == QBDatabaseSQLServer && form == LimitForm::End && s.orderBy->empty();
        if (fetchNeedsOrder) {
            // OFFSET ... FETCH needs an ORDER BY; this one keeps the rows' order.
            newLine();
            m_out += "ORDER BY (SELECT NULL)";
        }
        columns("ORDER BY", *s.orderBy, true);
        if (form == LimitForm::End)
            limitClause(s, false);
    }
    mark(&s, QBElementWhole, start);
}

// Writes a nested statement one level deeper on lines of its own. Without bracketed the caller
// supplies the brackets, as the IN list does. A null statement leaves the brackets with nothing
// but line breaks between them.
void QueryFormatter::subquery(const Statement *inner, bool bracketed)
{
    if (bracketed)
        m_out += '(';
    ++m_indent;
    newLine();
    if (inner)
        statement(*inner);
    --m_indent;
    newLine();
    if (bracketed)
        m_out += ')';
}

void QueryFormatter::conditionClause(const char *keyword, const WhereClause &clause)
{
    // A clause without conditions writes nothing, not even its keyword, and so gets no range.
    if (!clause.first)
        return;
    newLine();
    m_out += keyword;
    ++m_indent;
    newLine();
    const std::int32_t start = pos();
    chain(clause.first);
    mark(&clause, QBElementWhole, start);
    --m_indent;
}

void QueryFormatter::limitClause(const Statement &s, bool before)
{
    const Limit &limit = s.limit;
    const std::int32_t count = limit.count;
    const std::int32_t offset = limit.offset;
    // The two positions are exclusive for one statement: statementBody passes true for the Top
    // form and false for the End form.
    if (before) {
        // TOP, right after SELECT: all an older SQL Server has to cap the
        // rows, and the only place for a share of them or for ties.
        const std::int32_t textStart = pos() + 1;
        m_out += " TOP ";
        // An expression goes in brackets, as TOP requires for anything but a plain number: TOP 10,
        // but TOP (@n).
        m_out += limit.countExpression.empty() ? std::to_string(count) : '(' + limit.countExpression + ')';
        if (limit.percent)
            m_out += " PERCENT";
        if (limit.withTies)
            m_out += " WITH TIES";
        mark(&s.limit, QBElementWhole, textStart);
        return;
    }
    newLine();
    const std::int32_t textStart = pos();
    switch (m_type) {
    case QBDatabaseSQLServer:
        // FETCH can't stand without OFFSET on SQL Server, so a missing offset is written as 0: a
        // count of 10 alone gives "OFFSET 0 ROWS FETCH NEXT 10 ROWS ONLY".
        m_out += "OFFSET " + std::to_string(offset < 0 ? 0 : offset) + " ROWS";
        if (count >= 0)
            m_out += " FETCH NEXT " + std::to_string(count) + " ROWS ONLY";
        break;
    case QBDatabaseOracle:
        // Oracle accepts either part alone, so a part that isn't set is left out, and the blank
        // between them is written only when both are there.
        if (offset >= 0)
            m_out += "OFFSET " + std::to_string(offset) + " ROWS";
        if (count >= 0) {
            if (offset >= 0)
                m_out += ' ';
            m_out += "FETCH FIRST " + std::to_string(count) + " ROWS ONLY";
        }
        break;
    case QBDatabaseSQLite:
        // SQLite has no OFFSET without LIMIT. An unset count is negative and is written as it
        // stands, since SQLite reads a negative limit as no limit.
        m_out += "LIMIT " + std::to_string(count);
        if (offset >= 0)
            m_out += " OFFSET " + std::to_string(offset);
        break;
    case QBDatabaseMySQL:
    case QBDatabaseMariaDB:
        // Without a count the largest one stands for "all rows".
        m_out += "LIMIT " + (count >= 0 ? std::to_string(count) : std::string("18446744073709551615"));
        if (offset >= 0)
            m_out += " OFFSET " + std::to_string(offset);
        break;
    default:
        // Here OFFSET may stand alone, so an unset count needs no substitute.
        if (count >= 0)
            m_out += "LIMIT " + std::to_string(count);
        if (offset >= 0) {
            if (count >= 0)
                m_out += ' ';
            m_out += "OFFSET " + std::to_string(offset);
        }
        break;
    }
    mark(&s.limit, QBElementWhole, textStart);
}

// Tells whether a derived table's column names can become aliases of the inner SELECT's first
// columns. There may be fewer names than columns, but not more.
bool QueryFormatter::namesFitInside(const StringVector &names, const Statement *inner)
{
    if (!inner || names.size() > inner->selectList.columns->size())
        return false;
    // Only the columns that get a name are checked: one name fits "SELECT x, t.*", but not "SELECT
    // t.*, x", where the first name would have to cover several columns.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Component *c = (*inner->selectList.columns)[i];
        // "*" stands for columns not known here; count(*) is one column.
        if (c->kind == QBKindFieldColumn && static_cast<const FieldColumn *>(c)->isWildcard &&
            static_cast<const FieldColumn *>(c)->aggregateFunc.empty())
            return false;
    }
    return true;
}

void QueryFormatter::selectList(const Statement &s)
{
    // A derived table's column list written inside names this statement's
    // first columns; statements nested deeper keep their own names.
    const StringVector *renamed = m_columnNames;
    // Cleared before the columns are written, because a column may hold a subquery whose own
    // SELECT list would otherwise take these names.
    m_columnNames = nullptr;
    ++m_indent;
    const ComponentVector &columns = *s.selectList.columns;
    const std::int32_t start = pos();
    // An empty list stands for all columns and is written as "*" on the line of SELECT.
    if (columns.empty()) {
        m_out += " *";
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (i > 0)
            m_out += ',';
        newLine();
        // The outer name replaces the column's own alias, so the column is written without it;
        // columns past the end of the names keep theirs.
        if (renamed && i < renamed->size()) {
            column(columns[i], false, false);
            m_out += " AS " + name((*renamed)[i]);
        } else {
            column(columns[i], true, false);
        }
    }
    mark(&s.selectList, QBElementWhole, start);
    --m_indent;
}

// The name by which columns refer to this source. An alias wins, because SQL no longer accepts the
// table's own name once it has one. Another kind of source without alias gives an empty string,
// and column() then writes no qualifier.
std::string QueryFormatter::sourceQualifier(const Source *s) const
{
    if (!s->alias.empty())
        return name(s->alias);
    if (s->kind == QBKindObjectSource) {
        const auto *object = static_cast<const ObjectSource *>(s);
        std::string text;
        if (!object->schema().empty())
            text = name(object->schema()) + '.';
        return text + name(object->objectName);
    }
    return {};
}

// Writes a column in the SELECT list, in GROUP BY or ORDER BY, or as an operand. The flags add
// what belongs to the place: the alias in a SELECT list, the direction in ORDER BY.
void QueryFormatter::column(const Component *c, bool withAlias, bool withOrder)
{
    const std::int32_t start = pos();
    const auto *base = static_cast<const ColumnBase *>(c);
    if (c->kind == QBKindFieldColumn) {
        const auto *field = static_cast<const FieldColumn *>(c);
        // A column standing for a plain field of the SELECT list, picked with
        // its source, writes that field; one standing for any other SELECT
        // column (an aggregate, an expression), or named by the alias
        // alone, writes the alias, which follows a rename.
        const FieldColumn *named = field;
        if (const auto *referenced = static_cast<const ColumnBase *>(field->referencedColumn)) {
            const bool plainField = referenced->kind == QBKindFieldColumn &&
                                    !static_cast<const FieldColumn *>(referenced)->isWildcard &&
                                    static_cast<const FieldColumn *>(referenced)->aggregateFunc.empty();
            const bool ownSource = field->parentRef || !field->qualifiers->empty();
            if (plainField && ownSource) {
                // The name and source come from the referenced field from here on, while the
                // aggregate function, alias and direction are still read from the column itself.
                named = static_cast<const FieldColumn *>(referenced);
            } else if (!referenced->alias.empty()) {
                // A column that aggregates another SELECT column puts its function around the
                // alias, as in SUM(total) with the alias quoted. A referenced column without alias
                // doesn't come here: the column's own field name is written below.
                m_out += field->aggregateFunc.empty() ? name(referenced->alias)
                                                      : field->aggregateFunc + '(' + name(referenced->alias) + ')';
                writeAliasAndOrder(base, withAlias, withOrder);
                mark(c, QBElementWhole, start);
                return;
            }
        }
        if (!field->aggregateFunc.empty())
            m_out += field->aggregateFunc + '(';
        std::string qualifier;
        // A linked source wins over the stored qualifiers, so the text follows a change of the
        // source's alias. Without a link the parts are quoted one by one and joined by dots.
        if (named->parentRef)
            qualifier = sourceQualifier(static_cast<const Source *>(named->parentRef));
        else
            for (const std::string &part : *named->qualifiers)
                qualifier += (qualifier.empty() ? "" : ".") + name(part);
        if (!qualifier.empty())
            m_out += qualifier + '.';
        // The star is written unquoted, since quoting would make it an ordinary name; inside a
        // function this gives forms such as COUNT(*).
        m_out += named->isWildcard ? std::string("*") : name(named->fieldName);
        if (!field->aggregateFunc.empty())
            m_out += ')';
    } else if (c->kind == QBKindAnyExpressionColumn) {
        m_out += static_cast<const AnyExpressionColumn *>(c)->expression;
    } else {
        // Other kinds, such as a subquery, go to element(). It sends the two column kinds back
        // here, so the kinds handled by each must stay disjoint or the two would call each other
        // without end.
        element(c, true);
    }
    // base is read only for these kinds, as other components aren't a ColumnBase and have no such
    // alias to read.
    if (c->kind == QBKindFieldColumn || c->kind == QBKindAnyExpressionColumn)
        writeAliasAndOrder(base, withAlias, withOrder);
    mark(c, QBElementWhole, start);
}

void QueryFormatter::writeAliasAndOrder(const ColumnBase *c, bool withAlias, bool withOrder)
{
    if (withAlias && !c->alias.empty())
        m_out += " AS " + name(c->alias);
    // Without extra data or a set direction nothing is written, which leaves the database's
    // default order.
    if (withOrder && c->extra) {
        if (c->extra->order == OrderDirectionASC)
            m_out += " ASC";
        else if (c->extra->order == OrderDirectionDESC)
            m_out += " DESC";
    }
}

// Writes a source list, joins included. The join belongs to the source on its right, so it is
// written before that source and its condition after it.
void QueryFormatter::sources(const ComponentVector &items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const auto *s = static_cast<const Source *>(items[i]);
        const Join *join = s->join;
        // The join of a first source is ignored, as there is nothing on its left to join with. A
        // later source without a join is separated by a comma.
        if (i > 0 && join) {
            const std::int32_t joinStart = pos();
            if (join->joinType == JoinTypeCOMMA_SEPERATED) {
                m_out += ',';
                newLine();
            } else {
                newLine();
                const std::int32_t keywordStart = pos();
                m_out += join->joinType == JoinTypeUNDEF ? join->joinTypeText : std::string(joinKeyword(join->joinType));
                mark(join, QBElementJoinKeyword, keywordStart);
                m_out += ' ';
            }
            source(s);
            if (join->condition) {
                // Skips the blank before USING or ON, so that the range begins at the keyword.
                const std::int32_t conditionStart = pos() + 1;
                if (join->isUsingMode) {
                    m_out += " USING (";
                    // In USING mode the condition has to be an Expression whose elements are the
                    // shared columns. They are written by bare field name, because USING takes no
                    // qualifiers.
                    const auto *names = static_cast<const Expression *>(join->condition);
                    for (std::size_t k = 0; k < names->elements->size(); ++k) {
                        if (k > 0)
                            m_out += ", ";
                        const Component *e = (*names->elements)[k];
                        if (e->kind == QBKindFieldColumn)
                            m_out += name(static_cast<const FieldColumn *>(e)->fieldName);
                        else
                            element(e, true);
                    }
                    m_out += ')';
                } else {
                    m_out += " ON ";
                    chain(join->condition);
                }
                mark(join, QBElementJoinCondition, conditionStart);
            }
            mark(join, QBElementWhole, joinStart);
        } else {
            if (i > 0) {
                m_out += ',';
                newLine();
            }
            source(s);
        }
    }
}

// Writes one source with its alias. Subqueries return early because their column list may have to
// follow the alias.
void QueryFormatter::source(const Source *s)
{
    const std::int32_t start = pos();
    switch (s->kind) {
    case QBKindObjectSource: {
        const auto *object = static_cast<const ObjectSource *>(s);
        if (!object->schema().empty())
            m_out += name(object->schema()) + '.';
        m_out += name(object->objectName);
        break;
    }
    case QBKindSubquerySource: {
        const auto *derived = static_cast<const SubquerySource *>(s);
        // For MySQL the names a, b over "SELECT x, y" go inside as "x AS a, y AS b"; PostgreSQL
        // gets them after the alias as "(a, b)". If they don't fit inside, they are written after
        // the alias as well.
        const bool listInside = !derived->columnNames.empty() && !dialectHasDerivedColumnList(m_type) &&
                                namesFitInside(derived->columnNames, derived->statement);
        m_columnNames = listInside ? &derived->columnNames : nullptr;
        subquery(derived->statement, true);
        // Reset here too, since a derived table without a statement has no SELECT list that would
        // have consumed the names.
        m_columnNames = nullptr;
        // Oracle doesn't accept AS before a table alias, though it does before a column alias.
        if (!s->alias.empty())
            m_out += (m_type == QBDatabaseOracle ? " " : " AS ") + name(s->alias);
        if (!listInside && !derived->columnNames.empty()) {
            m_out += " (";
            for (std::size_t i = 0; i < derived->columnNames.size(); ++i)
                m_out += (i > 0 ? ", " : "") + name(derived->columnNames[i]);
            m_out += ')';
        }
        mark(s, QBElementWhole, start);
        return;
    }
    case QBKindSourceBracket:
        m_out += '(';
        sources(static_cast<const SourceBracket *>(s)->items);
        m_out += ')';
        break;
    case QBKindAnyExpressionSource:
        m_out += static_cast<const AnyExpressionSource *>(s)->expression;
        break;
    default:
        break;
    }
    if (!s->alias.empty())
        m_out += (m_type == QBDatabaseOracle ? " " : " AS ") + name(s->alias);
    mark(s, QBElementWhole, start);
}

// Writes conditions linked by next. The relation stored in a node joins it to the one before, so
// the first node's relation isn't written; whatever isn't OR counts as AND.
void QueryFormatter::chain(const Condition *first)
{
    for (const Condition *node = first; node; node = node->next) {
        if (node != first) {
            m_out += node->logicRelation == LogicRelationOR ? " OR" : " AND";
            newLine();
        }
        condition(node);
    }
}

void QueryFormatter::condition(const Condition *c)
{
    const std::int32_t start = pos();
    // Negation is written for each kind of condition, before its text and inside its range.
    if (c->isNegated)
        m_out += "NOT ";
    switch (c->kind) {
    case QBKindConditionBracket:
        m_out += '(';
        chain(static_cast<const ConditionBracket *>(c)->first);
        m_out += ')';
        break;
    case QBKindExpression:
        value(c);
        break;
    case QBKindCompareCondition: {
        const auto *compare = static_cast<const CompareCondition *>(c);
        value(compare->left);
        m_out += ' ';
        const std::int32_t opStart = pos();
        auto rightText = [&]() {
            const auto *right = static_cast<const Expression *>(compare->right);
            if (!right || right->kind != QBKindExpression || right->elements->empty())
                return std::string();
            // A separate formatter returns the operand as a string, so it can be taken apart
            // before it is written. The ranges it records are lost with it, so the operand has
            // none in the outer text.
            QueryFormatter inner(m_type, m_version);
            inner.m_currentSchema = m_currentSchema;
            return inner.format((*right->elements)[0]);
        };
        auto likePattern = [&](const char *before, const char *after) {
            // A quoted literal takes the wildcards inside its quotes.
            std::string text = rightText();
            // For "contains", the literal 'abc' becomes '%abc%' and stays one literal.
            if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'')
                return "'" + std::string(before) + text.substr(1, text.size() - 2) + after + "'";
            std::string parts[3] = {std::string("'") + before + "'", text, std::string("'") + after + "'"};
            std::string joined;
            // Other operands are concatenated with the wildcards in the dialect's way. For
            // "contains" on a column c, MySQL gets CONCAT('%', c, '%'), SQL Server '%' + c + '%'
            // and the rest '%' || c || '%'.
            const bool concatFunction = m_type == QBDatabaseMySQL || m_type == QBDatabaseMariaDB;
            const char *glue = m_type == QBDatabaseSQLServer ? " + " : " || ";
            for (const std::string &part : parts) {
                // A missing wildcard shows up as an empty literal and is dropped: "begins with"
                // leaves the operand and the trailing '%'.
                if (part == "''")
                    continue;
                if (!joined.empty())
                    joined += concatFunction ? ", " : glue;
                joined += part;
            }
            return concatFunction ? "CONCAT(" + joined + ")" : joined;
        };
        switch (compare->op) {
        case CompareOpEqual:
        case CompareOpNotEqual:
        case CompareOpLess:
        case CompareOpLessOrEqual:
        case CompareOpGreater:
        case CompareOpGreaterOrEqual: {
            // Indexed by the operator's value, so the six enum values must start at 0 and keep
            // this order.
            static const char *const symbols[] = {"=", "<>", "<", "<=", ">", ">="};
            m_out += symbols[compare->op];
            mark(c, QBElementCompareOperator, opStart);
            m_out += ' ';
            value(compare->right);
            break;
        }
        case CompareOpLike:
        case CompareOpNotLike:
            m_out += compare->op == CompareOpLike ? "LIKE" : "NOT LIKE";
            mark(c, QBElementCompareOperator, opStart);
            m_out += ' ';
            value(compare->right);
            break;
        case CompareOpContains:
        case CompareOpNotContains:
        case CompareOpBeginsWith:
        case CompareOpNotBeginsWith:
        case CompareOpEndsWith:
        case CompareOpNotEndsWith: {
            // Relies on the six operators being consecutive, with each negative right after its
            // positive. NotBeginsWith is 3 past CompareOpContains: 3 % 2 is 1, so it is negative,
            // and 3 / 2 is 1, so it is "begins".
            const bool negative = (compare->op - CompareOpContains) % 2 == 1;
            m_out += negative ? "NOT LIKE" : "LIKE";
            mark(c, QBElementCompareOperator, opStart);
            m_out += ' ';
            const int shape = (compare->op - CompareOpContains) / 2; // 0 contains, 1 begins, 2 ends
            m_out += likePattern(shape == 1 ? "" : "%", shape == 2 ? "" : "%");
            break;
        }
        case CompareOpIsNull:
        case CompareOpIsNotNull:
            m_out += compare->op == CompareOpIsNull ? "IS NULL" : "IS NOT NULL";
            mark(c, QBElementCompareOperator, opStart);
            break;
        case CompareOpIsEmpty:
        case CompareOpIsNotEmpty:
            m_out += compare->op == CompareOpIsEmpty ? "=" : "<>";
            mark(c, QBElementCompareOperator, opStart);
            // The empty literal is fixed, so whatever the condition holds on its right isn't
            // written.
            m_out += " ''";
            break;
        case CompareOpBetween:
        case CompareOpNotBetween: {
            m_out += compare->op == CompareOpBetween ? "BETWEEN" : "NOT BETWEEN";
            mark(c, QBElementCompareOperator, opStart);
            m_out += ' ';
            const auto *range = static_cast<const Expression *>(compare->right);
            // The two bounds are joined by AND instead of the comma value() would put between
            // them. A right side of another shape is written as it is.
            if (range && range->kind == QBKindExpression && range->elements->size() == 2) {
                element((*range->elements)[0], true);
                m_out += " AND ";
                element((*range->elements)[1], true);
            } else {
                value(compare->right);
            }
            break;
        }
        case CompareOpInList:
        case CompareOpNotInList: {
            m_out += compare->op == CompareOpInList ? "IN" : "NOT IN";
            mark(c, QBElementCompareOperator, opStart);
            m_out += " (";
            const auto *list = static_cast<const Expression *>(compare->right);
            if (list && list->kind == QBKindExpression) {
                for (std::size_t i = 0; i < list->elements->size(); ++i) {
                    if (i > 0)
                        m_out += ", ";
                    // The list's brackets are already there, so a subquery is written without its
                    // own: IN (SELECT ...) rather than IN ((SELECT ...)).
                    element((*list->elements)[i], false);
                }
            } else {
                value(compare->right);
            }
            m_out += ')';
            break;
        }
        default:
            // An operator not listed above is written from the text stored with the condition.
            m_out += compare->customOp;
            mark(c, QBElementCompareOperator, opStart);
            m_out += ' ';
            value(compare->right);
            break;
        }
        break;
    }
    default:
        break;
    }
    mark(c, QBElementWhole, start);
}

// Writes one side of a comparison or a plain expression. A null side writes nothing; an
// expression's elements are separated by commas, and a component that isn't an expression is
// written as a single element.
void QueryFormatter::value(const Component *v)
{
    if (!v)
        return;
    if (v->kind != QBKindExpression) {
        element(v, true);
        return;
    }
    const auto *expression = static_cast<const Expression *>(v);
    const ComponentVector &elements = *expression->elements;
    const std::int32_t start = pos();
    if (m_valueListMode == 2 && elements.size() == 2) {
        element(elements[0], true);
        m_out += " AND ";
        element(elements[1], true);
    } else {
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (i > 0)
                m_out += ", ";
            element(elements[i], true);
        }
    }
    mark(v, QBElementWhole, start);
}

// Writes one operand without alias or direction. Null and kinds not handled here write nothing.
void QueryFormatter::element(const Component *e, bool bracketSubquery)
{
    if (!e)
        return;
    if (e->kind == QBKindSubquerySource) {
        const std::int32_t start = pos();
        subquery(static_cast<const SubquerySource *>(e)->statement, bracketSubquery);
        mark(e, QBElementWhole, start);
        return;
    }
    if (e->kind == QBKindFieldColumn || e->kind == QBKindAnyExpressionColumn) {
        column(e, false, false);
        return;
    }
    // Nested expressions go through condition() rather than value(), so that their own NOT is
    // kept.
    if (e->kind == QBKindExpression || e->kind == QBKindCompareCondition || e->kind == QBKindConditionBracket)
        condition(static_cast<const Condition *>(e));
}

// For callers that need just the text: the formatter lives for this call, so the recorded ranges
// are gone afterwards.
std::string QueryFormatterText(const Component *component, std::int32_t databaseType, std::int32_t databaseVersion,
                               const std::string &currentSchema)
{
    QueryFormatter formatter(databaseType, databaseVersion);
    formatter.setCurrentSchema(currentSchema);
    return formatter.format(component);
}

} // namespace wyse
