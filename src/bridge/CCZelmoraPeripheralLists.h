// The facade members of the tool, console, server-tool, GridFS, MongoDB,
// Redis and data-modelling windows whose values cross as option sets,
// handle pairs, vectors, several texts or handles written back, and those
// that hand the core library a routine of the window. TCCZelmora inherits
// them; each is one call of its entry with the facade's context handle
// first (three report entries take none).
//
// No window of the program calls them. Like every facade member they run on
// the calling thread, keep nothing and add no message of their own: the core
// library answers failures through its results and its error routine.
#pragma once

#include "KorCallbacks.h"
#include "KorInterface.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <bitset>
#include <memory>

class TCCZelmoraPeripheralLists {
public:
    // Up to 256 option ordinals, as the core library names them.
    using TOptionSet = std::bitset<256>;
    // A routine of a window that the core library calls later; its
    // arguments are the window's and the core library's business.
    using TWindowRoutine = void *;

    // ---- Profile manager: the profiles of chosen objects, or of one table
    bool profileManagerFormLoadProfiles(void *hCMFormService, const QList<void *> *objectList);
    bool profileManagerFormLoadProfiles(void *hCMFormService, void *containerObj, const QString &tableName);

    // ---- Data tool forms
    TOptionSet dataSyncFormObtainSupportCompareOptions(void *hFormService);
    void dataSyncCompareResultObtainChildNodeFromDatasetNodes(void *hCMCompareResult, void *sourceNode,
                                                              void *targetNode, qint32 index, void *&sourceChildNode,
                                                              void *&targetChildNode);
    TOptionSet dataTransferFormObtainSupportSourceDatabaseEntities(void *hCMFormService);
    TOptionSet dataTransferFormObtainSupportOptions(void *hCMFormService);
    TOptionSet dataTransferFormObtainSupportTableModeOptions(void *hCMFormService, void *handle);
    TOptionSet dataTransferFormObtainSupportViewModeOptions(void *hCMFormService, void *handle);
    TOptionSet dataTransferFormObtainSupportDDLTableOptions(void *hCMFormService);
    void dataGenerationFormPreparePropertyControl(void *hCMFormService, const QList<void *> *objectList);
    TOptionSet dataGenerationFormObtainSupportObjectOptions(void *hCMFormService, void *handle);
    TOptionSet dataGenerationFormObtainSupportOptions(void *hCMFormService);
    void dataGenerationFormPasteObject(void *hCMFormService, void *Data, qint32 Size, const QList<void *> *objectList);
    void dataDictionaryFormObjectSelectionTreeAddServers(void *hCMFormService, const QList<void *> *objectList);
    void dataDictionaryFormObjectSelectionTreeAddObjects(void *hCMFormService, const QList<void *> *objectList);
    bool dataDictionaryFormObjectSelectionTreeBeginUseConnection(void *hCMFormService, void *obj,
                                                                 bool needFetchServerInfo,
                                                                 KorPopAskConnPasswordDialogFn askPasswordCallback);
    TOptionSet dataDictionaryFormObtainSupportOptions(void *hCMFormService);
    // filePath is emptied first and holds the part's path after the call.
    bool dataDictionaryFormGenerateCoverPdfFile(void *hCMFormService, QString &filePath);
    bool dataDictionaryFormGenerateTableOfContentsPdfFile(void *hCMFormService, QString &filePath);
    bool dataDictionaryFormGenerateTableSamplePdfFile(void *hCMFormService, QString &filePath);
    bool dataDictionaryFormGenerateMainContentPdfFile(void *hCMFormService, QString &filePath);
    // objectList is emptied first; the vector read stays with the core library.
    void dataDictionaryFormObtainSelectedAndOrderedDDServers(void *hCMFormService, QList<void *> &objectList);
    void dataDictionaryFormObtainSelectedAndOrderedDDObjects(void *hCMFormService, QList<void *> &objectList,
                                                             void *obj, qint32 propertyEnum);
    TOptionSet dataMaskingFormObtainSupportOptions(void *hCMFormService);
    void dataMaskingFormPreparePropertyControl(void *hCMFormService, const QList<void *> *objectList);
    bool dataMaskingFormRemoveMaskingStages(void *hCMFormService, const QList<qint32> *rowIndexes);
    bool dataMaskingFormMoveMaskingStages(void *hCMFormService, const QList<qint32> *fromIndexes,
                                          qint32 toIndexOfFirstItem);
    bool dataMaskingFormDuplicateMaskingStages(void *hCMFormService, const QList<qint32> *rowIndexes);
    void dataMaskingFormPasteTechnique(void *hCMFormService, void *data, qint32 size, const QList<qint32> *rowIndexes);
    void dataMaskingFormPreparePreviewForStageAtIndex(void *hCMFormService, qint32 rowIndex, void *&sampleDataset,
                                                      void *&outputDataset);
    void dataMaskingFormObtainPreviewForStageAtIndex(void *hCMFormService, qint32 rowIndex, void *&sampleDataset,
                                                     void *&outputDataset);

