/*
 * Shows a modal chooser whose rows come from a query that runs off the main thread. PrepareShow
 * puts the controls into a waiting state and starts a worker, which turns the core's answer into
 * plain string lists; ShowMasters then fills the tree back on the main thread. FDiscovering links
 * the two halves and also tells ApplyTheme which list colour to use. The caller sets the service
 * handle, the settings handle and the earlier name before PrepareShow, and reads MasterName after
 * the dialog ends with mrOk.
 */
#include "ConnectionSentinelMastersREDIS.h"

#include "CMServer.h"
#include "WindowlessPictures.h"

#include "DarkThemeContainerControls.h"
#include "CCZelmora.h"
#include "DarkTheme.h"
#include "DarkThemeControls.h"
#include "Localization.h"
#include "PasswordPrompt.h"
#include "ZelmoraThreadCenter.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TConnectionSentinelMastersREDISForm::TConnectionSentinelMastersREDISForm(QWidget *AOwner) : TBaseForm(AOwner) {}

void TConnectionSentinelMastersREDISForm::FormCreate()
{
    resize(800, 450);
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    auto *layout = new QVBoxLayout(this);
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("plMasters"));
    plMasters = frame;
    frame->setAutoFillBackground(true);
    auto *inner = new QVBoxLayout(frame);
    inner->setContentsMargins(1, 1, 1, 1);
    lvMasters = new TListView(frame);
    lvMasters->setObjectName(QStringLiteral("lvMasters"));
    lvMasters->setFrameShape(QFrame::NoFrame);
    lvMasters->setRootIsDecorated(false);
    lvMasters->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvMasters->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvMasters->setHeaderLabels(
        {Localization::rsConnEdAttachedName, Localization::rsConnEdHost, Localization::rsConnEdPort});
    lvMasters->setColumnWidth(0, 300);
    lvMasters->setColumnWidth(1, 300);
    lvMasters->setColumnWidth(2, 100);
    inner->addWidget(lvMasters);
    layout->addWidget(frame, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btOK = new TButton(Localization::rsOK, this);
    btOK->setDefault(true);
    btCancel = new TButton(Localization::rsCancel, this);
    bottom->addWidget(btOK);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    connect(btOK, &QPushButton::clicked, this, [this] {
        // Without a current row the click does nothing and the dialog stays open, so mrOk implies
        // that FMasterName was taken from column 0 of a row.
        if (QTreeWidgetItem *row = lvMasters->currentItem()) {
            FMasterName = row->text(0);
            SetModalResult(mrOk);
        }
    });
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(lvMasters, &QTreeWidget::currentItemChanged, this, [this] { lvMastersChange(); });
    connect(lvMasters, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click goes through OK, so it obeys the same enabled state and stores the name
        // in one place.
        if (btOK->isEnabled())
            btOK->click();
    });
    setWindowTitle(Localization::rsConnEdSelectRedisInstanceGroup);
}

void TConnectionSentinelMastersREDISForm::lvMastersChange()
{
    btOK->setEnabled(lvMasters->currentItem() != nullptr);
}

void TConnectionSentinelMastersREDISForm::ApplyTheme()
{
    TBaseForm::ApplyTheme();
    // The panel is null until FormCreate has built it, and a theme may be applied before that.
    if (!plMasters)
        return;
    // The panel's one-pixel padding shows as the list's frame.
    QPalette frame = plMasters->palette();
    frame.setColor(QPalette::Window, CurrentTheme() == themeDark ? QColor(0x70, 0x70, 0x70)
                                                                   : palette().color(QPalette::Mid));
    plMasters->setPalette(frame);
    // The list colour follows the discovery state, so a theme change during the query keeps the
    // waiting grey.
    PaintMasterList(!FDiscovering);
}

void TConnectionSentinelMastersREDISForm::PaintMasterList(bool AReady)
{
    // Grey while the Sentinel is asked, the list colour once it answered.
    const bool dark = CurrentTheme() == themeDark;
    QPalette colours = lvMasters->palette();
    colours.setColor(QPalette::Base, AReady ? (dark ? QColor(0x28, 0x28, 0x28) : palette().color(QPalette::Base))
                                            : (dark ? QColor(Qt::gray) : QColor(0xC0, 0xC0, 0xC0)));
    lvMasters->setPalette(colours);
}

void TConnectionSentinelMastersREDISForm::PrepareShow()
{
    if (FCMServer)
        setWindowIcon(ImageListIcon16(this, FCMServer->ImageIndexOpened()));
    PaintMasterList(false);
    setWindowTitle(Localization::rsConnEdDiscovering + QStringLiteral(" - ") +
                   Localization::rsConnEdSelectRedisInstanceGroup);
    lvMasters->setEnabled(false);
    btOK->setEnabled(false);
    FDiscovering = true;
    // The worker gets the form's ID, a QPointer and copies of both handles, so it reads no member
    // of a form that may be closed meanwhile.
    const quint32 formID = FormID();
    QPointer<TConnectionSentinelMastersREDISForm> self(this);
    void *service = FFormService;
    void *settings = FSettings;
    ThreadCenter->StartThread([=] {
        // The Sentinel is asked with the credentials the profile keeps; the
        // user is asked for those it does not.
        void *found = CoreFacade->redisConnFormDiscoverSentinelMasters(service, settings, AskPasswordCallbackForCore);
        // A null answer leaves masters empty, and the form still leaves its waiting state through
        // ShowMasters.
        QList<QStringList> masters;
        if (found) {
            for (qint64 index = 0; index < CoreFacade->variantListSize(found); ++index) {
                void *map = CoreFacade->variantAsMap(CoreFacade->variantListGet(found, index));
                if (!map)
                    continue;
                masters.append({CoreFacade->variantMapGetString(map, QStringLiteral("name")),
                                CoreFacade->variantMapGetString(map, QStringLiteral("ip")),
                                QString::number(CoreFacade->variantMapGetInt(map, QStringLiteral("port")))});
            }
            // The list is deleted only after its strings and ports have been copied into masters.
            CoreFacade->variantListDelete(found);
        }
        ThreadCenter->Synchronize([=] {
            // Checked on the main thread just before use, because the user can cancel the dialog
            // while the query runs.
            if (IsFormAlive(formID) && self)
                self->ShowMasters(masters);
        });
    });
}

void TConnectionSentinelMastersREDISForm::ShowMasters(const QList<QStringList> &AMasters)
{
    FDiscovering = false;
    lvMasters->clear();
    for (const QStringList &master : AMasters)
        new QTreeWidgetItem(lvMasters, master);
    setWindowTitle(Localization::rsConnEdSelectRedisInstanceGroup);
    PaintMasterList(true);
    lvMasters->setEnabled(true);
    // Column 0 is compared with the earlier name and the first match wins. With no match row 0 is
    // taken, and with an empty list topLevelItem(0) is null, so nothing is selected.
    QTreeWidgetItem *select = nullptr;
    if (!FMasterName.isEmpty())
        for (int index = 0; index < lvMasters->topLevelItemCount() && !select; ++index)
            if (lvMasters->topLevelItem(index)->text(0) == FMasterName)
                select = lvMasters->topLevelItem(index);
    if (!select)
        select = lvMasters->topLevelItem(0);
    if (select)
        lvMasters->setCurrentItem(select);
    // Called directly because an empty list makes no row current, and OK must then stay disabled.
    lvMastersChange();
    lvMasters->setFocus();
}
