// The system colours the data grid uses, by the numbers of the colour values
// (a value with high byte 0xFF names a system colour; see DBGrid.h).
#pragma once

#include "ColorTypes.h"

namespace dbgridcolors {

inline constexpr TColor SystemColorFlag = 0xFF000000;
inline constexpr TColor SysWindow = SystemColorFlag | 5;
inline constexpr TColor SysWindowText = SystemColorFlag | 8;
inline constexpr TColor SysHighlight = SystemColorFlag | 13;
inline constexpr TColor SysHighlightText = SystemColorFlag | 14;
inline constexpr TColor SysBtnFace = SystemColorFlag | 15;

} // namespace dbgridcolors
