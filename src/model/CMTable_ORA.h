// TCMTable_ORA: an Oracle table (normal, external or index-organized) with
// its storage, statistics, external-table and index-organized options. It
// caches what the object list and the information pane show, marks an
// invalid table with its own picture and an error overlay, and answers the
// pane's lines of the table's physical attributes, which live in a separate
// core sub-object read through a short-lived wrapper during the fetch.
#pragma once

#include "CMTable.h"

class TCMTable_ORA : public TCMTable {
public:
    TCMTable_ORA();

    // The first values describe a normal, valid table, so an object that has not been fetched yet
    // does not count as faulty.
    libkorInterface::TCMTableType_ORA FTableType_Cache = libkorInterface::TableTypeNormal_ORA;
    libkorInterface::TCMOracleStatus FStatus_Cache = libkorInterface::OracleStatusValid;
    // A figure from the statistics Oracle last gathered, so it can lag behind the real number of
    // rows.
    qint64 FNumRows_Cache = 0;
    // Has three states: yes, no and default. The cache keeps default apart, although the display
    // words it like no.
    libkorInterface::TCMOracleTriStateBool FHasLogging_Cache = libkorInterface::OracleTriStateBoolDefault;
    bool FHasTableLock_Cache = false;
    libkorInterface::TCMOracleTriStateBool FHasRowMovement_Cache = libkorInterface::OracleTriStateBoolDefault;
    QString FCompression_Cache, FTablespaceName_Cache, FClusterName_Cache, FIOTName_Cache;
    bool FIsBackedup_Cache = false;
    qint64 FDegree_Cache = 0, FInstances_Cache = 0;
    libkorInterface::TCMOracleTriStateBool FHasCache_Cache = libkorInterface::OracleTriStateBoolDefault;
    // Text as the property delivers it, so the list shows and sorts it as text and not as a date.
    QString FLastAnalyzeTime_Cache;
    bool FIsPartitioned_Cache = false;
    QString FIOTType_Cache;
    bool FIsTemporary_Cache = false, FIsGenerated_Cache = false, FIsSecondary_Cache = false, FIsNested_Cache = false;
    // Comes from the physical-attributes sub-object and not from a property of the table, so it is
    // cleared and refilled together with the attribute texts below.
    QString FBufferPool_Cache;
    bool FIsMonitoring_Cache = false;
    QString FClusterOwner_Cache;
    bool FHasDependencies_Cache = false;
    QString FOwner_Cache;
    // Decimal texts of the physical attributes; empty without them.
    QString FPercentageFree_Cache, FPercentageUsed_Cache, FInitialTransactions_Cache, FMaxTransactions_Cache,
        FInitialExtent_Cache, FNextExtent_Cache, FMinExtent_Cache, FMaxExtent_Cache, FPercentageIncrease_Cache,
        FFreeLists_Cache, FFreeListGroups_Cache;
    // Statistics again. A zero may be a real zero or the first value before a fetch.
    qint64 FBlocks_Cache = 0, FEmptyBlocks_Cache = 0, FAvgSpace_Cache = 0, FChainCnt_Cache = 0, FAvgRowLen_Cache = 0,
           FAvgSpaceFreelistBlocks_Cache = 0, FNumFreelistBlocks_Cache = 0, FSampleSize_Cache = 0;
    bool FHaveUserStats_Cache = false, FUseGlobalStats_Cache = false;
    QString FDuration_Cache;
    bool FIsSkipCorrupt_Cache = false;
    QString FDropStatus_Cache, FObjectIDType_Cache, FTableTypeOwner_Cache, FTableTypeStr_Cache;
    bool FIsDropped_Cache = false;
    QString FCompressFor_Cache;

