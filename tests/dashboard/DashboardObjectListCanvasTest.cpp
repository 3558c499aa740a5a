// What the user does in the page object list and sees on the canvas: rows
// deleted with the Delete key leave the canvas at once, Enter and a double
// click bring the object into view, a row dropped where it already stands
// stays, the lock button goes with the pointer, the filter shows its search
// picture and every row has one height with the names in one column.
#include "DashboardCanvasFixture.h"

#include "../common/TreeClicks.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace dashboardtest;

namespace {

// Plays the user's mouse and keys on the page object list and checks what the canvas and the list
// show afterwards. Shapes are made through the drawing library, found again as rows by their
// handle, and clicked or dragged with events sent to the tree's viewport. Results are read from
// three sides: the library's objects, the list's rows, and the pixels or scroll position of the
// canvas. The window must really be on screen, because some checks compare what was last painted
// there. The event loop runs between an action and its check, so that repaints and list updates
// have happened.
class ObjectListCanvasTest : public DashboardCanvasTest {
protected:
    void SetUp() override
    {
        DashboardCanvasTest::SetUp();
        window = open(QStringLiteral("Board"));
        window->resize(1400, 900);
        window->show();
        // A fatal failure here makes the test framework skip the test body, so no test runs with
        // list and tree still null.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        list = window->ObjectListFrame();
        tree = list->VTree();
    }
    void *create(std::int32_t objectKind, const ZDrawRect &r, void *parent = nullptr)
    {
        // The function is looked up by name and cast, so nothing checks this signature against the
        // library's.
        void *made = zdrawApi<void *(*)(void *, void *, std::int32_t, std::int32_t, std::int32_t, const ZDrawRect *)>(
            "zdraw_api_createObject")(page(), parent, -1, objectKind, 0, &r);
        // Pending change notifications go first and the forced refresh last, so the new object has
        // its row on return. Rows can be rebuilt on the way: keep object handles across calls and
        // ask row() again.
        QApplication::processEvents();
        list->RefreshObjectList(true);
        return made;
    }
    QTreeWidgetItem *row(void *object) const { return list->ItemOfObject(object); }
    void click(void *object, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTreeWidgetItem *item = row(object);
        // This leaves click() alone and not the calling test, which goes on without the click.
        ASSERT_NE(item, nullptr);
        // A row scrolled out of sight has its rectangle outside the viewport, where a click would
        // miss it.
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, modifiers, tree->visualItemRect(item).center());
    }
    // The canvas as it is on the screen now: what it last painted, not a
    // fresh drawing of the page.
    QImage canvasOnScreen() const
    {
        QWidget *view = window->CanvasView();
        // The grab takes coordinates within the top-level window, so the canvas's corner is mapped
        // to it first.
        const QPoint at = view->mapTo(view->window(), QPoint(0, 0));
        return QGuiApplication::primaryScreen()
            ->grabWindow(view->window()->winId(), at.x(), at.y(), view->width(), view->height())
            .toImage();
    }
    bool inView(void *object) const
    {
        // A single shared pixel is enough, and the area under the scroll bars counts as well. The
        // test of the whole object uses a stricter rectangle.
        return QRect(QPoint(0, 0), window->CanvasView()->size()).intersects(onScreen(object));
    }
    void mouseMove(const QPoint &at)
    {
        // Sent straight to the viewport with no button held: the hover is handled before this
        // returns and the real pointer stays where it is.
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(tree->viewport()->mapToGlobal(at)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(tree->viewport(), &move);
    }

    TZDrawObjectListFrame *list = nullptr;
    QTreeWidget *tree = nullptr;
};

} // namespace

