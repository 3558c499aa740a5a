// The popover, its pages, the hosting of request forms and result panels,
// and the button bar. The list on the left is in
// AIAssistantQueryManagerList.cpp.
#include "AIAssistantQueryManager.h"

#include "AIAssistantChatAttachmentBubble.h"
#include "AIAssistantChatOptionPanel.h"
#include "AIAssistantQueryDesignForm.h"
#include "AIAssistantQueryServices.h"
#include "CMAIAssistantQuery.h"
#include "CONotificationCenter.h"
#include "DarkTheme.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "NotificationBar.h"
#include "ThemeColors.h"
#include "VTFilterFrame.h"
#include "VirtualStringTree.h"
#include "ZelmoraOptions.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <utility>

using namespace libkorInterface;

namespace {

// The table is made at the first call, so a registration that runs during static initialisation
// finds it ready, whatever the order in which the source files are initialised.
QHash<quint32, TAIAssistantQueryFlavour> &flavours()
{
    static QHash<quint32, TAIAssistantQueryFlavour> made;
    return made;
}

bool dark() { return CurrentTheme() == themeDark; }

// Switches a widget's drawing off for the life of the value, then redraws
// it with its children once.
class SuspendDrawing {
public:
    // AWidget must not be null here. Two of these should not be nested on one widget: the inner
    // one's end switches drawing on while the outer one still lives.
    explicit SuspendDrawing(QWidget *AWidget) : FWidget(AWidget) { FWidget->setUpdatesEnabled(false); }
    ~SuspendDrawing()
    {
        // The QPointer turns null if the widget is deleted in the meantime.
        if (FWidget) {
            FWidget->setUpdatesEnabled(true);
            FWidget->update();
        }
    }
    // A copy would switch drawing on again as soon as the first of the two ended.
    SuspendDrawing(const SuspendDrawing &) = delete;
    SuspendDrawing &operator=(const SuspendDrawing &) = delete;

private:
    QPointer<QWidget> FWidget;
};

} // namespace

void RegisterAIAssistantQueryFlavour(TCMAIAssistantQueryUseCase AUseCase, const TAIAssistantQueryFlavour &AFlavour)
{
    // A second registration for the same use case replaces the first.
    flavours().insert(quint32(AUseCase), AFlavour);
}

// Returns null for a use case nobody registered, which callers have to check. The pointer leads
// into the table itself, so it must not be kept past a later registration, which may replace or
// move the entry.
const TAIAssistantQueryFlavour *AIAssistantQueryFlavourOf(TCMAIAssistantQueryUseCase AUseCase)
{
    const auto found = flavours().constFind(quint32(AUseCase));
    return found == flavours().constEnd() ? nullptr : &found.value();
}

TAIAssistantQueryManagerForm::TAIAssistantQueryManagerForm(QWidget *AOwner) : TPopover(AOwner) {}

TAIAssistantQueryManagerForm::~TAIAssistantQueryManagerForm() = default;

// ---- Creation ----------------------------------------------------------------------

void TAIAssistantQueryManagerForm::FormCreate()
{
    SetWantFocus(true);
    SetWantMove(true);
    SetWantResize(true);
    // Beside the designer's button, kept on the screen.
    FPopoverInfo.Position = popoRight;
    FPopoverInfo.FallbackIfPopoverOutOfScreen = pofbStickToScreenEdge;
    // This resize comes before plMain exists. It does no harm because resizeEvent lays out only
    // once FPrepareShowDone is set, and Layout itself returns while plMain is null.
    resize(ScaleValue(600), ScaleValue(400));
    // Parent for the request form of a run started without the design page; see
    // StartAskAIWithoutDesign.
    plHidden = new QWidget(this);
    plHidden->hide();
    plMain = new QWidget(this);
    plMain->setObjectName(QStringLiteral("plMain"));
    plLeft = new QWidget(plMain);
    plLeftLine = new QFrame(plLeft);
    plClient = new QWidget(plMain);
    plClient->setObjectName(QStringLiteral("plClient"));
    SetupButtonBar();
    SetupList();

    // Both bars are made after the panels and so lie above them in plMain. Layout puts them
    // directly over the button bar, where they cover the lower edge of the request form.
    nbError = new TNotificationBar(plMain);
    nbError->SetAlpha(230);
    nbError->SetStyle(nbsError);
    nbError->SetOnDismiss([this] { nbError->hide(); });
    nbError->SetShowCopyButton(true);
    nbError->SetShowDismissButton(true);
    nbError->SetWordWrap(true);
    nbError->hide();
    nbLoading = new TNotificationBar(plMain);
    nbLoading->SetAlpha(230);
    nbLoading->SetStyle(nbsLoading);
    nbLoading->AddButton(Localization::rsAIActionStop, [this] { nbLoadingStop(); });
    nbLoading->SetShowCopyButton(false);
    nbLoading->SetWordWrap(true);
    nbLoading->hide();

    // The texts need the controls of SetupButtonBar, SetupList and the loading bar. The size comes
    // last, because UpdateSizeConstraints may run Layout, which touches nearly all of them without
    // a check.
    SetupTexts();
    UpdateSizeConstraints(true);
}

void TAIAssistantQueryManagerForm::SetupButtonBar()
{
    plBottom = new QWidget(plMain);
    plBottom->setObjectName(QStringLiteral("plBottom"));
    plBottomLine = new QFrame(plBottom);
    btLeftPanel = new QToolButton(plBottom);
    btLeftPanel->setObjectName(QStringLiteral("btLeftPanel"));
    btLeftPanel->setCheckable(true);
    // The checked state of this button is what decides whether the list shows: Layout reads it
    // directly.
    btLeftPanel->setChecked(true);
    btLeftPanel->setAutoRaise(true);
    btLeftPanel->setFixedSize(ScaleValue(25), ScaleValue(25));
    connect(btLeftPanel, &QToolButton::clicked, this, [this] { btLeftPanelClick(); });

    pmSave = new QMenu(this);
    miSave = pmSave->addAction(QString());
    miSaveAs = pmSave->addAction(QString());
    connect(miSave, &QAction::triggered, this, [this] { btSaveClick(); });
    connect(miSaveAs, &QAction::triggered, this, [this] { miSaveAsClick(); });
    btSave = new QToolButton(plBottom);
    btSave->setObjectName(QStringLiteral("btSave"));
    // A click on the button itself saves; only its arrow opens the menu, whose first entry does
    // the same as the button.
    btSave->setPopupMode(QToolButton::MenuButtonPopup);
    btSave->setMenu(pmSave);
    btSave->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(btSave, &QToolButton::clicked, this, [this] { btSaveClick(); });

    btLastResult = new QPushButton(plBottom);
    btLastResult->setObjectName(QStringLiteral("btLastResult"));
    connect(btLastResult, &QPushButton::clicked, this, [this] { btLastResultClick(); });
    btAskAI = new QPushButton(plBottom);
    btAskAI->setObjectName(QStringLiteral("btAskAI"));
    btAskAI->setDefault(true);
    connect(btAskAI, &QPushButton::clicked, this, [this] { btAskAIClick(); });
    btClose = new QPushButton(plBottom);
    btClose->setObjectName(QStringLiteral("btClose"));
    connect(btClose, &QPushButton::clicked, this, [this] { btCloseClick(); });
}

