// TCMBase and the wrapper registry over the real libkor: one wrapper per
// handle (also under two threads), replaced wrappers, class filters, the
// factory, the bound names, pictures, container lines and the pane lines.
#include "ModelTestSupport.h"

#include "CMBase.h"
#include "CMHolder.h"
#include "StringListTarget.h"

#include <atomic>
#include <thread>

namespace {

using namespace modeltest;

// Test classes, each bound to the properties of the test kind.
class TTestObject : public TCMBase {
public:
    // Tells TCMBase which property of the core object stands behind each of its values. Tests
    // write to the core object under the same indexes and then look at what the wrapper makes of
    // them.
    TTestObject()
    {
        FNamePropertyIndex = PName;
        FDisplayNamePropertyIndex = PDisplayName;
        FOldNamePropertyIndex = POldName;
        FVirtualGroupPropertyIndex = PGroup;
        FIsCloudObjectPropertyIndex = PIsCloud;
        FCloudSyncStatusPropertyIndex = PSyncStatus;
    }
};
// The fixed pane text shows which class a wrapper really has, even after its handle has been given
// another type.
class TTestTable : public TTestObject {
public:
    QString GetImagePaneStr() override { return QStringLiteral("INFO_PANE_TABLE"); }
};
// Adds nothing, but is a class of its own, so a handle changed from a table to a view needs
// another wrapper.
class TTestView : public TTestObject {};

// A container with a pane picture and a type text, and one sub-line.
class TTestContainer : public TCMHolder {
public:
    TTestContainer() { FNamePropertyIndex = PName; }
    // Built from the cached name, so a line also shows whether the container's properties had been
    // fetched.
    QString GetImagePaneStr() override { return QStringLiteral("PANE_") + FName_Cache; }
    QString GetObjectTypeString() override { return FTypeText; }
    void getResourceIconSubInfo(StringObjectList &AInfo) override
    {
        // Only one container adds a sub-line, which lets a test see where it lands among the lines
        // of the others.
        if (FName_Cache == QLatin1String("sales"))
            AInfo.AddObject(QStringLiteral("sub of sales"), nullptr);
    }
    // Public so that a test can empty it and see the line without its type part.
    QString FTypeText = QStringLiteral("Type");
};
class TTestServer : public TTestContainer {};
// A descendant of the other server class, for the tests that tell an exact class from a compatible
// one.
class TTestServer_MYSQL : public TTestServer {};

class CMBaseTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        // Project, catalog and schema share one class, since registration goes by type. Unknown is
        // left out on purpose: the tests use it as the type that maps to no class.
        Register<TTestTable>(Table_PGSQL);
        Register<TTestView>(View_PGSQL);
        Register<TTestContainer>(Project);
        Register<TTestServer>(Server_PGSQL);
        Register<TTestServer_MYSQL>(Server_MYSQL);
        Register<TTestContainer>(Catalog_PGSQL);
        Register<TTestContainer>(Schema_PGSQL);
    }

    // A fetched registry wrapper.
    TCMBase *Wrapper(void *handle)
    {
        // The registry hands out a wrapper with empty caches, so they are filled here. The bracket
        // covers only the fetch and is closed before the wrapper is returned. A handle that gets
        // no wrapper gives nil.
        TCMBase *wrapper = ObtainCMBaseByHandle(handle, true);
        if (wrapper) {
            TCMAccessBracket bracket(*wrapper, TCMAccessBracket::Read);
            wrapper->fetchProperties();
        }
        return wrapper;
    }
};

// ---- The registry ------------------------------------------------------------------

TEST_F(CMBaseTest, OneHandleHasOneWrapper)
{
    void *table = NewRoot(Table_PGSQL);
    EXPECT_EQ(ObtainCMBaseByHandle(nullptr, true), nullptr);
    // Has to come before the first call with Create, after which the handle is registered and the
    // same question finds its wrapper.
    EXPECT_EQ(ObtainCMBaseByHandle(table, false), nullptr) << "nothing is made without Create";
    TCMBase *first = ObtainCMBaseByHandle(table, true);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(dynamic_cast<TTestTable *>(first), nullptr);
    EXPECT_EQ(first->FCCHandle, table);
    EXPECT_EQ(first->FName_Cache, QString()) << "the registry fetches nothing";
    EXPECT_EQ(ObtainCMBaseByHandle(table, true), first);
    EXPECT_EQ(ObtainCMBaseByHandle(table, false), first);
}

