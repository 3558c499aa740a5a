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

namespace {

// A label's caption: its text followed by the colon.
QString Colon(const QString &AText) { return AText + QLatin1Char(':'); }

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
    FNotificationBar->AddButton(Localization::rsCancel, [this] { NotificationBarCancelTestConnection(); });
    FNotificationBar->SetWordWrap(true);
    FNotificationBar->hide();
    BuildSentinelControls();
    BuildOverlayPanels();
    SetBackEvent(nullptr);
    SetLoadSettingsEvent(nullptr);
    setWindowTitle(Localization::rsConnection);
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
    // plConn holds the whole editor, so that an open overlay can shut it off.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    plConn = new QWidget(this);
    plConn->setObjectName(QStringLiteral("plConn"));
    outer->addWidget(plConn);
    auto *root = new QVBoxLayout(plConn);
    auto *middle = new QHBoxLayout;
    root->addLayout(middle, 1);
    middle->addWidget(BuildProfilePanel());
    auto *right = new QVBoxLayout;
    middle->addLayout(right, 1);
    laProfileName = new TLabel(this);
    laProfileName->setObjectName(QStringLiteral("laProfileName"));
    laProfileName->hide();
    right->addWidget(laProfileName);
    PanelConnStatus = new TConnStatusDiagram(this);
    PanelConnStatus->SetErrorClick([this] { ErrorStatusImageClick(); });
    right->addWidget(PanelConnStatus);
    PageControl1 = new QTabWidget(this);
    right->addWidget(PageControl1, 1);

    // Plain frames, so that the theme paints the pages as panels.
    const auto page = [this](const QString &name, const QString &caption) {
        auto *widget = new QFrame;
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
        auto *e = new TEdit(this);
        e->setObjectName(name);
        return e;
    };
    const auto check = [this](const QString &name, const QString &caption) {
        auto *c = new TCheckBox(caption, this);
        c->setObjectName(name);
        return c;
    };

    tsGeneral = page(QStringLiteral("tsGeneral"), Localization::rsConnEdGeneral);
    tsAdvanced = page(QStringLiteral("tsAdvanced"), Localization::rsAdvanced);
    tsDatabases = page(QStringLiteral("tsDatabases"), Localization::rsConnEdDatabases);
    tsSentinels = page(QStringLiteral("tsSentinels"), Localization::rsConnEdSentinels);
    tsSSL = page(QStringLiteral("tsSSL"), QStringLiteral("SSL"));
    tsSentinelSSL = page(QStringLiteral("tsSentinelSSL"), Localization::rsConnEdSentinelSSL);
    tsSSH = page(QStringLiteral("tsSSH"), QStringLiteral("SSH"));
    tsHTTP = page(QStringLiteral("tsHTTP"), QStringLiteral("HTTP"));
    tsRemarks = page(QStringLiteral("tsRemarks"), Localization::rsConnEdRemarks);
    tsCompatibility = page(QStringLiteral("tsCompatibility"), Localization::rsConnEdCompatibility);

