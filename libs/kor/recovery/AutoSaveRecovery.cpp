/*
 * Offers the workspace files found in the auto-save folder for opening again. requireRecover tells
 * whether there are any, and prepare puts one checked item for each on the form. After that,
 * recover moves the checked files into the recovered folder and asks the program to open them,
 * while cancel deletes the listed files. Both work from the items on the form and not from the
 * folder, so they touch only what prepare listed.
 */
#include "AutoSaveRecovery.h"
#include "files/AtomicFile.h"

#include "KorInterface.h"
#include "forms/FormMessages.h"
#include "notify/NotificationHub.h"
#include "store/Context.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "workspace/WorkspaceFile.h"

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <system_error>

namespace korlib::recovery {

namespace fs = std::filesystem;
using namespace libkorInterface;
using K = PropertyKind;
using dbtree::listOf;
using dbtree::setBool;
using dbtree::setHandle;
using dbtree::setText;
using dbtree::textOf;

namespace {

std::vector<PropertyDefinition> recoverFormProperties()
{
    // The form's common properties come first and the item list is added to them, so the object
    // still serves as an ordinary form object.
    std::vector<PropertyDefinition> properties = forms::formObjectProperties();
    properties.push_back({RecoverFormProp::Infos, K::ObjectList});
    return properties;
}

std::vector<PropertyDefinition> infoProperties()
{
    // Jump is a bare handle that keeps nothing alive; the jump object is owned through Held. Both
    // must be set together, or the handle would outlive its object. The jump's HolderPath and Held
    // work the same way.
    return {{RecoverInfoProp::Checked, K::Bool},
            {RecoverInfoProp::Jump, K::Handle},
            {RecoverInfoProp::FilePath, K::Text},
            {RecoverInfoProp::Held, K::ObjectList}};
}

std::vector<PropertyDefinition> jumpProperties()
{
    return {{JumpProp::Name, K::Text},
            {JumpProp::Description, K::Text},
            {JumpProp::HolderPath, K::Handle},
            {JumpProp::FormType, K::Int32},
            {JumpProp::SerializedObjectType, K::Int32},
            {JumpProp::Held, K::ObjectList}};
}

std::vector<PropertyDefinition> holderPathProperties()
{
    return {{HolderPathProp::CloudProjectOwnerUserID, K::Text}, {HolderPathProp::CloudProjectName, K::Text}};
}

std::vector<PropertyDefinition> followUpProperties() { return {{FollowUpProp::Path, K::Text}}; }

// Describes the kinds nobody described yet, so that objects made elsewhere
// of these types have the properties too.
void ensureKinds()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const std::pair<std::uint32_t, std::vector<PropertyDefinition>> wanted[] = {
            {RecoverForm, recoverFormProperties()},
            {RecoverFormInfo, infoProperties()},
            {Jump, jumpProperties()},
            {HolderPath, holderPathProperties()},
            {AutoSaveJumpFollowUpInfo, followUpProperties()}};
        for (const auto &[type, properties] : wanted)
            if (!kinds::of(type))
                kinds::define(type, ObjectKind{properties, {}, nullptr});
    });
}

// Gives object the properties this module uses when its kind (described
// elsewhere) lacks them. The caller holds the store's lock exclusively.
void adoptProperties(KorObject &object, const std::vector<PropertyDefinition> &properties)
{
    // One missing property is enough to replace the whole set, and values already stored go with
    // it. makeObject therefore calls this before a value is set, and an object that has all the
    // properties is left as it is.
    for (const PropertyDefinition &definition : properties)
        if (!object.properties().find(definition.number)) {
            object.properties() = PropertySet(properties);
            return;
        }
}

std::shared_ptr<KorObject> makeObject(std::uint32_t type, KorObject *parent,
                                      const std::vector<PropertyDefinition> &properties)
{
    // The lock taken here ends with the function, so callers must not hold it when calling and
    // take it again to fill in values.
    std::shared_ptr<KorObject> object = ObjectStore::create(type, parent);
    std::unique_lock locker(ObjectStore::instance().lock());
    adoptProperties(*object, properties);
    return object;
}

std::string productFolder(const void *context) { return dbtree::productFolderOf(context); }

bool isWorkspaceFile(const fs::directory_entry &entry)
{
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    const std::string extension = entry.path().extension().string();
    return extension == ".zbi" || extension == ".zcharts";
}

