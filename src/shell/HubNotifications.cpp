// The hub's notification handlers. They run on whatever thread the core
// library notifies from: slow work goes to a thread-centre thread, window
// work is queued (or synchronized) to the main thread, and each step that
// arrives there first checks that the hub still lives.
#include "PlotforgeMainForm.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMContext.h"
#include "CONotificationCenter.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"

using namespace libkorInterface;

namespace {

TCMObjectType listTypeOf(void *ccUserInfo) { return TCMObjectType(quintptr(ccUserInfo)); }

void postNotification(const char *name, void *subject, void *ccUserInfo)
{
    if (NotificationCenter)
        NotificationCenter->postNotification(QString::fromLatin1(name), subject, ccUserInfo);
}

QString cloudInstanceOfSession(void *session)
{
    const auto &uuidOf = HubServices().zwsObtainCloudInstanceUUIDOfSignInSession;
    return uuidOf ? uuidOf(session) : QString();
}

void runBigSync(void *hCloud)
{
    const auto &bigSync = HubServices().zelmoraSyncBigSync;
    if (bigSync)
        bigSync(hCloud, true, false, true, nullptr);
}

} // namespace

void TPlotforgeMainForm::WithCloudOfInstance(const QString &cloudInstanceUUID,
                                             const std::function<void(TCMCloud *)> &found)
{
    TCMContext *context = CloudContext();
    if (!context || cloudInstanceUUID.isEmpty())
        return;
    TThreadList<void *> &clouds = context->CloudList();
    const QList<void *> &handles = clouds.LockList();
    try {
        for (void *handle : handles) {
            auto *cloud = dynamic_cast<TCMCloud *>(WrapperOf(handle));
            if (cloud && cloud->FCloudInstanceUUID_Cache == cloudInstanceUUID) {
                found(cloud);
                break;
            }
        }
    } catch (...) {
        clouds.UnlockList();
        throw;
    }
    clouds.UnlockList();
}

// ---- Object lists, stage one: bring the wrapper lists up to date, then
// announce the cached list.

void TPlotforgeMainForm::OnContextObjectListFetched(QObject *observer, const QString &, void *subject,
                                                    void *ccUserInfo, void *)
{
    if (observer != this || !FCMContext)
        return;
    TCMContext *context = FCMContext.get();
    TCMContext *cloudContext = CloudContext();
    StartHubThread([context, cloudContext, subject, ccUserInfo] {
        switch (listTypeOf(ccUserInfo)) {
        case JumpRecent: SyncObjectChildList(context, gnRecent); break;
        case PrivateCloud:
        case PublicCloud:
            if (cloudContext)
                SyncObjectChildList(cloudContext, gnCloud);
            break;
        default: break;
        }
        postNotification("ContextObjectListCached", subject, ccUserInfo);
    });
}

void TPlotforgeMainForm::OnRecentListFetched(QObject *observer, const QString &, void *subject, void *ccUserInfo,
                                             void *)
{
    if (observer != this || !FCMContext)
        return;
    TCMContext *context = FCMContext.get();
    StartHubThread([context, subject, ccUserInfo] {
        SyncObjectChildList(context, gnCharts);
        postNotification("RecentListCached", subject, ccUserInfo);
    });
}

void TPlotforgeMainForm::OnCloudObjectListFetched(QObject *, const QString &, void *subject, void *ccUserInfo, void *)
{
    StartHubThread([subject, ccUserInfo] {
        TCMBase *cloud = WrapperOf(subject);
        if (!cloud)
            return;
        if (listTypeOf(ccUserInfo) == Project)
            SyncObjectChildList(cloud, gnProject);
        postNotification("CloudObjectListCached", subject, ccUserInfo);
    });
}

void TPlotforgeMainForm::OnProjectObjectListFetched(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                    void *)
{
    StartHubThread([subject, ccUserInfo] {
        TCMBase *project = WrapperOf(subject);
        if (!project)
            return;
        const TCMObjectType type = listTypeOf(ccUserInfo);
        if (type == ChartsWorkspace || type == VirtualGroup) {
            SyncObjectChildList(project, gnCharts);
        } else {
            const TGroupName kind = ObtainChildListKindOfObjectType(type);
            if (kind == gnServer || kind == gnSnippet)
                SyncObjectChildList(project, kind);
        }
        postNotification("ProjectObjectListCached", subject, ccUserInfo);
    });
}

