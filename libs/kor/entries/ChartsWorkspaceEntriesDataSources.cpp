// Charts workspace form service: data sources, their connections, files and
// data-structure settings.
#include "KorEntryDecls.h"
#include "workspace/EntrySupport.h"

using namespace korlib::workspace;
using namespace korlib::workspace::entry;

namespace {
// Writes the two outputs shared by the entries that add a data source. Either pointer may be null.
// The diagram output is cleared in every case, so a caller does not read a stale pointer from it;
// the diagram itself comes from ObtainDiagram, called with the new data source.
void giveHandles(void **dataSource, void **diagram, void *made)
{
    if (dataSource)
        *dataSource = made;
    if (diagram)
        *diagram = nullptr;
}

// A change of a data source's connections is told with the data source as
// subject; its designer lists the connections again on it.
bool serversChanged(const std::shared_ptr<WorkspaceService> &ws, void *dataSource, bool done)
{
    // The change has already run when this is reached, because done is an argument worked out
    // before the call. A failed change is not announced, and the outcome is passed on so that
    // callers can wrap the operation and still return its result.
    if (done)
        ws->post("ChartsDataSourceSourceServerListChanged", dataSource);
    return done;
}
} // namespace

// Opening can fail as well as find no workspace, and both come back as 0.
extern "C" ZBool kor_chartsWorkspaceFormOpenDataSourceDesign(void *context, void *formService, void *dataSource)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::openDataSourceDesign(*ws, dataSource));
}

// The count depends on includeIncompatible. A loop that goes on to fetch by index must pass the
// same value there, or its range will not match: with 3 data sources of which 1 is incompatible,
// the count is 3 with the flag and 2 without it.
extern "C" std::int32_t kor_chartsWorkspaceFormObtainNumberOfDataSources(void *context, void *formService,
                                                                         ZBool includeIncompatible)
{
    const auto ws = workspace(context, formService);
    return ws ? std::int32_t(ws->dataSources(includeIncompatible != 0).size()) : 0;
}

// Takes an index from 0 up, counted in the list that the same includeIncompatible value selects.
extern "C" void *kor_chartsWorkspaceFormObtainDataSource(void *context, void *formService, std::int32_t index,
                                                         ZBool includeIncompatible)
{
    const auto ws = workspace(context, formService);
    // A negative index has to stop here, since -1 cast to std::size_t would turn into the largest
    // value of that type. The upper end is left to dataSourceAt.
    if (!ws || index < 0)
        return nullptr;
    return ws->dataSourceAt(std::size_t(index), includeIncompatible != 0);
}

// The same operation as adding with link servers: objects is handed on as the list of servers, and
// the outputs and the result are those of that entry.
extern "C" ZBool kor_chartsWorkspaceFormAddDataSource(void *context, void *formService, const char *name,
                                                      void *objects, void **dataSource, void **diagram)
{
    return kor_chartsWorkspaceFormAddDataSourceWithLinkServers(context, formService, name, objects, dataSource,
                                                               diagram);
}

// The new data source's handle is not returned. A nonzero openAfterDuplicated asks the operation
// to open the copy as well.
extern "C" ZBool kor_chartsWorkspaceFormDuplicateDataSource(void *context, void *formService, void *dataSource,
                                                            ZBool openAfterDuplicated)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::duplicateDataSource(*ws, dataSource, openAfterDuplicated != 0));
}

// The handle is checked before its name is read, so a handle that is no data source of this
// workspace gives no text instead of an empty name.
extern "C" void kor_chartsWorkspaceFormObtainDataSourceName(void *context, void *formService, void *dataSource,
                                                            char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws && ws->dataSource(dataSource) ? std::optional<std::string>(ws->nameOf(dataSource))
                                                    : std::nullopt);
}

// Only proposes a name. Nothing is created or reserved, so the same name may be taken by the time
// a data source is added.
extern "C" void kor_chartsWorkspaceFormObtainNewDataSourceName(void *context, void *formService, char **name)
{
    const auto ws = workspace(context, formService);
    giveText(name, ws ? std::optional<std::string>(ops::newDataSourceName(*ws)) : std::nullopt);
}

