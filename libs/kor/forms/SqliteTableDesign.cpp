#include "SqliteTableDesign.h"

#include "FormMessages.h"
#include "KorInterface.h"
#include "ObjectCopy.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace korlib::forms {

namespace {

using namespace libkorInterface;
using namespace dbtree;

struct Column {
    std::string name;
    std::string oldName;
    std::string type;
    bool notNull = false;
    std::string defaultValue;
    std::int32_t keyPosition = 0;
};

std::string text(const ObjectCopy &copy, std::int32_t number)
{
    const StoredText *value = copy.valueOf<StoredText>(number);
    return value ? value->bytes : std::string();
}

std::int32_t int32(const ObjectCopy &copy, std::int32_t number)
{
    const std::int32_t *value = copy.valueOf<std::int32_t>(number);
    return value ? *value : 0;
}

std::string quoted(const std::string &name)
{
    std::string out = "\"";
    for (const char c : name) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::vector<Column> columnsOf(const ObjectCopy &table)
{
    std::vector<Column> columns;
    for (const ObjectCopy::Property &property : table.properties) {
        if (property.number != TableProp::Fields)
            continue;
        for (const ObjectCopy &field : property.objects) {
            Column column;
            column.name = text(field, FieldProp::Name);
            column.oldName = text(field, FieldProp::OldName);
            column.type = text(field, FieldProp::Type);
            column.notNull = int32(field, FieldProp::IsNullable) == SQLiteTriStateBoolNo;
            column.defaultValue = text(field, FieldProp::DefaultValue);
            column.keyPosition = int32(field, FieldProp::PrimaryKeyPosition);
            columns.push_back(std::move(column));
        }
    }
    return columns;
}

// A declared type is a type name with an optional size: "VARCHAR(20)",
// "DECIMAL(10, 2)", "UNSIGNED BIG INT".
bool plainType(const std::string &type)
{
    return std::all_of(type.begin(), type.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ' ' || c == '_' || c == '(' || c == ')' || c == ',' || c == '.' || c == '+' ||
               c == '-';
    });
}

// A default is one expression: no statement end outside its quotes, and
// every quote closed.
bool oneExpression(const std::string &expression)
{
    char quote = 0;
    for (const char c : expression) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
            quote = c == '[' ? ']' : c;
        } else if (c == ';') {
            return false;
        }
    }
    return quote == 0 && expression.find("--") == std::string::npos && expression.find("/*") == std::string::npos;
}

// Why a column cannot be written as given; empty when it can.
std::string columnProblem(const Column &column)
{
    if (!plainType(column.type))
        return "-- The type of the column " + quoted(column.name) + " is not a type name.\n";
    if (!oneExpression(column.defaultValue))
        return "-- The default of the column " + quoted(column.name) + " is not one expression.\n";
    return {};
}

std::string columnText(const Column &column, bool inlineKey)
{
    std::string out = quoted(column.name);
    if (!column.type.empty())
        out += " " + column.type;
    if (inlineKey)
        out += " PRIMARY KEY";
    if (column.notNull)
        out += " NOT NULL";
    if (!column.defaultValue.empty())
        out += " DEFAULT " + column.defaultValue;
    return out;
}

std::string createStatement(const ObjectCopy &table, const std::string &name)
{
    const std::vector<Column> columns = columnsOf(table);
    std::vector<const Column *> key;
    for (const Column &column : columns)
        if (column.keyPosition > 0)
            key.push_back(&column);
    std::sort(key.begin(), key.end(), [](const Column *a, const Column *b) { return a->keyPosition < b->keyPosition; });
    std::string problems;
    for (const Column &column : columns)
        problems += columnProblem(column);
    if (!problems.empty())
        return problems;
    std::string out = "CREATE TABLE " + quoted(name) + " (";
    const char *separator = "\n  ";
    for (const Column &column : columns) {
        out += separator + columnText(column, key.size() == 1 && key.front() == &column);
        separator = ",\n  ";
    }
    if (key.size() > 1) {
        out += separator + std::string("PRIMARY KEY (");
        for (std::size_t i = 0; i < key.size(); ++i)
            out += (i ? ", " : "") + quoted(key[i]->name);
        out += ")";
    }
    return out + "\n);\n";
}

bool sameDefinition(const Column &a, const Column &b)
{
    return a.type == b.type && a.notNull == b.notNull && a.defaultValue == b.defaultValue &&
           a.keyPosition == b.keyPosition;
}

