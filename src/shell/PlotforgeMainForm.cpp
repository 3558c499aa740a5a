#include "PlotforgeMainForm.h"

#include "CCZelmora.h"
#include "CCZelmoraFetchObjects.h"
#include "CMContext.h"
#include "CONotificationCenter.h"
#include "DarkScrollingStyle.h"
#include "DarkTheme.h"
#include "HandOverBlock.h"
#include "InstanceChannel.h"
#include "LinkFilter.h"
#include "Localization.h"
#include "MessageDialog.h"
#include "ProductInfo.h"
#include "WindowList.h"
#include "ZelmoraRoutines_ChildLists.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <utility>

TPlotforgeMainForm *PlotforgeMainForm = nullptr;
bool UpdateRestartRequested = false;

bool WindowCaptionEndsWithAppTitle(const QWidget *window)
{
    if (!window)
        return false;
    const QString caption = window->windowTitle();
    if (caption.size() < ProductTitle.size())
        return caption == ProductTitle;
    return caption.endsWith(ProductTitle, Qt::CaseSensitive);
}

QString InstanceChannelName()
{
    const QString name = qEnvironmentVariable("ZELMORA_INSTANCE_CHANNEL");
    return name.isEmpty() ? zplatform::InstanceChannel::defaultName() : name;
}

namespace {

// The observations of the hub, in the order they are made. The recent-list
// notification is the one whose handler is not named after it.
const std::pair<const char *, const char *> HubObservations[] = {
    {"ContextObjectListFetched", "OnContextObjectListFetched"},
    {"PlotforgeRecentListFetched", "OnRecentListFetched"},
    {"CloudObjectListFetched", "OnCloudObjectListFetched"},
    {"ProjectObjectListFetched", "OnProjectObjectListFetched"},
    {"ContextObjectListCached", "OnContextObjectListCached"},
    {"RecentListCached", "OnRecentListCached"},
    {"CloudObjectListCached", "OnCloudObjectListCached"},
    {"ProjectObjectListCached", "OnProjectObjectListCached"},
    {"ZwsSignedIn", "OnZwsSignedIn"},
    {"ZwsSignedOut", "OnZwsSignedOut"},
    {"ZwsUserInfoChanged", "OnZwsUserInfoChanged"},
    {"ZwsSignInExpired", "OnZwsSignInExpired"},
    {"ZwsMaintenance", "OnZwsMaintenance"},
    {"ZwsMaintenanceEnded", "OnZwsMaintenanceEnded"},
    {"ZelmoraCloudUsageExceedHistoryChanged", "OnZelmoraCloudUsageExceedHistoryChanged"},
    {"ZelmoraCloudNumberOfPendingChanged", "OnZelmoraCloudNumberOfPendingChanged"},
    {"ZelmoraCloudNumberOfConflictChanged", "OnZelmoraCloudNumberOfConflictChanged"},
    {"JumpOpenFormForObject", "OnJumpOpenFormForObject"},
    {"CSOperationBegin", "OnCSOperationBegin"},
    {"CSOperationEnd", "OnCSOperationEnd"},
    {"ChartsWorkspaceSnapshotted", "OnChartsWorkspaceSnapshotted"},
};

template <class Callback>
void addOnce(std::map<QObject *, Callback> &registry, QObject *form, Callback callback)
{
    if (registry.count(form))
        throw EFormError(QStringLiteral("Duplicates not allowed"));
    registry.emplace(form, std::move(callback));
}

// Walks the windows registered when the walk starts; a window removed by an
// earlier callback of the walk is passed over. Each callback runs from a
// copy, so a callback may remove its own window.
template <class Callback, class... Args>
void fanOut(const std::map<QObject *, Callback> &registry, Args... args)
{
    std::vector<QObject *> forms;
    forms.reserve(registry.size());
    for (const auto &entry : registry)
        forms.push_back(entry.first);
    for (QObject *form : forms) {
        const auto found = registry.find(form);
        if (found == registry.end() || !found->second)
            continue;
        const Callback callback = found->second;
        callback(args...);
    }
}

bool isWorkspaceWindow(const TWindowBaseForm *window)
{
    return window->IsWorkspaceWindow() || window->inherits("TChartsWorkspaceDesignForm");
}

bool isWorkspaceFile(const QString &parameter)
{
    const QFileInfo file(parameter);
    const QString suffix = file.suffix().toLower();
    return (suffix == QLatin1String("zbi") || suffix == QLatin1String("zcharts")) && file.isFile();
}

} // namespace

