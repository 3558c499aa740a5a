// SQL runs on connection objects and on borrowed sessions against SQLite,
// PostgreSQL and MariaDB: initial commands before the text, the first or
// last result set, a failing statement's text, dirty sessions that are not
// handed out again, and a long query stopped through its window's form
// service. Then SQLite's attached databases, the field guesses, a Redis
// Sentinel's masters and sentinels, and the state of model objects.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include <unistd.h>

namespace {

using namespace chartstest;

// Everything that differs between the three systems, so the test bodies stay the same for all. A
// null kind also means that no server is involved and that the fixture's server member is empty.
struct System {
    const char *name;
    const char *kind; // of the test server's variables; nil for SQLite
    TCCConnType connType;
    TCMFormType queryForm;
    // Numbers of the fields in the connection's settings. SQLite has -1 for all five, and MariaDB
    // has -1 for the initial database, which is why tableName puts the database in front.
    qint32 host, port, user, password, initialDatabase; // settings
    const char *longQuery;                              // runs until stopped
    // Counts the server's sessions that run the long query; nil for SQLite.
    const char *runningProbe;
};

// The recursive query has no condition that stops it, so it ends only when it is interrupted.
const System Sqlite{"SQLite", nullptr, ccSQLITE, FormTypeExecuteQuery_SQLITE, -1, -1, -1, -1, -1,
                    "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c", nullptr};
// The probe compares the whole text of the running statement, so the long query and its copy
// inside the probe must be changed together. The probe's own text is different, so it does not
// count itself.
const System Postgres{"PostgreSQL", "PG", ccPGSQL, FormTypeExecuteQuery_PGSQL, 18, 19, 21, 22, 26,
                      "SELECT pg_sleep(60)",
                      "SELECT count(*) FROM pg_stat_activity WHERE state = 'active' AND query = 'SELECT pg_sleep(60)'"};
// The probe holds the long query as a literal, so the quotes around x are doubled in it; what it
// compares is the text with single ones.
const System MariaDb{"MariaDB", "MARIADB", ccMARIADB, FormTypeExecuteQuery_MARIADB, 18, 19, 20, 21, -1,
                     "SELECT BENCHMARK(100000000000, MD5('x'))",
                     "SELECT count(*) FROM information_schema.processlist WHERE info = "
                     "'SELECT BENCHMARK(100000000000, MD5(''x''))'"};

// The settings field that holds the path of the SQLite file.
constexpr qint32 SqliteDatabaseFile = 22;

// The process id keeps test runs that share a server from using each other's tables.
std::string unique(const std::string &stem) { return stem + "_" + std::to_string(getpid()); }

// Gives each test a new connection object for its system. The parameter is a pointer to one of the
// constants above, which live as long as the program.
class SqlRunsTest : public ChartsWorkspaceTest, public ::testing::WithParamInterface<const System *> {
protected:
    const System &system() const { return *GetParam(); }

    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal failure in the base class returns from its SetUp only, so without this check the
        // set-up would go on with half-made members.
        if (HasFatalFailure())
            return;
        if (system().kind) {
            // Has to come before serverConnection, which reads the host and the password from
            // server.
            ZELMORA_REQUIRE_SERVER(system().kind, server);
            connection = serverConnection(system(), *server, "runs", server->password);
        } else {
            QFile(QString::fromStdString(databasePath())).open(QIODevice::WriteOnly); // a new, empty database
            connection = newConnection(ccSQLITE, "runs");
            writeString(readObject(connection, ServerSettings), SqliteDatabaseFile, databasePath());
        }
        ASSERT_NE(connection, nullptr);
    }

    std::string databasePath() const { return documents.filePath(QStringLiteral("runs.db")).toStdString(); }
    // A table of this test; MariaDB's connection has no database of its own,
    // so the name says which.
    std::string tableName(const std::string &stem) const
    {
        // Gives a name like "runs_init_123" for SQLite and PostgreSQL, and the same with the
        // database and a dot in front for MariaDB.
        return (system().connType == ccMARIADB ? server->database + "." : std::string()) + unique(stem);
    }

