/*
 * Supplies the colours of charts: the series colours of a numbered palette and the fixed colours
 * of each theme. seriesColor and colorSeriesTemplate both pick their palette through palette(), so
 * they agree on what a number means.
 */
#include "ChartPalette.h"

#include "ChartPalettes.h"

#include <algorithm>

namespace tarn {

namespace {

// Numbers start at 1; zero and numbers past the end fall back to the first palette.
const std::uint32_t (&palette(std::uint32_t colorTemplate))[10]
{
    if (colorTemplate >= 1 && colorTemplate <= std::uint32_t(PaletteCount))
        return zabi::ChartPalettes[colorTemplate - 1].colors;
    return zabi::ChartPalettes[0].colors;
}

} // namespace

QList<std::uint32_t> colorSeriesTemplate(std::uint32_t colorTemplate)
{
    const auto &colours = palette(colorTemplate);
    return QList<std::uint32_t>(std::begin(colours), std::end(colours));
}

// Past the tenth series the palette repeats in changed shades: index 23 takes entry 3 with factor
// 150. The lift for dark themes comes last and aims at a brightness of 0.55, so 0.25 gets factor
// 220.
QColor seriesColor(std::uint32_t colorTemplate, int index, ChartTheme theme)
{
    const auto &colours = palette(colorTemplate);
    if (index < 0)
        index = 0;
    const int size = int(std::size(colours));
    QColor colour = QColor::fromRgb(QRgb(colours[index % size]));
    const int round = index / size;
    if (round > 0) {
        const int factor = 100 + 25 * round;
        colour = theme == ChartTheme::Dark ? colour.lighter(factor) : colour.darker(factor);
    }
    // On the dark background the darkest palette colours would vanish;
    // they are lifted until they stand out.
    if (theme == ChartTheme::Dark && colour.valueF() < 0.5)
        colour = colour.lighter(int(100 * 0.55 / std::max(0.1f, colour.valueF())));
    return colour;
}

ThemeColors themeColors(ChartTheme theme)
{
    if (theme == ChartTheme::Dark) {
        // Filled by position, so both themes must list their colours in the same order.
        return {QColor(0x26, 0x26, 0x26), QColor(0xE8, 0xE8, 0xE8), QColor(0xA3, 0xA3, 0xA3),
                QColor(0x3B, 0x3B, 0x3B), QColor(0x66, 0x66, 0x66), QColor(0x33, 0x33, 0x33),
                QColor(0x3C, 0xC4, 0x7C), QColor(0xF0, 0x5D, 0x5E)};
    }
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0x22, 0x28, 0x31), QColor(0x6B, 0x72, 0x80),
            QColor(0xE6, 0xE8, 0xEC), QColor(0xA0, 0xA6, 0xB0), QColor(0xF2, 0xF4, 0xF7),
            QColor(0x1E, 0x9E, 0x5A), QColor(0xD9, 0x3B, 0x3B)};
}

} // namespace tarn
