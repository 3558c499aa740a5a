#include "Fetching.h"

#include "workers/SerialWorker.h"

#include "aiqueries/AIQueryLibrary.h"

#include "CatalogueSync.h"
#include "KorFetchLists.h"
#include "ListNotifications.h"
#include "LocalProject.h"
#include "Sessions.h"
#include "TreeKinds.h"
#include "TreeObjects.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "operations/NamedOperation.h"
#include "operations/OperationServices.h"
#include "recents/WorkspaceFiles.h"
#include "savedfiles/SavedFiles.h"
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

enum class Level { Project, Workspaces, Snippets, AIQueries, Server, Catalog, Schema, Table, Context, Queries, Pipelines };

// One list of one kind of container: what loads it, the operation name it
// runs under and the type its notification names.
struct Plan {
    Level level;
    std::uint32_t listedType;
    const char *operationName;
};

// What the children of a connection are: a PostgreSQL server's databases,
// any other system's schemas (or databases listed as schemas).
std::uint32_t serverChildType(TCCConnType connType)
{
    if (const std::uint32_t catalog = treeTypeOf(connType, TreeKind::Catalog))
        return catalog;
    const std::uint32_t schema = treeTypeOf(connType, TreeKind::Schema);
    return schema ? schema : std::uint32_t(Schema_SQLITE);
}

// The plan of list asked of a container of type in a connection of
// connType; nullopt for a list that container does not have.
std::optional<Plan> planOf(std::uint32_t list, std::uint32_t type, TCCConnType connType)
{
    const auto schemaList = [connType](TreeKind kind, const char *name) -> std::optional<Plan> {
        const std::uint32_t listed = treeTypeOf(connType, kind);
        return listed ? std::optional<Plan>(Plan{Level::Schema, listed, name}) : std::nullopt;
    };
    switch (list) {
    case KorFetchProjectChildren: return Plan{Level::Project, Server_SQLITE, "FetchServerList"};
    case KorFetchServerChildren: return Plan{Level::Server, serverChildType(connType), "FetchServerChildList"};
    case KorFetchSchemas:
        if (kinds::isCatalog(type))
            return Plan{Level::Catalog, treeTypeOf(connType, TreeKind::Schema), "FetchCatalogChildList"};
        return Plan{Level::Server, serverChildType(connType), "FetchServerChildList"};
    case KorFetchCatalogChildren:
        return Plan{Level::Catalog, treeTypeOf(connType, TreeKind::Schema), "FetchCatalogChildList"};
    case KorFetchTables: return schemaList(TreeKind::Table, "FetchTableList");
    case KorFetchViews: return schemaList(TreeKind::View, "FetchViewList");
    case KorFetchMaterializedViews: return schemaList(TreeKind::MaterializedView, "FetchMaterializedViewList");
    case KorFetchIndexs: return schemaList(TreeKind::Index, "FetchIndexList");
    case KorFetchTriggers: return schemaList(TreeKind::Trigger, "FetchTriggerList");
    case KorFetchFields: {
        const std::uint32_t listed = treeTypeOf(connType, TreeKind::Field);
        return listed ? std::optional<Plan>(Plan{Level::Table, listed, "FetchFieldList"}) : std::nullopt;
    }
    case KorFetchChartWorkspaces: return Plan{Level::Workspaces, ChartsWorkspace, "FetchChartsWorkspaceList"};
    case KorFetchRecents: return Plan{Level::Context, JumpRecent, "FetchRecentList"};
    case KorFetchSnippets: return Plan{Level::Snippets, Snippet, "FetchSnippetList"};
    case KorFetchAIAssistantQueries: return Plan{Level::AIQueries, AIAssistantQuery, "FetchAIAssistantQueryList"};
    case KorFetchQueries: return Plan{Level::Queries, Query, "FetchQueryList"};
    case KorFetchAggregationPipelineFiles:
        return Plan{Level::Pipelines, AggregationPipelineFile_MONGODB, "FetchAggregationPipelineFileList"};
    default: return std::nullopt;
    }
}

