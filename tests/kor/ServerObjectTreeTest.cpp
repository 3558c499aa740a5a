// A saved connection to a PostgreSQL or MariaDB server lists the server's
// own catalogue in the object tree: PostgreSQL's databases, their schemas
// and tables, MariaDB's databases as schemas and their tables; a table
// comes with its fields, primary key, indexes, foreign keys and checks,
// each of the system's own object types. A query on the listed table reads
// its rows, and a wrong password says so and lists nothing.
#include "ModelWrappersTest.h"
#include "SqlDialectTestSupport.h"

#include "CMTable_MYSQL.h"
#include "CMTable_PGSQL.h"
#include "CMViewSystems.h"
#include "KorStatementParser.h"
#include "StringListTarget.h"
#include "../common/ModelInfoLines.h"

#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <functional>

#include <unistd.h>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

// Where each system keeps its settings and its tree, as the program's model
// of that system reads them.
struct TreeSystem {
    // Besides selecting the test server, this text becomes the suffix of each parameterised test's
    // name, so it may hold only letters, digits and underscores and must differ between the
    // systems of one suite.
    const char *kind; // of the test server's variables
    // Tells runClient which system it speaks to when a test makes or drops its objects, so that
    // work goes beside the program's own connection and not through it.
    ServerKind client;
    // Tests branch on this value where the two systems differ in more than property numbers, and
    // the completion test creates its parser for it.
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings; -1 for none
    // When it is Catalog_UNKNOWN, testSchema takes the server's children as schemas and skips the
    // catalogue fetch; otherwise the children are databases and one more level has to be expanded.
    TCMObjectType catalogType;                          // Unknown: the server lists schemas
    TCMObjectType schemaType, tableType, fieldType, indexType, foreignKeyType, checkType, primaryKeyType;
    // catalogSchemas is -1 where there is no database level, so it may be read only after
    // catalogType has been checked.
    qint32 serverChildren, catalogSchemas, schemaTables;
    qint32 tableFields, tablePrimaryKey, tableIndexes, tableForeignKeys, tableChecks;
    // These two are property numbers read on a field object. The trailing underscore keeps the
    // first apart from fieldType above, which is the object type such a field must have.
    qint32 fieldType_, fieldNullable;
    const char *accessDenied; // what the server says of a wrong password
};

// The values are matched to TreeSystem's fields by position. Neighbouring numbers share one type,
// so swapping two still compiles and only makes tests read the wrong property. For example 45, 3,
// 17 fill serverChildren, catalogSchemas and schemaTables. The suites pass this object by address,
// so it has to outlive every test.
const TreeSystem TreePostgres{"PG",
                      ServerKind::Postgres,
                      ccPGSQL,
                      18, 19, 21, 22, 26,
                      Catalog_PGSQL,
                      Schema_PGSQL, Table_PGSQL, TableField_PGSQL, Index_PGSQL, ForeignKey_PGSQL, Check_PGSQL,
                      PrimaryKey_PGSQL,
                      45, 3, 17,
                      16, 17, 22, 18, 20,
                      4, 13,
                      "password authentication failed"};

// Same positional order as above. The two -1 values fall on initialDatabase and catalogSchemas,
// since here a database is itself the schema: 43, -1, 14 means the server's children are read at
// 43, no catalogue level exists and a schema's tables are read at 14.
const TreeSystem TreeMariaDb{"MARIADB",
                     ServerKind::MariaDb,
                     ccMARIADB,
                     18, 19, 20, 21, -1,
                     Catalog_UNKNOWN,
                     Schema_MARIADB, Table_MARIADB, TableField_MARIADB, Index_MARIADB, ForeignKey_MARIADB,
                     Check_MARIADB, PrimaryKey_MARIADB,
                     43, -1, 14,
                     4, 10, 5, 6, 7,
                     3, 12,
                     "Access denied"};

// Numbers the tree shares across systems: a primary key's and a foreign
// key's field names, the table a key points to, an index's fields.
constexpr qint32 KeyFields = 3;
constexpr qint32 ForeignKeyReferencedTable = 5;
constexpr qint32 IndexFields = 6;
// Whether a data source reads its preview page by page, and what its last
// refresh said when it failed.
constexpr qint32 TreePreviewUseLimit = 9;
constexpr qint32 TreeRefreshError = 12;

// The process id stays the same for the whole run, so SetUp, the test bodies and TearDown all
// build the same table names, while tables left by another run normally have different ones.
std::string treeSuffix() { return std::to_string(getpid()); }
std::string parentTable() { return "a5_parent_" + treeSuffix(); }
std::string childTable() { return "a5_child_" + treeSuffix(); }

