// The multi-line text box of the newer windows (AI prompts, descriptions,
// comments): a memo that shows a grey hint while it is empty, can pass
// Enter and Escape on to its window as dialog keys (so its default or
// Cancel button reacts), shows its vertical scroll bar only when the text
// needs it, and scrolls WheelScrollLines + 1 lines per wheel notch when it
// wraps words. Main thread only.
#pragma once

#include "DarkThemeControls.h"

class TTextHintMemo : public TMemo
{
    Q_OBJECT

public:
    explicit TTextHintMemo(QWidget *AOwner = nullptr);

    QString TextHint() const { return FTextHint; }
    void SetTextHint(const QString &AValue);
    bool AutoUpdateScrollBars() const { return FAutoUpdateScrollBars; }
    void SetAutoUpdateScrollBars(bool AValue);
    bool ForwardEnterKey() const { return FForwardEnterKey; }
    void SetForwardEnterKey(bool AValue) { FForwardEnterKey = AValue; }
    bool ForwardEscapeKey() const { return FForwardEscapeKey; }
    void SetForwardEscapeKey(bool AValue) { FForwardEscapeKey = AValue; }
    TColor TextHintColor() const { return FTextHintColor; }
    void SetTextHintColor(TColor AValue);
    // Whether the last paint showed the hint.
    bool TextHintShowing() const { return FTextHintShowing; }

    // Shows the vertical scroll bar exactly when the visible lines are fewer
    // than the memo's lines.
    void UpdateMemoScrollBar();
    // The memo's lines as laid out, wrapped lines counted one by one.
    int LineCount() const;

protected:
    void paintEvent(QPaintEvent *AEvent) override;
    void keyPressEvent(QKeyEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void wheelEvent(QWheelEvent *AEvent) override;
    void insertFromMimeData(const QMimeData *ASource) override;

private:
    void Change();

    QString FTextHint;
    bool FAutoUpdateScrollBars = false;
    bool FForwardEnterKey = false;
    bool FForwardEscapeKey = false;
    bool FIsPasting = false;
    TColor FTextHintColor = 0x808080;
    bool FTextHintShowing = false;
};
