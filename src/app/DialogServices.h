// The windows that the services below the window folders need to show: the
// core library's callback table and the password prompt live beneath the
// dialogs they open, so the program hands the dialogs down once at start-up.
// Every modal dialog of these services runs through ExecModalDialog, so that
// tests can answer it in place of a user.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QDialog;

// System icon numbers the message dialogs take.
inline constexpr int IconInformation = 32516;
inline constexpr int IconWarning = 32515;
inline constexpr int IconError = 32513;

// Main thread only, each of them. A nil member shows nothing (and answers 0
// or false).
struct TDialogServices {
    // A modal box with one OK button; icon is one of the numbers above.
    void (*ShowMessageWithIcon)(const QString &text, int icon) = nullptr;
    // ShowMessageWithIcon with the error icon.
    void (*ShowErrorMessage)(const QString &text) = nullptr;
    // Two answer buttons; the first answers 6, the second 7.
    int (*ShowDialogWithButtons)(const QString &title, const QString &message, const QString &firstCaption,
                                 const QString &secondCaption, bool cancelFlag, bool defaultFlag,
                                 int icon) = nullptr;
    // A text and a link label that opens linkAddress.
    void (*ShowMessageWithLink)(const QString &title, const QString &message, const QString &linkCaption,
                                const QString &linkAddress, int icon) = nullptr;
    // The crash-report dialog for a report text.
    void (*ShowCrashErrorDialog)(const QString &report) = nullptr;
    // Creates the password dialog over the core library's two handles, shows
    // it modally in the centre of the screen and frees it; true when the user
    // confirmed.
    bool (*RunAskPasswordDialog)(void *generalInfo, void *passwordInfos) = nullptr;
};

// Main thread. Replaces the whole set.
void SetDialogServices(const TDialogServices &services);
// Main thread. The set handed down last (all nil before).
const TDialogServices &DialogServices();

// Shows dialog modally and answers its result (QDialog::exec()), or, while a
// hook is set, hands the dialog to the hook in place of exec() and answers
// what the hook answers. Afterwards the window that was active when it was
// asked (else the dialog's parent window) is active again with the control
// that had the keyboard (see TKeyboardReturn), unless the answer made another
// window active.
// Main thread only.
using ModalDialogHook = std::function<int(QDialog &dialog)>;
int ExecModalDialog(QDialog &dialog);
// Dialogs that a test answers in its own way (file dialogs, the program's
// own forms) run their exec() between these two: the window that had the
// keyboard when the dialog was asked (else the dialog's parent window) gets
// it back with its control once the dialog has gone (Done), unless the
// answer made another window active. A control that can no longer take the
// keyboard hands it to the next one of its window. Main thread only.
class TKeyboardReturn {
public:
    explicit TKeyboardReturn(const QDialog &dialog);
    void Done(QDialog &dialog);

private:
    QPointer<QWidget> FWindow;
    QPointer<QWidget> FFocus;
};
// dialog.exec() between the two above, never handed to the hook.
int ExecKeepingKeyboard(QDialog &dialog);
// Sets the hook (tests); an empty hook restores exec(). Returns the old one.
ModalDialogHook SetModalDialogHook(ModalDialogHook hook);
