#include "DarkComboChevron.h"

#include <QPainter>

namespace {
constexpr int ChevronSize = 4;
}

QPoint DarkComboChevronOrigin(int ARight, int ATop, int AHeight)
{
    return {ARight - 2 * ChevronSize - 5, ATop + (AHeight - ChevronSize) / 2};
}

void DrawDarkComboChevron(QPainter &APainter, const QPoint &AOrigin, const QColor &AColor)
{
    // Two pixels thick, pointing down. The rising arm ends before the
    // point (2a - 1, -1) it heads for, so both arms have a pixels and the
    // chevron stays symmetric round its tip.
    const int a = ChevronSize;
    APainter.setPen(QPen(AColor, 1));
    for (int pass = 0; pass < 2; ++pass) {
        const QPoint o = AOrigin + QPoint(0, pass);
        APainter.drawLine(o, o + QPoint(a - 1, a - 1));
        APainter.drawLine(o + QPoint(a - 1, a - 1), o + QPoint(2 * a - 2, 0));
    }
}
