// The top of the model tree: the context (TCMContext), the root holder that
// lists the cloud accounts, schedules, favourites and the recent, continue
// and start-up items and knows the local project. Cloud accounts and
// projects have units of their own. Each keeps one locked list of core
// handles per kind of child, kept in step with the core library by the
// child-list synchronisation.
#pragma once

#include "CMCloud.h"
#include "CMHolder.h"
#include "CMProject.h"

class TCMContext : public TCMHolder {
public:
    TCMContext();
    ~TCMContext() override;

    // The core handle of the local project.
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
    qint32 CloudsCount() { return GetListCountProp(CloudsProperty); }
    qint32 SchedulesCount() { return GetListCountProp(SchedulesProperty); }
    qint32 ScheduleVGroupsCount() { return GetListCountProp(ScheduleVGroupsProperty); }
    qint32 FavoritesCount() { return GetListCountProp(FavoritesProperty); }
    qint32 RecentsCount() { return GetListCountProp(RecentsProperty); }
    qint32 ContinuesCount() { return GetListCountProp(ContinuesProperty); }
    qint32 StartupsCount() { return GetListCountProp(StartupsProperty); }
    qint32 RecentChartsCount() { return GetListCountProp(RecentChartsProperty); }
    qint32 RecentModelsCount() { return GetListCountProp(RecentModelsProperty); }
    void *GetContinue(qint32 index) { return readObject(ContinuesProperty, index); }
    void *GetStartup(qint32 index) { return readObject(StartupsProperty, index); }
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

    // ---- The registered clouds of CloudList, read from their caches. Each
    // holds the list's lock for its walk and takes the registry's lock for
    // each look-up; handles without a registered cloud wrapper are skipped.
    // The number of signed-in (open) clouds.
    qint32 getCloudLoggedInCount();
    // The number of clouds that need the user's attention: an unread
    // usage-exceeded notice or maintenance.
    qint32 getCloudBadgeNumber();
    // The first cloud that needs attention, else the first signed-in one,
    // else nil.
    void *getCloudHandleDefault();
    // Sets the status of every registered hosted-service cloud in the list.
    void setPublicCloudStatus(libkorInterface::TCCHolderStatus AStatus);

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
