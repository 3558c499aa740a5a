#include "libvask.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

namespace vask {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "VaskEntries.inc"
#undef ZNAMED

} // namespace vask

const char *const LibvaskFileName = "libvask.so";

namespace {

zplatform::RuntimeLibrary &vaskLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibvaskFileName),
                                              Localization::rsLibvaskFunctionNCannotLinked);
    return instance;
}

// A variable is set only while the entry behind it is loaded, so that a
// caller testing it never calls into a freed or half-bound library.
void clearVaskEntries()
{
#define ZNAMED(position, result, name, params) vask::name = nullptr;
#include "VaskEntries.inc"
#undef ZNAMED
}

} // namespace

void *BindLibvaskEntry(const char *name) { return vaskLibrary().bindName(name); }

void LoadLibvask()
{
    UnloadLibvask();
    vaskLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    vask::name = reinterpret_cast<vask::name##_t>(BindLibvaskEntry(#name));
#include "VaskEntries.inc"
#undef ZNAMED
    });
}

void UnloadLibvask()
{
    clearVaskEntries();
    vaskLibrary().unload();
}

void *LibvaskHandle() { return vaskLibrary().handle(); }

quint8 LibvaskLoadStatus() { return vaskLibrary().status(); }

QString ObtainExtendedFilePath(const QString &path)
{
    QString result = path;
    if (!vask::cfObtainExtendedFilePath_wchar_t)
        return result;
    // QString's utf16() is zero-terminated and UTF-16, as libvask takes it.
    char16_t *answer = nullptr;
    vask::cfObtainExtendedFilePath_wchar_t(reinterpret_cast<const char16_t *>(path.utf16()), &answer);
    if (answer) {
        result = QString::fromUtf16(answer);
        if (vask::cfFreeString_wchar_t)
            vask::cfFreeString_wchar_t(answer);
    }
    return result;
}