TEST_F(ObjectListCanvasTest, ObjectsDeletedWithTheDeleteKeyLeaveTheCanvasAtOnce)
{
    // Zoomed out so both shapes fit the canvas: the ellipse's right edge at 1600 comes to 640
    // pixels from the page's left, its bottom at 720 to 288 from the top.
    window->CanvasView()->SetZoomRatio(0.4);
    QApplication::processEvents();
    // The picture to compare with has to be taken after the zoom and before the shapes; a later
    // change of zoom or scroll would make each comparison differ.
    const QImage empty = canvasOnScreen();
    void *box = create(ZDrawKindRectangle, {1000, 600, 200, 120});
    void *round = create(ZDrawKindEllipse, {1400, 600, 200, 120});
    QApplication::processEvents();
    // Worked out now, as the objects can no longer be asked for their place once they are deleted.
    const QRect boxAt = onScreen(box), roundAt = onScreen(round);
    // Whether the canvas shows something where the page was empty.
    const auto drawn = [&](const QRect &where) {
        const QImage shown = canvasOnScreen();
        return shown.copy(where) != empty.copy(where);
    };
    // Without this, shapes that were never painted would pass as removed.
    ASSERT_TRUE(drawn(boxAt) && drawn(roundAt)) << "the shapes are not on the canvas";

    click(box);
    click(round, Qt::ControlModifier);
    ASSERT_TRUE(selected(box) && selected(round));
    QTest::keyClick(tree, Qt::Key_Delete);
    // What remains is the board's chart. Checking the library first tells a failed deletion from a
    // missing repaint.
    ASSERT_EQ(objects().size(), 1u) << "the library kept the shapes";
    QApplication::processEvents();
    EXPECT_FALSE(drawn(boxAt)) << "the deleted rectangle is still drawn";
    EXPECT_FALSE(drawn(roundAt)) << "the deleted ellipse is still drawn";
}

TEST_F(ObjectListCanvasTest, EnterAndADoubleClickOnASelectedGroupBringTheObjectIntoView)
{
    struct Case {
        const char *way;
        std::int32_t kind;
        bool byEnter;
    };
    for (const Case c : {Case{"Enter", ZDrawKindRectangle, true}, Case{"double click", ZDrawKindGroup, false}}) {
        SCOPED_TRACE(c.way);
        // At zoom 2 the left edge at 1700 lies 3400 pixels from the page's left, far outside a
        // window 1400 wide.
        void *far = create(c.kind, {1700, 950, 150, 100});
        // The child gives the group something to expand, so that an unwanted toggle could show.
        if (c.kind == ZDrawKindGroup)
            create(ZDrawKindEllipse, {1710, 960, 50, 40}, far);
        window->CanvasView()->SetZoomRatio(2.0);
        QApplication::processEvents();
        TVFControlRect origin{};
        // Back to the page's top left, since the round before left the view at its own object.
        meru::vf_controlScrollToVisible(window->CanvasView()->VFControlHandle(), &origin);
        QApplication::processEvents();
        ASSERT_FALSE(inView(far)) << "the object is in view before the user asks";
        if (c.byEnter) {
            click(far);
            QTest::keyClick(tree, Qt::Key_Return);
        } else {
            // The double click's first click selects the group.
            const bool expanded = row(far)->isExpanded();
            // A tree widget by default expands or collapses a parent row on a double click; here
            // that must not happen along with the scrolling.
            treeclicks::DoubleClickItem(row(far));
            EXPECT_EQ(row(far)->isExpanded(), expanded) << "the double click toggled the group";
        }
        QApplication::processEvents();
        EXPECT_TRUE(inView(far)) << "the canvas did not come to the object";
        // The scroll bars show where the view went.
        const auto *down = window->CanvasView()->findChild<QScrollBar *>(QStringLiteral("vfVerticalScrollBar"));
        ASSERT_NE(down, nullptr);
        EXPECT_GT(down->value(), 0) << "the scroll bar stayed at the top";
    }
}

