// The colour swatch (paste, copy, several colours, colour series, where its
// window opens), the slider's snapping, the item picker, the speed button's
// menu and the list box's buttons, on panels of libkor's fixture forms.
#include "ControlFrame.h"
#include "../common/TreeClicks.h"
#include "PanelFrameTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>

#include <memory>

namespace {

using namespace paneltest;

// Works single controls as a user or the core library would and checks the widget, the description
// behind it and how often a change was reported. A test usually adds the control to a fixture
// form, writes its properties and then builds the frame, so the first display already reflects
// them. A description written later is taken over by objectToControl, and neither step counts as a
// change. Counts run on through a test, so later expectations include earlier reports. The rules
// for snapping and for placing the colour window are also checked as plain calculations.
class PanelPickersTest : public PanelFrameTest {
protected:
    qint32 Count(void *form, KorControlReaction reaction, void *description)
    {
        return Fixtures().reactionCount(form, reaction, description);
    }
};

// Channels run from 0 to 255; opacity is a whole percentage.
struct Rgba {
    qint32 r, g, b, opacity;
};

// Opacity is stored as a fraction and rounded here: 0.29 * 100 is a hair below 29 in floating
// point and would be cut to 28. The bracket is declared after view, so it closes first, once the
// values have been read.
Rgba ColourOf(void *handle)
{
    TCMControlColorPicker view;
    view.FCCHandle = handle;
    TCMAccessBracket bracket(view, TCMAccessBracket::Read);
    return {view.R(), view.G(), view.B(), qint32(std::lround(view.A() * 100))};
}

// For a text that is not taken, expected is the colour the swatch had before.
struct PasteCase {
    const char *text;
    bool taken;
    Rgba expected;
};

TEST_F(PanelPickersTest, APastedColourTextIsReadInEveryNotationAndReported)
{
    // Keeps the decimal point in 0.5 independent of the machine's regional settings; the system's
    // locale is put back at the end.
    QLocale::setDefault(QLocale::c());
    // The fourth value is a percentage with a % sign, a fraction as 0.5 and a byte as 128, where
    // 128 * 100 / 255 = 50.2 gives 51; the 80 that ends FF000080 is the same byte in hexadecimal.
    // 300 becomes 300 - 256 = 44. A refused text leaves all channels as they were.
    const PasteCase cases[] = {
        {"#123456", true, {18, 52, 86, 100}},
        {"123456", true, {18, 52, 86, 100}},
        {"18,52,86", true, {18, 52, 86, 100}},
        {"18 52 86", true, {18, 52, 86, 100}},
        {"1,2,3,50%", true, {1, 2, 3, 50}},
        {"1,2,3,0.5", true, {1, 2, 3, 50}},
        {"1,2,3,128", true, {1, 2, 3, 51}},   // an alpha byte, rounded up
        {"FF000080", true, {255, 0, 0, 51}},
        {"300,0,0", true, {44, 0, 0, 100}},   // channels wrap at 256
        {"1,2,3,150%", true, {1, 2, 3, 100}}, // opacity stays within 0 to 100
        {"1,2", false, {9, 9, 9, 20}},
        {"#12345", false, {9, 9, 9, 20}},
        {"#", false, {9, 9, 9, 20}},
        {"", false, {9, 9, 9, 20}},
        {"1,x,3", false, {9, 9, 9, 20}},
    };
    for (const PasteCase &c : cases) {
        SCOPED_TRACE(c.text);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindColorPicker);
        // This start colour is none of the accepted results, so a refused paste can be told from
        // one that was applied.
        Write<TCMControlColorPicker>(handle, [](TCMControlColorPicker &v) {
            v.setWithOpacity(true);
            v.setR(9);
            v.setG(9);
            v.setB(9);
            v.setA(0.2);
        });
        auto frame = NewFrame(form);
        auto *swatch = ControlOf<TControlColorPicker>(*frame, handle);
        ASSERT_NE(swatch, nullptr);
        QApplication::clipboard()->setText(QLatin1String(c.text));
        // Through the swatch's right-click menu, as the user pastes.
        treeclicks::SendRightClick(swatch, QPoint(2, 2));
        ASSERT_TRUE(swatch->FPopupMenu->isVisible());
        swatch->FPasteItem->trigger();
        swatch->FPopupMenu->close();
        const Rgba got = ColourOf(handle);
        EXPECT_EQ(got.r, c.expected.r);
        EXPECT_EQ(got.g, c.expected.g);
        EXPECT_EQ(got.b, c.expected.b);
        EXPECT_EQ(got.opacity, c.expected.opacity);
        EXPECT_EQ(Changes(form, handle), c.taken ? 1 : 0);
    }
    QLocale::setDefault(QLocale::system());
}