// Each test gets a freshly made pair of tables and drops them afterwards. The parameter points to
// one of the TreeSystem constants, and everything that differs by system is read through system().
// A test usually calls connection, then testSchema, then tablesOf, each step needing the object
// the step before returned.
class ServerObjectTreeTest : public ModelWrappersTest, public ::testing::WithParamInterface<const TreeSystem *> {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the facade, the notification centre and the recorder
        // used below come from it. A fatal assertion inside it only leaves that function, so the
        // failure has to be checked here before going on.
        ModelWrappersTest::SetUp();
        if (HasFatalFailure())
            return;
        // From here on server must hold a value: the script below, connection and testSchema all
        // dereference it without a check.
        ZELMORA_REQUIRE_SERVER(system().kind, server);
        // testSchema waits for CatalogObjectListFetched, and such a wait can only end if the
        // fixture observes the name, so both names are registered before any test starts a fetch.
        for (const char *name : {"CatalogObjectListFetched", "TableObjectListFetched"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        // The parent comes first because the child's foreign key refers to it, and its row 1 must
        // exist before the child rows that point to 1. The constraints and the index are given
        // names so that tests can find them by name. The quantities 3 and 4 satisfy the check qty
        // > 0 and are the values the query test expects back.
        const std::string script =
            "CREATE TABLE " + parentTable() + " (id INTEGER PRIMARY KEY, name VARCHAR(40));"
            " CREATE TABLE " + childTable() +
            " (id INTEGER PRIMARY KEY, parent_id INTEGER NOT NULL, qty INTEGER,"
            " CONSTRAINT a5_qty_positive CHECK (qty > 0),"
            " CONSTRAINT a5_child_parent FOREIGN KEY (parent_id) REFERENCES " + parentTable() + " (id));"
            " CREATE INDEX a5_child_qty ON " + childTable() + " (qty);"
            " INSERT INTO " + parentTable() + " VALUES (1, 'one');"
            " INSERT INTO " + childTable() + " VALUES (10, 1, 3), (11, 1, 4)";
        const sqldialect_test::Answer made = sqldialect_test::runClient(system().client, *server, script);
        // Set before the result is checked: a script that fails halfway may already have made the
        // parent table, and TearDown must still drop it.
        tablesMade = true;
        ASSERT_TRUE(made.ok) << made.error;
    }

    // GoogleTest calls this even when SetUp failed or skipped the test. tablesMade therefore also
    // guards the use of server, which may be empty in that case.
    void TearDown() override
    {
        // The child is dropped before the parent because its foreign key would otherwise keep the
        // parent from being dropped. IF EXISTS covers a script that stopped before making both.
        if (tablesMade)
            sqldialect_test::runClient(system().client, *server,
                                       "DROP TABLE IF EXISTS " + childTable() + "; DROP TABLE IF EXISTS " +
                                           parentTable());
        ModelWrappersTest::TearDown();
    }

    // Inside the fixture this name hides the C library's system().
    const TreeSystem &system() const { return *GetParam(); }

    // A connection of the local project to the test server, saved as the
    // program saves one.
    void *connection(const std::string &name, const std::string &password)
    {
        // The password is passed apart from the server's other data so that a test can save a
        // connection with a wrong one.
        return serverConnection(system(), *server, name, password);
    }

    std::vector<std::string> names(const std::vector<void *> &objects) { return objectNames(objects); }

    std::uint32_t typeOf(void *object) { return kor::objectGetType(object); }

    // The schema the test tables are in, reached as the tree is expanded.
    void *testSchema(void *connection)
    {
        // Posts recorded by an earlier fetch are dropped, or the wait below could be satisfied by
        // one of them before this fetch has finished.
        forgetPosts();
        // A true result only says that the fetch was started; with a wrong password it is true as
        // well. The children may be read only after the post for this connection has arrived.
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        const std::vector<void *> children = list(connection, system().serverChildren);
        // Only the failure message below uses holder: it names the object in which the schema was
        // looked for.
        void *holder = connection;
        // On MariaDB this is already the schema. On PostgreSQL it is the database, and the branch
        // below replaces it with that database's schema.
        void *schema = named(children, server->database);
        if (system().catalogType != Catalog_UNKNOWN) {
            void *catalog = schema;
            // The ASSERT macros need a function that returns void, so a missing object is recorded
            // with EXPECT and followed by an explicit null return. Callers check the result with
            // ASSERT_NE.
            EXPECT_NE(catalog, nullptr) << "no database " << server->database;
            if (!catalog)
                return nullptr;
            EXPECT_EQ(typeOf(catalog), std::uint32_t(system().catalogType));
            EXPECT_TRUE(fetcher.fetchCatalogChildren(catalog));
            EXPECT_TRUE(waitForPost("CatalogObjectListFetched", catalog)) << errorsText();
            holder = catalog;
            // The script makes its tables without a schema name, and PostgreSQL by default puts
            // such tables into the schema "public".
            schema = named(list(catalog, system().catalogSchemas), "public");
        }
        // A missing schema fails the test here and is also returned as null, so the type is
        // compared only when there is an object to ask.
        EXPECT_NE(schema, nullptr) << "no schema in " << objectName(holder);
        if (schema)
            EXPECT_EQ(typeOf(schema), std::uint32_t(system().schemaType));
        return schema;
    }

    // The number under which a schema keeps its tables depends on the system: 17 for PostgreSQL,
    // 14 for MariaDB.
    std::vector<void *> tablesOf(void *schema) { return fetchedTables(schema, system().schemaTables); }

    std::optional<kordrivers_test::TestServer> server;
    // True once the script has been sent to the server, whether or not it succeeded.
    bool tablesMade = false;
};

// Goes from the connection down to the child table and then reads each of its member lists by the
// property number of the current system, comparing them with what the script in SetUp declared.
TEST_P(ServerObjectTreeTest, ATableIsListedWithItsFieldsKeysIndexesAndChecks)
{
    void *made = connection("a5 tree", server->password);
    ASSERT_NE(made, nullptr);
    void *schema = testSchema(made);
    ASSERT_NE(schema, nullptr);
    const std::vector<void *> tables = tablesOf(schema);
    void *child = named(tables, childTable());
    // named gives null when no object has the name; the message then prints the names that were
    // listed, which tells an empty list from a wrong one.
    ASSERT_NE(child, nullptr) << "tables: " << ::testing::PrintToString(names(tables));
    EXPECT_NE(named(tables, parentTable()), nullptr);
    EXPECT_EQ(typeOf(child), std::uint32_t(system().tableType));

    const std::vector<void *> fields = list(child, system().tableFields);
    // The comparison includes the order: fields stand as the table declares them, and the indexes
    // 1 and 2 used below for parent_id and qty rely on that.
    EXPECT_EQ(names(fields), (std::vector<std::string>{"id", "parent_id", "qty"}));
    for (void *field : fields)
        EXPECT_EQ(typeOf(field), std::uint32_t(system().fieldType));
    // The comparison of names above does not stop the test, so this one does before fields[1] and
    // fields[2] are used.
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_NE(readString(fields[2], system().fieldType_), "");
    // parent_id is NOT NULL, qty may be null.
    void *accessor = facade.beginReadAccess(fields[1]);
    // The value is read through an accessor that must be ended again, so each field is opened,
    // read and closed before the next.
    EXPECT_FALSE(kor::objectReadBool(accessor, system().fieldNullable, -1));
    facade.endAccess(accessor);
    accessor = facade.beginReadAccess(fields[2]);
    EXPECT_TRUE(kor::objectReadBool(accessor, system().fieldNullable, -1));
    facade.endAccess(accessor);

    // The primary key is a single object of the table, not a list, hence readObject here and list
    // for the indexes, foreign keys and checks.
    void *primaryKey = readObject(child, system().tablePrimaryKey);
    ASSERT_NE(primaryKey, nullptr);
    EXPECT_EQ(typeOf(primaryKey), std::uint32_t(system().primaryKeyType));
    // A key keeps its fields as plain names, so they are read as texts, while an index keeps
    // objects of its own for them, whose names are compared further down.
    EXPECT_EQ(readTexts(primaryKey, KeyFields), std::vector<std::string>{"id"});

    // Looked up by name and not by count, since the server may hold more indexes than the script
    // asked for: InnoDB, for example, makes one for a foreign key's field when none fits.
    void *index = named(list(child, system().tableIndexes), "a5_child_qty");
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(typeOf(index), std::uint32_t(system().indexType));
    EXPECT_EQ(names(list(index, IndexFields)), std::vector<std::string>{"qty"});

    const std::vector<void *> keys = list(child, system().tableForeignKeys);
    void *key = named(keys, "a5_child_parent");
    ASSERT_NE(key, nullptr) << "keys: " << ::testing::PrintToString(names(keys));
    EXPECT_EQ(typeOf(key), std::uint32_t(system().foreignKeyType));
    EXPECT_EQ(readTexts(key, KeyFields), std::vector<std::string>{"parent_id"});
    EXPECT_EQ(readString(key, ForeignKeyReferencedTable), parentTable());

    void *check = named(list(child, system().tableChecks), "a5_qty_positive");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(typeOf(check), std::uint32_t(system().checkType));

    // Listing again keeps every object's handle.
    EXPECT_EQ(named(tablesOf(schema), childTable()), child);
    // This compares the pointers themselves, so the second listing must return the same field
    // objects in the same order, not equal copies. Code that holds a handle across a refresh
    // depends on that.
    EXPECT_EQ(list(child, system().tableFields), fields);
}

TEST_P(ServerObjectTreeTest, CompletionOffersTheTablesAfterFromAndAnAliassColumnsFromTheIdentifierCache)
{
    void *made = connection("a5 completion", server->password);
    ASSERT_NE(made, nullptr);
    void *schema = testSchema(made);
    ASSERT_NE(schema, nullptr);
    // The tables are fetched before the cache is filled, because the identifiers are collected
    // from this schema object.
    ASSERT_NE(named(tablesOf(schema), childTable()), nullptr);
    facade.startCollectingIdentifiers();
    facade.idCacheFetchCacheObjectIdentifiers(schema, false);
    // The parser belongs to the test and is deleted at its end. Only EXPECT checks stand between
    // the null check and that deletion, so a failed case cannot skip it.
    void *parser = kor::zp2Create(facade.FCCHandle, std::uint32_t(system().connType));
    ASSERT_NE(parser, nullptr);
    // The names offered at the "|" of text, as the editor asks for them.
    const auto offered = [&](std::string text) {
        // The mark is taken out and its position becomes the caret. In "SELECT * FROM |" it stands
        // at 14, which leaves a text of length 14 with the caret at its end; in "SELECT c.| FROM"
        // the caret is 9. The text must contain a "|", since erase throws when the position is
        // npos.
        const std::size_t caret = text.find('|');
        text.erase(caret, 1);
        const auto length = std::int64_t(text.size());
        void *result = kor::zp2ParseQuery(facade.FCCHandle, parser, text.c_str(), length, schema, 0, nullptr);
        // Inside this lambda the variables names and list hide the fixture's functions of the same
        // names.
        std::vector<std::string> names;
        void *list = kor::zp2AutoCompleteSuggestionList(facade.FCCHandle, parser, text.c_str(), length,
                                                        std::int64_t(caret), schema, result, 1);
        // A null list counts as no suggestions. The names are copied into strings here because the
        // list they point into is freed right after.
        if (const auto *suggestions = static_cast<const KorSuggestionList *>(list))
            for (std::int32_t i = 0; i < suggestions->count; ++i)
                names.emplace_back(suggestions->items[i].name);
        // The suggestion list was made from the parse result, so it is freed first and the result
        // after it.
        kor::zp2FreeSuggestionList(facade.FCCHandle, list);
        kor::zp2ParseResultDelete(facade.FCCHandle, result);
        return names;
    };
    struct Case {
        std::string text;
        std::vector<std::string> offered, notOffered;
    };
    // The first case wants tables and no fields. In the second the alias c is declared only after
    // the caret, so the whole text has to be parsed and not just the part before it. In the third
    // both tables are in the query, and p must stand for the parent alone: id is in both tables,
    // so name and qty are what tell them apart.
    const Case cases[] = {
        {"SELECT * FROM |", {parentTable(), childTable()}, {"qty", "parent_id"}},
        {"SELECT c.| FROM " + childTable() + " c", {"id", "parent_id", "qty"}, {"name", parentTable()}},
        {"SELECT p.| FROM " + parentTable() + " AS p JOIN " + childTable() + " c ON c.parent_id = p.id",
         {"id", "name"},
         {"qty"}},
    };
    for (const Case &c : cases) {
        // EXPECT is used in the loops so that one wrong name does not hide the result of the other
        // cases.
        const std::vector<std::string> names = offered(c.text);
        for (const std::string &name : c.offered)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end())
                << c.text << " should offer " << name << "; offered " << ::testing::PrintToString(names);
        for (const std::string &name : c.notOffered)
            EXPECT_EQ(std::find(names.begin(), names.end(), name), names.end()) << c.text << " offers " << name;
    }
    kor::zp2Delete(facade.FCCHandle, parser);
}

