/*
 * Creates, walks, repairs and frees the component tree behind a query. Destructors follow the
 * owning pointers down, while plain references such as a column's source are left alone. Living
 * components are listed by number in one set guarded by a mutex, so a kept number can be tested
 * after its component has gone. The walkers share a few recursive helpers that branch on a
 * component's kind and then cast to the matching type. An edit of the SELECT list is bracketed by
 * two calls: the aliases are taken before it, and the GROUP BY and ORDER BY references are mended
 * from them after it.
 */
#include "QueryModel.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <unordered_set>

namespace wyse {

namespace {

std::mutex idMutex;
std::int32_t lastID = 0;
// The set is a function-local static, so it is built on first use and is ready even for a
// component created during static initialisation elsewhere. Callers hold idMutex while they use
// the returned reference.
std::unordered_set<std::int32_t> &aliveIDs()
{
    static std::unordered_set<std::int32_t> ids;
    return ids;
}

} // namespace

std::int32_t NewInstanceID()
{
    std::lock_guard lock(idMutex);
    if (++lastID <= 0)
        lastID = 1;
    aliveIDs().insert(lastID);
    return lastID;
}

void ReleaseInstanceID(std::int32_t id)
{
    std::lock_guard lock(idMutex);
    aliveIDs().erase(id);
}

// Takes a number rather than a pointer, so nothing that may have been freed is read. 0 answers
// false, which suits holders that use it to mean no component.
bool IsInstanceAlive(std::int32_t id)
{
    std::lock_guard lock(idMutex);
    return aliveIDs().count(id) != 0;
}

bool NamesEqual(const std::string &a, const std::string &b)
{
    // The sizes are compared first because this form of std::equal takes no end for the second
    // range and would read past a shorter b. The casts are needed because tolower is undefined for
    // negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

Component::Component(std::int32_t k) : kind(k), instanceID(NewInstanceID()) {}

// The base destructor runs after those of the derived types, so the number counts as alive until
// their members are gone.
Component::~Component() { ReleaseInstanceID(instanceID); }

ColumnBase::~ColumnBase() { delete extra; }

// The join points back at its source through right, but does not own it; deleting that as well
// would destroy the source twice.
Source::~Source() { delete join; }

SubquerySource::~SubquerySource() { delete statement; }

// Names beyond the column list stay as they are, and surplus list entries are appended: a, b, c
// with the list x, y gives x, y, c, while a alone with the same list gives x, y.
void RenameByColumnList(const SubquerySource &source, StringVector &names)
{
    for (std::size_t i = 0; i < source.columnNames.size(); ++i) {
        if (i < names.size())
            names[i] = source.columnNames[i];
        else
            names.push_back(source.columnNames[i]);
    }
}

SourceBracket::~SourceBracket() { FreeComponents(items); }

Join::~Join() { delete condition; }

Condition::~Condition()
{
    // Unchained iteratively, so that a long chain cannot exhaust the stack.
    Condition *node = next;
    // Each node is cut from its successor before it is deleted, so its own destructor finds an
    // empty chain and the loop does not turn back into recursion.
    next = nullptr;
    while (node) {
        Condition *following = node->next;
        node->next = nullptr;
        delete node;
        node = following;
    }
}

Expression::~Expression()
{
    FreeComponents(*elements);
    delete elements;
}

CompareCondition::~CompareCondition()
{
    delete left;
    delete right;
}

ConditionBracket::~ConditionBracket() { delete first; }

SelectList::~SelectList()
{
    FreeComponents(*columns);
    delete columns;
}

FromExpression::~FromExpression()
{
    FreeComponents(*items);
    delete items;
}

WhereClause::~WhereClause() { delete first; }

// Only the two lists held by pointer are freed here; the clauses that are direct members clean up
// through their own destructors afterwards.
Statement::~Statement()
{
    FreeComponents(*groupBy);
    delete groupBy;
    FreeComponents(*orderBy);
    delete orderBy;
}

// The statement, its clause objects and their vectors survive with their instance numbers; only
// the contents go. The limit returns to the values a new one starts with.
void ResetStatement(Statement &statement)
{
    statement.selectList.option.clear();
    FreeComponents(*statement.selectList.columns);
    FreeComponents(*statement.from.items);
    delete statement.where.first;
    // Cleared because the clause's destructor, or another reset, would otherwise delete the same
    // chain again.
    statement.where.first = nullptr;
    FreeComponents(*statement.groupBy);
    delete statement.having.first;
    statement.having.first = nullptr;
    FreeComponents(*statement.orderBy);
    statement.limit.offset = -1;
    statement.limit.count = -1;
    statement.limit.countExpression.clear();
    statement.limit.percent = false;
    statement.limit.withTies = false;
}

// Clearing the vector leaves no dangling pointers, so a second call on the same list does nothing.
void FreeComponents(ComponentVector &items)
{
    for (Component *item : items)
        delete item;
    items.clear();
}

void CollectSources(const ComponentVector &items, ComponentVector &out)
{
    for (Component *item : items) {
        // The bracket itself is listed ahead of its contents, since it can carry a join of its
        // own: A, (B, C) gives A, the bracket, B, C.
        out.push_back(item);
        if (item->kind == QBKindSourceBracket)
            CollectSources(static_cast<SourceBracket *>(item)->items, out);
    }
}

namespace {

void collectFromValue(Component *value, std::vector<Statement *> &out);

void collectFromChain(Condition *node, std::vector<Statement *> &out)
{
    for (; node; node = node->next) {
        if (node->kind == QBKindConditionBracket)
            collectFromChain(static_cast<ConditionBracket *>(node)->first, out);
        else if (node->kind == QBKindCompareCondition) {
            collectFromValue(static_cast<CompareCondition *>(node)->left, out);
            collectFromValue(static_cast<CompareCondition *>(node)->right, out);
        }
    }
}

void collectFromValue(Component *value, std::vector<Statement *> &out)
{
    if (value && value->kind == QBKindSubquerySource)
        out.push_back(static_cast<SubquerySource *>(value)->statement);
    if (value && value->kind == QBKindExpression)
        for (Component *element : *static_cast<Expression *>(value)->elements)
            collectFromValue(element, out);
}

} // namespace

// Nested statements are added but not entered, so a caller that wants deeper levels calls this
// again on each result.
void CollectSubqueries(Statement *statement, std::vector<Statement *> &out)
{
    ComponentVector sources;
    CollectSources(*statement->from.items, sources);
    for (Component *source : sources)
        if (source->kind == QBKindSubquerySource && static_cast<SubquerySource *>(source)->statement)
            out.push_back(static_cast<SubquerySource *>(source)->statement);
    collectFromChain(statement->where.first, out);
    collectFromChain(statement->having.first, out);
}

namespace {

using ColumnVisit = std::function<void(Component &, ColumnPlace)>;

void eachInValue(Component *value, ColumnPlace place, const ColumnVisit &visit);

void eachInChain(Condition *node, ColumnPlace place, const ColumnVisit &visit)
{
    for (; node; node = node->next) {
        if (node->kind == QBKindConditionBracket)
            eachInChain(static_cast<ConditionBracket *>(node)->first, place, visit);
        else if (node->kind == QBKindCompareCondition) {
            eachInValue(static_cast<CompareCondition *>(node)->left, place, visit);
            eachInValue(static_cast<CompareCondition *>(node)->right, place, visit);
        } else {
            // A condition may itself be an expression holding columns, so a node that is neither
            // bracket nor comparison is treated as a value.
            eachInValue(node, place, visit);
        }
    }
}

// Visits the field columns and the expressions written as text.
void eachInValue(Component *value, ColumnPlace place, const ColumnVisit &visit)
{
    // One side of a comparison can be unset.
    if (!value)
        return;
    if (value->kind == QBKindFieldColumn || value->kind == QBKindAnyExpressionColumn) {
        visit(*value, place);
    } else if (value->kind == QBKindExpression) {
        for (Component *element : *static_cast<Expression *>(value)->elements)
            eachInValue(element, place, visit);
    }
}

// The callback may change a column in place, but must not add to or remove from the lists being
// walked, as that would invalidate the loops' iterators.
void eachColumn(Statement &statement, const ColumnVisit &visit)
{
    const std::pair<ComponentVector *, ColumnPlace> lists[] = {{statement.selectList.columns, ColumnPlace::Select},
                                                               {statement.groupBy, ColumnPlace::GroupBy},
                                                               {statement.orderBy, ColumnPlace::OrderBy}};
    for (const auto &[columns, place] : lists)
        for (Component *c : *columns)
            eachInValue(c, place, visit);
    eachInChain(statement.where.first, ColumnPlace::Condition, visit);
    eachInChain(statement.having.first, ColumnPlace::Having, visit);
    ComponentVector sources;
    CollectSources(*statement.from.items, sources);
    for (Component *c : sources)
        if (Join *join = static_cast<Source *>(c)->join)
            eachInChain(join->condition, join->isUsingMode ? ColumnPlace::UsingName : ColumnPlace::Condition, visit);
}

} // namespace

void ForEachFieldColumn(Statement &statement, const std::function<void(FieldColumn &, ColumnPlace)> &visit)
{
    eachColumn(statement, [&](Component &c, ColumnPlace place) {
        if (c.kind == QBKindFieldColumn)
            visit(static_cast<FieldColumn &>(c), place);
    });
}

void ForEachExpressionText(Statement &statement,
                           const std::function<void(AnyExpressionColumn &, ColumnPlace)> &visit)
{
    eachColumn(statement, [&](Component &c, ColumnPlace place) {
        if (c.kind == QBKindAnyExpressionColumn)
            visit(static_cast<AnyExpressionColumn &>(c), place);
    });
}

// The component must be a column, as the cast is unchecked. A field Name with alias name answers
// false; the same alias on a wildcard, an aggregate of Name or an expression answers true.
bool AliasRenames(const Component *column)
{
    const std::string &alias = static_cast<const ColumnBase *>(column)->alias;
    if (alias.empty())
        return false;
    const auto *field = column->kind == QBKindFieldColumn ? static_cast<const FieldColumn *>(column) : nullptr;
    return !field || field->isWildcard || !field->aggregateFunc.empty() || !NamesEqual(field->fieldName, alias);
}

void ForgetSource(Statement &statement, const Component *source)
{
    ForEachFieldColumn(statement, [source](FieldColumn &column, ColumnPlace) {
        if (column.parentRef == source)
            column.parentRef = nullptr;
    });
}

// Alias texts are copied, so they remain readable after the edit has freed their columns.
SelectAliases TakeSelectAliases(const Statement &statement)
{
    SelectAliases aliases;
    for (const Component *c : *statement.selectList.columns)
        aliases.emplace_back(c, static_cast<const ColumnBase *>(c)->alias);
    return aliases;
}

void FollowSelectColumns(Statement &statement, const SelectAliases &before)
{
    const ComponentVector &select = *statement.selectList.columns;
    for (ComponentVector *items : {statement.groupBy, statement.orderBy})
        for (Component *c : *items) {
            if (c->kind != QBKindFieldColumn)
                continue;
            auto *item = static_cast<FieldColumn *>(c);
            // Items without a reference, or whose column is still in the list, need no repair.
            if (!item->referencedColumn ||
                std::find(select.begin(), select.end(), item->referencedColumn) != select.end())
                continue;
            // The pointer may name a column already freed: it is only
            // compared, never followed.
            std::string alias;
            for (const auto &[column, name] : before)
                if (column == item->referencedColumn)
                    alias = name;
            item->referencedColumn = nullptr;
            // An empty alias matches nothing, otherwise the item would attach itself to the first
            // unnamed column. If the lost column was called total, a new column with alias Total
            // takes its place.
            const auto heir = std::find_if(select.begin(), select.end(), [&](Component *column) {
                return !alias.empty() && NamesEqual(static_cast<ColumnBase *>(column)->alias, alias);
            });
            if (heir != select.end())
                item->referencedColumn = *heir;
            else
                item->lostColumn = true;
        }
}

} // namespace wyse
