// Saved queries and table profiles of a database, kept by libkor as files of
// the database's folder under the profile folder and read through the
// model's query and profile classes: names, sizes, paths, times, pictures
// and type texts, and the list following the folder at every fetch.
#include "CCZelmoraFetchObjects.h"
#include "CMProfile.h"
#include "CMQuery.h"
#include "CMServerSystems.h"
#include "ModelTestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace {

using namespace modeltest;

// The number passed to optionsSetStringProperty in SetUp. It makes the temporary profiles
// directory the root under which the fixture builds the folder it writes to.
constexpr qint32 ProfilePath_SQLITE = 7; // option
// List numbers of the schema object. They are the same values that SchemaBindingsTest expects in
// its PGSQL column for queries (3) and table profiles (10).
constexpr qint32 SchemaQueries = 3;
constexpr qint32 SchemaTableProfiles = 10;

// Fixture with one server, one schema and the folder that belongs to that schema. A test writes
// files with Write, calls FetchQueries to get the object handles of a list, then turns a handle
// into a model object with Fetched. Both temporary directories are created with the fixture and
// removed with it, so no file carries over between tests.
class SavedQueryFilesTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(profiles.isValid());
        // The fetcher takes over the facade's handle before its first use, the schema fetch
        // further down.
        fetcher.FCCHandle = facade.FCCHandle;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        ASSERT_TRUE(facade.optionsSetStringProperty(facade.getOptions(), ProfilePath_SQLITE, profiles.path()));
        // The objects are reached step by step: context, local project, first connection, then
        // that connection's first schema. The schema is read after fetchSchemasComplete, because
        // the list it is taken from is what that call fetches.
        void *project = ReadObject(facade.getZelmoraContext(), ContextLocalProject, -1);
        server = ReadObject(project, ProjectConnections);
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(fetcher.fetchSchemasComplete(server, FetchScopeAtContainer));
        schema = ReadObject(server, ServerSchemas);
        ASSERT_NE(schema, nullptr);
        QString serverName;
        QString schemaName;
        Direct(server, [&](void *a) { serverName = ReadText(a, 0); });
        Direct(schema, [&](void *a) { schemaName = ReadText(a, 0); });
        // The folder is the server name and the schema name below the profile path, so both names
        // have to be read before it can be built. mkpath creates both levels and also succeeds
        // when they exist already.
        folder = profiles.filePath(serverName + QLatin1Char('/') + schemaName);
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Relies on Direct having run the lambda by the time it returns, since the result comes back
    // through a captured local. The result stays null if nothing was read. An index of 0 takes the
    // first entry of a list; the local project is read with -1, as ReadText does for texts.
    void *ReadObject(void *handle, qint32 property, qint32 index = 0)
    {
        void *found = nullptr;
        Direct(handle, [&](void *a) { found = kor::objectReadObject(a, property, index); });
        return found;
    }
    // Takes an accessor, not a handle, so it has to be called inside a Direct callback as SetUp
    // does. A null text becomes an empty string.
    static QString ReadText(void *accessor, qint32 property)
    {
        char *text = nullptr;
        kor::objectReadString(accessor, property, -1, &text);
        const QString value = QString::fromUtf8(text ? text : "");
        // The library allocated the text, so it goes back through stringFree. QString::fromUtf8
        // has made its own copy by then, which keeps value valid.
        kor::stringFree(text);
        return value;
    }
    // Reads the count and the entries within a single Direct call, so that both come from the same
    // accessor. The order of the list is kept, and the tests rely on it when they index the
    // result.
    std::vector<void *> List(qint32 property)
    {
        std::vector<void *> found;
        Direct(schema, [&](void *a) {
            const qint32 count = kor::objectReadListCount(a, property);
            for (qint32 i = 0; i < count; ++i)
                found.push_back(kor::objectReadObject(a, property, i));
        });
        return found;
    }
    // Fetches the schema's queries and waits until the list of property
    // holds count objects and differs from unlike.
    std::vector<void *> FetchQueries(std::size_t count, const std::vector<void *> &unlike = {{nullptr}},
                                     qint32 property = SchemaQueries)
    {
        // A true result does not yet mean that the list is up to date, which is why the list is
        // polled afterwards.
        EXPECT_TRUE(fetcher.fetchQueries(schema));
        std::vector<void *> found;
        // Bounds the wait to about ten seconds. When it runs out, the last list read is returned
        // as it is, so callers check the size themselves before they index it.
        const QDeadlineTimer deadline(10000);
        // The list is assigned before it is compared, so each round tests a fresh read. The
        // default for unlike holds one null pointer and not nothing: FetchQueries(0) waits for an
        // empty list, and an empty unlike would equal that result and keep the loop running to the
        // deadline.
        while (((found = List(property)).size() != count || found == unlike) && !deadline.hasExpired()) {
            // Lets work queued for this thread run between two reads; sleeping alone would hold it
            // back.
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        return found;
    }
    // WriteOnly truncates, so writing a name again replaces its content. Without the Text flag the
    // bytes reach the disk unchanged, which the exact file sizes in the tests depend on. The file
    // is closed when the function returns.
    void Write(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(folder).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // Gives null for a null handle and for an object of another class, so tests assert the pointer
    // before using it. The properties are fetched here, which lets tests read the _Cache fields
    // straight afterwards.
    template <class T> T *Fetched(void *handle)
    {
        auto *object = dynamic_cast<T *>(handle ? ObtainCMBaseByHandle(handle, true) : nullptr);
        if (object) {
            // fetchProperties runs inside a read bracket, which ends with this block before the
            // object is returned.
            TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
            object->fetchProperties();
        }
        return object;
    }

    QTemporaryDir documents;
    QTemporaryDir profiles;
    TCCZelmoraFetchObjects fetcher;
    void *server = nullptr;
    void *schema = nullptr;
    QString folder;
};

// Three files are written but two entries are awaited, because the .txt file must not be listed.
// The files are also written in the reverse of the expected name order, so the order of the result
// cannot simply be that of writing.
TEST_F(SavedQueryFilesTest, TheDatabaseListsItsQueryFilesAsQueriesWithTheirFacts)
{
    Write(QStringLiteral("monthly sales.sql"), QByteArray(1000, 'x'));
    Write(QStringLiteral("a%2Fb.sql"), "SELECT 1");
    Write(QStringLiteral("notes.txt"), "not a query");
    const std::vector<void *> queries = FetchQueries(2);
    ASSERT_EQ(queries.size(), 2u);

    // By name; an escaped "/" reads back as the name the user gave.
    TCMQuery *escaped = Fetched<TCMQuery>(queries[0]);
    TCMQuery *sales = Fetched<TCMQuery>(queries[1]);
    ASSERT_NE(escaped, nullptr);
    ASSERT_NE(sales, nullptr);
    EXPECT_EQ(escaped->FName_Cache, QStringLiteral("a/b"));
    EXPECT_EQ(sales->FName_Cache, QStringLiteral("monthly sales"));
    // Canonical paths are compared because a temporary directory may be reached through a symbolic
    // link and then be spelled in two ways.
    EXPECT_EQ(QFileInfo(sales->FPath_Cache).canonicalFilePath(),
              QFileInfo(QDir(folder).filePath(QStringLiteral("monthly sales.sql"))).canonicalFilePath());
    EXPECT_EQ(sales->FFileSize_Cache, 1000);
    EXPECT_EQ(CMFileTimeText(sales->FModifyTime_Cache),
              QFileInfo(sales->FPath_Cache).lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    EXPECT_EQ(sales->GetObjectTypeString(), QStringLiteral("Query"));
    EXPECT_EQ(sales->GetImageIndex(), 402);
    EXPECT_FALSE(sales->getDetailViewValue(loQueryUpdateTime).isEmpty());
    EXPECT_TRUE(sales->getDetailViewValue(loQueryModifiedUser).isEmpty());
    // Sorted by size, each side by its own.
    EXPECT_LT(escaped->compareWith(sales, loQueryFileSize), 0);
    // "SELECT 1" has 8 bytes against 1000, so the first comparison is negative. Swapping the sides
    // must flip the sign.
    EXPECT_GT(sales->compareWith(escaped, loQueryFileSize), 0);
}

TEST_F(SavedQueryFilesTest, EachFetchFollowsTheFolderAndAKeptFileKeepsItsObject)
{
    Write(QStringLiteral("first.sql"), "SELECT 1");
    Write(QStringLiteral("second.sql"), "SELECT 2");
    const std::vector<void *> before = FetchQueries(2);
    ASSERT_EQ(before.size(), 2u);
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(QStringLiteral("first.sql"))));
    Write(QStringLiteral("third.sql"), "SELECT 3");
    Write(QStringLiteral("second.sql"), "SELECT 22");
    // The folder holds two queries before and after the change, so the count alone cannot show
    // that the new fetch has arrived. Passing the old list makes the wait go on until the handles
    // differ: first, second becomes second, third.
    const std::vector<void *> after = FetchQueries(2, before);
    ASSERT_EQ(after.size(), 2u);
    // The same handle is expected although the content of second.sql was rewritten in between.
    EXPECT_EQ(after[0], before[1]);
    TCMQuery *second = Fetched<TCMQuery>(after[0]);
    TCMQuery *third = Fetched<TCMQuery>(after[1]);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(third, nullptr);
    // "SELECT 22" has 9 bytes where the earlier text had 8, so the kept object must have taken up
    // the new size.
    EXPECT_EQ(second->FFileSize_Cache, 9);
    EXPECT_EQ(third->FName_Cache, QStringLiteral("third"));
    // A folder that went empties the list.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_TRUE(FetchQueries(0).empty());
}