// The object comes out whole: its right and bottom edges are not left under
// the canvas's scroll bars.
TEST_F(ObjectListCanvasTest, EnterAndADoubleClickBringTheWholeObjectOutFromUnderTheScrollBars)
{
    // One object serves both rounds, so each round has to scroll away from it before asking for it
    // again.
    void *far = create(ZDrawKindRectangle, {1700, 950, 150, 100});
    QWidget *view = window->CanvasView();
    for (const bool byEnter : {true, false}) {
        SCOPED_TRACE(byEnter ? "Enter" : "double click");
        window->CanvasView()->SetZoomRatio(2.0);
        QApplication::processEvents();
        TVFControlRect origin{};
        meru::vf_controlScrollToVisible(window->CanvasView()->VFControlHandle(), &origin);
        QApplication::processEvents();
        ASSERT_FALSE(inView(far));
        if (byEnter) {
            click(far);
            QTest::keyClick(tree, Qt::Key_Return);
        } else {
            treeclicks::DoubleClickItem(row(far));
        }
        QApplication::processEvents();
        const auto *down = view->findChild<QScrollBar *>(QStringLiteral("vfVerticalScrollBar"));
        const auto *across = view->findChild<QScrollBar *>(QStringLiteral("vfHorizontalScrollBar"));
        // Both bars must be showing, or the rectangle below would leave out room that nothing
        // covers.
        ASSERT_TRUE(down && down->isVisible() && across && across->isVisible());
        // A view of 800 by 600 with bars 16 wide leaves 784 by 584. The object, 300 by 200 at this
        // zoom, has to lie inside that entirely.
        const QRect uncovered(0, 0, view->width() - down->width(), view->height() - across->height());
        EXPECT_TRUE(uncovered.contains(onScreen(far)))
            << "object at " << onScreen(far).right() << "," << onScreen(far).bottom() << ", bars from "
            << uncovered.right() << "," << uncovered.bottom();
    }
}

