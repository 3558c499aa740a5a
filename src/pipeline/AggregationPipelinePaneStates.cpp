/*
 * Keeps which panes are shown and how the stage panes share the width. Toggle and FocusMode change
 * FStates; SplitterMoved stores ratios for the current combination of shown panes, and Widths
 * turns them back into pixels, so a combination shown again gets its former split.
 */
#include "AggregationPipelinePaneStates.h"

#include <cmath>

namespace {

constexpr TExpandPanel StagePanes[] = {epStageLeft, epStageBottom, epStageRight};

} // namespace

TAggregationPipelinePaneStates::TAggregationPipelinePaneStates()
{
    // Runs over the enum's values 0 to 3, so a new pane must stay within that unbroken range.
    for (int pane = epSourceRight; pane <= epStageRight; ++pane)
        FStates[pane] = FPreviousStates[pane] = true;
}

int TAggregationPipelinePaneStates::ShownStagePanes() const
{
    int shown = 0;
    for (TExpandPanel pane : StagePanes)
        shown += Shown(pane) ? 1 : 0;
    return shown;
}

bool TAggregationPipelinePaneStates::Toggle(TExpandPanel pane)
{
    if (pane == epSourceRight) {
        FStates[pane] = !Shown(pane);
        return true;
    }
    if (Shown(pane) && ShownStagePanes() == 1)
        return false;
    FStates[pane] = !Shown(pane);
    return true;
}

bool TAggregationPipelinePaneStates::IsMaximized(TExpandPanel pane) const
{
    return pane != epSourceRight && Shown(pane) && ShownStagePanes() == 1;
}

void TAggregationPipelinePaneStates::FocusMode(TExpandPanel pane)
{
    if (pane == epSourceRight)
        return;
    if (IsMaximized(pane)) {
        // Restores the panes remembered when one was last maximized, or all three before that. The
        // pane itself stays shown even if it was hidden then.
        for (TExpandPanel other : StagePanes)
            FStates[other] = other == pane || FPreviousStates.value(other, true);
        return;
    }
    for (TExpandPanel other : StagePanes) {
        FPreviousStates[other] = Shown(other);
        FStates[other] = other == pane;
    }
}

void TAggregationPipelinePaneStates::SplitterMoved(int inputWidth, int editorWidth, int outputWidth)
{
    const bool a = Shown(epStageLeft), b = Shown(epStageBottom), c = Shown(epStageRight);
    const double total = (a ? inputWidth : 0) + (b ? editorWidth : 0) + (c ? outputWidth : 0);
    if (total <= 0)
        return;
    // Widths of 200, 500 and 300 store 0.2 and 0.3. A single shown pane stores nothing, so the
    // ratios survive a focus mode.
    if (a && b && c) {
        InputRatioABC = inputWidth / total;
        OutputRatioABC = outputWidth / total;
    } else if (a && b) {
        InputRatioAB = inputWidth / total;
    } else if (b && c) {
        OutputRatioBC = outputWidth / total;
    } else if (a && c) {
        OutputRatioAC = outputWidth / total;
    }
}

void TAggregationPipelinePaneStates::Widths(int total, int &input, int &editor, int &output) const
{
    const bool a = Shown(epStageLeft), b = Shown(epStageBottom), c = Shown(epStageRight);
    input = editor = output = 0;
    if (a && b && c) {
        input = int(std::lround(total * InputRatioABC));
        output = int(std::lround(total * OutputRatioABC));
        // The editor takes the remainder, so rounding loses no pixel: 1000 in thirds gives 333,
        // 334 and 333.
        editor = total - input - output;
    } else if (a && b) {
        input = int(std::lround(total * InputRatioAB));
        editor = total - input;
    } else if (b && c) {
        output = int(std::lround(total * OutputRatioBC));
        editor = total - output;
    } else if (a && c) {
        output = int(std::lround(total * OutputRatioAC));
        input = total - output;
    } else {
        (a ? input : b ? editor : output) = total;
    }
}
