/*
 * Maps a connection status to states and pictures for the two legs of a connection, and draws them
 * as a row of labels with a tunnel as optional middle stop. ConnStatusLegs does the mapping
 * without touching a widget; ShowLegs then puts its result on the line labels. The tunnel's
 * visibility decides which lines ShowLegs updates, so SetTunnel has to come before it. Each line
 * keeps its picture number and clickable flag as dynamic properties, which the query methods and
 * the event filter read back. Pictures are painted in code at the widget's pixel ratio.
 */
#include "ConnectionStatusDiagram.h"

#include "Localization.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace {

// The pictures of the diagram, by item number.
enum DiagramPicture {
    // The order matters as well as the numbers: Picture sorts items by range, with 1 to 6 as long
    // lines, 9 and up as short lines, and 4 to 6 and 11 to 13 as secure. Renumbering means
    // changing those comparisons too.
    Diagram_Database = 0,
    Diagram_Line_Direct = 1,
    Diagram_Line_Direct_Error = 2,
    Diagram_Line_Direct_Success = 3,
    Diagram_Line_SSL = 4,
    Diagram_Line_SSL_Error = 5,
    Diagram_Line_SSL_Success = 6,
    Diagram_Zelmora_Logo = 7,
    Diagram_Server = 8,
    Diagram_ShortLine = 9,
    Diagram_ShortLine_Error = 10,
    Diagram_ShortLine_SSL = 11,
    Diagram_ShortLine_SSL_Error = 12,
    Diagram_ShortLine_SSL_Success = 13,
    Diagram_ShortLine_Success = 14,
};

// A pixmap can't be turned back into its item number, so the number is stored on the label beside
// it.
const char *const PictureProperty = "diagramPicture";
const char *const ClickProperty = "diagramClickable";

// The secure pictures of a leg in a (secured) state: short and direct.
void SecurePictures(int AState, int &AShort, int &ADirect)
{
    // 5 is secured success and 3 secured failure; any other state gets the neutral secure
    // pictures.
    if (AState == 5) {
        AShort = Diagram_ShortLine_SSL_Success;
        ADirect = Diagram_Line_SSL_Success;
    } else if (AState == 3) {
        AShort = Diagram_ShortLine_SSL_Error;
        ADirect = Diagram_Line_SSL_Error;
    } else {
        AShort = Diagram_ShortLine_SSL;
        ADirect = Diagram_Line_SSL;
    }
}

} // namespace

// Expects a plain state and must be applied once: 2 becomes 3 and 4 becomes 5, but everything else
// becomes 1, so passing 3 or 5 again would lose the result.
int ToSecureLegState(int AState)
{
    if (AState == 2)
        return 3;
    if (AState == 4)
        return 5;
    return 1;
}

// The plain result is chosen first, then secured: ASSH affects the first leg, ASSL both. Example:
// status 2 with ASSH alone starts as states 4 and 2; the first becomes 5 with pictures 13 and 6,
// while the second stays 2 with picture 10.
TConnStatusLegs ConnStatusLegs(int AStatus, bool ASSH, bool AHTTP, bool ASSL)
{
    TConnStatusLegs legs;
    switch (AStatus) {
    case 1: // the database answered
        legs = {4, Diagram_ShortLine_Success, Diagram_Line_Direct_Success, 4, Diagram_ShortLine_Success};
        break;
    case 2: // the database failed
        if (ASSH || AHTTP)
            // The tunnel was reached: the first leg succeeded and shows it.
            legs = {4, Diagram_ShortLine_Success, Diagram_Line_Direct_Success, 2, Diagram_ShortLine_Error};
        else
            legs = {2, Diagram_ShortLine_Error, Diagram_Line_Direct_Error, 2, Diagram_ShortLine_Error};
        break;
    case 3: // the SSH tunnel failed
    case 4: // the HTTP tunnel failed
        // Names the secure error pictures directly, so they appear even when ASSL and ASSH are
        // both false.
        legs = {2, Diagram_ShortLine_SSL_Error, Diagram_Line_SSL_Error, 0, Diagram_ShortLine_Error};
        break;
    // The legs keep their initial values here, but the secure steps below still apply to them.
    default:
        break;
    }
    if (ASSL || ASSH) {
        legs.firstState = ToSecureLegState(legs.firstState);
        SecurePictures(legs.firstState, legs.firstShortPicture, legs.firstDirectPicture);
    }
    if (ASSL) {
        legs.secondState = ToSecureLegState(legs.secondState);
        // The second leg has no direct picture, so this value is discarded.
        int direct = 0;
        SecurePictures(legs.secondState, legs.secondShortPicture, direct);
    }
    return legs;
}

