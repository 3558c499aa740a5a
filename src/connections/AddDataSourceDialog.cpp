#include "AddDataSourceDialog.h"
#include "ZelmoraRoutines_ConnectionTree.h"

#include "ChartsNarrowSplitter.h"

#include "ImportWizardFrame.h"

#include "CCZelmora.h"
#include "CMChartsFileServer.h"
#include "CMContext.h"
#include "CMServer.h"
#include "LvMainColumns.h"
#include "ManageConnections.h"
#include "CONotificationCenter.h"
#include "Connection.h"
#include "ConnectionTilesCatalog.h"
#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "NotificationBar.h"
#include "StringListTarget.h"
#include "ThemeColors.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraRoutines_ServerTypes.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"

#include <memory>

#include <QAction>
#include <QApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

constexpr int NodeKindRole = Qt::UserRole;
constexpr int ConnTypeRole = Qt::UserRole + 1;
constexpr int ProviderRole = Qt::UserRole + 2;
constexpr int HandleRole = Qt::UserRole + 3;

enum TNodeType { ntServiceProvider = 0, ntServer = 1 };

// The option list of the file formats a workspace imports.
constexpr TCMMiscInfo MiscImportType = TCMMiscInfo(640);

// The image list's entries used by the dialog's captions.
constexpr qint32 ImageAddConnection = 128;
constexpr qint32 ImageNewDataSource = 146;

void *SourceHandleOf(const QTreeWidgetItem *item)
{
    return item ? reinterpret_cast<void *>(item->data(0, HandleRole).value<quintptr>()) : nullptr;
}

QTreeWidget *MakeTree(QWidget *parent, int rowHeight)
{
    auto *tree = new QTreeWidget(parent);
    tree->setHeaderHidden(true);
    tree->setIndentation(14);
    tree->setIconSize(QSize(16, 16));
    tree->setUniformRowHeights(false);
    tree->setProperty("rowHeight", rowHeight);
    return tree;
}

QLineEdit *MakeFilter(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setClearButtonEnabled(true);
    edit->setPlaceholderText(Localization::rsConnDlgSearch);
    return edit;
}

// Hides the nodes whose text does not hold the filter; keepRoots keeps every
// root node shown.
void FilterTree(QTreeWidget *tree, const QString &filter, bool keepRoots)
{
    const QString key = filter.toUpper();
    std::function<bool(QTreeWidgetItem *, bool)> apply = [&](QTreeWidgetItem *item, bool root) {
        bool childShown = false;
        for (int index = 0; index < item->childCount(); ++index)
            childShown = apply(item->child(index), false) || childShown;
        const bool shown = key.isEmpty() || (root && keepRoots) || childShown || item->text(0).toUpper().contains(key);
        item->setHidden(!shown);
        return shown;
    };
    for (int index = 0; index < tree->topLevelItemCount(); ++index)
        apply(tree->topLevelItem(index), true);
}

QIcon ListIcon(QWidget *form, qint32 index)
{
    QIcon icon;
    if (index >= 0)
        LoadImageFromImageList(il16x16, form, &icon, index, false);
    return icon;
}

} // namespace

QString ShownName(TCMBase *object)
{
    object->beginReadAccess();
    const QString display = object->DisplayName();
    const QString name = display.isEmpty() ? object->Name() : display;
    object->endAccess();
    return name;
}

QList<bool> LinkServersDisabledStates(const QList<TLinkServersRuleNode> &nodes, void *cloudHandle,
                                      void *projectHandle, const QSet<void *> &linkedServers)
{
    QList<bool> disabled;
    disabled.reserve(nodes.size());
    for (const TLinkServersRuleNode &node : nodes) {
        const bool parentDisabled = node.parent >= 0 && node.parent < disabled.size() && disabled[node.parent];
        bool off = false;
        switch (node.level) {
        case 0: off = cloudHandle && cloudHandle != node.handle; break;
        case 1: off = parentDisabled || (projectHandle && projectHandle != node.handle); break;
        default: off = parentDisabled || linkedServers.contains(node.handle); break;
        }
        disabled.append(off);
    }
    return disabled;
}

// ---- Creation -------------------------------------------------------------------------

TChartsAddDataSourceConnectionForm::TChartsAddDataSourceConnectionForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::WindowCloseButtonHint)
{
}

TChartsAddDataSourceConnectionForm::~TChartsAddDataSourceConnectionForm() = default;

