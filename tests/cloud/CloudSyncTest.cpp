// Cloud projects, members, workspace files, conflicts and activities,
// against the loopback stand-in.
#include "CloudClientFixture.h"

#include "KorInterface.h"
#include "ResolveConflictDialog.h"
#include "ZelmoraThreadCenter.h"

#include <QDir>
#include <QDirIterator>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>
#include <QMap>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <sys/stat.h>

#include <atomic>
#include <functional>
#include <QThread>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

using namespace libkorInterface;

// The constants below are property numbers handed to list, readString, readInt64 and their like.
// They count per kind of object, so a number means something only together with the handle it is
// used on: 16 is ProjectWorkspaceFolders on a project but CloudPendingCount on the cloud, and
// FolderName and FileName are both 1.
constexpr qint32 SyncCloudProjects = 8;
constexpr qint32 SyncProjectName = 0;
constexpr qint32 ProjectCloudUUID = 5;
constexpr qint32 ProjectWorkspaces = 12;
constexpr qint32 ProjectWorkspaceFolders = 16;
constexpr qint32 FolderName = 1;
constexpr qint32 FileFolder = 3;
constexpr qint32 FileName = 1;
constexpr qint32 FilePath = 8;
constexpr qint32 FileLocalSize = 4;
constexpr qint32 FileCloudModifiedUser = 11;
constexpr qint32 FileCloudFileSize = 14;
constexpr qint32 FileCloudExistInServer = 19;
constexpr qint32 FileCloudSyncStatus = 20;
// From here on the numbers belong to the cloud's own object, as SyncCloudProjects does, and not to
// a project or a file.
constexpr qint32 CloudPendingCount = 16;
constexpr qint32 CloudConflictCount = 17;
constexpr qint32 CloudLastUploadResult = 18;
constexpr qint32 CloudLastUploadResultTime = 19;
constexpr qint32 CloudConflictDetailsStr = 21;

// A file that cannot be opened reads as empty. A comparison with expected text therefore fails for
// a missing file, but an empty result alone does not tell a missing file from an empty one.
QByteArray contentOf(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes straight to the disk, past the core library, which is how the tests imitate a change it
// was not told about. The assertion on opening leaves only this helper, so a calling test runs on
// with the failure recorded. QFile's destructor flushes and closes the file before the function
// returns.
void writeContent(const std::string &path, const QByteArray &content)
{
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// Adds the steps the cloud tests share to the fixture's client, cloud and loopback server.
// Projects and files are handled as bare pointers that belong to the client open at the moment, so
// after closeClient a test looks them up again by name, while paths and UUIDs kept as strings stay
// usable.
class CloudSyncTest : public CloudClientTest {
protected:
    // The value is copied out before the read access ends; the accessor must not be used after
    // endAccess.
    bool readBool(void *object, qint32 property)
    {
        void *accessor = facade.beginReadAccess(object);
        const bool value = kor::objectReadBool(accessor, property, -1) != 0;
        facade.endAccess(accessor);
        return value;
    }
    // GoogleTest's ASSERT macros need a function returning void, so a failure here is only
    // recorded. The handle starts as null, which lets a test that depends on the project stop with
    // its own ASSERT_NE.
    void *newProject(const QString &name)
    {
        void *project = nullptr;
        EXPECT_TRUE(facade.zelmoraSyncProjectAdd(cloud, name, project, nullptr));
        return project;
    }
    // A workspace file of the project, uploaded.
    void *uploadedFile(void *project, const QByteArray &content)
    {
        // The workspace gets its name from this file name, which is why the tests ask the server
        // for "Sales" after calling this helper.
        const QString source = folder.filePath("Sales.zbi");
        QFile file(source);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        // Closed before the core library reads the path, since written bytes may still sit in
        // QFile's buffer until then.
        file.close();
        void *made = nullptr;
        EXPECT_TRUE(facade.zelmoraSyncProjectAddWorkspaceFile(project, source, made));
        // Starts as true so that the check below proves the upload cleared it, rather than finding
        // the value it already had.
        bool warning = true;
        // The upload is asked for on the whole cloud, not on the file just added; adding alone
        // leaves the file waiting here.
        EXPECT_TRUE(facade.zelmoraSyncUploadPending(cloud, warning, nullptr));
        EXPECT_FALSE(warning);
        return made;
    }
    // Client B: its own settings folder, signed in as the same user, in step.
    void switchToSecondClient()
    {
        // The first client is closed before the second opens, so only one client is open at a time
        // and handles taken from the first must not be used afterwards.
        closeClient();
        openClient(folder.filePath("client-b"), server.base());
        signInPlainUser();
        // Client B starts with an empty folder, so the workspace copies it shows afterwards were
        // downloaded by this call. A failure leaves only this helper; the tests notice it when
        // they look for the downloaded file.
        ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    }
    void switchBackToFirstClient()
    {
        closeClient();
        openClient(folder.filePath("client-a"), server.base());
    }
    // The names of the jump list's and the recent workspaces' entries.
    QStringList recentNames()
    {
        // One opened workspace appears in both lists, so its name comes back twice, first from the
        // jump list and then from the recent workspaces: opening Sales alone gives "Sales",
        // "Sales".
        constexpr qint32 ContextRecents = 7;
        constexpr qint32 ContextRecentCharts = 10;
        constexpr qint32 JumpName = 1;
        QStringList names;
        for (void *jump : list(facade.getZelmoraContext(), ContextRecents))
            names << QString::fromStdString(readString(jump, JumpName));
        for (void *recent : list(facade.getZelmoraContext(), ContextRecentCharts))
            names << QString::fromStdString(readString(recent, FileName));
        return names;
    }
    // A wrong count is recorded as a failure, yet the first file is still returned if there is
    // one. Only an empty project gives null, which callers have to check before reading from the
    // result.
    void *onlyFileOf(void *project)
    {
        const std::vector<void *> files = list(project, ProjectWorkspaces);
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? nullptr : files.front();
    }
};

TEST_F(CloudSyncTest, AProjectIsCreatedListedUnderItsCloudAndQuit)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(server.projectNames(), QStringList{QStringLiteral("Finance")});
    // The lookup by name must give the very handle that the add call returned, so the new project
    // is listed once as that object and not as a second one standing for the same cloud project.
    EXPECT_EQ(projectNamed(QStringLiteral("Finance")), project);
    EXPECT_EQ(readString(project, ProjectCloudUUID), server.projectUUID(QStringLiteral("Finance")).toStdString());

    // Quitting has to show on both sides: the project leaves the list here, and the server no
    // longer counts the user among its members.
    ASSERT_TRUE(facade.zelmoraSyncProjectQuit(project, nullptr));
    EXPECT_EQ(projectNamed(QStringLiteral("Finance")), nullptr);
    EXPECT_TRUE(server.membersOf(server.projectUUID(QStringLiteral("Finance"))).isEmpty());
}

// Kept outside the tests because the core library takes a plain function pointer, which cannot
// carry a test's state. It keeps growing across calls, so a test clears it right before the
// command whose messages it wants to count.
std::vector<std::string> projectErrors;
// A null text is stored as an empty string, since building a std::string from null is undefined;
// the report still counts as one entry.
void recordProjectError(void *, std::intptr_t, const char *text) { projectErrors.push_back(text ? text : ""); }

// The connection manager's project commands as the core library carries them
// out: an own project is renamed and deleted, a shared one is quit; what the
// server refuses shows its own text and changes nothing here.
TEST_F(CloudSyncTest, CloudProjectCommandsChangeTheCloudOrShowItsRefusal)
{
    // One row describes a command, the project it runs on and what must be true afterwards here,
    // at the server and in the messages shown.
    struct Case {
        const char *what;
        bool ownProject;
        // Read only when ownProject is false; the rows with an own project carry 0 as a filler.
        int rights; // of the user in a project of bob's
        std::function<bool(TCCZelmora &, void *)> run;
        // The command's expected return value. A refused command returns false and also has a
        // message, while a successful one must show none.
        bool done;
        QString serverName;  // the project's name at the server afterwards; empty: gone
        bool keptHere;       // still listed under the cloud here
        std::string message; // shown by the core library
    };
    // The rows share one server, and a project there is looked up by name. "delete own" expects no
    // Finance to be left, so it has to stand before the rows with bob's projects, which leave a
    // Finance behind at the server. In "delete shared" the command returns false, the server keeps
    // Finance, the project stays listed here and exactly one message appears.
    const Case cases[] = {
        {"rename own", true, 0, [](TCCZelmora &f, void *p) { return f.renameObject(p, QStringLiteral("Budget")); },
         true, QStringLiteral("Budget"), true, ""},
        {"delete own", true, 0, [](TCCZelmora &f, void *p) { return f.deleteObject(p, false, TCMForeignKeyChecksType(0)); },
         true, QString(), false, ""},
        {"quit shared", false, 2, [](TCCZelmora &f, void *p) { return f.zelmoraSyncProjectQuit(p, nullptr); }, true,
         QStringLiteral("Finance"), false, ""},
        {"delete shared", false, 2,
         [](TCCZelmora &f, void *p) { return f.deleteObject(p, false, TCMForeignKeyChecksType(0)); }, false,
         QStringLiteral("Finance"), true, "Only the owner of the project can delete it."},
        {"rename read-only", false, 1, [](TCCZelmora &f, void *p) { return f.renameObject(p, QStringLiteral("Mine")); },
         false, QStringLiteral("Finance"), true, "You may not rename this project."},
    };
    // One sign-in serves all rows, so whatever a row leaves under the cloud would be seen by the
    // next; the loop's end clears it away.
    signInPlainUser();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        void *project = nullptr;
        QString uuid;
        if (c.ownProject) {
            project = newProject(QStringLiteral("Finance"));
            uuid = server.projectUUID(QStringLiteral("Finance"));
        } else {
            // Bob's project is made directly at the server with u2 as owner, and the signed-in
            // user u1 joins with the row's rights. This client knows nothing of it until the next
            // synchronisation.
            uuid = server.addProject(QStringLiteral("Finance"), QStringLiteral("u2"));
            server.addMember(uuid, QStringLiteral("u1"), c.rights);
            // With all three flags false the synchronisation still lists the project, which is all
            // this step needs; tests that need the workspace files pass true, false, true.
            ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, false, false, false, nullptr));
            project = projectNamed(QStringLiteral("Finance"));
        }
        // A failure here ends the whole test and not just this row, so the rows after it do not
        // run.
        ASSERT_NE(project, nullptr);
        // Cleared after the preparation, so that only messages of the command itself are compared.
        projectErrors.clear();
        // Of all the callbacks only the error handler in the second place is set. It is installed
        // just for the one command and taken out again right after it, so the quits at the loop's
        // end report nothing into the list.
        kor::registerCallbacks(nullptr, &recordProjectError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(c.run(facade, project), c.done);
        kor::registerCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr);
        // The whole list is compared, so a message shown twice fails just as a missing one does.
        EXPECT_EQ(projectErrors, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        const bool atServer = !c.serverName.isEmpty();
        // projectUUID gives an empty string for a name the server does not have. After "rename
        // own" the new name Budget must be found; after "delete own" there is no new name, so the
        // old one, Finance, is asked for and must be missing.
        EXPECT_EQ(server.projectUUID(atServer ? c.serverName : QStringLiteral("Finance")).isEmpty(), !atServer);
        // After a delete or a quit the handle may point to nothing, so it is only compared with
        // the listed ones. Its name is read further down only when the row expects the project to
        // be kept.
        const std::vector<void *> listed = list(cloud, SyncCloudProjects);
        EXPECT_EQ(std::find(listed.begin(), listed.end(), project) != listed.end(), c.keptHere);
        if (c.keptHere)
            EXPECT_EQ(readString(project, SyncProjectName), (atServer ? c.serverName : QStringLiteral("Finance")).toStdString());
        // The next case starts from a cloud without projects of the user.
        for (void *left : list(cloud, SyncCloudProjects))
            facade.zelmoraSyncProjectQuit(left, nullptr);
    }
}

