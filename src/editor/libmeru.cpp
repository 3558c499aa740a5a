/*
 * Binds the diagram library's entries by name and answers the requests the library sends back.
 * RegisterLibmeruCallback goes through a bound entry, so it has an effect only after loading; from
 * then on HandleLibmeruCallback picks the answer by request name and casts the untyped data
 * pointer to match.
 */
#include "libmeru.h"

#include "Localization.h"
#include "RuntimeLibrary.h"
#include "VFBase.h"

#include <QCoreApplication>
#include <QThread>

#define ZLOADER_NAMESPACE meru
#define ZLOADER_ENTRIES "MeruEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libmeru, "libmeru.so", Localization::rsVFFunctionNCannotLinked)

TVFLocalizeStringProc VFLocalizeStringProc = nullptr;

namespace {

bool onMainThreadForMeru()
{
    // Without an application object there is no thread to compare with, and the answer is false.
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

void *BindLibmeruEntry(const char *name) { return LibmeruLibrary().bindName(name); }

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libmeru, meru)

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
    // For example R 240, G 128, B 16 gives 0x1080F0: red lands in the lowest byte, blue in the
    // third.
    return TColor(AColor.R & 0xFF) | (TColor(AColor.G & 0xFF) << 8) | (TColor(AColor.B & 0xFF) << 16);
}
