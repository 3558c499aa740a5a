// The pipeline window's main menu and the commands behind it: a new
// pipeline on the same collection, Save As, Run over every document, the
// selected stage's rows written out, find and replace and zoom in the
// active script, the window commands, help and the online documentation.
#include "AggregationPipelineDesignMONGODB.h"
#include "AggregationPipelineObjects.h"

#include "AggregationPipelineDesignFrame.h"
#include "CCZelmora.h"
#include "CMBase.h"
#include "EEMemo.h"
#include "EEMemoSearch.h"
#include "ImageCollections.h"
#include "Localization.h"
#include "MessageDialogs.h"
#include "NotificationBar.h"
#include "ZelmoraThreadCenter.h"
#include "OfficialDoc.h"
#include "PDFHelp.h"
#include "SettingsStore.h"
#include "ShellFiles.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_LibKor.h"
#include "libkor.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace libkorInterface;

namespace {

// A cell as CSV writes it: quoted when it holds a separator, a quote or a
// line break, its quotes doubled.
QByteArray csvCell(const QByteArray &text)
{
    if (!text.contains(',') && !text.contains('"') && !text.contains('\n') && !text.contains('\r'))
        return text;
    QByteArray quoted = text;
    // The inner quotes are doubled before the outer pair is added, otherwise the outer pair would
    // be doubled as well. The text 5" pipe becomes "5"" pipe", while a plain word leaves through
    // the early return unchanged.
    quoted.replace("\"", "\"\"");
    return '"' + quoted + '"';
}

} // namespace

// The order matters: the menu bar and the connections use the actions that CreateActions makes.
// The tool bar, the window's layout, the pipeline design frame and the actions not made here
// (acSave, acStop, acPreviewAll, acImportQuery, acExportQuery) must already exist when this is
// called.
void TAggregationPipelineMONGODBForm::CreateMainMenu()
{
    CreateActions();
    BuildMenuBar();
    BuildSearchBar();
    ConnectActions();
}

// The window's commands; their shortcuts act within the window.
void TAggregationPipelineMONGODBForm::CreateActions()
{
    // Each action is a child of the window and is freed with it. The hint is the caption without
    // its mnemonic marks, so "&Run" gives "Run".
    const auto make = [this](const char *name, const QString &text, const char *shortcut = nullptr) {
        auto *action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(QString(text).remove(QLatin1Char('&')));
        if (shortcut)
            action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
        return action;
    };
    acNew = make("acNew", Localization::rsAPNew, "Ctrl+N");
    acSaveAs = make("acSaveAs", Localization::rsAPSaveAs + QStringLiteral("..."), "Ctrl+Shift+S");
    acClose = make("acClose", Localization::rsAPClose);
    acCopy = make("acCopy", Localization::rsAPCopy);
    acPaste = make("acPaste", Localization::rsAPPaste);
    acFind = make("acFind", Localization::rsFind, "Ctrl+F");
    acFindNext = make("acFindNext", Localization::rsFindNext, "F3");
    acReplace = make("acReplace", Localization::rsAPReplace);
    acCodeSnippet = make("acCodeSnippet", Localization::rsAPCodeSnippet);
    acZoomIn = make("acZoomIn", Localization::rsQBDZoomIn);
    acZoomOut = make("acZoomOut", Localization::rsQBDZoomOut);
    acZoomReset = make("acZoomReset", Localization::rsAPZoomReset);
    acRun = make("acRun", Localization::rsAPRun, "Ctrl+R");
    acExplain = make("acExplain", Localization::rsAPExplain);
    acExportOneResult = make("acExportOneResult", Localization::rsAPExportOneResult);
    acNextWindow = make("acNextWindow", Localization::rsDSDNextWindow);
    acBringToFront = make("acBringToFront", Localization::rsBringToFront);
    acHelp = make("acHelp", Localization::rsAPHelp, "F1");
    acOfficialDoc = make("acOfficialDoc", Localization::rsAPOfficialDoc, "Ctrl+F1");
    // Qt's default context would let a shortcut fire anywhere in the same top-level window, even
    // when this form is only one of several widgets in it. This context asks for the focus to be
    // inside the form.
    for (QAction *action : {acNew, acSaveAs, acClose, acCopy, acPaste, acFind, acFindNext, acReplace, acCodeSnippet,
                            acZoomIn, acZoomOut, acZoomReset, acRun, acExplain, acExportOneResult, acNextWindow,
                            acBringToFront, acHelp, acOfficialDoc})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // setChecked does not emit triggered, the signal ConnectActions listens to, so setting the
    // initial state never writes the option back to the settings.
    acCodeSnippet->setCheckable(true);
    acCodeSnippet->setChecked(ZelmoraOptions.ShowSnippet);
}

