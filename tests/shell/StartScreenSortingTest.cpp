/*
 * Checks the comparison functions that order the start screen's project and cloud lists, together
 * with the header click cycle, the role ranks and the overlay mark of a cloud's navigation entry.
 * Projects and clouds are built in memory by filling their cache fields, so no library or window
 * is involved. The list tests pass a comparison to one helper that sorts the objects and returns
 * their display names, and then compare whole name lists. Other tests call a comparison directly
 * and look at the sign of its result.
 */
#include "CMCloud.h"
#include "CMPrivateCloud.h"
#include "CMProject.h"
#include "StartScreenSorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

std::unique_ptr<TCMProject> project(const QString &name, const QString &owner, const QString &role)
{
    auto p = std::make_unique<TCMProject>();
    p->FDisplayName_Cache = name;
    p->FCloudOwnerFullName_Cache = owner;
    p->FCloudProjectRole_Cache = role;
    return p;
}

// Turns a three-way comparison into the less-than test that the sort needs: a negative result puts
// a first. The sort is stable, so objects that compare as 0 keep their input order, and a missing
// tie-break shows up as a wrong list.
QStringList sortedNames(std::vector<TCMBase *> objects, const TCMBaseCompareFunc &compare)
{
    std::stable_sort(objects.begin(), objects.end(), [&](TCMBase *a, TCMBase *b) { return compare(a, b) < 0; });
    QStringList names;
    for (TCMBase *object : objects)
        names << StartScreenDisplayName(object);
    return names;
}

} // namespace

TEST(StartScreenSorting, HeaderClicksCycleNoneAscendingDescendingNone)
{
    EXPECT_EQ(NextSortOrder(sortOrderNone), sortOrderAscending);
    EXPECT_EQ(NextSortOrder(sortOrderAscending), sortOrderDescending);
    EXPECT_EQ(NextSortOrder(sortOrderDescending), sortOrderNone);
}

TEST(StartScreenSorting, RoleRanksIgnoreCaseAndPutUnknownRolesLast)
{
    // Mixed spellings such as "Owner" and "ADMIN" prove that case is ignored. An unknown role and
    // an empty one share rank 4, one past the last known role.
    const struct {
        const char *role;
        int rank;
    } cases[] = {{"owner", 0}, {"Owner", 0}, {"ADMIN", 1}, {"member", 2}, {"Guest", 3}, {"viewer", 4}, {"", 4}};
    for (const auto &c : cases)
        EXPECT_EQ(ProjectRoleRank(QString::fromLatin1(c.role)), c.rank) << c.role;
}

TEST(StartScreenSorting, RoleColumnOrdersOwnerAdminMemberGuestThenOthers)
{
    auto a = project("A", "Zoe", "guest");
    auto b = project("B", "Ann", "Owner");
    auto c = project("C", "Bob", "viewer");
    auto d = project("D", "Cid", "MEMBER");
    auto e = project("E", "Dan", "admin");
    std::vector<TCMBase *> all{a.get(), b.get(), c.get(), d.get(), e.get()};
    EXPECT_EQ(sortedNames(all, ProjectListCompareFunc(ProjectColumnRole, sortOrderAscending)),
              QStringList({"B", "E", "D", "A", "C"}));
    // Without ties, descending is the exact reverse of ascending, so unknown roles come first here
    // instead of staying at the end.
    EXPECT_EQ(sortedNames(all, ProjectListCompareFunc(ProjectColumnRole, sortOrderDescending)),
              QStringList({"C", "A", "D", "E", "B"}));
}

TEST(StartScreenSorting, EqualRolesFallBackToOwnerThenName)
{
    // All three share a role, so the owner decides first: Len's Gamma comes before Mia's projects.
    // Alpha and Beta then tie on owner too, and only the name separates them, against their input
    // order.
    auto a = project("Beta", "Mia", "member");
    auto b = project("Alpha", "Mia", "member");
    auto c = project("Gamma", "Len", "member");
    EXPECT_EQ(sortedNames({a.get(), b.get(), c.get()}, ProjectListCompareFunc(ProjectColumnRole, sortOrderAscending)),
              QStringList({"Gamma", "Alpha", "Beta"}));
}

