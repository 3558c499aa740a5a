// The working area of the aggregation pipeline window: the stage diagram on
// top, and below it one stage area that follows the diagram's selection:
// the Source node (source collection, sample options, sample preview), a
// stage (input preview, stage editor, output preview), the Output node
// (the whole pipeline's preview) or the Options node (the run options, in
// the core library's property panel). A guide stands in for the stage area
// until the first selection arrives.
//
// The pipeline, its stages and every preview result belong to the core
// library's pipeline form service; the frame shows them, hands the user's
// edits to it and follows its notifications, whose work it queues to the
// main thread. Queued work checks first that the window still lives.
#pragma once

#include "AggregationPipelinePaneStates.h"
#include "AggregationPipelineStageStates.h"
#include "SnippetManagerFrame.h"

#include <QPointer>
#include <QWidget>

#include <atomic>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QStackedWidget;
class QToolButton;
class TAggregationPipelineStageDiagram;
class TControlFrame;
class TDataEditFrame;
class TEEAutoCompleteMemo;
class TEEMemo;
class QKeyEvent;
class TFilterNestedListFrame;
class TProjectionNestedListFrame;
class TSortNestedListFrame;
class QVBoxLayout;

class TAggregationPipelineDesignFrame : public QWidget {
    Q_OBJECT
public:
    TAggregationPipelineDesignFrame(QWidget *owner, quint32 parentFormID);
    ~TAggregationPipelineDesignFrame() override;

    // Binds the frame to the form service; the option lists are fetched in
    // the background and ready runs once the frame shows the pipeline.
    void PrepareShow(void *formService, void *holder, const std::function<void()> &ready);
    // Colours the guide and the stage area for the theme of the options.
    void ApplyTheme();
    // The cursor the diagram shows for one of its cursor codes past the
    // four it maps itself.
    static QCursor DiagramCursor(int code);
    // The point size the diagram's text takes from the interface font.
    static int DiagramFontSize(const QFont &font);
    // Shows the pipeline's source options and rebuilds the stage states.
    void ObjectToControl();
    // Whole-pipeline preview; done runs when the worker has finished.
    void PreviewExecute(bool refreshSource, const std::function<void()> &done);
    // Runs the whole pipeline over every document of the collection, fresh
    // from the server, whatever the sample chosen for previews; the sample
    // stays as it was.
    void RunAll(const std::function<void()> &done);
    void PreviewIndex(qint32 index);
    // A node's own preview button: the node becomes the selection, so that
    // what the run gives for it is shown when the run ends.
    void PreviewNode(qint32 index);
    bool IsProcessing() const { return FIsProcessing; }
    // Stops the running preview between stages; a stop asked for before the
    // core library has started the run is passed on once it has.
    void StopPreview();

    std::function<void(QObject *sender)> OnControlChange;
    // Raised after the Text button has opened a stage's script editor.
    std::function<void(QObject *sender)> OnShowEditorClickCallback;

    // Questions, replaceable for tests. The preview-options question answers
    // 6 (Apply), 7 (Discard) or 2 (Cancel); the delete question 1 to delete.
    std::function<int()> AskApplyPreviewOptions;
    std::function<int(const QString &message)> AskDeleteStage;

