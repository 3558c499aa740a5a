// TCMHolder: a model object that contains others and can be opened and
// closed (the context, projects, cloud accounts, connections, databases and
// schemas). TCMHolderPath: where an object lives, as a display path.
#pragma once

#include "CMBase.h"
#include "KorInterface.h"
#include "SyncObjects.h"
#include "ThreadList.h"

#include <QString>

#include <memory>

class TCMHolder : public TCMBase {
public:
    // Closed, its status event signalled, no list bound.
    TCMHolder();
    ~TCMHolder() override;

    // Written by the code that opens and closes the holder; the holder never
    // changes it itself.
    libkorInterface::TCCHolderStatus Status() { return GetStatus(); }
    void setStatus(libkorInterface::TCCHolderStatus value) { FStatus = value; }
    // Automatic reset; the model neither waits on it nor resets it.
    TEvent &StatusEvent() { return FStatusEvent; }

    QString FPath_Cache;
    QString FKey_Cache;

    // Handles of child objects kept in step with the core library by the
    // list synchronisation; readers lock a list for the whole walk.
    TThreadList<void *> &ChildList() { return FChildList; }
    TThreadList<void *> &QueryList() { return FQueryList; }
    TThreadList<void *> &ChildVirtualGroupList() { return FChildVirtualGroupList; }
    TThreadList<void *> &QueryVirtualGroupList() { return FQueryVirtualGroupList; }
    TThreadList<void *> &QueryExportProfileList() { return FQueryExportProfileList; }

    QString Path() { return GetPath(); }
    QString Key() { return GetKey(); }

    // Name_Cache, DisplayName_Cache, Path_Cache and Key_Cache, in this
    // order; the other caches of TCMBase are left as they are. The caller
    // holds a bracket.
    void fetchProperties() override;

    virtual libkorInterface::TCCHolderStatus GetStatus();
    // The file path and registry key that the core library reports.
    virtual QString GetPath();
    virtual QString GetKey();
    // The core library's child lists: 0 and nil while the list is not
    // bound. The caller holds a bracket.
    virtual quint32 getChildrenCount();
    virtual void *getChildAtIndex(qint32 index);
    virtual quint32 getQueryCount();
    virtual void *getQueryAtIndex(qint32 index);
    virtual quint32 getQueryExportProfileCount();
    virtual void *getQueryExportProfileAtIndex(qint32 index);
    virtual quint32 getQueryVGroupCount();
    virtual void *getQueryVGroupAtIndex(qint32 index);

protected:
    libkorInterface::TCCHolderStatus FStatus = libkorInterface::ssClosed;
    TEvent FStatusEvent;
    TThreadList<void *> FChildList;
    TThreadList<void *> FQueryList;
    TThreadList<void *> FChildVirtualGroupList;
    TThreadList<void *> FQueryVirtualGroupList;
    TThreadList<void *> FQueryExportProfileList;

    // The core list properties a holder class binds; -1 for none.
    qint32 FChildrenPropertyIndex = -1;
    qint32 FQueriesPropertyIndex = -1;
    qint32 FQueriesExportProfilesPropertyIndex = -1;
    qint32 FQueriesVGroupsPropertyIndex = -1;

private:
    quint32 countOf(qint32 property);
    void *elementOf(qint32 property, qint32 index);
};

// A short-lived view of the core sub-object that records where an object
// lives: on this computer or in a cloud project, then connection, database
// and schema.
class TCMHolderPath : public TCMBase {
public:
    // The sub-object's property numbers.
    enum Property : qint32 {
        IsLocalProperty = 0,
        CloudProjectOwnerUserIDProperty = 3,
        CloudProjectNameProperty = 4,
        CloudProjectUUIDProperty = 5,
        CloudServerUUIDProperty = 6,
        ServerNameProperty = 7,
        ServerConnTypeProperty = 8,
        ServerObjectTypeProperty = 9,
        ServerUUIDProperty = 10,
        CatalogNameProperty = 11,
        SchemaNameProperty = 12,
    };

    QString FPath_Cache;

    // Read and written inside the caller's bracket.
    bool IsLocal() { return GetBoolProp(IsLocalProperty); }
    void setIsLocal(bool value) { SetBoolProp(IsLocalProperty, value); }
    QString CloudProjectOwnerUserID() { return GetStringProp(CloudProjectOwnerUserIDProperty); }
    void setCloudProjectOwnerUserID(const QString &value) { SetStringProp(CloudProjectOwnerUserIDProperty, value); }
    QString CloudProjectName() { return GetStringProp(CloudProjectNameProperty); }
    void setCloudProjectName(const QString &value) { SetStringProp(CloudProjectNameProperty, value); }
    QString CloudProjectUUID() { return GetStringProp(CloudProjectUUIDProperty); }
    void setCloudProjectUUID(const QString &value) { SetStringProp(CloudProjectUUIDProperty, value); }
    QString CloudServerUUID() { return GetStringProp(CloudServerUUIDProperty); }
    void setCloudServerUUID(const QString &value) { SetStringProp(CloudServerUUIDProperty, value); }
    QString ServerName() { return GetStringProp(ServerNameProperty); }
    void setServerName(const QString &value) { SetStringProp(ServerNameProperty, value); }
    libkorInterface::TCCConnType ServerConnType()
    {
        return static_cast<libkorInterface::TCCConnType>(GetEnumProp(ServerConnTypeProperty));
    }
    void setServerConnType(libkorInterface::TCCConnType value) { SetEnumProp(ServerConnTypeProperty, qint32(value)); }
    libkorInterface::TCMObjectType ServerObjectType()
    {
        return static_cast<libkorInterface::TCMObjectType>(GetEnumProp(ServerObjectTypeProperty));
    }
    void setServerObjectType(libkorInterface::TCMObjectType value)
    {
        SetEnumProp(ServerObjectTypeProperty, qint32(value));
    }
    QString ServerUUID() { return GetStringProp(ServerUUIDProperty); }
    void setServerUUID(const QString &value) { SetStringProp(ServerUUIDProperty, value); }
    QString CatalogName() { return GetStringProp(CatalogNameProperty); }
    void setCatalogName(const QString &value) { SetStringProp(CatalogNameProperty, value); }
    QString SchemaName() { return GetStringProp(SchemaNameProperty); }
    void setSchemaName(const QString &value) { SetStringProp(SchemaNameProperty, value); }

    // Path_Cache := the display path, ending with "/": the UI text "My
    // Connections" for a local path, else "Zelmora Cloud" and the project
    // name; then the server, database and schema names that are not empty.
    // The name caches stay as they are. The caller holds a bracket.
    void fetchProperties() override;
};
