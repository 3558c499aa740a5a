// Data sources built on an imported file: the import wizard's form service
#include "files/AtomicFile.h"
#include "UserFolders.h"
// writes into a SQLite database of the program's folder ("Imported Files"),
// whose connection (a file server) becomes a connection of the data source.
#include "WorkspaceOperations.h"

#include "KorImportProperties.h"
#include "WorkspaceKinds.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "forms/ObjectCopy.h"
#include "importer/FlowController.h"
#include "importer/ImportModel.h"
#include "importer/ImportSession.h"
#include "servers/ServerObjects.h"
#include "store/ObjectKinds.h"
#include "tree/LocalProject.h"
#include "tree/TreeKinds.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <mutex>

namespace korlib::workspace::ops {

using namespace libkorInterface;
namespace fs = std::filesystem;

namespace {

constexpr const char *ImportedFolderName = "Imported Files";

// The import-file session: the file server the import writes into, the
// import form service of its wizard, the file server held until a data
// source takes it, and the file server a re-import replaces.
namespace SessionProp {
enum : std::int32_t { FileServer = 0, ImportFormService = 1, HeldFileServer = 2, Replaces = 3 };
}

void describeImportFileSession()
{
    static std::once_flag described;
    std::call_once(described, [] {
        kinds::define(ChartsDataSourceImportFileSession,
                      ObjectKind{{{SessionProp::FileServer, PropertyKind::Handle},
                                  {SessionProp::ImportFormService, PropertyKind::Interface},
                                  {SessionProp::HeldFileServer, PropertyKind::ObjectList},
                                  {SessionProp::Replaces, PropertyKind::Handle}},
                                 {}});
    });
}

struct SessionParts {
    std::shared_ptr<KorObject> fileServer;
    void *formService = nullptr;
    void *replaces = nullptr;
};

SessionParts partsOf(const std::shared_ptr<KorObject> &session)
{
    SessionParts parts;
    if (!session)
        return parts;
    auto locker = reading();
    PropertySet &properties = session->properties();
    if (const auto *held = std::get_if<ObjectElements>(properties.find(SessionProp::HeldFileServer)); held && !held->empty())
        parts.fileServer = held->front();
    if (const auto *service = std::get_if<InterfaceRef>(properties.find(SessionProp::ImportFormService)))
        parts.formService = service->pointer;
    if (const auto *replaces = std::get_if<HandleRef>(properties.find(SessionProp::Replaces)))
        parts.replaces = replaces->handle;
    return parts;
}

std::string databaseOf(const KorObject &server)
{
    auto *settings = static_cast<KorObject *>(handleValue(server, dbtree::ServerProp::Settings));
    return settings ? textValue(*settings, dbtree::SettingsProp::DatabaseFile) : std::string();
}

// A new, empty database file for an import; empty, after telling why, when
// none can be made.
std::string newDatabaseFile(const void *context)
{
    const std::string product = dbtree::productFolderOf(context);
    if (product.empty()) {
        forms::showError("Files cannot be imported before the documents folder is known.");
        return {};
    }
    const fs::path folder = fs::path(product) / ImportedFolderName;
    std::error_code error;
    korlib::files::makeFolders(folder, error);
    const std::string path = (folder / (newIdentifier() + ".db")).string();
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    sqlite3_close(db);
    // The user's rows go there; SQLite makes its journals with the file's own mode.
    zabi::keepForOwnerOnly(path);
    if (rc != SQLITE_OK) {
        forms::showError("No database for the imported file can be made in \"%s\".", {folder.string()});
        return {};
    }
    return path;
}

void removeDatabaseFile(const std::string &path)
{
    if (path.empty())
        return;
    std::error_code ignored;
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        fs::remove(path + suffix, ignored);
}

// Ends the session: its form service goes, and so does the database of a
// file server no data source took.
void closeSession(Service &ws, void *session, bool keepDatabase)
{
    const std::optional<Service::WorkingCopy> copy = ws.endCopy(session, WorkingCopyKind::ImportFile);
    if (!copy)
        return;
    const SessionParts parts = partsOf(copy->object);
    if (parts.formService)
        forms::services::remove(ws.context(), parts.formService);
    if (!keepDatabase && parts.fileServer) {
        std::string database;
        {
            auto locker = reading();
            database = databaseOf(*parts.fileServer);
        }
        removeDatabaseFile(database);
    }
}

// What an import wrote: its tables, in mapping order, and its first source.
struct ImportResult {
    std::vector<std::string> tables;
    std::string sourceFile;
    std::int32_t fileType = ImportTypeCSV;
    std::shared_ptr<KorObject> settings; // a copy of the import settings
};

// Runs the import of the session's form service into its file server;
// nullopt after telling why.
// Drops the previews of the file's text (up to 2 MB each, for the wizard's
// pages) from a copy of an import's settings. A new import reads them from
// the file again; kept with every imported file's connection they would be
// memory nobody reads, copied again into every undo step of the workspace.
void withoutFilePreviews(forms::ObjectCopy &copy)
{
    for (forms::ObjectCopy::Property &property : copy.properties) {
        if ((copy.type == ImportSource && property.number == korimport::SourceProp::FilePreview) ||
            (copy.type == ImportTableMapping && property.number == korimport::TableMappingProp::FilePreview))
            property.value = StoredText{};
        for (forms::ObjectCopy &element : property.objects)
            withoutFilePreviews(element);
    }
}

std::optional<ImportResult> runImport(Service &ws, const SessionParts &parts)
{
    using namespace korimport;
    const std::shared_ptr<importer::ImportSession> import =
        parts.formService ? importer::ImportSession::of(ws.context(), parts.formService) : nullptr;
    const std::shared_ptr<importer::FlowController> flow =
        import ? importer::flows::find(import->flowHandle()) : nullptr;
    if (!import || !flow || !parts.fileServer) {
        forms::showError("The import of the file is no longer open.");
        return std::nullopt;
    }
    ImportResult result;
    void *importHandle = import->importObject();
    {
        auto locker = reading();
        KorObject *object = ObjectStore::instance().findLocked(importHandle);
        if (!object)
            return std::nullopt;
        for (const auto &mapping : *importer::listOf(*object, ImportProp::TableMappings))
            if (importer::valueOf<bool>(*mapping, TableMappingProp::IsSelected))
                result.tables.push_back(importer::textOf(*mapping, TableMappingProp::TargetTableName));
        if (const ObjectElements *sources = importer::listOf(*object, ImportProp::ImportSources); sources && !sources->empty()) {
            result.sourceFile = importer::textOf(*sources->front(), SourceProp::Path);
            result.fileType = importer::valueOf<std::int32_t>(*sources->front(), SourceProp::FileType);
        }
    }
    if (result.tables.empty()) {
        forms::showError("Choose at least one table to import.");
        return std::nullopt;
    }
    import->prepareStart();
    flow->start();
    bool succeeded = false;
    std::vector<std::string> messages;
    {
        auto locker = reading();
        KorObject *progress = ObjectStore::instance().findLocked(import->progressObject());
        if (progress) {
            succeeded = importer::valueOf<bool>(*progress, ProgressProp::Succeeded);
            messages = importer::textsOf(*progress, ProgressProp::Messages);
        }
    }
    // A stop the user asked for is no failure: nothing is added, and the
    // session stays open to be run again.
    if (!succeeded && flow->stopRequested()) {
        forms::showMessage("The import was stopped. None of its rows were kept and no data source was changed; "
                           "its settings stay, so that it can be run again.");
        return std::nullopt;
    }
    if (!succeeded) {
        if (messages.empty())
            forms::showError("The file could not be imported.");
        else
            forms::showError("The file could not be imported: %s", {messages.back()});
        return std::nullopt;
    }
    // The import's settings go with the file server, so that it can be
    // imported again as it was.
    if (std::optional<forms::ObjectCopy> copy = forms::copyOf(importHandle)) {
        withoutFilePreviews(*copy);
        result.settings = forms::make(*copy, parts.fileServer.get());
    }
    return result;
}

// Names the file server after its source, unlike the other connections of
// the data source, and records what it was imported from.
void describeFileServer(KorObject &server, const ImportResult &result, const std::vector<std::string> &taken)
{
    std::string base = fs::path(result.sourceFile).stem().string();
    if (base.empty())
        base = "Imported File";
    std::string name = base;
    for (int n = 2; std::find(taken.begin(), taken.end(), name) != taken.end(); ++n)
        name = base + " " + std::to_string(n);
    auto locker = writing();
    setTextValue(server, dbtree::ServerProp::Name, name);
    setTextValue(server, dbtree::ServerProp::DisplayName, name);
    setTextValue(server, dbtree::FileServerProp::SourceFile, result.sourceFile);
    setIntValue(server, dbtree::FileServerProp::FileType, result.fileType);
    setTextValue(server, dbtree::FileServerProp::FileDatabaseName, databaseOf(server));
    if (result.settings) {
        if (ObjectElements *held = listValue(server, dbtree::FileServerProp::HeldImport)) {
            held->clear();
            held->push_back(result.settings);
        }
        if (StoredValue *value = server.properties().change(dbtree::FileServerProp::Import))
            *value = HandleRef{result.settings.get()};
    }
}

std::vector<std::string> serverNames(Service &ws, KorObject *dataSource)
{
    std::vector<std::string> names;
    if (dataSource)
        for (const SourceServer &source : ws.sourceServers(dataSource))
            names.push_back(source.name);
    return names;
}

// Drops every handle below root that leads outside it: kept import
// settings still name the preview datasets and tables of the import they
// were taken from, which are gone. The caller holds the store's lock for
// writing.
void dropOutsideHandles(KorObject &root)
{
    std::vector<KorObject *> inside{&root};
    for (std::size_t i = 0; i < inside.size(); ++i)
        inside[i]->properties().forEachChanged([&](std::int32_t, StoredValue &value) {
            if (auto *list = std::get_if<ObjectElements>(&value))
                for (const std::shared_ptr<KorObject> &element : *list)
                    inside.push_back(element.get());
        });
    for (KorObject *object : inside)
        object->properties().forEachChanged([&](std::int32_t, StoredValue &value) {
            if (auto *handle = std::get_if<HandleRef>(&value);
                handle && handle->handle && std::find(inside.begin(), inside.end(), handle->handle) == inside.end())
                handle->handle = nullptr;
        });
}

// Puts the import settings kept with a file server into the session's new
// import, as the wizard left them, and reads the previews of the files
// again, since the settings are kept without them.
void takeKeptImport(Service &ws, void *formService, const void *kept)
{
    using namespace korimport;
    const std::optional<forms::ObjectCopy> copy = kept ? forms::copyOf(kept) : std::nullopt;
    const std::shared_ptr<importer::ImportSession> import =
        copy ? importer::ImportSession::of(ws.context(), formService) : nullptr;
    void *importHandle = import ? import->importObject() : nullptr;
    if (!importHandle || !forms::writeInto(importHandle, *copy))
        return;
    std::vector<void *> sources;
    std::int32_t importType = ImportTypeCSV;
    {
        auto locker = writing();
        KorObject *object = ObjectStore::instance().findLocked(importHandle);
        if (!object)
            return;
        dropOutsideHandles(*object);
        importType = importer::valueOf<std::int32_t>(*object, ImportProp::ImportType);
        if (const ObjectElements *list = importer::listOf(*object, ImportProp::ImportSources))
            for (const auto &source : *list)
                sources.push_back(source.get());
    }
    import->setImportType(importType);
    for (void *source : sources)
        import->refreshFilePreview(source);
    import->preparePreviews();
}

// Starts the session's new import on a file server's own file when the
// server keeps no import settings, as a workspace read back from its file
// keeps only the file and its kind: the file is read again as the wizard's
// first pages read it, so that its source, mapping and previews show.
void takeSourceFile(Service &ws, void *formService, const std::string &path, std::int32_t importType)
{
    const std::shared_ptr<importer::ImportSession> import =
        path.empty() ? nullptr : importer::ImportSession::of(ws.context(), formService);
    void *source = nullptr;
    if (!import)
        return;
    import->setImportType(importType);
    if (!import->insertSource(nullptr, path, importType == ImportTypeODBC, &source))
        return;
    import->preparePossibleRecordDelimiter();
    if (import->prepareTableMappings() && import->prepareFieldMappings())
        import->preparePreviews();
}

// A new session; for the file server of a re-import, with the import
// settings it keeps when withKeptImport.
bool openImportSession(Service &ws, void *fileServer, bool withKeptImport, void **session)
{
    if (session)
        *session = nullptr;
    void *kept = nullptr;
    std::string sourceFile;
    std::int32_t fileType = ImportTypeCSV;
    if (fileServer) {
        auto locker = reading();
        KorObject *replaced = ObjectStore::instance().findLocked(fileServer);
        if (!replaced || replaced->type() != ChartsFileServer) {
            locker.unlock();
            forms::showError("Only the connection of an imported file can be imported again.");
            return false;
        }
        if (withKeptImport) {
            kept = handleValue(*replaced, dbtree::FileServerProp::Import);
            sourceFile = textValue(*replaced, dbtree::FileServerProp::SourceFile);
            if (const auto *type = replaced->properties().findAs<std::int32_t>(dbtree::FileServerProp::FileType))
                fileType = *type;
        }
    }
    describeImportFileSession();
    const std::string database = newDatabaseFile(ws.context());
    if (database.empty())
        return false;
    std::shared_ptr<KorObject> server =
        servers::makeServer(ccSQLITE, ws.charts(), ChartsFileServer, dbtree::fileServerProperties());
    const std::shared_ptr<forms::FormService> service = forms::services::create(ws.context(), FormTypeImport);
    if (!server || !service) {
        removeDatabaseFile(database);
        return false;
    }
    {
        auto locker = writing();
        if (auto *settings = static_cast<KorObject *>(handleValue(*server, dbtree::ServerProp::Settings)))
            setTextValue(*settings, dbtree::SettingsProp::DatabaseFile, database);
    }
    // The import writes into the file server's database.
    service->setUsingHolder(server.get());
    if (kept)
        takeKeptImport(ws, service.get(), kept);
    else if (withKeptImport)
        takeSourceFile(ws, service.get(), sourceFile, fileType);
    std::shared_ptr<KorObject> made = ObjectStore::create(ChartsDataSourceImportFileSession, nullptr);
    {
        auto locker = writing();
        PropertySet &properties = made->properties();
        *properties.change(SessionProp::ImportFormService) = InterfaceRef{service.get()};
        *properties.change(SessionProp::FileServer) = HandleRef{server.get()};
        *properties.change(SessionProp::Replaces) = HandleRef{fileServer};
        std::get<ObjectElements>(*properties.change(SessionProp::HeldFileServer)).push_back(server);
    }
    ws.handOut(made.get(), WorkingCopyKind::ImportFile, made, nullptr, nullptr);
    if (session)
        *session = made.get();
    return true;
}

} // namespace

bool prepareImportFile(Service &ws, void *fileServer, void **session)
{
    return openImportSession(ws, fileServer, true, session);
}

void cancelImportFile(Service &ws, void *session) { closeSession(ws, session, false); }

bool addDataSourceWithImportFile(Service &ws, const std::string &name, void *session, void **dataSource)
{
    if (dataSource)
        *dataSource = nullptr;
    const std::optional<Service::WorkingCopy> copy = ws.openCopy(session, WorkingCopyKind::ImportFile);
    if (!copy)
        return false;
    if (name.empty() || ws.isNameTaken(ObjectKindCode::DataSource, name, nullptr)) {
        forms::showError(name.empty() ? "A data source needs a name."
                                      : "A data source named \"" + name + "\" exists already.");
        return false;
    }
    const SessionParts parts = partsOf(copy->object);
    const std::optional<ImportResult> result = runImport(ws, parts);
    if (!result)
        return false;
    describeFileServer(*parts.fileServer, *result, {});
    std::shared_ptr<KorObject> made = makeDataSource(ws, name);
    {
        auto locker = writing();
        listValue(*made, DataSourceProp::WorkspaceServers)->push_back(parts.fileServer);
    }
    ws.add(made);
    closeSession(ws, session, true);
    // The first imported table is what the data source shows.
    addServerTableNode(ws, made.get(), parts.fileServer.get(), "main", result->tables.front());
    ws.showContent(made.get());
    if (dataSource)
        *dataSource = made.get();
    return true;
}

bool addImportFileToDataSource(Service &ws, void *dataSource, void *session)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<Service::WorkingCopy> copy = ws.openCopy(session, WorkingCopyKind::ImportFile);
    if (!target || !copy)
        return false;
    const SessionParts parts = partsOf(copy->object);
    const std::optional<ImportResult> result = runImport(ws, parts);
    if (!result)
        return false;
    describeFileServer(*parts.fileServer, *result, serverNames(ws, target));
    const bool added = ws.edit(target, [&](KorObject &object) {
        auto locker = writing();
        listValue(object, DataSourceProp::WorkspaceServers)->push_back(parts.fileServer);
        return true;
    });
    closeSession(ws, session, added);
    return added;
}

