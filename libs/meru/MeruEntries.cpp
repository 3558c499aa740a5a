// libmeru, the diagram-view and print library: its entries, exported by name.
// The diagram view comes later; for now the library keeps the program's
// request routine for the run.
#include "MeruAbi.h"

#include <atomic>

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "MeruEntries.inc"
#undef ZNAMED

namespace {

std::atomic<MeruRequestFn> requestCallback{nullptr};

} // namespace

ZABI_EXPORT void meruRegisterCallback(MeruRequestFn callback) { requestCallback = callback; }
