// Focus, keys, lazy activation, mouse handling, selection and item queries
// of a collection frame.
#include "ZelmoraCollectionFrame.h"

#include <QApplication>
#include <QMenu>

// --- focus and keys ----------------------------------------------------------

void TZelmoraCollectionFrame::SelectOrDeselectAll(bool selecting, QWidget *S)
{
    // With selecting true, only the item that has keyboard focus ends up selected and every other
    // selected item is cleared. With selecting false, focus plays no part and all items in all
    // views are cleared. Items repaint only when their flag really flips.
    for (int v = 0; v < FCollectionItems.size(); ++v) {
        const QList<TZelmoraCollectionItem *> &items = FCollectionItems[v];
        for (int j = 0; j < items.size(); ++j) {
            TZelmoraCollectionItem *item = items[j];
            if (selecting && item->hasFocus()) {
                if (!item->FIsSelected) {
                    item->FIsSelected = true;
                    item->update();
                }
                // The remembered lists are replaced only when a focused item is found. A plain
                // clearing pass leaves them as they were, so callers that want them emptied must
                // do that themselves.
                if (S && S->isEnabled()) {
                    FSelectedViewIndexListAfterRefresh = {{v, j}};
                    FLastFocusedViewIndexList = {{v, j}};
                }
            } else if (item->FIsSelected) {
                item->FIsSelected = false;
                item->update();
            }
        }
    }
}

void TZelmoraCollectionFrame::CMFocusChanged(QWidget *S)
{
    // SetSelection and SetSelections hold this flag while they move focus. Without the early
    // return, a focus change reported during their work could run the key actions or rewrite the
    // selection they are building.
    if (FIsReconstructing)
        return;
    if (auto *item = qobject_cast<TZelmoraCollectionItem *>(S)) {
        // An item belongs to a view when its parent widget is that scroll box's Client(). An item
        // from some other frame matches none, leaves view at -1 and is treated as focus leaving
        // this frame.
        const QWidget *client = item->parentWidget();
        int view = -1;
        for (int i = 0; i < FScrollBoxList.size(); ++i)
            if (FScrollBoxList[i]->Client() == client)
                view = i;
        if (view < 0) {
            if (FResetSelectionAfterLostFocus)
                SelectOrDeselectAll(false, S);
            return;
        }
        quint16 key = 0;
        // Focus that arrives without one of these keys held is ignored here, which leaves the
        // selection to the mouse handlers or to the code that moved the focus. If several keys are
        // down, the first in this list wins.
        for (quint16 candidate : {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT, VK_TAB})
            if (IsKeyDown(candidate)) {
                key = candidate;
                break;
            }
        if (key == 0)
            return;
        // At most one modifier is passed on: with Ctrl and Shift both held, the handlers see only
        // Ctrl.
        const TShiftState shift = IsKeyDown(VK_CONTROL) ? TShiftState(ssCtrl)
                                  : IsKeyDown(VK_SHIFT) ? TShiftState(ssShift)
                                                        : TShiftState(0);
        // The chain runs from moving the whole selection, to moving one item, to selecting
        // another. The first handler that returns true ends it, and the default below, which
        // selects the newly focused item, does not run.
        if (DoMoveCollectionItemsByKeyAction(S, key, shift) || DoMoveCollectionItemByKeyAction(S, key, shift) ||
            DoSelectCollectionItemByKeyAction(S, key, shift))
            return;
        // The flag must be set before the notification, because NotifySelectCollectionItem reports
        // FIsSelected as it stands at that moment.
        SelectOrDeselectAll(true, S);
        NotifySelectCollectionItem(item);
        return;
    }
    if (FResetSelectionAfterLostFocus) {
        SelectOrDeselectAll(false, S);
        // The remembered selection is dropped only when focus went to an enabled widget that is
        // not a window. With a null S or a window it survives, and FLastFocusedViewIndexList is
        // kept in either case.
        if (S && S->isEnabled() && !S->isWindow())
            FSelectedViewIndexListAfterRefresh.clear();
    }
}

STCollectionItemIndex TZelmoraCollectionFrame::KeyOrigin() const
{
    // The last entry is the most recent one. With nothing remembered the pair is -1, -1, and the
    // key actions pass it on unchanged, so their handlers must cope with negative indexes.
    return FLastFocusedViewIndexList.isEmpty() ? STCollectionItemIndex{-1, -1} : FLastFocusedViewIndexList.last();
}

bool TZelmoraCollectionFrame::DoMoveCollectionItemsByKeyAction(QWidget *control, quint16 key, TShiftState shift)
{
    // At least two remembered items are needed. A selection of one falls through to
    // DoMoveCollectionItemByKeyAction.
    if (!control || !OnMoveCollectionItemsByKeyAction || FSelectedViewIndexListAfterRefresh.size() <= 1)
        return false;
    return OnMoveCollectionItemsByKeyAction(FSelectedViewIndexListAfterRefresh, key, shift);
}

bool TZelmoraCollectionFrame::DoMoveCollectionItemByKeyAction(QWidget *control, quint16 key, TShiftState shift)
{
    if (!control || !OnMoveCollectionItemByKeyAction)
        return false;
    // The handler gets the remembered item, not control. When CMFocusChanged calls this, focus has
    // already arrived at control but the lists are not yet updated, so the origin is still the
    // item from before the move.
    const STCollectionItemIndex origin = KeyOrigin();
    return OnMoveCollectionItemByKeyAction(origin.ViewIndex, origin.ItemIndex, key, shift);
}

