/*
 * Runs a window that shows either a start screen or one workspace, and finds, reuses or creates
 * the window for an open request. PrepareShowLibKor creates a form service, registers callbacks
 * and chooses the source; a worker then opens and fetches, and subscribeAfterFetch with
 * finishPrepare, or failPrepare, completes the work on the main thread. Core-library callbacks
 * find their window in a locked list and move user-interface work to the main thread.
 * FCSFormHandle ties these steps together: observers are removed before releaseFormService gives
 * it up, and closing passes through FCloseProtocol first.
 */
#include "ChartsWorkspaceDesignForm.h"

#include "BaseForm.h"
#include "CMContext.h"
#include "ZelmoraRoutines_ConnectionTree.h"
#include "CCZelmora.h"
#include "CMChartsWorkspace.h"
#include "ChartsSmoothScroll.h"
#include "ChartsParameterTree.h"
#include "FeatureTourHost.h"
#include "HintPopoverManager.h"
#include "MessageDialogs.h"
#include "WorkspaceCloudHeader.h"
#include "WorkspaceObjectList.h"
#include "ZelmoraRoutines_LibKor.h"
#include "CONotificationCenter.h"
#include "KorInterface.h"
#include "LibkorBaseForm.h"
#include "Localization.h"
#include "PasswordPrompt.h"
#include "ProductInfo.h"
#include "SettingsStore.h"
#include "WorkspaceNotifications.h"
#include "ZelmoraOptions.h"
#include "WindowList.h"
#include "WindowPlacement.h"
#include "WorkspaceDesignerTabs.h"
#include "ZelmoraThreadCenter.h"
#include "WorkspaceInfoPane.h"
#include "libkor.h"
#include "libtarn.h"
#include "WorkspaceActions.h"
#include "WorkspaceDesignerFactory.h"
#include "WorkspaceDialogCommands.h"
#include "WorkspaceRecents.h"
#include "WorkspaceObjectOperations.h"
#include "WorkspaceObjectSource.h"
#include "WindowList.h"
#include "WorkspaceTabRename.h"
#include "WorkspaceWindowCommands.h"
#include "CMObject.h"

#include <QApplication>
#include <QStatusBar>
#include <QMenuBar>
#include <QMenu>
#include <QLineEdit>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QMutex>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QListView>
#include <QToolBar>
#include <QTreeView>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>
#include <optional>

using namespace libkorInterface;

