#include "libpatchy.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zplatform;

namespace {

class LibpatchyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        settings.applicationDataFolder = root.path();
        SetMessageDialogHook([this](MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(mrOk);
        });
        LoadLibpatchy();
        ASSERT_EQ(LibpatchyLoadStatus(), LoadStatusLoaded);
    }
    void TearDown() override
    {
        UnloadLibpatchy();
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
    }

    // An update package waiting in the updater folder.
    QString placePackage()
    {
        const QString path = QDir(root.path()).filePath(ObtainUpdatePackageName());
        QFile package(path);
        EXPECT_TRUE(package.open(QIODevice::WriteOnly));
        package.write("PK\x03\x04 anything at all");
        return path;
    }

    QTemporaryDir root;
    UpdaterSettings settings;
    QStringList boxes;
};

TEST_F(LibpatchyTest, WithNoFeedACheckFindsNoUpdate)
{
    UpdaterSetupProduct(settings);
    UpdaterApplyProxySettings(settings);

    qint32 major = -1, minor = -1, revision = -1;
    const char *message = nullptr;
    const char *address = nullptr;
    EXPECT_EQ(patchy::updateCheck(0, &major, &minor, &revision, &message, &address), UpdaterNoError);
    // The newest release known is the one running, with nothing to fetch.
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(revision, 8);
    ASSERT_NE(message, nullptr);
    ASSERT_NE(address, nullptr);
    EXPECT_STREQ(message, "");
    EXPECT_STREQ(address, "");

    EXPECT_EQ(patchy::updateDownload("https://example.invalid/plotforge3_en_x64_update.zip"), UpdaterConnectionError);
    EXPECT_EQ(patchy::updateProgress(), 0.0);
    EXPECT_TRUE(boxes.isEmpty());
}

TEST_F(LibpatchyTest, NoPackageMeansNothingToInstall)
{
    UpdaterSetupProduct(settings);
    EXPECT_FALSE(InstallPendingUpdate(settings));
}

TEST_F(LibpatchyTest, PackageWhoseHashNoCheckRecordedIsRefused)
{
    UpdaterSetupProduct(settings);
    qint32 major, minor, revision;
    const char *message, *address;
    patchy::updateCheck(1, &major, &minor, &revision, &message, &address);
    const QString package = placePackage();

    EXPECT_FALSE(InstallPendingUpdate(settings));
    EXPECT_TRUE(QFile::exists(package)) << "a refused package is left alone";
    UpdaterAfterQuit();
}

TEST_F(LibpatchyTest, LoaderFailuresAreReportedAndInstallAnswersFalse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString target = folder.filePath(QString::fromLatin1(LibpatchyFileName));
    RuntimeLibrary::setSearchFolder(folder.path());
    placePackage();

    struct Case {
        QByteArray content; // empty: a copy of another in-house library
        quint8 status;
        QString box;
    };
    const Case cases[] = {
        {"not a library", LoadStatusFileMissing,
         QStringLiteral("Missing required library libpatchy.so, %1").arg(RuntimeLibrary::ErrorBadLibrary)},
        {{}, LoadStatusEntryMissing, QStringLiteral("libpatchy function cannot be linked")},
    };
    for (const Case &c : cases) {
        UnloadLibpatchy();
        QFile::remove(target);
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libpell.so")),
                                    target));
        } else {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        boxes.clear();
        LoadLibpatchy();
        EXPECT_EQ(LibpatchyLoadStatus(), c.status);
        EXPECT_EQ(boxes, QStringList{c.box});
        EXPECT_EQ(patchy::updateInstallPending, nullptr);

        UpdaterSetupProduct(settings);
        UpdaterApplyProxySettings(settings);
        EXPECT_FALSE(InstallPendingUpdate(settings));
        UpdaterAfterQuit();
    }
}

TEST(LibpatchyNames, PackageAndUpdaterFolder)
{
    EXPECT_EQ(ObtainUpdatePackageName(), QStringLiteral("plotforge3_en_x64_update.zip"));
    UpdaterSettings settings;
    for (const QString &root : {QStringLiteral("/data/Zelmora Plotforge"), QStringLiteral("/data/Zelmora Plotforge/")}) {
        settings.applicationDataFolder = root;
        EXPECT_EQ(ObtainUpdaterFolder(settings), QStringLiteral("/data/Zelmora Plotforge"));
    }
}

} // namespace
