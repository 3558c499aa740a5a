// The facade's context objects, object facts and option lists, through the
// real core library, and the grants of a table on the PostgreSQL test
// server. Where the core library has nothing to give yet (no object has
// information rows), a stand-in entry fills libkor's own vectors.
#include "../kor/ChartsWorkspaceTestSupport.h"
#include "../kor/SqlDialectTestSupport.h"
#include "CCZelmora.h"
#include "LibkorTestSupport.h"
#include "StringListTarget.h"
#include "libkor.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace libkorInterface;

namespace {

// The one list kind these tests ask a live context for and expect to be filled, so the nil-list
// and not-live-context tests can use it to show that only the list or the context made the call
// fail.
constexpr auto MiscImportType = TCMMiscInfo(640);

// A non-null address that no object was created at. The tests pass it as a context, as an object
// and as the pointer attached to a list item; they only hand it on or compare it, and never read
// through it.
void *const staleHandle = reinterpret_cast<void *>(std::intptr_t(0x1000));

class ContextFacadeTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { LoadLibkor(); }
    static void TearDownTestSuite() { UnloadLibkor(); }

    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests use context and
        // facade without checking them again.
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        context = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(context, nullptr);
        facade.FCCHandle = context;
    }
    // Destroys through the fixture's own pointer, not through facade.FCCHandle, because tests put
    // nil or stale handles into the facade and may leave them there.
    void TearDown() override { kor::contextDestroy(context); }

    void *context = nullptr;
    TCCZelmora facade;
};

// A list that notes how many items it held when the first new one came.
class WatchedList : public StringObjectList {
public:
    // The count is taken before the base class appends, so a list that was emptied first notes 0,
    // while one that still holds a single old item notes 1. Later additions leave the noted value
    // alone.
    void AddObject(const QString &text, void *object) override
    {
        if (countAtFirstAdd < 0)
            countAtFirstAdd = Count();
        StringObjectList::AddObject(text, object);
    }
    // Negative means that nothing was added yet; 0 cannot serve for that, since it is the value a
    // properly emptied list notes.
    qsizetype countAtFirstAdd = -1;
};

// Starts a list with one item in it, so that a count of 0 after a call proves the call emptied the
// list and did not merely add nothing.
StringObjectList heldList()
{
    StringObjectList list;
    list.AddObject(QStringLiteral("held"), staleHandle);
    return list;
}

// ---- Root objects -----------------------------------------------------------

TEST_F(ContextFacadeTest, RootObjectsAreTwoContextObjectsOfTheirOwnContext)
{
    void *root = facade.getContext();
    void *product = facade.getZelmoraContext();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(product, nullptr);
    EXPECT_NE(root, product);
    EXPECT_EQ(kor::objectGetType(root), std::uint32_t(Context));
    EXPECT_EQ(kor::objectGetType(product), std::uint32_t(Context));
    // Asking again gives the same pointer: the root belongs to the context and is not made anew
    // for each call.
    EXPECT_EQ(facade.getZelmoraContext(), product);

    // Another context has roots of its own; they go when it goes.
    TCCZelmora other;
    other.FCCHandle = kor::contextCreate(KorInterfaceVersion);
    // Fetched while its context is still live, so that the pointer can be asked about once the
    // context has been destroyed.
    void *otherProduct = other.getZelmoraContext();
    EXPECT_NE(otherProduct, product);
    EXPECT_NE(other.getContext(), root);
    kor::contextDestroy(other.FCCHandle);
    // The pointer now outlives its object. The library has to answer with the unknown type here,
    // and the facade, which still holds the destroyed context's handle, has to answer nil for both
    // roots.
    EXPECT_EQ(kor::objectGetType(otherProduct), KorUnknownObjectType);
    EXPECT_EQ(other.getZelmoraContext(), nullptr);
    EXPECT_EQ(other.getContext(), nullptr);

    // Three ways of not being a context: nil, an address the library never gave out, and a live
    // object of the library that is no context handle. The last shows that being a known object is
    // not enough.
    for (void *notAContext : {static_cast<void *>(nullptr), staleHandle, root}) {
        other.FCCHandle = notAContext;
        EXPECT_EQ(other.getContext(), nullptr);
        EXPECT_EQ(other.getZelmoraContext(), nullptr);
    }
}

