// What the designer tests share: waiting on the event loop, the chart,
// diagram and core libraries loaded for a suite, and a fixture that starts
// the core library's context with the facade, thread and notification
// centres over a fresh documents folder and opens the sample workspace in a
// charts workspace window.
#pragma once

#include "CCCallback.h"
#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CONotificationCenter.h"
#include "ChartsWorkspaceDesignForm.h"
#include "KorInterface.h"
#include "MessageDialog.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libmeru.h"
#include "libtarn.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <functional>
#include <memory>

namespace designertest {

// Runs the event loop until done() holds or the time is up; done()'s last
// answer.
inline bool waitUntil(const std::function<bool()> &done, int milliseconds = 20000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The charts library must be there before the core library opens a
// workspace, and it draws into the diagram library's views. Boxes are
// answered at once.
// Keeps a loaded library mapped until the process ends. The core library
// frees its last charts workspace only at exit, through the charts library;
// later tests of this program shut the application down and unload that
// library, so the mapping must outlive them.
inline void pinLibrary(void *handle)
{
    link_map *map = nullptr;
    if (handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map)
        dlopen(map->l_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

inline void loadChartLibraries()
{
    zplatform::SetMessageDialogHook([](zplatform::MessageType, const QString &, unsigned) { return 1; });
    LoadLibmeru();
    RegisterLibmeruCallback();
    LoadLibtarn();
    LoadLibkor();
    // A workspace whose last fetch ends on the core's data thread after its
    // suite is over is taken apart through the charts library it was made
    // with: the next suite's load must find that library where it was.
    pinLibrary(LibmeruHandle());
    pinLibrary(LibtarnHandle());
}
// The charts and diagram libraries stay loaded: the core library may still
// call into them while it winds down at exit.
inline void unloadChartLibraries()
{
    UnloadLibkor();
    zplatform::SetMessageDialogHook({});
}

struct CoreOptions {
    bool settingsFolder = false;     // a fresh settings folder through ZELMORA_SETTINGS_DIR
    bool objectFetcher = false;      // CoreObjectFetcher set as the program sets it
    bool collectIdentifiers = false; // identifiers collected as the program does at start
    KorPopErrorFn popError = nullptr; // where the core library's errors go
};

class SampleWorkspaceTest : public ::testing::Test {
protected:
    // The core library's context over a fresh documents folder, and the
    // program's facade, thread and notification centres on it.
    void startCore(CoreOptions options = {})
    {
        coreOptions = options;
        ASSERT_TRUE(documents.isValid());
        if (options.settingsFolder) {
            ASSERT_TRUE(settings.isValid());
            qputenv("ZELMORA_SETTINGS_DIR", settings.path().toUtf8());
        }
        facade.FCCHandle = kor::contextCreate(KorInterfaceVersion);
        ASSERT_NE(facade.FCCHandle, nullptr);
        ASSERT_TRUE(facade.setDocumentsFolder(documents.path()));
        if (options.collectIdentifiers)
            facade.startCollectingIdentifiers();
        CoreFacade = &facade;
        if (options.objectFetcher) {
            fetcher.FCCHandle = facade.FCCHandle;
            CoreObjectFetcher = &fetcher;
        }
        threads = std::make_unique<TZelmoraThreadCenter>();
        ThreadCenter = threads.get();
        // The program hands the core library's main-thread work (results
        // drawn into the charts library, diagrams freed) to its thread
        // centre; so do the tests, so that none of it runs on the core's
        // data thread while a window draws or goes on the main thread.
        registerCoreCallbacks(true);
        center = std::make_unique<TCONotificationCenter>(facade.FCCHandle);
        NotificationCenter = center.get();
    }
    // The sample workspace, opened in a workspace window as at first start.
    void openSampleWorkspace()
    {
        workspace = OpenWorkspaceStartupScreen(nullptr);
        workspace->OpenWorkspaceFile(QString(), nullptr, true);
        ASSERT_TRUE(waitUntil([&] { return !workspace->PreparingWorkspace() && !workspace->IsStartScreenShown(); }));
        service = workspace->FormServiceHandle();
    }
    // Closes the workspace window and waits for the threads it left.
    void closeWorkspace()
    {
        delete workspace.data();
        if (threads)
            threads->WaitThreadsTerminate();
    }
    // Closes the workspace window if still open and ends what startCore
    // started; the designers are gone by then.
    void stopCore()
    {
        closeWorkspace();
        // What the core queued for the main thread runs, and from here on
        // runs where it is made: nothing serves the thread centre any more.
        QApplication::processEvents();
        registerCoreCallbacks(false);
        NotificationCenter = nullptr;
        center.reset();
        ThreadCenter = nullptr;
        threads.reset();
        if (coreOptions.collectIdentifiers && facade.FCCHandle)
            facade.stopCollectingIdentifiers();
        CoreFacade = nullptr;
        if (coreOptions.objectFetcher)
            CoreObjectFetcher = nullptr;
        if (facade.FCCHandle)
            kor::contextDestroy(facade.FCCHandle);
        if (coreOptions.settingsFolder)
            qunsetenv("ZELMORA_SETTINGS_DIR");
    }

    // The data source of a name in the workspace's list, null if none.
    void *dataSourceNamed(const QString &name, bool sorted = true)
    {
        const qint32 count = facade.chartsWorkspaceFormObtainNumberOfDataSources(service, sorted);
        for (qint32 i = 0; i < count; ++i) {
            void *handle = facade.chartsWorkspaceFormObtainDataSource(service, i, sorted);
            if (facade.chartsWorkspaceFormObtainDataSourceName(service, handle) == name)
                return handle;
        }
        return nullptr;
    }

    QTemporaryDir documents;
    QTemporaryDir settings;
    TCCZelmora facade;
    TCCZelmoraFetchObjects fetcher;
    std::unique_ptr<TZelmoraThreadCenter> threads;
    std::unique_ptr<TCONotificationCenter> center;
    QPointer<TChartsWorkspaceDesignForm> workspace;
    void *service = nullptr;

private:
    void registerCoreCallbacks(bool mainThreadWork) const
    {
        kor::registerCallbacks(nullptr, coreOptions.popError, nullptr, nullptr, nullptr, nullptr,
                               mainThreadWork ? &CCCallBackQueueInMainThread : nullptr,
                               mainThreadWork ? &CCCallBackRunInMainThreadBlocking : nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                               nullptr, nullptr);
    }

    CoreOptions coreOptions;
};

} // namespace designertest
