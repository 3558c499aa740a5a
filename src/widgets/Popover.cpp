/*
 * Keeps a frameless window, and a second window shaped as its arrow, beside a target widget. Popup
 * checks that the popover may show, finds the target's place on the screen and goes on to
 * ShowAtTarget, which sizes the arrow, lets PlacePopover work out both rectangles, then shows and
 * raises the two windows. Events of the hooked target, its container, the popup parent and that
 * parent's top window come back to HookedControlWndProc, which hides the popover or places it
 * again. FClosed separates the two ways of going away: a hidden popover can return on such an
 * event, while a closed one waits for a new call to Popup or PopupWithDelay.
 */
#include "Popover.h"

#include "DarkTheme.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindowStateChangeEvent>

namespace {

constexpr TColor DarkPopoverColor = 0x303030;
constexpr TColor DarkPopoverBorder = 0x505050;
constexpr TColor LightPopoverBorder = 0xC8C8C8;
constexpr int ScreenMargin = 8;
constexpr int RestoreDelay = 200;

bool darkTheme() { return CurrentTheme() == themeDark; }

// Edges with exclusive right and bottom, as the placement rules count them.
struct Box {
    int l, t, r, b;
    // QRect::right() is the last pixel inside, one less than needed here: left 10 and width 20
    // give r = 30, not 29. Touching boxes thus have equal edges.
    static Box of(const QRect &rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }
    int w() const { return r - l; }
    int h() const { return b - t; }
    // r moves first because it needs the old l; swapped, the width would change.
    void moveLeft(int x) { r += x - l; l = x; }
    void moveTop(int y) { b += y - t; t = y; }
    void moveRight(int x) { moveLeft(x - w()); }
    void moveBottom(int y) { moveTop(y - h()); }
    QRect rect() const { return QRect(l, t, w(), h()); }
};

bool wholyInside(const QRect &inner, const QRect &outer)
{
    const Box i = Box::of(inner), o = Box::of(outer);
    // Equal edges count as inside, so a rectangle is wholly inside itself.
    return i.l >= o.l && i.t >= o.t && i.r <= o.r && i.b <= o.b;
}

QRect screenRectOf(const QWidget *widget, const QRect &local)
{
    return QRect(widget->mapToGlobal(local.topLeft()), local.size());
}

// Shown: the widget and all its parents are visible.
bool isShowing(const QWidget *widget) { return widget && widget->isVisible(); }

} // namespace

TPopoverInfo::TPopoverInfo()
{
    // The colours are picked once, from the theme at construction; an info kept over a theme
    // change keeps them.
    const bool dark = darkTheme();
    ArrowColor = dark ? DarkPopoverColor : clWindow;
    BackgroundColor = dark ? DarkPopoverColor : clWindow;
    BorderColor = dark ? DarkPopoverBorder : LightPopoverBorder;
}

