/*
 * Keeps the AI actions of a project: built-in ones made in memory, and the user's own, read from
 * and written to a JSON file. load fills the project's list with both. remove, rename and
 * markPinned locate the query and its project, change them inside a ChangeScope and then go
 * through keepAndAnnounce, which saves if the project is the local one and posts a notification; a
 * save in the design form takes a similar path through keepAfterSave. An action's extra choices
 * live as a variant during the run and as JSON text in the file, with keptExtraInfo and
 * extraInfoOf converting between the two.
 */
#include "AIQueryLibrary.h"

#include "KorInterface.h"
#include "forms/FormJson.h"
#include "forms/FormMessages.h"
#include "forms/FormProfiles.h"
#include "forms/FormTypes.h"
#include "forms/KeptObjectList.h"
#include "forms/ObjectCopy.h"
#include "notify/NotificationHub.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "variants/VariantStore.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <filesystem>
#include <mutex>
#include <shared_mutex>

namespace korlib::aiqueries {

using namespace libkorInterface;
namespace db = korlib::dbtree;
namespace fs = std::filesystem;
using drivers::Status;
using K = PropertyKind;
namespace json = forms::json;

namespace {

constexpr const char *FileName = "LocalAIActions.json";
constexpr const char *DocumentName = "AIActions";
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;
constexpr std::int32_t FileQueries = 1;

// save hands this to forms::kept::write, so the saves of all contexts share one mutex.
std::mutex writeLock;

// One row of the table below. The inputs may stand in any order, as makeBuiltIn sorts its copy,
// and name serves as both the name and the display name of the query.
struct BuiltIn {
    const char *name;
    TCMAIAssistantQueryType type;
    TCMAIAssistantQueryUseCase useCase;
    TCMAIAssistantQueryResultType resultType;
    std::vector<std::int32_t> inputs;
};

// The actions every project offers; the designers run them from their
// Ask-AI menus with the inputs each one names.
const std::vector<BuiltIn> &builtIns()
{
    static const std::vector<BuiltIn> rows = {
        {"Explain SQL", AIAssistantQueryTypeExplainSQL, AIAssistantQueryUseCaseSQLEditor,
         AIAssistantQueryResultTypeText, {AIAssistantQueryInputTypeSelectedText, AIAssistantQueryInputTypeAttachSchemas,
                                          AIAssistantQueryInputTypeServerVersion}},
        {"Beautify SQL", AIAssistantQueryTypeBeautifySQL, AIAssistantQueryUseCaseSQLEditor,
         AIAssistantQueryResultTypeCodeBlock, {AIAssistantQueryInputTypeSelectedText, AIAssistantQueryInputTypeServerVersion}},
        {"Optimize SQL", AIAssistantQueryTypeOptimizeSQL, AIAssistantQueryUseCaseSQLEditor,
         AIAssistantQueryResultTypeCodeBlock, {AIAssistantQueryInputTypeSelectedText, AIAssistantQueryInputTypeAttachSchemas,
                                               AIAssistantQueryInputTypeServerVersion}},
        {"Convert SQL", AIAssistantQueryTypeConvertSQL, AIAssistantQueryUseCaseSQLEditor,
         AIAssistantQueryResultTypeCodeBlock, {AIAssistantQueryInputTypeSelectedText, AIAssistantQueryInputTypeServerVersion}},
        {"Fix SQL", AIAssistantQueryTypeFixSQL, AIAssistantQueryUseCaseSQLEditor, AIAssistantQueryResultTypeCodeBlock,
         {AIAssistantQueryInputTypeSelectedText, AIAssistantQueryInputTypeAttachSchemas,
          AIAssistantQueryInputTypeServerVersion, AIAssistantQueryInputTypeError}},
        {"Explain Error", AIAssistantQueryTypeExplainError, AIAssistantQueryUseCaseSQLEditor,
         AIAssistantQueryResultTypeText, {AIAssistantQueryInputTypeSelectedText, AIAssistantQueryInputTypeServerVersion,
                                          AIAssistantQueryInputTypeError}},
        {"Generate Object Comments", AIAssistantQueryTypeObjectCommentGeneration, AIAssistantQueryUseCaseGeneralDesign,
         AIAssistantQueryResultTypeCodeBlock, {AIAssistantQueryInputTypeOriginalDDL, AIAssistantQueryInputTypeServerVersion,
                                               AIAssistantQueryInputTypeIsNewObject}},
    };
    return rows;
}

// Reads the query's properties without taking a lock itself; remove and rename call it under the
// read lock. A query with no stored type counts as built-in. The std::get relies on queryKind
// declaring the property as Int32 and would throw on another kind.
bool isCustom(KorObject &query)
{
    const StoredValue *type = query.properties().find(QueryProp::QueryType);
    return type && std::get<std::int32_t>(*type) == AIAssistantQueryTypeCustom;
}

Status persist(const void *context)
{
    std::string error;
    if (save(context, error))
        return Status::success();
    return Status::failure("The AI actions could not be saved: " + error);
}

// After a change of a query: written when it is the local project's, then
// the list is announced.
Status keepAndAnnounce(const void *context, void *project)
{
    // The list is announced even when the write failed, since the change already stands in memory;
    // the caller still gets the failure. A project other than the local one is not written here
    // and yields success.
    const Status kept = forms::kept::isLocalProject(context, project) ? persist(context) : Status::success();
    announce(context, project);
    return kept;
}

// The design form's step after a save. Unlike keepAndAnnounce it shows a failed write to the user
// itself and then returns false without announcing the list.
bool keepAfterSave(const void *context, void *saved)
{
    void *project = tree::parentOf(saved);
    if (forms::kept::isLocalProject(context, project)) {
        if (Status status = persist(context); !status) {
            forms::showError(status.message);
            return false;
        }
    }
    announce(context, project);
    return true;
}

void registerDesignRules()
{
    forms::DesignRules rules;
    rules.nameProperty = QueryProp::Name;
    // Gives the project property that lists the queries; -1 stands for a parent that is not a
    // project and so has no such list.
    rules.listInParent = [](std::uint32_t parentType) {
        return kinds::isProject(parentType) ? std::int32_t(db::ProjectProp::AIAssistantQueries) : -1;
    };
    rules.afterSave = keepAfterSave;
    forms::defineDesignRules(AIAssistantQuery, std::move(rules));
}

std::shared_ptr<KorObject> makeBuiltIn(KorObject &project, const BuiltIn &row)
{
    std::shared_ptr<KorObject> query = ObjectStore::create(AIAssistantQuery, &project);
    auto lock = writing();
    db::setText(*query, QueryProp::Name, row.name);
    db::setText(*query, QueryProp::DisplayName, row.name);
    // Replaces the custom type that the initialiser in queryKind gives a new query. Without this
    // the action could be renamed and deleted, and save would write it to the file.
    db::setInt(*query, QueryProp::QueryType, row.type);
    db::setInt(*query, QueryProp::ResultType, row.resultType);
    if (StoredValue *useCases = query->properties().change(QueryProp::UseCases))
        *useCases = std::vector<std::int32_t>{std::int32_t(row.useCase)};
    if (StoredValue *inputs = query->properties().change(QueryProp::InputTypes)) {
        // The rows are const and shared by all projects, so a copy is sorted; the stored list is
        // ascending whatever order the row has.
        std::vector<std::int32_t> sorted = row.inputs;
        std::sort(sorted.begin(), sorted.end());
        *inputs = std::move(sorted);
    }
    return query;
}

// The query and its project, both live, or a failure naming what.
struct Located {
    KorObject *query = nullptr;
    void *project = nullptr;
};
// Gives nothing when the handle is no query, or when its parent is gone or is not a project. The
// result is a snapshot taken without a lasting lock, so the callers look the query up again once
// they hold the lock for their change.
std::optional<Located> locate(void *query)
{
    if (!isQuery(query))
        return std::nullopt;
    void *project = tree::parentOf(query);
    KorObject *owner = db::liveObject(project);
    if (!owner || !kinds::isProject(owner->type()))
        return std::nullopt;
    return Located{db::liveObject(query), project};
}

} // namespace

// Declares the properties of a query and the kind of value each one holds; the readers in this
// namespace rely on these kinds. ExtraInfo refers to a variant of the current run, while
// KeptExtraInfo carries its choices as text, the form that can go into the file.
ObjectKind queryKind()
{
    return {{{QueryProp::OldName, K::Text},
             {QueryProp::Name, K::Text},
             {QueryProp::DisplayName, K::Text},
             {3, K::Handle},
             {4, K::Int64},
             {5, K::Text},
             {6, K::Text},
             {7, K::Text},
             {QueryProp::Path, K::Text},
             {QueryProp::Request, K::Text},
             {QueryProp::Pinned, K::Bool},
             {QueryProp::QueryType, K::Int32},
             {QueryProp::ResultType, K::Int32},
             {QueryProp::UseCases, K::Int32List},
             {QueryProp::InputTypes, K::Int32List},
             {QueryProp::ExtraInfo, K::VariantRef},
             {QueryProp::KeptExtraInfo, K::Text}},
            {},
            // A new query is the user's own until something says otherwise.
            [](KorObject &query) {
                auto lock = writing();
                db::setInt(query, QueryProp::QueryType, AIAssistantQueryTypeCustom);
                db::setInt(query, QueryProp::ResultType, AIAssistantQueryResultTypeText);
            }};
}

// The file lies in the folder of the local project file: with that at /data/p/local.json, the
// result is /data/p/LocalAIActions.json.
std::string filePath() { return (fs::path(localfile::filePath()).parent_path() / FileName).string(); }

bool isQuery(const void *handle) { return tree::typeOf(handle) == std::optional<std::uint32_t>(AIAssistantQuery); }

// Returns a copy made under the read lock, so the caller can use it after the lock is gone. The
// query is looked up again inside the lock because it may vanish after the isQuery test; then, as
// for a handle of another type, the list comes back empty.
std::vector<std::int32_t> useCasesOf(const void *query)
{
    std::vector<std::int32_t> useCases;
    if (isQuery(query)) {
        auto lock = reading();
        if (KorObject *live = ObjectStore::instance().findLocked(query))
            if (const StoredValue *value = live->properties().find(QueryProp::UseCases))
                if (const auto *list = std::get_if<std::vector<std::int32_t>>(value))
                    useCases = *list;
    }
    return useCases;
}

std::vector<std::pair<std::string, std::int32_t>> attachTypesOf(const void *query)
{
    const std::vector<std::int32_t> useCases = useCasesOf(query);
    // A query that names no use case is taken to fit all of them. An empty list therefore yields
    // all six entries below, while general design alone yields Schema, Server Version and Object
    // DDL.
    const auto uses = [&](std::int32_t useCase) {
        return useCases.empty() || std::find(useCases.begin(), useCases.end(), useCase) != useCases.end();
    };
    std::vector<std::pair<std::string, std::int32_t>> kinds;
    if (uses(AIAssistantQueryUseCaseSQLEditor)) {
        kinds.emplace_back("Selected Text", AIAssistantQueryInputTypeSelectedText);
        kinds.emplace_back("All Text", AIAssistantQueryInputTypeAllText);
    }
    if (uses(AIAssistantQueryUseCaseSQLEditor) || uses(AIAssistantQueryUseCaseGeneralDesign)) {
        kinds.emplace_back("Schema", AIAssistantQueryInputTypeAttachSchemas);
        kinds.emplace_back("Server Version", AIAssistantQueryInputTypeServerVersion);
    }
    if (uses(AIAssistantQueryUseCaseGeneralDesign))
        kinds.emplace_back("Object DDL", AIAssistantQueryInputTypeOriginalDDL);
    if (uses(AIAssistantQueryUseCaseTableView))
        kinds.emplace_back("Table View", AIAssistantQueryInputTypeTableView);
    return kinds;
}

void announce(const void *context, void *project)
{
    // The last argument is the object type carried in a pointer-sized value, not an address; a
    // receiver must turn it back into a number and never dereference it.
    NotificationHub::post(context, "ProjectObjectListCached", project,
                          reinterpret_cast<void *>(std::uintptr_t(AIAssistantQuery)));
}

// What of a table-view action's choices outlives the run: its target and
// source fields, its records and whether it inserts. The data set it ran on
// does not.
constexpr std::array<std::string_view, 2> KeptFieldLists = {"targetfields", "sourcefields"};

std::string keptExtraInfo(void *extraInfo)
{
    // Whatever is not a map ends here with an empty text, which save reads as nothing new to keep.
    // A map without any of the known keys still gives an object, though an empty one, and that
    // does replace the earlier text.
    void *map = variants::asMap(extraInfo);
    if (!map)
        return {};
    json::Value kept = json::Value::object();
    for (std::string_view key : KeptFieldLists)
        if (void *list = variants::asList(variants::mapGet(map, key))) {
            json::Value names = json::Value::array();
            // An item without a text becomes an empty string instead of being skipped, so the
            // names after it keep their positions in the list.
            for (std::int64_t i = 0; i < variants::listSize(list); ++i)
                names.push(json::Value::string(variants::asString(variants::listGet(list, i)).value_or(std::string())));
            kept.add(std::string(key), std::move(names));
        }
    if (void *records = variants::mapGet(map, "records"))
        kept.add("records", json::Value::string(variants::asString(records).value_or(std::string())));
    // A missing key is left out, not written as false, so extraInfoOf brings the map back without
    // it as well.
    if (void *insert = variants::mapGet(map, "insert"))
        kept.add("insert", json::Value::of(variants::asBool(insert)));
    return json::writeCompact(kept);
}

// The variant of kept choices; nil for a text that is no such object.
void *extraInfoOf(const std::string &kept)
{
    // An empty text means that no choices were kept, and it is not parsed at all.
    const std::optional<json::Value> value = kept.empty() ? std::nullopt : json::parse(kept);
    if (!value || value->type != json::Value::Type::Object)
        return nullptr;
    void *map = variants::mapCreate();
    // Each member is checked on its own: one that is missing or of the wrong type is passed over,
    // and the remaining choices still come back.
    for (std::string_view key : KeptFieldLists)
        if (const json::Value *names = value->member(key); names && names->type == json::Value::Type::Array) {
            // Adding at the current size appends, so the names return in the order in which they
            // were kept.
            void *list = variants::listCreate();
            for (const json::Value &name : names->items)
                if (name.type == json::Value::Type::String)
                    variants::listAdd(list, variants::createString(name.text), variants::listSize(list));
            variants::mapSet(map, key, variants::createWithList(list));
        }
    if (const json::Value *records = value->member("records"); records && records->type == json::Value::Type::String)
        variants::mapSet(map, "records", variants::createString(records->text));
    if (const json::Value *insert = value->member("insert"); insert && insert->type == json::Value::Type::Bool)
        variants::mapSet(map, "insert", variants::createBool(insert->boolean));
    return variants::createWithMap(map);
}

// Gathers the built-in actions and then the user's own in made, and hands them to the project in a
// single append at the end. The built-in ones are made anew on each call, as save does not write
// them.
void load(const void *context, KorObject &project)
{
    registerDesignRules();
    ObjectElements made;
    for (const BuiltIn &row : builtIns())
        made.push_back(makeBuiltIn(project, row));
    for (const forms::ObjectCopy &copy : forms::kept::read(filePath(), DocumentFormType, FileQueries, AIAssistantQuery)) {
        std::shared_ptr<KorObject> query = forms::make(copy, &project);
        // Only the user's own are kept in the file; whatever else it holds
        // is taken for one of them.
        auto lock = writing();
        db::setInt(*query, QueryProp::QueryType, AIAssistantQueryTypeCustom);
        // The kept choices come back as the action's variant, which the
        // action keeps for the rest of the run.
        if (void *extra = extraInfoOf(db::textOf(*query, QueryProp::KeptExtraInfo)))
            if (VariantRefValue *slot = query->properties().changeAs<VariantRefValue>(QueryProp::ExtraInfo))
                slot->variant = extra;
        made.push_back(std::move(query));
    }
    // The write locks of the loops were scoped to their iterations, so none of them is held any
    // more when the list is appended.
    forms::kept::append(context, project, db::ProjectProp::AIAssistantQueries, made);
}

bool save(const void *context, std::string &error)
{
    KorObject *project = localfile::localProjectIfMade(context);
    // With no local project made for this context there is nothing to write, which counts as
    // success.
    if (!project)
        return true;
    {
        // Each action's choices as text while its variant lives; a variant
        // gone since (its window closed) leaves the text kept before.
        auto lock = writing();
        // Refreshes the texts in the store first, because the write below copies the queries from
        // there. The block ends before that write, and its lock with it.
        if (ObjectElements *list = db::listOf(*project, db::ProjectProp::AIAssistantQueries))
            for (const std::shared_ptr<KorObject> &query : *list)
                if (const StoredValue *extra = query->properties().find(QueryProp::ExtraInfo))
                    if (const VariantRefValue *slot = std::get_if<VariantRefValue>(extra))
                        if (const std::string kept = keptExtraInfo(slot->variant); !kept.empty())
                            db::setText(*query, QueryProp::KeptExtraInfo, kept);
    }
    // The first function picks the queries that go into the file, the second trims each copy.
    // Built-in actions are left out, since load makes them itself and would take one found in the
    // file for the user's own.
    return forms::kept::write(
        *project, db::ProjectProp::AIAssistantQueries,
        [](KorObject &query) { return query.type() == AIAssistantQuery && isCustom(query); },
        [](forms::ObjectCopy &copy) {
            // A variant reference means nothing in another run; its text
            // copy goes instead.
            std::erase_if(copy.properties, [](const forms::ObjectCopy::Property &property) {
                // Only the copy loses the property; the live query keeps its variant for the rest
                // of the run.
                return property.number == QueryProp::ExtraInfo;
            });
        },
        filePath(), DocumentFormType, DocumentName, FileQueries,
        "An AI action changed while the actions were being written; they are written again at the next save.",
        writeLock, error);
}

// Takes a user's action out of its project's list, then saves and announces. Built-in actions are
// refused before anything changes.
Status remove(const void *context, void *query)
{
    const std::optional<Located> located = locate(query);
    if (!located)
        return Status::failure("The AI action no longer exists.");
    {
        // The block releases the read lock before the change scope below is opened.
        auto lock = reading();
        if (KorObject *live = ObjectStore::instance().findLocked(query); live && !isCustom(*live))
            return Status::failure("A built-in AI action cannot be deleted.");
    }
    bool taken = false;
    {
        db::ChangeScope scope(located->project);
        // The project is looked up again, as it may have gone since locate ran. taken then stays
        // false, as it does when takeOut no longer finds the query, for example after a second
        // delete of the same action.
        if (KorObject *owner = db::liveObject(located->project))
            taken = forms::kept::takeOut(context, *owner, db::ProjectProp::AIAssistantQueries, query);
    }
    if (!taken)
        return Status::failure("The AI action no longer exists.");
    // A failure from here concerns the file alone; the action is already out of the list.
    return keepAndAnnounce(context, located->project);
}

// Checks the new name against the project's list, changes the query in one commit, then saves and
// announces. No check has a side effect, so a refused rename leaves the query as it was.
Status rename(const void *context, void *query, const std::string &newName)
{
    if (newName.empty())
        return Status::failure("The new name is empty.");
    const std::optional<Located> located = locate(query);
    if (!located)
        return Status::failure("The AI action no longer exists.");
    bool taken = false;
    bool builtIn = false;
    {
        // One pass answers both questions: the query's own entry tells whether it is built-in, the
        // other entries whether the name is taken. Only custom actions can clash, so a user's
        // action may be called "Explain SQL". Its own entry is never compared, so renaming an
        // action to the name it already has goes through.
        auto lock = reading();
        KorObject *owner = ObjectStore::instance().findLocked(located->project);
        ObjectElements *list = owner ? db::listOf(*owner, db::ProjectProp::AIAssistantQueries) : nullptr;
        for (std::size_t i = 0; list && i < list->size(); ++i) {
            KorObject &other = *(*list)[i];
            if (&other == query)
                builtIn = !isCustom(other);
            else if (isCustom(other) && db::textOf(other, QueryProp::Name) == newName)
                taken = true;
        }
    }
    if (builtIn)
        return Status::failure("A built-in AI action cannot be renamed.");
    if (taken)
        return Status::failure("An AI action named \"" + newName + "\" already exists.");
    {
        db::ChangeScope scope(query);
        db::commit(context, [&](ObjectElements &) {
            if (KorObject *renamed = ObjectStore::instance().findLocked(query)) {
                // The old name has to be stored before Name is overwritten. Renaming "A" to "B"
                // leaves OldName "A" and both Name and DisplayName "B".
                db::setText(*renamed, QueryProp::OldName, db::textOf(*renamed, QueryProp::Name));
                db::setText(*renamed, QueryProp::Name, newName);
                db::setText(*renamed, QueryProp::DisplayName, newName);
            }
        });
    }
    return keepAndAnnounce(context, located->project);
}

// Unlike remove and rename, this accepts built-in actions as well.
Status markPinned(const void *context, void *query, bool pinned)
{
    const std::optional<Located> located = locate(query);
    if (!located)
        return Status::failure("The AI action no longer exists.");
    {
        db::ChangeScope scope(query);
        db::commit(context, [&](ObjectElements &) {
            // A query that vanished after locate is passed over here, and the call still goes on
            // to save and announce.
            if (KorObject *live = ObjectStore::instance().findLocked(query))
                db::setBool(*live, QueryProp::Pinned, pinned);
        });
    }
    return keepAndAnnounce(context, located->project);
}

} // namespace korlib::aiqueries
