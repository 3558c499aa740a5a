// The facade's reading of a tree-dataset node's text (an error marker in
// front, a display length) and the spotlight's value for a NULL cell, seen
// through stand-in entries.
#include "CCZelmora.h"
#include "LibkorTestSupport.h"
#include "libkor.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct TreeSeen {
    int calls = 0;
    std::string handedOut; // what the stand-in entry answers
    bool isNull = false;
    const char *value = nullptr;
    std::string valueBytes;
};
TreeSeen treeSeen;

void answeringNodeText(void *, void *, void *, std::int32_t, char **text)
{
    ++treeSeen.calls;
    *text = static_cast<char *>(std::malloc(treeSeen.handedOut.size() + 1));
    std::memcpy(*text, treeSeen.handedOut.c_str(), treeSeen.handedOut.size() + 1);
}

void freeingText(char *text) { std::free(text); }

void recordingSpotlight(void *, void *, std::int32_t, ZBool isNull, const char *value)
{
    ++treeSeen.calls;
    treeSeen.isNull = isNull != 0;
    treeSeen.value = value;
    treeSeen.valueBytes = value ? value : "";
}

using TreeDatasetFacadeTest = RecordingFacadeTest<TreeSeen, treeSeen>;

TEST_F(TreeDatasetFacadeTest, ANodesTextIsAnErrorOnlyBehindAllThreeMarkerBytes)
{
    EntrySwap<kor::obtainStringDataFromTreeDatasetNode_t> swap(kor::obtainStringDataFromTreeDatasetNode,
                                                                answeringNodeText);
    EntrySwap<kor::stringFree_t> freeSwap(kor::stringFree, freeingText);
    struct Case {
        std::string text;
        qint32 lenForDisplay;
        QString expected;
        qint32 errorNo;
    };
    const Case cases[] = {
        {"\xBA\xDB\xAD" "No such column.", -1, QStringLiteral("No such column."), 1},
        {"\xBA\xDB\xAD", -1, QString(), 1},     // the marker alone: an empty message
        {"\xBA\xDB\xAD" "long message", 2, QStringLiteral("long message"), 1}, // errors are never cut
        {"\xBA\xDB", -1, QString::fromUtf8("\xBA\xDB"), 0}, // shorter than the marker: a value
        {"value", 0, QString(), 0},
        {"value", 3, QStringLiteral("val"), 0},
        {"value", 99, QStringLiteral("value"), 0},
        {"\xC3\xA9t\xC3\xA9", 1, QString(QChar::ReplacementCharacter), 0}, // cut inside a character
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.lenForDisplay));
        treeSeen.handedOut = c.text;
        qint32 errorNo = -7;
        EXPECT_EQ(facade.obtainStringDataFromTreeDatasetNode(&a, &b, 0, errorNo, c.lenForDisplay), c.expected);
        EXPECT_EQ(errorNo, c.errorNo);
    }
}

TEST_F(TreeDatasetFacadeTest, ASpotlightOnANullCellStillPassesAnEmptyText)
{
    EntrySwap<kor::dataProfilingSpotlightThisValue_t> swap(kor::dataProfilingSpotlightThisValue, recordingSpotlight);
    facade.dataProfilingSpotlightThisValue(&a, 2, true, QString());
    EXPECT_EQ(treeSeen.calls, 1);
    EXPECT_TRUE(treeSeen.isNull);
    ASSERT_NE(treeSeen.value, nullptr);
    EXPECT_EQ(treeSeen.valueBytes, "");
}

} // namespace
