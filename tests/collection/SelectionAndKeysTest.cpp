// Mouse selection with deferred clicks, keys offered to the host, lazy
// activation and the vertical list.
#include "CollectionHost.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Drives a collection frame through a test host and checks what it selects, which host callbacks
// it calls and where it puts its items and menus. A typical test builds a TCollectionHost from
// lists of item names, sets options on its Frame, refreshes it, then sends input and compares the
// results with the recorded callback calls. The small helpers here send presses, releases and keys
// to items at a fixed spot or to a given widget. Callbacks are mostly recorded into string lists,
// so one comparison covers order, arguments and the absence of further calls.
void Press(TZelmoraCollectionItem *item, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    TCollectionHost::Send(item, QEvent::MouseButtonPress, item->mapToGlobal(QPoint(8, 8)), button, button, modifiers);
}

void Release(TZelmoraCollectionItem *item, Qt::MouseButton button = Qt::LeftButton)
{
    TCollectionHost::Send(item, QEvent::MouseButtonRelease, item->mapToGlobal(QPoint(8, 8)), button, Qt::NoButton);
}

// The press may move the focus to another widget, so the release goes to whatever has the focus by
// then, as it would from a real keyboard. The target gets it only when nothing has the focus.
void Key(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : target, &release);
}

} // namespace

TEST(CollectionFrameMouse, PressOnASelectedItemDefersTheClickForADrag)
{
    // Counts of selected items after the press and after the release, starting from two selected
    // items, and the selection callbacks made over both.
    struct Case {
        TCFDragDropOptions Options;
        int SelectedAfterPress;
        int SelectedAfterRelease;
        int Notifications;
    };
    // With single and multi drag both allowed, the press keeps both items and the release narrows
    // the selection to one. With multi drag alone the pair stays selected and the host hears
    // nothing. With single drag alone the press itself narrows the selection, and the release adds
    // no second notification.
    const Case cases[] = {
        {cfOptions(cfSingleDragDrop, cfMultiDragDrop), 2, 1, 1},
        {cfOptions(cfMultiDragDrop), 2, 2, 0},
        {cfOptions(cfSingleDragDrop), 1, 1, 1},
    };
    for (const Case &c : cases) {
        TCollectionHost host(cfSort, {{"A", "B", "C"}});
        host.Frame->SetAllowMultiSelect(true);
        host.Frame->SetDragDropOptions(c.Options);
        host.Frame->RefreshCollectionFrame();
        // The callback is attached only after this call, so selecting the two items to start with
        // is not counted among the notifications.
        host.Frame->SetSelections({{0, 0}, {0, 2}});
        QStringList notified;
        host.Frame->OnSelectCollectionItem = [&](int v, int j, bool selected) {
            notified << QStringLiteral("%1 %2 %3").arg(v).arg(j).arg(selected);
        };
        Press(host.Item(0, 2));
        EXPECT_EQ(host.Frame->ObtainSelectedCollectionItemList().size(), c.SelectedAfterPress) << int(c.Options);
        Release(host.Item(0, 2));
        EXPECT_EQ(host.Frame->ObtainSelectedCollectionItemList().size(), c.SelectedAfterRelease) << int(c.Options);
        EXPECT_EQ(notified.size(), c.Notifications) << int(c.Options);
        if (c.Notifications) {
            // View 0, item 2, selected: the bool is formatted as 1. The notification names the
            // clicked item, not item 0, which loses its selection.
            EXPECT_EQ(notified.first(), "0 2 1");
        }
    }
}

