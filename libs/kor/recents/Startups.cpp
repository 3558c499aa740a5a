/*
 * Keeps a context's start-up items as an ordered list of jump objects in the product context, and
 * stores those that have a path in a file. Each edit goes through change, which copies the jumps
 * into plain Item values, lets a callback alter the copy, and has replaceList build a fresh set of
 * jumps from the result. One mutex serialises the edits and the save, while the store's lock is
 * held only for the short reads and is released before the program is notified or asked to open
 * anything. Loading replaces the whole list, and opening walks a snapshot of it.
 */
#include "Startups.h"

#include "KorInterface.h"
#include "Recents.h"
#include "forms/FormProfiles.h"
#include "store/LocalProjectFile.h"
#include "tree/ListNotifications.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <mutex>
#include <shared_mutex>
#include <system_error>
#include <vector>

namespace korlib::startups {

using namespace libkorInterface;
namespace fs = std::filesystem;
using dbtree::listOf;
using dbtree::textOf;
namespace FileProp = recents::FileProp;
namespace JumpProp = recents::JumpProp;

namespace {

// The list's file borrows the profile document's format, as the recents do.
constexpr std::uint32_t DocumentFormType = FormTypeUnknown;
constexpr const char *DocumentName = "Startups";
namespace StoredProp {
// Keys of four parallel lists in the stored document, where entry i of each describes the same
// item. Files already written use these numbers, so changing one would make its list unreadable
// there.
enum : std::int32_t { Names = 1, Paths = 2, FormTypes = 3, FormLevels = 4 };
}

// Changes of the list, one at a time.
std::mutex &changeLock()
{
    // Not recursive: a thread that already holds it must not enter change or save again, so an
    // edit callback may only touch the vector it is given.
    static std::mutex lock;
    return lock;
}

// A detached copy of one jump's values, usable without the store's lock. The object handle is a
// plain pointer that keeps nothing alive.
struct Item {
    std::string name;
    std::string path; // empty for an object that is no file
    void *object = nullptr;
    std::uint32_t objectType = 0;
    std::int32_t formType = 0;
    std::int32_t formLevel = 0;
};

// A missing property and one of another type both give 0, so callers can't tell either from a
// stored 0.
std::int32_t intOf(KorObject &object, std::int32_t property)
{
    if (StoredValue *slot = object.properties().find(property))
        if (const auto *value = std::get_if<std::int32_t>(slot))
            return *value;
    return 0;
}

void *handleOf(KorObject &object, std::int32_t property)
{
    if (StoredValue *slot = object.properties().find(property))
        if (const auto *value = std::get_if<HandleRef>(slot))
            return value->handle;
    return nullptr;
}

// The items of product in order. The caller holds the store's lock.
std::vector<Item> itemsLocked(KorObject &product)
{
    // A product without the list property gives an empty vector, the same as an empty list.
    std::vector<Item> items;
    if (ObjectElements *jumps = listOf(product, dbtree::ContextProp::Startups))
        for (const std::shared_ptr<KorObject> &jump : *jumps)
            items.push_back({textOf(*jump, JumpProp::Name), textOf(*jump, JumpProp::Path),
                             handleOf(*jump, JumpProp::Object),
                             std::uint32_t(intOf(*jump, JumpProp::SerializedObjectType)),
                             intOf(*jump, JumpProp::FormType), intOf(*jump, JumpProp::FormLevel)});
    return items;
}

// Puts items in place of product's list: a new jump per item; the old ones
// stay alive with the context, as the program may still hold them.
void replaceList(const void *context, KorObject &product, const std::vector<Item> &items)
{
    // One jump is created per item before the commit, so that jumps[i] and items[i] match by index
    // inside it. Unchanged items get new jumps as well, so a jump handle taken before an edit is
    // no longer in the list afterwards.
    std::vector<std::shared_ptr<KorObject>> jumps;
    for (std::size_t i = 0; i < items.size(); ++i)
        jumps.push_back(ObjectStore::create(JumpStartup, &product));
    dbtree::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *list = listOf(product, dbtree::ContextProp::Startups);
        if (!list)
            return;
        // The old jumps are copied to garbage before the clear, because clearing first would drop
        // the list's references to them.
        garbage.insert(garbage.end(), list->begin(), list->end());
        list->clear();
        for (std::size_t i = 0; i < items.size(); ++i) {
            KorObject &jump = *jumps[i];
            const Item &item = items[i];
            // Must come before the setters, as it gives the jump the properties they fill. It
            // needs the store's lock held exclusively, which is why the jumps are filled here and
            // not where they are created.
            recents::adoptJump(jump);
            dbtree::setText(jump, JumpProp::Name, item.name);
            dbtree::setText(jump, JumpProp::Description,
                            recents::formTypeDescription(std::uint32_t(item.formType)));
            dbtree::setInt(jump, JumpProp::FormType, item.formType);
            dbtree::setInt(jump, JumpProp::FormLevel, item.formLevel);
            dbtree::setInt(jump, JumpProp::SerializedObjectType, std::int32_t(item.objectType));
            dbtree::setHandle(jump, JumpProp::Object, item.object);
            dbtree::setText(jump, JumpProp::Path, item.path);
            list->push_back(jumps[i]);
        }
    });
}

