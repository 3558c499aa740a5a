// The members of the console, server-tool, data-pump, GridFS, MongoDB,
// Redis, schema-analysis and data-modelling windows that no window of the
// program calls: each is one call of its entry.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

// The answer comes back through callBool, which stands where plain call would be because this
// method returns bool. FCCHandle goes first and the window's handle second, and both are passed as
// given, with no null test here. TextIn(command) is evaluated inside the call expression, so
// whatever it holds lives until the call returns and must not be relied on afterwards.
bool TCCZelmora::consoleFormParseCommandAndVerifyRunnable(void *hCMFormService, const QString &command)
{
    return callBool(kor::consoleFormParseCommandAndVerifyRunnable, FCCHandle, hCMFormService, TextIn(command));
}

// Returning call(...) from a void method is legal only while that call itself has type void. If
// the entry came to give a value, this line would stop compiling instead of dropping the value
// unnoticed.
void TCCZelmora::consoleFormRun(void *hCMFormService)
{
    return call(kor::consoleFormRun, FCCHandle, hCMFormService);
}

// Only the window is named, not a command, so a caller cannot pick out one of several commands to
// stop through this method.
void TCCZelmora::consoleFormStop(void *hCMFormService)
{
    return call(kor::consoleFormStop, FCCHandle, hCMFormService);
}

// The spelling "Otain" belongs to the kor entry as well, so the name inside the call has to keep
// it to resolve. The trailing result is not declared in this method; it goes last, after the real
// arguments, in the text-returning calls here.
QString TCCZelmora::consoleFormOtainCurrentPrefix(void *hCMFormService)
{
    return guardedText(kor::consoleFormOtainCurrentPrefix, FCCHandle, hCMFormService, result);
}

// This is the history getter without a changeCurrentIndex flag; the previous, next, first and last
// getters all take one.
QString TCCZelmora::consoleFormObtainCurrentHistoryMsg(void *hCMFormService)
{
    return guardedText(kor::consoleFormObtainCurrentHistoryMsg, FCCHandle, hCMFormService, result);
}

// The flag goes through ZBool instead of being handed over as a C++ bool. No history position is
// stored in this method, so what counts as "previous" depends on state kept behind hCMFormService,
// and two consoles must be addressed by their own handles.
QString TCCZelmora::consoleFormObtainPreviousHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainPreviousHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

// The signature and argument order match the previous-message getter, so only the entry name sets
// the direction. When copying one of these getters, change the kor name too, since the compiler
// would accept the wrong one.
QString TCCZelmora::consoleFormObtainNextHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainNextHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

// Neither this getter nor the one for the last message tests for an empty history; the text that
// comes back from the call is returned as it is.
QString TCCZelmora::consoleFormObtainFirstHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainFirstHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

QString TCCZelmora::consoleFormObtainLastHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainLastHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

// This call takes hCMBase and no window handle, unlike the console calls above. Passing a form
// service by mistake would still compile, because both are void pointers.
QString TCCZelmora::consoleObtainConnectionString(void *hCMBase)
{
    return guardedText(kor::consoleObtainConnectionString, FCCHandle, hCMBase, result);
}

// A monitored server is described by hCMBase, host and port together. The remove call takes the
// same three values, so a caller should keep them in order to undo this call later.
void TCCZelmora::serverMonitorAddMonitoringServer(void *hCMFormService, void *hCMBase, const QString &host, qint32 port)
{
    return call(kor::serverMonitorAddMonitoringServer, FCCHandle, hCMFormService, hCMBase, TextIn(host), port);
}

// The port is passed as a plain qint32 with no range check here, and it has to be given along with
// the host: the same host on ports 3306 and 3307 makes two different requests.
void TCCZelmora::serverMonitorRemoveMonitoringServer(void *hCMFormService, void *hCMBase, const QString &host, qint32 port)
{
    return call(kor::serverMonitorRemoveMonitoringServer, FCCHandle, hCMFormService, hCMBase, TextIn(host), port);
}

// Nothing is returned, so the caller cannot tell from this call whether a process list is
// available yet. The list itself is fetched separately through serverMonitorObtainProcessList.
void TCCZelmora::serverMonitorStartProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorStartProcessList, FCCHandle, hCMFormService);
}

void TCCZelmora::serverMonitorStopProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorStopProcessList, FCCHandle, hCMFormService);
}

// Refreshing and reading are separate steps: this call returns no data, and the obtain call does
// not invoke this one. A caller that wants both has to make both calls.
void TCCZelmora::serverMonitorRefreshProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshProcessList, FCCHandle, hCMFormService);
}

// The returned pointer is handed on untouched. It is not tested for null, not stored and not
// released here, and its void type gives the compiler no means of checking how it is used.
void *TCCZelmora::serverMonitorObtainProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorObtainProcessList, FCCHandle, hCMFormService);
}

void TCCZelmora::serverMonitorRefreshStatus(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshStatus, FCCHandle, hCMFormService);
}

// The filter text is sent even when it is empty; no branch here leaves the argument out or
// replaces it with a default.
void *TCCZelmora::serverMonitorObtainStatus(void *hCMFormService, const QString &filterStr)
{
    return call(kor::serverMonitorObtainStatus, FCCHandle, hCMFormService, TextIn(filterStr));
}

void TCCZelmora::serverMonitorRefreshVariables(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshVariables, FCCHandle, hCMFormService);
}

// This getter has the same shape as the status and cluster getters, so only the entry name decides
// which set of data the filter is used on.
void *TCCZelmora::serverMonitorObtainVariables(void *hCMFormService, const QString &filterStr)
{
    return call(kor::serverMonitorObtainVariables, FCCHandle, hCMFormService, TextIn(filterStr));
}

// Three text arguments follow one another in the order server, variable, value. They share a type,
// so a swapped pair compiles. The value travels as text even when it is a number, for example
// "100" and not 100.
void TCCZelmora::serverMonitorSetVariable(void *hCMFormService, const QString &serverName, const QString &variableName, const QString &variableValue)
{
    return call(kor::serverMonitorSetVariable, FCCHandle, hCMFormService, TextIn(serverName), TextIn(variableName), TextIn(variableValue));
}

// Status, variables and cluster data each have a refresh call without a filter and an obtain call
// with one. The process list differs, as its obtain call takes no filter.
void TCCZelmora::serverMonitorRefreshCluster(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshCluster, FCCHandle, hCMFormService);
}

void *TCCZelmora::serverMonitorObtainCluster(void *hCMFormService, const QString &filterStr)
{
    return call(kor::serverMonitorObtainCluster, FCCHandle, hCMFormService, TextIn(filterStr));
}

// The process is named by server, process ID and serial, all as text. The on-top calls below use
// only the first two, so a caller that may end a process has to keep its serial as well.
void TCCZelmora::serverMonitorEndProcess(void *hCMFormService, const QString &serverName, const QString &processID, const QString &serial)
{
    return call(kor::serverMonitorEndProcess, FCCHandle, hCMFormService, TextIn(serverName), TextIn(processID), TextIn(serial));
}

// The server name is part of the key because the window can be given more than one server, and a
// process ID alone would not say which server it belongs to.
void TCCZelmora::serverMonitorAddOnTopProcess(void *hCMFormService, const QString &serverName, const QString &processID)
{
    return call(kor::serverMonitorAddOnTopProcess, FCCHandle, hCMFormService, TextIn(serverName), TextIn(processID));
}

