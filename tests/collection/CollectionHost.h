// A small host of a collection frame for the tests: a model of named items
// per view, the callbacks that the designers set, a record of the calls
// that reach the host, and scripted mouse input.
#pragma once

#include "ZelmoraCollectionFrame.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <memory>

// Puts one collection frame in a window, answers its questions from Model and Limits, and plays
// mouse input to it. Requests for sizes and the set-up or release of items are logged in Calls;
// drops and the change notice go to Outcomes, which the drag tests compare line by line. The
// callbacks capture this, so the host has to stay at one address while the frame lives: a moved
// host would leave them pointing at the old object. After changing Model or Limits a test asks the
// frame to refresh its lists.
struct TCollectionHost {
    explicit TCollectionHost(TZelmoraCollectionFrameStyle AStyle, QList<QStringList> AModel = {{"A", "B", "C"}},
                             bool AShow = true)
        : Model(std::move(AModel))
    {
        Window = std::make_unique<QWidget>();
        Window->resize(700, 320);
        Frame = new TZelmoraCollectionFrame(Window.get(), AStyle);
        Frame->setGeometry(10, 10, 680, 300);
        Frame->OnObtainCollectionSize = [this] {
            Calls << "Size";
            return int(Model.size());
        };
        Frame->OnObtainCollectionName = [this](int i) { return QStringLiteral("View %1").arg(i); };
        Frame->OnObtainCollectionItemSize = [this](int i) {
            Calls << QStringLiteral("ItemSize %1").arg(i);
            return int(Model[i].size());
        };
        // A view without an entry answers -1, and such lists take further items in the tests. An
        // entry equal to the list's present size makes it full.
        Frame->OnObtainCollectionItemSizeLimit = [this](int i) { return Limits.value(i, -1); };
        Frame->OnInitCollectionItem = [this](TZelmoraCollectionItem *item, int v, int j) {
            Calls << QStringLiteral("Init %1 %2").arg(v).arg(j);
            item->getLabel()->setText(Model[v][j]);
        };
        Frame->OnFreeCollectionItem = [this](TZelmoraCollectionItem *, int v, int j) {
            Calls << QStringLiteral("Free %1 %2").arg(v).arg(j);
        };
        Frame->OnInitCollectionPlaceHolder = [](TZelmoraCollectionPlaceholder *placeholder, int) {
            placeholder->getLabel()->setText(QStringLiteral("Drop a field"));
        };
        Frame->OnMoveCollectionItem = [this](int sv, int si, int tv, int ti) {
            Outcomes << QStringLiteral("Move %1 %2 > %3 %4").arg(sv).arg(si).arg(tv).arg(ti);
        };
        Frame->OnSwapCollectionItem = [this](int sv, int si, int tv, int ti) {
            Outcomes << QStringLiteral("Swap %1 %2 > %3 %4").arg(sv).arg(si).arg(tv).arg(ti);
        };
        Frame->OnMoveCollectionItems = [this](const TCollectionItemIndexList &list, int tv, int ti) {
            QStringList sources;
            for (const auto &entry : list)
                sources << QStringLiteral("%1 %2").arg(entry.ViewIndex).arg(entry.ItemIndex);
            // Items 0 and 2 of view 0 dropped at position 3 of view 1 are written as "MoveItems 0
            // 0,0 2 > 1 3".
            Outcomes << QStringLiteral("MoveItems %1 > %2 %3").arg(sources.join(',')).arg(tv).arg(ti);
        };
        Frame->OnInsertCollectionItem = [this](void *pointer, int tv, int ti) {
            // The pointer is read as a QString, so only the address of a QString may be dragged in
            // while this callback is set. A test that drags something else in has to replace the
            // callback first.
            Outcomes << QStringLiteral("Insert %1 > %2 %3").arg(*static_cast<QString *>(pointer)).arg(tv).arg(ti);
        };
        Frame->OnReplaceCollectionItem = [this](void *pointer, int tv, int ti) {
            Outcomes << QStringLiteral("Replace %1 > %2 %3").arg(*static_cast<QString *>(pointer)).arg(tv).arg(ti);
        };
        Frame->OnControlChange = [this](QObject *) { Outcomes << QStringLiteral("Changed"); };
        // The metric style gets fixed spacing and padding, which the tests use to find the gaps
        // between items. Its frame also reports the height it wants, and the host then changes the
        // height alone.
        if (AStyle == cfMetric) {
            Frame->SetShowCollectionViewTitle(true);
            Frame->SetCollectionItemSpacing(16);
            Frame->SetCollectionItemPadding(QMargins(16, 5, 16, 5));
            Frame->OnCollectionFrameSizeChanged = [this](QObject *, int height) { Frame->resize(Frame->width(), height); };
        }
        if (AShow)
            Window->show();
        // Comes after the callbacks and the metric settings, so they are in place when the frame
        // prepares itself. It runs even when the window is left unshown; a test can then place the
        // window first and show it later.
        Frame->PrepareShow();
    }

