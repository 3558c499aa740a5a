// A small borderless button that floats over a text control and copies the
// control's text to the clipboard as plain text. After a click it shows its
// copied state (picture "BTN_COPIED", hint "Copied") for five seconds before
// it returns to "BTN_COPY_TO_CLIPBOARD". With HideOnMouseLeave it hides
// itself when the mouse leaves it and is not over the reference control.
// Sizes are 96-DPI units: 24 x 24 with a 16 x 16 picture.
#pragma once

#include "ThemeColors.h"

#include <QPointer>
#include <QToolButton>

class QTimer;

class TCopyToClipboardButton : public QToolButton
{
    Q_OBJECT

public:
    explicit TCopyToClipboardButton(QWidget *AOwner);

    QWidget *RefControl() const { return FRefControl; }
    void SetRefControl(QWidget *AControl) { FRefControl = AControl; }
    bool HideOnMouseLeave() const { return FHideOnMouseLeave; }
    void SetHideOnMouseLeave(bool AValue) { FHideOnMouseLeave = AValue; }
    TColor NormalColor() const { return FNormalColor; }
    virtual void SetNormalColor(TColor AValue);
    bool Copied() const { return FCopied; }

    // Places the button against the right end of the reference control's
    // text, inside the control.
    virtual void UpdatePosition();
    // The reference control's whole text: a label's caption, an edit's or a
    // memo's text.
    QString RefText() const;

protected:
    void leaveEvent(QEvent *AEvent) override;

private:
    void CopyClick();
    void ShowState(bool ACopied);

    QPointer<QWidget> FRefControl;
    bool FHideOnMouseLeave = true;
    bool FCopied = false;
    TColor FNormalColor = clBtnFace;
    QTimer *FCopiedTimer = nullptr;
};
