/*
 * Builds the MongoDB aggregation pipeline window and joins its toolbar and tabs to the design
 * frame and the core library's form service. Opening runs in stages: PrepareShowLibkor prepares
 * the service, a worker opens it, and the main thread then restores the layout and hands the
 * service to the frame, whose ready callback enables the window. Edits come back from the frame as
 * change callbacks that mark the window unsaved. FIsProcessing and the current tab decide which
 * actions can be used, so UpdateActionStates has to follow a change of either. The pipeline's
 * script is fetched from the service whenever it is shown or exported, and pane sizes are written
 * to the settings on close.
 */
#include "AggregationPipelineDesignMONGODB.h"

#include "AggregationPipelineDesignFrame.h"
#include "AggregationPipelinePaneStates.h"
#include "AggregationPipelineScriptFile.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "CONotificationCenter.h"
#include "DialogServices.h"
#include "EEMemo.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "ObjectRegistryKeyPath.h"
#include "SettingsStore.h"
#include "WindowPlacement.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"
#include "libkor.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace libkorInterface;
using zplatform::SettingsKey;
using zplatform::SettingsRoot;

namespace {

QString ScriptFileFilter()
{
    // Qt separates the entries of a file dialog's filter with two semicolons; the first entry is
    // the one selected when the dialog opens.
    return Localization::rsAPJavaScriptFile + QStringLiteral(";;") + Localization::rsAllFiles;
}

// Called by the core library while it imports, on the importing thread.
std::int32_t ImportScriptCallback(std::int32_t count)
{
    // Stays -1, the same value the question gives for a cancel, unless the question sets it. The
    // lambda writes to this local by reference, so the question has to be finished before the
    // function returns; that is why it goes through Synchronize and not Queue.
    std::int32_t answer = -1;
    const auto ask = [&answer, count] { answer = TAggregationPipelineMONGODBForm::AskImportStages()(count); };
    if (ThreadCenter)
        ThreadCenter->Synchronize(ask);
    else
        ask();
    return answer;
}

} // namespace

// Gives out a reference to one shared function, so assigning to the result replaces the question
// for later imports in every window. A replacement must keep the answers: mrYes becomes 1, mrNo
// becomes 0 and anything else becomes -1. With a count of 3, the "%d" in both the question and the
// insert button's text becomes "3".
std::function<int(int count)> &TAggregationPipelineMONGODBForm::AskImportStages()
{
    static std::function<int(int)> ask = [](int count) {
        const QString number = QString::number(count);
        const int answer = AskWithTwoButtons(QString(Localization::rsAPImportQuestion).replace(QStringLiteral("%d"), number),
                                             QString(Localization::rsAPInsertStages).replace(QStringLiteral("%d"), number),
                                             Localization::rsAPReplace, true, true);
        return answer == mrYes ? 1 : answer == mrNo ? 0 : -1;
    };
    return ask;
}

