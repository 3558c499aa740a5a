// Each member is one call of its entry, its values converted as CCMarshal.h
// writes once for every facade member.
#include "CCZelmoraPeripheralLists.h"

#include "CCMarshal.h"
#include "CCZelmora.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

namespace {

using Handles = QList<void *>;

constexpr VectorRead EmptiedFirst{.clearTarget = true};
constexpr VectorRead EmptiedFirstAndLeftToTheLibrary{.clearTarget = true, .leaveVector = true};
constexpr VectorRead NilItemsLeftOut{.skipNilItems = true};

// The items of a string vector that the entry writes, nil items left out.
template <class Entry, class... A> QStringList writtenStrings(Entry entry, A &&...args)
{
    OwnedVector<StringVectorKind> vector;
    call(entry, detail::atSlot(std::forward<A>(args), [&] { return vector.receive(); })...);
    return stringsOf(vector);
}

// A raw text the entry hands over through its out parameter, unconverted:
// the caller owns it.
template <class Entry, class... A> char *handedOver(Entry entry, A &&...args)
{
    char *text = nullptr;
    call(entry, detail::atSlot(std::forward<A>(args), [&] { return &text; })...);
    return text;
}

} // namespace

void *TCCZelmoraPeripheralLists::context() const { return static_cast<const TCCZelmora *>(this)->FCCHandle; }

// ---- Data tool forms ------------------------------------------------------------------------------------

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataSyncFormObtainSupportCompareOptions(void *hFormService)
{
    return optionSet(kor::dataSyncFormObtainSupportCompareOptions, context(), hFormService, result);
}

void TCCZelmoraPeripheralLists::dataSyncCompareResultObtainChildNodeFromDatasetNodes(
    void *hCMCompareResult, void *sourceNode, void *targetNode, qint32 index, void *&sourceChildNode,
    void *&targetChildNode)
{
    call(kor::dataSyncCompareResultObtainChildNodeFromDatasetNodes, context(), hCMCompareResult, sourceNode,
         targetNode, index, HandlePairOut<void *>(sourceChildNode, targetChildNode));
}

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataTransferFormObtainSupportSourceDatabaseEntities(void *hCMFormService)
{
    return optionSet(kor::dataTransferFormObtainSupportSourceDatabaseEntities, context(), hCMFormService, result);
}

TCCZelmoraPeripheralLists::TOptionSet TCCZelmoraPeripheralLists::dataTransferFormObtainSupportOptions(void *hCMFormService)
{
    return optionSet(kor::dataTransferFormObtainSupportOptions, context(), hCMFormService, result);
}

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataTransferFormObtainSupportTableModeOptions(void *hCMFormService, void *handle)
{
    return optionSet(kor::dataTransferFormObtainSupportTableModeOptions, context(), hCMFormService, handle, result);
}

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataTransferFormObtainSupportViewModeOptions(void *hCMFormService, void *handle)
{
    return optionSet(kor::dataTransferFormObtainSupportViewModeOptions, context(), hCMFormService, handle, result);
}

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataTransferFormObtainSupportDDLTableOptions(void *hCMFormService)
{
    return optionSet(kor::dataTransferFormObtainSupportDDLTableOptions, context(), hCMFormService, result);
}

void TCCZelmoraPeripheralLists::dataGenerationFormPreparePropertyControl(void *hCMFormService,
                                                                        const QList<void *> *objectList)
{
    call(kor::dataGenerationFormPreparePropertyControl, context(), hCMFormService, HandleVectorIn(objectList));
}

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataGenerationFormObtainSupportObjectOptions(void *hCMFormService, void *handle)
{
    return optionSet(kor::dataGenerationFormObtainSupportObjectOptions, context(), hCMFormService, handle, result);
}

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataGenerationFormObtainSupportOptions(void *hCMFormService)
{
    return optionSet(kor::dataGenerationFormObtainSupportOptions, context(), hCMFormService, result);
}

void TCCZelmoraPeripheralLists::dataGenerationFormPasteObject(void *hCMFormService, void *Data, qint32 Size,
                                                             const QList<void *> *objectList)
{
    call(kor::dataGenerationFormPasteObject, context(), hCMFormService, Data, Size, HandleVectorIn(objectList));
}

void TCCZelmoraPeripheralLists::dataDictionaryFormObjectSelectionTreeAddServers(void *hCMFormService,
                                                                               const QList<void *> *objectList)
{
    call(kor::dataDictionaryFormObjectSelectionTreeAddServers, context(), hCMFormService, HandleVectorIn(objectList));
}

void TCCZelmoraPeripheralLists::dataDictionaryFormObjectSelectionTreeAddObjects(void *hCMFormService,
                                                                               const QList<void *> *objectList)
{
    call(kor::dataDictionaryFormObjectSelectionTreeAddObjects, context(), hCMFormService, HandleVectorIn(objectList));
}

