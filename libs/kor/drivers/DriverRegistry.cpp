#include "DriverRegistry.h"

#include "ClientKeys.h"
#include "MariaDbDriver.h"
#include "MongoDriver.h"
#include "MssqlDriver.h"
#include "OdbcDriver.h"
#include "OdbcVendorDriver.h"
#include "PostgresDriver.h"
#include "RedisDriver.h"
#include "ServerReach.h"
#include "SqliteDriver.h"
#include "SshTunnel.h"

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

// What a user needs for an Oracle connection, and where it is had.
constexpr const char *OracleClientMissingMessage =
    "Oracle connections need Oracle's Instant Client (its libclntsh.so), which Oracle offers at "
    "https://www.oracle.com/database/technologies/instant-client.html; this version does not load it yet, so "
    "Oracle connections are not supported yet.";

} // namespace

Driver *DriverRegistry::driverFor(TCCConnType connType)
{
    static SqliteDriver sqlite;
    static PostgresDriver postgres;
    static MariaDbDriver mysql(ccMYSQL);
    static MariaDbDriver mariadb(ccMARIADB);
    static RedisDriver redis;
    static OdbcDriver odbc;
    static MongoDriver mongo;
    static MssqlDriver sqlServer;
    static OdbcVendorDriver snowflake(ccSNOWFLAKE);
    static OdbcVendorDriver dameng(ccDAMENG);
    switch (connType) {
    case ccSQLITE: return &sqlite;
    case ccPGSQL: return &postgres;
    case ccMYSQL: return &mysql;
    case ccMARIADB: return &mariadb;
    case ccREDIS: return &redis;
    case ccODBC: return &odbc;
    case ccMONGODB: return &mongo;
    case ccMSSQL: return &sqlServer;
    case ccSNOWFLAKE: return &snowflake;
    case ccDAMENG: return &dameng;
    default: return nullptr;
    }
}

namespace {

// The loopback end of tunnel in place of the host and port of settings,
// which then go through no tunnel of their own.
ConnectionSettings throughLoopback(const ConnectionSettings &settings, const SshTunnel &tunnel)
{
    ConnectionSettings local = settings;
    local.ssh = {};
    local.port = tunnel.localPort();
    // PostgreSQL still checks the server's certificate against the name the
    // settings give; the others are given the loopback end alone.
    if (settings.connType == ccPGSQL && !settings.host.empty())
        local.hostAddress = "127.0.0.1";
    else
        local.host = "127.0.0.1";
    return local;
}

// A Redis group's master as its Sentinel names it, the Sentinel reached
// through a tunnel of its own over the connection's SSH server. The
// Sentinel gives the address as its side sees it, which is the SSH server's
// side too: the master's forward goes there. The Sentinel's tunnel closes
// once it has answered, so the connection keeps one SSH session, its
// master's.
Status sentinelsMasterThroughTunnel(const ConnectionSettings &settings, std::string &host, int &port)
{
    const ConnectionSettings &sentinel = *settings.sentinel;
    const std::string sentinelHost = sentinel.host.empty() ? std::string("127.0.0.1") : sentinel.host;
    const int sentinelPort = sentinel.port > 0 ? sentinel.port : 26379;
    Status status;
    const int timeout = tunnelTimeoutSeconds(settings.connType, settings.connectTimeout);
    const std::unique_ptr<SshTunnel> tunnel =
        SshTunnel::open(settings.ssh, sentinelHost, sentinelPort, timeout, status);
    if (!tunnel)
        return Status::tunnelFailure("The Sentinel could not be reached through the SSH tunnel: " + status.message);
    return askSentinelForMaster(throughLoopback(sentinel, *tunnel), settings.sentinelMaster, host, port);
}

// Opens the tunnel, then the connection through it to the tunnel's loopback
// port; the connection keeps the tunnel.
std::unique_ptr<DriverConnection> openThroughTunnel(Driver &driver, const ConnectionSettings &settings,
                                                    Status &status)
{
    // Several hosts are found and chosen among by the client library, which
    // cannot be handed one forward per host it learns of.
    if (!settings.members.empty() || settings.srv) {
        status = Status::failure("A connection to several hosts or through an SRV record cannot go through an SSH "
                                 "tunnel; connect directly.");
        return nullptr;
    }
    ConnectionSettings target = settings;
    const bool throughSentinel = !settings.sentinelMaster.empty() && settings.sentinel;
    if (throughSentinel) {
        if (status = sentinelsMasterThroughTunnel(settings, target.host, target.port); !status)
            return nullptr;
        target.sentinelMaster.clear();
        target.sentinel.reset();
    }
    const std::string targetHost = target.host.empty() ? std::string("127.0.0.1") : target.host;
    const int targetPort = target.port > 0 ? target.port : defaultPort(target.connType);
    const int timeout = tunnelTimeoutSeconds(target.connType, target.connectTimeout);
    std::unique_ptr<SshTunnel> tunnel = SshTunnel::open(target.ssh, targetHost, targetPort, timeout, status);
    if (!tunnel) {
        if (throughSentinel)
            status = Status::tunnelFailure("The master the Sentinel names for the group \"" + settings.sentinelMaster +
                                           "\" could not be reached through the SSH tunnel: " + status.message);
        return nullptr;
    }
    std::unique_ptr<DriverConnection> connection = driver.open(throughLoopback(target, *tunnel), status);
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
    status = Status::failure(unsupportedMessage(settings.connType));
    return nullptr;
}

std::string DriverRegistry::unsupportedMessage(TCCConnType connType)
{
    if (connType == ccUnknown)
        return "This connection type is not supported yet.";
    if (connType == ccORA)
        return OracleClientMissingMessage;
    return systemName(connType) + " connections are not supported yet.";
}

} // namespace korlib::drivers
