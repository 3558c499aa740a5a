/*
 * Turns connection settings into an ODBC connection string for Snowflake or Dameng and opens the
 * connection with it. open looks up a registered driver name unless the settings use a data
 * source, has vendorConnectionString write the text, and passes that text to the connection class
 * for the system. The driver names, install message and port keyword come from one static table,
 * so the lookups agree on which systems they know. Failures come back as a failed Status or an
 * error text, and no connection is attempted after one.
 */
#include "OdbcVendorDriver.h"

#include "ConnectionParameters.h"
#include "SnowflakeCatalogue.h"

#include <algorithm>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

// What differs between the two systems: the driver's registered names, the
// message without one, and the keyword of the port.
struct VendorRow {
    TCCConnType connType;
    // In order of preference: registeredVendorDriver takes the first of these that is registered.
    std::vector<std::string> names;
    const char *install;
    const char *portKey;
};

// The pointer is into a static table and stays valid for the whole run. It is null for other
// systems, which callers check before use.
const VendorRow *vendorRow(TCCConnType connType)
{
    static const VendorRow rows[] = {
        {ccSNOWFLAKE, {"SnowflakeDSIIDriver", "Snowflake"},
         "No Snowflake ODBC driver is registered with unixODBC. Install Snowflake's ODBC driver for Linux, which "
         "registers itself as \"SnowflakeDSIIDriver\", or choose a data source (DSN) that names an installed one.",
         "PORT"},
        {ccDAMENG, {"DM8 ODBC DRIVER", "DM7 ODBC DRIVER"},
         "No Dameng ODBC driver is registered with unixODBC. Install Dameng's DM8 client, whose ODBC driver "
         "registers itself as \"DM8 ODBC DRIVER\", or choose a data source (DSN) that names an installed one.",
         "TCP_PORT"},
    };
    for (const VendorRow &row : rows)
        if (row.connType == connType)
            return &row;
    return nullptr;
}

} // namespace

std::vector<std::string> vendorOdbcDriverNames(TCCConnType connType)
{
    const VendorRow *row = vendorRow(connType);
    return row ? row->names : std::vector<std::string>();
}

// error is written only when the returned name is empty, so callers test the name.
std::string registeredVendorDriver(TCCConnType connType, std::string &error)
{
    const VendorRow *row = vendorRow(connType);
    if (!row) {
        error = systemName(connType) + " has no ODBC driver here.";
        return {};
    }
    // A driver list that can't be read counts as an empty one, so the caller then gets the install
    // message.
    std::string listError;
    const std::vector<OdbcListEntry> registered =
        odbcDataSourcesOrDrivers(true, listError).value_or(std::vector<OdbcListEntry>{});
    // The vendor's order decides, not unixODBC's: with both Dameng drivers registered, "DM8 ODBC
    // DRIVER" is returned. Names must match exactly, case included.
    for (const std::string &name : row->names)
        if (std::any_of(registered.begin(), registered.end(), [&](const OdbcListEntry &e) { return e.name == name; }))
            return name;
    error = row->install;
    return {};
}

// Use text only on success, as a failure further down leaves it partly written. driver is read
// only when no data source is used.
Status vendorConnectionString(const ConnectionSettings &settings, const std::string &driver, std::string &text)
{
    const VendorRow *row = vendorRow(settings.connType);
    if (!row)
        return Status::failure(systemName(settings.connType) + " has no ODBC driver here.");
    std::vector<ExtraParameter> extras;
    if (Status parsed = parseConnectionParameters(settings.connectionParameters, settings.connType, extras); !parsed)
        return parsed;
    text.clear();
    if (settings.configMethod == ConfigMethodDSN_ODBC) {
        if (!validDataSourceName(settings.dataSourceName))
            return Status::failure(settings.dataSourceName.empty()
                                       ? std::string("Choose the ODBC data source to connect to.")
                                       : "\"" + settings.dataSourceName + "\" is not a valid ODBC data source name.");
        text = "DSN=" + settings.dataSourceName + ";";
    } else {
        if (settings.host.empty())
            return Status::failure("Give the host of the " + systemName(settings.connType) + " server.");
        text = "DRIVER=" + odbcBracedValue(driver) + ";SERVER=" + odbcValue(settings.host) + ";";
        // Port 5236 gives "TCP_PORT=5236;" for Dameng and "PORT=5236;" for Snowflake; zero or less
        // writes no port keyword.
        if (settings.port > 0)
            text += std::string(row->portKey) + "=" + std::to_string(settings.port) + ";";
        if (!settings.database.empty())
            text += "DATABASE=" + odbcValue(settings.database) + ";";
    }
    if (!settings.user.empty())
        text += "UID=" + odbcValue(settings.user) + ";";
    if (!settings.password.empty())
        text += "PWD=" + odbcValue(settings.password) + ";";
    if (settings.connType == ccSNOWFLAKE) {
        if (!settings.warehouse.empty())
            text += "WAREHOUSE=" + odbcValue(settings.warehouse) + ";";
        if (!settings.role.empty())
            text += "ROLE=" + odbcValue(settings.role) + ";";
        // The sign-in: a browser, the identity provider's own page, or the
        // password with an MFA pass code; else the password alone.
        if (settings.configMethod == ConfigMethodSSOUseBrowser_ODBC)
            text += "AUTHENTICATOR=externalbrowser;";
        else if (settings.configMethod == ConfigMethodSSOUseNative_ODBC) {
            if (settings.ssoUrl.rfind("https://", 0) != 0)
                return Status::failure("Native single sign-on needs the identity provider's https:// address.");
            text += "AUTHENTICATOR=" + odbcValue(settings.ssoUrl) + ";";
        } else if (settings.mfaPasscode)
            text += "AUTHENTICATOR=username_password_mfa;";
    }
    for (const ExtraParameter &extra : extras)
        text += extra.key + "=" + odbcValue(extra.value) + ";";
    return Status::success();
}

std::unique_ptr<DriverConnection> OdbcVendorDriver::open(const ConnectionSettings &settings, Status &status)
{
    std::string driver;
    if (settings.configMethod != ConfigMethodDSN_ODBC) {
        std::string error;
        driver = registeredVendorDriver(m_connType, error);
        if (driver.empty()) {
            status = Status::failure(error);
            return nullptr;
        }
    }
    std::string text;
    // The type given at construction replaces the one in the settings, so the string is built for
    // the same system whose driver was looked up.
    ConnectionSettings own = settings;
    own.connType = m_connType;
    if (status = vendorConnectionString(own, driver, text); !status)
        return nullptr;
    if (m_connType == ccSNOWFLAKE)
        return OdbcConnection::connectSystem<SnowflakeConnection>(text, settings.connectTimeout, m_connType, status);
    return OdbcConnection::connectSystem<OdbcConnection>(text, settings.connectTimeout, m_connType, status);
}

} // namespace korlib::drivers
