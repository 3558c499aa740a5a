// Entries of the edits, the validation maps, the SQL text and the FROM tree
// questions.
#include "ColumnOwners.h"
#include "Engine.h"
#include "EngineGlobals.h"
#include "EntryDeclarations.h"
#include "QueryFormatter.h"

#include <algorithm>
#include <cctype>

using namespace wyse;

namespace {

// A list of findings in the order they were made. It borrows the components and does not delete
// them. Nothing stops a component from being listed twice, for example a join with both an empty
// type and no condition; a lookup then answers with the earlier entry.
struct InvalidReasonMap {
    std::vector<std::pair<Component *, std::int32_t>> entries;
    void add(Component *c, std::int32_t reason) { entries.emplace_back(c, reason); }
};

// One edit: the modifier runs under the engine's lock; when it changed
// something the panes hear of the clause.
void runEdit(void *engine, std::int32_t clause, void *sender, void *modifier, void *argument)
{
    // The shared reference keeps the engine alive until the notification is done, even if its
    // handle is destroyed while the modifier runs.
    auto e = Engine::fromHandle(engine);
    if (!e)
        return;
    bool changed;
    {
        // The guard ends with this block, so the handlers called by notifyModified run without
        // this function holding the lock.
        std::lock_guard lock(e->lock);
        changed = InvokeFunction(modifier, argument);
    }
    if (changed) {
        ElementSet set;
        set.add(clause);
        e->notifyModified(sender, set);
    }
}

// A value without content: no element, or only blank expression texts.
bool isEmptyValue(const Component *value)
{
    if (!value)
        return true;
    if (value->kind != QBKindExpression)
        return false;
    const ComponentVector &elements = *static_cast<const Expression *>(value)->elements;
    // all_of is true for an empty list, so an expression without elements counts as empty. An
    // expression holding only the text " \t" is empty too, while one with a single field column is
    // not, since its kind fails the first test.
    return std::all_of(elements.begin(), elements.end(), [](Component *c) {
        return c->kind == QBKindAnyExpressionColumn &&
               static_cast<AnyExpressionColumn *>(c)->expression.find_first_not_of(" \t\r\n") == std::string::npos;
    });
}

// Marks the empty parts of every condition: a bracket without conditions, a
// custom condition without text, and a compare condition's missing values
// (on the value itself, so that the row can mark that side).
void checkConditions(Condition *node, InvalidReasonMap &map)
{
    // Conditions on one level are linked through next, so the loop covers a level and the
    // recursion goes down into brackets.
    for (; node; node = node->next) {
        if (node->kind == QBKindConditionBracket) {
            auto *bracket = static_cast<ConditionBracket *>(node);
            if (!bracket->first)
                map.add(node, InvalidReasonEmptyCondition);
            // For an empty bracket this passes null and the loop ends at once, so no extra test is
            // needed.
            checkConditions(bracket->first, map);
        } else if (node->kind == QBKindExpression) {
            if (isEmptyValue(node))
                map.add(node, InvalidReasonEmptyCondition);
        } else if (node->kind == QBKindCompareCondition) {
            auto *compare = static_cast<CompareCondition *>(node);
            // When the value is missing altogether there is no component to mark, so the condition
            // itself takes the entry. If both sides are null the same condition is listed twice.
            if (isEmptyValue(compare->left))
                map.add(compare->left ? compare->left : node, InvalidReasonEmptyCondition);
            // Operators from CompareOpIsNull to CompareOpIsNotEmpty are taken as a range of the
            // enum and have no right value to check, nor has a custom one. An operator inserted
            // between those two would be treated the same way.
            const bool takesRight = compare->op != CompareOpCustom &&
                                    (compare->op < CompareOpIsNull || compare->op > CompareOpIsNotEmpty);
            if (takesRight && isEmptyValue(compare->right))
                map.add(compare->right ? compare->right : node, InvalidReasonEmptyCondition);
        }
    }
}

// Whether a source of the list answers to the qualifier (its alias, else its
// object name).
bool hasSourceNamed(const ComponentVector &sources, const std::string &qualifier)
{
    for (Component *c : sources) {
        auto *source = static_cast<Source *>(c);
        // An alias hides the object name: for "orders o" the qualifier "o" matches and "orders"
        // does not. A source without an alias that is not an object source matches nothing.
        if (!source->alias.empty() ? NamesEqual(source->alias, qualifier)
                                   : c->kind == QBKindObjectSource &&
                                         NamesEqual(static_cast<ObjectSource *>(c)->objectName, qualifier))
            return true;
    }
    return false;
}

// Adds at most one reason per column. The branches run from the firmest link to the loosest: a
// lost column, a reference to a select column, a pointer to a source, and last a bare qualifier.
// Columns of other kinds are skipped, and so are those that have no link and either no qualifier
// or more than one.
void checkColumns(const ComponentVector &columns, Engine &engine, Statement &statement, InvalidReasonMap &map)
{
    ComponentVector sources;
    CollectSources(*statement.from.items, sources);
    for (Component *c : columns) {
        if (c->kind != QBKindFieldColumn)
            continue;
        auto *column = static_cast<FieldColumn *>(c);
        const ComponentVector &select = *statement.selectList.columns;
        if (column->lostColumn) {
            map.add(c, InvalidReasonColumnAliasMissing);
        } else if (column->referencedColumn) {
            // The referenced column is searched for by address and not read, so this works for a
            // pointer whose column has left the list.
            if (std::find(select.begin(), select.end(), column->referencedColumn) == select.end())
                map.add(c, InvalidReasonColumnAliasMissing);
        } else if (column->parentRef) {
            // Membership in the FROM clause is tested first; the kind and alias of the parent are
            // read only once it is known to be there. Moving those reads up would touch a source
            // that may already be gone.
            if (std::find(sources.begin(), sources.end(), column->parentRef) == sources.end())
                map.add(c, InvalidReasonParentMissing);
            else if (column->parentRef->kind == QBKindSubquerySource &&
                     static_cast<Source *>(column->parentRef)->alias.empty())
                map.add(c, InvalidReasonSubqueryAliasMissingRef);
            else if (!column->isWildcard && SourceLacksColumn(column->parentRef, column->fieldName))
                map.add(c, InvalidReasonColumnMissing);
        } else if (column->qualifiers->size() == 1) {
            // A name no source of this layer or of an enclosing one answers to.
            bool known = false;
            // The search goes from the innermost layer outwards because a subquery may name a
            // source of the query around it. With a depth of 3 it asks layers 2, 1 and 0, and
            // stops at the first that knows the name.
            for (std::int32_t layer = engine.depth() - 1; layer >= 0 && !known; --layer) {
                ComponentVector outer;
                CollectSources(*engine.layer(layer)->from.items, outer);
                known = hasSourceNamed(outer, column->qualifiers->front());
            }
            if (!known)
                map.add(c, InvalidReasonIdentifierAliasMissing);
        }
    }
}

// Null when the handle is not registered; the callers test for it before they reach into a clause.
Statement *currentStatement(void *engine)
{
    auto e = Engine::fromHandle(engine);
    return e ? e->currentLayer() : nullptr;
}

} // namespace

