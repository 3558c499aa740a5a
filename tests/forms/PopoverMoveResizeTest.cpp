// Dragging and sizing a popover by the empty areas of its panels: what each
// point of it is for the mouse, the bounds a drag gives, and a real drag on
// a panel, on a label in it and on a tree's items.
#include "Popover.h"
#include "PopoverMoveResize.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include <gtest/gtest.h>

namespace {

TEST(PopoverHitTest, EdgesAndCornersSizeAndTheRestMovesWhereWanted)
{
    const QSize size(200, 100);
    // With a border of 8 on a 200 x 100 area, the left edge is x 0 to 7. A point within two
    // borders is a corner, which comes before either edge. Without sizing the border counts as
    // part of the moving area, and without both wishes every point is plain client area.
    const struct {
        QPoint at;
        bool move, resize;
        TPopoverHit expected;
    } cases[] = {
        {{2, 2}, true, true, phTopLeft},       {{197, 3}, true, true, phTopRight},
        {{3, 96}, true, true, phBottomLeft},   {{198, 97}, true, true, phBottomRight},
        {{1, 50}, true, true, phLeft},         {{199, 50}, true, true, phRight},
        {{100, 0}, true, true, phTop},         {{100, 99}, true, true, phBottom},
        {{100, 50}, true, true, phCaption},    {{100, 50}, false, true, phClient},
        {{1, 50}, true, false, phCaption},     {{1, 50}, false, false, phClient},
        {{8, 50}, false, true, phClient}, // the edge is 8 wide: x = 8 is inside
    };
    for (const auto &c : cases)
        EXPECT_EQ(PopoverHitTest(c.at, size, 8, c.move, c.resize), c.expected) << c.at.x() << "," << c.at.y();
}

TEST(PopoverHitTest, ADragMovesTheHeldEdgeAndStopsAtTheSmallestSize)
{
    const QRect start(100, 100, 200, 100);
    // The caption shifts the whole rectangle by the distance and leaves its size alone.
    EXPECT_EQ(DraggedBounds(start, phCaption, {30, -20}, {16, 16}), QRect(130, 80, 200, 100));
    EXPECT_EQ(DraggedBounds(start, phBottomRight, {40, 10}, {16, 16}), QRect(100, 100, 240, 110));
    // A side takes only its own direction from the drag, so the 99 downwards is ignored. The left
    // edge moves from 100 to 150 and the width shrinks from 200 to 150, which keeps the right edge
    // in place.
    EXPECT_EQ(DraggedBounds(start, phLeft, {50, 99}, {16, 16}), QRect(150, 100, 150, 100));
    // The edge opposite the held one stays fixed even at the smallest size. The bottom is at 200,
    // so a height of 16 puts the top at 184, although the drag asked for 600.
    EXPECT_EQ(DraggedBounds(start, phTop, {0, 500}, {16, 16}), QRect(100, 184, 200, 16));
    // A drag of -500 would make the width negative. It stops at the smallest width of 60, with the
    // left edge still at 100.
    EXPECT_EQ(DraggedBounds(start, phRight, {-500, 0}, {60, 16}), QRect(100, 100, 60, 100));
}

// Builds a popover filled by a panel with a label and a tree, one above the other. Each test
// states its wishes first and then calls Show, because the panels are checked for hooks once the
// popover is shown.
class PopoverDragTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        owner = std::make_unique<QWidget>();
        form = TBaseForm::Create<TPopover>(owner.get());
        auto *layout = new QVBoxLayout(form);
        // Without margins the panels reach the popover's outer edge. The mouse then meets a panel
        // and not the popover there, which is the situation these tests are about.
        layout->setContentsMargins(0, 0, 0, 0);
        panel = new QFrame(form);
        label = new QLabel(QStringLiteral("A caption"), panel);
        label->setGeometry(20, 20, 80, 20);
        tree = new QTreeWidget(form);
        new QTreeWidgetItem(tree, {QStringLiteral("one")});
        // Equal stretch gives both halves about the same height, so a point at y 60 lies well
        // inside the panel, clear of its top and bottom edges.
        layout->addWidget(panel, 1);
        layout->addWidget(tree, 1);
        form->setGeometry(200, 200, 300, 240);
    }
    void Show()
    {
        form->PrepareShow();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // Presses the left button at a point of a widget, moves by a distance
    // and lets go, as the mouse does.
    static void Drag(QWidget *on, QPoint at, QPoint by)
    {
        // The global position is worked out when each event is sent. Once the move has shifted the
        // popover, the release at the same local point lies further along on the screen, so the
        // release must end the drag without moving anything again.
        const auto send = [on](QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, QPointF(point), on->mapToGlobal(QPointF(point)), button, held, Qt::NoModifier);
            QApplication::sendEvent(on, &event);
        };
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        // During a move no button changes, so the button is none while the held buttons still
        // contain the left one.
        send(QEvent::MouseMove, at + by, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, at + by, Qt::LeftButton, Qt::NoButton);
    }

    std::unique_ptr<QWidget> owner; // frees the popover
    TPopover *form = nullptr;
    QFrame *panel = nullptr;
    QLabel *label = nullptr;
    QTreeWidget *tree = nullptr;
};

