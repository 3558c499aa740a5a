// The cloud user header of the workspace window: the shown cloud's user or
// the way to the cloud manager, the badge by number, and the window's
// header following its source and opening the manager on the shown cloud.
#include "WorkspaceWindowFixture.h"

#include "CMCloud.h"
#include "WorkspaceCloudHeader.h"

#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace {

// The cases sit on the edges of the ranges: 0 and below give an empty name, 1 and 5 a picture of
// their own, and 6 and 7 share the "5P" one.
TEST(WorkspaceCloudHeader, BadgePicturesByNumber)
{
    const std::pair<qint32, const char *> cases[] = {{-1, ""},
                                                     {0, ""},
                                                     {1, "ZELMORA_CLOUD_BADGE1"},
                                                     {5, "ZELMORA_CLOUD_BADGE5"},
                                                     {6, "ZELMORA_CLOUD_BADGE5P"},
                                                     {7, "ZELMORA_CLOUD_BADGE5P"}};
    for (const auto &[number, picture] : cases)
        EXPECT_EQ(TWorkspaceCloudHeader::BadgePictureName(number), QString::fromLatin1(picture)) << number;
}

TEST(WorkspaceCloudHeader, ShowsTheCloudsUserOrTheWayToTheManager)
{
    TWorkspaceCloudHeader header;
    // A hint is set beforehand so that a call without a cloud can be seen to leave it alone; on an
    // empty hint, a call that cleared it would look the same.
    header.setToolTip(QStringLiteral("earlier"));
    header.UpdateCloudUserInfo(nullptr, 0, false);
    EXPECT_EQ(header.laCloudDesc->text(), QStringLiteral("Manage Cloud"));
    EXPECT_EQ(header.toolTip(), QStringLiteral("earlier")) << "the hint is left as it was";
    EXPECT_FALSE(header.imgUserAvatar->pixmap().isNull()) << "the default user picture";
    EXPECT_TRUE(header.imgUserAvatarBadge->isHidden());

    TCMCloud cloud;
    cloud.FUserFullName_Cache = QStringLiteral("Ann Lee");
    cloud.FUsername_Cache = QStringLiteral("ann");
    header.UpdateCloudUserInfo(&cloud, 7, true);
    EXPECT_EQ(header.laCloudDesc->text(), QStringLiteral("Ann Lee"));
    EXPECT_EQ(header.toolTip(), QStringLiteral("Ann Lee (ann)"));
    EXPECT_FALSE(header.imgUserAvatar->pixmap().isNull()) << "no avatar file: the default picture";
    EXPECT_FALSE(header.imgUserAvatarBadge->isHidden());
    EXPECT_FALSE(header.imgUserAvatarBadge->pixmap().isNull());

    // The badge was showing for number 7, so this checks that a later 0 hides it again and not
    // merely that it starts hidden.
    header.UpdateCloudUserInfo(&cloud, 0, true);
    EXPECT_TRUE(header.imgUserAvatarBadge->isHidden());
}

TEST(WorkspaceCloudHeader, AClickSaysSo)
{
    TWorkspaceCloudHeader header;
    header.resize(100, 20);
    int clicked = 0;
    QObject::connect(&header, &TWorkspaceCloudHeader::Clicked, [&] { ++clicked; });
    // A release without an earlier press is enough for the signal. The point (5, 5) lies inside
    // the 100 by 20 header.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&header, &release);
    EXPECT_EQ(clicked, 1);
}

class WorkspaceCloudUserTest : public WorkspaceWindowFixture {
protected:
    // The source and the opener are set through free functions and hold references to locals of
    // the test body, which are gone by now. They are cleared before the fixture's own teardown, so
    // nothing that runs there can call into them.
    void TearDown() override
    {
        SetWorkspaceCloudUserSource({});
        SetWorkspaceCloudManagerOpener({});
        WorkspaceWindowFixture::TearDown();
    }
};

// The header sits in the menu bar's corner, shows what the source names and
// opens the manager on the shown cloud.
TEST_F(WorkspaceCloudUserTest, TheWindowsHeaderFollowsItsSourceAndOpensTheManagerOnTheShownCloud)
{
    TCMCloud cloud;
    cloud.FUserFullName_Cache = QStringLiteral("Ann Lee");
    int marker = 0;
    // The address of a local int serves as the cloud's handle; the test compares it and does not
    // read through it.
    cloud.FCCHandle = &marker;
    TWorkspaceCloudUserState shown;
    // The source returns whatever the local holds at the time of the call, so the test switches
    // clouds by assigning to it and then calling UpdateCloudUserInfo.
    SetWorkspaceCloudUserSource([&](TChartsWorkspaceDesignForm *) { return shown; });
    void *opened = nullptr;
    int opens = 0;
    SetWorkspaceCloudManagerOpener([&](TChartsWorkspaceDesignForm *, void *cloudHandle) {
        opened = cloudHandle;
        ++opens;
    });
    TChartsWorkspaceDesignForm *window = keep(OpenWorkspaceStartupScreen(nullptr));
    TWorkspaceCloudHeader *header = window->CloudHeader();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(window->menuBar()->cornerWidget(Qt::TopRightCorner), header);
    EXPECT_EQ(header->laCloudDesc->text(), QStringLiteral("Manage Cloud"));

    shown = {&cloud, 2};
    window->UpdateCloudUserInfo();
    EXPECT_EQ(header->laCloudDesc->text(), QStringLiteral("Ann Lee"));
    EXPECT_FALSE(header->imgUserAvatarBadge->isHidden());
    emit header->Clicked();
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(opened, &marker);

    shown = {};
    window->UpdateCloudUserInfo();
    emit header->Clicked();
    // The first click left the marker's address here, so null shows that the opener ran again,
    // this time without a cloud.
    EXPECT_EQ(opened, nullptr);
    // The made-up handle is taken out before the cloud object is destroyed at the end of the
    // scope.
    cloud.FCCHandle = nullptr;
}

} // namespace
