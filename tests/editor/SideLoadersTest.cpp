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
    {LibolmFileName, LoadLibolm, UnloadLibolm, LibolmLoadStatus, LibolmHandle, "libolm function cannot be linked"},
    {LibmeruFileName, LoadLibmeru, UnloadLibmeru, LibmeruLoadStatus, LibmeruHandle,
     "libmeru function meruRegisterCallback cannot linked"},
    {LibzdataprofilingFileName, LoadLibzdataprofiling, UnloadLibzdataprofiling, LibzdataprofilingLoadStatus,
     LibzdataprofilingHandle, nullptr},
    {LibtarnFileName, LoadLibtarn, UnloadLibtarn, LibtarnLoadStatus, LibtarnHandle, nullptr},
    {LibzdrawingFileName, LoadLibzdrawing, UnloadLibzdrawing, LibzdrawingLoadStatus, LibzdrawingHandle, nullptr},
    {ResvistaFileName, LoadResvista, UnloadResvista, ResvistaLoadStatus, ResvistaHandle, nullptr},
    {ResgridFileName, LoadResgrid, UnloadResgrid, ResgridLoadStatus, ResgridHandle, nullptr},
};

QString programFile(const char *name) { return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(name)); }

class BoxCapture : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetMessageDialogHook([this](MessageType type, const QString &text, unsigned) {
            boxes << text;
            errorBoxes += type == MessageType::Error;
            onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
            return int(mrOk);
        });
    }
    void TearDown() override
    {
        for (const SideLoader &loader : loaders)
            loader.unload();
        RuntimeLibrary::setSearchFolder({});
        SetMessageDialogHook({});
        LibmeruLocalizeHook = nullptr;
    }

    // A search folder holding only this file, under the loader's name.
    void placeInSearchFolder(const char *fileName, const QByteArray &content)
    {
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
    ASSERT_EQ(olm::registerCallbacks, nullptr);
    ASSERT_EQ(meru::meruRegisterCallback, nullptr);
    RegisterLibolmCallbacks();
    RegisterLibmeruCallback();

    RuntimeLibrary::setSearchFolder({});
    LoadLibolm();
    LoadLibmeru();
    ASSERT_NE(olm::registerCallbacks, nullptr);
    ASSERT_NE(meru::meruRegisterCallback, nullptr);
    RegisterLibolmCallbacks();
    RegisterLibmeruCallback();
    UnloadLibolm();
    EXPECT_EQ(olm::registerCallbacks, nullptr);
}

void countCall(void *data) { static_cast<std::atomic<int> *>(data)->fetch_add(1); }

TEST_F(SideLibraryTest, EditorWorkFromAnotherThreadRunsLaterOnTheMainThread)
{
    struct Record {
        std::atomic<int> calls{0};
        std::atomic<bool> onMain{false};
    } record;
    QThread *worker = QThread::create([&] {
        OlmCallbackQueueInMainThread(
            [](void *data) {
                auto *r = static_cast<Record *>(data);
                r->onMain = QThread::currentThread() == qApp->thread();
                r->calls.fetch_add(1);
            },
            &record);
        OlmCallbackShowError("Fehler: \xC3\xBC"); // "Fehler: ü"
    });
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    EXPECT_EQ(record.calls.load(), 0) << "ran before the main thread got to it";
    EXPECT_TRUE(boxes.isEmpty());

    QCoreApplication::processEvents();
    EXPECT_EQ(record.calls.load(), 1);
    EXPECT_TRUE(record.onMain.load());
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Fehler: \u00FC")});
    EXPECT_EQ(errorBoxes, 1);
    EXPECT_TRUE(onMainThread);
}

TEST_F(SideLibraryTest, ErrorTextOnTheMainThreadIsShownAtOnce)
{
    OlmCallbackShowError(nullptr);
    OlmCallbackShowError("libolm: bad style");
    EXPECT_EQ(boxes, (QStringList{QString(), QStringLiteral("libolm: bad style")}));
    std::atomic<int> calls{0};
    OlmCallbackQueueInMainThread(nullptr, &calls); // nothing to run
    OlmCallbackQueueInMainThread(&countCall, &calls);
    EXPECT_EQ(calls.load(), 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls.load(), 1);
}

void shoutingHook(const char *text, char *answer, std::int32_t capacity)
{
    const QByteArray upper = QByteArray(text).toUpper().left(capacity - 1);
    std::memcpy(answer, upper.constData(), upper.size() + 1);
}

TEST_F(SideLibraryTest, DiagramRequestsAreAnswered)
{
    EXPECT_EQ(MeruCallbackAnswerRequest(MeruRequestIsMainThread, nullptr, nullptr, 0), 1);
    std::intptr_t fromWorker = -1;
    QThread *worker = QThread::create(
        [&] { fromWorker = MeruCallbackAnswerRequest(MeruRequestIsMainThread, nullptr, nullptr, 0); });
    worker->start();
    ASSERT_TRUE(worker->wait(5000));
    delete worker;
    EXPECT_EQ(fromWorker, 0);

    EXPECT_EQ(MeruCallbackAnswerRequest(MeruRequestCreatePrinterControl, nullptr, nullptr, 0), 0);
    EXPECT_EQ(MeruCallbackAnswerRequest(99, nullptr, nullptr, 0), 0);

    char answer[64];
    char text[] = "Print preview";
    std::memset(answer, 'x', sizeof answer);
    EXPECT_EQ(MeruCallbackAnswerRequest(MeruRequestLocalize, text, answer, sizeof answer), 1);
    EXPECT_STREQ(answer, "Print preview") << "no hook: the text itself";

    LibmeruLocalizeHook = &shoutingHook;
    EXPECT_EQ(MeruCallbackAnswerRequest(MeruRequestLocalize, text, answer, sizeof answer), 1);
    EXPECT_STREQ(answer, "PRINT PREVIEW");

    std::memset(answer, 'x', sizeof answer);
    EXPECT_EQ(MeruCallbackAnswerRequest(MeruRequestLocalize, nullptr, answer, sizeof answer), 0);
    EXPECT_EQ(MeruCallbackAnswerRequest(MeruRequestLocalize, text, nullptr, sizeof answer), 0);
    EXPECT_EQ(answer[0], 'x');
}

} // namespace