TEST_F(SavedQueryFilesTest, ToolProfileFilesAreListedEachInTheListOfItsKind)
{
    struct Case {
        const char *file;
        qint32 list; // of a SQLite database
        const char *typeText;
        qint32 image;
    };
    // The three export kinds share one type text and one picture, so only the list number tells
    // them apart.
    const Case cases[] = {
        {"daily.zimport", 19, "Import Profile", 227},
        {"monthly.zexport", 20, "Export Profile", 172},
        {"view copy.zviewexport", 21, "Export Profile", 172},
        {"as csv.zqueryexport", 9, "Export Profile", 172},
    };
    for (const Case &c : cases)
        Write(QString::fromLatin1(c.file), "{}");
    // One fetch serves all four lists; the wait watches list 9. The empty unlike is harmless here,
    // since a list of one entry never equals it.
    FetchQueries(1, {}, 9);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const std::vector<void *> listed = List(c.list);
        ASSERT_EQ(listed.size(), 1u);
        auto *profile = Fetched<TCMProfile>(listed[0]);
        ASSERT_NE(profile, nullptr);
        // completeBaseName cuts only the last suffix, so "view copy.zviewexport" gives "view
        // copy".
        EXPECT_EQ(profile->FName_Cache, QFileInfo(QString::fromLatin1(c.file)).completeBaseName());
        EXPECT_EQ(profile->FFileSize_Cache, 2);
        EXPECT_EQ(profile->GetObjectTypeString(), QString::fromLatin1(c.typeText));
        EXPECT_EQ(profile->GetImageIndex(), c.image);
    }
}