// The menu bar above the window and the commands on its tool bar.
void TAggregationPipelineMONGODBForm::BuildMenuBar()
{
    ActionMainMenuBar = new QMenuBar(this);
    ActionMainMenuBar->setObjectName(QStringLiteral("ActionMainMenuBar"));
    QMenu *file = ActionMainMenuBar->addMenu(Localization::rsFileMenu);
    file->addActions({acNew, acSave, acSaveAs});
    file->addSeparator();
    file->addAction(acClose);
    QMenu *edit = ActionMainMenuBar->addMenu(Localization::rsAPEditMenu);
    edit->addActions({acCopy, acPaste});
    edit->addSeparator();
    edit->addActions({acFind, acFindNext, acReplace});
    QMenu *view = ActionMainMenuBar->addMenu(Localization::rsAPViewMenu);
    view->addAction(acCodeSnippet);
    view->addSeparator();
    QMenu *zoom = view->addMenu(Localization::rsQBDZoom);
    zoom->addActions({acZoomIn, acZoomOut, acZoomReset});
    QMenu *pipeline = ActionMainMenuBar->addMenu(Localization::rsAPPipelineMenu);
    pipeline->addAction(acPreviewAll);
    pipeline->addSeparator();
    pipeline->addActions({acRun, acExplain, acStop, acExportOneResult});
    QMenu *windows = ActionMainMenuBar->addMenu(Localization::rsAPWindowMenu);
    windows->addActions({acNextWindow, acBringToFront});
    // Runs each time the menu is about to open, so the window list is as current as that moment.
    // acBringToFront and acNextWindow are passed along because their handlers later use the
    // actions themselves to find the target window.
    connect(windows, &QMenu::aboutToShow, this,
            [this, windows] { DrawWindowMenu(windows, acBringToFront, acNextWindow); });
    QMenu *help = ActionMainMenuBar->addMenu(Localization::rsAPHelpMenu);
    help->addActions({acHelp, acOfficialDoc});
    // The cast is unchecked: the window's own layout has to be a QVBoxLayout. Index 0 puts the bar
    // above everything already in it.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, ActionMainMenuBar);
    SetMainMenuBar(ActionMainMenuBar);
    // Run and Explain sit between the preview and Stop.
    ActionToolBar1->insertActions(acStop, {acRun, acExplain});
    ActionToolBar1->addSeparator();
    ActionToolBar1->addAction(acExportOneResult);
    // Comes after the actions are on the bar, because the style is also set on each tool button
    // found there. A button widget of its own that is added later would not be reached by that
    // search.
    ApplyToolBarPictures();
}

// The commands' pictures, in the menus and on the tool bar. With the
// toolbar-caption option off (read at start-up) the tool bar shows only the
// pictures, the captions staying as hints.
void TAggregationPipelineMONGODBForm::ApplyToolBarPictures()
{
    const struct {
        QAction *action;
        int image;
    } pictures[] = {{acSave, 704},      {acFind, 589},         {acRun, 573},          {acStop, 737},
                    {acPreviewAll, 678}, {acImportQuery, 687}, {acExportQuery, 686}, {acExportOneResult, 578},
                    {acExplain, 577}};
    for (const auto &picture : pictures)
        picture.action->setIcon(CollectionIcon(ImageCollection16x16(), picture.image));
    const Qt::ToolButtonStyle style =
        ZelmoraOptions.ShowToolbarCaption ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonIconOnly;
    ActionToolBar1->setToolButtonStyle(style);
    // The preview's drop-down button is a widget of its own on the bar. An
    // action's hint is its caption unless it was given another.
    for (QToolButton *button : ActionToolBar1->findChildren<QToolButton *>())
        button->setToolButtonStyle(style);
}

