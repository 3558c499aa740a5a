// Renaming and dropping the objects of a PostgreSQL or MariaDB connection's
// tree, through the entries the program calls: the change is made on the
// server, the tree follows it (a renamed object keeps its handle), and a
// refused change leaves both as they were. An object of a PostgreSQL
// database other than the one the connection opens is changed in that
// database.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <unistd.h>

#include <algorithm>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

// Where each system keeps its settings and its tree, as the program's model
// of that system reads them.
struct OperationsSystem {
    // Also the name of the test instance, so it must consist of characters GoogleTest allows
    // there: letters, digits and underscores.
    const char *kind; // of the test server's variables
    ServerKind client;
    TCCConnType connType;
    // Filled by position from the initializers below, where a swapped pair of integers would
    // compile unnoticed.
    qint32 host, port, user, password, initialDatabase; // settings; -1 for none
    bool hasCatalogs;                                   // databases above schemas
    // The lists to go down through in the tree. catalogSchemas is -1 without catalogs; schemaOf
    // returns before it would read it.
    qint32 serverChildren, catalogSchemas, schemaTables, tableIndexes;
    // The names of the tables and indexes of the connected database.
    const char *relationsQuery;
};

// The kinds 'r' and 'i' are ordinary tables and indexes. The indexes behind the primary keys are
// among them, but their names end in "_pkey", so onServer leaves them out.
const OperationsSystem PostgresOperations{"PG", ServerKind::Postgres, ccPGSQL, 18, 19, 21, 22, 26, true, 45, 3, 17, 22,
                      "SELECT c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
                      " WHERE n.nspname = 'public' AND c.relkind IN ('r', 'i')"};

// STATISTICS has a row for each column of an index, and UNION folds equal names into one. Primary
// keys are all called PRIMARY here and fall out by the prefix onServer asks for.
const OperationsSystem MariaDbOperations{"MARIADB", ServerKind::MariaDb, ccMARIADB, 18, 19, 20, 21, -1, false, 43, -1, 14, 5,
                     "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()"
                     " UNION SELECT INDEX_NAME FROM information_schema.STATISTICS"
                     " WHERE TABLE_SCHEMA = DATABASE()"};

// The process id keeps runs that share a server apart; onServer recognises the test's names by
// this ending.
std::string operationsSuffix() { return "_" + std::to_string(getpid()); }
// The letters after "a6_" are chosen to sort as index, table, other table, also after renaming.
// The expected lists below are written in that order and onServer sorts its answer, so a new name
// must fit in.
std::string operationsTableName() { return "a6_t" + operationsSuffix(); }
std::string otherTableName() { return "a6_u" + operationsSuffix(); }
std::string indexName() { return "a6_i" + operationsSuffix(); }
std::string renamedTable() { return "a6_t2" + operationsSuffix(); }
std::string renamedIndex() { return "a6_i2" + operationsSuffix(); }

