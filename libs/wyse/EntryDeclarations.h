// The engine's implementation of every entry: wyse_ followed by the entry's
// name, with the entry's own signature.
#pragma once

#include "WyseAbi.h"

#define ZENTRY(position, ordinal, result, name, params) result wyse_##name params;
#include "WyseEntries.inc"
#undef ZENTRY
