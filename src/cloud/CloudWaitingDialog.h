// TCloudWaitingDialog: the small modal wait of a browser sign-in or a
// sign-out, with a Cancel button. The outcome handlers close it with
// CloseByOutcome; RunModal then answers false, so the caller tells the
// user's cancel (true) apart from an ending that came by itself.
#pragma once

#include <QDialog>

class TCloudWaitingDialog : public QDialog {
    Q_OBJECT

public:
    TCloudWaitingDialog(const QString &title, const QString &text, QWidget *parent = nullptr);

    // Shows the dialog modally; true when the user cancelled it.
    bool RunModal();
    void CloseByOutcome();

private:
    bool FClosedByOutcome = false;
};