    // ---- Database tool forms
    TOptionSet structureSyncFormObtainSupportCompareOptions(void *handle, qint32 value);
    TOptionSet findInDBFormObtainSupportSearchOptions(void *handle, qint32 value);
    TOptionSet backupFormObtainSupportDatabaseEntities(void *handle);
    TOptionSet backupFormObtainSupportOptions(void *handle);
    QString reportObtainFormattedFieldTypeString(void *hCMBase);
    void reportSave(void *hSchema, const char *reportName, void *hVGroup);
    void *reportNewCMReport(void *hHolder);
    void reportFreeCMReport(void *hObject);
    // A nil list passes an empty vector.
    void *copyObjectsCreateService(const QList<void *> *sourceObjectList, void *hTargetPlace, bool isCopyData);
    QByteArray sqlServerBackupFormObtainSQL(void *hFormService);
    bool sqlServerRestoreFormPrepareRestoreToFiles(void *hCMFormService, TWindowRoutine callback);
    bool sqlServerRestoreFormAddDevice(void *hCMFormService, const QString &logicalName, const QString &physicalName,
                                       TWindowRoutine callback);
    bool sqlServerRestoreFormPrepareForSQLGeneration(void *hCMFormService, TWindowRoutine callback);

    // ---- Query window
    void queryFormSetSaveLoadCallback(void *hFormService, void *handle, qint64 formID, TWindowRoutine autoSaveCallback,
                                      TWindowRoutine recoverCallback);
    void queryFormSetParamCallback(void *hCMFormService, void *uiForm, qint64 formID, TWindowRoutine paramCallbackFunc);

    // ---- Automation, console and connection files
    // The lists below are appended to, never emptied first.
    bool automationFormPrepareBatchJobBeforeStart(void *hCMFormService, QList<void *> &notificationSubjects);
    void automationFormObtainAvailableJobs(void *first, void *second, void *third, QList<void *> &jobs);
    void automationFormObtainAvailableJobTypes(void *hCMFormService, QList<qint32> &availableJobTypes);
    void automationFormObtainAvailableConnTypes(void *first, void *second,
                                                QList<libkorInterface::TCCConnType> &connTypes);
    // keys is emptied first.
    void automationFormGetJobExtraParamsKeys(void *hCMFormService, void *jobInfo, QStringList &keys);
    void consoleFormPrepare(void *hCMFormService, void *connSessionHolder, void *connSession, void *uiForm,
                            TWindowRoutine lengthCheckingCallbackFunc);
    void consoleFormSetUIAction(void *hCMFormService, const QString &usageMeta, void *uiForm, TWindowRoutine callback);
    // A nil list passes an empty vector.
    bool exportConnectionsToFile(const QList<void *> *connectionList, const QString &targetFilePath,
                                 bool exportPassword);
    bool importConnectionsFromFile(const QString &sourceFilePath, void *hCMProject,
                                   TWindowRoutine askReplaceConnectionCallback);

    // ---- Server file browser
    std::unique_ptr<QStringList> serverFileBrowserFormObtainFileDriveStrings(void *hCMFormService, void *hCMBase);
    void *serverFileBrowserFormObtainFilesAtPath(void *hCMFormService, void *hCMBase, const QStringList &splitedPath,
                                                 qint32 depth);
    QString serverFileBrowserFormObtainPathFromSplitedPath(void *hCMFormService, void *hCMBase,
                                                           const QStringList &splitedPath);
    std::unique_ptr<QStringList> serverFileBrowserFormObtainSplitedPathFromPath(void *hCMFormService,
                                                                              const QString &path);

    // ---- Connections kept locally; a nil list passes an empty vector.
    void saveServersToLocal(const QList<void *> *serverList);

