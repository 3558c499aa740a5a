// Charts workspace form service: validity, relations, undo and the source
// connections of data sources.
#include "KorEntryDecls.h"
#include "drivers/Driver.h"
#include "forms/FormMessages.h"
#include "store/LocalProjectFile.h"
#include "text/Digest.h"
#include "tree/PasswordRequests.h"
#include "tree/Sessions.h"
#include "tree/TreeKinds.h"
#include "workspace/DataSourceSql.h"
#include "workspace/EntrySupport.h"
#include "workspace/Relations.h"
#include "workspace/Validity.h"
#include "workspace/WorkspaceKinds.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <shared_mutex>
#include <utility>

using korlib::KorObject;
using korlib::ObjectStore;
namespace dbtree = korlib::dbtree;
namespace drivers = korlib::drivers;
namespace forms = korlib::forms;
using namespace korlib::workspace;
using namespace korlib::workspace::entry;
using namespace libkorInterface;

namespace {

// Hands value out through giveText, with an empty string turned into no value at all. The message
// entries below rely on this: an empty string from the validity functions, or a missing workspace,
// reaches the caller as "no message" and not as a blank one.
void giveOptionalText(char **out, const std::string &value)
{
    giveText(out, value.empty() ? std::nullopt : std::optional<std::string>(value));
}

// Scans the connections of dataSource for the one whose handle is server and returns a copy of its
// entry. The result is empty when either argument is null or when dataSource does not read through
// that handle, so callers also use it as a membership test.
std::optional<SourceServer> sourceOf(WorkspaceService &ws, KorObject *dataSource, void *server)
{
    if (!dataSource || !server)
        return std::nullopt;
    for (const SourceServer &source : ws.sourceServers(dataSource)) {
        if (source.handle == server)
            return source;
    }
    return std::nullopt;
}

// The data sources of ws that read through server.
std::vector<KorObject *> dataSourcesOf(WorkspaceService &ws, void *server)
{
    std::vector<KorObject *> found;
    for (KorObject *dataSource : ws.dataSources(true)) {
        if (sourceOf(ws, dataSource, server))
            found.push_back(dataSource);
    }
    return found;
}

// The data sources of ws that read through server, each with the connection
// it reads through. A workspace connection that other data sources took
// from the workspace's list is one connection to the user, though each of
// them keeps a copy of it under its name: those copies are listed too.
std::vector<std::pair<KorObject *, void *>> readersOf(WorkspaceService &ws, void *server)
{
    std::vector<std::pair<KorObject *, void *>> found;
    const std::vector<KorObject *> dataSources = ws.dataSources(true);
    // The first data source that reads through server supplies the ownership and name for the
    // matching below; the loop stops as soon as own is filled. If nobody reads through server, the
    // list stays empty, which the close entry answers with 0.
    std::optional<SourceServer> own;
    for (auto it = dataSources.begin(); !own && it != dataSources.end(); ++it)
        own = sourceOf(ws, *it, server);
    if (!own)
        return found;
    // Looks the handle up under the store's shared lock, taken anew for each call. A handle that
    // is no longer in the store counts as a file server too, which keeps it out of the matching by
    // name.
    const auto isFileServer = [](void *handle) {
        std::shared_lock locker(ObjectStore::instance().lock());
        KorObject *object = ObjectStore::instance().findLocked(handle);
        return !object || object->type() == ChartsFileServer;
    };
    // Matching by name is allowed only for a workspace connection that is not a file server;
    // otherwise only the handle itself counts. Example: D1 reads "Sales" through handle A and D2
    // reads "Sales" through handle B, both owned by the workspace. Asking for A gives (D1, A) and
    // (D2, B); with another ownership it gives (D1, A) alone.
    const bool copied = own->ownership == ChartsDataSourceServerOwnershipWorkspace && !isFileServer(server);
    for (KorObject *dataSource : dataSources) {
        for (const SourceServer &source : ws.sourceServers(dataSource)) {
            // The handle is compared first, so server itself is listed whatever its kind. One
            // handle can appear in several pairs, once for each data source that shares it, and
            // callers have to allow for that.
            if (source.handle == server ||
                (copied && source.ownership == ChartsDataSourceServerOwnershipWorkspace && source.name == own->name &&
                 !isFileServer(source.handle)))
                found.emplace_back(dataSource, source.handle);
        }
    }
    return found;
}

// The data source behind object: itself, or the one a chart is bound to.
KorObject *dataSourceBehind(WorkspaceService &ws, void *object)
{
    // Any object inside a data source or chart is first taken up to its top-level object, so
    // callers may pass a nested one.
    KorObject *top = ws.topLevel(object);
    if (!top)
        return nullptr;
    if (top->type() == ChartsChart) {
        // The shared lock covers both reading the chart's data source property and resolving that
        // handle.
        std::shared_lock locker(ObjectStore::instance().lock());
        return ws.dataSource(handleValue(*top, ChartProp::DataSource));
    }
    // Other kinds of top-level object, such as a dashboard, have no data source behind them and
    // give null.
    return top->type() == ChartsDataSource ? top : nullptr;
}

// Closes the connections of one data source, including those that are not open. Closed is called
// for dataSource only, and only for a connection that was open beforehand.
void closeSourceServers(WorkspaceService &ws, KorObject *dataSource)
{
    for (const SourceServer &source : ws.sourceServers(dataSource)) {
        // What was typed for it goes even when only data sources read it,
        // through connections of their own.
        const bool open = dbtree::isServerOpen(source.handle);
        // The open state has to be read before this call, since afterwards it no longer tells
        // whether there was anything to report.
        dbtree::closeServer(source.handle);
        if (open)
            ws.callConnecting(Routine::Closed, dataSource, source.handle);
    }
}

// Reads the object's text property 0 under the store's shared lock, which findLocked expects to be
// held. The text is returned by value, so it stays usable once the lock is gone. An unknown handle
// gives an empty string.
std::string objectName(void *object)
{
    std::shared_lock locker(ObjectStore::instance().lock());
    KorObject *found = ObjectStore::instance().findLocked(object);
    return found ? textValue(*found, 0) : std::string();
}

// A data-source name from base that no data source has yet.
std::string dataSourceNameFrom(WorkspaceService &ws, const std::string &base)
{
    // An empty base is never used as a name: it falls through to freeName with "Data Source". A
    // base that is still free is kept unchanged, and one that is taken becomes the stem for
    // freeName.
    if (!base.empty() && !ws.isNameTaken(ObjectKindCode::DataSource, base, nullptr))
        return base;
    return ws.freeName(ObjectKindCode::DataSource, base.empty() ? "Data Source" : base);
}

// Adds a data source named name over the connection of holder and lets
// fill give it its table; when fill fails, the data source goes again.
bool setUpDataSource(WorkspaceService &ws, void *holder, const std::string &name,
                     const std::function<bool(void *dataSource)> &fill)
{
    // A null holder, or one without a connection, ends here before the workspace has been changed.
    void *server = holder ? dbtree::serverOf(holder) : nullptr;
    if (!server)
        return false;
    void *dataSource = nullptr;
    if (!ops::addDataSourceWithLinks(ws, dataSourceNameFrom(ws, name), {server}, &dataSource))
        return false;
    // fill runs after the data source exists because it needs its handle to add a table or query
    // node to.
    if (fill(dataSource))
        return true;
    // This undo counts on the data source just added being the latest step. It is reached only
    // after the add succeeded; after a failed add it could take back an earlier step of the user's
    // instead.
    ws.undo();
    return false;
}

// The SQL text without the blanks and semicolons that may close it.
std::string trimmedSql(const std::string &sql)
{
    // The end is trimmed first, blanks and semicolons in any mix, so "  select 1 ; ;" becomes
    // "select 1" and ";;" becomes empty. The cast to unsigned char is needed because std::isspace
    // is undefined for negative char values, which non-ASCII text can produce.
    std::size_t end = sql.size();
    while (end > 0 && (std::isspace(static_cast<unsigned char>(sql[end - 1])) || sql[end - 1] == ';'))
        --end;
    // Only blanks are dropped at the front; a leading semicolon before other text stays. The bound
    // is the trimmed end, so text made of blanks alone yields an empty string.
    std::size_t begin = 0;
    while (begin < end && std::isspace(static_cast<unsigned char>(sql[begin])))
        ++begin;
    // Semicolons between statements are kept: "select 1; select 2;" becomes "select 1; select 2".
    return sql.substr(begin, end - begin);
}

// Runs one of the workspace's own steps; a form service that is no charts
// workspace is passed over.
void onWorkspace(void *context, void *formService, void (WorkspaceService::*step)())
{
    // step is a pointer to a member function without arguments or result, which lets the undo
    // session and action entries share this one null check.
    if (const auto ws = workspace(context, formService))
        (*ws.*step)();
}

} // namespace

