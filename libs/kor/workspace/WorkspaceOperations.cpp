// The workspace as a whole, its data sources and their source connections.
#include "WorkspaceOperations.h"

#include "DataSourcePanel.h"

#include "Validity.h"
#include "WorkspaceFile.h"
#include "WorkspaceKinds.h"
#include "charts/ChartSpecOfChart.h"
#include "dashboards/DashboardOperations.h"
#include "drivers/Driver.h"
#include "forms/FormMessages.h"
#include "forms/ObjectCopy.h"
#include "options/OptionsObject.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/PasswordRequests.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <shared_mutex>

namespace korlib::workspace::ops {

using namespace libkorInterface;
using forms::ObjectCopy;

namespace {


std::string serverName(const void *server)
{
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(server);
    return object ? textValue(*object, dbtree::ServerProp::Name) : std::string();
}

bool isServerObject(const void *handle)
{
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(handle);
    return object && kinds::isServer(object->type());
}

} // namespace

std::shared_ptr<KorObject> makeDataSource(Service &ws, const std::string &name)
{
    // A new data source pages by the rows per page of the options.
    const std::int64_t rowsPerPage = OptionsObject::recordLimitOf(ws.context());
    std::shared_ptr<KorObject> dataSource = ObjectStore::create(ChartsDataSource, ws.charts());
    auto locker = writing();
    const std::int64_t now = nowSeconds();
    setTextValue(*dataSource, DataSourceProp::Name, name);
    setTextValue(*dataSource, DataSourceProp::Id, newIdentifier());
    setIntValue(*dataSource, DataSourceProp::CreateTime, now);
    setIntValue(*dataSource, DataSourceProp::ModifyTime, now);
    setIntValue(*dataSource, DataSourceProp::PreviewPage, 1);
    setIntValue(*dataSource, DataSourceProp::PreviewLimit, rowsPerPage);
    setBoolValue(*dataSource, DataSourceProp::PreviewUseLimit, true);
    setIntValue(*dataSource, DataSourceProp::ObjectVersion, FormatVersion);
    return dataSource;
}

namespace {

// True for a database connection that a data source of the workspace keeps
// as its own (not one of the project, nor an imported file's).
bool isWorkspaceServer(Service &ws, const void *handle)
{
    const std::vector<KorObject *> dataSources = ws.dataSources(true);
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(handle);
    if (!object || object->type() == ChartsFileServer)
        return false;
    return std::any_of(dataSources.begin(), dataSources.end(), [&](KorObject *dataSource) {
        const ObjectElements *own = ObjectStore::instance().findLocked(dataSource)
                                        ? listValue(*dataSource, DataSourceProp::WorkspaceServers)
                                        : nullptr;
        return own && std::any_of(own->begin(), own->end(), [&](const auto &item) { return item.get() == object; });
    });
}

// Links connections to a data source (not recorded): a project's by its
// name; one that another data source keeps as its own by a copy, which this
// data source then keeps as its own (unless it has one of that name).
void linkServers(Service &ws, KorObject &dataSource, const std::vector<void *> &servers)
{
    std::vector<std::string> names;
    std::vector<std::shared_ptr<KorObject>> copies;
    for (void *server : servers) {
        if (!isServerObject(server))
            continue;
        if (!isWorkspaceServer(ws, server)) {
            names.push_back(serverName(server));
        } else if (const std::optional<ObjectCopy> copy = forms::copyOf(server)) {
            std::shared_ptr<KorObject> made = forms::make(*copy, &dataSource);
            auto locker = writing();
            servers::activateHeldSettingsLocked(*made);
            copies.push_back(std::move(made));
        }
    }
    auto locker = writing();
    std::vector<std::string> linked = textListValue(dataSource, DataSourceProp::LinkedServerNames);
    for (const std::string &name : names) {
        if (!name.empty() && std::find(linked.begin(), linked.end(), name) == linked.end())
            linked.push_back(name);
    }
    setTextListValue(dataSource, DataSourceProp::LinkedServerNames, linked);
    ObjectElements *own = listValue(dataSource, DataSourceProp::WorkspaceServers);
    for (std::shared_ptr<KorObject> &copy : copies) {
        const std::string name = textValue(*copy, dbtree::ServerProp::Name);
        if (std::none_of(own->begin(), own->end(),
                         [&](const auto &item) { return textValue(*item, dbtree::ServerProp::Name) == name; }))
            own->push_back(std::move(copy));
    }
}

bool nodesUse(const KorObject &dataSource, const std::string &server)
{
    auto locker = reading();
    if (const ObjectElements *nodes = listValue(dataSource, DataSourceProp::Nodes)) {
        for (const auto &node : *nodes) {
            if (textValue(*node, NodeProp::ServerName) == server)
                return true;
        }
    }
    return false;
}

std::optional<SourceServer> sourceOf(Service &ws, KorObject *dataSource, void *server)
{
    if (!server)
        return std::nullopt;
    for (const SourceServer &source : ws.sourceServers(dataSource)) {
        if (source.handle == server)
            return source;
    }
    return std::nullopt;
}

// The open working copy of a workspace connection that belongs to a data
// source being edited, when there is one.
void *editedServerOf(Service &ws, KorObject *dataSource)
{
    auto locker = reading();
    const ObjectElements *servers = listValue(*dataSource, DataSourceProp::WorkspaceServers);
    if (!servers)
        return nullptr;
    for (const auto &server : *servers) {
        if (ws.openCopy(server.get(), WorkingCopyKind::ImportServer))
            return server.get();
    }
    return nullptr;
}

} // namespace

std::vector<void *> criteriaListsOf(Service &ws, void *object)
{
    KorObject *top = ws.topLevel(object);
    if (!top)
        return {};
    auto locker = reading();
    return criteriaListsOfLocked(*top);
}

std::vector<void *> criteriaListsOfLocked(const KorObject &top)
{
    std::vector<void *> lists;
    if (top.type() == ChartsDataSource) {
        for (std::int32_t which : {DataSourceProp::Filters, DataSourceProp::Sorts, DataSourceProp::Projections})
            lists.push_back(handleValue(top, which));
    } else if (top.type() == ChartsChart) {
        for (std::int32_t which : {ChartProp::Filters, ChartProp::HavingFilters, ChartProp::Sorts})
            lists.push_back(handleValue(top, which));
    }
    std::erase(lists, nullptr);
    return lists;
}

// ---- The workspace as a whole --------------------------------------------------------------------------

void prepareClose(Service &ws, bool &needSave, bool &canClose)
{
    // A modified document may close once it is saved or its changes are
    // dropped; the program asks the user which.
    needSave = ws.modified();
    canClose = true;
    if (ws.openCopies() > 0)
        forms::showError("The workspace is closing while a working copy handed out for it was neither confirmed "
                         "nor cancelled.");
}

bool hasPendingChanges(Service &ws, void *object)
{
    // Edits take effect at once; only criteria lists wait to be applied.
    const std::vector<void *> lists = criteriaListsOf(ws, object);
    return std::any_of(lists.begin(), lists.end(),
                       [&](void *list) { return hasCriteriaPendingChanges(ws, object, list); });
}

bool hasCriteriaPendingChanges(Service &ws, void *object, void *criteria)
{
    if (!ws.topLevel(object) || !criteria)
        return false;
    const std::optional<ObjectCopy> now = forms::copyOf(criteria);
    const std::optional<ObjectCopy> applied = now ? appliedCriteriaOf(ws, criteria) : std::nullopt;
    return applied && objectText(*applied) != objectText(*now);
}

namespace {

// A chart whose lists were applied or discarded fetches its rows again; its
// designer reloads the lists and asks for the pending state anew.
void chartCriteriaSettled(Service &ws, void *chart)
{
    charts::chartEdited(ws, chart);
    ws.post("ChartsSQLCriteriaChanged", chart);
    ws.post("ChartsObjectDirtyStatusChanged", chart);
}

} // namespace

bool discardPendingChanges(Service &ws, void *object)
{
    KorObject *top = ws.topLevel(object);
    if (!top)
        return false;
    bool dataSourceChanged = false;
    for (void *list : criteriaListsOf(ws, object)) {
        const std::optional<ObjectCopy> applied = appliedCriteriaOf(ws, list);
        const std::optional<ObjectCopy> now = forms::copyOf(list);
        if (!applied || !now)
            continue;
        forms::writeInto(list, *applied);
        if (top->type() == ChartsDataSource) {
            // The dropped edits are no steps to take back any more.
            ws.takeWaitingEdits(list);
            keepEditedCriteria(ws, list, *applied);
        }
        if (top->type() == ChartsDataSource && objectText(*now) != objectText(*applied)) {
            criteriaListChanged(ws, top, list);
            dataSourceChanged = true;
        }
    }
    if (top->type() == ChartsChart) {
        chartCriteriaSettled(ws, object);
    } else if (dataSourceChanged) {
        // The rows read the applied lists all along: they stay as they are.
        validity::announceCriteriaChanges(ws, top);
        ws.post("ChartsObjectDirtyStatusChanged", object);
    }
    return true;
}

bool applyChanges(Service &ws, void *object)
{
    KorObject *top = ws.topLevel(object);
    if (!top)
        return false;
    if (KorObject *dataSource = ws.dataSource(object)) {
        // Each changed list is its own step; the rows, and the charts after
        // them, are read once with the lists as they now are.
        const std::vector<void *> lists = criteriaListsOf(ws, object);
        for (void *list : lists)
            recordCriteriaSave(ws, dataSource, list);
        settleAppliedCriteria(ws, *dataSource);
        readFromFirstPage(*dataSource);
        ws.refresh(dataSource);
        // The data worker runs the charts after the data source's query.
        charts::refetchOpenCharts(ws, dataSource);
        ws.post("ChartsSQLCriteriaChanged", object);
        ws.post("ChartsObjectDirtyStatusChanged", object);
    } else if (top->type() == ChartsChart) {
        // Each changed list is its own step; the data is fetched once.
        for (void *list : criteriaListsOf(ws, object))
            recordCriteriaSave(ws, top, list);
        chartCriteriaSettled(ws, object);
    }
    return true;
}

bool refreshData(Service &ws, void *object)
{
    if (!object) {
        for (KorObject *dataSource : ws.dataSources(false))
            ws.refresh(dataSource);
        // The data worker runs the charts after the data sources' queries.
        charts::refetchOpenCharts(ws);
        return true;
    }
    KorObject *top = ws.topLevel(object);
    if (!top)
        return false;
    if (top->type() == ChartsChart) {
        void *dataSource = nullptr;
        {
            auto locker = reading();
            dataSource = handleValue(*top, ChartProp::DataSource);
        }
        KorObject *source = ws.dataSource(dataSource);
        if (!source)
            return false;
        ws.refresh(source);
        charts::fetchChartData(ws, object, true);
        return true;
    }
    if (top->type() == ChartsDashboard)
        return dashboards::refreshDashboard(ws, object);
    if (top->type() != ChartsDataSource)
        return false;
    ws.refresh(top);
    return true;
}

namespace {

// The window closes a designer's tab only on this report; its record
// carries the object's handle first.
void postObjectClosed(Service &ws, void *object)
{
    std::vector<unsigned char> record(16, 0);
    std::memcpy(record.data(), &object, sizeof object);
    ws.post("ChartsObjectClosed", ws.charts(), std::move(record));
}

} // namespace

bool closeObjectDesign(Service &ws, void *object)
{
    if (!object)
        return false;
    {
        std::lock_guard locker(ws.designLock());
        const bool wasOpen = ws.openDesigns().erase(object) > 0;
        // A designer the window opened on its own (a restored tab) is
        // closed too: any object of the workspace may be asked for.
        if (!wasOpen && !ws.topLevel(object))
            return false;
    }
    postObjectClosed(ws, object);
    return true;
}

bool closeAllObjectDesigns(Service &ws, void *except)
{
    std::vector<void *> closed;
    {
        std::lock_guard locker(ws.designLock());
        for (const auto &[object, open] : ws.openDesigns())
            if (object != except)
                closed.push_back(const_cast<void *>(object));
        const bool kept = except && ws.openDesigns().count(except);
        ws.openDesigns().clear();
        if (kept)
            ws.openDesigns()[except] = true;
    }
    for (void *object : closed)
        postObjectClosed(ws, object);
    return true;
}

bool deleteObjects(Service &ws, const std::vector<void *> &objects, const std::vector<void *> &showing)
{
    std::vector<KorObject *> targets;
    for (void *object : objects) {
        if (KorObject *top = ws.topLevel(object))
            targets.push_back(top);
    }
    if (targets.empty() || !ws.remove(targets))
        return false;
    std::lock_guard locker(ws.designLock());
    for (KorObject *target : targets) {
        if (std::find(showing.begin(), showing.end(), target) != showing.end() || ws.openDesigns().count(target)) {
            ws.openDesigns().erase(target);
            postObjectClosed(ws, target);
        }
    }
    return true;
}

bool areCopyable(Service &ws, const std::vector<void *> &objects)
{
    if (objects.empty())
        return false;
    return std::all_of(objects.begin(), objects.end(), [&](void *object) {
        KorObject *top = ws.topLevel(object);
        return top && top->type() != ChartsUnknownObject &&
               ws.compatibility(top) == JsonForwardCompatibleStateCompatible;
    });
}

void duplicateObjects(Service &ws, const std::vector<void *> &objects)
{
    if (!areCopyable(ws, objects))
        return;
    for (void *object : objects) {
        KorObject *top = ws.topLevel(object);
        std::optional<ObjectCopy> copy = forms::copyOf(top);
        if (!copy)
            continue;
        const ObjectKindCode kind = ws.kindOf(top);
        const std::string name = ws.nameOf(top);
        std::shared_ptr<KorObject> made = forms::make(*copy, ws.charts());
        {
            auto locker = writing();
            setTextValue(*made, 0, name + " copy");
            setTextValue(*made, 40, newIdentifier());
        }
        if (ws.isNameTaken(kind, name + " copy", made.get())) {
            const std::string free = ws.freeName(kind, name + " copy");
            auto locker = writing();
            setTextValue(*made, 0, free);
        }
        ws.add(made);
        // The copy's criteria lists are applied as the original's are, and
        // its edits that wait, wait as the original's do.
        const std::vector<void *> theirs = criteriaListsOf(ws, top);
        const std::vector<void *> ours = criteriaListsOf(ws, made.get());
        for (std::size_t i = 0; i < theirs.size() && i < ours.size(); ++i)
            if (std::optional<ObjectCopy> applied = appliedCriteriaOf(ws, theirs[i])) {
                std::lock_guard locker(ws.extras().lock);
                ws.extras().savedCriteria[ours[i]] = std::move(*applied);
            }
        if (ws.dataSource(made.get())) {
            settleAppliedCriteria(ws, *made);
            noteEditedCriteria(ws);
        }
    }
}

// ---- Data sources ----------------------------------------------------------------------------------------

bool openDataSourceDesign(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    {
        std::lock_guard locker(ws.designLock());
        ws.openDesigns()[dataSource] = true;
    }
    // The designer shows the property panel once the design is open.
    refreshDataSourcePanel(ws, dataSource);
    // Its criteria editors hear of their lists' faults once they hold them.
    validity::oweCriteriaValidity(ws, dataSource);
    // The designer has subscribed by now: its preview and record count come
    // from this run. An earlier run (when the data source was made) posted
    // before anyone listened.
    ws.refresh(target);
    return true;
}

bool addDataSourceWithLinks(Service &ws, const std::string &name, const std::vector<void *> &servers,
                            void **dataSource)
{
    if (name.empty() || ws.isNameTaken(ObjectKindCode::DataSource, name, nullptr)) {
        forms::showError(name.empty() ? "A data source needs a name."
                                      : "A data source named \"" + name + "\" exists already.");
        return false;
    }
    std::shared_ptr<KorObject> made = makeDataSource(ws, name);
    linkServers(ws, *made, servers);
    ws.add(made);
    ws.showContent(made.get());
    if (dataSource)
        *dataSource = made.get();
    return true;
}

bool duplicateDataSource(Service &ws, void *dataSource, bool openAfterDuplicated)
{
    if (!ws.dataSource(dataSource))
        return false;
    duplicateObjects(ws, {dataSource});
    if (openAfterDuplicated) {
        const std::vector<KorObject *> all = ws.dataSources(true);
        if (!all.empty()) {
            openDataSourceDesign(ws, all.back());
            ws.showContent(all.back());
        }
    }
    return true;
}

std::string newDataSourceName(Service &ws) { return ws.freeName(ObjectKindCode::DataSource, "Data Source"); }

bool setDataSourceName(Service &ws, void *dataSource, const std::string &name)
{
    KorObject *target = ws.dataSource(dataSource);
    return target && ws.rename(target, name);
}

bool isDataSourceNameAvailable(Service &ws, const std::string &name)
{
    return !name.empty() && !ws.isNameTaken(ObjectKindCode::DataSource, name, nullptr);
}

bool deleteDataSources(Service &ws, const std::vector<void *> &dataSources)
{
    std::vector<void *> targets;
    for (void *dataSource : dataSources) {
        if (ws.dataSource(dataSource))
            targets.push_back(dataSource);
    }
    return !targets.empty() && deleteObjects(ws, targets, {});
}

bool isDataSourceDeleted(Service &ws, void *dataSource)
{
    if (!dataSource || ws.dataSource(dataSource))
        return false;
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(dataSource);
    return object && object->type() == ChartsDataSource && object->parent() == ws.charts();
}

bool updateDataSourceMode(Service &ws, void *dataSource, bool archive)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    {
        auto locker = reading();
        if (boolValue(*target, DataSourceProp::IsArchiveMode) == archive)
            return true;
    }
    const bool changed = ws.edit(target, [&](KorObject &object) {
        auto locker = writing();
        setBoolValue(object, DataSourceProp::IsArchiveMode, archive);
        return true;
    });
    if (changed)
        ws.post("ChartsDataSourceModeChanged", target);
    return changed;
}

