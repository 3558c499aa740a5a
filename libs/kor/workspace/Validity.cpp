#include "Validity.h"

#include "DataSourceSql.h"
#include "IdIndex.h"
#include "Relations.h"
#include "WorkspaceKinds.h"
#include "WorkspaceOperations.h"
#include "charts/ChartCriteria.h"
#include "forms/FormMessages.h"
#include "store/WorkerThreads.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace korlib::workspace::validity {

using namespace libkorInterface;

// A list owed to a designer that opened: told of its faults now, as the
// designer first asks of it (its editor holds the list by then).
void tellOwedList(WorkspaceService &ws, void *list);

namespace {

std::string quoted(const std::string &name) { return "\"" + name + "\""; }

const char *kindName(std::uint32_t type)
{
    switch (type) {
    case ChartsDataSource: return "data source";
    case ChartsChart: return "chart";
    case ChartsDashboard: return "dashboard";
    case ChartsParameter: return "parameter";
    default: return "object";
    }
}

// The object of list (data sources or charts) with id: from ids when the
// caller made them for a pass over many objects, else by a walk of the list.
// The caller holds the store's lock.
KorObject *byId(const WorkspaceIds *ids, const KorObject &charts, std::int32_t list, std::string_view id)
{
    if (ids)
        return (list == ChartsProp::DataSources ? ids->dataSources : ids->charts).find(id);
    return IdIndex::findIn(charts, list, id);
}

// The name of a live object that a handle property still names (an object
// taken out of the workspace lives on in its undo history); empty when it
// is gone. The caller holds the store's lock.
std::string nameBehind(const KorObject &object, std::int32_t handleProperty)
{
    KorObject *target = ObjectStore::instance().findLocked(handleValue(object, handleProperty));
    return target ? textValue(*target, 0) : std::string();
}

// The names of the workspace's parameters. The caller holds the store's
// lock.
std::unordered_set<std::string> parameterNamesOf(const KorObject &charts)
{
    std::unordered_set<std::string> names;
    if (const ObjectElements *parameters = listValue(charts, ChartsProp::Parameters)) {
        for (const auto &parameter : *parameters)
            names.insert(textValue(*parameter, ParameterProp::Name));
    }
    return names;
}

// What a pass over many objects works out once for all of them: the ids,
// the reasons of the data sources looked into, and the parameters. Each
// object then costs what its own texts do, however many objects and
// parameters the workspace has.
struct Pass {
    WorkspaceIds ids;
    std::unordered_map<const KorObject *, std::string> sourceReasons;
    ParameterValues parameters;
    std::unordered_set<std::string> parameterNames;
    // Set while threads read the pass side by side: a reason worked out
    // then is not kept in it.
    bool shared = false;
};

Pass passOf(WorkspaceService &ws)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    const KorObject &charts = *ws.charts();
    return Pass{WorkspaceIds(charts), {}, parameterValuesByPlaceholder(charts), parameterNamesOf(charts)};
}

// The first name in {{...}} of the texts of object (references: referencesIn
// of it) that no parameter has; empty when each has one. known holds the
// parameters' names when the caller has them. The caller holds the store's
// lock.
std::string missingParameter(const KorObject &charts, const std::vector<std::string_view> &references,
                             const std::unordered_set<std::string> *known = nullptr)
{
    std::optional<std::unordered_set<std::string>> own;
    for (std::string_view reference : references) {
        if (reference.empty() || reference.find('{') != std::string_view::npos)
            continue;
        if (!known)
            known = &own.emplace(parameterNamesOf(charts));
        std::string name(reference);
        if (!known->count(name))
            return name;
    }
    return {};
}

