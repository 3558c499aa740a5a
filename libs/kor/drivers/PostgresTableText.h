// Reading the texts PostgreSQL gives for a table's partitioning (the key
// definition of pg_get_partkeydef, a partition's bound of pg_get_expr of
// relpartbound) and for its rules (pg_get_ruledef).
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

// "CREATE RULE r AS ON UPDATE TO t WHERE old.a > 0 DO INSTEAD NOTHING;":
// the condition ("old.a > 0", empty without WHERE) and the command
// ("NOTHING"), each without outer blanks and the closing semicolon.
struct RuleParts {
    std::string condition, command;
};
RuleParts ruleParts(const std::string &definition);

} // namespace korlib::drivers::postgres
