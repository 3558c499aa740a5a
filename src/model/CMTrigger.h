// TCMTrigger: the model object of a trigger of a table or view. The base
// gives the icon, the large picture, the type text and the pane line of the
// parent table; each system's class binds its core property numbers, caches
// what lists and the pane need, registers the information keys of its pane
// lines (the key is the core property number, or a number past the last
// property for a text the class composes) and answers its detail columns.
//
// This unit holds the base and the MySQL, MariaDB, PostgreSQL and SQLite
// triggers; Oracle and Dameng are in CMTrigger_ORA.h, SQL Server in
// CMTrigger_MSSQL.h. Nothing here raises; an unknown enumerated value gives
// no text.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

#include <QString>
#include <QVariant>

class TCMTrigger : public TCMBase {
public:
    qint32 GetImageIndex() override { return 487; }
    QString GetImage64Str() override { return QStringLiteral("TRIGGER_64"); }
    // The current value of the UI text "Trigger".
    QString GetObjectTypeString() override;
    // The container lines, then the line of the trigger's table (none for a
    // trigger of a view).
    void getResourceIconInfo(StringObjectList &AInfo) override;

    // The text of a detail column; sorting compares the typed values of two
    // triggers of one class.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    void getObjectInfo(StringObjectList &AInfo) override { getObjectInfoGeneral(AInfo); }

protected:
    TCMTrigger();
    // The typed value of a detail column (a text, a flag shown "Yes" or
    // "No", a number); invalid for a column the class does not answer.
    virtual QVariant DetailValue(TLvMainColumn) { return {}; }
};

class TCMTrigger_MYSQL : public TCMTrigger {
public:
    TCMTrigger_MYSQL();
    QString FTriggerTime_Cache, FTriggerEvent_Cache;
    QString Definer() { return GetStringProp(4); }
    void setDefiner(const QString &value) { SetStringProp(4, value); }
    QString TableName() { return GetStringProp(5); }
    void setTableName(const QString &value) { SetStringProp(5, value); }
    QString TriggerBody() { return GetStringProp(6); }
    void setTriggerBody(const QString &value) { SetStringProp(6, value); }
    QString TriggerEvent() { return GetStringProp(7); }
    void setTriggerEvent(const QString &value) { SetStringProp(7, value); }
    QString TriggerOrder() { return GetStringProp(8); }
    void setTriggerOrder(const QString &value) { SetStringProp(8, value); }
    QString TriggerTime() { return GetStringProp(9); }
    void setTriggerTime(const QString &value) { SetStringProp(9, value); }
    QString OtherTriggerName() { return GetStringProp(10); }
    void setOtherTriggerName(const QString &value) { SetStringProp(10, value); }
    void fetchProperties() override;
};

class TCMTrigger_MARIADB : public TCMTrigger {
public:
    TCMTrigger_MARIADB();
    QString FTriggerTime_Cache, FTriggerEvent_Cache;
    QString TriggerTime() { return GetStringProp(4); }
    void setTriggerTime(const QString &value) { SetStringProp(4, value); }
    QString TriggerEvent() { return GetStringProp(5); }
    void setTriggerEvent(const QString &value) { SetStringProp(5, value); }
    QString TriggerColumns() { return GetStringProp(6); }
    void setTriggerColumns(const QString &value) { SetStringProp(6, value); }
    QString TableName() { return GetStringProp(7); }
    void setTableName(const QString &value) { SetStringProp(7, value); }
    // 0 default, 1 row, 2 statement.
    qint32 TriggerForEach() { return GetIntProp(9); }
    void setTriggerForEach(qint32 value) { SetIntProp(9, value); }
    QString TriggerCondition() { return GetStringProp(10); }
    void setTriggerCondition(const QString &value) { SetStringProp(10, value); }
    QString TriggerBody() { return GetStringProp(11); }
    void setTriggerBody(const QString &value) { SetStringProp(11, value); }
    void fetchProperties() override;
};

class TCMTrigger_PGSQL : public TCMTrigger {
public:
    TCMTrigger_PGSQL();
    quint32 FOID_Cache = 0;
    qint32 FTriggerType_Cache = 0; // TCMTableType_PGSQL
    QString FTableName_Cache, FFireTime_Cache, FTriggerEvents_Cache, FFunctionName_Cache, FFunctionArgument_Cache,
        FForeach_Cache, FComment_Cache;
    bool FIsConstraint_Cache = false, FIsDeferrable_Cache = false;

