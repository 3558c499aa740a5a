// Entries of the edits the diagram asks for: ticking a field of a box,
// drawing a join between two fields, removing join lines, and the questions
// of which sources a column names and which conditions a line stands for.
#include "DiagramModel.h"
#include "Engine.h"
#include "EngineGlobals.h"
#include "EntryDeclarations.h"

#include <algorithm>
#include <cctype>

using namespace wyse;

namespace {

// Builds a set holding the one clause and passes it on with the sender. editCurrent calls this
// after its lock is released, so a pane that answers by calling back into the engine does not run
// inside the edit.
void notify(Engine &engine, void *sender, std::int32_t clause)
{
    ElementSet set;
    set.add(clause);
    engine.notifyModified(sender, set);
}

Statement *currentOf(Engine &engine) { return engine.currentLayer(); }

// Every source of the layer, brackets opened.
ComponentVector sourcesOf(const Statement &statement)
{
    ComponentVector sources;
    CollectSources(*statement.from.items, sources);
    return sources;
}

// Runs edit(statement, its sources) on the current layer under the engine's
// lock; the panes hear of clause when edit answers that it changed the
// layer. Nothing without a current layer.
template <class Edit> void editCurrent(Engine &engine, void *sender, std::int32_t clause, Edit &&edit)
{
    // The flag outlives the inner block so that the lock is gone before notify runs. Without a
    // current layer the return inside the block skips the notification as well.
    bool changed = false;
    {
        std::lock_guard lock(engine.lock);
        Statement *statement = currentOf(engine);
        if (!statement)
            return;
        // The source list is built under the same lock as the edit, so the pointers an edit
        // compares against belong to the layer it is changing.
        changed = edit(*statement, sourcesOf(*statement));
    }
    if (changed)
        notify(engine, sender, clause);
}

// The new column is tied to its source by parentRef and carries no qualifier. SourcesMarkedBy and
// LinksFields both go by parentRef, so they recognise the column even when another source has a
// field of the same name. The caller takes ownership.
FieldColumn *newFieldColumn(Source *source, const std::string &field)
{
    auto *column = new FieldColumn;
    column->parentRef = source;
    column->fieldName = field;
    return column;
}

// The names of a source's fields as the diagram knows them: its candidate's
// children, or a subquery's named output columns.
StringVector fieldNamesOf(Source *source)
{
    StringVector names;
    if (source->kind == QBKindObjectSource) {
        if (auto *candidate = static_cast<Candidate *>(static_cast<ObjectSource *>(source)->liveCandidate()))
            for (Component *child : candidate->children)
                names.push_back(static_cast<Candidate *>(child)->name);
    } else if (source->kind == QBKindSubquerySource) {
        if (const Statement *inner = static_cast<SubquerySource *>(source)->statement)
            for (Component *c : *inner->selectList.columns) {
                // An alias wins over the field name. A wildcard or a computed column without an
                // alias gives an empty name, which is still pushed so that the list has one entry
                // per output column.
                const auto *column = static_cast<ColumnBase *>(c);
                std::string name = column->alias;
                if (name.empty() && c->kind == QBKindFieldColumn && !static_cast<FieldColumn *>(c)->isWildcard)
                    name = static_cast<FieldColumn *>(c)->fieldName;
                names.push_back(name);
            }
        // The empty names may go only after RenameByColumnList has seen the full list. For SELECT
        // a, b + 1, c AS d the list is "a", "", "d" at this point; if no renaming applies, "a" and
        // "d" are left.
        RenameByColumnList(*static_cast<SubquerySource *>(source), names);
        std::erase(names, std::string());
    }
    return names;
}

Expression *fieldValue(Source *source, const std::string &field)
{
    auto *value = new Expression;
    value->elements->push_back(newFieldColumn(source, field));
    return value;
}

// The conditions of a chain, brackets opened, in order.
void chainConditions(Condition *node, std::vector<Condition *> &out)
{
    // Brackets are opened to any depth and are not listed themselves, so "a AND (b OR (c AND d))"
    // gives a, b, c, d. The AND and OR between the conditions are not reported; each node keeps
    // its own relation.
    for (; node; node = node->next) {
        if (node->kind == QBKindConditionBracket)
            chainConditions(static_cast<ConditionBracket *>(node)->first, out);
        else
            out.push_back(node);
    }
}

// Unlinks one condition of a chain (brackets searched too) and frees it;
// the chain's first condition keeps no relation.
bool removeFromChain(Condition **place, Condition *target)
{
    // The loop walks the links and not the nodes, so taking out the first condition works the same
    // way as taking out a later one. The target is only compared by address until it is found in
    // the chain.
    for (Condition **at = place; *at; at = &(*at)->next) {
        Condition *node = *at;
        if (node == target) {
            *at = node->next;
            // The node is cut off from its successors before it is deleted, because the rest of
            // the chain stays in use.
            node->next = nullptr;
            delete node;
            // place is the head of the chain at this level, which may be the inside of a bracket.
            // Removing a from "a AND b" makes b the head, and its AND would then join it to
            // nothing, so the relation is cleared.
            if (*place)
                (*place)->logicRelation = LogicRelationNone;
            return true;
        }
        if (node->kind == QBKindConditionBracket &&
            removeFromChain(&static_cast<ConditionBracket *>(node)->first, target))
            return true;
    }
    return false;
}

} // namespace