// ---- Object lists, stage two: the wrappers are up to date; tell the
// windows.

void TPlotforgeMainForm::OnContextObjectListCached(QObject *observer, const QString &, void *, void *ccUserInfo,
                                                   void *)
{
    if (observer != this)
        return;
    QueueWhileAlive([this, ccUserInfo] {
        switch (listTypeOf(ccUserInfo)) {
        case JumpRecent: {
            NotifyObjectListChanged(FCMContext.get(), gnRecent);
            void *contextHandle = FCMContext ? FCMContext->FCCHandle : nullptr;
            StartHubThread([contextHandle] {
                if (CoreObjectFetcher)
                    CoreObjectFetcher->fetchRecents(contextHandle);
            });
            break;
        }
        case PrivateCloud:
        case PublicCloud: NotifyObjectListChanged(CloudContext(), gnCloud); break;
        default: break;
        }
    });
}

void TPlotforgeMainForm::OnRecentListCached(QObject *observer, const QString &, void *, void *, void *)
{
    if (observer != this)
        return;
    QueueWhileAlive([this] {
        if (!FCMContext)
            return;
        const auto workspaces = ObtainWrappersOfHandleList(&FCMContext->RecentChartsList());
        for (TCMBase *workspace : *workspaces)
            ClearSnapshotsOf(workspace);
        NotifyObjectListChanged(FCMContext.get(), gnCharts);
    });
}

void TPlotforgeMainForm::OnCloudObjectListCached(QObject *, const QString &, void *subject, void *ccUserInfo, void *)
{
    QueueWhileAlive([this, subject, ccUserInfo] {
        TCMBase *cloud = WrapperOf(subject);
        if (cloud && listTypeOf(ccUserInfo) == Project)
            NotifyObjectListChanged(cloud, gnProject);
    });
}

void TPlotforgeMainForm::OnProjectObjectListCached(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                   void *)
{
    QueueWhileAlive([this, subject, ccUserInfo] {
        TCMBase *project = WrapperOf(subject);
        if (!project)
            return;
        const TCMObjectType type = listTypeOf(ccUserInfo);
        if (type == ChartsWorkspace) {
            if (auto *holder = dynamic_cast<TCMProject *>(project)) {
                const auto workspaces = ObtainWrappersOfHandleList(&holder->ChartsWorkspaceList());
                for (TCMBase *workspace : *workspaces)
                    ClearSnapshotsOf(workspace);
            }
            NotifyObjectListChanged(project, gnCharts);
        } else if (type == VirtualGroup) {
            NotifyObjectListChanged(project, gnCharts);
        } else if (ObtainChildListKindOfObjectType(type) == gnServer) {
            NotifyObjectListChanged(project, gnServer);
        }
    });
}

// ---- Cloud accounts

void TPlotforgeMainForm::OnZwsSignedIn(QObject *, const QString &, void *subject, void *, void *)
{
    StartHubThread([this, subject] {
        auto *cloud = dynamic_cast<TCMCloud *>(WrapperOf(subject));
        if (!cloud)
            return;
        RefetchObjectProperties(cloud);
        SynchronizeWhileAlive([this] { NotifyObjectListChanged(CloudContext(), gnCloud); });
        runBigSync(cloud->FCCHandle);
        SynchronizeWhileAlive([this] { ZelmoraCloudUpdateUserInfo(); });
    });
}

void TPlotforgeMainForm::OnZwsSignedOut(QObject *, const QString &, void *subject, void *, void *)
{
    StartHubThread([this, subject] {
        TCMBase *cloud = WrapperOf(subject);
        if (!cloud)
            return;
        RefetchObjectProperties(cloud);
        SynchronizeWhileAlive([this] { ZelmoraCloudUpdateUserInfo(); });
    });
}

void TPlotforgeMainForm::OnZwsUserInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const QString uuid = cloudInstanceOfSession(ccUserInfo);
    StartHubThread([this, uuid] {
        TCMCloud *found = nullptr;
        WithCloudOfInstance(uuid, [&found](TCMCloud *cloud) { found = cloud; });
        if (found)
            RefetchObjectProperties(found);
        QueueWhileAlive([this, found] { ZelmoraCloudObjectPropertiesChanged(found); });
    });
}

