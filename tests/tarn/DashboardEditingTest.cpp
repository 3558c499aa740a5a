// Editing a page through a libmeru view: tool modes that place objects, the
// in-place text edit of a label and links of a presented page, each heard
// through the workspace's callback with its record, on the main thread.
#include "DashboardFixture.h"

#include <QThread>

#include <string>

using namespace dashtest;

namespace {

// One callback event as the program would keep it: the record's fields
// copied while the callback runs.
struct Event {
    // No event recorded by record() keeps this value unless it was sent with it; it marks an Event
    // that was not filled.
    std::int32_t kind = -1;
    bool onMainThread = false;
    // Kept as it came: a number for some kinds, an address for others. An address is meant for use
    // during the callback, not afterwards.
    std::uint64_t data = 0;
    // The text being edited or the address of an opened link, depending on the kind.
    std::string text;
    std::string fontName;
    // A plain copy of the record. Its text and fontName pointers still refer to the sender's
    // strings, so tests read the two std::string copies instead.
    TDVEditObjectPropertyInfo info{};
    // Tells an event without a point from one at (0, 0).
    bool hasPoint = false;
    TVFControlPoint point{};
};

// The kind decides how data and extra are read: as a record, as a C string, or as a point that may
// be absent. All that is needed later is copied before returning. userData is the vector given at
// registration.
void record(void *userData, std::int32_t kind, std::uint64_t data, std::uint64_t extra)
{
    Event e;
    e.kind = kind;
    // The application object lives on the main thread, so its thread is the one to compare with.
    e.onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
    e.data = data;
    if (kind == dvWorkspaceEventEditObjectProperty) {
        e.info = *reinterpret_cast<const TDVEditObjectPropertyInfo *>(data);
        // A null pointer becomes an empty string, since a std::string must not be built from null.
        e.text = e.info.text ? e.info.text : "";
        e.fontName = e.info.fontName ? e.info.fontName : "";
    } else if (kind == dvWorkspaceEventOpenURL) {
        e.text = reinterpret_cast<const char *>(data);
    } else if (kind == dvWorkspaceEventDiagramModeEnd && extra) {
        e.hasPoint = true;
        e.point = *reinterpret_cast<const TVFControlPoint *>(extra);
    }
    static_cast<std::vector<Event> *>(userData)->push_back(e);
}

// Shows page 0 in a view and collects the workspace's events, so a test can send pointer input and
// then look at what was told.
class DashboardEditing : public DashboardFixture {
protected:
    void SetUp() override
    {
        DashboardFixture::SetUp();
        view = meru<void *(*)()>("vf_viewCreate")();
        ASSERT_NE(view, nullptr);
        // The view has to show the page before input is sent, because send() passes everything
        // through the view. The callback is registered afterwards, so what the switch tells is not
        // in events.
        call("dv_switchPageUpdateControlAndDiagram", dashboard, view, page(0));
        call("dv_workspaceRegisterCallback", workspace, static_cast<void *>(&events), &record);
    }
    void TearDown() override
    {
        // TearDown also runs when SetUp stopped early, so view may still be null. It is freed
        // before the base class takes down the rest.
        if (view)
            meru<void (*)(void *)>("vf_viewFree")(view);
        DashboardFixture::TearDown();
    }
    // Looks the symbol up by name and casts it. Nothing checks that F fits the function, and a
    // missing name gives null.
    template <class F> F meru(const char *name) { return reinterpret_cast<F>(dlsym(libraries().meru, name)); }

