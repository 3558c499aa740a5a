/*
 * Builds the connection editor and fits it to one database type and service provider. The
 * constructor makes the controls for the different types once, as rows of form layouts on tab
 * pages, and wires their signals. SetupControls then works from FConnType and the provider: its
 * helpers show or hide tabs and rows, and FollowSetupChoices comes last to run the handlers of the
 * current choices on top of that. Rows are hidden and not destroyed, so the setup can run again
 * after a load. The event filter adds the mouse and key handling of the secret, file and profile
 * fields.
 */
#include "Connection.h"

#include "DarkThemeContainerControls.h"
#include "CCZelmora.h"
#include "CMServer.h"
#include "CMServerSettings.h"
#include "CONotificationCenter.h"
#include "ConnectionDialog.h"
#include "ConnectionPageGrid.h"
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
#include "ZelmoraRoutines_Controls.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "StringListTarget.h"
#include "WindowlessPictures.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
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

// The order of the builders matters. BuildControls makes the pages that the later builders add to,
// and ApplyPageGrid dereferences the group boxes, inner tabs and port edits, so it has to wait
// until they exist.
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
    BuildDatabasePanels();
    BuildFilePickers();
    BuildPageGroups();
    BuildAddToRows();
    BuildOverlayPanels();
    SetLocalization();
    ApplyPageGrid();
    // An empty event hides its button, so the window starts without Back and without Import
    // Settings until the owner sets a handler. Both calls need the buttons that BuildBottomPanel
    // makes.
    SetBackEvent(nullptr);
    SetLoadSettingsEvent(nullptr);
    resize(900, 700);
}

TConnectionForm::~TConnectionForm()
{
    // The centre is a global that can be null by now, hence the test. The form has to take itself
    // off as an observer before it goes, or the centre would keep a dangling pointer to it.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FreeWrappers();
}

// ---- Controls ------------------------------------------------------------------

void TConnectionForm::BuildControls()
{
    // plConn holds the whole editor, so that an open overlay can shut it off.
    auto *outer = new QVBoxLayout(this);
    // The outer layout has no margins, so plConn covers the window to its edges; the visible
    // margins come from the root layout inside plConn.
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
    // The stretch of 1 gives the spare height to the pages, while the profile name and the status
    // diagram above keep their own height.
    PageControl1 = new TPageControl(this);
    right->addWidget(PageControl1, 1);

    // The order of these calls is the order of the tabs, and also of the entries in FPageOrder and
    // FPageCaptions. The pages have to exist before the builders below, which add rows to their
    // layouts.
    tsGeneral = AddPage(QStringLiteral("tsGeneral"), Localization::rsConnEdGeneral);
    tsSentinels = AddPage(QStringLiteral("tsSentinels"), Localization::rsConnEdSentinels);
    tsAdvanced = AddPage(QStringLiteral("tsAdvanced"), Localization::rsAdvanced);
    tsDatabases = AddPage(QStringLiteral("tsDatabases"), Localization::rsConnEdDatabases);
    tsSentinelSSL = AddPage(QStringLiteral("tsSentinelSSL"), Localization::rsConnEdSentinelSSL);
    tsSSL = AddPage(QStringLiteral("tsSSL"), QStringLiteral("SSL"));
    tsSSH = AddPage(QStringLiteral("tsSSH"), QStringLiteral("SSH"));
    tsHTTP = AddPage(QStringLiteral("tsHTTP"), QStringLiteral("HTTP"));
    tsCompatibility = AddPage(QStringLiteral("tsCompatibility"), Localization::rsConnEdCompatibility);
    tsRemarks = AddPage(QStringLiteral("tsRemarks"), Localization::rsConnEdRemarks);

    BuildGeneralPage();

    // Advanced
    BuildAdvancedPage(tsAdvanced);
    BuildHostModeRows();
    BuildConfigMethodRows();
    BuildMemberButtons();

    BuildSSLPage();
    BuildSSHPage();
    BuildHTTPPage();
    BuildRemarksPage();
    // Added to the root layout after the middle row, so the buttons run under both the profile
    // panel and the pages.
    root->addLayout(BuildBottomPanel());
    // Wiring comes after the page builders because WireSecretEdit dereferences the edits it is
    // given and the signals need existing senders.
    WireOptionControls();
    WireTestResetOnEdits();
}

// A shown test result is put away as soon as the user types into a field
// that says where and as whom to connect; the connection's name says
// neither.
void TConnectionForm::WireTestResetOnEdits()
{
    // The search goes down through nested widgets, so it also finds an edit that sits inside a
    // combo box or beside a button. It relies on textEdited, which reports typing but not setText,
    // so filling the fields from a loaded connection does not put a test result away.
    for (QWidget *page : {tsGeneral, tsSentinels, tsSSL, tsSentinelSSL, tsSSH, tsHTTP})
        for (QLineEdit *field : page->findChildren<QLineEdit *>())
            if (field != edConnectionName)
                connect(field, &QLineEdit::textEdited, this, [this] { resetConnStatus(); });
}

// The edit starts as a child of the form; adding it to a row hands it to the widget that owns the
// layout. The object name stays with it and can be used to look it up.
QLineEdit *TConnectionForm::MakeEdit(const QString &AName)
{
    auto *edit = new TEdit(this);
    edit->setObjectName(AName);
    return edit;
}

// Every password edit carries the button that shows its text while held.
QLineEdit *TConnectionForm::MakePasswordEdit(const QString &AName)
{
    auto *edit = new TButtonedEdit(this);
    edit->setObjectName(AName);
    SetupPasswordRevealEdit(edit, DefaultImageList16x16());
    return edit;
}

QCheckBox *TConnectionForm::MakeCheck(const QString &AName, const QString &ACaption)
{
    auto *check = new TCheckBox(ACaption, this);
    check->setObjectName(AName);
    return check;
}

QComboBox *TConnectionForm::MakeCombo(const QString &AName)
{
    auto *combo = new TComboBox(this);
    combo->setObjectName(AName);
    return combo;
}

// Tab sheets, so that the theme paints the pages with their border.
QWidget *TConnectionForm::AddPage(const QString &AName, const QString &ACaption)
{
    // The sheet is made without a parent, and addTab below gives it one, which then deletes it.
    auto *widget = new TTabSheet;
    widget->setObjectName(AName);
    // PageForm casts the page's layout without a check, so a page made here has to keep this
    // QFormLayout as its layout.
    auto *form = new QFormLayout(widget);
    form->setVerticalSpacing(6);
    // The two lists grow in step: the caption at an index belongs to the page at the same index.
    // Anything that adds a page has to append to both.
    FPageOrder.append(widget);
    FPageCaptions.append(ACaption);
    PageControl1->addTab(widget, ACaption);
    return widget;
}

// The cast is unchecked, so the widget must carry a QFormLayout. ApplyPageGrid also uses this for
// group boxes and inner tabs, which are held to the same rule.
QFormLayout *TConnectionForm::PageForm(QWidget *APage) { return static_cast<QFormLayout *>(APage->layout()); }