TPlotforgeMainForm::TPlotforgeMainForm(const QString &channelName, QWidget *parent) : TBaseForm(parent)
{
    setObjectName(QStringLiteral("PlotforgeMainForm"));
    FChannel = new zplatform::InstanceChannel(
        channelName.isEmpty() ? InstanceChannelName() : channelName, [] { return ShowsWorkspaceWindow(); },
        [this](const QByteArray &block) { WMCopyData(block); }, this);
}

TPlotforgeMainForm::~TPlotforgeMainForm()
{
    // FormDestroy has to see the whole hub, whichever way it is freed.
    BeforeDestruction();
    if (PlotforgeMainForm == this)
        PlotforgeMainForm = nullptr;
}

bool TPlotforgeMainForm::IsListening() const { return FChannel->isListening(); }

bool TPlotforgeMainForm::ShowsWorkspaceWindow()
{
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget *window : windows)
        if (window->inherits("TChartsWorkspaceDesignForm") && WindowCaptionEndsWithAppTitle(window))
            return true;
    return false;
}

// ---- Creation and destruction

void TPlotforgeMainForm::FormCreate()
{
    if (CoreFacade) {
        FCMContext = std::make_unique<TCMContext>();
        FCMContext->FCCHandle = CoreFacade->getContext();
        FZelmoraContext = std::make_unique<TCMContext>();
        FZelmoraContext->FCCHandle = CoreFacade->getZelmoraContext();
    }
    if (NotificationCenter)
        for (const auto &[notification, handler] : HubObservations)
            NotificationCenter->addObserver(this, this, QString::fromLatin1(handler),
                                            QString::fromLatin1(notification), nullptr, nullptr);
    refreshAll();
    // The style draws the grids' scroll-bar marks in the light theme too.
    TDarkScrollingStyle::Install();
    if (CurrentTheme() == themeDark)
        EnableDarkVclStyle(true);
}

TCMContext *TPlotforgeMainForm::CloudContext() const
{
    if (!FZelmoraContext || !FZelmoraContext->FCCHandle)
        return nullptr;
    return dynamic_cast<TCMContext *>(
        ObtainCMBaseByHandle(FZelmoraContext->FCCHandle, true, CMClassOf<TCMContext>()));
}

void TPlotforgeMainForm::refreshAll()
{
    if (!FCMContext)
        return;
    void *contextHandle = FCMContext->FCCHandle;
    StartHubThread([contextHandle] {
        if (CoreObjectFetcher)
            CoreObjectFetcher->fetchRecents(contextHandle);
    });
    FetchContextProperties(FCMContext.get());
    SyncObjectChildList(FCMContext.get(), gnRecent);
    // The clouds live in the product context. A session kept from the last
    // run is signed in already: its wrapper opens with this first fetch.
    if (TCMContext *clouds = CloudContext())
        SyncObjectChildList(clouds, gnCloud);
    const auto syncLocalProject = [](TCMContext *context) {
        if (auto *project = dynamic_cast<TCMProject *>(
                ObtainCMBaseByHandle(context->FLocalProjectHandle_Cache, false)))
            SyncObjectChildList(project, gnServer);
    };
    syncLocalProject(FCMContext.get());
    FetchContextProperties(FZelmoraContext.get());
    syncLocalProject(FZelmoraContext.get());
}

void TPlotforgeMainForm::FetchContextProperties(TCMContext *context)
{
    RefetchObjectProperties(context);
    if (TCMBase *project = ObtainCMBaseByHandle(context->FLocalProjectHandle_Cache, true))
        RefetchObjectProperties(project);
}

void TPlotforgeMainForm::FormDestroy()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // The hub's threads use its contexts: they end first. What they hand to
    // the main thread meanwhile finds the hub gone and does nothing.
    QElapsedTimer waited;
    waited.start();
    const int timeout = ThreadCenter ? ThreadCenter->WaitTimeout() : 0;
    while (FRunningThreads.load() > 0 && waited.elapsed() < timeout)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (FRunningThreads.load() > 0) {
        // A thread still inside the core library keeps its contexts.
        (void)FCMContext.release();
        (void)FZelmoraContext.release();
    }
    FCMContext.reset();
    FZelmoraContext.reset();
    FObjectListChangeCallbackDict.clear();
    FObjectPropertiesChangeCallbackDict.clear();
    FUpdateStatusBarCallbackDict.clear();
    FUpdateInformationPaneCallbackDict.clear();
    FSnapshotDict.clear();
}

