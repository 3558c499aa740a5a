// Colour routines and the colour dialog's custom colours in the settings
// store.
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Colors.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Packs red into the lowest byte, green into the second and blue into the third, so Rgb(1, 2, 3)
// is 0x030201. The parts are not masked: one outside 0 to 255 would spill into its neighbours.
constexpr TColor Rgb(int r, int g, int b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }

TEST(ColorRoutines, HslRoundTrip)
{
    // Black, white and the grey have no hue of their own, yet the conversion must still give one
    // in range and lead back to the exact colour.
    const TColor colors[] = {Rgb(255, 0, 0),    Rgb(0, 255, 0),   Rgb(0, 0, 255),    Rgb(128, 128, 128),
                             Rgb(16, 92, 154),  Rgb(255, 240, 69), Rgb(1, 2, 3),     Rgb(250, 128, 114),
                             Rgb(255, 255, 255), Rgb(0, 0, 0),     Rgb(200, 30, 120)};
    for (const TColor color : colors) {
        double h, s, l;
        RGBToHSL(color, h, s, l);
        EXPECT_GE(h, 0);
        // The hue is a fraction of a full turn, with 1 left out because it would mean the same red
        // as 0.
        EXPECT_LT(h, 1);
        EXPECT_EQ(HSLToRGB(h, s, l), color) << std::hex << color;
    }
}

TEST(ColorRoutines, HslOfKnownColours)
{
    double h, s, l;
    RGBToHSL(Rgb(0, 0, 255), h, s, l);
    EXPECT_DOUBLE_EQ(h, 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(s, 1.0);
    EXPECT_DOUBLE_EQ(l, 0.5);
    RGBToHSL(Rgb(255, 0, 255), h, s, l); // magenta: a negative hue wraps
    // Magenta works out as (0 - 255) / 255 / 6 = -1/6, and adding a full turn gives 5/6.
    EXPECT_DOUBLE_EQ(h, 5.0 / 6.0);
}

TEST(ColorRoutines, LightenMovesTowardsWhite)
{
    // Half way from 0 to 255 is 127.5 and 128 is expected, so the channel is rounded and not cut
    // off.
    EXPECT_EQ(LightenColor(Rgb(255, 0, 0), 0.5), Rgb(255, 128, 128));
    EXPECT_EQ(LightenColor(Rgb(255, 0, 0), 0), Rgb(255, 0, 0));
    EXPECT_EQ(LightenColor(Rgb(16, 92, 154), 1), Rgb(255, 255, 255));
    const TColor grey = LightenColor(Rgb(100, 100, 100), 0.3);
    // A grey has to stay neutral, so the channels are compared with each other; the exact
    // brightness is left open as long as it rises above 100.
    EXPECT_EQ(grey & 0xFF, (grey >> 8) & 0xFF);
    EXPECT_EQ(grey & 0xFF, (grey >> 16) & 0xFF);
    EXPECT_GT(grey & 0xFF, 100u);
}

TEST(ColorRoutines, ChooseByBrightness)
{
    // The switch lies between 0x7F and 0x80 for greys. Pure green counts as bright while pure red
    // and blue do not, so a plain average of the channels, 85 for all three, could not meet this
    // table.
    const struct {
        TColor color;
        quint32 expected;
    } cases[] = {
        {Rgb(255, 255, 255), 1}, {Rgb(0, 0, 0), 2},     {Rgb(0x80, 0x80, 0x80), 1}, {Rgb(0x7F, 0x7F, 0x7F), 2},
        {Rgb(0, 255, 0), 1},     {Rgb(0, 0, 255), 2},   {Rgb(255, 0, 0), 2},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChooseByColorBrightness(c.color, 1, 2), c.expected) << std::hex << c.color;
}

TEST(ColorRoutines, RgbaToColorTakesRedFromTheTop)
{
    // The source has red in its top byte and TColor has it in the lowest, so 0x11223344 turns into
    // 0x332211 and the last byte, 0x44, is dropped.
    EXPECT_EQ(RGBAToColor(0x11223344), Rgb(0x11, 0x22, 0x33));
    EXPECT_EQ(RGBAToColor(0xFF0000FF), Rgb(255, 0, 0));
}

// Gives each test an empty settings folder through the environment and lets it put a function in
// place of the real dialog. Both settings hold for the whole process, so they are undone after
// each test.
class ColorDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FFolder.isValid());
        qputenv("ZELMORA_SETTINGS_DIR", FFolder.path().toLocal8Bit());
    }
    void TearDown() override
    {
        // A test's replacement may hold references to its local variables, so it must not outlive
        // the test.
        ColorDialogReplacement() = nullptr;
        qunsetenv("ZELMORA_SETTINGS_DIR");
    }

    // Reads a slot directly from the store, without going through LoadCustomColors. Slots count
    // from 1 here, so list index 15 is CustomColor16.
    static std::optional<quint32> Stored(int slot)
    {
        zplatform::SettingsKey key;
        if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser,
                              QStringLiteral("%1\\CustomColors").arg(QLatin1String(OptionsKeyPath))))
            return std::nullopt;
        return key.readDWord(QStringLiteral("CustomColor%1").arg(slot));
    }

