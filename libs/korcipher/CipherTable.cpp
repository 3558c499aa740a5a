// The helper that hands libkor the SQLite calls of the cipher library.
// It is linked against the cipher library alone and loaded by libkor with
// its own symbol scope first, so every call below binds to the cipher
// library even though the system's SQLite, which exports the same names,
// is already loaded.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "drivers/SqliteApi.h"

namespace {

// The cipher library's SQLite predates the 64-bit change counters.
long long changes64(sqlite3 *db) { return sqlite3_changes(db); }
long long totalChanges64(sqlite3 *db) { return sqlite3_total_changes(db); }

const korlib::drivers::SqliteApi table = {
    korlib::drivers::SqliteApiVersion, SQLITE_SHARED_CALLS(SQLITE_CALL_ENTRY) changes64, totalChanges64, sqlite3_key,
    SQLITE_VALUE_CALLS(SQLITE_VALUE_ENTRY) SQLITE_LOCK_CALLS(SQLITE_CALL_ENTRY)
};

} // namespace

extern "C" __attribute__((visibility("default"))) const korlib::drivers::SqliteApi *korCipherSqliteApi()
{
    return &table;
}
