#include "Relations.h"

#include "IdIndex.h"

#include "KorEntryDecls.h"
#include "SourceDatabase.h"
#include "WorkspaceKinds.h"
#include "drivers/DriverRegistry.h"
#include "store/WorkerThreads.h"
#include "workers/SerialWorker.h"

#include <algorithm>
#include <shared_mutex>
#include <unordered_map>
#include <unordered_set>

namespace korlib::workspace {

using namespace libkorInterface;

namespace {

const std::vector<std::shared_ptr<KorObject>> &listOf(const KorObject &charts, std::int32_t property)
{
    static const ObjectElements none;
    const ObjectElements *list = listValue(charts, property);
    return list ? *list : none;
}

} // namespace

std::string parameterReference(const std::string &name) { return "{{" + name + "}}"; }

void forEachReference(std::string_view text, const std::function<void(std::string_view name)> &visit)
{
    // The first "}}" after a "{{" is the same for every later "{{" before
    // it: looked for once per "}}", not once per "{{".
    std::size_t end = std::string_view::npos;
    for (std::size_t at = text.find("{{"); at != std::string_view::npos; at = text.find("{{", at + 1)) {
        if (end == std::string_view::npos || end < at + 2) {
            end = text.find("}}", at + 2);
            if (end == std::string_view::npos)
                return;
        }
        visit(text.substr(at + 2, end - at - 2));
    }
}

namespace {

// Whether property of an object of type is a name that a parameter
// reference cannot stand in: the object's own name, and the names by which
// it keeps other objects for display or to look them up (the objects it
// uses and that use it, its connections). Such texts are never read for
// references: a chart called "By {{Region}}" refers to no parameter, and
// neither does the data source that lists it among its users.
bool isKeptName(std::uint32_t type, std::int32_t property)
{
    switch (type) {
    case ChartsDataSource:
        return property == DataSourceProp::Name || property == DataSourceProp::UsingObjects ||
               property == DataSourceProp::UsedByObjects || property == DataSourceProp::LinkedServerNames ||
               property == DataSourceProp::WorkspaceServers || property == DataSourceProp::DanglingServers ||
               property == DataSourceProp::LinkedServerSettings;
    case ChartsChart:
        return property == ChartProp::Name || property == ChartProp::UsingObjects ||
               property == ChartProp::UsedByObjects;
    case ChartsDashboard:
        return property == DashboardProp::Name || property == DashboardProp::UsingObjects ||
               property == DashboardProp::UsedByObjects;
    case ChartsDataSourceJoinTreeNode: return property == NodeProp::ServerName;
    case DashboardPageType: return property == PageProp::Name;
    default: return false;
    }
}

// forEachText, leaving out the properties for which skip holds (nil: none)
// together with whatever they hold.
void walkTexts(const KorObject &object, bool (*skip)(std::uint32_t, std::int32_t),
               const std::function<void(const std::string &)> &visit)
{
    const std::uint32_t type = object.type();
    // Most properties of an object were never set, and an empty text holds
    // nothing a caller looks for: only the stored values are walked.
    object.properties().forEachStored([&](std::int32_t property, const StoredValue &value) {
        if (skip && skip(type, property))
            return;
        if (const auto *text = std::get_if<StoredText>(&value)) {
            if (!text->bytes.empty())
                visit(text->bytes);
        } else if (const auto *texts = std::get_if<std::vector<StoredText>>(&value)) {
            for (const StoredText &item : *texts) {
                if (!item.bytes.empty())
                    visit(item.bytes);
            }
        } else if (const auto *list = std::get_if<ObjectElements>(&value)) {
            for (const std::shared_ptr<KorObject> &item : *list)
                walkTexts(*item, skip, visit);
        }
    });
}

} // namespace

void forEachText(const KorObject &object, const std::function<void(const std::string &)> &visit)
{
    walkTexts(object, nullptr, visit);
}

void forEachReferenceText(const KorObject &object, const std::function<void(const std::string &)> &visit)
{
    walkTexts(object, isKeptName, visit);
}

std::vector<std::string_view> referencesIn(const KorObject &object)
{
    std::vector<std::string_view> references;
    std::unordered_set<std::string_view> seen;
    forEachReferenceText(object, [&](const std::string &text) {
        forEachReference(text, [&](std::string_view reference) {
            if (seen.insert(reference).second)
                references.push_back(reference);
        });
    });
    return references;
}

namespace {

// Fewer users than this a thread have their texts walked on the calling
// thread alone.
constexpr std::size_t UsersPerThread = 64;

// usesOf for a caller that holds the store's lock.
std::vector<Use> usesOfLocked(const KorObject &charts)
{
    std::vector<Use> uses;
    const ObjectElements &dataSources = listOf(charts, ChartsProp::DataSources);
    const ObjectElements &chartList = listOf(charts, ChartsProp::ChartList);
    const ObjectElements &dashboards = listOf(charts, ChartsProp::Dashboards);
    const ObjectElements &parameters = listOf(charts, ChartsProp::Parameters);

    const WorkspaceIds ids(charts);

    for (const auto &chart : chartList) {
        if (KorObject *dataSource = ids.dataSources.findNamedBy(*chart, ChartProp::DataSourceUUID))
            uses.push_back({chart.get(), dataSource});
    }
    for (const auto &dashboard : dashboards) {
        std::vector<KorObject *> shown;
        std::unordered_set<KorObject *> seen;
        if (const ObjectElements *pages = listValue(*dashboard, DashboardProp::Pages)) {
            for (const auto &page : *pages) {
                if (const ObjectElements *items = listValue(*page, PageProp::Objects)) {
                    for (const auto &item : *items) {
                        KorObject *chart = ids.charts.findNamedBy(*item, PageObjectProp::ChartUUID);
                        if (chart && seen.insert(chart).second)
                            shown.push_back(chart);
                    }
                }
            }
        }
        for (KorObject *chart : shown)
            uses.push_back({dashboard.get(), chart});
    }
    if (!parameters.empty()) {
        // The parameters by name, each with its places in the parameter
        // list. A name with braces (seldom seen) is looked for in every
        // text that has a "{{"; the others are looked up by what stands
        // between a "{{" and the "}}" after it.
        std::unordered_map<std::string, std::vector<std::size_t>> byName;
        std::vector<std::pair<std::size_t, std::string>> unusual;
        std::size_t longest = 0;
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            std::string name = textValue(*parameters[i], ParameterProp::Name);
            if (name.empty())
                continue;
            if (name.find_first_of("{}") != std::string::npos) {
                unusual.emplace_back(i, parameterReference(name));
                continue;
            }
            longest = std::max(longest, name.size());
            byName[std::move(name)].push_back(i);
        }
        // Every user's texts are walked side by side: the threads only read,
        // and the caller's hold of the store's lock keeps every writer out
        // until they are done.
        std::vector<KorObject *> users;
        for (const ObjectElements *list : {&dataSources, &chartList, &dashboards})
            for (const auto &user : *list)
                users.push_back(user.get());
        std::vector<std::vector<std::size_t>> referred(users.size());
        forEachSideBySide(users.size(), UsersPerThread, [&] {
            return [&](std::size_t i) {
                std::vector<std::size_t> &found = referred[i];
                forEachReferenceText(*users[i], [&](const std::string &text) {
                    const std::size_t at = text.find("{{");
                    if (at == std::string::npos)
                        return;
                    for (const auto &[index, reference] : unusual)
                        if (text.find(reference, at) != std::string::npos)
                            found.push_back(index);
                    forEachReference(text, [&](std::string_view name) {
                        if (name.size() > longest)
                            return;
                        const auto named = byName.find(std::string(name));
                        if (named != byName.end())
                            found.insert(found.end(), named->second.begin(), named->second.end());
                    });
                });
                // In the order of the parameter list.
                std::sort(found.begin(), found.end());
                found.erase(std::unique(found.begin(), found.end()), found.end());
            };
        });
        for (std::size_t i = 0; i < users.size(); ++i)
            for (std::size_t index : referred[i])
                uses.push_back({users[i], parameters[index].get()});
    }
    return uses;
}

// The numbers of an object's UsingObjects and UsedByObjects lists; -1 for
// kinds that keep none.
std::pair<std::int32_t, std::int32_t> useNameProperties(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSource: return {DataSourceProp::UsingObjects, DataSourceProp::UsedByObjects};
    case ChartsChart: return {ChartProp::UsingObjects, ChartProp::UsedByObjects};
    case ChartsDashboard: return {DashboardProp::UsingObjects, DashboardProp::UsedByObjects};
    default: return {-1, -1};
    }
}

