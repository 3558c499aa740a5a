#include "CopyToClipboardButton.h"

#include "Localization.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

bool HasTextSource(const QWidget *AControl)
{
    return qobject_cast<const QLineEdit *>(AControl) || qobject_cast<const QPlainTextEdit *>(AControl) ||
           qobject_cast<const QTextEdit *>(AControl) || qobject_cast<const QLabel *>(AControl) ||
           (AControl && AControl->inherits("TEEMemo"));
}

} // namespace

TCopyToClipboardButton::TCopyToClipboardButton(QWidget *AOwner) : TRefControlButton(AOwner)
{
    FTimer = new QTimer(this);
    FTimer->setSingleShot(true);
    FTimer->setInterval(5000);
    connect(FTimer, &QTimer::timeout, this, [this] { UpdateStatus(false); });
    UpdateStatus(false);
}

void TCopyToClipboardButton::SetNormalColor(TColor AValue)
{
    TRefControlButton::SetNormalColor(AValue);
    if (FKeepHoverColor)
        SetColor(HoverColor());
}

bool TCopyToClipboardButton::CopiedTimerActive() const { return FTimer->isActive(); }

void TCopyToClipboardButton::Click()
{
    if (!HasTextSource(RefControl()))
        return;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(RefText());
    FKeepHoverColor = true;
    SetColor(HoverColor());
    UpdateStatus(true);
}

void TCopyToClipboardButton::UpdateStatus(bool AIsCopied)
{
    FTimer->stop();
    FCopied = AIsCopied;
    Image()->clear();
    QString picture;
    if (AIsCopied) {
        FTimer->start();
        Image()->setToolTip(Localization::rsCopied);
        picture = QStringLiteral("BTN_COPIED");
    } else {
        FKeepHoverColor = false;
        Image()->setToolTip(Localization::rsCopyToClipboard);
        picture = QStringLiteral("BTN_COPY_TO_CLIPBOARD");
    }
    setToolTip(Image()->toolTip());
    const double scale = devicePixelRatioF();
    QPixmap pixmap = LoadScaledResourcePixmap(picture, scale);
    if (!pixmap.isNull())
        Image()->setPixmap(pixmap);
    if (!FKeepHoverColor)
        SetColor(NormalColor());
}

void TCopyToClipboardButton::UpdatePosition()
{
    if (isHidden())
        UpdateStatus(false);
    TRefControlButton::UpdatePosition();
}
