#include "ZelmoraRoutines_LibKor.h"

#include "KorAbi.h"
#include "libkor.h"

#include <QHash>
#include <QReadLocker>
#include <QReadWriteLock>
#include <QWriteLocker>

#include <utility>

namespace {

struct TCMClassRow {
    libkorInterface::TCMObjectType objectType;
    TCMBaseClass cmClass;
};

// The model's rows: each wrapped core type with its class (Server_MYSQL ->
// TCMServer_MYSQL and so on). The classes of contexts, clouds, projects,
// virtual groups, jumps, saved files, profiles, connections, settings,
// catalogs, schemas, tables, views, fields and table members add their rows
// here when they are built; every type without a row has no class.
QHash<quint32, TCMBaseClass> ModelRows()
{
    const std::initializer_list<TCMClassRow> rows = {};
    QHash<quint32, TCMBaseClass> mapping;
    for (const TCMClassRow &row : rows)
        mapping.insert(row.objectType, row.cmClass);
    return mapping;
}

struct TCMClassMapping {
    QReadWriteLock lock;
    QHash<quint32, TCMBaseClass> classes = ModelRows();
};

TCMClassMapping &Mapping()
{
    static TCMClassMapping mapping;
    return mapping;
}

} // namespace

TCMBaseClass ObtainCMClassOfObjectType(libkorInterface::TCMObjectType objectType)
{
    TCMClassMapping &mapping = Mapping();
    QReadLocker locker(&mapping.lock);
    return mapping.classes.value(objectType, nullptr);
}

TCMBaseClass ObtainCMClassOfHandle(void *handle)
{
    if (!handle)
        return nullptr;
    const std::uint32_t objectType = kor::objectGetType(handle);
    if (objectType == KorUnknownObjectType)
        return nullptr;
    return ObtainCMClassOfObjectType(static_cast<libkorInterface::TCMObjectType>(objectType));
}

TCMBase *CreateCMObjectForHandle(void *handle)
{
    const TCMBaseClass cmClass = ObtainCMClassOfHandle(handle);
    if (!cmClass)
        return nullptr;
    TCMBase *object = cmClass->Create();
    object->FCCHandle = handle;
    return object;
}

TCMBase *CreateCMObjectOfType(libkorInterface::TCMObjectType objectType)
{
    const TCMBaseClass cmClass = ObtainCMClassOfObjectType(objectType);
    return cmClass ? cmClass->Create() : nullptr;
}

void RegisterCMClassOfObjectType(libkorInterface::TCMObjectType objectType, TCMBaseClass cmClass)
{
    TCMClassMapping &mapping = Mapping();
    QWriteLocker locker(&mapping.lock);
    if (cmClass)
        mapping.classes.insert(objectType, cmClass);
    else
        mapping.classes.remove(objectType);
}
