/*
 * Answers three questions about an object of the tree: which SQL makes it, which objects it uses
 * or is used by, and which grants exist on it. Every such request goes through withObject, which
 * turns the tree handle into a database reference, obtains a connection and runs the work on it.
 * Definitions are put together as text from catalogue queries, in a separate function for each
 * server family. Dependencies are worked out by name from a listing of the schema and then mapped
 * back to tree objects under the store's shared lock.
 */
#include "ObjectDefinitions.h"

#include "ObjectLocation.h"
#include "Sessions.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "CatalogueSync.h"
#include "store/ObjectTree.h"
#include "text/Identifiers.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <shared_mutex>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::BoundValue;
using drivers::DriverConnection;
using drivers::ObjectKind;
using drivers::ObjectRef;
using drivers::QueryOptions;
using drivers::Status;

namespace {

using Cell = std::optional<std::string>;
using Rows = std::vector<std::vector<Cell>>;

// The rows of one statement with its values bound.
Status select(DriverConnection &connection, const std::string &sql, std::vector<BoundValue> values, Rows &rows)
{
    // The SQL must use its own server's placeholders: the queries here have ? for SQLite and MySQL
    // and $1, $2 for PostgreSQL.
    QueryOptions options;
    options.parameters = std::move(values);
    const drivers::QueryResult result = connection.run(sql, options);
    // Clearing before the status check means a failed statement leaves no rows of an earlier one
    // behind, which matters where a caller uses the same Rows twice.
    rows.clear();
    if (!result.status)
        return result.status;
    // A statement that succeeds without a result set counts as one with no rows.
    if (!result.store)
        return Status::success();
    const resultset::ResultStore &store = *result.store;
    for (std::int32_t row = 0; row < store.rowCount(); ++row) {
        std::vector<Cell> cells;
        for (int column = 0; column < store.columnCount(); ++column) {
            // NULL stays distinct from an empty string. sqliteDdl needs that to notice an entry
            // without a statement, and mariaDbDdl to tell a whole indexed column from a prefix.
            if (store.isNull(row, column))
                cells.emplace_back(std::nullopt);
            else
                cells.emplace_back(std::string(store.rawData(row, column)));
        }
        rows.push_back(std::move(cells));
    }
    return Status::success();
}

// Turns NULL into an empty string, for places where the two mean the same; where they differ, test
// the cell itself first.
std::string text(const Cell &cell) { return cell.value_or(std::string()); }

// Quoting follows connType, so it has to be the type of the server the text is meant for.
std::string quoted(const std::string &name, TCCConnType connType) { return formatIdentifier(name, connType, 0); }

// A statement as one line of the text: its own trailing semicolon and blanks
// dropped, then ";" and a line break.
void appendStatement(std::string &ddl, std::string statement)
{
    // Strips semicolons and white space in any mixture, so "SELECT 1; ;" becomes "SELECT 1". The
    // cast is needed because std::isspace is undefined for negative char values, which UTF-8 bytes
    // can be.
    while (!statement.empty() &&
           (statement.back() == ';' || std::isspace(static_cast<unsigned char>(statement.back()))))
        statement.pop_back();
    // An empty or NULL definition adds nothing, rather than a lone semicolon.
    if (statement.empty())
        return;
    ddl += statement;
    ddl += ";\n";
}

std::string notFound(const char *what, const std::string &name)
{
    return std::string("There is no ") + what + " named \"" + name + "\".";
}

// The rows of a statement that looks an object up: no row says the object
// (what, named name) is not there.
Status selectFound(DriverConnection &connection, const std::string &sql, std::vector<BoundValue> values,
                   const char *what, const std::string &name, Rows &rows)
{
    // After a success there is at least one row, so callers may read rows[0] without testing for
    // it.
    if (Status status = select(connection, sql, std::move(values), rows); !status)
        return status;
    return rows.empty() ? Status::failure(notFound(what, name)) : Status::success();
}

// ---- SQLite: the statements the file keeps in its schema table ------------------

Status sqliteDdl(DriverConnection &connection, const ObjectRef &ref, std::string &ddl)
{
    // The schema of an SQLite object is the name of an attached database, such as main. It is
    // quoted into the text because identifiers cannot be bound as values.
    const std::string master = quoted(ref.schema, ccSQLITE) + ".sqlite_master";
    const char *type = nullptr;
    const char *what = nullptr;
    // type is the value looked up in the type column and what is the word for the error message. A
    // whole schema is answered inside the switch; the other kinds go on below it.
    switch (ref.kind) {
    case ObjectKind::Table: type = "table"; what = "table"; break;
    case ObjectKind::View: type = "view"; what = "view"; break;
    case ObjectKind::Index: type = "index"; what = "index"; break;
    case ObjectKind::Trigger: type = "trigger"; what = "trigger"; break;
    case ObjectKind::Schema: {
        Rows rows;
        // Tables come first, then views, indexes and triggers, so that the tables exist before the
        // statements that name them. The underscore is a wildcard in LIKE and is therefore
        // escaped: without that, a user's table called sqlitexdata would be taken for an internal
        // sqlite_ name and left out.
        if (Status status = select(connection,
                                   "SELECT sql FROM " + master +
                                       " WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY "
                                       "CASE type WHEN 'table' THEN 0 WHEN 'view' THEN 1 WHEN 'index' THEN 2 "
                                       "ELSE 3 END, name",
                                   {}, rows);
            !status)
            return status;
        for (const auto &row : rows)
            appendStatement(ddl, text(row[0]));
        return Status::success();
    }
    default: return Status::failure("This object has no definition of its own.");
    }
    Rows rows;
    if (Status status =
            select(connection, "SELECT sql FROM " + master + " WHERE type = ? AND name = ?", {type, ref.name}, rows);
        !status)
        return status;
    // An index that SQLite made for a UNIQUE or PRIMARY KEY constraint has a row but a NULL
    // statement, so it ends here too and is reported as not found.
    if (rows.empty() || !rows[0][0]) {
        // A table or view asked for by name lets SQLite say itself that it is
        // not there.
        if (ref.kind == ObjectKind::Table || ref.kind == ObjectKind::View) {
            // LIMIT 0 makes SQLite resolve the name without reading any data. If the probe
            // succeeds after all, for example because a view was asked for as a table, the message
            // below is used instead.
            const drivers::QueryResult probe =
                connection.run("SELECT * FROM " + quoted(ref.schema, ccSQLITE) + "." + quoted(ref.name, ccSQLITE) +
                               " LIMIT 0");
            if (!probe.status)
                return probe.status;
        }
        return Status::failure(notFound(what, ref.name));
    }
    appendStatement(ddl, text(rows[0][0]));
    // Triggers on views are kept under the view's name in tbl_name, so one query serves both
    // kinds. Ordering by type puts 'index' before 'trigger'.
    if (ref.kind == ObjectKind::Table || ref.kind == ObjectKind::View) {
        // Its indexes (those a constraint makes have no statement) and
        // triggers follow it.
        if (Status status = select(connection,
                                   "SELECT sql FROM " + master +
                                       " WHERE tbl_name = ? AND type IN ('index', 'trigger') AND sql IS NOT NULL "
                                       "ORDER BY type, name",
                                   {ref.name}, rows);
            !status)
            return status;
        for (const auto &row : rows)
            appendStatement(ddl, text(row[0]));
    }
    return Status::success();
}

// ---- PostgreSQL: built from the catalogue's own definition functions ------------

// The object id and kind of a relation; the server's own message when the
// schema or relation does not exist.
Status postgresRelation(DriverConnection &connection, const std::string &schema, const std::string &name,
                        std::string &oid, char &kind)
{
    // The server quotes both names before the cast to regclass, so mixed-case names are found as
    // they are spelled. The cast raises an error for an unknown relation, and that message is what
    // the caller gets.
    Rows rows;
    if (Status status = selectFound(connection,
                                    "SELECT c.oid, c.relkind FROM pg_class c "
                                    "WHERE c.oid = (quote_ident($1) || '.' || quote_ident($2))::regclass",
                                    {schema, name}, "relation", name, rows);
        !status)
        return status;
    // The object id stays text, since it is only bound again and cast with $1::oid in later
    // queries.
    oid = text(rows[0][0]);
    // A blank kind matches no case in postgresDdl and so ends in its failure message.
    kind = text(rows[0][1]).empty() ? ' ' : text(rows[0][1])[0];
    return Status::success();
}

// Appends the first column of every row to out without clearing it. Callers build on this:
// postgresTableDdl gathers columns and then constraints in one vector, postgresDependentDdl
// indexes and then triggers. The value bound as $1 need not be a number; the ownership query
// passes a sequence's name.
Status postgresRows(DriverConnection &connection, const std::string &sql, const std::string &oid,
                    std::vector<std::string> &out)
{
    Rows rows;
    if (Status status = select(connection, sql, {oid}, rows); !status)
        return status;
    for (const auto &row : rows)
        out.push_back(text(row[0]));
    return Status::success();
}

// Writes sequences first, then the table, then the ownership of the sequences. The last two cannot
// change places, because OWNED BY names a column that has to exist.
Status postgresTableDdl(DriverConnection &connection, const std::string &qualifiedName, const std::string &oid,
                        std::string &ddl)
{
    // Sequences the table's columns own (serial columns) come first, so that
    // the defaults that draw from them can be made.
    std::vector<std::string> sequences;
    // Dependency type 'a' selects the sequences of serial columns. The sequence of an identity
    // column is recorded with type 'i' and is left out, because the IDENTITY clause creates it.
    if (Status status = postgresRows(connection,
                                     "SELECT quote_ident(n.nspname) || '.' || quote_ident(s.relname) "
                                     "FROM pg_depend d JOIN pg_class s ON s.oid = d.objid AND s.relkind = 'S' "
                                     "JOIN pg_namespace n ON n.oid = s.relnamespace "
                                     "WHERE d.refobjid = $1::oid AND d.deptype = 'a' ORDER BY 1",
                                     oid, sequences);
        !status)
        return status;
    for (const std::string &sequence : sequences)
        appendStatement(ddl, "CREATE SEQUENCE " + sequence);

    // Each entry becomes one item between the parentheses of CREATE TABLE: the columns in table
    // order, then the constraints.
    std::vector<std::string> parts;
    // Every CASE ends in an empty string because joining NULL with || would make the whole column
    // line NULL. A serial column comes out as id integer DEFAULT nextval('t_id_seq'::regclass) NOT
    // NULL. Identity columns get no NOT NULL, which IDENTITY implies, and COLLATE appears only
    // where it differs from the type's own collation. The filter drops system columns (attnum
    // below 1) and removed ones.
    if (Status status = postgresRows(
            connection,
            "SELECT quote_ident(a.attname) || ' ' || format_type(a.atttypid, a.atttypmod) "
            "|| CASE WHEN a.attcollation <> t.typcollation AND a.attcollation <> 0 "
            "THEN ' COLLATE ' || a.attcollation::regcollation::text ELSE '' END "
            "|| CASE a.attidentity WHEN 'a' THEN ' GENERATED ALWAYS AS IDENTITY' "
            "WHEN 'd' THEN ' GENERATED BY DEFAULT AS IDENTITY' ELSE '' END "
            "|| CASE WHEN a.attgenerated = 's' THEN ' GENERATED ALWAYS AS (' || pg_get_expr(d.adbin, d.adrelid) "
            "|| ') STORED' WHEN d.adbin IS NOT NULL THEN ' DEFAULT ' || pg_get_expr(d.adbin, d.adrelid) ELSE '' END "
            "|| CASE WHEN a.attnotnull AND a.attidentity = '' THEN ' NOT NULL' ELSE '' END "
            "FROM pg_attribute a JOIN pg_type t ON t.oid = a.atttypid "
            "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
            "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum",
            oid, parts);
        !status)
        return status;
    // Ordering by contype = 'f' places foreign keys last, as false sorts before true; within each
    // group the names decide.
    if (Status status = postgresRows(connection,
                                     "SELECT 'CONSTRAINT ' || quote_ident(conname) || ' ' || "
                                     "pg_get_constraintdef(oid, true) FROM pg_constraint "
                                     "WHERE conrelid = $1::oid AND contype IN ('p', 'u', 'c', 'f', 'x') "
                                     "ORDER BY contype = 'f', conname",
                                     oid, parts);
        !status)
        return status;
    std::string create = "CREATE TABLE " + qualifiedName + " (";
    // The separator goes before every item but the first, so no comma is left at the end. A table
    // without columns gives empty parentheses, which PostgreSQL accepts.
    for (std::size_t i = 0; i < parts.size(); ++i)
        create += (i ? ",\n    " : "\n    ") + parts[i];
    create += "\n)";
    appendStatement(ddl, create);
    // The sequence's name arrives already quoted by the server, so it can be used both in the text
    // and as the value cast to regclass.
    for (const std::string &sequence : sequences) {
        std::vector<std::string> owner;
        if (Status status = postgresRows(connection,
                                         "SELECT quote_ident(a.attname) FROM pg_depend d JOIN pg_attribute a "
                                         "ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid "
                                         "WHERE d.objid = $1::regclass AND d.deptype = 'a'",
                                         sequence, owner);
            !status)
            return status;
        // A sequence for which no owning column is found keeps its CREATE SEQUENCE and just gets
        // no owner.
        if (!owner.empty())
            appendStatement(ddl, "ALTER SEQUENCE " + sequence + " OWNED BY " + qualifiedName + "." + owner.front());
    }
    return Status::success();
}

// The indexes no constraint made and the triggers of a relation.
Status postgresDependentDdl(DriverConnection &connection, const std::string &oid, std::string &ddl)
{
    // Indexes behind primary key, unique and exclusion constraints are left out because the
    // table's own constraint clauses already make them. The contype filter matters: a foreign key
    // also records an index in conindid, that of the referenced table, and without the filter a
    // plain unique index used by a foreign key would disappear.
    std::vector<std::string> statements;
    if (Status status = postgresRows(connection,
                                     "SELECT pg_get_indexdef(i.indexrelid) FROM pg_index i "
                                     "JOIN pg_class c ON c.oid = i.indexrelid WHERE i.indrelid = $1::oid "
                                     "AND NOT EXISTS (SELECT 1 FROM pg_constraint k WHERE k.conindid = i.indexrelid "
                                     "AND k.contype IN ('p', 'u', 'x')) ORDER BY c.relname",
                                     oid, statements);
        !status)
        return status;
    // tgisinternal excludes the triggers that PostgreSQL creates itself to enforce constraints
    // such as foreign keys.
    if (Status status = postgresRows(connection,
                                     "SELECT pg_get_triggerdef(oid, true) FROM pg_trigger "
                                     "WHERE tgrelid = $1::oid AND NOT tgisinternal ORDER BY tgname",
                                     oid, statements);
        !status)
        return status;
    for (std::string &statement : statements)
        appendStatement(ddl, std::move(statement));
    return Status::success();
}

// Schemas and triggers are answered from the reference alone. Everything else is first looked up
// in pg_class, and the kind found there decides what is written.
Status postgresDdl(DriverConnection &connection, const ObjectRef &ref, std::string &ddl)
{
    const std::string qualifiedName = quoted(ref.schema, ccPGSQL) + "." + quoted(ref.name, ccPGSQL);
    if (ref.kind == ObjectKind::Schema) {
        appendStatement(ddl, "CREATE SCHEMA " + quoted(ref.name, ccPGSQL));
        return Status::success();
    }
    // Trigger names are unique only within one table, so the owner is part of the search.
    if (ref.kind == ObjectKind::Trigger) {
        Rows rows;
        if (Status status = selectFound(connection,
                                        "SELECT pg_get_triggerdef(t.oid, true) FROM pg_trigger t "
                                        "WHERE t.tgrelid = (quote_ident($1) || '.' || quote_ident($2))::regclass "
                                        "AND t.tgname = $3",
                                        {ref.schema, ref.owner, ref.name}, "trigger", ref.name, rows);
            !status)
            return status;
        appendStatement(ddl, text(rows[0][0]));
        return Status::success();
    }
    std::string oid;
    char kind = ' ';
    if (Status status = postgresRelation(connection, ref.schema, ref.name, oid, kind); !status)
        return status;
    // The letters are pg_class.relkind: r is an ordinary table, p a partitioned one, v a view, m a
    // materialized view and i an index. Going by the server's answer lets a materialized view get
    // its own CREATE text even though ObjectRef may call it a view.
    switch (kind) {
    case 'r':
    case 'p':
        if (Status status = postgresTableDdl(connection, qualifiedName, oid, ddl); !status)
            return status;
        return postgresDependentDdl(connection, oid, ddl);
    case 'v':
    case 'm': {
        Rows rows;
        // pg_get_viewdef returns only the query, so the CREATE part is put in front of it; its
        // closing semicolon is removed by appendStatement.
        if (Status status = select(connection, "SELECT pg_get_viewdef($1::oid, true)", {oid}, rows); !status)
            return status;
        appendStatement(ddl, std::string(kind == 'm' ? "CREATE MATERIALIZED VIEW " : "CREATE VIEW ") +
                                 qualifiedName + " AS\n" + (rows.empty() ? std::string() : text(rows[0][0])));
        return postgresDependentDdl(connection, oid, ddl);
    }
    // The constraint branch stands first in the query and pg_get_indexdef serves as the fallback,
    // with LIMIT 1 keeping a single row. An index behind a primary key is thus given as ALTER
    // TABLE ... ADD CONSTRAINT, any other as CREATE INDEX.
    case 'i': {
        Rows rows;
        // An index a constraint made is made again by its constraint.
        if (Status status = select(connection,
                                   "SELECT 'ALTER TABLE ' || k.conrelid::regclass::text || ' ADD CONSTRAINT ' || "
                                   "quote_ident(k.conname) || ' ' || pg_get_constraintdef(k.oid, true) "
                                   "FROM pg_constraint k WHERE k.conindid = $1::oid AND k.contype IN ('p', 'u', 'x') "
                                   "UNION ALL SELECT pg_get_indexdef($1::oid) LIMIT 1",
                                   {oid}, rows);
            !status)
            return status;
        appendStatement(ddl, rows.empty() ? std::string() : text(rows[0][0]));
        return Status::success();
    }
    default: return Status::failure("This object has no definition of its own.");
    }
}

// ---- MySQL and MariaDB: the server's SHOW CREATE and information schema ---------

Status mariaDbTriggers(DriverConnection &connection, TCCConnType connType, const std::string &schema,
                       const std::string &column, const std::string &value, std::string &ddl, bool &any)
{
    // column is joined into the SQL text, so it must be a column name fixed in the code, as both
    // callers pass it; value comes from the object and is bound.
    Rows rows;
    if (Status status = select(connection,
                               "SELECT TRIGGER_NAME, ACTION_TIMING, EVENT_MANIPULATION, EVENT_OBJECT_TABLE, "
                               "ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = ? AND " +
                                   column + " = ? ORDER BY TRIGGER_NAME",
                               {schema, value}, rows);
        !status)
        return status;
    // Lets the caller tell "no triggers" from "done": mariaDbDdl ignores it for a table, where
    // having none is normal, and reports a missing object when a trigger was asked for by name.
    any = !rows.empty();
    // The catalogue keeps the parts of a trigger separately, so the statement is rebuilt from
    // name, timing, event, table and body, as in CREATE TRIGGER t BEFORE INSERT ON orders FOR EACH
    // ROW and the body. Neither name carries the database, so the text applies to whichever
    // database is selected when it is run.
    for (const auto &row : rows)
        appendStatement(ddl, "CREATE TRIGGER " + quoted(text(row[0]), connType) + " " + text(row[1]) + " " +
                                 text(row[2]) + " ON " + quoted(text(row[3]), connType) + " FOR EACH ROW " +
                                 text(row[4]));
    return Status::success();
}

// The schema-qualified name serves only to ask the server. The text of views, indexes and triggers
// built here names its object without the database.
Status mariaDbDdl(DriverConnection &connection, TCCConnType connType, const ObjectRef &ref, std::string &ddl)
{
    const std::string qualifiedName = quoted(ref.schema, connType) + "." + quoted(ref.name, connType);
    switch (ref.kind) {
    case ObjectKind::Schema: appendStatement(ddl, "CREATE DATABASE " + quoted(ref.name, connType)); return {};
    case ObjectKind::Table: {
        Rows rows;
        if (Status status = select(connection, "SHOW CREATE TABLE " + qualifiedName, {}, rows); !status)
            return status;
        // SHOW CREATE TABLE returns the name in the first column and the statement in the second,
        // hence the check for two columns before reading rows[0][1].
        if (rows.empty() || rows[0].size() < 2)
            return Status::failure(notFound("table", ref.name));
        appendStatement(ddl, text(rows[0][1]));
        bool any = false;
        return mariaDbTriggers(connection, connType, ref.schema, "EVENT_OBJECT_TABLE", ref.name, ddl, any);
    }
    case ObjectKind::View: {
        Rows rows;
        // VIEW_DEFINITION holds just the query, so the text made from it carries no ALGORITHM,
        // DEFINER or SQL SECURITY clause, unlike the output of SHOW CREATE VIEW.
        if (Status status = select(connection,
                                   "SELECT VIEW_DEFINITION FROM information_schema.VIEWS "
                                   "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?",
                                   {ref.schema, ref.name}, rows);
            !status)
            return status;
        if (rows.empty()) {
            // The server names the missing view itself.
            if (Status status = select(connection, "SHOW CREATE VIEW " + qualifiedName, {}, rows); !status)
                return status;
            return Status::failure(notFound("view", ref.name));
        }
        appendStatement(ddl, "CREATE VIEW " + quoted(ref.name, connType) + " AS " + text(rows[0][0]));
        return Status::success();
    }
    case ObjectKind::Trigger: {
        bool any = false;
        if (Status status = mariaDbTriggers(connection, connType, ref.schema, "TRIGGER_NAME", ref.name, ddl, any);
            !status)
            return status;
        return any ? Status::success() : Status::failure(notFound("trigger", ref.name));
    }
    case ObjectKind::Index: {
        Rows rows;
        // Returns one row per indexed column, in index order. Index names repeat between tables,
        // so the owner is needed to pick the right one.
        if (Status status = selectFound(connection,
                                        "SELECT NON_UNIQUE, COLUMN_NAME, SUB_PART, INDEX_TYPE FROM "
                                        "information_schema.STATISTICS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? "
                                        "AND INDEX_NAME = ? ORDER BY SEQ_IN_INDEX",
                                        {ref.schema, ref.owner, ref.name}, "index", ref.name, rows);
            !status)
            return status;
        // SUB_PART is NULL when a whole column is indexed and otherwise the prefix length. Columns
        // a (whole) and b (first 10) give a, b(10), each name quoted.
        std::string columns;
        for (const auto &row : rows) {
            if (!columns.empty())
                columns += ", ";
            columns += quoted(text(row[1]), connType);
            if (row[2])
                columns += "(" + text(row[2]) + ")";
        }
        const std::string table = quoted(ref.owner, connType);
        // MySQL reserves the name PRIMARY for the primary key, which CREATE INDEX cannot make. For
        // the rest, NON_UNIQUE is "0" for a unique index, and both this and INDEX_TYPE can be read
        // from the first row because they are the same for every column of the index.
        if (ref.name == "PRIMARY")
            appendStatement(ddl, "ALTER TABLE " + table + " ADD PRIMARY KEY (" + columns + ")");
        else
            appendStatement(ddl, std::string("CREATE ") + (text(rows[0][0]) == "0" ? "UNIQUE " : "") +
                                     (text(rows[0][3]) == "FULLTEXT" ? "FULLTEXT " : "") + "INDEX " +
                                     quoted(ref.name, connType) + " ON " + table + " (" + columns + ")");
        return Status::success();
    }
    default: return Status::failure("This object has no definition of its own.");
    }
}

// ---- Dependencies ---------------------------------------------------------------

// The names a statement mentions: its words and quoted identifiers, folded
// to lower case (string literals and comments left out).
std::set<std::string> mentionedNames(std::string_view sql)
{
    // Scans the text once without parsing it, so keywords, aliases and column names land in the
    // set as well. A hit means only that the name occurs in the statement. For "SELECT * FROM
    // main.Orders" the set is select, from, main and orders; the dot separates names.
    std::set<std::string> names;
    const auto lower = [](std::string name) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return name;
    };
    std::size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        // A doubled quote needs no special case: 'it''s' is read as two literals in a row and both
        // are skipped. A literal left open ends the scan.
        if (c == '\'') {
            const std::size_t end = sql.find('\'', i + 1);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const std::size_t end = sql.find('\n', i);
            i = end == std::string_view::npos ? sql.size() : end + 1;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const std::size_t end = sql.find("*/", i + 2);
            i = end == std::string_view::npos ? sql.size() : end + 2;
        } else if (c == '"' || c == '`' || c == '[') {
            // Double quotes and backticks close with themselves and may be doubled inside a name:
            // "a""b" yields a"b. A bracketed name simply ends at the first closing bracket.
            const char close = c == '[' ? ']' : c;
            std::string name;
            std::size_t j = i + 1;
            for (; j < sql.size(); ++j) {
                if (sql[j] == close) {
                    if (close != ']' && j + 1 < sql.size() && sql[j + 1] == close) {
                        name += close;
                        ++j;
                        continue;
                    }
                    break;
                }
                name += sql[j];
            }
            names.insert(lower(name));
            // Steps over the closing quote. If the quote was never closed, i ends up past the end
            // of the text and the loop stops.
            i = j + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || static_cast<unsigned char>(c) >= 0x80) {
            // Bytes from 0x80 up count as letters, which keeps UTF-8 names in one piece. A dollar
            // sign is accepted inside a word but does not start one.
            std::size_t j = i;
            while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_' ||
                                      sql[j] == '$' || static_cast<unsigned char>(sql[j]) >= 0x80))
                ++j;
            names.insert(lower(std::string(sql.substr(i, j - i))));
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

