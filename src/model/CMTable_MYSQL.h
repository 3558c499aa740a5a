// The tables of MySQL and MariaDB: twins that publish the same table options
// and cache the same status values (engine, row format, sizes, row count,
// times, collation), differing only in property numbers, a few options of
// their own and the engines whose row counts are estimates.
#pragma once

#include "CMTable.h"

#include <QDateTime>

// The core numbers of one twin's properties; -1 where it has none.
struct TMySqlTableNumbers {
    // Each field holds the core's number for one property, and the accessors below look it up
    // through N(). All fields are qint32, so an initialiser that swaps two numbers still compiles,
    // and the accessor then reads another property. A new option needs a field here and a number,
    // or -1, for each twin.
    qint32 Compression, Connection, DataDirectory, DelayKeyWrite, Encryption, EncryptionKeyID, IETFQuotes,
        IndexDirectory, InsertMethod, KeyBlockSize, MaxRows, MinRows, PackKeys, PageChecksum, Password, RowFormat,
        StatsAutoRecalc, StatsPersistent, StatsSamplePages, Tablespace, Storage, Transactional, Union, CheckTime,
        CreateOptions, CreateTime, DataLength, DataFree, IndexLength, MaxDataLength, Rows, UpdateTime, PartitionBy,
        PartitionByExpr, Partitions, PartitionKeyAlgorithm, SubPartitionBy, SubPartitionByExpr, SubPartitions,
        SubPartitionKeyAlgorithm, RowsLastUpdate, SystemVersioningEnabled, SystemVersioningStartColumn,
        SystemVersioningEndColumn;
};

// What the twins share; only the two classes below are made.
class TCMTable_MySqlFamily : public TCMTable {
public:
    // These caches are plain copies, so a list can read them without a bracket, while the property
    // methods below need one. A setter below writes the property and does not itself touch the
    // cache, so the two can differ until the next fetch.
    QString FEngine_Cache;
    // Unsigned 64 bits, because an auto-increment counter on a BIGINT UNSIGNED column can pass the
    // signed limit of 9223372036854775807.
    quint64 FAutoIncrement_Cache = 0;
    QString FRowFormat_Cache;
    // Kept as the text the property delivers, unlike FRowsLastUpdate_Cache, which holds a parsed
    // QDateTime.
    QString FCreateTime_Cache;
    QString FUpdateTime_Cache;
    // Starts at 0 like the other sizes, so a zero alone does not tell an empty table from one that
    // has not been fetched yet.
    quint64 FIndexLength_Cache = 0;
    quint64 FDataLength_Cache = 0;
    // For engines such as InnoDB the server's status gives only an approximate row count, so do
    // not take this number as exact without looking at the engine and at FRowsLastUpdate_Cache.
    quint64 FRows_Cache = 0;
    // When the rows were last counted exactly; null when never.
    QDateTime FRowsLastUpdate_Cache;
    quint64 FMaxDataLength_Cache = 0;
    quint64 FDataFree_Cache = 0;
    QString FCheckTime_Cache;
    QString FCollation_Cache;
    QString FCreateOptions_Cache;
    // Returns a reference into this object: it is valid only while the object lives, and a later
    // fetch can change the text behind it. Copy the text if it has to outlast either.
    const QString &Engine_Cache() const { return FEngine_Cache; }
    const QDateTime &RowsLastUpdate_Cache() const { return FRowsLastUpdate_Cache; }

