#include "libolm.h"

#include "CodePage.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"
#include "ZelmoraThreadCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <functional>

namespace olm {

#define ZENTRY(position, ordinal, result, name, params) name##_t name = nullptr;
#include "OlmEntries.inc"
#undef ZENTRY

} // namespace olm

const char *const LibolmFileName = "libolm.so";

namespace {

zplatform::RuntimeLibrary &library()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibolmFileName),
                                              QStringLiteral("libolm function cannot be linked"));
    return instance;
}

void clearEntries()
{
#define ZENTRY(position, ordinal, result, name, params) olm::name = nullptr;
#include "OlmEntries.inc"
#undef ZENTRY
}

bool onMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// Later on the main thread, through the thread centre once it exists; never
// waits. Without an application object there is no loop to wait for.
void queueInMainThread(std::function<void()> work)
{
    if (ThreadCenter) {
        ThreadCenter->Queue(std::move(work));
        return;
    }
    QCoreApplication *application = QCoreApplication::instance();
    if (!application) {
        work();
        return;
    }
    QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
}

} // namespace

void *BindLibolmEntry(qint32 ordinal) { return library().bindOrdinal(static_cast<quint16>(ordinal & 0xFFFF)); }

void LoadLibolm()
{
    UnloadLibolm();
    library().load([](zplatform::RuntimeLibrary &) {
#define ZENTRY(position, ordinal, result, name, params) \
    olm::name = reinterpret_cast<olm::name##_t>(BindLibolmEntry(ordinal));
#include "OlmEntries.inc"
#undef ZENTRY
    });
}

void UnloadLibolm()
{
    clearEntries();
    library().unload();
}

void *LibolmHandle() { return library().handle(); }

quint8 LibolmLoadStatus() { return library().status(); }

void RegisterLibolmCallbacks()
{
    if (library().status() != zplatform::LoadStatusLoaded)
        return;
    olm::registerCallbacks(&OlmCallbackShowError, &OlmCallbackAnswerValue, &OlmCallbackInsertSnippet,
                           &OlmCallbackQueueInMainThread);
}

void OlmCallbackShowError(const char *text)
{
    const QString message = DecodeFromCodePage(QByteArray(text ? text : ""), CodePageUTF8);
    auto show = [message] { zplatform::MessageDlg(message, zplatform::MessageType::Error, zplatform::ButtonOK); };
    if (onMainThread())
        show();
    else
        queueInMainThread(show);
}

std::int32_t OlmCallbackAnswerValue(std::int32_t) { return 0; }

void OlmCallbackInsertSnippet(void *, const char *) {}

void OlmCallbackQueueInMainThread(OlmProcedureFn procedure, void *data)
{
    if (!procedure)
        return;
    queueInMainThread([procedure, data] { procedure(data); });
}
