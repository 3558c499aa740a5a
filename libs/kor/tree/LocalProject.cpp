/*
 * Builds the top of a context's tree and keeps the embedded connection to the sample database in
 * it. localProjectOf() makes the project on the first ask, loads what earlier runs saved and then
 * adds that connection; setDocumentsFolder() and restoreEmbeddedDefault() reach the same
 * addEmbeddedDefault() later. topLock() covers the making as a whole, while the store's lock is
 * held just for short reads and writes inside it. topLock() is not recursive, so code holding it
 * must not call localProjectOf().
 */
#include "LocalProject.h"

#include "TreeKinds.h"
#include "TreeObjects.h"
#include "VirtualGroups.h"
#include "drivers/SampleDatabase.h"
#include "recents/Recents.h"
#include "recents/JumpLists.h"
#include "recents/WorkspaceFiles.h"
#include "store/Context.h"
#include "aiqueries/AIQueryLibrary.h"
#include "snippets/SnippetLibrary.h"
#include "store/LocalProjectFile.h"

#include <filesystem>
#include <mutex>
#include <shared_mutex>

namespace korlib::dbtree {

using namespace libkorInterface;

namespace {

// Serialises the making of the top objects of every context.
std::mutex &topLock()
{
    // A local static is constructed on first use, and the language makes that safe between
    // threads.
    static std::mutex lock;
    return lock;
}

// Adds the embedded default connection to project unless it has one. The
// caller holds topLock().
void addEmbeddedDefault(const void *context, KorObject &project, const std::string &databasePath)
{
    {
        // The shared lock ends with this block, before the commit. topLock(), held by the caller,
        // is what stops a second thread from adding another connection between this check and the
        // insert.
        std::shared_lock locker(ObjectStore::instance().lock());
        if (ObjectElements *servers = listOf(project, ProjectProp::Children)) {
            for (const std::shared_ptr<KorObject> &server : *servers) {
                if (boolOf(*server, ServerProp::IsEmbeddedDefault))
                    return;
            }
        }
    }
    std::shared_ptr<KorObject> server = ObjectStore::create(Server_SQLITE, &project);
    std::shared_ptr<KorObject> settings = ObjectStore::create(ServerSettings_SQLITE, server.get());
    // The settings and the connection are filled before the connection enters the project's list,
    // all in one commit, so the list does not show a half-filled one.
    commit(context, [&](ObjectElements &) {
        setText(*settings, SettingsProp::ProfileName, DefaultConnectionName);
        setText(*settings, SettingsProp::DatabaseFile, databasePath);
        setText(*server, ServerProp::Name, DefaultConnectionName);
        setText(*server, ServerProp::DisplayName, DefaultConnectionName);
        setBool(*server, ServerProp::IsEmbeddedDefault, true);
        servers::holdDefaultSettingsLocked(*server, settings);
        server->setConnectionFacts({std::uint32_t(ccSQLITE), 0, 0});
        // Inserting at the front puts the embedded connection ahead of those already loaded.
        if (ObjectElements *servers = listOf(project, ProjectProp::Children))
            servers->insert(servers->begin(), server);
    });
}

} // namespace

KorObject *productContextOf(const void *context)
{
    const Context *found = Context::find(context);
    if (!found)
        return nullptr;
    ensureKinds();
    adoptProductContext(found->productContext());
    return found->productContext();
}

std::string productFolderOf(const void *context)
{
    const Context *found = Context::find(context);
    KorObject *product = found ? found->productContext() : nullptr;
    if (!product)
        return {};
    std::string documents;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        // productContextOf(), which sets up the properties, is not called on this path, so the
        // property may be absent and is looked up before it is read.
        if (product->properties().find(ContextProp::DocumentsFolder))
            documents = textOf(*product, ContextProp::DocumentsFolder);
    }
    if (documents.empty())
        return {};
    return (std::filesystem::path(documents) / ProductFolderName).string();
}

std::string sampleDatabasePath(const std::string &documentsFolder)
{
    // For the folder "/home/me/Documents" this is "/home/me/Documents/Zelmora Plotforge/" followed
    // by the sample's file name.
    return (std::filesystem::path(documentsFolder) / ProductFolderName / drivers::SampleDatabase::FileName).string();
}

