/*
 * Adds AI help to an object designer: an Ask-AI drop-down, the query manager it opens, and overlay
 * controls on text memos for generating comments and stepping through their versions. A request
 * starts in AskAI, OpenAIQuery or FillWithAI, passes through PrepareAIQueryManager, which
 * refreshes the shared user info, and comes back through the callbacks set there: OnApply leads to
 * ApplyGeneralDesignResult, OnClosing to AIQueryManagerClosed. A comment answer goes into the
 * hooked memos; another answer is applied as SQL to the designed object. SetupAskAI has to come
 * first, since it sets the button, the configuration and the form's event filter. While a manager
 * is open the form's controls are disabled, and closing the last one restores them.
 */
#include "DesignWithAIDockableBaseForm.h"

#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryPanelGeneralDesign.h"
#include "AIAssistantQueryServices.h"
#include "AskAIEditorHost.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "CMOptions.h"
#include "CMSchema.h"
#include "CMServer.h"
#include "CONotificationCenter.h"
#include "EnableDisableBookmark.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

using namespace libkorInterface;

namespace {

// A null query counts as no comment query, so callers can pass a panel's query unchecked.
bool isCommentQuery(TCMAIAssistantQuery *AQuery)
{
    return AQuery && AQuery->QueryType_Cache() == AIAssistantQueryTypeObjectCommentGeneration;
}

// Asks for the cursor's present position instead of relying on an event, because a Leave of one
// widget may just be a step onto its neighbour. A null or hidden widget is not hovered.
bool mouseOver(QWidget *AWidget)
{
    return AWidget && AWidget->isVisible() && AWidget->rect().contains(AWidget->mapFromGlobal(QCursor::pos()));
}

} // namespace

TDesignWithAIDockableBaseForm::TDesignWithAIDockableBaseForm(QWidget *AOwner) : TDesignDockableBaseForm(AOwner)
{
    FAskAIMenu = new QMenu(this);
    FAskAIMenu->setObjectName(QStringLiteral("pmAskAI"));
}

TDesignWithAIDockableBaseForm::~TDesignWithAIDockableBaseForm()
{
    // The registrations made by FollowAskAINotifications must end with the form, or a later
    // notification would reach a dead object.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

// ---- The drop-down ------------------------------------------------------------------

void TDesignWithAIDockableBaseForm::SetupAskAI(QToolButton *AButton, QPlainTextEdit *AMemo)
{
    FAIConfigUUID.clear();
    FAskAIButton = AButton;
    SetupAskAIButton(AButton, FAskAIMenu, this, this, [this] { AskAI(); });
    if (DefaultAIAssistantConfig)
        FAIConfigUUID = DefaultAIAssistantConfig->FUUID_Cache;
    installEventFilter(this);
    // Following starts before the fetch below, so that the announcement of the fetched actions
    // finds its handler. Until then the menu shows what is already cached.
    FollowAskAINotifications(this);
    SetupAIQueryActions();
    FetchAIAssistantQueriesAsync();
    if (AMemo)
        AddAskAIButtonToMemo(AMemo);
}

void TDesignWithAIDockableBaseForm::SetupAIQueryActions()
{
    // With the AI feature off the menu stays empty and the button hidden.
    if (!ClearAskAIMenu(FAskAIMenu, FAskAIButton))
        return;
    const QList<TAskAIQueryFacts> facts = SavedAskAIQueryFacts(AIAssistantQueryUseCaseGeneralDesign);
    // The false leaves out the built-in actions, so besides Ask AI and the assistants only pinned
    // custom queries appear. Comment generation is reached through FillWithAI instead.
    FillAskAIMenu(FAskAIMenu, this, BuildAskAIMenuEntries(VisibleAIAssistantConfigs, FAIConfigUUID, facts, false),
                  [this] { AskAI(); }, [this](const QString &AUUID) { ChooseConfig(AUUID); },
                  [this](TCMAIAssistantQuery *AQuery) { OpenAIQuery(AQuery); });
}

void TDesignWithAIDockableBaseForm::ChooseConfig(const QString &AUUID)
{
    // Set before the rebuild, which puts the check mark on the configuration named here.
    FAIConfigUUID = AUUID;
    SelectDefaultAIAssistantConfig(AUUID);
    SetupAIQueryActions();
}

bool TDesignWithAIDockableBaseForm::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    switch (AEvent->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        if (AWatched == this && IsAskAIKeyEvent(AEvent) && AskAIButtonUsable(FAskAIButton)) {
            // Qt sends ShortcutOverride ahead of the key press. Accepting it keeps a shortcut from
            // taking Ctrl+I, and the KeyPress that follows opens the manager, so one stroke opens
            // it once.
            if (AEvent->type() == QEvent::ShortcutOverride) {
                AEvent->accept();
                return true;
            }
            AskAI();
            return true;
        }
        break;
    case QEvent::Enter:
        if (auto *memo = qobject_cast<QPlainTextEdit *>(AWatched))
            if (TAskAIMemoHookInfo *hook = FindAskAIMemoHook(memo))
                ShowAskAIHookControls(memo, hook);
        break;
    case QEvent::Leave:
        // Leave is watched on the memo and on both overlays, since the mouse may leave the group
        // from any of the three.
        if (QPlainTextEdit *memo = MemoOfHookControl(AWatched))
            HideAskAIHookControlsUnlessHovered(memo, FindAskAIMemoHook(memo));
        break;
    case QEvent::Resize:
        if (auto *memo = qobject_cast<QPlainTextEdit *>(AWatched))
            if (TAskAIMemoHookInfo *hook = FindAskAIMemoHook(memo))
                PositionAskAIHookControls(memo, hook);
        break;
    default: break;
    }
    return TDesignDockableBaseForm::eventFilter(AWatched, AEvent);
}

