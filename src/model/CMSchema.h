// TCMSchema: the model object of a schema (for SQLite, MySQL and the like,
// what the system calls a database), a holder of tables, views and the other
// objects of one schema, with one locked list of core handles per kind of
// child, of user folder and of saved profile, and the list of dropped
// tables. TCMSchema binds no property; each system's class binds the
// numbers its core objects have.
#pragma once

#include "CMHolder.h"

class TCMSchema : public TCMHolder {
public:
    TCMSchema();
    ~TCMSchema() override;

    TThreadList<void *> &AggregateList() { return FAggregateList; }
    TThreadList<void *> &AggregationPipelineList() { return FAggregationPipelineList; }
    TThreadList<void *> &AggregationPipelineProfileList() { return FAggregationPipelineProfileList; }
    TThreadList<void *> &AggregationPipelineVirtualGroupList() { return FAggregationPipelineVirtualGroupList; }
    TThreadList<void *> &BackupList() { return FBackupList; }
    TThreadList<void *> &BackupProfileList() { return FBackupProfileList; }
    TThreadList<void *> &BackupVirtualGroupList() { return FBackupVirtualGroupList; }
    TThreadList<void *> &ConversionList() { return FConversionList; }
    TThreadList<void *> &DatabaseLinkList() { return FDatabaseLinkList; }
    TThreadList<void *> &DomainList() { return FDomainList; }
    TThreadList<void *> &EventList() { return FEventList; }
    TThreadList<void *> &EventVirtualGroupList() { return FEventVirtualGroupList; }
    TThreadList<void *> &FunctionList() { return FFunctionList; }
    TThreadList<void *> &FunctionVirtualGroupList() { return FFunctionVirtualGroupList; }
    TThreadList<void *> &GridFSList() { return FGridFSList; }
    TThreadList<void *> &GridFSVirtualGroupList() { return FGridFSVirtualGroupList; }
    TThreadList<void *> &IndexList() { return FIndexList; }
    TThreadList<void *> &IndexVirtualGroupList() { return FIndexVirtualGroupList; }
    TThreadList<void *> &JavaList() { return FJavaList; }
    TThreadList<void *> &MapReduceList() { return FMapReduceList; }
    TThreadList<void *> &MapReduceVirtualGroupList() { return FMapReduceVirtualGroupList; }
    TThreadList<void *> &MaterializedViewList() { return FMaterializedViewList; }
    TThreadList<void *> &MaterializedViewExportProfileList() { return FMaterializedViewExportProfileList; }
    TThreadList<void *> &MaterializedViewVirtualGroupList() { return FMaterializedViewVirtualGroupList; }
    TThreadList<void *> &MaterializedViewLogList() { return FMaterializedViewLogList; }
    TThreadList<void *> &OperatorList() { return FOperatorList; }
    TThreadList<void *> &OperatorClassList() { return FOperatorClassList; }
    TThreadList<void *> &PackageList() { return FPackageList; }
    TThreadList<void *> &RecycleBinObjectList() { return FRecycleBinObjectList; }
    TThreadList<void *> &ReportList() { return FReportList; }
    TThreadList<void *> &ReportVirtualGroupList() { return FReportVirtualGroupList; }
    TThreadList<void *> &SchemaRoleList() { return FSchemaRoleList; }
    TThreadList<void *> &SchemaUserList() { return FSchemaUserList; }
    TThreadList<void *> &SequenceList() { return FSequenceList; }
    TThreadList<void *> &SynonymList() { return FSynonymList; }
    TThreadList<void *> &TableList() { return FTableList; }
    TThreadList<void *> &TableProfileList() { return FTableProfileList; }
    TThreadList<void *> &TableDefaultProfileList() { return FTableDefaultProfileList; }
    TThreadList<void *> &TableImportProfileList() { return FTableImportProfileList; }
    TThreadList<void *> &TableExportProfileList() { return FTableExportProfileList; }
    TThreadList<void *> &TableSchemaAnalysisProfileList() { return FTableSchemaAnalysisProfileList; }
    TThreadList<void *> &TableVirtualGroupList() { return FTableVirtualGroupList; }
    TThreadList<void *> &DroppedTableList() { return FDroppedTableList; }
    TThreadList<void *> &TriggerList() { return FTriggerList; }
    TThreadList<void *> &TriggerVirtualGroupList() { return FTriggerVirtualGroupList; }
    TThreadList<void *> &TypeList() { return FTypeList; }
    TThreadList<void *> &ViewList() { return FViewList; }
    TThreadList<void *> &ViewExportProfileList() { return FViewExportProfileList; }
    TThreadList<void *> &ViewSchemaAnalysisProfileList() { return FViewSchemaAnalysisProfileList; }
    TThreadList<void *> &ViewVirtualGroupList() { return FViewVirtualGroupList; }
    TThreadList<void *> &XMLSchemaList() { return FXMLSchemaList; }