// ---- Option lists -----------------------------------------------------------

TEST_F(ContextFacadeTest, ImportTypeListReplacesWhatTheListHeldWithEveryImportType)
{
    // The position is the import type's number: "Excel file" at index 3 must come back as entry 3
    // with 3 attached. The loop below reads this array up to TCMImportTypeCount, so a new type
    // needs its name here, in its place.
    const QString names[] = {QStringLiteral("DBase file"), QStringLiteral("Text file"),
                             QStringLiteral("CSV file"),   QStringLiteral("Excel file"),
                             QStringLiteral("XML file"),   QStringLiteral("JSON file"),
                             QStringLiteral("MS Access database"), QStringLiteral("ODBC"),
                             QStringLiteral("Paradox file"), QStringLiteral("Parquet file")};
    // The list does not depend on the object it is asked under.
    for (void *object : {static_cast<void *>(nullptr), facade.getContext()}) {
        WatchedList list;
        list.AddObject(QStringLiteral("held"), staleHandle);
        // The held item went through the override too and set the count to 0. Without this reset
        // the check for 0 below would pass even if the facade never emptied the list.
        list.countAtFirstAdd = -1;

        EXPECT_TRUE(facade.obtainMiscList(object, MiscImportType, nullptr, true, false, &list));
        // 0 says the old item was gone before the first new one came; 1 would mean it was removed
        // later or kept, and -1 that nothing was added.
        EXPECT_EQ(list.countAtFirstAdd, 0);
        ASSERT_EQ(list.Count(), qsizetype(TCMImportTypeCount));
        for (std::uint32_t type = 0; type < TCMImportTypeCount; ++type) {
            EXPECT_EQ(list.Strings(type), names[type]);
            // The attached pointer refers to nothing: it carries the type's number itself, so
            // entry 0 has a null pointer.
            EXPECT_EQ(reinterpret_cast<std::intptr_t>(list.Objects(type)), std::intptr_t(type));
        }
    }
}

int listEntryCalls = 0;
kor::obtainMiscList_t realObtainMiscList = nullptr;
kor::obtainMiscListForEnumGroup_t realObtainMiscListForEnumGroup = nullptr;

// Counts the call and passes every argument on unchanged, so a list asked for through it is filled
// as usual.
ZBool countedObtainMiscList(void *context, void *object, std::uint32_t kind, void *params, ZBool refresh,
                            ZBool muteError, void *list, void (*add)(void *, const char *, void *))
{
    ++listEntryCalls;
    return realObtainMiscList(context, object, kind, params, refresh, muteError, list, add);
}

ZBool countedObtainMiscListForEnumGroup(void *context, void *object, std::uint32_t group, void *params,
                                        ZBool refresh, ZBool muteError, void *list,
                                        void (*add)(void *, const char *, void *))
{
    ++listEntryCalls;
    return realObtainMiscListForEnumGroup(context, object, group, params, refresh, muteError, list, add);
}

TEST_F(ContextFacadeTest, NilListAnswersFalseWithoutReachingTheCoreLibrary)
{
    realObtainMiscList = kor::obtainMiscList;
    realObtainMiscListForEnumGroup = kor::obtainMiscListForEnumGroup;
    EntrySwap<kor::obtainMiscList_t> swap1(kor::obtainMiscList, countedObtainMiscList);
    EntrySwap<kor::obtainMiscListForEnumGroup_t> swap2(kor::obtainMiscListForEnumGroup,
                                                        countedObtainMiscListForEnumGroup);
    listEntryCalls = 0;

    EXPECT_FALSE(facade.obtainMiscList(nullptr, MiscImportType, nullptr, true, false, nullptr));
    EXPECT_FALSE(facade.obtainMiscListForEnumGroup(nullptr, MiscCatalog, nullptr, true, false, nullptr));
    EXPECT_EQ(listEntryCalls, 0);

    StringObjectList list;
    EXPECT_TRUE(facade.obtainMiscList(nullptr, MiscImportType, nullptr, true, false, &list));
    EXPECT_EQ(listEntryCalls, 1);
}