// Whether the text list property of object holds names, in their order,
// read in place: after most edits most lists already stand as they should.
bool holdsNames(const KorObject &object, std::int32_t property, const std::vector<std::string> &names)
{
    const auto *texts = object.properties().findAs<std::vector<StoredText>>(property);
    if (!texts)
        return names.empty();
    return std::equal(texts->begin(), texts->end(), names.begin(), names.end(),
                      [](const StoredText &text, const std::string &name) { return text.bytes == name; });
}

} // namespace

std::vector<Use> usesOf(WorkspaceService &ws)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    return usesOfLocked(*ws.charts());
}

namespace {

// A name list that does not stand as the uses say.
struct NamesChange {
    KorObject *object;
    std::int32_t property;
    std::vector<std::string> names;
};

// The name lists of charts' objects that differ from their uses; the
// caller holds the store's lock.
std::vector<NamesChange> useNameChangesLocked(const KorObject &charts)
{
    struct Names {
        std::vector<std::string> usingNames;
        std::vector<std::string> usedByNames;
    };
    std::unordered_map<const KorObject *, Names> names;
    for (const Use &use : usesOfLocked(charts)) {
        names[use.user].usingNames.push_back(textValue(*use.used, 0));
        names[use.used].usedByNames.push_back(textValue(*use.user, 0));
    }
    std::vector<NamesChange> changes;
    for (std::int32_t list : {ChartsProp::DataSources, ChartsProp::ChartList, ChartsProp::Dashboards}) {
        for (const auto &object : listOf(charts, list)) {
            const auto [usingProperty, usedByProperty] = useNameProperties(object->type());
            if (usingProperty < 0)
                continue;
            const auto found = names.find(object.get());
            Names own = found == names.end() ? Names{} : std::move(found->second);
            if (!holdsNames(*object, usingProperty, own.usingNames))
                changes.push_back({object.get(), usingProperty, std::move(own.usingNames)});
            if (!holdsNames(*object, usedByProperty, own.usedByNames))
                changes.push_back({object.get(), usedByProperty, std::move(own.usedByNames)});
        }
    }
    return changes;
}

} // namespace

