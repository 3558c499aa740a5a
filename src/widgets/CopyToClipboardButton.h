// A reference-control button that copies the reference control's text to
// the clipboard as plain text. After a copy it shows its copied state
// (picture "BTN_COPIED", hint "Copied") for five seconds before it returns
// to "BTN_COPY_TO_CLIPBOARD" and "Copy to Clipboard"; while copied it keeps
// the hover colour. A control without a text source copies nothing.
#pragma once

#include "RefControlButton.h"

class QTimer;

class TCopyToClipboardButton : public TRefControlButton
{
    Q_OBJECT

public:
    explicit TCopyToClipboardButton(QWidget *AOwner);

    void SetNormalColor(TColor AValue) override;
    void UpdatePosition() override;
    // Shows the copied state (and starts its five seconds) or the copy state.
    void UpdateStatus(bool AIsCopied);
    bool Copied() const { return FCopied; }
    // Whether the five seconds of the copied state are running.
    bool CopiedTimerActive() const;

protected:
    void Click() override;

private:
    QTimer *FTimer = nullptr;
    bool FKeepHoverColor = false;
    bool FCopied = false;
};

// A value control with a copy button that shows while the pointer is over
// it: the button is made in parent, hidden, with the normal colour given,
// and filter watches the control (and a memo's viewport). The filter passes
// Enter and Leave events on to FollowPointerForCopyButton. The button may go
// before its control: the control then has no button any more.
TCopyToClipboardButton *AttachCopyButton(QWidget *parent, QWidget *control, QObject *filter, TColor normalColor);
// The button attached to control (a memo for its viewport), or nil.
TCopyToClipboardButton *AttachedCopyButton(QWidget *control);
// Shows the attached button of watched on Enter; hides it on Leave unless
// the pointer is still inside the control (over the button, say).
void FollowPointerForCopyButton(QObject *watched, int eventType);