// The alpha is written as a byte, cut and not rounded: 0.5 * 255 = 127.5 becomes 127, or 7F.
// Without an opacity the text ends after the blue digits, even though A is set.
TEST_F(PanelPickersTest, CopyGivesHexadecimalTextWithTheAlphaOnlyWhenTheSwatchHasAnOpacity)
{
    struct CopyCase {
        bool withOpacity;
        qint32 r, g, b;
        double a;
        const char *text;
    };
    const CopyCase cases[] = {
        {false, 18, 52, 86, 1.0, "123456"},
        {true, 18, 52, 86, 1.0, "123456FF"},
        {true, 255, 0, 0, 0.5, "FF00007F"},
    };
    for (const CopyCase &c : cases) {
        SCOPED_TRACE(c.text);
        void *form = NewForm(ControlKindPanel);
        void *handle = Add(form, Root(form), ControlKindColorPicker);
        Write<TCMControlColorPicker>(handle, [&](TCMControlColorPicker &v) {
            v.setWithOpacity(c.withOpacity);
            v.setR(c.r);
            v.setG(c.g);
            v.setB(c.b);
            v.setA(c.a);
        });
        auto frame = NewFrame(form);
        auto *swatch = ControlOf<TControlColorPicker>(*frame, handle);
        ASSERT_NE(swatch, nullptr);
        swatch->copyColor();
        EXPECT_EQ(QApplication::clipboard()->text(), QLatin1String(c.text));
        // Copied and pasted into another swatch, the colour arrives whole.
        void *other = Add(form, Root(form), ControlKindColorPicker);
        Write<TCMControlColorPicker>(other, [&](TCMControlColorPicker &v) {
            v.setWithOpacity(c.withOpacity);
            v.setA(1.0);
        });
        // The second swatch joined the form after the frame was built; the frame has to be
        // prepared again to have a control for it.
        frame->prepareShow(Root(form));
        ASSERT_TRUE(ControlOf<TControlColorPicker>(*frame, other)->pasteText(QApplication::clipboard()->text()));
        const Rgba got = ColourOf(other);
        EXPECT_EQ(got.r, c.r);
        EXPECT_EQ(got.b, c.b);
        // The byte is cut on copying and the percentage rounded up on pasting, and the two cancel
        // out: 127 * 100 / 255 = 49.8 goes up to 50, the opacity that was copied.
        EXPECT_EQ(got.opacity, c.withOpacity ? qint32(std::ceil(std::floor(c.a * 255) * 100 / 255)) : 100);
    }
}

// A swatch that stands for several colours has no single one to copy, but it can take one. Whether
// Copy is enabled is settled when the menu is requested, so the signal is emitted again after the
// paste before the entry is looked at.
TEST_F(PanelPickersTest, SeveralColoursDisableCopyUntilAPasteCommitsOneColour)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindColorPicker);
    Write<TCMControlColorPicker>(handle, [](TCMControlColorPicker &v) { v.setIsMultiple(true); });
    auto frame = NewFrame(form);
    auto *swatch = ControlOf<TControlColorPicker>(*frame, handle);
    ASSERT_NE(swatch, nullptr);
    EXPECT_TRUE(swatch->IsMultiple());
    emit swatch->customContextMenuRequested(QPoint(1, 1));
    EXPECT_FALSE(swatch->FCopyItem->isEnabled());
    EXPECT_TRUE(swatch->FPasteItem->isEnabled());
    swatch->FPopupMenu->hide();
    ASSERT_TRUE(swatch->pasteText(QStringLiteral("#102030")));
    EXPECT_FALSE(swatch->IsMultiple());
    EXPECT_EQ(swatch->color(), QColor(16, 32, 48));
    emit swatch->customContextMenuRequested(QPoint(1, 1));
    EXPECT_TRUE(swatch->FCopyItem->isEnabled());
    swatch->FPopupMenu->hide();
}

