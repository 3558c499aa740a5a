// Which panes of the stage area are shown, and what a focus mode brings
// back. A stage shows three panes side by side (input preview, stage
// editor, output preview); the Source node shows its sample preview beside
// its options. The last shown stage pane cannot be hidden. Maximizing a
// pane hides the others and remembers them; the same button restores
// exactly those.
//
// The split of the stage panes is kept as ratios of the available width, in
// the forms the window stores (thousandths).
#pragma once

#include <QHash>

enum TExpandPanel { epSourceRight = 0, epStageLeft = 1, epStageBottom = 2, epStageRight = 3 };

class TAggregationPipelinePaneStates {
public:
    TAggregationPipelinePaneStates();

    bool Shown(TExpandPanel pane) const { return FStates.value(pane, true); }
    // Hides or shows a pane; false when the toggle was refused (the last
    // stage pane stays).
    bool Toggle(TExpandPanel pane);
    // The pane is the only stage pane shown: its focus button restores.
    bool IsMaximized(TExpandPanel pane) const;
    // Maximizes a stage pane, or restores what was shown before.
    void FocusMode(TExpandPanel pane);

    // Width ratios: input and output while all three show, input while input
    // and editor show, output while editor and output or input and output.
    double InputRatioABC = 1.0 / 3;
    double OutputRatioABC = 1.0 / 3;
    double InputRatioAB = 0.5;
    double OutputRatioBC = 0.5;
    double OutputRatioAC = 0.5;
    // Records the widths of the shown stage panes as the ratios of the
    // current combination.
    void SplitterMoved(int inputWidth, int editorWidth, int outputWidth);
    // Widths for the shown stage panes out of total.
    void Widths(int total, int &input, int &editor, int &output) const;

    static int ToThousandths(double ratio) { return int(ratio * 1000); }
    static double FromThousandths(int value, double fallback)
    {
        return value > 0 && value < 1000 ? value / 1000.0 : fallback;
    }

private:
    int ShownStagePanes() const;
    QHash<int, bool> FStates;
    QHash<int, bool> FPreviousStates;
};