// ---- The manager ------------------------------------------------------------------

TAIAssistantQueryUserInfo_GeneralDesign *TDesignWithAIDockableBaseForm::ObtainGeneralDesignUserInfo()
{
    // One info object serves all managers of this form and stays owned by it; each call refills
    // it.
    if (!FAIQueryUserInfo)
        FAIQueryUserInfo = std::make_unique<TAIAssistantQueryUserInfo_GeneralDesign>();
    TAIAssistantQueryUserInfo_GeneralDesign &info = *FAIQueryUserInfo;
    info.ConfigUUID = FAIConfigUUID;
    // Reset first, because the block below runs only for an object with a handle. Otherwise the
    // schema and server of an earlier request would remain.
    info.CMSchema = nullptr;
    info.ServerConnType = ccUnknown;
    info.ServerServiceProvider = 0;
    info.ServerVersionStr.clear();
    void *service = CSFormHandle();
    // The forced create mode makes the request count as a new object even when the service says
    // otherwise. ApplyGeneralDesignResult passes the same flag on when it applies the SQL.
    info.IsNewForm = FForceAskAICreateMode || (CoreFacade && service && CoreFacade->designFormIsNew(service));
    if (TCMBase *dirty = DirtyObject(); dirty && dirty->FCCHandle) {
        info.CMSchema = dynamic_cast<TCMSchema *>(ObtainCMBaseByHandle(dirty->CCSchema(), true));
        info.ServerConnType = dirty->ConnType();
        info.ServerServiceProvider = dirty->ServiceProvider();
        if (auto *server = dynamic_cast<TCMServer *>(ObtainCMBaseByHandle(dirty->CCServer(), true)))
            info.ServerVersionStr = server->FServerVersionStr_Cache;
    }
    // Without the facade or a form service the request simply carries no DDL and a null object
    // handle.
    info.OriginalDDL = CoreFacade && service
                           ? QString::fromUtf8(CoreFacade->designFormObtainSQLForPreviewType(service, 2))
                           : QString();
    info.UsingObjectHandle = CoreFacade && service ? CoreFacade->obtainFormServiceCMFormRef(service) : nullptr;
    return FAIQueryUserInfo.get();
}

