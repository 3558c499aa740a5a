// The fixed-width break editor worked by the mouse, on cells ten pixels
// wide: where a click, a drag or a double-click puts the breaks, and the
// breaks as they are stored for the reader.
#include "FixedWidthBreakEditor.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Feeds synthetic mouse events to a real editor widget and compares two views of the result: the
// working list, which keeps the order of the clicks and may hold duplicates, and the stored list,
// which comes out sorted, unique and at 1 or above. The table of cases runs through one
// parameterised body, with the helpers below turning column numbers into pixels and gestures into
// event sequences. Separate tests cover what the table cannot show: when the change signal fires,
// how text is split into characters, and how Reset treats the scroll bars.
constexpr int Cell = 10;
// The middle of visible column c.
int at(int c) { return c * Cell + Cell / 2; }

// One row of the table. The breaks in before are loaded, work plays the gesture with the view
// scrolled by shiftX columns, then after is matched against the working list, order included, and
// stored against the cleaned one.
struct MouseCase {
    const char *what;
    QList<qint32> before;
    int shiftX;
    std::function<void(TFixedWidthBreakEditor &)> work;
    QList<qint32> after;
    QList<qint32> stored;
};

class BreakEditorMouseTest : public ::testing::TestWithParam<MouseCase> {};

TEST_P(BreakEditorMouseTest, TheMouseLeavesTheBreaksExpected)
{
    const MouseCase &c = GetParam();
    TFixedWidthBreakEditor editor;
    editor.resize(400, 200);
    editor.Reset(c.before, {QStringLiteral("ab  cd    ef")});
    // The cell width and the shift are set by hand after Reset, since Reset puts the shift back to
    // 0. A fixed width keeps the pixel arithmetic independent of the font.
    editor.FBreakCharWidth = Cell;
    editor.FBreakShiftX = c.shiftX;
    c.work(editor);
    EXPECT_EQ(editor.FFixedWidthBreakLines, c.after) << c.what;
    EXPECT_EQ(editor.StoredBreakLines(), c.stored) << c.what;
    // A gesture must end with the pressed state cleared, or later moves would still count as a
    // drag.
    EXPECT_FALSE(editor.FMousePressedOnBreakPaintBox) << c.what;
}

// The mouse on the editor at column x, halfway down, as the user works it.
QPoint spot(const TFixedWidthBreakEditor &e, int x) { return QPoint(x, e.height() / 2); }
void click(TFixedWidthBreakEditor &e, int x) { QTest::mouseClick(&e, Qt::LeftButton, {}, spot(e, x)); }
// A click, then the second press as the double click and its release.
void doubleClick(TFixedWidthBreakEditor &e, int x)
{
    // On an empty column this first click adds a break and the double click then takes it away, so
    // {2} is still {2} after a double click at column 8.
    click(e, x);
    QTest::mouseDClick(&e, Qt::LeftButton, {}, spot(e, x));
    QTest::mouseRelease(&e, Qt::LeftButton, {}, spot(e, x));
}
std::function<void(TFixedWidthBreakEditor &)> drag(int from, std::initializer_list<int> through)
{
    // The initializer_list only refers to a temporary array that is gone by the time the returned
    // function runs, so the points are copied into a list the lambda owns.
    const QList<int> xs(through);
    return [from, xs](TFixedWidthBreakEditor &e) {
        QTest::mousePress(&e, Qt::LeftButton, {}, spot(e, from));
        for (int x : xs)
            QTest::mouseMove(&e, spot(e, x));
        // The button is let go at the last point passed, or at the start when no points were
        // given.
        QTest::mouseRelease(&e, Qt::LeftButton, {}, spot(e, xs.isEmpty() ? from : xs.last()));
    };
}