    // The first column's values of a result's dataset, and the column's name.
    std::pair<std::string, std::vector<std::string>> firstColumn(void *result)
    {
        void *dataset = facade.obtainDatasetForResult(result);
        // The made-up column name equals no expected one, so the comparison in the test fails with
        // a readable text rather than on a null pointer.
        if (!dataset)
            return {"<no dataset>", {}};
        std::vector<std::string> values;
        for (const auto &row : rows(dataset))
            values.push_back(row.at(0));
        return {columns(dataset).at(0), values};
    }

    // Filled for the two server systems alone; code that reads it has to check the connection type
    // or kind first.
    std::optional<kordrivers_test::TestServer> server;
    void *connection = nullptr;
};

} // namespace

TEST_P(SqlRunsTest, InitialCommandsRunFirstAndTheFirstOrLastResultIsKept)
{
    const std::string table = tableName("runs_init");
    // A temporary table is visible just to the session that made it. The answer 42, from 41 + 1,
    // can therefore come about only if both commands ran before the text and in the same session.
    const QStringList init{QString::fromStdString("CREATE TEMPORARY TABLE " + table + " (v INTEGER)"),
                           QString::fromStdString("INSERT INTO " + table + " VALUES (41)")};
    // Two statements with different column names, so the name shows which result set was kept: a
    // for the first, b for the last.
    const QString sql = QString::fromStdString("SELECT 1 AS a; SELECT v + 1 AS b FROM " + table);
    void *last = facade.runSQLAndGetLastDatasetResult(connection, sql, &init, false, false);
    ASSERT_NE(last, nullptr) << errorsText();
    EXPECT_EQ(firstColumn(last), std::make_pair(std::string("b"), std::vector<std::string>{"42"}));
    facade.freeDatasetResult(last);
    // Once freed, the result is unknown to the facade, which must answer null for it and not hand
    // out a dataset.
    EXPECT_EQ(facade.obtainDatasetForResult(last), nullptr);

    void *first = facade.runSQLAndGetFirstDatasetResult(connection, sql, nullptr, false);
    ASSERT_NE(first, nullptr) << errorsText();
    EXPECT_EQ(firstColumn(first), std::make_pair(std::string("a"), std::vector<std::string>{"1"}));
    facade.freeDatasetResult(first);
}

TEST_P(SqlRunsTest, AFailingStatementGivesItsTextAndASuccessClearsIt)
{
    QString errMsg;
    // The message comes back through errMsg. The systems word it differently, so the test looks
    // for the table's name, which has to be part of each one.
    EXPECT_FALSE(facade.runSQL(connection, QString::fromStdString("SELECT * FROM " + tableName("no_such_table_here")),
                               nullptr, false, false, errMsg));
    EXPECT_TRUE(errMsg.contains(QStringLiteral("no_such_table_here"))) << errMsg.toStdString();
    EXPECT_TRUE(errors().empty()) << "shown although the caller shows it";
    // The text itself would succeed here, so the false result and the message can only come from
    // the failing initial command.
    const QStringList failingInit{QString::fromStdString("SELECT * FROM " + tableName("no_such_init_table"))};
    EXPECT_FALSE(facade.runSQL(connection, QStringLiteral("SELECT 1"), &failingInit, false, false, errMsg));
    EXPECT_TRUE(errMsg.contains(QStringLiteral("no_such_init_table"))) << errMsg.toStdString();
    // errMsg still holds the previous failure at this point, so finding it empty afterwards shows
    // that a success clears it.
    EXPECT_TRUE(facade.runSQL(connection, QStringLiteral("SELECT 1"), nullptr, false, false, errMsg));
    EXPECT_TRUE(errMsg.isEmpty());
}

