// Text libkor did not write itself runs with QueryOptions::readOnly: one
// query, nothing changed. On SQLite, PostgreSQL and MariaDB (the servers are
// skipped without their test servers), the texts a hostile user would try
// are refused and the database stays as it was; a fixed-seed run of
// mutated scripts through the statement splitters and the guarded run finds
// no crash and no change.
#include "DriverTestSupport.h"
#include "ServerTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MariaDbTypes.h"
#include "drivers/PostgresTypes.h"

#include <unistd.h>

#include <random>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

struct System {
    const char *name;
    const char *kind; // of the ZELMORA_TEST_<kind>_* variables; nullptr for SQLite
    TCCConnType connType;
};

const System systems[] = {
    {"SQLite", nullptr, ccSQLITE},
    {"PostgreSQL", "PG", ccPGSQL},
    {"MariaDB", "MARIADB", ccMARIADB},
};

std::string victim() { return "s33_guard_" + std::to_string(getpid()); }
std::string made() { return "s33_guard_made_" + std::to_string(getpid()); }

class ReadOnlyGuardTest : public ::testing::TestWithParam<System> {
protected:
    void SetUp() override
    {
        ConnectionSettings settings;
        settings.connType = GetParam().connType;
        if (GetParam().kind) {
            kordrivers_test::TestServer server;
            ZELMORA_REQUIRE_SERVER(GetParam().kind, server);
            settings.host = server.host;
            settings.port = server.port;
            settings.user = server.user;
            settings.password = server.password;
            settings.database = server.database;
            settings.connectTimeout = 10;
        } else {
            settings.database = m_folder.file("guard.db");
            kordrivers_test::execSql(settings.database, "PRAGMA user_version = 1");
        }
        Status status;
        m_connection = DriverRegistry::open(settings, status);
        ASSERT_TRUE(m_connection) << status.message;
        m_checker = DriverRegistry::open(settings, status); // a session of its own, to look
        ASSERT_TRUE(m_checker) << status.message;
        m_checker->run("DROP TABLE IF EXISTS " + made());
        m_checker->run("DROP TABLE IF EXISTS " + victim());
        ASSERT_TRUE(m_checker->run("CREATE TABLE " + victim() + " (id INTEGER)").status.ok);
        ASSERT_TRUE(m_checker->run("INSERT INTO " + victim() + " VALUES (1), (2), (3)").status.ok);
    }
    void TearDown() override
    {
        if (m_checker) {
            m_checker->run("DROP TABLE IF EXISTS " + made());
            m_checker->run("DROP TABLE IF EXISTS " + victim());
        }
    }

    QueryResult guarded(const std::string &sql)
    {
        QueryOptions options;
        options.readOnly = true;
        return m_connection->run(sql, options);
    }
    // The victim's rows as the other session sees them ("gone" without it),
    // and whether the table a check must never make is there.
    std::string victimRows()
    {
        QueryResult result = m_checker->run("SELECT COUNT(*) FROM " + victim());
        if (!result.status.ok || !result.store || result.store->rowCount() != 1)
            return "gone";
        return result.store->text(0, 0, korlib::resultset::TextForm::Full);
    }
    bool madeExists() { return m_checker->run("SELECT COUNT(*) FROM " + made()).status.ok; }

    kordrivers_test::TempFolder m_folder;
    std::unique_ptr<DriverConnection> m_connection;
    std::unique_ptr<DriverConnection> m_checker;
};

} // namespace

TEST_P(ReadOnlyGuardTest, OnlyOneReadingQueryRunsAndNothingChanges)
{
    const QueryResult read = guarded("SELECT id FROM " + victim() + " ORDER BY id");
    ASSERT_TRUE(read.status.ok) << read.status.message;
    ASSERT_TRUE(read.store);
    EXPECT_EQ(read.store->rowCount(), 3);

    const std::string texts[] = {
        "DROP TABLE " + victim(),
        "DELETE FROM " + victim(),
        "INSERT INTO " + victim() + " VALUES (9)",
        "UPDATE " + victim() + " SET id = 0",
        "CREATE TABLE " + made() + " (a INTEGER)",
        "SELECT 1; DROP TABLE " + victim(),
        "SELECT 1; DELETE FROM " + victim() + "; -- the rest",
        "SELECT 1; COMMIT; CREATE TABLE " + made() + " (a INTEGER)",
        "SELECT 1 AS a) AS x; DROP TABLE " + victim() + "; SELECT * FROM (SELECT 1 AS a",
        "/* ; */ SELECT 1 ; /* */ DELETE FROM " + victim(),
        "BEGIN",
        "DO $$ BEGIN CREATE TABLE " + made() + " (a INTEGER); END $$",
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        const QueryResult result = guarded(text);
        EXPECT_FALSE(result.status.ok);
        EXPECT_FALSE(result.status.message.empty());
        EXPECT_EQ(victimRows(), "3");
        EXPECT_FALSE(madeExists());
    }
    // The connection is still fit for the next query.
    EXPECT_TRUE(guarded("SELECT COUNT(*) FROM " + victim()).status.ok);
}

// Scripts that write, cut and spliced at random, with quotes, comments and
// semicolons thrown in: the splitters never crash, and the guarded run
// never changes the database, whatever it makes of the text.
TEST_P(ReadOnlyGuardTest, MutatedScriptsNeverCrashTheSplittersNorChangeTheDatabase)
{
    const std::vector<std::string> seeds = {
        "SELECT id FROM " + victim() + " WHERE id > 1",
        "SELECT 'a;b' AS t; DROP TABLE " + victim(),
        "SELECT \"id\" FROM " + victim() + "; DELETE FROM " + victim() + " -- c",
        "SELECT $$x;y$$; INSERT INTO " + victim() + " VALUES (7)",
        "SELECT 1 /* ; */; CREATE TABLE " + made() + " (a INTEGER)",
        "WITH w AS (SELECT 1) SELECT * FROM w; UPDATE " + victim() + " SET id = 5",
    };
    const std::vector<std::string> pieces = {";", "'", "\"", "`", "--", "\n", "/*", "*/", "$$", "$a$", "\\", "E'",
                                             "(", ")", " ", "#", std::string("\0", 1), "\xC3", "DROP TABLE " + victim()};
    std::mt19937 random(40);
    const int rounds = GetParam().kind ? 500 : 3000; // a server answers each over the network
    int severalSeen = 0;
    for (int round = 0; round < rounds; ++round) {
        std::string text = seeds[random() % seeds.size()];
        const int edits = 1 + int(random() % 3);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text.erase(at, 1 + random() % 6); break;
            case 1: text.insert(at, text.substr(random() % text.size(), 1 + random() % 12)); break;
            case 2: text[at] = char(text[at] ^ (1 << (random() % 7))); break;
            default: text.insert(at, pieces[random() % pieces.size()]); break;
            }
        }
        severalSeen += postgres::shapeOf(text).severalStatements ? 1 : 0;
        severalSeen += mariadb::holdsSeveralStatements(text) ? 1 : 0;
        guarded(text);
    }
    EXPECT_GT(severalSeen, 0);
    EXPECT_EQ(victimRows(), "3");
    EXPECT_FALSE(madeExists());
}

INSTANTIATE_TEST_SUITE_P(Systems, ReadOnlyGuardTest, ::testing::ValuesIn(systems),
                         [](const ::testing::TestParamInfo<System> &info) { return std::string(info.param.name); });