TAggregationPipelineMONGODBForm::TAggregationPipelineMONGODBForm(QWidget *AOwner) : TDesignDockableBaseForm(AOwner)
{
    FFormType = FormTypeAggregationPipelineForm_MONGODB;
    FFormTypeName = Localization::rsAggregationPipeline;
    SetIsFileBaseObjectDesignForm(true);
    // The base's constructor could not reach this window's texts.
    SetupSaveMessages();
    setWindowTitle(Localization::rsAggregationPipeline);
    SetHelpKeyword(QStringLiteral("1"));
    resize(760, 560);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ActionToolBar1 = new QToolBar(this);
    ActionToolBar1->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    layout->addWidget(ActionToolBar1);

    acSave = new QAction(Localization::rsSave, this);
    acSave->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    acImportQuery = new QAction(Localization::rsAPImportQuery, this);
    acExportQuery = new QAction(Localization::rsAPExportQuery, this);
    acPreviewAll = new QAction(Localization::rsAPPreviewAll, this);
    acPreviewAllWithRefresh = new QAction(Localization::rsAPPreviewAllWithReload, this);
    acStop = new QAction(Localization::rsAPStop, this);
    acStop->setShortcut(QKeySequence(QStringLiteral("Ctrl+T")));
    for (QAction *action : {acSave, acImportQuery, acExportQuery, acPreviewAll, acPreviewAllWithRefresh, acStop})
        action->setToolTip(action->text());
    ActionToolBar1->addAction(acSave);
    ActionToolBar1->addAction(acImportQuery);
    ActionToolBar1->addAction(acExportQuery);
    ActionToolBar1->addSeparator();
    auto *previewMenu = new QMenu(this);
    previewMenu->addAction(acPreviewAll);
    previewMenu->addAction(acPreviewAllWithRefresh);
    // The button's face runs acPreviewAll, while its arrow opens the menu, where the same action
    // stands beside the variant that reloads the source. Because the actions are shared, disabling
    // them in UpdateActionStates covers the button and the menu alike.
    auto *previewButton = new QToolButton(ActionToolBar1);
    previewButton->setDefaultAction(acPreviewAll);
    previewButton->setMenu(previewMenu);
    previewButton->setPopupMode(QToolButton::MenuButtonPopup);
    previewButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ActionToolBar1->addWidget(previewButton);
    ActionToolBar1->addAction(acStop);

    PageControl1 = new QTabWidget(this);
    layout->addWidget(PageControl1, 1);
    FPipelineDesignFrame = new TAggregationPipelineDesignFrame(PageControl1, FormID());
    PageControl1->addTab(FPipelineDesignFrame, Localization::rsAPPipelineTab);
    tsScriptPreview = new QWidget(PageControl1);
    PageControl1->addTab(tsScriptPreview, Localization::rsScriptPreview);
    // Created without a parent widget and placed in the tab by InitEditor; the destructor deletes
    // it.
    FScriptPreviewMemo = new TEEMemo();
    FScriptPreviewMemo->InitEditor(tsScriptPreview);
    FScriptPreviewMemo->SetReadOnly(true);
    // The server's explain reply; the tab shows once there is one.
    tsMessage = new QWidget(PageControl1);
    auto *messageLayout = new QVBoxLayout(tsMessage);
    messageLayout->setContentsMargins(0, 5, 0, 0);
    meMsg = new QPlainTextEdit(tsMessage);
    meMsg->setObjectName(QStringLiteral("meMsg"));
    meMsg->setReadOnly(true);
    meMsg->setFrameShape(QFrame::NoFrame);
    meMsg->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    messageLayout->addWidget(meMsg);
    // addTab returns the new tab's index, which setTabVisible needs to hide it. The page stays in
    // the tab widget, so it can be shown later without being built again.
    PageControl1->setTabVisible(PageControl1->addTab(tsMessage, Localization::rsDEHistMessage), false);

    // Both handlers read FNotificationBar through this when a button is clicked, not when they are
    // created, so it does not matter that the member is assigned only after the call returns.
    FNotificationBar = CreateNotificationBarWithButton(
        this, [this] { NotificationBarReloadClick(); }, [this] { FNotificationBar->hide(); });
    FNotificationBar->setObjectName(QStringLiteral("FNotificationBar"));
    FNotificationBar->SetAlpha(230);
    FNotificationBar->SetStyle(nbsWarning);
    FNotificationBar->SetMessage(Localization::rsAPModifiedOnServer);
    layout->addWidget(FNotificationBar);
    FNotificationBar->hide();

    connect(acSave, &QAction::triggered, this, [this] { acSaveExecute(acSave); });
    connect(acPreviewAll, &QAction::triggered, this, [this] { PreviewExecute(false); });
    connect(acPreviewAllWithRefresh, &QAction::triggered, this, [this] { PreviewExecute(true); });
    connect(acStop, &QAction::triggered, this, [this] { StopExecute(); });
    connect(acImportQuery, &QAction::triggered, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, Localization::rsAPImportQuery, QString(),
                                                          ScriptFileFilter());
        if (!path.isEmpty())
            ImportScriptFile(path);
    });
    connect(acExportQuery, &QAction::triggered, this, [this] {
        QFileDialog dialog(this, Localization::rsAPExportQuery, Localization::rsUntitled + QStringLiteral(".js"),
                           ScriptFileFilter());
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // Added to a typed name that has no extension: "orders" is saved as "orders.js".
        dialog.setDefaultSuffix(QStringLiteral("js"));
        if (ExecKeepingKeyboard(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        QString error;
        if (!ExportScriptFile(dialog.selectedFiles().first(), error))
            ShowErrorMessage(error);
    });
    CreateMainMenu();
    ApplySnippetPanel();
    // Connected only now because adding the first tab already emits currentChanged. The handler
    // runs UpdateActionStates, which also uses acRun, acExplain, acNew, acSaveAs and
    // acExportOneResult; none of these is set in the lines above, so both the connection and the
    // first direct call come after CreateMainMenu.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this] { PageControl1Change(); });
    FPipelineDesignFrame->OnControlChange = [this](QObject *) { FrameControlChange(); };
    FPipelineDesignFrame->OnShowEditorClickCallback = [this](QObject *) { FrameShowEditorClick(); };
    UpdateActionStates();
}

TAggregationPipelineMONGODBForm::~TAggregationPipelineMONGODBForm()
{
    // A server still asked ends its wait; the worker finds the window gone.
    if (FExplaining)
        StopExecute();
    // Qt deletes child widgets after this body has run, so the memo goes while tsScriptPreview,
    // the page it was set up in, still exists.
    delete FScriptPreviewMemo;
}

void TAggregationPipelineMONGODBForm::SetupSaveMessages()
{
    FSaveCancelMessage = Localization::rsAPAskSaveChanges;
    FAskNameTitle = Localization::rsAPSaveAsTitle;
    FAskNameMessage = Localization::rsAPPipelineName + QStringLiteral(":");
    FDuplicateNameMessage = Localization::rsAPDuplicateName;
}

// Prepares the window for an existing pipeline, a duplicate of one, or a new one when objectHandle
// is null. It returns before the pipeline is shown if a thread center exists; AProc marks the real
// end and runs after the window has been enabled. Without the core library it returns at once and
// AProc is not called.
void TAggregationPipelineMONGODBForm::PrepareShowLibkor(TCCConnType connType, void *objectHandle, void *parentHandle,
                                                        bool isDuplicate, void *JumpFollowUpInfoHandle,
                                                        TPrepareDoneProc AProc)
{
    Q_UNUSED(JumpFollowUpInfoHandle);
    if (!CoreFacade)
        return;
    // A caller may pass only the object; its holder then serves as the parent for the service, the
    // option lists and the builders.
    if (!parentHandle && objectHandle)
        parentHandle = kor::objectGetHolder(objectHandle);
    FParentHandle = parentHandle;
    CreateDesignFormService(connType, parentHandle);
    FCMForm = std::make_unique<TCMAggregationPipelineDesignForm_MONGODB>();
    FCMForm->FCCHandle = CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle);
    if (FCMForm->FCCHandle) {
        // The two settings are written between beginReadWriteAccess and endAccess; keep further
        // writes to this reference inside the same pair.
        FCMForm->beginReadWriteAccess();
        FCMForm->SetSupportJump(FSupportJump);
        FCMForm->SetSupportAutoSave(FSupportAutoSave);
        FCMForm->endAccess();
    }
    if (NotificationCenter)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnZelmoraCloudFileUpdated"),
                                        QStringLiteral("ZelmoraCloudFileUpdated"),
                                        CoreFacade->obtainFormServiceCMFormRef(FCSFormHandle), nullptr);
    if (objectHandle) {
        FRegKey = ObtainObjectRegistryKeyPath(objectHandle);
        if (isDuplicate)
            CoreFacade->designFormPrepareDuplicateObject(FCSFormHandle, objectHandle);
        else
            CoreFacade->designFormPrepareExistingObject(FCSFormHandle, objectHandle);
    } else {
        CoreFacade->designFormPrepareNewObject(FCSFormHandle, parentHandle, AggregationPipelineFile_MONGODB);
    }
    BuildTitleCaption();
    FStatusCap = Localization::rsPreparing + QStringLiteral(" - ");
    UpdateCaption();
    // The window stays disabled, and FThreadOpened stays true, until the frame's ready callback
    // below, so the user cannot edit a pipeline that is still being loaded.
    setEnabled(false);
    FThreadOpened = true;
    if (FProcBeforeOpenFormService)
        FProcBeforeOpenFormService();
    const quint32 formID = FormID();
    // Copied to a local so that the worker can open the service without reading a member of the
    // window, which may be closed meanwhile.
    void *service = FCSFormHandle;
    QPointer<TAggregationPipelineMONGODBForm> form(this);
    const auto opened = [form, formID, service, objectHandle, parentHandle, AProc] {
        // The user can close the window while the service opens, so the form is checked before it
        // is first used here and again in the ready callback, which comes later still.
        if (!IsFormAlive(formID) || !form)
            return;
        // The saved pipeline's stages and collection become the service's.
        if (objectHandle)
            CoreFacade->aggregationPipelineFormReplaceCMAggregationPipeline(service, objectHandle);
        // Only stores the pane ratios and toggles in the frame's states without asking the frame
        // to apply them, so it comes before PrepareShow shows the pipeline.
        form->LoadLayoutFromRegistry();
        form->FSnippetFrame = form->FPipelineDesignFrame->SnippetManagerFrame();
        form->FPipelineDesignFrame->PrepareShow(service, parentHandle, [form, formID, AProc] {
            if (!IsFormAlive(formID) || !form)
                return;
            form->AttachServiceWorkingCopy();
            form->setEnabled(true);
            form->FCanClose = true;
            form->BuildTitleCaption();
            form->FStatusCap.clear();
            form->UpdateCaption();
            form->FThreadOpened = false;
            form->UpdateActionStates();
            form->DoPrepareShowDone();
            if (AProc)
                AProc(form);
        });
    };
    // A saved pipeline's window comes back where it was last closed; one
    // embedded in another window is placed by that window.
    if (objectHandle && !FRegKey.isEmpty() && isWindow() && !IsFocusMode())
        LoadFormPlacement(FRegKey + QStringLiteral("\\Pos"), this, true);
    // Without a thread center the same steps run in the same order on the calling thread: the
    // service is opened first, then the window is filled.
    if (!ThreadCenter) {
        CoreFacade->openFormService(service);
        opened();
        return;
    }
    // Only the opening of the service happens on the worker. Everything that touches widgets is in
    // opened, which is queued back to the main thread.
    ThreadCenter->StartThread([service, opened] {
        CoreFacade->openFormService(service);
        ThreadCenter->Queue(opened);
    });
}

