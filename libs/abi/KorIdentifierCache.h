// The identifier cache of code completion: the kinds of names it keeps and
// the routine through which idCacheObtainIdentifiers hands them out.
#pragma once

#include <cstdint>

extern "C" {

// The kind of a cached name. typeFlags asks for kinds by the bits 1 << kind;
// 0 asks for every kind.
enum KorIdentifierKind : std::int32_t {
    KorIdentifierCatalog = 0,
    KorIdentifierSchema,
    KorIdentifierTable,
    KorIdentifierView,
    KorIdentifierField,
};

// Called once per identifier during idCacheObtainIdentifiers, on the calling
// thread, with the caller's userCallbackInfo. name and parentName are UTF-8,
// valid during the call only; parentName is the name of the catalog, schema,
// table or view that holds the identifier, empty for none.
using KorIdentifierDataFn = void (*)(void *userCallbackInfo, std::int32_t kind, const char *name,
                                     const char *parentName);

} // extern "C"
