// Child lists by group and their synchronisation with the core library, and
// the routines over bare handles, through the real core library: the tables
// of the sample database of a temporary documents folder, listed, dropped,
// renamed and listed again.
#include "CCZelmoraFetchObjects.h"
#include "CMContext.h"
#include "CMSchema.h"
#include "CMServer.h"
#include "CMTable.h"
#include "ModelTestSupport.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_ChildLists.h"

#include <QTemporaryDir>

#include <algorithm>

namespace {

using namespace modeltest;

// Property numbers for the reads in SetUp, which go from the context to its local project, from
// there to the first connection, and on to the first schema.
constexpr qint32 ListsContextLocalProject = 3;
constexpr qint32 ListsProjectConnections = 10;
constexpr qint32 ListsServerSchemas = 42;

class ChildListsTest : public ModelTest {
protected:
    // Schemas and tables are fetched into the core library here, but the wrapper-side table list
    // is left empty. Each test calls SyncObjectChildList itself when it wants the list filled.
    void SetUp() override
    {
        ModelTest::SetUp();
        ASSERT_TRUE(documents.isValid());
        Register<TCMProject>(Project);
        fetcher.FCCHandle = facade.FCCHandle;
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        project = First(facade.getZelmoraContext(), ListsContextLocalProject, -1);
        server = First(project, ListsProjectConnections, 0);
        ASSERT_NE(server, nullptr);
        ASSERT_TRUE(fetcher.fetchSchemasComplete(server, FetchScopeAtContainer));
        schemaHandle = First(server, ListsServerSchemas, 0);
        ASSERT_TRUE(fetcher.fetchTablesComplete(schemaHandle, FetchScopeAtContainer));
        // With true the wrapper is made if the handle has none yet; with false, as used further
        // down, such a handle gives null.
        schema = dynamic_cast<TCMSchema *>(ObtainCMBaseByHandle(schemaHandle, true));
        ASSERT_NE(schema, nullptr);
    }

    // Index -1 is for a property holding a single object, such as the context's local project;
    // lists are read from index 0. The result stays null if the read does not set it.
    void *First(void *handle, qint32 property, qint32 index)
    {
        void *found = nullptr;
        Direct(handle, [&](void *a) { found = kor::objectReadObject(a, property, index); });
        return found;
    }

    // The list is copied under its lock and the lock is released before returning, so callers can
    // loop over the handles, or synchronise again, without holding it. The copy does not follow
    // later changes of the list.
    QList<void *> Tables()
    {
        QList<void *> copy = schema->TableList().LockList();
        schema->TableList().UnlockList();
        return copy;
    }

    QStringList TableNames()
    {
        QStringList names;
        for (void *handle : Tables())
            names << ObtainCachedObjectName(handle);
        return names;
    }

    // Looks the table up by its cached name and makes no wrapper. Null means that no listed table
    // has that name, for example before the first sync or after a rename and sync.
    TCMBase *Table(const QString &name)
    {
        for (void *handle : Tables()) {
            if (ObtainCachedObjectName(handle) == name)
                return ObtainCMBaseByHandle(handle, false);
        }
        return nullptr;
    }

    QTemporaryDir documents;
    TCCZelmoraFetchObjects fetcher;
    void *project = nullptr;
    void *server = nullptr;
    void *schemaHandle = nullptr;
    TCMSchema *schema = nullptr;
};

// A folder made in the core library and a connection put into it reach the
// project's folder list and the connection's wrapper at the next sync.
TEST_F(ChildListsTest, FoldersOfAProjectFollowTheCoreLibrary)
{
    auto *projectWrapper = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(project, true));
    ASSERT_NE(projectWrapper, nullptr);
    // The folder and the move are made in the core alone; the wrapper-side list learns of them
    // from the sync that follows.
    void *folder = facade.addVirtualGroup(project, VirtualGroupServer);
    ASSERT_NE(folder, nullptr);
    ASSERT_TRUE(facade.addObjectToVirtualGroup(server, folder));
    SyncObjectChildList(projectWrapper, gnServer);
    QList<void *> folders = projectWrapper->ChildVirtualGroupList().LockList();
    projectWrapper->ChildVirtualGroupList().UnlockList();
    EXPECT_EQ(folders, QList<void *>{folder});
    TCMBase *connection = ObtainCMBaseByHandle(server, true);
    ASSERT_NE(connection, nullptr);
    {
        // The connection's folder is a cached property, so it has to be fetched again after the
        // move. The inner block ends the read bracket before the cache is checked.
        TCMAccessBracket bracket(*connection, TCMAccessBracket::Read);
        connection->fetchProperties();
    }
    EXPECT_EQ(connection->VirtualGroupHandle_Cache(), folder);

