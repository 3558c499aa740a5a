/*
 * Scrolls, zooms and paints the diagram in a control and turns window messages into these actions.
 * Messages enter through handleWindowMessage; a left press, a key or a plain wheel turn is offered
 * to the diagram's callbacks first, and what they do not take pans, scrolls or zooms the view. The
 * shared state is the view's zoom and its scroll, which is kept in device pixels. After a change
 * clampScroll must bring the scroll into range before the bars are filled from it and the view is
 * repainted. barLayout alone decides which bars show, and clampScroll, updateScrollBars and the
 * check made while painting all rely on it.
 */
#include "ViewEngine.h"

#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>

namespace meruimpl {

namespace {

// The ratios ZoomIn and ZoomOut step through.
constexpr double zoomSteps[] = {0.1, 0.25, 0.33, 0.5, 0.67, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0, 5.0, 8.0};

// How far an arrow key or a wheel notch scrolls, in device pixels.
constexpr double lineStep = 40.0;

// Measures the running extent, which can reach below the plain extent that fitOf fits into the
// window. Without a diagram the size is empty, so no scrolling results.
QSizeF contentSize(const Control *view)
{
    return view->diagram ? view->diagram->runningExtent() * view->deviceScale() : QSizeF();
}

bool hasUseCase(const Control *view, std::int32_t useCase) { return view->useCases.count(useCase) != 0; }

// The window's own style gives the width, so room is reserved for bars as that style draws them;
// without a window it is 0.
int barThickness(const Control *view)
{
    const QWidget *window = view->window();
    return window ? window->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, window) : 0;
}

// How a view that fits the whole diagram shows it: the zoom that fits the
// diagram's extent into the window, and whether the diagram runs on below
// the window at that zoom, so that a vertical bar takes its room from the
// width and the rest is scrolled to.
struct Fit {
    double ratio = 0;
    bool runs = false;
};

std::optional<Fit> fitOf(const Control *view)
{
    const QSizeF extent = view->diagram ? view->diagram->extent() : QSizeF();
    const QSize size = view->viewSize();
    // An empty extent or window would lead to a division by zero or a zoom of 0. Written as a
    // negated test, the last condition also turns away a NaN factor.
    if (extent.isEmpty() || size.isEmpty() || !(view->scalingFactor > 0))
        return std::nullopt;
    const double running = view->diagram->runningExtent().height();
    // The tighter direction decides. The scaling factor is divided out because it is applied on
    // top of the zoom: an extent of 1000 by 500 in a window of 500 by 400 with factor 2 gives
    // min(0.5, 0.8) / 2 = 0.25.
    const auto ratioFor = [&](double width) {
        return std::min(width / extent.width(), size.height() / extent.height()) / view->scalingFactor;
    };
    Fit fit{ratioFor(size.width()), false};
    // The half pixel keeps rounding from bringing up a bar. With ratio 0.25, factor 2 and a window
    // 400 high, a running height of 1000 takes 500 pixels and runs on, while one of 800 takes
    // exactly 400 and does not.
    fit.runs = running * fit.ratio * view->scalingFactor > size.height() + 0.5;
    // Narrower beside the bar, the diagram may just fit; the bar stays, so
    // that the view does not flip between the two.
    if (fit.runs)
        fit.ratio = ratioFor(std::max(1, size.width() - barThickness(view)));
    return fit;
}

// Which scroll bars a view shows and the part of its window left for the
// diagram: a bar shows when the content does not fit across, counting the
// room the other bar takes.
struct BarLayout {
    bool horizontal = false;
    bool vertical = false;
    int thickness = 0;
    QSize visible;
};

BarLayout barLayout(const Control *view)
{
    BarLayout layout;
    layout.visible = view->viewSize();
    // Other roles, and views without a diagram, get no bars and keep the whole window.
    if (view->role != Control::ViewRole || !view->diagram)
        return layout;
    const QWidget *window = view->window();
    if (!window)
        return layout;
    layout.thickness = barThickness(view);
    // A fitted view never needs a horizontal bar, as its zoom is chosen so that the width fits.
    if (hasUseCase(view, UseCaseFitWholeDiagram)) {
        const std::optional<Fit> fit = fitOf(view);
        layout.vertical = fit && fit->runs;
        if (layout.vertical)
            layout.visible.setWidth(std::max(0, layout.visible.width() - layout.thickness));
        return layout;
    }
    const QSizeF content = contentSize(view);
    const QSize full = layout.visible;
    layout.horizontal = content.width() > full.width();
    layout.vertical = content.height() > full.height();
    // One bar can make the other necessary. A content of 500 by 290 in a window of 400 by 300 with
    // bars 16 thick needs the horizontal bar; that leaves 284 in height, less than 290, so the
    // vertical bar shows too and 384 by 284 stays visible.
    if (layout.horizontal && !layout.vertical)
        layout.vertical = content.height() > full.height() - layout.thickness;
    if (layout.vertical && !layout.horizontal)
        layout.horizontal = content.width() > full.width() - layout.thickness;
    layout.visible = QSize(std::max(0, full.width() - (layout.vertical ? layout.thickness : 0)),
                           std::max(0, full.height() - (layout.horizontal ? layout.thickness : 0)));
    return layout;
}

// The largest scroll position of a bar over content of length, page long.
int barMaximum(double length, int page) { return std::max(0, int(std::ceil(length - page))); }

QScrollBar *makeBar(Control *view, QWidget *window, Qt::Orientation orientation)
{
    auto *bar = new QScrollBar(orientation, window);
    bar->setObjectName(orientation == Qt::Horizontal ? QStringLiteral("vfHorizontalScrollBar")
                                                     : QStringLiteral("vfVerticalScrollBar"));
    bar->setCursor(Qt::ArrowCursor);
    // The bar is a child of the window and may outlive the control, so the slot looks the pointer
    // up again on each signal and does not trust it.
    void *handle = view;
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [handle, orientation](int value) {
        Control *live = liveView(handle);
        if (!live)
            return;
        if (orientation == Qt::Horizontal)
            live->scroll.setX(value);
        else
            live->scroll.setY(value);
        // A bar moves one axis only, but the whole scroll is clamped, since the content may have
        // changed since the range was set.
        clampScroll(live);
        repaint(live);
    });
    return bar;
}

