/*
 * Keeps the driver connections behind the tree's connection and database objects, opening one at
 * first use and reusing it until it is closed. An open copies the settings under the store's lock,
 * decrypts the secrets after releasing it, hands the settings to the driver registry and reports
 * the outcome to the password requests. Work then runs on the connection under the session's own
 * lock. Secrets are asked for before that lock is taken, and the store's lock is taken inside it,
 * not the other way round. A connection opened for a single caller follows the same steps but
 * stays out of the registry.
 */
#include "Sessions.h"

#include "LocalProject.h"
#include "PasswordRequests.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "TunnelSettings.h"
#include "callbacks/Callbacks.h"
#include "drivers/DriverRegistry.h"
#include "drivers/MariaDbDriver.h"
#include "drivers/MssqlDriver.h"
#include "drivers/PostgresDriver.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "text/StringEncryption.h"

#include <sqlite3.h>

#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>
#include <vector>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

// Held through shared pointers, so a thread that has fetched a session can finish with it after
// the registry has dropped its entry.
struct Session {
    std::mutex callLock; // held while a thread works with the connection
    std::unique_ptr<drivers::DriverConnection> connection;
    // Raised by beginUse and lowered by endUse under callLock; it does not go below 0.
    int uses = 0;
};

// The weak pointer lets the registry notice that an object has gone without keeping the object
// alive.
struct Entry {
    std::weak_ptr<KorObject> object; // empty for an object no list holds
    std::shared_ptr<Session> session;
};

// Sessions are keyed by the address of their object. The lock guards the map alone; working with a
// connection is guarded by the session's callLock, so a slow server does not hold up lookups for
// other connections.
struct Registry {
    std::mutex lock;
    std::map<const void *, Entry> sessions;
};

Registry &registry()
{
    // The initialisation of a function's static runs once even if several threads get here
    // together, so no further lock is needed to make the registry.
    static Registry *const made = new Registry; // outlives objects going at unload
    return *made;
}

// The session of a live connection object (made on first ask), or nullptr.
// Sessions of objects that have gone are dropped on the way, closing their
// connections outside the registry's lock.
std::shared_ptr<Session> sessionOf(void *server, bool make = true)
{
    // Only connections and databases can own a session; callers take the null result for any other
    // object as a failure or as nothing to do.
    KorObject *object = liveObject(server);
    if (!object || !(kinds::isServer(object->type()) || kinds::isCatalog(object->type())))
        return nullptr;
    std::weak_ptr<KorObject> weak = object->weak_from_this();
    // Declared outside the locked block on purpose: the sessions moved in here are released when
    // the function returns, after the registry's lock has been given up.
    std::vector<std::shared_ptr<Session>> gone;
    std::shared_ptr<Session> found;
    {
        Registry &made = registry();
        std::lock_guard locker(made.lock);
        for (auto it = made.sessions.begin(); it != made.sessions.end();) {
            // The address asked for is spared. An object that no list holds has an empty weak
            // pointer, which also reads as expired, and sweeping it here would close its session
            // at every lookup.
            if (it->second.object.expired() && it->first != server) {
                gone.push_back(std::move(it->second.session));
                it = made.sessions.erase(it);
            } else {
                ++it;
            }
        }
        auto it = made.sessions.find(server);
        // An address taken over by a new object starts a new session.
        if (it != made.sessions.end() && it->second.object.expired() && !weak.expired()) {
            gone.push_back(std::move(it->second.session));
            made.sessions.erase(it);
            it = made.sessions.end();
        }
        // With make false a missing session stays missing, so closing or querying a connection
        // does not create an entry for it.
        if (it != made.sessions.end())
            found = it->second.session;
        else if (make)
            found = made.sessions.emplace(server, Entry{weak, std::make_shared<Session>()}).first->second.session;
    }
    return found;
}

// Property numbers of the SSL options of a server's settings.
namespace SslProp {
enum : std::int32_t {
    ClientKeyFile = 1,
    ClientCertFile = 2,
    ClientKeyPassword = 3,
    CA = 5,
    VerifyCAName = 7,
    WeakCertValidation = 8,
    RootCert = 10,
    CRLFile = 11,
    Mode = 12,
};
}

// A secret in the clear: the program's cipher decrypts a stored cipher
// text. Called without the store's lock, as the cipher is the program's.
std::string plainSecret(const StoredText &stored)
{
    // Text that was not stored encrypted is returned as it is; only cipher text goes through the
    // program's cipher.
    if (!stored.encrypted)
        return stored.bytes;
    // A kept text that gives no secret counts as none kept: it is asked.
    return decryptString(stored.bytes).value_or(std::string());
}

// The hosts and ports of a settings object's member list.
void readMembers(KorObject &held, std::int32_t listNumber, drivers::ConnectionSettings &settings)
{
    ObjectElements *members = listOf(held, listNumber);
    if (!members)
        return;
    for (const std::shared_ptr<KorObject> &member : *members) {
        const StoredValue *port = member->properties().find(servers::MemberEntryProp::Port);
        // A port that is missing or stored as another type becomes 0, while an entry without a
        // host name is left out altogether.
        const auto *portNumber = port ? std::get_if<std::uint32_t>(port) : nullptr;
        std::string host = textOf(*member, servers::MemberEntryProp::Hostname);
        if (!host.empty())
            settings.members.emplace_back(std::move(host), int(portNumber ? *portNumber : 0));
    }
}