namespace {

// Empty until SetWorkspaceStartScreenFactory fills it. The window's constructor reads it once, so
// a factory set later has no effect on windows that already exist.
TWorkspaceStartScreenFactory &startScreenFactory()
{
    static TWorkspaceStartScreenFactory factory;
    return factory;
}

TWorkspaceLocalProjectProvider &localProjectProvider()
{
    static TWorkspaceLocalProjectProvider provider;
    return provider;
}

// The context's list property that holds the local project.
constexpr qint32 ContextLocalProjectProperty = 3;
// The form object's property that holds the workspace's charts container.
constexpr qint32 FormChartsProperty = 0;

// Reads one object-valued property inside a read bracket. The bracket is closed even when the
// library function is missing, and the result is null without a facade, an object or that
// function.
void *readHandle(void *object, qint32 property)
{
    TCCZelmora *facade = CoreFacade;
    if (!facade || !object)
        return nullptr;
    void *accessor = facade->beginReadAccess(object);
    void *value = kor::objectReadObject ? kor::objectReadObject(accessor, property, -1) : nullptr;
    facade->endAccess(accessor);
    return value;
}

void *localProjectHandle()
{
    // A registered provider has the last word: if it returns null, that null is the answer and the
    // context is not asked.
    if (localProjectProvider())
        return localProjectProvider()();
    return CoreFacade ? readHandle(CoreFacade->getZelmoraContext(), ContextLocalProjectProperty) : nullptr;
}

// Every workspace window, in creation order; read from core-library threads
// by the dirty-object callback, so it is guarded.
QMutex &windowsLock()
{
    static QMutex lock;
    return lock;
}
// Touch this list with windowsLock held; use windowsSnapshot for loops that open, close or call
// into windows.
QList<TChartsWorkspaceDesignForm *> &windows()
{
    static QList<TChartsWorkspaceDesignForm *> list;
    return list;
}
// The window last created or activated. It turns null when that window is destroyed; unlike the
// list it has no lock, so it belongs to the main thread.
QPointer<TChartsWorkspaceDesignForm> &current()
{
    static QPointer<TChartsWorkspaceDesignForm> window;
    return window;
}
QList<TChartsWorkspaceDesignForm *> windowsSnapshot()
{
    // The copy is made under the lock and used without it, so a loop may open or close windows.
    // Windows added later are not in it, which ReopenTornOffDesignerOfFile uses to recognise a new
    // one.
    QMutexLocker locker(&windowsLock());
    return windows();
}

// The core library tells a form service's window that its edited object got
// another core handle; the window's document follows on the main thread.
void DirtyObjectChange(void *hFormService, void *hDirtyObject)
{
    for (TChartsWorkspaceDesignForm *window : windowsSnapshot())
        if (window->FormServiceHandle() == hFormService) {
            const QPointer<TChartsWorkspaceDesignForm> alive(window);
            ThreadCenter->Queue([alive, hFormService, hDirtyObject] {
                // Both conditions are tested again when the queued step runs: by then the window
                // may be gone, or may have released this service and opened another workspace,
                // whose document must not receive the old handle.
                if (alive && alive->FormServiceHandle() == hFormService)
                    alive->updateDirtyObjectHandle(hDirtyObject);
            });
            return;
        }
}

// The window of a callback, while it lives.
TChartsWorkspaceDesignForm *liveWindow(void *uiForm)
{
    // Compares addresses and does not dereference uiForm, which may point to a destroyed window.
    // Call it inside the main-thread step that uses the result, since windows are destroyed on
    // that thread.
    for (TChartsWorkspaceDesignForm *window : windowsSnapshot())
        if (window == uiForm)
            return window;
    return nullptr;
}

// Asks for a picture file for the core library; the path goes to its
// string holder as UTF-8.
quint8 BrowseImageCallback(void *uiForm, std::int64_t, void *pathVector)
{
    bool chosen = false;
    // Synchronize waits for the step to finish, which is what allows chosen to be captured by
    // reference and pathVector to be filled before the core library goes on.
    ThreadCenter->Synchronize([uiForm, pathVector, &chosen] {
        TChartsWorkspaceDesignForm *window = liveWindow(uiForm);
        if (!window)
            return;
        const QString path = QFileDialog::getOpenFileName(window, QString(), QString(),
                                                          QStringLiteral("(*.png *.jpeg *.jpg *.bmp *.gif)"));
        // A cancelled dialog gives an empty path; nothing is added then and the callback returns
        // 0.
        if (path.isEmpty() || !kor::stringVectorAdd)
            return;
        kor::stringVectorAdd(pathVector, path.toUtf8().constData());
        chosen = true;
    });
    return chosen ? 1 : 0;
}

// Asks for a new name for the core library, starting from the old one.
quint8 RenameCallback(void *uiForm, std::int64_t, const char *currentName, void *nameVector)
{
    // The name is copied into a QString before the change of thread, and a null name becomes an
    // empty one.
    const QString oldName = QString::fromUtf8(currentName ? currentName : "");
    bool entered = false;
    ThreadCenter->Synchronize([uiForm, nameVector, oldName, &entered] {
        if (!liveWindow(uiForm))
            return;
        QString value = oldName;
        // The holder is left untouched unless the user confirms, so a result of 1 means that a
        // name was added.
        if (InputText(Localization::rsConnEdRenameProfile, QString(), value) != 1 /* mrOk */ || !kor::stringVectorAdd)
            return;
        kor::stringVectorAdd(nameVector, value.toUtf8().constData());
        entered = true;
    });
    return entered ? 1 : 0;
}

// Whether the window of a form service has unsaved changes.
quint8 IsFormModifiedCallback(void *uiForm, std::int64_t)
{
    // Answers on the calling thread and keeps the lock during CanClose, so the window's
    // destructor, which needs the same lock, has to wait. The mutex is not recursive: nothing
    // called here may take it again. An unknown window counts as unmodified.
    QMutexLocker locker(&windowsLock());
    for (TChartsWorkspaceDesignForm *window : windows())
        if (window == uiForm)
            return window->CanClose() ? 0 : 1;
    return 0;
}

// A data source's connection starts or ends connecting, or was closed: its
// designer tab hears it on the main thread, while the window lives.
void ServerBeginConnectingCallback(void *uiForm, std::int64_t, void *dataSource, void *server)
{
    if (!dataSource || !server || !ThreadCenter)
        return;
    // Queue does not wait, so the connecting thread runs on. The window is looked up when the step
    // runs, not now, because it may close in between.
    ThreadCenter->Queue([uiForm, dataSource, server] {
        if (TChartsWorkspaceDesignForm *window = liveWindow(uiForm))
            window->ServerBeginConnecting(dataSource, server);
    });
}

void ServerEndConnectingCallback(void *uiForm, std::int64_t, void *dataSource, void *server, quint8 connected)
{
    if (!dataSource || !server || !ThreadCenter)
        return;
    ThreadCenter->Queue([uiForm, dataSource, server, connected] {
        // The core library reports success as a byte; any value other than 0 means connected.
        if (TChartsWorkspaceDesignForm *window = liveWindow(uiForm))
            window->ServerEndConnecting(dataSource, server, connected != 0);
    });
}

void ServerStatusBecomeClosedCallback(void *uiForm, std::int64_t, void *dataSource, void *server)
{
    if (!dataSource || !server || !ThreadCenter)
        return;
    ThreadCenter->Queue([uiForm, dataSource, server] {
        if (TChartsWorkspaceDesignForm *window = liveWindow(uiForm))
            window->CloseConnectionInDataSourceForm(dataSource, server);
    });
}

quint8 AskPasswordRoute(void *generalInfo, void *passwordInfos)
{
    // Adapts the bool result to the byte the core library expects from its callback.
    return AskPasswordCallback(generalInfo, passwordInfos) ? 1 : 0;
}

void bringToFront(QWidget *window)
{
    // Raising does not restore a minimised window, so it is brought back to normal size first.
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

TChartsWorkspaceDesignForm *newWindow()
{
    // The constructor still sees the previous current window and takes its initial placement from
    // it, so current() changes afterwards. The new window is not shown yet; the callers start the
    // open first.
    auto *window = new TChartsWorkspaceDesignForm(nullptr);
    current() = window;
    return window;
}

} // namespace

// One open request: what the reading thread and the steps after it share.
struct TChartsWorkspaceDesignForm::TOpenRequest {
    // The worker can outlast the window, so it is held weakly and tested in each main-thread step.
    QPointer<TChartsWorkspaceDesignForm> window;
    // A copy of the handle, so that the worker does not read a window member that the main thread
    // may clear.
    void *formService = nullptr;
    void *hJumpFollowUpInfo = nullptr;
    // False for a new workspace, which has nothing stored to read; the service is then opened
    // without a fetch.
    bool fetch = false;
    // Decides what a failed fetch leaves behind: true closes the window, false returns it to its
    // start screen.
    bool closeFormIfFetchError = false;
};

void SetWorkspaceStartScreenFactory(TWorkspaceStartScreenFactory factory)
{
    startScreenFactory() = std::move(factory);
}

void SetWorkspaceLocalProjectProvider(TWorkspaceLocalProjectProvider provider)
{
    localProjectProvider() = std::move(provider);
}

TChartsWorkspaceDesignForm::TChartsWorkspaceDesignForm(TCMHolder *parentHolder, QWidget *parent)
    : QMainWindow(parent), FParentHolder(parentHolder)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ChartsWorkspaceDesignForm"));
    setMinimumSize(480, 280);
    // The manual's page of the workspace window.
    setProperty(TBaseForm::HelpKeywordProperty, QStringLiteral("228"));
    FFeatureTourHost = new TFeatureTourHost(this);
    // current() is still the window that was active before this one, because the functions that
    // create windows update it after the constructor returns.
    SetInitialPlacement(current());
    FPages = new QStackedWidget(this);
    setCentralWidget(FPages);
    FMainView = new QWidget(FPages);
    FMainView->setObjectName(QStringLiteral("plMain"));
    new QVBoxLayout(FMainView);
    FPages->addWidget(FMainView);
    // Comes before setupNotificationsAndClosing, which copies the object list and tab pointers and
    // connects to the actions.
    SetupObjectsSection();
    setupNotificationsAndClosing();
    setupFileCommands();
    setupShell();
    if (startScreenFactory())
        FStartScreen = startScreenFactory()(this);
    if (FStartScreen)
        FPages->addWidget(FStartScreen);
    // The designers' Window menus list this window and reach the forms
    // docked in it through its tabs.
    RegisterWorkspaceHost(this, [this] { return IsStartScreenShown(); });