void TChartsAddDataSourceConnectionForm::FormCreate()
{
    resize(800, 680);
    setMinimumSize(800, 680);
    // The data source icon until a chosen connection type names its own.
    LoadImageFromResourceName(this, this, QStringLiteral("ZICON_DATASOURCE"), false, false);
    plMainContainer = new QWidget(this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(plMainContainer);
    plMain = new QWidget(plMainContainer);
    auto *containerLayout = new QVBoxLayout(plMainContainer);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    containerLayout->addWidget(plMain);
    auto *mainLayout = new QVBoxLayout(plMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);

    mainLayout->addWidget(CreateTypePage(), 1);
    mainLayout->addWidget(CreateServersPage(), 1);
    mainLayout->addWidget(CreateImportPage(), 1);
    mainLayout->addWidget(CreateBottomPanel());

    tiLinkServersLoadingAnimation = new QTimer(this);
    tiLinkServersLoadingAnimation->setInterval(40);
    acLinkServersRefresh = new QAction(this);
    PopupLinkServers = new QMenu(this);
    PopupLinkServers->addAction(acLinkServersRefresh);

    AddTypeRows();

    FNotificationBar = new TNotificationBar(plNotificationBar);
    FNotificationBar->SetStyle(nbsInfo);
    FNotificationBar->SetShowDismissButton(true);
    FNotificationBar->SetOnDismiss([this] {
        plNotificationBar->hide();
        FProjectBaseWarningDismissed = true;
    });
    plNotificationBar->layout()->addWidget(FNotificationBar);

    ConnectControls();

    if (QTreeWidgetItem *first = vtType->topLevelItem(0))
        vtType->setCurrentItem(first);
    SetLocalization();
}

// The type page: the name, the kinds of source on the left and the panel
// of the chosen kind beside them.
QWidget *TChartsAddDataSourceConnectionForm::CreateTypePage()
{
    plClient = new QWidget(plMain);
    auto *clientLayout = new QVBoxLayout(plClient);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    plTop = new QWidget(plClient);
    auto *topLayout = new QHBoxLayout(plTop);
    topLayout->setContentsMargins(16, 12, 16, 8);
    laDataSourceName = new QLabel(plTop);
    edDataSourceName = new QLineEdit(plTop);
    topLayout->addWidget(laDataSourceName);
    topLayout->addWidget(edDataSourceName, 1);
    clientLayout->addWidget(plTop);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    vtType = MakeTree(plClient, 30);
    vtType->setFixedWidth(300);
    vtType->setIndentation(0);
    vtType->setRootIsDecorated(false);
    plSeparator = new QWidget(plClient);
    plSeparator->setFixedWidth(1);
    plSeparator->setAutoFillBackground(true);
    plRight = new QWidget(plClient);
    auto *rightLayout = new QGridLayout(plRight);
    const auto makePanel = [this, rightLayout](QLabel *&label, QLineEdit **filter, QTreeWidget *&tree, int height) {
        auto *panel = new QWidget(plRight);
        auto *layout = new QVBoxLayout(panel);
        label = new QLabel(panel);
        layout->addWidget(label);
        if (filter) {
            *filter = MakeFilter(panel);
            layout->addWidget(*filter);
        }
        tree = MakeTree(panel, height);
        layout->addWidget(tree, 1);
        rightLayout->addWidget(panel, 0, 0);
        return panel;
    };
    plServerTypes = makePanel(laSelectConnectionType, &edServerTypesFilter, vtServerTypes, 24);
    plImportFile = makePanel(laSelectFileFormat, nullptr, vtImportFile, 24);
    plUsedServers = makePanel(laSelectExistingConnections, &edUsedServersFilter, vtUsedServers, 20);
    body->addWidget(vtType);
    body->addWidget(plSeparator);
    body->addWidget(plRight, 1);
    clientLayout->addLayout(body, 1);
    return plClient;
}

// The servers page: link existing connections or make a new one.
QWidget *TChartsAddDataSourceConnectionForm::CreateServersPage()
{
    plServers = new QWidget(plMain);
    auto *serversLayout = new QVBoxLayout(plServers);
    serversLayout->setContentsMargins(0, 0, 0, 0);
    plServersTop = new QWidget(plServers);
    auto *serversTop = new QHBoxLayout(plServersTop);
    rbLinkServer = new QRadioButton(plServersTop);
    rbNewServer = new QRadioButton(plServersTop);
    rbLinkServer->setAutoExclusive(false);
    rbNewServer->setAutoExclusive(false);
    rbLinkServer->setChecked(true);
    serversTop->addWidget(rbLinkServer);
    serversTop->addWidget(rbNewServer);
    serversTop->addStretch();
    serversLayout->addWidget(plServersTop);
    plLinkServers = new QWidget(plServers);
    auto *linkLayout = new QHBoxLayout(plLinkServers);
    CreateLinkServersPanel(linkLayout);
    serversLayout->addWidget(plLinkServers, 1);
    plImportServer = new QWidget(plServers);
    auto *importServerLayout = new QVBoxLayout(plImportServer);
    importServerLayout->setContentsMargins(0, 0, 0, 0);
    serversLayout->addWidget(plImportServer, 1);
    plNotificationBar = new QWidget(plServers);
    plNotificationBar->setFixedHeight(32);
    auto *barLayout = new QVBoxLayout(plNotificationBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    serversLayout->addWidget(plNotificationBar);
    plNotificationBar->hide();
    return plServers;
}

void TChartsAddDataSourceConnectionForm::CreateLinkServersPanel(QHBoxLayout *ALayout)
{
    // The connections beside the facts of the one picked; the handle
    // between them resizes live, leaves each side at least 100 wide and
    // continues the facts' pane.
    auto *Splitter1 = new QSplitter(Qt::Horizontal, plLinkServers);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setOpaqueResize(true);
    auto *plTreeSide = new QWidget(Splitter1);
    plTreeSide->setMinimumWidth(100);
    auto *treeSide = new QVBoxLayout(plTreeSide);
    treeSide->setContentsMargins(0, 0, 0, 0);
    edLinkServersFilter = MakeFilter(plTreeSide);
    vtLinkServers = MakeTree(plTreeSide, 20);
    vtLinkServers->setContextMenuPolicy(Qt::CustomContextMenu);
    treeSide->addWidget(edLinkServersFilter);
    treeSide->addWidget(vtLinkServers, 1);
    Splitter1->addWidget(plTreeSide);
    ALayout->addWidget(Splitter1, 1);
    CreateObjectInformation(Splitter1);
    Splitter1->addWidget(plObjectInformation);
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
    Splitter1->setSizes({400, 300});
    TChartsNarrowSplitter::ReplaceSplitter(Splitter1->handle(1), plObjectInformation);
}

// The facts of the connection picked in the tree, its project and its
// cloud.
void TChartsAddDataSourceConnectionForm::CreateObjectInformation(QWidget *AParent)
{
    plObjectInformation = new QWidget(AParent);
    plObjectInformation->setObjectName(QStringLiteral("plObjectInformation"));
    plObjectInformation->setMinimumWidth(100);
    auto *infoLayout = new QVBoxLayout(plObjectInformation);
    const auto infoPanel = [this, infoLayout](QLabel *&title, const QList<std::pair<QLabel **, QLabel **>> &rows) {
        auto *panel = new QWidget(plObjectInformation);
        auto *form = new QFormLayout(panel);
        title = new QLabel(panel);
        QFont font = title->font();
        font.setBold(true);
        title->setFont(font);
        form->addRow(title);
        for (const auto &[caption, value] : rows) {
            *caption = new QLabel(panel);
            *value = new QLabel(panel);
            (*value)->setTextInteractionFlags(Qt::TextSelectableByMouse);
            form->addRow(*caption, *value);
        }
        infoLayout->addWidget(panel);
        return panel;
    };
    plConnectionInformation =
        infoPanel(laConnectionInfo, {{&laConnectionType, &laConnectionTypeValue},
                                     {&laConnectionName, &laConnectionNameValue},
                                     {&laServerVersion, &laServerVersionValue},
                                     {&laHostNameIpAddress, &laHostNameIpAddressValue},
                                     {&laPort, &laPortValue},
                                     {&laUserName, &laUserNameValue},
                                     {&laEncoding, &laEncodingValue},
                                     {&laSSHHostNameIpAddress, &laSSHHostNameIpAddressValue},
                                     {&laHTTPTunnelURL, &laHTTPTunnelURLValue},
                                     {&laConnectionCloudObjectUUID, &laConnectionCloudObjectUUIDValue}});
    plProjectInformation = infoPanel(laProjectInfo, {{&laProjectName, &laProjectNameValue},
                                                     {&laProjectOwner, &laProjectOwnerValue},
                                                     {&laProjectCloudObjectUUID, &laProjectCloudObjectUUIDValue}});
    plCloudInformation = infoPanel(laCloudInfo, {{&laCloudName, &laCloudNameValue},
                                                 {&laCloudHost, &laCloudHostValue},
                                                 {&laCloudPort, &laCloudPortValue}});
    infoLayout->addStretch();
}

// The import page: the import wizard's place.
QWidget *TChartsAddDataSourceConnectionForm::CreateImportPage()
{
    plImportFileEmbed = new QWidget(plMain);
    auto *embedLayout = new QVBoxLayout(plImportFileEmbed);
    embedLayout->setContentsMargins(0, 0, 0, 0);
    FImportWizardFrame = new TImportWizardFrame(plImportFileEmbed);
    embedLayout->addWidget(FImportWizardFrame);
    FImportWizardFrame->FParentFormID = FormID();
    FImportWizardFrame->FOnImportDone = [this](TImportWizardFrame *) { ImportWizardImportDone(); };
    FImportWizardFrame->FOnImportBack = [this](TImportWizardFrame *) { ImportWizardImportBack(); };
    return plImportFileEmbed;
}

QWidget *TChartsAddDataSourceConnectionForm::CreateBottomPanel()
{
    plBottom = new QWidget(plMain);
    plBottom->setFixedHeight(41);
    auto *bottomLayout = new QHBoxLayout(plBottom);
    bottomLayout->setContentsMargins(8, 8, 8, 8);
    btManageCloudConnections = new QPushButton(plBottom);
    btManageCloudConnections->setFixedWidth(200);
    btOK = new QPushButton(plBottom);
    btNext = new QPushButton(plBottom);
    btCancel = new QPushButton(plBottom);
    btBack = new QPushButton(plBottom);
    bottomLayout->addWidget(btManageCloudConnections);
    bottomLayout->addStretch();
    for (QPushButton *button : {btBack, btNext, btOK, btCancel})
        bottomLayout->addWidget(button);
    btOK->setDefault(true);
    btNext->setDefault(true);
    return plBottom;
}

// The left list: one row per panel of the type page.
void TChartsAddDataSourceConnectionForm::AddTypeRows()
{
    for (QWidget *panel : {plServerTypes, plImportFile, plUsedServers}) {
        auto *item = new QTreeWidgetItem(vtType);
        item->setData(0, HandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(panel)));
        item->setSizeHint(0, QSize(0, 30));
        QFont font = item->font(0);
        font.setPointSize(12);
        item->setFont(0, font);
    }
}

// The buttons, the filters and the trees' clicks.
void TChartsAddDataSourceConnectionForm::ConnectControls()
{
    connect(vtType, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *current) {
        if (auto *panel = reinterpret_cast<QWidget *>(SourceHandleOf(current)))
            SelectTypePanel(panel);
    });
    connect(btNext, &QPushButton::clicked, this, [this] { btNextClick(); });
    connect(btOK, &QPushButton::clicked, this, [this] { btOKClick(); });
    connect(btBack, &QPushButton::clicked, this, [this] { btBackClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btManageCloudConnections, &QPushButton::clicked, this, [this] { btManageCloudConnectionsClick(); });
    connect(rbLinkServer, &QRadioButton::clicked, this, [this] { rbLinkServerClick(); });
    connect(rbNewServer, &QRadioButton::clicked, this, [this] { rbNewServerClick(); });
    connect(acLinkServersRefresh, &QAction::triggered, this, [this] { acLinkServersRefreshExecute(); });
    connect(tiLinkServersLoadingAnimation, &QTimer::timeout, this, [this] { tiLinkServersLoadingAnimationTimer(); });
    connect(edServerTypesFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { FilterTree(vtServerTypes, text, false); });
    connect(edUsedServersFilter, &QLineEdit::textChanged, this,
            [this](const QString &text) { FilterTree(vtUsedServers, text, false); });
    connect(edLinkServersFilter, &QLineEdit::textChanged, this, [this] { ApplyLinkServersFilter(); });
    connect(vtServerTypes, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item->data(0, NodeKindRole).toInt() == ntServer && item == vtServerTypes->currentItem())
            btNextClick();
    });
    connect(vtImportFile, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (item && item == vtImportFile->currentItem())
            btNextClick();
    });
    connect(vtUsedServers, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        if (!item || item != vtUsedServers->currentItem() || !(item->flags() & Qt::ItemIsEnabled))
            return;
        item->setCheckState(0, Qt::Checked);
        btOKClick();
    });
    connect(vtLinkServers, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem *item, int) {
        if (item->flags() & Qt::ItemIsUserCheckable)
            vtLinkServersChecked(item);
    });
    connect(vtLinkServers, &QTreeWidget::currentItemChanged, this, [this] { UpdateObjectInformation(); });
    connect(vtLinkServers, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem *item) { vtLinkServersDblClick(item); });
    connect(vtLinkServers, &QTreeWidget::customContextMenuRequested, this, [this](const QPoint &position) {
        if (FShowFullCloudConnectionsTree || (FMyConnectionsNode == nullptr && vtLinkServers->topLevelItemCount()))
            PopupLinkServers->popup(vtLinkServers->viewport()->mapToGlobal(position));
    });
}
void TChartsAddDataSourceConnectionForm::SetLocalization()
{
    const QString colon = QStringLiteral(":");
    laDataSourceName->setText(Localization::rsAddDSDataSourceName + colon);
    const QString entries[] = {Localization::rsAddDSDatabase, Localization::rsAddDSFileODBC,
                               Localization::rsAddDSRecentConnections};
    for (int index = 0; index < 3; ++index)
        if (QTreeWidgetItem *item = vtType->topLevelItem(index))
            item->setText(0, entries[index]);
    laSelectConnectionType->setText(Localization::rsAddDSSelectConnectionType + colon);
    laSelectFileFormat->setText(Localization::rsAddDSSelectFileFormat + colon);
    laSelectExistingConnections->setText(Localization::rsAddDSSelectConnections + colon);
    acLinkServersRefresh->setText(Localization::rsAddDSRefresh);
    btNext->setText(Localization::rsNextButton);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
    btBack->setText(Localization::rsConnEdBack);
    btManageCloudConnections->setText(Localization::rsAddDSManageCloudConnections + QStringLiteral("..."));
    rbLinkServer->setText(Localization::rsAddDSUseConnectionFromProject);
    rbNewServer->setText(Localization::rsAddDSNewConnectionInWorkspace);
    laConnectionInfo->setText(Localization::rsAddDSConnectionInformation);
    laConnectionType->setText(Localization::rsConnEdConnectionType + colon);
    laConnectionName->setText(Localization::rsConnEdConnectionName + colon);
    laServerVersion->setText(Localization::rsConnEdServerVersion + colon);
    laHostNameIpAddress->setText(Localization::rsConnEdHost + colon);
    laPort->setText(Localization::rsConnEdPort + colon);
    laUserName->setText(Localization::rsConnEdUserName + colon);
    laEncoding->setText(Localization::rsAddDSEncoding + colon);
    laSSHHostNameIpAddress->setText(Localization::rsAddDSSSHHost + colon);
    laHTTPTunnelURL->setText(Localization::rsAddDSHTTPTunnelURL + colon);
    laConnectionCloudObjectUUID->setText(Localization::rsAddDSCloudObjectUUID + colon);
    laProjectInfo->setText(Localization::rsAddDSProjectInformation);
    laProjectName->setText(Localization::rsAddDSProjectName + colon);
    laProjectOwner->setText(Localization::rsAddDSProjectOwner + colon);
    laProjectCloudObjectUUID->setText(Localization::rsAddDSCloudObjectUUID + colon);
    laCloudInfo->setText(Localization::rsAddDSCloudInformation);
    laCloudName->setText(Localization::rsAddDSOnPremServerName + colon);
    laCloudHost->setText(Localization::rsConnEdHost + colon);
    laCloudPort->setText(Localization::rsConnEdPort + colon);
    FNotificationBar->SetMessage(Localization::rsAddDSProjectBaseWarning);
    vtLinkServers->setProperty("emptyText", Localization::rsAddDSNoConnectionsAvailable);
    ClearObjectInformation();
}