// The name is turned into a string before the operation sees it, and a refused name comes back as
// 0 with no reason attached.
extern "C" ZBool kor_chartsWorkspaceFormSetDataSourceName(void *context, void *formService, void *dataSource,
                                                          const char *name)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::setDataSourceName(*ws, dataSource, text(name)));
}

// Asks about the name within the whole workspace, with no data source named as an exception. A
// missing workspace answers that the name is not available.
extern "C" ZBool kor_chartsWorkspaceFormIsDataSourceNameAvailable(void *context, void *formService, const char *name)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::isDataSourceNameAvailable(*ws, text(name)));
}

// Takes a list, and answers with one flag for the whole of it.
extern "C" ZBool kor_chartsWorkspaceFormDeleteDataSources(void *context, void *formService, void *objects)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::deleteDataSources(*ws, handles(objects)));
}

// A result of 0 can also mean that there is no workspace, so it does not prove that the data
// source still exists.
extern "C" ZBool kor_chartsWorkspaceFormIsDataSourceDeleted(void *context, void *formService, void *dataSource)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::isDataSourceDeleted(*ws, dataSource));
}

// The mode has two values here, and any nonzero isArchiveMode selects the archive one.
extern "C" ZBool kor_chartsWorkspaceFormUpdateDataSourceMode(void *context, void *formService, void *dataSource,
                                                             ZBool isArchiveMode)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::updateDataSourceMode(*ws, dataSource, isArchiveMode != 0));
}

// The list of servers is built anew for the count and again for each fetch below, so an index
// stays meaningful only while the connections do not change in between.
extern "C" std::uint32_t kor_chartsWorkspaceFormObtainNumberOfSourceServers(void *context, void *formService,
                                                                            void *dataSource)
{
    const auto ws = workspace(context, formService);
    return ws ? std::uint32_t(ops::sourceServers(*ws, dataSource).size()) : 0;
}

// Pairs with the count above, with indexes from 0 to the count minus 1. Anything outside gives
// null.
extern "C" void *kor_chartsWorkspaceFormObtainSourceServer(void *context, void *formService, void *dataSource,
                                                           std::int32_t index)
{
    const auto ws = workspace(context, formService);
    if (!ws || index < 0)
        return nullptr;
    const auto servers = ops::sourceServers(*ws, dataSource);
    // With 2 servers, indexes 0 and 1 give a handle and 2 gives null. The cast is sound because
    // negative values have been turned away above.
    return std::size_t(index) < servers.size() ? servers[std::size_t(index)].handle : nullptr;
}

// Looks the server up by its handle in the data source's list and returns the ownership of the
// first match. A null server, a server outside the list and a missing workspace all count as
// dangling.
extern "C" std::uint32_t kor_chartsWorkspaceFormObtainSourceServerOwnership(void *context, void *formService,
                                                                            void *dataSource, void *server)
{
    const auto ws = workspace(context, formService);
    if (ws && server) {
        for (const SourceServer &source : ops::sourceServers(*ws, dataSource)) {
            if (source.handle == server)
                return source.ownership;
        }
    }
    return libkorInterface::ChartsDataSourceServerOwnershipDangling;
}

// Drops the outcome but still goes through serversChanged, so the designer hears of a success
// through the message rather than through a return value. AddLinkServersToDataSource is the same
// operation with a result.
extern "C" void kor_chartsWorkspaceFormAddSourceServers(void *context, void *formService, void *dataSource,
                                                        void *servers)
{
    if (const auto ws = workspace(context, formService))
        serversChanged(ws, dataSource, ops::addLinkServers(*ws, dataSource, handles(servers)));
}

extern "C" void kor_chartsWorkspaceFormAddSourceServer(void *context, void *formService, void *dataSource,
                                                       void *server)
{
    // A null server is stopped here, since it would otherwise go to the operation as a list with
    // one null entry.
    if (const auto ws = workspace(context, formService); ws && server)
        serversChanged(ws, dataSource, ops::addLinkServers(*ws, dataSource, {server}));
}

extern "C" ZBool kor_chartsWorkspaceFormRemoveSourceServer(void *context, void *formService, void *dataSource,
                                                           void *server)
{
    const auto ws = workspace(context, formService);
    // The operation is an argument of serversChanged, so it runs before any message is posted, and
    // neither runs without a workspace.
    return flag(ws && serversChanged(ws, dataSource, ops::removeSourceServer(*ws, dataSource, server)));
}

