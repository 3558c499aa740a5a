// Users' avatars as the cloud windows show them: read only from the core
// library's avatar cache, by a user UUID that is checked to be well formed,
// so that no path or text taken from a server answer is ever opened; drawn
// as a disc, with a default head-and-shoulders picture when there is none.
// Main thread only (pixmaps).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

bool IsWellFormedUUID(const QString &text);
// The avatar file the core library keeps for a user of a cloud; empty for a
// UUID that is not well formed or when there is none.
QString CachedAvatarPath(const QString &cloudInstanceUUID, const QString &userUUID);
// picture as a disc of size pixels; the default picture for a null one.
QPixmap RoundAvatar(const QImage &picture, int size);
// picture filling a square of size pixels with corners of that radius;
// the default user picture for a null one.
QPixmap RoundedPicture(const QImage &picture, int size, qreal radius);
