// The charts of a workspace as objects of the store: a chart
// (WorkspaceKinds.h ChartProp), its wells (MetricProp) and the fields in
// them (ChartsChartField, FieldProp and the numbers below).
//
// A field in a well keeps what the program reads under the interface's
// numbers: 0 name, 1 full display name of its data-source field, 2 table,
// 3 identity of its data-source field, 5 aggregation, 6 field type,
// 7 dataset type, 9 whether it has a range, 11 value operation. The file
// keeps 0, 1, 3, 5, 6 and 11 under keys of their own; the table and dataset
// type are also written into the field's Extra (persistField) and read back
// from it after a file was read (reviveField), as are the others from files
// written before they had keys. The committed range lives only in Extra, as
// the member "rangeInfo" ("range" in older files).
#pragma once

#include "ChartWells.h"
#include "store/ObjectStore.h"
#include "workspace/WorkspaceService.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::charts {

using workspace::WorkspaceService;

namespace ChartFieldProp {
enum : std::int32_t {
    Name = 0,
    DisplayName = 1,
    TableName = 2,
    FieldUUID = 3,
    AggregateType = 5,
    FieldType = 6,
    DatasetType = 7,
    IsFieldRangeEnabled = 9,
    ValueOperation = 11,
    // --- GA: field wells ---
    IsFieldUsing = 12,
    // --- end GA: field wells ---
};
}

// ---- Colour-series templates: TCMChartsColorSeriesTemplate Palette1 to
// Palette8. Colours are 0x00RRGGBB.
inline constexpr std::uint32_t ColorTemplateCount = 8;
// The colours of a template; empty for Unknown or an unknown value.
std::vector<std::int32_t> templateColors(std::uint32_t templateEnum);

// ---- Ranges
struct RangeState {
    bool custom = false;
    std::string binSize;
    std::vector<std::string> stops;
    bool operator==(const RangeState &) const = default;
};

// ---- Objects (the caller holds the store's lock, exclusively to change)
std::int32_t chartTypeOf(const KorObject &chart);
ObjectElements *metricsOf(KorObject &chart);
ObjectElements *fieldsOf(KorObject &metric);
// The groups of fields that changes of type found no room for
// (ChartProp::SetAside).
ObjectElements *setAsideOf(KorObject &chart);
const ObjectElements *setAsideOf(const KorObject &chart);
std::int32_t fieldCountOf(const KorObject &metric);
KorObject *fieldAt(KorObject &chart, std::int32_t metricIndex, std::int32_t fieldIndex);
// The well index of a field of chart and its position there; false when the
// field is not one of chart's.
bool positionOf(KorObject &chart, const void *field, std::int32_t &metricIndex, std::int32_t &fieldIndex);
// The chart a field of a well belongs to; nullptr for any other object.
KorObject *chartOfField(KorObject &field);

// Writes the field's numbered properties and range into its Extra.
void persistField(KorObject &field);
// Reads them back when the numbered properties were not filled yet (after
// a file or an undo step).
void reviveField(KorObject &field);
std::optional<RangeState> rangeOf(const KorObject &field);
void setRange(KorObject &field, const std::optional<RangeState> &range);

// ---- Charts of a workspace (without the store's lock held)
// The chart behind handle when it is one of ws's; nullptr otherwise.
KorObject *chartOf(WorkspaceService &ws, const void *handle);
std::vector<KorObject *> chartsOf(WorkspaceService &ws);
// The chart at index of the workspace's list, nullptr past its end; without
// a copy of the list, so that a walk over every index stays linear.
KorObject *chartAt(WorkspaceService &ws, std::size_t index);
// New, empty wells of chart type under chart.
ObjectElements makeMetrics(KorObject *chart, std::int32_t chartType);
// Gives chart the wells of its type when it lacks them and revives its
// fields; not an edit of the user's.
void prepareChart(WorkspaceService &ws, KorObject *chart);

// What a data-source field gives a field of a well.
struct SourceField {
    std::string name;
    std::string displayName;
    std::string table;
    std::string uuid;
    std::uint32_t fieldType = 0;
    std::uint32_t datasetType = 0;
};
// The fields of a data source, in the order of sortType
// (TCMChartsFieldSortType).
std::vector<void *> dataSourceFields(WorkspaceService &ws, void *dataSource, std::uint32_t sortType);
// The fields a chart can draw from: those of the data source's rows, which
// its projection as last applied keeps (an edit waiting for Apply changes
// nothing yet).
std::vector<void *> chartableDataSourceFields(WorkspaceService &ws, void *dataSource, std::uint32_t sortType);
std::optional<SourceField> sourceFieldOf(WorkspaceService &ws, void *dataSource, void *field);
// The column of the data source's query that a field of a well reads.
std::string queryColumnOf(WorkspaceService &ws, KorObject *chart, KorObject *field);

} // namespace korlib::charts
