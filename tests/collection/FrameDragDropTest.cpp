// Dragging items of a frame and host objects into it, end to end through
// the drag loop with scripted pointer input.
#include "CollectionHost.h"
#include "ScreenCursor.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Default options of the frames that Wells builds; a test that needs others passes or sets its
// own. The tests below drive a drag in three ways: by calling the frame's scroll box handlers
// directly, by sending events to an item or a window, and by moving the pointer over an exposed
// window. Most results are read from the host's Outcomes, where the order of the lines counts too.
// Where a drag loop runs, the rest of the pointer's path is queued first, since the event that
// starts the drag returns only after the drop.
constexpr TCFDragDropOptions WellOptions =
    cfOptions(cfSingleDragDrop, cfInternalCrossDragDrop, cfDragDropInwards, cfDragDropOutwards, cfDragDropOnItem);

std::unique_ptr<TCollectionHost> Wells(TCFDragDropOptions options = WellOptions)
{
    // Held by pointer so that the host can be returned without moving it; its callbacks keep its
    // address.
    auto host = std::make_unique<TCollectionHost>(cfMetric, QList<QStringList>{{"A", "B", "C"}, {"D", "E", "F"}});
    host->Frame->SetDragDropOptions(options);
    host->Frame->SetAllowMultiSelect(true);
    // The constructor has already prepared the frame, so the options set since then are followed
    // by a refresh.
    host->Frame->RefreshCollectionFrame();
    return host;
}

// The pointer as the window system reports it: to the window, which finds
// the widget under it, keeps the pressed widget while a button is down and
// tells widgets when the pointer enters and leaves them.
struct TWindowPointer {
    QWidget *Top;
    // A widget has a window handle only once its native window exists, so the top widget has to be
    // shown before any of these methods is used.
    QWindow *Window() const { return Top->windowHandle(); }
    QPoint At(QPoint global) const { return Top->mapFromGlobal(global); }
    void Move(QPoint global) const { QTest::mouseMove(Window(), At(global)); }
    void Press(QPoint global) const { QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, At(global)); }
    void Release(QPoint global) const { QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, At(global)); }
    // Presses on a point, moves past the drag distance and, inside the drag
    // loop, over the points; releases at the last one.
    void Drag(QPoint press, const QList<QPoint> &moves) const
    {
        // The pointer is brought to the item before the press, so that the item sees it enter, as
        // with a real mouse.
        Move(press);
        Press(press);
        QTimer::singleShot(0, [=, this] {
            for (const QPoint &point : moves)
                Move(point);
            Release(moves.last());
        });
        // Eight pixels pass the start distance of five. This call comes back only after the queued
        // moves and the release have been played.
        Move(press + QPoint(8, 0));
    }
};

} // namespace

TEST(CollectionFrameDrag, DragStartsAtFivePixels)
{
    struct Case {
        QPoint Move;
        Qt::KeyboardModifiers Modifiers;
        bool Starts;
    };
    const Case cases[] = {
        {{4, 4}, Qt::NoModifier, false},
        {{5, 0}, Qt::NoModifier, true},
        {{0, -5}, Qt::NoModifier, true},
        {{8, 0}, Qt::ControlModifier, false},
    };
    // The distance is measured along each axis by itself: (4, 4) does not start a drag although it
    // is about 5.7 pixels in a straight line. The direction does not matter, as (0, -5) shows, and
    // with Control held even 8 pixels start nothing.
    for (const Case &c : cases) {
        auto host = Wells();
        TZelmoraCollectionItem *item = host->Item(0, 1);
        bool dragging = false;
        // When a drag starts, its loop runs this timer, and Escape then ends the drag. When none
        // starts, the timer waits for processEvents below, so the state is recorded in both cases.
        QTimer::singleShot(0, [&] {
            dragging = TCustomDropSource::IsDragging();
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(item, &escape);
        });
        const QPoint press = item->mapToGlobal(QPoint(20, 10));
        TCollectionHost::Send(item, QEvent::MouseButtonPress, press, Qt::LeftButton, Qt::LeftButton, c.Modifiers);
        TCollectionHost::Send(item, QEvent::MouseMove, press + c.Move, Qt::NoButton, Qt::LeftButton, c.Modifiers);
        // Needed where no drag began: the timer refers to locals of this pass and has to run
        // before they go out of scope.
        QCoreApplication::processEvents();
        EXPECT_EQ(dragging, c.Starts) << c.Move.x() << "," << c.Move.y();
        EXPECT_TRUE(host->Outcomes.isEmpty());
        EXPECT_EQ(ScreenCursor::Cursor(), ScreenCursor::crDefault);
    }
}

