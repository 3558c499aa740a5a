// Preparing a chosen picture as the uploaded avatar.
#include "AvatarPicture.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AvatarPictureTest : public testing::Test {
protected:
    QString path(const QString &name) const { return folder.filePath(name); }
    // Made anew for each test and removed with it, so no test sees the files of another.
    QTemporaryDir folder;
};

// Of 2000 by 1000 pixels the columns 500 to 1499 are kept, which gives a square of 1000 that is
// then shrunk to MaxAvatarSide.
TEST_F(AvatarPictureTest, AWideJpegBecomesItsCentreSquareShrunkToTheLargestSide)
{
    QImage wide(2000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    // The centre square is red, the sides blue.
    for (int y = 0; y < 1000; ++y)
        for (int x = 500; x < 1500; ++x)
            wide.setPixel(x, y, qRgb(255, 0, 0));
    ASSERT_TRUE(wide.save(path("wide.jpg"), "JPEG", 95));
    QString error;
    // The folder "cache" does not exist yet, so this also shows that the target's folder is made
    // on the way.
    ASSERT_TRUE(PrepareAvatarFile(path("wide.jpg"), path("cache/avatar.png"), error)) << error.toStdString();
    QFile written(path("cache/avatar.png"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(4).startsWith("\x89PNG"));
    const QImage avatar(path("cache/avatar.png"));
    EXPECT_EQ(avatar.size(), QSize(MaxAvatarSide, MaxAvatarSide));
    // JPEG changes colours slightly, so red is only required to be strong. A strip of blue left at
    // either corner would have almost none.
    for (const QPoint &corner : {QPoint(2, 2), QPoint(957, 957)})
        EXPECT_GT(qRed(avatar.pixel(corner)), 200) << "only the centre square is kept";
}

// The kept square begins at column 100 and stays at its 300 pixels, since small pictures are not
// enlarged. Column 10 of the result is column 110 of the source with alpha 0, and column 290 is
// column 390 with alpha 128.
TEST_F(AvatarPictureTest, APngKeepsTheAlphaOfItsCentreSquare)
{
    QImage picture(500, 300, QImage::Format_ARGB32);
    picture.fill(qRgba(0, 0, 0, 255));
    for (int y = 0; y < 300; ++y)
        for (int x = 100; x < 400; ++x)
            picture.setPixel(x, y, qRgba(10, 200, 10, x < 250 ? 0 : 128));
    ASSERT_TRUE(picture.save(path("half.png"), "PNG"));
    QString error;
    ASSERT_TRUE(PrepareAvatarFile(path("half.png"), path("out.png"), error));
    const QImage avatar(path("out.png"));
    ASSERT_EQ(avatar.size(), QSize(300, 300));
    EXPECT_TRUE(avatar.hasAlphaChannel());
    EXPECT_EQ(qAlpha(avatar.pixel(10, 10)), 0);
    EXPECT_EQ(qAlpha(avatar.pixel(290, 10)), 128);
}

TEST_F(AvatarPictureTest, TheKindComesFromTheBytesNotTheName)
{
    QFile fake(path("fake.png"));
    ASSERT_TRUE(fake.open(QIODevice::WriteOnly));
    fake.write("GIF89a is not what this is; just text");
    fake.close();
    QFile existing(path("target.png"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Known content in the target, so that a write by a refused call would show.
    existing.write("old");
    existing.close();
    QString error;
    EXPECT_FALSE(PrepareAvatarFile(path("fake.png"), path("target.png"), error)); // "GI" but no GIF
    QFile text(path("text.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("hello");
    text.close();
    EXPECT_FALSE(PrepareAvatarFile(path("text.png"), path("target.png"), error));
    EXPECT_EQ(error, QStringLiteral("Invalid File Type"));
    QFile kept(path("target.png"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("old")) << "a refused picture writes nothing";

    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(Qt::green);
    // The explicit format decides what is written here; the name ending in .jpg has no say.
    ASSERT_TRUE(square.save(path("named.jpg"), "PNG"));
    EXPECT_TRUE(PrepareAvatarFile(path("named.jpg"), path("target.png"), error)) << "a PNG named .jpg is a PNG";
    EXPECT_EQ(QImage(path("target.png")).size(), QSize(40, 40)) << "the existing target is replaced";
}

} // namespace
