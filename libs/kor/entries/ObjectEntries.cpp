// Object properties and lists, the facts of a handle, and the information
// rows of an object (the rows its kind lists).
//
// objectDelete and objectRename live with the other object operations in
// ConnectionEntries.cpp.
#include "KorEntryDecls.h"

#include "callbacks/Callbacks.h"

#include "store/Context.h"
#include "store/KorText.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "store/PropertyAccess.h"

#include <string_view>

namespace p = korlib::properties;
namespace tree = korlib::tree;
using korlib::StoredText;

namespace {

std::string_view textOf(const char *text) { return text ? std::string_view(text) : std::string_view(); }

void *enclosing(void *object, tree::Enclosing category) { return tree::enclosing(object, category); }

} // namespace

// ---- Reading ------------------------------------------------------------------

extern "C" ZBool kor_objectReadBool(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::read<bool>(accessor, property, index) ? 1 : 0;
}

extern "C" void kor_objectReadString(void *accessor, std::int32_t property, std::int32_t index, char **text)
{
    if (!text)
        return;
    const auto value = p::readText(accessor, property, index);
    *text = value ? korlib::handOutText(*value) : nullptr;
}

extern "C" std::uint8_t kor_objectReadUInt8(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::read<std::uint8_t>(accessor, property, index);
}

extern "C" std::int32_t kor_objectReadInt(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::read<std::int32_t>(accessor, property, index);
}

extern "C" std::uint32_t kor_objectReadUInt(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::read<std::uint32_t>(accessor, property, index);
}

extern "C" std::int64_t kor_objectReadInt64(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::read<std::int64_t>(accessor, property, index);
}

extern "C" std::uint64_t kor_objectReadUInt64(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::read<std::uint64_t>(accessor, property, index);
}

extern "C" double kor_objectReadDouble(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::read<double>(accessor, property, index);
}

extern "C" void *kor_objectReadObject(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::readObject(accessor, property, index);
}

extern "C" void *kor_objectReadVariantRef(void *accessor, std::int32_t property)
{
    return p::readVariantRef(accessor, property);
}

extern "C" void *kor_objectReadInterface(void *accessor, std::int32_t property, std::int32_t index)
{
    return p::readInterface(accessor, property, index);
}

extern "C" std::int32_t kor_objectReadListCount(void *accessor, std::int32_t property)
{
    return p::listCount(accessor, property);
}

// ---- Writing ------------------------------------------------------------------

extern "C" void kor_objectWriteBool(void *accessor, std::int32_t property, ZBool value, std::int32_t index)
{
    p::write<bool>(accessor, property, value != 0, index);
}

extern "C" void kor_objectWriteString(void *accessor, std::int32_t property, const char *value, std::int32_t index)
{
    p::writeText(accessor, property, textOf(value), index);
}

extern "C" void kor_objectWriteEncryptedString(void *context, void *accessor, std::int32_t property,
                                               const char *value, std::int32_t index)
{
    p::writeEncryptedText(context, accessor, property, textOf(value), index);
}

extern "C" void kor_objectWriteUInt8(void *accessor, std::int32_t property, std::uint8_t value, std::int32_t index)
{
    p::write<std::uint8_t>(accessor, property, value, index);
}

extern "C" void kor_objectWriteInt(void *accessor, std::int32_t property, std::int32_t value, std::int32_t index)
{
    p::write<std::int32_t>(accessor, property, value, index);
}

extern "C" void kor_objectWriteUInt(void *accessor, std::int32_t property, std::uint32_t value, std::int32_t index)
{
    p::write<std::uint32_t>(accessor, property, value, index);
}

extern "C" void kor_objectWriteInt64(void *accessor, std::int32_t property, std::int64_t value, std::int32_t index)
{
    p::write<std::int64_t>(accessor, property, value, index);
}

extern "C" void kor_objectWriteUInt64(void *accessor, std::int32_t property, std::uint64_t value, std::int32_t index)
{
    p::write<std::uint64_t>(accessor, property, value, index);
}

extern "C" void kor_objectWriteDouble(void *accessor, std::int32_t property, double value, std::int32_t index)
{
    p::write<double>(accessor, property, value, index);
}

extern "C" void kor_objectWriteObject(void *accessor, std::int32_t property, void *value, std::int32_t index)
{
    p::writeObject(accessor, property, value, index);
}

extern "C" void kor_objectWriteVariantRef(void *accessor, std::int32_t property, void *value)
{
    p::writeVariantRef(accessor, property, value);
}

// ---- Lists --------------------------------------------------------------------

extern "C" void kor_objectInsertInt(void *accessor, std::int32_t property, std::int32_t value, std::int32_t index)
{
    p::insertInt(accessor, property, value, index);
}

extern "C" void kor_objectInsertString(void *accessor, std::int32_t property, const char *value, std::int32_t index)
{
    p::insertText(accessor, property, textOf(value), index);
}

