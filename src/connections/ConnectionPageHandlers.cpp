// The connection editor's handlers of its choices: the SQLite file, the Oracle
// connection kind, the authentication and connection methods of SQL Server,
// MongoDB and Redis, the SSH tunnel, SSL and HTTP tunnel switches, and the
// boxes that keep passwords.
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

void TConnectionForm::rbExistingClick()
{
    if (FConnType != ccSQLITE)
        return;
    SetRowVisible(edPassword, true);
    SetRowVisible(edUserName, true);
    SetRowVisible(ckSavePassword, true);
    edUserName->setEnabled(true);
    ckSavePassword->setEnabled(true);
    // FollowSavePassword reads whether ckSavePassword is enabled, so the box has to be enabled
    // first.
    FollowSavePassword();
    btTestConnection->setEnabled(true);
    ckSQLiteEncrypted->setEnabled(true);
    SetRowVisible(edEncryptedPasswordConfirm, false);
    ckSQLiteEncryptedClick();
    cbSQLiteCipherNameChange();
}

// Switches off what rbExistingClick switches on, so a row added to one of the two belongs in the
// other as well.
void TConnectionForm::rbSQLite3Click()
{
    if (FConnType != ccSQLITE)
        return;
    for (QWidget *row : {static_cast<QWidget *>(edPassword), static_cast<QWidget *>(edUserName),
                         static_cast<QWidget *>(ckSavePassword)}) {
        SetRowVisible(row, false);
        // Disabled as well as hidden: a ticked but hidden box would still let FollowSavePassword
        // open the password field.
        row->setEnabled(false);
    }
    btTestConnection->setEnabled(false);
    ckSQLiteEncrypted->setEnabled(true);
    SetRowVisible(edEncryptedPasswordConfirm, true);
    ckSQLiteEncryptedClick();
    cbSQLiteCipherNameChange();
}

// Builds on the new-file state of rbSQLite3Click, then takes encryption away. The order matters,
// because rbSQLite3Click enables ckSQLiteEncrypted again.
void TConnectionForm::rbSQLite2Click()
{
    if (FConnType != ccSQLITE)
        return;
    rbSQLite3Click();
    ckSQLiteEncrypted->setChecked(false);
    ckSQLiteEncrypted->setEnabled(false);
    ckSQLiteEncryptedClick();
}

// With an existing file, encryption ticked and the save box unticked, the loop enables the key
// field and the later check disables it again. For a new file it stays enabled whatever the save
// box says.
void TConnectionForm::ckSQLiteEncryptedClick()
{
    if (FConnType != ccSQLITE)
        return;
    const bool on = ckSQLiteEncrypted->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(edEncryptedPassword), static_cast<QWidget *>(edEncryptedPasswordConfirm)})
        SetFieldEnabled(field, on);
    ckEncryptedSavePassword->setEnabled(on);
    // An existing file's key is typed here only when it is kept; a new
    // file needs it to be made.
    if (on && rbExisting->isChecked())
        edEncryptedPassword->setEnabled(ckEncryptedSavePassword->isChecked());
    SetFieldEnabled(cbSQLiteCipherName, on && !rbSQLite2->isChecked());
}

void TConnectionForm::ckEncryptedSavePasswordClick()
{
    // A new file's key is always typed: the file is made with it.
    if (FConnType == ccSQLITE && rbSQLite3->isChecked())
        return;
    if (!ckEncryptedSavePassword->isChecked())
        edEncryptedPassword->clear();
    edEncryptedPassword->setEnabled(ckSQLiteEncrypted->isChecked() && ckEncryptedSavePassword->isChecked());
}

// Index 1 shows the TNS row; index 0, and also -1 for no choice, shows the host, port and service
// rows, so one call leaves just one of the two sets.
void TConnectionForm::cbConnTypeOraChange()
{
    using namespace ServiceProviders;
    // The provider cached in FCMServer wins; the form's own field counts only while that pointer
    // is null.
    const qint32 provider = FCMServer ? FCMServer->FServiceProvider_Cache : FServiceProvider;
    if (FConnType != ccORA || provider == spOceanBaseEnterprise_ORA || provider == spAliyunOceanBase_ORA)
        return;
    resetConnStatus();
    const bool tns = cbConnTypeOra->currentIndex() == 1;
    SetRowVisible(cbTNS, tns);
    cbTNS->setEnabled(tns);
    for (QWidget *row : {static_cast<QWidget *>(edHost), static_cast<QWidget *>(edPort),
                         static_cast<QWidget *>(edServiceName), static_cast<QWidget *>(rbServiceName)}) {
        SetRowVisible(row, !tns);
        row->setEnabled(!tns);
    }
    rbSID->setEnabled(!tns);
}

