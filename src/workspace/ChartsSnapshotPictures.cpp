/*
 * Checks a snapshot file's presence and age, and decodes it into an image bounded by a box.
 * LoadSnapshotImage builds on LoadSnapshotPicture and touches the label after a successful read.
 */
#include "ChartsSnapshotPictures.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>

TSnapshotFileState CheckSnapshotFileState(const QString &path, qint64 knownAge)
{
    TSnapshotFileState state;
    state.age = knownAge;
    if (path.isEmpty())
        return state;
    const QFileInfo info(path);
    QFile file(path);
    // The file is opened as well as looked up, so one that is present but locked or unreadable
    // counts as absent and keeps knownAge.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return state;
    state.exists = true;
    state.age = info.lastModified().toMSecsSinceEpoch();
    state.isNewer = state.age >= 0 && state.age > knownAge;
    return state;
}

QImage LoadSnapshotPicture(const QString &path, double maxWidth, double maxHeight)
{
    if (path.isEmpty())
        return {};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    const QImage picture = reader.read();
    if (picture.isNull())
        return {};
    if (picture.width() <= maxWidth && picture.height() <= maxHeight)
        return picture;
    // One factor for both sides, so a thumbnail keeps its shape.
    const double factor = std::min(maxWidth / picture.width(), maxHeight / picture.height());
    // Rounding can reach zero for thin pictures: 1000 x 2 in a 100 x 100 box has factor 0.1,
    // giving 100 x 0, and the lower bound makes it 100 x 1.
    return picture.scaled(std::max(1, qRound(picture.width() * factor)), std::max(1, qRound(picture.height() * factor)),
                          Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool LoadSnapshotImage(QLabel *image, const QString &path, double maxWidth, double maxHeight)
{
    if (!image)
        return false;
    const QImage picture = LoadSnapshotPicture(path, maxWidth, maxHeight);
    if (picture.isNull())
        return false;
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QPixmap::fromImage(picture));
    return true;
}
