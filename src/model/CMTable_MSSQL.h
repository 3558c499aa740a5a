// TCMTable_MSSQL: a SQL Server table with its row count, object id, times
// and space figures (reserved, data, index, unused) for the object list and
// the information pane.
#pragma once

#include "CMTable.h"

// Holds a SQL Server table's figures twice: as numbered properties, read and written inside the
// caller's bracket, and as cache fields filled by fetchProperties. The list and the information
// pane work from the caches, so a value changed by a setter does not show there before the next
// fetch.
class TCMTable_MSSQL : public TCMTable {
public:
    TCMTable_MSSQL();

    // 32 bits wide to match NumberOfRows, unlike the 64-bit caches below; code that reads it
    // through a pointer must use qint32.
    qint32 FRows_Cache = 0;
    qint64 FOID_Cache = 0;
    // Times are kept as the text received, so they sort as strings and not as points in time.
    QString FCreatedData_Cache, FModifiedData_Cache;
    qint64 FDataLength_Cache = 0, FIndexLength_Cache = 0, FTotalSpace_Cache = 0, FUnusedSpace_Cache = 0;

    // ---- Properties (the caller holds a bracket)
    QString Owner() { return GetStringProp(11); }
    void setOwner(const QString &value) { SetStringProp(11, value); }
    // Feeds the shared system-item cache; the property itself is number 13.
    bool IsSystemTable() { return GetBoolProp(13); }
    void setIsSystemTable(bool value) { SetBoolProp(13, value); }
    QString CreateTime() { return GetStringProp(14); }
    void setCreateTime(const QString &value) { SetStringProp(14, value); }
    QString ModifyTime() { return GetStringProp(15); }
    void setModifyTime(const QString &value) { SetStringProp(15, value); }
    qint64 ObjectID() { return GetInt64Prop(16); }
    void setObjectID(qint64 value) { SetInt64Prop(16, value); }
    qint32 NumberOfRows() { return GetIntProp(17); }
    void setNumberOfRows(qint32 value) { SetIntProp(17, value); }
    qint32 IdentityCurrent() { return GetIntProp(18); }
    void setIdentityCurrent(qint32 value) { SetIntProp(18, value); }
    bool IsChangeTracking() { return GetBoolProp(19); }
    void setIsChangeTracking(bool value) { SetBoolProp(19, value); }
    bool IsTrackColumnsUpdated() { return GetBoolProp(20); }
    void setIsTrackColumnsUpdated(bool value) { SetBoolProp(20, value); }
    qint64 DataLength() { return GetInt64Prop(22); }
    void setDataLength(qint64 value) { SetInt64Prop(22, value); }
    qint64 IndexLength() { return GetInt64Prop(23); }
    void setIndexLength(qint64 value) { SetInt64Prop(23, value); }
    void *Storage() { return GetObjectProp(24); }
    // Shown in the list's reserved-space column.
    qint64 TotalSpace() { return GetInt64Prop(27); }
    void setTotalSpace(qint64 value) { SetInt64Prop(27, value); }
    qint64 UnusedSpace() { return GetInt64Prop(28); }
    void setUnusedSpace(qint64 value) { SetInt64Prop(28, value); }

    // Reads through the getters above, so it needs the bracket; the display methods below rely on
    // its result.
    void fetchProperties() override;
    // The object id as a plain number; the four spaces with their bytes.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // Adds nothing for an unreadable definition.
    void getObjectInfo(StringObjectList &AInfo) override;
    QString getDetailViewValue(TLvMainColumn ALvMainColumn) override;
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

protected:
    // Returns an invalid QVariant for a column of another kind, which the detail text turns into
    // an empty string.
    QVariant DetailSortValue(TLvMainColumn column) override;
};
