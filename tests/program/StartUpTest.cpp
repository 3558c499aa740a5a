// Start-up and shut-down against a libkor whose answers the test steers.
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CONotificationCenter.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "ZParser.h"
#include "ZelmoraInitialization.h"
#include "ZelmoraProgram.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libpell.h"
#include "libvask.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zplatform::LoadStatusNotLoaded;

// Runs start-up and shut-down inside the test process, so what they leave in globals and in the
// environment would reach the next test. SetUp therefore puts the steering variables, the search
// folder and the dialog hook into a known state, and TearDown takes them back. A test sets its own
// steering after SetUp and before StartUpApplication, then judges by the globals, the logged calls
// and the caught message texts.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        logPath = folder.filePath(QStringLiteral("calls.log"));
        qputenv("ZELMORA_STEER_LOG", QFile::encodeName(logPath));
        qputenv("ZELMORA_DOCUMENTS_DIR", QFile::encodeName(folder.path()));
        // Cleared here as well as in TearDown, since a value inherited from the shell that runs
        // the tests would steer them too.
        qunsetenv("ZELMORA_STEER_MISSING");
        qunsetenv("ZELMORA_STEER_UNCONFIRMED");
        zplatform::RuntimeLibrary::setSearchFolder(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("steered")));
        // Message boxes are answered with OK at once and only their text is kept, so no test waits
        // for a user. The hook captures this fixture, so it must be taken out before the fixture
        // is gone.
        zplatform::SetMessageDialogHook([this](zplatform::MessageType, const QString &text, unsigned) {
            boxes << text;
            return int(zplatform::mrOk);
        });
    }

    void TearDown() override
    {
        // Comes first, while the hook and the search folder still stand, so a box shown during
        // shut-down is caught too. Tests that have already shut down make this a second call.
        ShutDownApplication();
        zplatform::SetMessageDialogHook({});
        zplatform::RuntimeLibrary::setSearchFolder({});
        qunsetenv("ZELMORA_STEER_LOG");
        qunsetenv("ZELMORA_STEER_MISSING");
        qunsetenv("ZELMORA_STEER_UNCONFIRMED");
    }

    // The logged calls in order, one per line. A log that can't be opened gives an empty list, the
    // same as a log without calls.
    QStringList calls() const
    {
        QFile log(logPath);
        if (!log.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Uses EXPECT throughout, so one leftover doesn't hide the others.
    void expectNothingLeft() const
    {
        EXPECT_EQ(CoreContextHandle, nullptr);
        EXPECT_EQ(CoreFacade, nullptr);
        EXPECT_EQ(CoreObjectFetcher, nullptr);
        EXPECT_EQ(ThreadCenter, nullptr);
        EXPECT_EQ(NotificationCenter, nullptr);
        EXPECT_EQ(LibkorHandle(), nullptr);
        EXPECT_EQ(LibvaskHandle(), nullptr);
        EXPECT_EQ(LibpellHandle(), nullptr);
        EXPECT_EQ(ZParserHandle(), nullptr);
    }

    QTemporaryDir folder;
    QString logPath;
    // Texts of the boxes in the order they were shown.
    QStringList boxes;
};

// The order matters: tests compare the log with this whole list or with its first entries.
const QStringList allChecks = {
    QStringLiteral("loadMySQLLibrary"),     QStringLiteral("loadPostgreSQLLibrary"),
    QStringLiteral("setOracleClientLibraryPath"), QStringLiteral("loadSQLiteLibrary"),
    QStringLiteral("loadMongoDBLibrary"),   QStringLiteral("loadJavaScriptEngine"),
    QStringLiteral("loadODBCLibrary"),
};

TEST_F(StartUpTest, EverythingPresentMakesTheContextAndTheFiveObjects)
{
    StartUpApplication();

    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(ClientLibrariesFound);
    EXPECT_EQ(CoreContextVersion, 111);
    ASSERT_NE(CoreContextHandle, nullptr);
    ASSERT_NE(CoreFacade, nullptr);
    EXPECT_EQ(CoreFacade->FCCHandle, CoreContextHandle);
    ASSERT_NE(CoreObjectFetcher, nullptr);
    EXPECT_EQ(CoreObjectFetcher->FCCHandle, CoreContextHandle);
    EXPECT_NE(ThreadCenter, nullptr);
    EXPECT_NE(NotificationCenter, nullptr);
    // The seven checks fill entries 0 to 6 and contextCreate is entry 7, so what shut-down logs
    // begins at entry 8.
    EXPECT_EQ(calls(), allChecks + QStringList{QStringLiteral("contextCreate")});

    ShutDownApplication();
    expectNothingLeft();
    // The context goes after the facade, then the client libraries are
    // released in their order (none for PostgreSQL and JavaScript).
    EXPECT_EQ(calls().mid(allChecks.size() + 1),
              (QStringList{QStringLiteral("contextDestroy"), QStringLiteral("unloadMySQLLibrary"),
                           QStringLiteral("unloadOracleClientLibrary"), QStringLiteral("unloadSQLiteLibrary"),
                           QStringLiteral("unloadMongoDBLibrary"), QStringLiteral("unloadODBCLibrary")}));
}

// One row of the table: the value given to ZELMORA_STEER_MISSING and the full text of the box it
// must lead to. The two names can differ, as "JavaScript" and "JavaScript engine" do.
struct MissingCase {
    const char *library;
    const char *box;
    int checksRun; // how many of allChecks ran, the failing one included
};

class MissingClientLibrary : public StartUpTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingClientLibrary, FirstMissingOneEndsStartUp)
{
    const MissingCase &c = GetParam();
    qputenv("ZELMORA_STEER_MISSING", c.library);
    StartUpApplication();

