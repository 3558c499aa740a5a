/*
 * Repaints a splitter handle so that it blends into a neighbouring pane, and shows or hides a
 * splitter's top pane. ReplaceSplitter works out on which side of the handle the target lies and
 * attaches an object that filters the handle's events. CheckScrollBars runs before the event loop
 * blocks and keeps two flags for the target's scroll bars; a change in them requests a paint.
 * Paint, called from the event filter, picks its colour and area from those flags and the side.
 */
#include "ChartsNarrowSplitter.h"

#include "DarkTheme.h"
#include "ThemeColors.h"

#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>

namespace {

// The track of a scroll bar in the dark theme.
constexpr QRgb DarkScrollTrack = 0x404040;

QColor ColourOf(const QWidget *AControl)
{
    // What shows in a scroll area is its viewport, which has a palette and background role of its
    // own.
    if (const auto *area = qobject_cast<const QAbstractScrollArea *>(AControl))
        AControl = area->viewport();
    return AControl->palette().color(AControl->backgroundRole());
}

} // namespace

TChartsNarrowSplitter *TChartsNarrowSplitter::ReplaceSplitter(QSplitterHandle *ASource,
                                                              QWidget *TargetControlNextToSplitter,
                                                              TChartsNarrowSplitterObtainScrollBarStatesProc
                                                                  ObtainScrollBarStatesProc)
{
    if (!ASource || !TargetControlNextToSplitter || !ASource->splitter())
        return nullptr;
    QSplitter *splitter = ASource->splitter();
    const int index = splitter->indexOf(ASource);
    const bool horizontal = ASource->orientation() == Qt::Horizontal;
    TAlign align;
    auto holds = [TargetControlNextToSplitter](const QWidget *pane) {
        return pane && (pane == TargetControlNextToSplitter || pane->isAncestorOf(TargetControlNextToSplitter));
    };
    // QSplitter puts the handle of index i before widget i, so the pane ahead of it is i - 1. For
    // handle 1 between panes side by side, a target in widget 0 gives alLeft and one in widget 1
    // gives alRight.
    if (index > 0 && holds(splitter->widget(index - 1)))
        align = horizontal ? alLeft : alTop; // the handle follows the pane, as a splitter aligned after it
    else if (holds(splitter->widget(index)))
        align = horizontal ? alRight : alBottom;
    else
        return nullptr;
    return new TChartsNarrowSplitter(ASource, TargetControlNextToSplitter, align,
                                     std::move(ObtainScrollBarStatesProc));
}

TChartsNarrowSplitter::TChartsNarrowSplitter(QSplitterHandle *AHandle, QWidget *ATarget, TAlign AAlign,
                                             TChartsNarrowSplitterObtainScrollBarStatesProc AProc)
    : QObject(AHandle), FHandle(AHandle), FTargetControl(ATarget), FAlign(AAlign),
      FObtainScrollBarStatesProc(std::move(AProc))
{
    AHandle->installEventFilter(this);
    // Passing this as context ends the connection with the object; the dispatcher lives on after
    // the handle is gone.
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance(AHandle->thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { CheckScrollBars(); });
    CheckScrollBars();
}

void TChartsNarrowSplitter::CheckScrollBars()
{
    // Both are guarded pointers that turn null when their widget is destroyed, and the target can
    // go before the handle.
    if (!FHandle || !FTargetControl)
        return;
    bool vertical = false;
    bool horizontal = false;
    if (FObtainScrollBarStatesProc) {
        FObtainScrollBarStatesProc(this, vertical, horizontal);
    } else if (const auto *area = qobject_cast<const QAbstractScrollArea *>(FTargetControl.data())) {
        // isVisibleTo asks about the bar within its area, so the answer holds even while the
        // window is hidden.
        vertical = area->verticalScrollBar()->isVisibleTo(area);
        horizontal = area->horizontalScrollBar()->isVisibleTo(area);
    }
    // The main bar runs parallel to the handle and the cross bar at right angles to it. For a
    // vertical handle (alLeft, alRight) the main one is the vertical bar.
    const bool main = IsVertical() ? vertical : horizontal;
    const bool cross = IsVertical() ? horizontal : vertical;
    // Updating without a change would post a paint before each wait and keep the event loop from
    // going idle.
    if (main != FLastMainScroll || cross != FLastCrossScroll) {
        FLastMainScroll = main;
        FLastCrossScroll = cross;
        FHandle->update();
    }
}

bool TChartsNarrowSplitter::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AWatched == FHandle.data() && AEvent->type() == QEvent::Paint && FTargetControl) {
        Paint();
        // Returning true keeps the handle's own painting from running over this one. Once the
        // target is gone, the handle paints itself again.
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}

void TChartsNarrowSplitter::Paint()
{
    QPainter painter(FHandle);
    const QRect client = FHandle->rect();
    // The whole handle is filled first; whatever the inner rectangle leaves out below keeps this
    // colour.
    painter.fillRect(client, FHandle->palette().color(QPalette::Window));

    const bool dark = CurrentTheme() == themeDark;
    QColor fill = ColourOf(FTargetControl);
    // Only a handle after the pane touches its main bar, which normally sits at the pane's right
    // or bottom edge.
    if (FLastMainScroll && (FAlign == alLeft || FAlign == alTop))
        fill = dark ? QColor(DarkScrollTrack) : ColorToQColor(clBtnFace);

    // One pixel on the side away from the pane stays in the handle's colour.
    QRect inner = client;
    switch (FAlign) {
    case alLeft:
        // For a handle 5 pixels wide, columns 0 to 3 take the fill and column 4 stays.
        inner.setRight(inner.right() - 1);
        break;
    case alRight:
        inner.setLeft(inner.left() + 1);
        break;
    case alTop:
        inner.setBottom(inner.bottom() - 1);
        break;
    case alBottom:
        inner.setTop(inner.top() + 1);
        break;
    }
    // Beside the pane's other scroll bar the handle continues its track.
    if (FLastCrossScroll) {
        const int extent = FHandle->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, FHandle);
        // A vertical handle 200 high ends at row 199; with a bar extent of 17 the fill ends at row
        // 182 in the dark theme and 183 in the light one.
        if (IsVertical())
            inner.setBottom(inner.bottom() - extent + (dark ? 0 : 1));
        else
            inner.setRight(inner.right() - extent);
    }
    painter.fillRect(inner, fill);
}

void SetSplitterTopPaneVisible(QSplitter *splitter, bool visible, int &keptHeight, int initialHeight)
{
    QWidget *pane = splitter ? splitter->widget(0) : nullptr;
    if (!pane)
        return;
    const bool wasVisible = !pane->isHidden();
    // Measured before hiding, and only if the pane was shown, so a second hide does not overwrite
    // the kept height.
    if (!visible && wasVisible)
        keptHeight = pane->height();
    pane->setVisible(visible);
    // Sizes are set only on the change from hidden to shown; a height the user has dragged stays.
    if (!visible || wasVisible)
        return;
    const QList<int> sizes = splitter->sizes();
    int total = 0;
    for (int size : sizes)
        total += size;
    const int height = keptHeight > 0 ? keptHeight : initialHeight;
    // The total is kept: of 600 with a height of 150, the lower pane gets 450. A total no larger
    // than the height, such as 0 before any layout, leaves the splitter's own sizes.
    if (sizes.size() == 2 && total > height)
        splitter->setSizes({height, total - height});
}
