// Entries of the components (creation, records, release), the vectors and
// the clause access of the layer being edited.
#include "Engine.h"
#include "QueryFormatter.h"
#include "EngineGlobals.h"
#include "EntryDeclarations.h"

#include <cstdlib>

using namespace wyse;

namespace {

// Returns the component only when its kind is exactly the one asked for; null and other kinds give
// null, which the entries treat as nothing to do. The kind is read from the handle itself, so it
// must point at a live component. The create entries return the derived pointer as void* and it
// comes back here as Component*, so the Component base has to sit at the start of each type.
template <class T> T *as(void *handle, std::int32_t kind)
{
    auto *component = static_cast<Component *>(handle);
    return component && component->kind == kind ? static_cast<T *>(component) : nullptr;
}

// Accepts the three kinds that can be a link of a condition chain. The set entries pass incoming
// condition handles through it, so a handle of another kind is stored as null.
Condition *asCondition(void *handle)
{
    auto *component = static_cast<Component *>(handle);
    if (!component)
        return nullptr;
    switch (component->kind) {
    case QBKindExpression:
    case QBKindCompareCondition:
    case QBKindConditionBracket:
        return static_cast<Condition *>(component);
    default:
        return nullptr;
    }
}

// Lets both column kinds through as their common base, for the entries that touch only the alias
// and the extra data.
ColumnBase *asColumn(void *handle)
{
    auto *component = static_cast<Component *>(handle);
    if (!component || (component->kind != QBKindFieldColumn && component->kind != QBKindAnyExpressionColumn))
        return nullptr;
    return static_cast<ColumnBase *>(component);
}

// Joins are not among the kinds accepted: a join's alias goes through the join entries, and the
// plain source entries leave a join alone.
Source *asSource(void *handle)
{
    auto *component = static_cast<Component *>(handle);
    if (!component)
        return nullptr;
    switch (component->kind) {
    case QBKindObjectSource:
    case QBKindSubquerySource:
    case QBKindSourceBracket:
    case QBKindAnyExpressionSource:
        return static_cast<Source *>(component);
    default:
        return nullptr;
    }
}

// Vectors carry no kind to check, so a component or a string vector passed here would be misread.
// Callers test for null before they dereference the result.
ComponentVector *vec(void *handle) { return static_cast<ComponentVector *>(handle); }
StringVector *strings(void *handle) { return static_cast<StringVector *>(handle); }


// Reads the part that all condition kinds share; next is the live pointer of the chain, not a
// copy.
void readCondition(const Condition *c, std::int32_t &relation, ZBool &negated, void *&next)
{
    relation = c->logicRelation;
    negated = c->isNegated ? 1 : 0;
    next = c->next;
}

// Writes the shared part. The former next condition is only unlinked, not deleted, so a caller
// that replaces it must still hold its handle. A next of a kind that is no condition ends the
// chain here.
void writeCondition(Condition *c, std::int32_t relation, ZBool negated, void *next)
{
    c->logicRelation = relation;
    c->isNegated = negated != 0;
    c->next = asCondition(next);
}

// The shared pointer keeps the engine alive only until this returns; the statement comes back as a
// raw pointer that does not hold the engine.
Statement *current(void *engine)
{
    std::shared_ptr<Engine> e = Engine::fromHandle(engine);
    return e ? e->currentLayer() : nullptr;
}

// A part of the layer being edited; nil without one.
template <class Pick> void *ofCurrentLayer(void *engine, Pick pick)
{
    Statement *s = current(engine);
    return s ? pick(*s) : nullptr;
}

} // namespace

void wyse_qb_clearExpression(void *expression)
{
    // The elements are freed here, while clearing a component vector only drops its pointers. The
    // expression itself stays.
    if (auto *e = as<Expression>(expression, QBKindExpression))
        FreeComponents(*e->elements);
}

