// The members of the tool, debugger, query, maintenance, automation,
// console, server-tool, data-pump, GridFS, MongoDB, Redis, schema-analysis
// and data-modelling windows that no window of the program calls: each is
// one call of its entry.
#include "CCZelmora.h"

#include "CCMarshal.h"
#include "libkor.h"

using namespace ccmarshal;
using namespace libkorInterface;

void *TCCZelmora::sqlFileExecutorFormObtainFlowControllerCSRef(void *hFormService)
{
    return call(kor::sqlFileExecutorFormObtainFlowControllerCSRef, FCCHandle, hFormService);
}

void TCCZelmora::prepareSQLFileExecutorForm(void *hFormService)
{
    return call(kor::prepareSQLFileExecutorForm, FCCHandle, hFormService);
}

void *TCCZelmora::dataSyncFormObtainCompareFlowControllerCSRef(void *hFormService)
{
    return call(kor::dataSyncFormObtainCompareFlowControllerCSRef, FCCHandle, hFormService);
}

void TCCZelmora::dataSyncFormPrepareMapping(void *hFormService)
{
    return call(kor::dataSyncFormPrepareMapping, FCCHandle, hFormService);
}

void TCCZelmora::dataSyncFormPrepareCompare(void *hFormService)
{
    return call(kor::dataSyncFormPrepareCompare, FCCHandle, hFormService);
}

void *TCCZelmora::dataSyncFormObtainDeploymentFormCSRef(void *hFormService)
{
    return call(kor::dataSyncFormObtainDeploymentFormCSRef, FCCHandle, hFormService);
}

void TCCZelmora::dataSyncFormUpdateTableMappingTargetTableName(void *hFormService, void *mapping, const QString &targetName)
{
    return call(kor::dataSyncFormUpdateTableMappingTargetTableName, FCCHandle, hFormService, mapping, TextIn(targetName));
}

void TCCZelmora::dataSyncFormPrepareDefaultKeyMappingForTableMapping(void *hFormService, void *mapping)
{
    return call(kor::dataSyncFormPrepareDefaultKeyMappingForTableMapping, FCCHandle, hFormService, mapping);
}

void TCCZelmora::dataSyncFormPrepareDefaultFieldMappingForTableMapping(void *hFormService, void *mapping)
{
    return call(kor::dataSyncFormPrepareDefaultFieldMappingForTableMapping, FCCHandle, hFormService, mapping);
}

QString TCCZelmora::dataSyncFormObtainTableMappingSQLPreview(void *hFormService, void *mapping, bool forSourceTable)
{
    return guardedText(kor::dataSyncFormObtainTableMappingSQLPreview, FCCHandle, hFormService, mapping, ZBool(forSourceTable), result);
}

void TCCZelmora::dataSyncFormUpdateCheckStatus(void *hFormService, void *compareResult, qint32 rowDifferentType, bool toStatus)
{
    return call(kor::dataSyncFormUpdateCheckStatus, FCCHandle, hFormService, compareResult, rowDifferentType, ZBool(toStatus));
}

void TCCZelmora::dataSyncFormPrepareDeploy(void *hFormService)
{
    return call(kor::dataSyncFormPrepareDeploy, FCCHandle, hFormService);
}

qint32 TCCZelmora::dataSyncCompareResultObtainNumberOfColumns(void *hCMCompareResult, bool forSourceTable)
{
    return call(kor::dataSyncCompareResultObtainNumberOfColumns, FCCHandle, hCMCompareResult, ZBool(forSourceTable));
}

QString TCCZelmora::dataSyncCompareResultObtainFieldName(void *hCMCompareResult, qint32 columnIndex, bool forSourceTable)
{
    return guardedText(kor::dataSyncCompareResultObtainFieldName, FCCHandle, hCMCompareResult, columnIndex, ZBool(forSourceTable), result);
}

qint32 TCCZelmora::dataSyncCompareResultObtainNumberOfRows(void *hCMCompareResult, qint32 rowTypeForDispaly)
{
    return call(kor::dataSyncCompareResultObtainNumberOfRows, FCCHandle, hCMCompareResult, rowTypeForDispaly);
}

void *TCCZelmora::dataSyncCompareResultObtainRow(void *hCMCompareResult, qint32 rowIndex, qint32 rowType)
{
    return call(kor::dataSyncCompareResultObtainRow, FCCHandle, hCMCompareResult, rowIndex, rowType);
}

void *TCCZelmora::dataSyncConstructDatasetTreeFromRow(void *hCMDataSyncCompareResultDatasetRow, bool forSourceTable)
{
    return call(kor::dataSyncConstructDatasetTreeFromRow, FCCHandle, hCMDataSyncCompareResultDatasetRow, ZBool(forSourceTable));
}

libkorInterface::TCMDataSyncRowDifferenceType TCCZelmora::dataSyncCompareResultObtainRowDifferentType(void *hCMCompareResult, qint32 rowIndex, qint32 rowTypeForDispaly)
{
    return libkorInterface::TCMDataSyncRowDifferenceType(call(kor::dataSyncCompareResultObtainRowDifferentType, FCCHandle, hCMCompareResult, rowIndex, rowTypeForDispaly));
}

bool TCCZelmora::dataSyncCompareResultObtainRowIsSelected(void *hCMCompareResult, qint32 rowIndex, qint32 rowTypeForDispaly)
{
    return callBool(kor::dataSyncCompareResultObtainRowIsSelected, FCCHandle, hCMCompareResult, rowIndex, rowTypeForDispaly);
}

void TCCZelmora::dataSyncCompareResultSetRowSelection(void *hCMCompareResult, qint32 rowIndex, qint32 rowTypeForDispaly, bool selected)
{
    return call(kor::dataSyncCompareResultSetRowSelection, FCCHandle, hCMCompareResult, rowIndex, rowTypeForDispaly, ZBool(selected));
}

QString TCCZelmora::dataSyncCompareResultObtainDisplayData(void *hCMCompareResult, qint32 columnIndex, qint32 rowIndex, bool forSourceTable, qint32 rowTypeForDispaly)
{
    return guardedText(kor::dataSyncCompareResultObtainDisplayData, FCCHandle, hCMCompareResult, columnIndex, rowIndex, ZBool(forSourceTable), rowTypeForDispaly, result);
}

QString TCCZelmora::dataSyncCompareResultObtainData(void *hCMCompareResult, qint32 columnIndex, qint32 rowIndex, bool forSourceTable, qint32 rowTypeForDispaly)
{
    return guardedText(kor::dataSyncCompareResultObtainData, FCCHandle, hCMCompareResult, columnIndex, rowIndex, ZBool(forSourceTable), rowTypeForDispaly, result);
}

bool TCCZelmora::dataSyncCompareResultObtainDataIsUnmatched(void *hCMCompareResult, qint32 columnIndex, qint32 rowIndex, bool forSourceTable, qint32 rowTypeForDispaly)
{
    return callBool(kor::dataSyncCompareResultObtainDataIsUnmatched, FCCHandle, hCMCompareResult, columnIndex, rowIndex, ZBool(forSourceTable), rowTypeForDispaly);
}

qint32 TCCZelmora::dataSyncCompareResultObtainNumberOfRowSelected(void *hCMCompareResult, qint32 rowTypeForDispaly)
{
    return call(kor::dataSyncCompareResultObtainNumberOfRowSelected, FCCHandle, hCMCompareResult, rowTypeForDispaly);
}

libkorInterface::TCMDataSyncRowDifferenceType TCCZelmora::dataSyncCompareResultObtainNodeDifferenceType(void *hCMCompareResult, void *sourceNode, void *targetNode, qint32 rowIndex, bool forSourceTable, qint32 rowType)
{
    return libkorInterface::TCMDataSyncRowDifferenceType(call(kor::dataSyncCompareResultObtainNodeDifferenceType, FCCHandle, hCMCompareResult, sourceNode, targetNode, rowIndex, ZBool(forSourceTable), rowType));
}

qint32 TCCZelmora::dataSyncCompareResultObtainChildNodesCountFromDatasetNodes(void *hCMCompareResult, void *sourceNode, void *targetNode)
{
    return call(kor::dataSyncCompareResultObtainChildNodesCountFromDatasetNodes, FCCHandle, hCMCompareResult, sourceNode, targetNode);
}

QString TCCZelmora::dataSyncCompareResultObtainTreeNodeDescription(void *hCMCompareResult, void *targetNode, qint32 rowIndex, qint32 rowTypeForDispaly)
{
    return guardedText(kor::dataSyncCompareResultObtainTreeNodeDescription, FCCHandle, hCMCompareResult, targetNode, rowIndex, rowTypeForDispaly, result);
}

void *TCCZelmora::dataTransferFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::dataTransferFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::dataTransferFormObtainDataTransferCMRef(void *hCMFormService)
{
    return call(kor::dataTransferFormObtainDataTransferCMRef, FCCHandle, hCMFormService);
}

QString TCCZelmora::dataTransferFormObtainFilterScript(void *hCMFormService, void *table)
{
    return guardedText(kor::dataTransferFormObtainFilterScript, FCCHandle, hCMFormService, table, result);
}

void TCCZelmora::dataTransferFormRestructureFilterFromScript(void *hCMFormService, const QString &script)
{
    return call(kor::dataTransferFormRestructureFilterFromScript, FCCHandle, hCMFormService, TextIn(script));
}

bool TCCZelmora::dataTransferFormGenerateRecordsetConditions(void *hCMFormService, void *table)
{
    return callBool(kor::dataTransferFormGenerateRecordsetConditions, FCCHandle, hCMFormService, table);
}

