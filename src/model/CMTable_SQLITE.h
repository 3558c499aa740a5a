// TCMTable_SQLITE: a table of an SQLite database (main or attached), with
// its root page, whether it has indexes and triggers, and the database that
// holds it. An SQLite table has no comment.
#pragma once

#include "CMTable.h"

class TCMTable_SQLITE : public TCMTable {
public:
    TCMTable_SQLITE();

    QString FDBName_Cache;
    qint32 FRootPage_Cache = 0;
    bool FHasIndexes_Cache = false;
    bool FHasTriggers_Cache = false;
    qint32 RootPage_Cache() const { return FRootPage_Cache; }
    bool HasIndexes_Cache() const { return FHasIndexes_Cache; }
    bool HasTriggers_Cache() const { return FHasTriggers_Cache; }

    // ---- Properties (the caller holds a bracket)
    bool IsSystemItem() { return GetBoolProp(4); }
    qint32 RootPage() { return GetIntProp(12); }
    void setRootPage(qint32 value) { SetIntProp(12, value); }
    QString SQL() { return GetStringProp(13); }
    void setSQL(const QString &value) { SetStringProp(13, value); }
    bool HasIndexes() { return GetBoolProp(14); }
    void setHasIndexes(bool value) { SetBoolProp(14, value); }
    bool HasTriggers() { return GetBoolProp(15); }
    void setHasTriggers(bool value) { SetBoolProp(15, value); }
    qint32 AutoIncrement() { return GetIntProp(16); }
    void setAutoIncrement(qint32 value) { SetIntProp(16, value); }
    bool HasAutoIncrementInDB() { return GetBoolProp(17); }
    void setHasAutoIncrementInDB(bool value) { SetBoolProp(17, value); }
    bool IsWithoutRowID() { return GetBoolProp(18); }
    void setIsWithoutRowID(bool value) { SetBoolProp(18, value); }

    // The base's caches, the database's name, root page, the two flags and
    // the system flag; then the information keys.
    void fetchProperties() override;
    // Key 3 is the folder's name.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    // SQLite renames tables from version 3.0 on.
    bool GetCanRename() override;

protected:
    QVariant DetailSortValue(TLvMainColumn column) override;
};
