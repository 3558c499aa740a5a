#include "libtarn.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

namespace tarn {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "TarnEntries.inc"
#undef ZNAMED

} // namespace tarn

const char *const LibtarnFileName = "libtarn.so";

namespace {

zplatform::RuntimeLibrary &tarnLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibtarnFileName),
                                              Localization::rsDVFunctionNCannotLinked);
    return instance;
}

void clearTarnEntries()
{
#define ZNAMED(position, result, name, params) tarn::name = nullptr;
#include "TarnEntries.inc"
#undef ZNAMED
}

} // namespace

void *BindLibtarnEntry(const char *name) { return tarnLibrary().bindName(name); }

void LoadLibtarn()
{
    UnloadLibtarn();
    tarnLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    tarn::name = reinterpret_cast<tarn::name##_t>(BindLibtarnEntry(#name));
#include "TarnEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibtarn()
{
    clearTarnEntries();
    tarnLibrary().unload();
}

void *LibtarnHandle() { return tarnLibrary().handle(); }

quint8 LibtarnLoadStatus() { return tarnLibrary().status(); }
