// TCMServer: the model object of a connection, a holder of databases or
// schemas, saved queries and the server-wide objects of its system, with one
// locked list of core handles per kind of those objects (kept in step with
// the core library by the child-list synchronisation). TCMServer binds no
// property; each system's class binds the numbers its core objects have.
#pragma once

#include "CMHolder.h"

class TCMServer : public TCMHolder {
public:
    TCMServer();
    ~TCMServer() override;

    qint32 FServiceProvider_Cache = 0;

    TThreadList<void *> &UserList() { return FUserList; }
    TThreadList<void *> &LoginList() { return FLoginList; }
    TThreadList<void *> &RoleList() { return FRoleList; }
    TThreadList<void *> &GroupList() { return FGroupList; }
    TThreadList<void *> &TablespaceList() { return FTablespaceList; }
    TThreadList<void *> &ServerTriggerList() { return FServerTriggerList; }
    TThreadList<void *> &BackupDeviceList() { return FBackupDeviceList; }
    TThreadList<void *> &LinkedServerList() { return FLinkedServerList; }
    TThreadList<void *> &PublicSynonymList() { return FPublicSynonymList; }
    TThreadList<void *> &PublicDatabaseLinkList() { return FPublicDatabaseLinkList; }
    TThreadList<void *> &DirectoryList() { return FDirectoryList; }
    TThreadList<void *> &RedisPubSubArchiveList() { return FRedisPubSubArchiveList; }
    TThreadList<void *> &RedisPubSubVirtualGroupList() { return FRedisPubSubVirtualGroupList; }
    TThreadList<void *> &DataPumpExportProfileList() { return FDataPumpExportProfileList; }
    TThreadList<void *> &RedisPubSubProfileList() { return FRedisPubSubProfileList; }
    TThreadList<void *> &DataPumpFileList() { return FDataPumpFileList; }

    // The server-wide lists. The caller holds a bracket; an unbound list
    // counts 0 and gives nil.
    virtual quint32 getUserCount();
    virtual void *getUserAtIndex(qint32 index);
    virtual quint32 getLoginCount();
    virtual void *getLoginAtIndex(qint32 index);
    virtual quint32 getRoleCount();
    virtual void *getRoleAtIndex(qint32 index);
    virtual quint32 getGroupCount();
    virtual void *getGroupAtIndex(qint32 index);
    virtual quint32 getTablespaceCount();
    virtual void *getTablespaceAtIndex(qint32 index);
    virtual quint32 getServerTriggerCount();
    virtual void *getServerTriggerAtIndex(qint32 index);
    virtual quint32 getBackupDeviceCount();
    virtual void *getBackupDeviceAtIndex(qint32 index);
    virtual quint32 getLinkedServerCount();
    virtual void *getLinkedServerAtIndex(qint32 index);
    virtual quint32 getPublicSynonymCount();
    virtual void *getPublicSynonymAtIndex(qint32 index);
    virtual quint32 getPublicDatabaseLinkCount();
    virtual void *getPublicDatabaseLinkAtIndex(qint32 index);
    virtual quint32 getDirectoryCount();
    virtual void *getDirectoryAtIndex(qint32 index);
    virtual quint32 getRedisPubSubArchiveCount();
    virtual void *getRedisPubSubArchiveAtIndex(qint32 index);
    virtual quint32 getRedisPubSubVGroupCount();
    virtual void *getRedisPubSubVGroupAtIndex(qint32 index);
    virtual quint32 getDataPumpExportProfileCount();
    virtual void *getDataPumpExportProfileAtIndex(qint32 index);
    virtual quint32 getRedisPubSubProfileCount();
    virtual void *getRedisPubSubProfileAtIndex(qint32 index);

protected:
    TThreadList<void *> FUserList;
    TThreadList<void *> FLoginList;
    TThreadList<void *> FRoleList;
    TThreadList<void *> FGroupList;
    TThreadList<void *> FTablespaceList;
    TThreadList<void *> FServerTriggerList;
    TThreadList<void *> FBackupDeviceList;
    TThreadList<void *> FLinkedServerList;
    TThreadList<void *> FPublicSynonymList;
    TThreadList<void *> FPublicDatabaseLinkList;
    TThreadList<void *> FDirectoryList;
    TThreadList<void *> FRedisPubSubArchiveList;
    TThreadList<void *> FRedisPubSubVirtualGroupList;
    TThreadList<void *> FDataPumpExportProfileList;
    TThreadList<void *> FRedisPubSubProfileList;
    TThreadList<void *> FDataPumpFileList;

    qint32 FUserPropertyIndex = -1;
    qint32 FLoginPropertyIndex = -1;
    qint32 FRolePropertyIndex = -1;
    qint32 FGroupPropertyIndex = -1;
    qint32 FTablespacePropertyIndex = -1;
    qint32 FServerTriggerPropertyIndex = -1;
    qint32 FBackupDevicePropertyIndex = -1;
    qint32 FLinkedServerPropertyIndex = -1;
    qint32 FPublicSynonymPropertyIndex = -1;
    qint32 FPublicDatabaseLinkPropertyIndex = -1;
    qint32 FDirectoryPropertyIndex = -1;
    qint32 FRedisPubSubArchivePropertyIndex = -1;
    qint32 FRedisPubSubVirtualGroupPropertyIndex = -1;
    qint32 FDataPumpExportProfilePropertyIndex = -1;
    qint32 FRedisPubSubProfilePropertyIndex = -1;
};

// A connection to an SQLite database file.
class TCMServer_SQLITE : public TCMServer {
public:
    TCMServer_SQLITE();
};
