// The schema of a document collection as its documents show it: every field
// path found (embedded documents followed as dotted paths), in the order the
// paths first appear, with how many documents hold it and the kinds of value
// it holds there. Pure work on values already read; any thread.
#pragma once

#include "drivers/DocumentValue.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace korlib::schemaanalysis {

struct FieldSchema {
    std::string path;       // "address.city"
    std::string name;       // "city"
    std::int32_t depth = 0; // 0 for a top-level field
    std::int64_t count = 0; // documents that hold the field
    // (kind name, documents holding that kind), in the order first seen.
    std::vector<std::pair<std::string, std::int64_t>> kinds;
};

struct CollectionSchema {
    std::int64_t documents = 0;
    std::vector<FieldSchema> fields;
};

// The name a kind of value is shown with: "null", "bool", "int", "double",
// "string", "objectId", "date", "document", "array" or "other".
const char *kindName(drivers::DocumentValue::Kind kind);

CollectionSchema analyze(const std::vector<drivers::DocumentValue> &documents);

} // namespace korlib::schemaanalysis
