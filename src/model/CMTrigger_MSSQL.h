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

    // Enumerations read and write as integers: type 0 table, 1 view; fires
    // 0 after, 1 instead of; execute as 0 none, 1 caller, 2 owner, 3 self,
    // 4 the user of ExecuteAsUser; definition 0 SQL, 1 assembly method.
    qint32 TriggerType() { return GetIntProp(3); }
    void setTriggerType(qint32 value) { SetIntProp(3, value); }
    QString ObjectName() { return GetStringProp(4); }
    void setObjectName(const QString &value) { SetStringProp(4, value); }
    qint32 Fires() { return GetIntProp(5); }
    void setFires(qint32 value) { SetIntProp(5, value); }
    qint32 ExecuteAs() { return GetIntProp(6); }
    void setExecuteAs(qint32 value) { SetIntProp(6, value); }
    QString ExecuteAsUser() { return GetStringProp(7); }
    void setExecuteAsUser(const QString &value) { SetStringProp(7, value); }
    qint32 DefinitionType() { return GetIntProp(8); }
    void setDefinitionType(qint32 value) { SetIntProp(8, value); }
    QString Definition() { return GetStringProp(9); }
    void setDefinition(const QString &value) { SetStringProp(9, value); }
    QString AssemblyMethod() { return GetStringProp(10); }
    void setAssemblyMethod(const QString &value) { SetStringProp(10, value); }
    // The core library's time-stamp texts.
    QString CreateTime() { return GetStringProp(11); }
    void setCreateTime(const QString &value) { SetStringProp(11, value); }
    QString ModifyTime() { return GetStringProp(12); }
    void setModifyTime(const QString &value) { SetStringProp(12, value); }
    QString Comment() { return GetStringProp(13); }
    void setComment(const QString &value) { SetStringProp(13, value); }
    quint32 OID() { return GetUIntProp(14); }
    void setOID(quint32 value) { SetUIntProp(14, value); }
    bool IsEnabled() { return GetBoolProp(16); }
    void setIsEnabled(bool value) { SetBoolProp(16, value); }
    bool IsEventInsert() { return GetBoolProp(17); }
    void setIsEventInsert(bool value) { SetBoolProp(17, value); }
    bool IsEventUpdate() { return GetBoolProp(18); }
    void setIsEventUpdate(bool value) { SetBoolProp(18, value); }
    bool IsEventDelete() { return GetBoolProp(19); }
    void setIsEventDelete(bool value) { SetBoolProp(19, value); }
    bool IsEncrypted() { return GetBoolProp(20); }
    void setIsEncrypted(bool value) { SetBoolProp(20, value); }
    bool IsNotForReplication() { return GetBoolProp(21); }
    void setIsNotForReplication(bool value) { SetBoolProp(21, value); }
    bool IsWithAppend() { return GetBoolProp(22); }
    void setIsWithAppend(bool value) { SetBoolProp(22, value); }

    // "INSERT OR UDPATE OR DELETE", of the flags that are set; the update
    // word is spelt UDPATE in this text.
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
