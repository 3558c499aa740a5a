// Colours as the window code writes them: 0x00BBGGRR values, or one of the
// system colours (high byte 0xFF, low byte the system colour's number), which
// stand for whatever the current system palette holds.
//
// A control's "colour" is its background and its "font colour" the colour of
// its text. On Qt both live in the control's palette; SetControlColor and
// SetControlFontColor write the palette roles that the control's kind paints
// with (an edit's base, a panel's window, a combo box's base and button ...),
// and ControlColor and ControlFontColor read them back. A system colour
// written this way takes the application palette's colours of that role,
// group by group, so the light theme looks exactly as Qt draws it.
#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

class QWidget;

#include "ColorTypes.h"

inline constexpr TColor clSystemColor = 0xFF000000;

inline constexpr TColor clScrollBar = clSystemColor | 0;
inline constexpr TColor clActiveCaption = clSystemColor | 2;
inline constexpr TColor clMenu = clSystemColor | 4;
inline constexpr TColor clWindow = clSystemColor | 5;
inline constexpr TColor clMenuText = clSystemColor | 7;
inline constexpr TColor clWindowText = clSystemColor | 8;
inline constexpr TColor clActiveBorder = clSystemColor | 10;
inline constexpr TColor clHighlight = clSystemColor | 13;
inline constexpr TColor clHighlightText = clSystemColor | 14;
inline constexpr TColor clBtnFace = clSystemColor | 15;
inline constexpr TColor clBtnShadow = clSystemColor | 16;
inline constexpr TColor clGrayText = clSystemColor | 17;
inline constexpr TColor clBtnText = clSystemColor | 18;
inline constexpr TColor clInactiveCaptionText = clSystemColor | 19;
inline constexpr TColor clBtnHighlight = clSystemColor | 20;
inline constexpr TColor clMenuHighlight = clSystemColor | 29;
inline constexpr TColor clMenuBar = clSystemColor | 30;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;

inline constexpr bool IsSystemColor(TColor color) { return (color & 0xFF000000) == clSystemColor; }

// The RGB value (0x00BBGGRR) of a colour; a system colour is read from the
// application palette's active group.
TColor ColorToRGB(TColor color);
// The palette colour of a colour value in one colour group.
QColor ColorToQColor(TColor color, QPalette::ColorGroup group = QPalette::Active);
// The 0x00BBGGRR value of a Qt colour (alpha dropped).
TColor QColorToColor(const QColor &color);

// A control's background and text colour, as described above. Writing the
// background also makes the control fill it.
void SetControlColor(QWidget *control, TColor color);
void SetControlFontColor(QWidget *control, TColor color);
// The text colour of a disabled control; a system colour stands for the
// system's own disabled text.
void SetControlDisabledFontColor(QWidget *control, TColor color);
TColor ControlColor(const QWidget *control);
TColor ControlFontColor(const QWidget *control);
