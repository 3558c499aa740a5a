// The workspace window: the window that hosts the designers of one
// workspace. A running copy of the program is recognised by it: its class
// name and a caption that ends with the product title.
//
// A window shows either its start screen or one open workspace. Opening
// makes a form service of the core library under a holder, registers the
// window's callbacks with it, tells the core library what to prepare (an
// existing object, a file, the sample or a new workspace) and reads the
// document on a thread-centre thread; the window subscribes to the
// workspace's notifications once the document is read. A failed read
// returns the window to its start screen without a form service (the core
// library has already told the user why) and closes it when it was made
// for that file.
#pragma once

#include "ChartsFormSessionInfoSaveLoadManager.h"
#include <memory>
#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

#include "WorkspaceActions.h"
#include "WorkspaceClosing.h"

class QLabel;
class QStackedWidget;
class QTimer;
class QToolBar;
class TCMChartsWorkspace;
class TNotificationBar;
class TVFContext;
class TCMHolder;
class TCMCloud;
class TWorkspaceCloudHeader;
class IWorkspaceDesigner;
class TChartsWorkspaceDesignForm;
struct TUIResponseInfo;

// --- saving ---
// The file chosen in the save dialog for a workspace (initial folder and
// proposed file name); empty when the user cancelled. Tests replace it.
using TWorkspaceSaveFileChooser =
    std::function<QString(QWidget *parent, const QString &folder, const QString &fileName)>;
void SetWorkspaceSaveFileChooser(TWorkspaceSaveFileChooser chooser);
// The name-and-project question of a save to a cloud: location and name in
// and out; the modal result. Tests replace it.
using TWorkspaceSaveToCloudAsker = std::function<int(void *&location, QString &name)>;
void SetWorkspaceSaveToCloudAsker(TWorkspaceSaveToCloudAsker asker);

// The cloud a window's start screen shows, when a cloud is signed in, and
// the number of clouds that need the user. The shell registers it, since
// the start screen lives above this folder; without one the header offers
// the cloud manager with no badge.
struct TWorkspaceCloudUserState {
    TCMCloud *Cloud = nullptr;
    qint32 BadgeNumber = 0;
};
using TWorkspaceCloudUserSource = std::function<TWorkspaceCloudUserState(TChartsWorkspaceDesignForm *window)>;
void SetWorkspaceCloudUserSource(TWorkspaceCloudUserSource source);
// Opens the cloud manager with a cloud chosen (nil for none). The program
// registers it; without one the header does nothing.
using TWorkspaceCloudManagerOpener = std::function<void(TChartsWorkspaceDesignForm *window, void *cloudHandle)>;
void SetWorkspaceCloudManagerOpener(TWorkspaceCloudManagerOpener opener);

// Makes the start screen of a new workspace window. The shell registers it,
// since the start screen lives above this folder; without one the window
// starts empty.
using TWorkspaceStartScreenFactory = std::function<QWidget *(TChartsWorkspaceDesignForm *window)>;
void SetWorkspaceStartScreenFactory(TWorkspaceStartScreenFactory factory);

// The holder a workspace opened from a file works under: the local project
// of the application context. Start-up registers it; without one the core
// library's context is asked for its local project.
using TWorkspaceLocalProjectProvider = std::function<void *()>;
void SetWorkspaceLocalProjectProvider(TWorkspaceLocalProjectProvider provider);

// The file dialogs' filter of workspace files: the workspace extensions,
// then all files.
QString WorkspaceFileDialogFilter();

// What File > Exit runs: the hub asks every workspace window to close.
// Without one, Exit asks the workspace windows itself.
void SetWorkspaceExitHandler(std::function<void()> handler);

// Makes the diagram-view context over a window's charts-library workspace
// handle (the handle stays the charts library's). The program registers it,
// since the context class lives above this folder; without one the window
// has no context.
using TDVWorkspaceFactory = std::function<TVFContext *(QObject *owner, void *dvContextHandle)>;
void SetDVWorkspaceFactory(TDVWorkspaceFactory factory);

class TChartsWorkspaceDesignForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TChartsWorkspaceDesignForm(TCMHolder *parentHolder, QWidget *parent = nullptr);
    ~TChartsWorkspaceDesignForm() override;

    // The project or cloud holder the window belongs to; nil for none.
    TCMHolder *ParentHolder() const { return FParentHolder; }

    // The embedded start screen, shown while no workspace document is open;
    // nil when no factory was registered.
    QWidget *StartScreen() const { return FStartScreen; }
    void ShowStartScreen();
    void ShowWorkspaceView();
    // The cloud user header: the shown cloud's user or "Manage Cloud", and
    // the badge; a click opens the cloud manager on the shown cloud.
    void UpdateCloudUserInfo();
    void ShowCloudManager();
    TWorkspaceCloudHeader *CloudHeader() const { return FCloudHeader; }
    bool IsStartScreenShown() const;

    // Makes the form service and starts reading the document; returns once
    // the reading thread runs. Exactly one preparation applies, in this
    // order: objectHandle (an existing workspace object), a non-empty path
    // (a workspace file), isOpenSample (the sample workspace), else a new
    // workspace under parentHandle. Without a parentHandle the holder of
    // objectHandle is used.
    void PrepareShowLibKor(void *objectHandle, const QString &externalWorkspacePath, void *parentHandle,
                           void *hJumpFollowUpInfo, void *defaultSaveToCloudLocation, bool isOpenSample,
                           bool closeFormIfFetchError);

    // Routes a request to open a file (or, with isOpenSample, the sample): a
    // window that already shows it comes to the front; otherwise this window
    // opens it when it shows its start screen and prepares nothing; else a
    // new window does.
    void OpenWorkspaceFile(const QString &path, void *hJumpFollowUpInfo, bool isOpenSample);
    // The same for a workspace object, compared by its core handle.
    void OpenWorkspace(void *workspaceHandle, void *hJumpFollowUpInfo);
    // A new, empty workspace: in this window while it shows its start
    // screen, else in a new window.
    void NewWorkspace();
    // Asks for a workspace file and opens it.
    void ChooseAndOpenWorkspaceFile();
    // Where the start screen proposes to save a new workspace (the project
    // of its selected entry); nil for none.
    void SetStartScreenSaveLocation(std::function<void *()> location) { FStartScreenSaveLocation = std::move(location); }

    // Empty on the start screen; otherwise the workspace file the window
    // shows, empty for one that is no local file.
    QString ExternalFilePath() const;
    bool IsSampleWorkspace() const;
    // nil on the start screen; otherwise the workspace object the form
    // service edits.
    void *GetContextObjectHandle() const;

    bool PreparingWorkspace() const { return FPreparingWorkspace; }
    void *FormServiceHandle() const { return FCSFormHandle; }
    void *ChartsHandle() const { return FChartsHandle; }
    void *DVContextHandle() const { return FDVContextHandle; }
    void *ParameterCollectionHandle() const { return FParameterCollectionHandle; }
    // False while the workspace has unsaved changes.
    bool CanClose() const { return FCanClose; }

    // "Zelmora BI" on the start screen; otherwise the document name (the
    // file name without extension, or "Untitled") with " - Zelmora BI".
    QString TitleCap() const { return FTitleCap; }
    void UpdateTitleCap();
    // The caption: "* " while there are unsaved changes, the status and the
    // title.
    void RefreshCaption();

    // --- object list, tabs and actions ---
    // The object list (tab 0), the designer tabs, the commands with the
    // menu bar and tool bar, and the operations on the listed objects.
    class TWorkspaceObjectListFrame *ObjectListFrame() const { return FObjectListFrame; }
    class TWorkspaceDesignerTabs *DesignerTabs() const { return FDesignerTabs; }
    class TWorkspaceActions *WorkspaceActions() const { return FWorkspaceActions; }

    // The window's feature tour: made unless finished (or when the registry
    // check is skipped), its card pointed at the New Parameter button.
    class TFeatureTourHost *FeatureTourHost() const { return FFeatureTourHost; }
    void ShowFeatureTourIfNeeded(bool ASkipRegistryCheck, bool ARestart);
    class TWorkspaceObjectOperations *ObjectOperations() const { return FObjectOperations; }
    // Builds them; once, when the window is made.
    void SetupObjectsSection();
    void SetupDesignerTabs();
    void SetupActionsAndToolBar();
    class TWorkspaceObjectOperations *SetupObjectOperations();
    void ConnectObjectCommands(class TWorkspaceObjectOperations *ops);
    // The core library reports an object's content (kind 0 data source, 1
    // chart, 2 dashboard): its tab becomes active, or the tear-off window
    // holding its designer comes to the front, or a new designer opens as a
    // tab; then a dashboard shows the page that came along, if any.
    void ShowObjectContent(void *handle, qint32 kind, void *page);
    // The workspace has been read: the list shows its objects.
    void ObjectsSectionWorkspaceOpened();
    // Empties the list and closes every designer tab.
    void ObjectsSectionReset();
    // The dashboards of the object list for the dashboard designers'
    // switcher: in list order, or sorted compatible first and then by name.
    // The entries belong to the list.
    QList<const struct TChartsListObject *> ObtainDashboardList(bool ANeedSort) const;
    // Opens or activates the designer of that dashboard; nil does nothing.
    void SwitchToDashboard(void *DashboardHandle);
    // The order every dashboard designer lists a page's objects in (0
    // z-order, 1 name, 2 type): chosen in any of them, it applies to all,
    // and it is kept when the window closes.
    qint32 DashboardObjectListSortBy() const { return FDashboardObjectListSortBy; }
    void SetDashboardObjectListSortBy(qint32 sortBy);
    // The share dialog of the open workspace document; nothing without one.
    void ShareWorkspace();

    // --- editors of property controls ---
    // A designer's property panel asks for a larger editor than the panel
    // holds: the palette picker for a chart's colour series, or the
    // text-with-parameters editor for a text property. Each opens next to the
    // property control when frame (the asking designer's panel) knows it,
    // the picker at the mouse cursor otherwise.
    void CreateColorPalettePicker(void *ChartHandle, void *ControlHandle, class TControlFrame *frame);
    void ColorPalettePickerOnClick(int index);
    void createEEMemoWithParameters(void *ObjectHandle, void *ControlHandle, bool aAllowMultiLine,
                                    class TControlFrame *frame);
    void EditEEMemoEvent(QObject *sender, const QString &value);
    void EEMemoWithParametersClose(QObject *sender);
    // The picker and the text editor while open; nil otherwise.
    class TChartsPickerPopup *ColorPalettePicker() const;
    class TChartsParameterEEMemoPopupForm *EEMemoPopup() const;

    // --- information pane and view settings ---
    // The pane right of the object list: the selection's information and
    // relations.
    class TWorkspaceInfoPane *InfoPane() const { return FInfoPane; }
    // Shows or hides the pane and its splitter; the action and the status
    // bar button follow.
    void ShowRightPanel(bool show);
    bool RightPanelShown() const;
    // The view settings kept between runs (view mode, flattening, sort, the
    // pane's width).
    void SaveViewSettings();
    void SaveSortSettings();
    void SaveRightPaneSize();
    void LoadViewSettings();
    void LoadSortSettings();
    void LoadRightPaneSize();
    // The first size and place of a new window: the stored placement, else
    // by its monitor; 20 pixels right of and below reference when given.
    void SetInitialPlacement(QWidget *reference);
    // The object list's context menu at that global position.
    void ShowObjectPopup(const QPoint &globalPos);

    // The layouts of the dialogs its designers open
    TChartsFormSessionInfoSaveLoadManager *FormSessionInfoSaveLoadManager();

