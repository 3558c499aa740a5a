// The one painting of dark speed-button faces: the colour of each state,
// flat buttons merging with their parent, and real buttons painted by the
// application style from the colours the theme writes by name.
#include "DarkScrollingStyle.h"
#include "DarkTheme.h"
#include "SpeedButtonFace.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Six different values, so that a colour taken from the wrong field cannot pass unnoticed.
const TSpeedButtonColors colors{0x111111, 0x222222, 0x333333, 0x444444, 0x555555, 0x666666};

TEST(SpeedButtonFace, StateColoursFlatAndRaised)
{
    struct Case {
        TSpeedButtonState state;
        bool flat;
        // No value means that the button paints no face of its own. This holds for flat buttons in
        // the normal and disabled states; a raised button falls back to the normal face in both.
        std::optional<TColor> face;
    };
    const Case cases[] = {
        {TSpeedButtonState::Latched, true, 0x444444},  {TSpeedButtonState::Clicked, true, 0x333333},
        {TSpeedButtonState::Hot, true, 0x222222},      {TSpeedButtonState::Normal, true, std::nullopt},
        {TSpeedButtonState::Disabled, true, std::nullopt}, {TSpeedButtonState::Latched, false, 0x444444},
        {TSpeedButtonState::Clicked, false, 0x333333}, {TSpeedButtonState::Hot, false, 0x222222},
        {TSpeedButtonState::Normal, false, 0x111111},  {TSpeedButtonState::Disabled, false, 0x111111},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpeedButtonFaceColor(colors, c.state, c.flat), c.face) << int(c.state) << " flat " << c.flat;
}

TEST(SpeedButtonFace, RaisedFaceHasARoundedBorderRingAndFlatShowsItsParent)
{
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    // Black occurs neither in the colours nor as the parent's colour, so a pixel that was left
    // unpainted would show.
    image.fill(Qt::black);
    {
        // The painter lives in its own block because it must have finished with the image before
        // the pixels are read.
        QPainter painter(&image);
        PaintSpeedButtonFace(&painter, image.rect(), colors, TSpeedButtonState::Disabled, false, 0x0000FF);
    }
    // Three places tell the parts apart: the centre for the face, the second pixel row for the
    // border, and the corner, which the rounding leaves to the parent's colour.
    EXPECT_EQ(QColorToColor(image.pixelColor(20, 15)), 0x111111u) << "face";
    EXPECT_EQ(QColorToColor(image.pixelColor(20, 1)), 0x666666u) << "disabled border ring";
    EXPECT_EQ(QColorToColor(image.pixelColor(0, 0)), 0x0000FFu) << "the parent around the corner";

    image.fill(Qt::black);
    {
        QPainter painter(&image);
        PaintSpeedButtonFace(&painter, image.rect(), colors, TSpeedButtonState::Disabled, true, 0x0000FF);
    }
    EXPECT_EQ(QColorToColor(image.pixelColor(0, 0)), 0x0000FFu);
    EXPECT_EQ(QColorToColor(image.pixelColor(20, 1)), 0x0000FFu) << "no border";
}

TEST(SpeedButtonFace, EveryThemedSpeedButtonPaintsFromItsColoursAndAnUnthemedOneKeepsTheStyle)
{
    TDarkScrollingStyle::Install();
    QFrame parent;
    parent.resize(300, 100);
    auto *published = new TThemedSpeedButton(&parent);
    published->setGeometry(0, 0, 60, 30);
    auto *plain = new QToolButton(&parent);
    plain->setGeometry(80, 0, 60, 30);
    QFrame elsewhere;
    // This button hangs under a different frame, which is not passed to ApplyThemeToSpeedButtons,
    // and so serves as the comparison for the themed ones.
    auto *unthemed = new QToolButton(&elsewhere);
    unthemed->setGeometry(0, 0, 60, 30);
    ApplyThemeToSpeedButtons(&parent, true, false);
    // Away from the pointer, so that no button is hot.
    parent.move(600, 600);
    parent.show();
    QApplication::processEvents();
    // The buttons are 60 by 30, so (30, 15) is the middle of the face, away from border and
    // corners.
    EXPECT_EQ(QColorToColor(published->grab().toImage().pixelColor(30, 15)), TColor(0x484848));
    published->setCheckable(true);
    published->setChecked(true);
    EXPECT_EQ(QColorToColor(published->grab().toImage().pixelColor(30, 15)), TColor(0xF0C080)) << "latched";
    // A plain tool button of a window is a speed button too.
    EXPECT_EQ(QColorToColor(plain->grab().toImage().pixelColor(30, 15)), TColor(0x484848));
    // Auto-raise makes the button flat, and flat with disabled is a state without a face, so the
    // parent's window colour must come through.
    plain->setAutoRaise(true);
    plain->setEnabled(false);
    EXPECT_EQ(plain->grab().toImage().pixelColor(30, 15), parent.palette().color(QPalette::Window))
        << "a flat disabled button shows its parent";
    EXPECT_NE(QColorToColor(unthemed->grab().toImage().pixelColor(30, 15)), TColor(0x484848));

    ApplyThemeToSpeedButtons(&parent, false, false);
    // Both buttons go back to a raised, enabled and unchecked state, the one that gave 0x484848
    // before. Otherwise a different colour could come from the state instead of the theme being
    // off.
    published->setChecked(false);
    plain->setAutoRaise(false);
    plain->setEnabled(true);
    for (QToolButton *button : {static_cast<QToolButton *>(published), plain})
        EXPECT_NE(QColorToColor(button->grab().toImage().pixelColor(30, 15)), TColor(0x484848));
}

} // namespace

