// TCMBase: the base of every model object shown in the object tree, the
// object lists or the information pane. It adds to TCMObject the name and
// display name bound to core properties, the folder that holds the object,
// the cloud-synchronisation flags, picture names, a detail-view value and a
// comparison for sorted lists, the enclosing objects of the core tree and
// renaming.
//
// Also the wrapper registry, the one place where model objects for core
// handles are made, so that one core object has at most one live wrapper in
// the whole program, and the routines that write information-pane lines.
#pragma once

#include "CMObject.h"
#include "KorInterface.h"
#include "LvMainColumns.h"

#include <QString>

#include <functional>
#include <typeinfo>

class StringObjectList;
class TCMBase;

// A class reference ("class of TCMBase"): the class's virtual constructor
// and its instance test. One per class, got with CMClassOf<T>().
struct TCMBaseClassInfo {
    const std::type_info &Type;
    // A new instance of the class, without a handle.
    TCMBase *(*Create)();
    // Whether object is an instance of the class or of a descendant.
    bool (*IsInstance)(const TCMBase *object);
};
using TCMBaseClass = const TCMBaseClassInfo *;

template <class T> TCMBaseClass CMClassOf()
{
    static_assert(std::is_base_of_v<TCMBase, T>);
    static const TCMBaseClassInfo info{
        typeid(T), []() -> TCMBase * { return new T(); },
        [](const TCMBase *object) { return dynamic_cast<const T *>(object) != nullptr; }};
    return &info;
}

// Adds the sub-lines of one container of the information pane.
using TResourceIconSubInfo = std::function<void(StringObjectList &Sender)>;

class TCMBase : public TCMObject {
public:
    // Caches empty, status CloudSyncStatusReady, no property bound.
    TCMBase();
    ~TCMBase() override;

    // ---- Caches, filled by fetchProperties
    QString FName_Cache;
    QString FDisplayName_Cache;
    bool FIsCloudObject_Cache = false;
    libkorInterface::TCMCloudSyncStatus FCloudSyncStatus_Cache = libkorInterface::CloudSyncStatusReady;
    void *VirtualGroupHandle_Cache() const { return FVirtualGroupHandle_Cache; }
    bool IsSystemItem_Cache() { return GetIsSystemItem(); }
    quint32 OID_Cache() { return GetOID(); }

    // The container lines' hook; by default this object's
    // getResourceIconSubInfo.
    TResourceIconSubInfo ResourceIconSubInfo;

    // ---- Properties read from the core object (the caller holds a bracket)
    QString Name() { return GetName(); }
    void setName(const QString &value) { SetName(value); }
    QString OldName() { return GetOldName(); }
    QString DisplayName() { return GetDisplayName(); }
    void *VirtualGroupHandle() { return GetVirtualGroup(); }
    bool IsCloudObject();
    libkorInterface::TCMCloudSyncStatus CloudSyncStatus();

    // ---- Pictures and texts of lists and panes
    qint32 ImageIndex() { return GetImageIndex(); }
    qint32 ImageOverlayIndex() { return GetImageOverlayIndex(); }
    QString Image64Str() { return GetImage64Str(); }
    QString Image64OverlayStr() { return GetImage64OverlayStr(); }
    QString ImagePaneStr() { return GetImagePaneStr(); }
    QString ImagePaneSubStr() { return GetImagePaneSubStr(); }
    bool CanRename() { return GetCanRename(); }
    QString ObjectTypeString() { return GetObjectTypeString(); }

    // ---- Facts of the core tree, asked for FCCHandle (no bracket)
    libkorInterface::TCCConnType ConnType() const { return GetConnType(); }
    qint32 ServiceProvider() const;
    qint32 ServerVersion() const;
    bool IsStructureObjectInModel() const;
    // The enclosing cloud, project, connection, database, schema, nearest
    // holder and direct parent; nil when there is none.
    void *CCCloud() const;
    void *CCProject() const;
    void *CCServer() const;
    void *CCCatalog() const;
    void *CCSchema() const;
    void *CCHolder() const;
    void *CCParent() const;

    // Name_Cache, DisplayName_Cache, VirtualGroupHandle_Cache,
    // IsCloudObject_Cache and CloudSyncStatus_Cache, in this order. The
    // caller holds a bracket.
    void fetchProperties() override;

