#include "CMPrimaryKey.h"

#include "CMListAccess.h"
#include "KorAbi.h"
#include "libkor.h"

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

std::unique_ptr<TCMPrimaryKey> CreatePrimaryKeyView(void *handle)
{
    if (!handle)
        return nullptr;
    std::unique_ptr<TCMPrimaryKey> key;
    switch (kor::objectGetType(handle)) {
    case libkorInterface::PrimaryKey_SQLITE: key = std::make_unique<TCMPrimaryKey_SQLITE>(); break;
    default: return nullptr;
    }
    key->FCCHandle = handle;
    return key;
}