bool TZelmoraCollectionFrame::DoSelectCollectionItemByKeyAction(QWidget *control, quint16 key, TShiftState shift)
{
    if (!control || !OnSelectCollectionItemByKeyAction)
        return false;
    const STCollectionItemIndex origin = KeyOrigin();
    if (key == VK_TAB) {
        // Tab arriving at the start of a list, or Shift+Tab at its end,
        // comes back to the item focused last.
        auto *item = qobject_cast<TZelmoraCollectionItem *>(control);
        int viewIndex = -1;
        int itemIndex = -1;
        // A control that is not an item, or is an item of another frame, keeps viewIndex at -1 and
        // goes straight to the handler below.
        if (item) {
            for (int i = 0; i < FScrollBoxList.size(); ++i)
                if (FScrollBoxList[i]->Client() == item->parentWidget())
                    viewIndex = i;
            if (viewIndex >= 0)
                itemIndex = int(FCollectionItems[viewIndex].indexOf(item));
        }
        if (viewIndex >= 0) {
            const int count = int(FCollectionItems[viewIndex].size());
            // In a list of 5, Tab reaching index 0 or Shift+Tab reaching index 4 is redirected,
            // while index 2 goes on to the handler. In a list of one item both directions match.
            const bool arrivesAtStart = !(shift & ssShift) && itemIndex == 0;
            const bool arrivesAtEnd = (shift & ssShift) && itemIndex == count - 1;
            if (arrivesAtStart || arrivesAtEnd) {
                // Returning true tells the caller that the key is dealt with, so CMFocusChanged
                // does not select the item where focus first landed.
                SetSelection(origin.ViewIndex, origin.ItemIndex);
                return true;
            }
        }
    }
    return OnSelectCollectionItemByKeyAction(origin.ViewIndex, origin.ItemIndex, key, shift);
}

void TZelmoraCollectionFrame::CollectionItemKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    auto *item = qobject_cast<TZelmoraCollectionItem *>(Sender);
    // Ctrl together with Alt is left out because Windows reports AltGr that way, and typing a
    // character with AltGr must not copy, paste or select all. Shift may be held as well.
    const bool ctrlOnly = (Shift & ssCtrl) && !(Shift & ssAlt);
    // This is the shared path of the Page, Home and End keys. The key action handler goes first;
    // only if it declines, and OnSelectCollectionItem is set, does target turn the current index
    // and the count into a new index. A negative result means no move.
    auto pageTo = [&](auto target) {
        if (!item)
            return;
        if (DoSelectCollectionItemByKeyAction(item, Key, Shift) || !OnSelectCollectionItem)
            return;
        const int v = IndexOfScrollBox(item->parentWidget() ? item->parentWidget()->parentWidget() : nullptr);
        if (v < 0)
            return;
        const int j = int(FCollectionItems[v].indexOf(item));
        const int count = int(FCollectionItems[v].size());
        const int k = target(j, count);
        if (k < 0)
            return;
        // SetSelection comes first so that the flag reported on the next line is already the new
        // one.
        SetSelection(v, k);
        OnSelectCollectionItem(v, k, item->FIsSelected);
    };
    switch (Key) {
    case VK_PRIOR:
        // This steps by one item, not by a page: index 3 gives 2, and index 0 gives -1, which
        // stays put.
        pageTo([](int j, int) { return j > 0 ? j - 1 : -1; });
        return;
    case VK_NEXT:
        // With 5 items, index 3 gives 4 and index 4 gives -1.
        pageTo([](int j, int count) { return j < count - 1 ? j + 1 : -1; });
        return;
    case VK_END:
        // An empty list yields 0 - 1 = -1, which pageTo already rejects, so no separate check is
        // needed. Home does need one, since its target is the constant 0.
        pageTo([](int, int count) { return count - 1; });
        return;
    case VK_HOME:
        pageTo([](int, int count) { return count > 0 ? 0 : -1; });
        return;
    case VK_TAB:
        // Only Tab leaving the list at one of its ends comes here; the host
        // that walks the list by keys keeps it.
        if (item && DoSelectCollectionItemByKeyAction(item, Key, Shift))
            Key = 0;
        return;
    case VK_DELETE:
        if (item && OnDeleteCollectionItem)
            OnDeleteCollectionItem(item);
        return;
    // A, C and V end here even without Ctrl, so OnKeyDown is not called for these letters when an
    // item has the focus.
    case VK_A:
        if (FAllowMultiSelect && ctrlOnly)
            for (const auto &items : FCollectionItems)
                for (TZelmoraCollectionItem *each : items)
                    if (!each->FIsSelected) {
                        each->FIsSelected = true;
                        each->update();
                    }
        return;
    case VK_C:
        if (ctrlOnly && item && OnCopyCollectionItem)
            OnCopyCollectionItem(item);
        return;
    case VK_V:
        // Paste is addressed to a view, not to an item: the focused item serves only to find out
        // which view that is.
        if (ctrlOnly && item && OnPasteCollectionItem)
            OnPasteCollectionItem(IndexOfScrollBox(item->parentWidget() ? item->parentWidget()->parentWidget() : nullptr));
        return;
    case VK_APPS:
        if (item && item->DropDownMenu)
            PopupMenuFor(item->DropDownMenu, item, item->mapToGlobal(QPoint(0, item->height())));
        return;
    default:
        if (OnKeyDown)
            OnKeyDown(Sender, Key, Shift);
        return;
    }
}