// Each new component belongs to the caller until it is handed to a component that takes it over,
// such as extra data given to a column.
void *wyse_qb_createAnyExpressionColumn() { return new AnyExpressionColumn; }
void *wyse_qb_createAnyExpressionSource() { return new AnyExpressionSource; }
void *wyse_qb_createColumnExtraData() { return new ExtraData; }
void *wyse_qb_createCompareCondition() { return new CompareCondition; }
void *wyse_qb_createConditionBracket() { return new ConditionBracket; }
void *wyse_qb_createExpression() { return new Expression; }
void *wyse_qb_createFieldColumn() { return new FieldColumn; }
void *wyse_qb_createObjectSource() { return new ObjectSource; }
void *wyse_qb_createSourceBracket() { return new SourceBracket; }
void *wyse_qb_createSubquerySource() { return new SubquerySource; }

// Deletes only if the handle is one of the two column kinds; for anything else asColumn gives null
// and the delete does nothing.
void wyse_qb_freeColumnComponent(void *column) { delete asColumn(column); }

// Deletes through the base without any check of the kind, so vectors must go to their own free
// entries instead.
void wyse_qb_freeComponent(void *component) { delete static_cast<Component *>(component); }

void wyse_qb_freeConditionChain(void *condition) { delete asCondition(condition); }

// Takes only text allocated with malloc or its kin. The strings inside the info records point into
// components and must not be passed here.
void wyse_qb_freeString(char *OwnedText) { std::free(OwnedText); }

// The record's strings point into the component's own strings: they hold until the component is
// changed or freed. On a wrong handle the record is left untouched, so the caller should preset
// it; most of the other get entries behave the same way.
void wyse_qb_getAnyExpressionColumnInfo(void *component, TQBSQLAnyExpressionColumnComponent *info)
{
    auto *c = as<AnyExpressionColumn>(component, QBKindAnyExpressionColumn);
    if (!c || !info)
        return;
    *info = {c->alias.c_str(), c->extra, c->expression.c_str()};
}

void wyse_qb_getAnyExpressionSourceInfo(void *component, TQBSQLAnyExpressionSourceComponent *info)
{
    auto *c = as<AnyExpressionSource>(component, QBKindAnyExpressionSource);
    if (!c || !info)
        return;
    *info = {c->alias.c_str(), c->expression.c_str()};
}

// Answers 0 for extra data and -1 for null or a component of another kind.
std::int32_t wyse_qb_getColumnExtraDataKind(void *extraData) { return as<ExtraData>(extraData, KindExtraData) ? 0 : -1; }

void wyse_qb_getColumnInfo(void *column, TQBSQLAbstractColumnComponent *info)
{
    ColumnBase *c = asColumn(column);
    if (!c || !info)
        return;
    *info = {c->alias.c_str(), c->extra};
}

