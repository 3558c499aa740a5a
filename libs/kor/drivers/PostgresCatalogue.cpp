// Listing a PostgreSQL server's catalogue: its databases, a database's
// schemas and one schema's relations with their fields, indexes, keys,
// checks, exclusion constraints, rules and triggers, read from the system
// catalogues in one query per kind for the whole schema.
#include "PostgresConnectionParts.h"
#include "PostgresDriver.h"
#include "PostgresTableText.h"

#include <cstdlib>
#include <functional>
#include <map>

namespace korlib::drivers {

using namespace postgres;

// --- Catalogue --------------------------------------------------------------------

Status PostgresConnection::listDatabases(std::vector<std::string> &databases)
{
    beginCall(0);
    // Emptied before the query, so a failed call does not leave the names of an earlier one
    // behind.
    databases.clear();
    Result result;
    // A standard server has template0, which refuses connections, and template1, which is marked
    // as a template; the two conditions keep both out of the list.
    if (Status status = execParams("SELECT datname FROM pg_database WHERE datallowconn AND NOT datistemplate "
                                   "ORDER BY datname",
                                   Params(), result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row)
        databases.push_back(result.text(row, 0));
    return Status::success();
}

// The pattern '^pg_' drops pg_catalog, pg_toast and names such as pg_temp_3 together, as
// PostgreSQL reserves that prefix for itself; information_schema lacks the prefix and is excluded
// by name. listSchema has no such filter, so it still reads one of these schemas when it is asked
// for by name.
Status PostgresConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    beginCall(0);
    schemas.clear();
    Result result;
    // The system's own schemas and the temporary ones of other sessions
    // are not listed.
    if (Status status = execParams("SELECT nspname FROM pg_namespace WHERE nspname !~ '^pg_' "
                                   "AND nspname <> 'information_schema' ORDER BY nspname",
                                   Params(), result);
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row)
        schemas.push_back({result.text(row, 0), {}});
    return Status::success();
}

// What the steps of one schema's listing share: the schema and its object
// id (the one parameter of every query after the first), the result of the
// query now read, and where each relation goes by its object id. The steps
// run in the order of listSchema, each one query (or two) for the whole
// schema.
struct PostgresConnection::SchemaListing {
    // Keeps references to the caller's name and contents, not copies, so a listing must not
    // outlive the listSchema call that makes it.
    SchemaListing(PostgresConnection &connection, const std::string &schema, SchemaContents &contents)
        : connection(connection), schema(schema), contents(contents)
    {
    }

    PostgresConnection &connection;
    const std::string &schema;
    SchemaContents &contents;
    // Empty until findSchema adds the object id, so query can't run before that step: its
    // statements refer to $1.
    Params byOid;
    // The schema name quoted for SQL, which listRelations puts into the text of each view.
    std::string quotedSchema;
    // Each query replaces the rows held here. A step must finish reading one result before it runs
    // the next query, and a row callback must not run a query itself.
    Result result;
    // Keyed by the object id as the server's text, the same form that column 0 of the later
    // queries returns. The pointers lead into contents.tables, so no step after listRelations may
    // add, remove or reorder tables; the same holds for views and contents.views.
    std::map<std::string, TableInfo *> tables;
    std::map<std::string, ViewInfo *> views;

    Status query(const char *sql) { return connection.execParams(sql, byOid, result); }
    // Runs a query of the schema whose rows each name a table's object id
    // first, and hands each row to each with that table; rows of other
    // relations are passed over.
    Status forEachTableRow(const char *sql, const std::function<void(TableInfo &, int)> &each);
    // Adds an item to the list of the table or view of this object id; an
    // item of another relation is dropped.
    template <typename Item>
    void addToRelation(const std::string &oid, Item &&item, std::vector<Item> TableInfo::*tableList,
                       std::vector<Item> ViewInfo::*viewList)
    {
        // An object id is in one of the two maps at most, since listRelations files each row as
        // either a table or a view. The item has to be passed as an rvalue: with an lvalue, Item
        // would be deduced once as a reference and once as the plain type, and the call would not
        // compile.
        if (const auto table = tables.find(oid); table != tables.end())
            (table->second->*tableList).push_back(std::move(item));
        else if (const auto view = views.find(oid); view != views.end())
            (view->second->*viewList).push_back(std::move(item));
    }

