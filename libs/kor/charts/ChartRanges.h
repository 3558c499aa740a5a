// Ranges of the fields of a chart's wells, and what the range dialog asks:
// minimum, maximum and distinct count of a field over the real rows of its
// data source (one SQL aggregate over the data source's query, never the
// rows themselves), bin sizes, default stops and previews.
//
// A range edit is a working copy (ChartsChartFieldRangeInfo, RangeInfoProp)
// handed out by editRange and ended by exactly one updateRange or
// cancelRange; updateRange keeps the copy open when it refuses.
#pragma once

#include "ChartModel.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::charts::ranges {

using Service = WorkspaceService;

bool supportsRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
void *editRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
bool cancelRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
bool updateRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
bool removeRange(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);

// The preview lines of the stops of a range working copy.
std::string preview(std::uint32_t fieldType, std::uint32_t aggregateType, void *rangeInfo);

struct FieldStatistics {
    bool ok = false;
    std::string error;
    std::string minimum; // invariant number or ISO text; empty when the field has no values
    std::string maximum;
    std::int64_t distinct = 0;
};
// Runs the aggregates now, on the calling thread.
FieldStatistics statistics(Service &ws, KorObject *chart, KorObject *field, bool withDistinct);

// Start the work on the data thread; false when there is nothing to run it
// on. They post "ChartsChartFieldMiscInfoUpdated" (user info 1 or 2).
bool fetchDistinctCount(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);
bool updateMinMax(Service &ws, void *dataSource, void *field);
// The distinct count last fetched for a field, when there is one.
std::optional<std::int64_t> knownDistinctCount(const void *field);

// A bin size text for a numeric field: its span cut into about
// log2(distinct values) + 1 bins, rounded; empty for other fields.
std::string binSize(Service &ws, void *chart, std::int32_t metricIndex, std::int32_t fieldIndex);

// The type of the chart's field (or its data source's field) of that full
// display name; nullopt when there is none.
std::optional<std::uint32_t> fieldTypeNamed(Service &ws, void *chart, const std::string &fullDisplayName);
// Typed values and stored ones. A list holds one value per line.
std::optional<std::string> toRaw(std::uint32_t fieldType, const std::string &display);
std::string toDisplay(std::uint32_t fieldType, const std::string &raw);
bool isValidDisplay(std::uint32_t fieldType, const std::string &display, bool isList);

} // namespace korlib::charts::ranges
