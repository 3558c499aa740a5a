// The members of the tool windows that no window of the program opens here:
// each shows "<entry> is not available here." through the error routine
// and answers with its failure value (false, nil, zero, nothing), writing
// none of its outputs. Never a pretend success.
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"

#define ZENTRY(position, ordinal, result, name, params)                        \
    extern "C" result kor_##name params                                        \
    {                                                                          \
        korlib::forms::showError(#name " is not available here.");             \
        return zabi::failValue<result>();                                      \
    }
// The rows that work here are written elsewhere (entries/SchemaAnalysisEntries.cpp).
#define ZENTRY_LIVE(position, ordinal, result, name, params)
#include "KorEntries_PeripheralTools.inc"
#include "KorEntries_PeripheralLists.inc"
#undef ZENTRY_LIVE
#undef ZENTRY
