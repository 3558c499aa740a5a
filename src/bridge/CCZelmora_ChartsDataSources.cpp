// Charts workspace form service: data sources, their connections, files and
// data-structure settings.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;

// Neither handle is tested before it goes to the core, so a null one is passed on as it is.
bool TCCZelmora::chartsWorkspaceFormOpenDataSourceDesign(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormOpenDataSourceDesign, FCCHandle, hCMFormService, hChartsDataSource);
}

// The core is told whether to include incompatible data sources, so the count holds only for that
// choice. Use the same includeIncompatible for chartsWorkspaceFormObtainDataSource, or the count
// and the index may refer to different sets.
qint32 TCCZelmora::chartsWorkspaceFormObtainNumberOfDataSources(void *hCMFormService, bool includeIncompatible)
{
    return call(kor::chartsWorkspaceFormObtainNumberOfDataSources, FCCHandle, hCMFormService,
                flag(includeIncompatible));
}

// There is no range check on index here. A loop over the data sources should take its limit from
// chartsWorkspaceFormObtainNumberOfDataSources with the same flag.
void *TCCZelmora::chartsWorkspaceFormObtainDataSource(void *hCMFormService, qint32 index, bool includeIncompatible)
{
    return call(kor::chartsWorkspaceFormObtainDataSource, FCCHandle, hCMFormService, index,
                flag(includeIncompatible));
}

// The core receives the addresses of the caller's variables for the new data source and its
// diagram. They are not preset here, so their content after a false result is whatever the caller
// or the core put there. The converted name and object list are temporaries that last until the
// core call has returned.
bool TCCZelmora::chartsWorkspaceFormAddDataSource(void *hCMFormService, const QString &name,
                                                  const QList<void *> &objectList, void *&hChartsDataSource,
                                                  void *&hDiagram)
{
    return callBool(kor::chartsWorkspaceFormAddDataSource, FCCHandle, hCMFormService, TextIn(name),
                    HandleVectorIn(objectList), &hChartsDataSource, &hDiagram);
}

// Only the bool comes back; there is no output for the handle of the copy, as
// chartsWorkspaceFormAddDataSource has for a new data source.
bool TCCZelmora::chartsWorkspaceFormDuplicateDataSource(void *hCMFormService, void *hChartsDataSource,
                                                        bool openAfterDuplicated)
{
    return callBool(kor::chartsWorkspaceFormDuplicateDataSource, FCCHandle, hCMFormService, hChartsDataSource,
                    flag(openAfterDuplicated));
}

QString TCCZelmora::chartsWorkspaceFormObtainDataSourceName(void *hCMFormService, void *hChartsDataSource)
{
    return text(kor::chartsWorkspaceFormObtainDataSourceName, FCCHandle, hCMFormService, hChartsDataSource, result);
}

QString TCCZelmora::chartsWorkspaceFormObtainNewDataSourceName(void *hCMFormService)
{
    return text(kor::chartsWorkspaceFormObtainNewDataSourceName, FCCHandle, hCMFormService, result);
}

// The bool is the only sign given here of whether the name was taken over, so callers should not
// drop it.
bool TCCZelmora::chartsWorkspaceFormSetDataSourceName(void *hCMFormService, void *hChartsDataSource,
                                                      const QString &name)
{
    return callBool(kor::chartsWorkspaceFormSetDataSourceName, FCCHandle, hCMFormService, hChartsDataSource,
                    TextIn(name));
}

// This only asks. Nothing is reserved here, so the result of the later call that adds or renames
// the data source still has to be checked.
bool TCCZelmora::chartsWorkspaceFormIsDataSourceNameAvailable(void *hCMFormService, const QString &name)
{
    return callBool(kor::chartsWorkspaceFormIsDataSourceNameAvailable, FCCHandle, hCMFormService, TextIn(name));
}

// One bool covers the whole list. With three handles and a false result, the caller cannot tell
// from this call which of the three was the cause; chartsWorkspaceFormIsDataSourceDeleted can be
// asked for each handle.
bool TCCZelmora::chartsWorkspaceFormDeleteDataSources(void *hCMFormService, const QList<void *> &objectList)
{
    return callBool(kor::chartsWorkspaceFormDeleteDataSources, FCCHandle, hCMFormService, HandleVectorIn(objectList));
}