    // The placement is stored once, a second after the last move.
    FSavePosTimer = new QTimer(this);
    FSavePosTimer->setSingleShot(true);
    FSavePosTimer->setInterval(1000);
    connect(FSavePosTimer, &QTimer::timeout, this, &TChartsWorkspaceDesignForm::savePlacement);
    SetupSaveMessages();

    {
        QMutexLocker locker(&windowsLock());
        // Entered near the end of construction, so a callback on another thread does not find a
        // window whose parts are still missing.
        windows().append(this);
    }
    // The workspace window is a main window with a task-bar button of its
    // own, which tear-off windows can outlive.
    AddTaskBarButtonWindow(this);
    ShowStartScreen();
}

TChartsWorkspaceDesignForm::~TChartsWorkspaceDesignForm()
{
    {
        // Leaving the list comes first: from here on liveWindow returns null for this window, and
        // callback steps still waiting in the queue do nothing.
        QMutexLocker locker(&windowsLock());
        windows().removeAll(this);
    }
    RemoveTaskBarButtonWindow(this);
    // The handlers go first: no notification may reach a window that is
    // half destroyed or a form service that is being released.
    delete FNotifications;
    FNotifications = nullptr;
    // The designers go before the diagram context they are placed on.
    FDesignerTabs->CloseAllDesignerTabs();
    // Does nothing if closeEvent has already released the service. Otherwise it still calls
    // updateDirtyObjectHandle, so FDirtyObject is deleted after it.
    releaseFormService();
    delete FCloseProtocol;
    delete FDirtyObject;
}

bool TChartsWorkspaceDesignForm::IsStartScreenShown() const { return FStartScreenShown; }

void TChartsWorkspaceDesignForm::ShowStartScreen()
{
    // Set before the refresh calls below, because the title, the menu states and the path queries
    // depend on this flag and not on the page shown.
    FStartScreenShown = true;
    if (FStartScreen)
        FPages->setCurrentWidget(FStartScreen);
    // A tour shown over the workspace (its own or What's New) goes with it.
    if (FFeatureTourHost) {
        FFeatureTourHost->Close();
        FTourHeldBack = false;
    }
    // The start screen has tools of its own.
    if (FActionToolBar)
        FActionToolBar->hide();
    UpdateTitleCap();
    RefreshCaption();
    // The tool bar and the keys act on the same commands as the menus, so
    // their states follow the screen, not only a visit to the menu bar.
    RebuildMenuState();
    UpdateCloudUserInfo();
}

void TChartsWorkspaceDesignForm::ShowWorkspaceView()
{
    // Cleared first for the same reason as in ShowStartScreen: UpdateTitleCap would otherwise
    // still give the plain product title.
    FStartScreenShown = false;
    FPages->setCurrentWidget(FMainView);
    if (FActionToolBar)
        FActionToolBar->show();
    UpdateTitleCap();
    RefreshCaption();
    RebuildMenuState();
    UpdateCloudUserInfo();
}

QString TChartsWorkspaceDesignForm::ExternalFilePath() const
{
    if (IsStartScreenShown())
        return {};
    // The document knows where a Save As put it; before the core library
    // named the document, the file asked for.
    if (FDirtyObject && FDirtyObject->FCCHandle) {
        // The bracket covers both reads and ends on return; the path leaves as a QString, so the
        // caller needs no access of its own. A document that is not an external file gives an
        // empty path.
        TCMAccessBracket bracket(*FDirtyObject, TCMAccessBracket::Read);
        return FDirtyObject->IsExternalWorkspace() ? FDirtyObject->GetPath() : QString();
    }
    return FExternalFilePath;
}

bool TChartsWorkspaceDesignForm::IsSampleWorkspace() const
{
    if (IsStartScreenShown() || !FCSFormHandle)
        return false;
    if (FDirtyObject && FDirtyObject->FCCHandle) {
        TCMAccessBracket bracket(*FDirtyObject, TCMAccessBracket::Read);
        return FDirtyObject->IsSample();
    }
    // Before the document has a core handle, the mode recorded by PrepareShowLibKor answers
    // instead.
    return FIsOpenSample;
}

void *TChartsWorkspaceDesignForm::GetContextObjectHandle() const
{
    // Null stands for a window without an object. OpenWorkspace therefore also requires a non-null
    // handle before it compares, or two nulls would match.
    if (IsStartScreenShown() || !FCSFormHandle || !CoreFacade)
        return nullptr;
    return CoreFacade->designFormGetContextObjectRef(FCSFormHandle);
}

