/*
 * Shows the activity history of one cloud project or object below a title bar, and has further
 * states for no selection and for several objects. SetProject, SetObject and SetMultipleObject
 * choose what is shown but fetch no activities; ReloadActivities must follow to fill the lists.
 * Fetches run on worker threads and return to the main thread with the target they were started
 * for, so that an answer for another target is dropped. Scrolling to the end asks for older pages,
 * while change notifications ask for newer entries, one such fetch at a time.
 */
#include "ZelmoraSyncActivityLog.h"

#include "CloudAvatar.h"
#include "ZelmoraSyncActivityLogColours.h"
#include "ZelmoraSyncActivityLogObjectFrame.h"

#include "CCZelmora.h"
#include "CMAggregationPipelineFile_MONGODB.h"
#include "CMChartsWorkspace.h"
#include "CMCloud.h"
#include "CMProfile.h"
#include "CMProject.h"
#include "CMQuery.h"
#include "CMServer.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "KorNotifications.h"
#include "Localization.h"
#include "ProjectMemberList.h"
#include "CloudAvatar.h"
#include "ZelmoraRoutines_LibKor.h"
#include "WindowlessPictures.h"
#include "ZelmoraThreadCenter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace libkorInterface;

namespace {

constexpr int AvatarSize = 28;
constexpr qint64 PageSize = 50;

// One page of the project's or the object's activities before timestamp
// (-1: the newest page); noMore tells whether older ones are left.
bool FetchOlderPage(void *handle, bool project, qint64 timestamp, QString &json, bool &noMore)
{
    return project
               ? CoreFacade->zelmoraSyncActivityFetchProjectActivitiesOlder(handle, timestamp, PageSize, json, noMore)
               : CoreFacade->zelmoraSyncActivityFetchObjectActivitiesOlder(handle, timestamp, PageSize, json, noMore);
}

// Gives an empty string for null and for kinds other than connections and files. The fetch methods
// take empty as "nothing to ask for", and a change that names an object never matches it.
QString ObjectUUIDOf(TCMBase *object)
{
    if (auto *server = dynamic_cast<TCMServer *>(object))
        return server->FCloudObjectUUID_Cache;
    if (auto *file = dynamic_cast<TCMFile *>(object))
        return file->FCloudObjectUUID_Cache;
    return QString();
}

// The five kinds named here are the same five that IsObjectActivitySupported accepts. A kind added
// only there would show its list under the general title.
QString ObjectActivitiesTitle(TCMBase *object)
{
    if (!object)
        return Localization::rsActivityActivities;
    if (dynamic_cast<TCMServer *>(object))
        return Localization::rsActivityConnectionActivities;
    if (dynamic_cast<TCMChartsWorkspace *>(object))
        return Localization::rsActivityBIWorkspaceActivities;
    if (dynamic_cast<TCMQuery *>(object))
        return Localization::rsActivityQueryActivities;
    if (dynamic_cast<TCMAggregationPipelineFile_MONGODB *>(object))
        return Localization::rsActivityPipelineActivities;
    if (dynamic_cast<TCMTableProfile *>(object))
        return Localization::rsActivityTableProfileActivities;
    return Localization::rsActivityActivities;
}

} // namespace

