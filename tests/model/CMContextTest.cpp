// The top of the tree: the context's view of its clouds (signed in, badge,
// default), the hosted cloud's marks and counts, a cloud's fetch while
// signed in and signed out, and projects' pictures, names and lines.
#include "CMContext.h"
#include "ModelTestSupport.h"
#include "StringListTarget.h"

namespace {

using namespace modeltest;

// Each test gets its own context. AddCloud makes a hosted cloud with a registered wrapper, writes
// its state straight into the cached fields and lists its handle, so the context's counts and
// default can be checked without a fetch.
class ContextTest : public ModelTest {
protected:
    void TearDown() override
    {
        // The account service is set through a free function and would outlive the test, so an
        // empty one replaces the lambdas installed by the sign-in test.
        SetCloudAccountService({});
        ModelTest::TearDown();
    }

    // A registered hosted-service cloud in the context's list.
    TCMPublicCloud *AddCloud(TCCHolderStatus status, bool noticeRead = true, bool maintenance = false)
    {
        void *handle = NewRoot(PublicCloud);
        // The wrapper has to be registered before the handle is listed, because the context passes
        // over a handle that has none.
        auto *cloud = dynamic_cast<TCMPublicCloud *>(ObtainCMBaseByHandle(handle, true));
        cloud->setStatus(status);
        cloud->FUsageExceedHistoryRead_Cache = noticeRead;
        cloud->FUnderMaintenance_Cache = maintenance;
        context.CloudList().LockList().append(handle);
        context.CloudList().UnlockList();
        return cloud;
    }

