// The exported entry table: every entry of the list with its ordinal.
#include "KorEntryDecls.h"

namespace {

const ZEntryRow rows[] = {
#define ZENTRY(position, ordinal, result, name, params) \
    ZABI_TABLE_ROW(kor_, position, ordinal, result, name, params)
#include "KorEntries.inc"
#undef ZENTRY
};

} // namespace

ZABI_EXPORT_ENTRY_TABLE(rows)
