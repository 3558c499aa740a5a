// ODBC drivers registered under the vendors' names. No vendor driver for
// Snowflake or Dameng, and no Microsoft driver for SQL Server, is a Debian
// package, so this program registers Debian's drivers under the vendors'
// own names - PostgreSQL's pointed at the test server, FreeTDS's at the TDS
// stand-in - and the program must find each by that name and reach the
// server through it. The driver manager reads its list of drivers once a
// process, so the registrations are made before the first test runs, in a
// program of their own.
#include "OdbcTestSupport.h"
#include "TdsStandIn.h"

#include "drivers/DriverRegistry.h"
#include "drivers/MssqlDriver.h"
#include "drivers/OdbcVendorDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>
#include <filesystem>
#include <fstream>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

using namespace odbctest;

// The registrations, made while the program starts.
const std::filesystem::path &registrations()
{
    static const std::filesystem::path dir = [] {
        const std::filesystem::path made =
            std::filesystem::temp_directory_path() / ("zelmora-odbc-vendors-" + std::to_string(::getpid()));
        std::filesystem::create_directories(made);
        const std::string freeTds = std::string(DriverFolder) + "libtdsodbc.so";
        const std::string postgres = std::string(DriverFolder) + "psqlodbcw.so";
        std::ofstream(made / "odbcinst.ini") << "[FreeTDS]\nDriver=" << freeTds
                                             << "\n[ODBC Driver 18 for SQL Server]\nDriver=" << freeTds
                                             << "\n[SnowflakeDSIIDriver]\nDriver=" << postgres
                                             << "\n[DM8 ODBC DRIVER]\nDriver=" << postgres
                                             << "\n[PostgreSQL Unicode]\nDriver=" << postgres << "\n";
        setenv("ODBCSYSINI", made.c_str(), 1);
        // A data source of Dameng's driver on the PostgreSQL test server.
        std::ofstream sources(made / "odbc.ini");
        if (const auto server = kordrivers_test::testServer("PG"))
            sources << "[dm_shop]\nDriver=DM8 ODBC DRIVER\nServername=" << server->host
                    << "\nPort=" << server->port << "\nDatabase=" << server->database << "\n";
        setenv("ODBCINI", (made / "odbc.ini").c_str(), 1);
        return made;
    }();
    return dir;
}
[[maybe_unused]] const bool registeredAtStart = !registrations().empty();

struct RemoveRegistrations : ::testing::Environment {
    void TearDown() override { std::filesystem::remove_all(registrations()); }
};
const auto *const removal = ::testing::AddGlobalTestEnvironment(new RemoveRegistrations);

ConnectionSettings vendorSettings(TCCConnType connType, const kordrivers_test::TestServer &server)
{
    ConnectionSettings settings;
    settings.connType = connType;
    settings.host = server.host;
    settings.port = server.port;
    settings.user = server.user;
    settings.password = server.password;
    settings.database = server.database;
    return settings;
}

} // namespace

TEST(RegisteredOdbcDrivers, SnowflakeIsReachedThroughTheDriverRegisteredUnderItsName)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    ConnectionSettings settings = vendorSettings(ccSNOWFLAKE, server);
    settings.warehouse = "COMPUTE_WH";
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(connection->connType(), ccSNOWFLAKE);
    QueryResult result = connection->run("SELECT 6 * 7");
    ASSERT_TRUE(result.status) << result.status.message;
    EXPECT_EQ(result.store->cell(0, 0).integer, 42);
    std::vector<SchemaInfo> schemas;
    EXPECT_TRUE(connection->listSchemas(schemas));
}

TEST(RegisteredOdbcDrivers, DamengIsReachedThroughADataSourceOfItsDriver)
{
    kordrivers_test::TestServer server;
    ZELMORA_REQUIRE_SERVER("PG", server);
    ConnectionSettings settings = vendorSettings(ccDAMENG, server);
    settings.configMethod = ConfigMethodDSN_ODBC;
    settings.dataSourceName = "dm_shop";
    Status status;
    auto connection = DriverRegistry::open(settings, status);
    ASSERT_TRUE(connection) << status.message;
    EXPECT_EQ(connection->connType(), ccDAMENG);
    QueryResult result = connection->run("SELECT 'ok'");
    ASSERT_TRUE(result.status) << result.status.message;
    EXPECT_EQ(result.store->text(0, 0, korlib::resultset::TextForm::Full), "ok");
}

TEST(RegisteredOdbcDrivers, TheSqlServerDriverListOffersTheRegisteredSqlServerDriversAndUsesTheChosenOne)
{
    if (!driverInstalled("libtdsodbc.so"))
        GTEST_SKIP() << "FreeTDS's ODBC driver (tdsodbc) is not installed";
    // Microsoft's name points at FreeTDS's library here.
    EXPECT_EQ(sqlServerOdbcDrivers(), (std::vector<std::string>{"FreeTDS", "ODBC Driver 18 for SQL Server"}));
    std::string error;
    EXPECT_EQ(sqlServerDriverFor("", error), "FreeTDS");
    EXPECT_EQ(sqlServerDriverFor("ODBC Driver 18 for SQL Server", error), "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(sqlServerDriverFor("ODBC Driver 11 for SQL Server", error), "");
    EXPECT_NE(error.find("\"ODBC Driver 11 for SQL Server\" is not registered"), std::string::npos) << error;

    zelmora_test::TdsStandIn standIn;
    standIn.addLogin("sa", "secret");
    ConnectionSettings settings;
    settings.connType = ccMSSQL;
    settings.host = "127.0.0.1";
    settings.port = standIn.port();
    settings.user = "sa";
    settings.password = "secret";
    Status status;
    settings.odbcDriver = "FreeTDS";
    EXPECT_TRUE(DriverRegistry::open(settings, status)) << status.message;
    settings.odbcDriver = "ODBC Driver 11 for SQL Server";
    EXPECT_FALSE(DriverRegistry::open(settings, status));
    EXPECT_NE(status.message.find("not registered"), std::string::npos) << status.message;
}
