/*
 * Copies a workspace parameter's properties into caches and turns the cached enumeration values
 * into localized words. fetchProperties reads the values, then registers cache addresses under the
 * property numbers 1, 2, 4, 5 and 9. formatToStringHandle answers for 1, 2 and 5 from the caches,
 * so its texts are as old as the last fetch.
 */
#include "CMChartsParameter.h"

#include "Localization.h"

QString ChartsParameterDataTypeText(libkorInterface::TCMChartsFieldType dataType)
{
    using namespace libkorInterface;
    switch (dataType) {
    case ChartsFieldTypeDouble: return Localization::rsChartsFieldTypeNumber;
    case ChartsFieldTypeString: return Localization::rsChartsFieldTypeString;
    case ChartsFieldTypeDate: return Localization::rsChartsFieldTypeDate;
    case ChartsFieldTypeTime: return Localization::rsChartsFieldTypeTime;
    case ChartsFieldTypeDateTime: return Localization::rsChartsFieldTypeDateTime;
    default: return {};
    }
}

QString ChartsParameterAllowedValueTypeText(libkorInterface::TCMChartsParameterAllowedValueType allowedValueType)
{
    using namespace libkorInterface;
    switch (allowedValueType) {
    case ChartsParameterAllowedValueTypeAny: return Localization::rsChartsAllowedValueAny;
    case ChartsParameterAllowedValueTypeList: return Localization::rsChartsAllowedValueList;
    case ChartsParameterAllowedValueTypeRange: return Localization::rsChartsAllowedValueRange;
    default: return {};
    }
}

TCMChartsParameter::TCMChartsParameter() { FNamePropertyIndex = 0; }

QString TCMChartsParameter::GetRemarks() { return GetStringProp(9); }

void TCMChartsParameter::fetchProperties()
{
    FName_Cache = Name();
    FDisplayName_Cache = FName_Cache;
    FSupportLevels_Cache = SupportLevels();
    // Emptied on each fetch so that a text belonging to an earlier support-level value does not
    // survive. Key 1 is registered with this text, not with the number in FSupportLevels_Cache.
    FSupportLevelsDisplayName_Cache.clear();
    FDataType_Cache = DataType();
    FCurrentValue_Cache = CurrentValue();
    FDisplayCurrentValue_Cache = DisplayCurrentValue();
    FAllowedValueType_Cache = AllowedValueType();
    FRemarks_Cache = Remarks();
    addObjectInfoDict(1, &FSupportLevelsDisplayName_Cache);
    // Keys 2 and 5 point at enumeration values, not strings, so formatToStringHandle must not cast
    // them to QString.
    addObjectInfoDict(2, &FDataType_Cache);
    addObjectInfoDict(4, &FDisplayCurrentValue_Cache);
    addObjectInfoDict(5, &FAllowedValueType_Cache);
    addObjectInfoDict(9, &FRemarks_Cache);
}

bool TCMChartsParameter::formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString)
{
    switch (objectEnum) {
    case 1:
        if (!objectPointer)
            return false;
        HandledString = *static_cast<const QString *>(objectPointer);
        return true;
    // The pointer is ignored here and for 5, because the text is derived from the cached value. A
    // type outside the five that have a word gives an empty text but still returns true.
    case 2: HandledString = DataTypeStr_Cache(); return true;
    case 5: HandledString = AllowedValueTypeStr_Cache(); return true;
    default: return false;
    }
}

qint32 TCMChartsParameter::GetImageIndex() { return 368; }
QString TCMChartsParameter::GetImage64Str() { return QStringLiteral("PARAMETERS_64"); }
QString TCMChartsParameter::GetObjectTypeString() { return Localization::rsChartsParameter; }
void TCMChartsParameter::getObjectInfo(StringObjectList &AInfo) { getObjectInfoGeneral(AInfo); }
