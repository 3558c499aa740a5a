/*
 * Decodes picture files within fixed limits and keeps the results in a list ordered by use.
 * Loading and caching do not call each other; the caller joins them by asking find, loading after
 * a miss and passing the picture to add. The front of the list is the next entry to go, the back
 * the latest one used.
 */
#include "PanelImageCache.h"

#include "Localization.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>

std::optional<QImage> LoadPictureFile(const QString &path, QString &error)
{
    // Network and device paths are never opened: only a plain local path.
    if (path.isEmpty() || path.startsWith(QLatin1String("//")) || path.startsWith(QLatin1String("\\\\")) ||
        path.contains(QLatin1String("://"))) {
        error = Localization::rsNotALocalFile.arg(path);
        return std::nullopt;
    }
    const QFileInfo info(path);
    // A link counts by what it leads to; devices, pipes and sockets are no
    // regular files.
    if (!info.exists() || !info.isFile()) {
        error = Localization::rsNotARegularFile.arg(path);
        return std::nullopt;
    }
    if (info.size() > MaxImageFileBytes) {
        error = Localization::rsPictureFileTooLarge.arg(MaxImageFileBytes).arg(path);
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return std::nullopt;
    }
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // Tested on the size the reader reports, before read() decodes any pixels. Both sides can be
    // within bounds while the area is not: 8192 x 2048 gives exactly 16777216 and passes, 8192 x
    // 2049 is refused.
    if (size.isValid() && (size.width() > MaxImageSide || size.height() > MaxImageSide ||
                           qint64(size.width()) * size.height() > MaxImagePixels)) {
        error = Localization::rsPictureTooLarge.arg(path);
        return std::nullopt;
    }
    QImage image = reader.read();
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) {
        error = reader.errorString();
        return std::nullopt;
    }
    return image;
}

std::optional<QImage> TPanelImageCache::find(const QString &path, float scaleFactor)
{
    for (auto it = FEntries.begin(); it != FEntries.end(); ++it) {
        if (it->imagePath == path && it->scaleFactor == scaleFactor) {
            // Relinks the node at the back without copying the entry, which is what makes the
            // front the least recently used.
            FEntries.splice(FEntries.end(), FEntries, it);
            return FEntries.back().image;
        }
    }
    return std::nullopt;
}

// Leaves the order alone, so asking here does not save a picture from being dropped, unlike find.
bool TPanelImageCache::contains(const QString &path, float scaleFactor) const
{
    for (const Entry &entry : FEntries)
        if (entry.imagePath == path && entry.scaleFactor == scaleFactor)
            return true;
    return false;
}

void TPanelImageCache::add(const QString &path, float scaleFactor, const QImage &image)
{
    // Stops at Capacity - 1 entries, so the new one fills the last place. An equal key is not
    // looked for: add belongs after a miss, since find would go on returning the older entry.
    while (int(FEntries.size()) >= Capacity)
        FEntries.pop_front();
    FEntries.push_back({path, image, scaleFactor});
}
