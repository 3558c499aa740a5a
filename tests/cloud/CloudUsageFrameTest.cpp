// The usage frame of an account that is not signed in, and of one signed
// in to the loopback cloud: the figures the cloud sends, the layout the
// instance's features ask for, and the personal-profile sync choices that
// reach the cloud.
#include "CloudUsageFrame.h"

#include "CloudButton.h"
#include "CloudWindowFixture.h"
#include "CMCloud.h"
#include "PersonalProfileManageDialog.h"
#include "DarkTheme.h"
#include "ThemeColors.h"
#include "UsageItem.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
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
        host->resize(700, 700);
        host->show();
        frame = open();
        ASSERT_TRUE(waitUntil([&] { return !frame->UsageActionInProgress(); }));
    }
    // A frame whose fetch has only started.
    TCloudUsageFrame *open()
    {
        auto *made = new TCloudUsageFrame(host);
        made->resize(700, 700);
        made->SetFormID(host->FormID());
        made->SetCMCloud(cloudObject);
        made->PrepareShow();
        made->show();
        return made;
    }
    QRect placeOf(const QWidget *control) const
    {
        return QRect(control->mapTo(frame, QPoint(0, 0)), control->size());
    }
    static QColor textColour(const QWidget *control) { return control->palette().color(QPalette::WindowText); }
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

// The header: the avatar, the name beside it, the grey ID under it; the
// usage heading, the bar and the description under it, right-aligned where
// the bar ends; the items start where the heading does.
TEST_F(CloudUsageFrameSignedInTest, TheHeaderAndTheUsageStandWhereTheyBelong)
{
    server.setQuota({{"used", 120}, {"total", 1000}, {"connections", 120}});
    show();
    EXPECT_EQ(placeOf(frame->imgUserAvatar), QRect(36, 23 + 3, 120, 120));
    EXPECT_EQ(placeOf(frame->laUserName).left(), 36 + 120 + 40);
    EXPECT_EQ(frame->laUserName->font().pointSize(), 12);
    EXPECT_EQ(placeOf(frame->laUserID).left(), placeOf(frame->laUserName).left());
    EXPECT_EQ(placeOf(frame->laUserID).top(), placeOf(frame->laUserName).bottom() + 2);
    EXPECT_EQ(frame->laUserID->font().pointSize(), 10);
    EXPECT_EQ(textColour(frame->laUserID), ColorToQColor(clBtnShadow));
    EXPECT_EQ(frame->laPlanType->text(), QStringLiteral("Usage"));
    EXPECT_EQ(frame->laPlanType->font().pointSize(), 13);

    const QRect track = placeOf(frame->plTotalUnit);
    EXPECT_EQ(track.left(), 36);
    EXPECT_EQ(track.width(), 620);
    EXPECT_EQ(track.height(), 5);
    EXPECT_EQ(track.left(), placeOf(frame->laPlanType).left());
    EXPECT_EQ(frame->UsedBarWidth(), 620 * 120 / 1000);
    EXPECT_EQ(frame->plTotalUnit->grab().toImage().pixelColor(610, 2), QColor(228, 228, 228));

    EXPECT_EQ(frame->laUnitDescription->text(), QStringLiteral("120 of 1000 Units Used"));
    EXPECT_EQ(placeOf(frame->laUnitDescription).right() + 1, 656);
    EXPECT_EQ(textColour(frame->laUnitDescription), ColorToQColor(clGrayText));
    EXPECT_EQ(placeOf(frame->UsageItems().first()).left(), 36);
    EXPECT_EQ(textColour(frame->laSignOut), ColorToQColor(clGrayText));
    EXPECT_EQ(textColour(frame->laManageAccount), QColor(58, 173, 218));
    EXPECT_TRUE(frame->imgCloudAvatar->isHidden());
}