void *wyse_qb_addSourceForIdentifier(void *engine, void *sender, void *candidate)
{
    auto e = Engine::fromHandle(engine);
    auto *c = static_cast<Component *>(candidate);
    // The kind is checked before the cast to Candidate, as the pointer arrives untyped and may be
    // another component. Candidates that are not a table, view or materialized view are turned
    // down later, in addSourceForCandidate.
    if (!e || !c || c->kind != Candidate::KindCandidate)
        return nullptr;
    return e->addSourceForCandidate(sender, static_cast<Candidate *>(c));
}

void wyse_qb_makeAutoJoin(void *engine, void *sender, void *source)
{
    // The source may have left the query while its fields were fetched: the
    // engine looks it up among the layer's sources before touching it.
    if (auto e = Engine::fromHandle(engine))
        e->makeAutoJoin(sender, source);
}

void wyse_qb_modifyColumnComponent(void *engine, std::int32_t clause, void *sender, void *modifier)
{
    // The modifier of the SELECT clause receives its column list, whose
    // select option it may change.
    Statement *s = currentStatement(engine);
    // For clauses other than SELECT, or without a statement, the modifier still runs and receives
    // null, so it has to cope with that.
    runEdit(engine, clause, sender, modifier, s && clause == QBClauseSELECT ? &s->selectList : nullptr);
}

