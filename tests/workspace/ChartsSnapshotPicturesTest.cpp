// Snapshot pictures: shrunk into their box with their shape kept and never
// enlarged, nothing for a missing or unreadable file, and the file state
// that says whether a snapshot is there and newer than the one shown.
#include "ChartsSnapshotPictures.h"

#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Writes a solid blue PNG of the given size and returns its full path; a second call with the same
// name replaces the first picture. A failed save is reported through EXPECT, so the calling test
// still runs on.
QString picture(const QTemporaryDir &folder, const char *name, int width, int height)
{
    const QString path = folder.filePath(QString::fromLatin1(name));
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(image.save(path, "PNG"));
    return path;
}

TEST(SnapshotPictures, ALargePictureShrinksIntoItsBoxKeepingItsShapeAndASmallOneStays)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // One scale serves both sides: 400 x 300 is limited by its width, 200 / 400 = 0.5, which gives
    // 200 x 150. 300 x 600 is limited by its height and becomes 100 x 200.
    const struct {
        int width, height;
        QSize expected;
    } cases[] = {{400, 300, {200, 150}}, {300, 600, {100, 200}}, {100, 50, {100, 50}}, {200, 200, {200, 200}}};
    for (const auto &c : cases) {
        const QString path = picture(folder, "snapshot.png", c.width, c.height);
        EXPECT_EQ(LoadSnapshotPicture(path, 200, 200).size(), c.expected) << c.width << "x" << c.height;
    }
}

TEST(SnapshotPictures, AMissingOrUnreadableFileLeavesTheImageAsItWas)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QLabel image;
    // The text is the marker: a QLabel drops its text when it gets a pixmap, so "before" still
    // being there shows that neither failed load touched the label.
    image.setText(QStringLiteral("before"));
    EXPECT_FALSE(LoadSnapshotImage(&image, folder.filePath(QStringLiteral("missing.png")), 200, 200));
    const QString junk = folder.filePath(QStringLiteral("junk.png"));
    QFile file(junk);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    // Closing flushes the buffered bytes, so the load meets a file with content that is no
    // picture, not an empty one.
    file.close();
    EXPECT_FALSE(LoadSnapshotImage(&image, junk, 200, 200));
    EXPECT_EQ(image.text(), QStringLiteral("before"));
    EXPECT_FALSE(LoadSnapshotImage(nullptr, junk, 200, 200));

    EXPECT_TRUE(LoadSnapshotImage(&image, picture(folder, "ok.png", 40, 20), 200, 200));
    EXPECT_EQ(image.pixmap().size(), QSize(40, 20));
    EXPECT_EQ(image.alignment(), Qt::AlignCenter);
}

TEST(SnapshotPictures, TheFileStateSaysWhetherASnapshotIsThereAndNewer)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const TSnapshotFileState missing = CheckSnapshotFileState(folder.filePath(QStringLiteral("none.png")), 1234);
    EXPECT_FALSE(missing.exists);
    EXPECT_FALSE(missing.isNewer);
    // Without a file the age passed in comes back unchanged.
    EXPECT_EQ(missing.age, 1234);

    const QString path = picture(folder, "there.png", 10, 10);
    // A known age of 0 makes the file just written count as newer. Its own age is then passed back
    // in, and an equal age is not newer, so the test needs no waiting.
    const TSnapshotFileState older = CheckSnapshotFileState(path, 0);
    EXPECT_TRUE(older.exists);
    EXPECT_TRUE(older.isNewer);
    const TSnapshotFileState same = CheckSnapshotFileState(path, older.age);
    EXPECT_TRUE(same.exists);
    EXPECT_FALSE(same.isNewer);
}

} // namespace
