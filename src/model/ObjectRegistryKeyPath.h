// The settings key of a core-library object: where windows keep what belongs
// to the object (a connection's label colour, the position of a designer
// window opened on a table, view or function). Connections, databases and
// schemas use the key the core library gives their holder; every other
// object its parent's key, a segment for its kind and its own name. The path
// is relative to the current user's root.
#pragma once

#include <QString>

// The key path of the object; empty when the handle has no wrapper or its
// kind keeps no settings.
QString ObtainObjectRegistryKeyPath(void *hObject);

// A name as one key segment: a backslash would start a key of its own, so a
// name that holds one has "%" and "\" written as %25 and %5C; any other name
// stays as it is.
QString RegistryKeySegment(const QString &name);
