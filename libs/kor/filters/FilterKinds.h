// The filter, sort and projection objects: a filter list holds conditions
// and bracket groups (a group's conditions in its child list), a sort list
// holds sort items and a projection list projection items. Their property
// numbers are shared with the program (KorInterface.h).
//
// Also the temporary lists that the program makes to carry items between
// editors, clipboard and scripts: made and released on request, held here
// until then.
#pragma once

#include <cstdint>
#include <memory>

namespace korlib {
class KorObject;
}

namespace korlib::filters {

// Describes the six kinds. Idempotent and cheap; every code path that makes
// such objects calls it first (a test may describe a type differently in
// between, so this checks and describes again when needed).
void ensureKinds();

// Whether type is Filters, Sorts or Projections.
bool isListType(std::uint32_t type);

// A new, empty list of type (Filters, Sorts or Projections) that lives
// until releaseInstance; nil for any other type.
void *createInstance(std::uint32_t type);
// Holds object (a Filter made apart from any list, say) as an instance
// until releaseInstance; its handle.
void *holdInstance(std::shared_ptr<KorObject> object);
// Releases an instance made by createInstance or holdInstance; anything
// else is ignored.
void releaseInstance(void *instance);

} // namespace korlib::filters
