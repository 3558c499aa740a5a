/*
 * Builds the libvask loader and its entry variables from the entry list, and wraps the path entry
 * for callers that hold a QString.
 */
#include "libvask.h"

#include "Localization.h"
#include "RuntimeLibrary.h"

#define ZLOADER_NAMESPACE vask
#define ZLOADER_ENTRIES "VaskEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libvask, "libvask.so", Localization::rsLibvaskFunctionNCannotLinked)

void *BindLibvaskEntry(const char *name) { return LibvaskLibrary().bindName(name); }

ZPLATFORM_DEFINE_LOADER_ROUTINES(Libvask, vask)

QString ObtainExtendedFilePath(const QString &path)
{
    QString result = path;
    if (!vask::cfObtainExtendedFilePath_wchar_t)
        return result;
    // QString's utf16() is zero-terminated and UTF-16, as libvask takes it.
    char16_t *answer = nullptr;
    // The answer is libvask's memory: it is copied into a QString first and only then given back
    // through cfFreeString_wchar_t.
    vask::cfObtainExtendedFilePath_wchar_t(reinterpret_cast<const char16_t *>(path.utf16()), &answer);
    if (answer) {
        result = QString::fromUtf16(answer);
        if (vask::cfFreeString_wchar_t)
            vask::cfFreeString_wchar_t(answer);
    }
    return result;
}
