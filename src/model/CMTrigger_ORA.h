// The Oracle and Dameng triggers, and the elements of an Oracle trigger's
// ordering list (each names one other trigger by schema and name).
//
// An Oracle trigger covers table, view, schema and database triggers with
// their fire time, row events, DDL and database events, the columns of an
// update trigger, the referencing names, the ordering clause and the
// edition; its validity status chooses its icon and overlay. The Dameng
// trigger follows the same design with a subset. Nothing here raises.
#pragma once

#include "CMTrigger.h"

class TCMTriggerOrderingReference : public TCMBase {
public:
    QString SchemaName();
    void setSchemaName(const QString &value);
    QString TriggerName();
    void setTriggerName(const QString &value);

protected:
    qint32 FSchemaNamePropertyIndex = -1;
    qint32 FTriggerNamePropertyIndex = -1;
};

class TCMTriggerOrderingReference_ORA : public TCMTriggerOrderingReference {
public:
    TCMTriggerOrderingReference_ORA();
};

// "O.T" for a table or view trigger, "O" for a schema trigger, empty for a
// database trigger or any other type.
QString TriggerTargetText(qint32 triggerType, const QString &owner, const QString &table);

class TCMTrigger_ORA : public TCMTrigger {
public:
    // The numbers enumToString knows, and the keys of the composed texts.
    enum : qint32 {
        TriggerStatus_ORA = 4,
        TriggerType_ORA = 7,
        TriggerOrdering_ORA = 28,
        TriggerOrderingReferences_ORA = 29,
        TargetKey_ORA = 32,
        EventKey_ORA = 33,
    };

    TCMTrigger_ORA();

    qint32 FStatus_Cache = 0; // TCMOracleStatus
    QString FOwner_Cache;
    bool FDebug_Cache = false;
    qint32 FType_Cache = 0, FFireTime_Cache = 0;
    QString FFireDisplay_Cache;
    bool FIsDeleteEvent_Cache = false, FIsInsertEvent_Cache = false, FIsUpdateEvent_Cache = false;
    QString FUpdateColumnsString_Cache, FTriggerEventsString_Cache, FDDLEventsString_Cache,
        FDatabaseEventsString_Cache;
    QString FTableOwner_Cache, FTableName_Cache, FNestedColumnName_Cache, FReferencingOld_Cache,
        FReferencingNew_Cache, FReferencingParent_Cache;
    qint32 FForEach_Cache = 0;
    QString FCondition_Cache, FDefinition_Cache, FActionType_Cache, FDescription_Cache;
    bool FIsCompound_Cache = false;
    qint32 FOrdering_Cache = 0;
    QString FOrderingReferencesString_Cache;
    bool FIsEnable_Cache = true;
    qint32 FEdition_Cache = 0;