    EXPECT_TRUE(facade.deleteObject(folder, false, ForeignKeyChecksTypeDefault));
    // The deleted folder leaves the project's list by this sync, just as it came in by the first
    // one.
    SyncObjectChildList(projectWrapper, gnServer);
    folders = projectWrapper->ChildVirtualGroupList().LockList();
    projectWrapper->ChildVirtualGroupList().UnlockList();
    EXPECT_TRUE(folders.isEmpty());
}

TEST_F(ChildListsTest, SyncFillsTheListWithTheCoreLibrarysHandlesAndFreshWrappers)
{
    // The fetch in SetUp filled the core's list only, so nothing is listed before the first sync.
    EXPECT_TRUE(Tables().isEmpty());
    SyncObjectChildList(schema, gnTable);
    EXPECT_EQ(TableNames(), (QStringList{"customers", "order_lines", "orders", "products"}));
    for (void *handle : Tables()) {
        // Asked with false, so a wrapper found here was made by the sync and not by this question.
        TCMBase *wrapper = ObtainCMBaseByHandle(handle, false);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_NE(dynamic_cast<TCMTable_SQLITE *>(wrapper), nullptr);
    }
    // The table's own lists follow the same road.
    TCMBase *orders = Table(QStringLiteral("orders"));
    // The same call works one level down: given a table and gnTableField, it fills the field list
    // of that table.
    SyncObjectChildList(orders, gnTableField);
    QList<void *> fields = static_cast<TCMTable *>(orders)->GetFieldList()->LockList();
    static_cast<TCMTable *>(orders)->GetFieldList()->UnlockList();
    EXPECT_EQ(fields.size(), 7);
    EXPECT_EQ(ObtainObjectImageIndex(fields.value(0)), 4);
}

TEST_F(ChildListsTest, DroppedTableLeavesTheListButKeepsItsWrapper)
{
    SyncObjectChildList(schema, gnTable);
    TCMBase *products = Table(QStringLiteral("products"));
    ASSERT_NE(products, nullptr);
    // Taken before the drop, to ask afterwards whether the handle still leads to the same wrapper.
    void *handle = products->FCCHandle;

    ASSERT_TRUE(facade.deleteObject(handle, false, ForeignKeyChecksTypeDisable));
    SyncObjectChildList(schema, gnTable);
    EXPECT_EQ(TableNames(), (QStringList{"customers", "order_lines", "orders"}));
    // The sync takes the handle off the list but does not destroy the wrapper, so code that still
    // holds the pointer can go on reading the cached name.
    EXPECT_EQ(ObtainCMBaseByHandle(handle, false), products);
    EXPECT_EQ(products->FName_Cache, QStringLiteral("products"));
}

