// Finds the cipher library's SQLite for encrypted databases. The helper
// libkorcipher.so, which sits beside libkor, is loaded once with a symbol
// scope of its own so that the cipher library never takes the place of the
// system's SQLite (both export the same names). A helper or cipher library
// that cannot be loaded is said by name; plain databases never need it.
#pragma once

#include "SqliteApi.h"

#include <span>
#include <string>
#include <string_view>

namespace korlib::drivers {

// The Debian file of the cipher library that the helper needs.
inline constexpr const char *CipherLibraryFile = "libsqlcipher.so.0";

// The cipher library's calls, or null with why not in error.
const SqliteApi *cipherSqliteApi(std::string &error);

// The file formats a connection can name: the cipher library's own (the
// Debian library's, SQLCipher 3), and the older ones it still reads and
// writes, whose names say "legacy" (a legacy file may also keep pages of
// another size than its format's usual 1024).
struct CipherFormat {
    const char *name;
    int kdfIterations; // of the key's derivation; 0 for the library's own
    bool withoutHmac;  // the pages carry no checksum
};
std::span<const CipherFormat> cipherFormats();

// How a file is encrypted: its format's settings and the page size, 0 for
// the format's usual one.
struct CipherFileFormat {
    int kdfIterations = 0;
    bool withoutHmac = false;
    int pageSize = 0;
};
// The format of a connection's cipher name and legacy page size; an empty
// or unknown name is the library's own format (the page size then does not
// apply), so that connections that name none open as they always did.
CipherFileFormat cipherFileFormatOf(std::string_view name, int legacyPageSize);

// The helper's path is fixed on the first call; a test points it at a file
// that is not there to see the message of a machine without the library.
void setCipherHelperPathForTesting(const std::string &path);

} // namespace korlib::drivers