    // ---- Properties (the caller holds a bracket). Those the twin does not
    // have read empty and write nothing.
    QString Engine() { return GetStringProp(11); }
    // Numbers 11 to 16 are the same in both twins, so these six options use literals and bypass
    // the number table.
    void setEngine(const QString &value) { SetStringProp(11, value); }
    quint64 AutoIncrement() { return GetUInt64Prop(12); }
    void setAutoIncrement(quint64 value) { SetUInt64Prop(12, value); }
    quint64 AVGRowLength() { return GetUInt64Prop(13); }
    void setAVGRowLength(quint64 value) { SetUInt64Prop(13, value); }
    QString CharacterSet() { return GetStringProp(14); }
    void setCharacterSet(const QString &value) { SetStringProp(14, value); }
    bool Checksum() { return GetBoolProp(15); }
    void setChecksum(bool value) { SetBoolProp(15, value); }
    QString Collation() { return GetStringProp(16); }
    void setCollation(const QString &value) { SetStringProp(16, value); }
    // From here on the number can differ per twin, so it is looked up at each call: Compression()
    // takes the field of the same name from N() and hands it to GetStringProp. Getter and setter
    // of a pair must name the same field, or one would write an option the other does not read.
    QString Compression() { return GetStringProp(N().Compression); }
    void setCompression(const QString &value) { SetStringProp(N().Compression, value); }
    QString Connection() { return GetStringProp(N().Connection); }
    void setConnection(const QString &value) { SetStringProp(N().Connection, value); }
    QString DataDirectory() { return GetStringProp(N().DataDirectory); }
    void setDataDirectory(const QString &value) { SetStringProp(N().DataDirectory, value); }
    bool DelayKeyWrite() { return GetBoolProp(N().DelayKeyWrite); }
    void setDelayKeyWrite(bool value) { SetBoolProp(N().DelayKeyWrite, value); }
    // A twin without this option reads false, which looks the same as an option that is switched
    // off; only the number in N() tells the two cases apart.
    bool Encryption() { return GetBoolProp(N().Encryption); }
    void setEncryption(bool value) { SetBoolProp(N().Encryption, value); }
    quint64 EncryptionKeyID() { return GetUInt64Prop(N().EncryptionKeyID); }
    void setEncryptionKeyID(quint64 value) { SetUInt64Prop(N().EncryptionKeyID, value); }
    bool IETFQuotes() { return GetBoolProp(N().IETFQuotes); }
    void setIETFQuotes(bool value) { SetBoolProp(N().IETFQuotes, value); }
    QString IndexDirectory() { return GetStringProp(N().IndexDirectory); }
    void setIndexDirectory(const QString &value) { SetStringProp(N().IndexDirectory, value); }
    // Goes with Union: both belong to MERGE tables, where the insert method says which of the
    // united tables takes new rows.
    QString InsertMethod() { return GetStringProp(N().InsertMethod); }
    void setInsertMethod(const QString &value) { SetStringProp(N().InsertMethod, value); }
    quint64 KeyBlockSize() { return GetUInt64Prop(N().KeyBlockSize); }
    void setKeyBlockSize(quint64 value) { SetUInt64Prop(N().KeyBlockSize, value); }
    quint64 MaxRows() { return GetUInt64Prop(N().MaxRows); }
    void setMaxRows(quint64 value) { SetUInt64Prop(N().MaxRows, value); }
    quint64 MinRows() { return GetUInt64Prop(N().MinRows); }
    void setMinRows(quint64 value) { SetUInt64Prop(N().MinRows, value); }
    // Text and not a flag, because the option has three states, 0, 1 and DEFAULT; a bool would
    // lose the difference between DEFAULT and 0.
    QString PackKeys() { return GetStringProp(N().PackKeys); }
    void setPackKeys(const QString &value) { SetStringProp(N().PackKeys, value); }
    bool PageChecksum() { return GetBoolProp(N().PageChecksum); }
    void setPageChecksum(bool value) { SetBoolProp(N().PageChecksum, value); }
    // The table option of that name, not a credential.
    QString Password() { return GetStringProp(N().Password); }
    void setPassword(const QString &value) { SetStringProp(N().Password, value); }
    QString RowFormat() { return GetStringProp(N().RowFormat); }
    void setRowFormat(const QString &value) { SetStringProp(N().RowFormat, value); }
    // As with PackKeys, DEFAULT is a value of its own here and leaves the choice to the server's
    // global setting, so this and StatsPersistent stay text.
    QString StatsAutoRecalc() { return GetStringProp(N().StatsAutoRecalc); }
    void setStatsAutoRecalc(const QString &value) { SetStringProp(N().StatsAutoRecalc, value); }
    QString StatsPersistent() { return GetStringProp(N().StatsPersistent); }
    void setStatsPersistent(const QString &value) { SetStringProp(N().StatsPersistent, value); }
    QString Tablespace() { return GetStringProp(N().Tablespace); }
    void setTablespace(const QString &value) { SetStringProp(N().Tablespace, value); }
    QString Storage() { return GetStringProp(N().Storage); }
    void setStorage(const QString &value) { SetStringProp(N().Storage, value); }
    bool Transactional() { return GetBoolProp(N().Transactional); }
    void setTransactional(bool value) { SetBoolProp(N().Transactional, value); }
    QString Union() { return GetStringProp(N().Union); }
    void setUnion(const QString &value) { SetStringProp(N().Union, value); }
    QString CheckTime() { return GetStringProp(N().CheckTime); }
    void setCheckTime(const QString &value) { SetStringProp(N().CheckTime, value); }
    QString CreateOptions() { return GetStringProp(N().CreateOptions); }
    void setCreateOptions(const QString &value) { SetStringProp(N().CreateOptions, value); }
    QString CreateTime() { return GetStringProp(N().CreateTime); }
    void setCreateTime(const QString &value) { SetStringProp(N().CreateTime, value); }
    quint64 DataLength() { return GetUInt64Prop(N().DataLength); }
    void setDataLength(quint64 value) { SetUInt64Prop(N().DataLength, value); }
    quint64 DataFree() { return GetUInt64Prop(N().DataFree); }
    void setDataFree(quint64 value) { SetUInt64Prop(N().DataFree, value); }
    quint64 IndexLength() { return GetUInt64Prop(N().IndexLength); }
    void setIndexLength(quint64 value) { SetUInt64Prop(N().IndexLength, value); }
    quint64 MaxDataLength() { return GetUInt64Prop(N().MaxDataLength); }
    void setMaxDataLength(quint64 value) { SetUInt64Prop(N().MaxDataLength, value); }
    quint64 Rows() { return GetUInt64Prop(N().Rows); }
    void setRows(quint64 value) { SetUInt64Prop(N().Rows, value); }
    QString UpdateTime() { return GetStringProp(N().UpdateTime); }
    void setUpdateTime(const QString &value) { SetStringProp(N().UpdateTime, value); }
    QString PartitionBy() { return GetStringProp(N().PartitionBy); }
    void setPartitionBy(const QString &value) { SetStringProp(N().PartitionBy, value); }
    QString PartitionByExpr() { return GetStringProp(N().PartitionByExpr); }
    void setPartitionByExpr(const QString &value) { SetStringProp(N().PartitionByExpr, value); }
    // A 32-bit count, read with GetUIntProp where the row and size numbers use GetUInt64Prop;
    // getter and setter have to keep the same width.
    quint32 Partitions() { return GetUIntProp(N().Partitions); }
    void setPartitions(quint32 value) { SetUIntProp(N().Partitions, value); }
    // Applies to partitioning by KEY, where MySQL accepts ALGORITHM=1 or ALGORITHM=2; as text it
    // can stay empty when no algorithm is set.
    QString PartitionKeyAlgorithm() { return GetStringProp(N().PartitionKeyAlgorithm); }
    void setPartitionKeyAlgorithm(const QString &value) { SetStringProp(N().PartitionKeyAlgorithm, value); }
    QString SubPartitionBy() { return GetStringProp(N().SubPartitionBy); }
    void setSubPartitionBy(const QString &value) { SetStringProp(N().SubPartitionBy, value); }
    QString SubPartitionByExpr() { return GetStringProp(N().SubPartitionByExpr); }
    void setSubPartitionByExpr(const QString &value) { SetStringProp(N().SubPartitionByExpr, value); }
    quint32 SubPartitions() { return GetUIntProp(N().SubPartitions); }
    void setSubPartitions(quint32 value) { SetUIntProp(N().SubPartitions, value); }
    QString SubPartitionKeyAlgorithm() { return GetStringProp(N().SubPartitionKeyAlgorithm); }
    void setSubPartitionKeyAlgorithm(const QString &value) { SetStringProp(N().SubPartitionKeyAlgorithm, value); }
    bool SystemVersioningEnabled() { return GetBoolProp(N().SystemVersioningEnabled); }
    void setSystemVersioningEnabled(bool value) { SetBoolProp(N().SystemVersioningEnabled, value); }
    QString SystemVersioningStartColumn() { return GetStringProp(N().SystemVersioningStartColumn); }
    void setSystemVersioningStartColumn(const QString &value) { SetStringProp(N().SystemVersioningStartColumn, value); }
    QString SystemVersioningEndColumn() { return GetStringProp(N().SystemVersioningEndColumn); }
    void setSystemVersioningEndColumn(const QString &value) { SetStringProp(N().SystemVersioningEndColumn, value); }
    // Property 9 is the partition list in both twins, hence the literal. Partitions() is a
    // separate property with the number stated in the option, so the two counts need not agree.
    qint32 TablePartitionsCount() { return GetListCountProp(9); }
    // Gives the raw core handle of one list entry, not a wrapper object; Index must lie within the
    // list that TablePartitionsCount() measures.
    void *GetTablePartition(qint32 Index) { return readObject(9, Index); }
    // The text of the core's time stamp; null when empty or not a time.
    QDateTime RowsLastUpdate() { return StringToDateTime(GetStringProp(N().RowsLastUpdate)); }