// ---- Preparation ------------------------------------------------------------------------

void TChartsAddDataSourceConnectionForm::PrepareShow(void *WorkspaceDesignFormHandle, void *WorkspaceHandle,
                                                     void *DataSourceHandle, void *ServerHandle,
                                                     const QList<void *> *CheckedServersList)
{
    FWorkspaceDesignFormHandle = WorkspaceDesignFormHandle;
    FWorkspaceHandle = WorkspaceHandle;
    FDataSourceHandle = DataSourceHandle;
    FServerHandle = ServerHandle;
    if (CheckedServersList)
        FOldCheckedServersList.append(*CheckedServersList);
    PrepareControls();
    if (FServerHandle && ObtainObjectTypeOfHandle(FServerHandle) != ChartsFileServer) {
        PrepareConnectionForm();
        return;
    }
    DisableDialogInput();
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    void *service = FWorkspaceDesignFormHandle;
    void *workspace = FWorkspaceHandle;
    const bool newDataSource = !FDataSourceHandle;
    const auto work = [formID, self, service, workspace, newDataSource] {
        // The file formats the workspace can import.
        StringObjectList formats;
        CoreFacade->obtainMiscList(workspace, MiscImportType, nullptr, true, false, &formats);
        QList<QPair<QString, TCMImportType>> list;
        for (qsizetype index = 0; index < formats.Count(); ++index)
            list.append({formats.Strings(index), TCMImportType(reinterpret_cast<quintptr>(formats.Objects(index)))});
        ThreadCenter->Synchronize([formID, self, list] {
            if (!IsFormAlive(formID) || !self)
                return;
            self->FImportFileImportTypeList = list;
            self->FillImportFileTypes();
        });
        if (newDataSource) {
            const QString name = CoreFacade->chartsWorkspaceFormObtainNewDataSourceName(service);
            ThreadCenter->Queue([formID, self, name] {
                if (IsFormAlive(formID) && self)
                    self->edDataSourceName->setText(name);
            });
        }
        ThreadCenter->Queue([formID, self] {
            if (!IsFormAlive(formID) || !self)
                return;
            self->EnableDialogInput();
            self->FocusDataSourceName();
            if (self->FServerHandle) {
                // An imported file is edited on the import page, with the
                // import it was made by.
                TCMImportType type = ImportTypeCSV;
                std::unique_ptr<TCMBase> wrapper(CreateCMObjectForHandle(self->FServerHandle));
                if (auto *server = dynamic_cast<TCMChartsFileServer *>(wrapper.get())) {
                    server->beginReadAccess();
                    type = server->FileType();
                    server->endAccess();
                }
                self->PrepareForImportFile(type, QString());
                return;
            }
            if (NotificationCenter) {
                NotificationCenter->addObserver(self, self, QStringLiteral("OnCloudObjectListFetched"),
                                                QStringLiteral("CloudObjectListFetched"), nullptr, nullptr);
                NotificationCenter->addObserver(self, self, QStringLiteral("OnProjectObjectListFetched"),
                                                QStringLiteral("ProjectObjectListFetched"), nullptr, nullptr);
            }
        });
    };
    if (ThreadCenter)
        ThreadCenter->StartThread(work);
}

