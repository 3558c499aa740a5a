/*
 * Turns wheel movement into a short glide instead of a jump. The event filter catches the vertical
 * wheel and calls Wheel, which moves a target within the limits; a timer then drives Step, which
 * brings the position closer until it arrives. FCurrent and FTarget hold the glide's state, and
 * the real position is read only when a glide starts. Reading and writing go through the functions
 * given to SetProcedures, which the derived classes supply for a scroll bar or a collection's box.
 * BeginScroll runs before a new glide reads its limits.
 */
#include "ChartsSmoothScroll.h"

#include "ZelmoraCollectionControls.h"
#include "ZelmoraCollectionFrame.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int AnimationInterval = 12;  // ms
// At 20 per second a step of 12 ms covers 1 - exp(-0.24), about 21% of what is left. A glide of
// 100 falls below CloseEnough after 17 such steps, roughly 0.2 s.
constexpr double GlideRate = 20.0;     // per second
constexpr double CloseEnough = 2.0;    // positions
// A step after a gap longer than this counts as StalledStep, so a blocked main thread doesn't turn
// the glide into one jump.
constexpr double StalledGap = 0.1;     // s
constexpr double StalledStep = 0.016;  // s

} // namespace

TChartsSmoothScroll::TChartsSmoothScroll(QWidget *AControl) : QObject(AControl), FTargetControl(AControl)
{
    FAnimTimer = new QTimer(this);
    FAnimTimer->setInterval(AnimationInterval);
    FAnimTimer->setTimerType(Qt::PreciseTimer);
    connect(FAnimTimer, &QTimer::timeout, this, [this] { TimerStep(); });
    if (AControl)
        AControl->installEventFilter(this);
}

TChartsSmoothScroll::TChartsSmoothScroll(QWidget *AControl, TScrollPositionGetter AGetPos,
                                         TScrollPositionSetter ASetPos, TScrollPositionGetter AGetMinLimit,
                                         TScrollPositionGetter AGetMaxLimit, TScrollIncrementGetter AGetIncrement)
    : TChartsSmoothScroll(AControl)
{
    SetProcedures(std::move(AGetPos), std::move(ASetPos), std::move(AGetMinLimit), std::move(AGetMaxLimit),
                  std::move(AGetIncrement));
}

TChartsSmoothScroll::~TChartsSmoothScroll()
{
    if (FTargetControl)
        FTargetControl->removeEventFilter(this);
    FAnimTimer->stop();
}

void TChartsSmoothScroll::SetProcedures(TScrollPositionGetter AGetPos, TScrollPositionSetter ASetPos,
                                        TScrollPositionGetter AGetMinLimit, TScrollPositionGetter AGetMaxLimit,
                                        TScrollIncrementGetter AGetIncrement)
{
    FGetPosition = std::move(AGetPos);
    FSetPosition = std::move(ASetPos);
    FGetMinLimit = std::move(AGetMinLimit);
    FGetMaxLimit = std::move(AGetMaxLimit);
    FGetIncrement = std::move(AGetIncrement);
}

bool TChartsSmoothScroll::Gliding() const { return FAnimTimer->isActive(); }

bool TChartsSmoothScroll::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched != FTargetControl.data() || AEvent->type() != QEvent::Wheel)
        return QObject::eventFilter(AWatched, AEvent);
    const auto *wheel = static_cast<QWheelEvent *>(AEvent);
    // The horizontal wheel keeps its usual handling.
    const int delta = wheel->angleDelta().y();
    if (delta == 0)
        return false;
    Wheel(delta, wheel->modifiers());
    // Consumed even when there is nothing to scroll or the end is reached, so the control's own
    // wheel handling doesn't run.
    return true;
}