void TAIAssistantQueryManagerForm::SetupTexts()
{
    btSave->setText(Localization::rsAIActionSave);
    miSave->setText(Localization::rsAIActionSave);
    miSaveAs->setText(Localization::rsAIActionSaveAs);
    btLastResult->setText(Localization::rsAIActionLastResult);
    btAskAI->setText(Localization::rsAIActionAskAI);
    btClose->setText(Localization::rsAIActionClose);
    btLeftPanel->setToolTip(Localization::rsAIActionToggleList);
    btNew->setToolTip(Localization::rsAIActionNew);
    btNew->setText(Localization::rsAIActionNew);
    miQueryDelete->setText(Localization::rsAIActionDelete);
    miQueryRename->setText(Localization::rsAIActionRename);
    nbLoading->SetTitle(Localization::rsAIActionAsking + QStringLiteral("..."));
}

void TAIAssistantQueryManagerForm::FormDestroy()
{
    // The notification center must not call an observer that is gone.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    // This drops the pointers only. The forms are children of plClient and are deleted with it.
    FQueryDesignDict.clear();
    FUserInfo.reset();
}

// ---- Context -----------------------------------------------------------------------

void TAIAssistantQueryManagerForm::SetUserInfo(const TAIAssistantQueryUserInfo *AValue)
{
    // The manager keeps its own copy of the context. An existing copy is assigned in place, so the
    // pointer already handed to forms and panels stays valid; it is cloned only when there is none
    // yet. The open form is told even when the pointer is the same, since the contents have
    // changed.
    if (!AValue)
        FUserInfo.reset();
    else if (FUserInfo)
        FUserInfo->Assign(AValue);
    else
        FUserInfo = AValue->Clone();
    if (FQueryDesign)
        FQueryDesign->SetUserInfo(FUserInfo.get());
}

// Calls are counted, so a save inside a run can nest: the count goes 1, 2, 1, 0, the controls are
// disabled at the first step and come back at the last. Each call needs one EnableControls.
void TAIAssistantQueryManagerForm::DisableControls()
{
    if (FDisableCount++ == 0) {
        FDisabled = std::make_unique<TEnableDisableBookmark>();
        DisableUI(FDisabled.get());
    }
}

void TAIAssistantQueryManagerForm::EnableControls()
{
    // A surplus call is ignored. If the count fell to -1, the next DisableControls would not find
    // 0 and would disable nothing.
    if (FDisableCount == 0)
        return;
    if (--FDisableCount == 0 && FDisabled) {
        EnableUI(FDisabled.get());
        FDisabled.reset();
    }
}

void TAIAssistantQueryManagerForm::ApplyTheme()
{
    TPopover::ApplyTheme();
    const TColor panel = dark() ? TColor(0x303030) : TColor(0xF9F9F9);
    const TColor line = dark() ? TColor(0x505050) : clBtnShadow;
    // The null checks let a theme be applied before FormCreate has made the controls.
    for (QWidget *widget : {plLeft, plNew, static_cast<QWidget *>(vtQuery), plClient, plBottom, plMain})
        if (widget)
            AIQueryPaintBackground(widget, panel);
    // The list's rows lie on the tree's own base colour, which the theme
    // gives every tree: here it is the panel's, so that the list and the
    // strip below it are one surface.
    if (vtQuery)
        SetControlColor(vtQuery->VTree, panel);
    for (QWidget *widget : {static_cast<QWidget *>(plLeftLine), static_cast<QWidget *>(plBottomLine)})
        if (widget)
            AIQueryPaintBackground(widget, line);
}

// ---- Pages -------------------------------------------------------------------------

void TAIAssistantQueryManagerForm::SetPage(TAIAssistantQueryManagerPage APage)
{
    // Setting the current page again does nothing, which is why PrepareShow moves to aqmpUnknown
    // first: the design page that FormShow sets is then a real change and builds the form.
    if (APage == FPage)
        return;
    FPage = APage;
    // The layout runs before the form is made, because the form takes its size from plClient. The
    // size limits come last, because they depend on the page and on the form or panel it shows.
    Layout();
    if (FPage == aqmpDesign)
        ShowSelectedQueryDesign();
    UpdateSizeConstraints(false);
}

void TAIAssistantQueryManagerForm::PrepareShow()
{
    TPopover::PrepareShow();
    {
        // Every opening starts from no entry: the list then takes the one
        // the opening asks for, else its first visible entry.
        const bool wasChanging = FChangingSelection;
        // The flag marks the change as the manager's own. Its old value is put back instead of
        // false, so that an outer change still in progress stays marked.
        FChangingSelection = true;
        vtQuery->VTree->setCurrentItem(nullptr);
        vtQuery->VTree->clearSelection();
        FChangingSelection = wasChanging;
    }
    // Without a default handle, an entry already waiting to be selected keeps its place.
    if (FDefaultQueryHandle)
        FQueryHandleToBeSelected = FDefaultQueryHandle;
    FShowDefaultNode = true;
    if (!FPrepareShowDone)
        LoadLeftPanelState();
    // In this state Layout shows plMain, but ShowSelectedQueryDesign builds no form. FormShow
    // later moves on to the design page, unless another page was set before the show.
    SetPage(aqmpUnknown);
    RefreshQueryList();
    ShowSelectedQueryDesign();
    // The list's selection is made anew at every opening, and a new
    // selection drops the error of the run before: the bar does not outlive
    // the opening it was shown in.
    nbError->hide();
    // An answer from the opening before becomes the last result; a run still waiting is dropped.
    ArchiveQueryPanel();
    Layout();
    vtQuery->beTextFilterChange();
    FPrepareShowDone = true;
    // Cleared by FormShow. If it is still set after Popup, no show event has come.
    FShowPending = true;
}

