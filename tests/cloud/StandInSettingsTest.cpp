// The stand-in programs given a blank settings folder.
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A blank folder would send the settings to the real user's configuration
// and the key file to the root: the program refuses it and writes nothing.
TEST(StandInSettings, ABlankSettingsFolderIsRefusedAndNothingIsWritten)
{
    for (const char *program : {"chat-standin", "cloud-standin"})
        for (const QString &folder : {QString(), QStringLiteral("  ")}) {
            QTemporaryDir home;
            ASSERT_TRUE(home.isValid());
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), home.path());
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
            environment.remove(QStringLiteral("ZELMORA_SETTINGS_DIR"));
            QProcess standIn;
            standIn.setProcessEnvironment(environment);
            standIn.setWorkingDirectory(home.path());
            standIn.start(QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(program),
                          {folder});
            ASSERT_TRUE(standIn.waitForStarted(5000)) << program;
            if (!standIn.waitForFinished(10000)) {
                standIn.kill();
                standIn.waitForFinished();
                ADD_FAILURE() << program << " kept serving with a blank settings folder";
                continue;
            }
            EXPECT_NE(standIn.exitCode(), 0) << program;
            EXPECT_TRUE(standIn.readAllStandardError().contains("must not be empty")) << program;
            EXPECT_TRUE(QDir(home.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
                << program << " wrote into the home folder";
        }
}

} // namespace