void TZelmoraCollectionFrame::CollectionScrollBoxKeyDown(QObject *Sender, quint16 &Key, TShiftState Shift)
{
    // This serves the scroll box itself having the focus, for example in a view without items,
    // where no item could receive the paste key. V stops here whether or not the paste happens.
    if (Key == VK_V) {
        const int v = IndexOfScrollBox(Sender);
        if ((Shift & ssCtrl) && !(Shift & ssAlt) && v >= 0 && OnPasteCollectionItem)
            OnPasteCollectionItem(v);
        return;
    }
    if (OnKeyDown)
        OnKeyDown(Sender, Key, Shift);
}

void TZelmoraCollectionFrame::SetFocus()
{
    // With no remembered item the frame takes the focus itself.
    if (FLastFocusedViewIndexList.isEmpty()) {
        setFocus();
        return;
    }
    const STCollectionItemIndex entry = FLastFocusedViewIndexList.last();
    // The remembered entry may point past the present views if there are fewer of them now, and
    // then focus stays where it is.
    if (entry.ViewIndex < 0 || entry.ViewIndex >= FCollectionItems.size())
        return;
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[entry.ViewIndex];
    // An item index of -1 stands for the last item of the view. Any other index outside the list
    // changes nothing.
    if (entry.ItemIndex >= 0 && entry.ItemIndex < items.size())
        SetFocusToCollectionItem(items[entry.ItemIndex]);
    else if (entry.ItemIndex == -1 && !items.isEmpty())
        SetFocusToCollectionItem(items.last());
}

void TZelmoraCollectionFrame::SetFocusToCollectionItem(TZelmoraCollectionItem *item)
{
    if (!item || !window())
        return;
    // Qt gives a hidden widget the focus later, as soon as it is shown, if setFocus was called on
    // it. The visibility check prevents such a delayed jump.
    if (item->isEnabled() && item->isVisible())
        item->setFocus(Qt::OtherFocusReason);
}

bool TZelmoraCollectionFrame::IsFocusing() const
{
    // focusWidget() names the child that holds or would get the focus within the window, so the
    // answer can be true while the window is not the active one.
    QWidget *active = window() ? window()->focusWidget() : nullptr;
    if (!active)
        return false;
    // Each kind of widget is looked up in this frame's own lists, so a scroll box, arrow or item
    // of another frame in the same window gives false.
    if (auto *box = qobject_cast<TZelmoraCollectionScrollBox *>(active))
        return FScrollBoxList.contains(box);
    if (auto *arrow = qobject_cast<TZelmoraCollectionScrollButton *>(active)) {
        for (const auto &arrows : FCollectionScrollButtons)
            if (arrows.contains(arrow))
                return true;
        return false;
    }
    if (auto *item = qobject_cast<TZelmoraCollectionItem *>(active))
        for (const auto &items : FCollectionItems)
            if (items.contains(item))
                return true;
    return false;
}

void TZelmoraCollectionFrame::NotifySelectCollectionItem(TZelmoraCollectionItem *item)
{
    if (!item || !OnSelectCollectionItem)
        return;
    // The lookup starts two parents above the item, since the item's direct parent is the client
    // area and not the scroll box. A negative result means the item is in no view of this frame,
    // and nothing is reported.
    const int v = IndexOfScrollBox(item->parentWidget() ? item->parentWidget()->parentWidget() : nullptr);
    if (v < 0)
        return;
    OnSelectCollectionItem(v, int(FCollectionItems[v].indexOf(item)), item->FIsSelected);
}

void TZelmoraCollectionFrame::NotifyDblClickCollectionItem(TZelmoraCollectionItem *item)
{
    if (!item || !OnDblClickCollectionItem)
        return;
    const int v = IndexOfScrollBox(item->parentWidget() ? item->parentWidget()->parentWidget() : nullptr);
    if (v < 0)
        return;
    OnDblClickCollectionItem(v, int(FCollectionItems[v].indexOf(item)));
}

int TZelmoraCollectionFrame::ObtainSelectedCollectionItemCount() const
{
    int count = 0;
    for (const auto &items : FCollectionItems)
        for (const TZelmoraCollectionItem *item : items)
            if (item->FIsSelected)
                ++count;
    return count;
}

// --- activation ----------------------------------------------------------------

bool TZelmoraCollectionFrame::IsCollectionItemInView(TZelmoraCollectionScrollBox *scrollBox,
                                                     TZelmoraCollectionItem *item) const
{
    const int v = IndexOfScrollBox(scrollBox);
    // Hidden items count as out of view, which is what lets the update and the deactivation below
    // release them.
    if (v < 0 || FCollectionItems[v].isEmpty() || item->isHidden())
        return false;
    const TZelmoraCollectionItem *first = FCollectionItems[v].first();
    if (FOrientation == cfHorizontal) {
        // The margin is two items with their spacing, on both sides. With width 100 and spacing 10
        // it is 220: in a client 500 wide an item at x = 700 still counts because 700 < 720, and
        // one at x = -310 counts because its right edge, -210, is above -220.
        const int m = 2 * (first->width() + FCollectionItemSpacing);
        return -m < item->x() + item->width() && item->x() < scrollBox->ClientWidth() + m;
    }
    const int m = 2 * (first->height() + FCollectionItemSpacing);
    return -m < item->y() + item->height() && item->y() < scrollBox->ClientHeight() + m;
}

