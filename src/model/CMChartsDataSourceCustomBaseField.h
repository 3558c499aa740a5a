// The wrappers of a data source's custom fields, which the core library
// computes from the source's other fields: concatenated, mapped (by rules),
// type-changed, custom-sorted and calculated. The custom-field dialogs edit
// a working copy that the core library holds, through these wrappers.
//
// Each property is bound to the core library's property number and read or
// written inside the caller's access bracket (read-write for writes and list
// operations); no wrapper keeps a cache, except the calculated-field
// function, which keeps its help texts for the function list.
//
// The four properties every custom field has (FieldUUID, FieldDisplayName,
// IsBroken, ErrorMsg) sit at a different number in each kind: each kind
// binds them in its constructor, and the base class maps the class index to
// the number bound. An unbound property reads empty (or false) and ignores
// writes.
#pragma once

#include "CMBase.h"
#include "CMSnippet.h"
#include "KorInterface.h"
#include "StringListTarget.h"

#include <QStringList>

class TCMChartsDataSourceCustomBaseField : public TCMBase {
public:
    // Class indexes of the four common properties.
    enum : qint32 { FieldUUIDIndex = 0, FieldDisplayNameIndex = 1, IsBrokenIndex = 2, ErrorMsgIndex = 3 };

    QString FieldUUID() { return GetMappedStringProp(FieldUUIDIndex); }
    void setFieldUUID(const QString &value) { SetMappedStringProp(FieldUUIDIndex, value); }
    QString FieldDisplayName() { return GetMappedStringProp(FieldDisplayNameIndex); }
    void setFieldDisplayName(const QString &value) { SetMappedStringProp(FieldDisplayNameIndex, value); }
    bool IsBroken() { return GetMappedBoolProp(IsBrokenIndex); }
    void setIsBroken(bool value) { SetMappedBoolProp(IsBrokenIndex, value); }
    QString ErrorMsg() { return GetMappedStringProp(ErrorMsgIndex); }
    void setErrorMsg(const QString &value) { SetMappedStringProp(ErrorMsgIndex, value); }

    // Class index 0 to 3: the number this kind bound; otherwise inherited.
    qint32 GetPropertyIndex(qint32 index) const override;

protected:
    void bindCommon(qint32 fieldUUID, qint32 fieldDisplayName, qint32 isBroken, qint32 errorMsg);

    qint32 FFieldUUIDPropertyIndex = -1;
    qint32 FFieldDisplayNamePropertyIndex = -1;
    qint32 FIsBrokenPropertyIndex = -1;
    qint32 FErrorMsgPropertyIndex = -1;
};

// Joins fields and texts; its items are TCMChartsDataSourceCustomFieldItem.
class TCMChartsDataSourceCustomConcatField : public TCMChartsDataSourceCustomBaseField {
public:
    TCMChartsDataSourceCustomConcatField() { bindCommon(3, 4, 6, 7); }
    QString Body() { return GetStringProp(1); }
    void setBody(const QString &value) { SetStringProp(1, value); }
    bool SetNullIfAllFieldValuesAreNullOrEmpty() { return GetBoolProp(2); }
    void setSetNullIfAllFieldValuesAreNullOrEmpty(bool value) { SetBoolProp(2, value); }
    QString Preview() { return GetStringProp(8); }
    void setPreview(const QString &value) { SetStringProp(8, value); }
    QString ErrorForPreview() { return GetStringProp(9); }
    void setErrorForPreview(const QString &value) { SetStringProp(9, value); }
};

// One item of a concatenation: a text, or a field's identifier.
class TCMChartsDataSourceCustomFieldItem : public TCMBase {
public:
    libkorInterface::TCMChartsDataSourceCustomFieldItemType ItemType()
    {
        return libkorInterface::TCMChartsDataSourceCustomFieldItemType(GetEnumProp(0));
    }
    void setItemType(libkorInterface::TCMChartsDataSourceCustomFieldItemType value) { SetEnumProp(0, qint32(value)); }
    QString Value() { return GetStringProp(1); }
    void setValue(const QString &value) { SetStringProp(1, value); }
};

