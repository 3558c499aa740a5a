// Entries of the identifier candidates and of the relation proposals.
#include "Engine.h"
#include "EngineGlobals.h"
#include "EntryDeclarations.h"

#include <memory>

using namespace wyse;

namespace {

// Gives null for a null handle and for a component of another kind, so the entries below can
// ignore a wrong handle. The kind is read through the pointer, so the handle must belong to a
// component that still exists.
Candidate *candidateOf(void *handle)
{
    auto *component = static_cast<Component *>(handle);
    return component && component->kind == Candidate::KindCandidate ? static_cast<Candidate *>(component)
                                                                    : nullptr;
}

// A context carries no kind to check, so any pointer other than null is taken as one.
ProviderContext *contextOf(void *handle) { return static_cast<ProviderContext *>(handle); }

// The main thread's copy of a candidate a provider asks about, when it is
// the parent being filled or one of its ancestors.
const ProviderContext::Ancestor *ancestorOf(void *providerContext, void *candidate)
{
    // Null means that the candidate is not known to this context; callers then read the candidate
    // object itself.
    const ProviderContext *context = contextOf(providerContext);
    return context && candidate ? context->ancestor(candidate) : nullptr;
}

} // namespace

// Makes an empty child for the provider to name and type through the returned handle. The child is
// collected in the context and is not added to its parent's own list of children here.
void *wyse_qb_addCandidateChild(void *providerContext, void *parentCandidate)
{
    ProviderContext *context = contextOf(providerContext);
    if (!context)
        return nullptr;
    auto *child = new Candidate;
    // No parent means the one being filled. An ancestor is looked up in the context first, so its
    // own object is not read here; any other handle must be a candidate, such as a child added
    // earlier, or the new child gets no parent.
    if (!parentCandidate)
        child->parent = context->parent;
    else if (const auto *known = context->ancestor(parentCandidate))
        child->parent = known->candidate;
    else
        child->parent = candidateOf(parentCandidate);
    context->children.push_back(child);
    return child;
}

// The new candidate points to its parent, but the parent's children do not list it. A handle that
// is no candidate gives a candidate without a parent.
void *wyse_qb_createIdentifierCandidate(void *parentCandidate)
{
    auto *candidate = new Candidate;
    candidate->parent = candidateOf(parentCandidate);
    return candidate;
}

void wyse_qb_flushRequests(void *engine)
{
    if (auto e = Engine::fromHandle(engine))
        e->flushRequests();
}

// Handles of other kinds become null, and deleting null does nothing. The parent's list of
// children is not updated here, so a candidate that is listed there must not be freed this way.
void wyse_qb_freeIdentifierCandidate(void *candidate) { delete candidateOf(candidate); }

// The search begins at the parent, so the candidate's own type never matches, and the nearest
// ancestor of the wanted type wins. Without one the answer is an empty text, not null. There is no
// provider context here: the walk reads the candidates themselves.
char *wyse_qb_getCandidateAncestorName(void *candidate, std::int32_t identifierType)
{
    Candidate *c = candidateOf(candidate);
    for (Candidate *up = c ? c->parent : nullptr; up; up = up->parent)
        if (up->type == identifierType)
            return NewString(up->name);
    return NewString("");
}

char *wyse_qb_getCandidateName(void *providerContext, void *candidate)
{
    // The context's copy comes before the object, in this getter and the next two, so a provider
    // asking about an ancestor gets the values saved for it. Without a context the object is read
    // directly.
    if (const auto *known = ancestorOf(providerContext, candidate))
        return NewString(known->name);
    Candidate *c = candidateOf(candidate);
    return NewString(c ? c->name : std::string());
}

void *wyse_qb_getCandidateParent(void *providerContext, void *candidate)
{
    if (const auto *known = ancestorOf(providerContext, candidate))
        return known->parent;
    Candidate *c = candidateOf(candidate);
    return c ? c->parent : nullptr;
}

std::int32_t wyse_qb_getCandidateType(void *providerContext, void *candidate)
{
    if (const auto *known = ancestorOf(providerContext, candidate))
        return known->type;
    Candidate *c = candidateOf(candidate);
    // A handle that is no candidate reports the undefined type.
    return c ? c->type : IdentifierTypeUNDEF;
}

