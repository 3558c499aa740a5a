// Connection settings: which core property each system binds each setting
// to (or none), the writers of secrets, the Sentinel address lists, the
// object lists, the sub-objects of new settings and the compatibility
// overrides, over the real libkor's connections of each system.
#include "ModelTestSupport.h"

#include "CMServerOverrides.h"
#include "CMServerSettingsSystems.h"
#include "CMServerSystems.h"

#include <functional>
#include <memory>

namespace {

using namespace modeltest;
using TS = TCMServerSettings;

// ---- What reaches the core library, recorded past it ---------------------------

struct CoreCall {
    // None is the state after a reset. String and integer writes share PlainWrite, while
    // SecretWrite comes from the encrypting entry alone, so a test can tell by the kind whether a
    // secret went the right way.
    enum Kind { None, Read, PlainWrite, SecretWrite, Insert } kind = None;
    // The start value matches no number that a test expects, so a record nobody filled cannot pass
    // for a real call.
    qint32 property = -100;
    // Filled by inserts; the other kinds leave it 0 through the default argument of record().
    quint32 objectType = 0;
};
// The stubs below are lambdas without captures, turned into plain function pointers by the unary
// plus. They cannot carry state of their own, so what they see has to go into variables at file
// level.
CoreCall lastCall;
int callCount = 0;

// Overwrites the previous call, so after several calls just the last one can be examined;
// callCount is what shows that there were more.
void record(CoreCall::Kind kind, qint32 property, quint32 objectType = 0)
{
    lastCall = {kind, property, objectType};
    ++callCount;
}

// Puts stubs in the place of the core entries listed as members, so an accessor can run without a
// real object behind it. Calls through an entry that has no swap here are not counted, so a case
// that needs another entry has to add its swap first. Tests build one instance per case.
class RecordedCore {
public:
    // Members are initialised before this body runs, so the stubs are already in place when the
    // record is cleared, and counts of an earlier case do not leak into the next.
    RecordedCore()
    {
        lastCall = {};
        callCount = 0;
    }

private:
    // The text is handed back through the out parameter, so the stub has to set it; otherwise the
    // caller would go on with whatever the pointer held before.
    EntrySwap<kor::objectReadString_t> readString{
        kor::objectReadString, +[](void *, std::int32_t p, std::int32_t, char **out) {
            record(CoreCall::Read, p);
            *out = nullptr;
        }};
    EntrySwap<kor::objectReadInt_t> readInt{kor::objectReadInt, +[](void *, std::int32_t p, std::int32_t) {
                                                record(CoreCall::Read, p);
                                                return 0;
                                            }};
    EntrySwap<kor::objectReadUInt_t> readUInt{kor::objectReadUInt, +[](void *, std::int32_t p, std::int32_t) {
                                                  record(CoreCall::Read, p);
                                                  return 0u;
                                              }};
    EntrySwap<kor::objectReadBool_t> readBool{kor::objectReadBool, +[](void *, std::int32_t p, std::int32_t) -> ZBool {
                                                  record(CoreCall::Read, p);
                                                  return 0;
                                              }};
    // Returning null gives the accessor no handle to work on, so the test sees the property number
    // without needing a sub-object.
    EntrySwap<kor::objectReadObject_t> readObject{
        kor::objectReadObject, +[](void *, std::int32_t p, std::int32_t) -> void * {
            record(CoreCall::Read, p);
            return nullptr;
        }};
    EntrySwap<kor::objectWriteString_t> writeString{
        kor::objectWriteString,
        +[](void *, std::int32_t p, const char *, std::int32_t) { record(CoreCall::PlainWrite, p); }};
    // This entry takes one more leading pointer than the plain writer, which is why the property
    // is the third argument here and the second above.
    EntrySwap<kor::objectWriteEncryptedString_t> writeSecret{
        kor::objectWriteEncryptedString,
        +[](void *, void *, std::int32_t p, const char *, std::int32_t) { record(CoreCall::SecretWrite, p); }};
    EntrySwap<kor::objectWriteInt_t> writeInt{
        kor::objectWriteInt, +[](void *, std::int32_t p, std::int32_t, std::int32_t) { record(CoreCall::PlainWrite, p); }};
    // The requested type is kept as well, because the property number alone does not tell what
    // kind of entry was asked for. Nothing is created, and the caller gets null.
    EntrySwap<kor::objectInsertNewObject_t> insertNew{
        kor::objectInsertNewObject, +[](void *, void *, std::int32_t p, std::uint32_t type, std::int32_t) -> void * {
            record(CoreCall::Insert, p, type);
            return nullptr;
        }};
};

// Makes the wrapper class that belongs to the system and hands its ownership to the caller. The
// static_cast checks nothing, so connType must be one whose class derives from TS. No handle is
// set here, so use it while a RecordedCore stands in for the library.
std::unique_ptr<TS> settingsOf(TCCConnType connType)
{
    TCMBaseClass cmClass = SettingsClassOfConnType(connType);
    return std::unique_ptr<TS>(static_cast<TS *>(cmClass->Create()));
}

using ServerSettingsTest = ModelTest;

// ---- The binding matrix ---------------------------------------------------------

struct BindingCase {
    TCCConnType connType;
    const char *what;
    // Calls one accessor and drops its result, since what counts is the call that reaches the
    // stubs.
    std::function<void(TS &)> run;
    qint32 property; // -1: no core-library call
};

// Numbers have a meaning only together with the system: Hostname is 25 for Snowflake, 29 for
// MongoDB and unbound for ODBC and SQLite, while 46 is UseCompatibilityMode for MySQL and
// SentinelSSL for Redis. A new row therefore needs the number of its own system, not one copied
// from a neighbour.
const BindingCase bindingCases[] = {
    {ccODBC, "Hostname", [](TS &s) { s.Hostname(); }, -1},
    {ccODBC, "ServiceProvider", [](TS &s) { s.ServiceProvider(); }, -1},
    {ccODBC, "ConnectionString", [](TS &s) { s.ConnectionString(); }, 18},
    {ccSNOWFLAKE, "Hostname", [](TS &s) { s.Hostname(); }, 25},
    {ccSNOWFLAKE, "Port", [](TS &s) { s.Port(); }, -1},
    {ccSNOWFLAKE, "DataSourceName", [](TS &s) { s.DataSourceName(); }, 19},
    {ccSNOWFLAKE, "Username", [](TS &s) { s.Username(); }, 20},
    {ccSNOWFLAKE, "SavePassword", [](TS &s) { s.SavePassword(); }, 22},
    {ccSNOWFLAKE, "UseSSH", [](TS &s) { s.UseSSH(); }, 33},
    {ccSNOWFLAKE, "WarehouseName", [](TS &s) { s.WarehouseName(); }, 31},
    {ccDAMENG, "Port", [](TS &s) { s.Port(); }, 26},
    {ccDAMENG, "UseSSH", [](TS &s) { s.UseSSH(); }, 28},
    {ccDAMENG, "ConfigMethod", [](TS &s) { s.ConfigMethod(); }, 17},
    {ccDAMENG, "WarehouseName", [](TS &s) { s.WarehouseName(); }, -1},
    {ccMARIADB, "UseCompatibilityMode", [](TS &s) { s.UseCompatibilityMode(); }, -1},
    {ccMARIADB, "Compatibility", [](TS &s) { s.GetCompatibility(); }, -1},
    {ccMARIADB, "UseSocketFile", [](TS &s) { s.UseSocketFile(); }, 36},
    {ccMYSQL, "UseCompatibilityMode", [](TS &s) { s.UseCompatibilityMode(); }, 46},
    {ccMYSQL, "Compatibility", [](TS &s) { s.GetCompatibility(); }, 47},
    {ccREDIS, "InitialSessionQueries", [](TS &s) { s.InitialSessionQueries(); }, -1},
    {ccREDIS, "SessionLimit", [](TS &s) { s.SessionLimit(); }, 3},
    {ccREDIS, "RedisConnectionType", [](TS &s) { s.RedisConnectionType(); }, 18},
    {ccREDIS, "SentinelSSL", [](TS &s) { s.GetSentinelSSL(); }, 46},
    {ccREDIS, "SentinelMasterName", [](TS &s) { s.SentinelMasterName(); }, 47},
    {ccMONGODB, "ConnectionTimeout", [](TS &s) { s.ConnectionTimeout(); }, 42},
    {ccMONGODB, "KerberosPrincipal", [](TS &s) { s.KerberosPrincipal(); }, 20},
    {ccMONGODB, "Hostname", [](TS &s) { s.Hostname(); }, 29},
    {ccMSSQL, "ConnectionTimeout", [](TS &s) { s.ConnectionTimeout(); }, 31},
    {ccMSSQL, "PortSpecified", [](TS &s) { s.PortSpecified(); }, 20},
    {ccMSSQL, "Username", [](TS &s) { s.Username(); }, 21},
    {ccPGSQL, "IsAutoConnect", [](TS &s) { s.IsAutoConnect(); }, 25},
    {ccPGSQL, "PGSQLHostTypePreference", [](TS &s) { s.PGSQLHostTypePreference(); }, 24},
    {ccPGSQL, "ClientCharacterSet", [](TS &s) { s.ClientCharacterSet(); }, -1},
    {ccORA, "IsAutoConnect", [](TS &s) { s.IsAutoConnect(); }, 31},
    {ccORA, "OracleCharsetID", [](TS &s) { s.OracleCharsetID(); }, 34},
    {ccORA, "UseSSL", [](TS &s) { s.UseSSL(); }, -1},
    {ccSQLITE, "Hostname", [](TS &s) { s.Hostname(); }, -1},
    {ccSQLITE, "UseSSH", [](TS &s) { s.UseSSH(); }, -1},
    {ccSQLITE, "DatabaseFile", [](TS &s) { s.DatabaseFile(); }, 22},
    {ccSQLITE, "HTTPTunnel", [](TS &s) { s.GetHTTPTunnel(); }, 33},
    {ccSQLITE, "CipherLegacyPageSize", [](TS &s) { s.CipherLegacyPageSize(); }, 30},
    {ccPGSQL, "AddMemberEntry", [](TS &s) { s.AddMemberEntry(); }, 20},
    {ccORA, "AddCustomDatabase", [](TS &s) { s.AddCustomDatabase(); }, 33},
    {ccSQLITE, "AddCustomDatabase", [](TS &s) { s.AddCustomDatabase(); }, -1},
    {ccSQLITE, "AddAttachedDatabase", [](TS &s) { s.AddAttachedDatabase(); }, 31},
    {ccMYSQL, "AddAttachedDatabase", [](TS &s) { s.AddAttachedDatabase(); }, -1},
    {ccODBC, "write Port", [](TS &s) { s.setPort(3306); }, -1},
};

TEST_F(ServerSettingsTest, EachSystemReachesItsOwnPropertyNumberOrNone)
{
    for (const BindingCase &c : bindingCases) {
        // Built before the wrapper, so core calls made while the wrapper is constructed would be
        // counted too, and the wrapper is destroyed before the recorder.
        RecordedCore core;
        std::unique_ptr<TS> settings = settingsOf(c.connType);
        c.run(*settings);
        // For an unbound setting the count says it all; lastCall still holds its reset value and
        // is not looked at.
        if (c.property < 0) {
            EXPECT_EQ(callCount, 0) << c.what << " of system " << c.connType;
        } else {
            // Exactly one call is allowed: an accessor that asked the core twice would fail even
            // if both calls used the right number.
            EXPECT_EQ(callCount, 1) << c.what << " of system " << c.connType;
            EXPECT_EQ(lastCall.property, c.property) << c.what << " of system " << c.connType;
        }
    }
}

TEST_F(ServerSettingsTest, NewEntriesAreMadeOfTheirOwnTypes)
{
    // The matrix above checks the property an entry is inserted into; these cases check the object
    // type that is requested along with it.
    const struct {
        TCCConnType connType;
        std::function<void(TS &)> add;
        TCMObjectType type;
    } cases[] = {
        {ccMONGODB, [](TS &s) { s.AddMemberEntry(); }, ServerSettingsMemberEntry},
        {ccMSSQL, [](TS &s) { s.AddCustomDatabase(); }, ServerSettingsCustomDbEntry},
        {ccSQLITE, [](TS &s) { s.AddAttachedDatabase(); }, ServerSettingsAttachedDbEntry},
    };
    for (const auto &c : cases) {
        RecordedCore core;
        // The temporary wrapper lives until the end of this statement, long enough for the insert;
        // the expectations below need just the recorded call.
        c.add(*settingsOf(c.connType));
        EXPECT_EQ(lastCall.kind, CoreCall::Insert);
        EXPECT_EQ(lastCall.objectType, quint32(c.type));
    }
}

// ---- Secrets ------------------------------------------------------------------------

TEST_F(ServerSettingsTest, EverySecretGoesThroughTheEncryptingWriter)
{
    // The writers belong to different classes, so each case is a complete function that makes its
    // own object. Property numbers are local to a class: 3 is the client-key password of TCMSSL
    // and also the encryption password of an attached database.
    const struct {
        const char *what;
        std::function<void()> write;
        qint32 property;
    } cases[] = {
        {"SQLite password", [] { settingsOf(ccSQLITE)->setPassword(QStringLiteral("p")); }, 19},
        {"MySQL password", [] { settingsOf(ccMYSQL)->setPassword(QStringLiteral("p")); }, 21},
        {"Snowflake password", [] { settingsOf(ccSNOWFLAKE)->setPassword(QStringLiteral("p")); }, 21},
        {"SQLite encryption password", [] { settingsOf(ccSQLITE)->setEncryptPassword(QStringLiteral("p")); }, 28},
        {"Sentinel password", [] { settingsOf(ccREDIS)->setSentinelPassword(QStringLiteral("p")); }, 39},
        {"SSL client-key password", [] { TCMSSL ssl; ssl.setClientKeyPassword(QStringLiteral("p")); }, 3},
        {"attached-database password",
         [] {
             TCMServerSettingsAttachedDbEntry entry;
             entry.setEncryptPassword(QStringLiteral("p"));
         },
         3},
        {"SSH password", [] { TCMSSHTunnel ssh; ssh.SetPassword(QStringLiteral("p")); }, 4},
        {"SSH pass phrase", [] { TCMSSHTunnel ssh; ssh.SetPassphrase(QStringLiteral("p")); }, 6},
        {"HTTP proxy password", [] { TCMHTTPTunnel http; http.SetProxyPassword(QStringLiteral("p")); }, 15},
    };
    for (const auto &c : cases) {
        RecordedCore core;
        c.write();
        EXPECT_EQ(callCount, 1) << c.what;
        // This is the check that matters most: a password sent through the plain writer would
        // still have the right count and property, but its kind would be PlainWrite.
        EXPECT_EQ(lastCall.kind, CoreCall::SecretWrite) << c.what;
        EXPECT_EQ(lastCall.property, c.property) << c.what;
    }
}

// ---- Over libkor's connections ----------------------------------------------------------

class ServerSettingsLibkorTest : public ModelTest {
protected:
    // The active settings of a new connection of connType, registered.
    TS *activeSettingsOf(TCCConnType connType)
    {
        void *server = kor::newServer(facade.FCCHandle, nullptr, connType);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failure is noted
        // here and the helper carries on.
        EXPECT_NE(server, nullptr);
        void *handle = nullptr;
        // Property 10 of the connection holds the handle of its active settings, which is read
        // straight from the core and not through a connection wrapper.
        Direct(server, [&](void *a) { handle = kor::objectReadObject(a, 10, -1); });
        // The cast gives null when the wrapper is of another class, so callers should check the
        // result before use. The tests use the pointer without deleting it.
        return dynamic_cast<TS *>(ObtainCMBaseByHandle(handle, true));
    }
};

TEST_F(ServerSettingsLibkorTest, EachSystemsSettingsGetTheirClass)
{
    const std::pair<TCCConnType, TCMBaseClass> cases[] = {
        {ccMYSQL, CMClassOf<TCMServerSettings_MYSQL>()},
        {ccSNOWFLAKE, CMClassOf<TCMServerSettings_ODBC_SNOWFLAKE>()},
        {ccDAMENG, CMClassOf<TCMServerSettings_ODBC_DAMENG>()},
        {ccSQLITE, CMClassOf<TCMServerSettings_SQLITE>()},
    };
    for (const auto &[connType, cmClass] : cases) {
        TS *settings = activeSettingsOf(connType);
        ASSERT_NE(settings, nullptr) << connType;
        // typeid compares the exact class. A wrapper of a common base would get through the
        // dynamic_cast in activeSettingsOf, but it fails here.
        EXPECT_EQ(typeid(*settings), cmClass->Type) << connType;
    }
    // No connection is made for the conceptual type, nor without a facade handle; both give null.
    EXPECT_EQ(kor::newServer(facade.FCCHandle, nullptr, ccConceptual), nullptr);
    EXPECT_EQ(kor::newServer(nullptr, nullptr, ccMYSQL), nullptr);
}

TEST_F(ServerSettingsLibkorTest, ClearingSentinelsKeepsHostsAndPortsPaired)
{
    TS *settings = activeSettingsOf(ccREDIS);
    ASSERT_NE(settings, nullptr);
    TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
    settings->AddSentinelAddress(QStringLiteral("h1"), 26379);
    settings->AddSentinelAddress(QStringLiteral("h2"), 26380);
    ASSERT_EQ(settings->SentinelAddressCount(), 2u);
    // Indexes start at 0, so index 1 is the address added second, with its own port.
    EXPECT_EQ(settings->GetSentinelAddressAtIndex(1), qMakePair(QStringLiteral("h2"), 26380u));

    // If clearing emptied the hosts but left the ports, the next address added would come back as
    // h3 with the old port 26379. Adding one address after the clear brings such a shift to light.
    settings->ClearSentinelAddressList();
    settings->AddSentinelAddress(QStringLiteral("h3"), 1);
    EXPECT_EQ(settings->SentinelAddressCount(), 1u);
    EXPECT_EQ(settings->GetSentinelAddressAtIndex(0), qMakePair(QStringLiteral("h3"), 1u));
    // Counts the entries of list 44 directly, so a leftover there shows even if
    // SentinelAddressCount is right.
    EXPECT_EQ(settings->readListCount(44), 1);
}

TEST_F(ServerSettingsLibkorTest, SentinelAddressesOfASystemWithoutThemAreEmpty)
{
    TS *settings = activeSettingsOf(ccMYSQL);
    TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
    // On a system without Sentinels the address is dropped silently, and reading index 0 of the
    // empty list gives an empty host and port 0.
    settings->AddSentinelAddress(QStringLiteral("h1"), 26379);
    EXPECT_EQ(settings->SentinelAddressCount(), 0u);
    EXPECT_EQ(settings->GetSentinelAddressAtIndex(0), qMakePair(QString(), 0u));
}

TEST_F(ServerSettingsLibkorTest, RemovingAnEntryMovesTheOnesBehindItDown)
{
    TS *settings = activeSettingsOf(ccORA);
    TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
    void *first = settings->AddCustomDatabase();
    void *second = settings->AddCustomDatabase();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Removal goes by handle, not by index. The second entry was at index 1 and must now be found
    // at 0.
    settings->RemoveCustomDatabase(first);
    EXPECT_EQ(settings->CustomDatabaseCount(), 1u);
    EXPECT_EQ(settings->GetCustomDatabases(0), second);

    TCMServerSettingsCustomDbEntry entry;
    // The wrapper is attached to the surviving entry by hand. It needs an access bracket of its
    // own, because the one above is held on the settings object.
    entry.FCCHandle = second;
    TCMAccessBracket entryBracket(entry, TCMAccessBracket::ReadWrite);
    // Writing and reading back shows that the remaining entry is still usable after its neighbour
    // was removed.
    entry.setName(QStringLiteral("sales"));
    entry.setAutoOpen(true);
    EXPECT_EQ(entry.GetName(), QStringLiteral("sales"));
    EXPECT_TRUE(entry.AutoOpen());
}

TEST_F(ServerSettingsLibkorTest, NewSettingsComeWithTheirSubObjectsAndCertificateChecksOn)
{
    TS *settings = activeSettingsOf(ccMYSQL);
    // Kept outside the block, so the handle can still be used after the bracket on the settings
    // has closed.
    void *sslHandle = nullptr;
    {
        TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
        sslHandle = settings->GetSSL();
        EXPECT_NE(settings->GetSSHTunnel(), nullptr);
        EXPECT_NE(settings->GetHTTPTunnel(), nullptr);
        EXPECT_NE(settings->GetCompatibility(), nullptr);
        // MySQL settings have no Sentinel part, so this sub-object is null while the others exist
        // from the start.
        EXPECT_EQ(settings->GetSentinelSSL(), nullptr);
    }
    ASSERT_NE(sslHandle, nullptr);
    TCMSSL ssl;
    ssl.FCCHandle = sslHandle;
    TCMAccessBracket bracket(ssl, TCMAccessBracket::Read);
    // New settings start strict: the CA name is verified, and both ways of relaxing the check are
    // off.
    EXPECT_TRUE(ssl.VerifyCAName());
    EXPECT_FALSE(ssl.WeakCertValidation());
    EXPECT_FALSE(ssl.AllowInvalidHostName());
}

TEST_F(ServerSettingsLibkorTest, SettingsSortByNameInNaturalOrder)
{
    TS *first = activeSettingsOf(ccPGSQL);
    TS *second = activeSettingsOf(ccMYSQL);
    // Compared character by character, "db10" would come before "db9", because 1 is less than 9.
    // Natural order compares the numbers 10 and 9, so db9 comes first.
    for (auto [settings, name] : {std::pair{first, "db10"}, std::pair{second, "db9"}}) {
        TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
        settings->setName(QString::fromLatin1(name));
    }
    TCMAccessBracket one(*first, TCMAccessBracket::Read);
    TCMAccessBracket two(*second, TCMAccessBracket::Read);
    EXPECT_GT(first->compareWith(second, loName), 0);
    EXPECT_LT(second->compareWith(first, loName), 0);
    TCMSSHTunnel other;
    // An object of another class cannot be ranked against settings and compares as equal.
    EXPECT_EQ(first->compareWith(&other, loName), 0);
}

TEST_F(ServerSettingsLibkorTest, AFreshWrapperCountsAsPresentOnTheCloudServer)
{
    TCMServerSettings_MYSQL fresh;
    // Before anything is fetched the wrapper reports the connection as present, so a test of the
    // fetched flag has to use the opposite value.
    EXPECT_TRUE(fresh.CloudExistInServer_Cache());
    EXPECT_EQ(fresh.CloudCreatedUnixTimestamp_Cache(), 0);

    TS *settings = activeSettingsOf(ccMONGODB);
    // These writes go to the core past the wrapper, so its caches learn of them only through
    // fetchProperties below. Property 15 is written as 0 because true is already the default and
    // would prove nothing.
    Direct(settings->FCCHandle, [](void *a) {
        kor::objectWriteString(a, 6, "ann", -1);
        kor::objectWriteInt64(a, 9, 1700000000, -1);
        kor::objectWriteBool(a, 15, 0, -1);
        kor::objectWriteString(a, 13, "uuid-1", -1);
    });
    TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
    settings->fetchProperties();
    EXPECT_EQ(settings->CloudCreatedUser_Cache(), QStringLiteral("ann"));
    EXPECT_EQ(settings->CloudCreatedUnixTimestamp_Cache(), 1700000000);
    EXPECT_FALSE(settings->CloudExistInServer_Cache());
    EXPECT_EQ(settings->CloudObjectUUID_Cache(), QStringLiteral("uuid-1"));
}

// ---- Compatibility overrides ------------------------------------------------------------

TEST_F(ServerSettingsLibkorTest, MySQLOverridesReadAndWriteTheirNumbers)
{
    TS *settings = activeSettingsOf(ccMYSQL);
    TCMServerCompatibility_MYSQL compatibility;
    {
        TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
        // The handle is taken inside a short read bracket on the settings; the compatibility
        // object is then edited under its own bracket.
        compatibility.FCCHandle = settings->GetCompatibility();
    }
    ASSERT_NE(compatibility.FCCHandle, nullptr);
    TCMAccessBracket bracket(compatibility, TCMAccessBracket::ReadWrite);
    compatibility.setOverrideDatabaseListingMethod(true);
    compatibility.setDatabaseListingMethod(ServerDatabaseListingMethodInformationSchema_MYSQL);
    compatibility.setSQLMode(QStringLiteral("ANSI_QUOTES"));
    compatibility.setServerVersion(80000);
    // Reads the stored number itself, so the listing method is checked without relying on the
    // accessor that belongs to its setter.
    EXPECT_EQ(compatibility.readInt(7, -1), 2);
    EXPECT_TRUE(compatibility.OverrideDatabaseListingMethod());
    EXPECT_EQ(compatibility.SQLMode(), QStringLiteral("ANSI_QUOTES"));
    // The 80000 written above has no effect for MySQL, and the getter answers 0; the Redis test
    // below gets its number back.
    EXPECT_EQ(compatibility.ServerVersion(), 0);
}

TEST_F(ServerSettingsLibkorTest, RedisOverridesOnlyTheServerVersion)
{
    TS *settings = activeSettingsOf(ccREDIS);
    TCMServerCompatibility_REDIS compatibility;
    {
        TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
        compatibility.FCCHandle = settings->GetCompatibility();
    }
    ASSERT_NE(compatibility.FCCHandle, nullptr);
    TCMAccessBracket bracket(compatibility, TCMAccessBracket::ReadWrite);
    compatibility.setOverrideServerVersion(true);
    compatibility.setServerVersion(70200);
    EXPECT_TRUE(compatibility.OverrideServerVersion());
    EXPECT_EQ(compatibility.ServerVersion(), 70200);

    // Starts recording after the real writes above, so that only the SQL mode calls are counted.
    // False and the empty text must come from the wrapper itself, with no core call behind them.
    RecordedCore core;
    compatibility.setSQLMode(QStringLiteral("x"));
    EXPECT_FALSE(compatibility.OverrideSQLMode());
    EXPECT_TRUE(compatibility.SQLMode().isEmpty());
    EXPECT_EQ(callCount, 0);
}

} // namespace
