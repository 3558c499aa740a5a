#include "Fetching.h"

#include "workers/SerialWorker.h"

#include "CatalogueSync.h"
#include "KorFetchLists.h"
#include "ListNotifications.h"
#include "LocalProject.h"
#include "Sessions.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "operations/OperationServices.h"
#include "recents/WorkspaceFiles.h"
#include "store/Context.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace korlib::dbtree {

using namespace libkorInterface;
using drivers::Status;

namespace {

// ---- The worker ------------------------------------------------------------------

// Fetches run one after the other on a thread of their own; fetches still
// waiting when libkor is unloaded are dropped.
SerialWorker &worker()
{
    static SerialWorker made(false);
    return made;
}

// ---- What a fetch does -------------------------------------------------------------

enum class Level { Project, Workspaces, Server, Schema, Table, Context };

// One list of one kind of container: what loads it, the operation name it
// runs under and the type its notification names.
struct Plan {
    Level level;
    std::uint32_t listedType;
    const char *operationName;
};

std::optional<Plan> planOf(std::uint32_t list)
{
    switch (list) {
    case KorFetchProjectChildren: return Plan{Level::Project, Server_SQLITE, "FetchServerList"};
    case KorFetchServerChildren:
    case KorFetchSchemas: return Plan{Level::Server, Schema_SQLITE, "FetchServerChildList"};
    case KorFetchTables: return Plan{Level::Schema, Table_SQLITE, "FetchTableList"};
    case KorFetchViews: return Plan{Level::Schema, View_SQLITE, "FetchViewList"};
    case KorFetchIndexs: return Plan{Level::Schema, Index_SQLITE, "FetchIndexList"};
    case KorFetchTriggers: return Plan{Level::Schema, Trigger_SQLITE, "FetchTriggerList"};
    case KorFetchFields: return Plan{Level::Table, TableField_SQLITE, "FetchFieldList"};
    case KorFetchChartWorkspaces: return Plan{Level::Workspaces, ChartsWorkspace, "FetchChartsWorkspaceList"};
    case KorFetchRecents: return Plan{Level::Context, JumpRecent, "FetchRecentList"};
    default: return std::nullopt;
    }
}

bool fits(Level level, std::uint32_t type, TCCConnType connType)
{
    switch (level) {
    case Level::Context: return type == libkorInterface::Context;
    case Level::Project:
    case Level::Workspaces: return kinds::isProject(type);
    case Level::Server: return kinds::isServer(type);
    // Schemas and tables exist only for the systems libkor lists.
    case Level::Schema: return kinds::isSchema(type) && connType == ccSQLITE;
    case Level::Table: return (type == Table_SQLITE || type == View_SQLITE) && connType == ccSQLITE;
    }
    return false;
}

// A named operation of the context for the length of a fetch, so that the
// program can say what a holder is busy with.
class NamedOperation {
public:
    NamedOperation(const void *context, const char *name, const void *subject)
        : m_services(OperationServices::of(context))
    {
        if (m_services)
            m_id = m_services->operations().begin(name, subject);
    }
    ~NamedOperation()
    {
        if (m_services)
            m_services->operations().end(m_id);
    }
    NamedOperation(const NamedOperation &) = delete;
    NamedOperation &operator=(const NamedOperation &) = delete;

private:
    std::shared_ptr<OperationServices> m_services;
    std::int32_t m_id = 0;
};

// Loads what plan names for container; shows a failure.
bool run(const void *context, void *container, const Plan &plan, bool post)
{
    if (!Context::find(context) || !liveObject(container))
        return false;
    NamedOperation operation(context, plan.operationName, container);
    Status status = Status::success();
    switch (plan.level) {
    case Level::Context:
        // The recents live in the context's lists, restored with its local
        // project and changed as the user opens objects.
        localProjectOf(context);
        if (post)
            NotificationHub::post(context, "PlotforgeRecentListFetched", container,
                                  reinterpret_cast<void *>(std::uintptr_t(plan.listedType)));
        return true;
    case Level::Project:
        // The connections of a project live in the tree itself; the local
        // project gets its embedded default connection on the way.
        localProjectOf(context);
        break;
    case Level::Workspaces:
        // Read again from the documents folder at every fetch.
        recents::listWorkspaces(context, container);
        break;
    case Level::Server: status = syncServer(context, container); break;
    case Level::Schema: status = syncSchema(context, container); break;
    case Level::Table: status = syncSchema(context, tree::enclosing(container, tree::Enclosing::Schema)); break;
    }
    if (!status) {
        forms::showError(status.message);
        return false;
    }
    if (post)
        postListFetched(context, container, plan.listedType);
    return true;
}

std::shared_ptr<KorObject> keepAlive(void *container)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return sharedOf(ObjectStore::instance().findLocked(container));
}

