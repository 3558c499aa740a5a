// libvask: holds libcurl and SQLite loaded for the other in-house libraries,
// and gives paths in the form the file system takes.
#include "ZAbi.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string>

#include <dlfcn.h>

#define ZNAMED(position, result, name, params) ZABI_EXPORT result name params;
#include "VaskEntries.inc"
#undef ZNAMED

namespace {

// The libraries are opened with RTLD_GLOBAL: their symbols then serve every
// library loaded afterwards, and the handle held here keeps them resident
// until shut-down releases them, whatever the other libraries open and close.
struct HeldLibrary {
    void *handle = nullptr;

    bool open(const char *file)
    {
        close();
        handle = dlopen(file, RTLD_NOW | RTLD_GLOBAL);
        return handle != nullptr;
    }
    void close()
    {
        if (handle)
            dlclose(handle);
        handle = nullptr;
    }
};

std::mutex heldLock;
HeldLibrary curlLibrary;
HeldLibrary sqliteLibrary;

constexpr const char *CurlFile = "libcurl.so.4";
constexpr const char *SQLiteFile = "libsqlite3.so.0";

std::string toUtf8(const char16_t *text)
{
    std::string out;
    for (const char16_t *p = text; *p; ++p) {
        char32_t c = *p;
        if (c >= 0xD800 && c <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (char32_t(p[1]) - 0xDC00);
            ++p;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD; // a lone surrogate names no character
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Bytes that are not UTF-8 (a file name from an older system) become U+FFFD.
std::u16string toUtf16(const std::string &text)
{
    std::u16string out;
    const auto *p = reinterpret_cast<const unsigned char *>(text.data());
    const auto *end = p + text.size();
    while (p < end) {
        const unsigned char lead = *p;
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        char32_t c = extra == 0 ? lead : extra == 1 ? (lead & 0x1F) : extra == 2 ? (lead & 0x0F) : (lead & 0x07);
        bool valid = extra >= 0 && end - p > extra;
        for (int i = 1; valid && i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                valid = false;
            else
                c = (c << 6) | (p[i] & 0x3F);
        }
        static constexpr char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)))
            valid = false;
        if (!valid) {
            out += char16_t(0xFFFD);
            ++p;
            continue;
        }
        p += extra + 1;
        if (c >= 0x10000) {
            c -= 0x10000;
            out += char16_t(0xD800 + (c >> 10));
            out += char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out += char16_t(c);
        }
    }
    return out;
}

// Absolute (against the working folder) and cleaned of ".", ".." and doubled
// or trailing separators, without touching the disk beyond the working
// folder: the file need not exist yet.
std::string extendedPath(const std::string &path)
{
    namespace fs = std::filesystem;
    std::string result = fs::absolute(fs::path(path)).lexically_normal().string();
    while (result.size() > 1 && result.back() == '/')
        result.pop_back();
    return result;
}

} // namespace

ZBool cfLoadCurlLibrary()
{
    std::lock_guard<std::mutex> locker(heldLock);
    if (curlLibrary.handle)
        return 1;
    return curlLibrary.open(CurlFile) ? 1 : 0;
}

void cfUnloadCurlLibrary()
{
    std::lock_guard<std::mutex> locker(heldLock);
    curlLibrary.close();
}

ZBool cfLoadSQLite3Library(const char *fileName)
{
    if (!fileName || !*fileName)
        return 0;
    const char *file = std::strcmp(fileName, "sqlite3.dll") == 0 ? SQLiteFile : fileName;
    std::lock_guard<std::mutex> locker(heldLock);
    return sqliteLibrary.open(file) ? 1 : 0;
}

void cfUnloadSQLite3Library()
{
    std::lock_guard<std::mutex> locker(heldLock);
    sqliteLibrary.close();
}

void cfObtainExtendedFilePath_wchar_t(const char16_t *path, char16_t **answer)
{
    if (!answer)
        return;
    *answer = nullptr;
    if (!path || !*path)
        return;
    try {
        const std::u16string text = toUtf16(extendedPath(toUtf8(path)));
        auto *out = static_cast<char16_t *>(std::malloc((text.size() + 1) * sizeof(char16_t)));
        if (!out)
            return;
        std::memcpy(out, text.c_str(), (text.size() + 1) * sizeof(char16_t));
        *answer = out;
    } catch (...) {
        // No working folder to resolve against: no answer, the caller keeps
        // its path.
    }
}

void cfFreeString_wchar_t(char16_t *text) { std::free(text); }

// OpenSSL looks this name up in the main module only on Windows, where it
// bridges the C run-time of the program and of the TLS library. OpenSSL on
// Linux has no such link; the export is here only so that the program's
// forwarder of the same name has something to forward to, and it answers nil.
ZABI_EXPORT void *OPENSSL_Applink() { return nullptr; }
