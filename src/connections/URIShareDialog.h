// TURIShareDialogForm: "Share via Zelmora URI", the program's link of one
// object (a connection, a workspace file ...), with two options that change
// it (hosts and ports; a password placeholder, never the stored secret) and
// a button that copies it.
#pragma once

#include "BaseForm.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TCMBase;

class TURIShareDialogForm : public TBaseForm
{
    Q_OBJECT

public:
    explicit TURIShareDialogForm(QWidget *AOwner = nullptr);

    TCMBase *CMBase() const { return FCMBase; }
    void SetCMBase(TCMBase *AValue) { FCMBase = AValue; }
    void PrepareShow();
    // Asks the core library for the link with the options as they stand.
    void UpdateURI();

    QLabel *imgObject = nullptr, *laObjectName = nullptr, *laObjectType = nullptr, *laDescription = nullptr,
           *imgIncludePasswordTemplate = nullptr;
    QPlainTextEdit *FURIMemo = nullptr;
    QCheckBox *ckIncludeHostsAndPorts = nullptr, *ckIncludePasswordTemplate = nullptr;
    QPushButton *btCopyToClipboard = nullptr;
    QTimer *tiCopy = nullptr;

    void btCopyToClipboardClick();
    void tiCopyTimer();

protected:
    void FormCreate() override;

private:
    void SetLocalization();
    QString ObtainObjectImageName();
    QString ObtainObjectTypeText();

    TCMBase *FCMBase = nullptr;
};

// Shows the share dialog of AObject over AOwner; nothing for no object.
void ShowURIShareDialog(QWidget *AOwner, TCMBase *AObject);
