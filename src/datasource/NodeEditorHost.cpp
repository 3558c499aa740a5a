/*
 * Shows the query editor and the pipeline editor inside the designer's panels and sees to it that
 * an open one is closed before another takes its place. A request to add or edit first goes
 * through CloseEditorsFor. If there are unsaved changes and the user applies or discards them, the
 * request stops there and is kept as a function; the editor's close event later ends in
 * RunPendingReopen, which makes the request again. What a node needs is fetched in a thread, and
 * the result is used only if the designer and this host are still there.
 */
#include "NodeEditorHost.h"

#include "BaseForm.h"
#include "CCZelmora.h"
#include "CMChartsDataSource.h"
#include "EmbeddedFormEdits.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "QueryNodeEditor.h"
#include "ZelmoraRoutines_LibKor.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QLayout>
#include <QVBoxLayout>

namespace {

// Takes the innermost container the item has: schema, then catalog, then server. The result is
// null when it has none, and the callers then give up.
void *holderOf(const TVTItemNodeObjectEx &item)
{
    if (item.CCSchema)
        return item.CCSchema;
    if (item.CCCatalog)
        return item.CCCatalog;
    return item.CCServer;
}

// Puts child into panel, filling it.
void placeInto(QWidget *child, QWidget *panel)
{
    if (!child || !panel)
        return;
    // The layout is made on first use only; later widgets are added to the one already there.
    if (!panel->layout()) {
        auto *layout = new QVBoxLayout(panel);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
    }
    // Changing the parent hides a widget, which is why show() follows.
    child->setParent(panel, Qt::Widget);
    panel->layout()->addWidget(child);
    child->show();
}

} // namespace

// Answers a reference, so that a factory can be put in by assignment. While it is empty,
// PipelinePrepared opens nothing.
TPipelineNodeEditorFactory &PipelineNodeEditorFactory()
{
    static TPipelineNodeEditorFactory factory;
    return factory;
}

TNodeEditorHost::TNodeEditorHost(TBaseForm *designer, const TPanels &panels, TSite site)
    : QObject(designer), FDesigner(designer), FPanels(panels), FSite(std::move(site))
{
}

TNodeEditorHost::~TNodeEditorHost()
{
    // A job still under way finds the host gone and leaves the cursor alone, so the wait cursor
    // has to be taken back here.
    if (FBusyCursor)
        QApplication::restoreOverrideCursor();
    FreeQueryView();
    // The widget owns the view. Once the widget is gone the plain pointer is stale, and it is
    // cleared so that the call below does not touch it.
    if (!FAggregationPipelineWidget)
        FAggregationPipelineForm = nullptr; // gone with the designer's panels
    FreeAggregationPipelineForm(true);
}

void *TNodeEditorHost::FormService() const
{
    return FSite.FormServiceHandle ? FSite.FormServiceHandle() : nullptr;
}

void *TNodeEditorHost::DataSource() const
{
    return FSite.DataSourceHandle ? FSite.DataSourceHandle() : nullptr;
}

bool TNodeEditorHost::IsEditingEmbeddedForm() const
{
    // The leading :: is needed: inside the class the member of the same name hides the free
    // function.
    return ::IsEditingEmbeddedForm(DataSource());
}

bool TNodeEditorHost::HasUnsavedQueryChanges() const
{
    // The editor's own record as well as the core's flag: the flag is set by
    // a job that may not have run yet, and it is cleared by a cancelled name
    // prompt or a failed save while the text is still unsaved.
    return IsEditingEmbeddedForm() || (FQueryView && FQueryView->HasUnsavedChanges());
}

// ---- Closing before another editor opens --------------------------------------------------------------------

// Either answer but Cancel closes the editor only once its apply or discard
// has run, so the caller stops there and the object asked for is made after
// that close.
int TNodeEditorHost::AskApplyOrDiscardChanges()
{
    const int answer = AskYesNoCancel(Localization::rsDoYouWantToApplyChanges,
                                      Localization::rsFilterApply,
                                      Localization::rsDEDiscard);
    if (answer == mrYes || answer == mrNo) {
        // CloseEditorsFor compares this count before and after asking. The flag alone would not
        // do, since a discard can close the editor and clear the flag again before the question
        // returns.
        ++FApplyOrDiscardAnswers;
        FNeedNewObjectAfterEmbeddedViewClose = true;
    }
    return answer;
}