void TChartsAddDataSourceConnectionForm::PrepareControls()
{
    if (FDataSourceHandle) {
        plTop->setFixedHeight(8);
        laDataSourceName->hide();
        edDataSourceName->hide();
    }
    UpdateCaption();
    FillServerTypes();
    FillImportFileTypes();
    FillUsedServers();
    UpdateButtons();
    ShowServersPage(false);
    ShowImportFileEmbed(false);
}

void TChartsAddDataSourceConnectionForm::FillServerTypes()
{
    vtServerTypes->clear();
    const auto addNode = [this](QTreeWidgetItem *parent, TCCConnType type, qint32 provider) {
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(vtServerTypes);
        item->setText(0, ObtainServerTypeDisplayName(type, provider, QString()));
        item->setIcon(0, ListIcon(this, ObtainServerImageIndex(type, provider, true)));
        item->setData(0, NodeKindRole, int(ntServer));
        item->setData(0, ConnTypeRole, int(type));
        item->setData(0, ProviderRole, provider);
        item->setSizeHint(0, QSize(0, 24));
    };
    for (const TCCConnType type : ObtainSupportedConnTypes(AppFeatureConnUseCaseNewBIConnection))
        if (type != ccDAMENG)
            addNode(nullptr, type, 0);
    for (const TServiceVendor vendor : ObtainSupportedServiceVendors({}, AppFeatureConnUseCaseNewBIConnection)) {
        auto *group = new QTreeWidgetItem(vtServerTypes);
        group->setText(0, ObtainServiceVendorDisplayName(vendor));
        group->setData(0, NodeKindRole, int(ntServiceProvider));
        group->setData(0, ConnTypeRole, 0);
        group->setData(0, ProviderRole, 0);
        group->setSizeHint(0, QSize(0, 24));
        for (const TServiceProviderInfo &info :
             ObtainSupportedServiceProviders({}, {vendor}, AppFeatureConnUseCaseNewBIConnection))
            addNode(group, info.ConnType, info.ServiceProvider);
    }
    if (QTreeWidgetItem *first = vtServerTypes->topLevelItem(0))
        vtServerTypes->setCurrentItem(first);
}

