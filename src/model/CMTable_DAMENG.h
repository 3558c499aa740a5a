// TCMTable_DAMENG: a Dameng table (normal or external) with its owner,
// tablespace, rows and blocks. Rows and blocks mean something only once the
// table's statistics were gathered: until then they show empty, while the
// table still sorts by its cached row count.
#pragma once

#include "CMTable.h"

// Offers two ways to read a Dameng table. The numbered getters ask the core library and need the
// caller's bracket, while the cache fields are plain copies that fetchProperties fills and that
// can be read without one. The setters write the property alone: after setOwner, FOwner_Cache
// keeps the old name until the next fetchProperties.
class TCMTable_DAMENG : public TCMTable {
public:
    // Binds the property numbers for what all tables share, such as comment and fields. The caches
    // keep their zero, false and empty defaults until the first fetch.
    TCMTable_DAMENG();

    QString FOwner_Cache, FTablespaceName_Cache;
    bool FHasTableLock_Cache = false, FHasRowMovement_Cache = false, FIsPartitioned_Cache = false;
    // A 0 here does not tell an empty table from one without statistics; FLastAnalyzeTime_Cache
    // makes that difference.
    qint64 FRows_Cache = 0, FBlocks_Cache = 0;
    // Kept as text. Empty means that no analyse time is known, which is also the state before the
    // first fetch.
    QString FLastAnalyzeTime_Cache;
    bool HasTableLock_Cache() const { return FHasTableLock_Cache; }
    bool HasRowMovement_Cache() const { return FHasRowMovement_Cache; }
    bool IsPartitioned_Cache() const { return FIsPartitioned_Cache; }
    qint64 Rows_Cache() const { return FRows_Cache; }
    qint64 Blocks_Cache() const { return FBlocks_Cache; }
    // Returns a reference to the field, so it lives no longer than the table and changes with the
    // next fetch; copy it to keep the value.
    const QString &LastAnalyzeTime_Cache() const { return FLastAnalyzeTime_Cache; }

    // ---- Properties (the caller holds a bracket)
    bool IsSystemItem() { return GetBoolProp(11); }
    QString Owner() { return GetStringProp(12); }
    void setOwner(const QString &value) { SetStringProp(12, value); }
    // The integer is cast unchecked, so a number outside the enumeration reaches the caller as it
    // is.
    libkorInterface::TCMTableType_DAMENG TableType() { return libkorInterface::TCMTableType_DAMENG(GetIntProp(13)); }
    libkorInterface::TCMTableSubtype_DAMENG TableSubType()
    {
        return libkorInterface::TCMTableSubtype_DAMENG(GetIntProp(14));
    }
    void setTableSubType(libkorInterface::TCMTableSubtype_DAMENG value) { SetIntProp(14, qint32(value)); }
    QString TablespaceName() { return GetStringProp(16); }
    void setTablespaceName(const QString &value) { SetStringProp(16, value); }
    // The number 23 is also the key in addObjectInfoDicts and in formatToStringHandle; change it
    // in all three places or none. The same goes for 24 and the blocks.
    qint64 Rows() { return GetInt64Prop(23); }
    qint64 Blocks() { return GetInt64Prop(24); }
    bool HasTableLock() { return GetBoolProp(35); }
    QString LastAnalyzeTime() { return GetStringProp(37); }
    bool IsPartitioned() { return GetBoolProp(38); }
    bool HasRowMovement() { return GetBoolProp(42); }
    // A flag, in spite of its name; the name of the file is text under 65.
    bool DataFile() { return GetBoolProp(62); }
    void setDataFile(bool value) { SetBoolProp(62, value); }
    QString DirectoryName() { return GetStringProp(63); }
    void setDirectoryName(const QString &value) { SetStringProp(63, value); }
    QString ControlFileName() { return GetStringProp(64); }
    void setControlFileName(const QString &value) { SetStringProp(64, value); }
    QString DataFileName() { return GetStringProp(65); }
    void setDataFileName(const QString &value) { SetStringProp(65, value); }
    QString FieldDelimitedBy() { return GetStringProp(66); }
    void setFieldDelimitedBy(const QString &value) { SetStringProp(66, value); }
    QString RecordDelimitedBy() { return GetStringProp(67); }
    void setRecordDelimitedBy(const QString &value) { SetStringProp(67, value); }
    qint64 Errors() { return GetInt64Prop(68); }
    void setErrors(qint64 value) { SetInt64Prop(68, value); }
    QString BadFileName() { return GetStringProp(69); }
    void setBadFileName(const QString &value) { SetStringProp(69, value); }
    QString LogName() { return GetStringProp(70); }
    void setLogName(const QString &value) { SetStringProp(70, value); }
    QString NullString() { return GetStringProp(71); }
    void setNullString(const QString &value) { SetStringProp(71, value); }
    qint64 Skip() { return GetInt64Prop(72); }
    void setSkip(qint64 value) { SetInt64Prop(72, value); }
    QString CharacterCode() { return GetStringProp(73); }
    void setCharacterCode(const QString &value) { SetStringProp(73, value); }

    // Calls the property getters, so the caller must hold a bracket around it.
    void fetchProperties() override;
    // Rows and blocks show empty until the table was analysed.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // Leaves the list as it was when the definition is unreadable.
    void getObjectInfo(StringObjectList &AInfo) override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

protected:
    // Returns numbers as numbers, so that 9 can sort below 10; as texts, "10" would come before
    // "9". An unknown column gives an invalid QVariant.
    QVariant DetailSortValue(TLvMainColumn column) override;

private:
    // Looks at the cache and not at the property, so it needs no bracket, but its answer is only
    // as fresh as the last fetch.
    bool NeverAnalysed() const { return FLastAnalyzeTime_Cache.isEmpty(); }
};
