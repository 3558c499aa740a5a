// TCMSchema: the model object of a schema (for MySQL, MariaDB, SQLite,
// MongoDB and Redis what the system calls a database), a holder of tables,
// views and the other objects of one schema. It declares every child list
// any system has, each with a locked list of core handles that the
// child-list synchronisation fills and a count and at-index pair read
// through the system's binding (0 and nil without a core call where the
// system has no such list), and the schema's pictures and type text. Each
// system's numbers are a row of CMSchemaBindings.h, which its class hands to
// the constructor; the class adds its own schema properties and
// information-pane lines.
#pragma once

#include "CMHolder.h"

// A forward declaration is enough because the constructor takes the row by reference. The full
// definition is included by the implementation, so a change to the rows does not reach the users
// of this header.
struct TSchemaBindings;

class TCMSchema : public TCMHolder {
public:
    // The schema pictures and the UI text "Schema"; nothing bound.
    TCMSchema();
    ~TCMSchema() override;

    // The accessors return the list object itself, not a copy, so callers share it and work on it
    // under its own lock. These lists are filled separately from the count and at-index methods,
    // which ask the core object; the two can differ until the lists are synchronised.
    TThreadList<void *> &AggregateList() { return FAggregateList; }
    TThreadList<void *> &AggregationPipelineList() { return FAggregationPipelineList; }
    // The list name says Profile where the matching count pair and property field say
    // ExportProfile.
    TThreadList<void *> &AggregationPipelineProfileList() { return FAggregationPipelineProfileList; }
    TThreadList<void *> &AggregationPipelineVirtualGroupList() { return FAggregationPipelineVirtualGroupList; }
    TThreadList<void *> &BackupList() { return FBackupList; }
    TThreadList<void *> &BackupProfileList() { return FBackupProfileList; }
    // The lists spell out VirtualGroup, while most of the count pairs and property fields shorten
    // it to VGroup. Keep both spellings in mind when searching for all uses of one kind.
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
    // The plain, default, import, export and schema-analysis profiles of tables are five lists,
    // and none of them is a subset kept inside another.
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

    // The picture index of the open node, whatever the status.
    qint32 ImageIndexOpened() const { return FImageIndexOpenedPropertyIndex; }
    // Empty and ignored where the system binds none. The caller holds a
    // bracket.
    QString Charset();
    // Writes to the core object and leaves the character set cache of a system class alone, so the
    // cached text is out of date until the next fetchProperties.
    void setCharset(const QString &value);
    // Reads the core object each time. Code that has no bracket open should use the cache field of
    // the system class, where there is one.
    QString Collation();
    void setCollation(const QString &value);

    // Open and closing show the open pictures; closed and opening the
    // closed ones.
    qint32 GetImageIndex() override;
    // Returns the name of a picture, chosen by the same status rule as the picture index.
    QString GetImage64Str() override;
    // Neither the pane picture nor the type text changes with the status; both are fixed when the
    // object is built.
    QString GetImagePaneStr() override;
    QString GetObjectTypeString() override;

    // The caller holds a bracket; an unbound list counts 0 and gives nil.
    virtual quint32 getAggregateCount();
    // The result is an untyped handle of the core library, not a model object, and its kind
    // follows only from the method that was called. Keep count and item reads in one bracket so
    // that the index still fits the list.
    virtual void *getAggregateAtIndex(qint32 index);
    virtual quint32 getAggregationPipelineCount();
    virtual void *getAggregationPipelineAtIndex(qint32 index);
    virtual quint32 getAggregationPipelineExportProfileCount();
    virtual void *getAggregationPipelineExportProfileAtIndex(qint32 index);
    // Unlike the other virtual-group pairs, this one writes the words out in full.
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
    // The plural is part of the name here only; the item method is getGridFSAtIndex.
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
    // The methods are virtual, yet none of the system classes below overrides a pair. They differ
    // through the property numbers alone, which is the simpler place to adapt a system.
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
    // The schema pictures, then every number of the system's row, and a
    // database's pictures and type text where the row says so.
    explicit TCMSchema(const TSchemaBindings &bindings);
    // The pictures and type text of a database rather than a schema.
    void ShowAsDatabase();

