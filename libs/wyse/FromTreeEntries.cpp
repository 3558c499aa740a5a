// Questions about the FROM tree of a layer that the diagram asks about its
// joins: which item a join brings in, where that item sits among brackets,
// which boxes a join condition's fields belong to, and which of a set of
// items stand on each side of a join.
#include "DiagramModel.h"
#include "EntryDeclarations.h"

#include <algorithm>

using namespace wyse;

namespace {

FromExpression *fromOf(void *fromItems)
{
    auto *c = static_cast<Component *>(fromItems);
    return c && c->kind == KindFromExpression ? static_cast<FromExpression *>(c) : nullptr;
}

bool accepts(const TQBFromItemPredicate *predicate, Component *item)
{
    return predicate && predicate->accepts && predicate->accepts(predicate->context, item) != 0;
}

// Depth first; the path holds the brackets down to the accepted item and
// the item itself.
bool findPath(const ComponentVector &items, const TQBFromItemPredicate *predicate, ComponentVector &path)
{
    for (Component *item : items) {
        path.push_back(item);
        if (accepts(predicate, item))
            return true;
        if (item->kind == QBKindSourceBracket && findPath(static_cast<SourceBracket *>(item)->items, predicate, path))
            return true;
        path.pop_back();
    }
    return false;
}

ComponentVector *outVector(void **out)
{
    if (!out)
        return nullptr;
    if (!*out)
        *out = new ComponentVector;
    return static_cast<ComponentVector *>(*out);
}

} // namespace

void *wyse_qb_findFromItem(void *fromItems, void *predicate)
{
    FromExpression *from = fromOf(fromItems);
    ComponentVector path;
    if (!from || !findPath(*from->items, static_cast<const TQBFromItemPredicate *>(predicate), path))
        return nullptr;
    return path.back();
}

void wyse_qb_collectFromItemPath(void *fromItems, void *vector, void *predicate)
{
    FromExpression *from = fromOf(fromItems);
    auto *out = static_cast<ComponentVector *>(vector);
    ComponentVector path;
    if (from && out && findPath(*from->items, static_cast<const TQBFromItemPredicate *>(predicate), path))
        out->insert(out->end(), path.begin(), path.end());
}

void *wyse_qb_getJoinNodeOfItem(void *fromItem)
{
    TQBFromItemJoinInfo info{};
    wyse_qb_getFromItemJoinInfo(fromItem, &info);
    return info.join;
}

void wyse_qb_fillJoinConditionFieldParents(void *joinNode, void *map)
{
    auto *join = static_cast<Component *>(joinNode);
    if (join && join->kind == QBKindJoin && map)
        FillJoinConditionFieldParents(*static_cast<Join *>(join), *static_cast<FieldParentMap *>(map));
}

void wyse_qb_splitItemsByJoinSide(void *sources, void *joinNode, void *items, void **leftItems, void **rightItems)
{
    // The join's right side is the item it brings in with whatever that item
    // holds; its left side is every item before it in the same list (inside
    // a bracket, the bracket's items before it).
    auto *root = static_cast<ComponentVector *>(sources);
    auto *join = static_cast<Component *>(joinNode);
    ComponentVector *left = outVector(leftItems);
    ComponentVector *right = outVector(rightItems);
    if (!root || !join || join->kind != QBKindJoin || !items || !left || !right)
        return;
    const TQBFromItemPredicate joinedBy{
        [](void *context, void *item) -> ZBool { return static_cast<Source *>(item)->join == context; }, join};
    ComponentVector path;
    if (!findPath(*root, &joinedBy, path))
        return;
    Component *joined = path.back();
    const ComponentVector &container =
        path.size() > 1 ? static_cast<SourceBracket *>(path[path.size() - 2])->items : *root;
    ComponentVector before;
    CollectSources(ComponentVector(container.begin(), std::find(container.begin(), container.end(), joined)), before);
    ComponentVector inside{joined};
    if (joined->kind == QBKindSourceBracket)
        CollectSources(static_cast<SourceBracket *>(joined)->items, inside);
    for (Component *item : *static_cast<ComponentVector *>(items)) {
        if (std::find(before.begin(), before.end(), item) != before.end())
            left->push_back(item);
        else if (std::find(inside.begin(), inside.end(), item) != inside.end())
            right->push_back(item);
    }
}