bool updateImportFileInDataSource(Service &ws, void *dataSource, void *fileServer, void *session)
{
    KorObject *target = ws.dataSource(dataSource);
    const std::optional<Service::WorkingCopy> copy = ws.openCopy(session, WorkingCopyKind::ImportFile);
    if (!target || !copy)
        return false;
    const SessionParts parts = partsOf(copy->object);
    const std::vector<SourceServer> sources = ws.sourceServers(target);
    const bool ofDataSource = std::any_of(sources.begin(), sources.end(),
                                          [&](const SourceServer &item) { return item.handle == fileServer; });
    if (!fileServer || parts.replaces != fileServer || !ofDataSource) {
        forms::showError("The import was not opened for this file connection of the data source.");
        return false;
    }
    const std::optional<ImportResult> result = runImport(ws, parts);
    if (!result)
        return false;
    auto *replaced = static_cast<KorObject *>(fileServer);
    std::string name, newDatabase;
    {
        auto locker = reading();
        name = textValue(*replaced, dbtree::ServerProp::Name);
        newDatabase = databaseOf(*parts.fileServer);
    }
    // The data source keeps its connection, by name; only the database it
    // reads and the file it came from change.
    describeFileServer(*parts.fileServer, *result, {});
    const bool updated = ws.edit(target, [&](KorObject &) {
        auto locker = writing();
        if (auto *settings = static_cast<KorObject *>(handleValue(*replaced, dbtree::ServerProp::Settings)))
            setTextValue(*settings, dbtree::SettingsProp::DatabaseFile, newDatabase);
        setTextValue(*replaced, dbtree::FileServerProp::FileDatabaseName, newDatabase);
        setTextValue(*replaced, dbtree::FileServerProp::SourceFile, result->sourceFile);
        setIntValue(*replaced, dbtree::FileServerProp::FileType, result->fileType);
        setTextValue(*replaced, dbtree::ServerProp::Name, name);
        // The import just run is what the connection is edited with from
        // now on, so that its settings name the new file.
        const ObjectElements *madeImport = listValue(*parts.fileServer, dbtree::FileServerProp::HeldImport);
        ObjectElements *heldImport = listValue(*replaced, dbtree::FileServerProp::HeldImport);
        StoredValue *import = replaced->properties().change(dbtree::FileServerProp::Import);
        if (madeImport && !madeImport->empty() && heldImport && import) {
            const std::shared_ptr<KorObject> taken = madeImport->front();
            heldImport->clear();
            heldImport->push_back(taken);
            *import = HandleRef{taken.get()};
        }
        return true;
    });
    // The database read before stays: undoing the step reads it again.
    closeSession(ws, session, updated);
    return updated;
}

