// Where an object sits below an object that holds it (a connection, most
// often): per level the list property and the index in it. A path outlives
// the objects, so it can be written down and followed again in a copy.
#pragma once

#include "ObjectStore.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace korlib {

using ObjectPath = std::vector<std::pair<std::int32_t, std::size_t>>;

// The object the path leads to from root; nil when a step names no list or
// an index past its end. The caller holds the store's lock.
KorObject *followPath(KorObject &root, const ObjectPath &path);

} // namespace korlib