TEST_F(CloudSyncTest, TheFullSynchronisationListsTheProjectsOfTheAccount)
{
    signInPlainUser();
    newProject(QStringLiteral("Finance"));
    closeClient();
    // The same settings folder is opened again and no sign-in follows, so the synchronisation
    // below has to work with the sign-in kept from the first run.
    openClient(folder.filePath("client-a"), server.base());
    // Nothing is listed before the synchronisation, which shows that the project found afterwards
    // came from the server and not from this folder.
    EXPECT_TRUE(list(cloud, 8).empty());
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    EXPECT_NE(projectNamed(QStringLiteral("Finance")), nullptr);
}

TEST_F(CloudSyncTest, SignedOutNothingIsSynchronised)
{
    EXPECT_FALSE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    void *project = nullptr;
    // The out parameter must still be null after the refusal, so no project object is left over
    // from a failed add.
    EXPECT_FALSE(facade.zelmoraSyncProjectAdd(cloud, QStringLiteral("Finance"), project, nullptr));
    EXPECT_EQ(project, nullptr);
    // Both calls are refused on this side: not a single request may have reached the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(CloudSyncTest, MembersAreAddedChangedAndRemovedWithTheirSuccessLists)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));

    QList<STCloudProjectMemberCandidateInfo> candidates;
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberFetchCandidatesCached(project, 500, candidates));
    EXPECT_EQ(candidates.size(), 2);

    QList<STCloudProjectMemberInfo> added;
    // A known and an unknown address go in with one call, and both count as success. The answers
    // come in the order asked for, which the checks by index rely on: entry 0 is Bob, entry 1 the
    // invited address.
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberAdd(
        project, {{QStringLiteral("bob@example.com"), CloudProjectRightsRead}, {QStringLiteral("nobody@example.com"), CloudProjectRightsRead}},
        added, nullptr));
    ASSERT_EQ(added.size(), 2); // the unknown address is invited as a person without an account
    EXPECT_EQ(added[0].userUUID, QStringLiteral("u2"));
    EXPECT_EQ(added[0].firstName, QStringLiteral("Bob"));
    EXPECT_TRUE(added[0].isRegistered);
    EXPECT_EQ(added[1].userID, QStringLiteral("nobody@example.com"));
    EXPECT_FALSE(added[1].isRegistered);
    EXPECT_EQ(server.membersOf(uuid).value(QStringLiteral("u2")), int(CloudProjectRightsRead));

    QList<STCloudProjectMemberUpdateEntry> updated;
    // Members are added by mail address but changed and removed by user UUID, hence "u2" here.
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberUpdate(project, {{QStringLiteral("u2"), CloudProjectRightsWrite}},
                                                      &updated, nullptr));
    ASSERT_EQ(updated.size(), 1);
    EXPECT_EQ(updated[0].rights, CloudProjectRightsWrite);
    EXPECT_EQ(server.membersOf(uuid).value(QStringLiteral("u2")), int(CloudProjectRightsWrite));

    QList<STCloudProjectMemberInfo> members;
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberFetchMembersWithInfo(project, members));
    // The owner, Bob and the invited address: an invitation counts as a member even without an
    // account.
    EXPECT_EQ(members.size(), 3);

    QStringList removed;
    // The call returns true although it could not remove everyone it was given. Who really went is
    // told only by the removed list, so a caller must read that and not the return value.
    ASSERT_TRUE(facade.zelmoraSyncProjectMemberRemove(project, {QStringLiteral("u2"), QStringLiteral("u1")}, &removed,
                                                      nullptr));
    EXPECT_EQ(removed, QStringList{QStringLiteral("u2")}); // the owner stays
    EXPECT_FALSE(server.membersOf(uuid).contains(QStringLiteral("u2")));
}

// The rule is asked by itself, with no sign-in, project or server: the line runs between the write
// and the manage right.
TEST_F(CloudSyncTest, OnlyManageAndFullRightsMayChangeMembers)
{
    for (TCMCloudProjectRights rights : {CloudProjectRightsNone, CloudProjectRightsRead, CloudProjectRightsWrite})
        EXPECT_FALSE(facade.zelmoraSyncProjectMemberCanModifyMember(rights)) << rights;
    for (TCMCloudProjectRights rights : {CloudProjectRightsManage, CloudProjectRightsFull})
        EXPECT_TRUE(facade.zelmoraSyncProjectMemberCanModifyMember(rights)) << rights;
}