// Works in three steps on plain numbers: both boxes are put beside the target, the fallback then
// shifts the popover alone, and the arrow is dropped if the shifted popover no longer meets it.
// The arrow's rectangle is returned even then, so callers have to look at the direction.
STPopoverPlacement PlacePopover(const QRect &target, const QSize &popoverSize, const QSize &arrowSize,
                                TPopoverPosition position, TPopoverArrowDirection direction,
                                TPopoverFallback fallback, int edge, int cornerRadius, const QRect &workArea)
{
    const Box T = Box::of(target);
    Box P{0, 0, popoverSize.width(), popoverSize.height()};
    Box A{0, 0, arrowSize.width(), arrowSize.height()};
    const int e = edge;
    switch (position) {
    case popoCenter:
        P.moveLeft(T.l + (T.w() - P.w()) / 2);
        P.moveTop(T.t + (T.h() - P.h()) / 2);
        break;
    case popoLeft:
        A.moveLeft(T.l - A.w());
        A.moveTop(T.t + (T.h() - A.h()) / 2);
        // The popover overlaps the arrow by e pixels, so the arrow's base covers the popover's
        // border line and the two look joined.
        P.moveLeft(A.l - P.w() + e);
        P.moveTop(T.t + (T.h() - P.h()) / 2);
        break;
    case popoTop:
        A.moveLeft(T.l + (T.w() - A.w()) / 2);
        A.moveTop(T.t - A.h());
        P.moveLeft(T.l + (T.w() - P.w()) / 2);
        P.moveTop(A.t - P.h() + e);
        break;
    case popoRight:
        A.moveLeft(T.r);
        A.moveTop(T.t + (T.h() - A.h()) / 2);
        P.moveLeft(A.r - e);
        P.moveTop(T.t + (T.h() - P.h()) / 2);
        break;
    // For a target at (100, 100) of 40 x 20, an arrow of 40 x 20, a popover of 200 x 100 and e =
    // 1, the arrow goes to (100, 120) and the popover to (100 + (40 - 200) / 2, 140 - 1) = (20,
    // 139).
    case popoBottom:
        A.moveLeft(T.l + (T.w() - A.w()) / 2);
        A.moveTop(T.b);
        P.moveLeft(T.l + (T.w() - P.w()) / 2);
        P.moveTop(A.b - e);
        break;
    // Both boxes stay at the origin, so the caller must not move the popover there.
    case popoNone:
        break;
    }

    const Box W = Box::of(workArea);
    const int c = cornerRadius;
    // Right and bottom come first, so that left and top win for a popover larger than the area:
    // 900 wide in 0 to 800 moves to -100 and then to 0, which keeps its start in view.
    if (fallback == pofbStickToScreenEdge) {
        if (P.r > W.r)
            P.moveRight(W.r);
        if (P.b > W.b)
            P.moveBottom(W.b);
        if (P.l < W.l)
            P.moveLeft(W.l);
        if (P.t < W.t)
            P.moveTop(W.t);
    } else if (fallback == pofbStickToTarget) {
        // The popover slides just along the side it stands on and never so far that it leaves the
        // arrow. With W.t = 8 and an arrow at 30 its top becomes 8; with the arrow at -20 it
        // becomes -20, outside the area but still next to the target.
        if (position == popoLeft || position == popoRight) {
            if (P.t < W.t)
                P.moveTop(std::min(W.t, A.t - c));
            if (P.b > W.b)
                P.moveBottom(std::max(W.b, A.b + c));
        } else if (position == popoTop || position == popoBottom) {
            if (P.l < W.l)
                P.moveLeft(std::min(W.l, A.l - c));
            if (P.r > W.r)
                P.moveRight(std::max(W.r, A.r + c));
        }
    }

    if (direction != poadNone) {
        bool offSide = false;
        // The arrow and a corner radius on both ends must fit on the popover's side, else it would
        // stick out past the edge or meet a rounded corner.
        if (position == popoLeft || position == popoRight)
            offSide = A.t - c < P.t || A.b + c > P.b;
        else if (position == popoTop || position == popoBottom)
            offSide = A.l - c < P.l || A.r + c > P.r;
        // Catches a popover pushed towards or over the target. In the example above A.b = 140
        // equals P.t + e = 139 + 1; moved up to 120 by the screen edge, 140 no longer equals 121
        // and the arrow goes.
        const bool detached = (position == popoLeft && A.l != P.r - e) || (position == popoRight && A.r != P.l + e) ||
                              (position == popoTop && A.t != P.b - e) || (position == popoBottom && A.b != P.t + e);
        if (offSide || detached)
            direction = poadNone;
    }
    return {P.rect(), A.rect(), direction};
}

// ---- Arrow ------------------------------------------------------------------------------------------

// A window manager lists every tool window it manages in a panel's task
// bar, also one that stands above another window. A popover that takes no
// focus, and its arrow, are therefore kept out of its hands altogether.

TPopoverArrow::TPopoverArrow(QWidget *AOwner)
    : QWidget(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint |
                          Qt::X11BypassWindowManagerHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    const bool dark = darkTheme();
    BackgroundColor = dark ? DarkPopoverColor : clWindow;
    BorderColor = dark ? DarkPopoverBorder : LightPopoverBorder;
    hide();
}

