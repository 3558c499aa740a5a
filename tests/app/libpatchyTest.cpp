/*
 * Tests an update library through its loader and entry points, from checking a feed to downloading
 * a package and installing one that waits on disk. The base fixture loads the library, keeps its
 * files in a temporary folder and records message boxes instead of showing them. The feed fixture
 * adds a loopback server and a signing key, so the whole path runs without an outside network.
 * Order matters: the settings are handed over before a check, and a download accepts only the
 * address that the last check named.
 */
#include "libpatchy.h"

#include "../common/LoopbackHttpServer.h"
#include "../common/UpdateSigningKey.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <tuple>
#include <vector>

using namespace zplatform;

namespace {

class LibpatchyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed assertion in SetUp makes the test body be skipped, so no test runs without a
        // folder or with the library not loaded.
        ASSERT_TRUE(root.isValid());
        settings.applicationDataFolder = root.path();
        // Installed before the library is loaded, so that a failure to load is recorded too.
        // Answering at once keeps a test from waiting for a click.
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
        // The search folder and the dialog hook outlast a test, and the hook points into this
        // fixture, so both are put back before the next one starts.
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
    }

    // An update package waiting in the updater folder.
    QString placePackage()
    {
        const QString path = QDir(root.path()).filePath(ObtainUpdatePackageName());
        QFile package(path);
        // An EXPECT is used because ASSERT returns without a value and so does not compile in a
        // function that returns one.
        EXPECT_TRUE(package.open(QIODevice::WriteOnly));
        package.write("PK\x03\x04 anything at all");
        // The file is closed, and its contents written out, when the local QFile is destroyed on
        // return; a caller can use the path straight away.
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

    // Start values that no release has, so the numbers checked below must have been written by the
    // call.
    qint32 major = -1, minor = -1, revision = -1;
    const char *message = nullptr;
    const char *address = nullptr;
    EXPECT_EQ(patchy::updateCheck(0, &major, &minor, &revision, &message, &address), UpdaterNoError);
    // The newest release known is the one running, with nothing to fetch.
    EXPECT_EQ(major, 3);
    EXPECT_EQ(minor, 0);
    EXPECT_EQ(revision, 8);
    // The strings must be set even when there is nothing to tell: empty, not null, so callers can
    // read them without a test.
    ASSERT_NE(message, nullptr);
    ASSERT_NE(address, nullptr);
    EXPECT_STREQ(message, "");
    EXPECT_STREQ(address, "");

    // No check has named a package, so this address is turned down. The .invalid domain is
    // reserved and never resolves, so the test cannot reach a real host.
    EXPECT_EQ(patchy::updateDownload("https://example.invalid/plotforge3_en_x64_update.zip"), UpdaterConnectionError);
    EXPECT_EQ(patchy::updateProgress(), 0.0);
    EXPECT_TRUE(boxes.isEmpty());
}

// With an empty updater folder the installer has nothing to start, and answers false without this
// being an error.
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
    // With no feed set, this check names no package, so nothing on record vouches for the file
    // placed next.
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
    // A package is waiting, so the false answers below come from the library that failed to load
    // and not from an empty folder.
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
        // SetUp has already loaded the real library, and a previous case may have left its own
        // state, so each case starts from unloaded.
        UnloadLibpatchy();
        // QFile::copy refuses to overwrite, so the file of the previous case has to go first.
        QFile::remove(target);
        // The two cases fail at different steps. Plain text cannot be loaded at all, while the
        // other in-house library loads but lacks the entry points looked up in it.
        if (c.content.isEmpty()) {
            ASSERT_TRUE(QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libpell.so")),
                                    target));
        } else {
            // The QFile is local to this block, so the text is on disk before the loader looks for
            // it.
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        boxes.clear();
        LoadLibpatchy();
        EXPECT_EQ(LibpatchyLoadStatus(), c.status);
        // Exactly one box for each failure, whichever step failed.
        EXPECT_EQ(boxes, QStringList{c.box});
        // No entry point may stay set after a failed load, as it would point into a library that
        // is no longer in use.
        EXPECT_EQ(patchy::updateInstallPending, nullptr);

        // The wrappers are called with the entry points unset; they must return quietly, and the
        // install must answer false.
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
    // A root with or without a final slash must give the same folder, without the slash.
    for (const QString &root : {QStringLiteral("/data/Zelmora Plotforge"), QStringLiteral("/data/Zelmora Plotforge/")}) {
        settings.applicationDataFolder = root;
        EXPECT_EQ(ObtainUpdaterFolder(settings), QStringLiteral("/data/Zelmora Plotforge"));
    }
}

} // namespace