    TCMContext context;
};

TEST_F(ContextTest, WithoutCloudsNothingIsSignedInOrDue)
{
    // A handle without a registered wrapper is passed over.
    context.CloudList().LockList().append(NewRoot(PublicCloud));
    context.CloudList().UnlockList();
    EXPECT_EQ(context.getCloudLoggedInCount(), 0);
    EXPECT_EQ(context.getCloudBadgeNumber(), 0);
    EXPECT_EQ(context.getCloudHandleDefault(), nullptr);
}

// The list only grows here, so the position of each cloud stays fixed while its state changes:
// first, second, then third.
TEST_F(ContextTest, TheDefaultCloudIsTheFirstThatNeedsAttentionElseTheFirstSignedIn)
{
    TCMPublicCloud *first = AddCloud(ssOpened);
    TCMPublicCloud *second = AddCloud(ssOpened, /*noticeRead*/ false);
    // Both clouds are open, but only the second has an unread notice. The badge is therefore 1,
    // and the second becomes the default although the first stands earlier in the list.
    EXPECT_EQ(context.getCloudLoggedInCount(), 2);
    EXPECT_EQ(context.getCloudBadgeNumber(), 1);
    EXPECT_EQ(context.getCloudHandleDefault(), second->FCCHandle);

    // Once the notice is read no cloud needs attention, and the choice falls back to the first one
    // signed in.
    second->FUsageExceedHistoryRead_Cache = true;
    EXPECT_EQ(context.getCloudHandleDefault(), first->FCCHandle);
    // Maintenance counts as needing attention even when signed out: the third cloud is closed and
    // last in the list, yet it is chosen over the open first one.
    TCMPublicCloud *third = AddCloud(ssClosed, true, /*maintenance*/ true);
    EXPECT_EQ(context.getCloudHandleDefault(), third->FCCHandle);

    context.setPublicCloudStatus(ssClosed);
    EXPECT_EQ(context.getCloudLoggedInCount(), 0);
}

// The fields are set one after another and not reset, so each new mark has to win over the ones
// already due: error over conflict over pending.
TEST_F(ContextTest, TheHostedCloudShowsItsStateInItsMarks)
{
    // No handle is given to this cloud; the marks and texts are worked out from its cached fields.
    TCMPublicCloud cloud;
    EXPECT_EQ(cloud.ImageOverlayIndex(), -1);
    cloud.FPendingCount_Cache = 2;
    EXPECT_EQ(cloud.ImageOverlayIndex(), 372);
    // Two changes are still pending here, so 127 in place of 372 shows that a conflict ranks
    // higher.
    cloud.FConflictCount_Cache = 1;
    EXPECT_EQ(cloud.ImageOverlayIndex(), 127);
    // A conflict changes the small mark only; the large picture gets an overlay once the last
    // synchronisation has failed.
    EXPECT_EQ(cloud.Image64OverlayStr(), QString());
    cloud.FLastSyncHasError_Cache = true;
    EXPECT_EQ(cloud.ImageOverlayIndex(), 508);
    EXPECT_EQ(cloud.Image64OverlayStr(), QStringLiteral("WARNING_OVERLAY_64"));
    EXPECT_EQ(cloud.ObjectTypeString(), QStringLiteral("Zelmora Cloud"));
    cloud.FUnderMaintenance_Cache = true;
    EXPECT_EQ(cloud.ObjectTypeString(), QStringLiteral("Zelmora Cloud (Under Maintenance)"));

    // Property 16 is the pending count. The singular is used for exactly 1, so 0 reads "0 Units".
    for (const auto &[count, text] : {std::pair<qint64, const char *>{0, "0 Units"}, {1, "1 Unit"}, {2, "2 Units"}}) {
        qint64 value = count;
        QString line;
        ASSERT_TRUE(cloud.formatToStringHandle(16, &value, line));
        EXPECT_EQ(line, QString::fromUtf8(text));
    }
    QString line;
    // False means that the wrapper has no special text for this property.
    EXPECT_FALSE(cloud.formatToStringHandle(11, &cloud.FLastSyncStatus_Cache, line));
}

// The hosted cloud's core object, and the user data the service hands out.
const KorFixtureProperty cloudProperties[] = {
    {0, KorPropertyText},  {2, KorPropertyText},   {4, KorPropertyText},  {5, KorPropertyUInt32},
    {10, KorPropertyInt64}, {16, KorPropertyInt64}, {17, KorPropertyInt64}, {15, KorPropertyBool},
};
// Texts 0 to 3 are filled below with the user's UUID, user name, first name and last name.
const KorFixtureProperty userProperties[] = {
    {0, KorPropertyText}, {1, KorPropertyText}, {2, KorPropertyText}, {3, KorPropertyText}, {5, KorPropertyText},
};

// The same wrapper is fetched twice and only the sign-in answer changes in between. The core
// object keeps its numbers, so the zeros after the second fetch come from the signed-out path.
TEST_F(ContextTest, ACloudOpensWhenSignedInAndKeepsOnlyTheUserWhenSignedOut)
{
    Fixtures().defineKind(PublicCloud, cloudProperties, std::size(cloudProperties), nullptr, 0);
    Fixtures().defineKind(Unknown, userProperties, std::size(userProperties), nullptr, 0);
    void *handle = NewRoot(PublicCloud);
    DirectText(handle, 2, "instance-1");
    DirectText(handle, 4, "cloud.example");
    // These values come back after the fetch as 4 pending, 1 conflict and the time of the last
    // synchronisation.
    Direct(handle, [](void *a) {
        kor::objectWriteInt64(a, 16, 4, -1);
        kor::objectWriteInt64(a, 17, 1, -1);
        kor::objectWriteInt64(a, 10, 1700000000, -1);
    });
    // The service lambdas capture nothing and can still use static variables. Both statics are
    // assigned separately from their declaration, so a repeated run of the test starts with fresh
    // values.
    static void *user = nullptr;
    user = NewRoot(Unknown);
    DirectText(user, 0, "uuid-7");
    DirectText(user, 1, "ann");
    DirectText(user, 2, "Ann");
    DirectText(user, 3, "Lee");
    static bool signedIn;
    signedIn = true;
    // The sign-in answer depends on the text in property 2, so the cloud opens only if the fetch
    // passes on that instance id.
    SetCloudAccountService({[](const QString &uuid) { return signedIn && uuid == QStringLiteral("instance-1"); },
                            [](const QString &) { return user; }});

    auto *cloud = dynamic_cast<TCMPublicCloud *>(ObtainCMBaseByHandle(handle, true));
    ASSERT_NE(cloud, nullptr);
    // The bracket closes when the lambda returns, so each fetch has a read access of its own.
    const auto fetch = [cloud] {
        TCMAccessBracket bracket(*cloud, TCMAccessBracket::Read);
        cloud->fetchProperties();
    };
    fetch();
    EXPECT_EQ(cloud->Status(), ssOpened);
    EXPECT_EQ(cloud->FHost_Cache, QStringLiteral("cloud.example"));
    EXPECT_EQ(cloud->FUserFullName_Cache, QStringLiteral("Ann Lee"));
    EXPECT_EQ(cloud->FUsername_Cache, QStringLiteral("ann"));
    EXPECT_EQ(cloud->FPendingCount_Cache, 4);
    EXPECT_EQ(cloud->FConflictCount_Cache, 1);
    EXPECT_EQ(cloud->FLastSyncUnixTimestamp_Cache, 1700000000);
    EXPECT_EQ(cloud->FDisplayName_Cache, QStringLiteral("Zelmora Cloud"));

    signedIn = false;
    fetch();
    EXPECT_EQ(cloud->Status(), ssClosed);
    // Signing out keeps the user name and UUID, while the full name, the counts and the
    // synchronisation time are emptied.
    EXPECT_EQ(cloud->FUsername_Cache, QStringLiteral("ann"));
    EXPECT_EQ(cloud->FUserUUID_Cache, QStringLiteral("uuid-7"));
    EXPECT_EQ(cloud->FUserFullName_Cache, QString());
    EXPECT_EQ(cloud->FPendingCount_Cache, 0);
    EXPECT_EQ(cloud->FConflictCount_Cache, 0);
    EXPECT_EQ(cloud->FLastSyncUnixTimestamp_Cache, 0);
    // An unread notice makes a cloud need attention, so a signed-out cloud has to read as having
    // none.
    EXPECT_TRUE(cloud->FUsageExceedHistoryRead_Cache);
}

// ---- Projects

const KorFixtureProperty projectProperties[] = {
    {0, KorPropertyText},  {1, KorPropertyText},  {2, KorPropertyInt32}, {3, KorPropertyText},
    {7, KorPropertyBool},  {9, KorPropertyInt32}, {20, KorPropertyInt64}, {22, KorPropertyText},
};

TEST_F(ContextTest, ProjectsShowTheirKindAndMembers)
{
    Fixtures().defineKind(Project, projectProperties, std::size(projectProperties), nullptr, 0);
    struct Row {
        TCMProjectType type;
        qint32 members;
        qint32 image;
        const char *picture;
        const char *name;
    };
    // All three objects are named "Team", but the local project shows a fixed name instead. Among
    // cloud projects the member count picks the picture: 396 for one member, 397 for three.
    const Row rows[] = {{ProjectTypeLocal, 1, 128, "CONNECTION_64", "My Connections"},
                        {ProjectTypeCloud, 1, 396, "PROJECT_64", "Team"},
                        {ProjectTypeCloud, 3, 397, "PROJECT_COLLABORATE_64", "Team"}};
    for (const Row &row : rows) {
        void *handle = NewRoot(Project);
        DirectText(handle, 1, "Team");
        Direct(handle, [&](void *a) {
            kor::objectWriteInt(a, 2, qint32(row.type), -1);
            kor::objectWriteInt(a, 9, row.members, -1);
        });
        TCMProject project;
        // This wrapper is a plain local object, so its handle is set by hand before the bracket
        // opens on it.
        project.FCCHandle = handle;
        {
            TCMAccessBracket bracket(project, TCMAccessBracket::Read);
            project.fetchProperties();
        }
        EXPECT_EQ(project.ImageIndex(), row.image);
        EXPECT_EQ(project.Image64Str(), QString::fromUtf8(row.picture));
        EXPECT_EQ(project.FDisplayName_Cache, QString::fromUtf8(row.name));
        EXPECT_EQ(project.Status(), ssOpened);
    }
}

TEST_F(ContextTest, AProjectsOwnerAndCreatedLines)
{
    TCMProject project;
    project.FCloudOwnerFullName_Cache = QStringLiteral("Ann Lee");
    project.FCloudOwnerUserID_Cache = QStringLiteral("ann");
    QString line;
    // Only the user ID is passed in; the formatter adds the full name from the project's own
    // cache.
    ASSERT_TRUE(project.formatToStringHandle(3, &project.FCloudOwnerUserID_Cache, line));
    EXPECT_EQ(line, QStringLiteral("Ann Lee (ann)"));
    // Zero stands for no creation time and gives an empty line, not a date in 1970.
    qint64 never = 0;
    ASSERT_TRUE(project.formatToStringHandle(20, &never, line));
    EXPECT_EQ(line, QString());
    qint64 created = 1700000000;
    ASSERT_TRUE(project.formatToStringHandle(20, &created, line));
    // The expected text is converted to local time as well, so the check holds in whatever time
    // zone the test runs.
    EXPECT_EQ(line, QDateTime::fromSecsSinceEpoch(created, Qt::UTC).toLocalTime().toString("yyyy-MM-dd hh:mm:ss"));
    EXPECT_FALSE(project.formatToStringHandle(5, &project.FCloudProjectUUID_Cache, line));
}

} // namespace