QString TCCZelmora::dataTransferFormObtainSQLPreviewScript(void *hCMFormService, void *table)
{
    return guardedText(kor::dataTransferFormObtainSQLPreviewScript, FCCHandle, hCMFormService, table, result);
}

void TCCZelmora::dataTransferFormInsertSourceObject(void *hCMFormService, void *sourceObject)
{
    return call(kor::dataTransferFormInsertSourceObject, FCCHandle, hCMFormService, sourceObject);
}

void TCCZelmora::dataTransferFormClearObjectsSelection(void *hCMFormService)
{
    return call(kor::dataTransferFormClearObjectsSelection, FCCHandle, hCMFormService);
}

void TCCZelmora::dataTransferFormUpdateSelectedObjectRefsWithSourceSchema(void *hCMFormService)
{
    return call(kor::dataTransferFormUpdateSelectedObjectRefsWithSourceSchema, FCCHandle, hCMFormService);
}

void TCCZelmora::dataTransferFormConstructObjectSelectionTreeWithSourceSchema(void *hCMFormService)
{
    return call(kor::dataTransferFormConstructObjectSelectionTreeWithSourceSchema, FCCHandle, hCMFormService);
}

void TCCZelmora::dataTransferFormRefreshOptionsPage(void *hCMFormService)
{
    return call(kor::dataTransferFormRefreshOptionsPage, FCCHandle, hCMFormService);
}

void TCCZelmora::dataTransferFormCancelOptionsPage(void *hCMFormService)
{
    return call(kor::dataTransferFormCancelOptionsPage, FCCHandle, hCMFormService);
}

void TCCZelmora::dataGenerationFormFetchTables(void *hCMFormService)
{
    return call(kor::dataGenerationFormFetchTables, FCCHandle, hCMFormService);
}

void TCCZelmora::dataGenerationFormFetchTableFields(void *hCMFormService, void *dgoTable)
{
    return call(kor::dataGenerationFormFetchTableFields, FCCHandle, hCMFormService, dgoTable);
}

void TCCZelmora::dataGenerationFormClearObjectsSelection(void *hCMFormService)
{
    return call(kor::dataGenerationFormClearObjectsSelection, FCCHandle, hCMFormService);
}

bool TCCZelmora::dataGenerationFormVerifyObjectProperties(void *hCMFormService, void *obj)
{
    return callBool(kor::dataGenerationFormVerifyObjectProperties, FCCHandle, hCMFormService, obj);
}

void TCCZelmora::dataGenerationFormResetObjectProperties(void *hCMFormService, void *obj)
{
    return call(kor::dataGenerationFormResetObjectProperties, FCCHandle, hCMFormService, obj);
}

void *TCCZelmora::dataGenerationFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::dataGenerationFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::dataGenerationFormPrepareTablesGenerateOrder(void *hCMFormService)
{
    return call(kor::dataGenerationFormPrepareTablesGenerateOrder, FCCHandle, hCMFormService);
}

void TCCZelmora::dataGenerationFormClearAllPreviews(void *hCMFormService)
{
    return call(kor::dataGenerationFormClearAllPreviews, FCCHandle, hCMFormService);
}

void TCCZelmora::dataGenerationFormPreparePreview(void *hCMFormService, void *obj, bool forceRegenerate, bool resetSeed)
{
    return call(kor::dataGenerationFormPreparePreview, FCCHandle, hCMFormService, obj, ZBool(forceRegenerate), ZBool(resetSeed));
}

void TCCZelmora::dataGenerationFormCopyObject(void *hCMFormService, void *obj)
{
    return call(kor::dataGenerationFormCopyObject, FCCHandle, hCMFormService, obj);
}

void *TCCZelmora::dataDictionaryFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::dataDictionaryFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

bool TCCZelmora::dataDictionaryFormObjectSelectionTreeEndUseConnection(void *hCMFormService, void *obj)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeEndUseConnection, FCCHandle, hCMFormService, obj);
}

bool TCCZelmora::dataDictionaryFormObjectSelectionTreeFetchSchemas(void *hCMFormService, void *obj)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeFetchSchemas, FCCHandle, hCMFormService, obj);
}

bool TCCZelmora::dataDictionaryFormObjectSelectionTreeFetchTables(void *hCMFormService, void *obj)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeFetchTables, FCCHandle, hCMFormService, obj);
}

bool TCCZelmora::dataDictionaryFormObjectSelectionTreeFetchViews(void *hCMFormService, void *obj)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeFetchViews, FCCHandle, hCMFormService, obj);
}

bool TCCZelmora::dataDictionaryFormObjectSelectionTreeFetchFunctions(void *hCMFormService, void *obj)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeFetchFunctions, FCCHandle, hCMFormService, obj);
}

bool TCCZelmora::dataDictionaryFormObjectSelectionTreeFetchMaterializedViews(void *hCMFormService, void *obj)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeFetchMaterializedViews, FCCHandle, hCMFormService, obj);
}

bool TCCZelmora::dataDictionaryFormObjectSelectionTreeFetchSequences(void *hCMFormService, void *obj)
{
    return callBool(kor::dataDictionaryFormObjectSelectionTreeFetchSequences, FCCHandle, hCMFormService, obj);
}

void TCCZelmora::dataDictionaryFormGenerateLayoutDefaultValues(void *hCMFormService)
{
    return call(kor::dataDictionaryFormGenerateLayoutDefaultValues, FCCHandle, hCMFormService);
}

QString TCCZelmora::dataDictionaryFormObtainPdfFileNameWithTimestamp(void *hCMFormService, const QString &filePath)
{
    return guardedText(kor::dataDictionaryFormObtainPdfFileNameWithTimestamp, FCCHandle, hCMFormService, TextIn(filePath), result);
}

void TCCZelmora::dataDictionaryFormRefreshTemplateProperties(void *hCMFormService, qint32 index)
{
    return call(kor::dataDictionaryFormRefreshTemplateProperties, FCCHandle, hCMFormService, index);
}

void *TCCZelmora::dataDictionaryFormCreateDirtyObjectFromSourceObject(void *hCMFormService, void *obj)
{
    return call(kor::dataDictionaryFormCreateDirtyObjectFromSourceObject, FCCHandle, hCMFormService, obj);
}

void *TCCZelmora::dataMaskingFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::dataMaskingFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::dataMaskingFormObtainImportWizardFormService(void *hCMFormService)
{
    return call(kor::dataMaskingFormObtainImportWizardFormService, FCCHandle, hCMFormService);
}

void *TCCZelmora::dataMaskingFormObtainExportWizardFormService(void *hCMFormService)
{
    return call(kor::dataMaskingFormObtainExportWizardFormService, FCCHandle, hCMFormService);
}

void *TCCZelmora::dataMaskingFormObtainDataTransferFormService(void *hCMFormService)
{
    return call(kor::dataMaskingFormObtainDataTransferFormService, FCCHandle, hCMFormService);
}

void TCCZelmora::dataMaskingFormFetchTables(void *hCMFormService)
{
    return call(kor::dataMaskingFormFetchTables, FCCHandle, hCMFormService);
}

bool TCCZelmora::dataMaskingFormValidateTargetTables(void *hCMFormService)
{
    return callBool(kor::dataMaskingFormValidateTargetTables, FCCHandle, hCMFormService);
}

bool TCCZelmora::dataMaskingFormValidateTargetTableFields(void *hCMFormService)
{
    return callBool(kor::dataMaskingFormValidateTargetTableFields, FCCHandle, hCMFormService);
}

void TCCZelmora::dataMaskingFormFetchFieldsForAllTargetTables(void *hCMFormService)
{
    return call(kor::dataMaskingFormFetchFieldsForAllTargetTables, FCCHandle, hCMFormService);
}

void TCCZelmora::dataMaskingFormPrepareDataMaskingStages(void *hCMFormService)
{
    return call(kor::dataMaskingFormPrepareDataMaskingStages, FCCHandle, hCMFormService);
}

QString TCCZelmora::dataMaskingFormObtainWarningMessageForDataMaskingStage(void *hCMFormService, qint32 stage)
{
    return guardedText(kor::dataMaskingFormObtainWarningMessageForDataMaskingStage, FCCHandle, hCMFormService, stage, result);
}

bool TCCZelmora::dataMaskingFormAddMaskingStage(void *hCMFormService, const QString &tableName, const QString &fieldName)
{
    return callBool(kor::dataMaskingFormAddMaskingStage, FCCHandle, hCMFormService, TextIn(tableName), TextIn(fieldName));
}

void TCCZelmora::dataMaskingFormCopyTechnique(void *hCMFormService, qint32 rowIndex)
{
    return call(kor::dataMaskingFormCopyTechnique, FCCHandle, hCMFormService, rowIndex);
}

void TCCZelmora::dataMaskingFormReloadAllStagePreviews(void *hCMFormService)
{
    return call(kor::dataMaskingFormReloadAllStagePreviews, FCCHandle, hCMFormService);
}

void TCCZelmora::dataMaskingFormClearAllPreviews(void *hCMFormService)
{
    return call(kor::dataMaskingFormClearAllPreviews, FCCHandle, hCMFormService);
}

bool TCCZelmora::dataMaskingFormValidateDataMaskingStages(void *hCMFormService)
{
    return callBool(kor::dataMaskingFormValidateDataMaskingStages, FCCHandle, hCMFormService);
}

void TCCZelmora::dataMaskingFormPrepareSummary(void *hCMFormService)
{
    return call(kor::dataMaskingFormPrepareSummary, FCCHandle, hCMFormService);
}

void TCCZelmora::dataMaskingFormReloadAllSummaryPreviews(void *hCMFormService)
{
    return call(kor::dataMaskingFormReloadAllSummaryPreviews, FCCHandle, hCMFormService);
}

