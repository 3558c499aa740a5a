// The texts a document cell keeps code, regular expressions, timestamps and
// decimals in: each text a user may type over one is either the extended
// JSON of a value of that kind or refused, never something else.
#include "resultset/SpelledKinds.h"

#include <gtest/gtest.h>

#include <string>

using namespace korlib::resultset;
using namespace libkorInterface;

TEST(SpelledKinds, ATypedTextIsAValueOfItsKindOrRefused)
{
    struct Case {
        TCMDatasetValueType kind;
        std::string text;
        const char *json; // compact extended JSON; nullptr: refused
    };
    // Digits that would pass as a number but for the x appended below, so the refusal has to come
    // from the end of a very long text.
    const std::string huge(100000, '9');
    // A regular expression ends at its last slash: "/a/b/" has the pattern a/b and no options,
    // while "/" has no second slash and is refused. Both parts of a timestamp are unsigned 32-bit
    // numbers, so 4294967295 passes and 4294967296 does not. Blanks around a timestamp are
    // dropped, but one after the options of a regular expression refuses it. Code takes any of the
    // texts here, even an empty one. The last case has a kind with no spelling of its own and is
    // refused although its text would do for a regular expression.
    const Case cases[] = {
        {DatasetValueTypeCode, "function() { return 1; }", R"({"$code":"function() { return 1; }"})"},
        {DatasetValueTypeCode, "", R"({"$code":""})"},
        {DatasetValueTypeCode, "{\"$x\": \"\\\"/", R"({"$code":"{\"$x\": \"\\\"/"})"},
        {DatasetValueTypeRegex, "/^a/i", R"({"$regularExpression":{"pattern":"^a","options":"i"}})"},
        {DatasetValueTypeRegex, "/a/b/", R"({"$regularExpression":{"pattern":"a/b","options":""}})"},
        {DatasetValueTypeRegex, "//", R"({"$regularExpression":{"pattern":"","options":""}})"},
        {DatasetValueTypeRegex, "/a/q", nullptr},
        {DatasetValueTypeRegex, "/", nullptr},
        {DatasetValueTypeRegex, "^a", nullptr},
        {DatasetValueTypeRegex, "", nullptr},
        {DatasetValueTypeRegex, "/a/i ", nullptr},
        {DatasetValueTypeTimestamp, "Timestamp(5, 1)", R"({"$timestamp":{"t":5,"i":1}})"},
        {DatasetValueTypeTimestamp, " Timestamp(4294967295,0) ", R"({"$timestamp":{"t":4294967295,"i":0}})"},
        {DatasetValueTypeTimestamp, "Timestamp(4294967296, 0)", nullptr},
        {DatasetValueTypeTimestamp, "Timestamp(-1, 0)", nullptr},
        {DatasetValueTypeTimestamp, "Timestamp(5)", nullptr},
        {DatasetValueTypeTimestamp, "Timestamp(5, 1, 2)", nullptr},
        {DatasetValueTypeTimestamp, "Timestamp(5, 1", nullptr},
        {DatasetValueTypeTimestamp, "Timestamp(", nullptr},
        {DatasetValueTypeTimestamp, "5, 1", nullptr},
        {DatasetValueTypeTimestamp, ")", nullptr},
        {DatasetValueTypeTimestamp, "", nullptr},
        {DatasetValueTypeDecimal128, "1.5", R"({"$numberDecimal":"1.5"})"},
        {DatasetValueTypeDecimal128, "-0.25E+3", R"({"$numberDecimal":"-0.25E+3"})"},
        {DatasetValueTypeDecimal128, "NaN", R"({"$numberDecimal":"NaN"})"},
        {DatasetValueTypeDecimal128, "-Infinity", R"({"$numberDecimal":"-Infinity"})"},
        {DatasetValueTypeDecimal128, "two", nullptr},
        {DatasetValueTypeDecimal128, "1.2.3", nullptr},
        {DatasetValueTypeDecimal128, ".", nullptr},
        {DatasetValueTypeDecimal128, "1e", nullptr},
        {DatasetValueTypeDecimal128, "1e1234567", nullptr},
        {DatasetValueTypeDecimal128, "--1", nullptr},
        {DatasetValueTypeDecimal128, "1,5", nullptr},
        {DatasetValueTypeDecimal128, "", nullptr},
        {DatasetValueTypeDecimal128, huge + "x", nullptr},
        {DatasetValueTypeString, "/^a/i", nullptr},
    };
    for (const Case &c : cases) {
        // The cut to 40 characters keeps the text of 100000 digits out of a failure message.
        SCOPED_TRACE(std::to_string(int(c.kind)) + " " + c.text.substr(0, 40));
        const std::optional<korlib::forms::json::Value> value = spelled::extendedJson(c.kind, c.text);
        if (!c.json) {
            // GoogleTest evaluates the streamed part just when the check fails, that is when there
            // is a value, so the dereference never meets an empty optional.
            EXPECT_FALSE(value.has_value()) << korlib::forms::json::writeCompact(*value);
            continue;
        }
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(korlib::forms::json::writeCompact(*value), c.json);
    }
}

// The texts a read gives are the ones an edit takes back.
TEST(SpelledKinds, TheTextsOfAReadSpellTheSameValueAgain)
{
    // Turns a refusal into a text of its own, so that a spelling that is not taken back shows up
    // as a plain mismatch instead of reading an empty optional.
    const auto compact = [](TCMDatasetValueType kind, const std::string &text) {
        const std::optional<korlib::forms::json::Value> value = spelled::extendedJson(kind, text);
        return value ? korlib::forms::json::writeCompact(*value) : std::string("refused");
    };
    // The pattern holds a bare slash and one after a backslash; neither may end it early, and the
    // backslash must come back neither lost nor doubled. The second one in the expected text is
    // JSON's escape.
    EXPECT_EQ(compact(DatasetValueTypeRegex, spelled::regexText("a/b\\/c", "im")),
              R"({"$regularExpression":{"pattern":"a/b\\/c","options":"im"}})");
    // The highest number of seconds would turn negative if either direction went through a signed
    // 32-bit integer.
    EXPECT_EQ(compact(DatasetValueTypeTimestamp, spelled::timestampText(4294967295u, 7)),
              R"({"$timestamp":{"t":4294967295,"i":7}})");
}