void TPopoverArrow::SetupControls()
{
    // The long side lies along the popover and the short one spans the gap to the target, so the
    // sizes swap between the side and the top or bottom directions.
    const int longSide = ArrowSize == poas16 ? 16 : 40;
    const int shortSide = ArrowSize == poas16 ? 8 : 20;
    switch (Direction) {
    case poadNone: hide(); return;
    case poadLeft:
    case poadRight: resize(shortSide, longSide); break;
    case poadTop:
    case poadBottom: resize(longSide, shortSide); break;
    }
    // Shaped to its triangle, so that nothing but the triangle shows also
    // where the desktop draws no translucent windows.
    setMask(QRegion(Triangle().toPolygon()));
}

QPolygonF TPopoverArrow::Triangle() const
{
    // This QRectF ends at the full width, not at the last pixel. The points run base, tip, base,
    // so an open line through them leaves out the base, which is put a pixel outside the window.
    // For poadTop at 40 x 20 they are (0, 21), (20.5, 0) and (41, 21).
    const QRectF r = rect();
    const double cx = r.center().x() + 0.5, cy = r.center().y() + 0.5;
    QPolygonF points;
    switch (Direction) {
    case poadLeft: points << QPointF(r.right() + 1, r.top()) << QPointF(r.left(), cy) << QPointF(r.right() + 1, r.bottom() + 1); break;
    case poadRight: points << QPointF(r.left() - 1, r.top()) << QPointF(r.right(), cy) << QPointF(r.left() - 1, r.bottom() + 1); break;
    case poadTop: points << QPointF(r.left(), r.bottom() + 1) << QPointF(cx, r.top()) << QPointF(r.right() + 1, r.bottom() + 1); break;
    case poadBottom: points << QPointF(r.left(), r.top() - 1) << QPointF(cx, r.bottom()) << QPointF(r.right() + 1, r.top() - 1); break;
    case poadNone: break;
    }
    return points;
}

void TPopoverArrow::paintEvent(QPaintEvent *)
{
    if (Direction == poadNone)
        return;
    const QPolygonF points = Triangle();
    QPainter painter(this);
    // The shape's edge pixels that the smoothed triangle covers only in part
    // blend into a colour a step darker than the border rather than into
    // whatever an uncomposited desktop shows through them.
    const QColor border = ColorToQColor(BorderColor);
    painter.fillRect(rect(), QColor(qMax(border.red() - 1, 0), qMax(border.green() - 1, 0), qMax(border.blue() - 1, 0)));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ColorToQColor(BackgroundColor));
    painter.drawPolygon(points);
    // Only the slanted sides: the base lies on the popover's border.
    painter.setPen(QPen(border, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(points);
}

// ---- Popover ----------------------------------------------------------------------------------------

TPopover::TPopover(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                            Qt::X11BypassWindowManagerHint)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The arrow is a window of its own but a child object of the popover, so it is destroyed with
    // it.
    FArrow = new TPopoverArrow(this);
}

TPopover::~TPopover()
{
    // The hooks point back to this popover, so they go while it is still whole. Deleting the move
    // hooks also cuts their connections to the controls, whose later destruction then no longer
    // reaches the dictionary.
    UnhookMoveResize(nullptr);
    UnhookTarget();
    UnhookPopupParent();
}

void TPopover::SetWantFocus(bool AValue)
{
    FWantFocus = AValue;
    // Qt hides a visible window when its flags change, so the focus wish should be settled before
    // the popover is shown.
    setWindowFlag(Qt::WindowDoesNotAcceptFocus, !AValue);
    // Focus comes through the window manager, so a popover that takes it
    // stays a window it manages.
    setWindowFlag(Qt::X11BypassWindowManagerHint, !AValue);
    setAttribute(Qt::WA_ShowWithoutActivating, !AValue);
}

// Move and resize hooks go to the controls present now, so the content should be in place first; a
// control added later is watched after another pass of HookMoveResize.
void TPopover::PrepareShow()
{
    ApplyBorderStyle();
    HookTarget();
    HookPopupParent();
    HookMoveResize(this);
}