TEST_F(ChildListsTest, RelistedTableKeepsItsWrapperUnderItsNewName)
{
    SyncObjectChildList(schema, gnTable);
    TCMBase *orders = Table(QStringLiteral("orders"));
    ASSERT_NE(orders, nullptr);
    const QList<void *> before = Tables();

    // The double quotes are part of the new name and must come through the rename, the refetch and
    // the listing unchanged.
    ASSERT_TRUE(facade.renameObject(orders->FCCHandle, QStringLiteral("sales \"orders\"")));
    // Until the list is synchronised the cache keeps the old name; asked with
    // refetch, the name is the new one.
    EXPECT_EQ(ObtainObjectName(orders->FCCHandle, false), QStringLiteral("orders"));
    // Asking with refetch reads the name anew; the call above, without it, answered from the
    // cache.
    EXPECT_EQ(ObtainObjectName(orders->FCCHandle, true), QStringLiteral("sales \"orders\""));

    // Two steps are needed: the fetch renews the core's own list, then the sync carries it over to
    // the schema's wrapper.
    ASSERT_TRUE(fetcher.fetchTablesComplete(schemaHandle, FetchScopeAtContainer));
    SyncObjectChildList(schema, gnTable);
    // The same handles (now in name order, the renamed table last).
    QList<void *> after = Tables();
    EXPECT_EQ(after.last(), orders->FCCHandle);
    // The rename changed the order of the list, so both copies are sorted by pointer value to
    // compare which handles they hold and not where these stand.
    std::sort(after.begin(), after.end());
    QList<void *> sortedBefore = before;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(after, sortedBefore);
    // The pointer taken before the rename is still the wrapper of the table, now found under the
    // new name.
    EXPECT_EQ(Table(QStringLiteral("sales \"orders\"")), orders);
    EXPECT_EQ(orders->FName_Cache, QStringLiteral("sales \"orders\""));
}

TEST_F(ChildListsTest, SortingTheWrappersForDisplayLeavesTheSharedListAsItIs)
{
    SyncObjectChildList(schema, gnTable);
    const QList<void *> before = Tables();
    // The wrappers come in a list of their own, owned by the caller, so it can be sorted without
    // moving the handles in TableList.
    std::unique_ptr<QList<TCMBase *>> wrappers = ObtainWrappersOfHandleList(&schema->TableList());
    ASSERT_EQ(wrappers->size(), before.size());
    // Sorted by name descending, the reverse of the synchronised order: products comes first here
    // while the shared list still begins with customers.
    std::sort(wrappers->begin(), wrappers->end(),
              [](TCMBase *a, TCMBase *b) { return a->FName_Cache > b->FName_Cache; });
    EXPECT_EQ(wrappers->first()->FName_Cache, QStringLiteral("products"));
    EXPECT_EQ(Tables(), before);
    // A null list is allowed and gives null back, not an empty list.
    EXPECT_EQ(ObtainWrappersOfHandleList(nullptr), nullptr);
}

TEST_F(ChildListsTest, GroupsAHolderDoesNotListChangeNothing)
{
    TCMBase *projectWrapper = ObtainCMBaseByHandle(project, true);
    ASSERT_NE(dynamic_cast<TCMProject *>(projectWrapper), nullptr);
    // A project has no list for clouds. The sync must pass over such a group quietly, and asking
    // for the list gives null.
    SyncObjectChildList(projectWrapper, gnCloud);
    EXPECT_EQ(ObtainObjectChildList(projectWrapper, gnCloud), nullptr);
    // Null is also the answer for dropped tables when the holder is not a schema, and for a schema
    // when the group is not tables.
    EXPECT_EQ(ObtainObjectDroppedTableList(projectWrapper, gnTable), nullptr);
    EXPECT_EQ(ObtainObjectDroppedTableList(schema, gnView), nullptr);

    // The project lists its connections, the embedded default first.
    SyncObjectChildList(projectWrapper, gnServer);
    QList<void *> servers = static_cast<TCMProject *>(projectWrapper)->ChildList().LockList();
    static_cast<TCMProject *>(projectWrapper)->ChildList().UnlockList();
    ASSERT_FALSE(servers.isEmpty());
    EXPECT_EQ(servers.first(), server);
    EXPECT_EQ(ObtainCachedObjectName(server), QStringLiteral("Zelmora Sample"));
}