void TAIAssistantQueryManagerForm::Popup()
{
    TPopover::Popup();
    // A popover that still shows (it came back with its window after a tab
    // switch, or Ask AI was asked while it was open) gets no show event from
    // this opening: it takes up the prepared page as a show would, or its
    // list would select entries beside a form that no longer follows them.
    if (FShowPending && isVisible()) {
        // showEvent sets this at a real show, and no such event came here.
        FKeysToPopover = true;
        FormShow();
    }
}

void TAIAssistantQueryManagerForm::FormShow()
{
    FShowPending = false;
    // Only the unknown page is replaced, so a run without a design that has already set
    // aqmpExecute keeps its page.
    if (FPage == aqmpUnknown)
        SetPage(aqmpDesign);
    Layout();
    if (FQueryDesign)
        FQueryDesign->SetDefaultFocus();
    if (FQueryPanel)
        FQueryPanel->SetDefaultFocus();
    if (FQueryPanelLastResult)
        FQueryPanelLastResult->SetDefaultFocus();
    KeepInsideWorkArea();
}

void TAIAssistantQueryManagerForm::ResetLastResult()
{
    // FreeQueryPanel leaves the manager's fields alone. The pointer is cleared before Layout,
    // which would otherwise place the freed panel again and keep the Last Result button visible.
    if (FQueryPanelLastResult)
        FreeQueryPanel(FQueryPanelLastResult);
    FQueryPanelLastResult = nullptr;
    Layout();
}

// Puts the form of the list's current entry into plClient. Forms are kept in FQueryDesignDict by
// query handle, with the null key for the new query. Does nothing without a current entry or off
// the design page.
void TAIAssistantQueryManagerForm::ShowSelectedQueryDesign()
{
    QTreeWidgetItem *node = vtQuery->VTree->currentItem();
    if (!node || FPage != aqmpDesign)
        return;
    // Covers the change of forms, so that the new one appearing and the old one going are drawn
    // once.
    SuspendDrawing suspended(plClient);
    void *key = NodeHandle(node);
    TAIAssistantQueryDesignForm *form = FQueryDesignDict.value(key);
    if (form) {
        // A kept form may have missed a change of context while it was hidden, because SetUserInfo
        // tells just the form on show.
        form->SetUserInfo(FUserInfo.get());
    } else {
        form = CreateQueryDesign(plClient);
        if (!form)
            return;
        // The context goes in before the preparation. The general-design form, for one, keeps it
        // and applies its defaults to a new query once the preparation is done.
        form->SetUserInfo(FUserInfo.get());
        form->PrepareShowLibkor_HolderDesign(ccUnknown, key, FCMProjectHandle ? FCMProjectHandle
                                                                             : AIAssistantQueryProjectHandle());
        FQueryDesignDict.insert(key, form);
    }
    form->SetupControls();
    form->setGeometry(plClient->rect());
    form->show();
    TAIAssistantQueryDesignForm *previous = FQueryDesign;
    if (previous && previous != form) {
        // A saved query's form goes; the new query's form stays, with what
        // the user typed there.
        if (void *handle = previous->GetContextObjectHandle()) {
            // A null value reads the same as a missing key, so the next selection of this query
            // makes a fresh form. The entry is emptied before the form goes, or a dead pointer
            // would be found there.
            FQueryDesignDict.insert(handle, nullptr);
            FreeQueryDesign(previous);
        } else {
            previous->hide();
        }
    }
    FQueryDesign = form;
}

// Makes a form through the flavour of the current use case, connects its events and returns it
// hidden. The result is null when no flavour is registered or it has no factory; callers must
// check.
TAIAssistantQueryDesignForm *TAIAssistantQueryManagerForm::CreateQueryDesign(QWidget *AParent)
{
    const TAIAssistantQueryFlavour *flavour = AIAssistantQueryFlavourOf(FUseCase);
    if (!flavour || !flavour->CreateDesign)
        return nullptr;
    TAIAssistantQueryDesignForm *form = flavour->CreateDesign(this);
    form->hide();
    form->setParent(AParent, Qt::Widget);
    form->btExpandCollapse->SetTargetForm(this);
    form->OnClose = [this](QObject *) { close(); };
    // Events are compared with FQueryDesign, so a form kept in the background, or the hidden form
    // of a run without a design, cannot pass for the one on show.
    form->OnConfigChange = [this](QObject *Sender) {
        if (Sender == FQueryDesign && OnConfigChange)
            OnConfigChange(this);
    };
    // The bars are drawn with an alpha below full over the form, so a change beneath them has to
    // be painted through.
    form->OnControlChange = [this](QObject *) {
        nbError->update();
        nbLoading->update();
    };
    form->OnRequestAskAI = [this](QObject *Sender) {
        if (Sender == FQueryDesign)
            btAskAIClick();
    };
    // Paired with the EnableControls at the start of QueryDesignSaveEnd.
    form->OnSaveBegin = [this](QObject *) { DisableControls(); };
    form->OnSaveEnd = [this](QObject *Sender, int SaveResult) { QueryDesignSaveEnd(Sender, SaveResult); };
    HookMoveResize(form);
    return form;
}

// Takes the form out of FQueryDesign but not out of FQueryDesignDict: a caller whose form is
// listed there has to empty that entry itself.
void TAIAssistantQueryManagerForm::FreeQueryDesign(TAIAssistantQueryDesignForm *AForm)
{
    if (!AForm)
        return;
    if (FQueryDesign == AForm)
        FQueryDesign = nullptr;
    UnhookMoveResize(AForm);
    AForm->hide();
    AForm->Release();
}

