// The few C types that every in-house library and the program agree on.
//
// ELF has no export ordinals, so each in-house library hands over its entries
// through one exported function that returns a table of {ordinal, address}
// rows. The program's loaders look every ordinal up once at start-up.
//
// Each library's entries are written once, in an X-macro list
// (`<Library>Entries.inc`), one row per entry:
//
//   ZENTRY(position, ordinal, result, name, (arguments))
//
// position is the 0-based place in bind order, ordinal the number the row is
// bound by. The program expands the list into typed entry variables and the
// binding loop; the library expands it into its table. Ordinals are never
// reused once assigned.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#define ZABI_EXPORT extern "C" __declspec(dllexport)
#else
#define ZABI_EXPORT extern "C" __attribute__((visibility("default")))
#endif

// One byte, nonzero meaning true. Never a C++ bool across a boundary: a
// library written in another language may answer 2 or 255.
using ZBool = std::uint8_t;

struct ZEntryRow {
    std::uint16_t ordinal;
    void *address;
};

struct ZEntryTable {
    std::uint32_t count;
    const ZEntryRow *rows;
};

// The name of the one exported function of every ordinal-bound library.
#define ZABI_ENTRY_TABLE_SYMBOL "zelmora_entry_table"
using ZEntryTableFunction = const ZEntryTable *(*)();

namespace zabi {

// What an entry answers while its behaviour is not there: false, nil, zero,
// nothing. Never a pretend success.
template <class R> inline R failValue() { return R{}; }
template <> inline void failValue<void>() {}

} // namespace zabi

// Expands a list into the library's exported table. `prefix` is the prefix of
// the library's implementation functions (prefix##name).
#define ZABI_TABLE_ROW(prefix, position, ordinal, result, name, params) \
    {ordinal, reinterpret_cast<void *>(&prefix##name)},

// Defines the exported entry table of a library over its array of rows.
#define ZABI_EXPORT_ENTRY_TABLE(rowArray)                                                       \
    static const ZEntryTable zabiEntryTable = {                                                 \
        static_cast<std::uint32_t>(sizeof(rowArray) / sizeof((rowArray)[0])), rowArray};        \
    ZABI_EXPORT const ZEntryTable *zelmora_entry_table() { return &zabiEntryTable; }
