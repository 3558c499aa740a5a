// Every export of libtarn: the rows the program binds and the rows libkor
// reaches (TarnEntries.inc).
#pragma once

#include "TarnAbi.h"

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#define ZSERVICE(result, name, params) ZABI_EXPORT result name params;
#include "TarnEntries.inc"
#undef ZSERVICE
#undef ZNAMED