// ---- Source connections ----------------------------------------------------------------------------------

std::vector<SourceServer> sourceServers(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    return target ? ws.sourceServers(target) : std::vector<SourceServer>();
}

bool addLinkServers(Service &ws, void *dataSource, const std::vector<void *> &servers)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || servers.empty())
        return false;
    return ws.edit(target, [&](KorObject &object) {
        linkServers(ws, object, servers);
        return true;
    });
}

bool removeSourceServer(Service &ws, void *dataSource, void *server)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<SourceServer> source = target ? sourceOf(ws, target, server) : std::nullopt;
    if (!source)
        return false;
    return ws.edit(target, [&](KorObject &object) {
        ObjectElements dropped;
        auto locker = writing();
        // The tables read through the connection go with it.
        if (ObjectElements *nodes = listValue(object, DataSourceProp::Nodes)) {
            std::vector<std::string> gone;
            for (const auto &node : *nodes) {
                if (textValue(*node, NodeProp::ServerName) == source->name)
                    gone.push_back(textValue(*node, NodeProp::DatasetUUID));
            }
            // ... and the tables joined to them.
            for (bool more = true; more;) {
                more = false;
                for (const auto &node : *nodes) {
                    const std::string id = textValue(*node, NodeProp::DatasetUUID);
                    if (std::find(gone.begin(), gone.end(), id) == gone.end() &&
                        std::find(gone.begin(), gone.end(), textValue(*node, NodeProp::ParentUUID)) != gone.end()) {
                        gone.push_back(id);
                        more = true;
                    }
                }
            }
            takeOut(
                *nodes,
                [&](const auto &node) {
                    return std::find(gone.begin(), gone.end(), textValue(*node, NodeProp::DatasetUUID)) != gone.end();
                },
                dropped);
        }
        if (source->ownership == ChartsDataSourceServerOwnershipWorkspace) {
            takeOut(*listValue(object, DataSourceProp::WorkspaceServers),
                    [&](const auto &item) { return item.get() == source->handle; }, dropped);
        } else {
            std::vector<std::string> linked = textListValue(object, DataSourceProp::LinkedServerNames);
            linked.erase(std::remove(linked.begin(), linked.end(), source->name), linked.end());
            setTextListValue(object, DataSourceProp::LinkedServerNames, linked);
        }
        return true;
    });
}