    Status findSchema();
    Status listRelations();
    Status listFields();
    Status listTableFacts();
    Status listInheritance();
    Status listIndexes();
    Status listKeysAndChecks();
    Status listExcludes();
    Status listRules();
    Status listTriggers();
};

// Runs the steps over one shared listing and stops at the first that fails. findSchema must come
// first because it supplies the query parameter, and listRelations second because it fills the
// maps by which the later steps find their table or view. contents is reset at the start, but
// after a failure it still holds what the finished steps added, so callers should use it only on
// success.
Status PostgresConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    beginCall(0);
    contents = SchemaContents();
    SchemaListing listing(*this, schema, contents);
    using Step = Status (SchemaListing::*)();
    for (const Step step : {&SchemaListing::findSchema, &SchemaListing::listRelations, &SchemaListing::listFields,
                            &SchemaListing::listTableFacts, &SchemaListing::listInheritance,
                            &SchemaListing::listIndexes, &SchemaListing::listKeysAndChecks,
                            &SchemaListing::listExcludes, &SchemaListing::listRules, &SchemaListing::listTriggers}) {
        if (Status status = (listing.*step)(); !status)
            return status;
    }
    return Status::success();
}

// The statement must return the table's object id as column 0. The callback gets only the row
// number and reads the other columns from the shared result. Rows are handed over in the order of
// the query, so the ORDER BY of a statement decides the order of the lists the callbacks build.
// Since only the table map is searched, rows belonging to a materialized view are skipped as well.
Status PostgresConnection::SchemaListing::forEachTableRow(const char *sql,
                                                          const std::function<void(TableInfo &, int)> &each)
{
    if (Status status = query(sql); !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        if (const auto table = tables.find(result.text(row, 0)); table != tables.end())
            each(*table->second, row);
    }
    return Status::success();
}

// The schema's object id; a schema of no such name is a failure.
Status PostgresConnection::SchemaListing::findSchema()
{
    // This query looks the schema up by name and so needs parameters of its own; byOid must hold
    // nothing but the object id.
    Params params;
    params.add(schema);
    if (Status status = connection.execParams("SELECT oid FROM pg_namespace WHERE nspname = $1", params, result);
        !status)
        return status;
    // Without this check an unknown name would leave no row to read the object id from.
    if (result.rows() == 0)
        return Status::failure("There is no schema named \"" + schema + "\".");
    byOid.add(result.text(0, 0));
    quotedSchema = *quoteIdentifier(schema);
    return Status::success();
}

