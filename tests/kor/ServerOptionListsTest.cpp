// The option lists only a server can answer, asked as the program asks
// them: the values of a MariaDB ENUM or SET column shown in the table
// viewer, and the nodes of a Redis cluster (the test server is none, which
// must say so rather than look like a cluster of no nodes).
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"
#include "StringListTarget.h"

#include <unistd.h>

namespace {

using namespace chartstest;
using sqldialect_test::ServerKind;

// Checks lists of choices that come from a live server rather than from local data. For MariaDB
// the fixture creates a scratch table with a separate client, walks from connection to schema to
// table, opens a table view on it and keeps the resulting dataset; each test then asks for one
// column's values and gathers them through a callback. The Redis test needs no table: it
// configures a connection and asks the facade for the node list directly. Both sides check the
// returned flag, the list and the recorded errors together.
struct Numbers {
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
};
// The numbers differ per system and can't be exchanged: 20 is the user for MariaDB but the host
// for Redis.
constexpr Numbers MariaDbNumbers{ccMARIADB, 18, 19, 20, 21, -1};
constexpr Numbers RedisNumbers{ccREDIS, 20, 21, 23, 24, -1};
constexpr qint32 OptionsRedisAuthenticationMode = 22;
constexpr qint32 MariaDbServerSchemas = 43;
constexpr qint32 MariaDbSchemaTables = 14;

using Items = std::vector<std::pair<std::string, void *>>;
// Receives the Items vector back as the untyped list pointer, so the caller must pass exactly that
// type. A null text becomes an empty string, because building a std::string from null is
// undefined.
void addItem(void *list, const char *text, void *object)
{
    static_cast<Items *>(list)->emplace_back(text ? text : "", object);
}

std::vector<std::string> textsOf(const Items &items)
{
    std::vector<std::string> texts;
    for (const auto &item : items)
        texts.push_back(item.first);
    return texts;
}

// The process id keeps parallel runs on one server from dropping each other's table, while every
// call within a run yields the same name for creating, altering and dropping.
std::string optionTableName() { return "s40_enum_" + std::to_string(getpid()); }

class ColumnEnumValuesTest : public ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked before going on.
        if (HasFatalFailure())
            return;
        ZELMORA_REQUIRE_SERVER("MARIADB", server);
        // Set before the script runs: if CREATE succeeds and INSERT fails, TearDown still has a
        // table to drop.
        made = true;
        // The values are chosen to trip a naive parser: a doubled quote, a comma inside a value
        // and a backslash. The four backslashes in this literal reach the server as two.
        const sqldialect_test::Answer answer = sqldialect_test::runClient(
            ServerKind::MariaDb, *server,
            "DROP TABLE IF EXISTS " + optionTableName() + "; CREATE TABLE " + optionTableName() +
                " (id INTEGER PRIMARY KEY, size ENUM('small','it''s','a,b','back\\\\slash'), rights SET('r','w'),"
                " name VARCHAR(20)); INSERT INTO " + optionTableName() + " VALUES (1, 'small', 'r,w', 'x')");
        ASSERT_TRUE(answer.ok) << answer.error;
        void *connection = serverConnection(MariaDbNumbers, *server, "enum", server->password);
        ASSERT_NE(connection, nullptr);
        // Earlier posts are dropped before the fetch starts, so the wait below can't be met by an
        // old one.
        forgetPosts();
        ASSERT_TRUE(fetcher.fetchServerChildren(connection));
        ASSERT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        void *schema = named(list(connection, MariaDbServerSchemas), server->database);
        ASSERT_NE(schema, nullptr);
        table = named(fetchedTables(schema, MariaDbSchemaTables), optionTableName());
        ASSERT_NE(table, nullptr);
        service = facade.createFormService(FormTypeTableView);
        ASSERT_NE(service, nullptr);
        services.push_back(service);
        facade.openFormService(service);
        facade.prepareTableViewForm(service, table);
        ASSERT_TRUE(facade.fetchTableViewForm(service, false)) << errorsText();
        dataset = facade.tableViewFormObtainDataset(service);
        ASSERT_NE(dataset, nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs after a SetUp that stopped early, when server may hold nothing to
        // dereference.
        if (made)
            sqldialect_test::runClient(ServerKind::MariaDb, *server, "DROP TABLE IF EXISTS " + optionTableName());
        ChartsWorkspaceTest::TearDown();
    }

    int columnOf(const std::string &name)
    {
        const std::vector<std::string> names = columns(dataset);
        const auto at = std::find(names.begin(), names.end(), name);
        // A missing name gives -1, which the lookup refuses as a column, so a misspelt name can't
        // pass as an empty list.
        return at == names.end() ? -1 : int(at - names.begin());
    }