bool TCCZelmora::dataMaskingFormRefreshOptionsPage(void *hCMFormService)
{
    return callBool(kor::dataMaskingFormRefreshOptionsPage, FCCHandle, hCMFormService);
}

void TCCZelmora::dataMaskingFormCancelOptionsPage(void *hCMFormService)
{
    return call(kor::dataMaskingFormCancelOptionsPage, FCCHandle, hCMFormService);
}

void *TCCZelmora::structureSyncFormObtainCompareFlowControllerCSRef(void *hFormService)
{
    return call(kor::structureSyncFormObtainCompareFlowControllerCSRef, FCCHandle, hFormService);
}

void *TCCZelmora::structureSyncFormObtainDeploymentFormCSRef(void *hFormService)
{
    return call(kor::structureSyncFormObtainDeploymentFormCSRef, FCCHandle, hFormService);
}

void TCCZelmora::structureSyncFormLoadConnSetup(void *hFormService)
{
    return call(kor::structureSyncFormLoadConnSetup, FCCHandle, hFormService);
}

void TCCZelmora::structureSyncFormSaveConnSetup(void *hFormService)
{
    return call(kor::structureSyncFormSaveConnSetup, FCCHandle, hFormService);
}

void TCCZelmora::structureSyncFormPrepareCompare(void *hFormService)
{
    return call(kor::structureSyncFormPrepareCompare, FCCHandle, hFormService);
}

void TCCZelmora::structureSyncFormUpdateDisplayStructure(void *hFormService, qint32 groupMode)
{
    return call(kor::structureSyncFormUpdateDisplayStructure, FCCHandle, hFormService, groupMode);
}

void TCCZelmora::structureSyncFormUpdateCheckedState(void *hCMFormService, void *hCMDisplayInfo, bool checked)
{
    return call(kor::structureSyncFormUpdateCheckedState, FCCHandle, hCMFormService, hCMDisplayInfo, ZBool(checked));
}

void TCCZelmora::structureSyncFormPrepareDeploy(void *hFormService)
{
    return call(kor::structureSyncFormPrepareDeploy, FCCHandle, hFormService);
}

void TCCZelmora::structureSyncFormSyncToModel(void *hFormService)
{
    return call(kor::structureSyncFormSyncToModel, FCCHandle, hFormService);
}

void *TCCZelmora::deploymentFormObtainFlowControllerCSRef(void *hFormService)
{
    return call(kor::deploymentFormObtainFlowControllerCSRef, FCCHandle, hFormService);
}

QString TCCZelmora::deploymentFormObtainDeploymentScript(void *hFormService)
{
    return guardedText(kor::deploymentFormObtainDeploymentScript, FCCHandle, hFormService, result);
}

void TCCZelmora::deploymentFormEditDeploymentScriptStart(void *hFormService)
{
    return call(kor::deploymentFormEditDeploymentScriptStart, FCCHandle, hFormService);
}

void TCCZelmora::deploymentFormEditDeploymentScriptOK(void *hFormService)
{
    return call(kor::deploymentFormEditDeploymentScriptOK, FCCHandle, hFormService);
}

void TCCZelmora::deploymentFormEditDeploymentScriptCancel(void *hFormService)
{
    return call(kor::deploymentFormEditDeploymentScriptCancel, FCCHandle, hFormService);
}

void TCCZelmora::deploymentFormOpenQueryEditor(void *hFormService)
{
    return call(kor::deploymentFormOpenQueryEditor, FCCHandle, hFormService);
}

bool TCCZelmora::profileManagerFormLoadProfiles(void *hCMFormService)
{
    return callBool(kor::profileManagerFormLoadProfiles, FCCHandle, hCMFormService);
}

bool TCCZelmora::profileManagerFormDeleteProfile(void *hCMFormService, qint32 index)
{
    return callBool(kor::profileManagerFormDeleteProfile, FCCHandle, hCMFormService, index);
}

bool TCCZelmora::profileManagerFormRenameProfile(void *hCMFormService, qint32 index, const QString &newName)
{
    return callBool(kor::profileManagerFormRenameProfile, FCCHandle, hCMFormService, index, TextIn(newName));
}

bool TCCZelmora::profileManagerFormAssociateAllProfilesWithTable(void *hCMFormService, void *tableObj)
{
    return callBool(kor::profileManagerFormAssociateAllProfilesWithTable, FCCHandle, hCMFormService, tableObj);
}

bool TCCZelmora::privilegeManagerFormFetch(void *hCMFormService, void *catalog, const QString &objectName, libkorInterface::TCMObjectType objectType)
{
    return callBool(kor::privilegeManagerFormFetch, FCCHandle, hCMFormService, catalog, TextIn(objectName), std::uint32_t(objectType));
}

bool TCCZelmora::roleDesignFormFetchPrivileges(void *hCMFormService, const QString &catalogName)
{
    return callBool(kor::roleDesignFormFetchPrivileges, FCCHandle, hCMFormService, TextIn(catalogName));
}

void *TCCZelmora::findInDBFormObtainFlowControllerCSRef(void *hFormService)
{
    return call(kor::findInDBFormObtainFlowControllerCSRef, FCCHandle, hFormService);
}

void TCCZelmora::findInDBFormExecuteResultActionAtIndex(void *hCMFormService, qint32 parentIndex, qint32 childIndex)
{
    return call(kor::findInDBFormExecuteResultActionAtIndex, FCCHandle, hCMFormService, parentIndex, childIndex);
}

void *TCCZelmora::backupFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::backupFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::backupFormObtainBackupCMRef(void *hCMFormService)
{
    return call(kor::backupFormObtainBackupCMRef, FCCHandle, hCMFormService);
}

void TCCZelmora::backupFormPrepare(void *hCMFormService, void *hCMSchema)
{
    return call(kor::backupFormPrepare, FCCHandle, hCMFormService, hCMSchema);
}