    // General
    edConnectionName = edit(QStringLiteral("edConnectionName"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionName), this), edConnectionName);
    auto *modes = new QWidget(this);
    auto *modesRow = new QHBoxLayout(modes);
    modesRow->setContentsMargins(0, 0, 0, 0);
    rbExisting = new TRadioButton(Localization::rsConnEdExistingDatabaseFile, modes);
    rbSQLite3 = new TRadioButton(Localization::rsConnEdNewSQLite3, modes);
    rbSQLite2 = new TRadioButton(Localization::rsConnEdNewSQLite2, modes);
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
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdType), this), modes);
    edDatabaseFile = edit(QStringLiteral("edDatabaseFile"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdDatabaseFile), this), edDatabaseFile);
    // The data source: typed, or picked from the machine's ODBC data sources.
    cbODBCDataSources = new TComboBox(this);
    cbODBCDataSources->setObjectName(QStringLiteral("cbODBCDataSources"));
    cbODBCDataSources->setEditable(true);
    cbODBCDataSources->setInsertPolicy(QComboBox::NoInsert);
    edDataSourceName = edit(QStringLiteral("edDataSourceName"));
    cbODBCDataSources->setLineEdit(edDataSourceName);
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdDataSource), this), cbODBCDataSources);
    cbConnTypeOra = new TComboBox(this);
    cbConnTypeOra->setObjectName(QStringLiteral("cbConnTypeOra"));
    cbConnTypeOra->addItems({Localization::rsConnEdBasic, Localization::rsConnEdTNS});
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionType), this), cbConnTypeOra);
    cbTNS = new TComboBox(this);
    cbTNS->setObjectName(QStringLiteral("cbTNS"));
    cbTNS->setEditable(true);
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdNetServiceName), this), cbTNS);
    const auto combo = [this](const QString &name) {
        auto *c = new TComboBox(this);
        c->setObjectName(name);
        return c;
    };
    // Item data of the core library's lists: the ordinal of the option.
    cbConnMethod_MONGODB = combo(QStringLiteral("cbConnMethod_MONGODB"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionMethod), this), cbConnMethod_MONGODB);
    ckSRV_MONGODB = check(QStringLiteral("ckSRV_MONGODB"), Localization::rsConnEdUseSRVRecord);
    form(tsGeneral)->addRow(QString(), ckSRV_MONGODB);
    cbConnType_REDIS = combo(QStringLiteral("cbConnType_REDIS"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionType), this), cbConnType_REDIS);
    cbConnRole_REDIS = combo(QStringLiteral("cbConnRole_REDIS"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsRole), this), cbConnRole_REDIS);
    edHost = edit(QStringLiteral("edHost"));
    laHost = new TLabel(Colon(Localization::rsConnEdHost), this);
    form(tsGeneral)->addRow(laHost, edHost);
    edPort = edit(QStringLiteral("edPort"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdPort), this), edPort);
    lvMemberList = new QTreeWidget(this);
    lvMemberList->setObjectName(QStringLiteral("lvMemberList"));
    lvMemberList->setHeaderLabels(
        {Localization::rsConnEdHost, Localization::rsConnEdPort, Localization::rsConnEdMemberStatus});
    lvMemberList->setColumnWidth(0, ScaleValue(290));
    lvMemberList->setRootIsDecorated(false);
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdMembers), this), lvMemberList);
    btDiscoverServer_MONGODB = new TButton(Localization::rsConnEdDiscover, this);
    btDiscoverServer_MONGODB->setObjectName(QStringLiteral("btDiscoverServer_MONGODB"));
    form(tsGeneral)->addRow(QString(), btDiscoverServer_MONGODB);
    cbReadPreference_MONGODB = combo(QStringLiteral("cbReadPreference_MONGODB"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdReadPreference), this), cbReadPreference_MONGODB);
    edReplicaSetName_MONGODB = edit(QStringLiteral("edReplicaSetName_MONGODB"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdReplicaSetName), this), edReplicaSetName_MONGODB);
    cbAuthentication_REDIS = combo(QStringLiteral("cbAuthentication_REDIS"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthentication), this), cbAuthentication_REDIS);
    edSentinelHost = edit(QStringLiteral("edSentinelHost"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSentinelHost), this), edSentinelHost);
    edSentinelPort = edit(QStringLiteral("edSentinelPort"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSentinelPort), this), edSentinelPort);
    cbSentinelAuthentication = combo(QStringLiteral("cbSentinelAuthentication"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSentinelAuthentication), this),
                            cbSentinelAuthentication);
    // The master name edit with its picker button beside it.
    auto *masterName = new QWidget(this);
    auto *masterNameRow = new QHBoxLayout(masterName);
    masterNameRow->setContentsMargins(0, 0, 0, 0);
    edSentinelMasterName = edit(QStringLiteral("edSentinelMasterName"));
    btSentinelMasterName = new TButton(QStringLiteral("..."), masterName);
    btSentinelMasterName->setObjectName(QStringLiteral("btSentinelMasterName"));
    masterNameRow->addWidget(edSentinelMasterName, 1);
    masterNameRow->addWidget(btSentinelMasterName);
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdMasterName), this), masterName);
    cbSentinelMasterAuthentication = combo(QStringLiteral("cbSentinelMasterAuthentication"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdMasterAuthentication), this),
                            cbSentinelMasterAuthentication);
    // The Sentinel's and the group's credentials, and the Sentinel pages,
    // are added to the pages by BuildSentinelControls.
    edServiceName = edit(QStringLiteral("edServiceName"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdServiceName), this), edServiceName);
    edInitialDatabase = edit(QStringLiteral("edInitialDatabase"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdInitialDatabase), this), edInitialDatabase);
    cbAuthentication = new TComboBox(this);
    cbAuthentication->setObjectName(QStringLiteral("cbAuthentication"));
    // Filled with the core library's list; item data: the TCMAuthType_MSSQL
    // ordinal of the entry.
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthentication), this), cbAuthentication);
    // MongoDB: the mechanism decides which credential rows follow.
    cbAuthentication_MONGODB = combo(QStringLiteral("cbAuthentication_MONGODB"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthentication), this), cbAuthentication_MONGODB);
    edAuthSource_MONGODB = edit(QStringLiteral("edAuthSource_MONGODB"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthenticationDatabase), this),
                            edAuthSource_MONGODB);
    edUserName = edit(QStringLiteral("edUserName"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edUserName);
    edPassword = edit(QStringLiteral("edPassword"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsPassword), this), edPassword);
    ckSavePassword = check(QStringLiteral("ckSavePassword"), Localization::rsConnEdSavePassword);
    ckSavePassword->setChecked(true);
    form(tsGeneral)->addRow(QString(), ckSavePassword);
    edKerberosServiceName = edit(QStringLiteral("edKerberosServiceName"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdServiceName), this), edKerberosServiceName);
    edKerberosPrincipal = edit(QStringLiteral("edKerberosPrincipal"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdPrincipal), this), edKerberosPrincipal);
    edX509SubjectName = edit(QStringLiteral("edX509SubjectName"));
    form(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSubjectName), this), edX509SubjectName);

    // Advanced
    BuildAdvancedPage(tsAdvanced);
    BuildHostModeRows();
    BuildConfigMethodRows();
    BuildMemberButtons();

    // SSL
    ckSSL = check(QStringLiteral("ckSSL"), Localization::rsConnEdUseSSL);
    form(tsSSL)->addRow(QString(), ckSSL);
    ckSSLAuthen = check(QStringLiteral("ckSSLAuthen"), Localization::rsConnEdUseAuthentication);
    form(tsSSL)->addRow(QString(), ckSSLAuthen);
    edClientKey = edit(QStringLiteral("edClientKey"));
    form(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdClientKey), this), edClientKey);
    edClientKeyPassword = edit(QStringLiteral("edClientKeyPassword"));
    form(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdClientKeyPassword), this), edClientKeyPassword);
    ckSaveClientKeyPassword = check(QStringLiteral("ckSaveClientKeyPassword"), Localization::rsConnEdSavePassword);
    form(tsSSL)->addRow(QString(), ckSaveClientKeyPassword);
    edClientCert = edit(QStringLiteral("edClientCert"));
    form(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdClientCertificate), this), edClientCert);
    edCACert = edit(QStringLiteral("edCACert"));
    form(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdCACertificate), this), edCACert);

    // SSH
    ckSSH = check(QStringLiteral("ckSSH"), Localization::rsConnEdUseSSHTunnel);
    form(tsSSH)->addRow(QString(), ckSSH);
    edSshHost = edit(QStringLiteral("edSshHost"));
    form(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdHost), this), edSshHost);
    edSshPort = edit(QStringLiteral("edSshPort"));
    form(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdPort), this), edSshPort);
    edSshUsername = edit(QStringLiteral("edSshUsername"));
    form(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edSshUsername);
    cbSshAuthenMethod = new TComboBox(this);
    cbSshAuthenMethod->setObjectName(QStringLiteral("cbSshAuthenMethod"));
    cbSshAuthenMethod->addItems({Localization::rsPassword, Localization::rsConnEdPublicKey,
                                 Localization::rsConnEdPasswordAndPublicKey});
    form(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdAuthenticationMethod), this), cbSshAuthenMethod);
    edSshPassword = edit(QStringLiteral("edSshPassword"));
    form(tsSSH)->addRow(new TLabel(Colon(Localization::rsPassword), this), edSshPassword);
    ckSshSavePassword = check(QStringLiteral("ckSshSavePassword"), Localization::rsConnEdSavePassword);
    form(tsSSH)->addRow(QString(), ckSshSavePassword);
    edSshPrivateKey = edit(QStringLiteral("edSshPrivateKey"));
    form(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdPrivateKey), this), edSshPrivateKey);
    edSshPassphrase = edit(QStringLiteral("edSshPassphrase"));
    form(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdPassphrase), this), edSshPassphrase);
    ckSshSavePassphrase = check(QStringLiteral("ckSshSavePassphrase"), Localization::rsConnEdSavePassphrase);
    form(tsSSH)->addRow(QString(), ckSshSavePassphrase);

    // HTTP
    ckHTTP = check(QStringLiteral("ckHTTP"), Localization::rsConnEdUseHTTPTunnel);
    form(tsHTTP)->addRow(QString(), ckHTTP);
    edHttpURL = edit(QStringLiteral("edHttpURL"));
    form(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdTunnelURL), this), edHttpURL);
    ckEncodeBase64 = check(QStringLiteral("ckEncodeBase64"), Localization::rsConnEdEncodeBase64);
    form(tsHTTP)->addRow(QString(), ckEncodeBase64);
    ckPasswordAuth = check(QStringLiteral("ckPasswordAuth"), Localization::rsConnEdUsePasswordAuthentication);
    form(tsHTTP)->addRow(QString(), ckPasswordAuth);
    edAuthenUsername = edit(QStringLiteral("edAuthenUsername"));
    form(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edAuthenUsername);
    edAuthenPassword = edit(QStringLiteral("edAuthenPassword"));
    form(tsHTTP)->addRow(new TLabel(Colon(Localization::rsPassword), this), edAuthenPassword);
    ckSaveAuthenPass = check(QStringLiteral("ckSaveAuthenPass"), Localization::rsConnEdSavePassword);
    form(tsHTTP)->addRow(QString(), ckSaveAuthenPass);
    ckCertAuth = check(QStringLiteral("ckCertAuth"), Localization::rsConnEdUseCertificateAuthentication);
    form(tsHTTP)->addRow(QString(), ckCertAuth);
    edHTTPClientKey = edit(QStringLiteral("edHTTPClientKey"));
    form(tsHTTP)->addRow(new TLabel(Localization::rsConnEdClientKey, this), edHTTPClientKey);
    edHTTPClientCert = edit(QStringLiteral("edHTTPClientCert"));
    form(tsHTTP)->addRow(new TLabel(Localization::rsConnEdClientCertificate, this), edHTTPClientCert);
    edHTTPCACert = edit(QStringLiteral("edHTTPCACert"));
    form(tsHTTP)->addRow(new TLabel(Localization::rsConnEdCACertificate, this), edHTTPCACert);
    edHTTPPassphrase = edit(QStringLiteral("edHTTPPassphrase"));
    form(tsHTTP)->addRow(new TLabel(Localization::rsConnEdPassphrase, this), edHTTPPassphrase);
    ckHTTPProxy = check(QStringLiteral("ckHTTPProxy"), Localization::rsConnEdUseProxy);
    form(tsHTTP)->addRow(QString(), ckHTTPProxy);
    edProxyHost = edit(QStringLiteral("edProxyHost"));
    form(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdHost), this), edProxyHost);
    edProxyPort = edit(QStringLiteral("edProxyPort"));
    form(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdPort), this), edProxyPort);
    edProxyUsername = edit(QStringLiteral("edProxyUsername"));
    form(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edProxyUsername);
    edProxyPassword = edit(QStringLiteral("edProxyPassword"));
    form(tsHTTP)->addRow(new TLabel(Colon(Localization::rsPassword), this), edProxyPassword);
    ckSaveProxyPass = check(QStringLiteral("ckSaveProxyPass"), Localization::rsConnEdSavePassword);
    form(tsHTTP)->addRow(QString(), ckSaveProxyPass);

    // Remarks
    FRemarksMemo = new TMemo(this);
    FRemarksMemo->setObjectName(QStringLiteral("FRemarksMemo"));
    form(tsRemarks)->addRow(new TLabel(Colon(Localization::rsConnEdRemarks), this), FRemarksMemo);

    // Bottom panel
    auto *bottom = new QHBoxLayout;
    btLeftPanel = new TButton(QStringLiteral("\u2630"), this);
    btLeftPanel->setObjectName(QStringLiteral("btLeftPanel"));
    btLeftPanel->setCheckable(true);
    btLeftPanel->setToolTip(Localization::rsConnEdConnectionProfile);
    bottom->addWidget(btLeftPanel);
    connect(btLeftPanel, &QPushButton::clicked, this, [this](bool down) { plLeft->setVisible(down); });
    btTestConnection = new TButton(Localization::rsConnEdTestConnection, this);
    btURI = new TButton(Localization::rsConnEdURIButton, this);
    btURI->setObjectName(QStringLiteral("btURI"));
    btLoadSettings = new TButton(Localization::rsConnEdImportSettings, this);
    btBack = new TButton(Localization::rsConnEdBack, this);
    btOK = new TButton(Localization::rsOK, this);
    btCancel = new TButton(Localization::rsCancel, this);
    btOK->setDefault(true);
    // The themed buttons wrap a caption that does not fit; these stay on one line.
    for (QPushButton *button : {btTestConnection, btURI, btLoadSettings, btBack, btOK, btCancel})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
    bottom->addWidget(btTestConnection);
    bottom->addWidget(btURI);
    bottom->addWidget(btLoadSettings);
    bottom->addStretch();
    bottom->addWidget(btBack);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    root->addLayout(bottom);
    connect(btTestConnection, &QPushButton::clicked, this, &TConnectionForm::btTestConnectionClick);
    connect(btURI, &QPushButton::clicked, this, &TConnectionForm::btURIClick);
    // With both load commands at hand, Import Settings carries them in its
    // drop-down menu.
    acLoadSettings = new QAction(Localization::rsConnEdImportConnectionSettingsFromProject + QStringLiteral("..."), this);
    acLoadURI = new QAction(Localization::rsConnEdURIButton, this);
    connect(acLoadSettings, &QAction::triggered, this, [this] {
        if (FLoadSettingsEvent)
            FLoadSettingsEvent(this);
    });
    connect(acLoadURI, &QAction::triggered, this, &TConnectionForm::btURIClick);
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
                              edSshPassword, edSshPassphrase, edAuthenPassword, edHTTPPassphrase, edProxyPassword})
        WireSecretEdit(secret);
    connect(cbConnTypeOra, &QComboBox::activated, this, [this] { cbConnTypeOraChange(); });
    connect(cbAuthentication, &QComboBox::activated, this, [this] { cbAuthenticationChange(); });
    connect(cbConnMethod_MONGODB, &QComboBox::activated, this, [this] { cbConnMethodChange_MONGODB(); });
    connect(cbAuthentication_MONGODB, &QComboBox::activated, this, [this] { cbAuthenticationChange_MONGODB(); });
    connect(cbReadPreference_MONGODB, &QComboBox::activated, this, [this] {
        if (FConnType == ccMONGODB)
            resetConnStatus();
    });
    // The method's rows depend on SRV as well.
    connect(ckSRV_MONGODB, &QCheckBox::clicked, this, [this] { cbConnMethodChange_MONGODB(); });
    connect(cbConnType_REDIS, &QComboBox::activated, this, [this] { cbConnType_REDISChange(); });
    connect(cbAuthentication_REDIS, &QComboBox::activated, this, [this] { cbAuthentication_REDISChange(); });
    connect(cbSshAuthenMethod, &QComboBox::activated, this, [this] {
        edSshPassword->clear();
        edSshPrivateKey->clear();
        edSshPassphrase->clear();
        cbSshAuthenMethodChange();
    });
    // The option handlers follow the boxes however they change, so that a
    // value set by code leaves the page as consistent as a click does.
    const auto onToggle = [this](QCheckBox *box, void (TConnectionForm::*handler)()) {
        connect(box, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    };
    onToggle(ckSSL, &TConnectionForm::ckSSLClick);
    onToggle(ckSSLAuthen, &TConnectionForm::ckSSLAuthenClick);
    onToggle(ckSaveClientKeyPassword, &TConnectionForm::ckSaveClientKeyPasswordClick);
    onToggle(ckSSH, &TConnectionForm::ckSSHClick);
    onToggle(ckSshSavePassword, &TConnectionForm::ckSshSavePasswordClick);
    onToggle(ckSshSavePassphrase, &TConnectionForm::ckSshSavePassphraseClick);
    onToggle(ckHTTP, &TConnectionForm::ckHTTPClick);
    onToggle(ckPasswordAuth, &TConnectionForm::ckPasswordAuthClick);
    onToggle(ckSaveAuthenPass, &TConnectionForm::ckSaveAuthenPassClick);
    onToggle(ckCertAuth, &TConnectionForm::ckCertAuthClick);
    onToggle(ckHTTPProxy, &TConnectionForm::ckHTTPProxyClick);
    onToggle(ckSaveProxyPass, &TConnectionForm::ckSaveProxyPassClick);
    onToggle(ckSavePassword, &TConnectionForm::ckSavePasswordClick);
    connect(ckSQLiteEncrypted, &QCheckBox::toggled, this, [this](bool on) {
        const bool newFile = rbSQLite3->isChecked();
        edEncryptedPassword->setEnabled(on);
        edEncryptedPasswordConfirm->setEnabled(on && newFile);
        ckEncryptedSavePassword->setEnabled(on);
    });
}

