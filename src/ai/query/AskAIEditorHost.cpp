#include "AskAIEditorHost.h"

#include "AIAssistantQueryManager.h"
#include "AIAssistantQueryServices.h"
#include "BaseForm.h"
#include "CMAIAssistantQuery.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "EEAutoCompleteMemo.h"
#include "EEMemo.h"
#include "EditorMemoRoutines.h"
#include "EnableDisableBookmark.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ZelmoraOptions.h"
#include "ZelmoraRoutines_Strings.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

using namespace libkorInterface;

namespace {

constexpr int AskAIImage = 519;
constexpr int PinnedImage = 672;

qint64 utf8Length(const QString &AText) { return AText.toUtf8().size(); }

} // namespace

// ---- Applying an answer -------------------------------------------------------------

void ApplySQLEditorResult(TEEMemo *AEditor, TAIAssistantQueryApplyType AType, const QString &AAnswer)
{
    if (!AEditor)
        return;
    qint64 position = 0;
    switch (AType) {
    case aqatAppend:
        position = AEditor->GetTextLength();
        AppendTextToMemo(AEditor, AAnswer, true);
        break;
    case aqatInsert:
        position = AEditor->GetCurrentPosition();
        InsertTextAtCaretInMemo(AEditor, AAnswer, true);
        break;
    case aqatReplaceAll:
        position = 0;
        ReplaceAllTextInMemo(AEditor, AAnswer, true);
        break;
    case aqatReplaceSelected: {
        const int last = std::max(0, AEditor->GetSelectionCount() - 1);
        // An empty selection would put the answer beside the text it
        // rewrites, two statements run together: the answer replaces the
        // text it was asked about, the whole text.
        if (AEditor->GetSelectionStart(last) == AEditor->GetSelectionEnd(last)) {
            position = 0;
            ReplaceAllTextInMemo(AEditor, AAnswer, true);
            break;
        }
        position = AEditor->GetSelectionRange(last).From;
        const QString selected = QString::fromUtf8(AEditor->GetSelectedText(last));
        QString answer = AAnswer;
        if (answer.endsWith(QLatin1Char(';')) && !selected.endsWith(QLatin1Char(';')))
            answer.chop(1);
        ReplaceSelectedTextInMemo(AEditor, answer, last, true);
        break;
    }
    case aqatUnknown: return;
    }
    AEditor->SetFirstVisibleLine(std::max<qint64>(0, AEditor->GetLineOfPos(position) - 3));
}

TAIAssistantQueryApplyType DefaultSQLEditorApplyType(TEEMemo *AEditor)
{
    if (!AEditor)
        return aqatReplaceSelected;
    const int last = std::max(0, AEditor->GetSelectionCount() - 1);
    return AEditor->GetSelectionStart(last) == AEditor->GetSelectionEnd(last) ? aqatReplaceAll : aqatReplaceSelected;
}

// ---- The drop-down ------------------------------------------------------------------