// Cancelled means that the caller must not go on now, not only that the user chose Cancel. Apply
// and Discard set it too, because the editor is then closed by its own close event. Without
// unsaved changes the editor is freed at once and Cancelled stays as it was.
void TNodeEditorHost::CloseEmbeddedQueryView(bool &Cancelled)
{
    if (!FQueryView)
        return;
    if (HasUnsavedQueryChanges()) {
        switch (AskApplyOrDiscardChanges()) {
        case mrCancel: Cancelled = true; return;
        case mrYes:
            Cancelled = true;
            ApplyQuery();
            return;
        case mrNo:
            Cancelled = true;
            DiscardQuery();
            return;
        default: break;
        }
    }
    FPanels.plQuery->hide();
    FreeQueryView();
}

// Works like CloseEmbeddedQueryView, but goes by the core's flag alone to decide whether to ask.
void TNodeEditorHost::CloseEmbeddedAggregationPipelineView(bool &Cancelled)
{
    if (!FAggregationPipelineForm)
        return;
    if (IsEditingEmbeddedForm()) {
        switch (AskApplyOrDiscardChanges()) {
        case mrCancel: Cancelled = true; return;
        case mrYes:
            Cancelled = true;
            FAggregationPipelineForm->ApplyChanges();
            return;
        case mrNo:
            Cancelled = true;
            FAggregationPipelineForm->DiscardChanges();
            return;
        default: break;
        }
    }
    FPanels.plAggregationPipeline->hide();
    FreeAggregationPipelineForm(true);
}

// Answers true when nothing stands in the way; the caller then goes on itself and reopen is
// dropped. False means either that the user cancelled, or that reopen runs once the editor has
// closed.
bool TNodeEditorHost::CloseEditorsFor(std::function<void()> reopen)
{
    // Set before asking: a discard closes the editor, and runs the reopen,
    // before the question returns.
    std::function<void()> previous = std::exchange(FPendingReopen, std::move(reopen));
    // Put aside together with the previous function, so that both can be restored if this request
    // comes to nothing.
    const bool wasPending = FNeedNewObjectAfterEmbeddedViewClose;
    FNeedNewObjectAfterEmbeddedViewClose = false;
    const int answersBefore = FApplyOrDiscardAnswers;
    bool cancelled = false;
    CloseEmbeddedQueryView(cancelled);
    CloseEmbeddedAggregationPipelineView(cancelled);
    // An equal count means that no Apply or Discard was chosen. If the count went up, for example
    // from 2 to 3, flag and function are left alone: they now belong to this request or have
    // already been used by a close that ran at once.
    if (FApplyOrDiscardAnswers == answersBefore) {
        // Not turned down for later: an earlier answer still waits for its
        // close when this request was cancelled.
        const bool keep = wasPending && cancelled;
        FNeedNewObjectAfterEmbeddedViewClose = keep;
        FPendingReopen = keep ? std::move(previous) : nullptr;
    }
    return !cancelled;
}

// After Apply or Discard this still answers false; closeDesigner then runs when the editor has
// closed and has to start the closing again.
bool TNodeEditorHost::MayDesignerClose(std::function<void()> closeDesigner)
{
    // An editor without unsaved changes simply goes with the designer.
    const bool unsaved =
        (FQueryView && HasUnsavedQueryChanges()) || (FAggregationPipelineForm && IsEditingEmbeddedForm());
    return !unsaved || CloseEditorsFor(std::move(closeDesigner));
}

void TNodeEditorHost::ApplyQuery()
{
    if (FQueryView)
        FQueryView->ApplyChanges();
}

void TNodeEditorHost::DiscardQuery()
{
    if (FQueryView)
        FQueryView->DiscardChanges();
}

// ---- The query editor ---------------------------------------------------------------------------------------