void wyse_qb_modifyColumnList(void *engine, std::int32_t clause, void *sender, void *modifier)
{
    Statement *s = currentStatement(engine);
    // An unsupported clause ends here, before the modifier is run, so nothing changes and nobody
    // is notified.
    if (!s || (clause != QBClauseGROUPBY && clause != QBClauseORDERBY))
        return;
    runEdit(engine, clause, sender, modifier, clause == QBClauseGROUPBY ? s->groupBy : s->orderBy);
}

void wyse_qb_modifyConditionComponent(void *engine, std::int32_t clause, void *sender, void *modifier)
{
    // The modifier receives no argument and has to know by itself which condition it changes. What
    // it returns still decides whether the panes are told.
    runEdit(engine, clause, sender, modifier, nullptr);
}

void wyse_qb_modifyConditionRoot(void *engine, std::int32_t clause, void *sender, void *modifier)
{
    Statement *s = currentStatement(engine);
    if (!s || (clause != QBClauseWHERE && clause != QBClauseHAVING))
        return;
    // The modifier receives the place of the first condition, so that it can
    // put a new chain there.
    Condition **root = clause == QBClauseWHERE ? &s->where.first : &s->having.first;
    runEdit(engine, clause, sender, modifier, root);
}

void wyse_qb_modifyLimitComponent(void *engine, std::int32_t clause, void *sender, void *modifier)
{
    Statement *s = currentStatement(engine);
    if (!s)
        return;
    // The limit is a member of the statement, so the modifier gets its address and changes it in
    // place.
    runEdit(engine, clause, sender, modifier, &s->limit);
}

void wyse_qb_modifySourceComponent(void *engine, std::int32_t clause, void *sender, void *modifier)
{
    runEdit(engine, clause, sender, modifier, nullptr);
}

void wyse_qb_setComponentSelected(void *engine, void *component, ZBool selected, void *)
{
    auto e = Engine::fromHandle(engine);
    auto *c = static_cast<Component *>(component);
    // A selection that doesn't change raises no event, so a handler that sets the same state again
    // does not start a loop. Any nonzero value counts as selected: 2 on a component already
    // selected ends here.
    if (!e || !c || c->selected == (selected != 0))
        return;
    c->selected = selected != 0;
    if (e->events.focusChanged)
        e->events.focusChanged(e->context(), c, selected);
}

// ---------------------------------------------------------------- validation

void *wyse_qb_createColumnInvalidReasonMap(std::int32_t clause, void *engine, void *)
{
    // A map is returned in every case, empty when there is no engine, no statement or no matching
    // clause, so null is not how "nothing wrong" is told. The caller frees it with
    // wyse_qb_freeInvalidReasonMap.
    auto *map = new InvalidReasonMap;
    auto e = Engine::fromHandle(engine);
    Statement *s = e ? e->currentLayer() : nullptr;
    if (!s)
        return map;
    const ComponentVector *columns = clause == QBClauseSELECT    ? s->selectList.columns
                                     : clause == QBClauseGROUPBY ? s->groupBy
                                     : clause == QBClauseORDERBY ? s->orderBy
                                                                 : nullptr;
    if (columns)
        checkColumns(*columns, *e, *s, *map);
    return map;
}

