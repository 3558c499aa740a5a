// TNarrowHeightSplitter: a thin bar under a panel of fixed height that the
// user drags up or down to make the panel lower or taller. A disabled bar
// shows the arrow cursor and ignores the mouse. Main thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class TNarrowHeightSplitter : public QWidget
{
    Q_OBJECT
public:
    // target is the panel above the bar; its height follows the drag.
    TNarrowHeightSplitter(QWidget *target, QWidget *parent);

    // The least height of the target, and the least room left below it
    // inside the bar's parent.
    int MinimumTargetHeight = 60;
    int MinimumRoomBelow = 120;
    // Told the target's new height after each step of a drag.
    std::function<void(int height)> OnResized;

    // The height a drag by dy pixels gives the target, within the limits.
    int HeightAfterDrag(int dy) const;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QPointer<QWidget> FTarget;
    int FPressY = 0;
    int FPressHeight = 0;
    bool FDragging = false;
};
