/*
 * Runs drags of objects, text and files, first inside the program under a nested event loop and,
 * once the pointer leaves its windows, as a desktop drag. Objects travel as random identifiers
 * that a registry maps back to live pointers, so the encoded bytes mean something only in the same
 * process. During the loop the source's event filter turns moves, keys and the release into enter,
 * over, leave and drop calls on the deepest registered control under the pointer. Targets also
 * filter desktop drag events and pass them to the same handlers. The clipboard uses the same
 * encoding.
 */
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
#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QRandomGenerator>
#include <QUrl>
#include <QWidget>

#include <algorithm>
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

// For a QObject the guarded FObject answers, so a deleted object reads as null instead of a stale
// address. A raw pointer comes back as stored, so whoever registered it must keep it valid for as
// long as its identifier can be looked up.
void *TDragObject::Pointer() const
{
    if (FIsObject)
        return FObject.data();
    return FPointer;
}

namespace {

QHash<TDragObjectId, TDragObject> &Registry()
{
    static QHash<TDragObjectId, TDragObject> registry;
    return registry;
}

constexpr int IdSize = 16;
// Set only while an Execute loop runs. It refuses a second drag and answers IsDragging.
TCustomDropSource *RunningSource = nullptr;

// Targets add themselves on construction and leave on destruction. The order matters: ControlAt
// settles equal depths in favour of the earlier entry.
QList<TCustomDropTarget *> &AllTargets()
{
    static QList<TCustomDropTarget *> targets;
    return targets;
}

// The identifiers behind the clipboard's private data; released when this
// process puts something else there or loses the clipboard.
QList<TDragObjectId> &ClipboardIds()
{
    static QList<TDragObjectId> ids;
    return ids;
}

// Objects cannot be reached through these identifiers afterwards, even if a copy of the encoded
// bytes survives somewhere.
void releaseClipboardIds()
{
    for (const TDragObjectId &id : ClipboardIds())
        DragObjectRegistry::Unregister(id);
    ClipboardIds().clear();
}

// The buffer is filled in whole 32-bit words, so count has to be a multiple of four; IdSize of 16
// makes four words.
QByteArray secureRandomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + count));
    return bytes;
}

// Maps each type by name, so neither numbering has to follow the other. Copy and move together, 1
// | 2 = 3, give DROPEFFECT_COPY | DROPEFFECT_MOVE, also 3. The scroll bit is never part of the
// result.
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

// Counts the ancestors, so a child ranks above the control that contains it when both are
// registered.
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
        // A window is not clipped by its parent widget. Without this stop, a dialog reaching
        // beyond its owner would refuse points it plainly shows.
        if (w->isWindow())
            break;
    }
    return true;
}

} // namespace

