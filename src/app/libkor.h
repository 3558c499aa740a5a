// The core library: its module, its load status and one typed variable per
// entry. Everything else reaches libkor through these variables.
#pragma once

#include "KorAbi.h"

#include <QtGlobal>

namespace zplatform { class RuntimeLibrary; }

namespace kor {

// One pointer-size procedure variable per entry, nil until bound.
#define ZENTRY(position, ordinal, result, name, params) \
    using name##_t = result(*) params;                  \
    extern name##_t name;
#include "KorEntries.inc"
#undef ZENTRY

} // namespace kor

// The file name of the core library.
extern const char *const LibkorFileName;

// Loads libkor (unloading it first) and binds every entry in list order.
// Failures are shown in an error box; LibkorLoadStatus tells what happened.
void LoadLibkor();
// Frees libkor when loaded; the status becomes 0. The entry variables keep
// their values.
void UnloadLibkor();
// The entry with this ordinal; a missing one sets status 2 and throws
// "LibKor function cannot be linked".
void *BindLibKorEntry(qint32 ordinal);

void *LibkorHandle();
quint8 LibkorLoadStatus();

// The loader itself, for the code that shares its pattern.
zplatform::RuntimeLibrary &LibkorLibrary();
