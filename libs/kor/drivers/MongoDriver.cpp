#include "MongoDriver.h"

#include <mongoc/mongoc.h>

#include "ConnectionParameters.h"

#include <charconv>
#include <cstdint>
#include <mutex>

namespace korlib::drivers {

using namespace libkorInterface;

namespace {

constexpr int DefaultServerSelectionTimeoutMs = 10000;

void initialiseOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { mongoc_init(); });
}

struct BsonFree {
    void operator()(bson_t *b) const { bson_destroy(b); }
};
using Bson = std::unique_ptr<bson_t, BsonFree>;

std::string jsonOf(const bson_t *document)
{
    size_t length = 0;
    char *text = bson_as_relaxed_extended_json(document, &length);
    std::string json = text ? std::string(text, length) : std::string();
    bson_free(text);
    return json;
}

Status failureOf(const bson_error_t &error) { return Status::failure(std::string("MongoDB: ") + error.message, int(error.code)); }

// A host name or SRV name that cannot change the meaning of the address.
bool plainHost(const std::string &host)
{
    return !host.empty() && host.find_first_of("/?@,#% ") == std::string::npos;
}

// Sets one of the user's extra options with the type the driver keeps it
// in; false when the value does not fit that type or the option.
bool setUriOption(mongoc_uri_t *uri, const ExtraParameter &parameter)
{
    const char *key = parameter.key.c_str();
    const std::string &value = parameter.value;
    if (mongoc_uri_option_is_bool(key)) {
        if (value != "true" && value != "false")
            return false;
        return mongoc_uri_set_option_as_bool(uri, key, value == "true");
    }
    if (mongoc_uri_option_is_int32(key) || mongoc_uri_option_is_int64(key)) {
        std::int64_t number = 0;
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (error != std::errc() || end != value.data() + value.size())
            return false;
        if (mongoc_uri_option_is_int64(key))
            return mongoc_uri_set_option_as_int64(uri, key, number);
        return number >= INT32_MIN && number <= INT32_MAX && mongoc_uri_set_option_as_int32(uri, key, std::int32_t(number));
    }
    return mongoc_uri_option_is_utf8(key) && mongoc_uri_set_option_as_utf8(uri, key, value.c_str());
}

} // namespace

