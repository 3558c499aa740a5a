// A SQL Server schema opened in the data-source designer's source tree, as
// a user double-clicks down to it, against the loopback TDS stand-in's shop
// fixture: the schema's catalogue is read from the server once, and the
// tables and the view of that one reading are all listed under it.
#include "DataSourceDesignerFixture.h"
#include "../common/TreeClicks.h"

#include "TdsStandIn.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>

using namespace libkorInterface;

namespace datasource_SqlServerSchemaExpandTest {

using designertest::waitUntil;

// Text gathered by the Capture handler that SetUp passes to the core as popError. Tests add it to
// failure messages, and at their end compare it with "" to prove that no error was shown.
std::string errorsText() { return datasourcetest::ShownCoreErrors::Text(); }

// SetUp creates the connection under this name and reachSchema looks its node up by the same name,
// so the two must stay one constant.
const QString ConnectionName = QStringLiteral("shop on SQL Server");

class SqlServerSchemaExpandTest : public designertest::SampleWorkspaceTest {
protected:
    // The library is loaded once for the suite, while the core is started in SetUp and stopped in
    // TearDown, so each test gets a fresh one.
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // Checked before anything is started. GoogleTest still calls TearDown after a skip, which
        // is why TearDown tests what exists before using it.
        if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
            GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
        standIn = std::make_unique<zelmora_test::TdsStandIn>();
        ASSERT_TRUE(standIn->loadFixtureFile(ZELMORA_TDS_FIXTURES "/tds-shop.json"));
        // The captured text is shared by the tests, so it is emptied before the core starts;
        // otherwise an error from an earlier test would fail the closing check of this one.
        datasourcetest::ShownCoreErrors::Clear();
        // A fatal failure inside a helper returns from that helper alone. The wrapper makes it end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(startCore({.settingsFolder = true,
                                           .objectFetcher = true,
                                           .popError = &datasourcetest::ShownCoreErrors::Capture}));
        ASSERT_NO_FATAL_FAILURE(openSampleWorkspace());
        // A connection of the local project that keeps its password, and a
        // data source on it, as New Data Source makes one.
        constexpr qint32 Host = 18, Port = 19, User = 21, Password = 22, InitialDatabase = 27;
        // The settings are written by the property numbers above. Text goes through writeString;
        // the port is an integer and needs objectWriteUInt within a begin and end access pair.
        ztest::KorTreeAccess tree{facade};
        void *settings = nullptr;
        void *connection = datasourcetest::NewProjectConnection(facade, ccMSSQL, ConnectionName.toStdString(), settings);
        ASSERT_NE(connection, nullptr);
        ASSERT_NE(settings, nullptr);
        tree.writeString(settings, Host, "127.0.0.1");
        void *accessor = facade.beginReadWriteAccess(settings);
        kor::objectWriteUInt(accessor, Port, std::uint32_t(standIn->port()), -1);
        facade.endAccess(accessor);
        tree.writeString(settings, User, "sa");
        tree.writeString(settings, Password, "Str0ng-Pass");
        tree.writeString(settings, InitialDatabase, "shop");
        void *diagram = nullptr;
        ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Shop"),
                                                                           {connection}, dataSource, diagram));
        ASSERT_NE(dataSource, nullptr);
    }
    // The order matters: the designer goes first so that it starts no more work, then the threads
    // are waited for, and the core they may still be using stops last. After a skipped or failed
    // SetUp the designer is null, and deleting null does nothing.
    void TearDown() override
    {
        delete designer.data();
        if (threads)
            threads->WaitThreadsTerminate();
        if (facade.FCCHandle)
            stopCore();
    }

    // Answers the first direct child with exactly this name, or null. A null parent also gives
    // null, because the loop condition tests it. The cast relies on the tree holding
    // TSourceTreeNode items below the parent.
    static TSourceTreeNode *childNamed(QTreeWidgetItem *parent, const QString &name)
    {
        for (int i = 0; parent && i < parent->childCount(); ++i) {
            auto *child = static_cast<TSourceTreeNode *>(parent->child(i));
            if (child->Data.Name == name)
                return child;
        }
        return nullptr;
    }
    // A double click on node, and the wait until its children are listed.
    bool open(TSourceTreeNode *node)
    {
        treeclicks::DoubleClickItem(node);
        // Fetched children alone are not enough. The animation must be over before a child can be
        // clicked reliably, and no thread may still be running, or statements and errors could
        // arrive after the test has counted them.
        return waitUntil([&] { return node->Data.FetchedChild && !designer->IsNodeAnimating(node); }) &&
               waitUntil([&] { return threads->RunningThreadCount() == 0; });
    }

    // Shows the designer and opens the connection and the shop database,
    // leaving the dbo schema unopened.
    void reachSchema(TSourceTreeNode *&dbo)
    {
        // Held by a QPointer member, not a local, so TearDown can delete it even when an assertion
        // below ends the helper early.
        designer = new TChartsDataSourceDesignForm();
        designer->resize(1000, 700);
        designer->show();
        designer->PrepareShow(nullptr, nullptr, dataSource, service, workspace->ChartsHandle());
        TSourceTreeNode *connection = nullptr;
        // The connection's node may not be there yet when PrepareShow returns, so the lookup is
        // repeated and its last result kept in connection.
        ASSERT_TRUE(waitUntil([&] {
            connection = datasourcetest::ConnectionNodeNamed(designer, ConnectionName);
            return connection != nullptr;
        }));
        ASSERT_TRUE(open(connection)) << errorsText();
        TSourceTreeNode *shop = childNamed(connection, QStringLiteral("shop"));
        ASSERT_NE(shop, nullptr) << errorsText();
        ASSERT_TRUE(open(shop)) << errorsText();
        // Handed out by reference because ASSERT macros need a function returning void. Callers
        // wrap the call in ASSERT_NO_FATAL_FAILURE, or they would go on with a null dbo.
        dbo = childNamed(shop, QStringLiteral("dbo"));
        ASSERT_NE(dbo, nullptr) << errorsText();
    }

    // Destroyed with the fixture, after TearDown has stopped the core, so the server outlives its
    // clients.
    std::unique_ptr<zelmora_test::TdsStandIn> standIn;
    void *dataSource = nullptr;
    // Becomes null by itself if the form is destroyed elsewhere, so TearDown cannot delete it
    // twice.
    QPointer<TChartsDataSourceDesignForm> designer;
};

