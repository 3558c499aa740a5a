// Entries of the process-wide settings, the engine's life, instance IDs, the
// database settings, statements, parsing and layers.
#include "Engine.h"
#include "EngineGlobals.h"
#include "EntryDeclarations.h"
#include "QueryFormatter.h"

#include <cstdlib>

using namespace wyse;

namespace {

// These entry points turn opaque handles into calls on Engine, on Statement and on the
// process-wide helpers. Calls that take an engine handle look it up first, and a stale one makes
// them do nothing or answer zero, null, an empty text or a failed parse. A query's usual path is
// parseQuery into the engine's layers, edits on the current layer, then obtainQuery, which formats
// layer 0 back into text. Locking and unlocking an engine must happen on the same thread, since
// the held references are kept per thread.
Engine *engineOf(void *handle)
{
    // The handle is the engine itself while it is registered; a stale
    // handle answers nil.
    return Engine::fromHandle(handle).get();
}

} // namespace

void wyse_qb_setGlobalCallbacks(TQBThreadOperationCallback threadOperation,
                                TQBMainThreadOperationCallback mainThreadOperation,
                                TQBFormatIdentifierCallback formatIdentifier, TQBIsDarkThemeCallback isDarkTheme,
                                TQBShowErrorCallback showError, TQBInvokeFunctionCallback invokeFunction,
                                TQBInvokeProcedureCallback invokeProcedure)
{
    // The whole set is replaced, so a null argument removes an earlier callback. The helpers then
    // fall back: without threadOperation, for instance, RunOnWorker runs its work in the calling
    // thread.
    Callbacks() = GlobalCallbacks{threadOperation, mainThreadOperation, formatIdentifier, isDarkTheme,
                                  showError,       invokeFunction,      invokeProcedure};
}

void wyse_qb_runOperation(void *operation)
{
    auto *op = static_cast<Operation *>(operation);
    if (!op)
        return;
    // The closure and what it captured live inside the operation, so the delete must come after
    // the call. The pointer is dead afterwards and must not be passed in again.
    op->work();
    delete op;
}

void wyse_qb_setLocalizedText(const char *key, const char *text)
{
    if (key && text)
        SetLocalizedText(key, text);
}

void wyse_qb_setDoubleClickTime(std::uint32_t) {}

void wyse_qb_setDiagramFontName(const char *) {}

// Sizes of zero or less are stopped before the cast, which would turn -1 into the largest size_t.
// The memory comes from malloc and is not initialised.
void *wyse_qb_allocMemory(std::int64_t size) { return size > 0 ? std::malloc(static_cast<std::size_t>(size)) : nullptr; }

void *wyse_qb_createEngine(void *context) { return Engine::create(context); }

void wyse_qb_freeEngine(void *engine) { Engine::destroy(engine); }

void wyse_qb_setEngineEventCallbacks(void *engine, TQBDatabaseTypeChangedEvent databaseTypeChanged,
                                     TQBCurrentSchemaChangedEvent currentSchemaChanged,
                                     TQBCandidateChildrenEvent childrenUpdateBegun,
                                     TQBCandidateChildrenEvent childrenUpdateEnded,
                                     TQBElementModifiedEvent elementModified, TQBLayerChangedEvent layerChanged,
                                     TQBComponentIdentifierUpdatedEvent identifierUpdated,
                                     TQBComponentFocusChangedEvent focusChanged)
{
    // The values are matched to the fields of EventCallbacks by position. The two children events
    // share one type, so swapping them would compile and silently exchange begin and end.
    if (Engine *e = engineOf(engine))
        e->events = EventCallbacks{databaseTypeChanged, currentSchemaChanged, childrenUpdateBegun,
                                   childrenUpdateEnded, elementModified,      layerChanged,
                                   identifierUpdated,   focusChanged};
}

std::int32_t wyse_qb_createInstanceID() { return NewInstanceID(); }