void TZelmoraCollectionFrame::UpdateActivatedCollectionItems(TZelmoraCollectionScrollBox *scrollBox)
{
    if (!scrollBox)
        return;
    const int v = IndexOfScrollBox(scrollBox);
    if (v < 0)
        return;
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[v];
    // The scroll arithmetic below yields positions among the shown items only. This list maps such
    // a position back to an index in items: if item 1 is hidden, position 1 stands for item 2.
    QList<int> visible;
    for (int j = 0; j < items.size(); ++j)
        if (!items[j]->isHidden())
            visible.append(j);

    QList<TZelmoraCollectionItem *> &activated = FActivatingCollectionItems[v];
    if (OnDeactivateCollectionItem) {
        // Walking backwards keeps the remaining indexes valid when removeAt shortens the list.
        for (int k = int(activated.size()) - 1; k >= 0; --k) {
            TZelmoraCollectionItem *item = activated[k];
            if (IsCollectionItemInView(scrollBox, item))
                continue;
            // The handler may refuse by returning false. The item then keeps its flag and its
            // place in the list, and is offered again on the next update.
            if (OnDeactivateCollectionItem(item, v, int(items.indexOf(item)))) {
                item->FIsCustomDrawControlActivated = false;
                activated.removeAt(k);
            }
        }
    }
    // This exit comes after the deactivation on purpose: when all items of a view are hidden, the
    // activated ones must still be offered for release.
    if (visible.isEmpty())
        return;

    const bool horizontal = FOrientation == cfHorizontal;
    const int P = scrollBox->Position(horizontal);
    const int C = horizontal ? scrollBox->ClientWidth() : scrollBox->ClientHeight();
    const TZelmoraCollectionItem *firstVisible = items[visible.first()];
    const int w = horizontal ? firstVisible->width() : firstVisible->height();
    const int padLead = horizontal ? FCollectionItemPadding.left() : FCollectionItemPadding.top();
    const int IP = FCollectionInvisiblePadding;
    const int Sp = FCollectionItemSpacing;
    // The lower bound of 1 guards the divisions below against a zero pitch, which items without
    // size or spacing would give.
    const int pitch = qMax(1, w + Sp);
    // The shown item at position k begins at IP + padLead + k * pitch. With w = 100, Sp = 10, IP =
    // 0, padLead = 5 and P = 250, s is 145 / 110 + 1 = 2, the item spanning 225 to 325 under the
    // leading edge. firstPosition then steps back to 1, one item earlier.
    const int s = P < IP + w + padLead ? 0 : (P - w - IP - padLead) / pitch + 1;
    const int firstPosition = s < 1 ? 0 : s - 1;
    // Continuing with C = 300, the far edge is 550 and t is 545 / 110 + 1 = 5, one past position
    // 4, which ends at 545. The qMin then keeps the result inside the shown items.
    const int t = P + C < IP + w + padLead + Sp ? 0 : (P + C - IP - padLead) / pitch + 1;
    const int lastPosition = qMin(t, int(visible.size()) - 1);
    // If the first position lies past the last shown item, the walk starts at 0 instead.
    // FItemIndex is used directly as an index into items, so it must match the item's place in
    // that list.
    const int firstIndex = firstPosition < visible.size() ? items[visible[firstPosition]]->FItemIndex : 0;
    const int lastIndex = lastPosition >= 0 ? items[visible[lastPosition]]->FItemIndex : -1;
    for (int index = firstIndex; index <= lastIndex && index < items.size(); ++index) {
        TZelmoraCollectionItem *item = items[index];
        // Skipping items already activated keeps them from entering the list twice. The index
        // range may span hidden items, and the view test drops those.
        if (item->FIsCustomDrawControlActivated || !IsCollectionItemInView(scrollBox, item) ||
            !OnActivateCollectionItem)
            continue;
        // The flag and the list change together and only on success, so an item whose activation
        // was declined is tried again on the next call.
        if (OnActivateCollectionItem(item, v, index)) {
            item->FIsCustomDrawControlActivated = true;
            activated.append(item);
        }
    }
}

void TZelmoraCollectionFrame::ActivateVisualCollectionItems()
{
    // FScrollBoxList runs parallel to FCollectionItems: the same index names the same view in
    // both.
    for (int v = 0; v < FCollectionItems.size(); ++v)
        UpdateActivatedCollectionItems(FScrollBoxList[v]);
}

void TZelmoraCollectionFrame::DeactivateAllCollectionItems()
{
    if (!OnDeactivateCollectionItem)
        return;
    for (int v = 0; v < FActivatingCollectionItems.size(); ++v) {
        QList<TZelmoraCollectionItem *> &activated = FActivatingCollectionItems[v];
        for (int k = int(activated.size()) - 1; k >= 0; --k) {
            TZelmoraCollectionItem *item = activated[k];
            // Items within view or its margin stay activated; only those outside it, hidden ones
            // included, are offered to the handler.
            if (IsCollectionItemInView(FScrollBoxList[v], item))
                continue;
            if (OnDeactivateCollectionItem(item, v, k)) {
                item->FIsCustomDrawControlActivated = false;
                activated.removeAt(k);
            }
        }
    }
}

void TZelmoraCollectionFrame::ObtainActivitingCollectionItems(int viewIndex, int &startingIndex,
                                                              int &endingIndex) const
{
    // Both results stay -1 for an unknown view or one without activated items.
    startingIndex = -1;
    endingIndex = -1;
    if (viewIndex < 0 || viewIndex >= FActivatingCollectionItems.size())
        return;
    // The list is in order of activation, not of index, so all of it is scanned. After scrolling
    // back it may hold items 5, 6 and 3, which gives 3 and 6.
    for (const TZelmoraCollectionItem *item : FActivatingCollectionItems[viewIndex]) {
        if (startingIndex < 0 || item->FItemIndex < startingIndex)
            startingIndex = item->FItemIndex;
        if (endingIndex < 0 || item->FItemIndex > endingIndex)
            endingIndex = item->FItemIndex;
    }
}

