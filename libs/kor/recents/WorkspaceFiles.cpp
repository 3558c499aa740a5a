/*
 * Keeps the list of workspaces in the local project equal to the files on disk and copies, moves
 * and deletes those files. An operation on the local project changes the disk first, then calls
 * listWorkspaces to rebuild the list from the folder, and posts the list notification last. Copies
 * meant for a cloud project take a route of their own through copyIntoCloudProject and are
 * uploaded at the end. The store's lock is held in short blocks that copy paths and names out of
 * the objects, so handles are looked up again after each gap.
 */
#include "WorkspaceFiles.h"
#include "files/AtomicFile.h"

#include "Recents.h"

#include "cloud/CloudSync.h"

#include "KorInterface.h"
#include "forms/FormProfiles.h"
#include "store/Context.h"
#include "text/Digest.h"
#include "tree/ListNotifications.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "tree/VirtualGroups.h"
#include "workspace/WorkspaceFile.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <set>
#include <filesystem>
#include <functional>
#include <shared_mutex>
#include <system_error>

namespace korlib::recents {

using namespace libkorInterface;
namespace fs = std::filesystem;

namespace {

// Looks at the name alone, so callers test for a regular file themselves. The comparison is exact:
// "Plan.zbi" counts, "Plan.ZBI" does not.
bool isWorkspaceFile(const fs::path &path)
{
    const std::string extension = path.extension().string();
    return extension == ".zbi" || extension == ".zcharts";
}

// The documents folder of a context, empty when it is not known.
std::string documentsFolderOf(const void *context)
{
    // Takes the store's lock itself, so the caller must not hold it. The property is looked for
    // before it is read, and a product context without it counts as having no known folder.
    const Context *found = Context::find(context);
    KorObject *product = found ? found->productContext() : nullptr;
    if (!product)
        return {};
    std::shared_lock locker(ObjectStore::instance().lock());
    return product->properties().find(dbtree::ContextProp::DocumentsFolder)
               ? dbtree::textOf(*product, dbtree::ContextProp::DocumentsFolder)
               : std::string();
}

bool sameFile(const fs::path &a, const fs::path &b)
{
    // Compares the files themselves and not the spelling of their paths, so a relative path or a
    // link matches its target. A path that cannot be looked up matches nothing.
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}


// The first of name, "<name> copy", "<name> copy 2" ... that is not taken.
std::string firstFreeCopyName(const std::string &name, const std::function<bool(const std::string &)> &taken)
{
    // Number 1 adds no digit: with "Plan" and "Plan copy" taken, the loop tries "Plan copy" and
    // then ends at "Plan copy 2". Each candidate starts from name again, so suffixes do not pile
    // up.
    std::string candidate = name;
    for (int number = 1; taken(candidate); ++number)
        candidate = name + " copy" + (number == 1 ? std::string() : " " + std::to_string(number));
    return candidate;
}

// The first name in folder that no file has, counted on the file name's
// stem.
fs::path freePath(const fs::path &folder, const fs::path &name)
{
    // The extension is set aside and put back after the counting, which gives "Plan copy.zbi" and
    // not "Plan.zbi copy". It also takes part in the test, so an existing "Plan.zcharts" does not
    // keep "Plan.zbi" from being free.
    const std::string extension = name.extension().string();
    return folder / (firstFreeCopyName(name.stem().string(),
                                       [&](const std::string &stem) {
                                           std::error_code error;
                                           return fs::exists(folder / (stem + extension), error);
                                       }) +
                     extension);
}

// Moves a file, across file systems too.
bool moveFile(const fs::path &from, const fs::path &to, std::error_code &error)
{
    // A rename cannot cross file systems, so a failed one is followed by a copy and the removal of
    // the original. The original goes only after the whole copy succeeded, and true means that
    // both steps did.
    fs::rename(from, to, error);
    if (!error)
        return true;
    error.clear();
    if (!fs::copy_file(from, to, error))
        return false;
    fs::remove(from, error);
    return !error;
}

using drivers::Status;

} // namespace

namespace {

// One workspace to copy into a cloud project: its file, its name, its
// handle when it is a workspace of the local project, and where it is.
struct Source {
    std::string path;
    std::string name;
    // Set only for a workspace of the local project. A move then deletes the original through
    // deleteWorkspaceFile, which also brings the local list up to date.
    void *localObject = nullptr;
    bool inTargetProject = false;
    // True for a workspace object whose parent is not the local project, false for a plain path. A
    // path has neither this nor localObject set, which is how a move recognises an outside file.
    bool inCloudProject = false;
};

// The first of name, "<name> copy", "<name> copy 2" ... that no workspace
// of project is called.
std::string freeName(KorObject &project, const std::string &name)
{
    // Reads the project's list, so the caller holds the store's lock. The names are gathered once
    // and each candidate is then looked up in the set.
    std::set<std::string> taken;
    if (ObjectElements *list = dbtree::listOf(project, dbtree::ProjectProp::ChartsWorkspaces))
        for (const std::shared_ptr<KorObject> &file : *list)
            taken.insert(dbtree::textOf(*file, FileProp::Name));
    return firstFreeCopyName(name, [&](const std::string &candidate) { return taken.count(candidate) > 0; });
}

// A cloud project keeps its own copies beside the settings until they are
// uploaded: each workspace becomes a new file of the project. Moving takes
// a local workspace or an outside file away once its copy is in; a
// workspace of a cloud project is only copied, since taking it out of its
// project is that project's own deletion.
Status copyIntoCloudProject(const void *context, const std::vector<Source> &sources, void *project, void *target,
                            bool isMove)
{
    // The whole list is checked before the first copy, so a refused move leaves everything
    // untouched. Workspaces already in the target project pass, because the loop below skips them
    // when moving.
    if (isMove)
        for (const Source &source : sources)
            if (source.inCloudProject && !source.inTargetProject)
                return Status::failure("Workspaces of a cloud project can only be copied into another project.");
    std::vector<void *> added;
    Status result = Status::success();
    for (const Source &source : sources) {
        if (isMove && source.inTargetProject)
            continue;
        std::string name;
        {
            // The lock is let go between two sources, so the project may have gone since the last
            // one and is looked up afresh. The free name is worked out in the same locked block,
            // from the list as it stands now.
            std::shared_lock locker(ObjectStore::instance().lock());
            KorObject *found = ObjectStore::instance().findLocked(project);
            if (!found)
                return Status::failure("The project no longer exists.");
            name = freeName(*found, source.name);
        }
        // Called without the lock. When it yields no file the source is skipped before the removal
        // below, so a move that failed keeps its original.
        void *file = cloud::projectAddWorkspaceFile(context, project, source.path, name);
        if (!file) {
            result = Status::failure("\"" + source.name + "\" could not be copied into the cloud project.");
            continue;
        }
        added.push_back(file);
        if (!isMove)
            continue;
        // Reached only when moving and only once the copy exists. Failing to delete a local
        // original is reported only if no earlier source failed, so that the first trouble is not
        // hidden.
        if (source.localObject) {
            if (Status removed = deleteWorkspaceFile(context, source.localObject); !removed && result)
                result = removed;
        } else if (!source.inCloudProject) {
            std::error_code error;
            fs::remove(source.path, error);
        }
    }
    // A target that differs from the project is one of its groups. addObjects stands before the
    // test of result, so the copies join the group even when another source failed; result only
    // decides whether this failure is reported.
    if (target != project && !added.empty() && !vgroups::addObjects(context, added, target) && result)
        result = Status::failure("The files were copied, but could not be put into the group.");
    // The copies go up at once: a copy only this computer knows of would not
    // be listed again after a restart.
    void *cloudHandle = nullptr;
    {
        // The parent of a cloud project is the handle that uploadPending needs. It is read under
        // the lock and used after it, since the upload must not run with the store locked.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (KorObject *found = ObjectStore::instance().findLocked(project))
            cloudHandle = found->parent();
    }
    bool warning = false;
    if (!added.empty() && !cloud::uploadPending(context, cloudHandle, warning) && result)
        result = Status::failure("The files were copied, but could not be uploaded yet.");
    dbtree::postListFetched(context, project, ChartsWorkspace);
    return result;
}

} // namespace

bool isWorkspaceObject(const void *handle)
{
    // The handle serves only as a key for the lookup, hence the cast; its type is read only from
    // the object the store returns.
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *found = ObjectStore::instance().findLocked(const_cast<void *>(handle));
    return found && found->type() == ChartsWorkspace;
}

Status copyWorkspaceFiles(const void *context, const std::vector<void *> &objects,
                          const std::vector<std::string> &paths, void *target, bool isMove)
{
    // Works in two stages: the objects and paths are first turned into one list of sources, with
    // checks that return before a file is touched, and only then is the route for a cloud or the
    // local project taken.
    KorObject *local = dbtree::localProjectOf(context);
    void *project = target;
    std::vector<Source> sources;
    bool placeIsProject = false;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *place = ObjectStore::instance().findLocked(target);
        // For a group the files go into the project that owns it. From here on target differing
        // from project means that the files must also be put into the group.
        if (place && place->type() == VirtualGroup)
            project = place->parent();
        KorObject *projectObject = ObjectStore::instance().findLocked(project);
        placeIsProject = projectObject && projectObject->type() == Project;
        for (void *object : objects) {
            KorObject *found = ObjectStore::instance().findLocked(object);
            if (!found || found->type() != ChartsWorkspace)
                return Status::failure("Only workspace files can be copied into a project.");
            // The flags follow from the parent. A local workspace copied into the local project
            // gets its handle, true, false; a workspace of a cloud project copied there gets null,
            // false, true.
            sources.push_back({dbtree::textOf(*found, FileProp::Path), dbtree::textOf(*found, FileProp::Name),
                               local && found->parent() == local ? object : nullptr, found->parent() == project,
                               found->parent() != local});
        }
    }
    // The sources made from objects come first in the list, so this count limits the duplicate
    // check below to them.
    const std::size_t objectSources = sources.size();
    for (const std::string &path : paths) {
        std::error_code error;
        if (!isWorkspaceFile(path) || !fs::is_regular_file(path, error))
            return Status::failure("\"" + path + "\" is no workspace file (.zbi, .zcharts).");
        // A copied workspace comes with its file on the clipboard as well:
        // the same file is copied once.
        if (std::any_of(sources.begin(), sources.begin() + std::ptrdiff_t(objectSources),
                        [&](const Source &known) { return known.path == path || sameFile(known.path, path); }))
            continue;
        sources.push_back({path, fs::path(path).stem().string(), nullptr, false, false});
    }
    if (sources.empty())
        return Status::failure("Nothing to copy.");
    const std::string documents = documentsFolderOf(context);
    // The cloud route is tested first because it needs no documents folder. What is left must be
    // the local project with a known folder; a target that is no longer live ends in the refusal
    // below.
    if (placeIsProject && project != local)
        return copyIntoCloudProject(context, sources, project, target, isMove);
    if (!local || project != local || documents.empty())
        return Status::failure("Workspace files can only be copied into the local project.");
    const fs::path folder = workspaceFolder(documents);
    std::error_code error;
    korlib::files::makeFolders(folder, error);
    // Holds the full paths of the files now in the folder. They are compared as text with the
    // paths of the listed objects further down to find the group's new members.
    std::set<std::string> landed;
    Status result = Status::success();
    for (const Source &source : sources) {
        const fs::path from(source.path);
        // A file already in the folder is not renamed to a copy of itself, but it counts as landed
        // so that it can still join the group.
        if (isMove && sameFile(from.parent_path(), folder)) {
            landed.insert(from.string());
            continue;
        }
        // The free name is sought just before each copy, so two sources named "Plan.zbi" in one
        // call become "Plan.zbi" and "Plan copy.zbi".
        const fs::path to = freePath(folder, from.filename());
        error.clear();
        const bool done = isMove ? moveFile(from, to, error) : fs::copy_file(from, to, error);
        if (!done || error) {
            // One failure does not stop the remaining files; with several, the last message is the
            // one returned.
            result = Status::failure("\"" + from.filename().string() + "\" could not be " +
                                     (isMove ? "moved" : "copied") + ": " + error.message());
            continue;
        }
        landed.insert(to.string());
    }
    // Must come before the group is filled: a group takes objects, and a new file has no object
    // until the folder has been listed.
    listWorkspaces(context, project);
    if (target != project && !landed.empty()) {
        std::vector<void *> members;
        {
            std::shared_lock locker(ObjectStore::instance().lock());
            if (ObjectElements *list = dbtree::listOf(*local, dbtree::ProjectProp::ChartsWorkspaces))
                for (const std::shared_ptr<KorObject> &file : *list)
                    if (landed.count(dbtree::textOf(*file, FileProp::Path)))
                        members.push_back(file.get());
        }
        if (!vgroups::addObjects(context, members, target) && result)
            result = Status::failure("The files were copied, but could not be put into the group.");
    }
    dbtree::postListFetched(context, project, ChartsWorkspace);
    return result;
}

