// Grid zoom of the data viewer: the step table, the floating panel's three
// states (hidden, shown for a while, held by its toggle) and the click
// outside it.
#include "DataEditFrameFixture.h"

#include "GridZoomWatcher.h"

#include <QScrollBar>
#include <QStyle>
#include <QTimer>

namespace {

// One press of a zoom button: the ratio before it, the direction, and the ratio expected
// afterwards.
struct StepCase {
    double from;
    bool up;
    double to;
};

} // namespace

TEST_F(DataEditFrameTest, ZoomStepsThroughTheTableAndStopsAtItsEnds)
{
    // The first pair leaves 1.0 in both directions; 2.0 and 0.5 are the ends, where a further step
    // changes nothing.
    for (const StepCase &c : {StepCase{1.0, true, 1.1}, StepCase{1.0, false, 0.9}, StepCase{2.0, true, 2.0},
                              StepCase{0.5, false, 0.5}, StepCase{1.25, true, 1.5},
                              // Between two steps: the neighbouring step in that direction.
                              StepCase{1.3, true, 1.5}, StepCase{1.3, false, 1.25}}) {
        // A ratio that is not in the step table, such as 1.3, is kept as given and not rounded to
        // a step. The cases between two steps rely on this.
        frame->SetGridZoomRatio(c.from);
        ASSERT_DOUBLE_EQ(frame->GetGridZoomRatio(), c.from);
        if (c.up)
            frame->btGridZoomInClick();
        else
            frame->btGridZoomOutClick();
        EXPECT_DOUBLE_EQ(frame->GetGridZoomRatio(), c.to) << c.from << (c.up ? " in" : " out");
    }
    // The last case of the loop went from 1.3 down to 1.25, so 1.25 is what must still stand after
    // the two ignored calls.
    frame->SetGridZoomRatio(0.0);
    frame->SetGridZoomRatio(-1.0);
    EXPECT_DOUBLE_EQ(frame->GetGridZoomRatio(), 1.25) << "a ratio of 0 or less is ignored";
}

TEST_F(DataEditFrameTest, ZoomPanelShowsThePercentageAndResetTakesTheCurrentOption)
{
    frame->show();
    for (const auto &[ratio, label] : {std::pair{1.1, "110%"}, std::pair{0.75, "75%"}, std::pair{2.0, "200%"}}) {
        frame->SetGridZoomRatio(ratio);
        EXPECT_EQ(frame->laGridZoom->text(), label);
    }
    const qint32 saved = ZelmoraOptions.GridZoom;
    // The option changes after the viewer was made, and the reset still lands on 1.25: it reads
    // the option at the moment of the click. The old value goes back before the checks, since the
    // options are global.
    ZelmoraOptions.GridZoom = 125;
    frame->btGridZoomResetClick();
    ZelmoraOptions.GridZoom = saved;
    EXPECT_DOUBLE_EQ(frame->GetGridZoomRatio(), 1.25);
    EXPECT_DOUBLE_EQ(frame->NGrid->ZoomRatio, 1.25);
}

TEST_F(DataEditFrameTest, ZoomPanelIsHiddenShownOrHeld)
{
    frame->show();
    QWidget *panel = frame->PanelGridZoom;
    QTimer *timer = frame->tiGridZoomPanel;
    EXPECT_FALSE(panel->isVisible());

    // Shown: every zoom change, even to the same ratio, starts the timer afresh.
    frame->SetGridZoomRatio(1.0);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(GridZoomWatcher::Installed());
    // The timer is stopped by hand; otherwise the next check could not tell a restarted timer from
    // one that was still running.
    timer->stop();
    frame->SetGridZoomRatio(1.0);
    EXPECT_TRUE(timer->isActive());
    // ... and the timer hides it.
    timer->start(1);
    QElapsedTimer waited;
    waited.start();
    // The interval was cut to 1 ms, so the panel normally goes at once. The limit of 20 seconds
    // keeps a panel that stays from hanging the test.
    while (panel->isVisible() && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(GridZoomWatcher::Installed()) << "no watcher while no panel shows";

    // Held: the toggle keeps it; zooming changes only the label.
    frame->btGridZoomIcon->click();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(timer->isActive());
    // The ratio is still 1.0 here, so one step in gives the 110% checked below.
    frame->btGridZoomInClick();
    EXPECT_EQ(frame->laGridZoom->text(), "110%");
    EXPECT_FALSE(timer->isActive());
    // A click on the panel keeps it; one outside hides it and raises the toggle.
    GridZoomWatcher::MouseAt(panel->mapToGlobal(QPoint(2, 2)));
    EXPECT_TRUE(panel->isVisible());
    // The point lies near the grid's top left corner, away from the panel.
    GridZoomWatcher::MouseAt(frame->NGrid->mapToGlobal(QPoint(5, 5)));
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(frame->btGridZoomIcon->isChecked());

    // Raising the toggle hides a held panel.
    frame->btGridZoomIcon->click();
    ASSERT_TRUE(panel->isVisible());
    frame->btGridZoomIcon->click();
    EXPECT_FALSE(panel->isVisible());
}

TEST_F(DataEditFrameTest, AClickOutsideTwoPanelsHidesTheOneOfTheLastWatchedControlFirst)
{
    auto *second = new TDataEditFrame(nullptr, nullptr);
    second->resize(600, 400);
    frame->show();
    second->show();
    frame->SetGridZoomRatio(1.1);
    // The second viewer is zoomed last, so its panel is the last one watched and has to go first.
    second->SetGridZoomRatio(1.1);
    ASSERT_TRUE(frame->PanelGridZoom->isVisible());
    ASSERT_TRUE(second->PanelGridZoom->isVisible());
    const QPoint outside = frame->NGrid->mapToGlobal(QPoint(3, 3));
    // One click hides one panel: the first viewer's panel stays until the same point is clicked
    // again, although that point was outside both from the start.
    GridZoomWatcher::MouseAt(outside);
    EXPECT_TRUE(frame->PanelGridZoom->isVisible());
    EXPECT_FALSE(second->PanelGridZoom->isVisible());
    GridZoomWatcher::MouseAt(outside);
    EXPECT_FALSE(frame->PanelGridZoom->isVisible());
    delete second;
    EXPECT_FALSE(GridZoomWatcher::Installed());
}

TEST_F(DataEditFrameTest, ZoomPanelKeepsClearOfTheScrollBarAndTheEdges)
{
    frame->show();
    frame->SetGridZoomRatio(1.1);
    QWidget *panel = frame->PanelGridZoom;
    const int margin = frame->NGrid->ScaleValue(10);
    const int right = frame->PanelGrid->width() - panel->x() - panel->width();
    // A scroll bar whose minimum equals its maximum has nothing to scroll and takes no room from
    // the panel. With a range, the panel moves left by the bar's width as well.
    const bool vertical = frame->NGrid->verticalScrollBar()->minimum() != frame->NGrid->verticalScrollBar()->maximum();
    EXPECT_EQ(right, vertical ? margin + frame->style()->pixelMetric(QStyle::PM_ScrollBarExtent) : margin);
    // An area of 40 by 30 leaves no room for the panel at its usual place, so its position has to
    // stop at the margin on both axes.
    frame->PanelGrid->resize(40, 30);
    frame->PositionGridZoomPanel();
    EXPECT_EQ(panel->x(), margin) << "never closer to the left edge than the margin";
    EXPECT_EQ(panel->y(), margin);
}