void *wyse_qb_createConditionInvalidReasonMap(void *rootCondition, std::int32_t, void *, void *)
{
    auto *map = new InvalidReasonMap;
    auto *c = static_cast<Component *>(rootCondition);
    // The kinds that can stand in a condition chain are tested before the cast; a root of another
    // kind, or null, gives an empty map. The walk also covers the conditions that follow the root
    // through next.
    if (c && (c->kind == QBKindExpression || c->kind == QBKindCompareCondition || c->kind == QBKindConditionBracket))
        checkConditions(static_cast<Condition *>(c), *map);
    return map;
}

void *wyse_qb_createJoinConditionInvalidReasonMap(void *join, std::int32_t, void *, void *)
{
    auto *map = new InvalidReasonMap;
    auto *c = static_cast<Component *>(join);
    // In USING mode the condition chain is not looked at, so such a join gets no entries from
    // here.
    if (c && c->kind == QBKindJoin && !static_cast<Join *>(c)->isUsingMode)
        checkConditions(static_cast<Join *>(c)->condition, *map);
    return map;
}

void *wyse_qb_createSourceInvalidReasonMap(void *engine, void *)
{
    auto *map = new InvalidReasonMap;
    Statement *s = currentStatement(engine);
    if (!s)
        return map;
    ComponentVector sources;
    CollectSources(*s->from.items, sources);
    // One pass gathers what is wrong with a source and with the join that hangs on it. Join
    // entries carry the join as their component, not the source, so a lookup has to ask for the
    // join.
    for (Component *c : sources) {
        auto *source = static_cast<Source *>(c);
        if (c->kind == QBKindSubquerySource && source->alias.empty())
            map->add(c, InvalidReasonSubqueryWithoutAlias);
        if (Join *join = source->join) {
            // An undefined type with some text is a join the user typed and is accepted; only
            // blank text is marked.
            if (join->joinType == JoinTypeUNDEF && join->joinTypeText.find_first_not_of(" \t\r\n") == std::string::npos)
                map->add(join, InvalidReasonEmptyJoinType);
            // Only these four types must have a condition. Cross joins, comma joins and typed ones
            // may stand without it.
            const bool needsCondition = join->joinType == JoinTypeINNER_JOIN || join->joinType == JoinTypeLEFT_JOIN ||
                                        join->joinType == JoinTypeRIGHT_JOIN ||
                                        join->joinType == JoinTypeFULL_OUTER_JOIN;
            if (needsCondition && !join->condition)
                map->add(join, InvalidReasonEmptyCondition);
        }
    }
    return map;
}

ZBool wyse_qb_elementSetContains(void *elementSet, std::int32_t element)
{
    // A null set contains nothing, which gives 0.
    return elementSet && static_cast<ElementSet *>(elementSet)->contains(element) ? 1 : 0;
}

void wyse_qb_freeInvalidReasonMap(void *map) { delete static_cast<InvalidReasonMap *>(map); }

std::int32_t wyse_qb_getInvalidReasonAt(void *map, std::int32_t index)
{
    // Indexes run from 0 to the count less one. Anything outside, or a null map, reads as no
    // reason.
    auto *m = static_cast<InvalidReasonMap *>(map);
    if (!m || index < 0 || index >= static_cast<std::int32_t>(m->entries.size()))
        return InvalidReasonNone;
    return m->entries[static_cast<std::size_t>(index)].second;
}

std::int32_t wyse_qb_getInvalidReasonMapCount(void *map)
{
    return map ? static_cast<std::int32_t>(static_cast<InvalidReasonMap *>(map)->entries.size()) : 0;
}