// ---- In use --------------------------------------------------------------------------------------------

extern "C" ZBool kor_chartsWorkspaceFormDeleteDataSouceCheckInUse(void *context, void *formService, void *dataSource)
{
    // The null test comes first, so the workspace is not dereferenced when there is none. The
    // answer 0 therefore means either "not in use" or "no charts workspace"; the other checks in
    // this section answer the same way.
    const auto ws = workspace(context, formService);
    return flag(ws && validity::dataSourceInUse(*ws, dataSource));
}

extern "C" ZBool kor_chartsWorkspaceFormDeleteDataSourceServerCheckInUse(void *context, void *formService,
                                                                         void *dataSource, void *server)
{
    const auto ws = workspace(context, formService);
    return flag(ws && validity::dataSourceServerInUse(*ws, dataSource, server));
}

extern "C" ZBool kor_chartsWorkspaceFormDeleteDataSourceTableCheckInUse(void *context, void *formService,
                                                                        void *dataSource, void *node)
{
    const auto ws = workspace(context, formService);
    return flag(ws && validity::dataSourceTableInUse(*ws, dataSource, node));
}

extern "C" ZBool kor_chartsWorkspaceFormDeleteChartCheckInUse(void *context, void *formService, void *chart)
{
    const auto ws = workspace(context, formService);
    return flag(ws && validity::chartInUse(*ws, chart));
}

