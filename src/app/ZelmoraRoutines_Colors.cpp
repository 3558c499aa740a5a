/*
 * Does colour arithmetic on packed values and runs the colour dialog around a set of stored custom
 * colours. LightenColor goes through RGBToHSL, changes the lightness and returns through HSLToRGB.
 * Both dialog entry points end in RunColorDialog, which opens the settings key, fills the slots
 * over the defaults, asks either the replacement or QColorDialog, and writes back after a
 * confirmed choice. Two things outlive a call: the replacement function and Qt's own static custom
 * colours.
 */
#include "ZelmoraRoutines_Colors.h"

#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "Localization.h"

#include <QColor>
#include <QColorDialog>
#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Red sits in the lowest byte, so 0x009A5C10 has red 0x10, green 0x5C and blue 0x9A. The masks
// drop whatever the top byte holds.
int Red(TColor AColor) { return int(AColor & 0xFF); }
int Green(TColor AColor) { return int((AColor >> 8) & 0xFF); }
int Blue(TColor AColor) { return int((AColor >> 16) & 0xFF); }
TColor RGB(int ARed, int AGreen, int ABlue) { return TColor(ARed) | (TColor(AGreen) << 8) | (TColor(ABlue) << 16); }

// Rounds half to even, as the channel conversions do.
int RoundChannel(double AValue) { return std::clamp(int(std::nearbyint(AValue)), 0, 255); }

// One channel of an HSL colour: AP is the lowest and AQ the highest value a channel can take, and
// AT is the channel's place on the hue circle. The channel climbs over the first sixth, stays at
// AQ up to one half, falls until two thirds and then rests at AP.
double HueToChannel(double AP, double AQ, double AT)
{
    // One turn is enough, because the caller shifts a hue of 0 ... 1 by at most a third.
    if (AT < 0)
        AT += 1;
    else if (AT > 1)
        AT -= 1;
    if (6 * AT < 1)
        return AP + (AQ - AP) * 6 * AT;
    if (2 * AT < 1)
        return AQ;
    if (3 * AT < 2)
        return AP + (AQ - AP) * (2.0 / 3.0 - AT) * 6;
    return AP;
}

QString CustomColorsKeyPath() { return QLatin1String(OptionsKeyPath) + QLatin1Char('\\') + QLatin1String(CustomColorsKeyName); }

QString SlotName(int ASlot) { return QStringLiteral("CustomColor%1").arg(ASlot + 1); }

QColor ToQColor(TColor AColor) { return QColor(Red(AColor), Green(AColor), Blue(AColor)); }
TColor FromQColor(const QColor &AColor)
{
    const QColor rgb = AColor.toRgb();
    return RGB(rgb.red(), rgb.green(), rgb.blue());
}

// Starts from the defaults, so a slot without a stored value keeps its default colour. The mask
// limits a stored value to the three channel bytes.
QList<TColor> ReadCustomColors(const zplatform::SettingsKey &AKey)
{
    QList<TColor> colors = DefaultCustomColors();
    for (int slot = 0; slot < CustomColorCount; ++slot)
        if (const std::optional<quint32> stored = AKey.readDWord(SlotName(slot)))
            colors[slot] = *stored & 0xFFFFFF;
    return colors;
}

// AColor stays untouched when the user cancels or the key does not open. The key is opened first,
// so without it no dialog appears.
bool RunColorDialog(QWidget *AOwner, TColor AInitial, TColor &AColor)
{
    try {
        zplatform::SettingsKey key;
        if (!key.open(zplatform::SettingsRoot::CurrentUser, CustomColorsKeyPath(), true))
            return false;
        QList<TColor> custom = ReadCustomColors(key);
        TColor chosen = AInitial;
        bool confirmed = false;
        if (const TColorDialogReplacement &replacement = ColorDialogReplacement()) {
            confirmed = replacement(chosen, custom);
        } else {
            // Qt keeps these colours for the whole process, so they are loaded from the settings
            // before the dialog is built and read back after OK.
            for (int slot = 0; slot < CustomColorCount && slot < QColorDialog::customCount(); ++slot)
                QColorDialog::setCustomColor(slot, ToQColor(custom[slot]));
            QColorDialog dialog(ToQColor(AInitial), AOwner);
            dialog.setWindowTitle(Localization::rsColorPickerCaption);
            dialog.setOption(QColorDialog::ShowAlphaChannel, false);
            confirmed = dialog.exec() == QDialog::Accepted;
            if (confirmed) {
                chosen = FromQColor(dialog.selectedColor());
                for (int slot = 0; slot < CustomColorCount && slot < QColorDialog::customCount(); ++slot)
                    custom[slot] = FromQColor(QColorDialog::customColor(slot));
            }
        }
        if (!confirmed)
            return false;
        AColor = chosen;
        for (int slot = 0; slot < CustomColorCount && slot < custom.size(); ++slot)
            key.writeDWord(SlotName(slot), custom[slot] & 0xFFFFFF);
        return true;
    } catch (const std::exception &error) {
        qWarning() << "Colour dialog failed:" << error.what();
        return false;
    }
}

} // namespace