void TChartsSmoothScroll::Wheel(int ADelta, Qt::KeyboardModifiers AModifiers)
{
    const bool running = Gliding();
    if (!running)
        BeginScroll();
    const int min = FGetMinLimit ? FGetMinLimit() : 0;
    const int max = FGetMaxLimit ? FGetMaxLimit() : 0;
    // Both limits at zero stand for nothing to scroll. BeginScroll has already run for a new
    // glide, so EndScroll balances it; a running glide keeps its target.
    if (min == 0 && max == 0) {
        if (!running)
            EndScroll();
        return;
    }
    const int increment = FGetIncrement ? FGetIncrement(AModifiers) : 0;
    // One wheel notch is 120, so a touchpad's 30 with an increment of 60 gives 15. A positive
    // delta lowers the position, hence the subtractions below.
    const double distance = ADelta / 120.0 * increment;
    auto clamp = [min, max](double value) { return std::max(double(min), std::min(value, double(max))); };
    if (running) {
        // Builds on the target, not on the current position, so quick notches add up: two downward
        // ones of 60 from position 100 aim at 160 and then 220.
        FTarget = clamp(FTarget - distance);
        return;
    }
    FCurrent = FGetPosition ? FGetPosition() : 0;
    FTarget = clamp(FCurrent - distance);
    if (FTarget != FCurrent) {
        FClock.start();
        FAnimTimer->start();
    } else {
        EndScroll();
    }
}

void TChartsSmoothScroll::TimerStep()
{
    const double seconds = FClock.isValid() ? FClock.nsecsElapsed() / 1e9 : StalledStep;
    FClock.restart();
    Step(seconds);
}

void TChartsSmoothScroll::Step(double ASeconds)
{
    const double dt = ASeconds > StalledGap ? StalledStep : ASeconds;
    // The share depends on the elapsed time, so late ticks don't slow the glide: one step of 24 ms
    // goes as far as two of 12.
    FCurrent += (FTarget - FCurrent) * (1.0 - std::exp(-GlideRate * dt));
    if (std::abs(FTarget - FCurrent) < CloseEnough) {
        // Lands exactly on the target, which the shrinking steps alone wouldn't reach. Stop runs
        // EndScroll before the last position is written, so EndScroll must leave in place what the
        // setter needs.
        FCurrent = FTarget;
        Stop();
    }
    if (FSetPosition)
        FSetPosition(int(std::nearbyint(FCurrent)));
}

void TChartsSmoothScroll::Stop()
{
    FAnimTimer->stop();
    EndScroll();
}

TChartsVTreeSmoothScroll::TChartsVTreeSmoothScroll(QAbstractScrollArea *AVTree)
    : TChartsSmoothScroll(AVTree ? AVTree->viewport() : nullptr), FTargetVTree(AVTree)
{
    // The glide moves pixels, not whole rows.
    if (auto *view = qobject_cast<QAbstractItemView *>(AVTree)) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
    SetProcedures([this] { return FBar ? FBar->value() : 0; },
                  [this](int position) {
                      if (FBar && FTargetVTree)
                          FBar->setValue(position);
                  },
                  [this] { return FBar ? FBar->minimum() : 0; }, [this] { return FBar ? FBar->maximum() : 0; },
                  [this](Qt::KeyboardModifiers modifiers) { return Increment(modifiers); });
}

void TChartsVTreeSmoothScroll::BeginScroll()
{
    // The bar is chosen once per glide: the vertical one if it can move, else the horizontal one.
    // With neither, FBar stays null, the limits read as 0 and Wheel gives up.
    FBar = nullptr;
    FIsScrollingVertically = false;
    if (!FTargetVTree)
        return;
    auto scrollable = [](QScrollBar *bar) { return bar && bar->maximum() > bar->minimum() && bar->pageStep() != 0; };
    if (scrollable(FTargetVTree->verticalScrollBar())) {
        FBar = FTargetVTree->verticalScrollBar();
        FIsScrollingVertically = true;
    } else if (scrollable(FTargetVTree->horizontalScrollBar())) {
        FBar = FTargetVTree->horizontalScrollBar();
    }
    FScrollLines = QApplication::wheelScrollLines();
}