// Turns the list position into two answers, user name and password. Position 0 asks for both, 4
// only for the user name, 1 and 3 for neither.
void TConnectionForm::cbAuthenticationChange()
{
    if (FConnType != ccMSSQL)
        return;
    // Positions follow the core library's order of TCMAuthType_MSSQL.
    const int position = cbAuthentication->currentIndex();
    const bool user = position == 0 || position == 2 || position == 4 || position == 5 || position == 6;
    const bool password = position == 0 || position == 2 || position == 6;
    resetConnStatus();
    SetRowVisible(edUserName, user);
    edUserName->setEnabled(user);
    SetRowVisible(edPassword, password);
    SetRowVisible(ckSavePassword, password);
    // Set before FollowSavePassword: at position 4 the box is disabled, which closes the password
    // field even if the box is ticked.
    ckSavePassword->setEnabled(password);
    FollowSavePassword();
}

// Gathers the MongoDB rows for handling as a group. Host, port, user name and password are left
// out, as other connection kinds use them too.
QList<QWidget *> TConnectionForm::MongoDBRows() const
{
    return {cbConnMethod_MONGODB, ckSRV_MONGODB,         lvMemberList,         btDiscoverServer_MONGODB,
            cbReadPreference_MONGODB, edReplicaSetName_MONGODB, cbAuthentication_MONGODB, edAuthSource_MONGODB,
            edKerberosServiceName, edKerberosPrincipal,   edX509SubjectName};
}

// cbConnType_REDISChange hides this whole list before showing what a type needs, so a Redis row
// left out here would stay visible for the wrong types. The master name is listed by its parent
// widget, not by the edit.
QList<QWidget *> TConnectionForm::RedisRows() const
{
    QList<QWidget *> rows{cbConnType_REDIS, cbConnRole_REDIS, cbAuthentication_REDIS, edSentinelHost, edSentinelPort,
                          cbSentinelAuthentication, edSentinelMasterName->parentWidget(), cbSentinelMasterAuthentication};
    return rows + SentinelCredentialRows() + SentinelMasterCredentialRows();
}

// Standalone with SRV shows the host without a port; a replica set without SRV hides both and
// shows the member list and the discover button. With nothing chosen it returns early, since
// absent data would read as 0 and could pass for a method.
void TConnectionForm::cbConnMethodChange_MONGODB()
{
    if (FConnType != ccMONGODB || cbConnMethod_MONGODB->currentIndex() < 0)
        return;
    resetConnStatus();
    const bool srv = ckSRV_MONGODB->isChecked();
    const qint32 method = cbConnMethod_MONGODB->currentData().toInt();
    if (method == ConnMethodStandalone_MONGODB) {
        SetRowVisible(edHost, true);
        SetRowVisible(edPort, !srv);
        SetRowVisible(lvMemberList, false);
    } else {
        // A cluster is reached through one SRV name or through its list of members.
        SetRowVisible(edHost, srv);
        SetRowVisible(edPort, false);
        SetRowVisible(lvMemberList, !srv);
    }
    const bool replicaSet = method == ConnMethodReplicaSet_MONGODB;
    SetRowVisible(btDiscoverServer_MONGODB, replicaSet && !srv);
    SetRowVisible(cbReadPreference_MONGODB, replicaSet);
    SetRowVisible(edReplicaSetName_MONGODB, replicaSet);
    SetRowVisible(cbAuthentication_MONGODB, true);
    cbAuthenticationChange_MONGODB();
}

// Password and LDAP share the user name and password rows, but only password has an authentication
// source. Kerberos and X.509 show rows of their own.
void TConnectionForm::cbAuthenticationChange_MONGODB()
{
    if (FConnType != ccMONGODB || cbAuthentication_MONGODB->currentIndex() < 0)
        return;
    resetConnStatus();
    const qint32 mechanism = cbAuthentication_MONGODB->currentData().toInt();
    const bool password = mechanism == AuthMechanismPassword_MONGODB;
    const bool ldap = mechanism == AuthMechanismLDAP_MONGODB;
    const bool kerberos = mechanism == AuthMechanismKerberos_MONGODB;
    const bool x509 = mechanism == AuthMechanismX509_MONGODB;
    SetRowVisible(edAuthSource_MONGODB, password);
    for (QWidget *row : {static_cast<QWidget *>(edUserName), static_cast<QWidget *>(edPassword),
                         static_cast<QWidget *>(ckSavePassword)}) {
        SetRowVisible(row, password || ldap);
        row->setEnabled(password || ldap);
    }
    SetRowVisible(edKerberosServiceName, kerberos);
    SetRowVisible(edKerberosPrincipal, kerberos);
    SetRowVisible(edX509SubjectName, x509);
    // A certificate identifies the user only over SSL.
    if (x509)
        ckSSL->setChecked(true);
}