TEST_F(ObjectListCanvasTest, ARowDroppedWhereItStandsStaysAndOneDroppedElsewhereMoves)
{
    create(ZDrawKindRectangle, {100, 100, 100, 100});
    create(ZDrawKindEllipse, {300, 100, 100, 100});
    // The board's chart and the two new shapes; the row numbers used below count on this.
    ASSERT_EQ(tree->topLevelItemCount(), 3);
    // Pressed on a row, moved with the button held, let go over a row.
    const auto dragRow = [&](int from, int onto) {
        QWidget *over = tree->viewport();
        const QPoint start = tree->visualItemRect(tree->topLevelItem(from)).center();
        // Two pixels under the middle, so the release differs from the press even when a row is
        // dropped onto itself.
        const QPoint end = tree->visualItemRect(tree->topLevelItem(onto)).center() + QPoint(0, 2);
        const auto send = [over](QEvent::Type type, const QPoint &at, Qt::MouseButton button,
                                 Qt::MouseButtons held) {
            QMouseEvent event(type, at, over->mapToGlobal(at), button, held, Qt::NoModifier);
            QApplication::sendEvent(over, &event);
        };
        QTest::mouseClick(over, Qt::LeftButton, {}, start);
        send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // One pixel is less than the start distance, so this move does not begin the drag yet.
        send(QEvent::MouseMove, start + QPoint(0, 1), Qt::NoButton, Qt::LeftButton);
        // The drag runs from the next move on; it ends where the button goes up.
        QTimer::singleShot(0, [send, end] {
            send(QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
            send(QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        });
        // Goes past the start distance: with 10 pixels, the move is 14. A drag runs its own event
        // loop inside this call, so the closing move and release had to be scheduled beforehand.
        send(QEvent::MouseMove, start + QPoint(0, QApplication::startDragDistance() + 4), Qt::NoButton,
             Qt::LeftButton);
        QApplication::processEvents();
    };
    const QStringList before = listedNames();
    dragRow(1, 1);
    EXPECT_EQ(listedNames(), before) << "a row dropped onto itself left the list";
    EXPECT_EQ(listedNames(), libraryNames());

    dragRow(2, 0);
    // The list may catch up with the library a little later, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return listedNames() == libraryNames(); }));
    EXPECT_NE(libraryNames(), before) << "a row dropped elsewhere did not move";
    // The move must neither lose a row nor list one twice.
    EXPECT_EQ(listedNames().size(), before.size());
}

TEST_F(ObjectListCanvasTest, TheLockButtonLeavesARowWhenThePointerLeavesTheRows)
{
    void *box = create(ZDrawKindRectangle, {100, 100, 100, 100});
    struct Case {
        const char *to;
        bool leave; // out of the list, else into its empty part
    };
    // Each round hovers the row anew, because the one before took the button away.
    for (const Case c : {Case{"the list's empty part", false}, Case{"out of the list", true}}) {
        SCOPED_TRACE(c.to);
        const QPoint onRow = tree->visualItemRect(row(box)).center();
        mouseMove(onRow);
        ASSERT_TRUE(list->LockButtonShown(row(box))) << "the hovered row shows no lock button";
        if (c.leave) {
            // No mouse move follows when the pointer goes out of the list, so the button has to go
            // on this event alone.
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(tree->viewport(), &leave);
        } else {
            // The same column but near the viewport's bottom, below the two rows.
            mouseMove(QPoint(onRow.x(), tree->viewport()->height() - 4));
        }
        EXPECT_FALSE(list->LockButtonShown(row(box)));
    }
}

TEST_F(ObjectListCanvasTest, TheFilterShowsItsSearchPictureAndRowsHaveOneHeightWithNamesInOneColumn)
{
    // The search picture at the filter's left.
    QLineEdit *filter = list->TextFilter();
    bool picture = false;
    // A button counts if it has an icon and ends in the filter's left half, which rules out one at
    // the right end.
    for (QToolButton *button : filter->findChildren<QToolButton *>())
        picture = picture || (button->isVisibleTo(filter) && button->geometry().right() < filter->width() / 2 &&
                              !button->icon().isNull());
    EXPECT_TRUE(picture) << "no search picture at the filter's left";

    // A chart without a picture yet beside a shape with one.
    void *chart = objects()[0];
    void *box = create(ZDrawKindRectangle, {100, 100, 100, 100});
    // The library's function pointer is swapped for one that reports no chart type, and put back
    // right after the rebuild. That must come before the assertions, which could return early and
    // leave the replacement in place for later tests.
    auto *realChartType = tarn::dv_obtainChartType;
    tarn::dv_obtainChartType = [](void *) { return std::int32_t(-1); };
    list->ObjectListInvalidateWithUpdateCache();
    tarn::dv_obtainChartType = realChartType;
    ASSERT_TRUE(row(chart)->icon(0).isNull());
    ASSERT_FALSE(row(box)->icon(0).isNull());
    // Selection and hover would colour the row, and the pixel comparison below needs its plain
    // background.
    tree->clearSelection();
    mouseMove(QPoint(2, tree->viewport()->height() - 2));
    // Twenty pixels at 96 dpi, scaled and rounded: at 144 dpi a row is 30 high.
    const int height = int(std::lround(20.0 * tree->logicalDpiY() / 96));
    for (void *object : {chart, box})
        EXPECT_EQ(tree->visualItemRect(row(object)).height(), height) << name(object).toStdString();

    // The picture's room of the chart's row stays empty: its name starts
    // where the shape's name does.
    QApplication::processEvents();
    const QImage shown = tree->viewport()->grab().toImage();
    const QRect chartRow = tree->visualItemRect(row(chart));
    // Sampled near the row's right end at its top, away from where the name begins.
    const QColor background = shown.pixelColor(chartRow.right() - 2, chartRow.top() + 1);
    int marks = 0;
    // Covers the picture's width and two pixels more: with 16-pixel icons, 18 columns over the
    // full row height. A single differing pixel means the name has slid into that room.
    for (int x = chartRow.left(); x < chartRow.left() + tree->iconSize().width() + 2; ++x)
        for (int y = chartRow.top(); y <= chartRow.bottom(); ++y)
            marks += shown.pixelColor(x, y) != background;
    EXPECT_EQ(marks, 0) << "the name of a row without a picture starts in the picture's room";
}
