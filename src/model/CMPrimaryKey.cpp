#include "CMPrimaryKey.h"

#include "CMListAccess.h"

quint32 TCMPrimaryKey::getFieldsCount() { return CMListCount(*this, FFieldNamesPropertyIndex); }

QString TCMPrimaryKey::getFieldNameAtIndex(qint32 index)
{
    return FFieldNamesPropertyIndex < 0 ? QString() : readString(FFieldNamesPropertyIndex, index);
}

TCMPrimaryKey_SQLITE::TCMPrimaryKey_SQLITE()
{
    FNamePropertyIndex = 0;
    FOldNamePropertyIndex = 1;
    FDisplayNamePropertyIndex = 2;
    FFieldNamesPropertyIndex = 3;
}