TPopoverHit TPopover::HitTest(const QPoint &APoint) const
{
    // The margin for resizing grows with the resolution: 8 pixels at 96 dpi, 12 at 144.
    const int margin = qRound(8 * logicalDpiX() / 96.0);
    return PopoverHitTest(APoint, size(), margin, FWantMove, FWantResize);
}

bool TPopover::CanHookControl(QWidget *AControl) const
{
    // Plain containers only: an edit, a memo, a button or a label keeps the
    // mouse for its own work.
    const QMetaObject *kind = AControl->metaObject();
    return AControl == this || qobject_cast<QAbstractItemView *>(AControl) || qobject_cast<QScrollArea *>(AControl) ||
           kind == &QWidget::staticMetaObject || kind == &QFrame::staticMetaObject || AControl->inherits("TPanel");
}

void TPopover::HookMoveResize(QWidget *AControl)
{
    // A control that may not be hooked ends the walk, so nothing inside it is hooked either.
    if ((!FWantMove && !FWantResize) || !AControl || !CanHookControl(AControl))
        return;
    // A second pass keeps existing hooks but still visits the children, which picks up new ones.
    if (!FMoveResizeHookedDict.contains(AControl)) {
        auto *hook = new TMoveResizeHook(AControl, this);
        FMoveResizeHookedDict.insert(AControl, hook);
        // A control that goes takes its hook with it.
        connect(AControl, &QObject::destroyed, hook, [this, AControl] {
            // Taken out of the dictionary first, so that nothing deletes the hook twice. It is
            // deleted later because this code runs as a slot bound to that same hook.
            if (TMoveResizeHook *gone = FMoveResizeHookedDict.take(AControl))
                gone->deleteLater();
        });
    }
    // A scrolling control's own inner area is watched by its hook; what is
    // inside that area is hooked on its own.
    QWidget *inner = AControl;
    if (auto *scrolling = qobject_cast<QAbstractScrollArea *>(AControl))
        inner = scrolling->viewport();
    // Child windows are left out, among them the arrow, which is a child of the popover.
    for (QWidget *child : inner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow())
            HookMoveResize(child);
}