    EXPECT_EQ(boxes, QStringList{QString::fromLatin1(c.box)});
    EXPECT_FALSE(ClientLibrariesFound);
    EXPECT_EQ(CoreContextHandle, nullptr);
    EXPECT_EQ(CoreFacade, nullptr);
    EXPECT_EQ(ThreadCenter, nullptr);
    EXPECT_EQ(NotificationCenter, nullptr);
    // Start-up stops at the failing check. With SQLite missing, checksRun is 4: MySQL, PostgreSQL,
    // the Oracle path and SQLite are logged, MongoDB and later ones are not.
    EXPECT_EQ(calls(), allChecks.mid(0, c.checksRun));
    // The program block ends at once, silently.
    EXPECT_EQ(ApplicationMain(), 0);
    EXPECT_EQ(boxes.size(), 1);

    ShutDownApplication();
    expectNothingLeft();
    // No context was made, so shut-down must not destroy one.
    EXPECT_FALSE(calls().contains(QStringLiteral("contextDestroy")));
}

// The counts go from 2 to 4 because the third call, setOracleClientLibraryPath, has no row here.
INSTANTIATE_TEST_SUITE_P(
    Table, MissingClientLibrary,
    ::testing::Values(MissingCase{"MySQL", "Missing required library MySQL", 1},
                      MissingCase{"PostgreSQL", "Missing required library PostgreSQL", 2},
                      MissingCase{"SQLite", "Missing required library SQLite", 4},
                      MissingCase{"MongoDB", "Missing required library MongoDB", 5},
                      MissingCase{"JavaScript", "Missing required library JavaScript engine", 6},
                      MissingCase{"ODBC", "Missing required library ODBC", 7}));

TEST_F(StartUpTest, UnconfirmedContextIsReportedAndNotKept)
{
    qputenv("ZELMORA_STEER_UNCONFIRMED", "1");
    StartUpApplication();

    EXPECT_EQ(boxes, QStringList{QStringLiteral("Could not initialize LibKor")});
    // The client library checks have passed by then; only the context fails, so this flag stays
    // true while the handle is null.
    EXPECT_TRUE(ClientLibrariesFound);
    EXPECT_EQ(CoreContextHandle, nullptr);
    EXPECT_EQ(CoreFacade, nullptr);
    EXPECT_EQ(ApplicationMain(), 0);
    ShutDownApplication();
    expectNothingLeft();
}

TEST_F(StartUpTest, DamagedCoreLibraryStopsBeforeTheChecks)
{
    // The file exists under the right name but can't be loaded, which tests a failed load, not an
    // absent file.
    QFile damaged(folder.filePath(QStringLiteral("libkor.so")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a library");
    damaged.close();
    // The drawing library is taken only from the searched folder.
    ASSERT_TRUE(QFile::link(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("libzdrawing.so")),
                            folder.filePath(QStringLiteral("libzdrawing.so"))));
    // Replaces the steered folder chosen in SetUp, so the damaged file is the one found.
    zplatform::RuntimeLibrary::setSearchFolder(folder.path());

    StartUpApplication();
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Missing required library libkor.so, 80")});
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(ClientLibrariesFound);
    EXPECT_EQ(CoreContextHandle, nullptr);
    ShutDownApplication();
    expectNothingLeft();
}

TEST_F(StartUpTest, ShutDownAfterNothingStartedIsHarmless)
{
    ShutDownApplication();
    expectNothingLeft();
    EXPECT_TRUE(boxes.isEmpty());
}

} // namespace