// Unlike testSchema, this test waits for no post: when fetchTablesComplete returns true, the lists
// down to the tables must be filled already.
TEST_P(ServerObjectTreeTest, TheCompleteFetchListsEveryLevelWithinTheCall)
{
    void *made = connection("a5 complete", server->password);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(fetcher.fetchTablesComplete(made, FetchScopeUnderContainer)) << errorsText();
    // On PostgreSQL these children are databases despite the variable's name; the step below then
    // goes on to the schema "public" without fetching the catalogue separately.
    std::vector<void *> schemas = list(made, system().serverChildren);
    void *holder = named(schemas, server->database);
    ASSERT_NE(holder, nullptr);
    if (system().catalogType != Catalog_UNKNOWN)
        holder = named(list(holder, system().catalogSchemas), "public");
    ASSERT_NE(holder, nullptr);
    EXPECT_NE(named(list(holder, system().schemaTables), childTable()), nullptr);
}

TEST_P(ServerObjectTreeTest, AQueryOnTheListedTableReadsItsRows)
{
    void *made = connection("a5 query", server->password);
    ASSERT_NE(made, nullptr);
    void *schema = testSchema(made);
    ASSERT_NE(schema, nullptr);
    ASSERT_NE(named(tablesOf(schema), childTable()), nullptr);

    void *service = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Rows"), {made},
                                                                       dataSource, diagram));
    // The table name is qualified with its schema. On PostgreSQL that gives "public.a5_child_"
    // plus the process id, on MariaDB the database name takes the place of "public".
    const std::string table = (system().catalogType != Catalog_UNKNOWN ? objectName(schema) : server->database) +
                              "." + childTable();
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
        service, dataSource, made, QStringLiteral("Q"),
        QString::fromStdString("SELECT id, qty FROM " + table + " ORDER BY id")));
    // Page-by-page reading is turned off before the refresh, so that the result is the query's own
    // rows. ORDER BY id in the query makes their order certain for the comparison below.
    writeBool(dataSource, TreePreviewUseLimit, false);
    void *rowsRead = refreshed(service, dataSource);
    // When no rows come back, the reason is in the data source's own error property or among the
    // recorded errors, so the message prints both.
    ASSERT_NE(rowsRead, nullptr) << readString(dataSource, TreeRefreshError) << errorsText();
    // Cells are compared as texts, so the integers inserted by SetUp appear here as "10" and "3".
    EXPECT_EQ(rows(rowsRead), (Rows{{"10", "3"}, {"11", "4"}}));
}