TEST(CollectionFrameDrag, InsertPositionIsBeforeOrAfterTheItemMiddle)
{
    struct Case {
        bool OnItemMode;
        int Offset; // from the leading edge of item 1
        int Index;
        bool Insert;
    };
    auto host = Wells();
    const TZelmoraCollectionItem *item = host->Item(0, 1);
    const int L = item->x();
    const int E = item->width();
    // With an item 40 wide and dropping on items switched off, offset 20 still inserts before it
    // at index 1 and offset 21 after it at index 2. With it switched on, offsets 0 to 40 inclusive
    // mean the item itself, and only -1 and 41 insert.
    const Case cases[] = {
        {false, E / 2, 1, true},
        {false, E / 2 + 1, 2, true},
        {true, 0, 1, false},
        {true, E, 1, false},
        {true, -1, 1, true},
        {true, E + 1, 2, true},
    };
    for (const Case &c : cases) {
        // Removing one flag with a mask gives a plain number, so it is cast back to the options
        // type. One host serves all the cases, so the options are set again for each.
        host->Frame->SetDragDropOptions(c.OnItemMode ? WellOptions
                                                     : TCFDragDropOptions(WellOptions & ~cfOption(cfDragDropOnItem)));
        QString field = QStringLiteral("F");
        host->Frame->BeginDrag(&field, field);
        TCustomDropTarget *target = host->Frame->DragDropTargetScrollboxList()[0];
        // No source runs in this test, so the target's items are filled by hand before the handler
        // is called.
        target->Items = {TDragObject::FromPointer(&field)};
        qint32 effect = DROPEFFECT_COPY;
        host->Frame->ScrollBoxDragOver(target, 0, QPoint(L + c.Offset, 10), effect);
        // The first entry leads the drag: it holds the list and the position that the pointer
        // stands for at this moment.
        const STDragCollectionItemInfo lead = host->Frame->DragCollectionItemInfos().first();
        EXPECT_EQ(lead.CurrentListIndex, 0);
        EXPECT_EQ(lead.CurrentIndex, c.Index) << c.OnItemMode << " " << c.Offset;
        EXPECT_EQ(lead.IsInsert, c.Insert) << c.OnItemMode << " " << c.Offset;
        // The two marks exclude each other: the item lights up when the drop would hit it, and the
        // indicator shows when the drop would go between items.
        EXPECT_EQ(host->Item(0, 1)->FIsDragOver, !c.Insert);
        EXPECT_EQ(host->Frame->InsertIndicator()->isVisible(), c.Insert);
        // The list holds the address of a string that ends with this pass, so it is emptied before
        // the next one.
        target->Items.clear();
        host->Frame->EndDrag();
        EXPECT_FALSE(host->Item(0, 1)->FIsDragOver);
        EXPECT_TRUE(host->Frame->DragCollectionItemInfos().isEmpty());
    }
}

TEST(CollectionFrameDrag, OwnItemDropsMoveOrSwap)
{
    struct Case {
        const char *Name;
        int TargetView;
        int TargetItem;
        int Offset; // from the target item's leading edge; -1: the gap before it
        QStringList Outcomes;
    };
    // A drop that leaves the item where it already stands makes no move or swap, but the change
    // notice still comes. "Right after itself" is the gap before item 1 of the same list, which
    // item 0 already precedes.
    const Case cases[] = {
        {"gap before an item of another list", 1, 1, -1, {"Move 0 0 > 1 1", "Changed"}},
        {"onto an item", 1, 0, 20, {"Swap 0 0 > 1 0", "Changed"}},
        {"right after itself", 0, 1, -1, {"Changed"}},
        {"onto itself", 0, 0, 20, {"Changed"}},
    };
    for (const Case &c : cases) {
        auto host = Wells();
        const TZelmoraCollectionItem *target = host->Item(c.TargetView, c.TargetItem);
        // Half the spacing left of the target is the middle of the gap: with the host's spacing of
        // 16, that is 8 pixels before the item's edge.
        const int x = c.Offset < 0 ? target->x() - host->Frame->CollectionItemSpacing() / 2 : target->x() + c.Offset;
        host->DragItem(host->Item(0, 0), QPoint(20, 10), {host->ListPoint(c.TargetView, QPoint(x, 10))});
        EXPECT_EQ(host->Outcomes, c.Outcomes) << c.Name;
        EXPECT_TRUE(host->Frame->DragCollectionItemInfos().isEmpty()) << c.Name;
        // The border of the list under the pointer may not stay on after the drop.
        EXPECT_FALSE(host->Frame->CollectionViewList()[c.TargetView]->FShowBorder) << c.Name;
    }
}

