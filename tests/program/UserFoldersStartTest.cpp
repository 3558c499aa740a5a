// The real program starting over the user's folders: whatever stands in the
// place of the files it keeps in the settings folder, it starts; and every
// folder it makes for the user is the owner's alone, whatever the umask.
#include "RealProgramFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using UserFoldersStartTest = RealProgramTest;

// Each case gets settings and documents folders of its own, puts the same kind of obstacle under
// all four kept names and launches the program once. Cases with setAside false are judged by the
// answer startFirstTimed waits for, the other by what appears in the settings folder. stopFirst
// ends each run before the next case reuses the same process object.
TEST_F(UserFoldersStartTest, TheProgramStartsWhateverStandsInThePlaceOfItsKeptFiles)
{
    struct Case {
        const char *what;
        std::function<bool(const QByteArray &)> make;
        // Stays false for a case that leaves it out of its initializer, so only the 100 MB file
        // takes the branch that looks for a renamed file.
        bool setAside = false;
    };
    const Case cases[] = {
        {"a FIFO", [](const QByteArray &at) { return ::mkfifo(at.constData(), 0600) == 0; }},
        {"a link to an endless device", [](const QByteArray &at) { return ::symlink("/dev/zero", at.constData()) == 0; }},
        {"a file of 100 MB",
         [](const QByteArray &at) {
             const int fd = ::open(at.constData(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
             // ftruncate extends the new file to 100 << 20 = 104857600 bytes without writing any
             // content, so the case is quick to set up.
             const bool made = fd >= 0 && ::ftruncate(fd, 100 << 20) == 0;
             if (fd >= 0)
                 ::close(fd);
             return made;
         },
         true},
        {"garbage",
         [](const QByteArray &at) {
             QFile file(QFile::decodeName(at));
             // The length is passed because the first byte is NUL: taken as a C string, the
             // literal would end there and nothing would be written.
             return file.open(QIODevice::WriteOnly) && file.write("\0\xff{[\"x", 6) == 6;
         }},
        {"an empty file",
         [](const QByteArray &at) {
             QFile file(QFile::decodeName(at));
             return file.open(QIODevice::WriteOnly);
         }},
    };
    const char *kept[] = {"LocalConnections.json", "Recents.json", "VirtualGroups.json", "WorkspacePasswords.json"};
    int run = 0;
    for (const Case &c : cases) {
        // The number goes up here and is reused for the documents folder, so the first case gets
        // settings-1 and documents-1. A fresh folder matters because mkfifo and symlink fail on a
        // name that already exists.
        const QString settings = folder.filePath(QStringLiteral("settings-%1").arg(++run));
        ASSERT_TRUE(QDir().mkpath(settings));
        for (const char *name : kept)
            ASSERT_TRUE(c.make(QFile::encodeName(QDir(settings).filePath(QLatin1String(name))))) << c.what;
        environment.insert(QStringLiteral("ZELMORA_SETTINGS_DIR"), settings);
        environment.insert(QStringLiteral("ZELMORA_DOCUMENTS_DIR"), folder.filePath(QStringLiteral("documents-%1").arg(run)));
        if (!c.setAside) {
            const qint64 took = startFirstTimed();
            EXPECT_GE(took, 0) << c.what << ": the program did not start; "
                               << first.readAllStandardError().toStdString();
            std::cout << c.what << ": answered after " << took << " ms\n";
        } else {
            // The connections' file is read as the program starts, the others
            // when they are first needed: at least that one is set aside, with
            // nothing deleted, and its message waits for the window's loop.
            ASSERT_TRUE(launchFirst()) << c.what;
            const QDir dir(settings);
            const QStringList pattern = {QStringLiteral("LocalConnections.too-large-*.json")};
            QElapsedTimer waited;
            waited.start();
            // The wait ends on a match or after 20 seconds, so the folder is listed again below to
            // tell which it was.
            while (dir.entryList(pattern, QDir::Files).isEmpty() && waited.elapsed() < 20000)
                QThread::msleep(50);
            std::cout << c.what << ": set aside after " << waited.elapsed() << " ms\n";
            const QStringList aside = dir.entryList(pattern, QDir::Files);
            // Must stop the test on a mismatch, since aside.front() below needs a non-empty list.
            ASSERT_EQ(aside.size(), 1) << c.what;
            // The full size shows the file was moved whole, not cut short or replaced.
            EXPECT_EQ(QFileInfo(dir.filePath(aside.front())).size(), qint64(100) << 20) << c.what;
            QThread::msleep(500);
        }
        EXPECT_EQ(first.state(), QProcess::Running) << c.what;
        stopFirst();
    }
}

TEST_F(UserFoldersStartTest, EveryFolderTheProgramMakesForTheUserIsTheOwnersAloneUnderUmaskZero)
{
    const QString home = folder.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
    // Any of these could send folders outside the temporary home, where the walks below would not
    // see them.
    for (const char *name : {"ZELMORA_SETTINGS_DIR", "ZELMORA_DOCUMENTS_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("HOME"), home);
    // The umask belongs to the whole process and is inherited by the child. At zero it hides
    // nothing: a folder made with mode 0777 stays 0777, where 022 would leave 0755. It is put back
    // before the first assertion that could leave the test.
    const mode_t old = ::umask(0);
    const qint64 took = startFirstTimed();
    ::umask(old);
    ASSERT_GE(took, 0) << first.readAllStandardError().toStdString();
    // The settings folder is made with the first setting the program keeps
    // (the window's place, soon after it shows).
    const QString settings = home + QStringLiteral("/.config/Zelmora Plotforge/registry");
    QElapsedTimer waited;
    waited.start();
    // Running out of time is not reported here; the check that the registry folder is in the list
    // does that.
    while (!QFileInfo(settings).isDir() && waited.elapsed() < 20000)
        QThread::msleep(50);
    stopFirst();

    QStringList made;
    // Hidden is needed to enter .config. The walk does not report home itself, so the mode set on
    // it above is not what gets checked.
    QDirIterator walk(home, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        made << path.mid(home.size());
        // The mask drops the file type but keeps the setuid, setgid and sticky bits, so 0755 and
        // 02700 both fail.
        EXPECT_EQ(info.st_mode & 07777, mode_t(0700)) << path.toStdString();
    }
    EXPECT_TRUE(made.contains(QStringLiteral("/.config/Zelmora Plotforge/registry"))) << made.join(u' ').toStdString();

    // And every file the run wrote there is the owner's alone.
    QStringList written;
    QDirIterator files(home, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        struct stat info {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        written << path.mid(home.size());
        EXPECT_EQ(info.st_mode & 07777, mode_t(0600)) << path.toStdString();
    }
    // With no files the loop above would check nothing and still pass.
    EXPECT_FALSE(written.isEmpty());
    std::cout << "the run wrote: " << written.join(u' ').toStdString() << "\n";
}

} // namespace