// This takes the same server and process pair as the add call and covers one process per call;
// serverMonitorCancelAllOnTopProcess needs no pair.
void TCCZelmora::serverMonitorCancelOnTopProcess(void *hCMFormService, const QString &serverName, const QString &processID)
{
    return call(kor::serverMonitorCancelOnTopProcess, FCCHandle, hCMFormService, TextIn(serverName), TextIn(processID));
}

void TCCZelmora::serverMonitorCancelAllOnTopProcess(void *hCMFormService)
{
    return call(kor::serverMonitorCancelAllOnTopProcess, FCCHandle, hCMFormService);
}

// The count is not cached here, so reading it twice makes two calls and the second may give a
// different number. Take it once if a loop or comparison needs a steady value.
qint32 TCCZelmora::serverMonitorGetNumberOfOnTopProcess(void *hCMFormService)
{
    return call(kor::serverMonitorGetNumberOfOnTopProcess, FCCHandle, hCMFormService);
}

// Start, stop and the running check all take the window and the server. A caller must therefore
// use the same pair in all three, and asking about one server says nothing about another.
void TCCZelmora::commandMonitorStart(void *hCMFormService, void *hCMServer)
{
    return call(kor::commandMonitorStart, FCCHandle, hCMFormService, hCMServer);
}

void TCCZelmora::commandMonitorStop(void *hCMFormService, void *hCMServer)
{
    return call(kor::commandMonitorStop, FCCHandle, hCMFormService, hCMServer);
}

// The answer describes the moment of the call only. Neither commandMonitorStart nor
// commandMonitorStop consults it here, so a caller that wants to avoid a second start has to ask
// first.
bool TCCZelmora::commandMonitorIsRunning(void *hCMFormService, void *hCMServer)
{
    return callBool(kor::commandMonitorIsRunning, FCCHandle, hCMFormService, hCMServer);
}

// The order is rule name, start address, end address, all as text. The addresses are neither
// parsed nor compared here, so an end below the start is passed on as given and the bool is the
// caller's only sign of the outcome.
bool TCCZelmora::firewallRuleFormSetFirewallRule(void *hCMFormService, void *hCMBase, const QString &ruleName, const QString &startIPAddress, const QString &endIPAddress)
{
    return callBool(kor::firewallRuleFormSetFirewallRule, FCCHandle, hCMFormService, hCMBase, TextIn(ruleName), TextIn(startIPAddress), TextIn(endIPAddress));
}

// The rule is identified by its name alone, without the address range, so the name must be the one
// that was used when the rule was set.
bool TCCZelmora::firewallRuleFormDeleteFirewallRule(void *hCMFormService, void *hCMBase, const QString &ruleName)
{
    return callBool(kor::firewallRuleFormDeleteFirewallRule, FCCHandle, hCMFormService, hCMBase, TextIn(ruleName));
}

// Export and import have separate getters for their data pump. Both return a void pointer, so
// mixing up the two results is not caught at compile time.
void *TCCZelmora::datapumpExportFormGetCMDataPump(void *hCMFormService)
{
    return call(kor::datapumpExportFormGetCMDataPump, FCCHandle, hCMFormService);
}

// The preview is fetched with the window handle alone. No options are passed, so the SQL can
// reflect only what is already held behind that handle.
QString TCCZelmora::datapumpExportFormObtainPreviewSQL(void *hCMFormService)
{
    return guardedText(kor::datapumpExportFormObtainPreviewSQL, FCCHandle, hCMFormService, result);
}

