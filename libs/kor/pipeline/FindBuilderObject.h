// The find builder's model as objects of the store, so that the window reads
// and writes its parts through the typed property accessors: the form object
// of a find-builder service names its find-builder object (property 0), which
// holds the collection or view (1), the limit (5) and the number of documents
// to skip (6); -1 stands for "none" in both numbers.
#pragma once

#include "FindScript.h"

#include <cstdint>

namespace korlib {
class KorObject;
}

namespace korlib::pipeline::findbuilder {

namespace Property {
constexpr std::int32_t Builder = 0;     // of the form object: the find-builder object
constexpr std::int32_t Collection = 1;  // text
constexpr std::int32_t Limit = 5;       // Int64, -1 for none
constexpr std::int32_t Skip = 6;        // Int64, -1 for none
constexpr std::int32_t HeldBuilder = 1000; // of the form object: keeps the builder alive
} // namespace Property

// Describes the find-builder form object and the find-builder object; called
// before a find-builder service is made. Any thread.
void ensureKinds();

// The find-builder object of a find-builder form object, or nil.
KorObject *builderOf(KorObject *formObject);

// Writes the parts of a read script into the builder.
void fill(KorObject &builder, const FindScript &script);
// Takes the builder's current collection, limit and skip into script.
void readInto(KorObject &builder, FindScript &script);

} // namespace korlib::pipeline::findbuilder
