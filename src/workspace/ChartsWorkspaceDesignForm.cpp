#include "ChartsWorkspaceDesignForm.h"

#include "CCZelmora.h"
#include "CONotificationCenter.h"
#include "KorInterface.h"
#include "LibkorBaseForm.h"
#include "PasswordPrompt.h"
#include "ProductInfo.h"
#include "SettingsStore.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"
#include "libtarn.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QList>
#include <QMutex>
#include <QScreen>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cstring>

using namespace libkorInterface;

namespace {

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
QList<TChartsWorkspaceDesignForm *> &windows()
{
    static QList<TChartsWorkspaceDesignForm *> list;
    return list;
}
QPointer<TChartsWorkspaceDesignForm> &current()
{
    static QPointer<TChartsWorkspaceDesignForm> window;
    return window;
}
QList<TChartsWorkspaceDesignForm *> windowsSnapshot()
{
    QMutexLocker locker(&windowsLock());
    return windows();
}

// The notifications a prepared window holds beside the three it subscribes
// to before the document is read (method, notification, subject kind).
enum class Subject { Charts, Form, None };
struct Subscription {
    const char *method;
    const char *notification;
    Subject subject;
};
constexpr Subscription AfterFetchSubscriptions[] = {
    {"OnUndoInfoChanged", "UndoInfoChanged", Subject::Charts},
    {"OnUndoBegin", "UndoBegin", Subject::Charts},
    {"OnUndoEnd", "UndoEnd", Subject::Charts},
    {"OnChartsObjectAdded", "ChartsObjectAdded", Subject::Charts},
    {"OnChartsObjectDeleted", "ChartsObjectDeleted", Subject::Charts},
    {"OnChartsObjectClosed", "ChartsObjectClosed", Subject::Charts},
    {"OnChartsObjectListFetched", "ChartsObjectListFetched", Subject::Charts},
    {"OnChartsObjectContentUpdated", "ChartsObjectNewContentUpdated", Subject::Charts},
    {"OnChartsObjectContentUpdated", "ChartsObjectUndoContentUpdated", Subject::Charts},
    {"OnChartsObjectSnapshotted", "ChartsObjectSnapshotted", Subject::Charts},
    {"OnChartsObjectNameChanged", "ChartsObjectNameChanged", Subject::Charts},
    {"OnChartsUIResponseRequired", "ChartsUIResponseRequired", Subject::Charts},
    {"OnChartsUIResponseCompleted", "ChartsUIResponseCompleted", Subject::Charts},
    {"OnChartsDataSourceBeginOperation", "ChartsDataSourceBeginOperation", Subject::None},
    {"OnChartsDataSourceEndOperation", "ChartsDataSourceEndOperation", Subject::None},
    {"OnChartsDataSourceQueryApplyRequired", "ChartsDataSourceQueryApplyRequired", Subject::None},
    {"OnChartsObjectRelationFetched", "ChartsObjectRelationFetched", Subject::Charts},
    {"OnChartsEditParameterCurrentValue", "ChartsEditParameterCurrentValue", Subject::Charts},
    {"OnZelmoraCloudSaveFileConflict", "ZelmoraCloudSaveFileConflict", Subject::Form},
    {"OnZelmoraCloudFileUpdated", "ZelmoraCloudFileUpdated", Subject::Form},
    {"OnChartsWorkspaceCompatibleStateChanged", "ChartsWorkspaceCompatibleStateChanged", Subject::Charts},
    {"OnProjectObjectListCached", "ProjectObjectListCached", Subject::None},
};

// The core library tells a form service's window that its edited object got
// another core handle. Nothing the window keeps depends on it yet beyond
// the form service itself, so it only has to find a live window.
void DirtyObjectChange(void *hFormService, void *)
{
    for (TChartsWorkspaceDesignForm *window : windowsSnapshot())
        if (window->FormServiceHandle() == hFormService)
            return;
}

// Whether the window of a form service has unsaved changes.
quint8 IsFormModifiedCallback(void *uiForm, std::int64_t)
{
    QMutexLocker locker(&windowsLock());
    for (TChartsWorkspaceDesignForm *window : windows())
        if (window == uiForm)
            return window->CanClose() ? 0 : 1;
    return 0;
}

quint8 AskPasswordRoute(void *generalInfo, void *passwordInfos)
{
    return AskPasswordCallback(generalInfo, passwordInfos) ? 1 : 0;
}

void bringToFront(QWidget *window)
{
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

TChartsWorkspaceDesignForm *newWindow()
{
    auto *window = new TChartsWorkspaceDesignForm(nullptr);
    current() = window;
    return window;
}

} // namespace

// One open request: what the reading thread and the steps after it share.
struct TChartsWorkspaceDesignForm::TOpenRequest {
    QPointer<TChartsWorkspaceDesignForm> window;
    void *formService = nullptr;
    void *hJumpFollowUpInfo = nullptr;
    bool fetch = false;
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
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
        move(area.center() - rect().center());
    }
    FPages = new QStackedWidget(this);
    setCentralWidget(FPages);
    FMainView = new QWidget(FPages);
    FMainView->setObjectName(QStringLiteral("plMain"));
    auto *mainLayout = new QVBoxLayout(FMainView);
    FLoadingLabel = new QLabel(FMainView);
    FLoadingLabel->setObjectName(QStringLiteral("laLoading"));
    FLoadingLabel->setAlignment(Qt::AlignCenter);
    FLoadingLabel->hide();
    mainLayout->addWidget(FLoadingLabel);
    FPages->addWidget(FMainView);
    if (startScreenFactory())
        FStartScreen = startScreenFactory()(this);
    if (FStartScreen)
        FPages->addWidget(FStartScreen);