bool TCCZelmoraPeripheralLists::dataDictionaryFormObjectSelectionTreeBeginUseConnection(
    void *hCMFormService, void *obj, bool needFetchServerInfo, KorPopAskConnPasswordDialogFn askPasswordCallback)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeBeginUseConnection, context(), hCMFormService, obj,
                    flag(needFetchServerInfo), askPasswordCallback);
}

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::dataDictionaryFormObtainSupportOptions(void *hCMFormService)
{
    return optionSet(kor::dataDictionaryFormObtainSupportOptions, context(), hCMFormService, result);
}

bool TCCZelmoraPeripheralLists::dataDictionaryFormGenerateCoverPdfFile(void *hCMFormService, QString &filePath)
{
    return callBool(kor::dataDictionaryFormGenerateCoverPdfFile, context(), hCMFormService, GuardedTextOut(filePath));
}

bool TCCZelmoraPeripheralLists::dataDictionaryFormGenerateTableOfContentsPdfFile(void *hCMFormService,
                                                                                QString &filePath)
{
    return callBool(kor::dataDictionaryFormGenerateTableOfContentsPdfFile, context(), hCMFormService,
                    GuardedTextOut(filePath));
}

bool TCCZelmoraPeripheralLists::dataDictionaryFormGenerateTableSamplePdfFile(void *hCMFormService, QString &filePath)
{
    return callBool(kor::dataDictionaryFormGenerateTableSamplePdfFile, context(), hCMFormService,
                    GuardedTextOut(filePath));
}

bool TCCZelmoraPeripheralLists::dataDictionaryFormGenerateMainContentPdfFile(void *hCMFormService, QString &filePath)
{
    return callBool(kor::dataDictionaryFormGenerateMainContentPdfFile, context(), hCMFormService,
                    GuardedTextOut(filePath));
}

void TCCZelmoraPeripheralLists::dataDictionaryFormObtainSelectedAndOrderedDDServers(void *hCMFormService,
                                                                                   QList<void *> &objectList)
{
    call(kor::dataDictionaryFormObtainSelectedAndOrderedDDServers, context(), hCMFormService,
         HandleVectorOutParam(objectList, EmptiedFirstAndLeftToTheLibrary));
}

void TCCZelmoraPeripheralLists::dataDictionaryFormObtainSelectedAndOrderedDDObjects(void *hCMFormService,
                                                                                   QList<void *> &objectList,
                                                                                   void *obj, qint32 propertyEnum)
{
    call(kor::dataDictionaryFormObtainSelectedAndOrderedDDObjects, context(), hCMFormService,
         HandleVectorOutParam(objectList, EmptiedFirstAndLeftToTheLibrary), obj, propertyEnum);
}

TCCZelmoraPeripheralLists::TOptionSet TCCZelmoraPeripheralLists::dataMaskingFormObtainSupportOptions(void *hCMFormService)
{
    return optionSet(kor::dataMaskingFormObtainSupportOptions, context(), hCMFormService, result);
}

void TCCZelmoraPeripheralLists::dataMaskingFormPreparePropertyControl(void *hCMFormService,
                                                                     const QList<void *> *objectList)
{
    call(kor::dataMaskingFormPreparePropertyControl, context(), hCMFormService, HandleVectorIn(objectList));
}

bool TCCZelmoraPeripheralLists::dataMaskingFormRemoveMaskingStages(void *hCMFormService,
                                                                  const QList<qint32> *rowIndexes)
{
    return callBool(kor::dataMaskingFormRemoveMaskingStages, context(), hCMFormService, IntegerVectorIn(rowIndexes));
}

bool TCCZelmoraPeripheralLists::dataMaskingFormMoveMaskingStages(void *hCMFormService, const QList<qint32> *fromIndexes,
                                                                qint32 toIndexOfFirstItem)
{
    return callBool(kor::dataMaskingFormMoveMaskingStages, context(), hCMFormService, IntegerVectorIn(fromIndexes),
                    toIndexOfFirstItem);
}

bool TCCZelmoraPeripheralLists::dataMaskingFormDuplicateMaskingStages(void *hCMFormService,
                                                                     const QList<qint32> *rowIndexes)
{
    return callBool(kor::dataMaskingFormDuplicateMaskingStages, context(), hCMFormService,
                    IntegerVectorIn(rowIndexes));
}

void TCCZelmoraPeripheralLists::dataMaskingFormPasteTechnique(void *hCMFormService, void *data, qint32 size,
                                                             const QList<qint32> *rowIndexes)
{
    call(kor::dataMaskingFormPasteTechnique, context(), hCMFormService, data, size, IntegerVectorIn(rowIndexes));
}

void TCCZelmoraPeripheralLists::dataMaskingFormPreparePreviewForStageAtIndex(void *hCMFormService, qint32 rowIndex,
                                                                            void *&sampleDataset,
                                                                            void *&outputDataset)
{
    call(kor::dataMaskingFormPreparePreviewForStageAtIndex, context(), hCMFormService, rowIndex,
         HandlePairOut<void *>(sampleDataset, outputDataset));
}

