// The candidate and relation providers over the real core library and real
// databases: a PostgreSQL database lists its schemas as roots, a MariaDB
// server its databases and SQLite its "main"; below them tables, views,
// materialized views (PostgreSQL only) and fields. A table added beside the
// one its two-column foreign key points at is joined on both columns, from
// the key the catalogue holds.
#include "../common/KorFacadeTest.h"
#include "QueryBuilderCallbacks.h"
#include "QueryBuilderProviders.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "StringListTarget.h"
#include "WyseTestSupport.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QDir>
#include <QTemporaryDir>

#include <unistd.h>

#include <mutex>

using namespace wysetest;
using namespace libkorInterface;

namespace {

struct System {
    const char *name;
    const char *kind; // of the test server's variables; "SQLITE" for a file
    TCCConnType connType;
    std::int32_t databaseType;
    // Where the connection's settings keep the server's address; -1 for none.
    qint32 host, port, user, password, initialDatabase;
    // The window executes under a schema (a query of that schema), not
    // under the database or connection.
    bool underSchema;
};

const System Postgres{"PG", "PG", ccPGSQL, QBDatabasePostgreSQL, 18, 19, 21, 22, 26, false};
const System MariaDb{"MARIADB", "MARIADB", ccMARIADB, QBDatabaseMariaDB, 18, 19, 20, 21, -1, false};
const System Sqlite{"SQLITE", "SQLITE", ccSQLITE, QBDatabaseSQLite, -1, -1, -1, -1, -1, false};
// Under PostgreSQL's "public" and MariaDB's test database, the test schema
// is a sibling of the holder.
const System PostgresSchema{"PG_UnderSchema", "PG", ccPGSQL, QBDatabasePostgreSQL, 18, 19, 21, 22, 26, true};
const System MariaDbSchema{"MARIADB_UnderSchema", "MARIADB", ccMARIADB, QBDatabaseMariaDB, 18, 19, 20, 21, -1, true};
const System SqliteSchema{"SQLITE_UnderSchema", "SQLITE", ccSQLITE, QBDatabaseSQLite, -1, -1, -1, -1, -1, true};

// Numbers of the core tree the fixture writes.
constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectConnections = 10;
constexpr qint32 ServerName = 0;
constexpr qint32 ServerDisplayName = 2;
constexpr qint32 ServerSettings = 10;
constexpr qint32 SettingsDatabaseFile = 22;

std::mutex errorLock;
QStringList shownErrors;

void recordError(void *, std::intptr_t, const char *text)
{
    std::lock_guard locker(errorLock);
    shownErrors << QString::fromUtf8(text ? text : "");
}

QStringList errors()
{
    std::lock_guard locker(errorLock);
    return shownErrors;
}

// The tables the tests list: an order is known by its number and shop
// together, and an order line points at its order by both.
const char *const Tables[] = {
    "CREATE TABLE %1orders (no INTEGER, shop INTEGER, total INTEGER, PRIMARY KEY (no, shop))",
    "CREATE TABLE %1lines (id INTEGER PRIMARY KEY, order_no INTEGER, shop_id INTEGER, "
    "FOREIGN KEY (order_no, shop_id) REFERENCES %1orders (no, shop))",
    "CREATE VIEW %1open_orders AS SELECT no FROM %1orders",
};

class CatalogProvidersTest : public ztest::KorFacadeTest, public ::testing::WithParamInterface<const System *> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(EnsureLibwyse());
        ASSERT_TRUE(RegisterQueryBuilderCallbacks());
        ASSERT_TRUE(documents.isValid());
        schemaName = "qbcat_" + std::to_string(getpid());
        if (system().connType == ccSQLITE) {
            schemaName = "main";
        } else {
            kordrivers_test::TestServer found;
            ZELMORA_REQUIRE_SERVER(system().kind, found);
            server = found;
        }
        ASSERT_NO_FATAL_FAILURE(makeTables());

        {
            std::lock_guard locker(errorLock);
            shownErrors.clear();
        }
        kor::registerCallbacks(nullptr, recordError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        fetcher.FCCHandle = facade.FCCHandle;
        CoreFacade = &facade;
        CoreObjectFetcher = &fetcher;
        contextMade = true;
        ASSERT_NO_FATAL_FAILURE(makeHolder());

        makeEngine();
    }

    // A fresh engine of the window, its providers installed for the holder.
    void makeEngine()
    {
        if (engine)
            wyse::qb_freeEngine(engine);
        engine = wyse::qb_createEngine(this);
        wyse::qb_setEngineEventCallbacks(engine, nullptr, nullptr, nullptr, &CatalogProvidersTest::ended, nullptr,
                                         nullptr, nullptr, nullptr);
        wyse::qb_setDatabaseType(engine, system().databaseType, 0);
        InstallQueryBuilderProviders(engine, holder);
    }