TEST(CollectionFrameDrag, SeveralSelectedItemsMoveInOneCall)
{
    auto host = Wells(cfOptions(cfSingleDragDrop, cfMultiDragDrop, cfInternalCrossDragDrop, cfDragDropInwards,
                                cfDragDropOnItem));
    // The first and third items are selected and the third is dragged; both have to travel, while
    // B between them stays.
    host->Frame->SetSelections({{0, 0}, {0, 2}});
    const TZelmoraCollectionItem *last = host->Item(1, 2);
    // Five pixels past the end of the last item gives position 3, which appends to a list of
    // three.
    host->DragItem(host->Item(0, 2), QPoint(20, 10),
                   {host->ListPoint(1, QPoint(last->x() + last->width() + 5, 10))});
    EXPECT_EQ(host->Outcomes, (QStringList{"MoveItems 0 0,0 2 > 1 3", "Changed"}));
    // The drag carried the selection unchanged.
    EXPECT_EQ(host->Frame->ObtainSelectedCollectionItemIndexList(), (TCollectionItemIndexList{{0, 0}, {0, 2}}));
}

TEST(CollectionFrameDrag, FullListRefusesItemsFromElsewhere)
{
    auto host = Wells();
    // The limit equals the list's present size, so there is no room for one more. The refresh
    // below makes the frame ask for the limit again.
    host->Limits[1] = 3;
    host->Frame->RefreshCollectionItemLists(false);
    const TZelmoraCollectionItem *target = host->Item(1, 1);
    host->DragItem(host->Item(0, 0), QPoint(20, 10),
                   {host->ListPoint(1, QPoint(target->x() - host->Frame->CollectionItemSpacing() / 2, 10))});
    // A refused drop calls no move, yet the change notice is still given, so that notice alone
    // does not prove that something changed.
    EXPECT_EQ(host->Outcomes, QStringList{"Changed"});

    // Objects of the host are refused in the same way as items of another list.
    QString field = QStringLiteral("F");
    host->Outcomes.clear();
    host->DragFromOutside(&field, {host->ListPoint(1, QPoint(target->x() - 3, 10))});
    EXPECT_EQ(host->Outcomes, QStringList{"Changed"});

    // The same list still takes a reordering of its own items.
    host->Outcomes.clear();
    host->DragItem(host->Item(1, 2), QPoint(20, 10),
                   {host->ListPoint(1, QPoint(host->Item(1, 0)->x() - 2, 10))});
    EXPECT_EQ(host->Outcomes, (QStringList{"Move 1 2 > 1 0", "Changed"}));
}

TEST(CollectionFrameDrag, HostObjectsAreInsertedOrReplaceAnItem)
{
    struct Case {
        int Offset;
        QString Outcome;
    };
    // Offset -3 falls in the gap before item 1 and inserts there; offset 20 lies on the item and
    // replaces it. Both name index 1, so only the callback tells them apart.
    for (const Case &c : {Case{-3, "Insert F > 0 1"}, Case{20, "Replace F > 0 1"}}) {
        auto host = Wells();
        QString field = QStringLiteral("F");
        const TZelmoraCollectionItem *target = host->Item(0, 1);
        host->DragFromOutside(&field, {host->ListPoint(0, QPoint(target->x() + c.Offset, 10))});
        EXPECT_EQ(host->Outcomes, (QStringList{c.Outcome, "Changed"}));
        // The frame must not keep the address after the drag, because the string it points to ends
        // with this pass.
        EXPECT_EQ(host->Frame->DraggingPtr(), nullptr);
        EXPECT_EQ(ScreenCursor::Cursor(), ScreenCursor::crDefault);
    }
}

