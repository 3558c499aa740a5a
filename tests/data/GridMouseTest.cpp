// The grid's mouse gestures beyond selecting: a single click that opens the
// editor, a double click on a title border that fits columns, a title
// dragged onto another that moves its column, the wheel and its tilt.
#include "GridTestSupport.h"

#include <QWheelEvent>

using namespace libkorInterface;

namespace {

// Hands the target one wheel event at its centre. delta goes in as the angle delta, where 120 is
// one usual notch, and the pixel delta stays empty, so only the angle can tell the grid how far to
// move. sendEvent returns after the event is handled, so callers can check the result at once.
void wheel(QWidget *target, QPoint delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), delta, Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(target, &event);
}

} // namespace

TEST_F(GridTest, ASingleClickOpensTheEditorOnlyWhereTheCellCanBeEditedInPlace)
{
    struct Case {
        const char *name;
        const char *column;
        Qt::KeyboardModifiers modifiers;
        // When set, the set's own answer about editability is replaced by a plain 0 for the length
        // of the click.
        bool refusedBySet;
        bool opens;
    } const cases[] = {
        {"a text cell", "name", Qt::NoModifier, false, true},
        {"a text cell with Shift", "name", Qt::ShiftModifier, false, false},
        {"a text cell with Ctrl", "name", Qt::ControlModifier, false, false},
        {"a Boolean cell", "flag", Qt::NoModifier, false, false},
        {"a blob cell", "pic", Qt::NoModifier, false, false},
        {"a cell the result set calls not editable", "name", Qt::NoModifier, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The values fill the records row by row, three to a record, so record 2 holds "b", "0"
        // and "zw". That is why an editor opened by a click in row 2 of name must show "b".
        link(resultSet(ccUnknown,
                       {column("name", DatasetFieldTypeString, 40), column("flag", DatasetFieldTypeBool),
                        column("pic", DatasetFieldTypeBlob)},
                       {"a", "1", "xy", "b", "0", "zw", "c", "1", "uv"}));
        // The hook lives outside the fixture and would stay replaced for later cases and tests, so
        // it is kept here and put back right after the click, before any expectation runs.
        const auto saved = kor::obtainCellIsEditable;
        if (c.refusedBySet)
            kor::obtainCellIsEditable = [](void *, void *, std::int32_t, std::int32_t) -> ZBool { return 0; };
        click(gridCol(QString::fromLatin1(c.column)), 2, c.modifiers);
        kor::obtainCellIsEditable = saved;
        EXPECT_EQ(grid->EditorMode(), c.opens);
        // The grid may have no editor at all, so the pointer is tested before its visibility.
        // Checking the widget as well as EditorMode makes sure that the mode and what is on screen
        // agree.
        EXPECT_EQ(grid->InplaceEditor() && grid->InplaceEditor()->isVisible(), c.opens);
        if (c.opens)
            EXPECT_EQ(grid->InplaceEditor()->text(), QStringLiteral("b"));
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, ADoubleClickOnATitleBorderFitsItsColumnOrEverySelectedOne)
{
    struct Case {
        const char *name;
        QList<int> selected; // data columns selected before
        int border;          // data column whose right border is double-clicked
        // Data columns expected at their calculated width; the others must still have the 30
        // pixels they were given.
        QList<int> fitted;
    } const cases[] = {
        {"an unselected column alone", {}, 1, {1}},
        {"a selected column fits every selected one", {0, 2}, 2, {0, 2}},
        {"a column outside the selection fits alone", {0, 2}, 1, {1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(resultSet(ccMYSQL,
                       {column("a", DatasetFieldTypeString, 80), column("b", DatasetFieldTypeString, 80),
                        column("c", DatasetFieldTypeString, 80)},
                       {"a rather long value in the first column", "short", "another long value in column c", "x",
                        "y", "z"}));
        const int offset = grid->IndicatorOffset();
        // A common starting width lets the final loop tell a fitted column from an untouched one.
        // Widths are set by grid column, hence the offset, while CalcColWidth below takes the data
        // column.
        for (int i = 0; i < 3; ++i)
            grid->SetColWidths(i + offset, 30);
        // Ctrl adds each title to the selection without dropping the one before, so {0, 2} leaves
        // both selected and column 1 out.
        for (int i = 0; i < 3; ++i)
            if (c.selected.contains(i))
                click(i + offset, 0, Qt::ControlModifier);
        // The best widths are taken before the double click, so that they don't depend on what it
        // changes.
        QList<int> best;
        for (int i = 0; i < 3; ++i)
            best << grid->CalcColWidth(i);
        const QRect title = grid->CellRect(c.border + offset, 0);
        // QRect::right() is the last pixel inside the cell, so one more lies just past it, on the
        // border. A title starting at x 12 and 30 wide has its right at 41 and is double-clicked
        // at 42.
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(title.right() + 1, title.center().y()));
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(grid->ColWidths(i + offset), c.fitted.contains(i) ? best[i] : 30) << "column " << i;
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, ADoubleClickElsewhereGoesToTheHost)
{
    link(table(3, 3));
    int heard = 0;
    // The centre of a title is away from its borders, so the double click must reach this handler
    // exactly once and leave the column's width alone.
    grid->OnDblClick = [&](QObject *) { ++heard; };
    const int widthBefore = grid->ColWidths(grid->IndicatorOffset());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                       grid->CellRect(grid->IndicatorOffset(), 0).center());
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(grid->ColWidths(grid->IndicatorOffset()), widthBefore);
}

TEST_F(GridTest, DraggingATitleOntoAnotherMovesItsColumn)
{
    struct Case {
        const char *name;
        int from, to;  // data columns
        // The first of two moves, made while the button is down. At 3 pixels the gesture remains a
        // click; the dragging cases move 10 and then go on to the other title.
        int nudge;     // pixels moved first, along the title row
        // The moved column takes the place of the one it is dropped on. Dragging c1 onto c3 gives
        // c2, c3, c1, c4, and dragging c4 onto c2 gives c1, c4, c2, c3.
        QList<QString> order;
    } const cases[] = {
        {"a title let go 3 pixels away only selects", 1, 1, 3, {"c1", "c2", "c3", "c4"}},
        {"to the right", 0, 2, 10, {"c2", "c3", "c1", "c4"}},
        {"to the left", 3, 1, 10, {"c1", "c4", "c2", "c3"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        link(table(4, 3));
        const int offset = grid->IndicatorOffset();
        const QPoint start = grid->CellRect(c.from + offset, 0).center();
        QTest::mousePress(grid->viewport(), Qt::LeftButton, Qt::NoModifier, start);
        QTest::mouseMove(grid->viewport(), start + QPoint(c.nudge, 0));
        // Where from and to are equal, the end is the nudged point itself, so the second move adds
        // no distance and the release comes 3 pixels from the press.
        const QPoint end = c.from == c.to ? start + QPoint(c.nudge, 0) : grid->CellRect(c.to + offset, 0).center();
        QTest::mouseMove(grid->viewport(), end);
        // The mark is looked up while the button is still down, as it belongs to the drag. It may
        // not exist when nothing was dragged, so a null pointer counts as not visible.
        auto *mark = grid->viewport()->findChild<QWidget *>(QStringLiteral("ColumnDropMark"));
        EXPECT_EQ(mark && mark->isVisible(), c.from != c.to) << "a mark shows where the column goes";
        QTest::mouseRelease(grid->viewport(), Qt::LeftButton, Qt::NoModifier, end);
        QList<QString> order;
        for (int i = 0; i < grid->ColumnCount(); ++i)
            order << grid->Column(i)->Field->FieldName;
        EXPECT_EQ(order, c.order);
        // The size is asserted first because first() needs a non-empty list. Field names count
        // from 1 and data columns from 0, so from 0 must leave c1 selected, wherever it now
        // stands.
        ASSERT_EQ(grid->SelectedCols().size(), 1);
        EXPECT_EQ(grid->SelectedCols().first()->Field->FieldName, QStringLiteral("c%1").arg(c.from + 1))
            << "the moved column stays selected";
        grid->SetDataSet(nullptr);
    }
}

TEST_F(GridTest, TheWheelMovesByNotchesAndItsTiltByOneColumn)
{
    link(table(12, 20));
    // The grid is made narrow for its twelve columns, so that there are columns to scroll to and
    // LeftCol can change.
    grid->resize(300, 400);
    const int firstLeft = grid->LeftCol();
    struct Step {
        const char *name;
        QPoint delta;
        Qt::KeyboardModifiers modifiers;
        // The steps build on each other and their order matters: each starts from the record and
        // left column the one before it left. From record 1, two notches lead to 3, the partial
        // one to 4 and a notch up back to 3; ten notches up then stop at 1. In the last step forty
        // notches down stop at 20, with the left column still shifted by the Shift step.
        int recNo;
        int leftShift; // against the first left column
    } const steps[] = {
        {"two notches down", {0, -240}, Qt::NoModifier, 3, 0},
        {"a partial notch counts as one", {0, -30}, Qt::NoModifier, 4, 0},
        {"a notch up", {0, 120}, Qt::NoModifier, 3, 0},
        {"never above the first record", {0, 1200}, Qt::NoModifier, 1, 0},
        {"a tilt right, however far, is one column", {-360, 0}, Qt::NoModifier, 1, 1},
        {"a tilt left", {120, 0}, Qt::NoModifier, 1, 0},
        {"Shift turns a notch into a column step", {0, -120}, Qt::ShiftModifier, 1, 1},
        {"never below the last record", {0, -120 * 40}, Qt::NoModifier, 20, 1},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        wheel(grid->viewport(), s.delta, s.modifiers);
        EXPECT_EQ(dataset->RecNo(), s.recNo);
        EXPECT_EQ(grid->LeftCol(), firstLeft + s.leftShift);
    }
}
