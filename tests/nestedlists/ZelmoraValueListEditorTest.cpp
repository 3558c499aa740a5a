/*
 * Checks a two-column grid that keeps its rows as "key=value" lines and can also show and edit the
 * properties of QObjects. The first tests work on plain lines: splitting, key options, sorting,
 * keyboard, mouse and wheel. Later ones add objects, type into value cells and follow the text
 * into the object and back into the cell. The last ones compare drawn pixels and work the in-place
 * editor with its button. Most checks go through the small helpers, which find a row by its key,
 * so they do not depend on row numbers.
 */
#include "ZelmoraValueListEditor.h"

#include "DarkTheme.h"
#include "ResourcePictures.h"
#include "ThemeColors.h"
#include "ValueListCellDelegate.h"
#include "ZelmoraInplaceEditList.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QApplication>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

// Supplies one property for each kind of row. Fill and Tint are both plain uint, so their type
// alone cannot mark them as colours; the class info does that, and it also separates the colour
// with alpha from the one without. The moc file included at the end of the source is needed for
// these declarations.
class Shape : public QObject {
    Q_OBJECT
    Q_CLASSINFO("PropertyType.Fill", "TColor")
    Q_CLASSINFO("PropertyType.Tint", "TColorAlpha")
public:
    enum TAnchor { akLeft, akRight, akTop };
    // Registers the enumerators with the meta-object system, which makes their names available at
    // run time as the texts of the pick list.
    Q_ENUM(TAnchor)
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(bool Visible MEMBER Visible)
    Q_PROPERTY(TAnchor Anchor MEMBER Anchor)
    Q_PROPERTY(uint Fill MEMBER Fill)
    Q_PROPERTY(uint Tint MEMBER Tint)
    Q_PROPERTY(double Ratio MEMBER Ratio)
public:
    QString Name;
    int Width = 10;
    bool Visible = true;
    TAnchor Anchor = akLeft;
    uint Fill = 0;
    uint Tint = 0;
    double Ratio = 0.5;
};

// Another class sharing only some of the properties.
class Label : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name MEMBER Name)
    Q_PROPERTY(int Width MEMBER Width)
    Q_PROPERTY(QString Caption MEMBER Caption)
public:
    QString Name;
    int Width = 10;
    QString Caption;
};

// Lines of the grid as "key=value".
QStringList rows(TZelmoraValueListEditor &grid) { return grid.Strings().Lines(); }

// Gives -1 for a key that has no row; several tests use this to show that a property is gone.
int rowOf(TZelmoraValueListEditor &grid, const char *key)
{
    int row = -1;
    grid.FindRow(QString::fromLatin1(key), row);
    return row;
}

// Types a value into a value cell, as the in-place editor hands it over.
void edit(TZelmoraValueListEditor &grid, const char *key, const QString &text)
{
    // The key must have a row: for row -1 item() returns null, and the call on it would crash.
    grid.item(rowOf(grid, key), 1)->setText(text);
}

TEST(ZelmoraValueListEditor, CellsSplitAtTheFirstEqualsSignAndKeysMayNotHoldOne)
{
    TZelmoraValueListEditor grid;
    grid.Strings().Add(QStringLiteral("a=b=c"));
    grid.Strings().Add(QStringLiteral("plain"));
    // GetCell() takes the column first and then the row, the reverse of item(row, column). Here
    // "a=b=c" is cut at its first sign, so the rest, "b=c", is the value.
    EXPECT_EQ(grid.GetCell(0, 0), QStringLiteral("a"));
    EXPECT_EQ(grid.GetCell(1, 0), QStringLiteral("b=c"));
    EXPECT_EQ(grid.GetCell(0, 1), QString()) << "a line without = has an empty key";
    EXPECT_EQ(grid.GetCell(1, 1), QStringLiteral("plain"));
    EXPECT_THROW(grid.Strings().KeyIsValid(QStringLiteral("x=y"), false), EValueListError);
    EXPECT_THROW(grid.DeleteRow(5), EValueListError);
    EXPECT_THROW(grid.SetGridOptions(goColMoving | goEditing), EValueListError);
    grid.SetValue(QStringLiteral("new"), QStringLiteral("1"));
    // SetValue() with an unknown key appends a line instead of failing.
    EXPECT_EQ(rows(grid).last(), QStringLiteral("new=1"));
}