void *prepareImportServer(Service &ws, std::uint32_t connType, std::int32_t serviceProvider)
{
    const std::uint32_t type = dbtree::serverTypeOf(TCCConnType(connType));
    if (connType >= TCCConnTypeCount || dbtree::connTypeOfServerType(type) != TCCConnType(connType))
        return nullptr;
    // Every system's connection comes with its settings: the editor writes
    // the name and what the user typed there, and the data source connects
    // with them.
    std::shared_ptr<KorObject> server = servers::makeServer(TCCConnType(connType), ws.charts());
    if (!server)
        return nullptr;
    {
        auto locker = writing();
        server->setConnectionFacts({connType, serviceProvider, 0});
        // The provider belongs to the settings too: the editor lays out its
        // rows (an endpoint, a list of hosts) from what the settings say.
        if (const auto *active = std::get_if<HandleRef>(server->properties().find(servers::ServerProp::ActiveSettings)))
            if (auto *settings = static_cast<KorObject *>(active->handle))
                setIntValue(*settings, servers::SettingsProp::ServiceProvider, serviceProvider);
    }
    ws.handOut(server.get(), WorkingCopyKind::ImportServer, server, nullptr, nullptr);
    return server.get();
}

void prepareExistingImportServer(Service &ws, void *server)
{
    // The connection is edited in place; a copy keeps how it was.
    for (KorObject *dataSource : ws.dataSources(true)) {
        for (const SourceServer &source : ws.sourceServers(dataSource)) {
            if (source.handle != server || source.ownership != ChartsDataSourceServerOwnershipWorkspace)
                continue;
            std::optional<ObjectCopy> before = forms::copyOf(server);
            if (!before)
                return;
            std::shared_ptr<KorObject> backup = forms::make(*before, nullptr);
            ws.handOut(server, WorkingCopyKind::ImportServer, backup, dataSource, static_cast<KorObject *>(server));
            return;
        }
    }
}

