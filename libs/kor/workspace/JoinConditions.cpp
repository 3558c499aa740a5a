/*
 * Checks the conditions of one join and rewrites them so that each side is either a node name with
 * a column name, or a value in the custom text. The joined node's parent chain is collected first,
 * then each condition passes through one operator check and the same resolving step for its left
 * and right side. That step tries the text as a value before it looks for a field in the model.
 * The first failure ends the whole run with a message in error, so a caller gets all conditions
 * resolved or none.
 */
#include "JoinConditions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>

namespace korlib::workspace {

namespace {

// The lookups return pointers into model.nodes, so these hold only while the model stays alive and
// its node list unchanged. With duplicates the first match wins.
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
    // A named table settles the node: if it is unknown or lacks the column, nothing else is tried.
    if (!table.empty()) {
        const NodeModel *node = nodeWithName(model, table);
        return node && hasColumn(*node, field) ? Resolved{node, field} : Resolved{};
    }
    // This searches the whole model, not just the nodes the join may use, so that the caller can
    // tell an unknown field from one whose node is out of reach.
    for (const NodeModel &node : model.nodes) {
        for (const FieldModel &column : node.fields) {
            if (column.fullName == field)
                return {&node, column.name};
        }
    }
    // A bare column that both nodes have goes to own, because it is tried first.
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

std::optional<SqlParameter> joinConditionValue(std::string_view text)
{
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (text.size() >= 2 && text.front() == '\'' && text.back() == '\'') {
        std::string unquoted;
        for (std::size_t i = 1; i + 1 < text.size(); ++i) {
            if (text[i] == '\'') {
                // Only a doubled quote stands inside the text.
                if (i + 2 >= text.size() || text[i + 1] != '\'')
                    return std::nullopt;
                // Skips the first quote of the pair so that the second is appended: 'it''s' gives
                // it's, and '''' gives a single quote.
                ++i;
            }
            unquoted += text[i];
        }
        return SqlParameter(std::move(unquoted));
    }
    // A sign, digits and at most one decimal point with a digit somewhere:
    // no exponent, no hexadecimal, no infinity.
    std::size_t at = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    bool digit = false, point = false;
    for (std::size_t i = at; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])))
            digit = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    // Refuses the empty text, a lone sign and a lone point, which all pass the loop.
    if (!digit)
        return std::nullopt;
    if (!point) {
        std::int64_t whole = 0;
        // from_chars takes a leading minus but no plus, so the plus is stepped over.
        const char *begin = text.data() + (text[0] == '+' ? 1 : 0);
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), whole);
        if (error == std::errc() && end == text.data() + text.size())
            return SqlParameter(whole);
    }
    // Reached with a decimal point, or by a whole number too large for 64 bits:
    // 9223372036854775808 becomes a double. The copy gives strtod the terminating null that a
    // string_view need not have.
    return SqlParameter(std::strtod(std::string(text).c_str(), nullptr));
}

std::optional<std::vector<ConditionModel>> resolveJoinConditions(const DataSourceModel &model,
                                                                 const std::string &nodeId,
                                                                 const std::vector<ConditionModel> &written,
                                                                 std::string &error)
{
    const NodeModel *joined = nodeWithId(model, nodeId);
    const NodeModel *parent = joined ? nodeWithId(model, joined->parent) : nullptr;
    // The root of the tree is refused here too, since its parent names no node.
    if (!joined || !parent) {
        error = "The join is no longer part of the data source.";
        return std::nullopt;
    }
    // The nodes a condition may name: the joined node and those above it.
    std::vector<const NodeModel *> reachable;
    // The size bound ends the walk if the parent links form a loop.
    for (const NodeModel *walk = joined; walk && reachable.size() <= model.nodes.size();
         walk = nodeWithId(model, walk->parent))
        reachable.push_back(walk);

    std::vector<ConditionModel> resolved;
    for (const ConditionModel &condition : written) {
        // The sides are read from condition and written to made, so clearing an output never
        // changes an input still in use.
        ConditionModel made = condition;
        made.op = condition.op.empty() ? "=" : condition.op;
        if (!isJoinCompareOperator(made.op)) {
            error = "\"" + made.op + "\" cannot compare the fields of a join.";
            return std::nullopt;
        }
        const auto side = [&](const std::string &table, const std::string &field, const std::string &custom,
                              const NodeModel *own, const NodeModel *other, std::string &outTable,
                              std::string &outField, std::string &outCustom) {
            // An editor writes a value where it writes a field.
            if (table.empty() && custom.empty() && joinConditionValue(field)) {
                outCustom = field;
                outField.clear();
                return true;
            }
            // Custom text takes precedence over a table and field written beside it.
            if (!custom.empty()) {
                if (joinConditionValue(custom)) {
                    outTable.clear();
                    outField.clear();
                    return true;
                }
                error = "\"" + custom + "\" is no value a join can compare with: write a number, or text in single "
                        "quotes.";
                return false;
            }
            if (field.empty()) {
                error = "Every condition of the join of \"" + joined->name + "\" needs a field on both sides.";
                return false;
            }
            const Resolved found = resolveSide(model, table, field, own, other);
            const std::string shown = table.empty() ? field : table + "." + field;
            if (!found.node) {
                error = "\"" + shown + "\" is not a field of the tables of the data source, nor a value (a number, "
                        "or text in single quotes).";
                return false;
            }
            // Comparing addresses is enough, as both pointers come from the same model.nodes.
            if (std::find(reachable.begin(), reachable.end(), found.node) == reachable.end()) {
                error = "\"" + shown + "\" cannot be compared in the join of \"" + joined->name + "\": \"" +
                        found.node->name + "\" is not joined before it.";
                return false;
            }
            outTable = found.node->name;
            outField = found.column;
            return true;
        };
        // The parent is own on the left and the joined node on the right; this decides where a
        // bare column is looked for first.
        if (!side(condition.leftTable, condition.leftField, condition.leftCustom, parent, joined, made.leftTable,
                  made.leftField, made.leftCustom) ||
            !side(condition.rightTable, condition.rightField, condition.rightCustom, joined, parent,
                  made.rightTable, made.rightField, made.rightCustom))
            return std::nullopt;
        // Tested on made, not condition, because a value typed in the field has only now moved to
        // the custom text.
        if (!made.leftCustom.empty() && !made.rightCustom.empty()) {
            error = "A condition of the join of \"" + joined->name + "\" compares two values: one side needs a field.";
            return std::nullopt;
        }
        resolved.push_back(std::move(made));
    }
    return resolved;
}

} // namespace korlib::workspace