std::vector<void *> writeUseNames(WorkspaceService &ws)
{
    // The texts of every object are walked under a shared hold, so that the
    // windows go on reading (and painting) meanwhile: in a large workspace
    // the walk takes long. The lists are written under the exclusive hold
    // that follows, and only if nobody held the lock exclusively in between;
    // else they are found again under it. Either way the names are those of
    // one state of the document.
    ObjectStore &store = ObjectStore::instance();
    std::vector<NamesChange> changes;
    std::uint64_t holdsSeen = 0;
    {
        std::shared_lock reader(store.lock());
        const KorObject *charts = store.findLocked(ws.charts());
        if (!charts)
            return {};
        changes = useNameChangesLocked(*charts);
        holdsSeen = store.lock().exclusiveHolds();
    }
    if (changes.empty())
        return {};
    std::unique_lock writer(store.lock());
    const KorObject *charts = store.findLocked(ws.charts());
    if (!charts)
        return {};
    if (store.lock().exclusiveHolds() != holdsSeen + 1)
        changes = useNameChangesLocked(*charts);
    std::vector<void *> changed;
    for (const NamesChange &change : changes) {
        setTextListValue(*change.object, change.property, change.names);
        // An object's two lists come one after the other.
        if (changed.empty() || changed.back() != change.object)
            changed.push_back(change.object);
    }
    return changed;
}

// ---- The graph ---------------------------------------------------------------------------------------