    // The list for column, asked of the table's holder as the grid asks it;
    // "<failed>" when the entry answered false.
    Items values(void *datasetHandle, std::int32_t column)
    {
        STMiscTableViewColumnEnumValuesParams params;
        InitMiscTableViewColumnEnumValuesParams(params);
        params.datasetHandle = datasetHandle;
        params.columnIndex = column;
        Items items;
        // Items gathered before a failure are discarded, so a partial list never reaches the
        // expectations.
        if (!kor::obtainMiscListForEnumGroup(facade.FCCHandle, kor::objectGetHolder(table),
                                             MiscTableViewColumnEnumValues, &params, 0, 0, &items, addItem))
            return {{"<failed>", nullptr}};
        return items;
    }

    std::optional<kordrivers_test::TestServer> server;
    bool made = false;
    void *table = nullptr;
    void *service = nullptr;
    void *dataset = nullptr;
};

TEST_F(ColumnEnumValuesTest, AnEnumAndASetListTheValuesTheirTableDeclares)
{
    // Escapes stay as the server writes them; the grid unescapes them.
    EXPECT_EQ(textsOf(values(dataset, columnOf("size"))),
              (std::vector<std::string>{"small", "it''s", "a,b", "back\\\\slash"}));
    EXPECT_EQ(textsOf(values(dataset, columnOf("rights"))), (std::vector<std::string>{"r", "w"}));
    EXPECT_TRUE(errors().empty()) << errorsText();
}

// Each wrong question fails with its own message, never an empty list that
// looks like a column without values.
TEST_F(ColumnEnumValuesTest, AColumnWithoutValuesOrNoColumnFailsWithAMessage)
{
    // In order: a VARCHAR column, an index past the four columns, a negative index, and a handle
    // that is a form service instead of a dataset.
    const struct {
        void *dataset;
        std::int32_t column;
        const char *message;
    } cases[] = {
        {dataset, columnOf("name"), "is no ENUM or SET column"},
        {dataset, 99, "There is no column 99"},
        {dataset, -1, "There is no column -1"},
        {service, 0, "no longer open"},
    };
    for (const auto &c : cases) {
        // Without this, a message left by the previous case could satisfy the search below.
        forgetErrors();
        EXPECT_EQ(textsOf(values(c.dataset, c.column)), std::vector<std::string>{"<failed>"}) << c.message;
        EXPECT_NE(errorsText().find(c.message), std::string::npos) << errorsText();
    }
    forgetErrors();
    Items items;
    // Called directly because values() always passes parameters. As addItem appends on every call,
    // the empty vector proves that it never ran.
    EXPECT_FALSE(kor::obtainMiscListForEnumGroup(facade.FCCHandle, table, MiscTableViewColumnEnumValues, nullptr,
                                                 0, 0, &items, addItem));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(errors().empty());
}

// A table changed after it was opened lists the values it has now.
TEST_F(ColumnEnumValuesTest, TheValuesAreReadAfreshFromTheCatalogue)
{
    // The change goes through the separate client while the dataset stays open and isn't fetched
    // again, so 'x' can only come from a new look at the server.
    ASSERT_TRUE(sqldialect_test::runClient(ServerKind::MariaDb, *server,
                                           "ALTER TABLE " + optionTableName() +
                                               " MODIFY rights SET('r','w','x')")
                    .ok);
    EXPECT_EQ(textsOf(values(dataset, columnOf("rights"))), (std::vector<std::string>{"r", "w", "x"}));
}

TEST_F(ChartsWorkspaceTest, ARedisServerThatIsNoClusterSaysSoForItsNodeList)
{
    std::optional<kordrivers_test::TestServer> server;
    ZELMORA_REQUIRE_SERVER("REDIS", server);
    void *connection = serverConnection(RedisNumbers, *server, "nodes", server->password);
    ASSERT_NE(connection, nullptr);
    void *accessor = facade.beginReadWriteAccess(readObject(connection, ServerSettings));
    kor::objectWriteInt(accessor, OptionsRedisAuthenticationMode, 1, -1);
    facade.endAccess(accessor);

    StringObjectList nodes;
    // With an entry already present, a count of 0 shows that the failing call emptied the list,
    // not merely that it added nothing.
    nodes.AddObject(QStringLiteral("stale"), nullptr);
    EXPECT_FALSE(facade.obtainMiscList(connection, MiscClusterServerNodeInfo_REDIS, nullptr, false, false, &nodes));
    EXPECT_EQ(nodes.Count(), 0);
    EXPECT_NE(errorsText().find("not part of a cluster"), std::string::npos) << errorsText();

    // A wrong password is the server's refusal, not the cluster message.
    forgetErrors();
    writeString(readObject(connection, ServerSettings), RedisNumbers.password, "not the password");
    // A session that is already logged in wouldn't notice the changed password; closing it forces
    // a new login.
    facade.closeConnection(connection);
    // The fifth argument is now true: the call still returns false but records no error.
    EXPECT_FALSE(facade.obtainMiscList(connection, MiscClusterServerNodeInfo_REDIS, nullptr, false, true, &nodes));
    EXPECT_TRUE(errors().empty()) << "muted: " << errorsText();
}

} // namespace
