// The items of the vectors that the program hands in (none for nil), and
// new vectors to hand out.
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

inline std::vector<std::int32_t> integersOf(void *vector)
{
    std::vector<std::int32_t> values;
    const std::int32_t count = vector ? kor_integerVectorCount(vector) : 0;
    for (std::int32_t i = 0; i < count; ++i)
        values.push_back(kor_integerVectorItem(vector, i));
    return values;
}

inline void *integerVector(const std::vector<std::int32_t> &items)
{
    void *vector = kor_integerVectorCreate();
    for (std::int32_t item : items)
        kor_integerVectorAdd(vector, item);
    return vector;
}
