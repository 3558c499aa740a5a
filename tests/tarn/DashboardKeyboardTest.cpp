// Keys and the pointer on a page in a view: arrows move the selection by a
// unit or, with snapping, by a grid step; Delete, Escape and Ctrl+A act on
// the selection; a move or resize shows outlines and changes the page once,
// when the button goes up; a presentation turns keys into page requests; a
// paste is asked of the program.
#include "DashboardEventFixture.h"

using namespace dashtest;

namespace {

constexpr std::uint32_t KeyA = 0x41;
constexpr std::uint32_t KeyV = 0x56;

class DashboardKeyboard : public DashboardEventFixture {
protected:
    void snap(bool on) { call("dv_workspaceSetSnapToGrid", workspace, ZBool(on ? 1 : 0)); }
    void lock(void *object)
    {
        zdraw<void (*)(void *, void *, ZBool)>("zdraw_objectSetIsLocked")(page(0), object, ZBool(1));
    }
};

TEST_F(DashboardKeyboard, ArrowsMoveTheSelectionByAUnitOrAGridStep)
{
    const struct {
        std::uint32_t key;
        bool snapping;
        double x, y;
    } cases[] = {
        {VFVK_LEFT, false, 39, 40},
        {VFVK_DOWN, false, 40, 41},
        {VFVK_RIGHT, true, 60, 40},
        {VFVK_UP, true, 40, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        void *object = addRectangle(page(0), {40, 40, 50, 30});
        void *other = addRectangle(page(0), {200, 200, 50, 30});
        select(page(0), {object});
        snap(c.snapping);
        kor.told.clear();
        key(c.key);
        EXPECT_DOUBLE_EQ(boundsOf(object).x, c.x);
        EXPECT_DOUBLE_EQ(boundsOf(object).y, c.y);
        EXPECT_DOUBLE_EQ(boundsOf(object).width, 50);
        EXPECT_DOUBLE_EQ(boundsOf(other).x, 200) << "not selected";
        EXPECT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventObjectsEdited});
        zdraw<void (*)(void *, ZBool)>("zdraw_deleteSelectedObjects")(page(0), ZBool(1));
        zdraw<void (*)(void *)>("zdraw_selectAllObjects")(page(0));
        zdraw<void (*)(void *, ZBool)>("zdraw_deleteSelectedObjects")(page(0), ZBool(1));
    }
    // With snapping, an object off the grid lands on it.
    snap(true);
    void *offGrid = addRectangle(page(0), {23, 40, 50, 30});
    select(page(0), {offGrid});
    key(VFVK_RIGHT);
    EXPECT_DOUBLE_EQ(boundsOf(offGrid).x, 40);
}

TEST_F(DashboardKeyboard, DeleteEscapeAndSelectAllActOnTheSelection)
{
    void *kept = addRectangle(page(0), {10, 10, 20, 20});
    void *locked = addRectangle(page(0), {50, 10, 20, 20});
    void *doomed = addRectangle(page(0), {90, 10, 20, 20});

    key(KeyA, vfKeyMaskCtrl);
    EXPECT_EQ(selectedCount(page(0)), 3);
    key(VFVK_ESCAPE);
    EXPECT_EQ(selectedCount(page(0)), 0);
    key(KeyA); // without Ctrl: nothing
    EXPECT_EQ(selectedCount(page(0)), 0);

    select(page(0), {locked, doomed});
    lock(locked);
    key(VFVK_DELETE);
    EXPECT_EQ(objectCount(page(0)), 2);
    EXPECT_EQ(zdraw<std::int32_t (*)(void *)>("zdraw_objectObtainObjectType")(doomed), ZDrawKindNone);
    EXPECT_EQ(zdraw<std::int32_t (*)(void *)>("zdraw_objectObtainObjectType")(kept), ZDrawKindRectangle);

    // Arrows without a selection leave every object where it is.
    key(VFVK_ESCAPE);
    key(VFVK_RIGHT);
    EXPECT_DOUBLE_EQ(boundsOf(kept).x, 10);
}