signals:
    // The dashboard object-list order changed (see SetDashboardObjectListSortBy).
    void DashboardObjectListSortByChanged(qint32 sortBy);

private:
    qint32 FDashboardObjectListSortBy = 0;
    void setupInfoPane();
    // The AI chat side panel, docked at the right; made when first shown.
    void setupAIAssistant();
    void ShowAIAssistant(bool show);
    class TWorkspaceInfoPane *FInfoPane = nullptr;
    class TAIAssistantFrame *FAIAssistantFrame = nullptr;
    // Points the chat side panel at the designer in front and the holder
    // its object tree has current; none when the object list is in front.
    void FollowAIAssistantTarget();
    class QDockWidget *FAIAssistantDock = nullptr;
    class QMenu *FPopupMain = nullptr;
    bool FMaximizeNeeded = false;
    class TWorkspaceObjectListFrame *FObjectListFrame = nullptr;
    class TWorkspaceDesignerTabs *FDesignerTabs = nullptr;
    class TWorkspaceActions *FWorkspaceActions = nullptr;
    class TWorkspaceObjectOperations *FObjectOperations = nullptr;
    class QToolBar *FActionToolBar = nullptr;
    class TFeatureTourHost *FFeatureTourHost = nullptr;
    // The window's tour was hidden because a designer tab came to the front.
    bool FTourHeldBack = false;
    // Points the tour's parameter card at the tool bar's New Parameter
    // button as it is now: the tool bar makes its buttons anew whenever a
    // tab comes to the front.
    void PointTourAtNewParameter();

