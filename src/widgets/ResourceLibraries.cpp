#include "ResourceLibraries.h"

#include "ResourcePictures.h"
#include "RuntimeLibrary.h"
#include "ZResources.h"

#include <dlfcn.h>

const char *const ResvistaFileName = "libresvista.so";
const char *const ResgridFileName = "libresgrid.so";

namespace {

// No entries, so no entry message: only the file can fail.
zplatform::RuntimeLibrary &resvista()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(ResvistaFileName), QString());
    return instance;
}

zplatform::RuntimeLibrary &resgrid()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(ResgridFileName), QString());
    return instance;
}

// The picture lookup of a loaded library. Resources are not entries: a
// library without the lookup simply has no pictures.
TResourceLookup pictureLookup(zplatform::RuntimeLibrary &library)
{
    if (library.status() != zplatform::LoadStatusLoaded || !library.handle())
        return {};
    const auto find = reinterpret_cast<ZResourceLookupFunction>(dlsym(library.handle(), ZABI_RESOURCE_LOOKUP_SYMBOL));
    if (!find)
        return {};
    return [find](const QByteArray &name) -> QByteArray {
        const unsigned char *data = nullptr;
        std::uint32_t size = 0;
        if (!find(name.constData(), &data, &size) || !data)
            return {};
        return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    };
}

} // namespace

void LoadResvista()
{
    SetResourceModuleLookup(TResourceModule::Resvista, {});
    resvista().load({});
    SetResourceModuleLookup(TResourceModule::Resvista, pictureLookup(resvista()));
}

void LoadResgrid()
{
    SetResourceModuleLookup(TResourceModule::Resgrid, {});
    resgrid().load({});
    SetResourceModuleLookup(TResourceModule::Resgrid, pictureLookup(resgrid()));
}

void UnloadResvista()
{
    SetResourceModuleLookup(TResourceModule::Resvista, {});
    resvista().unload();
}

void UnloadResgrid()
{
    SetResourceModuleLookup(TResourceModule::Resgrid, {});
    resgrid().unload();
}

void *ResvistaHandle() { return resvista().handle(); }

quint8 ResvistaLoadStatus() { return resvista().status(); }

void *ResgridHandle() { return resgrid().handle(); }

quint8 ResgridLoadStatus() { return resgrid().status(); }
