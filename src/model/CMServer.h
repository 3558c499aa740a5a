// TCMServer: the model object of a connection, a holder of databases or
// schemas, saved queries and the server-wide objects of its system. It keeps
// the connection's settings objects (the active one, the default one and
// the saved profiles), one locked list of core handles per kind of
// server-wide object (kept in step with the core library by the child-list
// synchronisation), and the cached values that trees, lists, panes and
// dialogs read without a core-library call.
//
// A plain TCMServer binds no property; each system's class
// (CMServerSystems.h) binds the numbers of its row (CMServerBindings.h) and
// refreshes the caches through the
// refresh routines here. A plain TCMServer serves only as a short-lived view
// of a connection whose system does not matter.
#pragma once

#include "CMHolder.h"
#include "KorInterface.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QPair>
#include <QString>

#include "ColorTypes.h"

class TCMServerSettings;
struct TServerBindings;

class TCMServer : public TCMHolder {
public:
    // The class-level indexes of the mapped properties.
    enum PropertyIndex : qint32 {
        piEdition = 0,
        piEngineEdition = 1,
        piDatabaseMode = 2,
        piServerVersionStr = 3,
        piCurrentWarehouse = 4,
        piCurrentRole = 5,
        piHTTPTunnelVersionStr = 6,
        piDefaultDirectory = 7,
        piLowerCaseTableNames = 8,
        piCloudExistInServer = 9,
        piCloudObjectUUID = 10,
        piSettingsSavePath = 11,
        piIsStarred = 12,
        piIsHidden = 13,
    };
    // Core property numbers that every system shares.
    enum SharedProperty : qint32 {
        VirtualGroupProperty = 8,
        CloudCreatedUserProperty = 17,
        CloudModifiedUserProperty = 18,
        CloudModifiedUserUUIDProperty = 19,
        CloudCreatedUnixTimestampProperty = 20,
        CloudModifiedUnixTimestampProperty = 21,
        CloudFileSizeInByteProperty = 22,
        CreateTimeProperty = 29,
        ModifyTimeProperty = 30,
        AccessTimeProperty = 31,
        LabelColorProperty = 35,
        RemarksProperty = 36,
        ModelProperty = 37,
    };
    // Information keys of the connection's own lines.
    enum InfoKey : qint32 {
        ikServerVersionStr = 5,
        ikHTTPTunnelVersionStr = 7,
        ikCloudObjectUUID = 24,
        ikSettingsLocation = 32,
        ikRemarks = 36,
        ikSessionsCount = 38,
    };

    // Closed, no settings read yet, every binding -1.
    TCMServer();
    // Closed, no settings read yet, bound by a system's row.
    explicit TCMServer(const TServerBindings &bindings);
    ~TCMServer() override;