void wyse_qb_getCompareConditionInfo(void *component, TQBSQLCompareConditionComponent *info)
{
    auto *c = as<CompareCondition>(component, QBKindCompareCondition);
    if (!c || !info)
        return;
    *info = TQBSQLCompareConditionComponent{};
    readCondition(c, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
    info->leftValue = c->left;
    info->rightValue = c->right;
    info->compareOp = c->op;
}

// Relies on the order of the kind values: only those from QBKindFieldColumn to
// QBKindConditionBracket are reported. Null and kinds outside that range both give 0.
std::int32_t wyse_qb_getComponentType(void *component)
{
    auto *c = static_cast<Component *>(component);
    return c && c->kind >= QBKindFieldColumn && c->kind <= QBKindConditionBracket ? c->kind : 0;
}

void wyse_qb_getConditionBracketInfo(void *component, TQBSQLConditionBracketComponent *info)
{
    auto *c = as<ConditionBracket>(component, QBKindConditionBracket);
    if (!c || !info)
        return;
    readCondition(c, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
    // The head of the chain inside the bracket; nextNode, in contrast, continues the chain the
    // bracket itself stands in.
    info->firstCondition = c->first;
}

// Works for each condition kind, so a caller can follow nextNode along a chain without knowing
// what each link is.
void wyse_qb_getConditionNodeInfo(void *component, TQBSQLAbstractConditionComponent *info)
{
    Condition *c = asCondition(component);
    if (!c || !info)
        return;
    readCondition(c, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
}

void *wyse_qb_getExpressionElement(void *expression)
{
    auto *e = as<Expression>(expression, QBKindExpression);
    // Answers null both for an empty expression and for one of several elements; only a count of
    // exactly one gives an element.
    return e && e->elements->size() == 1 ? e->elements->front() : nullptr;
}

void wyse_qb_getExpressionInfo(void *component, TQBSQLExpressionComponent *info)
{
    auto *e = as<Expression>(component, QBKindExpression);
    if (!e || !info)
        return;
    readCondition(e, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
    // The expression's live vector, not a copy. Handing the same pointer back to
    // wyse_qb_setExpressionInfo leaves the elements as they are.
    info->elements = e->elements;
}

void wyse_qb_getFieldColumnInfo(void *component, TQBSQLFieldColumnComponent *info)
{
    auto *c = as<FieldColumn>(component, QBKindFieldColumn);
    if (!c || !info)
        return;
    *info = {c->alias.c_str(),      c->extra,
             c->parentRef,          c->qualifiers,
             c->referencedColumn,   static_cast<ZBool>(c->isWildcard ? 1 : 0),
             c->fieldName.c_str(),  c->aggregateFunc.c_str()};
}

// The address of a member of the statement, so the caller must not free it. It is gone once the
// statement is.
void *wyse_qb_getFromExpression(void *engine)
{
    return ofCurrentLayer(engine, [](Statement &s) -> void * { return &s.from; });
}

void wyse_qb_getJoinInfo(void *component, TQBSQLJoinSourceNodeComponent *info)
{
    auto *j = as<Join>(component, QBKindJoin);
    if (!j || !info)
        return;
    *info = {j->alias.c_str(), j->joinType, j->joinTypeText.c_str(), j->condition,
             static_cast<ZBool>(j->isUsingMode ? 1 : 0)};
}

void wyse_qb_getObjectSourceInfo(void *component, TQBSQLObjectSourceComponent *info)
{
    auto *o = as<ObjectSource>(component, QBKindObjectSource);
    if (!o || !info)
        return;
    *info = {o->alias.c_str(), o->qualifiers, o->objectName.c_str()};
}

void wyse_qb_getOrderExtraInfo(void *extraData, TQBSQLOrderExtraInfo *info)
{
    auto *x = as<ExtraData>(extraData, KindExtraData);
    if (x && info)
        info->order = x->order;
}

void wyse_qb_getSourceInfo(void *component, TQBSQLAbstractSourceComponent *info)
{
    Source *s = asSource(component);
    if (s && info)
        info->alias = s->alias.c_str();
}

void wyse_qb_getSubquerySourceInfo(void *component, TQBSQLSubquerySourceComponent *info)
{
    auto *s = as<SubquerySource>(component, QBKindSubquerySource);
    // The statement still belongs to the source, which deletes it when another one is set.
    if (s && info)
        *info = {s->alias.c_str(), s->statement};
}

void wyse_qb_setAnyExpressionColumnInfo(void *component, const TQBSQLAnyExpressionColumnComponent *info)
{
    auto *c = as<AnyExpressionColumn>(component, QBKindAnyExpressionColumn);
    if (!c || !info)
        return;
    c->alias = OwnedText(info->definedAlias);
    // A record that was read and written back carries the extra data the column already has.
    // Without this test it would be deleted and its dangling pointer stored again.
    if (info->extraDataHandle != c->extra) {
        delete c->extra;
        // The column now owns the new extra data and deletes it at the next replacement. A handle
        // of another kind is stored as null and not freed.
        c->extra = as<ExtraData>(info->extraDataHandle, KindExtraData);
    }
    c->expression = OwnedText(info->expression);
}

void wyse_qb_setAnyExpressionSourceInfo(void *component, const TQBSQLAnyExpressionSourceComponent *info)
{
    auto *c = as<AnyExpressionSource>(component, QBKindAnyExpressionSource);
    if (!c || !info)
        return;
    c->alias = OwnedText(info->alias);
    c->expression = OwnedText(info->expression);
}

void wyse_qb_setColumnInfo(void *column, const TQBSQLAbstractColumnComponent *info)
{
    ColumnBase *c = asColumn(column);
    if (!c || !info)
        return;
    c->alias = OwnedText(info->definedAlias);
    // Same handover as for expression columns: unchanged extra data stays, other extra data
    // replaces and frees the old.
    if (info->extraDataHandle != c->extra) {
        delete c->extra;
        c->extra = as<ExtraData>(info->extraDataHandle, KindExtraData);
    }
}

void wyse_qb_setCompareConditionInfo(void *component, const TQBSQLCompareConditionComponent *info)
{
    auto *c = as<CompareCondition>(component, QBKindCompareCondition);
    if (!c || !info)
        return;
    writeCondition(c, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
    // The record hands over its values. A value it replaces goes back to the
    // caller, who may still use it (an expression that becomes a condition of
    // its own) or frees it.
    c->left = static_cast<Component *>(info->leftValue);
    c->right = static_cast<Component *>(info->rightValue);
    // A value outside the known operators becomes "equal" rather than being refused;
    // CompareOpCount itself is already out of range.
    c->op = info->compareOp >= CompareOpCustom && info->compareOp < CompareOpCount ? info->compareOp
                                                                                   : CompareOpEqual;
}

void wyse_qb_setConditionBracketInfo(void *component, const TQBSQLConditionBracketComponent *info)
{
    auto *c = as<ConditionBracket>(component, QBKindConditionBracket);
    if (!c || !info)
        return;
    writeCondition(c, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
    // Only a different head frees the old one, so a changed relation or negation can be written
    // back with the bracket's contents intact.
    if (info->firstCondition != c->first) {
        delete c->first;
        c->first = asCondition(info->firstCondition);
    }
}

void wyse_qb_setConditionNodeInfo(void *component, const TQBSQLAbstractConditionComponent *info)
{
    // Changes the links, relation and negation alone; the values of a comparison or the contents
    // of a bracket stay.
    if (Condition *c = asCondition(component); c && info)
        writeCondition(c, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
}

void wyse_qb_setExpressionElement(void *expression, void *element)
{
    auto *e = as<Expression>(expression, QBKindExpression);
    if (!e)
        return;
    // The single element the caller reads (qb_getExpressionElement) is its
    // to free; the elements of a value of several are freed here.
    ComponentVector &elements = *e->elements;
    // With {a}, setting b forgets a without freeing it and leaves {b}. With {a, b}, setting b
    // takes b out, frees a and leaves {b}. A null element leaves the expression empty.
    if (elements.size() == 1)
        elements.clear();
    // Must come before the freeing: an element that is already in the list would otherwise be
    // freed and then put back.
    std::erase(elements, static_cast<Component *>(element));
    FreeComponents(elements);
    if (element)
        elements.push_back(static_cast<Component *>(element));
}

void wyse_qb_setExpressionInfo(void *component, const TQBSQLExpressionComponent *info)
{
    auto *e = as<Expression>(component, QBKindExpression);
    if (!e || !info)
        return;
    writeCondition(e, info->logicRelationToPrevNode, info->isNegated, info->nextNode);
    // Null, or the expression's own vector, means that the elements stay; only the condition part
    // above is written then.
    if (info->elements && info->elements != e->elements) {
        // The old elements are freed before the new ones are copied, so the incoming vector must
        // not share elements with the expression.
        FreeComponents(*e->elements);
        *e->elements = *vec(info->elements);
        // Emptied so that the elements have one owner. The vector object itself remains the
        // caller's to free.
        vec(info->elements)->clear();
    }
}

void wyse_qb_setFieldColumnInfo(void *component, const TQBSQLFieldColumnComponent *info)
{
    auto *c = as<FieldColumn>(component, QBKindFieldColumn);
    if (!c || !info)
        return;
    c->alias = OwnedText(info->definedAlias);
    if (info->extraData != c->extra) {
        delete c->extra;
        c->extra = as<ExtraData>(info->extraData, KindExtraData);
    }
    // Kept before the name is overwritten, since the test at the end must tell a new name from the
    // same one written back.
    const std::string oldName = c->fieldName;
    // The column only refers to its source: the former one is not freed, and a handle that is no
    // source becomes null.
    c->parentRef = asSource(info->parentRef);
    // The strings are copied, so the caller keeps its vector. Null leaves the present qualifiers,
    // and an empty vector removes them.
    if (info->qualifiers && info->qualifiers != c->qualifiers)
        *c->qualifiers = *strings(info->qualifiers);
    // Refers to a column held elsewhere, hence no delete of the former one.
    c->referencedColumn = asColumn(info->referencedColumn);
    c->isWildcard = info->isWildcard != 0;
    c->fieldName = OwnedText(info->fieldName);
    c->aggregateFunc = OwnedText(info->aggregateFunc);
    // An item that lost its SELECT column is mended by naming a column
    // again; a change of its aggregate alone leaves it lost.
    if (c->referencedColumn || c->parentRef || c->isWildcard || c->fieldName != oldName)
        c->lostColumn = false;
}

void wyse_qb_setJoinInfo(void *component, const TQBSQLJoinSourceNodeComponent *info)
{
    auto *j = as<Join>(component, QBKindJoin);
    if (!j || !info)
        return;
    j->alias = OwnedText(info->alias);
    // A custom join keyword goes into the statement as it stands, so only a
    // keyword that SQL knows is taken; any other text leaves the join's type
    // and text as they were.
    const std::uint8_t type = info->joinType <= JoinTypeFULL_OUTER_JOIN ? info->joinType : std::uint8_t{JoinTypeUNDEF};
    const std::string custom = OwnedText(info->joinTypeStr);
    // A type other than JoinTypeUNDEF is taken together with its text. With JoinTypeUNDEF, which
    // also stands in for a number above the known types, blank text is taken and so drops a former
    // keyword, while an unknown keyword changes neither field.
    if (type != JoinTypeUNDEF || custom.find_first_not_of(" \t\r\n") == std::string::npos ||
        QueryFormatter::isKnownJoinKeyword(custom)) {
        j->joinType = type;
        j->joinTypeText = custom;
    }
    // The join owns its condition: a different handle frees the old one, the same handle keeps it.
    if (info->joinCondition != j->condition) {
        delete j->condition;
        j->condition = asCondition(info->joinCondition);
    }
    j->isUsingMode = info->isUsingMode != 0;
}

void wyse_qb_setObjectSourceInfo(void *component, const TQBSQLObjectSourceComponent *info)
{
    auto *o = as<ObjectSource>(component, QBKindObjectSource);
    if (!o || !info)
        return;
    o->alias = OwnedText(info->alias);
    // Copied as for field columns: the caller's vector stays its own, and null means no change.
    if (info->qualifiers && info->qualifiers != o->qualifiers)
        *o->qualifiers = *strings(info->qualifiers);
    o->objectName = OwnedText(info->objectName);
}

void wyse_qb_setOrderExtraInfo(void *extraData, const TQBSQLOrderExtraInfo *info)
{
    auto *x = as<ExtraData>(extraData, KindExtraData);
    // An order beyond OrderDirectionDESC is ignored and the old one stays, unlike a compare
    // operator, which falls back to a default.
    if (x && info && info->order <= OrderDirectionDESC)
        x->order = info->order;
}

void wyse_qb_setSourceInfo(void *component, const TQBSQLAbstractSourceComponent *info)
{
    if (Source *s = asSource(component); s && info)
        s->alias = OwnedText(info->alias);
}

void wyse_qb_setSubquerySourceInfo(void *component, const TQBSQLSubquerySourceComponent *info)
{
    auto *s = as<SubquerySource>(component, QBKindSubquerySource);
    if (!s || !info)
        return;
    s->alias = OwnedText(info->alias);
    // Replacing the statement deletes the old one with it, so pointers to parts of it must not be
    // used afterwards. A handle that is no statement leaves the source without one.
    if (info->statement != s->statement) {
        delete s->statement;
        s->statement = as<Statement>(info->statement, KindStatement);
    }
}

// ---------------------------------------------------------------- vectors

void wyse_qb_appendComponentVector(void *vector, void *component)
{
    // Stores the pointer alone; null components are skipped, not appended.
    if (vector && component)
        vec(vector)->push_back(static_cast<Component *>(component));
}

void wyse_qb_appendComponentVectorItems(void *destination, void *source)
{
    // Inserting a vector's own range into itself would invalidate the iterators being read, hence
    // the test for the same vector. The pointers are copied, so both vectors then name the same
    // components and only one side may free them.
    if (destination && source && destination != source)
        vec(destination)->insert(vec(destination)->end(), vec(source)->begin(), vec(source)->end());
}

void wyse_qb_appendStringVector(void *vector, const char *value)
{
    if (vector)
        strings(vector)->push_back(OwnedText(value));
}

void wyse_qb_clearComponentVector(void *vector)
{
    // The components are not freed; whoever owns them still has to do that.
    if (vector)
        vec(vector)->clear();
}

void wyse_qb_clearStringVector(void *vector)
{
    if (vector)
        strings(vector)->clear();
}

void *wyse_qb_createComponentVector() { return new ComponentVector; }
void *wyse_qb_createStringVector() { return new StringVector; }
// Deletes the list, not the components in it.
void wyse_qb_freeComponentVector(void *vector) { delete vec(vector); }
void wyse_qb_freeStringVector(void *vector) { delete strings(vector); }

std::int32_t wyse_qb_getComponentVectorCount(void *vector)
{
    return vector ? static_cast<std::int32_t>(vec(vector)->size()) : 0;
}

void *wyse_qb_getComponentVectorItem(void *vector, std::int32_t index)
{
    // With three items the indexes 0 to 2 are valid; -1 and 3 give null.
    if (!vector || index < 0 || index >= static_cast<std::int32_t>(vec(vector)->size()))
        return nullptr;
    return (*vec(vector))[static_cast<std::size_t>(index)];
}

std::int32_t wyse_qb_getStringVectorCount(void *vector)
{
    return vector ? static_cast<std::int32_t>(strings(vector)->size()) : 0;
}

const char *wyse_qb_getStringVectorItem(void *vector, std::int32_t index)
{
    // A bad index gives an empty string instead of null, so the result can be read as text in
    // either case. It cannot be told from an item that is empty.
    if (!vector || index < 0 || index >= static_cast<std::int32_t>(strings(vector)->size()))
        return "";
    return (*strings(vector))[static_cast<std::size_t>(index)].c_str();
}

void wyse_qb_removeComponentVectorItem(void *vector, void *component)
{
    if (!vector)
        return;
    auto &items = *vec(vector);
    // Takes out every occurrence and keeps the order of the rest: {a, b, a} without a becomes {b}.
    // The component itself is not freed.
    items.erase(std::remove(items.begin(), items.end(), static_cast<Component *>(component)), items.end());
}

void wyse_qb_setComponentVectorItem(void *vector, void *component, std::int32_t index)
{
    // Overwrites the pointer without freeing the former item. Null is accepted here, unlike in
    // appending.
    if (vector && index >= 0 && index < static_cast<std::int32_t>(vec(vector)->size()))
        (*vec(vector))[static_cast<std::size_t>(index)] = static_cast<Component *>(component);
}

// ---------------------------------------------------------------- clauses

void *wyse_qb_getAllFromItems(void *sources)
{
    auto *from = as<FromExpression>(sources, KindFromExpression);
    // Made even for a wrong handle, so the caller gets a vector in each case and has to free it,
    // though not the items, which still belong to the layer.
    auto *result = new ComponentVector;
    if (from) {
        ComponentVector items;
        CollectSources(*from->items, items);
        for (Component *item : items) {
            // A join is held by the source it brings in and is listed right before it: sources A
            // and B, with join J on B, give {A, J, B}.
            if (Join *join = static_cast<Source *>(item)->join)
                result->push_back(join);
            result->push_back(item);
        }
    }
    return result;
}

void wyse_qb_getFromExpressionInfo(void *fromExpression, TQBFromExpressionInfo *info)
{
    auto *from = as<FromExpression>(fromExpression, KindFromExpression);
    // Unlike most get entries, this one writes null into the record when the handle is wrong.
    if (info)
        info->root = from ? from->items : nullptr;
}

void *wyse_qb_getGroupByItems(void *engine)
{
    return ofCurrentLayer(engine, [](Statement &s) -> void * { return s.groupBy; });
}

void *wyse_qb_getHavingRoot(void *engine)
{
    // Null both without a current layer and for a clause without conditions.
    return ofCurrentLayer(engine, [](Statement &s) -> void * { return s.having.first; });
}

void *wyse_qb_getLimitComponent(void *engine)
{
    return ofCurrentLayer(engine, [](Statement &s) -> void * { return &s.limit; });
}

void wyse_qb_getLimitInfo(void *limit, TQBSQLLimitInfo *info)
{
    auto *l = as<Limit>(limit, KindLimit);
    // A value of -1 means that the offset or the count is not set.
    if (l && info)
        *info = {l->offset, l->count};
}

void *wyse_qb_getOrderByItems(void *engine)
{
    return ofCurrentLayer(engine, [](Statement &s) -> void * { return s.orderBy; });
}

void *wyse_qb_getSelectColumnExpression(void *engine)
{
    return ofCurrentLayer(engine, [](Statement &s) -> void * { return &s.selectList; });
}

void wyse_qb_getSelectColumnExpressionInfo(void *selectList, TQBSQLSelectColumnExpressionInfo *info)
{
    auto *l = as<SelectList>(selectList, KindSelectList);
    if (l && info)
        *info = {l->option.c_str(), l->columns};
}

void *wyse_qb_getWhereRoot(void *engine)
{
    return ofCurrentLayer(engine, [](Statement &s) -> void * { return s.where.first; });
}

void wyse_qb_setLimitInfo(void *limit, const TQBSQLLimitInfo *info)
{
    auto *l = as<Limit>(limit, KindLimit);
    if (!l || !info)
        return;
    // Any negative value means "not set".
    const std::int32_t count = info->limit < 0 ? -1 : info->limit;
    // Stored before the tests below, which look at the new offset but still need the old count.
    l->offset = info->offset < 0 ? -1 : info->offset;
    // The record holds a row count alone: a count given in it takes the
    // place of TOP's expression, and TOP's PERCENT and WITH TIES, which
    // cannot go with an OFFSET, go with the count they belonged to.
    if (count != l->count || l->offset >= 0)
        l->countExpression.clear();
    // With a count of 10 PERCENT, writing back 10 without an offset keeps everything; 20 drops
    // only the count expression; an offset of 5 drops the expression, PERCENT and WITH TIES.
    if (count < 0 || l->offset >= 0) {
        l->percent = false;
        l->withTies = false;
    }
    // Assigned last, because the comparison above needs the former count.
    l->count = count;
}

void wyse_qb_setSelectColumnExpressionInfo(void *selectList, const TQBSQLSelectColumnExpressionInfo *info)
{
    auto *l = as<SelectList>(selectList, KindSelectList);
    if (!l || !info)
        return;
    const std::string option = OwnedText(info->selectOption);
    // The caller's text is never stored itself: whatever contains DISTINCT in capitals becomes
    // that one word, and anything else, such as ALL, clears the option.
    l->option = option.find("DISTINCT") != std::string::npos ? "DISTINCT" : "";
    // Same handover as for an expression's elements: the old columns are freed, the new ones move
    // in, and the caller keeps an empty vector to free.
    if (info->columns && info->columns != l->columns) {
        FreeComponents(*l->columns);
        *l->columns = *vec(info->columns);
        vec(info->columns)->clear();
    }
}