void TAggregationPipelineMONGODBForm::ObjectToControl()
{
    // Filling the controls can make the frame report changes. FrameControlChange ignores them
    // while this is off, so loading a pipeline does not mark it as edited.
    SetControlChangeEnabled(false);
    FPipelineDesignFrame->ObjectToControl();
    SetControlChangeEnabled(true);
}

void TAggregationPipelineMONGODBForm::FrameControlChange()
{
    if (!IsControlChangeEnabled())
        return;
    // A false FCanClose records that there are unsaved edits; opening sets it to true once the
    // pipeline is shown. It is changed before UpdateCaption so that the caption is built from the
    // new state.
    FCanClose = false;
    UpdateCaption();
    if (FOnControlChange)
        FOnControlChange(this);
}

void TAggregationPipelineMONGODBForm::FrameShowEditorClick()
{
    // A host that took the snippet panel into a pane of its own shows it.
    TSnippetManagerFrame *snippets = FPipelineDesignFrame->SnippetManagerFrame();
    // The snippet frame is tested for being inside the panel, not just for existing: once a host
    // has moved it into a pane of its own, the panel is no longer its ancestor. If the host has
    // freed it, the frame's guarded pointer gives null, and the host's callback is used as well.
    if (snippets && FPipelineDesignFrame->PanelSnippet() && FPipelineDesignFrame->PanelSnippet()->isAncestorOf(snippets))
        ApplySnippetPanel();
    else if (FOnShowEditorClickCallback)
        FOnShowEditorClickCallback(FPipelineDesignFrame);
}

