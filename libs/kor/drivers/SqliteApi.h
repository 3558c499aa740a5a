// The SQLite calls the SQLite driver makes, as one table of function
// pointers. A plain database goes through the system's SQLite; an encrypted
// one through the cipher library, which exports the same names and is
// therefore reached through a helper library loaded on its own (see
// SqliteCipher.h), never linked into libkor.
//
// The table is a plain C layout: the helper fills it with its own build of
// the same declarations.
#pragma once

#include <cstdint>

struct sqlite3;
struct sqlite3_mutex;
struct sqlite3_stmt;

namespace korlib::drivers {

// A value of a row's cell, as the calls below take it.
struct SqliteValue;

// Raised whenever the table grows, so that a stale helper is refused.
inline constexpr std::uint32_t SqliteApiVersion = 4;

struct SqliteApi {
    std::uint32_t version;
    int (*open_v2)(const char *, sqlite3 **, int, const char *);
    int (*close_v2)(sqlite3 *);
    int (*exec)(sqlite3 *, const char *, int (*)(void *, int, char **, char **), void *, char **);
    const char *(*errmsg)(sqlite3 *);
    const char *(*errstr)(int);
    int (*extended_result_codes)(sqlite3 *, int);
    void (*progress_handler)(sqlite3 *, int, int (*)(void *), void *);
    int (*busy_handler)(sqlite3 *, int (*)(void *, int), void *);
    void (*interrupt)(sqlite3 *);
    int (*get_autocommit)(sqlite3 *);
    int (*limit)(sqlite3 *, int, int);
    long long (*last_insert_rowid)(sqlite3 *);
    int (*prepare_v2)(sqlite3 *, const char *, int, sqlite3_stmt **, const char **);
    int (*finalize)(sqlite3_stmt *);
    int (*step)(sqlite3_stmt *);
    int (*stmt_readonly)(sqlite3_stmt *);
    int (*bind_parameter_count)(sqlite3_stmt *);
    int (*bind_text64)(sqlite3_stmt *, int, const char *, unsigned long long, void (*)(void *), unsigned char);
    int (*bind_blob64)(sqlite3_stmt *, int, const void *, unsigned long long, void (*)(void *));
    int (*bind_int64)(sqlite3_stmt *, int, long long);
    int (*bind_double)(sqlite3_stmt *, int, double);
    int (*bind_null)(sqlite3_stmt *, int);
    int (*bind_zeroblob)(sqlite3_stmt *, int, int);
    int (*column_count)(sqlite3_stmt *);
    int (*column_type)(sqlite3_stmt *, int);
    const unsigned char *(*column_text)(sqlite3_stmt *, int);
    const void *(*column_blob)(sqlite3_stmt *, int);
    int (*column_bytes)(sqlite3_stmt *, int);
    long long (*column_int64)(sqlite3_stmt *, int);
    double (*column_double)(sqlite3_stmt *, int);
    const char *(*column_name)(sqlite3_stmt *, int);
    const char *(*column_decltype)(sqlite3_stmt *, int);
    const char *(*column_database_name)(sqlite3_stmt *, int);
    const char *(*column_table_name)(sqlite3_stmt *, int);
    const char *(*column_origin_name)(sqlite3_stmt *, int);
    int (*reset)(sqlite3_stmt *);
    int (*clear_bindings)(sqlite3_stmt *);
    // Not in the cipher library's older SQLite, which counts in int.
    long long (*changes64)(sqlite3 *);
    long long (*total_changes64)(sqlite3 *);
    // The cipher library's only: sets the key of a database just opened
    // (the bytes as given, never part of any SQL text). Null in the plain
    // table.
    int (*key)(sqlite3 *, const void *, int);
    // A cell read through its value takes the connection's lock once, where
    // each column_ call takes it again.
    SqliteValue *(*column_value)(sqlite3_stmt *, int);
    int (*value_type)(SqliteValue *);
    const unsigned char *(*value_text)(SqliteValue *);
    const void *(*value_blob)(SqliteValue *);
    int (*value_bytes)(SqliteValue *);
    long long (*value_int64)(SqliteValue *);
    double (*value_double)(SqliteValue *);
    // The connection's own lock, which every call above takes: held across
    // a run of calls, each call takes it again without an atomic operation.
    // Null (and the two calls then do nothing) on a connection opened
    // without it.
    sqlite3_mutex *(*db_mutex)(sqlite3 *);
    void (*mutex_enter)(sqlite3_mutex *);
    void (*mutex_leave)(sqlite3_mutex *);
};

// The calls both libraries have under the same name, in the order of the
// table above: SQLITE_SHARED_CALLS(X) expands X(name) for each, so both
// tables are filled from this one list.
#define SQLITE_SHARED_CALLS(X)                                                                                     \
    X(open_v2) X(close_v2) X(exec) X(errmsg) X(errstr) X(extended_result_codes) X(progress_handler)                \
    X(busy_handler) X(interrupt) X(get_autocommit) X(limit) X(last_insert_rowid) X(prepare_v2) X(finalize) X(step) \
    X(stmt_readonly) X(bind_parameter_count) X(bind_text64) X(bind_blob64) X(bind_int64) X(bind_double)           \
    X(bind_null) X(bind_zeroblob) X(column_count) X(column_type) X(column_text) X(column_blob) X(column_bytes)     \
    X(column_int64) X(column_double) X(column_name) X(column_decltype) X(column_database_name)                     \
    X(column_table_name) X(column_origin_name) X(reset) X(clear_bindings)
#define SQLITE_CALL_ENTRY(name) sqlite3_##name,
// The calls on a cell's value, last in the table. The two headers name the
// value's struct differently; the calls are the same.
#define SQLITE_VALUE_CALLS(X) \
    X(column_value) X(value_type) X(value_text) X(value_blob) X(value_bytes) X(value_int64) X(value_double)
#define SQLITE_VALUE_ENTRY(name) reinterpret_cast<decltype(korlib::drivers::SqliteApi::name)>(sqlite3_##name),
// The calls on the connection's lock, after those on a value.
#define SQLITE_LOCK_CALLS(X) X(db_mutex) X(mutex_enter) X(mutex_leave)

// The table over the system's SQLite.
const SqliteApi &plainSqliteApi();

} // namespace korlib::drivers