TEST_F(CloudSyncTest, ASavedWorkspaceReachesTheCloudAsANewRevisionAndASecondClientDownloadsIt)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "first version");
    // A file's first upload is revision 1, and each changed content that goes up afterwards adds
    // one.
    EXPECT_EQ(server.revisionOf(uuid, QStringLiteral("Sales")), 1);
    EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Sales")), "first version");

    // Saving the workspace again changes its local copy; the change goes up.
    const std::string localPath = readString(file, FilePath);
    // Filled in by the status call; it is the revision this client knows, checked against 2 after
    // the second upload.
    qint64 revision = 0;
    EXPECT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), CloudSyncStatusReady);
    writeContent(localPath, "second version");
    // The copy was changed on the disk without telling the core library, and no synchronisation
    // ran in between. The status call therefore has to look at the file itself rather than repeat
    // what it answered two lines earlier.
    EXPECT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), CloudSyncStatusPending);
    bool warning = false;
    ASSERT_TRUE(facade.zelmoraSyncUploadPending(cloud, warning, nullptr));
    EXPECT_EQ(server.revisionOf(uuid, QStringLiteral("Sales")), 2);
    EXPECT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), CloudSyncStatusReady);
    EXPECT_EQ(revision, 2);

    // From here on the first client's handles are dead. Only localPath, a plain string, is still
    // used, to show that the second client keeps a copy of its own in another place.
    switchToSecondClient();
    void *copy = onlyFileOf(projectNamed(QStringLiteral("Finance")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(readString(copy, FileName), "Sales");
    EXPECT_EQ(contentOf(readString(copy, FilePath)), "second version");
    EXPECT_NE(readString(copy, FilePath), localPath);
}

// A file in step with the server knows who changed the server's copy last
// and when, and the times of its local copy, after an upload as after a
// download: the lists show them.
TEST_F(CloudSyncTest, AFileInStepKnowsTheServersAuthorAndTimeAndItsLocalTimes)
{
    constexpr qint32 FileModifyTime = 6;
    constexpr qint32 FileCloudModifiedTime = 13;
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    // Taken in whole seconds before the upload, so the server's time may equal it when both fall
    // into the same second; hence the comparisons with at-least.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    void *file = uploadedFile(project, "first version");
    EXPECT_EQ(readString(file, FileCloudModifiedUser), "Ann Lee");
    EXPECT_GE(readInt64(file, FileCloudModifiedTime), before);
    EXPECT_FALSE(readString(file, FileModifyTime).empty());

    switchToSecondClient();
    void *copy = onlyFileOf(projectNamed(QStringLiteral("Finance")));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(readString(copy, FileCloudModifiedUser), "Ann Lee");
    EXPECT_GE(readInt64(copy, FileCloudModifiedTime), before);
    EXPECT_FALSE(readString(copy, FileModifyTime).empty());
    // "first version" is 13 bytes long: 5, a blank, and 7. The size comes from the server's record
    // of the file.
    EXPECT_EQ(readInt64(copy, FileCloudFileSize), 13);

    // The next run of that client keeps its copy and reads the same from the
    // server's list.
    closeClient();
    // The same folder as before, so the copy already lies there. Author and time must still be
    // filled in, although there is nothing left to download.
    openClient(folder.filePath("client-b"), server.base());
    signInPlainUser();
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    void *kept = onlyFileOf(projectNamed(QStringLiteral("Finance")));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(readString(kept, FileCloudModifiedUser), "Ann Lee");
    EXPECT_GE(readInt64(kept, FileCloudModifiedTime), before);
    EXPECT_FALSE(readString(kept, FileModifyTime).empty());
}

TEST_F(CloudSyncTest, WorkspacesPastedIntoACloudProjectBecomeItsFilesAndGoUp)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *other = newProject(QStringLiteral("Audit"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "sales");
    const QString outside = folder.filePath("Budget.zbi");
    {
        // The inner block destroys the QFile and so flushes it before the paste reads the file.
        QFile budget(outside);
        ASSERT_TRUE(budget.open(QIODevice::WriteOnly));
        budget.write("budget");
    }

    // A paste in the same project takes the next free name; a file from the
    // file manager keeps its own.
    const QList<void *> objects{file};
    const QStringList paths{outside};
    // Objects of a project and paths of outside files can be given in one call. The last argument
    // chooses between copying (false) and moving (true).
    ASSERT_TRUE(facade.copyFiles(&objects, &paths, project, false));
    // Its own file beside it, as the start screen's clipboard has it, makes
    // no second copy.
    const QStringList itself{QString::fromStdString(readString(file, FilePath))};
    // The object is pasted a second time and becomes "Sales copy 2", while its path, being the
    // same workspace again, is passed over.
    ASSERT_TRUE(facade.copyFiles(&objects, &itself, project, false));
    QStringList names;
    for (void *listed : list(project, ProjectWorkspaces))
        names << QString::fromStdString(readString(listed, FileName));
    // Sorted because the order in which the project lists its files is not part of what is tested.
    names.sort();
    // The first paste adds Budget and "Sales copy", the second adds "Sales copy 2"; with the
    // original Sales that makes the four files also expected at the server.
    EXPECT_EQ(names, QStringList({"Budget", "Sales", "Sales copy", "Sales copy 2"}));
    EXPECT_TRUE(QFile::exists(outside));

    // Already uploaded, without a synchronisation of its own.
    EXPECT_EQ(server.fileCount(uuid), 4);
    EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Sales copy")), "sales");
    EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Budget")), "budget");

    // A cloud project's workspace is not moved out of its project; an
    // outside file moved in is taken away once its copy is there.
    EXPECT_FALSE(facade.copyFiles(&objects, nullptr, other, true));
    // The refused move must not leave a copy behind in the target project.
    EXPECT_TRUE(list(other, ProjectWorkspaces).empty());
    // The list of objects may be null when only outside files are given, just as the list of paths
    // was null in the call before.
    ASSERT_TRUE(facade.copyFiles(nullptr, &paths, other, true));
    EXPECT_EQ(list(other, ProjectWorkspaces).size(), 1u);
    EXPECT_FALSE(QFile::exists(outside));
}

// The user's folders of a cloud project are kept on this computer: after a
// restart and a new synchronisation each folder is back with its files, and
// a further synchronisation makes no second copy of them.
TEST_F(CloudSyncTest, FoldersOfACloudProjectAndTheirFilesSurviveARestart)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *sales = uploadedFile(project, "sales");
    const QString budgetPath = folder.filePath("Budget.zbi");
    writeContent(budgetPath.toStdString(), "budget");
    void *budget = nullptr;
    ASSERT_TRUE(facade.zelmoraSyncProjectAddWorkspaceFile(project, budgetPath, budget));
    bool warning = true;
    ASSERT_TRUE(facade.zelmoraSyncUploadPending(cloud, warning, nullptr));
    // Both folders are made with names the core library chooses. The first is renamed to Reports
    // and gets the Sales file; the second keeps its given name, "New Group 2", and stays empty, so
    // that a folder without files is tested too.
    void *reports = facade.addVirtualGroup(project, VirtualGroupChartsWorkspace);
    ASSERT_NE(reports, nullptr);
    ASSERT_NE(facade.addVirtualGroup(project, VirtualGroupChartsWorkspace), nullptr);
    ASSERT_TRUE(facade.renameObject(reports, QStringLiteral("Reports")));
    ASSERT_TRUE(facade.addObjectToVirtualGroup(sales, reports));

    // Each folder's name with the names of its files; files in none under "".
    const auto layout = [this] {
        // Folders are entered first. QMap's index operator creates an empty list for a name it
        // does not have, so a folder without files still appears in the result.
        QMap<QString, QStringList> folders;
        // Looked up by name on every call, because the handle from before the restart is no longer
        // valid when the layout is read again.
        void *finance = projectNamed(QStringLiteral("Finance"));
        for (void *group : list(finance, ProjectWorkspaceFolders))
            folders[QString::fromStdString(readString(group, FolderName))];
        for (void *file : list(finance, ProjectWorkspaces)) {
            void *group = readObject(file, FileFolder);
            folders[group ? QString::fromStdString(readString(group, FolderName)) : QString()].append(
                QString::fromStdString(readString(file, FileName)));
        }
        return folders;
    };
    const QMap<QString, QStringList> expected = {{QString(), {QStringLiteral("Budget")}},
                                                 {QStringLiteral("New Group 2"), {}},
                                                 {QStringLiteral("Reports"), {QStringLiteral("Sales")}}};
    // Checked before the restart as well; otherwise a wrong starting layout would look like a loss
    // caused by the restart.
    ASSERT_EQ(layout(), expected);

    closeClient();
    openClient(folder.filePath("client-a"), server.base());
    signInPlainUser();
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    ASSERT_NE(projectNamed(QStringLiteral("Finance")), nullptr);
    EXPECT_EQ(layout(), expected);
    // The second run meets files that are already in their folders. Names are appended with
    // repeats, so a file listed twice would show as "Sales", "Sales" and fail the comparison.
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    EXPECT_EQ(layout(), expected);
}

