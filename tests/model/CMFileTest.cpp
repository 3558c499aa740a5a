// Saved files: the cells of the size, time and user columns for local and
// cloud files in each synchronisation state, the pane's size and time lines,
// the marks of the synchronisation state, and a snippet's refresh.
#include "CMCloud.h"
#include "CMFile.h"
#include "CMSnippet.h"
#include "ModelTestSupport.h"

#include <QDateTime>

namespace {

using namespace modeltest;

// A started kilobyte counts as a whole one: 1024 bytes give 1 KB and 1025 give 2 KB. A single byte
// already shows 1 KB, so 0 KB means an empty file.
TEST(SavedFileSizes, TheSizeColumnRoundsUpToWholeKilobytes)
{
    const std::pair<qint64, const char *> cases[] = {{0, "0 KB"}, {1, "1 KB"}, {1024, "1 KB"}, {1025, "2 KB"}};
    for (const auto &[bytes, text] : cases) {
        TCMFile file;
        file.FFileSize_Cache = bytes;
        file.FIsCloudObject_Cache = true;
        file.FCloudFileSizeInByte_Cache = 999999; // the server's size is never shown
        EXPECT_EQ(file.SavedFileColumnText(TSavedFileColumn::Size), QString::fromUtf8(text)) << bytes;
    }
}

// Below 1024 the size stays in bytes; above, it is divided and shown with two decimals, so 1536 /
// 1024 gives 1.50 KB. The exact count follows in brackets with thousands separators.
TEST(SavedFileSizes, ThePaneShowsAReadableSizeAndTheExactCount)
{
    const std::pair<qint64, const char *> cases[] = {
        {0, "0 bytes (0)"}, {1023, "1023 bytes (1,023)"}, {1536, "1.50 KB (1,536)"}, {3 * 1048576LL, "3.00 MB (3,145,728)"}};
    for (const auto &[bytes, text] : cases) {
        TCMFile file;
        qint64 value = bytes;
        QString line;
        ASSERT_TRUE(file.FormatSavedFileInfo(4, &value, line));
        EXPECT_EQ(line, QString::fromUtf8(text));
    }
}

// A cloud whose signed-in user is Ann Lee, and files inside it.
class SavedFilesTest : public ModelTest {
protected:
    // The file handle is made as a child of the cloud, which is how a file wrapper finds the
    // signed-in user's name. The name is written into the cloud's cache, so no account service is
    // needed.
    void SetUp() override
    {
        ModelTest::SetUp();
        void *cloudHandle = NewRoot(PublicCloud);
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(cloudHandle, true));
        ASSERT_NE(cloud, nullptr);
        cloud->FUserFullName_Cache = QStringLiteral("Ann Lee");
        fileHandle = NewChild(cloudHandle);
    }

    void *fileHandle = nullptr;
};

// Server stamps are seconds since the epoch, so both are built in UTC and do not depend on the
// machine's time zone.
const qint64 serverCreated = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC).toSecsSinceEpoch();
const qint64 serverModified = QDateTime(QDate(2024, 6, 7), QTime(8, 9, 10), Qt::UTC).toSecsSinceEpoch();

// Gives a server stamp the same local-time format as the local cells, so the two kinds can be
// compared as text.
QString LocalText(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC).toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

struct ColumnCase {
    const char *name;
    bool cloud;
    TCMCloudSyncStatus status;
    qint64 created, modified; // server time stamps, 0 for none
    const char *createdUser, *modifiedUser;
    // Expected cells: "server" and "local" stand for the server's and the
    // local time.
    const char *createCell, *modifyCell, *createdUserCell, *modifiedUserCell;
};

// A local file shows local times and no users, even with server data present. Ready and outdated
// files show the server's values throughout. Pending and conflicting files have local changes, so
// the modification cells show the local time and the signed-in user, while the creation time stays
// the server's. The conflict row also has no creator, and the signed-in user fills that cell.
// Without server stamps the times fall back to local ones, but the users stay.
const ColumnCase columnCases[] = {
    {"local", false, CloudSyncStatusReady, serverCreated, serverModified, "Bo", "Cy", "local", "local", "", ""},
    {"ready", true, CloudSyncStatusReady, serverCreated, serverModified, "Bo", "Cy", "server", "server", "Bo", "Cy"},
    {"outdated", true, CloudSyncStatusOutdated, serverCreated, serverModified, "Bo", "Cy", "server", "server", "Bo",
     "Cy"},
    {"pending", true, CloudSyncStatusPending, serverCreated, serverModified, "Bo", "Cy", "server", "local", "Bo",
     "Ann Lee"},
    {"conflict", true, CloudSyncStatusConflict, serverCreated, serverModified, "", "Cy", "server", "local",
     "Ann Lee", "Ann Lee"},
    {"no server times", true, CloudSyncStatusReady, 0, 0, "Bo", "Cy", "local", "local", "Bo", "Cy"},
};