public:
    // --- saving ---
    // Every save of the workspace: in place, or as new to a file or to a
    // cloud project; the core library writes on a thread-centre thread. A
    // second save while one runs returns at once.
    void SaveCharts(bool SaveAsNew, bool ToFile, bool ToCloud);
    // Where a plain save goes: the workspace's own kind of place, else a
    // cloud when the workspace has a default cloud location, else a file.
    void DetermineSaveTarget(bool &ToFile, bool &ToCloud);
    // The holder a new workspace is proposed to be saved to; nil for one
    // of the local project and without a form service.
    void *GetDefaultSaveLocation();
    // The workspace document the form service edits; nil before a prepare.
    TCMChartsWorkspace *DirtyObject() const { return FDirtyObject; }
    // Points the document at the form service's working copy (the core
    // library's dirty-object callback); main thread.
    void updateDirtyObjectHandle(void *handle);
    // Set by the close query before it asks for a save: close once saved.
    bool CloseAfterSave() const { return FCloseAfterSave; }
    void SetCloseAfterSave(bool value) { FCloseAfterSave = value; }
    // The save texts.
    QString FSaveCancelMessage;
    QString FAskNameTitle;
    QString FAskNameMessage;
    QString FDuplicateNameMessage;


    // --- notifications and closing ---
    // The one set of notification handlers of the window: subscribed for an
    // open workspace, emptied whenever the workspace goes.
    class TWorkspaceNotificationHandlers *NotificationHandlers() const { return FNotifications; }
    // Every close request of the window or of its workspace, and undo.
    TWorkspaceCloseProtocol *CloseProtocol() const { return FCloseProtocol; }
    // A save command: its arguments from the command and the determined
    // target, then the save.
    void RunSaveCommand(TSaveCommand command);
    // Closes the window (closeAll) or returns it to its start screen,
    // releasing the form service.
    void CloseWorkspace(bool closeAll);
    // Drops the open workspace's tabs, list and subscriptions.
    void ResetWorkspace();

    // --- window shell ---
    // The overlay that covers the window while a workspace is prepared: an
    // animation, "Preparing" and running dots. The menu bar hides under it.
    void ShowLoadingOverlay();
    // With showError the overlay stays and reads "Error"; otherwise it goes.
    // The menu bar comes back either way.
    void HideLoadingOverlay(bool showError);
    QWidget *LoadingOverlay() const { return FLoadingPanel; }
    QString LoadingText() const;
    // The animation of objects whose change runs in the background: a nil
    // handle is ignored; the timer runs exactly while a handle is listed.
    void StartObjectLoadingAnimation(void *handle);
    void StopObjectLoadingAnimation(void *handle);
    QList<void *> ObjectLoadingHandles() const { return FObjLoadingAnimationHandles; }
    bool ObjectLoadingAnimationRunning() const;
    // The picture of a loading object at this moment.
    int ObjectLoadingImageIndex() const { return 241 + FObjLoadingImgIndexOffset % 20; }
    // Ctrl+Tab and Ctrl+Shift+Tab: the next or previous tab, wrapping.
    void ActivateNextWindow();
    void ActivatePreviousWindow();
    void activateAdjacentTab(int direction);
    // The window's keyboard preview (the commands' keys); never consumes.
    void FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    QToolBar *ActionToolBar() const { return FActionToolBar; }
    // Menu bar and tool bar in the colours of the current theme.
    void ApplyTheme();

    // The reload bar, shown when the workspace was changed on its cloud.
    void ShowReloadNotificationBar();
    void NotificationBarReloadClick();
    void NotificationBarReloadClose();
    QWidget *ReloadNotificationPanel() const { return FReloadPanel; }
    // The compatibility bar: shown exactly while the workspace was written
    // by a newer version and can be used only in part.
    void UpdateCompatibleNotificationBar();
    void NotificationBarCompatibleClose();
    QWidget *CompatibleNotificationPanel() const { return FCompatiblePanel; }
    TNotificationBar *CompatibleNotificationBar() const { return FCompatibleBar; }
    // The end of every open: the workspace view, the compatibility bar, the
    // restored view and tabs, the modified mark of a recovered workspace.
    void DoPrepareShowDone();
    // Opens the workspace object again in this window.
    void ReopenWorkspace(void *workspaceHandle);
    // The workspace's own settings key; empty without a form service or
    // when the core library names none.
    QString GetWorkspaceRegistryKey() const;
    // The designer tabs kept per workspace: written when the workspace
    // closes; on the next open only the designer that was active comes
    // back (the sample workspace opens on its first dashboard instead).
    void SaveOpenedTabs();
    void RestoreOpenedTabs();
    bool ReopeningWorkspace() const { return FReopeningWorkspace; }
    // Opens the designer of the data source, chart or dashboard with that id
    // in a tear-off window of its own, as it was left when the program last
    // closed: at once when the workspace is open, else at the end of its
    // open. An id no object of the workspace has any more opens nothing.
    void ReopenDesignerTornOff(const QString &objectId);
    // The file this window is opening; empty when it opens none.
    QString OpeningFilePath() const { return FPreparingWorkspace ? FExternalFilePath : QString(); }

    // Connection events of a data source reach its designer tab, if open.
    void ServerBeginConnecting(void *dataSourceHandle, void *serverHandle);
    void ServerEndConnecting(void *dataSourceHandle, void *serverHandle, bool connected);
    void CloseConnectionInDataSourceForm(void *dataSourceHandle, void *serverHandle);
    void CloseConnectionInAllDataSourceForms(void *serverHandle);
    // The core library's notification bar about an object reaches the
    // designer of that object, in a tab or a tear-off window; its
    // completion takes the bar away again.
    void ShowDesignerResponse(const TUIResponseInfo &info);
    void DesignerResponseCompleted(void *object, qint32 flags);
    // The diagram-view context of the open workspace; nil without one.
    TVFContext *DVWorkspace() const;
    // The dashboard designer the charts library's workspace events are for:
    // the active tab's when this window is the active one, the designer of
    // the active tear-off window otherwise; nil when that is no dashboard
    // designer or another window is active.
    IWorkspaceDesigner *GetActiveDashboardDesignForm() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TOpenRequest;
    void subscribeAfterFetch(const TOpenRequest &request);
    void SetFormServiceCallbacks(void *hJumpFollowUpInfo);
    void StartOpenThread(const TOpenRequest &request);
    void finishPrepare();
    void failPrepare(bool closeFormIfFetchError);
    void setInterfaceEnabled(bool enabled);
    void removeObservations();
    void releaseFormService();
    void setupNotificationsAndClosing();
    void setupFileCommands();
    // The View and Window menus, rebuilt as they open, and their commands.
    void connectViewAndWindowMenus();
    // Refills the View menu for the active tab, with print and export.
    void RebuildViewMenuState();
    // The commands' states as the File and Edit menus show them.
    void RebuildMenuState();
    TWorkspaceActions::TMenuState CurrentMenuState() const;
    void savePlacement();
    class TWorkspaceNotificationHandlers *FNotifications = nullptr;
    TWorkspaceCloseProtocol *FCloseProtocol = nullptr;

    // --- saving ---
    void SetupSaveMessages();
    void finishSave(qint32 result);
    bool ChooseSaveFile(TCMChartsWorkspace *document, const QString &path, bool external, bool sample,
                        const QString &proposed);
    bool ChooseCloudLocation(TCMChartsWorkspace *document, void *rememberedParent, const QString &proposed);
    void StartSaveThread(bool SaveAsNew);
    TCMChartsWorkspace *FDirtyObject = nullptr;
    bool FCloseAfterSave = false;
    bool FReopenAfterSave = false;
    void *FReopenObject = nullptr;
    QString FEnteredObjectName;

    TCMHolder *FParentHolder;
    QStackedWidget *FPages = nullptr;
    QWidget *FStartScreen = nullptr;
    QWidget *FMainView = nullptr;
    QTimer *FSavePosTimer = nullptr;

    // --- window shell ---
    void setupShell();
    void loadingAnimateTimer();
    void objLoadingAnimationTimer();
    void invalidateObjectViews();
    void createDVWorkspace();
    void releaseDVWorkspace();
    QWidget *FLoadingPanel = nullptr;
    QLabel *FLoadingImage = nullptr;
    QLabel *FLoadingLabel = nullptr;
    QLabel *FLoadingPending = nullptr;
    QTimer *FLoadingAnimateTimer = nullptr;
    int FLoadingAnimateTag = 0;
    QTimer *FObjLoadingAnimationTimer = nullptr;
    int FObjLoadingImgIndexOffset = 0;
    QList<void *> FObjLoadingAnimationHandles;
    QWidget *FNotificationBarContainer = nullptr;
    QWidget *FReloadPanel = nullptr;
    TNotificationBar *FReloadBar = nullptr;
    QWidget *FCompatiblePanel = nullptr;
    TNotificationBar *FCompatibleBar = nullptr;
    QPointer<TVFContext> FDVWorkspace;
    bool FRecovered = false;

    void *FChartHandleForColorPalettePicker = nullptr;
    QPointer<QWidget> FColorPalettePicker;
    QPointer<QWidget> FEEMemoPopup;
    QPointer<class TControlFrame> FLastEEMemoPopupControlFrame;
    QPointer<QWidget> FLastEEMemoPopupControl;

    void *FCSFormHandle = nullptr;
    void *FDVContextHandle = nullptr;
    void *FCMFormHandle = nullptr;
    void *FChartsHandle = nullptr;
    void *FParameterCollectionHandle = nullptr;
    void *FDefaultSaveToCloudLocation = nullptr;
    std::function<void *()> FStartScreenSaveLocation;
    QString FExternalFilePath;
    bool FIsOpenSample = false;
    bool FStartScreenShown = true;
    TWorkspaceCloudHeader *FCloudHeader = nullptr;
    bool FPreparingWorkspace = false;
    bool FReopeningWorkspace = false;
    QStringList FTornOffToReopen; // object ids, until the workspace is open
    bool FCanClose = true;
    QString FStatusCap;
    QString FTitleCap;
    std::unique_ptr<TChartsFormSessionInfoSaveLoadManager> FFormSessionInfoSaveLoadManager;
};