// libpq's name of a PostgreSQL host-type preference; empty for the default.
std::string targetSessionAttrsOf(std::int32_t preference)
{
    // An explicit choice of any host is passed on as a word, whereas an unknown number gives an
    // empty text, so the two stay distinguishable for the driver.
    switch (preference) {
    case HostTypePreferenceAny_PGSQL: return "any";
    case HostTypePreferenceReadWrite_PGSQL: return "read-write";
    case HostTypePreferenceReadOnly_PGSQL: return "read-only";
    case HostTypePreferencePrimary_PGSQL: return "primary";
    case HostTypePreferenceStandby_PGSQL: return "standby";
    case HostTypePreferencePreferStandby_PGSQL: return "prefer-standby";
    default: return {};
    }
}

// The statements of an initial-queries text, one a line; blank lines are
// left out.
std::vector<std::string> queryLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // The text "a\r\nb" gives "a", an empty piece between the two line-end characters, and "b";
    // the empty piece is dropped below. When no line end is left, end is the text's size and the
    // next start lies beyond it, which ends the loop, also for an empty text.
    while (at <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        // Only spaces and tabs make a line blank. A kept line goes in unchanged, with its leading
        // spaces, and is not split at semicolons.
        if (line.find_first_not_of(" \t") != std::string::npos)
            lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

// The settings of a server system's connection: host, port, account,
// initial database, tunnels and SSL options. The secrets are handed back as
// the store holds them, for plainSecret after the lock.
void readServerSettings(KorObject &held, servers::System system, drivers::ConnectionSettings &settings,
                        StoredText &password, TunnelSecrets &tunnelSecrets, StoredText &sslKeyPassword)
{
    using servers::Setting;
    // A negative number means that the system has no such setting. Settings that only some systems
    // have are therefore checked with >= 0, or read inside a branch for their system.
    const auto number = [system](Setting setting) { return servers::settingNumber(setting, system); };
    // A value that is missing or stored as another type reads as 0, so a damaged or incomplete
    // settings object does not throw here.
    const auto uintOf = [&held](std::int32_t property) -> std::uint32_t {
        const StoredValue *value = held.properties().find(property);
        const auto *number = value ? std::get_if<std::uint32_t>(value) : nullptr;
        return number ? *number : 0;
    };
    settings.host = textOf(held, number(Setting::Hostname));
    settings.port = int(uintOf(number(Setting::Port)));
    settings.database = textOf(held, number(Setting::InitialDatabase));
    // A timeout counts only while its switch is on; otherwise the field keeps its default, even if
    // the settings still store a number.
    if (number(Setting::UseConnectionTimeout) >= 0 && boolOf(held, number(Setting::UseConnectionTimeout)))
        settings.connectTimeout = int(uintOf(number(Setting::ConnectionTimeout)));
    if (number(Setting::UseReadTimeout) >= 0 && boolOf(held, number(Setting::UseReadTimeout)))
        settings.readTimeout = int(uintOf(number(Setting::ReadTimeout)));
    // Copied in its stored form, which may be cipher text. Decrypting here would call the
    // program's cipher under the store's lock.
    if (const StoredValue *value = held.properties().find(number(Setting::Password)))
        if (const auto *text = std::get_if<StoredText>(value))
            password = *text;
    if (number(Setting::AuthenticationMode) >= 0)
        if (const StoredValue *value = held.properties().find(number(Setting::AuthenticationMode)))
            if (const auto *mode = std::get_if<std::int32_t>(value))
                settings.authenticationMode = *mode;
    if (number(Setting::DataSourceName) >= 0)
        settings.dataSourceName = textOf(held, number(Setting::DataSourceName));
    if (number(Setting::ConnectionParameters) >= 0)
        settings.connectionParameters = textOf(held, number(Setting::ConnectionParameters));
    if (system == servers::System::PGSQL) {
        // A multi-host connection keeps its hosts as members; a single-host
        // one keeps none.
        readMembers(held, number(Setting::MemberList), settings);
        if (const StoredValue *value = held.properties().find(number(Setting::PGSQLHostTypePreference)))
            if (const auto *preference = std::get_if<std::int32_t>(value))
                settings.targetSessionAttrs = targetSessionAttrsOf(*preference);
    }
    if (system == servers::System::MONGODB) {
        const auto intOf = [&held](std::int32_t property) -> std::int32_t {
            const StoredValue *value = held.properties().find(property);
            const auto *number = value ? std::get_if<std::int32_t>(value) : nullptr;
            return number ? *number : 0;
        };
        settings.srv = boolOf(held, number(Setting::UseSRVRecord));
        // The member list is left unread for a standalone server and for an SRV record, where DNS
        // supplies the hosts; stale members in the settings have no effect then.
        if (intOf(number(Setting::ConnMethod)) != ConnMethodStandalone_MONGODB && !settings.srv)
            readMembers(held, number(Setting::MemberList), settings);
        settings.replicaSet = textOf(held, number(Setting::ReplicaSetName));
        settings.authSource = textOf(held, number(Setting::AuthSource));
        settings.authMechanism = intOf(number(Setting::AuthMechanism));
        settings.x509Subject = textOf(held, number(Setting::X509SubjectName));
        settings.kerberosServiceName = textOf(held, number(Setting::KerberosServiceName));
        settings.kerberosPrincipal = textOf(held, number(Setting::KerberosPrincipal));
        if (boolOf(held, number(Setting::UseServerSelectionTimeout)))
            settings.serverSelectionTimeoutMs = int(uintOf(number(Setting::ServerSelectionTimeout)));
        if (boolOf(held, number(Setting::UseSocketTimeout)))
            settings.socketTimeoutMs = int(uintOf(number(Setting::SocketTimeout)));
    }
    // The caller holds the store's lock throughout this function, as the helpers called here read
    // the held object and do not copy it first.
    settings.useHttp = usesHttpTunnelLocked(held, system);
    readSshTunnelLocked(held, system, settings.ssh, tunnelSecrets);
    settings.ssl = number(Setting::UseSSL) >= 0 && boolOf(held, number(Setting::UseSSL));
    if (number(Setting::InitialSessionQueries) >= 0)
        settings.initialQueries = queryLines(textOf(held, number(Setting::InitialSessionQueries)));
    if (system == servers::System::SNOWFLAKE || system == servers::System::DAMENG) {
        if (const StoredValue *value = held.properties().find(number(Setting::ConfigMethod)))
            if (const auto *method = std::get_if<std::int32_t>(value))
                settings.configMethod = *method;
        if (system == servers::System::SNOWFLAKE) {
            settings.warehouse = textOf(held, number(Setting::WarehouseName));
            settings.role = textOf(held, number(Setting::ConnectionRole_SNOWFLAKE));
            settings.ssoUrl = textOf(held, number(Setting::NativeSSOUrl));
            settings.mfaPasscode = boolOf(held, number(Setting::UseMFAPasscode));
        }
    }
    if (system == servers::System::MSSQL) {
        if (const StoredValue *value = held.properties().find(number(Setting::AuthenticationType)))
            if (const auto *kind = std::get_if<std::int32_t>(value))
                settings.sqlServerAuthentication = *kind;
        settings.domain = textOf(held, number(Setting::Domain));
        // SQL Server has its own encryption switch, which replaces the value taken from the
        // general SSL switch above. This has to come before the SSL object is looked up, because
        // that lookup depends on settings.ssl.
        settings.ssl = boolOf(held, number(Setting::UseEncryption));
        settings.trustServerCertificate = boolOf(held, number(Setting::TrustServerCertificate));
        if (boolOf(held, number(Setting::UseExecutionTimeout)))
            settings.executionTimeout = int(uintOf(number(Setting::ExecutionTimeout)));
        settings.odbcDriver = textOf(held, number(Setting::NativeClientDriver));
    }
    // Without SSL, or without an SSL object, the function ends here and the certificate fields
    // keep their defaults. A setting that has nothing to do with SSL must be read above this
    // point.
    KorObject *ssl = settings.ssl ? static_cast<KorObject *>(handleOf(held, number(Setting::SSL))) : nullptr;
    if (!ssl)
        return;
    settings.sslMode = textOf(*ssl, SslProp::Mode);
    // Verification needs its own switch on and the weak-validation switch off; with both on, the
    // result is false.
    settings.sslVerify = boolOf(*ssl, SslProp::VerifyCAName) && !boolOf(*ssl, SslProp::WeakCertValidation);
    settings.sslRootCertificate = textOf(*ssl, SslProp::RootCert);
    // The root certificate wins, and the CA entry serves only when that one is empty.
    if (settings.sslRootCertificate.empty())
        settings.sslRootCertificate = textOf(*ssl, SslProp::CA);
    settings.sslCertificate = textOf(*ssl, SslProp::ClientCertFile);
    settings.sslKey = textOf(*ssl, SslProp::ClientKeyFile);
    if (const StoredValue *value = ssl->properties().find(SslProp::ClientKeyPassword))
        if (const auto *text = std::get_if<StoredText>(value))
            sslKeyPassword = *text;
    settings.sslRevocationList = textOf(*ssl, SslProp::CRLFile);
}

} // namespace