// --- selection and queries -------------------------------------------------------

void TZelmoraCollectionFrame::DeselectOthers(TZelmoraCollectionItem *item, bool &changed)
{
    // This must be read before the caller selects the item. The result is true if the item was not
    // selected yet or if another one gets cleared, so clicking the only selected item again
    // reports no change. The item's own flag is left to the caller.
    changed = !item->FIsSelected;
    for (const auto &items : FCollectionItems)
        for (TZelmoraCollectionItem *each : items)
            if (each != item && each->FIsSelected) {
                each->FIsSelected = false;
                each->repaint();
                changed = true;
            }
}

void TZelmoraCollectionFrame::ClearSelection()
{
    // Only the remembered positions go. The FIsSelected flags of the items are untouched, so a
    // caller that wants nothing selected has to clear those too.
    FSelectedViewIndexListAfterRefresh.clear();
    FLastFocusedViewIndexList.clear();
}

void TZelmoraCollectionFrame::SetSelection(int ViewIndex, int ItemIndex)
{
    // ItemIndex has no lower limit here: -1 selects no item, clears those of this view and is
    // remembered as -1, which SetFocus reads as the last item.
    if (ViewIndex < 0 || ViewIndex >= FCollectionItems.size() || ItemIndex >= FCollectionItems[ViewIndex].size())
        return;
    FSelectedViewIndexListAfterRefresh = {{ViewIndex, ItemIndex}};
    FLastFocusedViewIndexList = {{ViewIndex, ItemIndex}};
    // The flag must be up before the loop moves the focus, so that CMFocusChanged ignores the
    // change.
    FIsReconstructing = true;
    struct TFinish {
        TZelmoraCollectionFrame *Frame;
        int View;
        // The destructor runs on every way out, an exception included, so the flag cannot stay
        // raised and block later focus changes. It is lowered before FOnScroll is called.
        ~TFinish()
        {
            Frame->FIsReconstructing = false;
            TZelmoraCollectionScrollBox *box = Frame->FScrollBoxList[View];
            if (box->FOnScroll)
                box->FOnScroll(box);
        }
    } finish{this, ViewIndex};
    const QList<TZelmoraCollectionItem *> &items = FCollectionItems[ViewIndex];
    for (int j = 0; j < items.size(); ++j) {
        TZelmoraCollectionItem *item = items[j];
        if (j == ItemIndex) {
            if (!item->FIsSelected) {
                item->FIsSelected = true;
                item->update();
            }
            SetFocusToCollectionItem(item);
        } else if (item->FIsSelected) {
            item->FIsSelected = false;
            item->update();
        }
    }
}

void TZelmoraCollectionFrame::SetSelections(const TCollectionItemIndexList &selectionIndexes)
{
    FSelectedViewIndexListAfterRefresh = selectionIndexes;
    FLastFocusedViewIndexList.clear();
    // The first index becomes the origin for the key actions, and the loop below gives the focus
    // to the same item.
    if (!selectionIndexes.isEmpty())
        FLastFocusedViewIndexList.append(selectionIndexes.first());
    FIsReconstructing = true;
    for (int v = 0; v < FCollectionItems.size(); ++v) {
        const QList<TZelmoraCollectionItem *> &items = FCollectionItems[v];
        for (int j = 0; j < items.size(); ++j) {
            TZelmoraCollectionItem *item = items[j];
            if (selectionIndexes.contains(STCollectionItemIndex{v, j})) {
                if (!item->FIsSelected) {
                    item->FIsSelected = true;
                    item->update();
                }
                // Calling first() is valid here because contains() has just succeeded, so the list
                // is not empty.
                if (selectionIndexes.first() == STCollectionItemIndex{v, j})
                    SetFocusToCollectionItem(item);
            } else if (item->FIsSelected) {
                item->FIsSelected = false;
                item->update();
            }
        }
    }
    FIsReconstructing = false;
    if (!selectionIndexes.isEmpty()) {
        const int v = selectionIndexes.first().ViewIndex;
        // The caller's indexes are not checked on entry. Pairs outside the present views simply
        // match nothing in the loop, but here the view is used as an index and has to be tested.
        if (v >= 0 && v < FScrollBoxList.size() && FScrollBoxList[v]->FOnScroll)
            FScrollBoxList[v]->FOnScroll(FScrollBoxList[v]);
    }
}

TZelmoraCollectionItem *TZelmoraCollectionFrame::ObtainLastSelectedCollectionItem() const
{
    // Last means the highest view and, within it, the highest index, not the item selected most
    // recently.
    for (int v = int(FCollectionItems.size()) - 1; v >= 0; --v)
        for (int j = int(FCollectionItems[v].size()) - 1; j >= 0; --j)
            if (FCollectionItems[v][j]->FIsSelected)
                return FCollectionItems[v][j];
    return nullptr;
}

QList<TZelmoraCollectionItem *> TZelmoraCollectionFrame::ObtainSelectedCollectionItemList() const
{
    QList<TZelmoraCollectionItem *> result;
    for (const auto &items : FCollectionItems)
        for (TZelmoraCollectionItem *item : items)
            if (item->FIsSelected)
                result.append(item);
    return result;
}

TCollectionItemIndexList TZelmoraCollectionFrame::ObtainSelectedCollectionItemIndexList() const
{
    TCollectionItemIndexList list;
    ObtainSelectedCollectionItemIndexList(list);
    return list;
}

