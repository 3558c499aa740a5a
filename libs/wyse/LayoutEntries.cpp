// Entries of the clause-list layouts (ListLayout.h): the row model a list
// shows, and its edits. A column layout (SELECT, GROUP BY, ORDER BY) has a
// row per column of the clause, in the clause's order, and the placeholder
// row (the clause's closing add row) comes last; a condition layout (WHERE,
// HAVING) has the rows of its chain (ConditionChains.h). Every edit is one
// change of the clause under the engine's lock, after which the layout is
// rebuilt from the clause and the panes hear of the change.
#include "ColumnOwners.h"
#include "ConditionChains.h"
#include "Engine.h"
#include "EntryDeclarations.h"

#include <algorithm>

using namespace wyse;

namespace {

void addSourceItems(Layout &layout, const ComponentVector &sources, std::int32_t indent)
{
    for (Component *c : sources) {
        auto *source = static_cast<Source *>(c);
        if (source->join) {
            auto *join = new LayoutItem(&layout);
            join->component = source->join;
            join->indentLevel = indent;
            join->showAddButtons = false;
            layout.items.push_back(join);
        }
        auto *item = new LayoutItem(&layout);
        item->component = c;
        item->indentLevel = indent;
        layout.items.push_back(item);
        if (c->kind == QBKindSourceBracket) {
            addSourceItems(layout, static_cast<SourceBracket *>(c)->items, indent + 1);
            auto *close = new LayoutItem(&layout);
            close->partner = item;
            close->indentLevel = indent;
            item->partner = close;
            layout.items.push_back(close);
        }
    }
}

} // namespace

void wyse::BuildSourceItems(Layout &layout)
{
    layout.clear();
    if (!layout.from)
        return;
    addSourceItems(layout, *layout.from->items, 0);
    auto *placeholder = new LayoutItem(&layout);
    placeholder->isPlaceholder = true;
    layout.items.push_back(placeholder);
}

ComponentVector *wyse::ContainerOf(ComponentVector &items, Component *item)
{
    if (std::find(items.begin(), items.end(), item) != items.end())
        return &items;
    for (Component *c : items)
        if (c->kind == QBKindSourceBracket)
            if (ComponentVector *inner = ContainerOf(static_cast<SourceBracket *>(c)->items, item))
                return inner;
    return nullptr;
}

bool wyse::RemoveSourceItems(Statement &statement, const std::vector<LayoutItem *> &items)
{
    FromExpression &from = statement.from;
    bool changed = false;
    for (LayoutItem *item : items) {
        // An earlier removal (a bracket's) may have freed the component: it
        // is looked up among the live ones before it is read.
        Component *c = item->component;
        ComponentVector sources;
        CollectSources(*from.items, sources);
        if (!c)
            continue;
        const auto joined = std::find_if(sources.begin(), sources.end(),
                                         [c](Component *s) { return static_cast<Source *>(s)->join == c; });
        if (joined != sources.end()) {
            Join *join = static_cast<Source *>(*joined)->join;
            delete join->condition;
            join->condition = nullptr;
            join->isUsingMode = false;
            join->joinType = JoinTypeCOMMA_SEPERATED;
            join->joinTypeText.clear();
            changed = true;
            continue;
        }
        ComponentVector *container = ContainerOf(*from.items, c);
        if (!container)
            continue;
        const auto at = std::find(container->begin(), container->end(), c) - container->begin();
        container->erase(container->begin() + at);
        if (at == 0 && !container->empty()) {
            auto *next = static_cast<Source *>(container->front());
            delete next->join;
            next->join = nullptr;
        }
        ComponentVector gone{c};
        if (c->kind == QBKindSourceBracket)
            CollectSources(static_cast<SourceBracket *>(c)->items, gone);
        for (Component *source : gone)
            ForgetSource(statement, source);
        delete c;
        changed = true;
    }
    return changed;
}

