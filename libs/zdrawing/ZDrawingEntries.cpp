// libzdrawing, the drawing library; it will hold the object list of dashboard pages.
// It exports the rows of its entry list by name; the list has none yet.
#include "ZAbi.h"

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "ZDrawingEntries.inc"
#undef ZNAMED