void TConnectionForm::ApplyTheme()
{
    TWindowBaseForm::ApplyTheme();
    for (TConnectionOverlayPanel *panel : std::initializer_list<TConnectionOverlayPanel *>{
             FURIPanel, FConnectionParametersMemoPanel, FInitialQueriesMemoPanel})
        if (panel)
            panel->ApplyTheme(IsDarkThemeActive());
    if (!IsDarkThemeActive())
        return;
    // The page control has no themed kind of its own: its tabs take the
    // panel and window greys through the palette.
    QPalette palette = PageControl1->tabBar()->palette();
    palette.setColor(QPalette::Window, ColorToQColor(DarkPanelColor));
    palette.setColor(QPalette::Button, ColorToQColor(DarkWindowColor));
    palette.setColor(QPalette::WindowText, ColorToQColor(DarkTextColor));
    palette.setColor(QPalette::ButtonText, ColorToQColor(DarkTextColor));
    palette.setColor(QPalette::Light, ColorToQColor(DarkSeparatorColor));
    palette.setColor(QPalette::Dark, ColorToQColor(DarkSeparatorColor));
    PageControl1->tabBar()->setPalette(palette);
    PageControl1->setPalette(palette);
}

void TConnectionForm::WireSecretEdit(QLineEdit *AEdit)
{
    AEdit->setEchoMode(QLineEdit::Password);
    AEdit->installEventFilter(this);
    FSecretEdits.append(AEdit);
}

