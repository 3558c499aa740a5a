// The usage frame of an account that is not signed in.
#include "CloudUsageFrame.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(CloudUsageFrame, WithoutASignedInAccountItShowsNoFiguresAndNoWarning)
{
    TCloudUsageFrame frame;
    int started = 0;
    frame.RunWorker = [&](std::function<void()>) { ++started; };
    frame.PrepareShow(); // no cloud: nothing to follow
    frame.RefreshAll();
    EXPECT_EQ(frame.laUserName->text(), QStringLiteral("--"));
    EXPECT_TRUE(frame.laUserID->text().isEmpty());
    EXPECT_EQ(frame.laUnitDescription->text(), QStringLiteral("--"));
    EXPECT_FALSE(frame.plUpgrade->isVisibleTo(&frame));
    frame.SignOut();
    frame.RemoveUserAvatar();
    EXPECT_EQ(started, 0) << "nothing is asked of a cloud that is not signed in";
}

} // namespace