// Every file a run with a cloud keeps for the user (accounts, sync states,
// folders, recents, the copies of the workspaces, the picture) is the
// owner's alone, and so is every folder they are in, under the usual umask.
TEST_F(CloudSyncTest, EveryFileARunKeepsIsTheOwnersAlone)
{
    // Under 022 a plainly created file gets 0666 less 022, that is 0644, and a folder 0755. The
    // 0600 and 0700 expected below can therefore only come from the program setting them itself.
    // The mask belongs to the whole process, so it is put back once the client is closed.
    const mode_t umaskBefore = ::umask(022);
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *sales = uploadedFile(project, "sales");
    // The folder, the recents entry and the synchronisation are here to make the client write the
    // files that the last check asks for by name.
    void *reports = facade.addVirtualGroup(project, VirtualGroupChartsWorkspace);
    ASSERT_NE(reports, nullptr);
    ASSERT_TRUE(facade.addObjectToVirtualGroup(sales, reports));
    facade.reportAddToRecents(sales, FormTypeChartsWorkspace);
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    // Closed before the walk and while the test's umask still holds, so files written on closing
    // are judged as well.
    closeClient();
    ::umask(umaskBefore);

    QStringList files;
    // Hidden and system entries are included so that nothing the run left escapes the check. The
    // iterator visits what is inside the settings folder, not that folder itself.
    QDirIterator walk(settings, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        struct stat info {};
        // lstat looks at the entry itself; stat would follow a symbolic link and report the mode
        // of its target.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        const QString name = path.mid(settings.size());
        if (S_ISDIR(info.st_mode)) {
            // The mask 07777 also covers the set-user, set-group and sticky bits, so one of those
            // set would fail the check too.
            EXPECT_EQ(info.st_mode & 07777, mode_t(0700)) << name.toStdString();
        } else {
            files << QFileInfo(path).fileName();
            EXPECT_EQ(info.st_mode & 07777, mode_t(0600)) << name.toStdString();
        }
    }
    // Without this an empty or nearly empty folder would pass, since the walk only judges what it
    // finds.
    for (const char *kept : {"Recents.json", "CloudVirtualGroups.json", "SyncStates.json"})
        EXPECT_TRUE(files.contains(QLatin1String(kept))) << kept << " among " << files.join(u' ').toStdString();
}

// A cloud workspace's copy here is named by identifiers only: the recents
// list it by the name its project gives it, in this run and the next, and
// its link names it by those identifiers, never by where this computer
// keeps the copy or by the computer's name.
TEST_F(CloudSyncTest, ARecentCloudWorkspaceIsListedAndLinkedByItsName)
{
    constexpr qint32 ContextRecentCharts = 10;
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "sales");
    const std::string localPath = readString(file, FilePath);
    // The rest of the test means something only if the copy's file name differs from the
    // workspace's name, so this is settled first.
    ASSERT_FALSE(QFileInfo(QString::fromStdString(localPath)).completeBaseName().startsWith(QStringLiteral("Sales")))
        << "the copy is named by its identifier";
    facade.reportAddToRecents(file, FormTypeChartsWorkspace);

    // One opening gives two entries, one in the jump list and one in the recent workspaces.
    EXPECT_EQ(recentNames(), QStringList({"Sales", "Sales"}));
    const std::vector<void *> recents = list(facade.getZelmoraContext(), ContextRecentCharts);
    ASSERT_EQ(recents.size(), 1u);
    const QString link = facade.generateURI(recents.front(), QString(), true, false, QStringLiteral("zelmora"));
    EXPECT_TRUE(link.startsWith(QStringLiteral("zelmora://workspace?v=1&name=Sales&cloud="))) << link.toStdString();
    // The file part of the link is the copy's file name without folder and suffix, which is the
    // identifier and not the name Sales.
    EXPECT_TRUE(link.contains(QStringLiteral("&file=") + QFileInfo(QString::fromStdString(localPath)).completeBaseName()))
        << link.toStdString();
    // The recents hold an object of their own for the workspace; asking through the project's file
    // object must not change the link.
    EXPECT_EQ(facade.generateURI(file, QString(), true, false, QStringLiteral("zelmora")), link)
        << "the project's own file object gives the same link";
    // The folder is looked for both percent-encoded and as it stands, because a link could carry
    // either form. An empty entry, as for a computer without a name, is left out, since every text
    // contains the empty one.
    for (const QByteArray &kept : {QUrl::toPercentEncoding(settings), settings.toUtf8(),
                                   QUrl::toPercentEncoding(QSysInfo::machineHostName()), QByteArray("path="),
                                   QByteArray("host=")})
        EXPECT_TRUE(kept.isEmpty() || !link.toUtf8().contains(kept)) << kept.toStdString();

    // The next run lists it by its name before the cloud is even asked.
    closeClient();
    // Neither a sign-in nor a synchronisation follows, so the name has to come from what the first
    // run kept in the folder.
    openClient(folder.filePath("client-a"), server.base());
    EXPECT_EQ(recentNames(), QStringList({"Sales", "Sales"}));
}

// A workspace added to a cloud project and opened, not uploaded yet, has no
// server revision: the next run still lists it by its name, its copy here
// untouched.
TEST_F(CloudSyncTest, ARecentCloudWorkspaceNotYetUploadedIsNamedInTheNextRun)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString source = folder.filePath("Budget 2027.zbi");
    writeContent(source.toStdString(), "budget");
    void *file = nullptr;
    // Adding makes the local copy and the project's file object. No upload call follows, on
    // purpose: the file must stay without a server revision.
    ASSERT_TRUE(facade.zelmoraSyncProjectAddWorkspaceFile(project, source, file));
    ASSERT_NE(file, nullptr);
    const std::string localPath = readString(file, FilePath);
    facade.reportAddToRecents(file, FormTypeChartsWorkspace);
    EXPECT_EQ(recentNames(), QStringList({"Budget 2027", "Budget 2027"}));

    closeClient();
    openClient(folder.filePath("client-a"), server.base());
    EXPECT_EQ(recentNames(), QStringList({"Budget 2027", "Budget 2027"})) << "named before the cloud is asked";
    // The path was read in the first run and is a plain string, so it may be used after the
    // restart, unlike the file handle.
    EXPECT_EQ(contentOf(localPath), QByteArray("budget"));
}

TEST_F(CloudSyncTest, ClearingTheCacheOfASignedOutCloudDropsItsProjectsAndLocalCopies)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "sales");
    const QString localPath = QString::fromStdString(readString(file, FilePath));
    ASSERT_TRUE(QFile::exists(localPath));
    // The copies of a signed-in cloud are what it works on.
    EXPECT_FALSE(facade.zelmoraSyncClearCloudInstanceInfo(cloud, nullptr));
    // The refusal must leave everything as it was, so the copy is still on the disk.
    EXPECT_TRUE(QFile::exists(localPath));

    // The sign-out finishes later and reports it by a notification. Clearing is refused while the
    // cloud is signed in, so the test has to wait for that report before it tries again.
    facade.zelmoraSyncSignOut(cloud, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    ASSERT_TRUE(facade.zelmoraSyncClearCloudInstanceInfo(cloud, nullptr));
    // 8 is the cloud's list of projects; it must be empty together with the copies on the disk.
    EXPECT_TRUE(list(cloud, 8).empty());
    EXPECT_FALSE(QFile::exists(localPath));
    // What the server holds stays.
    EXPECT_EQ(server.fileCount(server.projectUUID(QStringLiteral("Finance"))), 1);
}

