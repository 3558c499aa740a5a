/*
 * Opens database client libraries at run time with dlopen and keeps one handle slot per library,
 * guarded by a single mutex. load fills an empty slot from the candidate names, handle reads it,
 * and unload closes and clears it. The Oracle folder shares the mutex and is read only while
 * opening, so a new path has no effect on a library already loaded.
 */
#include "ClientLibraries.h"

#include <dlfcn.h>

#include <array>
#include <vector>
#include <mutex>

namespace korlib {

namespace {

// The Debian file names, newest interface first.
std::vector<const char *> candidates(ClientLibrary library)
{
    switch (library) {
    case ClientLibrary::MySQL: return {"libmariadb.so.3", "libmysqlclient.so.21"};
    case ClientLibrary::PostgreSQL: return {"libpq.so.5"};
    case ClientLibrary::SQLite: return {"libsqlite3.so.0"};
    case ClientLibrary::MongoDB: return {"libmongoc-1.0.so.0"};
    case ClientLibrary::ODBC: return {"libodbc.so.2"};
    case ClientLibrary::JavaScript: return {"libduktape.so.207"};
    case ClientLibrary::Oracle: return {"libclntsh.so"};
    case ClientLibrary::Count: break;
    }
    return {};
}

std::mutex lock;
std::array<void *, static_cast<std::size_t>(ClientLibrary::Count)> handles{};
std::string oraclePath;

void *&slot(ClientLibrary library) { return handles[static_cast<std::size_t>(library)]; }

// The caller must hold lock, because oraclePath is read here. The first name that opens wins.
void *openFirst(ClientLibrary library)
{
    for (const char *name : candidates(library)) {
        std::string path = name;
        if (library == ClientLibrary::Oracle && !oraclePath.empty())
            path = oraclePath + "/" + name;
        // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps
        // one client's symbols from satisfying another's.
        if (void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
            return handle;
    }
    return nullptr;
}

} // namespace

bool ClientLibraries::load(ClientLibrary library)
{
    std::lock_guard locker(lock);
    void *&handle = slot(library);
    // A failed attempt leaves the slot null, so the next call searches again.
    if (!handle)
        handle = openFirst(library);
    return handle != nullptr;
}

void ClientLibraries::unload(ClientLibrary library)
{
    std::lock_guard locker(lock);
    void *&handle = slot(library);
    if (handle)
        dlclose(handle);
    handle = nullptr;
}

void *ClientLibraries::handle(ClientLibrary library)
{
    std::lock_guard locker(lock);
    return slot(library);
}

void ClientLibraries::setOracleClientPath(const std::string &path)
{
    std::lock_guard locker(lock);
    oraclePath = path;
}

std::string ClientLibraries::oracleClientPath()
{
    std::lock_guard locker(lock);
    return oraclePath;
}

} // namespace korlib
