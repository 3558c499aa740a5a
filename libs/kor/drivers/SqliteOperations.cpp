// The object operations of a SQLite connection: dropping, renaming,
// emptying, truncating and copying tables, views, indexes and triggers.
#include "SqliteConnectionParts.h"

namespace korlib::drivers {

using namespace sqliteparts;

// --- Object operations -----------------------------------------------------------------

Status SqliteConnection::inSavepoint(const std::function<Status()> &work)
{
    // Savepoints nest, so this works inside a transaction the caller has open as well as outside
    // one; outside, SAVEPOINT starts a transaction and the matching RELEASE commits it.
    if (Status status = execShielded("SAVEPOINT zelmora_operation"); !status)
        return status;
    Status status = work();
    if (status)
        status = execShielded("RELEASE zelmora_operation");
    // A failed RELEASE lands here too, not just failed work. ROLLBACK TO undoes the changes but
    // leaves the savepoint open, so the second RELEASE is needed to close it. The results of both
    // are dropped so that the caller gets the first error.
    if (!status) {
        execShielded("ROLLBACK TO zelmora_operation");
        execShielded("RELEASE zelmora_operation");
    }
    return status;
}

// Foreign-key enforcement can only be switched outside a transaction;
// inside one the connection's setting stays.
Status SqliteConnection::withForeignKeys(ForeignKeyChecks checks, const std::function<Status()> &work)
{
    if (checks == ForeignKeyChecks::Default)
        return work();
    Stmt read(*m_api);
    bool was = false;
    if (read.prepare(m_db, "PRAGMA foreign_keys") == SQLITE_OK && read.step() == SQLITE_ROW)
        was = read.integer(0) != 0;
    const bool wanted = checks == ForeignKeyChecks::Enable;
    if (was != wanted)
        exec(wanted ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
    const Status status = work();
    if (was != wanted)
        exec(was ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
    return status;
}

// Fetches the CREATE statement SQLite stores for an object; sql is changed only on success. Type
// and name are compared exactly, case included, so they must be spelt as the schema has them.
Status SqliteConnection::schemaSql(const std::string &schema, const char *type, const std::string &name,
                                   std::string &sql)
{
    const auto master = qualified(schema, "sqlite_master");
    if (!master)
        return Status::failure(ZeroInNameMessage);
    Stmt stmt(*m_api);
    if (const int rc = stmt.prepare(m_db, "SELECT sql FROM " + *master + " WHERE type = ?1 AND name = ?2");
        rc != SQLITE_OK)
        return error(rc);
    stmt.bindText(1, type);
    stmt.bindText(2, name);
    // Indexes that SQLite makes itself for UNIQUE and PRIMARY KEY constraints have a row with a
    // null sql. They are reported as absent, since there is no statement to run again.
    if (stmt.step() != SQLITE_ROW || stmt.isNull(0))
        return Status::failure("There is no " + std::string(type) + " named \"" + name + "\".");
    sql = stmt.text(0);
    return Status::success();
}

// Builds one statement according to the kind and runs it under the wanted foreign-key setting.
// That setting matters for tables: with enforcement on, DROP TABLE first deletes the rows, which
// can violate references from other tables.
Status SqliteConnection::dropObject(const ObjectRef &object, ForeignKeyChecks checks)
{
    Call call(*this);
    if (!m_db)
        return Status::failure(ClosedMessage);
    std::string sql;
    switch (object.kind) {
    case ObjectKind::Table:
    case ObjectKind::View:
    case ObjectKind::Index:
    case ObjectKind::Trigger: {
        const auto name = qualified(object.schema, object.name);
        // Names cannot be bound as parameters, so they are quoted into the text. The text is run
        // as a C string, which a zero byte in a name would cut short.
        if (!name)
            return Status::failure(ZeroInNameMessage);
        sql = "DROP " + upper(typeWord(object.kind)) + " " + *name;
        break;
    }
    case ObjectKind::Field: {
        // For a field, owner is the table and name is the column.
        const auto table = qualified(object.schema, object.owner);
        const auto field = sqlite::quoteIdentifier(object.name);
        if (!table || !field)
            return Status::failure(ZeroInNameMessage);
        sql = "ALTER TABLE " + *table + " DROP COLUMN " + *field;
        break;
    }
    case ObjectKind::ForeignKey:
        return Status::failure("A foreign key of SQLite is part of its table's definition and cannot be deleted "
                               "on its own.");
    case ObjectKind::Schema: return notAvailable("Deleting schemas");
    }
    return withForeignKeys(checks, [&] { return exec(sql.c_str()); });
}

// Renames by dropping the object and running its stored definition again with the new name put in.
// Both statements are ready before anything is changed, so an unreadable definition leaves the
// object alone.
Status SqliteConnection::recreateUnderName(const ObjectRef &object, const char *type, const std::string &newName)
{
    std::string sql;
    if (Status status = schemaSql(object.schema, type, object.name, sql); !status)
        return status;
    const auto oldName = qualified(object.schema, object.name);
    // The stored definition carries no schema name; without the qualified target, an object of an
    // attached database would be made again in main.
    const auto target = qualified(object.schema, newName);
    if (!oldName || !target)
        return Status::failure(ZeroInNameMessage);
    const auto created = sqlite::renameCreateStatement(sql, *target);
    if (!created)
        return Status::failure("The definition of \"" + object.name + "\" could not be read.");
    const std::string drop = "DROP " + upper(type) + " " + *oldName;
    // The drop comes first because SQLite ignores case in names: renaming "v" to "V" would
    // otherwise clash with the old object. If the CREATE fails, for instance because the name is
    // taken, the savepoint brings the dropped object back.
    return inSavepoint([&]() -> Status {
        if (Status status = exec(drop.c_str()); !status)
            return status;
        return exec(created->c_str());
    });
}

Status SqliteConnection::renameObject(const ObjectRef &object, const std::string &newName)
{
    Call call(*this);
    if (!m_db)
        return Status::failure(ClosedMessage);
    if (newName.empty())
        return Status::failure("The new name is empty.");
    const auto quotedNew = sqlite::quoteIdentifier(newName);
    if (!quotedNew)
        return Status::failure(ZeroInNameMessage);
    switch (object.kind) {
    case ObjectKind::Table: {
        const auto name = qualified(object.schema, object.name);
        if (!name)
            return Status::failure(ZeroInNameMessage);
        // RENAME TO takes a bare name, as a table cannot move to another schema this way; hence
        // quotedNew and not a qualified name.
        return exec(("ALTER TABLE " + *name + " RENAME TO " + *quotedNew).c_str());
    }
    case ObjectKind::Field: {
        const auto table = qualified(object.schema, object.owner);
        const auto field = sqlite::quoteIdentifier(object.name);
        if (!table || !field)
            return Status::failure(ZeroInNameMessage);
        return exec(("ALTER TABLE " + *table + " RENAME COLUMN " + *field + " TO " + *quotedNew).c_str());
    }
    case ObjectKind::View:
    case ObjectKind::Index:
    case ObjectKind::Trigger:
        // SQLite renames only tables and columns; these are made again under
        // the new name from the definition SQLite keeps.
        return recreateUnderName(object, typeWord(object.kind), newName);
    case ObjectKind::ForeignKey: return notAvailable("Renaming foreign keys");
    case ObjectKind::Schema: return notAvailable("Renaming schemas");
    }
    return notAvailable("Renaming objects");
}

// Deletes the rows only; the AUTOINCREMENT counter goes on from where it was, unlike after
// truncateTable.
Status SqliteConnection::emptyTable(const ObjectRef &table, ForeignKeyChecks checks)
{
    Call call(*this);
    if (!m_db)
        return Status::failure(ClosedMessage);
    if (table.kind != ObjectKind::Table)
        return Status::failure("Only tables can be emptied.");
    const auto name = qualified(table.schema, table.name);
    if (!name)
        return Status::failure(ZeroInNameMessage);
    const std::string sql = "DELETE FROM " + *name;
    return withForeignKeys(checks, [&] { return exec(sql.c_str()); });
}

Status SqliteConnection::truncateTable(const ObjectRef &table, ForeignKeyChecks checks)
{
    Call call(*this);
    if (!m_db)
        return Status::failure(ClosedMessage);
    if (table.kind != ObjectKind::Table)
        return Status::failure("Only tables can be truncated.");
    const auto name = qualified(table.schema, table.name);
    const auto sequence = qualified(table.schema, "sqlite_sequence");
    if (!name || !sequence)
        return Status::failure(ZeroInNameMessage);
    const std::string sql = "DELETE FROM " + *name;
    // Truncating also starts the AUTOINCREMENT counter again.
    return withForeignKeys(checks, [&] {
        // The savepoint has to be inside withForeignKeys: once it is open, SQLite would ignore the
        // switch. It ties the delete and the counter reset together, so a failed reset brings the
        // rows back.
        return inSavepoint([&]() -> Status {
            if (Status status = exec(sql.c_str()); !status)
                return status;
            std::string ignored;
            if (!schemaSql(table.schema, "table", "sqlite_sequence", ignored))
                return Status::success(); // no AUTOINCREMENT table in this schema
            Stmt reset(*m_api);
            // Without its row the counter starts afresh: after a highest id of 57 the next one is
            // 1, not 58. A table without AUTOINCREMENT matches no row, which still ends in
            // SQLITE_DONE.
            if (const int rc = reset.prepare(m_db, "DELETE FROM " + *sequence + " WHERE name = ?1"); rc != SQLITE_OK)
                return error(rc);
            reset.bindText(1, table.name);
            const int rc = reset.step();
            return rc == SQLITE_DONE ? Status::success() : error(rc);
        });
    });
}

// Runs only the object's own CREATE statement under the new name, then fills a table from the
// source. Separately created indexes and triggers are not carried over.
Status SqliteConnection::copyObject(const ObjectRef &object, const std::string &targetSchema,
                                    const std::string &newName)
{
    Call call(*this);
    if (!m_db)
        return Status::failure(ClosedMessage);
    if (object.kind != ObjectKind::Table && object.kind != ObjectKind::View)
        return Status::failure("Only tables and views can be copied.");
    if (newName.empty())
        return Status::failure("The new name is empty.");
    // An empty target schema means the object's own, and main if that is empty too: object in
    // "aux" with no target gives "aux", neither given gives "main".
    const std::string schema = targetSchema.empty() ? (object.schema.empty() ? "main" : object.schema) : targetSchema;
    const auto source = qualified(object.schema, object.name);
    const auto target = qualified(schema, newName);
    if (!source || !target)
        return Status::failure(ZeroInNameMessage);
    std::string sql;
    if (Status status = schemaSql(object.schema, typeWord(object.kind), object.name, sql); !status)
        return status;
    const auto created = sqlite::renameCreateStatement(sql, *target);
    if (!created)
        return Status::failure("The definition of \"" + object.name + "\" could not be read.");
    // A view has no rows to copy, so this single statement needs no savepoint.
    if (object.kind == ObjectKind::View)
        return exec(created->c_str());

    TableFacts facts;
    if (Status status = readTableFacts(object.schema, object.name, facts); !status)
        return status;
    if (facts.virtualTable)
        return Status::failure("Virtual tables cannot be copied.");
    std::string columns;
    for (const FieldInfo &field : facts.fields) {
        // SQLite refuses an INSERT that names a generated column; the copy computes those values
        // itself. For fields a, b and a generated g, the list holds just a and b.
        if (field.generated != GeneratedKind::None || field.hidden)
            continue;
        columns += (columns.empty() ? "" : ", ") + *sqlite::quoteIdentifier(field.name);
    }
    // The same list stands on both sides, so each value lands in its own column even where skipped
    // columns lie between.
    const std::string fill = "INSERT INTO " + *target + " (" + columns + ") SELECT " + columns + " FROM " + *source;
    // A fill that fails takes the newly created table away with it.
    return inSavepoint([&]() -> Status {
        if (Status status = exec(created->c_str()); !status)
            return status;
        // With no column left to name, the INSERT would be a syntax error, so the table stays
        // empty.
        return columns.empty() ? Status::success() : exec(fill.c_str());
    });
}

} // namespace korlib::drivers