// Returns the form's own manager, created on first use, or a fresh one when ASeparate is set. The
// callbacks are set only at creation, while the default query and user info are renewed on every
// call. AIsNew tells the caller whether the window still has to be placed.
TAIAssistantQueryManagerForm *TDesignWithAIDockableBaseForm::PrepareAIQueryManager(bool ASeparate, bool &AIsNew)
{
    RegisterGeneralDesignAIQueryFlavour();
    TAIAssistantQueryManagerForm *manager = ASeparate ? nullptr : FAIQueryManager.data();
    AIsNew = !manager;
    if (!manager) {
        manager = TBaseForm::Create<TAIAssistantQueryManagerForm>(this);
        manager->SetPopupParent(this);
        manager->SetTarget(FAskAIButton);
        manager->SetUseCase(AIAssistantQueryUseCaseGeneralDesign);
        // The callbacks are stored in the manager itself, so they hold a weak pointer to it and do
        // nothing with a manager that is gone.
        QPointer<TAIAssistantQueryManagerForm> guard(manager);
        manager->OnApply = [this, guard](QObject *) {
            if (auto *panel = guard ? qobject_cast<TAIAssistantQueryPanel_GeneralDesign *>(guard->QueryPanel()) : nullptr)
                ApplyGeneralDesignResult(guard, panel->ResultCodeBlock());
        };
        manager->OnExecuteEnd = [guard](QObject *, bool Success, const QString &, bool &ApplyNow) {
            // A comment is written at once, without showing the answer.
            TAIAssistantQueryPanel *panel = guard ? guard->QueryPanel() : nullptr;
            // Assigned in both directions: a failed run, a missing panel or a query of another
            // type turns immediate applying off.
            ApplyNow = Success && panel && isCommentQuery(panel->Query());
        };
        manager->OnClosing = [this, guard](TPopover *) { AIQueryManagerClosed(guard); };
        if (ASeparate) {
            // Not stored in FAIQueryManager, so the form's own manager and its last answer are
            // left alone; this one frees itself on closing.
            manager->SetFreeOnClose(true);
        } else {
            FAIQueryManager = manager;
            // Only the own manager feeds its choice back, so a configuration picked there also
            // becomes the checked one in the drop-down.
            manager->OnConfigChange = [this](QObject *) {
                if (FAIQueryManager && FAIQueryManager->UserInfo()) {
                    FAIConfigUUID = FAIQueryManager->UserInfo()->ConfigUUID;
                    SetupAIQueryActions();
                }
            };
        }
    }
    // Removes the query an earlier OpenAIQuery may have left. A caller wanting a default query has
    // to set it after this method returns.
    manager->SetDefaultQueryHandle(nullptr);
    manager->SetUserInfo(ObtainGeneralDesignUserInfo());
    return manager;
}

void TDesignWithAIDockableBaseForm::AskAI()
{
    // Leaving here means no manager has been created and no control disabled, so nothing needs
    // restoring.
    if (!CheckAIAssistantConfigured(this))
        return;
    bool isNew = false;
    TAIAssistantQueryManagerForm *manager = PrepareAIQueryManager(false, isNew);
    DisableWhileManagerOpen();
    manager->PrepareShow();
    manager->ResetLastResult();
    PopupAIQueryManager(this, manager, isNew);
}

// Runs a saved query at once, without the request form. Null is ignored.
void TDesignWithAIDockableBaseForm::OpenAIQuery(TCMAIAssistantQuery *AQuery)
{
    if (!AQuery || !CheckAIAssistantConfigured(this))
        return;
    bool isNew = false;
    // A custom query shares the form's own manager; other types, such as comment generation, get a
    // separate one that can be opened and closed without touching it.
    TAIAssistantQueryManagerForm *manager =
        PrepareAIQueryManager(AQuery->QueryType_Cache() != AIAssistantQueryTypeCustom, isNew);
    DisableWhileManagerOpen();
    // Has to follow PrepareAIQueryManager, which clears the default query.
    manager->SetDefaultQueryHandle(AQuery->FCCHandle);
    manager->PrepareShow();
    manager->ResetLastResult();
    manager->AskAIWithoutDesign(AQuery->FCCHandle);
    PopupAIQueryManager(this, manager, isNew);
}

