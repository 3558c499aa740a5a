// The connection to the sample database that libkor makes at start-up, and
// a SQLite profile added to it later, read and written through the model's
// connection and settings classes over the real libkor; the files that the
// connection's session then opens show that libkor reads the same settings.
#include "CCZelmoraFetchObjects.h"
#include "CMServerSettingsSystems.h"
#include "CMServerSystems.h"
#include "ModelTestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <utility>
#include <vector>

namespace {

using namespace modeltest;

// Drives the sample connection through the model's wrappers and then checks the outcome against
// the files its session opens. SetUp points the context at a temporary documents folder, takes the
// first connection of the local project and fetches its properties. The tests change settings
// inside access brackets, either on the connection itself, on an added profile or before copying
// the connection. OpenedFiles then fetches the schemas and reads their names and paths straight
// from the core, past the model classes. Values kept in the server's caches change only with a new
// fetch.
constexpr qint32 SampleContextLocalProject = 3;
constexpr qint32 SampleProjectConnections = 10;
constexpr qint32 SampleServerSchemas = 42;
constexpr qint32 SchemaFilePath = 13;

using SchemaFiles = std::vector<std::pair<QString, QString>>;

class SampleConnectionTest : public ModelTest {
protected:
    // The base set-up comes first because it creates the context used here. The documents folder
    // must be set before the connection is read, as the sample's path lies inside it.
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(documents.isValid());
        fetcher.FCCHandle = facade.FCCHandle;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        // Index -1 reads a property that holds a single object; 0 below takes the first item of a
        // list.
        project = ReadObject(facade.getZelmoraContext(), SampleContextLocalProject, -1);
        void *sample = ReadObject(project, SampleProjectConnections, 0);
        server = dynamic_cast<TCMServer_SQLITE *>(ObtainCMBaseByHandle(sample, true));
        ASSERT_NE(server, nullptr);
        // Fills the caches, such as FDatabaseFile_Cache, that the tests read without a bracket.
        RefetchObjectProperties(server);
    }

    void *ReadObject(void *handle, qint32 property, qint32 index)
    {
        void *found = nullptr;
        Direct(handle, [&](void *a) { found = kor::objectReadObject(a, property, index); });
        return found;
    }
    QString ReadText(void *accessor, qint32 property)
    {
        // The library hands out the text, which has to go back through stringFree after it is
        // copied into the QString. A null text reads as empty.
        char *text = nullptr;
        kor::objectReadString(accessor, property, -1, &text);
        const QString value = QString::fromUtf8(text ? text : "");
        kor::stringFree(text);
        return value;
    }

    // Gives null for a null handle and for a wrapper of another class, so callers check the result
    // before opening a bracket on it.
    static TCMServerSettings_SQLITE *Settings(void *handle)
    {
        return dynamic_cast<TCMServerSettings_SQLITE *>(handle ? ObtainCMBaseByHandle(handle, true) : nullptr);
    }

    QString SamplePath() const { return documents.path() + QStringLiteral("/Zelmora Plotforge/Zelmora Sample.db"); }
    // A copy of the sample database in the documents folder.
    QString CopyOfSample(const QString &name) const
    {
        const QString path = documents.filePath(name);
        // QFile::copy does not overwrite, so a name can be used once in a test.
        EXPECT_TRUE(QFile::copy(SamplePath(), path));
        return path;
    }
    // Resolves symbolic links, so that two spellings of one file compare equal. A file that does
    // not exist gives an empty text.
    static QString Canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

    // The schemas that a connection (the sample's by default) lists once
    // open, each with the file that SQLite opened for it.
    SchemaFiles OpenedFiles(void *connection = nullptr)
    {
        connection = connection ? connection : server->FCCHandle;
        SchemaFiles files;
        // The schema list is read after this fetch, which has to complete for the connection
        // first.
        EXPECT_TRUE(fetcher.fetchSchemasComplete(connection, FetchScopeAtContainer));
        Direct(connection, [&](void *a) {
            const qint32 count = kor::objectReadListCount(a, SampleServerSchemas);
            for (qint32 i = 0; i < count; ++i) {
                void *schema = kor::objectReadObject(a, SampleServerSchemas, i);
                Direct(schema, [&](void *s) {
                    // Property 0 is the schema's name. The files are compared as a sequence, so
                    // the order counts: main first, then the attached database.
                    files.emplace_back(ReadText(s, 0), Canonical(ReadText(s, SchemaFilePath)));
                });
            }
        });
        return files;
    }

