// libresvista: a resource-only library with no entries. It carries named PNG
// pictures and hands them out through its one exported lookup.
#include "ZResources.h"

extern const ZResourceRow ResvistaPictures[];
extern const std::uint32_t ResvistaPicturesCount;

ZABI_EXPORT_RESOURCE_LOOKUP(ResvistaPictures, ResvistaPicturesCount)