void TZelmoraCollectionFrame::ObtainSelectedCollectionItemIndexList(TCollectionItemIndexList &list) const
{
    // The list is rebuilt from the flags in view and item order. FLastFocusedViewIndexList, by
    // contrast, keeps the order of the clicks.
    list.clear();
    for (int v = 0; v < FCollectionItems.size(); ++v)
        for (int j = 0; j < FCollectionItems[v].size(); ++j)
            if (FCollectionItems[v][j]->FIsSelected)
                list.append({v, j});
}

void TZelmoraCollectionFrame::ObtainCollectionItemIndex(const TZelmoraCollectionItem *item, int &viewIndex,
                                                        int &itemIndex) const
{
    // An item outside this frame's views raises an exception instead of returning -1, so callers
    // need not test viewIndex afterwards.
    viewIndex = IndexOfScrollBox(item->parentWidget() ? item->parentWidget()->parentWidget() : nullptr);
    if (viewIndex < 0)
        throw std::out_of_range("List index out of bounds");
    itemIndex = int(FCollectionItems[viewIndex].indexOf(const_cast<TZelmoraCollectionItem *>(item)));
}

TZelmoraCollectionItem *TZelmoraCollectionFrame::ObtainCollectionItem(int viewIndex, int itemIndex) const
{
    if (viewIndex < 0 || viewIndex >= FCollectionItems.size() || itemIndex < 0 ||
        itemIndex >= FCollectionItems[viewIndex].size())
        return nullptr;
    return FCollectionItems[viewIndex][itemIndex];
}

QList<TZelmoraCollectionItem *> TZelmoraCollectionFrame::ObtainCollectionItems(int viewIndex) const
{
    // A negative view is an error and throws, while one past the end gives an empty list. The list
    // is returned by value, so changing it does not alter the frame's own.
    if (viewIndex < 0)
        throw std::out_of_range("List index out of bounds");
    if (viewIndex >= FCollectionItems.size())
        return {};
    return FCollectionItems[viewIndex];
}

// --- mouse -------------------------------------------------------------------------

void TZelmoraCollectionFrame::PopupDropDown(TZelmoraCollectionItem *item)
{
    if (item->DropDownMenu && item->parentWidget())
        PopupMenuFor(item->DropDownMenu, item,
                     item->parentWidget()->mapToGlobal(QPoint(item->x(), item->y() + item->height())));
}

void TZelmoraCollectionFrame::CollectionItemMouseDown(QObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                                                      int Y)
{
    auto *item = qobject_cast<TZelmoraCollectionItem *>(Sender);
    if (!item)
        return;
    // The pressed item is kept for the release in case the selection is deferred below. Branches
    // that finish the selection at once set it back to null.
    FMouseDownObject = item;
    // An x of -1 means that no drag is armed, and CollectionItemMouseMove tests for exactly that.
    FCollectionItemDragPoint = (Shift & ssLeft) ? QPoint(X, Y) : QPoint(-1, -1);
    if (Shift & ssDouble) {
        if (Button == mbLeft && OnDblClickCollectionItem) {
            NotifyDblClickCollectionItem(item);
            FMouseDownObject = nullptr;
        }
        return;
    }
    int v = -1;
    int j = -1;
    ObtainCollectionItemIndex(item, v, j);
    const STCollectionItemIndex position{v, j};
    bool changed = false;
    if (Button == mbLeft && (Shift & ssCtrl) && FAllowMultiSelect) {
        // When a selection is required, Ctrl+click must not switch off the last selected item.
        if (FAlwaysHaveSelection && item->FIsSelected && ObtainSelectedCollectionItemCount() <= 1)
            return;
        // This reads the old flag, so it has to run before the toggle. After Ctrl+clicks on items
        // 2 and 5, a further one on 5 removes that entry and item 2 becomes the origin for keys
        // again.
        if (item->FIsSelected)
            FLastFocusedViewIndexList.removeOne(position);
        else
            FLastFocusedViewIndexList.append(position);
        item->FIsSelected = !item->FIsSelected;
        // The other list is collected from the flags and therefore has to follow the toggle.
        ObtainSelectedCollectionItemIndexList(FSelectedViewIndexListAfterRefresh);
        NotifySelectCollectionItem(item);
        FMouseDownObject = nullptr;
        return;
    }
    if (Button != mbLeft) {
        if (Button != mbRight)
            return;
        // This is worked out before the flags change. A right click on a selected item keeps the
        // whole group selected; without multiple selection it is also silent, since nothing has
        // changed.
        const bool notify = FAllowMultiSelect || !item->FIsSelected;
        if (!item->FIsSelected) {
            FSelectedViewIndexListAfterRefresh = {position};
            FLastFocusedViewIndexList = {position};
            DeselectOthers(item, changed);
        }
        item->FIsSelected = true;
        item->update();
        if (notify)
            NotifySelectCollectionItem(item);
        FMouseDownObject = nullptr;
        return;
    }
    FSelectedViewIndexListAfterRefresh = {position};
    FLastFocusedViewIndexList = {position};
    if (item->DropDownMenu && item->IsInDropDownArea(X)) {
        DeselectOthers(item, changed);
        item->FIsSelected = true;
        item->update();
        // The selection is settled and reported before the menu opens, so its commands find this
        // item selected.
        if (changed)
            NotifySelectCollectionItem(item);
        PopupDropDown(item);
        FMouseDownObject = nullptr;
        return;
    }
    const bool single = HasOption(FDragDropOptions, cfSingleDragDrop);
    const bool multi = HasOption(FDragDropOptions, cfMultiDragDrop);
    // With three items selected and cfMultiDragDrop set, a press on one of them keeps all three so
    // that a drag can take them along. With only cfSingleDragDrop the count of 3 fails the test,
    // and the press reduces the selection to the pressed item at once.
    if (item->FIsSelected && (single || multi) && (multi || ObtainSelectedCollectionItemCount() <= 1))
        return; // deferred: the release or a drag finishes it
    DeselectOthers(item, changed);
    item->FIsSelected = true;
    item->update();
    if (changed)
        NotifySelectCollectionItem(item);
    FMouseDownObject = nullptr;
}

