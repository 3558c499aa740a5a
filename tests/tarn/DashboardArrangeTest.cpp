// Arranging the selected objects of a page: align and distribute geometry,
// z-order, removal, what a selected chart stands for, and copy and paste
// through the clipboard, where malformed bytes are refused.
#include "DashboardFixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

using namespace dashtest;

// Compared and printed by the checks below (found by argument lookup).
static bool operator==(const ZDrawRect &a, const ZDrawRect &b)
{
    // Exact comparison of all four members, without tolerance: the expected positions below are
    // worked out to the unit.
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
// Lets a failed comparison show both rectangles readably, for example as [10 40 100 60].
static std::ostream &operator<<(std::ostream &out, const ZDrawRect &r)
{
    return out << '[' << r.x << ' ' << r.y << ' ' << r.width << ' ' << r.height << ']';
}


namespace {

// Shorthands for the tests below, all working on page 0. The type given to zdraw is the signature
// of the entry it names and has to match it.
class DashboardArrange : public DashboardFixture {
protected:
    // The old selection is cleared first, so afterwards exactly the given objects are selected.
    // The flag is passed by address, which is why it needs a variable.
    void select(const std::vector<void *> &objects)
    {
        zdraw<void (*)(void *)>("zdraw_unselectAllObjects")(page(0));
        for (void *o : objects) {
            ZBool on = 1;
            zdraw<void (*)(void *, void *, ZBool *)>("zdraw_objectSetSelected")(page(0), o, &on);
        }
    }
    // The result of the call is not looked at; since r starts zeroed, a call that writes nothing
    // gives an empty rectangle, not leftover memory.
    ZDrawRect boundsOf(void *o)
    {
        ZDrawRect r{};
        zdraw<ZBool (*)(void *, ZDrawRect *)>("zdraw_api_objectObtainBounds")(o, &r);
        return r;
    }
    // The index is the stacking position, 0 being the rearmost object.
    void *object(std::int32_t index)
    {
        return zdraw<void *(*)(void *, void *, std::int32_t)>("zdraw_obtainObjectListObject")(page(0), nullptr, index);
    }
    // The arranging commands share this signature: they are given no objects and act on what
    // select() has chosen.
    void run(const char *entry) { call(entry, dashboard, page(0)); }
    std::int32_t selectedCount()
    {
        return call<std::int32_t>("dv_getNumberOfSelectedDashboardObjectForDiagram", dashboard, page(0));
    }
};

// after[i] is the expected place of the object made from Start[i], so both lists need the same
// order and length.
struct ArrangeCase {
    const char *entry;
    std::vector<ZDrawRect> after;
};

// Three objects: 10..50 x 10..30, 100..200 x 40..100, 60..90 x 200..220.
const std::vector<ZDrawRect> Start = {{10, 10, 40, 20}, {100, 40, 100, 60}, {60, 200, 30, 20}};

TEST_F(DashboardArrange, AlignAndDistributeMoveTheSelectionAsTheCommandSays)
{
    // Alignment uses the outermost edge of the selection. To the right that is 200, so x becomes
    // 200 - width: 160, 100, 170. To the bottom it is 220, giving y = 200, 160, 200. The vertical
    // centre is a vertical line and changes x: 105 - 40 / 2 = 85. Distributing horizontally leaves
    // all in place because the objects are taken by left edge; taken in list order, the second
    // would move to x = 60.
    const ArrangeCase cases[] = {
        {"dv_alignSelectedDashboardObjectsToLeft", {{10, 10, 40, 20}, {10, 40, 100, 60}, {10, 200, 30, 20}}},
        {"dv_alignSelectedDashboardObjectsToRight", {{160, 10, 40, 20}, {100, 40, 100, 60}, {170, 200, 30, 20}}},
        {"dv_alignSelectedDashboardObjectsToTop", {{10, 10, 40, 20}, {100, 10, 100, 60}, {60, 10, 30, 20}}},
        {"dv_alignSelectedDashboardObjectsToBottom", {{10, 200, 40, 20}, {100, 160, 100, 60}, {60, 200, 30, 20}}},
        // The bounding box is 10..200 x 10..220: centre (105, 115).
        {"dv_alignSelectedDashboardObjectsToVerticalCenter", {{85, 10, 40, 20}, {55, 40, 100, 60}, {90, 200, 30, 20}}},
        {"dv_alignSelectedDashboardObjectsToHorizontalCenter",
         {{10, 105, 40, 20}, {100, 85, 100, 60}, {60, 105, 30, 20}}},
        // Widths 40 + 30 + 100 over 10..200: gaps of 10, ordered by left edge.
        {"dv_distributeHorizontally", {{10, 10, 40, 20}, {100, 40, 100, 60}, {60, 200, 30, 20}}},
        // Heights 20 + 60 + 20 over 10..220: gaps of 55.
        {"dv_distributeVertically", {{10, 10, 40, 20}, {100, 85, 100, 60}, {60, 200, 30, 20}}},
    };
    for (const ArrangeCase &c : cases) {
        // Each case starts from new objects at Start, so no command sees what the one before it
        // moved.
        std::vector<void *> objects;
        for (const ZDrawRect &r : Start)
            objects.push_back(addRectangle(page(0), r));
        select(objects);
        run(c.entry);
        for (std::size_t i = 0; i < objects.size(); ++i)
            EXPECT_EQ(boundsOf(objects[i]), c.after[i]) << c.entry << " object " << i;
        // Removal acts on the selection, so all objects are selected again to leave the page empty
        // for the next case.
        select(objects);
        run("dv_removeSelectedDashboardObjectsFromDiagram");
        ASSERT_EQ(objectCount(page(0)), 0);
    }
}

TEST_F(DashboardArrange, DistributeSpreadsUnevenGaps)
{
    // The widths take 30 of the span 0..100, leaving two gaps of 35. The middle object moves to 10
    // + 35 = 45; the outer two keep their places.
    void *a = addRectangle(page(0), {0, 0, 10, 10});
    void *b = addRectangle(page(0), {15, 0, 10, 10});
    void *c = addRectangle(page(0), {90, 0, 10, 10});
    // The rightmost object is selected first on purpose: the result has to follow the positions,
    // not the order of selection.
    select({c, a, b});
    run("dv_distributeHorizontally");
    EXPECT_EQ(boundsOf(a).x, 0);
    EXPECT_EQ(boundsOf(b).x, 45);
    EXPECT_EQ(boundsOf(c).x, 90);
}

// One object is its own bounding box, so there is no other edge to align to and no gap to share
// out.
TEST_F(DashboardArrange, ASingleObjectIsNotMoved)
{
    void *a = addRectangle(page(0), {30, 40, 10, 10});
    select({a});
    run("dv_alignSelectedDashboardObjectsToRight");
    run("dv_distributeVertically");
    EXPECT_EQ(boundsOf(a), (ZDrawRect{30, 40, 10, 10}));
}

TEST_F(DashboardArrange, FrontAndBackRestackOnlyTheSelection)
{
    // The three rectangles are identical, so only their order in the object list can tell a
    // change.
    void *a = addRectangle(page(0), {0, 0, 10, 10});
    void *b = addRectangle(page(0), {0, 0, 10, 10});
    void *c = addRectangle(page(0), {0, 0, 10, 10});
    select({a});
    run("dv_bringSelectedDashboardObjectsToFront");
    EXPECT_EQ((std::vector<void *>{object(0), object(1), object(2)}), (std::vector<void *>{b, c, a}));
    // Starts from b, c, a. Moving c to the back must leave b and a in their order to each other.
    select({c});
    run("dv_bringSelectedDashboardObjectsToBack");
    EXPECT_EQ((std::vector<void *>{object(0), object(1), object(2)}), (std::vector<void *>{c, b, a}));
}

TEST_F(DashboardArrange, SelectedChartStandsForItsCoreChart)
{
    // The chart is just an address here; the variable's value plays no part, its address is what
    // must come back below.
    int chart = 0;
    List charts{&chart};
    call("dv_addChartIntoDashboard", dashboard, page(0), static_cast<void *>(&coreDashboard),
         static_cast<void *>(&charts));
    void *box = addRectangle(page(0), {0, 0, 10, 10});
    // The chart went onto an empty page, so its object is at index 0.
    select({object(0), box});
    ASSERT_EQ(selectedCount(), 2);
    auto represented = [&](std::int32_t i) {
        return call<void *>("dv_getRepresentedObjectFromSelectedDashboardObjectAtIndexFromDiagram", dashboard, page(0),
                            i);
    };
    EXPECT_EQ(represented(0), &chart);
    // A plain rectangle stands for no chart, and index 2 is past the two selected objects; both
    // give null.
    EXPECT_EQ(represented(1), nullptr);
    EXPECT_EQ(represented(2), nullptr);
}

TEST_F(DashboardArrange, CopyThenPasteAddsTheCopiesAsTheNewSelection)
{
    void *a = addRectangle(page(0), {10, 20, 30, 40});
    // This object stays unselected. If it were copied too, the page would end with four objects
    // instead of three.
    addRectangle(page(0), {100, 100, 5, 5});
    select({a});
    call("dv_dashboardPageDiagramCopySelectedObjects", page(0));
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // The page's own clipboard format. The byte array is the test's to keep, while the mime data
    // belongs to the clipboard.
    const QByteArray bytes = data->data(QStringLiteral("zelmora_dashboard"));
    ASSERT_FALSE(bytes.isEmpty());

    EXPECT_TRUE(call<ZBool>("dv_pasteDashboardObjectsToDiagram", dashboard, page(0),
                            static_cast<const void *>(bytes.constData()), std::int32_t(bytes.size()), ZBool(0)));
    ASSERT_EQ(objectCount(page(0)), 3);
    // The selection has moved from the original to its copy, so the next command would act on the
    // copy.
    EXPECT_EQ(selectedCount(), 1);
    void *copy = call<void *>("dv_getSelectedDashboardObjectAtIndexFromDiagram", dashboard, page(0), std::int32_t(0));
    EXPECT_NE(copy, a);
    // The step is 20 both ways: (10, 20) becomes (30, 40), and the size of 30 x 40 stays.
    EXPECT_EQ(boundsOf(copy), (ZDrawRect{30, 40, 30, 40})) << "set off its original by one grid step";
}

TEST_F(DashboardArrange, MalformedPasteIsRefusedAndChangesNothing)
{
    addRectangle(page(0), {10, 20, 30, 40});
    // In turn: JSON cut short, plain text, the right format with an unknown kind, another format
    // name, and raw bytes. The last needs its length of 4 spelled out, as the zero byte would
    // otherwise end it after two.
    const QByteArray cases[] = {
        QByteArray("{"),
        QByteArray("not json at all"),
        QByteArray(R"({"format": "zdrawing-objects", "version": 1, "objects": [{"kind": "nonsense"}]})"),
        QByteArray(R"({"format": "zdrawing-page", "version": 1, "objects": []})"),
        QByteArray("\xff\xfe\x00\x01", 4),
    };
    for (const QByteArray &bytes : cases) {
        EXPECT_FALSE(call<ZBool>("dv_pasteDashboardObjectsToDiagram", dashboard, page(0),
                                 static_cast<const void *>(bytes.constData()), std::int32_t(bytes.size()), ZBool(1)))
            << bytes.constData();
        // Checked after every case, so a paste that adds something before it fails is pinned to
        // its input.
        EXPECT_EQ(objectCount(page(0)), 1);
    }
    // Here the text has the expected format and the length is the bad part: a negative size has to
    // be refused.
    const char valid[] = R"({"format": "zdrawing-objects", "version": 1, "objects": []})";
    EXPECT_FALSE(call<ZBool>("dv_pasteDashboardObjectsToDiagram", dashboard, page(0), static_cast<const void *>(valid),
                             std::int32_t(-1), ZBool(0)));
}

} // namespace
