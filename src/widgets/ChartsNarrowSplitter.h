// A narrow splitter: one handle of a QSplitter painted as a continuation of
// the pane next to it, in that pane's colour with a one-pixel line on the far
// edge, and in a scroll bar's track colour where the pane shows its scroll bar
// against the handle. Dragging the handle resizes exactly as before; only the
// painting changes. The pane's scroll bars are re-checked whenever the event
// loop goes idle and the handle repaints only when they changed.
// Main thread only; the object is a child of the handle and goes with it.
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QSplitter;
class QSplitterHandle;
class QWidget;

class TChartsNarrowSplitter : public QObject
{
public:
    // Reports whether the target shows its vertical and its horizontal
    // scroll bar; both are false beforehand.
    using TChartsNarrowSplitterObtainScrollBarStatesProc =
        std::function<void(TChartsNarrowSplitter *Sender, bool &AVertical, bool &AHorizontal)>;

    enum TAlign { alLeft, alRight, alTop, alBottom };

    // Takes over the painting of ASource, the handle next to
    // TargetControlNextToSplitter (one of the two panes it separates, or a
    // control inside one, such as the tree that fills it). Without
    // a procedure the scroll bars are read from the target when it is a
    // scroll area. A nil handle, or a target that is not next to it, does
    // nothing and gives nil.
    static TChartsNarrowSplitter *ReplaceSplitter(QSplitterHandle *ASource, QWidget *TargetControlNextToSplitter,
                                                  TChartsNarrowSplitterObtainScrollBarStatesProc
                                                      ObtainScrollBarStatesProc = {});

    TAlign Align() const { return FAlign; }
    QWidget *TargetControl() const { return FTargetControl; }

    // The idle check: reads the target's scroll bars and repaints on a change.
    void CheckScrollBars();

protected:
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    TChartsNarrowSplitter(QSplitterHandle *AHandle, QWidget *ATarget, TAlign AAlign,
                          TChartsNarrowSplitterObtainScrollBarStatesProc AProc);
    bool IsVertical() const { return FAlign == alLeft || FAlign == alRight; }
    void Paint();

    QPointer<QSplitterHandle> FHandle;
    QPointer<QWidget> FTargetControl;
    TAlign FAlign;
    TChartsNarrowSplitterObtainScrollBarStatesProc FObtainScrollBarStatesProc;
    bool FLastMainScroll = false;
    bool FLastCrossScroll = false;
};

// Shows or hides the first pane of a vertical splitter, a panel over the rest
// whose handle lies under it. Hidden, the pane's height is kept in keptHeight;
// shown again, it comes back at that height (initialHeight the first time).
void SetSplitterTopPaneVisible(QSplitter *splitter, bool visible, int &keptHeight, int initialHeight);
