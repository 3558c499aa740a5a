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