void wyse::Layout::rebuild()
{
    if (from) {
        BuildSourceItems(*this);
        return;
    }
    if (conditions) {
        BuildConditionItems(*this);
        return;
    }
    clear();
    if (!columns)
        return;
    for (Component *c : *columns) {
        auto *item = new LayoutItem(this);
        item->component = c;
        items.push_back(item);
    }
    auto *placeholder = new LayoutItem(this);
    placeholder->isPlaceholder = true;
    items.push_back(placeholder);
}

namespace {

Layout *asLayout(void *layout) { return static_cast<Layout *>(layout); }

bool isColumn(const Component *c)
{
    return c && (c->kind == QBKindFieldColumn || c->kind == QBKindAnyExpressionColumn);
}

// The columns of the clause on the layer being edited; nil for a clause that
// is not a column list.
ComponentVector *clauseColumns(Engine &engine, std::int32_t clause)
{
    Statement *s = engine.currentLayer();
    if (!s)
        return nullptr;
    switch (clause) {
    case QBClauseSELECT:
        return s->selectList.columns;
    case QBClauseGROUPBY:
        return s->groupBy;
    case QBClauseORDERBY:
        return s->orderBy;
    default:
        return nullptr;
    }
}

// Runs one edit of the clause's columns: edit answers whether it changed
// them. The layout is rebuilt before the panes hear of the change, so that
// the sender, which does not bind again, reads the new rows.
// One edit of a layout's clause under the engine's lock: edit answers
// whether it changed the clause (and has rebuilt the layout then, so that
// the sender, which does not bind again, reads the new rows); the panes hear
// of a change after the lock is left.
template <class Edit> void runLayoutEdit(void *engine, std::int32_t clause, void *sender, Edit edit)
{
    auto e = Engine::fromHandle(engine);
    if (!e)
        return;
    bool changed = false;
    {
        std::lock_guard lock(e->lock);
        changed = edit(*e);
    }
    if (changed) {
        ElementSet set;
        set.add(clause);
        e->notifyModified(sender, set);
    }
}

// Runs one edit of the clause's columns: edit answers whether it changed
// them.
template <class Edit> void editColumns(void *layout, void *engine, std::int32_t clause, void *sender, Edit edit)
{
    Layout *l = asLayout(layout);
    if (!l)
        return;
    runLayoutEdit(engine, clause, sender, [&](Engine &e) {
        ComponentVector *columns = clauseColumns(e, clause);
        if (!columns)
            return false;
        const SelectAliases before = TakeSelectAliases(*e.currentLayer());
        if (!edit(*columns))
            return false;
        if (clause == QBClauseSELECT)
            FollowSelectColumns(*e.currentLayer(), before);
        if (l->columns == columns)
            l->rebuild();
        return true;
    });
}

std::int32_t columnIndex(const ComponentVector &columns, const LayoutItem *item)
{
    if (!item || item->isPlaceholder)
        return -1;
    const auto it = std::find(columns.begin(), columns.end(), item->component);
    return it == columns.end() ? -1 : static_cast<std::int32_t>(it - columns.begin());
}

LayoutItem *asItem(void *layout, void *item)
{
    Layout *l = asLayout(layout);
    if (!l || l->indexOf(item) < 0)
        return nullptr;
    return static_cast<LayoutItem *>(item);
}

// Inserts at position (clamped into the clause); answers the inserted
// components in a new vector, nil when nothing was inserted.
void *insertAt(void *layout, void *engine, std::int32_t clause, void *sender, void *component,
               std::int64_t position)
{
    auto *c = static_cast<Component *>(component);
    if (!isColumn(c))
        return nullptr;
    void *inserted = nullptr;
    editColumns(layout, engine, clause, sender, [&](ComponentVector &columns) {
        if (std::find(columns.begin(), columns.end(), c) != columns.end())
            return false;
        const auto at = std::clamp<std::int64_t>(position, 0, static_cast<std::int64_t>(columns.size()));
        columns.insert(columns.begin() + at, c);
        inserted = new ComponentVector{c};
        return true;
    });
    return inserted;
}

// The place of a join's ON condition, while the join is one of the layer's
// and not in USING mode; nil otherwise.
Condition **joinConditionRoot(Statement &s, Join *join)
{
    ComponentVector sources;
    CollectSources(*s.from.items, sources);
    for (Component *c : sources)
        if (static_cast<Source *>(c)->join == join)
            return join->isUsingMode ? nullptr : &join->condition;
    return nullptr;
}

// Runs one edit of a condition clause's chain: edit answers whether it
// changed it. As with the columns, the layout is rebuilt before the panes
// hear of the change.
template <class Edit> void editConditions(void *layout, void *engine, std::int32_t clause, void *sender, Edit edit)
{
    Layout *l = asLayout(layout);
    if (!l)
        return;
    runLayoutEdit(engine, clause, sender, [&](Engine &e) {
        Statement *s = e.currentLayer();
        Condition **root = s ? (l->join ? joinConditionRoot(*s, l->join) : ConditionClauseRoot(*s, clause)) : nullptr;
        if (!root || !edit(root, *l))
            return false;
        l->first = *root;
        l->rebuild();
        return true;
    });
}

bool isConditionLayout(void *layout) { return layout && asLayout(layout)->conditions; }

bool isSource(const Component *c)
{
    return c && (c->kind == QBKindObjectSource || c->kind == QBKindSubquerySource || c->kind == QBKindSourceBracket ||
                 c->kind == QBKindAnyExpressionSource);
}

// Where a source goes when it is inserted before or after a FROM row: the
// list that takes it and the position in it. A join row stands for the
// source it brings in; a closing bracket's row, inserted before, puts the
// source at the end inside the bracket and, inserted after, after the
// bracket; an opening bracket's row, inserted after, puts it first inside;
// the placeholder appends it to the clause.
bool sourcePlace(Statement &s, Layout &l, std::int32_t index, bool before, ComponentVector *&container,
                 std::size_t &at)
{
    ComponentVector &top = *s.from.items;
    const LayoutItem *item =
        index >= 0 && index < static_cast<std::int32_t>(l.items.size()) ? l.items[static_cast<std::size_t>(index)]
                                                                          : nullptr;
    if (!item || item->isPlaceholder) {
        container = &top;
        at = top.size();
        return true;
    }
    Component *c = item->component;
    if (c && c->kind == QBKindJoin) {
        if (index + 1 >= static_cast<std::int32_t>(l.items.size()))
            return false;
        c = l.items[static_cast<std::size_t>(index) + 1]->component;
        before = true;
    } else if (!c && item->partner) {
        auto *bracket = static_cast<SourceBracket *>(item->partner->component);
        if (!bracket)
            return false;
        if (before) {
            container = &bracket->items;
            at = bracket->items.size();
            return true;
        }
        c = bracket;
    } else if (c && c->kind == QBKindSourceBracket && !before) {
        container = &static_cast<SourceBracket *>(c)->items;
        at = 0;
        return true;
    }
    if (!isSource(c))
        return false;
    container = ContainerOf(top, c);
    if (!container)
        return false;
    at = static_cast<std::size_t>(std::find(container->begin(), container->end(), c) - container->begin());
    if (!before)
        ++at;
    return true;
}

// Inserts a source into the FROM clause next to a row. A source that is not
// the first of its list comes with a join; one that becomes the first hands
// a join to the source that was first.
void *insertSource(void *layout, void *engine, std::int32_t clause, void *sender, void *component,
                   std::int32_t index, bool before)
{
    auto *c = static_cast<Component *>(component);
    Layout *l = asLayout(layout);
    if (!isSource(c) || !l || !l->from)
        return nullptr;
    void *inserted = nullptr;
    bool qualified = false;
    runLayoutEdit(engine, clause, sender, [&](Engine &e) {
        Statement *s = e.currentLayer();
        if (!s || &s->from != l->from)
            return false;
        ComponentVector present;
        CollectSources(*s->from.items, present);
        if (std::find(present.begin(), present.end(), c) != present.end())
            return false;
        l->rebuild();
        ComponentVector *container = nullptr;
        std::size_t at = 0;
        if (!sourcePlace(*s, *l, index, before, container, at))
            return false;
        qualified = QualifyBeforeNewSource(*s, e.databaseType(), e.databaseVersion());
        auto *source = static_cast<Source *>(c);
        delete source->join;
        source->join = nullptr;
        container->insert(container->begin() + static_cast<std::ptrdiff_t>(at), c);
        if (at > 0) {
            source->join = new Join;
            source->join->right = source;
        } else if (container->size() > 1) {
            auto *next = static_cast<Source *>((*container)[1]);
            if (!next->join) {
                next->join = new Join;
                next->join->right = next;
            }
        }
        l->rebuild();
        inserted = new ComponentVector{c};
        return true;
    });
    // Columns qualified in the other clauses are shown anew there too.
    if (auto e = qualified ? Engine::fromHandle(engine) : nullptr)
        e->notifyModified(sender, ElementSet::all());
    return inserted;
}

// Puts a source in the place of the source of a FROM row; the new source
// takes over the old one's join. The old source is freed with release 1;
// otherwise it stays for qb_releaseReplacedSource.
void replaceSource(void *layout, void *engine, std::int32_t clause, void *sender, LayoutItem *item,
                   Component *component, bool release)
{
    Layout *l = asLayout(layout);
    if (!isSource(component) || !l || !l->from || !isSource(item->component))
        return;
    runLayoutEdit(engine, clause, sender, [&](Engine &e) {
        Statement *s = e.currentLayer();
        if (!s || &s->from != l->from)
            return false;
        auto *old = static_cast<Source *>(item->component);
        if (old == component) {
            l->rebuild();
            return true;
        }
        ComponentVector present;
        CollectSources(*s->from.items, present);
        if (std::find(present.begin(), present.end(), component) != present.end())
            return false;
        ComponentVector *container = ContainerOf(*s->from.items, old);
        if (!container)
            return false;
        auto *source = static_cast<Source *>(component);
        *std::find(container->begin(), container->end(), old) = source;
        delete source->join;
        source->join = old->join;
        if (source->join)
            source->join->right = source;
        old->join = nullptr;
        if (release) {
            ForgetSource(*s, old);
            delete old;
        }
        l->rebuild();
        return true;
    });
}

// The items of a vector that belong to the layout.
std::vector<LayoutItem *> itemsOf(void *layout, void *layoutItems)
{
    std::vector<LayoutItem *> items;
    if (layoutItems)
        for (Component *c : *static_cast<ComponentVector *>(layoutItems))
            if (LayoutItem *item = asItem(layout, c))
                items.push_back(item);
    return items;
}

} // namespace

