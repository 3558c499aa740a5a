// Dragging items within and between the lists of a collection frame, out of
// it onto the host's drop targets, and host objects into it; the drag
// cursors composed from the picture of the dragged item.
#include "ZelmoraCollectionFrame.h"

#include "ResourcePictures.h"
#include "ScreenCursor.h"

#include <QApplication>
#include <QPainter>
#include <QPolygon>

// --- acceptance and current view ---------------------------------------------

bool TZelmoraCollectionFrame::HasDragOption() const
{
    // Either option turns dragging on; most entry points below test this first and do nothing
    // without it.
    return HasOption(FDragDropOptions, cfSingleDragDrop) || HasOption(FDragDropOptions, cfMultiDragDrop);
}

// Judges the whole drag by its first entry. OldListIndex 0 or above means an item of one of the
// frame's lists, -1 an object of the host, and each kind needs its own option. An empty list means
// that no drag is known to the frame, so nothing is accepted.
bool TZelmoraCollectionFrame::DragAccepted() const
{
    if (FDragCollectionItemInfos.isEmpty())
        return false;
    const STDragCollectionItemInfo &lead = FDragCollectionItemInfos.first();
    if (lead.OldListIndex >= 0 && !HasOption(FDragDropOptions, cfInternalCrossDragDrop))
        return false;
    if (lead.OldListIndex == -1 && !HasOption(FDragDropOptions, cfDragDropInwards))
        return false;
    return true;
}

// Finds the view by looking for the target that currently holds drag data, not by the mouse
// position. Each view has up to two targets, the view panel and the scroll box; the lowest view
// with data in either wins, and -1 means that no target holds any.
int TZelmoraCollectionFrame::CurrentDropView() const
{
    for (int i = 0; i < FCollectionViewList.size(); ++i) {
        if (i < FDragDropTargetCollectionViewList.size() && !FDragDropTargetCollectionViewList[i]->Items.isEmpty())
            return i;
        if (i < FDragDropTargetScrollboxList.size() && !FDragDropTargetScrollboxList[i]->Items.isEmpty())
            return i;
    }
    return -1;
}

namespace {
// The data of the frame target that holds the drag's data for view i.
const QList<TDragObject> &DataOf(const QList<TCustomDropTarget *> &AViewTargets,
                                 const QList<TCustomDropTarget *> &ABoxTargets, int i)
{
    // The index must come from CurrentDropView: that guarantees that one of the two lists of view
    // i has data, so the fallback to the scroll box target needs no test and callers may use
    // first() on the result.
    if (i < AViewTargets.size() && !AViewTargets[i]->Items.isEmpty())
        return AViewTargets[i]->Items;
    return ABoxTargets[i]->Items;
}
} // namespace

// The view a drag over one of the frame's targets would drop into, or -1
// with Effect set to what the drag may do there: nothing, or a copy while the
// drag is not one the frame accepts.
int TZelmoraCollectionFrame::DragOverDropView(qint32 &Effect) const
{
    if (!HasDragOption()) {
        Effect = DROPEFFECT_NONE;
        return -1;
    }
    if (!DragAccepted()) {
        Effect = DROPEFFECT_COPY;
        return -1;
    }
    const int i = CurrentDropView();
    // The order of the tests matters: DataOf must not be called with -1. A first entry without a
    // pointer counts as no usable data.
    if (i < 0 || DataOf(FDragDropTargetCollectionViewList, FDragDropTargetScrollboxList, i).first().Pointer() == nullptr) {
        Effect = DROPEFFECT_NONE;
        return -1;
    }
    return i;
}

bool TZelmoraCollectionFrame::IsViewFull(int viewIndex) const
{
    // A view without an entry in the limit list gets -1, which no list size can equal, so it is
    // never full. With a limit of 5, the view is full once it holds 5 items.
    return FCollectionItemLimitList.value(viewIndex, -1) == FCollectionItems.value(viewIndex).size();
}

void TZelmoraCollectionFrame::SetItemDragOver(int viewIndex, int itemIndex, bool value)
{
    // Negative positions are ignored, so a lead entry that points at no item does no harm here.
    if (viewIndex < 0 || itemIndex < 0)
        return;
    TZelmoraCollectionItem *item = ObtainCollectionItem(viewIndex, itemIndex);
    // Drag-over calls this for each mouse movement; repainting only on a real change keeps that
    // cheap, as repaint() draws at once.
    if (item && item->FIsDragOver != value) {
        item->FIsDragOver = value;
        item->repaint();
    }
}

void TZelmoraCollectionFrame::SetScrollBoxesAutoRange(bool enable)
{
    for (TZelmoraCollectionScrollBox *box : FScrollBoxList)
        box->SetAutoRange(enable);
}

void TZelmoraCollectionFrame::ClearDragInfos()
{
    FDragCollectionItemInfos.clear();
}

void TZelmoraCollectionFrame::ClearViewBorders()
{
    for (TZelmoraCollectionView *view : FCollectionViewList)
        if (view->FShowBorder)
            view->SetShowBorder(false);
    if (FShowBorder)
        SetShowBorder(false);
}

void TZelmoraCollectionFrame::DestroyDragCursors()
{
    // BuildDragCursors creates these two for each drag, while the custom and the removable cursor
    // exist only if their flag was set. Callers put the default cursor back first, so that the
    // cursor on screen is not one being destroyed.
    DestroyDragCursor(crCollectionDroppable);
    DestroyDragCursor(crCollectionNotDroppable);
    if (FCreatedDroppableCursor)
        DestroyDragCursor(crCollectionCustomDroppable);
    if (FCreatedRemovableCursor)
        DestroyDragCursor(crCollectionRemovable);
    // Cleared so that the enter handlers no longer choose a cursor that is gone.
    FCreatedDroppableCursor = false;
    FCreatedRemovableCursor = false;
}

// --- outside targets -------------------------------------------------------------

