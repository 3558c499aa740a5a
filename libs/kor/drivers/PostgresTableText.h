// Reading the texts PostgreSQL gives for a table's partitioning: the key
// definition (pg_get_partkeydef) and a partition's bound (pg_get_expr of
// relpartbound).
#pragma once

#include <string>
#include <vector>

namespace korlib::drivers::postgres {

// The parts of a comma-separated list, split only at the commas outside
// parentheses and quotes, each without its outer blanks.
std::vector<std::string> splitTopLevel(const std::string &text);

// "RANGE (logdate)" or "LIST (a, lower(b))": the strategy (1 list, 2 range,
// 3 hash, 0 for anything else) and the key's columns or expressions.
int partitionStrategy(const std::string &keyDefinition);
std::vector<std::string> partitionKeys(const std::string &keyDefinition);

// "FOR VALUES IN (1, 2)" gives the listed values; "FOR VALUES FROM (a) TO
// (b)" the two ends of the range; DEFAULT and hash bounds give nothing.
struct PartitionBound {
    std::vector<std::string> listValues, rangeFrom, rangeTo;
};
PartitionBound partitionBound(const std::string &bound);

} // namespace korlib::drivers::postgres
