// The order-keeping JSON reader behind the tree view.
#include "OrderedJson.h"

#include <gtest/gtest.h>

namespace {

TEST(OrderedJson, MembersKeepTheirOrderAndNumbersTheirSpelling)
{
    const auto value = ParseOrderedJson(
        R"( {"zeta": 1, "alpha": [true, null, -0.50e+2], "mid": {"b": "x\"\u00e9\n", "a": 9007199254740993}} )");
    ASSERT_TRUE(value.has_value());
    ASSERT_EQ(value->Kind, TOrderedJsonValue::jkObject);
    EXPECT_EQ(value->Keys, (QStringList{"zeta", "alpha", "mid"}));
    const TOrderedJsonValue &alpha = value->Items[1];
    ASSERT_EQ(alpha.Items.size(), 3u);
    EXPECT_TRUE(alpha.Items[0].Bool);
    EXPECT_EQ(alpha.Items[1].Kind, TOrderedJsonValue::jkNull);
    EXPECT_EQ(alpha.Items[2].Text, "-0.50e+2");
    // The value is the whole number -50, but a fraction or exponent in its spelling rules out an
    // integer.
    EXPECT_FALSE(alpha.Items[2].IsInteger());
    const TOrderedJsonValue &mid = value->Items[2];
    EXPECT_EQ(mid.Keys, (QStringList{"b", "a"}));
    EXPECT_EQ(mid.Items[0].Text, QString::fromUtf8("x\"\xc3\xa9\n"));
    // This is 2 to the power of 53 plus 1, which a double would round to 9007199254740992.
    EXPECT_EQ(mid.Items[1].Text, "9007199254740993") << "no detour through double";
    EXPECT_TRUE(mid.Items[1].IsInteger());
}

TEST(OrderedJson, TextThatIsNotExactlyOneValueIsRefused)
{
    // Among these are a leading zero, a raw tab inside a string, an unknown escape and a second
    // value after the first.
    for (const char *text : {"", "{", "{\"a\":1,}", "[1 2]", "{a:1}", "01", "1.", "-", "\"open", "\"tab\there\"",
                             "\"\\x\"", "{} {}", "tru", "[1]]"})
        EXPECT_FALSE(ParseOrderedJson(text).has_value()) << text;
    // A bare scalar counts as a document, and blanks around the value are skipped.
    for (const char *text : {"0", "[]", "{}", " \"\" ", "-1.5E-3"})
        EXPECT_TRUE(ParseOrderedJson(text).has_value()) << text;
}

} // namespace
