// Access scopes on the objects of the store.
#include "KorEntryDecls.h"

#include "access/AccessScopes.h"

using korlib::access::ScopeKind;

extern "C" void *kor_beginUnsafeAccess(void *, void *object)
{
    return korlib::access::beginAccess(object, ScopeKind::Unsafe);
}

extern "C" void *kor_beginReadAccess(void *, void *object)
{
    return korlib::access::beginAccess(object, ScopeKind::Read);
}

extern "C" void *kor_beginReadWriteAccess(void *, void *object)
{
    return korlib::access::beginAccess(object, ScopeKind::ReadWrite);
}

extern "C" void kor_endAccess(void *, void *accessor) { korlib::access::endAccess(accessor); }