    // Refreshes the caches above, which hold empty texts, zeros and a null time until the first
    // call.
    void fetchProperties() override;
    // The four sizes with their bytes; the rows with an estimate mark or the
    // time of their last exact count.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // Both twins share this method although their columns have different numbers: a column's place
    // is its number minus FFirstColumn, so the group column is place 0 for either twin.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

protected:
    // Protected, so that only a twin can supply its data. The numbers are kept by reference and
    // must outlive the object, as a constant with static lifetime does; a temporary would leave
    // N() reading a dead object.
    TCMTable_MySqlFamily(const TMySqlTableNumbers &numbers, TLvMainColumn firstColumn,
                         std::initializer_list<const char *> estimatingEngines);
    const TMySqlTableNumbers &N() const { return FNumbers; }
    // A QVariant can carry the number behind a column, where a plain text comparison would put 10
    // before 9.
    QVariant DetailSortValue(TLvMainColumn column) override;

private:
    // The rows line's text.
    QString RowsText() const;

    // A reference, so all tables of one twin can share a single set of numbers. It also means that
    // one object cannot be assigned to another.
    const TMySqlTableNumbers &FNumbers;
    // The twin's group column; its other columns follow in a fixed order.
    const int FFirstColumn;
    // The engine names from the constructor's list. They are held per object because the twins
    // differ in which engines only estimate their rows.
    QStringList FEstimatingEngines;
};

