// The face of a speed button in the dark theme, painted in one place for
// every speed-button class.
//
// A class takes part by publishing a Boolean "DarkTheme" and the six colours
// "ColorBG", "ColorButtonHot", "ColorButtonClick", "ColorButtonPressed",
// "ColorBorder" and "ColorDisabledBorder", which the theme writes by name; a
// plain tool button of a window gets the same properties from the theme;
// the application style then paints the face of such a button while its
// DarkTheme is true, and the button's picture and caption over it. A flat
// button is filled with its state colour and shows its parent's colour when
// idle or disabled, without a border; any other button is a rounded face
// (8 x 8 corners, one pixel inside its bounds) in its state colour with a
// one-pixel ring in its border colour. Every other button keeps the style's
// own painting.
//
// Main thread only.
#pragma once

#include "ThemeColors.h"

#include <QToolButton>

#include <optional>

class QPainter;
class QRect;
class QWidget;

enum class TSpeedButtonState { Normal, Hot, Clicked, Latched, Disabled };

struct TSpeedButtonColors {
    TColor ColorBG = 0;
    TColor ColorButtonHot = 0;
    TColor ColorButtonClick = 0;
    TColor ColorButtonPressed = 0;
    TColor ColorBorder = 0;
    TColor ColorDisabledBorder = 0;
};

// The colours of a button that carries DarkTheme (declared by its class or
// given by the theme) while it is true; nothing otherwise.
std::optional<TSpeedButtonColors> DarkSpeedButtonColors(const QWidget *Button);

// The colour a face is filled with in a state; nothing for a flat button
// that is idle or disabled (it shows its parent).
std::optional<TColor> SpeedButtonFaceColor(const TSpeedButtonColors &Colors, TSpeedButtonState State, bool Flat);

void PaintSpeedButtonFace(QPainter *Painter, const QRect &Rect, const TSpeedButtonColors &Colors,
                          TSpeedButtonState State, bool Flat, TColor ParentColor);

// A speed button that publishes DarkTheme and the six colours, so that the
// theme writes them and the face above is painted from them.
class TThemedSpeedButton : public QToolButton
{
    Q_OBJECT
    Q_PROPERTY(bool DarkTheme MEMBER FDarkTheme)
    Q_PROPERTY(TColor ColorBG MEMBER FColorBG)
    Q_PROPERTY(TColor ColorButtonPressed MEMBER FColorButtonPressed)
    Q_PROPERTY(TColor ColorButtonHot MEMBER FColorButtonHot)
    Q_PROPERTY(TColor ColorButtonClick MEMBER FColorButtonClick)
    Q_PROPERTY(TColor ColorBorder MEMBER FColorBorder)
    Q_PROPERTY(TColor ColorDisabledBorder MEMBER FColorDisabledBorder)

public:
    using QToolButton::QToolButton;
    bool DarkTheme() const { return FDarkTheme; }
    void SetDarkTheme(bool Value) { FDarkTheme = Value; }

protected:
    bool FDarkTheme = false;
    TColor FColorBG = 0;
    TColor FColorButtonPressed = 0;
    TColor FColorButtonHot = 0;
    TColor FColorButtonClick = 0;
    TColor FColorBorder = 0;
    TColor FColorDisabledBorder = 0;
};
