// The connection tree over the wrapper-side child lists: the real local
// project with a folder made in the core library, and clouds with projects
// and connections built by libkor's test fixtures. A refill must bring the
// tree in step without rebuilding it: nodes keep their identity, selection
// and expansion.
#include "CMContext.h"
#include "CMServer.h"
#include "CMVirtualGroup.h"
#include "ModelTestSupport.h"
#include "ZelmoraRoutines_ConnectionTree.h"

#include <QTreeWidget>

#include <map>

namespace {

using namespace modeltest;

constexpr qint32 TreeContextLocalProject = 3;
constexpr qint32 TreeProjectConnections = 10;

// The node texts of the tree, depth first, indented by level.
QStringList Outline(const QTreeWidget &tree)
{
    // Two spaces stand for each level, so a connection in a project of a cloud, at level 2, reads
    // as four spaces and its name. The lambda is kept in a std::function because it calls itself.
    QStringList lines;
    std::function<void(const QTreeWidgetItem *, int)> walk = [&](const QTreeWidgetItem *node, int level) {
        lines << QString(level * 2, QLatin1Char(' ')) + node->text(0);
        for (int i = 0; i < node->childCount(); ++i)
            walk(node->child(i), level + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        walk(tree.topLevelItem(i), 0);
    return lines;
}

QTreeWidgetItem *NodeOf(const QTreeWidget &tree, void *handle)
{
    // The iterator visits nodes at every depth but takes a non-const tree, hence the cast; nothing
    // is changed. Null means the handle has no node in the tree.
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget *>(&tree)); *it; ++it)
        if (ConnectionTreeNodeHandle(*it) == handle)
            return *it;
    return nullptr;
}

// The local project of a temporary documents folder, with the sample
// connection, and folders made through the facade.
class LocalConnectionTreeTest : public ModelTest {
protected:
    void SetUp() override
    {
        // The folders are kept beside the local project's file: a settings
        // folder of the test's own starts without any.
        ASSERT_TRUE(settings.isValid());
        // Set before the base class starts up and removed after it has shut down, so the variable
        // covers the whole time in which the base fixture is at work.
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        ModelTest::SetUp();
        ASSERT_TRUE(documents.isValid());
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        context = dynamic_cast<TCMContext *>(ObtainFilledCMBaseByHandle(facade.getZelmoraContext()));
        ASSERT_NE(context, nullptr);
        {
            // The handle of the local project is a cached property of the context, so the context
            // is fetched before the handle is read below.
            TCMAccessBracket bracket(*context, TCMAccessBracket::Read);
            context->fetchProperties();
        }
        projectHandle = context->FLocalProjectHandle_Cache;
        project = dynamic_cast<TCMProject *>(ObtainFilledCMBaseByHandle(projectHandle));
        ASSERT_NE(project, nullptr);
        Direct(projectHandle, [&](void *a) { server = kor::objectReadObject(a, TreeProjectConnections, 0); });
        ASSERT_NE(server, nullptr);
        // Fills the project's list once, so that the first Fill of a test already finds the sample
        // connection.
        SyncObjectChildList(project, gnServer);
    }

    void TearDown() override
    {
        ModelTest::TearDown();
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }

    // The first flag lets the local project in. ccUnknown and -1 leave connection type and
    // provider unfiltered.
    void Fill(bool showFolders = true)
    {
        FillConnectionTree(&tree, context, true, showFolders, ccUnknown, -1);
    }
    // The tree is filled from the wrapper-side lists. After a change made through the facade a
    // test calls this first and Fill second, or the tree would still show the old state.
    void Sync() { SyncObjectChildList(project, gnServer); }