// Each test runs against the system its parameter points to. Changes are made through the tree and
// then checked twice: on the server by a separate client, and in the tree by the handles of its
// objects.
class ServerObjectOperationsTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<const OperationsSystem *> {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal failure in the base ends the base method alone, so it is checked before the
        // server is used.
        if (HasFatalFailure())
            return;
        ZELMORA_REQUIRE_SERVER(system().kind, server);
        // schemaOf waits for this post when it opens a database of a PostgreSQL connection.
        kor::notificationCenterAddObserver(center, this, this, "On", "CatalogObjectListFetched", nullptr, nullptr);
        // Set before the script runs, so that TearDown also cleans up after a script that failed
        // halfway.
        tablesMade = true;
        // Process ids are reused, so a run that was cut short may have left tables of the same
        // names.
        dropTestTables(*server);
        const sqldialect_test::Answer made = sqldialect_test::runClient(system().client, *server, createScript());
        ASSERT_TRUE(made.ok) << made.error;
    }

    void TearDown() override
    {
        // False when SetUp stopped early, in which case there may be no server to clean.
        if (tablesMade) {
            dropTestTables(*server);
            if (otherDatabaseUsed)
                dropTestTables(otherDatabase());
        }
        ChartsWorkspaceTest::TearDown();
    }

    const OperationsSystem &system() const { return *GetParam(); }

    static std::string createScript()
    {
        // The index on qty is apart from the primary key, so it can be renamed and dropped by
        // itself.
        return "CREATE TABLE " + operationsTableName() + " (id INTEGER PRIMARY KEY, qty INTEGER);"
               " CREATE INDEX " + indexName() + " ON " + operationsTableName() + " (qty);"
               " CREATE TABLE " + otherTableName() + " (id INTEGER PRIMARY KEY)";
    }

    void dropTestTables(const kordrivers_test::TestServer &where)
    {
        std::string script;
        // Both names of the renamed table are listed, since a test may stop before or after the
        // rename. Indexes need no statement of their own: they go with their table.
        for (const std::string &name : {operationsTableName(), renamedTable(), otherTableName()})
            script += "DROP TABLE IF EXISTS " + name + ";";
        sqldialect_test::runClient(system().client, where, script);
    }

    kordrivers_test::TestServer otherDatabase() const
    {
        // The same server and login with another database. "postgres" is the one a PostgreSQL
        // server has by default.
        kordrivers_test::TestServer other = *server;
        other.database = "postgres";
        return other;
    }

    // The test's own tables and indexes in the database, sorted.
    std::vector<std::string> onServer(const kordrivers_test::TestServer &where)
    {
        // Asks the server through the test's own client, so the answer does not depend on the tree
        // being tested.
        const sqldialect_test::Answer answer =
            sqldialect_test::runClient(system().client, where, system().relationsQuery);
        EXPECT_TRUE(answer.ok) << answer.error;
        std::vector<std::string> names;
        for (const auto &row : answer.rows) {
            // A missing or NULL name becomes empty text, which the prefix check then rejects.
            const std::string name = row.empty() || !row[0] ? std::string() : *row[0];
            // With process id 4321, "a6_t_4321" is kept and "a6_t_4321_pkey" is not; "a6_t_14321"
            // of another run fails too, because the ending includes the underscore. The length
            // check must come before compare: for a shorter name the subtraction would wrap round
            // and compare would throw.
            if (name.rfind("a6_", 0) == 0 && name.size() > operationsSuffix().size() &&
                name.compare(name.size() - operationsSuffix().size(), operationsSuffix().size(), operationsSuffix()) == 0)
                names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A connection of the local project to the test server, saved as the
    // program saves one.
    void *connection(const std::string &name) { return serverConnection(system(), *server, name, server->password); }

    // The public schema of a database of a PostgreSQL connection, or the
    // database of a MariaDB connection, reached as the tree is expanded.
    void *schemaOf(void *connection, const std::string &database)
    {
        // Old posts are forgotten before each of the two fetches, so that a wait cannot be met by
        // an earlier one.
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        // Without catalogs this is already the database that holds the tables. With them it is the
        // catalog, and the schema lies one level below.
        void *schema = named(list(connection, system().serverChildren), database);
        // Also passes on the null of a database that was not found, for the caller to report.
        if (!system().hasCatalogs || !schema)
            return schema;
        void *catalog = schema;
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchCatalogChildren(catalog));
        EXPECT_TRUE(waitForPost("CatalogObjectListFetched", catalog)) << errorsText();
        return named(list(catalog, system().catalogSchemas), "public");
    }

    std::vector<void *> tablesOf(void *schema) { return fetchedTables(schema, system().schemaTables); }

    // The test table of the database named and its schema, reached through
    // a new connection as the tree is expanded.
    struct Reached {
        void *schema = nullptr;
        void *table = nullptr;
    };
    // Returns through a parameter because GoogleTest's ASSERT macros need a void function. Callers
    // wrap it in ASSERT_NO_FATAL_FAILURE; otherwise a failure here would end this function alone
    // and the test would go on with null handles.
    void reachTestTable(const std::string &connectionName, const std::string &database, Reached &reached)
    {
        void *made = connection(connectionName);
        ASSERT_NE(made, nullptr);
        reached.schema = schemaOf(made, database);
        ASSERT_NE(reached.schema, nullptr) << errorsText();
        reached.table = named(tablesOf(reached.schema), operationsTableName());
        ASSERT_NE(reached.table, nullptr);
    }

    std::optional<kordrivers_test::TestServer> server;
    bool tablesMade = false;
    // Set by the test that works in a second database, so that TearDown cleans there as well.
    bool otherDatabaseUsed = false;
};

