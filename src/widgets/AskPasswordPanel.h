// One credential of the password prompt: a panel of rows (host, user name,
// password, key, passphrase, new password with its confirmation, plain
// input) built from one of the core library's password requests. Titles
// stand at the left, values in a column at 180 (96-DPI units).
//
// The request belongs to the core library. The panel reads it when it is
// laid out and writes the typed values into its value buffers only when
// ControlToObject runs (the prompt's OK): each value as zero-terminated
// UTF-8 of at most AskPasswordValueCapacity bytes, cut on a character
// boundary. The edits are cleared afterwards, so no typed secret stays in
// the window. Main thread only.
#pragma once

#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "KorInterface.h"

#include <QFrame>

class TAskPasswordPanel : public QFrame
{
    Q_OBJECT

public:
    explicit TAskPasswordPanel(QWidget *AOwner);

    libkorInterface::STAskPasswordDialogPasswordInfo *PasswordInfoHandle() const { return FPasswordInfoHandle; }
    void SetPasswordInfoHandle(libkorInterface::STAskPasswordDialogPasswordInfo *AValue) { FPasswordInfoHandle = AValue; }
    TNotifyEvent OnPasswordChanged() const { return FOnPasswordChanged; }
    void SetOnPasswordChanged(TNotifyEvent AValue) { FOnPasswordChanged = std::move(AValue); }
    bool AllowUsernameInput() const { return FAllowUsernameInput; }
    void SetAllowUsernameInput(bool AValue) { FAllowUsernameInput = AValue; }

    // Lays the rows out when a request is set.
    void PrepareShow();
    // Writes every shown edit into its value buffer (the confirmation is not
    // written), then clears the edits.
    void ControlToObject();
    // The first shown of the password, passphrase, new-password and plain
    // input edits; nil when none is shown.
    QWidget *ObtainDefaultActiveControl() const;
    // True without a new-password row; otherwise true when the new password
    // and its confirmation are both non-empty and equal.
    bool ValidatePasswords() const;

    TLabel *laHostTitle, *laHostValue;
    TLabel *laUsernameTitle, *laUsernameValue;
    TButtonedEdit *edUsernameValue;
    TLabel *laPasswordTitle;
    TButtonedEdit *edPasswordValue;
    TLabel *laKeyTitle, *laKeyValue;
    TButtonedEdit *edKeyValue;
    TLabel *laPassphraseTitle;
    TButtonedEdit *edPassphraseValue;
    TLabel *laNewPasswordTitle;
    TButtonedEdit *edNewPasswordValue;
    TLabel *laConfirmPasswordTitle;
    TButtonedEdit *edConfirmPasswordValue;
    TLabel *laNormalInputTitle;
    TButtonedEdit *edNormalInputValue;

private:
    void LayoutControls();
    void PasswordValueChange();
    int Scaled(int AValue) const;

    libkorInterface::STAskPasswordDialogPasswordInfo *FPasswordInfoHandle = nullptr;
    TNotifyEvent FOnPasswordChanged;
    bool FAllowUsernameInput = false;
};

// Copies text as zero-terminated UTF-8 into a buffer of capacity bytes (the
// zero included), cut at the last whole character that fits. Nothing for a
// nil buffer or a capacity of 0.
void WriteUtf8ToBuffer(const QString &text, char *buffer, std::size_t capacity);
