// Where an object stands, as window captions show it. Main thread.
#pragma once

#include <QString>

// " @" and the object's catalog and schema joined by "." (or the one of
// them there is), then " (" + server + ")" when it has a server; empty for
// an object with none of them. The names are those cached in the object
// wrappers; with fetchUncachedNames a name no wrapper caches is read from
// the core library.
QString ObtainObjectLocationCaption(void *handle, bool fetchUncachedNames = false);
