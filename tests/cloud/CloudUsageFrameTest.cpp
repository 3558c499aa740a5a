// The usage frame of an account that is not signed in, and of one signed
// in to the loopback cloud: the figures the cloud sends, the layout the
// instance's features ask for, and the personal-profile sync choices that
// reach the cloud.
#include "CloudUsageFrame.h"

#include "CloudButton.h"
#include "CloudWindowFixture.h"
#include "CMCloud.h"
#include "PersonalProfileManageDialog.h"
#include "UsageItem.h"

#include <QApplication>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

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
    frame.ManageSyncPersonalProfile(true);
    EXPECT_EQ(started, 0) << "nothing is asked of a cloud that is not signed in";
}

class CloudUsageFrameSignedInTest : public CloudWindowTest {
protected:
    void TearDown() override
    {
        delete frame;
        CloudWindowTest::TearDown();
    }

    // The frame shown for the signed-in cloud, its first fetch ended.
    void show()
    {
        frame = new TCloudUsageFrame(host);
        frame->SetFormID(host->FormID());
        frame->SetCMCloud(cloudObject);
        frame->PrepareShow();
        ASSERT_TRUE(waitUntil([&] { return !frame->UsageActionInProgress(); }));
    }
    TUsageItem *item(const QString &title) const
    {
        for (TUsageItem *shown : frame->UsageItems() + frame->PersonalProfileItems())
            if (shown->Title() == title)
                return shown;
        return nullptr;
    }
    QJsonObject sentSettings() const { return server.userOf(QStringLiteral("ann@example.com"))->personalProfileSettings; }

    TCloudUsageFrame *frame = nullptr;
};

// Through the frame's own fetch and the notifications that end it.
TEST_F(CloudUsageFrameSignedInTest, ItShowsTheFiguresTheCloudSends)
{
    server.setQuota({{"used", 250},
                     {"total", 1000},
                     {"workspaces", 60},
                     {"connections", 40},
                     {"queries", 20},
                     {"pipelines", 2},
                     {"snippets", 1},
                     {"connectionProfiles", 5},
                     {"tableProfiles", 3},
                     {"status", 1}});
    show();
    EXPECT_EQ(frame->laUserName->text(), QStringLiteral("Ann Lee"));
    // 131 units have a kind; the other 119 are named as unsupported.
    EXPECT_EQ(frame->laUnitDescription->text(), QStringLiteral("250 of 1000 Units Used (Including 119 unsupported)"));
    const struct {
        const char *title;
        const char *subtitle;
    } figures[] = {{"Connections", "40 Units"},         {"Pipelines", "2 Units"},
                   {"Snippets", "1 Unit"},              {"Personal Profile", "8 Units"},
                   {"Connection Profiles", "5 Units"}, {"Table Profiles", "3 Units"}};
    for (const auto &figure : figures) {
        TUsageItem *shown = item(QString::fromLatin1(figure.title));
        ASSERT_NE(shown, nullptr) << figure.title;
        EXPECT_EQ(shown->Subtitle(), QString::fromLatin1(figure.subtitle)) << figure.title;
    }
    // This instance keeps pipelines: they open the second row.
    ASSERT_TRUE(waitUntil([&] { return item(QStringLiteral("Pipelines"))->isVisibleTo(frame); }));
    EXPECT_EQ(item(QStringLiteral("Pipelines"))->x(), item(QStringLiteral("Connections"))->x());
    EXPECT_GT(item(QStringLiteral("Pipelines"))->y(), item(QStringLiteral("Connections"))->y());
    EXPECT_TRUE(frame->plUpgrade->isVisibleTo(frame));
    EXPECT_EQ(frame->laUpgradeMessage->text(), QStringLiteral("Your Zelmora Cloud storage is almost full."));
    EXPECT_FALSE(frame->plUsagePersonalProfile->isVisibleTo(frame));

    // The session ended elsewhere; the next fetch finds it: the figures go.
    server.expireTokens();
    facade.zelmoraSyncFetchUserInfoAndQuotaAsync(cloudObject->FCloudInstanceUUID_Cache);
    ASSERT_TRUE(waitUntil([&] { return frame->laUnitDescription->text() == QStringLiteral("--"); }));
    EXPECT_EQ(item(QStringLiteral("Connections"))->Subtitle(), QStringLiteral("--"));
    EXPECT_EQ(item(QStringLiteral("Table Profiles"))->Subtitle(), QStringLiteral("--"));
}