TEST_P(ServerObjectTreeTest, AWrongPasswordSaysSoAndListsNothing)
{
    void *made = connection("a5 wrong password", server->password + "-wrong");
    ASSERT_NE(made, nullptr);
    forgetPosts();
    // Starting the fetch succeeds even here, because the server refuses the password only later.
    // The test therefore waits for a recorded error and not for the post that ends a successful
    // fetch.
    EXPECT_TRUE(fetcher.fetchServerChildren(made));
    EXPECT_TRUE(waitFor([](const std::vector<Posted> &) { return !recorder().errors.empty(); }));
    // Exactly one error is expected, so a refusal reported twice fails as well. It also guards the
    // calls to front() below.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find(system().accessDenied), std::string::npos) << errors().front();
    // The message must not show the password. The one sent is the right one followed by "-wrong",
    // so looking for the right one finds either.
    EXPECT_EQ(errors().front().find(server->password), std::string::npos);
    EXPECT_TRUE(list(made, system().serverChildren).empty());
    // No post may name this connection, since a listener would take it as news that a list had
    // arrived.
    for (const Posted &post : posts())
        EXPECT_NE(post.subject, made) << post.name;
    // The complete fetch fails within the call the same way.
    EXPECT_FALSE(fetcher.fetchSchemasComplete(made, FetchScopeAtContainer));
    EXPECT_TRUE(list(made, system().serverChildren).empty());
}

