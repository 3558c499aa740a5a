// TCMTrigger_MSSQL: a SQL Server DML trigger on a table or view: when it
// fires, its events, whether its body is SQL or an assembly method, the
// security context it executes as, its options, its creation and
// modification times and its comment. It shows the trigger's schema in the
// pane through a sub-object line and turns the core library's time-stamp
// texts into date-times (an unreadable one is empty). Nothing here raises.
#pragma once

#include "CMTrigger.h"

#include <QDateTime>
#include <QHash>

class TCMTrigger_MSSQL : public TCMTrigger {
public:
    enum : qint32 { EventKey_MSSQL = 24, SchemaSubObject_MSSQL = 784 };

    TCMTrigger_MSSQL();

    qint32 FTriggerType_Cache = 0;
    QString FSchemaName_Cache, FObjectName_Cache;
    qint32 FFires_Cache = 0, FExecuteAs_Cache = 0;
    QString FExecuteAsUser_Cache;
    qint32 FDefinitionType_Cache = 0;
    QString FDefinition_Cache, FAssemblyMethod_Cache;
    QDateTime FCreateTime_Cache, FModifyTime_Cache;
    QString FComment_Cache;
    quint32 FOID_Cache = 0;
    bool FIsEnabled_Cache = false, FIsEventInsert_Cache = false, FIsEventUpdate_Cache = false,
         FIsEventDelete_Cache = false;
    QString FEventsString_Cache;
    bool FIsEncrypted_Cache = false, FIsNotForReplication_Cache = false, FIsWithAppend_Cache = false;

    qint32 TriggerType() { return GetIntProp(3); }
    QString ObjectName() { return GetStringProp(4); }
    qint32 Fires() { return GetIntProp(5); }
    qint32 ExecuteAs() { return GetIntProp(6); }
    QString ExecuteAsUser() { return GetStringProp(7); }

    // "INSERT OR UPDATE OR DELETE", of the flags that are set.
    static QString EventText(bool insert, bool update, bool del);
    // The execute-as text: Caller, Owner, Self, or the user for value 4.
    static QString ExecuteAsText(qint32 executeAs, const QString &user);

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    bool GetCanRename() override { return true; }
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // The execute-as column sorts by the value, then by the user.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

protected:
    QVariant DetailValue(TLvMainColumn column) override;

private:
    QHash<qint32, void *> FSchemaPropertyDict;
};