void reprepareImportServer(Service &ws, void *reference, void *importServer)
{
    if (!ws.openCopy(importServer, WorkingCopyKind::ImportServer) || !isServerObject(reference))
        return;
    void *fromSettings = nullptr;
    void *toSettings = nullptr;
    {
        auto locker = reading();
        fromSettings = handleValue(*static_cast<KorObject *>(reference), dbtree::ServerProp::Settings);
        toSettings = handleValue(*static_cast<KorObject *>(importServer), dbtree::ServerProp::Settings);
    }
    const std::optional<ObjectCopy> settings = forms::copyOf(fromSettings);
    if (!settings || !toSettings)
        return;
    forms::writeInto(toSettings, *settings);
    auto locker = writing();
    auto *target = static_cast<KorObject *>(importServer);
    if (textValue(*target, dbtree::ServerProp::Name).empty()) {
        const std::string name = textValue(*static_cast<KorObject *>(reference), dbtree::ServerProp::Name);
        setTextValue(*target, dbtree::ServerProp::Name, name);
        setTextValue(*target, dbtree::ServerProp::DisplayName, name);
    }
}

bool validateImportServer(Service &ws, void *dataSource, void *importServer)
{
    if (!ws.openCopy(importServer, WorkingCopyKind::ImportServer))
        return false;
    KorObject *target = dataSource ? ws.dataSource(dataSource) : nullptr;
    std::string name;
    std::string file;
    {
        auto locker = reading();
        auto *server = static_cast<KorObject *>(importServer);
        name = textValue(*server, dbtree::ServerProp::Name);
        if (auto *settings = static_cast<KorObject *>(handleValue(*server, dbtree::ServerProp::Settings))) {
            file = textValue(*settings, dbtree::SettingsProp::DatabaseFile);
            if (name.empty())
                name = textValue(*settings, dbtree::SettingsProp::ProfileName);
        }
    }
    if (name.empty() && !file.empty())
        name = std::filesystem::path(file).stem().string();
    if (name.empty()) {
        forms::showError("The connection needs a name.");
        return false;
    }
    if (target) {
        for (const SourceServer &source : ws.sourceServers(target)) {
            if (source.name == name && source.handle != importServer) {
                forms::showError("The data source has a connection named \"%s\" already.", {name});
                return false;
            }
        }
    }
    auto locker = writing();
    auto *server = static_cast<KorObject *>(importServer);
    setTextValue(*server, dbtree::ServerProp::Name, name);
    setTextValue(*server, dbtree::ServerProp::DisplayName, name);
    return true;
}