std::string dataSourceReason(WorkspaceService &ws, KorObject *dataSource, const Pass *pass = nullptr)
{
    std::string name;
    std::vector<std::string> nodeServers;
    std::string refreshError;
    DataSourceModel model;
    std::string missing;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        name = textValue(*dataSource, DataSourceProp::Name);
        if (const ObjectElements *nodes = listValue(*dataSource, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                const std::string server = textValue(*node, NodeProp::ServerName);
                if (!server.empty() && std::find(nodeServers.begin(), nodeServers.end(), server) == nodeServers.end())
                    nodeServers.push_back(server);
            }
        }
        refreshError = textValue(*dataSource, DataSourceProp::RefreshErrorMsg);
        // One walk of the texts finds the parameters the model binds and
        // those the workspace lacks.
        const std::vector<std::string_view> references = referencesIn(*dataSource);
        // The model serves only to compute the custom fields: a data source
        // without any, often most of a workspace, is spared making it.
        const ObjectElements *customFields = listValue(*dataSource, DataSourceProp::CustomFields);
        if (customFields && !customFields->empty())
            model = pass ? modelOf(*dataSource, pass->parameters, references) : modelOf(*dataSource);
        missing = missingParameter(*ws.charts(), references, pass ? &pass->parameterNames : nullptr);
    }
    const std::vector<SourceServer> sources = ws.sourceServers(dataSource);
    for (const std::string &server : nodeServers) {
        const auto found = std::find_if(sources.begin(), sources.end(),
                                        [&](const SourceServer &source) { return source.name == server; });
        if (found == sources.end() || found->ownership == ChartsDataSourceServerOwnershipDangling)
            return "Data source " + quoted(name) + " reads through the connection " + quoted(server) +
                   ", which is no longer in the project.";
    }
    for (const CustomFieldModel &field : model.customFields) {
        std::string error;
        if (!customFieldExpression(model, field, error))
            return "The custom field " + quoted(field.name) + " of data source " + quoted(name) +
                   " cannot be computed: " + error;
    }
    if (!missing.empty())
        return "Data source " + quoted(name) + " refers to the parameter " + quoted(missing) +
               ", which the workspace does not have.";
    if (!refreshError.empty())
        return "Data source " + quoted(name) + " could not read its data: " + refreshError;
    return {};
}

// A data source used by many charts is looked into once per pass.
std::string chartReason(WorkspaceService &ws, KorObject *chart, Pass *pass = nullptr)
{
    const WorkspaceIds *ids = pass ? &pass->ids : nullptr;
    std::string name;
    std::string dataSourceName;
    KorObject *dataSource = nullptr;
    bool bound = false;
    std::string missing;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        name = textValue(*chart, ChartProp::Name);
        const std::string id = textValue(*chart, ChartProp::DataSourceUUID);
        bound = !id.empty();
        dataSource = byId(ids, *ws.charts(), ChartsProp::DataSources, id);
        dataSourceName = dataSource ? textValue(*dataSource, DataSourceProp::Name) : nameBehind(*chart, ChartProp::DataSource);
        missing = missingParameter(*ws.charts(), referencesIn(*chart), pass ? &pass->parameterNames : nullptr);
    }
    if (bound && !dataSource) {
        if (!dataSourceName.empty())
            return "The data source " + quoted(dataSourceName) + " of chart " + quoted(name) + " was deleted.";
        return "The data source of chart " + quoted(name) + " is not in this workspace.";
    }
    if (dataSource) {
        std::string reason;
        const auto known = pass ? pass->sourceReasons.find(dataSource) : decltype(pass->sourceReasons.end())();
        if (pass && known != pass->sourceReasons.end()) {
            reason = known->second;
        } else {
            reason = dataSourceReason(ws, dataSource, pass);
            if (pass && !pass->shared)
                pass->sourceReasons.emplace(dataSource, reason);
        }
        if (!reason.empty())
            return "The data source " + quoted(dataSourceName) + " of chart " + quoted(name) + " is not valid. " +
                   reason;
    }
    if (!missing.empty())
        return "Chart " + quoted(name) + " refers to the parameter " + quoted(missing) +
               ", which the workspace does not have.";
    return {};
}

