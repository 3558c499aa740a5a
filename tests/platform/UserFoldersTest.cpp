// The folders made for the user's files are the owner's alone (0700) under
// any umask, every one of them on the way; folders already there are left
// as they are.
#include "SettingsStore.h"
#include "UserFolders.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_old); }

private:
    mode_t m_old;
};

TEST(UserFolders, EveryFolderMadeOnTheWayIsTheOwnersAloneWhateverTheUmask)
{
    for (const mode_t mask : {mode_t(0000), mode_t(0022), mode_t(0077), mode_t(0277)}) {
        QTemporaryDir top;
        ASSERT_TRUE(top.isValid());
        const QString there = top.filePath(QStringLiteral("there"));
        ASSERT_TRUE(QDir().mkdir(there));
        ::chmod(QFile::encodeName(there).constData(), 0755);
        const QString deepest = there + QStringLiteral("/a/b c/d/");
        {
            const UmaskScope scope(mask);
            EXPECT_TRUE(zabi::makeUserFolders(QFile::encodeName(deepest).toStdString())) << mask;
        }
        for (const char *made : {"/a", "/a/b c", "/a/b c/d"})
            EXPECT_EQ(modeOf(there + QLatin1String(made)), mode_t(0700)) << "umask " << mask << ": " << made;
        EXPECT_EQ(modeOf(there), mode_t(0755)) << "umask " << mask << ": a folder already there stays as it was";
        // A file in the way is no folder.
        QFile file(there + QStringLiteral("/file"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        EXPECT_FALSE(zabi::makeUserFolders(QFile::encodeName(there + QStringLiteral("/file/x")).toStdString()));
        EXPECT_FALSE(zabi::makeUserFolders(QFile::encodeName(file.fileName()).toStdString()));
    }
}

// The settings store's folder and every folder above it that it makes.
TEST(UserFolders, TheSettingsFolderAndTheFoldersAboveItAreTheOwnersAloneUnderUmaskZero)
{
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    const QByteArray old = qgetenv("ZELMORA_SETTINGS_DIR");
    qputenv("ZELMORA_SETTINGS_DIR", QFile::encodeName(top.filePath(QStringLiteral(".config/Zelmora Plotforge/registry"))));
    {
        const UmaskScope scope(0);
        zplatform::SettingsKey key;
        EXPECT_TRUE(key.open(zplatform::SettingsRoot::CurrentUser, QStringLiteral("Software\\Zelmora\\Test"), true));
        key.writeDWord(QStringLiteral("Value"), 1);
    }
    if (old.isNull())
        qunsetenv("ZELMORA_SETTINGS_DIR");
    else
        qputenv("ZELMORA_SETTINGS_DIR", old);
    for (const char *made : {"/.config", "/.config/Zelmora Plotforge", "/.config/Zelmora Plotforge/registry"})
        EXPECT_EQ(modeOf(top.path() + QLatin1String(made)), mode_t(0700)) << made;
}

} // namespace