extern "C" ZBool kor_chartsWorkspaceFormDeleteChartDataSourceInUse(void *context, void *formService, void *chart,
                                                                   void *dataSource)
{
    // Asks about this one pair of chart and data source, unlike the check above, which asks
    // whether the chart itself is in use.
    const auto ws = workspace(context, formService);
    return flag(ws && validity::chartUsesDataSource(*ws, chart, dataSource));
}

// ---- Validity ------------------------------------------------------------------------------------------

extern "C" void kor_chartsWorkspaceFormObtainPendingObjectWarningMessage(void *context, void *formService,
                                                                         void *object, char **message)
{
    const auto ws = workspace(context, formService);
    giveOptionalText(message, ws ? validity::pendingWarning(*ws, object) : std::string());
}

extern "C" ZBool kor_chartsWorkspaceFormObtainIsValid(void *context, void *formService, void *object)
{
    // A missing workspace is reported as not valid, so a caller cannot tell the two cases apart
    // from the result alone.
    const auto ws = workspace(context, formService);
    return flag(ws && validity::isValid(*ws, object));
}

extern "C" std::int32_t kor_chartsWorkspaceFormObtainObjectDisplayStatus(void *context, void *formService,
                                                                        void *object)
{
    const auto ws = workspace(context, formService);
    // 0 is the status given when there is no workspace to ask.
    return ws ? validity::displayStatus(*ws, object) : 0;
}

extern "C" void kor_chartsWorkspaceFormObtainInvalidObjectErrorMessage(void *context, void *formService, void *object,
                                                                       char **message)
{
    const auto ws = workspace(context, formService);
    giveOptionalText(message, ws ? validity::invalidReason(*ws, object) : std::string());
}

extern "C" ZBool kor_chartsWorkspaceFormValidateWorkspace(void *context, void *formService, ZBool forceSilence)
{
    const auto ws = workspace(context, formService);
    // Any non-zero forceSilence counts as true; the comparison turns the ZBool into a real bool
    // for the validity functions.
    return flag(ws && validity::validateWorkspace(*ws, forceSilence != 0));
}

extern "C" ZBool kor_chartsWorkspaceFormValidateDataSource(void *context, void *formService, void *dataSource,
                                                           ZBool forceSilence)
{
    const auto ws = workspace(context, formService);
    // The three single-object entries share validity::validate and differ only in the kind they
    // pass along with the handle.
    return flag(ws && validity::validate(*ws, dataSource, ChartsDataSource, forceSilence != 0));
}

