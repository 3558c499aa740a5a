// A weak definition for every entry, answering with the entry's failure value
// (false, nil, zero, nothing). The real implementation of an entry is a
// strong definition elsewhere and replaces it at link time, so the table is
// always complete and binding never fails on an entry still to be built.
// This file must stay out of unity builds.
#include "KorEntryDecls.h"

#define ZENTRY(position, ordinal, result, name, params) \
    extern "C" __attribute__((weak)) result kor_##name params { return zabi::failValue<result>(); }
#include "KorEntries.inc"
#undef ZENTRY
