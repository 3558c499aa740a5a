/*
 * Keeps one accessor for a core form object and runs each typed property read and write through
 * it. A begin method stores the accessor in FCSAccessorHandle, the read and write methods hand it
 * to the cmaccess functions with the property number, and endAccess gives it back and clears the
 * field. The accessor is passed on unchecked, so a caller has to begin before it reads or writes.
 */
#include "CMForm.h"

#include "CCZelmora.h"
#include "CMPropertyAccess.h"

void TCMForm::beginReadAccess()
{
    // A begin inside an open bracket keeps the accessor already held, whatever its kind:
    // beginReadWriteAccess after beginReadAccess goes on with the read accessor. Brackets are not
    // counted, so the first endAccess closes them all.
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
    // Cleared even when CoreFacade is gone, because a handle left here would make every later
    // begin do nothing.
    FCSAccessorHandle = nullptr;
}

bool TCMForm::readBool(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readBool(FCSAccessorHandle, propertyEnum, index);
}

QString TCMForm::readString(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readString(FCSAccessorHandle, propertyEnum, index);
}

qint32 TCMForm::readInt(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readInt(FCSAccessorHandle, propertyEnum, index);
}

qint64 TCMForm::readInt64(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readInt64(FCSAccessorHandle, propertyEnum, index);
}

// Passes index -1, the value the other Set methods use for a property that is not a list.
void TCMForm::SetInt64Prop(qint32 index, qint64 value)
{
    cmaccess::writeInt64(FCSAccessorHandle, index, value, -1);
}

quint64 TCMForm::readUInt64(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readUInt64(FCSAccessorHandle, propertyEnum, index);
}

qint32 TCMForm::readListCount(qint32 propertyEnum) { return cmaccess::readListCount(FCSAccessorHandle, propertyEnum); }

void *TCMForm::readObject(qint32 propertyEnum, qint32 index)
{
    return cmaccess::readObject(FCSAccessorHandle, propertyEnum, index);
}

void *TCMForm::readVariantRef(qint32 propertyEnum) { return cmaccess::readVariantRef(FCSAccessorHandle, propertyEnum); }

void TCMForm::writeBool(qint32 propertyEnum, bool value, qint32 index)
{
    cmaccess::writeBool(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMForm::writeString(qint32 propertyEnum, const QString &value, qint32 index)
{
    cmaccess::writeString(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMForm::writeInt(qint32 propertyEnum, qint32 value, qint32 index)
{
    cmaccess::writeInt(FCSAccessorHandle, propertyEnum, value, index);
}

void TCMForm::writeObject(qint32 propertyEnum, void *value, qint32 index)
{
    cmaccess::writeObject(FCSAccessorHandle, propertyEnum, value, index);
}

QStringList TCMForm::readStringList(qint32 propertyEnum)
{
    return cmaccess::readStringList(FCSAccessorHandle, propertyEnum);
}