    // ---- Caches (valid after the last fetchProperties)
    QString FCloudCreatedUser_Cache;
    QString FCloudModifiedUser_Cache;
    QString FCloudModifiedUserUUID_Cache;
    qint64 FCloudCreatedUnixTimestamp_Cache = 0; // seconds since 1970
    qint64 FCloudModifiedUnixTimestamp_Cache = 0;
    qint64 FCloudFileSizeInByte_Cache = 0;
    bool FCloudExistInServer_Cache = true;
    QString FCloudObjectUUID_Cache;
    // The state gathered from the saved profiles of a cloud connection.
    libkorInterface::TCMCloudSyncStatus FCloudProfileSyncStatus_Cache = libkorInterface::CloudSyncStatusReady;
    qint32 FServiceProvider_Cache = 0;
    qint32 FEdition_Cache = 0;
    qint32 FEngineEdition_Cache = 0;
    qint32 FDatabaseMode_Cache = 0;
    QString FServerVersionStr_Cache;
    QString FCurrentWarehouse_Cache;
    QString FCurrentRole_Cache;
    QString FHTTPTunnelVersionStr_Cache;
    TColor FLabelColor_Cache = clNone;
    quint32 FSessionsCount_Cache = 0;
    QDateTime FCreateTime_Cache;
    QDateTime FModifyTime_Cache;
    QDateTime FAccessTime_Cache;
    bool FIsStarred_Cache = false;
    bool FIsHidden_Cache = false;
    QString FRemarks_Cache;
    void *FModel_Cache = nullptr;
    // From the active settings.
    QString FProfileName_Cache;
    bool FDefaultProfileActive_Cache = true;
    QString FHostname_Cache;
    quint32 FPort_Cache = 0;
    bool FPortSpecified_Cache = false;
    QString FInitialDatabase_Cache;
    QString FUsername_Cache;
    QString FSettingsLocation_Cache;
    QString FClientCharacterSet_Cache;
    quint32 FEncoding_Cache = 0; // a code page number
    bool FUseSSH_Cache = false;
    QString FSSHHost_Cache;
    bool FUseHTTP_Cache = false;
    QString FHTTPURL_Cache;
    libkorInterface::TCMConnRole_ORA FConnectionRole_Cache = libkorInterface::ConnRoleDefault_ORA;
    libkorInterface::TCMConnMode_ORA FConnectionMode_Cache = libkorInterface::ConnModeBasic_ORA;
    QString FServiceName_Cache;
    bool FUseOSAuthentication_Cache = false;
    libkorInterface::TCMAuthType_MSSQL FAuthenticationType_Cache = libkorInterface::AuthTypeDefault_MSSQL;
    QString FDatabaseFile_Cache;
    void *FDefaultDirectory_Cache = nullptr;
    qint32 FLowerCaseTableNames_Cache = 0;
    libkorInterface::TCMConnMethod_MONGODB FMongoConnMethod_Cache = libkorInterface::ConnMethodStandalone_MONGODB;
    libkorInterface::TCMAuthMechanism_MONGODB FMongoAuthMechanism_Cache = libkorInterface::AuthMechanismNone_MONGODB;
    QString FKerberosServiceName_Cache;
    // One "host:port" line per member.
    QString FMemberList_Cache;
    QString FConnectionString_Cache;
    QString FDataSourceName_Cache;
    bool FUseSRVRecord_Cache = false;
    libkorInterface::TCMServerAuthenticationMode_REDIS FRedisAuthenticationMode_Cache =
        libkorInterface::ServerAuthenticationModeNone_REDIS;
    libkorInterface::TCMConnectionType_REDIS FRedisConnectionType_Cache = libkorInterface::ConnectionTypeStandalone_REDIS;
    libkorInterface::TCMConnectionRole_REDIS FRedisConnectionRole_Cache = libkorInterface::ConnectionRoleMaster_REDIS;
    QString FRedisSentinelHostnameMain_Cache;
    quint32 FRedisSentinelPortMain_Cache = 0;
    libkorInterface::TCMServerAuthenticationMode_REDIS FRedisSentinelAuthenticationMode_Cache =
        libkorInterface::ServerAuthenticationModeNone_REDIS;
    QString FRedisSentinelUsername_Cache;
    QString FRedisSentinelMasterName_Cache;
    quint32 FRedisSentinelAddressCount_Cache = 0;
    // One "host:port" line per Sentinel.
    QString FRedisSentinelAddressList_Cache;
    QString FWarehouseName_Cache;
    QString FSnowflakeConnectionRole_Cache;

    // A lock that callers may take around opening holders of objects of
    // this connection; the connection itself never takes it.
    QRecursiveMutex &OpenHolderForObject_CriticalSection() { return FOpenHolderForObject_CriticalSection; }