// A path in folder named like name that no file has yet: "name", then
// "name (2)", "name (3)" ...
fs::path freePathIn(const fs::path &folder, const fs::path &name)
{
    std::error_code error;
    fs::path candidate = folder / name;
    // The number is always put on the original stem: with "Plan.zbi" and "Plan (2).zbi" present
    // the result is "Plan (3).zbi", not "Plan (2) (3).zbi".
    for (int number = 2; fs::exists(candidate, error); ++number)
        candidate = folder / (name.stem().string() + " (" + std::to_string(number) + ")" + name.extension().string());
    return candidate;
}

// Moves file into folder; the new path, or empty with message set.
std::string moveInto(const fs::path &file, const fs::path &folder, std::string &message)
{
    std::error_code error;
    korlib::files::makeFolders(folder, error);
    if (error) {
        message = "Could not create the folder \"" + folder.string() + "\": " + error.message();
        return {};
    }
    // A rename may replace an existing file of the same name, so a free name is chosen first and
    // work recovered earlier is kept.
    const fs::path target = freePathIn(folder, file.filename());
    fs::rename(file, target, error);
    if (error) {
        // Another file system: copy, then remove the original.
        std::error_code copyError;
        fs::copy_file(file, target, copyError);
        if (copyError) {
            // The reason given is that of the rename, the step tried first. What the copy may have
            // left in the folder is then removed, and the original stays where it was.
            message = "Could not move \"" + file.string() + "\" to \"" + folder.string() + "\": " + error.message();
            fs::remove(target, copyError);
            return {};
        }
        fs::remove(file, error);
    }
    return target.string();
}

// A plain copy of what the form shows, so that files can be moved and the program called after the
// store's lock has been released.
struct Item {
    std::string path;
    bool checked = false;
};

// The items the form lists, in list order.
std::vector<Item> listedItems(KorObject &formObject)
{
    std::vector<Item> items;
    std::shared_lock locker(ObjectStore::instance().lock());
    const ObjectElements *infos = listOf(formObject, RecoverFormProp::Infos);
    if (!infos)
        return items;
    for (const std::shared_ptr<KorObject> &info : *infos) {
        // An object without the path property names no file and is passed over.
        if (!info->properties().find(RecoverInfoProp::FilePath))
            continue;
        items.push_back({textOf(*info, RecoverInfoProp::FilePath), dbtree::boolOf(*info, RecoverInfoProp::Checked)});
    }
    return items;
}

void clearItems(const void *context, KorObject &formObject)
{
    dbtree::commit(context, [&](ObjectElements &garbage) {
        if (ObjectElements *infos = listOf(formObject, RecoverFormProp::Infos)) {
            // The program may still hold their handles until it has closed
            // its accesses; they go with the context.
            garbage.insert(garbage.end(), infos->begin(), infos->end());
            infos->clear();
        }
    });
}

// Asks the program to open the recovered file at path.
void postOpen(const void *context, const std::string &path)
{
    std::shared_ptr<KorObject> followUp = makeObject(AutoSaveJumpFollowUpInfo, nullptr, followUpProperties());
    {
        std::unique_lock locker(ObjectStore::instance().lock());
        setText(*followUp, FollowUpProp::Path, path);
        // The program reads it later on a thread of its own; it lives as long
        // as the context.
        ObjectStore::instance().keepAsGarbageLocked(context, {followUp});
    }
    // The record lives on the stack and is gone when this function returns; the follow-up object
    // it points to stays valid because it was handed to the context above. The lock is released
    // before the post, so the program can use the store while handling it.
    JumpRecord record;
    record.followUpInfo = followUp.get();
    NotificationHub::post(context, "JumpOpenFormForObject", nullptr, &record);
}

} // namespace

std::string autoSaveFolder(const void *context)
{
    const std::string product = productFolder(context);
    // An empty product folder has to stay empty: joined with the name it would give a relative
    // path, and the files would be looked for in the current directory.
    return product.empty() ? std::string() : (fs::path(product) / AutoSaveFolderName).string();
}

std::string recoveredFolder(const void *context)
{
    const std::string product = productFolder(context);
    return product.empty() ? std::string() : (fs::path(product) / RecoveredFolderName).string();
}

std::vector<std::string> autoSavedFiles(const void *context)
{
    std::vector<std::string> files;
    const std::string folder = autoSaveFolder(context);
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;
    // Only the folder itself is read, not its subfolders. An error while walking ends the loop and
    // keeps the files found so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (isWorkspaceFile(*it))
            files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    return files;
}

