// The on-prem server node: its warning and count marks, its type text, the
// formatting of its information rows and its place among clouds.
#include "CMPrivateCloud.h"
#include "StringListTarget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The input flags and counts of a server together with the marks they must lead to. An overlay of
// -1 with an empty 64-pixel name means no mark.
struct MarkCase {
    const char *what;
    bool maintenance, expired, syncError;
    qint64 conflicts, pending;
    qint32 overlay;
    const char *overlay64;
    const char *typeText;
};

// A warning (508) beats conflicts (127), and conflicts beat pending files (372): with 3 conflicts
// and 5 pending the result is 127, and with maintenance added it is 508. Maintenance also decides
// the suffix when the sign-in has expired too. A failed sync raises the warning but leaves the
// type text alone.
const MarkCase MarkCases[] = {
    {"quiet", false, false, false, 0, 0, -1, "", "On-Prem Server"},
    {"conflicts before pending", false, false, false, 3, 5, 127, "", "On-Prem Server"},
    {"pending only", false, false, false, 0, 1, 372, "", "On-Prem Server"},
    {"maintenance wins over expiry", true, true, false, 3, 5, 508, "WARNING_OVERLAY_64",
     "On-Prem Server (Under Maintenance)"},
    {"expired", false, true, false, 0, 0, 508, "WARNING_OVERLAY_64", "On-Prem Server (Sign-In Expired)"},
    {"failed sync has no suffix", false, false, true, 2, 0, 508, "WARNING_OVERLAY_64", "On-Prem Server"},
};

class PrivateCloudMarks : public testing::TestWithParam<MarkCase> {};

TEST_P(PrivateCloudMarks, FollowTheWarningThenConflictThenPendingOrder)
{
    const MarkCase &row = GetParam();
    TCMPrivateCloud cloud;
    cloud.FUnderMaintenance_Cache = row.maintenance;
    cloud.FSignInExpired_Cache = row.expired;
    cloud.FLastSyncHasError_Cache = row.syncError;
    cloud.FConflictCount_Cache = row.conflicts;
    cloud.FPendingCount_Cache = row.pending;
    EXPECT_EQ(cloud.GetImageOverlayIndex(), row.overlay);
    EXPECT_EQ(cloud.GetImage64OverlayStr(), QString::fromUtf8(row.overlay64));
    EXPECT_EQ(cloud.GetObjectTypeString(), QString::fromUtf8(row.typeText));
    // The base picture is the same for all rows; the state shows in the overlay and the text
    // alone.
    EXPECT_EQ(cloud.GetImageIndex(), 352);
}

INSTANTIATE_TEST_SUITE_P(States, PrivateCloudMarks, testing::ValuesIn(MarkCases));

TEST(PrivateCloudRows, ThePortIsANumberAndCountsAreUnits)
{
    TCMPrivateCloud cloud;
    QString text;
    // The value is passed as an untyped pointer, so its type has to match the row: quint32 for the
    // port, qint64 for the counts. The port must come out without digit grouping, as 8443 and not
    // 8,443.
    quint32 port = 8443;
    ASSERT_TRUE(cloud.formatToStringHandle(5, &port, text));
    EXPECT_EQ(text, QStringLiteral("8443"));
    qint64 one = 1, five = 5;
    ASSERT_TRUE(cloud.formatToStringHandle(16, &one, text));
    EXPECT_EQ(text, QStringLiteral("1 Unit"));
    ASSERT_TRUE(cloud.formatToStringHandle(17, &five, text));
    EXPECT_EQ(text, QStringLiteral("5 Units"));
    // The preset text shows that a refused row returns false and leaves the caller's string as it
    // was.
    text = QStringLiteral("untouched");
    QString status = QStringLiteral("ok");
    EXPECT_FALSE(cloud.formatToStringHandle(11, &status, text));
    EXPECT_EQ(text, QStringLiteral("untouched"));
}

TEST(PrivateCloudRows, AServerWithoutANameShowsADash)
{
    TCMPrivateCloud cloud;
    cloud.FCloudInstanceAvatarImagePath_Cache = QStringLiteral("/cache/instance.png");
    StringObjectList info;
    cloud.getImageIconInfo(info);
    cloud.FServerName_Cache = QStringLiteral("Main");
    // The second call adds to the same list without clearing it, so both states can be compared
    // side by side. The image path stands before the "=" and the server name after it.
    cloud.getImageIconInfo(info);
    ASSERT_EQ(info.Count(), 2);
    EXPECT_EQ(info.Strings(0), QStringLiteral("/cache/instance.png=--"));
    EXPECT_EQ(info.Strings(1), QStringLiteral("/cache/instance.png=Main"));
}

TEST(PrivateCloudOrder, ServersFollowThePublicCloudInNaturalOrder)
{
    // This vector owns the clouds while the other one is sorted as raw pointers. The raw pointer
    // has to be taken before the move, because get() on a moved unique_ptr is null.
    std::vector<std::unique_ptr<TCMCloud>> owned;
    std::vector<TCMCloud *> clouds;
    for (const char *name : {"srv10", "srv2", "Alpha"}) {
        auto cloud = std::make_unique<TCMPrivateCloud>();
        cloud->FDisplayName_Cache = QString::fromUtf8(name);
        clouds.push_back(cloud.get());
        owned.push_back(std::move(cloud));
    }
    auto hosted = std::make_unique<TCMPublicCloud>();
    // The name would sort last and the cloud is also added last, so its first place in the result
    // comes from its kind. Among the servers, natural order puts srv2 before srv10, where a plain
    // character comparison would do the opposite.
    hosted->FDisplayName_Cache = QStringLiteral("Zz Cloud");
    clouds.push_back(hosted.get());
    owned.push_back(std::move(hosted));
    std::sort(clouds.begin(), clouds.end(), [](TCMCloud *a, TCMCloud *b) { return a->compareWith(b, loName) < 0; });
    QStringList order;
    for (TCMCloud *cloud : clouds)
        order << cloud->FDisplayName_Cache;
    EXPECT_EQ(order, (QStringList{"Zz Cloud", "Alpha", "srv2", "srv10"}));

    TCMPrivateCloud server;
    TCMBase notACloud;
    // An object that is not a cloud gives 0, meaning no order, and not a position before or after.
    EXPECT_EQ(server.compareWith(&notACloud, loName), 0);
}

} // namespace