TEST(CollectionFrameDrag, EscapeCancelsWithoutCallbacks)
{
    auto host = Wells();
    host->Frame->SetSelection(0, 0);
    // The pointer first passes over the other list, so the cancel has marks to take back. The
    // final argument ends the drag with Escape in place of a release.
    host->DragItem(host->Item(0, 0), QPoint(20, 10), {host->ListPoint(1, QPoint(5, 10))}, true);
    EXPECT_TRUE(host->Outcomes.isEmpty());
    // Pressing and dragging a selected item leaves the selection as it was when the drag is given
    // up.
    EXPECT_EQ(host->Frame->ObtainSelectedCollectionItemIndexList(), (TCollectionItemIndexList{{0, 0}}));
    EXPECT_FALSE(host->Frame->InsertIndicator()->isVisible());
    EXPECT_EQ(ScreenCursor::Cursor(), ScreenCursor::crDefault);
}

TEST(CollectionFrameDrag, WellsTakeAMoveAndAFieldFromAnotherFrame)
{
    // Frame A holds the wells and changes its model on a drop; frame B is a
    // list of fields whose items can be dragged out onto A.
    auto wells = Wells();
    TCollectionHost &a = *wells;
    // The item is taken out first, so the target index, which was counted with it still in place,
    // may be one too high.
    a.Frame->OnMoveCollectionItem = [&](int sv, int si, int tv, int ti) {
        const QString moved = a.Model[sv].takeAt(si);
        // Moving A from 0 to 2 in A, B, C leaves B, C after the removal, so 2 becomes 1 and the
        // result is B, A, C. A move to the front or into another list needs no correction.
        if (sv == tv && si < ti)
            --ti;
        // A negative index appends to the list.
        a.Model[tv].insert(ti < 0 ? a.Model[tv].size() : ti, moved);
        a.Frame->RefreshCollectionItemLists(false);
    };
    a.Frame->OnInsertCollectionItem = [&](void *pointer, int tv, int ti) {
        // In this test the dragged pointer is an item of the other frame and not a QString, which
        // is why the host's own callback is replaced.
        auto *source = static_cast<TZelmoraCollectionItem *>(pointer);
        // Only the label's text is copied. The item stays in frame B, whose model is not changed.
        a.Model[tv].insert(ti, source->getLabel()->getText());
        a.Frame->RefreshCollectionItemLists(false);
    };

    // Created without showing it, so that it can be moved down by 400 before it appears; the
    // host's window is 320 high.
    TCollectionHost b(cfSort, {{"Region", "Sales"}}, false);
    b.Window->move(0, 400);
    b.Window->show();
    b.Frame->SetDragDropOptions(cfOptions(cfSingleDragDrop, cfDragDropOutwards));
    b.Frame->RefreshCollectionFrame();
    // While B drags, A takes the dragged item as a host object.
    TCustomDropTarget handOver;
    // The two callbacks tie the frames together: when B starts a drag, A is told of the same item
    // through BeginDrag, and when B's drag ends, A lets go of it. Without the first, A would not
    // know the pointer that is dropped on it.
    b.Frame->AddDropTarget(
        &handOver, false, dtSet(dtCopy), nullptr, nullptr, nullptr,
        [&] {
            TZelmoraCollectionItem *dragged = b.Frame->DraggingObject();
            a.Frame->BeginDrag(dragged, dragged->getLabel()->getText());
        },
        [&] { a.Frame->EndDrag(); });

    // Move C to the front of the first well.
    a.DragItem(a.Item(0, 2), QPoint(20, 10), {a.ListPoint(0, QPoint(a.Item(0, 0)->x() - 2, 10))});
    // The item went from 2 to 0, so no index correction applied.
    EXPECT_EQ(a.Model[0], (QStringList{"C", "A", "B"}));

    // Drag "Sales" from B into the second well, before E.
    const TZelmoraCollectionItem *e = a.Item(1, 1);
    b.DragItem(b.Item(0, 1), QPoint(20, 10),
               {a.ListPoint(1, QPoint(e->x() - a.Frame->CollectionItemSpacing() / 2, 10))});
    // The drop in the middle of the gap before E gave index 1, and what stood from there on moved
    // up by one.
    EXPECT_EQ(a.Model[1], (QStringList{"D", "Sales", "E", "F"}));
    EXPECT_EQ(a.Item(1, 1)->getLabel()->getText(), "Sales");
    EXPECT_TRUE(a.Frame->DragCollectionItemInfos().isEmpty());
}