// The window opened or activated last; nil when none.
TChartsWorkspaceDesignForm *CurrentWorkspaceDesignForm();

// Opens a new workspace window that shows its start screen; with nil the
// window belongs to no project or cloud holder.
TChartsWorkspaceDesignForm *OpenWorkspaceStartupScreen(TCMHolder *parentHolder);
// A new window that opens a workspace file (empty: a new workspace; with
// isOpenSample the sample); it closes when reading fails.
TChartsWorkspaceDesignForm *OpenNewWorkspaceFormForFile(const QString &path, void *hJumpFollowUpInfo,
                                                        void *defaultSaveToCloudLocation, bool isOpenSample);
// A new window that opens a workspace object.
TChartsWorkspaceDesignForm *OpenNewWorkspaceFormForObject(void *workspaceHandle, void *hJumpFollowUpInfo);
// What the core library asks of the main form: the current workspace window
// shows the file or object; nothing without a current window.
void ActivateOrOpenWorkspaceFile(const QString &path, void *hJumpFollowUpInfo = nullptr);
void ActivateOrOpenWorkspace(void *workspaceHandle, void *hJumpFollowUpInfo = nullptr);
// The designer left in a tear-off window when the program last closed: the
// workspace file opens (or comes forward) and the designer of the object
// with that id opens torn off. A file that is gone opens nothing and says
// nothing.
void ReopenTornOffDesignerOfFile(const QString &path, const QString &objectId, void *hJumpFollowUpInfo);