// A cloud that keeps no pipelines hides their item; snippets, virtual groups
// and the personal profile move one column to the left.
TEST_F(CloudUsageFrameSignedInTest, WithoutPipelinesTheSecondRowMovesLeft)
{
    server.setFeatures({libkorInterface::AppFeatureCloudConnectionProfile});
    show();
    ASSERT_TRUE(waitUntil([&] { return !item(QStringLiteral("Pipelines"))->isVisibleTo(frame); }));
    const auto column = [&](const char *title) { return item(QString::fromLatin1(title))->x(); };
    EXPECT_EQ(column("Snippets"), column("Connections"));
    EXPECT_EQ(column("Virtual Groups"), column("Queries"));
    EXPECT_EQ(column("Personal Profile"), column("Model Workspaces"));
    EXPECT_GT(item(QStringLiteral("Snippets"))->y(), item(QStringLiteral("Connections"))->y());
}

// The sync section's commands, hidden with it, still do their work: "Not
// Now" marks sync as set up, the dialog's OK stores the choice, and each
// goes to the cloud; a cancelled dialog sends nothing.
TEST_F(CloudUsageFrameSignedInTest, TheSyncChoicesReachTheCloud)
{
    show();
    EXPECT_TRUE(frame->plPersonalProfileFirstTime->isVisibleTo(frame->plUsagePersonalProfile))
        << "sync is not set up yet";
    EXPECT_EQ(frame->laPersonalProfileSync->text(), QStringLiteral("Sync is Off"));

    // Answers the "Manage Sync" dialog once it is up.
    const auto answer = [](std::function<void(TPersonalProfileManageDialog *)> work) {
        auto *timer = new QTimer;
        timer->setInterval(20);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, work] {
            auto *dialog = qobject_cast<TPersonalProfileManageDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            timer->stop();
            timer->deleteLater();
            work(dialog);
        });
        timer->start();
    };
    const auto sent = [&] {
        int count = 0;
        for (const StandInRequest &request : server.requests())
            count += request.target.endsWith("/user/personalProfileSettings");
        return count;
    };

    answer([](TPersonalProfileManageDialog *dialog) { dialog->btCancel->click(); });
    QTest::mouseClick(frame->btPersonalProfileManage, Qt::LeftButton);
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(), 0);

    QTest::mouseClick(frame->btPersonalProfileNotNow, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sentSettings().value("enableSync").toBool(); }));
    EXPECT_FALSE(sentSettings().value("syncTableProfile").toBool());
    ASSERT_TRUE(waitUntil([&] { return !frame->plPersonalProfileFirstTime->isVisibleTo(frame->plUsagePersonalProfile); }));

    answer([](TPersonalProfileManageDialog *dialog) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(dialog->imgTableProfile, &release);
        dialog->btOK->click();
    });
    QTest::mouseClick(frame->btPersonalProfileTurnOnSync, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return sentSettings().value("syncTableProfile").toBool(); }));
    EXPECT_TRUE(sentSettings().value("enableSync").toBool());
    EXPECT_FALSE(sentSettings().value("syncServerProfile").toBool());
    ASSERT_TRUE(waitUntil([&] { return frame->laPersonalProfileSync->text() == QStringLiteral("Sync is On"); }));
    EXPECT_EQ(item(QStringLiteral("Table Profiles"))->SubIconResource(), QStringLiteral("SYNC_ON_16"));
    EXPECT_EQ(item(QStringLiteral("Connection Profiles"))->SubIconResource(), QStringLiteral("SYNC_OFF_16"));
    EXPECT_FALSE(frame->plUsagePersonalProfile->isVisibleTo(frame));
}

} // namespace
