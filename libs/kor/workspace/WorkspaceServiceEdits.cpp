#include "WorkspaceService.h"
#include "WorkspaceServiceDetail.h"

#include "DataSourcePanel.h"
#include "DataSourceSql.h"
#include "WorkspaceFile.h"
#include "WorkspaceOperations.h"
#include "charts/ChartDiagrams.h"
#include "charts/ChartSpecOfChart.h"
#include "dashboards/DashboardPanel.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

namespace korlib::workspace {

using namespace libkorInterface;
using forms::ObjectCopy;
using detail::idProperty;
using detail::listOfType;
using detail::modifyTimeProperty;
using detail::sharedObject;

// ---- Document states -----------------------------------------------------------------------------

namespace {

// One object of a document state: the object itself, its plain values and,
// per object list, the objects the list held, in order.
struct StateNode {
    std::shared_ptr<KorObject> object;
    std::vector<std::pair<std::int32_t, StoredValue>> values;
    std::vector<std::pair<std::int32_t, std::vector<StateNode>>> lists;
};

// What a data refresh writes belongs to the data, not to an edit, so undo
// and redo leave it as the last refresh left it. The preview's paging (rows
// per page, the page read) is the user's way of reading the rows and is no
// edit either: a step taken back keeps the page size the user entered.
bool isKeptThroughSteps(std::uint32_t type, std::int32_t property)
{
    if (type != ChartsDataSource)
        return false;
    switch (property) {
    case DataSourceProp::LastUpdateTime:
    case DataSourceProp::RefreshErrorMsg:
    case DataSourceProp::RefreshErrorURL:
    case DataSourceProp::FetchedRows:
    case DataSourceProp::FetchedRowsInOperation:
    case DataSourceProp::TotalRows:
    case DataSourceProp::PreviewInfo:
    case DataSourceProp::PreviewPage:
    case DataSourceProp::PreviewLimit:
    case DataSourceProp::PreviewUseLimit:
    case DataSourceProp::IsEditingEmbeddedForm: return true;
    default: return false;
    }
}

void captureLocked(const std::shared_ptr<KorObject> &object, StateNode &node)
{
    node.object = object;
    object->properties().forEach([&](std::int32_t number, const StoredValue &value) {
        if (const auto *list = std::get_if<ObjectElements>(&value)) {
            std::vector<StateNode> children(list->size());
            for (std::size_t i = 0; i < list->size(); ++i)
                captureLocked((*list)[i], children[i]);
            node.lists.emplace_back(number, std::move(children));
        } else {
            node.values.emplace_back(number, value);
        }
    });
}

bool sameValue(const StoredValue &a, const StoredValue &b)
{
    if (a.index() != b.index())
        return false;
    return std::visit(
        [&](const auto &left) {
            using T = std::decay_t<decltype(left)>;
            const T &right = std::get<T>(b);
            if constexpr (std::is_same_v<T, StoredText>)
                return left.bytes == right.bytes && left.encrypted == right.encrypted;
            else if constexpr (std::is_same_v<T, std::vector<StoredText>>)
                return std::equal(left.begin(), left.end(), right.begin(), right.end(),
                                  [](const StoredText &x, const StoredText &y) {
                                      return x.bytes == y.bytes && x.encrypted == y.encrypted;
                                  });
            else if constexpr (std::is_same_v<T, HandleRef>)
                return left.handle == right.handle;
            else if constexpr (std::is_same_v<T, VariantRefValue>)
                return left.variant == right.variant;
            else if constexpr (std::is_same_v<T, InterfaceRef>)
                return left.pointer == right.pointer;
            else if constexpr (std::is_same_v<T, ObjectElements>)
                return true; // captured as the node's lists
            else
                return left == right;
        },
        a);
}

bool sameNode(const StateNode &a, const StateNode &b)
{
    if (a.object != b.object || a.values.size() != b.values.size() || a.lists.size() != b.lists.size())
        return false;
    for (std::size_t i = 0; i < a.values.size(); ++i)
        if (a.values[i].first != b.values[i].first || !sameValue(a.values[i].second, b.values[i].second))
            return false;
    for (std::size_t i = 0; i < a.lists.size(); ++i) {
        const auto &[number, children] = a.lists[i];
        if (number != b.lists[i].first || children.size() != b.lists[i].second.size())
            return false;
        for (std::size_t j = 0; j < children.size(); ++j)
            if (!sameNode(children[j], b.lists[i].second[j]))
                return false;
    }
    return true;
}

void indexNodes(const StateNode &node, std::unordered_map<const KorObject *, const StateNode *> &index)
{
    index.emplace(node.object.get(), &node);
    for (const auto &list : node.lists)
        for (const StateNode &child : list.second)
            indexNodes(child, index);
}

// The criteria lists of the data sources that a step left as they were. An
// edit of one of them waits for Apply outside the document's steps, and may
// have been applied or dropped since: undoing or redoing a step that did not
// touch the list must not write a taken-back edit into it again.
std::unordered_set<const KorObject *> untouchedCriteria(const StateNode &target, const StateNode &other)
{
    std::unordered_map<const KorObject *, const StateNode *> targetNodes, otherNodes;
    indexNodes(target, targetNodes);
    indexNodes(other, otherNodes);
    std::unordered_set<const KorObject *> untouched;
    for (const auto &[object, node] : targetNodes) {
        if (object->type() != ChartsDataSource)
            continue;
        for (const auto &[number, value] : node->values) {
            if (number != DataSourceProp::Filters && number != DataSourceProp::Sorts &&
                number != DataSourceProp::Projections)
                continue;
            const auto *handle = std::get_if<HandleRef>(&value);
            const auto *list = handle ? static_cast<const KorObject *>(handle->handle) : nullptr;
            const auto mine = list ? targetNodes.find(list) : targetNodes.end();
            const auto theirs = list ? otherNodes.find(list) : otherNodes.end();
            if (mine != targetNodes.end() && theirs != otherNodes.end() && sameNode(*mine->second, *theirs->second))
                untouched.insert(list);
        }
    }
    return untouched;
}

// Writes node back into its object and the objects of its lists, except the
// objects of keep, which stay as they are now. What the lists held before
// goes to dropped, to be let go after the store's lock.
void restoreLocked(const StateNode &node, ObjectElements &dropped, const std::unordered_set<const KorObject *> &keep)
{
    if (keep.count(node.object.get()))
        return;
    PropertySet &properties = node.object->properties();
    const std::uint32_t type = node.object->type();
    for (const auto &[number, value] : node.values) {
        // An interface pointer (a property panel, a page of the charts
        // library) belongs to the running program, not to the document:
        // an older step must not hand back one that is gone or none at all.
        if (!isKeptThroughSteps(type, number) && !std::holds_alternative<InterfaceRef>(value))
            properties.assign(number, value);
    }
    for (const auto &[number, children] : node.lists) {
        const StoredValue *now = properties.find(number);
        const auto *held = now ? std::get_if<ObjectElements>(now) : nullptr;
        if (!held || (held->empty() && children.empty()))
            continue;
        StoredValue *current = properties.change(number);
        auto *list = current ? std::get_if<ObjectElements>(current) : nullptr;
        if (!list)
            continue;
        for (std::shared_ptr<KorObject> &held : *list)
            dropped.push_back(std::move(held));
        list->clear();
        for (const StateNode &child : children)
            list->push_back(child.object);
        for (const StateNode &child : children)
            restoreLocked(child, dropped, keep);
    }
}

} // namespace

struct WorkspaceService::DocumentState {
    StateNode root;
};

std::shared_ptr<const WorkspaceService::DocumentState> WorkspaceService::captureDocument() const
{
    auto state = std::make_shared<DocumentState>();
    std::shared_lock store(ObjectStore::instance().lock());
    std::shared_ptr<KorObject> charts;
    if (ObjectStore::instance().findLocked(m_charts))
        charts = sharedObject(m_charts);
    if (!charts)
        return nullptr;
    captureLocked(charts, state->root);
    return state;
}

void WorkspaceService::restoreDocument(const DocumentState &state, const DocumentState *other)
{
    ObjectElements dropped; // outlives the lock
    std::unique_lock store(ObjectStore::instance().lock());
    if (ObjectStore::instance().findLocked(state.root.object.get()))
        restoreLocked(state.root, dropped,
                      other ? untouchedCriteria(state.root, other->root) : std::unordered_set<const KorObject *>{});
}

// ---- The document ------------------------------------------------------------------------------------

void WorkspaceService::adoptDocument(const ObjectCopy &charts)
{
    {
        std::lock_guard locker(m_editLock);
        forms::writeInto(m_charts, charts);
        // Objects without an identity get one now; references use them.
        std::unique_lock store(ObjectStore::instance().lock());
        if (textValue(*m_charts, ChartsProp::Id).empty())
            setTextValue(*m_charts, ChartsProp::Id, newIdentifier());
        for (std::int32_t list : {ChartsProp::DataSources, ChartsProp::ChartList, ChartsProp::Dashboards,
                                  ChartsProp::Parameters}) {
            if (ObjectElements *objects = listValue(*m_charts, list)) {
                for (const std::shared_ptr<KorObject> &object : *objects) {
                    const std::int32_t id = idProperty(object->type());
                    if (id >= 0 && textValue(*object, id).empty())
                        setTextValue(*object, id, newIdentifier());
                }
            }
        }
        store.unlock();
        fixHandles(m_charts);
        // The file keeps no broken marks: a custom field whose source was
        // gone when the file was saved is broken again as it is read.
        std::vector<KorObject *> dataSources;
        {
            auto locker = reading();
            if (const ObjectElements *list = listValue(*m_charts, ChartsProp::DataSources))
                for (const std::shared_ptr<KorObject> &object : *list)
                    dataSources.push_back(object.get());
        }
        for (KorObject *dataSource : dataSources)
            ops::noteBrokenCustomFields(*dataSource);
        rememberSavedCriteria();
        m_steps.clear();
        m_position = 0;
        m_savedPosition = 0;
        m_savedPositionLost = false;
        m_criteriaEditedSinceSave = false;
    }
    post("ChartsObjectListFetched", m_charts);
    announceEdit(nullptr, nullptr);
}

void WorkspaceService::rememberSavedCriteria()
{
    // What a file holds is what was saved: its filter, sort and projection
    // lists open as applied, and a data source's edits that waited when it
    // was saved wait again. The lists are taken from the workspace's own
    // lists, so no object needs looking for among them.
    struct Kept {
        void *list;
        void *applied;  // the list as it was applied, as the file has it
        bool blank;     // applied without a criterion: the file left it out
    };
    std::vector<Kept> lists;
    std::vector<KorObject *> waiting;
    {
        auto locker = reading();
        for (std::int32_t which : {ChartsProp::DataSources, ChartsProp::ChartList})
            if (const ObjectElements *list = listValue(*m_charts, which))
                for (const std::shared_ptr<KorObject> &object : *list) {
                    const bool pending = object->type() == ChartsDataSource &&
                                         boolValue(*object, DataSourceProp::CriteriaPending);
                    if (!pending) {
                        for (void *criteria : ops::criteriaListsOfLocked(*object))
                            lists.push_back({criteria, criteria, false});
                        continue;
                    }
                    waiting.push_back(object.get());
                    for (std::int32_t property :
                         {DataSourceProp::Filters, DataSourceProp::Sorts, DataSourceProp::Projections}) {
                        void *criteria = handleValue(*object, property);
                        void *applied = appliedListLocked(*object, property);
                        if (criteria)
                            lists.push_back({criteria, applied, applied == criteria});
                    }
                }
    }
    std::unordered_map<const void *, ObjectCopy> saved;
    for (const Kept &kept : lists) {
        std::optional<ObjectCopy> copy = forms::copyOf(kept.applied);
        if (copy && kept.blank)
            for (ObjectCopy::Property &property : copy->properties)
                property.objects.clear();
        if (copy)
            saved.emplace(kept.list, std::move(*copy));
    }
    {
        std::lock_guard locker(m_extras.lock);
        m_extras.savedCriteria = std::move(saved);
    }
    for (KorObject *dataSource : waiting)
        ops::settleAppliedCriteria(*this, *dataSource);
    ops::noteEditedCriteria(*this);
}

bool WorkspaceService::saveTo(const std::string &path, std::string &error)
{
    std::lock_guard locker(m_editLock);
    // Opened where the project lacks a linked connection, the file still
    // tells what that connection was.
    keepLinkedServerSettings();
    {
        // Written from the live objects as the text is made: a copy of a
        // large workspace, and its text whole, would each take several
        // times the memory the workspace does.
        std::shared_lock store(ObjectStore::instance().lock());
        const KorObject *charts = ObjectStore::instance().findLocked(m_charts);
        if (!charts) {
            error = "The workspace \"" + path + "\" could not be saved: it is no longer open.";
            return false;
        }
        if (!writeWorkspaceFileLocked(path, *charts, error))
            return false;
    }
    m_filePath = path;
    m_savedPosition = m_position;
    m_savedPositionLost = false;
    m_criteriaEditedSinceSave = false;
    postUndoInfo();
    return true;
}

bool WorkspaceService::modified() const
{
    std::lock_guard locker(m_editLock);
    return m_savedPositionLost || m_criteriaEditedSinceSave || m_position != m_savedPosition;
}

void WorkspaceService::noteCriteriaEdited()
{
    {
        std::lock_guard locker(m_editLock);
        if (m_criteriaEditedSinceSave)
            return;
        m_criteriaEditedSinceSave = true;
    }
    postUndoInfo();
}

std::string WorkspaceService::chartTheme() const
{
    auto locker = reading();
    return textValue(*m_charts, ChartsProp::ChartTheme);
}

void WorkspaceService::setChartTheme(const std::string &theme)
{
    std::lock_guard locker(m_editLock);
    const std::string current = chartTheme();
    if (current == theme)
        return;
    if (current.empty() && m_steps.empty() && m_filePath.empty()) {
        auto store = writing();
        setTextValue(*m_charts, ChartsProp::ChartTheme, theme);
        return;
    }
    edit(m_charts, [&theme](KorObject &charts) {
        auto store = writing();
        setTextValue(charts, ChartsProp::ChartTheme, theme);
        return true;
    }, nullptr);
}

std::string WorkspaceService::filePath() const
{
    std::lock_guard locker(m_editLock);
    return m_filePath;
}

void WorkspaceService::setFilePath(const std::string &path)
{
    std::lock_guard locker(m_editLock);
    m_filePath = path;
}

// ---- Objects ---------------------------------------------------------------------------------------

ObjectKindCode WorkspaceService::kindOf(const void *object) const
{
    switch (ObjectStore::instance().find(object) ? static_cast<const KorObject *>(object)->type() : 0u) {
    case ChartsDataSource: return ObjectKindCode::DataSource;
    case ChartsChart: return ObjectKindCode::Chart;
    case ChartsDashboard: return ObjectKindCode::Dashboard;
    case ChartsParameter: return ObjectKindCode::Parameter;
    default: return ObjectKindCode::Unknown;
    }
}

KorObject *WorkspaceService::topLevel(const void *handle) const
{
    if (!handle)
        return nullptr;
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *object = ObjectStore::instance().findLocked(handle);
    if (!object || object->parent() != m_charts)
        return nullptr;
    const ObjectElements *list = listValue(*m_charts, listOfType(object->type()));
    if (!list)
        return nullptr;
    const std::size_t hint = m_topLevelHint.load(std::memory_order_relaxed);
    for (const std::size_t at : {hint, hint + 1})
        if (at < list->size() && (*list)[at].get() == object) {
            m_topLevelHint.store(at, std::memory_order_relaxed);
            return object;
        }
    for (std::size_t at = 0; at < list->size(); ++at)
        if ((*list)[at].get() == object) {
            m_topLevelHint.store(at, std::memory_order_relaxed);
            return object;
        }
    return nullptr;
}

KorObject *WorkspaceService::dataSource(const void *handle) const
{
    KorObject *object = topLevel(handle);
    return object && object->type() == ChartsDataSource ? object : nullptr;
}

std::vector<KorObject *> WorkspaceService::dataSources(bool includeIncompatible) const
{
    std::vector<KorObject *> result;
    std::shared_lock locker(ObjectStore::instance().lock());
    if (const ObjectElements *list = listValue(*m_charts, ChartsProp::DataSources)) {
        for (const std::shared_ptr<KorObject> &item : *list) {
            if (includeIncompatible || intValue(*item, DataSourceProp::ObjectVersion) <= FormatVersion)
                result.push_back(item.get());
        }
    }
    return result;
}

KorObject *WorkspaceService::dataSourceAt(std::size_t index, bool includeIncompatible) const
{
    std::shared_lock locker(ObjectStore::instance().lock());
    const ObjectElements *list = listValue(*m_charts, ChartsProp::DataSources);
    if (!list)
        return nullptr;
    if (includeIncompatible)
        return index < list->size() ? (*list)[index].get() : nullptr;
    for (const std::shared_ptr<KorObject> &item : *list)
        if (intValue(*item, DataSourceProp::ObjectVersion) <= FormatVersion && index-- == 0)
            return item.get();
    return nullptr;
}

TCMJsonForwardCompatibleState WorkspaceService::compatibility(const void *handle) const
{
    if (!handle)
        return JsonForwardCompatibleStateUnknown;
    // The workspace's file object (the form's working copy, which its window
    // holds) stands for the workspace.
    if (const std::shared_ptr<forms::FormService> service = formService(); service && service->workingCopy() == handle)
        handle = m_charts;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *object = ObjectStore::instance().findLocked(handle);
        if (object && object->type() == ChartsUnknownObject && object->parent() == m_charts)
            return JsonForwardCompatibleStateFullyIncompatible;
        // The workspace itself goes by the format its file was written in:
        // an earlier build's is read in full.
        if (object && object == m_charts)
            return intValue(*object, ChartsProp::FormatVersion) > FormatVersion
                       ? JsonForwardCompatibleStatePartiallyIncompatible
                       : JsonForwardCompatibleStateCompatible;
    }
    KorObject *object = topLevel(handle);
    if (!object)
        return JsonForwardCompatibleStateUnknown;
    std::shared_lock locker(ObjectStore::instance().lock());
    return intValue(*object, 48) > FormatVersion ? JsonForwardCompatibleStatePartiallyIncompatible
                                                  : JsonForwardCompatibleStateCompatible;
}