TEST_F(SavedFilesTest, ColumnsFollowThePlaceAndStateOfTheFile)
{
    // The local times lie in 2023 and the server's in 2024, so a cell taken from the wrong source
    // cannot match by chance.
    const QDateTime localCreated(QDate(2023, 3, 4), QTime(5, 6, 7));
    const QDateTime localModified(QDate(2023, 8, 9), QTime(10, 11, 12));
    for (const ColumnCase &c : columnCases) {
        // Adds the name of the case to a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.name);
        TCMFile file;
        file.FCCHandle = fileHandle;
        file.FIsCloudObject_Cache = c.cloud;
        file.FCloudSyncStatus_Cache = c.status;
        file.FCreateTime_Cache = localCreated;
        file.FModifyTime_Cache = localModified;
        file.FCloudCreatedUnixTimestamp_Cache = c.created;
        file.FCloudModifiedUnixTimestamp_Cache = c.modified;
        file.FCloudCreatedUser_Cache = QString::fromUtf8(c.createdUser);
        file.FCloudModifiedUser_Cache = QString::fromUtf8(c.modifiedUser);

        // Any word other than "server" gives the local time, so a misspelt cell in the table would
        // silently expect local. The QByteArray makes this a comparison of text; two plain char
        // pointers would be compared by address.
        const auto cell = [](const char *which, qint64 server, const QDateTime &local) {
            return QByteArray(which) == "server" ? LocalText(server)
                                                 : local.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        };
        EXPECT_EQ(file.SavedFileColumnText(TSavedFileColumn::CreateTime), cell(c.createCell, c.created, localCreated));
        EXPECT_EQ(file.SavedFileColumnText(TSavedFileColumn::ModifyTime),
                  cell(c.modifyCell, c.modified, localModified));
        EXPECT_EQ(file.SavedFileColumnText(TSavedFileColumn::CreatedUser), QString::fromUtf8(c.createdUserCell));
        EXPECT_EQ(file.SavedFileColumnText(TSavedFileColumn::ModifiedUser), QString::fromUtf8(c.modifiedUserCell));

        // The pane's time lines agree with the cells.
        QString line;
        // The local time is passed in for every case, yet for a ready cloud file the line has to
        // show the server's time. The formatter therefore goes by the file's state and not just by
        // the value it is given.
        ASSERT_TRUE(file.FormatSavedFileInfo(5, &file.FCreateTime_Cache, line));
        EXPECT_EQ(line, file.SavedFileColumnText(TSavedFileColumn::CreateTime));
        ASSERT_TRUE(file.FormatSavedFileInfo(6, &file.FModifyTime_Cache, line));
        EXPECT_EQ(line, file.SavedFileColumnText(TSavedFileColumn::ModifyTime));
        EXPECT_FALSE(file.FormatSavedFileInfo(8, &file.FPath_Cache, line));
    }
}

// A file that was given no time holds an invalid QDateTime, which has to become an empty cell and
// sort before a real date.
TEST(SavedFileTimes, AFileWithoutTimeHasEmptyCellsAndSortsFirst)
{
    TCMFile none;
    TCMFile dated;
    dated.FModifyTime_Cache = QDateTime(QDate(2001, 1, 1), QTime(0, 0));
    EXPECT_EQ(none.SavedFileColumnText(TSavedFileColumn::ModifyTime), QString());
    EXPECT_LT(none.CompareSavedFiles(dated, TSavedFileColumn::ModifyTime), 0);
    // Checked in both directions, because sorting needs an order that turns round when the two
    // files are swapped.
    EXPECT_GT(dated.CompareSavedFiles(none, TSavedFileColumn::ModifyTime), 0);
    // Neither file was given a group, so they tie in that column although their times differ.
    EXPECT_EQ(none.CompareSavedFiles(dated, TSavedFileColumn::Group), 0);
}