// ---- Registries and fan-outs

void TPlotforgeMainForm::registerObjectListChangeCallback(QObject *form, TObjectListChangeCallback callback)
{
    addOnce(FObjectListChangeCallbackDict, form, std::move(callback));
}

void TPlotforgeMainForm::registerObjectPropertiesChangeCallback(QObject *form,
                                                                TObjectPropertiesChangeCallback callback)
{
    addOnce(FObjectPropertiesChangeCallbackDict, form, std::move(callback));
}

void TPlotforgeMainForm::registerUpdateStatusBarCallback(QObject *form, TUpdateStatusBarCallback callback)
{
    addOnce(FUpdateStatusBarCallbackDict, form, std::move(callback));
}

void TPlotforgeMainForm::registerUpdateInformationPaneCallback(QObject *form,
                                                               TUpdateInformationPaneCallback callback)
{
    addOnce(FUpdateInformationPaneCallbackDict, form, std::move(callback));
}

void TPlotforgeMainForm::removeObjectListChangeCallback(QObject *form) { FObjectListChangeCallbackDict.erase(form); }

void TPlotforgeMainForm::removeObjectPropertiesChangeCallback(QObject *form)
{
    FObjectPropertiesChangeCallbackDict.erase(form);
}

void TPlotforgeMainForm::removeUpdateStatusBarCallback(QObject *form) { FUpdateStatusBarCallbackDict.erase(form); }

void TPlotforgeMainForm::removeUpdateInformationPaneCallback(QObject *form)
{
    FUpdateInformationPaneCallbackDict.erase(form);
}

void TPlotforgeMainForm::NotifyObjectListChanged(TCMBase *object, TGroupName group)
{
    fanOut(FObjectListChangeCallbackDict, object, group);
}

void TPlotforgeMainForm::NotifyObjectPropertiesChanged(TCMBase *object)
{
    fanOut(FObjectPropertiesChangeCallbackDict, object);
}

void TPlotforgeMainForm::NotifyUpdateStatusBar() { fanOut(FUpdateStatusBarCallbackDict); }

void TPlotforgeMainForm::NotifyUpdateInformationPane() { fanOut(FUpdateInformationPaneCallbackDict); }

void TPlotforgeMainForm::ZelmoraCloudUpdateUserInfo() { NotifyObjectListChanged(CloudContext(), gnCloud); }

void TPlotforgeMainForm::ZelmoraCloudObjectPropertiesChanged(TCMBase *object) { NotifyObjectPropertiesChanged(object); }

// ---- Windows and theme

namespace {

// The open workspace windows, the newest first: those of the window list,
// and the workspace windows that are main windows of their own and so are
// not in it.
QList<QPointer<QWidget>> openWorkspaceWindows()
{
    QList<QPointer<QWidget>> found;
    const QList<TWindowBaseForm *> windows = WindowList();
    for (qsizetype i = windows.size() - 1; i >= 0; --i) {
        TWindowBaseForm *window = windows.at(i);
        if (IsFormAlive(window->FormID()) && isWorkspaceWindow(window))
            found << window;
    }
    const QWidgetList topLevel = QApplication::topLevelWidgets();
    for (qsizetype i = topLevel.size() - 1; i >= 0; --i) {
        QWidget *widget = topLevel.at(i);
        if (widget->inherits("TChartsWorkspaceDesignForm") && widget->isVisible() && !found.contains(widget))
            found << widget;
    }
    return found;
}

} // namespace

