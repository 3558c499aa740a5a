// TCMChartsParameter: a named parameter of an open charts workspace.
#pragma once

#include "CMChartsObject.h"

// "Number", "String", "Date", "Time" or "Date Time" for the field types a
// parameter can have; empty for every other type.
QString ChartsParameterDataTypeText(libkorInterface::TCMChartsFieldType dataType);
// "Any", "List" or "Range"; empty for any other value.
QString ChartsParameterAllowedValueTypeText(libkorInterface::TCMChartsParameterAllowedValueType allowedValueType);

class TCMChartsParameter : public TCMChartsObject {
public:
    // Name is core property 0.
    TCMChartsParameter();

    // ---- Caches
    qint32 SupportLevels_Cache() const { return FSupportLevels_Cache; }
    libkorInterface::TCMChartsFieldType DataType_Cache() const { return FDataType_Cache; }
    QString CurrentValue_Cache() const { return FCurrentValue_Cache; }
    QString DisplayCurrentValue_Cache() const { return FDisplayCurrentValue_Cache; }
    QString Remarks_Cache() const { return FRemarks_Cache; }
    QString DataTypeStr_Cache() const { return ChartsParameterDataTypeText(FDataType_Cache); }
    QString AllowedValueTypeStr_Cache() const { return ChartsParameterAllowedValueTypeText(FAllowedValueType_Cache); }
    QString FSupportLevelsDisplayName_Cache;

    // ---- Properties (the caller holds a bracket)
    qint32 SupportLevels() { return GetIntProp(1); }
    libkorInterface::TCMChartsFieldType DataType() { return libkorInterface::TCMChartsFieldType(GetEnumProp(2)); }
    QString CurrentValue() { return GetStringProp(3); }
    QString DisplayCurrentValue() { return GetStringProp(4); }
    libkorInterface::TCMChartsParameterAllowedValueType AllowedValueType()
    {
        return libkorInterface::TCMChartsParameterAllowedValueType(GetEnumProp(5));
    }

    void fetchProperties() override;
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // 368 and "PARAMETERS_64".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetObjectTypeString() override;
    // Only the general lines.
    void getObjectInfo(StringObjectList &AInfo) override;
    // As stored.
    QString GetRemarks() override;

protected:
    qint32 FSupportLevels_Cache = 0;
    libkorInterface::TCMChartsFieldType FDataType_Cache = libkorInterface::ChartsFieldTypeDefault;
    QString FCurrentValue_Cache;
    QString FDisplayCurrentValue_Cache;
    QString FRemarks_Cache;
    libkorInterface::TCMChartsParameterAllowedValueType FAllowedValueType_Cache =
        libkorInterface::ChartsParameterAllowedValueTypeAny;
};