void cancelImportServer(Service &ws, void *server)
{
    std::optional<Service::WorkingCopy> copy = ws.endCopy(server, WorkingCopyKind::ImportServer);
    if (copy && copy->original) {
        // An existing connection goes back to how it was.
        if (const std::optional<ObjectCopy> before = forms::copyOf(copy->object.get())) {
            forms::writeInto(copy->original, *before);
            ws.fixHandles(copy->dataSource);
        }
    }
}

bool addDataSourceWithImportServer(Service &ws, const std::string &name, void *importServer, void **dataSource)
{
    if (name.empty() || ws.isNameTaken(ObjectKindCode::DataSource, name, nullptr) ||
        !ws.openCopy(importServer, WorkingCopyKind::ImportServer))
        return false;
    std::optional<Service::WorkingCopy> copy = ws.endCopy(importServer, WorkingCopyKind::ImportServer);
    if (!copy || copy->original)
        return false;
    std::shared_ptr<KorObject> made = makeDataSource(ws, name);
    {
        auto locker = writing();
        listValue(*made, DataSourceProp::WorkspaceServers)->push_back(copy->object);
    }
    ws.add(made);
    ws.showContent(made.get());
    if (dataSource)
        *dataSource = made.get();
    return true;
}

bool addImportServerToDataSource(Service &ws, void *dataSource, void *server)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target || !ws.openCopy(server, WorkingCopyKind::ImportServer))
        return false;
    std::optional<Service::WorkingCopy> copy = ws.endCopy(server, WorkingCopyKind::ImportServer);
    if (!copy || copy->original)
        return false;
    return ws.edit(target, [&](KorObject &object) {
        auto locker = writing();
        listValue(object, DataSourceProp::WorkspaceServers)->push_back(copy->object);
        return true;
    });
}

