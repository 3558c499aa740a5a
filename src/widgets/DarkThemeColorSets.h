// The colour sets that several dark-theme controls publish alike: the
// border of a control with a frame, and the caption of a check box or radio
// button. A control takes the set as a base and publishes its colours with
// the matching property list, so the theme dispatcher finds them by the
// same names on each. Colours are 0x00BBGGRR values.
#pragma once

#include "ThemeColors.h"

#include <QColor>

#include <optional>

// The border in each state of the control: normal, mouse over, focused and
// disabled.
struct TDarkThemeBorderColors {
    bool FDarkTheme = false;
    TColor FColorBorder = 0;
    TColor FColorBorderHot = 0;
    TColor FColorBorderFocused = 0;
    TColor FColorBorderDisabled = 0;
};

#define ZELMORA_DARK_BORDER_PROPERTIES                                                                                \
    Q_PROPERTY(TColor ColorBorder MEMBER FColorBorder)                                                                 \
    Q_PROPERTY(TColor ColorBorderHot MEMBER FColorBorderHot)                                                           \
    Q_PROPERTY(TColor ColorBorderFocused MEMBER FColorBorderFocused)                                                   \
    Q_PROPERTY(TColor ColorBorderDisabled MEMBER FColorBorderDisabled)

// The caption of a box with a mark beside it, and the dotted focus
// rectangle around the caption.
struct TDarkThemeCaptionColors {
    bool FDarkTheme = false;
    TColor FColorText = 0x000000;
    TColor FColorDisabledText = 0x808080;
    // The dotted pen's colour, taken from ColorText at the first dark paint
    // and kept from then on.
    std::optional<QColor> FDotPenColor;
};

#define ZELMORA_DARK_CAPTION_PROPERTIES                                                                               \
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)                                                                       \
    Q_PROPERTY(TColor ColorText MEMBER FColorText)                                                                     \
    Q_PROPERTY(TColor ColorDisabledText MEMBER FColorDisabledText)