void *wyse_qb_createComponentsListLayout(void *engine) { return new Layout(engine); }

void wyse_qb_freeComponentsListLayout(void *layout) { delete asLayout(layout); }

std::int32_t wyse_qb_getLayoutItemCount(void *layout)
{
    return layout ? static_cast<std::int32_t>(asLayout(layout)->items.size()) : 0;
}

void *wyse_qb_getLayoutItem(void *layout, std::int32_t index)
{
    Layout *l = asLayout(layout);
    if (!l || index < 0 || index >= static_cast<std::int32_t>(l->items.size()))
        return nullptr;
    return l->items[static_cast<std::size_t>(index)];
}

void wyse_qb_getLayoutItemInfo(void *layoutItem, TQBLayoutItemInfo *info)
{
    auto *item = static_cast<Component *>(layoutItem);
    if (!info)
        return;
    *info = TQBLayoutItemInfo{};
    if (!item || item->kind != LayoutItem::KindLayoutItem)
        return;
    auto *i = static_cast<LayoutItem *>(item);
    *info = {i->component, i->indentLevel, i->partner, i->isPlaceholder, i->showAddButtons};
}

void wyse_qb_setLayoutColumns(void *layout, void *columns)
{
    if (Layout *l = asLayout(layout)) {
        l->conditions = false;
        l->first = nullptr;
        l->from = nullptr;
        l->join = nullptr;
        l->columns = static_cast<ComponentVector *>(columns);
        l->rebuild();
    }
}

