// The texts of the colour window: what a pasted text means, what is copied,
// and the ten recent colours as the settings store keeps them (eight
// upper-case hexadecimal digits RRGGBBAA under "ColorPicker", values
// "Color0" to "Color9", most recent first). Colours are 0x00BBGGRR values,
// opacity a percentage. Pure functions; any thread.
#pragma once

#include "ThemeColors.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

struct STPickedColor {
    TColor Color = 0;
    int Opacity = 100;
    bool operator==(const STPickedColor &) const = default;
};

inline constexpr int RecentColorCount = 10;
inline const QString ColorPickerRegistryKey = QStringLiteral("Software\\Brevandt\\ZelmoraPlotforge\\ColorPicker");

// The alpha byte of an opacity (truncated) and the opacity a stored alpha
// reads back as (rounded up, so that a stored opacity reads back unchanged).
int AlphaOfOpacity(int opacity);
int OpacityOfStoredAlpha(int alpha);

// The colour a pasted text gives, with its opacity clamped to 0 to 100;
// nullopt for a text in none of the accepted forms: "#RRGGBB", "RRGGBB",
// "RRGGBBAA", and red, green, blue with an optional opacity ("50%", a
// fraction up to 1 in the locale's decimal form, or an alpha byte),
// separated by commas or else by blanks. An alpha byte (the fourth number or
// the last hexadecimal pair) becomes a percentage truncated, or rounded up
// with AlphaRoundedUp (so that 0x80 reads as 51).
enum TAlphaReading { AlphaTruncated, AlphaRoundedUp };
std::optional<STPickedColor> ParseColorText(const QString &text, const QLocale &locale = QLocale(),
                                            TAlphaReading alphaReading = AlphaTruncated);

// What Copy puts on the clipboard: RRGGBB, with the alpha's two digits when
// the window offers opacity.
QString ColorClipboardText(TColor color, bool includeOpacity, int opacity);

// One stored recent colour and how a stored text reads; a pair that is
// missing or not hexadecimal counts as 255.
QString RecentColorText(const STPickedColor &entry);
STPickedColor ReadRecentColorText(const QString &text);

// The recent list after confirming chosen: it moves to the front; an equal
// entry already in the list at d leaves the entries after d in place,
// otherwise the tenth is dropped. Without opacity an entry is equal only
// when its opacity is 100.
QList<STPickedColor> PushRecentColor(const QList<STPickedColor> &recent, const STPickedColor &chosen,
                                     bool includeOpacity);
