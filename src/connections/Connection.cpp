#include "Connection.h"

#include "CCZelmora.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "CONotificationCenter.h"
#include "ConnectionDialog.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

constexpr qint32 SaveSuccess = 0;
constexpr qint32 TestStatusUnknown = 0;
constexpr qint32 TestStatusSuccess = 1;

TCMFormType FormTypeOf(TCCConnType connType)
{
    switch (connType) {
    case ccPGSQL: return FormTypeConnForm_PGSQL;
    case ccORA: return FormTypeConnForm_ORA;
    case ccSQLITE: return FormTypeConnForm_SQLITE;
    case ccMSSQL: return FormTypeConnForm_MSSQL;
    case ccMARIADB: return FormTypeConnForm_MARIADB;
    case ccODBC: return FormTypeConnForm_ODBC;
    case ccMONGODB: return FormTypeConnForm_MONGODB;
    case ccREDIS: return FormTypeConnForm_REDIS;
    case ccSNOWFLAKE: return FormTypeConnForm_SNOWFLAKE;
    case ccDAMENG: return FormTypeConnForm_DAMENG;
    default: return FormTypeConnForm_MYSQL;
    }
}

TCMObjectType ServerTypeOf(TCCConnType connType)
{
    switch (connType) {
    case ccPGSQL: return Server_PGSQL;
    case ccORA: return Server_ORA;
    case ccSQLITE: return Server_SQLITE;
    case ccMSSQL: return Server_MSSQL;
    case ccMARIADB: return Server_MARIADB;
    case ccODBC: return Server_ODBC;
    case ccMONGODB: return Server_MONGODB;
    case ccREDIS: return Server_REDIS;
    case ccSNOWFLAKE: return Server_SNOWFLAKE;
    case ccDAMENG: return Server_DAMENG;
    default: return Server_MYSQL;
    }
}

bool In(TCCConnType type, std::initializer_list<TCCConnType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Moves a wrapper to another core object: the bracket of the old one is
// closed, one on the new one opened and kept while the wrapper stays bound.
void Rebind(TCMObject *AWrapper, void *AHandle)
{
    if (!AWrapper)
        return;
    if (AWrapper->FCCHandle)
        AWrapper->endAccess();
    AWrapper->FCCHandle = AHandle;
    if (AHandle)
        AWrapper->beginUnsafeAccess();
}

QString Utf8(const char *AText) { return AText ? QString::fromUtf8(AText) : QString(); }

struct TestMessageRecord {
    const char *message;
    const char *url;
};

} // namespace

TConnectionForm::TConnectionForm(QWidget *AOwner) : TWindowBaseForm(AOwner)
{
    SetFormType(FormTypeConnForm_MYSQL);
    BuildControls();
    FNotificationBar = new TNotificationBar(this);
    FNotificationBar->SetOnDismiss([this] { NotificationBarDismiss(); });
    FNotificationBar->SetAlpha(230);
    FNotificationBar->AddButton(QStringLiteral("Cancel"), [this] { NotificationBarCancelTestConnection(); });
    FNotificationBar->SetWordWrap(true);
    FNotificationBar->hide();
    SetBackEvent(nullptr);
    SetLoadSettingsEvent(nullptr);
    resize(900, 700);
}

TConnectionForm::~TConnectionForm()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FreeWrappers();
}

// ---- Controls ------------------------------------------------------------------