    // The placement is stored once, a second after the last move.
    FSavePosTimer = new QTimer(this);
    FSavePosTimer->setSingleShot(true);
    FSavePosTimer->setInterval(1000);
    connect(FSavePosTimer, &QTimer::timeout, this, &TChartsWorkspaceDesignForm::savePlacement);

    {
        QMutexLocker locker(&windowsLock());
        windows().append(this);
    }
    ShowStartScreen();
}

TChartsWorkspaceDesignForm::~TChartsWorkspaceDesignForm()
{
    {
        QMutexLocker locker(&windowsLock());
        windows().removeAll(this);
    }
    removeObservations();
    if (FCSFormHandle) {
        CloseDeleteFormServiceAsync(FCSFormHandle);
        FCSFormHandle = nullptr;
    }
}

bool TChartsWorkspaceDesignForm::IsStartScreenShown() const { return FStartScreenShown; }

void TChartsWorkspaceDesignForm::ShowStartScreen()
{
    FStartScreenShown = true;
    if (FStartScreen)
        FPages->setCurrentWidget(FStartScreen);
    UpdateTitleCap();
    RefreshCaption();
}

void TChartsWorkspaceDesignForm::ShowWorkspaceView()
{
    FStartScreenShown = false;
    FPages->setCurrentWidget(FMainView);
    UpdateTitleCap();
    RefreshCaption();
}

QString TChartsWorkspaceDesignForm::ExternalFilePath() const
{
    return IsStartScreenShown() ? QString() : FExternalFilePath;
}

bool TChartsWorkspaceDesignForm::IsSampleWorkspace() const
{
    return !IsStartScreenShown() && FCSFormHandle && FIsOpenSample;
}

void *TChartsWorkspaceDesignForm::GetContextObjectHandle() const
{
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
    QString name = FExternalFilePath.isEmpty() ? QString() : QFileInfo(FExternalFilePath).completeBaseName();
    if (name.isEmpty())
        name = QStringLiteral("Untitled");
    FTitleCap = name + QStringLiteral(" - ") + ProductTitle;
}