// The four calls follow one another down the page, so their order is the order of the rows. Rows
// of other database types lie in between, but a hidden row takes no space, and the shown ones
// close up.
void TConnectionForm::BuildGeneralPage()
{
    BuildGeneralSourceRows();
    BuildGeneralServerRows();
    BuildGeneralSentinelRows();
    BuildGeneralCredentialRows();
}

// The name and where the data lies: the SQLite file, the ODBC data source,
// the Oracle service.
void TConnectionForm::BuildGeneralSourceRows()
{
    edConnectionName = MakeEdit(QStringLiteral("edConnectionName"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionName), this), edConnectionName);
    auto *modes = new QWidget(this);
    // One choice a row, each a row of the page high, so that the file row
    // stands three rows under "Type".
    auto *modesRow = new QVBoxLayout(modes);
    modesRow->setContentsMargins(0, 0, 0, 0);
    const int modeSpacing = PageForm(tsGeneral)->verticalSpacing();
    modesRow->setSpacing(modeSpacing);
    // The three buttons share the parent modes, which makes them exclude one another.
    // SetupGeneralRows also reaches the whole row through rbExisting's parent, so they have to
    // stay direct children of it.
    rbExisting = new TRadioButton(Localization::rsConnEdExistingDatabaseFile, modes);
    rbSQLite3 = new TRadioButton(Localization::rsConnEdNewSQLite3, modes);
    rbSQLite2 = new TRadioButton(Localization::rsConnEdNewSQLite2, modes);
    rbExisting->setObjectName(QStringLiteral("rbExisting"));
    rbSQLite3->setObjectName(QStringLiteral("rbSQLite3"));
    rbSQLite2->setObjectName(QStringLiteral("rbSQLite2"));
    for (QRadioButton *radio : {rbExisting, rbSQLite3, rbSQLite2}) {
        // A button plus the gap under it makes one row pitch. With the page's spacing of 6 and a
        // scaled pitch P, each button is P - 6 high, the three with their two gaps are 3P - 6, and
        // after the form's own gap of 6 the next row starts at 3P.
        radio->setFixedHeight(ScaleValue(ConnectionPageGrid::RowPitch) - modeSpacing);
        modesRow->addWidget(radio);
    }
    rbExisting->setChecked(true);
    // The clicked signal reports the user's click and not setChecked, so the default set above
    // runs no handler. FollowSetupChoices calls the handler of the checked button itself.
    connect(rbExisting, &QRadioButton::clicked, this, &TConnectionForm::rbExistingClick);
    connect(rbSQLite3, &QRadioButton::clicked, this, &TConnectionForm::rbSQLite3Click);
    connect(rbSQLite2, &QRadioButton::clicked, this, &TConnectionForm::rbSQLite2Click);
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdType), this), modes);
    edDatabaseFile = MakeEdit(QStringLiteral("edDatabaseFile"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdDatabaseFile), this), edDatabaseFile);
    // The data source: typed, or picked from the machine's ODBC data sources.
    cbODBCDataSources = new TComboBox(this);
    cbODBCDataSources->setObjectName(QStringLiteral("cbODBCDataSources"));
    cbODBCDataSources->setEditable(true);
    // Without this, pressing Enter on a typed name would add that name to the list of data
    // sources.
    cbODBCDataSources->setInsertPolicy(QComboBox::NoInsert);
    edDataSourceName = MakeEdit(QStringLiteral("edDataSourceName"));
    // The combo box takes the edit over as its child. Code can go on reading and writing
    // edDataSourceName, but it must not be deleted or put into a layout by itself.
    cbODBCDataSources->setLineEdit(edDataSourceName);
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdDataSource), this), cbODBCDataSources);
    cbConnTypeOra = new TComboBox(this);
    cbConnTypeOra->setObjectName(QStringLiteral("cbConnTypeOra"));
    // The entries carry no item data, so Basic is known by index 0 and TNS by index 1. Changing
    // their order changes what a stored index means.
    cbConnTypeOra->addItems({Localization::rsConnEdBasic, Localization::rsConnEdTNS});
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionType), this), cbConnTypeOra);
    cbTNS = new TComboBox(this);
    cbTNS->setObjectName(QStringLiteral("cbTNS"));
    cbTNS->setEditable(true);
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdNetServiceName), this), cbTNS);
}

// The server and, for MongoDB and Redis, how it is reached.
void TConnectionForm::BuildGeneralServerRows()
{
    // Item data of the core library's lists: the ordinal of the option.
    cbConnMethod_MONGODB = MakeCombo(QStringLiteral("cbConnMethod_MONGODB"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionMethod), this), cbConnMethod_MONGODB);
    ckSRV_MONGODB = MakeCheck(QStringLiteral("ckSRV_MONGODB"), Localization::rsConnEdUseSRVRecord);
    // An empty label text makes no label, and the check box still goes into the field column, in
    // line with the edits above it.
    PageForm(tsGeneral)->addRow(QString(), ckSRV_MONGODB);
    cbConnType_REDIS = MakeCombo(QStringLiteral("cbConnType_REDIS"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdConnectionType), this), cbConnType_REDIS);
    cbConnRole_REDIS = MakeCombo(QStringLiteral("cbConnRole_REDIS"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsRole), this), cbConnRole_REDIS);
    edHost = MakeEdit(QStringLiteral("edHost"));
    // The label is kept in a member because SetupGeneralRows changes its text between Host and
    // Endpoint according to the provider.
    laHost = new TLabel(Colon(Localization::rsConnEdHost), this);
    PageForm(tsGeneral)->addRow(laHost, edHost);
    edPort = MakeEdit(QStringLiteral("edPort"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdPort), this), edPort);
    lvMemberList = new TListView(this);
    lvMemberList->setObjectName(QStringLiteral("lvMemberList"));
    lvMemberList->setHeaderLabels(
        {Localization::rsConnEdHost, Localization::rsConnEdPort, Localization::rsConnEdMemberStatus});
    lvMemberList->setColumnWidth(0, ScaleValue(290));
    // The members form a flat list, so the space for expand arrows in front of the first column is
    // dropped.
    lvMemberList->setRootIsDecorated(false);
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdMembers), this), lvMemberList);
    btDiscoverServer_MONGODB = new TButton(Localization::rsConnEdDiscover, this);
    btDiscoverServer_MONGODB->setObjectName(QStringLiteral("btDiscoverServer_MONGODB"));
    PageForm(tsGeneral)->addRow(QString(), btDiscoverServer_MONGODB);
    cbReadPreference_MONGODB = MakeCombo(QStringLiteral("cbReadPreference_MONGODB"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdReadPreference), this), cbReadPreference_MONGODB);
    edReplicaSetName_MONGODB = MakeEdit(QStringLiteral("edReplicaSetName_MONGODB"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdReplicaSetName), this), edReplicaSetName_MONGODB);
}

