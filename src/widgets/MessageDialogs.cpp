#include "MessageDialogs.h"

#include "DialogServices.h"
#include "MessageDialog.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

namespace {

using zplatform::mrNo;
using zplatform::mrYes;

zplatform::MessageType messageTypeOf(int icon)
{
    switch (icon) {
    case IconInformation: return zplatform::MessageType::Information;
    case IconWarning: return zplatform::MessageType::Warning;
    case IconError: return zplatform::MessageType::Error;
    default: return zplatform::MessageType::Custom;
    }
}

QLabel *iconLabel(QWidget *parent, int icon)
{
    QStyle::StandardPixmap pixmap;
    switch (icon) {
    case IconInformation: pixmap = QStyle::SP_MessageBoxInformation; break;
    case IconWarning: pixmap = QStyle::SP_MessageBoxWarning; break;
    case IconError: pixmap = QStyle::SP_MessageBoxCritical; break;
    default: return nullptr;
    }
    QStyle *style = parent->style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, parent);
    auto *label = new QLabel(parent);
    label->setPixmap(style->standardIcon(pixmap, nullptr, parent).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}

// A plain-text label that wraps at half the width of the screen.
QLabel *messageLabel(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        label->setMaximumWidth(screen->availableGeometry().width() / 2);
    return label;
}

// The frame of the dialogs here: the icon beside a column for the texts, and
// a row of buttons, right-aligned, below.
struct DialogFrame {
    QVBoxLayout *texts;
    QHBoxLayout *buttons;
};

DialogFrame buildFrame(QDialog &dialog, const QString &title, int icon)
{
    dialog.setWindowTitle(title);
    auto *outer = new QVBoxLayout(&dialog);
    auto *top = new QHBoxLayout;
    if (QLabel *label = iconLabel(&dialog, icon))
        top->addWidget(label);
    auto *texts = new QVBoxLayout;
    top->addLayout(texts, 1);
    outer->addLayout(top);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    outer->addLayout(buttons);
    return {texts, buttons};
}

// Escape and the window's close button end the dialog with 7, the answer of
// the second button, only when the dialog may be cancelled.
class TwoButtonDialog : public QDialog {
public:
    explicit TwoButtonDialog(bool cancellable) : m_cancellable(cancellable) {}

    void reject() override
    {
        if (m_cancellable)
            done(mrNo);
    }

private:
    bool m_cancellable;
};

// Only web addresses leave the program from a message: a link that names a
// file, a program or a script is not opened.
void OpenWebLink(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && !url.host().isEmpty() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")))
        QDesktopServices::openUrl(url);
}

} // namespace

void ShowMessageWithIcon(const QString &text, int icon)
{
    zplatform::MessageDlg(text, messageTypeOf(icon), zplatform::ButtonOK);
}

void ShowErrorMessage(const QString &text) { ShowMessageWithIcon(text, IconError); }

int ShowDialogWithButtons(const QString &title, const QString &message, const QString &firstCaption,
                          const QString &secondCaption, bool cancelFlag, bool defaultFlag, int icon)
{
    TwoButtonDialog dialog(cancelFlag);
    const DialogFrame frame = buildFrame(dialog, title, icon);
    frame.texts->addWidget(messageLabel(&dialog, message));
    auto *first = new QPushButton(firstCaption, &dialog);
    auto *second = new QPushButton(secondCaption, &dialog);
    frame.buttons->addWidget(first);
    frame.buttons->addWidget(second);
    QObject::connect(first, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(mrYes); });
    QObject::connect(second, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(mrNo); });
    QPushButton *chosen = defaultFlag ? first : second;
    chosen->setDefault(true);
    chosen->setFocus();
    return ExecModalDialog(dialog);
}

void ShowMessageWithLink(const QString &title, const QString &message, const QString &linkCaption,
                         const QString &linkAddress, int icon)
{
    QDialog dialog;
    const DialogFrame frame = buildFrame(dialog, title, icon);
    frame.texts->addWidget(messageLabel(&dialog, message));
    auto *link = new QLabel(&dialog);
    link->setObjectName(QStringLiteral("link"));
    link->setTextFormat(Qt::RichText);
    link->setText(QStringLiteral("<a href=\"%1\" style=\"text-decoration: underline\">%2</a>")
                      .arg(linkAddress.toHtmlEscaped(), linkCaption.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    link->setOpenExternalLinks(false);
    link->setCursor(Qt::PointingHandCursor);
    // The address handed in is opened, never what the label's text gives back.
    QObject::connect(link, &QLabel::linkActivated, &dialog, [linkAddress] { OpenWebLink(linkAddress); });
    frame.texts->addWidget(link);
    auto *ok = new QDialogButtonBox(QDialogButtonBox::Ok, &dialog);
    QObject::connect(ok, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    frame.buttons->addWidget(ok);
    ExecModalDialog(dialog);
}