void TChartsWorkspaceDesignForm::UpdateTitleCap()
{
    if (IsStartScreenShown()) {
        FTitleCap = ProductTitle;
        return;
    }
    QString name;
    QString location;
    if (FDirtyObject && FDirtyObject->FCCHandle) {
        TCMAccessBracket bracket(*FDirtyObject, TCMAccessBracket::Read);
        const bool external = FDirtyObject->IsExternalWorkspace();
        const QString path = FDirtyObject->GetPath();
        // For an external file the last suffix is dropped: a file Sales.v2.abc gives the name
        // Sales.v2. An external document with an empty path falls back to its object name.
        name = external && !path.isEmpty() ? QFileInfo(path).completeBaseName() : FDirtyObject->Name();
        if (!external && FDirtyObject->IsCloudObject())
            if (void *project = FDirtyObject->CCProject())
                location = QStringLiteral(" @") + GetCMBaseNameByHandle(project);
    } else if (!FExternalFilePath.isEmpty()) {
        name = QFileInfo(FExternalFilePath).completeBaseName();
    }
    if (name.isEmpty())
        name = Localization::rsUntitled;
    // A cloud workspace Sales in project Team reads "Sales @Team - " and then the product title;
    // other workspaces have no project part.
    FTitleCap = name + location + QStringLiteral(" - ") + ProductTitle;
}

void TChartsWorkspaceDesignForm::RefreshCaption()
{
    // Joins three parts: "* " while there are unsaved changes, the status such as the preparing
    // text, and the title. Changing FCanClose, FStatusCap or FTitleCap does not show until this is
    // called.
    setWindowTitle((FCanClose ? QString() : QStringLiteral("* ")) + FStatusCap + FTitleCap);
}

void TChartsWorkspaceDesignForm::setInterfaceEnabled(bool enabled)
{
    // A reopen disables the whole window; a first open only the workspace
    // view, so the start screen's state comes back as it was.
    if (FReopeningWorkspace)
        setEnabled(enabled);
    else
        FPages->setEnabled(enabled);
}

// Starts opening a workspace in this window and returns while a worker carries on; the result
// arrives through finishPrepare or failPrepare. Without the facade or the thread center it returns
// before changing anything. Call it on the main thread.
void TChartsWorkspaceDesignForm::PrepareShowLibKor(void *objectHandle, const QString &externalWorkspacePath,
                                                   void *parentHandle, void *hJumpFollowUpInfo,
                                                   void *defaultSaveToCloudLocation, bool isOpenSample,
                                                   bool closeFormIfFetchError)
{
    TCCZelmora *facade = CoreFacade;
    if (!facade || !ThreadCenter)
        return;
    // Set at once, so that a second open request arriving during this one goes to another window
    // instead of replacing the handles in use.
    FPreparingWorkspace = true;
    FDefaultSaveToCloudLocation = defaultSaveToCloudLocation;
    // Whatever the window held before belongs to another workspace.
    removeObservations();
    // Old observers and close state are dropped before the new form service exists, so a late
    // notification cannot be taken for one of the new workspace.
    FCloseProtocol->Reset();
    // The document gets its core handle from the dirty-object callback.
    delete FDirtyObject;
    FDirtyObject = static_cast<TCMChartsWorkspace *>(CreateCMObjectOfType(ChartsWorkspace));

    FCSFormHandle = facade->createFormService(FormTypeChartsWorkspace);
    facade->setFormServiceUsingHolder(FCSFormHandle, parentHandle);

    // Callbacks are in place before the worker opens the service, because opening and fetching may
    // already need a password or report a connection.
    SetFormServiceCallbacks(hJumpFollowUpInfo);

    ShowLoadingOverlay();

    FDVContextHandle = facade->chartsWorkspaceObtainDVContext(FCSFormHandle);
    createDVWorkspace();

    enum class Mode { Existing, File, Sample, New };
    // The order settles requests that supply more than one source: an object handle wins over a
    // path, a path over the sample flag, and a new workspace is what remains.
    const Mode mode = objectHandle                      ? Mode::Existing
                      : !externalWorkspacePath.isEmpty() ? Mode::File
                      : isOpenSample                     ? Mode::Sample
                                                         : Mode::New;
    // Recorded before the document has a core handle, so the title and ExternalFilePath can use
    // it; in the other modes it is cleared, so no earlier path lingers.
    FExternalFilePath = mode == Mode::File ? externalWorkspacePath : QString();
    FIsOpenSample = mode == Mode::Sample;
    switch (mode) {
    case Mode::Existing:
        facade->designFormPrepareExistingObject(FCSFormHandle, objectHandle);
        break;
    case Mode::File:
        facade->designFormPrepareExternalFileSource(FCSFormHandle, externalWorkspacePath, parentHandle);
        break;
    case Mode::Sample:
        facade->chartsWorkspaceFormPrepareSampleFileSource(FCSFormHandle);
        break;
    case Mode::New:
        facade->designFormPrepareNewObject(FCSFormHandle, parentHandle, ChartsWorkspace);
        // A new workspace starts with the light chart theme.
        if (FDVContextHandle && tarn::dv_workspaceUpdateChartTheme)
            tarn::dv_workspaceUpdateChartTheme(FDVContextHandle, DVChartThemeStyleLight);
        break;
    }

    FCMFormHandle = facade->obtainFormServiceCMFormRef(FCSFormHandle);
    // The charts container is a property of the form object, so the form reference has to be
    // obtained first.
    FChartsHandle = readHandle(FCMFormHandle, FormChartsProperty);
    // Must precede the worker's start, so that notifications sent during the fetch find their
    // handlers; the rest are subscribed in subscribeAfterFetch.
    FNotifications->SubscribeBeforeFetch(FChartsHandle, FCSFormHandle);
    FParameterCollectionHandle = facade->chartsWorkspaceFormObtainParameterCollection(FCSFormHandle);

    UpdateTitleCap();
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    RefreshCaption();
    setInterfaceEnabled(false);
    // The worker ends this section, after a failed fetch or once the later subscriptions are made.
    BeginCriticalThreadOpen(this);

    TOpenRequest request;
    request.window = this;
    request.formService = FCSFormHandle;
    request.hJumpFollowUpInfo = hJumpFollowUpInfo;
    request.fetch = mode != Mode::New;
    request.closeFormIfFetchError = closeFormIfFetchError;
    StartOpenThread(request);
}