// The find bar under the tabs.
void TAggregationPipelineMONGODBForm::BuildSearchBar()
{
    plSearchBar = new QWidget(this);
    plSearchBar->setObjectName(QStringLiteral("plSearchBar"));
    auto *searchLayout = new QHBoxLayout(plSearchBar);
    searchLayout->setContentsMargins(4, 2, 4, 2);
    edFind = new QLineEdit(plSearchBar);
    edFind->setObjectName(QStringLiteral("edFind"));
    edFind->setPlaceholderText(Localization::rsFind);
    edReplace = new QLineEdit(plSearchBar);
    edReplace->setObjectName(QStringLiteral("edReplace"));
    edReplace->setPlaceholderText(Localization::rsAPReplace);
    searchLayout->addWidget(edFind);
    searchLayout->addWidget(edReplace);
    // Appended to the same vertical layout as the menu bar, so it lands below whatever the layout
    // holds by now.
    layout()->addWidget(plSearchBar);
    // Hidden until ShowFindBar shows it; Escape hides it again in keyPressEvent.
    plSearchBar->hide();
    // Enter in the find field moves to the next match, Enter in the replace field replaces.
    // Neither closes the bar, so the key can be pressed repeatedly to walk through the script.
    connect(edFind, &QLineEdit::returnPressed, this, [this] { FindNextInScript(); });
    connect(edReplace, &QLineEdit::returnPressed, this, [this] { ReplaceNextInScript(); });
}

void TAggregationPipelineMONGODBForm::ConnectActions()
{
    connect(acNew, &QAction::triggered, this, [this] { acNewExecute(); });
    connect(acSaveAs, &QAction::triggered, this, [this] { SaveObject(true); });
    connect(acClose, &QAction::triggered, this, [this] { close(); });
    connect(acCopy, &QAction::triggered, this, [this] {
        if (TEEMemo *memo = ActiveScriptMemo())
            memo->Copy();
    });
    connect(acPaste, &QAction::triggered, this, [this] {
        // Paste asks for a memo that can be changed; Copy above needs no such test because it
        // leaves the text alone.
        if (TEEMemo *memo = ActiveScriptMemo(); memo && !memo->GetReadOnly())
            memo->Paste();
    });
    connect(acFind, &QAction::triggered, this, [this] { ShowFindBar(false); });
    connect(acFindNext, &QAction::triggered, this, [this] { FindNextInScript(); });
    connect(acReplace, &QAction::triggered, this, [this] { ShowFindBar(true); });
    // Zoom acts on the Script Preview only.
    const auto zoomScript = [this](void (TEEMemo::*step)()) {
        if (PageControl1->currentWidget() == tsScriptPreview)
            (FScriptPreviewMemo->*step)();
    };
    connect(acZoomIn, &QAction::triggered, this, [zoomScript] { zoomScript(&TEEMemo::ZoomIn); });
    connect(acZoomOut, &QAction::triggered, this, [zoomScript] { zoomScript(&TEEMemo::ZoomOut); });
    connect(acZoomReset, &QAction::triggered, this, [zoomScript] { zoomScript(&TEEMemo::ResetZoom); });
    // Connected to triggered rather than toggled: ApplySnippetPanel calls setChecked, and with
    // toggled that would come back here and overwrite the saved option.
    connect(acCodeSnippet, &QAction::triggered, this, [this](bool checked) { CodeSnippetExecute(checked); });
    connect(acRun, &QAction::triggered, this, [this] { RunExecute(); });
    connect(acExplain, &QAction::triggered, this, [this] { ExplainExecute(); });
    connect(acExportOneResult, &QAction::triggered, this, [this] {
        // A cancelled dialog returns an empty path, which ends the command without a message. An
        // error is shown only when a path was chosen and the export failed.
        const QString path = QFileDialog::getSaveFileName(this, Localization::rsAPExportOneResult,
                                                          Localization::rsUntitled + QStringLiteral(".csv"),
                                                          Localization::rsAPCsvFile);
        QString error;
        if (!path.isEmpty() && !ExportOneResult(path, error))
            ShowErrorMessage(error);
    });
    connect(acNextWindow, &QAction::triggered, this, [this] { NextWindow(acNextWindow); });
    // The target window is read from the action's data at the moment of the click, so that data
    // must have been set by then.
    connect(acBringToFront, &QAction::triggered, this,
            [this] { BringWindowToFront(WindowOfMenuData(acBringToFront->data()), false); });
    connect(acHelp, &QAction::triggered, this, [this] { ShowHelpForWindow(this); });
    connect(acOfficialDoc, &QAction::triggered, this, [this] {
        // The address goes to the desktop as one argument, never through a
        // command line.
        const QString url = OfficialDocURL();
        if (!url.isEmpty())
            ShellExecuteFile(this, url, QString(), QCoreApplication::applicationDirPath(), 1);
    });
}

