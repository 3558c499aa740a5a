// The JSON reader of the files libkor keeps: nested objects and arrays come
// back with every member and item in file order, at every depth, and a
// damaged document is refused where it breaks.
#include "forms/FormJson.h"

#include <gtest/gtest.h>

#include <string>

using namespace korlib::forms;

TEST(FormJson, NestedListsKeepTheirMembersInOrder)
{
    // Each text is already in the compact layout, so reading and writing it
    // again gives the same text.
    const char *const documents[] = {
        R"({"a":[1,{"b":2,"c":[3,[4,5],{}],"d":"x"},[]],"e":{"f":{"g":[true,false,null]}},"h":6})",
        R"([[],[[[]]],{"k":[{"k":[{"k":1}]}],"l":2},"last"])",
        R"({"same":1,"same":2,"inner":{"same":3},"same":4})",
    };
    for (const char *text : documents) {
        const std::optional<json::Value> value = json::parse(text);
        ASSERT_TRUE(value) << text;
        EXPECT_EQ(json::writeCompact(*value), text);
    }

    const std::optional<json::Value> value = json::parse(documents[0]);
    ASSERT_TRUE(value);
    ASSERT_EQ(value->keys, (std::vector<std::string>{"a", "e", "h"}));
    const json::Value &list = value->items[0];
    ASSERT_EQ(list.items.size(), 3u);
    EXPECT_EQ(list.items[1].keys, (std::vector<std::string>{"b", "c", "d"}));
    EXPECT_EQ(list.items[1].items.size(), list.items[1].keys.size());
    EXPECT_EQ(list.items[1].items[1].items.size(), 3u);
    EXPECT_EQ(json::textMember(list.items[1], "d"), "x");
}

TEST(FormJson, RefusesADamagedNestedDocumentWhereItBreaks)
{
    struct Case {
        std::string text;
        std::size_t offset;
    };
    const Case cases[] = {
        {R"({"a":[1,{"b":2,]}})", 15},
        {R"({"a":[1,2}})", 9},
        {R"([{"a":1},{"b"}])", 13},
        {R"({"a":{"b":[1,2]})", 16},
    };
    for (const Case &c : cases) {
        json::ParseFailure failure;
        EXPECT_FALSE(json::parse(c.text, failure)) << c.text;
        EXPECT_EQ(failure.kind, json::ParseFailure::Kind::Syntax) << c.text;
        EXPECT_EQ(failure.offset, c.offset) << c.text;
    }
}

TEST(FormJson, TextsAreWrittenWithTheirEscapesAndReadBackAsTheyWere)
{
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"plain words", R"("plain words")"},
        {"\"", R"("\"")"},
        {"say \"hi\" now", R"("say \"hi\" now")"},
        {"C:\\folder\\", R"("C:\\folder\\")"},
        {"one\ntwo\r\nthree\tfour", R"("one\ntwo\r\nthree\tfour")"},
        // Other control bytes by their code; DEL and UTF-8 as they are.
        {std::string("\x01 \x1f \x7f", 5), "\"\\u0001 \\u001f \x7f\""},
        {"caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\""},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.written);
        std::string out = "before ";
        json::writeQuoted(out, item.text);
        EXPECT_EQ(out, "before " + item.written);
        const std::optional<json::Value> read = json::parse(item.written);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->text, item.text);
    }
}

TEST(FormJson, AValueWrittenAtADepthIsLaidOutAsInAWholeDocumentFurtherIn)
{
    const std::optional<json::Value> value =
        json::parse(R"({"a":[1,{"b":"x","c":[]}],"d":{},"e":{"f":[true,null]}})");
    ASSERT_TRUE(value);
    std::string expected = json::write(*value);
    expected.pop_back(); // the document's closing line break
    for (std::size_t at = expected.find('\n'); at != std::string::npos; at = expected.find('\n', at + 1))
        expected.insert(at + 1, "    ");
    std::string nested;
    json::writeTo(nested, *value, 2);
    EXPECT_EQ(nested, expected);
}