// Both swatches sit in the same frame with the same handlers; the flag in the description alone
// decides whether a swatch asks the host or the core library.
TEST_F(PanelPickersTest, TheColourSeriesComeFromTheHostOnlyWhenTheDescriptionAsksForThem)
{
    void *form = NewForm(ControlKindPanel);
    void *own = Add(form, Root(form), ControlKindColorPicker);
    void *hosted = Add(form, Root(form), ControlKindColorPicker);
    Write<TCMControlColorPicker>(hosted, [](TCMControlColorPicker &v) { v.setUseCustomizedColorSeriesTemplate(true); });
    TControlFrame frame(nullptr);
    frame.OnColorPickerGetColorSeriesTemplateCount = [] { return 1u; };
    frame.OnColorPickerGetColorSeriesValues = [](quint32) { return QList<QColor>{QColor(1, 2, 3)}; };
    frame.prepareShow(Root(form));
    auto *ownSwatch = ControlOf<TControlColorPicker>(frame, own);
    auto *hostedSwatch = ControlOf<TControlColorPicker>(frame, hosted);
    ASSERT_NE(ownSwatch, nullptr);
    ASSERT_NE(hostedSwatch, nullptr);
    EXPECT_EQ(hostedSwatch->colorSeriesCount(), 1u);
    // TColor holds red in the lowest byte, so red 1, green 2 and blue 3 make 0x030201.
    EXPECT_EQ(hostedSwatch->colorSeriesValues(0, false), QList<TColor>{0x030201});
    // The core library offers the chart palettes, ten colours each.
    EXPECT_EQ(ownSwatch->colorSeriesCount(), 8u);
    EXPECT_EQ(ownSwatch->colorSeriesValues(0, true).size(), 10);
    // Valid indexes are 0 to 7; one past the end gives an empty list.
    EXPECT_TRUE(ownSwatch->colorSeriesValues(8, true).isEmpty());
}

// At x 700 twice the width fits, 700 - 600 = 100, and the window opens at 700 - 300 = 400.
// Otherwise it starts at the swatch's right edge, 500 + 40 = 540. Vertically the centres meet, 400
// + 10 - 100 = 310, unless the window would pass the bottom: 810 is held at 1000 - 200 = 800.
TEST_F(PanelPickersTest, TheColourWindowOpensLeftOnlyWhenTwiceItsWidthFits)
{
    const QRect work(0, 0, 1600, 1000);
    const QSize swatch(40, 20), dialog(300, 200);
    struct PlaceCase {
        QPoint at;
        QPoint expected;
    };
    const PlaceCase cases[] = {
        {{700, 400}, {400, 310}},  // left of the swatch, centred on it
        {{500, 400}, {540, 310}},  // 500 - 600 < 0: right of the swatch
        {{700, 900}, {400, 800}},  // kept above the bottom
    };
    for (const PlaceCase &c : cases)
        EXPECT_EQ(TControlColorPicker::DialogPosition(c.at, swatch, dialog, work), c.expected);
}

