// Every member of the tool, debugger, query, maintenance, automation,
// console, server-tool, data-pump, GridFS, MongoDB, Redis, schema-analysis
// and data-modelling families is bound to libkor, and each one that cannot
// work here answers with its failure value and says so, never with a
// pretend success.
#include "ChartsWorkspaceTestSupport.h"
#include "StringListTarget.h"

#include <functional>
#include <type_traits>

namespace {

using namespace chartstest;

// Calls entry with an empty value for every argument; true when it answered
// its failure value (false, nil, zero, nothing).
template <class R, class... A> bool answersNothing(R (*entry)(A...))
{
    if constexpr (std::is_void_v<R>) {
        entry(A{}...);
        return true;
    } else {
        return entry(A{}...) == R{};
    }
}

struct Member {
    const char *name;
    bool bound;
    std::function<bool()> call;
};

class PeripheralToolsEntriesTest : public ChartsWorkspaceTest {};

} // namespace

TEST_F(PeripheralToolsEntriesTest, EveryToolMemberIsBoundAndFailsClearly)
{
    std::vector<Member> members;
#define ZENTRY(position, ordinal, result, name, params) \
    members.push_back({#name, kor::name != nullptr, [] { return answersNothing(kor::name); }});
// The schema analysis works here (SchemaAnalysisEntriesTest.cpp).
#define ZENTRY_LIVE(position, ordinal, result, name, params)
#include "KorEntries_PeripheralTools.inc"
#include "KorEntries_PeripheralLists.inc"
#undef ZENTRY_LIVE
#undef ZENTRY
    ASSERT_GT(members.size(), 500u);
    for (const Member &member : members) {
        ASSERT_TRUE(member.bound) << member.name;
        forgetErrors();
        EXPECT_TRUE(member.call()) << member.name;
        EXPECT_EQ(errors(), std::vector<std::string>{std::string(member.name) + " is not available here."});
    }
}

TEST_F(PeripheralToolsEntriesTest, TheFamiliesThatWorkAnswerAndTheOthersSayWhy)
{
    void *connection = newConnection(ccSQLITE, "families");
    const QStringList none;
    struct Case {
        const char *member;
        std::function<bool()> failedQuietly; // true: the member answered its failure value
        bool saysNotAvailable;
    };
    const Case cases[] = {
        {"gridfsFormDeleteFiles", [&] { return facade.gridfsFormDeleteFiles(nullptr, &none) == 0; }, true},
        {"gridfsFormUploadFiles", [&] { return facade.gridfsFormUploadFiles(nullptr, &none) == 0; }, true},
        {"designFormObtainMiscList",
         [&] {
             StringObjectList list;
             facade.designFormObtainMiscList(nullptr, libkorInterface::TCMMiscInfo(0), false, nullptr, &list);
             return list.Count() == 0;
         },
         true},
        // Working members answer without any error.
        {"guessFieldType", [&] { return facade.guessFieldType(QStringLiteral("id"), ccSQLITE).isEmpty(); }, false},
        {"modelWorkspaceFormObtainForwardCompatibleState",
         [&] {
             return facade.modelWorkspaceFormObtainForwardCompatibleState(nullptr, connection) !=
                    JsonForwardCompatibleStateCompatible;
         },
         false},
    };
    for (const Case &c : cases) {
        forgetErrors();
        EXPECT_EQ(c.failedQuietly(), c.saysNotAvailable) << c.member;
        const std::vector<std::string> shown = errors();
        if (c.saysNotAvailable) {
            ASSERT_EQ(shown.size(), 1u) << c.member;
            EXPECT_NE(shown[0].find("not available"), std::string::npos) << shown[0];
        } else {
            EXPECT_TRUE(shown.empty()) << c.member << ": " << errorsText();
        }
    }
}
