/*
 * Finds PNG pictures by name across three modules and decodes them. All searches end in
 * ModuleResource, which asks the lookup function that the shared table holds for a module;
 * replacing a table entry therefore takes effect at the next search. FindResourceInModules settles
 * module and variant, and the loading functions turn that result into an image, pixmap or icon.
 */
#include "ResourcePictures.h"

#include "ZResources.h"

#include <array>

extern const ZResourceRow ProgramPictures[];
extern const std::uint32_t ProgramPicturesCount;

namespace {

std::array<TResourceLookup, 3> &lookups()
{
    // Built at the first call, so code that runs during static initialisation can use it too. The
    // enum values 0 to 2 are the indices.
    static std::array<TResourceLookup, 3> table = {ProgramResourceLookup(), {}, {}};
    return table;
}

} // namespace

TResourceLookup ProgramResourceLookup()
{
    return [](const QByteArray &name) -> QByteArray {
        const ZResourceRow *row = zabi::findResourceRow(ProgramPictures, ProgramPicturesCount, name.constData());
        // fromRawData does not copy: the array points into the compiled-in row.
        return row ? QByteArray::fromRawData(reinterpret_cast<const char *>(row->data), qsizetype(row->size))
                   : QByteArray();
    };
}

void SetResourceModuleLookup(TResourceModule module, TResourceLookup lookup)
{
    lookups()[size_t(module)] = std::move(lookup);
}

TResourceLookup ResourceModuleLookup(TResourceModule module)
{
    return lookups()[size_t(module)];
}

QByteArray ModuleResource(TResourceModule module, const QString &name)
{
    const TResourceLookup &lookup = lookups()[size_t(module)];
    if (!lookup || name.isEmpty())
        return {};
    return lookup(name.toLatin1());
}

QString FindScaledResource(TResourceModule module, const QString &name, double scale)
{
    QStringList candidates;
    // Scale 2.0 tries "_200", "_150" and the plain name; 1.5 is not above 1.5 and starts at
    // "_150".
    if (scale > 1.5)
        candidates << name + QStringLiteral("_200");
    if (scale > 1.0)
        candidates << name + QStringLiteral("_150");
    candidates << name;
    for (const QString &candidate : std::as_const(candidates)) {
        if (!ModuleResource(module, candidate).isEmpty())
            return candidate;
    }
    return {};
}

std::optional<TFoundResource> FindResourceInModules(const QString &name, double scale)
{
    // Module order outranks size: a plain picture in the program wins over a "_200" one in a
    // library.
    for (TResourceModule module : {TResourceModule::Program, TResourceModule::Resgrid, TResourceModule::Resvista}) {
        const QString found = FindScaledResource(module, name, scale);
        if (!found.isEmpty())
            return TFoundResource{module, found};
    }
    return std::nullopt;
}

QImage LoadResourcePicture(const TFoundResource &found)
{
    QImage image;
    image.loadFromData(ModuleResource(found.Module, found.Name), "PNG");
    return image;
}

QImage LoadScaledResourcePicture(const QString &name, double scale)
{
    const std::optional<TFoundResource> found = FindResourceInModules(name, scale);
    return found ? LoadResourcePicture(*found) : QImage();
}

QPixmap LoadScaledResourcePixmap(const QString &name, double scale)
{
    const std::optional<TFoundResource> found = FindResourceInModules(name, scale);
    if (!found)
        return {};
    QPixmap pixmap = QPixmap::fromImage(LoadResourcePicture(*found));
    if (found->Name != name)
        pixmap.setDevicePixelRatio(scale);
    return pixmap;
}

QIcon ResourceIcon(const QString &name)
{
    QIcon icon;
    for (double scale : {1.0, 1.5, 2.0})
        if (const QImage picture = LoadScaledResourcePicture(name, scale); !picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

QIcon ProgramIcon() { return ResourceIcon(QStringLiteral("ZICON_MAIN")); }
