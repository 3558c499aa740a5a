// TCMSorts and TCMSort: typed access to a core sort list and its items.
// Bound to the core property numbers directly; the caller owns the access
// bracket, the core objects live on.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class TCMSorts : public TCMBase {
public:
    quint32 SortsCount() { return quint32(readListCount(libkorInterface::SortsPropertySorts)); }
    void *GetSort(qint32 Index) { return readObject(libkorInterface::SortsPropertySorts, Index); }
    // A new item at index (-1 appends); its handle.
    void *insertSort(qint32 index);
    void removeSortAtIndex(qint32 index);
    void removeSort(void *pSort);
    void removeAllSort();
};

class TCMSort : public TCMBase {
public:
    QString FieldName() { return GetStringProp(libkorInterface::SortPropertyFieldName); }
    void setFieldName(const QString &value) { SetStringProp(libkorInterface::SortPropertyFieldName, value); }
    libkorInterface::TCMTableColumnSortType GetSortType()
    {
        return libkorInterface::TCMTableColumnSortType(readInt(libkorInterface::SortPropertySortType, -1));
    }
    void SetSortType(libkorInterface::TCMTableColumnSortType value)
    {
        writeInt(libkorInterface::SortPropertySortType, qint32(value), -1);
    }
    bool IsCustom() { return GetBoolProp(libkorInterface::SortPropertyIsCustom); }
    void setIsCustom(bool value) { SetBoolProp(libkorInterface::SortPropertyIsCustom, value); }
    bool Enable() { return GetBoolProp(libkorInterface::SortPropertyEnable); }
    void setEnable(bool value) { SetBoolProp(libkorInterface::SortPropertyEnable, value); }
    QString SubInfo() { return GetStringProp(libkorInterface::SortPropertySubInfo); }
    void setSubInfo(const QString &value) { SetStringProp(libkorInterface::SortPropertySubInfo, value); }
};
