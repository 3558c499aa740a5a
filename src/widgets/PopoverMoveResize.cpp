/*
 * Turns mouse events on a popover's child controls into moving or sizing of the popover itself.
 * The hook filters the events of its control and, for a scrolling control, of the viewport; it
 * maps the point to the popover and lets the popover's HitTest say what lies there. A press on an
 * edge or caption stores the hit, the global mouse position and the popover's bounds. Later moves
 * derive new bounds from these stored values through DraggedBounds until the left button is
 * released. FDragging differs from phClient exactly while such a drag runs.
 */
#include "PopoverMoveResize.h"

#include "Popover.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QLabel>
#include <QMouseEvent>

TPopoverHit PopoverHitTest(const QPoint &APoint, const QSize &AClientSize, int AMargin, bool AWantMove,
                           bool AWantResize)
{
    if (AWantResize) {
        const int m = AMargin, x = APoint.x(), y = APoint.y();
        const int w = AClientSize.width(), h = AClientSize.height();
        // Corners come first because a corner point also passes the tests for its two sides. With
        // a width of 200 and a margin of 8, x = 7 is left, x = 8 and x = 192 are inside, and x =
        // 193 is right.
        if (x < m && y < m)
            return phTopLeft;
        if (x > w - m && y < m)
            return phTopRight;
        if (x < m && y > h - m)
            return phBottomLeft;
        if (x > w - m && y > h - m)
            return phBottomRight;
        if (x < m)
            return phLeft;
        if (x > w - m)
            return phRight;
        if (y < m)
            return phTop;
        if (y > h - m)
            return phBottom;
    }
    return AWantMove ? phCaption : phClient;
}

QRect DraggedBounds(const QRect &AStart, TPopoverHit AHit, const QPoint &ADelta, const QSize &AMinimum)
{
    // Moving keeps the size, so the minimum plays no part here.
    if (AHit == phCaption)
        return AStart.translated(ADelta);
    QRect bounds = AStart;
    const bool left = AHit == phLeft || AHit == phTopLeft || AHit == phBottomLeft;
    const bool right = AHit == phRight || AHit == phTopRight || AHit == phBottomRight;
    const bool top = AHit == phTop || AHit == phTopLeft || AHit == phTopRight;
    const bool bottom = AHit == phBottom || AHit == phBottomLeft || AHit == phBottomRight;
    // The edge that is held moves; the opposite one stays, also at the
    // smallest size.
    if (left)
        bounds.setLeft(qMin(AStart.left() + ADelta.x(), AStart.right() + 1 - AMinimum.width()));
    // QRect::right() is left + width - 1, hence the corrections by one. With left 100 and a
    // minimum width of 50, the right edge stops at 149, which is exactly 50 pixels.
    if (right)
        bounds.setRight(qMax(AStart.right() + ADelta.x(), AStart.left() + AMinimum.width() - 1));
    if (top)
        bounds.setTop(qMin(AStart.top() + ADelta.y(), AStart.bottom() + 1 - AMinimum.height()));
    if (bottom)
        bounds.setBottom(qMax(AStart.bottom() + ADelta.y(), AStart.top() + AMinimum.height() - 1));
    return bounds;
}

namespace {

Qt::CursorShape CursorOf(TPopoverHit AHit)
{
    switch (AHit) {
    case phLeft:
    case phRight: return Qt::SizeHorCursor;
    case phTop:
    case phBottom: return Qt::SizeVerCursor;
    case phTopLeft:
    case phBottomRight: return Qt::SizeFDiagCursor;
    case phTopRight:
    case phBottomLeft: return Qt::SizeBDiagCursor;
    default: return Qt::ArrowCursor;
    }
}

} // namespace

// No parent is passed to QObject, so the creator must delete the hook. FForm is a plain pointer
// and has to outlive it.
TMoveResizeHook::TMoveResizeHook(QWidget *AControl, TPopover *AForm) : FControl(AControl), FForm(AForm)
{
    AControl->installEventFilter(this);
    // Without tracking, Qt reports moves only while a button is held, and the cursor could not
    // change on hovering.
    AControl->setMouseTracking(true);
    // A scrolling control takes the mouse in its inner area.
    if (auto *scrolling = qobject_cast<QAbstractScrollArea *>(AControl)) {
        FViewport = scrolling->viewport();
        FViewport->installEventFilter(this);
        FViewport->setMouseTracking(true);
    }
}

TMoveResizeHook::~TMoveResizeHook()
{
    // Both pointers become null when their widget is destroyed, so the hook may outlive its
    // control.
    for (QWidget *watched : {FControl.data(), FViewport.data()})
        if (watched) {
            watched->removeEventFilter(this);
            watched->unsetCursor();
        }
}

TPopoverHit TMoveResizeHook::HitAt(const QPoint &APoint) const
{
    if (!FControl || !FControl->rect().contains(APoint))
        return phClient;
    // A label keeps the mouse: it is no empty area.
    if (qobject_cast<QLabel *>(FControl->childAt(APoint)))
        return phClient;
    // Goes through screen coordinates, so the control may be nested at any depth in the popover.
    // Only a caption answer is checked against items below; an edge stays an edge even over an
    // item.
    const TPopoverHit hit = FForm->HitTest(FForm->mapFromGlobal(FControl->mapToGlobal(APoint)));
    // On a tree or list only the room beside the items moves the popover.
    if (hit == phCaption)
        if (auto *view = qobject_cast<QAbstractItemView *>(FControl.data()))
            if (view->indexAt(view->viewport()->mapFrom(FControl, APoint)).isValid())
                return phClient;
    return hit;
}

bool TMoveResizeHook::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != FControl && watched != FViewport)
        return QObject::eventFilter(watched, event);
    auto *from = static_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        // The event's position is relative to the widget that received it, perhaps the viewport,
        // while HitAt expects the control's coordinates.
        const TPopoverHit hit = HitAt(from->mapTo(FControl, mouse->position().toPoint()));
        if (hit == phClient)
            break;
        FDragging = hit;
        FPressAt = mouse->globalPosition().toPoint();
        FStartBounds = FForm->geometry();
        // Swallows the press, so the control does not react to the start of a drag.
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (FDragging != phClient) {
            // Uses global positions because the popover moves under the mouse, which would shift
            // local ones with each step.
            const QPoint delta = mouse->globalPosition().toPoint() - FPressAt;
            // The floor of 16 by 16 applies even when the form sets no minimum size.
            FForm->setGeometry(DraggedBounds(FStartBounds, FDragging, delta, FForm->minimumSize().expandedTo({16, 16})));
            return true;
        }
        if (mouse->buttons() == Qt::NoButton) {
            const TPopoverHit hit = HitAt(from->mapTo(FControl, mouse->position().toPoint()));
            if (hit == phClient || hit == phCaption)
                from->unsetCursor();
            else
                from->setCursor(CursorOf(hit));
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // Releasing another button does not end the drag.
        if (FDragging != phClient && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            FDragging = phClient;
            return true;
        }
        break;
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