void TCCZelmoraPeripheralLists::dataMaskingFormObtainPreviewForStageAtIndex(void *hCMFormService, qint32 rowIndex,
                                                                           void *&sampleDataset,
                                                                           void *&outputDataset)
{
    call(kor::dataMaskingFormObtainPreviewForStageAtIndex, context(), hCMFormService, rowIndex,
         HandlePairOut<void *>(sampleDataset, outputDataset));
}

// ---- Database tool forms --------------------------------------------------------------------------------

TCCZelmoraPeripheralLists::TOptionSet
TCCZelmoraPeripheralLists::structureSyncFormObtainSupportCompareOptions(void *handle, qint32 value)
{
    return optionSet(kor::structureSyncFormObtainSupportCompareOptions, context(), handle, value, result);
}

TCCZelmoraPeripheralLists::TOptionSet TCCZelmoraPeripheralLists::findInDBFormObtainSupportSearchOptions(void *handle,
                                                                                                      qint32 value)
{
    return optionSet(kor::findInDBFormObtainSupportSearchOptions, context(), handle, value, result);
}

TCCZelmoraPeripheralLists::TOptionSet TCCZelmoraPeripheralLists::backupFormObtainSupportDatabaseEntities(void *handle)
{
    return optionSet(kor::backupFormObtainSupportDatabaseEntities, context(), handle, result);
}

TCCZelmoraPeripheralLists::TOptionSet TCCZelmoraPeripheralLists::backupFormObtainSupportOptions(void *handle)
{
    return optionSet(kor::backupFormObtainSupportOptions, context(), handle, result);
}

QString TCCZelmoraPeripheralLists::reportObtainFormattedFieldTypeString(void *hCMBase)
{
    return text(kor::reportObtainFormattedFieldTypeString, hCMBase, result);
}

void TCCZelmoraPeripheralLists::reportSave(void *hSchema, const char *reportName, void *hVGroup)
{
    call(kor::reportSave, context(), hSchema, reportName, hVGroup);
}

void *TCCZelmoraPeripheralLists::reportNewCMReport(void *hHolder) { return call(kor::reportNewCMReport, hHolder); }

void TCCZelmoraPeripheralLists::reportFreeCMReport(void *hObject) { call(kor::reportFreeCMReport, hObject); }

void *TCCZelmoraPeripheralLists::copyObjectsCreateService(const QList<void *> *sourceObjectList, void *hTargetPlace,
                                                          bool isCopyData)
{
    return call(kor::copyObjectsCreateService, context(), HandleVectorIn(sourceObjectList), hTargetPlace,
                flag(isCopyData));
}

QByteArray TCCZelmoraPeripheralLists::sqlServerBackupFormObtainSQL(void *hFormService)
{
    return byteText(kor::sqlServerBackupFormObtainSQL, context(), hFormService, result);
}

bool TCCZelmoraPeripheralLists::sqlServerRestoreFormPrepareRestoreToFiles(void *hCMFormService,
                                                                         TWindowRoutine callback)
{
    return callBool(kor::sqlServerRestoreFormPrepareRestoreToFiles, context(), hCMFormService, callback);
}

bool TCCZelmoraPeripheralLists::sqlServerRestoreFormAddDevice(void *hCMFormService, const QString &logicalName,
                                                             const QString &physicalName, TWindowRoutine callback)
{
    return callBool(kor::sqlServerRestoreFormAddDevice, context(), hCMFormService, TextIn(logicalName),
                    TextIn(physicalName), callback);
}

bool TCCZelmoraPeripheralLists::sqlServerRestoreFormPrepareForSQLGeneration(void *hCMFormService,
                                                                           TWindowRoutine callback)
{
    return callBool(kor::sqlServerRestoreFormPrepareForSQLGeneration, context(), hCMFormService, callback);
}

// ---- Query window ---------------------------------------------------------------------------------------

void TCCZelmoraPeripheralLists::queryFormSetSaveLoadCallback(void *hFormService, void *handle, qint64 formID,
                                                            TWindowRoutine autoSaveCallback,
                                                            TWindowRoutine recoverCallback)
{
    call(kor::queryFormSetSaveLoadCallback, context(), hFormService, handle, std::int64_t(formID), autoSaveCallback,
         recoverCallback);
}

void TCCZelmoraPeripheralLists::queryFormSetParamCallback(void *hCMFormService, void *uiForm, qint64 formID,
                                                         TWindowRoutine paramCallbackFunc)
{
    call(kor::queryFormSetParamCallback, context(), hCMFormService, uiForm, std::int64_t(formID), paramCallbackFunc);
}

// ---- Automation, console and connection files -----------------------------------------------------------