TEST_F(CloudSyncTest, WithPushSyncASavedWorkspaceGoesUpAtOnce)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    // The form service opens this file below, so it has to hold a real workspace and not the free
    // text other tests upload.
    void *file = uploadedFile(project, R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": []})");
    const QString localPath = QString::fromStdString(readString(file, FilePath));
    ASSERT_EQ(server.revisionOf(uuid, QStringLiteral("Sales")), 1);

    // One whole edit as the program does it: create the service, give it its project, open it,
    // point it at the file, fetch, save, close, delete. The working object exists only between
    // fetch and close, so the checks on it sit there.
    const auto saveIt = [&] {
        void *service = facade.createFormService(FormTypeChartsWorkspace);
        facade.setFormServiceUsingHolder(service, project);
        facade.openFormService(service);
        facade.designFormPrepareExternalFileSource(service, localPath, project);
        EXPECT_TRUE(facade.designFormFetch(service));
        // Opened from its copy, the workspace still goes by its project's
        // name for it, not by the copy's identifier.
        const auto isOwnFile = [&] {
            void *accessor = facade.beginReadAccess(facade.designFormGetDirtyObjectRef(service));
            const bool value = kor::objectReadBool(accessor, 21, -1) != 0;
            facade.endAccess(accessor);
            return value;
        };
        EXPECT_EQ(readString(facade.designFormGetDirtyObjectRef(service), FileName), "Sales");
        EXPECT_FALSE(isOwnFile());
        // A result of 0 means the save succeeded.
        EXPECT_EQ(facade.designFormSave(service, false), 0);
        EXPECT_EQ(readString(facade.designFormGetDirtyObjectRef(service), FileName), "Sales");
        EXPECT_FALSE(isOwnFile());
        facade.closeFormService(service);
        facade.deleteFormService(service);
    };
    // The upload runs in the background after the save, so the revision is asked for every 50 ms,
    // at most 100 times or about 5 seconds. The revision found last is returned even if it is not
    // the wanted one, so a failure shows the real number.
    const auto revisionAfterAWhile = [&](int wanted) {
        for (int i = 0; i < 100 && server.revisionOf(uuid, QStringLiteral("Sales")) != wanted; ++i)
            QThread::msleep(50);
        return server.revisionOf(uuid, QStringLiteral("Sales"));
    };

    // Without push the change waits for the next synchronisation.
    saveIt();
    // That nothing happens cannot be polled for; the pause gives an unwanted upload time to show
    // itself before the revision is checked.
    QThread::msleep(300);
    EXPECT_EQ(server.revisionOf(uuid, QStringLiteral("Sales")), 1);
    qint64 revision = 0;
    EXPECT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), CloudSyncStatusPending);

    facade.zelmoraSyncSetEnablePushSync(cloud, true);
    // One blank more than in the uploaded text, so the bytes differ from revision 1 and there is
    // something to send.
    writeContent(localPath.toStdString(), R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": [ ]})");
    saveIt();
    // No upload call was made: going from revision 1 to 2 has to come from the save itself now
    // that push is on.
    EXPECT_EQ(revisionAfterAWhile(2), 2);
}

// A save of a workspace waiting to go up changes its local copy; the
// project's file takes the copy's new size and time at once, which the
// lists show for a pending file.
TEST_F(CloudSyncTest, ASavedPendingWorkspaceShowsItsCopysNewTimeAndSize)
{
    constexpr qint32 FileModifyTime = 6;
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *file = uploadedFile(project, R"({"format": "Zelmora BI workspace", "formatVersion": 1, "objects": []})");
    const QString localPath = QString::fromStdString(readString(file, FilePath));
    const std::string uploadedTime = readString(file, FileModifyTime);
    ASSERT_FALSE(uploadedTime.empty());
    // The save's time is a later second than the upload's.
    QThread::msleep(1100);

    void *service = facade.createFormService(FormTypeChartsWorkspace);
    facade.setFormServiceUsingHolder(service, project);
    facade.openFormService(service);
    facade.designFormPrepareExternalFileSource(service, localPath, project);
    ASSERT_TRUE(facade.designFormFetch(service));
    EXPECT_EQ(facade.designFormSave(service, false), 0);
    facade.closeFormService(service);
    facade.deleteFormService(service);

    // Read after the service is closed, so it shows the size and time the save left on the disk.
    const QFileInfo saved(localPath);
    // The property holds its time as text in whole seconds, so the file's time is put into the
    // same pattern before the two are compared.
    const std::string savedTime =
        saved.lastModified().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toStdString();
    // Were both times equal, the wait below would end at once and prove nothing. The pause of 1.1
    // seconds rules that out: from 10:00:00.9 it leads to 10:00:02.0.
    ASSERT_NE(savedTime, uploadedTime);
    // Waits up to about 5 seconds for the project's file to take the new time; the size and the
    // status are read only after that.
    for (int i = 0; i < 100 && readString(file, FileModifyTime) != savedTime; ++i)
        QThread::msleep(50);
    EXPECT_EQ(readString(file, FileModifyTime), savedTime);
    EXPECT_EQ(readInt64(file, FileLocalSize), saved.size());
    qint64 revision = 0;
    EXPECT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), CloudSyncStatusPending);
}

// File > Save to Cloud of a new workspace: the name is checked against the
// project's workspaces, the save makes it a file of the project, and the
// file goes up to the cloud; a later save writes the same file.
TEST_F(CloudSyncTest, ANewWorkspaceSavedIntoACloudProjectBecomesItsFileAndGoesUp)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    // Takes the name Sales in the project, so that the name check below has something to collide
    // with.
    uploadedFile(project, "sales");

    void *service = facade.createFormService(FormTypeChartsWorkspace);
    facade.setFormServiceUsingHolder(service, project);
    facade.openFormService(service);
    // A new workspace is prepared from its type and project, where an existing one is pointed at
    // its file instead; the fetch afterwards is the same.
    facade.designFormPrepareNewObject(service, project, ChartsWorkspace);
    ASSERT_TRUE(facade.designFormFetch(service));
    facade.designFormChangeDirtyObjectParentHolder(service, project);
    // The name check works on the project the service was just attached to: Sales is taken there,
    // Budget is free.
    EXPECT_FALSE(facade.designFormIsNameAvailable(service, QStringLiteral("Sales")));
    EXPECT_TRUE(facade.designFormIsNameAvailable(service, QStringLiteral("Budget")));

    void *working = facade.designFormGetDirtyObjectRef(service);
    // The name is written into the working object before the save, which then makes the project's
    // file under it.
    ztest::KorTreeAccess{facade}.writeString(working, FileName, "Budget");
    // true goes with the first save of a new workspace; the later save of the same workspace
    // passes false.
    ASSERT_EQ(facade.designFormSave(service, true), 0);
    ASSERT_EQ(list(project, ProjectWorkspaces).size(), 2u);
    bool warning = true;
    ASSERT_TRUE(facade.zelmoraSyncUploadPending(cloud, warning, nullptr));
    EXPECT_EQ(server.fileCount(uuid), 2);
    EXPECT_EQ(server.revisionOf(uuid, QStringLiteral("Budget")), 1);
    // What an empty workspace is written as is not fixed here, only that something arrived at the
    // server.
    EXPECT_FALSE(server.contentOf(uuid, QStringLiteral("Budget")).isEmpty());
    EXPECT_FALSE(readBool(facade.designFormGetDirtyObjectRef(service), 21));

    // The service now stands for the project's file, so saving again must write that file and not
    // add a third one.
    EXPECT_EQ(facade.designFormSave(service, false), 0);
    EXPECT_EQ(list(project, ProjectWorkspaces).size(), 2u);
    facade.closeFormService(service);
    facade.deleteFormService(service);
}

// One way to resolve a conflict, with the state both sides must reach; the direct calls and the
// dialog are measured by the same rows.
struct ConflictCase {
    const char *name;
    int choice; // 0 keep local, 1 keep server, 2 keep both
    // 1 when one version wins, 2 when keep-both puts a second file beside the original.
    int serverFiles;
    QByteArray serverContent; // of the original file afterwards
    // Of the original file's copy here. With keep-both it holds the server's text, since the
    // user's version moves to the new file.
    QByteArray localContent;
};

