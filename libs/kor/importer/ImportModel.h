// The objects of an import form service in the store: the wizard's form
// record, which holds the import settings and the progress of a run; the
// sources with their format settings and queries; the table mappings with
// their field mappings. Their kinds are described when libkor loads; the
// numbers are those of KorImportProperties.h.
//
// The value helpers read and write one property of an object whose lock the
// caller holds (shared to read, exclusively to write); a property the object
// does not have, or of another type, reads as the empty value and is not
// written.
#pragma once

#include "KorImportProperties.h"
#include "store/ObjectStore.h"

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::importer {

// The form record keeps the import and the progress objects in this list.
inline constexpr std::int32_t FormOwnedObjects = 950;
// A field mapping keeps its custom data formatting in this list.
inline constexpr std::int32_t FieldMappingOwnedFormatting = 950;

template <class T> T valueOf(const KorObject &object, std::int32_t property)
{
    if (const StoredValue *value = object.properties().find(property))
        if (const T *typed = std::get_if<T>(value))
            return *typed;
    return T{};
}

template <class T> void setValueOf(KorObject &object, std::int32_t property, T value)
{
    if (StoredValue *stored = object.properties().change(property))
        if (std::holds_alternative<T>(*stored))
            *stored = std::move(value);
}

std::string textOf(const KorObject &object, std::int32_t property);
void setText(KorObject &object, std::int32_t property, const std::string &value);
void *handleOf(const KorObject &object, std::int32_t property);
void setHandle(KorObject &object, std::int32_t property, void *handle);
std::vector<std::string> textsOf(const KorObject &object, std::int32_t property);
void setTexts(KorObject &object, std::int32_t property, const std::vector<std::string> &values);
// The object list (nullptr when the object has none under that number).
ObjectElements *listOf(KorObject &object, std::int32_t property);

// Describes the kinds of the import objects (done once when libkor loads).
void describeImportKinds();

} // namespace korlib::importer
