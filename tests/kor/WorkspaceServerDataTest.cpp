// A workspace whose data source is on a PostgreSQL connection reads that
// server: the data source's fields, its rows and a chart over it come out
// as they do for the same table in an SQLite file.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <unistd.h>

namespace {

using namespace chartstest;
using korlib::charts::ChartResult;
using sqldialect_test::ServerKind;

// Where a PostgreSQL connection keeps its settings.
struct PgSettingNumbers {
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
};
const PgSettingNumbers PgSettings{ccPGSQL, 18, 19, 21, 22, 26};
// A data source's preview page, rows per page, whether it is paged, and
// what its last refresh said when it failed.
constexpr qint32 DataSourcePreviewPage = 7;
constexpr qint32 DataSourcePreviewLimit = 8;
constexpr qint32 DataSourcePreviewUseLimit = 9;
constexpr qint32 DataSourceRefreshError = 12;

// The process id keeps two runs against the same server apart. The name stays the same within one
// run, so the CREATE, INSERT, SELECT and DROP statements all meet on one table.
std::string tableName() { return "a4_sales_" + std::to_string(getpid()); }

// Both databases get this same text, so it has to stay within SQL that both accept. The rows carry
// the edge cases: a doubled quote, a NULL amount in April, a row with neither region nor date, a
// date one second before midnight and a negative amount. March has no row. The month sums expected
// further down are worked out from these values, so change both together.
const char *const RowsSql = " VALUES"
                            " (1, 'North', '2023-01-15 10:20:30', 10.5),"
                            " (2, 'North', '2023-02-03 08:00:00', 20.25),"
                            " (3, 'O''Brien', '2023-02-20 23:59:59', 5.0),"
                            " (4, 'South', '2023-04-01 00:00:00', NULL),"
                            " (5, NULL, NULL, 7.5),"
                            " (6, 'South', '2023-04-30 12:00:00', -2.5)";

// Holds the same six rows twice, once on the server and once in an SQLite file, with one
// connection to each. The tests build a like data source on both and compare what comes out.
class WorkspaceServerDataTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // looked for here before anything below relies on what the base made.
        if (HasFatalFailure())
            return;
        // Gives server its value, which the client runs and the connection below dereference.
        ZELMORA_REQUIRE_SERVER("PG", server);
        hooks = sqldialect_test::chartHooks();
        ASSERT_NE(hooks, nullptr);
        // sumByMonth waits for this post, so the observer has to be in place before a chart is
        // opened.
        kor::notificationCenterAddObserver(center, this, this, "On", "ChartsChartDataFetched", nullptr, nullptr);

        const std::string create = "CREATE TABLE " + tableName() +
                                   " (id INTEGER, region VARCHAR(40), d TIMESTAMP, amount DOUBLE PRECISION)";
        const sqldialect_test::Answer made =
            sqldialect_test::runClient(ServerKind::Postgres, *server, create + "; INSERT INTO " + tableName() + RowsSql);
        ASSERT_TRUE(made.ok) << made.error;
        // TearDown drops the table on this flag alone, so it is set as soon as the client run has
        // succeeded and before any later step can end SetUp.
        tableMade = true;

        filePath = documents.filePath(QStringLiteral("a4.db")).toStdString();
        sqldialect_test::SqliteFile file(filePath);
        // The column d is DATETIME here and TIMESTAMP on the server, as PostgreSQL has no DATETIME
        // type. The other columns are declared alike.
        ASSERT_TRUE(file.run("CREATE TABLE " + tableName() +
                             " (id INTEGER, region VARCHAR(40), d DATETIME, amount DOUBLE PRECISION)")
                        .ok);
        ASSERT_TRUE(file.run("INSERT INTO " + tableName() + RowsSql).ok);

        pgServer = serverConnection(PgSettings, *server, "a4 postgres", server->password);
        ASSERT_NE(pgServer, nullptr);

