// A workspace parameter's placeholder in a query node's SQL runs as a bound
// value on each system: a value that looks like SQL stays a value, and a
// placeholder inside a quoted text or a comment is left as written. The
// server systems need their test servers (skipped without).
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

using namespace chartstest;

namespace {

// Runs one test body on each system named at the end. The test stores two parameters in a fresh
// workspace, adds a query node whose SQL mentions them in four places, refreshes the data source
// and compares the three result columns with what bound values would give. The parameters are
// stored before the query node is added.
constexpr qint32 ParameterName = 0;
constexpr qint32 ParameterDataType = 2;
constexpr qint32 ParameterCurrentValue = 3;

class QueryParameterBindingTest : public ChartsWorkspaceSystemTest {
protected:
    // Fills in the copy that the add call hands out and gives it back through the update call. A
    // failing ASSERT ends only this helper, not the test that called it.
    void addParameter(void *service, const std::string &name, const std::string &value, std::int32_t dataType)
    {
        void *copy = facade.chartsWorkspaceFormAddParameter(service);
        ASSERT_NE(copy, nullptr);
        writeString(copy, ParameterName, name);
        writeString(copy, ParameterCurrentValue, value);
        void *accessor = facade.beginReadWriteAccess(copy);
        kor::objectWriteInt(accessor, ParameterDataType, dataType, -1);
        facade.endAccess(accessor);
        ASSERT_TRUE(facade.chartsWorkspaceFormUpdateParameter(service, copy, nullptr, false)) << errorsText();
    }
};

} // namespace

TEST_P(QueryParameterBindingTest, APlaceholderRunsAsABoundValueAndQuotedOnesStayText)
{
    const TestSystem &system = GetParam();
    void *connection = sampleServer();
    // A system without a kind keeps the sample server; any other replaces it with a connection to
    // its own test server.
    if (system.kind) {
        kordrivers_test::TestServer server;
        ZELMORA_REQUIRE_SERVER(system.kind, server);
        connection = serverConnection(system, server, std::string("binding ") + system.name, server.password);
    }
    ASSERT_NE(connection, nullptr);
    void *service = newService();
    // Pasted between single quotes this would read 'x' OR '1'='1', a condition; as a bound value
    // it comes back character for character.
    const std::string hostile = "x' OR '1'='1";
    addParameter(service, "Who", hostile, ChartsFieldTypeString);
    addParameter(service, "Step", "40", ChartsFieldTypeInt);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithLinkServers(service, QStringLiteral("Bound"), {connection},
                                                                      dataSource, diagram));
    // The closing newline ends the line comment, so SQL placed after this text would not be
    // swallowed by it.
    const QString sql = QStringLiteral("SELECT {{Who}} AS who, {{Step}} + 2 AS step, '{{Who}}' AS literal "
                                       "-- {{Who}} in a comment\n");
    ASSERT_TRUE(facade.chartsWorkspaceFormAddJoinTreeQueryNode(service, dataSource, connection, QStringLiteral("Q"),
                                                               sql))
        << errorsText();
    void *rows = refreshed(service, dataSource);
    ASSERT_NE(rows, nullptr) << errorsText();
    EXPECT_EQ(column(rows, "Q.who"), (std::vector<std::string>{hostile}));
    // The value is stored as the text "40" with the integer type, so 40 + 2 gives 42.
    EXPECT_EQ(column(rows, "Q.step"), (std::vector<std::string>{"42"}));
    EXPECT_EQ(column(rows, "Q.literal"), (std::vector<std::string>{"{{Who}}"}));
}

INSTANTIATE_TEST_SUITE_P(Systems, QueryParameterBindingTest, ::testing::Values(SqliteSystem, PostgreSqlSystem),
                         QueryParameterBindingTest::RunName);
