// The round pictures of cloud users: a picture cut to a disc, or the
// default user picture, and the test that lets only the core library's own
// avatar cache be read, by a user UUID that cannot name anything else.
// Main thread (pixmaps).
#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

// Whether text is a UUID in its 8-4-4-4-12 hexadecimal form, and nothing
// more.
bool IsWellFormedUUID(const QString &text);
// picture cut to a disc of side pixels; a null picture gives the default
// user picture (a head and shoulders on grey).
QPixmap RoundAvatar(const QImage &picture, int side);
