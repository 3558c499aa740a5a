// TNodeEditorHost: the data-source designer's side of its node editors.
// A join-tree node that is not a plain table is edited in a node editor:
// - a query (a new one on a connection, database or schema, or an existing
//   Query node) in the query editor, embedded in the designer's query body;
// - an aggregation pipeline (new, or an existing AggregationPipeline node)
//   in the pipeline editor, embedded in the pipeline body.
// While an editor is open it replaces the general body, and its snippet
// frame and parameter panel are shown in the designer's right pane.
//
// Only one editor is open at a time. Before another opens, the open one is
// closed; while it holds unsaved changes the user is asked first
// ("Do you want to apply changes?": Apply, Discard, Cancel). Cancel keeps
// everything as it was; Apply and Discard close the editor through its own
// close event, after which the request that was turned down is made again.
// This holds for opening an existing node too: an editor's unsaved text is
// never dropped without the question.
//
// Main thread only, except the jobs it starts, which come back through the
// thread centre and check that the designer still lives first.
#pragma once

#include "ChartsDataSourceDesignTypes.h"
#include "QueryNodeEditor.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// The pipeline node editor, a window of its own; the host reaches it
// through this interface and the factory below, which the program sets
// once the editor is there. Without a factory no pipeline editor opens.
class TPipelineNodeEditorView {
public:
    virtual ~TPipelineNodeEditorView() = default;
    // The editor's widget, which owns the view: freeing it frees the view.
    virtual QWidget *Widget() = 0;
    // ready runs once the editor's content is loaded.
    virtual void PrepareShow(void *formService, void *dataSource, void *node, void *holder, const QString &name,
                             void *pipelineFile, const std::function<void()> &ready) = 0;
    virtual void ApplyChanges() = 0;
    virtual void DiscardChanges() = 0;
    virtual void Close() = 0;
    virtual QWidget *ParametersPanel() = 0;
    // The hosted pipeline window's snippet frame; null before it is ready.
    virtual QWidget *SnippetFrame() = 0;
    // Raised after a successful save and after a discard.
    std::function<void(TPipelineNodeEditorView *sender)> OnCloseEvent;
    // Raised when the user asks for the editor side pane.
    std::function<void()> OnShowEditorClick;
};
using TPipelineNodeEditorFactory = std::function<TPipelineNodeEditorView *(QWidget *owner)>;
TPipelineNodeEditorFactory &PipelineNodeEditorFactory();

class TNodeEditorHost : public QObject {
    Q_OBJECT
public:
    // The designer's bodies and right-pane panels the editors are shown in.
    struct TPanels {
        QWidget *plGeneral = nullptr;
        QWidget *plQuery = nullptr;
        QWidget *plAggregationPipeline = nullptr;
        QWidget *plSnippet = nullptr;
        QWidget *plParameter = nullptr;
    };
    // What the host asks of its designer. Unset members do nothing.
    struct TSite {
        std::function<void *()> FormServiceHandle;
        std::function<void *()> DataSourceHandle;
        // The data of the selected source-tree item; false when none.
        std::function<bool(TVTItemNodeObjectEx &item)> SelectedSourceItem;
        // Adds a source-tree item to the data source (the designer's drop of
        // an item); without it the host opens the editor of a query or
        // pipeline item itself.
        std::function<void(const TVTItemNodeObjectEx &item)> AddTreeItemToDiagram;
        std::function<void(bool shown)> SetSnippetPageShown;
        std::function<void(bool shown)> SetParameterPageShown;
        std::function<void()> ActivateSnippetPage;
        std::function<void()> ShowParameterTabTourHints;
        std::function<void()> HideParameterTabTourHint;
        // Lays the general body out again (its resize handler).
        std::function<void()> LayoutGeneralBody;
    };

    TNodeEditorHost(TBaseForm *designer, const TPanels &panels, TSite site);
    ~TNodeEditorHost() override;

