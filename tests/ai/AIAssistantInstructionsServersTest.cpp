// The instructions of a chat with a schema of a real PostgreSQL or MariaDB
// server attached: every table of the schema with its columns, types,
// primary key and foreign keys, read from the server's own catalogue.
#include "../common/KorFacadeTest.h"
#include "ServerRows.h"
#include "ServerTestSupport.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QTemporaryDir>

#include <unistd.h>

using namespace libkorInterface;
using namespace wysetest;

namespace {

// Checks the instruction text for a schema on a live PostgreSQL or MariaDB server, with one test
// body run for both. SetUp creates a schema with two linked tables and then a core context;
// testSchema opens a connection and walks the object tree to that schema. The test attaches it to
// a session and reads the text twice, with the detail flags on and then off. TearDown releases the
// core objects before dropping the schema. The struct carries what differs between the servers,
// including the property numbers for the connection settings.
struct ServerSystem {
    const char *kind;
    TCCConnType connType;
    const char *systemName;
    qint32 host, port, user, password, initialDatabase;
};

const ServerSystem Postgres{"PG", ccPGSQL, "PostgreSQL", 18, 19, 21, 22, 26};
// MariaDB numbers its user and password differently from PostgreSQL and has -1 in place of an
// initial database.
const ServerSystem MariaDb{"MARIADB", ccMARIADB, "MariaDB", 18, 19, 20, 21, -1};

// The parameter is a pointer to one of the constants above, which live for the whole run.
class InstructionsServersTest : public ztest::KorFacadeTest, public ::testing::WithParamInterface<const ServerSystem *> {
protected:
    const ServerSystem &system() const { return *GetParam(); }

    void SetUp() override
    {
        ZELMORA_REQUIRE_SERVER(system().kind, server);
        // The process id keeps simultaneous runs on one server apart: process 4242 works in
        // aichat_4242.
        schemaName = "aichat_" + std::to_string(getpid());
        ASSERT_TRUE(documents.isValid());
        std::string error;
        // Clears a schema left behind by an earlier process that had the same id.
        dropSchema();
        const std::string prefix = schemaName + ".";
        // The order matters: the schema comes first, and customers must exist before orders can
        // refer to it.
        ASSERT_TRUE(run({(system().connType == ccPGSQL ? "CREATE SCHEMA " : "CREATE DATABASE ") + schemaName,
                         "CREATE TABLE " + prefix + "customers (id INTEGER PRIMARY KEY, name VARCHAR(40) NOT NULL)",
                         "CREATE TABLE " + prefix + "orders (id INTEGER PRIMARY KEY, customer_id INTEGER, "
                         "FOREIGN KEY (customer_id) REFERENCES " + prefix + "customers (id))"},
                        error))
            << error;
        made = true;
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        CoreFacade = &facade;
    }

    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so the context may not exist. The wrappers
        // are freed while CoreFacade and the context are still in place.
        if (facade.FCCHandle) {
            FreeAllCMBaseWrappers();
            CoreFacade = nullptr;
            kor::contextDestroy(facade.FCCHandle);
        }
        if (made)
            dropSchema();
    }

    // The flag passed on is true for PostgreSQL and false for MariaDB.
    bool run(const std::vector<std::string> &script, std::string &error)
    {
        return runOnServer(system().connType == ccPGSQL, server, script, error);
    }

    // IF EXISTS makes this harmless when there is nothing to drop, so the error text is ignored.
    // PostgreSQL needs CASCADE to drop a schema that still holds tables; MariaDB drops a database
    // with its contents.
    void dropSchema()
    {
        std::string ignored;
        run({system().connType == ccPGSQL ? "DROP SCHEMA IF EXISTS " + schemaName + " CASCADE"
                                          : "DROP DATABASE IF EXISTS " + schemaName},
            ignored);
    }

    // The test schema in the object tree, under a new connection.
    void *testSchema()
    {
        // The two lists run in parallel: each property number in the first goes with the server
        // value at the same place in the second.
        void *connection =
            newConnection(system().connType, "ai",
                          {system().host, system().port, system().user, system().password, system().initialDatabase,
                           server.host, server.port, server.user, server.password, server.database});
        void *holder = connection;
        // PostgreSQL has a catalog level between connection and schema, while MariaDB lists
        // schemas directly under the connection. A catalog that is not found gives null, which the
        // caller checks.
        if (system().connType == ccPGSQL)
            holder = listed(connection, MiscCatalog, server.database);
        return holder ? listed(holder, MiscSchema, schemaName) : nullptr;
    }

    kordrivers_test::TestServer server;
    std::string schemaName;
    QTemporaryDir documents;
    bool made = false;
};

TEST_P(InstructionsServersTest, AnAttachedSchemaIsDescribedFromTheServersCatalogue)
{
    void *schema = testSchema();
    ASSERT_NE(schema, nullptr);
    void *session = facade.aiAssistantAddSession(QStringLiteral("Server"), nullptr);
    ASSERT_NE(session, nullptr);
    facade.aiAssistantSetAttachObjects(session, {schema}, true, true, true);
    const QString text = facade.aiAssistantObtainAssistantProperties(session);
    const QString prefix = QString::fromStdString(schemaName) + u'.';
    const QString kind = QString::fromLatin1(system().systemName);
    // With the schema aichat_4242 on PostgreSQL this looks for "Table aichat_4242.orders
    // (PostgreSQL)".
    EXPECT_TRUE(text.contains(QStringLiteral("Table %1orders (%2)").arg(prefix, kind))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Table %1customers (%2)").arg(prefix, kind)));
    // The line break makes sure that id is the whole key, with no further column after it.
    EXPECT_TRUE(text.contains(QStringLiteral("Primary key: id\n")));
    // Starts at the column list because the script leaves the constraint unnamed, so its name is
    // up to the server.
    EXPECT_TRUE(text.contains(QStringLiteral("(customer_id) references ")));
    EXPECT_TRUE(text.contains(QStringLiteral("NOT NULL")));

    // The same session and schema with all three flags off: keys, references and types must go,
    // but the column names stay.
    facade.aiAssistantSetAttachObjects(session, {schema}, false, false, false);
    const QString bare = facade.aiAssistantObtainAssistantProperties(session);
    EXPECT_FALSE(bare.contains(QStringLiteral("Primary key")));
    EXPECT_FALSE(bare.contains(QStringLiteral("references")));
    EXPECT_TRUE(bare.contains(QStringLiteral("  customer_id")));
    // Ignoring case, "customer_id int" matches any spelling that starts with int, such as INTEGER
    // or int(11).
    EXPECT_FALSE(bare.contains(QStringLiteral("customer_id int"), Qt::CaseInsensitive)) << "no types";
}

// Names the cases PG and MARIADB after their kind, instead of by index.
INSTANTIATE_TEST_SUITE_P(Servers, InstructionsServersTest, ::testing::Values(&Postgres, &MariaDb),
                         [](const auto &info) { return std::string(info.param->kind); });

} // namespace