void *TCCZelmora::backupNoSQLFormObtainBackupNoSQLCMRef(void *hCMFormService)
{
    return call(kor::backupNoSQLFormObtainBackupNoSQLCMRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::backupNoSQLFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::backupNoSQLFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::backupNoSQLFormPrepare(void *hCMFormService, void *hCMHolder)
{
    return call(kor::backupNoSQLFormPrepare, FCCHandle, hCMFormService, hCMHolder);
}

void TCCZelmora::backupNoSQLFormUpdateProgress(void *hCMFormService)
{
    return call(kor::backupNoSQLFormUpdateProgress, FCCHandle, hCMFormService);
}

void *TCCZelmora::restoreFormObtainFlowControllerCSRef(void *hFormService)
{
    return call(kor::restoreFormObtainFlowControllerCSRef, FCCHandle, hFormService);
}

void TCCZelmora::restoreFormPrepareStart(void *hFormService)
{
    return call(kor::restoreFormPrepareStart, FCCHandle, hFormService);
}

void *TCCZelmora::restoreFormCreateTempCMBackupFileWithPath(void *holder, const QString &backupPath)
{
    return call(kor::restoreFormCreateTempCMBackupFileWithPath, FCCHandle, holder, TextIn(backupPath));
}

void TCCZelmora::restoreFormFreeTempCMBackupFile(void *backupFileHandle)
{
    return call(kor::restoreFormFreeTempCMBackupFile, FCCHandle, backupFileHandle);
}

void *TCCZelmora::restoreNoSQLFormCreateTempCMBackupFile(const QString &backupFilePath)
{
    return call(kor::restoreNoSQLFormCreateTempCMBackupFile, FCCHandle, TextIn(backupFilePath));
}

void TCCZelmora::restoreNoSQLFormFreeTempCMBackupFile(void *hCMBackupFileNoSQL)
{
    return call(kor::restoreNoSQLFormFreeTempCMBackupFile, FCCHandle, hCMBackupFileNoSQL);
}

void *TCCZelmora::restoreNoSQLFormObtainRestoreNoSQLCMRef(void *hCMFormService)
{
    return call(kor::restoreNoSQLFormObtainRestoreNoSQLCMRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::restoreNoSQLFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::restoreNoSQLFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::restoreNoSQLFormPrepare(void *hCMFormService, void *hCMBackupFileNoSQL, void *hCMHolder)
{
    return call(kor::restoreNoSQLFormPrepare, FCCHandle, hCMFormService, hCMBackupFileNoSQL, hCMHolder);
}

void TCCZelmora::restoreNoSQLFormUpdateProgress(void *hCMFormService)
{
    return call(kor::restoreNoSQLFormUpdateProgress, FCCHandle, hCMFormService);
}

void TCCZelmora::loadHistoryLogs(void *hCMFormService)
{
    return call(kor::loadHistoryLogs, FCCHandle, hCMFormService);
}

void TCCZelmora::reloadHistoryLogs(void *hCMFormService)
{
    return call(kor::reloadHistoryLogs, FCCHandle, hCMFormService);
}

void TCCZelmora::filterHistoryLogs(void *hCMFormService)
{
    return call(kor::filterHistoryLogs, FCCHandle, hCMFormService);
}

void TCCZelmora::clearHistoryLogs(void *hCMFormService)
{
    return call(kor::clearHistoryLogs, FCCHandle, hCMFormService);
}

void TCCZelmora::copyObjectsDeleteService(void *hCopyObjectsService)
{
    return call(kor::copyObjectsDeleteService, FCCHandle, hCopyObjectsService);
}

void *TCCZelmora::copyObjectsObtainFlowControllerCSRef(void *hCopyObjectsService)
{
    return call(kor::copyObjectsObtainFlowControllerCSRef, FCCHandle, hCopyObjectsService);
}

void *TCCZelmora::sqlServerBackupFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::sqlServerBackupFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::sqlServerBackupFormObtainCMSQLServerBackupRef(void *hCMFormService)
{
    return call(kor::sqlServerBackupFormObtainCMSQLServerBackupRef, FCCHandle, hCMFormService);
}

void TCCZelmora::sqlServerBackupFormPrepare(void *hFormService)
{
    return call(kor::sqlServerBackupFormPrepare, FCCHandle, hFormService);
}

void TCCZelmora::sqlServerBackupFormPrepareStart(void *hFormService)
{
    return call(kor::sqlServerBackupFormPrepareStart, FCCHandle, hFormService);
}

bool TCCZelmora::sqlServerBackupFormLoadExisting(void *hCMFormService, void *hCMSQLServerBackupFile)
{
    return callBool(kor::sqlServerBackupFormLoadExisting, FCCHandle, hCMFormService, hCMSQLServerBackupFile);
}

void *TCCZelmora::sqlServerRestoreFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::sqlServerRestoreFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::sqlServerRestoreFormPrepare(void *hCMFormService)
{
    return call(kor::sqlServerRestoreFormPrepare, FCCHandle, hCMFormService);
}

bool TCCZelmora::sqlServerRestoreFormBuildRestorePlan(void *hCMFormService, void *hCMBackupFile)
{
    return callBool(kor::sqlServerRestoreFormBuildRestorePlan, FCCHandle, hCMFormService, hCMBackupFile);
}

bool TCCZelmora::sqlServerRestoreFormPrepareAvailableMarkedTransactions(void *hCMFormService)
{
    return callBool(kor::sqlServerRestoreFormPrepareAvailableMarkedTransactions, FCCHandle, hCMFormService);
}

void TCCZelmora::sqlServerRestoreFormRemoveDevice(void *hCMFormService, void *hCMRestoreDevice)
{
    return call(kor::sqlServerRestoreFormRemoveDevice, FCCHandle, hCMFormService, hCMRestoreDevice);
}

void TCCZelmora::sqlServerRestoreFormClearRestorePlanSelections(void *hCMFormService)
{
    return call(kor::sqlServerRestoreFormClearRestorePlanSelections, FCCHandle, hCMFormService);
}

QString TCCZelmora::sqlServerRestoreFormObtainRestoreSQLs(void *hCMFormService)
{
    return guardedText(kor::sqlServerRestoreFormObtainRestoreSQLs, FCCHandle, hCMFormService, result);
}

void TCCZelmora::sqlServerRestoreFormPrepareStart(void *hCMFormService)
{
    return call(kor::sqlServerRestoreFormPrepareStart, FCCHandle, hCMFormService);
}

void TCCZelmora::runDebugger(void *hCMFormService)
{
    return call(kor::runDebugger, FCCHandle, hCMFormService);
}

void TCCZelmora::startDebugSession(void *hCMFormService)
{
    return call(kor::startDebugSession, FCCHandle, hCMFormService);
}

void TCCZelmora::endDebugSession(void *hCMFormService)
{
    return call(kor::endDebugSession, FCCHandle, hCMFormService);
}

bool TCCZelmora::continueDebgging(void *hCMFormService)
{
    return callBool(kor::continueDebgging, FCCHandle, hCMFormService);
}

bool TCCZelmora::terminateDebugging(void *hCMFormService)
{
    return callBool(kor::terminateDebugging, FCCHandle, hCMFormService);
}

bool TCCZelmora::stepOver(void *hCMFormService)
{
    return callBool(kor::stepOver, FCCHandle, hCMFormService);
}

bool TCCZelmora::stepInto(void *hCMFormService)
{
    return callBool(kor::stepInto, FCCHandle, hCMFormService);
}

bool TCCZelmora::stepOut(void *hCMFormService)
{
    return callBool(kor::stepOut, FCCHandle, hCMFormService);
}

bool TCCZelmora::stepEnd(void *hCMFormService)
{
    return callBool(kor::stepEnd, FCCHandle, hCMFormService);
}

bool TCCZelmora::addVariableToWatchList(void *hCMFormService, const QString &variableName)
{
    return callBool(kor::addVariableToWatchList, FCCHandle, hCMFormService, TextIn(variableName));
}

bool TCCZelmora::removeVariableFromWatchList(void *hCMFormService, const QString &variableName)
{
    return callBool(kor::removeVariableFromWatchList, FCCHandle, hCMFormService, TextIn(variableName));
}

bool TCCZelmora::addBreakPoint(void *hCMFormService, qint32 lineNumber)
{
    return callBool(kor::addBreakPoint, FCCHandle, hCMFormService, lineNumber);
}

bool TCCZelmora::removeBreakPoint(void *hCMFormService, void *hIdentifier, qint32 lineNumber)
{
    return callBool(kor::removeBreakPoint, FCCHandle, hCMFormService, hIdentifier, lineNumber);
}

bool TCCZelmora::enableBreakPoint(void *hCMFormService, void *hIdentifier, qint32 lineNumber)
{
    return callBool(kor::enableBreakPoint, FCCHandle, hCMFormService, hIdentifier, lineNumber);
}

bool TCCZelmora::disableBreakPoint(void *hCMFormService, void *hIdentifier, qint32 lineNumber)
{
    return callBool(kor::disableBreakPoint, FCCHandle, hCMFormService, hIdentifier, lineNumber);
}

bool TCCZelmora::setVariableValue(void *hCMFormService, void *hIdentifier, const QString &variableName, const QString &value)
{
    return callBool(kor::setVariableValue, FCCHandle, hCMFormService, hIdentifier, TextIn(variableName), TextIn(value));
}

bool TCCZelmora::jumpToBreakPoint(void *hCMFormService, void *hIdentifier)
{
    return callBool(kor::jumpToBreakPoint, FCCHandle, hCMFormService, hIdentifier);
}

qint32 TCCZelmora::getLineNumberOffset(void *hCMFormService)
{
    return call(kor::getLineNumberOffset, FCCHandle, hCMFormService);
}

bool TCCZelmora::debuggerFormFetch(void *hFormService, void *hObject)
{
    return callBool(kor::debuggerFormFetch, FCCHandle, hFormService, hObject);
}

void TCCZelmora::runQuery(void *hCMFormService)
{
    return call(kor::runQuery, FCCHandle, hCMFormService);
}

void TCCZelmora::explainQuery(void *hCMFormService)
{
    return call(kor::explainQuery, FCCHandle, hCMFormService);
}

void TCCZelmora::postAllAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::postAllAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::updatePageAfterExecute(void *hCMFormService, void *hDataset, qint64 page)
{
    return call(kor::updatePageAfterExecute, FCCHandle, hCMFormService, hDataset, page);
}

void TCCZelmora::updateUseLimitAfterExecute(void *hCMFormService, void *hDataset, bool useLimit, qint64 limit)
{
    return call(kor::updateUseLimitAfterExecute, FCCHandle, hCMFormService, hDataset, ZBool(useLimit), limit);
}

void TCCZelmora::updateLimitNumberAfterExecute(void *hCMFormService, void *hDataset, qint64 limit)
{
    return call(kor::updateLimitNumberAfterExecute, FCCHandle, hCMFormService, hDataset, limit);
}

void TCCZelmora::previousPageAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::previousPageAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::nextPageAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::nextPageAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::firstPageAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::firstPageAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::lastPageAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::lastPageAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::previousRowAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::previousRowAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::nextRowAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::nextRowAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::firstRowAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::firstRowAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::lastRowAfterExecute(void *hCMFormService, void *hDataset)
{
    return call(kor::lastRowAfterExecute, FCCHandle, hCMFormService, hDataset);
}

void TCCZelmora::updateRowAfterExecute(void *hCMFormService, void *hDataset, qint32 row)
{
    return call(kor::updateRowAfterExecute, FCCHandle, hCMFormService, hDataset, row);
}

void TCCZelmora::updateDataProfilingModeAfterExecute(void *hCMFormService, void *hDataset, bool dataProfilingMode)
{
    return call(kor::updateDataProfilingModeAfterExecute, FCCHandle, hCMFormService, hDataset, ZBool(dataProfilingMode));
}

void TCCZelmora::pinResultAfterExecute(void *hCMFormService, void *resultMap)
{
    return call(kor::pinResultAfterExecute, FCCHandle, hCMFormService, resultMap);
}

void TCCZelmora::unpinResultAfterExecute(void *hCMFormService, void *resultMap)
{
    return call(kor::unpinResultAfterExecute, FCCHandle, hCMFormService, resultMap);
}

void TCCZelmora::queryFormSetDiagramsDarkMode(void *hCMFormService, bool IsDarkMode)
{
    return call(kor::queryFormSetDiagramsDarkMode, FCCHandle, hCMFormService, ZBool(IsDarkMode));
}

void TCCZelmora::queryFormPrintDiagram(void *hCMFormService, void *explainMap, const QString &path)
{
    return call(kor::queryFormPrintDiagram, FCCHandle, hCMFormService, explainMap, TextIn(path));
}

void TCCZelmora::queryFormSearchNode(void *hCMFormService, void *explainMap, const QString &searchString)
{
    return call(kor::queryFormSearchNode, FCCHandle, hCMFormService, explainMap, TextIn(searchString));
}

void TCCZelmora::queryFormFilterNodeType(void *hCMFormService, void *explainMap, const QString &nodeTypes)
{
    return call(kor::queryFormFilterNodeType, FCCHandle, hCMFormService, explainMap, TextIn(nodeTypes));
}

void TCCZelmora::queryFormSetDiagramHighCostThreshold(void *hCMFormService, void *explainMap, double highCostThreshold)
{
    return call(kor::queryFormSetDiagramHighCostThreshold, FCCHandle, hCMFormService, explainMap, highCostThreshold);
}

void TCCZelmora::queryFormSetOverlayPanelWidth(void *hCMFormService, void *explainMap, qint32 overlayPanelWidth)
{
    return call(kor::queryFormSetOverlayPanelWidth, FCCHandle, hCMFormService, explainMap, overlayPanelWidth);
}

void TCCZelmora::queryFormNextSearchResultInDiagram(void *hCMFormService, void *explainMap, bool backward)
{
    return call(kor::queryFormNextSearchResultInDiagram, FCCHandle, hCMFormService, explainMap, ZBool(backward));
}

void TCCZelmora::queryFormDeselectInDiagram(void *hCMFormService, void *explainMap)
{
    return call(kor::queryFormDeselectInDiagram, FCCHandle, hCMFormService, explainMap);
}

void TCCZelmora::maintainFormExecute(void *hCMFormService)
{
    return call(kor::maintainFormExecute, FCCHandle, hCMFormService);
}

void TCCZelmora::maintainFormFetchRowsCount(void *hCMFormService)
{
    return call(kor::maintainFormFetchRowsCount, FCCHandle, hCMFormService);
}

void *TCCZelmora::maintainFormObtainObjectMaintainerRef(void *hCMFormService)
{
    return call(kor::maintainFormObtainObjectMaintainerRef, FCCHandle, hCMFormService);
}

void TCCZelmora::maintainActionFormPrepare(void *hCMFormService, void *hCMObject)
{
    return call(kor::maintainActionFormPrepare, FCCHandle, hCMFormService, hCMObject);
}

bool TCCZelmora::maintainActionFormFetch(void *hCMFormService)
{
    return callBool(kor::maintainActionFormFetch, FCCHandle, hCMFormService);
}

void *TCCZelmora::maintainActionFormObtainControlService(void *hCMFormService)
{
    return call(kor::maintainActionFormObtainControlService, FCCHandle, hCMFormService);
}

void *TCCZelmora::maintainActionFormConstructAction(void *hCMFormService)
{
    return call(kor::maintainActionFormConstructAction, FCCHandle, hCMFormService);
}

QString TCCZelmora::automationFormCopyMailSettings(void *hCMFormService)
{
    return guardedText(kor::automationFormCopyMailSettings, FCCHandle, hCMFormService, result);
}

void TCCZelmora::automationFormPasteMailSettings(void *hCMFormService, const QString &src)
{
    return call(kor::automationFormPasteMailSettings, FCCHandle, hCMFormService, TextIn(src));
}

bool TCCZelmora::automationFormSendTestMail(void *hCMFormService)
{
    return callBool(kor::automationFormSendTestMail, FCCHandle, hCMFormService);
}

bool TCCZelmora::automationFormStartBatchJob(void *hCMFormService)
{
    return callBool(kor::automationFormStartBatchJob, FCCHandle, hCMFormService);
}

bool TCCZelmora::automationFormSetTaskSchedule(void *hCMFormService)
{
    return callBool(kor::automationFormSetTaskSchedule, FCCHandle, hCMFormService);
}

bool TCCZelmora::automationFormDeleteTaskSchedule(void *hCMFormService)
{
    return callBool(kor::automationFormDeleteTaskSchedule, FCCHandle, hCMFormService);
}

void *TCCZelmora::automationFormAddJobToSelectedJobs(void *hCMFormService, void *jobInfo, qint32 index)
{
    return call(kor::automationFormAddJobToSelectedJobs, FCCHandle, hCMFormService, jobInfo, index);
}

void TCCZelmora::automationFormDeleteJobInSelectedJobs(void *hCMFormService, void *jobInfo)
{
    return call(kor::automationFormDeleteJobInSelectedJobs, FCCHandle, hCMFormService, jobInfo);
}

void TCCZelmora::automationFormReorderJobInSelectedJobs(void *hCMFormService, void *jobInfo, qint32 direction)
{
    return call(kor::automationFormReorderJobInSelectedJobs, FCCHandle, hCMFormService, jobInfo, direction);
}

void TCCZelmora::automationFormSetJobExtraParam(void *hCMFormService, void *jobInfo, const QString &paramKey, const QString &paramValue)
{
    return call(kor::automationFormSetJobExtraParam, FCCHandle, hCMFormService, jobInfo, TextIn(paramKey), TextIn(paramValue));
}

void TCCZelmora::automationFormClearJobExtraParams(void *hCMFormService, void *jobInfo)
{
    return call(kor::automationFormClearJobExtraParams, FCCHandle, hCMFormService, jobInfo);
}

QString TCCZelmora::automationFormGetJobExtraParamValueByKey(void *hCMFormService, void *jobInfo, const QString &paramKey)
{
    return guardedText(kor::automationFormGetJobExtraParamValueByKey, FCCHandle, hCMFormService, jobInfo, TextIn(paramKey), result);
}

bool TCCZelmora::automationFormShouldSetupJobParameterControls(void *hCMFormService, void *jobInfo)
{
    return callBool(kor::automationFormShouldSetupJobParameterControls, FCCHandle, hCMFormService, jobInfo);
}

void *TCCZelmora::automationFormObtainJobParameterControls(void *hCMFormService, void *jobInfo)
{
    return call(kor::automationFormObtainJobParameterControls, FCCHandle, hCMFormService, jobInfo);
}

bool TCCZelmora::automationFormApplyJobParameterControlsToJobInfo(void *hCMFormService, void *jobInfo)
{
    return callBool(kor::automationFormApplyJobParameterControlsToJobInfo, FCCHandle, hCMFormService, jobInfo);
}

bool TCCZelmora::automationFormIsSupportUseAttachment(void *hCMFormService, void *jobInfo)
{
    return callBool(kor::automationFormIsSupportUseAttachment, FCCHandle, hCMFormService, jobInfo);
}

void TCCZelmora::automationFormUpdateUseAttachment(void *hCMFormService, void *jobInfo, bool useAttachment)
{
    return call(kor::automationFormUpdateUseAttachment, FCCHandle, hCMFormService, jobInfo, ZBool(useAttachment));
}

void TCCZelmora::automationFormToggleUseAttachment(void *hCMFormService, void *jobInfo)
{
    return call(kor::automationFormToggleUseAttachment, FCCHandle, hCMFormService, jobInfo);
}

void TCCZelmora::automationFormEnableHistory(void *hCMFormService)
{
    return call(kor::automationFormEnableHistory, FCCHandle, hCMFormService);
}

bool TCCZelmora::consoleFormParseCommandAndVerifyRunnable(void *hCMFormService, const QString &command)
{
    return callBool(kor::consoleFormParseCommandAndVerifyRunnable, FCCHandle, hCMFormService, TextIn(command));
}

void TCCZelmora::consoleFormRun(void *hCMFormService)
{
    return call(kor::consoleFormRun, FCCHandle, hCMFormService);
}

void TCCZelmora::consoleFormStop(void *hCMFormService)
{
    return call(kor::consoleFormStop, FCCHandle, hCMFormService);
}

QString TCCZelmora::consoleFormOtainCurrentPrefix(void *hCMFormService)
{
    return guardedText(kor::consoleFormOtainCurrentPrefix, FCCHandle, hCMFormService, result);
}

QString TCCZelmora::consoleFormObtainCurrentHistoryMsg(void *hCMFormService)
{
    return guardedText(kor::consoleFormObtainCurrentHistoryMsg, FCCHandle, hCMFormService, result);
}

QString TCCZelmora::consoleFormObtainPreviousHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainPreviousHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

QString TCCZelmora::consoleFormObtainNextHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainNextHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

QString TCCZelmora::consoleFormObtainFirstHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainFirstHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

QString TCCZelmora::consoleFormObtainLastHistoryMsg(void *hCMFormService, bool changeCurrentIndex)
{
    return guardedText(kor::consoleFormObtainLastHistoryMsg, FCCHandle, hCMFormService, ZBool(changeCurrentIndex), result);
}

QString TCCZelmora::consoleObtainConnectionString(void *hCMBase)
{
    return guardedText(kor::consoleObtainConnectionString, FCCHandle, hCMBase, result);
}

void TCCZelmora::serverMonitorAddMonitoringServer(void *hCMFormService, void *hCMBase, const QString &host, qint32 port)
{
    return call(kor::serverMonitorAddMonitoringServer, FCCHandle, hCMFormService, hCMBase, TextIn(host), port);
}

void TCCZelmora::serverMonitorRemoveMonitoringServer(void *hCMFormService, void *hCMBase, const QString &host, qint32 port)
{
    return call(kor::serverMonitorRemoveMonitoringServer, FCCHandle, hCMFormService, hCMBase, TextIn(host), port);
}

void TCCZelmora::serverMonitorStartProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorStartProcessList, FCCHandle, hCMFormService);
}

void TCCZelmora::serverMonitorStopProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorStopProcessList, FCCHandle, hCMFormService);
}

