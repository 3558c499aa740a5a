// Fragments of SQLite statements built from names. A name reaches SQLite only
// as a bound value or as a quoted identifier made here.
#pragma once

#include "Driver.h"
#include "SqliteApi.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3_stmt;

namespace korlib::drivers::sqlite {

// name in double quotes, a double quote inside doubled. nullopt for a name
// SQLite cannot hold (one with a zero character).
std::optional<std::string> quoteIdentifier(std::string_view name);

// The CREATE TABLE, VIEW, INDEX or TRIGGER statement sql (as SQLite keeps it
// in its schema table) with the created object's name replaced by
// qualifiedName (already quoted) and any TEMP keyword left out, so that the
// qualifier alone decides the schema. nullopt when sql does not have that
// shape.
std::optional<std::string> renameCreateStatement(std::string_view sql, std::string_view qualifiedName);

// The expressions of the generated columns of a CREATE TABLE statement, by
// column name (unquoted) as written: the text between the brackets of
// "[GENERATED ALWAYS] AS (...)", kept as it stands. SQLite's own catalogue
// does not report them. Empty for any other statement.
std::map<std::string, std::string> generatedColumnExpressions(std::string_view createTableSql);

// The check constraints of a CREATE TABLE statement, of the table and of
// its columns alike, in the order written: the name given after CONSTRAINT
// (empty for none) and the text between the brackets of CHECK (...), kept
// as it stands. SQLite's own catalogue does not report them.
struct CheckConstraint {
    std::string name;
    std::string expression;
};
std::vector<CheckConstraint> checkConstraints(std::string_view createTableSql);

// The columns of "UPDATE OF a, b" in a CREATE TRIGGER statement, unquoted;
// empty for a trigger of any other event.
std::vector<std::string> triggerUpdateColumns(std::string_view createTriggerSql);

// Binds values to the marks of stmt when it is the first statement of a
// text (boundYet false; it is then set). A text of several statements takes
// values only in its first; a count of values other than the statement's
// marks is refused, so a statement never runs without the values meant for
// it. The calls go through api, the library that prepared stmt.
Status bindValues(const SqliteApi &api, sqlite3_stmt *stmt, const std::vector<BoundValue> &values, bool &boundYet);

} // namespace korlib::drivers::sqlite