// Has to fold exactly as mentionedNames does, since the result is looked up in the set that
// function returns.
std::string folded(std::string name)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name;
}

// One dependency: the kind and name of an object of the schema.
using Named = std::pair<ObjectKind, std::string>;

// Scans the whole statement on every call, which suits testing a single name; readBy scans once
// and then compares many names.
bool mentions(const std::string &sql, const std::string &name) { return mentionedNames(sql).count(folded(name)) > 0; }

// With usedBy false this returns what ref uses, otherwise what uses ref. It works purely on the
// listing and asks the server nothing. Kinds without a branch give an empty result, as do indexes
// and triggers when asked what uses them.
std::vector<Named> dependenciesIn(const drivers::SchemaContents &contents, const ObjectRef &ref, bool usedBy)
{
    std::vector<Named> found;
    // Keeps each object once, so a table with two foreign keys to the same table reports it a
    // single time.
    const auto add = [&found](ObjectKind kind, const std::string &name) {
        if (std::find(found.begin(), found.end(), Named{kind, name}) == found.end())
            found.emplace_back(kind, name);
    };
    // What a statement reads among the schema's tables and views, itself
    // left out.
    const auto readBy = [&](const std::string &sql, const std::string &self) {
        // Names are compared folded, but self is excluded by its exact spelling.
        const std::set<std::string> names = mentionedNames(sql);
        for (const auto &table : contents.tables) {
            if (table.name != self && names.count(folded(table.name)))
                add(ObjectKind::Table, table.name);
        }
        for (const auto &view : contents.views) {
            if (view.name != self && names.count(folded(view.name)))
                add(ObjectKind::View, view.name);
        }
    };
    if (!usedBy) {
        switch (ref.kind) {
        case ObjectKind::View:
            for (const auto &view : contents.views) {
                if (view.name == ref.name)
                    readBy(view.sql, view.name);
            }
            break;
        case ObjectKind::Table:
            for (const auto &table : contents.tables) {
                if (table.name != ref.name)
                    continue;
                for (const auto &key : table.foreignKeys) {
                    // An empty referencedSchema stands for the same schema. Keys into other
                    // schemas are passed over, because the result can name only objects of this
                    // one, and a table that refers to itself is not listed.
                    if ((key.referencedSchema.empty() || key.referencedSchema == ref.schema) &&
                        key.referencedTable != ref.name)
                        add(ObjectKind::Table, key.referencedTable);
                }
            }
            break;
        case ObjectKind::Index: add(ObjectKind::Table, ref.owner); break;
        case ObjectKind::Trigger:
            for (const auto &table : contents.tables) {
                for (const auto &trigger : table.triggers) {
                    // The owner is added explicitly because readBy leaves it out as self: a
                    // trigger on orders that writes to log reports both orders and log.
                    if (trigger.name == ref.name && table.name == ref.owner) {
                        add(ObjectKind::Table, table.name);
                        readBy(trigger.sql, table.name);
                    }
                }
            }
            for (const auto &view : contents.views) {
                for (const auto &trigger : view.triggers) {
                    if (trigger.name == ref.name && view.name == ref.owner) {
                        add(ObjectKind::View, view.name);
                        readBy(trigger.sql, view.name);
                    }
                }
            }
            break;
        default: break;
        }
    } else if (ref.kind == ObjectKind::Table || ref.kind == ObjectKind::View) {
        // Views are found by searching their text for the name, whereas tables below are found
        // through their recorded foreign keys.
        for (const auto &view : contents.views) {
            if (view.name != ref.name && mentions(view.sql, ref.name))
                add(ObjectKind::View, view.name);
        }
        for (const auto &table : contents.tables) {
            for (const auto &key : table.foreignKeys) {
                if (table.name != ref.name && key.referencedTable == ref.name &&
                    (key.referencedSchema.empty() || key.referencedSchema == ref.schema))
                    add(ObjectKind::Table, table.name);
            }
            for (const auto &trigger : table.triggers) {
                // A trigger that names its table is judged by that name; one that leaves it empty
                // belongs to the table it is listed under.
                if (trigger.table == ref.name || (table.name == ref.name && trigger.table.empty()))
                    add(ObjectKind::Trigger, trigger.name);
            }
        }
        for (const auto &view : contents.views) {
            for (const auto &trigger : view.triggers) {
                if (view.name == ref.name)
                    add(ObjectKind::Trigger, trigger.name);
            }
        }
    }
    // Sorts by name alone, so objects of different kinds with equal names may come in either
    // order.
    std::sort(found.begin(), found.end(), [](const Named &a, const Named &b) { return a.second < b.second; });
    return found;
}

