// Dragging a connection inside the connection manager's tree. The drag
// carries the connection in the program's private format, which only this
// process reads; the drop finds the connection again by its handle among
// the tree's nodes, so nothing that the tree no longer shows is acted on.
#include "ManageConnections.h"

#include "CCZelmora.h"
#include "CMBase.h"
#include "DropSourceZelmora.h"
#include "Localization.h"
#include "ManageConnectionsNodes.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QDateTime>
#include <QPointer>
#include <QScrollBar>
#include <QTreeWidget>

using namespace libkorInterface;

namespace {

using namespace ManageConnectionsNodes;

// Height in pixels of the two bands that scroll the tree. In a viewport 400 high, y from 0 to 15
// scrolls up and y from 385 on scrolls down.
constexpr int ScrollZone = 16;

// The nearest group or project at or above node.
QTreeWidgetItem *TargetOf(QTreeWidgetItem *node)
{
    // KindOf gives -1 for a null node, and the loop tests node first, so a drop on empty space
    // ends here at once with null.
    while (node && KindOf(node) != TManageConnectionsForm::nkGroup && KindOf(node) != TManageConnectionsForm::nkProject)
        node = node->parent();
    return node;
}

QTreeWidgetItem *ProjectOf(QTreeWidgetItem *node)
{
    // A project counts as its own project, so the callers may pass the drop target itself as well
    // as something inside it.
    while (node && KindOf(node) != TManageConnectionsForm::nkProject)
        node = node->parent();
    return node;
}

} // namespace

void TManageConnectionsForm::CreateDragDrop()
{
    FDropSource = new TCustomDropSource(this);
    FDropSource->Dragtypes = dtSet(dtCopy) | dtSet(dtMove);
    FDragDropTarget = new TCustomDropTarget(this);
    // DropTargetDragOver reads the dragged item through DraggedServer while the pointer is still
    // moving, so the data has to be there from the moment the drag enters.
    FDragDropTarget->GetDataOnEnter = true;
    FDragDropTarget->Dragtypes = dtSet(dtCopy) | dtSet(dtMove);
    // Entering is handled like moving, so the effect and the mark are right from the first event
    // on.
    FDragDropTarget->OnEnter = [this](QObject *, TShiftState, QPoint point, qint32 &effect) {
        DropTargetDragOver(point, effect);
    };
    FDragDropTarget->OnDragOver = [this](QObject *, TShiftState, QPoint point, qint32 &effect) {
        DropTargetDragOver(point, effect);
    };
    FDragDropTarget->OnDrop = [this](QObject *, TShiftState, QPoint point, qint32 &effect) {
        DropTargetDrop(point, effect);
    };
    FDragDropTarget->OnLeave = [this](QObject *) { ResetDropState(); };
    FDragDropTarget->Register(vtConns);
}

void TManageConnectionsForm::StartDrag()
{
    QTreeWidgetItem *node = SelectedNode();
    // Groups, projects and an empty selection do not start a drag.
    if (KindOf(node) != nkServer)
        return;
    FDropSource->Text = node->text(0);
    FDropSource->Items = {TDragObject::FromPointer(HandleOf(node))};
    FDropSource->Files.clear();
    // When Execute returns, the scroll and expand waits and the mark are cleared, whichever way
    // the drag ended.
    FDropSource->Execute();
    ResetDropState();
}

void *TManageConnectionsForm::DraggedServer() const
{
    if (FDragDropTarget->Items.isEmpty())
        return nullptr;
    // Only a connection that the tree shows counts.
    void *handle = FDragDropTarget->Items.first().Pointer();
    // The pointer from the drag is only compared with the handles in the tree. One that matches no
    // node gives a null node, whose kind is -1, and so the answer is null.
    QTreeWidgetItem *node = FindNodeByHandle(handle);
    return KindOf(node) == nkServer ? handle : nullptr;
}

TConnectionDropAction TManageConnectionsForm::DropActionFor(void *AServer, QTreeWidgetItem *ANode) const
{
    // Both hovering and dropping decide here, so the effect shown during the drag matches what the
    // drop does. A connection under the pointer stands for the group or project around it: over a
    // connection in a group, the target is that group.
    QTreeWidgetItem *source = FindNodeByHandle(AServer);
    QTreeWidgetItem *target = TargetOf(ANode);
    if (KindOf(source) != nkServer || !target)
        return TConnectionDropAction::None;
    TConnectionDropPlace place;
    place.sourceProject = HandleOf(ProjectOf(source));
    // The parent of a connection may be its project instead of a group; the source group is then
    // null, which tells DecideConnectionDrop that there is no group to leave.
    place.sourceGroup = KindOf(source->parent()) == nkGroup ? HandleOf(source->parent()) : nullptr;
    place.targetProject = HandleOf(ProjectOf(target));
    place.targetGroup = KindOf(target) == nkGroup ? HandleOf(target) : nullptr;
    return DecideConnectionDrop(place);
}

void TManageConnectionsForm::MarkDropTarget(QTreeWidgetItem *ANode)
{
    // The mark is remembered by handle and not by item, so no pointer to a tree item is kept
    // between two events. Null takes the mark away.
    void *handle = HandleOf(ANode);
    if (handle == FDropMarkHandle)
        return;
    // The old node is looked up afresh and may be gone by now, in which case there is nothing to
    // repaint.
    if (QTreeWidgetItem *old = FindNodeByHandle(FDropMarkHandle))
        old->setBackground(0, QBrush());
    FDropMarkHandle = handle;
    if (ANode)
        ANode->setBackground(0, palette().highlight().color().lighter(160));
}

