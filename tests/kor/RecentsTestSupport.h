// What the recents and workspace-list tests share: the real libkor with a
// context over a temporary documents folder and a temporary settings
// folder, a context that can be made again over the same folders (the next
// run), the notifications it posts, and readers of the object tree.
#pragma once

#include "../common/KorFacadeTest.h"

#include "KorInterface.h"
#include "RuntimeLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace recentstest {

using namespace libkorInterface;

constexpr qint32 ContextRecents = 7;
constexpr qint32 ContextRecentCharts = 10;
constexpr qint32 ContextLocalProject = 3;
constexpr qint32 ProjectWorkspaces = 12;
constexpr qint32 FileName = 1;
constexpr qint32 FileSize = 4;
constexpr qint32 FileModifyTime = 6;
constexpr qint32 FilePath = 8;
constexpr qint32 JumpName = 1;
constexpr qint32 FollowUpPath = 0;

struct Posted {
    std::string name;
    void *subject = nullptr;
    std::vector<unsigned char> info;
};

inline std::mutex &postLock()
{
    static std::mutex lock;
    return lock;
}
inline std::vector<Posted> &posts()
{
    static std::vector<Posted> made;
    return made;
}

// The jump record of "JumpOpenFormForObject" is 56 bytes; the list
// notifications carry a type ordinal as the pointer itself.
inline void capturePost(void *, void *, const char *, const char *name, void *subject, void *info, void *)
{
    Posted posted{name ? name : "", subject, {}};
    if (posted.name == "JumpOpenFormForObject" && info)
        posted.info.assign(static_cast<unsigned char *>(info), static_cast<unsigned char *>(info) + 56);
    else
        posted.info.assign(reinterpret_cast<unsigned char *>(&info), reinterpret_cast<unsigned char *>(&info) + 8);
    std::lock_guard locker(postLock());
    posts().push_back(std::move(posted));
}

class RecentsTest : public ztest::KorFacadeTest {
protected:

    void SetUp() override
    {
        ASSERT_EQ(LibkorLoadStatus(), zplatform::LoadStatusLoaded);
        ASSERT_TRUE(documents.isValid() && settings.isValid());
        if (const char *old = std::getenv("ZELMORA_SETTINGS_DIR"))
            oldSettings = old;
        setenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8().constData(), 1);
        ASSERT_TRUE(QDir().mkpath(folder()));
        {
            std::lock_guard locker(postLock());
            posts().clear();
        }
    }

    void TearDown() override
    {
        stop();
        if (oldSettings.empty())
            unsetenv("ZELMORA_SETTINGS_DIR");
        else
            setenv("ZELMORA_SETTINGS_DIR", oldSettings.c_str(), 1);
    }

    // A run of the program: a context that knows the documents folder.
    void start()
    {
        stop();
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        fetcher.FCCHandle = facade.FCCHandle;
        center = kor::notificationCenterCreate(facade.FCCHandle, capturePost);
        for (const char *name : {"ContextObjectListFetched", "ProjectObjectListFetched", "JumpOpenFormForObject"})
            kor::notificationCenterAddObserver(center, this, this, "On", name, nullptr, nullptr);
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
    }
    void stop()
    {
        if (!facade.FCCHandle)
            return;
        kor::notificationCenterDestroy(center);
        kor::contextDestroy(facade.FCCHandle);
        facade.FCCHandle = nullptr;
        center = nullptr;
    }

    QString folder() const { return documents.filePath(QStringLiteral("Zelmora Plotforge")); }
    QString makeFile(const QString &name, const QByteArray &bytes = "{}")
    {
        const QString path = QDir(folder()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // ---- The tree
    void *context() { return facade.getZelmoraContext(); }
    void *localProject() { return readObject(context(), ContextLocalProject); }
    QString readText(void *object, qint32 property) { return QString::fromStdString(readString(object, property)); }
    // The file names (without folder) that a list of file objects holds.
    QStringList namesOf(const std::vector<void *> &files)
    {
        QStringList names;
        for (void *file : files)
            names.append(QFileInfo(readText(file, FilePath)).fileName());
        return names;
    }
    QStringList recentFiles() { return namesOf(list(context(), ContextRecentCharts)); }

    // The local project's workspaces after a fetch has run to its end.
    std::vector<void *> fetchWorkspaces()
    {
        const std::size_t before = countOf("ProjectObjectListFetched");
        EXPECT_TRUE(fetcher.fetchChartWorkspaces(localProject()));
        EXPECT_TRUE(waitFor([&] { return countOf("ProjectObjectListFetched") > before; }));
        return list(localProject(), ProjectWorkspaces);
    }

    // The local project's workspace file object of that file name.
    void *workspace(const QString &name)
    {
        for (void *file : fetchWorkspaces())
            if (QFileInfo(readText(file, FilePath)).fileName() == name)
                return file;
        ADD_FAILURE() << "no workspace " << name.toStdString();
        return nullptr;
    }

    std::size_t countOf(const std::string &name)
    {
        std::lock_guard locker(postLock());
        std::size_t count = 0;
        for (const Posted &posted : posts())
            count += posted.name == name;
        return count;
    }
    std::vector<Posted> postsOf(const std::string &name)
    {
        std::lock_guard locker(postLock());
        std::vector<Posted> found;
        for (const Posted &posted : posts())
            if (posted.name == name)
                found.push_back(posted);
        return found;
    }
    static bool waitFor(const std::function<bool()> &done)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            QThread::msleep(5);
        }
        return true;
    }

    QTemporaryDir documents;
    QTemporaryDir settings;
    std::string oldSettings;
    void *center = nullptr;
};

} // namespace recentstest
