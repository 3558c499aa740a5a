// The start screen's clipboard and drag and drop. A drag carries the core
// handles of the selected objects (never projects or groups), their names
// as text and the paths of file objects, so other programs take names and
// files. A drop or a paste makes one core-library call on a worker; the
// list changes only when the core library reports it.
#include "StartScreenFrame.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "CMCloud.h"
#include "CMFile.h"
#include "CMProject.h"
#include "DropSourceZelmora.h"
#include "HubObjectKinds.h"
#include "Localization.h"
#include "ZelmoraThreadCenter.h"

#include <QAbstractItemView>
#include <QListView>
#include <QTreeView>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTimer>

#include <cstdlib>

namespace {

// A drag starts once the pointer left the press point by this much.
constexpr int DragThreshold = 10;
// The border band in which a drag scrolls the list.
constexpr int ScrollBand = 16;

} // namespace

void TStartupScreenFrame::createDragDrop()
{
    FDropSource = new TCustomDropSource(this);
    FDropSource->Dragtypes = dtSet(dtCopy) | dtSet(dtMove) | dtSet(dtLink);
    FDragDropTarget = new TCustomDropTarget(this);
    FDragDropTarget->GetDataOnEnter = true;
    FDragDropTarget->Dragtypes = dtSet(dtCopy) | dtSet(dtMove);
    const auto over = [this](QObject *, TShiftState shift, QPoint point, qint32 &effect) {
        DragDropTargetDragOver(shift, point, effect);
    };
    FDragDropTarget->OnEnter = over;
    FDragDropTarget->OnDragOver = over;
    FDragDropTarget->OnLeave = [this](QObject *) { DragLeave(); };
    FDragDropTarget->OnDrop = [this](QObject *sender, TShiftState, QPoint point, qint32 &effect) {
        DragDropTargetDrop(sender, point);
        effect = DROPEFFECT_NONE;
    };
    for (QWidget *control : {static_cast<QWidget *>(lvCloudObjectInfo), static_cast<QWidget *>(FGridViewFrame),
                             plObjectEmptyView, static_cast<QWidget *>(lvCloudAllProjectsInfo),
                             static_cast<QWidget *>(FCloudAllProjectsGridViewFrame)})
        FDragDropTarget->Register(control);
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(lvCloudObjectInfo),
                                    static_cast<QAbstractItemView *>(FGridViewFrame)})
        view->viewport()->installEventFilter(this);

    FDragScrollTimer = new QTimer(this);
    FDragScrollTimer->setInterval(250);
    connect(FDragScrollTimer, &QTimer::timeout, this, &TStartupScreenFrame::DragScrollTimerTimer);

    FDragDropMenu = new QMenu(this);
    FCopyObjectsMenuItem = FDragDropMenu->addAction(Localization::rsStartCopyHere);
    FMoveObjectsMenuItem = FDragDropMenu->addAction(Localization::rsStartMoveHere);
    FDragDropMenu->addSeparator();
    // Cancel drops nothing; it only takes away the mark left on the target.
    QAction *cancel = FDragDropMenu->addAction(Localization::rsCancel);
    connect(cancel, &QAction::triggered, this, &TStartupScreenFrame::ClearDropHighlight);
    connect(FCopyObjectsMenuItem, &QAction::triggered, this, [this] { DropObjects(false); });
    connect(FMoveObjectsMenuItem, &QAction::triggered, this, [this] { DropObjects(true); });
}

QAbstractItemView *TStartupScreenFrame::viewOfViewport(QObject *watched) const
{
    for (QAbstractItemView *view : {static_cast<QAbstractItemView *>(lvCloudObjectInfo),
                                    static_cast<QAbstractItemView *>(FGridViewFrame)})
        if (view && watched == view->viewport())
            return view;
    return nullptr;
}