void TConnectionForm::BuildControls()
{
    auto *root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    root->addWidget(PageControl1, 1);

    const auto page = [this](const QString &name, const QString &caption) {
        auto *widget = new QWidget;
        widget->setObjectName(name);
        auto *form = new QFormLayout(widget);
        form->setVerticalSpacing(6);
        FPageOrder.append(widget);
        FPageCaptions.append(caption);
        PageControl1->addTab(widget, caption);
        return widget;
    };
    const auto form = [](QWidget *pageWidget) { return static_cast<QFormLayout *>(pageWidget->layout()); };
    const auto edit = [this](const QString &name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(name);
        return e;
    };
    const auto check = [this](const QString &name, const QString &caption) {
        auto *c = new QCheckBox(caption, this);
        c->setObjectName(name);
        return c;
    };

    tsGeneral = page(QStringLiteral("tsGeneral"), QStringLiteral("General"));
    tsAdvanced = page(QStringLiteral("tsAdvanced"), QStringLiteral("Advanced"));
    tsDatabases = page(QStringLiteral("tsDatabases"), QStringLiteral("Databases"));
    tsSSL = page(QStringLiteral("tsSSL"), QStringLiteral("SSL"));
    tsSSH = page(QStringLiteral("tsSSH"), QStringLiteral("SSH"));
    tsHTTP = page(QStringLiteral("tsHTTP"), QStringLiteral("HTTP"));
    tsRemarks = page(QStringLiteral("tsRemarks"), QStringLiteral("Remarks"));

    // General
    edConnectionName = edit(QStringLiteral("edConnectionName"));
    form(tsGeneral)->addRow(QStringLiteral("Connection Name:"), edConnectionName);
    auto *modes = new QWidget(this);
    auto *modesRow = new QHBoxLayout(modes);
    modesRow->setContentsMargins(0, 0, 0, 0);
    rbExisting = new QRadioButton(QStringLiteral("Existing Database File"), modes);
    rbSQLite3 = new QRadioButton(QStringLiteral("New SQLite 3"), modes);
    rbSQLite2 = new QRadioButton(QStringLiteral("New SQLite 2"), modes);
    rbExisting->setObjectName(QStringLiteral("rbExisting"));
    rbSQLite3->setObjectName(QStringLiteral("rbSQLite3"));
    rbSQLite2->setObjectName(QStringLiteral("rbSQLite2"));
    for (QRadioButton *radio : {rbExisting, rbSQLite3, rbSQLite2})
        modesRow->addWidget(radio);
    modesRow->addStretch();
    rbExisting->setChecked(true);
    connect(rbExisting, &QRadioButton::clicked, this, &TConnectionForm::rbExistingClick);
    connect(rbSQLite3, &QRadioButton::clicked, this, &TConnectionForm::rbSQLite3Click);
    connect(rbSQLite2, &QRadioButton::clicked, this, &TConnectionForm::rbSQLite2Click);
    form(tsGeneral)->addRow(QStringLiteral("Type:"), modes);
    edDatabaseFile = edit(QStringLiteral("edDatabaseFile"));
    form(tsGeneral)->addRow(QStringLiteral("Database File:"), edDatabaseFile);
    edDataSourceName = edit(QStringLiteral("edDataSourceName"));
    form(tsGeneral)->addRow(QStringLiteral("Data Source:"), edDataSourceName);
    cbConnTypeOra = new QComboBox(this);
    cbConnTypeOra->setObjectName(QStringLiteral("cbConnTypeOra"));
    cbConnTypeOra->addItems({QStringLiteral("Basic"), QStringLiteral("TNS")});
    form(tsGeneral)->addRow(QStringLiteral("Connection Type:"), cbConnTypeOra);
    edHost = edit(QStringLiteral("edHost"));
    laHost = new QLabel(QStringLiteral("Host:"), this);
    form(tsGeneral)->addRow(laHost, edHost);
    edPort = edit(QStringLiteral("edPort"));
    form(tsGeneral)->addRow(QStringLiteral("Port:"), edPort);
    edServiceName = edit(QStringLiteral("edServiceName"));
    form(tsGeneral)->addRow(QStringLiteral("Service Name:"), edServiceName);
    edInitialDatabase = edit(QStringLiteral("edInitialDatabase"));
    form(tsGeneral)->addRow(QStringLiteral("Initial Database:"), edInitialDatabase);
    edUserName = edit(QStringLiteral("edUserName"));
    form(tsGeneral)->addRow(QStringLiteral("User Name:"), edUserName);
    edPassword = edit(QStringLiteral("edPassword"));
    form(tsGeneral)->addRow(QStringLiteral("Password:"), edPassword);
    ckSavePassword = check(QStringLiteral("ckSavePassword"), QStringLiteral("Save password"));
    ckSavePassword->setChecked(true);
    form(tsGeneral)->addRow(QString(), ckSavePassword);

    // Advanced
    edSettingSavePath = edit(QStringLiteral("edSettingSavePath"));
    form(tsAdvanced)->addRow(QStringLiteral("Settings Location:"), edSettingSavePath);
    ckAutoConnect = check(QStringLiteral("ckAutoConnect"), QStringLiteral("Auto connect"));
    form(tsAdvanced)->addRow(QString(), ckAutoConnect);
    ckSQLiteEncrypted = check(QStringLiteral("ckSQLiteEncrypted"), QStringLiteral("Encrypted"));
    form(tsAdvanced)->addRow(QString(), ckSQLiteEncrypted);
    edEncryptedPassword = edit(QStringLiteral("edEncryptedPassword"));
    form(tsAdvanced)->addRow(QStringLiteral("Password:"), edEncryptedPassword);
    edEncryptedPasswordConfirm = edit(QStringLiteral("edEncryptedPasswordConfirm"));
    form(tsAdvanced)->addRow(QStringLiteral("Confirm Password:"), edEncryptedPasswordConfirm);
    ckEncryptedSavePassword = check(QStringLiteral("ckEncryptedSavePassword"), QStringLiteral("Save password"));
    form(tsAdvanced)->addRow(QString(), ckEncryptedSavePassword);
    edSessionLimit = edit(QStringLiteral("edSessionLimit"));
    form(tsAdvanced)->addRow(QStringLiteral("Limit Connection Sessions:"), edSessionLimit);
    edInitialQueries = edit(QStringLiteral("edInitialQueries"));
    form(tsAdvanced)->addRow(QStringLiteral("Initial Queries:"), edInitialQueries);

    // SSL
    ckSSL = check(QStringLiteral("ckSSL"), QStringLiteral("Use SSL"));
    form(tsSSL)->addRow(QString(), ckSSL);
    ckSSLAuthen = check(QStringLiteral("ckSSLAuthen"), QStringLiteral("Use authentication"));
    form(tsSSL)->addRow(QString(), ckSSLAuthen);
    edClientKey = edit(QStringLiteral("edClientKey"));
    form(tsSSL)->addRow(QStringLiteral("Client Key:"), edClientKey);
    edClientKeyPassword = edit(QStringLiteral("edClientKeyPassword"));
    form(tsSSL)->addRow(QStringLiteral("Client Key Password:"), edClientKeyPassword);
    ckSaveClientKeyPassword = check(QStringLiteral("ckSaveClientKeyPassword"), QStringLiteral("Save password"));
    form(tsSSL)->addRow(QString(), ckSaveClientKeyPassword);
    edClientCert = edit(QStringLiteral("edClientCert"));
    form(tsSSL)->addRow(QStringLiteral("Client Certificate:"), edClientCert);
    edCACert = edit(QStringLiteral("edCACert"));
    form(tsSSL)->addRow(QStringLiteral("CA Certificate:"), edCACert);

    // SSH
    ckSSH = check(QStringLiteral("ckSSH"), QStringLiteral("Use SSH Tunnel"));
    form(tsSSH)->addRow(QString(), ckSSH);
    edSshHost = edit(QStringLiteral("edSshHost"));
    form(tsSSH)->addRow(QStringLiteral("Host:"), edSshHost);
    edSshPort = edit(QStringLiteral("edSshPort"));
    form(tsSSH)->addRow(QStringLiteral("Port:"), edSshPort);
    edSshUserName = edit(QStringLiteral("edSshUserName"));
    form(tsSSH)->addRow(QStringLiteral("User Name:"), edSshUserName);
    edSshPassword = edit(QStringLiteral("edSshPassword"));
    form(tsSSH)->addRow(QStringLiteral("Password:"), edSshPassword);
    ckSshSavePassword = check(QStringLiteral("ckSshSavePassword"), QStringLiteral("Save password"));
    form(tsSSH)->addRow(QString(), ckSshSavePassword);

    // HTTP
    ckHTTP = check(QStringLiteral("ckHTTP"), QStringLiteral("Use HTTP Tunnel"));
    form(tsHTTP)->addRow(QString(), ckHTTP);
    edTunnelURL = edit(QStringLiteral("edTunnelURL"));
    form(tsHTTP)->addRow(QStringLiteral("Tunnel URL:"), edTunnelURL);
    ckCertAuth = check(QStringLiteral("ckCertAuth"), QStringLiteral("Use certificate authentication"));
    form(tsHTTP)->addRow(QString(), ckCertAuth);
    edHTTPClientKey = edit(QStringLiteral("edHTTPClientKey"));
    form(tsHTTP)->addRow(QStringLiteral("Client Key:"), edHTTPClientKey);
    edHTTPClientCert = edit(QStringLiteral("edHTTPClientCert"));
    form(tsHTTP)->addRow(QStringLiteral("Client Certificate:"), edHTTPClientCert);
    ckHTTPProxy = check(QStringLiteral("ckHTTPProxy"), QStringLiteral("Use Proxy Server"));
    form(tsHTTP)->addRow(QString(), ckHTTPProxy);
    edProxyHost = edit(QStringLiteral("edProxyHost"));
    form(tsHTTP)->addRow(QStringLiteral("Proxy Host:"), edProxyHost);
    edProxyPort = edit(QStringLiteral("edProxyPort"));
    form(tsHTTP)->addRow(QStringLiteral("Proxy Port:"), edProxyPort);

    // Remarks
    FRemarksMemo = new QPlainTextEdit(this);
    FRemarksMemo->setObjectName(QStringLiteral("FRemarksMemo"));
    form(tsRemarks)->addRow(QStringLiteral("Remarks:"), FRemarksMemo);

    // Bottom panel
    auto *bottom = new QHBoxLayout;
    btTestConnection = new QPushButton(QStringLiteral("Test Connection"), this);
    btLoadSettings = new QPushButton(QStringLiteral("Load Settings"), this);
    btBack = new QPushButton(QStringLiteral("Back"), this);
    btOK = new QPushButton(QStringLiteral("OK"), this);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btOK->setDefault(true);
    bottom->addWidget(btTestConnection);
    bottom->addWidget(btLoadSettings);
    bottom->addStretch();
    bottom->addWidget(btBack);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    root->addLayout(bottom);
    connect(btTestConnection, &QPushButton::clicked, this, &TConnectionForm::btTestConnectionClick);
    connect(btOK, &QPushButton::clicked, this, &TConnectionForm::btOKClick);
    connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btBack, &QPushButton::clicked, this, [this] {
        if (FBackEvent)
            FBackEvent(this);
    });
    connect(btLoadSettings, &QPushButton::clicked, this, [this] {
        if (FLoadSettingsEvent)
            FLoadSettingsEvent(this);
    });

    for (QLineEdit *secret : {edPassword, edEncryptedPassword, edEncryptedPasswordConfirm, edClientKeyPassword,
                              edSshPassword})
        WireSecretEdit(secret);
    connect(ckSQLiteEncrypted, &QCheckBox::toggled, this, [this](bool on) {
        const bool newFile = rbSQLite3->isChecked();
        edEncryptedPassword->setEnabled(on);
        edEncryptedPasswordConfirm->setEnabled(on && newFile);
        ckEncryptedSavePassword->setEnabled(on);
    });
    connect(ckSavePassword, &QCheckBox::toggled, this, [this](bool on) {
        if (FConnType == ccSQLITE && rbExisting->isChecked())
            edPassword->setEnabled(on);
    });
}