void TPopover::UnhookMoveResize(QWidget *AControl)
{
    if (FMoveResizeHookedDict.isEmpty())
        return;
    // Null means all hooks at once, without walking the controls.
    if (!AControl) {
        qDeleteAll(FMoveResizeHookedDict);
        FMoveResizeHookedDict.clear();
        return;
    }
    // For a control without a hook take() gives null and delete does nothing; its children are
    // still visited.
    delete FMoveResizeHookedDict.take(AControl);
    QWidget *inner = AControl;
    if (auto *scrolling = qobject_cast<QAbstractScrollArea *>(AControl))
        inner = scrolling->viewport();
    for (QWidget *child : inner->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        UnhookMoveResize(child);
}

QWidget *TPopover::GetPopupTopForm() const { return FPopupParent ? FPopupParent->window() : nullptr; }

void TPopover::Popup()
{
    // Cleared before any check, so a popover that cannot show yet is tried again by a later event
    // through Replace.
    FClosed = false;
    // While a delayed popup is pending, the timer does the showing; this also holds back events
    // that arrive during the wait.
    if (tiDelay && tiDelay->isActive())
        return;
    if (FPopupParent) {
        QWidget *top = GetPopupTopForm();
        QWidget *active = QApplication::activeWindow();
        // The arrow is this popover's own window; a platform may activate it.
        // A popover that takes the keyboard is where the user works on (its
        // window is often greyed for it): with no window of the program
        // active it shows all the same, as it stays when the program loses
        // the keyboard, instead of waiting for a click that activates its
        // window.
        const bool activeOk = active == this || active == FArrow || active == top ||
                              qobject_cast<TPopover *>(active) || (FWantFocus && !active);
        // Hidden and not closed: the hooks stay, and the top window's activation or the parent's
        // return runs Popup again.
        if (!FPopupParent->isVisible() || !top || top->isMinimized() || !top->isVisible() || !activeOk) {
            hide();
            return;
        }
    }
    TPopoverInfo *info = GetPopoverInfo();
    QRect rect = GetTargetScreenRect();
    TPopoverPosition position = info ? info->Position : popoNone;
    TPopoverPopupAction action = popaShow;
    // The handler runs after the visibility checks and before the fallbacks, and can turn the
    // default popaShow into hiding or closing.
    if (OnPopup)
        OnPopup(this, info, rect, position, action);
    if (action == popaHide) {
        hide();
        return;
    }
    if (action == popaClose) {
        close();
        return;
    }
    // An empty rectangle means there is no target or it is not fully in view. Fallbacks other than
    // those listed go on with the empty rectangle.
    if (rect.isEmpty() && info) {
        switch (info->FallbackIfTargetOutOfView) {
        case pofbShowFormCenter:
            if (!FPopupParent) {
                close();
                return;
            }
            // Centred over the popup parent, which has no side for an arrow: popoCenter makes
            // SetupArrow choose poadNone.
            rect = screenRectOf(FPopupParent, FPopupParent->rect());
            position = popoCenter;
            break;
        case pofbHide: hide(); return;
        case pofbClose: close(); return;
        default: break;
        }
    }
    ShowAtTarget(rect, position);
}

void TPopover::PopupWithDelay(unsigned AMilliseconds)
{
    // The delay is taken when the timer is made. A further call during the wait neither restarts
    // it nor changes its length.
    if (!tiDelay) {
        tiDelay = new QTimer(this);
        tiDelay->setSingleShot(true);
        tiDelay->setInterval(int(AMilliseconds));
        connect(tiDelay, &QTimer::timeout, this, [this] {
            // The timer is still sending its signal, so it is not deleted at once. Clearing the
            // pointer first lets the next delayed popup make a new timer with its own delay.
            tiDelay->deleteLater();
            tiDelay = nullptr;
            if (!FClosed)
                Popup();
        });
    }
    if (!tiDelay->isActive()) {
        // Cleared at the start of the wait, so that a close during it is noticed and an earlier
        // close does not stop this popup.
        FClosed = false;
        tiDelay->start();
    }
}

// Returns screen coordinates, or an empty rectangle when the target is missing, hidden or partly
// out of view; Popup then applies the fallback.
QRect TPopover::GetTargetScreenRect()
{
    TPopoverInfo *info = GetPopoverInfo();
    QWidget *target = info ? info->Target.data() : nullptr;
    if (!target)
        return {};
    QRect result;
    // A page of a tab widget points at its tab while the tab widget shows.
    auto *tabs = target->parentWidget() && target->parentWidget()->parentWidget()
                     ? qobject_cast<QTabWidget *>(target->parentWidget()->parentWidget())
                     : nullptr;
    if (tabs && tabs->indexOf(target) >= 0) {
        if (isShowing(tabs)) {
            QTabBar *bar = tabs->tabBar();
            const QRect tab = bar->tabRect(tabs->indexOf(target));
            // A tab scrolled partly out of the bar counts as out of view and leaves the result
            // empty.
            if (wholyInside(tab, bar->rect()))
                result = screenRectOf(bar, tab);
        } else {
            result = screenRectOf(target, target->rect());
        }
    } else if (isShowing(target)) {
        result = screenRectOf(target, target->rect());
        // The container matters in scrolling areas: a target scrolled even one pixel past its edge
        // counts as out of view.
        if (QWidget *container = info->TargetContainer.data())
            if (!wholyInside(result, screenRectOf(container, container->rect())))
                result = QRect();
    }
    // The last test holds for tabs and plain targets alike: the rectangle must lie wholly within
    // the popup parent's top window. Without a popup parent it is skipped.
    if (!result.isEmpty())
        if (QWidget *top = GetPopupTopForm(); top && !wholyInside(result, screenRectOf(top, top->rect())))
            result = QRect();
    return result;
}

void TPopover::SetupArrow(TPopoverPosition APosition)
{
    TPopoverInfo *info = GetPopoverInfo();
    if (!info) {
        FArrow->hide();
        return;
    }
    FArrow->ArrowSize = info->ArrowSize;
    FArrow->BackgroundColor = info->ArrowColor == clNone ? info->BackgroundColor : info->ArrowColor;
    FArrow->BorderColor = info->BorderColor;
    // The arrow points back at the target, so its direction is the opposite of the popover's side:
    // a popover on the left has an arrow to the right.
    switch (APosition) {
    case popoLeft: FArrow->Direction = poadRight; break;
    case popoTop: FArrow->Direction = poadBottom; break;
    case popoRight: FArrow->Direction = poadLeft; break;
    case popoBottom: FArrow->Direction = poadTop; break;
    default: FArrow->Direction = poadNone; break;
    }
    // This gives the arrow window its size, which UpdatePopoverBounds reads, so SetupArrow has to
    // run before it.
    FArrow->SetupControls();
}

void TPopover::ApplyBorderStyle()
{
    TPopoverInfo *info = GetPopoverInfo();
    const TColor border = info ? info->BorderColor : (darkTheme() ? DarkPopoverBorder : LightPopoverBorder);
    // The form's colour shows as a one-pixel border around the content.
    setContentsMargins(1, 1, 1, 1);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorToQColor(border));
    setPalette(colours);
}

