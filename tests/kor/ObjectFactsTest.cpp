// What libkor reads of one object from its database's own catalogue: the DDL
// that makes it again (run into an empty database it recreates the same
// catalogue entries), the objects it uses and that use it, the database
// file and settings key of the holders, and the database a connection
// starts in. SQLite always; PostgreSQL and MariaDB on the test servers.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include "KorStatementParser.h"

#include <unistd.h>

#include <algorithm>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

constexpr qint32 FactsSchemaViews = 16;

// The expected lists below rest on these links: big reads item, big_sales reads sale and big, sale
// refers to item by foreign key, and item_log hangs on item. An object added here changes the
// expected table, view or dependency lists of several tests.
const char *const ShopSql = "CREATE TABLE item (id INTEGER PRIMARY KEY, name TEXT NOT NULL, qty INT DEFAULT 0);"
                            "CREATE INDEX item_name ON item (name);"
                            "CREATE TABLE log (msg TEXT);"
                            "CREATE TRIGGER item_log AFTER INSERT ON item BEGIN INSERT INTO log VALUES (new.name); END;"
                            "CREATE TABLE sale (id INTEGER PRIMARY KEY, item_id INT REFERENCES item (id));"
                            "CREATE VIEW big AS SELECT name FROM item WHERE qty > 10;"
                            "CREATE VIEW big_sales AS SELECT s.id FROM sale s JOIN big b ON b.name = 'x';";

// The items of a group option list as (name, handle) pairs; "<failed>" when
// the entry answered false.
using Items = std::vector<std::pair<std::string, void *>>;
// Runs one group list entry to its end and gathers what it hands to the callback. The failure
// marker keeps a refused request apart from a list that is merely empty, which comes back with no
// items.
Items groupList(void *context, void *object, TCMMiscInfoGroup group, void *params = nullptr)
{
    Items items;
    // The unary plus turns the lambda into a plain function pointer. It can capture nothing, so
    // the list travels through the untyped first argument.
    const auto add = +[](void *list, const char *text, void *object) {
        static_cast<Items *>(list)->emplace_back(text ? text : "", object);
    };
    // Items added before a failure are dropped, so a caller sees the marker alone. The address of
    // a local is passed, so the callback must not be called after the entry has returned.
    if (!kor::obtainMiscListForEnumGroup(context, object, group, params, 0, 1, &items, add))
        return {{"<failed>", nullptr}};
    return items;
}

// Keeps the order of the list, so comparing the result also checks the order.
std::vector<std::string> namesOf(const Items &items)
{
    std::vector<std::string> names;
    for (const auto &item : items)
        names.push_back(item.first);
    return names;
}

// What both fixtures read: an object's DDL (and message) and the names of a
// dependency list.
class FactsTest : public ChartsWorkspaceTest {
protected:
    // The message is stored on success as well, which empties a string left over from an earlier
    // call; tests can therefore take an empty error as the sign of success.
    std::string ddl(void *object, std::string *error = nullptr)
    {
        QString message;
        const QString text = facade.obtainDDLWithErrorMessage(object, message);
        if (error)
            *error = message.toStdString();
        return text.toStdString();
    }

    // The grants obtainPrivileges announces for object, one "grantee:
    // privilege" a line; "<none announced>" when nothing came.
    std::string grants(void *object)
    {
        kor::notificationCenterAddObserver(center, this, this, "On", "ObjectPrivilegesFetched", nullptr, nullptr);
        // Earlier posts are forgotten before asking, so an announcement for the same object from a
        // previous call cannot be taken for this answer.
        forgetPosts();
        facade.obtainPrivileges(object);
        if (!waitForPost("ObjectPrivilegesFetched", object))
            return "<none announced>";
        // Posts for other objects are passed over. An empty info gives an empty string, which
        // means announced without grants and differs from the marker for no announcement.
        for (const Posted &post : posts())
            if (post.name == "ObjectPrivilegesFetched" && post.subject == object)
                return std::string(post.info.begin(), post.info.end());
        return "<none announced>";
    }

    // The names of the objects of a dependency list, which is freed.
    std::vector<std::string> names(void *vector)
    {
        // The names are read before the vector is freed, so a caller must not use it again. A null
        // vector gives "<nil>", which a test can tell from an empty list.
        std::vector<std::string> result;
        if (!vector)
            return {"<nil>"};
        for (std::int32_t i = 0; i < kor::handleVectorCount(vector); ++i)
            result.push_back(objectName(kor::handleVectorItem(vector, i)));
        kor::handleVectorFree(vector);
        return result;
    }
};

