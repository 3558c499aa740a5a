// Smooth scrolling: a wheel notch glides to the position one notch away and
// ends exactly there, notches during a glide add up within the range, an
// area with nothing to scroll consumes the wheel without moving, and the
// scroller of a tree view moves its bar; a collection frame's scroll boxes
// glide along their own bar, each created box getting a scroller of its own.
#include "ChartsSmoothScroll.h"

#include "ZelmoraCollectionControls.h"
#include "ZelmoraCollectionFrame.h"

#include <QApplication>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTreeView>
#include <QWheelEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// Stands in for a scrollable control: the scroller reads and moves these values through callbacks,
// and the counters record its begin and end hooks.
struct Scrolled {
    int position = 0;
    int min = 0;
    int max = 1000;
    int notch = 60; // three lines of 20 pixels
    int begins = 0;
    int ends = 0;
};

class CountingScroll : public TChartsSmoothScroll {
public:
    // The callbacks hold a reference to s, so each test declares its Scrolled before the scroller
    // and it is destroyed after it. They capture the parameter rather than FScrolled, which is not
    // yet bound while the base class is being constructed.
    CountingScroll(QWidget *control, Scrolled &s)
        : TChartsSmoothScroll(
              control, [&s] { return s.position; }, [&s](int p) { s.position = p; }, [&s] { return s.min; },
              [&s] { return s.max; }, [&s](Qt::KeyboardModifiers) { return s.notch; }),
          FScrolled(s)
    {
    }

protected:
    void BeginScroll() override { ++FScrolled.begins; }
    void EndScroll() override { ++FScrolled.ends; }

private:
    Scrolled &FScrolled;
};

// Steps the glide as a 12 ms timer would until it ends.
int glide(TChartsSmoothScroll &scroll)
{
    int steps = 0;
    // The limit of 1000 steps, 12 seconds of glide time, makes a glide that never ends fail a
    // check instead of hanging the test.
    while (scroll.Gliding() && steps < 1000) {
        scroll.Step(0.012);
        ++steps;
    }
    return steps;
}

TEST(SmoothScrollTest, OneNotchDownGlidesToSixtyAndEndsExactlyThere)
{
    QWidget control;
    Scrolled s;
    CountingScroll scroll(&control, s);
    // A delta of 120 is one wheel notch in Qt, and a negative one scrolls down, so the target is 0
    // + 60.
    scroll.Wheel(-120, Qt::NoModifier);
    EXPECT_TRUE(scroll.Gliding());
    scroll.Step(0.012);
    // After a single step the position must lie strictly between start and target, which rules out
    // a jump straight to the end.
    EXPECT_GT(s.position, 0);
    EXPECT_LT(s.position, 60);
    glide(scroll);
    EXPECT_FALSE(scroll.Gliding());
    EXPECT_EQ(s.position, 60);
    EXPECT_EQ(s.begins, 1);
    EXPECT_EQ(s.ends, 1);
}

