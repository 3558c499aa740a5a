#include "DropSourceZelmora.h"

#include "ScreenCursor.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QUuid>
#include <QWidget>

#include <cstdlib>

// --- dragged objects -------------------------------------------------------

TDragObject TDragObject::FromObject(QObject *AObject)
{
    TDragObject result;
    result.FPointer = AObject;
    result.FObject = AObject;
    result.FIsObject = true;
    return result;
}

TDragObject TDragObject::FromPointer(void *APointer)
{
    TDragObject result;
    result.FPointer = APointer;
    return result;
}

void *TDragObject::Pointer() const
{
    if (FIsObject)
        return FObject.data();
    return FPointer;
}

namespace {

QHash<quint64, TDragObject> &Registry()
{
    static QHash<quint64, TDragObject> registry;
    return registry;
}

quint64 NextId = 1;
TCustomDropSource *RunningSource = nullptr;

QList<TCustomDropTarget *> &AllTargets()
{
    static QList<TCustomDropTarget *> targets;
    return targets;
}

qint32 EffectsOf(TDragTypes ATypes)
{
    qint32 effects = DROPEFFECT_NONE;
    if (ATypes & dtSet(dtCopy))
        effects |= DROPEFFECT_COPY;
    if (ATypes & dtSet(dtMove))
        effects |= DROPEFFECT_MOVE;
    if (ATypes & dtSet(dtLink))
        effects |= DROPEFFECT_LINK;
    return effects;
}

int Depth(const QWidget *AControl)
{
    int depth = 0;
    for (const QWidget *w = AControl->parentWidget(); w; w = w->parentWidget())
        ++depth;
    return depth;
}

// The point lies in the control and in every parent that clips it.
bool ShowsPoint(const QWidget *AControl, const QPoint &AGlobalPos)
{
    if (!AControl->isVisible())
        return false;
    for (const QWidget *w = AControl; w; w = w->parentWidget()) {
        const QRect rect(w->mapToGlobal(QPoint(0, 0)), w->size());
        if (!rect.contains(AGlobalPos))
            return false;
        if (w->isWindow())
            break;
    }
    return true;
}

} // namespace

namespace DragObjectRegistry {

quint64 Register(const TDragObject &AObject)
{
    const quint64 id = NextId++;
    Registry().insert(id, AObject);
    return id;
}

void Unregister(quint64 AId)
{
    Registry().remove(AId);
}

TDragObject Lookup(quint64 AId)
{
    return Registry().value(AId);
}

QByteArray RunIdentifier()
{
    static const QByteArray id = QUuid::createUuid().toRfc4122();
    return id;
}

QByteArray Encode(const QList<quint64> &AIds)
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream.writeRawData(RunIdentifier().constData(), int(RunIdentifier().size()));
    stream << quint32(AIds.size());
    for (quint64 id : AIds)
        stream << id;
    return data;
}

QList<TDragObject> Decode(const QByteArray &AData)
{
    QList<TDragObject> objects;
    const QByteArray run = RunIdentifier();
    if (!AData.startsWith(run))
        return objects;
    QDataStream stream(AData.mid(run.size()));
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        quint64 id = 0;
        stream >> id;
        if (stream.status() != QDataStream::Ok)
            break;
        objects.append(Lookup(id));
    }
    return objects;
}

} // namespace DragObjectRegistry

QPoint TargetClientPoint(QWidget *AControl, const QPoint &AGlobalPos)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(AControl))
        return area->viewport()->mapFromGlobal(AGlobalPos);
    return AControl->mapFromGlobal(AGlobalPos);
}

// --- drag source -------------------------------------------------------------

TCustomDropSource::TCustomDropSource(QObject *AOwner)
    : QObject(AOwner)
{
}

TCustomDropSource::~TCustomDropSource()
{
    if (FLoop)
        FLoop->quit();
    if (qApp)
        qApp->removeEventFilter(this);
    if (RunningSource == this)
        RunningSource = nullptr;
    ReleaseIds();
}