void TPopover::UpdatePopoverBounds(const QRect &ATargetRect, TPopoverPosition APosition)
{
    TPopoverInfo *info = GetPopoverInfo();
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    // The screen under the target's centre decides, so a popover last shown elsewhere follows its
    // target; the popover's own screen and then the primary one stand in when the centre is on
    // none.
    if (const QScreen *at = QGuiApplication::screenAt(ATargetRect.center()))
        screen = at;
    // Keeps 8 pixels free on each side: 1920 x 1040 available becomes 1904 x 1024 starting at (8,
    // 8).
    const QRect work = screen ? screen->availableGeometry().adjusted(ScreenMargin, ScreenMargin, -ScreenMargin,
                                                                     -ScreenMargin)
                              : QRect();
    const STPopoverPlacement placed =
        PlacePopover(ATargetRect, size(), FArrow->size(), APosition, FArrow->Direction,
                     info ? info->FallbackIfPopoverOutOfScreen : pofbNone, 1, 0, PlacementArea(work));
    // Written back because ShowAtTarget reads it to decide whether to show the arrow, which
    // placement may just have dropped.
    FArrow->Direction = placed.Direction;
    if (placed.Direction == poadNone)
        FArrow->hide();
    FArrow->setGeometry(placed.Arrow);
    // With popoNone the computed rectangle sits at the origin, so the popover keeps its own
    // geometry.
    if (APosition != popoNone)
        setGeometry(placed.Popover);
}

void TPopover::RaiseBoth()
{
    // The arrow is raised second so that its base lies over the popover's border line where the
    // two overlap.
    raise();
    if (FArrow->isVisible())
        FArrow->raise();
}

void TPopover::ShowAtTarget(const QRect &ATargetRect, TPopoverPosition APosition)
{
    // Hooked again on each showing, as the target, its container or the parent's top window may
    // have changed since.
    HookTarget();
    HookPopupParent();
    // Arrow, then bounds, then show: placing needs the arrow's size, and showing last keeps the
    // popover from appearing at its old place first.
    SetupArrow(APosition);
    UpdatePopoverBounds(ATargetRect, APosition);
    if (!isVisible())
        show();
    // The keyboard is asked for just when no window of the program is active, so it is not taken
    // from one in use.
    if (FWantFocus && !QApplication::activeWindow())
        activateWindow();
    if (FArrow->Direction != poadNone && !FArrow->isVisible())
        FArrow->show();
    RaiseBoth();
    // A new colour or direction does not always change the size, so the repaint is asked for here.
    if (FArrow->isVisible())
        FArrow->update();
}

