/*
 * Maintains the list of recently opened places together with a parallel list of file objects for
 * those that are files. A change copies the list into plain entries, edits and caps the copy,
 * rebuilds both lists around the objects already there, writes the file, and finally announces the
 * result. changeLock spans all of that but the announcement, while the store's lock is held only
 * for short reads and for the commit. Restoring rebuilds the lists without writing or announcing.
 * The second half opens recents: it posts a jump record and keeps any follow-up object alive until
 * the program frees it.
 */
#include "Recents.h"
#include "files/AtomicFile.h"

#include "KorInterface.h"
#include "cloud/CloudSync.h"
#include "forms/FormProfiles.h"
#include "forms/FormTypes.h"
#include "notify/NotificationHub.h"
#include "recovery/AutoSaveRecovery.h"
#include "store/Context.h"
#include "store/LocalProjectFile.h"
#include "store/ObjectKinds.h"
#include "text/LocalTimeText.h"
#include "tree/ListNotifications.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <system_error>

namespace korlib::recents {

using namespace libkorInterface;
namespace fs = std::filesystem;
using K = PropertyKind;
using dbtree::listOf;
using dbtree::textOf;

namespace {

// The recents file borrows the profile document's format, as the local
// project's file does.
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;
constexpr const char *DocumentName = "Recents";
namespace StoredProp {
// Three parallel lists, joined by index. Names are not stored: replaceLists works them out again
// from the path.
enum : std::int32_t { Paths = 1, FormTypes = 2, FormLevels = 3 };
}

// Changes of the recents, one at a time, so that the lists and the file
// never disagree on the order.
std::mutex &changeLock()
{
    static std::mutex lock;
    return lock;
}

// Follow-up information handed to the program, alive until it lets go.
struct HandedOut {
    std::mutex lock;
    // These references own the follow-up objects, whose raw pointers the program holds;
    // freeFollowUp drops them.
    ObjectElements objects;
};
HandedOut &handedOut()
{
    static HandedOut made;
    return made;
}

std::vector<PropertyDefinition> jumpProperties()
{
    // Serves both to define the kind and, through adopt, to complete existing jumps. JumpLists
    // reaches it through adoptJump, so a property added here reaches the jumps of its lists too.
    return {{JumpProp::Name, K::Text},          {JumpProp::Description, K::Text},
            {JumpProp::FormType, K::Int32},     {JumpProp::SerializedObjectType, K::Int32},
            {JumpProp::JumpFollowUpInfo, K::Handle}, {JumpProp::Object, K::Handle},
            {JumpProp::FormLevel, K::Int32},    {JumpProp::Path, K::Text},
            {JumpProp::ObjectId, K::Text}};
}

std::vector<PropertyDefinition> fileProperties()
{
    return {{FileProp::Name, K::Text},       {FileProp::DisplayName, K::Text}, {FileProp::VirtualGroup, K::Handle},
            {FileProp::FileSize, K::Int64},  {FileProp::CreateTime, K::Text},  {FileProp::ModifyTime, K::Text},
            {FileProp::AccessTime, K::Text}, {FileProp::Path, K::Text},        {FileProp::IsCloudObject, K::Bool}};
}

std::vector<PropertyDefinition> followUpProperties()
{
    return {{FollowUpProp::Path, K::Text}, {FollowUpProp::ObjectId, K::Text}, {FollowUpProp::FormType, K::Int32}};
}

void ensureKinds()
{
    static std::once_flag once;
    // Runs once per process, on whichever thread comes first; the others wait until the kinds are
    // there.
    std::call_once(once, [] {
        const std::pair<std::uint32_t, std::vector<PropertyDefinition>> wanted[] = {
            {JumpRecent, jumpProperties()},
            {ChartsWorkspace, fileProperties()},
            {ProfileJumpFollowUpInfo, followUpProperties()}};
        // A kind defined elsewhere keeps its own description, which may lack some of these
        // properties. That is why objects still pass through adopt before they are written.
        for (const auto &[type, properties] : wanted)
            if (!kinds::of(type))
                kinds::define(type, ObjectKind{properties, {}, nullptr});
    });
}

// Gives object the properties when its kind (described elsewhere) lacks
// any of them. The caller holds the store's lock exclusively.
void adopt(KorObject &object, const std::vector<PropertyDefinition> &properties)
{
    // One missing property replaces the whole set, and the values the object had go with the old
    // one. Callers therefore adopt first and set afterwards; once the object is complete, a
    // further call changes nothing.
    for (const PropertyDefinition &definition : properties)
        if (!object.properties().find(definition.number)) {
            object.properties() = PropertySet(properties);
            return;
        }
}

template <class T> void setValue(KorObject &object, std::int32_t property, T value)
{
    // A missing slot or one of another type is passed over without a sign, so T must be exactly
    // the stored type; hence the casts to std::int32_t and std::int64_t at the callers.
    if (StoredValue *slot = object.properties().change(property))
        if (T *typed = std::get_if<T>(slot))
            *typed = std::move(value);
}

template <class T> T valueOf(KorObject &object, std::int32_t property, T otherwise = T())
{
    if (const StoredValue *slot = object.properties().find(property))
        if (const T *typed = std::get_if<T>(slot))
            return *typed;
    return otherwise;
}

KorObject *productOf(const void *context)
{
    // Null for an unknown context and for one without a product context, which callers treat as
    // nothing to do. The kinds are set up here, before any caller touches the lists.
    const Context *found = Context::find(context);
    if (!found || !found->productContext())
        return nullptr;
    dbtree::ensureKinds();
    dbtree::adoptProductContext(found->productContext());
    ensureKinds();
    return found->productContext();
}

std::string timeText(fs::file_time_type when)
{
    // The file clock may count in another unit than the system clock, so the time is cast to the
    // system clock's before it is formatted.
    return localTimeText(std::chrono::time_point_cast<std::chrono::system_clock::duration>(
        std::chrono::file_clock::to_sys(when)));
}

std::string normalised(const std::string &path)
{
    // Recents are matched by comparing path text, so one file must have one spelling. From
    // /home/u, "docs/../a.x" becomes "/home/u/a.x". The clean-up is textual: links are not
    // followed, and the file need not exist.
    std::error_code error;
    const fs::path absolute = fs::absolute(fs::path(path), error);
    return (error ? fs::path(path) : absolute).lexically_normal().string();
}

// One recent as it stands in the lists.
struct Entry {
    std::string path; // empty for an object that is no file
    void *object = nullptr;
    std::uint32_t objectType = 0;
    std::string name;
    std::int32_t formType = 0;
    std::int32_t formLevel = 0;
};

// The recents of product in order. The caller holds the store's lock.
std::vector<Entry> entriesLocked(KorObject &product)
{
    // Returns copies, so the caller can let go of the store's lock before editing them.
    std::vector<Entry> entries;
    if (ObjectElements *jumps = listOf(product, dbtree::ContextProp::Recents)) {
        for (const std::shared_ptr<KorObject> &jump : *jumps) {
            Entry entry;
            entry.path = textOf(*jump, JumpProp::Path);
            entry.object = valueOf<HandleRef>(*jump, JumpProp::Object).handle;
            entry.objectType = std::uint32_t(valueOf<std::int32_t>(*jump, JumpProp::SerializedObjectType));
            entry.name = textOf(*jump, JumpProp::Name);
            entry.formType = valueOf<std::int32_t>(*jump, JumpProp::FormType);
            entry.formLevel = valueOf<std::int32_t>(*jump, JumpProp::FormLevel);
            entries.push_back(std::move(entry));
        }
    }
    return entries;
}

std::string describe(std::uint32_t formType)
{
    // Workspace windows use the wording of the recovery code; the rest take the name of their form
    // type.
    if (formType == FormTypeChartsWorkspace)
        return recovery::WorkspaceDescription;
    return std::string(forms::formTypeName(formType));
}

// Replaces the lists of product with entries (already in order, capped):
// a jump per entry, and a file object per entry with a path. Objects of a
// file that stays listed keep their handles.
void replaceLists(const void *context, KorObject &product, const std::vector<Entry> &entries)
{
    // Both vectors run parallel to entries, with a null file for an entry that has no path.
    std::vector<std::shared_ptr<KorObject>> jumps;
    std::vector<std::shared_ptr<KorObject>> files;
    {
        // Reuse what is listed: by path for files, by object otherwise.
        ObjectElements oldJumps;
        // These copies share ownership, so the old objects stay alive while they are matched
        // without a continuous lock.
        ObjectElements oldFiles;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            if (ObjectElements *list = listOf(product, dbtree::ContextProp::Recents))
                oldJumps = *list;
            if (ObjectElements *list = listOf(product, dbtree::ContextProp::RecentCharts))
                oldFiles = *list;
        }
        for (const Entry &entry : entries) {
            std::shared_ptr<KorObject> jump;
            std::shared_ptr<KorObject> file;
            {
                // Locked anew for each entry and released before ObjectStore::create is called
                // below.
                std::shared_lock locker(ObjectStore::instance().lock());
                // Entries without a path all compare equal on the empty text, so for them the
                // object's handle decides. For an entry with a path, the path alone is enough.
                for (const auto &old : oldJumps)
                    if (old && textOf(*old, JumpProp::Path) == entry.path &&
                        (!entry.path.empty() || valueOf<HandleRef>(*old, JumpProp::Object).handle == entry.object)) {
                        jump = old;
                        break;
                    }
                if (!entry.path.empty())
                    for (const auto &old : oldFiles)
                        if (old && textOf(*old, FileProp::Path) == entry.path) {
                            file = old;
                            break;
                        }
            }
            if (!jump)
                jump = ObjectStore::create(JumpRecent, &product);
            if (!entry.path.empty() && !file)
                file = ObjectStore::create(ChartsWorkspace, &product);
            jumps.push_back(jump);
            // Pushed even when null, to keep the index in step with entries.
            files.push_back(file);
        }
    }
    // A cloud workspace is listed by the name its project gives it; looked
    // up before the store is locked for the change.
    std::vector<std::string> names(entries.size());
    // Where this gives an empty name, describeFile falls back to the file's stem.
    for (std::size_t index = 0; index < entries.size(); ++index)
        if (!entries[index].path.empty())
            names[index] = cloud::cloudWorkspaceName(context, entries[index].path);
    dbtree::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *jumpList = listOf(product, dbtree::ContextProp::Recents);
        ObjectElements *fileList = listOf(product, dbtree::ContextProp::RecentCharts);
        // Both lists are replaced or neither is, so they cannot drift apart.
        if (!jumpList || !fileList)
            return;
        // The program may still hold handles of recents that go; they live
        // as long as the context.
        for (const auto &old : *jumpList)
            if (std::find(jumps.begin(), jumps.end(), old) == jumps.end())
                garbage.push_back(old);
        // Only files that are no longer listed go to garbage; a reused one is about to be listed
        // again.
        for (const auto &old : *fileList)
            if (std::find(files.begin(), files.end(), old) == files.end())
                garbage.push_back(old);
        // The reused objects survive this because jumps and files hold references to them.
        jumpList->clear();
        fileList->clear();
        for (std::size_t index = 0; index < entries.size(); ++index) {
            const Entry &entry = entries[index];
            KorObject &jump = *jumps[index];
            adopt(jump, jumpProperties());
            // For a file the handle in the entry gives way to the listed file object's. A restored
            // entry or one from addFile has no handle at all, so this is where it gets one.
            void *object = entry.object;
            if (files[index]) {
                adopt(*files[index], fileProperties());
                describeFile(*files[index], entry.path, names[index]);
                fileList->push_back(files[index]);
                object = files[index].get();
            }
            // Read back from the file object, so this has to follow describeFile; it makes the
            // jump and its file show the same name.
            dbtree::setText(jump, JumpProp::Name,
                            files[index] ? textOf(*files[index], FileProp::Name) : entry.name);
            dbtree::setText(jump, JumpProp::Description, describe(std::uint32_t(entry.formType)));
            setValue(jump, JumpProp::FormType, entry.formType);
            setValue(jump, JumpProp::FormLevel, entry.formLevel);
            // An entry with a path is recorded as a workspace, whatever type it carried.
            setValue(jump, JumpProp::SerializedObjectType,
                     std::int32_t(files[index] ? std::uint32_t(ChartsWorkspace) : entry.objectType));
            setValue(jump, JumpProp::Object, HandleRef{object});
            dbtree::setText(jump, JumpProp::Path, entry.path);
            jumpList->push_back(jumps[index]);
        }
    });
}

