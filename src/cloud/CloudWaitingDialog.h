// TCloudWaitingDialog: the waiting dialog of a browser sign-in or a
// sign-out, with a Cancel button. The outcome handlers close it with
// CloseByOutcome; RunModal then answers false, so the caller tells the
// user's cancel (true) apart from an ending that came by itself.
#pragma once

#include "WaitingDialog.h"

class TCloudWaitingDialog : public TWaitingDialogForm {
    Q_OBJECT

public:
    // title: the title without its growing dots; text: the message.
    TCloudWaitingDialog(const QString &title, const QString &text, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the user cancelled it.
    bool RunModal();
    void CloseByOutcome();

private:
    QString FTitle;
    QString FText;
    bool FClosedByOutcome = false;
};