// Steps are counted from the minimum and rounded down: 99 with a minimum of 3 is 3 + 19 * 5 = 98,
// and -7 has not completed a step of 5 from -10. The maximum is kept even off the grid, or the
// thumb could not reach it: 100 would fall back to 98.
TEST_F(PanelPickersTest, TheSliderSnapsToItsStepExceptAtTheMaximum)
{
    struct SnapCase {
        int position, minimum, maximum, increment, expected;
    };
    const SnapCase cases[] = {
        {17, 0, 100, 5, 15}, {20, 0, 100, 5, 20}, {99, 3, 100, 5, 98}, {100, 3, 100, 5, 100},
        {-7, -10, 10, 5, -10}, {7, 0, 10, 0, 7}, // a step of 0 snaps by 1
    };
    for (const SnapCase &c : cases)
        EXPECT_EQ(TControlSlider::Snapped(c.position, c.minimum, c.maximum, c.increment), c.expected);

    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindSlider);
    // 102 is no multiple of 10, so only the exception for the maximum lets the slider get there.
    // The two decimals affect the text alone: the stored value stays 102 and is shown as 1.02.
    Write<TCMControlSlider>(handle, [](TCMControlSlider &v) {
        v.setMinVal(0);
        v.setMaxVal(102);
        v.setIncrement(10);
        v.setVal(30);
        v.setChangeInterval(0);
        v.setNumOfDecimal(2);
    });
    auto frame = NewFrame(form);
    auto *slider = ControlOf<TControlSlider>(*frame, handle);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 30);
    slider->setValue(47);
    EXPECT_EQ(slider->value(), 40);
    EXPECT_EQ(Changes(form, handle), 1);
    EXPECT_EQ(Read<TCMControlSlider>(handle, [](TCMControlSlider &v) { return v.Val(); }), 40);
    slider->setValue(102);
    EXPECT_EQ(Read<TCMControlSlider>(handle, [](TCMControlSlider &v) { return v.Val(); }), 102);
    EXPECT_EQ(slider->PositionText(), QLocale().toString(1.02, 'f', 2));
    // Reading the description again moves the thumb and reports nothing.
    Write<TCMControlSlider>(handle, [](TCMControlSlider &v) { v.setVal(60); });
    slider->objectToControl(true);
    EXPECT_EQ(slider->value(), 60);
    EXPECT_EQ(Changes(form, handle), 2);
}

// An item is an entry in each of two parallel lists, a number in one and a text in the other, so
// both are inserted together. A click moves the check and stores the button's position as the
// checked index.
TEST_F(PanelPickersTest, TheItemPickerReportsTheChosenItem)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindItemPicker);
    Write<TCMControlItemPicker>(handle, [](TCMControlItemPicker &v) {
        for (qint32 type : {29, 30, 31}) {
            v.insertInt(8, type, -1);
            v.insertString(9, QStringLiteral("Align %1").arg(type), -1);
        }
        v.setCheckedIndex(0);
    });
    auto frame = NewFrame(form);
    auto *picker = ControlOf<TControlItemPicker>(*frame, handle);
    ASSERT_NE(picker, nullptr);
    ASSERT_EQ(picker->FButtons.size(), 3);
    EXPECT_TRUE(picker->FButtons[0]->isChecked());
    picker->FButtons[2]->click();
    EXPECT_EQ(Read<TCMControlItemPicker>(handle, [](TCMControlItemPicker &v) { return v.CheckedIndex(); }), 2);
    EXPECT_EQ(Changes(form, handle), 1);
    EXPECT_FALSE(picker->FButtons[0]->isChecked());
    EXPECT_TRUE(picker->FButtons[2]->isChecked());
    // Fewer items free the surplus buttons from the end.
    Write<TCMControlItemPicker>(handle, [](TCMControlItemPicker &v) { v.removeIntAtIndex(8, 2); });
    // Only the number was removed, and the buttons still drop to two: their count follows that
    // list, not the list of texts.
    picker->objectToControl(true);
    EXPECT_EQ(picker->FButtons.size(), 2);
}