void TAIAssistantQueryManagerForm::QueryDesignSaveEnd(QObject *Sender, int SaveResult)
{
    // This comes before the checks, so that a failed save gives the controls back too.
    EnableControls();
    auto *form = qobject_cast<TAIAssistantQueryDesignForm *>(Sender);
    if (SaveResult != 0 || !form || form != FQueryDesign)
        return;
    // The save may have changed the form's handle, so its old key is searched by value. Null is a
    // valid key, that of the new query, hence the separate found flag.
    void *oldKey = nullptr;
    bool found = false;
    for (auto it = FQueryDesignDict.constBegin(); it != FQueryDesignDict.constEnd(); ++it)
        if (it.value() == form) {
            oldKey = it.key();
            found = true;
            break;
        }
    const bool wasNew = found && !oldKey;
    // From now on Layout shows the strip with the New button, which is hidden while the default
    // entry is listed.
    if (wasNew)
        FShowDefaultNode = false;
    void *saved = form->GetContextObjectHandle();
    FQueryHandleToBeSelected = saved;
    // The old key is emptied before the new one is filled. A new query moves from null to its
    // saved handle; with a plain save both keys are equal, and the second insert puts the form
    // back.
    if (found)
        FQueryDesignDict.insert(oldKey, nullptr);
    FQueryDesignDict.insert(saved, form);
    // The saved query's wrapper may not be listed yet.
    SyncAIAssistantQueryProject(AIAssistantQueryProjectHandle());
    // An entry waiting for the save to end wins over the query just saved. Null stands for the
    // default entry here, so a flag of its own tells whether anything waits.
    if (FHasQueryNodeAfterSave) {
        FQueryHandleToBeSelected = FQueryNodeAfterSave;
        FSelectDefaultNodeAtRefresh = !FQueryNodeAfterSave;
        FHasQueryNodeAfterSave = false;
        FQueryNodeAfterSave = nullptr;
    }
    // The list is refreshed first, since ShowSelectedQueryDesign goes by its current entry.
    RefreshQueryList();
    ShowSelectedQueryDesign();
    Layout();
    // The first save of a new query opens the list, and that state is stored as if the user had
    // opened it. The second Layout takes up the changed button.
    if (wasNew) {
        btLeftPanel->setChecked(true);
        SaveLeftPanelState();
        Layout();
    }
}

// ---- Button bar --------------------------------------------------------------------

void TAIAssistantQueryManagerForm::SaveQuery()
{
    if (FQueryDesign)
        FQueryDesign->SaveAIAssistantQuery(false);
}

void TAIAssistantQueryManagerForm::SaveQueryAs()
{
    if (FQueryDesign)
        FQueryDesign->SaveAIAssistantQuery(true);
}

void TAIAssistantQueryManagerForm::btSaveClick() { SaveQuery(); }
void TAIAssistantQueryManagerForm::miSaveAsClick() { SaveQueryAs(); }
void TAIAssistantQueryManagerForm::btLastResultClick() { SetPage(aqmpLastResult); }

void TAIAssistantQueryManagerForm::btAskAIClick()
{
    // The button, Enter and the form's own request all arrive here, so the form's check holds for
    // each of them.
    if (FQueryDesign && FQueryDesign->CanAskAI())
        AskAI(FQueryDesign);
}

void TAIAssistantQueryManagerForm::btCloseClick() { close(); }

void TAIAssistantQueryManagerForm::nbLoadingStop()
{
    if (FQueryPanel)
        FQueryPanel->StopExecution();
}

void TAIAssistantQueryManagerForm::keyPressEvent(QKeyEvent *AEvent)
{
    // The mask drops the keypad modifier, so that Enter on the number pad still counts as a key
    // without modifiers.
    const Qt::KeyboardModifiers mods =
        AEvent->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    if (AEvent->key() == Qt::Key_S && mods == Qt::ControlModifier) {
        SaveQuery();
        return;
    }
    if (AEvent->key() == Qt::Key_S && mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
        SaveQueryAs();
        return;
    }
    if (AEvent->key() == Qt::Key_Escape && mods == Qt::NoModifier && FPage != aqmpDesign) {
        // Off the design page Escape is the shown panel's cancel button, and it stays in the popover.
        AEvent->accept();
        TAIAssistantQueryPanel *panel = QueryPanel();
        QPushButton *cancel = panel ? panel->CancelButton() : nullptr;
        // A hidden or disabled cancel button leaves Escape without effect; the key is used up all
        // the same.
        if (cancel && cancel->isVisible() && cancel->isEnabled())
            cancel->click();
        return;
    }
    // A key handed over from the window beneath counts as typed here: the
    // popover's own focus is where it went, not yet the application's.
    if ((ContainsFocus() || FKeyFromBeneath) && FPage == aqmpDesign && mods == Qt::NoModifier) {
        if (AEvent->key() == Qt::Key_Escape) {
            btClose->click();
            return;
        }
        // In a plain text editor Enter belongs to the text, so it does not start a run there.
        if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && btAskAI->isEnabled() &&
            !qobject_cast<QPlainTextEdit *>(QApplication::focusWidget())) {
            btAskAI->click();
            return;
        }
    }
    TPopover::keyPressEvent(AEvent);
}

bool TAIAssistantQueryManagerForm::ContainsFocus() const
{
    QWidget *focus = QApplication::focusWidget();
    // isAncestorOf does not count the widget itself, hence the first comparison. With no focus
    // widget in the application the answer is false.
    return focus && (focus == this || isAncestorOf(focus));
}

// ---- Running a query ---------------------------------------------------------------

void TAIAssistantQueryManagerForm::AskAI(TAIAssistantQueryDesignForm *AForm)
{
    if (!CheckAIAssistantConfigured(this))
        return;
    // Sends the begin and end events of this run down the route with a design page.
    FAskAIWithoutDesign = false;
    TAIAssistantQueryPanel *panel = CreateQueryPanel();
    if (!panel)
        return;
    // Set before PrepareShow, because the panel's events read this field.
    FQueryPanel = panel;
    panel->SetQuery(AForm->DirtyQuery());
    panel->SetQueryDesign(AForm);
    panel->SetUserInfo(FUserInfo.get());
    panel->PrepareShow();
}

// Makes a result panel through the flavour of the current use case, with its events tied to the
// manager, and returns it hidden. Null means that there is no flavour or no factory, and then
// nothing has been changed.
TAIAssistantQueryPanel *TAIAssistantQueryManagerForm::CreateQueryPanel()
{
    const TAIAssistantQueryFlavour *flavour = AIAssistantQueryFlavourOf(FUseCase);
    if (!flavour || !flavour->CreatePanel)
        return nullptr;
    TAIAssistantQueryPanel *panel = flavour->CreatePanel(this);
    panel->hide();
    panel->setParent(this);
    panel->btExpandCollapse->SetTargetForm(this);
    panel->move(contentsMargins().left(), contentsMargins().top());
    panel->OnApply = [this](QObject *) {
        if (OnApply)
            OnApply(this);
    };
    panel->OnClose = [this](QObject *) { close(); };
    panel->OnEdit = [this](QObject *) { QueryPanelEdit(); };
    panel->OnExecuteBegin = [this](QObject *Sender, TAIAssistantQueryUserInfo *AUserInfo, bool &StopNow) {
        QueryPanelExecuteBegin(Sender, AUserInfo, StopNow);
    };
    panel->OnExecuteEnd = [this](QObject *Sender, bool Success, const QString &Error, bool &ApplyNow) {
        QueryPanelExecuteEnd(Sender, Success, Error, ApplyNow);
    };
    // A hidden panel's change of state leaves the popover's size alone.
    panel->OnStateChange = [this, panel](QObject *) {
        if (panel->isVisible())
            UpdateSizeConstraints(false);
        // The page of the new state may have brought new controls.
        HookMoveResize(panel);
    };
    panel->OnProgressUpdateLoadingTitle = [this, panel](QObject *) {
        nbLoading->SetTitle(panel->ProgressLoadingTitle());
        nbLoading->SetMessage(panel->ProgressLoadingMessage());
        nbLoading->SetMessageAlignment(Qt::AlignRight);
    };
    HookMoveResize(panel);
    return panel;
}

