// The top of the model tree: the context (TCMContext), the root holder that
// lists the cloud accounts, schedules, favourites and recent items and knows
// the local project; cloud accounts (TCMCloud), whose children are their
// projects; and projects (TCMProject), the local one or a cloud one, holding
// connections, workspace files, charts workspaces, snippets and AI assistant
// queries. Each keeps one locked list of core handles per kind of child,
// kept in step with the core library by the child-list synchronisation.
#pragma once

#include "CMHolder.h"

class TCMContext : public TCMHolder {
public:
    TCMContext();
    ~TCMContext() override;

    void *FLocalProjectHandle_Cache = nullptr;

    TThreadList<void *> &RecentList() { return FRecentList; }
    TThreadList<void *> &RecentModelList() { return FRecentModelList; }
    TThreadList<void *> &RecentChartsList() { return FRecentChartsList; }
    TThreadList<void *> &FavoriteList() { return FFavoriteList; }
    TThreadList<void *> &CloudList() { return FCloudList; }
    TThreadList<void *> &CloudProjectList() { return FCloudProjectList; }
    TThreadList<void *> &ScheduleList() { return FScheduleList; }
    TThreadList<void *> &ScheduleVirtualGroupList() { return FScheduleVirtualGroupList; }

    // The core list properties of the context (the caller holds a bracket).
    enum Property : qint32 {
        CloudsProperty = 2,
        LocalProjectProperty = 3,
        SchedulesProperty = 4,
        ScheduleVGroupsProperty = 5,
        FavoritesProperty = 6,
        RecentsProperty = 7,
        ContinuesProperty = 8,
        StartupsProperty = 9,
        RecentChartsProperty = 10,
        RecentModelsProperty = 11,
    };
    void *GetFavorite(qint32 index) { return readObject(FavoritesProperty, index); }
    void *GetRecent(qint32 index) { return readObject(RecentsProperty, index); }
    void *GetCloud(qint32 index) { return readObject(CloudsProperty, index); }
    void *GetSchedule(qint32 index) { return readObject(SchedulesProperty, index); }
    void *GetRecentModel(qint32 index) { return readObject(RecentModelsProperty, index); }
    void *GetRecentCharts(qint32 index) { return readObject(RecentChartsProperty, index); }
    void *GetScheduleVGroup(qint32 index) { return readObject(ScheduleVGroupsProperty, index); }
    void *LocalProject() { return readObject(LocalProjectProperty, -1); }

    // LocalProjectHandle_Cache := LocalProject; nothing else.
    void fetchProperties() override;
    // Always open.
    libkorInterface::TCCHolderStatus GetStatus() override;

protected:
    TThreadList<void *> FRecentList;
    TThreadList<void *> FRecentModelList;
    TThreadList<void *> FRecentChartsList;
    TThreadList<void *> FFavoriteList;
    TThreadList<void *> FCloudList;
    TThreadList<void *> FCloudProjectList;
    TThreadList<void *> FScheduleList;
    TThreadList<void *> FScheduleVirtualGroupList;
};

// A cloud account; its projects are its children.
class TCMCloud : public TCMHolder {
public:
    QString FCloudInstanceUUID_Cache;
};

class TCMProject : public TCMHolder {
public:
    TCMProject();
    ~TCMProject() override;

    libkorInterface::TCMProjectType FProjectType_Cache = libkorInterface::ProjectTypeLocal;

    TThreadList<void *> &ModelWorkspaceFileList() { return FModelWorkspaceFileList; }
    TThreadList<void *> &ChartsWorkspaceList() { return FChartsWorkspaceList; }
    TThreadList<void *> &ModelVirtualGroupList() { return FModelVirtualGroupList; }
    TThreadList<void *> &ModelWorkspaceFileVirtualGroupList() { return FModelWorkspaceFileVirtualGroupList; }
    TThreadList<void *> &ChartsWorkspaceVirtualGroupList() { return FChartsWorkspaceVirtualGroupList; }
    TThreadList<void *> &SnippetList() { return FSnippetList; }
    TThreadList<void *> &AIAssistantQueryList() { return FAIAssistantQueryList; }

    // The core list properties of a project (the caller holds a bracket).
    enum Property : qint32 {
        ProjectTypeProperty = 2,
        ModelWorkspaceFilesProperty = 11,
        ChartsWorkspacesProperty = 12,
        ServerVGroupsProperty = 13,
        ModelVGroupsProperty = 14,
        ModelWorkspaceFileVGroupsProperty = 15,
        ChartsWorkspaceVGroupsProperty = 16,
        SnippetsProperty = 19,
        AIAssistantQueriesProperty = 25,
    };
    void *GetSnippet(qint32 index) { return readObject(SnippetsProperty, index); }
    void *GetModelWorkspaceFile(qint32 index) { return readObject(ModelWorkspaceFilesProperty, index); }
    void *GetChartsWorkspace(qint32 index) { return readObject(ChartsWorkspacesProperty, index); }
    void *GetAIAssistantQuery(qint32 index) { return readObject(AIAssistantQueriesProperty, index); }
    void *GetServerVGroup(qint32 index) { return readObject(ServerVGroupsProperty, index); }
    void *GetModelWorkspaceFileVGroup(qint32 index) { return readObject(ModelWorkspaceFileVGroupsProperty, index); }
    void *GetChartsWorkspaceVGroup(qint32 index) { return readObject(ChartsWorkspaceVGroupsProperty, index); }

    // The holder's caches and the project type.
    void fetchProperties() override;
    // Always open.
    libkorInterface::TCCHolderStatus GetStatus() override;

protected:
    TThreadList<void *> FModelWorkspaceFileList;
    TThreadList<void *> FChartsWorkspaceList;
    TThreadList<void *> FModelVirtualGroupList;
    TThreadList<void *> FModelWorkspaceFileVirtualGroupList;
    TThreadList<void *> FChartsWorkspaceVirtualGroupList;
    TThreadList<void *> FSnippetList;
    TThreadList<void *> FAIAssistantQueryList;
};
