// TCMTable: the common base of the model objects of database tables, with
// the table's child lists (fields, indexes, foreign keys, unique keys,
// checks, exclusion constraints, rules, triggers) read through per-system
// bindings, and the locked lists of their core handles that the child-list
// synchronisation fills.
#pragma once

#include "CMBase.h"
#include "ThreadList.h"

#include <memory>

class TCMTable : public TCMBase {
public:
    TCMTable();
    ~TCMTable() override;

    // The table's lists of handles, made empty on the first ask and owned by
    // the table.
    TThreadList<void *> *GetFieldList() { return listOf(FFieldList); }
    TThreadList<void *> *GetIndexList() { return listOf(FIndexList); }
    TThreadList<void *> *GetForeignKeyList() { return listOf(FForeignKeyList); }
    TThreadList<void *> *GetUniqueList() { return listOf(FUniqueList); }
    TThreadList<void *> *GetCheckList() { return listOf(FCheckList); }
    TThreadList<void *> *GetExcludeList() { return listOf(FExcludeList); }
    TThreadList<void *> *GetRuleList() { return listOf(FRuleList); }
    TThreadList<void *> *GetTriggerList() { return listOf(FTriggerList); }

    // The caller holds a bracket; an unbound list counts 0 and gives nil.
    virtual quint32 getFieldsCount();
    virtual void *getFieldAtIndex(qint32 index);
    virtual quint32 getIndexesCount();
    virtual void *getIndexAtIndex(qint32 index);
    virtual quint32 getForeignKeysCount();
    virtual void *getForeignKeyAtIndex(qint32 index);
    virtual quint32 getUniquesCount();
    virtual void *getUniqueAtIndex(qint32 index);
    virtual quint32 getChecksCount();
    virtual void *getCheckAtIndex(qint32 index);
    virtual quint32 getExcludesCount();
    virtual void *getExcludeAtIndex(qint32 index);
    virtual quint32 getRulesCount();
    virtual void *getRuleAtIndex(qint32 index);
    virtual quint32 getTriggersCount();
    virtual void *getTriggerAtIndex(qint32 index);

protected:
    qint32 FFieldsPropertyIndex = -1;
    qint32 FIndexesPropertyIndex = -1;
    qint32 FForeignKeysPropertyIndex = -1;
    qint32 FUniquesPropertyIndex = -1;
    qint32 FChecksPropertyIndex = -1;
    qint32 FExcludesPropertyIndex = -1;
    qint32 FRulesPropertyIndex = -1;
    qint32 FTriggersPropertyIndex = -1;

private:
    // Made without a lock: the first reads happen before the table is shared.
    static TThreadList<void *> *listOf(std::unique_ptr<TThreadList<void *>> &list)
    {
        if (!list)
            list = std::make_unique<TThreadList<void *>>();
        return list.get();
    }

    std::unique_ptr<TThreadList<void *>> FFieldList;
    std::unique_ptr<TThreadList<void *>> FIndexList;
    std::unique_ptr<TThreadList<void *>> FForeignKeyList;
    std::unique_ptr<TThreadList<void *>> FUniqueList;
    std::unique_ptr<TThreadList<void *>> FCheckList;
    std::unique_ptr<TThreadList<void *>> FExcludeList;
    std::unique_ptr<TThreadList<void *>> FRuleList;
    std::unique_ptr<TThreadList<void *>> FTriggerList;
};

// A table of an SQLite database.
class TCMTable_SQLITE : public TCMTable {
public:
    TCMTable_SQLITE();
};
