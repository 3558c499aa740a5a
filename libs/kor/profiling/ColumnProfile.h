// The per-column statistics of a result: how many rows were looked at, how
// many were NULL or empty, how many distinct values there are, the smallest
// and largest value and the most frequent values.
//
// Large results are profiled on a sample of their rows: all of them, the
// first or last n, or n picked at random (the same n every time for the same
// result, so that applying the same settings again gives the same figures);
// n is a count or a percentage of the rows.
#pragma once

#include "KorInterface.h"
#include "resultset/ResultStore.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace korlib::profiling {

struct Sampling {
    libkorInterface::TCMDatasetSamplingMode mode = libkorInterface::DatasetSamplingModeAll;
    libkorInterface::TCMDatasetSamplingUnit unit = libkorInterface::DatasetSamplingUnitSize;
    std::int64_t size = 1000;
    double rate = 10; // percent
};

// How many top values a column keeps.
inline constexpr std::size_t TopValueCount = 10;

struct ValueCount {
    std::string value; // the value as the grid shows it
    std::int64_t count = 0;
    bool operator==(const ValueCount &) const = default;
};

struct ColumnProfile {
    std::string name;
    std::int64_t rows = 0; // rows looked at
    std::int64_t nulls = 0;
    std::int64_t empty = 0; // empty texts (not NULL)
    std::int64_t distinct = 0; // distinct values other than NULL
    std::int64_t unique = 0; // values that occur exactly once
    // Numbers compare as numbers when every value of the column is one;
    // everything else compares by its text. Unset when all values are NULL.
    std::optional<std::string> minimum;
    std::optional<std::string> maximum;
    // Most frequent first; equal counts in ascending order of value.
    std::vector<ValueCount> top;
    bool operator==(const ColumnProfile &) const = default;
};

struct Profile {
    std::int64_t totalRows = 0;
    std::vector<std::int32_t> sampledRows; // ascending
    std::vector<ColumnProfile> columns;
};

// The rows of a result of rowCount rows that sampling picks, ascending.
std::vector<std::int32_t> sampleRows(std::int32_t rowCount, const Sampling &sampling);

Profile computeProfile(const resultset::ResultStore &store, const Sampling &sampling);

// The text a cell is counted and matched under: "" for NULL (see isNull),
// a binary value by its bytes.
std::string valueKey(const resultset::ResultStore &store, std::int32_t row, int column);

} // namespace korlib::profiling