    QTemporaryDir settings;
    QTemporaryDir documents;
    QTreeWidget tree;
    TCMContext *context = nullptr;
    TCMProject *project = nullptr;
    void *projectHandle = nullptr;
    void *server = nullptr;
};

TEST_F(LocalConnectionTreeTest, AConnectionMovedIntoAFolderKeepsItsNodeAndSelection)
{
    Fill();
    // The local project is shown as My Connections and not under a name of its own.
    ASSERT_EQ(Outline(tree), (QStringList{"My Connections", "  Zelmora Sample"}));
    QTreeWidgetItem *connection = NodeOf(tree, server);
    ASSERT_NE(connection, nullptr);
    tree.setCurrentItem(connection);
    ASSERT_TRUE(connection->isSelected());

    void *folder = facade.addVirtualGroup(projectHandle, VirtualGroupServer);
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(facade.addObjectToVirtualGroup(server, folder));
    Sync();
    Fill();
    EXPECT_EQ(Outline(tree), (QStringList{"My Connections", "  New Group", "    Zelmora Sample"}));
    // The pointers are compared, not the texts: the refill has to move the existing node under the
    // folder. A new node with the same text would lose the selection and leave a dangling pointer
    // with whoever kept the old one.
    EXPECT_EQ(NodeOf(tree, server), connection);
    EXPECT_EQ(connection->parent(), NodeOf(tree, folder));
    EXPECT_TRUE(connection->isSelected());
    EXPECT_EQ(tree.currentItem(), connection);
    // A folder that is new to the tree starts expanded, so the connection moved into it stays in
    // sight.
    EXPECT_TRUE(NodeOf(tree, folder)->isExpanded());

    // Out of the folder again, the same node goes back below the project.
    ASSERT_TRUE(facade.removeObjectFromVirtualGroup(server));
    Sync();
    Fill();
    // The emptied folder is still shown, and it stands before the connections that lie directly
    // below the project.
    EXPECT_EQ(Outline(tree), (QStringList{"My Connections", "  New Group", "  Zelmora Sample"}));
    EXPECT_EQ(NodeOf(tree, server), connection);
    EXPECT_TRUE(connection->isSelected());
}

TEST_F(LocalConnectionTreeTest, AFolderTheUserClosedStaysClosedAndADeletedOneGivesBackItsConnections)
{
    void *folder = facade.addVirtualGroup(projectHandle, VirtualGroupServer);
    ASSERT_TRUE(facade.addObjectToVirtualGroup(server, folder));
    Sync();
    Fill();
    QTreeWidgetItem *folderNode = NodeOf(tree, folder);
    ASSERT_NE(folderNode, nullptr);
    EXPECT_TRUE(folderNode->isExpanded());
    // Stands for the user closing the folder. The next Fill finds no change in the lists and must
    // not expand the folder as it does for a new one.
    folderNode->setExpanded(false);
    QTreeWidgetItem *projectNode = tree.topLevelItem(0);
    Fill();
    EXPECT_EQ(NodeOf(tree, folder), folderNode);
    EXPECT_FALSE(folderNode->isExpanded());
    EXPECT_EQ(tree.topLevelItem(0), projectNode);
    EXPECT_TRUE(projectNode->isExpanded());

    QTreeWidgetItem *connection = NodeOf(tree, server);
    // Deleting the folder does not delete the connection in it, which goes back to the project. Qt
    // deletes the children along with a tree item, so the refill has to take the connection's node
    // out before the folder's node goes; the pointer check at the end depends on that.
    EXPECT_TRUE(facade.deleteObject(folder, false, ForeignKeyChecksTypeDefault));
    Sync();
    Fill();
    EXPECT_EQ(Outline(tree), (QStringList{"My Connections", "  Zelmora Sample"}));
    EXPECT_EQ(NodeOf(tree, server), connection);
}

TEST_F(LocalConnectionTreeTest, WithFoldersHiddenTheConnectionsStandBelowTheProject)
{
    void *folder = facade.addVirtualGroup(projectHandle, VirtualGroupServer);
    ASSERT_TRUE(facade.addObjectToVirtualGroup(server, folder));
    Sync();
    Fill(true);
    QTreeWidgetItem *connection = NodeOf(tree, server);
    // Hiding the folders changes the tree alone: the connection still belongs to the folder, but
    // its node moves up to the project and the folder's node goes.
    Fill(false);
    EXPECT_EQ(Outline(tree), (QStringList{"My Connections", "  Zelmora Sample"}));
    EXPECT_EQ(NodeOf(tree, server), connection);
    EXPECT_EQ(NodeOf(tree, folder), nullptr);
    // Without the local project the tree has nothing else to show.
    FillConnectionTree(&tree, context, false, true, ccUnknown, -1);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

// Clouds, projects and connections of the fixture builder, in the lists of a
// context of the test's own.
class CloudConnectionTreeTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Private clouds are needed beside the public ones, so their kind is defined for the
        // fixtures and given a wrapper class before AddCloud makes one.
        Fixtures().defineKind(PrivateCloud, NodeProperties, std::size(NodeProperties), nullptr, 0);
        Register<TCMCloud>(PrivateCloud);
        // The map is static and outlives a test, so the entries of the previous one are cleared
        // here.
        signedIn.clear();
        // The first callback answers whether a cloud is signed in. It looks for the key before
        // reading the value, because operator[] would insert a missing one; an unknown cloud
        // counts as signed out.
        SetCloudAccountService({[](const QString &uuid) { return signedIn.count(uuid) && signedIn[uuid]; }, {}});
    }
    void TearDown() override
    {
        // The service is emptied before the base class shuts down, so its callback does not stay
        // in place for later tests.
        SetCloudAccountService({});
        ModelTest::TearDown();
    }