namespace DragObjectRegistry {

// Registering the same object twice gives two independent identifiers. An entry stays until
// Unregister is called with its own identifier, so the caller has to keep it.
TDragObjectId Register(const TDragObject &AObject)
{
    TDragObjectId id;
    do
        id = secureRandomBytes(IdSize);
    while (Registry().contains(id));
    Registry().insert(id, AObject);
    return id;
}

void Unregister(const TDragObjectId &AId)
{
    Registry().remove(AId);
}

// An unknown or released identifier gives a default-built object; Decode drops it by testing its
// Pointer for null.
TDragObject Lookup(const TDragObjectId &AId)
{
    return Registry().value(AId);
}

// Drawn once and constant until the process ends. It heads the encoded data so that Decode can
// reject bytes written by another run of the program.
QByteArray RunIdentifier()
{
    static const QByteArray id = secureRandomBytes(IdSize);
    return id;
}

// The layout is the run identifier, a 32-bit type, a 32-bit count and then the identifiers without
// length prefixes, numbers in little-endian order. Two objects take 16 + 4 + 4 + 2 * 16 = 56
// bytes. Decode reads the same layout, so both must change together.
QByteArray Encode(const QList<TDragObjectId> &AIds, qint32 ACustomDropType)
{
    QByteArray data = RunIdentifier();
    QDataStream stream(&data, QIODevice::Append);
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << ACustomDropType << quint32(AIds.size());
    for (const TDragObjectId &id : AIds)
        stream.writeRawData(id.constData(), IdSize);
    return data;
}

// Returns the objects that still exist, in their encoded order. Foreign, truncated or overlong
// data gives an empty list, and the type then stays -1.
QList<TDragObject> Decode(const QByteArray &AData, qint32 *AType)
{
    QList<TDragObject> objects;
    if (AType)
        *AType = -1;
    const QByteArray run = RunIdentifier();
    if (!AData.startsWith(run) || AData.size() < run.size() + 8)
        return objects;
    QDataStream stream(AData.mid(run.size()));
    stream.setByteOrder(QDataStream::LittleEndian);
    qint32 type = 0;
    quint32 count = 0;
    stream >> type >> count;
    // The count comes from the data, so it must match the length exactly before the loop relies on
    // it: a count of 2 needs 56 bytes. The 64-bit arithmetic keeps a huge count from wrapping
    // round to a matching size.
    if (qint64(AData.size()) != qint64(run.size()) + 8 + qint64(count) * IdSize)
        return objects;
    for (quint32 i = 0; i < count; ++i) {
        TDragObjectId id(IdSize, Qt::Uninitialized);
        stream.readRawData(id.data(), IdSize);
        const TDragObject object = Lookup(id);
        // An object deleted or unregistered since encoding is left out, so the result can be
        // shorter than the count.
        if (object.Pointer())
            objects.append(object);
    }
    if (AType && !objects.isEmpty())
        *AType = type;
    return objects;
}

} // namespace DragObjectRegistry

// A scroll area is measured from its viewport, the same rectangle that DefaultEffect uses for its
// edge margins. Desktop drag events reach the viewport too, so both routes give handlers the same
// coordinates.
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
    // Destroying an idle source must not end the drag of another one, hence the comparison.
    if (RunningSource == this)
        RunningSource = nullptr;
    ReleaseIds();
}

void TCustomDropSource::ReleaseIds()
{
    for (const TDragObjectId &id : FIds)
        DragObjectRegistry::Unregister(id);
    FIds.clear();
}

bool TCustomDropSource::IsDragging()
{
    return RunningSource != nullptr;
}

// Blocks in a nested event loop until Finish or MoveTo quits it. Finish leaves the outcome in
// FResult; if MoveTo found the pointer outside the program, the desktop drag supplies it instead.
// A call during a running drag returns drCancel and changes nothing.
TDragResult TCustomDropSource::Execute()
{
    if (RunningSource)
        return drCancel;
    // Identifiers of the previous drag live until here or the destructor, so data handed out by
    // that drag can still be decoded in the meantime.
    ReleaseIds();
    for (const TDragObject &object : Items)
        FIds.append(DragObjectRegistry::Register(object));
    FData = DragObjectRegistry::Encode(FIds, CustomDropType);
    FLeftProgram = false;

    FCurrentTarget = nullptr;
    FCurrentControl = nullptr;
    FEffect = DROPEFFECT_NONE;
    FResult = drCancel;
    // The start position is the baseline for the release. A release at the same point without any
    // move before it finds no current target and ends as drCancel.
    FLastPos = QCursor::pos();
    FLastShift = 0;
    FReleaseHandled = false;

    RunningSource = this;
    qApp->installEventFilter(this);
    QEventLoop loop;
    FLoop = &loop;
    loop.exec();
    FLoop = nullptr;
    qApp->removeEventFilter(this);
    // Reset before the desktop drag, so IsDragging covers only the part inside the program.
    RunningSource = nullptr;
    if (FLeftProgram)
        FResult = ExecuteDesktopDrag();
    return FResult;
}

