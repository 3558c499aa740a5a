// The cloud message window: the last upload result, the conflict details
// fetched on a worker thread, closing refused during that fetch, and the placement
// kept apart for the two uses.
#include "CMCloud.h"
#include "CloudMessage.h"
#include "Localization.h"
#include "WindowPlacement.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

class CloudMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        previousSettings = qgetenv("ZELMORA_SETTINGS_DIR");
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toLocal8Bit());
        saved = ThreadCenter;
        ThreadCenter = new TZelmoraThreadCenter;
        cloud.FDisplayName_Cache = QStringLiteral("Zelmora Cloud");
        cloud.FLastUploadResult_Cache = QStringLiteral("Finance / Sales: Uploaded\n");
    }
    void TearDown() override
    {
        delete ThreadCenter;
        ThreadCenter = saved;
        qputenv("ZELMORA_SETTINGS_DIR", previousSettings);
    }
    static bool waitUntil(const std::function<bool()> &done)
    {
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }

    // A conflict window whose details arrive once release is released.
    TCloudMessageForm *conflictWindowHeldBy(QSemaphore &release)
    {
        auto *window = TBaseForm::Create<TCloudMessageForm>();
        window->SetFetchConflictDetails([&release](TCMCloud *) {
            release.acquire();
            return QStringLiteral("Finance / Sales: changed here since revision 1, the cloud holds revision 2\n");
        });
        window->PrepareShowConflictDetails(&cloud);
        return window;
    }

    QTemporaryDir settings;
    QByteArray previousSettings;
    TZelmoraThreadCenter *saved = nullptr;
    TCMPublicCloud cloud;
};

TEST_F(CloudMessageTest, TheLastUploadResultShowsUnderTheCloudsName)
{
    auto *window = TBaseForm::Create<TCloudMessageForm>();
    window->PrepareShowPendingResult(&cloud);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelmora Cloud - ") + Localization::rsCMLastUploadResult);
    EXPECT_EQ(window->meGeneral->toPlainText(), QStringLiteral("Finance / Sales: Uploaded\n"));
    EXPECT_TRUE(window->meGeneral->isReadOnly());
    EXPECT_EQ(window->IconIndex(), 336);
    window->Free();

    TCMCloud privateCloud;
    window = TBaseForm::Create<TCloudMessageForm>();
    window->PrepareShowPendingResult(&privateCloud);
    EXPECT_EQ(window->IconIndex(), 352);
    window->Free();
}

TEST_F(CloudMessageTest, TheConflictDetailsArriveAfterProcessing)
{
    QSemaphore release;
    TCloudMessageForm *window = conflictWindowHeldBy(release);
    EXPECT_TRUE(window->ThreadActive());
    EXPECT_EQ(window->windowTitle(), Localization::rsCMProcessing + QStringLiteral(" -- Zelmora Cloud - ") +
                                         Localization::rsCMConflictFiles);
    release.release();
    ASSERT_TRUE(waitUntil([window] { return !window->ThreadActive(); }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelmora Cloud - ") + Localization::rsCMConflictFiles);
    EXPECT_TRUE(window->meGeneral->toPlainText().contains(QStringLiteral("revision 2")));
    window->Free();
}

// While the details are on their way the window stays, whether the user
// presses Escape or the title bar's close; once they are shown it closes.
TEST_F(CloudMessageTest, ClosingWaitsForTheConflictDetails)
{
    QSemaphore release;
    TCloudMessageForm *window = conflictWindowHeldBy(release);
    bool stayedOpen = false;
    QTimer::singleShot(100, window, [&] {
        QTest::keyClick(window->meGeneral, Qt::Key_Escape);
        window->close();
        stayedOpen = window->isVisible() && window->ThreadActive();
        release.release();
        waitUntil([window] { return !window->ThreadActive(); });
        QTest::keyClick(window->meGeneral, Qt::Key_Escape);
    });
    QTimer::singleShot(8000, window, [window] { window->hide(); }); // a window that never closes fails, not hangs
    window->ShowModal();
    EXPECT_TRUE(stayedOpen) << "closing is refused while the fetch runs";
    EXPECT_FALSE(window->ThreadActive()) << "Escape closed the window once the details were shown";
    EXPECT_TRUE(window->meGeneral->toPlainText().contains(QStringLiteral("revision 2")));
    window->Free();
}

// A window freed by its opener during the fetch drops the late result.
TEST_F(CloudMessageTest, AResultThatComesBackAfterTheWindowIsGoneIsDropped)
{
    QSemaphore release, fetched;
    auto *window = TBaseForm::Create<TCloudMessageForm>();
    window->SetFetchConflictDetails([&](TCMCloud *) {
        release.acquire();
        fetched.release();
        return QStringLiteral("late");
    });
    window->PrepareShowConflictDetails(&cloud);
    window->show();
    window->Free();
    release.release();
    ASSERT_TRUE(fetched.tryAcquire(1, 5000));
    // The worker hands its result to a window that is gone.
    ThreadCenter->WaitThreadsTerminate();
}

// A window comes back where the user left it, with its size, apart for
// the two uses; one never placed opens 800 x 480 in the screen's centre.
TEST_F(CloudMessageTest, EachUseKeepsItsOwnPlacement)
{
    const auto noFetch = [](TCMCloud *) { return QString(); };
    struct Use {
        const char *name;
        bool upload;
        QRect left; // where the user leaves the window
    };
    for (const Use &use : {Use{"last upload result", true, QRect(50, 60, 600, 300)},
                           Use{"conflict files", false, QRect(80, 40, 500, 360)}}) {
        SCOPED_TRACE(use.name);
        const auto open = [&] {
            auto *window = TBaseForm::Create<TCloudMessageForm>();
            window->SetFetchConflictDetails(noFetch);
            if (use.upload)
                window->PrepareShowPendingResult(&cloud);
            else
                window->PrepareShowConflictDetails(&cloud);
            window->show();
            EXPECT_TRUE(waitUntil([window] { return !window->ThreadActive(); }));
            return window;
        };
        auto *window = open();
        EXPECT_EQ(window->size(), QSize(window->ScaleValue(800), window->ScaleValue(480)));
        const QRect screen = window->screen()->availableGeometry();
        EXPECT_LE(qAbs(window->frameGeometry().center().x() - screen.center().x()), 8) << "never placed: centred";
        window->move(use.left.topLeft());
        window->resize(use.left.size());
        window->close();
        window->Free();

        window = open();
        EXPECT_EQ(window->size(), use.left.size());
        EXPECT_EQ(window->pos(), use.left.topLeft()) << "reopens where it was left";
        window->Free();
    }
}

} // namespace