    // A pointer event at a point of the page (diagram space).
    void send(std::uint32_t message, int x, int y)
    {
        const TVFControlPoint at{{}, x, y};
        TVFControlPoint control{};
        // Messages carry positions in the control's own space, so the page point is converted
        // first; this keeps tests in page coordinates at any zoom.
        meru<void (*)(void *, const TVFControlPoint *, TVFControlPoint *)>(
            "vf_controlDiagramSpaceToControlSpacePoint")(view, &at, &control);
        // On release the button no longer counts as held, so its mask is 0.
        meru<std::int64_t (*)(void *, void *, std::uint32_t, std::uint64_t, std::int64_t)>("vf_controlHandleMessage")(
            view, nullptr, message, message == VFWM_LBUTTONUP ? 0 : VFMK_LBUTTON,
            vfPackPoint(control.x, control.y));
    }
    void click(int x, int y)
    {
        send(VFWM_LBUTTONDOWN, x, y);
        send(VFWM_LBUTTONUP, x, y);
    }
    void setMode(std::int32_t mode) { call("dv_dashboardPageDiagramSetDiagramMode", page(0), mode); }
    // The kinds in order of arrival, so that one comparison checks both which events came and
    // their order.
    std::vector<std::int32_t> kinds() const
    {
        std::vector<std::int32_t> all;
        for (const Event &e : events)
            all.push_back(e.kind);
        return all;
    }