// The tree objects below schema by kind and name: its tables and views, and
// the triggers and indexes in their lists or the schema's own.
void collectTreeObjects(KorObject &holder, std::map<Named, void *> &objects, int depth)
{
    // Goes through every property that is an object list rather than fixed numbers, because the
    // numbers differ between server systems. The caller must hold the store's lock throughout, as
    // objectDependencies does.
    holder.properties().forEach([&](std::int32_t number, auto &) {
        ObjectElements *elements = listOf(holder, number);
        if (!elements)
            return;
        for (const auto &element : *elements) {
            // Fields are skipped because dependenciesIn never returns one; elements without a
            // definition kind cannot be matched at all.
            const std::optional<ObjectKind> kind = kindOf(element->type());
            if (!kind || *kind == ObjectKind::Field)
                continue;
            // emplace keeps the first entry, so an object that appears both in its table's list
            // and in the schema's own is recorded once. Triggers of the same name on different
            // tables also share one key.
            objects.emplace(Named{*kind, textOf(*element, 0)}, element.get());
            // Goes down exactly one level, from the schema into its tables and views, which
            // reaches their triggers and indexes and no further.
            if (depth == 0 && (*kind == ObjectKind::Table || *kind == ObjectKind::View))
                collectTreeObjects(*element, objects, 1);
        }
    });
}

