#include "CrashErrorDialog.h"

#include "DarkThemeControls.h"
#include "DialogServices.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ProductInfo.h"
#include "ZelmoraRoutines_Texts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace {

constexpr int StockErrorIcon = 32513;
const QString LineEnd = QStringLiteral("\r\n");

} // namespace

TCrashErrorDialogForm::TCrashErrorDialogForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog)
{
    setObjectName(QStringLiteral("CrashErrorDialogForm"));
    setFont(QFont(QStringLiteral("Segoe UI"), font().pointSize()));
    resize(480, 440);

    imgError = new QLabel(this);
    imgError->setObjectName(QStringLiteral("imgError"));
    imgError->setFixedSize(32, 32);
    laMsgCrashReport = new TLabel(this);
    laMsgCrashReport->setObjectName(QStringLiteral("laMsgCrashReport"));
    meError = new TMemo(this);
    meError->setObjectName(QStringLiteral("meError"));
    meError->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btCopy = new TButton(this);
    btCopy->setObjectName(QStringLiteral("btCopy"));
    btClose = new TButton(this);
    btClose->setObjectName(QStringLiteral("btClose"));
    acCopy = new QAction(this);
    acCopy->setObjectName(QStringLiteral("acCopy"));
    meError->setContextMenuPolicy(Qt::ActionsContextMenu);
    meError->addAction(acCopy);

    auto *layout = new QGridLayout(this);
    layout->addWidget(imgError, 0, 0, Qt::AlignTop);
    layout->addWidget(laMsgCrashReport, 0, 1);
    layout->addWidget(meError, 1, 0, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btCopy);
    buttons->addStretch();
    buttons->addWidget(btClose);
    layout->addLayout(buttons, 2, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(1, 1);

    connect(acCopy, &QAction::triggered, this, [this] { acCopyExecute(); });
    connect(btCopy, &QPushButton::clicked, this, [this] { acCopyExecute(); });
    connect(btClose, &QPushButton::clicked, this, [this] { close(); });
}

void TCrashErrorDialogForm::FormCreate()
{
    LoadStockIcon(this, imgError, StockErrorIcon, true);
    laMsgCrashReport->setWordWrap(true);
    meError->clear();
    meError->setReadOnly(true);
    setWindowTitle(Localization::rsCrashReport);
    laMsgCrashReport->setText(Localization::rsMsgCrashReport);
    btClose->setText(Localization::rsCrashClose);
    btCopy->setText(Localization::rsCrashCopy);
    acCopy->setText(Localization::rsCrashCopy);
}

QString TCrashErrorDialogForm::BuildReport(const QString &AErrorText)
{
    const QString version = QString(Localization::rsVersionFmt).replace(QLatin1String("%s"), ProductVersionText());
    return ProductTitle + LineEnd + version + QStringLiteral(" (64-bit)") + LineEnd + ObtainWindowsVersionText() +
           LineEnd + LineEnd + AErrorText;
}

void TCrashErrorDialogForm::PrepareShow(const QString &AErrorText) { meError->setPlainText(BuildReport(AErrorText)); }

void TCrashErrorDialogForm::FormShow()
{
    if (btCopy->isEnabled() && btCopy->focusPolicy() != Qt::NoFocus)
        btCopy->setFocus();
}

void TCrashErrorDialogForm::acCopyExecute()
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(meError->toPlainText());
}

void ShowCrashErrorDialog(const QString &AErrorText)
{
    TCrashErrorDialogForm *dialog = TBaseForm::Create<TCrashErrorDialogForm>(nullptr);
    dialog->PrepareShow(AErrorText);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        dialog->move(screen->availableGeometry().center() - dialog->rect().center());
    ExecModalDialog(*dialog);
    dialog->Free();
}