drivers::ConnectionSettings sqliteSettingsOf(void *settingsObject)
{
    // An object that is no longer in the store gives settings with nothing but the connection
    // type, not an error.
    drivers::ConnectionSettings settings;
    settings.connType = ccSQLITE;
    StoredText key;
    std::vector<StoredText> attachedKeys;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *object = ObjectStore::instance().findLocked(settingsObject);
        if (!object)
            return settings;
        const auto storedText = [](KorObject &holder, std::int32_t number) {
            const StoredValue *value = holder.properties().find(number);
            const auto *text = value ? std::get_if<StoredText>(value) : nullptr;
            return text ? *text : StoredText();
        };
        settings.user = textOf(*object, SettingsProp::Username);
        settings.database = textOf(*object, SettingsProp::DatabaseFile);
        settings.encrypted = boolOf(*object, SettingsProp::IsEncrypted);
        settings.useHttp = usesHttpTunnelLocked(*object, servers::System::SQLITE);
        // Key, cipher and page size are read only for an encrypted file, so values left over from
        // an earlier choice are ignored.
        if (settings.encrypted) {
            key = storedText(*object, SettingsProp::EncryptPassword);
            settings.cipherName = textOf(*object, SettingsProp::CipherName);
            const StoredValue *pageSize = object->properties().find(SettingsProp::CipherLegacyPageSize);
            const auto *size = pageSize ? std::get_if<std::int32_t>(pageSize) : nullptr;
            settings.cipherLegacyPageSize = size ? *size : 0;
        }
        if (ObjectElements *attached = listOf(*object, SettingsProp::AttachedDbList)) {
            for (const std::shared_ptr<KorObject> &entry : *attached) {
                drivers::Attachment attachment;
                attachment.alias = textOf(*entry, servers::AttachedDbEntryProp::Name);
                attachment.path = textOf(*entry, servers::AttachedDbEntryProp::Path);
                attachment.encrypted = boolOf(*entry, servers::AttachedDbEntryProp::IsEncrypted);
                // One entry is added for every attachment, an empty one when it is not encrypted,
                // so that both vectors keep the same indexes for the decryption after the lock.
                attachedKeys.push_back(attachment.encrypted
                                           ? storedText(*entry, servers::AttachedDbEntryProp::EncryptPassword)
                                           : StoredText());
                settings.attachments.push_back(std::move(attachment));
            }
        }
    }
    // The program's cipher decrypts outside the store's lock.
    // A file whose key is not kept (or whose kept key was refused) uses the
    // one typed at the prompt.
    settings.encryptionKey = plainSecret(key);
    // The account of a file key is the path of the database file, with port 0 and no user name. A
    // key typed for one file is thus not used for another after the path is changed.
    if (settings.encrypted)
        settings.encryptionKey = secretToUse(settingsObject, SecretKind::SQLiteKey, settings.database, 0,
                                             std::string(), std::move(settings.encryptionKey));
    // Attached files use only the key kept in their entry; a typed key is not looked up for them.
    for (std::size_t i = 0; i < settings.attachments.size(); ++i)
        settings.attachments[i].key = plainSecret(attachedKeys[i]);
    return settings;
}