TEST(CollectionFrameMouse, CtrlClickTogglesButKeepsTheLastSelection)
{
    TCollectionHost host(cfMetric, {{"A", "B"}});
    host.Frame->SetAllowMultiSelect(true);
    host.Frame->SetAlwaysHaveSelection(true);
    host.Frame->RefreshCollectionFrame();
    int notifications = 0;
    host.Frame->OnSelectCollectionItem = [&](int, int, bool) { ++notifications; };
    ASSERT_TRUE(host.Item(0, 0)->IsSelected()); // a refreshed view selects its first item
    // Ctrl on the only selected item would leave nothing selected, so the toggle is refused and
    // the host is not notified. The next press, on the other item, adds to the selection and is
    // notified once.
    Press(host.Item(0, 0), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_TRUE(host.Item(0, 0)->IsSelected());
    EXPECT_EQ(notifications, 0);
    Press(host.Item(0, 1), Qt::LeftButton, Qt::ControlModifier);
    EXPECT_EQ(host.Frame->ObtainSelectedCollectionItemIndexList(), (TCollectionItemIndexList{{0, 0}, {0, 1}}));
    EXPECT_EQ(notifications, 1);
    // A press on the blank area changes nothing while a selection is required.
    QWidget *blank = host.Box(0)->viewport();
    // Two pixels in from the bottom right corner of the viewport, away from the two short items at
    // its start.
    QTest::mouseClick(blank, Qt::LeftButton, Qt::NoModifier, QPoint(blank->width() - 2, blank->height() - 2));
    EXPECT_EQ(host.Frame->ObtainSelectedCollectionItemList().size(), 2);
}

TEST(CollectionFrameKeys, ArrowKeyMovingTheFocusIsOfferedToTheHost)
{
    TCollectionHost host(cfSort, {{"A", "B", "C"}});
    host.Frame->SetAllowMultiSelect(true);
    host.Frame->RefreshCollectionFrame();
    // Focus checks need an active window, and the events that activation posts must be handled
    // before the first hasFocus.
    host.Window->activateWindow();
    QApplication::setActiveWindow(host.Window.get());
    QCoreApplication::processEvents();
    QStringList offered;
    // Returning true tells the frame that the host has dealt with the key. The last part of this
    // test clears both callbacks to see the frame's own behaviour.
    host.Frame->OnMoveCollectionItemsByKeyAction = [&](const TCollectionItemIndexList &list, quint16 key, TShiftState) {
        offered << QStringLiteral("MoveItems %1 %2").arg(list.size()).arg(key);
        return true;
    };
    host.Frame->OnSelectCollectionItemByKeyAction = [&](int v, int j, quint16 key, TShiftState shift) {
        offered << QStringLiteral("Select %1 %2 %3 %4").arg(v).arg(j).arg(key).arg(shift);
        return true;
    };
    host.Frame->SetSelection(0, 0);
    ASSERT_TRUE(host.Item(0, 0)->hasFocus());
    // The focus goes on to item 1, yet the host is told 0 0, the item the key was pressed on. With
    // one item selected, the move callback is not called at all.
    Key(host.Item(0, 0), Qt::Key_Right, Qt::ControlModifier);
    ASSERT_TRUE(host.Item(0, 1)->hasFocus());
    EXPECT_EQ(offered, QStringList{QStringLiteral("Select 0 0 %1 %2").arg(VK_RIGHT).arg(ssCtrl)});

    // With two selected items the move of all of them is offered first.
    host.Frame->SetSelections({{0, 1}, {0, 2}});
    // Drops the entry from the first part. The comparison below then also shows that the select
    // callback is not called once the move callback has returned true.
    offered.clear();
    Key(host.Item(0, 1), Qt::Key_Right);
    EXPECT_EQ(offered, QStringList{QStringLiteral("MoveItems 2 %1").arg(VK_RIGHT)});

    // Without a host answer the focused item becomes the only selection.
    host.Frame->OnMoveCollectionItemsByKeyAction = nullptr;
    host.Frame->OnSelectCollectionItemByKeyAction = nullptr;
    // Starts again from item 0, so that Right must carry both the selection and the remembered
    // focus to item 1.
    host.Frame->SetSelection(0, 0);
    Key(host.Item(0, 0), Qt::Key_Right);
    EXPECT_EQ(host.Frame->ObtainSelectedCollectionItemIndexList(), (TCollectionItemIndexList{{0, 1}}));
    EXPECT_EQ(host.Frame->LastFocusedViewIndexList(), (TCollectionItemIndexList{{0, 1}}));
}

TEST(CollectionFrameKeys, ItemKeysReachTheHostCallbacks)
{
    TCollectionHost host(cfSort, {{"A", "B"}, {"C"}});
    host.Frame->SetAllowMultiSelect(true);
    host.Frame->RefreshCollectionFrame();
    QStringList calls;
    // The sender is compared with the item the key was typed into; any other object would be
    // recorded as "?" and fail the comparison.
    host.Frame->OnDeleteCollectionItem = [&](QObject *sender) { calls << (sender == host.Item(0, 1) ? "Delete" : "?"); };
    host.Frame->OnCopyCollectionItem = [&](QObject *) { calls << "Copy"; };
    host.Frame->OnPasteCollectionItem = [&](int v) { calls << QStringLiteral("Paste %1").arg(v); };
    // Called for F alone in this sequence. Delete, the Ctrl combinations and the plain C leave no
    // Key entry in the list.
    host.Frame->OnKeyDown = [&](QObject *, quint16 &key, TShiftState) { calls << QStringLiteral("Key %1").arg(key); };
    TZelmoraCollectionItem *item = host.Item(0, 1);
    Key(item, Qt::Key_Delete);
    Key(item, Qt::Key_C, Qt::ControlModifier);
    Key(item, Qt::Key_C); // swallowed, not passed on
    Key(item, Qt::Key_V, Qt::ControlModifier);
    // Sent to the second view's box rather than to an item: the paste then reports view 1, while
    // the one typed into the item reports that item's view, 0.
    Key(host.Box(1), Qt::Key_V, Qt::ControlModifier);
    Key(item, Qt::Key_F);
    EXPECT_EQ(calls, (QStringList{"Delete", "Copy", "Paste 0", "Paste 1", QStringLiteral("Key %1").arg(int('F'))}));
    // Selects across views: two items in the first and one in the second make three.
    Key(item, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(host.Frame->ObtainSelectedCollectionItemList().size(), 3);
}

TEST(CollectionFrameKeys, TheMenuKeyDropsTheMenuDownBelowTheItem)
{
    // On X11 the window system follows the key with a request for a context
    // menu at the item's middle: the menu still drops down below the item.
    TCollectionHost host(cfMetric, {{"A", "B"}});
    QMenu menu;
    menu.addAction(QStringLiteral("Delete"));
    host.Frame->SetPopupMenu(&menu);
    host.Frame->RefreshCollectionFrame();
    QApplication::setActiveWindow(host.Window.get());
    TZelmoraCollectionItem *item = host.Item(0, 1);
    // The focus is set after the window is made active and is checked below, because the key is
    // meant for a focused item.
    item->setFocus();
    QCoreApplication::processEvents();
    ASSERT_TRUE(item->hasFocus());
    QList<QPoint> shownAt;
    // aboutToShow comes before the menu is on the screen. The zero timer puts the reading off
    // until the event loop runs again, when the position is settled, and then closes the menu so
    // that the test can go on.
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        QTimer::singleShot(0, &menu, [&] {
            shownAt << menu.pos();
            menu.close();
        });
    });
    QTest::keyClick(item, Qt::Key_Menu);
    // Stands in for the request X11 sends after the key, with the item's centre as its position. A
    // menu that followed this position would open in the middle of the item and fail the last
    // check.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, item->rect().center(),
                              item->mapToGlobal(item->rect().center()));
    QApplication::sendEvent(item, &request);
    QTest::qWait(50);
    ASSERT_FALSE(shownAt.isEmpty());
    // The last showing counts, whether the menu was shown once for the key or again for the
    // request. The point is the item's lower left corner.
    EXPECT_EQ(shownAt.last(), item->mapToGlobal(QPoint(0, item->height())));
}