TEST(ZelmoraValueListEditor, KeyOptionsImplyAndDropEachOther)
{
    TZelmoraValueListEditor grid;
    grid.SetKeyOptions(keyAdd);
    EXPECT_EQ(grid.KeyOptions(), keyAdd | keyEdit);
    // The outcome depends on the options set before. They were keyAdd and keyEdit; the new set
    // lacks keyEdit, which counts as taking it away, so keyAdd goes with it and just keyDelete is
    // left. Starting from no options, the same keyAdd had brought keyEdit in.
    grid.SetKeyOptions(keyAdd | keyDelete);
    EXPECT_EQ(grid.KeyOptions(), keyDelete) << "dropping keyEdit drops keyAdd";
}

TEST(ZelmoraValueListEditor, UniqueKeysRefuseADuplicateOnceAndItemPropertiesFollowTheirLine)
{
    TZelmoraValueListEditor grid;
    grid.SetKeyOptions(keyEdit | keyUnique);
    grid.Strings().Add(QStringLiteral("b=2"));
    grid.Strings().Add(QStringLiteral("a=1"));
    // The refused line must leave no trace: the list checked after the sort holds just the two
    // earlier lines.
    EXPECT_THROW(grid.Strings().Add(QStringLiteral("a=3")), EValueListError);
    // The description is set while "a" is on row 1. After the sort it has to be found on row 0,
    // which shows that it moves with its line and is not tied to a row number.
    grid.Strings().GetItemProp(QStringLiteral("a"))->SetKeyDesc(QStringLiteral("Alpha"));
    grid.Strings().Sort();
    EXPECT_EQ(rows(grid), QStringList({"a=1", "b=2"}));
    EXPECT_EQ(grid.Strings().FindItemProp(0)->KeyDesc(), QStringLiteral("Alpha"));
    EXPECT_EQ(grid.item(0, 0)->text(), QStringLiteral("Alpha")) << "the key shows its description";
    EXPECT_THROW(grid.Strings().GetItemProp(QStringLiteral("zz")), EValueListError);

    // Unlike Add(), a duplicate key typed into a cell raises no exception here; the stored lines
    // simply stay as they were.
    grid.item(1, 0)->setText(QStringLiteral("a"));
    EXPECT_EQ(rows(grid), QStringList({"a=1", "b=2"})) << "a duplicate typed once is kept aside";
}

TEST(ZelmoraValueListEditor, DownOnTheLastRowAppendsOnlyAfterAFilledKeyWithKeyAdd)
{
    TZelmoraValueListEditor grid;
    grid.Strings().Add(QStringLiteral("k=v"));
    grid.setCurrentCell(0, 1);
    // Without keyAdd the key press on the last row must leave the list alone, even though that row
    // is filled.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.Strings().Count(), 1);
    grid.SetKeyOptions(keyAdd);
    grid.setCurrentCell(0, 1);
    QTest::keyClick(&grid, Qt::Key_Down);
    // The appended line is a bare "=", an empty key with an empty value, and not an empty string,
    // which would have no separator.
    EXPECT_EQ(rows(grid), QStringList({"k=v", "="}));
}

// A click on a key lands on the value beside it, so that without key edits
// the key column never becomes current.
TEST(ZelmoraValueListEditor, AClickOnAKeySelectsTheValueOfItsRow)
{
    TZelmoraValueListEditor grid;
    grid.Strings().Add(QStringLiteral("a=1"));
    grid.Strings().Add(QStringLiteral("b=2"));
    grid.show();
    const QRect key = grid.visualRect(grid.model()->index(1, 0));
    // Item views get their mouse events through the viewport, and visualRect() is in viewport
    // coordinates, so the click is sent there and not to the grid.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, key.center());
    EXPECT_EQ(grid.currentRow(), 1);
    EXPECT_EQ(grid.currentColumn(), 1);
}

