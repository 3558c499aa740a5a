// The kinds of the workspace's objects as one table: the typed properties of
// each object type and the member name under which the file keeps each of
// them. The store's kinds and the file's reader and writer both come from it.
#pragma once

#include "store/Properties.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace korlib::workspace {

struct PropertyRow {
    std::int32_t number = 0;
    PropertyKind kind = PropertyKind::Text;
    // The member name in the file; nullptr for what the file does not keep.
    const char *key = nullptr;
    // Object lists: the type of every element, or 0 when each element names
    // its own kind (member "kind") or is stored by number (no kind row).
    std::uint32_t elementType = 0;
};

struct KindRow {
    std::uint32_t type = 0;
    // The element's "kind" in lists that mix kinds; nullptr when it never
    // appears in one.
    const char *kindName = nullptr;
    std::vector<PropertyRow> properties;
};

const std::vector<KindRow> &kindRows();
// nullptr for a type without a row.
const KindRow *kindRowOf(std::uint32_t type);
const KindRow *kindRowNamed(std::string_view kindName);

} // namespace korlib::workspace
