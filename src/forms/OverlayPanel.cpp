/*
 * Shows a tinted picture of what lies beneath a widget and passes chosen mouse events down to it.
 * CaptureParent renders the parent's background and the lower siblings into FBackground; Compose
 * blends the tint into a copy, FPaintCache, and then copies the plain areas back untinted. Changes
 * to the tint or the plain lists raise FIsUpdateNeeded, and paintEvent does the work through
 * UpdatePicture, so several changes cost one rebuild. FIsCapturingParent is up during a capture
 * and keeps a paint in that time from starting another. Mouse events take a separate path: event
 * offers them to RedispatchMouse before QFrame sees them.
 */
#include "OverlayPanel.h"

#include "BaseForm.h"
#include "ImageLoadFunctions.h"
#include "ThemeColors.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

namespace {

// The siblings stacked below the panel, the lowest first.
QList<QWidget *> siblingsBelow(const QWidget *panel)
{
    // Qt keeps child widgets in stacking order, the lowest first, so the walk can stop at the
    // panel itself: what follows it lies above.
    QList<QWidget *> below;
    const QWidget *parent = panel->parentWidget();
    if (!parent)
        return below;
    for (QObject *child : parent->children()) {
        if (child == panel)
            break;
        if (auto *widget = qobject_cast<QWidget *>(child); widget && !widget->isWindow())
            below.append(widget);
    }
    return below;
}

// Whether a control and all its parents are visible (a control of a hidden
// page is tinted like the rest).
bool isShowing(const QWidget *control)
{
    // isHidden tells of a widget's own state, so the ancestors have to be asked in turn. The walk
    // ends at the window, after testing it, so a window that owns this one does not count.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (w->isHidden())
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

int scaleValueOf(const QWidget *control, int value)
{
    // The lookup takes a non-const pointer, hence the cast. A control outside such a form gets its
    // value back unscaled.
    if (const TBaseForm *form = TImageLoadFunctions::GetParentBaseForm(const_cast<QWidget *>(control)))
        return form->ScaleValue(value);
    return value;
}

} // namespace

TOverlayPanel::TOverlayPanel(QWidget *AParent) : QFrame(AParent), FColor(clBtnShadow)
{
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    UpdateOpaqueLook();
}

int TOverlayPanel::ScaleValue(int AValue) const
{
    return scaleValueOf(this, AValue);
}

void TOverlayPanel::SetAlpha(quint8 AValue)
{
    if (AValue == FAlpha)
        return;
    FAlpha = AValue;
    FIsUpdateNeeded = true;
    UpdateOpaqueLook();
}

void TOverlayPanel::SetMouseMode(TOverlayMouseMode AValue)
{
    FMouseMode = AValue;
}

void TOverlayPanel::SetColor(TColor AValue)
{
    FColor = AValue;
    FIsUpdateNeeded = true;
    UpdateOpaqueLook();
    update();
}

// Opaque, the panel fills itself with its colour as any panel does; below
// 255 it paints the composed picture and nothing else.
void TOverlayPanel::UpdateOpaqueLook()
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, ColorToQColor(FColor));
    setPalette(palette);
    setAutoFillBackground(IsOpaque());
}

void TOverlayPanel::AddPlainControl(QWidget *AControl)
{
    if (!AControl)
        return;
    // The list holds QPointers, so a control destroyed later leaves a null entry that Compose and
    // the hit test skip. Duplicates are kept: a control added twice stays plain until it is
    // removed twice.
    FPlainControls.append(AControl);
    FIsUpdateNeeded = true;
}

void TOverlayPanel::RemovePlainControl(QWidget *AControl)
{
    const qsizetype index = FPlainControls.indexOf(AControl);
    if (index < 0)
        return;
    FPlainControls.removeAt(index);
    FIsUpdateNeeded = true;
}

void TOverlayPanel::ClearPlainControls()
{
    FPlainControls.clear();
    FIsUpdateNeeded = true;
}

void TOverlayPanel::AddPlainRect(const QRect &ARect)
{
    FPlainRects.append(ARect);
    FIsUpdateNeeded = true;
}

void TOverlayPanel::RemovePlainRect(const QRect &ARect)
{
    if (FPlainRects.removeOne(ARect))
        FIsUpdateNeeded = true;
}

void TOverlayPanel::ClearPlainRects()
{
    FPlainRects.clear();
    FIsUpdateNeeded = true;
}

void TOverlayPanel::Invalidate()
{
    if (!IsOpaque()) {
        // Whatever beneath may have changed shows at the next paint.
        for (QWidget *below : siblingsBelow(this))
            if (below->geometry().intersects(geometry()))
                below->update();
        FIsUpdateNeeded = true;
    }
    update();
}