// Relations: tables and views, and where each goes by its object id.
Status PostgresConnection::SchemaListing::listRelations()
{
    // Relation kinds are r for plain, p for partitioned and f for foreign tables, v for views and
    // m for materialized views. The definition is asked for only where the kind is v or m. A
    // relation in the database's default tablespace has reltablespace 0, which matches no row of
    // pg_tablespace, so the left join keeps the relation and gives a null tablespace name.
    if (Status status = query("SELECT c.oid, c.relname, c.relkind, "
                              "CASE WHEN c.relkind IN ('v', 'm') THEN pg_get_viewdef(c.oid) END, "
                              "pg_get_userbyid(c.relowner), obj_description(c.oid, 'pg_class'), c.relacl::text, "
                              "ts.spcname, (SELECT o.option_value FROM pg_options_to_table(c.reloptions) o "
                              "WHERE o.option_name = 'fillfactor'), c.relispopulated, "
                              "c.relnamespace = 'pg_catalog'::regnamespace "
                              "FROM pg_class c LEFT JOIN pg_tablespace ts ON ts.oid = c.reltablespace "
                              "WHERE c.relnamespace = $1::oid "
                              "AND c.relkind IN ('r', 'p', 'f', 'v', 'm') ORDER BY c.relname");
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        const char kind = result.text(row, 2)[0];
        const std::string name = result.text(row, 1);
        if (kind == 'v' || kind == 'm') {
            ViewInfo view;
            view.name = name;
            view.materialized = kind == 'm';
            // pg_get_viewdef returns only the query of the view, so the statement head is put in
            // front. A view v in schema s becomes "CREATE VIEW", the quoted s and v joined by a
            // dot, "AS" and then the query on a new line.
            view.sql = std::string(kind == 'm' ? "CREATE MATERIALIZED VIEW " : "CREATE VIEW ") + quotedSchema + "." +
                       *quoteIdentifier(name) + " AS\n" + result.text(row, 3);
            ViewFacts &facts = view.facts;
            facts.oid = std::uint32_t(std::strtoul(result.text(row, 0).c_str(), nullptr, 10));
            facts.owner = result.text(row, 4);
            facts.comment = result.text(row, 5);
            facts.acl = result.text(row, 6);
            facts.tablespace = result.text(row, 7);
            facts.fillFactor = result.text(row, 8);
            facts.populated = result.flag(row, 9);
            facts.system = result.flag(row, 10);
            contents.views.push_back(std::move(view));
        } else {
            // Only the name is set here; listTableFacts fills in the rest by object id.
            TableInfo table;
            table.name = name;
            contents.tables.push_back(std::move(table));
        }
    }
    // Pointers after the vectors stop growing.
    {
        // Reads the same rows again with the same test of the kind, so the nth view row meets the
        // nth entry of contents.views, and tables likewise. For rows of kinds r, v, r the table
        // rows get indexes 0 and 1 and the view row gets 0. A pointer taken in the first loop
        // could dangle, because push_back may move the whole vector. A change to the test in one
        // loop has to be made in the other too.
        std::size_t t = 0, v = 0;
        for (int row = 0; row < result.rows(); ++row) {
            const char kind = result.text(row, 2)[0];
            if (kind == 'v' || kind == 'm')
                views[result.text(row, 0)] = &contents.views[v++];
            else
                tables[result.text(row, 0)] = &contents.tables[t++];
        }
    }
    return Status::success();
}

// Fields, of tables and views alike.
Status PostgresConnection::SchemaListing::listFields()
{
    // attnum > 0 leaves out system columns such as ctid, and attisdropped the remains of dropped
    // columns, which stay in pg_attribute. Sorting by attnum gives each relation its fields in
    // column order, as they are appended in the order read.
    if (Status status =
            query("SELECT a.attrelid, a.attname, format_type(a.atttypid, a.atttypmod), a.attnotnull, "
                  "pg_get_expr(d.adbin, d.adrelid), a.attgenerated, "
                  "COALESCE(array_position(pk.conkey, a.attnum), 0), "
                  "COALESCE(col_description(a.attrelid, a.attnum), '') "
                  "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                  "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                  "LEFT JOIN pg_constraint pk ON pk.conrelid = a.attrelid AND pk.contype = 'p' "
                  "WHERE c.relnamespace = $1::oid AND c.relkind IN ('r', 'p', 'f', 'v', 'm') "
                  "AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attrelid, a.attnum");
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        FieldInfo field;
        field.name = result.text(row, 1);
        field.declaredType = result.text(row, 2);
        field.notNull = result.flag(row, 3);
        // A null means the column has no default, and defaultValue is then left as constructed.
        // For a generated column PostgreSQL keeps the generating expression in pg_attrdef as well,
        // so that expression arrives here.
        if (!result.isNull(row, 4))
            field.defaultValue = result.text(row, 4);
        field.generated = result.text(row, 5) == "s" ? GeneratedKind::Stored : GeneratedKind::None;
        // Counts from 1 in the order of the key, not of the table: with PRIMARY KEY (b, a), field
        // b gets 1 and field a gets 2. It is 0 for a field outside the key and for a relation
        // without one, where array_position gives null.
        field.primaryKeyPosition = int(result.integer(row, 6));
        field.comment = result.text(row, 7);
        addToRelation(result.text(row, 0), std::move(field), &TableInfo::fields, &ViewInfo::fields);
    }
    return Status::success();
}