bool write(const std::vector<Entry> &entries, std::string &error)
{
    forms::ObjectCopy document;
    document.type = libkorInterface::Context;
    std::vector<StoredText> paths;
    std::vector<std::int32_t> formTypes;
    std::vector<std::int32_t> formLevels;
    for (const Entry &entry : entries) {
        // An object known only by its handle cannot be found again in a later run. Skipping it in
        // all three lists at once keeps them aligned.
        if (entry.path.empty())
            continue;
        paths.push_back({entry.path, false});
        formTypes.push_back(entry.formType);
        formLevels.push_back(entry.formLevel);
    }
    document.properties.push_back({StoredProp::Paths, std::move(paths), {}});
    document.properties.push_back({StoredProp::FormTypes, std::move(formTypes), {}});
    document.properties.push_back({StoredProp::FormLevels, std::move(formLevels), {}});
    const std::string path = filePath();
    std::error_code ignored;
    // A failure here shows up in the write that follows.
    korlib::files::makeFolders(fs::path(path).parent_path(), ignored);
    return forms::profiles::write(path, DocumentFormType, DocumentName, document, error);
}

// Changes the recents of context with change (over the current entries),
// caps them, writes the file when files changed, and announces the lists.
void change(const void *context, const std::function<bool(std::vector<Entry> &)> &edit)
{
    KorObject *product = productOf(context);
    if (!product)
        return;
    {
        // Covers the read, the edit, the lists and the file, so that the file left behind is the
        // one of the latest change.
        std::lock_guard serial(changeLock());
        std::vector<Entry> entries;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            entries = entriesLocked(*product);
        }
        // A declined edit ends here: no list is rebuilt, no file written and nothing announced.
        if (!edit(entries))
            return;
        // Cuts from the end, where the oldest entries are, since putFirst adds at the front.
        // Entries without a path count towards the limit too, although the file leaves them out.
        if (entries.size() > MaxRecents)
            entries.resize(MaxRecents);
        replaceLists(context, *product, entries);
        std::string error;
        // A recents file that cannot be written costs the user only the
        // list at the next start; the run goes on with it.
        write(entries, error);
    }
    // Outside changeLock, because a receiver may well change the recents again, and the mutex is
    // not recursive.
    dbtree::postListFetched(context, product, JumpRecent);
}