int TChartsVTreeSmoothScroll::Increment(Qt::KeyboardModifiers AModifiers) const
{
    if (!FBar || !FTargetVTree)
        return 0;
    const QWidget *viewport = FTargetVTree->viewport();
    const bool page = AModifiers.testFlag(Qt::ControlModifier) || FScrollLines <= 0;
    if (FIsScrollingVertically) {
        if (page)
            return viewport->height();
        // sizeHintForRow gives -1 when the view has no model, and the font's height then stands
        // in. Three lines with rows of 19 make 57 pixels a notch.
        int rowHeight = 0;
        if (const auto *view = qobject_cast<const QAbstractItemView *>(FTargetVTree.data()))
            rowHeight = view->sizeHintForRow(0);
        if (rowHeight <= 0)
            rowHeight = FTargetVTree->fontMetrics().height();
        return int(double(FScrollLines) * rowHeight);
    }
    if (page)
        return viewport->width();
    return int(double(FScrollLines) * FTargetVTree->fontMetrics().averageCharWidth() * 2);
}

TChartsZelmoraCollectionScrollBoxSmoothScroll::TChartsZelmoraCollectionScrollBoxSmoothScroll(
    TZelmoraCollectionScrollBox *AScrollBox)
    : TChartsSmoothScroll(AScrollBox ? AScrollBox->viewport() : nullptr), FScrollBox(AScrollBox)
{
    if (AScrollBox)
        AScrollBox->OnMouseWheel = nullptr;
    SetProcedures([this] { return FScrollBox ? FScrollBox->Position(Horizontal()) : 0; },
                  [this](int position) {
                      // Small steps can round to the position already set; FOnScroll is then not
                      // called again.
                      if (!FScrollBox || position == FScrollBox->Position(Horizontal()))
                          return;
                      FScrollBox->SetPosition(Horizontal(), position);
                      if (FScrollBox->FOnScroll)
                          FScrollBox->FOnScroll(FScrollBox);
                  },
                  [] { return 0; },
                  [this] {
                      if (!FScrollBox)
                          return 0;
                      const int client = Horizontal() ? FScrollBox->ClientWidth() : FScrollBox->ClientHeight();
                      // A range of 1000 in a client area of 400 can scroll to 600. Content that
                      // fits gives 0, which Wheel takes as nothing to scroll.
                      return std::max(0, FScrollBox->Range(Horizontal()) - client);
                  },
                  [this](Qt::KeyboardModifiers) { return FScrollBox ? FScrollBox->Increment(Horizontal()) : 0; });
}

bool TChartsZelmoraCollectionScrollBoxSmoothScroll::Horizontal() const
{
    return FScrollBox && FScrollBox->FOrientation != cfVertical;
}

TChartsZelmoraCollectionFrameSmoothScroll::TChartsZelmoraCollectionFrameSmoothScroll(
    TZelmoraCollectionFrame *CollectionFrame)
    : FCollectionFrame(CollectionFrame)
{
    if (!CollectionFrame)
        return;
    // Scrollers are made only in this callback, so it has to be set before the frame creates its
    // boxes. Both callbacks hold this object, which is why the destructor clears them.
    CollectionFrame->OnAfterCreateScrollBox = [this](TZelmoraCollectionScrollBox *box) {
        if (box && !FDict.contains(box))
            FDict.insert(box, new TChartsZelmoraCollectionScrollBoxSmoothScroll(box));
    };
    CollectionFrame->OnBeforeDestroyScrollBox = [this](TZelmoraCollectionScrollBox *box) {
        // The scroller is a child of the box's viewport and may have gone with it; the entry is
        // then null, and deleting null does nothing. The same holds for a box that isn't in FDict.
        delete FDict.take(box).data();
    };
}

TChartsZelmoraCollectionFrameSmoothScroll::~TChartsZelmoraCollectionFrameSmoothScroll()
{
    if (FCollectionFrame) {
        FCollectionFrame->OnAfterCreateScrollBox = nullptr;
        FCollectionFrame->OnBeforeDestroyScrollBox = nullptr;
    }
    for (const QPointer<TChartsZelmoraCollectionScrollBoxSmoothScroll> &scroller : std::as_const(FDict))
        delete scroller.data();
}
