/*
 * Turns an image type or a glyph name into a picture, and keeps the identifiers of control objects
 * that still exist. An image type is looked up in the table of icon positions first and in the
 * table of named PNG resources second; the alignment types have glyph names of their own. A glyph
 * name takes its theme variant and then the suffix for the scale before its bytes are read from a
 * module and decoded. The identifier set is independent of the pictures and has its own mutex.
 */
#include "ControlImages.h"

#include "DarkTheme.h"
#include "ImageCollections.h"
#include "ResourcePictures.h"
#include "UIRoutines.h"

#include <QHash>
#include <QIcon>
#include <QToolButton>
#include <QMutex>
#include <QSet>

using namespace libkorInterface;

namespace {

constexpr quint32 TextStyleImageType = 54;

// Image type -> icon position in the shared list.
const QHash<quint32, int> &IconPositions()
{
    // CreateControlImage asks this table before NamedPictures, so an entry added here hides a
    // named picture of the same type. Type 54 is absent because its position depends on the
    // checked state and the theme.
    static const QHash<quint32, int> positions = {
        {2, 496},  {3, 229},  {4, 507},  {5, 146},  {6, 55},   {7, 58},   {8, 49},   {9, 52},   {10, 78},
        {11, 79},  {12, 82},  {13, 43},  {14, 46},  {15, 113}, {16, 101}, {17, 88},  {18, 65},  {19, 95},
        {20, 72},  {21, 104}, {22, 110}, {23, 107}, {24, 75},  {25, 69},  {26, 98},  {27, 91},  {28, 62},
        {35, 650}, {36, 566}, {37, 567}, {39, 455}, {40, 459}, {41, 462}, {42, 466}, {43, 463}, {44, 464},
        {45, 472}, {46, 457}, {47, 467}, {48, 471}, {49, 503}, {50, 208}, {51, 380}, {52, 268}, {53, 423},
        {55, 139}, {56, 422}, {59, 290}, {60, 305}, {61, 333}, {62, 376}, {63, 361}, {64, 450}, {65, 452},
        {66, 267}, {67, 323}, {68, 26},  {69, 220}, {70, 354}, {71, 349}, {72, 448}, {73, 133}, {74, 298},
        {75, 282}, {93, 616}, {94, 615}, {95, 617}, {96, 308}, {97, 204}, {99, 698}, {100, 699},
    };
    return positions;
}

struct NamedPicture {
    const char *name;
    TResourceModule module;
};

// Image types drawn from named pictures instead of the icon list.
const QHash<quint32, NamedPicture> &NamedPictures()
{
    // The module must be the one that holds the resource, since no second module is tried. These
    // names get the scale suffix but no theme variant.
    static const QHash<quint32, NamedPicture> pictures = {
        {38, {"CHARTS_COLOR_SERIES_PALETTES", TResourceModule::Resvista}},
        {98, {"CHARTS_PARAMETERS", TResourceModule::Resvista}},
        {76, {"INFO_PANE_MODEL_HYBRID", TResourceModule::Program}},
        {77, {"INFO_PANE_MODEL_PHYSICAL", TResourceModule::Program}},
        {78, {"INFO_PANE_CONN_MYSQL", TResourceModule::Program}},
        {79, {"INFO_PANE_CONN_POSTGRESQL", TResourceModule::Program}},
        {80, {"INFO_PANE_CONN_ORACLE", TResourceModule::Program}},
        {81, {"INFO_PANE_CONN_SQLITE", TResourceModule::Program}},
        {82, {"INFO_PANE_CONN_SQLSERVER", TResourceModule::Program}},
        {83, {"INFO_PANE_CONN_MARIADB", TResourceModule::Program}},
        {84, {"INFO_PANE_CONN_MONGODB", TResourceModule::Program}},
        {85, {"INFO_PANE_CONN_AMAZON", TResourceModule::Program}},
        {86, {"INFO_PANE_CONN_HUAWEI", TResourceModule::Program}},
        {87, {"INFO_PANE_CONN_OPENGAUSS", TResourceModule::Program}},
        {88, {"INFO_PANE_CONN_OCEANBASE", TResourceModule::Program}},
        {89, {"INFO_PANE_CONN_SNOWFLAKE", TResourceModule::Program}},
        {90, {"INFO_PANE_CONN_DAMENG", TResourceModule::Program}},
        {91, {"INFO_PANE_MODEL_LOGICAL", TResourceModule::Program}},
        {92, {"INFO_PANE_MODEL_CONCEPTUAL", TResourceModule::Program}},
    };
    return pictures;
}

// A non-null result also serves as the test for an alignment type: CreateControlImage uses it to
// decline such types.
const char *AlignGlyphName(quint32 imageType)
{
    switch (imageType) {
    case 29: return "CHARTS_GLYPH_ALIGN_VERTICAL_TOP";
    case 30: return "CHARTS_GLYPH_ALIGN_VERTICAL_CENTER";
    case 31: return "CHARTS_GLYPH_ALIGN_VERTICAL_BOTTOM";
    case 32: return "CHARTS_GLYPH_ALIGN_LEFT";
    case 33: return "CHARTS_GLYPH_ALIGN_CENTER";
    case 34: return "CHARTS_GLYPH_ALIGN_RIGHT";
    default: return nullptr;
    }
}

// Missing bytes and bytes that do not decode as PNG both end in a null image, so callers need to
// test isNull alone.
QImage ModulePicture(TResourceModule module, const QString &name)
{
    const QByteArray bytes = ModuleResource(module, name);
    return bytes.isEmpty() ? QImage() : QImage::fromData(bytes, "PNG");
}

// The lock guards the counter as well as the set, so two threads that register at once get
// different identifiers.
struct LiveObjects {
    QMutex lock;
    QSet<quint64> alive;
    quint32 counter = 0;
};

LiveObjects &Live()
{
    static LiveObjects live;
    return live;
}

} // namespace