extern "C" ZBool kor_chartsWorkspaceFormAddDataSourceWithLinkServers(void *context, void *formService,
                                                                     const char *name, void *servers,
                                                                     void **dataSource, void **diagram)
{
    const auto ws = workspace(context, formService);
    // Stays null unless the operation fills it in, so a failure before that point, or a missing
    // workspace, hands null to the caller.
    void *made = nullptr;
    const bool done = ws && ops::addDataSourceWithLinks(*ws, text(name), handles(servers), &made);
    // Called on success and on failure alike, so the caller's output pointers do not keep old
    // values.
    giveHandles(dataSource, diagram, made);
    return flag(done);
}

// The variant for callers that need the outcome; the operation and the message are those of
// AddSourceServers.
extern "C" ZBool kor_chartsWorkspaceFormAddLinkServersToDataSource(void *context, void *formService,
                                                                   void *dataSource, void *servers)
{
    const auto ws = workspace(context, formService);
    return flag(ws && serversChanged(ws, dataSource, ops::addLinkServers(*ws, dataSource, handles(servers))));
}

// No data source takes part yet, and no change of connections is posted. The server made here has
// to be given to one of the entries that add an import server, or to CancelImportServer.
extern "C" void kor_chartsWorkspaceFormPrepareImportServer(void *context, void *formService, std::uint32_t connType,
                                                           std::int32_t serviceProvider, void **server)
{
    const auto ws = workspace(context, formService);
    // Null both without a workspace and when the operation makes nothing, and it is written to the
    // output in either case.
    void *made = ws ? ops::prepareImportServer(*ws, connType, serviceProvider) : nullptr;
    if (server)
        *server = made;
}

extern "C" void kor_chartsWorkspaceFormPrepareExistingImportServer(void *context, void *formService, void *server)
{
    if (const auto ws = workspace(context, formService))
        ops::prepareExistingImportServer(*ws, server);
}

// Two servers of the same pointer type: the reference comes first and the import server second.
// The compiler will not notice if they are swapped.
extern "C" void kor_chartsWorkspaceFormReprepareImportServer(void *context, void *formService,
                                                             void *referenceServer, void *importServer)
{
    if (const auto ws = workspace(context, formService))
        ops::reprepareImportServer(*ws, referenceServer, importServer);
}

// Announces nothing, because this step alone does not change the data source's list of connections
// as far as the designer is told; adding the server does that.
extern "C" ZBool kor_chartsWorkspaceFormValidateAndAssignImportServerUUID(void *context, void *formService,
                                                                         void *dataSource, void *importServer)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::validateImportServer(*ws, dataSource, importServer));
}

extern "C" void kor_chartsWorkspaceFormCancelImportServer(void *context, void *formService, void *server)
{
    if (const auto ws = workspace(context, formService))
        ops::cancelImportServer(*ws, server);
}

// Makes a new data source around the server, so there is no existing designer to tell and no list
// change is posted. The outputs follow the same rule as when adding with link servers.
extern "C" ZBool kor_chartsWorkspaceFormAddDataSourceWithImportServer(void *context, void *formService,
                                                                      const char *name, void *importServer,
                                                                      void **dataSource, void **diagram)
{
    const auto ws = workspace(context, formService);
    void *made = nullptr;
    const bool done = ws && ops::addDataSourceWithImportServer(*ws, text(name), importServer, &made);
    giveHandles(dataSource, diagram, made);
    return flag(done);
}

// Here the data source exists already, so a success is announced and its designer lists the
// connections again.
extern "C" ZBool kor_chartsWorkspaceFormAddImportServerToDataSource(void *context, void *formService,
                                                                    void *dataSource, void *server)
{
    const auto ws = workspace(context, formService);
    return flag(ws && serversChanged(ws, dataSource, ops::addImportServerToDataSource(*ws, dataSource, server)));
}

// Names only the data source, not a server, and posts no list change from here.
extern "C" ZBool kor_chartsWorkspaceFormEditImportServer(void *context, void *formService, void *dataSource)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::editImportServer(*ws, dataSource));
}

// The server goes on serving the same data source but in another role, which is why a success
// counts as a change of the connections.
extern "C" ZBool kor_chartsWorkspaceFormConvertLinkedServerToImportServer(void *context, void *formService,
                                                                          void *dataSource, void *server)
{
    const auto ws = workspace(context, formService);
    return flag(ws && serversChanged(ws, dataSource, ops::convertLinkedServer(*ws, dataSource, server)));
}

