// The pages of a dashboard: one per core dashboard, made with one page; add,
// remove, duplicate and move, and which page a switch lands on.
#include "DashboardFixture.h"

using namespace dashtest;

namespace {

// Calls the library's page functions by name and compares page handles, counts and object counts
// before and after. The handles that pages() gives before a change identify the pages afterwards,
// so a test can tell which one moved, went or was copied. Tests start from a dashboard with one
// page and grow it with makePages or addPage. Several first set the shown page with
// dv_switchPageUpdateControlAndDiagram, because what is removed, moved or switched to is judged
// relative to it.
class DashboardPages : public DashboardFixture {};

TEST_F(DashboardPages, OneDashboardPerCoreDashboardStartingWithOnePage)
{
    // The core dashboard's address is the key: the same address gives the same dashboard back,
    // another address gives another one.
    EXPECT_EQ(call<void *>("dv_korDashboardObtain", workspace, static_cast<void *>(&coreDashboard)), dashboard);
    int otherCore = 0;
    EXPECT_NE(call<void *>("dv_korDashboardObtain", workspace, static_cast<void *>(&otherCore)), dashboard);
    ASSERT_EQ(pageCount(), 1);
    EXPECT_EQ(currentPage(), page(0));
    EXPECT_EQ(indexOf(page(0)), 0);
    EXPECT_EQ(page(1), nullptr);
    EXPECT_EQ(page(-1), nullptr);
    EXPECT_EQ(objectCount(page(0)), 0);
}

TEST_F(DashboardPages, NewPageGoesWhereAskedAndIsShown)
{
    void *first = page(0);
    addPage(1);
    // With one page, position 1 appends and position 0 then inserts in front, so the first page
    // ends up in the middle, at index 1, and the newest is the shown one.
    addPage(0);
    ASSERT_EQ(pageCount(), 3);
    EXPECT_EQ(page(1), first);
    EXPECT_EQ(currentPage(), page(0));
    // Out of range, or with a diagram that is not one of the dashboard's pages.
    addPage(4);
    // With three pages position 3 would be the end, so 4 is the first position too high and -1 the
    // first too low.
    addPage(-1);
    int stranger = 0;
    call("dv_addNewDashboardPageDiagram", dashboard, static_cast<void *>(&stranger), std::int32_t(0));
    EXPECT_EQ(pageCount(), 3);
}

TEST_F(DashboardPages, RemovingKeepsTheOthersInOrderAndAtLeastOnePage)
{
    makePages(4);
    std::vector<void *> before = pages();
    int stranger = 0;
    // Only before[1] and before[3] can be removed; the null, the foreign address and the repeated
    // before[1] must be passed over without stopping the rest.
    List doomed{before[1], nullptr, &stranger, before[3], before[1]};
    call("dv_removeDashboardPageDiagrams", dashboard, static_cast<void *>(&doomed));
    EXPECT_EQ(pages(), (std::vector<void *>{before[0], before[2]}));
    EXPECT_EQ(indexOf(before[1]), -1);

    // This list names every page that is left, and the first of them must survive, since a
    // dashboard never drops to zero pages.
    List all = pages();
    call("dv_removeDashboardPageDiagrams", dashboard, static_cast<void *>(&all));
    EXPECT_EQ(pages(), (std::vector<void *>{before[0]}));
    EXPECT_EQ(currentPage(), before[0]);
}

TEST_F(DashboardPages, RemovingTheShownPageShowsTheOneInItsPlace)
{
    makePages(3);
    std::vector<void *> before = pages();
    // The middle page is shown. Once it is gone, index 1 holds before[2], which becomes the shown
    // page.
    call("dv_switchPageUpdateControlAndDiagram", dashboard, static_cast<void *>(nullptr), before[1]);
    List doomed{before[1]};
    call("dv_removeDashboardPageDiagrams", dashboard, static_cast<void *>(&doomed));
    EXPECT_EQ(currentPage(), before[2]);
    // before[2] is now the last page, so nothing moves into its place and the shown page falls
    // back to the one before it.
    List last{before[2]};
    call("dv_removeDashboardPageDiagrams", dashboard, static_cast<void *>(&last));
    EXPECT_EQ(currentPage(), before[0]);
}

TEST_F(DashboardPages, DuplicateCopiesObjectsRightAfterEachOriginal)
{
    makePages(3);
    std::vector<void *> before = pages();
    // Two, none and one object on the three pages make each copy recognisable by its object count.
    ASSERT_NE(addRectangle(before[0], {10, 10, 50, 50}), nullptr);
    ASSERT_NE(addRectangle(before[0], {100, 10, 50, 50}), nullptr);
    ASSERT_NE(addRectangle(before[2], {10, 10, 50, 50}), nullptr);
    // Listed back to front to show that a copy's place follows its original and not the list: the
    // result is page 0, its copy, page 1, page 2, its copy.
    List copies{before[2], before[0]};
    call("dv_duplicateDashboardPageDiagrams", dashboard, static_cast<void *>(&copies));
    const std::vector<void *> after = pages();
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0], before[0]);
    EXPECT_EQ(after[2], before[1]);
    EXPECT_EQ(after[3], before[2]);
    EXPECT_EQ(objectCount(after[1]), 2);
    EXPECT_EQ(objectCount(after[4]), 1);
    EXPECT_EQ(objectCount(after[2]), 0);
    // The copy is a page of its own: adding to it leaves the original alone.
    addRectangle(after[1], {0, 0, 5, 5});
    EXPECT_EQ(objectCount(after[0]), 2);
    EXPECT_EQ(currentPage(), after[4]);
}