void TZelmoraCollectionFrame::CollectionItemMouseUp(QObject *Sender, TMouseButton Button, TShiftState Shift, int X,
                                                    int Y)
{
    auto *item = qobject_cast<TZelmoraCollectionItem *>(Sender);
    if (!item || (Shift & ssDouble))
        return;
    if (Button == mbLeft) {
        const QPoint point(X, Y);
        TZelmoraCollectionItemLabel *label = item->FLabel;
        // The label is tried before the images. Without a click handler it does not consume the
        // click, which then goes on to the images.
        if (FAllowLabelClick && !label->isHidden() && label->FClickItemLabel && label->geometry().contains(point)) {
            int v = -1;
            int j = -1;
            ObtainCollectionItemIndex(item, v, j);
            label->FClickItemLabel(item, v, j);
            return;
        }
        if (FAllowImageClick) {
            auto tryPanels = [&](const QList<TZelmoraCollectionItemImagePanel *> &panels, int count) {
                // Only the first count panels are tested, as the lists can be longer than the
                // number of images in use.
                for (int k = 0; k < count; ++k) {
                    TZelmoraCollectionItemImage *image = panels[k]->Image();
                    if (image->FClickItemImage && panels[k]->geometry().contains(point)) {
                        int v = -1;
                        int j = -1;
                        ObtainCollectionItemIndex(item, v, j);
                        image->FClickItemImage(item, v, j);
                        return true;
                    }
                }
                return false;
            };
            if (tryPanels(item->FLeftImagePanels, item->FVisibleLeftImageCount) ||
                tryPanels(item->FRightImagePanels, item->FVisibleRightImageCount))
                return;
        }
    }
    if (HasOption(FDragDropOptions, cfSingleDragDrop) && HasOption(FDragDropOptions, cfMultiDragDrop) &&
        FMouseDownObject) {
        // This finishes a press that mouse down deferred: the group shrinks to the pressed item.
        // Because DeselectOthers reports whether anything changed, releasing on an item that was
        // alone in the selection sends no notification.
        TZelmoraCollectionItem *pressed = FMouseDownObject;
        bool changed = false;
        DeselectOthers(pressed, changed);
        pressed->FIsSelected = true;
        pressed->update();
        if (changed)
            NotifySelectCollectionItem(pressed);
        if (pressed->IsInDropDownArea(X))
            PopupDropDown(pressed);
        FMouseDownObject = nullptr;
    }
}

void TZelmoraCollectionFrame::CollectionItemMouseMove(QObject *Sender, TShiftState Shift, int X, int Y)
{
    auto *item = qobject_cast<TZelmoraCollectionItem *>(Sender);
    if (!item)
        return;
    const QPoint point(X, Y);
    TZelmoraCollectionItemLabel *label = item->FLabel;
    bool skipStart = false;
    auto hoveredImage = [&](const QList<TZelmoraCollectionItemImagePanel *> &panels,
                            int count) -> TZelmoraCollectionItemImagePanel * {
        for (int k = 0; k < count; ++k)
            if (!panels[k]->isHidden() && panels[k]->Image()->FIsHovering)
                return panels[k];
        return nullptr;
    };
    // Leaving is handled before entering, so when the pointer jumps from the label to an image in
    // one event, the label loses its hover state before the image gains it. While the pointer
    // stays inside the hovered part, skipStart prevents a repeated enter.
    if (FAllowLabelClick && !label->isHidden() && label->FIsHovering) {
        if (label->geometry().contains(point))
            skipStart = true;
        else
            label->HoverLeave();
    } else if (FAllowImageClick) {
        TZelmoraCollectionItemImagePanel *panel = hoveredImage(item->FLeftImagePanels, item->FVisibleLeftImageCount);
        if (!panel)
            panel = hoveredImage(item->FRightImagePanels, item->FVisibleRightImageCount);
        if (panel) {
            if (panel->geometry().contains(point))
                skipStart = true;
            else
                panel->Image()->HoverLeave();
        }
    }
    if (!skipStart) {
        if (FAllowLabelClick && !label->isHidden() && label->geometry().contains(point)) {
            label->HoverEnter();
        } else if (FAllowImageClick) {
            auto enter = [&](const QList<TZelmoraCollectionItemImagePanel *> &panels, int count) {
                for (int k = 0; k < count; ++k)
                    if (!panels[k]->isHidden() && panels[k]->geometry().contains(point)) {
                        panels[k]->Image()->HoverEnter();
                        return true;
                    }
                return false;
            };
            if (!enter(item->FLeftImagePanels, item->FVisibleLeftImageCount))
                enter(item->FRightImagePanels, item->FVisibleRightImageCount);
        }
    }

    // The drag start.
    if (!HasDragOption() || FCollectionItemDragPoint.x() == -1)
        return;
    // The comparison is exact: one button and no modifier. Holding Ctrl or Shift while moving
    // starts no drag.
    if (Shift != TShiftState(ssLeft) && Shift != TShiftState(ssRight))
        return;
    // Moving 5 pixels along either axis is enough. From a press at (20, 20), (24, 24) does not
    // start a drag but (25, 20) does.
    if (qAbs(X - FCollectionItemDragPoint.x()) < 5 && qAbs(Y - FCollectionItemDragPoint.y()) < 5)
        return;
    StartItemDrag(item);
}