bool editImportServer(Service &ws, void *dataSource)
{
    KorObject *target = ws.dataSource(dataSource);
    void *server = target ? editedServerOf(ws, target) : nullptr;
    if (!server)
        return false;
    std::optional<Service::WorkingCopy> copy = ws.endCopy(server, WorkingCopyKind::ImportServer);
    if (!copy)
        return false;
    // Recorded as one step: back to how it was, then the edit applied again.
    const std::optional<ObjectCopy> edited = forms::copyOf(server);
    const std::optional<ObjectCopy> before = forms::copyOf(copy->object.get());
    if (!edited || !before)
        return false;
    forms::writeInto(server, *before);
    ws.fixHandles(target);
    return ws.edit(target, [&](KorObject &) {
        forms::writeInto(server, *edited);
        ws.fixHandles(target);
        return true;
    });
}

bool convertLinkedServer(Service &ws, void *dataSource, void *server)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<SourceServer> source = target ? sourceOf(ws, target, server) : std::nullopt;
    if (!source || source->ownership == ChartsDataSourceServerOwnershipWorkspace)
        return false;
    if (source->ownership == ChartsDataSourceServerOwnershipDangling) {
        bool known = false;
        {
            auto locker = reading();
            KorObject *found = ObjectStore::instance().findLocked(server);
            known = found && found->type() != Server_UNKNOWN;
        }
        // A connection the project lost is known by its name alone: there
        // are no settings to make the workspace's own connection from.
        if (!known) {
            forms::showError("The connection \"%s\" cannot be recreated in the workspace: the project no longer "
                             "has it, and the workspace keeps only its name. Choose another connection for it with "
                             "Select Another Connection.",
                             {source->name});
            return false;
        }
    }
    std::optional<ObjectCopy> copy = forms::copyOf(server);
    if (!copy)
        return false;
    std::shared_ptr<KorObject> kept = forms::make(*copy, target);
    const bool lostAndRead =
        source->ownership == ChartsDataSourceServerOwnershipDangling && nodesUse(*target, source->name);
    const bool converted = ws.edit(target, [&](KorObject &object) {
        {
            auto locker = writing();
            std::vector<std::string> linked = textListValue(object, DataSourceProp::LinkedServerNames);
            linked.erase(std::remove(linked.begin(), linked.end(), source->name), linked.end());
            setTextListValue(object, DataSourceProp::LinkedServerNames, linked);
            listValue(object, DataSourceProp::WorkspaceServers)->push_back(kept);
        }
        ws.fixHandles(&object);
        return true;
    });
    // A lost connection's tables could not be read: they can now, and what
    // the designer shows of the failed read follows.
    if (converted && lostAndRead)
        ws.refresh(target);
    return converted;
}

