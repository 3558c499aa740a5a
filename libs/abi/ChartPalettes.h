// The colour palettes of charts, one per colour-series template
// (TCMChartsColorSeriesTemplate Palette1 to Palette8): the colours the core
// library keeps for a chart and offers in its pickers are the ones the
// charts library draws the chart in. Colours are 0x00RRGGBB; each palette
// has ten, the first few strongly apart from each other.
//
// A series colour that a chart keeps of its own may also be translucent:
// 0xTTRRGGBB, TT being how transparent it is (255 - alpha). Colours kept
// before charts had an opacity have TT = 0 and so stay opaque.
#pragma once

#include <cstdint>

namespace zabi {

inline constexpr int ChartPaletteCount = 8;
inline constexpr int ChartPaletteSize = 10;

struct ChartPalette {
    const char *name; // what a user picks it by
    std::uint32_t colors[ChartPaletteSize];
};

inline constexpr ChartPalette ChartPalettes[ChartPaletteCount] = {
    // Saturated hues spread round the wheel.
    {"Clear", {0x3A7BD5, 0xF5A623, 0x2EB88A, 0xE5484D, 0x8E6BD8, 0x1FB5C9, 0xF27BB0, 0x8A9A5B, 0xB5835A, 0x6B7A8F}},
    // Blues and greens.
    {"Sea", {0x1C7C9C, 0x20BF55, 0x5CC8D7, 0x0B4F6C, 0x3E8E7E, 0x01A7D9, 0x7FD1AE, 0x256D85, 0x9AD0EC, 0x2F9E6E}},
    // Reds, oranges and yellows.
    {"Dusk", {0xD1495B, 0xEDAE49, 0x8F2D56, 0xF26430, 0xF9DC5C, 0xC44536, 0xFFB677, 0x772E25, 0xE76F51, 0xB5838D}},
    // Greens and earth.
    {"Woods", {0x2D6A4F, 0xD4A373, 0x52B788, 0x8C6D46, 0x95D5B2, 0x6B705C, 0x40916C, 0xBC8A5F, 0x1B4332, 0xB7B7A4}},
    // Pastels.
    {"Soft", {0x8EC5E8, 0xF7B7A3, 0xB5E2B0, 0xF9D98C, 0xC9B6E4, 0x9FD8D6, 0xF4A6C6, 0xD8C3A5, 0xA7B8F2, 0xE2E2A0}},
    // Strong, high-contrast colours.
    {"Bright", {0x0066FF, 0xFF3366, 0x00CC99, 0xFFAA00, 0x9933FF, 0x00B8E6, 0xFF6600, 0x66CC00, 0xCC0099, 0x3D3D99}},
    // One hue in steps of lightness.
    {"Blues", {0x1E5A96, 0x77B0E6, 0x123C69, 0x4F95D9, 0xA3CBF0, 0x2E78C2, 0x5D7FA3, 0xBCD0E3, 0x2A4D6E, 0x8AA6C4}},
    // Calm, greyed colours.
    {"Muted", {0x5B5F97, 0xE0A458, 0x4A7C59, 0xFF6B6C, 0x7D8491, 0xC97B63, 0x3C6E71, 0xB8B8D1, 0xA26769, 0xFFC145}},
};

inline constexpr std::int32_t packSeriesColor(std::uint32_t rgb, int alpha)
{
    const std::uint32_t clamped = alpha < 0 ? 0u : alpha > 255 ? 255u : std::uint32_t(alpha);
    return std::int32_t((255u - clamped) << 24 | (rgb & 0xFFFFFFu));
}

inline constexpr std::uint32_t seriesColorRgb(std::int32_t color) { return std::uint32_t(color) & 0xFFFFFFu; }

inline constexpr int seriesColorAlpha(std::int32_t color) { return 255 - int(std::uint32_t(color) >> 24); }

} // namespace zabi
