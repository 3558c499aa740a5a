// The TDS stand-in's answers worked out from tables of rows instead of kept
// by statement: a query in T-SQL is rewritten in SQLite's syntax (bracketed
// names quoted, N'' literals plain, TOP and OFFSET … FETCH as LIMIT … OFFSET)
// and run over an in-memory SQLite database that holds the tables, so a
// statement that sums the wrong column or loses a clause gets another
// answer. What the rewrite does not know, or what SQL Server itself would
// refuse (LIMIT, a GROUP BY on a number, OFFSET without an ORDER BY, an
// ORDER BY in a subquery without TOP or OFFSET, TOP beside OFFSET), is
// refused with an error, so nothing is answered by default.
//
// Text columns compare as SQL Server's default collation does (case and
// trailing spaces ignored) and AVG over whole numbers stays whole, as the
// server's. The rows of a statement without an ORDER BY come in the reverse
// of SQLite's order, which no server promises. Texts joined by + and the server's own functions are not run.
// Each statement gets a database of its own, so calls from any thread are
// safe while the tables are not changed; a statement runs for five seconds
// and returns 100000 rows at the most.
#pragma once

#include "TdsStandIn.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class QJsonObject;

namespace zelmora_test {

// A T-SQL statement in SQLite's syntax, or why it is refused (the message
// SQL Server would give where it would refuse it too).
struct TsqlRewrite {
    std::string sql;
    std::string error;
    bool ordered = false; // the statement as a whole has an ORDER BY
};
TsqlRewrite sqliteFromTsql(const std::string &text);

class TdsTables {
public:
    // A table of the rows given, named "schema.table" or "table" (in dbo),
    // brackets allowed.
    void add(const std::string &name, TdsResult table);
    bool empty() const { return m_tables.empty(); }
    // The answer to a query (SELECT or WITH), its "@P1"… bound to the values
    // given; nullopt when there are no tables or the text is no query.
    std::optional<TdsAnswer> evaluate(const std::string &text,
                                      const std::vector<std::pair<std::string, std::string>> &parameters = {}) const;

private:
    std::vector<std::pair<std::string, TdsResult>> m_tables;
};

// A result set as a fixture writes it: {"columns": [{"name", "type",
// "length", "precision", "scale"}], "rows": [[...]]}.
TdsResult tdsResultFromJson(const QJsonObject &set);

} // namespace zelmora_test