// Reads the collection name under read access, makes a window with the same parent and size, and
// sets the name on the new pipeline once that window is prepared. Only the collection is carried
// over; the stages stay behind.
void TAggregationPipelineMONGODBForm::acNewExecute()
{
    if (!CoreFacade || !FCSFormHandle)
        return;
    QString collection;
    WithPipeline(FCSFormHandle, TCMAccessBracket::Read,
                 [&](TCMAggregationPipeline_MONGODB &pipeline) { collection = pipeline.Collection(); });
    auto *made = TBaseForm::Create<TAggregationPipelineMONGODBForm>(parentWidget());
    FLastNewWindow = made;
    made->resize(QWidget::size());
    made->show();
    // The callback captures the collection name by value, so it stays valid even if it is called
    // after this method has returned. It uses the form it is handed, not this window.
    made->PrepareShowLibkor(FCCConnType, nullptr, FParentHandle, false, nullptr,
                            [collection](TDesignDockableBaseForm *form) {
                                auto *window = static_cast<TAggregationPipelineMONGODBForm *>(form);
                                // With no collection to pass on, or no service handle in the new
                                // window, that window stays as it was prepared.
                                if (collection.isEmpty() || !window->FCSFormHandle)
                                    return;
                                // A new pipeline starts unsaved on the same collection.
                                WithPipeline(window->FCSFormHandle, TCMAccessBracket::ReadWrite,
                                             [&](TCMAggregationPipeline_MONGODB &pipeline) {
                                                 pipeline.SetCollection(collection);
                                             });
                                // The controls are loaded after the write bracket has ended, so
                                // that they show the collection just set.
                                window->ObjectToControl();
                            });
}

// Runs the whole pipeline in the design frame. FIsProcessing and the frame's own state together
// keep a second run, or a run during an explain, from starting.
void TAggregationPipelineMONGODBForm::RunExecute()
{
    if (FIsProcessing || FPipelineDesignFrame->IsProcessing())
        return;
    PageControl1->setCurrentWidget(FPipelineDesignFrame);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before RunAll, because the completion callback may run inside that call and must find
    // the flag on in order to clear it.
    FIsProcessing = true;
    UpdateActionStates();
    FPipelineDesignFrame->RunAll([this] {
        FIsProcessing = false;
        UpdateActionStates();
        QApplication::restoreOverrideCursor();
    });
    // Covers a RunAll that returns without having started anything and without calling back. If
    // the callback has already run, FIsProcessing is false and this block is skipped; otherwise
    // the override cursor, which Qt keeps on a stack, would be restored twice for one set.
    if (!FPipelineDesignFrame->IsProcessing() && FIsProcessing) {
        FIsProcessing = false;
        UpdateActionStates();
        QApplication::restoreOverrideCursor();
    }
}