// Changes the list of context with edit (over the current items) and
// announces it when asked to; nothing when edit declines.
void change(const void *context, const std::function<bool(std::vector<Item> &)> &edit, bool announce = true)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product)
        return;
    {
        // Held from the read to the replacement. Without it two threads could both start from the
        // same items, and the later replacement would lose the other's edit.
        std::lock_guard serial(changeLock());
        std::vector<Item> items;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            items = itemsLocked(*product);
        }
        if (!edit(items))
            return;
        replaceList(context, *product, items);
    }
    // Posted after both locks are released, so a receiver that edits the start-up items in
    // response does not block on changeLock.
    if (announce)
        dbtree::postListFetched(context, product, JumpStartup);
}

} // namespace

std::string filePath() { return (fs::path(localfile::filePath()).parent_path() / FileName).string(); }

void add(const void *context, const std::string &name, void *object, std::int32_t formType, std::int32_t formLevel)
{
    Item item;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(object);
        if (!found)
            return;
        item.object = object;
        item.objectType = found->type();
        // Only a workspace file object gets a path. Any other object keeps an empty one, so save
        // leaves it out and it lasts for this run only.
        if (found->type() == ChartsWorkspace)
            item.path = textOf(*found, FileProp::Path);
        item.name = name;
        // An empty name falls back to the object's server name and then to its file name; it stays
        // empty if those are empty too.
        if (item.name.empty())
            item.name = textOf(*found, dbtree::ServerProp::Name);
        if (item.name.empty())
            item.name = textOf(*found, FileProp::Name);
        item.formType = formType;
        item.formLevel = formLevel;
    }
    change(context, [&](std::vector<Item> &items) {
        // Appended without looking for duplicates: adding the same object twice gives two entries.
        items.push_back(item);
        return true;
    });
}

void addJump(const void *context, void *jump)
{
    Item item;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(jump);
        // Accepts the kinds from Jump to JumpStartup inclusive, which relies on the jump kinds
        // being numbered consecutively.
        if (!found || found->type() < Jump || found->type() > JumpStartup)
            return;
        item.name = textOf(*found, JumpProp::Name);
        item.path = textOf(*found, JumpProp::Path);
        item.object = handleOf(*found, JumpProp::Object);
        item.objectType = std::uint32_t(intOf(*found, JumpProp::SerializedObjectType));
        item.formType = intOf(*found, JumpProp::FormType);
        item.formLevel = intOf(*found, JumpProp::FormLevel);
    }
    change(context, [&](std::vector<Item> &items) {
        items.push_back(item);
        return true;
    });
}

void remove(const void *context, std::int32_t index)
{
    change(context, [&](std::vector<Item> &items) {
        // The negative test must come first, since the cast would turn -1 into a huge number. With
        // three items, index 2 removes the last, while 3 is declined and neither changes nor
        // announces the list.
        if (index < 0 || std::size_t(index) >= items.size())
            return false;
        items.erase(items.begin() + index);
        return true;
    });
}