TEST_F(ChildListsTest, GroupOfObjectTypesAndProfileTypesOfGroups)
{
    // Just the type is asked, so a folder gives gnTable whatever it holds. Settings and export
    // profiles go with the group of the objects they belong to.
    const std::pair<TCMObjectType, TGroupName> cases[] = {
        {ChartsWorkspace, gnCharts}, {ServerSettings_MYSQL, gnServer}, {Table_MYSQL, gnTable},
        {VirtualGroup, gnTable},     {JumpRecent, gnRecent},           {Index_SQLITE, gnIndex},
        {ProfileViewExport, gnView}, {Login_MSSQL, gnServerUser},      {User_MONGODB, gnSchemaUser},
    };
    for (const auto &[type, group] : cases)
        EXPECT_EQ(ObtainChildListKindOfObjectType(type), group) << type;

    QList<TCMObjectType> types;
    // The profile types are appended to the caller's list. A group without profiles, such as
    // gnCloud, adds nothing, and a null list is accepted, so the four table types are the whole
    // result.
    AddProfileTypesOfChildListKind(&types, gnTable);
    AddProfileTypesOfChildListKind(&types, gnCloud);
    AddProfileTypesOfChildListKind(nullptr, gnTable);
    EXPECT_EQ(types, (QList<TCMObjectType>{ProfileTable, ProfileTableExport, ProfileTableImport,
                                           ProfileTableSchemaAnalysis}));
}

// ---- Routines over bare handles ------------------------------------------------------

TEST_F(ChildListsTest, IconsOfObjectTypes)
{
    // Icon 0 is expected for several types here even where a related one has its own: Schema_REDIS
    // gives 2, but Schema_ODBC and Table_REDIS give 0.
    const std::pair<TCMObjectType, qint32> cases[] = {
        {Server_MYSQL, 0},    {Schema_REDIS, 2}, {Schema_ODBC, 0},       {TableTimeSeries_MONGODB, 3},
        {Table_REDIS, 0},     {PublicSynonym_ORA, 57}, {View_SQLITE, 5}, {Unique_SQLITE, 51},
        {IndexField_PGSQL, 9}, {Index_SQLITE, 8},
    };
    // The handles are built for the test with just a type, which is enough to pick the icon.
    for (const auto &[type, icon] : cases)
        EXPECT_EQ(ObtainObjectImageIndex(NewRoot(type)), icon) << type;
    EXPECT_EQ(ObtainObjectImageIndex(schemaHandle), 2);
    EXPECT_EQ(ObtainObjectTypeOfHandle(server), Server_SQLITE);
}

TEST_F(ChildListsTest, DisplayNameOfAnUnwrappedHandleLeavesNoWrapper)
{
    void *orders = nullptr;
    // The core lists the tables by name, customers at 0 and order_lines at 1, so index 2 is
    // orders. It is read straight from the core, without a sync that would make its wrapper.
    Direct(schemaHandle, [&](void *a) { orders = kor::objectReadObject(a, 15, 2); });
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(ObtainObjectDisplayName(orders), QStringLiteral("orders"));
    // Asking for the display name must not register a wrapper. The cached name therefore stays
    // empty, as it is read from a registered wrapper only.
    EXPECT_EQ(ObtainCMBaseByHandle(orders, false), nullptr);
    EXPECT_EQ(ObtainCachedObjectName(orders), QString());
    // A type without wrapper class has no name to give.
    EXPECT_EQ(ObtainObjectName(NewRoot(Function_MYSQL), true), QString());
}

TEST_F(ChildListsTest, CoreLibraryLanguageOfTheInterfaceLanguage)
{
    // The option is global, so it is put back at the end. The loop uses EXPECT, which lets a
    // failing case run on to that line.
    const TLanguageID saved = ZelmoraOptions.UILanguage;
    // Thai is expected to fall back to English, while Indonesian and traditional Chinese have
    // numbers of their own in the core.
    const std::pair<TLanguageID, TCMCloudLanguage> cases[] = {
        {langIndonesian, TCMCloudLanguage(11)}, {langThai, CloudLanguageEnglish},
        {langEnglish, CloudLanguageEnglish},    {langChineseTraditional, TCMCloudLanguage(1)},
    };
    for (const auto &[language, expected] : cases) {
        ZelmoraOptions.UILanguage = language;
        EXPECT_EQ(ObtainLibKorLanguage(), expected) << int(language);
    }
    ZelmoraOptions.UILanguage = saved;
}

} // namespace
