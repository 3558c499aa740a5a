#include "ConnectionParameters.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

// libpq keywords that tune a session; host, port, database, user,
// password, password and service files, the SSL files and modes, and the
// client encoding the driver relies on are left to the editor's rows.
constexpr std::array PostgresKeys{
    "application_name", "fallback_application_name", "options",          "keepalives",
    "keepalives_idle",  "keepalives_interval",       "keepalives_count", "tcp_user_timeout",
    "target_session_attrs", "load_balance_hosts",    "sslsni",
};

// MongoDB connection-string options that tune the client; the address,
// credentials, TLS and the timeouts and retries the editor has rows for are
// left to those rows.
constexpr std::array MongoKeys{
    "appName",          "maxIdleTimeMS",        "loadBalanced",       "maxPoolSize",
    "heartbeatFrequencyMS", "localThresholdMS", "directConnection",   "zlibCompressionLevel",
    "waitQueueTimeoutMS", "serverSelectionTryOnce",
};

// ODBC keywords of SQL Server's drivers (FreeTDS's and Microsoft's) that
// tune a session; the server, port, database, account, encryption and
// driver are the editor's rows. Trusted_Connection asks for the Kerberos
// ticket the session already holds.
constexpr std::array SqlServerKeys{
    "APP",        "WSID",          "Language",          "ApplicationIntent", "MultiSubnetFailover",
    "Trusted_Connection", "AnsiNPW", "QuotedId",        "AutoTranslate",     "ConnectRetryCount",
    "ConnectRetryInterval", "KeepAlive", "KeepAliveInterval", "PacketSize",   "TextSize",
};

// Keywords of Snowflake's and Dameng's ODBC drivers that tune a session;
// the server, account, warehouse, role and sign-in are the editor's rows.
constexpr std::array SnowflakeKeys{
    "schema", "database", "application", "login_timeout", "network_timeout", "query_timeout",
    "CLIENT_SESSION_KEEP_ALIVE", "TIMEZONE",
};
constexpr std::array DamengKeys{
    "SCHEMA", "APP_NAME", "LOGIN_TIMEOUT", "CONN_TIMEOUT", "LANGUAGE", "COMPRESS_MSG",
};

std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

template <std::size_t N>
const char *allowedKey(const std::array<const char *, N> &keys, std::string_view key)
{
    const std::string wanted = lower(key);
    for (const char *known : keys)
        if (lower(known) == wanted)
            return known;
    return nullptr;
}

const char *allowedKeyOf(TCCConnType connType, std::string_view key)
{
    switch (connType) {
    case ccPGSQL: return allowedKey(PostgresKeys, key);
    case ccMONGODB: return allowedKey(MongoKeys, key);
    case ccMSSQL: return allowedKey(SqlServerKeys, key);
    case ccSNOWFLAKE: return allowedKey(SnowflakeKeys, key);
    case ccDAMENG: return allowedKey(DamengKeys, key);
    default: return nullptr;
    }
}

} // namespace

Status parseConnectionParameters(std::string_view text, TCCConnType connType, std::vector<ExtraParameter> &out)
{
    out.clear();
    const std::string separators = connType == ccMONGODB ? ";&\r\n" : ";\r\n";
    std::vector<ExtraParameter> found;
    const auto fail = [&](const std::string &message) { return Status::failure(message); };
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find_first_of(separators, at);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view item = trimmed(text.substr(at, end - at));
        at = end + 1;
        if (item.empty())
            continue;
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos)
            return fail("The connection parameter \"" + std::string(item) + "\" has no \"=\" and value.");
        const std::string_view key = trimmed(item.substr(0, equals));
        const std::string_view value = trimmed(item.substr(equals + 1));
        const char *known = allowedKeyOf(connType, key);
        if (!known)
            return fail("The connection parameter \"" + std::string(key) + "\" cannot be used for " +
                        systemName(connType) + " connections.");
        if (std::any_of(value.begin(), value.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; }))
            return fail("The value of the connection parameter \"" + std::string(known) +
                        "\" holds a control character.");
        if (std::any_of(found.begin(), found.end(), [known](const ExtraParameter &p) { return p.key == known; }))
            return fail("The connection parameter \"" + std::string(known) + "\" is given twice.");
        found.push_back({known, std::string(value)});
    }
    out = std::move(found);
    return Status::success();
}

} // namespace korlib::drivers