// Moves a hook from the widget held in AHooked to ANew, or just removes it when ANew is null.
// AHooked becomes null by itself when its widget is destroyed, so a widget that is gone is not
// unregistered.
void TPopover::Rehook(QPointer<QWidget> &AHooked, QWidget *ANew)
{
    const TWndProcHookEvent listener{this, 0, [this](QObject *sender, QEvent *event) {
                                         HookedControlWndProc(sender, event);
                                     }};
    if (AHooked && AHooked != ANew)
        GlobalWndProcHookManager().UnregisterHook(AHooked, listener);
    AHooked = ANew;
    if (ANew)
        GlobalWndProcHookManager().RegisterHook(ANew, listener);
}

void TPopover::HookTarget()
{
    TPopoverInfo *info = GetPopoverInfo();
    if (!info) {
        UnhookTarget();
        return;
    }
    Rehook(FHookedControl, info->Target);
    Rehook(FHookedContainer, info->TargetContainer);
}

void TPopover::UnhookTarget()
{
    Rehook(FHookedControl, nullptr);
    Rehook(FHookedContainer, nullptr);
}

void TPopover::HookPopupParent()
{
    // Parent and top window are hooked apart because docking can give the same parent another top
    // window; showing the popover again then moves the second hook.
    Rehook(FHookedPopupParent, FPopupParent);
    Rehook(FHookedPopupTopForm, GetPopupTopForm());
}

void TPopover::UnhookPopupParent()
{
    Rehook(FHookedPopupParent, nullptr);
    Rehook(FHookedPopupTopForm, nullptr);
}

void TPopover::Replace()
{
    if (!FClosed)
        Popup();
}

void TPopover::HookedControlWndProc(QObject *Sender, QEvent *Event)
{
    switch (Event->type()) {
    case QEvent::WindowStateChange: {
        auto *widget = qobject_cast<QWidget *>(Sender);
        if (widget && widget->isMinimized()) {
            // Remembered so that the delayed popup follows a real restore and not any other state
            // change, such as maximizing.
            FMinimized = true;
            if (isVisible())
                hide();
        } else if (FMinimized) {
            FMinimized = false;
            if (!FClosed)
                PopupWithDelay(RestoreDelay);
        }
        break;
    }
    case QEvent::WindowActivate: Replace(); break;
    case QEvent::WindowDeactivate:
        // The active window changes after the event: look once it has.
        if (!FWantFocus)
            QTimer::singleShot(0, this, [this] {
                QWidget *active = QApplication::activeWindow();
                // It stays when the active window is itself, another popover or its own top
                // window, and hides for others, including no active window at all.
                if (isVisible() && active != this && !qobject_cast<TPopover *>(active) &&
                    active != GetPopupTopForm())
                    hide();
            });
        break;
    case QEvent::Show: Replace(); break;
    case QEvent::Hide:
        // Hidden and not closed, so the Show event of the same widget can bring it back.
        if (isVisible())
            hide();
        break;
    // Moves, resizes, scrolling (a scrolled target moves), docking and tear
    // off (the window is re-parented).
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange: Replace(); break;
    default: break;
    }
}

void TPopover::DoClose(TCloseAction &Action)
{
    TBaseForm::DoClose(Action);
    // Runs while FClosed is still false and the target hooks are in place.
    if (OnClosing)
        OnClosing(this);
    FArrow->close();
    // Set before the rest is taken down, so a late event or timer does not open the popover again.
    FClosed = true;
    if (tiDelay) {
        tiDelay->stop();
        tiDelay->deleteLater();
        tiDelay = nullptr;
    }
    // Nothing is followed while closed; ShowAtTarget hooks target and parent again at the next
    // popup.
    UnhookTarget();
    UnhookPopupParent();
    // Set after the base class has run, so it overrides the action chosen there.
    if (FFreeOnClose)
        Action = caFree;
}

void TPopover::hideEvent(QHideEvent *event)
{
    TBaseForm::hideEvent(event);
    // The arrow is a separate window, so it is hidden here, whichever path hid the popover.
    FArrow->hide();
}
