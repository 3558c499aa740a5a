// JSON texts and BSON values of MongoDB work: a text is read as data (one
// JSON value inside a wrapper document, so that nothing after it can add a
// field and nothing in it runs), and values are written back as relaxed JSON.
#pragma once

#include <bson/bson.h>

#include <memory>
#include <string>

namespace korlib::drivers {

struct BsonFree {
    void operator()(bson_t *b) const { bson_destroy(b); }
};
using Bson = std::unique_ptr<bson_t, BsonFree>;

// The relaxed JSON of a document.
std::string relaxedJson(const bson_t *document);
// The relaxed JSON of one value: a document, an array, a text, a number ...
std::string valueJson(const bson_iter_t &value);

// The document {"v": <text>} when text is exactly one JSON value; nullptr
// with the parser's message in error otherwise.
Bson wrappedJsonValue(const std::string &text, std::string &error);

} // namespace korlib::drivers
