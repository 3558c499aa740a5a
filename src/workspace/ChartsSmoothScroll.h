// Smooth scrolling: the mouse wheel moves a control in an animated glide
// instead of in jumps. TChartsSmoothScroll is the engine over five small
// procedures (position, set position, lowest and highest position, the
// distance of one wheel notch); TChartsVTreeSmoothScroll serves a scroll area
// such as a tree or list view; TChartsZelmoraCollectionScrollBoxSmoothScroll
// serves one scroll box of a collection frame, and
// TChartsZelmoraCollectionFrameSmoothScroll gives one to every scroll box a
// frame creates from then on. The scroller filters the wheel events of the
// control it is given and consumes the vertical ones; everything else passes.
// Main thread only; a scroller is a child of its control and goes with it.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>

#include <QHash>

#include <functional>
#include <memory>

class QAbstractScrollArea;
class QScrollBar;
class QTimer;
class QWheelEvent;
class QWidget;
class TZelmoraCollectionFrame;
class TZelmoraCollectionScrollBox;

class TChartsSmoothScroll : public QObject
{
public:
    using TScrollPositionGetter = std::function<int()>;
    using TScrollPositionSetter = std::function<void(int)>;
    using TScrollIncrementGetter = std::function<int(Qt::KeyboardModifiers)>;

    TChartsSmoothScroll(QWidget *AControl, TScrollPositionGetter AGetPos, TScrollPositionSetter ASetPos,
                        TScrollPositionGetter AGetMinLimit, TScrollPositionGetter AGetMaxLimit,
                        TScrollIncrementGetter AGetIncrement);
    ~TChartsSmoothScroll() override;

    // One wheel message: ADelta in multiples of 120 per notch, negative
    // downward. Starts or extends a glide toward the new target.
    void Wheel(int ADelta, Qt::KeyboardModifiers AModifiers);
    // One animation step after ASeconds; a gap over 0.1 s counts as 16 ms.
    void Step(double ASeconds);
    bool Gliding() const;
    double Target() const { return FTarget; }

protected:
    // Called when a wheel message arrives while no glide runs, before
    // anything is read, and when a glide ends or a message leads to none.
    virtual void BeginScroll() {}
    virtual void EndScroll() {}

    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

    // Only for the constructors of derived scrollers, which supply the
    // procedures after their own members exist.
    explicit TChartsSmoothScroll(QWidget *AControl);
    void SetProcedures(TScrollPositionGetter AGetPos, TScrollPositionSetter ASetPos,
                       TScrollPositionGetter AGetMinLimit, TScrollPositionGetter AGetMaxLimit,
                       TScrollIncrementGetter AGetIncrement);

private:
    void TimerStep();
    void Stop();

    QPointer<QWidget> FTargetControl;
    QTimer *FAnimTimer = nullptr;
    QElapsedTimer FClock;
    TScrollPositionGetter FGetPosition;
    TScrollPositionSetter FSetPosition;
    TScrollPositionGetter FGetMinLimit;
    TScrollPositionGetter FGetMaxLimit;
    TScrollIncrementGetter FGetIncrement;
    double FCurrent = 0;
    double FTarget = 0;
};

// Glides a scroll area along its vertical bar, or along its horizontal bar
// when only that one can scroll. A notch moves the system's wheel scroll
// lines times the row height; with Ctrl it moves one page.
class TChartsVTreeSmoothScroll : public TChartsSmoothScroll
{
public:
    explicit TChartsVTreeSmoothScroll(QAbstractScrollArea *AVTree);

protected:
    void BeginScroll() override;

private:
    int Increment(Qt::KeyboardModifiers AModifiers) const;

    QPointer<QAbstractScrollArea> FTargetVTree;
    QScrollBar *FBar = nullptr;
    bool FIsScrollingVertically = false;
    int FScrollLines = 3;
};

// Glides one scroll box of a collection frame along the bar of its
// orientation, a notch moving the bar's increment; each new position fires
// the box's OnScroll. The box's own wheel handler is removed.
class TChartsZelmoraCollectionScrollBoxSmoothScroll : public TChartsSmoothScroll
{
public:
    explicit TChartsZelmoraCollectionScrollBoxSmoothScroll(TZelmoraCollectionScrollBox *AScrollBox);

private:
    bool Horizontal() const;

    QPointer<TZelmoraCollectionScrollBox> FScrollBox;
};

// Gives every scroll box that a collection frame creates from now on a
// scroller of its own, and frees it when the frame destroys the box. Boxes
// that exist already get none. Must be freed while the frame exists.
class TChartsZelmoraCollectionFrameSmoothScroll
{
public:
    explicit TChartsZelmoraCollectionFrameSmoothScroll(TZelmoraCollectionFrame *CollectionFrame);
    ~TChartsZelmoraCollectionFrameSmoothScroll();
    TChartsZelmoraCollectionFrameSmoothScroll(const TChartsZelmoraCollectionFrameSmoothScroll &) = delete;
    TChartsZelmoraCollectionFrameSmoothScroll &operator=(const TChartsZelmoraCollectionFrameSmoothScroll &) = delete;

    TChartsZelmoraCollectionScrollBoxSmoothScroll *ScrollerOf(TZelmoraCollectionScrollBox *AScrollBox) const
    {
        return FDict.value(AScrollBox).data();
    }

private:
    QPointer<TZelmoraCollectionFrame> FCollectionFrame;
    // A scroller is a child of its box's viewport, so it may go with the box.
    QHash<TZelmoraCollectionScrollBox *, QPointer<TChartsZelmoraCollectionScrollBoxSmoothScroll>> FDict;
};