    // ---- Child lists of core handles (wrapper side)
    TThreadList<void *> &ServerSettingProfileList() { return FServerSettingProfileList; }
    TThreadList<void *> &BackupDeviceList() { return FBackupDeviceList; }
    TThreadList<void *> &DirectoryList() { return FDirectoryList; }
    TThreadList<void *> &PublicDatabaseLinkList() { return FPublicDatabaseLinkList; }
    TThreadList<void *> &PublicSynonymList() { return FPublicSynonymList; }
    TThreadList<void *> &RoleList() { return FRoleList; }
    TThreadList<void *> &GroupList() { return FGroupList; }
    TThreadList<void *> &TablespaceList() { return FTablespaceList; }
    // Users; for a SQL Server connection its logins.
    TThreadList<void *> &UserList() { return FUserList; }
    TThreadList<void *> &ServerTriggerList() { return FServerTriggerList; }
    TThreadList<void *> &LinkedServerList() { return FLinkedServerList; }
    TThreadList<void *> &DataPumpFileList() { return FDataPumpFileList; }
    TThreadList<void *> &FirewallRuleList() { return FFirewallRuleList; }
    TThreadList<void *> &DataPumpExportProfileList() { return FDataPumpExportProfileList; }
    TThreadList<void *> &RedisPubSubProfileList() { return FRedisPubSubProfileList; }
    TThreadList<void *> &RedisPubSubArchiveList() { return FRedisPubSubArchiveList; }
    TThreadList<void *> &RedisPubSubVirtualGroupList() { return FRedisPubSubVirtualGroupList; }
    // (node text, node handle) of an open Redis cluster.
    TThreadList<QPair<QString, void *>> &RedisClusterNodeList() { return FRedisClusterNodeList; }

    // ---- Mapped properties (the caller holds a bracket)
    qint32 Edition() { return GetMappedIntProp(piEdition); }
    void setEdition(qint32 value) { SetMappedIntProp(piEdition, value); }
    qint32 EngineEdition() { return GetMappedIntProp(piEngineEdition); }
    void setEngineEdition(qint32 value) { SetMappedIntProp(piEngineEdition, value); }
    qint32 DatabaseMode() { return GetMappedIntProp(piDatabaseMode); }
    QString ServerVersionStr() { return GetMappedStringProp(piServerVersionStr); }
    QString CurrentWarehouse() { return GetMappedStringProp(piCurrentWarehouse); }
    QString CurrentRole() { return GetMappedStringProp(piCurrentRole); }
    QString HTTPTunnelVersionStr() { return GetMappedStringProp(piHTTPTunnelVersionStr); }
    void *DefaultDirectory() { return GetMappedObjectProp(piDefaultDirectory); }
    void setDefaultDirectory(void *value) { SetMappedObjectProp(piDefaultDirectory, value); }
    qint32 LowerCaseTableNames() { return GetMappedIntProp(piLowerCaseTableNames); }
    bool CloudExistInServer() { return GetMappedBoolProp(piCloudExistInServer); }
    QString CloudObjectUUID() { return GetMappedStringProp(piCloudObjectUUID); }
    QString SettingsSavePath() { return GetMappedStringProp(piSettingsSavePath); }
    void setSettingsSavePath(const QString &value) { SetMappedStringProp(piSettingsSavePath, value); }
    bool IsStarred() { return GetMappedBoolProp(piIsStarred); }
    bool IsHidden() { return GetMappedBoolProp(piIsHidden); }
    QString Remarks() { return GetStringProp(RemarksProperty); }
    void setRemarks(const QString &value) { SetStringProp(RemarksProperty, value); }
    void *Model() { return GetObjectProp(ModelProperty); }

    qint32 GetPropertyIndex(qint32 index) const override;

    // ---- Pictures and texts (no bracket needed)
    qint32 ImageIndexOpened();
    qint32 ImageIndexClosed();
    QString Image64StrOpened() { return GetImage64StrOpened(); }
    QString Image64StrClosed() { return GetImage64StrClosed(); }
    QString OutlineImagePaneStrForModel() { return getOutlineImagePaneStrForModel(); }
    // The open or closed icon by the holder status.
    qint32 GetImageIndex() override;
    // For a cloud connection the picture of its state (its own, or that of
    // its saved profiles while its own is ready); none otherwise.
    qint32 GetImageOverlayIndex() override;
    // The product name of the type and provider, with " (Conflict)" or
    // " (Pending)" for a cloud connection in that state.
    QString GetObjectTypeString() override;
    virtual QString GetImage64StrOpened();
    virtual QString GetImage64StrClosed();