mongoc_uri_t *mongoUriOf(const ConnectionSettings &settings, Status &status)
{
    initialiseOnce();
    const std::string host = settings.host.empty() ? "127.0.0.1" : settings.host;
    if (!plainHost(host)) {
        status = Status::failure("MongoDB: the host name \"" + host + "\" is not valid.");
        return nullptr;
    }
    mongoc_uri_t *uri = nullptr;
    bson_error_t error;
    if (settings.srv) {
        uri = mongoc_uri_new_with_error(("mongodb+srv://" + host + "/").c_str(), &error);
        if (!uri) {
            status = failureOf(error);
            return nullptr;
        }
    } else if (!settings.members.empty()) {
        // Every member is checked like the single host, so that the text
        // built here holds nothing but host names and port numbers.
        std::string hosts;
        for (const auto &[memberHost, memberPort] : settings.members) {
            if (!plainHost(memberHost)) {
                status = Status::failure("MongoDB: the member host name \"" + memberHost + "\" is not valid.");
                return nullptr;
            }
            const bool ipv6 = memberHost.find(':') != std::string::npos;
            hosts += (hosts.empty() ? "" : ",") + (ipv6 ? "[" + memberHost + "]" : memberHost) + ":" +
                     std::to_string(memberPort > 0 && memberPort < 65536 ? memberPort : 27017);
        }
        uri = mongoc_uri_new_with_error(("mongodb://" + hosts + "/").c_str(), &error);
        if (!uri) {
            status = failureOf(error);
            return nullptr;
        }
    } else {
        uri = mongoc_uri_new_for_host_port(host.c_str(), std::uint16_t(settings.port > 0 ? settings.port : 27017));
        if (!uri) {
            status = Status::failure("MongoDB: the host or port is not valid.");
            return nullptr;
        }
    }
    const auto fail = [&](const std::string &message) {
        mongoc_uri_destroy(uri);
        status = Status::failure(message);
        return nullptr;
    };
    switch (settings.authMechanism) {
    case 1: // password: the server and driver agree on SCRAM
    case 3: // LDAP
        if (!settings.user.empty()) {
            mongoc_uri_set_username(uri, settings.user.c_str());
            mongoc_uri_set_password(uri, settings.password.c_str());
        }
        if (settings.authMechanism == 3)
            mongoc_uri_set_auth_mechanism(uri, "PLAIN");
        if (!settings.authSource.empty())
            mongoc_uri_set_auth_source(uri, settings.authSource.c_str());
        break;
    case 2:
        // GSSAPI needs the SASL library's Kerberos mechanism, a realm's
        // configuration and a ticket from its key distribution centre, none
        // of which this program installs or can check: refused before any
        // attempt, so that the user is told why instead of a bare SASL error.
        return fail("MongoDB: Kerberos sign-in is not available here: it needs a Kerberos realm and the "
                    "client's GSSAPI mechanism, which this installation does not provide.");
    case 4: // X.509: the client certificate names the account
        if (!settings.ssl)
            return fail("MongoDB: X.509 sign-in needs SSL with a client certificate.");
        mongoc_uri_set_auth_mechanism(uri, "MONGODB-X509");
        if (!settings.x509Subject.empty())
            mongoc_uri_set_username(uri, settings.x509Subject.c_str());
        break;
    default:
        break;
    }
    if (!settings.replicaSet.empty())
        mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_REPLICASET, settings.replicaSet.c_str());
    if (settings.ssl) {
        mongoc_uri_set_option_as_bool(uri, MONGOC_URI_TLS, true);
        if (!settings.sslRootCertificate.empty())
            mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_TLSCAFILE, settings.sslRootCertificate.c_str());
        if (!settings.sslKey.empty())
            mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_TLSCERTIFICATEKEYFILE, settings.sslKey.c_str());
        if (!settings.sslVerify)
            mongoc_uri_set_option_as_bool(uri, MONGOC_URI_TLSALLOWINVALIDCERTIFICATES, true);
    }
    if (settings.connectTimeout > 0)
        mongoc_uri_set_option_as_int32(uri, MONGOC_URI_CONNECTTIMEOUTMS, settings.connectTimeout);
    mongoc_uri_set_option_as_int32(uri, MONGOC_URI_SERVERSELECTIONTIMEOUTMS,
                                   settings.serverSelectionTimeoutMs > 0 ? settings.serverSelectionTimeoutMs
                                                                         : DefaultServerSelectionTimeoutMs);
    if (settings.socketTimeoutMs > 0)
        mongoc_uri_set_option_as_int32(uri, MONGOC_URI_SOCKETTIMEOUTMS, settings.socketTimeoutMs);
    mongoc_uri_set_option_as_utf8(uri, MONGOC_URI_APPNAME, "Zelmora");
    std::vector<ExtraParameter> extra;
    if (Status parsed = parseConnectionParameters(settings.connectionParameters, ccMONGODB, extra); !parsed) {
        mongoc_uri_destroy(uri);
        status = parsed;
        return nullptr;
    }
    for (const ExtraParameter &parameter : extra)
        if (!setUriOption(uri, parameter))
            return fail("MongoDB: the connection parameter \"" + parameter.key + "\" does not take the value \"" +
                        parameter.value + "\".");
    status = Status::success();
    return uri;
}

std::unique_ptr<DriverConnection> MongoDriver::open(const ConnectionSettings &settings, Status &status)
{
    mongoc_uri_t *uri = mongoUriOf(settings, status);
    if (!uri)
        return nullptr;
    bson_error_t error;
    mongoc_client_t *client = mongoc_client_new_from_uri_with_error(uri, &error);
    mongoc_uri_destroy(uri);
    if (!client) {
        status = failureOf(error);
        return nullptr;
    }
    mongoc_client_set_error_api(client, MONGOC_ERROR_API_VERSION_2);
    std::unique_ptr<MongoConnection> connection(
        new MongoConnection(client, settings.database.empty() ? std::string("admin") : settings.database));
    std::string reply;
    if (Status s = connection->command("admin", "{\"hello\": 1}", reply); !s) {
        status = s;
        return nullptr;
    }
    if (connection->command("admin", "{\"buildInfo\": 1}", reply)) {
        bson_error_t parseError;
        Bson info(bson_new_from_json(reinterpret_cast<const uint8_t *>(reply.data()), ssize_t(reply.size()), &parseError));
        bson_iter_t iter;
        if (info && bson_iter_init_find(&iter, info.get(), "version") && BSON_ITER_HOLDS_UTF8(&iter))
            connection->m_version = bson_iter_utf8(&iter, nullptr);
    }
    status = Status::success();
    return connection;
}

