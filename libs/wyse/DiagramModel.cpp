/*
 * Resolves field columns to the sources they name and decides from that which conditions link a
 * field of one source with a field of another. SourcesMarkedBy holds the naming rules, and a link
 * counts only when each side resolves to exactly one source. One form of LinkOf resolves against a
 * source list on the spot; the other looks up parents that FillJoinConditionFieldParents must have
 * stored before. No lock is taken here, so the caller has to keep the model unchanged during a
 * call.
 */
#include "DiagramModel.h"

#include <algorithm>
#include <cctype>

namespace wyse {

ComponentVector SourcesMarkedBy(const FieldColumn &column, const ComponentVector &sources)
{
    ComponentVector marked;
    if (!column.aggregateFunc.empty() || column.isWildcard)
        return marked;
    // A set parent is final: if it is not among the given sources the result is empty, and the
    // qualifiers are not tried instead.
    if (column.parentRef) {
        if (std::find(sources.begin(), sources.end(), column.parentRef) != sources.end())
            marked.push_back(column.parentRef);
        return marked;
    }
    const StringVector &qualifiers = *column.qualifiers;
    // An unqualified field is certain only with a single source. With two or more, nothing is
    // marked, even if just one of them has such a field.
    if (qualifiers.empty()) {
        if (sources.size() == 1)
            marked.push_back(sources.front());
        return marked;
    }
    // Qualifiers are read from the back: {"db", "sales", "orders"} gives table orders and schema
    // sales, and anything further out is ignored.
    const std::string &table = qualifiers.back();
    const std::string schema = qualifiers.size() > 1 ? qualifiers[qualifiers.size() - 2] : std::string();
    for (Component *c : sources) {
        const auto *source = static_cast<const Source *>(c);
        // An alias hides the object name, so in FROM orders o the qualifier o matches and orders
        // does not. A qualifier with a schema cannot mean an alias.
        if (!source->alias.empty()) {
            if (schema.empty() && NamesEqual(source->alias, table))
                marked.push_back(c);
            continue;
        }
        if (c->kind != QBKindObjectSource)
            continue;
        const auto *object = static_cast<const ObjectSource *>(c);
        // The schema decides only when both sides state one, so sales.orders also matches a plain
        // orders in the FROM list. Several sources can match.
        if (NamesEqual(object->objectName, table) &&
            (schema.empty() || object->schema().empty() || NamesEqual(object->schema(), schema)))
            marked.push_back(c);
    }
    return marked;
}

namespace {

// The single field column of a value, or nil.
const FieldColumn *singleField(const Component *value)
{
    if (!value || value->kind != QBKindExpression)
        return nullptr;
    const ComponentVector &elements = *static_cast<const Expression *>(value)->elements;
    // The value must consist of the field alone; a.x + 1 has more than one element and makes no
    // link.
    if (elements.size() != 1 || elements.front()->kind != QBKindFieldColumn)
        return nullptr;
    return static_cast<const FieldColumn *>(elements.front());
}

Component *onlySource(const FieldColumn &column, const ComponentVector &sources)
{
    const ComponentVector marked = SourcesMarkedBy(column, sources);
    // An ambiguous name counts as unresolved, so no link is guessed between several candidates.
    return marked.size() == 1 ? marked.front() : nullptr;
}

} // namespace

namespace {

// The two field columns a condition compares, when it compares one field
// with one field.
bool fieldPair(const Condition *condition, const FieldColumn *&left, const FieldColumn *&right)
{
    if (!condition || condition->kind != QBKindCompareCondition)
        return false;
    const auto *compare = static_cast<const CompareCondition *>(condition);
    left = singleField(compare->left);
    right = singleField(compare->right);
    return left && right;
}

} // namespace

bool LinkOf(const Condition *condition, const ComponentVector &sources, FieldLink &link)
{
    const FieldColumn *left = nullptr;
    const FieldColumn *right = nullptr;
    if (!fieldPair(condition, left, right))
        return false;
    link.leftSource = onlySource(*left, sources);
    link.rightSource = onlySource(*right, sources);
    // The field names are filled in even when a source stays nil, so link is meaningful only if
    // the result is true.
    link.leftField = left->fieldName;
    link.rightField = right->fieldName;
    return link.leftSource && link.rightSource && link.leftSource != link.rightSource;
}

std::vector<Condition *> JoinConditions(const Join &join)
{
    std::vector<Condition *> conditions;
    for (Condition *node = join.condition; node; node = node->next) {
        if (node->kind == QBKindConditionBracket) {
            // A bracket inside a bracket is listed as a node of its own. fieldPair then rejects
            // it, because it is not a compare condition.
            for (Condition *inner = static_cast<ConditionBracket *>(node)->first; inner; inner = inner->next)
                conditions.push_back(inner);
        } else {
            conditions.push_back(node);
        }
    }
    return conditions;
}

void FillJoinConditionFieldParents(const Join &join, FieldParentMap &map)
{
    if (join.isUsingMode)
        return;
    for (const Condition *condition : JoinConditions(join)) {
        const FieldColumn *left = nullptr;
        const FieldColumn *right = nullptr;
        if (!fieldPair(condition, left, right))
            continue;
        // Entries are keyed by the address of the column, so the map is good only while these
        // conditions exist. A column that does not resolve to one source gets no entry, and LinkOf
        // then finds no link.
        for (const FieldColumn *column : {left, right})
            if (Component *parent = onlySource(*column, map.sources))
                map.parents[column] = parent;
    }
}

bool LinkOf(const Condition *condition, const FieldParentMap &map, FieldLink &link)
{
    const FieldColumn *left = nullptr;
    const FieldColumn *right = nullptr;
    if (!fieldPair(condition, left, right))
        return false;
    const auto parentOf = [&map](const FieldColumn *column) -> Component * {
        const auto at = map.parents.find(column);
        return at == map.parents.end() ? nullptr : at->second;
    };
    link.leftSource = parentOf(left);
    link.rightSource = parentOf(right);
    link.leftField = left->fieldName;
    link.rightField = right->fieldName;
    return link.leftSource && link.rightSource && link.leftSource != link.rightSource;
}

bool LinksFields(const Condition *condition, Component *a, const std::string &aField, Component *b,
                 const std::string &bField)
{
    const FieldColumn *left = nullptr;
    const FieldColumn *right = nullptr;
    if (!fieldPair(condition, left, right))
        return false;
    const auto is = [](const FieldColumn *c, Component *source, const std::string &field) {
        // Here a column belongs to a source by parentRef alone; qualifiers are not resolved. Both
        // orders are tried below, so b.y = a.x counts as the same link as a.x = b.y.
        return c->parentRef == source && NamesEqual(c->fieldName, field);
    };
    return (is(left, a, aField) && is(right, b, bField)) || (is(left, b, bField) && is(right, a, aField));
}

} // namespace wyse