struct MoveCase {
    std::int32_t from;
    std::int32_t to;
    std::vector<int> order; // the old indexes, in their new order
};

TEST_F(DashboardPages, MoveTakesThePageOutThenInsertsItAtTheTarget)
{
    // The target index counts after the page is taken out: moving 1 to 2 in 0 1 2 3 leaves 0 2 3,
    // then gives 0 2 1 3. The last two cases are out of range and must change nothing.
    const MoveCase cases[] = {
        {0, 3, {1, 2, 3, 0}}, {3, 0, {3, 0, 1, 2}}, {1, 2, {0, 2, 1, 3}},
        {2, 2, {0, 1, 2, 3}}, {0, 4, {0, 1, 2, 3}}, {-1, 0, {0, 1, 2, 3}},
    };
    makePages(4);
    for (const MoveCase &c : cases) {
        // Read again for each case, because every move works on the order the previous case left
        // behind.
        const std::vector<void *> before = pages();
        call("dv_switchPageUpdateControlAndDiagram", dashboard, static_cast<void *>(nullptr), before[0]);
        call("dv_movePageDiagram", dashboard, c.from, c.to);
        std::vector<void *> expected;
        for (int i : c.order)
            expected.push_back(before[std::size_t(i)]);
        EXPECT_EQ(pages(), expected) << c.from << " -> " << c.to;
        EXPECT_EQ(currentPage(), before[0]) << "the shown page stays shown";
    }
}

TEST_F(DashboardPages, PageToSwitchFollowsTheShownPage)
{
    makePages(3);
    const std::vector<void *> all = pages();
    // Showing the middle page gives both Next and Previous a page to answer with.
    call("dv_switchPageUpdateControlAndDiagram", dashboard, static_cast<void *>(nullptr), all[1]);
    const struct {
        std::int32_t action;
        void *expected;
    } cases[] = {
        {dvDashboardSwitchPageActionFirst, all[0]},    {dvDashboardSwitchPageActionLast, all[2]},
        {dvDashboardSwitchPageActionNext, all[2]},     {dvDashboardSwitchPageActionPrevious, all[0]},
        {dvDashboardSwitchPageActionExit, nullptr},    {99, nullptr},
    };
    // The call only answers and does not switch: if Last had moved the shown page, Next right
    // after it would find nothing instead of all[2].
    for (const auto &c : cases)
        EXPECT_EQ(call<void *>("dv_obtainPageToSwitch", dashboard, static_cast<void *>(nullptr), c.action),
                  c.expected)
            << c.action;
    // There is no wrapping round: on the last page Next answers null, not the first page.
    call("dv_switchPageUpdateControlAndDiagram", dashboard, static_cast<void *>(nullptr), all[2]);
    EXPECT_EQ(call<void *>("dv_obtainPageToSwitch", dashboard, static_cast<void *>(nullptr),
                           std::int32_t(dvDashboardSwitchPageActionNext)),
              nullptr);
}

TEST_F(DashboardPages, FitNeedsAPageToFitOnlyWhenSwitchedOn)
{
    // Switching on without a page leaves the fit off, while switching off further down accepts
    // null.
    call("dv_enableAutoPageFit", dashboard, ZBool(1), static_cast<void *>(nullptr));
    EXPECT_FALSE(call<ZBool>("dv_getIsFitPage", dashboard));
    call("dv_enableAutoPageFit", dashboard, ZBool(1), page(0));
    EXPECT_TRUE(call<ZBool>("dv_getIsFitPage", dashboard));
    call("dv_enableAutoPageFit", dashboard, ZBool(0), static_cast<void *>(nullptr));
    EXPECT_FALSE(call<ZBool>("dv_getIsFitPage", dashboard));
}

TEST_F(DashboardPages, UnknownHandlesAnswerFailureValues)
{
    int stranger = 0;
    void *unknown = &stranger;
    EXPECT_EQ(call<std::int32_t>("dv_obtainPageDiagramsCount", unknown), 0);
    EXPECT_EQ(call<void *>("dv_obtainPageDiagramAtIndex", unknown, std::int32_t(0)), nullptr);
    // An index of -1 answers both an unknown dashboard and an unknown page, since 0 would be a
    // valid index.
    EXPECT_EQ(call<std::int32_t>("dv_indexOfDiagram", unknown, page(0)), -1);
    EXPECT_EQ(call<std::int32_t>("dv_indexOfDiagram", dashboard, unknown), -1);
    EXPECT_EQ(call<std::int32_t>("dv_getNumberOfDashboardObjectForDiagram", dashboard, unknown), 0);
    EXPECT_EQ(call<void *>("dv_korDashboardObtain", unknown, unknown), nullptr);
    EXPECT_EQ(call<void *>("dv_korDashboardObtain", workspace, static_cast<void *>(nullptr)), nullptr);
}

TEST_F(DashboardPages, FreeingTheWorkspaceFreesItsDashboards)
{
    // Taken before the free, because the dashboard can no longer be asked for its pages
    // afterwards.
    void *firstPage = page(0);
    call("dv_korWorkspaceFree", workspace);
    workspace = nullptr;
    EXPECT_EQ(call<std::int32_t>("dv_obtainPageDiagramsCount", dashboard), 0);
    // The drawing library must have lost the page too, not just the dashboard that listed it.
    EXPECT_EQ(zdraw<void *(*)(const void *)>("zdraw_api_findPage")(firstPage), nullptr);
}

} // namespace