// FAIDisabled keeps the control states from the first opening until AIQueryManagerClosed restores
// them.
void TDesignWithAIDockableBaseForm::DisableWhileManagerOpen() { DisableWhileAIQueryManagerOpen(this, FAIDisabled); }

void TDesignWithAIDockableBaseForm::FillWithAI()
{
    // The list is owned here and deleted on return; the queries it points to are not.
    std::unique_ptr<QList<TCMAIAssistantQuery *>> queries(ObtainAIAssistantQueries(AIAssistantQueryUseCaseGeneralDesign));
    if (!queries)
        return;
    for (TCMAIAssistantQuery *query : *queries)
        if (isCommentQuery(query)) {
            // The first comment query in the list is used. If there is none, the click has no
            // effect.
            OpenAIQuery(query);
            return;
        }
}

// Opens Ask AI at once when the form has finished preparing or has no open thread; otherwise the
// request stays pending until DoPrepareShowDone. Several requests made in the meantime still lead
// to one opening.
void TDesignWithAIDockableBaseForm::RequestOpenAskAI()
{
    FPendingOpenAskAIOnShow = true;
    if (FPrepareShowFinished || !ThreadOpened())
        TryOpenPendingAskAI();
}

void TDesignWithAIDockableBaseForm::TryOpenPendingAskAI()
{
    if (!FPendingOpenAskAIOnShow)
        return;
    // Cleared before the call, so one request cannot open the manager twice.
    FPendingOpenAskAIOnShow = false;
    AskAI();
}

void TDesignWithAIDockableBaseForm::DoPrepareShowDone()
{
    TDesignDockableBaseForm::DoPrepareShowDone();
    // Set before the pending check, and it stays set, so a later RequestOpenAskAI no longer has to
    // wait.
    FPrepareShowFinished = true;
    TryOpenPendingAskAI();
}

void TDesignWithAIDockableBaseForm::DoCloseQuery(bool &CanClose)
{
    TDesignDockableBaseForm::DoCloseQuery(CanClose);
    // Reached only if the base class agrees to close. The form then closes its own manager first
    // and stays open itself if that manager refuses.
    if (CanClose && FAIQueryManager && !FAIQueryManager->Closed()) {
        FAIQueryManager->close();
        // The pointer is tested again because close() may have destroyed the manager.
        if (FAIQueryManager && !FAIQueryManager->Closed())
            CanClose = false;
    }
}

// Writes a comment answer into the memos and returns, leaving the designed object to the normal
// editing path; other answers are handed to the form service as SQL.
void TDesignWithAIDockableBaseForm::ApplyGeneralDesignResult(TAIAssistantQueryManagerForm *AManager,
                                                             const QString &AAnswer)
{
    TAIAssistantQueryPanel *panel = AManager ? AManager->QueryPanel() : nullptr;
    if (panel && isCommentQuery(panel->Query())) {
        // A comment describes the object, so every hooked memo takes it,
        // whichever asked; each keeps the text it had as a version.
        for (auto it = FAskAIMemoHookDict.cbegin(); it != FAskAIMemoHookDict.cend(); ++it) {
            QPlainTextEdit *memo = it.key();
            TAskAIMemoHookInfo *hook = it.value().get();
            // Comes before setPlainText, because the memo's present text is needed as the first
            // version.
            AddVersion(hook, memo->toPlainText(), AAnswer);
            memo->setPlainText(AAnswer);
            UpdateVersionNavigator(hook);
            UpdateFillWithAICaption(hook);
            // The overlays are not shown yet; ShowPendingAskAIOverlays does that once a separate
            // manager closes.
            hook->PendingShowAskAIOverlayAfterApply = true;
        }
        return;
    }
    void *service = CSFormHandle();
    // The call in this condition does the applying. If it fails, the controls, title and entered
    // name stay as they were.
    if (!CoreFacade || !service || !CoreFacade->designFormSQLtoDirtyObject(service, AAnswer, FForceAskAICreateMode))
        return;
    AttachServiceWorkingCopy();
    ObjectToControl();
    if (TCMBase *dirty = DirtyObject(); dirty && dirty->FCCHandle)
        FEnteredObjectName = dirty->Name();
    SetCanClose(false);
    BuildTitleCaption();
    UpdateCaption();
}

