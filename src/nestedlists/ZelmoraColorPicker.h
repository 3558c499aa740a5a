// TZelmoraColorPicker: the compact colour strip that hangs under a colour
// cell of the name-value grid: eight swatches and the flat buttons
// "Default" and "More". It reports a choice through ColorPickerCallback,
// always as an opaque colour (top byte 0xFF, black included), asks the
// caller to restore its default through ColorPickerResetColor, and closes
// itself after either, or when it loses activation; the popup base frees
// it then. While the system colour dialog of "More" is open the strip stays
// open. Unset callbacks are skipped. Main thread only.
#pragma once

#include "PopupForm.h"
#include "ThemeColors.h"

#include <QFrame>

#include <functional>

class QToolButton;

// One swatch: a 1-pixel frame a shade darker than its colour, or, while
// highlighted, a yellow-to-orange ring.
class TColorButton : public QFrame
{
    Q_OBJECT

public:
    explicit TColorButton(QWidget *AParent = nullptr);
    TColor Color() const { return FColor; }
    void SetColor(TColor AValue);
    bool Highlight() const { return FHighlight; }
    void SetHighlight(bool AValue);
    // The frame colour of a swatch that is not highlighted.
    static TColor FrameColor(TColor AColor);

protected:
    void paintEvent(QPaintEvent *AEvent) override;

private:
    TColor FColor = 0;
    bool FHighlight = false;
};

using TColorPickerResetColor = std::function<void()>;
using TColorPickerCallback = std::function<void(TColor AColor)>;

class TZelmoraColorPicker : public TPopupForm
{
    Q_OBJECT

public:
    explicit TZelmoraColorPicker(QWidget *AOwner);

    QFrame *PanelBorder;
    QFrame *Panel1;
    QToolButton *sbDefault;
    QToolButton *sbMore;

    void SetColorPickerResetColor(TColorPickerResetColor AValue) { FColorPickerResetColor = std::move(AValue); }
    void SetColorPickerCallback(TColorPickerCallback AValue) { FColorPickerCallback = std::move(AValue); }
    void SetDefaultColor(TColor AValue) { FDefaultColor = AValue; }

    // Makes the eight swatches; called once after the properties are set.
    void PrepareShow();
    QList<TColorButton *> Swatches() const { return FSwatches; }

    void ApplyTheme() override;

    void sbDefaultClick();
    void sbMoreClick();
    void ColorButtonClick(TColorButton *AButton);
    void ColorButtonMouseEnter(TColorButton *AButton);
    void ColorButtonMouseLeave(TColorButton *AButton);

protected:
    bool event(QEvent *AEvent) override;
    bool eventFilter(QObject *AWatched, QEvent *AEvent) override;

private:
    bool FDisableWMActivate = false;
    TColorPickerResetColor FColorPickerResetColor;
    TColorPickerCallback FColorPickerCallback;
    TColor FDefaultColor = 0;
    QList<TColorButton *> FSwatches;
};
