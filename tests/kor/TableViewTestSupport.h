// The table viewer's test fixture on SQLite, PostgreSQL and MariaDB: a
// 1,000-row table (ids 1 to 1000, "O'Reilly" at id 5, a NULL name at 6)
// and an empty copy, opened in a table view form service as a window
// opens it, with the helpers that read the page and the database.
#pragma once

#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include "CodePage.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <functional>

#include <unistd.h>

namespace tableviewtest {

using namespace chartstest;
using sqldialect_test::ServerKind;

// One database's entry in the parameter list. A null kind is the switch the fixture tests wherever
// SQLite's path differs from the two servers': in SetUp, TearDown, run, query and tableObject.
struct System {
    const char *name;
    const char *kind; // of the test server's variables; nil for SQLite
    ServerKind client;
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings
    TCMObjectType catalogType;
    // Numbers of the list fields tableObject reads while it walks down the tree: serverChildren
    // from the connection, catalogSchemas from a database, schemaTables from a schema.
    // catalogSchemas is read only when catalogType is not Catalog_UNKNOWN, so the other entries
    // hold -1 there.
    qint32 serverChildren, catalogSchemas, schemaTables;
    const char *blobType;
    const char *blobLiteral; // of the bytes 00 FF 27
};

constexpr qint32 SqliteDatabaseFile = 22;

// The client kind here is a filler: query() looks at the null kind first and never reaches the
// client. The connection numbers are likewise unused, since tableObject writes just the file's
// path.
const System Sqlite{"SQLite", nullptr, ServerKind::Postgres, ccSQLITE, -1, -1, -1, -1, -1, Catalog_UNKNOWN,
                    ServerSchemas, -1, SchemaTables, "BLOB", "x'00ff27'"};
// The one entry with a catalog type, so its tables sit a level deeper: connection, database,
// schema "public", table.
const System Postgres{"PostgreSQL", "PG", ServerKind::Postgres, ccPGSQL, 18, 19, 21, 22, 26, Catalog_PGSQL,
                      45, 3, 17, "BYTEA", "decode('00ff27', 'hex')"};
// Here the database found under the connection is itself the schema whose tables are listed.
const System MariaDb{"MariaDB", "MARIADB", ServerKind::MariaDb, ccMARIADB, 18, 19, 20, 21, -1, Catalog_UNKNOWN,
                     43, -1, 14, "BLOB", "x'00ff27'"};

// The process id keeps test processes that share a server off each other's tables. Within one
// process the name is the same for each test, so TearDown must drop the tables before the next
// SetUp creates them.
inline std::string table() { return "tv_items_" + std::to_string(getpid()); }
inline std::string copyTable() { return "tv_copy_" + std::to_string(getpid()); }

class TableViewFormTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<const System *> {
protected:
    const System &system() const { return *GetParam(); }

    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so it has to be
        // checked for here.
        if (HasFatalFailure())
            return;
        // These observers must be in place before tableObject fetches anything, because it waits
        // for the posts they record.
        for (const char *name : {"CatalogObjectListFetched", "TableObjectListFetched"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        if (system().kind)
            ZELMORA_REQUIRE_SERVER(system().kind, server);
        else
            QFile(QString::fromStdString(databasePath())).open(QIODevice::WriteOnly); // a new, empty database
        // Three digits make the ids 1 to 1000.
        const std::string digits = "(SELECT 0 AS d UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL "
                                   "SELECT 4 UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL "
                                   "SELECT 8 UNION ALL SELECT 9)";
        // qty must be above 0 or the database refuses the row; the fixture's own rows keep to this
        // with values 1 to 7.
        const std::string columns = " (id INTEGER PRIMARY KEY, name VARCHAR(40), qty INTEGER CHECK (qty > 0), pic " +
                                    std::string(system().blobType) + ")";
        // The three digit tables cross join to 10 x 10 x 10 rows: digits 0, 0, 4 give id 5 and qty
        // 5 % 7 + 1 = 6, while 9, 9, 9 give id 1000. The doubled quote stores a single one, and
        // pic stays NULL in all rows but id 5.
        ASSERT_TRUE(run("CREATE TABLE " + table() + columns + "; CREATE TABLE " + copyTable() + columns +
                        "; INSERT INTO " + table() + " (id, name, qty) SELECT a.d * 100 + b.d * 10 + c.d + 1, 'row', "
                        "(a.d * 100 + b.d * 10 + c.d + 1) % 7 + 1 FROM " + digits + " a, " + digits + " b, " +
                        digits + " c; UPDATE " + table() + " SET name = 'O''Reilly', pic = " + system().blobLiteral +
                        " WHERE id = 5; UPDATE " + table() + " SET name = NULL WHERE id = 6"));
        // Set after the script has worked, so TearDown sends no DROP when SetUp stopped earlier,
        // for instance with no server to send it to.
        made = true;
        object = tableObject();
        ASSERT_NE(object, nullptr);
        service = facade.createFormService(FormTypeTableView);
        ASSERT_NE(service, nullptr);
        facade.openFormService(service);
        // Listed before the fetch below, which may end SetUp, so the service is on the list even
        // then.
        services.push_back(service);
        facade.prepareTableViewForm(service, object);
        ASSERT_TRUE(facade.fetchTableViewForm(service, false)) << errorsText();
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp, hence the check of made.
        // IF EXISTS lets a test drop a table itself.
        if (made && system().kind)
            run("DROP TABLE IF EXISTS " + table() + "; DROP TABLE IF EXISTS " + copyTable());
        ChartsWorkspaceTest::TearDown();
    }

    // Runs a script beside the viewer, on a connection of its own.
    bool run(const std::string &script)
    {
        // query() counts a SQLite script as successful when it yields a result set, so a script of
        // plain writes gets a SELECT at its end.
        const sqldialect_test::Answer answer = query(script + (system().kind ? "" : "; SELECT 1"));
        EXPECT_TRUE(answer.ok) << answer.error;
        return answer.ok;
    }
    sqldialect_test::Answer query(const std::string &sql)
    {
        if (system().kind)
            return sqldialect_test::runClient(system().client, *server, sql);
        sqldialect_test::Answer answer;
        char *error = nullptr;
        // The error text belongs to the caller and is freed below, after its copy into the answer;
        // a null one becomes an empty string.
        void *set = fixtures().openSqliteQuery(databasePath().c_str(), sql.c_str(), &error);
        answer.error = error ? error : "";
        kor::stringFree(error);
        answer.ok = set != nullptr;
        if (set) {
            for (const auto &row : rows(set)) {
                answer.rows.emplace_back();
                // rows() spells NULL as "<null>"; turning it back into an empty optional gives
                // both branches the same form of answer.
                for (const std::string &value : row)
                    answer.rows.back().emplace_back(value == "<null>" ? std::nullopt : std::optional(value));
            }
            fixtures().freeResultSet(set);
        }
        return answer;
    }
    std::string databasePath() const { return documents.filePath(QStringLiteral("tv.db")).toStdString(); }

    // The test table as the object tree lists it.
    void *tableObject()
    {
        void *connection = nullptr;
        if (system().kind) {
            connection = serverConnection(system(), *server, "tv", server->password);
        } else {
            connection = newConnection(ccSQLITE, "tv");
            writeString(readObject(connection, ServerSettings), SqliteDatabaseFile, databasePath());
        }
        if (!connection)
            return nullptr;
        // Clears earlier posts so that the waits below are met by this fetch and not by an old
        // one.
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        const std::vector<void *> children = list(connection, system().serverChildren);
        void *schema = named(children, system().kind ? server->database : "main");
        if (system().catalogType != Catalog_UNKNOWN && schema) {
            EXPECT_TRUE(fetcher.fetchCatalogChildren(schema));
            EXPECT_TRUE(waitForPost("CatalogObjectListFetched", schema)) << errorsText();
            schema = named(list(schema, system().catalogSchemas), "public");
        }
        if (!schema)
            return nullptr;
        return named(fetchedTables(schema, system().schemaTables), table());
    }

    void *dataset() { return facade.tableViewFormObtainDataset(service); }
    int columnOf(const std::string &name)
    {
        const std::vector<std::string> names = columns(dataset());
        const auto at = std::find(names.begin(), names.end(), name);
        return at == names.end() ? -1 : int(at - names.begin());
    }
    std::string cell(const std::string &column, int row)
    {
        const int index = columnOf(column);
        // Rows count from 0, and at() throws on a row past the end, which fails the test instead
        // of reading stray memory.
        return index < 0 ? "<no column>" : rows(dataset()).at(std::size_t(row)).at(std::size_t(index));
    }
    // Asks the database through query(), not the viewer's dataset, so it shows what was really
    // written.
    std::string valueInDatabase(const std::string &column, int id)
    {
        const sqldialect_test::Answer answer =
            query("SELECT " + column + " FROM " + table() + " WHERE id = " + std::to_string(id));
        if (!answer.ok || answer.rows.empty())
            return "<" + answer.error + ">";
        // NULL is spelled as in cell(), so the two results can be compared directly: the name at
        // id 6 gives "<null>" from both.
        return answer.rows[0][0].value_or("<null>");
    }

    // Empty for SQLite; each use of it sits behind a check of system().kind.
    std::optional<kordrivers_test::TestServer> server;
    bool made = false;
    void *object = nullptr;
    void *service = nullptr;
};

} // namespace tableviewtest