// Starting the data pump and starting the progress are two entries, and neither method calls the
// other. A caller that needs both has to make both calls.
void TCCZelmora::datapumpExportFormStartDataPump(void *hCMFormService)
{
    return call(kor::datapumpExportFormStartDataPump, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpExportFormStartProgress(void *hCMFormService)
{
    return call(kor::datapumpExportFormStartProgress, FCCHandle, hCMFormService);
}

// Stopping is split in the same way as starting, so stopping the pump here does not also issue the
// progress stop.
void TCCZelmora::datapumpExportFormStopDataPump(void *hCMFormService)
{
    return call(kor::datapumpExportFormStopDataPump, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpExportFormStopProgress(void *hCMFormService)
{
    return call(kor::datapumpExportFormStopProgress, FCCHandle, hCMFormService);
}

// The import methods mirror the export ones, with the same signatures but different entries. An
// export window's handle would be accepted here by the compiler, so the caller has to keep the two
// kinds apart.
void *TCCZelmora::datapumpImportFormGetCMDataPump(void *hCMFormService)
{
    return call(kor::datapumpImportFormGetCMDataPump, FCCHandle, hCMFormService);
}

QString TCCZelmora::datapumpImportFormObtainPreviewSQL(void *hCMFormService)
{
    return guardedText(kor::datapumpImportFormObtainPreviewSQL, FCCHandle, hCMFormService, result);
}

void TCCZelmora::datapumpImportFormStartDataPump(void *hCMFormService)
{
    return call(kor::datapumpImportFormStartDataPump, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpImportFormStartProgress(void *hCMFormService)
{
    return call(kor::datapumpImportFormStartProgress, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpImportFormStopDataPump(void *hCMFormService)
{
    return call(kor::datapumpImportFormStopDataPump, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpImportFormStopProgress(void *hCMFormService)
{
    return call(kor::datapumpImportFormStopProgress, FCCHandle, hCMFormService);
}

// This call and viewMasterTable act on an object handle and take no window. This one reports
// nothing back, while viewMasterTable returns a bool.
void TCCZelmora::materializedViewLogOpenLogTable(void *hCMObject)
{
    return call(kor::materializedViewLogOpenLogTable, FCCHandle, hCMObject);
}

bool TCCZelmora::viewMasterTable(void *hCMObject)
{
    return callBool(kor::viewMasterTable, FCCHandle, hCMObject);
}

// Only the path is needed, with no window and no existing connection handle. The file is not
// checked here, and a null result would reach the caller unchanged, so test the handle before
// using it.
void *TCCZelmora::openSQLiteDatabaseFile(const QString &filePath)
{
    return call(kor::openSQLiteDatabaseFile, FCCHandle, TextIn(filePath));
}

// The base handle is supplied here together with the window. The paging, sorting and filter calls
// that follow send only the window handle, so they have no way to name a different base.
void TCCZelmora::gridfsFormPrepare(void *hCMFormService, void *hCMBase)
{
    return call(kor::gridfsFormPrepare, FCCHandle, hCMFormService, hCMBase);
}

// Lock and unlock are two plain calls with no scope object to join them. The caller has to pair
// them on every way out, including early returns and exceptions.
void TCCZelmora::gridfsFormFetchLock(void *hCMFormService)
{
    return call(kor::gridfsFormFetchLock, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormFetchUnlock(void *hCMFormService)
{
    return call(kor::gridfsFormFetchUnlock, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormRefresh(void *hCMFormService)
{
    return call(kor::gridfsFormRefresh, FCCHandle, hCMFormService);
}

// The first, last, next and previous calls carry no page number, so the current page lives behind
// the window handle and not in the caller. Only gridfsFormUpdatePage names a page.
void TCCZelmora::gridfsFormFirstPage(void *hCMFormService)
{
    return call(kor::gridfsFormFirstPage, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormLastPage(void *hCMFormService)
{
    return call(kor::gridfsFormLastPage, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormNextPage(void *hCMFormService)
{
    return call(kor::gridfsFormNextPage, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormPreviousPage(void *hCMFormService)
{
    return call(kor::gridfsFormPreviousPage, FCCHandle, hCMFormService);
}

// The page number is passed without clamping and without any shift between counting from 0 and
// counting from 1, so the caller must already use the entry's own numbering.
void TCCZelmora::gridfsFormUpdatePage(void *hCMFormService, qint32 page)
{
    return call(kor::gridfsFormUpdatePage, FCCHandle, hCMFormService, page);
}

// The flag and the number are both sent whichever way the flag is set: with useLimit false and
// limit 1000, the 1000 still goes across. The limit therefore needs a defined value even when it
// is switched off.
void TCCZelmora::gridfsFormUpdateLimitRecord(void *hCMFormService, bool useLimit, qint32 limit)
{
    return call(kor::gridfsFormUpdateLimitRecord, FCCHandle, hCMFormService, ZBool(useLimit), limit);
}

// The property is a bare qint32 and not an enum, so the compiler accepts any number. The direction
// is not an argument; it is fixed by choosing this entry or the descending one.
void TCCZelmora::gridfsFormSortAsc(void *hCMFormService, qint32 gridFileProperty)
{
    return call(kor::gridfsFormSortAsc, FCCHandle, hCMFormService, gridFileProperty);
}

void TCCZelmora::gridfsFormSortDesc(void *hCMFormService, qint32 gridFileProperty)
{
    return call(kor::gridfsFormSortDesc, FCCHandle, hCMFormService, gridFileProperty);
}

// No property is named, so this cannot be used to drop one sort field and keep another.
void TCCZelmora::gridfsFormSortClear(void *hCMFormService)
{
    return call(kor::gridfsFormSortClear, FCCHandle, hCMFormService);
}

// No filter is passed, so the conditions to apply must already be in place behind the window
// handle before this is called.
void TCCZelmora::gridfsFormApplyFilter(void *hCMFormService)
{
    return call(kor::gridfsFormApplyFilter, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormClearFilter(void *hCMFormService)
{
    return call(kor::gridfsFormClearFilter, FCCHandle, hCMFormService);
}

// fileLength is a qint64 because file sizes can pass the qint32 limit of 2,147,483,647: a length
// of 3,000,000,000 bytes fits here but would not fit there. The three texts before it run ID,
// name, content type, and the save path comes last.
qint32 TCCZelmora::gridfsFormDownloadFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType, qint64 fileLength, const QString &savePath)
{
    return call(kor::gridfsFormDownloadFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), fileLength, TextIn(savePath));
}

// The restart and the removal from the list take the same two handles, but only the restart
// returns a number. That number is passed back uninterpreted.
qint32 TCCZelmora::gridfsFormRestart(void *hCMFormService, void *hCMBase)
{
    return call(kor::gridfsFormRestart, FCCHandle, hCMFormService, hCMBase);
}

void TCCZelmora::gridfsFormRemoveFromList(void *hCMFormService, void *hCMBase)
{
    return call(kor::gridfsFormRemoveFromList, FCCHandle, hCMFormService, hCMBase);
}

// This goes through text, as do the open and preview calls, whereas the other string getters here
// use guardedText. The two helpers are distinct, so keep the choice when editing or copying these
// methods.
QString TCCZelmora::gridfsFormGetModifiedPath(void *hCMFormService, const QString &gridFilePath, const QString &gridFileContentType)
{
    return text(kor::gridfsFormGetModifiedPath, FCCHandle, hCMFormService, TextIn(gridFilePath), TextIn(gridFileContentType), result);
}

// Name, content type, alias and metadata each have their own update call, keyed by file ID.
// Changing two of them takes two calls, and nothing here undoes the first if the second does not
// succeed, so look at each returned number.
qint32 TCCZelmora::gridfsFormUpdateFileName(void *hCMFormService, const QString &fileID, const QString &fileName)
{
    return call(kor::gridfsFormUpdateFileName, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName));
}

qint32 TCCZelmora::gridfsFormUpdateFileContentType(void *hCMFormService, const QString &fileID, const QString &contentType)
{
    return call(kor::gridfsFormUpdateFileContentType, FCCHandle, hCMFormService, TextIn(fileID), TextIn(contentType));
}

qint32 TCCZelmora::gridfsFormUpdateFileAlias(void *hCMFormService, const QString &fileID, const QString &alias)
{
    return call(kor::gridfsFormUpdateFileAlias, FCCHandle, hCMFormService, TextIn(fileID), TextIn(alias));
}

// The metadata travels as one block of text and is not parsed or validated here, so a malformed
// value is sent on like any other.
qint32 TCCZelmora::gridfsFormUpdateFileMetaData(void *hCMFormService, const QString &fileID, const QString &metaData)
{
    return call(kor::gridfsFormUpdateFileMetaData, FCCHandle, hCMFormService, TextIn(fileID), TextIn(metaData));
}

// Open and preview take identical arguments and both return text, so only the entry name separates
// them. The file ID comes before the file name, and swapping the two would compile.
QString TCCZelmora::gridfsFormOpenFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType)
{
    return text(kor::gridfsFormOpenFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), result);
}

QString TCCZelmora::gridfsFormPreviewFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType)
{
    return text(kor::gridfsFormPreviewFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), result);
}

// Unlike the download call, this one takes no file length and returns no number, so the caller
// gets no status value from it.
void TCCZelmora::gridfsFormSaveAsFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType, const QString &userInputPath)
{
    return call(kor::gridfsFormSaveAsFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), TextIn(userInputPath));
}

// Resume, cancel and pause for all take only the window, so they cannot be aimed at a single file.
void TCCZelmora::gridfsFormResumeAll(void *hCMFormService)
{
    return call(kor::gridfsFormResumeAll, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormCancelAll(void *hCMFormService)
{
    return call(kor::gridfsFormCancelAll, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormPauseAll(void *hCMFormService)
{
    return call(kor::gridfsFormPauseAll, FCCHandle, hCMFormService);
}

// Clearing the finished entries is a call of its own; neither the cancel nor the resume method
// triggers it here.
void TCCZelmora::gridfsFormClearProgressListAllFinished(void *hCMFormService)
{
    return call(kor::gridfsFormClearProgressListAllFinished, FCCHandle, hCMFormService);
}

// This only asks. The forced close does not consult it, so a caller that wants to respect a
// refusal has to test this result before deciding to call gridfsFormForceClose.
bool TCCZelmora::gridfsFormCanClose(void *hCMFormService)
{
    return callBool(kor::gridfsFormCanClose, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormForceClose(void *hCMFormService)
{
    return call(kor::gridfsFormForceClose, FCCHandle, hCMFormService);
}

// The stage is passed as a raw number with no check that it exists. Stopping and resetting the
// preview take no stage, so neither can be limited to one.
void TCCZelmora::mapReduceFormPreview(void *hCMFormService, qint32 stage)
{
    return call(kor::mapReduceFormPreview, FCCHandle, hCMFormService, stage);
}

void TCCZelmora::mapReduceFormPreviewStop(void *hCMFormService)
{
    return call(kor::mapReduceFormPreviewStop, FCCHandle, hCMFormService);
}

void TCCZelmora::mapReduceFormPreviewResetAll(void *hCMFormService)
{
    return call(kor::mapReduceFormPreviewResetAll, FCCHandle, hCMFormService);
}

// The query is not an argument, so it is taken from what is held behind the window. Test the bool
// before relying on the filters, since it is all this call tells about the conversion.
bool TCCZelmora::mapReduceFormConvertQueryToFilters(void *hCMFormService)
{
    return callBool(kor::mapReduceFormConvertQueryToFilters, FCCHandle, hCMFormService);
}

bool TCCZelmora::mapReduceFormConvertSortToSortFields(void *hCMFormService)
{
    return callBool(kor::mapReduceFormConvertSortToSortFields, FCCHandle, hCMFormService);
}

// The dump, restore, import and export windows each have a getter like this one and a matching
// prepare call. Their signatures are the same, so passing the handle of the wrong window is not
// caught by the compiler.
void *TCCZelmora::mongoDumpFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::mongoDumpFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

// The prepare call supplies the base that the getter has no argument for. Neither method calls the
// other, so the order is up to the caller.
void TCCZelmora::prepareMongoDumpForm(void *hCMFormService, void *hCMBase)
{
    return call(kor::prepareMongoDumpForm, FCCHandle, hCMFormService, hCMBase);
}

void *TCCZelmora::mongoRestoreFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::mongoRestoreFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::prepareMongoRestoreForm(void *hCMFormService, void *hCMBase)
{
    return call(kor::prepareMongoRestoreForm, FCCHandle, hCMFormService, hCMBase);
}

void *TCCZelmora::mongoImportFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::mongoImportFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::prepareMongoImportForm(void *hCMFormService, void *hCMBase)
{
    return call(kor::prepareMongoImportForm, FCCHandle, hCMFormService, hCMBase);
}

void *TCCZelmora::mongoExportFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::mongoExportFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::prepareMongoExportForm(void *hCMFormService, void *hCMBase)
{
    return call(kor::prepareMongoExportForm, FCCHandle, hCMFormService, hCMBase);
}

// Going from filters to query returns nothing, while the opposite direction,
// mongoExportFormConvertQueryToFilters, returns a bool. Only the second therefore gives the caller
// something to test.
void TCCZelmora::mongoExportFormApplyFiltersToQuery(void *hCMFormService)
{
    return call(kor::mongoExportFormApplyFiltersToQuery, FCCHandle, hCMFormService);
}

// Sorting has its own pair of calls, so applying the filters does not carry the sort fields along.
void TCCZelmora::mongoExportFormApplySortsToSort(void *hCMFormService)
{
    return call(kor::mongoExportFormApplySortsToSort, FCCHandle, hCMFormService);
}

bool TCCZelmora::mongoExportFormConvertQueryToFilters(void *hCMFormService)
{
    return callBool(kor::mongoExportFormConvertQueryToFilters, FCCHandle, hCMFormService);
}

bool TCCZelmora::mongoExportFormConvertSortToSorts(void *hCMFormService)
{
    return callBool(kor::mongoExportFormConvertSortToSorts, FCCHandle, hCMFormService);
}

void *TCCZelmora::redisPubSubFormObtainRedisPubSubCMRef(void *hCMFormService)
{
    return call(kor::redisPubSubFormObtainRedisPubSubCMRef, FCCHandle, hCMFormService);
}

// The second handle is an hCMHolder, not the hCMBase that the Mongo prepare calls take. Both are
// void pointers, so only the caller's care keeps them apart.
void TCCZelmora::prepareRedisPubSubForm(void *hCMFormService, void *hCMHolder)
{
    return call(kor::prepareRedisPubSubForm, FCCHandle, hCMFormService, hCMHolder);
}

// The start flag is passed on, so true and false reach the same entry and there is no branch here.
// Check the bool in both cases.
bool TCCZelmora::redisPubSubStartPubSubMode(void *hCMFormService, bool start)
{
    return callBool(kor::redisPubSubStartPubSubMode, FCCHandle, hCMFormService, ZBool(start));
}

// Saving and clearing are independent calls: this one does not clear the window, and
// redisPubSubClear does not save first. Save before clearing if the content is to be kept.
bool TCCZelmora::redisPubSubSaveArchive(void *hCMFormService, const QString &name)
{
    return callBool(kor::redisPubSubSaveArchive, FCCHandle, hCMFormService, TextIn(name));
}

void TCCZelmora::redisPubSubClear(void *hCMFormService)
{
    return call(kor::redisPubSubClear, FCCHandle, hCMFormService);
}

// The visualizer and the flow controller come from the same window through two getters. Both
// arrive as void pointers, so name the variables that hold them clearly.
void *TCCZelmora::schemaAnalysisFormObtainSchemaVisualizerRef(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormObtainSchemaVisualizerRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::schemaAnalysisFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

// Initialising and finalising are plain calls with no object whose destructor would do the second.
// A caller that makes this call has to see to the finalising one itself.
void TCCZelmora::schemaAnalysisFormInitVisualizer(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormInitVisualizer, FCCHandle, hCMFormService);
}

void TCCZelmora::schemaAnalysisFormFinalizeVisualizer(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormFinalizeVisualizer, FCCHandle, hCMFormService);
}

// The base to analyse is given here, and the call for showing the analysed scene takes only the
// window. A caller should therefore test this bool before asking for that scene.
bool TCCZelmora::schemaAnalysisFormAnalyzeObjectSchema(void *hCMFormService, void *hCMBase)
{
    return callBool(kor::schemaAnalysisFormAnalyzeObjectSchema, FCCHandle, hCMFormService, hCMBase);
}

void TCCZelmora::schemaAnalysisFormShowAnalyzedSchemaScene(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormShowAnalyzedSchemaScene, FCCHandle, hCMFormService);
}

// Here the caller chooses the scene by handle, which must still be valid during the call. The
// method above takes no scene and leaves the choice to the state of the window.
void TCCZelmora::schemaAnalysisFormShowSchemaScene(void *hCMFormService, void *hCSSchemaScene)
{
    return call(kor::schemaAnalysisFormShowSchemaScene, FCCHandle, hCMFormService, hCSSchemaScene);
}

// The number from the call is cast straight to the status enum without a check that it matches an
// enumerator. A switch over the result should therefore have a default branch.
libkorInterface::TCMAggregateBuilderAssignStatus TCCZelmora::aggregateBuilderFormAssignAggregateInfo(void *hCMFormService, const QString &script)
{
    return libkorInterface::TCMAggregateBuilderAssignStatus(call(kor::aggregateBuilderFormAssignAggregateInfo, FCCHandle, hCMFormService, TextIn(script)));
}

void *TCCZelmora::modelExportObtainFlowController(void *hCMFormService)
{
    return call(kor::modelExportObtainFlowController, FCCHandle, hCMFormService);
}

// Adding does not clear first, so a caller that reuses a window for a new selection should clear
// it before adding.
void TCCZelmora::modelExportClearExportObjects(void *hCMFormService)
{
    return call(kor::modelExportClearExportObjects, FCCHandle, hCMFormService);
}

// One object is added per call, so a selection of three takes three calls with the same window
// handle.
void TCCZelmora::modelExportAddExportObject(void *hCMFormService, void *hExportObject)
{
    return call(kor::modelExportAddExportObject, FCCHandle, hCMFormService, hExportObject);
}

// Despite the verifying role in its name, this returns nothing, so the caller cannot branch on the
// call itself.
void TCCZelmora::modelExportVerifySupportOptions(void *hCMFormService)
{
    return call(kor::modelExportVerifySupportOptions, FCCHandle, hCMFormService);
}

void TCCZelmora::modelExportPrepareStart(void *hCMFormService)
{
    return call(kor::modelExportPrepareStart, FCCHandle, hCMFormService);
}

// The returned handle is whatever the call gives, not one of the two arguments passed back by this
// method. Use the returned value and do not assume it equals hModelWorkspace.
void *TCCZelmora::modelWorkspaceFormUpdateModelWorkspaceFormWithModelWorkspace(void *hCMFormService, void *hModelWorkspace)
{
    return call(kor::modelWorkspaceFormUpdateModelWorkspaceFormWithModelWorkspace, FCCHandle, hCMFormService, hModelWorkspace);
}

bool TCCZelmora::modelWorkspaceFormSetWorkspaceObjectName(void *hCMFormService, void *hModelWorkspaceObject, const QString &name)
{
    return callBool(kor::modelWorkspaceFormSetWorkspaceObjectName, FCCHandle, hCMFormService, hModelWorkspaceObject, TextIn(name));
}

// The history of design tabs and that of closed tabs are recorded through separate entries, and
// each also has its own clear call. Recording a closed tab here does not update the other.
void TCCZelmora::modelWorkspaceFormRecordDesignTabHistory(void *hCMFormService, void *hObject)
{
    return call(kor::modelWorkspaceFormRecordDesignTabHistory, FCCHandle, hCMFormService, hObject);
}

void TCCZelmora::modelWorkspaceFormRecordClosedDesignTab(void *hCMFormService, void *hObject)
{
    return call(kor::modelWorkspaceFormRecordClosedDesignTab, FCCHandle, hCMFormService, hObject);
}

// The object is named by its handle, so make this call while the handle is still valid.
void TCCZelmora::modelWorkspaceFormRemoveObjectFromTabHistories(void *hCMFormService, void *hObject)
{
    return call(kor::modelWorkspaceFormRemoveObjectFromTabHistories, FCCHandle, hCMFormService, hObject);
}

void TCCZelmora::modelWorkspaceFormClearClosedDesignTabHistory(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormClearClosedDesignTabHistory, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormClearDesignTabHistory(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormClearDesignTabHistory, FCCHandle, hCMFormService);
}

// Neither saving nor loading takes a path or returns a result. Where the history is kept is
// settled behind the window handle, and the caller gets no value to show that it worked.
void TCCZelmora::modelWorkspaceFormSaveDesignTabHistory(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormSaveDesignTabHistory, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormLoadDesignTabHistory(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormLoadDesignTabHistory, FCCHandle, hCMFormService);
}

// An empty history is not handled here, and a null result would be passed straight on. Ask
// modelWorkspaceFormHasClosedDesignTabs first or test the handle.
void *TCCZelmora::modelWorkspaceFormPopNextAvailableClosedDesignTab(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormPopNextAvailableClosedDesignTab, FCCHandle, hCMFormService);
}

bool TCCZelmora::modelWorkspaceFormHasClosedDesignTabs(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceFormHasClosedDesignTabs, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormCancelReverseFromSchema(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormCancelReverseFromSchema, FCCHandle, hCMFormService);
}

// The old object comes before the new one. Both are void pointers, so the reverse order compiles
// and would present the change backwards.
bool TCCZelmora::modelWorkspaceFormAfterSaveModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hOldObject, void *hNewObject)
{
    return callBool(kor::modelWorkspaceFormAfterSaveModelObject, FCCHandle, hCMFormService, hModelWorkspaceModel, hOldObject, hNewObject);
}

bool TCCZelmora::modelWorkspaceFormRenameModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hObject, const QString &name)
{
    return callBool(kor::modelWorkspaceFormRenameModelObject, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject, TextIn(name));
}

// Only a bool comes back, not a handle to the duplicate, so a caller that needs the new object has
// to find it another way.
bool TCCZelmora::modelWorkspaceFormDuplicateModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hObject)
{
    return callBool(kor::modelWorkspaceFormDuplicateModelObject, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject);
}

bool TCCZelmora::modelWorkspaceFormRefreshProperties(void *hCMFormService, void *hModelWorkspaceModel, void *hObject)
{
    return callBool(kor::modelWorkspaceFormRefreshProperties, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject);
}

// The adjusted name is returned as text and nothing more is done with it here. A caller that wants
// the object to carry it still has to make the rename call.
QString TCCZelmora::modelWorkspaceFormApplyNamingStandard(void *hCMFormService, void *hModelWorkspaceModel, void *hObject, const QString &name)
{
    return guardedText(kor::modelWorkspaceFormApplyNamingStandard, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject, TextIn(name), result);
}

// The connection type crosses as a 32-bit unsigned number, so its numeric values matter:
// renumbering the enum on one side only would select a different type without a compile error.
bool TCCZelmora::modelWorkspaceFormImportSQLToNewModelWorkspace(void *hCMFormService, libkorInterface::TCCConnType connType, const QString &importSQL)
{
    return callBool(kor::modelWorkspaceFormImportSQLToNewModelWorkspace, FCCHandle, hCMFormService, std::uint32_t(connType), TextIn(importSQL));
}

void TCCZelmora::modelWorkspaceFormCancelImportSQLToNewModelWorkspace(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormCancelImportSQLToNewModelWorkspace, FCCHandle, hCMFormService);
}

// This leads from an object to its model, which helps because the rename, duplicate and refresh
// calls need both handles.
void *TCCZelmora::modelWorkspaceFormObtainModelByModelObject(void *hCMFormService, void *hObject)
{
    return call(kor::modelWorkspaceFormObtainModelByModelObject, FCCHandle, hCMFormService, hObject);
}

bool TCCZelmora::modelWorkspaceFormIsLegacyWorkspaceFile(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceFormIsLegacyWorkspaceFile, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormPrepareShortcutVariant(void *hCMFormService, void *hModelWorkspaceObject)
{
    return call(kor::modelWorkspaceFormPrepareShortcutVariant, FCCHandle, hCMFormService, hModelWorkspaceObject);
}

void TCCZelmora::modelWorkspaceFormOpenWorkspaceQuickSearch(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormOpenWorkspaceQuickSearch, FCCHandle, hCMFormService);
}

bool TCCZelmora::modelWorkspaceFormOpenModelDesign(void *hCMFormService, void *hModelWorkspaceModel)
{
    return callBool(kor::modelWorkspaceFormOpenModelDesign, FCCHandle, hCMFormService, hModelWorkspaceModel);
}

// hRow is a plain row number despite its h prefix. Adding and inserting both return a qint32
// unchanged, while removing and moving a field return nothing.
qint32 TCCZelmora::modelWorkspaceFormAddTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormAddTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

qint32 TCCZelmora::modelWorkspaceFormInsertTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormInsertTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

// Row numbers are not adjusted between calls here, so a caller that removes several fields has to
// allow for any shift in the rows itself.
void TCCZelmora::modelWorkspaceFormRemoveTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormRemoveTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

// The new position is not returned. A caller that repeats the move has to work out the next row to
// pass.
void TCCZelmora::modelWorkspaceFormMoveUpTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormMoveUpTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

void TCCZelmora::modelWorkspaceFormMoveDownTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormMoveDownTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

bool TCCZelmora::modelWorkspaceFormIsExpandableTableField(void *hCMFormService, void *hTableFieldHandle)
{
    return callBool(kor::modelWorkspaceFormIsExpandableTableField, FCCHandle, hCMFormService, hTableFieldHandle);
}

// The wanted state is passed as hExpanded, so the caller says which of the two it wants. The
// document handle comes before the field handle, and the test for expandability is a separate call
// that is not made here.
void TCCZelmora::modelWorkspaceFormExpandOrCollapseTableField(void *hCMFormService, void *hDocumentHandle, void *hTableFieldHandle, bool hExpanded)
{
    return call(kor::modelWorkspaceFormExpandOrCollapseTableField, FCCHandle, hCMFormService, hDocumentHandle, hTableFieldHandle, ZBool(hExpanded));
}

// The type is given by name, and the flag says whether that name is a user-defined type. Set the
// two together, since no check here compares them.
void TCCZelmora::modelWorkspaceFormChangeTableFieldType(void *hCMFormService, void *hTableHandle, void *hTableFieldHandle, const QString &hType, bool hIsUserDefinedType)
{
    return call(kor::modelWorkspaceFormChangeTableFieldType, FCCHandle, hCMFormService, hTableHandle, hTableFieldHandle, TextIn(hType), ZBool(hIsUserDefinedType));
}

// The number is cast to the role enum without a range check, so a value with no enumerator would
// still come back as this type.
libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType TCCZelmora::modelWorkspaceFormTableDimensionalRoleType(void *hCMFormService, void *hTableHandle)
{
    return libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType(call(kor::modelWorkspaceFormTableDimensionalRoleType, FCCHandle, hCMFormService, hTableHandle));
}

// This works like the dimensional role getter but casts to a different enum. Copying one into the
// other needs the entry, the cast and the return type changed together.
libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType TCCZelmora::modelWorkspaceFormTableDataVaultComponentType(void *hCMFormService, void *hTableHandle)
{
    return libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType(call(kor::modelWorkspaceFormTableDataVaultComponentType, FCCHandle, hCMFormService, hTableHandle));
}

// Both outcomes of a bulk edit go through this one call, with apply telling them apart. Discarding
// the edit therefore also needs a call, with apply false.
void TCCZelmora::modelWorkspaceFormEndBulkEditModelObjects(void *hCMFormService, void *hModelWorkspaceModel, void *hBulkEditObject, bool apply)
{
    return call(kor::modelWorkspaceFormEndBulkEditModelObjects, FCCHandle, hCMFormService, hModelWorkspaceModel, hBulkEditObject, ZBool(apply));
}

// This starts from a bulk-edit field and gives the source field's handle. The table lookup below
// has the same signature but a different entry, so keep the two kinds of result apart.
void *TCCZelmora::modelWorkspaceFormBulkEditObtainSourceField(void *hCMFormService, void *hModelWorkspaceModel, void *hBulkEditField)
{
    return call(kor::modelWorkspaceFormBulkEditObtainSourceField, FCCHandle, hCMFormService, hModelWorkspaceModel, hBulkEditField);
}

void *TCCZelmora::modelWorkspaceFormBulkEditObtainTableFromField(void *hCMFormService, void *hModelWorkspaceModel, void *hField)
{
    return call(kor::modelWorkspaceFormBulkEditObtainTableFromField, FCCHandle, hCMFormService, hModelWorkspaceModel, hField);
}

// Two flags stand side by side, selected first and exclusive second, and swapping them would
// compile. The property is a bare number, with no enum to limit it.
void TCCZelmora::modelWorkspaceFormBulkEditSelectFieldsWithMatchingProperty(void *hCMFormService, void *hModelWorkspaceModel, void *hField, qint32 hFieldProperty, bool hSelected, bool hExclusive)
{
    return call(kor::modelWorkspaceFormBulkEditSelectFieldsWithMatchingProperty, FCCHandle, hCMFormService, hModelWorkspaceModel, hField, hFieldProperty, ZBool(hSelected), ZBool(hExclusive));
}

bool TCCZelmora::modelWorkspaceFormBulkEditGetFieldIsPrimaryKey(void *hCMFormService, void *hModelWorkspaceModel, void *hField)
{
    return callBool(kor::modelWorkspaceFormBulkEditGetFieldIsPrimaryKey, FCCHandle, hCMFormService, hModelWorkspaceModel, hField);
}

// The count covers the model handle that is passed and is fetched anew at each call, so read it
// before ending the bulk edit if it is to be shown.
qint32 TCCZelmora::modelWorkspaceFormBulkEditObtainModifiedFieldCount(void *hCMFormService, void *hModelWorkspaceModel)
{
    return call(kor::modelWorkspaceFormBulkEditObtainModifiedFieldCount, FCCHandle, hCMFormService, hModelWorkspaceModel);
}

// The child is identified by handle alone, and no argument states what kind of child it is. The
// rename call below follows the same rule and adds the new name as text.
void TCCZelmora::modelWorkspaceFormRemoveModelTableChild(void *hCMFormService, void *hModelWorkspaceModel, void *hTableChildHandle)
{
    return call(kor::modelWorkspaceFormRemoveModelTableChild, FCCHandle, hCMFormService, hModelWorkspaceModel, hTableChildHandle);
}

void TCCZelmora::modelWorkspaceFormRenameModelTableChild(void *hCMFormService, void *hModelWorkspaceModel, void *hTableChildHandle, const QString &newName)
{
    return call(kor::modelWorkspaceFormRenameModelTableChild, FCCHandle, hCMFormService, hModelWorkspaceModel, hTableChildHandle, TextIn(newName));
}

// Preparing and saving a naming standard are two calls on the same pair of handles, and preparing
// here does not save anything by itself.
void TCCZelmora::modelWorkspaceFormPrepareNamingStandard(void *hCMFormService, void *hModelWorkspaceNamingStandard)
{
    return call(kor::modelWorkspaceFormPrepareNamingStandard, FCCHandle, hCMFormService, hModelWorkspaceNamingStandard);
}

void TCCZelmora::modelWorkspaceFormSaveNamingStandard(void *hCMFormService, void *hModelWorkspaceNamingStandard)
{
    return call(kor::modelWorkspaceFormSaveNamingStandard, FCCHandle, hCMFormService, hModelWorkspaceNamingStandard);
}

void TCCZelmora::modelWorkspaceFormPrepareGlossary(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormPrepareGlossary, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

// Export and import take identical arguments, so the entry name alone decides whether the path is
// a destination or a source. Neither returns a value to test.
void TCCZelmora::modelWorkspaceFormExportGlossary(void *hCMFormService, void *hModelWorkspaceGlossary, const QString &filePath)
{
    return call(kor::modelWorkspaceFormExportGlossary, FCCHandle, hCMFormService, hModelWorkspaceGlossary, TextIn(filePath));
}

void TCCZelmora::modelWorkspaceFormImportGlossary(void *hCMFormService, void *hModelWorkspaceGlossary, const QString &filePath)
{
    return call(kor::modelWorkspaceFormImportGlossary, FCCHandle, hCMFormService, hModelWorkspaceGlossary, TextIn(filePath));
}

// The calls that add, insert, delete and move a word carry no word and no row. The position must
// therefore come from state held behind the two handles, and a caller has to have that state right
// beforehand.
void TCCZelmora::modelWorkspaceFormAddGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormAddGlossaryWord, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

void TCCZelmora::modelWorkspaceFormInsertGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormInsertGlossaryWord, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

void TCCZelmora::modelWorkspaceFormDeleteGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormDeleteGlossaryWord, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

void TCCZelmora::modelWorkspaceFormMoveUpGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormMoveUpGlossaryWord, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

void TCCZelmora::modelWorkspaceFormMoveDownGlossaryWord(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormMoveDownGlossaryWord, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

// The word-editing calls above do not save by themselves in this code, so saving the glossary is a
// separate step for the caller.
void TCCZelmora::modelWorkspaceFormSaveGlossary(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormSaveGlossary, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

// The diagram comes before the model. The add and remove calls below send the diagram and an
// object but no model, so the current model has to be set through this call.
void TCCZelmora::modelWorkspaceFormSetCurrentModelForAddObject(void *hCMFormService, void *hModelWorkspaceDiagram, void *hModelWorkspaceModel)
{
    return call(kor::modelWorkspaceFormSetCurrentModelForAddObject, FCCHandle, hCMFormService, hModelWorkspaceDiagram, hModelWorkspaceModel);
}

// Adding returns a bool while the matching removal returns nothing, so only the addition can be
// tested by its caller.
bool TCCZelmora::modelWorkspaceFormAddModelObjectForAddObject(void *hCMFormService, void *hModelWorkspaceDiagram, void *hObject)
{
    return callBool(kor::modelWorkspaceFormAddModelObjectForAddObject, FCCHandle, hCMFormService, hModelWorkspaceDiagram, hObject);
}

void TCCZelmora::modelWorkspaceFormRemoveModelObjectForAddObject(void *hCMFormService, void *hModelWorkspaceDiagram, void *hObject)
{
    return call(kor::modelWorkspaceFormRemoveModelObjectForAddObject, FCCHandle, hCMFormService, hModelWorkspaceDiagram, hObject);
}

void TCCZelmora::modelWorkspaceFormPrepareAsERDiagram(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormPrepareAsERDiagram, FCCHandle, hCMFormService);
}

void *TCCZelmora::modelWorkspaceFormObtainMVContext(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormObtainMVContext, FCCHandle, hCMFormService);
}

// The context getter above needs only the window, but this one also needs the workspace diagram,
// so one window can be asked about different diagrams.
void *TCCZelmora::modelWorkspaceFormObtainMVDiagram(void *hCMFormService, void *hModelWorkspaceDiagram)
{
    return call(kor::modelWorkspaceFormObtainMVDiagram, FCCHandle, hCMFormService, hModelWorkspaceDiagram);
}

// Saving and restoring take the same object and control in the same order. Pass the same object to
// both, since it is the only thing here that ties a saved view to its later restoring.
void TCCZelmora::modelWorkspaceFormSaveDiagramView(void *hCMFormService, void *hModelWorkspaceObject, void *vfControl)
{
    return call(kor::modelWorkspaceFormSaveDiagramView, FCCHandle, hCMFormService, hModelWorkspaceObject, vfControl);
}

void TCCZelmora::modelWorkspaceFormRestoreDiagramView(void *hCMFormService, void *hModelWorkspaceObject, void *vfControl)
{
    return call(kor::modelWorkspaceFormRestoreDiagramView, FCCHandle, hCMFormService, hModelWorkspaceObject, vfControl);
}

// As with saving a model object, the old handle precedes the new one, but no model is passed here.
bool TCCZelmora::modelWorkspaceFormAfterSaveDataDictionary(void *hCMFormService, void *hOldObject, void *hNewObject)
{
    return callBool(kor::modelWorkspaceFormAfterSaveDataDictionary, FCCHandle, hCMFormService, hOldObject, hNewObject);
}

// The object type is sent as a 32-bit unsigned number. Only a name is returned and this method
// records nothing, so it should not be taken as a reservation of that name.
QString TCCZelmora::modelWorkspaceFormObtainNewWorkspaceObjectName(void *hCMFormService, libkorInterface::TCMObjectType objectType)
{
    return guardedText(kor::modelWorkspaceFormObtainNewWorkspaceObjectName, FCCHandle, hCMFormService, std::uint32_t(objectType), result);
}

// The connection type is converted to an unsigned number, while the version and provider go across
// as plain qint32 values. Those two stand side by side, and a swap would compile.
QString TCCZelmora::modelWorkspaceFormObtainAvailableWorkspaceModelNameByInfo(void *hCMFormService, libkorInterface::TCCConnType connType, qint32 serverVersion, qint32 serviceProvider)
{
    return guardedText(kor::modelWorkspaceFormObtainAvailableWorkspaceModelNameByInfo, FCCHandle, hCMFormService, std::uint32_t(connType), serverVersion, serviceProvider, result);
}

QString TCCZelmora::modelWorkspaceFormObtainModelWorkspaceHashedPath(void *hCMFormService)
{
    return guardedText(kor::modelWorkspaceFormObtainModelWorkspaceHashedPath, FCCHandle, hCMFormService, result);
}

// The snapshot path depends on the workspace object as well as the window, unlike the hashed path
// above, which needs the window only.
QString TCCZelmora::modelWorkspaceFormObtainSnapshotPath(void *hCMFormService, void *hModelWorkspaceObject)
{
    return guardedText(kor::modelWorkspaceFormObtainSnapshotPath, FCCHandle, hCMFormService, hModelWorkspaceObject, result);
}

void TCCZelmora::modelWorkspaceFormResetUndoRedo(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormResetUndoRedo, FCCHandle, hCMFormService);
}

// Undo and redo each return a bool, so a caller that loops over several steps can stop at the
// first false.
bool TCCZelmora::modelWorkspaceFormUndo(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceFormUndo, FCCHandle, hCMFormService);
}

bool TCCZelmora::modelWorkspaceFormRedo(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceFormRedo, FCCHandle, hCMFormService);
}

// The session has no scope object, so the caller must make the matching end call on every path,
// including after an error in between.
void TCCZelmora::modelWorkspaceFormBeginUndoSession(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormBeginUndoSession, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormEndUndoSession(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormEndUndoSession, FCCHandle, hCMFormService);
}

// The begin and done notices are separate from the undo session calls; neither pair invokes the
// other here.
void TCCZelmora::modelWorkspaceFormNotifyActionBegin(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormNotifyActionBegin, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormNotifyActionDone(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormNotifyActionDone, FCCHandle, hCMFormService);
}

// The setters from here on send one option each and keep no copy in this class. The import and
// convert calls take only the window, so the options have to be sent before either of them.
void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetImportFromDatabaseType(void *hCMFormService, qint32 useCaseType)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetImportFromDatabaseType, FCCHandle, hCMFormService, useCaseType);
}

// Server, catalog and schema are set by three calls. Changing the server here does not reset the
// other two, so a caller that switches servers should send all that apply again.
void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetSrcServer(void *hCMFormService, void *hServer)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetSrcServer, FCCHandle, hCMFormService, hServer);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetSrcCatalog(void *hCMFormService, void *hCatalog)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetSrcCatalog, FCCHandle, hCMFormService, hCatalog);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetSrcSchema(void *hCMFormService, void *hSchema)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetSrcSchema, FCCHandle, hCMFormService, hSchema);
}

// The argument goes to the source-model entry. The target setter uses the same parameter name with
// another entry, so the method name, not the parameter, tells the two apart.
void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetSrcModelWorkspaceModel(void *hCMFormService, void *hTrgModelWorkspaceModel)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetSrcModelWorkspaceModel, FCCHandle, hCMFormService, hTrgModelWorkspaceModel);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspace(void *hCMFormService, void *hModelWorkspace)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspace, FCCHandle, hCMFormService, hModelWorkspace);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspaceModel(void *hCMFormService, void *hTrgModelWorkspaceModel)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspaceModel, FCCHandle, hCMFormService, hTrgModelWorkspaceModel);
}