void TCCZelmora::serverMonitorRefreshProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshProcessList, FCCHandle, hCMFormService);
}

void *TCCZelmora::serverMonitorObtainProcessList(void *hCMFormService)
{
    return call(kor::serverMonitorObtainProcessList, FCCHandle, hCMFormService);
}

void TCCZelmora::serverMonitorRefreshStatus(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshStatus, FCCHandle, hCMFormService);
}

void *TCCZelmora::serverMonitorObtainStatus(void *hCMFormService, const QString &filterStr)
{
    return call(kor::serverMonitorObtainStatus, FCCHandle, hCMFormService, TextIn(filterStr));
}

void TCCZelmora::serverMonitorRefreshVariables(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshVariables, FCCHandle, hCMFormService);
}

void *TCCZelmora::serverMonitorObtainVariables(void *hCMFormService, const QString &filterStr)
{
    return call(kor::serverMonitorObtainVariables, FCCHandle, hCMFormService, TextIn(filterStr));
}

void TCCZelmora::serverMonitorSetVariable(void *hCMFormService, const QString &serverName, const QString &variableName, const QString &variableValue)
{
    return call(kor::serverMonitorSetVariable, FCCHandle, hCMFormService, TextIn(serverName), TextIn(variableName), TextIn(variableValue));
}

