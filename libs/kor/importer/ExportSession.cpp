/*
 * Runs an export form, from checking its entries to writing rows to each file it lists. The object
 * kinds registered at load give a new form its export object, which holds the connection, the
 * query and the file list. of() finds or makes the one session of a form service; prepare() then
 * sets whether a query or tables are exported, which the validators and run() read, and gives the
 * flow its job. run() copies the form's values under the read lock, queries and writes without it,
 * and takes the write lock to store row counts and paths.
 */
#include "ExportSession.h"

#include "ImportModel.h"
#include "KorInterface.h"
#include "callbacks/Callbacks.h"
#include "files/AtomicFile.h"
#include "forms/FormMessages.h"
#include "forms/FormService.h"
#include "resultset/CopyAsText.h"
#include "store/ObjectKinds.h"
#include "tree/ObjectLocation.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <numeric>
#include <unordered_map>

namespace korlib::importer {

using namespace libkorInterface;
using K = PropertyKind;

namespace {

void describeExportKinds()
{
    std::vector<PropertyDefinition> form = forms::formObjectProperties();
    form.push_back({0, K::Handle});
    form.push_back({FormOwnedObjects, K::ObjectList});
    // Making a form also makes its export object. The form's list takes the owning pointer and
    // slot 0 keeps the bare address, so the handle has to be set before the pointer is moved away.
    kinds::define(ExportForm, ObjectKind{std::move(form), {}, [](KorObject &made) {
                                             std::shared_ptr<KorObject> exportObject = ObjectStore::create(Export, &made);
                                             auto locker = writing();
                                             setHandle(made, 0, exportObject.get());
                                             listOf(made, FormOwnedObjects)->push_back(std::move(exportObject));
                                         }});
    kinds::define(Export, ObjectKind{{{ExportObjectProp::Holder, K::Handle},
                                      {ExportObjectProp::QueryString, K::Text},
                                      {ExportObjectProp::ExportFiles, K::ObjectList},
                                      {ExportObjectProp::ExportedFilePaths, K::TextList}},
                                     {}});
    using namespace ExportFileObjectProp;
    kinds::define(ExportFile, ObjectKind{{{Object, K::Handle},
                                          {FilePath, K::Text},
                                          {TargetTableName, K::Text},
                                          {UseAllFields, K::Bool},
                                          {ColumnNames, K::TextList},
                                          {NumberOfRows, K::Int64},
                                          {OldFilePath, K::Text}},
                                         {},
                                         [](KorObject &made) {
                                             auto locker = writing();
                                             // A new file exports every column until this flag is
                                             // cleared; only then does run() look at ColumnNames.
                                             setValueOf<bool>(made, UseAllFields, true);
                                         }});
}

// The comma expression exists for its side effect: initialising this constant registers the kinds
// during static initialisation.
const bool describedAtLoad = (describeExportKinds(), true);

std::mutex registryLock;
// Sessions by the address of their form service. The map is handed out by reference, so a caller
// holds registryLock for as long as it uses the map or a reference into it.
std::unordered_map<const void *, std::shared_ptr<ExportSession>> &registry()
{
    static std::unordered_map<const void *, std::shared_ptr<ExportSession>> sessions;
    return sessions;
}

// Compares the extension without regard to case: "out/Rows.JSON" is JSON, while a file named just
// ".json" has no extension and is not.
bool isJsonPath(const std::string &path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for a negative char, which a
    // byte of a UTF-8 path can be.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".json";
}

// The values of one export file, copied so that run() can work without the object lock. The file
// pointer serves only to look the object up again later, and is not followed directly.
struct FilePlan {
    void *file = nullptr;
    std::string path, table;
    bool allFields = true;
    std::vector<std::string> columns;
};

} // namespace

ExportSession::ExportSession(const void *context, std::shared_ptr<KorObject> form)
    : m_context(context), m_form(std::move(form))
{
    m_flowHandle = flows::create(m_flow);
}

ExportSession::~ExportSession() { flows::release(m_flowHandle); }

std::shared_ptr<ExportSession> ExportSession::of(const void *context, const void *formService)
{
    // Declared before the lock guard, so it is destroyed after it: the sessions' destructors,
    // which release their flows, then run without registryLock held.
    std::vector<std::shared_ptr<ExportSession>> gone; // let go after the lock
    std::lock_guard locker(registryLock);
    for (auto it = registry().begin(); it != registry().end();) {
        // Each call first sweeps out sessions whose form service can no longer be found, so the
        // registry needs no separate call when a form closes.
        if (!forms::services::find(it->second->m_context, it->first)) {
            gone.push_back(std::move(it->second));
            it = registry().erase(it);
        } else {
            ++it;
        }
    }
    const std::shared_ptr<forms::FormService> service = forms::services::find(context, formService);
    if (!service || service->formType() != FormTypeExport || !service->formObject())
        return nullptr;
    // A new key gives an empty pointer here, which is filled below.
    std::shared_ptr<ExportSession> &session = registry()[formService];
    // The service may now show a different form object than the session was made for. Moving the
    // old session out leaves the entry empty, so the next step makes a fresh one.
    if (session && session->m_form.get() != service->formObject())
        gone.push_back(std::move(session));
    if (!session)
        session = std::make_shared<ExportSession>(context, service->formObject()->shared_from_this());
    return session;
}

void *ExportSession::exportObject() const
{
    auto locker = reading();
    return handleOf(*m_form, 0);
}

void ExportSession::prepare(std::uint32_t profileType)
{
    m_queryExport = profileType == ProfileQueryExport;
    // The session holds the flow and the flow holds the job, so a shared pointer in the job would
    // keep the session alive for good. The job locks the weak one for the length of a run.
    // weak_from_this() needs a session already owned by a shared_ptr, so this cannot move into the
    // constructor.
    const std::weak_ptr<ExportSession> self = weak_from_this();
    m_flow->setJob([self](FlowController &flow) {
        if (const std::shared_ptr<ExportSession> session = self.lock())
            session->run(flow);
    });
}

// Checks only the property asked about; other properties pass. A missing export object fails
// without a message.
bool ExportSession::validateExport(std::uint32_t property) const
{
    auto locker = reading();
    KorObject *object = ObjectStore::instance().findLocked(handleOf(*m_form, 0));
    if (!object)
        return false;
    if (property == ExportObjectProp::Holder && !handleOf(*object, ExportObjectProp::Holder)) {
        // The read lock is given up first, so that the objects are not held locked while the
        // message shows.
        locker.unlock();
        forms::showError("Choose the connection to export from.");
        return false;
    }
    if (property == ExportObjectProp::QueryString && m_queryExport &&
        textOf(*object, ExportObjectProp::QueryString).find_first_not_of(" \t\r\n") == std::string::npos) {
        locker.unlock();
        forms::showError("Give the query whose rows are exported.");
        return false;
    }
    return true;
}

// An empty file list fails whichever property is asked about. When several files are wrong, the
// message is that of the last one, since each problem overwrites the one before.
bool ExportSession::validateFiles(std::uint32_t property) const
{
    std::string problem;
    {
        auto locker = reading();
        KorObject *object = ObjectStore::instance().findLocked(handleOf(*m_form, 0));
        if (!object)
            return false;
        const ObjectElements &files = *listOf(*object, ExportObjectProp::ExportFiles);
        if (files.empty())
            problem = "Choose what to export.";
        for (const auto &file : files) {
            const std::string path = textOf(*file, ExportFileObjectProp::FilePath);
            const std::filesystem::path folder = std::filesystem::path(path).parent_path();
            // With an error code is_directory() does not throw; a folder that cannot be examined
            // counts as no folder.
            std::error_code code;
            // A bare name such as "rows.csv" has an empty parent path and passes; "out/rows.csv"
            // passes only if "out" is an existing folder.
            if (property == ExportFileObjectProp::FilePath &&
                (path.empty() || (!folder.empty() && !std::filesystem::is_directory(folder, code))))
                problem = "\"" + path + "\" is not a file that can be written.";
            if (property == ExportFileObjectProp::TargetTableName && !m_queryExport &&
                textOf(*file, ExportFileObjectProp::TargetTableName).empty())
                problem = "Choose the table of every export file.";
        }
    }
    if (problem.empty())
        return true;
    forms::showError(problem);
    return false;
}

void ExportSession::run(FlowController &flow)
{
    void *holder = nullptr;
    std::string query, schema;
    std::vector<FilePlan> plans;
    {
        auto locker = reading();
        KorObject *object = ObjectStore::instance().findLocked(handleOf(*m_form, 0));
        if (!object)
            return;
        holder = handleOf(*object, ExportObjectProp::Holder);
        query = textOf(*object, ExportObjectProp::QueryString);
        // The schema name stays empty when the connection's holder is not itself a schema object.
        if (KorObject *held = ObjectStore::instance().findLocked(holder); held && kinds::isSchema(held->type()))
            schema = textOf(*held, dbtree::SchemaProp::Name);
        for (const auto &file : *listOf(*object, ExportObjectProp::ExportFiles))
            plans.push_back({file.get(), textOf(*file, ExportFileObjectProp::FilePath),
                             textOf(*file, ExportFileObjectProp::TargetTableName),
                             valueOf<bool>(*file, ExportFileObjectProp::UseAllFields),
                             textsOf(*file, ExportFileObjectProp::ColumnNames)});
    }
    drivers::Status status;
    std::unique_ptr<drivers::DriverConnection> connection =
        holder ? dbtree::openOwnConnection(holder, status) : nullptr;
    if (!connection) {
        forms::showError(holder ? status.message : "Choose the connection to export from.");
        return;
    }
    std::vector<std::string> written;
    for (const FilePlan &plan : plans) {
        // Asked once before each file, so a stop takes effect between files, and those already
        // written are still recorded below.
        if (!flow.proceed())
            break;
        drivers::QueryResult result;
        if (m_queryExport) {
            drivers::QueryOptions options;
            options.readOnly = true; // the user's query reads, it changes nothing
            result = connection->run(query, options);
        } else {
            result = connection->openTable(drivers::ObjectRef{drivers::ObjectKind::Table, schema, plan.table, {}});
        }
        // Two cases end here: the read failed, or it succeeded without a result set, as a
        // statement that returns no rows does. Either skips this file and goes on to the next.
        if (!result.status || !result.store) {
            forms::showError("\"%s\" could not be read: %s",
                             {m_queryExport ? uiText("The query") : plan.table,
                              result.status ? uiText("it gives no rows.") : result.status.message});
            continue;
        }
        const resultset::ResultStore &store = *result.store;
        // The row id a table is opened with to find its rows again is no
        // column of the table.
        std::vector<int> hidden;
        if (const std::optional<resultset::EditTarget> target = store.editTarget(); target && target->keyIsRowid)
            hidden = target->keyColumns;
        // Columns are picked by name but kept in the store's order. With store columns rowid, id,
        // name, note, hidden {0} and chosen names note and id, the result is {1, 3}.
        std::vector<int> columns;
        for (int c = 0; c < store.columnCount(); ++c)
            if (std::find(hidden.begin(), hidden.end(), c) == hidden.end())
                if (plan.allFields || std::find(plan.columns.begin(), plan.columns.end(), store.column(c).name) !=
                                          plan.columns.end())
                    columns.push_back(c);
        // Every row in store order: three rows give 0, 1, 2.
        std::vector<std::int32_t> records(std::size_t(store.rowCount()));
        std::iota(records.begin(), records.end(), 0);
        // Any extension other than .json gets comma-separated text. The whole text is built in
        // memory before the file is written.
        const std::string text = resultset::copyAsData(
            store, isJsonPath(plan.path) ? resultset::CopyFormat::Json : resultset::CopyFormat::Commas, columns,
            records, true, true);
        std::string why;
        if (!files::writeAtomically(plan.path, text, files::Privacy::Shared, why)) {
            forms::showError("\"%s\" could not be saved: %s", {plan.path, why});
            continue;
        }
        written.push_back(plan.path);
        // Taken only after the file is saved, and released at the end of this pass, so the next
        // query does not run under it. The file object is looked up again because it may have been
        // removed from the form meanwhile.
        auto locker = writing();
        if (KorObject *file = ObjectStore::instance().findLocked(plan.file))
            setValueOf<std::int64_t>(*file, ExportFileObjectProp::NumberOfRows, store.rowCount());
    }
    // Reached after a stop or failed files too, so the list holds just the paths this run saved,
    // possibly none. The early returns above leave the previous list as it was.
    auto locker = writing();
    if (KorObject *object = ObjectStore::instance().findLocked(handleOf(*m_form, 0)))
        setTexts(*object, ExportObjectProp::ExportedFilePaths, written);
}

} // namespace korlib::importer
