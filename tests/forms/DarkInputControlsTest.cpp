// The buttoned edit, combo box, radio button and group box of the dark-theme
// family: their published values, and what they paint with DarkTheme off
// and on.
#include "DarkThemeInputControls.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

// The red part is the lowest byte, so 0x0000FF below means red and 0xFF0000 blue.
QColor inputRgb(TColor color)
{
    return ColorToQColor(color);
}

TEST(DarkInputControls, PublishedValuesAfterConstruction)
{
    TButtonedEdit edit;
    TComboBox combo;
    TRadioButton radio;
    TGroupBox group;
    // The flags are stored as 0 so that they fit the same unsigned column as the colours.
    struct Case {
        QObject *control;
        const char *property;
        uint value;
    };
    const Case cases[] = {
        {&edit, "DarkTheme", 0},          {&edit, "ColorBorderHot", 0},        {&combo, "DarkTheme", 0},
        {&combo, "ColorButtonClick", 0},  {&combo, "ColorTextDisabled", 0},    {&radio, "ColorText", 0x000000},
        {&radio, "ColorDisabledText", 0x808080}, {&group, "ColorText", 0x000000}, {&group, "ColorBorder", 0x808080},
        {&group, "ColorDisabledText", 0x808080},
    };
    for (const Case &c : cases) {
        const QVariant value = c.control->property(c.property);
        // Many of the expected values are 0, which is also what a missing property converts to.
        // Without this check a misspelt name would pass.
        ASSERT_TRUE(value.isValid()) << c.property;
        EXPECT_EQ(value.toUInt(), c.value) << c.control->metaObject()->className() << "." << c.property;
    }
    EXPECT_FALSE(combo.IsHover());
}

TEST(DarkInputControls, ButtonedEditFramesOnlyWithABorder)
{
    TButtonedEdit edit;
    edit.resize(120, 24);
    SetControlColor(&edit, 0x282828);
    edit.setProperty("DarkTheme", true);
    // The value is wrapped as a TColor explicitly, so the property receives that type rather than
    // the int of the literal.
    edit.setProperty("ColorBorder", QVariant::fromValue<TColor>(0x0000FF));
    QImage image = edit.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), inputRgb(0x0000FF));
    EXPECT_EQ(image.pixelColor(1, 12), inputRgb(0x282828)) << "a ring of the edit's colour";

    // The border colour and DarkTheme stay set, so the missing frame is the one cause of the
    // change.
    edit.setFrame(false);
    image = edit.grab().toImage();
    EXPECT_NE(image.pixelColor(0, 0), inputRgb(0x0000FF));

    // The frame is put back first, so that the last check depends on DarkTheme alone.
    edit.setFrame(true);
    edit.setProperty("DarkTheme", false);
    EXPECT_NE(edit.grab().toImage().pixelColor(0, 0), inputRgb(0x0000FF)) << "light: the framework's frame";
}

TEST(DarkInputControls, GroupBoxFrameIsUnbrokenWithoutCaption)
{
    TGroupBox group;
    group.resize(160, 80);
    SetControlColor(&group, 0x303030);
    group.setProperty("DarkTheme", true);
    group.setProperty("ColorBorder", QVariant::fromValue<TColor>(0x00FF00));
    // The frame's top line runs through the middle of the caption, so its row follows from the
    // font. A digit box 9 pixels high, for example, puts it at 9 / 2 - 1 = 3.
    const int h = group.fontMetrics().boundingRect(QStringLiteral("0")).height();
    const int y = h / 2 - 1;
    QImage image = group.grab().toImage();
    // The probe at 12 lies where a caption would start. Without one the line must run on there
    // too.
    for (int x : {2, 12, 40, 150})
        EXPECT_EQ(image.pixelColor(x, y), inputRgb(0x00FF00)) << x;

    group.setTitle(QStringLiteral("Options"));
    image = group.grab().toImage();
    // The line is still drawn left of the caption; just the stretch behind the text is left out.
    EXPECT_EQ(image.pixelColor(2, y), inputRgb(0x00FF00));
    EXPECT_NE(image.pixelColor(12, y), inputRgb(0x00FF00)) << "the caption hides the line behind it";
}

