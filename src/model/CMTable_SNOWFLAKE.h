// TCMTable_SNOWFLAKE: a Snowflake table (standard, hybrid or dynamic) with
// its duration, clustering, retention, change tracking, search optimization
// and whether it was dropped. A dropped table has its own picture, cannot
// be renamed, counts as a different type from a live one and sorts after
// the live ones when the list has no sort column.
#pragma once

#include "CMTable_ODBC.h"

class TCMTable_SNOWFLAKE : public TCMTable_ODBC {
public:
    TCMTable_SNOWFLAKE();

    QString FTableType_Cache;
    libkorInterface::TCMTableDuration_SNOWFLAKE FDuration_Cache = libkorInterface::TableDurationPermanent_SNOWFLAKE;
    QString FDurationStr_Cache;
    QString FClusterBy_Cache, FCreatedOn_Cache;
    quint64 FRows_Cache = 0, FBytes_Cache = 0;
    QString FOwner_Cache, FRetentionTime_Cache;
    bool FAutomaticClustering_Cache = false, FChangeTracking_Cache = false, FEnableSchemaEvolution_Cache = false;
    QString FOwnerRoleType_Cache;
    bool FSearchOptimizationEnabled_Cache = false;
    quint64 FSearchOptimizationProgress_Cache = 0; // percent
    quint64 FSearchOptimizationBytes_Cache = 0;
    bool FIsDropped_Cache = false;
    QString FDroppedOn_Cache;
    bool IsDropped_Cache() const { return FIsDropped_Cache; }

    // ---- Properties (the caller holds a bracket)
    libkorInterface::TCMTableDuration_SNOWFLAKE TableDuration()
    {
        return libkorInterface::TCMTableDuration_SNOWFLAKE(GetIntProp(11));
    }
    void setTableDuration(libkorInterface::TCMTableDuration_SNOWFLAKE value) { SetIntProp(11, qint32(value)); }
    bool EnableSchemaEvolution() { return GetBoolProp(12); }
    void setEnableSchemaEvolution(bool value) { SetBoolProp(12, value); }
    qint32 DataRetentionTimeInDays() { return GetIntProp(13); }
    void setDataRetentionTimeInDays(qint32 value) { SetIntProp(13, value); }
    qint32 MaxDataExtensionTimeInDays() { return GetIntProp(14); }
    void setMaxDataExtensionTimeInDays(qint32 value) { SetIntProp(14, value); }
    bool ChangeTracking() { return GetBoolProp(15); }
    void setChangeTracking(bool value) { SetBoolProp(15, value); }
    QString DefaultDDLCollation() { return GetStringProp(16); }
    void setDefaultDDLCollation(const QString &value) { SetStringProp(16, value); }
    QString ClusterBy() { return GetStringProp(17); }
    void setClusterBy(const QString &value) { SetStringProp(17, value); }
    QString CreatedOn() { return GetStringProp(18); }
    void setCreatedOn(const QString &value) { SetStringProp(18, value); }
    quint64 Rows() { return GetUInt64Prop(19); }
    void setRows(quint64 value) { SetUInt64Prop(19, value); }
    quint64 Bytes() { return GetUInt64Prop(20); }
    void setBytes(quint64 value) { SetUInt64Prop(20, value); }
    QString Owner() { return GetStringProp(21); }
    void setOwner(const QString &value) { SetStringProp(21, value); }
    QString RetentionTime() { return GetStringProp(22); }
    void setRetentionTime(const QString &value) { SetStringProp(22, value); }
    bool AutomaticClustering() { return GetBoolProp(23); }
    void setAutomaticClustering(bool value) { SetBoolProp(23, value); }
    QString OwnerRoleType() { return GetStringProp(24); }
    void setOwnerRoleType(const QString &value) { SetStringProp(24, value); }
    bool SearchOptimizationEnabled() { return GetBoolProp(25); }
    void setSearchOptimizationEnabled(bool value) { SetBoolProp(25, value); }
    quint64 SearchOptimizationProgress() { return GetUInt64Prop(26); }
    void setSearchOptimizationProgress(quint64 value) { SetUInt64Prop(26, value); }
    quint64 SearchOptimizationBytes() { return GetUInt64Prop(27); }
    void setSearchOptimizationBytes(quint64 value) { SetUInt64Prop(27, value); }
    QString Query() { return GetStringProp(32); }
    void setQuery(const QString &value) { SetStringProp(32, value); }
    bool IsDropped() { return GetBoolProp(35); }
    void setIsDropped(bool value) { SetBoolProp(35, value); }
    QString DroppedOn() { return GetStringProp(36); }
    void setDroppedOn(const QString &value) { SetStringProp(36, value); }

    // "Default", "Permanent", "Transient", "Temporary"; empty otherwise.
    static QString DurationText(qint32 duration);

    bool GetCanRename() override { return !FIsDropped_Cache; }
    bool typeEquals(const TCMBase *AObject) const override;
    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    void getObjectInfo(StringObjectList &AInfo) override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    // Without a sort column, live tables before dropped ones.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    qint32 GetDefaultImageIndex() override;
    QString GetImage64Str() override;
    QString GetObjectTypeString() override;

protected:
    QVariant DetailSortValue(TLvMainColumn column) override;
};
