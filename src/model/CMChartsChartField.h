// TCMChartsChartField: a field in a chart's dimension or measure list, also
// a field of a join-tree node. Its name is core property 0 and its display
// name property 1, read as it stands (an empty display name stays empty).
// Properties are bound to the core library's numbers and read or written
// inside the caller's access bracket.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class TCMChartsChartField : public TCMBase {
public:
    TCMChartsChartField()
    {
        FNamePropertyIndex = 0;
        FDisplayNamePropertyIndex = 1;
    }
    QString TableName() { return GetStringProp(2); }
    void setTableName(const QString &value) { SetStringProp(2, value); }
    QString FieldUUID() { return GetStringProp(3); }
    void setFieldUUID(const QString &value) { SetStringProp(3, value); }
    libkorInterface::TCMChartsAggregateType AggregateType()
    {
        return libkorInterface::TCMChartsAggregateType(GetEnumProp(5));
    }
    void setAggregateType(libkorInterface::TCMChartsAggregateType value) { SetEnumProp(5, qint32(value)); }
    libkorInterface::TCMChartsFieldType FieldType() { return libkorInterface::TCMChartsFieldType(GetEnumProp(6)); }
    void setFieldType(libkorInterface::TCMChartsFieldType value) { SetEnumProp(6, qint32(value)); }
    libkorInterface::TCMChartsDataSourceDatasetType DatasetType()
    {
        return libkorInterface::TCMChartsDataSourceDatasetType(GetEnumProp(7));
    }
    void setDatasetType(libkorInterface::TCMChartsDataSourceDatasetType value) { SetEnumProp(7, qint32(value)); }
    bool IsFieldRangeEnabled() { return GetBoolProp(9); }
    // The handle of the field's range list.
    void *FieldRangeInfo() { return GetObjectProp(10); }
    libkorInterface::TCMChartsValueOperation ValueOperation()
    {
        return libkorInterface::TCMChartsValueOperation(GetEnumProp(11));
    }
    bool IsFieldUsing() { return GetBoolProp(12); }
    QString FieldNotInUseMessage() { return GetStringProp(13); }
};
