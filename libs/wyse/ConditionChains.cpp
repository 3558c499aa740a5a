/*
 * Edits linked chains of conditions through the rows of a Layout. BuildConditionItems flattens a
 * chain into rows that point back at its nodes; the editing calls take such rows, find the chain
 * that holds the node, copy it into a vector, change the vector and write the links back.
 * normalize then repairs the relations from the root down. An edit does not update the rows, which
 * may point at freed conditions afterwards, so the layout has to be rebuilt before its rows are
 * used again.
 */
#include "ConditionChains.h"

#include <set>

namespace wyse {

namespace {

bool isConditionKind(const Component *c)
{
    return c && (c->kind == QBKindExpression || c->kind == QBKindCompareCondition ||
                 c->kind == QBKindConditionBracket);
}

// Gives the address of the slot that holds the chain's first node, so an edit that changes the
// first node writes straight into the bracket or the clause.
Condition **headOf(Condition **root, ConditionBracket *parent) { return parent ? &parent->first : root; }

std::vector<Condition *> collect(Condition *first)
{
    std::vector<Condition *> nodes;
    for (Condition *node = first; node; node = node->next)
        nodes.push_back(node);
    return nodes;
}

// Writes the head and every next afresh from the vector and ends the last node with null. A node
// left out of the vector keeps its old next, so callers have to clear that link themselves.
void relink(Condition **head, const std::vector<Condition *> &nodes)
{
    *head = nodes.empty() ? nullptr : nodes.front();
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->next = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
}

// The first condition of a chain has no relation; any other has AND unless
// it has OR.
void normalize(Condition *first)
{
    // A former first node has no relation, so it gets AND here when an edit puts something before
    // it. Swapping the nodes of A OR B gives B AND A: B loses its OR as the new first.
    for (Condition *node = first; node; node = node->next) {
        if (node == first)
            node->logicRelation = LogicRelationNone;
        else if (node->logicRelation != LogicRelationOR)
            node->logicRelation = LogicRelationAND;
        if (node->kind == QBKindConditionBracket)
            normalize(static_cast<ConditionBracket *>(node)->first);
    }
}

void freeAlone(Condition *c)
{
    c->next = nullptr;
    delete c;
}

bool isOpening(const LayoutItem *item)
{
    return item && item->component && item->component->kind == QBKindConditionBracket;
}

// The condition a row stands for: its own, or a closing row's bracket.
Condition *nodeOf(const LayoutItem *item)
{
    if (!item || item->isPlaceholder)
        return nullptr;
    // A closing row has no component, only its partner, so both ends of a bracket lead to the same
    // node.
    if (item->component)
        return static_cast<Condition *>(item->component);
    return item->partner ? static_cast<Condition *>(item->partner->component) : nullptr;
}

// Appends rows depth first. A AND (B) becomes A at level 0, the opening row at 0, B at 1 and the
// closing row at 0. A row's parent is the bracket whose chain holds it, null on the outermost
// level; both rows of a bracket carry the outer parent, not the bracket itself.
void addChain(Layout &layout, Condition *first, std::int32_t level, ConditionBracket *parent)
{
    for (Condition *node = first; node; node = node->next) {
        auto *item = new LayoutItem(&layout);
        item->component = node;
        item->indentLevel = level;
        item->parent = parent;
        layout.items.push_back(item);
        if (node->kind != QBKindConditionBracket)
            continue;
        item->showAddButtons = false;
        auto *bracket = static_cast<ConditionBracket *>(node);
        if (bracket->first) {
            addChain(layout, bracket->first, level + 1, bracket);
        } else {
            auto *inner = new LayoutItem(&layout);
            inner->isPlaceholder = true;
            inner->indentLevel = level + 1;
            inner->parent = bracket;
            layout.items.push_back(inner);
        }
        auto *closing = new LayoutItem(&layout);
        closing->partner = item;
        closing->indentLevel = level;
        closing->parent = parent;
        layout.items.push_back(closing);
    }
}

// Rebuilds every chain without the dropped conditions and with the
// dissolved brackets' conditions in their brackets' places.
bool rebuildWithout(Condition **head, const std::set<Condition *> &drop, const std::set<Condition *> &dissolve,
                    std::vector<Condition *> &freed)
{
    bool changed = false;
    std::vector<Condition *> kept;
    for (Condition *node : collect(*head)) {
        // A dropped node goes whole, without a descent into it. It is only noted here and freed by
        // removeAndDissolve once all chains are relinked.
        if (drop.count(node)) {
            freed.push_back(node);
            changed = true;
            continue;
        }
        if (node->kind == QBKindConditionBracket) {
            auto *bracket = static_cast<ConditionBracket *>(node);
            // The recursion stands left of the || so that it runs even when changed is already
            // true. It also comes before the dissolving, so only the surviving inner conditions
            // are lifted out.
            changed = rebuildWithout(&bracket->first, drop, dissolve, freed) || changed;
            if (dissolve.count(node)) {
                std::vector<Condition *> inner = collect(bracket->first);
                // The first survivor takes over the bracket's relation. Dropping B and dissolving
                // the bracket in A OR (B AND C) leaves C first inside, and C's AND becomes the
                // bracket's OR: A OR C.
                if (!inner.empty())
                    inner.front()->logicRelation = bracket->logicRelation;
                kept.insert(kept.end(), inner.begin(), inner.end());
                // Emptied before it is freed, since its conditions now belong to the outer chain.
                bracket->first = nullptr;
                freed.push_back(node);
                changed = true;
                continue;
            }
        }
        kept.push_back(node);
    }
    relink(head, kept);
    return changed;
}

bool removeAndDissolve(Condition **root, const std::set<Condition *> &drop, const std::set<Condition *> &dissolve)
{
    std::vector<Condition *> freed;
    const bool changed = rebuildWithout(root, drop, dissolve, freed);
    for (Condition *c : freed)
        freeAlone(c);
    normalize(*root);
    return changed;
}

std::set<Condition *> bracketsOf(const std::vector<LayoutItem *> &items)
{
    std::set<Condition *> brackets;
    for (const LayoutItem *item : items)
        if (isOpening(item) || (item && !item->isPlaceholder && !item->component && item->partner))
            brackets.insert(nodeOf(item));
    return brackets;
}

// The sibling conditions that a contiguous, balanced run of rows covers,
// and the bracket whose chain holds them.
bool groupRun(const Layout &layout, const std::vector<LayoutItem *> &items, ConditionBracket *&parent,
              std::vector<Condition *> &run)
{
    std::vector<std::int32_t> indexes;
    for (const LayoutItem *item : items) {
        const std::int32_t index = layout.indexOf(item);
        if (index < 0)
            return false;
        indexes.push_back(index);
    }
    // Order and repeats do not matter: 3, 1, 2, 2 becomes 1, 2, 3, while 1, 3 fails the gap test
    // below.
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    if (indexes.empty())
        return false;
    for (std::size_t k = 0; k < indexes.size(); ++k)
        if (indexes[k] != indexes.front() + static_cast<std::int32_t>(k))
            return false;
    const LayoutItem *first = layout.items[static_cast<std::size_t>(indexes.front())];
    const std::int32_t level = first->indentLevel;
    std::set<const LayoutItem *> inRun;
    for (std::int32_t index : indexes)
        inRun.insert(layout.items[static_cast<std::size_t>(index)]);
    run.clear();
    // The first row sets the level. With A, (, B, ), C as rows 0 to 4, selecting 2 and 3 fails
    // because the closing row lies at level 0, below B's 1; selecting 1 to 3 yields the bracket
    // alone. A placeholder is refused, so a bracket that is still empty cannot be grouped.
    for (const LayoutItem *item : inRun) {
        if (item->isPlaceholder || item->indentLevel < level)
            return false;
        if (!item->component && !inRun.count(item->partner))
            return false;
    }
    // inRun is ordered by address, so the layout is walked again to collect the conditions in row
    // order.
    for (const LayoutItem *item : layout.items) {
        if (!inRun.count(item))
            continue;
        if (isOpening(item)) {
            // Its closing row must be in the run as well.
            const bool closed = std::any_of(inRun.begin(), inRun.end(),
                                            [&](const LayoutItem *other) { return other->partner == item; });
            if (!closed)
                return false;
        }
        if (item->indentLevel == level && item->component)
            run.push_back(static_cast<Condition *>(item->component));
    }
    parent = first->parent;
    return !run.empty();
}

} // namespace

Condition **ConditionClauseRoot(Statement &statement, std::int32_t clause)
{
    switch (clause) {
    case QBClauseWHERE:
        return &statement.where.first;
    case QBClauseHAVING:
        return &statement.having.first;
    default:
        return nullptr;
    }
}

void BuildConditionItems(Layout &layout)
{
    layout.clear();
    addChain(layout, layout.first, 0, nullptr);
    // Stands for the end of the outermost chain, so even an empty chain has one row.
    auto *placeholder = new LayoutItem(&layout);
    placeholder->isPlaceholder = true;
    layout.items.push_back(placeholder);
}

bool ChainContains(const Condition *first, const Component *component)
{
    for (const Condition *node = first; node; node = node->next) {
        if (node == component)
            return true;
        if (node->kind == QBKindConditionBracket &&
            ChainContains(static_cast<const ConditionBracket *>(node)->first, component))
            return true;
    }
    return false;
}

bool InsertConditionAtItem(Condition **root, const LayoutItem *item, bool before, Condition *condition)
{
    // A condition that is already linked or already in the chain is refused, since linking it
    // again could tie the list into a loop. On false the caller still holds the condition.
    if (!root || !isConditionKind(condition) || condition->next || ChainContains(*root, condition))
        return false;
    Condition **head = headOf(root, item ? item->parent : nullptr);
    const Condition *anchor = nullptr; // insert before it; nil for the chain's end
    bool afterAnchor = false;
    if (item && !item->isPlaceholder) {
        auto *node = nodeOf(item);
        if (!node)
            return false;
        // After an opening row means first inside the bracket, before a closing row means last
        // inside it; the other two sides mean beside the bracket. In an empty bracket the anchor
        // is null, and the end of the chain is the same place.
        if (isOpening(item) && !before) {
            head = &static_cast<ConditionBracket *>(node)->first;
            anchor = *head;
        } else if (!item->component && before) {
            head = &static_cast<ConditionBracket *>(node)->first;
        } else {
            anchor = node;
            afterAnchor = !before;
        }
    }
    std::vector<Condition *> nodes = collect(*head);
    auto at = nodes.end();
    if (anchor) {
        at = std::find(nodes.begin(), nodes.end(), anchor);
        if (at == nodes.end())
            return false;
        if (afterAnchor)
            ++at;
    }
    nodes.insert(at, condition);
    relink(head, nodes);
    normalize(*root);
    return true;
}

bool ReplaceConditionAtItem(Condition **root, const LayoutItem *item, Condition *replacement, bool release)
{
    if (!root || !item || !item->component || !isConditionKind(replacement))
        return false;
    auto *old = static_cast<Condition *>(item->component);
    if (old == replacement)
        return ChainContains(*root, old);
    if (ChainContains(*root, replacement))
        return false;
    Condition **head = headOf(root, item->parent);
    std::vector<Condition *> nodes = collect(*head);
    const auto at = std::find(nodes.begin(), nodes.end(), old);
    if (at == nodes.end())
        return false;
    *at = replacement;
    // The replacement keeps its own relation as far as normalize allows; the former condition's is
    // not copied. Without release the former condition is left to the caller, unlinked.
    old->next = nullptr;
    relink(head, nodes);
    normalize(*root);
    if (release)
        delete old;
    return true;
}

bool RemoveConditionItems(Condition **root, const std::vector<LayoutItem *> &items)
{
    if (!root)
        return false;
    std::set<Condition *> drop;
    for (const LayoutItem *item : items)
        if (item && item->component && !isOpening(item))
            drop.insert(static_cast<Condition *>(item->component));
    const std::set<Condition *> dissolve = bracketsOf(items);
    if (drop.empty() && dissolve.empty())
        return false;
    return removeAndDissolve(root, drop, dissolve);
}

bool MoveConditionItem(Condition **root, Layout &layout, const LayoutItem *item, std::int64_t newIndex)
{
    Condition *node = nodeOf(item);
    const auto count = static_cast<std::int64_t>(layout.items.size());
    if (!root || !node || newIndex < 0 || newIndex > count)
        return false;
    // A group moves whole, and never into itself.
    std::int32_t firstRow = layout.indexOf(item), lastRow = firstRow;
    // A bracket spans its opening to its closing row. If these are rows 1 and 3, targets 1 to 3
    // are refused: 1 is where it stands, and before 2 or 3 is inside it.
    if (node->kind == QBKindConditionBracket)
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(layout.items.size()); ++i)
            if (nodeOf(layout.items[static_cast<std::size_t>(i)]) == node) {
                firstRow = std::min(firstRow, i);
                lastRow = std::max(lastRow, i);
            }
    if (newIndex > firstRow && newIndex <= lastRow)
        return false;
    if (newIndex == firstRow)
        return false;
    const LayoutItem *target = newIndex < count ? layout.items[static_cast<std::size_t>(newIndex)] : nullptr;
    Condition **head = headOf(root, item->parent);
    std::vector<Condition *> nodes = collect(*head);
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    if (at == nodes.end())
        return false;
    const auto oldPosition = at - nodes.begin();
    nodes.erase(at);
    relink(head, nodes);
    // InsertConditionAtItem refuses a node with a next, so the link is cut first.
    node->next = nullptr;
    if (InsertConditionAtItem(root, target, true, node))
        return true;
    nodes.insert(nodes.begin() + oldPosition, node);
    relink(head, nodes);
    normalize(*root);
    return false;
}