void TNodeEditorHost::AddQueryInDiagram(const TVTItemNodeObjectEx *item)
{
    // A null item stands for the one selected in the source tree.
    TVTItemNodeObjectEx data;
    if (item)
        data = *item;
    else if (!FSite.SelectedSourceItem || !FSite.SelectedSourceItem(data))
        return;
    void *holder = holderOf(data);
    if (!holder)
        return;
    // Once an answered question has closed the editor, the add is made again
    // for the item then selected in the source tree.
    const bool closed = CloseEditorsFor([this] {
        TVTItemNodeObjectEx selected;
        if (!FSite.SelectedSourceItem || !FSite.SelectedSourceItem(selected))
            return;
        if (FSite.AddTreeItemToDiagram)
            FSite.AddTreeItemToDiagram(selected);
        else if (selected.ItemType == itAggregationPipeline)
            AddOrEditAggregationPipelineInDiagram(&selected, nullptr);
        else
            AddQueryInDiagram(&selected);
    });
    if (!closed)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TChartsDataSourceQueryForm *view = OpenQueryView();
    // No node, name or text is passed: the query is new, and only the holder it goes into is
    // known.
    view->PrepareShow(FormService(), DataSource(), nullptr, holder, QString(), QString());
    QApplication::restoreOverrideCursor();
}

void TNodeEditorHost::EditQueryNode(void *node)
{
    if (!node || !FDesigner || !ThreadCenter || !CoreFacade)
        return;
    // On a repeat the whole method runs again, so the node is looked up afresh after the changes
    // were applied or discarded.
    if (!CloseEditorsFor([this, node] { EditQueryNode(node); }))
        return;
    // Read before the thread starts, so that the job works with these copies and does not call
    // into the designer or the host.
    const quint32 formID = FDesigner->FormID();
    void *service = FormService();
    void *dataSource = DataSource();
    QPointer<TNodeEditorHost> host(this);
    ThreadCenter->StartThread([host, formID, service, dataSource, node] {
        void *holder = nullptr;
        QString name;
        QString sql;
        if (!CoreFacade->chartsWorkspaceFormObtainJoinTreeNodeInfo(service, dataSource, node, holder, name, sql))
            return;
        // The job waits until the editor is in place.
        ThreadCenter->Synchronize([host, formID, service, dataSource, node, holder, name, sql] {
            if (!IsFormAlive(formID) || !host)
                return;
            // Another request may have opened a view while this job ran, and OpenQueryView would
            // simply overwrite FQueryView.
            host->FreeQueryView();
            QApplication::setOverrideCursor(Qt::WaitCursor);
            TChartsDataSourceQueryForm *view = host->OpenQueryView();
            view->PrepareShow(service, dataSource, node, holder, name, sql);
            QApplication::restoreOverrideCursor();
        });
    });
}

TChartsDataSourceQueryForm *TNodeEditorHost::OpenQueryView()
{
    auto *view = new TChartsDataSourceQueryForm();
    view->AfterConstruction();
    FQueryView = view;
    placeInto(view, FPanels.plQuery);
    FPanels.plQuery->show();
    FPanels.plGeneral->hide();

    // The snippet frame and the parameter panel come from the view but are shown in panels of the
    // designer, outside the view's own panel.
    FSnippetFrame = view->SnippetManagerFrame();
    placeInto(FSnippetFrame, FPanels.plSnippet);
    if (FSite.SetSnippetPageShown)
        FSite.SetSnippetPageShown(true);
    FParameterPanel = view->ParametersPanel();
    placeInto(FParameterPanel, FPanels.plParameter);
    if (FSite.SetParameterPageShown)
        FSite.SetParameterPageShown(true);
    if (FSite.ShowParameterTabTourHints)
        FSite.ShowParameterTabTourHints();
    view->OnCloseEvent = [this](QObject *sender) { EmbeddedQueryViewClosed(sender); };
    return view;
}

void TNodeEditorHost::FreeQueryView()
{
    if (!FQueryView)
        return;
    TChartsDataSourceQueryForm *view = FQueryView.data();
    // Cleared before the view is touched, so that a call coming back in meanwhile finds no view.
    // Without its close event the view cannot report this as a close by the user.
    FQueryView = nullptr;
    view->OnCloseEvent = nullptr;
    view->hide();
    // It may be inside one of its own handlers: freed once that has ended.
    // Its identifier goes now, so that its jobs find it gone.
    view->RenewFormID();
    view->Release();
}