    template <class List> static void Append(List &list, void *handle)
    {
        list.LockList().append(handle);
        list.UnlockList();
    }
    // Takes the handle off the list only; the object and its wrapper live on.
    template <class List> static void Remove(List &list, void *handle)
    {
        list.LockList().removeAll(handle);
        list.UnlockList();
    }

    TCMCloud *AddCloud(const char *name, bool isPublic, bool isSignedIn)
    {
        void *handle = NewRoot(isPublic ? PublicCloud : PrivateCloud);
        auto *cloud = dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(handle, true));
        cloud->FName_Cache = QString::fromUtf8(name);
        // The sign-in state is kept under this value, uuid-Team for a cloud named Team, so two
        // clouds of the same name would share one state.
        cloud->FCloudInstanceUUID_Cache = QStringLiteral("uuid-") + cloud->FName_Cache;
        signedIn[cloud->FCloudInstanceUUID_Cache] = isSignedIn;
        Append(context.CloudList(), handle);
        return cloud;
    }
    TCMProject *AddProject(TCMCloud *cloud, const char *name, bool sharedByOthers = false, const char *owner = "")
    {
        void *handle = NewRoot(Project);
        auto *project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(handle, true));
        project->FName_Cache = QString::fromUtf8(name);
        project->FProjectType_Cache = cloud ? ProjectTypeCloud : ProjectTypeLocal;
        project->FCloudProjectIsSharedByOthers_Cache = sharedByOthers;
        project->FCloudOwnerFullName_Cache = QString::fromUtf8(owner);
        // A project without a cloud becomes the context's local project, and a second one would
        // take the place of the first.
        if (cloud)
            Append(cloud->ChildList(), handle);
        else
            context.FLocalProjectHandle_Cache = handle;
        return project;
    }
    TCMServer *AddConnection(TCMProject *project, const char *name, TCCConnType connType, qint32 provider)
    {
        // ccPGSQL gives a PostgreSQL server and every other connection type a MySQL one, so a test
        // with a further type has to extend this choice.
        void *handle = NewRoot(connType == ccPGSQL ? Server_PGSQL : Server_MYSQL);
        Fixtures().setConnection(handle, connType, provider, 0);
        auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, true));
        server->FName_Cache = server->FDisplayName_Cache = QString::fromUtf8(name);
        // The provider goes both into the fixture's connection above and into the wrapper's cache,
        // so the two sides agree.
        server->FServiceProvider_Cache = provider;
        Append(project->ChildList(), handle);
        return server;
    }

    // With the defaults nothing is filtered out: ccUnknown accepts any connection type and -1 any
    // provider.
    QStringList Fill(TCCConnType connType = ccUnknown, qint32 provider = -1)
    {
        FillConnectionTree(&tree, &context, true, true, connType, provider);
        return Outline(tree);
    }

    // Static so that the captureless callback given to the account service can reach it.
    static inline std::map<QString, bool> signedIn;
    TCMContext context;
    QTreeWidget tree;
};

TEST_F(CloudConnectionTreeTest, ASignedOutCloudLeavesTheTreeWithItsProjects)
{
    TCMCloud *cloud = AddCloud("Team", true, true);
    TCMProject *project = AddProject(cloud, "Sales");
    AddConnection(project, "crm", ccPGSQL, 0);
    EXPECT_EQ(Fill(), (QStringList{"Team", "  Sales", "    crm"}));
    EXPECT_TRUE(HasSignedInCloud(&context));

    // Only the answer of the account service changes; the lists still hold the cloud, its project
    // and the connection. The next Fill asks again and leaves the whole branch out.
    signedIn[cloud->FCloudInstanceUUID_Cache] = false;
    EXPECT_FALSE(HasSignedInCloud(&context));
    EXPECT_TRUE(Fill().isEmpty());
    // Signed in again, it comes back; a project taken off its list goes.
    signedIn[cloud->FCloudInstanceUUID_Cache] = true;
    // Three lines again: the cloud, the project and the connection.
    EXPECT_EQ(Fill().size(), 3);
    Remove(cloud->ChildList(), project->FCCHandle);
    // A cloud without projects keeps its node after a Fill; taking such nodes out is a separate
    // step, made by the call that follows.
    EXPECT_EQ(Fill(), (QStringList{"Team"}));
    RemoveEmptyCloudNodes(&tree);
    EXPECT_TRUE(Outline(tree).isEmpty());
}