TEST_F(SqlServerSchemaExpandTest, OneExpandOfASchemaSendsEachCatalogueStatementOnce)
{
    TSourceTreeNode *dbo = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachSchema(dbo));

    // Opening the connection and the database has already sent statements. If 12 had arrived by
    // now, the loop below would start at index 12 and count just those caused by opening dbo.
    const std::size_t before = standIn->received().size();
    ASSERT_TRUE(open(dbo)) << errorsText();
    std::map<std::string, int> sent;
    const std::vector<zelmora_test::TdsReceived> received = standIn->received();
    for (std::size_t i = before; i < received.size(); ++i)
        ++sent[received[i].text];
    // Guards the loop below, which would pass on an empty map. The key is the whole statement
    // text, so five distinct texts are needed, and the same text sent twice shows as a count of 2.
    EXPECT_GE(sent.size(), 5u) << "objects, columns, indexes, foreign keys and triggers";
    for (const auto &[text, times] : sent)
        EXPECT_EQ(times, 1) << text;

    EXPECT_NE(childNamed(dbo, QStringLiteral("orders")), nullptr);
    TSourceTreeNode *view = childNamed(dbo, QStringLiteral("big_orders"));
    ASSERT_NE(view, nullptr) << "the view is listed from the same reading";
    EXPECT_EQ(view->Data.ItemType, itView);
    EXPECT_EQ(errorsText(), "");
}

// A table's hint is its information lines: its identity, rows, times and
// space as the server's statistics give them, and its description.
TEST_F(SqlServerSchemaExpandTest, ATablesHintShowsItsStatisticsAndComment)
{
    TSourceTreeNode *dbo = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachSchema(dbo));
    ASSERT_TRUE(open(dbo)) << errorsText();
    TSourceTreeNode *orders = childNamed(dbo, QStringLiteral("orders"));
    ASSERT_NE(orders, nullptr);
    // Split so that each expected text must match a whole line, not a part of one.
    const QStringList lines = orders->data(0, Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    // The sizes use 1024-based units and fit together: 1.50 MB is 1,572,864 bytes, and with two
    // times 262,144 for index and unused space that makes the 2,097,152 reserved.
    for (const char *wanted : {"Object ID: 901578250", "Rows: 1,234", "Create Date: 2024-03-01 09:15:00",
                               "Modified Date: 2024-06-30 18:45:10", "Reserved Space: 2.00 MB (2,097,152)",
                               "Data Space: 1.50 MB (1,572,864)", "Index Space: 256.00 KB (262,144)",
                               "Unused Space: 256.00 KB (262,144)", "Comment: Every order of the shop"})
        EXPECT_TRUE(lines.contains(QLatin1String(wanted))) << wanted << " in " << lines.join(" | ").toStdString();
    bool sentStatistics = false;
    for (const zelmora_test::TdsReceived &received : standIn->received())
        sentStatistics = sentStatistics || received.text.find("dm_db_partition_stats") != std::string::npos;
    EXPECT_TRUE(sentStatistics);
    EXPECT_EQ(errorsText(), "");
}