TEST_F(CMBaseTest, ATypeWithoutClassNeverGetsAWrapper)
{
    void *unwrapped = NewRoot(Unknown);
    EXPECT_EQ(ObtainCMBaseByHandle(unwrapped, true), nullptr);
    EXPECT_EQ(ObtainCMBaseByHandle(unwrapped, false), nullptr);
    // The address of a plain int is a pointer the core library never gave out; the registry must
    // turn it down even when asked to create.
    int notAnObject = 0;
    EXPECT_EQ(ObtainCMBaseByHandle(&notAnObject, true), nullptr);
}

TEST_F(CMBaseTest, ARetypedHandleGetsANewWrapperAndTheOldOneStaysValid)
{
    void *handle = NewRoot(Table_PGSQL);
    DirectText(handle, PName, "orders");
    TCMBase *old = Wrapper(handle);
    ASSERT_NE(old, nullptr);

    // The type changes under the same handle, so the registered TTestTable no longer fits the
    // class that the handle now maps to.
    Fixtures().setObjectType(handle, View_PGSQL);
    // Without Create the misfit is neither returned nor replaced; the replacement comes with the
    // next call, which asks for one.
    EXPECT_EQ(ObtainCMBaseByHandle(handle, false), nullptr) << "the old wrapper is of the wrong class";
    TCMBase *replacement = ObtainCMBaseByHandle(handle, true);
    ASSERT_NE(replacement, nullptr);
    EXPECT_NE(replacement, old);
    EXPECT_NE(dynamic_cast<TTestView *>(replacement), nullptr);
    EXPECT_EQ(ObtainCMBaseByHandle(handle, false), replacement);
    // The replaced wrapper is still a working object.
    EXPECT_EQ(old->FName_Cache, QStringLiteral("orders"));
    // The old pointer still answers as a TTestTable, with its cached name, so code that kept it
    // across the replacement can go on using it.
    EXPECT_EQ(old->ImagePaneStr(), QStringLiteral("INFO_PANE_TABLE"));

    // A type that maps to no class leaves the wrapper as it is.
    Fixtures().setObjectType(handle, Unknown);
    // Unlike a handle that never had a wrapper, this one keeps the last that fitted: with no class
    // to compare against, nothing counts as wrong, with or without Create.
    EXPECT_EQ(ObtainCMBaseByHandle(handle, false), replacement);
    EXPECT_EQ(ObtainCMBaseByHandle(handle, true), replacement);
}

// A handle whose wrapper is of a descendant of the class its type maps to
// now (as a file connection's is of a SQLite connection's, when a new
// object takes a freed one's address) gets a wrapper of that very class.
TEST_F(CMBaseTest, AWrapperOfADescendantClassIsReplacedToo)
{
    void *handle = NewRoot(Server_MYSQL);
    TCMBase *old = ObtainCMBaseByHandle(handle, true);
    ASSERT_NE(dynamic_cast<TTestServer_MYSQL *>(old), nullptr);
    Fixtures().setObjectType(handle, Server_PGSQL);
    EXPECT_EQ(ObtainCMBaseByHandle(handle, false), nullptr);
    TCMBase *replacement = ObtainCMBaseByHandle(handle, true);
    ASSERT_NE(replacement, nullptr);
    // The exact type is compared because a dynamic_cast to TTestServer would accept the old
    // TTestServer_MYSQL as well and so prove nothing.
    EXPECT_EQ(typeid(*replacement), typeid(TTestServer));
    EXPECT_EQ(ObtainCMBaseByHandle(handle, true), replacement);
}