// This question and the two after it take the data source together with the server, as the answer
// concerns a server in its place in that data source.
extern "C" ZBool kor_chartsWorkspaceFormCheckIsSourceServerEditable(void *context, void *formService,
                                                                    void *dataSource, void *server)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::isSourceServerEditable(*ws, dataSource, server));
}

// Without a workspace the answer is 0, the same as for a server not in use, so a caller should
// have a live form service before acting on it.
extern "C" ZBool kor_chartsWorkspaceFormCheckIsSourceServerInUse(void *context, void *formService, void *dataSource,
                                                                 void *server)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::isSourceServerInUse(*ws, dataSource, server));
}

extern "C" ZBool kor_chartsWorkspaceFormCheckIsSourceServerPasswordChangeable(void *context, void *formService,
                                                                              void *dataSource, void *server)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::isSourceServerPasswordChangeable(*ws, dataSource, server));
}

// First half of a pair: it hands out a copy, which is null on failure, and
// FinishDuplicateServerToZelmora takes that copy afterwards. No data source is involved, so
// nothing is posted in either half.
extern "C" void kor_chartsWorkspaceFormPrepareDuplicateServerToZelmora(void *context, void *formService,
                                                                       void *server, void **copy)
{
    const auto ws = workspace(context, formService);
    void *made = ws ? ops::prepareDuplicateServer(*ws, server) : nullptr;
    if (copy)
        *copy = made;
}

extern "C" void kor_chartsWorkspaceFormFinishDuplicateServerToZelmora(void *context, void *formService, void *copy)
{
    if (const auto ws = workspace(context, formService))
        ops::finishDuplicateServer(*ws, copy);
}

// Posts the list change because it works on a server of the data source, unlike the pair above
// that leaves data sources alone.
extern "C" ZBool kor_chartsWorkspaceFormCreateServerInZelmora(void *context, void *formService, void *dataSource,
                                                              void *server)
{
    const auto ws = workspace(context, formService);
    return flag(ws && serversChanged(ws, dataSource, ops::createServerInProject(*ws, dataSource, server)));
}

// The swap is one operation with one message, so the designer does not list the connections in
// between, as it would after a removal followed by an addition. The old server comes before the
// new one.
extern "C" ZBool kor_chartsWorkspaceFormReplaceSourceServer(void *context, void *formService, void *dataSource,
                                                            void *sourceServer, void *newServer)
{
    const auto ws = workspace(context, formService);
    return flag(ws && serversChanged(ws, dataSource, ops::replaceSourceServer(*ws, dataSource, sourceServer, newServer)));
}

// Starts an import file session. Without a workspace the session output is cleared here; with one,
// writing it is up to the operation, which gets the caller's pointer as it is.
extern "C" ZBool kor_chartsWorkspaceFormPrepareImportFile(void *context, void *formService, void *fileServer,
                                                          void **session)
{
    const auto ws = workspace(context, formService);
    if (!ws) {
        if (session)
            *session = nullptr;
        return 0;
    }
    return flag(ops::prepareImportFile(*ws, fileServer, session));
}

extern "C" ZBool kor_chartsWorkspaceFormAddDataSourceWithImportFile(void *context, void *formService,
                                                                    const char *name, void *session,
                                                                    void **dataSource, void **diagram)
{
    const auto ws = workspace(context, formService);
    void *made = nullptr;
    // Both the workspace and the session are needed before the operation may run; if either is
    // missing, made is still null and the outputs say so.
    const bool done = ws && session && ops::addDataSourceWithImportFile(*ws, text(name), session, &made);
    giveHandles(dataSource, diagram, made);
    return flag(done);
}

// Adding a file adds a connection to the data source, hence the list change message on success.
extern "C" ZBool kor_chartsWorkspaceFormAddImportFileToDataSource(void *context, void *formService,
                                                                  void *dataSource, void *session)
{
    const auto ws = workspace(context, formService);
    return flag(ws && session && serversChanged(ws, dataSource, ops::addImportFileToDataSource(*ws, dataSource, session)));
}

