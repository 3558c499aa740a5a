// TPrivateCloudDesignForm: the modal window in which the user adds or edits
// an on-prem server (a private cloud): host, port, the certificate check and
// push synchronisation. The core library's form service keeps the working
// copy and saves it (TLibkorBaseForm); this window maps its four controls to
// the copy and tests the connection on a thread-centre thread. The core
// library tells the user why a test or a save failed.
//
// Main thread only.
#pragma once

#include "LibkorBaseForm.h"

class QLabel;
class TButton;
class TCheckBox;
class TEdit;
class TLabel;

class TPrivateCloudDesignForm : public TLibkorBaseForm
{
    Q_OBJECT

public:
    explicit TPrivateCloudDesignForm(QWidget *AOwner = nullptr);

    libkorInterface::TCMObjectType GetDesignObjectType() override { return libkorInterface::PrivateCloud; }
    // The window's controls into the working copy: the host as typed, the
    // port as a number (0 when it is none), the two check boxes.
    void SaveControlsToObject();
    // The connection test: the values on screen, "Testing - " in the
    // caption and the controls disabled until the core library answered;
    // "Connection Successful" when it could reach the server.
    void TestConnection();

    TEdit *edHost = nullptr;
    TEdit *edPort = nullptr;
    TCheckBox *ckVerifyServerCert = nullptr;
    TCheckBox *ckEnablePushSync = nullptr;
    // Shown while the certificate check is off.
    TLabel *laCertificateWarning = nullptr;
    TButton *btTestConnection = nullptr;
    TButton *btOK = nullptr;
    TButton *btCancel = nullptr;

protected:
    void FormCreate() override;
    void ApplyTheme() override;
    void SetupControls() override {}
    void ObjectToControl() override;
    void BuildTitleCaption() override;
    void SetupSaveMessages() override;
    void DoPrepareShowDone() override;
    void AfterSaveObject(int ASaveResult) override;

private:
    void SetLocalization();
    void UpdateCertificateWarning();

    TLabel *laHost = nullptr;
    TLabel *laPort = nullptr;
    QWidget *Panel1 = nullptr;
    QWidget *plLine = nullptr;
};