bool TConnectionForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
        if (AWatched == edConnectionParameters) {
            btConnectionParametersClick();
            return true;
        }
        if (AWatched == edInitialQueries) {
            btInitialQueriesClick();
            return true;
        }
    }
    // Delete on a profile node removes the profile.
    if (AWatched == vtProfile && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Delete && !vtProfile->indexWidget(vtProfile->currentIndex())) {
        acDeleteProfileExecute();
        return true;
    }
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

bool TConnectionForm::FindRow(QWidget *AField, QFormLayout *&AForm, int &ARow) const
{
    // A field may sit inside the row's widget, beside its "..." button.
    for (QWidget *field = AField; field; field = field->parentWidget()) {
        for (QWidget *pageWidget : FPageOrder) {
            auto *form = static_cast<QFormLayout *>(pageWidget->layout());
            QFormLayout::ItemRole role;
            form->getWidgetPosition(field, &ARow, &role);
            if (ARow >= 0) {
                AForm = form;
                return true;
            }
        }
    }
    return false;
}

void TConnectionForm::SetRowVisible(QWidget *AField, bool AVisible)
{
    QFormLayout *form = nullptr;
    int row = -1;
    if (FindRow(AField, form, row))
        form->setRowVisible(row, AVisible);
    // The Add and Remove buttons belong to the member list's row.
    if (AField == lvMemberList && plMemberButtons)
        SetRowVisible(plMemberButtons, AVisible);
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

bool TConnectionForm::IsRowVisible(QWidget *AField) const
{
    QFormLayout *form = nullptr;
    int row = -1;
    return FindRow(AField, form, row) && form->isRowVisible(row);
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

    // The profile panel opens by itself only for a connection that exists;
    // its button is there whenever the connection offers profiles.
    plLeft->setVisible(FSupportProfile && (FMode == cfEditConnection || FMode == cfDuplicateConnection));
    btLeftPanel->setVisible(FSupportProfile);
    btLeftPanel->setChecked(!plLeft->isHidden());
    SetPageVisible(tsAdvanced, type != ccODBC);
    SetPageVisible(tsDatabases, In(type, {ccMYSQL, ccPGSQL, ccORA, ccSQLITE, ccMSSQL, ccMARIADB, ccMONGODB, ccREDIS}),
                   type == ccSQLITE ? Localization::rsConnEdAttachedDatabases : Localization::rsConnEdDatabases);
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
    if (odbc)
        RefillODBCDataSources();
    SetRowVisible(cbConnTypeOra, type == ccORA && provider != spOceanBaseEnterprise_ORA &&
                                     provider != spAliyunOceanBase_ORA);
    SetRowVisible(edHost, server);
    // SQL Server keeps its port in the host text.
    SetRowVisible(edPort, server && type != ccMSSQL);
    SetRowVisible(edServiceName, type == ccORA);
    SetRowVisible(cbTNS, false);
    SetRowVisible(cbAuthentication, type == ccMSSQL);
    SetRowVisible(edInitialDatabase, In(type, {ccPGSQL, ccMSSQL, ccMONGODB}));
    SetRowVisible(edUserName, true);
    SetRowVisible(edPassword, true);
    SetRowVisible(ckSavePassword, true);
    ckSavePassword->setEnabled(true);
    edPassword->setEnabled(ckSavePassword->isChecked());

    const bool endpoint = (In(type, {ccMYSQL, ccPGSQL, ccORA, ccMSSQL, ccMARIADB}) && provider == spRDS) ||
                          (type == ccMYSQL && provider == spAurora_MYSQL) ||
                          (type == ccPGSQL && (provider == spRedshift || provider == spAurora_PGSQL)) ||
                          (type == ccMONGODB && provider == spDocumentDB);
    laHost->setText(endpoint ? Colon(Localization::rsConnEdEndpoint) : Colon(Localization::rsConnEdHost));

    SetupAdvancedPage(type, provider);
    SetupConfigMethodRows(type);

    // The link panel offers the database's own link for MongoDB only.
    FURIPanel->hide();
    FURIPanel->laURITitle->setVisible(type != ccMONGODB);
    FURIPanel->rbZelmoraURI->setVisible(type == ccMONGODB);
    FURIPanel->rbDatabaseURI->setVisible(type == ccMONGODB);
    if (type != ccMONGODB && !FURIPanel->rbZelmoraURI->isChecked()) {
        FURIPanel->rbZelmoraURI->setChecked(true);
        FURIPanel->rbZelmoraURIClick();
    }
    FURIPanel->SetupControls();
    FURIPanel->ApplyTheme(IsDarkThemeActive());
    for (TConnectionMemoPanel *panel : {FConnectionParametersMemoPanel, FInitialQueriesMemoPanel}) {
        panel->hide();
        panel->SetupControls();
        panel->ApplyTheme(IsDarkThemeActive());
    }
    FConnectionParametersMemoPanel->meMemo->setPlaceholderText(ConnectionParametersHint(type));
    FInitialQueriesMemoPanel->meMemo->setPlaceholderText(InitialQueriesHint(type));
    // One-way: with both load commands at hand, Import Settings becomes a
    // split button holding them, and the link button goes.
    if (FLoadSettingsEvent && !btURI->isHidden() && !btLoadSettings->menu()) {
        auto *menu = new QMenu(btLoadSettings);
        acLoadURI->setText(btURI->text());
        menu->addAction(acLoadSettings);
        menu->addAction(acLoadURI);
        btLoadSettings->setMenu(menu);
        btURI->hide();
    }
    SetRowVisible(ckSSLAuthen, In(type, {ccMYSQL, ccPGSQL, ccMARIADB, ccMONGODB}));
    SetRowVisible(edClientKeyPassword, type == ccMONGODB);
    SetRowVisible(ckSaveClientKeyPassword, type == ccMONGODB);
    SetRowVisible(edCACert, In(type, {ccMYSQL, ccMARIADB, ccMONGODB, ccREDIS}));
    SetRowVisible(edClientCert, In(type, {ccMYSQL, ccPGSQL, ccMARIADB, ccREDIS}));

    // The method and connection-type handlers below show what their choice needs.
    SetPageVisible(tsSentinels, false);
    SetPageVisible(tsSentinelSSL, false);
    for (QWidget *row : MongoDBRows())
        SetRowVisible(row, false);
    for (QWidget *row : RedisRows())
        SetRowVisible(row, false);
    SetRowVisible(cbConnMethod_MONGODB, type == ccMONGODB);
    SetRowVisible(ckSRV_MONGODB, type == ccMONGODB);
    SetRowVisible(cbConnType_REDIS, type == ccREDIS);

    if (type == ccORA)
        cbConnTypeOraChange();
    if (type == ccMSSQL)
        cbAuthenticationChange();
    if (type == ccMONGODB)
        cbConnMethodChange_MONGODB();
    if (type == ccREDIS)
        cbConnType_REDISChange();
    SetupHostMode(type, provider);
    cbSshAuthenMethodChange();
    ckSSLClick();
    ckSSHClick();
    ckHTTPClick();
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

void TConnectionForm::cbConnTypeOraChange()
{
    using namespace ServiceProviders;
    const qint32 provider = FCMServer ? FCMServer->FServiceProvider_Cache : FServiceProvider;
    if (FConnType != ccORA || provider == spOceanBaseEnterprise_ORA || provider == spAliyunOceanBase_ORA)
        return;
    const bool tns = cbConnTypeOra->currentIndex() == 1;
    SetRowVisible(cbTNS, tns);
    cbTNS->setEnabled(tns);
    for (QWidget *row : {static_cast<QWidget *>(edHost), static_cast<QWidget *>(edPort),
                         static_cast<QWidget *>(edServiceName)}) {
        SetRowVisible(row, !tns);
        row->setEnabled(!tns);
    }
}

void TConnectionForm::cbAuthenticationChange()
{
    if (FConnType != ccMSSQL)
        return;
    // Positions follow the core library's order of TCMAuthType_MSSQL.
    const int position = cbAuthentication->currentIndex();
    const bool user = position == 0 || position == 2 || position == 4 || position == 5 || position == 6;
    const bool password = position == 0 || position == 2 || position == 6;
    SetRowVisible(edUserName, user);
    edUserName->setEnabled(user);
    SetRowVisible(edPassword, password);
    SetRowVisible(ckSavePassword, password);
    ckSavePassword->setEnabled(password);
    edPassword->setEnabled(password && ckSavePassword->isChecked());
}

QList<QWidget *> TConnectionForm::MongoDBRows() const
{
    return {cbConnMethod_MONGODB, ckSRV_MONGODB,         lvMemberList,         btDiscoverServer_MONGODB,
            cbReadPreference_MONGODB, edReplicaSetName_MONGODB, cbAuthentication_MONGODB, edAuthSource_MONGODB,
            edKerberosServiceName, edKerberosPrincipal,   edX509SubjectName};
}

QList<QWidget *> TConnectionForm::RedisRows() const
{
    QList<QWidget *> rows{cbConnType_REDIS, cbConnRole_REDIS, cbAuthentication_REDIS, edSentinelHost, edSentinelPort,
                          cbSentinelAuthentication, edSentinelMasterName->parentWidget(), cbSentinelMasterAuthentication};
    return rows + SentinelCredentialRows() + SentinelMasterCredentialRows();
}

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
    edPassword->setEnabled((password || ldap) && ckSavePassword->isChecked());
    SetRowVisible(edKerberosServiceName, kerberos);
    SetRowVisible(edKerberosPrincipal, kerberos);
    SetRowVisible(edX509SubjectName, x509);
    // A certificate identifies the user only over SSL.
    if (x509)
        ckSSL->setChecked(true);
}

void TConnectionForm::cbConnType_REDISChange()
{
    if (FConnType != ccREDIS || cbConnType_REDIS->currentIndex() < 0)
        return;
    resetConnStatus();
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
    if (index >= 0 && PageControl1->isTabVisible(index))
        PageControl1->setCurrentIndex(index);
}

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
    for (QWidget *pageWidget : FPageOrder) {
        auto *form = static_cast<QFormLayout *>(pageWidget->layout());
        if (QWidget *label = form->labelForField(AField)) {
            label->setEnabled(AEnabled);
            return;
        }
    }
}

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