// The core library's calls back into the window: the dirty object, recovery,
// passwords, server connections, image browsing and renames.
void TChartsWorkspaceDesignForm::SetFormServiceCallbacks(void *hJumpFollowUpInfo)
{
    TCCZelmora *facade = CoreFacade;
    // This callback receives no window, so DirtyObjectChange finds it by comparing form service
    // handles. The ones below get this pointer back as uiForm and check it against the window list
    // before use.
    facade->designFormSetDirtyObjectUpdatedCallback(FCSFormHandle, &DirtyObjectChange);
    facade->designFormRecoverableSetRecoveryInfo(FCSFormHandle, this, 0, nullptr, nullptr, hJumpFollowUpInfo);
    facade->designFormRecoverableSetIsFormModifiedCallback(FCSFormHandle, this, 0,
                                                           reinterpret_cast<void *>(&IsFormModifiedCallback));
    facade->chartsWorkspaceFormSetAskPasswordCallbackFunc(FCSFormHandle, &AskPasswordRoute);
    facade->chartsWorkspaceFormSetServerBeginConnectingCallbackFunc(FCSFormHandle, this, 0,
                                                                    &ServerBeginConnectingCallback);
    facade->chartsWorkspaceFormSetServerEndConnectingCallbackFunc(FCSFormHandle, this, 0,
                                                                  &ServerEndConnectingCallback);
    facade->chartsWorkspaceFormSetServerStatusBecomeClosedCallbackFunc(FCSFormHandle, this, 0,
                                                                       &ServerStatusBecomeClosedCallback);
    facade->chartsWorkspaceFormSetBrowseImageCallbackFunc(FCSFormHandle, this, 0, &BrowseImageCallback);
    facade->chartsWorkspaceFormSetRenameCallbackFunc(FCSFormHandle, this, 0, &RenameCallback);
}

// Opens the form service on a worker and fetches the workspace; the window
// then subscribes and finishes, or fails the preparation.
void TChartsWorkspaceDesignForm::StartOpenThread(const TOpenRequest &request)
{
    TChartsWorkspaceDesignForm *owner = this;
    // The request is captured by value, because the caller's copy is a local that is gone before
    // the worker needs it.
    ThreadCenter->StartThread([request, owner] {
        QThread::msleep(200);
        TCCZelmora *core = CoreFacade;
        if (!core)
            return;
        core->openFormService(request.formService);
        // A failed fetch takes its own way out: failPrepare runs instead of both success steps,
        // and neither subscription nor finishPrepare follows.
        if (request.fetch && !core->designFormFetch(request.formService)) {
            EndCriticalThreadOpen(owner);
            ThreadCenter->Synchronize([request] {
                if (request.window)
                    request.window->failPrepare(request.closeFormIfFetchError);
            });
            return;
        }
        // Waits for the main thread, so the handlers are subscribed before the critical section
        // ends and before finishPrepare is queued.
        ThreadCenter->Synchronize([request] {
            if (request.window)
                request.window->subscribeAfterFetch(request);
        });
        EndCriticalThreadOpen(owner);
        // Queued without waiting: the remaining work is the window's, and the worker needs no
        // result from it. The weak pointer is tested again because the window may close in the
        // meantime.
        ThreadCenter->Queue([request] {
            if (request.window)
                request.window->finishPrepare();
        });
        if (request.hJumpFollowUpInfo)
            core->freeJumpFollowUpInfo(request.hJumpFollowUpInfo);
    });
}

void TChartsWorkspaceDesignForm::subscribeAfterFetch(const TOpenRequest &)
{
    FNotifications->SubscribeAfterFetch(FChartsHandle, FCMFormHandle);
    setInterfaceEnabled(true);
    // A freshly fetched workspace has no unsaved changes, so the caption below appears without its
    // "* " mark.
    FCanClose = true;
    UpdateTitleCap();
    FStatusCap.clear();
    RefreshCaption();
}

void TChartsWorkspaceDesignForm::finishPrepare()
{
    // Takes the document's current handle directly, so the steps below need not depend on a queued
    // DirtyObjectChange having run.
    if (FDirtyObject && CoreFacade && FCSFormHandle)
        updateDirtyObjectHandle(CoreFacade->designFormGetDirtyObjectRef(FCSFormHandle));
    ObjectsSectionWorkspaceOpened();
    HideLoadingOverlay(false);
    DoPrepareShowDone();
    // Cleared here and not in subscribeAfterFetch, where setInterfaceEnabled still needs it to
    // know that the whole window was disabled.
    FReopeningWorkspace = false;
}

void TChartsWorkspaceDesignForm::failPrepare(bool closeFormIfFetchError)
{
    FCanClose = true;
    UpdateTitleCap();
    FStatusCap.clear();
    RefreshCaption();
    FPreparingWorkspace = false;
    // Designers waiting to come back belong to the workspace that failed to open and must not
    // appear in the next one.
    FTornOffToReopen.clear();
    setInterfaceEnabled(true);
    // Comes after setInterfaceEnabled, which chooses between the window and its pages by this
    // flag. Cleared earlier, a window disabled for a reopen would stay disabled.
    FReopeningWorkspace = false;

    // Observers go before the handles they were subscribed with are cleared and the service is
    // released.
    removeObservations();
    FExternalFilePath.clear();
    FIsOpenSample = false;
    FChartsHandle = nullptr;
    FCMFormHandle = nullptr;
    FDVContextHandle = nullptr;
    FParameterCollectionHandle = nullptr;
    releaseFormService();
    if (closeFormIfFetchError) {
        // The window deletes itself when it closes, so nothing may follow this but the return.
        close();
        return;
    }
    HideLoadingOverlay(false);
    ShowStartScreen();
    bringToFront(this);
}

void TChartsWorkspaceDesignForm::changeEvent(QEvent *event)
{
    // The event arrives on losing activation too; the second test keeps the window that was left
    // from claiming to be current.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        current() = this;
    QMainWindow::changeEvent(event);
}