namespace {

// The settings a connection object holds.
drivers::ConnectionSettings settingsOf(KorObject &server)
{
    // The handle is read in a short lock of its own, since the functions called below take the
    // store's lock themselves and a shared mutex must not be locked again by the thread that holds
    // it.
    const TCCConnType connType = connTypeOfServerType(server.type());
    void *held = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        held = handleOf(server, ServerProp::Settings);
    }
    if (connType != ccSQLITE)
        return serverSettingsOf(held, connType);
    return sqliteSettingsOf(held);
}

// SQLite numbers its versions as major * 1000000 + minor * 1000 + patch;
// the program's number is major * 10000 + minor * 100 + patch.
std::int32_t sqliteVersion()
{
    const int number = sqlite3_libversion_number();
    // For SQLite 3.45.1 the library reports 3045001: 3 * 10000 + 45 * 100 + 1 gives 34501.
    return (number / 1000000) * 10000 + (number / 1000 % 1000) * 100 + number % 1000;
}

// The database a connection's own session is connected to: the initial
// database of its settings, else the server's default (the user's name).
std::string ownDatabase(const drivers::ConnectionSettings &settings)
{
    return settings.database.empty() ? settings.user : settings.database;
}

// The handle serves as the key under which open outcomes and typed secrets are recorded, so it is
// passed on as it is and not followed here.
void *settingsObjectOf(KorObject &server)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return handleOf(server, ServerProp::Settings);
}

// A database of the server other than the connection's own one gets a
// session of its own: the connection's settings with that database.
Status openCatalogLocked(KorObject &catalog, Session &session)
{
    // The caller holds the session's callLock, so the check and the open that follows cannot race
    // with another thread's.
    if (session.connection)
        return Status::success();
    KorObject *server = liveObject(serverOf(&catalog));
    if (!server)
        return Status::failure("The connection no longer exists.");
    drivers::ConnectionSettings settings = settingsOf(*server);
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        // Only the database name differs from the connection's own settings; account, tunnel and
        // secrets stay the same, which is why no separate prompt is needed for a database.
        settings.database = textOf(catalog, 0);
    }
    Status status;
    session.connection = drivers::DriverRegistry::open(settings, status);
    // The outcome is noted for the connection's settings object, not for the database, so a
    // refusal met here makes the next ask for the connection show the prompt again.
    noteOpenOutcome(settingsObjectOf(*server), settings, session.connection ? Status::success() : status);
    // A driver may hand back no connection and yet leave the status ok; that case gets a general
    // message so that callers do not take it for a success.
    if (!session.connection)
        return status.ok ? Status::failure("The connection could not be opened.") : status;
    return Status::success();
}