// Drops a panel together with the hidden request form it may hold. FQueryPanel and
// FQueryPanelLastResult are not touched, so the caller clears whichever one pointed here.
void TAIAssistantQueryManagerForm::FreeQueryPanel(TAIAssistantQueryPanel *APanel)
{
    if (!APanel)
        return;
    if (TAIAssistantQueryDesignForm *hidden = APanel->QueryDesignHidden())
        FreeQueryDesign(hidden);
    UnhookMoveResize(APanel);
    APanel->hide();
    // Gone for the steps its run has queued already, though it is deleted
    // only once control is back from its events.
    UnregisterAIAssistantQueryPanel(APanel->PanelID());
    APanel->deleteLater();
}

void TAIAssistantQueryManagerForm::QueryPanelExecuteBegin(QObject *, TAIAssistantQueryUserInfo *, bool &StopNow)
{
    // The page is left alone here, as AskAIWithoutDesign sets it. A host that stops such a run
    // closes the whole popover, since there is no design page to go back to.
    if (FAskAIWithoutDesign) {
        if (OnExecuteBegin)
            OnExecuteBegin(this, FUserInfo.get(), StopNow);
        if (StopNow)
            close();
        return;
    }
    // The host is asked before anything changes on screen, so a refusal leaves the page as it is.
    if (OnExecuteBegin) {
        OnExecuteBegin(this, FUserInfo.get(), StopNow);
        if (StopNow) {
            // A Retry from the panel's error page keeps that page.
            if (FPage != aqmpExecute) {
                FreeQueryPanel(FQueryPanel);
                FQueryPanel = nullptr;
            }
            return;
        }
    }
    // Two ways to wait: a flavour that runs on panel pages shows the panel at once, while the
    // others stay on the design page under the loading bar.
    if (RunsOnPanelPages()) {
        nbError->hide();
        SetPage(aqmpExecute);
        return;
    }
    nbError->hide();
    // Only the loading bar and its Stop button stay usable.
    nbLoading->setParent(nullptr);
    // The loading bar has no parent while the controls are disabled, so it is not among them.
    // Changing a widget's parent hides it, which is why it is shown again below.
    DisableControls();
    // Records that this run holds one count of DisableControls, which EndRunHold gives back.
    FRunHoldsControls = true;
    nbLoading->setParent(plMain);
    // Qt keeps the children of a disabled widget disabled, so the bar's Stop button needs plMain
    // enabled.
    plMain->setEnabled(true);
    // The run before may have left its progress text in the title.
    nbLoading->SetTitle(Localization::rsAIActionAsking + QStringLiteral("..."));
    nbLoading->show();
    nbLoading->raise();
    Layout();
}

void TAIAssistantQueryManagerForm::QueryPanelExecuteEnd(QObject *Sender, bool Success, const QString &Error,
                                                        bool &ApplyNow)
{
    auto *panel = qobject_cast<TAIAssistantQueryPanel *>(Sender);
    if (FAskAIWithoutDesign) {
        // The host is told before the page changes, because its ApplyNow decides whether the
        // answer is shown at all.
        if (OnExecuteEnd)
            OnExecuteEnd(this, Success, Error, ApplyNow);
        if (Success && ApplyNow) {
            // Set directly, without SetPage: an answer applied at once needs no layout or new
            // size.
            FPage = aqmpResult;
            return;
        }
        SetPage(aqmpResult);
        if (Success && ContainsFocus() && panel)
            panel->SetDefaultFocus();
        return;
    }
    if (RunsOnPanelPages()) {
        // A failure stays on the panel's error page, with Retry and Cancel.
        if (Success) {
            SetPage(aqmpResult);
            if (ContainsFocus() && panel)
                panel->SetDefaultFocus();
        } else {
            // The page stays aqmpExecute, but the panel's error page may ask for another size.
            UpdateSizeConstraints(false);
        }
        if (OnExecuteEnd)
            OnExecuteEnd(this, Success, Error, ApplyNow);
        return;
    }
    // The controls come back first, because a disabled widget cannot take the focus given below.
    EndRunHold();
    // Read before the page changes, since hiding the focused widget would move the focus away.
    const bool focusInside = ContainsFocus();
    if (Success) {
        SetPage(aqmpResult);
        if (focusInside && panel)
            panel->SetDefaultFocus();
    } else {
        SetPage(aqmpDesign);
        // A run that ends without a message brings the request form back and shows no bar.
        if (!Error.isEmpty()) {
            nbError->SetMessage(Error);
            nbError->show();
            nbError->raise();
            Layout();
        }
        // The panel still updates itself after this event: it goes later.
        if (FQueryPanel == panel) {
            FQueryPanel = nullptr;
            FreeQueryPanel(panel);
        }
        if (focusInside && FQueryDesign)
            FQueryDesign->SetDefaultFocus();
    }
    if (OnExecuteEnd)
        OnExecuteEnd(this, Success, Error, ApplyNow);
}

// May be called more than once for a run, from its end and from ArchiveQueryPanel: the flag lets
// just the first call give back the count, and a run that never held the controls gives back
// nothing.
void TAIAssistantQueryManagerForm::EndRunHold()
{
    if (FRunHoldsControls) {
        FRunHoldsControls = false;
        EnableControls();
    }
    nbLoading->hide();
}

bool TAIAssistantQueryManagerForm::RunsOnPanelPages() const
{
    const TAIAssistantQueryFlavour *flavour = AIAssistantQueryFlavourOf(FUseCase);
    return flavour && flavour->RunOnPanelPages;
}

void TAIAssistantQueryManagerForm::QueryPanelEdit()
{
    // Archived before the page changes, so that the layout in SetPage already finds the last
    // result and shows its button.
    ArchiveQueryPanel();
    SetPage(aqmpDesign);
    if (FQueryDesign)
        FQueryDesign->SetDefaultFocus();
}