void TDesignWithAIDockableBaseForm::AIQueryManagerClosed(TAIAssistantQueryManagerForm *AManager)
{
    // The own manager's answers wait, buttons hidden, until a memo's own
    // fill (a separate manager) closes.
    if (AManager && AManager == FAIQueryManager)
        SetupAIQueryActions();
    else
        ShowPendingAskAIOverlays();
    // Cleared only on closing, since both the request and the applied answer read it; the next
    // request starts in the normal mode.
    FForceAskAICreateMode = false;
    // Another open manager keeps the designer disabled and takes the focus.
    if (!RestoreAfterAIQueryManagerClosed(this, AManager, FAIDisabled))
        return;
    // The cast gives both branches one pointer type. With the button hidden, the form itself takes
    // the focus.
    FocusAfterAIQueryManagerClosed(FAskAIButton && FAskAIButton->isVisible() ? static_cast<QWidget *>(FAskAIButton)
                                                                           : this);
}

// ---- Memo hooks ---------------------------------------------------------------------

void TDesignWithAIDockableBaseForm::AddAskAIButtonToMemo(QPlainTextEdit *AMemo)
{
    // The overlays are siblings of the memo, placed in its parent's coordinates, so a memo without
    // a parent cannot be hooked.
    if (!AMemo || !AMemo->parentWidget())
        return;
    QWidget *parent = AMemo->parentWidget();
    AMemo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    AMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto hook = std::make_shared<TAskAIMemoHookInfo>();
    hook->FillWithAIButton = new QPushButton(Localization::rsAIActionFillWithAI, parent);
    hook->FillWithAIButton->setObjectName(QStringLiteral("btFillWithAI"));
    hook->FillWithAIButton->setToolTip(Localization::rsAIActionFillWithAI);
    // A click on the overlay must not take the keyboard focus.
    hook->FillWithAIButton->setFocusPolicy(Qt::NoFocus);
    hook->FillWithAIButton->hide();
    hook->FillWithAIButton->installEventFilter(this);
    connect(hook->FillWithAIButton, &QPushButton::clicked, this, [this] { FillWithAI(); });
    // The form is the context of the connections below and may outlive the memo, hence the weak
    // pointer checked in each handler.
    QPointer<QPlainTextEdit> memo(AMemo);

    hook->VersionNavigator = new QWidget(parent);
    hook->VersionNavigator->setObjectName(QStringLiteral("plVersionNavigator"));
    auto *row = new QHBoxLayout(hook->VersionNavigator);
    row->setContentsMargins(ScaleValue(4), 0, ScaleValue(4), 0);
    row->setSpacing(ScaleValue(4));
    hook->PrevArrow = new QToolButton(hook->VersionNavigator);
    hook->PrevArrow->setText(QStringLiteral("<"));
    hook->PrevArrow->setAutoRaise(true);
    hook->Counter = new QLabel(QStringLiteral("1 / 1"), hook->VersionNavigator);
    hook->NextArrow = new QToolButton(hook->VersionNavigator);
    hook->NextArrow->setText(QStringLiteral(">"));
    hook->NextArrow->setAutoRaise(true);
    row->addWidget(hook->PrevArrow);
    row->addWidget(hook->Counter);
    row->addWidget(hook->NextArrow);
    hook->VersionNavigator->hide();
    hook->VersionNavigator->installEventFilter(this);
    connect(hook->PrevArrow, &QToolButton::clicked, this, [this, memo] {
        if (memo)
            NavigateVersion(memo, -1);
    });
    connect(hook->NextArrow, &QToolButton::clicked, this, [this, memo] {
        if (memo)
            NavigateVersion(memo, +1);
    });

    // The hook is stored before the filter is installed, so the memo's first filtered event
    // already finds it.
    FAskAIMemoHookDict.insert(AMemo, hook);
    AMemo->installEventFilter(this);
    PositionAskAIHookControls(AMemo, hook.get());
}

