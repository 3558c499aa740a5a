// The catalogue of MySQL and MariaDB servers, read from information_schema,
// and the object operations, as these servers' own statements.
#include "MariaDbDriver.h"

#include "MariaDbTypes.h"
#include "text/LocalTimeText.h"

#include <mysql.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>

namespace korlib::drivers {

using resultset::CellView;
using mariadb::quoteIdentifier;

namespace {

const char *const ZeroInNameMessage = "Names cannot contain a zero character.";

// Turns a value into a literal for the SQL text; the catalogue queries below take their schema and
// object names in WHERE clauses through it.
std::string lit(const std::string &text) { return mariadb::literal(CellView::ofText(text)); }

// Dereferences what quoteIdentifier() returns without testing it, which is why the object
// operations refuse names with a zero character first. An empty schema leaves the name alone, so
// the server resolves it in the session's current database.
std::string qualified(const std::string &schema, const std::string &name)
{
    const auto n = quoteIdentifier(name);
    return schema.empty() ? *n : *quoteIdentifier(schema) + "." + *n;
}

// The views keep each string's full length, so a zero in the middle is found and does not end the
// search early.
bool hasZero(std::initializer_list<std::string_view> names)
{
    return std::any_of(names.begin(), names.end(),
                       [](std::string_view name) { return name.find('\0') != std::string_view::npos; });
}

bool contains(const std::string &text, const char *part) { return text.find(part) != std::string::npos; }

// NULL and an empty string come out alike. Where the difference matters, as for a default or a
// subpartition name, the caller tests the optional itself.
std::string text(const std::optional<std::string> &value) { return value.value_or(std::string()); }

// Decides which tables listTables() marks as system, and so which ones readTableDefinitions()
// leaves out.
bool systemSchema(const std::string &name)
{
    return name == "information_schema" || name == "mysql" || name == "performance_schema" || name == "sys";
}

// Ends open: the caller appends the schema's literal, any further condition and the order.
// fieldOf() reads the columns by position, so a change to this list must be matched there.
const char *const ColumnsQuery = "SELECT TABLE_NAME, COLUMN_NAME, COLUMN_TYPE, IS_NULLABLE, COLUMN_DEFAULT, EXTRA, "
                                 "COLUMN_COMMENT "
                                 "FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ";

} // namespace

// --- Fields --------------------------------------------------------------------------

namespace {

// One field from a row of ColumnsQuery, given whether the server keeps
// defaults as SQL text (MariaDB) or as bare values (MySQL).
std::uint64_t count(const std::optional<std::string> &value)
{
    // NULL gives 0, so an unknown figure and a true zero cannot be told apart afterwards.
    return value ? std::strtoull(value->c_str(), nullptr, 10) : 0;
}

// One row of information_schema.TABLES from its third column on: engine,
// row format, rows, the four sizes, auto-increment, the three times,
// collation, create options and comment.
void readTableStatus(const std::vector<std::optional<std::string>> &row, MySqlTableStatus &status)
{
    // The indexes follow the SELECT in listTables(), where 0 and 1 are the name and the type; the
    // row must have all sixteen columns.
    status.engine = text(row[2]);
    status.rowFormat = text(row[3]);
    status.rows = count(row[4]);
    status.dataLength = count(row[5]);
    status.maxDataLength = count(row[6]);
    status.indexLength = count(row[7]);
    status.dataFree = count(row[8]);
    status.autoIncrement = count(row[9]);
    status.createTime = text(row[10]);
    status.updateTime = text(row[11]);
    status.checkTime = text(row[12]);
    status.collation = text(row[13]);
    status.createOptions = text(row[14]);
    status.comment = text(row[15]);
}

// One row of information_schema.PARTITIONS: table, partition, subpartition,
// the two methods and expressions. A partition with subpartitions has one
// row per subpartition.
void addPartitionRow(const std::vector<std::optional<std::string>> &row, MySqlTableStatus &status)
{
    const std::string partition = text(row[1]);
    // Compares with the last partition only, so the rows of one partition must come together. Rows
    // p0/a, p0/b, p1/c, p1/d give the partitions p0 and p1 and leave subPartitions at 2, the count
    // for the last partition and not the total of 4.
    if (status.partitions.empty() || status.partitions.back() != partition) {
        status.partitions.push_back(partition);
        status.subPartitions = 0;
    }
    if (row[2])
        ++status.subPartitions;
    // The methods and expressions belong to the table and repeat on its rows, so writing them
    // again each time does no harm.
    status.partitionBy = text(row[3]);
    status.partitionByExpr = text(row[4]);
    status.subPartitionBy = text(row[5]);
    status.subPartitionByExpr = text(row[6]);
}

// Makes defaultValue SQL text whichever server answered, so that users of FieldInfo need not know
// how the server stores defaults. A field without a default keeps defaultValue as FieldInfo made
// it.
FieldInfo fieldOf(const std::vector<std::optional<std::string>> &row, bool defaultsAreSql)
{
    FieldInfo field;
    field.name = text(row[1]);
    field.declaredType = text(row[2]);
    field.notNull = text(row[3]) == "NO";
    const std::string extra = text(row[5]);
    if (row[4]) {
        if (defaultsAreSql) {
            // Here the bare word NULL says that the default is null, which is treated as no
            // default; a string default with that spelling would come with its quotes and so pass
            // this test.
            if (*row[4] != "NULL")
                field.defaultValue = *row[4];
        } else if (contains(extra, "DEFAULT_GENERATED")) {
            // MySQL marks a default that is an expression, such as CURRENT_TIMESTAMP, in EXTRA;
            // quoting it would turn it into a plain string.
            field.defaultValue = *row[4];
        } else {
            // A bare value becomes a string literal with its quotes doubled: it's turns into
            // 'it''s'. Numbers are quoted too, so 0 becomes '0'.
            std::string quoted = "'";
            for (const char c : *row[4])
                quoted += c == '\'' ? std::string("''") : std::string(1, c);
            field.defaultValue = quoted + "'";
        }
    }
    // PERSISTENT is MariaDB's other word for STORED. The DEFAULT_GENERATED mark contains neither
    // word, so an expression default is not taken for a generated column.
    if (contains(extra, "VIRTUAL"))
        field.generated = GeneratedKind::Virtual;
    else if (contains(extra, "STORED") || contains(extra, "PERSISTENT"))
        field.generated = GeneratedKind::Stored;
    field.hidden = contains(extra, "INVISIBLE");
    field.comment = text(row[6]);
    return field;
}

} // namespace

Status MariaDbConnection::readFields(const std::string &schema, const std::string &table,
                                     std::vector<FieldInfo> &fields)
{
    // Emptied before the query, so a failure leaves no old fields behind. A table that does not
    // exist is no failure here: it gives success with an empty list, which copyObject() relies on.
    fields.clear();
    std::vector<Row> rows;
    if (Status status = select(std::string(ColumnsQuery) + lit(schema) + " AND TABLE_NAME = " + lit(table) +
                                   " ORDER BY ORDINAL_POSITION",
                               rows);
        !status)
        return status;
    const bool defaultsAreSql = contains(serverVersion(), "MariaDB");
    for (const Row &row : rows)
        fields.push_back(fieldOf(row, defaultsAreSql));
    std::vector<Row> key;
    if (Status status = select("SELECT COLUMN_NAME, ORDINAL_POSITION FROM information_schema.KEY_COLUMN_USAGE "
                               "WHERE TABLE_SCHEMA = " +
                                   lit(schema) + " AND TABLE_NAME = " + lit(table) +
                                   " AND CONSTRAINT_NAME = 'PRIMARY'",
                               key);
        !status)
        return status;
    // ORDINAL_POSITION here is the place within the key, from 1, not the place in the table: a key
    // on (b, a) gives b the position 1 and a the position 2.
    for (const Row &part : key) {
        for (FieldInfo &field : fields) {
            if (field.name == text(part[0]))
                field.primaryKeyPosition = std::stoi(text(part[1]));
        }
    }
    return Status::success();
}

// --- Catalogue -------------------------------------------------------------------------

Status MariaDbConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    Call call(*this);
    schemas.clear();
    if (Status status = ready(); !status)
        return status;
    std::vector<Row> rows;
    if (Status status = select("SELECT SCHEMA_NAME FROM information_schema.SCHEMATA ORDER BY SCHEMA_NAME", rows);
        !status)
        return status;
    for (const Row &row : rows)
        schemas.push_back({text(row[0]), {}});
    return Status::success();
}

