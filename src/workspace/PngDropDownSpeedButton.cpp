/*
 * Splits one tool button into a face and an arrow zone. The press records which part was hit; the
 * release goes to the base class as usual or, when both fall in the zone, opens the menu instead.
 * Painting draws the arrow over the base button with the same zone arithmetic.
 */
#include "PngDropDownSpeedButton.h"

#include "DarkTheme.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

TPngDropDownSpeedButton::TPngDropDownSpeedButton(QWidget *AOwner) : QToolButton(AOwner) {}

// Scales with the screen: 4 at 96 DPI, 6 at 144, which makes the zone of four units 16 or 24
// pixels wide.
int TPngDropDownSpeedButton::ArrowUnit() const { return qRound(4 * logicalDpiX() / 96.0); }

int TPngDropDownSpeedButton::ArrowZoneLeft() const { return width() - 4 * ArrowUnit(); }

void TPngDropDownSpeedButton::SetCaption(const QString &AValue)
{
    setText(FShowDownArrow ? AValue + QStringLiteral("    ") : AValue);
}

void TPngDropDownSpeedButton::mousePressEvent(QMouseEvent *AEvent)
{
    QToolButton::mousePressEvent(AEvent);
    if (FShowDownArrow)
        FSelectingArrow = InArrowZone(qRound(AEvent->position().x()));
}

void TPngDropDownSpeedButton::mouseReleaseEvent(QMouseEvent *AEvent)
{
    if (!FSelectingArrow || !InArrowZone(qRound(AEvent->position().x()))) {
        QToolButton::mouseReleaseEvent(AEvent);
        return;
    }
    {
        // The button comes up as usual, but the release is no click.
        const QSignalBlocker quiet(this);
        QToolButton::mouseReleaseEvent(AEvent);
    }
    if (FPopupMenu)
        FPopupMenu->popup(mapToGlobal(QPoint(0, height())));
}

void TPngDropDownSpeedButton::paintEvent(QPaintEvent *AEvent)
{
    QToolButton::paintEvent(AEvent);
    if (!FShowDownArrow)
        return;
    const int a = ArrowUnit();
    QPainter painter(this);
    // A two-pixel V in the text colour.
    painter.setPen(QPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText), 1));
    // At 96 DPI a button of 100 by 24 starts the V at (88, 10), inside the zone that begins at 84.
    const QPoint origin(width() - 3 * a, (height() - a) / 2);
    for (int lower = 0; lower < 2; ++lower) {
        const QPoint shift = origin + QPoint(0, lower);
        const QPoint points[] = {shift, shift + QPoint(a - 1, a - 1), shift + QPoint(2 * a - 1, -1)};
        painter.drawPolyline(points, 3);
    }
    // A flat button shows the divider only under the pointer.
    if (autoRaise() && !underMouse())
        return;
    const int edge = qRound(2 * logicalDpiX() / 96.0);
    painter.setPen(AppDarkMode() ? QColor(0x70, 0x70, 0x70) : QColor(0x69, 0x69, 0x69));
    const int x = ArrowZoneLeft();
    painter.drawLine(x, edge, x, height() - edge);
}
