// Reading a core list property bound by number: its count and its element
// at an index; an unbound list (a negative number) counts 0 and gives nil
// without a core-library call. The caller holds an access bracket.
#pragma once

#include "CMObject.h"

inline quint32 CMListCount(TCMObject &object, qint32 property)
{
    return property < 0 ? 0 : quint32(object.readListCount(property));
}

inline void *CMListItem(TCMObject &object, qint32 property, qint32 index)
{
    return property < 0 ? nullptr : object.readObject(property, index);
}