std::string WorkspaceService::nameOf(const void *handle) const
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *object = ObjectStore::instance().findLocked(handle);
    return object ? textValue(*object, 0) : std::string();
}

bool WorkspaceService::isNameTaken(ObjectKindCode kind, const std::string &name, const void *except) const
{
    std::uint32_t type = ChartsDataSource;
    if (kind == ObjectKindCode::Chart)
        type = ChartsChart;
    else if (kind == ObjectKindCode::Dashboard)
        type = ChartsDashboard;
    else if (kind == ObjectKindCode::Parameter)
        type = ChartsParameter;
    std::shared_lock locker(ObjectStore::instance().lock());
    if (const ObjectElements *list = listValue(*m_charts, listOfType(type))) {
        for (const std::shared_ptr<KorObject> &item : *list) {
            if (item.get() != except && textValue(*item, 0) == name)
                return true;
        }
    }
    return false;
}

std::string WorkspaceService::freeName(ObjectKindCode kind, const std::string &base) const
{
    for (int number = 1;; ++number) {
        const std::string candidate = base + " " + std::to_string(number);
        if (!isNameTaken(kind, candidate, nullptr))
            return candidate;
    }
}

// ---- Edits ------------------------------------------------------------------------------------------

void WorkspaceService::pushStep(Step step)
{
    if (m_position < m_steps.size()) {
        if (m_savedPosition > m_position)
            m_savedPositionLost = true;
        m_steps.erase(m_steps.begin() + std::ptrdiff_t(m_position), m_steps.end());
    }
    m_steps.push_back(std::move(step));
    m_position = m_steps.size();
}

