// The shape picker of the dashboard designer: the add-shape button opens a
// borderless grid of shape pictures under it, four to a row in two groups;
// a click on a picture starts that shape's tool and closes the grid, Escape
// closes it and starts nothing.
#include "ChartsInfoStatus.h"
#include "DashboardCanvasFixture.h"
#include "ImageCollections.h"
#include "SelectItemForm.h"
#include "ZelmoraOptions.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolButton>

using namespace dashboardtest;

namespace {

// Every test here starts with the "Board" designer window exposed on the screen, because the
// picker is opened by a real mouse click and its place is compared in global coordinates. The
// failed assertion in SetUp is fatal, so googletest skips the test body when the window never
// shows.
class ShapePickerTest : public DashboardCanvasTest {
protected:
    void SetUp() override
    {
        DashboardCanvasTest::SetUp();
        window = open(QStringLiteral("Board"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    }
    QToolButton *shapeButton() const { return window->InfoStatusPanel()->ToggleAddShapeButton(); }
    // Clicks the middle of the add-shape button, then looks among the window's children for a
    // visible form named ShapePicker. Gives null when none is visible, so callers check before
    // use. They hold the result in a QPointer, since a closed picker may be deleted while the test
    // still refers to it.
    TSelectItemForm *openPicker()
    {
        QTest::mouseClick(shapeButton(), Qt::LeftButton, {}, shapeButton()->rect().center());
        // A picker closed before may still wait to be freed.
        for (TSelectItemForm *picker : window->findChildren<TSelectItemForm *>(QStringLiteral("ShapePicker")))
            if (picker->isVisible())
                return picker;
        return nullptr;
    }
    // The whole hint has to match: "Triangle" does not find "Right Triangle". Null when no button
    // carries it.
    static QToolButton *buttonWithHint(TSelectItemForm *picker, const QString &hint)
    {
        for (QToolButton *button : picker->Buttons())
            if (button->toolTip() == hint)
                return button;
        return nullptr;
    }
};

} // namespace

TEST_F(ShapePickerTest, TheGridListsTheShapesWithTheirPicturesInTwoGroupsUnderTheButton)
{
    QPointer<TSelectItemForm> picker = openPicker();
    ASSERT_NE(picker, nullptr) << "the add-shape button opened no picker";
    // The order matters: the indexes further down count in this list, so 0 is New Line, 2 is New
    // Rectangle, 5 is Right Triangle and 16 is New Woman.
    const QStringList hints = {"New Line",     "New Arrow",  "New Rectangle", "New Ellipse",  "Triangle",
                               "Right Triangle", "Right Arrow", "New Database", "New Cloud",  "New Trigger",
                               "New Server",   "New Desktop", "New Laptop",   "New Mobile",   "New User",
                               "New Man",      "New Woman"};
    // Fatal on a mismatch, because the loops below index Buttons() by the length of this list.
    ASSERT_EQ(picker->Buttons().size(), hints.size());
    ASSERT_EQ(picker->Separators().size(), 1);
    const auto scaled = [&](int v) { return picker->ScaleValue(v); };
    for (int i = 0; i < hints.size(); ++i) {
        QToolButton *button = picker->Buttons()[i];
        SCOPED_TRACE(hints[i].toStdString());
        EXPECT_EQ(button->toolTip(), hints[i]);
        // Each shape shows its own picture.
        EXPECT_FALSE(button->icon().pixmap(32, 32).isNull());
        EXPECT_EQ(button->size(), QSize(scaled(32), scaled(32)));
    }
    // Starts at 1 because each picture is compared with the one before it.
    for (int i = 1; i < hints.size(); ++i)
        EXPECT_NE(picker->Buttons()[i]->icon().pixmap(32, 32).toImage(),
                  picker->Buttons()[i - 1]->icon().pixmap(32, 32).toImage())
            << hints[i].toStdString();

    // Line and arrow on the first row; a line; then rows of four.
    const QWidget *line = picker->Separators()[0];
    EXPECT_EQ(line->height(), 1);
    // At a scale of 1 the line lies at 8 + 32 + 8 = 48, and the second group starts at 48 + 8 =
    // 56. The parts are scaled one by one and then added, which at a fractional scale may differ
    // by a pixel from scaling the sum.
    EXPECT_EQ(line->y(), scaled(8) + scaled(32) + scaled(8));
    const int second = line->y() + scaled(8);
    struct Case {
        int button, left, top;
    };
    // Columns are 40 apart, at 12, 52, 92 and 132. From button 2 on, the column is (i - 2) % 4 and
    // the row (i - 2) / 4. Button 16 gives 14, so column 2 and row 3: left 12 + 80 = 92, top 120
    // below the start of the group.
    for (const Case c : {Case{0, scaled(12), scaled(8)}, Case{1, scaled(52), scaled(8)}, Case{2, scaled(12), second},
                         Case{5, scaled(132), second}, Case{6, scaled(12), second + scaled(40)},
                         Case{16, scaled(92), second + scaled(120)}}) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(picker->Buttons()[c.button]->pos(), QPoint(c.left, c.top));
    }
    // The last column plus a button and the right padding: 132 + 32 + 12 = 176. The height
    // likewise ends one padding below the fourth row, at a scale of 1 at 56 + 120 + 32 + 8 = 216.
    EXPECT_EQ(picker->width(), scaled(176));
    EXPECT_EQ(picker->height(), second + scaled(120) + scaled(32) + scaled(8));

