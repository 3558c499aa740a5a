/*
 * Runs a query builder session from SQL text to edited statement, reached through a handle that a
 * registry maps to a shared engine. parse rebuilds the layer stack, whose last entry is the
 * statement being edited, and later edits are announced through notifyModified. The candidate tree
 * fills in steps: requestChildren queues a node, flushRequests calls the provider on a worker, and
 * the answer is merged on the main thread. Changes to the tree and the statement are made under
 * the engine's lock, and callbacks are raised after it is released.
 */
#include "Engine.h"

#include "ColumnOwners.h"

#include "EngineGlobals.h"
#include "QueryFormatter.h"

#include <algorithm>
#include <atomic>
#include <map>

namespace wyse {

namespace {

std::mutex registryMutex;

// The map is built at first use, which avoids depending on the order of static initialisation.
// Callers hold registryMutex for as long as they use the reference.
std::map<void *, std::shared_ptr<Engine>> &registry()
{
    static std::map<void *, std::shared_ptr<Engine>> engines;
    return engines;
}

} // namespace

// A candidate owns its children, so deleting one takes the whole branch below it along.
Candidate::~Candidate()
{
    for (Component *child : children)
        delete child;
}

// Copies the chain from the parent up to the root, the parent first. For a table below a schema
// that is the table, the schema and the root. The provider can then ask for names and types from
// the worker without reading the live tree.
ProviderContext::ProviderContext(Candidate *parent) : parent(parent)
{
    for (Candidate *up = parent; up; up = up->parent)
        ancestors.push_back({up, up->parent, up->name, up->type});
}

const ProviderContext::Ancestor *ProviderContext::ancestor(const void *candidate) const
{
    // The pointer is only compared, not followed, so the question can be asked about a candidate
    // that has since been deleted.
    for (const Ancestor &known : ancestors)
        if (known.candidate == candidate)
            return &known;
    return nullptr;
}

// Children still in the list were not handed over to the tree, for instance because the window
// closed first, and go with the context.
ProviderContext::~ProviderContext()
{
    for (Candidate *child : children)
        delete child;
}

Engine::Engine(void *context) : m_context(context) {}

Engine::~Engine() = default;

void *Engine::create(void *context)
{
    auto engine = std::make_shared<Engine>(context);
    // The address serves as the handle and has to be read before the pointer is moved into the
    // map.
    void *handle = engine.get();
    std::lock_guard lock(registryMutex);
    registry()[handle] = std::move(engine);
    return handle;
}

void Engine::destroy(void *handle)
{
    // Declared ahead of both guards so that it is released last. The model lock is part of the
    // engine, and dropping the final reference while the guard still held it would destroy a
    // locked mutex.
    std::shared_ptr<Engine> engine;
    {
        // The registry is locked just long enough to take the entry out. Waiting for the model
        // lock happens afterwards, so other engines can still be looked up meanwhile. An unknown
        // or already destroyed handle ends here.
        std::lock_guard lock(registryMutex);
        const auto it = registry().find(handle);
        if (it == registry().end())
            return;
        engine = std::move(it->second);
        registry().erase(it);
    }
    // Work still running keeps its own reference; it finds the handle gone
    // and raises nothing.
    std::lock_guard modelLock(engine->lock);
    engine->events = EventCallbacks();
}

std::shared_ptr<Engine> Engine::fromHandle(void *handle)
{
    std::lock_guard lock(registryMutex);
    const auto it = registry().find(handle);
    // The caller gets a reference of its own, so the engine stays alive until the caller lets go,
    // even if destroy runs in between.
    return it == registry().end() ? nullptr : it->second;
}

void Engine::setDatabaseType(std::int32_t type, std::int32_t version)
{
    // Compared before the old value is overwritten. A new version of the same type is stored but
    // raises no event.
    const bool changed = type != m_databaseType;
    m_databaseType = type;
    m_databaseVersion = version;
    if (changed && events.databaseTypeChanged)
        events.databaseTypeChanged(m_context, type);
}

void Engine::setCurrentSchema(const std::string &schema)
{
    const bool changed = schema != m_currentSchema;
    m_currentSchema = schema;
    if (changed && events.currentSchemaChanged)
        events.currentSchemaChanged(m_context, schema.c_str());
}

ParseResult Engine::parse(const std::string &sql)
{
    // The text is parsed into a statement of its own, so a failure leaves the current query and
    // its layers as they were.
    auto statement = std::make_unique<Statement>();
    ParseResult result = ParseSelect(sql, m_databaseType, *statement);
    if (result.failure == ParseFailure::NoStatement) {
        // An editor with no statement at the caret hands over no text: the
        // builder starts an empty query, whose SQL goes in at the caret.
        result = ParseResult();
    }
    if (result.failure == ParseFailure::None) {
        // A row limit this server cannot run is refused here, while the
        // user's text is still untouched, rather than lost at Build.
        if (std::string problem = QueryFormatter::unwritableLimit(*statement, m_databaseType, m_databaseVersion);
            !problem.empty()) {
            result.failure = ParseFailure::Unwritable;
            result.message = problem;
        }
    }
    if (result.failure != ParseFailure::None) {
        ShowError(ParseFailureText(result));
        return result;
    }
    {
        std::lock_guard modelLock(lock);
        // The layers point into the old statement, so they are dropped before it is replaced and
        // freed.
        m_layers.clear();
        m_top = std::move(statement);
        m_layers.push_back({m_top.get(), LocalizedText("MainQuery")});
    }
    if (events.layerChanged)
        events.layerChanged(m_context, nullptr);
    notifyModified(nullptr, ElementSet::all());
    return result;
}

// Creates an empty main query when nothing has been parsed yet, and otherwise returns the existing
// one. No event is raised in either case.
Statement *Engine::ensureStatement()
{
    std::lock_guard modelLock(lock);
    if (!m_top) {
        m_top = std::make_unique<Statement>();
        m_layers.push_back({m_top.get(), LocalizedText("MainQuery")});
    }
    return m_top.get();
}

// Index 0 is the main query and the highest index is the layer being edited. An index outside the
// stack gives null.
Statement *Engine::layer(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(m_layers.size()))
        return nullptr;
    return m_layers[static_cast<std::size_t>(index)].statement;
}