    // Opens the query editor for a new query under the item's holder (its
    // schema, else its database, else its connection); item null: the
    // selected source-tree item.
    void AddQueryInDiagram(const TVTItemNodeObjectEx *item);
    // Opens the query editor on an existing Query node.
    void EditQueryNode(void *node);
    // Opens the pipeline editor for a new pipeline under the item's holder,
    // or for the given pipeline node.
    void AddOrEditAggregationPipelineInDiagram(const TVTItemNodeObjectEx *item, void *node);
    // Close an editor, asking first while it holds unsaved changes; Cancelled
    // becomes true when it stays open. Called one after the other with one
    // flag; the caller stops when the flag is set.
    void CloseEmbeddedQueryView(bool &Cancelled);
    void CloseEmbeddedAggregationPipelineView(bool &Cancelled);
    // Before the designer itself closes: true when no editor holds unsaved
    // changes. Otherwise the user is asked as above; Cancel keeps everything,
    // and after Apply or Discard closeDesigner runs once the editor closed.
    bool MayDesignerClose(std::function<void()> closeDesigner);
    // The designer's save and discard commands.
    void ApplyQuery();
    void DiscardQuery();

    // The join diagram's add of a source-tree item, for the add that is
    // made again after an answered question.
    void SetAddTreeItemToDiagram(std::function<void(const TVTItemNodeObjectEx &item)> add)
    {
        FSite.AddTreeItemToDiagram = std::move(add);
    }

    bool isQueryEditorOpen() const { return FQueryView != nullptr; }
    bool isAggregationPipelineEditorOpen() const { return FAggregationPipelineForm != nullptr; }
    // Either editor: adding tables is refused meanwhile.
    bool isEmbeddedEditorOpen() const { return isQueryEditorOpen() || isAggregationPipelineEditorOpen(); }
    TChartsDataSourceQueryForm *QueryView() const { return FQueryView; }
    TPipelineNodeEditorView *AggregationPipelineForm() const { return FAggregationPipelineForm; }
    QWidget *SnippetFrame() const { return FSnippetFrame; }
    QWidget *ParameterPanel() const { return FParameterPanel; }
    QString JoinTreeCurrentNodeDisplayName() const { return FJoinTreeCurrentNodeDisplayName; }
    bool NeedNewObjectAfterEmbeddedViewClose() const { return FNeedNewObjectAfterEmbeddedViewClose; }

private:
    // The apply-or-discard question of an editor with unsaved changes; on
    // Apply or Discard the new object waits for the editor's close.
    int AskApplyOrDiscardChanges();
    void EmbeddedQueryViewClosed(QObject *sender);
    void EmbeddedAggregationPipelineViewClosed(TPipelineNodeEditorView *sender);
    // Steps shared by a new and an existing query: the editor in place.
    TChartsDataSourceQueryForm *OpenQueryView();
    void FreeQueryView();
    void FreeAggregationPipelineForm(bool close);
    void PipelinePrepared(bool prepared, void *pipelineFile, void *holder, void *node, const QString &name);
    void BackToGeneralBody();
    // Asks about unsaved changes of the open editor; false when cancelled
    // or when an answer closes the editor later (then reopen runs after).
    bool CloseEditorsFor(std::function<void()> reopen);
    bool HasUnsavedQueryChanges() const;
    bool IsEditingEmbeddedForm() const;
    void *FormService() const;
    void *DataSource() const;
    void RunPendingReopen();

    QPointer<TBaseForm> FDesigner;
    TPanels FPanels;
    TSite FSite;
    // Guarded: the designer's panels, and the editors in them, may go
    // before the host does.
    QPointer<TChartsDataSourceQueryForm> FQueryView;
    TPipelineNodeEditorView *FAggregationPipelineForm = nullptr;
    QPointer<QWidget> FAggregationPipelineWidget;
    bool FNeedNewObjectAfterEmbeddedViewClose = false;
    // What to do again once the editor has closed after Apply or Discard.
    std::function<void()> FPendingReopen;
    int FApplyOrDiscardAnswers = 0;
    QPointer<QWidget> FSnippetFrame;
    QPointer<QWidget> FParameterPanel;
    QString FJoinTreeCurrentNodeDisplayName;
    bool FBusyCursor = false;
};
