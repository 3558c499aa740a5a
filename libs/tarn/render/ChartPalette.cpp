#include "ChartPalette.h"

#include <algorithm>

namespace tarn {

namespace {

// Each palette: ten colours, the first few strongly apart from each other.
const std::uint32_t kPalettes[PaletteCount][10] = {
    // Clear: saturated hues spread round the wheel.
    {0x3A7BD5, 0xF5A623, 0x2EB88A, 0xE5484D, 0x8E6BD8, 0x1FB5C9, 0xF27BB0, 0x8A9A5B, 0xB5835A, 0x6B7A8F},
    // Sea: blues and greens.
    {0x1C7C9C, 0x20BF55, 0x5CC8D7, 0x0B4F6C, 0x3E8E7E, 0x01A7D9, 0x7FD1AE, 0x256D85, 0x9AD0EC, 0x2F9E6E},
    // Dusk: reds, oranges and yellows.
    {0xD1495B, 0xEDAE49, 0x8F2D56, 0xF26430, 0xF9DC5C, 0xC44536, 0xFFB677, 0x772E25, 0xE76F51, 0xB5838D},
    // Woods: greens and earth.
    {0x2D6A4F, 0xD4A373, 0x52B788, 0x8C6D46, 0x95D5B2, 0x6B705C, 0x40916C, 0xBC8A5F, 0x1B4332, 0xB7B7A4},
    // Soft: pastels.
    {0x8EC5E8, 0xF7B7A3, 0xB5E2B0, 0xF9D98C, 0xC9B6E4, 0x9FD8D6, 0xF4A6C6, 0xD8C3A5, 0xA7B8F2, 0xE2E2A0},
    // Bright: strong, high-contrast colours.
    {0x0066FF, 0xFF3366, 0x00CC99, 0xFFAA00, 0x9933FF, 0x00B8E6, 0xFF6600, 0x66CC00, 0xCC0099, 0x3D3D99},
    // Blues: one hue in steps of lightness.
    {0x1E5A96, 0x77B0E6, 0x123C69, 0x4F95D9, 0xA3CBF0, 0x2E78C2, 0x5D7FA3, 0xBCD0E3, 0x2A4D6E, 0x8AA6C4},
    // Muted: calm, greyed colours.
    {0x5B5F97, 0xE0A458, 0x4A7C59, 0xFF6B6C, 0x7D8491, 0xC97B63, 0x3C6E71, 0xB8B8D1, 0xA26769, 0xFFC145},
};

const std::uint32_t (&palette(std::uint32_t colorTemplate))[10]
{
    if (colorTemplate >= 1 && colorTemplate <= std::uint32_t(PaletteCount))
        return kPalettes[colorTemplate - 1];
    return kPalettes[0];
}

} // namespace

QList<std::uint32_t> colorSeriesTemplate(std::uint32_t colorTemplate)
{
    const auto &colours = palette(colorTemplate);
    return QList<std::uint32_t>(std::begin(colours), std::end(colours));
}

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
        return {QColor(0x26, 0x26, 0x26), QColor(0xE8, 0xE8, 0xE8), QColor(0xA3, 0xA3, 0xA3),
                QColor(0x3B, 0x3B, 0x3B), QColor(0x66, 0x66, 0x66), QColor(0x33, 0x33, 0x33),
                QColor(0x3C, 0xC4, 0x7C), QColor(0xF0, 0x5D, 0x5E)};
    }
    return {QColor(0xFF, 0xFF, 0xFF), QColor(0x22, 0x28, 0x31), QColor(0x6B, 0x72, 0x80),
            QColor(0xE6, 0xE8, 0xEC), QColor(0xA0, 0xA6, 0xB0), QColor(0xF2, 0xF4, 0xF7),
            QColor(0x1E, 0x9E, 0x5A), QColor(0xD9, 0x3B, 0x3B)};
}

} // namespace tarn