std::string Engine::layerName(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(m_layers.size()))
        return {};
    return m_layers[static_cast<std::size_t>(index)].name;
}

void Engine::enterLayer(Statement *statement, const std::string &name)
{
    if (!statement || m_layers.empty())
        return;
    // Only a subquery of the layer being edited can be entered.
    std::vector<Statement *> inner;
    CollectSubqueries(m_layers.back().statement, inner);
    if (std::find(inner.begin(), inner.end(), statement) == inner.end())
        return;
    m_layers.push_back({statement, name.empty() ? LocalizedText("Subquery") : name});
    if (events.layerChanged)
        events.layerChanged(m_context, nullptr);
}

void Engine::leaveLayer()
{
    // The main query stays on the stack, so there is a layer to edit once a statement exists.
    if (m_layers.size() <= 1)
        return;
    // Only the stack entry goes away. The statement itself belongs to the query around it and is
    // passed to the event.
    Statement *popped = m_layers.back().statement;
    m_layers.pop_back();
    if (events.layerChanged)
        events.layerChanged(m_context, popped);
}

void Engine::notifyModified(void *sender, const ElementSet &elements)
{
    if (events.elementModified) {
        // The callback takes a pointer it could write through, so it gets a copy and the caller's
        // set stays unchanged.
        ElementSet set = elements;
        events.elementModified(m_context, sender, &set, depth());
    }
}

void Engine::setCandidateProvider(void *holder, bool showSystemItems, TQBCandidateProvider provider)
{
    // Children already loaded are kept; the new provider is used from the next flush on.
    m_candidateHolder = holder;
    m_showSystemItems = showSystemItems;
    m_candidateProvider = provider;
}

void Engine::requestChildren(Candidate *candidate, bool reload)
{
    // Null stands for the root. This only queues: nothing is fetched until flushRequests runs, and
    // a candidate asked for twice before that is fetched once.
    if (!candidate)
        candidate = &m_root;
    if (candidate->childrenLoaded && !reload)
        return;
    if (std::find(m_pending.begin(), m_pending.end(), candidate) == m_pending.end())
        m_pending.push_back(candidate);
}