// Clears FQueryPanel, keeping a finished answer as the last result. One answer is kept: when B is
// archived after A, A is freed.
void TAIAssistantQueryManagerForm::ArchiveQueryPanel()
{
    if (!FQueryPanel)
        return;
    if (FQueryPanel->State() == aqsResult) {
        if (FQueryPanelLastResult)
            FreeQueryPanel(FQueryPanelLastResult);
        FQueryPanelLastResult = FQueryPanel;
        // The kept panel can outlive the request form, so it must not go on pointing to it.
        FQueryPanelLastResult->SetQueryDesign(nullptr);
        FQueryPanelLastResult->SetIsHistory(true);
    } else {
        // A run still waiting is dropped with its panel: the request form
        // it held comes back usable.
        FreeQueryPanel(FQueryPanel);
        EndRunHold();
    }
    FQueryPanel = nullptr;
}

void TAIAssistantQueryManagerForm::AskAIWithoutDesign(void *AQueryHandle)
{
    if (!AQueryHandle)
        return;
    // The handle is compared with the queries of this use case, and one that is not among them
    // starts nothing. The list is owned here and freed on return.
    std::unique_ptr<QList<TCMAIAssistantQuery *>> queries(ObtainAIAssistantQueries(FUseCase));
    for (TCMAIAssistantQuery *query : *queries)
        if (query->FCCHandle == AQueryHandle) {
            StartAskAIWithoutDesign(AQueryHandle);
            // By now the panel is in FQueryPanel, so the layout of this page can show it.
            SetPage(aqmpExecute);
            break;
        }
}

// Runs a saved query without its request form being seen. The form is prepared in plHidden while
// the panel shows its loading page; the form's OnPrepareShowDone then starts the panel.
void TAIAssistantQueryManagerForm::StartAskAIWithoutDesign(void *AHandle)
{
    if (!CheckAIAssistantConfigured(this))
        return;
    SuspendDrawing suspended(this);
    FAskAIWithoutDesign = true;
    // A child counts as visible only when its parent is, so plHidden is shown for the preparation
    // and later moved beneath its siblings.
    plHidden->show();
    TAIAssistantQueryDesignForm *form = CreateQueryDesign(plHidden);
    if (!form)
        return;
    form->SetUserInfo(FUserInfo.get());
    form->OnPrepareShowDone = [this](QObject *Sender) { HiddenQueryDesignPrepareShowDone(Sender); };
    form->PrepareShowLibkor_HolderDesign(ccUnknown, AHandle,
                                         FCMProjectHandle ? FCMProjectHandle : AIAssistantQueryProjectHandle());
    form->show();
    TAIAssistantQueryPanel *panel = CreateQueryPanel();
    if (!panel) {
        // No panel has taken the form over yet, so it is freed here.
        FreeQueryDesign(form);
        return;
    }
    FQueryPanel = panel;
    panel->SetQuery(form->DirtyQuery());
    panel->SetQueryDesignHidden(form);
    panel->SetUserInfo(FUserInfo.get());
    panel->ShowLoading();
    plHidden->lower();
}

void TAIAssistantQueryManagerForm::HiddenQueryDesignPrepareShowDone(QObject *Sender)
{
    // A form whose panel has been dropped or replaced in the meantime must not start the current
    // one.
    if (!FQueryPanel || Sender != FQueryPanel->QueryDesignHidden())
        return;
    auto *form = FQueryPanel->QueryDesignHidden();
    // The query is handed over again, now as the finished preparation left it.
    FQueryPanel->SetQuery(form->DirtyQuery());
    FQueryPanel->PrepareShow();
    form->hide();
    plHidden->hide();
}

// ---- Closing -----------------------------------------------------------------------

void TAIAssistantQueryManagerForm::FormCloseQuery(bool &CanClose)
{
    // While a panel is there, it alone answers and the request form is not asked. A run still
    // loading is stopped only once the close is certain.
    if (FQueryPanel) {
        CanClose = FQueryPanel->CloseQuery();
        if (CanClose && FQueryPanel->State() == aqsLoading)
            FQueryPanel->StopExecution();
        return;
    }
    CanClose = FQueryDesign ? FQueryDesign->CloseQuery() : true;
}

void TAIAssistantQueryManagerForm::showEvent(QShowEvent *AEvent)
{
    TPopover::showEvent(AEvent);
    // Escape typed in the window beneath while a run waits, and keys that
    // land there although the popover has just opened (below).
    FKeysToPopover = true;
    // A filter on the application sees keys meant for any window before their target does.
    // hideEvent takes it off again, so it works only while the popover shows.
    qApp->installEventFilter(this);
}

void TAIAssistantQueryManagerForm::hideEvent(QHideEvent *AEvent)
{
    qApp->removeEventFilter(this);
    // The form is hidden but kept as FQueryDesign; Layout shows it again on the design page.
    if (FQueryDesign)
        FQueryDesign->hide();
    TPopover::hideEvent(AEvent);
}

bool TAIAssistantQueryManagerForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    // A run from the designer's drop-down waits on the loading page over the
    // designer: Escape typed in the designer (the user clicked back into its
    // editor) is the page's Stop, and never the designer's own Escape, which
    // would cancel the window the answer is for.
    if ((AEvent->type() == QEvent::KeyPress || AEvent->type() == QEvent::ShortcutOverride) && FPage == aqmpExecute &&
        FQueryPanel && FQueryPanel->State() == aqsLoading && isVisible()) {
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        auto *widget = qobject_cast<QWidget *>(AWatched);
        QWidget *beneath = GetPopupTopForm();
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && widget && beneath &&
            widget->window() == beneath) {
            // Qt asks about shortcuts first and sends the key press afterwards. Accepting the
            // first keeps shortcuts from firing; only the press clicks Stop, so one stroke stops
            // once.
            AEvent->accept();
            if (AEvent->type() == QEvent::KeyPress) {
                QPushButton *stop = FQueryPanel->CancelButton();
                if (stop && stop->isVisible() && stop->isEnabled())
                    stop->click();
            }
            return true;
        }
    }
    // Comes after the case above, so that Escape during a waiting run is Stop and is not passed on
    // as an ordinary key.
    if (FKeysToPopover && isVisible() && WantFocus() && RedirectKeyFromBeneath(AWatched, AEvent))
        return true;
    return TPopover::eventFilter(AWatched, AEvent);
}

