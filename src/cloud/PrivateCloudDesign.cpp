/*
 * Builds and drives the editor window for one private cloud server. ObjectToControl copies the
 * working copy into the four controls and SaveControlsToObject copies them back, so both the OK
 * button and the connection test store the controls first and then let the core library work on
 * that copy. Both copying routines do nothing while there is no cloud object or it has no core
 * handle. The test runs on a worker thread and returns to the main thread to restore the caption
 * and the controls. The certificate warning follows the state of its check box.
 */
#include "PrivateCloudDesign.h"

#include "CMCloud.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "ZelmoraThreadCenter.h"

#include <QPalette>

using namespace libkorInterface;

namespace {

// Left edge of both edit fields. The labels start at 16 and are EditLeft - 24 = 156 wide, so they
// end at 172 and leave a gap of 8 before the edits.
constexpr int EditLeft = 180;

QString statusText(const QString &status) { return status + QStringLiteral(" - "); }

// A plain child widget does not paint its palette's Window colour by itself; autoFillBackground
// makes the colour visible.
void Fill(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

TPrivateCloudDesignForm::TPrivateCloudDesignForm(QWidget *AOwner) : TLibkorBaseForm(AOwner, Qt::Dialog)
{
    FFormType = FormTypePrivateCloudDesign;
    Position = poScreenCenter;
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(480, 360);

    auto *client = new QWidget(this);
    client->setGeometry(0, 0, 480, 360 - 41);
    laHost = new TLabel(client);
    laHost->setGeometry(16, 18, EditLeft - 24, 20);
    edHost = new TEdit(client);
    edHost->setGeometry(EditLeft, 16, 480 - EditLeft - 16, 24);
    laPort = new TLabel(client);
    laPort->setGeometry(16, 18 + 32, EditLeft - 24, 20);
    edPort = new TEdit(client);
    edPort->setGeometry(EditLeft, 16 + 32, 80, 24);
    ckVerifyServerCert = new TCheckBox(client);
    ckVerifyServerCert->setGeometry(16, 16 + 64, 480 - 32, 24);
    laCertificateWarning = new TLabel(client);
    laCertificateWarning->setWordWrap(true);
    laCertificateWarning->setGeometry(36, 16 + 90, 480 - 52, 36);
    ckEnablePushSync = new TCheckBox(client);
    ckEnablePushSync->setGeometry(16, 16 + 132, 480 - 32, 24);

    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, 360 - 41, 480, 41);
    plLine = new QWidget(Panel1);
    plLine->setGeometry(0, 0, 480, 1);
    btTestConnection = new TButton(Panel1);
    btTestConnection->setGeometry(16, 8, 153, 25);
    btOK = new TButton(Panel1);
    btOK->setGeometry(480 - 16 - 75 - 8 - 75, 8, 75, 25);
    btOK->setDefault(true);
    btCancel = new TButton(Panel1);
    btCancel->setGeometry(480 - 16 - 75, 8, 75, 25);

    connect(btTestConnection, &QPushButton::clicked, this, [this] { TestConnection(); });
    // The controls must reach the working copy before the save, which would otherwise store the
    // earlier values.
    connect(btOK, &QPushButton::clicked, this, [this] {
        SaveControlsToObject();
        SaveObject(IsNewDesignForm());
    });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(ckVerifyServerCert, &QCheckBox::toggled, this, [this] { UpdateCertificateWarning(); });
    SetLocalization();
    // The toggled signal comes only on a change, so the warning has to be matched to the initial
    // state of the check box by hand.
    UpdateCertificateWarning();
}

void TPrivateCloudDesignForm::FormCreate() { SetLocalization(); }

void TPrivateCloudDesignForm::SetLocalization()
{
    laHost->setText(Localization::rsConnEdHost + QLatin1Char(':'));
    laPort->setText(Localization::rsConnEdPort + QLatin1Char(':'));
    ckVerifyServerCert->setText(Localization::rsPCVerifyServerCertificate);
    ckEnablePushSync->setText(Localization::rsPCEnablePushSync);
    laCertificateWarning->setText(Localization::rsPCCertificateNotVerified);
    btTestConnection->setText(Localization::rsConnEdTestConnection);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TPrivateCloudDesignForm::ApplyTheme()
{
    TLibkorBaseForm::ApplyTheme();
    // Panel1 is null until the constructor has created it; a call before that gets the base
    // theming only.
    if (!Panel1)
        return;
    const bool dark = IsDarkThemeActive();
    Fill(Panel1, dark ? QColor(64, 64, 64) : palette().color(QPalette::Window));
    Fill(plLine, dark ? QColor(80, 80, 80) : palette().color(QPalette::Mid));
    QPalette warning = laCertificateWarning->palette();
    warning.setColor(QPalette::WindowText, dark ? QColor(255, 170, 80) : QColor(176, 80, 0));
    laCertificateWarning->setPalette(warning);
}

void TPrivateCloudDesignForm::UpdateCertificateWarning()
{
    laCertificateWarning->setVisible(!ckVerifyServerCert->isChecked());
}

void TPrivateCloudDesignForm::BuildTitleCaption()
{
    // A missing object, a missing core handle and an empty name all count as a new server; only an
    // object with a name gets the edit title.
    const QString name = FDirtyObject && FDirtyObject->FCCHandle ? FDirtyObject->Name() : QString();
    FTitleCap = name.isEmpty() ? Localization::rsPCNewOnPremServer : Localization::rsPCEditOnPremServer;
}

void TPrivateCloudDesignForm::SetupSaveMessages()
{
    TLibkorBaseForm::SetupSaveMessages();
    // Set after the base has run, so that this text is the one AfterSaveObject finds.
    FDuplicateNameMessage = Localization::rsPCDuplicateName;
}

void TPrivateCloudDesignForm::ObjectToControl()
{
    auto *cloud = dynamic_cast<TCMCloud *>(FDirtyObject);
    if (!cloud || !cloud->FCCHandle)
        return;
    edHost->setText(cloud->Host());
    edPort->setText(QString::number(cloud->Port()));
    ckVerifyServerCert->setChecked(cloud->VerifyServerCertificate());
    ckEnablePushSync->setChecked(cloud->EnablePushSync());
    // setChecked emits nothing when the box already has that value, so the warning is updated
    // explicitly.
    UpdateCertificateWarning();
}

void TPrivateCloudDesignForm::SaveControlsToObject()
{
    auto *cloud = dynamic_cast<TCMCloud *>(FDirtyObject);
    if (!cloud || !cloud->FCCHandle)
        return;
    bool valid = false;
    // Blanks around the number are ignored: " 8080 " gives 8080. Empty text, "abc" or "-1" fails
    // to parse and is stored as 0.
    const uint port = edPort->text().trimmed().toUInt(&valid);
    cloud->setHost(edHost->text());
    cloud->setPort(valid ? port : 0);
    cloud->setVerifyServerCertificate(ckVerifyServerCert->isChecked());
    cloud->setEnablePushSync(ckEnablePushSync->isChecked());
}

void TPrivateCloudDesignForm::DoPrepareShowDone()
{
    if (edHost->isEnabled() && edHost->isVisible())
        edHost->setFocus();
}

void TPrivateCloudDesignForm::AfterSaveObject(int ASaveResult)
{
    // Only the duplicate name is reported here; other results pass without a message from this
    // window.
    if (ASaveResult == int(FailObjectExist) && !FDuplicateNameMessage.isEmpty())
        ShowErrorMessage(FDuplicateNameMessage);
}

// Stores the controls first, so the test uses what is on screen. The bookmark is shared because
// the worker outlives this method and EnableUI needs the same record that DisableUI received. The
// form ID and the service handle are copied here, on the main thread, so the worker need not read
// them from the window.
void TPrivateCloudDesignForm::TestConnection()
{
    SaveControlsToObject();
    auto bookmark = std::make_shared<TEnableDisableBookmark>();
    DisableUI(bookmark.get());
    FStatusCap = statusText(Localization::rsConnEdTesting);
    UpdateCaption();
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    ThreadCenter->StartThread([this, formID, service, bookmark] {
        const bool connected = CoreFacade && CoreFacade->cloudDesignFormTestConnnection(service);
        // The callback captures by reference, so it relies on Synchronize returning only after the
        // callback has run. If the window is gone by then, nothing of it is touched. Otherwise the
        // caption and the controls are restored whether the test succeeded or not.
        ThreadCenter->Synchronize([&] {
            if (!IsFormAlive(formID))
                return;
            if (connected)
                ShowMessageWithIcon(Localization::rsConnEdConnectionSuccessful, IconInformation);
            FStatusCap.clear();
            UpdateCaption();
            EnableUI(bookmark.get());
        });
    });
}