void TCCZelmora::serverMonitorRefreshCluster(void *hCMFormService)
{
    return call(kor::serverMonitorRefreshCluster, FCCHandle, hCMFormService);
}

void *TCCZelmora::serverMonitorObtainCluster(void *hCMFormService, const QString &filterStr)
{
    return call(kor::serverMonitorObtainCluster, FCCHandle, hCMFormService, TextIn(filterStr));
}

void TCCZelmora::serverMonitorEndProcess(void *hCMFormService, const QString &serverName, const QString &processID, const QString &serial)
{
    return call(kor::serverMonitorEndProcess, FCCHandle, hCMFormService, TextIn(serverName), TextIn(processID), TextIn(serial));
}

void TCCZelmora::serverMonitorAddOnTopProcess(void *hCMFormService, const QString &serverName, const QString &processID)
{
    return call(kor::serverMonitorAddOnTopProcess, FCCHandle, hCMFormService, TextIn(serverName), TextIn(processID));
}

void TCCZelmora::serverMonitorCancelOnTopProcess(void *hCMFormService, const QString &serverName, const QString &processID)
{
    return call(kor::serverMonitorCancelOnTopProcess, FCCHandle, hCMFormService, TextIn(serverName), TextIn(processID));
}

void TCCZelmora::serverMonitorCancelAllOnTopProcess(void *hCMFormService)
{
    return call(kor::serverMonitorCancelAllOnTopProcess, FCCHandle, hCMFormService);
}

qint32 TCCZelmora::serverMonitorGetNumberOfOnTopProcess(void *hCMFormService)
{
    return call(kor::serverMonitorGetNumberOfOnTopProcess, FCCHandle, hCMFormService);
}

void TCCZelmora::commandMonitorStart(void *hCMFormService, void *hCMServer)
{
    return call(kor::commandMonitorStart, FCCHandle, hCMFormService, hCMServer);
}

void TCCZelmora::commandMonitorStop(void *hCMFormService, void *hCMServer)
{
    return call(kor::commandMonitorStop, FCCHandle, hCMFormService, hCMServer);
}

bool TCCZelmora::commandMonitorIsRunning(void *hCMFormService, void *hCMServer)
{
    return callBool(kor::commandMonitorIsRunning, FCCHandle, hCMFormService, hCMServer);
}

bool TCCZelmora::firewallRuleFormSetFirewallRule(void *hCMFormService, void *hCMBase, const QString &ruleName, const QString &startIPAddress, const QString &endIPAddress)
{
    return callBool(kor::firewallRuleFormSetFirewallRule, FCCHandle, hCMFormService, hCMBase, TextIn(ruleName), TextIn(startIPAddress), TextIn(endIPAddress));
}

bool TCCZelmora::firewallRuleFormDeleteFirewallRule(void *hCMFormService, void *hCMBase, const QString &ruleName)
{
    return callBool(kor::firewallRuleFormDeleteFirewallRule, FCCHandle, hCMFormService, hCMBase, TextIn(ruleName));
}

void *TCCZelmora::datapumpExportFormGetCMDataPump(void *hCMFormService)
{
    return call(kor::datapumpExportFormGetCMDataPump, FCCHandle, hCMFormService);
}

QString TCCZelmora::datapumpExportFormObtainPreviewSQL(void *hCMFormService)
{
    return guardedText(kor::datapumpExportFormObtainPreviewSQL, FCCHandle, hCMFormService, result);
}

void TCCZelmora::datapumpExportFormStartDataPump(void *hCMFormService)
{
    return call(kor::datapumpExportFormStartDataPump, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpExportFormStartProgress(void *hCMFormService)
{
    return call(kor::datapumpExportFormStartProgress, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpExportFormStopDataPump(void *hCMFormService)
{
    return call(kor::datapumpExportFormStopDataPump, FCCHandle, hCMFormService);
}

void TCCZelmora::datapumpExportFormStopProgress(void *hCMFormService)
{
    return call(kor::datapumpExportFormStopProgress, FCCHandle, hCMFormService);
}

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

void TCCZelmora::materializedViewLogOpenLogTable(void *hCMObject)
{
    return call(kor::materializedViewLogOpenLogTable, FCCHandle, hCMObject);
}

bool TCCZelmora::viewMasterTable(void *hCMObject)
{
    return callBool(kor::viewMasterTable, FCCHandle, hCMObject);
}

void *TCCZelmora::openSQLiteDatabaseFile(const QString &filePath)
{
    return call(kor::openSQLiteDatabaseFile, FCCHandle, TextIn(filePath));
}

void TCCZelmora::gridfsFormPrepare(void *hCMFormService, void *hCMBase)
{
    return call(kor::gridfsFormPrepare, FCCHandle, hCMFormService, hCMBase);
}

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

void TCCZelmora::gridfsFormUpdatePage(void *hCMFormService, qint32 page)
{
    return call(kor::gridfsFormUpdatePage, FCCHandle, hCMFormService, page);
}

void TCCZelmora::gridfsFormUpdateLimitRecord(void *hCMFormService, bool useLimit, qint32 limit)
{
    return call(kor::gridfsFormUpdateLimitRecord, FCCHandle, hCMFormService, ZBool(useLimit), limit);
}

void TCCZelmora::gridfsFormSortAsc(void *hCMFormService, qint32 gridFileProperty)
{
    return call(kor::gridfsFormSortAsc, FCCHandle, hCMFormService, gridFileProperty);
}

void TCCZelmora::gridfsFormSortDesc(void *hCMFormService, qint32 gridFileProperty)
{
    return call(kor::gridfsFormSortDesc, FCCHandle, hCMFormService, gridFileProperty);
}

void TCCZelmora::gridfsFormSortClear(void *hCMFormService)
{
    return call(kor::gridfsFormSortClear, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormApplyFilter(void *hCMFormService)
{
    return call(kor::gridfsFormApplyFilter, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormClearFilter(void *hCMFormService)
{
    return call(kor::gridfsFormClearFilter, FCCHandle, hCMFormService);
}

qint32 TCCZelmora::gridfsFormDownloadFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType, qint64 fileLength, const QString &savePath)
{
    return call(kor::gridfsFormDownloadFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), fileLength, TextIn(savePath));
}

qint32 TCCZelmora::gridfsFormRestart(void *hCMFormService, void *hCMBase)
{
    return call(kor::gridfsFormRestart, FCCHandle, hCMFormService, hCMBase);
}

void TCCZelmora::gridfsFormRemoveFromList(void *hCMFormService, void *hCMBase)
{
    return call(kor::gridfsFormRemoveFromList, FCCHandle, hCMFormService, hCMBase);
}

QString TCCZelmora::gridfsFormGetModifiedPath(void *hCMFormService, const QString &gridFilePath, const QString &gridFileContentType)
{
    return text(kor::gridfsFormGetModifiedPath, FCCHandle, hCMFormService, TextIn(gridFilePath), TextIn(gridFileContentType), result);
}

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

qint32 TCCZelmora::gridfsFormUpdateFileMetaData(void *hCMFormService, const QString &fileID, const QString &metaData)
{
    return call(kor::gridfsFormUpdateFileMetaData, FCCHandle, hCMFormService, TextIn(fileID), TextIn(metaData));
}

QString TCCZelmora::gridfsFormOpenFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType)
{
    return text(kor::gridfsFormOpenFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), result);
}

QString TCCZelmora::gridfsFormPreviewFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType)
{
    return text(kor::gridfsFormPreviewFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), result);
}

void TCCZelmora::gridfsFormSaveAsFile(void *hCMFormService, const QString &fileID, const QString &fileName, const QString &contentType, const QString &userInputPath)
{
    return call(kor::gridfsFormSaveAsFile, FCCHandle, hCMFormService, TextIn(fileID), TextIn(fileName), TextIn(contentType), TextIn(userInputPath));
}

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

void TCCZelmora::gridfsFormClearProgressListAllFinished(void *hCMFormService)
{
    return call(kor::gridfsFormClearProgressListAllFinished, FCCHandle, hCMFormService);
}

bool TCCZelmora::gridfsFormCanClose(void *hCMFormService)
{
    return callBool(kor::gridfsFormCanClose, FCCHandle, hCMFormService);
}

void TCCZelmora::gridfsFormForceClose(void *hCMFormService)
{
    return call(kor::gridfsFormForceClose, FCCHandle, hCMFormService);
}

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

bool TCCZelmora::mapReduceFormConvertQueryToFilters(void *hCMFormService)
{
    return callBool(kor::mapReduceFormConvertQueryToFilters, FCCHandle, hCMFormService);
}

bool TCCZelmora::mapReduceFormConvertSortToSortFields(void *hCMFormService)
{
    return callBool(kor::mapReduceFormConvertSortToSortFields, FCCHandle, hCMFormService);
}

void *TCCZelmora::mongoDumpFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::mongoDumpFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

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

void TCCZelmora::mongoExportFormApplyFiltersToQuery(void *hCMFormService)
{
    return call(kor::mongoExportFormApplyFiltersToQuery, FCCHandle, hCMFormService);
}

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

void TCCZelmora::prepareRedisPubSubForm(void *hCMFormService, void *hCMHolder)
{
    return call(kor::prepareRedisPubSubForm, FCCHandle, hCMFormService, hCMHolder);
}

bool TCCZelmora::redisPubSubStartPubSubMode(void *hCMFormService, bool start)
{
    return callBool(kor::redisPubSubStartPubSubMode, FCCHandle, hCMFormService, ZBool(start));
}

bool TCCZelmora::redisPubSubSaveArchive(void *hCMFormService, const QString &name)
{
    return callBool(kor::redisPubSubSaveArchive, FCCHandle, hCMFormService, TextIn(name));
}

void TCCZelmora::redisPubSubClear(void *hCMFormService)
{
    return call(kor::redisPubSubClear, FCCHandle, hCMFormService);
}

void *TCCZelmora::schemaAnalysisFormObtainSchemaVisualizerRef(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormObtainSchemaVisualizerRef, FCCHandle, hCMFormService);
}

void *TCCZelmora::schemaAnalysisFormObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::schemaAnalysisFormInitVisualizer(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormInitVisualizer, FCCHandle, hCMFormService);
}