TEST_F(ContextFacadeTest, ListsTheCoreLibraryCannotGiveLeaveTheListEmptyAndAnswerFalse)
{
    STMiscCatalogParams catalogParams;
    catalogParams.Init();

    // Kinds that need a connection or whose content is not fixed, and a
    // list that libkor has, asked of a context that is not live.
    struct Case {
        void *context;
        TCMMiscInfo kind;
        void *params;
    };
    const Case kinds[] = {
        {context, MiscUnknown, nullptr},
        {context, MiscDataGenerationGeneratorCategory_General, nullptr},
        {staleHandle, MiscImportType, nullptr},
        {nullptr, MiscImportType, nullptr},
    };
    for (const Case &c : kinds) {
        // The context is part of the case, so the facade is pointed at it each time; the last case
        // leaves nil there, which is why the fixture's context is put back before the groups are
        // asked.
        facade.FCCHandle = c.context;
        StringObjectList list = heldList();
        EXPECT_FALSE(facade.obtainMiscList(nullptr, c.kind, c.params, true, true, &list)) << c.kind;
        // A false answer must still empty the list, or a caller that ignores the result would go
        // on showing the old entries.
        EXPECT_EQ(list.Count(), 0) << c.kind;
    }

    facade.FCCHandle = context;
    for (std::uint32_t group = 0; group < TCMMiscInfoGroupCount; ++group) {
        StringObjectList list = heldList();
        // Only the catalogue group is given a parameter block; the other groups are asked with
        // nil.
        void *params = group == MiscCatalog ? static_cast<void *>(&catalogParams) : nullptr;
        EXPECT_FALSE(facade.obtainMiscListForEnumGroup(facade.getZelmoraContext(), TCMMiscInfoGroup(group), params,
                                                       true, false, &list))
            << group;
        EXPECT_EQ(list.Count(), 0) << group;
    }
}

// ---- Object information -----------------------------------------------------

struct InfoRow {
    const char *name;
    std::int32_t index, subObject, varType;
};
std::vector<InfoRow> rowsToGive;
std::vector<void *> vectorsSeen;

// Ignores the context and the object and adds one element to each of the four vectors per row, so
// that the same index in all four belongs to one row.
void givingObtainObjectInfo(void *, void *, void *names, void *indexes, void *subObjects, void *varTypes)
{
    vectorsSeen = {names, indexes, subObjects, varTypes};
    for (const InfoRow &row : rowsToGive) {
        kor::stringVectorAdd(names, row.name);
        kor::integerVectorAdd(indexes, row.index);
        kor::integerVectorAdd(subObjects, row.subObject);
        kor::integerVectorAdd(varTypes, row.varType);
    }
}