    // Enumerations read and write as integers: status 0 valid, 1 invalid,
    // 2 not available; type 0 table, 1 view, 2 schema, 3 database; fire
    // time 0 none, 1 before, 2 after, 3 instead of; for each 0 none, 1 row,
    // 2 statement; ordering 0 none, 1 precedes, 2 follows; edition 0 none,
    // 1 forward, 2 reverse.
    qint32 Status() { return GetIntProp(4); }
    void setStatus(qint32 value) { SetIntProp(4, value); }
    QString Owner() { return GetStringProp(5); }
    void setOwner(const QString &value) { SetStringProp(5, value); }
    bool Debug() { return GetBoolProp(6); }
    void setDebug(bool value) { SetBoolProp(6, value); }
    qint32 TriggerType() { return GetIntProp(7); }
    void setTriggerType(qint32 value) { SetIntProp(7, value); }
    qint32 FireTime() { return GetIntProp(8); }
    void setFireTime(qint32 value) { SetIntProp(8, value); }
    QString FireDisplay() { return GetStringProp(9); }
    bool IsDeleteEvent() { return GetBoolProp(10); }
    void setIsDeleteEvent(bool value) { SetBoolProp(10, value); }
    bool IsInsertEvent() { return GetBoolProp(11); }
    void setIsInsertEvent(bool value) { SetBoolProp(11, value); }
    bool IsUpdateEvent() { return GetBoolProp(12); }
    void setIsUpdateEvent(bool value) { SetBoolProp(12, value); }
    QString TableOwner() { return GetStringProp(14); }
    void setTableOwner(const QString &value) { SetStringProp(14, value); }
    QString TableName() { return GetStringProp(15); }
    void setTableName(const QString &value) { SetStringProp(15, value); }
    QString NestedColumnName() { return GetStringProp(16); }
    void setNestedColumnName(const QString &value) { SetStringProp(16, value); }
    QString ReferencingOld() { return GetStringProp(17); }
    void setReferencingOld(const QString &value) { SetStringProp(17, value); }
    QString ReferencingNew() { return GetStringProp(18); }
    void setReferencingNew(const QString &value) { SetStringProp(18, value); }
    QString ReferencingParent() { return GetStringProp(19); }
    void setReferencingParent(const QString &value) { SetStringProp(19, value); }
    qint32 ForEach() { return GetIntProp(20); }
    void setForEach(qint32 value) { SetIntProp(20, value); }
    QString Condition() { return GetStringProp(23); }
    void setCondition(const QString &value) { SetStringProp(23, value); }
    QString Definition() { return GetStringProp(24); }
    void setDefinition(const QString &value) { SetStringProp(24, value); }
    QString ActionType() { return GetStringProp(25); }
    QString Description() { return GetStringProp(26); }
    bool IsCompound() { return GetBoolProp(27); }
    void setIsCompound(bool value) { SetBoolProp(27, value); }
    qint32 Ordering() { return GetIntProp(28); }
    void setOrdering(qint32 value) { SetIntProp(28, value); }
    bool IsEnable() { return GetBoolProp(30); }
    void setIsEnable(bool value) { SetBoolProp(30, value); }
    qint32 Edition() { return GetIntProp(31); }
    void setEdition(qint32 value) { SetIntProp(31, value); }
    qint32 UpdateColumnsCount() { return readListCount(13); }
    qint32 DDLEventsCount() { return readListCount(21); }
    qint32 DatabaseEventsCount() { return readListCount(22); }
    qint32 OrderingReferencesCount() { return readListCount(29); }
    QString UpdateColumnsString();
    void setUpdateColumnsString(const QString &value);
    QString OrderingReferencesString();
    void setOrderingReferencesString(const QString &value);

    QString getUpdateColumnAtIndex(qint32 index) { return readString(13, index); }
    QString getDDLEventAtIndex(qint32 index) { return readString(21, index); }
    QString getDatabaseEventAtIndex(qint32 index) { return readString(22, index); }
    void *getOrderingReferenceAtIndex(qint32 index) { return readObject(29, index); }
    void addUpdateColumn(const QString &value) { insertString(13, value, -1); }
    void removeAllUpdateColumns() { removeAllStrings(13); }
    void addDDLEvent(const QString &value) { insertString(21, value, -1); }
    void removeAllDDLEvents() { removeAllStrings(21); }
    void addDatabaseEvent(const QString &value) { insertString(22, value, -1); }
    void removeAllDatabaseEvents() { removeAllStrings(22); }
    // Appends a new ordering reference naming schemaName.triggerName; the
    // wrapper used to fill it lives only for this call. The caller holds a
    // read-write bracket.
    void addOrderingReference(const QString &schemaName, const QString &triggerName);
    void removeAllOrderingReferences() { removeAllObjects(29, true); }

