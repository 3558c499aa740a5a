// TCMPhysicalAttributes and its Oracle class: the physical storage
// attributes of an Oracle table, overflow segment or materialized view
// (block space percentages, transaction slots, extents, free lists, buffer
// pool, flash cache, encryption), a separate core sub-object that its owner
// hands out as a handle. The class only publishes the properties; it shows
// no lines or columns of its own. Reads and writes need a bracket the
// caller holds.
#pragma once

#include "CMBase.h"

class TCMPhysicalAttributes : public TCMBase {
public:
    qint32 GetImageIndex() override { return 173; }
};

class TCMPhysicalAttributes_ORA : public TCMPhysicalAttributes {
public:
    // Name 0, display name 1; old name and folder unbound.
    TCMPhysicalAttributes_ORA();

    qint32 PercentageFree() { return GetIntProp(2); }
    void setPercentageFree(qint32 value) { SetIntProp(2, value); }
    qint32 PercentageUsed() { return GetIntProp(3); }
    void setPercentageUsed(qint32 value) { SetIntProp(3, value); }
    qint32 PercentageIncrease() { return GetIntProp(4); }
    void setPercentageIncrease(qint32 value) { SetIntProp(4, value); }
    qint32 InitialTransactions() { return GetIntProp(5); }
    void setInitialTransactions(qint32 value) { SetIntProp(5, value); }
    qint32 MaxTransactions() { return GetIntProp(6); }
    void setMaxTransactions(qint32 value) { SetIntProp(6, value); }
    qint64 InitialExtent() { return GetInt64Prop(7); }
    void setInitialExtent(qint64 value) { SetInt64Prop(7, value); }
    QString InitialExtentUnit() { return GetStringProp(8); }
    void setInitialExtentUnit(const QString &value) { SetStringProp(8, value); }
    qint64 NextExtent() { return GetInt64Prop(9); }
    void setNextExtent(qint64 value) { SetInt64Prop(9, value); }
    QString NextExtentUnit() { return GetStringProp(10); }
    void setNextExtentUnit(const QString &value) { SetStringProp(10, value); }
    qint64 MinExtent() { return GetInt64Prop(11); }
    void setMinExtent(qint64 value) { SetInt64Prop(11, value); }
    bool HasNoMinExtent() { return GetBoolProp(12); }
    void setHasNoMinExtent(bool value) { SetBoolProp(12, value); }
    qint64 MaxExtent() { return GetInt64Prop(13); }
    void setMaxExtent(qint64 value) { SetInt64Prop(13, value); }
    bool HasNoMaxExtent() { return GetBoolProp(14); }
    void setHasNoMaxExtent(bool value) { SetBoolProp(14, value); }
    qint64 MaxSize() { return GetInt64Prop(15); }
    void setMaxSize(qint64 value) { SetInt64Prop(15, value); }
    QString MaxSizeUnit() { return GetStringProp(16); }
    void setMaxSizeUnit(const QString &value) { SetStringProp(16, value); }
    bool HasNoMaxSize() { return GetBoolProp(17); }
    void setHasNoMaxSize(bool value) { SetBoolProp(17, value); }
    qint32 Freelists() { return GetIntProp(18); }
    void setFreelists(qint32 value) { SetIntProp(18, value); }
    qint32 FreelistGroups() { return GetIntProp(19); }
    void setFreelistGroups(qint32 value) { SetIntProp(19, value); }
    qint64 Optimal() { return GetInt64Prop(20); }
    void setOptimal(qint64 value) { SetInt64Prop(20, value); }
    QString OptimalUnit() { return GetStringProp(21); }
    void setOptimalUnit(const QString &value) { SetStringProp(21, value); }
    bool IsNullOptimal() { return GetBoolProp(22); }
    void setIsNullOptimal(bool value) { SetBoolProp(22, value); }
    QString BufferPool() { return GetStringProp(23); }
    void setBufferPool(const QString &value) { SetStringProp(23, value); }
    QString FlashCache() { return GetStringProp(24); }
    void setFlashCache(const QString &value) { SetStringProp(24, value); }
    bool IsEncrypt() { return GetBoolProp(26); }
    void setIsEncrypt(bool value) { SetBoolProp(26, value); }

    // Only the name; no information key.
    void fetchProperties() override;
};