// What the steps of one schema's listing share: the schema, its name as a
// literal, the rows of the query now read, the tables and views by name,
// and whether the server keeps defaults as SQL (MariaDB) or as values
// (MySQL). The steps run in the order of listSchema, each one query for the
// whole schema, until the view counts and table definitions, which go one
// relation at a time.
struct MariaDbConnection::SchemaListing {
    // where holds just the schema's literal, not a condition; each query ends its own text with
    // the comparison before adding it.
    SchemaListing(MariaDbConnection &connection, const std::string &schema)
        : connection(connection), schema(schema), where(lit(schema))
    {
    }

    MariaDbConnection &connection;
    // A reference, so the string given to listSchema() must outlive the listing, which it does as
    // a local of that method.
    const std::string &schema;
    const std::string where;
    // One buffer for the queries of all steps: a step must be done with its rows before it runs
    // the next query into it.
    std::vector<Row> rows;
    // Being a map, it also decides the order in which listSchema() hands the tables over: by name.
    std::map<std::string, TableInfo> tables;
    std::map<std::string, ViewInfo> views;
    // Set in listFields() and read in listChecks() and listViews(), which must therefore run after
    // it.
    bool defaultsAreSql = false;

    Status select(const std::string &sql, std::vector<Row> &into) { return connection.select(sql, into); }
    // Runs a query whose rows each name a table of the schema first, and
    // hands each row to each with that table; rows of other tables are
    // passed over.
    Status forEachTableRow(const std::string &sql, const std::function<void(TableInfo &, const Row &)> &each);

