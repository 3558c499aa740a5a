// What a workspace file keeps of its own connections' settings beyond the
// address and the tunnel: read back as written, a secret never taken from
// the file, and a file whose settings are not what they claim refused with
// a message that says so.
#include "ChartsWorkspaceTestSupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <optional>
#include <string>

using namespace chartstest;
using namespace libkorInterface;

// Named within, so that a batch of files compiled as one meets no clash.
namespace {
namespace connectionsettings {

constexpr qint32 ActiveSettings = 10;
// PostgreSQL settings.
constexpr qint32 SessionLimit = 3;
constexpr qint32 PGSQLHost = 18;
constexpr qint32 PGSQLPassword = 22;
constexpr qint32 PGSQLUseKeepAlive = 27;
constexpr qint32 PGSQLKeepAliveInterval = 28;
constexpr qint32 PGSQLCustomDbList = 30;
constexpr qint32 PGSQLSSHTunnelHandle = 36;
constexpr qint32 PGSQLSSL = 38;
constexpr qint32 PGSQLConnectionParameters = 39;
constexpr qint32 SslVerifyCertificate = 7;

std::string type(std::uint32_t objectType) { return std::to_string(objectType); }
const std::string Settings = type(ServerSettings_PGSQL);

class WorkspaceConnectionSettingsTest : public ChartsWorkspaceTest {
protected:
    QString fileWith(const std::string &members)
    {
        const QString path = documents.filePath(QStringLiteral("settings.zbi"));
        writeFile(path, QByteArray::fromStdString(
                            R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [
  {"kind": "dataSource", "id": "ds-1", "name": "Kept", "formatVersion": 1,
   "connections": [{"name": "kept", "connType": 2, "host": "db.example", "port": 5432, "user": "ann")" +
                            members + "}]}]}"));
        return path;
    }
    void *settingsOf(void *service)
    {
        const qint32 count = facade.chartsWorkspaceFormObtainNumberOfDataSources(service, false);
        if (count != 1)
            return nullptr;
        void *dataSource = facade.chartsWorkspaceFormObtainDataSource(service, 0, false);
        return readObject(facade.chartsWorkspaceFormObtainSourceServer(service, dataSource, 0), ActiveSettings);
    }
    std::uint32_t readUInt(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const std::uint32_t value = kor::objectReadUInt(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
    bool flag(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1);
        facade.endAccess(accessor);
        return value;
    }
};

// Every setting the user can give a connection goes into the file and comes
// back when it is opened again: the settings themselves, a part's switch
// turned off against its first value, a port set to nothing, the entries
// of a list; the password stays out of the file.
TEST_F(WorkspaceConnectionSettingsTest, SettingsBeyondTheAddressComeBackFromTheSavedFile)
{
    const QString path = fileWith("");
    void *service = newService();
    ASSERT_TRUE(openFile(service, path)) << errorsText();
    void *settings = settingsOf(service);
    ASSERT_NE(settings, nullptr);
    void *accessor = facade.beginReadWriteAccess(settings);
    kor::objectWriteBool(accessor, PGSQLUseKeepAlive, true, -1);
    kor::objectWriteUInt(accessor, PGSQLKeepAliveInterval, 45, -1);
    kor::objectWriteUInt(accessor, SessionLimit, 4, -1);
    kor::objectWriteString(accessor, PGSQLConnectionParameters, "application_name=ws", -1);
    kor::objectWriteEncryptedString(facade.FCCHandle, accessor, PGSQLPassword, "pg-secret-9", -1);
    void *entry = kor::objectInsertNewObject(facade.FCCHandle, accessor, PGSQLCustomDbList, ServerSettingsCustomDbEntry, -1);
    facade.endAccess(accessor);
    ASSERT_NE(entry, nullptr);
    accessor = facade.beginReadWriteAccess(entry);
    kor::objectWriteString(accessor, 0, "shop", -1);
    kor::objectWriteBool(accessor, 1, true, -1);
    facade.endAccess(accessor);
    void *ssl = readObject(settings, PGSQLSSL);
    ASSERT_NE(ssl, nullptr);
    accessor = facade.beginReadWriteAccess(ssl);
    kor::objectWriteBool(accessor, SslVerifyCertificate, false, -1);
    facade.endAccess(accessor);
    ASSERT_EQ(facade.designFormSave(service, false), 0) << errorsText();

    const QByteArray saved = bytesOf(path);
    EXPECT_FALSE(saved.contains("pg-secret-9")) << saved.constData();
    EXPECT_FALSE(saved.contains("\"encrypted\"")) << "not even as a cipher's text: " << saved.constData();

    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path)) << errorsText();
    void *again = settingsOf(reopened);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(flag(again, PGSQLUseKeepAlive));
    EXPECT_EQ(readUInt(again, PGSQLKeepAliveInterval), 45u);
    EXPECT_EQ(readUInt(again, SessionLimit), 4u);
    EXPECT_EQ(readString(again, PGSQLConnectionParameters), "application_name=ws");
    EXPECT_EQ(readString(again, PGSQLHost), "db.example");
    const std::vector<void *> entries = list(again, PGSQLCustomDbList);
    ASSERT_EQ(entries.size(), 1u) << saved.constData();
    EXPECT_EQ(readString(entries[0], 0), "shop");
    EXPECT_TRUE(flag(entries[0], 1));
    void *sslAgain = readObject(again, PGSQLSSL);
    ASSERT_NE(sslAgain, nullptr);
    EXPECT_FALSE(flag(sslAgain, SslVerifyCertificate)) << saved.constData();
    EXPECT_NE(readObject(again, PGSQLSSHTunnelHandle), nullptr) << "every part is there for its page";

    // Saved again unchanged, the file is the same.
    ASSERT_EQ(facade.designFormSave(reopened, false), 0) << errorsText();
    EXPECT_EQ(bytesOf(path), saved);
}

// The reader of the settings a file gives: each of them hostile in one way.
// A value of the wrong kind or size, settings of another system, a part or
// an entry of another kind is refused with a message; a secret, a named
// member given again and a number this version does not know are passed
// over, and the file opens.
TEST_F(WorkspaceConnectionSettingsTest, HostileSettingsAreRefusedOrPassedOverNeverTaken)
{
    struct Case {
        const char *what;
        std::string settings;
        std::optional<std::string> refusal; // nullopt: the file opens
    };
    const std::string head = R"({"type": )" + Settings + R"(, "properties": )";
    const std::string entryOf = R"({"type": )" + type(ServerSettingsCustomDbEntry) + R"(, "properties": {"0": "shop"}})";
    const Case cases[] = {
        {"not an object", "5", "a connection's \"settings\" is not an object"},
        {"no type", R"({"properties": {}})", "an entry has no known type"},
        {"a type past the last", R"({"type": 99999999, "properties": {}})", "an entry has no known type"},
        {"another system's", R"({"type": )" + type(ServerSettings_MYSQL) + R"(, "properties": {}})",
         "a connection's settings are not those of its database system"},
        {"a text for a number", head + R"({"28": "ten"}})", "property 28 has a value of the wrong kind"},
        {"a negative count", head + R"({"28": -1}})", "property 28 has a value of the wrong kind"},
        {"a count past 32 bits", head + R"({"28": 4294967296}})", "property 28 has a value of the wrong kind"},
        {"a fraction for a count", head + R"({"3": 2.5}})", "property 3 has a value of the wrong kind"},
        {"a handle", head + R"({"36": [0, 0]}})", "property 36 has a value of the wrong kind"},
        {"properties not an object", head + R"([1, 2]})", "\"properties\" is not an object"},
        {"a property not named by a number", head + R"({"x": 1}})", "a property is not named by its number"},
        {"a list that is not one", head + R"({"30": {"0": "shop"}}})", "property 30 has a value of the wrong kind"},
        {"an entry of another kind", head + R"({"30": [{"type": )" + type(ServerSettingsMemberEntry) +
                                         R"(, "properties": {"0": "h"}}]}})",
         "a connection's list of settings holds an entry of another kind"},
        {"a workspace object as an entry", head + R"({"30": [{"kind": "dataSource", "id": "x", "name": "x"}]}})",
         "a connection's list of settings holds an entry of another kind"},
        {"a part in the wrong place", head + R"({"200": [{"type": )" + type(SSL) + R"(, "properties": {}}]}})",
         "a connection's settings hold a part that is not theirs"},
        {"more parts than there are", head + R"({"200": [)" + std::string(5, ' ') + [] {
             std::string parts;
             for (int i = 0; i < 4; ++i)
                 parts += std::string(i ? "," : "") + R"({"type": )" + type(HTTPTunnel) + R"(, "properties": {}})";
             return parts;
         }() + "]}}",
         "a connection's settings hold a part that is not theirs"},
        {"a password in the clear", head + R"({"22": "from-the-file", "28": 9}})", std::nullopt},
        {"a password as a cipher's text", head + R"({"22": {"encrypted": "U1:00"}}})",
         "property 22 has a value of the wrong kind"},
        {"the host again", head + R"({"18": "elsewhere.example"}})", std::nullopt},
        {"a number this version does not have", head + R"({"9999": 1}})", std::nullopt},
        {"a list of many entries", head + R"({"30": [)" + [&] {
             std::string entries;
             for (int i = 0; i < 5000; ++i)
                 entries += (i ? "," : "") + entryOf;
             return entries;
         }() + "]}}",
         std::nullopt},
    };
    for (const Case &entry : cases) {
        const QString path = fileWith(R"(, "settings": )" + entry.settings);
        void *service = newService();
        forgetErrors();
        const bool opened = openFile(service, path);
        if (entry.refusal) {
            EXPECT_FALSE(opened) << entry.what;
            EXPECT_NE(errorsText().find(*entry.refusal), std::string::npos) << entry.what << ": " << errorsText();
            continue;
        }
        ASSERT_TRUE(opened) << entry.what << ": " << errorsText();
        void *settings = settingsOf(service);
        ASSERT_NE(settings, nullptr) << entry.what;
        EXPECT_EQ(readString(settings, PGSQLPassword), "") << entry.what;
        EXPECT_EQ(readString(settings, PGSQLHost), "db.example") << entry.what;
    }
    // The list's entries are all there, in order.
    const Case &many = cases[std::size(cases) - 1];
    void *service = newService();
    ASSERT_TRUE(openFile(service, fileWith(R"(, "settings": )" + many.settings))) << errorsText();
    EXPECT_EQ(list(settingsOf(service), PGSQLCustomDbList).size(), 5000u);
}

// A file written before the settings were kept opens as it did: its
// connections get the settings a new connection has.
TEST_F(WorkspaceConnectionSettingsTest, AFileWithoutTheSettingsGivesTheFirstValues)
{
    void *service = newService();
    ASSERT_TRUE(openFile(service, fileWith(""))) << errorsText();
    void *settings = settingsOf(service);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(readString(settings, PGSQLHost), "db.example");
    EXPECT_FALSE(flag(settings, PGSQLUseKeepAlive));
    EXPECT_TRUE(list(settings, PGSQLCustomDbList).empty());
    void *ssl = readObject(settings, PGSQLSSL);
    ASSERT_NE(ssl, nullptr);
    EXPECT_TRUE(flag(ssl, SslVerifyCertificate));
}

} // namespace connectionsettings
} // namespace