// Runs each test once per ConflictCase. fileInConflict builds the conflict and fills uuid and
// localPath, and expectResolved compares both sides with the current row, so the first has to run
// before the second.
class CloudConflictTest : public CloudSyncTest, public ::testing::WithParamInterface<ConflictCase> {
protected:
    // A workspace another client saved first ("theirs") while this one
    // changed its copy ("mine"): in conflict after the synchronisation.
    void *fileInConflict()
    {
        signInPlainUser();
        void *project = newProject(QStringLiteral("Finance"));
        uuid = server.projectUUID(QStringLiteral("Finance"));
        void *file = uploadedFile(project, "common");
        localPath = readString(file, FilePath);
        // Order matters here: "common" went up as the shared starting point, then the server's
        // copy changes, then this one. With only one side changed there would be a plain download
        // or upload and no conflict.
        server.changeFile(uuid, QStringLiteral("Sales"), "theirs");
        writeContent(localPath, "mine");
        // Success here means that the synchronisation ran through; the conflict itself shows only
        // in the file's status.
        EXPECT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
        return file;
    }
    // The versions on both sides after the case's choice; both is the copy
    // that keep-both made.
    void expectResolved(void *file, void *both)
    {
        // Whatever the choice, the file must end as ready, so the user's version and the server's
        // no longer stand against each other.
        const ConflictCase &c = GetParam();
        qint64 revision = 0;
        EXPECT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), CloudSyncStatusReady);
        EXPECT_EQ(server.fileCount(uuid), c.serverFiles);
        EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Sales")), c.serverContent);
        EXPECT_EQ(contentOf(localPath), c.localContent);
        // Only keep-both makes a second file: the original carries "theirs", and "Sales (mine)"
        // carries "mine" at the server and here. The other rows pass null for it.
        if (c.choice == 2) {
            ASSERT_NE(both, nullptr);
            EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Sales (mine)")), "mine");
            EXPECT_EQ(contentOf(readString(both, FilePath)), "mine");
        }
    }

    QString uuid;
    std::string localPath;
};

TEST_P(CloudConflictTest, AConflictIsResolvedAsTheUserChose)
{
    const ConflictCase &c = GetParam();
    void *file = fileInConflict();
    qint64 revision = 0;
    ASSERT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), CloudSyncStatusConflict);
    EXPECT_EQ(contentOf(localPath), "mine"); // nothing of the user's is overwritten
    bool warning = false;
    // The call succeeds although it sent nothing: a file in conflict is passed over and is not an
    // error.
    EXPECT_TRUE(facade.zelmoraSyncUploadPending(cloud, warning, nullptr)); // a conflict is not uploaded over
    EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Sales")), "theirs");

    ASSERT_TRUE(facade.zelmoraSyncFetchObjectInfo(file, nullptr));
    // Filled in only by the keep-both call; for the other two choices it stays null.
    void *both = nullptr;
    switch (c.choice) {
    case 0: ASSERT_TRUE(facade.zelmoraSyncConflictKeepLocal(file, nullptr)); break;
    case 1: ASSERT_TRUE(facade.zelmoraSyncConflictKeepServer(file, nullptr)); break;
    default: ASSERT_TRUE(facade.zelmoraSyncConflictKeepBoth(file, QStringLiteral("Sales (mine)"), both, nullptr));
    }
    expectResolved(file, both);
}

// The same three ways, chosen in the resolve-conflict dialog over the real
// core library.
TEST_P(CloudConflictTest, TheDialogsChoiceLeavesTheExpectedVersionsOnBothSides)
{
    const ConflictCase &c = GetParam();
    void *file = fileInConflict();
    // The dialog reaches the core library and the thread centre through these globals, so the test
    // puts its own facade there and remembers what was set before.
    TCCZelmora *previousFacade = CoreFacade;
    TZelmoraThreadCenter *previousCentre = ThreadCenter;
    CoreFacade = &facade;
    ThreadCenter = nullptr; // the dialog's work runs at once
    auto *dialog = TBaseForm::Create<TResolveConflictDialogForm>();
    dialog->PrepareShow(QList<void *>{file});
    QRadioButton *choice = c.choice == 0 ? dialog->rbKeepLocal : c.choice == 1 ? dialog->rbKeepServer : dialog->rbKeepBoth;
    // A click, not just a checked state set by code, so the dialog reacts as it does to a user.
    // The new name is typed only after that.
    choice->click();
    if (c.choice == 2)
        dialog->edNewName->setText(QStringLiteral("Sales (mine)"));
    dialog->btResolveNow->click();
    // The result and the new file's handle are read before Free, as the dialog must not be touched
    // afterwards.
    const int result = dialog->ModalResult();
    void *both = dialog->NewObjectHandle();
    dialog->Free();
    // Put back before the checks, because facade belongs to this test and the global must not
    // point to it when the test is over.
    CoreFacade = previousFacade;
    ThreadCenter = previousCentre;

    EXPECT_EQ(result, mrOk);
    expectResolved(file, both);
}

// Three rows through two tests make six runs, named after the row. KeepBoth expects two files at
// the server, with "theirs" in the original on both sides; "mine" is then looked for in the second
// file.
INSTANTIATE_TEST_SUITE_P(Choices, CloudConflictTest,
                         ::testing::Values(ConflictCase{"KeepLocal", 0, 1, "mine", "mine"},
                                           ConflictCase{"KeepServer", 1, 1, "theirs", "theirs"},
                                           ConflictCase{"KeepBoth", 2, 2, "theirs", "theirs"}),
                         [](const ::testing::TestParamInfo<ConflictCase> &info) { return std::string(info.param.name); });

// What the named operation reads while the upload runs: the observer of its
// begin notification asks at once, on the posting thread.
struct OperationProbe {
    // Has to be set before the observer is added, because dispatch uses it for its query.
    void *context = nullptr;
    // -1 stands for no notification seen, so the later check for a number above 0 also fails if
    // dispatch never ran. It is atomic because dispatch runs on the thread that posts, which need
    // not be the test's.
    std::atomic<qint32> runningID{-1};
    // Static because the notification centre takes a plain function pointer; the probe itself
    // comes back as the observer argument.
    static void dispatch(void *observer, void *, const char *, const char *, void *subject, void *, void *)
    {
        auto *probe = static_cast<OperationProbe *>(observer);
        probe->runningID = kor::queryNamedOperationID(probe->context, "UploadPending", subject);
    }
};

TEST_F(CloudSyncTest, PendingFilesGoUpAsANamedOperationThatLeavesItsResultOnTheCloud)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "first");
    writeContent(readString(file, FilePath), "second");
    // The synchronisation finds the change but does not send it: the file is pending and the cloud
    // counts one.
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    EXPECT_EQ(readInt(file, FileCloudSyncStatus), qint32(CloudSyncStatusPending));
    EXPECT_EQ(readInt64(cloud, CloudPendingCount), 1);

    OperationProbe probe;
    probe.context = facade.FCCHandle;
    // The centre is tied to dispatch, and the probe is registered as its observer before the
    // upload starts, so the begin notification cannot be missed.
    void *probeCenter = kor::notificationCenterCreate(facade.FCCHandle, &OperationProbe::dispatch);
    kor::notificationCenterAddObserver(probeCenter, &probe, nullptr, "", "CSOperationBegin", nullptr, nullptr);
    bool warning = true;
    EXPECT_TRUE(facade.zelmoraSyncUploadPending(cloud, warning, nullptr));
    // Destroyed as soon as the upload is done, while the probe it points to still exists.
    kor::notificationCenterDestroy(probeCenter);

    EXPECT_FALSE(warning);
    EXPECT_GT(probe.runningID.load(), 0);
    // The operation's number is positive only while it runs. Inside the notification it was above
    // 0; after the call the same query must find nothing.
    EXPECT_LE(facade.queryNamedOperationID(QStringLiteral("UploadPending"), cloud), 0);
    EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Sales")), "second");
    // One line per file: project, file and outcome, with a line break at its end.
    EXPECT_EQ(readString(cloud, CloudLastUploadResult), "Finance / Sales: Uploaded\n");
    EXPECT_GT(readInt64(cloud, CloudLastUploadResultTime), 0);
    EXPECT_EQ(readInt(file, FileCloudSyncStatus), qint32(CloudSyncStatusReady));
    EXPECT_EQ(readInt64(cloud, CloudPendingCount), 0);
}