    Status findSchema();
    Status listTables();
    Status listPartitions();
    Status listFields();
    Status listIndexes();
    Status listForeignKeys();
    Status listChecks();
    Status listTriggers();
    Status listViews();
    Status countViewRows();
    Status readTableDefinitions();
};

Status MariaDbConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    Call call(*this);
    // Reset at once and filled after the last step, so a failure on the way leaves the contents
    // empty and never half a schema.
    contents = SchemaContents();
    if (hasZero({schema}))
        return Status::failure(ZeroInNameMessage);
    if (Status status = ready(); !status)
        return status;
    SchemaListing listing(*this, schema);
    using Step = Status (SchemaListing::*)();
    // The order matters. listTables() fills the maps in which later steps look names up, and
    // listFields() must come before listIndexes(), which marks the primary key on fields already
    // there. The view and table details come last, for relations that are known by then.
    for (const Step step : {&SchemaListing::findSchema, &SchemaListing::listTables, &SchemaListing::listPartitions,
                            &SchemaListing::listFields, &SchemaListing::listIndexes, &SchemaListing::listForeignKeys,
                            &SchemaListing::listChecks, &SchemaListing::listTriggers, &SchemaListing::listViews,
                            &SchemaListing::countViewRows, &SchemaListing::readTableDefinitions}) {
        // The first step that fails ends the listing with its status; optional facts, such as
        // checks, are forgiven within their own step.
        if (Status status = (listing.*step)(); !status)
            return status;
    }
    for (auto &entry : listing.tables)
        contents.tables.push_back(std::move(entry.second));
    for (auto &entry : listing.views)
        contents.views.push_back(std::move(entry.second));
    return Status::success();
}

Status MariaDbConnection::SchemaListing::forEachTableRow(const std::string &sql,
                                                         const std::function<void(TableInfo &, const Row &)> &each)
{
    if (Status status = select(sql, rows); !status)
        return status;
    for (const Row &row : rows) {
        // A name may be missing here because it is a view, a sequence, or a table made after
        // listTables() ran.
        if (const auto table = tables.find(text(row[0])); table != tables.end())
            each(table->second, row);
    }
    return Status::success();
}

// A schema of no such name is a failure.
Status MariaDbConnection::SchemaListing::findSchema()
{
    if (Status status = select("SELECT 1 FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = " + where, rows);
        !status)
        return status;
    // information_schema answers an unknown schema with no rows and no error, so without this test
    // a mistyped name would look like an empty schema.
    if (rows.empty())
        return Status::failure("There is no schema named \"" + schema + "\".");
    return Status::success();
}

// Tables and views with what the server tells of each table's storage.
Status MariaDbConnection::SchemaListing::listTables()
{
    if (Status status = select("SELECT TABLE_NAME, TABLE_TYPE, ENGINE, ROW_FORMAT, TABLE_ROWS, DATA_LENGTH, "
                               "MAX_DATA_LENGTH, INDEX_LENGTH, DATA_FREE, AUTO_INCREMENT, CREATE_TIME, UPDATE_TIME, "
                               "CHECK_TIME, TABLE_COLLATION, CREATE_OPTIONS, TABLE_COMMENT "
                               "FROM information_schema.TABLES WHERE TABLE_SCHEMA = " +
                                   where,
                               rows);
        !status)
        return status;
    for (const Row &row : rows) {
        const std::string name = text(row[0]);
        const std::string type = text(row[1]);
        // Makes the entry with its name only; listFields(), listViews() and countViewRows() fill
        // in the rest.
        if (type == "VIEW") {
            // The type SEQUENCE goes into neither map, so the rows later queries bring for a
            // sequence are passed over.
            views[name].name = name;
        } else if (type != "SEQUENCE") {
            TableInfo &table = tables[name];
            table.name = name;
            // The tables of information_schema have the type SYSTEM VIEW but are listed as tables;
            // ordinary tables of the server's own schemas count as system too.
            table.system = type == "SYSTEM VIEW" || systemSchema(schema);
            readTableStatus(row, table.mysql);
        }
    }
    return Status::success();
}