// Offers the same content to the desktop and translates the action Qt reports back into a drag
// result. Without content or an active window to anchor the drag, it returns drCancel.
TDragResult TCustomDropSource::ExecuteDesktopDrag()
{
    QMimeData *data = CreateMimeData();
    if (!data)
        return drCancel;
    QWidget *anchor = QApplication::activeWindow();
    if (!anchor) {
        // The data belongs to this method until setMimeData hands it to the QDrag.
        delete data;
        return drCancel;
    }
    auto *drag = new QDrag(anchor);
    drag->setMimeData(data);
    Qt::DropActions actions;
    if (Dragtypes & dtSet(dtCopy))
        actions |= Qt::CopyAction;
    if (Dragtypes & dtSet(dtMove))
        actions |= Qt::MoveAction;
    if (Dragtypes & dtSet(dtLink))
        actions |= Qt::LinkAction;
    const Qt::DropAction done = drag->exec(actions, actions & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
    switch (done) {
    case Qt::CopyAction: return drDropCopy;
    // Qt reports TargetMoveAction when the target removes the original itself; callers see a plain
    // move.
    case Qt::MoveAction:
    case Qt::TargetMoveAction: return drDropMove;
    case Qt::LinkAction: return drDropLink;
    default: return drCancel;
    }
}

// Returns null when there is nothing to carry; otherwise the caller owns the result. Objects, text
// and files are added side by side, and the receiver picks what it understands.
QMimeData *TCustomDropSource::CreateMimeData()
{
    if (Items.isEmpty() && Text.isEmpty() && Files.isEmpty())
        return nullptr;
    auto *data = new QMimeData;
    if (!Items.isEmpty()) {
        // After Execute the identifiers already exist and are reused, so the desktop drag names
        // the same registry entries. Only a call without them registers the items here.
        if (FIds.isEmpty())
            for (const TDragObject &object : std::as_const(Items))
                FIds.append(DragObjectRegistry::Register(object));
        data->setData(QString::fromLatin1(ZelmoraDragDropFormat), DragObjectRegistry::Encode(FIds, CustomDropType));
    }
    if (!Text.isEmpty())
        data->setText(Text);
    if (!Files.isEmpty()) {
        QList<QUrl> urls;
        for (const QString &file : std::as_const(Files))
            urls.append(QUrl::fromLocalFile(file));
        data->setUrls(urls);
    }
    return data;
}

// Places items, text and files on the clipboard and returns false if there are none. ACut only
// adds a marker; the originals are not touched here.
bool TCustomDropSource::CopyToClipboard(bool ACut)
{
    releaseClipboardIds();
    QList<TDragObjectId> ids;
    for (const TDragObject &object : std::as_const(Items))
        ids.append(DragObjectRegistry::Register(object));
    // The clipboard's identifiers live apart from this source's drag.
    const QList<TDragObjectId> own = FIds;
    // CreateMimeData encodes whatever FIds holds, so the clipboard's list is swapped in for the
    // call. Afterwards ReleaseIds cannot reach these identifiers, and a later drag or the end of
    // this source leaves the clipboard content decodable.
    FIds = ids;
    QMimeData *data = CreateMimeData();
    FIds = own;
    if (!data)
        return false;
    ClipboardIds() = ids;
    if (ACut)
        data->setData(QString::fromLatin1(CutSelectionFormat), QByteArrayLiteral("1"));
    QClipboard *clipboard = QApplication::clipboard();
    static QPointer<QMimeData> placed;
    static bool watching = false;
    // The connection is made once per process and hangs on the clipboard, so it outlives the
    // source that made it.
    if (!watching) {
        watching = true;
        // Another copy, here or in another program, replaces ours.
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [clipboard] {
            if (!placed || clipboard->mimeData() != placed.data())
                releaseClipboardIds();
        });
    }
    // Set before setMimeData because that call can raise dataChanged at once; the handler would
    // otherwise take our own data for a foreign copy and release the new identifiers.
    placed = data;
    clipboard->setMimeData(data);
    return true;
}