extern "C" ZBool kor_chartsWorkspaceFormValidateChart(void *context, void *formService, void *chart,
                                                      ZBool forceSilence)
{
    const auto ws = workspace(context, formService);
    return flag(ws && validity::validate(*ws, chart, ChartsChart, forceSilence != 0));
}

extern "C" ZBool kor_chartsWorkspaceFormValidateDashboard(void *context, void *formService, void *dashboard,
                                                          ZBool forceSilence)
{
    const auto ws = workspace(context, formService);
    return flag(ws && validity::validate(*ws, dashboard, ChartsDashboard, forceSilence != 0));
}

extern "C" void kor_chartsWorkspaceFormObtainIncompatibleObjectErrorMessage(void *context, void *formService,
                                                                            void *object, char **message)
{
    const auto ws = workspace(context, formService);
    giveOptionalText(message, ws ? validity::incompatibleMessage(*ws, object) : std::string());
}

// ---- Relations -----------------------------------------------------------------------------------------

extern "C" void kor_chartsWorkspaceFormFetchObjectRelation(void *context, void *formService, void *object,
                                                           ZBool postRelated)
{
    // The result of the lookup is passed on without a test, so fetchRelations itself has to deal
    // with a missing workspace.
    fetchRelations(workspace(context, formService), object, postRelated != 0);
}

extern "C" void kor_chartsWorkspaceFormLockObjectRelations(void *context, void *formService)
{
    // No guard object is involved: the relations stay locked after this entry returns, until the
    // caller makes the matching unlock call. Every path in the caller, including its error paths,
    // has to reach that call.
    if (const auto ws = workspace(context, formService))
        ws->relations().lock();
}

extern "C" void kor_chartsWorkspaceFormUnlockObjectRelations(void *context, void *formService)
{
    if (const auto ws = workspace(context, formService))
        ws->relations().unlock();
}

extern "C" void *kor_chartsWorkspaceFormGetObjectRelationObject(void *relation)
{
    // The three getters work on the relation handle alone, with no context or workspace to check
    // it against.
    return RelationGraph::objectOf(relation);
}

extern "C" void *kor_chartsWorkspaceFormGetObjectRelationUsingList(void *relation)
{
    return RelationGraph::usingListOf(relation);
}

extern "C" void *kor_chartsWorkspaceFormGetObjectRelationUsedByList(void *relation)
{
    return RelationGraph::usedByListOf(relation);
}

// ---- Undo ----------------------------------------------------------------------------------------------

extern "C" ZBool kor_chartsWorkspaceFormUndo(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    // Gives 0 both without a workspace and when the undo itself returns false; redo follows the
    // same pattern.
    return flag(ws && ws->undo());
}

extern "C" ZBool kor_chartsWorkspaceFormRedo(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ws->redo());
}

extern "C" void kor_chartsWorkspaceFormBeginUndoSession(void *context, void *formService)
{
    // Begin and end arrive as separate calls and nothing here pairs them, so keeping them balanced
    // is up to the caller.
    onWorkspace(context, formService, &WorkspaceService::beginUndoSession);
}

extern "C" void kor_chartsWorkspaceFormEndUndoSession(void *context, void *formService)
{
    onWorkspace(context, formService, &WorkspaceService::endUndoSession);
}

extern "C" void kor_chartsWorkspaceFormNotifyActionBegin(void *context, void *formService)
{
    onWorkspace(context, formService, &WorkspaceService::actionBegun);
}

extern "C" void kor_chartsWorkspaceFormNotifyActionDone(void *context, void *formService)
{
    onWorkspace(context, formService, &WorkspaceService::actionDone);
}

// ---- Source connections --------------------------------------------------------------------------------

