// TCMProject: the local project or a cloud project (with its owner, the
// user's role and the members), holding connections, workspace files,
// charts workspaces, snippets, AI assistant queries and their folders. A
// project is always open.
#pragma once

#include "CMHolder.h"

class TCMProject : public TCMHolder {
public:
    TCMProject();
    ~TCMProject() override;

    // ---- Caches, filled by fetchProperties
    libkorInterface::TCMProjectType FProjectType_Cache = libkorInterface::ProjectTypeLocal;
    QString FCloudOwnerUserID_Cache;
    QString FCloudOwnerFullName_Cache;
    QString FCloudOwnerUUID_Cache;
    QString FCloudProjectUUID_Cache;
    // The project belongs to another user who shared it.
    bool FCloudProjectIsSharedByOthers_Cache = false;
    QString FCloudProjectRole_Cache;
    qint32 FCloudProjectMembersCount_Cache = 1;
    qint64 FCloudCreatedUnixTimestamp_Cache = 0;
    quint64 FCloudModifiedUnixTimestamp_Cache = 0;
    // "(owner)" beside the name of a project another user shares with this
    // one; empty for any other object, and for a shared project whose
    // owner's name is not known.
    static QString SharedOwnerText(const TCMBase *AObject);

    TThreadList<void *> &ModelWorkspaceFileList() { return FModelWorkspaceFileList; }
    TThreadList<void *> &ChartsWorkspaceList() { return FChartsWorkspaceList; }
    TThreadList<void *> &ModelVirtualGroupList() { return FModelVirtualGroupList; }
    TThreadList<void *> &ModelWorkspaceFileVirtualGroupList() { return FModelWorkspaceFileVirtualGroupList; }
    TThreadList<void *> &ChartsWorkspaceVirtualGroupList() { return FChartsWorkspaceVirtualGroupList; }
    TThreadList<void *> &SnippetList() { return FSnippetList; }
    TThreadList<void *> &AIAssistantQueryList() { return FAIAssistantQueryList; }

    // The core properties of a project (the caller holds a bracket).
    enum Property : qint32 {
        ProjectTypeProperty = 2,
        CloudOwnerUserIDProperty = 3,
        CloudOwnerUUIDProperty = 4,
        CloudProjectUUIDProperty = 5,
        CloudProjectIsInitialProperty = 6,
        CloudProjectIsSharedByOthersProperty = 7,
        CloudProjectRoleProperty = 8,
        CloudProjectMembersCountProperty = 9,
        ModelWorkspaceFilesProperty = 11,
        ChartsWorkspacesProperty = 12,
        ServerVGroupsProperty = 13,
        ModelVGroupsProperty = 14,
        ModelWorkspaceFileVGroupsProperty = 15,
        ChartsWorkspaceVGroupsProperty = 16,
        SnippetsProperty = 19,
        CloudCreatedUnixTimestampProperty = 20,
        CloudModifiedUnixTimestampProperty = 21,
        CloudOwnerFullNameProperty = 22,
        AIAssistantQueriesProperty = 25,
    };
    libkorInterface::TCMProjectType ProjectType()
    {
        return static_cast<libkorInterface::TCMProjectType>(GetIntProp(ProjectTypeProperty));
    }
    QString CloudOwnerUserID() { return GetStringProp(CloudOwnerUserIDProperty); }
    QString CloudOwnerUUID() { return GetStringProp(CloudOwnerUUIDProperty); }
    QString CloudProjectUUID() { return GetStringProp(CloudProjectUUIDProperty); }
    bool CloudProjectIsInitial() { return GetBoolProp(CloudProjectIsInitialProperty); }
    bool CloudProjectIsSharedByOthers() { return GetBoolProp(CloudProjectIsSharedByOthersProperty); }
    QString CloudProjectRole() { return GetStringProp(CloudProjectRoleProperty); }
    qint32 CloudProjectMembersCount() { return GetIntProp(CloudProjectMembersCountProperty); }
    qint64 CloudCreatedUnixTimestamp() { return GetInt64Prop(CloudCreatedUnixTimestampProperty); }
    qint64 CloudModifiedUnixTimestamp() { return GetInt64Prop(CloudModifiedUnixTimestampProperty); }
    QString CloudOwnerFullName() { return GetStringProp(CloudOwnerFullNameProperty); }

    qint32 ModelWorkspaceFilesCount() { return GetListCountProp(ModelWorkspaceFilesProperty); }
    void *GetModelWorkspaceFile(qint32 index) { return readObject(ModelWorkspaceFilesProperty, index); }
    qint32 ChartsWorkspacesCount() { return GetListCountProp(ChartsWorkspacesProperty); }
    void *GetChartsWorkspace(qint32 index) { return readObject(ChartsWorkspacesProperty, index); }
    qint32 ServerVGroupsCount() { return GetListCountProp(ServerVGroupsProperty); }
    void *GetServerVGroup(qint32 index) { return readObject(ServerVGroupsProperty, index); }
    qint32 ModelVGroupsCount() { return GetListCountProp(ModelVGroupsProperty); }
    void *GetModelVGroup(qint32 index) { return readObject(ModelVGroupsProperty, index); }
    qint32 ModelWorkspaceFileVGroupsCount() { return GetListCountProp(ModelWorkspaceFileVGroupsProperty); }
    void *GetModelWorkspaceFileVGroup(qint32 index) { return readObject(ModelWorkspaceFileVGroupsProperty, index); }
    qint32 ChartsWorkspaceVGroupsCount() { return GetListCountProp(ChartsWorkspaceVGroupsProperty); }
    void *GetChartsWorkspaceVGroup(qint32 index) { return readObject(ChartsWorkspaceVGroupsProperty, index); }
    qint32 SnippetsCount() { return GetListCountProp(SnippetsProperty); }
    void *GetSnippet(qint32 index) { return readObject(SnippetsProperty, index); }
    qint32 AIAssistantQueriesCount() { return GetListCountProp(AIAssistantQueriesProperty); }
    void *GetAIAssistantQuery(qint32 index) { return readObject(AIAssistantQueriesProperty, index); }

    // The holder's caches, the type, the names (the local project is the UI
    // text "My Connections"), the cloud facts, and the owner, created and
    // project-UUID information keys.
    void fetchProperties() override;
    // Always open.
    libkorInterface::TCCHolderStatus GetStatus() override;
    // Local 128 and "CONNECTION_64"; a cloud project of one member 396 and
    // "PROJECT_64", of more 397 and "PROJECT_COLLABORATE_64".
    qint32 GetImageIndex() override;
    QString GetImage64Str() override;
    QString GetImagePaneStr() override;
    QString GetObjectTypeString() override;
    void getObjectInfo(StringObjectList &AInfo) override;
    // Key 3: the owner's full name and user id; key 20: the created time.
    bool formatToStringHandle(qint32 objectEnum, void *objectPointer, QString &HandledString) override;
    // The user's own projects first, then by owner and display name in
    // natural order; 0 for anything that is not a project.
    qint32 compareWith(TCMBase *AObject, TLvMainColumn ASortColumn) override;

protected:
    bool IsCloudProject() const { return FProjectType_Cache == libkorInterface::ProjectTypeCloud; }

    TThreadList<void *> FModelWorkspaceFileList;
    TThreadList<void *> FChartsWorkspaceList;
    TThreadList<void *> FModelVirtualGroupList;
    TThreadList<void *> FModelWorkspaceFileVirtualGroupList;
    TThreadList<void *> FChartsWorkspaceVirtualGroupList;
    TThreadList<void *> FSnippetList;
    TThreadList<void *> FAIAssistantQueryList;
};
