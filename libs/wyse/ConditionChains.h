// Edits of a condition chain (WHERE, HAVING) by the rows of its layout. A
// chain is a list of conditions linked by their next node; a bracket holds a
// chain of its own. The relation that joins two conditions is kept on the
// second one; after every edit the first condition of each chain has none and
// every other one has at least AND. Every routine answers whether it changed
// the chain; a request it cannot carry out changes nothing.
#pragma once

#include "ListLayout.h"

namespace wyse {

// The place of the first condition of a clause of the statement; nil for a
// clause that is no condition chain.
Condition **ConditionClauseRoot(Statement &statement, std::int32_t clause);

// Rebuilds the layout's items from its chain.
void BuildConditionItems(Layout &layout);

// Whether the component stands anywhere in the chain (inside brackets too).
bool ChainContains(const Condition *first, const Component *component);

// Puts a new condition, expression or bracket before or after the row (at
// the end of the clause for a nil item).
bool InsertConditionAtItem(Condition **root, const LayoutItem *item, bool before, Condition *condition);
// Puts replacement in the place of the row's condition; the former one is
// freed when release is set (what it holds goes with it).
bool ReplaceConditionAtItem(Condition **root, const LayoutItem *item, Condition *replacement, bool release);
// Removes the rows: a condition row frees its condition; a bracket row
// dissolves its bracket, whose conditions take its place.
bool RemoveConditionItems(Condition **root, const std::vector<LayoutItem *> &items);
// Moves the row's condition (a bracket row: the whole group) to stand before
// the row at newIndex (the end for the count).
bool MoveConditionItem(Condition **root, Layout &layout, const LayoutItem *item, std::int64_t newIndex);
// Swaps the row's condition with its neighbour in the same chain.
bool MoveConditionItemBy(Condition **root, const LayoutItem *item, int step);

bool CanGroupConditionItems(const Layout &layout, const std::vector<LayoutItem *> &items);
bool GroupConditionItems(Condition **root, const Layout &layout, const std::vector<LayoutItem *> &items);
bool CanUngroupConditionItems(const std::vector<LayoutItem *> &items);
bool UngroupConditionItems(Condition **root, const std::vector<LayoutItem *> &items);

} // namespace wyse
