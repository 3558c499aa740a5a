// The aggregation pipeline designer's calls as they cross into libkor,
// checked against stand-in entries: flags as one byte, stage indexes
// (-1 and -2 among them) as they are, empty texts as one zero byte, and a
// handed-out script freed once.
#include "LibkorTestSupport.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Seen {
    std::vector<std::string> calls;
    std::vector<char *> freed;
};
Seen seen;

// Allocates with malloc because recordFree releases with free; the extra byte is for the closing
// zero.
char *handOut(const char *text)
{
    char *copy = static_cast<char *>(std::malloc(std::strlen(text) + 1));
    std::strcpy(copy, text);
    return copy;
}

// Takes the place of the stringFree entry, so a text the facade releases is both counted and
// really freed.
void recordFree(char *text)
{
    seen.freed.push_back(text);
    std::free(text);
}

class PipelineMarshallingTest : public ::testing::Test {
protected:
    void SetUp() override { seen = Seen(); }
    TCCZelmora facade;
    EntrySwap<kor::stringFree_t> freeSwap{kor::stringFree, &recordFree};
};

static_assert(sizeof(ZBool) == 1);

} // namespace

TEST_F(PipelineMarshallingTest, FlagsCrossAsOneByteAndIndexesAsTheyAre)
{
    // The flag is printed as a number, so true must arrive as exactly 1 and false as 0.
    EntrySwap<kor::aggregationPipelineFormSetDiagramDarkMode_t> dark(
        kor::aggregationPipelineFormSetDiagramDarkMode,
        [](void *, void *, ZBool isDark) { seen.calls.push_back("dark " + std::to_string(int(isDark))); });
    EntrySwap<kor::aggregationPipelineFormSelectDiagramStageAtIndex_t> select(
        kor::aggregationPipelineFormSelectDiagramStageAtIndex,
        [](void *, void *, std::int32_t index) { seen.calls.push_back("select " + std::to_string(index)); });
    EntrySwap<kor::aggregationPipelineFormPreview_t> preview(
        kor::aggregationPipelineFormPreview, [](void *, void *, ZBool refresh, std::int32_t upTo) {
            seen.calls.push_back("preview " + std::to_string(int(refresh)) + " " + std::to_string(upTo));
        });
    facade.aggregationPipelineFormSetDiagramDarkMode(nullptr, true);
    facade.aggregationPipelineFormSetDiagramDarkMode(nullptr, false);
    facade.aggregationPipelineFormSelectDiagramStageAtIndex(nullptr, -1);
    facade.aggregationPipelineFormPreview(nullptr, true, -2);
    facade.aggregationPipelineFormPreview(nullptr, false, 3);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"dark 1", "dark 0", "select -1", "preview 1 -2", "preview 0 3"}));
}

TEST_F(PipelineMarshallingTest, AnEmptyStageBodyIsOneZeroByteAndTheScriptIsFreedOnce)
{
    EntrySwap<kor::aggregationPipelineFormAddStage_t> add(
        kor::aggregationPipelineFormAddStage, [](void *, void *, const char *op, const char *mql, ZBool enabled) {
            // A null body would read "nil", so "$match||1" proves that an empty text and not a
            // null pointer arrived.
            seen.calls.push_back(std::string(op) + "|" + (mql ? std::string(mql) : std::string("nil")) + "|" +
                                 std::to_string(int(enabled)));
            // Any recognisable address will do; the facade must return it unchanged.
            return static_cast<void *>(&seen);
        });
    EntrySwap<kor::aggregationPipelineFormObtainMQL_t> obtain(
        kor::aggregationPipelineFormObtainMQL,
        [](void *, void *, char **mql) { *mql = handOut("db.getCollection(\"caf\xC3\xA9\").aggregate([])"); });
    EXPECT_EQ(facade.aggregationPipelineFormAddStage(nullptr, "$match", QString(), true), &seen);
    EXPECT_EQ(seen.calls, (std::vector<std::string>{"$match||1"}));
    EXPECT_EQ(facade.aggregationPipelineFormObtainMQL(nullptr),
              QStringLiteral("db.getCollection(\"café\").aggregate([])"));
    EXPECT_EQ(seen.freed.size(), 1u);
}