void TConnectionForm::WireSecretEdit(QLineEdit *AEdit)
{
    AEdit->setEchoMode(QLineEdit::Password);
    AEdit->installEventFilter(this);
    FSecretEdits.append(AEdit);
}

bool TConnectionForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Any key in a masked secret empties it first, so the mask is never
    // edited into a password.
    if (AEvent->type() == QEvent::KeyPress) {
        if (auto *edit = qobject_cast<QLineEdit *>(AWatched); edit && FSecretEdits.contains(edit))
            if (edit->text() == PasswordMaskText)
                edit->clear();
    }
    return TWindowBaseForm::eventFilter(AWatched, AEvent);
}

void TConnectionForm::MaskPasswordEdit(QLineEdit *AEdit)
{
    AEdit->setEchoMode(QLineEdit::Password);
    AEdit->setText(PasswordMaskText);
}

void TConnectionForm::SetRowVisible(QWidget *AField, bool AVisible)
{
    for (QWidget *pageWidget : FPageOrder) {
        auto *form = static_cast<QFormLayout *>(pageWidget->layout());
        int row = -1;
        QFormLayout::ItemRole role;
        form->getWidgetPosition(AField, &row, &role);
        if (row >= 0) {
            form->setRowVisible(row, AVisible);
            return;
        }
    }
}

void TConnectionForm::SetPageVisible(QWidget *APage, bool AVisible, const QString &ACaption)
{
    const int index = PageControl1->indexOf(APage);
    if (index < 0)
        return;
    PageControl1->setTabVisible(index, AVisible);
    if (!ACaption.isEmpty())
        PageControl1->setTabText(index, ACaption);
}

bool TConnectionForm::IsPageVisible(const QString &AName) const
{
    for (int index = 0; index < PageControl1->count(); ++index)
        if (PageControl1->widget(index)->objectName() == AName)
            return PageControl1->isTabVisible(index);
    return false;
}