TConnStatusDiagram::TConnStatusDiagram(QWidget *AParent) : QWidget(AParent)
{
    setObjectName(QStringLiteral("PanelConnStatus"));
    setFixedHeight(108);
    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(15);
    grid->setVerticalSpacing(8);
    const auto picture = [this](const QString &name, int index) {
        auto *label = new QLabel(this);
        label->setObjectName(name);
        label->setPixmap(Picture(index, devicePixelRatioF()));
        label->setProperty(PictureProperty, index);
        label->setAlignment(Qt::AlignCenter);
        return label;
    };
    const auto caption = [this](const QString &name, const QString &text) {
        auto *label = new QLabel(text, this);
        label->setObjectName(name);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        return label;
    };
    imageZelmora = picture(QStringLiteral("imageZelmora"), Diagram_Zelmora_Logo);
    imageZelmoraToServer = picture(QStringLiteral("imageZelmoraToServer"), Diagram_Line_Direct);
    imageZelmoraToTunnel = picture(QStringLiteral("imageZelmoraToTunnel"), Diagram_ShortLine);
    imageTunnel = picture(QStringLiteral("imageTunnel"), Diagram_Server);
    imageTunnelToServer = picture(QStringLiteral("imageTunnelToServer"), Diagram_ShortLine);
    imageServer = picture(QStringLiteral("imageServer"), Diagram_Database);
    laZelmora = caption(QStringLiteral("laZelmora"), QStringLiteral("Zelmora"));
    laTunnel = caption(QStringLiteral("laTunnel"), QString());
    laServer = caption(QStringLiteral("laServer"), Localization::rsDatabase);
    // The empty outer columns 0 and 7 share the spare width equally, which keeps the diagram
    // centred.
    grid->setColumnStretch(0, 1);
    grid->addWidget(imageZelmora, 0, 1);
    grid->addWidget(laZelmora, 1, 1);
    grid->addWidget(imageZelmoraToServer, 0, 2, Qt::AlignBottom);
    grid->addWidget(imageZelmoraToTunnel, 0, 3, Qt::AlignBottom);
    grid->addWidget(imageTunnel, 0, 4);
    grid->addWidget(laTunnel, 1, 4);
    grid->addWidget(imageTunnelToServer, 0, 5, Qt::AlignBottom);
    grid->addWidget(imageServer, 0, 6);
    grid->addWidget(laServer, 1, 6);
    grid->setColumnStretch(7, 1);
    for (QLabel *line : {imageZelmoraToServer, imageZelmoraToTunnel, imageTunnelToServer})
        line->installEventFilter(this);
    // Comes last because it uses the labels created above; it starts with the direct line shown.
    SetTunnel(false);
}

// The direct line and the tunnel group are mutually exclusive. An empty caption leaves the
// previous text in place.
void TConnStatusDiagram::SetTunnel(bool AVisible, const QString &ACaption)
{
    imageTunnel->setVisible(AVisible);
    laTunnel->setVisible(AVisible);
    imageZelmoraToTunnel->setVisible(AVisible);
    imageTunnelToServer->setVisible(AVisible);
    imageZelmoraToServer->setVisible(!AVisible);
    if (!ACaption.isEmpty())
        laTunnel->setText(ACaption);
}

// Tests isHidden rather than isVisible, since a label also counts as not visible while its window
// hasn't been shown yet.
bool TConnStatusDiagram::TunnelShown() const { return !imageTunnel->isHidden(); }

