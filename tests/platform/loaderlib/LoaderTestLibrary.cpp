// A tiny library with the entry table of LoaderTestEntries.inc. Built twice:
// once whole, and once without the middle entry (LOADER_TEST_GAP), the way a
// library of the wrong version would lack one.
#include "ZAbi.h"

#include <cstdint>

#define ZENTRY(position, ordinal, result, name, params) \
    extern "C" result test_##name params { return position + 1; }
#include "LoaderTestEntries.inc"
#undef ZENTRY

namespace {

const ZEntryRow rows[] = {
#define ZENTRY(position, ordinal, result, name, params) \
    ZABI_TABLE_ROW(test_, position, ordinal, result, name, params)
#include "LoaderTestEntries.inc"
#undef ZENTRY
};

#ifdef LOADER_TEST_GAP
// The same rows with the middle one left out.
const ZEntryRow gapRows[] = {rows[0], rows[1], rows[3], rows[4]};
const ZEntryTable table = {4, gapRows};
#else
const ZEntryTable table = {5, rows};
#endif

} // namespace

ZABI_EXPORT const ZEntryTable *zelmora_entry_table() { return &table; }
// Bound by name in the tests of name binding.
ZABI_EXPORT std::int32_t named_entry() { return 42; }