void TConnectionForm::SetBackEvent(TNotifyEvent AEvent)
{
    FBackEvent = std::move(AEvent);
    btBack->setVisible(bool(FBackEvent));
}

void TConnectionForm::SetLoadSettingsEvent(TNotifyEvent AEvent)
{
    FLoadSettingsEvent = std::move(AEvent);
    btLoadSettings->setVisible(bool(FLoadSettingsEvent));
}

// ---- Pages per connection type ----------------------------------------------------

void TConnectionForm::SetupControls()
{
    const TCCConnType type = FConnType;
    const qint32 provider = FCMServer ? FCMServer->FServiceProvider_Cache : FServiceProvider;
    using namespace ServiceProviders;

    SetPageVisible(tsAdvanced, type != ccODBC);
    SetPageVisible(tsDatabases, In(type, {ccMYSQL, ccPGSQL, ccORA, ccSQLITE, ccMSSQL, ccMARIADB, ccMONGODB, ccREDIS}),
                   type == ccSQLITE ? QStringLiteral("Attached Databases") : QStringLiteral("Databases"));
    SetPageVisible(tsSSL, In(type, {ccMYSQL, ccPGSQL, ccMARIADB, ccMONGODB, ccREDIS}));
    SetPageVisible(tsSSH, In(type, {ccMYSQL, ccPGSQL, ccORA, ccMSSQL, ccMARIADB, ccMONGODB, ccREDIS, ccDAMENG}));
    const bool gauss = type == ccPGSQL &&
                       (FServiceProvider == spHuaweiCloudGaussDB || FServiceProvider == spHuaweiCloudGaussDBDistributed ||
                        FServiceProvider == spHuaweiCloudGaussDBDWS || FServiceProvider == spHuaweiOpenGauss);
    SetPageVisible(tsHTTP, In(type, {ccMYSQL, ccPGSQL, ccSQLITE, ccMARIADB}) && !gauss);

    const bool sqlite = type == ccSQLITE;
    const bool odbc = type == ccODBC;
    const bool server = !sqlite && !odbc;
    SetRowVisible(rbExisting->parentWidget(), sqlite);
    SetRowVisible(edDatabaseFile, sqlite);
    SetRowVisible(edDataSourceName, odbc);
    SetRowVisible(cbConnTypeOra, type == ccORA && provider != spOceanBaseEnterprise_ORA &&
                                     provider != spAliyunOceanBase_ORA);
    SetRowVisible(edHost, server);
    SetRowVisible(edPort, server);
    SetRowVisible(edServiceName, type == ccORA);
    SetRowVisible(edInitialDatabase, In(type, {ccPGSQL, ccMSSQL, ccMONGODB}));
    SetRowVisible(edUserName, true);
    SetRowVisible(edPassword, true);
    SetRowVisible(ckSavePassword, true);

    const bool endpoint = (In(type, {ccMYSQL, ccPGSQL, ccORA, ccMSSQL, ccMARIADB}) && provider == spRDS) ||
                          (type == ccMYSQL && provider == spAurora_MYSQL) ||
                          (type == ccPGSQL && (provider == spRedshift || provider == spAurora_PGSQL)) ||
                          (type == ccMONGODB && provider == spDocumentDB);
    laHost->setText(endpoint ? QStringLiteral("Endpoint") + QLatin1Char(':') : QStringLiteral("Host:"));

    SetRowVisible(ckSQLiteEncrypted, sqlite);
    SetRowVisible(edEncryptedPassword, sqlite);
    SetRowVisible(edEncryptedPasswordConfirm, false);
    SetRowVisible(ckEncryptedSavePassword, sqlite);
    SetRowVisible(edSessionLimit, !sqlite && !odbc);
    SetRowVisible(edInitialQueries, type != ccODBC && type != ccREDIS);
    SetRowVisible(ckSSLAuthen, In(type, {ccMYSQL, ccPGSQL, ccMARIADB, ccMONGODB}));
    SetRowVisible(edClientKeyPassword, type == ccMONGODB);
    SetRowVisible(ckSaveClientKeyPassword, type == ccMONGODB);
    SetRowVisible(edCACert, In(type, {ccMYSQL, ccMARIADB, ccMONGODB, ccREDIS}));
    SetRowVisible(edClientCert, In(type, {ccMYSQL, ccPGSQL, ccMARIADB, ccREDIS}));

    if (sqlite) {
        if (rbSQLite3->isChecked())
            rbSQLite3Click();
        else if (rbSQLite2->isChecked())
            rbSQLite2Click();
        else
            rbExistingClick();
    }
}

void TConnectionForm::rbExistingClick()
{
    if (FConnType != ccSQLITE)
        return;
    SetRowVisible(edPassword, true);
    SetRowVisible(edUserName, true);
    SetRowVisible(ckSavePassword, true);
    edPassword->setEnabled(ckSavePassword->isChecked());
    edUserName->setEnabled(true);
    ckSavePassword->setEnabled(true);
    btTestConnection->setEnabled(true);
    ckSQLiteEncrypted->setEnabled(true);
    SetRowVisible(edEncryptedPasswordConfirm, false);
    emit ckSQLiteEncrypted->toggled(ckSQLiteEncrypted->isChecked());
}

void TConnectionForm::rbSQLite3Click()
{
    if (FConnType != ccSQLITE)
        return;
    for (QWidget *row : {static_cast<QWidget *>(edPassword), static_cast<QWidget *>(edUserName),
                         static_cast<QWidget *>(ckSavePassword)}) {
        SetRowVisible(row, false);
        row->setEnabled(false);
    }
    btTestConnection->setEnabled(false);
    ckSQLiteEncrypted->setEnabled(true);
    SetRowVisible(edEncryptedPasswordConfirm, true);
    emit ckSQLiteEncrypted->toggled(ckSQLiteEncrypted->isChecked());
}