    // ---- Settings objects (core handles; a read-write bracket to change)
    virtual void *getServerSettings();
    virtual void setActiveServerSettings(void *value);
    virtual void *getDefaultServerSettings();
    virtual quint32 getServerSettingProfileCount();
    virtual void *getServerSettingProfileAtIndex(qint32 index);
    // A new, empty profile of the system's settings type at the end of the
    // list; nil while the connection keeps no profiles.
    virtual void *addServerSettingProfile();
    // The core library disposes of the profile later.
    virtual void removeServerSettingProfile(void *AObject);

    // ---- Server-wide lists. The caller holds a bracket; an unbound list
    // counts 0 and gives nil.
    virtual quint32 getBackupDeviceCount();
    virtual void *getBackupDeviceAtIndex(qint32 index);
    virtual quint32 getDataPumpExportProfileCount();
    virtual void *getDataPumpExportProfileAtIndex(qint32 index);
    virtual quint32 getDirectoryCount();
    virtual void *getDirectoryAtIndex(qint32 index);
    virtual quint32 getDocumentCount();
    virtual void *getDocumentAtIndex(qint32 index);
    virtual quint32 getFirewallRuleCount();
    virtual void *getFirewallRuleAtIndex(qint32 index);
    virtual quint32 getGroupCount();
    virtual void *getGroupAtIndex(qint32 index);
    virtual quint32 getLinkedServerCount();
    virtual void *getLinkedServerAtIndex(qint32 index);
    virtual quint32 getLoginCount();
    virtual void *getLoginAtIndex(qint32 index);
    virtual quint32 getPublicDatabaseLinkCount();
    virtual void *getPublicDatabaseLinkAtIndex(qint32 index);
    virtual quint32 getPublicSynonymCount();
    virtual void *getPublicSynonymAtIndex(qint32 index);
    virtual quint32 getTablespaceCount();
    virtual void *getTablespaceAtIndex(qint32 index);
    virtual quint32 getRedisPubSubProfileCount();
    virtual void *getRedisPubSubProfileAtIndex(qint32 index);
    virtual quint32 getRedisPubSubArchiveCount();
    virtual void *getRedisPubSubArchiveAtIndex(qint32 index);
    virtual quint32 getRedisPubSubVGroupCount();
    virtual void *getRedisPubSubVGroupAtIndex(qint32 index);
    virtual quint32 getRoleCount();
    virtual void *getRoleAtIndex(qint32 index);
    virtual quint32 getServerTriggerCount();
    virtual void *getServerTriggerAtIndex(qint32 index);
    virtual quint32 getUserCount();
    virtual void *getUserAtIndex(qint32 index);
    // Hooks for the pane picture of a connection inside a data model; both
    // leave the name as it is.
    virtual QString getImagePaneStrForModel(const QString &name);
    virtual QString getOutlineImagePaneStrForModel();
    virtual void *getPrivilegeCollection();
    // The default database of an ODBC, Snowflake or Dameng connection.
    virtual void *getDefaultCatalog();

    // ---- Information pane
    // The sessions count in plain digits.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // The host of the SSH tunnel and the URL of the HTTP tunnel; True for
    // every row.
    bool SubObjectPropertyHandle(qint32 objectEnum, qint32 SubObjectIdentifer, QString &HandledString) override;

    // Connections by a rank of their system and provider, then by display
    // name in natural order; 0 against any other object.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;
    // The rank of a connection in sorted lists.
    static qint32 ConnectionSortRank(libkorInterface::TCCConnType connType, qint32 serviceProvider);

    // ---- Refresh routines, run by each system's fetchProperties inside a
    // read bracket on the connection.
    // The label colour kept for the connection, mapped to the theme.
    void FetchLabelColor();
    // The service provider of the active settings; without them the one
    // read last stays.
    void FetchServiceProvider();
    // The caches taken from the active settings, their tunnels and members,
    // and the state of the saved profiles. Settings that are missing, or of
    // the wrong class, leave every such cache with the value read last, and
    // so does a missing tunnel its own.
    void FetchServerSettingsCache();
    // Who made and changed the connection's cloud copy, when, and its size.
    void FetchCloudFileCaches();
    void FetchModel();

protected:
    void ReadSettingsCache(TCMServerSettings *settings, void *handle, void *&sshTunnel, void *&httpTunnel);
    void ReadMemberListCache(TCMServerSettings *settings);
    void ReadCloudProfileSyncStatus();
    // The refresh of the systems that read everything: the holder's caches,
    // label colour, folder, service provider, settings caches, model (when
    // asked), editions, versions, times, cloud values and marks.
    void FetchServerProperties(bool withModel);