    // One list for each kind of child, present in every schema object whatever the system. A kind
    // the system lacks has a list too, so code can walk all kinds without asking which system it
    // has.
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

    // -1 means not bound. The default matters for an object built without a row, which then reads
    // empty texts and ignores writes.
    qint32 FCharsetPropertyIndex = -1;
    qint32 FCollationPropertyIndex = -1;
    // Picture indexes, despite the names.
    qint32 FImageIndexOpenedPropertyIndex = 422;
    // These defaults are the schema pictures; ShowAsDatabase replaces them with 139 for open and
    // 137 for closed.
    qint32 FImageIndexClosedPropertyIndex = 421;
    // This and the next three texts have no default here. The default constructor fills them, and
    // since the row constructor delegates to it, no object is left with empty picture names.
    QString FImage64StrOpened;
    QString FImage64StrClosed;
    QString FImagePaneStr;
    // A copy taken when the object is built, so an existing object keeps the wording it started
    // with.
    QString FObjectTypeString;
    // From here on there is one number for each child list, -1 until a row is applied. The
    // constructor assigns them in this order through a positional tie, so a new field needs its
    // entry there as well; otherwise it stays -1 and its list always appears empty.
    qint32 FAggregatePropertyIndex = -1;
    qint32 FAggregationPipelinePropertyIndex = -1;
    qint32 FAggregationPipelineExportProfilePropertyIndex = -1;
    qint32 FAggregationPipelineVirtualGroupPropertyIndex = -1;
    qint32 FBackupPropertyIndex = -1;
    qint32 FBackupProfilePropertyIndex = -1;
    qint32 FBackupVGroupPropertyIndex = -1;
    qint32 FConversionPropertyIndex = -1;
    qint32 FDatabaseLinkPropertyIndex = -1;
    qint32 FDomainPropertyIndex = -1;
    qint32 FEventPropertyIndex = -1;
    qint32 FEventVGroupPropertyIndex = -1;
    qint32 FFunctionPropertyIndex = -1;
    qint32 FFunctionVGroupPropertyIndex = -1;
    qint32 FGridFSPropertyIndex = -1;
    qint32 FGridFSVGroupPropertyIndex = -1;
    qint32 FIndexPropertyIndex = -1;
    qint32 FIndexVGroupPropertyIndex = -1;
    qint32 FJavaPropertyIndex = -1;
    qint32 FMapReducePropertyIndex = -1;
    qint32 FMapReduceVGroupPropertyIndex = -1;
    qint32 FMaterializedViewPropertyIndex = -1;
    qint32 FMaterializedViewExportProfilePropertyIndex = -1;
    qint32 FMaterializedViewVGroupPropertyIndex = -1;
    qint32 FMaterializedViewLogPropertyIndex = -1;
    qint32 FOperatorPropertyIndex = -1;
    qint32 FOperatorClassPropertyIndex = -1;
    qint32 FPackagePropertyIndex = -1;
    qint32 FRecycleBinObjectPropertyIndex = -1;
    qint32 FReportPropertyIndex = -1;
    qint32 FReportVGroupPropertyIndex = -1;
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
    qint32 FTableVGroupPropertyIndex = -1;
    qint32 FDroppedTablePropertyIndex = -1;
    qint32 FTriggerPropertyIndex = -1;
    qint32 FTriggerVGroupPropertyIndex = -1;
    qint32 FTypePropertyIndex = -1;
    qint32 FViewPropertyIndex = -1;
    qint32 FViewExportProfilePropertyIndex = -1;
    qint32 FViewSchemaAnalysisProfilePropertyIndex = -1;
    qint32 FViewVGroupPropertyIndex = -1;
    qint32 FXMLSchemaPropertyIndex = -1;
};
// ---- The systems' schema classes

class TCMSchema_MARIADB : public TCMSchema {
public:
    // Passes the system's row to the protected constructor. The row is what makes the inherited
    // lists, names and texts work for this system.
    TCMSchema_MARIADB();
    // Empty until fetchProperties has run. The information pane is given the address of this field
    // and the next, so they must remain members of the object.
    QString FCharset_Cache;
    QString FCollation_Cache;
    // Character set and collation, and their information keys.
    void fetchProperties() override;
    // Present in the classes that register information keys in fetchProperties, and absent from
    // the others.
    void getObjectInfo(StringObjectList &AInfo) override;
};

