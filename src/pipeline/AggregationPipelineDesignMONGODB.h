// TAggregationPipelineMONGODBForm: the window of one MongoDB aggregation
// pipeline, over a pipeline form service of the core library. Its first tab
// holds the pipeline designer frame, its second the whole pipeline as script
// text (read anew each time the tab is entered). Its commands preview the
// pipeline, stop a running preview, import a pipeline from a "*.js" script
// file and export the script shown.
//
// The data-source designer's pipeline node embeds it. The frame's pane
// sizes and ratios are kept under the pipeline's settings key (under the
// application's key for a pipeline that has none yet).
#pragma once

#include "BaseForm.h"

#include <QString>

#include <functional>

class QAction;
class QTabWidget;
class QToolBar;
class TAggregationPipelineDesignFrame;
class TEEMemo;

class TAggregationPipelineMONGODBForm : public TBaseForm {
    Q_OBJECT
public:
    explicit TAggregationPipelineMONGODBForm(QWidget *AOwner = nullptr);
    ~TAggregationPipelineMONGODBForm() override;

    // Prepares the window for a saved pipeline file (nil: a new pipeline)
    // under the holder; returns at once. proc runs once the frame shows the
    // pipeline.
    void PrepareShowLibKor(void *objectHandle, void *parentHandle, const std::function<void()> &proc);

    void *FCSFormHandle = nullptr;
    // False exactly while there are unsaved edits.
    bool FCanClose = true;
    // Raised after every edit in the frame.
    std::function<void(QObject *sender)> FOnControlChange;
    // Runs just before the service is opened, with FCSFormHandle set.
    std::function<void()> FProcBeforeOpenFormService;

    TAggregationPipelineDesignFrame *PipelineDesignFrame() const { return FPipelineDesignFrame; }
    QTabWidget *PageControl() const { return PageControl1; }
    TEEMemo *ScriptPreviewMemo() const { return FScriptPreviewMemo; }
    QAction *acPreviewAll = nullptr;
    QAction *acPreviewAllWithRefresh = nullptr;
    QAction *acStop = nullptr;
    QAction *acImportQuery = nullptr;
    QAction *acExportQuery = nullptr;

    // Commands, also for tests.
    void PreviewExecute(bool refreshSource);
    void ImportScriptFile(const QString &path);
    bool ExportScriptFile(const QString &path, QString &error);
    void RefreshScriptPreview();
    void UpdateActionStates();
    void SaveLayoutToRegistry();
    void LoadLayoutFromRegistry();
    QString LayoutKey() const;

    // The import question (stage count found): 1 inserts them, 0 replaces
    // the pipeline, -1 cancels. Replaceable for tests.
    static std::function<int(int count)> &AskImportStages();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FrameControlChange();
    void PageControl1Change();

    QString FRegKey;
    bool FIsProcessing = false;
    QToolBar *ActionToolBar1 = nullptr;
    QTabWidget *PageControl1 = nullptr;
    TAggregationPipelineDesignFrame *FPipelineDesignFrame = nullptr;
    TEEMemo *FScriptPreviewMemo = nullptr;
    QWidget *tsScriptPreview = nullptr;
};