TEST_F(DashboardKeyboard, AMoveShowsOutlinesAndChangesThePageOnceWhenTheButtonGoesUp)
{
    snap(false); // on by default; the pointer's own steps are followed here
    void *object = addRectangle(page(0), {100, 100, 200, 100});
    pointer(VFWM_LBUTTONDOWN, 150, 150);
    kor.told.clear();
    pointer(VFWM_MOUSEMOVE, 170, 160);
    pointer(VFWM_MOUSEMOVE, 200, 180);
    EXPECT_DOUBLE_EQ(boundsOf(object).x, 100) << "only the outline follows the pointer";
    EXPECT_TRUE(kor.told.empty());
    pointer(VFWM_LBUTTONUP, 200, 180);
    EXPECT_DOUBLE_EQ(boundsOf(object).x, 150);
    EXPECT_DOUBLE_EQ(boundsOf(object).y, 130);
    EXPECT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventObjectsEdited});

    // The corner handle of the selected object resizes it; the corner that
    // stays is the top-left one.
    pointer(VFWM_LBUTTONDOWN, 350, 230);
    pointer(VFWM_MOUSEMOVE, 400, 300);
    EXPECT_DOUBLE_EQ(boundsOf(object).width, 200);
    pointer(VFWM_LBUTTONUP, 400, 300);
    const ZDrawRect resized = boundsOf(object);
    EXPECT_DOUBLE_EQ(resized.x, 150);
    EXPECT_DOUBLE_EQ(resized.y, 130);
    EXPECT_DOUBLE_EQ(resized.width, 250);
    EXPECT_DOUBLE_EQ(resized.height, 170);
}

TEST_F(DashboardKeyboard, KeysOfAPresentationAskForPages)
{
    makePages(3);
    call("dv_dashboardBeginPresentation", dashboard, view, page(0));
    const struct {
        std::uint32_t key;
        std::int32_t action;
    } cases[] = {
        {VFVK_RIGHT, dvDashboardSwitchPageActionNext},     {VFVK_NEXT, dvDashboardSwitchPageActionNext},
        {VFVK_LEFT, dvDashboardSwitchPageActionPrevious},  {VFVK_HOME, dvDashboardSwitchPageActionFirst},
        {VFVK_END, dvDashboardSwitchPageActionLast},       {VFVK_ESCAPE, dvDashboardSwitchPageActionExit},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        kor.told.clear();
        key(c.key);
        ASSERT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventSwitchPageRequested});
        EXPECT_EQ(kor.told[0].action, c.action);
        EXPECT_EQ(kor.told[0].useCase, dvUseCasePresentation);
    }
    EXPECT_EQ(call<std::int32_t>("dv_obtainPresentPageIndex", dashboard), 0) << "the program switches";
    call("dv_dashboardEndPresentation", dashboard);
}

TEST_F(DashboardKeyboard, PasteIsAskedOfTheProgramFromTheKeysAndTheMenu)
{
    key(KeyV, vfKeyMaskCtrl);
    ASSERT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventPasteRequested});
    EXPECT_FALSE(kor.told[0].flag);
    EXPECT_EQ(kor.told[0].page, page(0));

    // The menu's Paste pastes at the pointer.
    void *context = call<void *>("dv_dashboardPageDiagramObtainDesignMenuContext", page(0), static_cast<void *>(nullptr));
    ASSERT_NE(context, nullptr);
    void *paste = nullptr;
    for (std::int32_t i = 0; i < call<std::int32_t>("dv_obtainRightClickMenuItemsCount", context); ++i) {
        void *item = call<void *>("dv_obtainRightClickMenuItemAtIndex", context, i);
        const char *caption = nullptr;
        std::int32_t indent = 0;
        ZBool checked = 0, enabled = 0;
        call("dv_obtainRightClickMenuItemInfo", item, &caption, &indent, &checked, &enabled);
        if (caption && std::string(caption) == "Paste" && enabled)
            paste = item;
    }
    ASSERT_NE(paste, nullptr);
    kor.told.clear();
    call("dv_runRightClickMenuItemAction", paste);
    ASSERT_EQ(toldKinds(), std::vector<std::int32_t>{dvKorEventPasteRequested});
    EXPECT_TRUE(kor.told[0].flag);
}

} // namespace