TEST_P(ServerObjectOperationsTest, RenamingAnIndexAndATableRenamesThemOnTheServerAndInTheTree)
{
    Reached reached;
    ASSERT_NO_FATAL_FAILURE(reachTestTable("a6 rename", server->database, reached));
    void *schema = reached.schema;
    void *table = reached.table;
    // Taken before the rename, so that the checks below can tell a renamed object from a new one
    // of the same name.
    void *index = named(list(table, system().tableIndexes), indexName());
    ASSERT_NE(index, nullptr);

    forgetPosts();
    ASSERT_TRUE(kor::objectRename(facade.FCCHandle, index, renamedIndex().c_str())) << errorsText();
    EXPECT_EQ(onServer(*server), (std::vector<std::string>{renamedIndex(), operationsTableName(), otherTableName()}));
    // The same pointer under the new name: handles held elsewhere stay valid across a rename.
    EXPECT_EQ(named(list(table, system().tableIndexes), renamedIndex()), index);
    EXPECT_EQ(named(list(table, system().tableIndexes), indexName()), nullptr);

    forgetPosts();
    ASSERT_TRUE(kor::objectRename(facade.FCCHandle, table, renamedTable().c_str())) << errorsText();
    // Renaming a table makes the schema fetch its list again. The list is read after that post, so
    // the check covers the refilled tree, in which the table must still have its old handle.
    EXPECT_TRUE(waitForPost("SchemaObjectListFetched", schema));
    EXPECT_EQ(onServer(*server), (std::vector<std::string>{renamedIndex(), renamedTable(), otherTableName()}));
    const std::vector<void *> tables = list(schema, system().schemaTables);
    EXPECT_EQ(named(tables, renamedTable()), table);
    EXPECT_EQ(named(tables, operationsTableName()), nullptr);
    EXPECT_TRUE(errors().empty()) << errorsText();
}

TEST_P(ServerObjectOperationsTest, ARenameTheServerRefusesSaysWhyAndChangesNothing)
{
    Reached reached;
    ASSERT_NO_FATAL_FAILURE(reachTestTable("a6 refused", server->database, reached));
    void *schema = reached.schema;
    void *table = reached.table;

    // Clears earlier errors, so that the one counted below belongs to the refused rename.
    forgetErrors();
    // The name is taken by the other table of the same schema, so the server itself has to refuse
    // it.
    EXPECT_FALSE(kor::objectRename(facade.FCCHandle, table, otherTableName().c_str()));
    ASSERT_EQ(errors().size(), 1u);
    // The message has to name the table in the way, not merely say that the rename failed.
    EXPECT_NE(errors().front().find(otherTableName()), std::string::npos) << errors().front();
    EXPECT_EQ(onServer(*server), (std::vector<std::string>{indexName(), operationsTableName(), otherTableName()}));
    // The tree keeps the old name and the old handle, in step with the server.
    EXPECT_EQ(objectName(table), operationsTableName());
    EXPECT_EQ(named(list(schema, system().schemaTables), operationsTableName()), table);
}