    // Parts reached by the window and by tests.
    TAggregationPipelineStageStates &StageStates() { return FStates; }
    // The "outdated" mark over the selected stage's output rows.
    QLabel *OutputOutdatedLabel() const { return FOutput.Outdated; }
    QLabel *OutputOutdatedPicture() const { return FOutput.OutdatedPicture; }
    // The selected stage's output record label ("Document n of m").
    QLabel *OutputRecordLabel() const { return FOutput.Record; }
    TAggregationPipelinePaneStates &PaneStates() { return FPanes; }
    TAggregationPipelineStageDiagram *Diagram() const { return FDiagram; }
    TEEMemo *ScriptEditorMemo() const;
    // The code-snippet side panel at the right: the snippets of the local
    // project that fit MongoDB, inserted into the stage script editor.
    QWidget *PanelSnippet() const { return plSnippet; }
    TSnippetManagerFrame *SnippetManagerFrame() const { return FSnippetManagerFrame; }
    // The script editor's right-click menu.
    QMenu *ScriptEditorMenu() const { return PopupMemoRightClick; }
    void ApplySnippetPanel(bool shown);
    Q_INVOKABLE void OnProjectObjectListCached(QObject *, const QString &, void *subject, void *ccUserInfo, void *);
    QComboBox *SampleModeBox() const { return cbSampleMode; }
    QComboBox *SourceCollectionBox() const { return cbSourceColl; }
    QToolButton *BuilderButton() const { return btBuilderPanel; }
    QToolButton *TextButton() const { return btEditorPanel; }
    QLineEdit *StageValueEdit() const { return edStageValue; }
    TFilterNestedListFrame *FilterBuilder() const { return FFilterNestedListFrame; }
    TProjectionNestedListFrame *ProjectionBuilder() const { return FProjectionNestedListFrame; }
    TSortNestedListFrame *SortBuilder() const { return FSortNestedListFrame; }
    QWidget *ScriptPanel() const { return PanelStageScriptClient; }
    // The builder button: the stage's builder, or, for a script the builder
    // cannot show, its message (and text mode stays).
    void ShowBuilderClicked();
    // A builder's edit becomes the selected stage's script.
    void BuilderChanged(QObject *builder);
    QLineEdit *SampleSizeEdit() const { return edSampleSize; }
    qint32 CurrentSelectedStage() const { return FCurrentSelectedStage; }
    QSplitter *MainSplitter() const { return FMainSplitter; }
    QSplitter *StageSplitter() const { return FStageSplitter; }
    QSplitter *SourceSplitter() const { return FSourceSplitter; }
    TDataEditFrame *SamplePreviewGrid() const { return FSample.Grid; }
    TDataEditFrame *InputPreviewGrid() const { return FInput.Grid; }
    TDataEditFrame *OutputPreviewGrid() const { return FOutput.Grid; }
    TDataEditFrame *PipelineOutputGrid() const { return FPipelineOutput.Grid; }
    // The sample options were confirmed (or unchanged): a preview may start.
    bool ConfirmPreviewOptions();
    // Deletes stage index after asking; nothing with one stage or none.
    void DeleteStage(qint32 index);
    // The options property panel posts an edit it still holds.
    void PostPendingChanges();
    // The options property panel; nil until the Options node is first shown.
    TControlFrame *OptionsPanel() const { return FControlFrame; }