MongoConnection::~MongoConnection() { close(); }

void MongoConnection::close()
{
    if (m_client) {
        mongoc_client_destroy(m_client);
        m_client = nullptr;
    }
}

Status MongoConnection::command(const std::string &database, const std::string &json, std::string &reply)
{
    reply.clear();
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    bson_error_t error;
    Bson commandDocument(bson_new_from_json(reinterpret_cast<const uint8_t *>(json.data()), ssize_t(json.size()), &error));
    if (!commandDocument)
        return Status::failure(std::string("The command is not valid JSON: ") + error.message);
    bson_t answer;
    const bool ok = mongoc_client_command_simple(m_client, database.c_str(), commandDocument.get(), nullptr, &answer,
                                                 &error);
    if (ok)
        reply = jsonOf(&answer);
    bson_destroy(&answer);
    return ok ? Status::success() : failureOf(error);
}

Status MongoConnection::listSchemas(std::vector<SchemaInfo> &schemas)
{
    schemas.clear();
    std::string reply;
    if (Status s = command("admin", "{\"listDatabases\": 1, \"nameOnly\": true}", reply); !s)
        return s;
    bson_error_t error;
    Bson answer(bson_new_from_json(reinterpret_cast<const uint8_t *>(reply.data()), ssize_t(reply.size()), &error));
    bson_iter_t iter, databases;
    if (!answer || !bson_iter_init_find(&iter, answer.get(), "databases") || !BSON_ITER_HOLDS_ARRAY(&iter) ||
        !bson_iter_recurse(&iter, &databases))
        return Status::failure("MongoDB: the server's list of databases could not be read.");
    while (bson_iter_next(&databases)) {
        bson_iter_t entry, name;
        if (BSON_ITER_HOLDS_DOCUMENT(&databases) && bson_iter_recurse(&databases, &entry) &&
            bson_iter_find(&entry, "name") && BSON_ITER_HOLDS_UTF8(&entry)) {
            name = entry;
            schemas.push_back({bson_iter_utf8(&name, nullptr), {}});
        }
    }
    return Status::success();
}

Status MongoConnection::listSchema(const std::string &schema, SchemaContents &contents)
{
    contents = SchemaContents{};
    if (!m_client)
        return Status::failure("MongoDB: the connection is closed.");
    mongoc_database_t *database = mongoc_client_get_database(m_client, schema.c_str());
    bson_error_t error;
    char **names = mongoc_database_get_collection_names_with_opts(database, nullptr, &error);
    mongoc_database_destroy(database);
    if (!names)
        return failureOf(error);
    for (char **name = names; *name; ++name)
        contents.tables.push_back(TableInfo{*name});
    bson_strfreev(names);
    std::sort(contents.tables.begin(), contents.tables.end(),
              [](const TableInfo &a, const TableInfo &b) { return a.name < b.name; });
    return Status::success();
}

QueryResult MongoConnection::run(std::string_view sql, const QueryOptions &options)
{
    return runAfterInitCommands(sql, options, [this](std::string_view text, const QueryOptions &, QueryResult &result) {
        std::string reply;
        if (Status s = command(m_database, std::string(text), reply); !s)
            return s;
        auto store = textLinesStore("Reply", {reply}, ccMONGODB);
        result.store = std::move(store);
        return Status::success();
    });
}

QueryResult MongoConnection::openTable(const ObjectRef &, const QueryOptions &)
{
    QueryResult result;
    result.status = notAvailable("Opening collections as tables");
    return result;
}

PostReport MongoConnection::postChanges(resultset::ResultStore &store)
{
    CachedPost post(store);
    return post.failAll(NotEditableMessage);
}

} // namespace korlib::drivers