    // ---- GridFS
    void *gridfsCreateGridFSBucket(void *hCMSchema, const QString &bucketName);
    void gridfsFormObtainDatasetDisplayString(void *hCMFormService, qint32 rowIndex, QString &name, QString &ID,
                                              QString &length, QString &chunkSize, QString &uploadDate, QString &md5,
                                              QString &contentType, QString &alias, QString &metaData);
    void gridfsFormProgressListStatus(void *hCMFormService, quint32 &totalU, quint32 &totalD, quint32 &waitingU,
                                      quint32 &waitingD, quint32 &progressU, quint32 &progressD, quint32 &finishedU,
                                      quint32 &finishedD, quint32 &invalidU, quint32 &invaludD);

    // ---- MongoDB map-reduce and aggregate builder, Redis publish-subscribe
    // The raw UTF-8 text handed over: the caller decodes it and gives it to
    // stringFree.
    char *mapReduceFormObtainPreviewSQL(void *hCMFormService);
    char *mapReduceFormObtainQueryString(void *hCMFormService);
    char *mapReduceFormObtainSortString(void *hCMFormService);
    char *mapReduceFormObtainOperationPreviewScript(void *hCMFormService, qint32 stage);
    TOptionSet mapReduceFormObtainSupportOptions(void *first, void *second);
    // outChannelHandles is emptied first and keeps nil handles.
    void redisPubSubAddNewChannels(void *hCMFormService, bool batch, const QString &channels,
                                   libkorInterface::TCMRedisPubSubChannelType channelType,
                                   QList<void *> &outChannelHandles);
    void redisPubSubRemoveChannels(void *hCMFormService, const QList<void *> &channelHandles);
    void redisPubSubPublish(void *hCMFormService, const QString &channel, const QString &message,
                            libkorInterface::TCMRedisPubSubChannelType channelType);
    // outChannelNames is emptied first; nil names are left out.
    void redisPubSubChannels(void *hCMFormService, libkorInterface::TCMRedisPubSubChannelType channelType,
                             QStringList &outChannelNames);
    qint64 redisPubSubNumberOfSubscribe(void *hCMFormService, const QString &channel,
                                        libkorInterface::TCMRedisPubSubChannelType channelType);
    // The script's UTF-8 bytes, undecoded.
    QByteArray aggregateBuilderFormObtainAggregateScript(void *hCMFormService);