void TCCZelmora::schemaAnalysisFormFinalizeVisualizer(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormFinalizeVisualizer, FCCHandle, hCMFormService);
}

bool TCCZelmora::schemaAnalysisFormAnalyzeObjectSchema(void *hCMFormService, void *hCMBase)
{
    return callBool(kor::schemaAnalysisFormAnalyzeObjectSchema, FCCHandle, hCMFormService, hCMBase);
}

void TCCZelmora::schemaAnalysisFormShowAnalyzedSchemaScene(void *hCMFormService)
{
    return call(kor::schemaAnalysisFormShowAnalyzedSchemaScene, FCCHandle, hCMFormService);
}

void TCCZelmora::schemaAnalysisFormShowSchemaScene(void *hCMFormService, void *hCSSchemaScene)
{
    return call(kor::schemaAnalysisFormShowSchemaScene, FCCHandle, hCMFormService, hCSSchemaScene);
}

libkorInterface::TCMAggregateBuilderAssignStatus TCCZelmora::aggregateBuilderFormAssignAggregateInfo(void *hCMFormService, const QString &script)
{
    return libkorInterface::TCMAggregateBuilderAssignStatus(call(kor::aggregateBuilderFormAssignAggregateInfo, FCCHandle, hCMFormService, TextIn(script)));
}

void *TCCZelmora::modelExportObtainFlowController(void *hCMFormService)
{
    return call(kor::modelExportObtainFlowController, FCCHandle, hCMFormService);
}

void TCCZelmora::modelExportClearExportObjects(void *hCMFormService)
{
    return call(kor::modelExportClearExportObjects, FCCHandle, hCMFormService);
}

void TCCZelmora::modelExportAddExportObject(void *hCMFormService, void *hExportObject)
{
    return call(kor::modelExportAddExportObject, FCCHandle, hCMFormService, hExportObject);
}

void TCCZelmora::modelExportVerifySupportOptions(void *hCMFormService)
{
    return call(kor::modelExportVerifySupportOptions, FCCHandle, hCMFormService);
}

void TCCZelmora::modelExportPrepareStart(void *hCMFormService)
{
    return call(kor::modelExportPrepareStart, FCCHandle, hCMFormService);
}

void *TCCZelmora::modelWorkspaceFormUpdateModelWorkspaceFormWithModelWorkspace(void *hCMFormService, void *hModelWorkspace)
{
    return call(kor::modelWorkspaceFormUpdateModelWorkspaceFormWithModelWorkspace, FCCHandle, hCMFormService, hModelWorkspace);
}

bool TCCZelmora::modelWorkspaceFormSetWorkspaceObjectName(void *hCMFormService, void *hModelWorkspaceObject, const QString &name)
{
    return callBool(kor::modelWorkspaceFormSetWorkspaceObjectName, FCCHandle, hCMFormService, hModelWorkspaceObject, TextIn(name));
}

void TCCZelmora::modelWorkspaceFormRecordDesignTabHistory(void *hCMFormService, void *hObject)
{
    return call(kor::modelWorkspaceFormRecordDesignTabHistory, FCCHandle, hCMFormService, hObject);
}

void TCCZelmora::modelWorkspaceFormRecordClosedDesignTab(void *hCMFormService, void *hObject)
{
    return call(kor::modelWorkspaceFormRecordClosedDesignTab, FCCHandle, hCMFormService, hObject);
}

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

void TCCZelmora::modelWorkspaceFormSaveDesignTabHistory(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormSaveDesignTabHistory, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormLoadDesignTabHistory(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormLoadDesignTabHistory, FCCHandle, hCMFormService);
}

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

bool TCCZelmora::modelWorkspaceFormAfterSaveModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hOldObject, void *hNewObject)
{
    return callBool(kor::modelWorkspaceFormAfterSaveModelObject, FCCHandle, hCMFormService, hModelWorkspaceModel, hOldObject, hNewObject);
}

bool TCCZelmora::modelWorkspaceFormRenameModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hObject, const QString &name)
{
    return callBool(kor::modelWorkspaceFormRenameModelObject, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject, TextIn(name));
}

bool TCCZelmora::modelWorkspaceFormDuplicateModelObject(void *hCMFormService, void *hModelWorkspaceModel, void *hObject)
{
    return callBool(kor::modelWorkspaceFormDuplicateModelObject, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject);
}

bool TCCZelmora::modelWorkspaceFormRefreshProperties(void *hCMFormService, void *hModelWorkspaceModel, void *hObject)
{
    return callBool(kor::modelWorkspaceFormRefreshProperties, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject);
}

QString TCCZelmora::modelWorkspaceFormApplyNamingStandard(void *hCMFormService, void *hModelWorkspaceModel, void *hObject, const QString &name)
{
    return guardedText(kor::modelWorkspaceFormApplyNamingStandard, FCCHandle, hCMFormService, hModelWorkspaceModel, hObject, TextIn(name), result);
}

bool TCCZelmora::modelWorkspaceFormImportSQLToNewModelWorkspace(void *hCMFormService, libkorInterface::TCCConnType connType, const QString &importSQL)
{
    return callBool(kor::modelWorkspaceFormImportSQLToNewModelWorkspace, FCCHandle, hCMFormService, std::uint32_t(connType), TextIn(importSQL));
}

void TCCZelmora::modelWorkspaceFormCancelImportSQLToNewModelWorkspace(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormCancelImportSQLToNewModelWorkspace, FCCHandle, hCMFormService);
}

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

qint32 TCCZelmora::modelWorkspaceFormAddTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormAddTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

qint32 TCCZelmora::modelWorkspaceFormInsertTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormInsertTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

void TCCZelmora::modelWorkspaceFormRemoveTableField(void *hCMFormService, void *hTableFieldHandle, qint32 hRow)
{
    return call(kor::modelWorkspaceFormRemoveTableField, FCCHandle, hCMFormService, hTableFieldHandle, hRow);
}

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

void TCCZelmora::modelWorkspaceFormExpandOrCollapseTableField(void *hCMFormService, void *hDocumentHandle, void *hTableFieldHandle, bool hExpanded)
{
    return call(kor::modelWorkspaceFormExpandOrCollapseTableField, FCCHandle, hCMFormService, hDocumentHandle, hTableFieldHandle, ZBool(hExpanded));
}

void TCCZelmora::modelWorkspaceFormChangeTableFieldType(void *hCMFormService, void *hTableHandle, void *hTableFieldHandle, const QString &hType, bool hIsUserDefinedType)
{
    return call(kor::modelWorkspaceFormChangeTableFieldType, FCCHandle, hCMFormService, hTableHandle, hTableFieldHandle, TextIn(hType), ZBool(hIsUserDefinedType));
}

libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType TCCZelmora::modelWorkspaceFormTableDimensionalRoleType(void *hCMFormService, void *hTableHandle)
{
    return libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType(call(kor::modelWorkspaceFormTableDimensionalRoleType, FCCHandle, hCMFormService, hTableHandle));
}

libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType TCCZelmora::modelWorkspaceFormTableDataVaultComponentType(void *hCMFormService, void *hTableHandle)
{
    return libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType(call(kor::modelWorkspaceFormTableDataVaultComponentType, FCCHandle, hCMFormService, hTableHandle));
}

void TCCZelmora::modelWorkspaceFormEndBulkEditModelObjects(void *hCMFormService, void *hModelWorkspaceModel, void *hBulkEditObject, bool apply)
{
    return call(kor::modelWorkspaceFormEndBulkEditModelObjects, FCCHandle, hCMFormService, hModelWorkspaceModel, hBulkEditObject, ZBool(apply));
}

void *TCCZelmora::modelWorkspaceFormBulkEditObtainSourceField(void *hCMFormService, void *hModelWorkspaceModel, void *hBulkEditField)
{
    return call(kor::modelWorkspaceFormBulkEditObtainSourceField, FCCHandle, hCMFormService, hModelWorkspaceModel, hBulkEditField);
}

void *TCCZelmora::modelWorkspaceFormBulkEditObtainTableFromField(void *hCMFormService, void *hModelWorkspaceModel, void *hField)
{
    return call(kor::modelWorkspaceFormBulkEditObtainTableFromField, FCCHandle, hCMFormService, hModelWorkspaceModel, hField);
}