void TPlotforgeMainForm::OnZwsSignInExpired(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const QString uuid = cloudInstanceOfSession(ccUserInfo);
    // The model keeps no expired-sign-in mark of a cloud yet; the walk finds
    // the cloud and leaves the windows alone, as an expiry does.
    QueueWhileAlive([this, uuid] { WithCloudOfInstance(uuid, [](TCMCloud *) {}); });
}

void TPlotforgeMainForm::OnZwsMaintenance(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const QString uuid = cloudInstanceOfSession(ccUserInfo);
    QueueWhileAlive([this, uuid] {
        WithCloudOfInstance(uuid, [this](TCMCloud *cloud) {
            cloud->FUnderMaintenance_Cache = true;
            ZelmoraCloudObjectPropertiesChanged(cloud);
        });
    });
}

void TPlotforgeMainForm::OnZwsMaintenanceEnded(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo)
        return;
    const QString uuid = cloudInstanceOfSession(ccUserInfo);
    QueueWhileAlive([this, uuid] {
        WithCloudOfInstance(uuid, [this](TCMCloud *cloud) {
            cloud->FUnderMaintenance_Cache = false;
            ZelmoraCloudObjectPropertiesChanged(cloud);
        });
    });
}

// ---- Cloud counters and history

void TPlotforgeMainForm::OnZelmoraCloudUsageExceedHistoryChanged(QObject *, const QString &, void *subject, void *,
                                                                 void *)
{
    StartHubThread([this, subject] {
        TCMBase *cloud = WrapperOf(subject);
        if (!cloud)
            return;
        RefetchObjectProperties(cloud);
        QueueWhileAlive([this, cloud] { ZelmoraCloudObjectPropertiesChanged(cloud); });
    });
}

void TPlotforgeMainForm::OnZelmoraCloudNumberOfPendingChanged(QObject *, const QString &, void *subject,
                                                              void *ccUserInfo, void *)
{
    CloudCountChanged(subject, ccUserInfo, &TCMCloud::FPendingCount_Cache);
}

void TPlotforgeMainForm::OnZelmoraCloudNumberOfConflictChanged(QObject *, const QString &, void *subject,
                                                               void *ccUserInfo, void *)
{
    CloudCountChanged(subject, ccUserInfo, &TCMCloud::FConflictCount_Cache);
}

void TPlotforgeMainForm::CloudCountChanged(void *subject, void *ccUserInfo, qint64 TCMCloud::*count)
{
    auto *cloud = dynamic_cast<TCMCloud *>(WrapperOf(subject));
    if (!cloud)
        return;
    // The count travels as the notification's value itself.
    const qint64 value = quint32(quintptr(ccUserInfo));
    QueueWhileAlive([this, cloud, count, value] {
        cloud->*count = value;
        ZelmoraCloudObjectPropertiesChanged(cloud);
        NotifyUpdateInformationPane();
    });
}

// ---- Operations on clouds and projects

namespace {

void operationChanged(TPlotforgeMainForm *hub, TCMBase *object)
{
    hub->NotifyUpdateStatusBar();
    hub->NotifyUpdateInformationPane();
    if (dynamic_cast<TCMCloud *>(object))
        hub->NotifyObjectListChanged(object, gnProject);
    else if (dynamic_cast<TCMProject *>(object))
        hub->NotifyObjectListChanged(object, gnModel);
}

} // namespace

void TPlotforgeMainForm::OnCSOperationBegin(QObject *, const QString &, void *subject, void *, void *)
{
    TCMBase *object = WrapperOf(subject);
    QueueWhileAlive([this, object] { operationChanged(this, object); });
}

void TPlotforgeMainForm::OnCSOperationEnd(QObject *, const QString &, void *subject, void *, void *)
{
    TCMBase *object = WrapperOf(subject);
    QueueWhileAlive([this, object] { operationChanged(this, object); });
}

// ---- Snapshots

void TPlotforgeMainForm::OnChartsWorkspaceSnapshotted(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                      void *)
{
    QueueWhileAlive([this, subject, ccUserInfo] {
        if (FCMContext && subject == FCMContext->FCCHandle) {
            ClearAllSnapshots();
            return;
        }
        if (TCMBase *workspace = WrapperOf(ccUserInfo))
            ClearSnapshotsOf(workspace);
    });
}