    // ---- Data modelling
    QByteArray modelExportObtainSQL(void *hCMFormService);
    // Nothing is called for a nil list.
    void modelWorkspaceFormSaveOpenedTabs(void *hCMFormService, const QList<void *> *objectList, qint32 activeIndex);
    // Appends every tab (nil kept); activeIndex gets the active one.
    void modelWorkspaceFormLoadOpenedTabs(void *hCMFormService, QList<void *> &objectList, qint32 &activeIndex);
    // Appends; nothing is called for a nil list.
    void modelWorkspaceFormObtainDesignTabHistory(void *hCMFormService, QList<void *> *objectList);
    void *modelWorkspaceFormAddModelObject(void *hCMFormService, void *first, void *second, const QString &text,
                                           qint32 number, void *pointer);
    // A nil list passes nil in the place of the vector.
    bool modelWorkspaceFormReverseFromSchema(void *hCMFormService, void *hSchema, const QList<void *> *objectList);
    QString modelWorkspaceFormObtainAvailableModelObjectName(void *hCMFormService, void *handle, qint32 first,
                                                             qint32 second);
    bool modelWorkspaceFormDeleteModelObject(void *hCMFormService, void *hModelWorkspaceModel,
                                             const QList<void *> *objectList);
    // A nil list passes an empty vector.
    bool modelWorkspaceFormChangeModelObjectsSchema(void *hCMFormService, void *hModelWorkspaceModel,
                                                    const QList<void *> *objectList, void *hHolder,
                                                    const QString &schemaName);
    void modelWorkspaceFormSearchWorkspaceObjects(void *hCMFormService, const char *searchText, void *&outResults);
    void modelWorkspaceFormSearchWorkspaceCommands(void *hCMFormService, const char *searchText, void *&outResults);
    bool modelWorkspaceFormAddModel(void *hCMFormService, bool hybridModel, libkorInterface::TCCConnType connType,
                                    qint32 databaseVersion, qint32 serviceProvider, bool defaultSchema,
                                    qint32 modellingMethod, const QString &name, void *&hModelWorkspaceModel,
                                    bool newModelworkspace);
    // One serialized text per copied field, nil items left out.
    QStringList modelWorkspaceFormCopyTableField(void *hCMFormService, void *hTableFieldHandle,
                                                 const QList<qint32> &hRows);
    // The pasted fields, nil kept.
    QList<void *> modelWorkspaceFormPasteTableField(void *hCMFormService, void *hTableFieldHandle,
                                                    const QStringList *hSerializedFields, qint32 hRow);
    bool modelWorkspaceFormAddModelFunctionWithWizardInput(void *hCMFormService, void *hModelHandle,
                                                           void *hHolderHandle, void *&hFunctionHandle, void *map);
    void *modelWorkspaceFormBeginBulkEditModelObjects(void *hCMFormService, void *hModelWorkspaceModel,
                                                      const QList<void *> *objectList);
    void modelWorkspaceFormBulkEditSelectFields(void *hCMFormService, void *hModelWorkspaceModel,
                                                const QList<void *> *objectList);
    // (property name, display value) in the core library's order.
    QList<QPair<QString, QString>> modelWorkspaceFormBulkEditObtainFieldTextFilterPropertiesForDisplay(
        void *hCMFormService, void *hModelWorkspaceModel, void *hField);
    void modelWorkspaceFormBulkEditRestoreFields(void *hCMFormService, void *hModelWorkspaceModel,
                                                 const QList<void *> *objectList);
    bool modelWorkspaceFormAddNamingStandard(void *hCMFormService, const QString &name,
                                             void *&hModelWorkspaceNamingStandard, void *hRefModel);
    bool modelWorkspaceFormAddGlossary(void *hCMFormService, const QString &name, void *&hModelWorkspaceGlossary,
                                       void *hRefModel);
    bool modelWorkspaceFormAddDiagram(void *hCMFormService, const QString &name, void *&hModelWorkspaceDiagram);
    bool modelWorkspaceFormSyncERDiagramFromSchema(void *hCMFormService, void *hSchema, void *&hModelWorkspaceDiagram,
                                                   void *&hModelWorkspaceModel,
                                                   libkorInterface::STModelWorkspaceERDiagramSyncInfo *syncInfoHandle);
    void modelWorkspaceFormObtainERDiagramFilePath(void *hCMFormService, void *hSchema, bool forSave,
                                                   QString &filePath);
    bool modelWorkspaceFormAddDataDictionary(void *hCMFormService, const QString &name, void *&hDataDictionary);
    bool modelWorkspaceFormDeleteWorkspaceObjects(void *hCMFormService, const QList<void *> *objectList);
    bool modelWorkspaceFormDuplicateWorkspaceObject(void *hCMFormService, void *hRefModelWorkspaceObject,
                                                    void *&hModelWorkspaceObject);
    // Appends, nil items left out.
    void modelWorkspaceFormObtainUnknownChildObjects(void *hCMFormService, void *hCMObject,
                                                     QList<void *> &unknownChildObjects);
    bool modelWorkspaceImportFromDatabaseFormIsSupportObjectType(void *first, void *second, void *third);
    bool modelWorkspaceImportFromDatabaseFormCreateTrgToNewModelWorkspaceModel(
        void *hCMFormService, bool isHybrid, libkorInterface::TCCConnType connType, qint32 databaseVersion,
        qint32 serviceProvider, qint32 modelingMethod, bool defaultSchema, const QString &name,
        void *&hModelWorkspaceModel);
    bool modelWorkspaceImportFromDatabaseFormCreateTrgToNewModelWorkspaceDiagram(void *hCMFormService,
                                                                                const QString &name,
                                                                                void *&hModelWorkspaceDiagram);
    void modelWorkspaceImportFromDatabaseFormAddObjects(void *hCMFormService, const QList<void *> *objectList);
    qint32 modelWorkspaceImportFromDatabaseFormSetObjectsSelected(void *hCMFormService,
                                                                  const QList<void *> *objectInfosList);
    // objectList is emptied first; the vector read stays with the core library.
    void compareModelWorkspaceFormObtainCustomMappingObjectList(void *hCMFormService, void *modelResult,
                                                                void *childResult, QList<void *> &objectList);
    bool modelWorkspaceImportCreateTrgToNewModelWorkspaceModel(void *hCMFormService, bool isHybrid,
                                                               libkorInterface::TCCConnType connType,
                                                               qint32 databaseVersion, qint32 serviceProvider,
                                                               bool defaultSchema, qint32 modelingMethod,
                                                               const QString &name, void *&hModelWorkspaceModel);
    bool modelWorkspaceImpormCreateTrgToNewModelWorkspaceDiagram(void *hCMFormService, const QString &name,
                                                                 void *&hModelWorkspaceDiagram);

protected:
    TCCZelmoraPeripheralLists() = default;
    ~TCCZelmoraPeripheralLists() = default;

private:
    // The facade's context handle.
    void *context() const;
};
