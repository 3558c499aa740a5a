#include "libmeru.h"

#include "CCCallback.h"
#include "RuntimeLibrary.h"

#include <QCoreApplication>
#include <QThread>

namespace meru {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "MeruEntries.inc"
#undef ZNAMED

} // namespace meru

const char *const LibmeruFileName = "libmeru.so";

LibmeruLocalizeHookFn LibmeruLocalizeHook = nullptr;

namespace {

zplatform::RuntimeLibrary &library()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibmeruFileName),
                                              QStringLiteral("libmeru function %1 cannot linked"));
    return instance;
}

void clearEntries()
{
#define ZNAMED(position, result, name, params) meru::name = nullptr;
#include "MeruEntries.inc"
#undef ZNAMED
}

bool onMainThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

void *BindLibmeruEntry(const char *name) { return library().bindName(name); }

void LoadLibmeru()
{
    UnloadLibmeru();
    library().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    meru::name = reinterpret_cast<meru::name##_t>(BindLibmeruEntry(#name));
#include "MeruEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibmeru()
{
    clearEntries();
    library().unload();
}

void *LibmeruHandle() { return library().handle(); }

quint8 LibmeruLoadStatus() { return library().status(); }

void RegisterLibmeruCallback()
{
    if (library().status() != zplatform::LoadStatusLoaded)
        return;
    meru::meruRegisterCallback(&MeruCallbackAnswerRequest);
}

std::intptr_t MeruCallbackAnswerRequest(std::int32_t request, void *argument, char *answer, std::int32_t capacity)
{
    switch (request) {
    case MeruRequestIsMainThread:
        return onMainThread() ? 1 : 0;
    case MeruRequestCreatePrinterControl:
        return 0;
    case MeruRequestLocalize: {
        const char *text = static_cast<const char *>(argument);
        if (!text || !answer || capacity < 1)
            return 0;
        if (LibmeruLocalizeHookFn hook = LibmeruLocalizeHook)
            hook(text, answer, capacity);
        else
            CCCallbackWriteAnswer(answer, capacity, QByteArray(text));
        return 1;
    }
    default:
        return 0;
    }
}
