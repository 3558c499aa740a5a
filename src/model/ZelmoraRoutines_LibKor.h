// The wrapper factory: which model class wraps a core object of each type,
// and the making of wrappers. It lives with the model, not in the bridge,
// because its class references are model classes (and the bridge does not
// link the model).
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

// The class of the core type, or nil for a type that no model class wraps.
// A fixed mapping; no core-library call.
TCMBaseClass ObtainCMClassOfObjectType(libkorInterface::TCMObjectType objectType);
// The class of the handle's current core type; nil for a nil handle or a
// type without class.
TCMBaseClass ObtainCMClassOfHandle(void *handle);
// A new instance of the class of the handle's core type, through the class's
// virtual constructor, with FCCHandle set to the handle; nil for a nil handle
// or a type without class. Fetches and registers nothing: the caller owns it
// (the wrapper registry keeps it; any other caller frees it).
TCMBase *CreateCMObjectForHandle(void *handle);
// A new instance of the type's class without a handle, for the caller to
// free; nil when the type has no class.
TCMBase *CreateCMObjectOfType(libkorInterface::TCMObjectType objectType);

// Adds a row to the mapping (or replaces the type's row; a nil class takes
// it away). The model's own
// rows are kept in ZelmoraRoutines_LibKor.cpp, one per core type, and are
// added there as the classes are built; this is for classes outside the
// model's folders, and for test programs with classes of their own.
void RegisterCMClassOfObjectType(libkorInterface::TCMObjectType objectType, TCMBaseClass cmClass);
