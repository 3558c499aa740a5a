/*
 * Runs the loaders of seven side libraries through a good load, a file that is no library and a
 * library without the expected entries, and checks status, handle and message boxes after each. A
 * table gives the loaders one shape, so the same test code runs over it. BoxCapture collects the
 * boxes through a hook and can point the search at a folder with a fake file in it. The loaders
 * keep global state, so each test ends by unloading them all and taking away the folder and the
 * hook.
 */
#include "libmeru.h"
#include "libolm.h"
#include "libzdataprofiling.h"
#include "ResourceLibraries.h"
#include "libtarn.h"
#include "libzdrawing.h"

#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

using namespace zplatform;

namespace {

// Plain function pointers are enough, since a loader is a set of free functions over global state
// and has no object of its own.
struct SideLoader {
    const char *file;
    void (*load)();
    void (*unload)();
    quint8 (*status)();
    void *(*handle)();
    // The box of a library that lacks the loader's entries; nil when the list
    // has none to miss.
    const char *entryMissingBox;
};

const SideLoader loaders[] = {
    {LibolmFileName, LoadLibolm, UnloadLibolm, LibolmLoadStatus, LibolmHandle, "LibOlm function cannot be linked"},
    {LibmeruFileName, LoadLibmeru, UnloadLibmeru, LibmeruLoadStatus, LibmeruHandle,
     "VF function vf_registerCallback cannot linked"},
    {LibzdataprofilingFileName, LoadLibzdataprofiling, UnloadLibzdataprofiling, LibzdataprofilingLoadStatus,
     LibzdataprofilingHandle, "ZDP function zdp_setThemeStyle cannot linked"},
    {LibtarnFileName, LoadLibtarn, UnloadLibtarn, LibtarnLoadStatus, LibtarnHandle,
     "DV function dv_freeString cannot linked"},
    {LibzdrawingFileName, LoadLibzdrawing, UnloadLibzdrawing, LibzdrawingLoadStatus, LibzdrawingHandle,
     "ZDrawing function zdraw_freeString cannot be linked"},
    {ResvistaFileName, LoadResvista, UnloadResvista, ResvistaLoadStatus, ResvistaHandle, nullptr},
    {ResgridFileName, LoadResgrid, UnloadResgrid, ResgridLoadStatus, ResgridHandle, nullptr},
};

QString programFile(const char *name) { return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)); }

class BoxCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The hook answers OK at once, so no box waits for a user. The texts are kept in order,
        // and a box of type Error adds 1 to errorBoxes.
        SetMessageDialogHook([this](MessageType type, const QString &text, unsigned) {
            boxes << text;
            errorBoxes += type == MessageType::Error;
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        // Unloads all of them, whichever the test loaded: unloading one that is not loaded changes
        // nothing, so no record of the loads is needed.
        for (const SideLoader &loader : loaders)
            loader.unload();
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
        VFLocalizeStringProc = nullptr;
    }

    // A search folder holding only this file, under the loader's name.
    void placeInSearchFolder(const char *fileName, const QByteArray &content)
    {
        // Assertions here end only this helper and not the test that calls it. The folder is set
        // last, once the file is written and closed, so a loader cannot meet half a file.
        ASSERT_TRUE(folder.isValid());
        QFile file(folder.filePath(QString::fromLatin1(fileName)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        RuntimeLibrary::setSearchFolder(folder.path());
    }

    QTemporaryDir folder;
    QStringList boxes;
    int errorBoxes = 0;
    bool onMainThread = true;
};

class SideLoaderTest : public BoxCapture, public ::testing::WithParamInterface<SideLoader> {};

TEST_P(SideLoaderTest, LoadsBindsAndUnloadsToStatusZero)
{
    const SideLoader &loader = GetParam();
    loader.load();
    EXPECT_EQ(loader.status(), LoadStatusLoaded);
    EXPECT_NE(loader.handle(), nullptr);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('\n')).toStdString();

    loader.unload();
    EXPECT_EQ(loader.status(), LoadStatusNotLoaded);
    EXPECT_EQ(loader.handle(), nullptr);
    loader.unload(); // nothing loaded: stays 0
    EXPECT_EQ(loader.status(), LoadStatusNotLoaded);
}

TEST_P(SideLoaderTest, FileThatCannotBeLoadedIsReportedOnce)
{
    const SideLoader &loader = GetParam();
    placeInSearchFolder(loader.file, "not a library");
    loader.load();
    EXPECT_EQ(loader.status(), LoadStatusFileMissing);
    EXPECT_EQ(loader.handle(), nullptr);
    // The list is compared as a whole, so a second box would fail the test too.
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Missing required library %1, %2")
                                     .arg(QString::fromLatin1(loader.file))
                                     .arg(RuntimeLibrary::ErrorBadLibrary)});
    EXPECT_EQ(errorBoxes, 1);

    loader.unload();
    EXPECT_EQ(loader.status(), LoadStatusNotLoaded);
}

INSTANTIATE_TEST_SUITE_P(AllSideLibraries, SideLoaderTest, ::testing::ValuesIn(loaders),
                         [](const ::testing::TestParamInfo<SideLoader> &info) {
                             QString name = QString::fromLatin1(info.param.file);
                             // GoogleTest allows only letters, digits and underscores in a test
                             // name, so the dot of ".so" has to go.
                             name.remove(QStringLiteral(".so"));
                             return name.toStdString();
                         });

using SideLibraryTest = BoxCapture;

TEST_F(SideLibraryTest, LibraryWithoutTheEntriesCannotBeLinked)
{
    // A real library with no entries at all, under each loader's name.
    QFile stranger(programFile(ResvistaFileName));
    ASSERT_TRUE(stranger.open(QIODevice::ReadOnly));
    const QByteArray content = stranger.readAll();
    for (const SideLoader &loader : loaders) {
        if (!loader.entryMissingBox)
            continue; // an empty list has nothing to miss
        boxes.clear();
        placeInSearchFolder(loader.file, content);
        loader.load();
        // Unlike a file that cannot be loaded, a library with a missing entry stays loaded: the
        // handle is set, and unloading it is left to TearDown.
        EXPECT_EQ(loader.status(), LoadStatusEntryMissing) << loader.file;
        EXPECT_NE(loader.handle(), nullptr) << loader.file;
        EXPECT_EQ(boxes, QStringList{QString::fromLatin1(loader.entryMissingBox)});
    }
}

TEST_F(SideLibraryTest, RegisteringIsSkippedWhileTheEntryIsUnbound)
{
    placeInSearchFolder(LibolmFileName, "not a library");
    placeInSearchFolder(LibmeruFileName, "not a library");
    LoadLibolm();
    LoadLibmeru();
    ASSERT_EQ(olm::eeRegisterAppCallbacks, nullptr);
    ASSERT_EQ(meru::vf_registerCallback, nullptr);
    // Both calls have to return without using the null entry; getting to the next line is the
    // check.
    RegisterLibolmCallbacks();
    RegisterLibmeruCallback();

    // Emptying the search folder lets the same loaders find the real libraries, after a failed
    // load and without an unload in between.
    RuntimeLibrary::setSearchFolder({});
    LoadLibolm();
    LoadLibmeru();
    ASSERT_NE(olm::eeRegisterAppCallbacks, nullptr);
    ASSERT_NE(meru::vf_registerCallback, nullptr);
    RegisterLibolmCallbacks();
    RegisterLibmeruCallback();
    UnloadLibolm();
    EXPECT_EQ(olm::eeRegisterAppCallbacks, nullptr);
}

} // namespace
