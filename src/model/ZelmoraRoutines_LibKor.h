// The wrapper factory: which model class wraps a core object of each type,
// and the making of wrappers. It lives with the model, not in the bridge,
// because its class references are model classes (and the bridge does not
// link the model).
#pragma once

#include "CMBase.h"
#include "KorInterface.h"

class QObject;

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

// ---- Routines over a bare handle. None raises for nil.

// The handle's core type, asked of the core library at each call.
libkorInterface::TCMObjectType ObtainObjectTypeOfHandle(void *handle);
// Name_Cache and DisplayName_Cache of the handle's registered wrapper; empty
// when it has none. Nothing is fetched and no wrapper made.
QString ObtainCachedObjectName(void *handle);
QString ObtainCachedObjectDisplayName(void *handle);
// fetchProperties inside a read bracket (closed also when the fetch raises).
void RefetchObjectProperties(TCMObject *object);
// The object's name: the registered wrapper's (refetched first with
// refetch), else that of a temporary wrapper fetched for the call and freed,
// never registered. Empty for nil and for a type without wrapper class.
QString ObtainObjectName(void *handle, bool refetch);
// The same for the display name; a registered wrapper is never refetched.
QString ObtainObjectDisplayName(void *handle);
// The index of the object's picture in the shared object image list; 2
// schema, 3 table, 4 table field, 5 view ...; 0 for every unlisted type.
qint32 ObtainObjectImageIndex(void *handle);
// The picture of a kind of imported file in the shared image list (the
// picture of a file's connection); -1 for any other value.
qint32 ObtainImportTypeImageIndex(libkorInterface::TCMImportType importType);
// The name of a kind of imported file in the user-interface language; empty
// for any other value.
QString ObtainImportTypeDisplayName(libkorInterface::TCMImportType importType);
// FormTypeDesignForm for a design form (TDesignDockableBaseForm or a
// descendant), FormTypeUnknown for any other.
libkorInterface::TCMFormType ObtainFormTypeOfForm(const QObject *form);
// The core library's language of the options' user-interface language:
// the language identifier minus one, English and Thai (and anything else)
// CloudLanguageEnglish.
libkorInterface::TCMCloudLanguage ObtainLibKorLanguage();