namespace {

// The one table an imported-file connection's import wrote, as its kept
// import settings name it; empty when they name none or several.
std::string onlyImportedTable(KorObject &fileServer)
{
    using namespace korimport;
    auto locker = reading();
    auto *import = static_cast<KorObject *>(handleValue(fileServer, dbtree::FileServerProp::Import));
    const ObjectElements *mappings = import ? importer::listOf(*import, ImportProp::TableMappings) : nullptr;
    std::vector<std::string> tables;
    if (mappings)
        for (const auto &mapping : *mappings)
            if (importer::valueOf<bool>(*mapping, TableMappingProp::IsSelected))
                tables.push_back(importer::textOf(*mapping, TableMappingProp::TargetTableName));
    return tables.size() == 1 ? tables.front() : std::string();
}

// Prepares the session's import of path as the wizard's pages would, with
// its one table written under table; false after telling why.
bool prepareReimport(Service &ws, void *session, const std::string &path, const std::string &table)
{
    using namespace korimport;
    const std::optional<Service::WorkingCopy> copy = ws.openCopy(session, WorkingCopyKind::ImportFile);
    const SessionParts parts = copy ? partsOf(copy->object) : SessionParts();
    const std::shared_ptr<importer::ImportSession> import =
        parts.formService ? importer::ImportSession::of(ws.context(), parts.formService) : nullptr;
    void *source = nullptr;
    if (!import || !import->insertSource(nullptr, path, false, &source)) {
        forms::showError("\"%s\" cannot be imported: choose a readable file of a kind the import reads.", {path});
        return false;
    }
    // Only text files have records and delimiters to find.
    import->preparePossibleRecordDelimiter();
    if (!import->prepareTableMappings() || !import->prepareFieldMappings()) {
        forms::showError("The tables of \"%s\" could not be read.", {path});
        return false;
    }
    void *importHandle = import->importObject();
    auto locker = writing();
    KorObject *object = ObjectStore::instance().findLocked(importHandle);
    const ObjectElements *mappings = object ? importer::listOf(*object, ImportProp::TableMappings) : nullptr;
    if (!mappings || mappings->size() != 1) {
        locker.unlock();
        forms::showError("\"%s\" holds more than one table: import it again to choose its tables.", {path});
        return false;
    }
    importer::setValueOf<bool>(*mappings->front(), TableMappingProp::IsSelected, true);
    importer::setText(*mappings->front(), TableMappingProp::TargetTableName, table);
    return true;
}

} // namespace

