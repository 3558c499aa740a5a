// TCMTable: the common base of the model objects of database tables (and
// MongoDB collections) of every system but Redis. It adds per-system
// bindings of the table's child lists (fields, primary key, indexes,
// triggers, foreign keys, rules, unique keys, checks, exclusion
// constraints) with counting and element access, the comment, the locked
// lists of child handles that the child-list synchronisation fills, the
// forward-compatibility state, the icons and type text of a table and the
// table-modelling fields.
//
// What each system adds lives with that system's table class.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"
#include "ThreadList.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QVariant>

#include <atomic>

// The core property numbers of one system's tables; -1 where the system has
// no such property.
struct TCMTableBindings {
    qint32 Name, OldName, DisplayName, VirtualGroup;
    qint32 Comment, Fields, PrimaryKey, Indexes, Triggers, ForeignKeys, Rules, Uniques, Checks, Excludes;
    qint32 DimensionalRoleType, DataVaultComponentType;
};

class TCMTable : public TCMBase {
public:
    // Compatible, relational, both modelling roles unknown, the UI text
    // "Table" as type text; no list made yet.
    TCMTable();
    // Frees the lists and the dictionary; the listed core objects and their
    // wrappers stay as they are.
    ~TCMTable() override;

    // Plain fields, written only by code outside the table.
    libkorInterface::TCMJsonForwardCompatibleState ForwardCompatibleState =
        libkorInterface::JsonForwardCompatibleStateCompatible;
    bool TableHadFetchInDetailForER = false;

    // The table comment, filled by the systems' fetches.
    QString FComment_Cache;
    const QString &Comment_Cache() const { return FComment_Cache; }

    // Modelling caches; nothing in this program changes them.
    libkorInterface::TCMModelWorkspaceModelModelingMethodType FModelingMethodType_Cache =
        libkorInterface::ModelWorkspaceModelModelingMethodTypeRelational;
    libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType FDimensionalRoleType_Cache =
        libkorInterface::ModelWorkspaceModelTableDimensionalRoleTypeUnknown;
    libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType FDataVaultComponentType_Cache =
        libkorInterface::ModelWorkspaceModelTableDataVaultComponentTypeUnknown;
    QString FDimensionalRoleTypeString_Cache;
    QString FDataVaultComponentTypeString_Cache;

    // The table's lists of child handles, each made empty on its first ask
    // and owned by the table. Two threads asking at once get the same list.
    TThreadList<void *> *GetFieldList() { return listOf(FFieldList); }
    TThreadList<void *> *GetIndexList() { return listOf(FIndexList); }
    TThreadList<void *> *GetForeignKeyList() { return listOf(FForeignKeyList); }
    TThreadList<void *> *GetUniqueList() { return listOf(FUniqueList); }
    TThreadList<void *> *GetCheckList() { return listOf(FCheckList); }
    TThreadList<void *> *GetExcludeList() { return listOf(FExcludeList); }
    TThreadList<void *> *GetRuleList() { return listOf(FRuleList); }
    TThreadList<void *> *GetTriggerList() { return listOf(FTriggerList); }
    TThreadList<void *> *GetProfileList() { return listOf(FProfileList); }
    // Made on its first ask like the lists; nothing here fills it.
    QHash<qint32, void *> *ModelMethodInfoDict();

    // ---- Properties (the caller holds a bracket)
    // Class-level index 0, bound to the comment.
    QString Comment() { return GetMappedStringProp(0); }
    void setComment(const QString &value) { SetMappedStringProp(0, value); }
    libkorInterface::TCMModelWorkspaceModelModelingMethodType ModelingMethod() const
    {
        return libkorInterface::ModelWorkspaceModelModelingMethodTypeRelational;
    }
    libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType DimensionalRoleType();
    void setDimensionalRoleType(libkorInterface::TCMModelWorkspaceModelTableDimensionalRoleType value);
    libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType DataVaultComponentType();
    void setDataVaultComponentType(libkorInterface::TCMModelWorkspaceModelTableDataVaultComponentType value);

    // Index 0 is the comment.
    qint32 GetPropertyIndex(qint32 index) const override;

