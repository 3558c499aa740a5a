/*
 * Finds a user's cached avatar file by UUID and draws pictures clipped to a rounded square.
 * RoundAvatar is RoundedPicture with a radius of half the size, which turns the square into a
 * circle.
 */
#include "CloudAvatar.h"

#include "CCZelmora.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

bool IsWellFormedUUID(const QString &text)
{
    // \A and \z tie the pattern to the whole text; "$" would also accept a line feed at the end.
    static const QRegularExpression uuid(QStringLiteral(
        "\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return uuid.match(text).hasMatch();
}

QString CachedAvatarPath(const QString &cloudInstanceUUID, const QString &userUUID)
{
    if (!IsWellFormedUUID(userUUID) || !CoreFacade || cloudInstanceUUID.isEmpty())
        return {};
    return CoreFacade->zelmoraSyncObtainUserAvatarImagePathWithUUID(cloudInstanceUUID, userUUID);
}

QPixmap RoundAvatar(const QImage &picture, int size) { return RoundedPicture(picture, size, size / 2.0); }

QPixmap RoundedPicture(const QImage &picture, int size, qreal radius)
{
    QPixmap result(size, size);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, size, size), radius, radius);
    // The clip has to be set before anything is drawn, as it limits only later painting. At size
    // 100 the shoulders' ellipse runs from y 60 to 120, and the clip cuts it at 100.
    painter.setClipPath(outline);
    if (picture.isNull()) {
        // The default user picture: a head and shoulders on grey.
        painter.fillRect(0, 0, size, size, QColor(0xC8, 0xC8, 0xC8));
        painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(size * 0.32, size * 0.18, size * 0.36, size * 0.36));
        painter.drawEllipse(QRectF(size * 0.14, size * 0.6, size * 0.72, size * 0.6));
    } else {
        painter.drawImage(QRect(0, 0, size, size),
                          picture.scaled(size, size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    }
    return result;
}
