// The colour value shared by every layer: 0x00BBGGRR as the colour records of
// forms, settings and the core library store it, with clNone for "no colour".
#pragma once

#include <QtGlobal>

using TColor = quint32;

inline constexpr TColor clNone = 0x1FFFFFFF;

inline constexpr TColor RGBColor(int r, int g, int b) { return TColor(r | (g << 8) | (b << 16)); }