// A view's hint is its information lines: its identity and times, the
// flags of its module, indexes and replication, and its description, in
// the lines' own order.
TEST_F(SqlServerSchemaExpandTest, AViewsHintShowsItsIdentityTimesAndFlags)
{
    TSourceTreeNode *dbo = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachSchema(dbo));
    ASSERT_TRUE(open(dbo)) << errorsText();
    TSourceTreeNode *view = childNamed(dbo, QStringLiteral("big_orders"));
    ASSERT_NE(view, nullptr);
    const QStringList lines = view->data(0, Qt::ToolTipRole).toString().split(QLatin1Char('\n'));
    const QStringList wanted = {
        QStringLiteral("Object ID: 1013578649"),     QStringLiteral("Create Date: 2024-03-02 10:00:00"),
        QStringLiteral("Modified Date: 2024-07-01 08:30:00"), QStringLiteral("System View: No"),
        QStringLiteral("Encrypted: No"),             QStringLiteral("Schema Bound: Yes"),
        QStringLiteral("Uses Quoted Identifier: Yes"), QStringLiteral("Uses ANSI Nulls: Yes"),
        QStringLiteral("Has Index: Yes"),            QStringLiteral("Indexable: Yes"),
        QStringLiteral("Replicated: No"),            QStringLiteral("Has Replication Filter: No"),
        QStringLiteral("View Metadata: No"),         QStringLiteral("With Check Option: Yes"),
        QStringLiteral("Comment: --")};
    // Starts below the first valid index. indexOf gives -1 for a missing line, and -1 is not
    // greater than -1, so even a missing first line fails.
    qsizetype at = -1;
    for (const QString &line : wanted) {
        const qsizetype found = lines.indexOf(line);
        EXPECT_GT(found, at) << line.toStdString() << " in " << lines.join(" | ").toStdString();
        // Taking the larger index keeps one bad line from failing the rest. With positions 0, 1,
        // -1, 3, at stays 1 after the missing line and 3 still passes.
        at = std::max(at, found);
    }
    EXPECT_EQ(errorsText(), "");
}

// The figures are extras: a login that may not read them still gets the
// schema's tables and views listed, with no error shown.
TEST_F(SqlServerSchemaExpandTest, RefusedStatisticsStillListTheTablesAndViews)
{
    // Set before reachSchema, so the refusal already holds when the schema is first read. Error
    // 229 is SQL Server's own number for a denied permission.
    for (const char *statistics : {"~sys\\.dm_db_partition_stats", "~FROM sys\\.views v"}) {
        zelmora_test::TdsAnswer refused;
        refused.errorNumber = 229;
        refused.errorMessage = "The SELECT permission was denied on the object.";
        standIn->setAnswer(statistics, refused);
    }
    TSourceTreeNode *dbo = nullptr;
    ASSERT_NO_FATAL_FAILURE(reachSchema(dbo));
    ASSERT_TRUE(open(dbo)) << errorsText();
    TSourceTreeNode *orders = childNamed(dbo, QStringLiteral("orders"));
    TSourceTreeNode *view = childNamed(dbo, QStringLiteral("big_orders"));
    ASSERT_NE(orders, nullptr);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(orders->data(0, Qt::ToolTipRole).toString().contains(QStringLiteral("Comment: Every order of the shop")));
    // The ordinary reading gives Yes for this flag, so No shows the default used when the view
    // statement is refused. The table's comment above survives because it does not depend on the
    // refused statistics.
    EXPECT_TRUE(view->data(0, Qt::ToolTipRole).toString().contains(QStringLiteral("Schema Bound: No")));
    EXPECT_EQ(errorsText(), "");
}

} // namespace datasource_SqlServerSchemaExpandTest