// Hides each dependent row and tab first, then shows those of the chosen type, so nothing of the
// previous type lingers. An unknown type leaves them all hidden.
void TConnectionForm::cbConnType_REDISChange()
{
    if (FConnType != ccREDIS || cbConnType_REDIS->currentIndex() < 0)
        return;
    resetConnStatus();
    // Hiding the current tab makes the tab widget move to another, so the page in use is
    // remembered here and selected again at the end.
    QWidget *active = PageControl1->currentWidget();
    for (QWidget *row : RedisRows())
        if (row != cbConnType_REDIS)
            SetRowVisible(row, false);
    for (QWidget *row : {static_cast<QWidget *>(edHost), static_cast<QWidget *>(edPort),
                         static_cast<QWidget *>(edUserName), static_cast<QWidget *>(edPassword),
                         static_cast<QWidget *>(ckSavePassword)})
        SetRowVisible(row, false);
    for (QWidget *page : {tsSentinels, tsDatabases, tsSentinelSSL})
        SetPageVisible(page, false);
    switch (cbConnType_REDIS->currentData().toInt()) {
    case ConnectionTypeStandalone_REDIS:
        SetRowVisible(edHost, true);
        SetRowVisible(edPort, true);
        SetRowVisible(cbAuthentication_REDIS, true);
        SetPageVisible(tsDatabases, (FCMServer ? FCMServer->FServiceProvider_Cache : FServiceProvider) !=
                                        ServiceProviders::spMicrosoftGarnet);
        cbAuthentication_REDISChange();
        break;
    case ConnectionTypeCluster_REDIS:
        SetRowVisible(cbConnRole_REDIS, true);
        SetRowVisible(edHost, true);
        SetRowVisible(edPort, true);
        SetRowVisible(cbAuthentication_REDIS, true);
        cbAuthentication_REDISChange();
        break;
    case ConnectionTypeSentinel_REDIS:
        for (QWidget *row : {static_cast<QWidget *>(edSentinelHost), static_cast<QWidget *>(edSentinelPort),
                             static_cast<QWidget *>(cbSentinelAuthentication), edSentinelMasterName->parentWidget(),
                             static_cast<QWidget *>(cbSentinelMasterAuthentication)})
            SetRowVisible(row, true);
        for (QWidget *page : {tsSentinels, tsDatabases, tsSentinelSSL})
            SetPageVisible(page, true);
        cbSentinelAuthenticationChange();
        break;
    default:
        break;
    }
    const int index = PageControl1->indexOf(active);
    // The index is -1 if no page was current, and a tab hidden for the new type must not be opened
    // again.
    if (index >= 0 && PageControl1->isTabVisible(index))
        PageControl1->setCurrentIndex(index);
}

// Does nothing for a sentinel connection, because it would bring back the login rows that
// cbConnType_REDISChange has hidden.
void TConnectionForm::cbAuthentication_REDISChange()
{
    if (FConnType != ccREDIS || cbAuthentication_REDIS->currentIndex() < 0 ||
        cbConnType_REDIS->currentData().toInt() == ConnectionTypeSentinel_REDIS)
        return;
    resetConnStatus();
    switch (cbAuthentication_REDIS->currentData().toInt()) {
    case ServerAuthenticationModeNone_REDIS:
        SetRowVisible(edUserName, false);
        SetRowVisible(edPassword, false);
        SetRowVisible(ckSavePassword, false);
        break;
    case ServerAuthenticationModePassword_REDIS:
        SetRowVisible(edUserName, false);
        SetRowVisible(edPassword, true);
        SetRowVisible(ckSavePassword, true);
        break;
    case ServerAuthenticationModeUsernamePassword_REDIS:
        SetRowVisible(edUserName, true);
        SetRowVisible(edPassword, true);
        SetRowVisible(ckSavePassword, true);
        break;
    default:
        break;
    }
}