std::string dashboardReason(WorkspaceService &ws, KorObject *dashboard, const Pass *pass = nullptr)
{
    const WorkspaceIds *ids = pass ? &pass->ids : nullptr;
    std::shared_lock locker(ObjectStore::instance().lock());
    std::optional<WorkspaceIds> own; // a dashboard may show many charts
    if (!ids)
        ids = &own.emplace(*ws.charts());
    const std::string name = textValue(*dashboard, DashboardProp::Name);
    if (const ObjectElements *pages = listValue(*dashboard, DashboardProp::Pages)) {
        for (const auto &page : *pages) {
            const ObjectElements *items = listValue(*page, PageProp::Objects);
            if (!items)
                continue;
            for (const auto &item : *items) {
                // Read in place: a dashboard of a large workspace shows many charts.
                const StoredText *chart = item->properties().findAs<StoredText>(PageObjectProp::ChartUUID);
                const std::string_view id = chart ? std::string_view(chart->bytes) : std::string_view();
                if (id.empty() || byId(ids, *ws.charts(), ChartsProp::ChartList, id))
                    continue;
                const std::string chartName = nameBehind(*item, PageObjectProp::SourceChart);
                const std::string where = " on page " + quoted(textValue(*page, PageProp::Name)) + " of dashboard " +
                                          quoted(name);
                if (!chartName.empty())
                    return "The chart " + quoted(chartName) + where + " was deleted.";
                return "A chart" + where + " is not in this workspace.";
            }
        }
    }
    const std::string missing =
        missingParameter(*ws.charts(), referencesIn(*dashboard), pass ? &pass->parameterNames : nullptr);
    if (!missing.empty())
        return "Dashboard " + quoted(name) + " refers to the parameter " + quoted(missing) +
               ", which the workspace does not have.";
    return {};
}

// The top-level objects of ws, unknown kinds included.
std::vector<KorObject *> everyObject(WorkspaceService &ws)
{
    std::vector<KorObject *> objects;
    std::shared_lock locker(ObjectStore::instance().lock());
    for (std::int32_t list : {ChartsProp::DataSources, ChartsProp::ChartList, ChartsProp::Dashboards,
                              ChartsProp::Parameters, ChartsProp::UnknownObjects}) {
        if (const ObjectElements *items = listValue(*ws.charts(), list)) {
            for (const auto &item : *items)
                objects.push_back(item.get());
        }
    }
    return objects;
}

std::string reasonOf(WorkspaceService &ws, KorObject *object, Pass *pass = nullptr)
{
    switch (object->type()) {
    case ChartsDataSource: {
        std::string reason = dataSourceReason(ws, object, pass);
        if (pass)
            pass->sourceReasons.insert_or_assign(object, reason);
        return reason;
    }
    case ChartsChart: return chartReason(ws, object, pass);
    case ChartsDashboard: return dashboardReason(ws, object, pass);
    case ChartsUnknownObject: return incompatibleMessage(ws, object);
    default: return {};
    }
}

// A top-level object of ws, unknown kinds included.
KorObject *member(WorkspaceService &ws, void *object)
{
    if (KorObject *top = ws.topLevel(object))
        return top;
    if (ws.compatibility(object) == JsonForwardCompatibleStateFullyIncompatible)
        return static_cast<KorObject *>(object);
    return nullptr;
}

// Fewer objects than this a thread are looked into on the calling thread
// alone.
constexpr std::size_t ObjectsPerThread = 64;

// Why each of objects is not valid ("" where it is), looked into side by
// side: the data sources first, whose reasons the pass then keeps for the
// charts that read through them, then every other object. Each thread only
// reads the store under its shared lock; the connections a data source
// reads through are found as for a single object.
std::vector<std::string> reasonsOf(WorkspaceService &ws, const std::vector<KorObject *> &objects)
{
    Pass pass = passOf(ws);
    // Where a data source's connections are looked for is settled here, on
    // this thread: the first look may make the local project.
    ws.owner();
    std::vector<std::size_t> sources;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < objects.size(); ++i)
        (objects[i]->type() == ChartsDataSource ? sources : others).push_back(i);
    std::vector<std::string> reasons(objects.size());
    forEachSideBySide(sources.size(), ObjectsPerThread, [&] {
        return [&](std::size_t i) { reasons[sources[i]] = dataSourceReason(ws, objects[sources[i]], &pass); };
    });
    for (std::size_t i : sources)
        pass.sourceReasons.insert_or_assign(objects[i], reasons[i]);
    pass.shared = true;
    forEachSideBySide(others.size(), ObjectsPerThread, [&] {
        return [&](std::size_t i) { reasons[others[i]] = reasonOf(ws, objects[others[i]], &pass); };
    });
    return reasons;
}

} // namespace