Status openLocked(KorObject &server, Session &session)
{
    // A database session records no version facts; those belong to the connection object and are
    // written when its own session opens.
    if (kinds::isCatalog(server.type()))
        return openCatalogLocked(server, session);
    if (session.connection)
        return Status::success();
    prepareEmbeddedDefault(&server);
    Status status;
    // One copy of the settings serves both the open and the report of its outcome, so the report
    // names the secrets that were really tried, even if the settings object changes in between.
    const drivers::ConnectionSettings settings = settingsOf(server);
    session.connection = drivers::DriverRegistry::open(settings, status);
    noteOpenOutcome(settingsObjectOf(server), settings, session.connection ? Status::success() : status);
    if (!session.connection) {
        return status.ok ? Status::failure("The connection could not be opened.") : status;
    }
    if (settings.connType == ccSQLITE) {
        // SQLite has no server to ask, so the version is that of the library linked into the
        // program.
        ConnectionFacts facts{std::uint32_t(ccSQLITE), 0, sqliteVersion()};
        std::unique_lock locker(ObjectStore::instance().lock());
        server.setConnectionFacts(facts);
        setText(server, ServerProp::ServerVersionStr, sqlite3_libversion());
    }
    if (auto *postgres = dynamic_cast<drivers::PostgresConnection *>(session.connection.get())) {
        std::unique_lock locker(ObjectStore::instance().lock());
        // Facts that the object already has are kept and only the version number is replaced; new
        // facts are made when there are none. The exclusive lock is needed because the object is
        // written to.
        ConnectionFacts facts = server.connectionFacts().value_or(ConnectionFacts{std::uint32_t(ccPGSQL), 0, 0});
        facts.serverVersion = postgres->serverVersionNumber();
        server.setConnectionFacts(facts);
        setText(server, ServerProp::ServerVersionStr, postgres->serverVersion());
    }
    if (auto *maria = dynamic_cast<drivers::MariaDbConnection *>(session.connection.get())) {
        std::unique_lock locker(ObjectStore::instance().lock());
        // The connection type comes from the settings and is not fixed to one constant, as it is
        // for PostgreSQL and SQL Server.
        ConnectionFacts facts =
            server.connectionFacts().value_or(ConnectionFacts{std::uint32_t(settings.connType), 0, 0});
        facts.serverVersion = maria->serverVersionNumber();
        server.setConnectionFacts(facts);
        setText(server, ServerProp::ServerVersionStr, maria->serverVersion());
    }
    if (auto *mssql = dynamic_cast<drivers::MssqlConnection *>(session.connection.get())) {
        std::unique_lock locker(ObjectStore::instance().lock());
        ConnectionFacts facts = server.connectionFacts().value_or(ConnectionFacts{std::uint32_t(ccMSSQL), 0, 0});
        facts.serverVersion = mssql->serverVersionNumber();
        server.setConnectionFacts(facts);
    }
    // The systems that report their version themselves (Redis, ODBC, MongoDB).
    if (std::string reported = session.connection->serverVersion(); !reported.empty()) {
        std::unique_lock locker(ObjectStore::instance().lock());
        setText(server, ServerProp::ServerVersionStr, reported);
    }
    return Status::success();
}

} // namespace

namespace {

// What the settings object holds for its own endpoint, without asking any
// Sentinel.
drivers::ConnectionSettings endpointSettingsOf(void *settingsObject, TCCConnType connType)
{
    drivers::ConnectionSettings settings;
    settings.connType = connType;
    // A type without a server system has no setting numbers to read with, so the result carries
    // the type alone.
    const std::optional<servers::System> system = servers::systemOfConnType(connType);
    if (!system)
        return settings;
    StoredText password, sslKeyPassword;
    TunnelSecrets tunnelSecrets;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *held = ObjectStore::instance().findLocked(settingsObject);
        if (!held)
            return settings;
        // The user name is read here, in the same locked section as the rest, so that account and
        // secrets come from one state of the settings.
        settings.user = textOf(*held, servers::settingNumber(servers::Setting::Username, *system));
        readServerSettings(*held, *system, settings, password, tunnelSecrets, sslKeyPassword);
    }
    // A connection that keeps no password uses the one typed at the
    // prompt, as it does in place of a kept one the server refused.
    settings.password = secretToUse(settingsObject, SecretKind::Login, settings.host, settings.port, settings.user,
                                    plainSecret(password));
    // A locked client key whose pass phrase is not kept opens with the one
    // typed at the prompt.
    settings.sslKeyPassword = plainSecret(sslKeyPassword);
    // Unlike the login, a typed pass phrase is used here only when none is kept. It belongs to the
    // key file's path, so it is not looked up when the settings name no key file.
    if (settings.sslKeyPassword.empty() && !settings.sslKey.empty())
        if (std::optional<std::string> typed =
                typedSecretOf(settingsObject, SecretKind::SSLKeyPassphrase, settings.sslKey, 0, std::string()))
            settings.sslKeyPassword = std::move(*typed);
    if (settings.ssh.use) {
        drivers::SshTunnelSettings &ssh = settings.ssh;
        // The tunnel's password belongs to the SSH host, port and user, its pass phrase to the key
        // file alone. The same key used for two SSH servers therefore has the same account for its
        // pass phrase.
        ssh.password = secretToUse(settingsObject, SecretKind::SSHPassword, ssh.host, ssh.port, ssh.user,
                                   plainSecret(tunnelSecrets.password));
        ssh.passphrase = secretToUse(settingsObject, SecretKind::SSHPassphrase, ssh.keyFile, 0, std::string(),
                                     plainSecret(tunnelSecrets.passphrase));
    }
    return settings;
}

} // namespace

