// Connections over the real libkor's connections of each system: the order
// of connections, the overlay and type text of cloud connections, label
// colours, the profile, member, Sentinel and host texts of the information
// pane, code-page texts, pictures by service provider and the lists a
// system does not have.
#include "ModelTestSupport.h"

#include "CMServerSettingsSystems.h"
#include "CMServerSystems.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"

#include <QTemporaryDir>

#include <algorithm>
#include <random>

namespace {

using namespace modeltest;

// The tests put values into the core, either past the wrappers with Direct or through a settings
// wrapper, and then look at the cached fields and texts of the connection. The caches change only
// when refresh() fetches the properties again, so each core change has to be followed by it before
// the expectations.
class ServerTest : public ModelTest {
protected:
    // A registered connection wrapper over a new connection of connType
    // with the display name name and the service provider in its settings.
    TCMServer *newServer(TCCConnType connType, const char *name = "conn", qint32 serviceProvider = 0)
    {
        void *handle = facade.newServer(nullptr, connType);
        EXPECT_NE(handle, nullptr);
        DirectText(handle, 0, name);
        DirectText(handle, 2, name);
        auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, true));
        EXPECT_NE(server, nullptr);
        // The provider is written to property 17 of the settings object, not of the connection,
        // and 0 leaves the settings as they are created. For Dameng the binding matrix has
        // ConfigMethod at 17, so a provider passed for that system would change a different
        // setting.
        if (serviceProvider != 0)
            Direct(activeSettings(server), [&](void *a) { kor::objectWriteInt(a, 17, serviceProvider, -1); });
        // Fills the caches, so the name and provider just written are visible to the caller.
        refresh(*server);
        return server;
    }
    // Reads the handle inside a short bracket that is closed on return, so callers can open
    // brackets of their own. The result is null once the connection's settings property has been
    // cleared.
    void *activeSettings(TCMServer *server)
    {
        TCMAccessBracket bracket(*server, TCMAccessBracket::Read);
        return server->getServerSettings();
    }
    // Gives null when the active object is not a settings object.
    TCMServerSettings *settingsOf(TCMServer *server)
    {
        return dynamic_cast<TCMServerSettings *>(ObtainCMBaseByHandle(activeSettings(server), true));
    }
    // Runs work while the settings are open for writing. The connection must have valid active
    // settings, as the wrapper is used unchecked. It does not refresh the connection; callers do
    // that afterwards to see the change in the caches.
    template <class Work> void editSettings(TCMServer *server, Work work)
    {
        TCMServerSettings *settings = settingsOf(server);
        TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
        work(*settings);
    }
    // The bracket spans the whole fetch, so the properties are read under one access.
    static void refresh(TCMServer &server)
    {
        TCMAccessBracket bracket(server, TCMAccessBracket::Read);
        server.fetchProperties();
    }
    // Asks the connection for the text of one row of the information pane, chosen by property
    // number and object type. The text starts empty and stays so when the class has nothing for
    // that pair.
    static QString settingsLine(TCMServer &server, qint32 key, TCMObjectType identifier)
    {
        QString text;
        server.SubObjectPropertyHandle(key, qint32(identifier), text);
        return text;
    }
};

// ---- Order --------------------------------------------------------------------------

