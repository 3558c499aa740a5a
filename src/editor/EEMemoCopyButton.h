// TEEMemoCopyButton: the editor's copy button, a small button that floats over a control and
// copies that control's text to the clipboard; after a copy it shows the
// "copied" state for five seconds.
#pragma once

#include <QTimer>
#include <QWidget>

#include "ColorTypes.h"

class TEEMemoCopyButton : public QWidget
{
public:
    explicit TEEMemoCopyButton(QWidget *Owner);

    QWidget *RefControl() const { return FRefControl; }
    void SetRefControl(QWidget *Value) { FRefControl = Value; }
    void SetUseBorder(bool Value);
    void SetBorderColor(TColor Value);
    TColor NormalColor() const { return FNormalColor; }
    void SetNormalColor(TColor Value);
    bool IsCopied() const { return FCopied; }
    // Shows the copy state, or the copied state for five seconds.
    void UpdateStatus(bool IsCopied);

    // The text of the reference control: an editor's whole text, an edit's,
    // a label's or a memo's; empty for other controls.
    QString ReferenceText() const;

protected:
    void paintEvent(QPaintEvent *Event) override;
    void mouseReleaseEvent(QMouseEvent *Event) override;
    void enterEvent(QEnterEvent *Event) override;
    void leaveEvent(QEvent *Event) override;

private:
    QColor HoverColor() const;

    QWidget *FRefControl = nullptr;
    bool FUseBorder = false;
    TColor FBorderColor = 0;
    TColor FNormalColor = 0x00FFFFFF;
    bool FHovered = false;
    bool FCopied = false;
    bool FKeepHoverColor = false;
    QTimer FTimer;
};
