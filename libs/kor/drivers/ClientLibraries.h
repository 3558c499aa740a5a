// The database client libraries libkor's drivers stand on. Start-up asks
// whether each is on the machine; the answer comes from loading it for real.
#pragma once

#include <string>

namespace korlib {

enum class ClientLibrary { MySQL, PostgreSQL, SQLite, MongoDB, ODBC, JavaScript, Oracle, Count };

class ClientLibraries {
public:
    // Loads the library (once; later calls answer from the first) and says
    // whether it is there.
    static bool load(ClientLibrary library);
    static void unload(ClientLibrary library);
    // The module handle while loaded, else nullptr.
    static void *handle(ClientLibrary library);

    // The Oracle client is not found by the system's search but by the path
    // the program hands over; an empty path means "use the system's search".
    static void setOracleClientPath(const std::string &path);
    static std::string oracleClientPath();
};

} // namespace korlib