// The catalog handle and the new name are both sent, with no branch here that chooses between
// them. The schema setter below works the same way.
void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgCatalog(void *hCMFormService, void *hCatalog, const QString &hTrgToNewCatalogName)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgCatalog, FCCHandle, hCMFormService, hCatalog, TextIn(hTrgToNewCatalogName));
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgSchema(void *hCMFormService, void *hSchema, const QString &hTrgToNewSchemaName)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgSchema, FCCHandle, hCMFormService, hSchema, TextIn(hTrgToNewSchemaName));
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelNewName(void *hCMFormService, const QString &newName)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelNewName, FCCHandle, hCMFormService, TextIn(newName));
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetIsConvertToHybrid(void *hCMFormService, bool isHybrid)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetIsConvertToHybrid, FCCHandle, hCMFormService, ZBool(isHybrid));
}

// The type is cast to a 32-bit unsigned number, while version, modelling method and provider are
// sent as raw qint32 values by their own setters. Changing the type here leaves those three
// untouched.
void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelConnType(void *hCMFormService, libkorInterface::TCCConnType connType)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelConnType, FCCHandle, hCMFormService, std::uint32_t(connType));
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelVersion(void *hCMFormService, qint32 version)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelVersion, FCCHandle, hCMFormService, version);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelModelingMethod(void *hCMFormService, qint32 modelingMethod)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelModelingMethod, FCCHandle, hCMFormService, modelingMethod);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelServiceProvider(void *hCMFormService, qint32 serviceProvider)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelServiceProvider, FCCHandle, hCMFormService, serviceProvider);
}

