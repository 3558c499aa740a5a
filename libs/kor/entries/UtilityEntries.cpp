// stringFree and the three kinds of vector. Vectors are plain heap objects:
// the program owns each one from create to free and uses it on one thread at
// a time, so they need no registry and no lock.
#include "KorEntryDecls.h"

#include "store/KorText.h"

#include <string>
#include <vector>

namespace {

struct HandleVector { std::vector<void *> items; };
struct StringVector { std::vector<std::string> items; };
struct IntegerVector { std::vector<std::int32_t> items; };

template <class V> V *asVector(void *vector) { return static_cast<V *>(vector); }

template <class V> std::int32_t countOf(void *vector)
{
    return vector ? static_cast<std::int32_t>(asVector<V>(vector)->items.size()) : 0;
}

// The item at index, or nullptr when the vector is nil or index is out of range.
template <class V> auto *itemAt(void *vector, std::int32_t index)
{
    auto *v = asVector<V>(vector);
    using Item = typename decltype(v->items)::value_type;
    if (!v || index < 0 || static_cast<std::size_t>(index) >= v->items.size())
        return static_cast<Item *>(nullptr);
    return &v->items[static_cast<std::size_t>(index)];
}

} // namespace

extern "C" void kor_stringFree(char *text) { korlib::freeHandedOutText(text); }

extern "C" void *kor_handleVectorCreate() { return new HandleVector; }
extern "C" void kor_handleVectorAdd(void *vector, void *handle)
{
    if (vector)
        asVector<HandleVector>(vector)->items.push_back(handle);
}
extern "C" std::int32_t kor_handleVectorCount(void *vector) { return countOf<HandleVector>(vector); }
extern "C" void *kor_handleVectorItem(void *vector, std::int32_t index)
{
    void **item = itemAt<HandleVector>(vector, index);
    return item ? *item : nullptr;
}
extern "C" void kor_handleVectorFree(void *vector) { delete asVector<HandleVector>(vector); }

extern "C" void *kor_stringVectorCreate() { return new StringVector; }
// Copies the bytes: the caller reuses its buffer at once. A nil text adds an
// empty item.
extern "C" void kor_stringVectorAdd(void *vector, const char *text)
{
    if (vector)
        asVector<StringVector>(vector)->items.emplace_back(text ? text : "");
}
extern "C" std::int32_t kor_stringVectorCount(void *vector) { return countOf<StringVector>(vector); }
// Points into the vector; valid until the vector is freed.
extern "C" const char *kor_stringVectorItem(void *vector, std::int32_t index)
{
    std::string *item = itemAt<StringVector>(vector, index);
    return item ? item->c_str() : nullptr;
}
extern "C" void kor_stringVectorFree(void *vector) { delete asVector<StringVector>(vector); }

extern "C" void *kor_integerVectorCreate() { return new IntegerVector; }
extern "C" void kor_integerVectorAdd(void *vector, std::int32_t value)
{
    if (vector)
        asVector<IntegerVector>(vector)->items.push_back(value);
}
extern "C" std::int32_t kor_integerVectorCount(void *vector) { return countOf<IntegerVector>(vector); }
extern "C" std::int32_t kor_integerVectorItem(void *vector, std::int32_t index)
{
    std::int32_t *item = itemAt<IntegerVector>(vector, index);
    return item ? *item : 0;
}
extern "C" void kor_integerVectorFree(void *vector) { delete asVector<IntegerVector>(vector); }