    // Adds a profile to the connection (whose bracket the caller holds) and
    // checks that settings read back on it as on the default settings; then
    // points the profile at main with extra attached and makes it active.
    void AddProfile(const QString &main, const QString &extra)
    {
        void *profile = server->addServerSettingProfile();
        ASSERT_NE(profile, nullptr);
        // The default settings are not counted: the connection has them already, and the first
        // added profile makes the count 1.
        EXPECT_EQ(server->getServerSettingProfileCount(), 1u);

        // Both settings objects take and give back every setting alike.
        for (void *handle : {server->getDefaultServerSettings(), profile}) {
            TCMServerSettings_SQLITE *settings = Settings(handle);
            ASSERT_NE(settings, nullptr);
            // The caller's bracket is on the connection; each settings object is opened with one
            // of its own.
            TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
            settings->setSessionLimit(4);
            settings->setInitialSessionQueries(QStringLiteral("PRAGMA cache_size = 100"));
            settings->setUsername(QStringLiteral("ann"));
            settings->setCipherName(QStringLiteral("chacha20"));
            settings->setSavePassword(true);
            EXPECT_EQ(settings->SessionLimit(), 4u);
            EXPECT_EQ(settings->InitialSessionQueries(), QStringLiteral("PRAGMA cache_size = 100"));
            EXPECT_EQ(settings->Username(), QStringLiteral("ann"));
            EXPECT_EQ(settings->CipherName(), QStringLiteral("chacha20"));
            EXPECT_TRUE(settings->SavePassword());
            EXPECT_FALSE(settings->IsCloudObject());
            EXPECT_NE(settings->HTTPTunnel(), nullptr);
            EXPECT_EQ(settings->Hostname(), QString());
        }

        TCMServerSettings_SQLITE *settings = Settings(profile);
        {
            // The bracket of the loop ended with its iteration, so the profile is opened again.
            TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
            settings->setName(QStringLiteral("copies"));
            settings->setDatabaseFile(main);
            TCMServerSettingsAttachedDbEntry entry;
            // A local wrapper is bound to the new core entry by hand. The entry belongs to the
            // settings and stays there when the wrapper goes at the end of the block.
            entry.FCCHandle = settings->AddAttachedDatabase();
            ASSERT_NE(entry.FCCHandle, nullptr);
            // Declared after the entry, so it closes before the entry it refers to is destroyed.
            TCMAccessBracket entryBracket(entry, TCMAccessBracket::ReadWrite);
            entry.setName(QStringLiteral("extra"));
            entry.setPath(extra);
            EXPECT_EQ(settings->AttachedDatabaseCount(), 1u);
        }
        // From here on the connection takes its file from the profile, which a fetch of its
        // properties then shows.
        server->setActiveServerSettings(profile);
    }

    // Removed with its files when the fixture is destroyed, which is after TearDown has destroyed
    // the context.
    QTemporaryDir documents;
    TCCZelmoraFetchObjects fetcher;
    void *project = nullptr;
    // Borrowed from the wrapper registry, which the base tear-down empties.
    TCMServer_SQLITE *server = nullptr;
};

TEST_F(SampleConnectionTest, TheModelReadsTheSampleFileAndTheSessionOpensIt)
{
    // Both values come from the fetch in SetUp, so no bracket is open here.
    EXPECT_EQ(server->FDatabaseFile_Cache, SamplePath());
    EXPECT_TRUE(server->FDefaultProfileActive_Cache);
    {
        TCMAccessBracket serverBracket(*server, TCMAccessBracket::Read);
        void *active = server->getServerSettings();
        EXPECT_EQ(active, server->getDefaultServerSettings());
        TCMServerSettings_SQLITE *settings = Settings(active);
        ASSERT_NE(settings, nullptr);
        TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
        EXPECT_EQ(settings->DatabaseFile(), SamplePath());
        EXPECT_EQ(settings->Name(), QStringLiteral("Zelmora Sample"));
        // A limit of 0 and no initial queries are what the sample's settings hold before a test
        // writes to them.
        EXPECT_EQ(settings->SessionLimit(), 0u);
        EXPECT_EQ(settings->InitialSessionQueries(), QString());
        EXPECT_FALSE(settings->IsCloudObject());
        EXPECT_NE(settings->HTTPTunnel(), nullptr);
        EXPECT_EQ(settings->AttachedDatabaseCount(), 0u);
    }
    // With no attached database the session lists main alone.
    EXPECT_EQ(OpenedFiles(), (SchemaFiles{{QStringLiteral("main"), Canonical(SamplePath())}}));
}