void TOverlayPanel::CaptureParent()
{
    FBackground = QImage(size(), QImage::Format_RGB32);
    // Pixels that nothing below covers keep the tint, and blending a colour with itself leaves it
    // unchanged: a channel of 100 gives (100 × 255 + 127) / 255 = 100.
    FBackground.fill(ColorToQColor(FColor));
    QWidget *parent = parentWidget();
    if (!parent || size().isEmpty())
        return;
    // Only the parent's background and the siblings below are rendered, so
    // the picture never holds the panel or anything stacked above it.
    FIsCapturingParent = true;
    try {
        QPainter painter(&FBackground);
        parent->render(&painter, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
        for (QWidget *below : siblingsBelow(this)) {
            if (below->isHidden())
                continue;
            const QRect overlap = below->geometry().intersected(geometry());
            // An empty source region would make render take the whole sibling.
            if (overlap.isEmpty())
                continue;
            // The offset is in panel coordinates, the region in the sibling's own. With a 200 ×
            // 100 panel at (100, 50) and a 40 × 20 sibling at (90, 60), the overlap starts at
            // (100, 60): it is drawn at (0, 10) from the sibling's point (10, 0).
            below->render(&painter, overlap.topLeft() - pos(), QRegion(overlap.translated(-below->pos())),
                          QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
    } catch (...) {
        // Left set, the flag would keep paintEvent from showing the composed picture ever after.
        FIsCapturingParent = false;
        throw;
    }
    FIsCapturingParent = false;
}

void TOverlayPanel::Compose()
{
    const QColor colour = ColorToQColor(FColor);
    // The copy may share its pixels with FBackground until scanLine detaches it, so the blend
    // below leaves FBackground untinted for the spotlights.
    FPaintCache = FBackground.convertToFormat(QImage::Format_RGB32);
    const int r = colour.red(), g = colour.green(), b = colour.blue();
    for (int y = 0; y < FPaintCache.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(FPaintCache.scanLine(y));
        for (int x = 0; x < FPaintCache.width(); ++x) {
            const QRgb p = line[x];
            // With a background of 200, a tint of 100 and alpha 127, the channel becomes (200 ×
            // 128 + 100 × 127 + 127) / 255 = 150; the added 127 rounds to nearest.
            line[x] = qRgb(BlendChannel(qRed(p), r, FAlpha), BlendChannel(qGreen(p), g, FAlpha),
                           BlendChannel(qBlue(p), b, FAlpha));
        }
    }
    QPainter painter(&FPaintCache);
    const int grow = scaleValueOf(this, 8);
    for (const QPointer<QWidget> &control : std::as_const(FPlainControls)) {
        if (!control || !isShowing(control))
            continue;
        // A plain control may sit at any depth under another parent, so its position goes through
        // global coordinates.
        const QPoint topLeft = mapFromGlobal(control->mapToGlobal(QPoint(0, 0)));
        const QRect spot = QRect(topLeft, control->size()).adjusted(-grow, -grow, grow, grow);
        // Both images share the panel's coordinates, so one rectangle serves as source and target.
        // Whatever else lies within the grown rectangle loses its tint too.
        painter.drawImage(spot.topLeft(), FBackground, spot);
    }
    for (const QRect &rect : std::as_const(FPlainRects))
        painter.drawImage(rect.topLeft(), FBackground, rect);
}

void TOverlayPanel::UpdatePicture()
{
    if (IsOpaque() || !FIsUpdateNeeded)
        return;
    CaptureParent();
    Compose();
    // Cleared last, so that an exception in the capture or the blend leaves the picture marked for
    // the next attempt.
    FIsUpdateNeeded = false;
}

void TOverlayPanel::paintEvent(QPaintEvent *AEvent)
{
    if (IsOpaque() || FIsCapturingParent) {
        QFrame::paintEvent(AEvent);
        return;
    }
    // A resize marks nothing by itself; the differing size is what triggers the rebuild, as it
    // does at the first paint, when the cache is still empty.
    if (FPaintCache.size() != size())
        FIsUpdateNeeded = true;
    UpdatePicture();
    QPainter painter(this);
    painter.drawImage(0, 0, FPaintCache);
}

bool TOverlayPanel::IsMouseTransparentAt(const QPoint &APos) const
{
    if (IsOpaque())
        return false;
    const auto inControl = [this, &APos] {
        const QPoint global = mapToGlobal(APos);
        // The hit area is the control's own rectangle, without the margin that Compose adds: a
        // click in the margin stays with the panel although the picture is untinted there.
        for (const QPointer<QWidget> &control : FPlainControls)
            if (control && control->rect().contains(control->mapFromGlobal(global)))
                return true;
        return false;
    };
    const auto inRect = [this, &APos] {
        for (const QRect &rect : FPlainRects)
            if (rect.contains(APos))
                return true;
        return false;
    };
    switch (FMouseMode) {
    case omPlainControl: return inControl();
    case omPlainRect: return inRect();
    case omPlainAll: return inControl() || inRect();
    case omFull: return true;
    case omNone: break;
    }
    return false;
}

QWidget *TOverlayPanel::WidgetBeneath(const QPoint &APos) const
{
    const QList<QWidget *> below = siblingsBelow(this);
    const QPoint inParent = mapToParent(APos);
    // From the top of the stack downwards, so that the first sibling that qualifies is the one the
    // user sees at that point.
    for (auto it = below.crbegin(); it != below.crend(); ++it) {
        QWidget *sibling = *it;
        if (sibling->isHidden() || sibling->testAttribute(Qt::WA_TransparentForMouseEvents) ||
            !sibling->geometry().contains(inParent))
            continue;
        QWidget *deepest = sibling->childAt(sibling->mapFromParent(inParent));
        return deepest ? deepest : sibling;
    }
    return parentWidget();
}

// The spotlights may show hover changes of the controls beneath, so the
// picture is rebuilt while the mouse is on a transparent area and once more
// when it leaves one.
void TOverlayPanel::NoteHit(bool ATransparent)
{
    // FIsPlainNCHit still holds the previous answer here. For moves that hit, hit, miss, miss, the
    // first three rebuild and the fourth does not.
    if (ATransparent || FIsPlainNCHit)
        Invalidate();
    FIsPlainNCHit = ATransparent;
}

bool TOverlayPanel::RedispatchMouse(QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        const QPoint pos = mouse->position().toPoint();
        const bool transparent = IsMouseTransparentAt(pos);
        // buttons() no longer contains the button just released, so a release has to be counted as
        // held by its type.
        const bool held = mouse->buttons() != Qt::NoButton || AEvent->type() == QEvent::MouseButtonRelease;
        QWidget *target = nullptr;
        if (held && FMouseTarget && AEvent->type() != QEvent::MouseButtonPress)
            target = FMouseTarget; // the rest of a press that went beneath
        else if (transparent)
            target = WidgetBeneath(pos);
        if (AEvent->type() == QEvent::MouseMove && !held)
            NoteHit(transparent);
        // Remembered before the event is sent. A press on a tinted area stores null and so drops
        // an earlier target; the QPointer also turns null if the target is destroyed during the
        // drag.
        if (AEvent->type() == QEvent::MouseButtonPress || AEvent->type() == QEvent::MouseButtonDblClick)
            FMouseTarget = target;
        if (!target)
            return false;
        const QPointF global = mouse->globalPosition();
        QMouseEvent forwarded(AEvent->type(), target->mapFromGlobal(global), mouse->scenePosition(), global,
                              mouse->button(), mouse->buttons(), mouse->modifiers(), mouse->pointingDevice());
        QCoreApplication::sendEvent(target, &forwarded);
        // With two buttons down, releasing one leaves the other in buttons(), and the target is
        // kept until the last is up.
        if (AEvent->type() == QEvent::MouseButtonRelease && mouse->buttons() == Qt::NoButton)
            FMouseTarget = nullptr;
        AEvent->accept();
        return true;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(AEvent);
        // A wheel event looks up its target afresh from its own position; FMouseTarget plays no
        // part.
        const QPoint pos = wheel->position().toPoint();
        if (!IsMouseTransparentAt(pos))
            return false;
        QWidget *target = WidgetBeneath(pos);
        if (!target)
            return false;
        QWheelEvent forwarded(target->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                              wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                              wheel->phase(), wheel->inverted(), wheel->source(), wheel->pointingDevice());
        QCoreApplication::sendEvent(target, &forwarded);
        AEvent->accept();
        return true;
    }
    case QEvent::ContextMenu: {
        auto *menu = static_cast<QContextMenuEvent *>(AEvent);
        if (!IsMouseTransparentAt(menu->pos()))
            return false;
        QWidget *target = WidgetBeneath(menu->pos());
        if (!target)
            return false;
        QContextMenuEvent forwarded(menu->reason(), target->mapFromGlobal(menu->globalPos()), menu->globalPos(),
                                    menu->modifiers());
        QCoreApplication::sendEvent(target, &forwarded);
        AEvent->accept();
        return true;
    }
    default: return false;
    }
}

bool TOverlayPanel::event(QEvent *AEvent)
{
    if (!IsOpaque()) {
        if (RedispatchMouse(AEvent))
            return true;
        if (FIsCapturingParent && (AEvent->type() == QEvent::Show || AEvent->type() == QEvent::Hide))
            return true;
    }
    return QFrame::event(AEvent);
}