void wyse_qb_releaseInstanceID(std::int32_t instanceID) { ReleaseInstanceID(instanceID); }

void wyse_qb_callIfInstanceAlive(std::int32_t instanceID, void *procedureObject)
{
    // The procedure is invoked for a dead instance too; liveness only decides whether its argument
    // is 1 or 0.
    InvokeProcedure(procedureObject, IsInstanceAlive(instanceID));
}

std::int32_t wyse_qb_getComponentInstanceID(void *component)
{
    return component ? static_cast<Component *>(component)->instanceID : 0;
}

namespace {

// The engines this thread has locked: a locked engine stays alive until it is
// unlocked, even when its window frees it meanwhile.
thread_local std::vector<std::shared_ptr<Engine>> lockedEngines;

} // namespace

void wyse_qb_lockEngine(void *engine)
{
    // The shared pointer keeps the mutex alive between the lookup and the lock. The mutex is
    // recursive, so a thread may lock twice; that adds two entries and needs two unlocks.
    if (std::shared_ptr<Engine> e = Engine::fromHandle(engine)) {
        e->lock.lock();
        lockedEngines.push_back(std::move(e));
    }
}

void wyse_qb_unlockEngine(void *engine)
{
    // The handle is compared by address with this thread's own list, not looked up again, so an
    // engine destroyed while locked can still be unlocked. The latest lock is found first, and a
    // handle this thread has not locked is ignored.
    for (auto it = lockedEngines.rbegin(); it != lockedEngines.rend(); ++it)
        if (it->get() == engine) {
            // The reference is moved out before the entry is erased. If it is the last one, the
            // engine dies only after its mutex has been unlocked.
            std::shared_ptr<Engine> e = std::move(*it);
            // A reverse iterator's base lies one element further on, so it is advanced first. With
            // entries A and B and the match at B, it.base() is the end, while std::next(it).base()
            // is B.
            lockedEngines.erase(std::next(it).base());
            e->lock.unlock();
            return;
        }
}

void wyse_qb_setDatabaseType(void *engine, std::int32_t databaseType, std::int32_t serverVersion)
{
    if (Engine *e = engineOf(engine))
        e->setDatabaseType(databaseType, serverVersion);
}

std::int32_t wyse_qb_getDatabaseType(void *engine)
{
    Engine *e = engineOf(engine);
    // Zero is also an engine's initial type, so it does not tell a stale handle from a type not
    // yet set.
    return e ? e->databaseType() : 0;
}

std::int32_t wyse_qb_getDatabaseVersion(void *engine)
{
    Engine *e = engineOf(engine);
    return e ? e->databaseVersion() : 0;
}

void wyse_qb_setCurrentSchema(void *engine, const char *schema)
{
    if (Engine *e = engineOf(engine))
        e->setCurrentSchema(schema ? schema : "");
}

char *wyse_qb_getCurrentSchema(void *engine)
{
    Engine *e = engineOf(engine);
    // A stale handle also gets a newly allocated string, an empty one, so the caller frees the
    // result in either case.
    return NewString(e ? e->currentSchema() : std::string());
}

void wyse_qb_parseQuery(void *engine, void *context, const char *text, TQBParseCompletion completion)
{
    Engine *e = engineOf(engine);
    ParseResult result;
    // A stale engine or null text counts as a syntax failure, so the completion is still called,
    // before this function returns.
    if (!e || !text)
        result.failure = ParseFailure::Syntax;
    else
        result = e->parse(text);
    if (completion)
        completion(context, result.failure == ParseFailure::None ? 1 : 0, result.offset, result.length);
}

const char *wyse_qb_obtainQuery(void *engine)
{
    Engine *e = engineOf(engine);
    if (!e)
        return "";
    // The lock covers both the formatting and the stored text. A thread that already holds it
    // through lockEngine can still call this.
    std::lock_guard lock(e->lock);
    Statement *top = e->layer(0);
    if (!top) {
        // Clearing keeps the previous query from being returned once there is no top-level
        // statement.
        e->text.clear();
        return e->text.c_str();
    }
    e->text = wyse::QueryFormatterText(top, e->databaseType(), e->databaseVersion(), e->currentSchema());
    return e->text.c_str();
}

