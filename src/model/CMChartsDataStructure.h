// How the documents of a collection become the columns of a data source:
// the data-structure setting with its fields, and what is done with an
// array-valued field. The users make these wrappers for a handle they hold
// (the factory does not); each property is bound to the core library's
// number and read or written inside the caller's access bracket.
#pragma once

#include "CMObject.h"
#include "KorInterface.h"

class TCMChartsDataStructureSetting : public TCMObject {
public:
    void *Holder() { return GetObjectProp(0); }
    QString TableName() { return GetStringProp(1); }
    void *Filters() { return GetObjectProp(2); }
    qint32 FieldsCount() { return GetListCountProp(3); }
    // The handle of a TCMChartsDataStructureField.
    void *GetField(qint32 index) { return readObject(3, index); }
    void *PreviewDataset() { return GetObjectProp(5); }
    qint32 TableOriginalFieldNamesCount() { return GetListCountProp(6); }
    QString GetTableOriginalFieldName(qint32 index) { return readString(6, index); }
};

class TCMChartsDataStructureField : public TCMObject {
public:
    QString FieldName() { return GetStringProp(0); }
    bool Enabled() { return GetBoolProp(1); }
    void setEnabled(bool value) { SetBoolProp(1, value); }
    libkorInterface::TCMDatasetValueType OriginalFieldValueType()
    {
        return libkorInterface::TCMDatasetValueType(GetEnumProp(2));
    }
    libkorInterface::TCMDatasetValueType FieldValueType()
    {
        return libkorInterface::TCMDatasetValueType(GetEnumProp(3));
    }
    // The handle of a TCMChartsDataStructureFieldActionSetting.
    void *FieldActionSetting() { return GetObjectProp(4); }
    QString Description() { return GetStringProp(5); }
    libkorInterface::TCMChartsFieldType ChartsFieldType()
    {
        return libkorInterface::TCMChartsFieldType(GetEnumProp(6));
    }
};

class TCMChartsDataStructureFieldActionSetting : public TCMObject {
public:
    libkorInterface::TCMChartsDataStructureFieldActionType ActionType()
    {
        return libkorInterface::TCMChartsDataStructureFieldActionType(GetEnumProp(0));
    }
    void setActionType(libkorInterface::TCMChartsDataStructureFieldActionType value)
    {
        SetEnumProp(0, qint32(value));
    }
};
