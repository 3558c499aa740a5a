#include "libzdrawing.h"

#include "RuntimeLibrary.h"

namespace zdrawing {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "ZDrawingEntries.inc"
#undef ZNAMED

} // namespace zdrawing

const char *const LibzdrawingFileName = "libzdrawing.so";

namespace {

zplatform::RuntimeLibrary &library()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibzdrawingFileName),
                                              QStringLiteral("libzdrawing function %1 cannot linked"));
    return instance;
}

void clearEntries()
{
#define ZNAMED(position, result, name, params) zdrawing::name = nullptr;
#include "ZDrawingEntries.inc"
#undef ZNAMED
}

} // namespace

void *BindLibzdrawingEntry(const char *name) { return library().bindName(name); }

void LoadLibzdrawing()
{
    UnloadLibzdrawing();
    library().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    zdrawing::name = reinterpret_cast<zdrawing::name##_t>(BindLibzdrawingEntry(#name));
#include "ZDrawingEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibzdrawing()
{
    clearEntries();
    library().unload();
}

void *LibzdrawingHandle() { return library().handle(); }

quint8 LibzdrawingLoadStatus() { return library().status(); }
