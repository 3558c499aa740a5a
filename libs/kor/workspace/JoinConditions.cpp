#include "JoinConditions.h"

#include <algorithm>

namespace korlib::workspace {

namespace {

const NodeModel *nodeWithId(const DataSourceModel &model, const std::string &id)
{
    for (const NodeModel &node : model.nodes) {
        if (node.id == id)
            return &node;
    }
    return nullptr;
}

const NodeModel *nodeWithName(const DataSourceModel &model, const std::string &name)
{
    for (const NodeModel &node : model.nodes) {
        if (node.name == name)
            return &node;
    }
    return nullptr;
}

bool hasColumn(const NodeModel &node, const std::string &column)
{
    return std::any_of(node.fields.begin(), node.fields.end(),
                       [&](const FieldModel &field) { return field.name == column; });
}

struct Resolved {
    const NodeModel *node = nullptr;
    std::string column;
};

// The node and column a side names, or none. A full display name wins over
// a column of that spelling.
Resolved resolveSide(const DataSourceModel &model, const std::string &table, const std::string &field,
                     const NodeModel *own, const NodeModel *other)
{
    if (!table.empty()) {
        const NodeModel *node = nodeWithName(model, table);
        return node && hasColumn(*node, field) ? Resolved{node, field} : Resolved{};
    }
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &column : node.fields) {
            if (column.fullName == field)
                return {&node, column.name};
        }
    }
    for (const NodeModel *node : {own, other}) {
        if (node && hasColumn(*node, field))
            return {node, field};
    }
    return {};
}

} // namespace

bool isJoinCompareOperator(std::string_view op)
{
    return op == "!=" || std::find(JoinCompareOperators.begin(), JoinCompareOperators.end(), op) !=
                             JoinCompareOperators.end();
}

std::optional<std::vector<ConditionModel>> resolveJoinConditions(const DataSourceModel &model,
                                                                 const std::string &nodeId,
                                                                 const std::vector<ConditionModel> &written,
                                                                 std::string &error)
{
    const NodeModel *joined = nodeWithId(model, nodeId);
    const NodeModel *parent = joined ? nodeWithId(model, joined->parent) : nullptr;
    if (!joined || !parent) {
        error = "The join is no longer part of the data source.";
        return std::nullopt;
    }
    // The nodes a condition may name: the joined node and those above it.
    std::vector<const NodeModel *> reachable;
    for (const NodeModel *walk = joined; walk && reachable.size() <= model.nodes.size();
         walk = nodeWithId(model, walk->parent))
        reachable.push_back(walk);

    std::vector<ConditionModel> resolved;
    for (const ConditionModel &condition : written) {
        ConditionModel made = condition;
        made.op = condition.op.empty() ? "=" : condition.op;
        if (!isJoinCompareOperator(made.op)) {
            error = "\"" + made.op + "\" cannot compare the fields of a join.";
            return std::nullopt;
        }
        const auto side = [&](const std::string &table, const std::string &field, const std::string &custom,
                              const NodeModel *own, const NodeModel *other, std::string &outTable,
                              std::string &outField) {
            if (!custom.empty())
                return true;
            if (field.empty()) {
                error = "Every condition of the join of \"" + joined->name + "\" needs a field on both sides.";
                return false;
            }
            const Resolved found = resolveSide(model, table, field, own, other);
            const std::string shown = table.empty() ? field : table + "." + field;
            if (!found.node) {
                error = "\"" + shown + "\" is not a field of the tables of the data source.";
                return false;
            }
            if (std::find(reachable.begin(), reachable.end(), found.node) == reachable.end()) {
                error = "\"" + shown + "\" cannot be compared in the join of \"" + joined->name + "\": \"" +
                        found.node->name + "\" is not joined before it.";
                return false;
            }
            outTable = found.node->name;
            outField = found.column;
            return true;
        };
        if (!side(condition.leftTable, condition.leftField, condition.leftCustom, parent, joined, made.leftTable,
                  made.leftField) ||
            !side(condition.rightTable, condition.rightField, condition.rightCustom, joined, parent,
                  made.rightTable, made.rightField))
            return std::nullopt;
        resolved.push_back(std::move(made));
    }
    return resolved;
}

} // namespace korlib::workspace