TEST_P(SqlRunsTest, ACleanSessionIsLentAgainAndADirtyOneIsNot)
{
    QString errMsg;
    // Temporary tables serve as marks on a session: whoever finds the table again has been lent
    // the same session.
    const std::string kept = tableName("runs_kept"), dropped = tableName("runs_dirty");
    void *session = facade.acquireConnectedSession(connection);
    ASSERT_NE(session, nullptr) << errorsText();
    ASSERT_TRUE(facade.runSQLWithSession(session, QString::fromStdString("CREATE TEMPORARY TABLE " + kept + " (v INT)"),
                                         nullptr, false, false, errMsg))
        << errMsg.toStdString();
    // The last argument says whether the session is dirty. It is clean here, so the next acquire
    // is expected to lend the same one.
    facade.releaseConnectedSession(connection, session, false);

    session = facade.acquireConnectedSession(connection);
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(facade.runSQLWithSession(session, QString::fromStdString("SELECT count(*) FROM " + kept), nullptr,
                                         false, false, errMsg))
        << "a clean session comes back as it was: " << errMsg.toStdString();
    // The second mark goes on that same session, which is then given back as dirty.
    ASSERT_TRUE(facade.runSQLWithSession(session,
                                         QString::fromStdString("CREATE TEMPORARY TABLE " + dropped + " (v INT)"),
                                         nullptr, false, false, errMsg));
    facade.releaseConnectedSession(connection, session, true);

    session = facade.acquireConnectedSession(connection);
    ASSERT_NE(session, nullptr);
    // The query has to fail: had the dirty session been lent again, its temporary table would
    // still be there.
    EXPECT_FALSE(facade.runSQLWithSession(session, QString::fromStdString("SELECT count(*) FROM " + dropped), nullptr,
                                          false, false, errMsg))
        << "the dirty session was lent again";
    facade.releaseConnectedSession(connection, session, true);
    // The pointer is used on purpose after it was given back. The facade has to refuse it with
    // false and must not run the statement on it.
    EXPECT_FALSE(facade.runSQLWithSession(session, QStringLiteral("SELECT 1"), nullptr, false, false, errMsg))
        << "a session given back still ran";
}

TEST_P(SqlRunsTest, StopQueryEndsALongQueryLongBeforeItWouldEnd)
{
    void *service = facade.createFormService(system().queryForm);
    ASSERT_NE(service, nullptr);
    services.push_back(service);
    // stopQuery is given the service alone, so this link to the connection is how the stop finds
    // the query to end.
    facade.setFormServiceUsingHolder(service, connection);
    QString errMsg;
    ASSERT_TRUE(facade.runSQL(connection, QStringLiteral("SELECT 1"), nullptr, false, false, errMsg)); // connected

    // The runner thread writes done, ended and errMsg, and the test reads them after join, so they
    // need no lock.
    bool done = false;
    std::chrono::steady_clock::time_point ended;
    std::thread runner([&] {
        done = facade.runSQL(connection, QString::fromLatin1(system().longQuery), nullptr, false, false, errMsg);
        ended = std::chrono::steady_clock::now();
    });
    // Stopped once the server runs it (SQLite's runs at once, in this process).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Without a probe the query counts as running from the start, and the loop below is passed
    // over.
    bool running = !system().runningProbe;
    // Asks the server every 100 milliseconds for at most 20 seconds, each time through a client
    // session of its own, as the connection under test is busy. A probe that fails counts as not
    // running yet.
    while (!running && std::chrono::steady_clock::now() < deadline) {
        const sqldialect_test::Answer answer = sqldialect_test::runClient(
            system().connType == ccPGSQL ? sqldialect_test::ServerKind::Postgres : sqldialect_test::ServerKind::MariaDb,
            *server, system().runningProbe);
        // The order matters: the cell is read only after the answer is known to be good and to
        // have a row.
        running = answer.ok && !answer.rows.empty() && answer.rows[0][0].value_or("0") != "0";
        if (!running)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // SQLite has no probe, so this pause is what lets its query get under way before the stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto stopped = std::chrono::steady_clock::now();
    facade.stopQuery(service);
    // Must be reached on every path, because destroying a thread that was not joined ends the
    // whole process. For that reason nothing between the start of the thread and this line is a
    // fatal assertion.
    runner.join();
    EXPECT_TRUE(running) << "the long query never ran";
    // The long queries run for a minute or without end: a stop that is not
    // passed on shows as far more than these seconds of a busy machine.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - stopped).count(), 10000);
    // A stopped query counts as a failed one: runSQL gives false and a text, as for any other
    // error.
    EXPECT_FALSE(done);
    EXPECT_FALSE(errMsg.isEmpty());
    // The connection goes on serving.
    EXPECT_TRUE(facade.runSQL(connection, QStringLiteral("SELECT 1"), nullptr, false, false, errMsg))
        << errMsg.toStdString();
}

// Each parameter is a pointer, so the generated name is read through it; the names are those of
// the constants.
INSTANTIATE_TEST_SUITE_P(Systems, SqlRunsTest, ::testing::Values(&Sqlite, &Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->name); });