    // ---- Properties (the caller holds a bracket)
    QString Owner() { return GetStringProp(11); }
    // Writes the property only; FOwner_Cache keeps the old text until the next fetchProperties.
    // The other setters here work the same way, so refetch before showing a changed value.
    void setOwner(const QString &value) { SetStringProp(11, value); }
    // The number is cast without a range check, so a value outside the enum can come through;
    // TableTypeText then gives an empty text for it.
    libkorInterface::TCMTableType_ORA TableType() { return libkorInterface::TCMTableType_ORA(GetIntProp(12)); }
    void setTableType(libkorInterface::TCMTableType_ORA value) { SetIntProp(12, qint32(value)); }
    // Has a getter only. IsFaulty() tests the cached copy, so a changed status reaches the picture
    // and the overlay after a new fetch.
    libkorInterface::TCMOracleStatus Status() { return libkorInterface::TCMOracleStatus(GetIntProp(13)); }
    QString TablespaceName() { return GetStringProp(15); }
    void setTablespaceName(const QString &value) { SetStringProp(15, value); }
    QString ClusterName() { return GetStringProp(16); }
    void setClusterName(const QString &value) { SetStringProp(16, value); }
    QString ClusterOwner() { return GetStringProp(17); }
    void setClusterOwner(const QString &value) { SetStringProp(17, value); }
    QString IOTName() { return GetStringProp(18); }
    void setIOTName(const QString &value) { SetStringProp(18, value); }
    QString IOTType() { return GetStringProp(19); }
    void setIOTType(const QString &value) { SetStringProp(19, value); }
    // The handle of a separate core object, null when the table has none. It cannot be read
    // directly: that takes a wrapper made for the handle and a bracket on that wrapper, as
    // FetchPhysicalAttributes does.
    void *PhysicalAttributes() { return GetObjectProp(20); }
    libkorInterface::TCMOracleTriStateBool HasLogging() { return TriState(21); }
    // The reverse of TriState: the enum goes out as its plain number. All three states can be
    // written, so a caller can put the option back to default.
    void setHasLogging(libkorInterface::TCMOracleTriStateBool value) { SetIntProp(21, qint32(value)); }
    bool IsBackedUp() { return GetBoolProp(22); }
    void setIsBackedUp(bool value) { SetBoolProp(22, value); }
    qint64 NumRows() { return GetInt64Prop(23); }
    void setNumRows(qint64 value) { SetInt64Prop(23, value); }
    // From here to NumFreelistBlocks() the statistics have getters only, while NumRows() above can
    // also be set.
    qint64 Blocks() { return GetInt64Prop(24); }
    qint64 EmptyBlocks() { return GetInt64Prop(25); }
    qint64 AvgSpace() { return GetInt64Prop(26); }
    qint64 ChainCnt() { return GetInt64Prop(27); }
    qint64 AvgRowLen() { return GetInt64Prop(28); }
    qint64 AvgSpaceFreelistBlocks() { return GetInt64Prop(29); }
    qint64 NumFreelistBlocks() { return GetInt64Prop(30); }
    // Not cached, so neither the list nor the pane's keys include it. Degree() and Instances() are
    // separate properties, and setting them does not set this flag.
    bool IsParallel() { return GetBoolProp(31); }
    void setIsParallel(bool value) { SetBoolProp(31, value); }
    qint64 Degree() { return GetInt64Prop(32); }
    void setDegree(qint64 value) { SetInt64Prop(32, value); }
    qint64 Instances() { return GetInt64Prop(33); }
    void setInstances(qint64 value) { SetInt64Prop(33, value); }
    libkorInterface::TCMOracleTriStateBool HasCache() { return TriState(34); }
    void setHasCache(libkorInterface::TCMOracleTriStateBool value) { SetIntProp(34, qint32(value)); }
    bool HasTableLock() { return GetBoolProp(35); }
    void setHasTableLock(bool value) { SetBoolProp(35, value); }
    qint64 SampleSize() { return GetInt64Prop(36); }
    QString LastAnalyzeTime() { return GetStringProp(37); }
    bool IsPartitioned() { return GetBoolProp(38); }
    void setIsPartitioned(bool value) { SetBoolProp(38, value); }
    bool IsTemporary() { return GetBoolProp(39); }
    void setIsTemporary(bool value) { SetBoolProp(39, value); }
    bool IsSecondary() { return GetBoolProp(40); }
    bool IsNested() { return GetBoolProp(41); }
    bool IsMonitoring() { return GetBoolProp(42); }
    void setIsMonitoring(bool value) { SetBoolProp(42, value); }
    bool UseGlobalStats() { return GetBoolProp(43); }
    bool HasUserStats() { return GetBoolProp(44); }
    QString Duration() { return GetStringProp(45); }
    void setDuration(const QString &value) { SetStringProp(45, value); }
    bool IsSkipCorrupt() { return GetBoolProp(46); }
    libkorInterface::TCMOracleTriStateBool HasRowMovement() { return TriState(47); }
    void setHasRowMovement(libkorInterface::TCMOracleTriStateBool value) { SetIntProp(47, qint32(value)); }
    bool HasDependencies() { return GetBoolProp(48); }
    void setHasDependencies(bool value) { SetBoolProp(48, value); }
    QString Compression() { return GetStringProp(49); }
    void setCompression(const QString &value) { SetStringProp(49, value); }
    QString CompressFor() { return GetStringProp(50); }
    QString DropStatus() { return GetStringProp(51); }
    bool IsDropped() { return GetBoolProp(52); }
    bool IsGenerated() { return GetBoolProp(53); }
    QString ObjectIDType() { return GetStringProp(54); }
    QString TableTypeOwner() { return GetStringProp(55); }
    QString TableTypeStr() { return GetStringProp(56); }
    // The external-table options from here to AccessParameters() have no caches, so each reading
    // needs an open bracket.
    QString DefaultDirectoryName() { return GetStringProp(57); }
    void setDefaultDirectoryName(const QString &value) { SetStringProp(57, value); }
    // Measures the list that GetLocation reads; both use 58 and must change together. The count is
    // unsigned while GetLocation takes a signed index, so a loop has to convert one of them.
    quint32 LocationsCount() { return readListCount(58); }
    QString AccessDriverType() { return GetStringProp(59); }
    void setAccessDriverType(const QString &value) { SetStringProp(59, value); }
    // Text, because Oracle accepts the word UNLIMITED here as well as a number.
    QString RejectLimit() { return GetStringProp(60); }
    void setRejectLimit(const QString &value) { SetStringProp(60, value); }
    bool IsCLOB() { return GetBoolProp(61); }
    void setIsCLOB(bool value) { SetBoolProp(61, value); }
    QString AccessParameters() { return GetStringProp(62); }
    void setAccessParameters(const QString &value) { SetStringProp(62, value); }
    bool IOTIsKeyCompress() { return GetBoolProp(63); }
    void setIOTIsKeyCompress(bool value) { SetBoolProp(63, value); }
    // The value and the flag IOTIsKeyCompress() are separate properties, so a caller who wants
    // both has to set both.
    qint64 IOTKeyCompressValue() { return GetInt64Prop(64); }
    void setIOTKeyCompressValue(qint64 value) { SetInt64Prop(64, value); }
    qint32 IOTPercentageThreshold() { return GetIntProp(65); }
    void setIOTPercentageThreshold(qint32 value) { SetIntProp(65, value); }
    // Goes through TriState, so default stays distinct from no; a caller testing for yes has to
    // compare with that state and not treat the result as a bool.
    libkorInterface::TCMOracleTriStateBool IOTIsMappingTable() { return TriState(66); }
    bool IOTIsOverflow() { return GetBoolProp(67); }
    void setIOTIsOverflow(bool value) { SetBoolProp(67, value); }
    QString IOTOverflowColumn() { return GetStringProp(69); }
    void setIOTOverflowColumn(const QString &value) { SetStringProp(69, value); }
    QString IOTOverflowTablespace() { return GetStringProp(70); }
    void setIOTOverflowTablespace(const QString &value) { SetStringProp(70, value); }
    libkorInterface::TCMOracleTriStateBool IOTOverflowHasLogging() { return TriState(71); }
    // A second sub-object, for the overflow part, apart from the table's own under 20. The fetch
    // does not read it, so the attribute caches hold nothing of it.
    void *IOTOverflowPhysicalAttributes() { return GetObjectProp(72); }
    // The external table's location at index.
    void *GetLocation(qint32 index) { return readObject(58, index); }

