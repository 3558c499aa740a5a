// The stage panes: the last one stays, a focus mode brings back what was
// shown, and the split is kept as ratios in thousandths.
#include "AggregationPipelinePaneStates.h"

#include <gtest/gtest.h>

TEST(AggregationPipelinePaneStates, TheLastStagePaneCannotBeHidden)
{
    TAggregationPipelinePaneStates panes;
    EXPECT_TRUE(panes.Toggle(epStageLeft));
    EXPECT_TRUE(panes.Toggle(epStageRight));
    EXPECT_FALSE(panes.Toggle(epStageBottom)); // the editor alone stays
    EXPECT_TRUE(panes.Shown(epStageBottom));
    EXPECT_TRUE(panes.IsMaximized(epStageBottom));
    // The sample preview of the Source node is not a stage pane.
    EXPECT_TRUE(panes.Toggle(epSourceRight));
    EXPECT_FALSE(panes.Shown(epSourceRight));
}

TEST(AggregationPipelinePaneStates, AFocusModeRestoresExactlyThePanesShownBefore)
{
    TAggregationPipelinePaneStates panes;
    panes.Toggle(epStageLeft); // input hidden: editor and output shown
    panes.FocusMode(epStageRight);
    EXPECT_FALSE(panes.Shown(epStageLeft));
    EXPECT_FALSE(panes.Shown(epStageBottom));
    EXPECT_TRUE(panes.IsMaximized(epStageRight));
    panes.FocusMode(epStageRight);
    EXPECT_FALSE(panes.Shown(epStageLeft));
    EXPECT_TRUE(panes.Shown(epStageBottom));
    EXPECT_TRUE(panes.Shown(epStageRight));
}

TEST(AggregationPipelinePaneStates, SplitsAreRatiosOfTheShownCombinationKeptInThousandths)
{
    TAggregationPipelinePaneStates panes;
    int input = 0, editor = 0, output = 0;
    panes.Widths(900, input, editor, output);
    EXPECT_EQ(TAggregationPipelinePaneStates::ToThousandths(panes.InputRatioABC), 333);
    EXPECT_EQ(input + editor + output, 900);
    EXPECT_EQ(input, 300);

    panes.SplitterMoved(450, 225, 225); // all three shown: only the ABC ratios change
    EXPECT_EQ(TAggregationPipelinePaneStates::ToThousandths(panes.InputRatioABC), 500);
    EXPECT_EQ(TAggregationPipelinePaneStates::ToThousandths(panes.OutputRatioABC), 250);
    EXPECT_DOUBLE_EQ(panes.InputRatioAB, 0.5);

    panes.Toggle(epStageRight); // input and editor
    panes.SplitterMoved(200, 600, 0);
    EXPECT_EQ(TAggregationPipelinePaneStates::ToThousandths(panes.InputRatioAB), 250);
    panes.Toggle(epStageRight);
    panes.Widths(1000, input, editor, output);
    EXPECT_EQ(input, 500); // back to the three-pane proportions

    EXPECT_DOUBLE_EQ(TAggregationPipelinePaneStates::FromThousandths(333, 0.5), 0.333);
    EXPECT_DOUBLE_EQ(TAggregationPipelinePaneStates::FromThousandths(0, 0.5), 0.5);
    EXPECT_DOUBLE_EQ(TAggregationPipelinePaneStates::FromThousandths(1200, 0.5), 0.5);
}
