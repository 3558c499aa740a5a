// The text of an imported file in its code page: whatever the bytes, the
// text handed on is well-formed UTF-8 without a byte-order mark.
#include "importer/SourceText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using korlib::importer::toUtf8;

// U+FFFD, the replacement character, as its three UTF-8 bytes.
const std::string Replacement = "\xEF\xBF\xBD";

TEST(SourceTextTest, TextInAnyCodePageComesAsWellFormedUtf8WithoutItsMark)
{
    struct Case {
        const char *what;
        std::uint32_t codePage;
        std::string bytes;
        std::string text;
    };
    // One mark stands for the longest valid start of a sequence: E6 97 begins a three-byte
    // character and gives one mark, while in ED A0 80 and C0 AF no two bytes belong together, so
    // each byte gives its own. The literal with FF is split because the b after it would be read
    // as another hex digit. The UTF-16 text has an explicit length because it holds a zero byte.
    const Case cases[] = {
        {"well-formed UTF-8 as it stands", 65001, "a,\xC3\xA9t\xC3\xA9\n", "a,\xC3\xA9t\xC3\xA9\n"},
        {"the UTF-8 mark dropped", 65001, "\xEF\xBB\xBFname\n", "name\n"},
        {"a stray byte", 65001, "a\xFF" "b", "a" + Replacement + "b"},
        {"a sequence cut short at the end", 65001, "ab\xE6\x97", "ab" + Replacement},
        {"an encoded surrogate", 65001, "\xED\xA0\x80x", Replacement + Replacement + Replacement + "x"},
        {"an overlong form", 65001, "\xC0\xAF", Replacement + Replacement},
        {"a mark and a stray byte", 65001, "\xEF\xBB\xBF\x80", Replacement},
        {"the UTF-16 mark dropped", 1200, std::string("\xFF\xFE" "a\0", 4), "a"},
        {"Windows-1252", 1252, "caf\xE9", "caf\xC3\xA9"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const std::optional<std::string> text = toUtf8(c.bytes, c.codePage, error);
        ASSERT_TRUE(text) << error;
        EXPECT_EQ(*text, c.text);
    }
}

TEST(SourceTextTest, ACodePageNobodyKnowsIsRefusedWithItsNumber)
{
    std::string error;
    EXPECT_FALSE(toUtf8("abc", 4242, error));
    // The message carries the number as it was passed in.
    EXPECT_EQ(error, "The encoding 4242 cannot be read.");
}

} // namespace