// The list index is compared with the constants directly, so the entries must keep the constants'
// order. The combined method sets both flags and shows all five rows. Enabling them is left to
// ckSSHClick and the save boxes.
void TConnectionForm::cbSshAuthenMethodChange()
{
    const int method = cbSshAuthenMethod->currentIndex();
    const bool password = method == SSHAuthMethodPassword || method == SSHAuthMethodPasswordAndPublicKey;
    const bool key = method == SSHAuthMethodPublicKey || method == SSHAuthMethodPasswordAndPublicKey;
    SetRowVisible(edSshPassword, password);
    SetRowVisible(ckSshSavePassword, password);
    SetRowVisible(edSshPrivateKey, key);
    SetRowVisible(edSshPassphrase, key);
    SetRowVisible(ckSshSavePassphrase, key);
}

// ---- Tunnels, SSL and kept passwords ---------------------------------------------------

void TConnectionForm::SetFieldEnabled(QWidget *AField, bool AEnabled)
{
    AField->setEnabled(AEnabled);
    QFormLayout *form = nullptr;
    int row = -1;
    // A row may have no label, or a layout in its place, so both pointers are checked.
    if (FindRow(AField, form, row))
        if (QLayoutItem *label = form->itemAt(row, QFormLayout::LabelRole); label && label->widget())
            label->widget()->setEnabled(AEnabled);
}

// AFeatureOn tells whether the option that uses the password is on. Unticking clears the text
// whatever its value, while the field opens only if both hold.
void TConnectionForm::GuardPasswordEdit(QCheckBox *ASaveBox, QLineEdit *AEdit, bool AFeatureOn)
{
    // A password that is not kept is not typed either.
    if (!ASaveBox->isChecked())
        AEdit->clear();
    // The row's label follows its field, as every row's does.
    SetFieldEnabled(AEdit, AFeatureOn && ASaveBox->isChecked());
}

// Reads the box's enabled state, so callers must set that first. It does not clear the text;
// ckSavePasswordClick does.
void TConnectionForm::FollowSavePassword()
{
    // The box is enabled exactly where a password is asked for; a password
    // that is not kept is asked when the connection is used.
    edPassword->setEnabled(ckSavePassword->isEnabled() && ckSavePassword->isChecked());
}

void TConnectionForm::ckSavePasswordClick()
{
    resetConnStatus();
    if (!ckSavePassword->isChecked())
        edPassword->clear();
    FollowSavePassword();
}

void TConnectionForm::ckSaveClientKeyPasswordClick()
{
    resetConnStatus();
    GuardPasswordEdit(ckSaveClientKeyPassword, edClientKeyPassword, ckSSL->isChecked() && ckSSLAuthen->isChecked());
}

void TConnectionForm::ckSshSavePasswordClick()
{
    resetConnStatus();
    GuardPasswordEdit(ckSshSavePassword, edSshPassword, ckSSH->isChecked());
}

void TConnectionForm::ckSshSavePassphraseClick()
{
    resetConnStatus();
    GuardPasswordEdit(ckSshSavePassphrase, edSshPassphrase, ckSSH->isChecked());
}

// The password belongs to an option inside the HTTP tunnel, so both boxes must be ticked;
// ckPasswordAuthClick uses the same condition and must stay in step.
void TConnectionForm::ckSaveAuthenPassClick()
{
    resetConnStatus();
    GuardPasswordEdit(ckSaveAuthenPass, edAuthenPassword, ckPasswordAuth->isChecked() && ckHTTP->isChecked());
}

void TConnectionForm::ckSaveProxyPassClick()
{
    resetConnStatus();
    GuardPasswordEdit(ckSaveProxyPass, edProxyPassword, ckHTTPProxy->isChecked() && ckHTTP->isChecked());
}

void TConnectionForm::ckSSLClick()
{
    const bool on = ckSSL->isChecked();
    ckSSLAuthen->setEnabled(on);
    cbPGSSLMode->setEnabled(on);
    // SSL and the HTTP tunnel exclude each other.
    if (on)
        ckHTTP->setChecked(false);
    // HTTP comes back only when neither SSL nor SSH is ticked. With SSH on, unticking SSL gives
    // !false && !true, so the HTTP box stays disabled.
    ckHTTP->setEnabled(!on && !ckSSH->isChecked());
    // Needs the enabled state of ckSSLAuthen set above, because it reads that to decide on the
    // certificate fields.
    ckSSLAuthenClick();
    // ckSSLAuthenClick has already called resetConnStatus, so the flag is dropped before the
    // status is laid out and reset once more. ckSSHClick and ckHTTPClick end in the same order.
    FIsReseted = false;
    LayoutConnStatus();
    resetConnStatus();
}