// Redis: the Sentinel that names the master.
void TConnectionForm::BuildGeneralSentinelRows()
{
    cbAuthentication_REDIS = MakeCombo(QStringLiteral("cbAuthentication_REDIS"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthentication), this), cbAuthentication_REDIS);
    edSentinelHost = MakeEdit(QStringLiteral("edSentinelHost"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSentinelHost), this), edSentinelHost);
    edSentinelPort = MakeEdit(QStringLiteral("edSentinelPort"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSentinelPort), this), edSentinelPort);
    cbSentinelAuthentication = MakeCombo(QStringLiteral("cbSentinelAuthentication"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSentinelAuthentication), this),
                            cbSentinelAuthentication);
    // The master name edit with its picker button beside it.
    auto *masterName = new QWidget(this);
    // The wrapper puts two controls into one form row. FindRow climbs from either of them to the
    // wrapper, so SetRowVisible works with the edit or with the button as its argument.
    auto *masterNameRow = new QHBoxLayout(masterName);
    masterNameRow->setContentsMargins(0, 0, 0, 0);
    masterNameRow->setSpacing(ScaleValue(ConnectionPageGrid::ButtonGap));
    edSentinelMasterName = MakeEdit(QStringLiteral("edSentinelMasterName"));
    btSentinelMasterName = new TButton(QStringLiteral("..."), masterName);
    btSentinelMasterName->setObjectName(QStringLiteral("btSentinelMasterName"));
    btSentinelMasterName->setFixedSize(ScaleValue(ConnectionPageGrid::ButtonSize),
                                       ScaleValue(ConnectionPageGrid::ButtonSize));
    masterNameRow->addWidget(edSentinelMasterName);
    masterNameRow->addWidget(btSentinelMasterName);
    masterNameRow->addStretch();
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdMasterName), this), masterName);
    cbSentinelMasterAuthentication = MakeCombo(QStringLiteral("cbSentinelMasterAuthentication"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdMasterAuthentication), this),
                            cbSentinelMasterAuthentication);
}

void TConnectionForm::BuildGeneralCredentialRows()
{
    // The Sentinel's and the group's credentials, and the Sentinel pages,
    // are added to the pages by BuildSentinelControls.
    edServiceName = MakeEdit(QStringLiteral("edServiceName"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdServiceName), this), edServiceName);
    edInitialDatabase = MakeEdit(QStringLiteral("edInitialDatabase"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdInitialDatabase), this), edInitialDatabase);
    cbAuthentication = new TComboBox(this);
    cbAuthentication->setObjectName(QStringLiteral("cbAuthentication"));
    // Filled with the core library's list; item data: the TCMAuthType_MSSQL
    // ordinal of the entry.
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthentication), this), cbAuthentication);
    // MongoDB: the mechanism decides which credential rows follow.
    cbAuthentication_MONGODB = MakeCombo(QStringLiteral("cbAuthentication_MONGODB"));
    // It has the same caption as the SQL Server box above, which SetupGeneralRows shows for
    // ccMSSQL alone. They are separate controls with separate item lists, so code has to pick the
    // right one by connection type.
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthentication), this), cbAuthentication_MONGODB);
    edAuthSource_MONGODB = MakeEdit(QStringLiteral("edAuthSource_MONGODB"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdAuthenticationDatabase), this),
                            edAuthSource_MONGODB);
    edUserName = MakeEdit(QStringLiteral("edUserName"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edUserName);
    edPassword = MakePasswordEdit(QStringLiteral("edPassword"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsPassword), this), edPassword);
    ckSavePassword = MakeCheck(QStringLiteral("ckSavePassword"), Localization::rsConnEdSavePassword);
    // Set before WireOptionControls connects toggled, so this default does not run
    // ckSavePasswordClick while the rest of the window is still being built.
    ckSavePassword->setChecked(true);
    PageForm(tsGeneral)->addRow(QString(), ckSavePassword);
    edKerberosServiceName = MakeEdit(QStringLiteral("edKerberosServiceName"));
    // It shares its caption with Oracle's service name row further up, but it is a field of its
    // own; the two values must not be mixed when settings are read or written.
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdServiceName), this), edKerberosServiceName);
    edKerberosPrincipal = MakeEdit(QStringLiteral("edKerberosPrincipal"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdPrincipal), this), edKerberosPrincipal);
    edX509SubjectName = MakeEdit(QStringLiteral("edX509SubjectName"));
    PageForm(tsGeneral)->addRow(new TLabel(Colon(Localization::rsConnEdSubjectName), this), edX509SubjectName);
}

// The rows are made for the SSL types together. SetupControls later picks among them, for example
// leaving the client key's password to MongoDB alone.
void TConnectionForm::BuildSSLPage()
{
    ckSSL = MakeCheck(QStringLiteral("ckSSL"), Localization::rsConnEdUseSSL);
    PageForm(tsSSL)->addRow(QString(), ckSSL);
    ckSSLAuthen = MakeCheck(QStringLiteral("ckSSLAuthen"), Localization::rsConnEdUseAuthentication);
    PageForm(tsSSL)->addRow(QString(), ckSSLAuthen);
    edClientKey = MakeEdit(QStringLiteral("edClientKey"));
    PageForm(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdClientKey), this), edClientKey);
    edClientKeyPassword = MakePasswordEdit(QStringLiteral("edClientKeyPassword"));
    PageForm(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdClientKeyPassword), this), edClientKeyPassword);
    ckSaveClientKeyPassword = MakeCheck(QStringLiteral("ckSaveClientKeyPassword"), Localization::rsConnEdSavePassword);
    PageForm(tsSSL)->addRow(QString(), ckSaveClientKeyPassword);
    edClientCert = MakeEdit(QStringLiteral("edClientCert"));
    PageForm(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdClientCertificate), this), edClientCert);
    edCACert = MakeEdit(QStringLiteral("edCACert"));
    PageForm(tsSSL)->addRow(new TLabel(Colon(Localization::rsConnEdCACertificate), this), edCACert);
    BuildSSLPageRows();
}

void TConnectionForm::BuildSSHPage()
{
    ckSSH = MakeCheck(QStringLiteral("ckSSH"), Localization::rsConnEdUseSSHTunnel);
    PageForm(tsSSH)->addRow(QString(), ckSSH);
    edSshHost = MakeEdit(QStringLiteral("edSshHost"));
    PageForm(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdHost), this), edSshHost);
    edSshPort = MakeEdit(QStringLiteral("edSshPort"));
    PageForm(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdPort), this), edSshPort);
    edSshUsername = MakeEdit(QStringLiteral("edSshUsername"));
    PageForm(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edSshUsername);
    cbSshAuthenMethod = new TComboBox(this);
    cbSshAuthenMethod->setObjectName(QStringLiteral("cbSshAuthenMethod"));
    // The index is what tells the entries apart: 0 is password, 1 is public key and 2 is both. The
    // change of method is handled in WireOptionControls, which also empties the fields of the
    // former method.
    cbSshAuthenMethod->addItems({Localization::rsPassword, Localization::rsConnEdPublicKey,
                                 Localization::rsConnEdPasswordAndPublicKey});
    PageForm(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdAuthenticationMethod), this), cbSshAuthenMethod);
    edSshPassword = MakePasswordEdit(QStringLiteral("edSshPassword"));
    PageForm(tsSSH)->addRow(new TLabel(Colon(Localization::rsPassword), this), edSshPassword);
    ckSshSavePassword = MakeCheck(QStringLiteral("ckSshSavePassword"), Localization::rsConnEdSavePassword);
    PageForm(tsSSH)->addRow(QString(), ckSshSavePassword);
    edSshPrivateKey = MakeEdit(QStringLiteral("edSshPrivateKey"));
    PageForm(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdPrivateKey), this), edSshPrivateKey);
    edSshPassphrase = MakePasswordEdit(QStringLiteral("edSshPassphrase"));
    PageForm(tsSSH)->addRow(new TLabel(Colon(Localization::rsConnEdPassphrase), this), edSshPassphrase);
    ckSshSavePassphrase = MakeCheck(QStringLiteral("ckSshSavePassphrase"), Localization::rsConnEdSavePassphrase);
    PageForm(tsSSH)->addRow(QString(), ckSshSavePassphrase);
}

