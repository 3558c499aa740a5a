// Preview Data of the designer's source tree, from the tree's menu, on a
// table and a view of every system a data source can be built on here: the
// sample SQLite file, the PostgreSQL and MariaDB test servers, SQL Server
// through the loopback TDS stand-in, and Snowflake through a test-only
// registration of PostgreSQL's ODBC driver under Snowflake's name. The
// viewer must show the object's rows as the server sent them, and no error
// box may come up on the way.
#include "DataSourceDesignerFixture.h"
#include "PreviewThroughTheMenu.h"
#include "../common/KorFacadeTest.h"
#include "../common/TreeClicks.h"

#include "ChartsDataSourcePreviewDataForm.h"
#include "CCDataset.h"
#include "DataEditFrame.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "TdsStandIn.h"
#include "ZelmoraGrid.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <unistd.h>

using namespace libkorInterface;

namespace {

using designertest::waitUntil;

// Snowflake's driver is found by its registered name, here Debian's
// PostgreSQL driver registered under it and reached through a data source
// on the PostgreSQL test server. The driver manager reads its lists once a
// process, so they are written at start.
std::filesystem::path odbcFolder()
{
    // The process id keeps the folders of test processes running side by side apart. Each call
    // builds the same path, so the code that writes the lists, the environment and the removal at
    // exit agree without a shared variable.
    return std::filesystem::temp_directory_path() / ("zelmora-preview-odbc-" + std::to_string(::getpid()));
}
// The initializer runs before main, hence before a test can make the driver manager read its
// lists; the constant exists only to give it a place to run. The folder has to be created first,
// because an ofstream does not create missing folders and fails silently.
[[maybe_unused]] const bool odbcRegistered = [] {
    std::filesystem::create_directories(odbcFolder());
    // The stream is a temporary, so the file is flushed and closed at the end of the statement,
    // before the environment points to it.
    std::ofstream(odbcFolder() / "odbcinst.ini")
        << "[SnowflakeDSIIDriver]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n";
    // Without a configured PostgreSQL server no odbc.ini is written. The section carries no user
    // or password: addConnection writes those into the connection's own settings.
    if (const auto server = kordrivers_test::testServer("PG"))
        std::ofstream(odbcFolder() / "odbc.ini")
            << "[sf_preview]\nDriver=SnowflakeDSIIDriver\nServername=" << server->host << "\nPort=" << server->port
            << "\nDatabase=" << server->database << "\n";
    // ODBCSYSINI takes the folder in which odbcinst.ini is looked up, while ODBCINI takes the path
    // of the data source file itself. The last argument, 1, replaces values inherited from the
    // shell.
    setenv("ODBCSYSINI", odbcFolder().c_str(), 1);
    setenv("ODBCINI", (odbcFolder() / "odbc.ini").c_str(), 1);
    // atexit takes a plain function pointer, so the lambda captures nothing and works the path out
    // again.
    std::atexit([] { std::filesystem::remove_all(odbcFolder()); });
    return true;
}();

// Where a system's objects come from. The value decides what SetUp prepares, which names
// objectName gives and which rows the test expects.
enum class Place { Sample, Server, TdsStandIn };

// One row per system. The numbers are setting ids of that connection type and differ between
// types: the user is 21 for PostgreSQL but 20 for MariaDB. addConnection skips port,
// initialDatabase and configMethod when they are -1, but writes host, user and password unchecked,
// so only a Sample row may leave those at -1.
struct PreviewSystem {
    const char *name;
    Place place;
    // Null unless place is Server; postgresScript builds a string from it and must not be called
    // for the other places.
    const char *kind; // of the ZELMORA_TEST_<kind>_* variables
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase; // settings; -1 for none
    // When configMethod is set, dataSourceName must be set too, since addConnection writes both
    // together. The defaults let the other rows leave them out.
    qint32 configMethod = -1, dataSourceName = -1; // a system reached through an ODBC data source
};

const PreviewSystem PreviewSystems[] = {
    {"SQLite", Place::Sample, nullptr, ccSQLITE, -1, -1, -1, -1, -1},
    {"PostgreSQL", Place::Server, "PG", ccPGSQL, 18, 19, 21, 22, 26},
    {"MariaDB", Place::Server, "MARIADB", ccMARIADB, 18, 19, 20, 21, -1},
    {"SQLServer", Place::TdsStandIn, nullptr, ccMSSQL, 18, 19, 21, 22, 27},
    {"Snowflake", Place::Server, "PG", ccSNOWFLAKE, 25, -1, 20, 21, -1, 17, 19},
};

// The stand-in's answers to the viewer's statements on dbo.orders and
// dbo.big_orders, before those of its shop fixture.
QJsonObject tdsAnswer(const QString &sql, const QJsonArray &columns, const QJsonArray &rows)
{
    // The answer holds a list with one result set. Each row lists its values in the order of the
    // columns, so 1, "North" fills id and region.
    return QJsonObject{{"sql", sql}, {"results", QJsonArray{QJsonObject{{"columns", columns}, {"rows", rows}}}}};
}
std::string tdsFixture()
{
    QFile file(QStringLiteral(ZELMORA_TDS_FIXTURES "/tds-shop.json"));
    // An unreadable file gives an empty text, which SetUp hands to loadFixture and asserts on the
    // result.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that is not valid JSON gives an empty object here, and the fixture would then hold only
    // the four answers added below.
    QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonArray count{QJsonObject{{"name", ""}, {"type", "int"}}};
    const QJsonArray columns{QJsonObject{{"name", "id"}, {"type", "int"}},
                             QJsonObject{{"name", "region"}, {"type", "nvarchar"}, {"length", 40}}};
    // Each count agrees with the rows of the paged answer: 2 for orders, 1 for big_orders. OFFSET
    // tells the paged statement from the count, and the bracket before the name keeps the orders
    // patterns from matching [big_orders]. The row 4, East is repeated in the test's expected
    // rows, so change both together.
    QJsonArray answers{
        tdsAnswer("~SELECT COUNT\\(\\*\\) FROM \\[dbo\\]\\.\\[orders\\]", count, QJsonArray{QJsonArray{2}}),
        tdsAnswer("~SELECT COUNT\\(\\*\\) FROM \\[dbo\\]\\.\\[big_orders\\]", count, QJsonArray{QJsonArray{1}}),
        tdsAnswer("~FROM \\[dbo\\]\\.\\[orders\\].*OFFSET", columns,
                  QJsonArray{QJsonArray{1, "North"}, QJsonArray{2, "South"}}),
        tdsAnswer("~FROM \\[dbo\\]\\.\\[big_orders\\].*OFFSET", columns, QJsonArray{QJsonArray{4, "East"}}),
    };
    // The assignment below replaces the whole array, so the shop's own answers must be copied over
    // first or they would be lost.
    for (const QJsonValue &answer : fixture.value("answers").toArray())
        answers.append(answer);
    fixture["answers"] = answers;
    return QJsonDocument(fixture).toJson().toStdString();
}

// Runs one test per system. SetUp provides the objects, starts the core and leaves a data source
// in dataSource; the test opens a designer on it and walks the tree to the schema; TearDown undoes
// whatever part of this was reached.
class PreviewDataSystemsTest : public designertest::SampleWorkspaceTest,
                               public ::testing::WithParamInterface<PreviewSystem> {
protected:
    // Runs once per suite, so the systems share one loaded library, while each test starts and
    // stops a core of its own.
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    // Server objects and most skips come before the core starts. TearDown runs even after a skip
    // or a failure here, so it must cope with each early return.
    void SetUp() override
    {
        const PreviewSystem &system = GetParam();
        if (system.place == Place::Server) {
            // The login goes into server, which makeServerObjects and addConnection read.
            // Snowflake takes this branch too, with the PostgreSQL login.
            ZELMORA_REQUIRE_SERVER(system.kind, server);
            ASSERT_NO_FATAL_FAILURE(makeServerObjects());
        }
        if (system.place == Place::TdsStandIn) {
            if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
                GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
            standIn = std::make_unique<zelmora_test::TdsStandIn>();
            ASSERT_TRUE(standIn->loadFixture(tdsFixture()));
            server = {"127.0.0.1", standIn->port(), "sa", "Str0ng-Pass", "shop"};
        }
        // By now the schema has been made on the PostgreSQL server; a skip here still has it
        // dropped, because made is set.
        if (system.connType == ccSNOWFLAKE &&
            !QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so")))
            GTEST_SKIP() << "PostgreSQL's ODBC driver (odbc-postgresql) is not installed";
        // The captured errors are static and outlive a test. They are cleared before the core
        // starts, so that errors from its start count for this test and those of the test before
        // do not.
        datasourcetest::ShownCoreErrors::Clear();
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true,
                                           .objectFetcher = true,
                                           .popError = &datasourcetest::ShownCoreErrors::Capture}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        if (system.place == Place::Sample) {
            // The sample workspace already has a data source on the SQLite file, so no connection
            // is added.
            dataSource = dataSourceNamed(QStringLiteral("Sales Orders"));
        } else {
            // A data source of the connection, as New Data Source makes one.
            void *connection = addConnection();
            ASSERT_NE(connection, nullptr);
            void *diagram = nullptr;
            ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Preview"),
                                                                               {connection}, dataSource, diagram));
        }
        ASSERT_NE(dataSource, nullptr);
    }
    // Takes things down in reverse: the designer uses the core's data source, so it goes before
    // the core stops, and the server objects go last. Deleting a null designer does nothing, which
    // covers tests that never opened one.
    void TearDown() override
    {
        delete designer.data();
        if (threads)
            threads->WaitThreadsTerminate();
        // The handle is null when SetUp returned before startCore.
        if (facade.FCCHandle)
            stopCore();
        // The error text of the clean-up is dropped, so a failed drop does not fail a test that
        // passed.
        std::string ignored;
        if (made)
            wysetest::runOnServer(postgresScript(), server, dropScript(), ignored);
    }

    // Call it only for Place::Server, where kind is not null. It is true for Snowflake as well,
    // whose objects live on PostgreSQL.
    bool postgresScript() const { return std::string(GetParam().kind) == "PG"; }
    // With process id 4321 the PostgreSQL schema is preview_4321 and the MariaDB table
    // preview_items_4321, so parallel runs on one server do not collide.
    std::string suffix() const { return std::to_string(::getpid()); }
    // PostgreSQL (and Snowflake on it) keeps the objects in a schema of
    // their own, MariaDB in the test database under names of their own.
    std::string schemaName() const { return "preview_" + suffix(); }
    // The table and the view the preview is asked for.
    std::string objectName(bool view) const
    {
        switch (GetParam().place) {
        case Place::Sample: return view ? "order_totals" : "customers";
        case Place::TdsStandIn: return view ? "big_orders" : "orders";
        case Place::Server:
            return postgresScript() ? (view ? "items_view" : "items")
                                    : (view ? "preview_view_" : "preview_items_") + suffix();
        }
        return {};
    }
    std::string tableName() const { return objectName(false); }
    std::string viewName() const { return objectName(true); }
    // Serves both as the clean-up and as the start of the creating script, hence IF EXISTS. On
    // PostgreSQL, CASCADE takes the table and view along with the schema.
    std::vector<std::string> dropScript() const
    {
        if (postgresScript())
            return {"DROP SCHEMA IF EXISTS " + schemaName() + " CASCADE"};
        return {"DROP VIEW IF EXISTS " + viewName(), "DROP TABLE IF EXISTS " + tableName()};
    }
    void makeServerObjects()
    {
        // Only the SQL needs the prefix; objectName stays without it because the tree is searched
        // by the bare name.
        const std::string prefix = postgresScript() ? schemaName() + "." : "";
        std::vector<std::string> script = dropScript();
        if (postgresScript())
            script.push_back("CREATE SCHEMA " + schemaName());
        script.push_back("CREATE TABLE " + prefix + tableName() + " (id INTEGER PRIMARY KEY, region VARCHAR(40))");
        script.push_back("INSERT INTO " + prefix + tableName() + " VALUES (1, 'North'), (2, 'South')");
        // The view keeps only row 2, so a preview that showed the table in place of the view would
        // fail the comparison.
        script.push_back("CREATE VIEW " + prefix + viewName() + " AS SELECT id, region FROM " + prefix + tableName() +
                         " WHERE id = 2");
        std::string error;
        // Set before the script runs, so TearDown also cleans up after a script that failed
        // halfway.
        made = true;
        ASSERT_TRUE(wysetest::runOnServer(postgresScript(), server, script, error)) << error;
    }
    // The system's connection in the local project, keeping its password.
    void *addConnection()
    {
        const PreviewSystem &system = GetParam();
        ztest::KorTreeAccess tree{facade};
        void *settings = nullptr;
        void *connection =
            datasourcetest::NewProjectConnection(facade, system.connType, std::string("preview ") + system.name, settings);
        // EXPECT is used because ASSERT needs a function returning void; the early return below
        // protects the writes, and SetUp asserts on the null result.
        EXPECT_NE(connection, nullptr);
        EXPECT_NE(settings, nullptr);
        if (!settings)
            return nullptr;
        void *accessor = nullptr;
        tree.writeString(settings, system.host, server.host);
        // Switches the connection to an ODBC data source and names the section of odbc.ini written
        // at process start; the two names must match.
        if (system.configMethod >= 0) {
            accessor = facade.beginReadWriteAccess(settings);
            kor::objectWriteInt(accessor, system.configMethod, ConfigMethodDSN_ODBC, -1);
            facade.endAccess(accessor);
            tree.writeString(settings, system.dataSourceName, "sf_preview");
        }
        // Integer settings are written between beginReadWriteAccess and endAccess, unlike the
        // strings, which go through the tree helper.
        if (system.port >= 0) {
            accessor = facade.beginReadWriteAccess(settings);
            kor::objectWriteUInt(accessor, system.port, std::uint32_t(server.port), -1);
            facade.endAccess(accessor);
        }
        tree.writeString(settings, system.user, server.user);
        tree.writeString(settings, system.password, server.password);
        if (system.initialDatabase >= 0)
            tree.writeString(settings, system.initialDatabase, server.database);
        return connection;
    }
    // The names from the connection down to the schema that holds the
    // objects.
    std::vector<QString> pathToSchema() const
    {
        // The depth differs by system: MariaDB has its tables directly under the database, SQL
        // Server and PostgreSQL have a schema below it. Snowflake falls under default and gets
        // PostgreSQL's path.
        const auto q = [](const std::string &text) { return QString::fromStdString(text); };
        switch (GetParam().connType) {
        case ccSQLITE: return {QStringLiteral("main")};
        case ccMSSQL: return {QStringLiteral("shop"), QStringLiteral("dbo")};
        case ccMARIADB: return {q(server.database)};
        default: return {q(server.database), q(schemaName())};
        }
    }
    QString connectionName() const
    {
        // Must match the name addConnection gives, for example "preview MariaDB", or
        // openSchemaNode waits in vain.
        return GetParam().place == Place::Sample ? QStringLiteral("Zelmora Sample")
                                                 : QStringLiteral("preview %1").arg(QLatin1String(GetParam().name));
    }

    static TSourceTreeNode *childNamed(QTreeWidgetItem *parent, const QString &name)
    {
        // Looks at direct children only and returns the first exact match. A null parent ends the
        // loop at once and gives null.
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            auto *child = static_cast<TSourceTreeNode *>(parent->child(i));
            if (child->Data.Name == name)
                return child;
        }
        return nullptr;
    }
    // Opens the connection and the levels down to the schema, as the user
    // expands them; the schema's node, or null.
    TSourceTreeNode *openSchemaNode()
    {
        designer = new TChartsDataSourceDesignForm();
        designer->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        TSourceTreeNode *node = nullptr;
        // The connection's node may appear only after PrepareShow has returned, so it is polled
        // for.
        EXPECT_TRUE(waitUntil([&] {
            node = datasourcetest::ConnectionNodeNamed(designer, connectionName());
            return node != nullptr;
        })) << connectionName().toStdString();
        if (!node)
            return nullptr;
        designer->SourceTree()->setCurrentItem(node);
        designer->SourceTreeDoubleClicked(node);
        // Children can be looked up only once the parent has fetched them and its animation has
        // ended. For PostgreSQL the steps are connection, database, schema; each pass waits for
        // the level opened before it, then expands the next.
        for (const QString &name : pathToSchema()) {
            TSourceTreeNode *opened = node;
            EXPECT_TRUE(waitUntil([&] { return opened->Data.FetchedChild && !designer->IsNodeAnimating(opened); }))
                << opened->Data.Name.toStdString() << ": " << errorsText();
            node = childNamed(opened, name);
            EXPECT_NE(node, nullptr) << name.toStdString() << " under " << opened->Data.Name.toStdString() << "; "
                                     << errorsText();
            if (!node)
                return nullptr;
            designer->ExpandTreeNode(node);
        }
        TSourceTreeNode *schema = node;
        // The loop expands the last node without waiting for it, so the schema's own children are
        // awaited here.
        EXPECT_TRUE(waitUntil([&] { return schema->Data.FetchedChild && !designer->IsNodeAnimating(schema); }));
        return schema;
    }

    using Shown = datasourcetest::PreviewShown;
    Shown previewThroughTheMenu(TSourceTreeNode *node) { return datasourcetest::PreviewThroughTheMenu(designer, node); }

    static std::string errorsText() { return datasourcetest::ShownCoreErrors::Text(); }

    kordrivers_test::TestServer server;
    std::unique_ptr<zelmora_test::TdsStandIn> standIn;
    bool made = false;
    void *dataSource = nullptr;
    // A guarded pointer turns null if the form is destroyed elsewhere, so TearDown cannot delete
    // it twice.
    QPointer<TChartsDataSourceDesignForm> designer;
};