// The flag and the target diagram are set by separate calls, and choosing a diagram does not turn
// this flag on. Set both when importing into a diagram.
void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetIsImportToDiagram(void *hCMFormService, bool hIsImportToDiagram)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetIsImportToDiagram, FCCHandle, hCMFormService, ZBool(hIsImportToDiagram));
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetIsConvertRelatedDiagram(void *hCMFormService, bool hIsConvertRelatedDiagram)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetIsConvertRelatedDiagram, FCCHandle, hCMFormService, ZBool(hIsConvertRelatedDiagram));
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspaceDiagram(void *hCMFormService, void *hModelWorkspaceDiagram)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetTrgModelWorkspaceDiagram, FCCHandle, hCMFormService, hModelWorkspaceDiagram);
}

// No options are passed here, so the call works from what the setters sent for this window.
// Importing and converting are separate entries with the same signature, and each bool reports on
// its own call only.
bool TCCZelmora::modelWorkspaceImportFromDatabaseFormImportObjects(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceImportFromDatabaseFormImportObjects, FCCHandle, hCMFormService);
}

bool TCCZelmora::modelWorkspaceImportFromDatabaseFormConvertObjects(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceImportFromDatabaseFormConvertObjects, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormCancelImportFromDatabase(void *hCMFormService)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormCancelImportFromDatabase, FCCHandle, hCMFormService);
}