void wyse_qb_setLayoutSelectColumns(void *layout, void *selectList)
{
    auto *list = static_cast<Component *>(selectList);
    wyse_qb_setLayoutColumns(layout,
                             list && list->kind == KindSelectList ? static_cast<SelectList *>(list)->columns : nullptr);
}

void wyse_qb_setLayoutSources(void *layout, void *sources)
{
    Layout *l = asLayout(layout);
    if (!l)
        return;
    auto *c = static_cast<Component *>(sources);
    l->conditions = false;
    l->columns = nullptr;
    l->first = nullptr;
    l->join = nullptr;
    l->from = c && c->kind == KindFromExpression ? static_cast<FromExpression *>(c) : nullptr;
    l->rebuild();
}

void wyse_qb_normalizeJoinAt(void *engine, void *sender, void *layout, std::int32_t index)
{
    // After a removal the item at the index may be a join whose source is
    // now the first of its list: such a join goes.
    Layout *l = asLayout(layout);
    if (!l || !l->from)
        return;
    runLayoutEdit(engine, QBClauseFROM, sender, [&](Engine &e) {
        Statement *s = e.currentLayer();
        if (!s || &s->from != l->from)
            return false;
        l->rebuild();
        if (index < 0 || index >= static_cast<std::int32_t>(l->items.size()))
            return false;
        Component *c = l->items[static_cast<std::size_t>(index)]->component;
        if (!c || c->kind != QBKindJoin)
            return false;
        // The join stands right before its source.
        if (index + 1 >= static_cast<std::int32_t>(l->items.size()))
            return false;
        auto *source = static_cast<Source *>(l->items[static_cast<std::size_t>(index) + 1]->component);
        ComponentVector *container = source ? ContainerOf(*s->from.items, source) : nullptr;
        if (!container || container->front() != source || source->join != c)
            return false;
        delete source->join;
        source->join = nullptr;
        l->rebuild();
        return true;
    });
}