drivers::ConnectionSettings serverSettingsOf(void *settingsObject, TCCConnType connType)
{
    // The store's lock has been released again when this returns; it is taken a second time below,
    // and the object is looked up anew because it may have gone meanwhile.
    drivers::ConnectionSettings settings = endpointSettingsOf(settingsObject, connType);
    if (connType != ccREDIS)
        return settings;
    // A Redis connection through a Sentinel reaches the master the Sentinel
    // names for its group.
    using servers::Setting;
    const auto number = [](Setting setting) { return servers::settingNumber(setting, servers::System::REDIS); };
    bool throughSentinel = false;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *held = ObjectStore::instance().findLocked(settingsObject);
        if (!held)
            return settings;
        if (const StoredValue *value = held->properties().find(number(Setting::RedisConnectionType)))
            if (const auto *type = std::get_if<std::int32_t>(value))
                throughSentinel = *type == std::int32_t(ConnectionTypeSentinel_REDIS);
        if (throughSentinel)
            settings.sentinelMaster = textOf(*held, number(Setting::SentinelMasterName));
    }
    // Called after the locked block, since reading the Sentinel's settings takes the store's lock
    // itself. The result is kept beside the connection's own settings, which still describe the
    // login to the master.
    if (throughSentinel)
        settings.sentinel = std::make_shared<const drivers::ConnectionSettings>(sentinelSettingsOf(settingsObject));
    return settings;
}

namespace {

bool isSqliteConnection(void *server)
{
    const KorObject *object = liveObject(server);
    return object && connTypeOfServerType(object->type()) == ccSQLITE;
}

// Opens target's session (a connection or one of its databases) and runs
// work on it, when given. The secrets are asked before the session's lock is
// taken: the prompt waits for the main thread, which may want the lock
// meanwhile. A server that refuses them asks again, with its answer.
Status openAsking(void *server, void *target, Session &session, KorPopAskConnPasswordDialogFn ask,
                  const std::function<Status(drivers::DriverConnection &)> *work)
{
    // With a limit of 3 the server is tried at asked 0, 1 and 2; a refusal at 2 meets 2 + 1 >= 3
    // and is returned to the caller.
    for (int asked = 0;; ++asked) {
        if (const Status given = askPasswordIfNeeded(server, ask); !given)
            return given;
        // Held through both the open and the work, so calls on one connection run one after
        // another. The work must not use the same session again, as this mutex cannot be locked
        // twice by one thread. The guard ends with each round, which frees the lock before the
        // next prompt.
        std::lock_guard locker(session.callLock);
        // Looked up only now, because the object can go while the prompt is open or while this
        // thread waits for the lock.
        KorObject *object = liveObject(target);
        if (!object)
            return Status::failure(target == server ? "The connection no longer exists."
                                                    : "The database no longer exists.");
        const Status status = openLocked(*object, session);
        // A session that is already open succeeds at once, so later calls get here without a new
        // sign-in. Without work, the successful open is itself the answer.
        if (status)
            return work ? (*work)(*session.connection) : status;
        // A database file's wrong key is asked for at the next open.
        if (!status.refused || asked + 1 >= MaxAsksAfterRefusal || isSqliteConnection(server) ||
            !canAskForSecrets(ask))
            return status;
    }
}

} // namespace

// Opening a connection that is already open succeeds and keeps its present driver connection.
Status openServer(void *server, KorPopAskConnPasswordDialogFn ask)
{
    const std::shared_ptr<Session> session = sessionOf(server);
    if (!session)
        return Status::failure("This object is not a connection.");
    return openAsking(server, server, *session, ask, nullptr);
}

namespace {

void closeSession(Session &session)
{
    // Taking the lock waits for a call in progress. The connection is moved out under it and
    // closed after it is released, so the session already counts as closed while the driver shuts
    // down, and a new open need not wait for that.
    std::unique_ptr<drivers::DriverConnection> closing;
    {
        std::lock_guard locker(session.callLock);
        closing = std::move(session.connection);
    }
    if (closing)
        closing->close();
}

// The sessions of the databases of server that have sessions of their own.
std::vector<std::shared_ptr<Session>> catalogSessionsOf(void *server)
{
    // The registry is copied first, so that the object lookups below run without its lock. The
    // shared pointers in the copy keep the sessions valid even if the registry drops them
    // meanwhile.
    std::vector<std::pair<const void *, std::shared_ptr<Session>>> all;
    {
        Registry &made = registry();
        std::lock_guard locker(made.lock);
        for (const auto &[key, entry] : made.sessions)
            all.emplace_back(key, entry.session);
    }
    std::vector<std::shared_ptr<Session>> found;
    for (const auto &[key, session] : all) {
        // A key is just an address and its object may have gone since the copy, so it is checked
        // before its type is read.
        KorObject *object = liveObject(key);
        if (object && kinds::isCatalog(object->type()) && serverOf(key) == server)
            found.push_back(session);
    }
    return found;
}

} // namespace

