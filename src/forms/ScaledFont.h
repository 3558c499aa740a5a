// One shared, already scaled copy of an application font per screen
// resolution. Windows, frames and owner-drawn rows take their fonts from a
// few application fonts of the options (the user-interface font first of
// all); each asks here for the copy that suits the pixels per inch of the
// control it sets up, so that every control at that resolution uses the same
// font. The copies live in the options' ScaledFontCache; the options dialog
// empties it when the user changes fonts. Main thread only.
#pragma once

#include <QFont>

#include <optional>

class QWidget;

// The copy of AFont for AControl's pixels per inch (that of its base form,
// else of its screen): made on first request with only AFont's family and
// size (style, weight and colour are not copied) and handed out unchanged
// afterwards. Nothing for a null control or font.
std::optional<QFont> ObtainScaledFont(const QWidget *AControl, const QFont *AFont);

// The application's user-interface font: the options' interface font.
const QFont &UIFont();