// Builds the parts for all modes once; later calls only show, hide and refill them. The flag does
// not fix the mode: it picks the first empty text here, and in RefreshTitle it decides whether a
// project's subtitle is its member count.
TZelmoraSyncActivityLog::TZelmoraSyncActivityLog(bool forProjectActivity, QWidget *parent)
    : QWidget(parent), FForProjectActivity(forProjectActivity), FSelf(this)
{
    // A child widget does not paint its own background by default; without this the Window colour
    // set in ApplyTheme would not show.
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *plTitle = new QWidget(this);
    auto *titleBar = new QHBoxLayout(plTitle);
    titleBar->setContentsMargins(8, 0, 8, 8);
    titleBar->setSpacing(8);
    // The object's picture with its synchronisation mark laid over it.
    auto *titlePicture = new QWidget(plTitle);
    titlePicture->setFixedSize(64, 64);
    TitleImage = new QLabel(titlePicture);
    TitleImage->setObjectName(QStringLiteral("TitleImage"));
    TitleImageOverlap = new QLabel(titlePicture);
    TitleImageOverlap->setObjectName(QStringLiteral("TitleImageOverlap"));
    // Both labels fill the same 64 by 64 square. The overlay is created second, so it is stacked
    // above the picture.
    for (QLabel *image : {TitleImage, TitleImageOverlap}) {
        image->setGeometry(0, 0, 64, 64);
        image->setScaledContents(true);
    }
    titleBar->addWidget(titlePicture, 0, Qt::AlignTop);
    auto *titleLayout = new QVBoxLayout;
    titleLayout->setContentsMargins(0, 10, 0, 0);
    titleBar->addLayout(titleLayout, 1);
    laTitle = new QLabel(plTitle);
    QFont titleFont = laTitle->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() + 1.5);
    laTitle->setFont(titleFont);
    laSubtitle = new QLabel(plTitle);
    titleLayout->addWidget(laTitle);
    titleLayout->addWidget(laSubtitle);
    // The share link, offered for what the core library can describe by a
    // link.
    auto *shareRow = new QHBoxLayout;
    shareRow->setContentsMargins(0, 2, 0, 0);
    shareRow->setSpacing(4);
    imgShare = new QLabel(plTitle);
    imgShare->setObjectName(QStringLiteral("imgShare"));
    imgShare->setFixedSize(16, 16);
    imgShare->setScaledContents(true);
    LoadPictureByName(this, imgShare, QStringLiteral("SHARE"), true);
    laShare = new QLabel(Localization::rsShare, plTitle);
    laShare->setObjectName(QStringLiteral("laShare"));
    laShare->setCursor(Qt::PointingHandCursor);
    // The link's blue in both themes, whatever colours the host's style
    // sheet gives the pane.
    laShare->setStyleSheet(QStringLiteral("color: #0092FF;"));
    // A QLabel has no clicked signal, so eventFilter handles the hover underline and the click.
    laShare->installEventFilter(this);
    shareRow->addWidget(imgShare);
    shareRow->addWidget(laShare, 1);
    titleLayout->addLayout(shareRow);
    FTitleLayout = titleLayout;
    // The link stays hidden until RefreshTitle finds a target that supports it.
    imgShare->hide();
    laShare->hide();
    layout->addWidget(plTitle);
    plEmpty = new QLabel(this);
    plEmpty->setAlignment(Qt::AlignCenter);
    plEmpty->setWordWrap(true);
    layout->addWidget(plEmpty, 1);
    sbContent = new QScrollArea(this);
    // The content takes the width of the viewport, which is why the horizontal scroll bar can be
    // off.
    sbContent->setWidgetResizable(true);
    sbContent->setFrameShape(QFrame::NoFrame);
    sbContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(sbContent);
    auto *contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    FMemberFrame = new TZelmoraSyncActivityLogMemberFrame(content);
    FMemberFrame->OnObtainAvatar = [this](const QString &userUUID) { return ObtainAvatar(userUUID); };
    contentLayout->addWidget(FMemberFrame);
    FProjectActivityFrame = new TZelmoraSyncActivityLogActivityFrame(content);
    FObjectFrame = new TZelmoraSyncActivityLogObjectFrame(content);
    FObjectActivityFrame = new TZelmoraSyncActivityLogActivityFrame(content);
    FProjectActivityFrame->SetTitle(Localization::rsActivityProjectActivities);
    // The header's upload links act on the cloud shown.
    const auto forCloud = [this](std::function<void(TCMCloud *)> TZelmoraSyncActivityLog::*event) {
        // The handler and the cloud are looked up when the link is clicked, not here, so a handler
        // assigned later, or another cloud shown by then, still counts. Without either the click
        // does nothing.
        return [this, event] {
            if (this->*event && FCMCloud)
                (this->*event)(FCMCloud);
        };
    };
    FObjectFrame->OnPendingSyncNow = forCloud(&TZelmoraSyncActivityLog::PendingSyncNow);
    FObjectFrame->OnShowLastUploadResult = forCloud(&TZelmoraSyncActivityLog::ShowLastUploadResult);
    FObjectFrame->OnShowConflictDetails = forCloud(&TZelmoraSyncActivityLog::ShowConflictDetails);
    contentLayout->addWidget(FProjectActivityFrame);
    contentLayout->addWidget(FObjectFrame);
    for (TZelmoraSyncActivityLogActivityFrame *frame : {FProjectActivityFrame, FObjectActivityFrame}) {
        // The project frame is already in the layout. Adding only the object frame here gives the
        // order members, project activities, object header, object activities.
        if (frame == FObjectActivityFrame)
            contentLayout->addWidget(frame);
        frame->OnLoadMoreActivities = [this] { LoadMoreActivities(); };
        frame->OnObtainAvatar = [this](const QString &userUUID) { return ObtainAvatar(userUUID); };
        frame->OnAction = [this](const QString &actionJson) { HandleAction(actionJson); };
        // Loading more stays off until a page has been answered, because an older page is asked
        // for by the timestamp of the last entry.
        frame->DisableLoadMore();
    }
    // The stretch takes up the spare height, so short lists stay at the top.
    contentLayout->addStretch(1);
    sbContent->setWidget(content);
    layout->addWidget(sbContent, 1);
    // Scrolled to the end: the next older page.
    connect(sbContent->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // With a maximum of 300, a value of 299 is ignored and 300 loads a page. Content that fits
        // has a maximum of 0, so the zero test keeps it from asking for pages.
        if (value < sbContent->verticalScrollBar()->maximum() || value == 0)
            return;
        // isVisibleTo looks at visibility within the log, so an object whose activity frame
        // ShowMode has hidden asks for no pages.
        if (FMode == TMode::Project)
            FProjectActivityFrame->DoLoadMore();
        else if (FMode == TMode::Object && FObjectActivityFrame->isVisibleTo(this))
            FObjectActivityFrame->DoLoadMore();
    });
    // Shared by all users without a cached picture, so it is drawn once.
    FDefaultAvatar = RoundAvatar(QImage(), AvatarSize);
    FMemberFrame->OnAddMember = [this] {
        if (OnAddMember && FCMProject)
            OnAddMember(FCMProject->FCCHandle);
    };
    // The method name passed is "On" plus the notification's name, as in OnZwsUserAvatarsFetched.
    // It is built as a string, so renaming a handler needs the same change here, and the compiler
    // will not point it out.
    if (NotificationCenter)
        for (const char *name : {"ZelmoraCloudActivityLogChanged", "ZwsUserAvatarsFetched"})
            NotificationCenter->addObserver(this, this, QStringLiteral("On") + QLatin1String(name),
                                            QLatin1String(name), nullptr, nullptr);
    if (FForProjectActivity)
        SetEmptyProject();
    else
        SetEmptyObject();
    // This comes last because it passes the theme on to all four frames, which must exist by now.
    ApplyTheme();
}