// Each table's partitions and sub-partitions.
Status MariaDbConnection::SchemaListing::listPartitions()
{
    // A table without partitions still has one row there, with a NULL partition name, which the
    // condition drops. The order by partition position is what addPartitionRow() needs to tell
    // where a new partition starts.
    if (Status status = select("SELECT TABLE_NAME, PARTITION_NAME, SUBPARTITION_NAME, PARTITION_METHOD, "
                               "PARTITION_EXPRESSION, SUBPARTITION_METHOD, SUBPARTITION_EXPRESSION "
                               "FROM information_schema.PARTITIONS WHERE PARTITION_NAME IS NOT NULL AND TABLE_SCHEMA = " +
                                   where + " ORDER BY TABLE_NAME, PARTITION_ORDINAL_POSITION, SUBPARTITION_ORDINAL_POSITION",
                               rows);
        !status)
        return status;
    for (const Row &row : rows) {
        if (auto table = tables.find(text(row[0])); table != tables.end())
            addPartitionRow(row, table->second.mysql);
    }
    return Status::success();
}

// Fields, of tables and views alike.
Status MariaDbConnection::SchemaListing::listFields()
{
    defaultsAreSql = contains(connection.serverVersion(), "MariaDB");
    if (Status status = select(std::string(ColumnsQuery) + where + " ORDER BY TABLE_NAME, ORDINAL_POSITION", rows);
        !status)
        return status;
    // Views have their columns in the same catalogue table, so one query serves both maps; an
    // owner found in neither is passed over.
    for (const Row &row : rows) {
        const std::string owner = text(row[0]);
        if (auto table = tables.find(owner); table != tables.end())
            table->second.fields.push_back(fieldOf(row, defaultsAreSql));
        else if (auto view = views.find(owner); view != views.end())
            view->second.fields.push_back(fieldOf(row, defaultsAreSql));
    }
    return Status::success();
}

// Indexes, one row per key column; the primary key's columns mark their
// fields.
Status MariaDbConnection::SchemaListing::listIndexes()
{
    const auto addIndexColumn = [](TableInfo &table, const Row &row) {
        std::vector<IndexInfo> &indexes = table.indexes;
        const std::string name = text(row[1]);
        // A change of name starts a new index. This works because the query sorts by index name
        // within each table and then by the column's place in the index.
        if (indexes.empty() || indexes.back().name != name) {
            IndexInfo index;
            index.name = name;
            // The server's column is NON_UNIQUE, so 0 means unique.
            index.unique = text(row[2]) == "0";
            index.origin = name == "PRIMARY" ? IndexOrigin::PrimaryKey : IndexOrigin::Created;
            indexes.push_back(std::move(index));
        }
        // COLLATION is D for descending and A for ascending; NULL, for an index that keeps no
        // order, counts as not descending.
        indexes.back().columns.push_back({text(row[3]), text(row[4]) == "D", {}});
        if (name == "PRIMARY") {
            for (FieldInfo &field : table.fields) {
                // The column was just added, so the size is its place from 1: the second column of
                // the key gives 2.
                if (field.name == text(row[3]))
                    field.primaryKeyPosition = int(indexes.back().columns.size());
            }
        }
    };
    return forEachTableRow("SELECT TABLE_NAME, INDEX_NAME, NON_UNIQUE, COLUMN_NAME, COLLATION "
                           "FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = " +
                               where + " ORDER BY TABLE_NAME, INDEX_NAME, SEQ_IN_INDEX",
                           addIndexColumn);
}