void *TCCZelmora::compareModelWorkspaceFormObtainCompareFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::compareModelWorkspaceFormObtainCompareFlowControllerCSRef, FCCHandle, hCMFormService);
}

// Neither this call nor the plain comparison below takes a pair or a workspace, so the things to
// compare must already be set behind the window handle.
void TCCZelmora::compareModelWorkspaceFormCompareModelWorkspaceWithPair(void *hCMFormService)
{
    return call(kor::compareModelWorkspaceFormCompareModelWorkspaceWithPair, FCCHandle, hCMFormService);
}

void TCCZelmora::compareModelWorkspaceFormCompareModelWorkspace(void *hCMFormService)
{
    return call(kor::compareModelWorkspaceFormCompareModelWorkspace, FCCHandle, hCMFormService);
}

// The state here is a bool and passes through ZBool, so it can say only checked or unchecked.
void TCCZelmora::compareModelWorkspaceFormUpdateCheckedState(void *hCMFormService, void *displayInfo, void *childResult, bool checked)
{
    return call(kor::compareModelWorkspaceFormUpdateCheckedState, FCCHandle, hCMFormService, displayInfo, childResult, ZBool(checked));
}

// Here checked is a qint32 and is sent without ZBool, so it has room for more than two states. Do
// not turn it into a bool to match the method above.
void TCCZelmora::compareModelWorkspaceFormUpdateCompareModelWorkspaceResultCheckState(void *hCMFormService, void *modelResult, void *childResult, qint32 checked)
{
    return call(kor::compareModelWorkspaceFormUpdateCompareModelWorkspaceResultCheckState, FCCHandle, hCMFormService, modelResult, childResult, checked);
}

