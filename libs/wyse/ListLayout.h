// The row model of one clause list (a components-list layout): one item per
// row, in the order the list shows them. A column layout has one item per
// column of its clause and ends with the placeholder; a condition layout
// opens every bracket with an item for its "(" and closes it with one for its
// ")", puts a placeholder inside an empty bracket, and ends with the
// placeholder of the clause. Items live until the next rebuild.
#pragma once

#include "QueryModel.h"

#include <algorithm>
#include <vector>

namespace wyse {

struct Layout;

struct LayoutItem : Component {
    static constexpr std::int32_t KindLayoutItem = 108;
    explicit LayoutItem(Layout *owner) : Component(KindLayoutItem), layout(owner) {}
    Layout *layout;
    Component *component = nullptr; // nil for a placeholder and a closing bracket
    std::int32_t indentLevel = 0;
    bool isPlaceholder = false;
    bool showAddButtons = true;
    LayoutItem *partner = nullptr;       // a closing bracket's opening item
    ConditionBracket *parent = nullptr; // the bracket whose chain holds the row; nil at the top
};

struct Layout {
    explicit Layout(void *engineHandle) : engine(engineHandle) {}
    ~Layout() { clear(); }
    void clear()
    {
        for (LayoutItem *item : items)
            delete item;
        items.clear();
    }
    void rebuild();
    std::int32_t indexOf(const void *item) const
    {
        const auto it = std::find(items.begin(), items.end(), item);
        return it == items.end() ? -1 : static_cast<std::int32_t>(it - items.begin());
    }

    void *engine;
    ComponentVector *columns = nullptr; // the bound clause's columns
    bool conditions = false;            // bound to a condition chain
    FromExpression *from = nullptr;     // bound to a FROM clause
    Condition *first = nullptr;         // the bound chain's first condition
    Join *join = nullptr;               // bound to this join's ON condition
    std::vector<LayoutItem *> items;
};

// A FROM layout: every source that follows another is preceded by the item
// of the join that brings it in; a source bracket opens with its own item,
// holds its sources one level deeper and closes with an item without
// component; the placeholder ends the clause.
void BuildSourceItems(Layout &layout);
// Takes the source items out of their FROM clause (a join item dissolves its
// join into a comma without condition and keeps the source); a source that
// becomes the first of its list loses its join. True when anything changed.
bool RemoveSourceItems(Statement &statement, const std::vector<LayoutItem *> &items);
// The list (the clause's or a bracket's) that holds the item, or nil.
ComponentVector *ContainerOf(ComponentVector &items, Component *item);

} // namespace wyse
