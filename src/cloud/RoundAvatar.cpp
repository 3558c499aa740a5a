/*
 * Tests whether a string is exactly one UUID, and paints a picture or a drawn default figure
 * through a circular clip onto a transparent square pixmap.
 */
#include "RoundAvatar.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

bool IsWellFormedUUID(const QString &text)
{
    // The \A and \z anchors tie the match to the whole string; a closing $ would also let a
    // trailing line break through.
    static const QRegularExpression uuid(QStringLiteral(
        "\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return uuid.match(text).hasMatch();
}

QPixmap RoundAvatar(const QImage &picture, int side)
{
    QPixmap result(side, side);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(0, 0, side, side);
    painter.setClipPath(circle);
    if (picture.isNull()) {
        // The default user picture: a head and shoulders on grey.
        painter.fillRect(0, 0, side, side, QColor(0xC8, 0xC8, 0xC8));
        painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(side * 0.32, side * 0.18, side * 0.36, side * 0.36));
        // The shoulders run past the bottom edge: with side 28 the ellipse spans 16.8 to 33.6, and
        // the clip cuts off the rest.
        painter.drawEllipse(QRectF(side * 0.14, side * 0.6, side * 0.72, side * 0.6));
    } else {
        painter.drawImage(QRect(0, 0, side, side),
                          picture.scaled(side, side, Qt::KeepAspectRatioByExpanding,
                                         Qt::SmoothTransformation));
    }
    return result;
}