bool TStartupScreenFrame::dragEventFilter(QObject *watched, QEvent *event)
{
    QAbstractItemView *view = viewOfViewport(watched);
    if (!view)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint point = mouse->position().toPoint();
        FDeferredPressIndex = QPersistentModelIndex();
        ListViewMouseDown(view, point);
        // The list would reduce the selection to the pressed item at once, so
        // a drag of several selected objects would carry only one: the press
        // is held back and applied on release when no drag started.
        const QModelIndex index = view->indexAt(point);
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier && index.isValid() &&
            view->selectionModel() && view->selectionModel()->isSelected(index) &&
            view->selectionModel()->selectedRows().size() > 1) {
            FDeferredPressIndex = index;
            view->setFocus(Qt::MouseFocusReason);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        if (FDeferredPressIndex.isValid() && view->selectionModel()) {
            const QModelIndex index = FDeferredPressIndex;
            FDeferredPressIndex = QPersistentModelIndex();
            view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                               QItemSelectionModel::Rows);
        }
    } else if (event->type() == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const bool deferred = FDeferredPressIndex.isValid();
        // While a press is held back the list never saw it: it must not see
        // the moves either, or it would draw a selection band from an old press.
        return ListViewMouseMove(view, mouse->position().toPoint(), ShiftStateOf(mouse)) || deferred;
    }
    return false;
}

bool TStartupScreenFrame::currentListReadOnly() const
{
    // The recent list is only looked at: nothing is dropped, pasted or
    // deleted there.
    return !GetCurrentViewBase();
}

TCMBase *TStartupScreenFrame::objectAtPoint(const QPoint &point) const
{
    QAbstractItemView *view = GetCurrentListControl();
    if (!view || point.x() < 0 || point.y() < 0)
        return nullptr;
    const QModelIndex index = view->indexAt(point);
    return index.isValid() ? modelObjectAt(view, index.row()) : nullptr;
}

void TStartupScreenFrame::PrepareDropSource()
{
    FDropSource->Text.clear();
    FDropSource->Items.clear();
    FDropSource->Files.clear();
    TCMBaseList selected;
    ObtainSelectedObjects(selected);
    for (TCMBase *object : std::as_const(selected)) {
        // Projects and groups are places, not things to carry.
        if (IsVirtualGroupObject(object) || dynamic_cast<TCMProject *>(object) || !object->FCCHandle)
            continue;
        FDropSource->Items.append(TDragObject::FromPointer(object->FCCHandle));
        if (auto *file = dynamic_cast<TCMFile *>(object); file && !file->FPath_Cache.isEmpty())
            FDropSource->Files.append(file->FPath_Cache);
        if (!FDropSource->Text.isEmpty())
            FDropSource->Text += QStringLiteral("\r\n");
        FDropSource->Text += object->FName_Cache;
    }
}

void TStartupScreenFrame::copyMenuExecute()
{
    PrepareDropSource();
    FDropSource->CopyToClipboard();
}

bool TStartupScreenFrame::CanPasteFromClipboard() const
{
    FDragDropTarget->ClearData();
    const bool can = FDragDropTarget->PasteFromClipboard() != DROPEFFECT_NONE &&
                     (!FDragDropTarget->Items.isEmpty() || !FDragDropTarget->Files.isEmpty());
    FDragDropTarget->ClearData();
    return can;
}

void TStartupScreenFrame::pasteMenuExecute()
{
    if (!GetCurrentListControl() || currentListReadOnly())
        return;
    FDragDropTarget->ClearData();
    const qint32 effect = FDragDropTarget->PasteFromClipboard();
    if (effect == DROPEFFECT_NONE)
        return;
    DragDropTargetDrop(nullptr, QPoint(-1, -1));
    // What was cut elsewhere in the program moves here.
    if (!FDropItems.isEmpty() || !FDropFiles.isEmpty())
        DropObjects(effect == DROPEFFECT_MOVE);
    FDragDropTarget->ClearData();
}

void TStartupScreenFrame::ListViewMouseDown(QAbstractItemView *, const QPoint &point)
{
    // A press right after an open starts no drag.
    if (FDragPoint.x() <= -2 || FDragPoint.y() <= -2)
        FDragPoint = QPoint(-1, -1);
    else
        FDragPoint = point;
    PrepareDropSource();
}

bool TStartupScreenFrame::ListViewMouseMove(QAbstractItemView *, const QPoint &point, unsigned shift)
{
    if (FDragPoint.x() == -1 || FDragPoint.x() == -2)
        return false;
    if (shift != ssLeft && shift != ssRight)
        return false;
    if (std::abs(point.x() - FDragPoint.x()) < DragThreshold && std::abs(point.y() - FDragPoint.y()) < DragThreshold)
        return false;
    if (!FCurrentViewTarget)
        return false;
    // The list selects the pressed item only after the press reached this
    // filter: the content is taken again now.
    PrepareDropSource();
    if (FDropSource->Items.isEmpty())
        return false;
    FDragPoint = QPoint(-1, -1);
    FDeferredPressIndex = QPersistentModelIndex();
    FDropSource->Execute();
    return true;
}