// What the catalogue says of each table itself: kind, owner, storage,
// the planner's row count, and where it stands in a partitioning.
Status PostgresConnection::SchemaListing::listTableFacts()
{
    // Most values that may be missing are coalesced to an empty text, and an unset fill factor to
    // '0', so the callback reads them without null checks. GREATEST turns the -1 that newer
    // servers keep for a table never analysed into 0. The join to pg_inherits is limited to
    // partitions, which have a single parent; a table that inherits from two parents would
    // otherwise come back as two rows.
    if (Status status = forEachTableRow(
            "SELECT c.oid, c.relkind, pg_get_userbyid(c.relowner), COALESCE(t.spcname, ''), "
            "COALESCE(c.relacl::text, ''), COALESCE(obj_description(c.oid, 'pg_class'), ''), "
            "GREATEST(c.reltuples, 0)::bigint, "
            "COALESCE((SELECT option_value FROM pg_options_to_table(c.reloptions) "
            "WHERE option_name = 'fillfactor'), '0'), c.relpersistence = 'u', c.oid < 16384, c.relispartition, "
            "COALESCE(pn.nspname, ''), COALESCE(pc.relname, ''), COALESCE(pg_get_expr(c.relpartbound, c.oid), ''), "
            "CASE WHEN c.relkind = 'p' THEN pg_get_partkeydef(c.oid) ELSE '' END, COALESCE(fs.srvname, ''), "
            "COALESCE(array_to_string(ft.ftoptions, E'\\n'), '') "
            "FROM pg_class c LEFT JOIN pg_tablespace t ON t.oid = c.reltablespace "
            "LEFT JOIN pg_inherits pi ON c.relispartition AND pi.inhrelid = c.oid "
            "LEFT JOIN pg_class pc ON pc.oid = pi.inhparent LEFT JOIN pg_namespace pn ON pn.oid = pc.relnamespace "
            "LEFT JOIN pg_foreign_table ft ON ft.ftrelid = c.oid "
            "LEFT JOIN pg_foreign_server fs ON fs.oid = ft.ftserver "
            "WHERE c.relnamespace = $1::oid AND c.relkind IN ('r', 'p', 'f')",
            [&](TableInfo &table, int row) {
                PostgresTableFacts &facts = table.postgres;
                const char kind = result.text(row, 1)[0];
                facts.kind = kind == 'p'   ? PostgresTableFacts::Partitioned
                             : kind == 'f' ? PostgresTableFacts::Foreign
                                           : PostgresTableFacts::Normal;
                facts.oid = std::uint32_t(std::strtoul(result.text(row, 0).c_str(), nullptr, 10));
                facts.owner = result.text(row, 2);
                facts.tablespace = result.text(row, 3);
                facts.acl = result.text(row, 4);
                facts.comment = result.text(row, 5);
                facts.rows = result.integer(row, 6);
                facts.fillFactor = std::int32_t(result.integer(row, 7));
                facts.unlogged = result.flag(row, 8);
                // The query sets this from the object id: those below 16384 are assigned while the
                // database cluster is set up, and objects created by users get higher ones.
                facts.system = result.flag(row, 9);
                facts.isPartition = result.flag(row, 10);
                facts.partitionOfSchema = result.text(row, 11);
                facts.partitionOfTable = result.text(row, 12);
                const postgres::PartitionBound bound = postgres::partitionBound(result.text(row, 13));
                facts.listValues = bound.listValues;
                facts.rangeFrom = bound.rangeFrom;
                facts.rangeTo = bound.rangeTo;
                // Both the strategy and the keys are taken from the one text of pg_get_partkeydef,
                // which is empty for a table that is not partitioned.
                facts.strategy = postgres::partitionStrategy(result.text(row, 14));
                facts.partitionKeys = postgres::partitionKeys(result.text(row, 14));
                facts.foreignServer = result.text(row, 15);
                std::string options = result.text(row, 16);
                // Splits the options at the line breaks that array_to_string put between them. For
                // "a=1\nb=2", of length 7, the first round takes 0 to 3 and moves on to 4; the
                // second finds no further break, ends at 7 and moves to 8, which stops the loop.
                // Empty text is tested apart, since it would otherwise add one empty option.
                for (std::size_t from = 0; !options.empty() && from <= options.size();) {
                    const std::size_t end = std::min(options.find('\n', from), options.size());
                    facts.foreignOptions.push_back(options.substr(from, end - from));
                    from = end + 1;
                }
            });
        !status)
        return status;
    return Status::success();
}