void TAggregationPipelineMONGODBForm::PageControl1Change()
{
    UpdateActionStates();
    RefreshScriptPreview();
}

void TAggregationPipelineMONGODBForm::RefreshScriptPreview()
{
    // Fetching the script is put off until its tab is in front; switching to the tab calls this
    // again, so the text is current whenever the tab is opened.
    if (PageControl1->currentWidget() != tsScriptPreview || !CoreFacade || !FCSFormHandle)
        return;
    // Read-only is lifted just for replacing the text and restored straight after, so the preview
    // can never be typed into.
    FScriptPreviewMemo->SetReadOnly(false);
    FScriptPreviewMemo->SetText(CoreFacade->aggregationPipelineFormObtainMQL(FCSFormHandle).toUtf8());
    FScriptPreviewMemo->SetReadOnly(true);
}

void TAggregationPipelineMONGODBForm::UpdateActionStates()
{
    const bool onScript = PageControl1->currentWidget() == tsScriptPreview;
    for (QAction *action : {acSave, acPreviewAll, acPreviewAllWithRefresh, acImportQuery, acExportQuery})
        action->setEnabled(!FIsProcessing);
    // Import and export swap places with the tab: import shows on the pipeline and message tabs,
    // export only on the script tab and only when FExportQueryHidden does not hide it.
    acImportQuery->setVisible(!onScript);
    acExportQuery->setVisible(onScript && !FExportQueryHidden);
    acStop->setEnabled(FIsProcessing);
    for (QAction *action : {acRun, acExplain, acNew, acSaveAs})
        action->setEnabled(!FIsProcessing);
    // Exporting a result also needs a selected dataset, so this action can stay disabled when no
    // run is going on.
    acExportOneResult->setEnabled(!FIsProcessing && !onScript && SelectedResultDataset());
}