void TChartsAddDataSourceConnectionForm::FillImportFileTypes()
{
    vtImportFile->clear();
    QTreeWidgetItem *text = nullptr;
    for (const auto &[name, type] : FImportFileImportTypeList) {
        auto *item = new QTreeWidgetItem(vtImportFile);
        item->setText(0, name);
        item->setData(0, NodeKindRole, int(type));
        item->setSizeHint(0, QSize(0, 24));
        if (type == ImportTypeText)
            text = item;
    }
    if (text)
        vtImportFile->setCurrentItem(text);
    else
        vtImportFile->clearSelection();
}

QList<void *> TChartsAddDataSourceConnectionForm::WorkspaceSourceServers(bool AOwnOnly) const
{
    QList<void *> servers;
    if (!CoreFacade || !FWorkspaceDesignFormHandle)
        return servers;
    void *service = FWorkspaceDesignFormHandle;
    const qint32 count = CoreFacade->chartsWorkspaceFormObtainNumberOfDataSources(service, false);
    for (qint32 index = 0; index < count; ++index) {
        void *dataSource = CoreFacade->chartsWorkspaceFormObtainDataSource(service, index, false);
        const quint32 sources = CoreFacade->chartsWorkspaceFormObtainNumberOfSourceServers(service, dataSource);
        for (quint32 source = 0; source < sources; ++source) {
            void *handle = CoreFacade->chartsWorkspaceFormObtainSourceServer(service, dataSource, qint32(source));
            if (!AOwnOnly || CoreFacade->chartsWorkspaceFormObtainSourceServerOwnership(service, dataSource, handle) ==
                                 ChartsDataSourceServerOwnershipWorkspace)
                servers.append(handle);
        }
    }
    return servers;
}