void TManageConnectionsForm::DropTargetDragOver(QPoint APoint, qint32 &AEffect)
{
    // The waits have no timer of their own: each drag event compares the clock with the stored
    // start time.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const int height = vtConns->viewport()->height();
    // Scroll zones: a line at a time once the pointer has stayed half a second.
    if (APoint.y() < ScrollZone) {
        // The first event in the zone only starts the wait. Leaving the zone drops it, so the half
        // second counts anew on the next visit.
        if (!FWaitingScrollUp) {
            FWaitingScrollUp = true;
            FWaitingScrollUpTime = now;
        } else if (now - FWaitingScrollUpTime > 500) {
            vtConns->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
        }
    } else {
        FWaitingScrollUp = false;
    }
    if (APoint.y() > height - ScrollZone) {
        if (!FWaitingScrollDown) {
            FWaitingScrollDown = true;
            FWaitingScrollDownTime = now;
        } else if (now - FWaitingScrollDownTime > 500) {
            vtConns->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        }
    } else {
        FWaitingScrollDown = false;
    }
    // A collapsed node opens when the pointer rests on it for a second.
    QTreeWidgetItem *node = vtConns->itemAt(APoint);
    // A move to another node restarts the wait. The node was looked up after the scrolling above,
    // so it is the one now under the pointer.
    if (HandleOf(node) != FNodeWaitingExpand) {
        FNodeWaitingExpand = HandleOf(node);
        FNodeWaitingExpandTime = now;
    } else if (node && node->childCount() > 0 && !node->isExpanded() && now - FNodeWaitingExpandTime > 999) {
        node->setExpanded(true);
        // Forgetting the node makes the next event start a fresh wait instead of going on with the
        // old time.
        FNodeWaitingExpand = nullptr;
    }
    switch (DropActionFor(DraggedServer(), node)) {
    case TConnectionDropAction::CopyToProject:
        AEffect = DROPEFFECT_COPY;
        MarkDropTarget(TargetOf(node));
        break;
    case TConnectionDropAction::MoveIntoGroup:
    case TConnectionDropAction::LeaveGroup:
        AEffect = DROPEFFECT_MOVE;
        MarkDropTarget(TargetOf(node));
        break;
    case TConnectionDropAction::None:
        AEffect = DROPEFFECT_NONE;
        MarkDropTarget(nullptr);
        break;
    }
}

void TManageConnectionsForm::DropTargetDrop(QPoint APoint, qint32 &AEffect)
{
    DropServerOn(DraggedServer(), vtConns->itemAt(APoint));
    // The form has carried out the action itself, so no effect is handed back to the source.
    AEffect = DROPEFFECT_NONE;
}

void TManageConnectionsForm::DropServerOn(void *AServer, QTreeWidgetItem *ANode)
{
    // The action and the target are worked out before anything changes. The target is passed on as
    // a handle, which CopyServer turns into a node again.
    const TConnectionDropAction action = DropActionFor(AServer, ANode);
    void *target = HandleOf(TargetOf(ANode));
    ResetDropState();
    switch (action) {
    case TConnectionDropAction::CopyToProject: CopyServer(AServer, target); break;
    case TConnectionDropAction::MoveIntoGroup: AddToVirtualGroup(AServer, target); break;
    case TConnectionDropAction::LeaveGroup: ExcludeFromVirtualGroup(AServer); break;
    case TConnectionDropAction::None: break;
    }
}

void TManageConnectionsForm::ResetDropState()
{
    FWaitingScrollUp = false;
    FWaitingScrollDown = false;
    FNodeWaitingExpand = nullptr;
    MarkDropTarget(nullptr);
}

void TManageConnectionsForm::CopyServer(void *AServerHandle, void *ATargetHandle)
{
    QTreeWidgetItem *source = FindNodeByHandle(AServerHandle);
    QTreeWidgetItem *target = FindNodeByHandle(ATargetHandle);
    // Either node may be missing from the tree; without both there is no name to ask about and
    // nothing is copied.
    if (!source || !target)
        return;
    const QString name = source->text(0);
    const QString question = FormatUIText(Localization::rsMCCopyQuestion, {name, target->text(0)});
    // The box starts ticked and receives the user's choice. Any answer but OK leaves before the
    // animation or the thread has started.
    bool includeSubobjects = true;
    if (AskWithCheckBox(question, Localization::rsOK, Localization::rsMCCopyIncludeSubobjects, includeSubobjects,
                        false) != mrOk)
        return;
    StartLoadingAnimation(AServerHandle);
    // The copy runs in a thread and the form may close meanwhile. The number and the guarded
    // pointer are both checked before the form is touched again.
    const quint32 formID = FormID();
    QPointer<TManageConnectionsForm> self(this);
    ThreadCenter->StartThread([formID, self, AServerHandle, ATargetHandle, includeSubobjects, name] {
        // The thread works with captured values only; everything that touches the tree waits for
        // Synchronize.
        const bool copied = CoreFacade->copyServer(AServerHandle, ATargetHandle, false, includeSubobjects);
        ThreadCenter->Synchronize([formID, self, AServerHandle, ATargetHandle, copied, name] {
            if (!IsFormAlive(formID) || !self)
                return;
            // The animation stops before the result is looked at, so a failed copy ends it too.
            self->StopLoadingAnimation(AServerHandle);
            if (!copied)
                return;
            if (QTreeWidgetItem *copy = self->FindChildNodeByName(name, ATargetHandle))
                self->SelectAndFocusNode(copy);
            else {
                // The tree does not show the copy yet, so its place and name are kept in the form.
                self->FCopiedServerTargetPlace = ATargetHandle;
                self->FCopiedServerName = name;
            }
        });
    });
}