// Objects that locate cannot place in a database fail here before any connection is requested, so
// work can rely on a filled Located.
Status withObject(void *object, const std::function<Status(DriverConnection &, const Located &)> &work)
{
    const std::optional<Located> located = locate(object);
    if (!located)
        return Status::failure("This object has no definition in a database.");
    return withDatabaseConnection(object, [&](DriverConnection &connection) { return work(connection, *located); });
}

} // namespace

// Consults only the tree. True means the object can be located, not that its server will be able
// to give a definition.
bool hasDefinition(void *object) { return locate(object).has_value(); }

// The builders append statement by statement, so a late error, say in the trigger query after the
// table was written, would leave half a script in ddl. It is therefore emptied again on failure,
// and callers get the full text or none.
Status objectDdl(void *object, std::string &ddl)
{
    ddl.clear();
    const Status status = withObject(object, [&ddl](DriverConnection &connection, const Located &located) {
        // The branch follows the type the connection reports, and MySQL and MariaDB share one
        // builder that receives the type for quoting.
        switch (connection.connType()) {
        case ccSQLITE: return sqliteDdl(connection, located.ref, ddl);
        case ccPGSQL: return postgresDdl(connection, located.ref, ddl);
        case ccMYSQL:
        case ccMARIADB: return mariaDbDdl(connection, connection.connType(), located.ref, ddl);
        default: return Status::failure("Definitions are not available for this connection.");
        }
    });
    if (!status)
        ddl.clear();
    return status;
}

