/*
 * Turns a result into per-column statistics in two steps: the sampling settings pick row numbers,
 * then one pass per column over those rows gathers counts and extremes. Each cell that is neither
 * NULL nor absent is reduced to a text key, and an ordered map from key to count yields the
 * distinct, unique and most frequent values. Numeric extremes are followed alongside and used only
 * if no other kind of value turned up. Nothing is kept between calls.
 */
#include "ColumnProfile.h"

#include "resultset/CellText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numeric>
#include <random>

namespace korlib::profiling {

using namespace libkorInterface;
using resultset::CellKind;
using resultset::CellView;
using resultset::TextForm;

namespace {

// The number a cell compares as, or nullopt when it has to compare as text. Integer and float
// cells count in whatever column they stand; a text counts only in a column of the number
// category, so "10" in a text column stays a text.
std::optional<double> numberOf(const CellView &cell, bool numericColumn)
{
    if (cell.kind == CellKind::Integer)
        return double(cell.integer);
    if (cell.kind == CellKind::Float)
        return cell.real;
    if (cell.kind != CellKind::Text || !numericColumn || cell.bytes.empty())
        return std::nullopt;
    // Exact numerics (NUMERIC, DECIMAL) arrive as text.
    double value = 0;
    const char *end = cell.bytes.data() + cell.bytes.size();
    const auto [stop, error] = std::from_chars(cell.bytes.data(), end, value);
    // The whole text must be consumed: "12.50" gives 12.5, while "12 kg" stops early and "1e999"
    // is out of range for a double, so both give nullopt.
    if (error != std::errc() || stop != end)
        return std::nullopt;
    return value;
}

} // namespace

std::vector<std::int32_t> sampleRows(std::int32_t rowCount, const Sampling &sampling)
{
    // The max keeps a negative row count from turning into a huge unsigned size; it gives an empty
    // list instead.
    std::vector<std::int32_t> all(std::size_t(std::max(rowCount, 0)));
    std::iota(all.begin(), all.end(), 0);
    if (sampling.mode == DatasetSamplingModeAll || rowCount <= 0)
        return all;
    std::int64_t wanted = 0;
    if (sampling.unit == DatasetSamplingUnitPercent) {
        // A rate that is not finite counts as 100 percent, and it is replaced before the clamp
        // because a NaN cannot be ordered.
        const double rate = std::clamp(std::isfinite(sampling.rate) ? sampling.rate : 100.0, 0.0, 100.0);
        // Rounded up, so that a small rate still picks a row: 10 percent of 15 rows is 1.5 and
        // gives 2.
        wanted = std::int64_t(std::ceil(double(rowCount) * rate / 100.0));
    } else {
        wanted = sampling.size;
    }
    // No more rows than there are and no fewer than none: a size of 1000 on 40 rows gives 40, a
    // negative size gives 0.
    const std::size_t n = std::size_t(std::clamp<std::int64_t>(wanted, 0, rowCount));
    switch (sampling.mode) {
    case DatasetSamplingModeFirst:
        all.resize(n);
        return all;
    case DatasetSamplingModeLast:
        return {all.end() - std::ptrdiff_t(n), all.end()};
    case DatasetSamplingModeRandom: {
        std::vector<std::int32_t> picked;
        picked.reserve(n);
        // The seed depends on the row count alone, which makes the pick repeatable for the same
        // count and n.
        std::mt19937 random(0x5A3C1E07u ^ std::uint32_t(rowCount));
        std::sample(all.begin(), all.end(), std::back_inserter(picked), n, random);
        return picked; // std::sample keeps the order of its input
    }
    default:
        return all;
    }
}

std::string valueKey(const resultset::ResultStore &store, std::int32_t row, int column)
{
    const CellView cell = store.cell(row, column);
    if (cell.kind == CellKind::Blob || cell.kind == CellKind::Text)
        return std::string(cell.bytes);
    // NULL gets the same key as an empty text, so callers test the cell's kind before they rely on
    // the key.
    if (cell.kind == CellKind::Null || cell.kind == CellKind::Absent)
        return {};
    return resultset::cellText(cell, TextForm::Full);
}

Profile computeProfile(const resultset::ResultStore &store, const Sampling &sampling)
{
    Profile profile;
    profile.totalRows = store.rowCount();
    profile.sampledRows = sampleRows(store.rowCount(), sampling);
    for (int c = 0; c < store.columnCount(); ++c) {
        const resultset::ResultColumn &definition = store.column(c);
        const bool numericColumn = definition.category() == FieldTypeCategoryNumber;
        ColumnProfile column;
        column.name = definition.displayName.empty() ? definition.name : definition.displayName;
        // The map orders keys as texts, which puts "10" before "9". That order serves as the
        // minimum and maximum only when the column is not all numbers.
        std::map<std::string, std::int64_t> counts;
        std::map<std::string, std::string> shown; // key -> display text, where they differ
        bool allNumbers = true;
        std::optional<double> low, high;
        std::optional<std::string> lowText, highText;
        for (const std::int32_t row : profile.sampledRows) {
            ++column.rows;
            const CellView cell = store.cell(row, c);
            if (cell.kind == CellKind::Null || cell.kind == CellKind::Absent) {
                ++column.nulls;
                continue;
            }
            std::string key = valueKey(store, row, c);
            if (key.empty() && cell.kind == CellKind::Text)
                ++column.empty;
            if (cell.kind == CellKind::Blob && !shown.count(key))
                shown.emplace(key, resultset::cellText(cell, TextForm::Display));
            // The first value that is no number clears allNumbers for good, and later numbers then
            // skip the comparison. The extremes keep the key of the winning cell and not the
            // converted double, so an exact decimal is shown with all its digits.
            if (const std::optional<double> number = numberOf(cell, numericColumn); number && allNumbers) {
                if (!low || *number < *low) {
                    low = number;
                    lowText = key;
                }
                if (!high || *number > *high) {
                    high = number;
                    highText = key;
                }
            } else {
                allNumbers = false;
            }
            ++counts[std::move(key)];
        }
        column.distinct = std::int64_t(counts.size());
        if (!counts.empty()) {
            if (allNumbers) {
                column.minimum = lowText;
                column.maximum = highText;
            } else {
                // Binary values have no order a user could read; their
                // display texts stand in.
                auto display = [&](const std::string &key) {
                    const auto found = shown.find(key);
                    return found == shown.end() ? key : found->second;
                };
                column.minimum = display(counts.begin()->first);
                column.maximum = display(counts.rbegin()->first);
            }
        }
        std::vector<ValueCount> all;
        all.reserve(counts.size());
        for (const auto &[key, count] : counts) {
            if (count == 1)
                ++column.unique;
            const auto found = shown.find(key);
            all.push_back({found == shown.end() ? key : found->second, count});
        }
        // counts is ordered by value, so a stable sort by count keeps equal
        // counts in ascending order of value.
        std::stable_sort(all.begin(), all.end(),
                         [](const ValueCount &a, const ValueCount &b) { return a.count > b.count; });
        // Cut only after the sort, so the most frequent values survive. distinct and unique were
        // taken from the whole map and may exceed the length of this list.
        if (all.size() > TopValueCount)
            all.resize(TopValueCount);
        column.top = std::move(all);
        profile.columns.push_back(std::move(column));
    }
    return profile;
}

} // namespace korlib::profiling