// The schemas of a connection, in list order.
std::vector<void *> schemasOf(void *server)
{
    std::vector<void *> schemas;
    std::shared_lock locker(ObjectStore::instance().lock());
    if (KorObject *object = ObjectStore::instance().findLocked(server)) {
        if (ObjectElements *list = listOf(*object, ServerProp::Children)) {
            for (const auto &schema : *list)
                schemas.push_back(schema.get());
        }
    }
    return schemas;
}

std::optional<std::uint32_t> completeTypeOf(std::uint32_t list)
{
    switch (list) {
    case KorFetchSchemasComplete: return Schema_SQLITE;
    case KorFetchTablesComplete:
    case KorFetchTableConstraintsComplete:
    case KorFetchPrimaryKeysComplete:
    case KorFetchTableForeignKeysComplete:
    case KorFetchTableUniquesComplete:
    case KorFetchTableChecksComplete: return Table_SQLITE;
    case KorFetchTableFieldsComplete: return TableField_SQLITE;
    case KorFetchViewsComplete: return View_SQLITE;
    case KorFetchIndexesComplete: return Index_SQLITE;
    case KorFetchTriggersComplete: return Trigger_SQLITE;
    default: return std::nullopt; // users, roles, functions, slices, rules, exclusions: SQLite has none
    }
}

} // namespace

bool startFetch(const void *context, void *container, std::uint32_t list, bool flag)
{
    ensureKinds();
    const std::optional<Plan> plan = planOf(list);
    const std::optional<std::uint32_t> type = tree::typeOf(container);
    if (!Context::find(context) || !plan || !type ||
        !fits(plan->level, *type, TCCConnType(tree::connectionOf(container).connType)))
        return false;
    // Only fetches of fields may leave out the notification.
    const bool post = plan->level != Level::Table || flag;
    std::shared_ptr<KorObject> held = keepAlive(container);
    worker().post([context, container, plan = *plan, post, held] { run(context, container, plan, post); });
    return true;
}

bool fetchComplete(const void *context, void *container, std::uint32_t list, std::uint32_t scope,
                   bool requireToPostNotification)
{
    ensureKinds();
    const std::optional<std::uint32_t> listedType = completeTypeOf(list);
    const std::optional<std::uint32_t> type = tree::typeOf(container);
    if (!Context::find(context) || !listedType || !type ||
        TCCConnType(tree::connectionOf(container).connType) != ccSQLITE)
        return false;
    const bool under = scope == FetchScopeUnderContainer;
    const Plan schemaPlan{Level::Schema, *listedType, "FetchTableList"};
    if (kinds::isServer(*type)) {
        const Plan serverPlan{Level::Server, Schema_SQLITE, "FetchServerChildList"};
        if (!run(context, container, serverPlan, requireToPostNotification && *listedType == Schema_SQLITE))
            return false;
        if (*listedType == Schema_SQLITE && !under)
            return true;
        bool done = true;
        for (void *schema : schemasOf(container))
            done = run(context, schema, schemaPlan, requireToPostNotification) && done;
        return done;
    }
    if (kinds::isSchema(*type))
        return *listedType != Schema_SQLITE && run(context, container, schemaPlan, requireToPostNotification);
    if (*type == Table_SQLITE || *type == View_SQLITE)
        return *listedType != Schema_SQLITE &&
               run(context, container, Plan{Level::Table, *listedType, "FetchFieldList"}, requireToPostNotification);
    return false;
}

} // namespace korlib::dbtree
