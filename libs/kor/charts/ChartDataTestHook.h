// FOR TESTS ONLY: the chart data engine reached from a test or benchmark
// program, which cannot link libkor's inside.
//
// libkor exports one extra C function, KOR_CHART_DATA_TEST_SYMBOL, that
// hands over the table below; a test program finds it with dlsym after
// loading libkor. The program itself must never look the symbol up. The
// table passes the engine's own C++ types, so only programs built from the
// same sources with the same compiler may use it.
#pragma once

#include "ChartDataSpec.h"

extern "C" {

struct KorChartDataTestHooks {
    // Runs spec on a data source of one query node named "src" (its fields
    // are "src.<column>") whose SQL is sourceSql, on the SQLite file at path.
    void (*run)(const korlib::charts::ChartQuerySpec *spec, const char *path, const char *sourceSql,
                korlib::charts::ChartResult *result);
    // rangeStopFromIsoText, rangeStopFromTimeRecord: false when there is no stop.
    bool (*stopFromIsoText)(const char *text, double *stop);
    bool (*stopFromTimeRecord)(std::uint32_t aggregate, int year, int part, double *stop);
    // The data of a chart of a workspace from its last fetch; false before
    // the first one.
    bool (*chartData)(const void *chart, korlib::charts::ChartResult *result);
    // run, with the query node on a database server of system connType
    // (a TCCConnType) instead of a SQLite file.
    void (*runOnServer)(const korlib::charts::ChartQuerySpec *spec, std::uint32_t connType, const char *host,
                        int port, const char *user, const char *password, const char *database,
                        const char *sourceSql, korlib::charts::ChartResult *result);
};

using KorChartDataTestHooksFunction = const KorChartDataTestHooks *(*)();

} // extern "C"

#define KOR_CHART_DATA_TEST_SYMBOL "zelmora_kor_chart_data_for_tests_only"