// With a drop-down, clicking opens the menu and is not reported as a click. The form is asked once
// to prepare the entries, and an item with children becomes a submenu. The chosen entry is
// reported on its own handle, not on the button's.
TEST_F(PanelPickersTest, ASpeedButtonWithADropDownOpensTheDescribedMenuAndReportsTheChosenEntry)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindSpeedButton);
    Write<TCMControlSpeedButton>(handle, [](TCMControlSpeedButton &v) {
        v.setImageType(TCMControlImageType(94));
        v.setUseDropDownMenu(true);
    });
    void *first = Fixtures().addMenuItem(form, handle, 11, "Filter by value");
    void *group = Fixtures().addMenuItem(form, handle, 11, "More");
    void *nested = Fixtures().addMenuItem(form, group, 3, "Clear");
    auto frame = NewFrame(form);
    auto *button = ControlOf<TControlSpeedButton>(*frame, handle);
    ASSERT_NE(button, nullptr);
    // The click returns while the menu is still open, so the entries can be read and the menu has
    // to be hidden afterwards.
    button->click();
    EXPECT_EQ(Count(form, KorReactionPrepareMenuItems, handle), 1);
    EXPECT_EQ(Count(form, KorReactionClicked, handle), 0);
    ASSERT_NE(button->FPopupMenu, nullptr);
    const QList<QAction *> entries = button->FPopupMenu->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(), QStringLiteral("Filter by value"));
    ASSERT_NE(entries[1]->menu(), nullptr);
    ASSERT_EQ(entries[1]->menu()->actions().size(), 1);
    entries[1]->menu()->actions()[0]->trigger();
    EXPECT_EQ(Count(form, KorReactionMenuItemExecute, nested), 1);
    EXPECT_EQ(Count(form, KorReactionMenuItemExecute, first), 0);
    button->FPopupMenu->hide();

    // Without the drop-down a click is reported as such.
    Write<TCMControlSpeedButton>(handle, [](TCMControlSpeedButton &v) { v.setUseDropDownMenu(false); });
    button->objectToControl(true);
    button->click();
    EXPECT_EQ(Count(form, KorReactionClicked, handle), 1);
    EXPECT_EQ(Count(form, KorReactionPrepareMenuItems, handle), 1);
}

// How many pixels of rect in image are darker than mid grey.
int DarkPixels(const QImage &image, const QRect &rect)
{
    int count = 0;
    // A QRect's right and bottom still belong to the rectangle, hence <=. The frame's grey of 183
    // is above 128 and does not count as dark.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    return count;
}

// The palette button's face is its caption beside the picture inside a
// grey frame; it is painted once, so a later caption shows only after the
// face has been cleared.
TEST_F(PanelPickersTest, ThePaletteButtonsFaceIsPaintedOnceWithItsCaptionInAFrame)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindSpeedButton);
    Write<TCMControlSpeedButton>(handle, [](TCMControlSpeedButton &v) {
        v.setImageType(TCMControlImageType(38));
        v.setDescription(QStringLiteral("Bright"));
    });
    auto frame = NewFrame(form);
    auto *button = ControlOf<TControlSpeedButton>(*frame, handle);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->FCreatedBitmap);
    // The glyph may have more pixels than the button on a dense screen, so it is scaled to make
    // positions comparable. A missing glyph stays an empty image when scaled, which the size check
    // catches.
    const QImage face = button->FGlyph.toImage().scaled(button->size());
    ASSERT_EQ(face.size(), button->size());
    EXPECT_EQ(face.pixelColor(0, 0), QColor(183, 183, 183));
    EXPECT_EQ(face.pixelColor(face.width() - 1, face.height() - 1), QColor(183, 183, 183));
    const QRect inside = face.rect().adjusted(2, 2, -2, -2);
    // These dark pixels are the caption's: with the text gone and the face painted anew, none are
    // left at the end of the test.
    EXPECT_GT(DarkPixels(face, inside), 10);

    Write<TCMControlSpeedButton>(handle, [](TCMControlSpeedButton &v) { v.setDescription(QString()); });
    button->objectToControl(true);
    // FCreatedBitmap is still set, so the request leaves the old face, caption included.
    button->OnRequestLayoutImage(button);
    EXPECT_EQ(button->FGlyph.toImage().scaled(button->size()), face);
    button->FCreatedBitmap = false;
    button->OnRequestLayoutImage(button);
    EXPECT_EQ(DarkPixels(button->FGlyph.toImage().scaled(button->size()), inside), 0);
}