TEST(SavedFileMarks, PictureAndTypeTextShowTheSynchronisationState)
{
    // The pictures are, in order, for a local file, a synchronised one, a pending one and one in
    // conflict.
    const TSavedFileImages images{10, 11, 12, 13};
    struct Row {
        bool cloud;
        TCMCloudSyncStatus status;
        qint32 image;
        const char *type;
    };
    // The first row has the conflict status but is no cloud object, so the status is ignored.
    // Outdated looks the same as ready; only pending and conflict change the picture and add a
    // word to the type.
    const Row rows[] = {{false, CloudSyncStatusConflict, 10, "Query"},
                        {true, CloudSyncStatusReady, 11, "Query"},
                        {true, CloudSyncStatusOutdated, 11, "Query"},
                        {true, CloudSyncStatusPending, 12, "Query (Pending)"},
                        {true, CloudSyncStatusConflict, 13, "Query (Conflict)"}};
    for (const Row &row : rows) {
        TCMFile file;
        file.FIsCloudObject_Cache = row.cloud;
        file.FCloudSyncStatus_Cache = row.status;
        EXPECT_EQ(file.SavedFileImageIndex(images), row.image);
        EXPECT_EQ(file.SavedFileTypeText(QStringLiteral("Query")), QString::fromUtf8(row.type));
    }
}

// ---- Snippets, through the real core library

enum : qint32 {
    // Properties are reached by number, so these values have to agree with the ones the snippet
    // wrapper is bound to.
    SName = 1,
    SIsCloud = 9,
    SPreset = 21,
    SConnType = 22,
    SLabel = 23,
    SText = 25,
    SPlaceholders = 26,
    SCloudExists = 19,
};

const KorFixtureProperty snippetProperties[] = {
    {SName, KorPropertyText},     {SIsCloud, KorPropertyBool},        {SPreset, KorPropertyBool},
    {SConnType, KorPropertyInt32}, {SLabel, KorPropertyText},         {SText, KorPropertyText},
    {SPlaceholders, KorPropertyObjectList}, {SCloudExists, KorPropertyBool},
};

// The kind declares the server-presence flag but the test does not write it, so it reads false.
// That differs from a wrapper without such a property, as the next test shows.
TEST_F(SavedFilesTest, ASnippetRefreshReadsItsPlaceholdersOnce)
{
    Fixtures().defineKind(Snippet, snippetProperties, std::size(snippetProperties), nullptr, 0);
    void *handle = NewRoot(Snippet);
    void *placeholders[3];
    // The children go into the placeholder list property, and the final check expects them in the
    // order they are made here.
    for (void *&placeholder : placeholders)
        placeholder = NewChild(handle, Unknown, SPlaceholders);
    DirectText(handle, SName, "select all");
    DirectText(handle, SText, "SELECT * FROM ${table}");
    Direct(handle, [](void *a) { kor::objectWriteInt(a, SConnType, ccSQLITE, -1); });

    auto *snippet = dynamic_cast<TCMSnippet *>(ObtainCMBaseByHandle(handle, true));
    ASSERT_NE(snippet, nullptr);
    // The second refresh has to replace the cached placeholders. If it appended to them, the list
    // would hold six entries instead of three.
    for (int refresh = 0; refresh < 2; ++refresh) {
        TCMAccessBracket bracket(*snippet, TCMAccessBracket::Read);
        snippet->fetchProperties();
    }
    EXPECT_EQ(snippet->FName_Cache, QStringLiteral("select all"));
    EXPECT_EQ(snippet->FText_Cache, QStringLiteral("SELECT * FROM ${table}"));
    EXPECT_EQ(snippet->FSnippetConnType_Cache, ccSQLITE);
    // The extra brackets keep the macro from taking the commas of the list as separators between
    // its arguments.
    EXPECT_EQ(snippet->FPlaceholders_Cache, (QList<void *>{placeholders[0], placeholders[1], placeholders[2]}));
    EXPECT_FALSE(snippet->FCloudExistInServer_Cache); // bound, and false in this object
}

// A plain TCMFile binds no property for server presence, and the getter then answers true. The
// user's name comes from the parent cloud's wrapper.
TEST_F(SavedFilesTest, AnUnboundServerPresenceReadsTrue)
{
    TCMFile file;
    file.FCCHandle = fileHandle;
    TCMAccessBracket bracket(file, TCMAccessBracket::Read);
    EXPECT_TRUE(file.GetCloudExistInServer());
    EXPECT_EQ(file.GetCloudUserFullName(), QStringLiteral("Ann Lee"));
}

} // namespace