TEST(CollectionFrameActivation, ItemsNearTheVisibleAreaAreActivated)
{
    // One view with thirty items, enough that the last one lies far outside the visible area.
    QList<QStringList> model{QStringList(30, QStringLiteral("Page"))};
    TCollectionHost host(cfDefault, model);
    host.Frame->SetUseScrollbar(true);
    // Mirrors the frame's state from its callbacks: an index is in the set from its activation
    // until its deactivation.
    QSet<int> active;
    host.Frame->OnActivateCollectionItem = [&](TZelmoraCollectionItem *, int, int j) {
        active.insert(j);
        return true;
    };
    host.Frame->OnDeactivateCollectionItem = [&](TZelmoraCollectionItem *, int, int j) {
        active.remove(j);
        return true;
    };
    host.Frame->RefreshCollectionFrame();
    ASSERT_FALSE(active.isEmpty());
    EXPECT_TRUE(active.contains(0));
    EXPECT_FALSE(active.contains(29));
    int first = -1;
    int last = -1;
    // The reported range must agree with the callbacks: it starts at item 0 and ends at the
    // highest index still active.
    host.Frame->ObtainActivitingCollectionItems(0, first, last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, *std::max_element(active.begin(), active.end()));

    // Scrolling must work both ways: the last item is activated and the first, now far away, is
    // deactivated.
    host.Frame->ScrollToTheEnd(0);
    EXPECT_TRUE(active.contains(29));
    EXPECT_FALSE(active.contains(0));
    // There is only view 0. For view 5 both results must be overwritten with -1, since they still
    // hold the range from the call above.
    host.Frame->ObtainActivitingCollectionItems(5, first, last);
    EXPECT_EQ(first, -1);
    EXPECT_EQ(last, -1);
}