class ObjectFactsTest : public FactsTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in the base SetUp returns from that function alone, so the failure has
        // to be asked for before going on.
        FactsTest::SetUp();
        if (HasFatalFailure())
            return;
        path = documents.filePath(QStringLiteral("shop.db")).toStdString();
        sqldialect_test::SqliteFile file(path);
        // The tables exist in the file before the connection is made, so the lists fetched below
        // already hold them.
        ASSERT_TRUE(file.exec(ShopSql));
        std::tie(server, schema) = sqliteConnection("shop", path);
        ASSERT_NE(schema, nullptr);
        // The tests look their tables up in this vector, so it keeps the handles even of a table
        // that a test drops behind the connection's back.
        tables = fetchedTables(schema, SchemaTables);
    }


    // Gives type, name and SQL of what SQLite files under one table: the table itself, its indexes
    // and its triggers. Sorting by name makes two files comparable whatever order their objects
    // were made in.
    static std::vector<std::string> masterRows(const std::string &file, const std::string &table)
    {
        sqldialect_test::SqliteFile db(file);
        const sqldialect_test::Answer answer =
            db.run("SELECT type || '|' || name || '|' || sql FROM sqlite_master WHERE tbl_name = '" + table +
                   "' ORDER BY name");
        std::vector<std::string> rows;
        // Joining with a NULL gives NULL in SQLite, so an entry without SQL text, such as an
        // automatic index, becomes an empty string here.
        for (const auto &row : answer.rows)
            rows.push_back(row.empty() || !row[0] ? std::string() : *row[0]);
        return rows;
    }


    std::string path;
    void *server = nullptr;
    void *schema = nullptr;
};

TEST_F(ObjectFactsTest, SqliteDdlOfATableRecreatesItWithItsIndexAndTrigger)
{
    void *item = named(tables, "item");
    ASSERT_NE(item, nullptr);
    std::string error;
    const std::string text = ddl(item, &error);
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_NE(text.find("CREATE INDEX item_name"), std::string::npos) << text;
    EXPECT_NE(text.find("CREATE TRIGGER item_log"), std::string::npos) << text;

    const std::string copy = documents.filePath(QStringLiteral("copy.db")).toStdString();
    {
        // The block ends the life of this SqliteFile before masterRows opens the same path. The
        // copy has no log table, which SQLite accepts: it looks up the tables in a trigger's body
        // when the trigger fires.
        sqldialect_test::SqliteFile empty(copy);
        ASSERT_TRUE(empty.exec(text)) << text;
    }
    EXPECT_EQ(masterRows(copy, "item"), masterRows(path, "item"));
    // Three rows are the table item, the index item_name and the trigger item_log. Without this
    // count, two empty answers would also compare equal.
    EXPECT_EQ(masterRows(copy, "item").size(), 3u);
}

TEST_F(ObjectFactsTest, AMissingObjectGivesNoDdlAndTheDatabasesMessage)
{
    void *log = named(tables, "log");
    ASSERT_NE(log, nullptr);
    {
        // The table is dropped through a second opening of the file, so the tree still has its
        // handle while the catalogue no longer has the table.
        sqldialect_test::SqliteFile file(path);
        ASSERT_TRUE(file.exec("DROP TABLE log"));
    }
    std::string error;
    EXPECT_EQ(ddl(log, &error), "");
    EXPECT_NE(error.find("no such table"), std::string::npos) << error;

    // The shown form of the entry says the same through the error callback.
    forgetErrors();
    EXPECT_TRUE(facade.obtainDDL(log, false).isEmpty());
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors().front().find("no such table"), std::string::npos) << errors().front();
}

