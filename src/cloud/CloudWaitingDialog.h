// TCloudWaitingDialog: the waiting dialog of a browser sign-in or a
// sign-out, with a Cancel button. The outcome handlers close it with
// CloseByOutcome; RunModal then answers false, so the caller tells the
// user's cancel (true) apart from an ending that came by itself.
//
// When the browser could not be opened, the dialog shows the address the
// user must open, read-only, with a button that copies it.
#pragma once

#include "WaitingDialog.h"

class QLineEdit;
class QPushButton;

class TCloudWaitingDialog : public TWaitingDialogForm {
    Q_OBJECT

public:
    // title: the title without its growing dots; text: the message.
    TCloudWaitingDialog(const QString &title, const QString &text, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the user cancelled it.
    bool RunModal();
    void CloseByOutcome();
    // Shows url under the message (before RunModal); empty shows none.
    void SetAddress(const QString &url);
    QLineEdit *AddressEdit() const { return edAddress; }
    QPushButton *CopyAddressButton() const { return btCopyAddress; }

protected:
    void FormShow() override;

private:
    QString FTitle;
    QString FText;
    bool FClosedByOutcome = false;
    QLineEdit *edAddress = nullptr;
    QPushButton *btCopyAddress = nullptr;
};