void TChartsWorkspaceDesignForm::moveEvent(QMoveEvent *event)
{
    // Starting a running timer begins its interval again. A drag with moves at 0, 300 and 600 ms
    // is saved once, at about 1600 ms.
    FSavePosTimer->start();
    QMainWindow::moveEvent(event);
}

void TChartsWorkspaceDesignForm::resizeEvent(QResizeEvent *event)
{
    FSavePosTimer->start();
    QMainWindow::resizeEvent(event);
}

void TChartsWorkspaceDesignForm::savePlacement()
{
    // Drops a save that is still pending, in case this runs other than by the timer.
    FSavePosTimer->stop();
    const QString path = QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Pos");
    if (!SaveFormPlacement(path, this))
        return;
    // Each size also in milli-points, so that the window keeps its physical
    // size on a monitor of another scale.
    zplatform::SettingsKey key;
    if (!key.open(zplatform::SettingsRoot::CurrentUser, path, true))
        return;
    QList<std::pair<QString, quint32>> sizes;
    for (const char *name : {"Left", "Top", "Width", "Height"}) {
        const QString value = QString::fromLatin1(name);
        // The pixel values just saved are read back and converted, so "Left" gets a companion
        // "LeftMilliPt". The cast restores the sign of positions left of or above the main screen:
        // a stored 4294967288 is read as -8. A missing value is skipped.
        if (const std::optional<quint32> pixels = key.readDWord(value))
            sizes.append({value + QStringLiteral("MilliPt"), quint32(FramePixelToMilliPt(this, qint32(*pixels)))});
    }
    key.writeDWordsBehind(sizes);
}

// Brings forward the window that already holds the file or sample, else uses this window if it is
// idle on its start screen, else opens a new one. Paths are compared as exact strings, so two
// spellings of one file do not match.
void TChartsWorkspaceDesignForm::OpenWorkspaceFile(const QString &path, void *hJumpFollowUpInfo, bool isOpenSample)
{
    TChartsWorkspaceDesignForm *found = nullptr;
    const QList<TChartsWorkspaceDesignForm *> all = windowsSnapshot();
    // An empty path is not searched for: windows without an external file return an empty path too
    // and would match.
    if (!path.isEmpty())
        for (TChartsWorkspaceDesignForm *window : all)
            if (window->ExternalFilePath() == path) {
                found = window;
                break;
            }
    if (isOpenSample)
        for (TChartsWorkspaceDesignForm *window : all)
            if (window->IsSampleWorkspace()) {
                found = window;
                break;
            }
    if (found) {
        bringToFront(found);
        return;
    }
    // A window whose open is under way may still show its start screen, so that alone does not
    // make it free.
    if (IsStartScreenShown() && !FPreparingWorkspace) {
        // The last argument is false, so a failed fetch leaves the user on the start screen where
        // the request began.
        PrepareShowLibKor(nullptr, path, localProjectHandle(), hJumpFollowUpInfo, nullptr, isOpenSample, false);
        return;
    }
    OpenNewWorkspaceFormForFile(path, hJumpFollowUpInfo, nullptr, isOpenSample);
}

void TChartsWorkspaceDesignForm::OpenWorkspace(void *workspaceHandle, void *hJumpFollowUpInfo)
{
    for (TChartsWorkspaceDesignForm *window : windowsSnapshot())
        if (workspaceHandle && window->GetContextObjectHandle() == workspaceHandle) {
            bringToFront(window);
            return;
        }
    if (IsStartScreenShown() && !FPreparingWorkspace) {
        PrepareShowLibKor(workspaceHandle, QString(), nullptr, hJumpFollowUpInfo, nullptr, false, false);
        return;
    }
    OpenNewWorkspaceFormForObject(workspaceHandle, hJumpFollowUpInfo);
}

void TChartsWorkspaceDesignForm::NewWorkspace()
{
    FObjectListFrame->ShowGuideline();
    if (IsStartScreenShown() && !FPreparingWorkspace) {
        // The start screen supplies its own save location, if it has a function for it. Once a
        // workspace is shown, the branch below asks the window instead.
        void *location = FStartScreenSaveLocation ? FStartScreenSaveLocation() : nullptr;
        PrepareShowLibKor(nullptr, QString(), localProjectHandle(), nullptr, location, false, false);
        return;
    }
    void *location = GetDefaultSaveLocation();
    // Without a current save location, the new window inherits the one this window was opened
    // with.
    OpenNewWorkspaceFormForFile(QString(), nullptr, location ? location : FDefaultSaveToCloudLocation, false);
}

TChartsWorkspaceDesignForm *CurrentWorkspaceDesignForm() { return current(); }

TChartsWorkspaceDesignForm *OpenWorkspaceStartupScreen(TCMHolder *parentHolder)
{
    // No open request follows: the constructor has already put the window on its start screen.
    auto *window = new TChartsWorkspaceDesignForm(parentHolder);
    current() = window;
    window->show();
    return window;
}

TChartsWorkspaceDesignForm *OpenNewWorkspaceFormForFile(const QString &path, void *hJumpFollowUpInfo,
                                                        void *defaultSaveToCloudLocation, bool isOpenSample)
{
    TChartsWorkspaceDesignForm *window = newWindow();
    // The final true closes the window if the file cannot be fetched, since it was created for
    // that file alone.
    window->PrepareShowLibKor(nullptr, path, localProjectHandle(), hJumpFollowUpInfo, defaultSaveToCloudLocation,
                              isOpenSample, true);
    window->show();
    return window;
}

TChartsWorkspaceDesignForm *OpenNewWorkspaceFormForObject(void *workspaceHandle, void *hJumpFollowUpInfo)
{
    TChartsWorkspaceDesignForm *window = newWindow();
    // Here the final argument is false: a window whose object cannot be fetched stays open and
    // falls back to its start screen.
    window->PrepareShowLibKor(workspaceHandle, QString(), nullptr, hJumpFollowUpInfo, nullptr, false, false);
    window->show();
    return window;
}