// What the tree tells of a table itself: on MariaDB its engine and status,
// on PostgreSQL its kind, partitions and parents by inheritance; each with
// the information rows the program shows.
TEST_P(ServerObjectTreeTest, ATableCarriesItsOwnStatusAndInformationRows)
{
    const bool postgres = system().connType == ccPGSQL;
    const std::string parted = "a5_parted_" + treeSuffix();
    const std::string heir = "a5_heir_" + treeSuffix();
    // On PostgreSQL the script makes a partitioned table with one partition and a table that
    // inherits from the fixture's parent. On MariaDB it only alters the child table, setting the
    // engine and the comment that are read back below.
    const std::string script =
        postgres ? "CREATE TABLE " + parted + " (at date NOT NULL) PARTITION BY RANGE (at);"
                   " CREATE TABLE " + parted + "_a PARTITION OF " + parted +
                   " FOR VALUES FROM ('2024-01-01') TO ('2025-01-01');"
                   " CREATE TABLE " + heir + " (extra text) INHERITS (" + parentTable() + ")"
                 : "ALTER TABLE " + childTable() + " ENGINE=InnoDB COMMENT='lines'";
    const sqldialect_test::Answer made = sqldialect_test::runClient(system().client, *server, script);
    // Only PostgreSQL has something to drop: the partition goes with its partitioned table, and
    // MariaDB's change disappears with the child table in TearDown.
    const auto dropMade = [&] {
        if (postgres)
            sqldialect_test::runClient(system().client, *server,
                                       "DROP TABLE IF EXISTS " + heir + "; DROP TABLE IF EXISTS " + parted);
    };
    // The destructor runs on every way out of the test body, including a failed ASSERT and the
    // early return for MariaDB, and before TearDown. That order matters because the parent table
    // cannot be dropped while the inheriting table exists.
    struct Cleanup {
        std::function<void()> drop;
        ~Cleanup() { drop(); }
    } cleanup{dropMade};
    // Checked only after cleanup exists, so that a script that failed halfway is still undone.
    ASSERT_TRUE(made.ok) << made.error;
    void *schema = testSchema(connection("a5 status", server->password));
    ASSERT_NE(schema, nullptr);
    const std::vector<void *> tables = tablesOf(schema);

    StringObjectList captions;
    QList<qint32> keys, subObjects, valueTypes;
    void *child = named(tables, childTable());
    ASSERT_NE(child, nullptr);
    // Fills four lists, of which only keys is used here: the property numbers of the information
    // rows an object offers.
    facade.obtainObjectInfo(child, captions, keys, subObjects, valueTypes);
    EXPECT_FALSE(keys.isEmpty());
    if (!postgres) {
        // The bare numbers in this branch are property numbers of a MariaDB table and mean
        // something else on a PostgreSQL one. Engine and comment must be the values the ALTER
        // TABLE above has set.
        EXPECT_EQ(readString(child, 11), "InnoDB");
        EXPECT_EQ(readString(child, 17), "lines");
        void *accessor = facade.beginReadAccess(child);
        EXPECT_GE(kor::objectReadUInt64(accessor, 47, -1), 0u); // rows: an estimate for InnoDB
        EXPECT_GT(kor::objectReadUInt64(accessor, 43, -1), 0u); // data length
        facade.endAccess(accessor);
        // A moment written like "2024-01-01 00:00:00" has 19 characters; the length is checked
        // because the time itself changes with each run.
        EXPECT_EQ(readString(child, 42).size(), 19u); // create time
        EXPECT_TRUE(keys.contains(11) && keys.contains(47));
        // The program shows the engine, and the rows InnoDB only estimates
        // as an estimate.
        auto shown = wrapped<TCMTable_MARIADB>(child);
        const QStringList lines = InfoLines(*shown);
        EXPECT_TRUE(lines.contains(QStringLiteral("Engine=InnoDB"))) << lines.join(" | ").toStdString();
        // The pattern leaves the number open and allows commas as thousands separators, so "Rows=2
        // (Est.)" and "Rows=1,024 (Est.)" both match. Exactly one such line must be there.
        const QStringList rows = lines.filter(QRegularExpression(QStringLiteral("^Rows=[0-9,]+ \\(Est\\.\\)$")));
        EXPECT_EQ(rows.size(), 1) << lines.join(" | ").toStdString();
        EXPECT_EQ(shown->getDetailViewValue(loTableTypeMARIADB), QStringLiteral("InnoDB"));
        // Everything below uses PostgreSQL's property numbers and tables that exist only there.
        return;
    }
    EXPECT_TRUE(keys.contains(2) && keys.contains(5) && keys.contains(11));
    void *partedTable = named(tables, parted);
    void *heirTable = named(tables, heir);
    // Both handles are needed from here on, so a missing one ends the test and prints the tables
    // that were listed.
    ASSERT_TRUE(partedTable && heirTable) << ::testing::PrintToString(names(tables));
    void *accessor = facade.beginReadAccess(partedTable);
    EXPECT_EQ(kor::objectReadInt(accessor, 2, -1), qint32(TableTypePartitionedTable_PGSQL));
    EXPECT_EQ(kor::objectReadInt(accessor, 30, -1), qint32(TablePartitioningStrategyRange));
    facade.endAccess(accessor);
    // The partition appears in the partitioned table's own list as well as among the schema's
    // tables, where it is looked up further down.
    EXPECT_EQ(names(list(partedTable, 34)), std::vector<std::string>{parted + "_a"});
    EXPECT_EQ(names(list(partedTable, 33)), std::vector<std::string>{"at"});
    EXPECT_EQ(readTexts(heirTable, 11), std::vector<std::string>{parentTable()});
    void *partition = named(tables, parted + "_a");
    ASSERT_NE(partition, nullptr);
    EXPECT_EQ(readString(partition, 32), parted);
    // The lower bound is kept as SQL text, so the quotes from FROM ('2024-01-01') are part of the
    // value.
    EXPECT_EQ(readTexts(partition, 36), std::vector<std::string>{"'2024-01-01'"});

    // The program shows the partitioned table's kind and partitions, the
    // partition's table and the heir's parent.
    auto shownParted = wrapped<TCMTable_PGSQL>(partedTable);
    EXPECT_EQ(shownParted->ObjectTypeString(), QStringLiteral("Partitioned Table"));
    EXPECT_EQ(shownParted->getDetailViewValue(loTableTypePGSQL), QStringLiteral("Partitioned"));
    {
        // The wrapper's partitions are counted and fetched under one read access, and the block
        // ends it before the next object is opened.
        TCMAccessBracket bracket(*shownParted, TCMAccessBracket::Read);
        ASSERT_EQ(shownParted->PartitionsCount(), 1u);
        // The wrapper must hand out the very object that the list read by property number
        // contains, not another one of the same name.
        EXPECT_EQ(shownParted->GetPartition(0), named(list(partedTable, 34), parted + "_a"));
    }
    auto shownPartition = wrapped<TCMTable_PGSQL>(partition);
    EXPECT_TRUE(InfoLines(*shownPartition).contains(QString::fromStdString("Partition Of=" + parted)))
        << InfoLines(*shownPartition).join(" | ").toStdString();
    EXPECT_EQ(shownPartition->getDetailViewValue(loTablePartitionOfPGSQL), QString::fromStdString(parted));
    auto shownHeir = wrapped<TCMTable_PGSQL>(heirTable);
    EXPECT_TRUE(InfoLines(*shownHeir).contains(QString::fromStdString("Inherits From=" + parentTable())))
        << InfoLines(*shownHeir).join(" | ").toStdString();
    EXPECT_EQ(shownHeir->getDetailViewValue(loTableInheritsTablesPGSQL), QStringLiteral("Yes"));
}