void Engine::flushRequests()
{
    std::vector<Candidate *> pending;
    // The queue is emptied before any handler runs, so a request made from a handler waits for the
    // next flush and does not disturb this loop. Without a provider the queued requests are
    // dropped.
    pending.swap(m_pending);
    if (!m_candidateProvider)
        return;
    for (Candidate *candidate : pending) {
        if (events.childrenUpdateBegun)
            events.childrenUpdateBegun(m_context, candidate);
        // The reference keeps the engine alive through the worker and back. The provider settings
        // are copied beside it, so the worker uses those of the moment of the request even if they
        // are replaced meanwhile.
        std::shared_ptr<Engine> self = shared_from_this();
        const TQBCandidateProvider provider = m_candidateProvider;
        void *holder = m_candidateHolder;
        const bool showSystem = m_showSystemItems;
        void *handle = this;
        // Read now, while the candidate certainly exists. Later the pointer may dangle, and the ID
        // is what tells whether it can still be used.
        const std::int32_t candidateID = candidate->instanceID;
        std::shared_ptr<ProviderContext> filled;
        {
            // The context copies names from the tree, so the tree must not change while it is
            // built.
            std::lock_guard modelLock(lock);
            filled = std::make_shared<ProviderContext>(candidate);
        }
        RunOnWorker([self, provider, holder, showSystem, candidate, handle, candidateID, filled] {
            // The provider knows the root as null, the same convention as in requestChildren.
            provider(holder, showSystem ? 1 : 0, filled.get(), candidate == &self->m_root ? nullptr : candidate);
            RunOnMainThread([self, filled, candidate, handle, candidateID] {
                if (Engine::fromHandle(handle) != self)
                    return; // the window is gone
                if (!IsInstanceAlive(candidateID))
                    return; // a reload of its parent replaced the candidate meanwhile
                {
                    std::lock_guard modelLock(self->lock);
                    // A child that is still there keeps its object, and with
                    // it what it has loaded and the sources that stand for it.
                    ComponentVector kept;
                    // Children are matched by type and name. With A and B present and B and C
                    // delivered, B keeps its object and takes the new data, C is adopted and A is
                    // deleted. The order is that of the new list.
                    for (Candidate *child : filled->children) {
                        auto same = std::find_if(candidate->children.begin(), candidate->children.end(),
                                                 [child](Component *c) {
                                                     auto *old = static_cast<Candidate *>(c);
                                                     return old->type == child->type && old->name == child->name;
                                                 });
                        if (same != candidate->children.end()) {
                            static_cast<Candidate *>(*same)->data = child->data;
                            kept.push_back(*same);
                            // A matched child leaves the old list, so what remains after the loop
                            // is exactly what the provider no longer reports.
                            candidate->children.erase(same);
                            delete child;
                        } else {
                            child->parent = candidate;
                            kept.push_back(child);
                        }
                    }
                    for (Component *old : candidate->children)
                        delete old;
                    candidate->children = kept;
                    // These children now belong to the tree or are deleted already. Left in the
                    // list, they would be deleted again by the context's destructor.
                    filled->children.clear();
                    // Set for an empty answer as well, so a node without children is not fetched
                    // again each time it is asked for.
                    candidate->childrenLoaded = true;
                }
                if (self->events.childrenUpdateEnded)
                    self->events.childrenUpdateEnded(self->m_context, candidate);
            });
        });
    }
}

// Finds the candidate that stands for a source in the FROM clause. Null means either that the
// loaded container has no such object or that its children have just been requested, so a caller
// that needs the answer has to ask again after childrenUpdateEnded.
Candidate *Engine::findObjectCandidate(const ObjectSource &source)
{
    Candidate *container = nullptr;
    {
        std::lock_guard modelLock(lock);
        // A source without a schema is looked up in the current one, which may itself be empty.
        const std::string schema = !source.schema().empty() ? source.schema() : m_currentSchema;
        std::vector<Candidate *> schemas;
        for (Component *c : m_root.children)
            if (static_cast<Candidate *>(c)->type == IdentifierTypeSCHEMA)
                schemas.push_back(static_cast<Candidate *>(c));
        // Without schema nodes the objects are looked for directly below the root. This also holds
        // while the root is not loaded, and then it is the root that gets requested below.
        if (schemas.empty()) {
            container = &m_root;
        } else {
            for (Candidate *candidate : schemas)
                if (!schema.empty() && NamesEqual(candidate->name, schema))
                    container = candidate;
            // With no schema name to go by, a lone schema is the only possible place; with
            // several, no container is chosen and nothing is fetched.
            if (!container && schema.empty() && schemas.size() == 1)
                container = schemas.front();
        }
        if (!container || !container->childrenLoaded) {
            // Nothing to look in yet.
        } else {
            for (Component *c : container->children) {
                auto *candidate = static_cast<Candidate *>(c);
                if ((candidate->type == IdentifierTypeTABLE || candidate->type == IdentifierTypeVIEW ||
                     candidate->type == IdentifierTypeMATERIALIZED_VIEW) &&
                    NamesEqual(candidate->name, source.objectName))
                    return candidate;
            }
            // The container is loaded and has no such object. Returning here avoids fetching it
            // again for every unknown name.
            return nullptr;
        }
    }
    // flushRequests takes the model lock itself, so it is called after the block above has
    // released it.
    if (container) {
        requestChildren(container, false);
        flushRequests();
    }
    return nullptr;
}

void Engine::setRelationProvider(void *holder, TQBRelationProvider provider)
{
    m_relationHolder = holder;
    m_relationProvider = provider;
}