namespace {

// For tests that run once and not per system; they set up their own connections.
class DatabaseFileTest : public ChartsWorkspaceTest {};

} // namespace

TEST_F(DatabaseFileTest, AFileAttachesUnderANameWithQuotesAndTheConnectionsFileIsEncryptedAndDecrypted)
{
    const std::string mainPath = documents.filePath(QStringLiteral("main.db")).toStdString();
    const std::string otherPath = documents.filePath(QStringLiteral("other's.db")).toStdString();
    for (const std::string &path : {mainPath, otherPath})
        QFile(QString::fromStdString(path)).open(QIODevice::WriteOnly); // a new, empty database
    // The closing SELECT 1 makes the call give a result set, which the test has to free. Whether
    // the table was really made shows later, when 5 is read from it.
    void *other = fixtures().openSqliteQuery(otherPath.c_str(), "CREATE TABLE t (v INTEGER); INSERT INTO t VALUES (5); SELECT 1",
                                             nullptr);
    if (other)
        fixtures().freeResultSet(other);
    void *connection = newConnection(ccSQLITE, "files");
    writeString(readObject(connection, ServerSettings), SqliteDatabaseFile, mainPath);

    // The name holds both kinds of quotes and a semicolon followed by a command. It works only if
    // the whole text is kept as one name; in the query below its double quote is doubled, as SQL
    // asks inside a quoted name.
    const QString name = QStringLiteral("o'b\"x; DETACH main");
    ASSERT_TRUE(facade.attachDatabase(connection, QString::fromStdString(otherPath), name, false, QString()))
        << errorsText();
    void *result = facade.runSQLAndGetLastDatasetResult(
        connection, QStringLiteral("SELECT v FROM \"o'b\"\"x; DETACH main\".t"), nullptr, false, false);
    ASSERT_NE(result, nullptr) << errorsText();
    EXPECT_EQ(rows(facade.obtainDatasetForResult(result)), (Rows{{"5"}}));
    facade.freeDatasetResult(result);

    // Clears the list so that the count of one below belongs to the refused attachment alone. The
    // empty name is what is refused, since the file is the same as before.
    forgetErrors();
    EXPECT_FALSE(facade.attachDatabase(connection, QString::fromStdString(otherPath), QString(), false, QString()));
    ASSERT_EQ(errors().size(), 1u) << errorsText();
    EXPECT_NE(errors()[0].find("name"), std::string::npos);

    // Encrypting rewrites the connection's file and its settings follow.
    constexpr qint32 SqliteIsEncrypted = 26, SqliteEncryptPassword = 28;
    void *settings = readObject(connection, ServerSettings);
    // Reads the flag anew at each call, so it shows what encryptDatabase and decryptDatabase have
    // written. Every beginReadAccess is paired with an endAccess.
    const auto isEncrypted = [&] {
        void *accessor = facade.beginReadAccess(settings);
        const bool value = kor::objectReadBool(accessor, SqliteIsEncrypted, -1) != 0;
        facade.endAccess(accessor);
        return value;
    };
    // A plain SQLite file begins with the 15 characters "SQLite format 3". Encryption covers them
    // too, so these bytes show the state of the file apart from the settings.
    const auto header = [&] { return bytesOf(QString::fromStdString(mainPath)).left(15); };
    forgetErrors();
    if (!facade.encryptDatabase(connection, QStringLiteral("pw"))) {
        // A missing cipher library is the one failure that may skip the test, and only where the
        // library is not required; any other error fails it.
        const bool noLibrary = errorsText().find("could not be loaded") != std::string::npos;
        if (!noLibrary || kordrivers_test::cipherLibraryRequired())
            FAIL() << errorsText();
        GTEST_SKIP() << "skipped: no cipher library";
    }
    EXPECT_TRUE(isEncrypted());
    EXPECT_NE(header(), QByteArray("SQLite format 3"));
    // A file that is already encrypted is refused, also with another password.
    EXPECT_FALSE(facade.encryptDatabase(connection, QStringLiteral("again")));
    writeString(settings, SqliteEncryptPassword, "pw"); // as the connection editor keeps it
    // Counting sqlite_master has to read the file, so it fails without the right key; a plain
    // SELECT 1 would not touch the file and would prove nothing.
    result = facade.runSQLAndGetLastDatasetResult(connection, QStringLiteral("SELECT count(*) FROM sqlite_master"),
                                                  nullptr, false, false);
    ASSERT_NE(result, nullptr) << errorsText();
    facade.freeDatasetResult(result);

    // The encrypted file attaches to another connection with its own key.
    void *reader = newConnection(ccSQLITE, "reader");
    writeString(readObject(reader, ServerSettings), SqliteDatabaseFile, otherPath);
    forgetErrors();
    // The wrong key has to give exactly one error, which says what is wrong without repeating the
    // key. Its odd start makes it easy to find in the message.
    EXPECT_FALSE(facade.attachDatabase(reader, QString::fromStdString(mainPath), QStringLiteral("vault"), true,
                                       QStringLiteral("Kx9 not it")));
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find("password is wrong"), std::string::npos) << errors()[0];
    EXPECT_EQ(errors()[0].find("Kx9"), std::string::npos) << "the key is never shown";
    // Uses the same name again, so the failed attempt before must not have left "vault" attached.
    EXPECT_TRUE(facade.attachDatabase(reader, QString::fromStdString(mainPath), QStringLiteral("vault"), true,
                                      QStringLiteral("pw")))
        << errorsText();

    // Brings back both signs of a plain file, the flag in the settings and the readable header. A
    // second call has nothing to decrypt and is refused.
    EXPECT_TRUE(facade.decryptDatabase(connection)) << errorsText();
    EXPECT_FALSE(isEncrypted());
    EXPECT_EQ(header(), QByteArray("SQLite format 3"));
    EXPECT_FALSE(facade.decryptDatabase(connection));
}