// Property numbers from 12 upwards belong to the single system. Here 12 is the virtual flag, while
// PostgreSQL keeps the owner there and Redis the number of keys, so numbers cannot be carried from
// one class to another.
class TCMSchema_MONGODB : public TCMSchema {
public:
    TCMSchema_MONGODB();
    // Copy of IsVirtual from the last refresh, readable without a core call; false before the
    // first one.
    bool FIsVirtual_Cache = false;
    bool IsVirtual() { return GetBoolProp(12); }
    bool IsSystemItem() { return GetBoolProp(13); }
    // Refreshes both flags after the base properties. The system flag goes into an inherited
    // field.
    void fetchProperties() override;
};

// Same members and same keys as the MariaDB class, but bound through a row of its own, so the two
// systems can number their lists differently.
class TCMSchema_MYSQL : public TCMSchema {
public:
    TCMSchema_MYSQL();
    QString FCharset_Cache;
    QString FCollation_Cache;
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
};

// Adds no properties of its own; everything it offers beyond the base comes from its row.
class TCMSchema_ODBC : public TCMSchema {
public:
    TCMSchema_ODBC();
};

// Its single extra property tells whether the schema belongs to the current user, and it is not
// shown in the information pane.
class TCMSchema_ORA : public TCMSchema {
public:
    TCMSchema_ORA();
    // The schema is the signed-in user's own.
    bool FIsCurrentUser_Cache = false;
    // Asks the core object and so needs the bracket; FIsCurrentUser_Cache holds the answer of the
    // last refresh.
    bool getIsCurrentUser() { return readBool(12, -1); }
    void fetchProperties() override;
};

// Besides its own properties it supplies the OID twice: as text for the information pane and as a
// number through GetOID.
class TCMSchema_PGSQL : public TCMSchema {
public:
    TCMSchema_PGSQL();
    // The four texts are copies from the last refresh. The setters below write to the core object
    // without touching them, so refresh after a change before showing them.
    QString FComment_Cache;
    QString FOwner_Cache;
    QString FCharset_Cache;
    QString FCollation_Cache;
    // Read as unsigned, since an OID can exceed the signed 32-bit range.
    quint32 OID() { return GetUIntProp(15); }
    void setOID(quint32 value) { SetUIntProp(15, value); }
    bool IsSystemItem() { return GetBoolProp(16); }
    QString Owner() { return GetStringProp(12); }
    void setOwner(const QString &value) { SetStringProp(12, value); }
    QString Comment() { return GetStringProp(14); }
    void setComment(const QString &value) { SetStringProp(14, value); }
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // The OID as an unsigned number without separators.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // Answers from the cache and therefore needs no bracket, but it gives 0 until fetchProperties
    // has run.
    quint32 GetOID() override { return FOID_Cache; }

protected:
    // Its address is registered under key 15 and read back as a quint32. Changing the type here
    // means changing the cast in formatToStringHandle too.
    quint32 FOID_Cache = 0;
};

// Holds figures about the database's keys instead of descriptive texts; character set, owner and
// comment have no cache here.
class TCMSchema_REDIS : public TCMSchema {
public:
    TCMSchema_REDIS();
    // The three figures are 64-bit, and formatToStringHandle reads the third one back through an
    // untyped pointer, so its type must match the cast there.
    quint64 FKeysCount_Cache = 0;
    quint64 FExpiresCount_Cache = 0;
    // Milliseconds.
    quint64 FAvgTTL_Cache = 0;
    // The flag is property 15 here because 12 to 14 are taken by the three figures.
    bool IsSystemItem() { return readBool(15, -1); }
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // Key 14: the average time to live in seconds, minutes, hours or days
    // with the milliseconds in brackets.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // That text for a number of milliseconds; empty for 0.
    static QString AverageTTLText(quint64 milliseconds);
};

