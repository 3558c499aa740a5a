// The chevron of a combo box's button in the dark theme, shared by the dark
// combo box and the drop-down button of the combo box's tree popup.
#pragma once

#include <QColor>
#include <QPoint>

class QPainter;

// The chevron's origin in a button area whose right edge is ARight (the
// pixel after it) and whose height AHeight starts at ATop.
QPoint DarkComboChevronOrigin(int ARight, int ATop, int AHeight);

// A polyline through (0, 0), (a - 1, a - 1) and (2a - 1, -1) from AOrigin,
// a = 4, drawn twice, the second time one pixel lower.
void DrawDarkComboChevron(QPainter &APainter, const QPoint &AOrigin, const QColor &AColor);