void *wyse_qb_getRelatedSourceComponents(void *layout, std::int32_t rowIndex)
{
    // A join row may refer to every source before the one it brings in, to
    // that source and to whatever that source holds.
    auto *related = new ComponentVector;
    Layout *l = asLayout(layout);
    if (!l || !l->from || rowIndex < 0 || rowIndex + 1 >= static_cast<std::int32_t>(l->items.size()))
        return related;
    const LayoutItem *joinItem = l->items[static_cast<std::size_t>(rowIndex)];
    Component *right = l->items[static_cast<std::size_t>(rowIndex) + 1]->component;
    if (!joinItem->component || joinItem->component->kind != QBKindJoin || !isSource(right))
        return related;
    ComponentVector sources;
    CollectSources(*l->from->items, sources);
    const auto at = std::find(sources.begin(), sources.end(), right);
    if (at == sources.end())
        return related;
    ComponentVector inside;
    if (right->kind == QBKindSourceBracket)
        CollectSources(static_cast<SourceBracket *>(right)->items, inside);
    related->assign(sources.begin(), at + 1 + static_cast<std::ptrdiff_t>(inside.size()));
    return related;
}

void wyse_qb_findJoinDisplayInfo(void *engine, void *join, void **leftItem, void **rightItem, void *)
{
    // The diagram draws a join between the last table before it and the
    // first table it brings in; a bracket stands for its tables.
    if (leftItem)
        *leftItem = nullptr;
    if (rightItem)
        *rightItem = nullptr;
    auto e = Engine::fromHandle(engine);
    auto *j = static_cast<Component *>(join);
    if (!e || !j || j->kind != QBKindJoin)
        return;
    std::lock_guard lock(e->lock);
    Statement *s = e->currentLayer();
    if (!s)
        return;
    ComponentVector sources;
    CollectSources(*s->from.items, sources);
    const auto at = std::find_if(sources.begin(), sources.end(),
                                 [j](Component *c) { return static_cast<Source *>(c)->join == j; });
    if (at == sources.end())
        return;
    auto firstLeaf = [](Component *c) {
        while (c && c->kind == QBKindSourceBracket && !static_cast<SourceBracket *>(c)->items.empty())
            c = static_cast<SourceBracket *>(c)->items.front();
        return c && c->kind != QBKindSourceBracket ? c : nullptr;
    };
    auto lastLeaf = [](Component *c) {
        while (c && c->kind == QBKindSourceBracket && !static_cast<SourceBracket *>(c)->items.empty())
            c = static_cast<SourceBracket *>(c)->items.back();
        return c && c->kind != QBKindSourceBracket ? c : nullptr;
    };
    ComponentVector *container = ContainerOf(*s->from.items, *at);
    if (!container)
        return;
    const auto position = std::find(container->begin(), container->end(), *at);
    if (rightItem)
        *rightItem = firstLeaf(*at);
    if (leftItem && position != container->begin())
        *leftItem = lastLeaf(*(position - 1));
}