void wyse_qb_setItemFieldSelected(void *engine, void *sender, void *source, const char *fieldName, ZBool selected)
{
    auto e = Engine::fromHandle(engine);
    if (!e || !source || !fieldName || !*fieldName)
        return;
    // The source arrives as a bare pointer and is looked up among the current layer's sources
    // before anything reads it. One that belongs to another layer changes nothing and causes no
    // notification.
    editCurrent(*e, sender, QBClauseSELECT, [&](Statement &statement, const ComponentVector &sources) {
        if (std::find(sources.begin(), sources.end(), source) == sources.end())
            return false;
        ComponentVector &columns = *statement.selectList.columns;
        const std::string field = fieldName;
        // Decides whether a SELECT column is the plain field behind the tick. SourcesMarkedBy
        // marks nothing for an aggregate, so with only COUNT(id) in the list, ticking id adds a
        // separate column and unticking it leaves the COUNT alone.
        auto marks = [&](Component *c) {
            if (c->kind != QBKindFieldColumn)
                return false;
            auto *column = static_cast<FieldColumn *>(c);
            if (!NamesEqual(column->fieldName, field))
                return false;
            const ComponentVector marked = SourcesMarkedBy(*column, sources);
            return std::find(marked.begin(), marked.end(), source) != marked.end();
        };
        const bool present = std::any_of(columns.begin(), columns.end(), marks);
        // Ticking a field that is already present adds no second column and reports no change. The
        // list owns the new column from here on.
        if (selected && !present) {
            columns.push_back(newFieldColumn(static_cast<Source *>(source), field));
            return true;
        }
        if (!selected && present) {
            // The aliases are taken while the columns still exist, since the loop below frees
            // them. FollowSelectColumns then compares that earlier state with the shortened list,
            // so these steps must stay in this order.
            const SelectAliases before = TakeSelectAliases(statement);
            // Every matching column goes, so a field listed twice disappears with one untick.
            // erase returns the next position, which is why the iterator advances only in the
            // other branch.
            for (auto it = columns.begin(); it != columns.end();) {
                if (marks(*it)) {
                    delete *it;
                    it = columns.erase(it);
                } else {
                    ++it;
                }
            }
            FollowSelectColumns(statement, before);
            return true;
        }
        return false;
    });
}

void wyse_qb_changeAllFieldSelection(void *engine, void *sender, void *source, ZBool unselectAll, ZBool selectAll)
{
    auto e = Engine::fromHandle(engine);
    if (!e || !source)
        return;
    StringVector names;
    {
        // The names are copied under the lock and the lock is released before the loop, because
        // each call below takes it again for itself.
        std::lock_guard lock(e->lock);
        names = fieldNamesOf(static_cast<Source *>(source));
    }
    // Each field is one edit of its own; the panes hear of each.
    for (const std::string &name : names)
        if (unselectAll || selectAll)
            wyse_qb_setItemFieldSelected(engine, sender, source, name.c_str(), selectAll && !unselectAll);
}

void wyse_qb_makeJoinLinkIfNecessary(void *engine, void *sender, void *fromItem, const char *fromField,
                                     void *toItem, const char *toField)
{
    auto e = Engine::fromHandle(engine);
    if (!e || !fromItem || !toItem || fromItem == toItem || !fromField || !*fromField || !toField || !*toField)
        return;
    editCurrent(*e, sender, QBClauseFROM, [&](Statement &, const ComponentVector &sources) {
        const auto from = std::find(sources.begin(), sources.end(), fromItem);
        const auto to = std::find(sources.begin(), sources.end(), toItem);
        if (from == sources.end() || to == sources.end())
            return false;
        // The condition belongs to the join of the later of the two items.
        const bool fromFirst = from < to;
        // The arguments are put in FROM order, whichever way the user dragged. Dragging from b.y
        // to a.x in FROM a, b gives earlier a with field x and later b with field y, so the
        // condition reads a.x = b.y.
        auto *earlier = static_cast<Source *>(fromFirst ? *from : *to);
        auto *later = static_cast<Source *>(fromFirst ? *to : *from);
        const std::string earlierField = fromFirst ? fromField : toField;
        const std::string laterField = fromFirst ? toField : fromField;
        // A source without a join, such as one that merely starts the list, has no place for a
        // condition, so the edit ends without a change.
        Join *join = later->join;
        if (!join)
            return false;
        // A USING list and an ON condition exclude each other, so the whole USING content is
        // dropped before the new comparison is added.
        if (join->isUsingMode) {
            delete join->condition;
            join->condition = nullptr;
            join->isUsingMode = false;
        }
        std::vector<Condition *> present;
        chainConditions(join->condition, present);
        for (Condition *c : present)
            if (LinksFields(c, earlier, earlierField, later, laterField))
                return false; // the link is there already
        auto *compare = new CompareCondition;
        compare->left = fieldValue(earlier, earlierField);
        compare->right = fieldValue(later, laterField);
        if (!join->condition) {
            join->condition = compare;
        } else {
            // The comparison goes to the end of the outermost chain with AND. When it is the only
            // condition it keeps no relation, as the head of a chain must.
            Condition *last = join->condition;
            while (last->next)
                last = last->next;
            compare->logicRelation = LogicRelationAND;
            last->next = compare;
        }
        // These types carry no ON condition, so the join becomes an inner join once it has one.
        // Outer joins keep their type.
        if (join->joinType == JoinTypeCOMMA_SEPERATED || join->joinType == JoinTypeUNDEF ||
            join->joinType == JoinTypeCROSS_JOIN)
            join->joinType = JoinTypeINNER_JOIN;
        return true;
    });
}