void putFirst(std::vector<Entry> &entries, Entry entry)
{
    // Removing the old entry first keeps each place listed once: putting C into A, B, C gives C,
    // A, B. The new entry wins whole, so the window type becomes that of the latest opening.
    // Places match by path, or by handle when neither has a path.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry &old) {
                                     return entry.path.empty() ? old.path.empty() && old.object == entry.object
                                                               : old.path == entry.path;
                                 }),
                  entries.end());
    entries.insert(entries.begin(), std::move(entry));
}

} // namespace

std::string filePath()
{
    return (fs::path(localfile::filePath()).parent_path() / FileName).string();
}

// May replace the jump's property set, so the caller holds the store's lock exclusively and sets
// values only afterwards.
void adoptJump(KorObject &jump) { adopt(jump, jumpProperties()); }

std::string formTypeDescription(std::uint32_t formType) { return describe(formType); }

void describeFile(KorObject &file, const std::string &path, const std::string &givenName)
{
    // The caller holds the store's lock exclusively, as replaceLists does inside its commit.
    adopt(file, fileProperties());
    const fs::path at(path);
    // Without a given name, "/a/Sales.x" is shown as "Sales".
    const std::string name = givenName.empty() ? at.stem().string() : givenName;
    dbtree::setText(file, FileProp::Name, name);
    dbtree::setText(file, FileProp::DisplayName, name);
    dbtree::setText(file, FileProp::Path, path);
    describeFileFacts(file, path);
}

