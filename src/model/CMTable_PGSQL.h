// TCMTable_PGSQL: a PostgreSQL table of any kind (plain, foreign,
// partitioned, Redshift external), with its storage options, inheritance,
// declarative partitioning, distribution and foreign-table options, the
// editing of their list elements, and its kind in the type text, the
// information pane and the detail columns.
#pragma once

#include "CMTable.h"

// Keeps two views of the same table: the _Cache members, a snapshot taken by fetchProperties, and
// the accessors, which go to the core object by property number on each call. Editing goes through
// the accessors and leaves the snapshot as it was until the next fetch.
class TCMTable_PGSQL : public TCMTable {
public:
    // Hands the base class the property numbers of the name, comment, child lists and modelling
    // roles.
    TCMTable_PGSQL();

    // This and the following members hold their defaults until fetchProperties has run, so a zero
    // or an empty string can also mean "not fetched yet".
    qint64 FOID_Cache = 0;
    QString FOwner_Cache;
    quint64 FRows_Cache = 0;
    // 0 or less shows as empty.
    qint32 FFillFactor_Cache = 0;
    bool FHasOIDs_Cache = false;
    // Taken from the length of the parent list, whereas FIsInheritTables_Cache below is a flag
    // with its own property; neither is derived from the other here.
    quint32 FInheritFromTablesCount_Cache = 0;
    bool FIsInheritTables_Cache = false;
    // The short kind text from kindText, not the longer name that GetObjectTypeString returns.
    QString FTableTypeStr_Cache;
    QString FTablespace_Cache;
    QString FACL_Cache;
    // Upper-cased on fetching, as are the storage type and the column version below. Compare them
    // with upper-case text.
    QString FOrientation_Cache;
    QString FStorageType_Cache;
    QString FColVersion_Cache;
    QString FCharset_Cache;
    QString FCollation_Cache;
    QString FForeignServer_Cache;
    // Copied from the display text in property 27, not assembled from the option objects in list
    // 26.
    QString FForeignTableOptions_Cache;
    // The parents' names in list order.
    QString FInheritTable_Cache;
    // Cached without an information line or a detail column of its own; both of those show the
    // parent table's name alone.
    QString FPartitionOfSchema_Cache;
    QString FPartitionOfTable_Cache;
    bool FIsPartition_Cache = false;
    libkorInterface::TCMTablePartitioningStrategy FPartitioningStrategy_Cache =
        libkorInterface::TablePartitioningStrategyNone;
    // The default has no name in distributionText and therefore shows as empty.
    libkorInterface::TCMTableDistributedType FDistributedType_Cache = libkorInterface::TableDistributedTypeNone;
    const QString &Owner_Cache() const { return FOwner_Cache; }