TEST_F(CloudSyncTest, AConflictIsCountedDescribedAndItsServerCopyNamesWhoChangedIt)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    // Bob has to be a member, since the change made in his name below is what the server copy's
    // author is read from.
    server.addMember(uuid, QStringLiteral("u2"), 2);
    void *file = uploadedFile(project, "common");
    server.changeFile(uuid, QStringLiteral("Sales"), "theirs, longer", QStringLiteral("u2"));
    writeContent(readString(file, FilePath), "mine");
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));

    EXPECT_EQ(readInt(file, FileCloudSyncStatus), qint32(CloudSyncStatusConflict));
    EXPECT_EQ(readInt64(cloud, CloudConflictCount), 1);
    bool warning = false;
    // The upload succeeds with nothing to send, and its result text says so: a file in conflict
    // does not count as waiting.
    EXPECT_TRUE(facade.zelmoraSyncUploadPending(cloud, warning, nullptr));
    EXPECT_EQ(readString(cloud, CloudLastUploadResult), "No file was waiting for upload.\n");
    // The description is read from the cloud's property after this call has filled it. Revision 1
    // is the one this client last uploaded, revision 2 the one Bob's change made.
    ASSERT_TRUE(facade.zelmoraSyncFetchConflictDetails(cloud, nullptr));
    EXPECT_EQ(readString(cloud, CloudConflictDetailsStr),
              "Finance / Sales: changed here since revision 1, the cloud holds revision 2\n");

    ASSERT_TRUE(facade.zelmoraSyncFetchObjectInfo(file, nullptr));
    EXPECT_EQ(readString(file, FileCloudModifiedUser), "Bob Ray");
    EXPECT_EQ(readInt64(file, FileLocalSize), 4); // "mine", as it stands here
    // "theirs, longer" is 14 bytes: 6, a comma, a blank and 6. The two sizes on one file object
    // describe different sides, 4 bytes here and 14 at the server.
    EXPECT_EQ(readInt64(file, FileCloudFileSize), 14);
    EXPECT_TRUE(readBool(file, FileCloudExistInServer));
}

TEST_F(CloudSyncTest, AFileChangedHereAndDeletedInTheCloudIsAConflictUploadedAgainOnRequest)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "first");
    server.removeFile(uuid, QStringLiteral("Sales"));
    writeContent(readString(file, FilePath), "mine");
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    // A file deleted at the server but changed here must not vanish with the deletion; it waits
    // for the user's decision as a conflict.
    EXPECT_EQ(readInt(file, FileCloudSyncStatus), qint32(CloudSyncStatusConflict));
    EXPECT_FALSE(readBool(file, FileCloudExistInServer));

    // Fetching the file's state succeeds even though the server has no such file; the missing copy
    // is told by the flag alone.
    ASSERT_TRUE(facade.zelmoraSyncFetchObjectInfo(file, nullptr));
    EXPECT_FALSE(readBool(file, FileCloudExistInServer));
    EXPECT_EQ(readInt64(file, FileLocalSize), 4); // "mine", the side the dialog shows
    // Afterwards the server holds one file again with this side's content, and the flag turns back
    // to true.
    ASSERT_TRUE(facade.zelmoraSyncConflictReUpload(file, nullptr));
    EXPECT_EQ(server.fileCount(uuid), 1);
    EXPECT_EQ(server.contentOf(uuid, QStringLiteral("Sales")), "mine");
    EXPECT_TRUE(readBool(file, FileCloudExistInServer));
}

// What happened at the server while the client was closed, and the status the local change must
// then lead to. The local change itself is the same in every row.
struct ClosedChangeCase {
    const char *name;
    bool changedInTheCloud, deletedInTheCloud;
    TCMCloudSyncStatus expected;
};

class ChangeWhileClosedTest : public CloudSyncTest, public ::testing::WithParamInterface<ClosedChangeCase> {};

TEST_P(ChangeWhileClosedTest, ALocalChangeMadeWhileTheProgramWasClosedIsNeverOverwritten)
{
    const ClosedChangeCase &c = GetParam();
    signInPlainUser();
    const QString uuid = server.projectUUID(QStringLiteral("Finance"));
    void *file = uploadedFile(newProject(QStringLiteral("Finance")), "common");
    const std::string localPath = readString(file, FilePath);
    // The client is closed before the copy changes, so no running program can notice it. The next
    // start has to find the change by comparing the copy with what it kept about the last upload.
    closeClient();
    writeContent(localPath, "mine");
    if (c.changedInTheCloud)
        server.changeFile(server.projectUUID(QStringLiteral("Finance")), QStringLiteral("Sales"), "theirs");
    if (c.deletedInTheCloud)
        server.removeFile(server.projectUUID(QStringLiteral("Finance")), QStringLiteral("Sales"));

    openClient(settings, server.base());
    signInPlainUser();
    ASSERT_TRUE(facade.zelmoraSyncBigSync(cloud, true, false, true, nullptr));
    // The earlier handle went with the closed client; the file is looked up again in the newly
    // opened one.
    file = onlyFileOf(projectNamed(QStringLiteral("Finance")));
    ASSERT_NE(file, nullptr);
    qint64 revision = 0;
    EXPECT_EQ(facade.zelmoraSyncObtainObjectSyncStatus(file, revision), c.expected);
    // The same in all rows: whatever the server holds, the synchronisation leaves the user's text
    // in place.
    EXPECT_EQ(contentOf(readString(file, FilePath)), "mine");
    EXPECT_EQ(readString(file, FileName), "Sales");
    EXPECT_EQ(readBool(file, FileCloudExistInServer), !c.deletedInTheCloud);
    Q_UNUSED(uuid);
}

// A change on this side only is simply pending. As soon as the server's file has changed or gone
// as well, it is a conflict.
INSTANTIATE_TEST_SUITE_P(Cases, ChangeWhileClosedTest,
                         ::testing::Values(ClosedChangeCase{"OnlyHere", false, false, CloudSyncStatusPending},
                                           ClosedChangeCase{"AlsoInTheCloud", true, false, CloudSyncStatusConflict},
                                           ClosedChangeCase{"DeletedInTheCloud", false, true, CloudSyncStatusConflict}),
                         [](const ::testing::TestParamInfo<ClosedChangeCase> &info) { return std::string(info.param.name); });

// An empty list is no error for the calls on several files: there is nothing to do, and they
// report success.
TEST_F(CloudSyncTest, ConflictCallsForSeveralObjectsWithAnEmptyListStillAnswer)
{
    signInPlainUser();
    EXPECT_TRUE(facade.zelmoraSyncConflictKeepServerMultiple({}, nullptr));
    EXPECT_TRUE(facade.zelmoraSyncConflictKeepLocalMultiple({}, nullptr));
    EXPECT_TRUE(facade.zelmoraSyncConflictUploadMultiple({}, nullptr));
}

// Text that is not a JSON array, the empty string included, gives an empty array, so the size
// checks catch it without a separate test for errors.
QJsonArray activitiesOf(const QString &json) { return QJsonDocument::fromJson(json.toUtf8()).array(); }

TEST_F(CloudSyncTest, ActivitiesComeInPagesFromTheNewestBackwards)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    // 120 activities and pages of 50 give two full pages and a rest of 20, so both values of
    // noMore are met.
    server.addActivities(server.projectUUID(QStringLiteral("Finance")), 120);

    QString json;
    EXPECT_FALSE(facade.zelmoraSyncActivityFetchProjectActivitiesCached(project, json)); // nothing fetched yet
    EXPECT_TRUE(json.isEmpty());

    bool noMore = true;
    // -1 in place of a time starts at the newest activity. noMore was set to true before, so
    // finding it false shows that the call wrote it.
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesOlder(project, -1, 50, json, noMore));
    QJsonArray page = activitiesOf(json);
    ASSERT_EQ(page.size(), 50);
    EXPECT_FALSE(noMore);
    const qint64 newest = page.first().toObject().value("time").toInteger();
    // The activities lie one second apart with the newest first, so 50 of them run from newest
    // down to newest - 49.
    EXPECT_EQ(page.last().toObject().value("time").toInteger(), newest - 49);
    // Kept for the later comparison with the cache, because json is overwritten by the next pages.
    const QString firstPage = json;

    qint64 oldest = page.last().toObject().value("time").toInteger();
    // The time given is itself left out: the next page begins at oldest - 1, so paging on from the
    // last entry neither repeats nor skips one.
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesOlder(project, oldest, 50, json, noMore));
    page = activitiesOf(json);
    EXPECT_EQ(page.size(), 50);
    EXPECT_EQ(page.first().toObject().value("time").toInteger(), oldest - 1);
    EXPECT_FALSE(noMore);

    oldest = page.last().toObject().value("time").toInteger();
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesOlder(project, oldest, 50, json, noMore));
    EXPECT_EQ(activitiesOf(json).size(), 20);
    EXPECT_TRUE(noMore);

    // The log opens on the cached first page.
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesCached(project, json));
    // Two further pages were fetched since, yet the cache still answers with the first one.
    EXPECT_EQ(json, firstPage);

    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesNewer(project, newest - 20, 5, json));
    page = activitiesOf(json);
    ASSERT_EQ(page.size(), 5);
    // The page starts at newest - 19, right after the time given, and not at the newest activity,
    // so reading forward leaves no gap.
    EXPECT_EQ(page.first().toObject().value("time").toInteger(), newest - 19);

    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesNewest(project, 3, json));
    EXPECT_EQ(activitiesOf(json).size(), 3);
    EXPECT_EQ(activitiesOf(json).first().toObject().value("time").toInteger(), newest);
}