// Shows, places and fills the scroll bars as the view's content, zoom and
// window size ask.
void updateScrollBars(Control *view)
{
    if (view->role != Control::ViewRole)
        return;
    const BarLayout layout = barLayout(view);
    QWidget *window = view->window();
    if (!window)
        return;
    const QSizeF content = contentSize(view);
    const QSize full = view->viewSize();
    const auto place = [&](QPointer<QWidget> &slot, Qt::Orientation orientation, bool shown) {
        if (!shown) {
            if (slot)
                slot->hide();
            return;
        }
        // Bars are created when first needed. The parent has to be the current window because the
        // geometry below is in that window's coordinates.
        if (!slot || slot->parentWidget() != window)
            slot = makeBar(view, window, orientation);
        auto *bar = static_cast<QScrollBar *>(slot.data());
        // Setting the range or the value would emit valueChanged, whose slot writes the scroll and
        // repaints; blocked, the bar only follows the scroll here.
        const QSignalBlocker quiet(bar);
        const bool across = orientation == Qt::Horizontal;
        const int page = across ? layout.visible.width() : layout.visible.height();
        const double length = across ? content.width() : content.height();
        // The maximum is rounded up so that the last part of a pixel can be reached: a length of
        // 1000.2 with a page of 400 gives 601.
        bar->setRange(0, barMaximum(length, page));
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(int(lineStep));
        bar->setValue(int(std::lround(across ? view->scroll.x() : view->scroll.y())));
        // Each bar lies along its edge only as far as the visible part goes, so two bars leave the
        // corner between them free.
        if (across)
            bar->setGeometry(0, full.height() - layout.thickness, layout.visible.width(), layout.thickness);
        else
            bar->setGeometry(full.width() - layout.thickness, 0, layout.thickness, layout.visible.height());
        bar->show();
        bar->raise();
    };
    place(view->horizontalBar, Qt::Horizontal, layout.horizontal);
    place(view->verticalBar, Qt::Vertical, layout.vertical);
}

