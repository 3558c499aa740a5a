/*
 * Supplies the default behaviour of model objects and keeps the program-wide map from core handles
 * to wrappers. Bound properties are read inside an access bracket and copied by fetchProperties
 * into caches, which the overlay picture, the container lines and the name look-up by handle later
 * use without a bracket. A property index of -1 means unbound, and the getters here then answer
 * with a default instead of asking the core. Wrappers are looked up, made and freed under one
 * lock.
 */
#include "CMBase.h"

#include "CCZelmora.h"
#include "Localization.h"
#include "StringListTarget.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QHash>
#include <QList>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>

namespace {

// A wrapper is in the map or in the replaced list, not in both, so freeing the two containers one
// after the other deletes it once.
struct TCMBaseRegistry {
    QMutex lock;
    QHash<void *, TCMBase *> wrappers;
    // Wrappers whose handle came to denote an object of another class.
    QList<TCMBase *> replaced;

    ~TCMBaseRegistry()
    {
        // Threads of the thread centre may still be using wrappers.
        if (ThreadCenter)
            ThreadCenter->WaitThreadsTerminate();
        // This goes through Registry() back to the object being destroyed; its lock and containers
        // still exist, because members are destroyed after the destructor's body.
        FreeAllCMBaseWrappers();
    }
};

TCMBaseRegistry &Registry()
{
    // Made on the first call, which C++ guards against several threads arriving together, and
    // destroyed at program exit.
    static TCMBaseRegistry registry;
    return registry;
}

// Leaves the bracket however the block is left.
struct TEndAccess {
    TCMObject &object;
    ~TEndAccess() { object.endAccess(); }
};

} // namespace

// ---- TCMBase --------------------------------------------------------------------------

TCMBase::TCMBase()
{
    // The lambda holds this and makes a virtual call, so a descendant's override is reached. Code
    // that assigns another function here replaces those sub-lines.
    ResourceIconSubInfo = [this](StringObjectList &Sender) { getResourceIconSubInfo(Sender); };
}

TCMBase::~TCMBase() = default;

bool TCMBase::IsCloudObject()
{
    return FIsCloudObjectPropertyIndex >= 0 && readBool(FIsCloudObjectPropertyIndex, -1);
}

libkorInterface::TCMCloudSyncStatus TCMBase::CloudSyncStatus()
{
    if (FCloudSyncStatusPropertyIndex < 0)
        return libkorInterface::CloudSyncStatusReady;
    return static_cast<libkorInterface::TCMCloudSyncStatus>(readInt(FCloudSyncStatusPropertyIndex, -1));
}

qint32 TCMBase::ServiceProvider() const { return kor::objectGetServiceProvider(FCCHandle); }

qint32 TCMBase::ServerVersion() const { return kor::objectGetServerVersion(FCCHandle); }

bool TCMBase::IsStructureObjectInModel() const { return CoreFacade && CoreFacade->isStructureObjectInModel(FCCHandle); }

void *TCMBase::CCCloud() const { return kor::objectGetCloud(FCCHandle); }
void *TCMBase::CCProject() const { return kor::objectGetProject(FCCHandle); }
void *TCMBase::CCServer() const { return kor::objectGetServer(FCCHandle); }
void *TCMBase::CCCatalog() const { return kor::objectGetCatalog(FCCHandle); }
void *TCMBase::CCSchema() const { return kor::objectGetSchema(FCCHandle); }
void *TCMBase::CCHolder() const { return kor::objectGetHolder(FCCHandle); }
void *TCMBase::CCParent() const { return kor::objectGetParent(FCCHandle); }

void TCMBase::fetchProperties()
{
    // The getters are virtual, so a class that decorates its display name gets the decorated text
    // into the cache.
    FName_Cache = GetName();
    FDisplayName_Cache = GetDisplayName();
    FVirtualGroupHandle_Cache = GetVirtualGroup();
    FIsCloudObject_Cache = IsCloudObject();
    FCloudSyncStatus_Cache = CloudSyncStatus();
}