Status deleteWorkspaceFile(const void *context, void *object)
{
    KorObject *local = dbtree::localProjectOf(context);
    std::string path;
    {
        // The path is copied out here so that the lock is free again before the file is removed
        // and the list rebuilt.
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(object);
        if (!found || found->type() != ChartsWorkspace)
            return Status::failure("The workspace no longer exists.");
        // The test for a missing local project comes first, as an object without a parent would
        // otherwise compare equal to null and pass.
        if (!local || found->parent() != local)
            return Status::failure("Only workspaces of the local project can be deleted here.");
        path = dbtree::textOf(*found, FileProp::Path);
    }
    std::error_code error;
    // fs::remove returns false without an error when there was no file, so that case is given an
    // error of its own. The list is rebuilt either way, which drops an entry whose file had
    // already gone.
    if (!fs::remove(path, error) && !error)
        error = std::make_error_code(std::errc::no_such_file_or_directory);
    listWorkspaces(context, local);
    dbtree::postListFetched(context, local, ChartsWorkspace);
    if (error)
        return Status::failure("\"" + fs::path(path).filename().string() + "\" could not be deleted: " +
                               error.message());
    return Status::success();
}

std::string workspaceFolder(const std::string &documentsFolder)
{
    return (fs::path(documentsFolder) / dbtree::ProductFolderName).string();
}