namespace {

// Replaces the whole list with the file's entries, including items that have no path. When nothing
// can be read, kept stays empty and the list is emptied. The two callers differ only in whether
// the change is announced.
void readList(const void *context, bool announce)
{
    std::vector<Item> kept;
    if (const std::optional<forms::ObjectCopy> read = forms::profiles::readKept(filePath(), DocumentFormType)) {
        const auto *names = read->valueOf<std::vector<StoredText>>(StoredProp::Names);
        const auto *paths = read->valueOf<std::vector<StoredText>>(StoredProp::Paths);
        const auto *formTypes = read->valueOf<std::vector<std::int32_t>>(StoredProp::FormTypes);
        const auto *formLevels = read->valueOf<std::vector<std::int32_t>>(StoredProp::FormLevels);
        // The paths decide how many entries there are; the other lists may be shorter or absent.
        // With three paths and two form types, the third entry opens as FormTypeChartsWorkspace. A
        // missing name becomes the file name without its extension, so "/a/Plan.x" gives "Plan".
        for (std::size_t i = 0; paths && i < paths->size(); ++i) {
            Item item;
            item.path = (*paths)[i].bytes;
            if (item.path.empty())
                continue;
            item.name = names && i < names->size() ? (*names)[i].bytes : fs::path(item.path).stem().string();
            // The object type is not stored, so each entry read back is a ChartsWorkspace with a
            // null object handle and is known by its path alone.
            item.objectType = ChartsWorkspace;
            item.formType = formTypes && i < formTypes->size() ? (*formTypes)[i] : std::int32_t(FormTypeChartsWorkspace);
            item.formLevel = formLevels && i < formLevels->size() ? (*formLevels)[i] : 0;
            kept.push_back(std::move(item));
        }
    }
    change(
        context,
        [&](std::vector<Item> &items) {
            items = std::move(kept);
            return true;
        },
        announce);
}

} // namespace

void load(const void *context) { readList(context, true); }

void restore(const void *context) { readList(context, false); }

bool save(const void *context, std::string &error)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product) {
        error = "There is no context to save the start-up items of.";
        return false;
    }
    // Taken here directly because save does not go through change. It is held until the file is
    // written, so neither an edit nor a second save can come in between.
    std::lock_guard serial(changeLock());
    std::vector<Item> items;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        items = itemsLocked(*product);
    }
    std::vector<StoredText> names;
    std::vector<StoredText> paths;
    std::vector<std::int32_t> formTypes;
    std::vector<std::int32_t> formLevels;
    for (const Item &item : items) {
        // Skipping the item before any of the four pushes keeps the lists aligned by index.
        if (item.path.empty())
            continue;
        names.push_back({item.name, false});
        paths.push_back({item.path, false});
        formTypes.push_back(item.formType);
        formLevels.push_back(item.formLevel);
    }
    forms::ObjectCopy document;
    document.type = libkorInterface::Context;
    document.properties.push_back({StoredProp::Names, std::move(names), {}});
    document.properties.push_back({StoredProp::Paths, std::move(paths), {}});
    document.properties.push_back({StoredProp::FormTypes, std::move(formTypes), {}});
    document.properties.push_back({StoredProp::FormLevels, std::move(formLevels), {}});
    const std::string path = filePath();
    std::error_code ignored;
    // A failure here is not reported by itself; the result comes from the write below.
    fs::create_directories(fs::path(path).parent_path(), ignored);
    return forms::profiles::write(path, DocumentFormType, DocumentName, document, error);
}

int openAll(const void *context)
{
    KorObject *product = dbtree::productContextOf(context);
    if (!product)
        return 0;
    // The copied shared pointers keep the jumps alive while the program is called without the
    // store's lock, even if an edit replaces the list meanwhile.
    ObjectElements jumps;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *list = listOf(*product, dbtree::ContextProp::Startups))
            jumps = *list;
    }
    int asked = 0;
    // Counts the jumps for which jumpTo returned true, in list order; one that fails does not stop
    // the rest.
    for (const std::shared_ptr<KorObject> &jump : jumps)
        asked += recents::jumpTo(context, jump.get()) ? 1 : 0;
    return asked;
}

} // namespace korlib::startups
