/*
 * Binds the property numbers of an index entry's names and text order; while the order is unbound,
 * a value set is dropped.
 */
#include "CMIndexField.h"

void TCMIndexField::bindNames(qint32 name, qint32 oldName, qint32 displayName, qint32 order)
{
    FNamePropertyIndex = name;
    FOldNamePropertyIndex = oldName;
    FDisplayNamePropertyIndex = displayName;
    FOrderPropertyIndex = order;
}

QString TCMIndexField::Order() { return FOrderPropertyIndex < 0 ? QString() : readString(FOrderPropertyIndex, -1); }

void TCMIndexField::setOrder(const QString &value)
{
    if (FOrderPropertyIndex >= 0)
        writeString(FOrderPropertyIndex, value, -1);
}
