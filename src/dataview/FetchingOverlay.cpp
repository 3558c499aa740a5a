/*
 * Lays a layer with a centred card over a widget and keeps it fitted and animated while it is up.
 * Show builds the widgets on first use, moves the layer to its target, picks the card's parts for
 * the type and starts the timer; Tick then draws the next frame and the elapsed time. An event
 * filter on the target refits the layer when the target is resized. Hide stops the timer and gives
 * the layer back to its home.
 */
#include "FetchingOverlay.h"

#include "Localization.h"
#include "OverlayPanel.h"
#include "ThemeColors.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>

#include <cmath>

namespace {

// Should divide 360 evenly, as busyPicture steps by the whole number 360 / 20 = 18 degrees. A
// count of 25 would step by 14 and jump at the end of each turn.
constexpr int FrameCount = 20;

// Frame n of the busy picture: an arc that turns a twentieth each frame.
QPixmap busyPicture(int frame, bool dark)
{
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(dark ? QColor(0x60, 0x60, 0x60) : QColor(0xD0, 0xD0, 0xD0), 2));
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    painter.setPen(QPen(QColor(0x2E, 0x8B, 0xE6), 2));
    // Qt counts arcs in sixteenths of a degree, counterclockwise, so the negative start turns the
    // arc clockwise: frame 1 starts at 0, frame 2 at -18 * 16 = -288. The arc spans 100 degrees.
    painter.drawArc(QRectF(2, 2, 12, 12), -(frame - 1) * (360 / FrameCount) * 16, 100 * 16);
    return picture;
}

} // namespace

TFetchingOverlay::TFetchingOverlay(QWidget *home) : FHome(home) {}

TFetchingOverlay::~TFetchingOverlay()
{
    // The layer may stand in another window than its home: it goes with us.
    delete FLayer;
}

QString TFetchingOverlay::ElapsedText(qint64 milliseconds)
{
    // Without this both numbers would carry a sign: -1500 would read "(-1.-5s)".
    if (milliseconds < 0)
        milliseconds = 0;
    return QStringLiteral("(%1.%2s)").arg(milliseconds / 1000).arg((milliseconds % 1000) / 100);
}

void TFetchingOverlay::create()
{
    FLayer = new TOverlayPanel(FHome);
    FLayer->SetAlpha(100);
    FLayer->installEventFilter(this);
    FContainer = new TOverlayPanel(FLayer);
    FContainer->SetAlpha(255);
    FContainer->resize(320, 100);
    PanelFetching = new QWidget(FContainer);
    PanelFetching->setAutoFillBackground(true);
    imFetching = new QLabel(PanelFetching);
    imFetching->setFixedSize(16, 16);
    laFetchingMsg = new QLabel(PanelFetching);
    laFetchingTime = new QLabel(QStringLiteral("(0s)"), PanelFetching);
    laFetchedTitle = new QLabel(Localization::rsFetchingOverlayFetchedRecords, PanelFetching);
    laFetchedValue = new QLabel(QStringLiteral("0"), PanelFetching);
    laFetchedValue->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    btFetchingStop = new QPushButton(Localization::rsDEStop, PanelFetching);
    btFetchingStop->setFixedSize(75, 25);
    // Keeps the Enter key from pressing Stop when the overlay lies in a dialog.
    btFetchingStop->setAutoDefault(false);
    connect(btFetchingStop, &QPushButton::clicked, this, [this] {
        if (OnStop)
            OnStop();
    });
    tiFetching = new QTimer(this);
    tiFetching->setInterval(50);
    connect(tiFetching, &QTimer::timeout, this, &TFetchingOverlay::Tick);
    // Applies a theme that was set before the widgets existed. It also lays out the card, so it
    // has to follow the creation of the labels and the button.
    ApplyTheme(FDark);
    FLayer->hide();
}

void TFetchingOverlay::layoutCard()
{
    PanelFetching->setGeometry(FDark ? FContainer->rect().adjusted(1, 1, -1, -1) : FContainer->rect());
    imFetching->move(24, 16);
    laFetchingMsg->adjustSize();
    // QRect::right() is the last pixel inside, hence the + 1 before each gap: the picture covers
    // 24 to 39, so the message starts at 39 + 1 + 4 = 44.
    laFetchingMsg->move(imFetching->geometry().right() + 1 + 4, imFetching->y() + 2);
    laFetchingTime->adjustSize();
    laFetchingTime->move(laFetchingMsg->geometry().right() + 1 + 2, laFetchingMsg->y());
    laFetchedTitle->adjustSize();
    laFetchedTitle->move(imFetching->x(), imFetching->geometry().bottom() + 1 + 12);
    btFetchingStop->move(PanelFetching->width() - 24 - btFetchingStop->width(), laFetchedTitle->y() - 4);
    const int left = laFetchedTitle->geometry().right() + 1 + 4;
    // The 28 is the gap of 4 after the title plus 24 before the Stop button, where the
    // right-aligned number ends. On a narrow card the width stops at 0.
    laFetchedValue->setGeometry(left, laFetchedTitle->y(),
                                std::max(0, btFetchingStop->x() - (laFetchedTitle->geometry().right() + 1) - 28),
                                laFetchedTitle->height());
}