// Maps the values of a source field to new values by rules.
class TCMChartsDataSourceCustomMappedField : public TCMChartsDataSourceCustomBaseField {
public:
    TCMChartsDataSourceCustomMappedField() { bindCommon(6, 7, 9, 10); }
    QString SrcFieldFullDisplayName() { return GetStringProp(0); }
    void setSrcFieldFullDisplayName(const QString &value) { SetStringProp(0, value); }
    qint32 RulesCount() { return GetListCountProp(1); }
    void *GetRule(qint32 index) { return readObject(1, index); }
    bool CaseSensitiveCompare() { return GetBoolProp(2); }
    void setCaseSensitiveCompare(bool value) { SetBoolProp(2, value); }
    bool UseCustomDefaultValue() { return GetBoolProp(3); }
    void setUseCustomDefaultValue(bool value) { SetBoolProp(3, value); }
    QString CustomDefaultValue() { return GetStringProp(4); }
    void setCustomDefaultValue(const QString &value) { SetStringProp(4, value); }
    bool IsCustomDefaultValueNull() { return GetBoolProp(5); }
    void setIsCustomDefaultValueNull(bool value) { SetBoolProp(5, value); }

    // A new rule at index (-1 appends); its handle.
    void *addRule(qint32 index);
    void removeRuleAtIndex(qint32 index);
    void removeAllRules();
};

// One rule of a mapped field: one value, any of a set, or a range.
class TCMChartsDataSourceCustomMappedFieldRule : public TCMBase {
public:
    libkorInterface::TCMChartsDataSourceCustomFieldMappingMethod MappingMethod()
    {
        return libkorInterface::TCMChartsDataSourceCustomFieldMappingMethod(GetEnumProp(1));
    }
    void setMappingMethod(libkorInterface::TCMChartsDataSourceCustomFieldMappingMethod value)
    {
        SetEnumProp(1, qint32(value));
    }
    qint32 SourceValuesCount() { return GetListCountProp(2); }
    QString GetSourceValue(qint32 index) { return readString(2, index); }
    bool IncludeLowerBound() { return GetBoolProp(3); }
    void setIncludeLowerBound(bool value) { SetBoolProp(3, value); }
    bool IncludeUpperBound() { return GetBoolProp(4); }
    void setIncludeUpperBound(bool value) { SetBoolProp(4, value); }
    QString MappedValue() { return GetStringProp(5); }
    void setMappedValue(const QString &value) { SetStringProp(5, value); }

    // Appends value to the source values.
    void addSourceValue(const QString &value);
    void removeAllSourceValues();
};

// How the source text is read when its type is changed.
class TCMChartsFieldDataFormat : public TCMBase {
public:
    libkorInterface::TCMDateOrder DateOrder() { return libkorInterface::TCMDateOrder(GetEnumProp(0)); }
    void setDateOrder(libkorInterface::TCMDateOrder value) { SetEnumProp(0, qint32(value)); }
    libkorInterface::TCMDateTimeOrder DateTimeOrder() { return libkorInterface::TCMDateTimeOrder(GetEnumProp(1)); }
    void setDateTimeOrder(libkorInterface::TCMDateTimeOrder value) { SetEnumProp(1, qint32(value)); }
    QString DateDelimiter() { return GetStringProp(2); }
    void setDateDelimiter(const QString &value) { SetStringProp(2, value); }
    QString TimeDelimiter() { return GetStringProp(3); }
    void setTimeDelimiter(const QString &value) { SetStringProp(3, value); }
    QString DecimalSymbol() { return GetStringProp(4); }
    void setDecimalSymbol(const QString &value) { SetStringProp(4, value); }
    QString ThousandSeparator() { return GetStringProp(5); }
    void setThousandSeparator(const QString &value) { SetStringProp(5, value); }
};

// Gives a source field another type.
class TCMChartsDataSourceCustomChangeTypeField : public TCMChartsDataSourceCustomBaseField {
public:
    TCMChartsDataSourceCustomChangeTypeField() { bindCommon(3, 4, 6, 7); }
    QString SrcFieldFullDisplayName() { return GetStringProp(0); }
    void setSrcFieldFullDisplayName(const QString &value) { SetStringProp(0, value); }
    libkorInterface::TCMChartsFieldType SrcFieldType()
    {
        return libkorInterface::TCMChartsFieldType(GetEnumProp(1));
    }
    void setSrcFieldType(libkorInterface::TCMChartsFieldType value) { SetEnumProp(1, qint32(value)); }
    // The handle of the field's TCMChartsFieldDataFormat.
    void *FieldDataFormat() { return GetObjectProp(2); }
    libkorInterface::TCMChartsFieldType FieldType() { return libkorInterface::TCMChartsFieldType(GetEnumProp(5)); }
    void setFieldType(libkorInterface::TCMChartsFieldType value) { SetEnumProp(5, qint32(value)); }
    qint32 PreviewsCount() { return GetListCountProp(8); }
    QString GetPreview(qint32 index) { return readString(8, index); }
};

