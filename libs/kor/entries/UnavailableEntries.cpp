// The members of the tool windows that no window of the program opens here:
// each shows "<entry> is not available here." through the error routine
// and answers with its failure value (false, nil, zero, nothing). Never a
// pretend success.
#include "KorEntryDecls.h"

#include "forms/FormMessages.h"

#define ZENTRY(position, ordinal, result, name, params)                        \
    extern "C" result kor_##name params                                        \
    {                                                                          \
        korlib::forms::showError(#name " is not available here.");             \
        return zabi::failValue<result>();                                      \
    }
#include "KorEntries_PeripheralTools.inc"
#undef ZENTRY