void ActivateOrOpenWorkspaceFile(const QString &path, void *hJumpFollowUpInfo)
{
    if (TChartsWorkspaceDesignForm *window = current())
        window->OpenWorkspaceFile(path, hJumpFollowUpInfo, false);
}

void ActivateOrOpenWorkspace(void *workspaceHandle, void *hJumpFollowUpInfo)
{
    if (TChartsWorkspaceDesignForm *window = current())
        window->OpenWorkspace(workspaceHandle, hJumpFollowUpInfo);
}

void ReopenTornOffDesignerOfFile(const QString &path, const QString &objectId, void *hJumpFollowUpInfo)
{
    TChartsWorkspaceDesignForm *window = current();
    if (!window || !QFileInfo::exists(path)) {
        // No open request will carry the follow-up information on from here, so it is freed before
        // returning.
        if (hJumpFollowUpInfo && CoreFacade)
            CoreFacade->freeJumpFollowUpInfo(hJumpFollowUpInfo);
        return;
    }
    // Several designers of one workspace come back through one window: the
    // one that shows the file or is opening it already.
    const QList<TChartsWorkspaceDesignForm *> before = windowsSnapshot();
    for (TChartsWorkspaceDesignForm *opened : before)
        if (opened->ExternalFilePath() == path || opened->OpeningFilePath() == path) {
            if (hJumpFollowUpInfo && CoreFacade)
                CoreFacade->freeJumpFollowUpInfo(hJumpFollowUpInfo);
            opened->ReopenDesignerTornOff(objectId);
            return;
        }
    // Taken before the request, because a window that was already preparing must not be mistaken
    // for one that has just accepted this file.
    const bool wasPreparing = window->PreparingWorkspace();
    window->OpenWorkspaceFile(path, hJumpFollowUpInfo, false);
    // The start screen took the file, or a new window did.
    if (!wasPreparing && window->PreparingWorkspace()) {
        window->ReopenDesignerTornOff(objectId);
        return;
    }
    for (TChartsWorkspaceDesignForm *opened : windowsSnapshot())
        if (!before.contains(opened)) {
            opened->ReopenDesignerTornOff(objectId);
            return;
        }
}

// --- notifications and closing ---

void TChartsWorkspaceDesignForm::setupNotificationsAndClosing()
{
    TWorkspaceNotificationHost host;
    // The list and the tabs are copied as pointers and so must exist by now. The functions below
    // read the window's members when called, so they follow a form service that is replaced later.
    host.ObjectList = FObjectListFrame;
    host.Tabs = FDesignerTabs;
    host.Window = this;
    host.UpdateInfoPane = [this] { FInfoPane->UpdateInfoPane(); };
    host.RefreshRelations = [this] { FInfoPane->RefreshRelations(); };
    host.RelationFetched = [this](void *relation, void *object) { FInfoPane->RelationFetched(relation, object); };
    host.FormService = [this] { return FCSFormHandle; };
    host.RefreshCaption = [this] { RefreshCaption(); };
    host.SetCanClose = [this](bool canClose) { FCanClose = canClose; };
    host.SetStatusCap = [this](const QString &statusCap) { FStatusCap = statusCap; };
    host.SetUndoRedoEnabled = [this](bool undoEnabled, bool redoEnabled) {
        FWorkspaceActions->Action(QStringLiteral("acUndo"))->setEnabled(undoEnabled);
        FWorkspaceActions->Action(QStringLiteral("acRedo"))->setEnabled(redoEnabled);
    };
    host.SetAreasEnabled = [this](bool enabled) {
        menuBar()->setEnabled(enabled);
        FActionToolBar->setEnabled(enabled);
        FDesignerTabs->setEnabled(enabled);
    };
    host.UpdateHeaderViewButtonColors = [this](bool darkTheme) {
        FObjectListFrame->UpdateHeaderViewButtonColors(darkTheme);
    };
    host.RecoveryRecovered = [this] { FRecovered = true; };
    host.CloudFileUpdated = [this] { ShowReloadNotificationBar(); };
    host.CompatibleStateChanged = [this] { UpdateCompatibleNotificationBar(); };
    host.EditParameterCurrentValue = [this](void *parameter) {
        if (parameter)
            ShowWorkspaceParameterDialog(this, parameter, true);
    };
    host.ShowObjectContent = [this](void *handle, qint32 kind, void *page) { ShowObjectContent(handle, kind, page); };
    host.ShowDesignerResponse = [this](const TUIResponseInfo &info) { ShowDesignerResponse(info); };
    host.DesignerResponseCompleted = [this](void *object, qint32 flags) { DesignerResponseCompleted(object, flags); };
    FNotifications = new TWorkspaceNotificationHandlers(std::move(host), this);

    FCloseProtocol = new TWorkspaceCloseProtocol(this);
    FCloseProtocol->FormService = [this] { return FCSFormHandle; };
    FCloseProtocol->AskSaveChanges = [this] {
        raise();
        activateWindow();
        return AskSaveChanges(FSaveCancelMessage);
    };
    FCloseProtocol->SaveBeforeClose = [this](bool closeAfterSave) {
        // The one request to close after saving is the save routine's.
        SetCloseAfterSave(closeAfterSave);
        bool toFile = false, toCloud = false;
        DetermineSaveTarget(toFile, toCloud);
        SaveCharts(false, toFile, toCloud);
    };
    FCloseProtocol->CloseWorkspace = [this](bool closeAll) {
        // Marks the workspace as unmodified first, so the closing that follows does not report
        // changes that were already settled.
        FCanClose = true;
        CloseWorkspace(closeAll);
    };
    FCloseProtocol->MayDesignersClose = [this](const std::function<void()> &askAgain) {
        return FDesignerTabs->MayAllDesignersClose(askAgain);
    };
    FCloseProtocol->RequestClose = [this](bool closeAll) {
        if (closeAll)
            close();
        else
            FWorkspaceActions->Action(QStringLiteral("acCloseWorkspace"))->trigger();
    };
    FCloseProtocol->CommitEditors = [this] {
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
    };
    FCloseProtocol->SelectedObjectHandle = [this] { return FObjectListFrame->GetSelectedObjectHandle(); };
    FCloseProtocol->SelectObjectByHandle = [this](void *handle) { FObjectListFrame->SelectObjectByHandle(handle); };

    auto action = [this](const char *name) { return FWorkspaceActions->Action(QString::fromLatin1(name)); };
    const struct {
        const char *action;
        TSaveCommand command;
    } saveCommands[] = {
        {"acSave", TSaveCommand::Save},
        {"acSaveAs", TSaveCommand::SaveAs},
        {"acSaveToFile", TSaveCommand::SaveToFile},
        {"acSaveToCloud", TSaveCommand::SaveToCloud},
        {"acSaveToZelmora", TSaveCommand::SaveToZelmora},
    };
    for (const auto &save : saveCommands) {
        // The value is copied for the lambda, which outlives this local table.
        const TSaveCommand command = save.command;
        connect(action(save.action), &QAction::triggered, this, [this, command] { RunSaveCommand(command); });
    }
    connect(action("acUndo"), &QAction::triggered, this, [this] { FCloseProtocol->UndoWhenFree(false); });
    connect(action("acRedo"), &QAction::triggered, this, [this] { FCloseProtocol->UndoWhenFree(true); });
    connect(action("acCloseWorkspace"), &QAction::triggered, this, [this] {
        // A false answer can mean that the query goes on in the background; RequestClose triggers
        // this action again when it is done.
        if (FCloseProtocol->FormCloseQuery(false))
            CloseWorkspace(false);
    });
}