void TConnectionForm::GuardPasswordEdit(QCheckBox *ASaveBox, QLineEdit *AEdit, bool AFeatureOn)
{
    // A password that is not kept is not typed either.
    if (!ASaveBox->isChecked())
        AEdit->clear();
    AEdit->setEnabled(AFeatureOn && ASaveBox->isChecked());
}

void TConnectionForm::ckSavePasswordClick()
{
    resetConnStatus();
    GuardPasswordEdit(ckSavePassword, edPassword, ckSavePassword->isEnabled());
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
    // SSL and the HTTP tunnel exclude each other.
    if (on)
        ckHTTP->setChecked(false);
    ckHTTP->setEnabled(!on && !ckSSH->isChecked());
    ckSSLAuthenClick();
    FIsReseted = false;
    LayoutConnStatus();
    resetConnStatus();
}

void TConnectionForm::ckSSLAuthenClick()
{
    resetConnStatus();
    const bool k = FConnType == ccREDIS ? ckSSL->isEnabled() && ckSSL->isChecked()
                                        : ckSSLAuthen->isEnabled() && ckSSLAuthen->isChecked();
    SetFieldEnabled(edClientKey, k);
    SetFieldEnabled(edClientKeyPassword, k && ckSaveClientKeyPassword->isChecked());
    ckSaveClientKeyPassword->setEnabled(k);
    const bool c = FConnType == ccMONGODB ? ckSSL->isChecked() : k;
    SetFieldEnabled(edCACert, c);
    SetFieldEnabled(edClientCert, c);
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

void TConnectionForm::ckHTTPProxyClick()
{
    resetConnStatus();
    const bool a = ckHTTPProxy->isChecked() && ckHTTP->isChecked();
    for (QWidget *field : {edProxyHost, edProxyPort, edProxyUsername})
        SetFieldEnabled(field, a);
    ckSaveProxyPass->setEnabled(a);
    SetFieldEnabled(edProxyPassword, a && ckSaveProxyPass->isChecked());
}

void TConnectionForm::ckCertAuthClick()
{
    resetConnStatus();
    const bool a = ckCertAuth->isChecked() && ckHTTP->isChecked();
    for (QWidget *field : {edHTTPClientKey, edHTTPClientCert, edHTTPCACert, edHTTPPassphrase})
        SetFieldEnabled(field, a);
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

void TConnectionForm::ReprepareShowLibKor(TCCConnType connType, qint32 serviceProvider, void *objectHandle)
{
    CreateWrappers();
    PrepareShowLibKor(connType, serviceProvider, objectHandle, nullptr, false, true);
}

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
    FTitleCap = Localization::rsConnEdNewConnection;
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
                if (TCMBase *server = ObtainCMBaseByHandle(objectHandle, true)) {
                    server->beginReadAccess();
                    FServerName = server->GetName();
                    server->endAccess();
                }
                FTitleCap = FServerName + QStringLiteral(" - ") + Localization::rsConnEdEditConnection;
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
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    UpdateCaption();
    SetupControls();

    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    const bool existing = objectHandle != nullptr;
    QPointer<TConnectionForm> self(this);
    const TCCConnType type = connType;
    const auto work = [formID, service, existing, isReprepare, self, type] {
        if (!isReprepare) {
            CoreFacade->openFormService(service);
            if (existing && CoreFacade->designFormFetch(service))
                CoreFacade->connFormCompleteWorkingCopy(service);
        }
        // The option lists, each handed to its boxes on the main thread
        // before the next is asked for; the final step between the phases.
        void *hObject = CoreFacade->designFormGetDirtyObjectRef(service);
        const QList<TOptionListRequest> requests = OptionListRequests(type);
        const auto fetch = [&](bool afterFinalStep) {
            for (const TOptionListRequest &request : requests) {
                if (request.afterFinalStep != afterFinalStep)
                    continue;
                StringObjectList items;
                const bool success =
                    CoreFacade->obtainMiscList(hObject, request.kind, nullptr, request.refresh, false, &items);
                ThreadCenter->Synchronize([formID, self, &request, success, &items] {
                    if (!IsFormAlive(formID) || !self)
                        return;
                    for (QComboBox *TConnectionForm::*target : request.targets)
                        FillOptionCombo(self.data()->*target, success, items);
                });
            }
        };
        fetch(false);
        ThreadCenter->Synchronize([formID, self, type] {
            if (IsFormAlive(formID) && self)
                FinishOptionLists(self.data(), type);
        });
        fetch(true);
        ThreadCenter->Synchronize([formID, self] {
            if (!IsFormAlive(formID) || !self)
                return;
            TConnectionForm *form = self.data();
            form->BindToDirtyObject(CoreFacade->designFormGetDirtyObjectRef(form->FCSFormHandle));
            form->UnlockCommitControls();
            form->SetupControls();
            form->LoadControlsFromSettings();
            form->FillProfileTree();
            form->FStatusCap.clear();
            form->UpdateCaption();
            if (form->edConnectionName->isVisible())
                form->edConnectionName->setFocus();
            if (form->AfterPrepareEvent)
                form->AfterPrepareEvent(form);
            // A link handed over by the caller fills the edited profile.
            if (!form->FURI.isEmpty()) {
                void *profile = form->ShownProfile();
                const bool imported =
                    form->FURIIsZelmora
                        ? CoreFacade->connFormImportFromZelmoraURI(form->FCSFormHandle, profile, form->FURI)
                        : CoreFacade->connFormImportFromURI(form->FCSFormHandle, profile, form->FURI);
                if (imported)
                    form->LoadControlsFromSettings();
            }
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
    const bool profilesShown = !plLeft->isHidden();
    SetupControls();
    if (profilesShown) {
        plLeft->show();
        btLeftPanel->setChecked(true);
    }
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
    const bool compatibilityShown = IsPageVisible(tsCompatibility->objectName());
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
    cbConnTypeOra->setCurrentIndex(s.ConnectionMode() == ConnModeTNS_ORA ? 1 : 0);
    cbTNS->setCurrentText(s.TNS());
    {
        // Windows Kerberos is shown as Windows Authentication; a value the
        // list lacks leaves nothing selected, so saving keeps it.
        qint32 type = qint32(s.AuthenticationType());
        if (type == 7)
            type = qint32(AuthTypeWindows_MSSQL);
        cbAuthentication->setCurrentIndex(cbAuthentication->findData(type));
    }
    if (FConnType == ccMONGODB) {
        cbConnMethod_MONGODB->setCurrentIndex(cbConnMethod_MONGODB->findData(qint32(s.ConnMethod())));
        ckSRV_MONGODB->setChecked(s.UseSRVRecord());
        edReplicaSetName_MONGODB->setText(s.ReplicaSetName());
        cbAuthentication_MONGODB->setCurrentIndex(cbAuthentication_MONGODB->findData(qint32(s.AuthMechanism())));
        cbReadPreference_MONGODB->setCurrentIndex(cbReadPreference_MONGODB->findData(qint32(s.ReadPreference())));
        edKerberosServiceName->setText(s.KerberosServiceName());
        edKerberosPrincipal->setText(s.KerberosPrincipal());
        edX509SubjectName->setText(s.X509SubjectName());
    }
    edAuthSource_MONGODB->setText(s.AuthSource());
    if (FConnType == ccREDIS) {
        cbConnType_REDIS->setCurrentIndex(cbConnType_REDIS->findData(qint32(s.RedisConnectionType())));
        cbConnRole_REDIS->setCurrentIndex(cbConnRole_REDIS->findData(qint32(s.RedisConnectionRole())));
        cbAuthentication_REDIS->setCurrentIndex(cbAuthentication_REDIS->findData(qint32(s.AuthenticationMode())));
        cbSentinelAuthentication->setCurrentIndex(
            cbSentinelAuthentication->findData(qint32(s.SentinelAuthenticationMode())));
        edSentinelHost->setText(s.SentinelHostnameMain());
        edSentinelPort->setText(QString::number(s.SentinelPortMain()));
        edSentinelMasterName->setText(s.SentinelMasterName());
        LoadSentinelControls(s);
    }
    edDataSourceName->setText(s.DataSourceName());
    ckAutoConnect->setChecked(s.IsAutoConnect());
    LoadMemberList(s);
    LoadAdvancedControls(s);
    LoadConfigMethodControls(s);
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
        edSshUsername->setText(FCMSSHTunnel->Username());
        cbSshAuthenMethod->setCurrentIndex(qint32(FCMSSHTunnel->GetAuthenticationMethod()));
        ckSshSavePassword->setChecked(FCMSSHTunnel->SavePassword());
        if (s.UseSSH() && ShouldMaskSecret(FMode, FCMSSHTunnel->SavePassword(), FCMSSHTunnel->GetPassword()))
            MaskPasswordEdit(edSshPassword);
        edSshPrivateKey->setText(FCMSSHTunnel->PkeyPath());
        ckSshSavePassphrase->setChecked(FCMSSHTunnel->SavePassphrase());
        if (s.UseSSH() && ShouldMaskSecret(FMode, FCMSSHTunnel->SavePassphrase(), FCMSSHTunnel->GetPassphrase()))
            MaskPasswordEdit(edSshPassphrase);
    }
    ckHTTP->setChecked(s.UseHTTP());
    if (FCMHTTPTunnel && FCMHTTPTunnel->FCCHandle) {
        TCMHTTPTunnel &t = *FCMHTTPTunnel;
        edHttpURL->setText(t.URL());
        ckEncodeBase64->setChecked(t.EncodeBase64());
        ckPasswordAuth->setChecked(t.UsePasswordAuth());
        edAuthenUsername->setText(t.Username());
        ckSaveAuthenPass->setChecked(t.SavePassword());
        if (s.UseHTTP() && t.UsePasswordAuth() && ShouldMaskSecret(FMode, t.SavePassword(), t.Password()))
            MaskPasswordEdit(edAuthenPassword);
        ckCertAuth->setChecked(t.UseCA());
        edHTTPClientKey->setText(t.ClientKey());
        edHTTPClientCert->setText(t.ClientCert());
        edHTTPCACert->setText(t.CACert());
        // No save flag guards this secret: it is masked whenever an edited
        // tunnel uses certificates.
        if (FMode != cfNewConnection && s.UseHTTP() && t.UseCA())
            MaskPasswordEdit(edHTTPPassphrase);
        ckHTTPProxy->setChecked(t.UseProxy());
        edProxyHost->setText(t.Host());
        edProxyPort->setText(QString::number(t.Port()));
        edProxyUsername->setText(t.ProxyUsername());
        ckSaveProxyPass->setChecked(t.SaveProxyPassword());
        if (s.UseHTTP() && t.UseProxy() && ShouldMaskSecret(FMode, t.SaveProxyPassword(), t.ProxyPassword()))
            MaskPasswordEdit(edProxyPassword);
    }
    SetupControls();
    // A connection that uses its overrides shows their page at once; a page
    // the user already opened stays open.
    SetPageVisible(tsCompatibility,
                   compatibilityShown || (ckCompatibilityMode->isChecked() && IsRowVisible(btCompatibility)));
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
    if (const std::optional<QString> secret = SecretToStore(edPassword->text(), edPassword->isModified()))
        s.setPassword(*secret);
    s.setDatabaseFile(edDatabaseFile->text());
    s.setInitialDatabase(edInitialDatabase->text());
    s.setServiceName(edServiceName->text());
    s.setConnectionMode(cbConnTypeOra->currentIndex() == 1 ? ConnModeTNS_ORA : ConnModeBasic_ORA);
    s.setTNS(cbTNS->currentText());
    if (FConnType == ccMSSQL)
        s.setAuthenticationType(TCMAuthType_MSSQL(OptionToStore(cbAuthentication, qint32(s.AuthenticationType()))));
    if (FConnType == ccMONGODB) {
        s.setConnMethod(TCMConnMethod_MONGODB(OptionToStore(cbConnMethod_MONGODB, qint32(s.ConnMethod()))));
        s.setUseSRVRecord(ckSRV_MONGODB->isChecked());
        s.setReplicaSetName(edReplicaSetName_MONGODB->text());
        s.setAuthMechanism(
            TCMAuthMechanism_MONGODB(OptionToStore(cbAuthentication_MONGODB, qint32(s.AuthMechanism()))));
        s.setReadPreference(
            TCMReadPreference_MONGODB(OptionToStore(cbReadPreference_MONGODB, qint32(s.ReadPreference()))));
        s.setKerberosServiceName(edKerberosServiceName->text());
        s.setKerberosPrincipal(edKerberosPrincipal->text());
        s.setX509SubjectName(edX509SubjectName->text());
        // Only the password mechanisms keep the choice of the box.
        const TCMAuthMechanism_MONGODB mechanism = s.AuthMechanism();
        if (mechanism != AuthMechanismPassword_MONGODB && mechanism != AuthMechanismLDAP_MONGODB)
            s.setSavePassword(true);
    }
    s.setAuthSource(edAuthSource_MONGODB->text());
    if (FConnType == ccREDIS) {
        s.setRedisConnectionType(
            TCMConnectionType_REDIS(OptionToStore(cbConnType_REDIS, qint32(s.RedisConnectionType()))));
        s.setRedisConnectionRole(
            TCMConnectionRole_REDIS(OptionToStore(cbConnRole_REDIS, qint32(s.RedisConnectionRole()))));
        s.setAuthenticationMode(TCMServerAuthenticationMode_REDIS(
            OptionToStore(cbAuthentication_REDIS, qint32(s.AuthenticationMode()))));
        s.setSentinelAuthenticationMode(TCMServerAuthenticationMode_REDIS(
            OptionToStore(cbSentinelAuthentication, qint32(s.SentinelAuthenticationMode()))));
        s.setSentinelHostnameMain(edSentinelHost->text());
        s.setSentinelPortMain(NumberOrDefault(edSentinelPort->text(), 0));
        s.setSentinelMasterName(edSentinelMasterName->text());
        SaveSentinelControls(s);
    }
    s.setDataSourceName(edDataSourceName->text());
    s.setIsAutoConnect(ckAutoConnect->isChecked());
    SaveMemberList(s);
    SaveAdvancedControls(s);
    SaveConfigMethodControls(s);
    s.setIsEncrypted(ckSQLiteEncrypted->isChecked());
    s.setSaveEncryptPassword(ckEncryptedSavePassword->isChecked());
    if (const std::optional<QString> secret = SecretToStore(edEncryptedPassword->text(), edEncryptedPassword->isModified()))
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
        if (const std::optional<QString> secret = SecretToStore(edClientKeyPassword->text(), edClientKeyPassword->isModified()))
            FCMSSL->setClientKeyPassword(*secret);
    }
    s.setUseSSH(ckSSH->isChecked());
    if (FCMSSHTunnel && FCMSSHTunnel->FCCHandle) {
        FCMSSHTunnel->setHost(edSshHost->text());
        FCMSSHTunnel->setPort(NumberOrDefault(edSshPort->text(), DefaultPort_SSH));
        FCMSSHTunnel->setUsername(edSshUsername->text());
        FCMSSHTunnel->setSavePassword(ckSshSavePassword->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edSshPassword->text(), edSshPassword->isModified()))
            FCMSSHTunnel->SetPassword(*secret);
        FCMSSHTunnel->SetAuthenticationMethod(TCMSSHAuthMethod(qMax(0, cbSshAuthenMethod->currentIndex())));
        FCMSSHTunnel->setPkeyPath(edSshPrivateKey->text());
        FCMSSHTunnel->setSavePassphrase(ckSshSavePassphrase->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edSshPassphrase->text(), edSshPassphrase->isModified()))
            FCMSSHTunnel->SetPassphrase(*secret);
    }
    s.setUseHTTP(ckHTTP->isChecked());
    if (FCMHTTPTunnel && FCMHTTPTunnel->FCCHandle) {
        TCMHTTPTunnel &t = *FCMHTTPTunnel;
        t.setURL(edHttpURL->text());
        t.setEncodeBase64(ckEncodeBase64->isChecked());
        t.setUsePasswordAuth(ckPasswordAuth->isChecked());
        t.setUsername(edAuthenUsername->text());
        t.setSavePassword(ckSaveAuthenPass->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edAuthenPassword->text(), edAuthenPassword->isModified()))
            t.SetPassword(*secret);
        t.setUseCA(ckCertAuth->isChecked());
        t.setClientKey(edHTTPClientKey->text());
        t.setClientCert(edHTTPClientCert->text());
        t.setCACert(edHTTPCACert->text());
        if (const std::optional<QString> secret = SecretToStore(edHTTPPassphrase->text(), edHTTPPassphrase->isModified()))
            t.SetPassphrase(*secret);
        t.setUseProxy(ckHTTPProxy->isChecked());
        t.setHost(edProxyHost->text());
        t.setPort(NumberOrDefault(edProxyPort->text(), 0));
        t.setProxyUsername(edProxyUsername->text());
        t.setSaveProxyPassword(ckSaveProxyPass->isChecked());
        if (const std::optional<QString> secret = SecretToStore(edProxyPassword->text(), edProxyPassword->isModified()))
            t.SetProxyPassword(*secret);
    }
}