TEST_P(PreviewDataSystemsTest, PreviewDataShowsTheRowsOfATableAndOfAView)
{
    TSourceTreeNode *schema = openSchemaNode();
    ASSERT_NE(schema, nullptr) << errorsText();
    struct Case {
        std::string name;
        TItemType type;
    } const cases[] = {{tableName(), itTable}, {viewName(), itView}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSourceTreeNode *node = childNamed(schema, QString::fromStdString(c.name));
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->Data.ItemType, c.type);
        const Shown shown = previewThroughTheMenu(node);
        // Errors are not cleared between the two cases, so one raised by the table's preview would
        // fail the view's check as well.
        EXPECT_EQ(errorsText(), "") << "no error box on the way";
        ASSERT_TRUE(shown.rowsShown) << shown.title.toStdString();
        EXPECT_TRUE(shown.title.startsWith(QString::fromStdString(c.name))) << shown.title.toStdString();
        // The sample's contents are not fixed by this test, so having rows is enough.
        if (GetParam().place == Place::Sample) {
            EXPECT_FALSE(shown.rows.isEmpty());
            continue;
        }
        ASSERT_GE(shown.columns.size(), 2);
        EXPECT_EQ(shown.columns.mid(0, 2), (QStringList{QStringLiteral("id"), QStringLiteral("region")}));
        const QList<QStringList> expected =
            c.type == itTable ? QList<QStringList>{{QStringLiteral("1"), QStringLiteral("North")},
                                                   {QStringLiteral("2"), QStringLiteral("South")}}
            : GetParam().place == Place::TdsStandIn ? QList<QStringList>{{QStringLiteral("4"), QStringLiteral("East")}}
                                                    : QList<QStringList>{{QStringLiteral("2"), QStringLiteral("South")}};
        QList<QStringList> firstTwo;
        for (const QStringList &row : shown.rows)
            firstTwo << row.mid(0, 2);
        EXPECT_EQ(firstTwo, expected);
    }
    if (standIn)
        EXPECT_TRUE(standIn->receivedContaining("FROM [dbo].[orders]")) << "the table's rows came from the server";
}

