// libzdataprofiling, the column-statistics library.
// It exports the rows of its entry list by name.
#include "ZAbi.h"

#include <atomic>
#include <cstdint>

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "ZDataProfilingEntries.inc"
#undef ZNAMED

namespace {
// The theme the views take when they are made: 0 light, 2 dark.
std::atomic<std::int32_t> ThemeStyle{0};
} // namespace

extern "C" void zdp_setThemeStyle(std::int32_t style)
{
    ThemeStyle = style == 2 ? 2 : 0;
}
