// Questions about where an object stands in its tree, asked with a handle
// alone (no access scope): its type, its parent, the enclosing objects of
// each category and the facts of the connection it belongs to. Every answer
// is taken under the store's lock, so an object that goes meanwhile is
// answered as none.
#pragma once

#include "ObjectStore.h"

#include <cstdint>
#include <optional>

namespace korlib::tree {

enum class Enclosing { Cloud, Project, Server, Catalog, Schema, Holder };

// The type of a live object; nullopt for anything else.
std::optional<std::uint32_t> typeOf(const void *handle);
// The live parent of a live object, or nil.
void *parentOf(const void *handle);
// The nearest object of the category at or above the object itself, or nil.
void *enclosing(const void *handle, Enclosing category);
// The facts of the nearest object at or above the object that has them; all
// 0 when none has.
ConnectionFacts connectionOf(const void *handle);

} // namespace korlib::tree