    // Put at the button's left edge four pixels below it (kept on the
    // screen), then moved to be centred under the button.
    const QPoint buttonLeftBottom = shapeButton()->mapToGlobal(QPoint(0, shapeButton()->height() + 4));
    QRect desktop;
    for (QScreen *screen : QGuiApplication::screens())
        desktop = desktop.united(screen->geometry());
    // The expected place goes through the picker form's own adjustment, so the test also holds on
    // a screen where the popup has to be shifted to fit.
    const QPoint placed = TPopupForm::AdjustPopupPosition(desktop, picker->size(), picker->ScaleValue(50),
                                                          buttonLeftBottom.x(), buttonLeftBottom.y());
    // The centring comes after the adjustment and changes x alone. Each half is rounded by itself:
    // a button 31 wide and a picker 176 wide give 16 - 88 = -72.
    EXPECT_EQ(picker->pos(), QPoint(placed.x() + qRound(shapeButton()->width() / 2.0) - qRound(picker->width() / 2.0),
                                    placed.y()));
}

TEST_F(ShapePickerTest, APickedShapeStartsItsToolAndEscapeStartsNothing)
{
    QPointer<TSelectItemForm> picker = openPicker();
    ASSERT_NE(picker, nullptr);
    // Escape is tried before any pick, while LastMode() is still 0 and the button is up; a pick
    // would change both.
    QTest::keyClick(picker, Qt::Key_Escape);
    // Lets pending events run. The closed picker may be freed by then, so the check below accepts
    // a null pointer as well as a hidden form.
    QTest::qWait(0);
    EXPECT_TRUE(!picker || !picker->isVisible());
    EXPECT_EQ(window->LastMode(), 0);
    EXPECT_FALSE(shapeButton()->isChecked());

    struct Case {
        const char *hint;
        qint32 mode;
    };
    // From the second round on, the button is still down from the pick before. The click must open
    // the picker all the same, and a new pick must replace the mode: 40, then 50, then 34.
    for (const Case c : {Case{"New Trigger", 40}, Case{"Right Arrow", 50}, Case{"New Line", 34}}) {
        SCOPED_TRACE(c.hint);
        picker = openPicker();
        ASSERT_NE(picker, nullptr);
        QToolButton *button = buttonWithHint(picker, QString::fromLatin1(c.hint));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !picker || !picker->isVisible(); }, 2000));
        EXPECT_EQ(window->LastMode(), c.mode);
        EXPECT_TRUE(shapeButton()->isChecked());
    }
}

TEST_F(ShapePickerTest, APickedTriangleIsDrawnAsATriangleOnTheCanvas)
{
    QPointer<TSelectItemForm> picker = openPicker();
    ASSERT_NE(picker, nullptr);
    QToolButton *button = buttonWithHint(picker, QStringLiteral("Triangle"));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker || !picker->isVisible(); }, 2000));

    QWidget *view = window->CanvasView();
    const std::size_t before = objects().size();
    // The point is in diagram coordinates, but a mouse click needs the view's own. The conversion
    // takes the view's present zoom and scroll position into account.
    TVFControlPoint at{{}, 200, 150}, control{};
    meru::vf_controlDiagramSpaceToControlSpacePoint(window->CanvasView()->VFControlHandle(), &at, &control);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(control.x, control.y));
    ASSERT_EQ(objects().size(), before + 1);
    void *triangle = objects().back(); // the new one lies on top
    ASSERT_EQ(kind(triangle), ZDrawKindTriangle);
    // A click on the empty page unselects it, so that no selection frame is
    // drawn round it.
    const TVFControlPoint empty{{}, 900, 600};
    meru::vf_controlDiagramSpaceToControlSpacePoint(window->CanvasView()->VFControlHandle(), &empty, &control);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(control.x, control.y));
    ASSERT_FALSE(selected(triangle));

    // The grid off, so that only the shape's own lines mark the page.
    if (window->acShowGrid()->isChecked())
        window->acShowGrid()->trigger();
    QApplication::processEvents();
    ASSERT_FALSE(window->acShowGrid()->isChecked());
    // Taken after the last click and the repaint, because the rectangle serves to index pixels of
    // the picture grabbed below.
    const QRect shown = onScreen(triangle);
    // The samples lie an eighth of the width in from the corners, so a tiny shape would put them
    // on its sides. In a triangle 80 wide that is 10 pixels in, where the side is still three
    // quarters of the way down and the top stays blank.
    ASSERT_GT(shown.width(), 20);
    const QImage canvas = view->grab().toImage();
    // The paper's colour is read 12 pixels above the shape instead of being written down here, so
    // the test does not depend on the page's colour.
    const QRgb paper = canvas.pixel(shown.center().x(), shown.top() - 12);
    struct Case {
        const char *where;
        QPoint at;
        bool inked;
    };
    // The top edge near either corner, where a rectangle would be drawn.
    for (const Case c : {Case{"top left corner", QPoint(shown.left() + shown.width() / 8, shown.top() + 1), false},
                         Case{"top right corner", QPoint(shown.right() - shown.width() / 8, shown.top() + 1), false},
                         Case{"apex", QPoint(shown.center().x(), shown.top() + 1), true},
                         Case{"bottom edge", QPoint(shown.left() + shown.width() / 4, shown.bottom() - 1), true}}) {
        SCOPED_TRACE(c.where);
        bool inked = false;
        // Looks at the nine pixels around the point, since an outline may fall a pixel to the
        // side. One differing pixel counts as ink; a blank spot needs all nine to match the paper.
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                inked = inked || canvas.pixel(c.at + QPoint(dx, dy)) != paper;
        EXPECT_EQ(inked, c.inked);
    }
}

