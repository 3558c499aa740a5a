/*
 * Checks and converts a chosen avatar picture before upload. PrepareAvatarFile reads the whole
 * source into memory, lets formatOf judge its first two bytes, decodes it, has CropAvatarToSquare
 * cut it, and only then touches the target. Each failing step sets its own error and returns at
 * once.
 */
#include "AvatarPicture.h"
#include "UserFolders.h"

#include "Localization.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The reader format of a signature, or nullptr for one we do not take.
const char *formatOf(const QByteArray &head)
{
    if (head.size() < 2)
        return nullptr;
    if (head.startsWith("BM"))
        return "BMP";
    if (head.startsWith("GI"))
        return "GIF";
    if (uchar(head[0]) == 0xFF && uchar(head[1]) == 0xD8)
        return "JPEG";
    if (uchar(head[0]) == 0x89 && head[1] == 'P')
        return "PNG";
    return nullptr;
}

} // namespace

QImage CropAvatarToSquare(const QImage &picture, int maxSide)
{
    if (picture.isNull())
        return {};
    const int side = qMin(picture.width(), picture.height());
    // The longer side loses equal strips: 300 x 200 gives side 200, left 50, top 0. An odd rest is
    // rounded, so 101 x 50 starts at 26, and 26 + 50 still fits.
    const int left = qRound((picture.width() - side) / 2.0);
    const int top = qRound((picture.height() - side) / 2.0);
    QImage square = picture.copy(left, top, side, side);
    square = square.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Only larger pictures are scaled; a smaller one keeps its size.
    if (side > maxSide)
        square = square.scaled(maxSide, maxSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return square;
}

bool PrepareAvatarFile(const QString &source, const QString &target, QString &error)
{
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        error = Localization::rsPictureCouldNotBeRead;
        return false;
    }
    const QByteArray bytes = file.readAll();
    const char *format = formatOf(bytes.left(2));
    if (!format) {
        error = Localization::rsInvalidFileType;
        return false;
    }
    QImage picture;
    if (!picture.loadFromData(bytes, format)) {
        error = Localization::rsPictureCouldNotBeRead;
        return false;
    }
    const QImage square = CropAvatarToSquare(picture);
    const QFileInfo info(target);
    if (!zabi::makeUserFolders(QFile::encodeName(info.absolutePath()).toStdString())) {
        error = Localization::rsAvatarFolderNotMade;
        return false;
    }
    // The old file goes only after the new picture has been decoded and the folder exists, so an
    // unreadable source leaves it in place.
    QFile::remove(target);
    if (!square.save(target, "PNG")) {
        error = Localization::rsAvatarNotWritten;
        return false;
    }
    return true;
}