void TAggregationPipelineMONGODBForm::CodeSnippetExecute(bool shown)
{
    // The choice holds for every window from now on, and for the next start.
    ZelmoraOptions.ShowSnippet = shown;
    zplatform::SettingsKey key;
    // If the key cannot be opened, the choice still holds for the running program but is not there
    // at the next start.
    if (key.open(zplatform::SettingsRoot::CurrentUser, QLatin1String(OptionsKeyPath), true))
        key.writeDWord(QStringLiteral("ShowSnippet"), shown ? 1 : 0);
    ApplySnippetPanel();
}

void TAggregationPipelineMONGODBForm::ApplySnippetPanel()
{
    // The panel needs both the shared option and this window's consent. With ShowSnippet on and
    // FSnippetPanelHidden set, shown is false: the menu item is unchecked and the panel is hidden,
    // while the option itself stays on.
    const bool shown = ZelmoraOptions.ShowSnippet && !FSnippetPanelHidden;
    acCodeSnippet->setChecked(shown);
    FPipelineDesignFrame->ApplySnippetPanel(shown);
}

// Takes the panel and its menu item away in this window only. The shared option is not changed, so
// other windows and the next start still follow it.
void TAggregationPipelineMONGODBForm::HidePanelSnippet()
{
    FSnippetPanelHidden = true;
    acCodeSnippet->setVisible(false);
    ApplySnippetPanel();
}

// Asks the core library to explain the pipeline on a worker thread and shows the reply on the
// message tab. The worker calls only the core library; everything that touches widgets is in show,
// which goes through ThreadCenter's queue.
void TAggregationPipelineMONGODBForm::ExplainExecute()
{
    if (FIsProcessing || FPipelineDesignFrame->IsProcessing() || !CoreFacade || !FCSFormHandle)
        return;
    FIsProcessing = true;
    FExplaining = true;
    // Numbers each explain. A reply whose number is no longer the latest is dropped, and
    // StopExecute uses the same number to know which explain it is stopping.
    const quint64 run = ++FExplainRun;
    UpdateActionStates();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const quint32 formID = FormID();
    void *service = FCSFormHandle;
    QPointer<TAggregationPipelineMONGODBForm> form(this);
    // Captures the handle, the form's id and a guarded pointer instead of this, because the window
    // can be closed while the core library is still working.
    const auto explain = [form, formID, service, run] {
        QString explained, error;
        const bool ok = CoreFacade->aggregationPipelineFormExplain(service, explained, error);
        const auto show = [form, formID, run, ok, explained, error] {
            // Comes before the test of the window: the override cursor belongs to the whole
            // application and would stay a wait cursor if the window had been closed in the
            // meantime.
            QApplication::restoreOverrideCursor();
            if (!IsFormAlive(formID) || !form || form->FExplainRun != run || !form->FExplaining)
                return;
            form->FIsProcessing = false;
            form->FExplaining = false;
            // The reply is JSON: shown indented, one member a line.
            const QJsonDocument reply = QJsonDocument::fromJson(explained.toUtf8());
            // Three cases: a failure shows the error text, a JSON object is shown indented, and
            // anything else, such as an array or text that does not parse, is shown exactly as it
            // came.
            form->meMsg->setPlainText(!ok                ? error
                                      : reply.isObject() ? QString::fromUtf8(reply.toJson(QJsonDocument::Indented))
                                                         : explained);
            // The tab is made visible first, since it may be hidden until there is something to
            // show, and only then made current.
            form->PageControl1->setTabVisible(form->PageControl1->indexOf(form->tsMessage), true);
            form->PageControl1->setCurrentWidget(form->tsMessage);
            form->UpdateActionStates();
        };
        if (ThreadCenter)
            ThreadCenter->Queue(show);
        else
            show();
    };
    // Without a ThreadCenter both steps run directly, one after the other, and the window is
    // blocked until the reply is there.
    if (ThreadCenter)
        ThreadCenter->StartThread(explain);
    else
        explain();
}