bool closeServer(void *server)
{
    // A database object is turned away here although it can have a session; databases are closed
    // together with their connection. For a connection the result is true even if nothing was
    // open.
    KorObject *object = liveObject(server);
    if (!object || !kinds::isServer(object->type()))
        return false;
    // The database sessions are closed as well, or they would stay signed in with the account
    // after the connection itself is closed.
    for (const std::shared_ptr<Session> &catalogSession : catalogSessionsOf(server))
        closeSession(*catalogSession);
    if (const std::shared_ptr<Session> session = sessionOf(server, false))
        closeSession(*session);
    // Closed on purpose (or its passwords reset): what was typed for its
    // accounts is asked for again at the next open.
    forgetTypedSecretsOf(server, settingsOf(*object));
    return true;
}

bool isServerOpen(void *server)
{
    // Asking does not create a session. Where one exists, the answer waits until a running open or
    // call has released the lock.
    const std::shared_ptr<Session> session = sessionOf(server, false);
    if (!session)
        return false;
    std::lock_guard locker(session->callLock);
    return session->connection != nullptr;
}

Status withConnection(void *server, const std::function<Status(drivers::DriverConnection &)> &work)
{
    // Null as the ask routine below means that a needed secret is asked for through the registered
    // callback table.
    const std::shared_ptr<Session> session = sessionOf(server);
    if (!session)
        return Status::failure("The object belongs to no connection.");
    return openAsking(server, server, *session, nullptr, &work);
}

Status withDatabaseConnection(void *object, const std::function<Status(drivers::DriverConnection &)> &work)
{
    void *server = serverOf(object);
    void *catalog = tree::enclosing(object, tree::Enclosing::Catalog);
    KorObject *serverObject = liveObject(server);
    KorObject *catalogObject = liveObject(catalog);
    // An object with no database above it, such as one that sits directly under the connection,
    // works with the connection's own session.
    if (!serverObject || !catalogObject)
        return withConnection(server, work);
    std::string database;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        database = textOf(*catalogObject, 0);
    }
    // If the connection starts in "app", an object in "app" shares the connection's session, while
    // one in "sales" gets a session of its own. The names are compared exactly, including upper
    // and lower case.
    if (database == ownDatabase(settingsOf(*serverObject)))
        return withConnection(server, work);
    const std::shared_ptr<Session> session = sessionOf(catalog);
    if (!session)
        return Status::failure("The object belongs to no connection.");
    // The secrets are asked for the connection, but the session that is locked and opened is the
    // database's.
    return openAsking(server, catalog, *session, nullptr, &work);
}

void beginUse(void *server)
{
    // The session is created if there is none, but no connection is opened by this.
    if (const std::shared_ptr<Session> session = sessionOf(server)) {
        std::lock_guard locker(session->callLock);
        ++session->uses;
    }
}

void endUse(void *server)
{
    // Ending a use does not create a session, and an end without a matching begin leaves the count
    // at 0.
    if (const std::shared_ptr<Session> session = sessionOf(server, false)) {
        std::lock_guard locker(session->callLock);
        if (session->uses > 0)
            --session->uses;
    }
}

void *serverOf(const void *object) { return tree::enclosing(object, tree::Enclosing::Server); }

// The result is a copy that holds the secrets in plain text, so it should be kept no longer than
// needed. An object that is gone or is no connection gives default settings.
drivers::ConnectionSettings connectionSettingsOf(void *server)
{
    KorObject *object = liveObject(server);
    if (!object || connTypeOfServerType(object->type()) == ccUnknown)
        return {};
    return settingsOf(*object);
}

// No value means that no choice applies: the system has no such list, the switch is off, or the
// list is empty. A returned set thus has at least one name, and callers need not treat an empty
// set as hiding everything.
std::optional<std::set<std::string>> chosenDatabasesOf(void *server)
{
    KorObject *object = liveObject(server);
    if (!object)
        return std::nullopt;
    const std::optional<servers::System> system = servers::systemOfConnType(connTypeOfServerType(object->type()));
    if (!system)
        return std::nullopt;
    const auto number = [&system](servers::Setting setting) { return servers::settingNumber(setting, *system); };
    if (number(servers::Setting::UseCustomDbList) < 0)
        return std::nullopt;
    // The handle is read and resolved under one lock, so the settings object cannot be replaced
    // between the two steps.
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *held = ObjectStore::instance().findLocked(handleOf(*object, ServerProp::Settings));
    if (!held || !boolOf(*held, number(servers::Setting::UseCustomDbList)))
        return std::nullopt;
    std::set<std::string> names;
    if (ObjectElements *entries = listOf(*held, number(servers::Setting::CustomDbList)))
        for (const std::shared_ptr<KorObject> &entry : *entries)
            names.insert(textOf(*entry, 0));
    if (names.empty())
        return std::nullopt;
    return names;
}