TEST(CollectionFrameLayout, VerticalPageListStacksItemsWithLabelsBeside)
{
    TCollectionHost host(cfDefault, {{"Page 1", "Page 2", "Page 3"}});
    host.Frame->SetOrientation(cfVertical);
    host.Frame->SetShowCollectionItemLabel(true);
    host.Frame->SetCollectionItemWidth(1920);
    host.Frame->SetCollectionItemHeight(1080);
    host.Frame->resize(260, 300);
    host.Frame->PrepareShow();
    host.Frame->RefreshCollectionFrame();
    const QMargins pad = host.Frame->CollectionItemPadding();
    for (int j = 0; j < 3; ++j) {
        TZelmoraCollectionItem *item = host.Item(0, j);
        EXPECT_EQ(item->x(), pad.left());
        EXPECT_EQ(item->getLabel()->x(), host.Frame->CollectionItemSelectionBorderSpacing());
        if (j > 0) {
            // QRect::bottom is the last row inside the rectangle, so the 1 gives the first row
            // below it. An item at y 10 and 50 high has its bottom at 59, and the next one starts
            // at 60 plus the spacing.
            EXPECT_EQ(item->y(), host.Item(0, j - 1)->geometry().bottom() + 1 + host.Frame->CollectionItemSpacing());
        }
    }
    EXPECT_EQ(host.Item(0, 0)->y(), pad.top());
}

TEST(CollectionFrameDrag, HostMayRebuildTheWholeFrameInsideADrop)
{
    TCollectionHost host(cfMetric, {{"A", "B", "C"}});
    host.Frame->SetDragDropOptions(cfOptions(cfSingleDragDrop, cfInternalCrossDragDrop));
    host.Frame->RefreshCollectionFrame();
    host.Frame->OnMoveCollectionItem = [&](int, int si, int, int ti) {
        // The target is an insert position counted before the item is taken out, so a move towards
        // the end shifts it by one: from 0 to 2 becomes move(0, 1). Here item 2 goes to 0 and
        // needs no shift.
        host.Model[0].move(si, ti > si ? ti - 1 : ti);
        // Rebuilds the frame while the drop that called this handler is still under way.
        host.Frame->RefreshCollectionFrame();
    };
    host.DragItem(host.Item(0, 2), QPoint(20, 10), {host.ListPoint(0, QPoint(host.Item(0, 0)->x() + 2, 10))});
    EXPECT_EQ(host.Model[0], (QStringList{"C", "A", "B"}));
    EXPECT_EQ(host.Item(0, 0)->getLabel()->getText(), "C");
    // The rebuild in the middle of the drop must not leave the finished drag's item infos behind.
    EXPECT_TRUE(host.Frame->DragCollectionItemInfos().isEmpty());
}