Source *Engine::addSourceForCandidate(void *sender, Candidate *candidate)
{
    Statement *statement = currentLayer();
    if (!statement || !candidate ||
        (candidate->type != IdentifierTypeTABLE && candidate->type != IdentifierTypeVIEW &&
         candidate->type != IdentifierTypeMATERIALIZED_VIEW))
        return nullptr;
    auto *source = new ObjectSource;
    bool qualified = false;
    source->objectName = candidate->name;
    source->setCandidate(candidate);
    // The nearest schema above the candidate becomes the qualifier. In a tree without schemas the
    // source stays unqualified.
    for (Candidate *up = candidate->parent; up; up = up->parent)
        if (up->type == IdentifierTypeSCHEMA) {
            source->qualifiers->push_back(up->name);
            break;
        }
    {
        std::lock_guard modelLock(lock);
        // Called before the new source is in the list, so it works on the statement as it was.
        qualified = QualifyBeforeNewSource(*statement, m_databaseType, m_databaseVersion);
        // A join hangs on the source at its right side, so the first source of a FROM clause has
        // none.
        if (!statement->from.items->empty()) {
            auto *join = new Join;
            join->right = source;
            source->join = join;
        }
        statement->from.items->push_back(source);
        // The result is not needed: without a matching relation the source keeps its plain join,
        // and the clause is announced either way.
        joinByRelations(*statement, source);
    }
    // Columns qualified in the other clauses are shown anew there too.
    ElementSet set = qualified ? ElementSet::all() : ElementSet();
    set.add(QBClauseFROM);
    notifyModified(sender, set);
    return source;
}

// Fills in the condition of the source's join from the relations the provider reports. Callers
// hold the model lock, as this changes the statement without taking it. True means that a
// condition was added.
bool Engine::joinByRelations(Statement &statement, Source *source)
{
    // A condition already there is left alone, and a cross join takes none. The first source has
    // no join to fill.
    Join *join = source->join;
    if (!join || join->condition || join->joinType == JoinTypeCROSS_JOIN || !m_relationProvider)
        return false;
    ComponentVector present;
    CollectSources(*statement.from.items, present);
    // The source is in the list by now and is taken out, so that it is not offered as its own
    // partner.
    present.erase(std::remove(present.begin(), present.end(), source), present.end());
    if (present.empty())
        return false;
    // The list returned by the provider is owned here and freed on every way out.
    std::unique_ptr<RelationList> relations(
        static_cast<RelationList *>(m_relationProvider(m_relationHolder, source, &present)));
    if (!relations)
        return false;
    Condition *last = nullptr;
    for (const Relation &relation : relations->relations) {
        // A relation may name its partner directly or by object name. By name the first match in
        // FROM order wins, and a schema missing on either side does not rule it out.
        Component *other = relation.otherSource;
        if (!other)
            for (Component *candidateSource : present)
                if (candidateSource->kind == QBKindObjectSource) {
                    auto *object = static_cast<ObjectSource *>(candidateSource);
                    if (NamesEqual(object->objectName, relation.otherObject) &&
                        (relation.otherSchema.empty() || object->schema().empty() ||
                         NamesEqual(object->schema(), relation.otherSchema))) {
                        other = object;
                        break;
                    }
                }
        // A relation to a table that is not part of the query adds nothing.
        if (!other || other == source)
            continue;
        auto *compare = new CompareCondition;
        auto side = [](Component *parent, const std::string &field) {
            auto *value = new Expression;
            auto *column = new FieldColumn;
            column->parentRef = parent;
            column->fieldName = field;
            value->elements->push_back(column);
            return value;
        };
        compare->left = side(other, relation.otherField);
        compare->right = side(source, relation.newField);
        // A key of several fields gives one comparison for each. For two relations the first
        // becomes the join's condition and the second follows it through next, tied with AND.
        if (last) {
            compare->logicRelation = LogicRelationAND;
            last->next = compare;
        } else {
            join->condition = compare;
        }
        last = compare;
    }
    if (!join->condition)
        return false;
    // A join found by a key is an inner join unless the user chose a kind
    // that takes a condition already.
    join->isUsingMode = false;
    // A left, right or full join the user chose keeps its type; only a comma or undefined join
    // becomes an inner one.
    if (join->joinType == JoinTypeCOMMA_SEPERATED || join->joinType == JoinTypeUNDEF)
        join->joinType = JoinTypeINNER_JOIN;
    return true;
}

void Engine::makeAutoJoin(void *sender, void *source)
{
    Statement *statement = currentLayer();
    if (!statement || !source)
        return;
    bool changed = false;
    {
        std::lock_guard modelLock(lock);
        ComponentVector present;
        CollectSources(*statement->from.items, present);
        const auto it = std::find(present.begin(), present.end(), source);
        if (it == present.end())
            return;
        // Only the lookup and the change run under the lock. The notification follows after it is
        // released, and is left out when no condition was added.
        changed = joinByRelations(*statement, static_cast<Source *>(*it));
    }
    if (!changed)
        return;
    ElementSet set;
    set.add(QBClauseFROM);
    notifyModified(sender, set);
}

} // namespace wyse