// Whether type is one of the kinds that hold fields in the tree of connType.
bool holdsFieldsOf(std::uint32_t type, TCCConnType connType)
{
    for (TreeKind kind : {TreeKind::Table, TreeKind::View, TreeKind::MaterializedView}) {
        if (type != 0 && treeTypeOf(connType, kind) == type)
            return true;
    }
    return false;
}

TCCConnType connTypeOf(const void *container) { return TCCConnType(tree::connectionOf(container).connType); }

bool fits(Level level, std::uint32_t type, TCCConnType connType)
{
    switch (level) {
    case Level::Context: return type == libkorInterface::Context;
    case Level::Project:
    case Level::Workspaces:
    case Level::Snippets:
    case Level::AIQueries: return kinds::isProject(type);
    case Level::Server: return kinds::isServer(type);
    // Databases, schemas and tables exist only for the systems libkor lists.
    case Level::Catalog: return kinds::isCatalog(type) && type == treeTypeOf(connType, TreeKind::Catalog);
    case Level::Schema: return kinds::isSchema(type) && type == treeTypeOf(connType, TreeKind::Schema);
    case Level::Table: return holdsFieldsOf(type, connType);
    case Level::Queries: return kinds::isServer(type) || kinds::isCatalog(type) || kinds::isSchema(type);
    case Level::Pipelines: return type == Schema_MONGODB;
    }
    return false;
}

// Posts that container's list was fetched; the tables, views and
// materialized views of every system libkor lists announce theirs alike.
void postFetched(const void *context, void *container, std::uint32_t listedType)
{
    const std::optional<std::uint32_t> type = tree::typeOf(container);
    if (type && holdsFields(*type) && listFetchedName(*type).empty())
        NotificationHub::post(context, "TableObjectListFetched", container,
                              reinterpret_cast<void *>(std::uintptr_t(listedType)));
    else
        postListFetched(context, container, listedType);
}

// Loads what plan names for container; shows a failure.
bool run(const void *context, void *container, const Plan &plan, bool post)
{
    // The program may destroy the context while the fetch runs (at its
    // end, or a test's): the context's objects stay until the fetch ends.
    const Context::Hold inUse = Context::hold(context);
    if (!inUse || !liveObject(container))
        return false;
    // Over before the list is announced: a window that refreshes on the
    // announcement must not still see the holder busy.
    std::optional<NamedOperation> operation(std::in_place, context, plan.operationName, container);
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
    case Level::AIQueries:
        // Made with the local project and kept in the tree from then on;
        // their list is announced as cached, for nothing is left to do.
        localProjectOf(context);
        if (post)
            aiqueries::announce(context, container);
        return true;
    case Level::Snippets:
        // The local project's snippets are read from their file when the
        // project is made and kept in the tree from then on.
        localProjectOf(context);
        break;
    case Level::Workspaces:
        // Read again from the documents folder at every fetch.
        recents::listWorkspaces(context, container);
        break;
    case Level::Server: status = syncServer(context, container); break;
    case Level::Catalog: status = syncCatalog(context, container); break;
    case Level::Schema: status = syncSchema(context, container); break;
    case Level::Table: status = syncSchema(context, tree::enclosing(container, tree::Enclosing::Schema)); break;
    // Read again from the holder's folder at every fetch.
    case Level::Queries:
        if (!savedfiles::listQueries(context, container))
            status = Status::failure("This object keeps no saved queries.");
        break;
    case Level::Pipelines:
        if (!savedfiles::listPipelines(context, container))
            status = Status::failure("This database keeps no aggregation pipelines.");
        break;
    }
    if (!status) {
        forms::showError(status.message);
        return false;
    }
    operation.reset();
    if (post) {
        postFetched(context, container, plan.listedType);
        // Windows that only wait for a schema's relations to be in the cache
        // hear it apart from the list's own notification.
        if (plan.level == Level::Schema && holdsFieldsOf(plan.listedType, connTypeOf(container)))
            NotificationHub::post(context, "SchemaObjectListCached", container,
                                  reinterpret_cast<void *>(std::uintptr_t(plan.listedType)));
    }
    return true;
}