void *wyse_qb_getComponentIdentifierCandidate(void *component, void *engine, std::int32_t)
{
    auto *c = static_cast<Component *>(component);
    // The kind must be checked before the cast below, since other components are not laid out as
    // an ObjectSource.
    if (!c || c->kind != QBKindObjectSource)
        return nullptr;
    auto *source = static_cast<ObjectSource *>(c);
    // A source read from text learns its candidate once the candidates are
    // there.
    if (!source->liveCandidate())
        if (auto e = Engine::fromHandle(engine))
            source->setCandidate(e->findObjectCandidate(*source));
    // Asked again after the lookup, so a source that still has no candidate gives null.
    return source->liveCandidate();
}

// Hands out pointers into the candidate: the name's characters and the address of its list of
// children. They hold only until the name changes or the candidate is freed. For a wrong handle
// info is left as it was, so the caller should preset it.
void wyse_qb_getIdentifierCandidateInfo(void *candidate, TQBIdentifierCandidateInfo *info)
{
    Candidate *c = candidateOf(candidate);
    if (!c || !info)
        return;
    *info = {c->parent, c->name.c_str(), c->type, c->reference, &c->children};
}

void *wyse_qb_getRootIdentifierCandidate(void *engine, void *)
{
    auto e = Engine::fromHandle(engine);
    return e ? e->root() : nullptr;
}

void wyse_qb_prepareCandidateChildren(void *providerContext, void *)
{
    // Discards what has been collected, so that filling starts from an empty list. Handles that
    // wyse_qb_addCandidateChild returned for these children are invalid afterwards, and the list
    // is cleared so that it keeps no pointers to them.
    if (ProviderContext *context = contextOf(providerContext)) {
        for (Candidate *child : context->children)
            delete child;
        context->children.clear();
    }
}

void wyse_qb_refreshRootCandidates(void *engine, ZBool reload)
{
    // The same request as for any other candidate, made for the root; any reload value but 0
    // counts as true.
    if (auto e = Engine::fromHandle(engine))
        e->requestChildren(e->root(), reload != 0);
}

void wyse_qb_requestCandidateChildren(void *engine, void *candidate, ZBool reload)
{
    if (auto e = Engine::fromHandle(engine))
        e->requestChildren(candidateOf(candidate), reload != 0);
}

void wyse_qb_setCandidateData(void *, void *candidate, void *objectHandle)
{
    // The pointer is stored as it is; nothing here takes a copy of what it points to.
    if (Candidate *c = candidateOf(candidate))
        c->data = objectHandle;
}

void wyse_qb_setCandidateName(void *, void *candidate, const char *name)
{
    if (Candidate *c = candidateOf(candidate))
        c->name = OwnedText(name);
}

void wyse_qb_setCandidateType(void *, void *candidate, std::int32_t identifierType)
{
    Candidate *c = candidateOf(candidate);
    // A type outside the range from undefined to field is ignored, and the candidate keeps the
    // type it had.
    if (c && identifierType >= IdentifierTypeUNDEF && identifierType <= IdentifierTypeFIELD)
        c->type = identifierType;
}

// Not the full reverse of the getter: the parent and the children in info are ignored, so this
// cannot move a candidate in the tree. A type out of range is skipped, while the name and the
// reference are still set.
void wyse_qb_setIdentifierCandidateInfo(void *candidate, const TQBIdentifierCandidateInfo *info)
{
    Candidate *c = candidateOf(candidate);
    if (!c || !info)
        return;
    c->name = OwnedText(info->name);
    if (info->identifierType >= IdentifierTypeUNDEF && info->identifierType <= IdentifierTypeFIELD)
        c->type = info->identifierType;
    c->reference = info->reference;
}

void wyse_qb_setIdentifierCandidateProvider(void *engine, void *holder, ZBool showSystemItems,
                                            TQBCandidateProvider provider)
{
    if (auto e = Engine::fromHandle(engine))
        e->setCandidateProvider(holder, showSystemItems != 0, provider);
}

// ---------------------------------------------------------------- relations

void wyse_qb_addRelation(void *relationList, void *newSourceField, void *otherSourceField)
{
    auto *list = static_cast<RelationList *>(relationList);
    auto *left = static_cast<FieldReference *>(newSourceField);
    auto *right = static_cast<FieldReference *>(otherSourceField);
    // A relation needs a source on both sides; an incomplete pair is dropped without a sign to the
    // caller.
    if (!list || !left || !right || !left->source || !right->source)
        return;
    Relation relation;
    relation.newSource = left->source;
    relation.newField = left->fieldName;
    relation.otherField = right->fieldName;
    // The other side is either an object known by name, recorded by its schema and object name, or
    // a source, recorded by its pointer. The new side is recorded by pointer in both cases, so the
    // sources must outlive their use in the list.
    if (right->source->kind == ObjectIdentifier::KindObjectIdentifierTag) {
        auto *identifier = static_cast<ObjectIdentifier *>(right->source);
        relation.otherSchema = identifier->schema;
        relation.otherObject = identifier->objectName;
    } else {
        relation.otherSource = right->source;
    }
    list->relations.push_back(std::move(relation));
}

