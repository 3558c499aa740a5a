// Where an object of a connection's catalogue stands: the driver's reference
// to it, its connection and schema, and the container whose list holds it.
// Shared by the operations on objects and the readers of their definitions.
#pragma once

#include "drivers/Driver.h"

#include <cstdint>
#include <optional>

namespace korlib::dbtree {

struct Located {
    drivers::ObjectRef ref;
    std::uint32_t type = 0;
    void *server = nullptr;
    void *schema = nullptr;
    void *container = nullptr;
};

// The driver's kind of a tree object of any system the tree lists; a
// materialized view is a view to the drivers, which tell the two apart on
// the server.
std::optional<drivers::ObjectKind> kindOf(std::uint32_t type);

// Where the object behind handle stands; nullopt for anything that is not
// an object of a connection's catalogue. Takes the store's lock itself.
std::optional<Located> locate(void *handle);

} // namespace korlib::dbtree
