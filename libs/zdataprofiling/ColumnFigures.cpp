/*
 * Sorts each value into NULL, blank or valid in one pass, then derives the distinct, unique and
 * top figures from a count per valid value, so that rows equals valid plus empty plus nulls.
 */
#include "ColumnFigures.h"

#include <algorithm>
#include <map>

namespace zdp {

Figures computeFigures(const std::string &name, const std::vector<std::optional<std::string>> &values)
{
    Figures figures;
    figures.name = name;
    figures.rows = std::int64_t(values.size());
    std::map<std::string, std::int64_t> counts;
    for (const auto &value : values) {
        if (!value) {
            ++figures.nulls;
            continue;
        }
        if (value->find_first_not_of(" \t\r\n") == std::string::npos) {
            ++figures.empty;
            continue;
        }
        ++figures.valid;
        ++counts[*value];
    }
    figures.distinct = std::int64_t(counts.size());
    std::vector<std::pair<std::string, std::int64_t>> ordered(counts.begin(), counts.end());
    for (const auto &entry : ordered)
        if (entry.second == 1)
            ++figures.unique;
    // The map delivers values in ascending order and a stable sort keeps that order among equal
    // counts, so ties come out the same each time.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    if (ordered.size() > Figures::TopLimit)
        ordered.resize(Figures::TopLimit);
    figures.top = std::move(ordered);
    return figures;
}

} // namespace zdp