// Uses the form alone, without a designer window. Items 0 and 1 fill the first row, 2 to 5 the row
// after the separator, and 6 to 8 the last.
TEST(SelectItemFormTest, NineItemsAfterASeparatorFillRowsOfFourAndAClickWithoutCallbackOnlyCloses)
{
    auto *images = new TVirtualImageList(nullptr, ImageCollection32x32(), 32, 96);
    QPointer<TSelectItemForm> picker = new TSelectItemForm(nullptr);
    picker->PrepareShow(images);
    // Without items the height is just the top and the bottom padding, 8 each before scaling.
    EXPECT_EQ(picker->height(), picker->ScaleValue(16));
    // The height is checked after every item, and after the separator too: the separator must not
    // make the popup taller until a button follows it. QRect::bottom() is the last row inside the
    // rectangle, hence the + 1.
    for (int i = 0; i < 9; ++i) {
        picker->AddItem(QStringLiteral("Item %1").arg(i), i, 93);
        if (i == 1)
            picker->AddItemSeparator();
        // The popup always ends one bottom padding below its last button.
        EXPECT_EQ(picker->height(), picker->Buttons().last()->geometry().bottom() + 1 + picker->ScaleValue(8));
    }
    const QList<QToolButton *> &buttons = picker->Buttons();
    EXPECT_EQ(buttons[0]->y(), buttons[1]->y());
    EXPECT_EQ(buttons[2]->y(), buttons[5]->y());
    EXPECT_GT(buttons[6]->y(), buttons[5]->y());
    EXPECT_EQ(buttons[6]->x(), buttons[2]->x());
    EXPECT_EQ(buttons[8]->y(), buttons[6]->y());
    EXPECT_GT(buttons[2]->y(), picker->Separators()[0]->y());
    picker->Popup(100, 100);
    QTest::mouseClick(buttons[3], Qt::LeftButton, {}, buttons[3]->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !picker || !picker->isVisible(); }, 2000));
    // The QPointer is null if closing has already freed the form, and deleting null does nothing.
    // The image list has no parent and goes last, after the picker that was prepared with it.
    delete picker.data();
    delete images;
}

// In the dark theme the picker's panel, its one-pixel frame and the line
// between its groups have the picker's own colours on the screen.
TEST_F(ShapePickerTest, TheDarkPickerDrawsItsFrameAndLineInTheirOwnGrey)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    // The theme is global, so it is put back right after the picker opens and before an assertion
    // can leave the test. The picker must therefore keep the dark colours it took when it opened.
    ZelmoraOptions.ZelmoraTheme = themeDark;
    QPointer<TSelectItemForm> picker = openPicker();
    ZelmoraOptions.ZelmoraTheme = saved;
    ASSERT_NE(picker, nullptr);
    QApplication::processEvents();
    const QImage shown = picker->grab().toImage();
    const QWidget *line = picker->Separators()[0];
    // Points are counted in the picker's own picture. The panel sample, 3 pixels in and 3 below
    // the line, lies in the padding, where no button covers it.
    const struct {
        const char *part;
        QPoint at;
        QColor color;
    } cases[] = {
        {"left edge", {0, shown.height() / 2}, QColor(0x50, 0x50, 0x50)},
        {"right edge", {shown.width() - 1, shown.height() / 2}, QColor(0x50, 0x50, 0x50)},
        {"top edge", {shown.width() / 2, 0}, QColor(0x50, 0x50, 0x50)},
        {"line between the groups", {shown.width() / 2, line->y()}, QColor(0x50, 0x50, 0x50)},
        {"panel", {3, line->y() + 3}, QColor(0x28, 0x28, 0x28)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(shown.pixelColor(c.at), c.color) << c.part;
    picker->close();
}