void TChartsAddDataSourceConnectionForm::FillUsedServers()
{
    vtUsedServers->clear();
    QList<TCMBase *> servers;
    for (void *handle : WorkspaceSourceServers(false)) {
        TCMBase *wrapper = ObtainCMBaseByHandle(handle, true);
        if (wrapper && !servers.contains(wrapper))
            servers.append(wrapper);
    }
    for (TCMBase *server : servers) {
        server->beginReadAccess();
        server->fetchProperties();
        server->endAccess();
    }
    std::stable_sort(servers.begin(), servers.end(), [](TCMBase *a, TCMBase *b) {
        auto *left = dynamic_cast<TCMServer *>(a);
        auto *right = dynamic_cast<TCMServer *>(b);
        if (!left || !right)
            return false;
        const qint32 order = left->compareWith(right, loName);
        return order != 0 ? order < 0 : NaturalCompareStr(ShownName(a), ShownName(b)) < 0;
    });
    for (TCMBase *server : servers) {
        auto *item = new QTreeWidgetItem(vtUsedServers);
        item->setText(0, ShownName(server));
        item->setData(0, HandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(server->FCCHandle)));
        if (auto *connection = dynamic_cast<TCMServer *>(server))
            item->setIcon(0, ListIcon(this, connection->ImageIndexOpened()));
        item->setSizeHint(0, QSize(0, 20));
        if (FOldCheckedServersList.contains(server->FCCHandle)) {
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
            item->setCheckState(0, Qt::Checked);
        } else {
            item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            item->setCheckState(0, Qt::Unchecked);
        }
    }
    if (QTreeWidgetItem *entry = vtType->topLevelItem(2))
        entry->setHidden(vtUsedServers->topLevelItemCount() == 0);
}

// ---- Pages, buttons and caption ----------------------------------------------------------

bool TChartsAddDataSourceConnectionForm::IsTypePageShown() const { return !plClient->isHidden(); }

QPushButton *TChartsAddDataSourceConnectionForm::ShownBackButton() const
{
    if (!plServers->isHidden()) {
        if (!plLinkServers->isHidden())
            return btBack;
        if (FConnectionForm && !plImportServer->isHidden() && FConnectionForm->btBack->isVisible())
            return FConnectionForm->btBack;
    }
    if (!plImportFileEmbed->isHidden() && FImportWizardFrame->btPrev->isVisible())
        return FImportWizardFrame->btPrev;
    return nullptr;
}

// Escape on a later page steps back as Back does, so that a stray key does
// not close the dialog and lose what was chosen; on the first page it
// cancels the dialog.
void TChartsAddDataSourceConnectionForm::keyPressEvent(QKeyEvent *AEvent)
{
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        if (QPushButton *back = ShownBackButton()) {
            if (back->isEnabled())
                back->click();
            AEvent->accept();
            return;
        }
    }
    TBaseForm::keyPressEvent(AEvent);
}

void TChartsAddDataSourceConnectionForm::SelectTypePanel(QWidget *APanel)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (QWidget *panel : {plServerTypes, plImportFile, plUsedServers})
        panel->setVisible(panel == APanel);
    UpdateButtons();
    QApplication::restoreOverrideCursor();
}

void TChartsAddDataSourceConnectionForm::UpdateButtons()
{
    if (plBottom->isHidden())
        return;
    const bool typePage = IsTypePageShown();
    const bool serversPage = !plServers->isHidden();
    btNext->setVisible(typePage && (!plServerTypes->isHidden() || !plImportFile->isHidden()));
    btNext->setEnabled(true);
    btOK->setVisible((serversPage && !plLinkServers->isHidden()) || (typePage && !plUsedServers->isHidden()));
    btCancel->setVisible(true);
    btBack->setVisible(serversPage);
}

void TChartsAddDataSourceConnectionForm::UpdateCaption()
{
    QString caption;
    qint32 icon = -1;
    if (FDataSourceHandle && FServerHandle) {
        if (TCMBase *server = CreateCMObjectForHandle(FServerHandle)) {
            server->beginReadAccess();
            server->fetchProperties();
            QString kind;
            // An imported file's connection is a SQLite database underneath;
            // the user knows it by the file's kind.
            if (auto *file = dynamic_cast<TCMChartsFileServer *>(server)) {
                kind = ObtainImportTypeDisplayName(file->FileType_Cache);
                icon = ObtainImportTypeImageIndex(file->FileType_Cache);
            } else if (auto *connection = dynamic_cast<TCMServer *>(server)) {
                kind = ObtainServerTypeDisplayName(connection->ConnType(), connection->FServiceProvider_Cache, QString());
                icon = connection->ImageIndexOpened();
            }
            caption = server->GetName() + QStringLiteral(" - ") + Localization::rsConnEdEditConnection +
                      QStringLiteral(" (") + kind + QStringLiteral(")");
            server->endAccess();
            delete server;
        }
    } else {
        caption = FDataSourceHandle ? Localization::rsAddDSAddConnection : Localization::rsAddDSNewDataSource;
        icon = FDataSourceHandle ? ImageAddConnection : ImageNewDataSource;
        if (!IsTypePageShown()) {
            QTreeWidgetItem *chosen = nullptr;
            if (!plServerTypes->isHidden())
                chosen = FPreviousSelectedImportServerNode;
            else if (!plImportFile->isHidden())
                chosen = vtImportFile->currentItem();
            if (chosen) {
                caption += QStringLiteral(" (") + chosen->text(0) + QStringLiteral(")");
                if (FDataSourceHandle && !plServerTypes->isHidden())
                    icon = ObtainServerImageIndex(TCCConnType(chosen->data(0, ConnTypeRole).toInt()),
                                                  chosen->data(0, ProviderRole).toInt(), true);
            }
        }
    }
    setWindowTitle(caption);
    // The wizard's busy prefixes go before the dialog's own caption.
    if (FImportWizardFrame)
        FImportWizardFrame->FTitleCaption = caption;
    if (icon != -1)
        setWindowIcon(ListIcon(this, icon));
}

