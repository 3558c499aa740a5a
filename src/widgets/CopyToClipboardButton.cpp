#include "CopyToClipboardButton.h"

#include "Localization.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"

#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

namespace {

QIcon statePicture(const QString &name)
{
    QImage picture;
    if (picture.loadFromData(ModuleResource(TResourceModule::Program, ObtainScreenScaledResourceName(name)), "PNG"))
        return QIcon(QPixmap::fromImage(picture));
    return QIcon::fromTheme(QStringLiteral("edit-copy"));
}

} // namespace

TCopyToClipboardButton::TCopyToClipboardButton(QWidget *AOwner) : QToolButton(AOwner)
{
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    resize(24, 24);
    setIconSize(QSize(16, 16));
    FCopiedTimer = new QTimer(this);
    FCopiedTimer->setSingleShot(true);
    FCopiedTimer->setInterval(5000);
    connect(FCopiedTimer, &QTimer::timeout, this, [this] { ShowState(false); });
    connect(this, &QToolButton::clicked, this, &TCopyToClipboardButton::CopyClick);
    ShowState(false);
}

void TCopyToClipboardButton::SetNormalColor(TColor AValue)
{
    FNormalColor = AValue;
    SetControlColor(this, AValue);
}

QString TCopyToClipboardButton::RefText() const
{
    if (const auto *label = qobject_cast<const QLabel *>(FRefControl.data()))
        return label->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(FRefControl.data()))
        return edit->text();
    if (const auto *memo = qobject_cast<const QPlainTextEdit *>(FRefControl.data()))
        return memo->toPlainText();
    if (const auto *rich = qobject_cast<const QTextEdit *>(FRefControl.data()))
        return rich->toPlainText();
    return {};
}

void TCopyToClipboardButton::UpdatePosition()
{
    QWidget *ref = FRefControl;
    if (!ref || ref->parentWidget() != parentWidget())
        return;
    const QFontMetrics metrics(ref->font());
    int textWidth = 0;
    for (const QString &line : RefText().split(QLatin1Char('\n')))
        textWidth = qMax(textWidth, metrics.horizontalAdvance(line));
    const int left = ref->x() + qMax(0, qMin(textWidth, ref->width() - width()));
    move(left, ref->y());
}

void TCopyToClipboardButton::leaveEvent(QEvent *AEvent)
{
    QToolButton::leaveEvent(AEvent);
    if (!FHideOnMouseLeave)
        return;
    QWidget *ref = FRefControl;
    if (!ref || !ref->rect().contains(ref->mapFromGlobal(QCursor::pos())))
        hide();
}

void TCopyToClipboardButton::CopyClick()
{
    QGuiApplication::clipboard()->setText(RefText());
    ShowState(true);
    FCopiedTimer->start();
}

void TCopyToClipboardButton::ShowState(bool ACopied)
{
    FCopied = ACopied;
    setIcon(statePicture(ACopied ? QStringLiteral("BTN_COPIED") : QStringLiteral("BTN_COPY_TO_CLIPBOARD")));
    setToolTip(ACopied ? Localization::rsCopied : Localization::rsCopyToClipboard);
}
