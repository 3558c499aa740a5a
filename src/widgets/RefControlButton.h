// A 24 x 24 button with a 16 x 16 picture that floats over another control
// (its reference control: an edit, a memo, a label or a code editor), placed
// just after the end of that control's text, and hidden again when the
// mouse leaves both. The mouse over it lightens it (dark theme) or darkens
// it (light theme) by 10 in every channel; with UseBorder it is a rounded
// button with a border.
//
// Sizes are 96-DPI design units. Main thread only.
#pragma once

#include "ThemeColors.h"

#include <QPointer>
#include <QWidget>

class QLabel;

class TRefControlButton : public QWidget
{
    Q_OBJECT

public:
    explicit TRefControlButton(QWidget *AOwner);

    QLabel *Image() const { return FImage; }
    QWidget *RefControl() const { return FRefControl; }
    void SetRefControl(QWidget *AControl) { FRefControl = AControl; }
    bool HideOnMouseLeave() const { return FHideOnMouseLeave; }
    void SetHideOnMouseLeave(bool AValue) { FHideOnMouseLeave = AValue; }
    bool UseBorder() const { return FUseBorder; }
    void SetUseBorder(bool AValue);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor AValue);
    TColor NormalColor() const { return FNormalColor; }
    virtual void SetNormalColor(TColor AValue);
    // The colour the button is filled with now.
    TColor Color() const { return FColor; }
    // The normal colour raised (dark) or lowered (light) by 10 per channel.
    TColor HoverColor() const;

    // The reference control's text: an edit's, a memo's, a label's or a code
    // editor's whole text; empty for any other control.
    QString RefText() const;
    // Places the button after the end of the reference control's text,
    // never past the control's right end.
    virtual void UpdatePosition();

protected:
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void Click() {}
    void SetColor(TColor AValue);
    // The text width of the reference control in its font; 0 without text.
    int RefTextWidth() const;
    int RefTextHeight() const;

    void paintEvent(QPaintEvent *AEvent) override;
    void resizeEvent(QResizeEvent *AEvent) override;
    void enterEvent(QEnterEvent *AEvent) override;
    void leaveEvent(QEvent *AEvent) override;
    void mouseReleaseEvent(QMouseEvent *AEvent) override;

private:
    void UpdateRegion();

    QLabel *FImage = nullptr;
    QPointer<QWidget> FRefControl;
    bool FHideOnMouseLeave = true;
    bool FUseBorder = false;
    TColor FBorderColor = 0;
    TColor FNormalColor = 0;
    TColor FColor = 0;
};