// The rows run from the tunnel's address through its password and certificate logins to the proxy.
// They may be moved to another form later on, since FindRow looks up a field's form afresh on each
// call and no row number is stored.
void TConnectionForm::BuildHTTPPage()
{
    ckHTTP = MakeCheck(QStringLiteral("ckHTTP"), Localization::rsConnEdUseHTTPTunnel);
    PageForm(tsHTTP)->addRow(QString(), ckHTTP);
    edHttpURL = MakeEdit(QStringLiteral("edHttpURL"));
    PageForm(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdTunnelURL), this), edHttpURL);
    ckEncodeBase64 = MakeCheck(QStringLiteral("ckEncodeBase64"), Localization::rsConnEdEncodeBase64);
    PageForm(tsHTTP)->addRow(QString(), ckEncodeBase64);
    ckPasswordAuth = MakeCheck(QStringLiteral("ckPasswordAuth"), Localization::rsConnEdUsePasswordAuthentication);
    PageForm(tsHTTP)->addRow(QString(), ckPasswordAuth);
    edAuthenUsername = MakeEdit(QStringLiteral("edAuthenUsername"));
    PageForm(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edAuthenUsername);
    edAuthenPassword = MakePasswordEdit(QStringLiteral("edAuthenPassword"));
    PageForm(tsHTTP)->addRow(new TLabel(Colon(Localization::rsPassword), this), edAuthenPassword);
    ckSaveAuthenPass = MakeCheck(QStringLiteral("ckSaveAuthenPass"), Localization::rsConnEdSavePassword);
    PageForm(tsHTTP)->addRow(QString(), ckSaveAuthenPass);
    ckCertAuth = MakeCheck(QStringLiteral("ckCertAuth"), Localization::rsConnEdUseCertificateAuthentication);
    PageForm(tsHTTP)->addRow(QString(), ckCertAuth);
    edHTTPClientKey = MakeEdit(QStringLiteral("edHTTPClientKey"));
    PageForm(tsHTTP)->addRow(new TLabel(Localization::rsConnEdClientKey, this), edHTTPClientKey);
    edHTTPClientCert = MakeEdit(QStringLiteral("edHTTPClientCert"));
    PageForm(tsHTTP)->addRow(new TLabel(Localization::rsConnEdClientCertificate, this), edHTTPClientCert);
    edHTTPCACert = MakeEdit(QStringLiteral("edHTTPCACert"));
    PageForm(tsHTTP)->addRow(new TLabel(Localization::rsConnEdCACertificate, this), edHTTPCACert);
    edHTTPPassphrase = MakePasswordEdit(QStringLiteral("edHTTPPassphrase"));
    PageForm(tsHTTP)->addRow(new TLabel(Localization::rsConnEdPassphrase, this), edHTTPPassphrase);
    ckHTTPProxy = MakeCheck(QStringLiteral("ckHTTPProxy"), Localization::rsConnEdUseProxy);
    PageForm(tsHTTP)->addRow(QString(), ckHTTPProxy);
    edProxyHost = MakeEdit(QStringLiteral("edProxyHost"));
    PageForm(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdHost), this), edProxyHost);
    edProxyPort = MakeEdit(QStringLiteral("edProxyPort"));
    PageForm(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdPort), this), edProxyPort);
    edProxyUsername = MakeEdit(QStringLiteral("edProxyUsername"));
    PageForm(tsHTTP)->addRow(new TLabel(Colon(Localization::rsConnEdUserName), this), edProxyUsername);
    edProxyPassword = MakePasswordEdit(QStringLiteral("edProxyPassword"));
    PageForm(tsHTTP)->addRow(new TLabel(Colon(Localization::rsPassword), this), edProxyPassword);
    ckSaveProxyPass = MakeCheck(QStringLiteral("ckSaveProxyPass"), Localization::rsConnEdSavePassword);
    PageForm(tsHTTP)->addRow(QString(), ckSaveProxyPass);
}

// The caption over the memo, the memo one row below it down to the remark,
// which BuildPageGroups adds 8 under the memo.
void TConnectionForm::BuildRemarksPage()
{
    auto *caption = new TLabel(Colon(Localization::rsConnEdRemarks), this);
    caption->setObjectName(QStringLiteral("laRemarks"));
    // The page's own spacing is taken off, so that the caption and the gap under it together make
    // one row pitch, as with the radio buttons on the general page.
    caption->setFixedHeight(ScaleValue(ConnectionPageGrid::RowPitch) - PageForm(tsRemarks)->verticalSpacing());
    // A row added with a single widget spans both columns, so the caption and the memo start at
    // the left margin and not in the field column.
    PageForm(tsRemarks)->addRow(caption);
    plRemarksBody = new QWidget(this);
    plRemarksBody->setObjectName(QStringLiteral("plRemarksBody"));
    // The body claims the height the page has to spare; the stretch of 1 on the memo inside it
    // then passes that height to the memo and not to what is added below.
    plRemarksBody->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *memo = new QVBoxLayout(plRemarksBody);
    memo->setContentsMargins(0, 0, 0, 0);
    memo->setSpacing(ScaleValue(8));
    FRemarksMemo = new TMemo(plRemarksBody);
    FRemarksMemo->setObjectName(QStringLiteral("FRemarksMemo"));
    memo->addWidget(FRemarksMemo, 1);
    PageForm(tsRemarks)->addRow(plRemarksBody);
}