// --- GA: field wells ---
namespace {

// For a field of a chart's well: why it cannot be drawn ("" when it can);
// nullopt for any other object. A field names its data-source column by
// identity, so a column the data source no longer has leaves it stranded.
std::optional<std::string> chartFieldReason(WorkspaceService &ws, void *object)
{
    void *dataSource = nullptr;
    std::string identity;
    std::string name;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *field = ObjectStore::instance().findLocked(object);
        KorObject *metric = field && field->type() == ChartsChartField ? field->parent() : nullptr;
        KorObject *chart = metric && metric->type() == ChartsChartFieldsInfo ? metric->parent() : nullptr;
        if (!chart || chart->type() != ChartsChart)
            return std::nullopt;
        if (ws.topLevel(chart) != chart)
            return std::string("The chart of the field is not in the workspace.");
        dataSource = handleValue(*chart, ChartProp::DataSource);
        identity = textValue(*field, FieldProp::FieldUUID);
        name = textValue(*field, FieldProp::DisplayName);
    }
    if (identity.empty())
        return std::string();
    std::vector<void *> fields;
    ops::allFields(ws, dataSource, nullptr, ChartsFieldSortTypeDefault, fields);
    for (void *candidate : fields) {
        if (ops::fieldIdentifier(ws, dataSource, candidate) == identity)
            return std::string();
    }
    return "The field " + quoted(name) + " is not in the chart's data source.";
}

} // namespace
// --- end GA: field wells ---

std::string invalidReason(WorkspaceService &ws, void *object)
{
    KorObject *top = member(ws, object);
    if (!top) {
        if (std::optional<std::string> reason = charts::criteria::listReason(ws, object))
            return *reason;
        if (std::optional<std::string> reason = charts::criteria::dataSourceItemReason(ws, object))
            return *reason;
    }
    // --- GA: field wells ---
    if (!top)
        return chartFieldReason(ws, object).value_or(std::string());
    // --- end GA: field wells ---
    return top ? reasonOf(ws, top) : std::string();
}


bool isValid(WorkspaceService &ws, void *object)
{
    KorObject *top = member(ws, object);
    if (!top) {
        tellOwedList(ws, object);
        if (const std::optional<std::string> reason = charts::criteria::listReason(ws, object))
            return reason->empty();
        if (const std::optional<std::string> reason = charts::criteria::dataSourceItemReason(ws, object))
            return reason->empty();
    }
    // --- GA: field wells ---
    if (!top) {
        if (const std::optional<std::string> reason = chartFieldReason(ws, object))
            return reason->empty();
    }
    // --- end GA: field wells ---
    if (!top) {
        // --- GB: any other criteria list is valid while its owner is in
        // the workspace.
        KorObject *owner = nullptr;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            KorObject *found = ObjectStore::instance().findLocked(object);
            owner = found ? found->parent() : nullptr;
        }
        return owner && ws.topLevel(owner) == owner;
        // --- end GB
    }
    return reasonOf(ws, top).empty();
}

std::string pendingWarning(WorkspaceService &ws, void *object)
{
    if (!ws.dataSource(object) || !ops::hasPendingChanges(ws, object))
        return {};
    return "Data source " + quoted(ws.nameOf(object)) +
           " has changes to its filters, sorts or projections that are not applied yet.";
}

std::string incompatibleMessage(WorkspaceService &ws, void *object)
{
    switch (ws.compatibility(object)) {
    case JsonForwardCompatibleStateFullyIncompatible: {
        std::string name;
        std::string kind;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            KorObject *found = ObjectStore::instance().findLocked(object);
            name = found ? textValue(*found, UnknownProp::ObjectName) : std::string();
            kind = found ? textValue(*found, UnknownProp::ObjectTypeDisplayName) : std::string();
        }
        return quoted(name) + (kind.empty() ? std::string() : " (" + kind + ")") +
               " was made by a later version of Zelmora BI and cannot be shown or changed in this version.";
    }
    case JsonForwardCompatibleStatePartiallyIncompatible: {
        KorObject *top = ws.topLevel(object);
        if (!top)
            return "This workspace was saved by a later version of Zelmora BI; what this version does not know of "
                   "it cannot be shown or changed.";
        return "This " + std::string(kindName(top ? top->type() : 0)) + ", " + quoted(ws.nameOf(object)) +
               ", was saved by a later version of Zelmora BI; what this version does not know of it cannot be "
               "shown or changed.";
    }
    default: return {};
    }
}