// Consumes pointer and key input while the loop runs, so widgets do not react to the drag. Other
// events, such as painting and timers, pass through.
bool TCustomDropSource::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // While the drop runs, what it opens (a question, a dialog) has the
    // pointer and the keys.
    if (!FLoop || FDropping)
        return false;
    switch (AEvent->type()) {
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        MoveTo(mouse->globalPosition().toPoint(), ShiftStateOf(mouse));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        // The window hands the release on to the pressed widget; that copy
        // ends no second drag and reaches no widget.
        if (FReleaseHandled)
            return true;
        auto *mouse = static_cast<QMouseEvent *>(AEvent);
        const QPoint pos = mouse->globalPosition().toPoint();
        // Brings the target up to date before the drop. The released button is no longer among the
        // held ones, so it is added back for the handlers: right as ssRight, any other as ssLeft.
        if (pos != FLastPos)
            MoveTo(pos, ShiftStateOf(mouse) | (mouse->button() == Qt::RightButton ? ssRight : ssLeft));
        const bool window = AWatched->isWindowType();
        // Taken before Finish because the drop handler may close the window or delete this source.
        // From there on only local variables are used.
        const QPointer<QObject> watched(AWatched);
        FReleaseHandled = true;
        Finish(true);
        // The window itself still sees the release (unless the drop closed
        // it): that is where the toolkit lets go of the widget the press
        // went to and tells the widgets under the pointer that it entered or
        // left them. Without it every later move went to that widget and
        // none of them heard of the pointer again until the next click.
        return !window || !watched;
    }
    case QEvent::ContextMenu:
        // Nor does the released button open a menu.
        return FReleaseHandled;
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
        // A key event says nothing about buttons, so they come from the last state. Pressing Ctrl
        // at rest thus changes the state and runs MoveTo again at the same point, which updates
        // the effect and the cursor.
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

// Finds the control under the pointer, sends leave and enter when control or target changed, and
// then always an over call. FEffect holds the outcome that Finish will use, so each change of
// position or modifiers has to come through here.
void TCustomDropSource::MoveTo(const QPoint &AGlobalPos, TShiftState AShift)
{
    FLastPos = AGlobalPos;
    FLastShift = AShift;
    // No window of the program lies under the point. The offscreen platform is exempt, so there
    // the drag stays inside the program and merely has no target.
    if (!QApplication::topLevelAt(AGlobalPos) && QGuiApplication::platformName() != QLatin1String("offscreen")) {
        // Out of the program: the drag goes on as a desktop drag.
        if (FCurrentTarget)
            FCurrentTarget->DoLeave();
        FCurrentTarget = nullptr;
        FCurrentControl = nullptr;
        FLeftProgram = true;
        if (FLoop)
            FLoop->quit();
        return;
    }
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
            // The enter handler gets an effect of its own; the one that counts comes from the over
            // call that follows at once.
            qint32 effect = target->DefaultEffect(control, TargetClientPoint(control, AGlobalPos), AShift) & sourceEffects;
            target->DoEnter(this, control, TargetClientPoint(control, AGlobalPos), AShift, effect);
        }
    }
    // The enter handler may have taken the target or its control away.
    if (FCurrentTarget && FCurrentControl) {
        const QPoint point = TargetClientPoint(FCurrentControl, AGlobalPos);
        qint32 effect = FCurrentTarget->DefaultEffect(FCurrentControl, point, AShift);
        // The source never offers scrolling, so the mask would drop that bit; it is set aside and
        // added again. With a source offering copy and move (3), move plus scroll stays move plus
        // scroll.
        const qint32 scroll = effect & DROPEFFECT_SCROLL;
        effect = (effect & sourceEffects) | scroll;
        FCurrentTarget->DoOver(FCurrentControl, point, AShift, effect);
        // The handler may have changed the effect, so it is limited again to what the source
        // offers, plus scrolling.
        FEffect = effect & (sourceEffects | DROPEFFECT_SCROLL);
    } else {
        FEffect = DROPEFFECT_NONE;
    }
    Feedback(FEffect);
}

// OnFeedback can keep the standard cursors away by clearing its last argument. Scrolling alone is
// not a drop, so it still shows crNo.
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