// The updater against a feed on a loopback server: what a check reports, and
// which downloaded packages are kept.
namespace {

// The library is set up a second time here, now with a feed and a key, after the base fixture has
// loaded it.
class LibpatchyFeedTest : public LibpatchyTest {
protected:
    void SetUp() override
    {
        LibpatchyTest::SetUp();
        // The address comes from the running server, so it can only be filled in at run time and
        // must be in the settings before they are handed over.
        settings.feedAddress = QString::fromStdString(server.url("/feed.json"));
        settings.publicKey = key.publicPem();
        UpdaterSetupProduct(settings);
        UpdaterApplyProxySettings(settings);
    }

    void offer(const std::string &feed, int status = 200)
    {
        server.answer("/feed.json", {status, feed, "application/json"});
    }
    // A release 3.0.9 whose package the key signs (or, with tampered, a
    // package whose bytes differ from the signed ones).
    void offerSignedPackage(bool tampered)
    {
        // The signature is made over this copy. QByteArray shares its data until written to, so
        // changing served below leaves both this one and packageBytes as they were.
        const QByteArray signedBytes = packageBytes;
        QByteArray served = packageBytes;
        // Flips the lowest bit of one byte, turning 'z' (0x7A) into '{' (0x7B). The length stays
        // the same, so only the signature can tell the difference.
        if (tampered)
            served[100] = char(served[100] ^ 1);
        // The package address is relative to the feed, so it resolves to the /pkg/update.zip
        // answered below.
        offer(R"({"major":3,"minor":0,"revision":9,"message":"Faster charts","package":"pkg/update.zip",)"
              R"("signature":")" +
              key.signBase64(signedBytes).toStdString() + "\"}");
        server.answer("/pkg/update.zip", {200, served.toStdString(), "application/zip", 4096, 5});
    }

    // The -1 defaults show when a check left a number untouched.
    struct Checked {
        TUpdaterError error;
        qint32 major = -1, minor = -1, revision = -1;
        QString message, address;
    };
    Checked check()
    {
        Checked c{};
        const char *message = nullptr, *address = nullptr;
        c.error = patchy::updateCheck(0, &c.major, &c.minor, &c.revision, &message, &address);
        // Copied into QStrings at once, so a result stays usable whatever the library does with
        // its own text at the next call.
        c.message = QString::fromUtf8(message);
        c.address = QString::fromUtf8(address);
        return c;
    }
    QString packagePath() const { return QDir(root.path()).filePath(ObtainUpdatePackageName()); }

    LoopbackHttpServer server;
    UpdateSigningKey key;
    QByteArray packageBytes = QByteArray(64 * 1024, 'z');
};

TEST_F(LibpatchyFeedTest, CheckReportsTheFeedsRelease)
{
    struct Case {
        std::string feed;
        qint32 major, minor, revision;
    };
    // The three numbers are enough for a valid feed, as the first case shows; message and package
    // may be left out. An absolute package address is accepted as well.
    const Case cases[] = {
        {R"({"major":3,"minor":0,"revision":8})", 3, 0, 8},
        {R"({"major":3,"minor":0,"revision":9,"message":"Faster charts","package":"pkg/u.zip"})", 3, 0, 9},
        {R"({"major":4,"minor":0,"revision":0,"package":"https://cdn.example/u.zip"})", 4, 0, 0},
    };
    for (const Case &c : cases) {
        offer(c.feed);
        const Checked got = check();
        SCOPED_TRACE(c.feed);
        EXPECT_EQ(got.error, UpdaterNoError);
        EXPECT_EQ(std::tie(got.major, got.minor, got.revision), std::tie(c.major, c.minor, c.revision));
    }
    // A package address is taken relative to the feed.
    offer(R"({"major":3,"minor":0,"revision":9,"message":"Faster charts","package":"pkg/u.zip"})");
    const Checked got = check();
    EXPECT_EQ(got.message, QStringLiteral("Faster charts"));
    // The last part of /feed.json is replaced, so pkg/u.zip becomes /pkg/u.zip on the same server.
    EXPECT_EQ(got.address, QString::fromStdString(server.url("/pkg/u.zip")));
}

TEST_F(LibpatchyFeedTest, BadAnswersAreServerErrors)
{
    struct Case {
        std::string feed;
        int status;
        const char *message;
    };
    // Each case fails for its own reason: the status, a body that is not JSON, a number given as
    // text, a fraction where a whole number is needed, and a package address with a file scheme. A
    // status other than success is reported by its number, whatever the body says.
    const Case cases[] = {
        {"gone", 404, "HTTP 404"},
        {"<html>maintenance</html>", 200, "The update feed did not answer with a release description."},
        {R"({"major":"3","minor":0,"revision":9})", 200, "The update feed did not answer with a release description."},
        {R"({"major":3,"minor":0.5,"revision":9})", 200, "The update feed did not answer with a release description."},
        {R"({"major":3,"minor":0,"revision":9,"package":"file:///etc/passwd"})", 200,
         "The update feed named a package address that is not a web address."},
    };
    for (const Case &c : cases) {
        offer(c.feed, c.status);
        const Checked got = check();
        SCOPED_TRACE(c.feed);
        EXPECT_EQ(got.error, UpdaterServerError);
        EXPECT_EQ(got.message, QString::fromLatin1(c.message));
        // No address is handed out along with an error, so a caller has nothing to download.
        EXPECT_TRUE(got.address.isEmpty());
    }
}

TEST_F(LibpatchyFeedTest, NoServerIsAConnectionStartError)
{
    std::string closedFeed;
    {
        // The server lives only in this block. Its address is kept while its port is closed again,
        // which gives an address where nothing listens.
        LoopbackHttpServer gone;
        closedFeed = gone.url("/feed.json");
    }
    UpdaterSetFeed(QString::fromStdString(closedFeed), settings.publicKey);
    // A feed that cannot be reached has its own code, apart from the one for a server that gave a
    // bad answer.
    EXPECT_EQ(check().error, UpdaterHTTPStartError);
}

TEST_F(LibpatchyFeedTest, SignedPackageIsKeptWithItsSignatureAndProgressReachesTheEnd)
{
    offerSignedPackage(false);
    const Checked found = check();
    ASSERT_EQ(found.error, UpdaterNoError);

    std::atomic<bool> done{false};
    std::vector<double> seen;
    // Written by the download thread and read only after join(), so it needs no atomic. It starts
    // as an error, so a call that never stored its result cannot pass.
    TUpdaterError result = UpdaterUnknownError;
    // The download blocks until it is done, so it runs on its own thread while this one polls the
    // progress. No ASSERT may stand before join(): leaving with a joinable std::thread ends the
    // process.
    std::thread download([&] {
        // The temporary byte array lives until the end of the full expression, so the pointer
        // stays valid during the whole call.
        result = patchy::updateDownload(found.address.toUtf8().constData());
        done = true;
    });
    while (!done) {
        seen.push_back(patchy::updateProgress());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    download.join();
    EXPECT_EQ(result, UpdaterNoError);
    EXPECT_EQ(patchy::updateProgress(), 1.0);
    // The progress may stand still between two polls but must never go back.
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](double p) { return p > 0.0 && p < 1.0; }))
        << "the progress is polled while the download runs";
    QFile package(packagePath());
    ASSERT_TRUE(package.open(QIODevice::ReadOnly));
    EXPECT_EQ(package.readAll(), packageBytes);
    // The signature is kept beside the package, since the installer checks the file again later;
    // the .part file must be gone once the download is complete.
    EXPECT_TRUE(QFile::exists(packagePath() + QStringLiteral(".sig")));
    EXPECT_FALSE(QFile::exists(packagePath() + QStringLiteral(".part")));
}

