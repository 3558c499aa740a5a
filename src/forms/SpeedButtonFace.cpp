/*
 * Reads a dark button's six colours from its properties by name and paints its face from them.
 * DarkSpeedButtonColors gives the colours, or nothing when the button is not dark;
 * SpeedButtonFaceColor picks the fill for a state, and PaintSpeedButtonFace draws it, using the
 * parent's colour where there is no fill and around the corners.
 */
#include "SpeedButtonFace.h"

#include "PublishedProperties.h"

#include <QPainter>
#include <QWidget>

namespace {

// A property the class declares, or one the theme gave the button.
bool carries(const QWidget *button, const char *name)
{
    return publishes(button, name) || button->dynamicPropertyNames().contains(name);
}

TColor colorByName(const QWidget *button, const char *name)
{
    // A colour the button does not carry reads as 0, which is black, so the caller always gets a
    // full set.
    return carries(button, name) ? TColor(button->property(name).toUInt()) : TColor(0);
}

} // namespace

std::optional<TSpeedButtonColors> DarkSpeedButtonColors(const QWidget *Button)
{
    if (!Button || !carries(Button, "DarkTheme") || !Button->property("DarkTheme").toBool())
        return std::nullopt;
    TSpeedButtonColors colors;
    colors.ColorBG = colorByName(Button, "ColorBG");
    colors.ColorButtonHot = colorByName(Button, "ColorButtonHot");
    colors.ColorButtonClick = colorByName(Button, "ColorButtonClick");
    colors.ColorButtonPressed = colorByName(Button, "ColorButtonPressed");
    colors.ColorBorder = colorByName(Button, "ColorBorder");
    colors.ColorDisabledBorder = colorByName(Button, "ColorDisabledBorder");
    return colors;
}

std::optional<TColor> SpeedButtonFaceColor(const TSpeedButtonColors &Colors, TSpeedButtonState State, bool Flat)
{
    switch (State) {
    case TSpeedButtonState::Latched: return Colors.ColorButtonPressed;
    case TSpeedButtonState::Clicked: return Colors.ColorButtonClick;
    case TSpeedButtonState::Hot: return Colors.ColorButtonHot;
    case TSpeedButtonState::Normal:
    case TSpeedButtonState::Disabled: break;
    }
    // Only the idle and disabled states get here. A button that is not flat always has a fill,
    // which PaintSpeedButtonFace relies on when it dereferences the result.
    if (Flat)
        return std::nullopt;
    return Colors.ColorBG;
}

void PaintSpeedButtonFace(QPainter *Painter, const QRect &Rect, const TSpeedButtonColors &Colors,
                          TSpeedButtonState State, bool Flat, TColor ParentColor)
{
    const std::optional<TColor> face = SpeedButtonFaceColor(Colors, State, Flat);
    Painter->save();
    if (Flat) {
        Painter->fillRect(Rect, ColorToQColor(face.value_or(ParentColor)));
        Painter->restore();
        return;
    }
    // The parent shows around the rounded corners.
    Painter->fillRect(Rect, ColorToQColor(ParentColor));
    Painter->setRenderHint(QPainter::Antialiasing, true);
    const TColor border = State == TSpeedButtonState::Disabled ? Colors.ColorDisabledBorder : Colors.ColorBorder;
    Painter->setPen(QPen(ColorToQColor(border), 1));
    Painter->setBrush(ColorToQColor(*face));
    // One pixel inside the bounds, 8 x 8 corner ellipses.
    const QRectF shape = QRectF(Rect.adjusted(1, 1, -1, -1)).adjusted(0.5, 0.5, -0.5, -0.5);
    // The extra half pixel centres the one-pixel pen on whole pixels: a 24 x 24 rect at 0,0 gives
    // a shape from 1.5 to 22.5, so the ring covers 1 to 2 and 22 to 23.
    Painter->drawRoundedRect(shape, 4, 4);
    Painter->restore();
}
