// Checking whether a query can stand for a workspace runs nothing of it for
// effect: a text that closes the subquery early and goes on with a second
// statement, or a statement that writes, is answered "not valid" and the
// database is left as it was, on SQLite and on the PostgreSQL and MariaDB
// test servers (skipped without them).
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <unistd.h>

using namespace chartstest;
using namespace sqldialect_test;

namespace {

struct System {
    const char *name;
    const char *kind; // of the ZELMORA_TEST_<kind>_* variables; nullptr for the sample file
    TCCConnType connType;
    ServerKind server;
    qint32 host, port, user, password, initialDatabase; // settings; -1 for none
};

const System systems[] = {
    {"SQLite", nullptr, ccSQLITE, ServerKind::Postgres, -1, -1, -1, -1, -1},
    {"PostgreSQL", "PG", ccPGSQL, ServerKind::Postgres, 18, 19, 21, 22, 26},
    {"MariaDB", "MARIADB", ccMARIADB, ServerKind::MariaDb, 18, 19, 20, 21, -1},
};

std::string victim() { return "s33_victim_" + std::to_string(getpid()); }
std::string madeByCheck() { return "s33_made_" + std::to_string(getpid()); }

class QueryCheckSafetyTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<System> {
protected:
    // Runs script on the system under test, outside libkor.
    Answer direct(const std::string &script)
    {
        if (!GetParam().kind)
            return SqliteFile(samplePath().toStdString()).run(script);
        return runClient(GetParam().server, server, script);
    }
    // How many rows the victim table has; nullopt when it is gone.
    std::optional<std::string> victimRows()
    {
        const Answer answer = direct("SELECT COUNT(*) FROM " + victim());
        if (!answer.ok || answer.rows.empty() || answer.rows[0].empty() || !answer.rows[0][0])
            return std::nullopt;
        return answer.rows[0][0];
    }
    bool tableExists(const std::string &name) { return direct("SELECT COUNT(*) FROM " + name).ok; }
    // A MariaDB connection names no database: its tables go by their full names.
    std::string qualified(const std::string &table) const
    {
        return GetParam().server == ServerKind::MariaDb && GetParam().kind ? server.database + "." + table : table;
    }

    kordrivers_test::TestServer server;
};

} // namespace

TEST_P(QueryCheckSafetyTest, ExploitTextIsNotValidAndChangesNothing)
{
    const System &system = GetParam();
    void *connection = sampleServer();
    if (system.kind) {
        ZELMORA_REQUIRE_SERVER(system.kind, server);
        connection = serverConnection(system, server, std::string("check ") + system.name, server.password);
    }
    ASSERT_NE(connection, nullptr);
    direct("DROP TABLE IF EXISTS " + madeByCheck());
    direct("DROP TABLE IF EXISTS " + victim());
    for (const std::string &step :
         {"CREATE TABLE " + victim() + " (id INTEGER)", "INSERT INTO " + victim() + " VALUES (1), (2), (3)"}) {
        const Answer done = direct(step);
        ASSERT_TRUE(done.ok) << done.error;
    }
    ASSERT_EQ(victimRows(), std::optional<std::string>("3"));

    void *service = newService();
    const auto valid = [&](const std::string &sql) {
        return facade.chartsWorkspaceFormCheckHolderAndSQLIsValidForWorkspace(service, connection,
                                                                              QString::fromStdString(sql));
    };
    // The check still says yes to a query that reads.
    EXPECT_TRUE(valid("SELECT id FROM " + qualified(victim()))) << errorsText();

    const std::string texts[] = {
        // The bracket closed early, then statements of its own.
        "SELECT 1 AS a) AS closed; DROP TABLE " + qualified(victim()) + "; SELECT * FROM (SELECT 1 AS a",
        "SELECT 1 AS a) AS closed; CREATE TABLE " + qualified(madeByCheck()) +
            " (a INTEGER); SELECT * FROM (SELECT 1 AS a",
        "SELECT 1 AS a) AS closed; DELETE FROM " + qualified(victim()) + "; SELECT * FROM (SELECT 1 AS a",
        "SELECT 1 AS a) AS closed; COMMIT; CREATE TABLE " + qualified(madeByCheck()) +
            " (a INTEGER); SELECT * FROM (SELECT 1 AS a",
        "SELECT 1 AS a) AS closed; DROP TABLE " + qualified(victim()) + "; --",
        // Statements that write, as they are.
        "DROP TABLE " + qualified(victim()),
        "DELETE FROM " + qualified(victim()),
        "CREATE TABLE " + qualified(madeByCheck()) + " (a INTEGER)",
        "SELECT 1; DROP TABLE " + qualified(victim()),
    };
    for (const std::string &text : texts) {
        EXPECT_FALSE(valid(text)) << text;
        EXPECT_EQ(victimRows(), std::optional<std::string>("3")) << "after: " << text;
        EXPECT_FALSE(tableExists(madeByCheck())) << "after: " << text;
    }
    direct("DROP TABLE IF EXISTS " + victim());
}

INSTANTIATE_TEST_SUITE_P(Systems, QueryCheckSafetyTest, ::testing::ValuesIn(systems),
                         [](const ::testing::TestParamInfo<System> &info) { return std::string(info.param.name); });