TEST_F(ServerTest, ConnectionsSortBySystemThenProductThenName)
{
    // The rows stand in the order the sort must produce, so the position is the expected rank.
    // Snowflake's "z" comes before "a redshift" because the product outranks the name, while MySQL
    // with provider 5 still sorts among plain MySQL, with db2 before db10.
    const struct {
        TCCConnType connType;
        qint32 provider;
        const char *name;
    } expected[] = {
        {ccMYSQL, 0, "db2"},          {ccMYSQL, 5, "db10"},          {ccPGSQL, 0, "a"},
        {ccMSSQL, 0, "a"},            {ccORA, 0, "a"},               {ccSQLITE, 0, "a"},
        {ccMARIADB, 0, "a"},          {ccODBC, 0, "a"},              {ccMONGODB, 0, "a"},
        {ccREDIS, 0, "a"},            {ccSNOWFLAKE, 0, "z"},         {ccPGSQL, 2, "a redshift"},
        {ccREDIS, 8, "garnet"},       {ccPGSQL, 9, "gauss"},         {ccPGSQL, 13, "opengauss"},
        {ccMYSQL, 9, "oceanbase 1"},  {ccORA, 4, "oceanbase 2"},      {ccDAMENG, 0, "dameng"},
        {ccMYSQL, 14, "tidb"},        {ccPGSQL, 14, "kingbase"},     {ccPGSQL, 15, "fujitsu"},
        {ccPGSQL, 16, "ivory"},       {ccPGSQL, 17, "highgo"},
    };
    std::vector<TCMServer *> servers;
    for (const auto &e : expected)
        servers.push_back(newServer(e.connType, e.name, e.provider));
    std::vector<TCMServer *> sorted = servers;
    // The fixed seed gives the shuffle the same start on every run, so a failure can be repeated.
    std::shuffle(sorted.begin(), sorted.end(), std::mt19937(7));
    // A stable sort leaves equal elements in their shuffled order, so two connections that wrongly
    // compare as equal are likely to end up in the wrong position instead of being put right by
    // chance.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](TCMServer *a, TCMServer *b) { return a->compareWith(b, loName) < 0; });
    for (std::size_t i = 0; i < servers.size(); ++i)
        EXPECT_EQ(sorted[i], servers[i]) << "position " << i << ": " << sorted[i]->FDisplayName_Cache.toStdString();

    TCMServerSettings_MYSQL notAConnection;
    // An object that is no connection compares as equal, as it does for settings.
    EXPECT_EQ(servers[0]->compareWith(&notAConnection, loName), 0);
}

// ---- Cloud state, overlay and type text -----------------------------------------------

TEST_F(ServerTest, ACloudConnectionShowsTheWorstStateOfItsProfiles)
{
    // Runs with the conflict in the first and then in the second profile, so a result that simply
    // took the first or last state would fail once.
    for (bool conflictFirst : {true, false}) {
        TCMServer *server = newServer(ccMYSQL);
        void *profiles[2] = {};
        {
            TCMAccessBracket bracket(*server, TCMAccessBracket::ReadWrite);
            profiles[0] = server->addServerSettingProfile();
            profiles[1] = server->addServerSettingProfile();
        }
        // The array starts as null, so this catches a second profile that could not be made before
        // its handle is used.
        ASSERT_NE(profiles[1], nullptr);
        const qint32 states[2] = {conflictFirst ? qint32(CloudSyncStatusConflict) : qint32(CloudSyncStatusPending),
                                  conflictFirst ? qint32(CloudSyncStatusPending) : qint32(CloudSyncStatusConflict)};
        for (int i = 0; i < 2; ++i)
            Direct(profiles[i], [&](void *a) { kor::objectWriteInt(a, 16, states[i], -1); });
        // On the connection, property 16 is the flag that makes it a cloud connection; on the
        // profiles above, the same number holds the sync state.
        Direct(server->FCCHandle, [](void *a) { kor::objectWriteBool(a, 16, 1, -1); });
        refresh(*server);
        // 127 is the overlay of the conflict. A pending state alone gives 372, as the next test
        // shows, so the conflict wins over the pending profile.
        EXPECT_EQ(server->ImageOverlayIndex(), 127) << conflictFirst;
        // The states of profiles change the overlay only; the type text gets its suffix from the
        // connection's own state.
        EXPECT_EQ(server->ObjectTypeString(), QStringLiteral("MySQL")) << conflictFirst;
    }
}

TEST_F(ServerTest, OverlayAndTypeTextFollowTheConnectionsOwnState)
{
    TCMServer *local = newServer(ccPGSQL, "pg", 2);
    // -1 means no overlay for a connection that is not in the cloud. The type text then names the
    // product of the service provider, not the system it is reached through.
    EXPECT_EQ(local->ImageOverlayIndex(), -1);
    EXPECT_EQ(local->ObjectTypeString(), QStringLiteral("Amazon Redshift"));

    TCMServer *cloud = newServer(ccMYSQL);
    // Both values are needed: 16 marks the connection as a cloud one, and 27 holds its own sync
    // state.
    Direct(cloud->FCCHandle, [](void *a) {
        kor::objectWriteBool(a, 16, 1, -1);
        kor::objectWriteInt(a, 27, CloudSyncStatusPending, -1);
    });
    refresh(*cloud);
    EXPECT_EQ(cloud->ImageOverlayIndex(), 372);
    EXPECT_EQ(cloud->ObjectTypeString(), QStringLiteral("MySQL (Pending)"));

    // Only the state changes here; the cloud flag from the earlier write is still set.
    Direct(cloud->FCCHandle, [](void *a) { kor::objectWriteInt(a, 27, CloudSyncStatusOutdated, -1); });
    refresh(*cloud);
    EXPECT_EQ(cloud->ImageOverlayIndex(), 411);
}

