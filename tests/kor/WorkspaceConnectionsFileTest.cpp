// A workspace file keeps where each of its server connections points (host,
// port, account, database) and never its password; reopened, the
// connection points there again. No server is needed for that.
#include "ChartsWorkspaceTestSupport.h"
#include "SqlDialectTestSupport.h"

#include <QFile>

namespace {

using namespace chartstest;

// Property numbers of a connection's settings object, handed to readString, writeString and the
// kor::object calls. The port goes through the integer calls, the other four through the text
// calls.
struct FileNumbers {
    TCCConnType connType;
    qint32 host, port, user, password, initialDatabase;
};
// Filled in member order: host 18, port 19, user 21, password 22, initialDatabase 26. The numbers
// have gaps, so none can be worked out from the one before it.
constexpr FileNumbers PgNumbers{ccPGSQL, 18, 19, 21, 22, 26};
constexpr qint32 DataSourceWorkspaceServers = 42;
constexpr qint32 ServerName = 0;

TEST_F(ChartsWorkspaceTest, AServerConnectionOfAWorkspaceReopensWithItsAddressAndWithoutItsPassword)
{
    const QString path = documents.filePath(QStringLiteral("servers.zbi"));
    // Holds no objects, so the data source added below is the one found at index 0 after
    // reopening.
    writeFile(path, R"({"format": "Zelmora BI workspace", "formatVersion": 1})");
    void *saving = newService();
    ASSERT_TRUE(openFile(saving, path));
    // A connection made for the workspace, as the data-source dialog makes it.
    void *server = nullptr;
    facade.chartsWorkspaceFormPrepareImportServer(saving, ccPGSQL, 0, server);
    ASSERT_NE(server, nullptr);
    writeString(server, ServerName, "remote");
    void *settings = readObject(server, ServerSettings);
    ASSERT_NE(settings, nullptr);
    writeString(settings, PgNumbers.host, "db.example.org");
    // The port is a number, so it is written through an accessor of its own; each begin call here
    // is paired with endAccess on the same accessor.
    void *writer = facade.beginReadWriteAccess(settings);
    kor::objectWriteUInt(writer, PgNumbers.port, 6543, -1);
    facade.endAccess(writer);
    writeString(settings, PgNumbers.user, "reader");
    writeString(settings, PgNumbers.password, "Pa55-word");
    writeString(settings, PgNumbers.initialDatabase, "sales_db");
    // The password as the settings give it back, which may differ from the text written. Both
    // forms are looked for in the file.
    const std::string cipher = readString(settings, PgNumbers.password);
    void *dataSource = nullptr;
    void *diagram = nullptr;
    ASSERT_TRUE(facade.chartsWorkspaceFormAddDataSourceWithImportServer(saving, QStringLiteral("Remote"), server,
                                                                       dataSource, diagram));
    ASSERT_EQ(facade.designFormSave(saving, false), 0) << errorsText();

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // The searched pieces have no blank after the colon, so they match only a file written in
    // compact form; the port must stand there as a bare number, without quotes.
    for (const char *kept :
         {"\"host\":\"db.example.org\"", "\"port\":6543", "\"user\":\"reader\"", "\"database\":\"sales_db\""})
        EXPECT_TRUE(text.contains(kept)) << kept << "\n" << text.toStdString();
    EXPECT_FALSE(text.contains("Pa55-word"));
    // An empty text is contained in every text, so without the first half an empty cipher would
    // fail the check.
    EXPECT_TRUE(cipher.empty() || !text.contains(QByteArray::fromStdString(cipher))) << cipher;

    // A second service reads the file afresh, so the values checked below come from what was saved
    // and not from the objects still held by the first.
    void *reopened = newService();
    ASSERT_TRUE(openFile(reopened, path));
    void *again = facade.chartsWorkspaceFormObtainDataSource(reopened, 0, true);
    ASSERT_NE(again, nullptr);
    const std::vector<void *> servers = list(again, DataSourceWorkspaceServers);
    // Must stop the test on failure: front() on an empty vector is undefined.
    ASSERT_EQ(servers.size(), 1u);
    settings = readObject(servers.front(), ServerSettings);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(readString(settings, PgNumbers.host), "db.example.org");
    EXPECT_EQ(readString(settings, PgNumbers.user), "reader");
    EXPECT_EQ(readString(settings, PgNumbers.initialDatabase), "sales_db");
    EXPECT_EQ(readString(settings, PgNumbers.password), "");
    void *accessor = facade.beginReadAccess(settings);
    EXPECT_EQ(kor::objectReadUInt(accessor, PgNumbers.port, -1), 6543u);
    facade.endAccess(accessor);
}

} // namespace