        fileServer = newConnection(ccSQLITE, "a4 file");
        ASSERT_NE(fileServer, nullptr);
        writeString(readObject(fileServer, ServerSettings), SettingsDatabaseFile, filePath);
        service = newService();
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early. The flag then keeps server from being
        // dereferenced while it is still empty.
        if (tableMade)
            sqldialect_test::runClient(ServerKind::Postgres, *server, "DROP TABLE IF EXISTS " + tableName());
        ChartsWorkspaceTest::TearDown();
    }

    // A data source of one query node "Q" over the table on connection.
    void *dataSourceOn(void *connection, const QString &name)
    {
        void *dataSource = nullptr;
        void *diagram = nullptr;
        // EXPECT is used because ASSERT can only stand in a function returning void. After a
        // failure here the returned pointer may be null.
        EXPECT_TRUE(
            facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, {connection}, dataSource, diagram));
        // The connection itself is given as the place the query is written on. The node's name is
        // what puts the "Q." in front of the field names the tests look up.
        EXPECT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
            service, dataSource, connection, QStringLiteral("Q"),
            QString::fromStdString("SELECT id, region, d, amount FROM " + tableName())));
        return dataSource;
    }

    void *field(void *dataSource, const QString &fullName) { return dataSourceField(service, dataSource, fullName); }

    // The data of a chart of the sums of amount by month of d.
    ChartResult sumByMonth(void *dataSource, const QString &name)
    {
        ChartResult result;
        void *chart = nullptr;
        void *diagram = nullptr;
        EXPECT_TRUE(facade.chartsWorkspaceFormAddChart(service, name, dataSource, chart, diagram));
        // d goes to position 0, 0 and amount to 1, 0. The two aggregate calls below address the
        // fields by these same positions, so they have to come after the inserts.
        EXPECT_TRUE(facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field(dataSource, "Q.d"), 0, 0));
        EXPECT_TRUE(
            facade.chartsWorkspaceFormCopyAndInsertMetricChartField(service, chart, field(dataSource, "Q.amount"), 1, 0));
        facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 0, 0, ChartsAggregateTypeMonth);
        facade.chartsWorkspaceFormUpdateMetricChartFieldAggregateType(service, chart, 1, 0, ChartsAggregateTypeSum);
        // Drops the posts recorded so far, so that the wait below cannot be met by an earlier
        // fetch. It has to stand before the chart is opened.
        forgetPosts();
        EXPECT_TRUE(facade.chartsWorkspaceFormOpenChartDesign(service, chart));
        EXPECT_TRUE(waitForPost("ChartsChartDataFetched", chart));
        // The result is filled in only here, after the fetch was posted. If the wait ran out, this
        // may still read a chart without data.
        EXPECT_TRUE(hooks->chartData(chart, &result));
        return result;
    }

    std::optional<kordrivers_test::TestServer> server;
    const KorChartDataTestHooks *hooks = nullptr;
    bool tableMade = false;
    std::string filePath;
    void *pgServer = nullptr;
    void *fileServer = nullptr;
    void *service = nullptr;
};

