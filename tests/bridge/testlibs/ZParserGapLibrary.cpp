// The SQL parser library's exports but the last one, the way a library of
// the wrong version would lack it. Only the names matter to the loader.
#include "ZAbi.h"

#include <cstdint>

ZABI_EXPORT void *NewParser(const char *) { return nullptr; }
ZABI_EXPORT void *NewSplitter(const char *) { return nullptr; }
ZABI_EXPORT const char *iDequote(const char *) { return nullptr; }
ZABI_EXPORT std::int32_t getVectorSize(void *) { return 0; }