std::vector<std::string> workspaceFiles(const std::string &folder)
{
    std::vector<std::string> files;
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error))
        return files;
    for (fs::directory_iterator at(folder, error), end; !error && at != end; at.increment(error)) {
        // Each entry has an error code of its own, so one that cannot be examined is left out
        // without ending the walk. A failure of the walk itself lands in error and stops the loop
        // with the files found so far.
        std::error_code kind;
        if (at->is_regular_file(kind) && isWorkspaceFile(at->path()))
            files.push_back(at->path().string());
    }
    // A directory is walked in no fixed order, and this order becomes the list's. The comparison
    // is by character code, so "Zoo.zbi" comes before "alpha.zbi".
    std::sort(files.begin(), files.end(),
              [](const std::string &a, const std::string &b) {
                  return fs::path(a).filename().string() < fs::path(b).filename().string();
              });
    return files;
}

bool listWorkspaces(const void *context, void *project)
{
    const Context *found = Context::find(context);
    KorObject *product = found ? found->productContext() : nullptr;
    KorObject *owner = dbtree::liveObject(project);
    if (!product || !owner)
        return false;
    KorObject *local = dbtree::localProjectOf(context);
    std::string documents;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (product->properties().find(dbtree::ContextProp::DocumentsFolder))
            documents = dbtree::textOf(*product, dbtree::ContextProp::DocumentsFolder);
    }
    // Having nothing to list is a success: the list is left alone and callers may still announce
    // it.
    if (owner != local || documents.empty())
        return true;
    const std::vector<std::string> files = workspaceFiles(workspaceFolder(documents));
    // Read from the files before the commit, so that the change to the store does not wait for
    // them; versions[i] belongs to files[i].
    std::vector<std::string> versions;
    for (const std::string &file : files)
        versions.push_back(workspace::peekFormatVersion(file));
    // elements runs parallel to files, with the object for files[i] at position i, and left holds
    // the objects whose file has gone.
    dbtree::Matched matched =
        dbtree::matchByName(*owner, dbtree::ProjectProp::ChartsWorkspaces, ChartsWorkspace, files, FileProp::Path);
    dbtree::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *list = dbtree::listOf(*owner, dbtree::ProjectProp::ChartsWorkspaces);
        if (!list)
            return;
        for (std::size_t index = 0; index < files.size(); ++index) {
            describeFile(*matched.elements[index], files[index]);
            // An object whose kind does not describe the version property is left without one.
            if (matched.elements[index]->properties().find(WorkspaceVersionStr))
                dbtree::setText(*matched.elements[index], WorkspaceVersionStr, versions[index]);
        }
        // A file that went may still be shown; its handle lives as long as
        // the context.
        garbage.insert(garbage.end(), matched.left.begin(), matched.left.end());
        *list = matched.elements;
    });
    return true;
}