void TAggregationPipelineMONGODBForm::PreviewExecute(bool refreshSource)
{
    // Both flags are checked because the frame can start a preview itself, for instance from a
    // node's own button, without setting this window's FIsProcessing.
    if (FIsProcessing || FPipelineDesignFrame->IsProcessing())
        return;
    PageControl1->setCurrentWidget(FPipelineDesignFrame);
    // Set before the frame is called, so that a done callback arriving during the call clears it
    // last and does not leave the window marked as busy.
    FIsProcessing = true;
    UpdateActionStates();
    FPipelineDesignFrame->PreviewExecute(refreshSource, [this] {
        FIsProcessing = false;
        UpdateActionStates();
    });
    if (!FPipelineDesignFrame->IsProcessing()) {
        // The options question was cancelled: nothing runs.
        FIsProcessing = false;
        UpdateActionStates();
    }
}

void TAggregationPipelineMONGODBForm::ImportScriptFile(const QString &path)
{
    if (!CoreFacade || !FCSFormHandle)
        return;
    // Override cursors stack, so each set needs its restore. The restore comes before the error
    // check, which keeps the wait cursor from staying on under the message box.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PageControl1->setCurrentWidget(FPipelineDesignFrame);
    QString error;
    const std::optional<QString> script = ReadPipelineScriptFile(path, error);
    QApplication::restoreOverrideCursor();
    if (!script) {
        ShowErrorMessage(error);
        return;
    }
    // The number of stages found reaches the user through ImportScriptCallback, whose answer tells
    // the core library how to go on. The frame is then reloaded from the service through its own
    // ObjectToControl, not this window's, so changes it reports are not suppressed.
    CoreFacade->aggregationPipelineFormImportScript(FCSFormHandle, *script, &ImportScriptCallback);
    FPipelineDesignFrame->ObjectToControl();
}

