// libzdataprofiling, the column-statistics library.
// It exports the rows of its entry list by name; the list has none yet.
#include "ZAbi.h"

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "ZDataProfilingEntries.inc"
#undef ZNAMED