// A PostgreSQL trigger knows the kind of relation it fires on: a table, a
// foreign table, a partitioned table or a view.
TEST_P(ServerObjectTreeTest, APostgresTriggerKnowsTheKindOfRelationItFiresOn)
{
    // The skip leaves the test body before anything is made, so only the fixture's own tables need
    // dropping.
    if (system().connType != ccPGSQL)
        GTEST_SKIP() << "the relation kinds are PostgreSQL's";
    const std::string s = treeSuffix();
    const std::string parted = "a5_tparted_" + s, remote = "a5_tremote_" + s, view = "a5_tview_" + s;
    const std::string wrapper = "a5_wrapper_" + s, remoteServer = "a5_remote_" + s, function = "a5_tfn_" + s;
    // CASCADE reaches what is not named: dropping the wrapper takes its server and the foreign
    // table with it, and dropping the function takes the triggers that call it. The view has to go
    // as well, because it reads the child table, which TearDown drops without CASCADE.
    const std::string drop = "DROP VIEW IF EXISTS " + view + "; DROP TABLE IF EXISTS " + parted +
                             "; DROP FOREIGN DATA WRAPPER IF EXISTS " + wrapper + " CASCADE" +
                             "; DROP FUNCTION IF EXISTS " + function + "() CASCADE";
    // Set up before the script runs, so that a script that stops halfway is cleaned up too.
    struct Cleanup {
        std::function<void()> drop;
        ~Cleanup() { drop(); }
    } cleanup{[&] { sqldialect_test::runClient(system().client, *server, drop); }};
    const sqldialect_test::Answer made = sqldialect_test::runClient(
        system().client, *server,
        drop + "; CREATE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NULL; END';"
               " CREATE TRIGGER a5_on_plain_" + s + " AFTER INSERT ON " + childTable() +
               " FOR EACH STATEMENT EXECUTE FUNCTION " + function + "();"
               " CREATE TABLE " + parted + " (at date NOT NULL) PARTITION BY RANGE (at);"
               " CREATE TRIGGER a5_on_parted_" + s + " AFTER INSERT ON " + parted +
               " FOR EACH STATEMENT EXECUTE FUNCTION " + function + "();"
               " CREATE FOREIGN DATA WRAPPER " + wrapper + "; CREATE SERVER " + remoteServer +
               " FOREIGN DATA WRAPPER " + wrapper + ";"
               " CREATE FOREIGN TABLE " + remote + " (id int) SERVER " + remoteServer + ";"
               " CREATE TRIGGER a5_on_remote_" + s + " AFTER INSERT ON " + remote +
               " FOR EACH ROW EXECUTE FUNCTION " + function + "();"
               " CREATE VIEW " + view + " AS SELECT id FROM " + childTable() + ";"
               " CREATE TRIGGER a5_on_view_" + s + " INSTEAD OF INSERT ON " + view +
               " FOR EACH ROW EXECUTE FUNCTION " + function + "()");
    ASSERT_TRUE(made.ok) << made.error;
    void *schema = testSchema(connection("a5 trigger kinds", server->password));
    ASSERT_NE(schema, nullptr);
    // The returned tables are not used; the call is here for the fetch, after which the schema's
    // triggers can be read.
    tablesOf(schema);

    constexpr qint32 SchemaTriggers = 30, TriggerType = 9;
    // The triggers are read from the schema, so one list covers all four relations whichever kind
    // each belongs to.
    const std::vector<void *> triggers = list(schema, SchemaTriggers);
    const struct {
        std::string trigger;
        TCMTableType_PGSQL kind;
    } cases[] = {
        {"a5_on_plain_" + s, TableTypeNormalTable_PGSQL},
        {"a5_on_remote_" + s, TableTypeForeignTable_PGSQL},
        {"a5_on_parted_" + s, TableTypePartitionedTable_PGSQL},
        {"a5_on_view_" + s, TableTypeView_PGSQL},
    };
    for (const auto &c : cases) {
        void *trigger = named(triggers, c.trigger);
        ASSERT_NE(trigger, nullptr) << c.trigger << " in " << ::testing::PrintToString(names(triggers));
        EXPECT_EQ(readInt(trigger, TriggerType), qint32(c.kind)) << c.trigger;
    }
}