// Most settings of this system are plain passes to the core object. The comment and the system
// flag are the only ones that a refresh copies into fields.
class TCMSchema_SNOWFLAKE : public TCMSchema {
public:
    TCMSchema_SNOWFLAKE();
    bool IsSystemItem() { return GetBoolProp(12); }
    // The properties numbered 28 to 38 have no cache, so each read goes to the core object inside
    // the caller's bracket, and a value just written is not hidden by an older copy.
    bool IsTransient() { return GetBoolProp(28); }
    void setIsTransient(bool value) { SetBoolProp(28, value); }
    bool WithManagedAccess() { return GetBoolProp(29); }
    void setWithManagedAccess(bool value) { SetBoolProp(29, value); }
    // A whole number of days, passed on without a range check in either direction.
    qint32 DataRetentionTimeInDays() { return GetIntProp(30); }
    void setDataRetentionTimeInDays(qint32 value) { SetIntProp(30, value); }
    qint32 MaxDataExtensionTimeInDays() { return GetIntProp(31); }
    void setMaxDataExtensionTimeInDays(qint32 value) { SetIntProp(31, value); }
    QString ExternalVolume() { return GetStringProp(32); }
    void setExternalVolume(const QString &value) { SetStringProp(32, value); }
    QString CatalogIntegration() { return GetStringProp(33); }
    void setCatalogIntegration(const QString &value) { SetStringProp(33, value); }
    bool ReplaceInvalidCharacters() { return GetBoolProp(34); }
    void setReplaceInvalidCharacters(bool value) { SetBoolProp(34, value); }
    QString DefaultDDLCollation() { return GetStringProp(35); }
    void setDefaultDDLCollation(const QString &value) { SetStringProp(35, value); }
    QString LogLevel() { return GetStringProp(36); }
    void setLogLevel(const QString &value) { SetStringProp(36, value); }
    QString TraceLevel() { return GetStringProp(37); }
    void setTraceLevel(const QString &value) { SetStringProp(37, value); }
    QString StorageSerializationPolicy() { return GetStringProp(38); }
    void setStorageSerializationPolicy(const QString &value) { SetStringProp(38, value); }
    // Number 39 is both the property read here and the key under which the cached comment reaches
    // the information pane.
    QString Comment() { return GetStringProp(39); }
    void setComment(const QString &value) { SetStringProp(39, value); }
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;

protected:
    // Protected, unlike the comment cache of the PostgreSQL class; users of the class read
    // Comment() or the information pane.
    QString FComment_Cache;
};

// Its one property beyond the base is the owner.
class TCMSchema_DAMENG : public TCMSchema {
public:
    TCMSchema_DAMENG();
    // Filled by fetchProperties and registered under key 12. setOwner does not update it.
    QString FOwner_Cache;
    QString Owner() { return GetStringProp(12); }
    void setOwner(const QString &value) { SetStringProp(12, value); }
    void fetchProperties() override;
    void getObjectInfo(StringObjectList &AInfo) override;
};

// The main or an attached database of an SQLite connection.
class TCMSchema_SQLITE : public TCMSchema {
public:
    // The row decides whether the object shows database or schema pictures; nothing in this class
    // sets them.
    TCMSchema_SQLITE();
    // The file's main database, as opposed to an attached one.
    bool FIsMainDatabase_Cache = false;
    // Reads property 12 straight into FIsMainDatabase_Cache, which stays false until the first
    // refresh.
    void fetchProperties() override;
};

// Owner, system flag and comment use the numbers 12, 13 and 14, and none of them is registered for
// the information pane.
class TCMSchema_MSSQL : public TCMSchema {
public:
    TCMSchema_MSSQL();
    bool IsSystemItem() { return GetBoolProp(13); }
    QString Owner() { return GetStringProp(12); }
    void setOwner(const QString &value) { SetStringProp(12, value); }
    // Not cached: unlike in the PostgreSQL class, a refresh does not read it, so a caller needs a
    // bracket each time.
    QString Comment() { return GetStringProp(14); }
    void setComment(const QString &value) { SetStringProp(14, value); }
    // Stores only the system flag, in the field inherited from the base classes.
    void fetchProperties() override;
};