    quint32 OID() { return GetUIntProp(4); }
    void setOID(quint32 value) { SetUIntProp(4, value); }
    bool IsSystemItem() { return GetBoolProp(5); }
    QString Comment() { return GetStringProp(6); }
    void setComment(const QString &value) { SetStringProp(6, value); }
    bool IsConstraint() { return GetBoolProp(8); }
    void setIsConstraint(bool value) { SetBoolProp(8, value); }
    qint32 TriggerType() { return GetIntProp(9); }
    void setTriggerType(qint32 value) { SetIntProp(9, value); }
    QString TableName() { return GetStringProp(10); }
    void setTableName(const QString &value) { SetStringProp(10, value); }
    QString FireTime() { return GetStringProp(11); }
    void setFireTime(const QString &value) { SetStringProp(11, value); }
    bool IsEventInsert() { return GetBoolProp(12); }
    void setIsEventInsert(bool value) { SetBoolProp(12, value); }
    bool IsEventDelete() { return GetBoolProp(13); }
    void setIsEventDelete(bool value) { SetBoolProp(13, value); }
    bool IsEventUpdate() { return GetBoolProp(14); }
    void setIsEventUpdate(bool value) { SetBoolProp(14, value); }
    bool IsEventTruncate() { return GetBoolProp(15); }
    void setIsEventTruncate(bool value) { SetBoolProp(15, value); }
    qint32 UpdateColumnsCount() { return readListCount(16); }
    QString ForEach() { return GetStringProp(17); }
    void setForEach(const QString &value) { SetStringProp(17, value); }
    QString TriggerFunction() { return GetStringProp(18); }
    void setTriggerFunction(const QString &value) { SetStringProp(18, value); }
    QString TriggerFunctionSchema() { return GetStringProp(19); }
    void setTriggerFunctionSchema(const QString &value) { SetStringProp(19, value); }
    QString Arguments() { return GetStringProp(20); }
    void setArguments(const QString &value) { SetStringProp(20, value); }
    QString Condition() { return GetStringProp(21); }
    void setCondition(const QString &value) { SetStringProp(21, value); }
    bool IsDeferrable() { return GetBoolProp(22); }
    void setIsDeferrable(bool value) { SetBoolProp(22, value); }
    bool IsDeferred() { return GetBoolProp(23); }
    void setIsDeferred(bool value) { SetBoolProp(23, value); }
    QString ReferencedTable() { return GetStringProp(24); }
    void setReferencedTable(const QString &value) { SetStringProp(24, value); }
    QString ReferencedTableSchema() { return GetStringProp(25); }
    void setReferencedTableSchema(const QString &value) { SetStringProp(25, value); }
    bool IsEnabled() { return GetBoolProp(26); }
    void setIsEnabled(bool value) { SetBoolProp(26, value); }
    QString getUpdateColumnAtIndex(qint32 Index) { return readString(16, Index); }
    virtual void addUpdateColumn(const QString &value) { insertString(16, value, -1); }
    virtual void removeAllUpdateColumns() { removeAllStrings(16); }

    // "INSERT or UPDATE": the event words joined by " or "; empty for none.
    static QString EventText(bool insert, bool del, bool update, bool truncate);
    // "TABLE", "FOREIGN TABLE" or "VIEW"; a partitioned table gives none.
    static QString TypeText(qint32 type);

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return true; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};

class TCMTrigger_SQLITE : public TCMTrigger {
public:
    // The numbers enumToString knows.
    enum : qint32 { TriggerType_SQLITE = 4, TriggerFire_SQLITE = 6, TriggerEvent_SQLITE = 7 };

    TCMTrigger_SQLITE();
    qint32 FTriggerType_Cache = 0, FTriggerFire_Cache = 0, FTriggerEvent_Cache = 0;
    QString FObjectName_Cache;

    qint32 TriggerType() { return GetIntProp(4); }
    void setTriggerType(qint32 value) { SetIntProp(4, value); }
    QString ObjectName() { return GetStringProp(5); }
    void setObjectName(const QString &value) { SetStringProp(5, value); }
    qint32 Fire() { return GetIntProp(6); }
    void setFire(qint32 value) { SetIntProp(6, value); }
    qint32 Event() { return GetIntProp(7); }
    void setEvent(qint32 value) { SetIntProp(7, value); }
    QString Condition() { return GetStringProp(8); }
    void setCondition(const QString &value) { SetStringProp(8, value); }
    // The column list as one text in the core library's own form.
    QString Columns();
    void setColumns(const QString &value);
    QString Definition() { return GetStringProp(10); }
    void setDefinition(const QString &value) { SetStringProp(10, value); }
    bool IsForEachRow() { return GetBoolProp(11); }
    void setIsForEachRow(bool value) { SetBoolProp(11, value); }
    qint32 getColumnsCount() { return readListCount(9); }
    QString getColumnAtIndex(qint32 index) { return readString(9, index); }

    static QString enumToString(qint32 objectEnum, qint32 convertEnum);

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool GetCanRename() override { return false; }

protected:
    QVariant DetailValue(TLvMainColumn column) override;
};