// Adds only what differs from the shared part in name, type or fixed number; the other options
// come from the base through the number table.
class TCMTable_MYSQL : public TCMTable_MySqlFamily {
public:
    TCMTable_MYSQL();
    // The name properties are constants of the class.
    qint32 GetNamePropertyIndex() override { return 0; }
    // Like the other three overrides here, a fixed answer that has to agree with the core's layout
    // for MySQL tables.
    qint32 GetOldNamePropertyIndex() override { return 1; }
    qint32 GetDisplayNamePropertyIndex() override { return 2; }
    qint32 GetVirtualGroupPropertyIndex() override { return 3; }
    // MySQL calls it PageCheckSum.
    bool PageCheckSum() { return PageChecksum(); }
    // The two spellings differ by one capital letter and C++ treats them as two methods; this one
    // forwards to the inherited setter, so both write the same property.
    void setPageCheckSum(bool value) { setPageChecksum(value); }
    // MySQL reads the sample pages as a number.
    quint32 StatsSamplePages() { return GetUIntProp(33); }
    // Writes a 32-bit number, the type the getter above reads. The other twin keeps this option as
    // text under 35, so one method in the base could not serve both.
    void setStatsSamplePages(quint32 value) { SetUIntProp(33, value); }
};

// Has no overrides for the name properties and so keeps the inherited ones.
class TCMTable_MARIADB : public TCMTable_MySqlFamily {
public:
    TCMTable_MARIADB();
    // Text, so a word such as DEFAULT fits as well as a number. The base class has no method of
    // this name, so code that holds only a base pointer must cast to the twin first.
    QString StatsSamplePages() { return GetStringProp(35); }
    void setStatsSamplePages(const QString &value) { SetStringProp(35, value); }
};