// Works in two stages: names are collected while the connection is in use, then looked up in the
// tree. The results are plain addresses that do not keep the objects alive.
Status objectDependencies(void *object, bool usedBy, std::vector<void *> &found)
{
    found.clear();
    std::vector<Named> named;
    Located where;
    if (Status status = withObject(object,
                                   [&](DriverConnection &connection, const Located &located) {
                                       where = located;
                                       drivers::SchemaContents contents;
                                       if (Status listed = connection.listSchema(located.ref.schema, contents);
                                           !listed)
                                           return listed;
                                       named = dependenciesIn(contents, located.ref, usedBy);
                                       return Status::success();
                                   });
        !status)
        return status;
    // The tree is locked only after the server has answered, so a slow listing does not hold up
    // others who need the store.
    std::map<Named, void *> objects;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        // If the schema has left the tree in the meantime the map stays empty, and the call
        // succeeds with no results.
        if (KorObject *schema = ObjectStore::instance().findLocked(where.schema))
            collectTreeObjects(*schema, objects, 0);
    }
    // Goes through named rather than the map so that the order by name is kept. A dependency the
    // tree does not list at present is silently left out.
    for (const Named &item : named) {
        if (const auto at = objects.find(item); at != objects.end())
            found.push_back(at->second);
    }
    return Status::success();
}

