// The facade's control services: what crosses into the entries.
#include "PanelTestSupport.h"
#include "StringListTarget.h"

namespace {

using namespace paneltest;

class ControlFacadeTest : public PanelTest {};

int fetchCalls = 0;
std::int32_t seenCount = -1;
std::string seenText;

TEST_F(ControlFacadeTest, FetchClearsTheListFirstAndMakesNoCallWithoutOne)
{
    fetchCalls = 0;
    EntrySwap fetch(kor::controlFetch, +[](void *, void *, void *, void *list, void (*add)(void *, const char *, void *)) {
        ++fetchCalls;
        add(list, "one", reinterpret_cast<void *>(1));
    });
    StringObjectList list;
    list.AddObject("stale", nullptr);
    facade.controlFetch(nullptr, nullptr, &list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Strings(0), "one");
    EXPECT_EQ(list.Objects(0), reinterpret_cast<void *>(1));
    facade.controlFetch(nullptr, nullptr, nullptr);
    EXPECT_EQ(fetchCalls, 1);
}

TEST_F(ControlFacadeTest, ClipboardTextPassesTheRowsAndReturnsTheLibrarysAnswer)
{
    EntrySwap text(kor::controlObtainGridViewClipboardText,
                   +[](void *, void *, void *, void *rows, char **out) -> ZBool {
                       seenCount = kor::integerVectorCount(rows);
                       *out = static_cast<char *>(std::malloc(4));
                       std::memcpy(*out, "a\tb", 4);
                       return 0;
                   });
    QString clipboard;
    EXPECT_FALSE(facade.controlObtainGridViewClipboardText(nullptr, nullptr, {}, clipboard));
    EXPECT_EQ(seenCount, 0);
    EXPECT_EQ(clipboard, "a\tb");
}

TEST_F(ControlFacadeTest, EmptyPastedTextCrossesAsAZeroByte)
{
    EntrySwap update(kor::controlUpdateGridViewFromClipboard,
                     +[](void *, void *, void *, void *rows, const char *text, std::int32_t id) -> ZBool {
                         seenCount = kor::integerVectorCount(rows);
                         seenText = text ? std::string("[") + text + "]" : "nil";
                         return id == 7;
                     });
    EXPECT_TRUE(facade.controlUpdateGridViewFromClipboard(nullptr, nullptr, {3, 4}, QString(), 7));
    EXPECT_EQ(seenText, "[]");
    EXPECT_EQ(seenCount, 2);
}

} // namespace