qint32 TCCZelmora::compareModelWorkspaceFormGetSelectedObjectCount(void *hCMFormService, void *childResult)
{
    return call(kor::compareModelWorkspaceFormGetSelectedObjectCount, FCCHandle, hCMFormService, childResult);
}

// This maps a child result to a schema, and the method below maps a model result to a model. All
// of these handles are void pointers, so the pairing is up to the caller.
void TCCZelmora::compareModelWorkspaceFormCustomMapping(void *hCMFormService, void *childResult, void *schema)
{
    return call(kor::compareModelWorkspaceFormCustomMapping, FCCHandle, hCMFormService, childResult, schema);
}

void TCCZelmora::compareModelWorkspaceFormCustomMappingForModel(void *hCMFormService, void *modelResult, void *model)
{
    return call(kor::compareModelWorkspaceFormCustomMappingForModel, FCCHandle, hCMFormService, modelResult, model);
}

// No selection is passed, so the synchronisation can depend only on state already held for the
// window. Send changes of checked state before this call.
void TCCZelmora::compareModelWorkspaceFormSyncModelWorkspace(void *hCMFormService)
{
    return call(kor::compareModelWorkspaceFormSyncModelWorkspace, FCCHandle, hCMFormService);
}

void *TCCZelmora::modelWorkspaceImportObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::modelWorkspaceImportObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

// The names in this group mix the prefixes modelImport and modelWorkspaceImport, and the kor
// entries mix them in the same way. Keep each name as it stands, or the entry will not resolve.
void TCCZelmora::modelImportVerifySupportOptions(void *hCMFormService)
{
    return call(kor::modelImportVerifySupportOptions, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceImportPrepareStart(void *hCMFormService)
{
    return call(kor::modelWorkspaceImportPrepareStart, FCCHandle, hCMFormService);
}

// The target diagram is sent by its own call, while the import below takes only the window. Set it
// before importing when the objects are meant for a diagram.
void TCCZelmora::modelImportSetTrgModelWorkspaceDiagram(void *hCMFormService, void *hModelWorkspaceDiagram)
{
    return call(kor::modelImportSetTrgModelWorkspaceDiagram, FCCHandle, hCMFormService, hModelWorkspaceDiagram);
}

// Converting and importing are one call here, unlike the database import, which has an entry for
// each. The single bool therefore does not tell which of the two steps it speaks for.
bool TCCZelmora::modelWorkspaceImportConvertAndImportObjects(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceImportConvertAndImportObjects, FCCHandle, hCMFormService);
}
