// The cloud manager window while the signed-in account's state moves under
// it: a storage notice that arrives, the window closed over an unread one,
// and a request from elsewhere in the program to show an account.
#include "CloudWindowFixture.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMCloud.h"
#include "CMContext.h"
#include "CONotificationCenter.h"
#include "CloudLoginFrame.h"
#include "CloudManagerForm.h"
#include "ZelmoraRoutines_LibKor.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

namespace {

class CloudManagerTest : public CloudWindowTest {
protected:
    std::unique_ptr<TCloudManagerForm> openManager()
    {
        std::unique_ptr<TCloudManagerForm> made(TBaseForm::Create<TCloudManagerForm>());
        made->FCMContext = ApplicationContext();
        made->FCMCloudHandleDefault = cloud;
        made->PrepareShow();
        return made;
    }
    // The stand-in reports the storage limit reached; the account learns it.
    void storageLimitReached()
    {
        server.setUsageExceed(2, 1700000000);
        facade.zelmoraSyncFetchUserInfoAndQuotaAsync(PublicCloud);
        // An open window fetches too: the answer that counts is the one
        // that carries the notice.
        ASSERT_TRUE(waitUntil([this] {
            refetchCloud();
            return !cloudObject->FUsageExceedHistoryRead_Cache;
        }));
    }
    // Red pixels at the right end of node's row, as the screen shows it:
    // what the tree last painted, not a fresh rendering.
    static int redDotPixels(QTreeWidget *tree, QTreeWidgetItem *node)
    {
        QWidget *view = tree->viewport();
        QWidget *top = view->window();
        const QPoint at = view->mapTo(top, QPoint(0, 0));
        const QImage shot = top->screen()
                                ->grabWindow(top->winId(), at.x(), at.y(), view->width(), view->height())
                                .toImage()
                                .convertToFormat(QImage::Format_ARGB32);
        const QRect row = tree->visualItemRect(node);
        int red = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = qMax(0, row.right() - 16); x <= row.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                red += c.red() > 200 && c.green() < 140 && c.blue() < 140;
            }
        return red;
    }
};

TEST_F(CloudManagerTest, AStorageNoticeThatArrivesWhileTheWindowIsOpenGetsTheRedDot)
{
    {
        std::unique_ptr<TCloudManagerForm> form = openManager();
        form->show();
        QTreeWidget *tree = form->Tree();
        QTreeWidgetItem *node = form->FindNodeByCloudHandle(cloud);
        ASSERT_NE(node, nullptr);
        waitUntil([] { return false; }, 100);
        ASSERT_EQ(redDotPixels(tree, node), 0) << "nothing to see yet";

        storageLimitReached();
        EXPECT_TRUE(waitUntil([&] { return redDotPixels(tree, node) > 10; }, 2000))
            << "the notice is unread: the node asks for attention";
    }
    FreeAllCMBaseWrappers();
}

// However the user closes the window, the notice on screen counts as seen:
// the service is told, and the program's cloud user information follows.
TEST_F(CloudManagerTest, ClosingTheWindowMarksTheShownStorageNoticeRead)
{
    int userInfoUpdates = 0;
    SetCloudManagerUserInfoChanged([&userInfoUpdates] { ++userInfoUpdates; });
    enum Way { CloseButton, EscapeKey };
    for (const Way way : {CloseButton, EscapeKey}) {
        SCOPED_TRACE(way == CloseButton ? "Close" : "Escape");
        storageLimitReached();
        const int updatesBefore = userInfoUpdates;
        {
            std::unique_ptr<TCloudManagerForm> form = openManager();
            QTimer::singleShot(50, form.get(), [&form, way] {
                if (way == CloseButton)
                    QTest::mouseClick(form->CloseButton(), Qt::LeftButton);
                else
                    QTest::keyClick(form->Tree(), Qt::Key_Escape);
            });
            form->ShowModal();
        }
        EXPECT_TRUE(waitUntil([this] { return server.usageExceedRead(); }, 5000)) << "the service was told";
        EXPECT_TRUE(waitUntil([&] { return userInfoUpdates == updatesBefore + 1; }, 5000));
    }
    SetCloudManagerUserInfoChanged(nullptr);
    FreeAllCMBaseWrappers();
}

// Another part of the program asks for an account's page with a user name
// for its sign-in box: the window selects it and fills the box in.
TEST_F(CloudManagerTest, ARequestToOpenAnAccountSelectsItAndFillsInTheUserName)
{
    facade.zelmoraSyncSignOut(cloud, cloud);
    ASSERT_TRUE(waitFor("ZwsSignedOut"));
    refetchCloud();
    {
        std::unique_ptr<TCloudManagerForm> form = openManager();
        form->show();
        QTreeWidget *tree = form->Tree();
        ASSERT_EQ(tree->topLevelItemCount(), 2);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
        ASSERT_NE(tree->currentItem(), form->FindNodeByCloudHandle(cloud)) << "the advertisement is shown";

        void *userInfo = facade.variantMapCreate();
        facade.variantMapSet(userInfo, QStringLiteral("username"), facade.variantCreateString(QStringLiteral("kim@example.com")));
        NotificationCenter->postNotification(QStringLiteral("RequestOpenCloudManager"), cloud, userInfo);
        facade.variantMapDelete(userInfo);

        ASSERT_TRUE(waitUntil([&] { return tree->currentItem() == form->FindNodeByCloudHandle(cloud); }))
            << "the account is selected";
        TCloudLoginFrame *login = nullptr;
        for (TCloudLoginFrame *frame : form->findChildren<TCloudLoginFrame *>())
            if (frame->isVisible())
                login = frame;
        ASSERT_NE(login, nullptr);
        EXPECT_EQ(login->edSignInID->text(), QStringLiteral("kim@example.com"));

        // Without a user name the account is still selected, the box kept.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(tree->topLevelItem(1)).center());
        NotificationCenter->postNotification(QStringLiteral("RequestOpenCloudManager"), cloud, nullptr);
        ASSERT_TRUE(waitUntil([&] { return tree->currentItem() == form->FindNodeByCloudHandle(cloud); }));
        EXPECT_EQ(login->edSignInID->text(), QStringLiteral("kim@example.com"));
    }
    FreeAllCMBaseWrappers();
}

} // namespace
