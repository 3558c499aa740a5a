#include "WorkspaceFiles.h"

#include "Recents.h"

#include "KorInterface.h"
#include "forms/FormProfiles.h"
#include "store/Context.h"
#include "text/Digest.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"
#include "tree/TreeObjects.h"
#include "workspace/WorkspaceOperations.h"

#include <algorithm>
#include <filesystem>
#include <shared_mutex>
#include <system_error>

namespace korlib::recents {

using namespace libkorInterface;
namespace fs = std::filesystem;

namespace {

bool isWorkspaceFile(const fs::path &path)
{
    const std::string extension = path.extension().string();
    return extension == ".zbi" || extension == ".zcharts";
}

} // namespace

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
        std::error_code kind;
        if (at->is_regular_file(kind) && isWorkspaceFile(at->path()))
            files.push_back(at->path().string());
    }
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
    if (owner != local || documents.empty())
        return true;
    const std::vector<std::string> files = workspaceFiles(workspaceFolder(documents));
    dbtree::Matched matched =
        dbtree::matchByName(*owner, dbtree::ProjectProp::ChartsWorkspaces, ChartsWorkspace, files, FileProp::Path);
    dbtree::commit(context, [&](ObjectElements &garbage) {
        ObjectElements *list = dbtree::listOf(*owner, dbtree::ProjectProp::ChartsWorkspaces);
        if (!list)
            return;
        for (std::size_t index = 0; index < files.size(); ++index)
            describeFile(*matched.elements[index], files[index]);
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
    fs::create_directories(path.parent_path(), missing);
    return workspace::ops::writeSampleWorkspace(path.string(), error);
}

std::string snapshotPath(const void *context, void *object, std::uint32_t snapshotType)
{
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
