// The cloud message window: the last upload result, the conflict details
// fetched on a worker thread, closing during that fetch, and the placement
// kept apart for the two uses.
#include "CMCloud.h"
#include "CloudMessage.h"
#include "Localization.h"
#include "WindowPlacement.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPlainTextEdit>
#include <QSemaphore>
#include <QTemporaryDir>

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
    auto *window = TBaseForm::Create<TCloudMessageForm>();
    window->SetFetchConflictDetails([&release](TCMCloud *) {
        release.acquire();
        return QStringLiteral("Finance / Sales: changed here since revision 1, the cloud holds revision 2\n");
    });
    window->PrepareShowConflictDetails(&cloud);
    EXPECT_TRUE(window->ThreadActive());
    EXPECT_EQ(window->windowTitle(), Localization::rsCMProcessing + QStringLiteral(" -- Zelmora Cloud - ") +
                                         Localization::rsCMConflictFiles);
    release.release();
    ASSERT_TRUE(waitUntil([window] { return !window->ThreadActive(); }));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelmora Cloud - ") + Localization::rsCMConflictFiles);
    EXPECT_TRUE(window->meGeneral->toPlainText().contains(QStringLiteral("revision 2")));
    window->Free();
}

TEST_F(CloudMessageTest, TheWindowClosesDuringTheFetchAndTheLateResultIsDropped)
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
    EXPECT_TRUE(window->close());
    window->Free();
    release.release();
    ASSERT_TRUE(fetched.tryAcquire(1, 5000));
    // The worker hands its result to a window that is gone.
    ThreadCenter->WaitThreadsTerminate();
}

TEST_F(CloudMessageTest, EachUseKeepsItsOwnPlacement)
{
    auto *window = TBaseForm::Create<TCloudMessageForm>();
    window->PrepareShowPendingResult(&cloud);
    EXPECT_EQ(window->size(), QSize(window->ScaleValue(800), window->ScaleValue(480)));
    window->show();
    window->resize(640, 300);
    window->close();
    window->Free();

    window = TBaseForm::Create<TCloudMessageForm>();
    window->PrepareShowPendingResult(&cloud);
    EXPECT_EQ(window->size(), QSize(640, 300));
    window->Free();

    window = TBaseForm::Create<TCloudMessageForm>();
    window->SetFetchConflictDetails([](TCMCloud *) { return QString(); });
    window->PrepareShowConflictDetails(&cloud);
    EXPECT_EQ(window->size(), QSize(window->ScaleValue(800), window->ScaleValue(480)));
    ASSERT_TRUE(waitUntil([window] { return !window->ThreadActive(); }));
    window->Free();
}

} // namespace