Status objectPrivileges(void *object, std::vector<std::string> &grants)
{
    grants.clear();
    return withObject(object, [&grants](DriverConnection &connection, const Located &located) {
        Rows rows;
        const ObjectRef &ref = located.ref;
        // The grants on a schema, or on the table or view (for its parts:
        // the one they belong to), by the system's own catalogue.
        const char *onSchema = nullptr;
        const char *onRelation = nullptr;
        switch (connection.connType()) {
        // SQLite has no grants, so this is a success with an empty list and not an error.
        case ccSQLITE: return Status::success();
        case ccPGSQL:
            // aclexplode turns the schema's access list into one row per grantee and privilege.
            // When nspacl is NULL, meaning that only the default privileges apply, there are no
            // rows and the list stays empty.
            onSchema = "SELECT grantee::regrole::text, privilege_type FROM "
                       "(SELECT (aclexplode(nspacl)).* FROM pg_namespace WHERE nspname = $1) a ORDER BY 1, 2";
            onRelation = "SELECT grantee, privilege_type FROM information_schema.table_privileges "
                         "WHERE table_schema = $1 AND table_name = $2 ORDER BY grantee, privilege_type";
            break;
        case ccMYSQL:
        case ccMARIADB:
            onSchema = "SELECT GRANTEE, PRIVILEGE_TYPE FROM information_schema.SCHEMA_PRIVILEGES "
                       "WHERE TABLE_SCHEMA = ? ORDER BY GRANTEE, PRIVILEGE_TYPE";
            onRelation = "SELECT GRANTEE, PRIVILEGE_TYPE FROM information_schema.TABLE_PRIVILEGES "
                         "WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ? ORDER BY GRANTEE, PRIVILEGE_TYPE";
            break;
        default: return Status::failure("Privileges are not available for this connection.");
        }
        // An index or trigger has no grants of its own here, so its owner is asked about instead:
        // for an index on orders, the grants of orders are returned.
        const bool relation = ref.kind == ObjectKind::Table || ref.kind == ObjectKind::View;
        // The schema queries take one value and the relation queries two, so each statement has to
        // be paired with its own parameter list.
        const Status status =
            ref.kind == ObjectKind::Schema
                ? select(connection, onSchema, {ref.name}, rows)
                : select(connection, onRelation, {ref.schema, relation ? ref.name : ref.owner}, rows);
        if (!status)
            return status;
        // Each entry reads like "app: SELECT", one for each privilege, in the order the query
        // sorted them.
        for (const auto &row : rows)
            grants.push_back(text(row[0]) + ": " + text(row[1]));
        return Status::success();
    });
}

} // namespace korlib::dbtree
