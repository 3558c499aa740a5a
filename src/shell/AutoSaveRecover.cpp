#include "AutoSaveRecover.h"

#include "AutoSaveRecoverModel.h"
#include "CCZelmora.h"
#include "DarkThemeControls.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTreeWidget>

namespace {

constexpr int InfoRole = Qt::UserRole + 1;

} // namespace

TAutoSaveRecoverForm::TAutoSaveRecoverForm(QWidget *AOwner)
    : TWindowBaseForm(AOwner, TWindowKind::Window)
{
    setObjectName(QStringLiteral("AutoSaveRecoverForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(740, 320);

    laRecoverMsg = new TLabel(this);
    laRecoverMsg->setObjectName(QStringLiteral("laRecoverMsg"));
    laRecoverMsg->setGeometry(8, 8, 724, 20);

    lvAutoSaves = new QTreeWidget(this);
    lvAutoSaves->setObjectName(QStringLiteral("lvAutoSaves"));
    lvAutoSaves->setGeometry(8, 32, 724, 220);
    lvAutoSaves->setRootIsDecorated(false);
    lvAutoSaves->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvAutoSaves->setAllColumnsShowFocus(true);

    btOk = new TButton(this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setGeometry(740 - 8 - 75 - 8 - 75, 320 - 8 - 25, 75, 25);
    btOk->setDefault(true);
    btCancel = new TButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(740 - 8 - 75, 320 - 8 - 25, 75, 25);

    connect(btOk, &QPushButton::clicked, this, [this] { btOkClick(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TAutoSaveRecoverForm::~TAutoSaveRecoverForm()
{
    // A window deleted without its close step still frees its wrappers.
    FreeRowInfos();
    delete FCMForm;
    FCMForm = nullptr;
}

void TAutoSaveRecoverForm::FormCreate()
{
    FCSFormHandle = CoreFacade ? CoreFacade->createFormService(libkorInterface::FormTypeRecoverForm) : nullptr;
    if (FCSFormHandle)
        CoreFacade->openFormService(FCSFormHandle);
    FCMForm = new TCMRecoverForm;
    FCMForm->FCCHandle = FCSFormHandle ? CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle) : nullptr;
    FRecover = false;
    AttachItemChecked();
    SetLocalization();
}

void TAutoSaveRecoverForm::SetLocalization()
{
    setWindowTitle(Localization::rsRecoverCaption);
    laRecoverMsg->setText(Localization::rsRecoverMessage);
    btOk->setText(Localization::rsOK);
    btCancel->setText(Localization::rsCancel);
}

void TAutoSaveRecoverForm::SetupControls()
{
    lvAutoSaves->clear();
    lvAutoSaves->setColumnCount(4);
    lvAutoSaves->setHeaderLabels({Localization::rsRecoverColumnName, Localization::rsRecoverColumnType,
                                  Localization::rsRecoverColumnProjectName,
                                  Localization::rsRecoverColumnProjectOwner});
    for (int column = 0; column < 4; ++column)
        lvAutoSaves->headerItem()->setTextAlignment(column, Qt::AlignLeft | Qt::AlignVCenter);
    // The name column keeps its width at every DPI; the others follow it.
    lvAutoSaves->setColumnWidth(0, 300);
    lvAutoSaves->setColumnWidth(1, ScaleValue(120));
    lvAutoSaves->setColumnWidth(2, ScaleValue(120));
    lvAutoSaves->setColumnWidth(3, ScaleValue(150));
}

void TAutoSaveRecoverForm::PrepareShow()
{
    SetupControls();
    if (CoreFacade && FCSFormHandle)
        CoreFacade->RecoverFormPrepare(FCSFormHandle);
    FillAutoSaveList();
}

void TAutoSaveRecoverForm::AttachItemChecked()
{
    if (!FItemChecked)
        FItemChecked = connect(lvAutoSaves, &QTreeWidget::itemChanged, this,
                               [this](QTreeWidgetItem *item, int column) {
                                   if (column == 0)
                                       lvAutoSavesItemChecked(item);
                               });
}

void TAutoSaveRecoverForm::DetachItemChecked()
{
    disconnect(FItemChecked);
    FItemChecked = {};
}

void TAutoSaveRecoverForm::FillAutoSaveList()
{
    lvAutoSaves->setUpdatesEnabled(false);
    DetachItemChecked();
    {
        TCMAccessBracket formAccess(*FCMForm, TCMAccessBracket::Read);
        TCMJump jump;
        TCMHolderPath holderPath;
        const qint32 count = FCMForm->RecoverInfosCount();
        for (qint32 i = 0; i < count; ++i) {
            auto *info = new TCMRecoverInfo;
            info->FCCHandle = FCMForm->RecoverInfo(i);
            TCMAccessBracket infoAccess(*info, TCMAccessBracket::Read);
            info->fetchProperties();
            const TRecoverRow texts = ReadRecoverRow(jump, holderPath, info->Jump());
            auto *row = new QTreeWidgetItem(lvAutoSaves);
            row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
            row->setText(0, texts.Name);
            if (texts.ImageIndex >= 0) {
                QIcon icon;
                LoadImageFromImageList(il16x16, this, &icon, texts.ImageIndex, false);
                row->setIcon(0, icon);
            }
            row->setText(1, texts.Description);
            row->setText(2, texts.CloudProjectName);
            row->setText(3, texts.CloudProjectOwnerUserID);
            row->setData(0, InfoRole, QVariant::fromValue(static_cast<void *>(info)));
            row->setCheckState(0, info->Checked() ? Qt::Checked : Qt::Unchecked);
        }
    }
    AttachItemChecked();
    lvAutoSaves->setUpdatesEnabled(true);
}

TCMRecoverInfo *TAutoSaveRecoverForm::RowInfo(QTreeWidgetItem *Item)
{
    return Item ? static_cast<TCMRecoverInfo *>(Item->data(0, InfoRole).value<void *>()) : nullptr;
}

void TAutoSaveRecoverForm::lvAutoSavesItemChecked(QTreeWidgetItem *Item)
{
    TCMRecoverInfo *info = RowInfo(Item);
    if (!info)
        return;
    TCMAccessBracket access(*info, TCMAccessBracket::ReadWrite);
    info->setChecked(Item->checkState(0) == Qt::Checked);
}

void TAutoSaveRecoverForm::btOkClick()
{
    // Set before the call: whatever the recovery does, closing must not
    // discard what it left behind.
    FRecover = true;
    try {
        if (CoreFacade && FCSFormHandle)
            CoreFacade->RecoverFormRecover(FCSFormHandle);
    } catch (...) {
    }
    close();
}

void TAutoSaveRecoverForm::btCancelClick()
{
    FCancelled = true;
    if (CoreFacade && FCSFormHandle)
        CoreFacade->RecoverFormCancel(FCSFormHandle);
    close();
}

void TAutoSaveRecoverForm::FormClose(TCloseAction &Action)
{
    if (!FRecover && !FCancelled && CoreFacade && FCSFormHandle)
        CoreFacade->RecoverFormCancel(FCSFormHandle);
    FreeRowInfos();
    Action = caFree;
}

void TAutoSaveRecoverForm::FreeRowInfos()
{
    if (!lvAutoSaves)
        return;
    lvAutoSaves->setUpdatesEnabled(false);
    DetachItemChecked();
    for (int i = 0; i < lvAutoSaves->topLevelItemCount(); ++i) {
        QTreeWidgetItem *row = lvAutoSaves->topLevelItem(i);
        delete RowInfo(row);
        row->setData(0, InfoRole, QVariant::fromValue(static_cast<void *>(nullptr)));
    }
    lvAutoSaves->setUpdatesEnabled(true);
}

void TAutoSaveRecoverForm::FormDestroy()
{
    delete FCMForm;
    FCMForm = nullptr;
}