ZBool wyse_qb_lookupInvalidReason(void *map, void *component, std::int32_t *reason)
{
    // The reason is cleared before the search, so the caller reads a defined value even when the
    // answer is 0. A caller that only wants to know whether there is an entry may pass null for
    // it.
    auto *m = static_cast<InvalidReasonMap *>(map);
    if (reason)
        *reason = InvalidReasonNone;
    if (!m)
        return 0;
    for (const auto &[c, r] : m->entries)
        if (c == component) {
            if (reason)
                *reason = r;
            return 1;
        }
    return 0;
}

// ---------------------------------------------------------------- SQL text

void *wyse_qb_createFormatter(std::int32_t databaseType, std::int32_t databaseVersion)
{
    return new QueryFormatter(databaseType, databaseVersion);
}

void wyse_qb_findComponentRange(void *ranges, void *component, std::int32_t element, std::int32_t *start,
                                std::int32_t *length)
{
    // A start and length of -1 mean that there is no range. Both are set back when the search
    // fails, so that nothing it may have written reaches the caller.
    std::int32_t s = -1, l = -1;
    if (ranges && !static_cast<ComponentRanges *>(ranges)->find(static_cast<Component *>(component), element, s, l))
        s = l = -1;
    if (start)
        *start = s;
    if (length)
        *length = l;
}

char *wyse_qb_formatComponent(void *formatter, void *component)
{
    // The empty answer goes through NewString as well, so the caller releases the text in the same
    // way in both cases.
    if (!formatter)
        return NewString("");
    return NewString(static_cast<QueryFormatter *>(formatter)->format(static_cast<Component *>(component)));
}

void wyse_qb_freeComponentRanges(void *ranges) { delete static_cast<ComponentRanges *>(ranges); }

void wyse_qb_freeFormatter(void *formatter) { delete static_cast<QueryFormatter *>(formatter); }

void *wyse_qb_getFormatterComponentRanges(void *formatter)
{
    if (!formatter)
        return nullptr;
    // The caller gets an object of its own, to be released with wyse_qb_freeComponentRanges. The
    // formatter fills its ranges as it formats, so ask after the call whose text they belong to.
    return new ComponentRanges(static_cast<QueryFormatter *>(formatter)->ranges());
}

const char *wyse_qb_getJoinTypeKeyword(std::int32_t joinType) { return QueryFormatter::joinKeyword(joinType); }

void wyse_qb_setFormatterCurrentSchema(void *formatter, const char *schema)
{
    // A null schema is passed on as an empty name.
    if (formatter)
        static_cast<QueryFormatter *>(formatter)->setCurrentSchema(schema ? schema : "");
}

void wyse_qb_setFormatterValueListMode(void *formatter, std::int32_t mode)
{
    if (formatter)
        static_cast<QueryFormatter *>(formatter)->setValueListMode(mode);
}

// ---------------------------------------------------------------- FROM tree

void *wyse_qb_collectObjectSources(void *fromRoot)
{
    // The caller owns the returned list but not the sources in it, which stay with the FROM tree.
    // A null root gives an empty list, not null.
    auto *result = new ComponentVector;
    if (fromRoot) {
        ComponentVector all;
        CollectSources(*static_cast<ComponentVector *>(fromRoot), all);
        std::copy_if(all.begin(), all.end(), std::back_inserter(*result),
                     [](Component *c) { return c->kind == QBKindObjectSource; });
    }
    return result;
}

// Built like the list of object sources, with the same ownership: a new vector of borrowed
// pointers.
void *wyse_qb_collectSubquerySources(void *fromRoot)
{
    auto *result = new ComponentVector;
    if (fromRoot) {
        ComponentVector all;
        CollectSources(*static_cast<ComponentVector *>(fromRoot), all);
        std::copy_if(all.begin(), all.end(), std::back_inserter(*result),
                     [](Component *c) { return c->kind == QBKindSubquerySource; });
    }
    return result;
}

