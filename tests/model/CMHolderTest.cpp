// Holders (status, child lists read from the core object, the refreshed
// caches) and holder paths, over the real libkor.
#include "ModelTestSupport.h"

#include "CMHolder.h"
#include "Localization.h"

namespace {

using namespace modeltest;

using CMHolderTest = ModelTest;

// A holder class that binds its children and saved-query lists.
class TListingHolder : public TCMHolder {
public:
    // Binding happens purely through these index fields: a list whose index is set here is read
    // from the core object, and one left alone reads as empty. The export-profile and
    // virtual-group getters are left unbound on purpose of the checks below.
    TListingHolder()
    {
        FNamePropertyIndex = PName;
        FChildrenPropertyIndex = PChildren;
        FQueriesPropertyIndex = PQueries;
    }
};

TEST_F(CMHolderTest, ANewHolderIsClosedAndItsStatusEventSignalled)
{
    TCMHolder holder;
    EXPECT_EQ(holder.Status(), ssClosed);
    // A zero timeout only polls. The successful wait consumes the signal, so the second poll must
    // come after it and fails.
    EXPECT_TRUE(holder.StatusEvent().WaitFor(0));
    EXPECT_FALSE(holder.StatusEvent().WaitFor(0)) << "an automatic-reset event";
    holder.setStatus(ssOpened);
    EXPECT_EQ(holder.Status(), ssOpened);
}

TEST_F(CMHolderTest, ChildListsAreReadOnlyWhereTheClassBindsThem)
{
    // Two children and one query sit in separate lists, so a getter that read the wrong list would
    // give the wrong count, 1 in place of 2 or the reverse.
    void *handle = NewRoot(Project);
    void *first = NewChild(handle, Unknown, PChildren);
    void *second = NewChild(handle, Unknown, PChildren);
    void *query = NewChild(handle, Unknown, PQueries);

    TListingHolder listing;
    listing.FCCHandle = handle;
    // Both holders share one core object, so the differences in their answers can come only from
    // the class's bindings.
    TCMHolder unbound;
    unbound.FCCHandle = handle;
    TCMAccessBracket listingBracket(listing, TCMAccessBracket::Read);
    EXPECT_EQ(listing.getChildrenCount(), 2u);
    EXPECT_EQ(listing.getChildAtIndex(0), first);
    EXPECT_EQ(listing.getChildAtIndex(1), second);
    // Two children occupy indexes 0 and 1, so 2 is the first index past the end; the getter
    // answers null there.
    EXPECT_EQ(listing.getChildAtIndex(2), nullptr);
    EXPECT_EQ(listing.getQueryCount(), 1u);
    EXPECT_EQ(listing.getQueryAtIndex(0), query);
    EXPECT_EQ(listing.getQueryExportProfileCount(), 0u);
    EXPECT_EQ(listing.getQueryVGroupAtIndex(0), nullptr);

    // This read bracket opens while the first one is still open on the same core object.
    TCMAccessBracket unboundBracket(unbound, TCMAccessBracket::Read);
    EXPECT_EQ(unbound.getChildrenCount(), 0u);
    EXPECT_EQ(unbound.getChildAtIndex(0), nullptr);
    EXPECT_EQ(unbound.getQueryCount(), 0u);
    EXPECT_EQ(unbound.getQueryAtIndex(0), nullptr);
}

TEST_F(CMHolderTest, FetchRefreshesTheNamesPathAndKeyOnly)
{
    void *handle = NewRoot(Project);
    // The cloud flag is set to true in the core so that the last check means something: a fetch
    // that copied it would turn the cache true.
    Direct(handle, [](void *a) {
        kor::objectWriteString(a, PName, "Team", -1);
        kor::objectWriteBool(a, PIsCloud, 1, -1);
    });
    // The replacement entry must be a plain function pointer, so its lambda cannot capture; a
    // static counter is reachable without capturing. It is reset separately because a static
    // initialiser runs only once per process.
    static int pathAsks = 0;
    pathAsks = 0;
    EntrySwap path(kor::obtainFilePath, +[](void *, void *, char **text) {
        ++pathAsks;
        *text = nullptr;
    });
    TListingHolder holder;
    holder.FCCHandle = handle;
    // A fetch that skipped the path would leave this text in place. The swapped entry returns null
    // text, which has to arrive as an empty string.
    holder.FPath_Cache = QStringLiteral("stale");
    {
        TCMAccessBracket bracket(holder, TCMAccessBracket::Read);
        holder.fetchProperties();
    }
    EXPECT_EQ(holder.FName_Cache, QStringLiteral("Team"));
    EXPECT_EQ(holder.FDisplayName_Cache, QStringLiteral("Team"));
    EXPECT_EQ(holder.FPath_Cache, QString());
    EXPECT_EQ(pathAsks, 1);
    EXPECT_FALSE(holder.FIsCloudObject_Cache) << "a holder's fetch leaves the cloud caches alone";
}

// ---- Holder paths ------------------------------------------------------------------------

struct PathCase {
    // The case rows fill these fields by position, so a field moved here would silently shift the
    // rows' strings.
    bool isLocal;
    const char *project, *server, *catalog, *schema;
    QString expected;
};

TEST_F(CMHolderTest, HolderPathsEndWithASlash)
{
    const QString mine = Localization::rsMyConnections;
    // Empty server, catalog and schema parts are dropped with their slash, but the cloud project
    // keeps its slash even when empty, hence "Zelmora Cloud//". A local path leaves the project
    // out, as the row with "ignored" shows.
    const PathCase cases[] = {
        {true, "", "Prod", "", "", mine + "/Prod/"},
        {true, "ignored", "Prod", "sales", "public", mine + "/Prod/sales/public/"},
        {true, "", "", "", "", mine + "/"},
        {false, "Team", "Prod", "sales", "public", "Zelmora Cloud/Team/Prod/sales/public/"},
        {false, "", "", "", "", "Zelmora Cloud//"},
        {false, "Team", "", "", "public", "Zelmora Cloud/Team/public/"},
    };
    const KorFixtureProperty pathProperties[] = {
        {TCMHolderPath::IsLocalProperty, KorPropertyBool},
        {TCMHolderPath::CloudProjectOwnerUserIDProperty, KorPropertyText},
        {TCMHolderPath::CloudProjectNameProperty, KorPropertyText},
        {TCMHolderPath::CloudProjectUUIDProperty, KorPropertyText},
        {TCMHolderPath::CloudServerUUIDProperty, KorPropertyText},
        {TCMHolderPath::ServerNameProperty, KorPropertyText},
        {TCMHolderPath::ServerConnTypeProperty, KorPropertyInt32},
        {TCMHolderPath::ServerObjectTypeProperty, KorPropertyInt32},
        {TCMHolderPath::ServerUUIDProperty, KorPropertyText},
        {TCMHolderPath::CatalogNameProperty, KorPropertyText},
        {TCMHolderPath::SchemaNameProperty, KorPropertyText},
    };
    Fixtures().defineKind(HolderPath, pathProperties, std::size(pathProperties), nullptr, 0);

    for (const PathCase &c : cases) {
        TCMHolderPath path;
        // A new core object for each row keeps one case's values from reaching the next.
        path.FCCHandle = NewRoot(HolderPath);
        TCMAccessBracket bracket(path, TCMAccessBracket::ReadWrite);
        path.setIsLocal(c.isLocal);
        path.setCloudProjectName(QString::fromUtf8(c.project));
        path.setServerName(QString::fromUtf8(c.server));
        path.setCatalogName(QString::fromUtf8(c.catalog));
        path.setSchemaName(QString::fromUtf8(c.schema));
        path.setServerConnType(ccPGSQL);
        // The path is built from the values set above, so the fetch has to follow the setters.
        path.fetchProperties();
        EXPECT_EQ(path.FPath_Cache, c.expected);
        EXPECT_EQ(path.ServerConnType(), ccPGSQL);
        EXPECT_EQ(path.FName_Cache, QString()) << "a path fetches no names";
    }
}

} // namespace
