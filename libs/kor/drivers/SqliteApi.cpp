/*
 * Fills one static table with the linked SQLite's functions by position, so entries must keep the
 * struct's field order.
 */
#include "SqliteApi.h"

#include <sqlite3.h>

namespace korlib::drivers {

const SqliteApi &plainSqliteApi()
{
    static const SqliteApi table = {
        SqliteApiVersion, SQLITE_SHARED_CALLS(SQLITE_CALL_ENTRY) sqlite3_changes64, sqlite3_total_changes64, nullptr,
        SQLITE_VALUE_CALLS(SQLITE_VALUE_ENTRY) SQLITE_LOCK_CALLS(SQLITE_CALL_ENTRY)
    };
    return table;
}

} // namespace korlib::drivers