// Every page, group box and inner page on one grid of captions, fields and
// field widths; the member list four rows high.
void TConnectionForm::ApplyPageGrid()
{
    using namespace ConnectionPageGrid;
    // The grid constants are unscaled, so the helpers get this function to turn them into pixels
    // for the current display scale.
    const TScale scale = [this](int AValue) { return ScaleValue(AValue); };
    // The marks are set before the SizeFields calls below, which are handed one long width and no
    // list of the fields that differ.
    for (QLineEdit *port : {edPort, edSshPort, edProxyPort, edSentinelPort})
        MarkField(port, TFieldKind::Port);
    for (QWidget *page : FPageOrder) {
        PlaceColumns(PageForm(page), FieldLeft, scale);
        SizeFields(PageForm(page), LongWidth, scale);
        const QMargins margins = PageForm(page)->contentsMargins();
        PageForm(page)->setContentsMargins(margins.left(), margins.top(), margins.right(), scale(RowsTop));
    }
    for (QGroupBox *box : {gbSSLAuthen, gbSentinelSSLAuthen}) {
        // The box reaches down to the page's bottom margin.
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
        // Boxes and inner tabs lie inside a page and are inset by it, so they have their own left
        // edge and widths. Giving them the page's values would push their fields out of line with
        // the rows around them.
        PlaceColumns(PageForm(box), BoxFieldLeft, scale);
        SizeFields(PageForm(box), BoxLongWidth, scale);
    }
    for (QWidget *inner : {tsAuthentication, tsProxy}) {
        PlaceColumns(PageForm(inner), BoxFieldLeft, scale);
        const QMargins margins = PageForm(inner)->contentsMargins();
        PageForm(inner)->setContentsMargins(margins.left(), scale(12), margins.right(), margins.bottom());
        SizeFields(PageForm(inner), InnerPageLongWidth, scale);
    }
    // The remark stands 8 under the memo and as far above the page's edge.
    const QMargins remarks = PageForm(tsRemarks)->contentsMargins();
    // This replaces the bottom margin that the loop over the pages has just given tsRemarks, so it
    // has to come after that loop.
    PageForm(tsRemarks)->setContentsMargins(remarks.left(), remarks.top(), remarks.right(), scale(8));
    // A fixed list must not claim the page's spare height for its row.
    lvMemberList->setSizePolicy(lvMemberList->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    lvMemberList->setFixedHeight(scale(4 * RowPitch));
}

// The profile switch, the test and load commands, and the closing buttons.
QHBoxLayout *TConnectionForm::BuildBottomPanel()
{
    // The layout is returned without a parent; the caller has to add it to another layout, which
    // then owns it.
    auto *bottom = new QHBoxLayout;
    btLeftPanel = new TButton(QStringLiteral("\u2630"), this);
    btLeftPanel->setObjectName(QStringLiteral("btLeftPanel"));
    btLeftPanel->setCheckable(true);
    btLeftPanel->setToolTip(Localization::rsConnEdConnectionProfile);
    bottom->addWidget(btLeftPanel);
    // The clicked signal hands over the new checked state, so down means the panel is to be shown.
    // When SetupPageTabs opens or closes the panel by code, it sets the check itself to keep the
    // button in step.
    connect(btLeftPanel, &QPushButton::clicked, this, [this](bool down) { plLeft->setVisible(down); });
    btTestConnection = new TButton(Localization::rsConnEdTestConnection, this);
    btURI = new TButton(Localization::rsConnEdURIButton, this);
    btURI->setObjectName(QStringLiteral("btURI"));
    btLoadSettings = new TButton(Localization::rsConnEdImportSettings, this);
    btBack = new TButton(Localization::rsConnEdBack, this);
    btOK = new TButton(Localization::rsOK, this);
    btCancel = new TButton(Localization::rsCancel, this);
    // Enter in a field presses OK through this.
    btOK->setDefault(true);
    // The themed buttons wrap a caption that does not fit; these stay on one line.
    for (QPushButton *button : {btTestConnection, btURI, btLoadSettings, btBack, btOK, btCancel})
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(button->text()) + 24);
    bottom->addWidget(btTestConnection);
    bottom->addWidget(btURI);
    bottom->addWidget(btLoadSettings);
    // The stretch keeps the commands on the left and pushes Back, OK and Cancel to the right edge.
    bottom->addStretch();
    bottom->addWidget(btBack);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);

    connect(btTestConnection, &QPushButton::clicked, this, &TConnectionForm::btTestConnectionClick);
    connect(btURI, &QPushButton::clicked, this, &TConnectionForm::btURIClick);
    // With both load commands at hand, Import Settings carries them in its
    // drop-down menu.
    acLoadSettings = new QAction(Localization::rsConnEdImportConnectionSettingsFromProject + QStringLiteral("..."), this);
    acLoadURI = new QAction(Localization::rsConnEdURIButton, this);
    // The event can be empty, since SetLoadSettingsEvent accepts nullptr, and is therefore tested
    // at the time of the call. The action looks the member up when triggered, so a handler set
    // later still takes effect.
    connect(acLoadSettings, &QAction::triggered, this, [this] {
        if (FLoadSettingsEvent)
            FLoadSettingsEvent(this);
    });
    connect(acLoadURI, &QAction::triggered, this, &TConnectionForm::btURIClick);
    connect(btOK, &QPushButton::clicked, this, &TConnectionForm::btOKClick);
    // Cancel ends the window with the result 2, which is neither Accepted (1) nor Rejected (0) of
    // QDialog. Code that runs the window has to compare with 2 to recognise this button.
    connect(btCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btBack, &QPushButton::clicked, this, [this] {
        if (FBackEvent)
            FBackEvent(this);
    });
    // This serves the button while it has no menu. Once SetupOverlayPanels attaches one,
    // acLoadSettings runs the same event from there.
    connect(btLoadSettings, &QPushButton::clicked, this, [this] {
        if (FLoadSettingsEvent)
            FLoadSettingsEvent(this);
    });
    return bottom;
}