TEST_F(ObjectFactsTest, SqliteUsingAndUsedByFollowViewsForeignKeysAndTriggers)
{
    void *item = named(tables, "item");
    void *sale = named(tables, "sale");
    const std::vector<void *> views = list(schema, FactsSchemaViews);
    void *big = named(views, "big");
    void *bigSales = named(views, "big_sales");
    ASSERT_TRUE(item && sale && big && bigSales);

    // The lists hold direct links and come in name order. For item that is big by its query,
    // item_log as its trigger and sale by its foreign key; big_sales reaches item through big, so
    // it appears under big instead.
    EXPECT_EQ(names(kor::obtainUsing(facade.FCCHandle, big, nullptr)), std::vector<std::string>{"item"});
    EXPECT_EQ(names(kor::obtainUsing(facade.FCCHandle, bigSales, nullptr)),
              (std::vector<std::string>{"big", "sale"}));
    EXPECT_EQ(names(kor::obtainUsing(facade.FCCHandle, sale, nullptr)), std::vector<std::string>{"item"});
    EXPECT_EQ(names(kor::obtainUsedBy(facade.FCCHandle, item, nullptr)),
              (std::vector<std::string>{"big", "item_log", "sale"}));
    EXPECT_EQ(names(kor::obtainUsedBy(facade.FCCHandle, big, nullptr)), std::vector<std::string>{"big_sales"});
    EXPECT_TRUE(errors().empty()) << errorsText();
}

