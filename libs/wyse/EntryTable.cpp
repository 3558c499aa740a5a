// The exported table of every entry. An entry the engine does not carry out
// (the diagram drawer, the clause-list layouts and the reserved rows) is
// declared weak here and answers its failure value (nil, false, zero,
// nothing): the program binds it and its callers see a plain failure, never a
// success.
#include "WyseAbi.h"

#include <cstddef>

namespace {

template <class Signature> struct Unavailable;
template <class R, class... A> struct Unavailable<R(A...)> {
    static R call(A...) { return zabi::failValue<R>(); }
};

} // namespace

#define ZENTRY(position, ordinal, result, name, params) __attribute__((weak)) result wyse_##name params;
#include "WyseEntries.inc"
#undef ZENTRY

namespace {

// The ordinals stand apart from the addresses as constant data, in bind order.
constexpr std::uint16_t wyseOrdinals[] = {
#define ZENTRY(position, ordinal, result, name, params) ordinal,
#include "WyseEntries.inc"
#undef ZENTRY
};

void *const wyseAddresses[] = {
#define ZENTRY(position, ordinal, result, name, params)                                                        \
    wyse_##name != nullptr ? reinterpret_cast<void *>(&wyse_##name)                                            \
                           : reinterpret_cast<void *>(&Unavailable<result params>::call),
#include "WyseEntries.inc"
#undef ZENTRY
};

constexpr std::size_t wyseEntryCount = sizeof(wyseOrdinals) / sizeof(wyseOrdinals[0]);
static_assert(wyseEntryCount == 295);

struct Table {
    ZEntryRow rows[wyseEntryCount];
    ZEntryTable table;
    Table()
    {
        for (std::size_t i = 0; i < wyseEntryCount; ++i)
            rows[i] = {wyseOrdinals[i], wyseAddresses[i]};
        table = {static_cast<std::uint32_t>(wyseEntryCount), rows};
    }
};

} // namespace

ZABI_EXPORT const ZEntryTable *zelmora_entry_table()
{
    static const Table table;
    return &table.table;
}