void TChartsWorkspaceDesignForm::RunSaveCommand(TSaveCommand command)
{
    bool toFile = false, toCloud = false;
    DetermineSaveTarget(toFile, toCloud);
    // The current target and the chosen command together decide the arguments, so plain Save
    // follows where the workspace is kept now.
    const TSaveArguments arguments = SaveCommandArguments(command, toFile, toCloud);
    SaveCharts(arguments.SaveAsNew, arguments.ToFile, arguments.ToCloud);
}

void TChartsWorkspaceDesignForm::removeObservations()
{
    // Steps already queued for the old workspace must find nothing to act on.
    if (FNotifications) {
        // Renew follows RemoveAll because the same handler object is used again when the next
        // workspace subscribes.
        FNotifications->RemoveAll();
        FNotifications->Renew();
    }
}

void TChartsWorkspaceDesignForm::releaseFormService()
{
    // Makes a second call harmless: closing the window releases the service, and the destructor
    // calls this again.
    if (!FCSFormHandle)
        return;
    // The drawing workspace goes while its form service still exists.
    releaseDVWorkspace();
    CloseDeleteFormServiceAsync(FCSFormHandle);
    // The asynchronous close has its own copy of the handle. Clearing the members at once keeps
    // later code from using a service that is going away.
    FCSFormHandle = nullptr;
    FCMFormHandle = nullptr;
    FChartsHandle = nullptr;
    FDVContextHandle = nullptr;
    FParameterCollectionHandle = nullptr;
    updateDirtyObjectHandle(nullptr);
}

// Call it while the form service is still held; the callers release the service afterwards.
void TChartsWorkspaceDesignForm::ResetWorkspace()
{
    ObjectsSectionReset();
    removeObservations();
    FCloseProtocol->Reset();
}

void TChartsWorkspaceDesignForm::CloseWorkspace(bool closeAll)
{
    if (closeAll) {
        // closeEvent does the saving, resetting and releasing in this case, so none of it is
        // repeated here.
        close();
        return;
    }
    if (IsStartScreenShown())
        return;
    // The tabs are stored before ResetWorkspace clears the objects section and the service is
    // released.
    SaveOpenedTabs();
    ResetWorkspace();
    releaseFormService();
    FCanClose = true;
    FExternalFilePath.clear();
    FIsOpenSample = false;
    ShowStartScreen();
}

void TChartsWorkspaceDesignForm::closeEvent(QCloseEvent *event)
{
    // The close query answers at once only when nothing holds the form
    // service and the core library has nothing against closing; otherwise
    // it goes on in the background and closes the window itself.
    if (!FCloseProtocol->FormCloseQuery(true)) {
        event->ignore();
        return;
    }
    // The tear-off windows of the designers close first, while the window
    // they belong to is still open: the last of them may keep its designers
    // for the next start, as the main window is being closed.
    const bool closePending = CloseMainFormWithLastTaskBarForm();
    SetCloseMainFormWithLastTaskBarForm(true);
    const bool tornOffClosed = FDesignerTabs->CloseTornOffWindows();
    // The previous value is put back before the result is examined, so a refused close does not
    // leave the setting changed.
    SetCloseMainFormWithLastTaskBarForm(closePending);
    if (!tornOffClosed) {
        // A tear-off window that stays open keeps this window and its workspace open as well;
        // nothing has been reset yet.
        event->ignore();
        return;
    }
    RemoveTaskBarButtonWindow(this);
    if (!IsStartScreenShown()) {
        // Layout and tabs are saved while the workspace is still there; on the start screen there
        // is nothing of it to save.
        SaveViewSettings();
        SaveRightPaneSize();
        SaveOpenedTabs();
        ResetWorkspace();
    }
    // Also runs on the start screen, where it returns at once if no service is held. The
    // destructor's later call then finds nothing to do.
    releaseFormService();
    QMainWindow::closeEvent(event);
}

TChartsFormSessionInfoSaveLoadManager *TChartsWorkspaceDesignForm::FormSessionInfoSaveLoadManager()
{
    // Created on first use and owned by the window, so callers must not delete it or keep it
    // longer than the window lives.
    if (!FFormSessionInfoSaveLoadManager)
        FFormSessionInfoSaveLoadManager = std::make_unique<TChartsFormSessionInfoSaveLoadManager>();
    return FFormSessionInfoSaveLoadManager.get();
}