TEST_F(ContextFacadeTest, ObjectInfoAppendsItsRowsBehindThoseTheListsHeld)
{
    StringObjectList names;
    names.AddObject(QStringLiteral("Earlier"), nullptr);
    // One earlier row across the four lists: "Earlier", 7, -1, 2. The numbers differ from list to
    // list, so a mixed-up vector would show.
    QList<qint32> indexes{7}, subObjects{-1}, varTypes{2};

    // The contexts, the objects libkor has, have no information rows.
    for (void *object : {facade.getContext(), facade.getZelmoraContext(), static_cast<void *>(nullptr)})
        facade.obtainObjectInfo(object, names, indexes, subObjects, varTypes);
    // Still one row after three calls to the real entry: no rows means the lists are left as they
    // were, neither emptied nor padded.
    EXPECT_EQ(names.Count(), 1);
    EXPECT_EQ(indexes, QList<qint32>{7});

    // The second name is UTF-8, two bytes each for the two letters outside ASCII, to check the
    // conversion to QString. The literal is split before "e" because a hex escape takes every hex
    // digit that follows and would swallow it.
    rowsToGive = {{"Rows", 16, -1, 4}, {"Gr\xC3\xB6\xC3\x9F" "e", 3, 2, 2}};
    EntrySwap<kor::obtainObjectInfo_t> swap(kor::obtainObjectInfo, givingObtainObjectInfo);
    facade.obtainObjectInfo(facade.getContext(), names, indexes, subObjects, varTypes);

    ASSERT_EQ(names.Count(), 3);
    EXPECT_EQ(names.Strings(0), QStringLiteral("Earlier"));
    EXPECT_EQ(names.Strings(1), QStringLiteral("Rows"));
    EXPECT_EQ(names.Strings(2), QStringLiteral("Gr\u00f6\u00dfe"));
    // The new values follow the old one in the order given: 7 was held, then 16 and 3 came from
    // the two rows. Unlike the option lists, these lists are added to and not replaced.
    EXPECT_EQ(indexes, (QList<qint32>{7, 16, 3}));
    EXPECT_EQ(subObjects, (QList<qint32>{-1, -1, 2}));
    EXPECT_EQ(varTypes, (QList<qint32>{2, 4, 2}));
    ASSERT_EQ(vectorsSeen.size(), 4u);
    for (void *vector : vectorsSeen)
        EXPECT_NE(vector, nullptr);
}

// ---- Texts out --------------------------------------------------------------

std::vector<char *> freedTexts;
kor::stringFree_t realStringFree = nullptr;

// Notes the pointer, then lets the real function free it, so that the swap changes nothing about
// ownership.
void countingStringFree(char *text)
{
    freedTexts.push_back(text);
    realStringFree(text);
}

TEST_F(ContextFacadeTest, NoDdlAndNoMessageGiveTwoEmptyTextsAndFreeBothPointers)
{
    realStringFree = kor::stringFree;
    EntrySwap<kor::stringFree_t> swap(kor::stringFree, countingStringFree);

    for (void *object : {facade.getContext(), static_cast<void *>(nullptr)}) {
        freedTexts.clear();
        // Filled beforehand so that an empty text afterwards proves the facade overwrote it.
        QString errMsg = QStringLiteral("from before");
        EXPECT_TRUE(facade.obtainDDLWithErrorMessage(object, errMsg).isEmpty());
        EXPECT_TRUE(errMsg.isEmpty());
        // With no DDL and no message the library gives two null pointers, and both are still
        // handed to stringFree. The comparison is exact: skipping nulls, or freeing one more text
        // through this entry, fails the test.
        EXPECT_EQ(freedTexts, (std::vector<char *>{nullptr, nullptr}));
    }
}

// ---- Facts of objects outside a connection's tree ---------------------------------
//
// DDL, dependencies, file paths, keys and initial databases are read from a
// connection's catalogue (the kor tests cover them on SQLite, PostgreSQL and
// MariaDB); the context objects, nil and a stale handle have none of them.