// The bars as the layout wants them, checked while painting: a change of the
// content (an object added beyond the page) shows in them after the paint.
bool barsOutOfStep(const Control *view)
{
    const BarLayout layout = barLayout(view);
    const auto differs = [](const QPointer<QWidget> &bar, bool shown) {
        // Asks whether the bar itself is hidden, whatever the state of the window; a hidden window
        // would otherwise make its bars look missing.
        return shown != (bar && bar->isVisibleTo(bar->parentWidget()));
    };
    if (differs(view->horizontalBar, layout.horizontal) || differs(view->verticalBar, layout.vertical))
        return true;
    const QSizeF content = contentSize(view);
    // The pointer can be used without a test: had the layout asked for a bar that is not there,
    // the check above would have returned already.
    if (layout.horizontal && static_cast<QScrollBar *>(view->horizontalBar.data())->maximum() !=
                                 barMaximum(content.width(), layout.visible.width()))
        return true;
    if (layout.vertical && static_cast<QScrollBar *>(view->verticalBar.data())->maximum() !=
                               barMaximum(content.height(), layout.visible.height()))
        return true;
    return false;
}

void setCursor(Control *view, std::int32_t cursor)
{
    // Only a real change is reported, so moving the pointer over one spot after another does not
    // repeat the same notice.
    if (view->cursor == cursor)
        return;
    view->cursor = cursor;
    view->ask(vfMessageNotifyCursorChanged, 0, cursor);
}

std::int32_t cursorAt(const Control *view, const QPointF &point)
{
    const Diagram *diagram = view->diagram;
    if (!diagram || !diagram->cls.hitTest)
        return vfCursorDefault;
    // Set before the call, so the default holds if the owner writes no cursor.
    std::int32_t cursor = vfCursorDefault;
    const TVFControlPoint p = toVFPoint(toDiagram(view, point));
    diagram->cls.hitTest(diagram->owner, &p, &cursor);
    return cursor;
}

// Hands a pointer event to the diagram; true when it took it.
bool toDiagramMouse(Control *view, std::int32_t kind, std::int32_t button, const QPointF &point)
{
    const Diagram *diagram = view->diagram;
    if (!diagram || !diagram->cls.mouse)
        return false;
    const TVFControlPoint p = toVFPoint(toDiagram(view, point));
    return diagram->cls.mouse(diagram->owner, view, kind, button, &p, view->keyMask()) != 0;
}

void scrollBy(Control *view, const QPointF &delta)
{
    const QPointF before = view->scroll;
    view->scroll += delta;
    clampScroll(view);
    // Compared after clamping, so pushing against an edge of the content causes no update and no
    // repaint.
    if (view->scroll != before) {
        updateScrollBars(view);
        repaint(view);
    }
}

QPointF pointOf(std::int64_t lParam) { return QPointF(vfPointX(lParam), vfPointY(lParam)); }

// The zoom that shows the whole diagram in the window, and the (negative)
// scroll that centres it. Below the least zoom of the user's steps: a small
// preview of a large page is what this is for. A diagram that runs on below
// the window starts at its top and keeps the place it was scrolled to.
void fitWholeDiagram(Control *view)
{
    const std::optional<Fit> fit = fitOf(view);
    if (!fit)
        return;
    const QSize size = view->viewSize();
    // This runs on every paint through clampScroll, so the change is noted here and the notice
    // below goes out only when the zoom really moved.
    const bool changed = std::abs(fit->ratio - view->zoom) > 1e-9;
    view->zoom = fit->ratio;
    // Read after the zoom is set, so that the size belongs to the new scale.
    const QSizeF shown = view->diagram->extent() * view->deviceScale();
    const double width = fit->runs ? std::max(0, size.width() - barThickness(view)) : size.width();
    // A negative scroll moves the content right: 200 pixels of diagram in a width of 400 give
    // -100, which puts its left edge at pixel 100.
    view->scroll.setX(-(width - shown.width()) / 2);
    if (fit->runs)
        view->scroll.setY(std::clamp(view->scroll.y(), 0.0, std::max(0.0, contentSize(view).height() - size.height())));
    else
        view->scroll.setY(-(size.height() - shown.height()) / 2);
    if (changed)
        view->ask(vfMessageNotifyScaleChanged);
}