void TNodeEditorHost::BackToGeneralBody()
{
    FPanels.plGeneral->show();
    // Only the pointer is dropped; the frame is not deleted here.
    FSnippetFrame = nullptr;
    if (FSite.SetSnippetPageShown)
        FSite.SetSnippetPageShown(false);
    FParameterPanel = nullptr;
    if (FSite.SetParameterPageShown)
        FSite.SetParameterPageShown(false);
    if (FSite.HideParameterTabTourHint)
        FSite.HideParameterTabTourHint();
}

void TNodeEditorHost::EmbeddedQueryViewClosed(QObject *sender)
{
    // A late close from a view that has already been replaced must not take down the present one.
    if (sender != FQueryView)
        return;
    FPanels.plQuery->hide();
    BackToGeneralBody();
    FreeQueryView();
    if (FSite.LayoutGeneralBody)
        FSite.LayoutGeneralBody();
    // Comes last, because the repeated request may open a new editor at once and needs the old one
    // gone and the panels settled.
    RunPendingReopen();
}

void TNodeEditorHost::RunPendingReopen()
{
    if (!FNeedNewObjectAfterEmbeddedViewClose)
        return;
    // Flag and function are both taken out before the call. The repeated request goes through
    // CloseEditorsFor again and may set them anew, which must not replace a function that is still
    // running.
    FNeedNewObjectAfterEmbeddedViewClose = false;
    std::function<void()> reopen = std::exchange(FPendingReopen, nullptr);
    if (reopen)
        reopen();
}

// ---- The pipeline editor ------------------------------------------------------------------------------------

void TNodeEditorHost::AddOrEditAggregationPipelineInDiagram(const TVTItemNodeObjectEx *item, void *node)
{
    // The given item comes first. The tree's selection is used only when there is neither item nor
    // node; a node alone leaves hasItem false, and its holder is found later in the thread.
    TVTItemNodeObjectEx data;
    bool hasItem = false;
    if (item) {
        data = *item;
        hasItem = true;
    } else if (!node && FSite.SelectedSourceItem) {
        hasItem = FSite.SelectedSourceItem(data);
    }
    void *holder = nullptr;
    if (hasItem) {
        holder = holderOf(data);
        if (!holder)
            return;
        FJoinTreeCurrentNodeDisplayName.clear();
    }
    if (!hasItem && !node)
        return;
    // An open editor is asked about first, also when a node is opened.
    const TVTItemNodeObjectEx kept = data;
    // Captures a copy of the item, since the caller's pointer may no longer be valid when the
    // editor closes.
    const bool closed = CloseEditorsFor([this, kept, hasItem, node] {
        AddOrEditAggregationPipelineInDiagram(hasItem ? &kept : nullptr, node);
    });
    if (!closed)
        return;
    if (node)
        FJoinTreeCurrentNodeDisplayName = ObtainObjectDisplayName(node);
    if (!FDesigner || !ThreadCenter || !CoreFacade)
        return;

    const quint32 formID = FDesigner->FormID();
    void *service = FormService();
    void *dataSource = DataSource();
    const QString displayName = node ? FJoinTreeCurrentNodeDisplayName : QString();
    QPointer<TNodeEditorHost> host(this);
    // Override cursors stack. The flag lets overlapping jobs share a single one, which the first
    // job to finish takes off.
    if (!FBusyCursor) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        FBusyCursor = true;
    }
    ThreadCenter->StartThread([host, formID, service, dataSource, holder, node, displayName] {
        void *useHolder = holder;
        QString name = displayName;
        void *file = nullptr;
        bool prepared = false;
        // An existing node has its holder looked up, and without one prepared stays false. A new
        // pipeline uses the holder taken from the item.
        if (node) {
            void *nodeHolder = nullptr;
            QString sql;
            if (CoreFacade->chartsWorkspaceFormObtainJoinTreeNodeInfo(service, dataSource, node, nodeHolder, name,
                                                                      sql) &&
                nodeHolder) {
                useHolder = nodeHolder;
                prepared = CoreFacade->chartsWorkspaceFormPrepareJoinTreeAggregationPipelineWithNode(
                    service, dataSource, node, file);
            }
        } else {
            prepared = CoreFacade->chartsWorkspaceFormPrepareNewJoinTreeAggregationPipeline(service, dataSource,
                                                                                            useHolder, file);
        }
        ThreadCenter->Queue([host, formID, prepared, file, useHolder, node, name] {
            // Done before the checks below, so that the cursor also comes back when the designer
            // is gone or the preparation failed. If the host itself is gone, its destructor has
            // already done this.
            if (host && host->FBusyCursor) {
                QApplication::restoreOverrideCursor();
                host->FBusyCursor = false;
            }
            if (!IsFormAlive(formID) || !host)
                return;
            host->PipelinePrepared(prepared, file, useHolder, node, name);
        });
    });
}

