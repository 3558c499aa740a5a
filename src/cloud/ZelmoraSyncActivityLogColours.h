// The one surface colour of the activity log and every part of it: dark grey
// in the dark theme, the window colour in the light one.
#pragma once

#include "DarkTheme.h"

#include <QApplication>
#include <QColor>
#include <QPalette>

inline QColor ActivityLogBackColour()
{
    return AppDarkMode() ? QColor(0x28, 0x28, 0x28) : QApplication::palette().color(QPalette::Base);
}
