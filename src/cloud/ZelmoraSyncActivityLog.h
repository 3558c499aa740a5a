// The activity log of a cloud project or of one selected cloud object, as
// the start screen's information pane shows it: a title with the target's
// name, then the activities, newest on top, paged with load-more. The
// first view comes from the core library's cache; templates, the first
// page and older pages are fetched on thread-centre threads and applied on
// the main thread, where a result for another target than the one shown
// is dropped. Avatars come from a pool keyed by the core library's avatar
// path of a user UUID, so each file is read once. Main thread only.
#pragma once

#include "ZelmoraSyncActivityLogActivityFrame.h"
#include "ZelmoraSyncActivityLogMemberFrame.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;
class TCMBase;
class TCMCloud;
class TCMProject;
class TZelmoraSyncActivityLogObjectFrame;

class TZelmoraSyncActivityLog : public QWidget
{
    Q_OBJECT
public:
    // A project log shows the activities of a project, the other kind those
    // of one object.
    TZelmoraSyncActivityLog(bool forProjectActivity, QWidget *parent = nullptr);
    ~TZelmoraSyncActivityLog() override;

    void SetEmptyProject();
    void SetEmptyObject();
    // A project outside a cloud shows the empty state.
    void SetProject(TCMProject *project);
    void SetObject(TCMBase *object);
    void SetMultipleObject(const QList<TCMBase *> &objects);
    // Clears both lists, then loads templates and activities again.
    void ReloadActivities();
    bool IsShowingProjectLog(TCMProject *project) const;
    bool IsShowingProjectLog(const QString &projectUUID) const;
    void LoadMoreActivities();

    // Results, on the main thread.
    void FetchProjectActivitiesDone(bool success, const QString &projectUUID, const QString &json, bool noMore);
    void FetchProjectActivitiesOlderDone(bool success, const QString &projectUUID, const QString &json,
                                         bool noMore);
    void FetchObjectActivitiesDone(bool success, TCMBase *object, const QString &json, bool noMore);
    void FetchObjectActivitiesOlderDone(bool success, TCMBase *object, const QString &json, bool noMore);
    void FetchProjectMemberDone(bool success, const QString &projectUUID,
                                QList<libkorInterface::STCloudProjectMemberInfo> members);
    // The templates of a cloud, as fetched.
    void SetTemplates(void *cloudHandle, const QList<libkorInterface::STCloudActivityTemplate> &templates);

    TZelmoraSyncActivityLogActivityFrame *ProjectActivityFrame() const { return FProjectActivityFrame; }
    TZelmoraSyncActivityLogActivityFrame *ObjectActivityFrame() const { return FObjectActivityFrame; }
    TZelmoraSyncActivityLogMemberFrame *MemberFrame() const { return FMemberFrame; }
    QString TitleText() const;
    QString EmptyText() const;
    bool IsEmptyShown() const;

    // Events of the object links; each gets the cloud instance UUID, the
    // project UUID and the object's UUID. Unassigned links do nothing.
    std::function<void(const QString &cloud, const QString &project, const QString &workspace)>
        OnOpenChartsWorkspace;
    std::function<void(const QString &cloud, const QString &project, const QString &server)> OnJumpToServer;
    std::function<void(const QString &cloud, const QString &project, const QString &model)> OnOpenModel;
    std::function<void(const QString &cloud, const QString &project, const QString &server, const QString &schema,
                       const QString &pipeline)>
        OnOpenPipeline;
    std::function<void(const QString &cloud, const QString &project, const QString &server, const QString &catalog,
                       const QString &schema, const QString &query)>
        OnOpenQuery;
    // Events of the object header's upload links, with the cloud shown.
    std::function<void(TCMCloud *cloud)> PendingSyncNow;
    std::function<void(TCMCloud *cloud)> ShowLastUploadResult;
    std::function<void(TCMCloud *cloud)> ShowConflictDetails;
    TZelmoraSyncActivityLogObjectFrame *ObjectFrame() const { return FObjectFrame; }
    // Reveals a container of the shown object in the navigation pane, with
    // its core handle; unassigned, the header's container names are no links.
    void SetRevealObject(std::function<void(void *objectHandle)> reveal);