TEST_F(LibpatchyFeedTest, PackageWhoseSignatureFailsIsDeleted)
{
    struct Case {
        const char *what;
        bool tampered;
        bool keyKnown;
    };
    // Either half of the proof may be missing: bytes that do not match the signature although the
    // key is known, or correct bytes with no key to check them against.
    for (const Case &c : {Case{"altered bytes", true, true}, Case{"no update key set", false, false}}) {
        SCOPED_TRACE(c.what);
        UpdaterSetFeed(settings.feedAddress, c.keyKnown ? settings.publicKey : QString());
        offerSignedPackage(c.tampered);
        const Checked found = check();
        // The check itself still succeeds in both cases, because the signature is only tested
        // against the downloaded bytes.
        ASSERT_EQ(found.error, UpdaterNoError);
        EXPECT_EQ(patchy::updateDownload(found.address.toUtf8().constData()), UpdaterSignatureError);
        EXPECT_FALSE(QFile::exists(packagePath()));
        EXPECT_FALSE(QFile::exists(packagePath() + QStringLiteral(".part")));
    }
}

TEST_F(LibpatchyFeedTest, OnlyThePackageTheCheckNamedIsFetched)
{
    offerSignedPackage(false);
    ASSERT_EQ(check().error, UpdaterNoError);
    // The request count shows that the address is turned down before anything is sent, not after a
    // failed fetch.
    const int before = server.requests();
    EXPECT_EQ(patchy::updateDownload(server.url("/elsewhere.zip").c_str()), UpdaterConnectionError);
    EXPECT_EQ(server.requests(), before);
}

TEST_F(LibpatchyFeedTest, WaitingPackageIsInstalledOnlyWhenItsSignatureStillHolds)
{
    offerSignedPackage(false);
    const Checked found = check();
    ASSERT_EQ(patchy::updateDownload(found.address.toUtf8().constData()), UpdaterNoError);
    // Replaced on disk after the download: refused, and left where it is.
    QFile package(packagePath());
    // Opening for writing empties the file, so the new bytes stand beside the signature of the old
    // ones. It is closed before the install so that the installer sees them.
    ASSERT_TRUE(package.open(QIODevice::WriteOnly));
    package.write("PK\x03\x04 something else");
    package.close();
    EXPECT_FALSE(InstallPendingUpdate(settings));
    EXPECT_TRUE(QFile::exists(packagePath()));
}

} // namespace
