// Colour services shared by the owner-drawn controls and the colour pickers:
// lightening a colour in the HSL model, choosing a value by a background's
// brightness, the core library's RGBA colours, and the colour dialog whose
// sixteen custom colours are kept in the settings store between runs.
//
// Colours are 0x00BBGGRR values (TColor). The conversions are pure and run
// on any thread; the dialog runs on the main thread and reports every
// failure as false.
#pragma once

#include "ColorTypes.h"

#include <QList>

#include <functional>

class QWidget;

// Hue, saturation and lightness in 0 ... 1.
void RGBToHSL(TColor AColor, double &AHue, double &ASaturation, double &ALightness);
// Channels rounded half to even.
TColor HSLToRGB(double AHue, double ASaturation, double ALightness);
// The lightness moved towards 1 by AFactor (0 ... 1); hue and saturation
// stay. Factor 0 keeps the colour, 1 gives white.
TColor LightenColor(TColor AColor, double AFactor);
// AIfLight when the colour's brightness (0.299 R + 0.587 G + 0.114 B) is
// above 127, else AIfDark. The value is read as given: a system colour
// constant is not resolved first.
quint32 ChooseByColorBrightness(TColor AColor, quint32 AIfLight, quint32 AIfDark);
// 0xRRGGBBAA of the core library as a colour; alpha is dropped.
TColor RGBAToColor(quint32 AValue);

// The key below the options key that keeps the dialog's custom colours, as
// "CustomColor1" ... "CustomColor16".
inline constexpr char CustomColorsKeyName[] = "CustomColors";
inline constexpr int CustomColorCount = 16;
// The sixteen custom colours: the stored ones, and the defaults for slots
// that have none.
QList<TColor> LoadCustomColors();
// The defaults of the sixteen slots.
QList<TColor> DefaultCustomColors();

// Shows the colour dialog, fully open, with the stored custom colours and
// AInitial chosen. OK sets AColor and stores all sixteen custom colours (the
// user may have changed them); Cancel stores nothing. False when the user
// cancelled or the settings store cannot be opened.
bool ShowColorDialog(QWidget *AOwner, TColor AInitial, TColor &AColor);
// The same dialog, for the colour picker's button for more colours.
bool ShowColorDialogHooked(QWidget *AOwner, TColor AInitial, TColor &AColor);

// Replaces the dialog's answer while set (tests): it receives the dialog's
// colour and custom colours, edits them as a user would, and returns true
// for OK.
using TColorDialogReplacement = std::function<bool(TColor &AColor, QList<TColor> &ACustomColors)>;
TColorDialogReplacement &ColorDialogReplacement();
