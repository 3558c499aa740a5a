/*
 * Copies the text of the control a button refers to and confirms it with another picture and hint
 * for five seconds. UpdateStatus switches between the two states and the single-shot timer
 * switches back. The free functions tie a button to a control through a dynamic property and show
 * or hide it as the pointer enters or leaves that control.
 */
#include "CopyToClipboardButton.h"

#include "Localization.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"

#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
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
    // Sets the first picture and hint; it stops the timer, so the timer must already exist.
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
    // Set before UpdateStatus, which would otherwise end by putting the normal colour back.
    FKeepHoverColor = true;
    SetColor(HoverColor());
    UpdateStatus(true);
}

void TCopyToClipboardButton::UpdateStatus(bool AIsCopied)
{
    // Stopping first means that a second click within the five seconds starts the full time again.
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
    // A hidden button drops its copied state, so it does not reappear with an old confirmation.
    if (isHidden())
        UpdateStatus(false);
    TRefControlButton::UpdatePosition();
}

namespace {
constexpr char AttachedButtonProperty[] = "attachedCopyButton";
}

TCopyToClipboardButton *AttachCopyButton(QWidget *parent, QWidget *control, QObject *filter, TColor normalColor)
{
    auto *button = new TCopyToClipboardButton(parent);
    button->SetNormalColor(normalColor);
    button->SetRefControl(control);
    button->hide();
    // Stored as a QObject pointer because AttachedCopyButton reads the property back as exactly
    // that type.
    control->setProperty(AttachedButtonProperty, QVariant::fromValue(static_cast<QObject *>(button)));
    // Hosts free their buttons before their values; a value that goes while
    // the pointer is over it still gets its Leave, which must not reach the
    // freed button.
    QObject::connect(button, &QObject::destroyed, control,
                     [control] { control->setProperty(AttachedButtonProperty, QVariant()); });
    control->installEventFilter(filter);
    // The viewport covers the inside of a plain text edit and receives its own pointer events, so
    // it is filtered too.
    if (auto *memo = qobject_cast<QPlainTextEdit *>(control))
        memo->viewport()->installEventFilter(filter);
    button->UpdatePosition();
    return button;
}

TCopyToClipboardButton *AttachedCopyButton(QWidget *control)
{
    // An event from the viewport is traced to the text edit, which carries the property.
    if (control && qobject_cast<QPlainTextEdit *>(control->parentWidget()))
        control = control->parentWidget();
    return control ? qobject_cast<TCopyToClipboardButton *>(control->property(AttachedButtonProperty).value<QObject *>())
                   : nullptr;
}

void FollowPointerForCopyButton(QObject *watched, int eventType)
{
    if (eventType != QEvent::Enter && eventType != QEvent::Leave)
        return;
    auto *control = qobject_cast<QWidget *>(watched);
    TCopyToClipboardButton *button = AttachedCopyButton(control);
    if (!button)
        return;
    if (qobject_cast<QPlainTextEdit *>(control->parentWidget()))
        control = control->parentWidget();
    if (eventType == QEvent::Enter) {
        // Called before show, while the button still counts as hidden, so that its state is reset.
        button->UpdatePosition();
        button->show();
        button->raise();
    } else if (!control->rect().contains(control->mapFromGlobal(QCursor::pos()))) {
        button->hide();
    }
}