// ---- Saving -----------------------------------------------------------------------

bool TConnectionForm::ValidateSettings()
{
    TConnectionValidationInput in;
    in.checkPort = IsRowVisible(edPort) && edPort->isEnabled() && FConnType != ccMSSQL;
    in.port = edPort->text();
    in.sqliteEncrypted = ckSQLiteEncrypted->isChecked();
    in.sqlite3NewFile = rbSQLite3->isChecked();
    in.encryptedPassword = edEncryptedPassword->text();
    in.encryptedPasswordConfirm = edEncryptedPasswordConfirm->text();
    in.useSSH = ckSSH->isChecked();
    in.sshHost = edSshHost->text();
    in.sshPort = edSshPort->text();
    in.sshUser = edSshUsername->text();
    in.useHTTP = ckHTTP->isChecked();
    in.tunnelURL = edHttpURL->text();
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
    // Saving a profile that is not the active one may make it active.
    void *shown = ShownProfile();
    if (FCMServer && FCMServer->FCCHandle && shown && FCMServer->getServerSettings() != shown) {
        if (ShowDialogWithButtons(QString(), QString(Localization::rsConnEdSwitchActiveProfileQuestion)
                                      .replace(QLatin1String("%s"), ProfileName(shown)),
                                  Localization::rsConnEdSwitch, Localization::rsConnEdDontSwitch, false, true,
                                  IconQuestion) == 6)
            SetActiveProfile(shown);
    }
    SaveControlsToSettings();
    // Add To offers cloud projects only, so without a signed-in cloud the
    // connection goes where the editor was opened for.
    void *parent = nullptr;
    DisableUI();
    FStatusCap = Localization::rsSaving + QStringLiteral(" - ");
    UpdateCaption();
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    const TConnectionFormMode mode = FMode;
    const TCanSaveEvent canSave = CanSaveEvent;
    TCMServer *server = FCMServer;
    void *virtualGroup = FVirtualGroup;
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
            if (saveAs && result == SaveSuccess && virtualGroup)
                if (void *saved = CoreFacade->designFormGetContextObjectRef(service))
                    CoreFacade->addObjectToVirtualGroup(saved, virtualGroup);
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
        const qint32 status = CoreFacade->connFormTestConnnection(service, nullptr, profile);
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