TEST(SmoothScrollTest, NotchesDuringAGlideAddUpAndStayInTheRange)
{
    struct Case {
        const char *name;
        int start;
        int delta;
        int expected;
    };
    // Three notches are 180 pixels. From 900 that would be 1080, held at the maximum of 1000; from
    // 100 upwards it would be -80, held at 0.
    const Case cases[] = {
        {"three notches down", 0, -120, 180},
        {"three notches down near the end", 900, -120, 1000},
        {"three notches up near the start", 100, 120, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget control;
        Scrolled s;
        s.position = c.start;
        CountingScroll scroll(&control, s);
        for (int i = 0; i < 3; ++i) {
            scroll.Wheel(c.delta, Qt::NoModifier);
            // One step between the notches makes the next one arrive in mid-glide. It has to add
            // to the earlier target and not to the position reached so far, or the sum would fall
            // short of 180.
            scroll.Step(0.012);
        }
        glide(scroll);
        EXPECT_EQ(s.position, c.expected);
        EXPECT_EQ(s.begins, 1) << "one glide";
    }
}

TEST(SmoothScrollTest, NothingToScrollConsumesTheWheelWithoutMoving)
{
    QWidget control;
    Scrolled s;
    // With minimum and maximum both 0 there is no way to go in either direction.
    s.max = 0;
    CountingScroll scroll(&control, s);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Sent as a real event to the control, to show that it is accepted and therefore not passed on
    // to a parent widget.
    EXPECT_TRUE(QApplication::sendEvent(&control, &wheel) && wheel.isAccepted());
    EXPECT_FALSE(scroll.Gliding());
    EXPECT_EQ(s.position, 0);
    // The end hook runs although no glide was started, so an override must not count on a glide
    // having taken place.
    EXPECT_EQ(s.ends, 1);
}

TEST(SmoothScrollTest, ATreeViewGlidesAlongItsVerticalBar)
{
    QStandardItemModel model;
    for (int i = 0; i < 200; ++i)
        model.appendRow(new QStandardItem(QStringLiteral("row %1").arg(i)));
    QTreeView tree;
    tree.setModel(&model);
    tree.resize(200, 200);
    tree.show();
    // The tree needs its layout before the bar has a range, and without a range the wheel would
    // start no glide.
    QApplication::processEvents();
    auto *scroll = new TChartsVTreeSmoothScroll(&tree);
    ASSERT_GT(tree.verticalScrollBar()->maximum(), 0);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    // Wheel events of an item view arrive at its viewport, so the event is sent there and not to
    // the tree.
    QApplication::sendEvent(tree.viewport(), &wheel);
    ASSERT_TRUE(scroll->Gliding());
    // With 3 lines and rows 20 pixels high this is 60. The bar's value is compared with pixels, so
    // the bar must be counting pixels and not rows.
    const int expected = QApplication::wheelScrollLines() * tree.sizeHintForRow(0);
    glide(*scroll);
    EXPECT_EQ(tree.verticalScrollBar()->value(), expected);
}

QWheelEvent notch(int delta)
{
    return QWheelEvent(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
}

TEST(SmoothScrollTest, AScrollBoxGlidesAlongTheBarOfItsOrientationAndReportsEachMove)
{
    struct Case {
        const char *name;
        TZelmoraCollectionFrameOrientation orientation;
        int range;
        int expected;
    };
    // A 200 x 100 box with a notch of 60.
    const Case cases[] = {
        {"vertical", cfVertical, 1000, 60},
        {"horizontal", cfHorizontal, 1000, 60},
        {"vertical, near the end of its range", cfVertical, 130, 30},
        {"content that fits", cfVertical, 90, 0},
    };
    // The box is 100 high, so a range of 130 leaves 30 to scroll and the notch of 60 stops there,
    // while a range of 90 fits and leaves 0. The horizontal case has 1000 - 200 = 800 to go and
    // gets its full notch.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TZelmoraCollectionScrollBox box;
        box.resize(200, 100);
        box.show();
        QApplication::processEvents();
        const bool horizontal = c.orientation != cfVertical;
        box.FOrientation = c.orientation;
        box.SetRange(horizontal, c.range);
        box.SetIncrement(horizontal, 60);
        int scrolls = 0;
        box.FOnScroll = [&](QObject *sender) {
            EXPECT_EQ(sender, &box);
            ++scrolls;
        };
        bool ownHandler = false;
        // Set before the scroller is attached, which must clear it; a handler left in place would
        // answer the same wheel event as well.
        box.OnMouseWheel = [&](QObject *, TShiftState, int, QPoint, bool &) { ownHandler = true; };
        auto *scroll = new TChartsZelmoraCollectionScrollBoxSmoothScroll(&box);
        EXPECT_FALSE(box.OnMouseWheel);

        QWheelEvent wheel = notch(-120);
        QApplication::sendEvent(box.viewport(), &wheel);
        glide(*scroll);
        EXPECT_EQ(box.Position(horizontal), c.expected);
        EXPECT_EQ(box.Position(!horizontal), 0);
        // A move must be reported at least once, and content that fits must cause no report at
        // all.
        EXPECT_EQ(scrolls > 0, c.expected > 0);
        EXPECT_FALSE(ownHandler);
    }
}

TEST(SmoothScrollTest, AFrameGivesEveryScrollBoxItCreatesAScrollerAndFreesItWithTheBox)
{
    QWidget window;
    window.resize(400, 200);
    auto *frame = new TZelmoraCollectionFrame(&window, cfDefault);
    frame->setGeometry(0, 0, 400, 200);
    int views = 2;
    // Reads views at the time of the call, so changing the variable and refreshing is enough to
    // make the frame show more or fewer boxes.
    frame->OnObtainCollectionSize = [&] { return views; };
    frame->OnObtainCollectionItemSize = [](int) { return 3; };
    window.show();
    frame->PrepareShow();
    frame->RefreshCollectionFrame();
    const QList<TZelmoraCollectionScrollBox *> before = frame->ScrollBoxList();
    ASSERT_EQ(before.size(), 2);

    {
        // Lives only in this block, so that the checks after it see the frame once the attachment
        // is destroyed.
        TChartsZelmoraCollectionFrameSmoothScroll attachment(frame);
        for (TZelmoraCollectionScrollBox *box : before)
            EXPECT_EQ(attachment.ScrollerOf(box), nullptr) << "boxes made before are left alone";
        views = 3;
        frame->RefreshCollectionFrame();
        const QList<TZelmoraCollectionScrollBox *> after = frame->ScrollBoxList();
        ASSERT_EQ(after.size(), 3);
        // The two boxes from before had no scroller, yet now each box must have one, so the test
        // counts on the refresh creating all three anew.
        for (TZelmoraCollectionScrollBox *box : after) {
            EXPECT_NE(attachment.ScrollerOf(box), nullptr);
            EXPECT_FALSE(box->OnMouseWheel);
        }
        views = 1;
        frame->RefreshCollectionFrame();
        // Boxes that left the frame may be destroyed by now. Their pointers serve only as keys for
        // the lookup and must not be dereferenced.
        for (TZelmoraCollectionScrollBox *box : after)
            if (!frame->ScrollBoxList().contains(box))
                EXPECT_EQ(attachment.ScrollerOf(box), nullptr);
    }
    // The attachment has to clear both callbacks when it goes, because the refresh below creates
    // boxes again and would otherwise call into a destroyed object.
    EXPECT_FALSE(frame->OnAfterCreateScrollBox);
    EXPECT_FALSE(frame->OnBeforeDestroyScrollBox);
    views = 2;
    frame->RefreshCollectionFrame();
    EXPECT_EQ(frame->ScrollBoxList().size(), 2) << "the frame lives on without the attachment";
}

} // namespace