// Parents by inheritance, and the partitions of each partitioned table;
// a relation of another schema is named with its schema.
Status PostgresConnection::SchemaListing::listInheritance()
{
    // Partitions are left out here because listTableFacts already records their parent. inhseqno
    // keeps several parents in the order in which they were declared. While schema a is listed, a
    // parent t of schema b is written as b.t, and one of schema a as plain t.
    if (Status status = forEachTableRow(
            "SELECT i.inhrelid, CASE WHEN p.relnamespace = $1::oid THEN p.relname "
            "ELSE n.nspname || '.' || p.relname END FROM pg_inherits i JOIN pg_class c ON c.oid = i.inhrelid "
            "JOIN pg_class p ON p.oid = i.inhparent JOIN pg_namespace n ON n.oid = p.relnamespace "
            "WHERE c.relnamespace = $1::oid AND NOT c.relispartition ORDER BY i.inhrelid, i.inhseqno",
            [&](TableInfo &table, int row) { table.postgres.inherits.push_back(result.text(row, 1)); });
        !status)
        return status;
    // Here the row starts with the parent, so each partition's name is added to the partitioned
    // table above it. A partition in another schema is included too, as only the parent has to be
    // in this one.
    if (Status status = forEachTableRow(
            "SELECT i.inhparent, CASE WHEN c.relnamespace = $1::oid THEN c.relname "
            "ELSE n.nspname || '.' || c.relname END FROM pg_inherits i JOIN pg_class p ON p.oid = i.inhparent "
            "JOIN pg_class c ON c.oid = i.inhrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
            "WHERE p.relnamespace = $1::oid AND c.relispartition ORDER BY i.inhparent, c.relname",
            [&](TableInfo &table, int row) { table.postgres.partitions.push_back(result.text(row, 1)); });
        !status)
        return status;
    return Status::success();
}