    void TearDown() override
    {
        if (engine)
            wyse::qb_freeEngine(engine);
        if (contextMade) {
            FreeAllCMBaseWrappers();
            CoreObjectFetcher = nullptr;
            CoreFacade = nullptr;
            kor::contextDestroy(facade.FCCHandle);
            kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
        }
        if (tablesMade)
            dropTables();
    }

    const System &system() const { return *GetParam(); }
    static void ended(void *context, void *) { ++static_cast<CatalogProvidersTest *>(context)->updatesEnded; }

    // Runs the script on the system's own client; false with the message
    // in error.
    bool run(const std::vector<std::string> &script, std::string &error)
    {
        Rows ignored;
        if (system().connType == ccSQLITE) {
            sqlite3 *db = nullptr;
            bool done = sqlite3_open(sqlitePath().c_str(), &db) == SQLITE_OK;
            for (const std::string &sql : script)
                done = done && sqliteRows(db, sql, ignored, error);
            sqlite3_close(db);
            return done;
        }
        return runOnServer(system().connType == ccPGSQL, server, script, error);
    }

    std::string sqlitePath() const { return QDir(documents.path()).filePath(QStringLiteral("shop.db")).toStdString(); }

    void makeTables()
    {
        std::vector<std::string> script;
        std::string prefix;
        if (system().connType != ccSQLITE) {
            dropTables();
            script.push_back(system().connType == ccPGSQL ? "CREATE SCHEMA " + schemaName
                                                          : "CREATE DATABASE " + schemaName);
            prefix = schemaName + ".";
        }
        for (const char *table : Tables)
            script.push_back(QString::fromLatin1(table).arg(QString::fromStdString(prefix)).toStdString());
        if (system().connType == ccPGSQL)
            script.push_back("CREATE MATERIALIZED VIEW " + prefix + "totals AS SELECT shop, SUM(total) AS total FROM " +
                             prefix + "orders GROUP BY shop");
        std::string error;
        tablesMade = true;
        ASSERT_TRUE(run(script, error)) << error;
    }

    void dropTables()
    {
        std::string ignored;
        if (system().connType == ccPGSQL)
            run({"DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"}, ignored);
        else if (system().connType == ccMARIADB)
            run({"DROP DATABASE IF EXISTS " + schemaName}, ignored);
    }

    // A connection of the local project to the system, and the object a
    // query window executes under: the test database for PostgreSQL, whose
    // databases hold schemas, else the connection.
    void makeHolder()
    {
        void *project = readObject(facade.getZelmoraContext(), ContextLocalProject);
        ASSERT_NE(project, nullptr);
        void *connection = kor::newServer(facade.FCCHandle, project, system().connType);
        ASSERT_NE(connection, nullptr);
        void *accessor = facade.beginReadWriteAccess(project);
        kor::objectInsertObject(accessor, ProjectConnections, connection, -1);
        facade.endAccess(accessor);
        writeString(connection, ServerName, "shop");
        writeString(connection, ServerDisplayName, "shop");
        void *settings = readObject(connection, ServerSettings);
        ASSERT_NE(settings, nullptr);
        if (system().connType == ccSQLITE) {
            writeString(settings, SettingsDatabaseFile, sqlitePath());
        } else {
            writeServerAddress(settings, {system().host, system().port, system().user, system().password,
                                          system().initialDatabase, server.host, server.port, server.user,
                                          server.password, server.database});
        }
        holder = connection;
        if (system().connType == ccPGSQL)
            holder = listed(connection, MiscCatalog, server.database);
        ASSERT_NE(holder, nullptr);
        if (system().underSchema) {
            const std::string schema = system().connType == ccPGSQL     ? "public"
                                       : system().connType == ccMARIADB ? server.database
                                                                        : "main";
            holder = listed(holder, MiscSchema, schema);
            ASSERT_NE(holder, nullptr);
        }
    }

    // The object of that name in a list of the core library; nil if none.
    void *listed(void *object, TCMMiscInfoGroup group, const std::string &name)
    {
        StringObjectList items;
        EXPECT_TRUE(facade.obtainMiscListForEnumGroup(object, group, nullptr, true, false, &items))
            << errors().join(QLatin1Char('\n')).toStdString();
        for (qsizetype i = 0; i < items.Count(); ++i) {
            if (items.Strings(i) == QString::fromStdString(name))
                return items.Objects(i);
        }
        return nullptr;
    }

