// What the chart entries do, one routine per entry, over the workspace of a
// form service. A nil or foreign handle, or an index outside its list,
// changes nothing and answers false, nil, zero or nothing. Every change is
// one undo step of the workspace.
#pragma once

#include "ChartModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::charts::ops {

using Service = WorkspaceService;

// ---- Charts
bool openChartDesign(Service &ws, void *chart);
// The new chart, or nil when name is empty or taken (said through the
// error routine).
void *addChart(Service &ws, const std::string &name, void *dataSource);
bool duplicateChart(Service &ws, void *chart, bool openAfterDuplicated);
std::string newChartName(Service &ws);
bool setChartName(Service &ws, void *chart, const std::string &name);
void *chartDataSource(Service &ws, void *chart);
void setChartDataSource(Service &ws, void *chart, void *dataSource);
bool updateChartType(Service &ws, void *chart, std::int32_t chartType);
std::optional<std::vector<std::int32_t>> supportedChartTypes(Service &ws, void *chart);

struct NamedField {
    std::string name;
    std::uint32_t fieldType = 0;
    std::string subInfo;
};
// The data source's fields; with rowsOnly only those its rows hold (what
// its applied projection keeps), the fields a chart of it can name.
std::vector<NamedField> dataSourceFieldList(Service &ws, void *dataSource, bool rowsOnly = false);
// The chart's measure fields by their aggregated names ("Sum(Orders.Amount)").
std::vector<NamedField> aggregatedFieldList(Service &ws, void *chart);
// The chart's own unaggregated fields by the names of their result columns:
// what a sort can name besides the aggregated values.
std::vector<NamedField> chartKeyFieldList(Service &ws, void *chart);

// ---- Colours
std::uint32_t chartColorTemplate(Service &ws, void *chart, std::uint32_t index);
void applyColorTemplate(Service &ws, void *chart, std::uint32_t templateEnum);
void resetColors(Service &ws, void *chart);

// ---- Wells and their fields
std::int32_t metricCount(Service &ws, void *chart);
const WellSpec *well(Service &ws, void *chart, std::int32_t metricIndex);
std::int32_t fieldCount(Service &ws, void *chart, std::int32_t metricIndex);
void *fieldAt(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
std::string fieldDisplayName(Service &ws, void *chart, void *field);
bool copyField(Service &ws, void *chart, void *source, std::int32_t metricIndex, std::int32_t fieldIndex,
               bool replace);
bool moveField(Service &ws, void *chart, std::int32_t fromMetric, std::int32_t fromField, std::int32_t toMetric,
               std::int32_t toField, bool swap);
bool deleteFields(Service &ws, void *chart, const std::vector<void *> &fields);
bool clearFields(Service &ws, void *chart, std::int32_t metricIndex);
bool renameField(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, const std::string &name);
std::vector<std::uint32_t> aggregateTypes(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
bool updateAggregateType(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex,
                         std::uint32_t aggregateType);
bool supportsActAsGroup(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex, bool &acting);
bool toggleActAsGroup(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
std::vector<std::uint32_t> sortCategories(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
std::vector<std::uint32_t> valueOperations(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
bool updateValueOperation(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex,
                          std::uint32_t valueOperation);

// Runs change on the field at (metricIndex, fieldIndex) of chart as one
// undoable edit of the chart, then writes the field's Extra.
bool editField(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex,
               const std::function<bool(KorObject &field, const WellSpec &well)> &change);

} // namespace korlib::charts::ops