void TStartupScreenFrame::ClearDropHighlight()
{
    if (!FDropHighlight)
        return;
    FDropHighlight = nullptr;
    if (QAbstractItemView *view = GetCurrentListControl())
        view->viewport()->update();
}

void TStartupScreenFrame::DragDropTargetDragOver(unsigned shift, const QPoint &point, qint32 &effect)
{
    ClearDropHighlight();
    effect = DROPEFFECT_NONE;
    if (!FCurrentViewTarget || !GetCurrentListControl() || !FDropTargetIsValidCallback ||
        !FDropTargetIsValidCallback(FDragDropTarget))
        return;
    FDragShiftStates = shift;
    TCMBase *under = objectAtPoint(point);
    if (under && (IsVirtualGroupObject(under) || dynamic_cast<TCMProject *>(under))) {
        FDropHighlight = under;
        GetCurrentListControl()->viewport()->update();
    }
    // In a cloud's project list only a project takes a drop.
    if (!dynamic_cast<TCMCloud *>(GetCurrentViewBase()) || FDropHighlight)
        effect = DROPEFFECT_MOVE;
    FCurrentDragPoint = point;
    if (!FDragScrollTimer->isActive()) {
        FLastDragPoint = point;
        FDragScrollTimer->start();
    }
}

void TStartupScreenFrame::DragLeave()
{
    FDragScrollTimer->stop();
    ClearDropHighlight();
}

void TStartupScreenFrame::DragScrollTimerTimer()
{
    QAbstractItemView *view = GetCurrentListControl();
    if (!view) {
        FDragScrollTimer->stop();
        return;
    }
    const QSize client = view->viewport()->size();
    // One line per tick while the pointer stays in a border band for two
    // ticks in a row.
    const auto scroll = [](QScrollBar *bar, int current, int last, int extent) {
        if (current >= ScrollBand && current >= extent - ScrollBand && last >= extent - ScrollBand)
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        else if (current < ScrollBand && last < ScrollBand)
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    };
    scroll(view->verticalScrollBar(), FCurrentDragPoint.y(), FLastDragPoint.y(), client.height());
    scroll(view->horizontalScrollBar(), FCurrentDragPoint.x(), FLastDragPoint.x(), client.width());
    FLastDragPoint = FCurrentDragPoint;
}

void TStartupScreenFrame::DragDropTargetDrop(QObject *sender, const QPoint &point)
{
    QAbstractItemView *view = GetCurrentListControl();
    if (!view || currentListReadOnly())
        return;
    FDragScrollTimer->stop();
    FDropItems.clear();
    FDropFiles = FDragDropTarget->Files;
    for (const TDragObject &item : std::as_const(FDragDropTarget->Items))
        if (void *handle = item.Pointer())
            FDropItems.append(handle);
    TCMBase *base = GetCurrentViewBase();
    FDropTargetPlace = FDropHighlight ? FDropHighlight : base;
    if (sender) {
        // A drag onto another project or group moves its objects at once;
        // files from outside, a right-button drag and a drop on the list's
        // own place ask.
        if (FDropItems.isEmpty() || (FDragShiftStates & ssRight) || FDropTargetPlace == base) {
            FMoveObjectsMenuItem->setVisible(FDropItems.isEmpty() || FDropTargetPlace != base);
            const QPoint at = view->viewport()->mapToGlobal(point);
            ClearDropHighlight();
            FDragDropMenu->popup(at);
            return;
        }
        ClearDropHighlight();
        DropObjects(true);
        return;
    }
    ClearDropHighlight();
}

void TStartupScreenFrame::DropObjects(bool move)
{
    if ((FDropItems.isEmpty() && FDropFiles.isEmpty()) || !FDropTargetPlace ||
        dynamic_cast<TCMCloud *>(FDropTargetPlace))
        return;
    const QList<void *> handles = FDropItems;
    const QStringList files = FDropFiles;
    void *target = FDropTargetPlace->FCCHandle;
    if (move && IsVirtualGroupObject(FDropTargetPlace) && !handles.isEmpty()) {
        AddObjectToVirtualGroup(handles, target);
        return;
    }
    runCoreCommand([handles, files, target, move] {
        return CoreFacade->copyFiles(&handles, &files, target, move);
    }, Localization::rsStartNotCopied);
}
