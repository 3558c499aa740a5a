// The update dialog over a fake updater: which releases are offered, the
// 23-hour rule of the automatic check, skipped releases, a missing feed, the
// error texts, and the download with its restart.
#include "UpdateDialog.h"

#include "../common/LoopbackHttpServer.h"
#include "../common/UpdateSigningKey.h"
#include "../common/UsageRun.h"
#include "DarkThemeControls.h"
#include "RuntimeLibrary.h"
#include "libpatchy.h"
#include "libpell.h"
#include "PlotforgeMainForm.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using zplatform::SettingsKey;
using zplatform::SettingsRoot;

// Runs the dialog against three fake updater operations that read and write the fixture's members,
// and against a temporary settings folder. A test sets the answer, download result or progress,
// calls ShowUpdateDialog, and then looks at the dialog's stage, texts and buttons. With no thread
// center, a check or download has finished by the time the call or click returns, so the tests
// need no waiting.
class UpdateDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settings.isValid());
        savedSettingsDir = qgetenv("ZELMORA_SETTINGS_DIR");
        qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        // Results come back at once, on this thread.
        savedThreadCenter = ThreadCenter;
        ThreadCenter = nullptr;
        UpdateRestartRequested = false;
        // A feed address must be stored, or the dialog asks nothing at all. Names under .invalid
        // are reserved and never resolve.
        write(UpdateFeedURLValue, QStringLiteral("https://updates.invalid/feed"));
        // The operations are, in order, the check, the download and the progress query. They
        // capture the fixture and read its members when called, so a test can change an outcome
        // after SetUp.
        SetUpdaterOperations({[this](bool autoCheck) {
                                  ++checks;
                                  lastAutoFlag = autoCheck;
                                  return answer;
                              },
                              [this](const QByteArray &address) {
                                  downloadedAddress = address;
                                  return downloadResult;
                              },
                              [this] { return progress; }});
    }
    void TearDown() override
    {
        // The dialog goes first, while the operations it may use still exist. The operations are
        // then replaced, because they capture this fixture, which is about to be destroyed.
        FreeUpdateDialog();
        SetUpdaterOperations({});
        ThreadCenter = savedThreadCenter;
        UpdateRestartRequested = false;
        qputenv("ZELMORA_SETTINGS_DIR", savedSettingsDir);
    }

    void write(const QString &name, const QString &value)
    {
        SettingsKey key;
        ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, UpdateSettingsKey, true));
        ASSERT_TRUE(key.writeString(name, value));
    }
    // Gives no value when the settings key cannot be opened, so a test can tell a setting that was
    // never written from one that is empty.
    std::optional<QString> read(const QString &name)
    {
        SettingsKey key;
        if (!key.openReadOnly(SettingsRoot::CurrentUser, UpdateSettingsKey))
            return std::nullopt;
        return key.readString(name);
    }
    // Sets only the version and package address. An error left in the answer by an earlier check
    // stays, which is why tests that use errors reset the whole answer.
    void release(qint32 major, qint32 minor, qint32 revision)
    {
        answer.Major = major;
        answer.Minor = minor;
        answer.Revision = revision;
        answer.FileUrl = QStringLiteral("https://updates.invalid/package.zip");
    }
    // Asks for the dialog on each use instead of keeping a reference, as several tests free it
    // halfway and go on with a new one.
    TUpdateDialogForm &dialog() { return *UpdateDialog(); }

    QTemporaryDir settings;
    QByteArray savedSettingsDir;
    TZelmoraThreadCenter *savedThreadCenter = nullptr;
    TUpdaterCheckAnswer answer;
    int checks = 0;
    bool lastAutoFlag = false;
    qint32 downloadResult = 0;
    QByteArray downloadedAddress;
    double progress = 0.0;
};

struct ReleaseCase {
    qint32 major, minor, revision;
    TUpdateStage stage;
};