// The quota's status colours the bar, and at the limit the description too.
TEST_F(CloudUsageFrameSignedInTest, TheQuotaStatusColoursTheBarAndAtTheLimitTheDescription)
{
    const struct {
        int status;
        QColor bar;
        bool redText;
    } cases[] = {{0, QColor(58, 173, 218), false}, {1, QColor(247, 162, 51), false}, {2, QColor(249, 90, 73), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        server.setQuota({{"used", 900}, {"total", 1000}, {"status", c.status}});
        delete frame;
        show();
        EXPECT_EQ(frame->UsedBarColour(), c.bar);
        EXPECT_EQ(frame->plTotalUnit->grab().toImage().pixelColor(4, 2), c.bar);
        EXPECT_EQ(textColour(frame->laUnitDescription), c.redText ? QColor(249, 90, 73) : ColorToQColor(clGrayText));
    }
}

// While the figures are fetched nothing old stands as if current: only the
// description says that they are loading.
TEST_F(CloudUsageFrameSignedInTest, WhileAFetchRunsOnlyTheDescriptionSaysSo)
{
    server.setQuota({{"used", 120}, {"total", 1000}, {"connections", 120}});
    show();
    ASSERT_EQ(item(QStringLiteral("Connections"))->Subtitle(), QStringLiteral("120 Units"));
    delete frame;
    frame = open(); // its fetch has not been answered yet
    ASSERT_TRUE(frame->UsageActionInProgress());
    EXPECT_EQ(frame->laUnitDescription->text(), QStringLiteral("Loading..."));
    EXPECT_EQ(frame->laPlanType->text(), QStringLiteral("--"));
    EXPECT_EQ(frame->UsedBarWidth(), 0);
    EXPECT_EQ(frame->UsageItems().first()->Title(), QStringLiteral("--"));
    for (TUsageItem *kind : frame->UsageItems().mid(1))
        EXPECT_EQ(kind->Subtitle(), QStringLiteral("--")) << kind->Title().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !frame->UsageActionInProgress(); }));
    EXPECT_EQ(frame->laPlanType->text(), QStringLiteral("Usage"));
    EXPECT_EQ(item(QStringLiteral("Connections"))->Subtitle(), QStringLiteral("120 Units"));
}

// On the dark background the header and the usage are written light, the
// grey texts in the theme's grey, the track in its dark grey.
TEST_F(CloudUsageFrameSignedInTest, TheDarkThemeWritesTheHeaderAndTheUsageLight)
{
    const bool savedDark = AppDarkMode();
    SetAppDarkMode(true);
    server.setQuota({{"used", 120}, {"total", 1000}, {"connections", 120}});
    show();
    const QImage track = frame->plTotalUnit->grab().toImage();
    SetAppDarkMode(savedDark);
    for (QWidget *text : std::initializer_list<QWidget *>{frame->laUserName, frame->laPlanType})
        EXPECT_GT(textColour(text).lightness(), 200) << text->objectName().toStdString();
    for (QWidget *grey : std::initializer_list<QWidget *>{frame->laUserID, frame->laUnitDescription, frame->laSignOut})
        EXPECT_EQ(textColour(grey), QColor(176, 176, 176));
    EXPECT_EQ(track.pixelColor(610, 2), QColor(86, 86, 86));
    EXPECT_EQ(item(QStringLiteral("Connections"))->FSubtitle->palette().color(QPalette::WindowText),
              QColor(176, 176, 176));
}

// A right click on the avatar offers its two commands.
TEST_F(CloudUsageFrameSignedInTest, TheAvatarsMenuOffersChooseAndRemove)
{
    show();
    host->show();
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(60, 60), frame->imgUserAvatar->mapToGlobal(QPoint(60, 60)));
    QApplication::sendEvent(frame->imgUserAvatar, &click);
    ASSERT_TRUE(waitUntil([&] { return frame->PopupMenuAvatar->isVisible(); }, 2000));
    QStringList texts;
    for (QAction *action : frame->PopupMenuAvatar->actions())
        texts << action->text();
    frame->PopupMenuAvatar->hide();
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Choose Avatar"), QStringLiteral("Remove Avatar")}));
}

} // namespace
