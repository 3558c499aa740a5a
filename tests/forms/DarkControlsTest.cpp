// The run-time dark-theme controls: their published properties, and what
// they paint with DarkTheme on and off.
#include "DarkTheme.h"
#include "DarkThemeControls.h"

#include <QImage>
#include <QMenu>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A TColor has red in its lowest byte: 0x0000FF is red and 0xFF0000 is blue, the reverse of the
// usual web notation.
QColor rgb(TColor color)
{
    return ColorToQColor(color);
}

// The control renders itself into a pixmap, so it need not be shown first.
QImage grabbed(QWidget *control)
{
    return control->grab().toImage();
}

TEST(DarkControls, PublishedPropertiesAfterConstruction)
{
    TLabel label;
    TEdit edit;
    TMemo memo;
    TButton button;
    TCheckBox check;
    TScrollBox scroll;
    // Flags and colours share one table because both are compared as unsigned numbers, false being
    // 0.
    struct Case {
        QObject *control;
        const char *property;
        QVariant value;
    };
    const Case cases[] = {
        {&label, "DarkTheme", false},          {&label, "ColorDisabledText", 0u},
        {&edit, "DarkTheme", false},           {&edit, "ColorBorderFocused", 0u},
        {&memo, "DarkTheme", false},           {&memo, "ColorBorderDisabled", 0u},
        {&button, "DarkTheme", false},         {&button, "ColorBGClick", 0u},
        {&button, "ColorDisabledText", 0u},    {&check, "DarkTheme", false},
        {&check, "ColorText", 0x000000u},      {&check, "ColorDisabledText", 0x808080u},
        {&scroll, "DarkTheme", false},
    };
    for (const Case &c : cases) {
        const QVariant value = c.control->property(c.property);
        // An unknown property name gives an invalid variant that converts to 0, which would pass
        // for most rows. Validity is therefore checked first.
        ASSERT_TRUE(value.isValid()) << c.control->metaObject()->className() << "." << c.property;
        EXPECT_EQ(value.toUInt(), c.value.toUInt()) << c.control->metaObject()->className() << "." << c.property;
    }
}

TEST(DarkControls, TheDispatcherSetsTheirColoursByName)
{
    QWidget host;
    auto *edit = new TEdit(&host);
    auto *button = new TButton(&host);
    auto *check = new TCheckBox(&host);
    // The routine is given only the host, so the colours must reach the three children through it.
    ApplyDarkThemeToControl(&host);
    EXPECT_TRUE(edit->property("DarkTheme").toBool());
    EXPECT_EQ(edit->property("ColorBorderFocused").toUInt(), DarkFocusColor);
    EXPECT_EQ(button->property("ColorBG").toUInt(), DarkButtonFaceColor);
    EXPECT_EQ(check->property("ColorText").toUInt(), DarkTextColor);
}

// An edit's outer pixel is its border colour only when dark and framed.
TEST(DarkControls, DarkEditDrawsItsBorderAndARingOfItsColour)
{
    TEdit edit;
    edit.resize(80, 24);
    edit.setProperty("ColorBorder", 0x0000FFu); // red
    edit.setProperty("ColorBorderDisabled", 0x00FF00u);
    // The background differs from both border colours, so one pixel tells border from ring.
    SetControlColor(&edit, 0x282828);
    // The border colour is already set, but with DarkTheme off it must have no effect.
    EXPECT_NE(grabbed(&edit).pixelColor(0, 10), rgb(0x0000FF));

    edit.setProperty("DarkTheme", true);
    QImage image = grabbed(&edit);
    EXPECT_EQ(image.pixelColor(0, 10), rgb(0x0000FF));
    EXPECT_EQ(image.pixelColor(1, 10), rgb(0x282828));
    edit.setEnabled(false);
    EXPECT_EQ(grabbed(&edit).pixelColor(0, 10), rgb(0x00FF00));

    edit.setFrame(false);
    // The edit is still disabled here: without a frame not even the disabled border is drawn, and
    // the outer pixel shows the background.
    EXPECT_EQ(grabbed(&edit).pixelColor(0, 10), rgb(0x282828));
}

TEST(DarkControls, DarkMemoDrawsTheSameFrame)
{
    TMemo memo;
    memo.resize(120, 60);
    memo.setProperty("DarkTheme", true);
    memo.setProperty("ColorBorder", 0x0000FFu);
    SetControlColor(&memo, 0x282828);
    // Both probes lie halfway down the left side, away from the corners and the text.
    const QImage image = grabbed(&memo);
    EXPECT_EQ(image.pixelColor(0, 30), rgb(0x0000FF));
    EXPECT_EQ(image.pixelColor(1, 30), rgb(0x282828));
}

