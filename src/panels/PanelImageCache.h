// The pictures that the image controls of one panel have decoded from
// files, keyed by the file's absolute path and the scale factor they were
// made for, from the least to the most recently used, at most Capacity of
// them. The frame owns it; its controls share it. Main thread only.
//
// LoadPictureFile is the one door through which a panel reads a picture
// file: it refuses anything but a regular local file of at most
// MaxImageFileBytes, opens it read-only, and decodes it only when its
// dimensions stay within MaxImageSide and MaxImagePixels.
#pragma once

#include <QImage>
#include <QString>

#include <list>
#include <optional>

inline constexpr qint64 MaxImageFileBytes = 16 * 1024 * 1024;
inline constexpr int MaxImageSide = 8192;
inline constexpr qint64 MaxImagePixels = qint64(4096) * 4096;

// The decoded picture, or nullopt (with the reason in error) for a path
// that names no regular local file, a network path, a file past the size
// cap, a picture past the dimension limits or one that does not decode.
std::optional<QImage> LoadPictureFile(const QString &path, QString &error);

class TPanelImageCache {
public:
    static constexpr int Capacity = 50;

    // The picture of path at scaleFactor, moved to the most recent end;
    // nullopt on a miss.
    std::optional<QImage> find(const QString &path, float scaleFactor);
    // Adds a picture as the most recent; the least recent goes when the
    // cache is full.
    void add(const QString &path, float scaleFactor, const QImage &image);
    int count() const { return int(FEntries.size()); }
    bool contains(const QString &path, float scaleFactor) const;

private:
    struct Entry {
        QString imagePath;
        QImage image;
        float scaleFactor;
    };
    std::list<Entry> FEntries;
};