bool TCCZelmoraPeripheralLists::automationFormPrepareBatchJobBeforeStart(void *hCMFormService,
                                                                        QList<void *> &notificationSubjects)
{
    return callBool(kor::automationFormPrepareBatchJobBeforeStart, context(), hCMFormService,
                    HandleVectorOutParam(notificationSubjects, NilItemsLeftOut));
}

void TCCZelmoraPeripheralLists::automationFormObtainAvailableJobs(void *first, void *second, void *third,
                                                                 QList<void *> &jobs)
{
    call(kor::automationFormObtainAvailableJobs, context(), first, second, third,
         HandleVectorOutParam(jobs, NilItemsLeftOut));
}

void TCCZelmoraPeripheralLists::automationFormObtainAvailableJobTypes(void *hCMFormService,
                                                                     QList<qint32> &availableJobTypes)
{
    call(kor::automationFormObtainAvailableJobTypes, context(), hCMFormService,
         HandleVectorOutParam(availableJobTypes));
}

void TCCZelmoraPeripheralLists::automationFormObtainAvailableConnTypes(void *first, void *second,
                                                                      QList<TCCConnType> &connTypes)
{
    call(kor::automationFormObtainAvailableConnTypes, context(), first, second, HandleVectorOutParam(connTypes));
}

void TCCZelmoraPeripheralLists::automationFormGetJobExtraParamsKeys(void *hCMFormService, void *jobInfo,
                                                                   QStringList &keys)
{
    keys.clear();
    keys.append(writtenStrings(kor::automationFormGetJobExtraParamsKeys, context(), hCMFormService, jobInfo, result));
}

void TCCZelmoraPeripheralLists::consoleFormPrepare(void *hCMFormService, void *connSessionHolder, void *connSession,
                                                  void *uiForm, TWindowRoutine lengthCheckingCallbackFunc)
{
    call(kor::consoleFormPrepare, context(), hCMFormService, connSessionHolder, connSession, uiForm,
         lengthCheckingCallbackFunc);
}

void TCCZelmoraPeripheralLists::consoleFormSetUIAction(void *hCMFormService, const QString &usageMeta, void *uiForm,
                                                      TWindowRoutine callback)
{
    call(kor::consoleFormSetUIAction, context(), hCMFormService, TextIn(usageMeta), uiForm, callback);
}

bool TCCZelmoraPeripheralLists::exportConnectionsToFile(const QList<void *> *connectionList,
                                                       const QString &targetFilePath, bool exportPassword)
{
    return callBool(kor::exportConnectionsToFile, context(), HandleVectorIn(connectionList), TextIn(targetFilePath),
                    flag(exportPassword));
}

bool TCCZelmoraPeripheralLists::importConnectionsFromFile(const QString &sourceFilePath, void *hCMProject,
                                                         TWindowRoutine askReplaceConnectionCallback)
{
    return callBool(kor::importConnectionsFromFile, context(), TextIn(sourceFilePath), hCMProject,
                    askReplaceConnectionCallback);
}

// ---- Server file browser --------------------------------------------------------------------------------

std::unique_ptr<QStringList> TCCZelmoraPeripheralLists::serverFileBrowserFormObtainFileDriveStrings(void *hCMFormService,
                                                                                                   void *hCMBase)
{
    return std::make_unique<QStringList>(
        writtenStrings(kor::serverFileBrowserFormObtainFileDriveStrings, context(), hCMFormService, hCMBase, result));
}

void *TCCZelmoraPeripheralLists::serverFileBrowserFormObtainFilesAtPath(void *hCMFormService, void *hCMBase,
                                                                        const QStringList &splitedPath, qint32 depth)
{
    return call(kor::serverFileBrowserFormObtainFilesAtPath, context(), hCMFormService, hCMBase,
                StringVectorIn(splitedPath), depth);
}

QString TCCZelmoraPeripheralLists::serverFileBrowserFormObtainPathFromSplitedPath(void *hCMFormService, void *hCMBase,
                                                                                 const QStringList &splitedPath)
{
    return guardedText(kor::serverFileBrowserFormObtainPathFromSplitedPath, context(), hCMFormService, hCMBase,
                       StringVectorIn(splitedPath), result);
}

std::unique_ptr<QStringList>
TCCZelmoraPeripheralLists::serverFileBrowserFormObtainSplitedPathFromPath(void *hCMFormService, const QString &path)
{
    return std::make_unique<QStringList>(writtenStrings(kor::serverFileBrowserFormObtainSplitedPathFromPath,
                                                        context(), hCMFormService, result, TextIn(path)));
}

void TCCZelmoraPeripheralLists::saveServersToLocal(const QList<void *> *serverList)
{
    call(kor::saveServersToLocal, context(), HandleVectorIn(serverList));
}

// ---- GridFS ---------------------------------------------------------------------------------------------