void TZelmoraSyncActivityLog::ApplyTheme()
{
    // The log is one surface: the window colour, dark grey in the dark theme.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ActivityLogBackColour());
    setPalette(colours);
    FMemberFrame->ApplyTheme();
    FProjectActivityFrame->ApplyTheme();
    FObjectActivityFrame->ApplyTheme();
    FObjectFrame->ApplyTheme();
}

TZelmoraSyncActivityLog::~TZelmoraSyncActivityLog()
{
    // Takes back the constructor's registrations, so that no notification is sent to a destroyed
    // log.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

// Set the target fields before calling this: whether the object's activity list is visible is
// judged from FCMObject. Leaving object mode also clears the object header, so it does not keep
// details of an object no longer shown.
void TZelmoraSyncActivityLog::ShowMode(TMode mode)
{
    FMode = mode;
    const bool empty = mode == TMode::Empty;
    plEmpty->setVisible(empty);
    // The parent of the title label is the whole title bar, so the picture, subtitle and share
    // link go with it.
    laTitle->parentWidget()->setVisible(!empty);
    sbContent->setVisible(!empty);
    FMemberFrame->setVisible(mode == TMode::Project);
    FProjectActivityFrame->setVisible(mode == TMode::Project);
    FObjectActivityFrame->setVisible(mode == TMode::Object && IsObjectActivitySupported(FCMObject));
    FObjectFrame->setVisible(mode == TMode::Object);
    if (mode != TMode::Object)
        FObjectFrame->Clear();
}

// Only the text and the mode change here; the target fields keep their earlier values. That is why
// LoadMoreActivities and RefreshNewActivities test FMode as well as the pointers.
void TZelmoraSyncActivityLog::SetEmptyProject()
{
    plEmpty->setText(Localization::rsActivityNoProjectActivity);
    ShowMode(TMode::Empty);
}

void TZelmoraSyncActivityLog::SetEmptyObject()
{
    plEmpty->setText(Localization::rsActivityNoObjectInformation);
    ShowMode(TMode::Empty);
}

// The object must not be null; both setters test that first. The result is null when the handle
// leads to no cloud object.
TCMCloud *TZelmoraSyncActivityLog::CloudOf(TCMBase *object) const
{
    return dynamic_cast<TCMCloud *>(ObtainCMBaseByHandle(object->CCCloud(), false));
}

// Asked anew on each call, so signing out takes effect at the next fetch without the log being
// told.
bool TZelmoraSyncActivityLog::IsSignedIn() const
{
    return FCMCloud && CloudAccountIsSignedIn(FCMCloud->FCloudInstanceUUID_Cache);
}

void TZelmoraSyncActivityLog::SetProject(TCMProject *project)
{
    // Null leaves the log as it was; a project without a cloud, in contrast, switches it to the
    // empty state.
    if (!project)
        return;
    TCMCloud *cloud = CloudOf(project);
    if (!cloud) {
        SetEmptyProject();
        return;
    }
    FCMCloud = cloud;
    FCloudInstanceUUID = cloud->FCloudInstanceUUID_Cache;
    FCMProject = project;
    // Clearing the object makes late answers for it fail their comparison, and it resets the title
    // of the object's activity list.
    FCMObject = nullptr;
    FZSYProjectUUID = project->FCloudProjectUUID_Cache;
    ShowMode(TMode::Project);
    RefreshTitle();
}

void TZelmoraSyncActivityLog::SetRevealObject(std::function<void(void *objectHandle)> reveal)
{
    FObjectFrame->OnRevealObject = std::move(reveal);
}

void TZelmoraSyncActivityLog::SetObject(TCMBase *object)
{
    if (!object)
        return;
    // A cloud can itself be the object shown and is then its own cloud; for other objects it is
    // looked up.
    auto *cloud = dynamic_cast<TCMCloud *>(object);
    FCMCloud = cloud ? cloud : CloudOf(object);
    FCloudInstanceUUID = FCMCloud ? FCMCloud->FCloudInstanceUUID_Cache : QString();
    // An object outside any project leaves this null and the project UUID empty.
    // ActivityLogChanged depends on that: it matches by project UUID if there is a project, and by
    // the object itself otherwise.
    FCMProject = dynamic_cast<TCMProject *>(ObtainCMBaseByHandle(object->CCProject(), false));
    FZSYProjectUUID = FCMProject ? FCMProject->FCloudProjectUUID_Cache : QString();
    FCMObject = object;
    ShowMode(TMode::Object);
    RefreshTitle();
    // Loaded after ShowMode, which has made the header visible, and after the cloud is set, since
    // the header's links act on FCMCloud.
    FObjectFrame->LoadObject(object);
}

void TZelmoraSyncActivityLog::SetMultipleObject(const QList<TCMBase *> &objects)
{
    if (objects.isEmpty())
        return;
    // The earlier target stays in its fields, but ShownTarget gives null in this mode, so a click
    // on the share link does nothing.
    ShowMode(TMode::Multiple);
    TCMBase *first = objects.first();
    QString picture = first->Image64Str();
    // Connections of mixed kinds share the general connection picture.
    if (!picture.isEmpty() && dynamic_cast<TCMServer *>(first))
        for (TCMBase *object : objects)
            if (object->Image64Str() != picture) {
                picture = QStringLiteral("CONNECTION_64");
                break;
            }
    // The overlay is taken from the first object only, and left out when there is no picture to
    // lay it on.
    LoadTitleImages(picture, picture.isEmpty() ? QString() : first->Image64OverlayStr());
    // The localized text marks the number with "%s", which QString::arg does not fill, so it is
    // replaced by hand: three objects put "3" in its place.
    laTitle->setText(QString(Localization::rsStartItemsSelected).replace(QStringLiteral("%s"),
                                                                            QString::number(objects.size())));
    laSubtitle->clear();
}

void TZelmoraSyncActivityLog::RefreshTitle()
{
    // ShownTarget is null for several objects, so going on would replace their count with the
    // "untitled" text.
    if (FMode == TMode::Multiple)
        return;
    TCMBase *target = ShownTarget();
    const QString picture = target ? target->Image64Str() : QString();
    LoadTitleImages(picture, picture.isEmpty() ? QString() : target->Image64OverlayStr());
    laTitle->setText(target && !target->FDisplayName_Cache.isEmpty() ? target->FDisplayName_Cache
                                                                       : Localization::rsUntitled);
    // A count of exactly 1 takes the singular text; 0 and 2 both take the other one. A log not
    // made for project activity shows the type name instead, even for a project.
    if (auto *project = dynamic_cast<TCMProject *>(target); project && FForProjectActivity)
        laSubtitle->setText(QString(project->FCloudProjectMembersCount_Cache == 1 ? Localization::rsProjMemberCount
                                                                                  : Localization::rsActivityMembers)
                                .replace(QStringLiteral("%s"), QString::number(project->FCloudProjectMembersCount_Cache)));
    else
        laSubtitle->setText(target ? target->ObjectTypeString() : QString());
    FObjectActivityFrame->SetTitle(ObjectActivitiesTitle(FCMObject));
    const bool share = target && CoreFacade && CoreFacade->isSupportZelmoraURI(target->FCCHandle);
    imgShare->setVisible(share);
    laShare->setVisible(share);
    // The title moves up to make room for the link.
    FTitleLayout->setContentsMargins(0, share ? 2 : 10, 0, 0);
}

// Null in the empty and multiple modes, and callers have to test for it. The cast gives both
// branches of the conditional the same type.
TCMBase *TZelmoraSyncActivityLog::ShownTarget() const
{
    return FMode == TMode::Project ? static_cast<TCMBase *>(FCMProject) : FMode == TMode::Object ? FCMObject : nullptr;
}

bool TZelmoraSyncActivityLog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == laShare) {
        // Hover events only change the underline and then pass on to the label as usual.
        if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
            QFont font = laShare->font();
            font.setUnderline(event->type() == QEvent::Enter);
            laShare->setFont(font);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            // A left-button release is consumed even when there is no target or no handler for it.
            if (TCMBase *target = ShownTarget(); target && OnShare)
                OnShare(target);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TZelmoraSyncActivityLog::LoadTitleImages(const QString &picture, const QString &overlay)
{
    LoadPictureByName(this, TitleImage, picture, false);
    LoadPictureByName(this, TitleImageOverlap, overlay, false);
}

bool TZelmoraSyncActivityLog::IsObjectActivitySupported(TCMBase *object) const
{
    if (!object)
        return false;
    // Being of a known kind is not enough: an object that is not in the cloud gets the header but
    // no activity list.
    const bool kind = dynamic_cast<TCMServer *>(object) || dynamic_cast<TCMChartsWorkspace *>(object) ||
                      dynamic_cast<TCMQuery *>(object) || dynamic_cast<TCMAggregationPipelineFile_MONGODB *>(object) ||
                      dynamic_cast<TCMTableProfile *>(object);
    return kind && object->FIsCloudObject_Cache;
}

// Compares the core library's handles, not the model pointers.
bool TZelmoraSyncActivityLog::IsShowingProjectLog(TCMProject *project) const
{
    return FMode == TMode::Project && FCMProject && project && FCMProject->FCCHandle == project->FCCHandle;
}

bool TZelmoraSyncActivityLog::IsShowingProjectLog(const QString &projectUUID) const
{
    return FMode == TMode::Project && FCMProject && FZSYProjectUUID == projectUUID;
}

QString TZelmoraSyncActivityLog::TitleText() const { return laTitle->text(); }
QString TZelmoraSyncActivityLog::EmptyText() const { return plEmpty->text(); }
bool TZelmoraSyncActivityLog::IsEmptyShown() const { return FMode == TMode::Empty; }

// The templates are kept per cloud handle, so going back to an earlier cloud finds them again. The
// pointer leads into FTemplates and may go stale at the next SetTemplates; use it within the same
// main-thread call and do not store it.
const QList<STCloudActivityTemplate> *TZelmoraSyncActivityLog::Templates() const
{
    if (!FCMCloud)
        return nullptr;
    const auto found = FTemplates.constFind(FCMCloud->FCCHandle);
    return found == FTemplates.constEnd() ? nullptr : &found.value();
}

void TZelmoraSyncActivityLog::SetTemplates(void *cloudHandle, const QList<STCloudActivityTemplate> &templates)
{
    FTemplates.insert(cloudHandle, templates);
}

void TZelmoraSyncActivityLog::ReloadActivities()
{
    // The lists are emptied before the sign-in test, so a signed-out log shows no entries of the
    // earlier target.
    FMemberFrame->Clear();
    for (TZelmoraSyncActivityLogActivityFrame *frame : {FProjectActivityFrame, FObjectActivityFrame}) {
        frame->Clear();
        frame->DisableLoadMore();
    }
    if (!IsSignedIn() || !CoreFacade || !ThreadCenter)
        return;
    void *cloud = FCMCloud->FCCHandle;
    const bool fetchProject = FMode == TMode::Project && FCMProject;
    const bool fetchObject = FMode == TMode::Object && IsObjectActivitySupported(FCMObject);
    if (!fetchProject && !fetchObject)
        return;
    // FCMObject cannot be null on the second branch, because IsObjectActivitySupported refuses
    // null. What the worker needs is copied out here, on the main thread, since the log's fields
    // can change or vanish while it runs.
    void *handle = fetchProject ? FCMProject->FCCHandle : FCMObject->FCCHandle;
    TCMBase *object = FCMObject;
    const QString projectUUID = FZSYProjectUUID;
    const bool templateReady = Templates() && !Templates()->isEmpty();
    const TCMCloudLanguage language = ObtainLibKorLanguage();
    QPointer<TZelmoraSyncActivityLog> self(this);
    ThreadCenter->StartThread([=] {
        // This stays true only if templates were already in memory and the cache yields some as
        // well. On a first load it starts false, so the templates are fetched even after a
        // successful cache read.
        bool ready = templateReady;
        QList<STCloudActivityTemplate> cached;
        const bool cachedOk = CoreFacade->zelmoraSyncActivityFetchActivityTemplatesCached(cloud, cached);
        // Synchronize waits for its block to finish. That is what allows capturing locals by
        // reference and reading ready afterwards.
        ThreadCenter->Synchronize([&] {
            if (cachedOk && !cached.isEmpty() && self)
                self->SetTemplates(cloud, cached);
            else
                ready = false;
        });
        QString json;
        const bool pageOk = fetchProject ? CoreFacade->zelmoraSyncActivityFetchProjectActivitiesCached(handle, json)
                                         : CoreFacade->zelmoraSyncActivityFetchObjectActivitiesCached(handle, json);
        // The cached page is shown while the server is still being asked, and after the cached
        // templates are in place, since it is loaded with them. A cached page that was read goes
        // in with noMore true, which keeps loading more off until the server's page arrives.
        ThreadCenter->Synchronize([&] {
            if (!self)
                return;
            if (fetchProject)
                self->FetchProjectActivitiesDone(pageOk, projectUUID, json, true);
            else
                self->FetchObjectActivitiesDone(pageOk, object, json, true);
        });
        if (!ready) {
            QList<STCloudActivityTemplate> fetched;
            const bool ok = CoreFacade->zelmoraSyncActivityFetchActivityTemplates(cloud, language, fetched);
            ThreadCenter->Synchronize([&] {
                if (ok && self)
                    self->SetTemplates(cloud, fetched);
            });
        }
        bool noMore = false;
        json.clear();
        // The timestamp -1 asks for the newest page, which takes over from the cached one.
        const bool firstOk =
            fetchProject ? CoreFacade->zelmoraSyncActivityFetchProjectActivitiesOlder(handle, -1, PageSize, json, noMore)
                         : CoreFacade->zelmoraSyncActivityFetchObjectActivitiesOlder(handle, -1, PageSize, json, noMore);
        // Queue does not hold up the worker, so this block takes copies; references to the
        // worker's locals would dangle once the thread ends.
        ThreadCenter->Queue([=] {
            if (!self)
                return;
            if (fetchProject) {
                self->FetchProjectActivitiesDone(firstOk, projectUUID, json, noMore);
                // Members are asked for only now, so the activities do not wait for them.
                self->FetchProjectMember();
            } else {
                self->FetchObjectActivitiesDone(firstOk, object, json, noMore);
            }
        });
    });
}

void TZelmoraSyncActivityLog::FetchProjectMember()
{
    if (!FCMProject || !IsSignedIn() || !CoreFacade || !ThreadCenter)
        return;
    void *handle = FCMProject->FCCHandle;
    // The UUID travels with the request, so that FetchProjectMemberDone can recognise an answer
    // for a project no longer shown.
    const QString projectUUID = FZSYProjectUUID;
    QPointer<TZelmoraSyncActivityLog> self(this);
    ThreadCenter->StartThread([=] {
        QList<STCloudProjectMemberInfo> members;
        const bool ok = CoreFacade->zelmoraSyncProjectMemberFetchMembersWithInfo(handle, members);
        ThreadCenter->Queue([=] {
            if (self)
                self->FetchProjectMemberDone(ok, projectUUID, members);
        });
    });
}

void TZelmoraSyncActivityLog::FetchProjectMemberDone(bool success, const QString &projectUUID,
                                                     QList<STCloudProjectMemberInfo> members)
{
    // On a failure the members already listed stay as they are.
    if (!success || projectUUID != FZSYProjectUUID)
        return;
    // The count in the title follows the members as fetched.
    if (FCMProject && FCMProject->FCloudProjectMembersCount_Cache != members.size()) {
        // RefreshTitle reads the count from the model, so the model is updated first: with 4
        // cached and 5 fetched, the subtitle changes to 5.
        FCMProject->FCloudProjectMembersCount_Cache = qint32(members.size());
        RefreshTitle();
    }
    FMemberFrame->LoadMemberList(members, FCMCloud ? FCMCloud->FUserUUID_Cache : QString());
}

// The next page starts from the last timestamp of the frame on show. A target without a cloud UUID
// is left out, as is every mode other than project and object.
void TZelmoraSyncActivityLog::LoadMoreActivities()
{
    if (!IsSignedIn())
        return;
    if (FMode == TMode::Project && FCMProject && !FZSYProjectUUID.isEmpty())
        FetchOlder(FCMProject->FCCHandle, true, FProjectActivityFrame->LastTimeStamp());
    else if (FMode == TMode::Object && FCMObject && !ObjectUUIDOf(FCMObject).isEmpty())
        FetchOlder(FCMObject->FCCHandle, false, FObjectActivityFrame->LastTimeStamp());
}

void TZelmoraSyncActivityLog::FetchOlder(void *handle, bool project, qint64 timestamp)
{
    if (!CoreFacade || !ThreadCenter)
        return;
    // These copies name the target the page belongs to. Another one may be selected before the
    // answer comes, and the Done methods compare them with what is shown by then.
    const QString projectUUID = FZSYProjectUUID;
    TCMBase *object = FCMObject;
    QPointer<TZelmoraSyncActivityLog> self(this);
    ThreadCenter->StartThread([=] {
        QString json;
        bool noMore = false;
        const bool ok = FetchOlderPage(handle, project, timestamp, json, noMore);
        ThreadCenter->Queue([=] {
            if (!self)
                return;
            if (project)
                self->FetchProjectActivitiesOlderDone(ok, projectUUID, json, noMore);
            else
                self->FetchObjectActivitiesOlderDone(ok, object, json, noMore);
        });
    });
}

void TZelmoraSyncActivityLog::FetchProjectActivitiesDone(bool success, const QString &projectUUID,
                                                         const QString &json, bool noMore)
{
    if (projectUUID != FZSYProjectUUID)
        return; // a late answer for a project no longer shown
    // A failed fetch leaves the entries on screen, for instance the cached page, and turns loading
    // more on, so that scrolling to the end can try again.
    if (!success) {
        FProjectActivityFrame->EnableLoadMore();
        return;
    }
    FProjectActivityFrame->LoadJson(json, Templates(), TActivityTime::atCurrent);
    if (noMore)
        FProjectActivityFrame->DisableLoadMore();
    else
        FProjectActivityFrame->EnableLoadMore();
}

void TZelmoraSyncActivityLog::FetchProjectActivitiesOlderDone(bool success, const QString &projectUUID,
                                                              const QString &json, bool noMore)
{
    if (projectUUID != FZSYProjectUUID)
        return;
    // The frame is told about a failure too, so that its request comes to an end: no entries, and
    // noMore false because older ones may still exist.
    if (success)
        FProjectActivityFrame->LoadMoreDone(json, Templates(), noMore);
    else
        FProjectActivityFrame->LoadMoreDone(QString(), nullptr, false);
}

void TZelmoraSyncActivityLog::FetchObjectActivitiesDone(bool success, TCMBase *object, const QString &json,
                                                        bool noMore)
{
    // The pointer is only compared, never followed, so it does not matter here whether that object
    // still exists.
    if (object != FCMObject)
        return;
    if (!success) {
        FObjectActivityFrame->EnableLoadMore();
        return;
    }
    FObjectActivityFrame->LoadJson(json, Templates(), TActivityTime::atCurrent);
    if (noMore)
        FObjectActivityFrame->DisableLoadMore();
    else
        FObjectActivityFrame->EnableLoadMore();
}

void TZelmoraSyncActivityLog::FetchObjectActivitiesOlderDone(bool success, TCMBase *object, const QString &json,
                                                             bool noMore)
{
    if (object != FCMObject)
        return;
    // As for projects, a failure ends the frame's request with no entries and leaves older pages
    // available.
    if (success)
        FObjectActivityFrame->LoadMoreDone(json, Templates(), noMore);
    else
        FObjectActivityFrame->LoadMoreDone(QString(), nullptr, false);
}

QPixmap TZelmoraSyncActivityLog::ObtainAvatar(const QString &userUUID)
{
    // Only the core library's own avatar cache is read, by a user UUID that
    // cannot name anything else; a path from a page is never opened.
    const QString path = CachedAvatarPath(FCloudInstanceUUID, userUUID);
    if (path.isEmpty())
        return FDefaultAvatar;
    // The pool is keyed by file path. A file that is missing or unreadable gives a null image, for
    // which RoundAvatar draws the default figure; that result is pooled too and stays until
    // ReloadAvatar reads the file again.
    auto found = FAvatarPool.constFind(path);
    if (found == FAvatarPool.constEnd())
        found = FAvatarPool.insert(path, RoundAvatar(QImage(path), AvatarSize));
    return found.value();
}

void TZelmoraSyncActivityLog::HandleAction(const QString &actionJson)
{
    const QJsonDocument document = QJsonDocument::fromJson(actionJson.toUtf8());
    // Text that is not valid JSON, and JSON that is not an object, both end here without any
    // effect.
    if (!document.isObject())
        return;
    const QJsonObject action = document.object();
    const auto text = [&action](const char *key) {
        // A missing or non-string value becomes an empty string, so a handler can receive empty
        // arguments and has to cope with them.
        const QJsonValue value = action.value(QLatin1String(key));
        return value.isString() ? value.toString() : QString();
    };
    // A missing or non-numeric type reads as 0 and falls to the default branch. For
    // {"action_type": 2, "ci": "abc"} OnJumpToServer receives "abc"; the cloud and the project
    // always come from the log, not from the action.
    switch (action.value(QLatin1String("action_type")).toInt()) {
    case 1:
        if (OnOpenChartsWorkspace)
            OnOpenChartsWorkspace(FCloudInstanceUUID, FZSYProjectUUID, text("wi"));
        break;
    case 2:
    case 3:
        if (OnJumpToServer)
            OnJumpToServer(FCloudInstanceUUID, FZSYProjectUUID, text("ci"));
        break;
    case 4:
        if (OnOpenModel)
            OnOpenModel(FCloudInstanceUUID, FZSYProjectUUID, text("mi"));
        break;
    case 5:
        if (OnOpenPipeline)
            OnOpenPipeline(FCloudInstanceUUID, FZSYProjectUUID, text("ci"), text("sn"), text("pi"));
        break;
    case 6:
        if (OnOpenQuery)
            OnOpenQuery(FCloudInstanceUUID, FZSYProjectUUID, text("ci"), text("dn"), text("sn"), text("qi"));
        break;
    default:
        break;
    }
}

// ---- Live changes

void TZelmoraSyncActivityLog::OnZelmoraCloudActivityLogChanged(QObject *, const QString &, void *subject,
                                                               void *ccUserInfo, void *)
{
    // Without a record there is nothing to judge the change by.
    if (!ccUserInfo || !ThreadCenter)
        return;
    const auto *record = static_cast<const KorCloudActivityLogChange *>(ccUserInfo);
    // The record is copied into values of our own because the queued block runs after this handler
    // has returned, when the record's pointers need no longer be valid. Null strings become empty
    // ones. The subject stays a bare pointer and is only compared later.
    TLogChange change;
    change.subject = subject;
    change.objectUUID = QString::fromUtf8(record->objectUUID ? record->objectUUID : "");
    change.projectUUID = QString::fromUtf8(record->projectUUID ? record->projectUUID : "");
    change.project = record->affectedProject;
    change.member = record->affectedProjectMember;
    change.server = record->affectedServer;
    change.chartsWorkspace = record->affectedChartsWorkspace;
    change.model = record->affectedModel;
    change.query = record->affectedQuery;
    change.pipeline = record->affectedPipeline;
    QPointer<TZelmoraSyncActivityLog> self(this);
    ThreadCenter->Queue([self, change] {
        if (self)
            self->ActivityLogChanged(change);
    });
}

void TZelmoraSyncActivityLog::ActivityLogChanged(const TLogChange &change)
{
    // With a project at hand its UUID decides, also while one of its objects is shown. Without
    // one, the change must come from the very object shown, told by its holder.
    const bool concerned = FCMProject ? FCMProject->FCloudProjectUUID_Cache == change.projectUUID
                                      : FCMObject && change.subject && FCMObject->CCHolder() == change.subject;
    if (!concerned)
        return;
    // The project log takes in any change within its project, but the title is redrawn only when
    // the project itself changed.
    if (IsShowingProjectLog(change.projectUUID)) {
        RefreshNewActivities(change.member);
        if (change.project)
            RefreshTitle();
        return;
    }
    if (FMode != TMode::Object || !FCMObject)
        return;
    // A change that names an object concerns only that object, whatever its flags say.
    if (!change.objectUUID.isEmpty()) {
        if (change.objectUUID == ObjectUUIDOf(FCMObject))
            RefreshNewActivities(change.member);
        return;
    }
    // Without a named object the change may concern the one shown, so any of these flags is
    // enough: a server change also refreshes a query on show.
    if (change.server || change.chartsWorkspace || change.query || change.pipeline || change.model)
        RefreshNewActivities(change.member);
}

void TZelmoraSyncActivityLog::RefreshNewActivities(bool refreshMembers)
{
    if (!IsSignedIn())
        return;
    // While a fetch runs, further changes are only noted. Ten of them lead to one more fetch, not
    // ten, and the member flag is merged so that a single request for members among them is not
    // lost.
    if (FNewerFetching) {
        FNewerAgain = true;
        FNewerAgainMembers = FNewerAgainMembers || refreshMembers;
        return;
    }
    // The first panel is taken as the newest entry; an empty list gives -1, which makes FetchNewer
    // ask for the newest page instead.
    const auto newestOf = [](TZelmoraSyncActivityLogActivityFrame *frame) {
        return frame->PanelCount() > 0 ? frame->Panel(0)->Entry().unixSeconds : qint64(-1);
    };
    if (FMode == TMode::Project && FCMProject && !FZSYProjectUUID.isEmpty()) {
        // Set before the fetch starts. NewerFetchDone resets it, or FetchNewer itself when it
        // cannot start; a path that did neither would block all later refreshes.
        FNewerFetching = true;
        FetchNewer(FCMProject->FCCHandle, true, newestOf(FProjectActivityFrame));
        if (refreshMembers)
            FetchProjectMember();
    } else if (FMode == TMode::Object && FCMObject && !ObjectUUIDOf(FCMObject).isEmpty()) {
        FNewerFetching = true;
        FetchNewer(FCMObject->FCCHandle, false, newestOf(FObjectActivityFrame));
    }
}

void TZelmoraSyncActivityLog::NewerFetchDone()
{
    // This must be reset before RefreshNewActivities is called below, or that call would only note
    // itself as waiting and fetch nothing.
    FNewerFetching = false;
    if (!FNewerAgain)
        return;
    // Copied first, since the next line clears it.
    const bool members = FNewerAgainMembers;
    FNewerAgain = FNewerAgainMembers = false;
    RefreshNewActivities(members);
}

void TZelmoraSyncActivityLog::FetchNewer(void *handle, bool project, qint64 timestamp)
{
    if (!CoreFacade || !ThreadCenter) {
        // No answer will come to reset the flag, so it is done here.
        FNewerFetching = false;
        return;
    }
    const QString projectUUID = FZSYProjectUUID;
    TCMBase *object = FCMObject;
    QPointer<TZelmoraSyncActivityLog> self(this);
    ThreadCenter->StartThread([=] {
        QString json;
        bool noMore = true;
        bool ok;
        // There is no entry to count from in an empty list, so its first page is fetched in place
        // of newer entries.
        if (timestamp < 0)
            ok = FetchOlderPage(handle, project, -1, json, noMore);
        else
            ok = project ? CoreFacade->zelmoraSyncActivityFetchProjectActivitiesNewer(handle, timestamp, -1, json)
                         : CoreFacade->zelmoraSyncActivityFetchObjectActivitiesNewer(handle, timestamp, -1, json);
        ThreadCenter->Queue([=] {
            if (!self)
                return;
            // The guard runs on each way out below, also for a failure or a changed target, so a
            // waiting refresh is not stuck. It runs after the entries are loaded, so that refresh
            // starts from the newest of them.
            const auto done = qScopeGuard([&] { self->NewerFetchDone(); });
            if (!ok || (project ? projectUUID != self->FZSYProjectUUID : object != self->FCMObject))
                return; // failed, or another target is shown by now
            TZelmoraSyncActivityLogActivityFrame *frame =
                project ? self->FProjectActivityFrame : self->FObjectActivityFrame;
            // A first page goes through the Done methods because they also set loading more from
            // noMore. Newer entries say nothing about older ones and leave that setting alone.
            if (timestamp < 0) {
                if (project)
                    self->FetchProjectActivitiesDone(true, projectUUID, json, noMore);
                else
                    self->FetchObjectActivitiesDone(true, object, json, noMore);
            } else {
                frame->LoadJson(json, self->Templates(), TActivityTime::atNew);
            }
        });
    });
}

void TZelmoraSyncActivityLog::OnZwsUserAvatarsFetched(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    if (!ccUserInfo || !ThreadCenter)
        return;
    // The text is copied before queueing, for the same reason as the change record: the block runs
    // after this handler has returned.
    const QString json = QString::fromUtf8(static_cast<const char *>(ccUserInfo));
    QPointer<TZelmoraSyncActivityLog> self(this);
    ThreadCenter->Queue([self, json] {
        if (self)
            self->ReloadAvatar(json);
    });
}

void TZelmoraSyncActivityLog::ReloadAvatar(const QString &json)
{
    if (!FCMCloud || json.isEmpty() || !CoreFacade)
        return;
    // Pictures in the pool are read again in place; others load on first use.
    for (const QString &userUUID : ParseUserUUIDs(json)) {
        // Only a well-formed UUID may be turned into a file path.
        if (!IsWellFormedUUID(userUUID))
            continue;
        const QString path = CoreFacade->zelmoraSyncObtainUserAvatarImagePathWithUUID(FCloudInstanceUUID, userUUID);
        // A path that is not in the pool is not shown from it either, so its file is left for
        // ObtainAvatar to read.
        if (FAvatarPool.contains(path))
            FAvatarPool.insert(path, RoundAvatar(QImage(path), AvatarSize));
    }
    // The frames are told last: they fetch their pictures through ObtainAvatar and would otherwise
    // get the old ones from the pool again.
    FMemberFrame->ReloadAvatars();
    FProjectActivityFrame->ReloadAvatars();
    FObjectActivityFrame->ReloadAvatars();
}