TEST(StartScreenSorting, NameColumnUsesNaturalOrderAndOwnerComparesOnlyProjects)
{
    // Compared as plain text, "Project 10" would come before "Project 9" because '1' is less than
    // '9'. Natural order compares the numbers, 9 and 10.
    auto p9 = project("Project 9", "x", "owner");
    auto p10 = project("Project 10", "x", "owner");
    EXPECT_LT(ProjectListCompareFunc(ProjectColumnName, sortOrderAscending)(p9.get(), p10.get()), 0);
    EXPECT_GT(ProjectListCompareFunc(ProjectColumnName, sortOrderDescending)(p9.get(), p10.get()), 0);

    // Owner and role belong to projects, so a pair with a cloud on either side compares as equal.
    TCMCloud cloud;
    cloud.FDisplayName_Cache = "A cloud";
    EXPECT_EQ(ProjectListCompareFunc(ProjectColumnOwner, sortOrderAscending)(&cloud, p9.get()), 0);
    EXPECT_EQ(ProjectListCompareFunc(ProjectColumnRole, sortOrderAscending)(p9.get(), &cloud), 0);
    // A column number without a comparison gives an empty function, so a caller has to test the
    // result before calling it.
    EXPECT_FALSE(ProjectListCompareFunc(7, sortOrderAscending));
}

TEST(StartScreenSorting, HostedCloudComesFirstAndOthersInNaturalOrder)
{
    TCMCloud cloud10, cloud9;
    cloud10.FDisplayName_Cache = "Cloud 10";
    cloud9.FDisplayName_Cache = "Cloud 9";
    // By name alone "Zelmora Cloud" would come last, so its first place can come only from its
    // being the hosted cloud.
    TCMPublicCloud hosted;
    hosted.FDisplayName_Cache = "Zelmora Cloud";
    EXPECT_EQ(sortedNames({&cloud10, &hosted, &cloud9}, CloudListCompare),
              QStringList({"Zelmora Cloud", "Cloud 9", "Cloud 10"}));
    EXPECT_TRUE(IsPrivateCloudObject(&cloud9));
    EXPECT_FALSE(IsPrivateCloudObject(&hosted));
}

// A cloud's navigation entry carries the mark of what needs the user most;
// a signed-out cloud, whose counters are cleared, carries none.
TEST(StartScreenSorting, ACloudEntryIsMarkedByWhatNeedsTheUserMost)
{
    struct MarkCase {
        const char *what;
        bool maintenance, expired, syncError;
        qint64 conflicts, pending;
        const char *mark;
    };
    // Rows with several conditions set fix the precedence: one conflict outranks three pending
    // changes, and maintenance outranks both.
    for (const MarkCase c : {
             MarkCase{"nothing waiting", false, false, false, 0, 0, ""},
             MarkCase{"changes waiting to upload", false, false, false, 0, 3, "PENDING_24"},
             MarkCase{"conflicts before waiting changes", false, false, false, 1, 3, "CONFLICT_24"},
             MarkCase{"maintenance before conflicts", true, false, false, 1, 3, "WARNING_24"},
             MarkCase{"a failed synchronisation", false, false, true, 0, 0, "WARNING_24"},
             MarkCase{"an expired on-premises sign-in", false, true, false, 0, 2, "WARNING_24"},
         }) {
        SCOPED_TRACE(c.what);
        TCMPrivateCloud cloud;
        cloud.FUnderMaintenance_Cache = c.maintenance;
        cloud.FSignInExpired_Cache = c.expired;
        cloud.FLastSyncHasError_Cache = c.syncError;
        cloud.FConflictCount_Cache = c.conflicts;
        cloud.FPendingCount_Cache = c.pending;
        EXPECT_EQ(CloudNavigationOverlay(&cloud), QString::fromLatin1(c.mark));
    }
    // The hosted cloud follows the same precedence: its two pending changes stay set, yet
    // maintenance replaces their mark.
    TCMPublicCloud hosted;
    hosted.FPendingCount_Cache = 2;
    EXPECT_EQ(CloudNavigationOverlay(&hosted), QStringLiteral("PENDING_24"));
    hosted.FUnderMaintenance_Cache = true;
    EXPECT_EQ(CloudNavigationOverlay(&hosted), QStringLiteral("WARNING_24"));
    EXPECT_TRUE(CloudNavigationOverlay(nullptr).isEmpty());
}