// The secret edits, and the boxes and checks whose change brings other rows
// along.
void TConnectionForm::WireOptionControls()
{
    // A password edit left out of this list is not put into password echo mode here and does not
    // get its mask cleared by the event filter.
    for (QLineEdit *secret : {edPassword, edEncryptedPassword, edEncryptedPasswordConfirm, edClientKeyPassword,
                              edSshPassword, edSshPassphrase, edAuthenPassword, edHTTPPassphrase, edProxyPassword})
        WireSecretEdit(secret);
    // The activated signal comes from the user's choice and not from setCurrentIndex. A load that
    // sets an index therefore runs none of these handlers, which is why FollowSetupChoices calls
    // them afterwards.
    connect(cbConnTypeOra, &QComboBox::activated, this, [this] { cbConnTypeOraChange(); });
    connect(cbAuthentication, &QComboBox::activated, this, [this] { cbAuthenticationChange(); });
    connect(cbConnMethod_MONGODB, &QComboBox::activated, this, [this] { cbConnMethodChange_MONGODB(); });
    connect(cbAuthentication_MONGODB, &QComboBox::activated, this, [this] { cbAuthenticationChange_MONGODB(); });
    // The read preference brings no other rows along, so a new choice only puts the shown test
    // result away.
    connect(cbReadPreference_MONGODB, &QComboBox::activated, this, [this] {
        if (FConnType == ccMONGODB)
            resetConnStatus();
    });
    // The method's rows depend on SRV as well.
    connect(ckSRV_MONGODB, &QCheckBox::clicked, this, [this] { cbConnMethodChange_MONGODB(); });
    connect(cbConnType_REDIS, &QComboBox::activated, this, [this] { cbConnType_REDISChange(); });
    connect(cbAuthentication_REDIS, &QComboBox::activated, this, [this] { cbAuthentication_REDISChange(); });
    // A choice of method empties the password, key and passphrase, so that nothing entered for one
    // method is carried into another. As activated also fires when the same entry is picked again,
    // that empties them too. The test result is reset by hand because clear does not emit
    // textEdited.
    connect(cbSshAuthenMethod, &QComboBox::activated, this, [this] {
        resetConnStatus();
        edSshPassword->clear();
        edSshPrivateKey->clear();
        edSshPassphrase->clear();
        cbSshAuthenMethodChange();
    });
    // The option handlers follow the boxes however they change, so that a
    // value set by code leaves the page as consistent as a click does.
    const auto onToggle = [this](QCheckBox *box, void (TConnectionForm::*handler)()) {
        // The new state is dropped on the way, so a handler has to read its box itself, and can
        // then be called directly as well. The signal comes only with a real change: setting a
        // checked box to checked runs nothing.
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
    onToggle(ckSQLiteEncrypted, &TConnectionForm::ckSQLiteEncryptedClick);
    onToggle(ckEncryptedSavePassword, &TConnectionForm::ckEncryptedSavePasswordClick);
}
void TConnectionForm::ApplyTheme()
{
    TWindowBaseForm::ApplyTheme();
    // The null test lets a theme be applied before the overlay panels are built. They are told
    // which theme is active, so this part has to run for the light theme as well.
    for (TConnectionOverlayPanel *panel : std::initializer_list<TConnectionOverlayPanel *>{
             FURIPanel, FConnectionParametersMemoPanel, FInitialQueriesMemoPanel})
        if (panel)
            panel->ApplyTheme(IsDarkThemeActive());
    // What follows sets dark colours only; with the light theme the palettes are left as the base
    // class has them.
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
    // The palette is set on the tab bar and on the control around it, so that the tabs and the
    // frame take the same greys.
    for (QTabWidget *pages : {PageControl1, PageControl2}) {
        pages->tabBar()->setPalette(palette);
        pages->setPalette(palette);
    }
    // Both colours are greys with three equal bytes, so the order of red and blue in a TColor
    // makes no difference here. The panels are looked up by object name, and a name that is not
    // found is passed over.
    const std::pair<const char *, TColor> panels[] = {{"plProfileHeader", 0x282828}, {"plLeftPadding", 0x505050}};
    for (const auto &[name, color] : panels)
        if (auto *panel = findChild<QWidget *>(QString::fromLatin1(name))) {
            QPalette own = panel->palette();
            own.setColor(QPalette::Window, ColorToQColor(color));
            panel->setPalette(own);
            // A plain child widget does not paint its own background, so without this the palette
            // colour would not show.
            panel->setAutoFillBackground(true);
        }
}

// The editor is laid out for one size: as a window of its own its border
// does not resize it.
void TConnectionForm::showEvent(QShowEvent *AEvent)
{
    // Embedded in another widget, the editor has to follow its host and stays resizable. As a
    // window, its present size becomes both minimum and maximum, a state that SetupGeneralRows
    // tests for when it needs to change the height.
    if (isWindow())
        setFixedSize(size());
    TWindowBaseForm::showEvent(AEvent);
}

// Registers an edit as a secret: its text is hidden, its events pass through eventFilter, and
// FSecretEdits tells the filter which edits may hold the mask. The edit must not be null, and
// should be passed once, or it stands in the list twice.
void TConnectionForm::WireSecretEdit(QLineEdit *AEdit)
{
    AEdit->setEchoMode(QLineEdit::Password);
    AEdit->installEventFilter(this);
    FSecretEdits.append(AEdit);
}

bool TConnectionForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // The resize is only listened to; it goes on to the list, which still has to lay itself out.
    if (AWatched == lvCustomDatabase && AEvent->type() == QEvent::Resize)
        SizeDatabaseColumns();
    // The two memo fields come first and open their large editors. Any other watched line edit is
    // offered to RunFilePicker, and if that answers false the double click goes on to the edit and
    // selects a word as usual.
    if (AEvent->type() == QEvent::MouseButtonDblClick) {
        if (AWatched == edConnectionParameters) {
            btConnectionParametersClick();
            return true;
        }
        if (AWatched == edInitialQueries) {
            btInitialQueriesClick();
            return true;
        }
        if (auto *edit = qobject_cast<QLineEdit *>(AWatched); edit && RunFilePicker(edit))
            return true;
    }
    // Delete on a profile node removes the profile.
    if (AWatched == vtProfile && AEvent->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(AEvent)->key() == Qt::Key_Delete && !vtProfile->indexWidget(vtProfile->currentIndex())) {
        // The condition leaves the key alone while the current row holds an index widget, such as
        // an open name editor, so that Delete there edits text and does not remove the profile.
        // Otherwise the key is consumed.
        acDeleteProfileExecute();
        return true;
    }
    // Any key in a masked secret empties it first, so the mask is never
    // edited into a password.
    if (AEvent->type() == QEvent::KeyPress) {
        // The edit is emptied but the key is not consumed; it goes on to the edit through the base
        // call. Typing "a" over the mask thus leaves "a" as the new text. Edits with other
        // contents are not touched.
        if (auto *edit = qobject_cast<QLineEdit *>(AWatched); edit && FSecretEdits.contains(edit))
            if (edit->text() == PasswordMaskText)
                edit->clear();
    }
    return TWindowBaseForm::eventFilter(AWatched, AEvent);
}

// Shows a fixed text in place of a secret. It must be the same constant that eventFilter compares
// with, and the edit has to be registered by WireSecretEdit, or typing would add to the mask.
// Since setText is no user edit, a shown test result stays.
void TConnectionForm::MaskPasswordEdit(QLineEdit *AEdit)
{
    AEdit->setEchoMode(QLineEdit::Password);
    AEdit->setText(PasswordMaskText);
}

// Finds the form layout and row that hold a field, climbing from the field towards the window and
// taking the innermost form that knows it. For btSentinelMasterName the first holder has a
// horizontal layout and is passed over; the next step finds that holder in the general page's
// form. A null or unplaced field gives false, and AForm is then unchanged.
bool TConnectionForm::FindRow(QWidget *AField, QFormLayout *&AForm, int &ARow) const
{
    // A field may sit inside the row's widget, beside its "..." button, and
    // a row may stand inside a group box or an inner tab of its page.
    for (QWidget *field = AField; field && field != this; field = field->parentWidget()) {
        QWidget *holder = field->parentWidget();
        auto *form = holder ? qobject_cast<QFormLayout *>(holder->layout()) : nullptr;
        if (!form)
            continue;
        QFormLayout::ItemRole role;
        // A widget that the form does not hold directly gets row -1. That is no failure yet: the
        // loop goes on with the parent, which may be the one standing in a row.
        form->getWidgetPosition(field, &ARow, &role);
        if (ARow >= 0) {
            AForm = form;
            return true;
        }
    }
    return false;
}