// Works out two answers: k opens the client key fields, c goes to the certificate rows. For Redis
// k follows ckSSL without asking ckSSLAuthen. For MongoDB with SSL ticked and ckSSLAuthen not, k
// is false but c is true, so a CA file can be given without a client key, unless
// ckWeakCertValidation is ticked.
void TConnectionForm::ckSSLAuthenClick()
{
    resetConnStatus();
    const bool k = FConnType == ccREDIS ? ckSSL->isEnabled() && ckSSL->isChecked()
                                        : ckSSLAuthen->isEnabled() && ckSSLAuthen->isChecked();
    SetFieldEnabled(edClientKey, k);
    SetFieldEnabled(edClientKeyPassword, k && ckSaveClientKeyPassword->isChecked());
    ckSaveClientKeyPassword->setEnabled(k);
    const bool c = FConnType == ccMONGODB ? ckSSL->isChecked() : k;
    SetFieldEnabled(edCACert, FConnType == ccMONGODB ? c && !ckWeakCertValidation->isChecked() : k);
    FollowSSLCertificateRows(c);
}

void TConnectionForm::ckSSHClick()
{
    const bool on = ckSSH->isChecked();
    for (QWidget *field : {static_cast<QWidget *>(edSshHost), static_cast<QWidget *>(edSshPort),
                           static_cast<QWidget *>(edSshUsername), static_cast<QWidget *>(edSshPrivateKey),
                           static_cast<QWidget *>(cbSshAuthenMethod)})
        SetFieldEnabled(field, on);
    ckSshSavePassword->setEnabled(on);
    ckSshSavePassphrase->setEnabled(on);
    // The secrets need a second condition, their own save box, so turning SSH on with that box
    // unticked leaves the field closed.
    SetFieldEnabled(edSshPassword, on && ckSshSavePassword->isChecked());
    SetFieldEnabled(edSshPassphrase, on && ckSshSavePassphrase->isChecked());
    // One tunnel at a time.
    if (on)
        ckHTTP->setChecked(false);
    ckHTTP->setEnabled(!on && !ckSSL->isChecked());
    FIsReseted = false;
    LayoutConnStatus();
    resetConnStatus();
}

// The three handlers called here test ckHTTP themselves, so running them after a change of the
// tunnel opens or closes their fields. Their boxes are disabled but not unticked, so the choices
// return when the tunnel is switched on again.
void TConnectionForm::ckHTTPClick()
{
    const bool on = ckHTTP->isChecked();
    SetFieldEnabled(edHttpURL, on);
    ckEncodeBase64->setEnabled(on);
    ckPasswordAuth->setEnabled(on);
    ckPasswordAuthClick();
    ckHTTPProxy->setEnabled(on);
    ckHTTPProxyClick();
    ckCertAuth->setEnabled(on);
    ckCertAuthClick();
    // SSL and SSH are unticked and then locked; HTTP has to be unticked before either can be
    // chosen again.
    if (on) {
        ckSSL->setChecked(false);
        ckSSH->setChecked(false);
    }
    ckSSL->setEnabled(!on);
    ckSSH->setEnabled(!on);
    FIsReseted = false;
    LayoutConnStatus();
    resetConnStatus();
}

void TConnectionForm::ckPasswordAuthClick()
{
    resetConnStatus();
    const bool a = ckPasswordAuth->isChecked() && ckHTTP->isChecked();
    SetFieldEnabled(edAuthenUsername, a);
    ckSaveAuthenPass->setEnabled(a);
    SetFieldEnabled(edAuthenPassword, a && ckSaveAuthenPass->isChecked());
}

// Host, port and user name open with the proxy option, the password only if it is also kept: with
// tunnel and proxy on but ckSaveProxyPass unticked, its field stays closed.
void TConnectionForm::ckHTTPProxyClick()
{
    resetConnStatus();
    const bool a = ckHTTPProxy->isChecked() && ckHTTP->isChecked();
    for (QWidget *field : {edProxyHost, edProxyPort, edProxyUsername})
        SetFieldEnabled(field, a);
    ckSaveProxyPass->setEnabled(a);
    SetFieldEnabled(edProxyPassword, a && ckSaveProxyPass->isChecked());
}

// The passphrase has no save box, so it opens together with the key and certificate files.
void TConnectionForm::ckCertAuthClick()
{
    resetConnStatus();
    const bool a = ckCertAuth->isChecked() && ckHTTP->isChecked();
    for (QWidget *field : {edHTTPClientKey, edHTTPClientCert, edHTTPCACert, edHTTPPassphrase})
        SetFieldEnabled(field, a);
}
