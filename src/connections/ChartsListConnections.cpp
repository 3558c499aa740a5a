#include "ChartsListConnections.h"

#include "CCZelmora.h"
#include "CMContext.h"
#include "CMProject.h"
#include "CMServer.h"
#include "GroupNames.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "LvMainColumns.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_Strings.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

using namespace libkorInterface;

namespace {

constexpr int ConnectionHandleRole = Qt::UserRole + 1;
constexpr int IsServerRole = Qt::UserRole + 2;
constexpr qint32 MyConnectionsImage = 128;

void *ConnectionHandleOf(const QTreeWidgetItem *node)
{
    return node ? reinterpret_cast<void *>(node->data(0, ConnectionHandleRole).value<quintptr>()) : nullptr;
}

bool IsServer(const QTreeWidgetItem *node) { return node && node->data(0, IsServerRole).toBool(); }

} // namespace

TChartsListConnectionsForm::TChartsListConnectionsForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TChartsListConnectionsForm::FormCreate()
{
    resize(390, 390);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    vtConnections = new QTreeWidget(this);
    vtConnections->setHeaderHidden(true);
    vtConnections->setIndentation(18);
    layout->addWidget(vtConnections, 1);
    laEmpty = new QLabel(vtConnections);
    laEmpty->setAlignment(Qt::AlignCenter);
    laEmpty->setStyleSheet(QStringLiteral("color: #acacac; font-size: 10pt;"));
    beTextFilter = new QLineEdit(this);
    beTextFilter->setClearButtonEnabled(true);
    layout->addWidget(beTextFilter);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 8, 0, 8);
    bottom->addStretch(1);
    btOK = new QPushButton(this);
    btOK->setDefault(true);
    btCancel = new QPushButton(this);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(vtConnections, &QTreeWidget::currentItemChanged, this, [this] { vtConnectionsVTreeChange(); });
    connect(vtConnections, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *node) {
        if (node == vtConnections->currentItem() && IsServer(node))
            SetModalResult(mrOk);
    });
    connect(beTextFilter, &QLineEdit::textChanged, this, [this] { ApplyTextFilter(); });
    QImage icon;
    LoadImageFromResourceName(this, &icon, QStringLiteral("ZICON_DATASOURCE"), false, false);
    if (!icon.isNull())
        setWindowIcon(QIcon(QPixmap::fromImage(icon)));
}

void TChartsListConnectionsForm::SetLocalization()
{
    setWindowTitle(Localization::rsConnEdImportConnectionSettingsFromProject);
    btOK->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
    beTextFilter->setPlaceholderText(Localization::rsMCSearch);
    laEmpty->setText(Localization::rsPickerNoConnections);
}

void TChartsListConnectionsForm::PrepareShow(TCCConnType ConnType, qint32 ServiceProvider)
{
    SetLocalization();
    FillConnectionsTree(ConnType, ServiceProvider);
    btOK->setEnabled(false);
}

void TChartsListConnectionsForm::FillConnectionsTree(TCCConnType AConnType, qint32 AServiceProvider)
{
    vtConnections->clear();
    QList<TCMServer *> servers;
    TCMProject *project = nullptr;
    if (CoreFacade)
        if (auto *context = dynamic_cast<TCMContext *>(ObtainCMBaseByHandle(CoreFacade->getZelmoraContext(), true))) {
            context->beginReadAccess();
            void *local = context->LocalProject();
            context->endAccess();
            project = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(local, true));
        }
    if (project) {
        QList<void *> handles;
        project->beginReadAccess();
        for (qint32 index = 0, count = ObtainObjectChildCount(project, gnServer); index < count; ++index)
            handles.append(ObtainObjectChildAtIndex(project, gnServer, index));
        project->endAccess();
        for (void *handle : handles) {
            auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(handle, true));
            if (!server)
                continue;
            server->beginReadAccess();
            server->fetchProperties();
            server->endAccess();
            if (server->GetConnType() == AConnType &&
                (AServiceProvider == -1 || server->FServiceProvider_Cache == AServiceProvider))
                servers.append(server);
        }
    }
    std::stable_sort(servers.begin(), servers.end(), [](TCMServer *a, TCMServer *b) {
        const qint32 order = a->compareWith(b, loName);
        return order != 0 ? order < 0 : NaturalCompareStr(a->FDisplayName_Cache, b->FDisplayName_Cache) < 0;
    });
    // Only the local project can hold connections here, so its node is left
    // out and its connections form a plain list.
    for (TCMServer *server : servers) {
        auto *node = new QTreeWidgetItem(vtConnections);
        node->setText(0, server->FDisplayName_Cache.isEmpty() ? server->FName_Cache : server->FDisplayName_Cache);
        node->setData(0, ConnectionHandleRole, QVariant::fromValue(reinterpret_cast<quintptr>(server->FCCHandle)));
        node->setData(0, IsServerRole, true);
        QIcon icon;
        LoadImageFromImageList(il16x16, this, &icon, server->ImageIndexOpened(), false);
        node->setIcon(0, icon);
        node->setSizeHint(0, QSize(0, 20));
    }
    vtConnections->setRootIsDecorated(false);
    laEmpty->setVisible(servers.isEmpty());
    laEmpty->resize(vtConnections->viewport()->size());
    laEmpty->move(0, 0);
    Q_UNUSED(MyConnectionsImage);
}

void TChartsListConnectionsForm::vtConnectionsVTreeChange()
{
    QTreeWidgetItem *node = vtConnections->currentItem();
    btOK->setEnabled(IsServer(node) && !node->isHidden());
}

void *TChartsListConnectionsForm::ObtainSelectedConnection() const
{
    QTreeWidgetItem *node = vtConnections->currentItem();
    return IsServer(node) && node->isSelected() ? ConnectionHandleOf(node) : nullptr;
}

void TChartsListConnectionsForm::ApplyTextFilter()
{
    const QString filter = beTextFilter->text().toUpper();
    for (int i = 0; i < vtConnections->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = vtConnections->topLevelItem(i);
        node->setHidden(!filter.isEmpty() && !node->text(0).toUpper().contains(filter));
    }
    vtConnectionsVTreeChange();
}

void *PickConnectionToImportFrom(QWidget *AOwner, TCCConnType AConnType, qint32 AServiceProvider)
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    auto *picker = TBaseForm::Create<TChartsListConnectionsForm>(AOwner);
    picker->PrepareShow(AConnType, AServiceProvider);
    QGuiApplication::restoreOverrideCursor();
    void *chosen = picker->ShowModal() == mrOk ? picker->ObtainSelectedConnection() : nullptr;
    picker->Free();
    return chosen;
}
