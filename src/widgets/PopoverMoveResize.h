// Dragging and resizing a popover by the empty areas of its child panels.
//
// The popover answers, for a point of its own, what that point is: its
// inside (client), the edges and corners a resizable popover is sized by
// (8 units wide) or, for a movable one, a caption to drag it by
// (PopoverHitTest). A TMoveResizeHook watches one of its child panels,
// scroll boxes or trees: where the mouse is on an empty area of that child
// it takes the popover's answer, shows the matching cursor and, while the
// left button is held, moves or sizes the popover. A label or an item of a
// tree keeps the mouse to itself.
//
// Main thread only; nothing reports errors.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

class QWidget;
class TPopover;

// What a point of the popover is, as the windowing system numbers it.
enum TPopoverHit : int {
    phClient = 1,
    phCaption = 2,
    phLeft = 10,
    phRight = 11,
    phTop = 12,
    phTopLeft = 13,
    phTopRight = 14,
    phBottom = 15,
    phBottomLeft = 16,
    phBottomRight = 17,
};

// The answer for a point in the popover's client coordinates, for a client
// area of that size with edges m pixels wide.
TPopoverHit PopoverHitTest(const QPoint &APoint, const QSize &AClientSize, int AMargin, bool AWantMove,
                           bool AWantResize);

// The bounds of a popover dragged or sized by ADelta from AStart, kept at
// least AMinimum large.
QRect DraggedBounds(const QRect &AStart, TPopoverHit AHit, const QPoint &ADelta, const QSize &AMinimum);

class TMoveResizeHook : public QObject
{
    Q_OBJECT

public:
    TMoveResizeHook(QWidget *AControl, TPopover *AForm);
    ~TMoveResizeHook() override;

    QWidget *Control() const { return FControl; }
    // The answer for a point of the control, in its own coordinates.
    TPopoverHit HitAt(const QPoint &APoint) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> FControl;
    QPointer<QWidget> FViewport; // a scrolling control's inner area
    TPopover *FForm;
    TPopoverHit FDragging = phClient;
    QPoint FPressAt;
    QRect FStartBounds;
};