TEST_F(SampleConnectionTest, AProfileAddedLaterHasTheSameLayoutAndItsFilesAreOpened)
{
    // Two separate copies, so that each opened path tells which setting it came from and neither
    // can be mistaken for the sample.
    const QString main = CopyOfSample(QStringLiteral("main copy.db"));
    const QString extra = CopyOfSample(QStringLiteral("extra.db"));
    {
        TCMAccessBracket serverBracket(*server, TCMAccessBracket::ReadWrite);
        // Stops the test when an ASSERT inside AddProfile fails, as the profile would then be
        // incomplete.
        ASSERT_NO_FATAL_FAILURE(AddProfile(main, extra));
    }
    // The caches still describe the default settings from SetUp. After this fetch the file changes
    // from the sample to the main copy, and the profile name becomes copies.
    RefetchObjectProperties(server);
    EXPECT_EQ(server->FDatabaseFile_Cache, main);
    EXPECT_FALSE(server->FDefaultProfileActive_Cache);
    EXPECT_EQ(server->FProfileName_Cache, QStringLiteral("copies"));

    EXPECT_EQ(OpenedFiles(), (SchemaFiles{{QStringLiteral("main"), Canonical(main)},
                                          {QStringLiteral("extra"), Canonical(extra)}}));
}

TEST_F(SampleConnectionTest, ACopyOfTheConnectionHasItsOwnSettingsWithTheSameValues)
{
    const QString extra = CopyOfSample(QStringLiteral("extra.db"));
    void *sourceSettings = nullptr;
    void *sourceEntry = nullptr;
    {
        // Reading is enough on the connection, since the writes below go to the settings object
        // and its entry under their own brackets.
        TCMAccessBracket serverBracket(*server, TCMAccessBracket::Read);
        sourceSettings = server->getServerSettings();
        TCMServerSettings_SQLITE *settings = Settings(sourceSettings);
        ASSERT_NE(settings, nullptr);
        TCMAccessBracket bracket(*settings, TCMAccessBracket::ReadWrite);
        settings->setUsername(QStringLiteral("ann"));
        TCMServerSettingsAttachedDbEntry entry;
        // The handle is kept to be compared with the copy's entry later.
        entry.FCCHandle = sourceEntry = settings->AddAttachedDatabase();
        ASSERT_NE(sourceEntry, nullptr);
        TCMAccessBracket entryBracket(entry, TCMAccessBracket::ReadWrite);
        entry.setName(QStringLiteral("extra"));
        entry.setPath(extra);
    }
    ASSERT_TRUE(facade.copyServer(server->FCCHandle, project, false, false));
    // The source remains at index 0 and the copy follows it at 1.
    void *copyHandle = ReadObject(project, SampleProjectConnections, 1);
    auto *copy = dynamic_cast<TCMServer_SQLITE *>(ObtainCMBaseByHandle(copyHandle, true));
    ASSERT_NE(copy, nullptr);
    {
        TCMAccessBracket serverBracket(*copy, TCMAccessBracket::Read);
        EXPECT_EQ(copy->getServerSettings(), copy->getDefaultServerSettings());
        TCMServerSettings_SQLITE *settings = Settings(copy->getServerSettings());
        ASSERT_NE(settings, nullptr);
        // Equal values alone would also hold if both connections shared one settings object;
        // different handles here and for the attached entry rule that out.
        EXPECT_NE(settings->FCCHandle, sourceSettings);
        TCMAccessBracket bracket(*settings, TCMAccessBracket::Read);
        EXPECT_EQ(settings->DatabaseFile(), SamplePath());
        EXPECT_EQ(settings->Username(), QStringLiteral("ann"));
        EXPECT_NE(settings->HTTPTunnel(), nullptr);
        ASSERT_EQ(settings->AttachedDatabaseCount(), 1u);
        EXPECT_NE(settings->GetAttachedDatabases(0), sourceEntry);
    }
    // Both connections name the same files, so the copy's session opens the sample itself as main,
    // with extra attached.
    EXPECT_EQ(OpenedFiles(copy->FCCHandle), (SchemaFiles{{QStringLiteral("main"), Canonical(SamplePath())},
                                                         {QStringLiteral("extra"), Canonical(extra)}}));
}

} // namespace