void TZelmoraCollectionFrame::HookExternalDropTargets()
{
    // Lends the registered targets to the frame for one drag. The host's handlers and drag types
    // are first saved in the dictionary entry, then replaced. Each call needs its
    // UnhookExternalDropTargets before the next one: hooking twice would save the replacements as
    // if they were the host's own handlers.
    for (auto it = FExternalDropTargetInfoDict.begin(); it != FExternalDropTargetInfoDict.end(); ++it) {
        TCustomDropTarget *target = it.key();
        // A reference, so that the saved handlers land in the dictionary, where the unhooking
        // looks for them.
        STDropTargetInfo &info = it.value();
        info.OnEnterEvent = target->OnEnter;
        info.OnOverEvent = target->OnDragOver;
        info.OnLeaveEvent = target->OnLeave;
        info.DragTypes = target->Dragtypes;
        target->Dragtypes = info.CustomDragTypes;
        // Entering goes through the frame, which picks the cursor and calls the custom enter
        // handler itself; over and leave go straight to the custom handlers.
        target->OnEnter = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) { ExternalDropTargetEnter(s, sh, p, e); };
        target->OnDragOver = info.OnCustomOverEvent;
        target->OnLeave = info.OnCustomLeaveEvent;
        if (info.OnDragStartEvent)
            info.OnDragStartEvent();
    }
    // For these targets only the enter event is taken over; their other handlers and drag types
    // stay untouched.
    for (auto it = FExternalDropVisualTargetInfoDict.begin(); it != FExternalDropVisualTargetInfoDict.end(); ++it) {
        it.value().OnEnterEvent = it.key()->OnEnter;
        it.key()->OnEnter = [this](QObject *s, TShiftState sh, QPoint p, qint32 &e) {
            ExternalDropVisualTargetEnter(s, sh, p, e);
        };
    }
}

void TZelmoraCollectionFrame::UnhookExternalDropTargets()
{
    for (auto it = FExternalDropTargetInfoDict.begin(); it != FExternalDropTargetInfoDict.end(); ++it) {
        TCustomDropTarget *target = it.key();
        const STDropTargetInfo &info = it.value();
        // Puts back what HookExternalDropTargets saved. The end event of a target comes after its
        // own handlers are restored, so the host finds the target as it was before the drag.
        target->Dragtypes = info.DragTypes;
        target->OnEnter = info.OnEnterEvent;
        target->OnDragOver = info.OnOverEvent;
        target->OnLeave = info.OnLeaveEvent;
        if (info.OnDragEndEvent)
            info.OnDragEndEvent();
    }
    for (auto it = FExternalDropVisualTargetInfoDict.begin(); it != FExternalDropVisualTargetInfoDict.end(); ++it)
        it.key()->OnEnter = it.value().OnEnterEvent;
}

void TZelmoraCollectionFrame::ExternalDropTargetEnter(QObject *Sender, TShiftState ShiftState, QPoint Point,
                                                      qint32 &Effect)
{
    if (!HasDragOption())
        return;
    const bool always = HasOption(FDragDropOptions, cfAlwaysShowDraggableCursor);
    // No entries means that the drag did not start in this frame or through BeginDrag, so the
    // target is only marked as not droppable, unless the option keeps the draggable cursor up.
    if (FDragCollectionItemInfos.isEmpty()) {
        if (!always)
            SetDragCursor(crCollectionNotDroppable);
        return;
    }
    auto *target = qobject_cast<TCustomDropTarget *>(Sender);
    // The dictionary is indexed with the target below only if this is true; operator[] would
    // otherwise add an empty entry for a foreign sender.
    const bool registered = target && FExternalDropTargetInfoDict.contains(target);
    if (registered && FExternalDropTargetInfoDict[target].OnCustomEnterEvent)
        FExternalDropTargetInfoDict[target].OnCustomEnterEvent(Sender, ShiftState, Point, Effect);
    // The removal cursor needs all of these: outward dragging allowed, a registered target, one
    // whose action is removal, and a cursor that was really built for this drag.
    const bool removable = HasOption(FDragDropOptions, cfDragDropOutwards) && registered &&
                           FExternalDropTargetInfoDict[target].IsRemoveAction && FCreatedRemovableCursor;
    // An object that came from the host may go back to the host's targets, whatever the inward and
    // outward options say.
    if (FDragCollectionItemInfos.first().OldListIndex == -1) {
        SetDragCursor(crCollectionDroppable);
    } else if (HasOption(FDragDropOptions, cfDragDropInwards)) {
        if (!FShowBorder)
            SetShowBorder(true);
        SetDragCursor(removable ? crCollectionRemovable : always ? crCollectionDroppable : crCollectionNotDroppable);
    } else if (HasOption(FDragDropOptions, cfDragDropOutwards)) {
        SetDragCursor(removable                 ? crCollectionRemovable
                      : FCreatedDroppableCursor ? crCollectionCustomDroppable
                                                : crCollectionDroppable);
    } else if (!always && ScreenCursor::Cursor() != crCollectionNotDroppable) {
        SetDragCursor(crCollectionNotDroppable);
    }
}

void TZelmoraCollectionFrame::ExternalDropVisualTargetEnter(QObject *, TShiftState, QPoint, qint32 &)
{
    // Only the cursor is chosen here; the effect is left as it came in.
    if (HasDragOption())
        SetDragCursor(HasOption(FDragDropOptions, cfAlwaysShowDraggableCursor) ? crCollectionDroppable
                                                                               : crCollectionNotDroppable);
}

// --- drag of the frame's own items ------------------------------------------------