void TConnectionForm::rbSQLite2Click()
{
    if (FConnType != ccSQLITE)
        return;
    rbSQLite3Click();
    ckSQLiteEncrypted->setChecked(false);
    ckSQLiteEncrypted->setEnabled(false);
    edEncryptedPassword->setEnabled(false);
    edEncryptedPasswordConfirm->setEnabled(false);
    ckEncryptedSavePassword->setEnabled(false);
}

// ---- Preparing -------------------------------------------------------------------

void TConnectionForm::CreateWrappers()
{
    FreeWrappers();
    void *dirty = CoreFacade->designFormGetDirtyObjectRef(FCSFormHandle);
    FDirtyObject = dirty ? CreateCMObjectForHandle(dirty) : nullptr;
    FCMServer = dirty ? dynamic_cast<TCMServer *>(CreateCMObjectForHandle(dirty)) : nullptr;
    FCMServerSettings = new TCMServerSettings;
    FCMSSL = new TCMSSL;
    FCMSSHTunnel = new TCMSSHTunnel;
    FCMHTTPTunnel = new TCMHTTPTunnel;
    if (FDirtyObject)
        FDirtyObject->beginUnsafeAccess();
    if (FCMServer) {
        FCMServer->beginUnsafeAccess();
        FCMServer->fetchProperties();
    }
    if (FCMServer)
        BindToSettings(FCMServer->getServerSettings());
}

void TConnectionForm::FreeWrappers()
{
    const auto release = [](auto *&wrapper) {
        if (!wrapper)
            return;
        if (wrapper->FCCHandle)
            wrapper->endAccess();
        delete wrapper;
        wrapper = nullptr;
    };
    release(FCMHTTPTunnel);
    release(FCMSSHTunnel);
    release(FCMSSL);
    release(FCMServerSettings);
    release(FCMServer);
    release(FDirtyObject);
}

void TConnectionForm::BindToSettings(void *hSettings)
{
    if (!FCMServerSettings)
        return;
    // The settings wrapper's class must be the system's; a new handle of
    // another system gets a new wrapper.
    if (hSettings) {
        auto *typed = dynamic_cast<TCMServerSettings *>(CreateCMObjectForHandle(hSettings));
        if (typed) {
            if (FCMServerSettings->FCCHandle)
                FCMServerSettings->endAccess();
            delete FCMServerSettings;
            FCMServerSettings = typed;
            FCMServerSettings->beginUnsafeAccess();
        } else {
            Rebind(FCMServerSettings, hSettings);
        }
    } else {
        Rebind(FCMServerSettings, nullptr);
    }
    Rebind(FCMSSL, hSettings ? FCMServerSettings->GetSSL() : nullptr);
    Rebind(FCMSSHTunnel, hSettings ? FCMServerSettings->GetSSHTunnel() : nullptr);
    Rebind(FCMHTTPTunnel, hSettings ? FCMServerSettings->GetHTTPTunnel() : nullptr);
}

void TConnectionForm::BindToDirtyObject(void *hDirtyObject)
{
    Rebind(FDirtyObject, hDirtyObject);
    Rebind(FCMServer, hDirtyObject);
    if (FCMServer && hDirtyObject)
        FCMServer->fetchProperties();
    BindToSettings(FCMServer && hDirtyObject ? FCMServer->getServerSettings() : nullptr);
}

void TConnectionForm::DirtyObjectChange(void *hFormService, void *hNewDirtyObject)
{
    if (!ThreadCenter)
        return;
    // The window list belongs to the main thread: the editor is looked up
    // there, and only while it still exists.
    ThreadCenter->Queue([hFormService, hNewDirtyObject] {
        for (TWindowBaseForm *window : WindowList()) {
            auto *editor = dynamic_cast<TConnectionForm *>(window);
            if (editor && editor->FCSFormHandle == hFormService) {
                if (IsFormAlive(editor->FormID()))
                    editor->BindToDirtyObject(hNewDirtyObject);
                return;
            }
        }
    });
}

void *TConnectionForm::getDirtyServerHandle() const { return FCMServer ? FCMServer->FCCHandle : nullptr; }

void *TConnectionForm::GetContextObjectHandle()
{
    return FCSFormHandle ? CoreFacade->designFormGetContextObjectRef(FCSFormHandle) : nullptr;
}

void TConnectionForm::LockCommitControls()
{
    PageControl1->setEnabled(false);
    btTestConnection->setEnabled(false);
    btOK->setEnabled(false);
}

void TConnectionForm::UnlockCommitControls()
{
    PageControl1->setEnabled(true);
    btTestConnection->setEnabled(!(FConnType == ccSQLITE && !rbExisting->isChecked()));
    btOK->setEnabled(true);
}

void TConnectionForm::UpdateCaption() { setWindowTitle(FStatusCap + FTitleCap); }