TEST_F(PopoverDragTest, AnEmptyAreaOfAPanelMovesThePopoverAndALabelDoesNot)
{
    form->SetWantMove(true);
    Show();
    ASSERT_TRUE(form->IsMoveResizeHooked(panel));
    const QPoint before = form->pos();
    // The label covers x 20 to 99 of the panel, so 150,60 is bare panel.
    Drag(panel, {150, 60}, {30, 20});
    EXPECT_EQ(form->pos(), before + QPoint(30, 20));
    Drag(label, {10, 10}, {30, 20});
    // The position is still that of the first drag: the one on the label added nothing, as labels
    // are not hooked.
    EXPECT_EQ(form->pos(), before + QPoint(30, 20));
    EXPECT_FALSE(form->IsMoveResizeHooked(label));
}

TEST_F(PopoverDragTest, OnATreeOnlyTheRoomBelowTheItemsMovesIt)
{
    form->SetWantMove(true);
    Show();
    const QPoint before = form->pos();
    // Item rectangles are in viewport coordinates, and a tree gets its mouse events through its
    // viewport, so both drags go there and not to the tree itself.
    const QRect item = tree->visualItemRect(tree->topLevelItem(0));
    Drag(tree->viewport(), item.center(), {25, 0});
    EXPECT_EQ(form->pos(), before);
    // The same x as before, but 12 above the viewport's bottom, which is below the single item.
    // Only the height decides between the two results.
    Drag(tree->viewport(), {item.center().x(), tree->viewport()->height() - 12}, {25, 0});
    EXPECT_EQ(form->pos(), before + QPoint(25, 0));
}

TEST_F(PopoverDragTest, TheOuterEdgeOfAPanelSizesThePopover)
{
    form->SetWantResize(true);
    Show();
    const QRect before = form->geometry();
    // The panel's left edge is the popover's left edge.
    Drag(panel, {3, 60}, {-40, 0});
    // The left edge goes 40 further left and the right edge stays, so the popover grows by 40 and
    // does not move as a whole.
    EXPECT_EQ(form->geometry(), before.adjusted(-40, 0, 0, 0));
    // Without WantMove the middle of the panel does nothing.
    Drag(panel, {150, 60}, {30, 20});
    EXPECT_EQ(form->geometry(), before.adjusted(-40, 0, 0, 0));
}

TEST_F(PopoverDragTest, WithoutEitherWishNothingIsHookedAndNothingMoves)
{
    Show();
    // Without a wish the panel is not even listened to, so its mouse events reach it as usual.
    EXPECT_FALSE(form->IsMoveResizeHooked(panel));
    const QPoint before = form->pos();
    Drag(panel, {150, 60}, {30, 20});
    EXPECT_EQ(form->pos(), before);
}

} // namespace
