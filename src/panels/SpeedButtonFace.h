// The faces that the property panel paints for its palette and interaction
// speed buttons: the button's picture and caption (palette) or picture and
// drop-down arrow (interaction) on the panel's background, drawn once into
// the button's glyph. Main thread only; a button of another form is left
// alone.
#pragma once

#include <QColor>

class TControlSpeedButton;

// Paints the face of button into its glyph unless it is painted already;
// background is the panel's colour and dark selects the frame colour.
void PaintSpeedButtonFace(TControlSpeedButton &button, const QColor &background, bool dark);
