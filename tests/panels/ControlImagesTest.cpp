// Image types to icons and named pictures, resolution and theme variants,
// and the live-object list.
#include "ControlImages.h"
#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ResourcePictures.h"
#include "ZelmoraOptions.h"

#include <QBuffer>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

using namespace libkorInterface;

// Turns a plain number into the image type, so that the tables below can also hold numbers without
// an enumerator of their own.
TCMControlImageType Type(quint32 value) { return TCMControlImageType(value); }

// A scale between two variants takes the larger one: 1.01 already asks for "_150" and 1.51 for
// "_200", while 1.0 and 0.75 keep the bare name. The rows sit on both sides of each step, so
// moving a boundary breaks one of them.
TEST(ControlImages, ResolutionSuffixFollowsTheScale)
{
    const struct {
        float scale;
        const char *name;
    } cases[] = {{1.0f, "GLYPH"}, {1.01f, "GLYPH_150"}, {1.5f, "GLYPH_150"}, {1.51f, "GLYPH_200"}, {2.0f, "GLYPH_200"},
                 {0.75f, "GLYPH"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.scale);
        EXPECT_EQ(ObtainDPIResourceName(QStringLiteral("GLYPH"), c.scale), QLatin1String(c.name));
    }
}

// An index of -1 means that the type has no position in the icon list. The last row repeats type
// 13 with checked set and expects the same 43, because checked must not shift it; type 54, where
// checked matters, has its own test.
TEST(ControlImages, EachImageTypeHasItsIconPosition)
{
    const struct {
        quint32 type;
        bool checked;
        int index;
    } cases[] = {
        {0, false, -1},    {1, false, -1},    {2, false, 496},   {3, false, 229},   {13, false, 43},
        {28, false, 62},   {29, false, -1},   {34, false, -1},   {35, false, 650},  {37, false, 567},
        {38, false, -1},   {39, false, 455},  {48, false, 471},  {49, false, 503},  {53, false, 423},
        {55, false, 139},  {56, false, 422},  {57, false, -1},   {58, false, -1},   {59, false, 290},
        {68, false, 26},   {75, false, 282},  {76, false, -1},   {92, false, -1},   {93, false, 616},
        {94, false, 615},  {95, false, 617},  {96, false, 308},  {97, false, 204},  {98, false, -1},
        {99, false, 698},  {100, false, 699}, {101, false, -1},  {13, true, 43},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(ObtainControlImageIndex(Type(c.type), c.checked), c.index);
    }
}

TEST(ControlImages, TextStyleIconFollowsCheckedAndTheTheme)
{
    // The theme is a global option that other tests read too. The checks in the loop are EXPECTs,
    // so a failure still runs on to the line that restores it; an ASSERT would return before that.
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    // Checked wins over the theme: 750 in both. Unchecked, the theme decides between 748 and 749.
    const struct {
        TZelmoraTheme theme;
        bool checked;
        int index;
    } cases[] = {{themeWindows, true, 750}, {themeDark, true, 750}, {themeWindows, false, 748}, {themeDark, false, 749}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        ZelmoraOptions.ZelmoraTheme = c.theme;
        EXPECT_EQ(ObtainControlImageIndex(Type(54), c.checked), c.index);
    }
    ZelmoraOptions.ZelmoraTheme = saved;
}

// Encodes a square of one colour in memory, so that a test can tell by colour and size which of
// several pictures was loaded.
QByteArray Png(QColor colour, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    // The buffer writes into bytes without owning it, so bytes is declared first and outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pictures of the chart library by name, for the life of the object.
class ResvistaPictures {
public:
    // The initialiser keeps the current lookup before the body replaces it; the other way round,
    // the destructor would put the test's own lookup back.
    explicit ResvistaPictures(QHash<QByteArray, QByteArray> pictures) : saved(ResourceModuleLookup(TResourceModule::Resvista))
    {
        // The lambda holds its own copy of the hash, since the parameter is gone once the
        // constructor returns. An unknown name gives an empty array, which is how a missing
        // picture looks to the loader.
        SetResourceModuleLookup(TResourceModule::Resvista,
                                [pictures](const QByteArray &name) { return pictures.value(name); });
    }
    ~ResvistaPictures() { SetResourceModuleLookup(TResourceModule::Resvista, saved); }

private:
    TResourceLookup saved;
};

TEST(ControlImages, PicturesComeFromTheIconListOrByNameAndTheAlignmentTypesGiveNone)
{
    ResvistaPictures pictures({{"CHARTS_PARAMETERS_150", Png(Qt::red, 24)}, {"CHARTS_PARAMETERS", Png(Qt::blue, 16)}});
    // These types give no image object at all, unlike the next group, which gives an object with
    // an empty pixmap.
    for (quint32 type : {0u, 29u, 30u, 31u, 32u, 33u, 34u}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(CreateControlImage(nullptr, Type(type), false, 1.0f), nullptr);
    }
    for (quint32 type : {1u, 57u, 58u, 76u, 92u}) {
        SCOPED_TRACE(type);
        auto image = CreateControlImage(nullptr, Type(type), false, 1.0f);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->pixmap().isNull());
    }
    // Type 98 has no icon position and is found by name. Falling back to the bare name would give
    // the blue picture of 16 pixels, so red and 24 prove that "_150" was used.
    auto scaled = CreateControlImage(nullptr, Type(98), false, 1.5f);
    ASSERT_NE(scaled, nullptr);
    EXPECT_EQ(scaled->pixmap().toImage().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(scaled->size(), QSize(24, 24));
    // No "_200" variant: the picture stays empty rather than taking another.
    auto missing = CreateControlImage(nullptr, Type(98), false, 2.0f);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->pixmap().isNull());
}

TEST(ControlImages, AlignmentGlyphsTakeTheDarkVariantBeforeTheResolution)
{
    const TZelmoraTheme saved = ZelmoraOptions.ZelmoraTheme;
    // The name grows as base, "_DARK", "_200". With the suffixes in the other order the lookup
    // would find nothing.
    ResvistaPictures pictures({{"CHARTS_GLYPH_ALIGN_LEFT_DARK_200", Png(Qt::green, 32)},
                               {"CHARTS_GLYPH_ALIGN_LEFT", Png(Qt::blue, 16)}});
    QImage bitmap;
    ZelmoraOptions.ZelmoraTheme = themeDark;
    LoadAlignGlyph(Type(32), bitmap, 2.0f);
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(Qt::green));
    ZelmoraOptions.ZelmoraTheme = themeWindows;
    LoadAlignGlyph(Type(32), bitmap, 1.0f);
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(Qt::blue));
    // Another type leaves the bitmap alone.
    LoadAlignGlyph(Type(13), bitmap, 1.0f);
    EXPECT_EQ(bitmap.pixelColor(0, 0), QColor(Qt::blue));
    ZelmoraOptions.ZelmoraTheme = saved;
}

TEST(ControlImages, AnObjectIsAliveFromRegistrationUntilItIsForgotten)
{
    const quint64 first = RegisterControlObject();
    const quint64 second = RegisterControlObject();
    EXPECT_NE(first, second);
    EXPECT_TRUE(IsControlObjectAlive(first));
    ForgetControlObject(first);
    EXPECT_FALSE(IsControlObjectAlive(first));
    EXPECT_TRUE(IsControlObjectAlive(second));
    ForgetControlObject(second);
    // Id 0 does not count as alive, so an id that was never set cannot pass for an object.
    EXPECT_FALSE(IsControlObjectAlive(0));
}

} // namespace