    // Notification handlers: each queues its work to the main thread.
    Q_INVOKABLE void OnCMAggregationPipelineFormStageInserted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormPreviewStarted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormPreviewCompleted(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormStageControlUpdated(QObject *, const QString &, void *, void *,
                                                                    void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormStagePreviewClicked(QObject *, const QString &, void *, void *,
                                                                    void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormStageSelectionChanged(QObject *, const QString &, void *, void *,
                                                                      void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormPreviewStageCompleted(QObject *, const QString &, void *, void *,
                                                                      void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormStageMQLUpdated(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormDeleteKeyPressed(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormStageOrderChanged(QObject *, const QString &, void *, void *, void *);
    Q_INVOKABLE void OnCMAggregationPipelineFormModified(QObject *, const QString &, void *, void *, void *);

    // The main-thread steps of the notifications.
    void StageInserted(qint32 index);
    void PreviewStarted();
    void RunEnded();
    void SelectionChanged(qint32 selection);
    void StageResult(qint32 index, const QString &message);
    void StageMoved(qint32 from, qint32 to);
    void DeleteKeyPressed();
    void ReportChange();
    // Space, End, Home, Up, Down and Delete, and Ctrl+A without Alt, go to
    // the stage builder that shows and whose list has the focus; true when
    // one took the key. The frame previews the keys typed inside it.
    bool FormKeyDown(QKeyEvent *event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TSide {
        TDataEditFrame *Grid = nullptr;
        QLabel *NoPreview = nullptr;
        QPlainTextEdit *Memo = nullptr;
        QLabel *OutdatedPicture = nullptr;
        QLabel *Outdated = nullptr;
        QLabel *Record = nullptr;
    };
    // The outdated picture and "Preview Outdated" shown or hidden together.
    static void ShowOutdated(TSide &side, bool shown);
    void BuildSplitters(QVBoxLayout *layout);
    void BuildDiagram();
    void BuildTutorialPage();
    void BuildBottomPane();
    void BuildBottomHeader(QVBoxLayout *bottom);
    void BuildBottomPages(QVBoxLayout *bottom);
    void ConnectPaneButtons();
    QWidget *MakePreviewPane(const QString &title, TSide &side, QToolButton **focusButton);
    void BuildSourcePage(QWidget *page);
    void BuildStagePage(QWidget *page);
    void ShowSide(TSide &side, qint32 code, void *handle, const QString &message, bool outdated);
    void LoadGrid(TSide &side, void *handle);
    void RefreshRecordLabel(TSide &side);
    void BuildGridMenus(TDataEditFrame *grid);
    void ShowSelectedStage();
    // The filter, projection and sort builders of match, project and sort
    // stages (AggregationPipelineStageEditor.cpp).
    void BuildStageBuilders(QVBoxLayout *stageLayout);
    void BuildScriptEditorMenu();
    void PopupRightClickPopup();
    void PrepareStageBuilders(void *holder);
    // Why the stage's builder cannot show its script; empty when it can.
    QString BuilderMessage(qint32 stage, quint32 *kind = nullptr, void **list = nullptr);
    // The source collection's fields go to the builder of kind; then the
    // selected stage, when it is of that kind, opens its list in it.
    void RefreshBuilderFieldList(quint32 kind);
    // The builder of kind opens the stage's list.
    void OpenStageList(quint32 kind, void *list);
    void ShowPanes();
    // The property panel over the root that the design form names.
    void CreateOptionPanel();
    void ApplyPaneStates();
    void SetControlsEnabled(bool enabled);
    void DetachGrids();
    // The selected stage's script becomes mql, and its builder follows.
    void WriteStageMQL(const QString &mql);
    // Marks the selected stage's output, and what follows it, outdated.
    void StageEdited();
    void StartPreview(bool refreshSource, qint32 upToStage, const std::function<void()> &done,
                      bool allDocuments = false);
    void Queue(std::function<void(TAggregationPipelineDesignFrame *)> step);
    TStagePreviewSource PreviewSource() const;
    void FetchOptionLists(void *holder, const std::function<void()> &ready);

    void CollectionChanged();
    void SampleModeSelected();
    void SampleSizeChanged();
    void OperatorChanged();
    void ScriptModified();
    void StageValueChanged();

    quint32 FParentFormID = 0;
    void *FCSFormHandle = nullptr;
    bool FIsProcessing = false;
    bool FStopRequested = false;
    bool FLoading = false;
    qint32 FCurrentSelectedStage = -100;
    qint32 FSampleMode = 0;
    qint32 FSampleSize = 0;
    TAggregationPipelineStageStates FStates;
    // Inserts the service told of (on its thread), and how many of them the
    // stage states counted when they were last rebuilt from the pipeline.
    std::atomic<quint64> FInsertsNotified{0};
    quint64 FInsertsShown = 0;
    TAggregationPipelinePaneStates FPanes;

    TAggregationPipelineStageDiagram *FDiagram = nullptr;
    QSplitter *FMainSplitter = nullptr;
    QStackedWidget *FStack = nullptr;
    QWidget *plTutorial = nullptr;
    QWidget *plBottom = nullptr;
    QStackedWidget *FBottomStack = nullptr;
    QWidget *plSourceMainPanel = nullptr;
    QWidget *plStagesPanel = nullptr;
    QWidget *plOutputMainPanel = nullptr;
    QWidget *plOptionMainPanel = nullptr;
    QWidget *plOptionPanel = nullptr;
    TControlFrame *FControlFrame = nullptr;
    QLabel *laStageValue = nullptr;
    QToolButton *btPreview = nullptr;
    QToolButton *btLeftPanel = nullptr;
    QToolButton *btBottomPanel = nullptr;
    QToolButton *btRightPanel = nullptr;
    QComboBox *cbSourceColl = nullptr;
    QComboBox *cbSampleMode = nullptr;
    QLineEdit *edSampleSize = nullptr;
    QSplitter *FSourceSplitter = nullptr;
    QWidget *plSourcePreviewMainPanel = nullptr;
    QSplitter *FStageSplitter = nullptr;
    QWidget *plStageInputPanel = nullptr;
    QWidget *plStagePanel = nullptr;
    QWidget *plStageOutputPanel = nullptr;
    QToolButton *btStageInputFocusMode = nullptr;
    QToolButton *btStageBottomFocusMode = nullptr;
    QToolButton *btStageOutputFocusMode = nullptr;
    QComboBox *cbStageOptions = nullptr;
    QToolButton *btBuilderPanel = nullptr;
    QToolButton *btEditorPanel = nullptr;
    QWidget *PanelStageScriptClient = nullptr;
    QWidget *plLabelEditMainPanel = nullptr;
    QLabel *laDescriptor = nullptr;
    QLineEdit *edStageValue = nullptr;
    QWidget *plFilter = nullptr;
    QWidget *plProjection = nullptr;
    QWidget *plSort = nullptr;
    TFilterNestedListFrame *FFilterNestedListFrame = nullptr;
    TProjectionNestedListFrame *FProjectionNestedListFrame = nullptr;
    TSortNestedListFrame *FSortNestedListFrame = nullptr;
    void *FHolder = nullptr;
    TEEAutoCompleteMemo *FScriptEditorMemo = nullptr;
    QMenu *PopupMemoRightClick = nullptr;
    QSplitter *SplitterSnippet = nullptr;
    QWidget *plSnippet = nullptr;
    // A host may take the panel into a pane of its own and free it there.
    QPointer<TSnippetManagerFrame> FSnippetManagerFrame;
    TSide FSample;
    TSide FInput;
    TSide FOutput;
    TSide FPipelineOutput;
};