TEST_F(CMBaseTest, AClassFilterRefusesWithoutUnregistering)
{
    void *table = NewRoot(Table_PGSQL);
    TCMBase *wrapper = ObtainCMBaseByHandle(table, true);
    // Create is set, yet the filter gives nil and does not make a second wrapper; the next line
    // finds the first one still registered.
    EXPECT_EQ(ObtainCMBaseByHandle(table, true, CMClassOf<TCMHolder>()), nullptr);
    EXPECT_EQ(ObtainCMBaseByHandle(table, false), wrapper);
    // The filter takes descendants, while the registry's own check against the mapped class wants
    // the exact class. The two rules must not be merged.
    EXPECT_EQ(ObtainCMBaseByHandle(table, false, CMClassOf<TTestObject>()), wrapper) << "a descendant passes";
}

TEST_F(CMBaseTest, TwoThreadsAskingForANewHandleGetTheSameWrapper)
{
    // Each of the 200 handles is new to the registry when the threads reach it, which gives 200
    // chances for two of them to create at once.
    constexpr int handles = 200;
    constexpr int threads = 4;
    std::vector<void *> tables;
    for (int i = 0; i < handles; ++i)
        tables.push_back(NewRoot(Table_PGSQL));

    // Sized before the threads start, and each thread appends only to its own inner list, so the
    // lists need no lock.
    std::vector<std::vector<TCMBase *>> seen(threads);
    std::atomic<int> ready{0};
    std::vector<std::thread> askers;
    for (int t = 0; t < threads; ++t) {
        askers.emplace_back([&, t] {
            ++ready;
            // Holds every thread until all have started; otherwise the first could finish its
            // handles before the last begins, and nothing would be contested.
            while (ready < threads)
                std::this_thread::yield();
            for (void *table : tables)
                seen[t].push_back(ObtainCMBaseByHandle(table, true));
        });
    }
    for (std::thread &asker : askers)
        asker.join();
    for (int i = 0; i < handles; ++i) {
        // Checked first because four nils would be equal to each other and pass the comparison
        // below.
        ASSERT_NE(seen[0][i], nullptr);
        for (int t = 1; t < threads; ++t)
            EXPECT_EQ(seen[t][i], seen[0][i]) << "handle " << i << ", thread " << t;
    }
}

TEST_F(CMBaseTest, TheFactoryMakesInstancesOfTheMappedClass)
{
    void *table = NewRoot(Table_PGSQL);
    EXPECT_EQ(ObtainCMClassOfObjectType(Table_PGSQL), CMClassOf<TTestTable>());
    EXPECT_EQ(ObtainCMClassOfObjectType(Unknown), nullptr);
    EXPECT_EQ(ObtainCMClassOfHandle(nullptr), nullptr);
    EXPECT_EQ(ObtainCMClassOfHandle(table), CMClassOf<TTestTable>());

    // The caller owns what the factory makes, hence the unique_ptr; wrappers from the registry are
    // held as plain pointers and not deleted here.
    std::unique_ptr<TCMBase> made(CreateCMObjectForHandle(table));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->FCCHandle, table);
    EXPECT_EQ(ObtainCMBaseByHandle(table, false), nullptr) << "the factory registers nothing";
    EXPECT_EQ(CreateCMObjectForHandle(nullptr), nullptr);

    // Made from a type alone, so it has no core object behind it and its handle stays nil.
    std::unique_ptr<TCMBase> unbound(CreateCMObjectOfType(Server_MYSQL));
    ASSERT_NE(unbound, nullptr);
    EXPECT_FALSE(unbound->typeEquals(made.get()));
    EXPECT_EQ(unbound->FCCHandle, nullptr);
    EXPECT_NE(dynamic_cast<TTestServer_MYSQL *>(unbound.get()), nullptr);
    EXPECT_EQ(CreateCMObjectOfType(Unknown), nullptr);
}