// An item lit under the pointer opens its menu: with the right button, or
// with the left button on its drop-down arrow. When the menu closes, the
// item is lit exactly when the pointer is still over it (not after a click
// elsewhere closed the menu, still after Escape), and it is no longer drawn
// pressed.
TEST(CollectionFrameMouse, ItemIsLitAfterItsMenuClosesOnlyWhenThePointerIsOverIt)
{
    struct Case {
        const char *Name;
        bool DropDown; // else the right button
        bool ClickElsewhere; // else Escape
        bool Lit;
    };
    const Case cases[] = {
        {"menu, click elsewhere", false, true, false},
        {"menu, escape", false, false, true},
        {"drop-down, click elsewhere", true, true, false},
        {"drop-down, escape", true, false, true},
    };
    for (const Case &c : cases) {
        TCollectionHost host(cfMetric, {{"A", "B"}});
        QMenu menu;
        menu.addAction(QStringLiteral("Delete"));
        host.Frame->SetPopupMenu(&menu);
        host.Frame->RefreshCollectionFrame();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.Window.get()));
        QWindow *window = host.Window->windowHandle();
        // The pointer moved by the window system, as a user moves it.
        const auto point = [](QPoint global) {
            QCursor::setPos(global);
            QCoreApplication::processEvents();
        };
        TZelmoraCollectionItem *item = host.Item(0, 1);
        // The arrow is aimed at 8 pixels from the right edge; the right button is pressed near the
        // left end.
        const QPoint over = item->mapToGlobal(c.DropDown ? QPoint(item->width() - 8, 10) : QPoint(20, 10));
        const QPoint away = host.Window->mapToGlobal(QPoint(host.Window->width() - 4, host.Window->height() - 4));
        const Qt::MouseButton button = c.DropDown ? Qt::LeftButton : Qt::RightButton;
        // Going away first makes the next move a real crossing into the item, even if an earlier
        // case left the pointer there.
        point(away);
        point(over);
        ASSERT_TRUE(item->FIsEntered) << c.Name;
        // Sent to the window rather than the item, so Qt finds the receiver by position as it does
        // for real input.
        QTest::mousePress(window, button, Qt::NoModifier, host.Window->mapFromGlobal(over));
        ASSERT_TRUE(QTest::qWaitFor([&] { return menu.isVisible(); })) << c.Name;
        QTest::mouseRelease(window, button, Qt::NoModifier, host.Window->mapFromGlobal(over));
        // The X11 platform drops the crossing events of the menu's pointer
        // grab: there the item is told nothing and stays lit while its menu
        // is open. This platform reports a leave when the menu opens; the
        // item is put back in the state X11 leaves it in.
        if (!item->FIsEntered) {
            QEnterEvent enter(QPointF(20, 10), QPointF(20, 10), QPointF(over));
            QApplication::sendEvent(item, &enter);
            // Qt does not set this flag from an Enter event while another window's popup is open,
            // so it is set by hand. underMouse reads it below.
            item->setAttribute(Qt::WA_UnderMouse, true);
        }
        if (c.ClickElsewhere) {
            point(away);
            QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, host.Window->mapFromGlobal(away));
            // A small move after the menu has been told to close, so the window system reports
            // where the pointer is now. In the Escape branch the same step stays within the item.
            point(away + QPoint(-2, 0));
        } else {
            QTest::keyClick(&menu, Qt::Key_Escape);
            point(over + QPoint(-2, 0));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !menu.isVisible(); })) << c.Name;
        EXPECT_EQ(item->FIsEntered, c.Lit) << c.Name;
        EXPECT_EQ(item->underMouse(), c.Lit) << c.Name;
        EXPECT_FALSE(item->isDown()) << c.Name << ": the item is drawn pressed";
    }
}
