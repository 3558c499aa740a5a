#include "SqliteCipher.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace korlib::drivers {

namespace {

const char *const HelperFile = "libkorcipher.so";

struct Loaded {
    std::mutex lock;
    bool tried = false;
    std::string helperPath; // empty: beside libkor
    const SqliteApi *api = nullptr;
    std::string error;
};

Loaded &loaded()
{
    static Loaded *const state = new Loaded; // stays loaded until the process ends
    return *state;
}

// The folder of the file that holds this code: libkor, or a test program
// that carries libkor's objects, both beside the helper.
std::string ownFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&ownFolder), &info) == 0 || !info.dli_fname)
        return {};
    return std::filesystem::path(info.dli_fname).parent_path().string();
}

void load(Loaded &state)
{
    std::string path = state.helperPath;
    if (path.empty()) {
        const std::string folder = ownFolder();
        path = folder.empty() ? std::string(HelperFile) : folder + "/" + HelperFile;
    }
    const std::string missing = std::string("Encrypted SQLite databases are not available here: the SQLite cipher "
                                            "library ") +
                                CipherLibraryFile + " could not be loaded";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The sanitizers' runtime stops the process on a library loaded with a
    // scope of its own, and without one the cipher library's calls would
    // bind to the system's SQLite: a sanitizer build has no encrypted
    // databases, and says so.
    state.error = missing + ": a build with the sanitizers cannot load it in a symbol scope of its own.";
    return;
#endif
    // Own scope first: the helper's calls bind to the cipher library, not to
    // the system's SQLite of the same names already in the process.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_DEEPBIND);
    if (!handle) {
        const char *why = dlerror();
        state.error = missing + (why ? std::string(" (") + why + ")." : std::string("."));
        return;
    }
    using Entry = const SqliteApi *(*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, "korCipherSqliteApi"));
    const SqliteApi *api = entry ? entry() : nullptr;
    if (!api || api->version != SqliteApiVersion || !api->key) {
        dlclose(handle);
        state.error = missing + ": " + HelperFile + " does not match this program.";
        return;
    }
    state.api = api;
}

} // namespace

const SqliteApi *cipherSqliteApi(std::string &error)
{
    Loaded &state = loaded();
    std::lock_guard locker(state.lock);
    if (!state.tried) {
        state.tried = true;
        load(state);
    }
    error = state.api ? std::string() : state.error;
    return state.api;
}

void setCipherHelperPathForTesting(const std::string &path)
{
    Loaded &state = loaded();
    std::lock_guard locker(state.lock);
    state.helperPath = path;
    state.tried = false;
    state.api = nullptr; // a loaded helper stays mapped; only the choice is reset
    state.error.clear();
}

namespace {

// The library's own format first: a new connection takes the first name.
// SQLCipher 2 derived its key in 4000 rounds; SQLCipher 1 did so too and
// kept no checksum on its pages.
constexpr CipherFormat Formats[] = {
    {"SQLCipher 3", 0, false},
    {"SQLCipher 2 (legacy)", 4000, false},
    {"SQLCipher 1 (legacy)", 4000, true},
};

} // namespace

std::span<const CipherFormat> cipherFormats() { return Formats; }

CipherFileFormat cipherFileFormatOf(std::string_view name, int legacyPageSize)
{
    for (const CipherFormat &format : Formats)
        if (name == format.name) {
            const bool legacy = std::string_view(format.name).find("legacy") != std::string_view::npos;
            return {format.kdfIterations, format.withoutHmac, legacy && legacyPageSize > 0 ? legacyPageSize : 0};
        }
    return {};
}

} // namespace korlib::drivers