QList<TAskAIMenuEntry> BuildAskAIMenuEntries(const QList<TCMAIAssistantConfig *> &AConfigs,
                                             const QString &AConfigUUID,
                                             const QList<TAskAIQueryFacts> &AQueries, bool ABuiltInActions)
{
    QList<TAskAIMenuEntry> entries;
    entries.append({TAskAIMenuEntry::AskAI, Localization::rsAIActionAskAI});
    // The editor's built-in actions that need nothing but its text; fixing
    // and explaining an error start from the error itself.
    for (const TAskAIQueryFacts &query : ABuiltInActions ? AQueries : QList<TAskAIQueryFacts>()) {
        if (query.QueryType == AIAssistantQueryTypeCustom || query.QueryType == AIAssistantQueryTypeFixSQL ||
            query.QueryType == AIAssistantQueryTypeExplainError || query.QueryType == AIAssistantQueryTypeUnknown)
            continue;
        TAskAIMenuEntry entry{TAskAIMenuEntry::Action, query.Name};
        entry.Query = query.Query;
        entries.append(entry);
    }
    if (!AConfigs.isEmpty()) {
        TAskAIMenuEntry change{TAskAIMenuEntry::ChangeAssistant, Localization::rsAIActionChangeAssistant};
        for (TCMAIAssistantConfig *config : AConfigs)
            if (config && !AConfigUUID.isEmpty() && config->FUUID_Cache == AConfigUUID)
                change.Caption += QStringLiteral(" (") + config->FName_Cache + QStringLiteral(")");
        entries.append(change);
        for (TCMAIAssistantConfig *config : AConfigs) {
            if (!config)
                continue;
            TAskAIMenuEntry entry{TAskAIMenuEntry::Config, config->FName_Cache};
            entry.Checked = config->FUUID_Cache == AConfigUUID;
            entry.ConfigUUID = config->FUUID_Cache;
            entries.append(entry);
        }
    }
    QList<TAskAIQueryFacts> pinned;
    for (const TAskAIQueryFacts &query : AQueries)
        if (query.QueryType == AIAssistantQueryTypeCustom && query.Pinned)
            pinned.append(query);
    std::stable_sort(pinned.begin(), pinned.end(), [](const TAskAIQueryFacts &a, const TAskAIQueryFacts &b) {
        return NaturalCompareStr(a.Name, b.Name) < 0;
    });
    if (!pinned.isEmpty())
        entries.append({TAskAIMenuEntry::Separator, QStringLiteral("-")});
    for (const TAskAIQueryFacts &query : pinned) {
        TAskAIMenuEntry entry{TAskAIMenuEntry::Action, query.Name};
        entry.Query = query.Query;
        entry.Pinned = true;
        entries.append(entry);
    }
    return entries;
}

void FillAskAIMenu(QMenu *AMenu, QWidget *AIconOwner, const QList<TAskAIMenuEntry> &AEntries,
                   const std::function<void()> &AAskAI, const std::function<void(const QString &)> &AChooseConfig,
                   const std::function<void(TCMAIAssistantQuery *)> &ARunQuery)
{
    QMenu *configMenu = nullptr;
    for (const TAskAIMenuEntry &entry : AEntries) {
        switch (entry.EntryKind) {
        case TAskAIMenuEntry::AskAI: {
            QAction *action = AMenu->addAction(entry.Caption, AMenu, AAskAI);
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
            action->setShortcutContext(Qt::WidgetShortcut);
            break;
        }
        case TAskAIMenuEntry::ChangeAssistant: configMenu = AMenu->addMenu(entry.Caption); break;
        case TAskAIMenuEntry::Config: {
            if (!configMenu)
                break;
            const QString uuid = entry.ConfigUUID;
            QAction *action = configMenu->addAction(entry.Caption, AMenu, [AChooseConfig, uuid] { AChooseConfig(uuid); });
            action->setCheckable(true);
            action->setChecked(entry.Checked);
            break;
        }
        case TAskAIMenuEntry::Separator: AMenu->addSeparator(); break;
        case TAskAIMenuEntry::Action: {
            TCMAIAssistantQuery *query = entry.Query;
            QAction *action = AMenu->addAction(entry.Caption, AMenu, [ARunQuery, query] { ARunQuery(query); });
            if (entry.Pinned) {
                QIcon icon;
                LoadImageFromImageList(il16x16, AIconOwner, &icon, PinnedImage, false);
                action->setIcon(icon);
            }
            break;
        }
        }
    }
}

TAskAIEditorHost::TAskAIEditorHost(TBaseForm *AForm, TEEMemo *AEditor)
    : QObject(AForm), FForm(AForm), FEditor(AEditor)
{
    FMenu = new QMenu(AForm);
    FMenu->setObjectName(QStringLiteral("pmAskAI"));
    // The hover window's "Fix with AI" of the editor comes here; every other
    // event of it is left to the editor.
    if (auto *memo = qobject_cast<TEEAutoCompleteMemo *>(AEditor)) {
        QPointer<TAskAIEditorHost> host(this);
        memo->EventsHandler = [host](TEEAutoCompleteMemo *ASender, TEEEvent AEvent, void *AExtraInfo) {
            if (AEvent != eeFixWithAIClicked || !host || !AExtraInfo)
                return false;
            // The request takes the user's attention; the hover window goes.
            if (ASender)
                ASender->HideHoveredInfoPanel();
            const auto *fix = static_cast<const TEEEventFixWithAI *>(AExtraInfo);
            host->FixWithAI(fix->ErrorMessage, fix->Position, fix->SQLLength);
            return true;
        };
    }
}