// Orders the values of a source field as given, or by another field.
class TCMChartsDataSourceCustomSortedField : public TCMChartsDataSourceCustomBaseField {
public:
    TCMChartsDataSourceCustomSortedField() { bindCommon(1, 2, 7, 8); }
    QString SrcFieldFullDisplayName() { return GetStringProp(0); }
    void setSrcFieldFullDisplayName(const QString &value) { SetStringProp(0, value); }
    bool IsSortByField() { return GetBoolProp(4); }
    void setIsSortByField(bool value) { SetBoolProp(4, value); }
    QString SortByFieldName() { return GetStringProp(5); }
    void setSortByFieldName(const QString &value) { SetStringProp(5, value); }
    qint32 SortedValuesCount() { return GetListCountProp(6); }
    QString GetSortedValue(qint32 index) { return readString(6, index); }
    QString SrcFieldErrorMsg() { return GetStringProp(9); }
    QString SortByFieldErrorMsg() { return GetStringProp(10); }

    // Inserts value at index (-1 appends).
    void addSortedValue(const QString &value, qint32 index);
    void removeAllSortedValues();
};

// Computed from an expression.
class TCMChartsDataSourceCustomCalculatedField : public TCMChartsDataSourceCustomBaseField {
public:
    TCMChartsDataSourceCustomCalculatedField() { bindCommon(1, 2, 4, 5); }
    QString Body() { return GetStringProp(0); }
    void setBody(const QString &value) { SetStringProp(0, value); }
    QString Preview() { return GetStringProp(6); }
    void setPreview(const QString &value) { SetStringProp(6, value); }
    QString ErrorForPreview() { return GetStringProp(7); }
    void setErrorForPreview(const QString &value) { SetStringProp(7, value); }
    qint32 AvailableFunctionsCount() { return GetListCountProp(8); }
    // The handle of a TCMChartsDataSourceCustomCalculatedFieldFunction.
    void *GetAvailableFunction(qint32 index) { return readObject(8, index); }
};

// A function that expressions may call; also a snippet whose placeholders
// are the snippet's own (list 26).
// fetchProperties fills the caches that the function list shows.
class TCMChartsDataSourceCustomCalculatedFieldFunction : public TCMSnippet {
public:
    TCMChartsDataSourceCustomCalculatedFieldFunction();

    QString ParamString() { return GetStringProp(27); }
    void setParamString(const QString &value) { SetStringProp(27, value); }
    QString FullName() { return GetStringProp(28); }
    void setFullName(const QString &value) { SetStringProp(28, value); }
    QString Description() { return GetStringProp(29); }
    void setDescription(const QString &value) { SetStringProp(29, value); }
    qint32 ParameterDescriptionKeysCount() { return GetListCountProp(30); }
    QString GetParameterDescriptionKey(qint32 index) { return readString(30, index); }
    qint32 ParameterDescriptionValuesCount() { return GetListCountProp(31); }
    QString GetParameterDescriptionValue(qint32 index) { return readString(31, index); }
    QString Example() { return GetStringProp(32); }
    void setExample(const QString &value) { SetStringProp(32, value); }
    QString FunctionType() { return GetStringProp(33); }
    void setFunctionType(const QString &value) { SetStringProp(33, value); }
    bool IsStarred() { return GetBoolProp(34); }
    void setIsStarred(bool value) { SetBoolProp(34, value); }

    QString ParamString_Cache;
    QString FullName_Cache;
    QString Description_Cache;
    QString Example_Cache;
    QString FunctionType_Cache;
    // One line per parameter: the key, ":  ", "=" and the value ("--" when
    // empty).
    StringObjectList ParameterDescriptions_Cache;
    bool IsStarred_Cache = false;
    qint32 FunctionIndex = 0;

    void fetchProperties() override;
    // Key 31: a copy of the parameter lines, owned by the caller.
    bool stringListHandle(qint32 objectEnum, void *objectPointer, StringObjectList *&HandledStringStringList) override;
    // Only the general information lines.
    void getObjectInfo(StringObjectList &AInfo) override;
};