void *wyse_qb_createFieldReference() { return new FieldReference; }
void *wyse_qb_createObjectIdentifier() { return new ObjectIdentifier; }
void *wyse_qb_createRelationList() { return new RelationList; }
// The cast is unchecked, so the handle must come from wyse_qb_createFieldReference or be null.
void wyse_qb_freeFieldReference(void *fieldReference) { delete static_cast<FieldReference *>(fieldReference); }

void wyse_qb_freeObjectIdentifier(void *objectIdentifier)
{
    auto *c = static_cast<Component *>(objectIdentifier);
    // Deleting through the base pointer relies on Component having a virtual destructor. An object
    // source passed by mistake has another kind and is left alone.
    if (c && c->kind == ObjectIdentifier::KindObjectIdentifierTag)
        delete c;
}

void wyse_qb_getFieldReferenceInfo(void *fieldReference, TQBFieldReferenceInfo *info)
{
    auto *reference = static_cast<FieldReference *>(fieldReference);
    // The name is lent, not copied: it holds until the reference gets a new name or is freed.
    if (reference && info)
        *info = {reference->source, reference->fieldName.c_str()};
}

// Accepts an identifier or an object source, and gives two empty texts for other kinds. The
// object's name is lent from the component in both accepted cases.
void wyse_qb_getObjectIdentifierInfo(void *objectOrSource, TQBObjectIdentifierInfo *info)
{
    auto *c = static_cast<Component *>(objectOrSource);
    if (!c || !info)
        return;
    if (c->kind == ObjectIdentifier::KindObjectIdentifierTag) {
        auto *identifier = static_cast<ObjectIdentifier *>(c);
        *info = {identifier->schema.c_str(), identifier->objectName.c_str()};
    } else if (c->kind == QBKindObjectSource) {
        auto *source = static_cast<ObjectSource *>(c);
        // The source's schema comes from a call, so the text is kept in a variable of the thread
        // to outlive this function. The next call for a source on the same thread overwrites it,
        // so the caller must use or copy the schema before then.
        static thread_local std::string schema;
        schema = source->schema();
        *info = {schema.c_str(), source->objectName.c_str()};
    } else {
        *info = {"", ""};
    }
}

std::int32_t wyse_qb_getSourceListCount(void *sourceList)
{
    return sourceList ? static_cast<std::int32_t>(static_cast<ComponentVector *>(sourceList)->size()) : 0;
}

