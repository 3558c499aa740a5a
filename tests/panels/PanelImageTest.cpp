// Picture files of the panels' image controls: what is refused, what is
// decoded, how the shared cache keeps them, and how a control shows them.
#include "ControlFrame.h"
#include "PanelImageCache.h"
#include "PanelTestSupport.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace {

using namespace paneltest;

// Follows a picture from a file on disk to a control on a panel, one stage per test: the loader,
// the cache, and the control as a frame shows it. The loader and the control work on real files in
// a temporary folder that belongs to the fixture, so each test starts with an empty one. The cache
// is given made-up paths, since it is filled and queried without a file being read.
class PanelImageTest : public PanelTest {
protected:
    QString Png(const QString &name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QTemporaryDir dir;
};

TEST_F(PanelImageTest, OnlyRegularLocalFilesWithinTheLimitsAreDecoded)
{
    const QString good = Png(QStringLiteral("good.png"), 20, 10);
    // Two rows keep this file small, so it is the width that sets it apart from the case with too
    // many bytes.
    const QString huge = Png(QStringLiteral("huge.png"), 9000, 2);
    const QString corrupt = dir.filePath(QStringLiteral("corrupt.png"));
    {
        // The inner block ends the QFile's life, which flushes and closes the file before it is
        // loaded.
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG not really");
    }
    const QString large = dir.filePath(QStringLiteral("large.png"));
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(MaxImageFileBytes + 1));
    }
    const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
    // Opening a pipe for reading waits for a writer, and there is none here, so a loader that
    // opened it would hang the test instead of failing it.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    struct LoadCase {
        QString path;
        bool loads;
    };
    const LoadCase cases[] = {
        {good, true},
        {dir.path(), false},                          // a folder
        {dir.filePath(QStringLiteral("none.png")), false},
        {fifo, false},                                // never opened, so never blocks
        {large, false},                               // past the size cap
        {huge, false},                                // past the dimension limit
        {corrupt, false},
        {QStringLiteral("//server/share/a.png"), false},
        {QStringLiteral("\\\\server\\share\\a.png"), false},
        {QStringLiteral("http://example.org/a.png"), false},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QString error;
        const std::optional<QImage> image = LoadPictureFile(c.path, error);
        EXPECT_EQ(image.has_value(), c.loads);
        // A refusal must come with a message, and a success must leave the message empty.
        EXPECT_EQ(error.isEmpty(), c.loads);
    }
}

TEST_F(PanelImageTest, TheCacheKeepsTheFiftyMostRecentlyUsedPictures)
{
    TPanelImageCache cache;
    const QImage picture(4, 4, QImage::Format_RGB32);
    for (int i = 0; i < TPanelImageCache::Capacity; ++i)
        cache.add(QStringLiteral("/p%1").arg(i), 1.0f, picture);
    // Using the oldest makes the second oldest the one to go.
    ASSERT_TRUE(cache.find(QStringLiteral("/p0"), 1.0f).has_value());
    // The number is part of the key: the same path with 2.0 is a miss.
    EXPECT_FALSE(cache.find(QStringLiteral("/p0"), 2.0f).has_value());
    // With /p0 just used, /p1 is the oldest of /p0 to /p49, so adding a fifty-first picture pushes
    // out /p1.
    cache.add(QStringLiteral("/p50"), 1.0f, picture);
    EXPECT_EQ(cache.count(), TPanelImageCache::Capacity);
    EXPECT_TRUE(cache.contains(QStringLiteral("/p0"), 1.0f));
    EXPECT_FALSE(cache.contains(QStringLiteral("/p1"), 1.0f));
    EXPECT_TRUE(cache.contains(QStringLiteral("/p50"), 1.0f));
}

TEST_F(PanelImageTest, AnImageControlShowsItsFileScaledDownToItsWidth)
{
    const QString wide = Png(QStringLiteral("wide.png"), 200, 100);
    void *form = NewForm(ControlKindPanel);
    void *handle = Add(form, Root(form), ControlKindImage);
    void *twin = Add(form, Root(form), ControlKindImage);
    for (void *h : {handle, twin})
        Write<TCMControlImage>(h, [&](TCMControlImage &v) {
            v.setImageType(ControlImageTypeFilePath);
            v.setImagePath(wide);
        });
    TControlFrame frame(nullptr);
    frame.resize(400, 600);
    frame.prepareShow(Root(form));
    auto *image = dynamic_cast<TControlImage *>(frame.findControl(handle));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PreviousImagePath(), wide);
    // Made 50 pixels wide by the frame: 46 across, the aspect kept.
    EXPECT_EQ(image->pixmap().size(), QSize(46, 23));

    // A file that cannot be shown leaves the picture as it was.
    Write<TCMControlImage>(handle, [&](TCMControlImage &v) { v.setImagePath(dir.path()); });
    // The path is now a folder, which the loader refuses, so both the remembered path and the
    // pixmap must survive this reading of the description.
    image->objectToControl(true);
    EXPECT_EQ(image->PreviousImagePath(), wide);
    EXPECT_FALSE(image->pixmap().isNull());
}

} // namespace