RelationGraph::RelationGraph() = default;

RelationGraph::~RelationGraph()
{
    for (auto &[object, node] : m_nodes) {
        kor_handleVectorFree(node->usingList);
        kor_handleVectorFree(node->usedByList);
    }
}

void RelationGraph::lock()
{
    std::unique_lock locker(m_state);
    const std::thread::id self = std::this_thread::get_id();
    m_released.wait(locker, [&] { return m_depth == 0 || m_owner == self; });
    m_owner = self;
    ++m_depth;
}

void RelationGraph::unlock()
{
    std::lock_guard locker(m_state);
    if (m_depth == 0 || m_owner != std::this_thread::get_id())
        return;
    if (--m_depth == 0) {
        m_owner = std::thread::id();
        m_released.notify_all();
    }
}

RelationGraph::Node *RelationGraph::nodeFor(void *object)
{
    std::unique_ptr<Node> &node = m_nodes[object];
    if (!node) {
        node = std::make_unique<Node>();
        node->object = object;
    }
    return node.get();
}

void *RelationGraph::update(WorkspaceService &ws, void *object) { return update(ws, std::vector<void *>{object})[0]; }

std::vector<void *> RelationGraph::update(WorkspaceService &ws, const std::vector<void *> &wanted)
{
    const std::vector<Use> uses = usesOf(ws);
    std::vector<void *> objects;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        for (std::int32_t list :
             {ChartsProp::DataSources, ChartsProp::ChartList, ChartsProp::Dashboards, ChartsProp::Parameters}) {
            if (const ObjectElements *items = listValue(*ws.charts(), list)) {
                for (const auto &item : *items)
                    objects.push_back(item.get());
            }
        }
    }
    lock();
    // Nodes of objects that left the workspace stay, with empty lists.
    for (auto &[key, node] : m_nodes) {
        kor_handleVectorFree(node->usingList);
        kor_handleVectorFree(node->usedByList);
        node->usingList = kor_handleVectorCreate();
        node->usedByList = kor_handleVectorCreate();
    }
    for (void *item : objects) {
        Node *node = nodeFor(item);
        if (!node->usingList) {
            node->usingList = kor_handleVectorCreate();
            node->usedByList = kor_handleVectorCreate();
        }
    }
    for (const Use &use : uses) {
        Node *user = nodeFor(use.user);
        Node *used = nodeFor(use.used);
        kor_handleVectorAdd(user->usingList, used);
        kor_handleVectorAdd(used->usedByList, user);
    }
    const std::unordered_set<void *> present(objects.begin(), objects.end());
    std::vector<void *> answer;
    answer.reserve(wanted.size());
    for (void *object : wanted)
        answer.push_back(present.count(object) ? nodeFor(object) : nullptr);
    unlock();
    return answer;
}

std::vector<void *> RelationGraph::neighbours(void *node)
{
    std::vector<void *> result;
    for (void *list : {usingListOf(node), usedByListOf(node)}) {
        const std::int32_t count = kor_handleVectorCount(list);
        for (std::int32_t i = 0; i < count; ++i)
            result.push_back(kor_handleVectorItem(list, i));
    }
    return result;
}

void *RelationGraph::objectOf(void *node) { return static_cast<Node *>(node)->object; }
void *RelationGraph::usingListOf(void *node) { return static_cast<Node *>(node)->usingList; }
void *RelationGraph::usedByListOf(void *node) { return static_cast<Node *>(node)->usedByList; }

// ---- The fetch ---------------------------------------------------------------------------------------

namespace {
SerialWorker &relationWorker()
{
    static SerialWorker worker(false);
    return worker;
}
} // namespace