// An interaction button with a drop-down is wider by its arrow; without
// the menu it shrinks and its face is painted again.
TEST_F(PanelPickersTest, AnInteractionButtonsArrowWidensItAndGoesWithTheMenu)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindSpeedButton);
    Write<TCMControlSpeedButton>(handle, [](TCMControlSpeedButton &v) {
        v.setImageType(TCMControlImageType(95));
        v.setUseDropDownMenu(true);
    });
    auto frame = NewFrame(form);
    auto *button = ControlOf<TControlSpeedButton>(*frame, handle);
    ASSERT_NE(button, nullptr);
    const int withArrow = button->width();
    EXPECT_TRUE(button->FArrowImage.has_value());
    EXPECT_TRUE(button->FCreatedBitmap);

    Write<TCMControlSpeedButton>(handle, [](TCMControlSpeedButton &v) { v.setUseDropDownMenu(false); });
    button->objectToControl(true);
    EXPECT_FALSE(button->FArrowImage.has_value());
    // The new width and face need not be there when objectToControl returns, so the wait lets
    // events run until both have arrived.
    EXPECT_TRUE(QTest::qWaitFor([&] { return button->width() < withArrow && button->FCreatedBitmap; }, 20000));
    EXPECT_EQ(button->FGlyph.toImage().scaled(button->size()).size(), button->size());
}

// The add and delete buttons show the program's pictures.
TEST_F(PanelPickersTest, TheListBoxButtonsShowTheirPictures)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindListBox);
    auto frame = NewFrame(form);
    auto *list = ControlOf<TControlListBox>(*frame, handle);
    ASSERT_NE(list, nullptr);
    for (QToolButton *button : {list->FAddButton, list->FDeleteButton}) {
        EXPECT_FALSE(button->icon().isNull()) << button->toolTip().toStdString();
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly);
    }
}

// A whole batch is one change: two rows removed by one click, or two texts added by one call,
// raise the count by one.
TEST_F(PanelPickersTest, TheListBoxButtonsAddTheCheckedAndRemoveTheSelectedItems)
{
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindListBox);
    Write<TCMControlListBox>(handle, [](TCMControlListBox &v) {
        for (const char *item : {"Sales", "Region", "Year", "Month"})
            v.AddItem(QLatin1String(item));
    });
    auto frame = NewFrame(form);
    auto *list = ControlOf<TControlListBox>(*frame, handle);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 4);
    EXPECT_FALSE(list->FDeleteButton->isEnabled());
    QTest::keyClick(list, Qt::Key_Delete); // nothing selected: nothing happens
    EXPECT_EQ(Changes(form, handle), 0);
    // Rows 1 and 3 are Region and Month. Removing one must not shift the other out of reach, so
    // Sales and Year have to remain.
    list->item(1)->setSelected(true);
    list->item(3)->setSelected(true);
    EXPECT_TRUE(list->FDeleteButton->isEnabled());
    list->FDeleteButton->click();
    EXPECT_EQ(Changes(form, handle), 1);
    const QStringList left = Read<TCMControlListBox>(handle, [](TCMControlListBox &v) {
        QStringList items;
        for (qint32 i = 0; i < v.GetItemCount(); ++i)
            items << v.GetItem(i);
        return items;
    });
    EXPECT_EQ(left, QStringList({"Sales", "Year"}));
    list->addItems({QStringLiteral("Quarter"), QStringLiteral("Week")});
    EXPECT_EQ(Changes(form, handle), 2);
    // Rebuilds the rows from the description. Four rows with Week last show that addItems stored
    // its texts there and not only in the widget.
    list->objectToControl(true);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(3)->text(), QStringLiteral("Week"));
}

} // namespace