void wyse_qb_releaseReplacedSource(void *engine, void *source, void *)
{
    // A source taken out of FROM by a replacement is freed once it is no
    // longer in the clause; one still in it is left alone.
    auto e = Engine::fromHandle(engine);
    auto *c = static_cast<Component *>(source);
    if (!e || !isSource(c))
        return;
    std::lock_guard lock(e->lock);
    Statement *s = e->currentLayer();
    if (!s)
        return;
    ComponentVector present;
    CollectSources(*s->from.items, present);
    if (std::find(present.begin(), present.end(), c) != present.end())
        return;
    ForgetSource(*s, c);
    delete c;
}

void wyse_qb_setLayoutConditions(void *layout, void *firstCondition)
{
    Layout *l = asLayout(layout);
    if (!l)
        return;
    auto *c = static_cast<Component *>(firstCondition);
    l->conditions = true;
    l->columns = nullptr;
    l->from = nullptr;
    l->join = nullptr;
    l->first = c && (c->kind == QBKindExpression || c->kind == QBKindCompareCondition ||
                     c->kind == QBKindConditionBracket)
                   ? static_cast<Condition *>(c)
                   : nullptr;
    l->rebuild();
}

void wyse_qb_setLayoutJoinCondition(void *layout, void *join)
{
    Layout *l = asLayout(layout);
    if (!l)
        return;
    auto *c = static_cast<Component *>(join);
    l->conditions = true;
    l->columns = nullptr;
    l->from = nullptr;
    l->join = c && c->kind == QBKindJoin ? static_cast<Join *>(c) : nullptr;
    l->first = l->join ? l->join->condition : nullptr;
    l->rebuild();
}