    // ---- Properties (the caller holds a bracket)
    qint64 OID() { return GetInt64Prop(5); }
    // Like the other setters below, writes to the core property and does not assign the matching
    // cache member. Call fetchProperties afterwards if the display has to follow.
    void setOID(qint64 value) { SetInt64Prop(5, value); }
    bool IsSystemItem() { return GetBoolProp(6); }
    bool HasOIDs() { return GetBoolProp(7); }
    void setHasOIDs(bool value) { SetBoolProp(7, value); }
    QString Owner() { return GetStringProp(8); }
    void setOwner(const QString &value) { SetStringProp(8, value); }
    qint64 Rows() { return GetInt64Prop(10); }
    void setRows(qint64 value) { SetInt64Prop(10, value); }
    // Valid indexes for GetInheritFromTables run from 0 to this count minus 1; with a count of 0
    // there is nothing to read.
    quint32 InheritFromTablesCount() { return quint32(GetListCountProp(11)); }
    qint32 FillFactor() { return GetIntProp(12); }
    void setFillFactor(qint32 value) { SetIntProp(12, value); }
    bool IsUnlogged() { return GetBoolProp(13); }
    void setIsUnlogged(bool value) { SetBoolProp(13, value); }
    QString Tablespace() { return GetStringProp(14); }
    void setTablespace(const QString &value) { SetStringProp(14, value); }
    QString Cluster() { return GetStringProp(15); }
    void setCluster(const QString &value) { SetStringProp(15, value); }
    // A single object rather than a list, which is why it takes no index.
    void *PrimaryKey() { return GetObjectProp(17); }
    QString ForeignServer() { return GetStringProp(25); }
    void setForeignServer(const QString &value) { SetStringProp(25, value); }
    // Counts the key and value objects in list 26. The display text in property 27 is stored apart
    // from them, so setting one does not edit the other through this class.
    quint32 ForeignOptionsCount() { return quint32(GetListCountProp(26)); }
    QString ForeignOptionDisplay() { return GetStringProp(27); }
    void setForeignOptionDisplay(const QString &value) { SetStringProp(27, value); }
    bool IsInheritTables() { return GetBoolProp(28); }
    void setIsInheritTables(bool value) { SetBoolProp(28, value); }
    // Says that this table is a partition of another one, named by properties 31 and 32. The
    // strategy, keys and partitions in 30, 33 and 34 describe how this table is itself divided.
    // PostgreSQL allows both at once, so test them separately.
    bool IsPartition() { return GetBoolProp(29); }
    void setIsPartition(bool value) { SetBoolProp(29, value); }
    libkorInterface::TCMTablePartitioningStrategy PartitioningStrategy()
    {
        return libkorInterface::TCMTablePartitioningStrategy(GetEnumProp(30));
    }
    void setPartitioningStrategy(libkorInterface::TCMTablePartitioningStrategy value) { SetEnumProp(30, qint32(value)); }
    QString PartitionOfSchema() { return GetStringProp(31); }
    void setPartitionOfSchema(const QString &value) { SetStringProp(31, value); }
    QString PartitionOfTable() { return GetStringProp(32); }
    void setPartitionOfTable(const QString &value) { SetStringProp(32, value); }
    quint32 PartitionKeysCount() { return quint32(GetListCountProp(33)); }
    quint32 PartitionsCount() { return quint32(GetListCountProp(34)); }
    QString ACL() { return GetStringProp(40); }
    void setACL(const QString &value) { SetStringProp(40, value); }
    QString Orientation() { return GetStringProp(41); }
    void setOrientation(const QString &value) { SetStringProp(41, value); }
    QString StorageType() { return GetStringProp(42); }
    void setStorageType(const QString &value) { SetStringProp(42, value); }
    libkorInterface::TCMTableDistributedType DistributedType()
    {
        return libkorInterface::TCMTableDistributedType(GetEnumProp(45));
    }
    void setDistributedType(libkorInterface::TCMTableDistributedType value) { SetEnumProp(45, qint32(value)); }
    // The distribution fields are strings, read with GetDistributedField, while the slices counted
    // below are objects, read with GetDistributedSlice.
    quint32 DistributedFieldsCount() { return quint32(GetListCountProp(47)); }
    quint32 DistributedSlicesCount() { return quint32(GetListCountProp(48)); }
    QString ColVersion() { return GetStringProp(49); }
    void setColVersion(const QString &value) { SetStringProp(49, value); }
    QString Charset() { return GetStringProp(50); }
    void setCharset(const QString &value) { SetStringProp(50, value); }
    QString Collation() { return GetStringProp(51); }
    void setCollation(const QString &value) { SetStringProp(51, value); }