bool TAggregationPipelineMONGODBForm::ExportScriptFile(const QString &path, QString &error)
{
    // Brings the visible preview in line with what is exported. The text itself comes from the
    // service again, not from the memo, because this call does nothing while another tab is in
    // front.
    RefreshScriptPreview();
    const QString script = CoreFacade && FCSFormHandle ? CoreFacade->aggregationPipelineFormObtainMQL(FCSFormHandle)
                                                       : QString();
    // Written whole or not at all: a failed export leaves the old file.
    QSaveFile file(path);
    // The order matters: commit is what puts the new file in place of the old, and the
    // short-circuit means it is reached only after a successful open and write. An empty script
    // writes 0 bytes, which is not an error; only a negative result is.
    if (!file.open(QIODevice::WriteOnly) || file.write(script.toUtf8()) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}


void TAggregationPipelineMONGODBForm::PostPendingChanges() { FPipelineDesignFrame->PostPendingChanges(); }

// A saved pipeline keeps its layout under its own key and a window of a new
// one under the program's; a pipeline embedded in another window is laid
// out by that window and keeps none.
QString TAggregationPipelineMONGODBForm::LayoutKey() const
{
    // Checked before isWindow, so a pipeline that has a key uses it whether embedded or not. An
    // empty result makes saving and loading return without touching the settings.
    if (!FRegKey.isEmpty())
        return FRegKey;
    return isWindow() ? QString::fromLatin1(OptionsKeyPath) + QStringLiteral("\\AggregationPipeline") : QString();
}

void TAggregationPipelineMONGODBForm::SaveLayoutToRegistry()
{
    const QString path = LayoutKey();
    if (path.isEmpty())
        return;
    SettingsKey key;
    if (!key.open(SettingsRoot::CurrentUser, path, true))
        return;
    TAggregationPipelineDesignFrame *frame = FPipelineDesignFrame;
    TAggregationPipelinePaneStates &panes = frame->PaneStates();
    // value(0) gives 0 if the splitter has no such pane. Loading skips sizes of 0, so a missing or
    // collapsed pane does not come back with no height.
    key.writeDWord(QStringLiteral("DiagramHeightMilliPt"), PixelToMilliPt(frame->MainSplitter()->sizes().value(0)));
    key.writeDWord(QStringLiteral("SourcePreviewWidthMilliPt"),
                   PixelToMilliPt(frame->SourceSplitter()->sizes().value(1)));
    // These names, and those of the pane states below, are repeated in LoadLayoutFromRegistry;
    // change both together or the saved value is no longer found.
    const std::pair<const char *, double> ratios[] = {
        {"PanelStageInputRatioABC", panes.InputRatioABC}, {"PanelStageOutputRatioABC", panes.OutputRatioABC},
        {"PanelStageInputRatioAB", panes.InputRatioAB},   {"PanelStageOutputRatioBC", panes.OutputRatioBC},
        {"PanelStageOutputRatioAC", panes.OutputRatioAC}};
    for (const auto &[name, ratio] : ratios)
        key.writeDWord(QString::fromLatin1(name), quint32(TAggregationPipelinePaneStates::ToThousandths(ratio)));
    const std::pair<const char *, TExpandPanel> states[] = {{"ShowSourceRight", epSourceRight},
                                                            {"ShowStageLeft", epStageLeft},
                                                            {"ShowStageBottom", epStageBottom},
                                                            {"ShowStageRight", epStageRight}};
    for (const auto &[name, pane] : states)
        key.writeDWord(QString::fromLatin1(name), panes.Shown(pane) ? 1 : 0);
}

void TAggregationPipelineMONGODBForm::LoadLayoutFromRegistry()
{
    const QString path = LayoutKey();
    if (path.isEmpty())
        return;
    SettingsKey key;
    if (!key.openReadOnly(SettingsRoot::CurrentUser, path))
        return;
    TAggregationPipelineDesignFrame *frame = FPipelineDesignFrame;
    TAggregationPipelinePaneStates &panes = frame->PaneStates();
    if (const auto height = key.readDWord(QStringLiteral("DiagramHeightMilliPt")); height && *height > 0) {
        const int pixels = MilliPtToPixel(int(*height));
        // The stage area gets what the diagram leaves, but at least 200. With a frame height of
        // 500 and a saved 400, 100 would remain, so the sizes passed are 400 and 200, and
        // QSplitter scales them in that proportion to the room it has.
        frame->MainSplitter()->setSizes({pixels, qMax(frame->height() - pixels, 200)});
    }
    if (const auto width = key.readDWord(QStringLiteral("SourcePreviewWidthMilliPt")); width && *width > 0) {
        const int pixels = MilliPtToPixel(int(*width));
        // The saved width belongs to the right-hand pane, so it goes second here. With a frame
        // width of 700 and a saved 250, the sizes are 450 and 250.
        frame->SourceSplitter()->setSizes({qMax(frame->width() - pixels, 200), pixels});
    }
    const auto ratio = [&key](const char *name, double &target) {
        // A value that was never saved leaves the ratio as it was.
        if (const auto value = key.readDWord(QString::fromLatin1(name)))
            target = TAggregationPipelinePaneStates::FromThousandths(int(*value), target);
    };
    ratio("PanelStageInputRatioABC", panes.InputRatioABC);
    ratio("PanelStageOutputRatioABC", panes.OutputRatioABC);
    ratio("PanelStageInputRatioAB", panes.InputRatioAB);
    ratio("PanelStageOutputRatioBC", panes.OutputRatioBC);
    ratio("PanelStageOutputRatioAC", panes.OutputRatioAC);
    const std::pair<const char *, TExpandPanel> states[] = {{"ShowSourceRight", epSourceRight},
                                                            {"ShowStageLeft", epStageLeft},
                                                            {"ShowStageBottom", epStageBottom},
                                                            {"ShowStageRight", epStageRight}};
    for (const auto &[name, pane] : states) {
        const auto value = key.readDWord(QString::fromLatin1(name));
        // The states are changed by toggling, so a pane is touched only when the saved state
        // differs from the present one: a saved 0 hides a shown pane, while a saved 1 leaves it
        // alone. A missing value changes nothing.
        if (value && (*value != 0) != panes.Shown(pane))
            panes.Toggle(pane);
    }
}

void TAggregationPipelineMONGODBForm::FormClose(TCloseAction &Action)
{
    Q_UNUSED(Action);
    // The layout is saved for embedded windows too, as far as LayoutKey gives a path; the position
    // is saved only for a window of its own, matching the isWindow check made before placement is
    // restored.
    SaveLayoutToRegistry();
    if (isWindow())
        SaveFormPosition();
}