// Several host objects dropped at once reach the owner together, in the
// order the drag carried them; an owner that takes one at a time gets the
// dragged one, as before.
TEST(CollectionFrameDrag, SeveralHostObjectsDropTogetherInDragOrder)
{
    for (bool takesSeveral : {true, false}) {
        SCOPED_TRACE(takesSeveral ? "owner takes several" : "owner takes one");
        auto host = Wells();
        QStringList several;
        // Left unset in the second pass, in which the frame falls back to the callback for a
        // single object.
        if (takesSeveral)
            host->Frame->OnInsertCollectionItems = [&](const QList<void *> &pointers, int tv, int ti) {
                for (void *pointer : pointers)
                    several << *static_cast<QString *>(pointer);
                several << QStringLiteral("> %1 %2").arg(tv).arg(ti);
            };
        QString first = QStringLiteral("X"), second = QStringLiteral("Y"), third = QStringLiteral("Z");
        // The third string is named as the dragged one, so the single callback has to deliver Z
        // and not X, the first in the target's list.
        host->Frame->BeginDrag(&third, third);
        TCustomDropTarget *target = host->Frame->DragDropTargetScrollboxList()[1];
        target->Items = {TDragObject::FromPointer(&first), TDragObject::FromPointer(&second),
                         TDragObject::FromPointer(&third)};
        const TZelmoraCollectionItem *last = host->Item(1, 2);
        qint32 effect = DROPEFFECT_COPY;
        const QPoint end(last->x() + last->width() + 5, 10);
        // The handlers are called in the order of a real drag, first over and then drop, at the
        // same point behind the last item.
        host->Frame->ScrollBoxDragOver(target, 0, end, effect);
        host->Frame->ScrollBoxDrop(target, 0, end, effect);
        target->Items.clear();
        if (takesSeveral) {
            EXPECT_EQ(several, (QStringList{"X", "Y", "Z", "> 1 3"}));
            EXPECT_EQ(host->Outcomes, QStringList{"Changed"});
        } else {
            EXPECT_EQ(host->Outcomes, (QStringList{"Insert Z > 1 3", "Changed"}));
        }
        // The drag is ended only if entries are left, since the drop may already have cleared
        // them.
        if (!host->Frame->DragCollectionItemInfos().isEmpty())
            host->Frame->EndDrag();
    }
}

// After a drag, whether its drop was taken or refused, the items follow the
// pointer again: the dragged item is no longer lit once the pointer has
// left it, and another item lights up while the pointer is over it.
TEST(CollectionFrameDrag, ItemsTrackThePointerAgainAfterADrag)
{
    struct Case {
        const char *Name;
        bool Full; // the target list is at its limit and refuses the item
        QStringList Outcomes;
    };
    const Case cases[] = {
        {"refused", true, {"Changed"}},
        {"taken", false, {"Move 0 0 > 1 1", "Changed"}},
    };
    for (const Case &c : cases) {
        auto host = Wells();
        if (c.Full) {
            host->Limits[1] = 3;
            host->Frame->RefreshCollectionItemLists(false);
        }
        // The pointer goes through the window system's window here, so that items get real enter
        // and leave events; this needs the window to be exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host->Window.get()));
        const TWindowPointer pointer{host->Window.get()};
        TZelmoraCollectionItem *dragged = host->Item(0, 0);
        const TZelmoraCollectionItem *target = host->Item(1, 1);
        const QPoint drop = host->ListPoint(1, QPoint(target->x() - host->Frame->CollectionItemSpacing() / 2, 10));
        // The whole drag, including its drop, is over when this returns.
        pointer.Drag(dragged->mapToGlobal(QPoint(20, 10)), {drop});
        EXPECT_EQ(host->Outcomes, c.Outcomes) << c.Name;

        // The window is 700 wide, so the point is at x 697, while the frame ends at 690. It
        // therefore lies outside the frame whatever height the frame has taken.
        const QPoint away = host->Window->mapToGlobal(QPoint(host->Window->width() - 3, host->Window->height() - 3));
        pointer.Move(away);
        EXPECT_FALSE(dragged->FIsEntered) << c.Name << ": the dragged item is lit after the pointer left it";
        TZelmoraCollectionItem *other = host->Item(0, 2);
        // Tried after the drag on an item that took no part in it, to show that tracking works
        // again for the others too.
        pointer.Move(other->mapToGlobal(QPoint(20, 10)));
        EXPECT_TRUE(other->FIsEntered) << c.Name << ": an item under the pointer is not lit";
        pointer.Move(away);
        EXPECT_FALSE(other->FIsEntered) << c.Name;
    }
}
