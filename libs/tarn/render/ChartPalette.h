// The colours charts are drawn in: the eight series palettes that a chart's
// colour template chooses, and the colours of the light and dark themes.
#pragma once

#include "ChartTable.h"

#include <QColor>
#include <QList>

#include <cstdint>

namespace tarn {

// The palettes behind the colour templates, as 0x00RRGGBB values (shared
// with the core library, ChartPalettes.h).
inline constexpr int PaletteCount = 8;

// The colours of template colorTemplate (a TCMChartsColorSeriesTemplate
// ordinal, 1 to 8); 0 and out-of-range ordinals give the first palette.
QList<std::uint32_t> colorSeriesTemplate(std::uint32_t colorTemplate);

// Series index's colour: the palette's colours in turn, and after the
// palette runs out the same colours again, lighter (dark theme) or darker
// (light theme) each round so that neighbours stay apart.
QColor seriesColor(std::uint32_t colorTemplate, int index, ChartTheme theme = ChartTheme::Light);

struct ThemeColors {
    QColor background;
    QColor text;
    QColor mutedText;
    QColor grid;
    QColor axis;
    QColor surface;  // table headers, gauge tracks, control items
    QColor positive; // rises and reached targets
    QColor negative; // falls and missed targets
};

ThemeColors themeColors(ChartTheme theme);

} // namespace tarn