void *wyse_qb_getSourceListItem(void *sourceList, std::int32_t index)
{
    auto *list = static_cast<ComponentVector *>(sourceList);
    // Negative indexes are turned away before the cast to an unsigned type, where -1 would become
    // a huge position.
    if (!list || index < 0 || index >= static_cast<std::int32_t>(list->size()))
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

void wyse_qb_setFieldReferenceInfo(void *fieldReference, const TQBFieldReferenceInfo *info)
{
    auto *reference = static_cast<FieldReference *>(fieldReference);
    if (!reference || !info)
        return;
    // The source is kept as a bare pointer, and wyse_qb_addRelation later reads its kind, so it
    // must be a component that is still alive then.
    reference->source = static_cast<Component *>(info->source);
    reference->fieldName = OwnedText(info->fieldName);
}

void wyse_qb_setObjectIdentifierInfo(void *objectIdentifier, const TQBObjectIdentifierInfo *info)
{
    auto *c = static_cast<Component *>(objectIdentifier);
    // Stricter than the getter, which also reads object sources: a source cannot be renamed
    // through this entry.
    if (!c || !info || c->kind != ObjectIdentifier::KindObjectIdentifierTag)
        return;
    auto *identifier = static_cast<ObjectIdentifier *>(c);
    identifier->schema = OwnedText(info->schemaName);
    identifier->objectName = OwnedText(info->objectName);
}

void wyse_qb_setRelationProvider(void *engine, void *holder, TQBRelationProvider provider)
{
    if (auto e = Engine::fromHandle(engine))
        e->setRelationProvider(holder, provider);
}

ZBool wyse_qb_sourceListHasIdentifier(void *sourceList, void *objectIdentifier)
{
    auto *list = static_cast<ComponentVector *>(sourceList);
    auto *c = static_cast<Component *>(objectIdentifier);
    if (!list || !c || c->kind != ObjectIdentifier::KindObjectIdentifierTag)
        return 0;
    auto *identifier = static_cast<ObjectIdentifier *>(c);
    for (Component *item : *list) {
        if (item->kind != QBKindObjectSource)
            continue;
        auto *source = static_cast<ObjectSource *>(item);
        // Names must be equal, but schemas are compared only when both sides have one. An
        // identifier sales.orders matches a source orders or sales.orders, but not hr.orders; an
        // identifier orders without a schema matches all three.
        if (source->objectName == identifier->objectName &&
            (identifier->schema.empty() || source->schema().empty() || source->schema() == identifier->schema))
            return 1;
    }
    return 0;
}

namespace {

// The names a subquery gives its columns: the alias, else the field's name,
// else the expression as written; a wildcard gives the fields of its
// sources' loaded candidates, or "*" when they are not known.
void collectOutputNames(const Statement &statement, StringVector &names)
{
    // Collected up front because each wildcard column walks the sources again.
    ComponentVector sources;
    CollectSources(*statement.from.items, sources);
    // Names come out in column order, but a wildcard may add several, so a name's position need
    // not be its column's position.
    for (Component *c : *statement.selectList.columns) {
        const auto *column = static_cast<ColumnBase *>(c);
        if (!column->alias.empty()) {
            names.push_back(column->alias);
        } else if (c->kind == QBKindFieldColumn && !static_cast<FieldColumn *>(c)->isWildcard) {
            names.push_back(static_cast<FieldColumn *>(c)->fieldName);
        } else if (c->kind == QBKindFieldColumn) {
            auto *field = static_cast<FieldColumn *>(c);
            bool expanded = false;
            for (Component *s : sources) {
                // A wildcard tied to one source, as in t.*, skips the others; a bare one has no
                // parentRef and takes them all.
                if (field->parentRef && field->parentRef != s)
                    continue;
                auto *candidate = s->kind == QBKindObjectSource
                                      ? static_cast<Candidate *>(static_cast<ObjectSource *>(s)->liveCandidate())
                                      : nullptr;
                // A nested subquery is resolved by recursion into a list of its own, so that
                // RenameByColumnList works on its names alone before they join the outer ones.
                if (s->kind == QBKindSubquerySource && static_cast<SubquerySource *>(s)->statement) {
                    StringVector inner;
                    collectOutputNames(*static_cast<SubquerySource *>(s)->statement, inner);
                    RenameByColumnList(*static_cast<SubquerySource *>(s), inner);
                    names.insert(names.end(), inner.begin(), inner.end());
                    expanded = true;
                } else if (candidate && candidate->childrenLoaded) {
                    for (Component *child : candidate->children)
                        names.push_back(static_cast<Candidate *>(child)->name);
                    expanded = true;
                }
            }
            // The star stands in only when no source could be expanded. A subquery with a
            // statement counts as expanded even if it yields no names.
            if (!expanded)
                names.push_back("*");
        } else {
            // Any column that is not a field column is cast to AnyExpressionColumn, so a new
            // column kind needs its own branch above.
            names.push_back(static_cast<AnyExpressionColumn *>(c)->expression);
        }
    }
}

} // namespace

void wyse_qb_fetchSubqueryFields(void *engine, void *subqueryComponent, std::int32_t instanceID, void *uiHandle,
                                 TQBSubqueryFieldsCallback callback)
{
    auto e = Engine::fromHandle(engine);
    auto *c = static_cast<Component *>(subqueryComponent);
    // On a wrong handle or a missing callback nothing is queued, so the caller gets no answer at
    // all.
    if (!e || !callback || !c || c->kind != QBKindSubquerySource)
        return;
    // Shared with the queued function below, which keeps the list alive until the callback has
    // run. The callback gets a bare pointer and must copy the names it wants to keep.
    auto names = std::make_shared<StringVector>();
    {
        // The lock covers the walk over the statement and the candidates. Its block ends before
        // the answer is queued, so this function does not hold the lock while the callback runs.
        std::lock_guard lock(e->lock);
        // A subquery without a statement is still answered, starting from an empty list of names.
        if (const Statement *statement = static_cast<SubquerySource *>(c)->statement)
            collectOutputNames(*statement, *names);
        RenameByColumnList(*static_cast<SubquerySource *>(c), *names);
    }
    // Answered later on the main thread; the receiver checks its instance.
    RunOnMainThread([names, callback, instanceID, uiHandle, subqueryComponent] {
        callback(instanceID, uiHandle, subqueryComponent, names.get());
    });
}