std::int32_t displayStatus(WorkspaceService &ws, void *object)
{
    KorObject *top = member(ws, object);
    if (!top)
        return 0;
    if (!reasonOf(ws, top).empty())
        return 1;
    if (ws.compatibility(top) == JsonForwardCompatibleStatePartiallyIncompatible ||
        !pendingWarning(ws, top).empty())
        return 2;
    return 0;
}

bool validate(WorkspaceService &ws, void *object, std::uint32_t type, bool silent)
{
    KorObject *top = ws.topLevel(object);
    if (!top || top->type() != type)
        return false;
    const std::string reason = reasonOf(ws, top);
    announceChanges(ws);
    if (!reason.empty() && !silent)
        forms::showError(reason);
    return reason.empty();
}

bool validateWorkspace(WorkspaceService &ws, bool silent)
{
    std::string reasons;
    for (const std::string &reason : reasonsOf(ws, everyObject(ws))) {
        if (!reason.empty())
            reasons += (reasons.empty() ? "" : "\n") + reason;
    }
    announceChanges(ws);
    if (!reasons.empty() && !silent)
        forms::showError(reasons);
    return reasons.empty();
}

bool noteChanges(WorkspaceService &ws)
{
    std::vector<void *> changed;
    return noteChanges(ws, changed);
}

bool noteChanges(WorkspaceService &ws, std::vector<void *> &changed)
{
    changed.clear();
    std::vector<KorObject *> objects = everyObject(ws);
    const std::vector<std::string> reasons = reasonsOf(ws, objects);
    std::unordered_map<const void *, bool> now;
    for (std::size_t i = 0; i < objects.size(); ++i)
        now[objects[i]] = reasons[i].empty();
    WorkspaceService::KnownValidity &known = ws.knownValidity();
    std::lock_guard locker(known.lock);
    for (KorObject *object : objects) {
        const auto before = known.valid.find(object);
        if ((before == known.valid.end() && !now[object]) ||
            (before != known.valid.end() && before->second != now[object]))
            changed.push_back(object);
    }
    const bool any = now != known.valid;
    known.valid = std::move(now);
    return any;
}

namespace {

// The information of one object's "ChartsObjectValidityChanged": no
// criteria, the one affected object.
struct ObjectValidityInfo {
    STChartsObjectValidityChangedInfo info{};
    void *object = nullptr;
};

void postObjectValidity(WorkspaceService &ws, void *subject, std::int32_t kind, void *affected)
{
    auto holder = std::make_shared<ObjectValidityInfo>();
    holder->object = affected;
    holder->info.objectKind = kind;
    holder->info.objectCount = 1;
    holder->info.objects = &holder->object;
    ws.postToObjectObservers("ChartsObjectValidityChanged", subject,
                             std::shared_ptr<void>(holder, &holder->info));
}

// The kinds of "ChartsObjectValidityChanged" for a data source's filters,
// sorts and projections, in the order of its list handles.
constexpr std::pair<std::int32_t, std::int32_t> CriteriaKinds[] = {
    {DataSourceProp::Filters, 3}, {DataSourceProp::Sorts, 4}, {DataSourceProp::Projections, 5}};

// The information of one list's "ChartsObjectValidityChanged": the items
// that name a field, the faulty ones first (the first word on a field is
// the one its rows show), with their fields' names.
struct CriteriaValidityInfo {
    STChartsObjectValidityChangedInfo info{};
    std::vector<void *> objects;
    std::vector<std::string> names;
    std::vector<const char *> texts;
};

void postCriteriaValidity(WorkspaceService &ws, void *dataSource, std::int32_t kind,
                          const std::vector<charts::criteria::ItemVerdict> &verdicts)
{
    auto holder = std::make_shared<CriteriaValidityInfo>();
    for (bool faulty : {true, false})
        for (const charts::criteria::ItemVerdict &verdict : verdicts)
            if (verdict.fault.empty() != faulty) {
                holder->objects.push_back(verdict.item);
                holder->names.push_back(verdict.field);
            }
    for (const std::string &name : holder->names)
        holder->texts.push_back(name.c_str());
    holder->info.objectKind = kind;
    holder->info.objectCount = std::int32_t(holder->objects.size());
    holder->info.objects = holder->objects.data();
    holder->info.fieldNames = holder->texts.data();
    holder->info.fieldNameCount = std::int32_t(holder->texts.size());
    ws.postToObjectObservers("ChartsObjectValidityChanged", dataSource,
                             std::shared_ptr<void>(holder, &holder->info));
}

// The faults of a list as one text, to tell a change by.
std::string faultsOf(const std::vector<charts::criteria::ItemVerdict> &verdicts)
{
    std::string text;
    for (const charts::criteria::ItemVerdict &verdict : verdicts)
        if (!verdict.fault.empty())
            text += verdict.field + '\x1f' + verdict.fault + '\x1e';
    return text;
}

std::vector<void *> criteriaListsOf(KorObject &dataSource)
{
    std::vector<void *> lists;
    std::shared_lock locker(ObjectStore::instance().lock());
    for (const auto &[property, kind] : CriteriaKinds)
        lists.push_back(handleValue(dataSource, property));
    return lists;
}

} // namespace

