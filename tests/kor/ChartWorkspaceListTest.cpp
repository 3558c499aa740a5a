// The local project's workspaces: the workspace files of the documents
// folder's program folder, read again at every fetch, and the sample
// workspace that a fresh machine lists.
#include "RecentsTestSupport.h"

#include <QDateTime>
#include <QString>

#include <atomic>
#include <string>
#include <QFileInfo>

namespace {

using namespace recentstest;

using ChartWorkspaceListTest = RecentsTest;

// What a window that refreshes when the list is announced asks the core
// library: whether the project is still busy fetching its workspaces.
TCCZelmora *askingFacade = nullptr;
// A value that stands for "the callback did not run", so that the test can tell this apart from an
// answer of the facade.
constexpr qint32 NotAsked = -100;
std::atomic<qint32> runningWhenAnnounced{NotAsked};
// Runs as the window's callback and has no access to the test's members, so the facade and the
// answer pass through the two variables above. The subject is handed on as it came, because the
// query is about the object that the announcement names.
void askWhetherStillFetching(void *, void *, const char *, const char *name, void *subject, void *, void *)
{
    // The null check on the name comes first because a std::string must not be built from a null
    // pointer.
    if (askingFacade && name && std::string(name) == "ProjectObjectListFetched")
        runningWhenAnnounced = askingFacade->queryNamedOperationID(QStringLiteral("FetchChartsWorkspaceList"), subject);
}

TEST_F(ChartWorkspaceListTest, TheFetchIsOverWhenItsListIsAnnounced)
{
    makeFile("Sales.zbi");
    start();
    // The facade and the reset answer must be in place before the fetch, which sets off the
    // callback.
    askingFacade = &facade;
    runningWhenAnnounced = NotAsked;
    void *window = kor::notificationCenterCreate(facade.FCCHandle, askWhetherStillFetching);
    int observer = 0;
    kor::notificationCenterAddObserver(window, &observer, &observer, "On", "ProjectObjectListFetched", nullptr,
                                       nullptr);
    fetchWorkspaces();
    // The window goes before the pointer is cleared, and before the local variable registered as
    // its observer leaves scope.
    kor::notificationCenterDestroy(window);
    askingFacade = nullptr;
    // Without this check, a callback that did not run would pass the next line too, as -100 is
    // also below 1.
    ASSERT_NE(runningWhenAnnounced.load(), NotAsked);
    EXPECT_LT(runningWhenAnnounced.load(), 1);
}

TEST_F(ChartWorkspaceListTest, ListsTheWorkspaceFilesWithNamePathSizeAndTime)
{
    makeFile("Sales.zbi", "{\"x\": 1}");
    makeFile("Older.zcharts");
    makeFile("notes.txt");
    // A folder with a workspace suffix must stay out of the list, just as the text file must.
    ASSERT_TRUE(QDir(folder()).mkdir("Folder.zbi"));
    start();
    const std::vector<void *> files = fetchWorkspaces();
    QStringList names = namesOf(files);
    names.removeAll("Zelmora Sample.zbi"); // present only where the sample writer is built in
    EXPECT_EQ(names, QStringList({"Older.zcharts", "Sales.zbi"}));
    void *sales = nullptr;
    for (void *file : files)
        if (readText(file, FileName) == "Sales")
            sales = file;
    ASSERT_NE(sales, nullptr);
    const QString path = QDir(folder()).filePath("Sales.zbi");
    // Canonical paths compare equal even when one side reaches the temporary folder through a
    // symbolic link.
    EXPECT_EQ(QFileInfo(readText(sales, FilePath)).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
    // The content {"x": 1} is 8 bytes long.
    EXPECT_EQ(readInt64(sales, FileSize), 8);
    EXPECT_EQ(readText(sales, FileModifyTime),
              QFileInfo(path).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

TEST_F(ChartWorkspaceListTest, EachFileCarriesTheFormatVersionItsHeadNames)
{
    constexpr qint32 WorkspaceVersionStr = 23;
    struct Case {
        const char *file;
        const char *content;
        const char *version;
    };
    // The version is a text: 1 becomes "1", and spaces or a line break around the key do not
    // matter. It stays empty when the format is another one, when the number is not a number, or
    // when the file is empty.
    const Case cases[] = {
        {"Current.zbi", "{\"format\": \"Zelmora BI workspace\", \"formatVersion\": 1, \"objects\": []}", "1"},
        {"Newer.zbi", "{\"format\":\"Zelmora BI workspace\",\n  \"formatVersion\" :  12}", "12"},
        {"Foreign.zbi", "{\"format\": \"something else\", \"formatVersion\": 3}", ""},
        {"Unnumbered.zbi", "{\"format\": \"Zelmora BI workspace\", \"formatVersion\": \"two\"}", ""},
        {"Empty.zbi", "", ""},
    };
    for (const Case &c : cases)
        makeFile(c.file, c.content);
    start();
    const std::vector<void *> files = fetchWorkspaces();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        void *found = nullptr;
        for (void *file : files)
            if (QFileInfo(readText(file, FilePath)).fileName() == QLatin1String(c.file))
                found = file;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(readText(found, WorkspaceVersionStr), QLatin1String(c.version));
    }
}

TEST_F(ChartWorkspaceListTest, AFetchReadsTheFolderAgain)
{
    makeFile("Keep.zbi");
    makeFile("Gone.zbi");
    start();
    // The object itself is remembered, not its name, to check below that a second fetch hands out
    // the same object for a file that stayed.
    void *kept = nullptr;
    for (void *file : fetchWorkspaces())
        if (readText(file, FileName) == "Keep")
            kept = file;
    ASSERT_NE(kept, nullptr);
    ASSERT_TRUE(QFile::remove(QDir(folder()).filePath("Gone.zbi")));
    makeFile("New.zbi");
    const std::vector<void *> files = fetchWorkspaces();
    QStringList names = namesOf(files);
    names.removeAll("Zelmora Sample.zbi");
    EXPECT_EQ(names, QStringList({"Keep.zbi", "New.zbi"}));
    EXPECT_NE(std::find(files.begin(), files.end(), kept), files.end());
    // The fetch is announced with the listed kind.
    const Posted last = postsOf("ProjectObjectListFetched").back();
    // The announcement's info begins with the kind as 8 bytes. They are copied out because a byte
    // buffer need not be aligned for a 64-bit read.
    std::uint64_t type = 0;
    std::memcpy(&type, last.info.data(), sizeof type);
    EXPECT_EQ(last.subject, localProject());
    EXPECT_EQ(type, std::uint64_t(ChartsWorkspace));
}

TEST_F(ChartWorkspaceListTest, AFreshMachineListsTheSampleWorkspace)
{
    // With the whole folder gone, the start finds what a new machine has: no folder and no files.
    ASSERT_TRUE(QDir(folder()).removeRecursively());
    start();
    const QString sample = QDir(folder()).filePath("Zelmora Sample.zbi");
    if (!QFile::exists(sample))
        GTEST_SKIP() << "this build has no sample workspace writer";
    EXPECT_TRUE(bytesOf(sample).contains("Zelmora BI workspace"));
    EXPECT_EQ(namesOf(fetchWorkspaces()), QStringList({"Zelmora Sample.zbi"}));
}

TEST_F(ChartWorkspaceListTest, ASampleWorkspaceOfTheUserIsNeverOverwritten)
{
    const QString sample = makeFile("Zelmora Sample.zbi", "the user's own");
    // Two starts, because the file must survive a later start as well as the first one.
    start();
    start();
    EXPECT_EQ(bytesOf(sample), QByteArray("the user's own"));
}

} // namespace
