// The conditions of one join of a data source's join tree as a join editor
// writes them, made into what the tree keeps and the SQL reads.
//
// An editor names a field the way its pick lists offer it: by the field's
// full display name "<node>.<column>". Older trees and the joins made from
// foreign keys name the node and the column apart; a column named alone
// belongs to the join's own side (the parent node on the left, the joined
// node on the right), else to the other side. Every field must be a column
// of the joined node or of a node above it in the tree, for the SQL can
// compare only tables that are joined before it.
//
// A side may also be a value: a number, or text in single quotes (a quote
// inside doubled). It is kept as written in the side's custom condition and
// reaches the SQL as a bound value, never as text of the statement.
//
// Pure functions over a model; no lock, no store.
#pragma once

#include "DataSourceSql.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace korlib::workspace {

// The operators a join condition may compare with, in the order an editor
// offers them.
inline constexpr std::array<const char *, 6> JoinCompareOperators = {"=", "<>", "<", "<=", ">", ">="};
// Whether op is one of them (or "!=", which files may hold for "<>").
bool isJoinCompareOperator(std::string_view op);

// The value a side's text stands for when it is one: a whole or decimal
// number, or text in single quotes; nullopt for anything else.
std::optional<SqlParameter> joinConditionValue(std::string_view text);

// The conditions written for the join of the node with identifier nodeId,
// each field resolved to its node's display name and its column, the
// operator never empty ("=" when none was written), a side written as a
// value moved to its custom condition. nullopt, with a message fit to show,
// when a condition lacks a field, names a field that is no column of the
// node or a node above it, compares two values, holds a custom condition
// that is no value, or compares with another operator.
std::optional<std::vector<ConditionModel>> resolveJoinConditions(const DataSourceModel &model,
                                                                 const std::string &nodeId,
                                                                 const std::vector<ConditionModel> &written,
                                                                 std::string &error);

} // namespace korlib::workspace