TEST_F(ContextFacadeTest, ObjectsOutsideAConnectionsTreeHaveNoFacts)
{
    // Each answers true when it gave no fact.
    const struct {
        const char *member;
        // Takes the facade and the object as arguments, so the table captures nothing and each row
        // can be run against every object below.
        std::function<bool(TCCZelmora &, void *)> none;
    } members[] = {
        {"obtainFilePath", [](TCCZelmora &f, void *o) { return f.obtainFilePath(o).isEmpty(); }},
        {"obtainRegKey", [](TCCZelmora &f, void *o) { return f.obtainRegKey(o).isEmpty(); }},
        {"obtainSnapshotPath",
         [](TCCZelmora &f, void *o) { return f.obtainSnapshotPath(o, FileSnapshotTypeThumbnail).isEmpty(); }},
        {"obtainDDL", [](TCCZelmora &f, void *o) { return f.obtainDDL(o, false).isEmpty() && f.obtainDDL(o, true).isEmpty(); }},
        {"obtainUsing", [](TCCZelmora &f, void *o) { return f.obtainUsing(o, nullptr) == nullptr; }},
        {"obtainUsedBy", [](TCCZelmora &f, void *o) { return f.obtainUsedBy(o, nullptr) == nullptr; }},
        {"obtainTablespaceObjects", [](TCCZelmora &f, void *o) { return f.obtainTablespaceObjects(o) == nullptr; }},
        {"obtainInitialDatabase", [](TCCZelmora &f, void *o) { return f.obtainInitialDatabase(o) == nullptr; }},
        {"isStructureObjectInModel", [](TCCZelmora &f, void *o) { return !f.isStructureObjectInModel(o); }},
        {"setFunctionBasicInfoWithFullDefinition",
         [](TCCZelmora &f, void *o) { return !f.setFunctionBasicInfoWithFullDefinition(o); }},
    };
    for (void *object : {facade.getContext(), facade.getZelmoraContext(), static_cast<void *>(nullptr), staleHandle})
        for (const auto &m : members)
            EXPECT_TRUE(m.none(facade, object)) << m.member;

    // The database client offers every database system, except an ODBC
    // connection in a cloud project; the charts' data sources the systems
    // whose data they read here (SQL Server and Snowflake among them), and,
    // as the database client does, Oracle, whose connections fail with a
    // message. The
    // unknown type and the two model types are no database system.
    for (std::uint32_t type = 0; type < TCCConnTypeCount; ++type)
        for (std::uint32_t useCase = 0; useCase < TCMAppFeatureConnUseCaseCount; ++useCase) {
            const bool database = type != ccUnknown && type != ccConceptual && type != ccLogical;
            const bool charts = type == ccSQLITE || type == ccPGSQL || type == ccMYSQL || type == ccMARIADB ||
                                type == ccMONGODB || type == ccORA || type == ccMSSQL || type == ccSNOWFLAKE;
            // Starts from the general rule, which the two special uses then replace. For example,
            // ccODBC is expected except for the cloud use, ccORA is expected for charts as well,
            // and ccUnknown is expected nowhere.
            bool expected = database;
            if (useCase == AppFeatureConnUseCaseNewZelmoraConnectionInCloud)
                expected = database && type != ccODBC;
            else if (useCase == AppFeatureConnUseCaseNewBIConnection || useCase == AppFeatureConnUseCaseUseBIConnection)
                expected = charts;
            EXPECT_EQ(facade.connectionIsSupported(TCCConnType(type), 0, TCMAppFeatureConnUseCase(useCase)), expected)
                << type << "/" << useCase;
        }

    // Nothing to open, and the context stays usable.
    facade.openStartupForms();
    facade.openAutoConnections();
    EXPECT_NE(facade.getContext(), nullptr);
}

// ---- Privileges ----------------------------------------------------------------
//
// Objects outside a connection's tree announce none (their facts above);
// a table of the PostgreSQL test server announces the grants made on it.

class PrivilegesFacadeTest : public chartstest::ChartsWorkspaceTest {
protected:
    void SetUp() override
    {
        ChartsWorkspaceTest::SetUp();
        // A fatal failure inside the base SetUp only returns from that function, so it has to be
        // looked for here before going on.
        if (HasFatalFailure())
            return;
        ZELMORA_REQUIRE_SERVER("PG", server);
        // Clears what an earlier run with the same process id may have left. The table goes first:
        // PostgreSQL refuses to drop a role that still holds privileges on a table, and dropping
        // the table removes its grants.
        run("DROP TABLE IF EXISTS " + table + "; DROP ROLE IF EXISTS " + role);
        // Set before the creation, so that TearDown also cleans up when only the table or neither
        // was made. While it is false, TearDown does not touch server, which may be empty.
        made = true;
        ASSERT_TRUE(run("CREATE TABLE " + table + " (id INTEGER PRIMARY KEY); CREATE ROLE " + role + " NOLOGIN"));
    }
    void TearDown() override
    {
        // An EXPECT and not an ASSERT, so that the base class is torn down even when the clean-up
        // fails.
        if (made)
            EXPECT_TRUE(run("DROP TABLE IF EXISTS " + table + "; DROP ROLE IF EXISTS " + role));
        ChartsWorkspaceTest::TearDown();
    }

