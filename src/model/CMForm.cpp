#include "CMForm.h"

#include "CCMarshal.h"
#include "CCZelmora.h"
#include "KorAbi.h"
#include "libkor.h"

void TCMForm::beginReadAccess()
{
    if (!FCSAccessorHandle && CoreFacade)
        FCSAccessorHandle = CoreFacade->beginReadAccess(FCCHandle);
}

void TCMForm::beginReadWriteAccess()
{
    if (!FCSAccessorHandle && CoreFacade)
        FCSAccessorHandle = CoreFacade->beginReadWriteAccess(FCCHandle);
}

void TCMForm::beginUnsafeAccess()
{
    if (!FCSAccessorHandle && CoreFacade)
        FCSAccessorHandle = CoreFacade->beginUnsafeAccess(FCCHandle);
}

void TCMForm::endAccess()
{
    if (!FCSAccessorHandle)
        return;
    if (CoreFacade)
        CoreFacade->endAccess(FCSAccessorHandle);
    FCSAccessorHandle = nullptr;
}

bool TCMForm::readBool(qint32 propertyEnum, qint32 index)
{
    return propertyEnum >= 0 && kor::objectReadBool(FCSAccessorHandle, propertyEnum, index) != 0;
}

QString TCMForm::readString(qint32 propertyEnum, qint32 index)
{
    if (propertyEnum < 0)
        return {};
    return ccmarshal::text(kor::objectReadString, FCSAccessorHandle, propertyEnum, index, ccmarshal::result);
}

qint32 TCMForm::readInt(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadInt(FCSAccessorHandle, propertyEnum, index);
}

qint64 TCMForm::readInt64(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadInt64(FCSAccessorHandle, propertyEnum, index);
}

quint64 TCMForm::readUInt64(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? 0 : kor::objectReadUInt64(FCSAccessorHandle, propertyEnum, index);
}

qint32 TCMForm::readListCount(qint32 propertyEnum)
{
    return propertyEnum < 0 ? 0 : kor::objectReadListCount(FCSAccessorHandle, propertyEnum);
}

void *TCMForm::readObject(qint32 propertyEnum, qint32 index)
{
    return propertyEnum < 0 ? nullptr : kor::objectReadObject(FCSAccessorHandle, propertyEnum, index);
}

void *TCMForm::readVariantRef(qint32 propertyEnum)
{
    return propertyEnum < 0 ? nullptr : kor::objectReadVariantRef(FCSAccessorHandle, propertyEnum);
}

void TCMForm::writeBool(qint32 propertyEnum, bool value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteBool(FCSAccessorHandle, propertyEnum, value ? 1 : 0, index);
}

void TCMForm::writeString(qint32 propertyEnum, const QString &value, qint32 index)
{
    if (propertyEnum >= 0)
        ccmarshal::call(kor::objectWriteString, FCSAccessorHandle, propertyEnum, ccmarshal::TextIn(value), index);
}

void TCMForm::writeInt(qint32 propertyEnum, qint32 value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteInt(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMForm::writeObject(qint32 propertyEnum, void *value, qint32 index)
{
    if (propertyEnum >= 0)
        kor::objectWriteObject(FCSAccessorHandle, propertyEnum, value, index);
}

QStringList TCMForm::readStringList(qint32 propertyEnum)
{
    QStringList list;
    const qint32 count = readListCount(propertyEnum);
    for (qint32 i = 0; i < count; ++i)
        list.append(readString(propertyEnum, i));
    return list;
}
