/*
 * Drives an AI query through its states: Execute starts a worker and sets the loading state, and
 * queued calls to Completed or Failed bring the outcome back. SetQuery, SetUserInfo and
 * PrepareShow belong before Execute, since it needs the query and a configuration, and PrepareShow
 * subscribes to the failure notice. FQueryExecutingHandle is non-null while a run is under way and
 * FStopped tells a stop from a failure; both steer how an outcome is taken. Closing runs from
 * Close through CloseQuery, Stop and Closing to OnClose, applying the result on the way if asked.
 */
#include "AIAssistantQueryPanel.h"

#include "AIAssistantComboBox.h"
#include "AIAssistantQueryDesignForm.h"
#include "AIAssistantQueryServices.h"
#include "CCZelmora.h"
#include "CMAIAssistantQuery.h"
#include "CMOptions.h"
#include "CONotificationCenter.h"
#include "CodePage.h"
#include "DarkTheme.h"
#include "ThemeColors.h"
#include "ImageLoadFunctions.h"
#include "Localization.h"
#include "ZelmoraOptions.h"
#include "ZelmoraThreadCenter.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

TAIAssistantQueryPanel::TAIAssistantQueryPanel(QWidget *AOwner) : QFrame(AOwner)
{
    setFrameShape(QFrame::NoFrame);
    AIQueryPaintBackground(this, CurrentTheme() == themeDark ? TColor(0x303030) : clWindow);
    btExpandCollapse = new TAIAssistantQueryExpandCollapseButton(this);
    btExpandCollapse->hide();
    plError = new TAIAssistantQueryErrorPanel(this);
    plError->hide();
    connect(plError->cbErrorConfig, &QComboBox::currentIndexChanged, this, [this] { cbErrorConfigChange(); });
    connect(plError->btErrorRetry, &QPushButton::clicked, this, [this] { btErrorRetryClick(); });
    connect(plError->btErrorCancel, &QPushButton::clicked, this, [this] { btErrorCancelClick(); });
    plLoading = new TAIAssistantQueryLoadingPanel(this);
    plLoading->hide();
    connect(plLoading->btLoadingStop, &QPushButton::clicked, this, [this] { btLoadingStopClick(); });
    FPanelID = RegisterAIAssistantQueryPanel();
}

TAIAssistantQueryPanel::~TAIAssistantQueryPanel()
{
    // Unsubscribing comes first, so no failure notice is delivered to a half-destroyed panel.
    if (NotificationCenter)
        NotificationCenter->removeAllObserver(this);
    FUserInfo.reset();
    // From here on a completion still queued finds this number dead and frees its own result
    // instead of calling Completed.
    UnregisterAIAssistantQueryPanel(FPanelID);
    if (FQueryResult && FQueryResult->FCCHandle && CoreFacade)
        CoreFacade->aiAssistantFreeQueryResult(FQueryResult->FCCHandle);
    // A run still under way finds the panel gone and releases its result;
    // it is stopped, for nobody will see its answer.
    if (FQueryExecutingHandle && CoreFacade && ThreadCenter) {
        // Copied to a local because the worker may run after the panel's fields are gone.
        void *query = FQueryExecutingHandle;
        ThreadCenter->StartThread([query] {
            if (CoreFacade)
                CoreFacade->aiAssistantCancelExecuteQuery(query);
        });
    }
}

bool TAIAssistantQueryPanel::IsFocusInside()
{
    QWidget *focus = QApplication::focusWidget();
    // isAncestorOf does not count the widget itself, hence the separate test for this.
    return focus && (focus == this || isAncestorOf(focus));
}

QSize TAIAssistantQueryPanel::GetDefaultSize() { return QSize(AIQueryScale(this, 800), AIQueryScale(this, 600)); }
QSize TAIAssistantQueryPanel::GetMaximumSize() { return QSize(0, 0); }
QSize TAIAssistantQueryPanel::GetMinimumSize() { return QSize(AIQueryScale(this, 600), AIQueryScale(this, 400)); }

void TAIAssistantQueryPanel::SetIsHistory(bool AValue)
{
    if (AValue == FIsHistory)
        return;
    FIsHistory = AValue;
    IsHistoryChanged();
}

void TAIAssistantQueryPanel::SetState(TAIAssistantQueryState AState)
{
    if (AState == FState)
        return;
    // The field changes before the hook and the event, so both already read the new state.
    FState = AState;
    StateChanged();
    if (OnStateChange)
        OnStateChange(this);
}

