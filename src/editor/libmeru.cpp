#include "libmeru.h"

#include "Localization.h"
#include "RuntimeLibrary.h"
#include "VFBase.h"

#include <QCoreApplication>
#include <QThread>

namespace meru {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "MeruEntries.inc"
#undef ZNAMED

} // namespace meru

const char *const LibmeruFileName = "libmeru.so";

TVFLocalizeStringProc VFLocalizeStringProc = nullptr;

namespace {

zplatform::RuntimeLibrary &meruLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibmeruFileName),
                                              Localization::rsVFFunctionNCannotLinked);
    return instance;
}

void clearMeruEntries()
{
#define ZNAMED(position, result, name, params) meru::name = nullptr;
#include "MeruEntries.inc"
#undef ZNAMED
}

bool onMainThreadForMeru()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

void *BindLibmeruEntry(const char *name) { return meruLibrary().bindName(name); }

void LoadLibmeru()
{
    UnloadLibmeru();
    meruLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    meru::name = reinterpret_cast<meru::name##_t>(BindLibmeruEntry(#name));
#include "MeruEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibmeru()
{
    clearMeruEntries();
    meruLibrary().unload();
}

void *LibmeruHandle() { return meruLibrary().handle(); }

quint8 LibmeruLoadStatus() { return meruLibrary().status(); }

void RegisterLibmeruCallback()
{
    if (meru::vf_registerCallback)
        meru::vf_registerCallback(&HandleLibmeruCallback);
}

void HandleLibmeruCallback(const char *name, void *data)
{
    if (!name)
        return;
    const QByteArray request(name);
    if (request == "vfAssertIsMainThread") {
        if (data)
            *static_cast<ZBool *>(data) = onMainThreadForMeru() ? 1 : 0;
    } else if (request == "vfCreatePrinterControl") {
        if (!data || !meru::vf_contextAddControl)
            return;
        // The library drives the printer through its control callback and
        // lets it go after the job.
        auto *printer = new TVFPrinter();
        meru::vf_contextAddControl(data, printer->VFControlHandle());
    } else if (request == "vfLocalizeString") {
        auto *localize = static_cast<TVFLocalizeStringRequest *>(data);
        if (localize && VFLocalizeStringProc)
            VFLocalizeStringProc(localize->text, localize->buffer, VFLocalizeBufferSize);
    }
}

TColor VFColorToColor(const TVFColor &AColor)
{
    return TColor(AColor.R & 0xFF) | (TColor(AColor.G & 0xFF) << 8) | (TColor(AColor.B & 0xFF) << 16);
}