// Lists what a view-only view ignores. Painting, resizing, loss of focus and the pointer leaving
// are not in it and still work there.
bool isInput(std::uint32_t message)
{
    switch (message) {
    case VFWM_KEYDOWN:
    case VFWM_KEYUP:
    case VFWM_CHAR:
    case VFWM_MOUSEMOVE:
    case VFWM_LBUTTONDOWN:
    case VFWM_LBUTTONUP:
    case VFWM_LBUTTONDBLCLK:
    case VFWM_RBUTTONDOWN:
    case VFWM_RBUTTONUP:
    case VFWM_MBUTTONDOWN:
    case VFWM_MBUTTONUP:
    case VFWM_MOUSEWHEEL:
    case VFWM_MOUSEHWHEEL:
        return true;
    default:
        return false;
    }
}

std::int64_t rightClick(Control *view, const QPointF &point)
{
    TVFDiagramRightClickParam param;
    // The popup point stays in the control's coordinates, while the diagram's callback gets its
    // point in diagram coordinates.
    param.popupPoint = toVFPoint(point);
    if (const Diagram *diagram = view->diagram; diagram && diagram->cls.rightClick) {
        const TVFControlPoint p = toVFPoint(toDiagram(view, point));
        diagram->cls.rightClick(diagram->owner, view, &p, &param);
    }
    // The program says during the call whether it shows a menu of its own.
    view->hasContextMenu = false;
    // The parameter is a local handed over by address, so it is valid only during this call.
    view->ask(vfMessageNotifyRightClickMenu, reinterpret_cast<std::uint64_t>(&param));
    return 0;
}

// Returns 0 for a key that was used and 1 for one that was not. The diagram is asked first, so its
// owner can take over any key, the zoom and scroll keys included.
std::int64_t keyDown(Control *view, std::uint32_t key)
{
    const std::uint32_t mask = view->keyMask();
    if (const Diagram *diagram = view->diagram; diagram && diagram->cls.key &&
                                                diagram->cls.key(diagram->owner, view, key, mask))
        return 0;
    const QSize size = view->viewSize();
    // Zooming by key has no pointer position to hold on to, so the middle of the window stays in
    // place.
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    const bool ctrl = mask & vfKeyMaskCtrl;
    switch (key) {
    case VFVK_ADD:
    case VFVK_OEM_PLUS:
        if (!ctrl)
            return 1;
        setZoom(view, nextZoomStep(view->zoom, true), centre);
        return 0;
    case VFVK_SUBTRACT:
    case VFVK_OEM_MINUS:
        if (!ctrl)
            return 1;
        setZoom(view, nextZoomStep(view->zoom, false), centre);
        return 0;
    case VFVK_0:
        if (!ctrl)
            return 1;
        setZoom(view, ResetZoom, centre);
        return 0;
    case VFVK_LEFT:
        scrollBy(view, QPointF(-lineStep, 0));
        return 0;
    case VFVK_RIGHT:
        scrollBy(view, QPointF(lineStep, 0));
        return 0;
    case VFVK_UP:
        scrollBy(view, QPointF(0, -lineStep));
        return 0;
    case VFVK_DOWN:
        scrollBy(view, QPointF(0, lineStep));
        return 0;
    case VFVK_PRIOR:
        scrollBy(view, QPointF(0, -size.height()));
        return 0;
    case VFVK_NEXT:
        scrollBy(view, QPointF(0, size.height()));
        return 0;
    case VFVK_HOME:
        // Takes away the whole scroll, so Home returns to the left edge as well as to the top.
        scrollBy(view, -view->scroll);
        return 0;
    case VFVK_END:
        // Goes further than needed and lets clampScroll stop at the bottom; the horizontal
        // position is kept.
        scrollBy(view, QPointF(0, contentSize(view).height()));
        return 0;
    case VFVK_ESCAPE:
        // Escape is used up only when there is a drag to end.
        if (view->drag == Control::NoDrag)
            return 1;
        view->drag = Control::NoDrag;
        return 0;
    default:
        return 1;
    }
}

