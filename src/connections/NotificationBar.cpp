#include "NotificationBar.h"

#include "LinkFilter.h"
#include "Localization.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TNotificationBar::TNotificationBar(QWidget *AParent) : QFrame(AParent)
{
    setObjectName(QStringLiteral("NotificationBar"));
    setAutoFillBackground(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    auto *texts = new QVBoxLayout;
    FTitleLabel = new QLabel(this);
    QFont bold = FTitleLabel->font();
    bold.setBold(true);
    FTitleLabel->setFont(bold);
    FMessageLabel = new QLabel(this);
    FMessageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FLinkLabel = new QLabel(this);
    // The link goes through the program's link filter, never straight to
    // the desktop.
    FLinkLabel->setOpenExternalLinks(false);
    connect(FLinkLabel, &QLabel::linkActivated, this, [](const QString &link) { zplatform::OpenLink(link); });
    FLinkLabel->hide();
    texts->addWidget(FTitleLabel);
    texts->addWidget(FMessageLabel);
    texts->addWidget(FLinkLabel);
    row->addLayout(texts, 1);
    FCopyButton = new QToolButton(this);
    FCopyButton->setText(Localization::rsConnEdCopy);
    FCopyButton->hide();
    connect(FCopyButton, &QToolButton::clicked, this,
            [this] { QApplication::clipboard()->setText(FTitleLabel->text() + QLatin1Char('\n') + FMessageLabel->text()); });
    row->addWidget(FCopyButton);
    FDismissButton = new QToolButton(this);
    FDismissButton->setText(QStringLiteral("\u00D7"));
    FDismissButton->setAutoRaise(true);
    connect(FDismissButton, &QToolButton::clicked, this, [this] {
        if (FOnDismiss)
            FOnDismiss();
        else
            hide();
    });
    row->addWidget(FDismissButton);
    FAutoHideTimer = new QTimer(this);
    FAutoHideTimer->setSingleShot(true);
    FAutoHideTimer->setInterval(5000);
    connect(FAutoHideTimer, &QTimer::timeout, this, &QWidget::hide);
    SetStyle(nbsInfo);
}

int TNotificationBar::AddButton(const QString &ACaption, std::function<void()> AOnClick)
{
    auto *button = new QPushButton(ACaption, this);
    connect(button, &QPushButton::clicked, this, [AOnClick] {
        if (AOnClick)
            AOnClick();
    });
    static_cast<QHBoxLayout *>(layout())->insertWidget(1 + FButtons.size(), button);
    FButtons.append(button);
    return FButtons.size() - 1;
}

void TNotificationBar::SetButtonVisible(int AIndex, bool AVisible)
{
    if (QPushButton *button = FButtons.value(AIndex))
        button->setVisible(AVisible);
}

void TNotificationBar::SetStyle(TNotificationBarStyle AStyle)
{
    FStyle = AStyle;
    QColor colour;
    switch (AStyle) {
    case nbsError: colour = QColor(0xF8, 0xD7, 0xDA); break;
    case nbsLoading: colour = QColor(0xDC, 0xE8, 0xF8); break;
    case nbsReady: colour = QColor(0xD4, 0xED, 0xDA); break;
    case nbsWarning: colour = QColor(0xFF, 0xF3, 0xCD); break;
    default: colour = QColor(0xE8, 0xE8, 0xE8); break;
    }
    colour.setAlpha(FAlpha);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
}

void TNotificationBar::SetTitle(const QString &ATitle) { FTitleLabel->setText(ATitle); }
void TNotificationBar::SetMessage(const QString &AMessage)
{
    FMessageLabel->setText(AMessage);
    FMessageLabel->setVisible(!AMessage.isEmpty());
}
void TNotificationBar::SetURL(const QString &AURL)
{
    FURL = AURL;
    UpdateLink();
}
void TNotificationBar::SetURLCaption(const QString &ACaption)
{
    FURLCaption = ACaption;
    UpdateLink();
}
void TNotificationBar::UpdateLink()
{
    FLinkLabel->setVisible(!FURL.isEmpty());
    FLinkLabel->setText(QStringLiteral("<a href=\"%1\">%2</a>")
                            .arg(FURL.toHtmlEscaped(), (FURLCaption.isEmpty() ? FURL : FURLCaption).toHtmlEscaped()));
}
void TNotificationBar::SetShowCopyButton(bool AShow) { FCopyButton->setVisible(AShow); }
void TNotificationBar::SetShowDismissButton(bool AShow) { FDismissButton->setVisible(AShow); }
void TNotificationBar::SetAutoHideEnabled(bool AEnabled)
{
    FAutoHide = AEnabled;
    if (!AEnabled)
        FAutoHideTimer->stop();
    else if (isVisible())
        FAutoHideTimer->start();
}
void TNotificationBar::SetAutoHideInterval(int AMilliseconds) { FAutoHideTimer->setInterval(AMilliseconds); }
void TNotificationBar::SetWordWrap(bool AWordWrap) { FMessageLabel->setWordWrap(AWordWrap); }
void TNotificationBar::SetAlpha(int AAlpha)
{
    FAlpha = qBound(0, AAlpha, 255);
    SetStyle(FStyle);
}
QString TNotificationBar::Title() const { return FTitleLabel->text(); }
QString TNotificationBar::Message() const { return FMessageLabel->text(); }

void TNotificationBar::showEvent(QShowEvent *AEvent)
{
    QFrame::showEvent(AEvent);
    if (FAutoHide)
        FAutoHideTimer->start();
}