TEST_F(UpdateDialogTest, OffersEveryLaterReleaseOfTheRunningMajorVersionOnly)
{
    // The running release is 3.0.8. Equal or older releases and other major versions, even the
    // higher 4.1.9, are not offered. 3.2.0 and 3.1.0 are offered although their revision 0 is
    // below 8, so the minor number counts before the revision. The last row must stay 3.1.0,
    // because the text checks after the loop read the dialog it leaves.
    const ReleaseCase cases[] = {
        {3, 0, 8, usNoUpdate},        {3, 0, 7, usNoUpdate},        {2, 9, 9, usNoUpdate},
        {4, 0, 0, usNoUpdate},        {4, 1, 9, usNoUpdate},        {3, 0, 9, usUpdateAvailable},
        {3, 2, 0, usUpdateAvailable}, {3, 1, 0, usUpdateAvailable},
    };
    for (const ReleaseCase &c : cases) {
        SCOPED_TRACE(JoinReleaseVersion(c.major, c.minor, c.revision).toStdString());
        release(c.major, c.minor, c.revision);
        // The same dialog serves all the rows, so this also shows that a new manual check replaces
        // the stage left by the one before.
        ShowUpdateDialog(false, nullptr);
        EXPECT_EQ(dialog().Stage(), c.stage);
        EXPECT_TRUE(dialog().isVisible());
    }
    EXPECT_EQ(dialog().laTitle->text(), QStringLiteral("A new version is available!"));
    EXPECT_EQ(dialog().laMessage->text(), QStringLiteral("Zelmora BI 3.1.0 is now available (you have 3.0.8). "
                                                         "Would you like to download the new version now?"));
    // A manual check offers no skipping and no reminder.
    EXPECT_FALSE(dialog().btSkip->isVisibleTo(&dialog()));
    EXPECT_FALSE(dialog().btRemind->isVisibleTo(&dialog()));
    EXPECT_TRUE(dialog().btDownload->isVisibleTo(&dialog()));
    EXPECT_TRUE(dialog().btClose->isVisibleTo(&dialog()));
}

TEST_F(UpdateDialogTest, UpToDateSaysSoAndRecordsTheCheck)
{
    release(3, 0, 8);
    ShowUpdateDialog(false, nullptr);
    EXPECT_EQ(dialog().laTitle->text(), QStringLiteral("Zelmora is up to date"));
    const std::optional<QString> stored = read(UpdateLastCheckTimeValue);
    ASSERT_TRUE(stored.has_value());
    // The time is stored as a decimal count of seconds. Five seconds of tolerance cover the delay
    // between the check and this comparison.
    EXPECT_LE(qAbs(stored->toLongLong() - LocalTimeAsUnixSeconds()), 5);
}

TEST_F(UpdateDialogTest, SkippedReleaseIsHiddenOnlyFromTheAutomaticCheck)
{
    // The stored version equals the offered one. The automatic check still asks the updater, as
    // the count of 1 shows, but then treats the release as no update and stays hidden. The manual
    // check ignores the stored version.
    write(UpdateAutoSkipVersionValue, QStringLiteral("3.0.9"));
    release(3, 0, 9);
    ShowUpdateDialog(true, nullptr);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(lastAutoFlag);
    EXPECT_EQ(dialog().Stage(), usNoUpdate);
    EXPECT_FALSE(dialog().isVisible());

    ShowUpdateDialog(false, nullptr);
    EXPECT_EQ(dialog().Stage(), usUpdateAvailable);
    EXPECT_TRUE(dialog().isVisible());
}

