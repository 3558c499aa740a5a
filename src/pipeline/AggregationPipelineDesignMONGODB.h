// TAggregationPipelineMONGODBForm: the window of one MongoDB aggregation
// pipeline, over a pipeline form service of the core library. Its first tab
// holds the pipeline designer frame, its second the whole pipeline as script
// text (read anew each time the tab is entered). Its commands preview the
// pipeline, stop a running preview, import a pipeline from a "*.js" script
// file and export the script shown.
//
// It is a designer window: Save (Ctrl+S) saves the pipeline through the
// designer base, asking a new pipeline's name (a pipeline is a file: never
// the statement preview), and closing it with unsaved changes asks whether
// to save them.
//
// The data-source designer's pipeline node embeds it, with Save hidden:
// the node saves the pipeline into the data source itself. The frame's pane
// sizes and ratios are kept under the pipeline's settings key (under the
// application's key for a pipeline that has none yet).
#pragma once

#include "CMAggregationPipelineDesignForm_MONGODB.h"
#include "DesignDockableBaseForm.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class TNotificationBar;
class QMenu;
class QMenuBar;
class QTabWidget;
class QToolBar;
class TAggregationPipelineDesignFrame;
class TEEMemo;

class TAggregationPipelineMONGODBForm : public TDesignDockableBaseForm {
    Q_OBJECT
public:
    explicit TAggregationPipelineMONGODBForm(QWidget *AOwner = nullptr);
    ~TAggregationPipelineMONGODBForm() override;

    // Prepares the window for a saved pipeline file (nil: a new pipeline)
    // under the holder; returns at once. AProc runs once the frame shows
    // the pipeline.
    void PrepareShowLibkor(libkorInterface::TCCConnType connType, void *objectHandle, void *parentHandle,
                           bool isDuplicate, void *JumpFollowUpInfoHandle, TPrepareDoneProc AProc = {}) override;

    // The embedding node reads the service and sets the unsaved state; the
    // latter is false exactly while there are unsaved edits.
    using TLibkorBaseForm::FCSFormHandle;
    using TLibkorBaseForm::FCanClose;
    // Raised after every edit in the frame.
    std::function<void(QObject *sender)> FOnControlChange;
    // The Text button's opening of a stage's script editor, passed on when
    // the snippet panel is not the window's own.
    std::function<void(QObject *sender)> FOnShowEditorClickCallback;
    // Runs just before the service is opened, with FCSFormHandle set.
    std::function<void()> FProcBeforeOpenFormService;
    // Whether the window keeps jump information and its object may be
    // auto-saved; handed to the core form object as the window prepares.
    bool FSupportJump = true;
    bool FSupportAutoSave = true;

    TAggregationPipelineDesignFrame *PipelineDesignFrame() const { return FPipelineDesignFrame; }
    QTabWidget *PageControl() const { return PageControl1; }
    QToolBar *ToolBar() const { return ActionToolBar1; }
    TEEMemo *ScriptPreviewMemo() const { return FScriptPreviewMemo; }
    QAction *acSave = nullptr;
    QAction *acPreviewAll = nullptr;
    QAction *acPreviewAllWithRefresh = nullptr;
    QAction *acStop = nullptr;
    QAction *acImportQuery = nullptr;
    QAction *acExportQuery = nullptr;
    // A host that keeps the pipeline elsewhere takes "Export Query" away on
    // every page.
    void SetExportQueryHidden(bool hidden)
    {
        FExportQueryHidden = hidden;
        UpdateActionStates();
    }
    // The main menu's commands (AggregationPipelineWindowCommands.cpp).
    QMenuBar *ActionMainMenuBar = nullptr;
    QAction *acNew = nullptr;
    QAction *acSaveAs = nullptr;
    QAction *acClose = nullptr;
    QAction *acCopy = nullptr;
    QAction *acPaste = nullptr;
    QAction *acFind = nullptr;
    QAction *acFindNext = nullptr;
    QAction *acReplace = nullptr;
    QAction *acZoomIn = nullptr;
    QAction *acZoomOut = nullptr;
    QAction *acZoomReset = nullptr;
    QAction *acRun = nullptr;
    QAction *acExplain = nullptr;
    QAction *acExportOneResult = nullptr;
    QAction *acCodeSnippet = nullptr;
    QAction *acNextWindow = nullptr;
    QAction *acBringToFront = nullptr;
    QAction *acHelp = nullptr;
    QAction *acOfficialDoc = nullptr;
    // The windows acNew opened, for tests.
    TAggregationPipelineMONGODBForm *LastNewWindow() const { return FLastNewWindow; }