// Indexes, with their key columns.
Status PostgresConnection::SchemaListing::listIndexes()
{
    // Filled between the two queries, so that the second can find each index by name. Names are
    // enough as keys: an index lives in its table's schema, and relation names are unique within a
    // schema.
    std::map<std::string, IndexInfo *> indexes;
    const auto addIndex = [&](TableInfo &table, int row) {
        IndexInfo index;
        index.name = result.text(row, 2);
        index.unique = result.flag(row, 3);
        index.partial = result.flag(row, 4);
        const std::string constraint = result.text(row, 5);
        // An index behind an exclusion constraint comes with 'x' and so counts as Created, yet its
        // sql stays empty, since the definition is kept only for an index without a constraint.
        index.origin = constraint == "p"   ? IndexOrigin::PrimaryKey
                       : constraint == "u" ? IndexOrigin::UniqueConstraint
                                           : IndexOrigin::Created;
        if (constraint.empty())
            index.sql = result.text(row, 6);
        table.indexes.push_back(std::move(index));
    };
    // The join must be limited to the types p, u and x. The row of a foreign key also names an
    // index, that of the referenced key, so a table referring to itself would otherwise list its
    // key's index again for each such foreign key.
    if (Status status = forEachTableRow(
            "SELECT i.indrelid, i.indexrelid, ic.relname, i.indisunique, i.indpred IS NOT NULL, "
            "COALESCE(con.contype, ''), pg_get_indexdef(i.indexrelid) "
            "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
            "JOIN pg_class t ON t.oid = i.indrelid "
            "LEFT JOIN pg_constraint con ON con.conindid = i.indexrelid AND con.conrelid = i.indrelid "
            "AND con.contype IN ('p', 'u', 'x') "
            "WHERE t.relnamespace = $1::oid ORDER BY ic.relname",
            addIndex);
        !status)
        return status;
    // Pointers are taken only now, when every table's index vector has its final size.
    for (auto &[oid, table] : tables)
        for (IndexInfo &index : table->indexes)
            indexes[index.name] = &index;
    // Returns one row per key column, in key order; ord <= indnkeyatts drops the columns that are
    // merely INCLUDEd. The lowest bit of an option means descending. A key that is an expression
    // has column number 0 and matches no attribute, so its name is empty: an index on
    // (lower(name), id DESC) gives an empty name, not descending, then id, descending.
    if (Status status =
            query("SELECT ic.relname, COALESCE(a.attname, ''), COALESCE(k.opt & 1 = 1, false), "
                  "COALESCE(NULLIF(co.collname, 'default'), '') "
                  "FROM pg_index i JOIN pg_class ic ON ic.oid = i.indexrelid "
                  "JOIN pg_class t ON t.oid = i.indrelid "
                  "CROSS JOIN LATERAL unnest(i.indkey::int2[], i.indoption::int2[], i.indcollation::oid[]) "
                  "WITH ORDINALITY AS k(attnum, opt, coll, ord) "
                  "LEFT JOIN pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                  "AND k.attnum > 0 "
                  "LEFT JOIN pg_collation co ON co.oid = k.coll "
                  "WHERE t.relnamespace = $1::oid AND k.ord <= i.indnkeyatts ORDER BY ic.relname, k.ord");
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        if (const auto index = indexes.find(result.text(row, 0)); index != indexes.end())
            index->second->columns.push_back({result.text(row, 1), result.flag(row, 2), result.text(row, 3)});
    }
    return Status::success();
}

// Foreign keys, with their columns, and checks.
Status PostgresConnection::SchemaListing::listKeysAndChecks()
{
    const auto action = [](const std::string &code) -> std::string {
        // An empty code is read as 'a', PostgreSQL's letter for NO ACTION, so code[0] is never
        // taken as an action from an empty text.
        switch (code.empty() ? 'a' : code[0]) {
        case 'r': return "RESTRICT";
        case 'c': return "CASCADE";
        case 'n': return "SET NULL";
        case 'd': return "SET DEFAULT";
        default: return "NO ACTION";
        }
    };
    std::map<std::string, ForeignKeyInfo *> keys;
    const auto addConstraint = [&](TableInfo &table, int row) {
        // Checks and foreign keys share this query. A check has no referenced table, so it is
        // finished here, before the columns that describe one are read.
        if (result.text(row, 3) == "c") {
            CheckInfo check = checkInfo(result.text(row, 2), result.text(row, 9));
            check.comment = result.text(row, 10);
            check.noInherit = result.flag(row, 11);
            table.checks.push_back(std::move(check));
            return;
        }
        ForeignKeyInfo key;
        // Numbers the foreign keys within their table from 0. The rows come sorted by constraint
        // name, so the ids follow the names and can shift when a key is added or renamed.
        key.id = int(table.foreignKeys.size());
        key.name = result.text(row, 2);
        const std::string referencedSchema = result.text(row, 4);
        // Left empty when the referenced table is in the schema being listed.
        key.referencedSchema = referencedSchema == schema ? std::string() : referencedSchema;
        key.referencedTable = result.text(row, 5);
        key.onUpdate = action(result.text(row, 6));
        key.onDelete = action(result.text(row, 7));
        const std::string match = result.text(row, 8);
        key.match = match == "f" ? "FULL" : match == "p" ? "PARTIAL" : "SIMPLE";
        table.foreignKeys.push_back(std::move(key));
    };
    if (Status status = forEachTableRow("SELECT c.conrelid, c.oid, c.conname, c.contype, rn.nspname, rt.relname, "
                                        "c.confupdtype, c.confdeltype, c.confmatchtype, "
                                        "CASE WHEN c.contype = 'c' THEN pg_get_expr(c.conbin, c.conrelid) END, "
                                        "obj_description(c.oid, 'pg_constraint'), c.connoinherit "
                                        "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                                        "LEFT JOIN pg_class rt ON rt.oid = c.confrelid "
                                        "LEFT JOIN pg_namespace rn ON rn.oid = rt.relnamespace "
                                        "WHERE t.relnamespace = $1::oid AND c.contype IN ('f', 'c') "
                                        "ORDER BY c.conname",
                                        addConstraint);
        !status)
        return status;
    // Constraint names are unique only within a table, so the map key joins both names. The null
    // character between them can't occur in a PostgreSQL name and keeps pairs apart: without it,
    // key "ab" on table "c" and key "a" on table "bc" would both give "abc".
    for (auto &[oid, table] : tables)
        for (ForeignKeyInfo &key : table->foreignKeys)
            keys[key.name + '\0' + table->name] = &key;
    // unnest walks the two column arrays side by side, so each row pairs a column with the one it
    // refers to, and k.o keeps their order. FOREIGN KEY (a, b) REFERENCES t (x, y) gives the rows
    // a, x and b, y, and the two lists below stay equal in length.
    if (Status status = query("SELECT t.relname, c.conname, a.attname, fa.attname "
                              "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
                              "CROSS JOIN LATERAL unnest(c.conkey, c.confkey) WITH ORDINALITY AS k(n, f, o) "
                              "JOIN pg_attribute a ON a.attrelid = c.conrelid AND a.attnum = k.n "
                              "JOIN pg_attribute fa ON fa.attrelid = c.confrelid AND fa.attnum = k.f "
                              "WHERE t.relnamespace = $1::oid AND c.contype = 'f' ORDER BY c.oid, k.o");
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        if (const auto key = keys.find(result.text(row, 1) + '\0' + result.text(row, 0)); key != keys.end()) {
            key->second->columns.push_back(result.text(row, 2));
            key->second->referencedColumns.push_back(result.text(row, 3));
        }
    }
    return Status::success();
}

