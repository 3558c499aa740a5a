#include "DriverRegistry.h"

#include "ClientKeys.h"
#include "MariaDbDriver.h"
#include "MongoDriver.h"
#include "OdbcDriver.h"
#include "PostgresDriver.h"
#include "RedisDriver.h"
#include "SqliteDriver.h"
#include "SshTunnel.h"

namespace korlib::drivers {

using namespace libkorInterface;

Driver *DriverRegistry::driverFor(TCCConnType connType)
{
    static SqliteDriver sqlite;
    static PostgresDriver postgres;
    static MariaDbDriver mysql(ccMYSQL);
    static MariaDbDriver mariadb(ccMARIADB);
    static RedisDriver redis;
    static OdbcDriver odbc;
    static MongoDriver mongo;
    switch (connType) {
    case ccSQLITE: return &sqlite;
    case ccPGSQL: return &postgres;
    case ccMYSQL: return &mysql;
    case ccMARIADB: return &mariadb;
    case ccREDIS: return &redis;
    case ccODBC: return &odbc;
    case ccMONGODB: return &mongo;
    default: return nullptr;
    }
}

namespace {

// The port a server system listens on when the settings give none.
int defaultPort(TCCConnType connType)
{
    switch (connType) {
    case ccPGSQL: return 5432;
    case ccMYSQL:
    case ccMARIADB: return 3306;
    case ccMONGODB: return 27017;
    case ccREDIS: return 6379;
    default: return 0;
    }
}

// Opens the tunnel, then the connection through it to the tunnel's loopback
// port; the connection keeps the tunnel.
std::unique_ptr<DriverConnection> openThroughTunnel(Driver &driver, const ConnectionSettings &settings,
                                                    Status &status)
{
    // The other addresses a connection may reach (further hosts, a
    // Sentinel's master) could not go through the one forward.
    if (!settings.members.empty() || settings.srv || settings.sentinel) {
        status = Status::failure("A connection to several hosts, through an SRV record or through a Sentinel "
                                 "cannot go through an SSH tunnel; connect directly.");
        return nullptr;
    }
    const std::string target = settings.host.empty() ? std::string("127.0.0.1") : settings.host;
    const int targetPort = settings.port > 0 ? settings.port : defaultPort(settings.connType);
    std::unique_ptr<SshTunnel> tunnel =
        SshTunnel::open(settings.ssh, target, targetPort, settings.connectTimeout, status);
    if (!tunnel)
        return nullptr;
    ConnectionSettings local = settings;
    local.ssh = {};
    local.port = tunnel->localPort();
    // PostgreSQL still checks the server's certificate against the name the
    // settings give; the others are given the loopback end alone.
    if (settings.connType == ccPGSQL && !settings.host.empty())
        local.hostAddress = "127.0.0.1";
    else
        local.host = "127.0.0.1";
    std::unique_ptr<DriverConnection> connection = driver.open(local, status);
    if (connection)
        connection->keepTunnel(std::move(tunnel));
    return connection;
}

} // namespace

std::unique_ptr<DriverConnection> DriverRegistry::open(const ConnectionSettings &settings, Status &status)
{
    if (settings.useHttp) {
        status = Status::failure(HttpTunnelNotAvailableMessage);
        return nullptr;
    }
    // A locked client key without the pass phrase that opens it goes no
    // further than this machine.
    if (Status key = checkClientKeyPassphrase(settings); !key) {
        status = key;
        return nullptr;
    }
    if (Driver *driver = driverFor(settings.connType))
        return settings.ssh.use ? openThroughTunnel(*driver, settings, status) : driver->open(settings, status);
    status = Status::failure(settings.connType == ccUnknown
                                 ? std::string("This connection type is not supported yet.")
                                 : systemName(settings.connType) + " connections are not supported yet.");
    return nullptr;
}

} // namespace korlib::drivers
