#include "ResourceLibraries.h"

#include "RuntimeLibrary.h"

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

} // namespace

void LoadResvista() { resvista().load({}); }

void LoadResgrid() { resgrid().load({}); }

void UnloadResvista() { resvista().unload(); }

void UnloadResgrid() { resgrid().unload(); }

void *ResvistaHandle() { return resvista().handle(); }

quint8 ResvistaLoadStatus() { return resvista().status(); }

void *ResgridHandle() { return resgrid().handle(); }

quint8 ResgridLoadStatus() { return resgrid().status(); }