// Ends the drag inside the program, with a drop if ADrop is set and the last effect allows one,
// else with a leave call. Target and control are moved to guarded locals first, since a handler
// may delete either of them.
void TCustomDropSource::Finish(bool ADrop)
{
    const qint32 effect = FEffect & ~DROPEFFECT_SCROLL;
    QPointer<TCustomDropTarget> target = FCurrentTarget;
    QPointer<QWidget> control = FCurrentControl;
    FCurrentTarget = nullptr;
    FCurrentControl = nullptr;
    FResult = drCancel;
    if (ScreenCursor::Cursor() == ScreenCursor::crNo || ScreenCursor::Cursor() == ScreenCursor::crDrag)
        ScreenCursor::SetCursor(ScreenCursor::crDefault);
    if (ADrop && target && control && effect != DROPEFFECT_NONE) {
        qint32 dropEffect = effect;
        const QPointer<TCustomDropSource> self(this);
        FDropping = true;
        // The handler can change dropEffect, and the result follows what it leaves there: move
        // before copy before link, or drCancel if none is set.
        target->DoDrop(control, TargetClientPoint(control, FLastPos), FLastShift, dropEffect);
        // The handler may have deleted this source; its members, including FLoop, must not be
        // touched then.
        if (!self)
            return;
        FDropping = false;
        if (dropEffect & DROPEFFECT_MOVE)
            FResult = drDropMove;
        else if (dropEffect & DROPEFFECT_COPY)
            FResult = drDropCopy;
        else if (dropEffect & DROPEFFECT_LINK)
            FResult = drDropLink;
    } else if (target) {
        target->DoLeave();
    }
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

// Null and repeated controls are ignored; a second entry would be searched twice. The list holds
// guarded pointers, so a control may be destroyed without being unregistered.
void TCustomDropTarget::Register(QWidget *AControl)
{
    if (!AControl)
        return;
    for (const auto &target : FTargets)
        if (target == AControl)
            return;
    FTargets.append(AControl);
    // Drops from other programs arrive as the desktop's drag events.
    auto *area = qobject_cast<QAbstractScrollArea *>(AControl);
    // Qt delivers drag events of a scroll area to its viewport, so acceptance and filter go there.
    // Unregister and eventFilter have to pick the same widget.
    QWidget *receiver = area ? area->viewport() : AControl;
    receiver->setAcceptDrops(true);
    receiver->installEventFilter(this);
}

// Null removes every control. Otherwise only the given one goes, along with entries whose widget
// no longer exists.
void TCustomDropTarget::Unregister(QWidget *AControl)
{
    for (const auto &target : FTargets) {
        if (!target || (AControl && target != AControl))
            continue;
        auto *area = qobject_cast<QAbstractScrollArea *>(target.data());
        (area ? area->viewport() : target.data())->removeEventFilter(this);
    }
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

// Searches the controls of all targets and returns the deepest one that shows the point, with its
// target in ATarget; both are null if none does.
QWidget *TCustomDropTarget::ControlAt(const QPoint &AGlobalPos, TCustomDropTarget **ATarget)
{
    QWidget *best = nullptr;
    TCustomDropTarget *bestTarget = nullptr;
    int bestDepth = -1;
    // Only the window the pointer is over takes the drop: a control of a
    // window beneath it, however deep, is hidden there.
    const QWidget *top = QApplication::topLevelAt(AGlobalPos);
    for (TCustomDropTarget *target : AllTargets()) {
        for (const auto &control : target->FTargets) {
            if (!control || !ShowsPoint(control, AGlobalPos) || (top && control->window() != top))
                continue;
            const int depth = Depth(control);
            // Strictly greater, so of two controls at equal depth the one found first wins.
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

// Chooses the effect before any handler has a say: Ctrl+Shift links, Ctrl copies and Shift moves,
// each only if allowed. With no modifier, move comes before copy before link. Ctrl over a target
// that takes only moves gives 1 & 2 = 0, no effect.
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
        // The margin is one text line of the area's font. With a height of 16 and a viewport 200
        // high, y below 16 scrolls up and y from 184 on scrolls down.
        const int margin = std::abs(QFontMetrics(area->font()).height());
        const QSize client = area->viewport()->size();
        // The directions are recorded even though the method is const, because AutoScrollTick
        // reads them later. Resetting them on each call stops an axis once the pointer has left
        // its edge.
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
        // Added even when no drop is possible here, so the user can scroll on to a place that
        // accepts one.
        if (FScrollDx != 0 || FScrollDy != 0)
            effect |= DROPEFFECT_SCROLL;
    }
    return effect;
}

// Entry for drags inside the program; desktop drags enter through eventFilter instead. The data
// read here stays available to the handlers until DoLeave or DoDrop clears it.
void TCustomDropTarget::DoEnter(TCustomDropSource *ASource, QWidget *AControl, QPoint APoint, TShiftState AShift,
                                qint32 &AEffect)
{
    FSourceTypes = ASource->Dragtypes;
    if (GetDataOnEnter) {
        ClearData();
        Items = DragObjectRegistry::Decode(ASource->Data(), &CustomDropType);
        Text = ASource->Text;
        Files = ASource->Files;
    }
    if (OnEnter) {
        // Running a copy lets the handler replace OnEnter or delete this target without destroying
        // the function while it executes. The other events do the same.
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
    // The handler has the last word: clearing the scroll bit stops the automatic scrolling.
    if ((AEffect & DROPEFFECT_SCROLL) && AControl) {
        FScrollControl = AControl;
        // Starting a running timer would begin its interval anew, so steady pointer movement could
        // hold off the tick for good.
        if (!FScrollTimer.isActive())
            FScrollTimer.start();
    } else {
        FScrollTimer.stop();
    }
}

// The data is cleared after OnLeave, so the handler can still see what was being dragged. The
// guard covers a handler that deletes the target.
void TCustomDropTarget::DoLeave()
{
    FScrollTimer.stop();
    QPointer<TCustomDropTarget> guard(this);
    if (OnLeave) {
        auto handler = OnLeave;
        handler(this);
    }
    if (guard)
        ClearData();
}

void TCustomDropTarget::DoDrop(QWidget *AControl, QPoint APoint, TShiftState AShift, qint32 &AEffect)
{
    FScrollTimer.stop();
    QPointer<TCustomDropTarget> guard(this);
    if (OnDrop) {
        auto handler = OnDrop;
        handler(this, AShift, APoint, AEffect);
    }
    // Handlers take what they need during OnDrop.
    if (guard)
        ClearData();
}

void TCustomDropTarget::ClearData()
{
    Items.clear();
    Text.clear();
    Files.clear();
    VirtualFiles.clear();
    CustomDropType = -1;
}

// Replaces the stored data with what AData carries. The result covers local files, plain text and
// live objects; contents kept in VirtualFiles do not count, so the caller has to check those
// separately.
bool TCustomDropTarget::ReadMimeData(const QMimeData *AData)
{
    ClearData();
    if (!AData)
        return false;
    bool result = false;
    for (const QUrl &url : AData->urls())
        if (url.isLocalFile())
            Files.append(url.toLocalFile());
    result = !Files.isEmpty();
    // Qt answers the file list as text too; only real text counts.
    const QStringList formats = AData->formats();
    if (std::any_of(formats.cbegin(), formats.cend(),
                    [](const QString &f) { return f.startsWith(QLatin1String("text/plain")); })) {
        Text = AData->text();
        result = true;
    }
    const QString custom = QString::fromLatin1(ZelmoraDragDropFormat);
    if (AData->hasFormat(custom)) {
        // Objects come back only from a drag of this same process; for any other the list stays
        // empty.
        Items = DragObjectRegistry::Decode(AData->data(custom), &CustomDropType);
        result = result || !Items.isEmpty();
    }
    // File contents that come without a local path (a picture or an
    // attachment dragged from another program) are kept by name.
    if (Files.isEmpty()) {
        for (const QString &format : formats) {
            if (format.startsWith(QLatin1String("text/")) || format == custom ||
                format.startsWith(QLatin1String("application/x-qt")) || format == QLatin1String(CutSelectionFormat) ||
                !format.contains(QLatin1Char('/')))
                continue;
            const QByteArray bytes = AData->data(format);
            if (bytes.isEmpty())
                continue;
            // The name takes the part after the slash as its extension: image/png becomes
            // Dropped.png.
            VirtualFiles.append({QStringLiteral("Dropped.") + format.section(QLatin1Char('/'), 1), bytes});
        }
    }
    return result;
}

// Loads objects and local files from the clipboard and returns the effect the caller should apply,
// or DROPEFFECT_NONE if neither is there. Text is not read.
qint32 TCustomDropTarget::PasteFromClipboard()
{
    ClearData();
    const QMimeData *data = QApplication::clipboard()->mimeData();
    if (!data)
        return DROPEFFECT_NONE;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile())
            Files.append(url.toLocalFile());
    const QString custom = QString::fromLatin1(ZelmoraDragDropFormat);
    if (data->hasFormat(custom))
        Items = DragObjectRegistry::Decode(data->data(custom), &CustomDropType);
    // Program objects are pasted as copies, also when they were cut; only a
    // plain file list carries the effect recorded with it.
    if (!Items.isEmpty())
        return DROPEFFECT_COPY;
    if (Files.isEmpty())
        return DROPEFFECT_NONE;
    // CopyToClipboard writes "1" under this format for a cut. A missing format gives empty bytes
    // and so counts as a copy.
    const bool cut = data->data(QString::fromLatin1(CutSelectionFormat)).startsWith('1');
    return cut ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// Receives desktop drags for the registered controls and leads them to the same handlers as drags
// inside the program. Events of a handled control are consumed even when the drop is refused.
bool TCustomDropTarget::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    const QEvent::Type type = AEvent->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return QObject::eventFilter(AWatched, AEvent);
    auto *receiver = qobject_cast<QWidget *>(AWatched);
    QWidget *control = nullptr;
    // The event arrives at the receiver, which for a scroll area is the viewport; this finds the
    // registered control behind it.
    for (const auto &target : FTargets) {
        auto *area = qobject_cast<QAbstractScrollArea *>(target.data());
        if (target && (target == receiver || (area && area->viewport() == receiver)))
            control = target;
    }
    if (!control)
        return QObject::eventFilter(AWatched, AEvent);
    // Handled before the cast below, because a leave event is not a QDropEvent and has neither
    // position nor data.
    if (type == QEvent::DragLeave) {
        DoLeave();
        return true;
    }
    auto *drop = static_cast<QDropEvent *>(AEvent);
    const QPoint point = drop->position().toPoint();
    TShiftState shift = 0;
    if (drop->modifiers() & Qt::ShiftModifier)
        shift |= ssShift;
    if (drop->modifiers() & Qt::ControlModifier)
        shift |= ssCtrl;
    if (drop->buttons() & Qt::LeftButton)
        shift |= ssLeft;
    qint32 allowed = DROPEFFECT_NONE;
    if (drop->possibleActions() & Qt::CopyAction)
        allowed |= DROPEFFECT_COPY;
    if (drop->possibleActions() & Qt::MoveAction)
        allowed |= DROPEFFECT_MOVE;
    if (drop->possibleActions() & Qt::LinkAction)
        allowed |= DROPEFFECT_LINK;
    // The other program's possible actions limit the effect, while the scroll bit is let through
    // for DoOver.
    qint32 effect = DefaultEffect(control, point, shift) & (allowed | DROPEFFECT_SCROLL);
    // Reports one action to the drag's source, move first, and refuses if only scrolling is left.
    // It captures just the event, so it still works if a handler has deleted the target.
    const auto accept = [drop](qint32 chosen) {
        chosen &= ~DROPEFFECT_SCROLL;
        if (chosen & DROPEFFECT_MOVE)
            drop->setDropAction(Qt::MoveAction);
        else if (chosen & DROPEFFECT_COPY)
            drop->setDropAction(Qt::CopyAction);
        else if (chosen & DROPEFFECT_LINK)
            drop->setDropAction(Qt::LinkAction);
        if (chosen)
            drop->accept();
        else
            drop->ignore();
    };
    if (type == QEvent::DragEnter) {
        // The real types are not passed on by name here, so all three count as offered; the limit
        // comes from the possible actions.
        FSourceTypes = dtSet(dtCopy) | dtSet(dtMove) | dtSet(dtLink);
        if (!ReadMimeData(drop->mimeData()) && VirtualFiles.isEmpty()) {
            drop->ignore();
            return true;
        }
        if (OnEnter) {
            auto handler = OnEnter;
            handler(this, shift, point, effect);
        }
        accept(effect);
        return true;
    }
    if (type == QEvent::DragMove) {
        DoOver(control, point, shift, effect);
        accept(effect);
        return true;
    }
    // Reads the data again at the drop, so OnDrop works with what this event carries; DoDrop
    // clears it afterwards.
    ReadMimeData(drop->mimeData());
    DoDrop(control, point, shift, effect);
    accept(effect);
    return true;
}

// Moves each active axis by one single step, in the direction DefaultEffect recorded last. The
// timer stops itself if the control is gone or is not a scroll area.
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
