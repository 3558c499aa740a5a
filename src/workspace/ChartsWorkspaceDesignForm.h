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

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <functional>

class QLabel;
class QStackedWidget;
class QTimer;
class TCMHolder;
class TChartsWorkspaceDesignForm;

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

    // Notification handlers, called by the notification centre on the
    // posting thread.
    Q_INVOKABLE void OnUndoInfoChanged(QObject *observer, const QString &notificationName, void *subject,
                                       void *ccUserInfo, void *uiUserInfo);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct TOpenRequest;
    void subscribeAfterFetch(const TOpenRequest &request);
    void finishPrepare();
    void failPrepare(bool closeFormIfFetchError);
    void setInterfaceEnabled(bool enabled);
    void removeObservations();
    void savePlacement();
    void UndoInfoChanged(qint32 undoCount, qint32 redoCount, bool modified);

    TCMHolder *FParentHolder;
    QStackedWidget *FPages = nullptr;
    QWidget *FStartScreen = nullptr;
    QWidget *FMainView = nullptr;
    QLabel *FLoadingLabel = nullptr;
    QTimer *FSavePosTimer = nullptr;

    void *FCSFormHandle = nullptr;
    void *FDVContextHandle = nullptr;
    void *FCMFormHandle = nullptr;
    void *FChartsHandle = nullptr;
    void *FParameterCollectionHandle = nullptr;
    void *FDefaultSaveToCloudLocation = nullptr;
    QString FExternalFilePath;
    bool FIsOpenSample = false;
    bool FStartScreenShown = true;
    bool FPreparingWorkspace = false;
    bool FReopeningWorkspace = false;
    bool FCanClose = true;
    qint32 FUndoCount = 0;
    qint32 FRedoCount = 0;
    bool FUndoBegun = false;
    QString FStatusCap;
    QString FTitleCap;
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
