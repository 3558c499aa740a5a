// The core library: its module, its load status and one typed variable per
// entry. Everything else reaches libkor through these variables.
#pragma once

#include "RuntimeLoader.h"

#include "KorAbi.h"

#include <QtGlobal>

#define ZLOADER_NAMESPACE kor
#define ZLOADER_ENTRIES "KorEntries.inc"
#include "RuntimeEntryDeclarations.inc"

// LoadLibkor unloads first and binds every entry in list order. Failures are
// shown in an error box; LibkorLoadStatus tells what happened. UnloadLibkor
// frees libkor when loaded and the status becomes 0, but unlike the other
// loaders it leaves the entry variables their values. LibkorLibrary is there
// for the code that shares the loader's pattern.
ZPLATFORM_DECLARE_LOADER(Libkor)

// The entry with this ordinal; a missing one sets status 2 and throws
// "LibKor function cannot be linked".
void *BindLibKorEntry(qint32 ordinal);