    void *view = nullptr;
    std::vector<Event> events;
};

TEST_F(DashboardEditing, LabelToolPlacesALabelEndsItsModeAndAsksForTheText)
{
    setMode(32);
    click(100, 80);
    ASSERT_EQ(objectCount(page(0)), 1);
    // The tool ends before the text is asked for. This has to be an ASSERT, as the lines below
    // index both events.
    ASSERT_EQ(kinds(), (std::vector<std::int32_t>{dvWorkspaceEventDiagramModeEnd, dvWorkspaceEventEditObjectProperty}));
    // The event names the mode that ended, and its point is the click in page coordinates.
    EXPECT_EQ(events[0].data, 32u);
    ASSERT_TRUE(events[0].hasPoint);
    EXPECT_EQ(events[0].point.x, 100);
    EXPECT_EQ(events[0].point.y, 80);

    // A reference into events: the next recorded event may move the vector's storage, so it must
    // not be used once the edit has ended.
    const Event &edit = events[1];
    EXPECT_EQ(edit.text, "");
    EXPECT_FALSE(edit.fontName.empty());
    EXPECT_GT(edit.info.fontSize, 0);
    EXPECT_TRUE(edit.info.shouldSelectFullText);
    EXPECT_EQ(edit.info.textAlign, vfTextAlignLeft);
    EXPECT_GT(edit.info.rect.size.width, 0);
    EXPECT_GT(edit.info.rect.size.height, 0);
    for (const Event &e : events)
        EXPECT_TRUE(e.onMainThread) << e.kind;

    // The editor's box grows with the text; the kept text ends the edit.
    TVFControlRect rect{};
    // Two hundred letters are far wider than the empty label, so the box must have grown.
    const std::string longText(200, 'x');
    ASSERT_TRUE(call<ZBool>("dv_dashboardPageDiagramEditObtainControlRect", page(0), longText.c_str(), &rect));
    EXPECT_GT(rect.size.width, edit.info.rect.size.width);
    call("dv_dashboardPageDiagramEndEditUpdateText", page(0), "Quarterly sales");
    EXPECT_EQ(events.back().kind, dvWorkspaceEventEndEditObjectProperty);
    EXPECT_FALSE(call<ZBool>("dv_dashboardPageDiagramEditObtainControlRect", page(0), "x", &rect)) << "no edit";

    // The page is back in selection mode: a click elsewhere places nothing.
    click(600, 600);
    EXPECT_EQ(objectCount(page(0)), 1);

    // A double click edits the label again, with its text.
    events.clear();
    // Ten units right of and below the click that placed the label, so the pointer is on it.
    send(VFWM_LBUTTONDBLCLK, 110, 90);
    ASSERT_EQ(kinds(), (std::vector<std::int32_t>{dvWorkspaceEventEditObjectProperty}));
    EXPECT_EQ(events[0].text, "Quarterly sales");
    EXPECT_TRUE(events[0].onMainThread);
}

// The label is already an object on the page while its first text is being typed. Cancelling that
// first edit takes it away again, and the end of the edit is told just as after a kept text.
TEST_F(DashboardEditing, ACancelledNewLabelDoesNotStay)
{
    setMode(32);
    click(100, 80);
    ASSERT_EQ(objectCount(page(0)), 1);
    call("dv_dashboardPageDiagramCancelEdit", page(0));
    EXPECT_EQ(objectCount(page(0)), 0);
    EXPECT_EQ(events.back().kind, dvWorkspaceEventEndEditObjectProperty);
}

TEST_F(DashboardEditing, ShapeToolsPlaceTheirKind)
{
    const struct {
        std::int32_t mode;
        std::int32_t kind;
    } cases[] = {{35, ZDrawKindConnector}, {37, ZDrawKindEllipse}, {46, ZDrawKindUserShape},
                 {49, ZDrawKindTriangle},  {52, ZDrawKindTileLayer}};
    // Reads the kind by list position; a new object goes to the end of the list, so the one just
    // placed is at index placed.
    auto kindAt = [&](std::int32_t i) {
        return zdraw<std::int32_t (*)(void *)>("zdraw_objectObtainObjectType")(
            zdraw<void *(*)(void *, void *, std::int32_t)>("zdraw_obtainObjectListObject")(page(0), nullptr, i));
    };
    std::int32_t placed = 0;
    for (const auto &c : cases) {
        events.clear();
        setMode(c.mode);
        // Moves 200 to the right each time (50, 250, 450 and so on), so a click does not land
        // where the last one did.
        click(50 + 200 * placed, 700);
        ASSERT_EQ(objectCount(page(0)), placed + 1) << c.mode;
        EXPECT_EQ(kindAt(placed), c.kind) << c.mode;
        // Unlike the label, these shapes ask for no text: the end of the mode is the single event.
        // The mode is set anew in each round because a tool places one object.
        ASSERT_EQ(kinds(), (std::vector<std::int32_t>{dvWorkspaceEventDiagramModeEnd})) << c.mode;
        EXPECT_EQ(events[0].data, std::uint64_t(c.mode));
        ++placed;
    }
    setMode(51); // not a tool: refused, the page stays in selection mode
    click(1500, 100);
    EXPECT_EQ(objectCount(page(0)), placed);
}

TEST_F(DashboardEditing, APresentedLinkOpensWhenClicked)
{
    // The last argument changes where the text lands: the link is found near the top left corner,
    // the plain label in the middle.
    ASSERT_TRUE(call<ZBool>("dv_pasteTextToDiagram", dashboard, page(0), "https://example.com/report", ZBool(0)));
    ASSERT_TRUE(call<ZBool>("dv_pasteTextToDiagram", dashboard, page(0), "Plain words", ZBool(1)));
    call("dv_setDiagramPresentationMode", page(0), ZBool(1));
    EXPECT_TRUE(call<ZBool>("dv_getDiagramPresentationMode", page(0)));
    // Drops whatever pasting and switching told, so the checks below see just the clicks.
    events.clear();
    click(960, 540); // the plain label, pasted in the middle
    // While presenting, even a double click must not open the label for editing.
    send(VFWM_LBUTTONDBLCLK, 960, 540);
    EXPECT_TRUE(events.empty());
    click(30, 30);
    ASSERT_EQ(kinds(), (std::vector<std::int32_t>{dvWorkspaceEventOpenURL}));
    EXPECT_EQ(events[0].text, "https://example.com/report");
    EXPECT_TRUE(events[0].onMainThread);
}

TEST_F(DashboardEditing, DroppedChartsLandWhereTheViewSawTheDrag)
{
    // At a ratio of 1 a point could mean the same in the view and on the page, and a mix-up of the
    // two would pass unseen.
    meru<void (*)(void *, double)>("vf_viewSetZoomRatio")(view, 0.5);
    int chart = 0;
    List charts{&chart};
    // The page is told which charts are being dragged before the drag begins in the view.
    call("dv_dashboardPageDiagramSetDraggingChartsChartPtrs", page(0), static_cast<void *>(&charts));
    const TVFControlPoint inView{{}, 100, 50};
    meru<void (*)(void *)>("vf_viewBeginExternalDrag")(view);
    meru<void (*)(void *, const TVFControlPoint *, ZBool)>("vf_viewUpdateExternalDrag")(view, &inView, 0);
    TVFControlPoint onPage{};
    // The expected place comes from the view's own conversion, taken while the drag is going on
    // and before the drop.
    meru<void (*)(void *, const TVFControlPoint *, TVFControlPoint *)>("vf_controlSpaceToDiagramSpacePoint")(
        view, &inView, &onPage);
    ASSERT_NE(onPage.x, inView.x) << "the zoom separates the two spaces";

    // The drop is given the point in view space; the new object's top left corner has to end up at
    // the converted page point.
    call("dv_dropChartIntoDashboard", dashboard, page(0), &inView, static_cast<void *>(&coreDashboard),
         static_cast<void *>(&charts));
    meru<void (*)(void *, const TVFControlPoint *, ZBool)>("vf_viewUpdateExternalDrag")(view, &inView, 1);
    meru<void (*)(void *)>("vf_viewEndExternalDrag")(view);
    ASSERT_EQ(objectCount(page(0)), 1);
    ZDrawRect bounds{};
    zdraw<ZBool (*)(void *, ZDrawRect *)>("zdraw_api_objectObtainBounds")(
        zdraw<void *(*)(void *, void *, std::int32_t)>("zdraw_obtainObjectListObject")(page(0), nullptr, 0), &bounds);
    EXPECT_EQ(bounds.x, onPage.x);
    EXPECT_EQ(bounds.y, onPage.y);
}

} // namespace