TAskAIMemoHookInfo *TDesignWithAIDockableBaseForm::FindAskAIMemoHook(QPlainTextEdit *AMemo) const
{
    // For a memo without a hook the dictionary yields an empty shared pointer, so the result is
    // null. The returned pointer is valid only while the dictionary keeps the hook.
    return AMemo ? FAskAIMemoHookDict.value(AMemo).get() : nullptr;
}

// Maps the memo itself or one of its two overlays back to the memo; other objects give null.
QPlainTextEdit *TDesignWithAIDockableBaseForm::MemoOfHookControl(QObject *AControl) const
{
    for (auto it = FAskAIMemoHookDict.cbegin(); it != FAskAIMemoHookDict.cend(); ++it)
        if (AControl == it.key() || AControl == it.value()->FillWithAIButton || AControl == it.value()->VersionNavigator)
            return it.key();
    return nullptr;
}

// Puts the fill button at the memo's top right and the navigator to its left. With a gap of 4, a
// memo at x 10 and 300 wide, and a visible 16 wide bar, the right limit is 310 - 4 - 20 = 286. A
// 100 wide button then sits at 186, and a 60 wide navigator at 122.
void TDesignWithAIDockableBaseForm::PositionAskAIHookControls(QPlainTextEdit *AMemo, TAskAIMemoHookInfo *AHook)
{
    if (!AMemo || !AHook)
        return;
    const int gap = ScaleValue(4);
    // Left of a visible scroll bar, else at the memo's right edge.
    QScrollBar *bar = AMemo->verticalScrollBar();
    const int scrollWidth = bar && bar->isVisible() ? bar->width() + gap : 0;
    const int right = AMemo->x() + AMemo->width() - gap - scrollWidth;
    QPushButton *fill = AHook->FillWithAIButton;
    fill->resize(fill->fontMetrics().horizontalAdvance(fill->text()) + ScaleValue(24), ScaleValue(25));
    // In a narrow memo the button stops at the left edge plus the gap instead of sliding out of
    // the memo.
    fill->move(std::max(right - fill->width(), AMemo->x() + gap), AMemo->y() + gap);
    // Sized first, because its width decides where it goes.
    AHook->VersionNavigator->adjustSize();
    AHook->VersionNavigator->move(fill->x() - AHook->VersionNavigator->width() - gap, fill->y());
}

void TDesignWithAIDockableBaseForm::ShowAskAIHookControls(QPlainTextEdit *AMemo, TAskAIMemoHookInfo *AHook)
{
    if (!AHook || !ZelmoraOptions.AIAssistantShow)
        return;
    PositionAskAIHookControls(AMemo, AHook);
    AHook->FillWithAIButton->show();
    // As a sibling the button could lie beneath the memo, so it is raised each time it is shown.
    AHook->FillWithAIButton->raise();
    // The history can be stepped through once there is one.
    AHook->VersionNavigator->setVisible(AHook->VersionHistory.size() >= 2);
    AHook->VersionNavigator->raise();
}

void TDesignWithAIDockableBaseForm::HideAskAIHookControlsUnlessHovered(QPlainTextEdit *AMemo, TAskAIMemoHookInfo *AHook)
{
    // Moving onto an overlay sends the memo a Leave too. Without these checks the button would
    // vanish just as the mouse reaches it.
    if (!AHook || mouseOver(AMemo) || mouseOver(AHook->FillWithAIButton) || mouseOver(AHook->VersionNavigator))
        return;
    AHook->FillWithAIButton->hide();
    AHook->VersionNavigator->hide();
}

void TDesignWithAIDockableBaseForm::UpdateFillWithAICaption(TAskAIMemoHookInfo *AHook)
{
    if (!AHook)
        return;
    // Two entries mean the original text and at least one answer, so from then on the button
    // offers to regenerate.
    const QString caption =
        AHook->VersionHistory.size() > 1 ? Localization::rsAIActionRegenerate : Localization::rsAIActionFillWithAI;
    AHook->FillWithAIButton->setText(caption);
    AHook->FillWithAIButton->setToolTip(caption);
    // The new caption changes the button's width, so the right-aligned controls must be placed
    // again; the loop finds the memo that belongs to the hook.
    for (auto it = FAskAIMemoHookDict.cbegin(); it != FAskAIMemoHookDict.cend(); ++it)
        if (it.value().get() == AHook)
            PositionAskAIHookControls(it.key(), AHook);
}

