// The figures of one column: how many of its values are valid, empty or
// NULL, how many distinct and unique values it has, and its most frequent
// values. Pure arithmetic, no drawing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zdp {

struct Figures {
    std::string name;
    std::int64_t rows = 0;
    std::int64_t valid = 0;
    std::int64_t empty = 0;
    std::int64_t nulls = 0;
    std::int64_t distinct = 0;
    std::int64_t unique = 0;
    // Most frequent first, ties in value order; at most TopLimit.
    std::vector<std::pair<std::string, std::int64_t>> top;
    static constexpr std::size_t TopLimit = 10;
};

// A value is empty when it holds spaces only; std::nullopt is NULL.
Figures computeFigures(const std::string &name, const std::vector<std::optional<std::string>> &values);

} // namespace zdp