std::int64_t wheel(Control *view, std::uint64_t wParam, std::int64_t lParam, bool horizontal)
{
    // The high word is signed, so the cast to 16 bits matters: 0xFF88 is -120, not 65416.
    const int delta = static_cast<std::int16_t>((wParam >> 16) & 0xFFFF);
    if (delta == 0)
        return 1;
    const std::uint32_t keys = std::uint32_t(wParam & 0xFFFF);
    if (!horizontal && (keys & VFMK_CONTROL)) {
        // One message moves one zoom step however large its delta is, and the spot under the
        // pointer stays in place.
        setZoom(view, nextZoomStep(view->zoom, delta > 0), pointOf(lParam));
        return 0;
    }
    // The diagram is offered only a plain vertical turn; with Ctrl, with Shift or on a horizontal
    // wheel the view acts itself.
    if (!horizontal && !(keys & VFMK_SHIFT) && view->diagram && view->diagram->cls.wheel) {
        const TVFControlPoint point = toVFPoint(toDiagram(view, pointOf(lParam)));
        if (view->diagram->cls.wheel(view->diagram->owner, view, &point, delta, view->keyMask()))
            return 0;
    }
    // A delta of 120 is one notch and gives -40 pixels, which moves the view up; finer wheels
    // scroll in proportion, so 30 gives -10.
    const double step = -delta / 120.0 * lineStep;
    if (horizontal)
        scrollBy(view, QPointF(-step, 0)); // a positive horizontal delta moves right
    else if (keys & VFMK_SHIFT)
        scrollBy(view, QPointF(step, 0));
    else
        scrollBy(view, QPointF(0, step));
    return 0;
}

} // namespace

// The inverse of toControl. With scale 2 and a horizontal scroll of 100, pixel 50 is (50 + 100) /
// 2 = 75 in the diagram, and 75 * 2 - 100 leads back to 50. A scale that is not positive returns
// the point unchanged and so avoids a division by zero.
QPointF toDiagram(const Control *control, const QPointF &point)
{
    const double scale = control->deviceScale();
    return scale > 0 ? (point + control->scroll) / scale : point;
}

QPointF toControl(const Control *control, const QPointF &point)
{
    return point * control->deviceScale() - control->scroll;
}

void scrollViewBy(Control *view, const QPointF &delta) { scrollBy(view, delta); }

QSize visibleViewSize(const Control *view) { return barLayout(view).visible; }

void clampScroll(Control *view)
{
    // A fitted view has its zoom and scroll worked out anew instead. The limits below would undo
    // its centring, which needs a negative scroll.
    if (hasUseCase(view, UseCaseFitWholeDiagram)) {
        fitWholeDiagram(view);
        return;
    }
    const QSizeF content = contentSize(view);
    const QSize size = barLayout(view).visible;
    // Content of 1000 in a visible width of 384 allows a scroll from 0 to 616; content that fits
    // is held at 0.
    const double maxX = std::max(0.0, content.width() - size.width());
    const double maxY = std::max(0.0, content.height() - size.height());
    view->scroll.setX(std::clamp(view->scroll.x(), 0.0, maxX));
    view->scroll.setY(std::clamp(view->scroll.y(), 0.0, maxY));
}

