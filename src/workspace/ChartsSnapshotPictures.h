// The snapshot pictures that the core library writes for workspaces,
// dashboards and charts: whether a snapshot file is there and newer than the
// one shown, and the picture read from it, shrunk into a box with its
// shape kept (never enlarged). Main thread; a file that cannot be read
// gives a null picture (or false), and the image shown stays as it was.
#pragma once

#include <QImage>
#include <QString>

class QLabel;

struct TSnapshotFileState {
    bool exists = false;
    bool isNewer = false;
    // The file's age (last written), or the known age when there is none.
    qint64 age = -1;
};

TSnapshotFileState CheckSnapshotFileState(const QString &path, qint64 knownAge);

// The snapshot, shrunk to fit maxWidth x maxHeight when larger.
QImage LoadSnapshotPicture(const QString &path, double maxWidth, double maxHeight);
// The same into an image control, centred; false (and the control
// unchanged) without a readable picture.
bool LoadSnapshotImage(QLabel *image, const QString &path, double maxWidth, double maxHeight);
