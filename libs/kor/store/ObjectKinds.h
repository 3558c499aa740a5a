// What every object of one TCMObjectType has: its typed properties and the
// rows of its information pane. A kind is described once per type; an
// object takes its kind's properties when it is made.
//
// Also the categories of types that the tree questions of ObjectTree.h look
// for: clouds, projects, connections, databases, schemas and holders.
#pragma once

#include "Properties.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace korlib {

// One row of an object's information pane: its caption, the key under which
// the program finds the value, the sub-object it belongs to (-1 for none)
// and the type of its value.
struct InfoRow {
    std::string caption;
    std::int32_t infoKey = 0;
    std::int32_t subObjectIdentifier = -1;
    std::int32_t valueType = 0;
};

// The value types of information rows: how the program writes the value of
// a row whose text it does not make itself.
enum InfoValueType : std::int32_t {
    InfoBool = 1,   // "Yes" or "No"
    InfoText = 2,
    InfoInt32 = 3,  // with thousands separators
    InfoInt64 = 4,  // with thousands separators
    InfoHandle = 9, // an object, named by the program
};

class KorObject;

struct ObjectKind {
    std::vector<PropertyDefinition> properties;
    std::vector<InfoRow> infoRows;
    // Run on every new object of the kind right after it is made (the
    // store's lock not held), for kinds whose objects come with sub-objects
    // or first values of their own; nil for none.
    std::function<void(KorObject &)> completeNew = nullptr;
    // The first values of properties that a new object of the kind does not
    // start empty, set before completeNew runs. Whatever writes an object
    // down and leaves out its empty values must still write an empty one
    // listed here, or it would read back as this first value.
    std::vector<std::pair<std::int32_t, StoredValue>> newValues;
};

namespace kinds {
// The first value of the property for a new object of the kind (its entry
// in newValues), or nullptr when a new object starts with it empty.
const StoredValue *newValueOf(const ObjectKind &kind, std::int32_t number);
// Whether two values are the same number, flag or text; false for the
// other kinds of value, which no newValues entry holds.
bool sameValue(const StoredValue &a, const StoredValue &b);
} // namespace kinds

namespace kinds {

// Describes the kind of every object of type made from now on, replacing an
// earlier description. Any thread.
void define(std::uint32_t type, ObjectKind kind);
// Makes kind (nullptr: none) the kind of type again, as of() answered it
// before a define; for the test fixtures, which put back what they replaced.
void restore(std::uint32_t type, std::shared_ptr<const ObjectKind> kind);
// The kind of type; nullptr for a type without one (its objects have no
// properties and no information rows). Any thread.
std::shared_ptr<const ObjectKind> of(std::uint32_t type);

// Whether the kind of type, as described, has the property number.
bool hasProperty(std::uint32_t type, std::int32_t number);

// The information rows of the kind of a live object; none for anything else.
std::vector<InfoRow> infoRowsOf(const void *handle);

bool isCloud(std::uint32_t type);
bool isProject(std::uint32_t type);
bool isServer(std::uint32_t type);
bool isCatalog(std::uint32_t type);
bool isSchema(std::uint32_t type);
// The objects that contain others and can be opened: the context, clouds,
// projects, connections, databases and schemas.
bool isHolder(std::uint32_t type);

} // namespace kinds

} // namespace korlib
