/*
 * Changes the height of a panel while the bar below it is dragged. A press stores the pointer's
 * position and the panel's height; each move passes the whole distance since the press to
 * HeightAfterDrag and fixes the panel at the answer, so rounding does not add up.
 */
#include "NarrowHeightSplitter.h"

#include <QEvent>
#include <QMouseEvent>

#include <algorithm>

TNarrowHeightSplitter::TNarrowHeightSplitter(QWidget *target, QWidget *parent) : QWidget(parent), FTarget(target)
{
    setFixedHeight(3);
    setCursor(Qt::SplitVCursor);
}

int TNarrowHeightSplitter::HeightAfterDrag(int dy) const
{
    if (!FTarget)
        return 0;
    const int start = FDragging ? FPressHeight : FTarget->height();
    int most = start + dy;
    if (QWidget *room = parentWidget())
        most = std::min(most, room->height() - height() - MinimumRoomBelow - (FTarget->y() > 0 ? FTarget->y() : 0));
    // The minimum is applied last and wins when room is short. With a parent 400 high, the 3 pixel
    // bar, 120 below and the panel at 0, the panel stops at 277.
    return std::max(MinimumTargetHeight, most);
}

void TNarrowHeightSplitter::mousePressEvent(QMouseEvent *event)
{
    if (!FTarget || event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    FDragging = true;
    // Taken in global coordinates, because the bar itself moves as the panel grows.
    FPressY = qRound(event->globalPosition().y());
    FPressHeight = FTarget->height();
    event->accept();
}

void TNarrowHeightSplitter::mouseMoveEvent(QMouseEvent *event)
{
    if (!FDragging || !FTarget) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const int height = HeightAfterDrag(qRound(event->globalPosition().y()) - FPressY);
    FTarget->setFixedHeight(height);
    if (OnResized)
        OnResized(height);
    event->accept();
}

void TNarrowHeightSplitter::mouseReleaseEvent(QMouseEvent *event)
{
    FDragging = false;
    QWidget::mouseReleaseEvent(event);
}

void TNarrowHeightSplitter::changeEvent(QEvent *event)
{
    // A disabled bar cannot be dragged, so it does not offer to be.
    if (event->type() == QEvent::EnabledChange) {
        FDragging = false;
        setCursor(isEnabled() ? Qt::SplitVCursor : Qt::ArrowCursor);
    }
    QWidget::changeEvent(event);
}
