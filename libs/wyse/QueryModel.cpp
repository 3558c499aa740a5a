#include "QueryModel.h"

#include <mutex>
#include <unordered_set>

namespace wyse {

namespace {

std::mutex idMutex;
std::int32_t lastID = 0;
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

bool IsInstanceAlive(std::int32_t id)
{
    std::lock_guard lock(idMutex);
    return aliveIDs().count(id) != 0;
}

Component::Component(std::int32_t k) : kind(k), instanceID(NewInstanceID()) {}

Component::~Component() { ReleaseInstanceID(instanceID); }

ColumnBase::~ColumnBase() { delete extra; }

Source::~Source() { delete join; }

SubquerySource::~SubquerySource() { delete statement; }

SourceBracket::~SourceBracket() { FreeComponents(items); }

Join::~Join() { delete condition; }

Condition::~Condition()
{
    // Unchained iteratively, so that a long chain cannot exhaust the stack.
    Condition *node = next;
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

Statement::~Statement()
{
    FreeComponents(*groupBy);
    delete groupBy;
    FreeComponents(*orderBy);
    delete orderBy;
}

void ResetStatement(Statement &statement)
{
    statement.selectList.option.clear();
    FreeComponents(*statement.selectList.columns);
    FreeComponents(*statement.from.items);
    delete statement.where.first;
    statement.where.first = nullptr;
    FreeComponents(*statement.groupBy);
    delete statement.having.first;
    statement.having.first = nullptr;
    FreeComponents(*statement.orderBy);
    statement.limit.offset = -1;
    statement.limit.count = -1;
}

void FreeComponents(ComponentVector &items)
{
    for (Component *item : items)
        delete item;
    items.clear();
}

void CollectSources(const ComponentVector &items, ComponentVector &out)
{
    for (Component *item : items) {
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

void forgetInValue(Component *value, const Component *source);

void forgetInChain(Condition *node, const Component *source)
{
    for (; node; node = node->next) {
        if (node->kind == QBKindConditionBracket)
            forgetInChain(static_cast<ConditionBracket *>(node)->first, source);
        else if (node->kind == QBKindCompareCondition) {
            forgetInValue(static_cast<CompareCondition *>(node)->left, source);
            forgetInValue(static_cast<CompareCondition *>(node)->right, source);
        } else {
            forgetInValue(node, source);
        }
    }
}

void forgetInValue(Component *value, const Component *source)
{
    if (!value)
        return;
    if (value->kind == QBKindFieldColumn) {
        auto *field = static_cast<FieldColumn *>(value);
        if (field->parentRef == source)
            field->parentRef = nullptr;
    } else if (value->kind == QBKindExpression) {
        for (Component *element : *static_cast<Expression *>(value)->elements)
            forgetInValue(element, source);
    }
}

} // namespace

void ForgetSource(Statement &statement, const Component *source)
{
    for (ComponentVector *columns : {statement.selectList.columns, statement.groupBy, statement.orderBy})
        for (Component *c : *columns)
            forgetInValue(c, source);
    forgetInChain(statement.where.first, source);
    forgetInChain(statement.having.first, source);
    ComponentVector sources;
    CollectSources(*statement.from.items, sources);
    for (Component *c : sources)
        if (Join *join = static_cast<Source *>(c)->join)
            forgetInChain(join->condition, source);
}

} // namespace wyse