QString ObtainDPIResourceName(const QString &name, float scaleFactor)
{
    // The larger limit has to be tested first, because 2.0 passes both tests. A factor of exactly
    // 1.5 gives "_150", and 1.0 gives the bare name.
    if (scaleFactor > 1.5f)
        return name + QStringLiteral("_200");
    if (scaleFactor > 1.0f)
        return name + QStringLiteral("_150");
    return name;
}

int ObtainControlImageIndex(TCMControlImageType imageType, bool checked)
{
    if (quint32(imageType) == TextStyleImageType) {
        // The checked state wins over the theme: 750 serves both themes, while 749 and 748 are the
        // unchecked dark and light icons.
        if (checked)
            return 750;
        return CurrentTheme() == themeDark ? 749 : 748;
    }
    return IconPositions().value(quint32(imageType), -1);
}

std::unique_ptr<QLabel> CreateControlImage(TVirtualImageList *images, TCMControlImageType imageType, bool checked,
                                           float scaleFactor)
{
    const quint32 type = quint32(imageType);
    // A null pointer means that no label is made at all; a picture that is merely not found still
    // yields a label further down.
    if (type == ControlImageTypeNone || AlignGlyphName(type))
        return nullptr;
    auto image = std::make_unique<QLabel>();
    QPixmap picture;
    const int index = ObtainControlImageIndex(imageType, checked);
    // A type with an icon position stays in this branch even when images is null; the label is
    // then empty and the named pictures are not tried.
    if (index >= 0) {
        if (images)
            picture = images->GetPixmap(index);
    } else if (const auto named = NamedPictures().constFind(type); named != NamedPictures().constEnd()) {
        const QImage png = ModulePicture(named->module, ObtainDPIResourceName(QLatin1String(named->name), scaleFactor));
        if (!png.isNull())
            picture = QPixmap::fromImage(png);
    }
    if (!picture.isNull()) {
        image->setPixmap(picture);
        // The label is sized in device-independent units: a pixmap 32 pixels wide with a device
        // pixel ratio of 2 gives a label 16 wide.
        image->resize(picture.deviceIndependentSize().toSize());
    }
    return image;
}

void LoadAlignGlyph(TCMControlImageType imageType, QImage &bitmap, float scaleFactor)
{
    const char *name = AlignGlyphName(quint32(imageType));
    if (!name)
        return;
    const QString resource = ObtainThemedResourceName(QLatin1String(name), CurrentTheme() == themeDark);
    const QImage png = ModulePicture(TResourceModule::Resvista, ObtainDPIResourceName(resource, scaleFactor));
    if (!png.isNull())
        bitmap = png;
}

QImage LoadButtonGlyph(const QString &name, float scaleFactor)
{
    const QString themed = ObtainThemedResourceName(name, CurrentTheme() == themeDark);
    return ModulePicture(TResourceModule::Program, ObtainDPIResourceName(themed, scaleFactor));
}

void ApplyButtonGlyph(QToolButton *button, const QString &name, float scaleFactor)
{
    const QImage glyph = LoadButtonGlyph(name, scaleFactor);
    if (!button || glyph.isNull())
        return;
    button->setIcon(QIcon(QPixmap::fromImage(glyph)));
    // The glyph was already picked for the scale, so its own size becomes the icon size; with a
    // smaller icon size Qt would shrink it.
    button->setIconSize(glyph.size());
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

quint64 RegisterControlObject()
{
    LiveObjects &live = Live();
    QMutexLocker locker(&live.lock);
    // The increment comes first, so identifiers start at 1, and 0 is not handed out before the
    // 32-bit counter wraps.
    const quint64 identifier = quint64(++live.counter);
    live.alive.insert(identifier);
    return identifier;
}

void ForgetControlObject(quint64 identifier)
{
    LiveObjects &live = Live();
    QMutexLocker locker(&live.lock);
    live.alive.remove(identifier);
}

bool IsControlObjectAlive(quint64 identifier)
{
    LiveObjects &live = Live();
    QMutexLocker locker(&live.lock);
    // The lock covers the lookup alone, so the answer holds only until the next
    // ForgetControlObject. A caller that goes on to touch the control must be on the thread that
    // destroys it.
    return live.alive.contains(identifier);
}