// The popover asks to be the active window when it shows, but the window
// system may leave the keyboard with the window beneath (the menu that
// opened the popover hands it back as it closes). Until the user presses the
// mouse in that window, a key that arrives there goes to the popover: it
// never edits the text the popover works on.
bool TAIAssistantQueryManagerForm::RedirectKeyFromBeneath(QObject *AWatched, QEvent *AEvent)
{
    auto *widget = qobject_cast<QWidget *>(AWatched);
    QWidget *beneath = GetPopupTopForm();
    // Events for objects that are not widgets, and for widgets of other windows, pass untouched.
    // That also lets through the copy sent below, whose target lies in the popover.
    if (!widget || !beneath || widget->window() != beneath)
        return false;
    switch (AEvent->type()) {
    // A click is the user's choice of the window beneath: it ends the redirection and is itself
    // let through.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: FKeysToPopover = false; return false;
    case QEvent::FocusIn:
        // Focus that returns for another reason, such as a menu closing, does not end the
        // redirection.
        if (static_cast<QFocusEvent *>(AEvent)->reason() == Qt::MouseFocusReason)
            FKeysToPopover = false;
        return false;
    case QEvent::ShortcutOverride:
        // No shortcut of the window beneath fires on it either.
        AEvent->accept();
        // An accepted override makes Qt send the stroke as a plain key press, which then arrives
        // in the case below.
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        // Activation is a request to the window system and may take effect late or not at all, so
        // the key is also delivered by hand.
        activateWindow();
        QWidget *target = focusWidget();
        // With no focus widget yet, FormShow gives the default focus; if that fails too, the
        // popover itself takes the key.
        if (!target) {
            FormShow();
            target = focusWidget();
        }
        if (!target)
            target = this;
        const auto *key = static_cast<QKeyEvent *>(AEvent);
        QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->nativeScanCode(), key->nativeVirtualKey(),
                       key->nativeModifiers(), key->text(), key->isAutoRepeat(), ushort(key->count()));
        // keyPressEvent reads this flag while the copy is delivered. The earlier value is put
        // back, so a key redirected inside another does not clear it too soon.
        const bool outer = std::exchange(FKeyFromBeneath, true);
        QApplication::sendEvent(target, &copy);
        FKeyFromBeneath = outer;
        return true;
    }
    default: return false;
    }
}

// ---- Layout and sizes ----------------------------------------------------------------

bool TAIAssistantQueryManagerForm::CanHookControl(QWidget *AControl) const
{
    // Tested first, so that these controls stay unhooked even if the base class would accept them.
    if (qobject_cast<TAIAssistantQueryAttachButton *>(AControl) ||
        qobject_cast<TAIAssistantChatAttachmentBubble *>(AControl) ||
        qobject_cast<TAIAssistantChatOptionPanel *>(AControl))
        return false;
    return TPopover::CanHookControl(AControl) || qobject_cast<TAIAssistantQueryDesignForm *>(AControl) ||
           qobject_cast<TAIAssistantQueryPanel *>(AControl) || qobject_cast<TAIAssistantQueryErrorPanel *>(AControl) ||
           qobject_cast<TAIAssistantQueryLoadingPanel *>(AControl);
}

void TAIAssistantQueryManagerForm::ApplyBorderStyle()
{
    TPopover::ApplyBorderStyle();
    // Layout works from contentsRect, which changes with the border's margins.
    Layout();
}

void TAIAssistantQueryManagerForm::resizeEvent(QResizeEvent *AEvent)
{
    TPopover::resizeEvent(AEvent);
    if (FPrepareShowDone)
        Layout();
}

// Places everything for the current page from contentsRect and the current fields. It is called
// after each change of page, panel or list state, so it must give the same result when run twice.
void TAIAssistantQueryManagerForm::Layout()
{
    if (!plMain)
        return;
    const QRect client = contentsRect();
    plHidden->setGeometry(client);
    plMain->setGeometry(client);
    plMain->setVisible(FPage == aqmpDesign || FPage == aqmpUnknown);
    const int bottomHeight = ScaleValue(42);
    // With a client of 600 by 400 and no scaling, the bar takes the lowest 42 pixels from y 358,
    // the list is 200 wide and 358 high, and the form gets the remaining 400 by 358.
    plBottom->setGeometry(0, client.height() - bottomHeight, client.width(), bottomHeight);
    plBottomLine->setGeometry(0, 0, client.width(), 1);
    const bool showLeft = btLeftPanel->isChecked();
    plLeft->setVisible(showLeft);
    const int leftWidth = showLeft ? ScaleValue(200) : 0;
    plLeft->setGeometry(0, 0, leftWidth, client.height() - bottomHeight);
    plLeftLine->setGeometry(leftWidth - 1, 0, 1, plLeft->height());
    // With the list hidden leftWidth is 0, and the width would be -1 without the limit.
    vtQuery->setGeometry(0, 0, qMax(0, leftWidth - 1), plLeft->height());
    plClient->setGeometry(leftWidth, 0, client.width() - leftWidth, client.height() - bottomHeight);

    const int newHeight = btNew->sizeHint().height() + ScaleValue(8);
    plNew->setVisible(!FShowDefaultNode);
    QWidget *treeArea = vtQuery->VTree->viewport();
    // The strip lies over the tree's lower end. It is as wide as the viewport, which leaves a
    // vertical scroll bar free.
    plNew->setGeometry(0, vtQuery->VTree->height() - newHeight, treeArea->width(), newHeight);
    btNew->move(ScaleValue(14), ScaleValue(4));
    plNew->raise();

    for (TNotificationBar *bar : {nbError, nbLoading}) {
        // The width is set first, because wrapped text makes the height depend on it; the bar is
        // then placed by the height it has after UpdateLayout.
        bar->resize(client.width(), bar->height());
        bar->UpdateLayout();
        bar->setGeometry(0, plBottom->y() - bar->height(), client.width(), bar->height());
        bar->update();
    }

    const int top = ScaleValue(9), gap = ScaleValue(8);
    btLeftPanel->move(gap, top);
    LoadImageFromResourceName(this, btLeftPanel,
                              dark() ? QStringLiteral("GLYPH_LEFTPANEL_DARK") : QStringLiteral("GLYPH_LEFTPANEL"), false,
                              false);
    // QRect::right is the last pixel inside, hence the 1: a button at 8 that is 25 wide ends at
    // 32, and Save starts at 41.
    btSave->setGeometry(btLeftPanel->geometry().right() + 1 + gap, top, ScaleValue(120), ScaleValue(25));
    const int buttonWidth = ScaleValue(75);
    // The right-hand buttons are set from the edge inwards. In a client 600 wide, unscaled, Close
    // starts at 517, Ask AI at 434 and Last Result at 306.
    btClose->setGeometry(client.width() - gap - buttonWidth, top, buttonWidth, ScaleValue(25));
    btAskAI->setGeometry(btClose->x() - gap - buttonWidth, top, buttonWidth, ScaleValue(25));
    btLastResult->setGeometry(btAskAI->x() - gap - ScaleValue(120), top, ScaleValue(120), ScaleValue(25));
    btLastResult->setVisible(FQueryPanelLastResult != nullptr);

    // plMain counts as visible only while the popover itself shows, so a layout made before the
    // show leaves the form hidden.
    if (FQueryDesign && plMain->isVisible()) {
        FQueryDesign->setGeometry(plClient->rect());
        FQueryDesign->show();
        FQueryDesign->raise();
    }
    // The panels cover the whole client area, button bar included, and are raised over plMain.
    if (FQueryPanel) {
        FQueryPanel->setVisible(FPage == aqmpExecute || FPage == aqmpResult);
        FQueryPanel->setGeometry(client);
        FQueryPanel->raise();
    }
    if (FQueryPanelLastResult) {
        FQueryPanelLastResult->setVisible(FPage == aqmpLastResult);
        FQueryPanelLastResult->setGeometry(client);
        FQueryPanelLastResult->raise();
    }
}