bool WorkspaceService::edit(KorObject *object, const std::function<bool(KorObject &)> &change,
                            const char *notification)
{
    if (!object)
        return false;
    std::lock_guard locker(m_editLock);
    if (!ObjectStore::instance().find(object))
        return false;
    std::shared_ptr<const DocumentState> before = captureDocument();
    if (!before || !change(*object))
        return false;
    // A custom field whose source went with this edit is broken now.
    if (object->type() == ChartsDataSource)
        ops::noteBrokenCustomFields(*object);
    if (const std::int32_t modified = modifyTimeProperty(object->type()); modified >= 0) {
        std::unique_lock store(ObjectStore::instance().lock());
        setIntValue(*object, modified, nowSeconds());
    }
    Step step;
    step.before = std::move(before);
    step.after = captureDocument();
    step.object = object;
    step.notification = notification;
    pushStep(std::move(step));
    announceEdit(object, notification);
    return true;
}

void WorkspaceService::add(const std::shared_ptr<KorObject> &object)
{
    const std::int32_t list = listOfType(object->type());
    if (list < 0)
        return;
    std::lock_guard locker(m_editLock);
    Step step;
    step.before = captureDocument();
    {
        std::unique_lock store(ObjectStore::instance().lock());
        if (ObjectElements *objects = listValue(*m_charts, list))
            objects->push_back(object);
    }
    fixHandles(object.get());
    step.after = captureDocument();
    step.object = object.get();
    step.notification = "ChartsObjectAdded";
    pushStep(std::move(step));
    announceEdit(object.get(), "ChartsObjectAdded");
    // The windows list the workspace's objects anew and select the new one.
    postInfo("ChartsObjectListFetched", m_charts, object.get());
}

