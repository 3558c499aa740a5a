// The property reads and writes every wrapper of a core object makes inside
// an access bracket, by accessor: a negative property number reads the empty
// value and writes nothing, without a core-library call; texts cross as
// UTF-8 and the core library's text is released at once. Shared by the
// model objects and the form records.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace cmaccess {

bool readBool(void *accessor, qint32 propertyEnum, qint32 index);
QString readString(void *accessor, qint32 propertyEnum, qint32 index);
qint32 readInt(void *accessor, qint32 propertyEnum, qint32 index);
qint64 readInt64(void *accessor, qint32 propertyEnum, qint32 index);
quint64 readUInt64(void *accessor, qint32 propertyEnum, qint32 index);
void *readObject(void *accessor, qint32 propertyEnum, qint32 index);
void *readVariantRef(void *accessor, qint32 propertyEnum);
qint32 readListCount(void *accessor, qint32 propertyEnum);
// The elements of a text list property, in order, in a new list.
QStringList readStringList(void *accessor, qint32 propertyEnum);
void writeBool(void *accessor, qint32 propertyEnum, bool value, qint32 index);
void writeString(void *accessor, qint32 propertyEnum, const QString &value, qint32 index);
void writeInt(void *accessor, qint32 propertyEnum, qint32 value, qint32 index);
void writeInt64(void *accessor, qint32 propertyEnum, qint64 value, qint32 index);
void writeObject(void *accessor, qint32 propertyEnum, void *value, qint32 index);

} // namespace cmaccess