void TFetchingOverlay::fit()
{
    if (!FLayer || !FLayer->parentWidget())
        return;
    FLayer->setGeometry(FLayer->parentWidget()->rect());
    FContainer->move((FLayer->width() - FContainer->width()) / 2, (FLayer->height() - FContainer->height()) / 2);
    layoutCard();
}

void TFetchingOverlay::Show(TFetchingOverlayType type, QWidget *parent)
{
    if (!FLayer)
        create();
    QWidget *target = parent ? parent : FHome.data();
    if (FLayer->parentWidget() != target) {
        if (FLayer->parentWidget())
            FLayer->parentWidget()->removeEventFilter(this);
        // setParent hides a widget, so the layer needs the show() at the end even if it was up
        // before.
        FLayer->setParent(target);
    }
    // Installing the same filter again does not double it, so repeated calls on one target are
    // harmless.
    if (target)
        target->installEventFilter(this);
    switch (type) {
    case otFetching:
        FContainer->resize(320, 100);
        laFetchingMsg->setText(Localization::rsFetchingOverlayFetching);
        laFetchedValue->setText(QStringLiteral("0"));
        for (QWidget *part : std::initializer_list<QWidget *>{laFetchingTime, laFetchedTitle, laFetchedValue, btFetchingStop})
            part->show();
        break;
    case otAnalyzing:
        FContainer->resize(160, 54);
        laFetchingMsg->setText(Localization::rsFetchingOverlayAnalyzing + QStringLiteral("..."));
        for (QWidget *part : std::initializer_list<QWidget *>{laFetchingTime, laFetchedTitle, laFetchedValue, btFetchingStop})
            part->hide();
        break;
    case otStopping:
        // The card keeps its size and its other parts from the Show before: after a fetch the
        // count and the Stop button stay.
        laFetchingMsg->setText(Localization::rsFetchingOverlayStopping + QStringLiteral("..."));
        laFetchingTime->hide();
        break;
    }
    fit();
    FStart.start();
    FFrame = 1;
    tiFetching->start();
    // Called once before the layer shows, so that the card does not open with the picture and time
    // of the last run.
    Tick();
    FLayer->show();
    FLayer->raise();
}

void TFetchingOverlay::Hide()
{
    if (!FLayer)
        return;
    FLayer->hide();
    if (FLayer->parentWidget() && FLayer->parentWidget() != FHome) {
        FLayer->parentWidget()->removeEventFilter(this);
        // Back at home, the layer is not deleted along with the window it was shown in.
        FLayer->setParent(FHome);
    }
    tiFetching->stop();
}

QWidget *TFetchingOverlay::Card() const { return FContainer; }

// isHidden() asks only whether the layer itself was hidden, so the answer stays true while the
// window around it is not visible.
bool TFetchingOverlay::IsShowing() const { return FLayer && !FLayer->isHidden(); }

void TFetchingOverlay::SetFetchedValue(const QString &value)
{
    if (!FLayer)
        create();
    // Set the count after Show: otFetching puts it back to "0".
    laFetchedValue->setText(value);
}

void TFetchingOverlay::Tick()
{
    // FFrame holds the frame to draw next: it is 21 after the twentieth and wraps to 1 here.
    if (FFrame > FrameCount)
        FFrame = 1;
    imFetching->setPixmap(busyPicture(FFrame, FDark));
    ++FFrame;
    laFetchingTime->setText(ElapsedText(FStart.isValid() ? FStart.elapsed() : 0));
    laFetchingTime->adjustSize();
    FLayer->Invalidate();
}

void TFetchingOverlay::ApplyTheme(bool dark)
{
    // Kept even without widgets, for create() to use.
    FDark = dark;
    if (!FLayer)
        return;
    FLayer->SetColor(dark ? 0x282828 : clWindow);
    // In the dark the container shows as a thin grey border round the card.
    FContainer->SetColor(dark ? 0x707070 : clWindow);
    QPalette palette = PanelFetching->palette();
    palette.setColor(QPalette::Window, dark ? QColor(40, 40, 40) : QColor(Qt::white));
    palette.setColor(QPalette::WindowText, dark ? QColor(0xF0, 0xF0, 0xF0) : QColor(Qt::black));
    PanelFetching->setPalette(palette);
    for (QLabel *label : {laFetchingMsg, laFetchingTime, laFetchedTitle, laFetchedValue})
        label->setPalette(palette);
    layoutCard();
}

bool TFetchingOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize && FLayer && watched == FLayer->parentWidget())
        fit();
    return QObject::eventFilter(watched, event);
}