// Shows or hides the label and the field of a row together. A field that stands in no row is
// ignored without a message. For the member list the method calls itself once more with its
// buttons, which may not exist yet and are tested for null.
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
    // The tab is hidden and not removed, so the indexes of the other tabs stay as they are. A
    // widget that is no page of PageControl1 has index -1 and is ignored.
    const int index = PageControl1->indexOf(APage);
    if (index < 0)
        return;
    PageControl1->setTabVisible(index, AVisible);
    // An empty caption means that the tab keeps the text it has, so a caller that changes a
    // caption for one type has to pass the normal one for the others.
    if (!ACaption.isEmpty())
        PageControl1->setTabText(index, ACaption);
}

// Answers the row's own setting and not whether it can be seen on the screen: a shown row on a
// hidden tab still counts as visible. A field without a row counts as hidden.
bool TConnectionForm::IsRowVisible(QWidget *AField) const
{
    QFormLayout *form = nullptr;
    int row = -1;
    return FindRow(AField, form, row) && form->isRowVisible(row);
}

// The page is looked up by object name and not by caption, since captions depend on the language
// and, for the databases page, on the type. An unknown name answers false.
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

// The event has to be set before SetupControls runs if the two load commands are to share one
// button, because SetupOverlayPanels decides that from FLoadSettingsEvent.
void TConnectionForm::SetLoadSettingsEvent(TNotifyEvent AEvent)
{
    FLoadSettingsEvent = std::move(AEvent);
    btLoadSettings->setVisible(bool(FLoadSettingsEvent));
}

// ---- Pages per connection type ----------------------------------------------------

void TConnectionForm::SetupControls()
{
    const TCCConnType type = FConnType;
    // A connection that already has a server object answers with the provider cached there;
    // without one, the form's own FServiceProvider is used.
    const qint32 provider = FCMServer ? FCMServer->FServiceProvider_Cache : FServiceProvider;

    SetupHelpKeyword(type);
    // The window shows the connection's own open-state picture.
    setWindowIcon(ImageListIcon16(this, ObtainServerImageIndex(type, provider, true)));
    SetupPageTabs(type);
    SetupGeneralRows(type, provider);
    SetupAddTo(type);
    UpdateSavePasswordRemark();
    SetupAdvancedPage(type, provider);
    SetupConfigMethodRows(type);
    SetupOverlayPanels(type);
    // MongoDB's rows do not fit beside the status diagram in a low host.
    PanelConnStatus->setVisible(!(type == ccMONGODB && !isWindow() && window()->height() < 696));
    // These rows differ by type. PostgreSQL gets the authentication check and the client
    // certificate but not the CA certificate from these lines, MongoDB gets the CA certificate and
    // the key password but no client certificate row, and Redis gets both certificates without the
    // check. SetupSSLPageRows runs after them.
    SetRowVisible(ckSSLAuthen, In(type, {ccMYSQL, ccPGSQL, ccMARIADB, ccMONGODB}));
    SetRowVisible(edClientKeyPassword, type == ccMONGODB);
    SetRowVisible(ckSaveClientKeyPassword, type == ccMONGODB);
    SetRowVisible(edCACert, In(type, {ccMYSQL, ccMARIADB, ccMONGODB, ccREDIS}));
    SetRowVisible(edClientCert, In(type, {ccMYSQL, ccPGSQL, ccMARIADB, ccREDIS}));
    SetupSSLPageRows(type);
    SetupMemberRows(type);
    // This has to stay last. The steps above put the rows into the basic state of the type, and
    // the handlers called here then adjust them to the current choices; run earlier, their result
    // would be overwritten.
    FollowSetupChoices(type, provider);
}

// Help and F1 open the manual's chapter about connections; the other types
// keep the keyword they have.
void TConnectionForm::SetupHelpKeyword(TCCConnType AType)
{
    switch (AType) {
    case ccMYSQL:
    case ccMARIADB: SetHelpKeyword(QStringLiteral("19")); break;
    case ccPGSQL:
    case ccSQLITE:
    case ccMSSQL: SetHelpKeyword(QStringLiteral("21")); break;
    case ccORA: SetHelpKeyword(QStringLiteral("20")); break;
    default: break;
    }
}

void TConnectionForm::SetupPageTabs(TCCConnType AType)
{
    using namespace ServiceProviders;
    // The profile panel opens by itself only for a connection that exists;
    // its button is there whenever the connection offers profiles.
    plLeft->setVisible(FSupportProfile && (FMode == cfEditConnection || FMode == cfDuplicateConnection));
    btLeftPanel->setVisible(FSupportProfile);
    // The test uses isHidden because isVisible is false for any child while the window itself is
    // not yet shown, which would leave the button unchecked beside an open panel.
    btLeftPanel->setChecked(!plLeft->isHidden());
    SetPageVisible(tsAdvanced, AType != ccODBC);
    // Both captions are passed explicitly, so a form that is set up for SQLite and then for
    // another type gets the normal caption back.
    SetPageVisible(tsDatabases, In(AType, {ccMYSQL, ccPGSQL, ccORA, ccSQLITE, ccMSSQL, ccMARIADB, ccMONGODB, ccREDIS}),
                   AType == ccSQLITE ? Localization::rsConnEdAttachedDatabases : Localization::rsConnEdDatabases);
    SetupDatabasePanels(AType);
    btListMSSQLServer->setVisible(AType == ccMSSQL);
    SetPageVisible(tsSSL, In(AType, {ccMYSQL, ccPGSQL, ccMARIADB, ccMONGODB, ccREDIS}));
    SetPageVisible(tsSSH, In(AType, {ccMYSQL, ccPGSQL, ccORA, ccMSSQL, ccMARIADB, ccMONGODB, ccREDIS, ccDAMENG}));
    const bool gauss = AType == ccPGSQL &&
                       (FServiceProvider == spHuaweiCloudGaussDB || FServiceProvider == spHuaweiCloudGaussDBDistributed ||
                        FServiceProvider == spHuaweiCloudGaussDBDWS || FServiceProvider == spHuaweiOpenGauss);
    // PostgreSQL itself has the HTTP tab, but the four Huawei providers named above, which also
    // run as ccPGSQL, do not.
    SetPageVisible(tsHTTP, In(AType, {ccMYSQL, ccPGSQL, ccSQLITE, ccMARIADB}) && !gauss);
}