bool TPlotforgeMainForm::CloseChartsForms()
{
    // Posted, so that each window closes through its own close handling
    // (which may ask about unsaved changes) once the walk is over.
    for (const QPointer<QWidget> &window : openWorkspaceWindows())
        QMetaObject::invokeMethod(window.data(), &QWidget::close, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    // Windows that chose to be freed go now, not at the next turn of the loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return WindowList().isEmpty() && openWorkspaceWindows().isEmpty();
}

void TPlotforgeMainForm::ApplyTheme()
{
    const qint32 style = CurrentTheme() == themeDark ? 2 : 0;
    const THubServices &services = HubServices();
    if (services.dv_setThemeStyle)
        services.dv_setThemeStyle(style);
    if (services.zdp_setThemeStyle)
        services.zdp_setThemeStyle(style);
}

// ---- Second copy of the program

// "-uri" with a link of the program's own scheme.
static bool IsZelmoraLinkHandOver(const QStringList &parameters)
{
    return parameters.size() == 2 && parameters.first().compare(QLatin1String("-uri"), Qt::CaseInsensitive) == 0
           && parameters.at(1).startsWith(QLatin1String("zelmora://"), Qt::CaseInsensitive);
}

void TPlotforgeMainForm::WMCopyData(const QByteArray &block)
{
    const QStringList parameters = ParseHandOverBlock(block);
    // The sender is released at once; what the parameters ask for is looked
    // at afterwards, on the main thread's own turn.
    QPointer<TPlotforgeMainForm> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, parameters] {
            if (!self || !IsFormAlive(self->FormID()))
                return;
            // Another process sent these: they are data, never trusted as
            // orders. A link or a job runs only when the user agrees to it.
            if (CoreFacade && IsZelmoraLinkHandOver(parameters)) {
                // The core library's link handler asks before anything
                // opens, showing the host, the queries or the file the link
                // names, so no question of our own goes before it.
                const QString link = parameters.at(1);
                if (!ThreadCenter)
                    return;
                self->StartHubThread([link] {
                    if (CoreFacade)
                        CoreFacade->handleURIForFeatures(link, nullptr, nullptr);
                });
                return;
            }
            // Workspace files (a double-click on one) are data: they open
            // without a question.
            const bool onlyFiles = !parameters.isEmpty()
                                   && std::all_of(parameters.begin(), parameters.end(), isWorkspaceFile);
            if (!onlyFiles && CoreFacade && CoreFacade->commandManagerIsValidCommand(&parameters)) {
                const int answer = zplatform::MessageDlg(
                    Localization::rsAnotherStartAsksToRun
                        .arg(ProductTitle, parameters.join(QLatin1Char(' '))),
                    zplatform::MessageType::Confirmation, zplatform::ButtonYes | zplatform::ButtonNo);
                if (answer != zplatform::mrYes || !self || !ThreadCenter)
                    return;
                // The job gets a copy of its own, freed when the job is done.
                auto copy = std::make_shared<QStringList>(parameters);
                self->StartHubThread([copy] {
                    if (CoreFacade)
                        CoreFacade->commandManagerExecuteCommand(copy.get());
                });
                return;
            }
            if (parameters.size() == 2 && parameters.first().compare(QLatin1String("-uri"), Qt::CaseInsensitive) == 0) {
                // Another process handed it over: web links only.
                zplatform::OpenLink(parameters.at(1), zplatform::LinkKinds::WebOnly);
                return;
            }
            for (const QString &parameter : parameters)
                if (isWorkspaceFile(parameter) && HubServices().OpenWorkspaceFile)
                    HubServices().OpenWorkspaceFile(QFileInfo(parameter).absoluteFilePath());
        },
        Qt::QueuedConnection);
}

// ---- Work on other threads and its way back

void TPlotforgeMainForm::StartHubThread(std::function<void()> work)
{
    if (!ThreadCenter)
        return;
    ++FRunningThreads;
    struct Done {
        std::atomic<int> &count;
        ~Done() { --count; }
    };
    try {
        ThreadCenter->StartThread([this, work = std::move(work)] {
            Done done{FRunningThreads};
            work();
        });
    } catch (...) {
        --FRunningThreads;
        throw;
    }
}

void TPlotforgeMainForm::QueueWhileAlive(std::function<void()> work)
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FormID();
    ThreadCenter->Queue([formID, work = std::move(work)] {
        if (IsFormAlive(formID))
            work();
    });
}

void TPlotforgeMainForm::SynchronizeWhileAlive(std::function<void()> work)
{
    if (!ThreadCenter)
        return;
    const quint32 formID = FormID();
    ThreadCenter->Synchronize([formID, &work] {
        if (IsFormAlive(formID))
            work();
    });
}

TCMBase *TPlotforgeMainForm::WrapperOf(void *handle) { return ObtainCMBaseByHandle(handle, false); }
