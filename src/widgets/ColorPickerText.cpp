/*
 * Translates between the window's colour values and their text forms, and reorders the recent
 * list. Parsing marks an unreadable part with a negative number and rejects the whole text at the
 * end, while stored colours are read leniently, with 255 in place of a bad pair. Both share the
 * same hexadecimal and alpha helpers.
 */
#include "ColorPickerText.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

TColor rgb(int red, int green, int blue)
{
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}

int integerOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

int hexPair(const QString &text, int at, int fallback)
{
    bool ok = false;
    const int value = text.mid(at, 2).toInt(&ok, 16);
    // The length check matters for texts with an odd end: a lone "F" would convert to 15 but is
    // not a pair.
    return ok && text.mid(at, 2).size() == 2 ? value : fallback;
}

QString hex2(int value) { return QStringLiteral("%1").arg(value & 0xFF, 2, 16, QLatin1Char('0')).toUpper(); }

// Red, green, blue and an optional fourth part giving the opacity.
int opacityOfAlpha(int alpha, TAlphaReading reading)
{
    // Alpha 127, stored for opacity 50, gives 12700 / 255 = 49 truncated but (12700 + 254) / 255 =
    // 50 rounded up.
    return reading == AlphaRoundedUp ? (alpha * 100 + 254) / 255 : alpha * 100 / 255;
}

std::optional<STPickedColor> fromParts(const QStringList &parts, const QLocale &locale, TAlphaReading reading)
{
    if (parts.size() < 3)
        return std::nullopt;
    const int red = integerOr(parts[0], -1);
    const int green = integerOr(parts[1], -1);
    const int blue = integerOr(parts[2], -1);
    int opacity = 100;
    if (parts.size() > 3) {
        const QString fourth = parts[3].trimmed();
        bool isFraction = false;
        const double fraction = locale.toDouble(fourth, &isFraction);
        // The order of the tests decides what the fourth part means: "50%" is 50, "0.5" (with a
        // decimal point locale) is 50, and "128" is an alpha byte giving 50. A plain "1" counts as
        // the fraction and means fully opaque.
        if (fourth.contains(QLatin1Char('%')))
            opacity = integerOr(fourth.left(fourth.indexOf(QLatin1Char('%'))), -1);
        else if (isFraction && fraction <= 1)
            opacity = int(std::floor(fraction * 100));
        else
            opacity = integerOr(fourth, -1) >= 0 ? opacityOfAlpha(integerOr(fourth, -1), reading) : -100;
    }
    if (red < 0 || green < 0 || blue < 0 || opacity < 0)
        return std::nullopt;
    return STPickedColor{rgb(red, green, blue), std::clamp(opacity, 0, 100)};
}

} // namespace

int AlphaOfOpacity(int opacity) { return std::clamp(opacity, 0, 100) * 255 / 100; }

int OpacityOfStoredAlpha(int alpha) { return opacityOfAlpha(alpha, AlphaRoundedUp); }

std::optional<STPickedColor> ParseColorText(const QString &text, const QLocale &locale, TAlphaReading alphaReading)
{
    if (text.isEmpty() || text == QStringLiteral("#"))
        return std::nullopt;
    // Commas are tried before blanks so that "255, 0, 0" splits into three parts; the blanks left
    // over are trimmed from each number.
    if (text.contains(QLatin1Char(',')))
        return fromParts(text.split(QLatin1Char(',')), locale, alphaReading);
    if (text.contains(QLatin1Char(' ')))
        return fromParts(text.split(QLatin1Char(' ')), locale, alphaReading);
    const QString digits = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
    if (digits.size() != 6 && digits.size() != 8)
        return std::nullopt;
    const int red = hexPair(digits, 0, -1), green = hexPair(digits, 2, -1), blue = hexPair(digits, 4, -1);
    int opacity = 100;
    if (digits.size() == 8) {
        const int alpha = hexPair(digits, 6, -1);
        opacity = alpha >= 0 ? opacityOfAlpha(alpha, alphaReading) : -1;
    }
    if (red < 0 || green < 0 || blue < 0 || opacity < 0)
        return std::nullopt;
    return STPickedColor{rgb(red, green, blue), opacity};
}

QString ColorClipboardText(TColor color, bool includeOpacity, int opacity)
{
    QString text = hex2(int(color & 0xFF)) + hex2(int((color >> 8) & 0xFF)) + hex2(int((color >> 16) & 0xFF));
    if (includeOpacity)
        text += hex2(AlphaOfOpacity(opacity));
    return text;
}

QString RecentColorText(const STPickedColor &entry) { return ColorClipboardText(entry.Color, true, entry.Opacity); }

STPickedColor ReadRecentColorText(const QString &text)
{
    const int red = hexPair(text, 0, 255), green = hexPair(text, 2, 255), blue = hexPair(text, 4, 255);
    return STPickedColor{rgb(red, green, blue), OpacityOfStoredAlpha(hexPair(text, 6, 255))};
}

QList<STPickedColor> PushRecentColor(const QList<STPickedColor> &recent, const STPickedColor &chosen,
                                     bool includeOpacity)
{
    const STPickedColor front{chosen.Color, includeOpacity ? chosen.Opacity : 100};
    // d is the position of an equal entry, or -1 when there is none.
    qsizetype d = -1;
    for (qsizetype i = 0; i < recent.size() && d < 0; ++i)
        if (recent[i].Color == front.Color && recent[i].Opacity == front.Opacity)
            d = i;
    QList<STPickedColor> result{front};
    for (int i = 1; i < RecentColorCount; ++i) {
        // Slots up to d take their left neighbour and later slots keep their entry. With d = 3,
        // slots 1 to 3 receive entries 0 to 2 and slots 4 to 9 stay. With d = -1 everything shifts
        // and the last entry falls out. A short list is filled up with opaque white.
        const qsizetype from = d < 0 || d >= i ? i - 1 : i;
        result.append(from < recent.size() ? recent[from] : STPickedColor{0xFFFFFF, 100});
    }
    return result;
}