INSTANTIATE_TEST_SUITE_P(Systems, PreviewDataSystemsTest, ::testing::ValuesIn(PreviewSystems),
                         [](const ::testing::TestParamInfo<PreviewSystem> &info) { return info.param.name; });

// The hints of a Snowflake table and view in the designer's source tree,
// the levels opened by double clicks as a user opens them. The stand-in
// server is PostgreSQL under Snowflake's driver name: its catalogue lists
// the objects, and it refuses Snowflake's SHOW statements, so each line is
// there with its value unknown, and no error comes up.
class SnowflakeHintsTest : public PreviewDataSystemsTest {
protected:
    // Unlike openSchemaNode, it sizes and shows the window first, because the levels are opened by
    // clicks on the items instead of calls to the form.
    TSourceTreeNode *openSchemaByDoubleClicks()
    {
        designer = new TChartsDataSourceDesignForm();
        designer->resize(1000, 700);
        designer->show();
        designer->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        TSourceTreeNode *node = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            node = datasourcetest::ConnectionNodeNamed(designer, connectionName());
            return node != nullptr;
        }));
        std::vector<QString> path = pathToSchema();
        // With a path of two names there are three double clicks: connection, database, schema.
        // The schema is returned only after its own children are fetched; a name that is not found
        // makes node null and ends the loop.
        for (std::size_t level = 0; node; ++level) {
            treeclicks::DoubleClickItem(node);
            TSourceTreeNode *opened = node;
            EXPECT_TRUE(waitUntil([&] { return opened->Data.FetchedChild && !designer->IsNodeAnimating(opened); }))
                << opened->Data.Name.toStdString() << ": " << errorsText();
            if (level == path.size())
                return opened;
            node = childNamed(opened, path[level]);
            EXPECT_NE(node, nullptr) << path[level].toStdString() << "; " << errorsText();
        }
        return nullptr;
    }
    static QStringList hintLines(TSourceTreeNode *node)
    {
        return node->data(0, Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    }
};