void describeFileFacts(KorObject &file, const std::string &path)
{
    // Adopts for itself, since it can also be called alone to refresh size and times while name
    // and path stay. After describeFile this finds nothing missing.
    adopt(file, fileProperties());
    const fs::path at(path);
    std::error_code error;
    // On failure file_size returns the largest value of its type, so the error is tested and 0
    // stored instead.
    const std::uintmax_t size = fs::file_size(at, error);
    setValue(file, FileProp::FileSize, std::int64_t(error ? 0 : size));
    // The call clears error when it succeeds, so a failed size does not spoil the time. For a file
    // that is gone, the size is 0 and the three times are empty.
    const fs::file_time_type modified = fs::last_write_time(at, error);
    const std::string modifiedText = error ? std::string() : timeText(modified);
    // The file system keeps no creation time that every system offers: the
    // last write stands in for it.
    dbtree::setText(file, FileProp::CreateTime, modifiedText);
    dbtree::setText(file, FileProp::ModifyTime, modifiedText);
    dbtree::setText(file, FileProp::AccessTime, modifiedText);
}

void addFile(const void *context, const std::string &path, std::uint32_t formType)
{
    if (path.empty())
        return;
    Entry entry;
    // Must happen before putFirst, which would otherwise list the same file twice under two
    // spellings.
    entry.path = normalised(path);
    entry.objectType = ChartsWorkspace;
    entry.formType = std::int32_t(formType);
    change(context, [&](std::vector<Entry> &entries) {
        putFirst(entries, entry);
        return true;
    });
}

