// The exported entry table: every entry of the list with its ordinal.
#include "KorEntryDecls.h"

namespace {

const ZEntryRow rows[] = {
#define ZENTRY(position, ordinal, result, name, params) \
    ZABI_TABLE_ROW(kor_, position, ordinal, result, name, params)
#include "KorEntries.inc"
#undef ZENTRY
};

const ZEntryTable table = {static_cast<std::uint32_t>(sizeof rows / sizeof rows[0]), rows};

} // namespace

ZABI_EXPORT const ZEntryTable *zelmora_entry_table() { return &table; }