void tellOwedList(WorkspaceService &ws, void *list)
{
    WorkspaceService::KnownValidity &known = ws.knownValidity();
    {
        std::lock_guard locker(known.lock);
        if (!known.owed.erase(list))
            return;
    }
    KorObject *source = nullptr;
    std::int32_t kind = 0;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(list);
        source = found ? found->parent() : nullptr;
        for (const auto &[property, listKind] : CriteriaKinds)
            if (source && source->type() == ChartsDataSource && handleValue(*source, property) == list)
                kind = listKind;
    }
    const std::optional<std::vector<charts::criteria::ItemVerdict>> verdicts =
        kind ? charts::criteria::dataSourceListItems(ws, list) : std::nullopt;
    if (!verdicts)
        return;
    std::string faults = faultsOf(*verdicts);
    const bool faulty = !faults.empty();
    {
        std::lock_guard locker(known.lock);
        known.criteria[list] = std::move(faults);
    }
    if (faulty)
        postCriteriaValidity(ws, source, kind, *verdicts);
}

void announceCriteriaChanges(WorkspaceService &ws, void *dataSource)
{
    std::vector<KorObject *> dataSources;
    if (KorObject *one = dataSource ? ws.dataSource(dataSource) : nullptr)
        dataSources.push_back(one);
    else if (!dataSource)
        dataSources = ws.dataSources(false);
    WorkspaceService::KnownValidity &known = ws.knownValidity();
    for (KorObject *source : dataSources) {
        const std::vector<void *> lists = criteriaListsOf(*source);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const std::optional<std::vector<charts::criteria::ItemVerdict>> verdicts =
                lists[i] ? charts::criteria::dataSourceListItems(ws, lists[i]) : std::nullopt;
            if (!verdicts)
                continue;
            std::string faults = faultsOf(*verdicts);
            {
                std::lock_guard locker(known.lock);
                // A list never told of counts as told it has no fault: it
                // is told only when it has one.
                std::string &told = known.criteria[lists[i]];
                if (told == faults)
                    continue;
                told = std::move(faults);
            }
            postCriteriaValidity(ws, source, CriteriaKinds[i].second, *verdicts);
        }
    }
}

namespace {

// Runs change on what is known of each criteria list of the data source,
// under that knowledge's lock.
template <typename Change> void onKnownCriteriaLists(WorkspaceService &ws, void *dataSource, Change change)
{
    KorObject *source = ws.dataSource(dataSource);
    if (!source)
        return;
    const std::vector<void *> lists = criteriaListsOf(*source);
    WorkspaceService::KnownValidity &known = ws.knownValidity();
    std::lock_guard locker(known.lock);
    for (void *list : lists)
        if (list)
            change(known, list);
}

} // namespace

void oweCriteriaValidity(WorkspaceService &ws, void *dataSource)
{
    onKnownCriteriaLists(ws, dataSource,
                         [](WorkspaceService::KnownValidity &known, void *list) { known.owed.insert(list); });
}