    QStringList load(void *candidate)
    {
        return loadCandidates(engine, candidate, [this] { return updatesEnded; }, 20000);
    }
    // The root candidate of the test schema, its children loaded.
    void *testSchema()
    {
        const QStringList roots = load(nullptr);
        const qsizetype at = roots.indexOf(QStringLiteral("1:") + QString::fromStdString(schemaName));
        EXPECT_GE(at, 0) << roots.join(QLatin1Char(' ')).toStdString();
        if (at < 0)
            return nullptr;
        void *schema = candidateChild(wyse::qb_getRootIdentifierCandidate(engine, nullptr), int(at));
        load(schema);
        return schema;
    }
    // The child of a candidate with that name.
    void *named(void *candidate, const char *name)
    {
        TQBIdentifierCandidateInfo info{};
        wyse::qb_getIdentifierCandidateInfo(candidate, &info);
        for (qint32 i = 0; i < wyse::qb_getComponentVectorCount(info.children); ++i) {
            TQBIdentifierCandidateInfo child{};
            void *item = wyse::qb_getComponentVectorItem(info.children, i);
            wyse::qb_getIdentifierCandidateInfo(item, &child);
            if (std::string(child.name) == name)
                return item;
        }
        ADD_FAILURE() << "no candidate " << name;
        return nullptr;
    }
    // The names here are plain lower-case words, which every system takes
    // without quotes.
    std::string column(const std::string &table, const std::string &field) const
    {
        return schemaName + "." + table + "." + field;
    }

    QTemporaryDir documents;
    kordrivers_test::TestServer server;
    std::string schemaName;
    bool tablesMade = false;
    bool contextMade = false;
    void *holder = nullptr;
    void *engine = nullptr;
    int updatesEnded = 0;
};

TEST_P(CatalogProvidersTest, RootsAreTheDatabasesSchemasWithTheirRelationsAndFields)
{
    const QStringList roots = load(nullptr);
    const QString root = QStringLiteral("1:") + QString::fromStdString(schemaName);
    EXPECT_TRUE(roots.contains(root)) << roots.join(QLatin1Char(' ')).toStdString();
    if (system().connType == ccPGSQL)
        EXPECT_TRUE(roots.contains(QStringLiteral("1:public")));
    else if (system().connType == ccMARIADB)
        EXPECT_TRUE(roots.contains(QStringLiteral("1:") + QString::fromStdString(server.database)));
    else
        EXPECT_EQ(roots, QStringList{root});

    void *schema = candidateChild(wyse::qb_getRootIdentifierCandidate(engine, nullptr), int(roots.indexOf(root)));
    ASSERT_NE(schema, nullptr);
    QStringList relations = load(schema);
    relations.sort();
    QStringList expected{QStringLiteral("2:lines"), QStringLiteral("2:orders"), QStringLiteral("3:open_orders")};
    if (system().connType == ccPGSQL)
        expected << QStringLiteral("4:totals");
    EXPECT_EQ(relations, expected);

    EXPECT_EQ(load(named(schema, "orders")),
              (QStringList{QStringLiteral("6:no"), QStringLiteral("6:shop"), QStringLiteral("6:total")}));
    EXPECT_EQ(load(named(schema, "open_orders")), QStringList{QStringLiteral("6:no")});
    if (system().connType == ccPGSQL)
        EXPECT_EQ(load(named(schema, "totals")), (QStringList{QStringLiteral("6:shop"), QStringLiteral("6:total")}));
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
}

// Both ways round: the key's own table added second, then first.
TEST_P(CatalogProvidersTest, ATwoColumnForeignKeyJoinsOnBothColumns)
{
    struct Case {
        const char *first, *second;
        std::string join;
    };
    const std::string byKey = column("orders", "no") + " = " + column("lines", "order_no") + " AND\n\t" +
                              column("orders", "shop") + " = " + column("lines", "shop_id");
    const std::string byReference = column("lines", "order_no") + " = " + column("orders", "no") + " AND\n\t" +
                                    column("lines", "shop_id") + " = " + column("orders", "shop");
    const Case cases[] = {
        {"orders", "lines", "INNER JOIN " + schemaName + ".lines ON " + byKey},
        {"lines", "orders", "INNER JOIN " + schemaName + ".orders ON " + byReference},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        makeEngine();
        void *schema = testSchema();
        ASSERT_NE(schema, nullptr);
        wyse::qb_createStatement(engine);
        ASSERT_NE(wyse::qb_addSourceForIdentifier(engine, nullptr, named(schema, c.first)), nullptr);
        ASSERT_NE(wyse::qb_addSourceForIdentifier(engine, nullptr, named(schema, c.second)), nullptr);
        const std::string sql = wyse::qb_obtainQuery(engine);
        // One join on the two pairs of the key, and nothing after it.
        const std::size_t join = sql.find("INNER JOIN");
        ASSERT_NE(join, std::string::npos) << sql;
        EXPECT_EQ(sql.substr(join), c.join) << sql;
    }
    EXPECT_TRUE(errors().isEmpty()) << errors().join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Systems, CatalogProvidersTest,
                         ::testing::Values(&Postgres, &MariaDb, &Sqlite, &PostgresSchema, &MariaDbSchema,
                                           &SqliteSchema),
                         [](const ::testing::TestParamInfo<const System *> &info) {
                             return std::string(info.param->name);
                         });

} // namespace
