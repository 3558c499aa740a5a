/*
 * Builds CREATE TABLE and ALTER TABLE scripts from copies of a table object, runs them, and turns
 * a CREATE TABLE text back into such a copy. sqliteTableDesignRules hands these steps out as
 * callbacks. Going out, columnsOf flattens the field objects into Column values, from which
 * createStatement or alterStatements writes a script; a problem becomes a comment line in it, and
 * execute refuses such a script before anything runs. Coming in, readDefinition lets SQLite itself
 * parse the text and fromDefinition merges the result into the working copy. No state is kept
 * between calls.
 */
#include "SqliteTableDesign.h"

#include "FormMessages.h"
#include "KorInterface.h"
#include "ObjectCopy.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <sqlite3.h>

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

// One column in plain values, filled by columnsOf from a field object or by readDefinition from
// SQLite's own table info; only columnsOf sets oldName. A keyPosition of 0 is outside the primary
// key, and positions above 0 give the order within it.
struct Column {
    std::string name;
    std::string oldName;
    std::string type;
    bool notNull = false;
    std::string defaultValue;
    std::int32_t keyPosition = 0;
};

// Without a stored text the result is empty, so callers cannot tell a missing property from an
// empty one.
std::string text(const ObjectCopy &copy, std::int32_t number)
{
    const StoredText *value = copy.valueOf<StoredText>(number);
    return value ? value->bytes : std::string();
}

// Without a stored number the result is 0, which for a key position means that the column is not
// in the key.
std::int32_t int32(const ObjectCopy &copy, std::int32_t number)
{
    const std::int32_t *value = copy.valueOf<std::int32_t>(number);
    return value ? *value : 0;
}

// A quote inside the name is doubled, as SQL asks: a"b becomes "a""b". Names go into statements
// through here, so that a name cannot end its own quoting.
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

// The fields keep their order, which becomes the order of the columns in CREATE TABLE.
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
            // The stored state says whether null is allowed, so the sense turns round here; the
            // default state that fromDefinition writes for a nullable column gives no NOT NULL.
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
    // The parameter is unsigned char because isalnum is undefined for negative values, which bytes
    // of UTF-8 text can be. An empty type passes, as SQLite allows a column without one.
    return std::all_of(type.begin(), type.end(), [](unsigned char c) {
        return std::isalnum(c) || c == ' ' || c == '_' || c == '(' || c == ')' || c == ',' || c == '.' || c == '+' ||
               c == '-';
    });
}

// A default is one expression: no statement end outside its quotes, and
// every quote closed.
bool oneExpression(const std::string &expression)
{
    // Holds the closing character being waited for, 0 outside quotes. A doubled quote needs no
    // case of its own: in 'it''s' the second quote closes and the third opens again at once.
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
    // The comment marks are looked for in the whole text, quoted parts included, so a default of
    // 'a--b' is refused too.
    return quote == 0 && expression.find("--") == std::string::npos && expression.find("/*") == std::string::npos;
}

// Why a column cannot be written as given; empty when it can.
std::string columnProblem(const Column &column)
{
    // Both messages start with "-- " and end with a line break: statementsOf recognises them by
    // the dashes, and execute cuts off the first three characters before showing them.
    if (!plainType(column.type))
        return "-- The type of the column " + quoted(column.name) + " is not a type name.\n";
    if (!oneExpression(column.defaultValue))
        return "-- The default of the column " + quoted(column.name) + " is not one expression.\n";
    return {};
}

// Expects a column that columnProblem has passed, since type and default go in unquoted. A key
// column id of type INTEGER with inlineKey gives "id" INTEGER PRIMARY KEY.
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

