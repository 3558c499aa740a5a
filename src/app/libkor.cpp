/*
 * Hands libkor's loading, unloading, handle and status requests to the loader object that
 * LibkorLibrary returns.
 */
#include "libkor.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

#define ZLOADER_NAMESPACE kor
#define ZLOADER_ENTRIES "KorEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libkor, "libkor.so", Localization::rsLibKorFunctionCannotBeLinked)

void *BindLibKorEntry(qint32 ordinal)
{
    // Only the low 16 bits count as the ordinal, so 65537 asks for entry 1.
    return LibkorLibrary().bindOrdinal(static_cast<quint16>(ordinal & 0xFFFF));
}

void LoadLibkor() { LibkorLibrary().load(kor::bindAllEntries); }

void UnloadLibkor() { LibkorLibrary().unload(); }

void *LibkorHandle() { return LibkorLibrary().handle(); }

quint8 LibkorLoadStatus() { return LibkorLibrary().status(); }