    // A user's avatar from the pool; the default picture for a user UUID
    // that is not well formed or has no avatar file.
    QPixmap ObtainAvatar(const QString &userUUID);

    // The title's Share link, with the project or object shown; unassigned,
    // a click does nothing.
    std::function<void(TCMBase *target)> OnShare;

    // The member strip's add-member button, with the shown project's core
    // handle; unassigned, the button does nothing.
    std::function<void(void *projectHandle)> OnAddMember;

    // The cloud recorded a change (any thread): the record is copied and
    // the rest runs on the main thread.
    Q_INVOKABLE void OnZelmoraCloudActivityLogChanged(QObject *, const QString &, void *subject, void *ccUserInfo,
                                                      void *);
    // New avatar pictures arrived (any thread): the shown ones are read again.
    Q_INVOKABLE void OnZwsUserAvatarsFetched(QObject *, const QString &, void *, void *ccUserInfo, void *);
    struct TLogChange {
        void *subject = nullptr;
        QString objectUUID, projectUUID;
        bool project = false, member = false, server = false, chartsWorkspace = false, model = false,
             query = false, pipeline = false;
    };
    // On the main thread: refreshes the shown log when the change concerns it.
    void ActivityLogChanged(const TLogChange &change);
    // Fetches the activities newer than the newest shown, and the members
    // with refreshMembers.
    void RefreshNewActivities(bool refreshMembers);
    void ReloadAvatar(const QString &json);
    // The log and every part of it in the colours of the current theme.
    void ApplyTheme();

protected:
    // The cloud that holds an object; a seam for tests.
    virtual TCMCloud *CloudOf(TCMBase *object) const;
    virtual bool IsSignedIn() const;
    // A fetch of the next older page; a seam for tests.
    virtual void FetchOlder(void *handle, bool project, qint64 timestamp);
    // A fetch of what is newer than timestamp (-1: the first page); a seam
    // for tests. Its end calls NewerFetchDone.
    virtual void FetchNewer(void *handle, bool project, qint64 timestamp);
    // One newer fetch is out at a time; changes that come meanwhile fetch
    // once more afterwards, from the newest then shown, so that no activity
    // shows twice.
    void NewerFetchDone();
    void FetchProjectMember();

private:
    enum class TMode { Empty, Project, Object, Multiple };
    void ShowMode(TMode mode);
    void RefreshTitle();
    // The project in project mode, the object in object mode, else nil.
    TCMBase *ShownTarget() const;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The title's picture and the mark over it; an empty name clears one.
    void LoadTitleImages(const QString &picture, const QString &overlay);
    void HandleAction(const QString &actionJson);
    const QList<libkorInterface::STCloudActivityTemplate> *Templates() const;
    bool IsObjectActivitySupported(TCMBase *object) const;

    const bool FForProjectActivity;
    TMode FMode = TMode::Empty;
    QLabel *TitleImage = nullptr;
    QLabel *TitleImageOverlap = nullptr;
    QLabel *laTitle = nullptr;
    QLabel *laSubtitle = nullptr;
    QLabel *imgShare = nullptr;
    QLabel *laShare = nullptr;
    QVBoxLayout *FTitleLayout = nullptr;
    QLabel *plEmpty = nullptr;
    QScrollArea *sbContent = nullptr;
    TZelmoraSyncActivityLogMemberFrame *FMemberFrame = nullptr;
    TZelmoraSyncActivityLogActivityFrame *FProjectActivityFrame = nullptr;
    TZelmoraSyncActivityLogActivityFrame *FObjectActivityFrame = nullptr;
    TZelmoraSyncActivityLogObjectFrame *FObjectFrame = nullptr;
    TCMCloud *FCMCloud = nullptr;
    TCMProject *FCMProject = nullptr;
    TCMBase *FCMObject = nullptr;
    QString FCloudInstanceUUID;
    QString FZSYProjectUUID;
    QHash<void *, QList<libkorInterface::STCloudActivityTemplate>> FTemplates;
    QHash<QString, QPixmap> FAvatarPool; // by avatar file path
    QPixmap FDefaultAvatar;
    bool FNewerFetching = false;
    bool FNewerAgain = false;
    bool FNewerAgainMembers = false;
    // Results of a fetch started before the window went away are dropped.
    QPointer<TZelmoraSyncActivityLog> FSelf;
};