bool WorkspaceService::remove(const std::vector<KorObject *> &objects)
{
    std::lock_guard locker(m_editLock);
    ObjectElements taken; // outlives the store's lock
    Step step;
    step.before = captureDocument();
    for (KorObject *object : objects) {
        if (!topLevel(object))
            continue;
        const std::int32_t list = listOfType(object->type());
        std::unique_lock store(ObjectStore::instance().lock());
        ObjectElements *elements = listValue(*m_charts, list);
        const auto found = std::find_if(elements->begin(), elements->end(),
                                        [&](const std::shared_ptr<KorObject> &item) { return item.get() == object; });
        if (found == elements->end())
            continue;
        taken.push_back(*found);
        elements->erase(found);
    }
    if (taken.empty())
        return false;
    step.after = captureDocument();
    step.object = taken.front().get();
    step.notification = "ChartsObjectDeleted";
    pushStep(std::move(step));
    for (const std::shared_ptr<KorObject> &item : taken)
        announceEdit(item.get(), "ChartsObjectDeleted");
    return true;
}

bool WorkspaceService::rename(KorObject *object, const std::string &name)
{
    if (!object || name.empty())
        return false;
    const ObjectKindCode kind = kindOf(object);
    if (kind == ObjectKindCode::Unknown || isNameTaken(kind, name, object))
        return false;
    // the designer of the object listens with the object itself
    // as subject; it hears the same record (handle, then kind) once more.
    std::string oldName;
    const bool renamed = edit(
        object,
        [&](KorObject &target) {
            std::unique_lock store(ObjectStore::instance().lock());
            if (textValue(target, 0) == name)
                return false;
            oldName = textValue(target, 0);
            setTextValue(target, 0, name);
            return true;
        },
        "ChartsObjectNameChanged");
    if (renamed) {
        auto record = std::make_shared<std::array<unsigned char, 24>>();
        record->fill(0);
        void *handle = object;
        const std::int32_t code = std::int32_t(kind);
        std::memcpy(record->data(), &handle, sizeof handle);
        std::memcpy(record->data() + 8, &code, 4);
        if (kind == ObjectKindCode::Chart)
            detail::chartRenamed(*this, object, oldName);
        postToObjectObservers("ChartsObjectNameChanged", object, record);
        if (kind == ObjectKindCode::DataSource)
            refreshDataSourcePanel(*this, object);
    }
    return renamed;
}

