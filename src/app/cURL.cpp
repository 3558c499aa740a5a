#include "cURL.h"

#include "Localization.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"

#define ZLOADER_NAMESPACE curl
#define ZLOADER_ENTRIES "CurlEntries.inc"
#include "RuntimeEntryDefinitions.inc"

ZPLATFORM_DEFINE_LOADER_LIBRARY(Libcurl, "libcurl.so.4", Localization::rsCURLFunctionNCannotLinked)

void *BindLibcurlEntry(const char *name) { return LibcurlLibrary().bindName(name); }

void LoadLibcurl()
{
    UnloadLibcurl();
    LibcurlLibrary().load([](zplatform::RuntimeLibrary &library) {
        curl::bindAllEntries(library);
        // Reached only when every entry is bound. The answer is not looked at
        // here; the unit's initialization asks again and reports.
        curl::curl_global_init(CurlGlobalInitFlags);
    });
}

// A variable is set only while its function is loaded. The unit's
// initialization and finalization call the global entries without looking at
// the load status; they test the variable instead, so that an entry the
// binding never reached is never called.
void UnloadLibcurl()
{
    curl::clearAllEntries();
    LibcurlLibrary().unload();
}

void *LibcurlHandle() { return LibcurlLibrary().handle(); }

quint8 LibcurlLoadStatus() { return LibcurlLibrary().status(); }

void InitializeCurlUnit()
{
    LoadLibcurl();
    if (curl::curl_global_init && curl::curl_global_init(CurlGlobalInitFlags) != CURLE_OK)
        zplatform::MessageDlg(Localization::rsCurlGlobalInitFailed, zplatform::MessageType::Error,
                              zplatform::ButtonOK);
}

void FinalizeCurlUnit()
{
    if (curl::curl_global_cleanup)
        curl::curl_global_cleanup();
    UnloadLibcurl();
}