    virtual qint32 GetNamePropertyIndex();
    virtual qint32 GetOldNamePropertyIndex();
    virtual qint32 GetDisplayNamePropertyIndex();
    virtual qint32 GetVirtualGroupPropertyIndex();
    // -1, -1, empty, see below, empty, empty, true, empty.
    virtual qint32 GetImageIndex();
    virtual qint32 GetImageOverlayIndex();
    virtual QString GetImage64Str();
    // For a cloud object the picture of its synchronisation state: "READY_64"
    // (ready, outdated), "PENDING_64" or "CONFLICT_64"; empty otherwise.
    virtual QString GetImage64OverlayStr();
    virtual QString GetImagePaneStr();
    virtual QString GetImagePaneSubStr();
    virtual bool GetCanRename();
    virtual QString GetObjectTypeString();
    // The bound name property, or empty when none is bound.
    virtual QString GetName();
    virtual QString GetOldName();
    // The bound display name, else the name, else empty.
    virtual QString GetDisplayName();
    virtual void *GetVirtualGroup();
    // Writes the bound name property; nothing when none is bound.
    virtual void SetName(const QString &value);
    virtual quint32 GetOID();
    virtual bool GetIsSystemItem();
    // The text of one detail-view column; empty for columns the class does
    // not answer.
    virtual QString getDetailViewValue(TLvMainColumn ALvMainColumn);
    // The order of two objects of one list by a column: negative, 0 or
    // positive; 0 here.
    virtual qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn);
    virtual void getObjectInfo(StringObjectList &AInfo);
    virtual void getImageIconInfo(StringObjectList &AInfo);
    // One line per enclosing cloud, project, connection, database and schema
    // whose wrapper is registered and has a pane picture, each followed by
    // that container's own sub-lines.
    virtual void getResourceIconInfo(StringObjectList &AInfo);
    virtual void getResourceIconSubInfo(StringObjectList &AInfo);
    // True when AObject is of exactly this object's class.
    virtual bool typeEquals(const TCMBase *AObject) const;
    // Asks the facade to rename the core object; when it did, refreshes the
    // caches in a read bracket. The facade's answer.
    virtual bool rename(const QString &newName);

protected:
    void *FVirtualGroupHandle_Cache = nullptr;
    bool FIsSystemItem_Cache = false;

    // The core property numbers a descendant's constructor binds; -1 for
    // none.
    qint32 FNamePropertyIndex = -1;
    qint32 FOldNamePropertyIndex = -1;
    qint32 FDisplayNamePropertyIndex = -1;
    qint32 FVirtualGroupPropertyIndex = -1;
    qint32 FIsCloudObjectPropertyIndex = -1;
    qint32 FCloudSyncStatusPropertyIndex = -1;
};

// ---- The wrapper registry
//
// Wrappers belong to the registry and live until the program ends; code
// outside never frees one. A wrapper whose handle has come to denote an
// object of another class stays alive beside the new one, so references
// still held elsewhere stay valid. One lock guards the registry for the
// whole of each look-up, including the making of a new wrapper; no access
// bracket is opened under it.

// The wrapper of handle. With Create, one is made (fetching nothing) when
// the handle has none, or none of the class its core type now maps to;
// without, only an existing wrapper of a matching class is found. nil for a
// nil handle, a type without wrapper class, and a wrapper that is not an
// instance of ClassFilter (which stays registered).
TCMBase *ObtainCMBaseByHandle(void *handle, bool Create, TCMBaseClass ClassFilter = nullptr);
// The Name_Cache of the registered wrapper of handle, read without a
// bracket; empty for nil or a handle without wrapper. Makes none.
QString GetCMBaseNameByHandle(void *handle);
// The object's name read in a read bracket of its own (outside one it reads
// empty); empty for nil. For captions that carry the object's name.
QString ReadNameInBracket(TCMBase *object);
// Frees every registered wrapper, then every replaced one, and empties the
// registry. Runs when the program ends, after the thread centre's threads.
void FreeAllCMBaseWrappers();

// ---- Information-pane lines
//
// Each appends caption, "=" and the value to AInfo with AObject attached.
// An empty text gives caption followed by "=--"; a Boolean the UI text "Yes"
// or "No"; a number its digits with the user's thousands separator.
void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, const QString &value, void *AObject);
void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, bool value, void *AObject);
void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, qint32 value, void *AObject);
void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, qint64 value, void *AObject);
// A plain character string would otherwise be taken for a Boolean.
void AddObjectInfoLine(StringObjectList &AInfo, const QString &caption, const char *value, void *AObject) = delete;
