/*
 * Ties a charts workspace's form service to the live objects of that workspace. Typed helpers read
 * and write the property values of stored objects and take no lock of their own, so their callers
 * hold the object store's lock. At load the code registers the file hooks of the form type;
 * reading a file fills a WorkspaceService that a registry keeps per form service, and saving
 * writes from it. That service then passes calls to the window's routines, queues notifications on
 * one serial worker, recomputes the handles between objects, resolves a data source's connections
 * and tracks open working copies and datasets. Slow or locking work is mostly done between short
 * locked sections, so many methods collect first, build without the lock and then lock again to
 * attach.
 */
#include "cloud/CloudSync.h"
#include "WorkspaceService.h"
#include "WorkspaceServiceDetail.h"

#include "DataSourcePanel.h"
#include "IdIndex.h"
#include "KeptPasswords.h"

#include "KorEntryDecls.h"
#include "Relations.h"
#include "UIResponses.h"
#include "Validity.h"
#include "WorkspaceFile.h"
#include "WorkspaceFileReader.h"
#include "WorkspaceKinds.h"
#include "charts/ChartDiagrams.h"
#include "charts/ChartSpecOfChart.h"
#include "filters/FilterKinds.h"
#include "forms/FormMessages.h"
#include "store/Context.h"
#include "store/HeapTrim.h"
#include "forms/FormTypes.h"
#include "WorkspaceOperations.h"
#include "notify/NotificationHub.h"
#include "recents/Recents.h"
#include "recents/WorkspaceFiles.h"
#include "resultset/Datasets.h"
#include "store/ObjectKinds.h"
#include "store/ObjectTree.h"
#include "tree/LocalProject.h"
#include "tree/PasswordRequests.h"
#include "tree/TreeKinds.h"
#include "servers/ServerObjects.h"
#include "workers/SerialWorker.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <shared_mutex>
#include <utility>

namespace korlib::workspace {

using namespace libkorInterface;
using forms::ObjectCopy;
using detail::idProperty;
using detail::listOfType;
using detail::modifyTimeProperty;
using detail::sharedObject;

// ---- Values --------------------------------------------------------------------------------------

std::string textValue(const KorObject &object, std::int32_t property)
{
    // A property for which findAs yields nothing reads as empty text, so callers cannot tell an
    // unset text from a stored empty one.
    const StoredText *text = object.properties().findAs<StoredText>(property);
    return text ? text->bytes : std::string();
}

// Setting a value through assign, not change: an empty value written into a
// property that never had another takes no memory, and a large workspace
// has millions of such properties.
void setTextValue(KorObject &object, std::int32_t property, const std::string &value)
{
    object.properties().assign(property, StoredText{value, false});
}

std::vector<std::string> textListValue(const KorObject &object, std::int32_t property)
{
    std::vector<std::string> values;
    if (const auto *texts = object.properties().findAs<std::vector<StoredText>>(property)) {
        for (const StoredText &text : *texts)
            values.push_back(text.bytes);
    }
    return values;
}

void setTextListValue(KorObject &object, std::int32_t property, const std::vector<std::string> &values)
{
    // The whole list is replaced, not appended to. Where changeAs yields no list the call does
    // nothing, and the caller is not told.
    if (auto *texts = object.properties().changeAs<std::vector<StoredText>>(property)) {
        texts->clear();
        for (const std::string &value : values)
            texts->push_back({value, false});
    }
}

bool boolValue(const KorObject &object, std::int32_t property)
{
    const bool *value = object.properties().findAs<bool>(property);
    return value && *value;
}

void setBoolValue(KorObject &object, std::int32_t property, bool value)
{
    if (bool *stored = object.properties().changeAs<bool>(property))
        *stored = value;
}

// Reads an integer of whatever width the property holds, so callers need not know the stored type.
// A bool reads as 1 or 0, and an unset property, a text or a list reads as 0.
std::int64_t intValue(const KorObject &object, std::int32_t property)
{
    const StoredValue *value = object.properties().find(property);
    if (!value)
        return 0;
    return std::visit(
        [](const auto &stored) -> std::int64_t {
            using T = std::decay_t<decltype(stored)>;
            if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t> ||
                          std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
                          std::is_same_v<T, std::uint64_t>)
                return std::int64_t(stored);
            else if constexpr (std::is_same_v<T, bool>)
                return stored ? 1 : 0;
            else
                return 0;
        },
        *value);
}

// Keeps the type the property already holds and converts the value to it, so a value too large for
// that type is cut: 300 written to an 8-bit property is stored as 44. A property that holds no
// integer, a bool included, is left unchanged.
void setIntValue(KorObject &object, std::int32_t property, std::int64_t value)
{
    StoredValue *stored = object.properties().change(property);
    if (!stored)
        return;
    std::visit(
        [&](auto &current) {
            using T = std::decay_t<decltype(current)>;
            if constexpr (std::is_same_v<T, std::uint8_t> || std::is_same_v<T, std::int32_t> ||
                          std::is_same_v<T, std::uint32_t> || std::is_same_v<T, std::int64_t> ||
                          std::is_same_v<T, std::uint64_t>)
                current = T(value);
        },
        *stored);
}

void *handleValue(const KorObject &object, std::int32_t property)
{
    const HandleRef *handle = object.properties().findAs<HandleRef>(property);
    return handle ? handle->handle : nullptr;
}

// Stores the bare address and takes no ownership. Whoever removes the object it points at must see
// that the handle is set anew, which is what fixHandles does for the links inside a workspace.
void setHandleValue(KorObject &object, std::int32_t property, void *value)
{
    object.properties().assign(property, HandleRef{value});
}

// The constness of the object decides between the two overloads, not the type the result is
// assigned to. With an object that is not const, std::as_const picks the plain lookup, as
// fixHandles does for the held join of a node.
ObjectElements *listValue(KorObject &object, std::int32_t property)
{
    return object.properties().changeAs<ObjectElements>(property);
}
const ObjectElements *listValue(const KorObject &object, std::int32_t property)
{
    return object.properties().findAs<ObjectElements>(property);
}