// A view, a PostgreSQL materialized view, exclusion constraint and rule, a
// trigger and a check carry what the server's catalogue says of them, with
// the information rows the program shows them by.
TEST_P(ServerObjectTreeTest, ViewsAndMembersCarryTheCataloguesFacts)
{
    const bool postgres = system().connType == ccPGSQL;
    const std::string view = "a5_view_" + treeSuffix();
    const std::string mview = "a5_mview_" + treeSuffix();
    const std::string booking = "a5_booking_" + treeSuffix();
    const std::string function = "a5_stamp_" + treeSuffix();
    // Almost every clause here has its counterpart among the checks below, such as fillfactor =
    // 90, the trigger's argument 'a' or CASCADED. Changing a clause means changing the expected
    // value with it.
    const std::string script =
        postgres ? "CREATE VIEW " + view + " AS SELECT id, qty FROM " + childTable() + ";"
                   " COMMENT ON VIEW " + view + " IS 'child lines';"
                   " CREATE MATERIALIZED VIEW " + mview + " WITH (fillfactor = 90) AS SELECT id FROM " +
                       childTable() + ";"
                   " CREATE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS 'BEGIN RETURN NEW; END';"
                   " CREATE TRIGGER a5_stamp BEFORE INSERT OR UPDATE OF qty ON " + childTable() +
                       " FOR EACH ROW EXECUTE FUNCTION " + function + "('a');"
                   " COMMENT ON CONSTRAINT a5_qty_positive ON " + childTable() + " IS 'no empty lines';"
                   " CREATE TABLE " + booking + " (during tsrange, CONSTRAINT a5_no_overlap EXCLUDE USING gist"
                   " (during WITH &&));"
                   " CREATE RULE a5_keep AS ON DELETE TO " + childTable() +
                       " WHERE old.qty > 100 DO INSTEAD NOTHING"
                 : "CREATE ALGORITHM = MERGE SQL SECURITY INVOKER VIEW " + view + " AS SELECT id, qty FROM " +
                       childTable() + " WITH CASCADED CHECK OPTION;"
                   " CREATE TRIGGER a5_stamp BEFORE UPDATE ON " + childTable() +
                       " FOR EACH ROW SET NEW.qty = NEW.qty";
    const sqldialect_test::Answer made = sqldialect_test::runClient(system().client, *server, script);
    // Runs before TearDown, which could not drop the child table on PostgreSQL while the views
    // still read it. The trigger is dropped before its function because it depends on it. On
    // MariaDB the trigger goes with its table, so only the view is named.
    struct Cleanup {
        std::function<void()> drop;
        ~Cleanup() { drop(); }
    } cleanup{[&] {
        sqldialect_test::runClient(system().client, *server,
                                   postgres ? "DROP VIEW IF EXISTS " + view + "; DROP MATERIALIZED VIEW IF EXISTS " +
                                                  mview + "; DROP TABLE IF EXISTS " + booking + ";" +
                                                  " DROP RULE IF EXISTS a5_keep ON " + childTable() +
                                                  "; DROP TRIGGER IF EXISTS a5_stamp ON " + childTable() +
                                                  "; DROP FUNCTION IF EXISTS " + function + "()"
                                            : "DROP VIEW IF EXISTS " + view);
    }};
    ASSERT_TRUE(made.ok) << made.error;
    void *schema = testSchema(connection("a5 members", server->password));
    ASSERT_NE(schema, nullptr);
    const std::vector<void *> tables = tablesOf(schema);
    // Returns the property numbers of an object's information rows in the order they are offered.
    // Some checks below compare the whole list, so the order of the rows counts there.
    const auto infoKeys = [&](void *object) {
        StringObjectList captions;
        QList<qint32> keys, subObjects, valueTypes;
        facade.obtainObjectInfo(object, captions, keys, subObjects, valueTypes);
        return keys;
    };
    // The access is ended before the value is returned, so several flags can be read in one
    // expression.
    const auto readFlag = [&](void *object, qint32 property) {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    };
    void *child = named(tables, childTable());
    ASSERT_NE(child, nullptr);
    // Views and triggers are kept under different numbers in the two systems, hence the choice at
    // each call.
    void *viewObject = named(list(schema, postgres ? 18 : 15), view);
    ASSERT_NE(viewObject, nullptr);
    void *trigger = named(list(child, postgres ? 23 : 8), "a5_stamp");
    ASSERT_NE(trigger, nullptr);

    // Put on a data source's diagram, a view is a view.
    constexpr qint32 NodeType = 2;
    void *service = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    // This data source starts without linked servers, unlike the one in the query test, and the
    // view must still be accepted as a node.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Views"), {},
                                                                       dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, viewObject, nullptr));
    const std::vector<void *> nodes = list(dataSource, DataSourceNodes);
    ASSERT_EQ(nodes.size(), 1u);
    EXPECT_EQ(readInt(nodes[0], NodeType), qint32(ChartsDataSourceJoinTreeNodeTypeView));

    if (!postgres) {
        // The three texts repeat the clauses ALGORITHM = MERGE, SQL SECURITY INVOKER and WITH
        // CASCADED CHECK OPTION from the script.
        EXPECT_EQ(readString(viewObject, 6), "MERGE");
        EXPECT_EQ(readString(viewObject, 4), "INVOKER");
        EXPECT_EQ(readString(viewObject, 7), "CASCADED");
        EXPECT_TRUE(readFlag(viewObject, 9));
        EXPECT_TRUE(infoKeys(viewObject).contains(6) && infoKeys(viewObject).contains(4));
        // The view's rows were counted as it was listed; the program shows
        // the count with the moment it was taken.
        EXPECT_EQ(readString(viewObject, 12).size(), 19u) << readString(viewObject, 12);
        EXPECT_TRUE(infoKeys(viewObject).contains(11));
        auto shownView = wrapped<TCMView_MARIADB>(viewObject);
        const QStringList lines = InfoLines(*shownView);
        // Both the count and the moment are left open, since they depend on the run; only their
        // form is fixed, with a date and time of 19 characters after "Last Update:".
        EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral(
                                   "^Rows=[0-9,]+ \\(Last Update: \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\)$")))
                      .size(),
                  1)
            << lines.join(" | ").toStdString();
        EXPECT_EQ(readString(trigger, 4), "BEFORE");
        EXPECT_EQ(readString(trigger, 5), "UPDATE");
        EXPECT_EQ(infoKeys(trigger), (QList<qint32>{4, 5}));
        return;
    }
    // The script ran as the test server's user, so that user owns the view, and the materialized
    // view below too.
    EXPECT_EQ(readString(viewObject, 6), server->user);
    EXPECT_EQ(readString(viewObject, 4), "child lines");
    EXPECT_EQ(infoKeys(viewObject), (QList<qint32>{10, 6, 5, 12, 4}));
    void *accessor = facade.beginReadAccess(viewObject);
    EXPECT_GT(kor::objectReadInt64(accessor, 10, -1), 0);
    facade.endAccess(accessor);

    void *mviewObject = named(list(schema, 19), mview);
    ASSERT_NE(mviewObject, nullptr);
    EXPECT_EQ(readString(mviewObject, 6), "90");
    EXPECT_EQ(readString(mviewObject, 4), server->user);
    // rfind with position 0 looks only at the start of the text, so a result of 0 means that it
    // begins with these words.
    EXPECT_EQ(readString(mviewObject, 8).rfind("CREATE MATERIALIZED VIEW", 0), 0u);
    EXPECT_TRUE(readFlag(mviewObject, 7));

    EXPECT_EQ(readString(trigger, 11), "BEFORE");
    // The trigger was made for INSERT OR UPDATE OF qty: two of the three flags are set, the third
    // is not, and the list of fields holds qty alone.
    EXPECT_TRUE(readFlag(trigger, 12) && readFlag(trigger, 14));
    EXPECT_FALSE(readFlag(trigger, 13));
    EXPECT_EQ(readTexts(trigger, 16), std::vector<std::string>{"qty"});
    // The argument is kept as SQL text, so its quotes belong to the value.
    EXPECT_EQ(readString(trigger, 20), "'a'");
    EXPECT_TRUE(infoKeys(trigger).contains(27));

    void *check = named(list(child, 20), "a5_qty_positive");
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(readString(check, 4), "no empty lines");
    EXPECT_EQ(infoKeys(check), (QList<qint32>{3, 5, 4}));

    void *rule = named(list(child, 24), "a5_keep");
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(typeOf(rule), std::uint32_t(Rule_PGSQL));
    // The rule's parts are read one by one from "ON DELETE ... WHERE old.qty > 100 DO INSTEAD
    // NOTHING": the event, the INSTEAD flag, the condition and the command.
    EXPECT_EQ(readString(rule, 5), "DELETE");
    EXPECT_TRUE(readFlag(rule, 6));
    // PostgreSQL returns the condition in its own wording, with parentheses for instance, so the
    // check looks for the comparison within the text and not for the text as typed.
    EXPECT_NE(readString(rule, 7).find("qty > 100"), std::string::npos) << readString(rule, 7);
    EXPECT_EQ(readString(rule, 8), "NOTHING");
    EXPECT_EQ(infoKeys(rule), (QList<qint32>{10, 9, 4}));

    void *bookingTable = named(tables, booking);
    ASSERT_NE(bookingTable, nullptr);
    void *exclude = named(list(bookingTable, 21), "a5_no_overlap");
    ASSERT_NE(exclude, nullptr);
    EXPECT_EQ(typeOf(exclude), std::uint32_t(Exclude_PGSQL));
    // Each element of the exclusion constraint pairs a field with an operator. The script declared
    // "during WITH &&", so there is one element, named after the field, with "&&" as its operator.
    const std::vector<void *> elements = list(exclude, 3);
    EXPECT_EQ(names(elements), std::vector<std::string>{"during"});
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(readString(elements[0], 4), "&&");
    EXPECT_EQ(infoKeys(exclude), QList<qint32>{11});
}