TEST_P(ServerObjectOperationsTest, DroppingAnIndexAndATableDropsThemOnTheServerAndInTheTree)
{
    Reached reached;
    ASSERT_NO_FATAL_FAILURE(reachTestTable("a6 drop", server->database, reached));
    void *schema = reached.schema;
    void *table = reached.table;
    void *index = named(list(table, system().tableIndexes), indexName());
    ASSERT_NE(index, nullptr);

    // The index goes first, while its table still exists; dropping the table would take the index
    // along and leave nothing to test.
    ASSERT_TRUE(kor::objectDelete(facade.FCCHandle, index, 0, 0)) << errorsText();
    EXPECT_EQ(onServer(*server), (std::vector<std::string>{operationsTableName(), otherTableName()}));
    EXPECT_EQ(named(list(table, system().tableIndexes), indexName()), nullptr);

    forgetPosts();
    ASSERT_TRUE(kor::objectDelete(facade.FCCHandle, table, 0, 0)) << errorsText();
    // As after renaming a table, the schema's list is fetched again and must be waited for before
    // it is read.
    EXPECT_TRUE(waitForPost("SchemaObjectListFetched", schema));
    EXPECT_EQ(onServer(*server), std::vector<std::string>{otherTableName()});
    const std::vector<void *> tables = list(schema, system().schemaTables);
    EXPECT_EQ(named(tables, operationsTableName()), nullptr);
    // The neighbouring table must survive, on the server and in the refetched list.
    EXPECT_NE(named(tables, otherTableName()), nullptr);
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// Runs every test of the fixture once for each system, with the system's kind as the ending of the
// test's name.
INSTANTIATE_TEST_SUITE_P(Systems, ServerObjectOperationsTest, ::testing::Values(&PostgresOperations, &MariaDbOperations),
                         [](const ::testing::TestParamInfo<const OperationsSystem *> &info) {
                             return std::string(info.param->kind);
                         });

// The same table name in both databases: renaming it in the other database
// must leave the connection's own table as it was.
class PostgresOtherDatabaseOperationsTest : public ServerObjectOperationsTest {};

TEST_P(PostgresOtherDatabaseOperationsTest, ATableOfAnotherDatabaseIsRenamedInThatDatabase)
{
    // Set before the first table is made there, so that a failure further on still leads to a
    // clean-up.
    otherDatabaseUsed = true;
    const kordrivers_test::TestServer other = otherDatabase();
    dropTestTables(other);
    // No index on qty here, so the other database is expected to show a single name, where the
    // connected one shows three.
    const sqldialect_test::Answer created = sqldialect_test::runClient(
        system().client, other, "CREATE TABLE " + operationsTableName() + " (id INTEGER PRIMARY KEY)");
    ASSERT_TRUE(created.ok) << created.error;

    Reached reached;
    // The connection still opens the database of the test server; only the branch of the tree that
    // is followed belongs to the other one.
    ASSERT_NO_FATAL_FAILURE(reachTestTable("a6 other database", other.database, reached));
    void *otherPublic = reached.schema;
    void *table = reached.table;

    ASSERT_TRUE(kor::objectRename(facade.FCCHandle, table, renamedTable().c_str())) << errorsText();
    EXPECT_EQ(onServer(other), std::vector<std::string>{renamedTable()});
    // The connected database has a table of the same old name. Had the statement been sent there,
    // that table would have been renamed and this list would differ.
    EXPECT_EQ(onServer(*server), (std::vector<std::string>{indexName(), operationsTableName(), otherTableName()}));
    EXPECT_EQ(named(list(otherPublic, system().schemaTables), renamedTable()), table);

    // Uses the same handle after the rename, so the drop has to go by the new name and again to
    // the other database.
    ASSERT_TRUE(kor::objectDelete(facade.FCCHandle, table, 0, 0)) << errorsText();
    EXPECT_TRUE(onServer(other).empty());
    EXPECT_EQ(onServer(*server), (std::vector<std::string>{indexName(), operationsTableName(), otherTableName()}));
}

// A derived fixture needs an instantiation of its own, and the tests of its base are not repeated
// for it. MariaDB is left out because its model here has no catalogs above the schemas.
INSTANTIATE_TEST_SUITE_P(Postgres, PostgresOtherDatabaseOperationsTest, ::testing::Values(&PostgresOperations),
                         [](const ::testing::TestParamInfo<const OperationsSystem *> &) { return std::string("PG"); });

} // namespace