    static QString enumToString(qint32 objectEnum, qint32 convertEnum);
    // "DELETE OR INSERT OR UPDATE", of the flags that are set.
    static QString EventText(bool del, bool insert, bool update);

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // 488 with the error overlay unless valid, else 487.
    qint32 GetImageIndex() override;
    QString GetImage64OverlayStr() override;
    // Refused only on the two OceanBase flavours of an Oracle connection
    // (service providers 3 and 4) whose wrapper exists.
    bool GetCanRename() override;

protected:
    // Every column compares as its text.
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMTrigger_DAMENG : public TCMTrigger {
public:
    enum : qint32 { TriggerType_DAMENG = 5, TriggerFireTime_DAMENG = 8, TargetKey_DAMENG = 27, EventKey_DAMENG = 28 };

    TCMTrigger_DAMENG();
    qint32 FTriggerType_Cache = 0, FFireTime_Cache = 0;
    QString FTableOwner_Cache, FTableName_Cache, FReferencingOld_Cache, FReferencingNew_Cache;
    bool FIsDeleteEvent_Cache = false, FIsInsertEvent_Cache = false, FIsUpdateEvent_Cache = false;

    // Enumerations read and write as integers: type 0 table, 1 view, 2
    // schema, 3 database; fire time 0 none, 1 before, 2 after, 3 instead
    // of; for each 0 none, 1 row, 2 statement; ordering 0 none, 1 precedes,
    // 2 follows.
    QString Owner() { return GetStringProp(4); }
    void setOwner(const QString &value) { SetStringProp(4, value); }
    qint32 TriggerType() { return GetIntProp(5); }
    void setTriggerType(qint32 value) { SetIntProp(5, value); }
    bool WithEncryption() { return GetBoolProp(7); }
    void setWithEncryption(bool value) { SetBoolProp(7, value); }
    qint32 FireTime() { return GetIntProp(8); }
    void setFireTime(qint32 value) { SetIntProp(8, value); }
    bool IsLocal() { return GetBoolProp(9); }
    void setIsLocal(bool value) { SetBoolProp(9, value); }
    bool IsDeleteEvent() { return GetBoolProp(10); }
    void setIsDeleteEvent(bool value) { SetBoolProp(10, value); }
    bool IsInsertEvent() { return GetBoolProp(11); }
    void setIsInsertEvent(bool value) { SetBoolProp(11, value); }
    bool IsUpdateEvent() { return GetBoolProp(12); }
    void setIsUpdateEvent(bool value) { SetBoolProp(12, value); }
    QString TableOwner() { return GetStringProp(14); }
    void setTableOwner(const QString &value) { SetStringProp(14, value); }
    QString TableName() { return GetStringProp(15); }
    void setTableName(const QString &value) { SetStringProp(15, value); }
    QString ReferencingOld() { return GetStringProp(16); }
    void setReferencingOld(const QString &value) { SetStringProp(16, value); }
    QString ReferencingNew() { return GetStringProp(17); }
    void setReferencingNew(const QString &value) { SetStringProp(17, value); }
    qint32 ForEach() { return GetIntProp(18); }
    void setForEach(qint32 value) { SetIntProp(18, value); }
    qint32 Ordering() { return GetIntProp(19); }
    void setOrdering(qint32 value) { SetIntProp(19, value); }
    QString Condition() { return GetStringProp(21); }
    void setCondition(const QString &value) { SetStringProp(21, value); }
    QString Definition() { return GetStringProp(22); }
    void setDefinition(const QString &value) { SetStringProp(22, value); }
    qint32 UpdateColumnsCount() { return readListCount(13); }
    qint32 OrderingReferencesCount() { return readListCount(20); }
    QString getUpdateColumnAtIndex(qint32 index) { return readString(13, index); }
    void *getOrderingReferenceAtIndex(qint32 index) { return readObject(20, index); }
    // The lists as one text each, in the core library's own form.
    QString UpdateColumnsString();
    void setUpdateColumnsString(const QString &value);
    QString OrderingReferencesString();
    void setOrderingReferencesString(const QString &value);

    static QString enumToString(qint32 objectEnum, qint32 convertEnum);
    // "DELETE,INSERT,UPDATE" of the flags that are set; "NONE" for none.
    static QString EventText(bool del, bool insert, bool update);

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return false; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};