void *TCCZelmoraPeripheralLists::gridfsCreateGridFSBucket(void *hCMSchema, const QString &bucketName)
{
    void *bucket = nullptr;
    call(kor::gridfsCreateGridFSBucket, context(), hCMSchema, TextIn(bucketName), &bucket);
    return bucket;
}

void TCCZelmoraPeripheralLists::gridfsFormObtainDatasetDisplayString(void *hCMFormService, qint32 rowIndex,
                                                                    QString &name, QString &ID, QString &length,
                                                                    QString &chunkSize, QString &uploadDate,
                                                                    QString &md5, QString &contentType,
                                                                    QString &alias, QString &metaData)
{
    call(kor::gridfsFormObtainDatasetDisplayString, context(), hCMFormService, rowIndex, TextOut(name), TextOut(ID),
         TextOut(length), TextOut(chunkSize), TextOut(uploadDate), TextOut(md5), TextOut(contentType),
         TextOut(alias), TextOut(metaData));
}

void TCCZelmoraPeripheralLists::gridfsFormProgressListStatus(void *hCMFormService, quint32 &totalU, quint32 &totalD,
                                                            quint32 &waitingU, quint32 &waitingD, quint32 &progressU,
                                                            quint32 &progressD, quint32 &finishedU,
                                                            quint32 &finishedD, quint32 &invalidU, quint32 &invaludD)
{
    call(kor::gridfsFormProgressListStatus, context(), hCMFormService, &totalU, &totalD, &waitingU, &waitingD,
         &progressU, &progressD, &finishedU, &finishedD, &invalidU, &invaludD);
}

// ---- MongoDB map-reduce and aggregate builder, Redis publish-subscribe -------------------------------------

char *TCCZelmoraPeripheralLists::mapReduceFormObtainPreviewSQL(void *hCMFormService)
{
    return handedOver(kor::mapReduceFormObtainPreviewSQL, context(), hCMFormService, result);
}

char *TCCZelmoraPeripheralLists::mapReduceFormObtainQueryString(void *hCMFormService)
{
    return handedOver(kor::mapReduceFormObtainQueryString, context(), hCMFormService, result);
}

char *TCCZelmoraPeripheralLists::mapReduceFormObtainSortString(void *hCMFormService)
{
    return handedOver(kor::mapReduceFormObtainSortString, context(), hCMFormService, result);
}

char *TCCZelmoraPeripheralLists::mapReduceFormObtainOperationPreviewScript(void *hCMFormService, qint32 stage)
{
    return handedOver(kor::mapReduceFormObtainOperationPreviewScript, context(), hCMFormService, stage, result);
}

TCCZelmoraPeripheralLists::TOptionSet TCCZelmoraPeripheralLists::mapReduceFormObtainSupportOptions(void *first,
                                                                                                 void *second)
{
    return optionSet(kor::mapReduceFormObtainSupportOptions, context(), first, result, second);
}

void TCCZelmoraPeripheralLists::redisPubSubAddNewChannels(void *hCMFormService, bool batch, const QString &channels,
                                                         TCMRedisPubSubChannelType channelType,
                                                         QList<void *> &outChannelHandles)
{
    call(kor::redisPubSubAddNewChannels, context(), hCMFormService, flag(batch), TextIn(channels),
         std::uint32_t(channelType), HandleVectorOutParam(outChannelHandles, EmptiedFirst));
}

void TCCZelmoraPeripheralLists::redisPubSubRemoveChannels(void *hCMFormService, const QList<void *> &channelHandles)
{
    call(kor::redisPubSubRemoveChannels, context(), hCMFormService, HandleVectorIn(channelHandles));
}

void TCCZelmoraPeripheralLists::redisPubSubPublish(void *hCMFormService, const QString &channel,
                                                  const QString &message, TCMRedisPubSubChannelType channelType)
{
    call(kor::redisPubSubPublish, context(), hCMFormService, TextIn(channel), TextIn(message),
         std::uint32_t(channelType));
}

void TCCZelmoraPeripheralLists::redisPubSubChannels(void *hCMFormService, TCMRedisPubSubChannelType channelType,
                                                   QStringList &outChannelNames)
{
    outChannelNames =
        writtenStrings(kor::redisPubSubChannels, context(), hCMFormService, std::uint32_t(channelType), result);
}

qint64 TCCZelmoraPeripheralLists::redisPubSubNumberOfSubscribe(void *hCMFormService, const QString &channel,
                                                              TCMRedisPubSubChannelType channelType)
{
    return call(kor::redisPubSubNumberOfSubscribe, context(), hCMFormService, TextIn(channel),
                std::uint32_t(channelType));
}

QByteArray TCCZelmoraPeripheralLists::aggregateBuilderFormObtainAggregateScript(void *hCMFormService)
{
    return byteText(kor::aggregateBuilderFormObtainAggregateScript, context(), hCMFormService, result);
}

// ---- Data modelling -------------------------------------------------------------------------------------