namespace {

// Inserts a condition before or after the row at index (the end past the
// last row); answers the inserted component in a new vector, nil when
// nothing was inserted.
void *insertCondition(void *layout, void *engine, std::int32_t clause, void *sender, void *component,
                      std::int32_t index, bool before)
{
    auto *c = static_cast<Component *>(component);
    if (!c || (c->kind != QBKindExpression && c->kind != QBKindCompareCondition && c->kind != QBKindConditionBracket))
        return nullptr;
    void *inserted = nullptr;
    editConditions(layout, engine, clause, sender, [&](Condition **root, Layout &l) {
        const LayoutItem *item =
            index >= 0 && index < static_cast<std::int32_t>(l.items.size()) ? l.items[static_cast<std::size_t>(index)]
                                                                              : nullptr;
        if (!InsertConditionAtItem(root, item, before, static_cast<Condition *>(c)))
            return false;
        inserted = new ComponentVector{c};
        return true;
    });
    return inserted;
}

} // namespace

void *wyse_qb_insertComponentAfter(void *layout, void *engine, std::int32_t clause, void *sender, void *component,
                                   std::int32_t index)
{
    if (isConditionLayout(layout))
        return insertCondition(layout, engine, clause, sender, component, index, false);
    if (layout && asLayout(layout)->from)
        return insertSource(layout, engine, clause, sender, component, index, false);
    return insertAt(layout, engine, clause, sender, component, std::int64_t(index) + 1);
}

void *wyse_qb_insertComponentBefore(void *layout, void *engine, std::int32_t clause, void *sender, void *component,
                                    std::int32_t index)
{
    if (isConditionLayout(layout))
        return insertCondition(layout, engine, clause, sender, component, index, true);
    if (layout && asLayout(layout)->from)
        return insertSource(layout, engine, clause, sender, component, index, true);
    return insertAt(layout, engine, clause, sender, component, index);
}

void wyse_qb_modifyLayoutItem(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItem,
                              void *component, std::int32_t releaseReplaced)
{
    LayoutItem *item = asItem(layout, layoutItem);
    auto *c = static_cast<Component *>(component);
    if (item && isConditionLayout(layout)) {
        if (!c || (c->kind != QBKindExpression && c->kind != QBKindCompareCondition &&
                   c->kind != QBKindConditionBracket))
            return;
        editConditions(layout, engine, clause, sender, [&](Condition **root, Layout &) {
            return ReplaceConditionAtItem(root, item, static_cast<Condition *>(c), releaseReplaced == 1);
        });
        return;
    }
    if (item && asLayout(layout)->from) {
        replaceSource(layout, engine, clause, sender, item, c, releaseReplaced == 1);
        return;
    }
    if (!item || !isColumn(c))
        return;
    editColumns(layout, engine, clause, sender, [&](ComponentVector &columns) {
        const std::int32_t at = columnIndex(columns, item);
        if (at < 0)
            return false;
        Component *old = columns[static_cast<std::size_t>(at)];
        if (old != c) {
            // A component may stand only once in the clause.
            if (std::find(columns.begin(), columns.end(), c) != columns.end())
                return false;
            columns[static_cast<std::size_t>(at)] = c;
            if (releaseReplaced == 1)
                delete old;
        }
        return true;
    });
}

void wyse_qb_moveLayoutItem(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItem,
                            std::int64_t newIndex)
{
    LayoutItem *item = asItem(layout, layoutItem);
    if (!item)
        return;
    if (isConditionLayout(layout)) {
        editConditions(layout, engine, clause, sender, [&](Condition **root, Layout &l) {
            return MoveConditionItem(root, l, item, newIndex);
        });
        return;
    }
    editColumns(layout, engine, clause, sender, [&](ComponentVector &columns) {
        const std::int32_t from = columnIndex(columns, item);
        if (from < 0 || newIndex < 0 || newIndex > static_cast<std::int64_t>(columns.size()) + 1)
            return false;
        // newIndex is a row position before the move: the row goes before the
        // row that stands there now (after the last column for the count).
        std::int64_t to = std::min<std::int64_t>(newIndex, static_cast<std::int64_t>(columns.size()));
        if (to > from)
            --to;
        if (to == from)
            return false;
        Component *c = columns[static_cast<std::size_t>(from)];
        columns.erase(columns.begin() + from);
        columns.insert(columns.begin() + to, c);
        return true;
    });
}