void addObject(const void *context, void *object, std::uint32_t formType)
{
    // Filled only for a workspace that has a file; it decides below whether the recent is kept by
    // path or by handle.
    std::string path;
    Entry entry;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(object);
        if (!found)
            return;
        if (found->type() == ChartsWorkspace)
            path = textOf(*found, FileProp::Path);
        entry.object = object;
        entry.objectType = found->type();
        // The tree object's name comes first and the file's name second; both may be empty.
        entry.name = textOf(*found, dbtree::ServerProp::Name);
        if (entry.name.empty())
            entry.name = textOf(*found, FileProp::Name);
        entry.formType = std::int32_t(formType);
    }
    // Handled after the store's lock is released, because addFile ends in change, which takes that
    // lock again. Kept by path, the workspace shares its entry with earlier openings of the same
    // file and lasts beyond this run.
    if (!path.empty()) {
        addFile(context, path, formType);
        return;
    }
    change(context, [&](std::vector<Entry> &entries) {
        putFirst(entries, entry);
        return true;
    });
}

bool remove(const void *context, void *jump)
{
    KorObject *product = productOf(context);
    if (!product)
        return false;
    // Entries do not carry their jump's handle, so the jump is turned into its position here and
    // the edit below removes by position.
    std::size_t at = 0;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        ObjectElements *jumps = listOf(*product, dbtree::ContextProp::Recents);
        if (!jumps)
            return false;
        const auto found = std::find_if(jumps->begin(), jumps->end(),
                                        [&](const std::shared_ptr<KorObject> &item) { return item.get() == jump; });
        if (found == jumps->end())
            return false;
        at = std::size_t(found - jumps->begin());
    }
    bool removed = false;
    change(context, [&](std::vector<Entry> &entries) {
        // Another change may have come between: only the same place.
        if (at >= entries.size())
            return false;
        entries.erase(entries.begin() + std::ptrdiff_t(at));
        // Set only once the entry is gone, so the result tells whether something was removed and
        // not merely whether the jump was found.
        removed = true;
        return true;
    });
    return removed;
}

