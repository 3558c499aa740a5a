#include "CMSchema.h"

#include "CMListAccess.h"

TCMSchema::TCMSchema() = default;
TCMSchema::~TCMSchema() = default;

quint32 TCMSchema::getAggregateCount() { return CMListCount(*this, FAggregatePropertyIndex); }
void *TCMSchema::getAggregateAtIndex(qint32 index) { return CMListItem(*this, FAggregatePropertyIndex, index); }
quint32 TCMSchema::getAggregationPipelineCount() { return CMListCount(*this, FAggregationPipelinePropertyIndex); }
void *TCMSchema::getAggregationPipelineAtIndex(qint32 index) { return CMListItem(*this, FAggregationPipelinePropertyIndex, index); }
quint32 TCMSchema::getAggregationPipelineExportProfileCount() { return CMListCount(*this, FAggregationPipelineProfilePropertyIndex); }
void *TCMSchema::getAggregationPipelineExportProfileAtIndex(qint32 index) { return CMListItem(*this, FAggregationPipelineProfilePropertyIndex, index); }
quint32 TCMSchema::getAggregationPipelineVirtualGroupCount() { return CMListCount(*this, FAggregationPipelineVirtualGroupPropertyIndex); }
void *TCMSchema::getAggregationPipelineVirtualGroupAtIndex(qint32 index) { return CMListItem(*this, FAggregationPipelineVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getBackupCount() { return CMListCount(*this, FBackupPropertyIndex); }
void *TCMSchema::getBackupAtIndex(qint32 index) { return CMListItem(*this, FBackupPropertyIndex, index); }
quint32 TCMSchema::getBackupProfileCount() { return CMListCount(*this, FBackupProfilePropertyIndex); }
void *TCMSchema::getBackupProfileAtIndex(qint32 index) { return CMListItem(*this, FBackupProfilePropertyIndex, index); }
quint32 TCMSchema::getBackupVGroupCount() { return CMListCount(*this, FBackupVirtualGroupPropertyIndex); }
void *TCMSchema::getBackupVGroupAtIndex(qint32 index) { return CMListItem(*this, FBackupVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getConversionCount() { return CMListCount(*this, FConversionPropertyIndex); }
void *TCMSchema::getConversionAtIndex(qint32 index) { return CMListItem(*this, FConversionPropertyIndex, index); }
quint32 TCMSchema::getDatabaseLinkCount() { return CMListCount(*this, FDatabaseLinkPropertyIndex); }
void *TCMSchema::getDatabaseLinkAtIndex(qint32 index) { return CMListItem(*this, FDatabaseLinkPropertyIndex, index); }
quint32 TCMSchema::getDomainCount() { return CMListCount(*this, FDomainPropertyIndex); }
void *TCMSchema::getDomainAtIndex(qint32 index) { return CMListItem(*this, FDomainPropertyIndex, index); }
quint32 TCMSchema::getEventCount() { return CMListCount(*this, FEventPropertyIndex); }
void *TCMSchema::getEventAtIndex(qint32 index) { return CMListItem(*this, FEventPropertyIndex, index); }
quint32 TCMSchema::getEventVGroupCount() { return CMListCount(*this, FEventVirtualGroupPropertyIndex); }
void *TCMSchema::getEventVGroupAtIndex(qint32 index) { return CMListItem(*this, FEventVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getFunctionCount() { return CMListCount(*this, FFunctionPropertyIndex); }
void *TCMSchema::getFunctionAtIndex(qint32 index) { return CMListItem(*this, FFunctionPropertyIndex, index); }
quint32 TCMSchema::getFunctionVGroupCount() { return CMListCount(*this, FFunctionVirtualGroupPropertyIndex); }
void *TCMSchema::getFunctionVGroupAtIndex(qint32 index) { return CMListItem(*this, FFunctionVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getGridFSsCount() { return CMListCount(*this, FGridFSPropertyIndex); }
void *TCMSchema::getGridFSAtIndex(qint32 index) { return CMListItem(*this, FGridFSPropertyIndex, index); }
quint32 TCMSchema::getGridFSVGroupCount() { return CMListCount(*this, FGridFSVirtualGroupPropertyIndex); }
void *TCMSchema::getGridFSVGroupAtIndex(qint32 index) { return CMListItem(*this, FGridFSVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getIndexCount() { return CMListCount(*this, FIndexPropertyIndex); }
void *TCMSchema::getIndexAtIndex(qint32 index) { return CMListItem(*this, FIndexPropertyIndex, index); }
quint32 TCMSchema::getIndexVGroupCount() { return CMListCount(*this, FIndexVirtualGroupPropertyIndex); }
void *TCMSchema::getIndexVGroupAtIndex(qint32 index) { return CMListItem(*this, FIndexVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getJavaCount() { return CMListCount(*this, FJavaPropertyIndex); }
void *TCMSchema::getJavaAtIndex(qint32 index) { return CMListItem(*this, FJavaPropertyIndex, index); }
quint32 TCMSchema::getMapReduceCount() { return CMListCount(*this, FMapReducePropertyIndex); }
void *TCMSchema::getMapReduceAtIndex(qint32 index) { return CMListItem(*this, FMapReducePropertyIndex, index); }
quint32 TCMSchema::getMapReduceVGroupCount() { return CMListCount(*this, FMapReduceVirtualGroupPropertyIndex); }
void *TCMSchema::getMapReduceVGroupAtIndex(qint32 index) { return CMListItem(*this, FMapReduceVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getMaterializedViewCount() { return CMListCount(*this, FMaterializedViewPropertyIndex); }
void *TCMSchema::getMaterializedViewAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewPropertyIndex, index); }
quint32 TCMSchema::getMaterializedViewExportProfileCount() { return CMListCount(*this, FMaterializedViewExportProfilePropertyIndex); }
void *TCMSchema::getMaterializedViewExportProfileAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewExportProfilePropertyIndex, index); }
quint32 TCMSchema::getMaterializedViewVGroupCount() { return CMListCount(*this, FMaterializedViewVirtualGroupPropertyIndex); }
void *TCMSchema::getMaterializedViewVGroupAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getMaterializedViewLogCount() { return CMListCount(*this, FMaterializedViewLogPropertyIndex); }
void *TCMSchema::getMaterializedViewLogAtIndex(qint32 index) { return CMListItem(*this, FMaterializedViewLogPropertyIndex, index); }
quint32 TCMSchema::getOperatorCount() { return CMListCount(*this, FOperatorPropertyIndex); }
void *TCMSchema::getOperatorAtIndex(qint32 index) { return CMListItem(*this, FOperatorPropertyIndex, index); }
quint32 TCMSchema::getOperatorClassCount() { return CMListCount(*this, FOperatorClassPropertyIndex); }
void *TCMSchema::getOperatorClassAtIndex(qint32 index) { return CMListItem(*this, FOperatorClassPropertyIndex, index); }
quint32 TCMSchema::getPackageCount() { return CMListCount(*this, FPackagePropertyIndex); }
void *TCMSchema::getPackageAtIndex(qint32 index) { return CMListItem(*this, FPackagePropertyIndex, index); }
quint32 TCMSchema::getRecycleBinObjectCount() { return CMListCount(*this, FRecycleBinObjectPropertyIndex); }
void *TCMSchema::getRecycleBinObjectAtIndex(qint32 index) { return CMListItem(*this, FRecycleBinObjectPropertyIndex, index); }
quint32 TCMSchema::getReportCount() { return CMListCount(*this, FReportPropertyIndex); }
void *TCMSchema::getReportAtIndex(qint32 index) { return CMListItem(*this, FReportPropertyIndex, index); }
quint32 TCMSchema::getReportVGroupCount() { return CMListCount(*this, FReportVirtualGroupPropertyIndex); }
void *TCMSchema::getReportVGroupAtIndex(qint32 index) { return CMListItem(*this, FReportVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getSchemaRoleCount() { return CMListCount(*this, FSchemaRolePropertyIndex); }
void *TCMSchema::getSchemaRoleAtIndex(qint32 index) { return CMListItem(*this, FSchemaRolePropertyIndex, index); }
quint32 TCMSchema::getSchemaUserCount() { return CMListCount(*this, FSchemaUserPropertyIndex); }
void *TCMSchema::getSchemaUserAtIndex(qint32 index) { return CMListItem(*this, FSchemaUserPropertyIndex, index); }
quint32 TCMSchema::getSequenceCount() { return CMListCount(*this, FSequencePropertyIndex); }
void *TCMSchema::getSequenceAtIndex(qint32 index) { return CMListItem(*this, FSequencePropertyIndex, index); }
quint32 TCMSchema::getSynonymCount() { return CMListCount(*this, FSynonymPropertyIndex); }
void *TCMSchema::getSynonymAtIndex(qint32 index) { return CMListItem(*this, FSynonymPropertyIndex, index); }
quint32 TCMSchema::getTableCount() { return CMListCount(*this, FTablePropertyIndex); }
void *TCMSchema::getTableAtIndex(qint32 index) { return CMListItem(*this, FTablePropertyIndex, index); }
quint32 TCMSchema::getTableProfileCount() { return CMListCount(*this, FTableProfilePropertyIndex); }
void *TCMSchema::getTableProfileAtIndex(qint32 index) { return CMListItem(*this, FTableProfilePropertyIndex, index); }
quint32 TCMSchema::getTableDefaultProfileCount() { return CMListCount(*this, FTableDefaultProfilePropertyIndex); }
void *TCMSchema::getTableDefaultProfileAtIndex(qint32 index) { return CMListItem(*this, FTableDefaultProfilePropertyIndex, index); }
quint32 TCMSchema::getTableImportProfileCount() { return CMListCount(*this, FTableImportProfilePropertyIndex); }
void *TCMSchema::getTableImportProfileAtIndex(qint32 index) { return CMListItem(*this, FTableImportProfilePropertyIndex, index); }
quint32 TCMSchema::getTableExportProfileCount() { return CMListCount(*this, FTableExportProfilePropertyIndex); }
void *TCMSchema::getTableExportProfileAtIndex(qint32 index) { return CMListItem(*this, FTableExportProfilePropertyIndex, index); }
quint32 TCMSchema::getTableSchemaAnalysisProfileCount() { return CMListCount(*this, FTableSchemaAnalysisProfilePropertyIndex); }
void *TCMSchema::getTableSchemaAnalysisProfileAtIndex(qint32 index) { return CMListItem(*this, FTableSchemaAnalysisProfilePropertyIndex, index); }
quint32 TCMSchema::getTableVGroupCount() { return CMListCount(*this, FTableVirtualGroupPropertyIndex); }
void *TCMSchema::getTableVGroupAtIndex(qint32 index) { return CMListItem(*this, FTableVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getDroppedTableCount() { return CMListCount(*this, FDroppedTablePropertyIndex); }
void *TCMSchema::getDroppedTableAtIndex(qint32 index) { return CMListItem(*this, FDroppedTablePropertyIndex, index); }
quint32 TCMSchema::getTriggerCount() { return CMListCount(*this, FTriggerPropertyIndex); }
void *TCMSchema::getTriggerAtIndex(qint32 index) { return CMListItem(*this, FTriggerPropertyIndex, index); }
quint32 TCMSchema::getTriggerVGroupCount() { return CMListCount(*this, FTriggerVirtualGroupPropertyIndex); }
void *TCMSchema::getTriggerVGroupAtIndex(qint32 index) { return CMListItem(*this, FTriggerVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getTypeCount() { return CMListCount(*this, FTypePropertyIndex); }
void *TCMSchema::getTypeAtIndex(qint32 index) { return CMListItem(*this, FTypePropertyIndex, index); }
quint32 TCMSchema::getViewCount() { return CMListCount(*this, FViewPropertyIndex); }
void *TCMSchema::getViewAtIndex(qint32 index) { return CMListItem(*this, FViewPropertyIndex, index); }
quint32 TCMSchema::getViewExportProfileCount() { return CMListCount(*this, FViewExportProfilePropertyIndex); }
void *TCMSchema::getViewExportProfileAtIndex(qint32 index) { return CMListItem(*this, FViewExportProfilePropertyIndex, index); }
quint32 TCMSchema::getViewSchemaAnalysisProfileCount() { return CMListCount(*this, FViewSchemaAnalysisProfilePropertyIndex); }
void *TCMSchema::getViewSchemaAnalysisProfileAtIndex(qint32 index) { return CMListItem(*this, FViewSchemaAnalysisProfilePropertyIndex, index); }
quint32 TCMSchema::getViewVGroupCount() { return CMListCount(*this, FViewVirtualGroupPropertyIndex); }
void *TCMSchema::getViewVGroupAtIndex(qint32 index) { return CMListItem(*this, FViewVirtualGroupPropertyIndex, index); }
quint32 TCMSchema::getXMLSchemaCount() { return CMListCount(*this, FXMLSchemaPropertyIndex); }
void *TCMSchema::getXMLSchemaAtIndex(qint32 index) { return CMListItem(*this, FXMLSchemaPropertyIndex, index); }

TCMSchema_SQLITE::TCMSchema_SQLITE()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FQueriesPropertyIndex = 3;
    FQueriesExportProfilesPropertyIndex = 9;
    FQueriesVGroupsPropertyIndex = 6;
    FBackupPropertyIndex = 4;
    FBackupProfilePropertyIndex = 22;
    FBackupVirtualGroupPropertyIndex = 7;
    FIndexPropertyIndex = 17;
    FIndexVirtualGroupPropertyIndex = 25;
    FReportPropertyIndex = 5;
    FReportVirtualGroupPropertyIndex = 8;
    FTablePropertyIndex = 15;
    FTableProfilePropertyIndex = 10;
    FTableDefaultProfilePropertyIndex = 11;
    FTableImportProfilePropertyIndex = 19;
    FTableExportProfilePropertyIndex = 20;
    FTableVirtualGroupPropertyIndex = 23;
    FTriggerPropertyIndex = 18;
    FTriggerVirtualGroupPropertyIndex = 26;
    FViewPropertyIndex = 16;
    FViewExportProfilePropertyIndex = 21;
    FViewVirtualGroupPropertyIndex = 24;
}

void TCMSchema_SQLITE::fetchProperties()
{
    TCMSchema::fetchProperties();
    FIsMainDatabase_Cache = readBool(12, -1);
}
