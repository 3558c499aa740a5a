// TCMFilters and TCMFilter: typed access to a core filter list and to one
// of its conditions or bracket groups. A group's conditions are its child
// filters. The wrappers bind the core property numbers directly and own
// nothing: the caller stores the core handle in FCCHandle and brackets every
// use (read access to read; read-write access to write, insert and remove).
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class TCMFilters : public TCMBase {
public:
    quint32 FiltersCount() { return quint32(readListCount(libkorInterface::FiltersPropertyFilters)); }
    // The filter at Index, nil when there is none.
    void *GetFilter(qint32 Index) { return readObject(libkorInterface::FiltersPropertyFilters, Index); }
    // A new, empty filter at the end (or at index) of the list; its handle.
    void *addNewFilter();
    void *insertNewFilter(qint32 index);
    void removeFilter(void *pFilter);
    void removeAllFilters();
};

class TCMFilter : public TCMBase {
public:
    QString Value1() { return GetStringProp(libkorInterface::FilterPropertyValue1); }
    void setValue1(const QString &value) { SetStringProp(libkorInterface::FilterPropertyValue1, value); }
    QString Value2() { return GetStringProp(libkorInterface::FilterPropertyValue2); }
    void setValue2(const QString &value) { SetStringProp(libkorInterface::FilterPropertyValue2, value); }
    qint32 GetFilterCriteria() { return GetIntProp(libkorInterface::FilterPropertyCriteria); }
    void SetFilterCriteria(qint32 value) { SetIntProp(libkorInterface::FilterPropertyCriteria, value); }
    QString FieldName() { return GetStringProp(libkorInterface::FilterPropertyFieldName); }
    void setFieldName(const QString &value) { SetStringProp(libkorInterface::FilterPropertyFieldName, value); }
    libkorInterface::TCMDatasetFieldType FieldType()
    {
        return libkorInterface::TCMDatasetFieldType(GetIntProp(libkorInterface::FilterPropertyFieldType));
    }
    void setFieldType(libkorInterface::TCMDatasetFieldType value)
    {
        SetIntProp(libkorInterface::FilterPropertyFieldType, qint32(value));
    }
    libkorInterface::TCMFilterOperator Operator()
    {
        return libkorInterface::TCMFilterOperator(GetIntProp(libkorInterface::FilterPropertyOperator));
    }
    void setOperator(libkorInterface::TCMFilterOperator value)
    {
        SetIntProp(libkorInterface::FilterPropertyOperator, qint32(value));
    }
    bool Enable() { return GetBoolProp(libkorInterface::FilterPropertyEnable); }
    void setEnable(bool value) { SetBoolProp(libkorInterface::FilterPropertyEnable, value); }
    bool Negate() { return GetBoolProp(libkorInterface::FilterPropertyNegate); }
    void setNegate(bool value) { SetBoolProp(libkorInterface::FilterPropertyNegate, value); }
    libkorInterface::TCMFilterValueType ValueType()
    {
        return libkorInterface::TCMFilterValueType(GetIntProp(libkorInterface::FilterPropertyValueType));
    }
    void setValueType(libkorInterface::TCMFilterValueType value)
    {
        SetIntProp(libkorInterface::FilterPropertyValueType, qint32(value));
    }
    QString TagGroup() { return GetStringProp(libkorInterface::FilterPropertyTagGroup); }
    void setTagGroup(const QString &value) { SetStringProp(libkorInterface::FilterPropertyTagGroup, value); }
    libkorInterface::TCMFilterDynamicDateTime DynamicDateTime()
    {
        return libkorInterface::TCMFilterDynamicDateTime(GetIntProp(libkorInterface::FilterPropertyDynamicDateTime));
    }
    void setDynamicDateTime(libkorInterface::TCMFilterDynamicDateTime value)
    {
        SetIntProp(libkorInterface::FilterPropertyDynamicDateTime, qint32(value));
    }
    libkorInterface::TCMFilterDynamicDateTimeUnit DynamicDateTimeUnit()
    {
        return libkorInterface::TCMFilterDynamicDateTimeUnit(
            GetIntProp(libkorInterface::FilterPropertyDynamicDateTimeUnit));
    }
    void setDynamicDateTimeUnit(libkorInterface::TCMFilterDynamicDateTimeUnit value)
    {
        SetIntProp(libkorInterface::FilterPropertyDynamicDateTimeUnit, qint32(value));
    }
    quint32 ChildFiltersCount() { return quint32(readListCount(libkorInterface::FilterPropertyChildFilters)); }
    void *GetChildFilter(qint32 Index) { return readObject(libkorInterface::FilterPropertyChildFilters, Index); }
    // A new child filter at the end of a bracket group; its handle.
    void *addNewChildFilter();
};
