#include "AggregationPipelineNodeEditor.h"

#include "AggregationPipelineDesignMONGODB.h"
#include "CCCallback.h"
#include "CCZelmora.h"
#include "CCZelmoraPipelineStages.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "ChartsAutoCompleteKeywords.h"
#include "ChartsParameterEmptyPanel.h"
#include "ChartsParameterTree.h"
#include "AggregationPipelineDesignFrame.h"
#include "EmbeddedFormEdits.h"
#include "FilterNestedListFrame.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "QueryNodeEditor.h"
#include "ThemeColors.h"
#include "ZelmoraThreadCenter.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QToolBar>
#include <QPushButton>
#include <QVBoxLayout>

using namespace libkorInterface;

TAggregationPipelineNodeEditor::TAggregationPipelineNodeEditor(QWidget *owner) : QWidget(owner)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool dark = CurrentTheme() == themeDark;
    // The path line, the client area and the hosted window sit on the
    // window colour; the button row keeps the dialog colour.
    const QColor windowColour = dark ? QColor(40, 40, 40) : ColorToQColor(clWindow);
    auto *top = new QWidget(this);
    top->setObjectName(QStringLiteral("plTop"));
    top->setFixedHeight(41);
    PaintWindowBackground(top, windowColour);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(12, 13, 12, 0);
    laPath = new QLabel(top);
    laPath->setObjectName(QStringLiteral("laPath"));
    topLayout->addWidget(laPath, 1, Qt::AlignTop);
    layout->addWidget(top);
    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("plClient"));
    PaintWindowBackground(client, windowColour);
    auto *clientLayout = new QVBoxLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(client, 1);
    FForm = TBaseForm::Create<TAggregationPipelineMONGODBForm>(this);
    // The node saves the pipeline into the data source: the window's own
    // saving stays out of reach, and so does its menu bar, whose File menu
    // would write a pipeline file that the node never reads.
    for (QAction *action : {FForm->acSave, FForm->acSaveAs})
        action->setVisible(false);
    // Running and explaining belong to the designer's preview, and the
    // pipeline is exported with the data source, not as a script of its own;
    // without Run there is no result of the window's own to export either.
    for (QAction *action : {FForm->acRun, FForm->acExplain, FForm->acExportOneResult})
        action->setVisible(false);
    FForm->SetExportQueryHidden(true);
    FForm->ActionMainMenuBar->hide();
    FForm->FSupportJump = false;
    FForm->FSupportAutoSave = false;
    FForm->HidePanelSnippet();
    FForm->setParent(client, Qt::Widget);
    clientLayout->addWidget(FForm);
    PaintWindowBackground(FForm, windowColour);
    // A tool bar fills itself with the button colour.
    QPalette barColours = FForm->ToolBar()->palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button})
        barColours.setColor(role, windowColour);
    FForm->ToolBar()->setPalette(barColours);
    FForm->ToolBar()->setAutoFillBackground(true);
    // The hosted window is a dialog of its own, which would swallow Return
    // for want of a default button: the editor's default button takes it.
    FForm->installEventFilter(this);
    FFormID = FForm->FormID();
    plParameters = new QWidget(this);
    plParameters->setObjectName(QStringLiteral("plParameters"));
    plParameters->setFixedWidth(200);
    auto *parametersLayout = new QVBoxLayout(plParameters);
    parametersLayout->setContentsMargins(0, 0, 0, 0);
    FParameterTree = new TChartsParameterTreeFrame(plParameters);
    FParameterTree->setObjectName(QStringLiteral("vtParameters"));
    parametersLayout->addWidget(FParameterTree);
    FParameterTree->SetEditor(FForm->PipelineDesignFrame()->ScriptEditorMemo());
    middle->addWidget(plParameters);
    layout->addLayout(middle, 1);
    auto *separator = new QWidget(this);
    separator->setObjectName(QStringLiteral("plSeparator"));
    separator->setFixedHeight(1);
    PaintWindowBackground(separator, dark ? QColor(80, 80, 80) : QColor(227, 227, 227));
    layout->addWidget(separator);
    auto *bottom = new QWidget(this);
    bottom->setObjectName(QStringLiteral("plBottom"));
    bottom->setFixedHeight(40);
    if (dark)
        PaintWindowBackground(bottom, QColor(64, 64, 64));
    auto *buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 8, 8, 7);
    buttons->setSpacing(8);
    buttons->addStretch();
    btApply = new QPushButton(Localization::rsSavePipeline, bottom);
    btApply->setObjectName(QStringLiteral("btApply"));
    btApply->setDefault(true);
    btCancel = new QPushButton(Localization::rsDEDiscard, bottom);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    for (QPushButton *button : {btApply, btCancel}) {
        button->setFixedSize(100, 25);
        buttons->addWidget(button, 0, Qt::AlignTop);
    }
    layout->addWidget(bottom);
    connect(btApply, &QPushButton::clicked, this, [this] { ApplyChanges(); });
    connect(btCancel, &QPushButton::clicked, this, [this] { btCancelClick(); });
    // The editor's own label, buttons and parameter list take the theme as
    // a window's controls do (the hosted window has themed its own); the
    // panels keep the colours given above.
    if (dark)
        for (QWidget *own : {top, bottom, plParameters.data()})
            ApplyDarkThemeToControl(own);
    UpdateButtons(false);
}

