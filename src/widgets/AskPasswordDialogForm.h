// The password prompt the core library opens when a connection needs
// passwords that it does not store: one panel per requested credential, OK
// and Cancel.
#pragma once

#include "KorInterface.h"

#include <QDialog>
#include <QList>
#include <QString>

class QLineEdit;

class TAskPasswordDialogForm : public QDialog {
public:
    explicit TAskPasswordDialogForm(QWidget *parent = nullptr);

    // The core library's handles, set before PrepareShow: its record of the
    // connection's general information (STAskPasswordDialogGeneralInfo) and
    // its handle vector of password requests, each item a
    // STAskPasswordDialogPasswordInfo.
    void *FGeneralInfoHandle = nullptr;
    void *FPasswordInfoVectorHandle = nullptr;

    // Builds the window from the handles: the title, the top and bottom
    // messages, and one panel per request with a row for each input the
    // request names (a title that is set), filled with the request's value.
    // The host is shown, not edited; the user name is editable only when the
    // general information allows it; passwords, passphrases and new passwords
    // are hidden as they are typed.
    void PrepareShow();

    // What the user typed into one request's panel, kept when the dialog is
    // confirmed. An input the request does not name stays empty.
    struct TPasswordAnswer {
        libkorInterface::STAskPasswordDialogPasswordInfo *Request = nullptr;
        QString Username;
        QString Password;
        QString Key;
        QString Passphrase;
        QString NewPassword;
        QString NormalInput;
    };
    // The answers stored by the last confirmation, one per request in request
    // order; empty before it.
    const QList<TPasswordAnswer> &StoredAnswers() const { return FAnswers; }

    // OK: stores the typed values, then closes with the OK result.
    void accept() override;

private:
    struct TPasswordPanel {
        libkorInterface::STAskPasswordDialogPasswordInfo *Request = nullptr;
        QLineEdit *Username = nullptr;
        QLineEdit *Password = nullptr;
        QLineEdit *Key = nullptr;
        QLineEdit *Passphrase = nullptr;
        QLineEdit *NewPassword = nullptr;
        QLineEdit *NormalInput = nullptr;
    };

    void StoreValues();

    QList<TPasswordPanel> FPanels;
    QList<TPasswordAnswer> FAnswers;
};

// Creates the dialog without an owner, gives it the two handles, prepares it,
// places it in the centre of the screen and shows it modally (through
// ExecModalDialog); the dialog is freed afterwards in every case. True when
// the user confirmed it. Main thread only.
bool RunAskPasswordDialog(void *generalInfo, void *passwordInfos);