TEST_F(CloudConnectionTreeTest, TheFiltersKeepOnlyTheMatchingConnections)
{
    TCMProject *local = AddProject(nullptr, "Local");
    AddConnection(local, "tidb", ccMYSQL, 14);
    AddConnection(local, "mysql", ccMYSQL, 0);
    AddConnection(local, "pg", ccPGSQL, 14);
    struct Case {
        TCCConnType connType;
        qint32 provider;
        QStringList outline;
    };
    // Both filters must match. For ccMYSQL with 14, mysql drops out by its provider and pg by its
    // type, which leaves tidb. For ccPGSQL with 0 even pg drops out, as its provider is 14, and
    // the project stands alone.
    const Case cases[] = {
        {ccMYSQL, 14, {"My Connections", "  tidb"}},
        {ccMYSQL, -1, {"My Connections", "  mysql", "  tidb"}},
        {ccUnknown, 14, {"My Connections", "  tidb", "  pg"}}, // MySQL's kin sort first
        {ccPGSQL, 0, {"My Connections"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Fill(c.connType, c.provider), c.outline) << c.connType << " " << c.provider;
    // Works on the tree left by the last case, where the project has no connection under it.
    RemoveEmptyProjectNodes(&tree);
    EXPECT_TRUE(Outline(tree).isEmpty());
}

TEST_F(CloudConnectionTreeTest, NodesSortByKindOwnerAndName)
{
    // The clouds are added in another order than they are shown: the public one comes before the
    // private one, and the signed-out one must not appear.
    TCMCloud *mine = AddCloud("Mine", false, true);
    AddCloud("Signed out", true, false);
    TCMCloud *hosted = AddCloud("Zelmora", true, true);
    for (TCMCloud *cloud : {mine, hosted}) {
        // The projects go in exactly backwards, so the order of insertion cannot pass for sorting.
        // Own projects come before shared ones, Adam's before Zoe's, and numbers in names count as
        // numbers: own 9 stands before own 10.
        AddConnection(AddProject(cloud, "shared 2", true, "Zoe"), "a", ccPGSQL, 0);
        AddConnection(AddProject(cloud, "shared 1", true, "Adam"), "a", ccPGSQL, 0);
        AddConnection(AddProject(cloud, "own 10"), "a", ccPGSQL, 0);
        AddConnection(AddProject(cloud, "own 9"), "a", ccPGSQL, 0);
    }
    // Added last, yet the local project is expected at the top, above the clouds.
    TCMProject *local = AddProject(nullptr, "Local");
    AddConnection(local, "b 10", ccPGSQL, 0);
    AddConnection(local, "b 9", ccPGSQL, 0);
    // Both clouds got the same projects, so this one list is expected under each of them.
    const QStringList projects = {"  own 9", "    a", "  own 10", "    a", "  shared 1", "    a", "  shared 2", "    a"};
    QStringList expected = {"My Connections", "  b 9", "  b 10", "Zelmora"};
    expected << projects << QStringLiteral("Mine") << projects;
    EXPECT_EQ(Fill(), expected);
}

TEST(ConnectionTreeFileTest, OnlyAWorkspaceFileAsTheFirstDroppedFileCounts)
{
    struct Case {
        QStringList files;
        bool workspace;
    };
    // The ending is compared without regard to case and must close the path: Sales.zbi.bak and a
    // file inside a folder named my.zbi do not count. Later files are ignored, so a workspace file
    // in second place gives false, and so does an empty list.
    const Case cases[] = {
        {{"/home/u/Sales.ZBI"}, true},
        {{"/home/u/Sales.zcharts", "/home/u/notes.txt"}, true},
        {{"/home/u/Sales.zbi.bak"}, false},
        {{"/home/u/notes.txt", "/home/u/Sales.zbi"}, false},
        {{"/home/u/my.zbi/readme"}, false},
        {{}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(IsChartsWorkspaceFileItem(c.files), c.workspace) << c.files.join(QLatin1Char(',')).toStdString();
}

} // namespace
