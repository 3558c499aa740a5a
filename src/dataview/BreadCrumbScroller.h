// Hold-to-scroll of one arrow of the breadcrumb strip. A click scrolls the
// strip one line (the arrow's own click); pressing starts a 50 ms timer,
// and every tick once the press is more than 250 ms old scrolls one more
// line, until the arrow is released or the strip reaches its end in the
// arrow's direction, where the timer stops itself. Main thread only.
#pragma once

#include <QElapsedTimer>
#include <QObject>

class QAbstractButton;
class QScrollBar;
class QTimer;

class TBreadCrumbScroller : public QObject {
    Q_OBJECT
public:
    // towardsEnd: the right arrow (scrolls towards the strip's end).
    TBreadCrumbScroller(QAbstractButton *arrow, QScrollBar *bar, bool towardsEnd, QObject *parent);

    QTimer *Timer() const { return FTimer; }
    void MouseDown();
    void MouseUp();
    void TimerTick();

    static constexpr int TickInterval = 50;
    static constexpr int HoldDelay = 250;

private:
    QScrollBar *FBar;
    bool FTowardsEnd;
    QTimer *FTimer;
    QElapsedTimer FMouseDownTime;
};