// Returns either the whole statement or only the problem lines, never a mix, so a refused table
// yields nothing that could run.
std::string createStatement(const ObjectCopy &table, const std::string &name)
{
    const std::vector<Column> columns = columnsOf(table);
    // The pointers lead into columns, which is const and outlives them; the address also tells
    // below which column is the key.
    std::vector<const Column *> key;
    for (const Column &column : columns)
        if (column.keyPosition > 0)
            key.push_back(&column);
    // Only the order of the positions counts, not their values: positions 2 and 5 make the same
    // key as 1 and 2.
    std::sort(key.begin(), key.end(), [](const Column *a, const Column *b) { return a->keyPosition < b->keyPosition; });
    std::string problems;
    for (const Column &column : columns)
        problems += columnProblem(column);
    if (!problems.empty())
        return problems;
    std::string out = "CREATE TABLE " + quoted(name) + " (";
    const char *separator = "\n  ";
    for (const Column &column : columns) {
        // A key of one column is written on the column itself; a longer one needs the table
        // constraint below, as SQLite takes PRIMARY KEY on only one column.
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

// The name is left out because alterStatements handles renaming by itself; what is compared here
// is what ALTER TABLE cannot change.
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
    // The pointers lead into before, which stays unchanged for the whole function.
    std::map<std::string, const Column *> byName;
    for (const Column &column : before)
        byName[column.name] = &column;
    const auto inAfter = [&](const std::string &name) {
        return std::any_of(after.begin(), after.end(), [&](const Column &c) { return c.name == name; });
    };

    std::string out;
    // The name by which the following statements address the table. After the rename it must be
    // the new one, as the statements run in order.
    std::string table = quoted(oldName);
    if (!newName.empty() && newName != oldName) {
        out += "ALTER TABLE " + table + " RENAME TO " + quoted(newName) + ";\n";
        table = quoted(newName);
    }
    std::vector<std::string> kept;
    // Finds for each working column the original it continues: first by its name, then by its
    // former name. The former name counts only if no working column bears it now. With a before,
    // and a and b (formerly a) after, a continues a and b is added as new.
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
        // Records the original name, not the new one, so that a renamed column is not taken for a
        // dropped one below.
        kept.push_back(was->name);
        if (!sameDefinition(*was, column))
            out += "-- The column " + quoted(column.name) +
                   " cannot change its type, NOT NULL, default or key in place.\n";
    }
    // Drops come after the additions: SQLite refuses to drop a table's last column, so replacing
    // every column works only in this order.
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
        // A statement keeps its semicolon and a comment loses its line break; start then skips one
        // character after a comment and two after a statement. A last piece without an end runs to
        // the end of the script.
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
    // All lines are checked before the connection is asked for, so a script with one refused
    // change runs none of its other statements either.
    for (const std::string &statement : statements)
        if (statement.compare(0, 2, "--") == 0) {
            showError("The table was not saved: %s", {std::string_view(statement).substr(3)});
            return false;
        }
    const drivers::Status status = withDatabaseConnection(place, [&](drivers::DriverConnection &connection) {
        if (const drivers::QueryResult begun = connection.run("BEGIN"); !begun.status)
            return begun.status;
        // The first failing statement ends the run, and its own status is returned, not that of
        // the ROLLBACK, so the user sees the real cause.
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
        showError("The table was not saved: %s", {status.message});
        return false;
    }
    return true;
}

// Relies on the properties being in ascending order of number and keeps them so: a new one goes
// before the first larger number. Of an existing property only the value is replaced.
void setValue(ObjectCopy &copy, std::int32_t number, StoredValue value)
{
    auto place = std::find_if(copy.properties.begin(), copy.properties.end(),
                              [&](const ObjectCopy::Property &p) { return p.number >= number; });
    if (place != copy.properties.end() && place->number == number) {
        place->value = std::move(value);
        return;
    }
    ObjectCopy::Property property;
    property.number = number;
    property.value = std::move(value);
    copy.properties.insert(place, std::move(property));
}

// Only what a definition needs may run: no attached files, no pragmas, no
// functions that reach outside the in-memory database.
int definitionOnly(void *, int action, const char *, const char *, const char *, const char *)
{
    switch (action) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
    case SQLITE_PRAGMA:
        // A denied action makes the statement fail to compile, so sqlite3_exec stops there and
        // readDefinition reports the error.
        return SQLITE_DENY;
    default:
        return SQLITE_OK;
    }
}

struct ReadTable {
    std::string name;
    std::vector<Column> columns;
};

