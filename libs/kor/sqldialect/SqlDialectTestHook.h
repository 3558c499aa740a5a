// FOR TESTS ONLY: the SQL dialects and the chart statements built in them,
// reached from a test program, which cannot link libkor's inside.
//
// libkor exports one extra C function, KOR_SQL_DIALECT_TEST_SYMBOL, that
// hands over the table below; a test program finds it with dlsym after
// loading libkor. The program itself must never look the symbol up. The
// table passes the engine's own C++ types, so only programs built from the
// same sources with the same compiler may use it.
#pragma once

#include "SqlDialect.h"
#include "../charts/ChartDataSpec.h"

#include <cstdint>
#include <string>
#include <vector>

extern "C" {

// A data source of one table node named "src" (its fields are
// "src.<column>") reading table on a connection of connType.
struct KorSqlDialectTestSource {
    std::uint32_t connType = 0;
    std::string table;
    std::vector<std::string> columns;
    // A server connection; ignored for SQLite.
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    std::string database;
    // The SQLite file.
    std::string path;
};

struct KorSqlDialectTestHooks {
    // The dialect of connType, or nullptr.
    const korlib::sql::SqlDialect *(*dialect)(std::uint32_t connType);
    // The chart statement for spec over source, its marks numbered as the
    // system's, and its values in order; false with error when it cannot
    // be built.
    bool (*chartStatement)(const korlib::charts::ChartQuerySpec *spec, const KorSqlDialectTestSource *source,
                           std::string *sql, std::vector<korlib::charts::ChartValue> *parameters,
                           std::string *error);
    // Runs spec on source: on SQLite from the file, on a server through its
    // driver.
    void (*run)(const korlib::charts::ChartQuerySpec *spec, const KorSqlDialectTestSource *source,
                korlib::charts::ChartResult *result);
    // The text of a range's bin, as the chart's table shows it.
    void (*rangeLabel)(const korlib::charts::ChartRange *range, bool dateField, std::int64_t bin, std::string *label);
    // A calculated field's formula as an expression of connType's system,
    // each [name] the quoted column name; its marks numbered as the
    // system's and its values in order. False with error when the formula
    // cannot be read.
    bool (*formula)(std::uint32_t connType, const std::string *formula, std::string *sql,
                    std::vector<korlib::charts::ChartValue> *parameters, std::string *error);
};

using KorSqlDialectTestHooksFunction = const KorSqlDialectTestHooks *(*)();

} // extern "C"

#define KOR_SQL_DIALECT_TEST_SYMBOL "zelmora_kor_sql_dialect_for_tests_only"
