// A stored chart as the chart data engine's question, and the chart's data.
//
// chartQueryOf reads the chart's wells, criteria lists and data source and
// the workspace's parameters once and turns them into a ChartQuerySpec and
// the source to run it on:
//   - the fields of the chart type's first group well are the dimensions,
//     those of its other group wells the series; a measure field that acts
//     as a group is a dimension too;
//   - the other measure fields are the measures, with their aggregate and
//     value operation;
//   - a group field keeps its date bucket or extract and its range;
//   - the data filters, display filters and sorts are the chart's lists;
//   - every parameter is bound as the value of its identifier.
// A result column is named as the criteria lists name it (columnNameOf).
//
// fetchChartData runs the chart on the data thread and keeps the result as
// the chart's data; the workspace then posts "ChartsChartDataFetched" with
// the row count.
#pragma once

#include "ChartDataEngine.h"
#include "ChartWells.h"
#include "store/ObjectStore.h"
#include "workspace/WorkspaceService.h"

#include <optional>
#include <string>

namespace korlib::charts {

// The label of a TCMChartsAggregateType ("Sum", "Count Distinct" ...).
std::string aggregateLabel(std::uint32_t aggregate);

// What a sort item of a chart's sort list orders by, kept as its sub-info:
// the field's own values (any other text), or one of these.
inline constexpr const char *SortSubInfoGroupValue = "Group Value";
inline constexpr const char *SortSubInfoRowTotal = "Row Total";
inline constexpr const char *SortSubInfoColumnTotal = "Column Total";
ChartSortCategory sortCategoryOfSubInfo(const std::string &subInfo);

// The name of the result column that a field of well stands for: the full
// display name of its data-source field for a group, "Sum(<that name>)" and
// the like for an aggregated value (the caller holds the store's lock).
std::string columnNameOf(const KorObject &field, const WellSpec &well);

struct ChartQuery {
    bool ok = false;
    std::string error;
    ChartQuerySpec spec;
    ChartSource source;
};
ChartQuery chartQueryOf(workspace::WorkspaceService &ws, void *chart);

// Runs the chart's query on the calling thread, keeps its result as the
// chart's data and hands it to the chart's diagram; the result, or the
// reason there is none.
ChartResult fetchChartDataNow(workspace::WorkspaceService &ws, void *chart);
// Runs the chart on the data thread, after the work posted before it; does
// nothing for a handle that is not a chart of ws. With tellFailure (the
// user opened the chart or asked for its data), a read that fails says
// why in an error box, unless the user cancelled the password prompt: the
// chart's last bars would otherwise stand as if they were fresh.
void fetchChartData(workspace::WorkspaceService &ws, void *chart, bool tellFailure = false);
// The same, only while the chart's design is open: what an edit of the
// chart calls.
void chartEdited(workspace::WorkspaceService &ws, void *chart);
// Fetches the data of every chart whose design is open (after a refresh of
// everything, an undo or a redo), or only of those that read dataSource.
void refetchOpenCharts(workspace::WorkspaceService &ws, const void *dataSource = nullptr);
// The chart's data from its last fetch; nullopt before the first one.
std::optional<ChartResult> chartData(const void *chart);

} // namespace korlib::charts