TAggregationPipelineNodeEditor::~TAggregationPipelineNodeEditor()
{
    if (FObserving && NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    delete plParameters.data();
    // It inserts into the window's script editor, which goes with the editor.
    delete FSnippetFrame.data();
}

bool TAggregationPipelineNodeEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == FForm && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool plain = key->modifiers() == Qt::NoModifier ||
                           (key->key() == Qt::Key_Enter && key->modifiers() == Qt::KeypadModifier);
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !FForm->SearchBarHasFocus()) {
            // A value still waiting out the change interval is the user's
            // last edit: it goes to the pipeline first, and Save follows
            // once the pipeline has reported the change.
            FForm->PostPendingChanges();
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (btApply->isVisible() && btApply->isEnabled())
                        btApply->click();
                },
                Qt::QueuedConnection);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QWidget *TAggregationPipelineNodeEditor::SnippetFrame()
{
    if (!FSnippetFrame && FForm)
        FSnippetFrame = FForm->SnippetFrame();
    return FSnippetFrame.data();
}

void TAggregationPipelineNodeEditor::PrepareShow(void *formService, void *dataSource, void *node, void *holder,
                                                 const QString &name, void *pipelineFile,
                                                 const std::function<void()> &ready)
{
    FFormService = formService;
    FDataSource = dataSource;
    FNode = node;
    FFile = pipelineFile;
    FName = node ? name : QString();
    FForm->FOnControlChange = [this](QObject *sender) {
        if (sender)
            ControlChange();
    };
    FForm->FOnShowEditorClickCallback = [this](QObject *) {
        if (OnShowEditorClick)
            OnShowEditorClick();
    };
    // The stage filter editor's hints (a parameter's value, say) come from
    // the data source.
    FForm->PipelineDesignFrame()->FilterBuilder()->ObtainHintEvent = [this](const QString &text, bool inValueList) {
        return CoreFacade ? CoreFacade->chartsWorkspaceFormObtainFilterHint(FFormService, FDataSource, text, inValueList)
                          : QString();
    };
    FForm->FProcBeforeOpenFormService = [this] {
        if (CoreFacade)
            aggregationPipelineFormSetFormatScriptBufferCallback(*CoreFacade, FForm->FCSFormHandle, this, FFormID,
                                                                 aggregationPipelineFormatScriptCallback);
    };
    // The parameter list follows the workspace's object lists.
    if (!FObserving)
        FObserving =
            ObserveWorkspaceCharts(this, "OnChartsObjectListFetched", "ChartsObjectListFetched", formService);
    RefreshParametersAsync();
    FLoading = true;
    SetControlsEnabled(false);
    UpdateButtons(false);
    QPointer<TAggregationPipelineNodeEditor> editor(this);
    const auto loaded = [editor, ready](const QString &prefix) {
        if (!editor)
            return;
        editor->laPath->setText(prefix + QStringLiteral(" / ") +
                                (editor->FName.isEmpty() ? Localization::rsUntitled : editor->FName));
        editor->FLoading = false;
        editor->FEdited = false;
        editor->SetControlsEnabled(true);
        editor->UpdateButtons(false);
        if (ready)
            ready();
    };
    FForm->PrepareShowLibkor(ccMONGODB, pipelineFile, holder, false, nullptr, [editor, holder, loaded](auto *) {
        if (!editor)
            return;
        // The path names the connection and database, read off the main thread.
        if (!ThreadCenter) {
            loaded(NodeHolderPath(holder));
            return;
        }
        ThreadCenter->StartThread([editor, holder, loaded] {
            const QString prefix = NodeHolderPath(holder);
            ThreadCenter->Queue([editor, prefix, loaded] {
                if (editor)
                    loaded(prefix);
            });
        });
    });
    FForm->show();
}