void TChartsAddDataSourceConnectionForm::ShowServersPage(bool AShow)
{
    plMain->setUpdatesEnabled(false);
    plImportFileEmbed->hide();
    btManageCloudConnections->hide();
    plServers->setVisible(AShow);
    plClient->setVisible(!AShow);
    plBottom->setVisible(!AShow);
    if (!AShow)
        FShouldShowBackProjectBaseWarning = false;
    if (AShow) {
        if (FServerHandle) {
            rbNewServer->setChecked(true);
            rbLinkServer->setChecked(false);
            rbNewServer->setEnabled(false);
            rbLinkServer->setEnabled(false);
        }
        if (rbLinkServer->isChecked()) {
            plImportServer->hide();
            plLinkServers->show();
            if (!vtLinkServers->currentItem() && vtLinkServers->topLevelItem(0))
                vtLinkServers->setCurrentItem(vtLinkServers->topLevelItem(0));
            plBottom->show();
            btManageCloudConnections->show();
            // The cloud's connections are managed only while one is signed in.
            btManageCloudConnections->setEnabled(
                CoreFacade &&
                HasSignedInCloud(dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true))));
            if (FShouldShowBackProjectBaseWarning)
                plNotificationBar->show();
        } else {
            plLinkServers->hide();
            plImportServer->show();
            plBottom->hide();
            FShouldShowBackProjectBaseWarning = !plNotificationBar->isHidden();
            plNotificationBar->hide();
        }
    }
    UpdateButtons();
    if (plLinkServers->isHidden() && !FLinkServersLoadingAnimationNodes.isEmpty()) {
        tiLinkServersLoadingAnimation->stop();
        FLinkServersLoadingAnimationNodes.clear();
        vtLinkServers->viewport()->update();
    }
    plMain->setUpdatesEnabled(true);
    plMain->update();
    UpdateCaption();
}

void TChartsAddDataSourceConnectionForm::ShowImportFileEmbed(bool AShow)
{
    plMain->setUpdatesEnabled(false);
    plServers->hide();
    plImportFileEmbed->setVisible(AShow);
    plClient->setVisible(!AShow);
    plBottom->setVisible(!AShow);
    // The wizard fills the window, so F1 answers with its chapter even where
    // the focus is outside it (on the window itself, or left by "Next").
    if (AShow && FOwnHelpKeyword.isNull())
        FOwnHelpKeyword = HelpKeyword();
    if (!FOwnHelpKeyword.isNull())
        SetHelpKeyword(AShow ? FImportWizardFrame->property(HelpKeywordProperty).toString() : FOwnHelpKeyword);
    plMain->setUpdatesEnabled(true);
    plMain->update();
    UpdateCaption();
}

void TChartsAddDataSourceConnectionForm::btBackClick() { ShowServersPage(false); }

void TChartsAddDataSourceConnectionForm::rbLinkServerClick()
{
    rbLinkServer->setChecked(true);
    rbNewServer->setChecked(false);
    ShowServersPage(true);
}

void TChartsAddDataSourceConnectionForm::rbNewServerClick()
{
    rbNewServer->setChecked(true);
    rbLinkServer->setChecked(false);
    ShowServersPage(true);
}

void TChartsAddDataSourceConnectionForm::DisableDialogInput()
{
    plTop->setEnabled(false);
    plMainContainer->setEnabled(false);
}

void TChartsAddDataSourceConnectionForm::EnableDialogInput()
{
    plTop->setEnabled(true);
    plMainContainer->setEnabled(true);
}

void TChartsAddDataSourceConnectionForm::LockForImportRun(bool locked)
{
    plTop->setEnabled(!locked);
    FImportWizardFrame->LockPagesForRun(locked);
}

void TChartsAddDataSourceConnectionForm::FocusDataSourceName()
{
    if (edDataSourceName->isVisible() && edDataSourceName->isEnabled()) {
        edDataSourceName->setFocus();
        edDataSourceName->selectAll();
    }
}

void TChartsAddDataSourceConnectionForm::FormShow() { FocusDataSourceName(); }

// ---- Next and OK ------------------------------------------------------------------------

void TChartsAddDataSourceConnectionForm::btNextClick()
{
    if (!FDataSourceHandle &&
        !CoreFacade->chartsWorkspaceFormIsDataSourceNameAvailable(FWorkspaceDesignFormHandle, edDataSourceName->text())) {
        FocusDataSourceName();
        return;
    }
    if (!plServerTypes->isHidden()) {
        QTreeWidgetItem *node = vtServerTypes->currentItem();
        if (!node || node->data(0, NodeKindRole).toInt() != ntServer)
            return;
        if (FConnectionForm && FPreviousSelectedImportServerNode != node) {
            // Its cancel handling drops the connection it prepared.
            FConnectionForm->close();
            FConnectionForm->Free();
            FConnectionForm = nullptr;
        }
        FPreviousSelectedImportServerNode = node;
        FPreparedConnType = TCCConnType(node->data(0, ConnTypeRole).toInt());
        FPreparedServiceProvider = node->data(0, ProviderRole).toInt();
        PrepareConnectionForm();
    } else if (!plImportFile->isHidden()) {
        if (QTreeWidgetItem *node = vtImportFile->currentItem())
            ChooseImportFile(TCMImportType(node->data(0, NodeKindRole).toInt()));
    }
}