// ---- Label colour --------------------------------------------------------------------

TEST_F(ServerTest, LabelColoursFollowTheTheme)
{
    QTemporaryDir registry;
    // Sends the settings store to the temporary directory, so the keys written below do not touch
    // the user's own settings.
    qputenv("ZELMORA_SETTINGS_DIR", registry.path().toLocal8Bit());
    // The theme is a global option that other tests share, so it is put back at the end.
    const TZelmoraTheme savedTheme = ZelmoraOptions.ZelmoraTheme;
    const struct {
        const char *what;
        // Red is in the highest byte and alpha in the lowest, while TColor has blue above green
        // above red. So 0x56341200, which is red 56, green 34 and blue 12, is shown as 0x123456.
        quint32 coreColor; // packed RGBA, 0 for none
        const char *registryValue; // nil: the key has no "LabelColor"
        TZelmoraTheme theme;
        // The palette colour is replaced by a shade for the theme, while other colours pass
        // through. A core colour of 0 lets the registry value decide, be it a name or a number.
        // Without a value in the key the result is clNone even though the core has a colour, which
        // is why the first cases write "clNone".
        TColor shown;
    } cases[] = {
        {"palette colour in the dark theme", 0xFF9D9DFF, "clNone", themeDark, 0x464B96},
        {"palette colour in the light theme", 0xFF9D9DFF, "clNone", themeWindows, 0xB4B4FF},
        {"other colour unchanged", 0x56341200, "clNone", themeDark, 0x123456},
        {"registry colour name without core colour", 0, "clRed", themeWindows, 0x0000FF},
        {"registry number without core colour", 0, "$00123456", themeWindows, 0x123456},
        {"no value in the key", 0xFF9D9DFF, nullptr, themeDark, clNone},
    };
    int n = 0;
    for (const auto &c : cases) {
        TCMServer *server = newServer(ccMYSQL);
        // Each case gets a key of its own, so a LabelColor written by one case cannot be found by
        // the case that needs it to be absent.
        server->FKey_Cache = QStringLiteral("Servers\\conn%1").arg(++n);
        zplatform::SettingsKey key;
        ASSERT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser, server->FKey_Cache, true));
        if (c.registryValue)
            key.writeString(QStringLiteral("LabelColor"), QString::fromLatin1(c.registryValue));
        Direct(server->FCCHandle, [&](void *a) { kor::objectWriteUInt(a, 35, c.coreColor, -1); });
        ZelmoraOptions.ZelmoraTheme = c.theme;
        TCMAccessBracket bracket(*server, TCMAccessBracket::Read);
        // Uses the key in FKey_Cache, the core colour and the theme, so all three have to be set
        // before this call.
        server->FetchLabelColor();
        EXPECT_EQ(server->FLabelColor_Cache, c.shown) << c.what;
    }
    ZelmoraOptions.ZelmoraTheme = savedTheme;
    qunsetenv("ZELMORA_SETTINGS_DIR");
}

// ---- Settings texts -------------------------------------------------------------------

TEST_F(ServerTest, TheProfileNameFollowsTheActiveSettings)
{
    TCMServer *server = newServer(ccPGSQL);
    // With no profile added, the connection's own settings count as the default profile under this
    // name.
    EXPECT_EQ(server->FProfileName_Cache, QStringLiteral("Main Profile"));
    EXPECT_TRUE(server->FDefaultProfileActive_Cache);

    void *profile = nullptr;
    {
        TCMAccessBracket bracket(*server, TCMAccessBracket::ReadWrite);
        profile = server->addServerSettingProfile();
        ASSERT_NE(profile, nullptr);
        // Adding a profile does not make it active; that takes this separate call.
        server->setActiveServerSettings(profile);
        // The default settings are not counted as a profile, so one added profile gives 1.
        EXPECT_EQ(server->getServerSettingProfileCount(), 1u);
    }
    DirectText(profile, 0, "Backup");
    refresh(*server);
    EXPECT_EQ(server->FProfileName_Cache, QStringLiteral("Backup"));
    EXPECT_FALSE(server->FDefaultProfileActive_Cache);
    EXPECT_EQ(settingsLine(*server, 0, ServerSettings_PGSQL), QStringLiteral("Backup"));
}