KorObject *localProjectOf(const void *context)
{
    KorObject *product = productContextOf(context);
    if (!product)
        return nullptr;
    // Held until the return, loading included: a second caller waits here, then finds the handle
    // below and gets a project that is fully loaded.
    std::lock_guard top(topLock());
    std::string documents;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (auto *project = static_cast<KorObject *>(handleOf(*product, ContextProp::LocalProject)))
            return project;
        documents = textOf(*product, ContextProp::DocumentsFolder);
    }
    std::shared_ptr<KorObject> project = ObjectStore::create(Project, product);
    // The list holds the owning reference; the LocalProject handle is a plain pointer beside it.
    // Both are set in one commit, so the handle does not point to a project missing from the list.
    commit(context, [&](ObjectElements &) {
        setText(*project, ProjectProp::Name, LocalProjectName);
        setText(*project, ProjectProp::DisplayName, LocalProjectName);
        setInt(*project, ProjectProp::ProjectType, std::int32_t(ProjectTypeLocal));
        if (ObjectElements *projects = listOf(*product, ContextProp::Projects))
            projects->push_back(project);
        setHandle(*product, ContextProp::LocalProject, project.get());
    });
    // The user's own connections saved by an earlier run.
    localfile::load(context, *project);
    // And the user's snippets.
    snippets::load(context, *project);
    // And the AI actions, built-in and saved.
    aiqueries::load(context, *project);
    // With the folders they were sorted into.
    vgroups::restore(context, project.get());
    // And the recents of an earlier run.
    recents::restore(context);
    // And the favourites, the continue list and the start-up items.
    for (const jumplists::ListKind *kind : {&jumplists::Favorites, &jumplists::Continues, &jumplists::Startups})
        jumplists::restore(*kind, context);
    // Comes after the loading, so that the check for an existing embedded connection sees the
    // loaded ones and the new one lands in front of them.
    if (!documents.empty())
        addEmbeddedDefault(context, *project, sampleDatabasePath(documents));
    return project.get();
}

bool setDocumentsFolder(const void *context, const std::string &folder, std::string &message)
{
    KorObject *product = productContextOf(context);
    if (!product || folder.empty())
        return false;
    // Asked before topLock() is taken further down, since it takes that lock itself. On a first
    // call with no folder known yet it makes the project without the embedded connection, which is
    // added at the end.
    KorObject *project = localProjectOf(context);
    {
        std::unique_lock locker(ObjectStore::instance().lock());
        setText(*product, ContextProp::DocumentsFolder, folder);
    }
    const std::string path = sampleDatabasePath(folder);
    // The file work runs with neither lock held, so a slow disk does not keep other threads from
    // the tree.
    const drivers::Status made = drivers::SampleDatabase::ensure(path);
    if (!made)
        message = made.message;
    // The sample workspace is listed from the first start on; the
    // open-sample action writes it (and says why not) when this could not.
    std::string sampleError;
    recents::ensureSampleWorkspace(folder, sampleError);
    std::lock_guard top(topLock());
    if (project)
        addEmbeddedDefault(context, *project, path);
    return true;
}

bool restoreEmbeddedDefault(const void *context)
{
    KorObject *product = productContextOf(context);
    KorObject *project = localProjectOf(context);
    if (!product || !project)
        return false;
    std::string documents;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        if (product->properties().find(ContextProp::DocumentsFolder))
            documents = textOf(*product, ContextProp::DocumentsFolder);
    }
    if (documents.empty())
        return false;
    // Taken only now because localProjectOf() above locks it too.
    std::lock_guard top(topLock());
    addEmbeddedDefault(context, *project, sampleDatabasePath(documents));
    // Also true when the connection was there already and nothing was added.
    return true;
}

void prepareEmbeddedDefault(KorObject *server)
{
    std::string path;
    {
        std::shared_lock locker(ObjectStore::instance().lock());
        // The order matters: findLocked() confirms that the pointer is still an object of the
        // store before its property is read.
        if (!ObjectStore::instance().findLocked(server) || !boolOf(*server, ServerProp::IsEmbeddedDefault))
            return;
        // Only the sample's own settings: a profile the user made active
        // names a file of the user's, which is never made here.
        auto *settings = static_cast<KorObject *>(handleOf(*server, ServerProp::Settings));
        if (settings && settings == handleOf(*server, ServerProp::DefaultSettings))
            path = textOf(*settings, SettingsProp::DatabaseFile);
    }
    // The path was copied out, so the file is checked and made without the store's lock. With an
    // error code exists() does not throw; a check that fails counts as a missing file and leads to
    // ensure().
    std::error_code error;
    if (!path.empty() && !std::filesystem::exists(path, error))
        drivers::SampleDatabase::ensure(path);
}

} // namespace korlib::dbtree