void TAIAssistantQueryPanel::SetUserInfo(const TAIAssistantQueryUserInfo *AValue)
{
    // The panel keeps its own copy, so a retry can change ConfigUUID without touching the caller's
    // object. Null clears it.
    FUserInfo = AValue ? AValue->Clone() : nullptr;
    UserInfoChanged();
}

void TAIAssistantQueryPanel::StateChanged()
{
    if (FState == aqsLoading) {
        plLoading->FrameCounter = 0;
        plLoading->tiLoading->start();
        // Called once by hand so the first frame is drawn at once instead of after the timer's
        // first interval.
        plLoading->tiLoadingTimer();
    } else {
        plLoading->tiLoading->stop();
    }
}

void TAIAssistantQueryPanel::SetupErrorPanel()
{
    // Width goes first and height last: SetupControls works at the final width, and the panel then
    // takes the height the page ends up with.
    resize(AIQueryScale(this, 600), height());
    plError->resize(width(), plError->height());
    plError->laError->setText(FQueryResultError);
    plError->SetupControls();
    {
        // Signals are blocked so that selecting the row does not run cbErrorConfigChange. The
        // explicit call below runs it exactly once, even when the index stays the same and no
        // signal would come.
        const QSignalBlocker quiet(plError->cbErrorConfig);
        plError->cbErrorConfig->setCurrentIndex(
            FUserInfo ? plError->cbErrorConfig->IndexOfConfig(FUserInfo->ConfigUUID) : -1);
    }
    cbErrorConfigChange();
    resize(width(), plError->height());
}

void TAIAssistantQueryPanel::SetupLoadingPanel()
{
    resize(AIQueryScale(this, 600), height());
    plLoading->resize(width(), plLoading->height());
    plLoading->SetupControls();
    resize(width(), plLoading->height());
}

TCMAIAssistantConfig *TAIAssistantQueryPanel::ObtainExecuteConfig()
{
    // Looked up by UUID on each call, so a retry that changed ConfigUUID gets the newly chosen
    // configuration.
    return FUserInfo ? FindAIAssistantConfig(FUserInfo->ConfigUUID) : nullptr;
}

void TAIAssistantQueryPanel::Execute()
{
    TCMAIAssistantConfig *config = ObtainExecuteConfig();
    if (!config || !FQuery || !ThreadCenter)
        return;
    // The listener may veto the run; the state has not changed yet, so the page now shown stays.
    if (OnExecuteBegin) {
        bool stopNow = false;
        OnExecuteBegin(this, FUserInfo.get(), stopNow);
        if (stopNow)
            return;
    }
    SetState(aqsLoading);
    // Cleared for the new run; left set from an earlier stop, it would make Failed ignore this
    // run's failure.
    FStopped = false;
    // Everything the worker needs is copied into locals here on the main thread, so the lambda
    // captures these values and not the panel.
    const QString configUUID = config->FUUID_Cache;
    const TAIAssistantQueryInputs inputs = ObtainInputDict();
    void *configHandle = config->FCCHandle;
    const quint32 panelID = FPanelID;
    void *queryHandle = FQuery->FCCHandle;
    void *usingObject = FUserInfo ? FUserInfo->UsingObjectHandle : nullptr;
    FQueryExecutingHandle = queryHandle;
    QPointer<TAIAssistantQueryPanel> self(this);
    ThreadCenter->StartThread([=] {
        void *result = CoreFacade ? CoreFacade->aiAssistantExecuteQuery(usingObject, queryHandle, configHandle, inputs)
                                  : nullptr;
        // The input variants are deleted only after the blocking call has returned, as the query
        // uses them until then.
        for (const auto &input : inputs)
            if (input.second && CoreFacade)
                CoreFacade->variantDelete(input.second);
        ThreadCenter->Queue([=] {
            if (!IsAIAssistantQueryPanelAlive(panelID) || !self) {
                if (result && CoreFacade)
                    CoreFacade->aiAssistantFreeQueryResult(result);
                return;
            }
            self->Completed(result, configUUID);
        });
    });
}