void TConnectionForm::PrepareShowLibKor(TCCConnType connType, qint32 serviceProvider, void *objectHandle,
                                        void *parentHandle, bool isDuplicate, bool isReprepare)
{
    FConnType = connType;
    FServiceProvider = serviceProvider;
    SetCCConnType(connType);
    if (!isReprepare)
        FServerHandle = objectHandle;
    if (!parentHandle && FServerHandle)
        parentHandle = kor::objectGetHolder(FServerHandle);
    FTitleCap = QStringLiteral("New Connection");
    if (!isReprepare) {
        SetFormType(FormTypeOf(connType));
        FCSFormHandle = CoreFacade->createFormService(FormTypeOf(connType));
        CoreFacade->setFormServiceUsingHolder(FCSFormHandle, parentHandle);
        CoreFacade->connFormSetDirtyObjectUpdatedCallback(FCSFormHandle, &TConnectionForm::DirtyObjectChange);
        if (objectHandle) {
            CoreFacade->designFormPrepareExistingObject(FCSFormHandle, objectHandle);
            if (isDuplicate) {
                FMode = cfDuplicateConnection;
            } else {
                FMode = cfEditConnection;
                FServerName = ObtainCMBaseByHandle(objectHandle, true)
                                  ? ObtainCMBaseByHandle(objectHandle, true)->GetName()
                                  : QString();
                FTitleCap = FServerName + QStringLiteral(" - ") + QStringLiteral("Edit Connection");
            }
        } else {
            CoreFacade->designFormPrepareNewObject(FCSFormHandle, parentHandle, ServerTypeOf(connType));
            FMode = cfNewConnection;
        }
        CoreFacade->connFormCompleteWorkingCopy(FCSFormHandle);
        CreateWrappers();
        if (FMode == cfNewConnection) {
            if (FCMServerSettings && FCMServerSettings->FCCHandle)
                FCMServerSettings->setServiceProvider(serviceProvider);
            if (FCMServer)
                FCMServer->FServiceProvider_Cache = serviceProvider;
        }
    }
    FTitleCap = ConnectionFormTitle(FMode, FServerName, ObtainServerTypeDisplayName(connType, serviceProvider, QString()));
    if (NotificationCenter) {
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCCConnFormTestConnectionMessageChanged"),
                                        QStringLiteral("CCConnFormTestConnectionMessageChanged"), FCSFormHandle,
                                        nullptr);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCCConnFormTestConnectionFailed"),
                                        QStringLiteral("CCConnFormTestConnectionFailed"), FCSFormHandle, nullptr);
    }
    LockCommitControls();
    FStatusCap = QStringLiteral("Preparing") + QStringLiteral(" - ");
    UpdateCaption();
    SetupControls();

    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    const bool existing = objectHandle != nullptr;
    QPointer<TConnectionForm> self(this);
    const auto work = [formID, service, existing, isReprepare, self] {
        if (!isReprepare) {
            CoreFacade->openFormService(service);
            if (existing && CoreFacade->designFormFetch(service))
                CoreFacade->connFormCompleteWorkingCopy(service);
        }
        ThreadCenter->Synchronize([formID, self] {
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            form->BindToDirtyObject(CoreFacade->designFormGetDirtyObjectRef(form->FCSFormHandle));
            form->UnlockCommitControls();
            form->SetupControls();
            form->LoadControlsFromSettings();
            form->FStatusCap.clear();
            form->UpdateCaption();
            if (form->edConnectionName->isVisible())
                form->edConnectionName->setFocus();
            if (form->AfterPrepareEvent)
                form->AfterPrepareEvent(form);
        });
    };
    if (ThreadCenter)
        ThreadCenter->StartThread(work);
    else
        work();
}

void TConnectionForm::UpdateServiceProvider(qint32 serviceProvider)
{
    if (serviceProvider == FServiceProvider)
        return;
    FServiceProvider = serviceProvider;
    if (FCMServer)
        FCMServer->FServiceProvider_Cache = serviceProvider;
    if (FCMServer) {
        const quint32 count = FCMServer->getServerSettingProfileCount();
        for (quint32 index = 0; index < count; ++index) {
            auto *profile = dynamic_cast<TCMServerSettings *>(
                CreateCMObjectForHandle(FCMServer->getServerSettingProfileAtIndex(qint32(index))));
            if (!profile)
                continue;
            profile->beginReadWriteAccess();
            profile->SetIntSetting(TCMServerSettings::siServiceProvider, serviceProvider);
            profile->endAccess();
            delete profile;
        }
        if (FCMServerSettings && FCMServerSettings->FCCHandle)
            FCMServerSettings->setServiceProvider(serviceProvider);
    }
    SetupControls();
    PageControl1->setCurrentWidget(tsGeneral);
}

// ---- Values to and from the settings ------------------------------------------------

qint32 TConnectionForm::SQLiteFileChoice() const
{
    return rbSQLite2->isChecked() ? 1 : rbSQLite3->isChecked() ? 2 : 0;
}

void TConnectionForm::SetSQLiteFileChoice(qint32 AChoice)
{
    void *form = CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle);
    if (!form)
        return;
    void *accessor = CoreFacade->beginReadWriteAccess(form);
    kor::objectWriteInt(accessor, 0, AChoice, -1);
    CoreFacade->endAccess(accessor);
}