TEST_F(ObjectFactsTest, HoldersGiveTheirFileAndAKeyWhoseNamesCannotRedirectIt)
{
    EXPECT_EQ(facade.obtainFilePath(server).toStdString(), path);
    EXPECT_EQ(facade.obtainFilePath(schema).toStdString(), path);
    // A table is not a holder: it has neither a file nor a settings key of its own, and both
    // entries answer with an empty string.
    EXPECT_TRUE(facade.obtainFilePath(named(tables, "item")).isEmpty());

    EXPECT_EQ(facade.obtainRegKey(server), QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\Servers\\shop"));
    EXPECT_EQ(facade.obtainRegKey(schema),
              QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\Servers\\shop\\main"));
    EXPECT_TRUE(facade.obtainRegKey(named(tables, "item")).isEmpty());

    // The name holds the key's own separator. Each backslash becomes %5C and the percent sign %25,
    // so the whole name stays one step below Servers; escaping the percent sign too keeps a name
    // that already contains "%5C" distinct from one with a backslash.
    writeString(server, 0, "..\\..\\Software\\100%");
    EXPECT_EQ(facade.obtainRegKey(server),
              QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\Servers\\..%5C..%5CSoftware%5C100%25"));

    // A SQLite connection starts in its one schema, and the answer is the tree's own handle even
    // after the connection was renamed.
    EXPECT_EQ(kor::obtainInitialDatabase(facade.FCCHandle, server), schema);
}

// SQLite has no grants: its tables announce an empty list, not an error.
TEST_F(ObjectFactsTest, ASqliteTableAnnouncesNoGrants)
{
    EXPECT_EQ(grants(named(tables, "item")), "");
    EXPECT_TRUE(errors().empty()) << errorsText();
}

TEST_F(ObjectFactsTest, GroupOptionListsListTheTreesObjectsWithTheirHandles)
{
    // Besides the names, the handles are compared: the list must hand out the objects of the tree,
    // not new ones for the same names.
    const Items schemas = groupList(facade.FCCHandle, server, MiscSchema);
    ASSERT_EQ(namesOf(schemas), std::vector<std::string>{"main"});
    EXPECT_EQ(schemas.front().second, schema);
    const Items listed = groupList(facade.FCCHandle, schema, MiscTable);
    EXPECT_EQ(namesOf(listed), (std::vector<std::string>{"item", "log", "sale"}));
    EXPECT_EQ(listed.front().second, named(tables, "item"));
    EXPECT_EQ(namesOf(groupList(facade.FCCHandle, schema, MiscView)), (std::vector<std::string>{"big", "big_sales"}));

    // By names below the connection, as a list of another place asks.
    const QByteArray main("main");
    STMiscViewParams params{};
    InitMiscViewParams(params);
    params.schemaName = main.constData();
    EXPECT_EQ(namesOf(groupList(facade.FCCHandle, server, MiscView, &params)),
              (std::vector<std::string>{"big", "big_sales"}));
    const QByteArray nowhere("nowhere");
    params.schemaName = nowhere.constData();
    // An unknown schema makes the entry answer false; it is not reported as a schema without
    // views.
    EXPECT_EQ(namesOf(groupList(facade.FCCHandle, server, MiscView, &params)), std::vector<std::string>{"<failed>"});
    // The fields of a table and of a view, in column order, by names; a
    // name that is no table of the schema fails.
    const QByteArray item("item"), big("big"), missing("missing");
    STMiscTableFieldParams fields{};
    InitMiscTableFieldParams(fields);
    fields.schemaName = main.constData();
    struct FieldCase {
        TCMMiscInfoGroup group;
        const char *name;
        std::vector<std::string> expected;
    };
    // One params struct serves the four cases, with the table name changed each time. The last
    // case asks for big, which exists, as a table: the kind has to match as well as the name.
    for (const FieldCase &c : {FieldCase{MiscTableField, item.constData(), {"id", "name", "qty"}},
                               FieldCase{MiscViewField, big.constData(), {"name"}},
                               FieldCase{MiscTableField, missing.constData(), {"<failed>"}},
                               FieldCase{MiscTableField, big.constData(), {"<failed>"}}}) {
        SCOPED_TRACE(c.name);
        fields.tableName = c.name;
        EXPECT_EQ(namesOf(groupList(facade.FCCHandle, server, c.group, &fields)), c.expected);
    }
    // A list of a kind this place has not: false, nothing shown when muted.
    EXPECT_EQ(namesOf(groupList(facade.FCCHandle, schema, MiscSequence)), std::vector<std::string>{"<failed>"});
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// A query executes under a schema: asked of it, the schemas are those beside
// it, and a relation list that names the schema is its own.
TEST_F(ObjectFactsTest, ASchemaAnswersForTheSchemasBesideIt)
{
    // The file has one schema, so the list of its neighbours holds just the schema that was asked,
    // under the same handle.
    const Items schemas = groupList(facade.FCCHandle, schema, MiscSchema);
    ASSERT_EQ(namesOf(schemas), std::vector<std::string>{"main"});
    EXPECT_EQ(schemas.front().second, schema);
    const QByteArray main("main");
    STMiscTableParams params{};
    InitMiscTableParams(params);
    params.schemaName = main.constData();
    EXPECT_EQ(namesOf(groupList(facade.FCCHandle, schema, MiscTable, &params)),
              (std::vector<std::string>{"item", "log", "sale"}));
    const QByteArray other("other");
    // Another name must fail. Answering with the schema's own tables would hide that the request
    // named a different place.
    params.schemaName = other.constData();
    EXPECT_EQ(namesOf(groupList(facade.FCCHandle, schema, MiscTable, &params)), std::vector<std::string>{"<failed>"});
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// The fields of a table or view, named below the connection or the schema.
TEST_F(ObjectFactsTest, FieldListsNameTheirTableOrView)
{
    const QByteArray main("main");
    // belowSchema picks the object that is asked, the schema or the connection. The params carry
    // the schema's name either way, so both routes must find the same relation.
    struct Case {
        TCMMiscInfoGroup group;
        bool belowSchema;
        const char *relation;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {MiscTableField, false, "item", {"id", "name", "qty"}},
        {MiscTableField, true, "sale", {"id", "item_id"}},
        {MiscViewField, false, "big", {"name"}},
        // A view is no table, and a missing name lists nothing.
        {MiscTableField, false, "big", {"<failed>"}},
        {MiscViewField, true, "nowhere", {"<failed>"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.relation);
        // The params are set up afresh for each case, so nothing carries over from the one before.
        STMiscTableFieldParams params{};
        InitMiscTableFieldParams(params);
        params.schemaName = main.constData();
        params.tableName = c.relation;
        EXPECT_EQ(namesOf(groupList(facade.FCCHandle, c.belowSchema ? schema : server, c.group, &params)),
                  c.expected);
    }
    // Without params there is no table name to go by, and the schema alone is not enough: the
    // request fails rather than listing the fields of some table.
    const Items fields = groupList(facade.FCCHandle, schema, MiscTableField, nullptr);
    EXPECT_EQ(namesOf(fields), std::vector<std::string>{"<failed>"});
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// Two connections to the same file differ in one flag, so whether one is opened can depend on that
// flag alone.
TEST_F(ObjectFactsTest, OnlyTheConnectionsMarkedToConnectAutomaticallyAreOpened)
{
    constexpr qint32 SqliteIsAutoConnect = 21;
    void *marked = newConnection(ccSQLITE, "marked");
    void *plain = newConnection(ccSQLITE, "plain");
    ASSERT_TRUE(marked && plain);
    for (void *made : {marked, plain})
        writeString(readObject(made, ServerSettings), SettingsDatabaseFile, path);
    // The flag is written to the connection's settings object, the same one that received the
    // database file, and not to the connection itself.
    void *accessor = facade.beginReadWriteAccess(readObject(marked, ServerSettings));
    kor::objectWriteBool(accessor, SqliteIsAutoConnect, 1, -1);
    facade.endAccess(accessor);

    forgetPosts();
    facade.openAutoConnections();
    // The schema list of the marked connection arrives with this post, so its list is read after
    // the wait. The unmarked connection must still have no schemas by then.
    ASSERT_TRUE(waitForPost("ServerObjectListFetched", marked)) << errorsText();
    EXPECT_NE(named(list(marked, ServerSchemas), "main"), nullptr);
    EXPECT_TRUE(list(plain, ServerSchemas).empty());
}

// ---- The server systems ----------------------------------------------------------

struct FactsSystem {
    const char *kind;
    ServerKind client;
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
    // Decides how deep the tree goes: with catalogues, serverChildren lists databases and
    // catalogSchemas the schemas in one; without them, serverChildren lists the schemas directly.
    bool hasCatalogs;
    qint32 serverChildren, catalogSchemas, schemaTables, schemaViews;
};

// For PostgreSQL the way down is list 45 of the connection, list 3 of the catalogue, then 17 for
// tables and 18 for views. MariaDB goes from list 43 straight to 14 and 15.
const FactsSystem FactsPostgres{"PG", ServerKind::Postgres, ccPGSQL, 18, 19, 21, 22, 26, true, 45, 3, 17, 18};
const FactsSystem FactsMariaDb{"MARIADB", ServerKind::MariaDb, ccMARIADB, 18, 19, 20, 21, -1, false, 43, -1, 14, 15};

// The process id keeps runs that share a server from using each other's tables. It is the same
// throughout one run, so creating, looking up and dropping agree on the names.
std::string suffix() { return "_" + std::to_string(getpid()); }
std::string tableName() { return "s40_t" + suffix(); }
std::string childName() { return "s40_c" + suffix(); }
std::string viewName() { return "s40_v" + suffix(); }

// Makes its objects with the server's own client, apart from libkor, and then reads them through
// libkor. SetUp stops short of connecting: a test calls reach when the server is in the state it
// wants to see.
class ServerObjectFactsTest : public FactsTest, public ::testing::WithParamInterface<const FactsSystem *> {
protected:
    void SetUp() override
    {
        FactsTest::SetUp();
        if (HasFatalFailure())
            return;
        // The lines below dereference server, so they may run only once a server is known.
        ZELMORA_REQUIRE_SERVER(system().kind, server);
        // For the post that reach waits for on a system with catalogues.
        kor::notificationCenterAddObserver(center, this, this, "On", "CatalogObjectListFetched", nullptr, nullptr);
        // Set after the server is known and before anything is created, so TearDown cleans up
        // after a script that failed halfway but leaves an empty server value alone.
        made = true;
        // Clears what a run with the same process id may have left, or the CREATE statements would
        // fail on existing names.
        dropAll();
        const bool pg = system().connType == ccPGSQL;
        // The text brings its own closing semicolon because it is set between two statements; for
        // PostgreSQL it is empty and the statements simply follow each other.
        const std::string trigger =
            pg ? "" // PostgreSQL's triggers need a function; the table's trigger is MariaDB's case
               : "CREATE TRIGGER s40_g" + suffix() + " BEFORE INSERT ON " + tableName() +
                     " FOR EACH ROW SET NEW.qty = NEW.qty + 1;";
        // The table comes first, since the index, the trigger, the foreign key and the view all
        // refer to it.
        const sqldialect_test::Answer answer = sqldialect_test::runClient(
            system().client, *server,
            "CREATE TABLE " + tableName() + " (id INTEGER NOT NULL PRIMARY KEY, name VARCHAR(40) NOT NULL, qty "
            "INTEGER DEFAULT 3);"
            " CREATE INDEX s40_i" + suffix() + " ON " + tableName() + " (name);" + trigger +
            " CREATE TABLE " + childName() + " (id INTEGER PRIMARY KEY, t_id INTEGER, FOREIGN KEY (t_id) REFERENCES " +
            tableName() + " (id));"
            " CREATE VIEW " + viewName() + " AS SELECT name, qty FROM " + tableName() + " WHERE qty > 2");
        ASSERT_TRUE(answer.ok) << answer.error;
    }

    void TearDown() override
    {
        if (made)
            dropAll();
        FactsTest::TearDown();
    }

    void dropAll()
    {
        // The view and the child table go before the table they depend on, as the server would
        // refuse to drop it otherwise; index and trigger go with the table. The answer is not
        // looked at, because this is clean-up.
        sqldialect_test::runClient(system().client, *server,
                                   "DROP VIEW IF EXISTS " + viewName() + "; DROP TABLE IF EXISTS " + childName() +
                                       "; DROP TABLE IF EXISTS " + tableName());
    }

    const FactsSystem &system() const { return *GetParam(); }

    // Goes down the tree from a new connection to the test's table, child and view. It stops with
    // a fatal failure, which returns from this function alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void reach()
    {
        connection = serverConnection(system(), *server, "s40 facts", server->password);
        ASSERT_NE(connection, nullptr);
        // The fetch is answered by a post, and the list is read after it. Forgetting older posts
        // first makes sure that the wait ends with this fetch.
        forgetPosts();
        ASSERT_TRUE(fetcher.fetchServerChildren(connection));
        ASSERT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        // For the moment this is the object named like the database: a catalogue on PostgreSQL,
        // already the schema on MariaDB.
        schema = named(list(connection, system().serverChildren), server->database);
        ASSERT_NE(schema, nullptr);
        // A MariaDB connection made without a default database starts in none.
        EXPECT_EQ(kor::obtainInitialDatabase(facade.FCCHandle, connection), system().hasCatalogs ? schema : nullptr);
        // With catalogues there is one more level, and schema moves on from the catalogue to its
        // schema "public", where the unqualified names of the set-up script are looked for.
        if (system().hasCatalogs) {
            forgetPosts();
            ASSERT_TRUE(fetcher.fetchCatalogChildren(schema));
            ASSERT_TRUE(waitForPost("CatalogObjectListFetched", schema)) << errorsText();
            schema = named(list(schema, system().catalogSchemas), "public");
            ASSERT_NE(schema, nullptr);
        }
        const std::vector<void *> tables = fetchedTables(schema, system().schemaTables);
        table = named(tables, tableName());
        child = named(tables, childName());
        view = named(list(schema, system().schemaViews), viewName());
        // A single check for the three handles, so the tests can use them without asking again.
        ASSERT_TRUE(table && child && view) << errorsText();
    }



    std::optional<kordrivers_test::TestServer> server;
    bool made = false;
    void *connection = nullptr;
    void *schema = nullptr;
    void *table = nullptr;
    void *child = nullptr;
    void *view = nullptr;
};

// Checks a round trip: the DDL is run by the server's client, and the DDL read afterwards must be
// the same text. Single objects are replaced first, then the whole group.
TEST_P(ServerObjectFactsTest, TheDdlOfATableAndAViewMakesThemAgain)
{
    ASSERT_NO_FATAL_FAILURE(reach());
    struct Case {
        void *object;
        std::string drop;
    };
    // The view first: it stands on the table.
    for (const Case &c : {Case{view, "DROP VIEW " + viewName()},
                          Case{child, "DROP TABLE " + childName()}}) {
        std::string error;
        const std::string before = ddl(c.object, &error);
        ASSERT_FALSE(before.empty()) << error;
        const sqldialect_test::Answer dropped = sqldialect_test::runClient(system().client, *server, c.drop);
        ASSERT_TRUE(dropped.ok) << dropped.error;
        const sqldialect_test::Answer remade = sqldialect_test::runClient(system().client, *server, before);
        ASSERT_TRUE(remade.ok) << remade.error << "\n" << before;
        // The same handle is asked again after the object was dropped and made anew, so the DDL
        // has to come from the server's present catalogue.
        EXPECT_EQ(ddl(c.object), before);
    }
    // The table with its index (and trigger) into the emptied schema.
    const std::string tableDdl = ddl(table);
    EXPECT_NE(tableDdl.find("s40_i" + suffix()), std::string::npos) << tableDdl;
    if (system().connType == ccMARIADB) {
        EXPECT_NE(tableDdl.find("s40_g" + suffix()), std::string::npos) << tableDdl;
    }
    // These texts are taken before the drop, because afterwards the server has nothing left to
    // describe.
    const std::string viewDdl = ddl(view);
    const std::string childDdl = ddl(child);
    ASSERT_TRUE(sqldialect_test::runClient(system().client, *server, "DROP VIEW " + viewName() + "; DROP TABLE " +
                                                                         childName() + "; DROP TABLE " + tableName())
                    .ok);
    // The order is table, child, view, so that each finds what it refers to. The texts are joined
    // without a separator, so each must end its own last statement.
    const sqldialect_test::Answer remade =
        sqldialect_test::runClient(system().client, *server, tableDdl + childDdl + viewDdl);
    ASSERT_TRUE(remade.ok) << remade.error << "\n" << tableDdl;
    EXPECT_EQ(ddl(table), tableDdl);
    EXPECT_EQ(ddl(view), viewDdl);
}

// Hover help over a query of the server's catalogue: the table and the
// field that the names stand for, with their paths and the field's comment,
// and the DDL that the field's table gives.
TEST_P(ServerObjectFactsTest, AQueryNamesTheServersTableAndFieldWithTheFieldsComment)
{
    const bool pg = system().connType == ccPGSQL;
    const std::string comment = "Shown in hover help";
    // The comment is set before reach connects, so the objects that are read from the server
    // already carry it.
    const sqldialect_test::Answer commented = sqldialect_test::runClient(
        system().client, *server,
        pg ? "COMMENT ON COLUMN " + tableName() + ".name IS '" + comment + "'"
           : "ALTER TABLE " + tableName() + " MODIFY name VARCHAR(40) NOT NULL COMMENT '" + comment + "'");
    ASSERT_TRUE(commented.ok) << commented.error;
    ASSERT_NO_FATAL_FAILURE(reach());
    void *parser = kor::zp2Create(facade.FCCHandle, system().connType);
    ASSERT_NE(parser, nullptr);
    const std::string sql = "SELECT t.name FROM " + tableName() + " t";
    void *result = kor::zp2ParseQuery(facade.FCCHandle, parser, sql.c_str(), std::int64_t(sql.size()), schema, 0,
                                      nullptr);
    ASSERT_NE(result, nullptr);
    // The facts are a view into the result, not a copy: the identifiers found below are valid
    // until the result is deleted at the end.
    const auto *facts = static_cast<const KorParseFacts *>(result);
    // Finds an identifier by the offset of its first character. In "SELECT t.name FROM ..." the
    // field starts at 9, after the alias and its dot, and the table name at 19.
    auto at = [&](std::size_t position) -> const KorParseIdentifier * {
        for (std::int64_t i = 0; i < facts->identifierCount; ++i)
            if (facts->identifiers[i].start == std::int64_t(position))
                return &facts->identifiers[i];
        return nullptr;
    };
    const KorParseIdentifier *field = at(sql.find("name"));
    const KorParseIdentifier *relation = at(sql.find(tableName()));
    ASSERT_TRUE(field && relation) << facts->identifierCount;
    EXPECT_STREQ(field->type, "COLUMN ID");
    EXPECT_EQ(std::string(field->comment), comment);
    EXPECT_STREQ(relation->type, "TABLE ID");
    // A path runs from the outermost holder to the object itself, so the table is last and its
    // schema next to last. PostgreSQL puts the catalogue in front of these two, hence the counting
    // from the end.
    ASSERT_GE(relation->pathCount, 2);
    EXPECT_EQ(relation->pathRefs[relation->pathCount - 1], table);
    EXPECT_EQ(relation->pathRefs[relation->pathCount - 2], schema);
    EXPECT_STREQ(relation->pathTypes[0], pg ? "CATALOG ID" : "SCHEMA ID");
    // The field's path is the table's path with one more step, the field.
    ASSERT_EQ(field->pathCount, relation->pathCount + 1);
    EXPECT_STREQ(field->pathNames[field->pathCount - 1], "name");
    // The path gives the tree's handle of the field, so its parent must be the very table that
    // reach found, and the DDL can be asked of that parent.
    void *hovered = field->pathRefs[field->pathCount - 1];
    EXPECT_EQ(kor::objectGetParent(hovered), table);
    const std::string tableDdl = ddl(kor::objectGetParent(hovered));
    EXPECT_NE(tableDdl.find("CREATE TABLE"), std::string::npos) << tableDdl;
    EXPECT_NE(tableDdl.find(tableName()), std::string::npos) << tableDdl;
    // The result goes before the parser that made it, and after the last look at the facts.
    kor::zp2ParseResultDelete(facade.FCCHandle, result);
    kor::zp2Delete(facade.FCCHandle, parser);
}

// A grant shows among the table's grants and goes with its revoke.
TEST_P(ServerObjectFactsTest, AGrantOnATableShowsAmongItsGrants)
{
    if (system().connType != ccPGSQL)
        GTEST_SKIP() << "grants to PUBLIC are PostgreSQL's";
    ASSERT_NO_FATAL_FAILURE(reach());
    // The state before the grant, without which a privilege that PUBLIC already had would pass for
    // the new one.
    EXPECT_EQ(grants(table).find("PUBLIC: SELECT"), std::string::npos);
    ASSERT_TRUE(sqldialect_test::runClient(system().client, *server, "GRANT SELECT ON " + tableName() + " TO PUBLIC").ok);
    // The newline closes the entry, so the match covers the whole privilege name. The rights are
    // changed through the client, so each call must ask the server again to see the change.
    EXPECT_NE(grants(table).find("PUBLIC: SELECT\n"), std::string::npos) << grants(table);
    ASSERT_TRUE(
        sqldialect_test::runClient(system().client, *server, "REVOKE SELECT ON " + tableName() + " FROM PUBLIC").ok);
    EXPECT_EQ(grants(table).find("PUBLIC: SELECT"), std::string::npos);
    EXPECT_TRUE(errors().empty()) << errorsText();
}

TEST_P(ServerObjectFactsTest, AMissingTableGivesNoDdlAndTheServersMessage)
{
    ASSERT_NO_FATAL_FAILURE(reach());
    // Dropped through the client, so the tree still holds the view's handle. The server's message
    // has to name the missing view.
    ASSERT_TRUE(sqldialect_test::runClient(system().client, *server, "DROP VIEW " + viewName()).ok);
    std::string error;
    EXPECT_EQ(ddl(view, &error), "");
    EXPECT_NE(error.find(viewName()), std::string::npos) << error;
}

TEST_P(ServerObjectFactsTest, UsingAndUsedByOfAViewAndItsTable)
{
    ASSERT_NO_FATAL_FAILURE(reach());
    EXPECT_EQ(names(kor::obtainUsing(facade.FCCHandle, view, nullptr)), std::vector<std::string>{tableName()});
    EXPECT_EQ(names(kor::obtainUsing(facade.FCCHandle, child, nullptr)), std::vector<std::string>{tableName()});
    // The lists come in name order. The names share a suffix, so the letter before it decides:
    // s40_c, then s40_g, then s40_v, which is why MariaDB's trigger goes in at position 1.
    std::vector<std::string> users{childName(), viewName()};
    if (system().connType == ccMARIADB)
        users.insert(users.begin() + 1, "s40_g" + suffix());
    EXPECT_EQ(names(kor::obtainUsedBy(facade.FCCHandle, table, nullptr)), users);
    EXPECT_TRUE(errors().empty()) << errorsText();
}

TEST_P(ServerObjectFactsTest, GroupOptionListsListTheServersDatabasesAndRelations)
{
    ASSERT_NO_FATAL_FAILURE(reach());
    // Asks for the kind of object that lies directly below the connection on this system.
    const TCMMiscInfoGroup databases = system().hasCatalogs ? MiscCatalog : MiscSchema;
    const std::vector<std::string> listed = namesOf(groupList(facade.FCCHandle, connection, databases));
    // Looks for the name instead of comparing the whole list, since the server may hold other
    // databases and relations than the test's own.
    EXPECT_NE(std::find(listed.begin(), listed.end(), server->database), listed.end());
    const std::vector<std::string> relations = namesOf(groupList(facade.FCCHandle, schema, MiscTable));
    EXPECT_NE(std::find(relations.begin(), relations.end(), tableName()), relations.end());
    const std::vector<std::string> views = namesOf(groupList(facade.FCCHandle, schema, MiscView));
    EXPECT_NE(std::find(views.begin(), views.end(), viewName()), views.end());
}

// The parameters are pointers to the two constants above. The generator uses kind as the test's
// suffix, so a failure shows PG or MARIADB instead of an index; gtest wants such names to be plain
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Systems, ServerObjectFactsTest, ::testing::Values(&FactsPostgres, &FactsMariaDb),
                         [](const ::testing::TestParamInfo<const FactsSystem *> &info) {
                             return std::string(info.param->kind);
                         });

} // namespace