// The information shown for a connection stays as it was read last while its
// active settings object is gone or is something else.
TEST_F(ServerTest, SettingsCachesKeepTheirValuesWhenTheSettingsGoMissing)
{
    const struct {
        const char *what;
        bool foreign; // the settings property names the SSH tunnel instead of nothing
    } cases[] = {{"no settings object", false}, {"an object that is no settings object", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Provider 3 differs from the default 0, so a cache that was reset can be told from one
        // that was kept.
        TCMServer *server = newServer(ccMYSQL, "conn", 3);
        void *tunnel = nullptr;
        editSettings(server, [&](TCMServerSettings &s) {
            s.setHostname(QStringLiteral("db.example"));
            s.setPort(3307);
            s.setUsername(QStringLiteral("ann"));
            s.setUseSSH(true);
            // The tunnel handle is used twice: to give the SSH host a value, and later as the
            // foreign object put in the place of the settings.
            tunnel = s.GetSSHTunnel();
        });
        ASSERT_NE(tunnel, nullptr);
        {
            auto *ssh = dynamic_cast<TCMSSHTunnel *>(ObtainCMBaseByHandle(tunnel, true));
            ASSERT_NE(ssh, nullptr);
            TCMAccessBracket bracket(*ssh, TCMAccessBracket::ReadWrite);
            ssh->setHost(QStringLiteral("gate.example"));
        }
        refresh(*server);
        // Makes sure that the caches were filled in the first place; without this the expectations
        // after the second refresh would not show that anything was kept.
        ASSERT_EQ(server->FHostname_Cache, QStringLiteral("db.example"));
        ASSERT_EQ(server->FSSHHost_Cache, QStringLiteral("gate.example"));

        // Property 10 names the active settings. The tunnel is a real object of the wrong class,
        // so testing the handle for null is not enough to tell that the settings are missing.
        Direct(server->FCCHandle, [&](void *a) { kor::objectWriteObject(a, 10, c.foreign ? tunnel : nullptr, -1); });
        ASSERT_EQ(activeSettings(server), c.foreign ? tunnel : nullptr);
        refresh(*server);
        EXPECT_EQ(server->FServiceProvider_Cache, 3);
        EXPECT_EQ(server->FHostname_Cache, QStringLiteral("db.example"));
        EXPECT_EQ(server->FPort_Cache, 3307u);
        EXPECT_EQ(server->FUsername_Cache, QStringLiteral("ann"));
        EXPECT_TRUE(server->FUseSSH_Cache);
        EXPECT_EQ(server->FSSHHost_Cache, QStringLiteral("gate.example"));
        EXPECT_EQ(server->FProfileName_Cache, QStringLiteral("Main Profile"));
        EXPECT_TRUE(server->FDefaultProfileActive_Cache);
        EXPECT_EQ(settingsLine(*server, 18, ServerSettings_MYSQL), QStringLiteral("db.example"));
    }
}

TEST_F(ServerTest, MembersAreListedOnlyForClustersAndReplicaSets)
{
    TCMServer *server = newServer(ccMONGODB);
    editSettings(server, [](TCMServerSettings &s) {
        s.setConnMethod(ConnMethodReplicaSet_MONGODB);
        for (auto [host, port] : {std::pair{"m1", 27017u}, std::pair{"m2", 27018u}}) {
            TCMServerSettingsMemberEntry member;
            // The core makes the entry and the local wrapper is attached to its handle. Each entry
            // is then written under its own bracket, inside the one held on the settings.
            member.FCCHandle = s.AddMemberEntry();
            TCMAccessBracket bracket(member, TCMAccessBracket::ReadWrite);
            member.setHostname(QString::fromLatin1(host));
            member.setPort(port);
        }
    });
    refresh(*server);
    // Members are parted by a line break, with none after the last.
    EXPECT_EQ(server->FMemberList_Cache, QStringLiteral("m1:27017\r\nm2:27018"));
    EXPECT_EQ(settingsLine(*server, ServerSettingsMemberList_MONGODB, ServerSettings_MONGODB),
              QStringLiteral("m1:27017\r\nm2:27018"));
    EXPECT_EQ(settingsLine(*server, ServerSettingsConnMethod_MONGODB, ServerSettings_MONGODB),
              QStringLiteral("Replica Set"));

    editSettings(server, [](TCMServerSettings &s) {
        // The SRV flag adds to the text of the connection method; it does not replace the method
        // name.
        s.setUseSRVRecord(true);
        s.setConnMethod(ConnMethodStandalone_MONGODB);
    });
    refresh(*server);
    // A standalone server has no members to read: the list read last stays.
    EXPECT_EQ(server->FMemberList_Cache, QStringLiteral("m1:27017\r\nm2:27018"));
    EXPECT_EQ(settingsLine(*server, ServerSettingsConnMethod_MONGODB, ServerSettings_MONGODB),
              QStringLiteral("Standalone (SRV)"));

    // Back to a replica set, the members are read anew, not added to the old text.
    editSettings(server, [](TCMServerSettings &s) { s.setConnMethod(ConnMethodReplicaSet_MONGODB); });
    refresh(*server);
    // The SRV flag set above is still on, and the members are listed all the same.
    EXPECT_EQ(server->FMemberList_Cache, QStringLiteral("m1:27017\r\nm2:27018"));
}

TEST_F(ServerTest, SentinelAddressesMakeOneLinePerSentinel)
{
    TCMServer *server = newServer(ccREDIS);
    EXPECT_TRUE(server->FRedisSentinelAddressList_Cache.isEmpty());
    editSettings(server, [](TCMServerSettings &s) {
        // Starts from an empty list, whatever addresses new settings may bring along, so the count
        // below is exactly 2.
        s.ClearSentinelAddressList();
        s.AddSentinelAddress(QStringLiteral("h1"), 26379);
        s.AddSentinelAddress(QStringLiteral("h2"), 26380);
        s.setRedisConnectionType(ConnectionTypeSentinel_REDIS);
    });
    refresh(*server);
    EXPECT_EQ(server->FRedisSentinelAddressCount_Cache, 2u);
    EXPECT_EQ(settingsLine(*server, ServerSettingsSentinelHostnames_REDIS, ServerSettings_REDIS),
              QStringLiteral("h1:26379\r\nh2:26380"));
    EXPECT_EQ(settingsLine(*server, ServerSettingsType_REDIS, ServerSettings_REDIS), QStringLiteral("Sentinel"));

    // Each refresh reads the list anew: the same addresses once, none as no text.
    refresh(*server);
    EXPECT_EQ(server->FRedisSentinelAddressList_Cache, QStringLiteral("h1:26379\r\nh2:26380"));
    // The connection type stays at Sentinel, so the empty text can only come from the empty list.
    editSettings(server, [](TCMServerSettings &s) { s.ClearSentinelAddressList(); });
    refresh(*server);
    EXPECT_TRUE(server->FRedisSentinelAddressList_Cache.isEmpty());
}

TEST_F(ServerTest, TheSQLServerHostLineShowsAPortThatIsNotTheDefault)
{
    // The default port 1433 is left out unless it was given explicitly, whereas another port is
    // shown in either case. Host and port are joined by a comma here, not by the colon used for
    // members and Sentinels.
    const struct {
        quint32 port;
        bool specified;
        const char *line;
    } cases[] = {
        {1433, false, "H"},
        {1433, true, "H,1433"},
        {1500, false, "H,1500"},
    };
    for (const auto &c : cases) {
        TCMServer *server = newServer(ccMSSQL);
        editSettings(server, [&](TCMServerSettings &s) {
            s.setHostname(QStringLiteral("H"));
            s.setPort(c.port);
            s.setPortSpecified(c.specified);
        });
        refresh(*server);
        EXPECT_EQ(settingsLine(*server, ServerSettingsHostname_MSSQL, ServerSettings_MSSQL), QString::fromLatin1(c.line));
        // A row of another settings type gets no text from the class.
        EXPECT_TRUE(settingsLine(*server, ServerSettingsHostname_MSSQL, ServerSettings_MYSQL).isEmpty());
    }
}

TEST_F(ServerTest, CharacterSetAndEncodingLinesOfMySQL)
{
    TCMServer *server = newServer(ccMYSQL);
    // A new connection shows "Auto" for the character set but "--" for the encoding, although the
    // code page text for 0 is "Auto".
    EXPECT_EQ(settingsLine(*server, 25, ServerSettings_MYSQL), QStringLiteral("Auto"));
    EXPECT_EQ(settingsLine(*server, 26, ServerSettings_MYSQL), QStringLiteral("--"));
    editSettings(server, [](TCMServerSettings &s) {
        s.setClientCharacterSet(QStringLiteral("utf8mb4"));
        s.setEncoding(65001);
    });
    refresh(*server);
    EXPECT_EQ(settingsLine(*server, 25, ServerSettings_MYSQL), QStringLiteral("utf8mb4"));
    EXPECT_EQ(settingsLine(*server, 26, ServerSettings_MYSQL), QStringLiteral("65001 (UTF-8)"));
}

TEST_F(ServerTest, CodePageTexts)
{
    // A page may have a number but no description: 57002 keeps its empty parentheses, while 12345
    // is shown as the bare number.
    const std::pair<qint32, const char *> cases[] = {
        {0, "Auto"},
        {65001, "65001 (UTF-8)"},
        {437, "437 (OEM - United States)"},
        {20932, "20932 (Japanese EUC (JIS X 0208-1990 & 2012-1990))"},
        {57002, "57002 ()"},
        {12345, "12345"},
    };
    for (const auto &[codePage, text] : cases)
        EXPECT_EQ(GetCodePageDisplayName(codePage), QString::fromUtf8(text)) << codePage;
}

TEST_F(ServerTest, TheDamengLineShowsTheOpenDatabasesState)
{
    // newServer returns the common base, so the cast also checks that a Dameng connection got its
    // own wrapper class.
    auto *server = dynamic_cast<TCMServer_DAMENG *>(newServer(ccDAMENG));
    ASSERT_NE(server, nullptr);
    // Until the connection is open there is no database state to show, and the line is "--".
    EXPECT_EQ(settingsLine(*server, 43, Server_DAMENG), QStringLiteral("--"));
    Direct(server->FCCHandle, [](void *a) {
        kor::objectWriteInt(a, 43, DatabaseStatusStartup_DAMENG, -1);
        kor::objectWriteInt(a, 44, DatabaseRolePrimary_DAMENG, -1);
    });
    refresh(*server);
    server->setStatus(ssOpened);
    // The startup status adds no word of its own, and the archive flag has not been written yet,
    // so the line begins with the role and reports no archive log.
    EXPECT_EQ(settingsLine(*server, 43, Server_DAMENG), QStringLiteral("Primary, No Archive Log"));
    Direct(server->FCCHandle, [](void *a) {
        kor::objectWriteInt(a, 43, DatabaseStatusOpen_DAMENG, -1);
        kor::objectWriteInt(a, 44, DatabaseRoleNormal_DAMENG, -1);
        kor::objectWriteBool(a, 45, 1, -1);
    });
    refresh(*server);
    // With an open database all three parts appear, in the order status, role, archive log. The
    // opened state set earlier has to last through the refresh for the line to show at all.
    EXPECT_EQ(settingsLine(*server, 43, Server_DAMENG), QStringLiteral("Open, Normal, Archive Log"));
}

// ---- Pictures -------------------------------------------------------------------------

TEST_F(ServerTest, PicturesFollowTheServiceProviderAndTheState)
{
    // A provider can have its own pictures, have none, or fall back on those of the system: MySQL
    // with 12 uses Alibaba names, with 15 it gives empty names, and MongoDB with 1 keeps the
    // MongoDB ones.
    const struct {
        TCCConnType connType;
        qint32 provider;
        const char *opened;
        const char *closed;
        const char *pane;
    } cases[] = {
        {ccMYSQL, 12, "ALIBABA_CLOUD_MYSQL_ON_64", "ALIBABA_CLOUD_OFF_64", "INFO_PANE_CONN_ALIBABA"},
        {ccMYSQL, 15, "", "", ""},
        {ccMONGODB, 1, "MONGODB_ON_64", "MONGODB_OFF_64", "INFO_PANE_CONN_MONGODB"},
        {ccODBC, 0, "ODBC_ON_64", "ODBC_OFF_64", ""},
        {ccSNOWFLAKE, 0, "SNOWFLAKE_ON_64", "SNOWFLAKE_OFF_64", "INFO_PANE_CONN_SNOWFLAKE"},
    };
    for (const auto &c : cases) {
        TCMServer *server = newServer(c.connType, "conn", c.provider);
        // A new connection is not open yet, so the closed picture is checked before the status is
        // changed.
        EXPECT_EQ(server->Image64Str(), QString::fromLatin1(c.closed)) << c.connType << "/" << c.provider;
        EXPECT_EQ(server->ImagePaneStr(), QString::fromLatin1(c.pane)) << c.connType << "/" << c.provider;
        server->setStatus(ssOpened);
        EXPECT_EQ(server->Image64Str(), QString::fromLatin1(c.opened)) << c.connType << "/" << c.provider;
    }
    TCMServer *odbc = newServer(ccODBC);
    EXPECT_EQ(odbc->ImageIndex(), 350);
    // A connection that is closing does not yet go back to the picture of a new one: it shows 351,
    // not 350.
    odbc->setStatus(ssClosing);
    EXPECT_EQ(odbc->ImageIndex(), 351);
}

TEST_F(ServerTest, ASnowflakeRefreshKeepsTheServiceProviderItWasGiven)
{
    TCMServer *server = newServer(ccSNOWFLAKE);
    // Set in the cache alone, not in the settings. For Snowflake a refresh must not overwrite it,
    // while other systems take the provider from their settings.
    server->FServiceProvider_Cache = 4;
    refresh(*server);
    EXPECT_EQ(server->FServiceProvider_Cache, 4);
}

// ---- Lists a system does not have --------------------------------------------------

TEST_F(ServerTest, ListsOfAnotherSystemAreEmptyWithoutACoreCall)
{
    TCMServer *odbc = newServer(ccODBC);
    int calls = 0;
    // The stubs cannot capture the local counter, so they reach it through this static pointer,
    // which is set anew on each run.
    static int *counter = nullptr;
    counter = &calls;
    // The swaps come after newServer, which needs the real library to make the connection.
    EntrySwap insertNew(kor::objectInsertNewObject,
                        +[](void *, void *, std::int32_t, std::uint32_t, std::int32_t) -> void * {
                            ++*counter;
                            return nullptr;
                        });
    EntrySwap listCount(kor::objectReadListCount, +[](void *, std::int32_t) {
        ++*counter;
        return 0;
    });
    TCMAccessBracket bracket(*odbc, TCMAccessBracket::ReadWrite);
    EXPECT_EQ(odbc->addServerSettingProfile(), nullptr);
    EXPECT_EQ(odbc->getServerSettingProfileCount(), 0u);
    EXPECT_EQ(odbc->getUserCount(), 0u);
    EXPECT_EQ(odbc->getUserAtIndex(0), nullptr);
    // The stubs answer null and 0 themselves, so the results above look the same with or without a
    // core call; only the counter shows that the wrapper decided alone.
    EXPECT_EQ(calls, 0);
}

TEST_F(ServerTest, ASQLServerConnectionHasLoginsAndNoUserList)
{
    TCMServer *server = newServer(ccMSSQL);
    TCMAccessBracket bracket(*server, TCMAccessBracket::ReadWrite);
    // The login is inserted through its list number, 47, and must then be found by the login
    // accessors.
    void *login = server->insertNewObject(47, Unknown, -1);
    EXPECT_NE(login, nullptr);
    EXPECT_EQ(server->getLoginCount(), 1u);
    EXPECT_EQ(server->getLoginAtIndex(0), login);
    // The login must not turn up as a user: for SQL Server the user list stays empty even when
    // logins exist.
    EXPECT_EQ(server->getUserCount(), 0u);
}

} // namespace
