// What a status bar's pane toggle shows in the dark theme, read from a
// picture of the strip it lies on: how many of its pixels show the accent
// face of a latched button, the strip's grey and the theme's pressed grey.
#pragma once

#include "DarkTheme.h"

#include <QImage>
#include <QRect>
#include <QToolButton>
#include <QWidget>

namespace panetoggletest {

struct Faces {
    int accent = 0, strip = 0, pressed = 0, all = 0;
};

inline Faces FacesOf(QWidget *strip, QToolButton *button)
{
    const QImage shot = strip->grab().toImage();
    const QRect area(button->mapTo(strip, QPoint(0, 0)) * shot.devicePixelRatio(),
                     button->size() * shot.devicePixelRatio());
    Faces seen;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = shot.pixelColor(x, y).rgb();
            seen.accent += pixel == ColorToQColor(DarkFocusColor).rgb();
            seen.strip += pixel == QColor(0x40, 0x40, 0x40).rgb();
            seen.pressed += pixel == ColorToQColor(DarkSeparatorColor).rgb();
            ++seen.all;
        }
    return seen;
}

} // namespace panetoggletest