// Foreign keys, one row per column.
Status MariaDbConnection::SchemaListing::listForeignKeys()
{
    const auto addKeyColumn = [&](TableInfo &table, const Row &row) {
        std::vector<ForeignKeyInfo> &keys = table.foreignKeys;
        const std::string name = text(row[1]);
        // Rows of one key come together through the query's order. A key from (a, b) to (x, y)
        // comes as two rows and ends as the columns a, b beside x, y, paired by position.
        if (keys.empty() || keys.back().name != name) {
            ForeignKeyInfo key;
            // Numbers the keys of one table from 0, in order of name; it is no identifier of the
            // server's.
            key.id = int(keys.size());
            key.name = name;
            // Filled in only for a key that leaves the schema; left empty, it means the table's
            // own schema.
            if (text(row[3]) != schema)
                key.referencedSchema = text(row[3]);
            key.referencedTable = text(row[4]);
            key.onUpdate = text(row[6]);
            key.onDelete = text(row[7]);
            key.match = text(row[8]);
            keys.push_back(std::move(key));
        }
        keys.back().columns.push_back(text(row[2]));
        keys.back().referencedColumns.push_back(text(row[5]));
    };
    // The join compares the table name as well, since MariaDB lets two tables use the same
    // constraint name and their rules would otherwise mix. Primary and unique keys sit in
    // KEY_COLUMN_USAGE too, but reference no table and drop out.
    return forEachTableRow(
        "SELECT k.TABLE_NAME, k.CONSTRAINT_NAME, k.COLUMN_NAME, k.REFERENCED_TABLE_SCHEMA, "
        "k.REFERENCED_TABLE_NAME, k.REFERENCED_COLUMN_NAME, r.UPDATE_RULE, r.DELETE_RULE, r.MATCH_OPTION "
        "FROM information_schema.KEY_COLUMN_USAGE k JOIN information_schema.REFERENTIAL_CONSTRAINTS r "
        "ON r.CONSTRAINT_SCHEMA = k.CONSTRAINT_SCHEMA AND r.CONSTRAINT_NAME = k.CONSTRAINT_NAME "
        "AND r.TABLE_NAME = k.TABLE_NAME WHERE k.TABLE_SCHEMA = " +
            where + " AND k.REFERENCED_TABLE_NAME IS NOT NULL ORDER BY k.TABLE_NAME, k.CONSTRAINT_NAME, "
                    "k.ORDINAL_POSITION",
        addKeyColumn);
}

// Checks: MariaDB names the table of each check; MySQL names checks
// uniquely within the schema and tells their table through the
// constraints.
Status MariaDbConnection::SchemaListing::listChecks()
{
    // Uses defaultsAreSql as the sign of a MariaDB server. Both queries yield table, name and
    // clause in that order, so one loop reads either.
    const std::string checks =
        defaultsAreSql
            ? "SELECT TABLE_NAME, CONSTRAINT_NAME, CHECK_CLAUSE FROM information_schema.CHECK_CONSTRAINTS "
              "WHERE CONSTRAINT_SCHEMA = " +
                  where + " ORDER BY TABLE_NAME, CONSTRAINT_NAME"
            : "SELECT t.TABLE_NAME, t.CONSTRAINT_NAME, c.CHECK_CLAUSE FROM information_schema.TABLE_CONSTRAINTS t "
              "JOIN information_schema.CHECK_CONSTRAINTS c ON c.CONSTRAINT_SCHEMA = t.CONSTRAINT_SCHEMA "
              "AND c.CONSTRAINT_NAME = t.CONSTRAINT_NAME WHERE t.CONSTRAINT_TYPE = 'CHECK' AND t.TABLE_SCHEMA = " +
                  where + " ORDER BY t.TABLE_NAME, t.CONSTRAINT_NAME";
    // A refused query leaves the tables without checks and the listing goes on; a missing
    // connection, seen by m_mysql being null, ends it, since the steps after this one need the
    // server.
    if (select(checks, rows)) { // servers older than checks have no such table
        for (const Row &row : rows) {
            if (auto table = tables.find(text(row[0])); table != tables.end())
                table->second.checks.push_back(checkInfo(text(row[1]), text(row[2])));
        }
    } else if (!connection.m_mysql) {
        return Status::failure("The connection to the server was lost. The next statement connects again.");
    }
    return Status::success();
}

