// Turns a picture the user chose as avatar into the file that is uploaded:
// the centre square of the picture, at most 960 x 960 pixels, as PNG, with
// its transparency kept. The kind is told by the file's first bytes (BMP,
// GIF, JPEG, PNG), never by its name. Any thread; no user interface.
#pragma once

#include <QImage>
#include <QString>

inline constexpr int MaxAvatarSide = 960;

// The centre square of picture, shrunk to maxSide when larger. Alpha stays
// as the picture has it (a GIF's transparent colour becomes alpha 0).
QImage CropAvatarToSquare(const QImage &picture, int maxSide = MaxAvatarSide);

// Reads source, cuts it and writes target as PNG, replacing an existing
// file and making its folder. False with error "Invalid File Type" for an
// unknown signature, or with a reason when the picture cannot be read or
// the file cannot be written; nothing is written then.
bool PrepareAvatarFile(const QString &source, const QString &target, QString &error);
