// The program's drag source and drop target for its own objects.
//
// A drag carries its objects in the private format "zelmora_ds_custom": an
// identifier of this run of the program followed by one number per object.
// The numbers are looked up in a registry of the objects that the running
// drag source holds, so a drop never sees a raw address, data from another
// program is never taken for objects, and an object that was freed while it
// was dragged reads back as nil.
//
// TCustomDropSource::Execute runs the drag as a modal loop in this process:
// it follows the pointer, finds the registered control under it (the deepest
// one when registered controls lie inside each other), and runs that
// control's target's OnEnter, OnDragOver, OnLeave and OnDrop handlers inside
// the loop. The left or right button's release drops, Escape cancels.
//
// Main thread only.
#pragma once

#include "CollectionTypes.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

inline constexpr char ZelmoraDragDropFormat[] = "zelmora_ds_custom";

// One dragged object: a program object (a QObject, watched while it is
// dragged) or any other object of the host.
class TDragObject
{
public:
    TDragObject() = default;
    static TDragObject FromObject(QObject *AObject);
    static TDragObject FromPointer(void *APointer);

    // The object, or nil when it was freed or never set.
    void *Pointer() const;
    // The object when it is a live QObject, else nil.
    QObject *Object() const { return FObject.data(); }

private:
    void *FPointer = nullptr;
    QPointer<QObject> FObject;
    bool FIsObject = false;
};

// The dragged objects of the running drag source, by number.
namespace DragObjectRegistry {
quint64 Register(const TDragObject &AObject);
void Unregister(quint64 AId);
// The object of a number; an empty object for an unknown number.
TDragObject Lookup(quint64 AId);
// The identifier of this run, written before the numbers.
QByteArray RunIdentifier();
// "zelmora_ds_custom" bytes for these numbers, and the objects they name.
QByteArray Encode(const QList<quint64> &AIds);
QList<TDragObject> Decode(const QByteArray &AData);
} // namespace DragObjectRegistry

enum TDragResult { drDropCopy, drDropMove, drDropLink, drCancel, drOutMemory, drAsync, drUnknown };

class TCustomDropTarget;
using TFeedbackEvent = std::function<void(QObject *Sender, qint32 Effect, bool &UseDefaultCursors)>;

class TCustomDropSource : public QObject
{
    Q_OBJECT

public:
    explicit TCustomDropSource(QObject *AOwner = nullptr);
    ~TCustomDropSource() override;

    TDragTypes Dragtypes = dtSet(dtCopy) | dtSet(dtMove) | dtSet(dtLink);
    QList<TDragObject> Items;
    QString Text;
    QStringList Files;
    TFeedbackEvent OnFeedback;

    // Runs the drag until a drop or a cancel.
    TDragResult Execute();
    // Whether a drag of any source runs now.
    static bool IsDragging();
    // The data this drag hands to the targets.
    QByteArray Data() const { return FData; }

private:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;
    void MoveTo(const QPoint &AGlobalPos, TShiftState AShift);
    void Finish(bool ADrop);
    void Feedback(qint32 AEffect);
    void ReleaseIds();

    QList<quint64> FIds;
    QByteArray FData;
    QPointer<TCustomDropTarget> FCurrentTarget;
    QPointer<QWidget> FCurrentControl;
    qint32 FEffect = DROPEFFECT_NONE;
    QPoint FLastPos;
    TShiftState FLastShift = 0;
    TDragResult FResult = drCancel;
    class QEventLoop *FLoop = nullptr;
};

class TCustomDropTarget : public QObject
{
    Q_OBJECT

public:
    explicit TCustomDropTarget(QObject *AOwner = nullptr);
    ~TCustomDropTarget() override;

    // Adds a control once; a control registered already is left alone.
    void Register(QWidget *AControl);
    // Removes a control; nil removes every control.
    void Unregister(QWidget *AControl);
    QList<QWidget *> Targets() const;

    bool GetDataOnEnter = false;
    TDragTypes Dragtypes = dtSet(dtCopy) | dtSet(dtMove) | dtSet(dtLink);
    TDragDropTargetEnter OnEnter;
    TDragDropTargetOver OnDragOver;
    TDragDropTargetLeave OnLeave;
    TDragDropTargetDrop OnDrop;

    // The data read when the pointer entered; empty outside a drag over
    // this target.
    QList<TDragObject> Items;
    QString Text;

    // The registered control under a screen point, the deepest registered
    // control of any target; nil when none.
    static QWidget *ControlAt(const QPoint &AGlobalPos, TCustomDropTarget **ATarget);

private:
    friend class TCustomDropSource;
    void DoEnter(TCustomDropSource *ASource, QWidget *AControl, QPoint APoint, TShiftState AShift, qint32 &AEffect);
    void DoOver(QWidget *AControl, QPoint APoint, TShiftState AShift, qint32 &AEffect);
    void DoLeave();
    void DoDrop(QWidget *AControl, QPoint APoint, TShiftState AShift, qint32 &AEffect);
    qint32 DefaultEffect(QWidget *AControl, QPoint APoint, TShiftState AShift) const;
    void AutoScrollTick();

    QList<QPointer<QWidget>> FTargets;
    TDragTypes FSourceTypes = 0;
    QTimer FScrollTimer;
    QPointer<QWidget> FScrollControl;
    int FScrollDx = 0;
    int FScrollDy = 0;
};

// The point of a registered control that the handlers see: the client area,
// which for a scroll area is its viewport.
QPoint TargetClientPoint(QWidget *AControl, const QPoint &AGlobalPos);
