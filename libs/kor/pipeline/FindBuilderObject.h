// The find builder's model as objects of the store, so that the window reads
// and writes its parts through the typed property accessors: the form object
// of a find-builder service names its find-builder object (property 0), which
// holds the collection or view (1), the limit (5) and the number of documents
// to skip (6); -1 stands for "none" in both numbers. The projection (2),
// the filter (3) and the sort (4) are projection, filter and sort lists that
// the nested-list editors edit; a key of the statement that such a list
// cannot hold (a $meta sort, a projection operator) is kept as it stood and
// written after the list's own. A filter the filter list cannot show as a
// whole stays as text (7), is written back unchanged, and its list is empty.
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
constexpr std::int32_t Projection = 2;  // Projections list
constexpr std::int32_t Filter = 3;      // Filters list
constexpr std::int32_t Sort = 4;        // Sorts list
constexpr std::int32_t Limit = 5;       // Int64, -1 for none
constexpr std::int32_t Skip = 6;        // Int64, -1 for none
constexpr std::int32_t KeptFilter = 7;  // text: the filter kept as it stood, empty when listed
constexpr std::int32_t HeldBuilder = 1000; // of the form object: keeps the builder alive
constexpr std::int32_t HeldLists = 1001;   // of the builder: keeps its lists alive
} // namespace Property

// Describes the find-builder form object and the find-builder object; called
// before a find-builder service is made. Any thread.
void ensureKinds();

// The find-builder object of a find-builder form object, or nil.
KorObject *builderOf(KorObject *formObject);

// Writes the parts of a read script into the builder; what its lists cannot
// hold stays in script's projection and sort.
void fill(KorObject &builder, FindScript &script);
// The script as the builder now stands: held gives what the lists could not
// hold (as fill left it). nullopt with error set when the filter list holds
// a condition a filter document cannot say.
std::optional<FindScript> composed(KorObject &builder, const FindScript &held, std::string &error);

} // namespace korlib::pipeline::findbuilder