TEST_F(UpdateDialogTest, AutomaticCheckFindingAnUpdateShowsAndCanSkipIt)
{
    release(3, 1, 0);
    ShowUpdateDialog(true, nullptr);
    ASSERT_EQ(dialog().Stage(), usUpdateAvailable);
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(dialog().btSkip->isVisibleTo(&dialog()));
    EXPECT_TRUE(dialog().btRemind->isVisibleTo(&dialog()));
    EXPECT_FALSE(dialog().btClose->isVisibleTo(&dialog()));

    // Skipping stores the offered version as text, in the same form that the automatic check
    // compares with in the test above, and closes the dialog.
    dialog().btSkip->click();
    EXPECT_EQ(read(UpdateAutoSkipVersionValue), QStringLiteral("3.1.0"));
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(UpdateDialogTest, AutomaticCheckRunsOnlyWhenTheLastCheckIsOldOrUnreadable)
{
    const qint64 now = LocalTimeAsUnixSeconds();
    // The interval is 23 × 3600 = 82800 seconds, and a check exactly that old is already due. The
    // row with 82700 is 100 seconds short, which leaves room for a slow run before it would become
    // due. Absent, empty, non-numeric and fractional values count as no usable time, so a check
    // runs.
    const struct {
        std::optional<QString> lastCheck;
        bool due;
    } cases[] = {
        {std::nullopt, true},
        {QString(), true},
        {QStringLiteral("yesterday"), true},
        {QStringLiteral("12.5"), true},
        {QString::number(now - 82800), true},
        {QString::number(now - 82700), false},
        {QString::number(now), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lastCheck.value_or(QStringLiteral("<absent>")).toStdString());
        {
            // The inner block closes the key before the dialog reads the settings. The value is
            // deleted first, because the previous row's check may have written one and the absent
            // case needs it gone.
            SettingsKey key;
            ASSERT_TRUE(key.open(SettingsRoot::CurrentUser, UpdateSettingsKey, true));
            key.deleteValue(UpdateLastCheckTimeValue);
            if (c.lastCheck)
                key.writeString(UpdateLastCheckTimeValue, *c.lastCheck);
        }
        // A new dialog starts at usInitialized. When no check is due it must still be at that
        // stage, which a dialog left from the previous row could not show.
        FreeUpdateDialog();
        checks = 0;
        release(3, 0, 8);
        ShowUpdateDialog(true, nullptr);
        EXPECT_EQ(checks, c.due ? 1 : 0);
        EXPECT_EQ(dialog().Stage(), c.due ? usNoUpdate : usInitialized);
        EXPECT_FALSE(dialog().isVisible());
    }
}

TEST_F(UpdateDialogTest, TheDialogIsWindowColouredWithItsBlueTitleInBothThemes)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    for (const TZelmoraTheme theme : {themeWindows, themeDark}) {
        ZelmoraOptions.ZelmoraTheme = theme;
        // The old dialog is freed after the theme changes, so that the next one is built under the
        // new theme.
        FreeUpdateDialog();
        ShowUpdateDialog(false, {});
        TUpdateDialogForm &form = dialog();
        const QColor background = form.palette().color(form.backgroundRole());
        // Light: the system's window colour, white here; dark: the dark window colour.
        if (theme == themeDark)
            EXPECT_LT(background.lightness(), 80) << background.name().toStdString();
        else
            EXPECT_GT(background.lightness(), 200) << background.name().toStdString();
        // The title keeps one fixed blue in both themes, while the background has to change.
        EXPECT_EQ(form.laTitle->palette().color(QPalette::WindowText), QColor(77, 131, 184)) << int(theme);
        const QImage shot = form.grab().toImage();
        // Samples a painted pixel near the lower left corner, since a correct palette alone does
        // not prove that the window is drawn in that colour. It must be dark exactly when the
        // theme is dark.
        const QColor corner = shot.pixelColor(2, shot.height() - 3);
        EXPECT_EQ(corner.lightness() < 80, theme == themeDark) << corner.name().toStdString();
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

TEST_F(UpdateDialogTest, WithoutAFeedNothingIsAskedAndTheDialogSaysSo)
{
    // An empty address means no feed. The fake answer holds a newer release all the same, so a
    // check that was made by mistake would show as an offer and in the count.
    write(UpdateFeedURLValue, QString());
    release(3, 1, 0);
    ShowUpdateDialog(false, nullptr);
    EXPECT_EQ(checks, 0);
    // The stage is the same as for an up-to-date program, so this flag and the title are what tell
    // the two cases apart.
    EXPECT_TRUE(dialog().NoFeedConfigured());
    EXPECT_EQ(dialog().Stage(), usNoUpdate);
    EXPECT_EQ(dialog().laTitle->text(), QStringLiteral("No update feed is configured"));
    EXPECT_TRUE(dialog().btClose->isVisibleTo(&dialog()));
    EXPECT_FALSE(read(UpdateLastCheckTimeValue).has_value());

    // The automatic check stays invisible.
    FreeUpdateDialog();
    ShowUpdateDialog(true, nullptr);
    EXPECT_FALSE(dialog().isVisible());
}

// Every check the user starts is recorded as the updater window opening and
// closing, with or without a feed to ask.
TEST_F(UpdateDialogTest, EveryCheckIsRecordedAsTheUpdaterOpeningAndClosing)
{
    // Usage records go to a temporary documents folder. The variable is set before the library is
    // loaded and put back only after it is unloaded.
    QTemporaryDir documents;
    ASSERT_TRUE(documents.isValid());
    const QByteArray savedDocuments = qgetenv("ZELMORA_DOCUMENTS_DIR");
    qputenv("ZELMORA_DOCUMENTS_DIR", documents.path().toUtf8());
    LoadLibpell();
    ASSERT_EQ(LibpellLoadStatus(), zplatform::LoadStatusLoaded);
    StatSendLaunchEvent();

    const QStringList checked = {QStringLiteral("Event:OnlineUpdater:OpenForm"),
                                 QStringLiteral("Event:OnlineUpdater:CloseForm")};
    // Two rounds, first without and then with a feed. Each frees its dialog at the end, so the
    // next check opens a new one and adds its own pair of events.
    for (const bool withFeed : {false, true}) {
        write(UpdateFeedURLValue, withFeed ? QStringLiteral("https://updates.invalid/feed") : QString());
        release(3, 0, 8);
        ShowUpdateDialog(false, nullptr);
        EXPECT_EQ(dialog().Stage(), usNoUpdate) << withFeed;
        FreeUpdateDialog();
    }
    const QJsonObject run = usagerun::currentRun();
    // Joining the names compares their order as well as their number: the launch, then open and
    // close twice, five events in all. A mismatch prints both whole sequences.
    EXPECT_EQ(usagerun::eventNames(run).join(QLatin1Char('|')).toStdString(),
              (QStringList{QStringLiteral("Event:App:Launch")} + checked + checked).join(QLatin1Char('|')).toStdString());
    EXPECT_EQ(run.value(QStringLiteral("formsOpened")).toInt(), 2);
    EXPECT_EQ(run.value(QStringLiteral("formsClosed")).toInt(), 2);

    UnloadLibpell();
    qputenv("ZELMORA_DOCUMENTS_DIR", savedDocuments);
}

// The program's own icon stands beside the dialog's texts, and the system
// warning icon in its place once the check failed.
TEST_F(UpdateDialogTest, TheProgramsIconShowsBesideTheTextsAndTheWarningAfterAnError)
{
    release(3, 0, 9);
    ShowUpdateDialog(false, nullptr);
    ASSERT_EQ(dialog().Stage(), usUpdateAvailable);
    EXPECT_TRUE(dialog().imgAppIcon->isVisibleTo(&dialog()));
    EXPECT_FALSE(dialog().imgAppIcon->pixmap().isNull());
    EXPECT_FALSE(dialog().imgWarning->isVisibleTo(&dialog()));

    // Starts the second half with a new dialog and a blank answer, so neither the earlier offer
    // nor its version can affect the error stage.
    FreeUpdateDialog();
    answer = {};
    answer.Error = 2;
    ShowUpdateDialog(false, nullptr);
    ASSERT_EQ(dialog().Stage(), usError);
    EXPECT_FALSE(dialog().imgAppIcon->isVisibleTo(&dialog()));
    EXPECT_TRUE(dialog().imgWarning->isVisibleTo(&dialog()));
}

TEST_F(UpdateDialogTest, ErrorsShowTheirMessages)
{
    // Code 6 appends the server's own message, or the text of code 1 when that message is empty.
    // The unlisted code 9 also falls back to the text of code 1. The other codes have fixed texts.
    const struct {
        qint32 code;
        QString releaseMessage;
        QString text;
    } cases[] = {
        {1, {}, QStringLiteral("Unknown Internal Error")},
        {2, {}, QStringLiteral("There is a problem connecting the server, please try again later.")},
        {3, {}, QStringLiteral("Couldn't write updates to disk.")},
        {4, {}, QStringLiteral("A problem occurred while starting up the updater.")},
        {5, {}, QStringLiteral("Couldn't connect to server, please check your connection settings.")},
        {6, {}, QStringLiteral("The server encountered a problem and cannot continue:\r\nUnknown Internal Error")},
        {6, QStringLiteral("Maintenance"),
         QStringLiteral("The server encountered a problem and cannot continue:\r\nMaintenance")},
        {7, {},
         QStringLiteral("The downloaded package's signature does not match the update key, so it was deleted and "
                        "will not be installed.")},
        {9, {}, QStringLiteral("Unknown Internal Error")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // Clears the previous row's message, so that the text under test depends only on this
        // row's code and message.
        answer = {};
        answer.Error = c.code;
        answer.Message = c.releaseMessage;
        ShowUpdateDialog(false, nullptr);
        EXPECT_EQ(dialog().Stage(), usError);
        EXPECT_EQ(dialog().laTitle->text(), QStringLiteral("An error was encountered"));
        EXPECT_EQ(dialog().laMessage->text(), c.text);
        EXPECT_TRUE(dialog().imgWarning->isVisibleTo(&dialog()));
        EXPECT_FALSE(dialog().imgAppIcon->isVisibleTo(&dialog()));
    }
    // Failed checks are not recorded as checks.
    EXPECT_FALSE(read(UpdateLastCheckTimeValue).has_value());
}

TEST_F(UpdateDialogTest, DownloadShowsProgressAndOffersTheRestart)
{
    release(3, 0, 9);
    ShowUpdateDialog(false, nullptr);
    // A fraction of 0.4257 is 42.57 percent, shown with one decimal as 42.6%. The bar counts in
    // thousandths, so 425.7 rounds to 426. The timer's handler is called directly instead of
    // waiting for a tick.
    progress = 0.4257;
    dialog().tmProgressTimer();
    EXPECT_EQ(dialog().laProgress->text(), QStringLiteral("42.6%"));
    EXPECT_EQ(dialog().pbDownload->value(), 426);

    // The fake download returns 0, which means success, and it finishes within the click, so the
    // completed stage can be checked on the next lines.
    dialog().btDownload->click();
    EXPECT_EQ(downloadedAddress, QByteArray("https://updates.invalid/package.zip"));
    ASSERT_EQ(dialog().Stage(), usDownloadComplete);
    EXPECT_FALSE(dialog().tmProgress->isActive());
    EXPECT_TRUE(dialog().btRestart->isVisibleTo(&dialog()));
    EXPECT_TRUE(dialog().btRestartLater->isVisibleTo(&dialog()));

    // A later manual call checks nothing and offers the restart again.
    ShowUpdateDialog(false, nullptr);
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(dialog().Stage(), usDownloadComplete);

    int closed = 0;
    // This call supplies a callback for the dialog that is already waiting for the restart. The
    // click must set the restart flag, run the callback once and hide the dialog.
    ShowUpdateDialog(false, [&closed] { ++closed; });
    dialog().btRestart->click();
    EXPECT_TRUE(UpdateRestartRequested);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(dialog().isVisible());
}

TEST_F(UpdateDialogTest, FailedDownloadEndsInTheErrorStage)
{
    release(3, 0, 9);
    // A failed download uses the same codes as a failed check, so 3 gives the disk message that
    // the error table lists for it.
    downloadResult = 3;
    ShowUpdateDialog(false, nullptr);
    dialog().btDownload->click();
    EXPECT_EQ(dialog().Stage(), usError);
    EXPECT_EQ(dialog().laMessage->text(), QStringLiteral("Couldn't write updates to disk."));
}

TEST_F(UpdateDialogTest, RestartWithoutCallbackOnlySetsTheFlag)
{
    release(3, 0, 9);
    // No callback is given, so the click must cope with an empty one and still set the flag and
    // close.
    ShowUpdateDialog(false, nullptr);
    dialog().btDownload->click();
    dialog().btRestart->click();
    EXPECT_TRUE(UpdateRestartRequested);
    EXPECT_FALSE(dialog().isVisible());
}

// The dialog over the updater library itself, asking a feed on a loopback
// server: a newer release is offered and fetched, a package whose signature
// fails is refused, the running release is up to date, and a feed that does
// not answer is reported.
class UpdateDialogFeedTest : public UpdateDialogTest {
protected:
    // The base SetUp runs first, because it installs the fakes and writes a placeholder feed
    // address. Both are replaced here: empty operations send the dialog to the library, and the
    // settings then name the loopback feed and the matching public key.
    void SetUp() override
    {
        UpdateDialogTest::SetUp();
        SetUpdaterOperations({});
        ASSERT_TRUE(data.isValid());
        LoadLibpatchy();
        ASSERT_EQ(LibpatchyLoadStatus(), zplatform::LoadStatusLoaded);
        UpdaterSettings updater;
        // The library keeps its downloaded package in this folder, which is where package() looks
        // for it.
        updater.applicationDataFolder = data.path();
        UpdaterSetupProduct(updater);
        write(UpdateFeedURLValue, QString::fromStdString(server.url("/feed.json")));
        write(UpdatePublicKeyValue, key.publicPem());
    }
    void TearDown() override
    {
        // The base frees the dialog and must do so before the library that the dialog calls is
        // unloaded.
        UpdateDialogTest::TearDown();
        UnloadLibpatchy();
    }
    // Publishes a release on the loopback server. The version needs three parts separated by dots.
    // The signature is always made over the unaltered package; when tampered is set, one byte of
    // the served copy differs while the length stays the same, so only the signature check can
    // notice it.
    void offer(const char *version, bool tampered)
    {
        const QByteArray package(32 * 1024, 'p');
        QByteArray served = package;
        if (tampered)
            served[7] = 'q';
        const QStringList parts = QString::fromLatin1(version).split(QLatin1Char('.'));
        server.answer("/feed.json", {200,
                                     QStringLiteral(R"({"major":%1,"minor":%2,"revision":%3,"package":"u.zip",)"
                                                    R"("signature":"%4"})")
                                         .arg(parts[0], parts[1], parts[2], QString::fromLatin1(key.signBase64(package)))
                                         .toStdString(),
                                     "application/json"});
        // The feed names the package as plain "u.zip", without a host or folder, and it is served
        // beside the feed under the same server.
        server.answer("/u.zip", {200, served.toStdString()});
    }
    QString package() const { return QDir(data.path()).filePath(ObtainUpdatePackageName()); }

    QTemporaryDir data;
    LoopbackHttpServer server;
    UpdateSigningKey key;
};

TEST_F(UpdateDialogFeedTest, OffersTheFeedsReleaseAndDownloadsOnlyASignedPackage)
{
    offer("3.0.9", false);
    ShowUpdateDialog(false, nullptr);
    ASSERT_EQ(dialog().Stage(), usUpdateAvailable);
    EXPECT_EQ(dialog().laMessage->text(),
              QStringLiteral("Zelmora BI 3.0.9 is now available (you have 3.0.8). Would you like to download the new "
                             "version now?"));
    dialog().btDownloadClick();
    EXPECT_EQ(dialog().Stage(), usDownloadComplete);
    EXPECT_TRUE(QFile::exists(package()));
    // Removes the accepted package, so that the last check of this test can only be about the
    // altered one.
    QFile::remove(package());

    // A finished download is offered for the restart until the program
    // ends; a new run of the dialog fetches the altered package.
    FreeUpdateDialog();
    offer("3.0.9", true);
    ShowUpdateDialog(false, nullptr);
    ASSERT_EQ(dialog().Stage(), usUpdateAvailable);
    dialog().btDownloadClick();
    // The file must be gone as well as the error shown, since a refused package left on disk could
    // still be picked up later.
    EXPECT_EQ(dialog().Stage(), usError);
    EXPECT_TRUE(dialog().laMessage->text().startsWith(QStringLiteral("The downloaded package's signature")));
    EXPECT_FALSE(QFile::exists(package()));
}

TEST_F(UpdateDialogFeedTest, RunningReleaseIsUpToDateAndASilentFeedIsAnError)
{
    offer("3.0.8", false);
    ShowUpdateDialog(false, nullptr);
    EXPECT_EQ(dialog().Stage(), usNoUpdate);
    EXPECT_EQ(dialog().laTitle->text(), QStringLiteral("Zelmora is up to date"));

    std::string closed;
    {
        // The server lives only inside this block. Its address was valid, but nothing listens
        // there once the block ends, so the check fails to connect without depending on an outside
        // host.
        LoopbackHttpServer gone;
        closed = gone.url("/feed.json");
    }
    write(UpdateFeedURLValue, QString::fromStdString(closed));
    // The dialog from the first half is used again, so its up-to-date stage must give way to the
    // connection error.
    ShowUpdateDialog(false, nullptr);
    EXPECT_EQ(dialog().Stage(), usError);
    EXPECT_EQ(dialog().laMessage->text(),
              QStringLiteral("Couldn't connect to server, please check your connection settings."));
}

} // namespace
