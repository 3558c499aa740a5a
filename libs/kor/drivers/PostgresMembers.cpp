// Discovery of the members of a PostgreSQL multi-host connection: each
// listed host is reached on its own, with the connection's account and
// encryption, and asked whether it is in recovery. A member that answers
// is "primary" or "standby"; one that does not is kept, unreachable.
#include "PostgresDriver.h"
#include "PostgresTypes.h"

#include <libpq-fe.h>

namespace korlib::drivers::postgres {

namespace {

// A member that does not answer holds discovery up no longer than this,
// unless the connection asks for a shorter wait.
constexpr int MemberConnectSeconds = 5;

DiscoveredMember askMember(const ConnectionSettings &settings, const std::string &host, int port)
{
    DiscoveredMember member;
    member.host = host;
    member.port = port;
    ConnectionSettings alone = settings;
    alone.members.clear();
    alone.targetSessionAttrs.clear();
    alone.host = host;
    alone.port = port;
    if (alone.connectTimeout <= 0 || alone.connectTimeout > MemberConnectSeconds)
        alone.connectTimeout = MemberConnectSeconds;
    const auto parameters = connectionParameters(alone);
    const KeywordArrays arrays = keywordArrays(parameters);
    PGconn *connection = PQconnectdbParams(arrays.keys.data(), arrays.values.data(), 0);
    if (connection && PQstatus(connection) == CONNECTION_OK) {
        PGresult *result = PQexec(connection, "SELECT pg_is_in_recovery()");
        if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1) {
            member.reachable = true;
            member.state = PQgetvalue(result, 0, 0)[0] == 't' ? "standby" : "primary";
        }
        PQclear(result);
    }
    PQfinish(connection);
    return member;
}

} // namespace

Status discoverMembers(const ConnectionSettings &settings, std::vector<DiscoveredMember> &members)
{
    members.clear();
    if (settings.members.empty())
        return Status::failure("The connection lists no hosts: add its members before discovering them.");
    for (const auto &[host, port] : settings.members)
        members.push_back(askMember(settings, host, port));
    return Status::success();
}

} // namespace korlib::drivers::postgres
