/*
 * Shows a connecting message with a Cancel button, and refits and recentres itself whenever the
 * message changes. A timer running from construction rewrites the title from ConnectingStr plus
 * the current dots, so a changed ConnectingStr appears at the next tick or when the form is shown.
 * Closing is decided by AllowClose alone.
 */
#include "WaitingDialog.h"

#include "DarkThemeControls.h"
#include "Localization.h"
#include "ScaledFont.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <cmath>

namespace {

// Halves go to the even neighbour, as the framework's rounding does.
int RoundEven(double value) { return int(std::nearbyint(value)); }

} // namespace

TWaitingDialogForm::TWaitingDialogForm(QWidget *AOwner)
    : TBaseForm(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("WaitingDialogForm"));
    setFixedSize(240, 86);
    laConnectingTo = new TLabel(this);
    laConnectingTo->setObjectName(QStringLiteral("laConnectingTo"));
    laConnectingTo->move(16, 16);
    btCancel = new TButton(this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setGeometry(83, 45, 75, 25);
    // Keeps Qt from making Cancel the default button that Enter presses.
    btCancel->setAutoDefault(false);
    connect(btCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &TWaitingDialogForm::Timer1Timer);
    Timer1->start();
}

void TWaitingDialogForm::FormCreate()
{
    ErrorCode = 0;
    ErrorMsgW.clear();
    ConnectingStr = Localization::rsWaitConnecting;
    FDotLength = 0;
    AllowClose = true;
    if (const auto font = ObtainScaledFont(this, &UIFont()))
        setFont(*font);
    SetLocalization();
}

void TWaitingDialogForm::SetLocalization()
{
    // Replaces any title text the caller has set, so a caller's own ConnectingStr must be assigned
    // after this.
    ConnectingStr = Localization::rsWaitConnecting;
    setWindowTitle(ConnectingStr);
    btCancel->setText(Localization::rsCancel);
}

void TWaitingDialogForm::FormShow()
{
    UpdateSize();
    setWindowTitle(ConnectingStr);
}

void TWaitingDialogForm::FormCloseQuery(bool &CanClose) { CanClose = AllowClose; }

void TWaitingDialogForm::Timer1Timer()
{
    ++FDotLength;
    // The count runs 1, 2, 3 and then 0, which shows the bare text for one tick.
    if (FDotLength > 3)
        FDotLength = 0;
    setWindowTitle(ConnectingStr + QString(FDotLength, QLatin1Char('.')));
}

void TWaitingDialogForm::ShowCloseButton(bool show)
{
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowSystemMenuHint, show);
    flags.setFlag(Qt::WindowCloseButtonHint, show);
    // Read before setWindowFlags, which hides the window and would make this false.
    const bool wasVisible = isVisible();
    setWindowFlags(flags);
    // Changing the flags hides a shown window.
    if (wasVisible)
        this->show();
}

// Stopping leaves the title and the dot count as they are; a later start goes on from there.
void TWaitingDialogForm::UseTitleAnimation(bool use)
{
    if (use)
        Timer1->start();
    else
        Timer1->stop();
}

void TWaitingDialogForm::UpdateContent(const QString &Msg)
{
    laConnectingTo->setText(Msg);
    UpdateSize();
}

void TWaitingDialogForm::UpdateSize()
{
    laConnectingTo->adjustSize();
    // A label 300 wide gives a client width of 332, and the button's left edge at 128.5 becomes
    // 128.
    const int clientWidth = std::max(240, 32 + laConnectingTo->width());
    int clientHeight;
    // isHidden is false for a button that was not hidden explicitly, even before the dialog is
    // shown, so the size is right on an early call.
    if (!btCancel->isHidden()) {
        laConnectingTo->move(16, 16);
        btCancel->move(RoundEven((clientWidth - btCancel->width()) / 2.0), btCancel->y());
        clientHeight = 86;
    } else {
        clientHeight = 60;
        laConnectingTo->move(RoundEven((clientWidth - laConnectingTo->width()) / 2.0),
                             RoundEven((clientHeight - laConnectingTo->height()) / 2.0));
    }
    setFixedSize(clientWidth, clientHeight);
    // The client size, not the outer size, is centred.
    const QWidget *active = QApplication::activeWindow();
    // When this dialog is itself the active window, or none is active, the primary screen is used.
    QScreen *screen = active && active != this ? active->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect work = screen->availableGeometry();
    move(work.left() + RoundEven(work.width() / 2.0 - clientWidth / 2.0),
         work.top() + RoundEven(work.height() / 2.0 - clientHeight / 2.0));
}