void *wyse_qb_createStatement(void *engine)
{
    Engine *e = engineOf(engine);
    if (!e)
        return nullptr;
    // The builder's first statement becomes the engine's top level.
    if (!e->layer(0))
        return e->ensureStatement();
    // With a top level in place, a further statement is a separate heap object that is not
    // attached to the engine here.
    return new Statement;
}

void *wyse_qb_createEmptyStatement() { return new Statement; }

ZBool wyse_qb_parseIntoStatement(void *statement, const char *text, std::int32_t databaseType,
                                 const char *currentSchema, std::int32_t, char **errorMessage)
{
    (void)currentSchema;
    if (errorMessage)
        *errorMessage = nullptr;
    if (!statement || !text) {
        if (errorMessage)
            *errorMessage = NewString(LocalizedText("MsgQBUnsupportSyntax"));
        return 0;
    }
    const ParseResult result = ParseSelect(text, databaseType, *static_cast<Statement *>(statement));
    if (result.failure == ParseFailure::None) {
        // Success also allocates a message, an empty one, so the caller has a string to free after
        // either outcome.
        if (errorMessage)
            *errorMessage = NewString("");
        return 1;
    }
    if (errorMessage)
        *errorMessage = NewString(ParseFailureText(result));
    return 0;
}

void wyse_qb_freeStatement(void *statement) { delete static_cast<Statement *>(statement); }

void wyse_qb_getStatementInfo(void *statement, TQBStatementInfo *info)
{
    if (!info)
        return;
    *info = TQBStatementInfo{};
    auto *s = static_cast<Statement *>(statement);
    // The info was blanked just before, so a null or a component of another kind leaves it blank.
    if (!s || s->kind != KindStatement)
        return;
    // These are addresses inside the statement, not copies, so they hold only while the statement
    // lives.
    info->selectList = &s->selectList;
    info->fromExpression = &s->from;
    info->whereClause = &s->where;
    info->groupByItems = s->groupBy;
    info->havingRoot = s->having.first;
    info->orderByItems = s->orderBy;
    info->limit = &s->limit;
}

void wyse_qb_getWhereClauseInfo(void *whereClause, TQBWhereClauseInfo *info)
{
    if (!info)
        return;
    auto *where = static_cast<WhereClause *>(whereClause);
    info->firstCondition = where && where->kind == KindWhereClause ? where->first : nullptr;
}

std::int32_t wyse_qb_getLayerDepth(void *engine)
{
    Engine *e = engineOf(engine);
    // Depth is the number of layers less one: a main query with two nested subqueries gives 2.
    // Zero means one layer, none, or a stale handle.
    return e ? e->depth() : 0;
}

char *wyse_qb_getLayerName(void *engine, std::int32_t layer)
{
    Engine *e = engineOf(engine);
    return NewString(e ? e->layerName(layer) : std::string());
}

void *wyse_qb_getLayerComponent(void *engine, std::int32_t layer)
{
    Engine *e = engineOf(engine);
    return e ? e->layer(layer) : nullptr;
}

void *wyse_qb_getCurrentLayerComponent(void *engine)
{
    Engine *e = engineOf(engine);
    return e ? e->currentLayer() : nullptr;
}

void wyse_qb_enterSubqueryLayer(void *engine, void *statement, const char *layerName)
{
    if (Engine *e = engineOf(engine))
        e->enterLayer(static_cast<Statement *>(statement), layerName ? layerName : "");
}

void wyse_qb_leaveSubqueryLayer(void *engine)
{
    if (Engine *e = engineOf(engine))
        e->leaveLayer();
}
