// A weak definition for every export, answering with the entry's failure
// value (false, nil, zero, nothing). An entry's behaviour is a strong
// definition elsewhere that replaces it at link time, so the library always
// exports every name the program binds and an entry not built yet never
// pretends to succeed. This file must stay out of unity builds.
#include "TarnExports.h"

#define ZNAMED(position, result, name, params) \
    extern "C" __attribute__((weak)) result name params { return zabi::failValue<result>(); }
#define ZSERVICE(result, name, params) \
    extern "C" __attribute__((weak)) result name params { return zabi::failValue<result>(); }
#include "TarnEntries.inc"
#undef ZSERVICE
#undef ZNAMED