// Builds a random UUID of version 4 from two 64-bit draws. The version digit is the literal 4 in
// the format, and 122 of the 128 drawn bits end up in the text.
std::string newIdentifier()
{
    static std::mutex lock;
    static std::mt19937_64 random{std::random_device{}() ^
                                  std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
    // The generator is shared by all callers and changes its state with each draw, so the two
    // draws are made under the lock.
    std::lock_guard locker(lock);
    const std::uint64_t high = random();
    const std::uint64_t low = random();
    char text[40];
    // The text has 36 characters and a terminating null, which fits the 40 bytes. Or-ing 0x8000
    // onto 14 random bits fixes the variant: bits 0x1234 give 9234, and the group's first digit is
    // 8, 9, a or b whatever was drawn.
    std::snprintf(text, sizeof text, "%08x-%04x-4%03x-%04x-%012llx", unsigned(high >> 32), unsigned((high >> 16) & 0xFFFF),
                  unsigned(high & 0xFFF), unsigned(0x8000 | ((low >> 48) & 0x3FFF)),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

std::int64_t nowSeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// ---- Threads ---------------------------------------------------------------------------------------

namespace {

// Notifications of the workspaces go out one after the other from here.
SerialWorker &notifier()
{
    static SerialWorker *worker = new SerialWorker(true); // never destroyed: posts may come while unloading
    return *worker;
}

// Runs the work handed to detail::postDataWork. Unlike the notifier it is an ordinary static, so
// it is destroyed at process exit.
SerialWorker &dataWorker()
{
    static SerialWorker worker(false);
    return worker;
}

// The registry owns the workspace but watches its form service weakly. An entry therefore does not
// keep a closed form alive, and an expired service marks the entry as ready to be dropped.
struct RegistryEntry {
    std::weak_ptr<forms::FormService> service;
    std::shared_ptr<WorkspaceService> workspace;
};

// Guards registry(). A WorkspaceService should not be destroyed while it is held, because the
// destructor calls a hook and releases datasets; the code that erases entries moves the workspaces
// out first.
std::mutex &registryLock()
{
    static std::mutex lock;
    return lock;
}
// Keyed by the address of the form service. An address can be used again by a later service, so
// ofService also compares the weak pointer before it trusts a found entry.
std::unordered_map<const void *, RegistryEntry> &registry()
{
    static std::unordered_map<const void *, RegistryEntry> entries;
    return entries;
}


// The workspace object that a charts workspace form service edits: a file
// object (its name, path and cloud flag) that also says whether it is a
// local file, whether it is the sample workspace, and the folder a sample
// was saved to.
namespace WorkspaceObjectProp {
enum : std::int32_t { IsExternalWorkspace = 21, IsSample = 22, SavedSampleFolder = 24 };
}

void describeWorkspaceObject()
{
    std::vector<PropertyDefinition> properties = {
        {recents::FileProp::Name, PropertyKind::Text},         {recents::FileProp::DisplayName, PropertyKind::Text},
        {recents::FileProp::VirtualGroup, PropertyKind::Handle}, {recents::FileProp::FileSize, PropertyKind::Int64},
        {recents::FileProp::CreateTime, PropertyKind::Text},   {recents::FileProp::ModifyTime, PropertyKind::Text},
        {recents::FileProp::AccessTime, PropertyKind::Text},   {recents::FileProp::Path, PropertyKind::Text},
        {recents::FileProp::IsCloudObject, PropertyKind::Bool},  {recents::FileProp::CloudObjectUUID, PropertyKind::Text},
        {recents::FileProp::CloudModifiedUser, PropertyKind::Text},
        {recents::FileProp::CloudModifiedTime, PropertyKind::Int64},
        {recents::FileProp::CloudFileSize, PropertyKind::Int64},
        {recents::FileProp::CloudModifiedUserUUID, PropertyKind::Text},
        {recents::FileProp::CloudExistInServer, PropertyKind::Bool},
        {recents::FileProp::CloudSyncStatus, PropertyKind::Int32},
        {WorkspaceObjectProp::IsExternalWorkspace, PropertyKind::Bool},
        {WorkspaceObjectProp::IsSample, PropertyKind::Bool},
        {recents::WorkspaceVersionStr, PropertyKind::Text},
        {WorkspaceObjectProp::SavedSampleFolder, PropertyKind::Text}};
    // The information pane shows where the file is.
    std::vector<InfoRow> infoRows = {{"Path", recents::FileProp::Path, -1, InfoText}};
    kinds::define(ChartsWorkspace, ObjectKind{std::move(properties), std::move(infoRows), nullptr});
}

// What a workspace file is: a file of the user's own, named after the file
// without its extension, or a cloud project's copy, named by an identifier,
// which goes by its project's name for it. Looked up once per open or save.
struct FileIdentity {
    std::string name;
    // False for a path that the cloud lookup knows as one of its files. It becomes
    // IsExternalWorkspace on the workspace object.
    bool ownFile = true;
    void *cloud = nullptr; // the copy's cloud
};

FileIdentity identityOfFile(const void *context, const std::string &path)
{
    const cloud::CloudFileOfPath copy = cloud::cloudFileOfPath(context, path);
    FileIdentity identity;
    // The cloud's name wins where there is one. Otherwise stem drops the folder and the last
    // extension alone, so /tmp/a.b.c gives a.b.
    identity.name = copy.name.empty() ? std::filesystem::path(path).stem().string() : copy.name;
    identity.ownFile = copy.file == nullptr;
    identity.cloud = copy.cloud;
    return identity;
}

// The workspace object of a file: its name, its path, whether it is a file
// of the user's own, and whether it is the sample.
ObjectCopy workspaceObjectOfFile(WorkspaceService &workspace, const FileIdentity &identity, const std::string &path)
{
    ObjectCopy file;
    file.type = ChartsWorkspace;
    const auto text = [&](std::int32_t number, const std::string &value) {
        file.properties.push_back({number, StoredText{value, false}, {}});
    };
    text(recents::FileProp::Name, identity.name);
    text(recents::FileProp::Path, path);
    file.properties.push_back({WorkspaceObjectProp::IsExternalWorkspace, identity.ownFile, {}});
    file.properties.push_back({WorkspaceObjectProp::IsSample, ops::isSampleFile(workspace, path), {}});
    // Brings the properties into ascending order of their numbers, whatever order they were pushed
    // in above. A property added here later needs no particular place as long as it is pushed
    // before the sort.
    std::sort(file.properties.begin(), file.properties.end(),
              [](const ObjectCopy::Property &a, const ObjectCopy::Property &b) { return a.number < b.number; });
    return file;
}

// After a save to path: the working copy names that file and is no longer
// the sample (unless path is the sample file itself).
void describeSavedFile(WorkspaceService &workspace, forms::FormService &service, const FileIdentity &identity,
                       const std::string &path)
{
    // Asked before the store's lock is taken, so that nothing isSampleFile does runs inside the
    // exclusive lock.
    const bool sample = ops::isSampleFile(workspace, path);
    std::unique_lock locker(ObjectStore::instance().lock());
    // The working copy is looked up again under the lock, since it may have gone while the file
    // was written. In that case there is nothing left to describe and the save still counts.
    KorObject *working = ObjectStore::instance().findLocked(service.workingCopy());
    if (!working)
        return;
    setTextValue(*working, recents::FileProp::Name, identity.name);
    setTextValue(*working, recents::FileProp::Path, path);
    setBoolValue(*working, WorkspaceObjectProp::IsExternalWorkspace, identity.ownFile);
    setBoolValue(*working, recents::FileProp::IsCloudObject, identity.cloud != nullptr);
    setBoolValue(*working, WorkspaceObjectProp::IsSample, sample);
}

std::string nameOfCopy(const ObjectCopy &copy)
{
    // Gives the first Name property that holds a text; a copy without one gives an empty name.
    for (const ObjectCopy::Property &property : copy.properties)
        if (property.number == recents::FileProp::Name)
            if (const StoredText *value = std::get_if<StoredText>(&property.value))
                return value->bytes;
    return {};
}

// The cloud project a working copy was moved into for a save, or nil.
void *cloudProjectOfWorkingCopy(forms::FormService &service)
{
    // Three things must hold: the working copy has a parent, the parent is a project, and the
    // cloud names a path for a new workspace file in it. An ordinary project yields no such path
    // and so gives null. If typeOf finds no type, the empty optional compares unequal to Project.
    void *parent = tree::parentOf(service.workingCopy());
    return parent && tree::typeOf(parent) == std::optional<std::uint32_t>(Project) &&
                   !cloud::projectNewWorkspaceFilePath(service.context(), parent).empty()
               ? parent
               : nullptr;
}

// A workspace's name is unique among its project's workspaces.
forms::DesignRules workspaceDesignRules()
{
    forms::DesignRules rules;
    rules.nameProperty = recents::FileProp::Name;
    // Gives the property of the parent that lists the workspaces among which the name must be
    // unique, or -1 for a parent that is not a project.
    rules.listInParent = [](std::uint32_t parentType) {
        return parentType == Project ? std::int32_t(dbtree::ProjectProp::ChartsWorkspaces) : -1;
    };
    return rules;
}

// A file written by a newer version is read as far as this version knows
// it; the user hears so once the workspace's window listens for questions.
void warnOfNewerFormat(WorkspaceService &workspace)
{
    // Asks the compatibility of the charts object in the workspace, so the file's document must
    // have been adopted before this is called. The other compatibility states raise no message.
    if (workspace.compatibility(workspace.charts()) != JsonForwardCompatibleStatePartiallyIncompatible)
        return;
    ResponseRequest request;
    request.type = ResponseWarning;
    request.title = "Workspace of a Newer Version";
    request.message = "This workspace was saved by a newer version of Zelmora BI. Objects and settings that this "
                      "version does not know are kept and saved back as they are, but they cannot be shown or "
                      "edited here.";
    request.defaultAction = 0;
    request.actions.push_back({"OK", [](bool) {}});
    request.whenHeard = true;
    requireResponse(workspace, std::move(request));
}

// The file hooks of the form type: a workspace file is read into the
// service's workspace, and saved from it. Every file read or written goes to
// the front of the recent workspaces.
void defineChartsFormType()
{
    describeWorkspaceObject();
    // Starts from the definition already registered for the type and replaces three of its hooks,
    // which leaves its other settings as they were. Without such a definition neither the hooks
    // nor the design rules are registered.
    std::optional<forms::FormTypeDefinition> definition = forms::definitionOf(FormTypeChartsWorkspace);
    if (!definition)
        return;
    definition->readExternalFile = [](forms::FormService &service,
                                      const std::string &path) -> std::optional<ObjectCopy> {
        const std::shared_ptr<WorkspaceService> workspace = WorkspaceService::ofService(service);
        if (!workspace)
            return std::nullopt;
        {
            std::string error;
            // A failed read returns before anything of the workspace is touched: the document, the
            // file path and the recent files all stay as they were. The inner block ends the life
            // of the parsed copy, which must be gone before the freed heap memory is returned
            // below.
            std::optional<ObjectCopy> charts = readWorkspaceFile(path, error);
            if (!charts) {
                forms::showError(error);
                return std::nullopt;
            }
            workspace->adoptDocument(*charts);
        }
        warnOfNewerFormat(*workspace);
        // Follows adoptDocument because the passwords go to the connections of the document just
        // read.
        restorePasswords(*workspace, path);
        // The text, its parsed form and the copy made from it are gone now;
        // a large file leaves their pages behind otherwise.
        returnFreedHeapMemory();
        workspace->setFilePath(path);
        recents::addFile(service.context(), path, FormTypeChartsWorkspace);
        return workspaceObjectOfFile(*workspace, identityOfFile(service.context(), path), path);
    };
    definition->writeExternalFile = [](forms::FormService &service, const std::string &path,
                                       const ObjectCopy &copy) {
        const std::shared_ptr<WorkspaceService> workspace = WorkspaceService::ofService(service);
        if (!workspace)
            return false;
        std::string error;
        // The file is written from the workspace itself; the form's copy is used further down for
        // its name alone. If writing fails, the hook stops here, and no password, description or
        // recent entry is stored for a file that was not saved.
        if (!workspace->saveTo(path, error)) {
            forms::showError(error);
            return false;
        }
        keepPasswords(*workspace, path);
        FileIdentity identity = identityOfFile(service.context(), path);
        // A new workspace saved into a cloud project becomes that project's
        // file once it is written.
        if (!identity.cloud)
            if (void *project = cloudProjectOfWorkingCopy(service)) {
                const std::string name = nameOfCopy(copy);
                // The first lookup ran before the project had adopted the file and found no cloud,
                // so the identity is taken again after a successful adoption. If adoption fails,
                // the file is still saved and is described by the first identity.
                if (cloud::projectAdoptWorkspaceFile(service.context(), project, path, name))
                    identity = identityOfFile(service.context(), path);
            }
        describeSavedFile(*workspace, service, identity, path);
        recents::addFile(service.context(), path, FormTypeChartsWorkspace);
        // Comes last, after the file is written and the working copy describes it, and is skipped
        // for a file that belongs to no cloud.
        if (identity.cloud)
            cloud::pushSavedFile(service.context(), identity.cloud);
        return true;
    };
    // A workspace given a path and marked as a local file by the program's
    // Save As is written to that file.
    definition->saveAsFileTarget = [](forms::FormService &service,
                                      const ObjectCopy &copy) -> std::optional<std::string> {
        // Chooses the target in this order: a workspace marked external goes to its own path, and
        // to no file if that path is empty; one not marked external goes to a new file of the
        // cloud project it lies in; without such a project there is no file target. A path on a
        // workspace that is not external is ignored.
        bool external = false;
        std::string path;
        for (const ObjectCopy::Property &property : copy.properties) {
            if (property.number == WorkspaceObjectProp::IsExternalWorkspace)
                if (const bool *value = std::get_if<bool>(&property.value))
                    external = *value;
            if (property.number == recents::FileProp::Path)
                if (const StoredText *value = std::get_if<StoredText>(&property.value))
                    path = value->bytes;
        }
        if (external)
            return path.empty() ? std::nullopt : std::optional<std::string>(path);
        // Moved into a cloud project by Save to Cloud: a new file of that
        // project's own folder.
        void *project = cloudProjectOfWorkingCopy(service);
        path = project ? cloud::projectNewWorkspaceFilePath(service.context(), project) : std::string();
        return path.empty() ? std::nullopt : std::optional<std::string>(path);
    };
    forms::defineFormType(FormTypeChartsWorkspace, std::move(*definition));
    forms::defineDesignRules(ChartsWorkspace, workspaceDesignRules());
}

// The workspaces of a context go with it, while the libraries they hold
// parts of are still loaded; at process exit it would be too late.
void releaseWorkspacesOf(const void *context)
{
    std::vector<std::shared_ptr<WorkspaceService>> gone; // destroyed outside the registry's lock
    {
        std::lock_guard locker(registryLock());
        auto &entries = registry();
        for (auto it = entries.begin(); it != entries.end();) {
            // The test for a missing workspace comes first, since context() cannot be asked of a
            // null pointer. Such empty entries are dropped along with those of the context.
            if (!it->second.workspace || it->second.workspace->context() == context) {
                gone.push_back(std::move(it->second.workspace));
                it = entries.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// The comma expression runs its calls from left to right while the library loads: the kinds exist
// before the form type that uses them, and the destroy hook is added last. The constant's value is
// of no interest; it is there to make the calls run.
const bool definedAtLoad =
    (ensureKinds(), defineChartsFormType(), Context::addDestroyHook(&releaseWorkspacesOf), true);

} // namespace

// ---- The registry ------------------------------------------------------------------------------------

std::shared_ptr<WorkspaceService> WorkspaceService::of(const void *context, const void *formService)
{
    if (!context || !formService)
        return nullptr;
    // The raw handle is looked up among the context's form services instead of being cast, so an
    // address that is not found there gives null.
    const std::shared_ptr<forms::FormService> service = forms::services::find(context, formService);
    if (!service || service->formType() != FormTypeChartsWorkspace)
        return nullptr;
    return ofService(*service);
}

// Finds the workspace of a form service, or makes it on first use. The form must already have a
// charts object, otherwise the result is null and no entry is made, so a later call can still
// succeed.
std::shared_ptr<WorkspaceService> WorkspaceService::ofService(forms::FormService &service)
{
    if (service.formType() != FormTypeChartsWorkspace)
        return nullptr;
    std::shared_ptr<forms::FormService> shared = std::static_pointer_cast<forms::FormService>(sharedObject(&service));
    if (!shared)
        return nullptr;
    KorObject *charts = nullptr;
    if (KorObject *form = service.formObject()) {
        // The store's lock covers just the reading of the handle and is released at the end of
        // this block, so it is not held together with the registry's lock taken below.
        std::shared_lock locker(ObjectStore::instance().lock());
        charts = static_cast<KorObject *>(handleValue(*form, FormProp::Charts));
    }
    if (!charts)
        return nullptr;
    std::vector<std::shared_ptr<WorkspaceService>> gone; // destroyed outside the registry's lock
    // Must stay declared after gone. Locals are destroyed in reverse order, so the registry is
    // unlocked before the collected workspaces are let go of; with the two lines swapped their
    // destructors would run under the lock.
    std::lock_guard locker(registryLock());
    auto &entries = registry();
    // Entries of closed form services are cleared out at each call, which is how their workspaces
    // come to be released without the form service having to report its end.
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.service.expired()) {
            gone.push_back(std::move(it->second.workspace));
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    RegistryEntry &entry = entries[&service];
    // A new entry has no workspace yet, and one whose weak pointer leads to a different service
    // does not belong to this one; both get a new workspace. For an existing entry the charts
    // object read above is not compared with the one it was made with.
    if (!entry.workspace || entry.service.lock() != shared) {
        entry.service = shared;
        entry.workspace = std::make_shared<WorkspaceService>(shared, charts);
    }
    return entry.workspace;
}

// Finds the workspace whose charts object is among the given containers. Entries with an expired
// service are passed over but left in place, and the first match in the map's order is taken. Null
// means that no open workspace matches.
std::shared_ptr<WorkspaceService> WorkspaceService::holding(const std::vector<const KorObject *> &containers)
{
    std::lock_guard locker(registryLock());
    for (const auto &[service, entry] : registry())
        if (entry.workspace && !entry.service.expired()
            && std::find(containers.begin(), containers.end(), entry.workspace->charts()) != containers.end())
            return entry.workspace;
    return nullptr;
}

WorkspaceService::WorkspaceService(const std::shared_ptr<forms::FormService> &service, KorObject *charts)
    : m_context(service->context()), m_service(service), m_charts(charts),
      m_relations(std::make_unique<RelationGraph>())
{
    // The hook is one for the whole process, not one per workspace; each construction sets the
    // same function again.
    dbtree::setSavedSecretsHook(&keepPromptedPasswords);
}

namespace detail {
// The hooks are atomic because setting and calling them is not guarded by a lock. Callers read the
// pointer once into a local and then test and call that local, so a change in between cannot turn
// a tested hook into null.
std::atomic<ServiceGoneHook> serviceGoneHook{nullptr};
std::atomic<ChartRenamedHook> chartRenamedHook{nullptr};
} // namespace detail

// The hook runs first, while the members of the workspace are still there to be looked at. The
// waiting responses are dropped next, and then the datasets that keepDataset took over and has not
// yet released are released.
WorkspaceService::~WorkspaceService()
{
    if (const detail::ServiceGoneHook hook = detail::serviceGoneHook)
        hook(this);
    dropResponses(*this);
    for (auto &[dataSource, datasets] : m_datasets) {
        for (void *dataset : datasets)
            resultset::releaseDataset(dataset);
    }
}

// ---- Routines of the window ---------------------------------------------------------------------------

void WorkspaceService::setAskPassword(KorPopAskConnPasswordDialogFn routine)
{
    std::lock_guard locker(m_routineLock);
    m_askPassword = routine;
}

KorPopAskConnPasswordDialogFn WorkspaceService::askPassword() const
{
    std::lock_guard locker(m_routineLock);
    return m_askPassword;
}

// A second call for the same routine replaces the first. A null routine may be stored and counts
// as no routine at all. The form and its ID are kept as given and handed back as the first two
// arguments of the call.
void WorkspaceService::setRoutine(Routine which, void *uiForm, std::int64_t formID, void *routine)
{
    std::lock_guard locker(m_routineLock);
    m_routines[int(which)] = WindowRoutine{uiForm, formID, routine};
}

// The slot holds an untyped pointer, and the kind of routine decides which signature it is called
// with. A routine must therefore be registered under the kind that matches its parameters;
// EndConnecting takes one more argument than the other two, the outcome as 1 or 0.
void WorkspaceService::callConnecting(Routine which, void *dataSource, void *server, bool connected)
{
    if (!dataSource || !server || !formService())
        return;
    WindowRoutine routine;
    {
        // The routine is copied under the lock and called after its release. It belongs to the
        // window and may run for long or set a routine itself, which would block on the same mutex
        // if it were still held.
        std::lock_guard locker(m_routineLock);
        const auto found = m_routines.find(int(which));
        if (found == m_routines.end() || !found->second.routine)
            return;
        routine = found->second;
    }
    if (which == Routine::EndConnecting)
        reinterpret_cast<ServerEndConnectingFn>(routine.routine)(routine.uiForm, routine.formID, dataSource, server,
                                                                 connected ? 1 : 0);
    else if (which == Routine::BeginConnecting || which == Routine::Closed)
        reinterpret_cast<ServerConnectingFn>(routine.routine)(routine.uiForm, routine.formID, dataSource, server);
}

bool WorkspaceService::callBrowseImage(std::string &path)
{
    WindowRoutine routine;
    {
        std::lock_guard locker(m_routineLock);
        const auto found = m_routines.find(int(Routine::BrowseImage));
        if (found == m_routines.end() || !found->second.routine || !formService())
            return false;
        routine = found->second;
    }
    void *vector = kor_stringVectorCreate();
    // Success takes both a nonzero return and at least one string in the vector. In all other
    // cases path keeps its former value.
    const bool chosen =
        reinterpret_cast<BrowseImageFn>(routine.routine)(routine.uiForm, routine.formID, vector) != 0 &&
        kor_stringVectorCount(vector) > 0;
    if (chosen)
        path = kor_stringVectorItem(vector, 0);
    // The vector belongs to this method and not to the routine, so it is freed on success and on
    // failure alike, after its first item has been taken.
    kor_stringVectorFree(vector);
    return chosen;
}

// Works as callBrowseImage does, with the current name as an extra input. The name is passed as a
// pointer into the caller's string, so the routine may rely on it during the call alone. newName
// changes only on a confirmed answer.
bool WorkspaceService::callRename(const std::string &currentName, std::string &newName)
{
    WindowRoutine routine;
    {
        std::lock_guard locker(m_routineLock);
        const auto found = m_routines.find(int(Routine::Rename));
        if (found == m_routines.end() || !found->second.routine || !formService())
            return false;
        routine = found->second;
    }
    void *vector = kor_stringVectorCreate();
    const bool confirmed = reinterpret_cast<RenameFn>(routine.routine)(routine.uiForm, routine.formID,
                                                                       currentName.c_str(), vector) != 0 &&
                           kor_stringVectorCount(vector) > 0;
    if (confirmed)
        newName = kor_stringVectorItem(vector, 0);
    kor_stringVectorFree(vector);
    return confirmed;
}

// ---- Notifications -----------------------------------------------------------------------------------

void WorkspaceService::post(const char *name, void *subject, std::vector<unsigned char> record)
{
    // The context is copied into a local so that the queued work does not capture this; the
    // workspace may be gone by the time the notification goes out. The name and the record move
    // into the lambda for the same reason. An empty record is delivered as a null info.
    const void *context = m_context;
    notifier().post([context, name = std::string(name), subject, record = std::move(record)]() mutable {
        NotificationHub::post(context, name, subject, record.empty() ? nullptr : record.data());
    });
}

// The info pointer is passed on without being held, so what it points at must still exist when the
// notifier gets to it. Where that is not certain, postHeldInfo keeps the info alive through its
// shared pointer until the notification has been delivered.
void WorkspaceService::postInfo(const char *name, void *subject, void *info)
{
    const void *context = m_context;
    notifier().post([context, name = std::string(name), subject, info] {
        NotificationHub::post(context, name, subject, info);
    });
}

void WorkspaceService::postHeldInfo(const char *name, void *subject, std::shared_ptr<void> info)
{
    const void *context = m_context;
    notifier().post([context, name = std::string(name), subject, info = std::move(info)] {
        NotificationHub::post(context, name, subject, info.get());
    });
}

void WorkspaceService::postValue(const char *name, void *subject, std::intptr_t value)
{
    // The number travels in the pointer argument itself. An observer has to convert the pointer
    // back to an integer and must not follow it.
    postInfo(name, subject, reinterpret_cast<void *>(value));
}

void WorkspaceService::postToObjectObservers(const char *name, void *object, std::shared_ptr<void> info)
{
    const void *context = m_context;
    notifier().post([context, name = std::string(name), object, info = std::move(info)] {
        NotificationHub::postToSubjectObservers(context, name, object, info.get());
    });
}

void WorkspaceService::postUndoInfo()
{
    // The 12 bytes hold the undo count at 0, the redo count at 4 and the modified flag at 8; bytes
    // 9 to 11 stay zero. With three steps to undo, one to redo and unsaved changes the fields read
    // 3, 1 and 1.
    std::vector<unsigned char> record(12, 0);
    const std::int32_t undo = undoCount();
    const std::int32_t redo = redoCount();
    std::memcpy(record.data(), &undo, 4);
    std::memcpy(record.data() + 4, &redo, 4);
    record[8] = modified() ? 1 : 0;
    post("UndoInfoChanged", m_charts, std::move(record));
}

// The record of a content notification: the object's handle, then its
// kind; a page diagram (none here).
std::vector<unsigned char> WorkspaceService::contentRecord(void *object) const
{
    // With 8-byte pointers the handle fills bytes 0 to 7 and the kind bytes 8 to 11. The remaining
    // 12 bytes stay zero, which says that there is no page diagram.
    std::vector<unsigned char> record(24, 0);
    std::memcpy(record.data(), &object, sizeof object);
    const std::int32_t kind = std::int32_t(kindOf(object));
    std::memcpy(record.data() + 8, &kind, 4);
    return record;
}

void WorkspaceService::showContent(void *object)
{
    post("ChartsObjectNewContentUpdated", m_charts, contentRecord(object));
}

// Called after an edit has been made, with notification null where no specific one applies. The
// last step takes its owning pointer through weak_from_this, which gives null rather than throwing
// when no shared pointer owns the workspace.
void WorkspaceService::announceEdit(void *object, const char *notification)
{
    std::lock_guard locker(m_editLock); // the three go out in the order of the edits
    // Whoever hears of the edit reads the names of the uses as they now are.
    const std::vector<void *> related = writeUseNames(*this);
    post("ChartsChanged", m_charts);
    if (notification)
        post(notification, m_charts, contentRecord(object));
    postUndoInfo();
    // The validity changes go to the windows of the workspace and to the
    // designers of the objects whose validity changed.
    validity::announceChanges(*this);
    // The windows that show what an object uses or what uses it (relation
    // trees, the list's columns, the chart list's marks) hear of it as of a
    // fetch of the objects whose uses the edit changed.
    fetchRelations(weak_from_this().lock(), related);
}

// ---- Handles -----------------------------------------------------------------------------------------

namespace {

// One held object that is wanted: the type it must have, and the property of the holder that is to
// point at it.
struct HeldList {
    std::uint32_t type;
    std::int32_t handleProperty;
};

// Gives object the criteria lists (or other held objects) it holds in
// heldProperty, one per entry of wanted and in that order (the n-th list of a type is the n-th entry of
// that type), making those it lacks, and points each handle property at
// its list.
void holdCriteriaLists(KorObject &object, std::int32_t heldProperty, std::initializer_list<HeldList> wanted)
{
    // The filter kinds must be defined before the lists are created further down. The work then
    // goes in three steps: find what is missing under a shared lock, create it with no lock held,
    // and attach it under the exclusive lock.
    filters::ensureKinds();
    std::vector<std::size_t> missing;
    {
        std::shared_lock store(ObjectStore::instance().lock());
        const ObjectElements *held = listValue(object, heldProperty);
        if (!held)
            return;
        std::size_t index = 0;
        for (const HeldList &list : wanted) {
            // Counts the earlier wishes for the same type; an entry is missing if the object holds
            // no more lists of that type than that. Take a chart that wants Filters, Filters,
            // Sorts and holds one Filters list: the first entry has 1 against 0 and is present,
            // the second has 1 against 1 and is missing, and Sorts has 0 against 0 and is missing.
            const auto before = std::count_if(wanted.begin(), wanted.begin() + index,
                                              [&](const HeldList &other) { return other.type == list.type; });
            const auto have = std::count_if(held->begin(), held->end(),
                                            [&](const auto &item) { return item->type() == list.type; });
            if (have <= before)
                missing.push_back(index);
            ++index;
        }
    }
    std::vector<std::shared_ptr<KorObject>> made;
    for (std::size_t index : missing)
        made.push_back(ObjectStore::create((wanted.begin() + index)->type, &object));
    std::unique_lock store(ObjectStore::instance().lock());
    // Fetched again because the lock was released while the new lists were created, and the
    // earlier pointer may no longer hold.
    ObjectElements *held = listValue(object, heldProperty);
    if (!held)
        return;
    for (auto &item : made)
        held->push_back(item);
    // Marks the lists that already serve an entry, so that two entries of one type get two
    // different lists. In the chart example the first Filters entry takes the list that was there
    // and the second takes the one just made.
    std::vector<bool> taken(held->size(), false);
    for (const HeldList &list : wanted) {
        for (std::size_t i = 0; i < held->size(); ++i) {
            if (!taken[i] && (*held)[i]->type() == list.type) {
                taken[i] = true;
                setHandleValue(object, list.handleProperty, (*held)[i].get());
                break;
            }
        }
    }
}

} // namespace

void holdFieldDataFormat(KorObject &field)
{
    // Fields of other types hold no data format of their own and are left untouched, so callers
    // may pass any custom field.
    if (field.type() == ChartsDataSourceCustomChangeTypeField)
        holdCriteriaLists(field, ChangeTypeProp::HeldDataFormat, {{ChartsFieldDataFormat, ChangeTypeProp::DataFormat}});
}

void WorkspaceService::fixHandles(KorObject *object) { fixHandles(object, nullptr); }

// Recomputes the handles inside an object from what is stored about it: UUIDs for data sources and
// charts, and held lists for criteria, formats and joins. It takes the store's lock itself, so the
// caller must not hold it. Passing ids saves building an index of the whole workspace; without it
// a chart or a dashboard builds its own.
void WorkspaceService::fixHandles(KorObject *object, const WorkspaceIds *ids)
{
    if (!object)
        return;
    const std::uint32_t type = object->type();
    if (type == libkorInterface::Charts) {
        // The children are collected first and visited after the lock is released, because the
        // nested calls lock the store exclusively and a shared_mutex must not be locked twice by
        // one thread.
        std::vector<KorObject *> children;
        std::optional<WorkspaceIds> all;
        {
            std::shared_lock store(ObjectStore::instance().lock());
            for (std::int32_t list : {ChartsProp::DataSources, ChartsProp::ChartList, ChartsProp::Dashboards}) {
                if (const ObjectElements *objects = listValue(*object, list)) {
                    for (const std::shared_ptr<KorObject> &item : *objects)
                        children.push_back(item.get());
                }
            }
            // The index is built once for the whole workspace and outlives the loop below, so a
            // workspace with many charts is not indexed again for each of them.
            all.emplace(*object);
        }
        for (KorObject *child : children)
            fixHandles(child, &*all);
        return;
    }
    if (type == ChartsDataSource) {
        std::vector<KorObject *> customs;
        {
            std::shared_lock store(ObjectStore::instance().lock());
            if (const ObjectElements *fields = listValue(*object, DataSourceProp::CustomFields))
                for (const auto &field : *fields)
                    customs.push_back(field.get());
        }
        for (KorObject *field : customs)
            holdFieldDataFormat(*field);
        {
            // Read from a file saved while edits of its lists waited: the
            // file's lists are the applied ones, the edited ones beside them.
            std::unique_lock store(ObjectStore::instance().lock());
            ObjectElements *edited = listValue(*object, DataSourceProp::PendingCriteria);
            ObjectElements *held = listValue(*object, DataSourceProp::HeldCriteria);
            ObjectElements *applied = listValue(*object, DataSourceProp::AppliedCriteria);
            // An empty list of waiting edits means that none were saved, and the held lists stay
            // as they are. The exchange has to precede holdCriteriaLists, so that the handles for
            // filters, sorts and projections point at the edited lists and not at the applied
            // ones.
            if (edited && held && applied && !edited->empty()) {
                *applied = std::move(*held);
                *held = std::move(*edited);
                edited->clear();
                setBoolValue(*object, DataSourceProp::CriteriaPending, true);
            }
        }
        holdCriteriaLists(*object, DataSourceProp::HeldCriteria,
                          {{Filters, DataSourceProp::Filters},
                           {Sorts, DataSourceProp::Sorts},
                           {Projections, DataSourceProp::Projections}});
        std::unique_lock store(ObjectStore::instance().lock());
        if (ObjectElements *servers = listValue(*object, DataSourceProp::WorkspaceServers)) {
            for (const auto &server : *servers)
                korlib::servers::activateHeldSettingsLocked(*server);
        }
        if (ObjectElements *nodes = listValue(*object, DataSourceProp::Nodes)) {
            for (const auto &node : *nodes) {
                // A node's join is its first held one. Without any the handle is set to null, so
                // that no earlier address remains in it.
                const ObjectElements *join = listValue(std::as_const(*node), NodeProp::HeldJoin);
                setHandleValue(*node, NodeProp::Join, join && !join->empty() ? join->front().get() : nullptr);
            }
        }
        return;
    }
    if (type == ChartsChart || type == ChartsDashboard) {
        std::unique_lock store(ObjectStore::instance().lock());
        // Has to live as long as ids is used, since ids may point into it. It is filled under the
        // store's lock and only if the caller brought no index.
        std::optional<WorkspaceIds> own;
        if (!ids)
            ids = &own.emplace(*m_charts);
        if (type == ChartsChart) {
            setHandleValue(*object, ChartProp::DataSource,
                           ids->dataSources.findNamedBy(*object, ChartProp::DataSourceUUID));
            // holdCriteriaLists locks the store itself, so the lock has to be given up first or
            // the thread would wait for itself.
            store.unlock();
            // The order of the two Filters entries carries meaning: the first held list of that
            // type becomes Filters and the second HavingFilters. Swapping the entries would
            // exchange the two for charts already stored.
            holdCriteriaLists(*object, ChartProp::HeldCriteria,
                              {{Filters, ChartProp::Filters},
                               {Filters, ChartProp::HavingFilters},
                               {Sorts, ChartProp::Sorts}});
            return;
        }
        if (ObjectElements *pages = listValue(*object, DashboardProp::Pages)) {
            for (const auto &page : *pages) {
                if (ObjectElements *items = listValue(*page, PageProp::Objects)) {
                    for (const auto &item : *items)
                        setHandleValue(*item, PageObjectProp::SourceChart,
                                       ids->charts.findNamedBy(*item, PageObjectProp::ChartUUID));
                }
            }
        }
    }
}

// ---- Source connections ------------------------------------------------------------------------------

KorObject *WorkspaceService::owner() const
{
    // The holder that uses the form service comes first; without a service or a holder the local
    // project of the context stands in. Linked connections are looked up among the children of
    // this object.
    if (const std::shared_ptr<forms::FormService> service = formService()) {
        if (void *holder = service->usingHolder())
            return static_cast<KorObject *>(holder);
    }
    return dbtree::localProjectOf(m_context);
}

namespace {

// The connection among a project's that a data source links by name.
KorObject *linkedServerLocked(const ObjectElements *projectServers, const std::string &name)
{
    // A project's children can be of other kinds than servers, so the type is tested along with
    // the name. A null list gives null. The caller holds the store's lock for as long as it uses
    // the result.
    if (projectServers)
        for (const auto &server : *projectServers)
            if (kinds::isServer(server->type()) && textValue(*server, dbtree::ServerProp::Name) == name)
                return server.get();
    return nullptr;
}

const ObjectElements *projectServersLocked(KorObject *project)
{
    // The project pointer is obtained before the lock is taken, so its presence in the store is
    // checked before it is followed.
    return project && ObjectStore::instance().findLocked(project) ? listValue(*project, dbtree::ProjectProp::Children)
                                                                 : nullptr;
}

// The entry of list named name.
std::shared_ptr<KorObject> namedIn(const ObjectElements *list, const std::string &name)
{
    // Returns a shared pointer, so the entry stays alive after the lock is released or the list is
    // replaced.
    if (list)
        for (const auto &server : *list)
            if (textValue(*server, dbtree::ServerProp::Name) == name)
                return server;
    return nullptr;
}

} // namespace

bool isLostServerLocked(const KorObject &server)
{
    if (server.type() == Server_UNKNOWN)
        return true;
    const KorObject *dataSource = server.parent();
    if (!dataSource || dataSource->type() != ChartsDataSource)
        return false;
    const ObjectElements *lost = listValue(*dataSource, DataSourceProp::DanglingServers);
    return lost && std::any_of(lost->begin(), lost->end(), [&](const auto &item) { return item.get() == &server; });
}

// Refreshes what each data source keeps about its linked connections, so that a connection can
// still be rebuilt when the project no longer has it. The settings are read as text under a shared
// lock, made into objects with no lock held, and put in place under the exclusive lock.
void WorkspaceService::keepLinkedServerSettings()
{
    struct Linked {
        std::string name;
        std::string text; // empty: the project lacks it
    };
    struct Kept {
        KorObject *dataSource;
        std::vector<Linked> linked;
    };
    std::vector<Kept> all;
    KorObject *project = owner();
    {
        std::shared_lock store(ObjectStore::instance().lock());
        const ObjectElements *projectServers = projectServersLocked(project);
        if (const ObjectElements *dataSources = listValue(*m_charts, ChartsProp::DataSources))
            for (const auto &dataSource : *dataSources) {
                Kept kept{dataSource.get(), {}};
                for (const std::string &name : textListValue(*dataSource, DataSourceProp::LinkedServerNames)) {
                    const KorObject *server = linkedServerLocked(projectServers, name);
                    kept.linked.push_back({name, server ? connectionTextLocked(*server) : std::string()});
                }
                all.push_back(std::move(kept));
            }
    }
    for (const Kept &kept : all) {
        std::vector<std::shared_ptr<KorObject>> made(kept.linked.size());
        for (std::size_t i = 0; i < made.size(); ++i)
            if (!kept.linked[i].text.empty())
                if (const std::optional<ObjectCopy> copy = readConnectionText(kept.linked[i].text))
                    made[i] = forms::make(*copy, kept.dataSource);
        ObjectElements replaced; // let go of after the lock
        std::unique_lock store(ObjectStore::instance().lock());
        // The data source may have been removed while the copies were made, so it is looked up
        // again before it is used.
        ObjectElements *list =
            ObjectStore::instance().findLocked(kept.dataSource)
                ? listValue(*kept.dataSource, DataSourceProp::LinkedServerSettings)
                : nullptr;
        if (!list)
            continue;
        ObjectElements next;
        // A fresh copy goes before the one kept earlier, and a name with neither is left out. With
        // A still in the project, B gone but kept before, and C known nowhere, the result is the
        // new A and the old B. Entries whose name is no longer linked drop out.
        for (std::size_t i = 0; i < made.size(); ++i)
            if (std::shared_ptr<KorObject> entry = made[i] ? made[i] : namedIn(list, kept.linked[i].name))
                next.push_back(std::move(entry));
        // Has to follow the loop, which still searches the old list for earlier copies.
        replaced.swap(*list);
        *list = std::move(next);
    }
}

std::vector<SourceServer> WorkspaceService::sourceServers(KorObject *dataSource)
{
    std::vector<SourceServer> result;
    if (!dataSource)
        return result;
    KorObject *project = owner();
    std::vector<std::string> missing;
    std::vector<std::shared_ptr<KorObject>> known; // what the file kept of each missing one
    {
        std::shared_lock store(ObjectStore::instance().lock());
        if (!ObjectStore::instance().findLocked(dataSource))
            return result;
        if (const ObjectElements *servers = listValue(*dataSource, DataSourceProp::WorkspaceServers)) {
            for (const auto &server : *servers)
                result.push_back({server.get(), ChartsDataSourceServerOwnershipWorkspace,
                                  textValue(*server, dbtree::ServerProp::Name)});
        }
        const ObjectElements *projectServers = projectServersLocked(project);
        const ObjectElements *dangling = listValue(*dataSource, DataSourceProp::DanglingServers);
        const ObjectElements *kept = listValue(*dataSource, DataSourceProp::LinkedServerSettings);
        for (const std::string &name : textListValue(*dataSource, DataSourceProp::LinkedServerNames)) {
            if (KorObject *found = linkedServerLocked(projectServers, name))
                result.push_back({found, ChartsDataSourceServerOwnershipCurrentProject, name});
            else if (const std::shared_ptr<KorObject> lost = namedIn(dangling, name))
                result.push_back({lost.get(), ChartsDataSourceServerOwnershipDangling, name});
            else {
                missing.push_back(name);
                // Kept in step with missing, with a null entry where the file kept nothing, so
                // that both can be read by the same index below.
                known.push_back(namedIn(kept, name));
            }
        }
    }
    if (missing.empty())
        return result;
    // Stand-ins for connections that the project no longer has: of their
    // system, with the settings the file kept of them, where it kept any.
    std::vector<std::shared_ptr<KorObject>> made;
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const std::optional<ObjectCopy> copy = known[i] ? forms::copyOf(known[i].get()) : std::nullopt;
        made.push_back(copy ? forms::make(*copy, dataSource) : ObjectStore::create(Server_UNKNOWN, dataSource));
    }
    // One that ran on a profile of its own tells that profile, as it did in
    // the project.
    std::vector<std::shared_ptr<KorObject>> defaults;
    for (const std::shared_ptr<KorObject> &server : made)
        defaults.push_back(server->type() != Server_UNKNOWN ? korlib::servers::defaultsBesideKeptProfile(*server)
                                                            : nullptr);
    {
        std::unique_lock store(ObjectStore::instance().lock());
        ObjectElements *dangling = listValue(*dataSource, DataSourceProp::DanglingServers);
        const ObjectElements *nodes = listValue(*dataSource, DataSourceProp::Nodes);
        for (std::size_t i = 0; i < made.size(); ++i) {
            setTextValue(*made[i], dbtree::ServerProp::Name, missing[i]);
            setTextValue(*made[i], dbtree::ServerProp::DisplayName, missing[i]);
            if (made[i]->type() != Server_UNKNOWN) {
                korlib::servers::activateHeldSettingsLocked(*made[i]);
                korlib::servers::runOnKeptProfileLocked(*made[i], defaults[i]);
            }
            // The tables read through the lost connection remember its
            // database system where the file kept it: whatever takes its
            // place must read them the same way.
            for (std::size_t n = 0; made[i]->type() == Server_UNKNOWN && nodes && n < nodes->size(); ++n) {
                const KorObject &node = *(*nodes)[n];
                // The number comes from stored data, so it is checked to lie above ccUnknown and
                // below the count of types before it is narrowed. The first table of this
                // connection with a usable type settles it, and the search ends there.
                const std::int64_t connType = intValue(node, NodeProp::ServerConnType);
                if (textValue(node, NodeProp::ServerName) == missing[i] && connType > ccUnknown &&
                    connType < std::int64_t(TCCConnTypeCount)) {
                    made[i]->setConnectionFacts({std::uint32_t(connType), 0, 0});
                    break;
                }
            }
            if (dangling)
                dangling->push_back(made[i]);
        }
    }
    return sourceServers(dataSource);
}

void *WorkspaceService::serverNamed(KorObject *dataSource, const std::string &name)
{
    for (const SourceServer &server : sourceServers(dataSource)) {
        if (server.name == name)
            return server.handle;
    }
    return nullptr;
}

// ---- Working copies ----------------------------------------------------------------------------------

void WorkspaceService::handOut(void *copy, WorkingCopyKind kind, std::shared_ptr<KorObject> object,
                               KorObject *dataSource, KorObject *original)
{
    // The record is found again by the address of the copy and shares ownership of the object, so
    // the object lives at least until the record is ended. Handing out the same address again
    // replaces the earlier record.
    std::lock_guard locker(m_copyLock);
    m_copies[copy] = WorkingCopy{kind, std::move(object), dataSource, original};
}

// Ends a copy exactly once: the record moves out to the caller, who then decides what becomes of
// the object. A copy of another kind is refused and stays open. The inner block releases the lock
// before the error is shown.
std::optional<WorkspaceService::WorkingCopy> WorkspaceService::endCopy(void *copy, WorkingCopyKind kind)
{
    {
        std::lock_guard locker(m_copyLock);
        const auto found = m_copies.find(copy);
        if (found != m_copies.end() && found->second.kind == kind) {
            WorkingCopy record = std::move(found->second);
            m_copies.erase(found);
            return record;
        }
    }
    forms::showError("A working copy of the workspace was ended that is not open: it was never handed out, or "
                     "it has been confirmed or cancelled already. The call was refused.");
    return std::nullopt;
}

// Gives a duplicate of the record and leaves the copy open. The duplicate shares ownership, so the
// object stays alive for the caller even if another thread ends the copy meanwhile.
std::optional<WorkspaceService::WorkingCopy> WorkspaceService::openCopy(void *copy, WorkingCopyKind kind) const
{
    std::lock_guard locker(m_copyLock);
    const auto found = m_copies.find(copy);
    if (found == m_copies.end() || found->second.kind != kind)
        return std::nullopt;
    return found->second;
}

std::int32_t WorkspaceService::openCopies() const
{
    std::lock_guard locker(m_copyLock);
    return std::int32_t(m_copies.size());
}

// ---- Data --------------------------------------------------------------------------------------------

void WorkspaceService::keepDataset(KorObject *dataSource, void *dataset)
{
    // The workspace takes over the dataset and releases it later, here or in its destructor. The
    // latest two per data source are kept: after datasets 1, 2 and 3 have come in, 1 is released
    // and 2 and 3 remain. Releasing waits until the lock is free.
    std::vector<void *> released;
    {
        std::lock_guard locker(m_datasetLock);
        std::vector<void *> &kept = m_datasets[dataSource];
        kept.push_back(dataset);
        // The one shown before stays readable while the window switches.
        while (kept.size() > 2) {
            released.push_back(kept.front());
            kept.erase(kept.begin());
        }
    }
    for (void *old : released)
        resultset::releaseDataset(old);
}

// The dataset stays the property of the workspace. A handle obtained here is released once two
// newer datasets of the same data source have been kept, so it should not be stored for long.
void *WorkspaceService::latestDataset(const void *dataSource) const
{
    std::lock_guard locker(m_datasetLock);
    const auto found = m_datasets.find(dataSource);
    return found == m_datasets.end() || found->second.empty() ? nullptr : found->second.back();
}

namespace detail {
void postDataWork(std::function<void()> work) { dataWorker().post(std::move(work)); }

void setServiceGoneHook(ServiceGoneHook hook) { serviceGoneHook = hook; }

void setChartRenamedHook(ChartRenamedHook hook) { chartRenamedHook = hook; }

void chartRenamed(WorkspaceService &service, void *chart, const std::string &oldName)
{
    if (const ChartRenamedHook hook = chartRenamedHook)
        hook(service, chart, oldName);
}
} // namespace detail

} // namespace korlib::workspace
