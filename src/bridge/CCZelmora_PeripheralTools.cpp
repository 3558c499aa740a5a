// The members of the tool, debugger, query, maintenance and automation
// windows that no window of the program calls: each is one call of its
// entry.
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
