// TWaitingDialogForm: a small modal dialog saying that the program is
// connecting or signing in. Its title grows one dot every 500 ms (none, one,
// two, three, then none again) and it offers Cancel, which ends the modal
// loop with mrCancel. The caller sets the title text (ConnectingStr) and the
// message, shows it modally and closes it itself when the operation ends;
// while AllowClose is false it refuses every close request, Cancel's
// included. ErrorCode and ErrorMsgW are carried for the caller only.
// Main thread only.
#pragma once

#include "BaseForm.h"

#include <QString>

class QTimer;
class TLabel;
class TButton;

class TWaitingDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TWaitingDialogForm(QWidget *AOwner = nullptr);

    TLabel *laConnectingTo = nullptr;
    TButton *btCancel = nullptr;
    QTimer *Timer1 = nullptr;

    int ErrorCode = 0;
    QString ErrorMsgW;
    QString ConnectingStr;
    bool AllowClose = true;

    void SetLocalization();
    // Whether the title bar offers its close button.
    void ShowCloseButton(bool show);
    // Starts or stops the growing dots.
    void UseTitleAnimation(bool use);
    // The message, and the size that fits it.
    void UpdateContent(const QString &Msg);
    // The client size, the places of the label and the button, and the
    // dialog centred on the work area of the active window's screen.
    void UpdateSize();
    // One step of the title animation.
    void Timer1Timer();

    int DotLength() const { return FDotLength; }

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormCloseQuery(bool &CanClose) override;

private:
    int FDotLength = 0;
};