// Triggers, with the statement that makes each.
Status MariaDbConnection::SchemaListing::listTriggers()
{
    if (Status status = select("SELECT TRIGGER_NAME, EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, "
                               "ACTION_STATEMENT FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " +
                                   where + " ORDER BY TRIGGER_NAME",
                               rows);
        !status)
        return status;
    for (const Row &row : rows) {
        const std::string owner = text(row[1]);
        // The catalogue stores the parts of a trigger, so the statement is put together again:
        // name, timing, event, table, then the body.
        TriggerInfo trigger = triggerInfo(text(row[0]), owner,
                                          "CREATE TRIGGER " + *quoteIdentifier(text(row[0])) + " " + text(row[2]) +
                                              " " + text(row[3]) + " ON " + *quoteIdentifier(owner) +
                                              " FOR EACH ROW " + text(row[4]));
        if (auto table = tables.find(owner); table != tables.end())
            table->second.triggers.push_back(std::move(trigger));
    }
    return Status::success();
}

// Each view's definition and facts; MySQL keeps no algorithm among a
// view's columns.
Status MariaDbConnection::SchemaListing::listViews()
{
    // For MySQL an empty literal takes the place of ALGORITHM, so that the row has seven columns
    // either way and row[6] can be read.
    if (Status status = select(std::string("SELECT TABLE_NAME, VIEW_DEFINITION, CHECK_OPTION, IS_UPDATABLE, DEFINER, "
                                           "SECURITY_TYPE, ") +
                                   (defaultsAreSql ? "ALGORITHM" : "''") +
                                   " FROM information_schema.VIEWS WHERE TABLE_SCHEMA = " + where,
                               rows);
        !status)
        return status;
    for (const Row &row : rows) {
        if (auto view = views.find(text(row[0])); view != views.end()) {
            // Built from the stored SELECT alone; the check option, definer, security and
            // algorithm are kept beside it in facts and are not part of this text.
            view->second.sql = "CREATE VIEW " + *quoteIdentifier(view->first) + " AS " + text(row[1]);
            ViewFacts &facts = view->second.facts;
            facts.checkOption = text(row[2]);
            facts.updatable = text(row[3]) == "YES";
            facts.definer = text(row[4]);
            facts.security = text(row[5]);
            facts.algorithm = text(row[6]);
        }
    }
    return Status::success();
}

// Every view's rows, counted, each within its time limit.
Status MariaDbConnection::SchemaListing::countViewRows()
{
    for (auto &[name, view] : views) {
        // qualified() needs names it can quote, so a view with a zero character in its name is
        // left uncounted.
        if (hasZero({name}))
            continue;
        if (Status status = connection.countViewRows(qualified(schema, name), view.facts.rows); !status)
            return status;
        // The time of the count is noted only where rows tests true after the call, so it never
        // stands beside a count that was not made.
        if (view.facts.rows)
            view.facts.rowsCounted = localTimeText(std::chrono::system_clock::now());
    }
    return Status::success();
}

// The server's own definition of each table.
Status MariaDbConnection::SchemaListing::readTableDefinitions()
{
    for (auto &[name, table] : tables) {
        if (table.system)
            continue;
        // SHOW CREATE TABLE answers with the name and then the statement, hence the second column.
        // One table the user may not read just keeps an empty definition; a lost connection ends
        // the listing.
        if (select("SHOW CREATE TABLE " + qualified(schema, name), rows) && !rows.empty() && rows[0].size() > 1)
            table.sql = text(rows[0][1]);
        else if (!connection.m_mysql)
            return Status::failure("The connection to the server was lost. The next statement connects again.");
    }
    return Status::success();
}

// --- Object operations ---------------------------------------------------------------------

Status MariaDbConnection::withForeignKeys(ForeignKeyChecks checks, const std::function<Status()> &work)
{
    // Without a wish the session's setting is neither read nor changed.
    if (checks == ForeignKeyChecks::Default)
        return work();
    std::vector<Row> rows;
    // The server's usual setting is on, and that is assumed when the variable cannot be read.
    bool was = true;
    if (select("SELECT @@SESSION.FOREIGN_KEY_CHECKS", rows) && !rows.empty())
        was = text(rows[0][0]) != "0";
    const bool wanted = checks == ForeignKeyChecks::Enable;
    // Touches the setting only where it differs. With checks on and Disable asked for, it sends =
    // 0, runs the work and then sends = 1; with checks already off, just the work runs.
    if (was != wanted) {
        if (Status status = exec(wanted ? "SET FOREIGN_KEY_CHECKS = 1" : "SET FOREIGN_KEY_CHECKS = 0"); !status)
            return status;
    }
    // Kept apart so that putting the setting back, which also happens after failed work, does not
    // replace the work's own status.
    const Status status = work();
    // The setting belongs to the session, so with the connection gone there is nothing to put
    // back.
    if (was != wanted && m_mysql)
        exec(was ? "SET FOREIGN_KEY_CHECKS = 1" : "SET FOREIGN_KEY_CHECKS = 0");
    return status;
}