TEST_F(SavedQueryFilesTest, ATableProfileFileIsListedWithItsSettings)
{
    Write(QStringLiteral("open orders.zprofile"),
          R"({"tableName": "orders", "scopes": "status", "quickMode": true, "filtersScript": "status = 'open'"})");
    Write(QStringLiteral("broken.zprofile"), "{ not json");
    // The same fetch as for queries is used, with the wait pointed at the table profile list.
    // "broken" sorts before "open orders", which fixes the two indexes below.
    const std::vector<void *> listed = FetchQueries(2, {}, SchemaTableProfiles);
    ASSERT_EQ(listed.size(), 2u);
    // An unreadable profile is listed by its name, with no settings.
    TCMTableProfile *broken = Fetched<TCMTableProfile>(listed[0]);
    TCMTableProfile *profile = Fetched<TCMTableProfile>(listed[1]);
    ASSERT_NE(broken, nullptr);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(broken->FName_Cache, QStringLiteral("broken"));
    EXPECT_TRUE(broken->FTableName_Cache.isEmpty());
    EXPECT_EQ(profile->FName_Cache, QStringLiteral("open orders"));
    EXPECT_EQ(profile->FTableName_Cache, QStringLiteral("orders"));
    EXPECT_EQ(profile->FScopes_Cache, QStringLiteral("status"));
    {
        // These values come from methods and not from _Cache fields, so they are read inside a
        // bracket of their own; the one in Fetched has already ended.
        TCMAccessBracket bracket(*profile, TCMAccessBracket::Read);
        EXPECT_TRUE(profile->QuickMode());
        // The JSON has no key for this mode, so this checks the value a missing setting gets.
        EXPECT_FALSE(profile->NoLockMode());
        EXPECT_EQ(profile->FiltersScript(), QStringLiteral("status = 'open'"));
    }
    EXPECT_EQ(profile->GetObjectTypeString(), QStringLiteral("Table Profile"));
    EXPECT_EQ(profile->GetImageIndex(), 160);
}

} // namespace