extern "C" void *kor_objectInsertNewObject(void *context, void *accessor, std::int32_t property,
                                           std::uint32_t objectType, std::int32_t index)
{
    return p::insertNewObject(context, accessor, property, objectType, index);
}

extern "C" void kor_objectInsertObject(void *accessor, std::int32_t property, void *value, std::int32_t index)
{
    p::insertObject(accessor, property, value, index);
}

extern "C" void kor_objectRemoveInt(void *accessor, std::int32_t property, std::int32_t value)
{
    p::removeInt(accessor, property, value);
}

extern "C" void kor_objectRemoveString(void *accessor, std::int32_t property, const char *value)
{
    p::removeText(accessor, property, textOf(value));
}

extern "C" void kor_objectRemoveObject(void *context, void *accessor, std::int32_t property, void *value,
                                       ZBool useGarbage)
{
    p::removeObject(context, accessor, property, value, useGarbage != 0);
}

extern "C" void kor_objectRemoveObjectAtIndex(void *context, void *accessor, std::int32_t property,
                                              std::int32_t index, ZBool useGarbage)
{
    p::removeObjectAt(context, accessor, property, index, useGarbage != 0);
}

extern "C" void kor_objectRemoveAllObjects(void *context, void *accessor, std::int32_t property, ZBool useGarbage)
{
    p::removeAllObjects(context, accessor, property, useGarbage != 0);
}

extern "C" void kor_objectRemoveStringAtIndex(void *accessor, std::int32_t property, std::int32_t index)
{
    p::removeAt<StoredText>(accessor, property, index);
}

extern "C" void kor_objectRemoveIntAtIndex(void *accessor, std::int32_t property, std::int32_t index)
{
    p::removeAt<std::int32_t>(accessor, property, index);
}

extern "C" void kor_objectRemoveDoubleAtIndex(void *accessor, std::int32_t property, std::int32_t index)
{
    p::removeAt<double>(accessor, property, index);
}

extern "C" void kor_objectRemoveAllInts(void *accessor, std::int32_t property)
{
    p::removeAll<std::int32_t>(accessor, property);
}

extern "C" void kor_objectRemoveAllDoubles(void *accessor, std::int32_t property)
{
    p::removeAll<double>(accessor, property);
}

extern "C" void kor_objectRemoveAllStrings(void *accessor, std::int32_t property)
{
    p::removeAll<StoredText>(accessor, property);
}

extern "C" void kor_objectReorderString(void *accessor, std::int32_t property, std::int32_t itemIndex,
                                        std::int32_t newIndex)
{
    p::reorder<StoredText>(accessor, property, itemIndex, newIndex);
}

extern "C" void kor_objectReorderObject(void *accessor, std::int32_t property, std::int32_t itemIndex,
                                        std::int32_t newIndex)
{
    p::reorder<std::shared_ptr<korlib::KorObject>>(accessor, property, itemIndex, newIndex);
}

// ---- Facts of a handle --------------------------------------------------------

extern "C" std::uint32_t kor_objectGetConnType(void *object) { return tree::connectionOf(object).connType; }

extern "C" std::int32_t kor_objectGetServiceProvider(void *object)
{
    return tree::connectionOf(object).serviceProvider;
}

extern "C" std::int32_t kor_objectGetServerVersion(void *object) { return tree::connectionOf(object).serverVersion; }

extern "C" void *kor_objectGetCloud(void *object) { return enclosing(object, tree::Enclosing::Cloud); }
extern "C" void *kor_objectGetProject(void *object) { return enclosing(object, tree::Enclosing::Project); }
extern "C" void *kor_objectGetServer(void *object) { return enclosing(object, tree::Enclosing::Server); }
extern "C" void *kor_objectGetCatalog(void *object) { return enclosing(object, tree::Enclosing::Catalog); }
extern "C" void *kor_objectGetSchema(void *object) { return enclosing(object, tree::Enclosing::Schema); }
extern "C" void *kor_objectGetHolder(void *object) { return enclosing(object, tree::Enclosing::Holder); }
extern "C" void *kor_objectGetParent(void *object) { return tree::parentOf(object); }

// ---- Information rows ---------------------------------------------------------

extern "C" void kor_obtainObjectInfo(void *context, void *object, void *displayNames, void *objectIndexes,
                                     void *subObjectIdentifiers, void *objectVarTypes)
{
    if (!korlib::Context::find(context))
        return;
    for (const korlib::InfoRow &row : korlib::kinds::infoRowsOf(object)) {
        kor_stringVectorAdd(displayNames, korlib::uiText(row.caption).c_str());
        kor_integerVectorAdd(objectIndexes, row.infoKey);
        kor_integerVectorAdd(subObjectIdentifiers, row.subObjectIdentifier);
        kor_integerVectorAdd(objectVarTypes, row.valueType);
    }
}