void TCCZelmora::modelWorkspaceFormBulkEditSelectFieldsWithMatchingProperty(void *hCMFormService, void *hModelWorkspaceModel, void *hField, qint32 hFieldProperty, bool hSelected, bool hExclusive)
{
    return call(kor::modelWorkspaceFormBulkEditSelectFieldsWithMatchingProperty, FCCHandle, hCMFormService, hModelWorkspaceModel, hField, hFieldProperty, ZBool(hSelected), ZBool(hExclusive));
}

bool TCCZelmora::modelWorkspaceFormBulkEditGetFieldIsPrimaryKey(void *hCMFormService, void *hModelWorkspaceModel, void *hField)
{
    return callBool(kor::modelWorkspaceFormBulkEditGetFieldIsPrimaryKey, FCCHandle, hCMFormService, hModelWorkspaceModel, hField);
}

qint32 TCCZelmora::modelWorkspaceFormBulkEditObtainModifiedFieldCount(void *hCMFormService, void *hModelWorkspaceModel)
{
    return call(kor::modelWorkspaceFormBulkEditObtainModifiedFieldCount, FCCHandle, hCMFormService, hModelWorkspaceModel);
}

void TCCZelmora::modelWorkspaceFormRemoveModelTableChild(void *hCMFormService, void *hModelWorkspaceModel, void *hTableChildHandle)
{
    return call(kor::modelWorkspaceFormRemoveModelTableChild, FCCHandle, hCMFormService, hModelWorkspaceModel, hTableChildHandle);
}

void TCCZelmora::modelWorkspaceFormRenameModelTableChild(void *hCMFormService, void *hModelWorkspaceModel, void *hTableChildHandle, const QString &newName)
{
    return call(kor::modelWorkspaceFormRenameModelTableChild, FCCHandle, hCMFormService, hModelWorkspaceModel, hTableChildHandle, TextIn(newName));
}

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

void TCCZelmora::modelWorkspaceFormExportGlossary(void *hCMFormService, void *hModelWorkspaceGlossary, const QString &filePath)
{
    return call(kor::modelWorkspaceFormExportGlossary, FCCHandle, hCMFormService, hModelWorkspaceGlossary, TextIn(filePath));
}

void TCCZelmora::modelWorkspaceFormImportGlossary(void *hCMFormService, void *hModelWorkspaceGlossary, const QString &filePath)
{
    return call(kor::modelWorkspaceFormImportGlossary, FCCHandle, hCMFormService, hModelWorkspaceGlossary, TextIn(filePath));
}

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

void TCCZelmora::modelWorkspaceFormSaveGlossary(void *hCMFormService, void *hModelWorkspaceGlossary)
{
    return call(kor::modelWorkspaceFormSaveGlossary, FCCHandle, hCMFormService, hModelWorkspaceGlossary);
}

void TCCZelmora::modelWorkspaceFormSetCurrentModelForAddObject(void *hCMFormService, void *hModelWorkspaceDiagram, void *hModelWorkspaceModel)
{
    return call(kor::modelWorkspaceFormSetCurrentModelForAddObject, FCCHandle, hCMFormService, hModelWorkspaceDiagram, hModelWorkspaceModel);
}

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

void *TCCZelmora::modelWorkspaceFormObtainMVDiagram(void *hCMFormService, void *hModelWorkspaceDiagram)
{
    return call(kor::modelWorkspaceFormObtainMVDiagram, FCCHandle, hCMFormService, hModelWorkspaceDiagram);
}

void TCCZelmora::modelWorkspaceFormSaveDiagramView(void *hCMFormService, void *hModelWorkspaceObject, void *vfControl)
{
    return call(kor::modelWorkspaceFormSaveDiagramView, FCCHandle, hCMFormService, hModelWorkspaceObject, vfControl);
}

void TCCZelmora::modelWorkspaceFormRestoreDiagramView(void *hCMFormService, void *hModelWorkspaceObject, void *vfControl)
{
    return call(kor::modelWorkspaceFormRestoreDiagramView, FCCHandle, hCMFormService, hModelWorkspaceObject, vfControl);
}

bool TCCZelmora::modelWorkspaceFormAfterSaveDataDictionary(void *hCMFormService, void *hOldObject, void *hNewObject)
{
    return callBool(kor::modelWorkspaceFormAfterSaveDataDictionary, FCCHandle, hCMFormService, hOldObject, hNewObject);
}

QString TCCZelmora::modelWorkspaceFormObtainNewWorkspaceObjectName(void *hCMFormService, libkorInterface::TCMObjectType objectType)
{
    return guardedText(kor::modelWorkspaceFormObtainNewWorkspaceObjectName, FCCHandle, hCMFormService, std::uint32_t(objectType), result);
}

QString TCCZelmora::modelWorkspaceFormObtainAvailableWorkspaceModelNameByInfo(void *hCMFormService, libkorInterface::TCCConnType connType, qint32 serverVersion, qint32 serviceProvider)
{
    return guardedText(kor::modelWorkspaceFormObtainAvailableWorkspaceModelNameByInfo, FCCHandle, hCMFormService, std::uint32_t(connType), serverVersion, serviceProvider, result);
}

QString TCCZelmora::modelWorkspaceFormObtainModelWorkspaceHashedPath(void *hCMFormService)
{
    return guardedText(kor::modelWorkspaceFormObtainModelWorkspaceHashedPath, FCCHandle, hCMFormService, result);
}

QString TCCZelmora::modelWorkspaceFormObtainSnapshotPath(void *hCMFormService, void *hModelWorkspaceObject)
{
    return guardedText(kor::modelWorkspaceFormObtainSnapshotPath, FCCHandle, hCMFormService, hModelWorkspaceObject, result);
}

void TCCZelmora::modelWorkspaceFormResetUndoRedo(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormResetUndoRedo, FCCHandle, hCMFormService);
}

bool TCCZelmora::modelWorkspaceFormUndo(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceFormUndo, FCCHandle, hCMFormService);
}

bool TCCZelmora::modelWorkspaceFormRedo(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceFormRedo, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormBeginUndoSession(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormBeginUndoSession, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormEndUndoSession(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormEndUndoSession, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormNotifyActionBegin(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormNotifyActionBegin, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceFormNotifyActionDone(void *hCMFormService)
{
    return call(kor::modelWorkspaceFormNotifyActionDone, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceImportFromDatabaseFormSetImportFromDatabaseType(void *hCMFormService, qint32 useCaseType)
{
    return call(kor::modelWorkspaceImportFromDatabaseFormSetImportFromDatabaseType, FCCHandle, hCMFormService, useCaseType);
}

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

void TCCZelmora::compareModelWorkspaceFormCompareModelWorkspaceWithPair(void *hCMFormService)
{
    return call(kor::compareModelWorkspaceFormCompareModelWorkspaceWithPair, FCCHandle, hCMFormService);
}

void TCCZelmora::compareModelWorkspaceFormCompareModelWorkspace(void *hCMFormService)
{
    return call(kor::compareModelWorkspaceFormCompareModelWorkspace, FCCHandle, hCMFormService);
}

void TCCZelmora::compareModelWorkspaceFormUpdateCheckedState(void *hCMFormService, void *displayInfo, void *childResult, bool checked)
{
    return call(kor::compareModelWorkspaceFormUpdateCheckedState, FCCHandle, hCMFormService, displayInfo, childResult, ZBool(checked));
}

void TCCZelmora::compareModelWorkspaceFormUpdateCompareModelWorkspaceResultCheckState(void *hCMFormService, void *modelResult, void *childResult, qint32 checked)
{
    return call(kor::compareModelWorkspaceFormUpdateCompareModelWorkspaceResultCheckState, FCCHandle, hCMFormService, modelResult, childResult, checked);
}

qint32 TCCZelmora::compareModelWorkspaceFormGetSelectedObjectCount(void *hCMFormService, void *childResult)
{
    return call(kor::compareModelWorkspaceFormGetSelectedObjectCount, FCCHandle, hCMFormService, childResult);
}

void TCCZelmora::compareModelWorkspaceFormCustomMapping(void *hCMFormService, void *childResult, void *schema)
{
    return call(kor::compareModelWorkspaceFormCustomMapping, FCCHandle, hCMFormService, childResult, schema);
}

void TCCZelmora::compareModelWorkspaceFormCustomMappingForModel(void *hCMFormService, void *modelResult, void *model)
{
    return call(kor::compareModelWorkspaceFormCustomMappingForModel, FCCHandle, hCMFormService, modelResult, model);
}

void TCCZelmora::compareModelWorkspaceFormSyncModelWorkspace(void *hCMFormService)
{
    return call(kor::compareModelWorkspaceFormSyncModelWorkspace, FCCHandle, hCMFormService);
}

void *TCCZelmora::modelWorkspaceImportObtainFlowControllerCSRef(void *hCMFormService)
{
    return call(kor::modelWorkspaceImportObtainFlowControllerCSRef, FCCHandle, hCMFormService);
}

void TCCZelmora::modelImportVerifySupportOptions(void *hCMFormService)
{
    return call(kor::modelImportVerifySupportOptions, FCCHandle, hCMFormService);
}

void TCCZelmora::modelWorkspaceImportPrepareStart(void *hCMFormService)
{
    return call(kor::modelWorkspaceImportPrepareStart, FCCHandle, hCMFormService);
}

void TCCZelmora::modelImportSetTrgModelWorkspaceDiagram(void *hCMFormService, void *hModelWorkspaceDiagram)
{
    return call(kor::modelImportSetTrgModelWorkspaceDiagram, FCCHandle, hCMFormService, hModelWorkspaceDiagram);
}

bool TCCZelmora::modelWorkspaceImportConvertAndImportObjects(void *hCMFormService)
{
    return callBool(kor::modelWorkspaceImportConvertAndImportObjects, FCCHandle, hCMFormService);
}