void TConnStatusDiagram::SetLine(QLabel *ALine, int APicture, bool AClickable)
{
    ALine->setPixmap(Picture(APicture, devicePixelRatioF()));
    ALine->setProperty(PictureProperty, APicture);
    ALine->setProperty(ClickProperty, AClickable);
    ALine->setCursor(AClickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TConnStatusDiagram::ShowLegs(const TConnStatusLegs &ALegs)
{
    // First drops the clickable flag from all three lines while keeping their pictures, so a line
    // not updated below can't keep a stale one.
    for (QLabel *line : {imageZelmoraToServer, imageZelmoraToTunnel, imageTunnelToServer})
        SetLine(line, line->property(PictureProperty).toInt(), false);
    if (TunnelShown()) {
        SetLine(imageZelmoraToTunnel, ALegs.firstShortPicture, IsErrorLegState(ALegs.firstState));
        SetLine(imageTunnelToServer, ALegs.secondShortPicture, IsErrorLegState(ALegs.secondState));
    } else {
        SetLine(imageZelmoraToServer, ALegs.firstDirectPicture, IsErrorLegState(ALegs.firstState));
    }
}

// Returns -1 for a hidden line, which can't clash with an item number as those start at 0.
int TConnStatusDiagram::LinePicture(QLabel *ALine) const
{
    return ALine->isHidden() ? -1 : ALine->property(PictureProperty).toInt();
}

bool TConnStatusDiagram::LineClickable(QLabel *ALine) const
{
    return !ALine->isHidden() && ALine->property(ClickProperty).toBool();
}

bool TConnStatusDiagram::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // Reacts to the release of any mouse button, provided the line is flagged clickable and a
    // handler is set; returning true then stops further handling.
    if (AEvent->type() == QEvent::MouseButtonRelease && AWatched->property(ClickProperty).toBool() && FErrorClick) {
        FErrorClick();
        return true;
    }
    return QWidget::eventFilter(AWatched, AEvent);
}

QPixmap TConnStatusDiagram::Picture(int AIndex, qreal ADevicePixelRatio)
{
    const bool line = AIndex >= Diagram_Line_Direct && AIndex <= Diagram_Line_SSL_Success;
    const bool shortLine = AIndex >= Diagram_ShortLine;
    const QSize size = line ? QSize(150, 16) : shortLine ? QSize(60, 16) : QSize(48, 48);
    // Allocated in device pixels but painted in logical units: at ratio 2 a 150 by 16 line takes
    // 300 by 32 pixels, and the coordinates below stay the same.
    QPixmap pixmap(size * ADevicePixelRatio);
    pixmap.setDevicePixelRatio(ADevicePixelRatio);
    // A new pixmap has undefined content, so it is cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (line || shortLine) {
        const bool error = AIndex == Diagram_Line_Direct_Error || AIndex == Diagram_Line_SSL_Error ||
                           AIndex == Diagram_ShortLine_Error || AIndex == Diagram_ShortLine_SSL_Error;
        const bool success = AIndex == Diagram_Line_Direct_Success || AIndex == Diagram_Line_SSL_Success ||
                             AIndex == Diagram_ShortLine_Success || AIndex == Diagram_ShortLine_SSL_Success;
        const bool secure = (AIndex >= Diagram_Line_SSL && AIndex <= Diagram_Line_SSL_Success) ||
                            (AIndex >= Diagram_ShortLine_SSL && AIndex <= Diagram_ShortLine_SSL_Success);
        const QColor colour = error ? QColor(0xE0, 0x40, 0x40) : success ? QColor(0x40, 0xB0, 0x60) : QColor(0x90, 0x90, 0x90);
        painter.setPen(QPen(colour, 2, secure ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(QPointF(2, 8), QPointF(size.width() - 2, 8));
        if (secure) {
            // A small lock in the middle.
            const QRectF body(size.width() / 2.0 - 5, 6, 10, 8);
            painter.setBrush(colour);
            painter.drawRect(body);
            painter.setBrush(Qt::NoBrush);
            // Qt counts angles in sixteenths of a degree, so this is the upper half circle,
            // forming the shackle above the body.
            painter.drawArc(QRectF(body.left() + 2, 1, 6, 8), 0, 180 * 16);
        }
        if (error) {
            // A solid pen again, as the dashes of a plain line would break up the cross.
            painter.setPen(QPen(colour, 2));
            // Moves the cross clear of the lock: on a 150 wide secure line the lock body spans 70
            // to 80 and the cross 81 to 89.
            const qreal x = size.width() / 2.0 + (secure ? 10 : 0);
            painter.drawLine(QPointF(x - 4, 4), QPointF(x + 4, 12));
            painter.drawLine(QPointF(x - 4, 12), QPointF(x + 4, 4));
        }
        return pixmap;
    }
    painter.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 2));
    painter.setBrush(QColor(0x50, 0x50, 0x50));
    if (AIndex == Diagram_Database) {
        QPainterPath path;
        path.addRect(10, 10, 28, 28);
        painter.drawRect(10, 10, 28, 28);
        painter.drawEllipse(QRectF(10, 4, 28, 12));
        // The lower half of an ellipse from 32 to 44, whose middle at 38 meets the bottom edge of
        // the rectangle, giving a cylinder.
        painter.drawArc(QRectF(10, 32, 28, 12), 180 * 16, 180 * 16);
    } else if (AIndex == Diagram_Server) {
        painter.drawRoundedRect(QRectF(10, 4, 28, 40), 3, 3);
        painter.drawLine(QPointF(14, 16), QPointF(34, 16));
        painter.drawLine(QPointF(14, 28), QPointF(34, 28));
    } else {
        painter.setBrush(QColor(0x30, 0x80, 0xD0));
        painter.drawEllipse(QRectF(6, 6, 36, 36));
        painter.setPen(QPen(Qt::white, 3));
        painter.drawLine(QPointF(16, 16), QPointF(32, 16));
        painter.drawLine(QPointF(32, 16), QPointF(16, 32));
        painter.drawLine(QPointF(16, 32), QPointF(32, 32));
    }
    return pixmap;
}