qint32 TCMBase::GetNamePropertyIndex() { return FNamePropertyIndex; }
qint32 TCMBase::GetOldNamePropertyIndex() { return FOldNamePropertyIndex; }
qint32 TCMBase::GetDisplayNamePropertyIndex() { return FDisplayNamePropertyIndex; }
qint32 TCMBase::GetVirtualGroupPropertyIndex() { return FVirtualGroupPropertyIndex; }
qint32 TCMBase::GetImageIndex() { return -1; }
qint32 TCMBase::GetImageOverlayIndex() { return -1; }
QString TCMBase::GetImage64Str() { return {}; }

QString TCMBase::GetImage64OverlayStr()
{
    // Uses the state of the last fetchProperties, so a change in the core shows after the next
    // refresh.
    if (!FIsCloudObject_Cache)
        return {};
    switch (FCloudSyncStatus_Cache) {
    case libkorInterface::CloudSyncStatusReady:
    case libkorInterface::CloudSyncStatusOutdated:
        return QStringLiteral("READY_64");
    case libkorInterface::CloudSyncStatusPending:
        return QStringLiteral("PENDING_64");
    case libkorInterface::CloudSyncStatusConflict:
        return QStringLiteral("CONFLICT_64");
    }
    // Reached for a number outside the listed states, which is possible because CloudSyncStatus
    // casts whatever integer the core returns.
    return {};
}

QString TCMBase::GetImagePaneStr() { return {}; }
QString TCMBase::GetImagePaneSubStr() { return {}; }
bool TCMBase::GetCanRename() { return true; }
QString TCMBase::GetObjectTypeString() { return {}; }

QString TCMBase::GetName()
{
    const qint32 property = GetNamePropertyIndex();
    return property < 0 ? QString() : readString(property, -1);
}

QString TCMBase::GetOldName()
{
    const qint32 property = GetOldNamePropertyIndex();
    return property < 0 ? QString() : readString(property, -1);
}

QString TCMBase::GetDisplayName()
{
    const qint32 property = GetDisplayNamePropertyIndex();
    if (property >= 0)
        return readString(property, -1);
    // The test is on the index, not on the text: a class that overrides GetName without binding a
    // name property must override this method too.
    return GetNamePropertyIndex() >= 0 ? GetName() : QString();
}

void *TCMBase::GetVirtualGroup()
{
    const qint32 property = GetVirtualGroupPropertyIndex();
    return property < 0 ? nullptr : readObject(property, -1);
}

void TCMBase::SetName(const QString &value)
{
    const qint32 property = GetNamePropertyIndex();
    if (property >= 0)
        writeString(property, value, -1);
}

quint32 TCMBase::GetOID() { return 0; }
// The base fetchProperties leaves this cache alone; classes that know system items fill it in
// their own override, as the PostgreSQL and SQL Server catalogs do.
bool TCMBase::GetIsSystemItem() { return FIsSystemItem_Cache; }
QString TCMBase::getDetailViewValue(TLvMainColumn) { return {}; }
qint32 TCMBase::compareWith(TCMBase *, TLvMainColumn) { return 0; }
void TCMBase::getObjectInfo(StringObjectList &) {}
void TCMBase::getImageIconInfo(StringObjectList &) {}

void TCMBase::getResourceIconInfo(StringObjectList &AInfo)
{
    struct Level {
        void *handle;
        bool isConnection;
    };
    // Ordered from the outermost container to the innermost, which is also the order of the lines.
    // The connection is marked because its line shows a fixed type text instead of the wrapper's
    // own.
    const Level levels[] = {
        {CCCloud(), false}, {CCProject(), false}, {CCServer(), true}, {CCCatalog(), false}, {CCSchema(), false},
    };
    for (const Level &level : levels) {
        // The second test keeps an object from being listed as its own container.
        if (!level.handle || level.handle == FCCHandle)
            continue;
        // No wrapper is made here: a new one has fetched nothing, so its display name would be
        // empty.
        TCMBase *container = ObtainCMBaseByHandle(level.handle, false);
        if (!container)
            continue;
        const QString picture = container->ImagePaneStr();
        if (picture.isEmpty())
            continue;
        const QString typeText = level.isConnection ? Localization::rsConnection : container->ObjectTypeString();
        // A database gives INFO_PANE_DATABASE, a bar and its type text; the next call adds the
        // equals sign and the cached display name.
        const QString caption = typeText.isEmpty() ? picture : picture + QLatin1Char('|') + typeText;
        AddObjectInfoLine(AInfo, caption, container->FDisplayName_Cache, level.handle);
        if (container->ResourceIconSubInfo)
            container->ResourceIconSubInfo(AInfo);
    }
}

