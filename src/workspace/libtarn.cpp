#include "libtarn.h"

#include "RuntimeLibrary.h"

namespace tarn {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "TarnEntries.inc"
#undef ZNAMED

} // namespace tarn

const char *const LibtarnFileName = "libtarn.so";

namespace {

zplatform::RuntimeLibrary &library()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibtarnFileName),
                                              QStringLiteral("DV function %1 cannot linked"));
    return instance;
}

void clearEntries()
{
#define ZNAMED(position, result, name, params) tarn::name = nullptr;
#include "TarnEntries.inc"
#undef ZNAMED
}

} // namespace

void *BindLibtarnEntry(const char *name) { return library().bindName(name); }

void LoadLibtarn()
{
    UnloadLibtarn();
    library().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    tarn::name = reinterpret_cast<tarn::name##_t>(BindLibtarnEntry(#name));
#include "TarnEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibtarn()
{
    clearEntries();
    library().unload();
}

void *LibtarnHandle() { return library().handle(); }

quint8 LibtarnLoadStatus() { return library().status(); }