void WorkspaceService::record(void *object, std::function<void()> undo, std::function<void()> redo,
                              const char *notification)
{
    std::lock_guard locker(m_editLock);
    Step step;
    step.undo = std::move(undo);
    step.redo = std::move(redo);
    step.object = object;
    step.notification = notification;
    pushStep(std::move(step));
    announceEdit(object, notification);
}

void WorkspaceService::recordWaitingEdit(void *object, void *list, ObjectCopy before, std::function<void()> undo,
                                         std::function<void()> redo)
{
    {
        std::lock_guard locker(m_editLock);
        // A run of edits of one list (each key typed into its text, say) is
        // taken back at once; a save in between ends the run.
        if (m_position > 0 && m_position == m_steps.size() && m_steps.back().waitingList == list &&
            (m_savedPositionLost || m_savedPosition != m_position)) {
            m_steps.back().redo = std::move(redo);
            return;
        }
        Step step;
        step.undo = std::move(undo);
        step.redo = std::move(redo);
        step.object = object;
        step.notification = nullptr;
        step.waitingList = list;
        step.waitingBefore = std::move(before);
        pushStep(std::move(step));
    }
    // Nothing else changed for the other windows: only the Edit menu follows.
    postUndoInfo();
}

std::optional<ObjectCopy> WorkspaceService::takeWaitingEdits(void *list)
{
    std::optional<ObjectCopy> before;
    bool taken = false;
    {
        std::lock_guard locker(m_editLock);
        for (std::size_t i = 0; i < m_position;) {
            if (m_steps[i].waitingList != list) {
                ++i;
                continue;
            }
            if (!taken)
                before = std::move(m_steps[i].waitingBefore);
            taken = true;
            m_steps.erase(m_steps.begin() + std::ptrdiff_t(i));
            --m_position;
            if (m_savedPosition > i)
                --m_savedPosition;
        }
    }
    if (taken)
        postUndoInfo();
    return before;
}