    QRecursiveMutex FOpenHolderForObject_CriticalSection;
    QHash<qint32, void *> FConnSSHTunnelDict;
    QHash<qint32, void *> FHTTPTunnelDict;

    TThreadList<void *> FServerSettingProfileList;
    TThreadList<void *> FBackupDeviceList;
    TThreadList<void *> FDirectoryList;
    TThreadList<void *> FPublicDatabaseLinkList;
    TThreadList<void *> FPublicSynonymList;
    TThreadList<void *> FRoleList;
    TThreadList<void *> FGroupList;
    TThreadList<void *> FTablespaceList;
    TThreadList<void *> FUserList;
    TThreadList<void *> FServerTriggerList;
    TThreadList<void *> FLinkedServerList;
    TThreadList<void *> FDataPumpFileList;
    TThreadList<void *> FFirewallRuleList;
    TThreadList<void *> FDataPumpExportProfileList;
    TThreadList<void *> FRedisPubSubProfileList;
    TThreadList<void *> FRedisPubSubArchiveList;
    TThreadList<void *> FRedisPubSubVirtualGroupList;
    TThreadList<QPair<QString, void *>> FRedisClusterNodeList;

    // Core property numbers of the system; -1 where it has none.
    qint32 FServerSettingsPropertyIndex = -1;
    qint32 FDefaultServerSettingsPropertyIndex = -1;
    qint32 FServerSettingProfilePropertyIndex = -1;
    // Not a property number: the core type of the system's settings objects.
    qint32 FServerSettingIndex = -1;
    qint32 FDefaultCatalogPropertyIndex = -1;
    qint32 FPrivilegeCollectionPropertyIndex = -1;
    qint32 FBackupDevicePropertyIndex = -1;
    qint32 FDataPumpExportProfilePropertyIndex = -1;
    qint32 FDirectoryPropertyIndex = -1;
    qint32 FDocumentPropertyIndex = -1;
    qint32 FFirewallRulePropertyIndex = -1;
    qint32 FGroupPropertyIndex = -1;
    qint32 FLinkedServerPropertyIndex = -1;
    qint32 FLoginPropertyIndex = -1;
    qint32 FPublicDatabaseLinkPropertyIndex = -1;
    qint32 FPublicSynonymPropertyIndex = -1;
    qint32 FTablespacePropertyIndex = -1;
    qint32 FRedisPubSubProfilePropertyIndex = -1;
    qint32 FRedisPubSubArchivePropertyIndex = -1;
    qint32 FRedisPubSubVGroupPropertyIndex = -1;
    qint32 FRolePropertyIndex = -1;
    qint32 FServerTriggerPropertyIndex = -1;
    qint32 FUserPropertyIndex = -1;
    qint32 FEditionPropertyIndex = -1;
    qint32 FEngineEditionPropertyIndex = -1;
    qint32 FDatabaseModePropertyIndex = -1;
    qint32 FServerVersionStrPropertyIndex = -1;
    qint32 FCurrentWarehousePropertyIndex = -1;
    qint32 FCurrentRolePropertyIndex = -1;
    qint32 FHTTPTunnelVersionStrPropertyIndex = -1;
    qint32 FDefaultDirectoryPropertyIndex = -1;
    qint32 FLowerCaseTableNamesPropertyIndex = -1;
    qint32 FCloudExistInServerPropertyIndex = -1;
    qint32 FCloudObjectUUIDPropertyIndex = -1;
    qint32 FSettingsSavePathPropertyIndex = -1;
    qint32 FIsStarredPropertyIndex = -1;
    qint32 FIsHiddenPropertyIndex = -1;
};

// The display text of a code page number: the UI text "Auto" for 0, the
// number and its description in parentheses for a known code page
// ("65001 (UTF-8)"), the number alone for any other.
QString GetCodePageDisplayName(qint32 codePage);