void TChartsWorkspaceDesignForm::RefreshCaption()
{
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

void TChartsWorkspaceDesignForm::PrepareShowLibKor(void *objectHandle, const QString &externalWorkspacePath,
                                                   void *parentHandle, void *hJumpFollowUpInfo,
                                                   void *defaultSaveToCloudLocation, bool isOpenSample,
                                                   bool closeFormIfFetchError)
{
    TCCZelmora *facade = CoreFacade;
    if (!facade || !ThreadCenter)
        return;
    FPreparingWorkspace = true;
    FDefaultSaveToCloudLocation = defaultSaveToCloudLocation;

    FCSFormHandle = facade->createFormService(FormTypeChartsWorkspace);
    facade->setFormServiceUsingHolder(FCSFormHandle, parentHandle);

    facade->designFormSetDirtyObjectUpdatedCallback(FCSFormHandle, &DirtyObjectChange);
    facade->designFormRecoverableSetRecoveryInfo(FCSFormHandle, this, 0, nullptr, nullptr, hJumpFollowUpInfo);
    facade->designFormRecoverableSetIsFormModifiedCallback(FCSFormHandle, this, 0,
                                                           reinterpret_cast<void *>(&IsFormModifiedCallback));
    facade->chartsWorkspaceFormSetAskPasswordCallbackFunc(FCSFormHandle, &AskPasswordRoute);

    FLoadingLabel->setText(QStringLiteral("Loading"));
    FLoadingLabel->show();

    FDVContextHandle = facade->chartsWorkspaceObtainDVContext(FCSFormHandle);

    enum class Mode { Existing, File, Sample, New };
    const Mode mode = objectHandle                      ? Mode::Existing
                      : !externalWorkspacePath.isEmpty() ? Mode::File
                      : isOpenSample                     ? Mode::Sample
                                                         : Mode::New;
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
    FChartsHandle = readHandle(FCMFormHandle, FormChartsProperty);
    if (NotificationCenter) {
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsChanged"),
                                        QStringLiteral("ChartsChanged"), FChartsHandle, nullptr);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnChartsObjectValidityChanged"),
                                        QStringLiteral("ChartsObjectValidityChanged"), FChartsHandle, nullptr);
        NotificationCenter->addObserver(this, this, QStringLiteral("OnRecoveryCenterRecovered"),
                                        QStringLiteral("RecoveryCenterRecovered"), FCSFormHandle, nullptr);
    }
    FParameterCollectionHandle = facade->chartsWorkspaceFormObtainParameterCollection(FCSFormHandle);

    UpdateTitleCap();
    FStatusCap = QStringLiteral("Preparing") + QStringLiteral(" - ");
    RefreshCaption();
    setInterfaceEnabled(false);
    BeginCriticalThreadOpen(this);

    TOpenRequest request;
    request.window = this;
    request.formService = FCSFormHandle;
    request.hJumpFollowUpInfo = hJumpFollowUpInfo;
    request.fetch = mode != Mode::New;
    request.closeFormIfFetchError = closeFormIfFetchError;
    TChartsWorkspaceDesignForm *owner = this;
    ThreadCenter->StartThread([request, owner] {
        QThread::msleep(200);
        TCCZelmora *core = CoreFacade;
        if (!core)
            return;
        core->openFormService(request.formService);
        if (request.fetch && !core->designFormFetch(request.formService)) {
            EndCriticalThreadOpen(owner);
            ThreadCenter->Synchronize([request] {
                if (request.window)
                    request.window->failPrepare(request.closeFormIfFetchError);
            });
            return;
        }
        ThreadCenter->Synchronize([request] {
            if (request.window)
                request.window->subscribeAfterFetch(request);
        });
        EndCriticalThreadOpen(owner);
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
    if (NotificationCenter) {
        for (const Subscription &s : AfterFetchSubscriptions) {
            void *subject = s.subject == Subject::Charts ? FChartsHandle
                            : s.subject == Subject::Form ? FCMFormHandle
                                                         : nullptr;
            NotificationCenter->addObserver(this, this, QString::fromLatin1(s.method),
                                            QString::fromLatin1(s.notification), subject, nullptr);
        }
    }
    setInterfaceEnabled(true);
    FCanClose = true;
    UpdateTitleCap();
    FStatusCap.clear();
    RefreshCaption();
}

void TChartsWorkspaceDesignForm::finishPrepare()
{
    FLoadingLabel->hide();
    ShowWorkspaceView();
    FPreparingWorkspace = false;
    FReopeningWorkspace = false;
}

void TChartsWorkspaceDesignForm::failPrepare(bool closeFormIfFetchError)
{
    FCanClose = true;
    UpdateTitleCap();
    FStatusCap.clear();
    RefreshCaption();
    FPreparingWorkspace = false;
    setInterfaceEnabled(true);
    FReopeningWorkspace = false;

    removeObservations();
    FExternalFilePath.clear();
    FIsOpenSample = false;
    FChartsHandle = nullptr;
    FCMFormHandle = nullptr;
    FDVContextHandle = nullptr;
    FParameterCollectionHandle = nullptr;
    FUndoCount = FRedoCount = 0;
    if (FCSFormHandle) {
        CloseDeleteFormServiceAsync(FCSFormHandle);
        FCSFormHandle = nullptr;
    }
    if (closeFormIfFetchError) {
        close();
        return;
    }
    FLoadingLabel->hide();
    ShowStartScreen();
    bringToFront(this);
}

void TChartsWorkspaceDesignForm::removeObservations()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

void TChartsWorkspaceDesignForm::OnUndoInfoChanged(QObject *, const QString &, void *, void *ccUserInfo, void *)
{
    // The record: undo count, redo count (Int32 each), then modified.
    qint32 undoCount = 0;
    qint32 redoCount = 0;
    bool modified = false;
    if (ccUserInfo) {
        const auto *bytes = static_cast<const unsigned char *>(ccUserInfo);
        std::memcpy(&undoCount, bytes, 4);
        std::memcpy(&redoCount, bytes + 4, 4);
        modified = bytes[8] != 0;
    }
    QPointer<TChartsWorkspaceDesignForm> window(this);
    ThreadCenter->Queue([window, undoCount, redoCount, modified] {
        if (window)
            window->UndoInfoChanged(undoCount, redoCount, modified);
    });
}

void TChartsWorkspaceDesignForm::UndoInfoChanged(qint32 undoCount, qint32 redoCount, bool modified)
{
    FUndoCount = undoCount;
    FRedoCount = redoCount;
    FCanClose = !modified;
    if (!FUndoBegun)
        RefreshCaption();
}

void TChartsWorkspaceDesignForm::closeEvent(QCloseEvent *event)
{
    // A window whose workspace is being read keeps its form service busy.
    if (IsCriticalThreadOpen(this)) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TChartsWorkspaceDesignForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        current() = this;
    QMainWindow::changeEvent(event);
}

void TChartsWorkspaceDesignForm::moveEvent(QMoveEvent *event)
{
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
    zplatform::SettingsKey key;
    if (!key.open(zplatform::SettingsRoot::CurrentUser,
                  QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\Pos"), true))
        return;
    const bool maximized = isMaximized();
    const QRect r = maximized ? normalGeometry() : geometry();
    key.writeDWord(QStringLiteral("Maximize"), maximized ? 1 : 0);
    key.writeDWord(QStringLiteral("Left"), quint32(r.left()));
    key.writeDWord(QStringLiteral("Top"), quint32(r.top()));
    key.writeDWord(QStringLiteral("Width"), quint32(r.width()));
    key.writeDWord(QStringLiteral("Height"), quint32(r.height()));
}

void TChartsWorkspaceDesignForm::OpenWorkspaceFile(const QString &path, void *hJumpFollowUpInfo, bool isOpenSample)
{
    TChartsWorkspaceDesignForm *found = nullptr;
    const QList<TChartsWorkspaceDesignForm *> all = windowsSnapshot();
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
    if (IsStartScreenShown() && !FPreparingWorkspace) {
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

TChartsWorkspaceDesignForm *CurrentWorkspaceDesignForm() { return current(); }

TChartsWorkspaceDesignForm *OpenWorkspaceStartupScreen(TCMHolder *parentHolder)
{
    auto *window = new TChartsWorkspaceDesignForm(parentHolder);
    current() = window;
    window->show();
    return window;
}

TChartsWorkspaceDesignForm *OpenNewWorkspaceFormForFile(const QString &path, void *hJumpFollowUpInfo,
                                                        void *defaultSaveToCloudLocation, bool isOpenSample)
{
    TChartsWorkspaceDesignForm *window = newWindow();
    window->PrepareShowLibKor(nullptr, path, localProjectHandle(), hJumpFollowUpInfo, defaultSaveToCloudLocation,
                              isOpenSample, true);
    window->show();
    return window;
}

TChartsWorkspaceDesignForm *OpenNewWorkspaceFormForObject(void *workspaceHandle, void *hJumpFollowUpInfo)
{
    TChartsWorkspaceDesignForm *window = newWindow();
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
