#include "libkor.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

namespace kor {

#define ZENTRY(position, ordinal, result, name, params) name##_t name = nullptr;
#include "KorEntries.inc"
#undef ZENTRY

} // namespace kor

const char *const LibkorFileName = "libkor.so";

zplatform::RuntimeLibrary &LibkorLibrary()
{
    static zplatform::RuntimeLibrary library(QString::fromLatin1(LibkorFileName),
                                             Localization::rsLibKorFunctionCannotBeLinked);
    return library;
}

void *BindLibKorEntry(qint32 ordinal)
{
    return LibkorLibrary().bindOrdinal(static_cast<quint16>(ordinal & 0xFFFF));
}

void LoadLibkor()
{
    LibkorLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZENTRY(position, ordinal, result, name, params) \
    kor::name = reinterpret_cast<kor::name##_t>(BindLibKorEntry(ordinal));
#include "KorEntries.inc"
#undef ZENTRY
    });
}

void UnloadLibkor() { LibkorLibrary().unload(); }

void *LibkorHandle() { return LibkorLibrary().handle(); }

quint8 LibkorLoadStatus() { return LibkorLibrary().status(); }
