// Workspace files copied, moved and deleted in the local project: pasted
// and dropped workspaces, files dropped from the file manager, workspaces
// dragged into a group.
#include "RecentsTestSupport.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace recentstest;

// Property of a workspace file object that refers to the group it lies in; null when it lies in
// none.
constexpr qint32 FileVirtualGroup = 3;

// Gives each test a local project whose folder holds a.zbi with the bytes "first", and a separate
// temporary folder for files that come from elsewhere. Tests compare the folder on disk through
// folderFiles() and the project's own list through listed(), since one could change without the
// other.
class WorkspaceFileCopyTest : public RecentsTest {
protected:
    void SetUp() override
    {
        // The base is set up first, and a.zbi is written before start(), so the file is already in
        // place when the context starts.
        RecentsTest::SetUp();
        ASSERT_TRUE(outside.isValid());
        makeFile(QStringLiteral("a.zbi"), "first");
        start();
    }
    // The folder's files but the sample the context writes there.
    QStringList folderFiles() const { return withoutSample(QDir(folder()).entryList(QDir::Files, QDir::Name)); }
    // The local project's workspace list, by file name, but the sample.
    QStringList listed() { return withoutSample(namesOf(list(localProject(), ProjectWorkspaces))); }
    // Drops names by their beginning, whatever follows it. The list is taken by value, so the
    // caller's own stays as it was.
    static QStringList withoutSample(QStringList names)
    {
        names.removeIf([](const QString &name) { return name.startsWith("Zelmora Sample"); });
        return names;
    }
    // Returns the full path. The local QFile closes as the function returns, so the bytes are
    // written out before a caller hands the path on.
    QString outsideFile(const QString &name, const QByteArray &bytes = "outside")
    {
        QFile file(outside.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A file that cannot be opened gives empty bytes, so a missing file compares unequal to
    // "first" and fails the check.
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir outside;
};

TEST_F(WorkspaceFileCopyTest, ACopyInTheSameFolderTakesTheNextFreeName)
{
    const QList<void *> objects{workspace("a.zbi")};
    EXPECT_TRUE(facade.copyFiles(&objects, nullptr, localProject(), false));
    EXPECT_TRUE(facade.copyFiles(&objects, nullptr, localProject(), false));
    // Names are sorted, and a blank sorts before a dot, so "a copy 2.zbi" comes ahead of "a
    // copy.zbi" although it was made second.
    EXPECT_EQ(folderFiles(), QStringList({"a copy 2.zbi", "a copy.zbi", "a.zbi"}));
    EXPECT_EQ(bytesOf(QDir(folder()).filePath("a copy 2.zbi")), "first");
    // The list is read again and announced.
    EXPECT_EQ(listed(), QStringList({"a copy 2.zbi", "a copy.zbi", "a.zbi"}));
    // A lower bound, one for each of the two copies; further announcements do no harm.
    EXPECT_GE(countOf("ProjectObjectListFetched"), 2u);
}

TEST_F(WorkspaceFileCopyTest, AWorkspacePastedWithItsOwnFileIsCopiedOnce)
{
    // The start screen puts a copied workspace on the clipboard both as an
    // object and as a file.
    const QList<void *> objects{workspace("a.zbi")};
    // The same file as the object above, named by its path. Were the two not matched up, a second
    // copy, "a copy 2.zbi", would appear in the folder.
    const QStringList paths{QDir(folder()).filePath("a.zbi")};
    EXPECT_TRUE(facade.copyFiles(&objects, &paths, localProject(), false));
    EXPECT_EQ(folderFiles(), QStringList({"a copy.zbi", "a.zbi"}));
}

TEST_F(WorkspaceFileCopyTest, FilesFromOutsideAreCopiedOrMovedIn)
{
    const QString copied = outsideFile("b.zbi");
    // Shares its base name with a.zbi but not its ending, so it keeps its name on arrival instead
    // of becoming a copy.
    const QString moved = outsideFile("a.zcharts");
    const QStringList copy{copied};
    EXPECT_TRUE(facade.copyFiles(nullptr, &copy, localProject(), false));
    const QStringList move{moved};
    // The last argument chooses between moving and copying: with true the source is gone
    // afterwards, with false it stays.
    EXPECT_TRUE(facade.copyFiles(nullptr, &move, localProject(), true));
    EXPECT_EQ(folderFiles(), QStringList({"a.zbi", "a.zcharts", "b.zbi"}));
    EXPECT_TRUE(QFileInfo::exists(copied));
    EXPECT_FALSE(QFileInfo::exists(moved));
}

TEST_F(WorkspaceFileCopyTest, WhatIsNoWorkspaceFileIsRefusedAndNothingIsCopied)
{
    const QString good = outsideFile("b.zbi");
    const struct {
        const char *what;
        QString bad;
    } cases[] = {{"a file of another kind", outsideFile("notes.txt")},
                 {"a file that is gone", outside.filePath("gone.zbi")},
                 {"a folder", outside.path()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The good file stands first, so copying one by one would have put b.zbi in the folder
        // before the bad path was reached. The folder check at the end shows that one bad path
        // refuses the whole list.
        const QStringList paths{good, c.bad};
        EXPECT_FALSE(facade.copyFiles(nullptr, &paths, localProject(), false));
    }
    // Only a project or a group takes files.
    const QStringList paths{good};
    EXPECT_FALSE(facade.copyFiles(nullptr, &paths, workspace("a.zbi"), false));
    EXPECT_EQ(folderFiles(), QStringList({"a.zbi"}));
}

TEST_F(WorkspaceFileCopyTest, FilesDroppedOnAGroupLandInTheGroup)
{
    void *group = facade.addVirtualGroup(localProject(), VirtualGroupChartsWorkspace);
    ASSERT_NE(group, nullptr);
    const QStringList paths{outsideFile("b.zbi")};
    EXPECT_TRUE(facade.copyFiles(nullptr, &paths, group, false));
    // Looked up only after the copy, as b.zbi is not in the project before it.
    void *copy = workspace("b.zbi");
    EXPECT_EQ(readObject(copy, FileVirtualGroup), group);
    // The file that was there before stays outside the group; only the dropped one is put into it.
    EXPECT_EQ(readObject(workspace("a.zbi"), FileVirtualGroup), nullptr);
}

TEST_F(WorkspaceFileCopyTest, DeletingAWorkspaceRemovesItsFile)
{
    makeFile(QStringLiteral("b.zbi"));
    const QList<void *> objects{workspace("b.zbi")};
    EXPECT_TRUE(facade.deleteMultipleObjects(&objects, false, ForeignKeyChecksTypeDefault, false));
    // Checked on disk and then in the project's list, as deleting has to reach both.
    EXPECT_EQ(folderFiles(), QStringList({"a.zbi"}));
    EXPECT_EQ(listed(), QStringList({"a.zbi"}));
}

} // namespace