    // Commands, also for tests.
    void PreviewExecute(bool refreshSource);
    void RunExecute();
    // Asks the server how it would run the pipeline, on a worker; the reply
    // (or why there is none) shows on the Message tab. Stop ends the wait.
    void ExplainExecute();
    // Shows or hides the snippet side panel and keeps the choice.
    void CodeSnippetExecute(bool shown);
    // The embedding node has no snippet panel.
    void HidePanelSnippet();
    void StopExecute();
    QPlainTextEdit *MessageMemo() const { return meMsg; }
    QWidget *MessageTab() const { return tsMessage; }
    // The "modified on server" bar and its Reload button.
    TNotificationBar *ReloadBar() const { return FNotificationBar; }
    void NotificationBarReloadClick();
    Q_INVOKABLE void OnZelmoraCloudFileUpdated(QObject *, const QString &, void *, void *, void *);
    void acNewExecute();
    // The page of the online documentation for this pipeline's server.
    QString OfficialDocURL() const;
    // The script editor Find, Replace and the zoom act on: the Script
    // Preview's on that tab, else the selected stage's.
    TEEMemo *ActiveScriptMemo() const;
    void ShowFindBar(bool replace);
    // Return there finds or replaces the next match.
    bool SearchBarHasFocus() const;
    bool FindNextInScript();
    void ReplaceNextInScript();
    // Writes the rows the selected stage (or the output) shows as CSV.
    bool ExportOneResult(const QString &path, QString &error);
    // The dataset the selected stage's output shows; nil when none.
    void *SelectedResultDataset() const;
    void ImportScriptFile(const QString &path);
    bool ExportScriptFile(const QString &path, QString &error);
    void RefreshScriptPreview();
    void UpdateActionStates();
    void SaveLayoutToRegistry();
    void LoadLayoutFromRegistry();
    // Empty when the pipeline keeps no layout.
    QString LayoutKey() const;

    // The import question (stage count found): 1 inserts them, 0 replaces
    // the pipeline, -1 cancels. Replaceable for tests.
    static std::function<int(int count)> &AskImportStages();

    void SetupSaveMessages() override;
    libkorInterface::TCMObjectType GetDesignObjectType() override
    {
        return libkorInterface::AggregationPipelineFile_MONGODB;
    }
    // Shows the service's pipeline without taking it for an edit.
    void ObjectToControl() override;
    // An options edit still waiting in the property panel goes in first.
    void PostPendingChanges() override;

protected:
    void FormCloseQuery(bool &CanClose) override { DesignFormCloseQuery(CanClose); }
    void FormClose(TCloseAction &Action) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FrameControlChange();
    void FrameShowEditorClick();
    void PageControl1Change();
    void CreateMainMenu();
    void CreateActions();
    void BuildMenuBar();
    void ApplyToolBarPictures();
    void BuildSearchBar();
    void ConnectActions();

    bool FExportQueryHidden = false;
    QLineEdit *edFind = nullptr;
    QLineEdit *edReplace = nullptr;
    QWidget *plSearchBar = nullptr;
    void *FParentHandle = nullptr;
    QPointer<TAggregationPipelineMONGODBForm> FLastNewWindow;
    // The core form object of the window's service.
    std::unique_ptr<TCMAggregationPipelineDesignForm_MONGODB> FCMForm;

    QString FRegKey;
    bool FIsProcessing = false;
    bool FExplaining = false;
    // Counts the explains begun: an answer, or a repeated Stop, that belongs
    // to an earlier one is not this one's.
    quint64 FExplainRun = 0;
    bool FSnippetPanelHidden = false;
    void ApplySnippetPanel();
    QWidget *tsMessage = nullptr;
    QPlainTextEdit *meMsg = nullptr;
    TNotificationBar *FNotificationBar = nullptr;
    QToolBar *ActionToolBar1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TAggregationPipelineDesignFrame *FPipelineDesignFrame = nullptr;
    TEEMemo *FScriptPreviewMemo = nullptr;
    QWidget *tsScriptPreview = nullptr;
};
