// The road test's program. Started plainly it is the test: it prepares a
// database and starts itself twice as the program. Started with
// ZELMORA_ROAD_PHASE it is the program, with the road's script riding along
// in its message loop.
#include "RoadScript.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The home of each start: settings, documents and the instance channel of
// their own, so nothing reaches the user's and a running copy is not asked.
struct RoadHome {
    // The folder is deleted with this object, so it has to outlive both starts: the second one
    // opens what the first one saved.
    QTemporaryDir folder;
    QString channel = QStringLiteral("zelmora-road-") + QUuid::createUuid().toString(QUuid::WithoutBraces);

    QProcessEnvironment Environment(const QString &phase) const
    {
        // Starts from the test's own environment, so variables such as ZELMORA_TEST_PG_HOST still
        // reach the program; only the entries below are replaced.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString home = folder.filePath(QStringLiteral("home"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        environment.insert(QStringLiteral("ZELMORA_SETTINGS_DIR"), folder.filePath(QStringLiteral("settings")));
        environment.insert(QStringLiteral("ZELMORA_DOCUMENTS_DIR"), folder.filePath(QStringLiteral("documents")));
        environment.insert(QStringLiteral("ZELMORA_INSTANCE_CHANNEL"), channel);
        // This variable turns the same executable from the test into the program, see main.
        environment.insert(QStringLiteral("ZELMORA_ROAD_PHASE"), phase);
        environment.insert(QStringLiteral("ZELMORA_ROAD_DIR"), folder.path());
        environment.insert(QStringLiteral("ZELMORA_ROAD_SHOTS"), QStringLiteral(ROAD_SCREENSHOT_DIR));
        return environment;
    }

    struct Run {
        // Stays -1 for a program that crashed or had to be killed, which no check for 0 lets
        // through.
        int exitCode = -1;
        bool finished = false;
        QString report;
        QString output;
    };
    // Runs one start to its end and blocks meanwhile. The results come back by two ways: the
    // merged output of the process and the report file that the script writes into the folder.
    Run Start(const QString &phase, const QStringList &arguments) const
    {
        QProcess program;
        program.setProcessEnvironment(Environment(phase));
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.start(QCoreApplication::applicationFilePath(), arguments);
        Run run;
        // Four minutes, longer than the three after which the script itself gives up; a hanging
        // road therefore normally ends on its own, with a report.
        run.finished = program.waitForFinished(240000);
        if (!run.finished) {
            program.kill();
            // Killing only asks for the end; this wait lets the process finish, so its exit status
            // and last output can be read.
            program.waitForFinished(5000);
        }
        run.exitCode = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
        run.output = QString::fromLocal8Bit(program.readAll());
        // The name must match the one RunProgramWithScript writes. Without the file the report
        // stays empty, and the checks for its last step fail.
        QFile report(folder.filePath(phase + QStringLiteral(".log")));
        if (report.open(QIODevice::ReadOnly))
            run.report = QString::fromUtf8(report.readAll());
        return run;
    }
};

TEST(Road, NewWorkspaceToTheReopenedFileAsAUserGoesIt)
{
    RoadHome home;
    ASSERT_TRUE(home.folder.isValid());
    // The script saves into this folder and does not make it.
    QDir().mkpath(home.folder.filePath(QStringLiteral("documents")));
    QString error;
    ASSERT_TRUE(road::MakeSalesDatabase(home.folder.filePath(QStringLiteral("sales.db")), error)) << error.toStdString();

    const RoadHome::Run first = home.Start(QStringLiteral("build"), {});
    EXPECT_TRUE(first.finished) << "the first start did not end";
    EXPECT_EQ(first.exitCode, 0) << first.report.toStdString() << "\n--- output ---\n" << first.output.toStdString();
    EXPECT_FALSE(first.report.contains(QStringLiteral("FAILED"))) << first.report.toStdString();
    // The script writes this line only after the program's message loop has returned. Without it
    // the test stops here, since a second start would have no finished file to check.
    ASSERT_TRUE(first.report.contains(QStringLiteral("step: the program ends"))) << first.report.toStdString();

    const QString saved = home.folder.filePath(QStringLiteral("documents/Road.zbi"));
    ASSERT_TRUE(QFile::exists(saved));
    // The saved file goes in as a command-line argument, so this start opens it without a file
    // dialog.
    const RoadHome::Run second = home.Start(QStringLiteral("reopen"), {saved});
    EXPECT_TRUE(second.finished) << "the second start did not end";
    EXPECT_EQ(second.exitCode, 0) << second.report.toStdString() << "\n--- output ---\n" << second.output.toStdString();
    EXPECT_FALSE(second.report.contains(QStringLiteral("FAILED"))) << second.report.toStdString();
    EXPECT_TRUE(second.report.contains(QStringLiteral("step: the program ends"))) << second.report.toStdString();
}

} // namespace

int main(int argc, char **argv)
{
    // Decided before GoogleTest sees the arguments: in a child start they belong to the program,
    // such as the file to open.
    const QString phase = qEnvironmentVariable("ZELMORA_ROAD_PHASE");
    if (!phase.isEmpty())
        return road::RunProgramWithScript(argc, argv, phase);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Start needs an application object, as it asks for the path of this executable.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
