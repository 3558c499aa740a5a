// TPlotforgeMainForm: the hidden hub window that lives for the whole run and
// is never shown. It holds the wrappers of the application's and the
// database client's contexts, keeps four callback registries keyed by the
// subscribing window, turns the core library's list, cloud, operation and
// snapshot notifications into calls of those callbacks, serves the start
// screens with object lists, sort functions and thumbnails, receives what a
// second copy of the program hands over and runs the start-up work after the
// first workspace window is shown.
//
// Object-list notifications reach the windows in two stages: the handler of
// a fetched list brings the model's wrapper lists up to date on a
// thread-centre thread and posts the matching cached-list notification; the
// handler of that one moves to the main thread and fans out to the
// registered callbacks. Every step that reaches the main thread from another
// thread first checks that the hub still lives (IsFormAlive with the hub's
// form identifier) and does nothing once it is gone.
//
// Registries, fan-outs, list providers, the snapshot cache and the start-up
// run on the main thread only.
#pragma once

#include "BaseForm.h"
#include "HubTypes.h"

#include <QHash>
#include <QStringList>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

namespace zplatform { class InstanceChannel; }

class TCMCloud;
class TCMContext;
class TCMProject;
class TBaseForm;

// Services of neighbouring units that the hub calls and that are wired in
// at start-up (tests put recorders in their place). A member left empty is
// not called; the notes say what the hub does then.
struct THubServices {
    // The full synchronisation of one signed-in cloud account; blocks until
    // it has ended. Empty: nothing is synchronised.
    std::function<bool(void *hCloud, bool includeServers, bool includeModels, bool includeChartsWorkspaces,
                       void *clientContext)>
        zelmoraSyncBigSync;
    // The cloud instance of a sign-in session. Empty: no cloud matches.
    std::function<QString(void *signInSession)> zwsObtainCloudInstanceUUIDOfSignInSession;
    // The theme switches of the charts and the data-profiling libraries
    // (0 light, 2 dark).
    std::function<void(qint32 style)> dv_setThemeStyle;
    std::function<void(qint32 style)> zdp_setThemeStyle;
    // Creates, prepares and shows the auto-save recovery dialog modally
    // (the hub as owner, the current workspace window as popup parent); may
    // raise.
    std::function<void()> RunAutoSaveRecoverDialog;
    // The update dialog's automatic check, with the procedure that closes
    // the application when the update asks for it.
    std::function<void(bool AutoCheck, std::function<void()> CloseApplication)> ShowUpdateDialog;
    // Whether another process runs the same executable. By default the
    // hub's own look at the running processes.
    std::function<bool()> IsOtherInstanceRunning;
    // The Open-With entries and the URL protocols; overwrite false writes
    // only what is missing.
    std::function<void(bool overwrite)> RegisterOpenWithApplication;
    std::function<void(bool overwrite)> RegisterURLProtocols;
    // Brings the window that shows the workspace file to the front, or opens
    // the file in a workspace window.
    std::function<void(const QString &path)> OpenWorkspaceFile;
    // Runs the current workspace window's Close action; empty or false when
    // there is no such window.
    std::function<bool()> CloseCurrentWorkspaceWindow;
};
THubServices &HubServices();

// What a jump of the core library opens: a workspace object, else a
// workspace file (possibly an empty path); open is false when the jump names
// an object that is no workspace, which is dropped. The follow-up
// information is handed on to the window, never freed here.
struct TJumpTarget {
    bool open = true;
    void *workspace = nullptr;
    QString path;
    // A designer in the file at path to reopen torn off; empty for none.
    QString objectId;
    void *followUpInfo = nullptr;
};
// Reads a jump record (the core library's 56-byte layout); on a worker
// thread, as it may make wrappers and read the follow-up information.
TJumpTarget ResolveJumpTarget(const void *jumpRecord);

class TPlotforgeMainForm : public TBaseForm {
    Q_OBJECT
public:
    // Listens for hand-overs under channelName (the user's channel unless a
    // test gives its own). Make it with TBaseForm::Create so that FormCreate
    // runs.
    explicit TPlotforgeMainForm(const QString &channelName = QString(), QWidget *parent = nullptr);
    ~TPlotforgeMainForm() override;

    TCMContext *CMContext() const { return FCMContext.get(); }
    TCMContext *ZelmoraContext() const { return FZelmoraContext.get(); }
    // The registry's wrapper of the product context: the holder of the cloud
    // accounts, as the start screen lists them. Nil without a facade.
    TCMContext *CloudContext() const;

