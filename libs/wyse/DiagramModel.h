// What the diagram reads of the model: which sources a SELECT column stands
// for, and the field-to-field links that join conditions make.
#pragma once

#include "QueryModel.h"

#include <map>
#include <string>

namespace wyse {

// The sources of the list a field column refers to: its parent source when
// set, else every source its qualifier names (alias, else object name and
// schema), else the only source there is. A column with an aggregate marks
// nothing.
ComponentVector SourcesMarkedBy(const FieldColumn &column, const ComponentVector &sources);

// A compare condition "a.x = b.y" between two fields of two sources.
struct FieldLink {
    Component *leftSource = nullptr;
    std::string leftField;
    Component *rightSource = nullptr;
    std::string rightField;
    bool SameSources(const FieldLink &other) const
    {
        return (leftSource == other.leftSource && rightSource == other.rightSource) ||
               (leftSource == other.rightSource && rightSource == other.leftSource);
    }
};
// The link a condition makes, when it is a comparison of one field with one
// field of another source.
bool LinkOf(const Condition *condition, const ComponentVector &sources, FieldLink &link);
// Which box each field of a join's conditions belongs to. The drawer puts
// its boxes in; filling it resolves every field against them.
struct FieldParentMap {
    ComponentVector sources;
    std::map<const Component *, Component *> parents;
};
// The conditions of a join's ON chain, brackets opened one level.
std::vector<Condition *> JoinConditions(const Join &join);
void FillJoinConditionFieldParents(const Join &join, FieldParentMap &map);
// The link a condition makes by the parents of its two fields.
bool LinkOf(const Condition *condition, const FieldParentMap &map, FieldLink &link);
bool LinksFields(const Condition *condition, Component *a, const std::string &aField, Component *b,
                 const std::string &bField);

} // namespace wyse