void TCustomDropSource::ReleaseIds()
{
    for (quint64 id : FIds)
        DragObjectRegistry::Unregister(id);
    FIds.clear();
}

bool TCustomDropSource::IsDragging()
{
    return RunningSource != nullptr;
}

TDragResult TCustomDropSource::Execute()
{
    if (RunningSource)
        return drCancel;
    ReleaseIds();
    for (const TDragObject &object : Items)
        FIds.append(DragObjectRegistry::Register(object));
    FData = DragObjectRegistry::Encode(FIds);

    FCurrentTarget = nullptr;
    FCurrentControl = nullptr;
    FEffect = DROPEFFECT_NONE;
    FResult = drCancel;
    FLastPos = QCursor::pos();
    FLastShift = 0;

    RunningSource = this;
    qApp->installEventFilter(this);
    QEventLoop loop;
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
    qApp->removeEventFilter(this);
    RunningSource = nullptr;
    return FResult;
}

bool TCustomDropSource::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (!FLoop)
        return false;
    switch (AEvent->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        MoveTo(mouse->globalPosition().toPoint(), ShiftStateOf(mouse));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        const QPoint pos = mouse->globalPosition().toPoint();
        if (pos != FLastPos)
            MoveTo(pos, ShiftStateOf(mouse) | (mouse->button() == Qt::RightButton ? ssRight : ssLeft));
        Finish(true);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto *key = static_cast<QKeyEvent *>(AEvent);
        if (AEvent->type() == QEvent::KeyPress && key->key() == Qt::Key_Escape) {
            Finish(false);
            return true;
        }
        const TShiftState buttons = FLastShift & (ssLeft | ssRight | ssMiddle);
        const TShiftState shift = buttons | ShiftStateOf(key);
        if (shift != FLastShift)
            MoveTo(FLastPos, shift);
        return true;
    }
    default:
        return false;
    }
}

void TCustomDropSource::MoveTo(const QPoint &AGlobalPos, TShiftState AShift)
{
    FLastPos = AGlobalPos;
    FLastShift = AShift;
    TCustomDropTarget *target = nullptr;
    QWidget *control = TCustomDropTarget::ControlAt(AGlobalPos, &target);
    const qint32 sourceEffects = EffectsOf(Dragtypes);

    if (control != FCurrentControl.data() || target != FCurrentTarget) {
        if (FCurrentTarget)
            FCurrentTarget->DoLeave();
        FCurrentTarget = target;
        FCurrentControl = control;
        FEffect = DROPEFFECT_NONE;
        if (target) {
            qint32 effect = target->DefaultEffect(control, TargetClientPoint(control, AGlobalPos), AShift) & sourceEffects;
            target->DoEnter(this, control, TargetClientPoint(control, AGlobalPos), AShift, effect);
        }
    }
    // The enter handler may have taken the target or its control away.
    if (FCurrentTarget && FCurrentControl) {
        const QPoint point = TargetClientPoint(FCurrentControl, AGlobalPos);
        qint32 effect = FCurrentTarget->DefaultEffect(FCurrentControl, point, AShift);
        const qint32 scroll = effect & DROPEFFECT_SCROLL;
        effect = (effect & sourceEffects) | scroll;
        FCurrentTarget->DoOver(FCurrentControl, point, AShift, effect);
        FEffect = effect & (sourceEffects | DROPEFFECT_SCROLL);
    } else {
        FEffect = DROPEFFECT_NONE;
    }
    Feedback(FEffect);
}

