// The connection editor's test of a connection: the notification bar that
// shows it running, failing or passing, and the connection status diagram.
#include "Connection.h"

#include "CCZelmora.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "CONotificationCenter.h"
#include "ConnectionDialog.h"
#include "ConnectionPanels.h"
#include "DarkTheme.h"
#include "EditorOptionLists.h"
#include "ConnectionStatusDiagram.h"
#include "LocalClientLists.h"
#include "DarkThemeControls.h"
#include "DarkThemeInputControls.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "PasswordPrompt.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "StringListTarget.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

constexpr qint32 TestStatusUnknown = 0;
constexpr qint32 TestStatusSuccess = 1;

QString Utf8(const char *AText) { return AText ? QString::fromUtf8(AText) : QString(); }

struct TestMessageRecord {
    const char *message;
    const char *url;
};

} // namespace

void TConnectionForm::resetConnStatus()
{
    UpdateConnStatus(TestStatusUnknown);
    if (FNotificationBar)
        FNotificationBar->hide();
    if (FIsDiscover) {
        FIsDiscover = false;
        ClearMemberStates();
    }
}

void TConnectionForm::UpdateConnStatus(qint32 AStatus)
{
    // Once reset, the diagram stays so until a result or a changed path
    // clears the latch.
    if (FIsReseted || !PanelConnStatus)
        return;
    if (AStatus == TestStatusUnknown)
        FIsReseted = true;
    PanelConnStatus->ShowLegs(
        ConnStatusLegs(AStatus, ckSSH->isChecked(), ckHTTP->isChecked(), ckSSL->isChecked()));
}

void TConnectionForm::LayoutConnStatus()
{
    if (!PanelConnStatus)
        return;
    const bool tunnel = ckSSH->isChecked() || ckHTTP->isChecked();
    PanelConnStatus->SetTunnel(tunnel, ckHTTP->isChecked() ? Localization::rsConnEdHTTPServer
                                                           : Localization::rsConnEdSSHServer);
}

void TConnectionForm::ErrorStatusImageClick()
{
    FNotificationBar->show();
    FNotificationBar->raise();
}

void TConnectionForm::ShowTestingBar()
{
    FNotificationBar->SetStyle(nbsLoading);
    FNotificationBar->SetTitle(Localization::rsConnEdTestingConnection + QStringLiteral("..."));
    FNotificationBar->SetMessage(QString());
    FNotificationBar->SetURL(QString());
    FNotificationBar->SetButtonVisible(0, true);
    FNotificationBar->SetShowCopyButton(false);
    FNotificationBar->SetShowDismissButton(false);
    FNotificationBar->SetAutoHideEnabled(false);
    FNotificationBar->setEnabled(true);
    FNotificationBar->Button(0)->setEnabled(true);
    FNotificationBar->setGeometry(0, height() - 120, width(), 64);
    FNotificationBar->show();
    FNotificationBar->raise();
}

void TConnectionForm::ShowTestMessage(const QString &AMessage, const QString &AURL, bool AFailed)
{
    if (AFailed) {
        FNotificationBar->SetStyle(nbsError);
        FNotificationBar->SetTitle(Localization::rsConnEdTestFailed);
        FNotificationBar->SetButtonVisible(0, false);
        FNotificationBar->SetShowCopyButton(true);
        FNotificationBar->SetShowDismissButton(true);
    }
    FNotificationBar->SetMessage(AMessage);
    FNotificationBar->SetURL(AURL);
    FNotificationBar->SetURLCaption(Localization::rsConnEdLearnMore);
    FNotificationBar->show();
    FNotificationBar->raise();
}

void TConnectionForm::ShowTestSuccess()
{
    FNotificationBar->SetStyle(nbsReady);
    FNotificationBar->SetTitle(Localization::rsConnEdConnectionSuccessful);
    QString version;
    if (FCMServer && FCMServer->FCCHandle) {
        FCMServer->fetchProperties();
        version = FCMServer->ServerVersionStr();
    }
    FNotificationBar->SetMessage(Localization::rsConnEdServerVersion + QStringLiteral(": ") + version);
    FNotificationBar->SetURL(QString());
    FNotificationBar->SetButtonVisible(0, false);
    FNotificationBar->SetShowDismissButton(true);
    FNotificationBar->SetAutoHideInterval(10000);
    FNotificationBar->SetAutoHideEnabled(true);
    FNotificationBar->show();
    FNotificationBar->raise();
}

void TConnectionForm::btTestConnectionClick()
{
    FNotificationBar->hide();
    if (!ValidateSettings())
        return;
    SaveControlsToSettings();
    DisableUI();
    UpdateConnStatus(TestStatusUnknown);
    FStatusCap = Localization::rsConnEdTesting + QStringLiteral(" - ");
    UpdateCaption();
    ShowTestingBar();
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    void *profile = FCMServerSettings ? FCMServerSettings->FCCHandle : nullptr;
    QPointer<TConnectionForm> self(this);
    ThreadCenter->StartThread([=] {
        const qint32 status = CoreFacade->connFormTestConnnection(service, AskPasswordCallback, profile);
        ThreadCenter->Synchronize([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            form->FStatusCap.clear();
            form->UpdateCaption();
            form->EnableUI();
            form->FIsReseted = false;
            form->UpdateConnStatus(status);
            if (status == TestStatusSuccess)
                form->ShowTestSuccess();
            else if (status == TestStatusUnknown)
                form->FNotificationBar->hide();
        });
    });
}

void TConnectionForm::NotificationBarCancelTestConnection()
{
    void *service = FCSFormHandle;
    ThreadCenter->StartThread([service] { CoreFacade->connFormCancelTestConnection(service); });
}

void TConnectionForm::NotificationBarDismiss() { FNotificationBar->hide(); }

void TConnectionForm::OnCCConnFormTestConnectionMessageChanged(QObject *, const QString &, void *, void *ccUserInfo,
                                                               void *)
{
    QueueTestMessage(ccUserInfo, false);
}

void TConnectionForm::OnCCConnFormTestConnectionFailed(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    QueueTestMessage(ccUserInfo, true);
}

void TConnectionForm::QueueTestMessage(const void *ccUserInfo, bool failed)
{
    // The record lives only as long as the notification: its texts are
    // copied before the main thread shows them.
    const auto *record = static_cast<const TestMessageRecord *>(ccUserInfo);
    const QString message = record ? Utf8(record->message) : QString();
    const QString url = record ? Utf8(record->url) : QString();
    const quint32 formID = FormID();
    QPointer<TConnectionForm> self(this);
    ThreadCenter->Queue([=] {
        if (IsFormAlive(formID) && self)
            self->ShowTestMessage(message, url, failed);
    });
}