bool TCCZelmora::chartsWorkspaceFormIsDataSourceDeleted(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormIsDataSourceDeleted, FCCHandle, hCMFormService, hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormUpdateDataSourceMode(void *hCMFormService, void *hChartsDataSource,
                                                         bool isArchiveMode)
{
    return callBool(kor::chartsWorkspaceFormUpdateDataSourceMode, FCCHandle, hCMFormService, hChartsDataSource,
                    flag(isArchiveMode));
}

// The count is unsigned, while chartsWorkspaceFormObtainSourceServer takes a signed index. Convert
// it before subtracting: with a count of 0, count - 1 in quint32 is 4294967295 and not -1.
quint32 TCCZelmora::chartsWorkspaceFormObtainNumberOfSourceServers(void *hCMFormService, void *hChartsDataSource)
{
    return call(kor::chartsWorkspaceFormObtainNumberOfSourceServers, FCCHandle, hCMFormService, hChartsDataSource);
}

void *TCCZelmora::chartsWorkspaceFormObtainSourceServer(void *hCMFormService, void *hChartsDataSource, qint32 index)
{
    return call(kor::chartsWorkspaceFormObtainSourceServer, FCCHandle, hCMFormService, hChartsDataSource, index);
}

// The type is written with its namespace because this file opens only ccmarshal. The core's number
// is cast without a check, so a value without an enumerator reaches the caller unchanged.
libkorInterface::TCMChartsDataSourceServerOwnership
TCCZelmora::chartsWorkspaceFormObtainSourceServerOwnership(void *hCMFormService, void *hChartsDataSource,
                                                           void *hServer)
{
    return libkorInterface::TCMChartsDataSourceServerOwnership(call(
        kor::chartsWorkspaceFormObtainSourceServerOwnership, FCCHandle, hCMFormService, hChartsDataSource, hServer));
}

// Hands over the whole list in one core call and does not loop over
// chartsWorkspaceFormAddSourceServer. Neither of the two returns a result, in contrast to
// chartsWorkspaceFormRemoveSourceServer.
void TCCZelmora::chartsWorkspaceFormAddSourceServers(void *hCMFormService, void *hChartsDataSource,
                                                     const QList<void *> &objectList)
{
    call(kor::chartsWorkspaceFormAddSourceServers, FCCHandle, hCMFormService, hChartsDataSource,
         HandleVectorIn(objectList));
}

void TCCZelmora::chartsWorkspaceFormAddSourceServer(void *hCMFormService, void *hChartsDataSource, void *hServer)
{
    call(kor::chartsWorkspaceFormAddSourceServer, FCCHandle, hCMFormService, hChartsDataSource, hServer);
}

bool TCCZelmora::chartsWorkspaceFormRemoveSourceServer(void *hCMFormService, void *hChartsDataSource, void *hServer)
{
    return callBool(kor::chartsWorkspaceFormRemoveSourceServer, FCCHandle, hCMFormService, hChartsDataSource, hServer);
}

// Takes the same arguments as chartsWorkspaceFormAddDataSource but leads to another core function.
// Since the handles in objectList carry no type, calling the wrong one of the two would compile.
bool TCCZelmora::chartsWorkspaceFormAddDataSourceWithLinkServers(void *hCMFormService, const QString &name,
                                                                 const QList<void *> &objectList,
                                                                 void *&hChartsDataSource, void *&hDiagram)
{
    return callBool(kor::chartsWorkspaceFormAddDataSourceWithLinkServers, FCCHandle, hCMFormService, TextIn(name),
                    HandleVectorIn(objectList), &hChartsDataSource, &hDiagram);
}

// Extends an existing data source, so it needs its handle as input and gives no new handles back,
// unlike chartsWorkspaceFormAddDataSourceWithLinkServers.
bool TCCZelmora::chartsWorkspaceFormAddLinkServersToDataSource(void *hCMFormService, void *hChartsDataSource,
                                                               const QList<void *> &objectList)
{
    return callBool(kor::chartsWorkspaceFormAddLinkServersToDataSource, FCCHandle, hCMFormService, hChartsDataSource,
                    HandleVectorIn(objectList));
}

// The core receives the connection type as a plain 32-bit number and the address of the caller's
// handle variable. As nothing is returned, hOutServer is the only result; set it to null
// beforehand if an unwritten handle must be recognised.
void TCCZelmora::chartsWorkspaceFormPrepareImportServer(void *hCMFormService, libkorInterface::TCCConnType connType,
                                                        qint32 serviceProvider, void *&hOutServer)
{
    call(kor::chartsWorkspaceFormPrepareImportServer, FCCHandle, hCMFormService, std::uint32_t(connType),
         serviceProvider, &hOutServer);
}

// This overload prepares a server the caller already has, so there is no output handle. It calls a
// core function with a different name, which the overloading hides: four arguments lead to the one
// above, two arguments to this one.
void TCCZelmora::chartsWorkspaceFormPrepareImportServer(void *hCMFormService, void *hServer)
{
    call(kor::chartsWorkspaceFormPrepareExistingImportServer, FCCHandle, hCMFormService, hServer);
}

// The reference server comes first and the import server second. Both are void pointers, so
// exchanging them would go unnoticed by the compiler.
void TCCZelmora::chartsWorkspaceFormReprepareImportServer(void *hCMFormService, void *hRefServer, void *hImportServer)
{
    call(kor::chartsWorkspaceFormReprepareImportServer, FCCHandle, hCMFormService, hRefServer, hImportServer);
}

// This does more than test: by its name in the core it also assigns, so the bool should be read
// before the import server is used further, and the call should not be treated as a mere query.
bool TCCZelmora::chartsWorkspaceFormValidateAndAssignImportServerUUID(void *hCMFormService, void *hChartsDataSource,
                                                                      void *hImportServer)
{
    return callBool(kor::chartsWorkspaceFormValidateAndAssignImportServerUUID, FCCHandle, hCMFormService,
                    hChartsDataSource, hImportServer);
}

void TCCZelmora::chartsWorkspaceFormCancelImportServer(void *hCMFormService, void *hServer)
{
    call(kor::chartsWorkspaceFormCancelImportServer, FCCHandle, hCMFormService, hServer);
}

// Creates the data source and brings in one import server in a single core call. The server is a
// single handle here, not a list as with the link servers, and the two new handles are written to
// the caller's variables.
bool TCCZelmora::chartsWorkspaceFormAddDataSourceWithImportServer(void *hCMFormService, const QString &name,
                                                                  void *hImportServer, void *&hChartsDataSource,
                                                                  void *&hDiagram)
{
    return callBool(kor::chartsWorkspaceFormAddDataSourceWithImportServer, FCCHandle, hCMFormService, TextIn(name),
                    hImportServer, &hChartsDataSource, &hDiagram);
}

// The counterpart for a data source that already exists; its handle goes in and only the bool
// comes out.
bool TCCZelmora::chartsWorkspaceFormAddImportServerToDataSource(void *hCMFormService, void *hChartsDataSource,
                                                                void *hServer)
{
    return callBool(kor::chartsWorkspaceFormAddImportServerToDataSource, FCCHandle, hCMFormService, hChartsDataSource,
                    hServer);
}

// No server handle is passed, only the data source, so the choice of the server to edit is left to
// the core.
bool TCCZelmora::chartsWorkspaceFormEditImportServer(void *hCMFormService, void *hChartsDataSource)
{
    return callBool(kor::chartsWorkspaceFormEditImportServer, FCCHandle, hCMFormService, hChartsDataSource);
}

bool TCCZelmora::chartsWorkspaceFormConvertLinkedServerToImportServer(void *hCMFormService, void *hChartsDataSource,
                                                                      void *hServer)
{
    return callBool(kor::chartsWorkspaceFormConvertLinkedServerToImportServer, FCCHandle, hCMFormService,
                    hChartsDataSource, hServer);
}

// This check and the two after it take the same three handles and differ only in the core function
// they ask. Each answer is fetched anew and nothing is cached here, so it can be out of date once
// the data source changes.
bool TCCZelmora::chartsWorkspaceFormCheckIsSourceServerEditable(void *hCMFormService, void *hChartsDataSource,
                                                                void *hServer)
{
    return callBool(kor::chartsWorkspaceFormCheckIsSourceServerEditable, FCCHandle, hCMFormService, hChartsDataSource,
                    hServer);
}

bool TCCZelmora::chartsWorkspaceFormCheckIsSourceServerInUse(void *hCMFormService, void *hChartsDataSource,
                                                             void *hServer)
{
    return callBool(kor::chartsWorkspaceFormCheckIsSourceServerInUse, FCCHandle, hCMFormService, hChartsDataSource,
                    hServer);
}

bool TCCZelmora::chartsWorkspaceFormCheckIsSourceServerPasswordChangeable(void *hCMFormService,
                                                                          void *hChartsDataSource, void *hServer)
{
    return callBool(kor::chartsWorkspaceFormCheckIsSourceServerPasswordChangeable, FCCHandle, hCMFormService,
                    hChartsDataSource, hServer);
}

// First half of a pair: the server handle is written to hOutServer, and
// chartsWorkspaceFormFinishDuplicateServerToZelmora is the call that ends the step. Nothing here
// links the two, so the caller has to keep the handle and make the second call.
void TCCZelmora::chartsWorkspaceFormPrepareDuplicateServerToZelmora(void *hCMFormService, void *hServer,
                                                                    void *&hOutServer)
{
    call(kor::chartsWorkspaceFormPrepareDuplicateServerToZelmora, FCCHandle, hCMFormService, hServer, &hOutServer);
}

void TCCZelmora::chartsWorkspaceFormFinishDuplicateServerToZelmora(void *hCMFormService, void *hServer)
{
    call(kor::chartsWorkspaceFormFinishDuplicateServerToZelmora, FCCHandle, hCMFormService, hServer);
}

bool TCCZelmora::chartsWorkspaceFormCreateServerInZelmora(void *hCMFormService, void *hChartsDataSource, void *hServer)
{
    return callBool(kor::chartsWorkspaceFormCreateServerInZelmora, FCCHandle, hCMFormService, hChartsDataSource,
                    hServer);
}

// The order is the server to be replaced, then its replacement. Both are untyped handles, so a
// reversed pair would compile and ask for the opposite exchange.
bool TCCZelmora::chartsWorkspaceFormReplaceSourceServer(void *hCMFormService, void *hChartsDataSource,
                                                        void *hSourceServer, void *hNewServer)
{
    return callBool(kor::chartsWorkspaceFormReplaceSourceServer, FCCHandle, hCMFormService, hChartsDataSource,
                    hSourceServer, hNewServer);
}

// Delivers the session handle that the import file methods below take as input. The caller keeps
// it between the calls, as it is not stored here, and should use it only after a true result.
bool TCCZelmora::chartsWorkspaceFormPrepareImportFile(void *hCMFormService, void *hChartsFileServer,
                                                      void *&hChartsDataSourceImportFileSession)
{
    return callBool(kor::chartsWorkspaceFormPrepareImportFile, FCCHandle, hCMFormService, hChartsFileServer,
                    &hChartsDataSourceImportFileSession);
}

// Uses the session from chartsWorkspaceFormPrepareImportFile as input, while the data source and
// the diagram are outputs. Only the outputs are passed by address, so the caller's session
// variable keeps its value even after the core has dealt with the session.
bool TCCZelmora::chartsWorkspaceFormAddDataSourceWithImportFile(void *hCMFormService, const QString &name,
                                                                void *hChartsDataSourceImportFileSession,
                                                                void *&hChartsDataSource, void *&hDiagram)
{
    return callBool(kor::chartsWorkspaceFormAddDataSourceWithImportFile, FCCHandle, hCMFormService, TextIn(name),
                    hChartsDataSourceImportFileSession, &hChartsDataSource, &hDiagram);
}

bool TCCZelmora::chartsWorkspaceFormAddImportFileToDataSource(void *hCMFormService, void *hChartsDataSource,
                                                              void *hChartsDataSourceImportFileSession)
{
    return callBool(kor::chartsWorkspaceFormAddImportFileToDataSource, FCCHandle, hCMFormService, hChartsDataSource,
                    hChartsDataSourceImportFileSession);
}

// Needs the file server as well as the session, because the data source alone does not say which
// of its files is meant.
bool TCCZelmora::chartsWorkspaceFormUpdateImportFileInDataSource(void *hCMFormService, void *hChartsDataSource,
                                                                 void *hChartsFileServer,
                                                                 void *hChartsDataSourceImportFileSession)
{
    return callBool(kor::chartsWorkspaceFormUpdateImportFileInDataSource, FCCHandle, hCMFormService, hChartsDataSource,
                    hChartsFileServer, hChartsDataSourceImportFileSession);
}

// The handle is passed by value, so the caller's variable is not cleared and has to be reset there
// if it could be used again.
void TCCZelmora::chartsWorkspaceFormCancelImportFile(void *hCMFormService, void *hChartsDataSourceImportFileSession)
{
    call(kor::chartsWorkspaceFormCancelImportFile, FCCHandle, hCMFormService, hChartsDataSourceImportFileSession);
}

bool TCCZelmora::chartsWorkspaceFormChangeLinkedFilePath(void *hCMFormService, void *hChartsDataSource,
                                                         void *hChartsFileServer, const QString &newFilePath)
{
    return callBool(kor::chartsWorkspaceFormChangeLinkedFilePath, FCCHandle, hCMFormService, hChartsDataSource,
                    hChartsFileServer, TextIn(newFilePath));
}

// Delivers in hSetting the handle on which the field, update and dismiss methods below work. It
// starts from an object in hBase; the next method starts from a join tree node and delivers the
// same kind of output.
bool TCCZelmora::chartsWorkspaceFormPrepareDataStructureSettingWithObject(void *hCMFormService,
                                                                          void *hChartsDataSource, void *hBase,
                                                                          void *&hSetting)
{
    return callBool(kor::chartsWorkspaceFormPrepareDataStructureSettingWithObject, FCCHandle, hCMFormService,
                    hChartsDataSource, hBase, &hSetting);
}

// A node and an object are both void pointers, so only the choice of method tells the core what
// the third handle is.
bool TCCZelmora::chartsWorkspaceFormPrepareDataStructureSettingWithJoinTreeNode(void *hCMFormService,
                                                                                void *hChartsDataSource, void *hNode,
                                                                                void *&hSetting)
{
    return callBool(kor::chartsWorkspaceFormPrepareDataStructureSettingWithJoinTreeNode, FCCHandle, hCMFormService,
                    hChartsDataSource, hNode, &hSetting);
}

QStringList TCCZelmora::chartsWorkspaceFormObtainDataStructureSettingTableOriginalFieldValues(
    void *hCMFormService, void *hChartsDataSource, void *hSetting, const QString &fieldName)
{
    // The values come through an output vector, so it has to be declared before the call and read
    // after it. The list is returned by value, and an empty vector gives an empty list.
    OwnedVector<StringVectorKind> vector;
    call(kor::chartsWorkspaceFormObtainDataStructureSettingTableOriginalFieldValues, FCCHandle, hCMFormService,
         hChartsDataSource, hSetting, TextIn(fieldName), vector.receive());
    return stringsOf(vector);
}

// Fields are addressed by name within the setting, not by handle or index, so the same text has to
// be given to chartsWorkspaceFormRemoveFieldInDataStructureSetting to take the field out again.
bool TCCZelmora::chartsWorkspaceFormAddFieldToDataStructureSetting(void *hCMFormService, void *hChartsDataSource,
                                                                   void *hSetting, const QString &fieldName)
{
    return callBool(kor::chartsWorkspaceFormAddFieldToDataStructureSetting, FCCHandle, hCMFormService,
                    hChartsDataSource, hSetting, TextIn(fieldName));
}

bool TCCZelmora::chartsWorkspaceFormRemoveFieldInDataStructureSetting(void *hCMFormService, void *hChartsDataSource,
                                                                      void *hSetting, const QString &fieldName)
{
    return callBool(kor::chartsWorkspaceFormRemoveFieldInDataStructureSetting, FCCHandle, hCMFormService,
                    hChartsDataSource, hSetting, TextIn(fieldName));
}

// Passes only handles: the changes themselves are not arguments but were made on hSetting by the
// earlier add and remove calls. The bool should be checked before the setting is given up.
bool TCCZelmora::chartsWorkspaceFormUpdateDataStructureSetting(void *hCMFormService, void *hChartsDataSource,
                                                               void *hSetting)
{
    return callBool(kor::chartsWorkspaceFormUpdateDataStructureSetting, FCCHandle, hCMFormService, hChartsDataSource,
                    hSetting);
}

// Takes the setting by value and returns nothing, so the caller's copy of the handle stays as it
// was. Drop that copy after this call and prepare a new setting for further work.
void TCCZelmora::chartsWorkspaceFormDismissDataStructureSetting(void *hCMFormService, void *hChartsDataSource,
                                                                void *hSetting)
{
    call(kor::chartsWorkspaceFormDismissDataStructureSetting, FCCHandle, hCMFormService, hChartsDataSource, hSetting);
}