extern "C" ZBool kor_chartsWorkspaceFormOpenServer(void *context, void *formService, void *dataSource, void *server,
                                                   ZBool needFetchServerInfo)
{
    (void)needFetchServerInfo; // opening reads what the connection tells of itself either way
    const auto ws = workspace(context, formService);
    KorObject *target = ws ? ws->dataSource(dataSource) : nullptr;
    // server has to be one of the connections of this very data source. If either handle does not
    // resolve, the entry returns 0 without showing anything.
    const std::optional<SourceServer> source = target ? sourceOf(*ws, target, server) : std::nullopt;
    if (!source)
        return 0;
    // Tested before BeginConnecting is called, so a connection that has left the project causes a
    // message but no begin and end calls.
    if (source->ownership == ChartsDataSourceServerOwnershipDangling) {
        forms::showError("The connection \"%s\" of data source \"%s\" is no longer in the project.",
                         {source->name, ws->nameOf(target)});
        return 0;
    }
    // BeginConnecting and EndConnecting enclose the attempt, and the end call is made for a failed
    // opening too, with the outcome passed along. A return placed between them would leave the
    // begin call without its end.
    ws->callConnecting(Routine::BeginConnecting, target, server);
    const drivers::Status opened = dbtree::openServer(server, ws->askPassword());
    ws->callConnecting(Routine::EndConnecting, target, server, opened.ok);
    // A cancelled password prompt is the user's choice, not an error to show.
    if (!opened.ok && !dbtree::isPasswordNotGiven(opened))
        forms::showError("The connection \"%s\" could not be opened: %s", {source->name, opened.message});
    // A cancelled prompt also gives 0; it differs from other failures only in that no message has
    // been shown.
    return flag(opened.ok);
}

extern "C" ZBool kor_chartsWorkspaceFormCloseServer(void *context, void *formService, void *server)
{
    const auto ws = workspace(context, formService);
    if (!ws || !server)
        return 0;
    // Includes the same-named copies of a workspace connection, so closing one closes them all.
    // When no data source reads through server, the result is 0.
    const std::vector<std::pair<KorObject *, void *>> users = readersOf(*ws, server);
    if (users.empty())
        return 0;
    // Remembers the handles already closed, since users holds one pair per reader. With (D1, A),
    // (D2, A), (D3, B), A is closed once and D1 and D2 are both told; the second pair is skipped,
    // then B is closed and D3 told.
    std::vector<void *> closed;
    for (const auto &[dataSource, handle] : users) {
        if (std::find(closed.begin(), closed.end(), handle) != closed.end())
            continue;
        // Has to be read before closing, because it decides whether the readers get a Closed call.
        const bool wasOpen = dbtree::isServerOpen(handle);
        if (!dbtree::closeServer(handle)) {
            // Only a failure on the connection that was asked for fails the whole call. A copy
            // that cannot be closed is passed over, and the result can still be 1.
            if (handle == server)
                return 0;
            continue;
        }
        closed.push_back(handle);
        // A connection that was not open still goes through closeServer and counts as closed, but
        // its readers are not told, as nothing changed for them.
        if (!wasOpen)
            continue;
        // Goes over the full list again so that each data source sharing this handle hears of it,
        // not just the one that the outer loop has reached.
        for (const auto &[reader, same] : users)
            if (same == handle)
                ws->callConnecting(Routine::Closed, reader, handle);
    }
    return 1;
}

extern "C" ZBool kor_chartsWorkspaceFormChangeConnectionPassword(void *context, void *formService, void *server)
{
    const auto ws = workspace(context, formService);
    if (!ws || !server)
        return 0;
    const std::vector<KorObject *> users = dataSourcesOf(*ws, server);
    if (users.empty())
        return 0;
    // The list is known not to be empty here, so front() is valid. The ownership recorded by this
    // first reader decides both whether the change is allowed and whether it has to be saved.
    const std::optional<SourceServer> source = sourceOf(*ws, users.front(), server);
    const std::string name = objectName(server);
    if (!source || source->ownership == ChartsDataSourceServerOwnershipDangling) {
        forms::showError("The connection \"%s\" is no longer in the project.", {name});
        return 0;
    }
    // The login password is changed first and saved only afterwards, so a refused or cancelled
    // change never gets as far as writing the file.
    const drivers::Status changed = dbtree::changeLoginPassword(server, ws->askPassword());
    if (!changed) {
        // A cancelled prompt is the user's choice, not an error to show.
        if (!dbtree::isPasswordNotGiven(changed))
            forms::showError("The password of the connection \"%s\" cannot be changed: %s", {name, changed.message});
        return 0;
    }
    // One of the user's own connections lives in the user's connections
    // file: the new password is kept once that is written.
    if (source->ownership == ChartsDataSourceServerOwnershipCurrentProject) {
        std::string error;
        // By this point the password has already been changed. A 0 from here therefore means that
        // the new one could not be written, not that the old one still applies.
        if (!korlib::localfile::save(context, error)) {
            forms::showError("The new password of the connection \"%s\" could not be kept: %s", {name, error});
            return 0;
        }
    }
    return 1;
}

