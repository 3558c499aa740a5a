/*
 * Repeats a scroll step while an arrow button is held down. The button's pressed and released
 * signals start and stop the timer; each tick stops it at the end of the bar's range or, once the
 * press is old enough, moves the bar by one single step.
 */
#include "BreadCrumbScroller.h"

#include <QAbstractButton>
#include <QScrollBar>
#include <QTimer>

TBreadCrumbScroller::TBreadCrumbScroller(QAbstractButton *arrow, QScrollBar *bar, bool towardsEnd, QObject *parent)
    : QObject(parent), FBar(bar), FTowardsEnd(towardsEnd), FTimer(new QTimer(this))
{
    FTimer->setInterval(TickInterval);
    connect(FTimer, &QTimer::timeout, this, &TBreadCrumbScroller::TimerTick);
    connect(arrow, &QAbstractButton::pressed, this, &TBreadCrumbScroller::MouseDown);
    connect(arrow, &QAbstractButton::released, this, &TBreadCrumbScroller::MouseUp);
}

void TBreadCrumbScroller::MouseDown()
{
    FMouseDownTime.start();
    FTimer->start();
}

void TBreadCrumbScroller::MouseUp() { FTimer->stop(); }

void TBreadCrumbScroller::TimerTick()
{
    const bool atEnd = FTowardsEnd ? FBar->value() >= FBar->maximum() : FBar->value() <= FBar->minimum();
    if (atEnd) {
        FTimer->stop();
        return;
    }
    // With ticks 50 ms apart the first step comes around the fifth or sixth tick, so a short click
    // adds none.
    if (FMouseDownTime.isValid() && FMouseDownTime.elapsed() > HoldDelay)
        FBar->triggerAction(FTowardsEnd ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}
