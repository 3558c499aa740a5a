// The sample document that the document editor offers for a new document of
// a MongoDB collection: one line per property of the collection's
// $jsonSchema validator (the _id left to the server), each value a
// fill-in placeholder fitting its BSON type; without such a validator, one
// "field": "value" line with both parts to fill in. Placeholder positions
// are byte offsets into the UTF-8 text, as the editor counts them.
// Pure and thread-safe; a validator that cannot be read gives the plain
// sample.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korlib::drivers {

struct MongoSampleDocument {
    struct Placeholder {
        std::int64_t location = 0;
        std::int64_t length = 0;
    };
    std::string text;
    std::vector<Placeholder> placeholders;
};

MongoSampleDocument mongoSampleDocument(const std::string &validatorJson);

} // namespace korlib::drivers