namespace {

void moveByOne(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItem, int step)
{
    LayoutItem *item = asItem(layout, layoutItem);
    if (!item)
        return;
    if (isConditionLayout(layout)) {
        editConditions(layout, engine, clause, sender,
                       [&](Condition **root, Layout &) { return MoveConditionItemBy(root, item, step); });
        return;
    }
    editColumns(layout, engine, clause, sender, [&](ComponentVector &columns) {
        const std::int32_t from = columnIndex(columns, item);
        const std::int32_t to = from + step;
        if (from < 0 || to < 0 || to >= static_cast<std::int32_t>(columns.size()))
            return false;
        std::swap(columns[static_cast<std::size_t>(from)], columns[static_cast<std::size_t>(to)]);
        return true;
    });
}

} // namespace

void wyse_qb_moveLayoutItemDown(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItem)
{
    moveByOne(layout, engine, clause, sender, layoutItem, 1);
}

void wyse_qb_moveLayoutItemUp(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItem)
{
    moveByOne(layout, engine, clause, sender, layoutItem, -1);
}

void wyse_qb_removeLayoutItems(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItems)
{
    const std::vector<LayoutItem *> items = itemsOf(layout, layoutItems);
    if (items.empty())
        return;
    if (isConditionLayout(layout)) {
        editConditions(layout, engine, clause, sender,
                       [&](Condition **root, Layout &) { return RemoveConditionItems(root, items); });
        return;
    }
    if (Layout *l = asLayout(layout); l->from) {
        runLayoutEdit(engine, clause, sender, [&](Engine &e) {
            Statement *s = e.currentLayer();
            if (!s || &s->from != l->from || !RemoveSourceItems(*s, items))
                return false;
            l->rebuild();
            return true;
        });
        return;
    }
    editColumns(layout, engine, clause, sender, [&](ComponentVector &columns) {
        ComponentVector removed;
        for (LayoutItem *item : items) {
            const std::int32_t at = columnIndex(columns, item);
            if (at < 0)
                continue;
            removed.push_back(columns[static_cast<std::size_t>(at)]);
            columns.erase(columns.begin() + at);
        }
        const bool any = !removed.empty();
        FreeComponents(removed);
        return any;
    });
}

void wyse_qb_removeLayoutItem(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItem)
{
    ComponentVector one{static_cast<Component *>(layoutItem)};
    wyse_qb_removeLayoutItems(layout, engine, clause, sender, &one);
}

ZBool wyse_qb_canGroupLayoutItems(void *layout, void *layoutItems)
{
    const std::vector<LayoutItem *> items = itemsOf(layout, layoutItems);
    return isConditionLayout(layout) && CanGroupConditionItems(*asLayout(layout), items) ? 1 : 0;
}

ZBool wyse_qb_canUngroupLayoutItems(void *layout, void *layoutItems)
{
    return isConditionLayout(layout) && CanUngroupConditionItems(itemsOf(layout, layoutItems)) ? 1 : 0;
}

void wyse_qb_groupLayoutItems(void *layout, void *engine, std::int32_t clause, void *sender, std::int32_t,
                              void *layoutItems)
{
    const std::vector<LayoutItem *> items = itemsOf(layout, layoutItems);
    if (!isConditionLayout(layout) || items.empty())
        return;
    editConditions(layout, engine, clause, sender,
                   [&](Condition **root, Layout &l) { return GroupConditionItems(root, l, items); });
}

void wyse_qb_ungroupLayoutItems(void *layout, void *engine, std::int32_t clause, void *sender, void *layoutItems)
{
    const std::vector<LayoutItem *> items = itemsOf(layout, layoutItems);
    if (!isConditionLayout(layout) || items.empty())
        return;
    editConditions(layout, engine, clause, sender,
                   [&](Condition **root, Layout &) { return UngroupConditionItems(root, items); });
}