void WorkspaceService::applyStep(const Step &step, bool forward)
{
    if (const std::shared_ptr<const DocumentState> &state = forward ? step.after : step.before) {
        restoreDocument(*state, (forward ? step.before : step.after).get());
        ops::noteEditedCriteria(*this);
    } else if (const std::function<void()> &change = forward ? step.redo : step.undo)
        change();
    announceEdit(step.object, "ChartsObjectUndoContentUpdated");
    // A data source's designer redraws its diagram; its connections may have
    // come back or gone as well. An open designer reads the rows of the data
    // source as it is again (the charts fetch theirs after the step).
    if (kindOf(step.object) == ObjectKindCode::DataSource) {
        refreshDataSourcePanel(*this, step.object);
        post("ChartsDataSourceJoinTreeChanged", step.object);
        post("ChartsDataSourceSourceServerListChanged", step.object);
        bool shown = false;
        {
            std::lock_guard designs(m_designLock);
            shown = m_openDesigns.count(step.object) > 0;
        }
        if (KorObject *source = shown ? dataSource(step.object) : nullptr)
            refresh(source);
    }
    // A dashboard's panel shows the name and remarks the step gave back.
    if (kindOf(step.object) == ObjectKindCode::Dashboard)
        dashboards::refreshPropertyPanel(*this, step.object);
}