// Works on a file server that the data source already has, so the list stays as it is and no list
// change is posted here.
extern "C" ZBool kor_chartsWorkspaceFormUpdateImportFileInDataSource(void *context, void *formService,
                                                                     void *dataSource, void *fileServer,
                                                                     void *session)
{
    const auto ws = workspace(context, formService);
    return flag(ws && session && ops::updateImportFileInDataSource(*ws, dataSource, fileServer, session));
}

// A null session is ignored, so a caller may cancel without first checking whether a session was
// ever started.
extern "C" void kor_chartsWorkspaceFormCancelImportFile(void *context, void *formService, void *session)
{
    if (const auto ws = workspace(context, formService); ws && session)
        ops::cancelImportFile(*ws, session);
}

// Prepares a setting from an object, whereas the next entry starts from a node already in the join
// tree. The handle written to setting is the one the later field edits, update and dismissal take.
extern "C" ZBool kor_chartsWorkspaceFormPrepareDataStructureSettingWithObject(void *context, void *formService,
                                                                             void *dataSource, void *object,
                                                                             void **setting)
{
    const auto ws = workspace(context, formService);
    // Covers just the case where the operation will not run. With a workspace the operation gets
    // the pointer and is the one to write it.
    if (!ws && setting)
        *setting = nullptr;
    return flag(ws && ops::prepareSettingWithObject(*ws, dataSource, object, setting));
}

extern "C" ZBool kor_chartsWorkspaceFormPrepareDataStructureSettingWithJoinTreeNode(void *context, void *formService,
                                                                                   void *dataSource, void *node,
                                                                                   void **setting)
{
    const auto ws = workspace(context, formService);
    // Same split as above: cleared here without a workspace, otherwise written by the operation.
    if (!ws && setting)
        *setting = nullptr;
    return flag(ws && ops::prepareSettingWithNode(*ws, dataSource, node, setting));
}

// The data source argument is not used, since the setting's handle is enough to find the open
// copy.
extern "C" void kor_chartsWorkspaceFormObtainDataStructureSettingTableOriginalFieldValues(
    void *context, void *formService, void *, void *setting, const char *fieldName, void **values)
{
    const auto ws = workspace(context, formService);
    // The handle must be an open working copy of the setting kind before its values are read. If
    // it is not, the output is null, which sets that case apart from a vector made of the values
    // found.
    if (values)
        *values = ws && ws->openCopy(setting, WorkingCopyKind::Setting)
                      ? stringVector(ops::settingFieldValues(*ws, setting, text(fieldName)))
                      : nullptr;
}

// Adding and removing share one operation, and the last argument tells them apart: true adds the
// field, false removes it.
extern "C" ZBool kor_chartsWorkspaceFormAddFieldToDataStructureSetting(void *context, void *formService,
                                                                      void *dataSource, void *setting,
                                                                      const char *fieldName)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::editSettingField(*ws, dataSource, setting, text(fieldName), true));
}

// Passes false to the shared operation, which makes it the reverse of the entry above.
extern "C" ZBool kor_chartsWorkspaceFormRemoveFieldInDataStructureSetting(void *context, void *formService,
                                                                         void *dataSource, void *setting,
                                                                         const char *fieldName)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::editSettingField(*ws, dataSource, setting, text(fieldName), false));
}

// Changes the path of one file server in the data source and posts no list change, as the
// connection itself stays in the list.
extern "C" ZBool kor_chartsWorkspaceFormChangeLinkedFilePath(void *context, void *formService, void *dataSource,
                                                            void *fileServer, const char *newFilePath)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::changeLinkedFilePath(*ws, dataSource, fileServer, text(newFilePath)));
}

// As with the field values, the data source argument is ignored and the setting's handle
// identifies what to update.
extern "C" ZBool kor_chartsWorkspaceFormUpdateDataStructureSetting(void *context, void *formService, void *,
                                                                   void *setting)
{
    const auto ws = workspace(context, formService);
    return flag(ws && ops::updateSetting(*ws, setting));
}

// Lets go of a setting without updating it first. A null setting is ignored, so it can be called
// when preparing one has failed.
extern "C" void kor_chartsWorkspaceFormDismissDataStructureSetting(void *context, void *formService, void *,
                                                                   void *setting)
{
    if (const auto ws = workspace(context, formService); ws && setting)
        ops::endSetting(*ws, setting, false);
}