TAskAIEditorHost::~TAskAIEditorHost()
{
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
}

void TAskAIEditorHost::SetupAskAI(QToolButton *AButton)
{
    FButton = AButton;
    if (DefaultAIAssistantConfig)
        FAIConfigUUID = DefaultAIAssistantConfig->FUUID_Cache;
    SetupAskAIButton(AButton, FMenu, FForm, this, [this] { AskAI(); });
    FForm->installEventFilter(this);
    if (FEditor && FEditor->EditingWindow())
        FEditor->EditingWindow()->installEventFilter(this);
    FollowAskAINotifications(this);
    SetupAIQueryActions();
    FetchAIAssistantQueriesAsync();
}

void TAskAIEditorHost::SetupAIQueryActions()
{
    if (!ClearAskAIMenu(FMenu, FButton))
        return;
    const QList<TAskAIMenuEntry> entries = BuildAskAIMenuEntries(
        VisibleAIAssistantConfigs, FAIConfigUUID, SavedAskAIQueryFacts(AIAssistantQueryUseCaseSQLEditor));
    FillAskAIMenu(FMenu, FForm, entries, [this] { AskAI(); }, [this](const QString &AUUID) { ChooseConfig(AUUID); },
                  [this](TCMAIAssistantQuery *AQuery) { OpenAIQuery(AQuery); });
}

void TAskAIEditorHost::ChooseConfig(const QString &AUUID)
{
    FAIConfigUUID = AUUID;
    SelectDefaultAIAssistantConfig(AUUID);
    SetupAIQueryActions();
}

bool TAskAIEditorHost::HandleKey(int AKey, Qt::KeyboardModifiers AModifiers)
{
    if (AKey != Qt::Key_I || (AModifiers & ~Qt::KeypadModifier) != Qt::ControlModifier)
        return false;
    if (!AskAIButtonUsable(FButton))
        return false;
    AskAI();
    return true;
}

bool TAskAIEditorHost::eventFilter(QObject *AWatched, QEvent *AEvent)
{
    if (IsAskAIKeyEvent(AEvent) && AskAIButtonUsable(FButton)) {
        if (AEvent->type() == QEvent::ShortcutOverride) {
            AEvent->accept();
            return true;
        }
        AskAI();
        return true;
    }
    return QObject::eventFilter(AWatched, AEvent);
}

TAIAssistantQueryUserInfo_SQLEditor *TAskAIEditorHost::ObtainSQLEditorUserInfo()
{
    if (!FUserInfo)
        FUserInfo = std::make_unique<TAIAssistantQueryUserInfo_SQLEditor>();
    TAIAssistantQueryUserInfo_SQLEditor &info = *FUserInfo;
    info.ConfigUUID = FAIConfigUUID;
    info.Error = FPendingError;
    if (FEditor) {
        info.FullText = FEditor->EEMemoText();
        const int last = FEditor->GetSelectionCount() - 1;
        info.SelectedText = last >= 0 ? QString::fromUtf8(FEditor->GetSelectedText(last)) : QString();
        info.SelectionLength = last >= 0 ? FEditor->GetSelectionLength(last) : 0;
    }
    if (OnFillUserInfo)
        OnFillUserInfo(info);
    return FUserInfo.get();
}