    // The caller holds a bracket; an unbound list counts 0 and gives nil.
    virtual quint32 getAggregateCount();
    virtual void *getAggregateAtIndex(qint32 index);
    virtual quint32 getAggregationPipelineCount();
    virtual void *getAggregationPipelineAtIndex(qint32 index);
    virtual quint32 getAggregationPipelineExportProfileCount();
    virtual void *getAggregationPipelineExportProfileAtIndex(qint32 index);
    virtual quint32 getAggregationPipelineVirtualGroupCount();
    virtual void *getAggregationPipelineVirtualGroupAtIndex(qint32 index);
    virtual quint32 getBackupCount();
    virtual void *getBackupAtIndex(qint32 index);
    virtual quint32 getBackupProfileCount();
    virtual void *getBackupProfileAtIndex(qint32 index);
    virtual quint32 getBackupVGroupCount();
    virtual void *getBackupVGroupAtIndex(qint32 index);
    virtual quint32 getConversionCount();
    virtual void *getConversionAtIndex(qint32 index);
    virtual quint32 getDatabaseLinkCount();
    virtual void *getDatabaseLinkAtIndex(qint32 index);
    virtual quint32 getDomainCount();
    virtual void *getDomainAtIndex(qint32 index);
    virtual quint32 getEventCount();
    virtual void *getEventAtIndex(qint32 index);
    virtual quint32 getEventVGroupCount();
    virtual void *getEventVGroupAtIndex(qint32 index);
    virtual quint32 getFunctionCount();
    virtual void *getFunctionAtIndex(qint32 index);
    virtual quint32 getFunctionVGroupCount();
    virtual void *getFunctionVGroupAtIndex(qint32 index);
    virtual quint32 getGridFSsCount();
    virtual void *getGridFSAtIndex(qint32 index);
    virtual quint32 getGridFSVGroupCount();
    virtual void *getGridFSVGroupAtIndex(qint32 index);
    virtual quint32 getIndexCount();
    virtual void *getIndexAtIndex(qint32 index);
    virtual quint32 getIndexVGroupCount();
    virtual void *getIndexVGroupAtIndex(qint32 index);
    virtual quint32 getJavaCount();
    virtual void *getJavaAtIndex(qint32 index);
    virtual quint32 getMapReduceCount();
    virtual void *getMapReduceAtIndex(qint32 index);
    virtual quint32 getMapReduceVGroupCount();
    virtual void *getMapReduceVGroupAtIndex(qint32 index);
    virtual quint32 getMaterializedViewCount();
    virtual void *getMaterializedViewAtIndex(qint32 index);
    virtual quint32 getMaterializedViewExportProfileCount();
    virtual void *getMaterializedViewExportProfileAtIndex(qint32 index);
    virtual quint32 getMaterializedViewVGroupCount();
    virtual void *getMaterializedViewVGroupAtIndex(qint32 index);
    virtual quint32 getMaterializedViewLogCount();
    virtual void *getMaterializedViewLogAtIndex(qint32 index);
    virtual quint32 getOperatorCount();
    virtual void *getOperatorAtIndex(qint32 index);
    virtual quint32 getOperatorClassCount();
    virtual void *getOperatorClassAtIndex(qint32 index);
    virtual quint32 getPackageCount();
    virtual void *getPackageAtIndex(qint32 index);
    virtual quint32 getRecycleBinObjectCount();
    virtual void *getRecycleBinObjectAtIndex(qint32 index);
    virtual quint32 getReportCount();
    virtual void *getReportAtIndex(qint32 index);
    virtual quint32 getReportVGroupCount();
    virtual void *getReportVGroupAtIndex(qint32 index);
    virtual quint32 getSchemaRoleCount();
    virtual void *getSchemaRoleAtIndex(qint32 index);
    virtual quint32 getSchemaUserCount();
    virtual void *getSchemaUserAtIndex(qint32 index);
    virtual quint32 getSequenceCount();
    virtual void *getSequenceAtIndex(qint32 index);
    virtual quint32 getSynonymCount();
    virtual void *getSynonymAtIndex(qint32 index);
    virtual quint32 getTableCount();
    virtual void *getTableAtIndex(qint32 index);
    virtual quint32 getTableProfileCount();
    virtual void *getTableProfileAtIndex(qint32 index);
    virtual quint32 getTableDefaultProfileCount();
    virtual void *getTableDefaultProfileAtIndex(qint32 index);
    virtual quint32 getTableImportProfileCount();
    virtual void *getTableImportProfileAtIndex(qint32 index);
    virtual quint32 getTableExportProfileCount();
    virtual void *getTableExportProfileAtIndex(qint32 index);
    virtual quint32 getTableSchemaAnalysisProfileCount();
    virtual void *getTableSchemaAnalysisProfileAtIndex(qint32 index);
    virtual quint32 getTableVGroupCount();
    virtual void *getTableVGroupAtIndex(qint32 index);
    virtual quint32 getDroppedTableCount();
    virtual void *getDroppedTableAtIndex(qint32 index);
    virtual quint32 getTriggerCount();
    virtual void *getTriggerAtIndex(qint32 index);
    virtual quint32 getTriggerVGroupCount();
    virtual void *getTriggerVGroupAtIndex(qint32 index);
    virtual quint32 getTypeCount();
    virtual void *getTypeAtIndex(qint32 index);
    virtual quint32 getViewCount();
    virtual void *getViewAtIndex(qint32 index);
    virtual quint32 getViewExportProfileCount();
    virtual void *getViewExportProfileAtIndex(qint32 index);
    virtual quint32 getViewSchemaAnalysisProfileCount();
    virtual void *getViewSchemaAnalysisProfileAtIndex(qint32 index);
    virtual quint32 getViewVGroupCount();
    virtual void *getViewVGroupAtIndex(qint32 index);
    virtual quint32 getXMLSchemaCount();
    virtual void *getXMLSchemaAtIndex(qint32 index);

protected:
    TThreadList<void *> FAggregateList;
    TThreadList<void *> FAggregationPipelineList;
    TThreadList<void *> FAggregationPipelineProfileList;
    TThreadList<void *> FAggregationPipelineVirtualGroupList;
    TThreadList<void *> FBackupList;
    TThreadList<void *> FBackupProfileList;
    TThreadList<void *> FBackupVirtualGroupList;
    TThreadList<void *> FConversionList;
    TThreadList<void *> FDatabaseLinkList;
    TThreadList<void *> FDomainList;
    TThreadList<void *> FEventList;
    TThreadList<void *> FEventVirtualGroupList;
    TThreadList<void *> FFunctionList;
    TThreadList<void *> FFunctionVirtualGroupList;
    TThreadList<void *> FGridFSList;
    TThreadList<void *> FGridFSVirtualGroupList;
    TThreadList<void *> FIndexList;
    TThreadList<void *> FIndexVirtualGroupList;
    TThreadList<void *> FJavaList;
    TThreadList<void *> FMapReduceList;
    TThreadList<void *> FMapReduceVirtualGroupList;
    TThreadList<void *> FMaterializedViewList;
    TThreadList<void *> FMaterializedViewExportProfileList;
    TThreadList<void *> FMaterializedViewVirtualGroupList;
    TThreadList<void *> FMaterializedViewLogList;
    TThreadList<void *> FOperatorList;
    TThreadList<void *> FOperatorClassList;
    TThreadList<void *> FPackageList;
    TThreadList<void *> FRecycleBinObjectList;
    TThreadList<void *> FReportList;
    TThreadList<void *> FReportVirtualGroupList;
    TThreadList<void *> FSchemaRoleList;
    TThreadList<void *> FSchemaUserList;
    TThreadList<void *> FSequenceList;
    TThreadList<void *> FSynonymList;
    TThreadList<void *> FTableList;
    TThreadList<void *> FTableProfileList;
    TThreadList<void *> FTableDefaultProfileList;
    TThreadList<void *> FTableImportProfileList;
    TThreadList<void *> FTableExportProfileList;
    TThreadList<void *> FTableSchemaAnalysisProfileList;
    TThreadList<void *> FTableVirtualGroupList;
    TThreadList<void *> FDroppedTableList;
    TThreadList<void *> FTriggerList;
    TThreadList<void *> FTriggerVirtualGroupList;
    TThreadList<void *> FTypeList;
    TThreadList<void *> FViewList;
    TThreadList<void *> FViewExportProfileList;
    TThreadList<void *> FViewSchemaAnalysisProfileList;
    TThreadList<void *> FViewVirtualGroupList;
    TThreadList<void *> FXMLSchemaList;

