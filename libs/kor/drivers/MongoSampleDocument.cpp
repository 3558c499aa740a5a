/*
 * Turns a collection's validator into the text of a new document and the byte ranges the user
 * fills in. schemaProperties reduces the validator to names and types, and gives an empty list for
 * one it cannot use, so a single fallback serves an absent, an unreadable and a property-less
 * schema. mongoSampleDocument then writes one line per entry with the value sampleValueFor picks.
 * Text and ranges grow together: a range starts at the text's current length, so it has to be
 * marked before its value is appended.
 */
#include "MongoSampleDocument.h"

#include <bson/bson.h>

namespace korlib::drivers {

namespace {

constexpr const char *Indent = "    ";

// The value shown for a property of a BSON type, and whether it is a text
// whose placeholder lies inside its quotes.
struct SampleValue {
    std::string text;
    bool quoted = false;
};

// Types without a case of their own, the empty type included, end as null, which JSON accepts
// wherever a value may stand.
SampleValue sampleValueFor(const std::string &bsonType)
{
    if (bsonType == "string")
        return {"string", true};
    if (bsonType == "int" || bsonType == "long" || bsonType == "double" || bsonType == "decimal"
        || bsonType == "number")
        return {"0", false};
    if (bsonType == "bool")
        return {"false", false};
    if (bsonType == "object")
        return {"{}", false};
    if (bsonType == "array")
        return {"[]", false};
    return {"null", false};
}

// A property's BSON type: "bsonType" or "type", the first of a list.
std::string typeOf(const bson_t *property)
{
    // A key whose value is neither a string nor a list beginning with one is passed over for the
    // next. {"bsonType": ["int", "null"]} gives "int", and so the sample value 0.
    for (const char *key : {"bsonType", "type"}) {
        bson_iter_t it;
        if (!bson_iter_init_find(&it, property, key))
            continue;
        if (BSON_ITER_HOLDS_UTF8(&it))
            return bson_iter_utf8(&it, nullptr);
        bson_iter_t first;
        if (BSON_ITER_HOLDS_ARRAY(&it) && bson_iter_recurse(&it, &first) && bson_iter_next(&first)
            && BSON_ITER_HOLDS_UTF8(&first))
            return bson_iter_utf8(&first, nullptr);
    }
    return {};
}

// Appends a JSON string literal of text.
void appendQuoted(std::string &out, const std::string &text)
{
    out += '"';
    // Going byte by byte suits UTF-8, whose multi-byte characters hold no byte below 0x80 and so
    // none equal to a quote or a backslash.
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

struct Line {
    std::string name;
    std::string type;
};

// The properties of the validator's $jsonSchema, in its order.
std::vector<Line> schemaProperties(const std::string &validatorJson)
{
    std::vector<Line> lines;
    if (validatorJson.empty())
        return lines;
    bson_error_t error;
    bson_t *validator = bson_new_from_json(reinterpret_cast<const std::uint8_t *>(validatorJson.data()),
                                           ssize_t(validatorJson.size()), &error);
    // Past this point there is one way out, through bson_destroy; the lines hold copies of the
    // names and types, so they outlive the parsed document.
    if (!validator)
        return lines;
    bson_iter_t schema;
    bson_iter_t properties;
    if (bson_iter_init_find(&schema, validator, "$jsonSchema") && BSON_ITER_HOLDS_DOCUMENT(&schema)
        && bson_iter_recurse(&schema, &properties) && bson_iter_find(&properties, "properties")
        && BSON_ITER_HOLDS_DOCUMENT(&properties)) {
        bson_iter_t property;
        bson_iter_recurse(&properties, &property);
        while (bson_iter_next(&property)) {
            const std::string name = bson_iter_key(&property);
            if (name == "_id")
                continue;
            std::string type;
            if (BSON_ITER_HOLDS_DOCUMENT(&property)) {
                std::uint32_t length = 0;
                const std::uint8_t *data = nullptr;
                bson_iter_document(&property, &length, &data);
                // This is a view of the validator's own bytes, with nothing to destroy, and is
                // valid only while validator lives. A property not described by a document keeps
                // the empty type.
                bson_t described;
                if (bson_init_static(&described, data, length))
                    type = typeOf(&described);
            }
            lines.push_back({name, type});
        }
    }
    bson_destroy(validator);
    return lines;
}

} // namespace

MongoSampleDocument mongoSampleDocument(const std::string &validatorJson)
{
    MongoSampleDocument sample;
    auto mark = [&sample](std::size_t from, std::size_t length) {
        sample.placeholders.push_back({std::int64_t(from), std::int64_t(length)});
    };
    std::string &out = sample.text;
    out = "{\n";
    const std::vector<Line> lines = schemaProperties(validatorJson);
    if (lines.empty()) {
        out += Indent;
        out += '"';
        // The brace, the line break, the indent and the quote are 7 bytes, so the first range is 7
        // to 12; nine more bytes put the second at 16.
        mark(out.size(), 5);
        out += "field\": \"";
        mark(out.size(), 5);
        out += "value\"\n}";
        return sample;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        out += Indent;
        appendQuoted(out, lines[i].name);
        out += ": ";
        const SampleValue value = sampleValueFor(lines[i].type);
        if (value.quoted)
            out += '"';
        // An int property "age" on the first line is marked at 2 + 4 + 5 + 2 = 13 with length 1;
        // for a string, the opening quote comes first and moves the mark to 14, with length 6.
        mark(out.size(), value.text.size());
        out += value.text;
        if (value.quoted)
            out += '"';
        out += i + 1 < lines.size() ? ",\n" : "\n";
    }
    out += '}';
    return sample;
}

} // namespace korlib::drivers