private:
    QTemporaryDir FFolder;
};

TEST_F(ColorDialog, FirstRunOffersTheDefaultsAndOKStoresAllSixteen)
{
    QList<TColor> shown;
    ColorDialogReplacement() = [&](TColor &color, QList<TColor> &custom) {
        shown = custom;
        color = Rgb(1, 2, 3);
        return true;
    };
    TColor chosen = 0;
    ASSERT_TRUE(ShowColorDialog(nullptr, Rgb(9, 9, 9), chosen));
    EXPECT_EQ(chosen, Rgb(1, 2, 3));
    ASSERT_EQ(shown.size(), 16);
    EXPECT_EQ(shown[0], Rgb(0xFF, 0x9D, 0x9D));
    EXPECT_EQ(shown[8], Rgb(0xFF, 0xF0, 0x45));
    for (int slot = 9; slot < 16; ++slot)
        EXPECT_EQ(shown[slot], 0u) << slot;
    // Black slots that nobody touched are written as well, so each of the sixteen values exists
    // after OK.
    for (int slot = 1; slot <= 16; ++slot)
        EXPECT_TRUE(Stored(slot).has_value()) << slot;
}

TEST_F(ColorDialog, CustomColoursSurviveARestartAndCancelStoresNothing)
{
    ColorDialogReplacement() = [](TColor &, QList<TColor> &custom) {
        custom[15] = Rgb(10, 20, 30);
        return true;
    };
    TColor chosen = 0;
    ASSERT_TRUE(ShowColorDialogHooked(nullptr, 0, chosen));
    // A later run reads the store afresh.
    EXPECT_EQ(LoadCustomColors().value(15), Rgb(10, 20, 30));
    EXPECT_EQ(Stored(16), std::optional<quint32>(Rgb(10, 20, 30)));

    // Changes both the list and the colour before cancelling, to show that neither reaches the
    // caller or the store.
    ColorDialogReplacement() = [](TColor &color, QList<TColor> &custom) {
        custom[15] = Rgb(99, 99, 99);
        color = Rgb(99, 99, 99);
        return false;
    };
    chosen = Rgb(5, 5, 5);
    EXPECT_FALSE(ShowColorDialog(nullptr, 0, chosen));
    EXPECT_EQ(chosen, Rgb(5, 5, 5));
    EXPECT_EQ(LoadCustomColors().value(15), Rgb(10, 20, 30));
}

TEST_F(ColorDialog, AStoreThatCannotOpenShowsNothing)
{
    // No folder can be created below /proc, so the store fails to open.
    qputenv("ZELMORA_SETTINGS_DIR", "/proc/no-such-folder");
    bool shown = false;
    // The assignment also serves as the result, so a dialog that did appear would report OK and
    // fail both checks.
    ColorDialogReplacement() = [&](TColor &, QList<TColor> &) { return shown = true; };
    TColor chosen = 0;
    EXPECT_FALSE(ShowColorDialog(nullptr, 0, chosen));
    EXPECT_FALSE(shown);
}

} // namespace