TEST_F(CMBaseTest, NamesComeFromTheCoreObjectWhenFetched)
{
    void *table = NewRoot(Table_PGSQL);
    void *group = NewRoot(View_PGSQL);
    // Written straight to the core object, past any wrapper, so the values checked below can only
    // have come from the fetch.
    Direct(table, [&](void *a) {
        kor::objectWriteString(a, PName, "orders", -1);
        kor::objectWriteString(a, PDisplayName, "Orders (2024)", -1);
        kor::objectWriteObject(a, PGroup, group, -1);
        kor::objectWriteBool(a, PIsCloud, 1, -1);
        kor::objectWriteInt(a, PSyncStatus, CloudSyncStatusConflict, -1);
    });
    TCMBase *wrapper = Wrapper(table);
    EXPECT_EQ(wrapper->FName_Cache, QStringLiteral("orders"));
    EXPECT_EQ(wrapper->FDisplayName_Cache, QStringLiteral("Orders (2024)"));
    EXPECT_EQ(wrapper->VirtualGroupHandle_Cache(), group);
    EXPECT_TRUE(wrapper->FIsCloudObject_Cache);
    EXPECT_EQ(wrapper->FCloudSyncStatus_Cache, CloudSyncStatusConflict);
    EXPECT_EQ(GetCMBaseNameByHandle(table), QStringLiteral("orders"));
    // The group's type does map to a class, but asking for a name only looks: the next line checks
    // that no wrapper was registered on the way.
    EXPECT_EQ(GetCMBaseNameByHandle(group), QString()) << "no wrapper, none made";
    EXPECT_EQ(ObtainCMBaseByHandle(group, false), nullptr);
    EXPECT_EQ(GetCMBaseNameByHandle(nullptr), QString());

    // Wrapper() has closed its own bracket by now, so the write needs a new one, opened for
    // writing.
    TCMAccessBracket bracket(*wrapper, TCMAccessBracket::ReadWrite);
    wrapper->setName(QStringLiteral("orders_old"));
    EXPECT_EQ(wrapper->Name(), QStringLiteral("orders_old"));
}

// Binds the name, the display name, both or neither.
class TBindings : public TCMBase {
public:
    // An index of -1 marks a value as unbound, so each instance can leave out either name.
    TBindings(bool name, bool display)
    {
        FNamePropertyIndex = name ? PName : -1;
        FDisplayNamePropertyIndex = display ? PDisplayName : -1;
    }
};

TEST_F(CMBaseTest, TheDisplayNameFallsBackToTheNameThenToNothing)
{
    void *handle = NewRoot();
    Direct(handle, [](void *a) {
        kor::objectWriteString(a, PName, "name", -1);
        kor::objectWriteString(a, PDisplayName, "display", -1);
    });
    struct Case {
        bool name, display;
        const char *expectedDisplay;
        const char *expectedName;
    };
    // The fallback runs one way only. With just the display name bound, Name() stays empty and
    // does not borrow "display"; with just the name bound, DisplayName() gives "name".
    const Case cases[] = {
        {true, true, "display", "name"},
        {true, false, "name", "name"},
        {false, true, "display", ""},
        {false, false, "", ""},
    };
    for (const Case &c : cases) {
        // Built on the stack and given its handle by hand, so the registry is not involved. The
        // bracket is declared after the object it refers to and is therefore destroyed before it.
        TBindings object(c.name, c.display);
        object.FCCHandle = handle;
        TCMAccessBracket bracket(object, TCMAccessBracket::ReadWrite);
        EXPECT_EQ(object.DisplayName(), QString::fromLatin1(c.expectedDisplay)) << c.name << c.display;
        EXPECT_EQ(object.Name(), QString::fromLatin1(c.expectedName)) << c.name << c.display;
        // Unbound: no virtual group, not a cloud object, ready.
        EXPECT_EQ(object.VirtualGroupHandle(), nullptr);
        EXPECT_FALSE(object.IsCloudObject());
        EXPECT_EQ(object.CloudSyncStatus(), CloudSyncStatusReady);
    }
    TBindings unbound(false, true);
    unbound.FCCHandle = handle;
    TCMAccessBracket bracket(unbound, TCMAccessBracket::ReadWrite);
    unbound.setName(QStringLiteral("lost"));
    // Reads the property by its own index, past the missing binding, to show that the core object
    // still holds the old name.
    EXPECT_EQ(unbound.GetStringProp(PName), QStringLiteral("name")) << "an unbound name is not written";
}