void TAggregationPipelineMONGODBForm::StopExecute()
{
    // When no explain is running, Stop is meant for the frame's preview or run, and the frame
    // handles it alone.
    if (!FExplaining) {
        FPipelineDesignFrame->StopPreview();
        return;
    }
    if (CoreFacade && FCSFormHandle)
        CoreFacade->aggregationPipelineFormPreviewStop(FCSFormHandle);
    // A stop that comes before the core library has begun to wait would be
    // lost: it is passed on again until this explain has answered, and
    // never to an explain begun after it.
    const quint64 run = FExplainRun;
    // Example: Stop during explain 3 calls again every 50 ms while FExplaining is set and
    // FExplainRun is 3. The reply clears FExplaining and ends the repetition; if explain 4 has
    // begun by then, 3 no longer matches and explain 4 is left alone. The timer is bound to the
    // window, so it does not fire after the window is freed.
    QTimer::singleShot(50, this, [this, run] {
        if (FExplaining && FExplainRun == run)
            StopExecute();
    });
}

void TAggregationPipelineMONGODBForm::OnZelmoraCloudFileUpdated(QObject *, const QString &, void *, void *, void *)
{
    const quint32 formID = FormID();
    QPointer<TAggregationPipelineMONGODBForm> form(this);
    // The window may be closed between queuing and running, so both its id and the guarded pointer
    // are tested before the notification bar is touched.
    const auto show = [form, formID] {
        if (IsFormAlive(formID) && form)
            form->FNotificationBar->show();
    };
    if (ThreadCenter)
        ThreadCenter->Queue(show);
    else
        show();
}

void TAggregationPipelineMONGODBForm::NotificationBarReloadClick()
{
    if (!FCanClose && ConfirmWarning(Localization::rsWSConfirmReload, Localization::rsWSReload,
                                     Localization::rsWSReloadQuestion, false) != 1)
        return;
    FCanClose = true;
    UpdateCaption();
    FNotificationBar->hide();
}

// Builds the documentation key from a fixed prefix and a suffix for the server version. Without a
// parent handle, or without an object for it, the version stays 0 and the suffix is asked for
// that.
QString TAggregationPipelineMONGODBForm::OfficialDocURL() const
{
    qint32 version = 0;
    if (void *holder = FParentHandle) {
        // The object is only needed to read the version; the unique_ptr frees it at the end of
        // this block.
        const std::unique_ptr<TCMBase> object(CreateCMObjectForHandle(holder));
        if (object)
            version = object->ServerVersion();
    }
    const QString key = QStringLiteral("AGGREGATIONPIPELINEDESIGN_GENERAL_") +
                        ObtainOfficialDocVersionSuffix(ccMONGODB, version, 0, 0);
    return ObtainOfficialDocURL(key, 0);
}

// Returns the memo that the edit and find commands act on: the Script Preview's on its tab,
// otherwise the stage editor's, but only while it is visible. Null means that no script is on
// screen.
TEEMemo *TAggregationPipelineMONGODBForm::ActiveScriptMemo() const
{
    if (PageControl1->currentWidget() == tsScriptPreview)
        return FScriptPreviewMemo;
    TEEMemo *stage = FPipelineDesignFrame->ScriptEditorMemo();
    return stage && stage->isVisible() ? stage : nullptr;
}

void TAggregationPipelineMONGODBForm::ShowFindBar(bool replace)
{
    TEEMemo *memo = ActiveScriptMemo();
    if (!memo)
        return;
    plSearchBar->show();
    // Replace only where the script can be changed.
    edReplace->setVisible(replace && !memo->GetReadOnly());
    // Only a selection within one line becomes the search text. An empty or multi-line selection
    // leaves the previous search text in place.
    const QByteArray selected = memo->GetSelectedText(0);
    if (!selected.isEmpty() && !selected.contains('\n'))
        edFind->setText(QString::fromUtf8(selected));
    // With the whole text selected, typing replaces the old search and Enter repeats it.
    edFind->setFocus();
    edFind->selectAll();
}

bool TAggregationPipelineMONGODBForm::SearchBarHasFocus() const
{
    // focusWidget is null while no widget of the application has the focus, which counts as no.
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == edFind || focus == edReplace);
}

bool TAggregationPipelineMONGODBForm::FindNextInScript() { return EEMemoFindNext(ActiveScriptMemo(), edFind->text()); }