void TNodeEditorHost::PipelinePrepared(bool prepared, void *pipelineFile, void *holder, void *node,
                                       const QString &name)
{
    if (!prepared || !pipelineFile || !PipelineNodeEditorFactory())
        return;
    // Two jobs may finish one after the other; the later result replaces the editor the earlier
    // one opened.
    FreeAggregationPipelineForm(true);
    TPipelineNodeEditorView *editor = PipelineNodeEditorFactory()(FDesigner);
    if (!editor)
        return;
    FAggregationPipelineForm = editor;
    FAggregationPipelineWidget = editor->Widget();
    placeInto(editor->Widget(), FPanels.plAggregationPipeline);
    FPanels.plAggregationPipeline->show();
    FPanels.plGeneral->hide();
    editor->OnCloseEvent = [this](TPipelineNodeEditorView *sender) { EmbeddedAggregationPipelineViewClosed(sender); };
    editor->PrepareShow(FormService(), DataSource(), node, holder, node ? name : QString(), pipelineFile,
                        [this, editor] {
                            // The callback may come after this editor was replaced, and its frames
                            // must then not be put into the panels.
                            if (editor != FAggregationPipelineForm)
                                return;
                            FSnippetFrame = editor->SnippetFrame();
                            placeInto(FSnippetFrame, FPanels.plSnippet);
                            FParameterPanel = editor->ParametersPanel();
                            placeInto(FParameterPanel, FPanels.plParameter);
                        });
    // Looks at FSnippetFrame when clicked, so a click before the callback above has placed the
    // frame does nothing.
    editor->OnShowEditorClick = [this] {
        if (FSnippetFrame && FSite.ActivateSnippetPage)
            FSite.ActivateSnippetPage();
    };
    if (FSite.SetSnippetPageShown)
        FSite.SetSnippetPageShown(true);
    if (FSite.SetParameterPageShown)
        FSite.SetParameterPageShown(true);
    if (FSite.ShowParameterTabTourHints)
        FSite.ShowParameterTabTourHints();
}

void TNodeEditorHost::FreeAggregationPipelineForm(bool close)
{
    if (!FAggregationPipelineForm)
        return;
    TPipelineNodeEditorView *editor = FAggregationPipelineForm;
    // Cleared, along with the two handlers, before Close(), so that closing cannot lead back into
    // EmbeddedAggregationPipelineViewClosed and free the editor a second time.
    FAggregationPipelineForm = nullptr;
    editor->OnCloseEvent = nullptr;
    editor->OnShowEditorClick = nullptr;
    if (close)
        editor->Close();
    if (QWidget *widget = editor->Widget()) {
        widget->hide();
        widget->deleteLater(); // the widget owns the view
    } else {
        delete editor;
    }
}

// Takes the same steps in the same order as EmbeddedQueryViewClosed, again with the pending
// request last.
void TNodeEditorHost::EmbeddedAggregationPipelineViewClosed(TPipelineNodeEditorView *sender)
{
    if (sender != FAggregationPipelineForm)
        return;
    FPanels.plAggregationPipeline->hide();
    BackToGeneralBody();
    FreeAggregationPipelineForm(true);
    if (FSite.LayoutGeneralBody)
        FSite.LayoutGeneralBody();
    RunPendingReopen();
}