std::shared_ptr<KorObject> keepAlive(void *container)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return sharedOf(ObjectStore::instance().findLocked(container));
}

// The kind of object a Complete list lists.
std::optional<TreeKind> completeKindOf(std::uint32_t list)
{
    switch (list) {
    case KorFetchSchemasComplete: return TreeKind::Schema;
    case KorFetchTablesComplete:
    case KorFetchTableConstraintsComplete:
    case KorFetchPrimaryKeysComplete:
    case KorFetchTableForeignKeysComplete:
    case KorFetchTableUniquesComplete:
    case KorFetchTableChecksComplete: return TreeKind::Table;
    case KorFetchTableFieldsComplete: return TreeKind::Field;
    case KorFetchViewsComplete: return TreeKind::View;
    case KorFetchIndexesComplete: return TreeKind::Index;
    case KorFetchTriggersComplete: return TreeKind::Trigger;
    default: return std::nullopt; // users, roles, functions, slices, rules, exclusions: not listed
    }
}

} // namespace

bool startFetch(const void *context, void *container, std::uint32_t list, bool flag)
{
    ensureKinds();
    ensureCatalogueKinds();
    // The AI actions of no named project are the local project's.
    if (!container && list == KorFetchAIAssistantQueries && Context::find(context))
        container = localProjectOf(context);
    const std::optional<std::uint32_t> type = tree::typeOf(container);
    if (!Context::find(context) || !type)
        return false;
    const TCCConnType connType = connTypeOf(container);
    const std::optional<Plan> plan = planOf(list, *type, connType);
    if (!plan || !fits(plan->level, *type, connType))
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
    ensureCatalogueKinds();
    const std::optional<TreeKind> kind = completeKindOf(list);
    const std::optional<std::uint32_t> type = tree::typeOf(container);
    const TCCConnType connType = connTypeOf(container);
    const std::uint32_t schemaType = treeTypeOf(connType, TreeKind::Schema);
    if (!Context::find(context) || !kind || !type || !schemaType)
        return false;
    const std::uint32_t listedType = treeTypeOf(connType, *kind);
    if (!listedType)
        return false;
    const bool schemas = *kind == TreeKind::Schema;
    const bool under = scope == FetchScopeUnderContainer;
    const Plan schemaPlan{Level::Schema, listedType, "FetchTableList"};
    const Plan catalogPlan{Level::Catalog, schemaType, "FetchCatalogChildList"};
    // The schemas of each database, then what each schema holds.
    const auto throughSchemas = [&](const std::vector<void *> &holders, bool catalogs) {
        bool done = true;
        std::vector<void *> found = holders;
        if (catalogs) {
            found.clear();
            for (void *catalog : holders) {
                done = run(context, catalog, catalogPlan, requireToPostNotification && schemas) && done;
                for (void *schema : listedChildren(catalog))
                    found.push_back(schema);
            }
        }
        if (schemas && !under)
            return done;
        for (void *schema : found)
            done = run(context, schema, schemaPlan, requireToPostNotification) && done;
        return done;
    };
    if (kinds::isServer(*type)) {
        const std::uint32_t childType = serverChildType(connType);
        const Plan serverPlan{Level::Server, childType, "FetchServerChildList"};
        if (!run(context, container, serverPlan, requireToPostNotification && schemas))
            return false;
        const bool catalogs = childType != schemaType;
        if (schemas && !under && !catalogs)
            return true;
        return throughSchemas(listedChildren(container), catalogs);
    }
    if (kinds::isCatalog(*type) && fits(Level::Catalog, *type, connType))
        return throughSchemas({container}, true);
    if (fits(Level::Schema, *type, connType))
        return !schemas && run(context, container, schemaPlan, requireToPostNotification);
    if (fits(Level::Table, *type, connType))
        return !schemas &&
               run(context, container, Plan{Level::Table, listedType, "FetchFieldList"}, requireToPostNotification);
    return false;
}

} // namespace korlib::dbtree