// Breaks are kept as absolute columns: with the view shifted by 5, a click in visible column 3,
// pixel 35, gives 3 + 5 = 8. Visible column 0 is refused whatever the shift. Dragging 3 onto 7
// leaves {7, 7} in the working list and a single 7 in the stored one.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakEditorMouseTest,
    ::testing::Values(
        MouseCase{"a click adds a break at its column", {}, 0, [](auto &e) { click(e, at(4)); }, {4}, {4}},
        MouseCase{"clicks add in the order made", {}, 0, [](auto &e) { click(e, at(7)); click(e, at(2)); }, {7, 2},
                  {2, 7}},
        MouseCase{"the first visible column takes no break", {}, 0, [](auto &e) { click(e, at(0)); }, {}, {}},
        MouseCase{"nor while scrolled right", {}, 5, [](auto &e) { click(e, at(0)); }, {}, {}},
        MouseCase{"a click while scrolled adds at the absolute column", {}, 5, [](auto &e) { click(e, at(3)); }, {8},
                  {8}},
        MouseCase{"a click on a break adds no second one", {6}, 0, [](auto &e) { click(e, at(6)); }, {6}, {6}},
        MouseCase{"a break is dragged to where the mouse is let go", {3}, 0, drag(at(3), {at(5), at(9)}), {9}, {9}},
        MouseCase{"dragged past the left edge it stays at 1 or more", {3}, 0, drag(at(3), {at(1), -25, at(0)}), {1},
                  {1}},
        MouseCase{"a break dragged onto another is stored once", {3, 7}, 0, drag(at(3), {at(7)}), {7, 7}, {7}},
        MouseCase{"a double-click removes the break", {2, 5}, 0, [](auto &e) { doubleClick(e, at(5)); }, {2}, {2}},
        MouseCase{"a double-click on an empty column leaves nothing", {2}, 0, [](auto &e) { doubleClick(e, at(8)); },
                  {2}, {2}},
        MouseCase{"a press that adds a break does not drag it", {}, 0, drag(at(4), {at(9)}), {4}, {4}},
        MouseCase{"breaks loaded below 1 or twice are stored clean", {9, 0, 4, 4, -2}, 0, [](auto &) {},
                  {9, 0, 4, 4, -2}, {1, 4, 9}}),
    [](const auto &info) { return "Case" + std::to_string(info.index); });

TEST(BreakEditorTest, EveryChangeIsSignalledOnceAndAMoveOnlyWhenLetGo)
{
    TFixedWidthBreakEditor editor;
    editor.FBreakCharWidth = Cell;
    struct { int n = 0; int count() const { return n; } } changed;
    // A plain counter is enough here. The expected counts run 1 after the click that adds a break,
    // still 1 during the drag from 4 to 8, 2 on release, and 2 again after clicking the break now
    // at 8.
    QObject::connect(&editor, &TFixedWidthBreakEditor::BreaksChanged, [&changed] { ++changed.n; });
    click(editor, at(4));
    EXPECT_EQ(changed.count(), 1);
    QTest::mousePress(&editor, Qt::LeftButton, {}, spot(editor, at(4)));
    QTest::mouseMove(&editor, spot(editor, at(6)));
    QTest::mouseMove(&editor, spot(editor, at(8)));
    EXPECT_EQ(changed.count(), 1) << "nothing while dragging";
    QTest::mouseRelease(&editor, Qt::LeftButton, {}, spot(editor, at(8)));
    EXPECT_EQ(changed.count(), 2);
    click(editor, at(8));
    EXPECT_EQ(changed.count(), 2) << "a click on a break changes nothing";
}

TEST(BreakEditorTest, ASurrogatePairIsOneCharacter)
{
    // The text is five UTF-16 units but four characters, because the emoji takes two units. The
    // start index counts characters too, so 2 skips the letter and the whole emoji, and a negative
    // start reads from the beginning.
    const QString text = QStringLiteral("a") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("bc");
    EXPECT_EQ(TFixedWidthBreakEditor::SplitIntoChars(text, 0).size(), 4);
    EXPECT_EQ(TFixedWidthBreakEditor::SplitIntoChars(text, 2), (QStringList{"b", "c"}));
    EXPECT_EQ(TFixedWidthBreakEditor::SplitIntoChars(text, -3).size(), 4);
}

TEST(BreakEditorTest, ResetScrollsBackAndTheVerticalRangeFollowsTheLines)
{
    TFixedWidthBreakEditor editor;
    editor.resize(300, 150);
    editor.Reset({3}, {QStringLiteral("one"), QStringLiteral("two")});
    // A scroll bar clamps its value to its range, so these values arrive only because the
    // horizontal range is wide and two lines allow a vertical position of 1.
    editor.sbBreakHorz->setValue(12);
    editor.sbBreakVert->setValue(1);
    EXPECT_EQ(editor.FBreakShiftX, 12);
    EXPECT_EQ(editor.FBreakShiftY, 1);
    EXPECT_EQ(editor.sbBreakHorz->maximum(), 8192);
    // Loading no lines must undo both shifts and leave nothing to scroll vertically, while the
    // breaks are replaced rather than added to.
    editor.Reset({5}, {});
    EXPECT_EQ(editor.FBreakShiftX, 0);
    EXPECT_EQ(editor.FBreakShiftY, 0);
    EXPECT_EQ(editor.sbBreakVert->maximum(), 0);
    EXPECT_EQ(editor.FFixedWidthBreakLines, QList<qint32>{5});
}

} // namespace
