// The find statement reader: names holding a NUL, operators that run code
// on the server and operators where the find takes field names are refused
// with a message; the operators a find does take pass and are written back.
#include "pipeline/FindScript.h"

#include <gtest/gtest.h>

#include <string>

using korlib::pipeline::FindReading;
using korlib::pipeline::readFindScript;

TEST(FindScriptTest, NamesAndOperatorsAreCheckedWhereTheyStand)
{
    using namespace std::string_literals;
    struct Case {
        std::string statement;
        const char *refusal; // nullptr: read
    };
    const Case cases[] = {
        {R"(db.orders.find({"a\u0000b": 1}))", "NUL"},
        {"db.orders.find({\"a\0b\": 1})"s, "NUL"},
        {"db.getCollection(\"ord\0ers\").find({})"s, "NUL"},
        {R"(db.orders.find({"qty": {"$gt": 1}, "$or": [{"a": 1}, {"b": {"$in": [1, 2]}}]}))", nullptr},
        {R"(db.orders.find({"$expr": {"$gt": ["$qty", 2]}}, {"tags": {"$slice": 2}}))", nullptr},
        {R"(db.orders.find({}).sort({"$natural": -1}))", nullptr},
        {R"(db.orders.find({"a": {"$elemMatch": {"$where": "1"}}}))", "\"$where\""},
        {R"(db.orders.find({"$nor": [{"$set": 1}]}))", "top of the filter"},
        {R"(db.orders.find({}, {"a": {"$function": {}}}))", "\"$function\""},
    };
    for (const Case &item : cases) {
        SCOPED_TRACE(item.statement);
        const auto read = readFindScript(item.statement);
        if (!item.refusal) {
            EXPECT_EQ(read.reading, FindReading::Success) << read.message;
            continue;
        }
        EXPECT_EQ(read.reading, FindReading::Fail);
        EXPECT_NE(read.message.find(item.refusal), std::string::npos) << read.message;
    }
}

TEST(FindScriptTest, DeepNestingIsRefusedWithoutExhaustingTheStack)
{
    std::string filter;
    for (int i = 0; i < 5000; ++i)
        filter += "{\"a\": ";
    filter += "1" + std::string(5000, '}');
    const auto read = readFindScript("db.orders.find(" + filter + ")");
    EXPECT_EQ(read.reading, FindReading::Fail);
    EXPECT_FALSE(read.message.empty());
}
