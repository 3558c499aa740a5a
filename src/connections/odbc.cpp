#include "odbc.h"

#include "KnownSQLServerHosts.h"
#include "Localization.h"

#include <dlfcn.h>

namespace odbc {

namespace {

void *OdbcModule = nullptr;
TOdbcEntries BoundEntries;
std::function<QStringList()> HostSource;

template <typename T> bool Bind(T &entry, const char *name, QString &error)
{
    if (!error.isEmpty())
        return false;
    entry = reinterpret_cast<T>(dlsym(OdbcModule, name));
    if (!entry)
        error = Localization::rsMSSQLFunctionNCannotLinked.arg(QLatin1String(name));
    return entry != nullptr;
}

} // namespace

const TOdbcEntries &Entries() { return BoundEntries; }

void UnloadOdbc()
{
    BoundEntries = TOdbcEntries();
    if (OdbcModule) {
        dlclose(OdbcModule);
        OdbcModule = nullptr;
    }
}

bool IsOdbcLoaded() { return OdbcModule != nullptr; }

QString LoadOdbc()
{
    UnloadOdbc();
    // Its own namespace: the drivers it loads bring their own copies of
    // libraries the program uses too.
    OdbcModule = dlopen(OdbcLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!OdbcModule) {
        const char *reason = dlerror();
        return Localization::rsMissingRequiredLibraryN2
            .arg(QLatin1String(OdbcLibraryName), QString::fromLocal8Bit(reason ? reason : ""));
    }
    // In the order of the table; the first one missing stops the binding,
    // the ones before it stay bound.
    QString error;
#define ZELMORA_ODBC_BIND(name) Bind(BoundEntries.name, #name, error);
    ZELMORA_ODBC_ENTRIES(ZELMORA_ODBC_BIND)
#undef ZELMORA_ODBC_BIND
    return error;
}

QStringList ServerHosts() { return HostSource ? HostSource() : KnownSQLServerHosts(); }

void SetServerHostSource(std::function<QStringList()> ASource) { HostSource = std::move(ASource); }

} // namespace odbc
