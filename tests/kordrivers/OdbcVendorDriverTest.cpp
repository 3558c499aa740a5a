// Snowflake and Dameng through their vendors' ODBC drivers, where none is
// registered: the message names the driver to install; and the connection
// strings their settings make.
#include "ConnectionStringChecks.h"
#include "OdbcTestSupport.h"

#include "drivers/DriverRegistry.h"
#include "drivers/OdbcVendorDriver.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

using namespace korlib::drivers;
using namespace libkorInterface;

namespace {

using namespace odbctest;

// odbcinst.ini registering PostgreSQL's driver under name.
void registerAs(const OdbcIniFiles &files, const std::string &name)
{
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file, so the registration is complete on disk when the function returns.
    std::ofstream(files.dir() / "odbcinst.ini") << "[" << name << "]\nDriver=" << DriverFolder << "psqlodbcw.so\n";
}

} // namespace

TEST(OdbcVendorDriver, WithoutTheVendorsDriverTheMessageNamesTheDriverToInstall)
{
    OdbcIniFiles files("");
    // One driver is registered, but under neither vendor's name, so the refusal has to come from
    // looking for that name and not from an empty list of drivers.
    registerAs(files, "PostgreSQL Unicode");
    // The escaped quotes belong to the text looked for: the message has to show the driver's name
    // in double quotes.
    const std::pair<TCCConnType, const char *> systems[] = {{ccSNOWFLAKE, "\"SnowflakeDSIIDriver\""},
                                                            {ccDAMENG, "\"DM8 ODBC DRIVER\""}};
    for (const auto &[connType, name] : systems) {
        ConnectionSettings settings;
        settings.connType = connType;
        settings.host = "db.example";
        settings.user = "me";
        Status status;
        EXPECT_FALSE(DriverRegistry::open(settings, status));
        EXPECT_NE(status.message.find(name), std::string::npos) << status.message;
        EXPECT_NE(status.message.find("Install"), std::string::npos) << status.message;
    }
}

TEST(OdbcVendorDriver, TheConnectionStringOfTheSettings)
{
    // One change to the common settings and its outcome. With refusal left null the case expects a
    // connection string holding the fragments in holds; with a refusal it expects that text in the
    // message, and holds stays empty.
    struct VendorCase {
        const char *what;
        TCCConnType connType;
        std::function<void(ConnectionSettings &)> change;
        std::vector<std::string> holds;
        const char *refusal = nullptr;
    };
    const VendorCase cases[] = {
        {"Snowflake's account and warehouse", ccSNOWFLAKE,
         [](ConnectionSettings &s) {
             s.warehouse = "WH";
             s.role = "ANALYST";
         },
         {"DRIVER={SnowflakeDSIIDriver};", "SERVER=acme.snowflakecomputing.com;", "UID=me;", "PWD={p;w}}};",
          "WAREHOUSE=WH;", "ROLE=ANALYST;"}},
        {"browser sign-on", ccSNOWFLAKE, [](ConnectionSettings &s) { s.configMethod = ConfigMethodSSOUseBrowser_ODBC; },
         {"AUTHENTICATOR=externalbrowser;"}},
        {"native sign-on through the identity provider", ccSNOWFLAKE,
         [](ConnectionSettings &s) {
             s.configMethod = ConfigMethodSSOUseNative_ODBC;
             s.ssoUrl = "https://acme.okta.com";
         },
         {"AUTHENTICATOR=https://acme.okta.com;"}},
        {"native sign-on needs an https address", ccSNOWFLAKE,
         [](ConnectionSettings &s) {
             // Same host as in the case before, with http in place of https, so the scheme alone
             // decides the refusal.
             s.configMethod = ConfigMethodSSOUseNative_ODBC;
             s.ssoUrl = "http://acme.okta.com";
         },
         {}, "https://"},
        {"Dameng's port keyword", ccDAMENG, [](ConnectionSettings &s) { s.port = 5236; },
         {"DRIVER={SnowflakeDSIIDriver};", "TCP_PORT=5236;"}},
        {"a data source by name", ccDAMENG,
         [](ConnectionSettings &s) {
             // Naming a data source does not drop the login: UID is still expected beside DSN.
             s.configMethod = ConfigMethodDSN_ODBC;
             s.dataSourceName = "dm_shop";
         },
         {"DSN=dm_shop;", "UID=me;"}},
        {"a data source name that would add keywords", ccDAMENG,
         [](ConnectionSettings &s) {
             // A semicolon ends a value in a connection string, so this name would bring in a
             // second keyword, DRIVER. It has to be refused rather than written out.
             s.configMethod = ConfigMethodDSN_ODBC;
             s.dataSourceName = "x;DRIVER=evil";
         },
         {}, "not a valid ODBC data source name"},
        {"extra keywords that tune the session", ccSNOWFLAKE,
         [](ConnectionSettings &s) { s.connectionParameters = "schema=PUBLIC;query_timeout=30"; },
         {"schema=PUBLIC;", "query_timeout=30;"}},
        {"extra keywords that move the connection", ccSNOWFLAKE,
         [](ConnectionSettings &s) { s.connectionParameters = "SERVER=evil.example"; }, {}, "SERVER"},
    };
    for (const VendorCase &c : cases) {
        ConnectionSettings settings;
        settings.connType = c.connType;
        settings.host = "acme.snowflakecomputing.com";
        settings.user = "me";
        // The semicolon forces braces around the value, and a closing brace inside them is
        // doubled: p;w} becomes {p;w}}}, as the first case expects.
        settings.password = "p;w}";
        // Runs after the common values are set, so a case can override any of them.
        c.change(settings);
        std::string text;
        // The driver's name comes from the caller and not from connType, which is why the Dameng
        // port case also expects SnowflakeDSIIDriver.
        const Status status = vendorConnectionString(settings, "SnowflakeDSIIDriver", text);
        expectConnectionString(c.what, status, text, c.holds, {}, c.refusal);
    }
}