bool changeLinkedFilePath(Service &ws, void *dataSource, void *fileServer, const std::string &path)
{
    KorObject *target = ws.dataSource(dataSource);
    if (!target)
        return false;
    const std::vector<SourceServer> sources = ws.sourceServers(target);
    const bool ofDataSource = std::any_of(sources.begin(), sources.end(),
                                          [&](const SourceServer &item) { return item.handle == fileServer; });
    KorObject *server = nullptr;
    {
        auto locker = reading();
        server = ofDataSource ? ObjectStore::instance().findLocked(fileServer) : nullptr;
        if (server && server->type() != ChartsFileServer)
            server = nullptr;
    }
    if (!server) {
        forms::showError("Only the connection of a file imported into the data source can read another file.");
        return false;
    }
    if (path.empty()) {
        forms::showError("No file is given.");
        return false;
    }
    const std::string table = onlyImportedTable(*server);
    if (table.empty()) {
        forms::showError("The connection keeps no single imported table: import the file again to choose its "
                         "tables.");
        return false;
    }
    void *session = nullptr;
    // The new file is read afresh, under the one table the old one gave.
    if (!openImportSession(ws, fileServer, false, &session))
        return false;
    if (!prepareReimport(ws, session, path, table) || !updateImportFileInDataSource(ws, dataSource, fileServer, session)) {
        cancelImportFile(ws, session);
        return false;
    }
    return true;
}

} // namespace korlib::workspace::ops