void RGBToHSL(TColor AColor, double &AHue, double &ASaturation, double &ALightness)
{
    const double r = Red(AColor) / 255.0;
    const double g = Green(AColor) / 255.0;
    const double b = Blue(AColor) / 255.0;
    const double max = std::max({r, g, b});
    const double min = std::min({r, g, b});
    ALightness = (max + min) / 2;
    // Greys leave here: they have no hue, and the divisions by d below would divide by zero.
    if (max == min) {
        AHue = 0;
        ASaturation = 0;
        return;
    }
    // For RGB(0, 0x80, 0xCC) max is 0.8 and min 0, so lightness is 0.4 and saturation 1. Blue
    // leads, so hue is (0 - 0.502) / 0.8 + 4 = 3.37, or 0.562 after the division by 6.
    const double d = max - min;
    ASaturation = ALightness < 0.5 ? d / (max + min) : d / (2 - max - min);
    double hue;
    if (r == max)
        hue = (g - b) / d;
    else if (g == max)
        hue = (b - r) / d + 2;
    else
        hue = (r - g) / d + 4;
    hue /= 6;
    // Negative only when red leads and blue exceeds green: RGB(255, 0, 128) gives -0.084, which
    // becomes 0.916.
    if (hue < 0)
        hue += 1;
    AHue = hue;
}

TColor HSLToRGB(double AHue, double ASaturation, double ALightness)
{
    if (ASaturation == 0) {
        const int grey = RoundChannel(ALightness * 255);
        return RGB(grey, grey, grey);
    }
    // q and p lie equally far above and below the lightness. Pure red (0, 1, 0.5) gives q = 1 and
    // p = 0; red is then read at 1/3 and gets q, green at 0 and gets p.
    const double q = ALightness <= 0.5 ? ALightness * (1 + ASaturation) : ALightness + ASaturation - ALightness * ASaturation;
    const double p = 2 * ALightness - q;
    return RGB(RoundChannel(HueToChannel(p, q, AHue + 1.0 / 3.0) * 255), RoundChannel(HueToChannel(p, q, AHue) * 255),
               RoundChannel(HueToChannel(p, q, AHue - 1.0 / 3.0) * 255));
}

// Black with factor 0.5 reaches lightness 0.5, and 127.5 rounds to the even 128, giving 0x808080.
TColor LightenColor(TColor AColor, double AFactor)
{
    double hue, saturation, lightness;
    RGBToHSL(AColor, hue, saturation, lightness);
    lightness = std::min(1.0, lightness + (1 - lightness) * AFactor);
    return HSLToRGB(hue, saturation, lightness);
}

quint32 ChooseByColorBrightness(TColor AColor, quint32 AIfLight, quint32 AIfDark)
{
    // Pure green weighs 149.7 and counts as light, pure blue weighs 29.1 and counts as dark.
    const double brightness = 0.299 * Red(AColor) + 0.587 * Green(AColor) + 0.114 * Blue(AColor);
    return brightness > 127 ? AIfLight : AIfDark;
}

TColor RGBAToColor(quint32 AValue)
{
    return RGB(int((AValue >> 24) & 0xFF), int((AValue >> 16) & 0xFF), int((AValue >> 8) & 0xFF));
}

QList<TColor> DefaultCustomColors()
{
    QList<TColor> colors = {RGB(0xFF, 0x9D, 0x9D), RGB(0xFF, 0xD6, 0x93), RGB(0xFF, 0xFF, 0x84),
                            RGB(0xC8, 0xFF, 0xA0), RGB(0xBE, 0xDC, 0xFF), RGB(0xFF, 0xC8, 0xFF),
                            RGB(0x10, 0x5C, 0x9A), RGB(0x00, 0x80, 0xCC), RGB(0xFF, 0xF0, 0x45)};
    // Slots beyond the listed colours become black, so callers can index every slot up to
    // CustomColorCount.
    while (colors.size() < CustomColorCount)
        colors.append(0);
    return colors;
}

QList<TColor> LoadCustomColors()
{
    zplatform::SettingsKey key;
    if (!key.openReadOnly(zplatform::SettingsRoot::CurrentUser, CustomColorsKeyPath()))
        return DefaultCustomColors();
    return ReadCustomColors(key);
}

bool ShowColorDialog(QWidget *AOwner, TColor AInitial, TColor &AColor) { return RunColorDialog(AOwner, AInitial, AColor); }

bool ShowColorDialogHooked(QWidget *AOwner, TColor AInitial, TColor &AColor)
{
    return RunColorDialog(AOwner, AInitial, AColor);
}

TColorDialogReplacement &ColorDialogReplacement()
{
    // Created on first use and empty until assigned. An empty function tests false, which sends
    // RunColorDialog to the real dialog.
    static TColorDialogReplacement replacement;
    return replacement;
}