    TZelmoraCollectionItem *Item(int v, int j) const { return Frame->ObtainCollectionItem(v, j); }
    // The view index is not checked, so v has to be one of the views the frame has built.
    TZelmoraCollectionScrollBox *Box(int v) const { return Frame->ScrollBoxList()[v]; }

    // A point of a list, on screen.
    QPoint ListPoint(int v, QPoint local) const { return Box(v)->Client()->mapToGlobal(local); }
    // An item's geometry is relative to its parent, so its centre is mapped to the screen through
    // the list's client and not through the item itself.
    QPoint ItemCentre(int v, int j) const
    {
        const TZelmoraCollectionItem *item = Item(v, j);
        return ListPoint(v, item->geometry().center());
    }

    // sendEvent delivers straight to the target and returns when the target has dealt with the
    // event; no search for the widget under the pointer takes place. For a move, button is
    // NoButton and the held button stands in buttons; for a release it is the other way round.
    static void Send(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                     Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent event(type, target->mapFromGlobal(global), global, button, buttons, modifiers);
        QApplication::sendEvent(target, &event);
    }

    // Presses the left button on an item at a point of the item, moves the
    // pointer far enough to start a drag and, inside the drag, over the
    // given screen points; releases at the last one (or presses Escape).
    static void DragItem(TZelmoraCollectionItem *item, QPoint press, const QList<QPoint> &moves, bool cancel = false,
                         Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *grab = item;
        // Queued before the press because the move at the end of this method starts the drag and
        // returns only when the drag is over. The drag's own loop runs this timer; queued any
        // later, nothing would end the drag. Without cancel, moves needs at least one point, as
        // the release happens at the last one.
        QTimer::singleShot(0, [=] {
            for (const QPoint &point : moves)
                Send(grab, QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
            if (cancel) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(grab, &escape);
            } else {
                Send(grab, QEvent::MouseButtonRelease, moves.last(), Qt::LeftButton, Qt::NoButton);
            }
        });
        const QPoint global = item->mapToGlobal(press);
        Send(item, QEvent::MouseButtonPress, global, Qt::LeftButton, Qt::LeftButton, modifiers);
        // Six pixels pass the five at which a drag starts. The modifiers go with the press and
        // this move only; the moves inside the drag carry none.
        Send(item, QEvent::MouseMove, global + QPoint(6, 0), Qt::NoButton, Qt::LeftButton, modifiers);
    }

    // A drag that the host runs with its own source after BeginDrag.
    void DragFromOutside(QString *field, const QList<QPoint> &moves)
    {
        // The frame is told of the pointer and its text before the loop starts and is released by
        // EndDrag after it. The string has to live until this method returns, since only its
        // address travels.
        Frame->BeginDrag(field, *field);
        TCustomDropSource source;
        source.Items = {TDragObject::FromPointer(field)};
        source.Dragtypes = dtSet(dtCopy);
        QTimer::singleShot(0, [=, this] {
            // The events go to the window, since no item of the frame was pressed. The drag is
            // already under way through Execute, so there is no press to send.
            for (const QPoint &point : moves)
                Send(Window.get(), QEvent::MouseMove, point, Qt::NoButton, Qt::LeftButton);
            Send(Window.get(), QEvent::MouseButtonRelease, moves.last(), Qt::LeftButton, Qt::NoButton);
        });
        source.Execute();
        Frame->EndDrag();
    }

    QList<QStringList> Model;
    QHash<int, int> Limits;
    QStringList Calls;
    QStringList Outcomes;
    // Members are destroyed in reverse order, so the window and the frame inside it go before the
    // lists above. A callback raised while the frame is torn down still finds Calls and Model
    // alive.
    std::unique_ptr<QWidget> Window;
    TZelmoraCollectionFrame *Frame = nullptr;
};