void TConnectionForm::LoadControlsFromSettings()
{
    if (!FCMServer || !FCMServerSettings || !FCMServerSettings->FCCHandle)
        return;
    TCMServerSettings &s = *FCMServerSettings;
    edConnectionName->setText(FCMServer->GetName());
    edSettingSavePath->setText(FMode == cfDuplicateConnection ? QString() : FCMServer->SettingsSavePath());
    FRemarksMemo->setPlainText(FCMServer->Remarks());
    if (FConnType == ccMSSQL)
        edHost->setText(HostTextForLoad_MSSQL(s.Hostname(), s.Port(), s.PortSpecified()));
    else
        edHost->setText(s.Hostname());
    edPort->setText(QString::number(s.Port()));
    edUserName->setText(s.Username());
    ckSavePassword->setChecked(s.SavePassword());
    if (ShouldMaskSecret(FMode, s.SavePassword(), s.Password()))
        MaskPasswordEdit(edPassword);
    edDatabaseFile->setText(s.DatabaseFile());
    edInitialDatabase->setText(s.InitialDatabase());
    edServiceName->setText(s.ServiceName());
    edDataSourceName->setText(s.DataSourceName());
    ckAutoConnect->setChecked(s.IsAutoConnect());
    edSessionLimit->setText(QString::number(s.SessionLimit() == 0 ? 10 : s.SessionLimit()));
    edInitialQueries->setText(s.InitialSessionQueries());
    ckSQLiteEncrypted->setChecked(s.IsEncrypted());
    ckEncryptedSavePassword->setChecked(s.SaveEncryptPassword());
    if (ShouldMaskSecret(FMode, s.SaveEncryptPassword(), s.GetEncryptPassword(TCMServerSettings::siEncryptPassword)))
        MaskPasswordEdit(edEncryptedPassword);
    rbExisting->setChecked(true);

    ckSSL->setChecked(s.UseSSL());
    if (FCMSSL && FCMSSL->FCCHandle) {
        ckSSLAuthen->setChecked(FCMSSL->UseAuthentication());
        edClientKey->setText(FCMSSL->ClientKeyFile());
        edClientCert->setText(FCMSSL->ClientCertFile());
        edCACert->setText(FCMSSL->CA());
        ckSaveClientKeyPassword->setChecked(FCMSSL->SaveClientKeyPassword());
        if (ShouldMaskSecret(FMode, FCMSSL->SaveClientKeyPassword(), FCMSSL->ClientKeyPassword()))
            MaskPasswordEdit(edClientKeyPassword);
    }
    ckSSH->setChecked(s.UseSSH());
    if (FCMSSHTunnel && FCMSSHTunnel->FCCHandle) {
        edSshHost->setText(FCMSSHTunnel->Host());
        edSshPort->setText(QString::number(FCMSSHTunnel->Port()));
        edSshUserName->setText(FCMSSHTunnel->Username());
        ckSshSavePassword->setChecked(FCMSSHTunnel->SavePassword());
        if (s.UseSSH() && ShouldMaskSecret(FMode, FCMSSHTunnel->SavePassword(), FCMSSHTunnel->GetPassword()))
            MaskPasswordEdit(edSshPassword);
    }
    ckHTTP->setChecked(s.UseHTTP());
    if (FCMHTTPTunnel && FCMHTTPTunnel->FCCHandle) {
        edTunnelURL->setText(FCMHTTPTunnel->URL());
        ckCertAuth->setChecked(FCMHTTPTunnel->UseCA());
        edHTTPClientKey->setText(FCMHTTPTunnel->ClientKey());
        edHTTPClientCert->setText(FCMHTTPTunnel->ClientCert());
        ckHTTPProxy->setChecked(FCMHTTPTunnel->UseProxy());
        edProxyHost->setText(FCMHTTPTunnel->Host());
        edProxyPort->setText(QString::number(FCMHTTPTunnel->Port()));
    }
    SetupControls();
}

void TConnectionForm::SaveControlsToSettings()
{
    if (!FCMServer || !FCMServerSettings || !FCMServerSettings->FCCHandle)
        return;
    TCMServerSettings &s = *FCMServerSettings;
    FCMServer->SetName(edConnectionName->text());
    FCMServer->setSettingsSavePath(edSettingSavePath->text());
    FCMServer->setRemarks(FRemarksMemo->toPlainText());
    if (FConnType == ccMSSQL) {
        const THostPort hostPort = HostPortForSave_MSSQL(edHost->text(), edPort->text());
        s.setHostname(hostPort.hostname);
        s.setPort(hostPort.port);
        s.setPortSpecified(hostPort.portSpecified);
    } else {
        s.setHostname(edHost->text());
        s.setPort(NumberOrDefault(edPort->text(), 0));
    }
    s.setUsername(edUserName->text());
    s.setSavePassword(ckSavePassword->isChecked());
    if (const std::optional<QString> secret = SecretToStore(edPassword->text()))
        s.setPassword(*secret);
    s.setDatabaseFile(edDatabaseFile->text());
    s.setInitialDatabase(edInitialDatabase->text());
    s.setServiceName(edServiceName->text());
    s.setDataSourceName(edDataSourceName->text());
    s.setIsAutoConnect(ckAutoConnect->isChecked());
    s.setSessionLimit(NumberOrDefault(edSessionLimit->text(), 0));
    s.setInitialSessionQueries(edInitialQueries->text());
    s.setIsEncrypted(ckSQLiteEncrypted->isChecked());
    s.setSaveEncryptPassword(ckEncryptedSavePassword->isChecked());
    if (const std::optional<QString> secret = SecretToStore(edEncryptedPassword->text()))
        s.SetEncryptPassword(TCMServerSettings::siEncryptPassword, *secret);
    if (FConnType == ccSQLITE)
        SetSQLiteFileChoice(SQLiteFileChoice());

    s.setUseSSL(ckSSL->isChecked());
    if (FCMSSL && FCMSSL->FCCHandle) {
        FCMSSL->setUseAuthentication(ckSSLAuthen->isChecked());
        FCMSSL->setClientKeyFile(edClientKey->text());
        FCMSSL->setClientCertFile(edClientCert->text());
        FCMSSL->setCA(edCACert->text());
        FCMSSL->setSaveClientKeyPassword(ckSaveClientKeyPassword->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edClientKeyPassword->text()))
            FCMSSL->setClientKeyPassword(*secret);
    }
    s.setUseSSH(ckSSH->isChecked());
    if (FCMSSHTunnel && FCMSSHTunnel->FCCHandle) {
        FCMSSHTunnel->setHost(edSshHost->text());
        FCMSSHTunnel->setPort(NumberOrDefault(edSshPort->text(), DefaultPort_SSH));
        FCMSSHTunnel->setUsername(edSshUserName->text());
        FCMSSHTunnel->setSavePassword(ckSshSavePassword->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edSshPassword->text()))
            FCMSSHTunnel->SetPassword(*secret);
    }
    s.setUseHTTP(ckHTTP->isChecked());
    if (FCMHTTPTunnel && FCMHTTPTunnel->FCCHandle) {
        FCMHTTPTunnel->setURL(edTunnelURL->text());
        FCMHTTPTunnel->setUseCA(ckCertAuth->isChecked());
        FCMHTTPTunnel->setClientKey(edHTTPClientKey->text());
        FCMHTTPTunnel->setClientCert(edHTTPClientCert->text());
        FCMHTTPTunnel->setUseProxy(ckHTTPProxy->isChecked());
        FCMHTTPTunnel->setHost(edProxyHost->text());
        FCMHTTPTunnel->setPort(NumberOrDefault(edProxyPort->text(), 0));
    }
}

