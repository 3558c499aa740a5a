// A SQL Server connection lists its catalogue as the program's SQL Server
// objects, against the loopback TDS stand-in's shop fixture: its databases
// under the connection, a database's schemas, a schema's tables and views,
// a table's fields with their types and nullability, its primary key and
// its triggers; and the program's SQL Server wrappers read them.
#include "ModelWrappersTest.h"
#include "TdsStandIn.h"

#include "CMTable_MSSQL.h"
#include "CMTableField.h"

#include <QFile>

#include <map>
#include <string>

namespace {

using namespace chartstest;

// Where a SQL Server connection and its objects keep what the tree fills in.
constexpr qint32 SqlServerHost = 18;
// The port is stored as an unsigned integer, so the test writes it with objectWriteUInt; the other
// sign-in values go through writeString.
constexpr qint32 SqlServerPort = 19;
constexpr qint32 SqlServerUser = 21;
constexpr qint32 SqlServerPassword = 22;
constexpr qint32 SqlServerInitialDatabase = 27;
// From here on the numbers index what a fetch fills in, and each one only has meaning for its own
// kind of object: 5 is the primary key on a table but the definition text on a view.
constexpr qint32 SqlServerDatabases = 51;
constexpr qint32 SqlServerCatalogSchemas = 3;
constexpr qint32 SqlServerSchemaTables = 15;
constexpr qint32 SqlServerSchemaViews = 16;
constexpr qint32 SqlServerTableFields = 4;
constexpr qint32 SqlServerTablePrimaryKey = 5;
constexpr qint32 SqlServerTableTriggers = 10;
constexpr qint32 SqlServerViewDefinition = 5;
constexpr qint32 SqlServerFieldType = 3;

// Adds one observer to the shared fixture, so that the test can wait for a database's children as
// well as for a connection's.
class SqlServerObjectTreeTest : public ModelWrappersTest {
protected:
    void SetUp() override
    {
        ModelWrappersTest::SetUp();
        // waitForPost("CatalogObjectListFetched", ...) in the test depends on this registration;
        // without it the post would not reach the fixture through this observer.
        kor::notificationCenterAddObserver(center, this, this, "On", "CatalogObjectListFetched", nullptr, nullptr);
    }
};

TEST_F(SqlServerObjectTreeTest, DatabasesSchemasTablesAndFieldsComeFromTheSysViews)
{
    // A missing driver skips the test instead of failing it. Only this one path is checked, so a
    // driver installed elsewhere also leads to a skip.
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so")))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    // Kept as a local of the test body, so the server outlives every fetch below.
    zelmora_test::TdsStandIn standIn;
    ASSERT_TRUE(standIn.loadFixtureFile(ZELMORA_TDS_FIXTURES "/tds-shop.json"));
    void *server = newConnection(ccMSSQL, "shop on SQL Server");
    ASSERT_NE(server, nullptr);
    void *settings = readObject(server, ServerSettings);
    writeString(settings, SqlServerHost, "127.0.0.1");
    void *accessor = facade.beginReadWriteAccess(settings);
    kor::objectWriteUInt(accessor, SqlServerPort, std::uint32_t(standIn.port()), -1);
    facade.endAccess(accessor);
    writeString(settings, SqlServerUser, "sa");
    writeString(settings, SqlServerPassword, "Str0ng-Pass");
    writeString(settings, SqlServerInitialDatabase, "shop");
    // Earlier posts are dropped before the request goes out, so the wait below can only be
    // satisfied by a post that follows it.
    forgetPosts();
    ASSERT_TRUE(fetcher.fetchServerChildren(server));
    ASSERT_TRUE(waitForPost("ServerObjectListFetched", server)) << errorsText();
    const std::vector<void *> databases = list(server, SqlServerDatabases);
    // The order matters as well as the names: databases[1] is used as the shop database from here
    // on, hence ASSERT.
    ASSERT_EQ(objectNames(databases), (std::vector<std::string>{"master", "shop"}));
    EXPECT_EQ(kor::objectGetType(databases[1]), std::uint32_t(Catalog_MSSQL));

    forgetPosts();
    ASSERT_TRUE(fetcher.fetchCatalogChildren(databases[1]));
    ASSERT_TRUE(waitForPost("CatalogObjectListFetched", databases[1])) << errorsText();
    const std::vector<void *> schemas = list(databases[1], SqlServerCatalogSchemas);
    ASSERT_EQ(objectNames(schemas), std::vector<std::string>{"dbo"});
    EXPECT_EQ(kor::objectGetType(schemas[0]), std::uint32_t(Schema_MSSQL));

    // Each statement of the schema's catalogue goes to the server once.
    const std::size_t before = standIn.received().size();
    // The count taken just before this fetch separates the schema's statements from those already
    // sent for the sign-in, the databases and the schemas.
    const std::vector<void *> tables = fetchedTables(schemas[0], SqlServerSchemaTables);
    std::map<std::string, int> sent;
    const std::vector<zelmora_test::TdsReceived> received = standIn.received();
    // Statements are counted by their exact text, so a repeat shows up as a count of 2, while two
    // texts that differ at all are separate entries.
    for (std::size_t i = before; i < received.size(); ++i)
        ++sent[received[i].text];
    // A lower bound, so that further catalogue statements can be added without breaking the test.
    EXPECT_GE(sent.size(), 5u) << "objects, columns, indexes, foreign keys and triggers";
    for (const auto &[text, times] : sent)
        EXPECT_EQ(times, 1) << text;
    void *orders = named(tables, "orders");
    ASSERT_NE(orders, nullptr) << ::testing::PrintToString(objectNames(tables));
    EXPECT_EQ(kor::objectGetType(orders), std::uint32_t(Table_MSSQL));
    // The views are read without another fetch: the one that brought the tables must have filled
    // them too.
    const std::vector<void *> views = list(schemas[0], SqlServerSchemaViews);
    ASSERT_EQ(objectNames(views), std::vector<std::string>{"big_orders"});
    EXPECT_NE(readString(views[0], SqlServerViewDefinition).find("CREATE VIEW big_orders"), std::string::npos);
    const std::vector<void *> fields = list(orders, SqlServerTableFields);
    // Positions are relied on below, where fields[2] is amount and fields[3] is placed.
    ASSERT_EQ(objectNames(fields), (std::vector<std::string>{"id", "region", "amount", "placed"}));
    void *primaryKey = readObject(orders, SqlServerTablePrimaryKey);
    ASSERT_NE(primaryKey, nullptr);
    EXPECT_EQ(kor::objectGetType(primaryKey), std::uint32_t(PrimaryKey_MSSQL));
    EXPECT_EQ(objectNames(list(orders, SqlServerTableTriggers)), std::vector<std::string>{"trg_orders_stamp"});

    // The program's wrappers read the fields as SQL Server's.
    auto table = wrapped<TCMTable_MSSQL>(orders);
    EXPECT_EQ(table->FName_Cache, QStringLiteral("orders"));
    EXPECT_EQ(table->FComment_Cache, QStringLiteral("Every order of the shop"));
    // The wrapper is built over the same object the tree holds, so its cached members show what
    // the fetch stored. The two columns cover both answers, amount refusing nulls and placed
    // allowing them.
    auto amount = wrapped<TCMTableField_MSSQL>(fields[2]);
    EXPECT_FALSE(amount->FIsNullable_Cache);
    auto placed = wrapped<TCMTableField_MSSQL>(fields[3]);
    EXPECT_TRUE(placed->FIsNullable_Cache);
    // The type is one text with precision and scale already joined in, read from the object itself
    // and not through the wrapper.
    EXPECT_EQ(readString(fields[2], SqlServerFieldType), "decimal(12,2)");
}

} // namespace
