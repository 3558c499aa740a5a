// The recents: newest first without duplicates, capped, cleared, kept for
// the next run, announced to the program, and opened through a jump whose
// follow-up information names the file.
#include "RecentsTestSupport.h"

#include <QFileInfo>

namespace {

using namespace recentstest;

// The workspace objects of the local project, by file name.
class RecentWorkspacesTest : public RecentsTest {
protected:
    void SetUp() override
    {
        // The base set-up makes the folder that makeFile writes into, so it comes first; start()
        // comes last, so the context finds the three files in place.
        RecentsTest::SetUp();
        for (const char *name : {"a.zbi", "b.zbi", "c.zbi"})
            makeFile(QString::fromLatin1(name));
        start();
    }
    // Looks the file object up through workspace(), which runs a full fetch of the project's list
    // each time. The file must therefore exist in the folder already; an unknown name records a
    // failure and passes null on.
    void report(const QString &name) { facade.reportAddToRecents(workspace(name), FormTypeChartsWorkspace); }
};

TEST_F(RecentWorkspacesTest, NewestFirstAndAReportedFileMovesToTheFront)
{
    report("a.zbi");
    report("b.zbi");
    report("c.zbi");
    report("a.zbi");
    // The list grows as a, then b a, then c b a; the second report of a moves it, giving a c b,
    // still three entries.
    EXPECT_EQ(recentFiles(), QStringList({"a.zbi", "c.zbi", "b.zbi"}));
    // One jump per recent, named after its file.
    const std::vector<void *> jumps = list(context(), ContextRecents);
    ASSERT_EQ(jumps.size(), 3u);
    EXPECT_EQ(readText(jumps[0], JumpName), "a");
    EXPECT_EQ(facade.jumpObtainFormLocalizedDescription(jumps[0]), "BI Workspace");
    // Every change is announced as the context's recent list.
    const std::vector<Posted> changes = postsOf("ContextObjectListFetched");
    // Four reports give four announcements: the last one counts too, although it only reorders the
    // list.
    ASSERT_EQ(changes.size(), 4u);
    std::uint64_t type = 0;
    // For list notifications capturePost keeps the eight bytes of the info pointer itself, so the
    // type is read straight from them and not through an address.
    std::memcpy(&type, changes.back().info.data(), sizeof type);
    EXPECT_EQ(changes.back().subject, context());
    EXPECT_EQ(type, std::uint64_t(JumpRecent));
}

TEST_F(RecentWorkspacesTest, ARecentThatStaysKeepsItsHandle)
{
    report("a.zbi");
    // Handles are compared by address: a is at the front now and at index 1 once b is reported,
    // and it must be the same object in both places.
    void *first = list(context(), ContextRecentCharts).front();
    report("b.zbi");
    EXPECT_EQ(list(context(), ContextRecentCharts).at(1), first);
}

TEST_F(RecentWorkspacesTest, TheOldestGoBeyondTheCap)
{
    constexpr int Reported = 25;
    for (int i = 0; i < Reported; ++i)
        makeFile(QStringLiteral("w%1.zbi").arg(i, 2, 10, QLatin1Char('0')));
    for (int i = 0; i < Reported; ++i)
        report(QStringLiteral("w%1.zbi").arg(i, 2, 10, QLatin1Char('0')));
    // Of w00 to w24, reported in that order, the newest 20 remain: w24 at the front down to w05,
    // with w00 to w04 dropped.
    const QStringList files = recentFiles();
    ASSERT_EQ(files.size(), 20);
    EXPECT_EQ(files.front(), "w24.zbi");
    EXPECT_EQ(files.back(), "w05.zbi");
}

TEST_F(RecentWorkspacesTest, TheNextRunHasTheSameRecents)
{
    report("b.zbi");
    report("a.zbi");
    // start() destroys the present context and creates another over the same two folders, so the
    // list can only come from what was stored. Handles read before this call must not be used
    // after it.
    start();
    EXPECT_EQ(recentFiles(), QStringList({"a.zbi", "b.zbi"}));
    EXPECT_EQ(list(context(), ContextRecents).size(), 2u);
}

TEST_F(RecentWorkspacesTest, ClearedRecentsStayClearedInTheNextRun)
{
    report("a.zbi");
    report("b.zbi");
    facade.removeAllRecents();
    EXPECT_TRUE(recentFiles().isEmpty());
    EXPECT_TRUE(list(context(), ContextRecents).empty());
    start();
    EXPECT_TRUE(recentFiles().isEmpty());
}

TEST_F(RecentWorkspacesTest, OneRecentRemovedByItsFileOrItsJumpStaysGoneInTheNextRun)
{
    report("a.zbi");
    report("b.zbi");
    report("c.zbi");
    // The start screen lists the recent files; the File menu the jumps.
    EXPECT_TRUE(facade.removeRecent(list(context(), ContextRecentCharts).at(1)));
    // Index 1 of c, b, a is b, which leaves c and a; the last jump then stands for a, which leaves
    // c alone.
    EXPECT_EQ(recentFiles(), QStringList({"c.zbi", "a.zbi"}));
    EXPECT_TRUE(facade.removeRecent(list(context(), ContextRecents).back()));
    EXPECT_EQ(recentFiles(), QStringList({"c.zbi"}));
    EXPECT_EQ(list(context(), ContextRecents).size(), 1u);
    // Three reports and two removals, each announced once.
    EXPECT_EQ(postsOf("ContextObjectListFetched").size(), 5u);
    // Something that is no recent changes nothing and says so.
    EXPECT_FALSE(facade.removeRecent(workspace("a.zbi")));
    // The file object of a.zbi still exists as a workspace but is no longer a recent, so it is
    // refused just as null is; the count below stays at five because a refusal posts nothing.
    EXPECT_FALSE(facade.removeRecent(nullptr));
    EXPECT_EQ(postsOf("ContextObjectListFetched").size(), 5u);
    start();
    EXPECT_EQ(recentFiles(), QStringList({"c.zbi"}));
}

TEST_F(RecentWorkspacesTest, AJumpToARecentNamesTheFileToOpen)
{
    report("b.zbi");
    void *jump = list(context(), ContextRecents).front();
    facade.jumpTo(jump);
    const std::vector<Posted> jumps = postsOf("JumpOpenFormForObject");
    ASSERT_EQ(jumps.size(), 1u);
    void *recordJump = nullptr;
    void *followUp = nullptr;
    // The captured bytes are a copy of the jump record: the jump's pointer lies at offset 0 and
    // the follow-up's at offset 40. They are copied out with memcpy because the byte vector has no
    // typed fields.
    std::memcpy(&recordJump, jumps[0].info.data(), sizeof recordJump);
    std::memcpy(&followUp, jumps[0].info.data() + 40, sizeof followUp);
    EXPECT_EQ(recordJump, jump);
    ASSERT_NE(followUp, nullptr);
    EXPECT_EQ(kor::objectGetType(followUp), std::uint32_t(ProfileJumpFollowUpInfo));
    EXPECT_EQ(readText(followUp, FollowUpPath), QFileInfo(QDir(folder()).filePath("b.zbi")).absoluteFilePath());
    // The receiver of the notification frees the follow-up information, so its path has to be read
    // before this; afterwards the handle no longer has a known type.
    facade.freeJumpFollowUpInfo(followUp);
    EXPECT_EQ(kor::objectGetType(followUp), KorUnknownObjectType);
}

TEST_F(RecentWorkspacesTest, AJumpToSomethingElseOpensNothing)
{
    // A live object that is not a jump, and then null: neither may post a request to open a form.
    facade.jumpTo(localProject());
    facade.jumpTo(nullptr);
    EXPECT_TRUE(postsOf("JumpOpenFormForObject").empty());
}

} // namespace