double nextZoomStep(double ratio, bool up)
{
    // Keeps a ratio that sits on a step, give or take rounding, from returning that same step.
    // Going up, 1.0 and 1.1 both give 1.25; going down, 1.1 gives 1.0 and 1.0 gives 0.75.
    constexpr double epsilon = 1e-6;
    if (up) {
        for (double step : zoomSteps)
            if (step > ratio + epsilon)
                return step;
        return MaximumZoom;
    }
    for (auto it = std::rbegin(zoomSteps); it != std::rend(zoomSteps); ++it)
        if (*it < ratio - epsilon)
            return *it;
    return MinimumZoom;
}

void setZoom(Control *view, double ratio, const QPointF &anchor)
{
    // Turns away zero, negative and NaN ratios; NaN would pass through the clamp.
    if (!(ratio > 0))
        return;
    ratio = std::clamp(ratio, MinimumZoom, MaximumZoom);
    if (std::abs(ratio - view->zoom) < 1e-9)
        return;
    // Must be taken before the zoom changes, as it is the diagram point now under the anchor.
    // Going from scale 1 to 2 with no scroll and the anchor at 100, the new scroll is 100 * 2 -
    // 100 = 100, and the same point is again at 100. Near an edge clampScroll may still shift it.
    const QPointF fixed = toDiagram(view, anchor);
    view->zoom = ratio;
    view->scroll = fixed * view->deviceScale() - anchor;
    clampScroll(view);
    updateScrollBars(view);
    view->ask(vfMessageNotifyScaleChanged);
    repaint(view);
}

void paintView(const Control *view, QPainter &painter, const QSize &size, const QColor &background)
{
    painter.save();
    // Filled before the painter is moved and scaled, so the background covers the window whatever
    // the scroll.
    painter.fillRect(QRect(QPoint(0, 0), size), background);
    if (Diagram *diagram = view->diagram) {
        const double scale = view->deviceScale();
        painter.setRenderHint(QPainter::Antialiasing);
        // The move comes before the scaling because the scroll is in device pixels; the other way
        // round it would be multiplied by the scale.
        painter.translate(-view->scroll);
        painter.scale(scale, scale);
        const QRectF visible(toDiagram(view, QPointF(0, 0)), QSizeF(size) / scale);
        // While a view that only shows the diagram (a thumbnail) draws it,
        // the diagram can tell and leave out what serves editing.
        const bool viewOnly = view->useCases.count(UseCaseViewOnly) != 0;
        if (viewOnly)
            vf_propertyAccessorUpdateBool(diagram, ViewOnlyDrawingProperty, 1);
        diagram->draw(painter, visible, scale);
        // Reset right after the draw, as the flag sits on the diagram and other views of it would
        // see it too. Updating a property does not repaint, so this starts no new paint.
        if (viewOnly)
            vf_propertyAccessorUpdateBool(diagram, ViewOnlyDrawingProperty, 0);
    }
    painter.restore();
}

