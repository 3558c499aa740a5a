// Two copies of the real program: the second hands its parameters to the
// first and ends.
#include "RealProgramFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <signal.h>

namespace {

// A whole start of a copy that hands its file over: loading the libraries,
// then up to three waits of the hand-over. On a busy machine that takes far
// longer than on an idle one.
constexpr int StartAndHandOverMs = 60000;

class SecondInstanceTest : public RealProgramTest {
protected:
    void SetUp() override
    {
        RealProgramTest::SetUp();
        environment.insert(QStringLiteral("ZELMORA_DOCUMENTS_DIR"), folder.path());
        environment.insert(QStringLiteral("ZELMORA_SETTINGS_DIR"), folder.filePath(QStringLiteral("settings")));
    }
};

TEST_F(SecondInstanceTest, SecondStartWithAFileHandsItOverAndEnds)
{
    ASSERT_TRUE(startFirst()) << first.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(ZELMORA_PROGRAM_PATH), {folder.filePath(QStringLiteral("sales.zbi"))});
    ASSERT_TRUE(second.waitForFinished(StartAndHandOverMs));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    // The first copy goes on running.
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A kept file too large to read at start is set aside with a message; the
// message waits for the loop, so the first copy still comes to listen for
// other copies, and a second one started meanwhile hands its file over.
TEST_F(SecondInstanceTest, AKeptFileSetAsideAtStartHoldsNeitherTheStartNorASecondCopysFile)
{
    const QString settings = folder.filePath(QStringLiteral("settings"));
    ASSERT_TRUE(QDir().mkpath(settings));
    {
        QFile big(QDir(settings).filePath(QStringLiteral("LocalConnections.json")));
        ASSERT_TRUE(big.open(QIODevice::WriteOnly));
        ASSERT_TRUE(big.resize(qint64(5) << 20));
    }
    // The message of the file set aside does not keep the first copy from
    // coming to listen, whoever reads it.
    ASSERT_GE(startFirstTimed(), 0) << "the first copy never listened: " << first.readAllStandardError().toStdString();
    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(ZELMORA_PROGRAM_PATH), {folder.filePath(QStringLiteral("sales.zbi"))});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_FALSE(QDir(settings).entryList({QStringLiteral("LocalConnections.too-large-*.json")}, QDir::Files).isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
}

// A first copy that is stopped (SIGSTOP) while a second one starts with a
// file: the second waits, says that the running copy does not answer and
// ends with an error; it never takes the first one's place. Once the first
// goes on, a third copy's file reaches it.
TEST_F(SecondInstanceTest, ASecondStartFacingAStoppedFirstCopySaysSoAndNeverDisplacesIt)
{
    ASSERT_TRUE(startFirst()) << first.readAllStandardError().toStdString();
    const QStringList file = {folder.filePath(QStringLiteral("sales.zbi"))};
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    QProcess second;
    second.setProcessEnvironment(environment);
    second.start(QStringLiteral(ZELMORA_PROGRAM_PATH), file);
    const bool ended = second.waitForFinished(40000);
    ::kill(pid_t(first.processId()), SIGCONT);
    ASSERT_TRUE(ended);
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_NE(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("does not answer"));

    QProcess third;
    third.setProcessEnvironment(environment);
    third.start(QStringLiteral(ZELMORA_PROGRAM_PATH), file);
    ASSERT_TRUE(third.waitForFinished(StartAndHandOverMs)) << third.readAllStandardError().toStdString();
    EXPECT_EQ(third.exitCode(), 0) << third.readAllStandardError().toStdString();
    EXPECT_TRUE(zplatform::InstanceChannel::probe(channel)) << "the first copy is still reachable";
    EXPECT_EQ(first.state(), QProcess::Running);
}

} // namespace
