// The sample document of a new MongoDB document: one line per property of
// the collection's $jsonSchema, each value a placeholder fitting its type,
// and a plain "field": "value" sample when there is no schema to read.
#include "drivers/MongoSampleDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using korlib::drivers::mongoSampleDocument;

namespace {

// Cuts each placeholder out of the text by its location and length. Both count bytes, as substr
// does, so an offset that is off by one shows up as a wrong word in the comparison.
std::vector<std::string> placeholderTexts(const korlib::drivers::MongoSampleDocument &sample)
{
    std::vector<std::string> texts;
    for (const auto &p : sample.placeholders)
        texts.push_back(sample.text.substr(std::size_t(p.location), std::size_t(p.length)));
    return texts;
}

} // namespace

TEST(MongoSampleDocumentTest, ASchemaGivesOneLinePerPropertyWithItsValueToFillIn)
{
    // The schema's _id has no line in the expected text. The list of types for tags gives the
    // array sample although null is allowed too, and größe shows that "type" is read as well as
    // "bsonType".
    const auto sample = mongoSampleDocument(
        R"({"$jsonSchema": {"bsonType": "object", "required": ["name"], "properties": {)"
        R"("_id": {"bsonType": "objectId"}, "name": {"bsonType": "string"}, "age": {"bsonType": "int"},)"
        R"("active": {"bsonType": "bool"}, "tags": {"bsonType": ["array", "null"]}, "born": {"bsonType": "date"},)"
        R"("größe": {"type": "number"}}}})");
    EXPECT_EQ(sample.text, "{\n"
                           "    \"name\": \"string\",\n"
                           "    \"age\": 0,\n"
                           "    \"active\": false,\n"
                           "    \"tags\": [],\n"
                           "    \"born\": null,\n"
                           "    \"größe\": 0\n"
                           "}");
    EXPECT_EQ(placeholderTexts(sample), (std::vector<std::string>{"string", "0", "false", "[]", "null", "0"}))
        << "byte offsets, also after a name that is not ASCII";
}

TEST(MongoSampleDocumentTest, WithoutASchemaTheFieldAndItsValueAreToFillIn)
{
    // No validator, one without $jsonSchema, text that is not JSON, and a schema without
    // properties end in the same fallback.
    for (const char *validator : {"", R"({"age": {"$gte": 0}})", "{not json", R"({"$jsonSchema": {"bsonType": "object"}})"}) {
        SCOPED_TRACE(validator);
        const auto sample = mongoSampleDocument(validator);
        EXPECT_EQ(sample.text, "{\n    \"field\": \"value\"\n}");
        EXPECT_EQ(placeholderTexts(sample), (std::vector<std::string>{"field", "value"}));
        // "{\n" takes bytes 0 and 1, the indent 2 to 5 and the quote 6, so the name starts at 7,
        // inside its quotes.
        EXPECT_EQ(sample.placeholders.front().location, 7) << "where the editor puts the caret";
    }
}

TEST(MongoSampleDocumentTest, ANameWithAQuoteStaysValidJson)
{
    // Parsing turns the name into say "hi", so its quotes must be escaped again when the line is
    // written.
    const auto sample = mongoSampleDocument(R"({"$jsonSchema": {"properties": {"say \"hi\"": {"bsonType": "string"}}}})");
    EXPECT_EQ(sample.text, "{\n    \"say \\\"hi\\\"\": \"string\"\n}");
    EXPECT_EQ(placeholderTexts(sample), (std::vector<std::string>{"string"}));
}