void TChartsAddDataSourceConnectionForm::CollectCheckedServers(QList<void *> &ATarget, bool AOnlyNew) const
{
    QTreeWidget *tree = nullptr;
    if (!plServers->isHidden() && !plLinkServers->isHidden())
        tree = vtLinkServers;
    else if (IsTypePageShown() && !plUsedServers->isHidden())
        tree = vtUsedServers;
    if (!tree)
        return;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        if ((*it)->checkState(0) != Qt::Checked || !((*it)->flags() & Qt::ItemIsUserCheckable))
            continue;
        void *handle = SourceHandleOf(*it);
        if (!dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, false)))
            continue;
        if (AOnlyNew && FOldCheckedServersList.contains(handle))
            continue;
        ATarget.append(handle);
    }
}

void TChartsAddDataSourceConnectionForm::btOKClick()
{
    if (FDataSourceHandle)
        AddLinkServerToDataSource();
    else
        AddDataSourceWithLinkServer();
}

void TChartsAddDataSourceConnectionForm::AfterAddDone(bool ASuccess, bool AFocusNameOnFailure)
{
    EnableDialogInput();
    QApplication::restoreOverrideCursor();
    if (ASuccess) {
        if (isVisible() && isModal())
            SetModalResult(mrOk);
        else
            close();
    } else if (AFocusNameOnFailure) {
        FocusDataSourceName();
    }
}

void TChartsAddDataSourceConnectionForm::AddDataSourceWithLinkServer()
{
    void *service = FWorkspaceDesignFormHandle;
    const QString name = edDataSourceName->text();
    StartAdd(false, [service, name](const QList<void *> &servers, void *&dataSource) {
        void *diagram = nullptr;
        return CoreFacade->chartsWorkspaceFormAddDataSourceWithLinkServers(service, name, servers, dataSource,
                                                                           diagram);
    });
}

void TChartsAddDataSourceConnectionForm::AddLinkServerToDataSource()
{
    void *service = FWorkspaceDesignFormHandle;
    void *existing = FDataSourceHandle;
    StartAdd(true, [service, existing](const QList<void *> &servers, void *&) {
        return CoreFacade->chartsWorkspaceFormAddLinkServersToDataSource(service, existing, servers);
    });
}

void TChartsAddDataSourceConnectionForm::StartAdd(bool AToDataSource,
                                                  std::function<bool(const QList<void *> &, void *&)> AAdd)
{
    if (plLinkServers->isHidden() && plUsedServers->isHidden())
        return;
    QList<void *> servers;
    CollectCheckedServers(servers, AToDataSource);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    DisableDialogInput();
    const quint32 formID = FormID();
    QPointer<TChartsAddDataSourceConnectionForm> self(this);
    ThreadCenter->StartThread([formID, self, servers, AToDataSource, add = std::move(AAdd)] {
        void *dataSource = nullptr;
        const bool done = add(servers, dataSource);
        ThreadCenter->Queue([formID, self, done, dataSource, AToDataSource] {
            if (!IsFormAlive(formID) || !self) {
                QApplication::restoreOverrideCursor();
                return;
            }
            if (done && !AToDataSource)
                self->FDataSourceHandle = dataSource;
            self->AfterAddDone(done, !AToDataSource);
        });
    });
}

void TChartsAddDataSourceConnectionForm::btManageCloudConnectionsClick()
{
    // The tree follows the manager's changes through the list notifications.
    QTreeWidgetItem *current = vtLinkServers->currentItem();
    void *selected = current ? reinterpret_cast<void *>(current->data(0, Qt::UserRole + 3).value<quintptr>()) : nullptr;
    ShowManageConnections(this, selected);
}

// ---- Closing --------------------------------------------------------------------------

void TChartsAddDataSourceConnectionForm::FormCloseQuery(bool &CanClose)
{
    CanClose = true;
    if (!plImportFileEmbed->isHidden() && FImportWizardFrame) {
        CanClose = FImportWizardFrame->CheckCanClose();
        // The wizard's OK was given but the data source has not taken the
        // import: finishing runs instead of closing.
        if (CanClose && FImportWizardFrame->FImportDone && !FImportFileFinished) {
            CanClose = false;
            ImportWizardImportDone();
            return;
        }
    }
    if (FConnectionForm)
        FConnectionForm->close();
}

void TChartsAddDataSourceConnectionForm::FormDestroy()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    tiLinkServersLoadingAnimation->stop();
    FLinkServersLoadingAnimationNodes.clear();
    FImportFileImportTypeList.clear();
    FOldCheckedServersList.clear();
    if (FConnectionForm) {
        FConnectionForm->Free();
        FConnectionForm = nullptr;
    }
    if (FImportFileSessionHandle && !FImportFileFinished) {
        void *service = FWorkspaceDesignFormHandle;
        void *session = FImportFileSessionHandle;
        ThreadCenter->StartThread([service, session] { CoreFacade->chartsWorkspaceFormCancelImportFile(service, session); });
    }
}

void TChartsAddDataSourceConnectionForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    if (CurrentTheme() != themeDark)
        return;
    for (QTreeWidget *tree : {vtType, vtLinkServers, vtServerTypes, vtImportFile, vtUsedServers}) {
        QPalette palette = tree->palette();
        palette.setColor(QPalette::Base, ColorToQColor(3158064));
        tree->setPalette(palette);
    }
    QPalette palette = plSeparator->palette();
    palette.setColor(QPalette::Window, ColorToQColor(5263440));
    plSeparator->setPalette(palette);
}
