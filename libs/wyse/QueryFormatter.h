// Writes the query model as SQL of one dialect, and remembers where each
// component and its elements lie in the text.
#pragma once

#include "QueryModel.h"

#include <functional>
#include <map>
#include <string>
#include <utility>

namespace wyse {

struct ComponentRanges {
    // (component, element) -> (start, length), bytes of the written text.
    std::map<std::pair<const Component *, std::int32_t>, std::pair<std::int32_t, std::int32_t>> ranges;
    bool find(const Component *component, std::int32_t element, std::int32_t &start, std::int32_t &length) const;
};

class QueryFormatter {
public:
    QueryFormatter(std::int32_t databaseType, std::int32_t databaseVersion);

    void setCurrentSchema(std::string schema) { m_currentSchema = std::move(schema); }
    // 0 plain, 1 list, 2 range: how a value of several elements is written
    // when it stands alone.
    void setValueListMode(std::int32_t mode) { m_valueListMode = mode; }

    // The SQL of a statement or of any single component.
    std::string format(const Component *component);
    const ComponentRanges &ranges() const { return m_ranges; }

    // Whether the dialect can express LIMIT and OFFSET at all.
    static bool dialectHasLimit(std::int32_t databaseType, std::int32_t databaseVersion);
    // What the user is told when the statement's row limit cannot be written
    // in a form the server runs (an OFFSET on a SQL Server before 2012 that
    // no ROW_NUMBER() form can stand for); empty when it can.
    static std::string unwritableLimit(const Statement &s, std::int32_t databaseType, std::int32_t databaseVersion);
    static const char *joinKeyword(std::int32_t joinType);
    // Whether the dialect writes a derived table's column list after its
    // alias; the others take the names as aliases inside the subquery.
    static bool dialectHasDerivedColumnList(std::int32_t databaseType);
    // Whether a column list can be written as aliases of the statement's
    // first columns.
    static bool namesFitInside(const StringVector &names, const Statement *inner);
    // Whether a join keyword typed by the user is one that SQL knows (case
    // and spacing aside): only such a text is ever written into a statement.
    static bool isKnownJoinKeyword(const std::string &text);

    // What a column of the source is qualified with: its alias, else its
    // object's name (after its schema's); empty for a subquery without alias.
    std::string sourceQualifier(const Source *s) const;

    // How identifiers are quoted; the engine installs the program's callback.
    static std::string quoteIdentifier(const std::string &name, std::int32_t databaseType,
                                       std::int32_t databaseVersion);

private:
    void statement(const Statement &s);
    void selectList(const Statement &s);

    void column(const Component *c, bool withAlias, bool withOrder);
    void writeAliasAndOrder(const ColumnBase *c, bool withAlias, bool withOrder);
    void sources(const ComponentVector &items);
    void source(const Source *s);
    void chain(const Condition *first);
    void condition(const Condition *c);
    void value(const Component *v);
    void element(const Component *e, bool bracketSubquery);
    // A nested statement on lines of its own, one level deeper.
    void subquery(const Statement *inner, bool bracketed);
    void conditionClause(const char *keyword, const WhereClause &clause);
    void limitClause(const Statement &s, bool before);
    // How a statement's row limit is written: not at all, as TOP after
    // SELECT, as the dialect's clause at the end, or, for an OFFSET on a SQL
    // Server that has no OFFSET, by numbering the rows in a derived table.
    enum class LimitForm { None, Top, End, RowNumber };
    static LimitForm limitForm(const Statement &s, std::int32_t databaseType, std::int32_t databaseVersion,
                               const StringVector *renamed);
    // The names the statement's columns have outside it, for the derived
    // table of the ROW_NUMBER() form; false when some column has none of its
    // own or shares it, or the rows cannot be numbered before they are
    // limited (DISTINCT, an ORDER BY by position).
    static bool pageColumnNames(const Statement &s, const StringVector *renamed, StringVector &names);
    void statementBody(const Statement &s, LimitForm form);
    void pagedStatement(const Statement &s);
    // ROW_NUMBER() OVER the statement's order, as the last column of the
    // ROW_NUMBER() form.
    void rowNumberColumn(const Statement &s);
    void newLine();
    std::string name(const std::string &identifier) const;
    std::int32_t pos() const { return static_cast<std::int32_t>(m_out.size()); }
    void mark(const Component *c, std::int32_t element, std::int32_t start);

    std::int32_t m_type;
    std::int32_t m_version;
    std::string m_currentSchema;
    std::int32_t m_valueListMode = 0;
    // The column list of the derived table whose statement is written next.
    const StringVector *m_columnNames = nullptr;
    // How deep the statement being written lies: 1 for the outermost.
    int m_statementDepth = 0;
    std::string m_out;
    int m_indent = 0;
    ComponentRanges m_ranges;
};

// The SQL of a component in one go.
std::string QueryFormatterText(const Component *component, std::int32_t databaseType, std::int32_t databaseVersion,
                               const std::string &currentSchema);

} // namespace wyse
