// Finds the cipher library's SQLite for encrypted databases. The helper
// libkorcipher.so, which sits beside libkor, is loaded once with a symbol
// scope of its own so that the cipher library never takes the place of the
// system's SQLite (both export the same names). A helper or cipher library
// that cannot be loaded is said by name; plain databases never need it.
#pragma once

#include "SqliteApi.h"

#include <string>

namespace korlib::drivers {

// The Debian file of the cipher library that the helper needs.
inline constexpr const char *CipherLibraryFile = "libsqlcipher.so.0";

// The cipher library's calls, or null with why not in error.
const SqliteApi *cipherSqliteApi(std::string &error);

// The helper's path is fixed on the first call; a test points it at a file
// that is not there to see the message of a machine without the library.
void setCipherHelperPathForTesting(const std::string &path);

} // namespace korlib::drivers