TEST_F(WorkspaceServerDataTest, FieldsAndRowsOfAServerDataSourceAreThoseOfTheSameTableInAFile)
{
    void *onServer = dataSourceOn(pgServer, QStringLiteral("On the server"));
    void *inFile = dataSourceOn(fileServer, QStringLiteral("In the file"));
    for (const char *name : {"Q.id", "Q.region", "Q.d", "Q.amount"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(field(onServer, name), nullptr);
        EXPECT_NE(field(inFile, name), nullptr);
    }
    // Without paging the refresh returns the whole table, which the count of six below depends on.
    for (void *dataSource : {onServer, inFile})
        writeBool(dataSource, DataSourcePreviewUseLimit, false);

    void *serverRows = refreshed(service, onServer);
    void *fileRows = refreshed(service, inFile);
    ASSERT_NE(serverRows, nullptr) << readString(onServer, DataSourceRefreshError);
    ASSERT_NE(fileRows, nullptr) << readString(inFile, DataSourceRefreshError);
    EXPECT_EQ(columns(serverRows), columns(fileRows));
    // Pins the count to the six rows of RowsSql; comparing the two sides alone would also pass if
    // both came back empty.
    ASSERT_EQ(rows(serverRows).size(), 6u);
    // The same ids, regions (a quote and NULL among them) and amounts.
    for (const char *name : {"Q.id", "Q.region", "Q.amount"}) {
        SCOPED_TRACE(name);
        // The query has no ORDER BY, so either side may return its rows in any order; sorting both
        // makes the comparison independent of that. The local server hides the fixture's member of
        // the same name inside this loop.
        std::vector<std::string> server = column(serverRows, name), file = column(fileRows, name);
        std::sort(server.begin(), server.end());
        std::sort(file.begin(), file.end());
        EXPECT_EQ(server, file);
    }
}

// A page of the preview is read with its bounds as bound values, which
// needs a driver that binds them.
TEST_F(WorkspaceServerDataTest, APageOfAServerDataSourceIsReadWithBoundValues)
{
    void *onServer = dataSourceOn(pgServer, QStringLiteral("On the server"));
    writeBool(onServer, DataSourcePreviewUseLimit, true);
    void *accessor = facade.beginReadWriteAccess(onServer);
    // Six rows in pages of four: page 1 holds four rows and page 2 the remaining two, which is the
    // count expected below. Both values are written before the refresh that uses them.
    kor::objectWriteInt64(accessor, DataSourcePreviewLimit, 4, -1);
    kor::objectWriteInt64(accessor, DataSourcePreviewPage, 2, -1);
    facade.endAccess(accessor);
    void *page = refreshed(service, onServer);
    ASSERT_NE(page, nullptr) << readString(onServer, DataSourceRefreshError);
    EXPECT_EQ(rows(page).size(), 2u);
}

TEST_F(WorkspaceServerDataTest, SumByMonthOnTheServerIsTheSumByMonthOfTheFile)
{
    const ChartResult fromServer =
        sumByMonth(dataSourceOn(pgServer, QStringLiteral("On the server")), QStringLiteral("Server chart"));
    const ChartResult fromFile =
        sumByMonth(dataSourceOn(fileServer, QStringLiteral("In the file")), QStringLiteral("File chart"));
    ASSERT_TRUE(fromServer.ok) << fromServer.error << "\n" << fromServer.sql;
    ASSERT_TRUE(fromFile.ok) << fromFile.error;
    // The server was asked in its own SQL, not SQLite's.
    EXPECT_EQ(fromServer.sql.find("strftime"), std::string::npos) << fromServer.sql;

    using korlib::charts::ChartValue;
    // Each month stands as its first day. January is 10.5, February 20.25 + 5.0 = 25.25, and April
    // is -2.5 because SUM passes over the NULL amount. The row without a date forms a group of its
    // own with 7.5. The comparison covers order too, so the NULL month has to come first. All
    // these sums are exact in binary, so == is enough.
    const std::vector<std::vector<ChartValue>> expected = {
        {ChartValue(), 7.5},
        {std::string("2023-01-01"), 10.5},
        {std::string("2023-02-01"), 25.25},
        {std::string("2023-04-01"), -2.5},
    };
    // The file's rows are held to the fixed values first, so that the next line cannot pass with
    // both sides wrong in the same way.
    EXPECT_EQ(fromFile.rows, expected);
    EXPECT_EQ(fromServer.rows, fromFile.rows);
    // The loop below indexes both lists by the file's count, so unequal sizes have to end the test
    // here.
    ASSERT_EQ(fromServer.columns.size(), fromFile.columns.size());
    for (std::size_t i = 0; i < fromFile.columns.size(); ++i)
        EXPECT_EQ(fromServer.columns[i].name, fromFile.columns[i].name);
}

// A query written on a schema of a database of the server is handed out
// under that schema again, as the connection lists it.
TEST_F(WorkspaceServerDataTest, AQueryNodeIsHandedOutUnderTheSchemaItWasWrittenOn)
{
    constexpr qint32 ServerCatalogs = 45;
    constexpr qint32 CatalogSchemas = 3;
    kor::notificationCenterAddObserver(center, this, this, "On", "CatalogObjectListFetched", nullptr, nullptr);
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchServerChildren(pgServer));
    ASSERT_TRUE(waitForPost("ServerObjectListFetched", pgServer)) << errorsText();
    // The catalogs can be looked up only once the fetch above was posted, and the schemas below
    // wait for their own fetch in the same way.
    void *catalog = named(list(pgServer, ServerCatalogs), server->database);
    ASSERT_NE(catalog, nullptr);
    ASSERT_TRUE(fetcher.fetchCatalogChildren(catalog));
    ASSERT_TRUE(waitForPost("CatalogObjectListFetched", catalog)) << errorsText();
    void *schema = named(list(catalog, CatalogSchemas), "public");
    ASSERT_NE(schema, nullptr);

    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Written"), {pgServer},
                                                                      dataSource, diagram));
    // The schema is passed where dataSourceOn passes the connection; this is the only difference
    // the test is about.
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(
        service, dataSource, schema, QStringLiteral("Q"), QString::fromStdString("SELECT id FROM " + tableName())));
    void *accessor = facade.beginReadAccess(dataSource);
    void *node = kor::objectReadObject(accessor, 45, 0);
    facade.endAccess(accessor);
    ASSERT_NE(node, nullptr);
    void *holder = nullptr;
    QString name;
    QString sql;
    ASSERT_TRUE(facade.chartsWorkspaceFormObtainJoinTreeNodeInfo(service, dataSource, node, holder, name, sql));
    // Compares pointers: the very schema object from the connection's list has to come back, not
    // the connection and not an equal copy.
    EXPECT_EQ(holder, schema);
    EXPECT_EQ(name, QStringLiteral("Q"));
}

} // namespace