bool isSourceServerEditable(Service &ws, void *dataSource, void *server)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<SourceServer> source = target ? sourceOf(ws, target, server) : std::nullopt;
    return source && source->ownership != ChartsDataSourceServerOwnershipDangling;
}

bool isSourceServerInUse(Service &ws, void *dataSource, void *server)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<SourceServer> source = target ? sourceOf(ws, target, server) : std::nullopt;
    return source && nodesUse(*target, source->name);
}

bool isSourceServerPasswordChangeable(Service &ws, void *dataSource, void *server)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<SourceServer> source = target ? sourceOf(ws, target, server) : std::nullopt;
    if (!source || source->ownership == ChartsDataSourceServerOwnershipDangling)
        return false;
    // Only a connection that signs in with a password of its own has one to
    // change: not a database file, an ODBC data source, nor a sign-in by
    // ticket or browser.
    return dbtree::signsInWithPassword(server);
}

void *prepareDuplicateServer(Service &ws, void *server)
{
    if (!isServerObject(server))
        return nullptr;
    std::optional<ObjectCopy> copy = forms::copyOf(server);
    KorObject *project = ws.owner();
    if (!copy || !project)
        return nullptr;
    std::shared_ptr<KorObject> made = forms::make(*copy, project);
    {
        auto locker = writing();
        servers::activateHeldSettingsLocked(*made);
    }
    ws.handOut(made.get(), WorkingCopyKind::DuplicateServer, made, nullptr, nullptr);
    return made.get();
}