extern "C" void kor_chartsWorkspaceFormResetAllServerPasswordsAndClearLocalCache(void *context, void *formService)
{
    if (const auto ws = workspace(context, formService)) {
        // Goes through the listed data sources one at a time; a connection shared by two of them
        // is passed to closeServer for each.
        for (KorObject *dataSource : ws->dataSources(true))
            closeSourceServers(*ws, dataSource);
    }
}

extern "C" void kor_chartsWorkspaceFormResetServerPasswords(void *context, void *formService, void *object)
{
    const auto ws = workspace(context, formService);
    // For a chart, this closes the connections of the data source it is bound to. An object with
    // no data source behind it is passed over silently.
    if (KorObject *dataSource = ws ? dataSourceBehind(*ws, object) : nullptr)
        closeSourceServers(*ws, dataSource);
}

// ---- The workspace -------------------------------------------------------------------------------------

extern "C" void *kor_chartsWorkspaceFormObtainWorkspaceOwner(void *context, void *formService)
{
    const auto ws = workspace(context, formService);
    return ws ? ws->owner() : nullptr;
}

extern "C" void kor_chartsWorkspaceFormObtainChartsWorkspaceHashedPath(void *context, void *formService,
                                                                       char **hashedPath)
{
    const auto ws = workspace(context, formService);
    if (!ws) {
        giveText(hashedPath, std::nullopt);
        return;
    }
    // The file path identifies a workspace that has one. Otherwise its Id is used behind a
    // "workspace:" prefix, so an Id of 42 is digested as "workspace:42". A workspace that later
    // gains a file path gets a different digest from then on.
    std::string identity = ws->filePath();
    if (identity.empty()) {
        // Reading a property needs the store's shared lock; the block ends it before the digest is
        // computed.
        std::shared_lock locker(ObjectStore::instance().lock());
        identity = "workspace:" + textValue(*ws->charts(), ChartsProp::Id);
    }
    giveText(hashedPath, korlib::text::stableDigest(identity));
}

extern "C" ZBool kor_chartsWorkspaceFormSetupWorkspaceFromDataObject(void *context, void *formService, void *base)
{
    const auto ws = workspace(context, formService);
    if (!ws || !base)
        return 0;
    // base plays three parts: its connection feeds the new data source, its name is the wished-for
    // name, and it becomes the table. The lambda may capture by reference because setUpDataSource
    // runs it before returning.
    return flag(setUpDataSource(*ws, base, objectName(base), [&](void *dataSource) {
        return ops::addTableNode(*ws, dataSource, base, nullptr);
    }));
}

extern "C" ZBool kor_chartsWorkspaceFormSetupWorkspaceFromSQL(void *context, void *formService, void *holder,
                                                              const char *sqlName, const char *sql)
{
    const auto ws = workspace(context, formService);
    // The same name goes to the data source and to its query node. If a data source called "Query"
    // already exists, the new one gets a free name instead, while the node is still created with
    // "Query".
    const std::string name = text(sqlName).empty() ? std::string("Query") : text(sqlName);
    // Text of nothing but blanks and semicolons is refused before anything is added. Trimming
    // serves only this test; the query node receives the text as it was given.
    if (!ws || trimmedSql(text(sql)).empty())
        return 0;
    return flag(setUpDataSource(*ws, holder, name, [&](void *dataSource) {
        return ops::addQueryNode(*ws, dataSource, holder, name, text(sql));
    }));
}

extern "C" ZBool kor_chartsWorkspaceFormCheckHolderAndSQLIsValidForWorkspace(void *context, void *formService,
                                                                             void *holder, const char *sql)
{
    const auto ws = workspace(context, formService);
    // Here the trimmed text itself is what gets checked, so a closing semicolon does not end up
    // inside the subquery.
    const std::string query = trimmedSql(text(sql));
    if (!ws || !holder || query.empty())
        return 0;
    // Checked as a query node is: a query that gives rows can stand as a
    // subquery, prepared on a read-only database file or run as one
    // statement in a read-only transaction on a server; never for effect.
    std::string error;
    // The reason put into error is not passed on; the caller learns only whether the query is
    // usable.
    return flag(ops::isUsableQuery(holder, query, error));
}