void TCustomDropSource::Feedback(qint32 AEffect)
{
    bool useDefaultCursors = true;
    if (OnFeedback)
        OnFeedback(this, AEffect, useDefaultCursors);
    // A cursor that the application chose for the drag stays.
    const int current = ScreenCursor::Cursor();
    const bool ownCursor =
        current == ScreenCursor::crDefault || current == ScreenCursor::crNo || current == ScreenCursor::crDrag;
    if (useDefaultCursors && ownCursor)
        ScreenCursor::SetCursor((AEffect & ~DROPEFFECT_SCROLL) == 0 ? ScreenCursor::crNo : ScreenCursor::crDrag);
}

void TCustomDropSource::Finish(bool ADrop)
{
    const qint32 effect = FEffect & ~DROPEFFECT_SCROLL;
    QPointer<TCustomDropTarget> target = FCurrentTarget;
    QPointer<QWidget> control = FCurrentControl;
    FCurrentTarget = nullptr;
    FCurrentControl = nullptr;
    FResult = drCancel;
    if (ADrop && target && control && effect != DROPEFFECT_NONE) {
        qint32 dropEffect = effect;
        target->DoDrop(control, TargetClientPoint(control, FLastPos), FLastShift, dropEffect);
        if (dropEffect & DROPEFFECT_MOVE)
            FResult = drDropMove;
        else if (dropEffect & DROPEFFECT_COPY)
            FResult = drDropCopy;
        else if (dropEffect & DROPEFFECT_LINK)
            FResult = drDropLink;
    } else if (target) {
        target->DoLeave();
    }
    if (ScreenCursor::Cursor() == ScreenCursor::crNo || ScreenCursor::Cursor() == ScreenCursor::crDrag)
        ScreenCursor::SetCursor(ScreenCursor::crDefault);
    if (FLoop)
        FLoop->quit();
}

// --- drop target -------------------------------------------------------------

TCustomDropTarget::TCustomDropTarget(QObject *AOwner)
    : QObject(AOwner)
{
    AllTargets().append(this);
    FScrollTimer.setInterval(100);
    connect(&FScrollTimer, &QTimer::timeout, this, [this] { AutoScrollTick(); });
}

TCustomDropTarget::~TCustomDropTarget()
{
    AllTargets().removeAll(this);
    FTargets.clear();
}

void TCustomDropTarget::Register(QWidget *AControl)
{
    if (!AControl)
        return;
    for (const auto &target : FTargets)
        if (target == AControl)
            return;
    FTargets.append(AControl);
}

void TCustomDropTarget::Unregister(QWidget *AControl)
{
    if (!AControl) {
        FTargets.clear();
        return;
    }
    FTargets.removeIf([AControl](const QPointer<QWidget> &target) { return target == AControl || !target; });
}

QList<QWidget *> TCustomDropTarget::Targets() const
{
    QList<QWidget *> result;
    for (const auto &target : FTargets)
        if (target)
            result.append(target);
    return result;
}

QWidget *TCustomDropTarget::ControlAt(const QPoint &AGlobalPos, TCustomDropTarget **ATarget)
{
    QWidget *best = nullptr;
    TCustomDropTarget *bestTarget = nullptr;
    int bestDepth = -1;
    for (TCustomDropTarget *target : AllTargets()) {
        for (const auto &control : target->FTargets) {
            if (!control || !ShowsPoint(control, AGlobalPos))
                continue;
            const int depth = Depth(control);
            if (depth > bestDepth) {
                best = control;
                bestTarget = target;
                bestDepth = depth;
            }
        }
    }
    if (ATarget)
        *ATarget = bestTarget;
    return best;
}