void forgetCriteriaValidity(WorkspaceService &ws, void *dataSource)
{
    onKnownCriteriaLists(ws, dataSource,
                         [](WorkspaceService::KnownValidity &known, void *list) { known.criteria.erase(list); });
}

void announceChanges(WorkspaceService &ws)
{
    // A data source's lists are judged against its fields, which an edit
    // of the data source may take away with any of its validity.
    announceCriteriaChanges(ws, nullptr);
    std::vector<void *> changed;
    if (!noteChanges(ws, changed))
        return;
    ws.post("ChartsObjectValidityChanged", ws.charts());
    std::vector<std::pair<void *, void *>> boundCharts; // chart, its changed data source
    {
        const std::unordered_set<void *> changedSet(changed.begin(), changed.end());
        std::shared_lock locker(ObjectStore::instance().lock());
        const IdIndex dataSources(*ws.charts(), ChartsProp::DataSources);
        if (const ObjectElements *charts = listValue(*ws.charts(), ChartsProp::ChartList)) {
            for (const auto &chart : *charts) {
                KorObject *source = dataSources.find(textValue(*chart, ChartProp::DataSourceUUID));
                if (source && changedSet.count(source))
                    boundCharts.emplace_back(chart.get(), source);
            }
        }
    }
    for (void *object : changed)
        postObjectValidity(ws, object, std::int32_t(ws.kindOf(object)), object);
    for (const auto &[chart, source] : boundCharts)
        postObjectValidity(ws, chart, std::int32_t(ObjectKindCode::DataSource), source);
}

// ---- In use ------------------------------------------------------------------------------------------

bool dataSourceInUse(WorkspaceService &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    const std::vector<Use> uses = usesOf(ws);
    return std::any_of(uses.begin(), uses.end(), [&](const Use &use) { return use.used == target; });
}

bool dataSourceServerInUse(WorkspaceService &ws, void *dataSource, void *server)
{
    return ops::isSourceServerInUse(ws, dataSource, server);
}

bool dataSourceTableInUse(WorkspaceService &ws, void *dataSource, void *node)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !node)
        return false;
    std::vector<KorObject *> users;
    for (const Use &use : usesOf(ws)) {
        if (use.used == target)
            users.push_back(use.user);
    }
    std::shared_lock locker(ObjectStore::instance().lock());
    const ObjectElements *nodes = listValue(*target, DataSourceProp::Nodes);
    if (!nodes)
        return false;
    const auto found = std::find_if(nodes->begin(), nodes->end(), [&](const auto &item) { return item.get() == node; });
    if (found == nodes->end())
        return false;
    const std::string id = textValue(**found, NodeProp::DatasetUUID);
    const std::string prefix = textValue(**found, NodeProp::DisplayName) + ".";
    for (const auto &other : *nodes) {
        if (other.get() != node && !id.empty() && textValue(*other, NodeProp::ParentUUID) == id)
            return true;
    }
    // A field of the node by its full display name: "[<node>.<column>]" in
    // formulas and templates, "<node>.<column>" where a field is named alone.
    bool refers = false;
    auto look = [&](const std::string &text) {
        if (!refers && (text.rfind(prefix, 0) == 0 || text.find("[" + prefix) != std::string::npos))
            refers = true;
    };
    if (const ObjectElements *fields = listValue(*target, DataSourceProp::CustomFields)) {
        for (const auto &field : *fields)
            forEachText(*field, look);
    }
    for (KorObject *user : users)
        forEachText(*user, look);
    return refers;
}

bool chartInUse(WorkspaceService &ws, void *chart)
{
    KorObject *target = ws.topLevel(chart);
    if (!target || target->type() != ChartsChart)
        return false;
    const std::vector<Use> uses = usesOf(ws);
    return std::any_of(uses.begin(), uses.end(), [&](const Use &use) { return use.used == target; });
}

bool chartUsesDataSource(WorkspaceService &ws, void *chart, void *dataSource)
{
    KorObject *target = ws.topLevel(chart);
    KorObject *source = ws.dataSource(dataSource);
    if (!target || target->type() != ChartsChart || !source)
        return false;
    const std::vector<Use> uses = usesOf(ws);
    return std::any_of(uses.begin(), uses.end(),
                       [&](const Use &use) { return use.user == target && use.used == source; });
}

} // namespace korlib::workspace::validity