TAIAssistantQueryManagerForm *TAskAIEditorHost::PrepareManager(bool ASeparate, bool &AIsNew)
{
    RegisterSQLEditorAIQueryFlavour();
    TAIAssistantQueryManagerForm *manager = ASeparate ? nullptr : FAIQueryManager.data();
    AIsNew = !manager;
    if (!manager) {
        manager = TBaseForm::Create<TAIAssistantQueryManagerForm>(FForm);
        manager->SetPopupParent(FForm);
        manager->SetTarget(FButton);
        manager->SetUseCase(AIAssistantQueryUseCaseSQLEditor);
        QPointer<TAIAssistantQueryManagerForm> guard(manager);
        manager->OnApply = [this, guard](QObject *) { ManagerApply(guard); };
        manager->OnExecuteEnd = [this, guard](QObject *, bool, const QString &, bool &) {
            // An answer for the editor is applied to the selection (to the
            // whole text without one) unless the user picks another way; the
            // button is labelled for what it does.
            if (auto *panel = guard ? qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(guard->QueryPanel()) : nullptr)
                panel->SetResultApplyTypeDefault(DefaultSQLEditorApplyType(FEditor));
        };
        manager->OnClosing = [this, guard](TPopover *) { ManagerClosing(guard); };
        if (ASeparate) {
            // A built-in action runs in a popover of its own, freed when it closes.
            manager->SetFreeOnClose(true);
        } else {
            FAIQueryManager = manager;
            manager->OnConfigChange = [this](QObject *) {
                if (FAIQueryManager && FAIQueryManager->UserInfo()) {
                    FAIConfigUUID = FAIQueryManager->UserInfo()->ConfigUUID;
                    SetupAIQueryActions();
                }
            };
        }
    }
    manager->SetDefaultQueryHandle(nullptr);
    manager->SetUserInfo(ObtainSQLEditorUserInfo());
    return manager;
}