void TAggregationPipelineNodeEditor::RefreshParametersAsync()
{
    if (!ThreadCenter)
        return;
    TAggregationPipelineNodeEditor *editor = this;
    const quint32 formID = FFormID;
    void *service = FFormService;
    auto *script = dynamic_cast<TEEAutoCompleteMemo *>(FForm->PipelineDesignFrame()->ScriptEditorMemo());
    ThreadCenter->StartThread(
        [editor, formID, service, script] { editor->FillParametersInThread(service, formID, script); });
}

void TAggregationPipelineNodeEditor::FillParametersInThread(void *service, quint32 formID, TEEAutoCompleteMemo *script)
{
    // The tree and the script editor are touched on the main thread, only
    // while the pipeline window (the editor's child) lives.
    SetupTreeForParameterInThread(service, FParameterTree, formID, true, false, [this](bool empty) {
        ToggleParameterEmptyPanel(FParameterEmptyPanel, this, plParameters, FFormService, FParameterTree, empty);
    });
    // The stage scripts complete the parameters' names too.
    if (script)
        SetupAutoCompleteForParameterInThread(service, script, formID, true, false, true);
}

void TAggregationPipelineNodeEditor::OnChartsObjectListFetched(QObject *, const QString &, void *, void *, void *)
{
    if (!ThreadCenter)
        return;
    TAggregationPipelineNodeEditor *editor = this;
    const quint32 formID = FFormID;
    ThreadCenter->Queue([editor, formID] {
        if (IsFormAlive(formID))
            editor->RefreshParametersAsync();
    });
}

void TAggregationPipelineNodeEditor::ControlChange()
{
    // Loading the saved stages is no change of the user's.
    if (FLoading)
        return;
    const bool editing = IsEditingEmbeddedForm(FDataSource);
    FEdited = true;
    UpdateButtons(true);
    if (!editing)
        BeginEmbeddedFormEdit(FFormService, FDataSource);
}

void TAggregationPipelineNodeEditor::UpdateButtons(bool modified)
{
    btApply->setVisible(modified);
    if (modified)
        btCancel->setText(Localization::rsDEDiscard);
    else if (FName.isEmpty() && (!FForm || FForm->FCanClose))
        btCancel->setText(Localization::rsCancel);
    else
        btCancel->setText(Localization::rsWelcomeBack);
}

void TAggregationPipelineNodeEditor::SetControlsEnabled(bool enabled)
{
    btApply->setEnabled(enabled);
    btCancel->setEnabled(enabled);
    if (FForm)
        FForm->setEnabled(enabled);
}