    // "Normal", "External", "Index Organized"; "Valid", "Invalid", "N/A";
    // empty for any other value.
    static QString TableTypeText(qint32 type);
    // Static like TableTypeText, so a status can be put into words without a table object.
    static QString StatusText(qint32 status);

    // The table's caches, then its physical attributes (skipped, caches left
    // empty, when the table has none), then the information keys.
    void fetchProperties() override;
    // The result says whether a text was made. It is false for a null pointer and for a number
    // without special wording, and HandledString is then unchanged.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // A physical-attributes line shows its cached text.
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;
    // Adds the general lines, or nothing at all when the definition cannot be read.
    void getObjectInfo(StringObjectList &AInfo) override;
    // Gives an empty text for a column that is not one of Oracle's.
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // Every column by its display text, in natural order.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    // 496 for an unreadable definition, 461 for an invalid or unavailable
    // table, else 455.
    qint32 GetDefaultImageIndex() override;
    // "ERROR_OVERLAY_64" for an invalid or unavailable table.
    QString GetImage64OverlayStr() override;

private:
    // Turns the stored number of a tri-state option into the enum, in one place for all such
    // getters. It does not check the range; code that tests for yes treats an unknown number like
    // no.
    libkorInterface::TCMOracleTriStateBool TriState(qint32 index)
    {
        return libkorInterface::TCMOracleTriStateBool(GetIntProp(index));
    }
    // Tests for not valid rather than for invalid, so not available and any unknown number count
    // as faulty too. It reads the cache and needs no bracket.
    bool IsFaulty() const { return FStatus_Cache != libkorInterface::OracleStatusValid; }
    // Reads the physical attributes of the table into their text caches.
    void FetchPhysicalAttributes();

    // Leads from an attribute number to the address of its cached text in this object. It is apart
    // from the table's keys because the numbers repeat: 3 is the group there and the used
    // percentage here. The hash owns nothing, and each pointer in it must lead to a QString.
    QHash<qint32, void *> FPhysicalAttributesInfoDict;
};
