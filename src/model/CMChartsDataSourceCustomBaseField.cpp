#include "CMChartsDataSourceCustomBaseField.h"

using namespace libkorInterface;

qint32 TCMChartsDataSourceCustomBaseField::GetPropertyIndex(qint32 index) const
{
    switch (index) {
    case FieldUUIDIndex: return FFieldUUIDPropertyIndex;
    case FieldDisplayNameIndex: return FFieldDisplayNamePropertyIndex;
    case IsBrokenIndex: return FIsBrokenPropertyIndex;
    case ErrorMsgIndex: return FErrorMsgPropertyIndex;
    default: return TCMBase::GetPropertyIndex(index);
    }
}

void TCMChartsDataSourceCustomBaseField::bindCommon(qint32 fieldUUID, qint32 fieldDisplayName, qint32 isBroken,
                                                    qint32 errorMsg)
{
    FFieldUUIDPropertyIndex = fieldUUID;
    FFieldDisplayNamePropertyIndex = fieldDisplayName;
    FIsBrokenPropertyIndex = isBroken;
    FErrorMsgPropertyIndex = errorMsg;
}

void *TCMChartsDataSourceCustomMappedField::addRule(qint32 index)
{
    return insertNewObject(1, ChartsDataSourceCustomMappedFieldRule, index);
}

void TCMChartsDataSourceCustomMappedField::removeRuleAtIndex(qint32 index) { removeObjectAtIndex(1, index, false); }

void TCMChartsDataSourceCustomMappedField::removeAllRules() { removeAllObjects(1, false); }

void TCMChartsDataSourceCustomMappedFieldRule::addSourceValue(const QString &value) { writeString(2, value, -1); }

void TCMChartsDataSourceCustomMappedFieldRule::removeAllSourceValues() { removeAllStrings(2); }

void TCMChartsDataSourceCustomSortedField::addSortedValue(const QString &value, qint32 index)
{
    insertString(6, value, index);
}

void TCMChartsDataSourceCustomSortedField::removeAllSortedValues() { removeAllStrings(6); }

TCMChartsDataSourceCustomCalculatedFieldFunction::TCMChartsDataSourceCustomCalculatedFieldFunction()
{
    FNamePropertyIndex = 1;
}

void TCMChartsDataSourceCustomCalculatedFieldFunction::fetchProperties()
{
    TCMSnippet::fetchProperties();
    ParamString_Cache = ParamString();
    FullName_Cache = FullName();
    Description_Cache = Description();
    ParameterDescriptions_Cache.Clear();
    const qint32 keys = ParameterDescriptionKeysCount();
    for (qint32 i = 0; i < keys; ++i)
        AddObjectInfoLine(ParameterDescriptions_Cache, GetParameterDescriptionKey(i) + QStringLiteral(":  "),
                          GetParameterDescriptionValue(i), nullptr);
    Example_Cache = Example();
    FunctionType_Cache = FunctionType();
    IsStarred_Cache = IsStarred();
    addObjectInfoDict(29, &Description_Cache);
    addObjectInfoDict(31, &ParameterDescriptions_Cache);
    addObjectInfoDict(32, &Example_Cache);
}

bool TCMChartsDataSourceCustomCalculatedFieldFunction::stringListHandle(qint32 objectEnum, void *objectPointer,
                                                                        StringObjectList *&HandledStringStringList)
{
    if (objectEnum != 31 || !objectPointer)
        return false;
    const auto *cached = static_cast<const StringObjectList *>(objectPointer);
    auto *copy = new StringObjectList;
    for (qsizetype i = 0; i < cached->Count(); ++i)
        copy->AddObject(cached->Strings(i), cached->Objects(i));
    HandledStringStringList = copy;
    return true;
}

void TCMChartsDataSourceCustomCalculatedFieldFunction::getObjectInfo(StringObjectList &AInfo)
{
    getObjectInfoGeneral(AInfo);
}