    // Needs server to be set, as it dereferences it unchecked. A failure is reported here with the
    // script and the server's message; the returned value lets callers stop the test with an
    // ASSERT.
    bool run(const std::string &script)
    {
        const sqldialect_test::Answer answer =
            sqldialect_test::runClient(sqldialect_test::ServerKind::Postgres, *server, script);
        EXPECT_TRUE(answer.ok) << script << ": " << answer.error;
        return answer.ok;
    }

    // The table as the connection's tree lists it, after the server's
    // databases and the database's schemas were read.
    void *listedTable()
    {
        constexpr qint32 ServerDatabases = 45, DatabaseSchemas = 3, PgSchemaTables = 17;
        void *connection = serverConnection(chartstest::PostgreSqlSystem, *server, "grants", server->password);
        if (!connection)
            return nullptr;
        // Forgets earlier announcements before each fetch, so that the wait below can only be
        // ended by one that came after this point. The children are read only after the wait,
        // because the fetch reports its end by that post.
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchServerChildren(connection));
        EXPECT_TRUE(waitForPost("ServerObjectListFetched", connection)) << errorsText();
        void *database = named(list(connection, ServerDatabases), server->database);
        if (!database)
            return nullptr;
        forgetPosts();
        EXPECT_TRUE(fetcher.fetchCatalogChildren(database));
        EXPECT_TRUE(waitForPost("CatalogObjectListFetched", database)) << errorsText();
        void *schema = named(list(database, DatabaseSchemas), "public");
        return schema ? named(fetchedTables(schema, PgSchemaTables), table) : nullptr;
    }

    // The grants announced for object, one "grantee: privilege" a line.
    std::string grants(void *object)
    {
        // The same object is asked several times in one test; without forgetting the earlier
        // posts, the wait would end at once and the loop would return the grants of the previous
        // call.
        forgetPosts();
        facade.obtainPrivileges(object);
        if (!waitForPost("ObjectPrivilegesFetched", object))
            return "<none announced>";
        for (const chartstest::Posted &post : posts())
            if (post.name == "ObjectPrivilegesFetched" && post.subject == object)
                return std::string(post.info.begin(), post.info.end());
        return "<none announced>";
    }

    // The process id keeps runs that share a server apart. The names use only lower-case letters,
    // digits and underscores, so PostgreSQL stores them unchanged without quotes, and the tree
    // lists the table under this very name.
    const std::string table = "zf_grants_t_" + std::to_string(getpid());
    const std::string role = "zf_grants_reader_" + std::to_string(getpid());
    std::optional<kordrivers_test::TestServer> server;
    bool made = false;
};

TEST_F(PrivilegesFacadeTest, ATablesGrantToARoleIsAnnouncedAndGoesWithItsRevoke)
{
    // Registered before listedTable and grants, which wait for these two announcements.
    for (const char *name : {"ObjectPrivilegesFetched", "CatalogObjectListFetched"})
        kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
    void *listed = listedTable();
    ASSERT_NE(listed, nullptr) << errorsText();
    // The line break is part of the search text, so the privilege has to end there and a longer
    // word starting the same way would not match.
    const std::string granted = role + ": SELECT\n";

    EXPECT_EQ(grants(listed).find(role), std::string::npos);
    ASSERT_TRUE(run("GRANT SELECT ON " + table + " TO " + role));
    const std::string after = grants(listed);
    EXPECT_NE(after.find(granted), std::string::npos) << after;
    EXPECT_EQ(after.find(role + ": INSERT"), std::string::npos) << after;
    // The user who created the table is its owner and holds INSERT without any GRANT, so this line
    // shows that other grantees are listed beside the role.
    EXPECT_NE(after.find(server->user + ": INSERT\n"), std::string::npos) << "the owner's own grants: " << after;

    ASSERT_TRUE(run("REVOKE SELECT ON " + table + " FROM " + role));
    // Looks for the role's name alone, not for its SELECT line: the REVOKE took its only
    // privilege, so no line at all may name it.
    EXPECT_EQ(grants(listed).find(role), std::string::npos);
    EXPECT_TRUE(errors().empty()) << errorsText();
}

} // namespace