QByteArray TCCZelmoraPeripheralLists::modelExportObtainSQL(void *hCMFormService)
{
    return byteText(kor::modelExportObtainSQL, context(), hCMFormService, result);
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormSaveOpenedTabs(void *hCMFormService, const QList<void *> *objectList,
                                                                qint32 activeIndex)
{
    if (objectList)
        call(kor::modelWorkspaceFormSaveOpenedTabs, context(), hCMFormService, HandleVectorIn(objectList),
             activeIndex);
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormLoadOpenedTabs(void *hCMFormService, QList<void *> &objectList,
                                                                qint32 &activeIndex)
{
    activeIndex = call(kor::modelWorkspaceFormLoadOpenedTabs, context(), hCMFormService,
                       HandleVectorOutParam(objectList));
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormObtainDesignTabHistory(void *hCMFormService,
                                                                        QList<void *> *objectList)
{
    if (objectList)
        call(kor::modelWorkspaceFormObtainDesignTabHistory, context(), hCMFormService,
             HandleVectorOutParam(*objectList));
}

void *TCCZelmoraPeripheralLists::modelWorkspaceFormAddModelObject(void *hCMFormService, void *first, void *second,
                                                                  const QString &text, qint32 number, void *pointer)
{
    return call(kor::modelWorkspaceFormAddModelObject, context(), hCMFormService, first, second, TextIn(text), number,
                pointer);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormReverseFromSchema(void *hCMFormService, void *hSchema,
                                                                   const QList<void *> *objectList)
{
    if (!objectList)
        return callBool(kor::modelWorkspaceFormReverseFromSchema, context(), hCMFormService, hSchema,
                        static_cast<void *>(nullptr));
    return callBool(kor::modelWorkspaceFormReverseFromSchema, context(), hCMFormService, hSchema,
                    HandleVectorIn(objectList));
}

QString TCCZelmoraPeripheralLists::modelWorkspaceFormObtainAvailableModelObjectName(void *hCMFormService, void *handle,
                                                                                   qint32 first, qint32 second)
{
    return text(kor::modelWorkspaceFormObtainAvailableModelObjectName, context(), hCMFormService, handle, first,
                second, result);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormDeleteModelObject(void *hCMFormService, void *hModelWorkspaceModel,
                                                                   const QList<void *> *objectList)
{
    return callBool(kor::modelWorkspaceFormDeleteModelObject, context(), hCMFormService, hModelWorkspaceModel,
                    HandleVectorIn(objectList));
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormChangeModelObjectsSchema(void *hCMFormService,
                                                                          void *hModelWorkspaceModel,
                                                                          const QList<void *> *objectList,
                                                                          void *hHolder, const QString &schemaName)
{
    return callBool(kor::modelWorkspaceFormChangeModelObjectsSchema, context(), hCMFormService, hModelWorkspaceModel,
                    HandleVectorIn(objectList), hHolder, TextIn(schemaName));
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormSearchWorkspaceObjects(void *hCMFormService, const char *searchText,
                                                                        void *&outResults)
{
    call(kor::modelWorkspaceFormSearchWorkspaceObjects, context(), hCMFormService, searchText, &outResults);
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormSearchWorkspaceCommands(void *hCMFormService,
                                                                         const char *searchText, void *&outResults)
{
    call(kor::modelWorkspaceFormSearchWorkspaceCommands, context(), hCMFormService, searchText, &outResults);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormAddModel(void *hCMFormService, bool hybridModel, TCCConnType connType,
                                                          qint32 databaseVersion, qint32 serviceProvider,
                                                          bool defaultSchema, qint32 modellingMethod,
                                                          const QString &name, void *&hModelWorkspaceModel,
                                                          bool newModelworkspace)
{
    return callBool(kor::modelWorkspaceFormAddModel, context(), hCMFormService, flag(hybridModel),
                    std::uint32_t(connType), databaseVersion, serviceProvider, flag(defaultSchema), modellingMethod,
                    TextIn(name), &hModelWorkspaceModel, flag(newModelworkspace));
}

QStringList TCCZelmoraPeripheralLists::modelWorkspaceFormCopyTableField(void *hCMFormService, void *hTableFieldHandle,
                                                                        const QList<qint32> &hRows)
{
    return writtenStrings(kor::modelWorkspaceFormCopyTableField, context(), hCMFormService, hTableFieldHandle,
                          IntegerVectorIn(hRows), result);
}

QList<void *> TCCZelmoraPeripheralLists::modelWorkspaceFormPasteTableField(void *hCMFormService,
                                                                           void *hTableFieldHandle,
                                                                           const QStringList *hSerializedFields,
                                                                           qint32 hRow)
{
    Handles pasted;
    call(kor::modelWorkspaceFormPasteTableField, context(), hCMFormService, hTableFieldHandle,
         StringVectorIn(hSerializedFields), hRow, HandleVectorOutParam(pasted));
    return pasted;
}

// Gives the entry's answer: the member's caller is told whether the
// function was added, not a constant false.
bool TCCZelmoraPeripheralLists::modelWorkspaceFormAddModelFunctionWithWizardInput(void *hCMFormService,
                                                                                 void *hModelHandle,
                                                                                 void *hHolderHandle,
                                                                                 void *&hFunctionHandle, void *map)
{
    return callBool(kor::modelWorkspaceFormAddModelFunctionWithWizardInput, context(), hCMFormService, hModelHandle,
                    hHolderHandle, &hFunctionHandle, map);
}

void *TCCZelmoraPeripheralLists::modelWorkspaceFormBeginBulkEditModelObjects(void *hCMFormService,
                                                                             void *hModelWorkspaceModel,
                                                                             const QList<void *> *objectList)
{
    return call(kor::modelWorkspaceFormBeginBulkEditModelObjects, context(), hCMFormService, hModelWorkspaceModel,
                HandleVectorIn(objectList));
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormBulkEditSelectFields(void *hCMFormService, void *hModelWorkspaceModel,
                                                                      const QList<void *> *objectList)
{
    call(kor::modelWorkspaceFormBulkEditSelectFields, context(), hCMFormService, hModelWorkspaceModel,
         HandleVectorIn(objectList));
}

QList<QPair<QString, QString>> TCCZelmoraPeripheralLists::modelWorkspaceFormBulkEditObtainFieldTextFilterPropertiesForDisplay(
    void *hCMFormService, void *hModelWorkspaceModel, void *hField)
{
    const OwnedVector<StringVectorKind> names = OwnedVector<StringVectorKind>::created();
    const OwnedVector<StringVectorKind> values = OwnedVector<StringVectorKind>::created();
    call(kor::modelWorkspaceFormBulkEditObtainFieldTextFilterPropertiesForDisplay, context(), hCMFormService,
         hModelWorkspaceModel, hField, names.get(), values.get());
    QList<QPair<QString, QString>> pairs;
    for (std::int32_t i = 0; i < parallelCount(false, names, values); ++i)
        pairs.append({vectorText(names.get(), i), vectorText(values.get(), i)});
    return pairs;
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormBulkEditRestoreFields(void *hCMFormService,
                                                                       void *hModelWorkspaceModel,
                                                                       const QList<void *> *objectList)
{
    call(kor::modelWorkspaceFormBulkEditRestoreFields, context(), hCMFormService, hModelWorkspaceModel,
         HandleVectorIn(objectList));
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormAddNamingStandard(void *hCMFormService, const QString &name,
                                                                   void *&hModelWorkspaceNamingStandard,
                                                                   void *hRefModel)
{
    return callBool(kor::modelWorkspaceFormAddNamingStandard, context(), hCMFormService, TextIn(name),
                    &hModelWorkspaceNamingStandard, hRefModel);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormAddGlossary(void *hCMFormService, const QString &name,
                                                             void *&hModelWorkspaceGlossary, void *hRefModel)
{
    return callBool(kor::modelWorkspaceFormAddGlossary, context(), hCMFormService, TextIn(name),
                    &hModelWorkspaceGlossary, hRefModel);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormAddDiagram(void *hCMFormService, const QString &name,
                                                            void *&hModelWorkspaceDiagram)
{
    return callBool(kor::modelWorkspaceFormAddDiagram, context(), hCMFormService, TextIn(name),
                    &hModelWorkspaceDiagram);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormSyncERDiagramFromSchema(void *hCMFormService, void *hSchema,
                                                                         void *&hModelWorkspaceDiagram,
                                                                         void *&hModelWorkspaceModel,
                                                                         STModelWorkspaceERDiagramSyncInfo *syncInfoHandle)
{
    return callBool(kor::modelWorkspaceFormSyncERDiagramFromSchema, context(), hCMFormService, hSchema,
                    &hModelWorkspaceDiagram, &hModelWorkspaceModel, static_cast<void *>(syncInfoHandle));
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormObtainERDiagramFilePath(void *hCMFormService, void *hSchema,
                                                                         bool forSave, QString &filePath)
{
    call(kor::modelWorkspaceFormObtainERDiagramFilePath, context(), hCMFormService, hSchema, flag(forSave),
         TextOut(filePath));
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormAddDataDictionary(void *hCMFormService, const QString &name,
                                                                   void *&hDataDictionary)
{
    return callBool(kor::modelWorkspaceFormAddDataDictionary, context(), hCMFormService, TextIn(name),
                    &hDataDictionary);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormDeleteWorkspaceObjects(void *hCMFormService,
                                                                        const QList<void *> *objectList)
{
    return callBool(kor::modelWorkspaceFormDeleteWorkspaceObjects, context(), hCMFormService,
                    HandleVectorIn(objectList));
}

bool TCCZelmoraPeripheralLists::modelWorkspaceFormDuplicateWorkspaceObject(void *hCMFormService,
                                                                          void *hRefModelWorkspaceObject,
                                                                          void *&hModelWorkspaceObject)
{
    return callBool(kor::modelWorkspaceFormDuplicateWorkspaceObject, context(), hCMFormService,
                    hRefModelWorkspaceObject, &hModelWorkspaceObject);
}

void TCCZelmoraPeripheralLists::modelWorkspaceFormObtainUnknownChildObjects(void *hCMFormService, void *hCMObject,
                                                                           QList<void *> &unknownChildObjects)
{
    call(kor::modelWorkspaceFormObtainUnknownChildObjects, context(), hCMFormService, hCMObject,
         HandleVectorOutParam(unknownChildObjects, NilItemsLeftOut));
}

bool TCCZelmoraPeripheralLists::modelWorkspaceImportFromDatabaseFormIsSupportObjectType(void *first, void *second,
                                                                                       void *third)
{
    return callBool(kor::modelWorkspaceImportFromDatabaseFormIsSupportObjectType, context(), first, second, third);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceImportFromDatabaseFormCreateTrgToNewModelWorkspaceModel(
    void *hCMFormService, bool isHybrid, TCCConnType connType, qint32 databaseVersion, qint32 serviceProvider,
    qint32 modelingMethod, bool defaultSchema, const QString &name, void *&hModelWorkspaceModel)
{
    return callBool(kor::modelWorkspaceImportFromDatabaseFormCreateTrgToNewModelWorkspaceModel, context(),
                    hCMFormService, flag(isHybrid), std::uint32_t(connType), databaseVersion, serviceProvider,
                    modelingMethod, flag(defaultSchema), TextIn(name), &hModelWorkspaceModel);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceImportFromDatabaseFormCreateTrgToNewModelWorkspaceDiagram(
    void *hCMFormService, const QString &name, void *&hModelWorkspaceDiagram)
{
    return callBool(kor::modelWorkspaceImportFromDatabaseFormCreateTrgToNewModelWorkspaceDiagram, context(),
                    hCMFormService, TextIn(name), &hModelWorkspaceDiagram);
}

void TCCZelmoraPeripheralLists::modelWorkspaceImportFromDatabaseFormAddObjects(void *hCMFormService,
                                                                              const QList<void *> *objectList)
{
    call(kor::modelWorkspaceImportFromDatabaseFormAddObjects, context(), hCMFormService, HandleVectorIn(objectList));
}

qint32 TCCZelmoraPeripheralLists::modelWorkspaceImportFromDatabaseFormSetObjectsSelected(
    void *hCMFormService, const QList<void *> *objectInfosList)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetObjectsSelected, context(), hCMFormService,
                HandleVectorIn(objectInfosList));
}

void TCCZelmoraPeripheralLists::compareModelWorkspaceFormObtainCustomMappingObjectList(void *hCMFormService,
                                                                                      void *modelResult,
                                                                                      void *childResult,
                                                                                      QList<void *> &objectList)
{
    call(kor::compareModelWorkspaceFormObtainCustomMappingObjectList, context(), hCMFormService, modelResult,
         childResult, HandleVectorOutParam(objectList, EmptiedFirstAndLeftToTheLibrary));
}

bool TCCZelmoraPeripheralLists::modelWorkspaceImportCreateTrgToNewModelWorkspaceModel(
    void *hCMFormService, bool isHybrid, TCCConnType connType, qint32 databaseVersion, qint32 serviceProvider,
    bool defaultSchema, qint32 modelingMethod, const QString &name, void *&hModelWorkspaceModel)
{
    return callBool(kor::modelWorkspaceImportCreateTrgToNewModelWorkspaceModel, context(), hCMFormService,
                    flag(isHybrid), std::uint32_t(connType), databaseVersion, serviceProvider, flag(defaultSchema),
                    modelingMethod, TextIn(name), &hModelWorkspaceModel);
}

bool TCCZelmoraPeripheralLists::modelWorkspaceImpormCreateTrgToNewModelWorkspaceDiagram(void *hCMFormService,
                                                                                       const QString &name,
                                                                                       void *&hModelWorkspaceDiagram)
{
    return callBool(kor::modelWorkspaceImpormCreateTrgToNewModelWorkspaceDiagram, context(), hCMFormService,
                    TextIn(name), &hModelWorkspaceDiagram);
}

bool TCCZelmoraPeripheralLists::profileManagerFormLoadProfiles(void *hCMFormService, const QList<void *> *objectList)
{
    return callBool(kor::profileManagerFormLoadProfilesOfObjects, context(), hCMFormService,
                    HandleVectorIn(objectList));
}

bool TCCZelmoraPeripheralLists::profileManagerFormLoadProfiles(void *hCMFormService, void *containerObj,
                                                               const QString &tableName)
{
    return callBool(kor::profileManagerFormLoadProfilesOfTable, context(), hCMFormService, containerObj,
                    TextIn(tableName));
}
