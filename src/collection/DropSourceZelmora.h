// The program's drag source and drop target for its own objects.
//
// A drag carries its objects in the private format "zelmora_ds_custom": an
// identifier of this run of the program, the kind of the drag
// (CustomDropType), and one identifier per object: 128 random bits from the
// system's secure generator, looked up in a registry of this process. So a
// drop never sees a raw address, another process can neither read nor
// plant one, and data from another process, an unknown identifier or an
// object freed in the meantime give no objects (and the kind -1).
//
// Beside the private format a drag and the clipboard carry the objects'
// text (text/plain) and their files (text/uri-list), which other programs
// take; drops from other programs bring text, file lists, and file contents
// without a local path (kept in VirtualFiles by name). Objects that were cut
// paste with the move effect.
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
#include <QPair>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

class QWidget;

inline constexpr char ZelmoraDragDropFormat[] = "zelmora_ds_custom";
// Marks clipboard data that was cut, as the desktop's file managers do.
inline constexpr char CutSelectionFormat[] = "application/x-kde-cutselection";

class QMimeData;

// 16 random bytes.
using TDragObjectId = QByteArray;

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

// The dragged and copied objects of this process, by identifier.
namespace DragObjectRegistry {
TDragObjectId Register(const TDragObject &AObject);
void Unregister(const TDragObjectId &AId);
// The object of an identifier; an empty object for an unknown one.
TDragObject Lookup(const TDragObjectId &AId);
// The identifier of this run, written before the identifiers.
QByteArray RunIdentifier();
// "zelmora_ds_custom" bytes for a kind and these identifiers.
QByteArray Encode(const QList<TDragObjectId> &AIds, qint32 ACustomDropType = 0);
// The live objects the bytes name; unknown and freed ones are left out.
// AType gets the kind, or -1 for bytes of another run or malformed bytes.
QList<TDragObject> Decode(const QByteArray &AData, qint32 *AType = nullptr);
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
    qint32 CustomDropType = 0;
    QList<TDragObject> Items;
    QString Text;
    QStringList Files;
    TFeedbackEvent OnFeedback;

    // Runs the drag until a drop or a cancel. When the pointer leaves the
    // program's windows the drag goes on as a desktop drag that other
    // programs take (text and file list).
    TDragResult Execute();
    // The data of this source as other programs and the clipboard see it:
    // the private format (when there are objects), text/plain (when Text is
    // set) and text/uri-list (when there are files). Nil when there is
    // nothing to offer.
    QMimeData *CreateMimeData();
    // Puts the data on the clipboard, marked as cut when ACut; the objects
    // stay resolvable until the clipboard changes. False when there is
    // nothing to put.
    bool CopyToClipboard(bool ACut = false);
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
    TDragResult ExecuteDesktopDrag();

    bool FLeftProgram = false;
    bool FReleaseHandled = false;
    bool FDropping = false;
    QList<TDragObjectId> FIds;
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
    // this target, and again after OnDrop has returned.
    QList<TDragObject> Items;
    QString Text;
    QStringList Files;
    qint32 CustomDropType = -1;
    // Dropped file contents that came without a local path: name, bytes.
    QList<QPair<QString, QByteArray>> VirtualFiles;

    // Reads the clipboard: its files and its objects (text and virtual files
    // are not read). Answers the drop effect of the paste: DROPEFFECT_MOVE
    // for data that was cut, DROPEFFECT_COPY otherwise, DROPEFFECT_NONE when
    // the clipboard holds neither.
    qint32 PasteFromClipboard();
    // Fills Items, CustomDropType, Text, Files and VirtualFiles from data;
    // answers whether there is anything to drop.
    bool ReadMimeData(const QMimeData *AData);
    // Empties everything that was read.
    void ClearData();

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
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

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
