#include "libolm.h"

#include "ApplicationState.h"
#include "CodePage.h"
#include "EEMemo.h"
#include "EEMemoDragData.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libkorInterface.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#define ZLOADER_NAMESPACE olm
#define ZLOADER_ENTRIES "OlmEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libolm, "libolm.so", Localization::rsLibOlmFunctionCannotBeLinked)

std::function<void(TEEMemo *, void *, std::int64_t)> EEMemoInsertDroppedSnippet;

namespace {

bool onMainThreadForOlm()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Runs work on the main thread and waits for it: through the thread centre
// once it exists, else through the application's event loop.
void runOnMainAndWait(const std::function<void()> &work)
{
    if (onMainThreadForOlm()) {
        work();
        return;
    }
    if (ThreadCenter) {
        ThreadCenter->Synchronize(work);
        return;
    }
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, work, Qt::BlockingQueuedConnection);
}

} // namespace

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libolm, olm)

void RegisterLibolmCallbacks()
{
    if (!olm::eeRegisterAppCallbacks)
        return;
    olm::eeRegisterAppCallbacks(&EECallbackUIPopError, &EECallbackGetDragFormat, &EECallbackInsertSnippet,
                                &EECallbackRunOnMainNonBlocking);
}

QHash<void *, TEEMemo *> &EEMemoRegistry()
{
    static QHash<void *, TEEMemo *> registry;
    return registry;
}

void EECallbackUIPopError(const char *text)
{
    const QString message = DecodeFromCodePage(QByteArray(text ? text : ""), CodePageUTF8);
    runOnMainAndWait([message] {
        if (ApplicationTerminated())
            return;
        zplatform::MessageDlg(message, zplatform::MessageType::Error, zplatform::ButtonOK);
    });
}

const char *EECallbackGetDragFormat() { return ZelmoraDragFormatName; }

void EECallbackInsertSnippet(void *editorKey, const void *dropData, std::int64_t dropSize, std::int64_t position)
{
    TEEMemo *memo = EEMemoRegistry().value(editorKey, nullptr);
    if (!memo)
        return;
    const QByteArray block = QByteArray::fromRawData(static_cast<const char *>(dropData),
                                                     dropData ? static_cast<qsizetype>(dropSize) : 0);
    // The block names its objects by core-library handle; the core library
    // answers a type only for a handle that is still alive, so a stale or
    // made-up value finds nothing.
    void *object = FirstDraggedObject(block);
    if (!object || !kor::objectGetType ||
        kor::objectGetType(object) != static_cast<std::uint32_t>(libkorInterface::Snippet))
        return;
    if (EEMemoInsertDroppedSnippet)
        EEMemoInsertDroppedSnippet(memo, object, position);
}

void EECallbackRunOnMainNonBlocking(void *task)
{
    auto run = [task] {
        if (olm::eeRunMainThreadTask)
            olm::eeRunMainThreadTask(task);
    };
    if (ThreadCenter) {
        ThreadCenter->Queue(run);
        return;
    }
    if (QCoreApplication *application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, run, Qt::QueuedConnection);
}

void EECallbackEditorEvent(void *userData, std::int32_t code, void *data)
{
    // The user data is only trusted once it is found among the live editors.
    if (TEEMemo *memo = TEEMemo::FindLive(userData))
        memo->HandleEditorEvent(code, data);
}
