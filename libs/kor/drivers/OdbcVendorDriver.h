// Snowflake and Dameng through their vendors' ODBC drivers, which are not
// Debian packages but which a user installs and registers with unixODBC.
// A connection names its data source (the DSN method), or the driver the
// vendor registers ("SnowflakeDSIIDriver", "DM8 ODBC DRIVER" …) with the
// host, account and the system's own settings. Without a registered driver
// the connection fails with a message that names the driver to install.
//
// The catalogue, statements and cancel are the ODBC connection's.
#pragma once

#include "OdbcDriver.h"

#include <string>
#include <vector>

namespace korlib::drivers {

// The names the vendor's driver registers itself under, newest first.
std::vector<std::string> vendorOdbcDriverNames(libkorInterface::TCCConnType connType);

// The first of the vendor's names that unixODBC has registered; empty, with
// the message that names the driver to install, when none is.
std::string registeredVendorDriver(libkorInterface::TCCConnType connType, std::string &error);

// The connection string of the settings for the driver: a data source by
// name, or the driver with the server, account and the system's settings,
// and the user's allowed extra keywords.
Status vendorConnectionString(const ConnectionSettings &settings, const std::string &driver, std::string &text);

class OdbcVendorDriver : public Driver {
public:
    explicit OdbcVendorDriver(libkorInterface::TCCConnType connType) : m_connType(connType) {}
    libkorInterface::TCCConnType connType() const override { return m_connType; }
    std::unique_ptr<DriverConnection> open(const ConnectionSettings &settings, Status &status) override;

private:
    libkorInterface::TCCConnType m_connType;
};

} // namespace korlib::drivers