TEST(DarkInputControls, ComboListPaintsItsBorderAndPlaceholder)
{
    TComboBox combo;
    combo.resize(140, 24);
    combo.setPlaceholderText(QStringLiteral("Choose"));
    SetControlColor(&combo, 0x282828);
    SetControlFontColor(&combo, 0xF0F0F0);
    combo.setProperty("DarkTheme", true);
    combo.setProperty("ColorBorder", QVariant::fromValue<TColor>(0x707070));
    combo.setProperty("ColorBorderDisabled", QVariant::fromValue<TColor>(0x505050));
    // This is pure red while the other colours are greys, so a match can only come from the hint
    // text.
    combo.setProperty("ColorTextDisabled", QVariant::fromValue<TColor>(0x0000FF));
    QImage image = combo.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), inputRgb(0x707070));
    // Two pixels in from the corner the border has ended and the combo box's own colour shows.
    EXPECT_EQ(image.pixelColor(2, 2), inputRgb(0x282828));

    // Disabled: the disabled border, and the hint in the disabled text colour.
    combo.setEnabled(false);
    image = combo.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 0), inputRgb(0x505050));
    // Where the glyphs fall depends on the font, so the search covers the area of the text and
    // stops at the first exact match.
    bool hintInDisabledColour = false;
    for (int x = 6; x < 60 && !hintInDisabledColour; ++x)
        for (int y = 4; y < 20 && !hintInDisabledColour; ++y)
            hintInDisabledColour = image.pixelColor(x, y) == inputRgb(0x0000FF);
    EXPECT_TRUE(hintInDisabledColour);
}

// The arrow of a dark combo box: a downward chevron two pixels thick, its
// two arms alike, S(4) * 2 + S(5) from the right and centred in height.
TEST(DarkInputControls, ComboArrowIsASymmetricTwoPixelChevron)
{
    TComboBox combo;
    combo.resize(140, 24);
    SetControlColor(&combo, 0x282828);
    SetControlFontColor(&combo, 0xF0F0F0);
    combo.setProperty("DarkTheme", true);
    combo.setProperty("ColorBorder", QVariant::fromValue<TColor>(0x707070));
    const QImage image = combo.grab().toImage();
    // At 96 ppi this is (140 - 8 - 5, (24 - 4) / 2) = (127, 10), the top left pixel of the
    // chevron.
    const QPoint origin(combo.width() - 2 * 4 - 5, (combo.height() - 4) / 2);
    // Rows from one above the origin to two below the chevron's tip.
    const char *const expected[] = {
        "..........",
        ".#.....#..",
        ".##...##..",
        "..##.##...",
        "...###....",
        "....#.....",
        "..........",
    };
    QStringList painted;
    for (int row = 0; row < 7; ++row) {
        QString line;
        for (int column = 0; column < 10; ++column) {
            const QPoint at = origin + QPoint(column - 1, row - 1);
            // Just the exact text colour counts as painted, so a smoothed arrow would fail here.
            line += image.pixelColor(at) == inputRgb(0xF0F0F0) ? QLatin1Char('#') : QLatin1Char('.');
        }
        painted << line;
    }
    QStringList wanted;
    for (const char *line : expected)
        wanted << QString::fromLatin1(line);
    // Joining the rows lets a failure print both pictures whole, not one row at a time.
    EXPECT_EQ(painted.join(QLatin1Char('\n')).toStdString(), wanted.join(QLatin1Char('\n')).toStdString());
}

TEST(DarkInputControls, RadioButtonCaptionTakesItsStateColour)
{
    TRadioButton radio(QStringLiteral("MMMM"));
    radio.resize(100, 20);
    radio.setProperty("DarkTheme", true);
    radio.setProperty("ColorText", QVariant::fromValue<TColor>(0x00FF00));
    radio.setProperty("ColorDisabledText", QVariant::fromValue<TColor>(0xFF0000));
    // The button is grabbed anew on every call, so the result reflects its state at that moment.
    // Columns below 17 are left out because they belong to the round indicator.
    const auto hasColour = [&](const QColor &colour) {
        const QImage image = radio.grab().toImage();
        for (int x = 17; x < 80; ++x)
            for (int y = 0; y < 20; ++y)
                if (image.pixelColor(x, y) == colour)
                    return true;
        return false;
    };
    EXPECT_TRUE(hasColour(inputRgb(0x00FF00)));
    radio.setEnabled(false);
    EXPECT_TRUE(hasColour(inputRgb(0xFF0000)));
    // The enabled colour must be gone completely, which rules out a caption drawn in both colours.
    EXPECT_FALSE(hasColour(inputRgb(0x00FF00)));
}

} // namespace
