// Small drawing helpers shared by the start screen's implementation files.
#pragma once

#include "DarkTheme.h"
#include "ImageLoadFunctions.h"

#include <QColor>
#include <QWidget>

namespace {

inline int scaled(const QWidget *w, int value)
{
    return qRound(value * ControlScaleFactor(w));
}

inline QColor rgb(int r, int g, int b) { return QColor(r, g, b); }

// The dark theme is on when the options record chose it or the process was
// switched to it.
inline bool darkTheme() { return AppDarkMode() || CurrentTheme() == themeDark; }

} // namespace