QImage TZelmoraCollectionFrame::PaintDragImage(TZelmoraCollectionItem *item, bool withIcons)
{
    // Paints the item into a picture of its own size for the drag cursors. The white ground is not
    // just a colour: WithAlpha later makes pure white fully transparent, so the ground vanishes
    // from the cursor.
    QImage image(item->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // The flag is up only while the item is drawn here, so that the item on screen does not keep
    // the dragging state.
    item->FIsDragging = true;
    {
        // The inner block ends the painter before the picture is returned.
        QPainter painter(&image);
        item->DrawCollectionItem(TDrawItemStruct(), painter);
        TZelmoraCollectionItemLabel *label = item->FLabel;
        // With icons, only a centred label is painted; without them, a visible label is painted
        // wherever it stands.
        if (!label->isHidden() && (item->FLabelPosition == cpCenter || !withIcons)) {
            label->FIsHovering = false;
            // Empty render flags leave out the label's window background and its children, so the
            // white ground and the item drawing stay visible around the text.
            label->render(&painter, label->pos(), QRegion(), QWidget::RenderFlags());
        }
        if (withIcons && FShowImageInDragCursor) {
            // Each side's count says how many panels from the front are in use, so it must not
            // exceed the length of that side's panel list.
            auto drawIcons = [&](const QList<TZelmoraCollectionItemImagePanel *> &panels, int count) {
                for (int k = 0; k < count; ++k)
                    if (!panels[k]->isHidden())
                        panels[k]->Image()->render(&painter, panels[k]->pos(), QRegion(), QWidget::RenderFlags());
            };
            drawIcons(item->FLeftImagePanels, item->FVisibleLeftImageCount);
            drawIcons(item->FRightImagePanels, item->FVisibleRightImageCount);
        }
    }
    item->FIsDragging = false;
    return image;
}

// Runs one complete drag of the selected items: fills the drop source, hooks the outside targets,
// builds the cursors, executes the drag, and then undoes all of this in one place. The drag and
// drop handlers further down run while Execute is working and share FDragCollectionItemInfos with
// it.
void TZelmoraCollectionFrame::StartItemDrag(TZelmoraCollectionItem *item)
{
    // Moving serves drags between the lists, copying the targets outside. With both options set
    // the drag offers move and copy; as soon as one outside target is a removing one, copy is
    // masked out again and only move is left.
    TDragTypes types = 0;
    if (HasOption(FDragDropOptions, cfInternalCrossDragDrop))
        types |= dtSet(dtMove);
    if (HasOption(FDragDropOptions, cfDragDropOutwards)) {
        types |= dtSet(dtCopy);
        for (const STDropTargetInfo &info : FExternalDropTargetInfoDict)
            if (info.IsRemoveAction)
                types &= TDragTypes(~dtSet(dtCopy));
    }
    FDropSource->Dragtypes = types;
    FDropSource->Text.clear();
    FDropSource->Items.clear();
    FDropSource->Files.clear();
    FMouseDownObject = nullptr;
    // The item that was grabbed, which need not be the first of the selection; ScrollBoxDrop takes
    // the source position from it when several items are dragged.
    FDraggingObject = item;

    ClearDragInfos();
    const TCollectionItemIndexList positions = ObtainSelectedCollectionItemIndexList();
    // Data and infos are filled in the same order, so the first info describes the first dragged
    // object. That first entry, the lead, also carries the current drop position for the whole
    // drag.
    for (const STCollectionItemIndex &position : positions) {
        FDropSource->Items.append(TDragObject::FromObject(FCollectionItems[position.ViewIndex][position.ItemIndex]));
        STDragCollectionItemInfo info;
        info.OldListIndex = position.ViewIndex;
        info.OldIndex = position.ItemIndex;
        FDragCollectionItemInfos.append(info);
    }
    HookExternalDropTargets();
    // The picture is made from the grabbed item alone, even when several are dragged.
    BuildDragCursors(PaintDragImage(item, true), FCollectionItemDragPoint);

    // Host handlers run during the drag and may delete the item or the frame itself. The guarded
    // pointers turn null then, so nothing of a deleted object is touched after Execute.
    QPointer<TZelmoraCollectionItem> grabbed(item);
    QPointer<TZelmoraCollectionFrame> self(this);
    // Switched off for the length of the drag only; each way to end a drag switches it on again.
    SetScrollBoxesAutoRange(false);
    FDropSource->Execute();
    if (!self)
        return;
    SetScrollBoxesAutoRange(true);
    if (grabbed)
        grabbed->setDown(false);

    // The drag can end while an item is still marked as the drop position. The mark must be
    // removed before the infos are cleared, since they are the only record of which item it is.
    if (!FDragCollectionItemInfos.isEmpty()) {
        const STDragCollectionItemInfo lead = FDragCollectionItemInfos.first();
        if (!lead.IsInsert && lead.CurrentListIndex >= 0 && lead.CurrentIndex >= 0)
            SetItemDragOver(lead.CurrentListIndex, lead.CurrentIndex, false);
    }
    ClearDragInfos();
    ClearViewBorders();
    UnhookExternalDropTargets();
    // The default cursor comes before the destruction, as the current one may be one of the drag
    // cursors.
    ScreenCursor::SetCursor(ScreenCursor::crDefault);
    DestroyDragCursors();
}

void TZelmoraCollectionFrame::DropSourceFeedback(QObject *, qint32, bool &UseDefaultCursors)
{
    // Keeps the system's drag cursors away, so that the composed ones stay on screen.
    UseDefaultCursors = false;
}

// --- drag from the host -----------------------------------------------------------

void TZelmoraCollectionFrame::BeginDrag(void *itemPointer, const QString &ACaption)
{
    if (!HasDragOption())
        return;
    ClearDragInfos();
    // One default entry stands for the host's object. It makes the list non-empty, which the
    // handlers take as the sign that a drag is on.
    FDragCollectionItemInfos.append(STDragCollectionItemInfo());
    // Kept to be handed to the insert and replace events at the drop; EndDrag forgets it.
    FDraggingPtr = itemPointer;
    HookExternalDropTargets();
    SetScrollBoxesAutoRange(false);
    // The whole frame is framed as a possible destination; the enter handlers of views and scroll
    // boxes take this border away again.
    SetShowBorder(true);

    // A hidden item that lives only long enough to be painted, so that a host object looks like an
    // item of the list in the cursor.
    TZelmoraCollectionItem *ghost = CreateCollectionItem(this);
    ghost->setVisible(false);
    ghost->SetColor(Color());
    TZelmoraCollectionItemLabel *label = ghost->getLabel();
    label->setText(ACaption);
    const int labelTop = S(3);
    // Equal margins above and below: with S(3) giving 3 and an item height of 30, the label starts
    // at 3 and is 24 high.
    label->setGeometry(label->x(), labelTop, label->width(), ghost->height() - 2 * labelTop);
    if (FFrameStyle == cfMetric || FFrameStyle == cfSort) {
        label->FVerticalAlignment = taVerticalCenter;
        label->FAlignment = Qt::AlignLeft;
        label->FIsBold = true;
        label->FFontColor = ghost->FFontColor;
        const int besides = ghost->ObtainWidthWithoutLabel();
        const int textWidth = ghost->ObtainLabelTextWidth();
        // Fits the width to the text within the two limits. With limits 100 and 300 and 20 for the
        // rest, a text of 150 gives an item of 170 and a label of 150; a text of 400 gives an item
        // of 300 and a label of 280.
        ghost->resize(qBound(FCollectionItemWidth, besides + textWidth, FCollectionItemMaxWidth), ghost->height());
        label->resize(qMin(ghost->width() - besides, textWidth), label->height());
    }
    ghost->FLabelPosition = cpCenter;
    const QImage image = PaintDragImage(ghost, false);
    FMouseDownObject = nullptr;
    // The hot spot is the middle of the picture, as there is no grab point here. The size is read
    // from the ghost, so it must still exist at this point.
    BuildDragCursors(image, QPoint(ghost->width() / 2, ghost->height() / 2));
    delete ghost;
    SetDragCursor(crCollectionDroppable);
}

void TZelmoraCollectionFrame::InsertDroppedItems(const QList<TDragObject> &data, int viewIndex, int itemIndex)
{
    // Entries without a pointer are dropped before counting. Two or more go to the list event if
    // the host has set it; in all other cases the single event gets the pointer given to
    // BeginDrag, not one from the data.
    QList<void *> pointers;
    for (const TDragObject &object : data)
        if (object.Pointer())
            pointers << object.Pointer();
    if (pointers.size() > 1 && OnInsertCollectionItems)
        OnInsertCollectionItems(pointers, viewIndex, itemIndex);
    else if (OnInsertCollectionItem)
        OnInsertCollectionItem(FDraggingPtr, viewIndex, itemIndex);
}

// Closes a drag opened by BeginDrag. Calling it without one, or a second time, finds no entries
// and throws.
void TZelmoraCollectionFrame::EndDrag()
{
    if (!HasDragOption())
        return;
    if (FDragCollectionItemInfos.isEmpty())
        throw std::out_of_range("List index out of bounds");
    const STDragCollectionItemInfo lead = FDragCollectionItemInfos.first();
    // Has to come before ClearDragInfos, which wipes the position of the marked item.
    if (!lead.IsInsert && lead.CurrentListIndex >= 0 && lead.CurrentIndex >= 0)
        SetItemDragOver(lead.CurrentListIndex, lead.CurrentIndex, false);
    SetScrollBoxesAutoRange(true);
    ClearDragInfos();
    FDraggingPtr = nullptr;
    ClearViewBorders();
    UnhookExternalDropTargets();
    SetDragCursor(ScreenCursor::crDefault);
    DestroyDragCursors();
}

// --- view panel targets ------------------------------------------------------------

void TZelmoraCollectionFrame::CollectionViewDragEnter(QObject *, TShiftState, QPoint, qint32 &)
{
    if (FShowBorder)
        SetShowBorder(false);
    const bool always = HasOption(FDragDropOptions, cfAlwaysShowDraggableCursor);
    // With the always-draggable option the refusal is not shown. The comparison saves setting a
    // cursor that is already up.
    auto refuse = [&] {
        if (!always && ScreenCursor::Cursor() != crCollectionNotDroppable)
            SetDragCursor(crCollectionNotDroppable);
    };
    if (FDragCollectionItemInfos.isEmpty()) {
        refuse();
        return;
    }
    if (!HasDragOption())
        return;
    if (!DragAccepted()) {
        refuse();
        return;
    }
    const int i = CurrentDropView();
    if (i < 0)
        return;
    TZelmoraCollectionView *view = FCollectionViewList[i];
    view->SetShowBorder(true);
    // A full view refuses items from elsewhere but not its own, because reordering does not change
    // the count. With 5 items and a limit of 5, an item of another view is an error, one of this
    // view is not.
    view->SetIsError(IsViewFull(i) && i != FDragCollectionItemInfos.first().OldListIndex);
    if (view->FIsError) {
        refuse();
    } else if (ScreenCursor::Cursor() != crCollectionDroppable &&
               ScreenCursor::Cursor() != crCollectionCustomDroppable) {
        // Only set when neither droppable cursor is up yet, so a cursor already chosen stays.
        SetDragCursor(FCreatedDroppableCursor ? crCollectionCustomDroppable : crCollectionDroppable);
    }
}

void TZelmoraCollectionFrame::CollectionViewDragOver(QObject *, TShiftState, QPoint, qint32 &Effect)
{
    // DragOverDropView would answer an empty list with a copy, because it counts as a drag that is
    // not accepted; here nothing may be dropped instead.
    if (FDragCollectionItemInfos.isEmpty()) {
        Effect = DROPEFFECT_NONE;
        return;
    }
    const int i = DragOverDropView(Effect);
    if (i < 0)
        return;
    STDragCollectionItemInfo &lead = FDragCollectionItemInfos.first();
    lead.CurrentListIndex = i;
    // No slot: over the panel there is no item to insert before, and the drop handler passes this
    // -1 on as the target index. IsInsert keeps the position from being taken for a marked item.
    lead.CurrentIndex = -1;
    lead.IsInsert = true;
    // The frame's own items move (their drag offers nothing else), so that
    // the drop reaches the view and the item goes to the end of its list.
    Effect = lead.OldListIndex >= 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

void TZelmoraCollectionFrame::CollectionViewDragLeave(QObject *)
{
    if (!FDragCollectionItemInfos.isEmpty()) {
        STDragCollectionItemInfo &lead = FDragCollectionItemInfos.first();
        // The view index may be out of date by now, so it is checked against the list before use.
        // Setting it to -1 makes the next drag-over count as entering a new view, which places the
        // insert line afresh.
        if (lead.CurrentListIndex >= 0) {
            if (lead.CurrentListIndex < FCollectionViewList.size())
                FCollectionViewList[lead.CurrentListIndex]->SetShowBorder(false);
            lead.CurrentListIndex = -1;
        }
    }
    HideInsertIndicator();
}

// --- list targets --------------------------------------------------------------------

void TZelmoraCollectionFrame::ScrollBoxDragEnter(QObject *, TShiftState, QPoint, qint32 &)
{
    const bool always = HasOption(FDragDropOptions, cfAlwaysShowDraggableCursor);
    // Set before all tests, so that with this option the draggable cursor also appears for drags
    // that are refused below.
    if (always)
        SetDragCursor(crCollectionDroppable);
    auto refuse = [&] {
        if (!always && ScreenCursor::Cursor() != crCollectionNotDroppable)
            SetDragCursor(crCollectionNotDroppable);
    };
    if (FDragCollectionItemInfos.isEmpty()) {
        refuse();
        return;
    }
    if (!HasDragOption())
        return;
    if (!DragAccepted()) {
        refuse();
        return;
    }
    // Replaces the plain droppable cursor that may have been set above.
    if (FCreatedDroppableCursor)
        SetDragCursor(crCollectionCustomDroppable);
    if (FShowBorder)
        SetShowBorder(false);
}

// Follows the mouse over a list: finds the slot, moves the mark or the insert line to it, and
// records it in the lead entry, where ScrollBoxDrop reads it. Marks and line change only when the
// slot does, to avoid flicker.
void TZelmoraCollectionFrame::ScrollBoxDragOver(QObject *, TShiftState, QPoint Point, qint32 &Effect)
{
    const int i = DragOverDropView(Effect);
    if (i < 0)
        return;
    const QList<TDragObject> &data = DataOf(FDragDropTargetCollectionViewList, FDragDropTargetScrollboxList, i);
    const bool horizontal = FOrientation == cfHorizontal;
    // Dropping onto an item swaps or replaces exactly one, so a drag of several objects can only
    // insert.
    const bool onItemMode = HasOption(FDragDropOptions, cfDragDropOnItem) && data.size() <= 1;
    const int P = horizontal ? Point.x() : Point.y();
    int j = 0;
    bool insert = true;
    FindDropSlot(i, P, horizontal, onItemMode, j, insert);

    STDragCollectionItemInfo &lead = FDragCollectionItemInfos.first();
    // Unmarks the item marked so far once the drop would land anywhere else. This must run before
    // the lead entry is overwritten, since it needs the old position.
    if (!lead.IsInsert && (insert || i != lead.CurrentListIndex || j != lead.CurrentIndex) &&
        lead.CurrentListIndex >= 0 && lead.CurrentIndex >= 0)
        SetItemDragOver(lead.CurrentListIndex, lead.CurrentIndex, false);

    // The widget that follows the items: the first action button if the view has any, otherwise
    // the placeholder. From its start on, the insert line is not shown, provided the indicator
    // option is on.
    QWidget *trailing = !FCollectionActionButtonList[i].isEmpty()
                            ? static_cast<QWidget *>(FCollectionActionButtonList[i].first())
                            : static_cast<QWidget *>(FCollectionPlaceholderList[i]);
    const bool pastTrailing = FCanShowDragCollectionItemBorderIndicator &&
                              P >= (horizontal ? trailing->x() : trailing->y());
    const bool lineShown = FInsertIndicator && FInsertIndicator->isVisible();

    bool update = false;
    if (lead.CurrentListIndex == i) {
        // In on-item mode the mouse can cross into the trailing widget without changing the slot:
        // with 4 items the slot is 4 on both sides of its edge. So an update is also due when the
        // line is hidden though it should show, or shown though it should be hidden.
        update = lead.CurrentIndex != j || lead.IsInsert != insert ||
                 (onItemMode && insert && ((!lineShown && !pastTrailing) || (lineShown && pastTrailing)));
        lead.CurrentIndex = j;
        lead.IsInsert = insert;
    } else {
        lead.CurrentListIndex = i;
        lead.CurrentIndex = j;
        lead.IsInsert = insert;
        // Another view, or a return after a leave had set the index to -1.
        update = true;
    }

    if (update && FInsertIndicator) {
        // No line when the drop lands on an item. In a full view only its own items can be
        // inserted, so the line appears just for them.
        bool visible;
        if (!insert)
            visible = false;
        else if (IsViewFull(i))
            visible = lead.OldListIndex == i;
        else
            visible = !pastTrailing;
        if (visible)
            PlaceInsertIndicator(lead, horizontal);
        else
            FInsertIndicator->hide();
    }

    if (!lead.IsInsert && lead.CurrentListIndex >= 0 && lead.CurrentIndex >= 0)
        SetItemDragOver(lead.CurrentListIndex, lead.CurrentIndex, true);

    ShowDropViewState(i, lead);

    // Adds to the effects already allowed instead of replacing them.
    Effect |= lead.OldListIndex >= 0 ? DROPEFFECT_MOVE : DROPEFFECT_COPY;
}

// Where a drop at P lands in view i: before item j (insert), or on item j when
// single items drop onto items; past the last item by default.
void TZelmoraCollectionFrame::FindDropSlot(int i, int P, bool horizontal, bool onItemMode, int &j, bool &insert) const
{
    // Relies on the items standing in list order along the axis, as the first match ends the
    // search. An empty list leaves slot 0 with insert set.
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[i];
    j = int(items.size());
    insert = true;
    for (int k = 0; k < items.size(); ++k) {
        const int L = horizontal ? items[k]->x() : items[k]->y();
        const int E = horizontal ? items[k]->width() : items[k]->height();
        // The middle of an item divides the slots. With items 100 wide at 0 and 110, P = 40 gives
        // slot 0, P = 60 gives slot 1 (up to 160), and P = 170 passes both and gives slot 2.
        if (!onItemMode && P <= L + E / 2) {
            j = k;
            insert = true;
            break;
        }
        // The whole item counts, and the gap before it inserts. With the same two items, P = 105
        // lies before 110 and inserts at 1, while P = 150 drops onto item 1.
        if (onItemMode && P <= L + E) {
            j = k;
            insert = P < L;
            break;
        }
    }
}

// The insert line between the items where the drop would land.
void TZelmoraCollectionFrame::PlaceInsertIndicator(const STDragCollectionItemInfo &lead, bool horizontal)
{
    TZelmoraCollectionScrollBox *box = FScrollBoxList[lead.CurrentListIndex];
    const QList<TZelmoraCollectionItem *> &target = FCollectionItems[lead.CurrentListIndex];
    const QMargins &pad = FCollectionItemPadding;
    // Three places. Before the first item the line sits in the middle of the leading padding: 4
    // invisible plus half of 10 gives 9. Between items it sits half a spacing behind the item
    // before: 210 and a spacing of 10 give 215. At the end it sits half the trailing padding
    // behind the last item. An empty list has slot 0 and takes the first branch, so last() is not
    // called on it.
    int at;
    if (lead.CurrentIndex < 1)
        at = FCollectionInvisiblePadding + (horizontal ? pad.left() : pad.top()) / 2;
    else if (lead.CurrentIndex < target.size()) {
        const TZelmoraCollectionItem *before = target[lead.CurrentIndex - 1];
        at = (horizontal ? before->x() + before->width() : before->y() + before->height()) +
             FCollectionItemSpacing / 2;
    } else {
        const TZelmoraCollectionItem *lastItem = target.last();
        at = (horizontal ? lastItem->x() + lastItem->width() : lastItem->y() + lastItem->height()) +
             (horizontal ? pad.right() : pad.bottom()) / 2;
    }
    // One indicator serves all views and moves to the list under the mouse. setParent hides a
    // widget, so the show() below is needed even if it was visible before.
    if (FInsertIndicator->parentWidget() != box->Client())
        FInsertIndicator->setParent(box->Client());
    if (horizontal)
        FInsertIndicator->move(at, FInsertIndicator->y());
    else
        FInsertIndicator->move(FInsertIndicator->x(), at);
    // Brought to the front, as the items are its siblings and could cover it.
    FInsertIndicator->raise();
    FInsertIndicator->show();
}

// The view's border and error state while a drop would insert, and the cursor
// that says whether it may.
void TZelmoraCollectionFrame::ShowDropViewState(int i, const STDragCollectionItemInfo &lead)
{
    TZelmoraCollectionView *view = FCollectionViewList[i];
    // Works only when the border changes, so the error state is determined once per entry into
    // insertion. A drop onto an item adds nothing to the list, so there the border and the error
    // are taken back even if the view is full.
    if (lead.IsInsert && !view->FShowBorder) {
        view->SetShowBorder(true);
        view->SetIsError(IsViewFull(i) && i != lead.OldListIndex);
    } else if (!lead.IsInsert && view->FShowBorder) {
        view->SetShowBorder(false);
        view->SetIsError(false);
    }

    // A droppable cursor turns into the refusing one over a full view; it turns back as soon as
    // the drop no longer inserts or the view has no error. If the refusing cursor is already up
    // over a full view, nothing is set.
    const int cursor = ScreenCursor::Cursor();
    if ((cursor == crCollectionDroppable || cursor == crCollectionCustomDroppable) && lead.IsInsert &&
        view->FIsError && !HasOption(FDragDropOptions, cfAlwaysShowDraggableCursor))
        SetDragCursor(crCollectionNotDroppable);
    else if (!lead.IsInsert || !view->FIsError)
        SetDragCursor(ObtainDroppableCursorImage ? crCollectionCustomDroppable : crCollectionDroppable);
}

void TZelmoraCollectionFrame::ScrollBoxDragLeave(QObject *)
{
    // Also makes sure that the list has a first entry, which is used right below.
    if (!DragAccepted())
        return;
    STDragCollectionItemInfo &lead = FDragCollectionItemInfos.first();
    // The mark and the border are found through CurrentListIndex, so they must be cleared before
    // it is set to -1.
    if (!lead.IsInsert && lead.CurrentListIndex >= 0 && lead.CurrentIndex >= 0)
        SetItemDragOver(lead.CurrentListIndex, lead.CurrentIndex, false);
    if (lead.CurrentListIndex >= 0 && lead.CurrentListIndex < FCollectionViewList.size())
        FCollectionViewList[lead.CurrentListIndex]->SetShowBorder(false);
    lead.CurrentListIndex = -1;
    HideInsertIndicator();
}

// --- drops ---------------------------------------------------------------------------

// Runs a drop's work with the hourglass cursor up; afterwards the cursor is
// back to the default and the dragged object forgotten, also when the work
// throws, and then the frame reports its change. Nothing unless the drag is
// one the frame takes.
void TZelmoraCollectionFrame::RunDrop(const std::function<void()> &work)
{
    if (!HasDragOption() || !DragAccepted())
        return;
    ScreenCursor::SetCursor(ScreenCursor::crHourGlass);
    {
        // Done in a destructor so that it happens on return and on an exception alike.
        struct TFinally {
            TZelmoraCollectionFrame *Frame;
            ~TFinally()
            {
                ScreenCursor::SetCursor(ScreenCursor::crDefault);
                Frame->FDraggingObject = nullptr;
            }
        } finally{this};
        work();
    }
    // Stands behind the guarded block: the host sees the default cursor already restored, and an
    // exception from the work skips this report.
    if (OnControlChange)
        OnControlChange(this);
}

void TZelmoraCollectionFrame::CollectionViewDrop(QObject *, TShiftState, QPoint, qint32 &)
{
    RunDrop([this] {
        const int i = CurrentDropView();
        const QObject *q = nullptr;
        bool haveData = false;
        QList<TDragObject> dropped;
        if (i >= 0) {
            // A copy, so the list stays the same while host handlers run.
            dropped = DataOf(FDragDropTargetCollectionViewList, FDragDropTargetScrollboxList, i);
            haveData = dropped.first().Pointer() != nullptr;
            q = dropped.first().Object();
        }
        if (haveData) {
            SetScrollBoxesAutoRange(true);
            // Also a copy, since the calls below may change the shared entry.
            const STDragCollectionItemInfo lead = FDragCollectionItemInfos.first();
            const int idx = lead.CurrentIndex;
            if (FMouseDownObject && lead.OldListIndex >= 0)
                FMouseDownObject = nullptr;
            HideInsertIndicator();
            TZelmoraCollectionView *view = FCollectionViewList[i];
            // A host object is inserted with the index left by the drag-over, which is -1 for the
            // panel. If the view is full, only the error state is cleared and nothing is inserted.
            if (lead.OldListIndex == -1) {
                if (view->FIsError)
                    view->SetIsError(false);
                else
                    InsertDroppedItems(dropped, i, idx);
            } else if (qobject_cast<const TZelmoraCollectionItem *>(q)) {
                // A drop on the panel means the end of the list, so an item already last in this
                // view is not moved: with 5 items, old index 4 gives 4 + 1 = 5. Otherwise the host
                // is asked to move it.
                if (view->FIsError)
                    view->SetIsError(false);
                else if (!(i == lead.OldListIndex && lead.OldIndex + 1 == FCollectionItems[i].size()) &&
                         OnMoveCollectionItem)
                    OnMoveCollectionItem(lead.OldListIndex, lead.OldIndex, i, idx);
            }
            // The view is looked up again and its index checked, because the host's handler may
            // have rebuilt the views.
            if (i < FCollectionViewList.size() && FCollectionViewList[i]->FShowBorder)
                FCollectionViewList[i]->SetShowBorder(false);
            if (FShowBorder)
                SetShowBorder(false);
        }
    });
}

void TZelmoraCollectionFrame::ScrollBoxDrop(QObject *, TShiftState, QPoint, qint32 &)
{
    RunDrop([this] {
        const int i = CurrentDropView();
        const QList<TDragObject> *data = nullptr;
        if (i >= 0)
            data = &DataOf(FDragDropTargetCollectionViewList, FDragDropTargetScrollboxList, i);
        if (data && data->first().Pointer() != nullptr) {
            const bool several = data->size() > 1;
            const QObject *q = data->first().Object();
            SetScrollBoxesAutoRange(true);
            const STDragCollectionItemInfo lead = FDragCollectionItemInfos.first();
            const int idx = lead.CurrentIndex;
            const bool insert = lead.IsInsert;
            if (FMouseDownObject && lead.OldListIndex >= 0)
                FMouseDownObject = nullptr;
            HideInsertIndicator();
            TZelmoraCollectionView *view = FCollectionViewList[i];
            if (lead.OldListIndex == -1) {
                // The border is shown only while the drop would insert, so a full view refuses an
                // insertion here but still lets an item be replaced.
                if (view->FShowBorder && view->FIsError) {
                    view->SetShowBorder(false);
                    view->SetIsError(false);
                } else if (insert) {
                    InsertDroppedItems(*data, i, idx);
                } else if (OnReplaceCollectionItem) {
                    // A single host object dropped onto an item takes that item's place; the host
                    // carries it out.
                    OnReplaceCollectionItem(FDraggingPtr, i, idx);
                }
            } else if (qobject_cast<const TZelmoraCollectionItem *>(q)) {
                STCollectionItemIndex source{lead.OldListIndex, lead.OldIndex};
                // The lead entry is the first selected item. For a drag of several, the position
                // of the grabbed item is used instead, so that the test for a drop onto itself
                // concerns the item under the mouse.
                if (several && FDraggingObject) {
                    int v = -1;
                    int j = -1;
                    ObtainCollectionItemIndex(FDraggingObject, v, j);
                    source = {v, j};
                }
                const bool ontoItself = i == source.ViewIndex && idx == source.ItemIndex;
                if (!several) {
                    // Both slots next to an item leave it where it is: for item 2 these are 2,
                    // before itself, and 3, before its successor. Those, a full view and a drop
                    // onto itself only remove the mark.
                    if ((insert && (view->FIsError || (i == source.ViewIndex && idx == source.ItemIndex + 1))) ||
                        ontoItself) {
                        SetItemDragOver(source.ViewIndex, source.ItemIndex, false);
                    } else if (insert) {
                        // The index counts the list with the dragged item still in it: the first
                        // of 4 items dropped before the last one arrives as a move from 0 to 3.
                        if (OnMoveCollectionItem)
                            OnMoveCollectionItem(source.ViewIndex, source.ItemIndex, i, idx);
                    } else if (OnSwapCollectionItem) {
                        OnSwapCollectionItem(source.ViewIndex, source.ItemIndex, i, idx);
                    }
                } else if (!view->FIsError && !ontoItself && OnMoveCollectionItems) {
                    // The positions are read from the selection at the time of the drop, not from
                    // the infos gathered at the start.
                    const TCollectionItemIndexList positions = ObtainSelectedCollectionItemIndexList();
                    OnMoveCollectionItems(positions, i, idx);
                }
            }
        }
    });
}

// --- drag cursors ------------------------------------------------------------------------

namespace {

// The system cursor a drag picture is composed with, as a picture of the
// cursor size; drawn here when the program's picture is missing.
QImage BaseCursorPicture(int ABaseCursor, int ASize)
{
    const QString name = ABaseCursor == ScreenCursor::crNo ? QStringLiteral("CURSOR_DRAG_NO")
                                                          : QStringLiteral("CURSOR_DRAG_ARROW");
    // The picture is asked for by scale, 1.0 being 32 pixels, and then stretched to the exact
    // size.
    if (auto found = FindResourceInModules(name, ASize / 32.0)) {
        QImage picture = LoadResourcePicture(*found);
        if (!picture.isNull())
            return picture.convertToFormat(QImage::Format_ARGB32).scaled(ASize, ASize, Qt::IgnoreAspectRatio,
                                                                       Qt::SmoothTransformation);
    }
    QImage picture(ASize, ASize, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The shapes below are drawn in units of a 32 pixel cursor; a size of 48 scales them by 1.5.
    const double k = ASize / 32.0;
    painter.scale(k, k);
    if (ABaseCursor == ScreenCursor::crNo) {
        // The white ring is drawn first and wider, 5 against 3, which leaves an edge of 1 unit on
        // each side of the red one and keeps it visible on dark ground.
        painter.setPen(QPen(Qt::white, 5));
        painter.drawEllipse(QPointF(11, 11), 8, 8);
        painter.setPen(QPen(QColor(200, 0, 0), 3));
        painter.drawEllipse(QPointF(11, 11), 8, 8);
        painter.drawLine(QPointF(5.5, 16.5), QPointF(16.5, 5.5));
    } else {
        const QPolygonF arrow({{1, 1}, {1, 18}, {5, 14}, {8, 21}, {11, 20}, {8, 13}, {13, 13}});
        painter.setPen(QPen(Qt::white, 1.2));
        painter.setBrush(Qt::black);
        painter.drawPolygon(arrow);
    }
    return picture;
}

QImage WithAlpha(QImage AImage, quint8 AAlpha)
{
    // The conversion guarantees 32 bits per pixel with plain alpha, on which the access through
    // QRgb pointers depends.
    AImage = AImage.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < AImage.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(AImage.scanLine(y));
        for (int x = 0; x < AImage.width(); ++x) {
            const QRgb p = line[x];
            // Only exact white becomes transparent; a pixel with 254 in one channel gets the
            // common alpha like the rest. This also clears white parts inside the item, not just
            // the ground painted by PaintDragImage.
            const bool white = qRed(p) == 255 && qGreen(p) == 255 && qBlue(p) == 255;
            line[x] = qRgba(qRed(p), qGreen(p), qBlue(p), white ? 0 : AAlpha);
        }
    }
    return AImage;
}

// Unscaled size; the users pass it through S().
constexpr int SystemCursorSize = 32;

} // namespace

// Builds the cursors for one drag, all from the same item picture. It must run after the infos of
// the outside targets are set up, because they decide whether a removal cursor is made.
void TZelmoraCollectionFrame::BuildDragCursors(QImage image, QPoint hotSpot)
{
    // Gives the cursor point in the coordinates of the item picture. With a custom position the
    // host says where the picture lies relative to the cursor, hence the sign change: a background
    // offset of (12, 8) puts the cursor at (-12, -8), to the upper left of the picture.
    auto imageOffsetOf = [&](bool custom, QPoint backgroundOffset) {
        return custom ? QPoint(-backgroundOffset.x(), -backgroundOffset.y()) : hotSpot;
    };
    if (ObtainDroppableCursorImage) {
        QPoint offset(0, 0);
        bool showDefault = false;
        bool customPosition = false;
        QPoint backgroundOffset(0, 0);
        // The first picture only tells where the drag image goes.
        (void)ObtainDroppableCursorImage(offset, showDefault, customPosition, backgroundOffset);
        CreateCustomDragCursor(image, nullptr, QPoint(0, 0), true, crCollectionDroppable,
                               imageOffsetOf(customPosition, backgroundOffset));
    } else {
        CreateDragCursor(image, ScreenCursor::crDefault, crCollectionDroppable, hotSpot, 150);
    }
    CreateDragCursor(image, ScreenCursor::crNo, crCollectionNotDroppable, hotSpot, 150);
    // The enter handlers and DestroyDragCursors go by this flag, so it must match whether the
    // custom cursor is created.
    FCreatedDroppableCursor = bool(ObtainDroppableCursorImage);
    if (FCreatedDroppableCursor) {
        QPoint offset(0, 0);
        bool showDefault = false;
        bool customPosition = false;
        QPoint backgroundOffset(0, 0);
        const QImage graphic = ObtainDroppableCursorImage(offset, showDefault, customPosition, backgroundOffset);
        // A host that returns no picture still gets a custom cursor, just without the extra
        // graphic.
        CreateCustomDragCursor(image, graphic.isNull() ? nullptr : &graphic, offset, showDefault,
                               crCollectionCustomDroppable, imageOffsetOf(customPosition, backgroundOffset));
    }
    FCreatedRemovableCursor = false;
    // One removing target is enough, as the cursor is shared by all of them.
    for (const STDropTargetInfo &info : FExternalDropTargetInfoDict)
        if (info.IsRemoveAction)
            FCreatedRemovableCursor = true;
    // With alpha 30 instead of 150 the item looks faded.
    if (FCreatedRemovableCursor)
        CreateDragCursor(image, ScreenCursor::crDefault, crCollectionRemovable, hotSpot, 30);
}

void TZelmoraCollectionFrame::CreateDragCursor(QImage image, int baseCursor, int id, QPoint hotSpot, quint8 alpha)
{
    const int cw = S(SystemCursorSize);
    const int ch = S(SystemCursorSize);
    // The canvas must hold the picture and the whole cursor drawn from the hot spot on. A picture
    // of 200 x 30 with the hot spot at (190, 10) and a cursor of 32 gives 222 x 42.
    const int W = qMax(image.width(), hotSpot.x() + cw);
    const int H = qMax(image.height(), hotSpot.y() + ch);
    image = WithAlpha(image, alpha);
    const QImage cursor = BaseCursorPicture(baseCursor, cw);

    QImage composite(W, H, QImage::Format_ARGB32);
    composite.fill(qRgba(255, 255, 255, 0));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            composite.setPixel(x, y, image.pixel(x, y));
    for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x) {
            const int tx = hotSpot.x() + x;
            const int ty = hotSpot.y() + y;
            // A hot spot left of or above the picture is negative, and then part of the cursor
            // falls outside the canvas.
            if (tx < 0 || ty < 0 || tx >= W || ty >= H)
                continue;
            const QRgb p = cursor.pixel(x, y);
            // The cursor's pixels replace those of the picture instead of being blended with them;
            // fully transparent ones let the picture show.
            if (qAlpha(p) != 0)
                composite.setPixel(tx, ty, p);
        }
    FDragCursorImages.insert(id, composite);
    FDragCursorHotSpots.insert(id, hotSpot);
    ScreenCursor::StoreCursor(id, QCursor(QPixmap::fromImage(composite), hotSpot.x(), hotSpot.y()));
}

void TZelmoraCollectionFrame::CreateCustomDragCursor(QImage image, const QImage *graphic, QPoint offset,
                                                     bool showArrow, int id, QPoint imageOffset)
{
    const int cw = S(SystemCursorSize);
    const int ch = S(SystemCursorSize);
    image = WithAlpha(image, 150);
    // Collects the area of all parts in picture coordinates, which may be negative. The single
    // point at the cursor position keeps the hot spot inside even without arrow or graphic.
    QRect bounds(QPoint(0, 0), image.size());
    bounds |= QRect(imageOffset, QSize(1, 1));
    if (showArrow)
        bounds |= QRect(imageOffset, QSize(cw, ch));
    if (graphic)
        bounds |= QRect(imageOffset + offset, graphic->size());
    // Moves everything so that the area starts at (0, 0). A picture of 200 x 30 with the cursor at
    // (-12, -8) and an arrow of 32 gives an area of 212 x 38, a shift of (12, 8) and the hot spot
    // at (0, 0).
    const QPoint shift = -bounds.topLeft();

    QImage composite(bounds.size(), QImage::Format_ARGB32);
    composite.fill(qRgba(255, 255, 255, 0));
    {
        QPainter painter(&composite);
        // The translucent picture is copied as it is; arrow and graphic are then blended over it,
        // the graphic on top.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(shift, image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        if (showArrow)
            painter.drawImage(imageOffset + shift, BaseCursorPicture(ScreenCursor::crDefault, cw));
        if (graphic)
            painter.drawImage(imageOffset + shift + offset, *graphic);
    }
    const QPoint hot = imageOffset + shift;
    FDragCursorImages.insert(id, composite);
    FDragCursorHotSpots.insert(id, hot);
    ScreenCursor::StoreCursor(id, QCursor(QPixmap::fromImage(composite), hot.x(), hot.y()));
}

void TZelmoraCollectionFrame::DestroyDragCursor(int id)
{
    // The stored picture and hot spot go together with the cursor, so the three never disagree
    // about which ids exist.
    ScreenCursor::DestroyCursor(id);
    FDragCursorImages.remove(id);
    FDragCursorHotSpots.remove(id);
}

void TZelmoraCollectionFrame::SetDragCursor(int id)
{
    ScreenCursor::SetCursor(id);
}