    // ---- Registries: one callback of each kind per window; a second
    // registration of the same kind for the same window raises EFormError
    // and keeps the first. Removing what is not registered does nothing.
    void registerObjectListChangeCallback(QObject *form, TObjectListChangeCallback callback);
    void registerObjectPropertiesChangeCallback(QObject *form, TObjectPropertiesChangeCallback callback);
    void registerUpdateStatusBarCallback(QObject *form, TUpdateStatusBarCallback callback);
    void registerUpdateInformationPaneCallback(QObject *form, TUpdateInformationPaneCallback callback);
    void removeObjectListChangeCallback(QObject *form);
    void removeObjectPropertiesChangeCallback(QObject *form);
    void removeUpdateStatusBarCallback(QObject *form);
    void removeUpdateInformationPaneCallback(QObject *form);

    // ---- Fan-outs: every registered callback of the kind, in no defined
    // order. A callback that raises ends the walk; the exception goes on.
    void NotifyObjectListChanged(TCMBase *object, TGroupName group);
    void NotifyObjectPropertiesChanged(TCMBase *object);
    void NotifyUpdateStatusBar();
    void NotifyUpdateInformationPane();
    // The cloud list of the application context changed.
    void ZelmoraCloudUpdateUserInfo();
    void ZelmoraCloudObjectPropertiesChanged(TCMBase *object);

    // ---- Object lists. Each returns a new list (or null for none) of the
    // model's registered wrappers; handles without a wrapper are left out.
    // Lists are read under their locks; filters run under them.
    // At most 10 recent objects.
    TCMBaseListPtr getRecentList();
    TCMBaseListPtr getRecentChartsList(const TCMBaseFilter &filter);
    TCMBaseListPtr getCloudList(const TCMBaseFilter &filter);
    // Projects of a cloud; null unless key is a cloud.
    TCMBaseListPtr getProjectList(TCMBase *key, const TCMBaseFilter &filter);
    // Connections of a project; null unless key is a project.
    TCMBaseListPtr getServerList(TCMBase *key, const TCMBaseFilter &filter);
    // The top level of a project: without a filter its workspaces outside
    // any group, then its groups; with one, every matching workspace and
    // group. Null unless key is a project.
    TCMBaseListPtr getVirtualGroupAndWorkspaceList(TCMBase *key, const TCMBaseFilter &filter);
    // The number of workspaces of a project; 0 for anything else.
    qint32 getWorkspaceCount(TCMBase *key);
    // The workspaces inside a group; null unless key is a group whose
    // project has a wrapper.
    TCMBaseListPtr getWorkspaceList(TCMBase *key, const TCMBaseFilter &filter);

    // ---- Sorting of the workspace list. No comparison for workspaceNone.
    // Name mixes groups and workspaces; the other columns put groups first
    // (last when descending).
    static TCMBaseCompareFunc getWorkspaceColumnCompareFunc(TWorkspaceColumn workspaceColumn, bool isDescending);
    // "None", "Name", "Path", "CreatedDate", "ModifiedDate", "CreatedUser",
    // "ModifiedUser"; empty for any other value.
    static QString getWorkspaceColumnKey(TWorkspaceColumn workspaceColumn);
    // The column of a key text, letter case counting; workspaceNone else.
    static TWorkspaceColumn getWorkspaceColumn(const QString &workspaceColumnKey);

    // ---- Thumbnails of workspaces and groups, cached per object and size.
    // The picture belongs to the cache: draw it, keep no reference across
    // events. Null for any other kind of object.
    const QPixmap *getSnapshot(TCMBase *base, qint32 width, qint32 height);
    // Forgets the cached pictures of one object (its list stays).
    void ClearSnapshotsOf(TCMBase *object);

    // ---- Background fetches; the lists arrive through the notifications.
    void fetchProject(TCMCloud *cloud);
    void fetchWorkspace(TCMProject *project);

    // Closes every workspace window; true when no window of the window list
    // is left.
    bool CloseChartsForms();
    // The theme of the charts and data-profiling libraries.
    void ApplyTheme() override;

    // Starts the big synchronisation of every signed-in cloud.
    void bigSync();

    // The hand-over receiver. What arrives is data: a command-manager job
    // runs only after the user confirmed it; otherwise a web link (http or
    // https) opens on the desktop, a workspace file opens in a workspace
    // window, and anything else is refused.
    virtual void WMCopyData(const QByteArray &block);