bool IsAskAIKeyEvent(QEvent *AEvent)
{
    if (AEvent->type() != QEvent::KeyPress && AEvent->type() != QEvent::ShortcutOverride)
        return false;
    auto *key = static_cast<QKeyEvent *>(AEvent);
    return key->key() == Qt::Key_I && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

void PopupAIQueryManager(QWidget *AForm, TAIAssistantQueryManagerForm *AManager, bool AIsNew)
{
    if (AIsNew) {
        const QPoint corner = AForm->mapToGlobal(
            QPoint((AForm->width() - AManager->width()) / 2, (AForm->height() - AManager->height()) / 5));
        AManager->move(corner);
    }
    AManager->show();
    AManager->Popup();
    // The request is typed into the popover, not into the window under it.
    AManager->activateWindow();
}

bool AskAIButtonUsable(const QToolButton *AButton)
{
    return AButton && !AButton->isHidden() && AButton->isEnabled();
}

void DisableWhileAIQueryManagerOpen(TBaseForm *AForm, std::unique_ptr<TEnableDisableBookmark> &ABookmark)
{
    if (ABookmark || !AForm)
        return;
    ABookmark = std::make_unique<TEnableDisableBookmark>();
    AForm->DisableUI(ABookmark.get());
}

bool RestoreAfterAIQueryManagerClosed(TBaseForm *AForm, TAIAssistantQueryManagerForm *AClosing,
                                      std::unique_ptr<TEnableDisableBookmark> &ABookmark)
{
    if (!AForm)
        return false;
    for (QObject *child : AForm->children())
        if (auto *other = qobject_cast<TAIAssistantQueryManagerForm *>(child))
            if (other != AClosing && other->isVisible() && !other->Closed()) {
                if (other->isEnabled())
                    FocusAfterAIQueryManagerClosed(other);
                return false;
            }
    if (ABookmark) {
        AForm->EnableUI(ABookmark.get());
        ABookmark.reset();
    }
    return true;
}

void FocusAfterAIQueryManagerClosed(QWidget *ATarget)
{
    if (!ATarget)
        return;
    QWidget *window = ATarget->window();
    if (window && QApplication::activeWindow() != window)
        window->activateWindow();
    ATarget->setFocus();
}

void ReconcileAIConfigUUID(QString &AUUID)
{
    if (!AUUID.isEmpty() && !FindAIAssistantConfig(AUUID))
        AUUID.clear();
    if (AUUID.isEmpty() && DefaultAIAssistantConfig)
        AUUID = DefaultAIAssistantConfig->FUUID_Cache;
}

void QueueWhileFormAlive(QObject *AOwner, quint32 AFormID, const std::function<void()> &AStep)
{
    if (!ThreadCenter)
        return;
    QPointer<QObject> owner(AOwner);
    ThreadCenter->Queue([owner, AFormID, AStep] {
        if (owner && IsFormAlive(AFormID))
            AStep();
    });
}

void SetupAskAIButton(QToolButton *AButton, QMenu *AMenu, QWidget *AIconOwner, QObject *AContext,
                      const std::function<void()> &AAskAI)
{
    if (!AButton)
        return;
    AButton->setText(Localization::rsAIActionAskAI);
    AButton->setToolTip(Localization::rsAIActionAskAI + QStringLiteral(" (Ctrl+I)"));
    AButton->setPopupMode(QToolButton::MenuButtonPopup);
    AButton->setMenu(AMenu);
    LoadImageFromImageList(il16x16, AIconOwner, AButton, AskAIImage, true);
    QObject::connect(AButton, &QToolButton::clicked, AContext, [AAskAI] { AAskAI(); });
    AButton->setVisible(ZelmoraOptions.AIAssistantShow);
}

void FollowAskAINotifications(QObject *AObserver)
{
    if (!NotificationCenter)
        return;
    NotificationCenter->addObserver(AObserver, AObserver, QStringLiteral("OnProjectObjectListCached"),
                                    QStringLiteral("ProjectObjectListCached"), nullptr, nullptr);
    NotificationCenter->addObserver(AObserver, AObserver, QStringLiteral("OnAIFeatureVisibleChanged"),
                                    QStringLiteral("AIFeatureVisibleChanged"), nullptr, nullptr);
    NotificationCenter->addObserver(AObserver, AObserver, QStringLiteral("OnCMOptionsChanged"),
                                    QStringLiteral("CMOptionsChanged"), nullptr, nullptr);
}

bool ClearAskAIMenu(QMenu *AMenu, QToolButton *AButton)
{
    AMenu->clear();
    if (!AButton)
        return false;
    AButton->setVisible(ZelmoraOptions.AIAssistantShow);
    return ZelmoraOptions.AIAssistantShow;
}

QList<TAskAIQueryFacts> SavedAskAIQueryFacts(TCMAIAssistantQueryUseCase AUseCase)
{
    std::unique_ptr<QList<TCMAIAssistantQuery *>> queries(ObtainAIAssistantQueries(AUseCase));
    QList<TAskAIQueryFacts> facts;
    if (queries)
        for (TCMAIAssistantQuery *query : *queries)
            if (query)
                facts.append({query->FName_Cache, query->QueryType_Cache(), query->Pinned_Cache(), query});
    return facts;
}

void AskAIOnProjectObjectListCached(QObject *AOwner, quint32 AFormID, void *ASubject, void *ACCUserInfo,
                                    const std::function<void()> &ARebuild)
{
    if (reinterpret_cast<quintptr>(ACCUserInfo) != quintptr(AIAssistantQuery))
        return;
    // The list the drop-down reads is the announced project's.
    SyncAIAssistantQueryProject(ASubject);
    QueueWhileFormAlive(AOwner, AFormID, ARebuild);
}

void AskAIOnFeatureVisibleChanged(QObject *AOwner, quint32 AFormID, const std::function<void()> &ARebuild)
{
    QueueWhileFormAlive(AOwner, AFormID, [ARebuild] {
        ARebuild();
        FetchAIAssistantQueriesAsync();
    });
}

void AskAIOnOptionsChanged(QObject *AOwner, quint32 AFormID, QString *AConfigUUID,
                           const std::function<void()> &ARebuild)
{
    QueueWhileFormAlive(AOwner, AFormID, [AConfigUUID, ARebuild] {
        ReconcileAIConfigUUID(*AConfigUUID);
        ARebuild();
    });
}

void TAskAIEditorHost::ShowManager(TAIAssistantQueryManagerForm *AManager, bool AIsNew)
{
    PopupAIQueryManager(FForm, AManager, AIsNew);
}

void TAskAIEditorHost::AskAI() { OpenRequest(QString()); }

void TAskAIEditorHost::OpenRequest(const QString &AError)
{
    FPendingError = AError;
    if (!CheckAIAssistantConfigured(FForm))
        return;
    bool isNew = false;
    TAIAssistantQueryManagerForm *manager = PrepareManager(false, isNew);
    DisableWhileAIQueryManagerOpen(FForm, FAIDisabled);
    manager->PrepareShow();
    manager->ResetLastResult();
    ShowManager(manager, isNew);
}

void TAskAIEditorHost::OpenAIQuery(TCMAIAssistantQuery *AQuery) { RunAIQuery(AQuery, QString()); }

bool TAskAIEditorHost::FixWithAI(const QString &AError, qint64 APosition, qint64 ALength)
{
    if (!FEditor || !CheckAIAssistantConfigured(FForm))
        return false;
    const qint64 end = qMin(APosition + qMax<qint64>(ALength, 0), FEditor->GetTextLength());
    FEditor->SetSelectionStart(0, qMax<qint64>(APosition, 0));
    FEditor->SetSelectionEnd(0, end);
    std::unique_ptr<QList<TCMAIAssistantQuery *>> queries(ObtainAIAssistantQueries(AIAssistantQueryUseCaseSQLEditor));
    for (TCMAIAssistantQuery *query : queries ? *queries : QList<TCMAIAssistantQuery *>())
        if (query && query->QueryType_Cache() == AIAssistantQueryTypeFixSQL) {
            RunAIQuery(query, AError);
            return true;
        }
    OpenRequest(AError);
    return true;
}

void TAskAIEditorHost::RunAIQuery(TCMAIAssistantQuery *AQuery, const QString &AError)
{
    FPendingError = AError;
    if (!AQuery || !CheckAIAssistantConfigured(FForm))
        return;
    bool isNew = false;
    TAIAssistantQueryManagerForm *manager =
        PrepareManager(AQuery->QueryType_Cache() != AIAssistantQueryTypeCustom, isNew);
    DisableWhileAIQueryManagerOpen(FForm, FAIDisabled);
    manager->SetDefaultQueryHandle(AQuery->FCCHandle);
    manager->PrepareShow();
    manager->ResetLastResult();
    manager->AskAIWithoutDesign(AQuery->FCCHandle);
    ShowManager(manager, isNew);
}

void TAskAIEditorHost::ManagerApply(TAIAssistantQueryManagerForm *AManager)
{
    auto *panel = AManager ? qobject_cast<TAIAssistantQueryPanel_SQLEditor *>(AManager->QueryPanel()) : nullptr;
    if (panel)
        ApplySQLEditorResult(FEditor, panel->ResultApplyType(), panel->ResultCodeBlock());
}

void TAskAIEditorHost::ManagerClosing(TAIAssistantQueryManagerForm *AManager)
{
    // Pins, names or configurations may have changed in the manager.
    SetupAIQueryActions();
    if (!RestoreAfterAIQueryManagerClosed(FForm, AManager, FAIDisabled))
        return;
    if (FEditor)
        FocusAfterAIQueryManagerClosed(FEditor->EditingWindow());
}

void TAskAIEditorHost::OnProjectObjectListCached(QObject *, const QString &, void *Subject, void *CCUserInfo,
                                                 void *)
{
    AskAIOnProjectObjectListCached(this, FForm->FormID(), Subject, CCUserInfo, [this] { SetupAIQueryActions(); });
}

void TAskAIEditorHost::OnAIFeatureVisibleChanged(QObject *, const QString &, void *, void *, void *)
{
    AskAIOnFeatureVisibleChanged(this, FForm->FormID(), [this] { SetupAIQueryActions(); });
}

void TAskAIEditorHost::OnCMOptionsChanged(QObject *, const QString &, void *, void *, void *)
{
    AskAIOnOptionsChanged(this, FForm->FormID(), &FAIConfigUUID, [this] { SetupAIQueryActions(); });
}
