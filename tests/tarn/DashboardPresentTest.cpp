// Right-click menus of a page's object list (their items, what each leaves to the program
// and the commands the library runs) and the presentation of a dashboard,
// which walks its own page without moving the designer's.
#include "DashboardFixture.h"

#include <map>
#include <string>

using namespace dashtest;

namespace {

// Reads a design menu item by item into plain rows, checks captions, states and action types, and
// runs a command on selected rectangles. The handles in the rows belong to the menu they came from
// and go stale once a newer menu is obtained. The later tests follow a presentation next to the
// designer: the view passed to the switch calls decides whose current page is read or moved.
struct Item {
    void *handle = nullptr;
    std::string caption;
    std::int32_t indent = 0;
    bool checked = false;
    bool enabled = false;
    // Starts at the value the library gives for a stale item, so an unfilled row cannot pass for a
    // library command, which is 0.
    std::int32_t action = -1;
};

class DashboardPresent : public DashboardFixture {
protected:
    // A stale context counts zero items, so it yields an empty list and not an error.
    std::vector<Item> items(void *context)
    {
        std::vector<Item> all;
        const std::int32_t count = call<std::int32_t>("dv_obtainRightClickMenuItemsCount", context);
        for (std::int32_t i = 0; i < count; ++i) {
            Item item;
            item.handle = call<void *>("dv_obtainRightClickMenuItemAtIndex", context, i);
            const char *caption = nullptr;
            ZBool checked = 0;
            ZBool enabled = 0;
            call("dv_obtainRightClickMenuItemInfo", item.handle, &caption, &item.indent, &checked, &enabled);
            // Building a std::string from a null pointer is undefined, so a missing caption
            // becomes an empty one.
            item.caption = caption ? caption : "";
            item.checked = checked;
            item.enabled = enabled;
            item.action = call<std::int32_t>("dv_obtainRightClickMenuItemActionType", item.handle);
            all.push_back(item);
        }
        return all;
    }
    // The result points into the given list, so it is valid only while that list lives unchanged.
    // It is null when no caption matches; check it before use.
    static const Item *find(const std::vector<Item> &all, const std::string &caption)
    {
        for (const Item &item : all)
            if (item.caption == caption)
                return &item;
        return nullptr;
    }
    void select(std::vector<void *> objects)
    {
        // Cleared first so that the selection is exactly the given objects, whatever was selected
        // before.
        zdraw<void (*)(void *)>("zdraw_unselectAllObjects")(page(0));
        for (void *o : objects) {
            // The call takes the flag by address, so it needs a variable; a new one per object
            // always starts at 1.
            ZBool on = 1;
            zdraw<void (*)(void *, void *, ZBool *)>("zdraw_objectSetSelected")(page(0), o, &on);
        }
    }
    void *object(std::int32_t index)
    {
        return zdraw<void *(*)(void *, void *, std::int32_t)>("zdraw_obtainObjectListObject")(page(0), nullptr, index);
    }
};

TEST_F(DashboardPresent, MenuRunsArrangeCommandsOnTheSelection)
{
    void *a = addRectangle(page(0), {0, 0, 10, 10});
    void *b = addRectangle(page(0), {0, 0, 10, 10});
    // One selected object is enough for Bring to Front but too few for Align Left, so one menu
    // shows both an enabled and a disabled item.
    select({a});
    void *context = call<void *>("dv_dashboardPageDiagramObtainDesignMenuContext", page(0), static_cast<void *>(nullptr));
    ASSERT_NE(context, nullptr);
    const std::vector<Item> all = items(context);
    const Item *front = find(all, "Bring to Front");
    const Item *alignLeft = find(all, "Align Left");
    ASSERT_NE(front, nullptr);
    ASSERT_NE(alignLeft, nullptr);
    EXPECT_TRUE(front->enabled);
    // Action 0 marks a command the library runs itself; the list actions left to the program have
    // numbers of their own.
    EXPECT_EQ(front->action, 0);
    EXPECT_FALSE(alignLeft->enabled) << "aligning needs two objects";
    EXPECT_EQ(alignLeft->indent, 1) << "inside the Alignment submenu";
    EXPECT_EQ(find(all, "Rename"), nullptr) << "no object to rename on the list's blank area";

    // The rectangles were added as a, b. The front is the high end of the list, so afterwards b is
    // at 0 and a at 1.
    call("dv_runRightClickMenuItemAction", front->handle);
    EXPECT_EQ(object(1), a);
    EXPECT_EQ(object(0), b);
}

TEST_F(DashboardPresent, ObjectListMenuLeavesListActionsToTheProgram)
{
    void *a = addRectangle(page(0), {0, 0, 10, 10});
    // Set before the menu is made, so that the check marks read below have a known sort order to
    // show.
    call("dv_workspaceSetDashboardObjectListSortBy", workspace, std::int32_t(dvDashboardObjectListSortByName));
    void *context = call<void *>("dv_dashboardPageDiagramObtainDesignMenuContext", page(0), a);
    const std::vector<Item> all = items(context);
    const std::map<std::string, std::int32_t> expected = {{"Rename", 2},       {"Sort by Name", 3}, {"Sort by Type", 4},
                                                          {"Sort by Z-Order", 5}, {"Expand All", 6},   {"Collapse All", 7}};
    for (const auto &[caption, action] : expected) {
        const Item *item = find(all, caption);
        ASSERT_NE(item, nullptr) << caption;
        EXPECT_EQ(item->action, action) << caption;
    }
    // These results are used without a null check because the loop above has already asserted that
    // both captions exist.
    EXPECT_TRUE(find(all, "Sort by Name")->checked);
    EXPECT_FALSE(find(all, "Sort by Type")->checked);

    // A newer menu makes the old one's handles stale.
    void *newer = call<void *>("dv_dashboardPageDiagramObtainDesignMenuContext", page(0), static_cast<void *>(nullptr));
    EXPECT_NE(newer, nullptr);
    EXPECT_EQ(call<std::int32_t>("dv_obtainRightClickMenuItemsCount", context), 0);
    // The rows were copied out earlier, so they still hold handles of the replaced menu.
    EXPECT_EQ(call<std::int32_t>("dv_obtainRightClickMenuItemActionType", all.front().handle), -1);
    call("dv_runRightClickMenuItemAction", all.front().handle); // nothing happens
    EXPECT_EQ(objectCount(page(0)), 1);
    // An object of another page is refused.
    EXPECT_EQ(call<void *>("dv_dashboardPageDiagramObtainDesignMenuContext", page(0), static_cast<void *>(&coreDashboard)),
              nullptr);
}

TEST_F(DashboardPresent, PresentationWalksItsOwnPage)
{
    makePages(3);
    const std::vector<void *> all = pages();
    // Only the addresses of these two matter: they tell the designer's view from the presenting
    // one.
    int designerView = 0;
    int presentView = 0;
    call("dv_switchPageUpdateControlAndDiagram", dashboard, static_cast<void *>(&designerView), all[0]);
    EXPECT_EQ(call<std::int32_t>("dv_obtainPresentPageIndex", dashboard), -1);

    call("dv_dashboardBeginPresentation", dashboard, static_cast<void *>(&presentView), all[1]);
    EXPECT_EQ(call<std::int32_t>("dv_obtainPresentPageIndex", dashboard), 1);
    // Next counts from the presented page: from all[1] it gives all[2], whereas from the
    // designer's all[0] it would give all[1].
    void *next = call<void *>("dv_obtainPageToSwitch", dashboard, static_cast<void *>(&presentView),
                              std::int32_t(dvDashboardSwitchPageActionNext));
    EXPECT_EQ(next, all[2]);
    call("dv_switchPageUpdateControlAndDiagram", dashboard, static_cast<void *>(&presentView), next);
    EXPECT_EQ(call<std::int32_t>("dv_obtainPresentPageIndex", dashboard), 2);
    EXPECT_EQ(currentPage(), all[0]) << "the designer's page stays";
    // The presentation is on its last page, so Next is null even though the designer's page still
    // has pages after it.
    EXPECT_EQ(call<void *>("dv_obtainPageToSwitch", dashboard, static_cast<void *>(&presentView),
                           std::int32_t(dvDashboardSwitchPageActionNext)),
              nullptr);

    call("dv_dashboardEndPresentation", dashboard);
    EXPECT_EQ(call<std::int32_t>("dv_obtainPresentPageIndex", dashboard), -1);
}

TEST_F(DashboardPresent, PresentingARemovedPageGoesOnWithTheShownOne)
{
    makePages(2);
    const std::vector<void *> all = pages();
    int presentView = 0;
    call("dv_switchPageUpdateControlAndDiagram", dashboard, static_cast<void *>(nullptr), all[0]);
    call("dv_dashboardBeginPresentation", dashboard, static_cast<void *>(&presentView), all[1]);
    List doomed{all[1]};
    call("dv_removeDashboardPageDiagrams", dashboard, static_cast<void *>(&doomed));
    // The presented page is gone but the presentation is not: the index becomes 0, that of the
    // shown page, and not the -1 of no presentation.
    EXPECT_EQ(call<std::int32_t>("dv_obtainPresentPageIndex", dashboard), 0);
}

} // namespace