TEST_P(SnowflakeHintsTest, ATablesAndAViewsHintsShowTheirLinesInOrder)
{
    TSourceTreeNode *schema = openSchemaByDoubleClicks();
    ASSERT_NE(schema, nullptr) << errorsText();
    struct Case {
        std::string name;
        QStringList lines;
    } const cases[] = {
        {tableName(),
         {QStringLiteral("Duration: --"), QStringLiteral("Rows: 0"), QStringLiteral("Bytes: 0 bytes (0)"),
          QStringLiteral("Retention Time: --"), QStringLiteral("Comment: --"), QStringLiteral("Created On: --"),
          QStringLiteral("Owner: --"), QStringLiteral("Owner Role Type: --"), QStringLiteral("Cluster By: --"),
          QStringLiteral("Automatic Clustering: Off"), QStringLiteral("Change Tracking: Off"),
          QStringLiteral("Schema Evolution: No"), QStringLiteral("Search Optimization: Off"),
          QStringLiteral("Search Optimization Progress: 0%"), QStringLiteral("Search Optimization Bytes: 0 bytes (0)"),
          QStringLiteral("Dropped On: --")}},
        {viewName(),
         {QStringLiteral("Secure: No"), QStringLiteral("Recursive: No"), QStringLiteral("Change Tracking: No"),
          QStringLiteral("Owner: --"), QStringLiteral("Owner Role Type: --"), QStringLiteral("Created On: --"),
          QStringLiteral("Comment: --")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TSourceTreeNode *node = childNamed(schema, QString::fromStdString(c.name));
        ASSERT_NE(node, nullptr);
        const QStringList lines = hintLines(node);
        // Checks order, not equality, so extra lines are allowed. A missing line gives -1 and
        // fails, while max keeps the last good position: with 0, -1, 2 only the second line fails
        // and the third is still checked against 0.
        qsizetype at = -1;
        for (const QString &line : c.lines) {
            const qsizetype found = lines.indexOf(line);
            EXPECT_GT(found, at) << line.toStdString() << " in " << lines.join(" | ").toStdString();
            at = std::max(at, found);
        }
    }
    EXPECT_EQ(errorsText(), "");
}

// Takes the Snowflake row by its place at the end of PreviewSystems, so a system added after it
// would run here instead.
INSTANTIATE_TEST_SUITE_P(Snowflake, SnowflakeHintsTest, ::testing::Values(PreviewSystems[std::size(PreviewSystems) - 1]),
                         [](const ::testing::TestParamInfo<PreviewSystem> &info) { return info.param.name; });

} // namespace