// Rows the user left empty go when the user moves on or presses Escape;
// Ctrl+Up and Ctrl+Down jump to the first and the last row.
TEST(ZelmoraValueListEditor, EmptyRowsGoWhenLeftAndCtrlArrowsJumpToTheEnds)
{
    TZelmoraValueListEditor grid;
    grid.SetKeyOptions(keyAdd);
    for (const char *line : {"a=1", "=", "b=2", "c=3"})
        grid.Strings().Add(QString::fromLatin1(line));
    grid.show();
    grid.setCurrentCell(1, 1);
    // Leaving row 1 downwards removes it, and "b=2" moves up from row 2 to row 1. The current row
    // number is therefore still 1, although the selection has gone on to the next line.
    QTest::keyClick(&grid, Qt::Key_Down);
    EXPECT_EQ(rows(grid), QStringList({"a=1", "b=2", "c=3"}));
    EXPECT_EQ(grid.currentRow(), 1) << "on the row that was below the empty one";

    grid.Strings().Insert(1, QStringLiteral("="));
    grid.setCurrentCell(1, 1);
    // Going up is the simpler case: the target lies above the removed row, so its number does not
    // shift.
    QTest::keyClick(&grid, Qt::Key_Up);
    EXPECT_EQ(rows(grid), QStringList({"a=1", "b=2", "c=3"}));
    EXPECT_EQ(grid.currentRow(), 0);

    grid.Strings().Insert(1, QStringLiteral("="));
    grid.setCurrentCell(1, 1);
    // Escape removes the empty row without any move of the selection by the user.
    QTest::keyClick(&grid, Qt::Key_Escape);
    EXPECT_EQ(rows(grid), QStringList({"a=1", "b=2", "c=3"}));

    grid.setCurrentCell(1, 1);
    QTest::keyClick(&grid, Qt::Key_Down, Qt::ControlModifier);
    EXPECT_EQ(grid.currentRow(), 2);
    QTest::keyClick(&grid, Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(grid.currentRow(), 0);
    EXPECT_EQ(rows(grid), QStringList({"a=1", "b=2", "c=3"})) << "filled rows stay";
}

// One wheel notch moves the top row by one, and never past the last page
// or above the first row.
TEST(ZelmoraValueListEditor, EachWheelNotchMovesTheTopRowByOne)
{
    TZelmoraValueListEditor grid;
    for (int i = 0; i < 20; ++i)
        grid.Strings().Add(QStringLiteral("k%1=v").arg(i));
    // Five rows of 18 pixels plus the frame at top and bottom, so the viewport holds exactly five
    // full rows. With 20 rows the last possible top row is then 20 - 5 = 15.
    grid.resize(300, 18 * 5 + 2 * grid.frameWidth());
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    const auto wheel = [&grid](int notches) {
        const QPoint at = grid.viewport()->rect().center();
        // Qt reports one notch of a usual wheel as an angle delta of 120, positive when turned
        // away from the user, which scrolls up. sendEvent() delivers at once, so the top row can
        // be read straight after it.
        QWheelEvent event(at, grid.viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid.viewport(), &event);
        return grid.rowAt(0);
    };
    ASSERT_EQ(grid.rowAt(0), 0);
    EXPECT_EQ(wheel(-1), 1) << "down one notch";
    EXPECT_EQ(wheel(-1), 2);
    EXPECT_EQ(wheel(1), 1) << "up one notch";
    EXPECT_EQ(wheel(1), 0);
    EXPECT_EQ(wheel(1), 0) << "not above the first row";
    // Thirty notches are twice the fifteen steps there are, so the grid has to stop by itself.
    for (int i = 0; i < 30; ++i)
        wheel(-1);
    EXPECT_EQ(grid.rowAt(0), 20 - 5) << "the last page stays full";
}

TEST(ZelmoraValueListEditor, ColourTextsReadAndWriteRedInTheLowestByte)
{
    using G = TZelmoraValueListEditor;
    // The text is written red, green, blue, while the number keeps red in its lowest byte: FF, 80,
    // 00 becomes 0x000080FF.
    EXPECT_EQ(G::HexTextToColor(QStringLiteral("#FF8000")), TColor(0x000080FF));
    EXPECT_EQ(G::HexTextToAlphaColor(QStringLiteral("#FF8000"), false), 0xFF0080FFu) << "missing alpha reads F";
    // With true as the second argument the alpha digits, here the last 80, do not reach the
    // result: the top byte is 0.
    EXPECT_EQ(G::HexTextToAlphaColor(QStringLiteral("#FF800080"), true), 0x000080FFu);
    // A text that is no colour gives 0, which is the same value as black; the caller cannot tell
    // the two apart.
    EXPECT_EQ(G::HexTextToColor(QStringLiteral("zz")), TColor(0));
    EXPECT_EQ(G::ColorToHexText(0x000080FF), QStringLiteral("#FF8000"));
    // Alpha sits in the top byte of the number but comes last in the text.
    EXPECT_EQ(G::AlphaColorToHexText(0xFF000000), QStringLiteral("#000000FF"));
}

TEST(ZelmoraValueListEditor, OneObjectShowsItsPropertiesWithTheirEditors)
{
    TZelmoraValueListEditor grid;
    Shape shape;
    shape.Name = QStringLiteral("box");
    shape.Fill = 0x000080FF;
    grid.AddObject(&shape);
    // The rows come sorted by key and not in the order of declaration, and the objectName that
    // QObject itself brings has no row. The decimal number follows the locale, so the expected
    // text is made with QLocale too and does not depend on the machine.
    EXPECT_EQ(rows(grid), QStringList({"Anchor=akLeft", "Fill=#FF8000", "Name=box", "Ratio=" + QLocale().toString(0.5),
                                       "Tint=#00000000", "Visible=True", "Width=10"}));
    EXPECT_EQ(grid.Strings().FindItemProp(rowOf(grid, "Fill"))->EditStyle(), esEllipsis);
    EXPECT_EQ(grid.Strings().FindItemProp(rowOf(grid, "Anchor"))->EditStyle(), esPickList);
    EXPECT_EQ(grid.PickListValues(rowOf(grid, "Anchor")), QStringList({"akLeft", "akRight", "akTop"}));
    EXPECT_EQ(grid.PickListValues(rowOf(grid, "Visible")), QStringList({"False", "True"}));
    EXPECT_EQ(grid.item(rowOf(grid, "Visible"), 1)->checkState(), Qt::Checked);
}

TEST(ZelmoraValueListEditor, TwoObjectsDropNameShowOnlySharedValuesAndTakeAnEditBoth)
{
    TZelmoraValueListEditor grid;
    Shape first, second;
    second.Width = 20;
    grid.AddObject(&first);
    grid.AddObject(&second);
    EXPECT_EQ(rowOf(grid, "Name"), -1);
    // An empty value stands for "the objects differ" here: 10 in the first and 20 in the second.
    EXPECT_EQ(grid.GetValue(QStringLiteral("Width")), QString()) << "the values differ";
    EXPECT_EQ(grid.GetValue(QStringLiteral("Visible")), QStringLiteral("True"));

    // The row is blank at this point, yet it can be edited, and the typed value replaces both
    // differing ones.
    edit(grid, "Width", QStringLiteral("33"));
    EXPECT_EQ(first.Width, 33);
    EXPECT_EQ(second.Width, 33);
    EXPECT_EQ(grid.GetValue(QStringLiteral("Width")), QStringLiteral("33"));

    edit(grid, "Fill", QStringLiteral("#FF8000"));
    EXPECT_EQ(first.Fill, 0x000080FFu);
    edit(grid, "Tint", QStringLiteral("#FF8000"));
    // The text has no alpha digits, so the stored colour is opaque: the top byte is FF.
    EXPECT_EQ(second.Tint, 0xFF0080FFu);
    edit(grid, "Anchor", QStringLiteral("akTop"));
    EXPECT_EQ(first.Anchor, Shape::akTop);

    grid.ToggleBooleanRow(rowOf(grid, "Visible"));
    EXPECT_FALSE(first.Visible);
    EXPECT_FALSE(second.Visible);

    Label label;
    // Set to the 33 typed above, so that the three objects agree and the remaining row shows a
    // value instead of a blank.
    label.Width = 33;
    grid.AddObject(&label);
    EXPECT_EQ(rows(grid), QStringList({"Width=33"})) << "a class without the others' properties narrows the rows";
}

TEST(ZelmoraValueListEditor, ATextThatDoesNotFitKeepsTheValueAndIsReported)
{
    TZelmoraValueListEditor grid;
    Shape first, second;
    grid.AddObject(&first);
    grid.AddObject(&second);
    QStringList errors;
    grid.OnSetAttributeError = [&errors](const QString &key, const QString &value) { errors << key + ":" + value; };
    edit(grid, "Width", QStringLiteral("wide"));
    edit(grid, "Anchor", QStringLiteral("akNowhere"));
    EXPECT_EQ(first.Width, 10);
    EXPECT_EQ(second.Width, 10);
    EXPECT_EQ(first.Anchor, Shape::akLeft);
    // The handler runs once for each object that refuses the text, so two objects give two entries
    // per edit.
    EXPECT_EQ(errors, QStringList({"Width:wide", "Width:wide", "Anchor:akNowhere", "Anchor:akNowhere"}));
    // The refused text must not stay in the cell, or the grid would show something neither object
    // holds.
    EXPECT_EQ(grid.GetValue(QStringLiteral("Width")), QStringLiteral("10")) << "the cell shows the kept value";
}

TEST(ZelmoraValueListEditor, ObjectsAddedInsideAnUpdateAreMergedOnceAtItsEnd)
{
    TZelmoraValueListEditor grid;
    Shape shapes[5];
    grid.AddObject(&shapes[0]);
    // Taken as a baseline after the first object, because adding that one has already raised the
    // count.
    const int before = grid.PropertyBuildCount();
    grid.BeginUpdate();
    for (int i = 1; i < 5; ++i)
        grid.AddObject(&shapes[i]);
    EXPECT_EQ(grid.PropertyBuildCount(), before) << "nothing built inside the update";
    // Inside the update the rows lag behind the objects: Name, which goes as soon as several
    // objects are merged, is still there.
    EXPECT_NE(rowOf(grid, "Name"), -1) << "still the first object's rows";
    grid.EndUpdate();
    // The count goes up by one per object merged, not per rebuild, so five objects in a single
    // pass add 5.
    EXPECT_EQ(grid.PropertyBuildCount(), before + 5) << "one rebuild: each object merged once";
    EXPECT_EQ(rowOf(grid, "Name"), -1);
    EXPECT_EQ(grid.EditingObjects().size(), 5);
}

// The pixels of a grid cell as drawn.
QImage cellImage(TZelmoraValueListEditor &grid, int row, int column)
{
    const QRect cell = grid.visualRect(grid.model()->index(row, column));
    // The rectangle is in viewport coordinates, so the viewport is grabbed; grabbing the grid
    // would shift the picture by its frame.
    return grid.viewport()->grab(cell).toImage();
}

// Counts exact matches only. Smoothed edges of letters have mixed colours and do not count, so
// callers test for some pixels or none, not for a fixed number.
int pixelsOf(const QImage &image, TColor color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColorToColor(image.pixelColor(x, y)) == color;
    return count;
}

TEST(ZelmoraValueListEditor, TheDarkThemeDrawsTextsInColorTextBoxesFromThePicturesAndColourSwatches)
{
    TZelmoraValueListEditor grid;
    grid.resize(306, 300);
    Shape shape;
    shape.Fill = 0x0000FF;
    grid.AddObject(&shape);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    ApplyThemeToControl(&grid, true);
    ASSERT_TRUE(grid.DarkTheme());
    EXPECT_EQ(grid.ColorText(), TColor(0xF0F0F0));

    const int visible = rowOf(grid, "Visible");
    const QImage box = cellImage(grid, visible, 1);
    const QPixmap on = LoadScaledResourcePixmap(QStringLiteral("CHECKBOX_ON"), 1.0);
    const int square = grid.rowHeight(visible);
    // The picture is centred in a square as wide as the row is high, at the start of the value
    // cell. The same helper as in the drawing code's header gives the offset.
    const QPoint origin(CentredBoxOffset(square, on.width()), CentredBoxOffset(square, on.height()));
    // The box's border, near white tick and all, as the picture has them.
    const QImage picture = on.toImage();
    // Only fully opaque pixels of the picture are compared, since translucent ones mix with the
    // cell's background and would differ from the file.
    int same = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            same += picture.pixelColor(x, y).alpha() == 255 &&
                    box.pixelColor(origin + QPoint(x, y)).rgb() == picture.pixelColor(x, y).rgb();
    EXPECT_GT(same, 20) << "the ticked picture for True";

    const int fill = rowOf(grid, "Fill");
    const QImage swatch = cellImage(grid, fill, 1);
    EXPECT_EQ(QColorToColor(swatch.pixelColor(3, 3)), TColor(0x808080)) << "the grey frame 3 pixels in";
    EXPECT_EQ(QColorToColor(swatch.pixelColor(square / 2, square / 2)), TColor(0x0000FF)) << "the colour inside";

    EXPECT_GT(pixelsOf(cellImage(grid, rowOf(grid, "Width"), 0), 0xF0F0F0), 0) << "the key in ColorText";
    ApplyThemeToControl(&grid, false);
    EXPECT_FALSE(grid.DarkTheme());
    // The same count as before the switch, now expected to be zero, which shows that the light
    // text came from the dark theme.
    EXPECT_EQ(pixelsOf(cellImage(grid, rowOf(grid, "Width"), 0), 0xF0F0F0), 0);
}

TEST(ZelmoraValueListEditor, ABoxIsCentredWithHalvesRoundedToEven)
{
    // Each triple is the outer size, the inner size and the offset. Half of 19 - 16 is 1.5 and
    // goes up to 2, half of 21 - 16 is 2.5 and goes down to 2, and half of 17 - 16 is 0.5 and goes
    // down to 0.
    const int cases[][3] = {{18, 16, 1}, {19, 16, 2}, {17, 16, 0}, {21, 16, 2}, {16, 16, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(CentredBoxOffset(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

// The in-place editor of a value cell carries the button of its row: the
// enumeration's drop-down writes the taken entry into the object, the
// ellipsis runs the grid's edit-button click, and a plain number has none.
TEST(ZelmoraValueListEditor, TheInPlaceEditorsButtonDropsThePickListOrRunsTheEllipsis)
{
    TZelmoraValueListEditor grid;
    grid.resize(320, 300);
    Shape shape;
    grid.AddObject(&shape);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // edit() opens the editor at once, and indexWidget() then returns it. The result is null if no
    // editor opened, which is why the callers check it before use.
    const auto openEditor = [&grid](const char *key) {
        const QModelIndex cell = grid.model()->index(rowOf(grid, key), 1);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        return qobject_cast<QLineEdit *>(grid.indexWidget(cell));
    };
    const struct {
        const char *key;
        TEditStyle style;
    } styles[] = {{"Anchor", esPickList}, {"Fill", esEllipsis}, {"Width", esSimple}, {"Name", esSimple}};
    for (const auto &c : styles)
        EXPECT_EQ(grid.EditStyleOf(1, rowOf(grid, c.key)), c.style) << c.key;
    EXPECT_EQ(grid.EditStyleOf(0, rowOf(grid, "Anchor")), esSimple) << "a key never has a button";

    auto *anchor = qobject_cast<TZelmoraInplaceEditList *>(openEditor("Anchor"));
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->EditStyle(), esPickList);
    QTest::mouseClick(anchor, Qt::LeftButton, {}, anchor->ButtonRect().center());
    ASSERT_TRUE(anchor->ListVisible());
    EXPECT_EQ(anchor->ListBox()->count(), 3);
    EXPECT_EQ(anchor->ListBox()->currentItem()->text(), QStringLiteral("akLeft")) << "the cell's value is selected";
    // The list starts on the cell's value, akLeft, so one step down reaches akRight, and Return
    // takes it and closes the list.
    QTest::keyClick(anchor->ListBox(), Qt::Key_Down);
    QTest::keyClick(anchor->ListBox(), Qt::Key_Return);
    EXPECT_FALSE(anchor->ListVisible());
    EXPECT_EQ(shape.Anchor, Shape::akRight) << "the taken entry is applied at once";
    EXPECT_EQ(grid.GetValue(QStringLiteral("Anchor")), QStringLiteral("akRight"));

    int clicks = 0;
    grid.OnEditButtonClick = [&clicks] { ++clicks; };
    auto *fill = qobject_cast<TZelmoraInplaceEditList *>(openEditor("Fill"));
    ASSERT_NE(fill, nullptr);
    QTest::mouseClick(fill, Qt::LeftButton, {}, fill->ButtonRect().center());
    EXPECT_EQ(clicks, 1);
    // Two pixels from the left edge lies in the text part, far from the button at the right end.
    QTest::mouseClick(fill, Qt::LeftButton, {}, QPoint(2, fill->height() / 2));
    EXPECT_EQ(clicks, 1) << "a click on the text is no button click";

    QLineEdit *width = openEditor("Width");
    ASSERT_NE(width, nullptr);
    // The cast fails because a row without a button gets an ordinary line edit rather than one
    // with its button hidden.
    EXPECT_EQ(qobject_cast<TZelmoraInplaceEditList *>(width), nullptr);
}

TEST(ZelmoraValueListEditor, TheDarkEditButtonIsAGreyBoxWithALightTriangle)
{
    TZelmoraInplaceEditList editor;
    editor.resize(120, 18);
    editor.DarkTheme = true;
    editor.SetEditStyle(esPickList);
    const QImage shot = editor.grab().toImage();
    const QRect button = editor.ButtonRect();
    // The button is a square of the editor's height at its right end: 120 - 18 = 102.
    ASSERT_EQ(button, QRect(102, 0, 18, 18));
    const qreal ratio = shot.devicePixelRatio();
    // On a scaled screen the grabbed image has more pixels than the widget, so positions are
    // multiplied by the ratio. The mask removes the alpha byte that rgb() returns on top.
    const auto at = [&](int x, int y) { return shot.pixelColor(QPoint(int(x * ratio), int(y * ratio))).rgb() & 0xFFFFFF; };
    EXPECT_EQ(at(button.left(), button.top()), 0x707070u) << "the border";
    EXPECT_EQ(at(button.left() + 2, button.top() + 2), 0x484848u) << "the face";
    // a = 4 at 96 pixels per inch: the triangle's top row starts at
    // left + (18 - 8 + 1) / 2 and its top at (18 - 4) / 2.
    EXPECT_EQ(at(button.left() + 5 + 3, button.top() + 7), 0xF0F0F0u) << "the triangle";
}

} // namespace

#include "ZelmoraValueListEditorTest.moc"