bool WorkspaceService::undo()
{
    {
        std::lock_guard locker(m_editLock);
        if (m_position == 0)
            return false;
        --m_position;
        applyStep(m_steps[m_position], false);
    }
    // What a chart shows may have changed with any object it reads.
    charts::refetchOpenCharts(*this);
    // The charts library's pages follow the document's.
    charts::pagesFollowDocument(*this);
    return true;
}

bool WorkspaceService::redo()
{
    {
        std::lock_guard locker(m_editLock);
        if (m_position >= m_steps.size())
            return false;
        ++m_position;
        applyStep(m_steps[m_position - 1], true);
    }
    charts::refetchOpenCharts(*this);
    charts::pagesFollowDocument(*this);
    return true;
}

std::int32_t WorkspaceService::undoCount() const
{
    std::lock_guard locker(m_editLock);
    return std::int32_t(m_position);
}

std::int32_t WorkspaceService::redoCount() const
{
    std::lock_guard locker(m_editLock);
    return std::int32_t(m_steps.size() - m_position);
}

void WorkspaceService::beginUndoSession() { post("UndoBegin", m_charts); }

void WorkspaceService::endUndoSession() { post("UndoEnd", m_charts); }

void WorkspaceService::actionBegun()
{
    std::lock_guard locker(m_editLock);
    ++m_runningActions;
}

void WorkspaceService::actionDone()
{
    std::lock_guard locker(m_editLock);
    if (m_runningActions > 0)
        --m_runningActions;
}

std::int32_t WorkspaceService::runningActions() const
{
    std::lock_guard locker(m_editLock);
    return m_runningActions;
}

} // namespace korlib::workspace