void TAggregationPipelineMONGODBForm::ReplaceNextInScript()
{
    TEEMemo *memo = ActiveScriptMemo();
    if (!memo)
        return;
    EEMemoReplaceNext(memo, edFind->text(), edReplace->text());
    // A replacement in the stage editor has to be reported as an edit of the pipeline. The Script
    // Preview's memo is not an editor of the stages, so nothing is reported for it.
    if (memo == FPipelineDesignFrame->ScriptEditorMemo())
        FrameControlChange();
}

void *TAggregationPipelineMONGODBForm::SelectedResultDataset() const
{
    if (!CoreFacade || !FCSFormHandle)
        return nullptr;
    // Stage numbers: 0 and up are the pipeline's stages and -1 is the source sample, both served
    // by the stage preview call. Other values below -1, such as -2, lead to the whole pipeline's
    // result. The test for -3 must come first, or the Options node would fall into that last case.
    const qint32 stage = FPipelineDesignFrame->CurrentSelectedStage();
    // The Options node shows no rows.
    if (stage == -3)
        return nullptr;
    return stage >= -1 ? CoreFacade->aggregationPipelineFormGetStagePreviewDataset(FCSFormHandle, stage)
                       : CoreFacade->aggregationPipelineFormGetOutputPreviewDataset(FCSFormHandle);
}

// Writes the selected node's rows as CSV: one line of column names, then one line per row, each
// ended by CR LF. The text is built in memory before the file is opened. On failure it returns
// false with error filled in; a result set without rows gives just the header line.
bool TAggregationPipelineMONGODBForm::ExportOneResult(const QString &path, QString &error)
{
    void *dataset = SelectedResultDataset();
    if (!dataset) {
        error = Localization::rsAPNoResultToExport;
        return false;
    }
    // CoreFacade needs no test here, because SelectedResultDataset returns null without it and the
    // method has then already left.
    void *context = CoreFacade->FCCHandle;
    const qint32 rows = kor::obtainNumberOfRows(context, dataset);
    const qint32 columns = kor::obtainNumberOfColumns(context, dataset);
    QByteArray text;
    for (qint32 column = 0; column < columns; ++column) {
        // The first call passes no buffer and only asks for the length; the second fills a buffer
        // of that size. A length of zero or less gives an empty name, and the column keeps its
        // place.
        const qint64 length = kor::obtainFieldDisplayNameAtIndex(context, dataset, column, nullptr);
        QByteArray name(qMax<qint64>(length, 0), '\0');
        if (length > 0)
            kor::obtainFieldDisplayNameAtIndex(context, dataset, column, name.data());
        text += (column ? "," : "") + csvCell(name);
    }
    text += "\r\n";
    for (qint32 row = 0; row < rows; ++row) {
        for (qint32 column = 0; column < columns; ++column) {
            QByteArray cell;
            // A null value is written as an empty cell, the same as an empty string, so the file
            // does not tell the two apart.
            if (!kor::obtainDataIsNull(context, dataset, column, row)) {
                const char *data = nullptr;
                std::int64_t size = 0;
                kor::obtainRawData(context, dataset, column, row, &data, &size);
                // Copies by the reported size rather than up to a terminating zero, so the bytes
                // reach the file as the core library holds them.
                cell = data ? QByteArray(data, qsizetype(size)) : QByteArray();
            }
            // The comma goes before every cell but the first, so three cells give a,b,c with
            // nothing trailing.
            text += (column ? "," : "") + csvCell(cell);
        }
        text += "\r\n";
    }
    // Written whole or not at all.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) < 0 || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

void TAggregationPipelineMONGODBForm::keyPressEvent(QKeyEvent *event)
{
    // Escape closes the find bar first and returns the focus to the script. The early return keeps
    // that key press from the base class, which sees Escape only when the bar is already hidden.
    if (event->key() == Qt::Key_Escape && plSearchBar->isVisible()) {
        plSearchBar->hide();
        if (TEEMemo *memo = ActiveScriptMemo())
            memo->setFocus();
        return;
    }
    TDesignDockableBaseForm::keyPressEvent(event);
}