    // The bindings of the table's system; -1 here.
    virtual qint32 GetCommentPropertyIndex() const;
    virtual qint32 GetFieldsPropertyIndex() const;
    virtual qint32 GetPrimaryKeyPropertyIndex() const;
    virtual qint32 GetIndexesPropertyIndex() const;
    virtual qint32 GetTriggersPropertyIndex() const;
    virtual qint32 GetForeignKeysPropertyIndex() const;
    virtual qint32 GetRulesPropertyIndex() const;
    virtual qint32 GetUniquesPropertyIndex() const;
    virtual qint32 GetChecksPropertyIndex() const;
    virtual qint32 GetExcludesPropertyIndex() const;
    virtual qint32 GetDimensionalRoleTypePropertyIndex() const;
    virtual qint32 GetDataVaultComponentTypePropertyIndex() const;
    // The picture of a plain table: 455.
    virtual qint32 GetDefaultImageIndex();

    // ---- Children (the caller holds a bracket). An unbound list counts 0
    // and gives nil, an unbound primary key nil, without a core call.
    virtual quint32 getFieldsCount();
    virtual void *getFieldAtIndex(qint32 index);
    virtual void *getPrimaryKey();
    virtual quint32 getIndexesCount();
    virtual void *getIndexAtIndex(qint32 index);
    virtual quint32 getTriggersCount();
    virtual void *getTriggerAtIndex(qint32 index);
    virtual quint32 getForeignKeysCount();
    virtual void *getForeignKeyAtIndex(qint32 index);
    virtual quint32 getRulesCount();
    virtual void *getRuleAtIndex(qint32 index);
    virtual quint32 getUniquesCount();
    virtual void *getUniqueAtIndex(qint32 index);
    virtual quint32 getChecksCount();
    virtual void *getCheckAtIndex(qint32 index);
    virtual quint32 getExcludesCount();
    virtual void *getExcludeAtIndex(qint32 index);

    // The line that names this table in the information pane of one of its
    // members (a field, a key): picture and type text as caption, the name as
    // value; no line while the table has no pane picture.
    void addMemberOwnerLine(StringObjectList &AInfo);

    // The text of a modelling role: objectEnum 1 the dimensional roles 1-3,
    // objectEnum 2 the data-vault components 1-6; empty otherwise.
    static QString enumToString(qint32 objectEnum, qint32 convertEnum);

    // Every line of a sub-object is the table's to answer; here without a
    // text (the line then shows "--").
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    // 496, "UNKNOWN_64" and the UI text "Unknown" while the state is
    // Unknown; else GetDefaultImageIndex, "TABLE_64" and the type text.
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetImagePaneStr() override;
    QString GetObjectTypeString() override;

protected:
    QString FObjectTypeString;
    // The bindings the system's constructor chose; nil for none.
    const TCMTableBindings *FBindings = nullptr;
    // Sets the name bindings of TCMBase and FBindings from the row.
    void bind(const TCMTableBindings &row);

    // Whether the stored definition is unknown or fully incompatible: most
    // systems then show no information lines.
    bool DefinitionUnreadable() const;
    // The name of the table's folder; empty outside one.
    QString GroupName() const;
    // The value a detail column sorts by (texts as texts, numbers and flags
    // as values); invalid for a column the class does not answer.
    virtual QVariant DetailSortValue(TLvMainColumn column);
    // This table's value of the column against other's: negative, 0 or
    // positive; 0 for a column without values.
    qint32 CompareDetails(TCMTable &other, TLvMainColumn column);

private:
    TThreadList<void *> *listOf(std::atomic<TThreadList<void *> *> &list);

    // Guards the first making of each list and of the dictionary; nothing
    // else is done under it.
    QMutex FMakeLock;
    std::atomic<TThreadList<void *> *> FFieldList{nullptr};
    std::atomic<TThreadList<void *> *> FIndexList{nullptr};
    std::atomic<TThreadList<void *> *> FForeignKeyList{nullptr};
    std::atomic<TThreadList<void *> *> FUniqueList{nullptr};
    std::atomic<TThreadList<void *> *> FCheckList{nullptr};
    std::atomic<TThreadList<void *> *> FExcludeList{nullptr};
    std::atomic<TThreadList<void *> *> FRuleList{nullptr};
    std::atomic<TThreadList<void *> *> FTriggerList{nullptr};
    std::atomic<TThreadList<void *> *> FProfileList{nullptr};
    std::atomic<QHash<qint32, void *> *> FModelMethodInfoDict{nullptr};
};

// The systems whose tables show properties of their own (Snowflake's, which
// builds on ODBC's, has its own header).
#include "CMTable_DAMENG.h"
#include "CMTable_MONGODB.h"
#include "CMTable_MSSQL.h"
#include "CMTable_MYSQL.h"
#include "CMTable_ODBC.h"
#include "CMTable_ORA.h"
#include "CMTable_PGSQL.h"
#include "CMTable_SQLITE.h"