TEST(DarkControls, DarkButtonPaintsBorderFaceAndDisabledBorder)
{
    TButton button(QStringLiteral("OK"));
    button.resize(75, 25);
    // The three face colours differ from one another, as do the three border colours, so a single
    // pixel shows which state was painted.
    const std::pair<const char *, TColor> colors[] = {
        {"ColorBG", 0x484848},          {"ColorBGHover", 0x585858},     {"ColorBGClick", 0x505050},
        {"ColorBorder", 0x0000FF},      {"ColorDisabledBorder", 0x00FF00}, {"ColorFocusedBorder", 0xFF0000},
        {"ColorText", 0xF0F0F0},        {"ColorDisabledText", 0x606060},
    };
    for (const auto &[name, value] : colors)
        button.setProperty(name, value);
    EXPECT_NE(grabbed(&button).pixelColor(1, 1), rgb(0x484848));

    button.setProperty("DarkTheme", true);
    QImage image = grabbed(&button);
    EXPECT_EQ(image.pixelColor(0, 0), rgb(0x0000FF));
    EXPECT_EQ(image.pixelColor(1, 1), rgb(0x484848));
    // Setting the button down gives the pressed look without a mouse event. It is released again
    // before the border checks.
    button.setDown(true);
    EXPECT_EQ(grabbed(&button).pixelColor(1, 1), rgb(0x505050));
    button.setDown(false);
    button.setDefault(true);
    // Being the default button is enough for the focused border; the button has no focus here.
    EXPECT_EQ(grabbed(&button).pixelColor(0, 0), rgb(0xFF0000));
    button.setEnabled(false);
    // The button is still the default one, so this also shows that the disabled border takes
    // precedence over the focused one.
    EXPECT_EQ(grabbed(&button).pixelColor(0, 0), rgb(0x00FF00));

    // With a menu it is a split button: a separator 15 from the right end.
    QMenu menu;
    // Enabled and no longer default, the button uses ColorBorder again, the colour expected for
    // the separator at x = 75 - 15 = 60.
    button.setEnabled(true);
    button.setDefault(false);
    button.setMenu(&menu);
    image = grabbed(&button);
    EXPECT_EQ(image.pixelColor(75 - 15, 12), rgb(0x0000FF));
}

TEST(DarkControls, DisabledDarkLabelDrawsItsTextOnceInItsDisabledColour)
{
    TLabel label(QStringLiteral("MMMM"));
    QFont large = label.font();
    large.setPixelSize(24);
    label.setFont(large);
    label.resize(120, 30);
    label.setProperty("DarkTheme", true);
    label.setProperty("ColorDisabledText", 0x0000FFu);
    label.setEnabled(false);
    const QImage image = grabbed(&label);
    // Smoothed glyph edges blend with the background, so just the solid insides of the strokes
    // match exactly. The 24-pixel font makes the strokes thick enough to have such pixels.
    int exact = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            exact += image.pixelColor(x, y) == rgb(0x0000FF);
    }
    EXPECT_GT(exact, 10);
}

TEST(DarkControls, CheckBoxPictureByResolution)
{
    struct Case {
        int ppi;
        Qt::CheckState state;
        bool enabled;
        const char *name;
        int size;
    };
    // The size is 16 * ppi / 96, while the picture comes from a fixed set. At 120 ppi there is
    // none of its own, so the 150 picture is used and brought to 20 pixels.
    const Case cases[] = {
        {96, Qt::Checked, true, "CHECKBOX_ON", 16},
        {120, Qt::Checked, true, "CHECKBOX_ON_150", 20},
        {144, Qt::Unchecked, false, "CHECKBOX_DISABLED_OFF_150", 24},
        {192, Qt::PartiallyChecked, true, "CHECKBOX_SEMI_200", 32},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TCheckBox::BoxPictureName(c.state, c.enabled, c.ppi), QLatin1String(c.name));
        EXPECT_EQ(TCheckBox::BoxPicture(c.state, c.enabled, c.ppi).size(), QSize(c.size, c.size)) << c.name;
    }
}

TEST(DarkControls, DarkCheckBoxDrawsItsPictureAndCaption)
{
    TCheckBox check(QStringLiteral("MMMM"));
    QFont large = check.font();
    large.setPixelSize(24);
    check.setFont(large);
    check.resize(120, 30);
    check.setChecked(true);
    check.setProperty("DarkTheme", true);
    check.setProperty("ColorText", 0x0000FFu);
    const QImage image = grabbed(&check);
    // The box's fill is the accent colour of the checked picture.
    EXPECT_EQ(image.pixelColor(11, 19), QColor(0x80, 0xC0, 0xF0));
    int captionPixels = 0;
    // The search begins at 16, the width of the picture at 96 ppi, and counts exact matches
    // because smoothed edges have other colours.
    for (int x = 16; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y)
            captionPixels += image.pixelColor(x, y) == rgb(0x0000FF);
    }
    EXPECT_GT(captionPixels, 10);
}

TEST(DarkControls, ScrollBoxReportsEachScrollStep)
{
    TScrollBox box;
    auto *content = new QWidget;
    // The content is far taller than the 100-pixel box, so both 50 and 80 are within the scroll
    // range and neither is clamped.
    content->resize(100, 1000);
    box.setWidget(content);
    box.resize(120, 100);
    int scrolls = 0;
    box.SetOnScroll([&](QObject *sender) {
        EXPECT_EQ(sender, &box);
        ++scrolls;
    });
    box.verticalScrollBar()->setValue(50);
    box.verticalScrollBar()->setValue(80);
    // Two changes of the value must give two calls, neither merged nor doubled.
    EXPECT_EQ(scrolls, 2);
    // Painting must be on again after scrolling, or the box would stay frozen.
    EXPECT_TRUE(box.updatesEnabled());
}

} // namespace