// ---- Saving -----------------------------------------------------------------------

bool TConnectionForm::ValidateSettings()
{
    TConnectionValidationInput in;
    in.sqliteEncrypted = ckSQLiteEncrypted->isChecked();
    in.sqlite3NewFile = rbSQLite3->isChecked();
    in.encryptedPassword = edEncryptedPassword->text();
    in.encryptedPasswordConfirm = edEncryptedPasswordConfirm->text();
    in.useSSH = ckSSH->isChecked();
    in.sshHost = edSshHost->text();
    in.sshPort = edSshPort->text();
    in.sshUser = edSshUserName->text();
    in.useHTTP = ckHTTP->isChecked();
    in.tunnelURL = edTunnelURL->text();
    in.useHTTPProxy = ckHTTPProxy->isChecked();
    in.proxyHost = edProxyHost->text();
    in.proxyPort = edProxyPort->text();
    in.useCertAuth = ckCertAuth->isChecked();
    in.clientKey = edHTTPClientKey->text();
    in.clientCert = edHTTPClientCert->text();
    const QString warning = ValidateConnectionSettings(in);
    if (warning.isEmpty())
        return true;
    ShowMessageWithIcon(warning, IconWarning);
    return false;
}

void TConnectionForm::btOKClick()
{
    if (!ValidateSettings())
        return;
    SaveControlsToSettings();
    void *parent = nullptr;
    DisableUI();
    FStatusCap = QStringLiteral("Saving") + QStringLiteral(" - ");
    UpdateCaption();
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    const TConnectionFormMode mode = FMode;
    const TCanSaveEvent canSave = CanSaveEvent;
    TCMServer *server = FCMServer;
    QPointer<TConnectionForm> self(this);
    const auto work = [=] {
        bool ok = true;
        if (canSave)
            ok = canSave(self.data(), server);
        qint32 result = 2;
        if (ok) {
            const bool saveAs = mode != cfEditConnection;
            if (saveAs && parent)
                CoreFacade->connFormUpdateParent(service, parent);
            result = CoreFacade->connFormSave(service, saveAs);
        }
        ThreadCenter->Queue([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            form->FStatusCap.clear();
            form->UpdateCaption();
            form->EnableUI();
            if (ok && result == SaveSuccess) {
                if (form->AfterOKEvent)
                    form->AfterOKEvent(form);
                form->done(1);
            } else if (form->FCMServer) {
                form->edConnectionName->setText(form->FCMServer->GetName());
            }
        });
    };
    ThreadCenter->StartThread(work);
}

void TConnectionForm::FormCloseQuery(bool &CanClose)
{
    Q_UNUSED(CanClose);
    if (result() != 1 && AfterCancelEvent)
        AfterCancelEvent(this);
}

// ---- Testing ----------------------------------------------------------------------

void TConnectionForm::ShowTestingBar()
{
    FNotificationBar->SetStyle(nbsLoading);
    FNotificationBar->SetTitle(QStringLiteral("Testing connection") + QStringLiteral("..."));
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
        FNotificationBar->SetTitle(QStringLiteral("Test Failed"));
        FNotificationBar->SetButtonVisible(0, false);
        FNotificationBar->SetShowCopyButton(true);
        FNotificationBar->SetShowDismissButton(true);
    }
    FNotificationBar->SetMessage(AMessage);
    FNotificationBar->SetURL(AURL);
    FNotificationBar->SetURLCaption(QStringLiteral("Learn More"));
    FNotificationBar->show();
    FNotificationBar->raise();
}

void TConnectionForm::ShowTestSuccess()
{
    FNotificationBar->SetStyle(nbsReady);
    FNotificationBar->SetTitle(QStringLiteral("Connection Successful"));
    QString version;
    if (FCMServer && FCMServer->FCCHandle) {
        FCMServer->fetchProperties();
        version = FCMServer->ServerVersionStr();
    }
    FNotificationBar->SetMessage(QStringLiteral("Server Version") + QStringLiteral(": ") + version);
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
    SaveControlsToSettings();
    DisableUI();
    FStatusCap = QStringLiteral("Testing") + QStringLiteral(" - ");
    UpdateCaption();
    ShowTestingBar();
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    void *profile = FCMServerSettings ? FCMServerSettings->FCCHandle : nullptr;
    QPointer<TConnectionForm> self(this);
    ThreadCenter->StartThread([=] {
        const qint32 status = CoreFacade->connFormTestConnnection(service, nullptr, profile);
        ThreadCenter->Synchronize([=] {
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            form->FStatusCap.clear();
            form->UpdateCaption();
            form->EnableUI();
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
    const auto *record = static_cast<const TestMessageRecord *>(ccUserInfo);
    const QString message = record ? Utf8(record->message) : QString();
    const QString url = record ? Utf8(record->url) : QString();
    const quint32 formID = FormID();
    QPointer<TConnectionForm> self(this);
    ThreadCenter->Queue([=] {
        if (IsFormAlive(formID) && self)
            self->ShowTestMessage(message, url, false);
    });
}

void TConnectionForm::OnCCConnFormTestConnectionFailed(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    const auto *record = static_cast<const TestMessageRecord *>(ccUserInfo);
    const QString message = record ? Utf8(record->message) : QString();
    const QString url = record ? Utf8(record->url) : QString();
    const quint32 formID = FormID();
    QPointer<TConnectionForm> self(this);
    ThreadCenter->Queue([=] {
        if (IsFormAlive(formID) && self)
            self->ShowTestMessage(message, url, true);
    });
}