void TAggregationPipelineNodeEditor::ApplyChanges()
{
    if (!FForm || FSaving || FLoading || !CoreFacade || !ThreadCenter)
        return;
    QString name = FName;
    if (name.isEmpty())
        name = CoreFacade->chartsWorkspaceFormObtainAvailableJoinTreeNodeDisplayName(
            FFormService, FDataSource, ChartsDataSourceJoinTreeNodeTypeAggregationPipeline);
    if (!FNode) {
        // A taken name asks again, with what was typed.
        for (;;) {
            if (InputTextForSave(Localization::rsAggregationPipeline, Localization::rsEnterAggregationPipelineName,
                                 name) != mrOk) {
                EndEmbeddedFormEdit(FFormService, FDataSource, false);
                return;
            }
            if (CoreFacade->chartsWorkspaceFormIsJoinTreeNodeNameAvailable(FFormService, FDataSource, name))
                break;
        }
    }
    const QPointer<TAggregationPipelineNodeEditor> editor(this);
    void *service = FFormService;
    void *dataSource = FDataSource;
    void *node = FNode;
    void *pipeline = FForm->FCSFormHandle;
    void *file = FFile;
    SetControlsEnabled(false);
    FSaving = true;
    ThreadCenter->StartThread([editor, service, dataSource, node, pipeline, file, name] {
        const bool success =
            node ? CoreFacade->chartsWorkspaceFormUpdateJoinTreeAggregationPipelineNode(service, dataSource, node,
                                                                                        pipeline, file)
                 : CoreFacade->chartsWorkspaceFormAddJoinTreeAggregationPipelineNode(service, dataSource, pipeline,
                                                                                     file, name);
        CoreFacade->chartsWorkspaceFormDataSourceEmbeddedFormEndEdit(service, dataSource, success);
        ThreadCenter->Synchronize([editor, success] {
            if (!editor)
                return;
            editor->FSaving = false;
            editor->SetControlsEnabled(true);
            if (!success)
                return; // the core library has told why; the edits stay for another try
            editor->FEdited = false;
            if (editor->FForm)
                editor->FForm->FCanClose = true;
            if (editor->OnCloseEvent)
                editor->OnCloseEvent(editor);
        });
    });
}

void TAggregationPipelineNodeEditor::DiscardChanges()
{
    EndEmbeddedFormEdit(FFormService, FDataSource, true);
    FEdited = false;
    if (FForm)
        FForm->FCanClose = true;
    if (OnCloseEvent)
        OnCloseEvent(this);
}

void TAggregationPipelineNodeEditor::btCancelClick()
{
    // The editor's own record counts too: the core's flag is cleared when a
    // save fails or the name prompt is cancelled, with the edits unsaved.
    if ((IsEditingEmbeddedForm(FDataSource) || FEdited) && !ConfirmDiscardChanges())
        return;
    DiscardChanges();
}

void TAggregationPipelineNodeEditor::Close()
{
    if (FForm) {
        FForm->FCanClose = true;
        FForm->close();
    }
}

void aggregationPipelineFormatScriptCallback(void *uiForm, std::int64_t formID, const char *script,
                                             char *formattedScript, std::int64_t capacity)
{
    if (!script || !*script)
        return;
    const auto format = [&] {
        // The pipeline window is the editor's child: alive, so is the editor.
        if (!uiForm || !formattedScript || capacity < 1 || !IsFormAlive(quint32(formID)) || !CoreFacade)
            return;
        const auto *editor = static_cast<TAggregationPipelineNodeEditor *>(uiForm);
        const QByteArray formatted = CoreFacade
                                         ->chartsWorkspaceFormObtainFormattedAggregationPipelineScript(
                                             editor->FFormService, editor->FDataSource, QString::fromUtf8(script))
                                         .toUtf8();
        if (!formatted.isEmpty())
            CCCallbackWriteAnswer(formattedScript, std::int32_t(qMin<std::int64_t>(capacity, INT32_MAX)), formatted);
    };
    if (ThreadCenter)
        ThreadCenter->Synchronize(format);
    else
        format();
}

void RegisterAggregationPipelineNodeEditor()
{
    PipelineNodeEditorFactory() = [](QWidget *owner) -> TPipelineNodeEditorView * {
        return new TAggregationPipelineNodeEditor(owner);
    };
}