void finishDuplicateServer(Service &ws, void *copy)
{
    // The connection editor keeps the copy in the project when the user
    // saved it; the workspace lets go of it either way.
    ws.endCopy(copy, WorkingCopyKind::DuplicateServer);
}

bool createServerInProject(Service &ws, void *dataSource, void *server)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<SourceServer> source = target ? sourceOf(ws, target, server) : std::nullopt;
    KorObject *project = ws.owner();
    if (!source || source->ownership != ChartsDataSourceServerOwnershipWorkspace || !project)
        return false;
    std::optional<ObjectCopy> copy = forms::copyOf(server);
    if (!copy)
        return false;
    std::shared_ptr<KorObject> made = forms::make(*copy, project);
    auto locker = writing();
    ObjectElements *connections = listValue(*project, dbtree::ProjectProp::Children);
    if (!connections)
        return false;
    std::string name = source->name;
    for (int number = 2;; ++number) {
        const bool taken = std::any_of(connections->begin(), connections->end(), [&](const auto &item) {
            return kinds::isServer(item->type()) && textValue(*item, dbtree::ServerProp::Name) == name;
        });
        if (!taken)
            break;
        name = source->name + " " + std::to_string(number);
    }
    setTextValue(*made, dbtree::ServerProp::Name, name);
    setTextValue(*made, dbtree::ServerProp::DisplayName, name);
    servers::activateHeldSettingsLocked(*made);
    connections->push_back(made);
    return true;
}

bool replaceSourceServer(Service &ws, void *dataSource, void *source, void *replacement)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<SourceServer> old = target ? sourceOf(ws, target, source) : std::nullopt;
    if (!old || !isServerObject(replacement) || source == replacement)
        return false;
    // Only a connection of the same system and provider from the project
    // that owns the workspace can stand in: the nodes keep their tables and
    // SQL, which another kind of connection could not read. Of a connection
    // the project lost only the system its tables were read with may be
    // known, and nothing of it when the file kept none.
    const ConnectionFacts was = tree::connectionOf(source);
    const ConnectionFacts now = tree::connectionOf(replacement);
    const bool sameKind = old->ownership == ChartsDataSourceServerOwnershipDangling
                              ? was.connType == ccUnknown || was.connType == now.connType
                              : was.connType == now.connType && was.serviceProvider == now.serviceProvider;
    if (!sameKind || !ws.owner() || tree::enclosing(replacement, tree::Enclosing::Project) != ws.owner()) {
        forms::showError("Only a connection of the same kind from the workspace's project can replace a connection.");
        return false;
    }
    const std::string name = serverName(replacement);
    if (name.empty())
        return false;
    const bool read = nodesUse(*target, old->name);
    const bool replaced = ws.edit(target, [&](KorObject &object) {
        const std::optional<SourceServer> present = sourceOf(ws, &object, replacement);
        ObjectElements dropped;
        auto locker = writing();
        if (ObjectElements *nodes = listValue(object, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                if (textValue(*node, NodeProp::ServerName) == old->name)
                    setTextValue(*node, NodeProp::ServerName, name);
            }
        }
        std::vector<std::string> linked = textListValue(object, DataSourceProp::LinkedServerNames);
        if (old->ownership == ChartsDataSourceServerOwnershipWorkspace) {
            takeOut(*listValue(object, DataSourceProp::WorkspaceServers),
                    [&](const auto &item) { return item.get() == old->handle; }, dropped);
        } else {
            linked.erase(std::remove(linked.begin(), linked.end(), old->name), linked.end());
        }
        if (!present && std::find(linked.begin(), linked.end(), name) == linked.end())
            linked.push_back(name);
        setTextListValue(object, DataSourceProp::LinkedServerNames, linked);
        return true;
    });
    // The rows come through the new connection from now on: read them, so
    // that what the designer shows, an error of the old one too, follows.
    if (replaced && read)
        ws.refresh(target);
    return replaced;
}

} // namespace korlib::workspace::ops