// Takes one of three outcomes: a result handle is stored and shown; null after a stop becomes the
// error state; null without a stop changes nothing more, because Failed reports that case. Failed
// has to run before this, since clearing the handle makes it return early.
void TAIAssistantQueryPanel::Completed(void *AResultHandle, const QString &AConfigUUID)
{
    FQueryExecutingHandle = nullptr;
    if (AResultHandle) {
        if (FQueryResult && FQueryResult->FCCHandle && CoreFacade)
            CoreFacade->aiAssistantFreeQueryResult(FQueryResult->FCCHandle);
        FQueryResult = std::make_unique<TCMAIAssistantQueryResult>();
        // The panel now owns the handle; it is freed when the next result replaces it or in the
        // destructor.
        FQueryResult->FCCHandle = AResultHandle;
        FQueryResultConfig.reset();
        if (TCMAIAssistantConfig *config = FindAIAssistantConfig(AConfigUUID)) {
            FQueryResultConfig = std::make_unique<TCMAIAssistantConfig>();
            // The handle is lent just long enough to fetch the properties, then cleared, leaving a
            // snapshot that owns no core object. If the configuration was removed during the run,
            // the snapshot stays null.
            FQueryResultConfig->FCCHandle = config->FCCHandle;
            FQueryResultConfig->fetchProperties();
            FQueryResultConfig->FCCHandle = nullptr;
        }
        // Hidden while listeners react to the new state; if OnExecuteEnd sets applyNow, the panel
        // closes without being shown again here.
        hide();
        SetState(aqsResult);
        bool applyNow = false;
        if (OnExecuteEnd)
            OnExecuteEnd(this, true, QString(), applyNow);
        if (applyNow) {
            ApplyAndClose();
            return;
        }
        show();
        if (IsFocusInside())
            SetDefaultFocus();
        return;
    }
    if (FStopped) {
        // Nothing else is said of a stopped run than that it stopped.
        FQueryResultError = Localization::rsAIActionStopped;
        SetState(aqsError);
        // The event carries an empty error text after a stop; a listener can recognise the case
        // through Stopped().
        bool ignored = false;
        if (OnExecuteEnd)
            OnExecuteEnd(this, false, QString(), ignored);
    }
}

void TAIAssistantQueryPanel::OnCSAIAssistantCenterExecuteQueryFailed(QObject *, const QString &, void *,
                                                                     void *CCUserInfo, void *)
{
    // The text (65001 is UTF-8) is decoded before queueing, so the queued call carries its own
    // string and not the notifier's pointer. A null pointer gives an empty message.
    const QString message =
        CCUserInfo ? DecodeFromCodePage(QByteArray(static_cast<const char *>(CCUserInfo)), 65001) : QString();
    const quint32 panelID = FPanelID;
    QPointer<TAIAssistantQueryPanel> self(this);
    ThreadCenter->Queue([=] {
        if (IsAIAssistantQueryPanelAlive(panelID) && self)
            self->Failed(message);
    });
}

void TAIAssistantQueryPanel::Failed(const QString &AMessage)
{
    // A kept panel of an earlier run of the same query hears the failure
    // too: only the panel whose run it ends takes it.
    if (FStopped || !FQueryExecutingHandle)
        return;
    // FQueryExecutingHandle is left set here; the Completed call that follows with a null result
    // clears it and keeps the error state.
    FQueryResultError = AMessage;
    SetState(aqsError);
    bool ignored = false;
    if (OnExecuteEnd)
        OnExecuteEnd(this, false, AMessage, ignored);
    show();
    if (IsFocusInside())
        SetDefaultFocus();
}

// Only requests the cancel, on a worker, and leaves the state alone; the error state follows when
// Completed arrives with null. If the answer was ready before the cancel took hold, Completed
// still shows it as a result.
void TAIAssistantQueryPanel::Stop(bool CloseAfter)
{
    if (FQueryExecutingHandle && ThreadCenter) {
        FStopped = true;
        void *query = FQueryExecutingHandle;
        ThreadCenter->StartThread([query] {
            if (CoreFacade)
                CoreFacade->aiAssistantCancelExecuteQuery(query);
        });
    }
    if (CloseAfter)
        Close();
}

void TAIAssistantQueryPanel::PrepareShow()
{
    // The observer is tied to this query's handle, so SetQuery must come earlier. The method is
    // given by name and must match the Q_INVOKABLE declaration.
    if (NotificationCenter && FQuery)
        NotificationCenter->addObserver(this, this, QStringLiteral("OnCSAIAssistantCenterExecuteQueryFailed"),
                                        QStringLiteral("CSAIAssistantCenterExecuteQueryFailed"), FQuery->FCCHandle,
                                        nullptr);
    resize(AIQueryScale(this, 600), AIQueryScale(this, 400));
}