void TCMBase::getResourceIconSubInfo(StringObjectList &) {}

// typeid of the dereferenced objects gives their run-time classes, so a descendant does not equal
// its base; null is ruled out before it is dereferenced.
bool TCMBase::typeEquals(const TCMBase *AObject) const { return AObject && typeid(*AObject) == typeid(*this); }

bool TCMBase::rename(const QString &newName)
{
    const bool renamed = CoreFacade && CoreFacade->renameObject(FCCHandle, newName);
    if (renamed) {
        // The bracket opens after the facade has finished the rename, and TEndAccess closes it
        // even if fetchProperties throws. After a refused rename the caches keep their old values.
        beginReadAccess();
        TEndAccess end{*this};
        fetchProperties();
    }
    return renamed;
}

// ---- The wrapper registry -----------------------------------------------------------------

TCMBase *ObtainCMBaseByHandle(void *handle, bool Create, TCMBaseClass ClassFilter)
{
    if (!handle)
        return nullptr;
    TCMBaseRegistry &registry = Registry();
    // Held from the look-up to the insertion, so two threads cannot make two wrappers for one
    // handle. The mutex is not recursive: code called below must not come back into the registry.
    QMutexLocker locker(&registry.lock);
    TCMBase *wrapper = registry.wrappers.value(handle);
    if (wrapper) {
        // The handle may now denote another kind of object; without a class
        // to compare with, nothing can be told. The class must be the very
        // one: freed memory comes back as new objects, and a file
        // connection's wrapper is also a SQLite connection's.
        const TCMBaseClass current = ObtainCMClassOfHandle(handle);
        if (current && typeid(*wrapper) != current->Type) {
            // With Create the old wrapper moves to the replaced list and a new one is made below.
            // Without it the map stays unchanged and the caller gets null.
            if (Create) {
                registry.replaced.append(wrapper);
                registry.wrappers.remove(handle);
            }
            wrapper = nullptr;
        }
    }
    if (!wrapper && Create) {
        wrapper = CreateCMObjectForHandle(handle);
        if (wrapper)
            registry.wrappers.insert(handle, wrapper);
    }
    // Tested last, so a wrapper made just above stays registered even when the filter turns it
    // down.
    if (wrapper && ClassFilter && !ClassFilter->IsInstance(wrapper))
        return nullptr;
    return wrapper;
}

QString GetCMBaseNameByHandle(void *handle)
{
    if (!handle)
        return {};
    TCMBaseRegistry &registry = Registry();
    QMutexLocker locker(&registry.lock);
    const TCMBase *wrapper = registry.wrappers.value(handle);
    return wrapper ? wrapper->FName_Cache : QString();
}

QString ReadNameInBracket(TCMBase *object)
{
    if (!object)
        return {};
    TCMAccessBracket bracket(*object, TCMAccessBracket::Read);
    // The result is built before the bracket's destructor runs, so the read falls inside the
    // bracket.
    return object->Name();
}

void FreeAllCMBaseWrappers()
{
    TCMBaseRegistry &registry = Registry();
    QMutexLocker locker(&registry.lock);
    // Wrappers are deleted while the lock is held, so their destructors must not call the
    // registry. Clearing the containers afterwards lets a second call find nothing to delete.
    qDeleteAll(registry.wrappers);
    registry.wrappers.clear();
    qDeleteAll(registry.replaced);
    registry.replaced.clear();
}

// ---- Information-pane lines -----------------------------------------------------------------

void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, const QString &value, void *AObject)
{
    AInfo.AddObject(value.isEmpty() ? caption + QStringLiteral("=--") : caption + QLatin1Char('=') + value, AObject);
}

void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, bool value, void *AObject)
{
    AInfo.AddObject(caption + QLatin1Char('=') + (value ? Localization::rsYes : Localization::rsNo), AObject);
}

void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, qint32 value, void *AObject)
{
    // The cast selects the 64-bit overload; without it this function would call itself without
    // end.
    AddObjectInfoLine(AInfo, caption, qint64(value), AObject);
}

void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, qint64 value, void *AObject)
{
    // With an English default locale 1234567 is written as 1,234,567.
    AInfo.AddObject(caption + QLatin1Char('=') + QLocale().toString(value), AObject);
}