bool requireRecover(const void *context)
{
    // Done here as well as in prepare, since either may be the first call into this module.
    ensureKinds();
    return !autoSavedFiles(context).empty();
}

void prepare(const void *context, forms::FormService &service)
{
    ensureKinds();
    KorObject *formObject = service.formObject();
    if (!formObject)
        return;
    {
        // The block releases the lock before the items are made, as makeObject takes it again
        // itself.
        std::unique_lock locker(ObjectStore::instance().lock());
        adoptProperties(*formObject, recoverFormProperties());
    }
    // Without this a second call would list each file twice.
    clearItems(context, *formObject);

    // The items are finished here first and put on the form in a single commit, so the form does
    // not show one that is half filled.
    ObjectElements made;
    for (const std::string &file : autoSavedFiles(context)) {
        // All three objects are made before the lock is taken below, because makeObject locks the
        // store itself. Each is created under the one before it: the item under the form, the jump
        // under the item, the holder path under the jump.
        std::shared_ptr<KorObject> info = makeObject(RecoverFormInfo, formObject, infoProperties());
        std::shared_ptr<KorObject> jump = makeObject(Jump, info.get(), jumpProperties());
        std::shared_ptr<KorObject> holderPath = makeObject(HolderPath, jump.get(), holderPathProperties());
        std::unique_lock locker(ObjectStore::instance().lock());
        setBool(*info, RecoverInfoProp::Checked, true);
        setText(*info, RecoverInfoProp::FilePath, file);
        setHandle(*info, RecoverInfoProp::Jump, jump.get());
        listOf(*info, RecoverInfoProp::Held)->push_back(jump);
        setText(*jump, JumpProp::Name, fs::path(file).stem().string());
        setText(*jump, JumpProp::Description, WorkspaceDescription);
        // The window kind, so that the jump describes itself as the recents do.
        dbtree::setInt(*jump, JumpProp::FormType, std::int32_t(FormTypeChartsWorkspace));
        dbtree::setInt(*jump, JumpProp::SerializedObjectType, std::int32_t(ChartsWorkspace));
        setHandle(*jump, JumpProp::HolderPath, holderPath.get());
        listOf(*jump, JumpProp::Held)->push_back(holderPath);
        made.push_back(info);
    }
    dbtree::commit(context, [&](ObjectElements &) {
        if (ObjectElements *infos = listOf(*formObject, RecoverFormProp::Infos))
            infos->insert(infos->end(), made.begin(), made.end());
    });
}

void recover(const void *context, forms::FormService &service)
{
    KorObject *formObject = service.formObject();
    if (!formObject)
        return;
    const std::string target = recoveredFolder(context);
    std::vector<std::string> failures;
    for (const Item &item : listedItems(*formObject)) {
        // An item left unchecked keeps its file in the auto-save folder, where the next start
        // finds it again.
        if (!item.checked)
            continue;
        std::string message;
        // The file is read before it is moved, so one that cannot be read stays in the auto-save
        // folder and is offered again.
        if (!workspace::readWorkspaceFile(item.path, message)) {
            failures.push_back(message);
            continue;
        }
        // An unknown recovered folder gives an empty result just as a failed move does; message is
        // then normally empty, and the general text below is used.
        const std::string moved = target.empty() ? std::string() : moveInto(item.path, target, message);
        if (moved.empty()) {
            failures.push_back(message.empty() ? "Could not recover \"" + item.path + "\"." : message);
            continue;
        }
        postOpen(context, moved);
    }
    if (failures.empty())
        return;
    // All failures go into one message, each on its own line, shown after the remaining items have
    // been handled.
    std::string text = "Some automatically saved work could not be recovered. It is kept for the next start.";
    for (const std::string &failure : failures)
        text += "\r\n" + failure;
    forms::showError(text);
}

void cancel(const void *context, forms::FormService &service)
{
    KorObject *formObject = service.formObject();
    if (!formObject)
        return;
    // Checked and unchecked items are treated alike. A file that cannot be deleted stays in the
    // folder and is found again by autoSavedFiles.
    for (const Item &item : listedItems(*formObject)) {
        std::error_code error;
        fs::remove(item.path, error);
    }
    clearItems(context, *formObject);
}

} // namespace korlib::recovery