void TAIAssistantQueryPanel::Close()
{
    // FClosing stops a listener that calls Close again from re-entering. CloseQuery lets the
    // design form refuse before anything is stopped or applied.
    if (FClosing || !CloseQuery())
        return;
    if (FState == aqsLoading)
        Stop(false);
    FClosing = true;
    Closing();
    // The listener must not delete the panel directly, because FClosing is still written
    // afterwards; deleteLater fits.
    if (OnClose)
        OnClose(this);
    FClosing = false;
}

bool TAIAssistantQueryPanel::CloseQuery() { return FQueryDesign ? FQueryDesign->CloseQuery() : true; }

void TAIAssistantQueryPanel::Closing()
{
    if (FCloseWithApply)
        DoApply();
}

void TAIAssistantQueryPanel::ApplyAndClose()
{
    // The flag defers the apply to Closing, so it happens after CloseQuery has agreed and before
    // OnClose.
    FCloseWithApply = true;
    Close();
}

void TAIAssistantQueryPanel::DoApply()
{
    if (OnApply)
        OnApply(this);
}

void TAIAssistantQueryPanel::DoEdit()
{
    if (OnEdit)
        OnEdit(this);
}

void TAIAssistantQueryPanel::SaveQuery()
{
    if (FQueryDesign)
        FQueryDesign->SaveAIAssistantQuery(false);
}

void TAIAssistantQueryPanel::SaveQueryAs()
{
    if (FQueryDesign)
        FQueryDesign->SaveAIAssistantQuery(true);
}

// Shows the loading state without starting a run; with no executing handle, Stop then has nothing
// to cancel.
void TAIAssistantQueryPanel::ShowLoading() { SetState(aqsLoading); }

void TAIAssistantQueryPanel::StopExecution() { Stop(false); }

void TAIAssistantQueryPanel::cbErrorConfigChange()
{
    const int index = plError->cbErrorConfig->currentIndex();
    // A row may carry no configuration, so a valid index is not enough. The button's enabled state
    // also decides whether Enter retries.
    plError->btErrorRetry->setEnabled(index >= 0 && plError->cbErrorConfig->ConfigAt(index));
}

void TAIAssistantQueryPanel::btErrorRetryClick()
{
    const int index = plError->cbErrorConfig->currentIndex();
    TCMAIAssistantConfig *config = index >= 0 ? plError->cbErrorConfig->ConfigAt(index) : nullptr;
    if (!config)
        return;
    // Execute finds its configuration through this field, so the choice must be stored before the
    // call.
    if (FUserInfo)
        FUserInfo->ConfigUUID = config->FUUID_Cache;
    Execute();
}

void TAIAssistantQueryPanel::btErrorCancelClick() { Close(); }

void TAIAssistantQueryPanel::btLoadingStopClick() { Stop(true); }

QPushButton *TAIAssistantQueryPanel::CancelButton()
{
    if (FState == aqsLoading)
        return plLoading->btLoadingStop;
    if (FState == aqsError)
        return plError->btErrorCancel;
    return nullptr;
}

void TAIAssistantQueryPanel::keyPressEvent(QKeyEvent *AEvent)
{
    // Enter and Escape reach the page's buttons only while the focus is here.
    if (!IsFocusInside()) {
        QFrame::keyPressEvent(AEvent);
        return;
    }
    if (AEvent->key() == Qt::Key_Escape && AEvent->modifiers() == Qt::NoModifier) {
        // Escape belongs to this panel alone: it never goes on to the window beneath.
        AEvent->accept();
        // While loading this click leads to Stop(true), in the error state to Close(); in other
        // states the base offers no button and the key is simply consumed.
        QPushButton *cancel = CancelButton();
        if (cancel && cancel->isVisible() && cancel->isEnabled())
            cancel->click();
        return;
    }
    if ((AEvent->key() == Qt::Key_Return || AEvent->key() == Qt::Key_Enter) && FState == aqsError &&
        plError->btErrorRetry->isEnabled()) {
        plError->btErrorRetry->click();
        return;
    }
    QFrame::keyPressEvent(AEvent);
}