// The ALTER TABLE statements that turn original into working; a column
// change SQLite cannot make in place becomes a comment line.
std::string alterStatements(const ObjectCopy &original, const ObjectCopy &working)
{
    const std::string oldName = text(original, TableProp::Name);
    const std::string newName = text(working, TableProp::Name);
    const std::vector<Column> before = columnsOf(original);
    const std::vector<Column> after = columnsOf(working);
    std::map<std::string, const Column *> byName;
    for (const Column &column : before)
        byName[column.name] = &column;
    const auto inAfter = [&](const std::string &name) {
        return std::any_of(after.begin(), after.end(), [&](const Column &c) { return c.name == name; });
    };

    std::string out;
    std::string table = quoted(oldName);
    if (!newName.empty() && newName != oldName) {
        out += "ALTER TABLE " + table + " RENAME TO " + quoted(newName) + ";\n";
        table = quoted(newName);
    }
    std::vector<std::string> kept;
    for (const Column &column : after) {
        const Column *was = nullptr;
        if (const auto found = byName.find(column.name); found != byName.end()) {
            was = found->second;
        } else if (!column.oldName.empty() && column.oldName != column.name && !inAfter(column.oldName)) {
            if (const auto found = byName.find(column.oldName); found != byName.end()) {
                was = found->second;
                out += "ALTER TABLE " + table + " RENAME COLUMN " + quoted(column.oldName) + " TO " +
                       quoted(column.name) + ";\n";
            }
        }
        if (!was) {
            const std::string problem = columnProblem(column);
            out += problem.empty() ? "ALTER TABLE " + table + " ADD COLUMN " + columnText(column, false) + ";\n"
                                   : problem;
            continue;
        }
        kept.push_back(was->name);
        if (!sameDefinition(*was, column))
            out += "-- The column " + quoted(column.name) +
                   " cannot change its type, NOT NULL, default or key in place.\n";
    }
    for (const Column &column : before)
        if (std::find(kept.begin(), kept.end(), column.name) == kept.end())
            out += "ALTER TABLE " + table + " DROP COLUMN " + quoted(column.name) + ";\n";
    return out;
}

// The statements of a script, one per ";\n"-ended line run; comments are
// kept apart so that the caller can refuse them.
std::vector<std::string> statementsOf(const std::string &script)
{
    std::vector<std::string> statements;
    std::size_t start = 0;
    while (start < script.size()) {
        std::size_t end = script.find(";\n", start);
        const bool comment = script.compare(start, 2, "--") == 0;
        if (comment)
            end = script.find('\n', start);
        if (end == std::string::npos)
            end = script.size();
        std::string statement = script.substr(start, end - start + (comment ? 0 : 1));
        if (!statement.empty() && statement != ";")
            statements.push_back(std::move(statement));
        start = end + (comment ? 1 : 2);
    }
    return statements;
}

bool execute(void *place, const std::string &script)
{
    const std::vector<std::string> statements = statementsOf(script);
    for (const std::string &statement : statements)
        if (statement.compare(0, 2, "--") == 0) {
            showError("The table was not saved: " + statement.substr(3));
            return false;
        }
    const drivers::Status status = withDatabaseConnection(place, [&](drivers::DriverConnection &connection) {
        if (const drivers::QueryResult begun = connection.run("BEGIN"); !begun.status)
            return begun.status;
        for (const std::string &statement : statements) {
            const drivers::QueryResult result = connection.run(statement);
            if (!result.status) {
                connection.run("ROLLBACK");
                return result.status;
            }
        }
        return connection.run("COMMIT").status;
    });
    if (!status) {
        showError("The table was not saved: " + status.message);
        return false;
    }
    return true;
}

} // namespace

DesignRules sqliteTableDesignRules()
{
    DesignRules rules;
    rules.nameProperty = TableProp::Name;
    rules.listInParent = [](std::uint32_t parentType) {
        return parentType == Schema_SQLITE ? std::int32_t(SchemaProp::Tables) : -1;
    };
    rules.definition = [](const ObjectCopy &table) -> std::optional<std::string> {
        return createStatement(table, text(table, TableProp::Name));
    };
    rules.saveStatement = [](const ObjectCopy *original, const ObjectCopy &working, bool saveAs,
                             const std::string &newName) -> std::optional<std::string> {
        if (!original || saveAs)
            return createStatement(working, newName.empty() ? text(working, TableProp::Name) : newName);
        return alterStatements(*original, working);
    };
    rules.execute = &execute;
    return rules;
}

} // namespace korlib::forms