// Runs the definition in a database of its own in memory and reads back the
// one table it makes; nullopt, after telling the user why, otherwise.
std::optional<ReadTable> readDefinition(const std::string &sql)
{
    sqlite3 *raw = nullptr;
    if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        // SQLite can leave a handle even when opening fails, and it must be closed; closing null
        // does nothing.
        sqlite3_close(raw);
        showError("The definition could not be read: no database in memory.");
        return std::nullopt;
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3 *)> db(raw, &sqlite3_close);
    sqlite3_limit(db.get(), SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_set_authorizer(db.get(), &definitionOnly, nullptr);
    char *message = nullptr;
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string why = message ? message : "unknown error";
        sqlite3_free(message);
        showError("The definition could not be read: %s", {why});
        return std::nullopt;
    }
    sqlite3_set_authorizer(db.get(), nullptr, nullptr);

    const auto rows = [&](const std::string &query, const std::string &bound) {
        std::vector<std::vector<std::optional<std::string>>> out;
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db.get(), query.c_str(), -1, &statement, nullptr) != SQLITE_OK)
            return out;
        if (!bound.empty())
            sqlite3_bind_text(statement, 1, bound.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::optional<std::string>> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // SQLite returns null for an SQL NULL, kept as nullopt. The text belongs to the
                // statement and lasts only until the next step, so it is copied.
                const unsigned char *value = sqlite3_column_text(statement, i);
                row.push_back(value ? std::optional<std::string>(reinterpret_cast<const char *>(value))
                                    : std::nullopt);
            }
            out.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return out;
    };
    // SQLite keeps tables of its own under names starting with sqlite_, such as the one for
    // AUTOINCREMENT; the underscore is escaped because LIKE takes a bare one for any character.
    const auto tables =
        rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", {});
    if (tables.size() != 1 || !tables[0][0]) {
        showError("The definition must create exactly one table.");
        return std::nullopt;
    }
    ReadTable table;
    table.name = *tables[0][0];
    for (const auto &row : rows("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)",
                                table.name)) {
        Column column;
        column.name = row[0].value_or(std::string());
        column.type = row[1].value_or(std::string());
        column.notNull = row[2].value_or("0") != "0";
        column.defaultValue = row[3].value_or(std::string());
        // SQLite numbers the key's columns from 1 and gives 0 to the others, which is the meaning
        // of keyPosition.
        column.keyPosition = std::stoi(row[4].value_or("0"));
        table.columns.push_back(std::move(column));
    }
    return table;
}

// The working copy with the read table's name and columns; a column that
// keeps its name keeps its field (and with it what it was before).
std::optional<ObjectCopy> fromDefinition(const std::string &sql, const ObjectCopy &working)
{
    const std::optional<ReadTable> read = readDefinition(sql);
    if (!read)
        return std::nullopt;
    ObjectCopy result = working;
    setValue(result, TableProp::Name, StoredText{read->name, false});
    // Searched only after the name is set, as setValue may insert a property and so invalidate
    // iterators into the list.
    auto fields = std::find_if(result.properties.begin(), result.properties.end(),
                               [](const ObjectCopy::Property &p) { return p.number == TableProp::Fields; });
    if (fields == result.properties.end()) {
        showError("The definition could not be read: the table has no field list.");
        return std::nullopt;
    }
    std::vector<ObjectCopy> made;
    for (const Column &column : read->columns) {
        const auto kept = std::find_if(fields->objects.begin(), fields->objects.end(), [&](const ObjectCopy &field) {
            return text(field, FieldProp::Name) == column.name;
        });
        // A column with a new name starts from an empty field without OldName, so alterStatements
        // will add it and not rename an old one.
        ObjectCopy field;
        field.type = TableField_SQLITE;
        if (kept != fields->objects.end())
            field = *kept;
        setValue(field, FieldProp::Name, StoredText{column.name, false});
        setValue(field, FieldProp::Type, StoredText{column.type, false});
        setValue(field, FieldProp::IsNullable,
                 std::int32_t(column.notNull ? SQLiteTriStateBoolNo : SQLiteTriStateBoolDefault));
        setValue(field, FieldProp::DefaultValue, StoredText{column.defaultValue, false});
        setValue(field, FieldProp::PrimaryKeyPosition, column.keyPosition);
        made.push_back(std::move(field));
    }
    // The list is replaced as a whole: the columns take the order of the definition, and fields it
    // no longer names disappear.
    fields->objects = std::move(made);
    return result;
}

} // namespace

// Ties the functions above to the designer. The callbacks capture nothing, so the rules can be
// copied and kept freely.
DesignRules sqliteTableDesignRules()
{
    DesignRules rules;
    rules.nameProperty = TableProp::Name;
    // Only a SQLite schema holds tables; for any other parent -1 stands for no list.
    rules.listInParent = [](std::uint32_t parentType) {
        return parentType == Schema_SQLITE ? std::int32_t(SchemaProp::Tables) : -1;
    };
    rules.definition = [](const ObjectCopy &table) -> std::optional<std::string> {
        return createStatement(table, text(table, TableProp::Name));
    };
    rules.saveStatement = [](const ObjectCopy *original, const ObjectCopy &working, bool saveAs,
                             const std::string &newName) -> std::optional<std::string> {
        // Without an original there is nothing to alter, and saving under another name makes a new
        // table; both need the full CREATE TABLE. An empty newName falls back to the name in the
        // working copy.
        if (!original || saveAs)
            return createStatement(working, newName.empty() ? text(working, TableProp::Name) : newName);
        return alterStatements(*original, working);
    };
    rules.fromSql = [](const std::string &sql, bool, const ObjectCopy &working) {
        return fromDefinition(sql, working);
    };
    rules.execute = &execute;
    return rules;
}

} // namespace korlib::forms