void wyse_qb_removeJoins(void *engine, void *sender, void *joinPairs)
{
    auto e = Engine::fromHandle(engine);
    if (!e || !joinPairs)
        return;
    editCurrent(*e, sender, QBClauseFROM, [&](Statement &, const ComponentVector &sources) {
        bool changed = false;
        // The list is read as a flat sequence of join and condition: {j1, c1, j2, nil} removes c1
        // from j1 and everything from j2. An odd last entry counts as a join without a condition.
        const ComponentVector pairs = *static_cast<ComponentVector *>(joinPairs);
        for (std::size_t i = 0; i < pairs.size(); i += 2) {
            Component *joinComponent = pairs[i];
            Component *condition = i + 1 < pairs.size() ? pairs[i + 1] : nullptr;
            Join *join = nullptr;
            // The join is accepted only if a source of the layer holds it, so an unknown or
            // already removed one is skipped without being read.
            for (Component *s : sources)
                if (static_cast<Source *>(s)->join == joinComponent)
                    join = static_cast<Source *>(s)->join;
            if (!join)
                continue;
            if (condition) {
                // A field line: only the conditions that link the same two
                // fields go.
                if (!join->isUsingMode && removeFromChain(&join->condition, static_cast<Condition *>(condition)))
                    changed = true;
            } else {
                // A table line stands for the whole join, so all its conditions go, and the USING
                // mode with them.
                delete join->condition;
                join->condition = nullptr;
                join->isUsingMode = false;
                changed = true;
            }
            if (!join->condition && join->joinType != JoinTypeCROSS_JOIN && join->joinType != JoinTypeUNDEF) {
                // A join left without a condition is a plain list of sources.
                join->joinType = JoinTypeCOMMA_SEPERATED;
                changed = true;
            }
        }
        return changed;
    });
}

void wyse_qb_getRelationConditions(void *engine, void *compareCondition, void *vector)
{
    auto e = Engine::fromHandle(engine);
    if (!e || !compareCondition || !vector)
        return;
    std::lock_guard lock(e->lock);
    Statement *statement = currentOf(*e);
    if (!statement)
        return;
    auto &out = *static_cast<ComponentVector *>(vector);
    const ComponentVector sources = sourcesOf(*statement);
    // The clicked condition must itself link two different sources. Otherwise there is no pair to
    // compare with and the caller's vector stays as it was.
    FieldLink link;
    if (!LinkOf(static_cast<Condition *>(compareCondition), sources, link))
        return;
    // Every join of the layer whose conditions link the same two sources,
    // each followed by those conditions.
    for (Component *s : sources) {
        Join *join = static_cast<Source *>(s)->join;
        if (!join || join->isUsingMode)
            continue;
        std::vector<Condition *> conditions;
        chainConditions(join->condition, conditions);
        bool first = true;
        for (Condition *c : conditions) {
            FieldLink other;
            if (!LinkOf(c, sources, other) || !other.SameSources(link))
                continue;
            // The join is written once, just before its first matching condition, so a join
            // without a match leaves no trace. Two conditions a.x = b.x and a.y = b.y of one join
            // give join, first, second.
            if (first)
                out.push_back(join);
            first = false;
            out.push_back(c);
        }
    }
}

void *wyse_qb_findSourcesByName(void *fromItems, void *schemas, const char *tableName, std::int32_t, ZBool)
{
    // The caller always receives a new vector, an empty one when the arguments are missing or
    // nothing matches.
    auto *result = new ComponentVector;
    if (!fromItems || !tableName)
        return result;
    ComponentVector sources;
    CollectSources(*static_cast<ComponentVector *>(fromItems), sources);
    // A temporary column stands in for the name, so the lookup follows the same rules as a column
    // in the query. Qualifiers run from outer to inner: the first schema, if not empty, then the
    // table, as SourcesMarkedBy reads them from the back.
    FieldColumn probe;
    if (schemas && !static_cast<StringVector *>(schemas)->empty() &&
        !static_cast<StringVector *>(schemas)->front().empty())
        probe.qualifiers->push_back(static_cast<StringVector *>(schemas)->front());
    probe.qualifiers->push_back(tableName);
    *result = SourcesMarkedBy(probe, sources);
    return result;
}
