#include "libzdataprofiling.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

namespace zdataprofiling {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "ZDataProfilingEntries.inc"
#undef ZNAMED

} // namespace zdataprofiling

const char *const LibzdataprofilingFileName = "libzdataprofiling.so";

namespace {

zplatform::RuntimeLibrary &profilingLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibzdataprofilingFileName),
                                              Localization::rsZDPFunctionNCannotLinked);
    return instance;
}

void clearProfilingEntries()
{
#define ZNAMED(position, result, name, params) zdataprofiling::name = nullptr;
#include "ZDataProfilingEntries.inc"
#undef ZNAMED
}

} // namespace

void *BindLibzdataprofilingEntry(const char *name) { return profilingLibrary().bindName(name); }

void LoadLibzdataprofiling()
{
    UnloadLibzdataprofiling();
    profilingLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    zdataprofiling::name = reinterpret_cast<zdataprofiling::name##_t>(BindLibzdataprofilingEntry(#name));
#include "ZDataProfilingEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibzdataprofiling()
{
    clearProfilingEntries();
    profilingLibrary().unload();
}

void *LibzdataprofilingHandle() { return profilingLibrary().handle(); }

quint8 LibzdataprofilingLoadStatus() { return profilingLibrary().status(); }