// Returns 0 for a message that was dealt with and 1 for one left to the caller; size, focus and
// leave messages return 1 even though the view reacts to them.
std::int64_t handleWindowMessage(Control *view, void *window, std::uint32_t message, std::uint64_t wParam,
                                 std::int64_t lParam)
{
    if (hasUseCase(view, UseCaseViewOnly) && isInput(message))
        return 1;
    switch (message) {
    case VFWM_PAINT: {
        // For a paint message wParam carries the address of the painter to draw with, which must
        // already be active.
        auto *painter = reinterpret_cast<QPainter *>(wParam);
        if (!painter || !painter->isActive())
            return 1;
        const auto *widget = static_cast<const QWidget *>(window);
        const QColor background = widget ? widget->palette().color(QPalette::Base) : QColor(Qt::white);
        // The content or the window may have changed since the last message, so the scroll is
        // brought into range before anything is drawn with it.
        clampScroll(view);
        paintView(view, *painter, view->viewSize(), background);
        if (barsOutOfStep(view)) {
            void *handle = view;
            // Queued so that the bars are changed and a repaint is asked for only after this paint
            // has ended. The view may be gone by then, so it is looked up again by its handle.
            QMetaObject::invokeMethod(
                const_cast<QWidget *>(widget),
                [handle] {
                    if (Control *live = liveView(handle)) {
                        clampScroll(live);
                        updateScrollBars(live);
                        repaint(live);
                    }
                },
                Qt::QueuedConnection);
        }
        return 0;
    }
    case VFWM_SIZE:
        clampScroll(view);
        updateScrollBars(view);
        return 1;
    case VFWM_LBUTTONDOWN:
    case VFWM_MBUTTONDOWN: {
        const QPointF point = pointOf(lParam);
        // The diagram's callbacks number the buttons 1 for left, 2 for right and 3 for middle.
        const std::int32_t button = message == VFWM_LBUTTONDOWN ? 1 : 3;
        // Only the left button is offered to the diagram. A left press it refuses starts panning,
        // and so does every middle press.
        if (button == 1 && toDiagramMouse(view, vfMousePress, button, point)) {
            view->drag = Control::DiagramDrag;
        } else {
            view->drag = Control::Panning;
            setCursor(view, vfCursorHandPoint);
        }
        view->lastPoint = point;
        return 0;
    }
    case VFWM_LBUTTONDBLCLK:
        return toDiagramMouse(view, vfMouseDoubleClick, 1, pointOf(lParam)) ? 0 : 1;
    case VFWM_MOUSEMOVE: {
        const QPointF point = pointOf(lParam);
        switch (view->drag) {
        case Control::Panning:
            // Last point minus new point makes the content follow the pointer: moving 10 pixels
            // right lowers the horizontal scroll by 10.
            scrollBy(view, view->lastPoint - point);
            break;
        case Control::DiagramDrag:
            toDiagramMouse(view, vfMouseMove, 1, point);
            break;
        case Control::NoDrag:
            // Button 0 marks a move with no drag under way. Only then is the cursor looked up, so
            // it stays the same throughout a drag.
            toDiagramMouse(view, vfMouseMove, 0, point);
            setCursor(view, cursorAt(view, point));
            break;
        }
        view->lastPoint = point;
        return 0;
    }
    case VFWM_LBUTTONUP:
    case VFWM_MBUTTONUP: {
        const QPointF point = pointOf(lParam);
        // The diagram gets a release only if it took the press, so the two come in pairs. Either
        // button's release ends the drag.
        if (view->drag == Control::DiagramDrag)
            toDiagramMouse(view, vfMouseRelease, 1, point);
        view->drag = Control::NoDrag;
        setCursor(view, cursorAt(view, point));
        return 0;
    }
    case VFWM_RBUTTONDOWN:
        // The diagram's answer is not used: a right press starts no drag, and the menu is dealt
        // with on release.
        toDiagramMouse(view, vfMousePress, 2, pointOf(lParam));
        return 0;
    case VFWM_RBUTTONUP:
        return rightClick(view, pointOf(lParam));
    case VFWM_MOUSEWHEEL:
    case VFWM_MOUSEHWHEEL:
        return wheel(view, wParam, lParam, message == VFWM_MOUSEHWHEEL);
    case VFWM_KEYDOWN:
        return keyDown(view, std::uint32_t(wParam));
    case VFWM_KILLFOCUS:
        // Once the focus is gone the release may never arrive, and the view would go on dragging
        // with no button held.
        view->drag = Control::NoDrag;
        return 1;
    case VFWM_MOUSELEAVE:
        // During a drag the pointer may leave the window without ending it, so neither the diagram
        // nor the cursor is touched then.
        if (view->drag == Control::NoDrag) {
            // The diagram hears of the leaving as a hover far outside it,
            // so that whatever it shows for the pointer goes away.
            toDiagramMouse(view, vfMouseMove, 0, QPointF(-1e6, -1e6));
            setCursor(view, vfCursorDefault);
        }
        return 1;
    default:
        return 1;
    }
}

} // namespace meruimpl