    // Whether this copy counts as running for another one: it shows a
    // workspace window whose caption ends with the product title.
    static bool ShowsWorkspaceWindow();

    bool IsListening() const;

    // ---- Notification handlers (the notification centre calls them by
    // name, on the notifying thread).
    Q_INVOKABLE void OnContextObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnRecentListFetched(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCloudObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnProjectObjectListFetched(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnContextObjectListCached(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnRecentListCached(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCloudObjectListCached(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnProjectObjectListCached(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZwsSignedIn(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZwsSignedOut(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZwsUserInfoChanged(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZwsSignInExpired(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZwsMaintenance(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZwsMaintenanceEnded(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZelmoraCloudUsageExceedHistoryChanged(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZelmoraCloudNumberOfPendingChanged(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnZelmoraCloudNumberOfConflictChanged(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCSOperationBegin(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnCSOperationEnd(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    Q_INVOKABLE void OnChartsWorkspaceSnapshotted(QObject *observer, const QString &notificationName, void *subject,
        void *ccUserInfo, void *uiUserInfo);
    // "JumpOpenFormForObject": the window of a jumped-to workspace or file.
    Q_INVOKABLE void OnJumpOpenFormForObject(QObject *observer, const QString &notificationName, void *subject,
                                             void *ccUserInfo, void *uiUserInfo);

    // Threads the hub started that have not ended yet.
    int RunningHubThreads() const { return FRunningThreads.load(); }

protected:
    void FormCreate() override;
    void FormDestroy() override;

private:
    // A cloud's pending or conflict count (count) took the value that came
    // with the notification.
    void CloudCountChanged(void *subject, void *ccUserInfo, qint64 TCMCloud::*count);
    void refreshAll();
    void FetchContextProperties(TCMContext *context);
    // A thread-centre thread that the hub waits for before it frees its
    // contexts.
    void StartHubThread(std::function<void()> work);
    // Runs work on the main thread later (queued) or now (synchronized),
    // only while the hub lives.
    void QueueWhileAlive(std::function<void()> work);
    void SynchronizeWhileAlive(std::function<void()> work);
    // The registered wrapper of a handle, never made here.
    static TCMBase *WrapperOf(void *handle);
    // Walks the cloud list for the cloud of a sign-in session's instance and
    // runs found on it under the list's lock.
    void WithCloudOfInstance(const QString &cloudInstanceUUID, const std::function<void(TCMCloud *)> &found);
    void ClearAllSnapshots();
    TCMBaseListPtr ObtainWrapperList(void *handleList, const TCMBaseFilter &filter, qint32 limit);

    std::unique_ptr<TCMContext> FCMContext;
    std::unique_ptr<TCMContext> FZelmoraContext;
    // Keyed by the window; std::map keeps the walk stable while callbacks
    // run.
    std::map<QObject *, TObjectListChangeCallback> FObjectListChangeCallbackDict;
    std::map<QObject *, TObjectPropertiesChangeCallback> FObjectPropertiesChangeCallbackDict;
    std::map<QObject *, TUpdateStatusBarCallback> FUpdateStatusBarCallbackDict;
    std::map<QObject *, TUpdateInformationPaneCallback> FUpdateInformationPaneCallbackDict;
    std::map<TCMBase *, TSnapshotItemList> FSnapshotDict;

    zplatform::InstanceChannel *FChannel;
    std::atomic<int> FRunningThreads{0};
};

// The one hub of the run; nil until the program block made it and again
// once it is gone.
extern TPlotforgeMainForm *PlotforgeMainForm;

// The start-up work once the hub and the first workspace window exist:
// recovery of auto-saved work (only when the core library asks for it) with
// the core library's start-up windows, the big cloud synchronisation, and,
// for a start without parameters while no other copy runs, the automatic
// update check and the registration of file types and URL protocols. Main
// thread; once per run.
void AfterFirstShowStartUp();

// Set by the update dialog when the user chose to restart after an update;
// the program block reads it after the message loop.
extern bool UpdateRestartRequested;

// Whether window is a window whose caption ends with the product title,
// letter case counting; a caption shorter than the title is compared whole.
bool WindowCaptionEndsWithAppTitle(const QWidget *window);

// The channel under which the running copy listens: the user's own, unless
// the environment names another (tests).
QString InstanceChannelName();
