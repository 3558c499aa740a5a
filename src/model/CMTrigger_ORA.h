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

    qint32 Status() { return GetIntProp(4); }
    qint32 TriggerType() { return GetIntProp(7); }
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

    QString Owner() { return GetStringProp(4); }
    qint32 TriggerType() { return GetIntProp(5); }
    qint32 FireTime() { return GetIntProp(8); }
    QString getUpdateColumnAtIndex(qint32 index) { return readString(13, index); }
    void *getOrderingReferenceAtIndex(qint32 index) { return readObject(20, index); }
    QString UpdateColumnsString();
    QString OrderingReferencesString();

    static QString enumToString(qint32 objectEnum, qint32 convertEnum);
    // "DELETE,INSERT,UPDATE" of the flags that are set; "NONE" for none.
    static QString EventText(bool del, bool insert, bool update);

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return false; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};
