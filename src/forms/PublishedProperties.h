// Whether an object's class declares a property: the theme code writes and
// reads colours and flags by name only on controls that publish them.
#pragma once

#include <QMetaObject>
#include <QObject>

inline bool publishes(const QObject *object, const char *name)
{
    return object && object->metaObject()->indexOfProperty(name) >= 0;
}
