// Folders of connections, favourites and the continue list: kept per user
// across runs of the program, announced when they change, and a deleted
// folder hands its connections back to the project.
#include "RecentsTestSupport.h"

#include "libkor.h"

#include <QFileInfo>

namespace {

using namespace recentstest;

constexpr qint32 GroupsProjectConnections = 10;
constexpr qint32 ProjectServerFolders = 13;
constexpr qint32 ProjectWorkspaceFolders = 16;
constexpr qint32 ServerName = 0;
constexpr qint32 ServerFolder = 8;
constexpr qint32 FolderName = 1;
constexpr qint32 FolderMembers = 22;
constexpr qint32 ContextFavorites = 6;
constexpr qint32 GroupsContextContinues = 8;
constexpr qint32 GroupsJumpFormType = 4;

class VirtualGroupsTest : public RecentsTest {
protected:
    void SetUp() override
    {
        RecentsTest::SetUp();
        for (const char *name : {"a.zbi", "b.zbi"})
            makeFile(QString::fromLatin1(name));
        start();
    }

    // A SQLite connection of the local project, kept on disk as the
    // program keeps a saved one (a rename writes the local project).
    void *connection(const QString &name)
    {
        void *made = kor::newServer(facade.FCCHandle, localProject(), ccSQLITE);
        EXPECT_NE(made, nullptr);
        void *accessor = facade.beginReadWriteAccess(localProject());
        kor::objectInsertObject(accessor, GroupsProjectConnections, made, -1);
        facade.endAccess(accessor);
        EXPECT_TRUE(facade.renameObject(made, name));
        return made;
    }
    void *connectionNamed(const QString &name)
    {
        for (void *server : list(localProject(), GroupsProjectConnections))
            if (readText(server, ServerName) == name)
                return server;
        return nullptr;
    }
    // Each folder's name with the names of the connections in it, and the
    // connections in no folder under "".
    QMap<QString, QStringList> layout()
    {
        QMap<QString, QStringList> folders;
        for (void *folder : list(localProject(), ProjectServerFolders))
            folders[readText(folder, FolderName)];
        for (void *server : list(localProject(), GroupsProjectConnections)) {
            const QString name = readText(server, ServerName);
            if (name.isEmpty() || name == QStringLiteral("Zelmora Sample"))
                continue;
            void *folder = readObject(server, ServerFolder);
            folders[folder ? readText(folder, FolderName) : QString()].append(name);
        }
        return folders;
    }
    qint32 memberCount(void *folder)
    {
        void *accessor = facade.beginReadAccess(folder);
        const qint32 count = kor::objectReadListCount(accessor, FolderMembers);
        facade.endAccess(accessor);
        return count;
    }
    void *folderNamed(const QString &name)
    {
        for (void *folder : list(localProject(), ProjectServerFolders))
            if (readText(folder, FolderName) == name)
                return folder;
        return nullptr;
    }
    QStringList jumpNames(qint32 property)
    {
        QStringList names;
        for (void *jump : list(context(), property))
            names << readText(jump, JumpName);
        return names;
    }
    std::uint64_t lastListType(const std::string &name)
    {
        const std::vector<Posted> found = postsOf(name);
        std::uint64_t type = 0;
        if (!found.empty())
            std::memcpy(&type, found.back().info.data(), sizeof type);
        return type;
    }
};

TEST_F(VirtualGroupsTest, FoldersAndTheConnectionsInThemSurviveARestart)
{
    void *sales = connection(QStringLiteral("sales"));
    connection(QStringLiteral("hr"));
    void *first = facade.addVirtualGroup(localProject(), VirtualGroupServer);
    void *second = facade.addVirtualGroup(localProject(), VirtualGroupServer);
    ASSERT_TRUE(first && second);
    // A second folder of the same holder gets a name of its own.
    EXPECT_EQ(readText(first, FolderName), QStringLiteral("New Group"));
    EXPECT_EQ(readText(second, FolderName), QStringLiteral("New Group 2"));
    EXPECT_TRUE(facade.renameObject(second, QStringLiteral("Finance")));
    EXPECT_TRUE(facade.addObjectToVirtualGroup(sales, second));
    EXPECT_EQ(memberCount(second), 1);
    EXPECT_EQ(memberCount(first), 0);
    // The program hears of it as its list of connections.
    const std::uint64_t listed = lastListType("ProjectObjectListFetched");
    EXPECT_TRUE(listed >= Server_CONCEPTUAL && listed <= Server_UNKNOWN) << listed;

    const QMap<QString, QStringList> before = layout();
    EXPECT_EQ(before.value(QStringLiteral("Finance")), QStringList({"sales"}));
    EXPECT_EQ(before.value(QString()), QStringList({"hr"}));

    start();
    EXPECT_EQ(layout(), before);
    EXPECT_EQ(memberCount(folderNamed(QStringLiteral("Finance"))), 1);
    // A connection renamed in its folder stays there.
    EXPECT_TRUE(facade.renameObject(connectionNamed(QStringLiteral("sales")), QStringLiteral("sales eu")));
    start();
    EXPECT_EQ(layout().value(QStringLiteral("Finance")), QStringList({"sales eu"}));
}

TEST_F(VirtualGroupsTest, DeletingAFolderMovesItsConnectionsUpToTheProject)
{
    void *sales = connection(QStringLiteral("sales"));
    void *hr = connection(QStringLiteral("hr"));
    void *folder = facade.addVirtualGroup(localProject(), VirtualGroupServer);
    ASSERT_TRUE(facade.addObjectToVirtualGroup(QList<void *>{sales, hr}, folder));
    EXPECT_TRUE(facade.deleteObject(folder, false, ForeignKeyChecksTypeDefault));
    EXPECT_TRUE(list(localProject(), ProjectServerFolders).empty());
    EXPECT_EQ(layout().value(QString()), QStringList({"sales", "hr"}));
    start();
    EXPECT_TRUE(list(localProject(), ProjectServerFolders).empty());
    EXPECT_EQ(layout().value(QString()), QStringList({"sales", "hr"}));
}

TEST_F(VirtualGroupsTest, ObjectsOutOfPlaceAreRefusedAndChangeNothing)
{
    void *sales = connection(QStringLiteral("sales"));
    void *connections = facade.addVirtualGroup(localProject(), VirtualGroupServer);
    void *workspaces = facade.addVirtualGroup(localProject(), VirtualGroupChartsWorkspace);
    ASSERT_TRUE(connections && workspaces);
    EXPECT_EQ(list(localProject(), ProjectWorkspaceFolders).size(), 1u);
    // A holder that keeps no folders of a kind makes none.
    EXPECT_EQ(facade.addVirtualGroup(context(), VirtualGroupServer), nullptr);
    EXPECT_EQ(facade.addVirtualGroup(sales, VirtualGroupTable), nullptr);

    void *file = workspace(QStringLiteral("a.zbi"));
    // A connection is no workspace, and one bad object stops the whole list.
    EXPECT_FALSE(facade.addObjectToVirtualGroup(sales, workspaces));
    EXPECT_FALSE(facade.addObjectToVirtualGroup(QList<void *>{sales, file}, connections));
    EXPECT_FALSE(facade.addObjectToVirtualGroup(sales, sales));
    EXPECT_FALSE(facade.addObjectToVirtualGroup(QList<void *>{}, connections));
    EXPECT_EQ(readObject(sales, ServerFolder), nullptr);
    EXPECT_TRUE(facade.addObjectToVirtualGroup(file, workspaces));
    EXPECT_EQ(memberCount(workspaces), 1);

    EXPECT_TRUE(facade.addObjectToVirtualGroup(sales, connections));
    EXPECT_EQ(memberCount(connections), 1);
    EXPECT_TRUE(facade.removeObjectFromVirtualGroup(sales));
    EXPECT_EQ(readObject(sales, ServerFolder), nullptr);
    EXPECT_EQ(memberCount(connections), 0);
    // Something that sits in no folder kind at all is refused.
    EXPECT_FALSE(facade.removeObjectFromVirtualGroup(QList<void *>{localProject()}));
}

TEST_F(VirtualGroupsTest, FavouritesAreKeptAtOnceInTheirPlaces)
{
    void *a = workspace(QStringLiteral("a.zbi"));
    void *b = workspace(QStringLiteral("b.zbi"));
    EXPECT_EQ(facade.obtainDefaultFavoriteName(a, FormTypeChartsWorkspace), QStringLiteral("a"));
    EXPECT_TRUE(facade.obtainDefaultFavoriteName(nullptr, FormTypeChartsWorkspace).isEmpty());
    facade.addFavorite(-1, QString(), a, FormTypeChartsWorkspace, 1);
    facade.addFavorite(0, QStringLiteral("Budget"), b, FormTypeChartsWorkspace, 1);
    facade.addFavorite(0, QString(), nullptr, FormTypeChartsWorkspace, 1);
    EXPECT_EQ(jumpNames(ContextFavorites), QStringList({"Budget", "a"}));
    EXPECT_EQ(lastListType("ContextObjectListFetched"), std::uint64_t(JumpFavourite));

    start();
    EXPECT_EQ(jumpNames(ContextFavorites), QStringList({"Budget", "a"}));
    facade.removeFavorite(5);
    facade.removeFavorite(0);
    start();
    EXPECT_EQ(jumpNames(ContextFavorites), QStringList({"a"}));
}

// The docking window's close: one continue per open tab, then the list is
// kept when every tab closed, or dropped whole when one refused.
TEST_F(VirtualGroupsTest, OnlyACompleteCloseLeavesAContinueListThatOpensOnce)
{
    facade.addContinue(QString(), workspace(QStringLiteral("a.zbi")), FormTypeChartsWorkspace, 1);
    facade.saveContinues();
    // The next close: the first tab is listed, the second refuses.
    facade.addContinue(QString(), workspace(QStringLiteral("b.zbi")), FormTypeChartsWorkspace, 1);
    facade.removeAllContinues();
    start();
    EXPECT_TRUE(jumpNames(GroupsContextContinues).isEmpty());

    facade.addContinue(QString(), workspace(QStringLiteral("b.zbi")), FormTypeChartsWorkspace, 1);
    facade.saveContinues();
    start();
    EXPECT_EQ(jumpNames(GroupsContextContinues), QStringList({"b"}));
    ASSERT_EQ(list(context(), GroupsContextContinues).size(), 1u);
    EXPECT_EQ(readInt(list(context(), GroupsContextContinues).front(), GroupsJumpFormType), FormTypeChartsWorkspace);
    const std::size_t before = countOf("JumpOpenFormForObject");
    facade.openStartupForms();
    EXPECT_EQ(countOf("JumpOpenFormForObject"), before + 1);
    // Resumed windows add themselves again when they close next time.
    EXPECT_TRUE(jumpNames(GroupsContextContinues).isEmpty());
}

} // namespace
