// The start-up items: added by object or by jump, taken away by index, kept
// for the next run only once saved, and each opened through a jump whose
// follow-up information names the file; and where a workspace's snapshot
// pictures lie.
#include "RecentsTestSupport.h"

#include <QFileInfo>

namespace {

using namespace recentstest;

// This number picks the start-up list when it is passed to list(), and StartupJump items are read
// from it in list order.
constexpr qint32 ContextStartups = 9;
constexpr qint32 OptionsProfilePath = 3;

// Each test begins with two workspace files, a.zbi and b.zbi, and a running program; calling
// start() again within a test stands for the next run.
class StartupsTest : public RecentsTest {
protected:
    void SetUp() override
    {
        RecentsTest::SetUp();
        for (const char *name : {"a.zbi", "b.zbi"})
            makeFile(QString::fromLatin1(name));
        start();
    }
    QStringList startupNames()
    {
        QStringList names;
        for (void *jump : list(context(), ContextStartups))
            names << readText(jump, JumpName);
        return names;
    }
    // The files that openStartupForms asks the program to open, in order.
    QStringList openedFiles()
    {
        // Posts pile up for the whole test, so only those after this count belong to this call.
        // The first test calls the method twice, and the second answer must not repeat jumps
        // posted earlier.
        const std::size_t before = postsOf("JumpOpenFormForObject").size();
        facade.openStartupForms();
        QStringList files;
        const std::vector<Posted> jumps = postsOf("JumpOpenFormForObject");
        for (std::size_t i = before; i < jumps.size(); ++i) {
            void *followUp = nullptr;
            // The follow-up pointer sits at byte 40 of the posted bytes. It is copied out with
            // memcpy because a byte buffer promises no alignment for a pointer.
            std::memcpy(&followUp, jumps[i].info.data() + 40, sizeof followUp);
            // A jump without follow-up information leaves an empty name in its place, so a
            // comparison fails at that position instead of on a shorter list.
            if (!followUp) {
                files << QString();
                continue;
            }
            files << QFileInfo(readText(followUp, FollowUpPath)).fileName();
            // The path has been copied into the list by now; the pointer must not be used after
            // this call.
            facade.freeJumpFollowUpInfo(followUp);
        }
        return files;
    }
};

TEST_F(StartupsTest, ItemsOpenInTheOrderTheyWereAddedAndAnEmptyListOpensNothing)
{
    EXPECT_TRUE(openedFiles().isEmpty());
    // b goes in before a, so the expected order cannot come from sorting by name.
    facade.addStartupByJumpParams(QString(), workspace("b.zbi"), FormTypeChartsWorkspace, 1);
    facade.addStartupByJumpParams(QStringLiteral("Sales"), workspace("a.zbi"), FormTypeChartsWorkspace, 1);
    // The object's own name stands in for an empty one.
    EXPECT_EQ(startupNames(), QStringList({"b", "Sales"}));
    EXPECT_EQ(openedFiles(), QStringList({"b.zbi", "a.zbi"}));
    // Every change is announced as the context's start-up list.
    const std::vector<Posted> changes = postsOf("ContextObjectListFetched");
    // back() on an empty vector is undefined, hence the assertion that stops the test first.
    ASSERT_FALSE(changes.empty());
    std::uint64_t type = 0;
    // The first eight bytes of the post tell which kind of list changed.
    std::memcpy(&type, changes.back().info.data(), sizeof type);
    EXPECT_EQ(type, std::uint64_t(JumpStartup));
}

TEST_F(StartupsTest, RemovingTakesTheItemAtItsIndexAndAnIndexOutsideChangesNothing)
{
    facade.addStartupByJumpParams(QString(), workspace("a.zbi"), FormTypeChartsWorkspace, 1);
    facade.addStartupByJumpParams(QString(), workspace("b.zbi"), FormTypeChartsWorkspace, 1);
    // With two items the valid indexes are 0 and 1, so -1 and 2 are the nearest values outside on
    // either side.
    for (qint32 outside : {-1, 2})
        facade.removeStartup(outside);
    EXPECT_EQ(startupNames(), QStringList({"a", "b"}));
    // Once a is gone, b moves from index 1 to index 0.
    facade.removeStartup(0);
    EXPECT_EQ(startupNames(), QStringList({"b"}));
    EXPECT_EQ(openedFiles(), QStringList({"b.zbi"}));
}

TEST_F(StartupsTest, ARecentsJumpBecomesAnItemAndSomethingThatIsNoJumpAddsNothing)
{
    facade.reportAddToRecents(workspace("a.zbi"), FormTypeChartsWorkspace);
    facade.addStartupByJumpHandle(list(context(), ContextRecents).front());
    // A project object, a null handle and a null object in the parameters are each ignored without
    // an error, so one name is left from four calls.
    facade.addStartupByJumpHandle(localProject());
    facade.addStartupByJumpHandle(nullptr);
    facade.addStartupByJumpParams(QString(), nullptr, FormTypeChartsWorkspace, 1);
    EXPECT_EQ(startupNames(), QStringList({"a"}));
    EXPECT_EQ(openedFiles(), QStringList({"a.zbi"}));
}

TEST_F(StartupsTest, OnlyASavedListReachesTheNextRunAndLoadingGoesBackToIt)
{
    facade.addStartupByJumpParams(QString(), workspace("a.zbi"), FormTypeChartsWorkspace, 1);
    // Nothing was saved, so the new run begins with an empty list.
    start();
    EXPECT_TRUE(startupNames().isEmpty());

    facade.addStartupByJumpParams(QString(), workspace("b.zbi"), FormTypeChartsWorkspace, 1);
    facade.saveStartups();
    // The list in memory is now b, a, while the saved one holds b alone.
    facade.addStartupByJumpParams(QString(), workspace("a.zbi"), FormTypeChartsWorkspace, 1);
    // Loading drops what was added since the save.
    facade.loadStartups();
    EXPECT_EQ(startupNames(), QStringList({"b"}));
    start();
    EXPECT_EQ(startupNames(), QStringList({"b"}));
    EXPECT_EQ(openedFiles(), QStringList({"b.zbi"}));
}

TEST_F(StartupsTest, SnapshotPicturesLieUnderTheProfilesFolderOnePerWorkspaceAndKind)
{
    void *a = workspace("a.zbi");
    void *b = workspace("b.zbi");
    // Without a profiles folder there is no place for them.
    EXPECT_TRUE(facade.obtainSnapshotPath(a, FileSnapshotTypeThumbnail).isEmpty());

    // The folder is deleted when this object goes out of scope at the end of the test.
    QTemporaryDir profiles;
    ASSERT_TRUE(facade.optionsSetStringProperty(facade.getOptions(), OptionsProfilePath, profiles.path()));
    const QString thumbnail = facade.obtainSnapshotPath(a, FileSnapshotTypeThumbnail);
    const QString preview = facade.obtainSnapshotPath(a, FileSnapshotTypePreview);
    // The added slash keeps a neighbouring folder whose name merely starts with the same text from
    // matching.
    EXPECT_TRUE(thumbnail.startsWith(profiles.path() + QLatin1Char('/'))) << thumbnail.toStdString();
    EXPECT_TRUE(preview.startsWith(profiles.path() + QLatin1Char('/'))) << preview.toStdString();
    EXPECT_TRUE(thumbnail.endsWith(QStringLiteral(".png")));
    EXPECT_NE(thumbnail, preview);
    EXPECT_NE(thumbnail, facade.obtainSnapshotPath(b, FileSnapshotTypeThumbnail));
    // The same workspace gets the same place every time.
    EXPECT_EQ(thumbnail, facade.obtainSnapshotPath(a, FileSnapshotTypeThumbnail));

    // The profiles folder is set by now, so these empty answers come from the arguments: no
    // picture kind, an object that is no workspace, and null.
    EXPECT_TRUE(facade.obtainSnapshotPath(a, FileSnapshotTypeNone).isEmpty());
    EXPECT_TRUE(facade.obtainSnapshotPath(localProject(), FileSnapshotTypeThumbnail).isEmpty());
    EXPECT_TRUE(facade.obtainSnapshotPath(nullptr, FileSnapshotTypeThumbnail).isEmpty());
}

} // namespace
