// The password prompt the core library opens when a connection needs
// passwords that it does not store: the top message, one panel per
// requested credential (TAskPasswordPanel), the save check box, the bottom
// message, OK and Cancel. OK stays disabled while a new password and its
// confirmation differ or are empty.
//
// The records and buffers belong to the core library. The prompt writes the
// typed values and the save choice into them only on OK (each value cut to
// the buffer's capacity) and writes nothing on Cancel. Main thread only.
#pragma once

#include "BaseForm.h"

#include <QList>

class TAskPasswordPanel;
class TButton;
class TCheckBox;
class TLabel;

class TAskPasswordDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TAskPasswordDialogForm(QWidget *AOwner = nullptr);
    ~TAskPasswordDialogForm() override;

    // The core library's record of the prompt's general information
    // (STAskPasswordDialogGeneralInfo) and its handle vector of credentials,
    // each item a STAskPasswordDialogPasswordInfo; set before PrepareShow.
    void *GeneralInfoHandle() const { return FGeneralInfoHandle; }
    void SetGeneralInfoHandle(void *AValue) { FGeneralInfoHandle = AValue; }
    void *PasswordInfoVectorHandle() const { return FPasswordInfoVectorHandle; }
    void SetPasswordInfoVectorHandle(void *AValue) { FPasswordInfoVectorHandle = AValue; }

    // Lays the window out when both handles are set; nothing otherwise.
    void PrepareShow();
    const QList<TAskPasswordPanel *> &Panels() const { return FAskPasswordPanelList; }

    TButton *btOK;
    TButton *btCancel;
    TLabel *laDescription;
    TCheckBox *ckSavePassword;
    TLabel *laRemark;

    void ApplyTheme() override;

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetLocalization();
    void LayoutControls();
    // Places a message label at y, wrapped to the window's width.
    void PlaceMessage(TLabel *ALabel, int &y);
    void btOKClick();
    void ControlToObject();
    bool ValidatePasswords() const;
    void PasswordChanged();

    void *FGeneralInfoHandle = nullptr;
    void *FPasswordInfoVectorHandle = nullptr;
    QList<TAskPasswordPanel *> FAskPasswordPanelList;
};

// Creates the prompt without an owner, gives it the two handles, prepares
// it, centres it on the screen and shows it modally (through
// ExecModalDialog); the prompt is freed afterwards in every case. True when
// the user confirmed it. Main thread only.
bool RunAskPasswordDialog(void *generalInfo, void *passwordInfos);
