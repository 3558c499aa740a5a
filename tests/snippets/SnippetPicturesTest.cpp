// The pictures the snippet panel and the snippet editor window ask for by
// name: each database type's preset and user picture and the cloud status
// marks, all present in the 32x32 collection at every source size, and the
// button pictures of the panel and the window among the program's pictures.
#include "ImageCollections.h"
#include "ResourcePictures.h"
#include "SnippetConnTypes.h"

#include <QImage>
#include <QSet>

#include <gtest/gtest.h>

using namespace libkorInterface;

namespace {

// The collection's picture of a name at one source size; null when absent.
QImage picture32(const QString &name, int size)
{
    const int index = ImageCollection32x32()->IndexOf(name);
    return index < 0 ? QImage() : ImageCollection32x32()->GetSourceImage(index, size, size);
}

} // namespace

TEST(SnippetPictures, EveryTypeHasAPresetAndAUserPictureAtEverySize)
{
    QSet<QString> names;
    QSet<QByteArray> looks;
    for (const TSnippetConnTypeRow &row : SnippetConnTypeRows()) {
        for (const bool preset : {true, false}) {
            const QString name = SnippetPictureName(row.ConnType, preset);
            EXPECT_EQ(name.endsWith(QStringLiteral("_User")), !preset) << name.toStdString();
            names.insert(name);
            for (const int size : {32, 48, 64})
                EXPECT_EQ(picture32(name, size).size(), QSize(size, size)) << name.toStdString() << " " << size;
            const QImage image = picture32(name, 32);
            looks.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes())));
        }
    }
    // No two types, and no preset and user picture, look the same.
    EXPECT_EQ(names.size(), SnippetConnTypeRows().size() * 2);
    EXPECT_EQ(looks.size(), names.size());
}

TEST(SnippetPictures, ATypeTheListLacksShowsTheGeneralPictures)
{
    for (const TCCConnType type : {ccODBC, ccConceptual, TCCConnType(999)}) {
        EXPECT_EQ(SnippetPictureName(type, true), QStringLiteral("OV_32_Snippet_General")) << type;
        EXPECT_EQ(SnippetPictureName(type, false), QStringLiteral("OV_32_Snippet_General_User")) << type;
    }
    EXPECT_EQ(SnippetPictureName(ccMARIADB, false), QStringLiteral("OV_32_Snippet_MariaDB_User"));
}

TEST(SnippetPictures, OnlyAUserSnippetInACloudCarriesItsStatusMark)
{
    struct Case {
        bool cloud;
        bool preset;
        TCMCloudSyncStatus status;
        const char *mark;
    };
    const Case cases[] = {
        {true, false, CloudSyncStatusReady, "OV_32_Snippet_Ready"},
        {true, false, CloudSyncStatusOutdated, "OV_32_Snippet_Ready"},
        {true, false, CloudSyncStatusPending, "OV_32_Snippet_Pending"},
        {true, false, CloudSyncStatusConflict, "OV_32_Snippet_Conflict"},
        {true, true, CloudSyncStatusConflict, ""},
        {false, false, CloudSyncStatusConflict, ""},
        {false, false, CloudSyncStatusReady, ""},
    };
    for (const Case &c : cases) {
        const QString mark = SnippetCloudOverlayName(c.cloud, c.preset, c.status);
        EXPECT_EQ(mark, QString::fromLatin1(c.mark)) << c.cloud << c.preset << c.status;
        if (mark.isEmpty())
            continue;
        const QImage image = picture32(mark, 32);
        ASSERT_EQ(image.size(), QSize(32, 32)) << c.mark;
        // A mark lies over the snippet's picture: its top right stays clear.
        EXPECT_EQ(qAlpha(image.pixel(28, 4)), 0) << c.mark;
        EXPECT_GT(qAlpha(image.pixel(7, 24)), 0) << c.mark;
    }
}

TEST(SnippetPictures, TheButtonPicturesComeInThreeSizes)
{
    for (const char *name : {"SNIPPET_NEW", "SNIPPET_PLACEHOLDER_ADD", "SNIPPET_PLACEHOLDER_REMOVE"}) {
        const std::pair<const char *, int> variants[] = {{"", 16}, {"_150", 24}, {"_200", 32}};
        for (const auto &[suffix, size] : variants) {
            QImage image;
            image.loadFromData(ModuleResource(TResourceModule::Program, QLatin1String(name) + QLatin1String(suffix)));
            EXPECT_EQ(image.size(), QSize(size, size)) << name << suffix;
        }
    }
}