// The old text only starts an empty history. Text "a" with answer "b" gives [a, b] and index 1; a
// further answer "c" gives [a, b, c] and index 2. The newest answer is always the current version.
void TDesignWithAIDockableBaseForm::AddVersion(TAskAIMemoHookInfo *AHook, const QString &AOldText,
                                               const QString &ANewText)
{
    if (!AHook)
        return;
    if (AHook->VersionHistory.isEmpty())
        AHook->VersionHistory.append(AOldText);
    AHook->VersionHistory.append(ANewText);
    AHook->CurrentVersionIndex = int(AHook->VersionHistory.size()) - 1;
}

// Steps through the history without wrapping. With three versions at index 2, +1 gives 3 and is
// ignored, while -1 shows index 1 and the counter reads "2 / 3".
void TDesignWithAIDockableBaseForm::NavigateVersion(QPlainTextEdit *AMemo, int ADelta)
{
    TAskAIMemoHookInfo *hook = FindAskAIMemoHook(AMemo);
    if (!hook || ADelta == 0 || hook->VersionHistory.size() < 2)
        return;
    const int index = hook->CurrentVersionIndex + ADelta;
    if (index < 0 || index >= hook->VersionHistory.size())
        return;
    hook->CurrentVersionIndex = index;
    AMemo->setPlainText(hook->VersionHistory.at(index));
    UpdateVersionNavigator(hook);
}

void TDesignWithAIDockableBaseForm::UpdateVersionNavigator(TAskAIMemoHookInfo *AHook)
{
    if (!AHook || AHook->VersionHistory.isEmpty())
        return;
    const int count = int(AHook->VersionHistory.size());
    // The arrows are disabled at the ends, matching the bounds in NavigateVersion. Index 0 of two
    // versions leaves only the next arrow enabled and shows "1 / 2".
    AHook->PrevArrow->setEnabled(AHook->CurrentVersionIndex > 0);
    AHook->NextArrow->setEnabled(AHook->CurrentVersionIndex < count - 1);
    AHook->Counter->setText(QStringLiteral("%1 / %2").arg(AHook->CurrentVersionIndex + 1).arg(count));
}

void TDesignWithAIDockableBaseForm::ShowPendingAskAIOverlays()
{
    // With the feature off the marks stay set, so the overlays can still appear at a later
    // closing.
    if (!ZelmoraOptions.AIAssistantShow)
        return;
    for (auto it = FAskAIMemoHookDict.cbegin(); it != FAskAIMemoHookDict.cend(); ++it) {
        if (!it.value()->PendingShowAskAIOverlayAfterApply)
            continue;
        // Each applied answer brings the overlays up once, wherever the mouse is; after that
        // hovering decides again.
        it.value()->PendingShowAskAIOverlayAfterApply = false;
        ShowAskAIHookControls(it.key(), it.value().get());
    }
}

// ---- Notifications ----------------------------------------------------------------------

void TDesignWithAIDockableBaseForm::OnProjectObjectListCached(QObject *, const QString &, void *Subject,
                                                              void *CCUserInfo, void *)
{
    // The rebuild is queued with the form's ID and is dropped if the form is gone by the time it
    // would run.
    AskAIOnProjectObjectListCached(this, FormID(), Subject, CCUserInfo, [this] { SetupAIQueryActions(); });
}

void TDesignWithAIDockableBaseForm::OnAIFeatureVisibleChanged(QObject *, const QString &, void *, void *, void *)
{
    AskAIOnFeatureVisibleChanged(this, FormID(), [this] { SetupAIQueryActions(); });
}

void TDesignWithAIDockableBaseForm::OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *)
{
    // Passes the address of the form's own configuration, so that one that no longer exists is
    // replaced before the menu is rebuilt with its check mark.
    AskAIOnOptionsChanged(this, FormID(), &FAIConfigUUID, [this] { SetupAIQueryActions(); });
}