QSize TAIAssistantQueryManagerForm::GetDefaultSize()
{
    // Used when the page has no form or panel of its own yet. A flavour's sizes are unscaled and
    // without the border, so both are added here.
    QSize size(ScaleValue(600), ScaleValue(400));
    const TAIAssistantQueryFlavour *flavour = AIAssistantQueryFlavourOf(FUseCase);
    if (FPage == aqmpDesign && FQueryDesign && flavour)
        size = QSize(ScaleValue(flavour->DesignSize.width()), ScaleValue(flavour->DesignSize.height()));
    else if ((FPage == aqmpExecute || FPage == aqmpResult) && FQueryPanel)
        size = FQueryPanel->GetDefaultSize();
    else if (FPage == aqmpLastResult && FQueryPanelLastResult)
        size = FQueryPanelLastResult->GetDefaultSize();
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize TAIAssistantQueryManagerForm::GetMinimumSize()
{
    QSize size(0, 0);
    const TAIAssistantQueryFlavour *flavour = AIAssistantQueryFlavourOf(FUseCase);
    if (FPage == aqmpDesign && FQueryDesign && flavour)
        size = QSize(ScaleValue(flavour->DesignSize.width()), ScaleValue(flavour->DesignSize.height()));
    else if ((FPage == aqmpExecute || FPage == aqmpResult) && FQueryPanel)
        size = FQueryPanel->GetMinimumSize();
    else if (FPage == aqmpLastResult && FQueryPanelLastResult)
        size = FQueryPanelLastResult->GetMinimumSize();
    const QMargins m = contentsMargins();
    // Zero means no limit and has to stay zero, so the margins are added to real sizes only: 300
    // with margins of 5 on each side gives 310.
    return QSize(size.width() > 0 ? size.width() + m.left() + m.right() : 0,
                 size.height() > 0 ? size.height() + m.top() + m.bottom() : 0);
}

QSize TAIAssistantQueryManagerForm::GetMaximumSize()
{
    // The design page sets no maximum, so the user can enlarge it freely.
    QSize size(0, 0);
    if ((FPage == aqmpExecute || FPage == aqmpResult) && FQueryPanel)
        size = FQueryPanel->GetMaximumSize();
    else if (FPage == aqmpLastResult && FQueryPanelLastResult)
        size = FQueryPanelLastResult->GetMaximumSize();
    const QMargins m = contentsMargins();
    return QSize(size.width() > 0 ? size.width() + m.left() + m.right() : 0,
                 size.height() > 0 ? size.height() + m.top() + m.bottom() : 0);
}

// Fits the popover to the current page. With ForceDefaultSize it takes the default size; otherwise
// it keeps the user's size and grows to the default where it is smaller, so 700 by 350 with a
// default of 600 by 400 becomes 700 by 400.
void TAIAssistantQueryManagerForm::UpdateSizeConstraints(bool ForceDefaultSize)
{
    // Read first, because the new limits below can resize the widget at once.
    const QSize before = size();
    const QSize maximum = GetMaximumSize();
    const QSize minimum = GetMinimumSize();
    const QSize bound(maximum.width() > 0 ? maximum.width() : QWIDGETSIZE_MAX,
                      maximum.height() > 0 ? maximum.height() : QWIDGETSIZE_MAX);
    // The old page's minimum goes first, or it would hold the popover at
    // the old page's size under the new page's maximum.
    setMinimumSize(0, 0);
    setMaximumSize(bound);
    setMinimumSize(minimum);
    // The user may size it unless its size is fixed.
    SetWantResize(maximum.isNull() || maximum != minimum);
    const QSize defaults = GetDefaultSize();
    QSize wanted = before;
    if (ForceDefaultSize)
        wanted = defaults;
    else
        wanted = wanted.expandedTo(defaults);
    // A page of a fixed size (a bar, the loading page after the taller
    // error page) takes its own size.
    wanted = wanted.boundedTo(bound).expandedTo(minimum);
    // Compared with the size now, which the limits may have changed already. A resize brings its
    // own layout through resizeEvent; an unchanged size sends no event, so Layout is called
    // directly.
    if (wanted != size()) {
        resize(wanted);
        // A page that grows the popover (the answer) keeps it on the screen.
        if (isVisible())
            KeepInsideWorkArea();
    } else {
        Layout();
    }
}

void TAIAssistantQueryManagerForm::KeepInsideWorkArea()
{
    QScreen *at = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!at)
        return;
    const QRect area = at->availableGeometry().adjusted(8, 8, -8, -8);
    QRect bounds = frameGeometry();
    // Right and bottom go first and left and top last, so a popover larger than the area keeps its
    // upper left corner in view. With an area from 8 to 1000 and a width of 1200, the left edge
    // goes to -199 and then back to 8.
    if (bounds.right() > area.right())
        bounds.moveRight(area.right());
    if (bounds.bottom() > area.bottom())
        bounds.moveBottom(area.bottom());
    if (bounds.left() < area.left())
        bounds.moveLeft(area.left());
    if (bounds.top() < area.top())
        bounds.moveTop(area.top());
    // move takes the position of the frame, which matches the frameGeometry used above.
    move(bounds.topLeft());
}
