#include "cURL.h"

#include "Localization.h"
#include "MessageDialog.h"
#include "RuntimeLibrary.h"

namespace curl {

#define ZNAMED(position, result, name, params) name##_t name = nullptr;
#include "CurlEntries.inc"
#undef ZNAMED

} // namespace curl

const char *const LibcurlFileName = "libcurl.so.4";

namespace {

zplatform::RuntimeLibrary &curlLibrary()
{
    static zplatform::RuntimeLibrary instance(QString::fromLatin1(LibcurlFileName),
                                              Localization::rsCURLFunctionNCannotLinked);
    return instance;
}

// A variable is set only while its function is loaded. The unit's
// initialization and finalization call the global entries without looking at
// the load status; they test the variable instead, so that an entry the
// binding never reached is never called.
void clearCurlEntries()
{
#define ZNAMED(position, result, name, params) curl::name = nullptr;
#include "CurlEntries.inc"
#undef ZNAMED
}

} // namespace

void *BindLibcurlEntry(const char *name) { return curlLibrary().bindName(name); }

void LoadLibcurl()
{
    UnloadLibcurl();
    curlLibrary().load([](zplatform::RuntimeLibrary &) {
#define ZNAMED(position, result, name, params) \
    curl::name = reinterpret_cast<curl::name##_t>(BindLibcurlEntry(#name));
#include "CurlEntries.inc"
#undef ZNAMED
        // Reached only when every entry is bound. The answer is not looked at
        // here; the unit's initialization asks again and reports.
        curl::curl_global_init(CurlGlobalInitFlags);
    });
}

void UnloadLibcurl()
{
    clearCurlEntries();
    curlLibrary().unload();
}

void *LibcurlHandle() { return curlLibrary().handle(); }

quint8 LibcurlLoadStatus() { return curlLibrary().status(); }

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