// Exclusion constraints, one row per element.
Status PostgresConnection::SchemaListing::listExcludes()
{
    if (Status status = forEachTableRow(
            "SELECT c.conrelid, c.conname, obj_description(c.oid, 'pg_constraint'), am.amname, "
            "pg_get_expr(i.indpred, i.indrelid), c.condeferrable, c.condeferred, "
            "pg_get_indexdef(c.conindid, s.k, true), op.oprname "
            "FROM pg_constraint c JOIN pg_class t ON t.oid = c.conrelid "
            "JOIN pg_index i ON i.indexrelid = c.conindid JOIN pg_class ic ON ic.oid = c.conindid "
            "JOIN pg_am am ON am.oid = ic.relam "
            "CROSS JOIN LATERAL generate_subscripts(c.conexclop, 1) AS s(k) "
            "JOIN pg_operator op ON op.oid = c.conexclop[s.k] "
            "WHERE t.relnamespace = $1::oid AND c.contype = 'x' ORDER BY c.conname, s.k",
            [&](TableInfo &table, int row) {
                const std::string name = result.text(row, 1);
                // A name unlike the table's last one starts a new constraint; further rows only
                // add elements. EXCLUDE USING gist (room WITH =, during WITH &&) gives two rows:
                // the first creates the entry with room and =, the second adds during and &&. This
                // relies on the sort by name and element number. Two tables with a constraint of
                // the same name may have their rows interleaved, which does no harm as each row is
                // compared within its own table.
                if (table.excludes.empty() || table.excludes.back().name != name) {
                    ExcludeInfo exclude;
                    exclude.name = name;
                    exclude.comment = result.text(row, 2);
                    exclude.method = result.text(row, 3);
                    exclude.predicate = result.text(row, 4);
                    exclude.deferrable = result.flag(row, 5);
                    exclude.deferred = result.flag(row, 6);
                    table.excludes.push_back(std::move(exclude));
                }
                table.excludes.back().elements.push_back({result.text(row, 7), result.text(row, 8)});
            });
        !status)
        return status;
    return Status::success();
}

