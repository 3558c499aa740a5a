// Variants, variant maps and variant lists. They belong to no context, so
// the context is not consulted.
#include "KorEntryDecls.h"

#include "store/KorText.h"
#include "variants/VariantStore.h"

#include <string_view>

namespace v = korlib::variants;

namespace {

// A nil pointer must not reach the string_view constructor, which would read from it in search of
// the ending zero byte, so it becomes a view of length 0 instead. Other text is measured up to its
// first zero byte, and the view only borrows the caller's buffer.
std::string_view viewOf(const char *text) { return text ? std::string_view(text) : std::string_view(); }

} // namespace

extern "C" void *kor_variantCreateString(void *, const char *value) { return v::createString(viewOf(value)); }
// Any nonzero ZBool counts as true, so 2 is passed on just as 1 is.
extern "C" void *kor_variantCreateBool(void *, ZBool value) { return v::createBool(value != 0); }
extern "C" void *kor_variantCreateInt(void *, std::int32_t value) { return v::createInt(value); }
extern "C" void *kor_variantCreateInt64(void *, std::int64_t value) { return v::createInt64(value); }
extern "C" void *kor_variantCreateFloat(void *, float value) { return v::createFloat(value); }
extern "C" void *kor_variantCreateDouble(void *, double value) { return v::createDouble(value); }
extern "C" void *kor_variantCreateWeakPointer(void *, void *value) { return v::createWeakPointer(value); }
extern "C" void *kor_variantCreateMap(void *, void *map) { return v::createWithMap(map); }
extern "C" void *kor_variantCreateList(void *, void *list) { return v::createWithList(list); }
extern "C" void kor_variantSetValue(void *, void *variant, void *newValue) { v::setValue(variant, newValue); }
extern "C" void kor_variantDelete(void *, void *variant) { v::deleteVariant(variant); }

// A nil or unknown variant gives no text and a count of 0.
extern "C" std::int64_t kor_variantAsString(void *, void *variant, char **text)
{
    // One optional feeds both results, so the text and the count describe the same reading of the
    // variant.
    const std::optional<std::string> value = v::asString(variant);
    // The caller may pass no place for the text and still get the count. Text handed out here goes
    // back through kor_stringFree.
    if (text)
        *text = value ? korlib::handOutText(*value) : nullptr;
    // The count is in bytes, without an ending zero byte, so a two-byte UTF-8 letter counts as 2.
    // An empty string also gives 0, so a 0 alone does not tell it from a variant without text.
    return value ? static_cast<std::int64_t>(value->size()) : 0;
}

extern "C" std::int32_t kor_variantAsInt(void *, void *variant) { return v::asInt(variant); }
extern "C" ZBool kor_variantAsBool(void *, void *variant) { return v::asBool(variant) ? 1 : 0; }
extern "C" std::int64_t kor_variantAsInt64(void *, void *variant) { return v::asInt64(variant); }
extern "C" float kor_variantAsFloat(void *, void *variant) { return v::asFloat(variant); }
extern "C" double kor_variantAsDouble(void *, void *variant) { return v::asDouble(variant); }
extern "C" void *kor_variantAsWeakPointer(void *, void *variant) { return v::asWeakPointer(variant); }
extern "C" void *kor_variantAsMap(void *, void *variant) { return v::asMap(variant); }
extern "C" void *kor_variantAsList(void *, void *variant) { return v::asList(variant); }

extern "C" void *kor_variantMapCreate(void *) { return v::mapCreate(); }
extern "C" void kor_variantMapDelete(void *, void *map) { v::mapDelete(map); }
extern "C" void kor_variantMapSet(void *, void *map, const char *key, void *value)
{
    // A nil key becomes an empty view, equal to the one made for "". kor_variantMapGet converts
    // its key in the same way, so both spellings ask for the same key.
    v::mapSet(map, viewOf(key), value);
}
extern "C" void *kor_variantMapGet(void *, void *map, const char *key) { return v::mapGet(map, viewOf(key)); }
extern "C" std::int64_t kor_variantMapSize(void *, void *map) { return v::mapSize(map); }

// An index outside the map gives nil.
extern "C" void kor_variantMapKey(void *, void *map, std::int64_t index, char **key)
{
    // With nowhere to put the key, leaving before the lookup avoids handing out text that nobody
    // could free.
    if (!key)
        return;
    const std::optional<std::string> found = v::mapKey(map, index);
    *key = found ? korlib::handOutText(*found) : nullptr;
}

extern "C" void *kor_variantListCreate(void *) { return v::listCreate(); }
extern "C" void kor_variantListDelete(void *, void *list) { v::listDelete(list); }
extern "C" void kor_variantListAdd(void *, void *list, void *value, std::int64_t index)
{
    v::listAdd(list, value, index);
}
extern "C" void kor_variantListSet(void *, void *list, void *value, std::int64_t index)
{
    v::listSet(list, value, index);
}
extern "C" void *kor_variantListGet(void *, void *list, std::int64_t index) { return v::listGet(list, index); }
extern "C" std::int64_t kor_variantListSize(void *, void *list) { return v::listSize(list); }