    // ---- Elements (the caller holds a bracket)
    void *GetField(qint32 Index) { return readObject(16, Index); }
    // The numbers of these child lists (16 and 18 to 24, without the primary key's 17) repeat
    // those in PostgreSQLBindings. The two places have to stay in step, or the base class and
    // these readers would look at different lists.
    void *GetIndex(qint32 Index) { return readObject(22, Index); }
    void *GetTrigger(qint32 Index) { return readObject(23, Index); }
    void *GetForeignKey(qint32 Index) { return readObject(18, Index); }
    void *GetUnique(qint32 Index) { return readObject(19, Index); }
    void *GetCheck(qint32 Index) { return readObject(20, Index); }
    void *GetExclude(qint32 Index) { return readObject(21, Index); }
    void *GetRule(qint32 Index) { return readObject(24, Index); }
    QString GetInheritFromTables(qint32 Index) { return readString(11, Index); }
    // Index comes first here but last in writeString; keep the swap when copying this pattern.
    void SetInheritFromTables(qint32 Index, const QString &Value) { writeString(11, Value, Index); }
    // List values and the two range bounds are three separate string lists. For a range partition,
    // read 36 and 37 with the same index to get the matching pair; in PostgreSQL the lower bound
    // is inclusive and the upper one exclusive.
    QString GetPartitionListValues(qint32 Index) { return readString(35, Index); }
    QString GetPartitionRangeFromValues(qint32 Index) { return readString(36, Index); }
    QString GetPartitionRangeToValues(qint32 Index) { return readString(37, Index); }
    void *GetPartitionKey(qint32 Index) { return readObject(33, Index); }
    void *GetPartition(qint32 Index) { return readObject(34, Index); }
    QString GetDistributedField(qint32 Index) { return readString(47, Index); }
    void *GetDistributedSlice(qint32 Index) { return readObject(48, Index); }
    void *GetForeignOption(qint32 Index) { return readObject(26, Index); }

    // ---- List editing (the caller holds a read-write bracket); removed
    // objects go to the core library's garbage.
    void insertPrimaryKey();
    // Passes no object, since property 17 holds just one; removePartition below has to name the
    // element it means.
    void removePrimaryKey() { removeObject(17, nullptr, true); }
    // The add methods pass -1 as the index instead of a position. SetInheritFromTables is the one
    // that writes at a given index.
    void addInheritFromTables(const QString &Value) { insertString(11, Value, -1); }
    void removeAllInheritFromTables() { removeAllStrings(11); }
    // Returns the new key and value object for the caller to fill in; addPartition does the same
    // with a partition.
    void *addForeignOption();
    void removeForeignOptionAtIndex(qint32 index) { removeObjectAtIndex(26, index, true); }
    void removeAllForeignOptions() { removeAllObjects(26, true); }
    void *addPartition();
    // Takes a position in the list, whereas removePartition takes the object pointer, as returned
    // by addPartition or GetPartition.
    void removePartitionAtIndex(qint32 index) { removeObjectAtIndex(34, index, true); }
    void removePartition(void *pPartition) { removeObject(34, pPartition, true); }
    void removeAllPartition() { removeAllObjects(34, true); }
    // Adds a plain string, so unlike addPartition there is no object to hand back.
    void addDistributedField(const QString &value) { insertString(47, value, -1); }
    void removeAllDistributedField() { removeAllStrings(47); }

    // Refreshes the cached members and registers the information lines. It reads through the
    // accessors above, so it needs the same bracket.
    void fetchProperties() override;
    // The kind, the OID without separators, the fill factor (empty up to 0)
    // and the distribution's name.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    // "Foreign Table", "Partitioned Table", "External Table" or "Table".
    QString GetObjectTypeString() override;
    // PostgreSQL OIDs are unsigned 32-bit numbers, so the 64-bit cache narrows without loss up to
    // 4294967295. Returns 0 before the first fetch.
    quint32 GetOID() override { return quint32(FOID_Cache); }

    // The core type that stands for the table's kind: the object's own, or
    // for a plain table object the kind its core object records (the caller
    // holds a bracket).
    libkorInterface::TCMObjectType KindType();

protected:
    // The basis for the text of most detail columns too, so a new column usually needs a case here
    // and one in getDetailViewValue only if its text differs.
    QVariant DetailSortValue(TLvMainColumn column) override;

private:
    // KindType as last fetched; the object's own type before.
    libkorInterface::TCMObjectType KindType_Cache() const;
    // Meaningful only once FKindFetched is set; read it through KindType_Cache(), which makes that
    // check.
    libkorInterface::TCMObjectType FKindType_Cache = libkorInterface::Table_PGSQL;
    // Set by the first fetch and not cleared afterwards, so later reads use the last kind fetched.
    bool FKindFetched = false;
};