void fetchRelations(const std::shared_ptr<WorkspaceService> &ws, void *object, bool postRelated)
{
    if (!ws || !ws->topLevel(object))
        return;
    const std::weak_ptr<WorkspaceService> weak = ws;
    relationWorker().post([weak, object, postRelated] {
        const std::shared_ptr<WorkspaceService> self = weak.lock();
        if (!self || !self->formService())
            return;
        RelationGraph &graph = self->relations();
        void *node = graph.update(*self, object);
        if (!node)
            return;
        std::vector<void *> posted{node};
        if (postRelated) {
            graph.lock();
            for (void *related : graph.neighbours(node)) {
                if (std::find(posted.begin(), posted.end(), related) == posted.end())
                    posted.push_back(related);
            }
            graph.unlock();
        }
        for (void *item : posted) {
            void *subject = RelationGraph::objectOf(item);
            self->postInfo("ChartsObjectRelationFetched", subject, item);
            self->postInfo("ChartsObjectRelationFetched", self->charts(), item);
        }
    });
}

void fetchRelations(const std::shared_ptr<WorkspaceService> &ws, const std::vector<void *> &objects)
{
    if (!ws || objects.empty())
        return;
    const std::weak_ptr<WorkspaceService> weak = ws;
    relationWorker().post([weak, objects] {
        const std::shared_ptr<WorkspaceService> self = weak.lock();
        if (!self || !self->formService())
            return;
        for (void *node : self->relations().update(*self, objects)) {
            if (!node)
                continue;
            void *subject = RelationGraph::objectOf(node);
            self->postInfo("ChartsObjectRelationFetched", subject, node);
            self->postInfo("ChartsObjectRelationFetched", self->charts(), node);
        }
    });
}

// ---- Foreign keys ---------------------------------------------------------------------------------------

namespace {

std::vector<std::string> primaryKeyOf(const drivers::TableInfo &table)
{
    std::vector<std::pair<int, std::string>> ordered;
    for (const drivers::FieldInfo &field : table.fields) {
        if (field.primaryKeyPosition > 0)
            ordered.emplace_back(field.primaryKeyPosition, field.name);
    }
    std::sort(ordered.begin(), ordered.end());
    std::vector<std::string> names;
    for (auto &entry : ordered)
        names.push_back(std::move(entry.second));
    return names;
}

} // namespace

bool foreignKeysOf(void *server, const std::string &schema, const std::string &table, std::vector<TableKey> &keys,
                   std::string &error)
{
    keys.clear();
    SourceLocation location;
    if (!sourceLocationOf(server, location, error))
        return false;
    drivers::ConnectionSettings settings = location.server;
    if (!location.onServer()) {
        settings = drivers::ConnectionSettings();
        settings.connType = ccSQLITE;
        settings.database = location.path;
        settings.readOnly = true;
    }
    drivers::Status status;
    const std::unique_ptr<drivers::DriverConnection> connection = drivers::DriverRegistry::open(settings, status);
    if (!connection) {
        error = status.message.empty() ? std::string("The connection could not be opened.") : status.message;
        return false;
    }
    drivers::SchemaContents contents;
    status = connection->listSchema(schema, contents);
    connection->close();
    if (!status) {
        error = status.message;
        return false;
    }
    const auto tableNamed = [&](const std::string &name) -> const drivers::TableInfo * {
        for (const drivers::TableInfo &info : contents.tables) {
            if (info.name == name)
                return &info;
        }
        return nullptr;
    };
    for (const drivers::TableInfo &info : contents.tables) {
        for (const drivers::ForeignKeyInfo &key : info.foreignKeys) {
            if (!key.referencedSchema.empty() && key.referencedSchema != schema)
                continue;
            if (info.name != table && key.referencedTable != table)
                continue;
            std::vector<std::string> referenced = key.referencedColumns;
            if (std::all_of(referenced.begin(), referenced.end(), [](const std::string &c) { return c.empty(); })) {
                const drivers::TableInfo *target = tableNamed(key.referencedTable);
                referenced = target ? primaryKeyOf(*target) : std::vector<std::string>();
            }
            if (referenced.size() != key.columns.size() || key.columns.empty())
                continue;
            TableKey found;
            found.referencingTable = info.name;
            found.referencedTable = key.referencedTable;
            for (std::size_t i = 0; i < key.columns.size(); ++i)
                found.columns.emplace_back(key.columns[i], referenced[i]);
            keys.push_back(std::move(found));
        }
    }
    return true;
}

} // namespace korlib::workspace
