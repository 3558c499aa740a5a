// The implementation function of every entry: kor_<entry name>. An entry
// whose behaviour is not built yet answers with its failure value (see
// entries/DefaultEntries.cpp).
#pragma once

#include "KorAbi.h"

#include <cstdint>

#define ZENTRY(position, ordinal, result, name, params) extern "C" result kor_##name params;
#include "KorEntries.inc"
#undef ZENTRY
