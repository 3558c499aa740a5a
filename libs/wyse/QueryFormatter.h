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
    std::string m_out;
    int m_indent = 0;
    ComponentRanges m_ranges;
};

// The SQL of a component in one go.
std::string QueryFormatterText(const Component *component, std::int32_t databaseType, std::int32_t databaseVersion,
                               const std::string &currentSchema);

} // namespace wyse