bool ensureSampleWorkspace(const std::string &documentsFolder, std::string &error)
{
    if (documentsFolder.empty())
        return false;
    const fs::path path = fs::path(workspaceFolder(documentsFolder)) / SampleWorkspaceFileName;
    std::error_code missing;
    if (fs::exists(path, missing))
        return true;
    // The outcome of making the folder is not examined here; the result and the reason come from
    // the write that follows.
    korlib::files::makeFolders(path.parent_path(), missing);
    return workspace::ops::writeSampleWorkspace(path.string(), error);
}

std::string snapshotPath(const void *context, void *object, std::uint32_t snapshotType)
{
    // Any other snapshot type leaves kind null and ends in an empty path.
    const char *kind = snapshotType == FileSnapshotTypeThumbnail ? "Thumbnail"
                       : snapshotType == FileSnapshotTypePreview ? "Preview"
                                                                 : nullptr;
    if (!kind || !Context::find(context))
        return {};
    std::string workspace;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *found = ObjectStore::instance().findLocked(object);
        if (!found || found->type() != ChartsWorkspace)
            return {};
        workspace = dbtree::textOf(*found, FileProp::Path);
    }
    const std::string profiles = forms::profiles::profilesFolder(context);
    if (workspace.empty() || profiles.empty())
        return {};
    // The workspace's own name keeps the folder readable; the digest of its
    // whole path keeps two workspaces of one name apart.
    const std::string name =
        fs::path(workspace).stem().string() + "-" + text::stableDigest(fs::path(workspace).lexically_normal().string());
    return (fs::path(profiles) / "Snapshots" / kind / (name + ".png")).string();
}

} // namespace korlib::recents