TEST_F(DatabaseFileTest, FieldGuessesFollowTheNameAndTheSystem)
{
    struct Case {
        const char *name;
        TCCConnType connType;
        const char *type;
        bool primaryKey;
    };
    // The type depends on the system as well as the name: id is int4 for PostgreSQL, while
    // customer_id is int for MySQL. Ending in id does not make a primary key, but id and UUID do,
    // whatever their case.
    const Case cases[] = {
        {"id", ccPGSQL, "int4", true},         {"customer_id", ccMYSQL, "int", false},
        {"unit_price", ccMSSQL, "decimal", false}, {"created_at", ccPGSQL, "timestamp", false},
        {"is_active", ccMARIADB, "tinyint", false}, {"description", ccORA, "CLOB", false},
        {"name", ccSQLITE, "TEXT", false},     {"Name", ccORA, "VARCHAR2", false},
        {"UUID", ccPGSQL, "varchar", true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(facade.guessFieldType(QString::fromLatin1(c.name), c.connType), QString::fromLatin1(c.type))
            << c.name;
        EXPECT_EQ(facade.guessFieldIsPrimaryKey(QString::fromLatin1(c.name), c.connType), c.primaryKey) << c.name;
    }
    struct Size {
        const char *type;
        qint32 length, decimals;
    };
    // Sizes come from the type's name, without regard to case. Numbers written in the type do not
    // count: numeric(12,4) gives 10 and 2, just like decimal. Types without a size, and an empty
    // type, give 0 and 0.
    const Size sizes[] = {{"varchar", 255, 0}, {"NVARCHAR", 255, 0}, {"decimal", 10, 2},
                          {"numeric(12,4)", 10, 2}, {"char", 1, 0}, {"int", 0, 0}, {"", 0, 0}};
    for (const Size &s : sizes) {
        EXPECT_EQ(facade.guessFieldLength(QString::fromLatin1(s.type), ccPGSQL), s.length) << s.type;
        EXPECT_EQ(facade.guessFieldDecimal(QString::fromLatin1(s.type), ccPGSQL), s.decimals) << s.type;
    }
}

TEST_F(DatabaseFileTest, ObjectsOfThisVersionAreCompatible)
{
    void *connection = newConnection(ccSQLITE, "model");
    EXPECT_EQ(facade.modelWorkspaceFormObtainForwardCompatibleState(nullptr, connection),
              JsonForwardCompatibleStateCompatible);
    EXPECT_TRUE(facade.modelWorkspaceFormObtainIncompatibleObjectErrorMessage(nullptr, connection).isEmpty());
    // The address of a plain int is no model object, so the state has to be Unknown rather than
    // Compatible.
    int stranger = 0;
    EXPECT_EQ(facade.modelWorkspaceFormObtainForwardCompatibleState(nullptr, &stranger),
              JsonForwardCompatibleStateUnknown);
}

TEST_F(DatabaseFileTest, TheSentinelListsItsMasterAndItsSentinels)
{
    const char *host = std::getenv("ZELMORA_TEST_SENTINEL_HOST");
    const char *port = std::getenv("ZELMORA_TEST_SENTINEL_PORT");
    const char *master = std::getenv("ZELMORA_TEST_SENTINEL_MASTER");
    // All three variables are needed. Without them the test is skipped, or fails where the test
    // servers are required.
    if (!host || !port || !master) {
        if (kordrivers_test::testServersRequired())
            FAIL() << "no Redis Sentinel: ZELMORA_TEST_SENTINEL_HOST is not set";
        GTEST_SKIP() << "no Redis Sentinel (run scripts/test-servers start)";
    }
    constexpr qint32 SentinelHost = 41, SentinelPort = 42;
    void *settings = readObject(newConnection(ccREDIS, "sentinel"), ServerSettings);
    ASSERT_NE(settings, nullptr);
    writeString(settings, SentinelHost, host);
    // The port is an unsigned number, so it is written through an accessor of its own rather than
    // with writeString; the accessor has to be ended again.
    void *accessor = facade.beginReadWriteAccess(settings);
    kor::objectWriteUInt(accessor, SentinelPort, std::uint32_t(std::atoi(port)), -1);
    facade.endAccess(accessor);

    // Each map of a list as "key=value" texts joined by ",", the list freed.
    const auto records = [this](void *list) {
        std::vector<std::string> found;
        // A null list is accepted and gives no records, so a failed discovery and an empty one
        // look the same to the caller.
        for (qint64 i = 0; list && i < facade.variantListSize(list); ++i) {
            void *map = facade.variantAsMap(facade.variantListGet(list, i));
            std::string record;
            // The order of the keys is fixed and missing ones are left out, so the text can be
            // compared whole: a master gives "name=...,ip=...,port=...", and a sentinel without a
            // name starts with "ip=".
            for (const char *key : {"name", "ip", "port"})
                if (facade.variantMapGet(map, QString::fromLatin1(key)))
                    record += std::string(record.empty() ? "" : ",") + key + "=" +
                              facade.variantMapGetString(map, QString::fromLatin1(key)).toStdString();
            found.push_back(record);
        }
        // The list belongs to the caller. It is freed after the loop, when everything needed from
        // its maps has been copied into strings.
        if (list)
            facade.variantListDelete(list);
        return found;
    };
    // An unset variable becomes an empty text, because a string cannot be made from a null
    // pointer; the comparison below then fails with a readable message.
    const std::string redisPort = std::getenv("ZELMORA_TEST_REDIS_PORT") ? std::getenv("ZELMORA_TEST_REDIS_PORT") : "";
    EXPECT_EQ(records(facade.redisConnFormDiscoverSentinelMasters(nullptr, settings, nullptr)),
              std::vector<std::string>{"name=" + std::string(master) + ",ip=127.0.0.1,port=" + redisPort})
        << errorsText();
    const std::vector<std::string> sentinels =
        records(facade.redisConnFormDiscoverSentinelsInMaster(nullptr, settings, QString::fromLatin1(master), nullptr));
    ASSERT_FALSE(sentinels.empty()) << errorsText();
    // The first entry has to be the very sentinel that was asked; further ones may follow and are
    // not compared.
    EXPECT_EQ(sentinels.front(), "ip=" + std::string(host) + ",port=" + port);
    // An empty result alone could also mean a master without sentinels, so the check after it asks
    // for a reported error as well.
    EXPECT_TRUE(
        records(facade.redisConnFormDiscoverSentinelsInMaster(nullptr, settings, QStringLiteral("nobody"), nullptr))
            .empty());
    EXPECT_FALSE(errors().empty()) << "an unknown master is reported";
}