bool removeObject(const void *context, void *object)
{
    KorObject *product = productOf(context);
    if (!product || !object)
        return false;
    // Accepts either a file object from the list of recent charts or a jump. The first is found
    // here and gives its path.
    std::string path;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *files = listOf(*product, dbtree::ContextProp::RecentCharts))
            for (const std::shared_ptr<KorObject> &file : *files)
                if (file.get() == object)
                    path = textOf(*file, FileProp::Path);
    }
    // No file object of that handle has a path, so it is tried as a jump, which remove looks up in
    // the other list.
    if (path.empty())
        return remove(context, object);
    bool removed = false;
    change(context, [&](std::vector<Entry> &entries) {
        // Matches by path and not by position, so a change that came between does no harm.
        const auto end = std::remove_if(entries.begin(), entries.end(),
                                        [&](const Entry &entry) { return entry.path == path; });
        removed = end != entries.end();
        entries.erase(end, entries.end());
        // When nothing matched, the edit is declined and the file is not written again.
        return removed;
    });
    return removed;
}

void removeAll(const void *context)
{
    change(context, [](std::vector<Entry> &entries) {
        // Takes effect on an empty list too: the file is still rewritten and the change announced.
        entries.clear();
        return true;
    });
}

void restore(const void *context)
{
    KorObject *product = productOf(context);
    if (!product)
        return;
    const std::optional<forms::ObjectCopy> read = forms::profiles::readKept(filePath(), DocumentFormType);
    // Without a readable file the lists stay as they are, unlike the jump lists, which a load
    // empties.
    if (!read)
        return;
    const auto *paths = read->valueOf<std::vector<StoredText>>(StoredProp::Paths);
    const auto *formTypes = read->valueOf<std::vector<std::int32_t>>(StoredProp::FormTypes);
    const auto *formLevels = read->valueOf<std::vector<std::int32_t>>(StoredProp::FormLevels);
    if (!paths)
        return;
    std::vector<Entry> entries;
    // The limit counts accepted entries, not positions, so a blank path uses up no place. The
    // paths set the length, and a missing form type or level falls back to the workspace window
    // and 0.
    for (std::size_t index = 0; index < paths->size() && entries.size() < MaxRecents; ++index) {
        Entry entry;
        entry.path = (*paths)[index].bytes;
        entry.objectType = ChartsWorkspace;
        entry.formType = formTypes && index < formTypes->size() ? std::int32_t((*formTypes)[index])
                                                                 : std::int32_t(FormTypeChartsWorkspace);
        entry.formLevel = formLevels && index < formLevels->size() ? (*formLevels)[index] : 0;
        if (!entry.path.empty())
            entries.push_back(std::move(entry));
    }
    // Calls replaceLists directly, not through change, so what was just read is neither written
    // back nor announced. It therefore has to take changeLock itself.
    std::lock_guard serial(changeLock());
    replaceLists(context, *product, entries);
}

std::vector<std::string> paths(const void *context)
{
    std::vector<std::string> result;
    KorObject *product = productOf(context);
    if (!product)
        return result;
    std::shared_lock locker(ObjectStore::instance().lock());
    // Walks a copy in list order, the latest opened first.
    for (const Entry &entry : entriesLocked(*product))
        if (!entry.path.empty())
            result.push_back(entry.path);
    return result;
}