Status MariaDbConnection::dropObject(const ObjectRef &object, ForeignKeyChecks checks)
{
    Call call(*this);
    if (hasZero({object.schema, object.name, object.owner}))
        return Status::failure(ZeroInNameMessage);
    if (Status status = ready(); !status)
        return status;
    // Names the table that a field, foreign key or index belongs to; the other kinds do not use
    // it.
    const std::string owner = qualified(object.schema, object.owner);
    std::string sql;
    switch (object.kind) {
    case ObjectKind::Schema: sql = "DROP DATABASE " + *quoteIdentifier(object.name); break;
    case ObjectKind::Table: sql = "DROP TABLE " + qualified(object.schema, object.name); break;
    case ObjectKind::View: sql = "DROP VIEW " + qualified(object.schema, object.name); break;
    // Trigger names belong to the schema, so the table is not named.
    case ObjectKind::Trigger: sql = "DROP TRIGGER " + qualified(object.schema, object.name); break;
    case ObjectKind::Field: sql = "ALTER TABLE " + owner + " DROP COLUMN " + *quoteIdentifier(object.name); break;
    case ObjectKind::ForeignKey:
        sql = "ALTER TABLE " + owner + " DROP FOREIGN KEY " + *quoteIdentifier(object.name);
        break;
    case ObjectKind::Index:
        // The primary key always bears the name PRIMARY, and dropping it by its own clause spares
        // quoting that reserved word as an index name.
        sql = object.name == "PRIMARY" ? "ALTER TABLE " + owner + " DROP PRIMARY KEY"
                                       : "DROP INDEX " + *quoteIdentifier(object.name) + " ON " + owner;
        break;
    }
    return withForeignKeys(checks, [&] { return exec(sql); });
}

Status MariaDbConnection::renameObject(const ObjectRef &object, const std::string &newName)
{
    Call call(*this);
    if (newName.empty())
        return Status::failure("The new name is empty.");
    if (hasZero({object.schema, object.name, object.owner, newName}))
        return Status::failure(ZeroInNameMessage);
    if (Status status = ready(); !status)
        return status;
    const std::string owner = qualified(object.schema, object.owner);
    switch (object.kind) {
    case ObjectKind::Table:
    case ObjectKind::View:
        // RENAME TABLE takes views as well. The new name is given the old schema, so the object
        // stays where it is.
        return exec("RENAME TABLE " + qualified(object.schema, object.name) + " TO " +
                    qualified(object.schema, newName));
    case ObjectKind::Field:
        // RENAME COLUMN leaves the type and attributes alone, so the column's definition need not
        // be read and repeated.
        return exec("ALTER TABLE " + owner + " RENAME COLUMN " + *quoteIdentifier(object.name) + " TO " +
                    *quoteIdentifier(newName));
    case ObjectKind::Index:
        return exec("ALTER TABLE " + owner + " RENAME INDEX " + *quoteIdentifier(object.name) + " TO " +
                    *quoteIdentifier(newName));
    case ObjectKind::Trigger: {
        // Triggers cannot be renamed; the same trigger is made under the new
        // name before the old one goes.
        std::vector<Row> rows;
        if (Status status = select("SELECT EVENT_OBJECT_TABLE, ACTION_TIMING, EVENT_MANIPULATION, ACTION_STATEMENT "
                                   "FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = " +
                                       lit(object.schema.empty() ? std::string() : object.schema) +
                                       " AND TRIGGER_NAME = " + lit(object.name),
                                   rows);
            !status)
            return status;
        if (rows.empty())
            return Status::failure("There is no trigger named \"" + object.name + "\".");
        // Columns here are table, timing, event and body; there is no leading name as in
        // listTriggers(), so the indexes differ from those there.
        const Row &row = rows[0];
        const std::string create = "CREATE TRIGGER " + qualified(object.schema, newName) + " " + text(row[1]) + " " +
                                   text(row[2]) + " ON " + qualified(object.schema, text(row[0])) +
                                   " FOR EACH ROW " + text(row[3]);
        // If the server refuses the new trigger, for instance because the name is taken, the old
        // one has not been touched.
        if (Status status = exec(create); !status)
            return status;
        return exec("DROP TRIGGER " + qualified(object.schema, object.name));
    }
    case ObjectKind::ForeignKey: return notAvailable("Renaming foreign keys");
    case ObjectKind::Schema: return notAvailable("Renaming schemas");
    }
    // Each case above returns, so this is reached only by a value outside the enumeration.
    return notAvailable("Renaming objects");
}