std::string initialDatabaseOf(void *server)
{
    // SQLite works on files and has no initial database on a server, so it gives an empty name,
    // like an object that is no connection.
    const drivers::ConnectionSettings settings = connectionSettingsOf(server);
    if (settings.connType == ccUnknown || settings.connType == ccSQLITE)
        return {};
    return ownDatabase(settings);
}

} // namespace korlib::dbtree

namespace korlib::dbtree {

// Opens a connection that belongs to the caller alone: it is not put into the registry, takes no
// session lock and ends with the returned pointer, so long work on it does not block the tree. A
// null result comes with a failure in status.
std::unique_ptr<drivers::DriverConnection> openOwnConnection(void *object, Status &status, bool oneThread)
{
    KorObject *server = liveObject(serverOf(object));
    if (!server) {
        status = Status::failure("The object belongs to no connection.");
        return nullptr;
    }
    prepareEmbeddedDefault(server);
    for (int asked = 0;; ++asked) {
        if (status = askPasswordIfNeeded(server); !status)
            return nullptr;
        // Read again in every round, since a secret typed after a refusal reaches the driver only
        // through fresh settings.
        drivers::ConnectionSettings settings = settingsOf(*server);
        settings.oneThread = oneThread;
        // An object inside a database connects to that database directly. Its name is not compared
        // with the connection's own one, as there is no shared session to choose here.
        if (KorObject *catalog = liveObject(tree::enclosing(object, tree::Enclosing::Catalog))) {
            std::shared_lock locker(ObjectStore::instance().lock());
            settings.database = textOf(*catalog, 0);
        }
        std::unique_ptr<drivers::DriverConnection> connection = drivers::DriverRegistry::open(settings, status);
        noteOpenOutcome(settingsObjectOf(*server), settings, connection ? Status::success() : status);
        if (connection)
            return connection;
        if (status.ok)
            status = Status::failure("The connection could not be opened.");
        // The limit counts as in openAsking: after the third refused try the status goes back to
        // the caller. Failures that are not a refusal end the loop at the first try.
        if (!status.refused || asked + 1 >= MaxAsksAfterRefusal || settings.connType == ccSQLITE ||
            !canAskForSecrets(nullptr))
            return nullptr;
    }
}

} // namespace korlib::dbtree

namespace korlib::dbtree {

drivers::ConnectionSettings sentinelSettingsOf(void *settingsObject)
{
    using servers::Setting;
    const auto number = [](Setting setting) { return servers::settingNumber(setting, servers::System::REDIS); };
    // The connection's own endpoint is the starting point, so timeouts, tunnel and the like carry
    // over; the fields below then replace what differs for the Sentinel.
    drivers::ConnectionSettings settings = endpointSettingsOf(settingsObject, ccREDIS);
    StoredText password;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *held = ObjectStore::instance().findLocked(settingsObject);
        if (!held)
            return settings;
        // An empty Sentinel host or a port of 0 leaves the connection's own value in place. With
        // no Sentinel port and a connection port of 6379, the result is 6379; the default port
        // further down applies only when neither is set.
        if (const std::string host = textOf(*held, number(Setting::SentinelHostnameMain)); !host.empty())
            settings.host = host;
        if (const StoredValue *value = held->properties().find(number(Setting::SentinelPortMain)))
            if (const auto *port = std::get_if<std::uint32_t>(value); port && *port)
                settings.port = int(*port);
        settings.user = textOf(*held, number(Setting::SentinelUsername));
        settings.ssl = boolOf(*held, number(Setting::SentinelUseSSL));
        if (const StoredValue *value = held->properties().find(number(Setting::SentinelPassword)))
            if (const auto *text = std::get_if<StoredText>(value))
                password = *text;
    }
    // A Sentinel has no numbered databases to choose.
    settings.database.clear();
    if (settings.host.empty())
        settings.host = "127.0.0.1";
    if (settings.port <= 0)
        settings.port = 26379;
    // Replaces the database login taken over from the endpoint settings even when it is empty, so
    // that login is not sent to the Sentinel.
    settings.password = plainSecret(password);
    // Looked up after the default host and port are filled in, because they are part of the
    // account that a typed password is matched against.
    if (settings.password.empty())
        if (std::optional<std::string> typed = typedSecretOf(settingsObject, SecretKind::SentinelPassword,
                                                             settings.host, settings.port, settings.user))
            settings.password = std::move(*typed);
    // Derived from what is there: 0 without a password, 1 with a password alone, 2 with user name
    // and password. A user name without a password still gives 0.
    settings.authenticationMode = settings.password.empty() ? 0 : (settings.user.empty() ? 1 : 2);
    return settings;
}

drivers::Status schemaNamesOf(void *server, std::vector<std::string> &names)
{
    // The work only fills this local list while the session is held; the names are copied after
    // the session is free again.
    std::vector<drivers::SchemaInfo> schemas;
    const drivers::Status status = withConnection(
        server, [&](drivers::DriverConnection &connection) { return connection.listSchemas(schemas); });
    // Names from an earlier call are removed even when the listing failed, so callers have to
    // check the status before they take an empty list for a server without databases.
    names.clear();
    for (const drivers::SchemaInfo &schema : schemas)
        names.push_back(schema.name);
    return status;
}

} // namespace korlib::dbtree