void TConnectionForm::SetupGeneralRows(TCCConnType AType, qint32 AProvider)
{
    using namespace ServiceProviders;
    const bool sqlite = AType == ccSQLITE;
    const bool odbc = AType == ccODBC;
    // A server is whatever is neither a local file nor an ODBC data source; host and port depend
    // on it.
    const bool server = !sqlite && !odbc;
    SetRowVisible(rbExisting->parentWidget(), sqlite);
    SetRowVisible(edDatabaseFile, sqlite);
    // The edit is the inner part of cbODBCDataSources, and FindRow climbs to that box, so the
    // whole row is switched.
    SetRowVisible(edDataSourceName, odbc);
    if (odbc)
        RefillODBCDataSources();
    // OceanBase speaks Oracle over a plain host and port.
    const bool oracleNaming =
        AType == ccORA && AProvider != spOceanBaseEnterprise_ORA && AProvider != spAliyunOceanBase_ORA;
    SetRowVisible(cbConnTypeOra, oracleNaming);
    SetRowVisible(edHost, server);
    SetFieldEnabled(edHost, server);
    // SQL Server keeps its port in the host text.
    SetRowVisible(edPort, server && AType != ccMSSQL);
    SetFieldEnabled(edPort, server && AType != ccMSSQL);
    // An edit and a radio button are different pointer types; the casts give the list one element
    // type, without which the loop does not compile.
    for (QWidget *naming : {static_cast<QWidget *>(edServiceName), static_cast<QWidget *>(rbServiceName)}) {
        SetRowVisible(naming, oracleNaming);
        naming->setEnabled(oracleNaming);
    }
    // The choice itself is the loaded one: the load lays the pages out again
    // after filling them.
    rbSID->setEnabled(oracleNaming);
    // Hidden for each type, Oracle included, so that the setup starts from the same state whatever
    // an earlier run left. For Oracle, cbConnTypeOraChange follows later from FollowSetupChoices.
    SetRowVisible(cbTNS, false);
    SetRowVisible(cbAuthentication, AType == ccMSSQL);
    SetRowVisible(edInitialDatabase, In(AType, {ccPGSQL, ccMSSQL}));
    // The user name and password rows are switched on without regard to the type, which undoes the
    // hiding of an earlier run. Handlers that hide them for a certain choice have to run after
    // this point.
    SetRowVisible(edUserName, true);
    SetRowVisible(edPassword, true);
    SetRowVisible(ckSavePassword, true);
    ckSavePassword->setEnabled(true);
    FollowSavePassword();

    // The provider alone does not decide. With spRDS the caption becomes Endpoint for the five
    // types listed, so MySQL on spRDS reads Endpoint, while MongoDB reads Endpoint only with
    // spDocumentDB and Host otherwise.
    const bool endpoint = (In(AType, {ccMYSQL, ccPGSQL, ccORA, ccMSSQL, ccMARIADB}) && AProvider == spRDS) ||
                          (AType == ccMYSQL && AProvider == spAurora_MYSQL) ||
                          (AType == ccPGSQL && (AProvider == spRedshift || AProvider == spAurora_PGSQL)) ||
                          (AType == ccMONGODB && AProvider == spDocumentDB);
    laHost->setText(endpoint ? Colon(Localization::rsConnEdEndpoint) : Colon(Localization::rsConnEdHost));
    // MongoDB's rows need a taller window; embedded, the host decides.
    if (AType == ccMONGODB && isWindow()) {
        // Equal minimum and maximum mean that showEvent has already fixed the size. A plain resize
        // would then be held to the old height, so the fixed height itself is changed; before the
        // first showing a resize is enough, and showEvent fixes that size later.
        if (minimumHeight() == maximumHeight())
            setFixedHeight(ScaleValue(720));
        else
            resize(width(), ScaleValue(720));
    }
}

void TConnectionForm::SetupOverlayPanels(TCCConnType AType)
{
    // The link panel offers the database's own link for MongoDB only.
    FURIPanel->hide();
    FURIPanel->laURITitle->setVisible(AType != ccMONGODB);
    FURIPanel->rbZelmoraURI->setVisible(AType == ccMONGODB);
    FURIPanel->rbDatabaseURI->setVisible(AType == ccMONGODB);
    // The two radio buttons are hidden for these types, so a database link chosen earlier could
    // not be changed back by the user. Checking the button by code emits no click, hence the
    // direct call of its handler.
    if (AType != ccMONGODB && !FURIPanel->rbZelmoraURI->isChecked()) {
        FURIPanel->rbZelmoraURI->setChecked(true);
        FURIPanel->rbZelmoraURIClick();
    }
    FURIPanel->SetupControls();
    FURIPanel->ApplyTheme(IsDarkThemeActive());
    for (TConnectionMemoPanel *panel : {FConnectionParametersMemoPanel, FInitialQueriesMemoPanel}) {
        // A panel still open from before is closed, since its hints and contents may belong to
        // another connection type.
        panel->hide();
        panel->SetupControls();
        panel->ApplyTheme(IsDarkThemeActive());
    }
    FConnectionParametersMemoPanel->meMemo->setPlaceholderText(ConnectionParametersHint(AType));
    FInitialQueriesMemoPanel->meMemo->setPlaceholderText(InitialQueriesHint(AType));
    // One-way: with both load commands at hand, Import Settings becomes a
    // split button holding them, and the link button goes.
    if (FLoadSettingsEvent && !btURI->isHidden() && !btLoadSettings->menu()) {
        // The condition above includes the absence of a menu, so this runs once for a button and a
        // later setup does not add a second menu. The button is the menu's parent because setMenu
        // does not take ownership.
        auto *menu = new QMenu(btLoadSettings);
        // The action takes the link button's present text, which may have changed since the action
        // was made, because it stands in for that button from now on.
        acLoadURI->setText(btURI->text());
        menu->addAction(acLoadSettings);
        menu->addAction(acLoadURI);
        btLoadSettings->setMenu(menu);
        btURI->hide();
    }
}

void TConnectionForm::SetupMemberRows(TCCConnType AType)
{
    // The method and connection-type handlers that follow show what their
    // choice needs.
    SetPageVisible(tsSentinels, false);
    SetPageVisible(tsSentinelSSL, false);
    // The MongoDB and Redis rows are first hidden for each type, their own included. Only the
    // boxes that start the choice are shown again below, and the handlers bring back the rest.
    for (QWidget *row : MongoDBRows())
        SetRowVisible(row, false);
    for (QWidget *row : RedisRows())
        SetRowVisible(row, false);
    SetRowVisible(cbConnMethod_MONGODB, AType == ccMONGODB);
    SetRowVisible(ckSRV_MONGODB, AType == ccMONGODB);
    SetRowVisible(cbConnType_REDIS, AType == ccREDIS);
}

// Runs by hand the handlers that a load by code does not trigger. It works on the controls as they
// stand, so the choices have to be filled in before the setup, or the setup run again afterwards.
void TConnectionForm::FollowSetupChoices(TCCConnType AType, qint32 AProvider)
{
    if (AType == ccORA)
        cbConnTypeOraChange();
    if (AType == ccMSSQL)
        cbAuthenticationChange();
    if (AType == ccMONGODB)
        cbConnMethodChange_MONGODB();
    if (AType == ccREDIS)
        cbConnType_REDISChange();
    SetupHostMode(AType, AProvider);
    cbSshAuthenMethodChange();
    // These are called even though toggled is connected to them: when a box already had its value,
    // no signal came, and the rows below it would keep the state of the last setup.
    ckSSLClick();
    ckSSHClick();
    ckHTTPClick();
    // One of the three buttons is checked, so the last branch stands for rbExisting, the default
    // that BuildGeneralSourceRows sets.
    if (AType == ccSQLITE) {
        if (rbSQLite3->isChecked())
            rbSQLite3Click();
        else if (rbSQLite2->isChecked())
            rbSQLite2Click();
        else
            rbExistingClick();
    }
}