bool MoveConditionItemBy(Condition **root, const LayoutItem *item, int step)
{
    Condition *node = nodeOf(item);
    if (!root || !node)
        return false;
    Condition **head = headOf(root, item->parent);
    std::vector<Condition *> nodes = collect(*head);
    const auto at = std::find(nodes.begin(), nodes.end(), node);
    if (at == nodes.end())
        return false;
    const auto from = at - nodes.begin();
    const auto to = from + step;
    if (to < 0 || to >= static_cast<std::ptrdiff_t>(nodes.size()))
        return false;
    // A swap, not a shift: in A, B, C a step of 2 from A gives C, B, A.
    std::swap(nodes[static_cast<std::size_t>(from)], nodes[static_cast<std::size_t>(to)]);
    relink(head, nodes);
    normalize(*root);
    return true;
}

bool CanGroupConditionItems(const Layout &layout, const std::vector<LayoutItem *> &items)
{
    ConditionBracket *parent = nullptr;
    std::vector<Condition *> run;
    return groupRun(layout, items, parent, run);
}

bool GroupConditionItems(Condition **root, const Layout &layout, const std::vector<LayoutItem *> &items)
{
    ConditionBracket *parent = nullptr;
    std::vector<Condition *> run;
    if (!root || !groupRun(layout, items, parent, run))
        return false;
    Condition **head = headOf(root, parent);
    std::vector<Condition *> nodes = collect(*head);
    const auto at = std::find(nodes.begin(), nodes.end(), run.front());
    // The rows may be older than the chain, so the run must still stand there in one piece and in
    // order before anything is changed.
    if (at == nodes.end() || nodes.end() - at < static_cast<std::ptrdiff_t>(run.size()) ||
        !std::equal(run.begin(), run.end(), at))
        return false;
    auto *bracket = new ConditionBracket;
    // The bracket takes the relation that joined the run to what stands before it. In A OR B AND
    // C, grouping B and C gives A OR (B AND C): the bracket gets OR, and normalize takes it from
    // B.
    bracket->logicRelation = run.front()->logicRelation;
    const auto position = at - nodes.begin();
    nodes.erase(at, at + static_cast<std::ptrdiff_t>(run.size()));
    nodes.insert(nodes.begin() + position, bracket);
    relink(&bracket->first, run);
    relink(head, nodes);
    normalize(*root);
    return true;
}

bool CanUngroupConditionItems(const std::vector<LayoutItem *> &items) { return !bracketsOf(items).empty(); }

bool UngroupConditionItems(Condition **root, const std::vector<LayoutItem *> &items)
{
    const std::set<Condition *> dissolve = bracketsOf(items);
    if (!root || dissolve.empty())
        return false;
    return removeAndDissolve(root, {}, dissolve);
}

} // namespace wyse