qint32 TCustomDropTarget::DefaultEffect(QWidget *AControl, QPoint APoint, TShiftState AShift) const
{
    const qint32 allowed = EffectsOf(Dragtypes);
    qint32 effect = DROPEFFECT_NONE;
    const bool ctrl = AShift & ssCtrl;
    const bool shift = AShift & ssShift;
    if (ctrl && shift)
        effect = DROPEFFECT_LINK & allowed;
    else if (ctrl)
        effect = DROPEFFECT_COPY & allowed;
    else if (shift)
        effect = DROPEFFECT_MOVE & allowed;
    else if (allowed & DROPEFFECT_MOVE)
        effect = DROPEFFECT_MOVE;
    else if (allowed & DROPEFFECT_COPY)
        effect = DROPEFFECT_COPY;
    else
        effect = allowed & DROPEFFECT_LINK;

    // Near an edge of a control that can scroll, the effect asks to scroll.
    auto *area = qobject_cast<QAbstractScrollArea *>(AControl);
    if (area) {
        const int margin = std::abs(QFontMetrics(area->font()).height());
        const QSize client = area->viewport()->size();
        auto *self = const_cast<TCustomDropTarget *>(this);
        self->FScrollDx = 0;
        self->FScrollDy = 0;
        if (area->horizontalScrollBar()->maximum() > area->horizontalScrollBar()->minimum()) {
            if (APoint.x() < margin)
                self->FScrollDx = -1;
            else if (APoint.x() >= client.width() - margin)
                self->FScrollDx = 1;
        }
        if (area->verticalScrollBar()->maximum() > area->verticalScrollBar()->minimum()) {
            if (APoint.y() < margin)
                self->FScrollDy = -1;
            else if (APoint.y() >= client.height() - margin)
                self->FScrollDy = 1;
        }
        if (FScrollDx != 0 || FScrollDy != 0)
            effect |= DROPEFFECT_SCROLL;
    }
    return effect;
}

void TCustomDropTarget::DoEnter(TCustomDropSource *ASource, QWidget *AControl, QPoint APoint, TShiftState AShift,
                                qint32 &AEffect)
{
    FSourceTypes = ASource->Dragtypes;
    if (GetDataOnEnter) {
        Items = DragObjectRegistry::Decode(ASource->Data());
        Text = ASource->Text;
    }
    if (OnEnter) {
        auto handler = OnEnter;
        handler(this, AShift, APoint, AEffect);
    }
}

void TCustomDropTarget::DoOver(QWidget *AControl, QPoint APoint, TShiftState AShift, qint32 &AEffect)
{
    if (OnDragOver) {
        auto handler = OnDragOver;
        QPointer<TCustomDropTarget> guard(this);
        handler(this, AShift, APoint, AEffect);
        if (!guard)
            return;
    }
    if ((AEffect & DROPEFFECT_SCROLL) && AControl) {
        FScrollControl = AControl;
        if (!FScrollTimer.isActive())
            FScrollTimer.start();
    } else {
        FScrollTimer.stop();
    }
}

void TCustomDropTarget::DoLeave()
{
    FScrollTimer.stop();
    QPointer<TCustomDropTarget> guard(this);
    if (OnLeave) {
        auto handler = OnLeave;
        handler(this);
    }
    if (guard) {
        Items.clear();
        Text.clear();
    }
}

void TCustomDropTarget::DoDrop(QWidget *AControl, QPoint APoint, TShiftState AShift, qint32 &AEffect)
{
    FScrollTimer.stop();
    QPointer<TCustomDropTarget> guard(this);
    if (OnDrop) {
        auto handler = OnDrop;
        handler(this, AShift, APoint, AEffect);
    }
    if (guard) {
        Items.clear();
        Text.clear();
    }
}

void TCustomDropTarget::AutoScrollTick()
{
    auto *area = qobject_cast<QAbstractScrollArea *>(FScrollControl.data());
    if (!area) {
        FScrollTimer.stop();
        return;
    }
    if (FScrollDx != 0)
        area->horizontalScrollBar()->triggerAction(FScrollDx < 0 ? QAbstractSlider::SliderSingleStepSub
                                                                 : QAbstractSlider::SliderSingleStepAdd);
    if (FScrollDy != 0)
        area->verticalScrollBar()->triggerAction(FScrollDy < 0 ? QAbstractSlider::SliderSingleStepSub
                                                               : QAbstractSlider::SliderSingleStepAdd);
}