namespace {

// Posts the jump record; a path (with the id of an object inside the file
// and the window kind to open it in) travels as follow-up information that
// the program lets go of with freeFollowUp.
void postJump(const void *context, void *jump, void *object, const std::string &path,
              const std::string &objectId = {}, std::int32_t formType = 0)
{
    // Lives in this stack frame, so the address given to post is good only until this function
    // returns.
    recovery::JumpRecord record;
    record.jump = jump;
    record.object = object;
    if (!path.empty()) {
        std::shared_ptr<KorObject> followUp = ObjectStore::create(ProfileJumpFollowUpInfo, nullptr);
        {
            // Exclusive, because the follow-up's properties are written here.
            std::unique_lock locker(ObjectStore::instance().lock());
            adopt(*followUp, followUpProperties());
            dbtree::setText(*followUp, FollowUpProp::Path, path);
            // The window type travels only together with an object id; for a whole file the
            // follow-up carries just the path.
            if (!objectId.empty()) {
                dbtree::setText(*followUp, FollowUpProp::ObjectId, objectId);
                dbtree::setInt(*followUp, FollowUpProp::FormType, formType);
            }
        }
        {
            // The list must own the object before the record is posted: the reference in this
            // block ends with it, and a receiver may call freeFollowUp straight from its handler.
            std::lock_guard locker(handedOut().lock);
            handedOut().objects.push_back(followUp);
        }
        record.followUpInfo = followUp.get();
    }
    NotificationHub::post(context, "JumpOpenFormForObject", nullptr, &record);
}

} // namespace

bool jumpTo(const void *context, void *jump)
{
    if (!Context::find(context))
        return false;
    // Needed because this does not go through productOf, yet postJump creates a follow-up object
    // of a kind defined there.
    ensureKinds();
    std::string path;
    std::string objectId;
    std::int32_t formType = 0;
    void *object = nullptr;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(jump);
        // Accepts a jump from any of the lists, as the jump types form one unbroken range; openAll
        // depends on this for favourites, continues and start-ups.
        if (!found || found->type() < Jump || found->type() > JumpStartup)
            return false;
        path = textOf(*found, JumpProp::Path);
        objectId = textOf(*found, JumpProp::ObjectId);
        formType = valueOf<std::int32_t>(*found, JumpProp::FormType);
        object = valueOf<HandleRef>(*found, JumpProp::Object).handle;
        // The jump may outlast what it points to. A handle that is no longer live is passed on as
        // null, and the jump is still posted, since its path may be enough to open it.
        if (object && !ObjectStore::instance().findLocked(object))
            object = nullptr;
    }
    postJump(context, jump, object, path, objectId, formType);
    return true;
}

bool jumpToFile(const void *context, const std::string &path)
{
    if (!Context::find(context) || path.empty())
        return false;
    ensureKinds();
    // There is no listed jump behind this, so the record carries only the follow-up with the path.
    postJump(context, nullptr, nullptr, path);
    return true;
}

void freeFollowUp(void *followUpInfo)
{
    // Declared outside the locked block, so that the object is destroyed after the list's lock is
    // released.
    std::shared_ptr<KorObject> going;
    {
        std::lock_guard locker(handedOut().lock);
        ObjectElements &objects = handedOut().objects;
        // Compares addresses only and never looks into the pointer, so null, an unknown address or
        // one already freed simply finds nothing.
        const auto found = std::find_if(objects.begin(), objects.end(),
                                        [&](const std::shared_ptr<KorObject> &item) { return item.get() == followUpInfo; });
        if (found == objects.end())
            return;
        // Moved out before the erase, which would otherwise destroy the object while the lock is
        // held.
        going = std::move(*found);
        objects.erase(found);
    }
    // The object goes here, outside the list's lock.
}

std::string formDescription(void *jump)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *found = ObjectStore::instance().findLocked(jump);
    if (!found || found->type() < Jump || found->type() > JumpStartup)
        return {};
    // Worked out from the form type on each call, not read from the description stored in the
    // jump.
    return describe(std::uint32_t(valueOf<std::int32_t>(*found, JumpProp::FormType)));
}

} // namespace korlib::recents