    qint32 FAggregatePropertyIndex = -1;
    qint32 FAggregationPipelinePropertyIndex = -1;
    qint32 FAggregationPipelineProfilePropertyIndex = -1;
    qint32 FAggregationPipelineVirtualGroupPropertyIndex = -1;
    qint32 FBackupPropertyIndex = -1;
    qint32 FBackupProfilePropertyIndex = -1;
    qint32 FBackupVirtualGroupPropertyIndex = -1;
    qint32 FConversionPropertyIndex = -1;
    qint32 FDatabaseLinkPropertyIndex = -1;
    qint32 FDomainPropertyIndex = -1;
    qint32 FEventPropertyIndex = -1;
    qint32 FEventVirtualGroupPropertyIndex = -1;
    qint32 FFunctionPropertyIndex = -1;
    qint32 FFunctionVirtualGroupPropertyIndex = -1;
    qint32 FGridFSPropertyIndex = -1;
    qint32 FGridFSVirtualGroupPropertyIndex = -1;
    qint32 FIndexPropertyIndex = -1;
    qint32 FIndexVirtualGroupPropertyIndex = -1;
    qint32 FJavaPropertyIndex = -1;
    qint32 FMapReducePropertyIndex = -1;
    qint32 FMapReduceVirtualGroupPropertyIndex = -1;
    qint32 FMaterializedViewPropertyIndex = -1;
    qint32 FMaterializedViewExportProfilePropertyIndex = -1;
    qint32 FMaterializedViewVirtualGroupPropertyIndex = -1;
    qint32 FMaterializedViewLogPropertyIndex = -1;
    qint32 FOperatorPropertyIndex = -1;
    qint32 FOperatorClassPropertyIndex = -1;
    qint32 FPackagePropertyIndex = -1;
    qint32 FRecycleBinObjectPropertyIndex = -1;
    qint32 FReportPropertyIndex = -1;
    qint32 FReportVirtualGroupPropertyIndex = -1;
    qint32 FSchemaRolePropertyIndex = -1;
    qint32 FSchemaUserPropertyIndex = -1;
    qint32 FSequencePropertyIndex = -1;
    qint32 FSynonymPropertyIndex = -1;
    qint32 FTablePropertyIndex = -1;
    qint32 FTableProfilePropertyIndex = -1;
    qint32 FTableDefaultProfilePropertyIndex = -1;
    qint32 FTableImportProfilePropertyIndex = -1;
    qint32 FTableExportProfilePropertyIndex = -1;
    qint32 FTableSchemaAnalysisProfilePropertyIndex = -1;
    qint32 FTableVirtualGroupPropertyIndex = -1;
    qint32 FDroppedTablePropertyIndex = -1;
    qint32 FTriggerPropertyIndex = -1;
    qint32 FTriggerVirtualGroupPropertyIndex = -1;
    qint32 FTypePropertyIndex = -1;
    qint32 FViewPropertyIndex = -1;
    qint32 FViewExportProfilePropertyIndex = -1;
    qint32 FViewSchemaAnalysisProfilePropertyIndex = -1;
    qint32 FViewVirtualGroupPropertyIndex = -1;
    qint32 FXMLSchemaPropertyIndex = -1;
};

// The main or an attached database of an SQLite connection.
class TCMSchema_SQLITE : public TCMSchema {
public:
    TCMSchema_SQLITE();

    bool FIsMainDatabase_Cache = false;

    void fetchProperties() override;
};