// Rewrite rules of tables and views; a view's own select rule is the
// view itself.
Status PostgresConnection::SchemaListing::listRules()
{
    // Every view has a rule named _RETURN that holds its query, which listRelations has already
    // read. Any ev_enabled other than 'D' counts as enabled, including rules that fire only in a
    // replication role.
    if (Status status = query("SELECT r.ev_class, r.rulename, r.oid, r.ev_type, r.is_instead, "
                              "r.ev_enabled <> 'D', pg_get_ruledef(r.oid, true), "
                              "obj_description(r.oid, 'pg_rewrite') "
                              "FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class "
                              "WHERE c.relnamespace = $1::oid AND r.rulename <> '_RETURN' ORDER BY r.rulename");
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        RuleInfo rule;
        const RuleParts parts = ruleParts(result.text(row, 6));
        rule.condition = parts.condition;
        rule.command = parts.command;
        rule.name = result.text(row, 1);
        rule.oid = std::uint32_t(std::strtoul(result.text(row, 2).c_str(), nullptr, 10));
        static const char *const events[] = {"SELECT", "UPDATE", "INSERT", "DELETE"};
        const std::string type = result.text(row, 3);
        // The server codes the event as a digit, 1 to 4, in the order of the array: '3' gives
        // index 2, "INSERT". Any other text is kept as it came, so the index can't leave the
        // array.
        rule.event = type.size() == 1 && type[0] >= '1' && type[0] <= '4' ? events[type[0] - '1'] : type;
        rule.doInstead = result.flag(row, 4);
        rule.enabled = result.flag(row, 5);
        rule.comment = result.text(row, 7);
        addToRelation(result.text(row, 0), std::move(rule), &TableInfo::rules, &ViewInfo::rules);
    }
    return Status::success();
}

// Triggers, of tables and views alike.
Status PostgresConnection::SchemaListing::listTriggers()
{
    // Internal triggers, such as those PostgreSQL creates to enforce foreign keys, are left out. A
    // constraint trigger made by a user stays in and is told apart by its tgconstraint, which is
    // not 0.
    if (Status status = query("SELECT t.tgrelid, t.tgname, c.relname, pg_get_triggerdef(t.oid), t.oid, "
                              "obj_description(t.oid, 'pg_trigger'), t.tgconstraint <> 0, t.tgdeferrable, "
                              "t.tgenabled <> 'D', array_to_string(ARRAY(SELECT a.attname "
                              "FROM unnest(t.tgattr) WITH ORDINALITY AS k(n, o) JOIN pg_attribute a "
                              "ON a.attrelid = t.tgrelid AND a.attnum = k.n ORDER BY k.o), E'\\x1f') "
                              "FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                              "WHERE c.relnamespace = $1::oid AND NOT t.tgisinternal ORDER BY t.tgname");
        !status)
        return status;
    for (int row = 0; row < result.rows(); ++row) {
        TriggerInfo trigger = triggerInfo(result.text(row, 1), result.text(row, 2), result.text(row, 3));
        trigger.oid = std::uint32_t(std::strtoul(result.text(row, 4).c_str(), nullptr, 10));
        trigger.comment = result.text(row, 5);
        trigger.constraint = result.flag(row, 6);
        trigger.deferrable = result.flag(row, 7);
        trigger.enabled = result.flag(row, 8);
        // The columns of an UPDATE OF list, joined by the query with the control character 0x1f
        // because a quoted name may hold a comma or a space. For a and b, the first round takes a
        // and leaves b, and the second finds no separator, takes b and empties the rest. A trigger
        // without such a list gives an empty text, and the loop doesn't run.
        for (std::string rest = result.text(row, 9); !rest.empty();) {
            const std::size_t cut = rest.find('\x1f');
            trigger.updateColumns.push_back(rest.substr(0, cut));
            rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
        }
        addToRelation(result.text(row, 0), std::move(trigger), &TableInfo::triggers, &ViewInfo::triggers);
    }
    return Status::success();
}

} // namespace korlib::drivers