void wyse_qb_getFromItemJoinInfo(void *fromItem, TQBFromItemJoinInfo *info)
{
    if (!info)
        return;
    auto *c = static_cast<Component *>(fromItem);
    // A FROM item may be of a kind that has no join, so the four source kinds are tested before
    // the cast. Other items and null report a null join.
    const bool isSource = c && (c->kind == QBKindObjectSource || c->kind == QBKindSubquerySource ||
                                c->kind == QBKindSourceBracket || c->kind == QBKindAnyExpressionSource);
    info->join = isSource ? static_cast<Source *>(c)->join : nullptr;
}

// Compares the schema of each object source with that of the one before and stops at the first
// difference. A missing schema counts as a value of its own: "orders" followed by "sales.items"
// compares "" with "sales" and gives 1. Subqueries and other source kinds are left out.
ZBool wyse_qb_hasMultipleSchemas(void *fromClause)
{
    auto *c = static_cast<Component *>(fromClause);
    if (!c || c->kind != KindFromExpression)
        return 0;
    ComponentVector all;
    CollectSources(*static_cast<FromExpression *>(c)->items, all);
    std::string first;
    // An empty text in first can be a real schema value, so a flag is needed to tell it from the
    // start of the loop.
    bool seen = false;
    for (Component *item : all) {
        if (item->kind != QBKindObjectSource)
            continue;
        const std::string schema = static_cast<ObjectSource *>(item)->schema();
        if (seen && schema != first)
            return 1;
        first = schema;
        seen = true;
    }
    return 0;
}

// Looks for the select column that shows a given field of a given object, and returns the first
// match in list order. The field name has to match in every case; how the source is compared
// depends on whether the column points at one or only names it.
void *wyse_qb_findSelectColumn(void *selectList, void *fromExpression, void *schemas, const char *objectName,
                               const char *objectAlias, const char *fieldName, void *, void *, ZBool)
{
    auto *list = static_cast<Component *>(selectList);
    if (!list || list->kind != KindSelectList || !fieldName)
        return nullptr;
    (void)fromExpression;
    const std::string object = objectName ? objectName : "";
    const std::string alias = objectAlias ? objectAlias : "";
    const std::string field = fieldName;
    std::string schema;
    // Only the first schema of the list is used; without one, schemas are not compared.
    if (schemas && !static_cast<StringVector *>(schemas)->empty())
        schema = static_cast<StringVector *>(schemas)->front();
    for (Component *c : *static_cast<SelectList *>(list)->columns) {
        if (c->kind != QBKindFieldColumn)
            continue;
        auto *column = static_cast<FieldColumn *>(c);
        // A wildcard stands for no single field, so it is no match even where it would cover this
        // one.
        if (column->isWildcard || !NamesEqual(column->fieldName, field))
            continue;
        // The column's source: the one it points at, else the names it is
        // qualified with.
        if (column->parentRef) {
            auto *source = static_cast<Source *>(column->parentRef);
            // With an alias given, only the alias of the source counts. Without one, the source
            // must have none either: a search for "orders" doesn't find a column of "orders o".
            // The schema rules a source out only when both sides have one.
            if (!alias.empty()) {
                if (NamesEqual(source->alias, alias))
                    return c;
            } else if (source->kind == QBKindObjectSource && source->alias.empty()) {
                auto *objectSource = static_cast<ObjectSource *>(source);
                if (NamesEqual(objectSource->objectName, object) &&
                    (schema.empty() || objectSource->schema().empty() || NamesEqual(objectSource->schema(), schema)))
                    return c;
            }
            // A column tied to a source is judged by that source alone; its qualifiers are not
            // tried after a mismatch.
            continue;
        }
        const StringVector &q = *column->qualifiers;
        // An unqualified column could belong to any source, so the field name is enough.
        if (q.empty())
            return c;
        // Only the last qualifier is compared: in "sales.orders.id" that is "orders". A schema
        // before it is not looked at here.
        if (!alias.empty() ? NamesEqual(q.back(), alias) : NamesEqual(q.back(), object))
            return c;
    }
    return nullptr;
}