void TZelmoraCollectionFrame::FrameMouseWheel(QObject *, TShiftState Shift, int WheelDelta, QPoint MousePos,
                                              bool &Handled)
{
    if (!isEnabled())
        return;
    for (TZelmoraCollectionScrollBox *box : FScrollBoxList) {
        // MousePos is compared in screen coordinates, so each viewport is mapped to them first.
        // The first visible box under the pointer gets the event, and with none there Handled
        // keeps its value.
        const QRect client(box->viewport()->mapToGlobal(QPoint(0, 0)), box->viewport()->size());
        if (!client.contains(MousePos) || !box->isVisible())
            continue;
        if (box->OnMouseWheel)
            box->OnMouseWheel(box, Shift, WheelDelta, MousePos, Handled);
        return;
    }
}

void TZelmoraCollectionFrame::ScrollBoxMouseWheel(QObject *Sender, TShiftState, int WheelDelta, QPoint,
                                                  bool &Handled)
{
    auto *box = qobject_cast<TZelmoraCollectionScrollBox *>(Sender);
    if (!isEnabled() || !box)
        return;
    const bool horizontal = FOrientation == cfHorizontal;
    const int before = box->Position(horizontal);
    // Only the sign of WheelDelta counts: each event moves by one fixed increment, towards the
    // start for a positive delta.
    box->SetPosition(horizontal, before + (WheelDelta > 0 ? -FScrollBarIncrement : FScrollBarIncrement));
    // The position is read back because a box already at its end may not move, and then no scroll
    // is reported. Handled is set all the same.
    if (box->FOnScroll && box->Position(horizontal) != before)
        box->FOnScroll(box);
    Handled = true;
}

void TZelmoraCollectionFrame::ScrollButtonMouseDown(QObject *Sender, TMouseButton, TShiftState, int, int)
{
    for (int v = 0; v < FCollectionScrollButtons.size(); ++v) {
        const auto &arrows = FCollectionScrollButtons[v];
        const int k = int(arrows.indexOf(qobject_cast<TZelmoraCollectionScrollButton *>(Sender)));
        if (k < 0 || !Sender)
            continue;
        // The target and direction must be in place before TimerExecute, which makes the first
        // step at once so that even a short click scrolls. The timer then repeats it until
        // ScrollButtonMouseUp switches it off.
        FScrollTimer->FScrollBar = FScrollBoxList[v];
        FScrollTimer->FDirection = k == 0 ? SB_LINELEFT : SB_LINERIGHT;
        FScrollTimer->TimerExecute(nullptr);
        FScrollTimer->SetEnabled(true);
        return;
    }
}

void TZelmoraCollectionFrame::ScrollButtonMouseUp(QObject *Sender, TMouseButton, TShiftState, int, int)
{
    auto *arrow = qobject_cast<TZelmoraCollectionScrollButton *>(Sender);
    if (!arrow)
        return;
    for (const auto &arrows : FCollectionScrollButtons)
        if (arrows.contains(arrow)) {
            FScrollTimer->SetEnabled(false);
            arrow->FIsSelected = false;
            arrow->update();
            return;
        }
}

void TZelmoraCollectionFrame::BlankAreaMouseDown(QObject *Sender, TMouseButton, TShiftState, int, int)
{
    if (FAlwaysHaveSelection)
        return;
    // The flags are cleared here because ClearSelection only empties the remembered lists. No
    // selection handler is called for this change.
    for (const auto &items : FCollectionItems)
        for (TZelmoraCollectionItem *item : items)
            if (item->FIsSelected) {
                item->FIsSelected = false;
                item->update();
            }
    ClearSelection();
    int v = IndexOfScrollBox(Sender);
    // The sender may be the scroll box or the view inside it, so the second lookup covers the
    // latter.
    if (v < 0)
        v = int(FCollectionViewList.indexOf(qobject_cast<TZelmoraCollectionView *>(Sender)));
    if (v >= 0 && v < FScrollBoxList.size()) {
        TZelmoraCollectionScrollBox *box = FScrollBoxList[v];
        // Giving the box the focus lets later keys, such as Ctrl+V, reach
        // CollectionScrollBoxKeyDown although no item is selected.
        if (box->isEnabled() && box->isVisible())
            box->setFocus(Qt::MouseFocusReason);
    }
}

void TZelmoraCollectionFrame::CollectionPlaceholderClick(QObject *Sender)
{
    // A sender of another type casts to null and one that is not in the list gives -1; neither
    // reaches the handler.
    const int index = int(FCollectionPlaceholderList.indexOf(qobject_cast<TZelmoraCollectionPlaceholder *>(Sender)));
    if (index >= 0 && OnClickCollectionPlaceholder)
        OnClickCollectionPlaceholder(index);
}

void TZelmoraCollectionFrame::CollectionActionButtonClick(QObject *Sender)
{
    auto *button = qobject_cast<TZelmoraCollectionActionButton *>(Sender);
    if (!button || !OnClickCollectionActionButton)
        return;
    const int v = IndexOfScrollBox(button->parentWidget() ? button->parentWidget()->parentWidget() : nullptr);
    if (v < 0)
        return;
    // The index passed on counts within the buttons of this view, not across the whole frame.
    OnClickCollectionActionButton(button, v, int(FCollectionActionButtonList[v].indexOf(button)));
}