Status MariaDbConnection::emptyTable(const ObjectRef &table, ForeignKeyChecks checks)
{
    Call call(*this);
    // Checked before ready(), so a wrong kind is refused without a word to the server.
    if (table.kind != ObjectKind::Table)
        return Status::failure("Only tables can be emptied.");
    if (hasZero({table.schema, table.name}))
        return Status::failure(ZeroInNameMessage);
    if (Status status = ready(); !status)
        return status;
    // DELETE removes rows one by one, so delete triggers fire and the AUTO_INCREMENT counter goes
    // on from where it was, unlike in truncateTable().
    const std::string sql = "DELETE FROM " + qualified(table.schema, table.name);
    return withForeignKeys(checks, [&] { return exec(sql); });
}

Status MariaDbConnection::truncateTable(const ObjectRef &table, ForeignKeyChecks checks)
{
    Call call(*this);
    if (table.kind != ObjectKind::Table)
        return Status::failure("Only tables can be truncated.");
    if (hasZero({table.schema, table.name}))
        return Status::failure(ZeroInNameMessage);
    if (Status status = ready(); !status)
        return status;
    // Truncating also starts the AUTO_INCREMENT counter again.
    const std::string sql = "TRUNCATE TABLE " + qualified(table.schema, table.name);
    // InnoDB refuses to truncate a table that another table's foreign key references while the
    // checks are on, so the choice of checks can decide whether this works at all.
    return withForeignKeys(checks, [&] { return exec(sql); });
}

Status MariaDbConnection::copyObject(const ObjectRef &object, const std::string &targetSchema,
                                     const std::string &newName)
{
    Call call(*this);
    if (object.kind != ObjectKind::Table && object.kind != ObjectKind::View)
        return Status::failure("Only tables and views can be copied.");
    if (newName.empty())
        return Status::failure("The new name is empty.");
    if (hasZero({object.schema, object.name, targetSchema, newName}))
        return Status::failure(ZeroInNameMessage);
    if (Status status = ready(); !status)
        return status;
    // An empty target schema means a copy beside the original.
    const std::string schema = targetSchema.empty() ? object.schema : targetSchema;
    const std::string source = qualified(object.schema, object.name);
    const std::string target = qualified(schema, newName);
    std::vector<Row> rows;
    if (object.kind == ObjectKind::View) {
        if (Status status = select("SELECT VIEW_DEFINITION FROM information_schema.VIEWS WHERE TABLE_SCHEMA = " +
                                       lit(object.schema) + " AND TABLE_NAME = " + lit(object.name),
                                   rows);
            !status)
            return status;
        if (rows.empty())
            return Status::failure("There is no view named \"" + object.name + "\".");
        // The server stores a view's SELECT with table names qualified by schema, so a copy placed
        // in another schema still reads the original's tables.
        return exec("CREATE VIEW " + target + " AS " + text(rows[0][0]));
    }

    std::vector<FieldInfo> fields;
    if (Status status = readFields(object.schema, object.name, fields); !status)
        return status;
    // readFields() reports an unknown table as success without fields, so this is where it becomes
    // a failure.
    if (fields.empty())
        return Status::failure("There is no table named \"" + object.name + "\".");
    std::string columns;
    for (const FieldInfo &field : fields) {
        // The server computes generated columns and refuses values for them. With id, price and a
        // generated total, the list holds id and price.
        if (field.generated == GeneratedKind::None)
            columns += (columns.empty() ? "" : ", ") + *quoteIdentifier(field.name);
    }
    // LIKE takes over columns and indexes but no foreign keys or triggers. If the target exists,
    // this fails and the method returns before the clean-up below, so an existing table is never
    // dropped.
    if (Status status = exec("CREATE TABLE " + target + " LIKE " + source); !status)
        return status;
    // With nothing but generated columns there is nothing to insert, and the column list would be
    // empty.
    if (columns.empty())
        return Status::success();
    // The same list on both sides matches the columns by name and not by their place in the table.
    Status status = exec("INSERT INTO " + target + " (" + columns + ") SELECT " + columns + " FROM " + source);
    // The drop is tried only while there is a connection, and its own result is ignored so that
    // the caller learns why the insert failed.
    if (!status && m_mysql)
        exec("DROP TABLE " + target); // no half copy is left behind
    return status;
}

} // namespace korlib::drivers
