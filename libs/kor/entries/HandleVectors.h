// The handles of a handle vector that the program handed in; none for nil.
#pragma once

#include "KorEntryDecls.h"

#include <vector>

inline std::vector<void *> handlesOf(void *vector)
{
    std::vector<void *> handles;
    const std::int32_t count = vector ? kor_handleVectorCount(vector) : 0;
    for (std::int32_t i = 0; i < count; ++i)
        handles.push_back(kor_handleVectorItem(vector, i));
    return handles;
}
