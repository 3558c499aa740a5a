// The chart data engine: from a data source's rows to a chart's table.
//
// The whole pipeline is one statement over the data source's query, in the
// SQL of the source's system (SQLite, PostgreSQL, MySQL or MariaDB), so the
// rows never leave the database: the data filters become the WHERE
// condition, dimensions and series become GROUP BY keys (date buckets and
// extracts in the dialect's date functions, ranges as bin numbers), measures
// become aggregates, display filters a condition on the groups, value
// operations and grand-total sorts window functions. First and Last, and
// Median where the system has no median aggregate, are window functions
// over the groups too. Identifiers are always quoted by the dialect's rule
// and every value is bound. Every system gives the same table for the same
// rows.
//
// NULL follows SQL: aggregates skip it (First and Last take the first and
// last value that is not NULL), a NULL dimension value is a group of its own
// and sorts first, a NULL date or range value falls into that group.
#pragma once

#include "ChartDataSpec.h"
#include "KorCallbacks.h"
#include "drivers/Driver.h"
#include "workspace/DataSourceSql.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace korlib::workspace {
class WorkspaceService;
}

namespace korlib::charts {

// Where the rows come from: a data source and its database file, or the
// connection of its server when server.connType is a server system.
struct ChartSource {
    workspace::DataSourceModel model;
    std::string databasePath;
    drivers::ConnectionSettings server;
    // The connection object, its settings object and the routine that asks
    // for its secrets, when the rows come from a connection of a
    // workspace: a server that refuses the secrets has them asked again.
    void *serverObject = nullptr;
    const void *settingsObject = nullptr;
    KorPopAskConnPasswordDialogFn ask = nullptr;
};

// The statement for spec over the data source's rows; ok false with a
// message fit to show when spec cannot be turned into SQL.
struct ChartStatement {
    bool ok = false;
    std::string error;
    workspace::SqlFragment statement;
};
// The statement keeps "?" for its values (dialect.numberedPlaceholders).
ChartStatement buildChartStatement(const ChartQuerySpec &spec, const workspace::DataSourceModel &model,
                                   const sql::SqlDialect &dialect = sql::sqliteDialect());

// Runs spec on the source. A failing data source gives its error and no
// rows; an empty one an empty table.
ChartResult runChartQuery(const ChartQuerySpec &spec, const ChartSource &source);

// The same for a chart of an open workspace: keep receives the result, the
// chart's diagram in the charts library gets it (ChartDiagrams.h), and then
// the workspace posts "ChartsChartDataFetched" for the chart with the number
// of rows, so that whoever is told finds the new data. The caller keeps ws
// alive during the call; once the program deleted its form service, the
// result is only kept.
ChartResult runChartOfWorkspace(workspace::WorkspaceService &ws, void *chart, const ChartQuerySpec &spec,
                                const ChartSource &source,
                                const std::function<void(const ChartResult &)> &keep = {});

// ---- Range stops

// The Julian day number of an invariant date or date-time text
// ("yyyy-mm-dd", "yyyy-mm-dd hh:nn[:ss[.zzz]]", also with "T").
std::optional<double> rangeStopFromIsoText(std::string_view text);
// The stop of a period as the time record holds it: year alone (Year),
// year and quarter 1-4 (Quarter), or year and month 1-12 (Month); the
// period's first day. nullopt for other aggregates or parts out of range.
std::optional<double> rangeStopFromTimeRecord(ChartAggregate aggregate, int year, int part);
// A stop as invariant text: a number in the shortest form that reads back
// the same, a date as "yyyy-mm-dd" or "yyyy-mm-dd hh:nn:ss".
std::string rangeStopText(double stop, bool dateField);
// The text of bin number bin of range: "[a, b)", "<s0" or ">=sn".
std::string rangeLabel(const ChartRange &range, bool dateField, std::int64_t bin);

} // namespace korlib::charts