TEST_F(CloudSyncTest, AnActivityNamesItsTemplateTimeUserAndAWorkspaceLinkByTheFilesId)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "content");
    const std::string fileID = readString(file, 16); // CloudObjectUUID: the file's id on the server
    ASSERT_FALSE(fileID.empty());

    QString json;
    bool noMore = false;
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchProjectActivitiesOlder(project, -1, 50, json, noMore));
    const QJsonArray page = activitiesOf(json);
    // Only the upload is recorded; creating the project adds no activity of its own.
    ASSERT_EQ(page.size(), 1);
    const QJsonObject item = page.first().toObject();
    EXPECT_EQ(item.value("ti").toString(), QStringLiteral("file.saved"));
    // ts is in milliseconds, time in seconds.
    EXPECT_EQ(item.value("ts").toInteger(), item.value("time").toInteger() * 1000);
    EXPECT_EQ(item.value("oldest_timestamp").toInteger(), item.value("time").toInteger());
    const QJsonArray tags = item.value("tg").toArray();
    // The order of the tags matters to the checks: the user comes first, the workspace second.
    ASSERT_EQ(tags.size(), 2);
    EXPECT_EQ(tags[0].toObject().value("t").toString(), QStringLiteral("ui"));
    EXPECT_EQ(tags[0].toObject().value("v").toString(), item.value("userUUID").toString());
    const QJsonObject workspace = tags[1].toObject();
    EXPECT_EQ(workspace.value("v").toString(), QStringLiteral("Sales"));
    EXPECT_EQ(workspace.value("ap").toObject().value("action_type").toInt(), 1);
    // The link carries the file's id on the server, so it does not depend on the name shown, here
    // Sales.
    EXPECT_EQ(workspace.value("ap").toObject().value("wi").toString().toStdString(), fileID);
}

TEST_F(CloudSyncTest, TheTemplatesAreFetchedOnceAndThenCached)
{
    signInPlainUser();
    QList<STCloudActivityTemplate> templates;
    // Before the first fetch the cached call returns false and leaves the list empty, so a caller
    // can tell that it has to ask the server.
    EXPECT_FALSE(facade.zelmoraSyncActivityFetchActivityTemplatesCached(cloud, templates));
    EXPECT_TRUE(templates.isEmpty());
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchActivityTemplates(cloud, CloudLanguageEnglish, templates));
    ASSERT_EQ(templates.size(), 4); // a saved file and the three member changes
    EXPECT_EQ(templates[0].templateID, QStringLiteral("file.saved"));
    // Emptied so that the four entries found next can only have come from the cache.
    templates.clear();
    ASSERT_TRUE(facade.zelmoraSyncActivityFetchActivityTemplatesCached(cloud, templates));
    EXPECT_EQ(templates.size(), 4);
}

TEST_F(CloudSyncTest, AWorkspaceNamedByItsUUIDsOpensFromItsLocalCopyDownloadedWhenMissing)
{
    constexpr qint32 FollowUpPath = 0;
    constexpr qint32 FileCloudObjectUUID = 16;
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "the workspace");
    const QString instance = QString::fromStdString(readString(cloud, 2));
    const QString projectUUID = QString::fromStdString(readString(project, ProjectCloudUUID));
    const QString workspaceUUID = QString::fromStdString(readString(file, FileCloudObjectUUID));
    const std::string localPath = readString(file, FilePath);
    ASSERT_FALSE(instance.isEmpty());
    ASSERT_FALSE(workspaceUUID.isEmpty());

    // Waits for the notification that asks for a form to be opened and gives the path it carries,
    // or an empty string if none came. The follow-up info has to be freed by its receiver; the
    // path is copied out before that.
    const auto opened = [&]() -> std::string {
        const std::optional<RecordedNotification> jump = waitFor("JumpOpenFormForObject");
        if (!jump || !jump->jumpFollowUp)
            return {};
        const std::string path = readString(jump->jumpFollowUp, FollowUpPath);
        facade.freeJumpFollowUpInfo(jump->jumpFollowUp);
        return path;
    };
    EXPECT_TRUE(facade.zelmoraSyncJumpOpenChartsWorkspace(instance, projectUUID, workspaceUUID));
    EXPECT_EQ(opened(), localPath);

    // A copy gone from this computer comes down again before it opens.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(localPath)));
    EXPECT_TRUE(facade.zelmoraSyncJumpOpenChartsWorkspace(instance, projectUUID, workspaceUUID));
    // The downloaded copy takes the same place as the lost one, so paths noted earlier stay right.
    EXPECT_EQ(opened(), localPath);
    EXPECT_EQ(contentOf(localPath), "the workspace");
}

TEST_F(CloudSyncTest, AnObjectNamedByUUIDsNotKnownHereOpensNothing)
{
    signInPlainUser();
    void *project = newProject(QStringLiteral("Finance"));
    void *file = uploadedFile(project, "the workspace");
    const QString instance = QString::fromStdString(readString(cloud, 2));
    const QString projectUUID = QString::fromStdString(readString(project, ProjectCloudUUID));
    const QString workspaceUUID = QString::fromStdString(readString(file, 16));
    // Has the form of a real UUID, so the calls fail because nothing is known under it and not
    // because of its shape.
    const QString unknown = QStringLiteral("00000000-0000-4000-8000-000000000000");
    // Each of these three calls has exactly one unknown part, the workspace, the project or the
    // cloud, so every level of the lookup is shown to stop the opening by itself.
    EXPECT_FALSE(facade.zelmoraSyncJumpOpenChartsWorkspace(instance, projectUUID, unknown));
    EXPECT_FALSE(facade.zelmoraSyncJumpOpenChartsWorkspace(instance, unknown, workspaceUUID));
    EXPECT_FALSE(facade.zelmoraSyncJumpOpenChartsWorkspace(unknown, projectUUID, workspaceUUID));
    EXPECT_FALSE(facade.zelmoraSyncJumpOpenChartsWorkspace(QString(), QString(), QString()));
    // Models, queries and pipelines are not kept at a cloud here: each says so.
    projectErrors.clear();
    // The handler is installed only now, so the list holds nothing from the workspace calls above.
    kor::registerCallbacks(nullptr, &recordProjectError, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                           nullptr, nullptr, nullptr);
    EXPECT_FALSE(facade.zelmoraSyncJumpOpenModel(instance, projectUUID, workspaceUUID));
    EXPECT_FALSE(facade.zelmoraSyncJumpOpenQuery(instance, projectUUID, unknown, "db", "public", workspaceUUID));
    EXPECT_FALSE(facade.zelmoraSyncJumpOpenPipeline(instance, projectUUID, unknown, "db", workspaceUUID));
    // Exactly one message per call, in the order of the calls.
    EXPECT_EQ(projectErrors, (std::vector<std::string>{"Data models of a cloud project cannot be opened here.",
                                                       "Queries of a cloud project cannot be opened here.",
                                                       "Aggregation pipelines of a cloud project cannot be opened here."}));
    // Covers the whole test: none of the refused calls may have asked for a form to be opened.
    EXPECT_EQ(recorder.countOf("JumpOpenFormForObject"), 0);
}

} // namespace