namespace {

void noteCursor(void *userData, std::int32_t message, std::uint64_t, std::int64_t lParam)
{
    // Other messages of the view come here too and are passed over; for this one lParam holds the
    // cursor's number.
    if (message == vfMessageNotifyCursorChanged)
        *static_cast<std::int32_t *>(userData) = std::int32_t(lParam);
}

} // namespace

TEST_F(DashboardEditing, ThePointerShowsWhatAPressThereWouldDo)
{
    std::int32_t cursor = -1;
    meru<void (*)(void *, void *, TVFObjectCallback)>("vf_controlRegisterCallback")(view, &cursor, &noteCursor);
    // Returns the last cursor told. A move that changes nothing brings no message, and the earlier
    // value still stands.
    auto cursorAt = [&](int x, int y) {
        send(VFWM_MOUSEMOVE, x, y);
        return cursor;
    };
    // A tool shows what it places, wherever the pointer is.
    const struct {
        std::int32_t mode;
        std::int32_t cursor;
    } tools[] = {{32, 65}, {34, 69}, {36, 74}, {45, 84}, {47, 78}, {50, 88}, {52, 66}};
    for (const auto &t : tools) {
        setMode(t.mode);
        // The x differs for each mode (332, 334, 336 and so on), so every check is a real move of
        // the pointer.
        EXPECT_EQ(cursorAt(300 + t.mode, 300), t.cursor) << t.mode;
    }
    // Without a tool, empty page area shows the default cursor.
    setMode(0);
    EXPECT_EQ(cursorAt(700, 700), vfCursorDefault);

    // A placed rectangle: movable over its body, resizable at its
    // bottom-right corner once selected.
    setMode(36);
    click(100, 100);
    ASSERT_EQ(objectCount(page(0)), 1);
    // The body shows the move cursor before the rectangle is selected; the corner is checked after
    // the click that selects it.
    EXPECT_EQ(cursorAt(120, 120), 32);
    click(120, 120);
    // The tool places its shape with the top-left corner at the click.
    EXPECT_EQ(cursorAt(100 + 160, 100 + 100), 37);
    EXPECT_EQ(cursorAt(700, 700), vfCursorDefault);
}
