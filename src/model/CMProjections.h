// TCMProjections and TCMProjection: typed access to a core projection list
// (which fields to include or exclude) and its items. Bound to the core
// property numbers directly; the caller owns the access bracket.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class TCMProjections : public TCMBase {
public:
    quint32 ProjectionsCount() { return quint32(readListCount(libkorInterface::ProjectionsPropertyProjections)); }
    void *GetProjection(qint32 Index) { return readObject(libkorInterface::ProjectionsPropertyProjections, Index); }
    // A new item at index (-1 appends); its handle.
    void *insertProjection(qint32 index);
    void removeProjectionAtIndex(qint32 index);
    void removeProjection(void *pProjection);
    void removeAllProjection();
    libkorInterface::TCMProjectionType GetProjectionType()
    {
        return libkorInterface::TCMProjectionType(readInt(libkorInterface::ProjectionsPropertyProjectionType, -1));
    }
    void SetProjectionType(libkorInterface::TCMProjectionType value)
    {
        writeInt(libkorInterface::ProjectionsPropertyProjectionType, qint32(value), -1);
    }
    bool ExcludeUnderScoreID() { return GetBoolProp(libkorInterface::ProjectionsPropertyExcludeUnderScoreID); }
    void setExcludeUnderScoreID(bool value)
    {
        SetBoolProp(libkorInterface::ProjectionsPropertyExcludeUnderScoreID, value);
    }
};

class TCMProjection : public TCMBase {
public:
    QString FieldName() { return GetStringProp(libkorInterface::ProjectionPropertyFieldName); }
    void setFieldName(const QString &value) { SetStringProp(libkorInterface::ProjectionPropertyFieldName, value); }
    bool IsCustom() { return GetBoolProp(libkorInterface::ProjectionPropertyIsCustom); }
    void setIsCustom(bool value) { SetBoolProp(libkorInterface::ProjectionPropertyIsCustom, value); }
    bool Enable() { return GetBoolProp(libkorInterface::ProjectionPropertyEnable); }
    void setEnable(bool value) { SetBoolProp(libkorInterface::ProjectionPropertyEnable, value); }
};