TEST_F(CMBaseTest, TheLargeOverlayShowsTheCloudState)
{
    struct Case {
        bool cloud;
        TCMCloudSyncStatus status;
        const char *expected;
    };
    // An outdated object shows the same picture as a ready one. A status outside the known values
    // gives no picture, and an object that is not in the cloud gives none whatever its status
    // says.
    const Case cases[] = {
        {true, CloudSyncStatusReady, "READY_64"},     {true, CloudSyncStatusOutdated, "READY_64"},
        {true, CloudSyncStatusPending, "PENDING_64"}, {true, CloudSyncStatusConflict, "CONFLICT_64"},
        {true, TCMCloudSyncStatus(9), ""},            {false, CloudSyncStatusConflict, ""},
    };
    for (const Case &c : cases) {
        // The object has no handle and no bracket: the overlay is worked out from the two cached
        // values alone.
        TCMBase object;
        object.FIsCloudObject_Cache = c.cloud;
        object.FCloudSyncStatus_Cache = c.status;
        EXPECT_EQ(object.Image64OverlayStr(), QString::fromLatin1(c.expected)) << c.cloud << " " << c.status;
    }
}

TEST_F(CMBaseTest, TypeEqualsComparesExactClasses)
{
    // Asked in both directions, since a test for descent would say yes in one of them.
    TTestServer server;
    TTestServer_MYSQL mysql;
    TTestServer_MYSQL otherMysql;
    EXPECT_FALSE(server.typeEquals(&mysql));
    EXPECT_FALSE(mysql.typeEquals(&server));
    EXPECT_TRUE(mysql.typeEquals(&otherMysql));
    EXPECT_FALSE(mysql.typeEquals(nullptr));
}