// The custom database list narrows the tree to the databases it names, by
// their exact names: a typed name that names no database shows nothing and
// does nothing on the server, however it is spelled, and a name that
// differs only in letter case is another name.
TEST_P(ServerObjectTreeTest, TheCustomDatabaseListShowsOnlyTheDatabasesItNamesExactly)
{
    const bool postgres = system().connType == ccPGSQL;
    // The switch and the list of names have different numbers in the two systems' settings.
    const qint32 useList = postgres ? 29 : 38, listNumber = postgres ? 30 : 39;
    void *made = connection("custom list", server->password);
    ASSERT_NE(made, nullptr);
    void *settings = readObject(made, ServerSettings);
    // The list takes effect only while this switch is on; the test turns it off again at the end
    // to see the other databases return.
    writeBool(settings, useList, true);
    std::string upper = server->database;
    // toupper is defined only for values of unsigned char, so each character is taken as one
    // before the call. The result is a different name only if the database's name has a lower-case
    // letter.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    // This name holds a double quote and a backtick, the characters that end a quoted identifier
    // in PostgreSQL and MariaDB, then a statement and the start of a comment. It has to be handled
    // as one name throughout, and no database is called that.
    const std::string hostile = server->database + "\"`; DROP DATABASE " + server->database + "; --";
    // Of the three entries only the first names an existing database, so a fetched list with
    // exactly that one shows that the other two added nothing.
    for (const std::string &name : {server->database, hostile, upper}) {
        void *accessor = facade.beginReadWriteAccess(settings);
        void *entry = kor::objectInsertNewObject(facade.FCCHandle, accessor, listNumber, ServerSettingsCustomDbEntry, -1);
        facade.endAccess(accessor);
        writeString(entry, 0, name);
    }
    // Called twice, once with the list on and once off. Clearing the posts each time keeps the
    // second wait from being satisfied by the first fetch.
    const auto fetched = [&] {
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(made));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", made)) << errorsText();
        return names(list(made, system().serverChildren));
    };
    EXPECT_EQ(fetched(), std::vector<std::string>{server->database});
    // Turned off, the server's other databases show again beside it.
    writeBool(settings, useList, false);
    const std::vector<std::string> all = fetched();
    // This needs a server that shows its user at least one database besides the one under test.
    EXPECT_GT(all.size(), 1u);
    EXPECT_NE(std::find(all.begin(), all.end(), server->database), all.end());
}

// A table put on a data source's diagram names the database and the schema
// it was listed under, so that the tree can be walked down to it again.
TEST_P(ServerObjectTreeTest, ATableOnTheDiagramNamesItsDatabaseAndSchema)
{
    constexpr qint32 NodeCatalogName = 9, NodeSchemaName = 10, NodeObjectName = 12;
    void *made = connection("a5 reveal", server->password);
    ASSERT_NE(made, nullptr);
    void *schema = testSchema(made);
    ASSERT_NE(schema, nullptr);
    void *child = named(tablesOf(schema), childTable());
    ASSERT_NE(child, nullptr);
    void *service = newService();
    void *dataSource = nullptr;
    void *diagram = nullptr;
    // The table's own connection is linked to the data source from the start, so the node is added
    // from a server the data source knows.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Reveal"), {made},
                                                                       dataSource, diagram));
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeNode(service, dataSource, child, nullptr)) << errorsText();
    const std::vector<void *> nodes = list(dataSource, DataSourceNodes);
    ASSERT_EQ(nodes.size(), 1u);
    // With a database level the node holds the database and "public". Without one the catalogue
    // name stays empty and the database name stands as the schema, the same two shapes testSchema
    // walks through.
    const bool hasDatabases = system().catalogType != Catalog_UNKNOWN;
    EXPECT_EQ(readString(nodes[0], NodeCatalogName), hasDatabases ? server->database : std::string());
    EXPECT_EQ(readString(nodes[0], NodeSchemaName), hasDatabases ? std::string("public") : server->database);
    EXPECT_EQ(readString(nodes[0], NodeObjectName), childTable());
}

// Every test of the fixture runs once for each system, and the name function makes them end in /PG
// or /MARIADB instead of a number.
INSTANTIATE_TEST_SUITE_P(Systems, ServerObjectTreeTest, ::testing::Values(&TreePostgres, &TreeMariaDb),
                         [](const ::testing::TestParamInfo<const TreeSystem *> &info) {
                             return std::string(info.param->kind);
                         });

// A PostgreSQL database other than the one the connection opens is read
// through a session of its own: its schemas hold its own tables, not those
// of the connection's database.
class PostgresOtherDatabaseTest : public ServerObjectTreeTest {};

// The tests of the base fixture are not inherited by a derived one, so only this test runs in this
// suite, with the same tables made and dropped around it.
TEST_P(PostgresOtherDatabaseTest, ExpandingAnotherDatabaseListsThatDatabasesTables)
{
    void *made = connection("a5 other database", server->password);
    ASSERT_NE(made, nullptr);
    void *own = testSchema(made);
    ASSERT_NE(own, nullptr);
    // PostgreSQL normally creates a database called "postgres" with each new server. The check
    // after it requires that the tests themselves run in a different one.
    void *other = named(list(made, system().serverChildren), "postgres");
    ASSERT_NE(other, nullptr) << "no database postgres";
    ASSERT_NE(other, named(list(made, system().serverChildren), server->database));
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchCatalogChildren(other));
    ASSERT_TRUE(waitForPost("CatalogObjectListFetched", other)) << errorsText();
    void *otherPublic = named(list(other, system().catalogSchemas), "public");
    ASSERT_NE(otherPublic, nullptr);
    // Both schemas are called "public", but they must be two objects, one under each database.
    EXPECT_NE(otherPublic, own);
    // The child table was made only in the connection's database. Finding it here would mean that
    // the other database was read through the wrong session; the next check makes sure that the
    // first database still lists it.
    EXPECT_EQ(named(tablesOf(otherPublic), childTable()), nullptr);
    EXPECT_NE(named(tablesOf(own), childTable()), nullptr);
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// Only PostgreSQL is given here, because the test expands a database into schemas and MariaDB has
// no such level.
INSTANTIATE_TEST_SUITE_P(TreePostgres, PostgresOtherDatabaseTest, ::testing::Values(&TreePostgres),
                         [](const ::testing::TestParamInfo<const TreeSystem *> &) { return std::string("PG"); });

} // namespace