// The lines of a list without their attached objects, in a form that can be compared in one go.
QStringList texts(const StringObjectList &list)
{
    QStringList lines;
    for (qsizetype i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

TEST_F(CMBaseTest, ContainerLinesRunFromTheOutermostContainerInward)
{
    void *project = NewRoot(Project);
    void *server = NewChild(project, Server_PGSQL);
    void *catalog = NewChild(server, Catalog_PGSQL);
    void *schema = NewChild(catalog, Schema_PGSQL);
    void *table = NewChild(schema, Table_PGSQL);
    const std::pair<void *, const char *> names[] = {
        {project, "team"}, {server, "Prod"}, {catalog, "sales"}, {schema, "public"}, {table, "orders"}};
    for (const auto &[handle, name] : names)
        DirectText(handle, PName, name);
    // The lines are built from wrappers that are already registered, so each container is fetched
    // first. The table itself is left for later, as it gives no line of its own.
    for (void *handle : {project, server, catalog, schema})
        Wrapper(handle);
    // With its type text empty, the schema's line becomes "PANE_public=public" instead of
    // "PANE_public|Type=public".
    static_cast<TTestContainer *>(ObtainCMBaseByHandle(schema, false))->FTypeText.clear();

    TCMBase *wrapper = Wrapper(table);
    StringObjectList info;
    wrapper->getResourceIconInfo(info);
    // The sub-line follows directly after its own container and before the next one inward. The
    // server's line is labelled Connection although its class returns "Type" as its type text.
    EXPECT_EQ(texts(info), (QStringList{"PANE_team|Type=team", "PANE_Prod|Connection=Prod", "PANE_sales|Type=sales",
                                        "sub of sales", "PANE_public=public"}));
    // The second line carries the core handle of the server, not its wrapper.
    EXPECT_EQ(info.Objects(1), server);

    // A container without a registered wrapper adds no line; an object is
    // not its own container.
    FreeAllCMBaseWrappers();
    // The earlier wrappers are gone, so the pointer held above must not be used again. The
    // schema's new wrapper starts with its default type text, which is why "|Type" is back in its
    // line.
    Wrapper(schema);
    StringObjectList fewer;
    Wrapper(table)->getResourceIconInfo(fewer);
    EXPECT_EQ(texts(fewer), (QStringList{"PANE_public|Type=public"}));
    // The schema's containers exist in the core tree but have no wrappers now, and it does not
    // list itself, so nothing is left.
    StringObjectList none;
    ObtainCMBaseByHandle(schema, false)->getResourceIconInfo(none);
    EXPECT_EQ(none.Count(), 0);
}

TEST_F(CMBaseTest, FactsOfTheCoreTree)
{
    void *project = NewRoot(Project);
    void *server = NewChild(project, Server_PGSQL);
    void *table = NewChild(server, Table_PGSQL);
    // Set on the server only; the table below it must find these values by way of its ancestors.
    Fixtures().setConnection(server, ccPGSQL, 2, 160000);
    // Nothing is fetched in this test, so these facts do not depend on the caches.
    TCMBase *wrapper = ObtainCMBaseByHandle(table, true);
    EXPECT_EQ(wrapper->ConnType(), ccPGSQL);
    EXPECT_EQ(wrapper->ServiceProvider(), 2);
    EXPECT_EQ(wrapper->ServerVersion(), 160000);
    EXPECT_EQ(wrapper->CCProject(), project);
    EXPECT_EQ(wrapper->CCServer(), server);
    // With the table directly below the server, holder and parent are the same object. Levels
    // absent from the chain, such as catalog and schema, give nil.
    EXPECT_EQ(wrapper->CCHolder(), server);
    EXPECT_EQ(wrapper->CCParent(), server);
    EXPECT_EQ(wrapper->CCCloud(), nullptr);
    EXPECT_EQ(wrapper->CCCatalog(), nullptr);
    EXPECT_EQ(wrapper->CCSchema(), nullptr);
    EXPECT_FALSE(wrapper->IsStructureObjectInModel());
}

TEST_F(CMBaseTest, RenameRefreshesTheCachesOnlyWhenTheCoreLibraryAccepts)
{
    void *table = NewRoot(Table_PGSQL);
    DirectText(table, PName, "orders");
    TCMBase *wrapper = Wrapper(table);
    // Before the swap below, the library's own rename turns the request down, and the cache must
    // keep the old name.
    EXPECT_FALSE(wrapper->rename(QStringLiteral("refused")));
    EXPECT_EQ(wrapper->FName_Cache, QStringLiteral("orders"));

    static void *renamedObject = nullptr;
    EntrySwap swap(kor::objectRename, +[](void *, void *object, const char *newName) -> ZBool {
        renamedObject = object;
        void *accessor = kor::beginReadWriteAccess(nullptr, object);
        kor::objectWriteString(accessor, PName, newName, -1);
        kor::endAccess(nullptr, accessor);
        return 1;
    });
    EXPECT_TRUE(wrapper->rename(QStringLiteral("orders_2024")));
    EXPECT_EQ(renamedObject, table);
    // The test fetches nothing after the rename, so the new name in the cache shows that rename
    // refreshed it.
    EXPECT_EQ(wrapper->FName_Cache, QStringLiteral("orders_2024"));
    // Whatever access the rename opened for its refresh must be closed again when it returns.
    EXPECT_EQ(wrapper->CSAccessorHandle(), nullptr);
}

TEST(AddObjectInfoLine, EachValueTypeHasItsText)
{
    // The expected digit groups depend on the locale, so it is fixed here. The setting holds for
    // the whole process, later tests included.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    StringObjectList lines;
    int marker = 0;
    AddObjectInfoLine(lines, QStringLiteral("Text"), QStringLiteral("abc"), &marker);
    // An empty value is shown as two dashes, so the line does not end in a bare "=".
    AddObjectInfoLine(lines, QStringLiteral("Empty"), QString(), nullptr);
    AddObjectInfoLine(lines, QStringLiteral("Yes"), true, nullptr);
    AddObjectInfoLine(lines, QStringLiteral("No"), false, nullptr);
    // The casts choose the overload by type. A number below one thousand, as in the last line,
    // gets no separator.
    AddObjectInfoLine(lines, QStringLiteral("Int"), qint32(-1234567), nullptr);
    AddObjectInfoLine(lines, QStringLiteral("Int64"), qint64(1234567), nullptr);
    AddObjectInfoLine(lines, QStringLiteral("Small"), qint64(999), nullptr);
    EXPECT_EQ(texts(lines), (QStringList{"Text=abc", "Empty=--", "Yes=Yes", "No=No", "Int=-1,234,567",
                                         "Int64=1,234,567", "Small=999"}));
    // The pointer handed in is stored with its line unchanged.
    EXPECT_EQ(lines.Objects(0), &marker);
}

} // namespace
